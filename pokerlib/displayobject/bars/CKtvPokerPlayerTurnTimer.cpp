/*
 * Turns the time used in a turn into a shrinking, tinted image: the clocks give an elapsed time,
 * that gives a ratio, and the ratio gives the vertices and the colour. StartTimer and
 * SetStartedTime anchor the elapsed time, UpdateFrame derives the ratio from it, and
 * SetProgressRatio recomputes colour and geometry when the ratio changes. CalculatePositions reads
 * the lengths stored by CalculateLengths, so a change of border width or start offset has to
 * refresh the lengths first. CalculateColors relies on AppendColorStops keeping the stops sorted
 * by ratio. Frame calls are requested from the stage on joining a parent and on a change of stage.
 */
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>

#include "framework/stage/IStage.h"

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::CTweenTransitions;

constexpr long long INT_MAX_LL = std::numeric_limits<int>::max();
constexpr long long INT_MIN_LL = std::numeric_limits<int>::min();

// Geometry is computed in 64 bits and narrowed here, so 3000000000 becomes 2147483647 instead of
// wrapping to a negative coordinate.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp(value, INT_MIN_LL, INT_MAX_LL));
}

bool IsIntegerKind(const CKtvVariant& value)
{
    // A range test on the enumerators: it holds as long as the integer types stay contiguous
    // between BYTE and UINT64.
    const VariantType type = value.GetType();
    return type >= VariantType::BYTE && type <= VariantType::UINT64;
}

bool IsRealKind(const CKtvVariant& value)
{
    return value.GetType() == VariantType::FLOAT || value.GetType() == VariantType::DOUBLE;
}

// An integer definition value kept in the int range; false for any other kind. Finite reals are truncated.
bool ReadInt(const CKtvVariant* value, int& out)
{
    // On false, out is left untouched, so a caller may only use it after a true result.
    if (!value)
        return false;
    if (IsIntegerKind(*value)) {
        // An unsigned 64-bit value can exceed the signed range, so it is compared as unsigned and
        // capped at INT_MAX on its own path.
        if (value->GetType() == VariantType::UINT64) {
            const unsigned long long u = value->AsUInt64();
            out = u > static_cast<unsigned long long>(INT_MAX_LL) ? static_cast<int>(INT_MAX_LL) : static_cast<int>(u);
        } else {
            out = ClampToInt(value->AsInt64());
        }
        return true;
    }
    if (IsRealKind(*value)) {
        const double d = value->AsDouble();
        if (!std::isfinite(d))
            return false;
        // The clamp comes before the cast because converting a double outside the int range is
        // undefined behaviour. 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
        out = static_cast<int>(std::clamp(d, static_cast<double>(INT_MIN_LL), static_cast<double>(INT_MAX_LL)));
        return true;
    }
    return false;
}

