/*
 * Draws a slot-style reel: a strip of symbol ids scrolls vertically by frame number, and each id
 * stands for a display object drawn by the reel itself. Setters and UpdateFrame change the state
 * and mark the layout as out of date; Render then turns the frame into a scroll position, fills
 * the area with symbols from the top down, sorts them by priority and draws them. Nothing is laid
 * out until both a strip and symbol objects are set. Layout, strip and symbol map are shared under
 * one recursive mutex, because the methods that lock it call each other.
 */
#include "framework/displayobj/animations/CReelAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>

#include "framework/base/FloatToInt.h"
#include "framework/events/CEvent.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// A result in 0 .. modulus - 1 also for negative values; modulus > 0.
long long PositiveModulo(long long value, long long modulus)
{
    // The remainder takes the sign of the value: -3 % 10 is -3, which the next line turns into 7.
    const long long r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// The most items (and symbols walked) one layout makes beyond the area's height in pixels.
constexpr long long kLayoutWalkCap = 100000;

} // namespace

// Gives an empty pointer when the reel itself cannot be allocated, so callers have to test the
// result as CreateWithInit does.
std::shared_ptr<CReelAnimation> CReelAnimation::Create()
{
    CReelAnimation* reel = new (std::nothrow) CReelAnimation();
    if (!reel)
        return {};
    return std::shared_ptr<CReelAnimation>(reel);
}

std::shared_ptr<IDisplayObject> CReelAnimation::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CReelAnimation> reel = Create();
    if (reel && definition.GetType() == VariantType::MAP)
        reel->SetPropertiesAsVariant(definition);
    return reel;
}

CReelAnimation::~CReelAnimation() = default;

// Takes no lock and does no layout; it sets a flag that UpdateSymbolsForRender reads on the next
// Render. The scroll position is a separate matter, worked out again when the current frame
// differs from the one last laid out.
void CReelAnimation::MarkSymbolsForUpdate()
{
    m_bSymbolsNeedUpdate.store(true);
}

int CReelAnimation::GetFrameCount() const
{
    return m_nFrameCount;
}

int CReelAnimation::GetCurrentFrame()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    return m_nCurrentFrame;
}

long long CReelAnimation::GetTimeLength()
{
    return m_llDuration;
}

// The frame is stored without a range check, because ComputeScrollPosition wraps it: with 100
// frames, 125 is drawn like 25. The lock ends before Invalidate is called.
int CReelAnimation::ShowFrame(int frame)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
        if (frame == m_nCurrentFrame)
            return 0;
        m_nCurrentFrame = frame;
    }
    MarkSymbolsForUpdate();
    Invalidate(true);
    return 0;
}

int CReelAnimation::GetStopAtFrameValue()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    return m_nStopAtFrame;
}

// The target counts only while it lies in 0 .. frame count - 1; any other value, such as -1, lets
// the reel spin on. It stays set after a stop, so starting again on that very frame ends at the
// first step unless a new target is given.
int CReelAnimation::StopAtFrame(int frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_nStopAtFrame = frame;
    return 0;
}

bool CReelAnimation::IsPlaying() const
{
    return m_bPlaying;
}

// Starting an already playing reel, or stopping a still one, changes nothing and sends no event. A
// stop posts the framework message first and then dispatches the event, so this should not be
// called with the reel's mutex held; UpdateFrame releases it beforehand.
bool CReelAnimation::Play(bool start)
{
    if (start == m_bPlaying)
        return true;
    if (start) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
            m_llStepTime = 0;
            m_bPlaying = true;
        }
        if (GetCurrentFrame() == -1)
            ShowFrame(0);
        return true;
    }
    m_bPlaying = false;
    CKtvVariant payload;
    payload.Reset(VariantType::MAP);
    payload.AddToMap("id", CKtvVariant(GetID()));
    // The cast to IDisplayObject comes first because the conversion to void* loses the type: a
    // receiver must cast back to exactly IDisplayObject*.
    payload.AddToMap("object", static_cast<void*>(static_cast<IDisplayObject*>(this)));
    PostFrameworkMessage(ZRM_ANIMATION_STOPPED, payload);
    DispatchEventWith(CEvent::EVENT_ANIMATION_STOP, false, nullptr);
    return true;
}

