/*
 * Turns a scroll position into the place and length of a thumb on a track, and turns drags and
 * clicks back into positions. LayoutThumb maps position to pixels and records the thumb's
 * rectangle; CalculateNewScrollPosByCoordinates does the reverse and keeps that rectangle in step,
 * since the hit tests rely on it. A press sets the drag anchor, moves only store the newest
 * message, UpdateFrame applies it, and the release applies its own point at once. The setters move
 * the thumb silently; the position event comes from user input.
 */
#include "framework/displayobj/controls/CThumbScrollBar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Rounds a non-negative value to the nearest int, halves upward: 2.5 gives 3 and 2.4 gives 2.
// Infinities and NaN give 0, and the clamp comes before the cast because converting a double
// outside the int range is undefined.
int RoundToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value + 0.5, -2147483648.0, 2147483647.0));
}

// Holds the stage lock for the length of a block, so each way out of it unlocks. A null stage is
// allowed and locks nothing.
class CStageLockScope {
public:
    explicit CStageLockScope(IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CStageLockScope()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    // A copy would unlock the same stage a second time, so copying is ruled out.
    CStageLockScope(const CStageLockScope&) = delete;
    CStageLockScope& operator=(const CStageLockScope&) = delete;

private:
    IStage* m_pStage;
};

} // namespace

CThumbScrollBar::CThumbScrollBar()
{
    m_bTouchable = true;
}

// Gives an empty pointer if the bar itself cannot be allocated, which is why CreateWithInit tests
// the result before using it.
std::shared_ptr<CThumbScrollBar> CThumbScrollBar::Create()
{
    CThumbScrollBar* bar = new (std::nothrow) CThumbScrollBar();
    if (!bar)
        return {};
    return std::shared_ptr<CThumbScrollBar>(bar);
}

// A definition that is not a map still yields a bar, with its default settings.
std::shared_ptr<IDisplayObject> CThumbScrollBar::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CThumbScrollBar> bar = Create();
    if (bar && definition.GetType() == VariantType::MAP)
        bar->SetPropertiesAsVariant(definition);
    return bar;
}

// Lets a changed range or page show at once, without waiting for a layout pass: the thumb is
// measured against the bar's last measured size and then placed.
void CThumbScrollBar::RemeasureAndLayoutThumb()
{
    MeasureThumb(GetMeasuredWidth(), GetMeasuredHeight());
    LayoutThumb();
}

void CThumbScrollBar::SetMinimumPosition(int position)
{
    if (position == m_nMinimumPosition)
        return;
    m_nMinimumPosition = position;
    RemeasureAndLayoutThumb();
}

void CThumbScrollBar::SetMaximumPosition(int position)
{
    if (position == m_nMaximumPosition)
        return;
    m_nMaximumPosition = position;
    RemeasureAndLayoutThumb();
}

void CThumbScrollBar::SetStepValue(int step)
{
    if (step == m_nStepValue)
        return;
    m_nStepValue = step;
    RemeasureAndLayoutThumb();
}

void CThumbScrollBar::SetPageValue(int page)
{
    if (page == m_nPageValue)
        return;
    m_nPageValue = page;
    RemeasureAndLayoutThumb();
}

// Moves the thumb without sending an event; input code calls FirePositionChangedEvent itself. The
// two limits are sorted first because std::clamp needs them in order: with minimum 10 and maximum
// 0, a request for 20 gives 10.
void CThumbScrollBar::SetCurrentPosition(int position)
{
    const int clamped = std::clamp(position, std::min(m_nMinimumPosition, m_nMaximumPosition),
                                   std::max(m_nMinimumPosition, m_nMaximumPosition));
    if (clamped == m_nCurrentPosition)
        return;
    m_nCurrentPosition = clamped;
    LayoutThumb();
}

void CThumbScrollBar::FirePositionChangedEvent()
{
    // Listeners receive the address of this local, so the value must be read during the dispatch
    // and the pointer not kept.
    int position = m_nCurrentPosition;
    DispatchEventWith(EVENT_POSITION_CHANGED, false, &position);
}

// Gives a part this bar as parent and the bar's current stage, which may be null. The bar remains
// the one that measures, places and draws it.
void CThumbScrollBar::Adopt(const std::shared_ptr<IDisplayObject>& part)
{
    if (CDisplayObject* object = AsDisplayObject(part.get())) {
        object->SetParent(this);
        object->SetStage(m_pStage);
    }
}