// One channel between two stops, clamped so that an overshooting easing cannot spill into its neighbours.
uint32_t BlendChannel(uint32_t from, uint32_t to, double e)
{
    const double value = static_cast<double>(from) + e * (static_cast<double>(to) - static_cast<double>(from));
    // Written as a negated test so that NaN from an easing also ends as 0. From 0 to 255, e = 0.5
    // gives 127.5 and rounds to 128, while e = 1.2 gives 306 and is cut to 255.
    if (!(value > 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    return static_cast<uint32_t>(std::floor(value + 0.5));
}

CTweenTransitions::TransitionFunc TransitionNamed(const CKtvVariant* name)
{
    CTweenTransitions::TransitionFunc transition;
    if (name && name->GetType() == VariantType::STRING)
        transition = CTweenTransitions::GetTransition(name->AsString());
    // Covers a missing name, a value that is not a string and a lookup that returned an empty
    // function: all three ease linearly.
    if (!transition)
        transition = CTweenTransitions::GetTransition(CTweenTransitions::LINEAR);
    return transition;
}

} // namespace

std::shared_ptr<CKtvPokerPlayerTurnTimer> CKtvPokerPlayerTurnTimer::Create()
{
    // The constructor is protected, which rules out make_shared; the nothrow form turns a failed
    // allocation into the empty pointer tested below.
    CKtvPokerPlayerTurnTimer* timer = new (std::nothrow) CKtvPokerPlayerTurnTimer();
    if (!timer)
        return {};
    return std::shared_ptr<CKtvPokerPlayerTurnTimer>(timer);
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerPlayerTurnTimer::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CKtvPokerPlayerTurnTimer> timer = Create();
    if (timer && definition.GetType() == VariantType::MAP)
        timer->SetPropertiesAsVariant(definition);
    return timer;
}

void CKtvPokerPlayerTurnTimer::SetPlayerAlign(ePlayerTurnTimerAlign align)
{
    if (align == m_eAlign)
        return;
    m_eAlign = align;
    // No vertices are recomputed here. StartTimer calls CalculatePositions itself, so a side
    // chosen before the start is in place when the bar begins to run.
    Invalidate(true);
}

void CKtvPokerPlayerTurnTimer::SetBorderWidth(int width)
{
    if (width == m_nBorderWidth)
        return;
    m_nBorderWidth = width;
    // Lengths before positions: CalculatePositions compares the consumed pixels with the stored
    // horizontal length and would otherwise place the bar by the old width.
    CalculateLengths();
    CalculatePositions();
    Invalidate(true);
}

void CKtvPokerPlayerTurnTimer::SetStartOffset(int offset)
{
    if (offset == m_nStartOffset)
        return;
    m_nStartOffset = offset;
    CalculateLengths();
    CalculatePositions();
    Invalidate(true);
}

bool CKtvPokerPlayerTurnTimer::SetTimeout(long long timeoutMs)
{
    // False covers both a refusal and an unchanged value, so it does not by itself mean that
    // another time-out is in force. Fixing the time-out during a run keeps the divisor in
    // UpdateFrame constant.
    if (m_bRunning || timeoutMs == m_llTimeoutMs)
        return false;
    m_llTimeoutMs = timeoutMs;
    return true;
}

bool CKtvPokerPlayerTurnTimer::StartTimer()
{
    if (m_bRunning || !GetVisible())
        return false;
    CalculateLengths();
    // The lengths may have changed with the size even when the ratio stays 0.
    CalculatePositions();
    // Also resets the tint when the last run left another ratio behind.
    SetProgressRatio(0.0f);
    // Kept for GetStartedTime; the ratio itself is derived from the anchor set next.
    m_llStartedTimeMs = SystemNowMs();
    AnchorElapsed(0);
    m_bRunning = true;
    return true;
}

bool CKtvPokerPlayerTurnTimer::StopTimer()
{
    if (!m_bRunning || !GetVisible())
        return false;
    // The ratio is not reset, so the bar stays drawn where it stopped until the next start or an
    // explicit ratio.
    m_bRunning = false;
    m_llStartedTimeMs = 0;
    return true;
}

void CKtvPokerPlayerTurnTimer::SetStartedTime(long long startedMs)
{
    // The timer must already run: StartTimer anchors at 0 and would discard a start time given
    // before it.
    if (!GetVisible() || startedMs <= 0 || !m_bRunning)
        return;
    // With a turn begun 4000 ms ago the anchor becomes 4000, and a 16000 ms time-out shows ratio
    // 0.25 at once. A start later than the local clock gives a negative elapsed time, whose ratio
    // SetProgressRatio refuses, so the bar holds still until the start is reached.
    m_llStartedTimeMs = startedMs;
    // Both are non-negative, so the difference cannot overflow.
    AnchorElapsed(SystemNowMs() - startedMs);
    // Applies the new anchor now instead of at the next frame.
    UpdateFrame(0);
}

bool CKtvPokerPlayerTurnTimer::SetProgressRatio(float ratio)
{
    // The negated form refuses NaN as well, and a refused ratio leaves colour and geometry as they
    // were.
    if (!(ratio >= 0.0f && ratio <= 1.0f))
        return false;
    // Repeating the same ratio still returns true but costs no recalculation or redraw. Neither
    // the running flag nor the anchor changes here, so on a running timer a ratio set from outside
    // lasts until the next accepted frame value.
    if (ratio != m_fRatio) {
        m_fRatio = ratio;
        CalculateColors();
        CalculatePositions();
        Invalidate(true);
    }
    return true;
}

void CKtvPokerPlayerTurnTimer::SetVisible(bool visible)
{
    // Tested before the base call, while GetVisible still reports the old state. StopTimer refuses
    // a hidden timer, so the flag is cleared here directly.
    if (!visible && GetVisible())
        m_bRunning = false;
    CImage::SetVisible(visible);
}

void CKtvPokerPlayerTurnTimer::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CImage::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    // Only a float or double counts here; an integer 0 or 1 is ignored, although colour stops
    // accept integer ratios.
    if (const CKtvVariant* v = definition.GetFromMap("ratio"); v && IsRealKind(*v))
        SetProgressRatio(v->AsFloat());
    // Read before the width and offset, so that the geometry their setters recompute already uses
    // the new side. Any other word leaves the side unchanged.
    if (const CKtvVariant* v = definition.GetFromMap("align"); v && v->GetType() == VariantType::STRING) {
        const TKtvString<char>& word = v->AsString();
        if (word.CompareNoCase("left") == 0)
            SetPlayerAlign(PLAYER_TURN_TIMER_ALIGN_LEFT);
        else if (word.CompareNoCase("right") == 0)
            SetPlayerAlign(PLAYER_TURN_TIMER_ALIGN_RIGHT);
    }
    if (const CKtvVariant* v = definition.GetFromMap("color_bar"); v && v->GetType() == VariantType::VECTOR)
        AppendColorStops(*v);
    int value = 0;
    if (ReadInt(definition.GetFromMap("border_width"), value))
        SetBorderWidth(value);
    if (ReadInt(definition.GetFromMap("start_offset"), value))
        SetStartOffset(value);
}