float CReelAnimation::GetSpeed() const
{
    return m_fSpeed;
}

// May be changed while playing, and non-finite values are ignored. Zero and negative speeds are
// stored, but give UpdateFrame no positive period, so the reel stands still.
void CReelAnimation::SetSpeed(float speed)
{
    if (!std::isfinite(speed))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_fSpeed = speed;
}

// There is no repeat count: the reel wraps round its frames until a stop frame or Play(false) ends
// it, so the setter ignores its argument.
int CReelAnimation::GetRepeat() const
{
    return 0;
}

void CReelAnimation::SetRepeat(int)
{
}

bool CReelAnimation::GetReverse() const
{
    return m_bReverse;
}

void CReelAnimation::SetReverse(bool reverse)
{
    if (!m_bPlaying)
        m_bReverse = reverse;
}

int CReelAnimation::GetReelStripSize()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    return static_cast<int>(m_vecReelStrip.size());
}

// Refused while playing, and true otherwise, even for an unchanged count. A count of zero or less
// is accepted and keeps the reel from advancing.
bool CReelAnimation::SetFrameCount(int frameCount)
{
    if (m_bPlaying)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    if (frameCount != m_nFrameCount) {
        m_nFrameCount = frameCount;
        MarkSymbolsForUpdate();
        Invalidate(true);
    }
    return true;
}

// The duration is the time of one full turn at speed 1: 2000 ms with 100 frames gives 20 ms a
// frame.
bool CReelAnimation::SetDuration(long long durationMs)
{
    if (m_bPlaying)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    if (durationMs != m_llDuration) {
        m_llDuration = durationMs;
        MarkSymbolsForUpdate();
        Invalidate(true);
    }
    return true;
}

// The shift is a fraction of the whole strip added to the frame's phase: 0.1 on a strip of ten
// symbols moves it by one symbol. A non-finite value leaves the old shift in place.
bool CReelAnimation::SetShift(float shift)
{
    if (m_bPlaying)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    if (shift != m_fShift && std::isfinite(shift)) {
        m_fShift = shift;
        MarkSymbolsForUpdate();
        Invalidate(true);
    }
    return true;
}

bool CReelAnimation::SetSymbolsPrefix(const TKtvString<char>& prefix, int key)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_mapSymbolPrefixes[key] = prefix;
    return true;
}

bool CReelAnimation::SetReelStrip(const std::vector<int>& strip, int)
{
    if (m_bPlaying)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_vecReelStrip = strip;
    // The second copy is what RestoreOriginalReelStrip goes back to; ReplaceReelSymbol changes the
    // working strip alone.
    m_vecSavedReelStrip = strip;
    DropStripObjects();
    return true;
}

// Brings the strip symbol to the third place from the top, when the shift is zero, by choosing the
// frame that shows it there. False for an empty strip.
bool CReelAnimation::ShowByReelSymbolIndex(int index)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
        if (m_vecReelStrip.empty())
            return false;
        m_nCurrentFrame = GetFrameByReelSymbolIndex(index);
        // Forces ComputeScrollPosition to run even when the chosen frame equals the current one,
        // as after a strip was put back.
        m_nLastLaidOutFrame = -1;
    }
    MarkSymbolsForUpdate();
    Invalidate(true);
    return true;
}