void CThumbScrollBar::SetTrack(const std::shared_ptr<IDisplayObject>& track)
{
    // The old track is detached before the new one is adopted, so it keeps no pointer to this bar.
    // The order also makes setting the same track again harmless, and a null track simply removes
    // it.
    if (CDisplayObject* old = AsDisplayObject(m_spTrack.get())) {
        old->SetParent(nullptr);
        old->SetStage(nullptr);
    }
    m_spTrack = track;
    Adopt(m_spTrack);
    if (m_spTrack)
        m_spTrack->SetVisible(true);
}

void CThumbScrollBar::SetThumb(const std::shared_ptr<IDisplayObject>& thumb)
{
    if (CDisplayObject* old = AsDisplayObject(m_spThumb.get())) {
        old->SetParent(nullptr);
        old->SetStage(nullptr);
    }
    m_spThumb = thumb;
    Adopt(m_spThumb);
    // Making the thumb touchable does not place it; its position and rectangle come from
    // LayoutThumb.
    if (m_spThumb)
        m_spThumb->SetTouchable(true);
}

void CThumbScrollBar::SetStage(IStage* stage)
{
    CFrameLayout::SetStage(stage);
    if (!stage)
        return;
    // Parts set before the bar had a stage receive it now. This follows the base call because
    // Adopt passes on m_pStage.
    Adopt(m_spTrack);
    Adopt(m_spThumb);
    // Frame updates are needed for dragging: OnMouseMove only stores a move, and UpdateFrame is
    // what applies it.
    stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CThumbScrollBar::SetPropertiesAsVariant(const CKtvVariant& d)
{
    CFrameLayout::SetPropertiesAsVariant(d);
    if (d.GetType() != VariantType::MAP)
        return;
    // Any other string, or a value that is not a string, leaves the orientation as it was.
    if (const CKtvVariant* v = d.GetFromMap("orientation"); v && v->GetType() == VariantType::STRING) {
        if (v->AsString() == "horizontal")
            SetOrientation(SCROLL_BAR_HORIZONTAL);
        else if (v->AsString() == "vertical")
            SetOrientation(SCROLL_BAR_VERTICAL);
    }
    // Reads one number and hands it to the given setter; an absent key leaves the current value
    // alone. Values are limited before narrowing, so 5000000000 becomes 1073741823 instead of
    // wrapping.
    auto integer = [&](const char* key, void (CThumbScrollBar::*setter)(int)) {
        // A list or an object where a number belongs is read as absent.
        if (const CKtvVariant* v = d.GetFromMap(key); v && v->GetType() != VariantType::VECTOR &&
                                                      v->GetType() != VariantType::MAP)
            (this->*setter)(static_cast<int>(std::clamp<long long>(v->AsInt64(), -0x3FFFFFFF, 0x3FFFFFFF)));
    };
    integer("min", &CThumbScrollBar::SetMinimumPosition);
    integer("max", &CThumbScrollBar::SetMaximumPosition);
    integer("step", &CThumbScrollBar::SetStepValue);
    integer("page", &CThumbScrollBar::SetPageValue);
    if (const CKtvVariant* v = d.GetFromMap("useExtendedTouchArea"))
        m_bUseExtendedTouchArea = v->AsBool();
    CBoss* boss = CBoss::GetInstance();
    CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    // Builds a part from its own definition. Without a creator, or with a missing or empty map,
    // the result is empty and the callers below keep the part they already have.
    auto part = [&](const char* key) -> std::shared_ptr<IDisplayObject> {
        const CKtvVariant* v = d.GetFromMap(key);
        if (!creator || !v || v->GetType() != VariantType::MAP || v->GetSize() == 0)
            return {};
        return creator->CreateDisplayObjectFromDefWithChildren(*v);
    };
    if (auto track = part("track"))
        SetTrack(track);
    if (auto thumb = part("thumb"))
        SetThumb(thumb);
}

void* CThumbScrollBar::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast picks the IScrollBar base before the address becomes a void pointer. The receiver
    // cannot adjust it later, and that base may not sit at the object's own address.
    if (id == DISPLAY_OBJECT_INTERFACE_SCROLL_BAR)
        return static_cast<IScrollBar*>(this);
    return CFrameLayout::QueryInterface(id);
}