void CKtvPokerPlayerTurnTimer::AppendColorStops(const CKtvVariant& stops)
{
    // Stops are added to those already present, so applying a second definition extends the
    // gradient rather than replacing it. Entries that fail a test are skipped and do not count
    // towards the limit.
    for (const std::shared_ptr<CKtvVariant>& entry : stops.AsVector()) {
        if (m_vecStops.size() >= MAX_COLOR_STOPS)
            break;
        if (!entry || entry->GetType() != VariantType::MAP)
            continue;
        const CKtvVariant* ratio = entry->GetFromMap("ratio");
        const CKtvVariant* color = entry->GetFromMap("color");
        if (!ratio || !color || !(IsRealKind(*ratio) || IsIntegerKind(*ratio)) || !IsIntegerKind(*color))
            continue;
        const double r = ratio->AsDouble();
        // Refuses NaN too, which would otherwise break the ordering that the sort below requires.
        if (!(r >= 0.0 && r <= 1.0))
            continue;
        SColorStop stop;
        stop.ratio = static_cast<float>(r);
        stop.color = static_cast<uint32_t>(color->AsUInt64() & 0xFFFFFFFFull);
        stop.transition = TransitionNamed(entry->GetFromMap("transition"));
        m_vecStops.push_back(std::move(stop));
    }
    // Stable, so two stops with the same ratio keep their order in the definition. Such a pair
    // makes a hard colour change: the segment before blends towards the first, the segment after
    // starts from the second.
    std::stable_sort(m_vecStops.begin(), m_vecStops.end(),
                     [](const SColorStop& a, const SColorStop& b) { return a.ratio < b.ratio; });
    CalculateColors();
}