// Gives the symbol two places below the first visible one, with a zero shift. Rising frames move
// the strip down, so the index falls: with 10 symbols and 100 frames, frame 0 gives 2, frame 20
// gives 0 and frame 30 gives 9.
int CReelAnimation::GetReelSymbolIndexByFrame(int frame)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    const long long n = static_cast<long long>(m_vecReelStrip.size());
    const long long f = m_nFrameCount;
    if (n <= 0 || f <= 0)
        return 0;
    return static_cast<int>(PositiveModulo(2 - (static_cast<long long>(frame) * n) / f, n));
}

// The reverse of GetReelSymbolIndexByFrame: with 10 symbols and 100 frames, index 5 gives -30,
// wrapped to frame 70. The round trip is exact when the frame count is a multiple of the strip
// length; otherwise the integer division may land on a neighbour. Indices outside the strip wrap
// round.
int CReelAnimation::GetFrameByReelSymbolIndex(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    const long long n = static_cast<long long>(m_vecReelStrip.size());
    const long long f = m_nFrameCount;
    if (n <= 0 || f <= 0)
        return 0;
    return static_cast<int>(PositiveModulo((2 - static_cast<long long>(index)) * f / n, f));
}

// Allowed while playing, unlike SetReelStrip, since the strip keeps its length and the scroll
// position stays valid.
bool CReelAnimation::ReplaceReelSymbol(int index, int symbolId)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
        if (index < 0 || static_cast<size_t>(index) >= m_vecReelStrip.size())
            return false;
        m_vecReelStrip[static_cast<size_t>(index)] = symbolId;
        DropStripObjects();
    }
    MarkSymbolsForUpdate();
    Invalidate(true);
    return true;
}

bool CReelAnimation::RestoreOriginalReelStrip(int index)
{
    if (index < 0 || m_bPlaying)
        return false;
    // The stage lock first, then the reel's: the order the render pass takes them in.
    IStage* stage = m_pStage;
    // The stage pointer was copied to a local, so Lock and Unlock are called on the same stage
    // even if the member changes in between.
    if (stage)
        stage->Lock();
    bool result = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
        if (static_cast<size_t>(index) < m_vecSavedReelStrip.size()) {
            // The strip must be back before ShowByReelSymbolIndex, which works out the frame from
            // the strip's length.
            m_vecReelStrip = m_vecSavedReelStrip;
            DropStripObjects();
            result = ShowByReelSymbolIndex(index);
        }
    }
    if (stage)
        stage->Unlock();
    return result;
}

// A positive height gives every slot that height; otherwise the heights of the symbol objects are
// used.
void CReelAnimation::SetSymbolFrameDimensions(int width, int height)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_sizeSymbolFrame = TSize<int>(width, height);
}

void CReelAnimation::SetSymbolOriginalScale(float scale)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_fSymbolBaseScale = scale;
}

void CReelAnimation::SetSymbolsRenderPriority(const std::vector<int>& priority)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_vecRenderPriority = priority;
}

void CReelAnimation::SetReelSymbolObject(int symbolId, const std::shared_ptr<IDisplayObject>& object)
{
    // Drawn and updated by the reel, the reel as its own symbol would recurse without end.
    if (object.get() == static_cast<IDisplayObject*>(this))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_mapSymbolObjects[symbolId] = object;
    DropStripObjects();
    // A new list is built and swapped in rather than changed in place, because UpdateFrame walks
    // its own reference to the old list without the mutex. An id mapped to null stays in the map
    // but is left out here.
    auto list = std::make_shared<std::vector<std::shared_ptr<IDisplayObject>>>();
    for (const auto& [id, symbol] : m_mapSymbolObjects) {
        if (symbol)
            list->push_back(symbol);
    }
    m_spSymbolList = std::move(list);
}

// The function gets the symbol centre as a fraction of the render area's height and is called
// during layout with the reel's mutex held. It must accept values outside 0 .. 1, since a symbol
// cut off at the top can have its centre above the area.
void CReelAnimation::SetCalculateReelSymbolCurvaturePosOffsetFunc(const PosOffsetFunc& func)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_fnPosOffset = func;
}