// ---- Measure and layout ----

void CThumbScrollBar::OnMeasure(int widthSpec, int heightSpec)
{
    int extentW = 0;
    int extentH = 0;
    int childState = 0;
    if (m_spTrack) {
        MeasureChildWithMargins(m_spTrack.get(), widthSpec, 0, heightSpec, 0);
        const CLayoutParams* p = m_spTrack->GetLayoutParams();
        const int w = m_spTrack->GetMeasuredWidth();
        const int h = m_spTrack->GetMeasuredHeight();
        const TPoint<float> anchor = m_spTrack->GetAnchorPoint();
        // The track's extent is its size plus margins less the part its anchor shifts back. Width
        // 100, margins 4 and 6 and anchor 0.5 give 4 + 6 + 100 - 50 = 60. Doubles keep the sum of
        // large ints from overflowing.
        const double ew = static_cast<double>(p->m_nMarginLeft) + p->m_nMarginRight + w -
                          static_cast<double>(static_cast<long long>(anchor.x * static_cast<float>(w)));
        const double eh = static_cast<double>(p->m_nMarginTop) + p->m_nMarginBottom + h -
                          static_cast<double>(static_cast<long long>(anchor.y * static_cast<float>(h)));
        extentW = static_cast<int>(std::clamp(ew, 0.0, static_cast<double>(MAX_SPEC_SIZE)));
        extentH = static_cast<int>(std::clamp(eh, 0.0, static_cast<double>(MAX_SPEC_SIZE)));
        childState = m_spTrack->GetMeasuredState();
    }
    // Only the sizes of the specs are passed on; MeasureThumb chooses the modes itself.
    MeasureThumb(CMeasureConstraint::GetSize(widthSpec), CMeasureConstraint::GetSize(heightSpec));
    // A side that matches the parent takes all the parent offers (a list measures its own bar at most its size):
    // the track and thumb have no content to measure it by.
    const CLayoutParams* own = GetLayoutParams();
    // With no track extent and 300 offered, a side matching its parent becomes 300. An unbounded
    // spec offers no size to fill, so the extent is kept.
    auto filled = [own](int extent, int constraint, int code) {
        const bool bBounded = CMeasureConstraint::GetMode(constraint) != CMeasureConstraint::UNSPECIFIED;
        return own && code == CLayoutParams::MATCH_PARENT && bBounded
                   ? std::max(extent, CMeasureConstraint::GetSize(constraint))
                   : extent;
    };
    extentW = filled(extentW, widthSpec, own ? own->m_nWidth : 0);
    extentH = filled(extentH, heightSpec, own ? own->m_nHeight : 0);
    const int width = std::max(extentW, m_sizeMinimum.width);
    const int height = std::max(extentH, m_sizeMinimum.height);
    // A maximum below 1 means there is no limit on that side.
    int measuredW = m_sizeMaximum.width < 1 ? ResolveSizeAndState(width, widthSpec, childState)
                                            : std::min(m_sizeMaximum.width, width);
    int measuredH = ResolveSizeAndState(height, heightSpec, childState << 16);
    if (m_sizeMaximum.height >= 1 && (m_sizeMaximum.height < height || m_sizeMaximum.height < measuredH))
        measuredH = m_sizeMaximum.height;
    SetMeasuredDimension(measuredW, measuredH);
}

// Measures the thumb within the given size. Where the track matches its parent the size is exact
// for the thumb too; otherwise it is an upper limit. Negative or oversized input is first brought
// into the range a spec can hold.
void CThumbScrollBar::MeasureThumb(int width, int height)
{
    if (!m_spThumb)
        return;
    // Without a track the thumb is measured at most the bar's size.
    const CLayoutParams* track = m_spTrack ? m_spTrack->GetLayoutParams() : nullptr;
    const int w = std::clamp(width, 0, MAX_SPEC_SIZE);
    const int h = std::clamp(height, 0, MAX_SPEC_SIZE);
    const int widthSpec = CMeasureConstraint::Make(
        w, track && track->m_nWidth == CLayoutParams::MATCH_PARENT ? CMeasureConstraint::EXACTLY
                                                                   : CMeasureConstraint::AT_MOST);
    const int heightSpec = CMeasureConstraint::Make(
        h, track && track->m_nHeight == CLayoutParams::MATCH_PARENT ? CMeasureConstraint::EXACTLY
                                                                    : CMeasureConstraint::AT_MOST);
    MeasureChildWithMargins(m_spThumb.get(), widthSpec, 0, heightSpec, 0);
}