void* CKtvPokerPlayerTurnTimer::QueryInterface(libzarn::eDisplayObjectInterfaces id)
{
    // The explicit cast matters because IProgressBar is a second base at its own address. The
    // caller gets a void pointer and must convert it back to exactly that type.
    if (id == libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR)
        return static_cast<libzarn::IProgressBar*>(this);
    return CImage::QueryInterface(id);
}

void CKtvPokerPlayerTurnTimer::OnAddedToParent()
{
    CImage::OnAddedToParent();
    RegisterForFrames();
}

void CKtvPokerPlayerTurnTimer::SetStage(libzarn::IStage* stage)
{
    // Remembered before the base call, after which m_pStage may already name the new stage and the
    // old one could not be unregistered.
    libzarn::IStage* old = m_pStage;
    CImage::SetStage(stage);
    if (old && old != stage)
        old->UnregisterForUpdateFrameCall(this);
    RegisterForFrames();
}

void CKtvPokerPlayerTurnTimer::RegisterForFrames()
{
    // Reached from both the parent and the stage hook, so one stage may be asked more than once
    // for the same object. Without a stage nothing happens.
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CKtvPokerPlayerTurnTimer::UpdateFrame(long long elapsedMs)
{
    // elapsedMs only feeds the base class. The bar's ratio comes from the clock, so skipped or
    // uneven frames do not add up to an error.
    CImage::UpdateFrame(elapsedMs);
    if (!m_bRunning)
        return;
    // The difference is taken in 64 bits first: epoch milliseconds as floats would move in steps of minutes.
    const float ratio =
        m_llTimeoutMs > 0 ? static_cast<float>(ElapsedMs()) / static_cast<float>(m_llTimeoutMs) : 0.0f;
    if (ratio >= 1.0f)
        m_bRunning = false;
    SetProgressRatio(ratio);
}

long long CKtvPokerPlayerTurnTimer::SystemNowMs() const
{
    if (m_fnSystemNowMs)
        return m_fnSystemNowMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CKtvPokerPlayerTurnTimer::AnchorElapsed(long long elapsedAtAnchorMs)
{
    // The two fields form a pair and are only meaningful when set together: the time used, and the
    // steady clock's reading at that moment. Anchored with 4000 at reading 10000, ElapsedMs gives
    // 4500 at reading 10500.
    m_llElapsedAtAnchorMs = elapsedAtAnchorMs;
    m_llAnchorSteadyMs = GetClockMilliseconds();
}

long long CKtvPokerPlayerTurnTimer::ElapsedMs() const
{
    // The steady clock never goes back, so the sum only grows; it is far below the 64-bit range.
    return m_llElapsedAtAnchorMs + (GetClockMilliseconds() - m_llAnchorSteadyMs);
}

void CKtvPokerPlayerTurnTimer::ConfigureBounds()
{
    // The bar's vertices are written after the image's own fitting, which must therefore stay
    // first. The stored lengths are not refreshed here; StartTimer and the width and offset
    // setters do that.
    CImage::ConfigureBounds();
    CalculatePositions();
}

void CKtvPokerPlayerTurnTimer::CalculateLengths()
{
    const long long width = std::max(0, m_size.width);
    const long long height = std::max(0, m_size.height);
    // The start offset is never part of the run, and the last m_nBorderWidth pixels are left for
    // the vertical phase. Width 200, offset 20 and border 10 give 170.
    const long long horizontal = std::clamp(width - m_nStartOffset - m_nBorderWidth, 0LL, INT_MAX_LL);
    m_nHorizontalLength = static_cast<int>(horizontal);
    // The vertical strip shrinks from top and bottom at once, so half the height is enough to use
    // it up. Height 40 adds 20 steps to the 170 above, 190 in all.
    m_nHalfHeight = static_cast<int>(height / 2);
    m_nAnimationLength = static_cast<int>(std::min(horizontal + m_nHalfHeight, INT_MAX_LL));
}

void CKtvPokerPlayerTurnTimer::CalculatePositions()
{
    const long long W = m_size.width;
    const long long H = m_size.height;
    // Also keeps the texture coordinates below from dividing by zero; the old vertices and the
    // consumed count then stay.
    if (W <= 0 || H <= 0)
        return;
    const long long L = m_nAnimationLength;
    const long long Lh = m_nHorizontalLength;
    // Rounded to the nearest pixel: 190 steps at ratio 0.75 give 142.5, so 143.
    const long long n = std::min(L, static_cast<long long>(std::floor(static_cast<double>(L) * m_fRatio + 0.5)));
    m_nConsumedPixels = static_cast<int>(n);
    const bool left = m_eAlign == PLAYER_TURN_TIMER_ALIGN_LEFT;
    long long x0 = 0, x1 = W, y0 = 0, y1 = H;
    // Horizontal phase. Aligned left with offset 20, n = 143 puts the left edge at 163; at n = 170
    // it reaches 190, exactly where the 10 pixel strip of the other phase begins, so the change of
    // phase does not jump.
    if (n <= Lh) {
        if (left)
            x0 = n + m_nStartOffset;
        else
            x1 = W - (n + m_nStartOffset);
    } else {
        // Vertical phase: at n = 190, v is 20 and a bar 40 high runs from 20 to 20, which leaves
        // nothing to draw.
        const long long v = n - Lh;
        x0 = left ? W - m_nBorderWidth : 0;
        x1 = left ? W : m_nBorderWidth;
        y0 = v;
        y1 = H - v;
    }
    const int xs[2] = {ClampToInt(x0), ClampToInt(x1)};
    const int ys[2] = {ClampToInt(y1), ClampToInt(y0)}; // bottom, then top
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of the index picks left or right and bit 1 picks bottom or top, so the corners run
        // bottom left, bottom right, top left, top right.
        const int x = xs[i & 1];
        const int y = ys[i >> 1];
        m_vertexData.SetPosition(i, x, y);
        // Coordinates follow the position, so the image is cropped and not squeezed: x = 163 of
        // 200 samples at 0.815.
        m_vertexData.SetTxCoordinates(i, static_cast<float>(static_cast<double>(x) / static_cast<double>(W)),
                                      static_cast<float>(static_cast<double>(y) / static_cast<double>(H)));
    }
    MarkVertexDataChanged();
}

void CKtvPokerPlayerTurnTimer::CalculateColors()
{
    // Opaque black stays when there are fewer than two stops or the ratio lies outside them. The
    // channels are ORed in below, which needs them to start at zero.
    uint32_t color = 0xFF000000u;
    for (size_t i = 0; i + 1 < m_vecStops.size(); ++i) {
        const SColorStop& a = m_vecStops[i];
        const SColorStop& b = m_vecStops[i + 1];
        // The first matching pair wins, so a ratio exactly on a shared stop belongs to the segment
        // ending there.
        if (!(a.ratio <= m_fRatio && m_fRatio <= b.ratio))
            continue;
        const double span = static_cast<double>(b.ratio) - static_cast<double>(a.ratio);
        // Two stops at the same ratio have no span; t = 0 then takes the first one's colour
        // instead of dividing by zero.
        const double t = span > 0.0 ? (static_cast<double>(m_fRatio) - a.ratio) / span : 0.0;
        // The easing belongs to the stop that opens the segment. From 0x00FF00 at 0 to 0xFF0000 at
        // 1, linear easing at ratio 0.25 gives red 64 and green 191, so 0xFF40BF00.
        const double e = a.transition ? a.transition(t) : t;
        for (int shift : {16, 8, 0})
            color |= BlendChannel((a.color >> shift) & 0xFFu, (b.color >> shift) & 0xFFu, e) << shift;
        break;
    }
    m_uBarColor = color;
    m_vertexData.SetUniformColor(libzarn::SColor(color));
    MarkVertexDataChanged();
}