void CReelAnimation::SetCalculateReelSymbolCurvatureScaleMultiplierFunc(const ScaleMultiplierFunc& func)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    m_fnScaleMultiplier = func;
}

TPoint<float> CReelAnimation::CalculateReelSymbolCurvatePosOffset(float y)
{
    const int height = m_rcRenderArea.bottom - m_rcRenderArea.top;
    if (!m_fnPosOffset || height <= 0)
        return TPoint<float>(0.0f, 0.0f);
    // With an area from 0 to 300, a centre at 150 is passed as 0.5 and one at -30 as -0.1.
    const TPoint<int> offset = m_fnPosOffset((y - static_cast<float>(m_rcRenderArea.top)) / static_cast<float>(height));
    return TPoint<float>(static_cast<float>(offset.x), static_cast<float>(offset.y));
}

TPoint<float> CReelAnimation::CalculateReelSymbolCurvateScaleMultiplier(float y)
{
    const int height = m_rcRenderArea.bottom - m_rcRenderArea.top;
    if (!m_fnScaleMultiplier || height <= 0)
        return TPoint<float>(1.0f, 1.0f);
    return m_fnScaleMultiplier((y - static_cast<float>(m_rcRenderArea.top)) / static_cast<float>(height));
}

std::shared_ptr<IDisplayObject> CReelAnimation::FindSymbolObject(int symbolId) const
{
    const auto it = m_mapSymbolObjects.find(symbolId);
    return it == m_mapSymbolObjects.end() ? nullptr : it->second;
}

// To be called with the mutex held after every change to the strip or the symbol map, since
// StripObject trusts its cache until the stale flag is set.
void CReelAnimation::DropStripObjects()
{
    // Released at once: a replaced symbol object is not kept alive by the copy.
    m_vecStripObjects.clear();
    m_bStripObjectsStale = true;
}

// Looks up the whole strip once after a change, so the layout does not search the map for each
// slot. The index must lie inside the strip, and the returned reference holds only until the cache
// is next dropped or rebuilt.
const std::shared_ptr<IDisplayObject>& CReelAnimation::StripObject(size_t index)
{
    if (m_bStripObjectsStale) {
        m_vecStripObjects.resize(m_vecReelStrip.size());
        for (size_t i = 0; i < m_vecReelStrip.size(); ++i)
            m_vecStripObjects[i] = FindSymbolObject(m_vecReelStrip[i]);
        m_bStripObjectsStale = false;
    }
    return m_vecStripObjects[index];
}

// The frame height wins; without one, the first object in the map stands for all symbols. Zero
// means that no height is known.
int CReelAnimation::FallbackSymbolHeight() const
{
    if (m_sizeSymbolFrame.height > 0)
        return m_sizeSymbolFrame.height;
    if (m_mapSymbolObjects.empty() || !m_mapSymbolObjects.begin()->second)
        return 0;
    return m_mapSymbolObjects.begin()->second->GetHeight();
}