void CThumbScrollBar::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    CFrameLayout::OnLayout(changed, left, top, right, bottom);
    // The area starts at 0,0 because parts are placed in the bar's own coordinates. The thumb
    // follows, from m_size, so LayoutThumb gives the same result when a setter calls it outside a
    // layout pass.
    if (m_spTrack)
        LayoutChildWithGravity(m_spTrack.get(), 0, 0, m_size.width, m_size.height, false);
    LayoutThumb();
}

// Maps page to length and position to offset. On a vertical bar 200 long and 10 thick, with range
// 0 to 100 and page 25, the thumb is 50 long. That leaves 150 free pixels for 75 positions, so
// position 30 puts it at 30 * 150 / 75 = 60.
void CThumbScrollBar::LayoutThumb()
{
    if (!m_spThumb)
        return;
    LayoutChildWithGravity(m_spThumb.get(), 0, 0, m_size.width, m_size.height, false);
    // Taken in 64 bits, as the difference of two ints can pass the int range. A range of zero or
    // less skips the placing below and hides the thumb.
    const long long range = static_cast<long long>(m_nMaximumPosition) - m_nMinimumPosition;
    if (range > 0) {
        const bool vertical = IsVertical();
        const int barLength = vertical ? m_size.height : m_size.width;
        const int barThickness = vertical ? m_size.width : m_size.height;
        // The thumb is at least twice as long as the bar is thick, so it can still be grabbed. On
        // a bar 200 long and 10 thick, page 1 of 1000 rounds to 0 pixels and becomes 20.
        const int length = std::max(
            RoundToInt(static_cast<double>(barLength) * static_cast<float>(m_nPageValue) / static_cast<float>(range)),
            static_cast<int>(std::min<long long>(2LL * barThickness, 0x3FFFFFFF)));
        if (vertical)
            m_spThumb->SetHeight(length);
        else
            m_spThumb->SetWidth(length);
        const long long free = static_cast<long long>(barLength) - length;
        const long long travel = range - m_nPageValue;
        // A page covering the range or a thumb filling the bar leaves nothing to travel.
        int offset = 0;
        // Positions beyond the last full page are held at the end of the bar: in the example
        // above, 90 would map to 180 and is cut to 150.
        if (free > 0 && travel > 0)
            offset = static_cast<int>(std::min<long long>(
                free, RoundToInt(static_cast<double>(static_cast<long long>(m_nCurrentPosition) - m_nMinimumPosition) *
                                 static_cast<double>(free) / static_cast<double>(travel))));
        if (vertical)
            m_spThumb->SetPosY(offset);
        else
            m_spThumb->SetPosX(offset);
        // The rectangle is read back from the thumb instead of being built from the computed
        // numbers, so it matches whatever size and place the thumb really took.
        const TPoint<int> pos = m_spThumb->GetPos();
        const TSize<int> size = m_spThumb->GetSize();
        m_rcThumb = TRect<int>(pos.x, pos.y, pos.x + size.width, pos.y + size.height);
    }
    m_spThumb->SetVisible(range > 0);
    Invalidate(true);
}

// ---- Input ----

TPoint<int> CThumbScrollBar::BarPoint(const CKtvVariant& message)
{
    // A missing key or a message that is not a map reads as 0.
    auto read = [&](const char* key) {
        const CKtvVariant* v = message.GetType() == VariantType::MAP ? message.GetFromMap(key) : nullptr;
        return v ? static_cast<int>(std::clamp<long long>(v->AsInt64(), -0x3FFFFFFF, 0x3FFFFFFF)) : 0;
    };
    TRect<int> bounds;
    GetBounds(nullptr, bounds);
    // Subtracting the bar's bounds gives a point measured from its top left corner, the same space
    // as m_rcThumb. A stage x of 340 on a bar starting at 300 becomes 40.
    return TPoint<int>(read("xstage") - bounds.left, read("ystage") - bounds.top);
}