// Turns the current frame into the strip index at the top and the pixels of it already hidden.
// With 10 symbols of 100 pixels, frame 25 of 100 and no shift, the phase is 0.25, the offset
// 750.25, the index 7 and the hidden part 50.25.
void CReelAnimation::ComputeScrollPosition()
{
    const long long n = static_cast<long long>(m_vecReelStrip.size());
    float phase = (m_nFrameCount != 0 ? static_cast<float>(m_nCurrentFrame) / static_cast<float>(m_nFrameCount)
                                      : 0.0f) + m_fShift;
    phase = std::isfinite(phase) ? phase - std::floor(phase) : 0.0f;
    // Subtracting the floor of a tiny negative phase can round up to exactly 1.0f, which is the
    // same position as 0.
    if (phase >= 1.0f)
        phase = 0.0f;
    const int h = FallbackSymbolHeight();
    m_nFirstVisibleStripIndex = 0;
    m_fFirstSymbolOffset = 0.0f;
    if (h > 0 && n > 0) {
        const double total = static_cast<double>(n) * h;
        // The phase is taken from 1 so that the strip moves down as frames rise. The quarter pixel
        // absorbs rounding: frame 10 of 100 on a 1000-pixel strip may come out just below 900, and
        // without it the floor would choose symbol 8 instead of 9.
        double offset = (0.25 / total + std::fmod(1.0 - static_cast<double>(phase), total)) * total;
        if (offset < 0)
            offset = std::fmod(offset, total) + total;
        // Whole symbol heights off the offset, counted at once instead of one by one.
        const double whole = std::floor(offset / h);
        double rest = offset - whole * h;
        if (rest < 0 || rest >= h)
            rest = 0;
        // At phase 0 the offset spans the full strip, so the whole count equals the strip length
        // and has to wrap to index 0.
        m_nFirstVisibleStripIndex = static_cast<int>(PositiveModulo(static_cast<long long>(whole), n));
        m_fFirstSymbolOffset = static_cast<float>(rest);
    }
    m_nLastLaidOutFrame = m_nCurrentFrame;
    MarkSymbolsForUpdate();
}

// Keeps the last layout while it holds items and nothing is marked. A layout that produced no
// items is tried again on each Render, for instance until a symbol object has a size.
void CReelAnimation::UpdateSymbolsForRender()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    if ((m_uRenderItemsInUse > 0 && !m_bSymbolsNeedUpdate.load()) || m_vecReelStrip.empty() ||
        m_mapSymbolObjects.empty())
        return;
    if (m_nCurrentFrame != m_nLastLaidOutFrame)
        ComputeScrollPosition();
    // Resets the count and not the vector, so the items are reused from one layout to the next.
    m_uRenderItemsInUse = 0;
    int visible = m_sizeSymbolFrame.height;
    if (visible <= 0) {
        const std::shared_ptr<IDisplayObject>& first = StripObject(static_cast<size_t>(m_nFirstVisibleStripIndex));
        visible = first ? first->GetHeight() : 0;
    }
    // Hands over what is left of the top symbol: height 100 with 50.25 hidden leaves 50 pixels.
    PrepareSymbolForRender(m_nFirstVisibleStripIndex, TPoint<int>(0, 0),
                           visible - TruncateFloatToInt(m_fFirstSymbolOffset));
    ApplyRenderPriority();
    // Cleared last, because ComputeScrollPosition sets the flag itself; cleared earlier, it would
    // cause another layout on the next Render.
    m_bSymbolsNeedUpdate.store(false);
}

// Walks the strip from the given index, wrapping at its end, until the slots reach the bottom of
// the area. In an area 300 high with 50 pixels of the first 100-pixel symbol showing, the slots
// start at 0, 50, 150 and 250: four symbols, centred at 0, 100, 200 and 300.
bool CReelAnimation::PrepareSymbolForRender(int index, TPoint<int> pos, int visibleHeight)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    const int n = static_cast<int>(m_vecReelStrip.size());
    const long long areaHeight = static_cast<long long>(m_rcRenderArea.bottom) - m_rcRenderArea.top;
    const long long areaHalfWidth = (static_cast<long long>(m_rcRenderArea.right) - m_rcRenderArea.left) >> 1;
    // After the first slot each one takes at least one pixel, so the area's height plus two is
    // enough steps; the cap bounds the work for a huge area.
    const long long walkCap = std::min(std::max(areaHeight, 0LL), kLayoutWalkCap) + 2;
    long long y = pos.y;
    long long p = visibleHeight;
    for (long long walked = 0; walked < walkCap; ++walked) {
        if (index < 0 || index >= n)
            return false;
        const std::shared_ptr<IDisplayObject>& object = StripObject(static_cast<size_t>(index));
        const long long height = object ? object->GetHeight() : 0;
        if (object && object->GetWidth() > 0 && height > 0 && p > 0) {
            // Sets the symbol's lower edge on the lower edge of its slot: with height 100 and 50
            // visible at y 0 the centre is 25 - 25 = 0, so the upper half lies above the area. In
            // a slot of 120 the centre is 60 + 10 = 70.
            const long long centre = (p >> 1) - ((height - p) >> 1) + y;
            const float centreY = static_cast<float>(centre);
            const TPoint<float> offset = CalculateReelSymbolCurvatePosOffset(centreY);
            const TPoint<float> scale = CalculateReelSymbolCurvateScaleMultiplier(centreY);
            if (m_uRenderItemsInUse == m_vecRenderItems.size())
                m_vecRenderItems.emplace_back();
            SRenderItem& item = m_vecRenderItems[m_uRenderItemsInUse++];
            item.symbolId = m_vecReelStrip[static_cast<size_t>(index)];
            item.x = TruncateFloatToInt(static_cast<float>(areaHalfWidth) + offset.x);
            item.y = TruncateFloatToInt(centreY + offset.y);
            item.scaleX = m_fSymbolBaseScale * scale.x;
            item.scaleY = m_fSymbolBaseScale * scale.y;
            if (item.object != object)
                item.object = object;
        }
        // A symbol hidden entirely above the top takes no room; the next one comes in at its full height.
        y += std::max(p, 0LL);
        if (y >= areaHeight)
            return true;
        p = m_sizeSymbolFrame.height > 0 ? m_sizeSymbolFrame.height : (object ? height : FallbackSymbolHeight());
        // Without a usable height the strip cannot fill the reel.
        if (p <= 0)
            return true;
        index = index + 1 >= n ? 0 : index + 1;
    }
    return true;
}

// Ids earlier in the list are drawn further in front: with {7, 3}, symbol 7 gets z-order 2 and
// symbol 3 gets 1, while unlisted symbols keep the z-order they have. The order is written to the
// shared object, so all slots showing it have the same one.
void CReelAnimation::ApplyRenderPriority()
{
    if (m_vecRenderPriority.empty())
        return;
    const int size = static_cast<int>(m_vecRenderPriority.size());
    for (size_t i = 0; i < m_uRenderItemsInUse; ++i) {
        SRenderItem& item = m_vecRenderItems[i];
        const auto at = std::find(m_vecRenderPriority.begin(), m_vecRenderPriority.end(), item.symbolId);
        if (at == m_vecRenderPriority.end() || !item.object)
            continue;
        const int zOrder = size - static_cast<int>(at - m_vecRenderPriority.begin());
        if (item.object->GetLocalZOrder() != zOrder)
            item.object->SetLocalZOrder(zOrder);
    }
    // Ascending, so the highest z-order is drawn last and on top. Only the items in use are
    // sorted, as those behind them are leftovers of earlier layouts. The order among equal
    // z-orders is not fixed.
    std::sort(m_vecRenderItems.begin(), m_vecRenderItems.begin() + static_cast<long>(m_uRenderItemsInUse),
              [](const SRenderItem& a, const SRenderItem& b) {
                  const int za = a.object ? a.object->GetLocalZOrder() : 0;
                  const int zb = b.object ? b.object->GetLocalZOrder() : 0;
                  return za < zb;
              });
}

// The copy shares ownership of the symbol objects, so they stay alive for the caller even when the
// reel replaces them.
std::vector<CReelAnimation::SRenderItem> CReelAnimation::GetRenderItems()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    return std::vector<SRenderItem>(m_vecRenderItems.begin(),
                                    m_vecRenderItems.begin() + static_cast<long>(m_uRenderItemsInUse));
}

std::vector<int> CReelAnimation::GetReelStrip()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    return m_vecReelStrip;
}

size_t CReelAnimation::GetSymbolObjectCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    return m_mapSymbolObjects.size();
}