// Only decides whether a drag begins. A press elsewhere on the bar changes nothing yet; the page
// step for it is made in OnLClickEnd. Each path returns true.
bool CThumbScrollBar::OnLClick(const CKtvVariant& message)
{
    if (!m_spThumb || !m_spThumb->GetVisible())
        return true;
    const TPoint<int> p = BarPoint(message);
    bool grab = m_rcThumb.left <= p.x && p.x <= m_rcThumb.right && m_rcThumb.top <= p.y && p.y <= m_rcThumb.bottom;
    // The extended area widens the target across the bar's full thickness, but along the bar the
    // press must still fall within the thumb.
    if (!grab && m_bUseExtendedTouchArea) {
        grab = IsVertical() ? (0 <= p.x && p.x <= m_size.width && m_rcThumb.top <= p.y && p.y <= m_rcThumb.bottom)
                            : (m_rcThumb.left <= p.x && p.x <= m_rcThumb.right && 0 <= p.y && p.y <= m_size.height);
    }
    if (grab) {
        // The first move is measured from this point, so the thumb does not jump to centre itself
        // under the pointer.
        m_nDragAnchorX = p.x;
        m_nDragAnchorY = p.y;
        m_bThumbDragging = true;
    }
    return true;
}

bool CThumbScrollBar::OnMouseMove(const CKtvVariant& message)
{
    if (m_nMaximumPosition != m_nMinimumPosition && m_bThumbDragging) {
        CStageLockScope lock(m_pStage);
        // Only the newest move is kept, so many moves between two frames cost one update and one
        // event at most. None is lost, since each message holds an absolute point and the anchor
        // moves only when one is applied.
        m_lstPendingMoves.clear();
        m_lstPendingMoves.push_back(message);
        Invalidate(true);
    }
    return true;
}

void CThumbScrollBar::UpdateFrame(long long elapsedMs)
{
    CFrameLayout::UpdateFrame(elapsedMs);
    if (m_lstPendingMoves.empty())
        return;
    // The message is copied because clearing the list would destroy the element a reference points
    // to. Clearing before handling also means a move stored by a listener waits for the next frame
    // instead of being erased.
    const CKtvVariant move = m_lstPendingMoves.front();
    m_lstPendingMoves.clear();
    HandleMouseMoveMessageData(move);
}

void CThumbScrollBar::HandleMouseMoveMessageData(const CKtvVariant& message)
{
    const TPoint<int> p = BarPoint(message);
    CalculateNewScrollPosByCoordinates(p.x, p.y, true);
    // The anchor follows the pointer because the next shift is added to the thumb's new place; an
    // old anchor would count the same distance twice.
    m_nDragAnchorX = p.x;
    m_nDragAnchorY = p.y;
}