// Reads the size and clip rectangle back from the base class, so the setters must store the new
// value there first. Without a size the clip is taken as it stands; without a clip the whole
// object is used.
void CReelAnimation::SetupRenderArea()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    const int width = GetWidth();
    const int height = GetHeight();
    const TRect<int>& clip = GetClipRect();
    if (width <= 0 || height <= 0) {
        m_rcRenderArea = clip;
    } else if (clip.right > clip.left || clip.bottom > clip.top) {
        // Clips to the object: size 200 x 300 with a clip of (-10, 50, 250, 400) gives (0, 50,
        // 200, 300).
        m_rcRenderArea = TRect<int>(std::max(0, clip.left), std::max(0, clip.top), std::min(width, clip.right),
                                    std::min(height, clip.bottom));
    } else {
        m_rcRenderArea = TRect<int>(0, 0, width, height);
    }
    MarkSymbolsForUpdate();
}

void CReelAnimation::SetSize(const TSize<int>& size)
{
    if (size.width == GetWidth() && size.height == GetHeight())
        return;
    CDisplayObject::SetSize(size);
    SetupRenderArea();
}

void CReelAnimation::SetSize(int width, int height)
{
    SetSize(TSize<int>(width, height));
}

void CReelAnimation::SetWidth(int width)
{
    if (width == GetWidth())
        return;
    CDisplayObject::SetWidth(width);
    SetupRenderArea();
}

void CReelAnimation::SetHeight(int height)
{
    if (height == GetHeight())
        return;
    CDisplayObject::SetHeight(height);
    SetupRenderArea();
}

void CReelAnimation::SetClipRect(const TRect<int>& rect)
{
    CDisplayObject::SetClipRect(rect);
    SetupRenderArea();
}

void CReelAnimation::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() == VariantType::MAP) {
        // Has to come before "play", since SetReverse is ignored once the reel is playing.
        if (const CKtvVariant* reverse = definition.GetFromMap("reverse");
            reverse && reverse->GetType() == VariantType::BOOL)
            SetReverse(reverse->AsBool());
        if (const CKtvVariant* play = definition.GetFromMap("play"); play && play->GetType() == VariantType::BOOL)
            Play(play->AsBool());
    }
    CDisplayObject::SetPropertiesAsVariant(definition);
}

bool CReelAnimation::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    if (name == "frame") {
        value = CKtvVariant(GetCurrentFrame());
        return true;
    }
    return CDisplayObject::GetPropertyValue(name, value);
}

void CReelAnimation::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    if (name == "frame") {
        // A list or map is dropped silently; the name is still treated as handled and does not
        // reach the base class.
        if (value.GetType() != VariantType::VECTOR && value.GetType() != VariantType::MAP)
            ShowFrame(value.AsInt());
        return;
    }
    CDisplayObject::SetPropertyValue(name, value);
}

void* CReelAnimation::QueryInterface(eDisplayObjectInterfaces id)
{
    // Each cast names the exact interface before the conversion to void*, as the base parts may
    // lie at different addresses; the caller must cast back to that same interface.
    if (id == DISPLAY_OBJECT_INTERFACE_ANIMATION)
        return static_cast<IAnimation*>(this);
    if (id == DISPLAY_OBJECT_INTERFACE_REEL_ANIMATION)
        return static_cast<IReelAnimation*>(this);
    return CDisplayObject::QueryInterface(id);
}