// Shifts the thumb by the pointer's distance from the anchor and works out the matching position.
// With 150 free pixels, 75 positions, the thumb at 60, anchor 70 and pointer 90, the start is 80
// and the position 80 * 75 / 150 = 40. The thumb moves in any case; the position is stored, and
// the event sent, only if fire is set and the value differs.
int CThumbScrollBar::CalculateNewScrollPosByCoordinates(int x, int y, bool fire)
{
    if (!m_spThumb)
        return m_nCurrentPosition;
    const bool vertical = IsVertical();
    const long long thumbLength = vertical ? static_cast<long long>(m_rcThumb.bottom) - m_rcThumb.top
                                           : static_cast<long long>(m_rcThumb.right) - m_rcThumb.left;
    const long long barLength = vertical ? m_size.height : m_size.width;
    long long start = vertical ? static_cast<long long>(m_spThumb->GetPosY()) + (y - m_nDragAnchorY)
                               : static_cast<long long>(m_spThumb->GetPosX()) + (x - m_nDragAnchorX);
    // Keeps the thumb on the bar. If it is longer than the bar, the start is 0.
    if (start < 0)
        start = 0;
    else if (start + thumbLength > barLength)
        start = std::max<long long>(barLength - thumbLength, 0);
    // The thumb stays at the dragged pixel and is not moved to the spot of the rounded position.
    // Small moves that do not reach the next position therefore still add up.
    const int s = static_cast<int>(start);
    if (vertical) {
        m_spThumb->SetPosY(s);
        // The rectangle must follow the thumb here because no layout runs during a drag, and the
        // next call takes the thumb's length from it.
        m_rcThumb.top = s;
        m_rcThumb.bottom = s + m_spThumb->GetHeight();
    } else {
        m_spThumb->SetPosX(s);
        m_rcThumb.left = s;
        m_rcThumb.right = s + m_spThumb->GetWidth();
    }
    const long long free = barLength - (vertical ? m_spThumb->GetHeight() : m_spThumb->GetWidth());
    const long long travel = static_cast<long long>(m_nMaximumPosition) - m_nMinimumPosition - m_nPageValue;
    long long position = m_nMinimumPosition;
    // Spans reach past the int range (up to 2^32 - 1): the offset is added in 64 bits, the sum clamped below.
    if (free > 0 && travel > 0)
        position += std::llround(static_cast<double>(start) * static_cast<double>(travel) / static_cast<double>(free));
    // The limits are sorted for std::clamp, as in SetCurrentPosition, so a reversed range is
    // accepted.
    position = std::clamp<long long>(position, std::min(m_nMinimumPosition, m_nMaximumPosition),
                                     std::max(m_nMinimumPosition, m_nMaximumPosition));
    const int result = static_cast<int>(position);
    if (fire && result != m_nCurrentPosition) {
        m_nCurrentPosition = result;
        FirePositionChangedEvent();
    }
    return result;
}

// Finishes a drag, or treats the release as a click on the track that moves by one page.
bool CThumbScrollBar::OnLClickEnd(const CKtvVariant& message)
{
    const TPoint<int> p = BarPoint(message);
    if (m_bThumbDragging) {
        CStageLockScope lock(m_pStage);
        m_bThumbDragging = false;
        // A move still waiting is older than this release, so it is dropped; applied at the next
        // frame, it would pull the thumb back.
        m_lstPendingMoves.clear();
        if (m_nMaximumPosition != m_nMinimumPosition) {
            CalculateNewScrollPosByCoordinates(p.x, p.y, true);
            Invalidate(true);
        }
        return true;
    }
    // The right and bottom edges are outside here: on a bar 200 wide, x 199 counts and x 200 does
    // not.
    if (!m_spThumb || p.x < 0 || p.x >= m_size.width || p.y < 0 || p.y >= m_size.height)
        return false;
    const bool vertical = IsVertical();
    const int along = vertical ? p.y : p.x;
    const int before = vertical ? m_spThumb->GetPosY() : m_spThumb->GetPosX();
    const int after = vertical ? m_spThumb->GetPosBottom() : m_spThumb->GetPosRight();
    long long target;
    // From position 30 with page 25, a click before the thumb aims for 5 and one after it for 55.
    // A click on the thumb itself is not handled. The sum is taken in 64 bits, so it cannot wrap
    // near the int limits.
    if (along < before)
        target = static_cast<long long>(m_nCurrentPosition) - m_nPageValue;
    else if (along > after)
        target = static_cast<long long>(m_nCurrentPosition) + m_nPageValue;
    else
        return false;
    SetCurrentPosition(static_cast<int>(std::clamp<long long>(target, -0x7FFFFFFFLL, 0x7FFFFFFFLL)));
    // SetCurrentPosition is silent, so the event is sent here, even if the position was already at
    // its end and did not change.
    FirePositionChangedEvent();
    return true;
}

// ---- Drawing ----

void CThumbScrollBar::Render(CRenderSupport* support, float parentAlpha)
{
    if (!m_bVisible || !support)
        return;
    // The parts get the product of both alphas, so fading the bar or its parent fades them too.
    const float alpha = parentAlpha * m_fAlpha;
    // The track is drawn first, so the thumb lies over it. The list holds its own shared pointers,
    // which keep both parts alive until the loop ends.
    for (const auto& part : {m_spTrack, m_spThumb}) {
        if (!part || !part->GetVisible())
            continue;
        // Each part's transform is undone after drawing; otherwise the track's offset would also
        // shift the thumb.
        support->PushMatrix();
        support->TransformMatrix(part.get());
        part->Render(support, alpha);
        support->PopMatrix();
    }
}

} // namespace libzarn