void CReelAnimation::OnAddedToParent()
{
    CDisplayObject::OnAddedToParent();
    // Registration is what gets UpdateFrame called, and without a stage at this point it does not
    // happen here.
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

// Advances the frame under the mutex, then reports a stop and updates the symbol objects after
// releasing it. The symbols are updated whether or not the reel is playing.
void CReelAnimation::UpdateFrame(long long elapsedMs)
{
    bool stop = false;
    std::shared_ptr<const std::vector<std::shared_ptr<IDisplayObject>>> symbols;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
        const long long frames = m_nFrameCount;
        // The speed scales the frame count: 100 frames at speed 2 over 2000 ms gives 200, a period
        // of 10 ms, and 35 ms elapsed makes 3 steps. A product below one truncates to 0 and leaves
        // the reel still.
        const int framesAtSpeed = TruncateFloatToInt(static_cast<float>(m_nFrameCount) * m_fSpeed);
        const long long duration = std::clamp(m_llDuration, static_cast<long long>(std::numeric_limits<int>::min()),
                                              static_cast<long long>(std::numeric_limits<int>::max()));
        const long long period = framesAtSpeed != 0 ? duration / framesAtSpeed : 0;
        // Without a positive period, or without frames, the reel does not advance.
        if (m_bPlaying && period > 0 && frames > 0 && elapsedMs > 0) {
            const long long steps = elapsedMs / period;
            long long f = m_nCurrentFrame;
            if (steps > 0) {
                // A reel without a valid frame, such as -1, moves on from frame 0.
                if (f < 0 || f >= frames)
                    f = 0;
                // Frames still to go in the forward direction, across the wrap if needed: from 95
                // to 5 with 100 frames is 10. The largest value stands for no target.
                const long long toStop = m_nStopAtFrame >= 0 && m_nStopAtFrame < frames
                                             ? PositiveModulo(m_nStopAtFrame - f, frames)
                                             : std::numeric_limits<long long>::max();
                // A long step that would pass the target is held at it. When the steps reach it
                // exactly, the frame is set by the normal branch and the stop follows on the next
                // advancing call, where the distance is 0.
                if (toStop < steps) {
                    m_llStepTime += toStop * period;
                    f = m_nStopAtFrame;
                    stop = true;
                } else {
                    m_llStepTime += steps * period;
                    f = PositiveModulo(f + steps, frames);
                }
            }
            if (f != m_nCurrentFrame) {
                m_nCurrentFrame = static_cast<int>(f);
                MarkSymbolsForUpdate();
                Invalidate(true);
            }
        }
        symbols = m_spSymbolList;
    }
    if (stop)
        Play(false);
    if (symbols) {
        for (const std::shared_ptr<IDisplayObject>& symbol : *symbols)
            symbol->UpdateFrame(elapsedMs);
    }
}

// Returns before the layout at zero alpha, so a pending update waits for the next visible pass.
void CReelAnimation::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f)
        return;
    // One hold of the mutex for the layout and the drawing (the layout takes it again, recursively).
    std::lock_guard<std::recursive_mutex> lock(m_mtxObject);
    UpdateSymbolsForRender();
    const float alpha = parentAlpha * m_fAlpha;
    // -1 means nothing is to be drawn, and 1 that a clip rectangle was pushed, which must be
    // popped at the end.
    const int clip = SetupClipRectForRenderPass(support, false);
    if (clip == -1)
        return;
    for (size_t i = 0; i < m_uRenderItemsInUse; ++i) {
        const SRenderItem& item = m_vecRenderItems[i];
        if (!item.object)
            continue;
        // Set right before drawing and not during layout, because one object may stand in several
        // slots and is moved from one to the next.
        item.object->SetPos(item.x, item.y);
        item.object->SetScaleX(item.scaleX);
        item.object->SetScaleY(item.scaleY);
        if (!item.object->HasVisibleArea())
            continue;
        support->PushMatrix();
        support->TransformMatrix(item.object.get());
        item.object->Render(support, alpha);
        support->PopMatrix();
    }
    // Children come after the symbols and so lie on top of them, inside the same clip.
    for (size_t i = 0; i < m_uChildrenCount && i < m_vecChildren.size(); ++i) {
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        if (!child || !child->HasVisibleArea())
            continue;
        support->PushMatrix();
        support->TransformMatrix(child.get());
        child->Render(support, alpha);
        support->PopMatrix();
    }
    if (clip == 1)
        support->PopCliRect();
}

} // namespace libzarn
