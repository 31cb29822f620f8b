// The slider: limits and grid moves, its four parts laid out, drawn and hit-tested by hand, pointer input (under
// the stage lock) and the auto-repeat of a held button.
#include "pokerlib/displayobject/sliders/CSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/OwnedParts.h"
#include "pokerlib/displayobject/sliders/SliderMath.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;
using libzarn::IDisplayObject;
using libzarn::TPoint;
using libzarn::TRect;
using slidermath::Int128;
using slidermath::TruncToInt;

// Both edges belong to the rectangle: 0 to 10 takes 11 positions, and the rectangle 0, 0, 0, 0
// still holds the point 0, 0. An inverted one such as 1, 1, 0, 0 holds no point, which
// InflatedRect relies on for a missing button.
bool Inside(const TRect<int>& r, const TPoint<int>& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The window hands pointer input to the slider outside the stage lock, while views change the value, the limits
// and the layout on their message thread under it: input takes the same (recursive) lock for its whole handling.
class CInputStageLock {
public:
    // A slider that is on no stage passes null, and then nothing is locked or unlocked.
    explicit CInputStageLock(libzarn::IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CInputStageLock()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    // A copy would unlock the stage a second time in its destructor.
    CInputStageLock(const CInputStageLock&) = delete;
    CInputStageLock& operator=(const CInputStageLock&) = delete;

private:
    // Not owned. The pointer is kept from construction on, so the unlock goes to the stage that
    // was locked even when a handler moves the slider to another stage meanwhile.
    libzarn::IStage* m_pStage;
};

} // namespace

CSlider::CSlider()
{
    SetTouchable(true);
}

// Gives an empty pointer when the allocation fails, so callers have to test the result.
std::shared_ptr<CSlider> CSlider::Create()
{
    CSlider* slider = new (std::nothrow) CSlider();
    if (!slider)
        return {};
    return std::shared_ptr<CSlider>(slider);
}

// A definition that is no map still gives a slider, with its default values and without parts.
std::shared_ptr<IDisplayObject> CSlider::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CSlider> slider = Create();
    if (slider && definition.GetType() == VariantType::MAP)
        slider->SetPropertiesAsVariant(definition);
    return slider;
}

// A missing, empty or non-map entry leaves the part as it is. A part that exists is updated in
// place, so pointers to it stay valid; an object is created just when there is none yet.
void CSlider::ReadPart(const CKtvVariant& definition, const char* key, std::shared_ptr<IDisplayObject>& part)
{
    const CKtvVariant* sub = dbread::Find(definition, key);
    if (!dbread::IsMap(sub) || sub->AsMap().empty())
        return;
    if (part) {
        part->SetPropertiesAsVariant(*sub);
        return;
    }
    // Without a creator the part stays null, which the layout, drawing and input code tolerates.
    if (libzarn::CDisplayObjectsCreator* creator = ownedparts::Creator())
        part = creator->CreateDisplayObjectFromDefWithChildren(*sub);
}

// May run more than once on the same slider. The parts are read before the colours, because the
// thumb colours start from the thumb part and are then overridden by the slider's own keys.
void CSlider::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CLayoutBase::SetPropertiesAsVariant(definition);
    ReadPart(definition, "track", m_spTrack);
    const bool bThumbRead = dbread::IsMap(dbread::Find(definition, "thumb"));
    ReadPart(definition, "thumb", m_spThumb);
    // A thumb the slider's definition gives no colours keeps the one of its own part, hovered or not: the unset
    // colours would blank it at the first hover.
    if (bThumbRead && m_spThumb) {
        m_clrThumb = m_spThumb->GetColor();
        m_clrThumbHover = m_clrThumb;
    }
    ReadPart(definition, "button_increase", m_spIncrease);
    ReadPart(definition, "button_decrease", m_spDecrease);
    ownedparts::ReadColor(definition, "background_color", m_clrBackground);
    ownedparts::ReadColor(definition, "fill_color", m_clrFill);
    // The hover colour follows the thumb colour first and is read from its own key afterwards; in
    // the other order thumb_color would overwrite it.
    if (ownedparts::ReadColor(definition, "thumb_color", m_clrThumb)) {
        m_clrThumbHover = m_clrThumb;
        if (m_spThumb)
            m_spThumb->SetColor(m_clrThumb);
    }
    ownedparts::ReadColor(definition, "thumb_overstate_color", m_clrThumbHover);
    if (const CKtvVariant* v = dbread::Find(definition, "button_inflate_ratio"); dbread::IsNumber(v)) {
        const double ratio = dbread::Double(v);
        // NaN and infinity are ignored and the previous ratio stays; the clamp keeps the
        // conversion to float in range.
        if (std::isfinite(ratio))
            m_fButtonInflateRatio = static_cast<float>(std::clamp(ratio, -1.0e6, 1.0e6));
    }
    // A delay below 0 starts at once; an interval below 1 ms repeats every millisecond.
    ownedparts::ReadInt(definition, "button_repeat_start_delay", 0, std::numeric_limits<int>::max(),
                        m_nRepeatStartDelay);
    ownedparts::ReadInt(definition, "button_repeat_time", MIN_REPEAT_INTERVAL_MS, std::numeric_limits<int>::max(),
                        m_nRepeatInterval);
    ownedparts::ReadInt(definition, "button_continous_click_diff", std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(), m_nContinuousClickDiff);
    if (const CKtvVariant* v = dbread::Find(definition, "setValueByThumbClickArea"); dbread::IsScalar(v))
        m_bSetValueByThumbClickArea = dbread::Bool(v);
    if (const CKtvVariant* v = dbread::Find(definition, "useExtendedTouchArea"); dbread::IsScalar(v))
        m_bExtendedTouchArea = dbread::Bool(v);
}

// Hands out the address of the member itself, so listeners have to read it as an int64_t. The
// value must be stored before this call.
void CSlider::AnnounceValue()
{
    DispatchEventWith(EVENT_SLIDER_CHANGED, false, &m_llValue);
}

// Clamps to the limits but does not snap to the step grid: with limits 0 to 10 and step 4, the
// value 7 stays 7. The result is true just when the stored value changed.
bool CSlider::SetValue(int64_t value)
{
    const int64_t clamped = value < m_llMin ? m_llMin : (value > m_llMax ? m_llMax : value);
    if (clamped == m_llValue)
        return false;
    m_llValue = clamped;
    // The layout runs before the event, so listeners already find the thumb and the filled length
    // at the new value.
    OnLayout(true, 0, 0, GetWidth(), GetHeight());
    AnnounceValue();
    Invalidate(true);
    return true;
}

// False means the three values equal the current ones, and the value is announced even so. True is
// returned for new limits and also for refused ones (max below min, or step not positive), so it
// does not tell that the limits were taken.
bool CSlider::SetLimits(int64_t min, int64_t max, int64_t step)
{
    if (min == m_llMin && max == m_llMax && step == m_llStep) {
        AnnounceValue();
        return false;
    }
    if (max < min || step <= 0)
        return true;
    m_llMin = min;
    m_llMax = max;
    m_llStep = step;
    // SetValue brings the old value into the new limits. If it did not change, no layout was made,
    // yet its place did: 50 is half of 0 to 100 but a quarter of 0 to 200. In that case no event
    // is sent.
    if (!SetValue(m_llValue)) {
        OnLayout(true, 0, 0, GetWidth(), GetHeight());
        Invalidate(true);
    }
    return true;
}

// Gives the distance from the current value to the grid point n moves away, without applying it or
// clamping it to the limits. ProceedWithButtonClick adds it and lets SetValue clamp.
int64_t CSlider::GetStepDelta(int n) const
{
    if (n == 0 || m_llStep <= 0)
        return 0;
    const Int128 index = slidermath::GridIndexAfterMove(m_llValue, m_llMin, m_llMax, m_llStep, n);
    const Int128 d = static_cast<Int128>(m_llValue) - m_llMin;
    // Both terms are offsets from the minimum. With minimum 10, step 4, value 14 and grid index 2
    // the result is 4 * 2 - 4 = 4. The 128-bit product cannot overflow before it is saturated.
    return slidermath::Saturate(static_cast<Int128>(m_llStep) * index - d);
}

void CSlider::MoveSteps(int n)
{
    if (n == 0 || m_llStep <= 0)
        return;
    const Int128 index = slidermath::GridIndexAfterMove(m_llValue, m_llMin, m_llMax, m_llStep, n);
    // The clamp matters where the range is no multiple of the step: with limits 0 to 10 and step
    // 4, index 3 would be 12 and becomes 10.
    SetValue(slidermath::Clamp(m_llMin + static_cast<Int128>(m_llStep) * index, m_llMin, m_llMax));
}

// Turns a pointer position, given as a fraction of the track, into a value. It changes nothing
// itself; presses and drags pass the result to SetValue.
int64_t CSlider::CalculateSliderValue(float f) const
{
    // Written as a negated comparison so that NaN also ends here and gives the minimum.
    if (m_llStep < 1 || m_llMax <= m_llMin || !(f > 0.0f))
        return m_llMin;
    // The far end gives the maximum even when it is off the grid: 10 for limits 0 to 10 with step
    // 4.
    if (f >= 1.0f)
        return m_llMax;
    // Double precision keeps every grid point of ranges beyond 2^24 steps.
    const double range = static_cast<double>(static_cast<Int128>(m_llMax) - m_llMin);
    // Adding one half before truncating rounds to the nearest step: f = 0.4 on 0 to 100 with step
    // 25 gives 1.6 + 0.5 = 2.1, so 2 steps and the value 50.
    const double k = std::trunc(static_cast<double>(f) * range / static_cast<double>(m_llStep) + 0.5);
    if (k < 0.0)
        return m_llMin;
    // The cap keeps the cast defined, since 1e30 fits into 128 bits.
    const Int128 steps = static_cast<Int128>(std::min(k, 1.0e30));
    // One step past the last whole one is allowed, so that rounding up can reach the maximum. For
    // 0 to 11 with step 4 the limit is 3; f = 0.95 gives 2.61 + 0.5, so 3 steps, 12, clamped to
    // 11.
    const Int128 limit = (static_cast<Int128>(m_llMax) - m_llMin) / m_llStep + 1;
    return slidermath::Clamp(m_llMin + static_cast<Int128>(m_llStep) * std::min(steps, limit), m_llMin, m_llMax);
}

int CSlider::ThumbWidth() const
{
    return m_spThumb ? m_spThumb->GetWidth() : 0;
}

// The measured width is what the filled length uses, because that is worked out before the thumb
// is laid out in the same pass.
int CSlider::ThumbMeasuredWidth() const
{
    return m_spThumb ? m_spThumb->GetMeasuredWidth() : 0;
}

// The result serves twice: as the length of the fill and as the left offset of the thumb. For
// value 25 of 0 to 100, width 220 and a thumb of 20 it is 0.25 * 200 = 50.
void CSlider::CalculateFilledPartSize()
{
    const Int128 d = static_cast<Int128>(m_llValue) - m_llMin;
    float fraction = 0.0f;
    // A positive value at the maximum counts as full, which also covers equal limits such as 5 to
    // 5 without dividing by zero. With both limits 0 the offset d is 0 and the slider is shown
    // empty.
    if (m_llValue > 0 && m_llValue >= m_llMax)
        fraction = 1.0f;
    else if (d > 0)
        fraction = std::min(1.0f, static_cast<float>(static_cast<double>(d) /
                                                     static_cast<double>(static_cast<Int128>(m_llMax) - m_llMin)));
    // Negative when the thumb is wider than the slider; Render then draws no fill.
    m_nFilledLength = TruncToInt(static_cast<double>(fraction) *
                                 (static_cast<double>(GetWidth()) - static_cast<double>(ThumbMeasuredWidth())));
}

TRect<int> CSlider::GetImageBounds(const std::shared_ptr<IDisplayObject>& part) const
{
    return PartBounds(part, GetScaleX(), GetScaleY());
}

// Static, so that the stepped slider can use it for its own thumb. A null part gives a default
// rectangle, which Inside might still match, so the press tests check the part first.
TRect<int> CSlider::PartBounds(const std::shared_ptr<IDisplayObject>& part, float ownerScaleX, float ownerScaleY)
{
    if (!part)
        return {};
    // The pivot is scaled by the part's own scale: position 100, pivot 10 and scale 2 put the left
    // edge at 80.
    const int left = part->GetPosX() - TruncToInt(part->GetPivotX() * static_cast<double>(part->GetScaleX()));
    const int top = part->GetPosY() - TruncToInt(part->GetPivotY() * static_cast<double>(part->GetScaleY()));
    TRect<int> r(left, top, left + TruncToInt(part->GetWidth() * static_cast<double>(ownerScaleX)),
                 top + TruncToInt(part->GetHeight() * static_cast<double>(ownerScaleY)));
    auto* image = static_cast<libzarn::IImage*>(part->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    if (!image)
        return r;
    const TRect<int>& area = image->GetActiveArea();
    const std::shared_ptr<libzarn::ITexture> texture = image->GetTexture();
    // Without a texture, or with no active area set, the whole rectangle counts.
    if (area == TRect<int>() || !texture)
        return r;
    const int tw = texture->GetSize().width;
    const int th = texture->GetSize().height;
    // A texture without size (a failed or placeholder one) has no active area to scale.
    if (tw <= 0 || th <= 0)
        return r;
    // Part pixels per texture pixel. For a texture 100 wide shown 50 wide with an active area from
    // 10 to 90, the factor is 0.5 and both sides move in by 5.
    const double rx = static_cast<double>(part->GetWidth()) / tw;
    const double ry = static_cast<double>(part->GetHeight()) / th;
    r.left += TruncToInt(std::floor(area.left * rx + 0.5));
    r.top += TruncToInt(std::floor(area.top * ry + 0.5));
    r.right -= TruncToInt(std::floor((tw - area.right) * rx + 0.5));
    r.bottom -= TruncToInt(std::floor((th - area.bottom) * ry + 0.5));
    return r;
}

// Half the height is added above and below: 100 to 140 becomes 80 to 160. The width stays, so
// neighbouring parts do not start to overlap sideways.
TRect<int> CSlider::PressBounds(const std::shared_ptr<IDisplayObject>& part) const
{
    TRect<int> r = GetImageBounds(part);
    if (m_bExtendedTouchArea) {
        const int grow = (r.bottom - r.top) >> 1;
        r.top -= grow;
        r.bottom += grow;
    }
    return r;
}

TRect<int> CSlider::GetInflatedButtonRect(const std::shared_ptr<IDisplayObject>& button) const
{
    return InflatedRect(button, m_fButtonInflateRatio);
}

// A null button gives an inverted rectangle, so no point is ever inside it.
TRect<int> CSlider::InflatedRect(const std::shared_ptr<IDisplayObject>& button, float ratio)
{
    if (!button)
        return TRect<int>(1, 1, 0, 0);
    const int x = button->GetPosX();
    const int y = button->GetPosY();
    const int w = button->GetWidth();
    const int h = button->GetHeight();
    // A ratio of 1 changes nothing. With 1.5 a button 40 wide grows by 20, 10 on each side; with
    // 0.5 it shrinks by 10 on each side.
    const double grow = static_cast<double>(ratio) - 1.0;
    // Limited so that the edges below stay within the int range.
    const int ix = std::clamp(TruncToInt(w * grow), -(1 << 29), 1 << 29) >> 1;
    const int iy = std::clamp(TruncToInt(h * grow), -(1 << 29), 1 << 29) >> 1;
    return TRect<int>(x - ix, y - iy, x + w + ix, y + h + iy);
}

// The slider takes the size of its specs whatever its parts measure. The thumb's measured width
// must be known before OnLayout, which derives the filled length from it.
void CSlider::OnMeasure(int widthSpec, int heightSpec)
{
    for (IDisplayObject* part : {m_spTrack.get(), m_spThumb.get(), m_spDecrease.get(), m_spIncrease.get()})
        if (part)
            MeasureChild(part, ownedparts::PartSpec(part, widthSpec, true), ownedparts::PartSpec(part, heightSpec, false));
    SetMeasuredDimension(libzarn::CMeasureConstraint::GetSize(widthSpec),
                         libzarn::CMeasureConstraint::GetSize(heightSpec));
}

// The arguments are ignored and the current size is read instead, which lets SetValue and
// SetLimits call this directly to move the thumb.
void CSlider::OnLayout(bool, int, int, int, int)
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_spTrack)
        LayoutChildWithGravity(m_spTrack.get(), 0, 0, width, height, false);
    // Has to come before the thumb is placed, since its left offset is the filled length.
    CalculateFilledPartSize();
    for (IDisplayObject* button : {m_spDecrease.get(), m_spIncrease.get()}) {
        if (!button)
            continue;
        // The margins are worked out again from the stage size, so this waits until there is a
        // stage, and it precedes the placing that follows.
        CDisplayObject* object = AsDisplayObject(button);
        if (m_pStage && object)
            object->RecalculateObjectLayoutMargins(m_pStage->GetSize());
        LayoutChildWithGravity(button, 0, 0, width, height, false);
        button->GetTransformationMatrix();
    }
    if (m_spThumb) {
        LayoutChildWithGravity(m_spThumb.get(), m_nFilledLength, 0, width, height, false);
        m_spThumb->GetTransformationMatrix();
    }
}

// One track object is drawn twice: at full width in the background colour, then at the filled
// length in the fill colour. The thumb is drawn last and so lies over the track and the buttons.
void CSlider::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!m_bVisible || !support)
        return;
    const float alpha = parentAlpha * m_fAlpha;
    if (m_spTrack) {
        const int height = m_spTrack->GetHeight();
        m_spTrack->SetColor(m_clrBackground);
        m_spTrack->SetSize(GetWidth(), height);
        RenderDisplayObject(m_spTrack.get(), support, alpha);
        if (m_nFilledLength > 0) {
            m_spTrack->SetColor(m_clrFill);
            m_spTrack->SetSize(m_nFilledLength, height);
            RenderDisplayObject(m_spTrack.get(), support, alpha);
            // Puts the full width back, so that the shortened size does not outlive the drawing.
            m_spTrack->SetSize(GetWidth(), height);
        }
    }
    RenderDisplayObject(m_spDecrease.get(), support, alpha);
    RenderDisplayObject(m_spIncrease.get(), support, alpha);
    RenderDisplayObject(m_spThumb.get(), support, alpha);
}

// Turns the message's stage coordinates into the slider's own, the space in which the part
// rectangles are compared.
TPoint<int> CSlider::LocalPoint(const CKtvVariant& message)
{
    return GlobalCoordinatesToLocal(TPoint<int>(dbread::Int(dbread::Find(message, "xstage")),
                                                dbread::Int(dbread::Find(message, "ystage"))));
}

// The first step is made at once. The held flag, one of the two members passed by reference, and
// the cleared timers are set before SetValue, so a listener of the change event already sees the
// button as held. The sound plays even if the value was at its limit.
void CSlider::ProceedWithButtonClick(bool& held, int64_t delta)
{
    held = true;
    ResetRepeatTimer();
    SetValue(slidermath::SaturatingAdd(m_llValue, delta));
    PlayClickSound();
}

// The thumb is tested first, then the buttons, then the track, so where the thumb covers a button
// the press starts a drag.
bool CSlider::OnLClick(const CKtvVariant& message)
{
    CInputStageLock lock(m_pStage);
    const TPoint<int> p = LocalPoint(message);
    if (m_spThumb && Inside(PressBounds(m_spThumb), p)) {
        // Keeps the distance from the thumb's left edge to the pointer so that the thumb does not
        // jump: pressed at 58 with the edge at 50, the offset is 8, and a move to 68 asks for an
        // edge at 60.
        m_nDragOffset = p.x - GetImageBounds(m_spThumb).left;
        m_bDragging = true;
        return true;
    }
    if (m_spDecrease && Inside(PressBounds(m_spDecrease), p)) {
        ProceedWithButtonClick(m_bDecreaseHeld, GetStepDelta(-1));
        CDisplayObject* button = AsDisplayObject(m_spDecrease.get());
        // The button receives the press as well, and its answer becomes the slider's.
        return button ? button->OnLClick(message) : true;
    }
    if (m_spIncrease && Inside(PressBounds(m_spIncrease), p)) {
        ProceedWithButtonClick(m_bIncreaseHeld, GetStepDelta(1));
        CDisplayObject* button = AsDisplayObject(m_spIncrease.get());
        return button ? button->OnLClick(message) : true;
    }
    const int width = GetWidth();
    // A press on the track is divided by the full width, not by the drag span. With the flag a
    // quarter of the thumb's width is added first: x = 90, thumb 40 and width 200 give 100 / 200 =
    // 0.5, without it 0.45.
    if (m_bSetValueByThumbClickArea) {
        if (width != 0)
            SetValue(CalculateSliderValue(static_cast<float>(p.x + (ThumbWidth() >> 2)) / static_cast<float>(width)));
    } else if (m_llStep > 0 && width > 0) {
        SetValue(CalculateSliderValue(static_cast<float>(p.x) / static_cast<float>(width)));
    }
    return true;
}

// Leaving the inflated rectangle ends the hold and the auto-repeat; coming back does not resume
// it, a new press is needed. The button gets the move in either case.
bool CSlider::MoveHeldButton(bool& held, const std::shared_ptr<IDisplayObject>& button, const TPoint<int>& p,
                             const CKtvVariant& message)
{
    if (!Inside(GetInflatedButtonRect(button), p)) {
        held = false;
        ResetRepeatTimer();
    }
    if (CDisplayObject* object = AsDisplayObject(button.get()))
        object->OnMouseMove(message);
    return true;
}

// Sends each button an over or a leave message on every call, not just when the pointer crosses
// its edge.
void CSlider::HoverButtons(const TPoint<int>& p, const CKtvVariant& message)
{
    for (const std::shared_ptr<IDisplayObject>& button : {m_spDecrease, m_spIncrease}) {
        CDisplayObject* object = AsDisplayObject(button.get());
        if (!object)
            continue;
        if (Inside(GetInflatedButtonRect(button), p))
            object->OnMouseOver(message);
        else
            object->OnMouseLeave(message);
    }
}

// A held button comes before a drag, and a drag before hovering, so while one of them goes on the
// colours and hover states are left alone.
bool CSlider::OnMouseMove(const CKtvVariant& message)
{
    CInputStageLock lock(m_pStage);
    const TPoint<int> p = LocalPoint(message);
    if (m_bDecreaseHeld)
        return MoveHeldButton(m_bDecreaseHeld, m_spDecrease, p, message);
    if (m_bIncreaseHeld)
        return MoveHeldButton(m_bIncreaseHeld, m_spIncrease, p, message);
    if (m_bDragging) {
        // The reverse of CalculateFilledPartSize: the thumb's left edge over the space it can
        // travel. With no space the move is taken but the value stays.
        const int span = GetWidth() - ThumbMeasuredWidth();
        if (span > 0)
            SetValue(CalculateSliderValue(static_cast<float>(p.x - m_nDragOffset) / static_cast<float>(span)));
        return true;
    }
    if (m_spThumb && Inside(PressBounds(m_spThumb), p)) {
        m_spThumb->SetColor(m_clrThumbHover);
        return true;
    }
    if (m_spThumb)
        m_spThumb->SetColor(m_clrThumb);
    HoverButtons(p, message);
    return CLayoutBase::OnMouseMove(message);
}

// The flag and the timers are cleared before the button hears of the release, so whatever its
// handler does finds the hold already ended.
bool CSlider::ReleaseHeldButton(bool& held, const std::shared_ptr<IDisplayObject>& button,
                                const CKtvVariant& message)
{
    held = false;
    ResetRepeatTimer();
    CDisplayObject* object = AsDisplayObject(button.get());
    return object ? object->OnLClickEnd(message) : true;
}

bool CSlider::OnLClickEnd(const CKtvVariant& message)
{
    CInputStageLock lock(m_pStage);
    // The value needs no final announcement, since each change during the drag has sent its event.
    m_bDragging = false;
    if (m_bDecreaseHeld)
        return ReleaseHeldButton(m_bDecreaseHeld, m_spDecrease, message);
    if (m_bIncreaseHeld)
        return ReleaseHeldButton(m_bIncreaseHeld, m_spIncrease, message);
    return true;
}

bool CSlider::OnMouseOver(const CKtvVariant& message)
{
    CInputStageLock lock(m_pStage);
    HoverButtons(LocalPoint(message), message);
    return CLayoutBase::OnMouseOver(message);
}

bool CSlider::OnMouseLeave(const CKtvVariant& message)
{
    CInputStageLock lock(m_pStage);
    if (m_spThumb)
        m_spThumb->SetColor(m_clrThumb);
    // Leaving counts as a release, so a drag or hold ends at the slider's edge. The call locks the
    // stage again while this method holds it, which needs the lock to be recursive.
    OnLClickEnd(message);
    for (IDisplayObject* button : {m_spDecrease.get(), m_spIncrease.get()})
        if (CDisplayObject* object = AsDisplayObject(button))
            object->OnMouseLeave(message);
    return CLayoutBase::OnMouseLeave(message);
}

// True during a drag or a hold whatever the direction, even when the value can go no further.
bool CSlider::CanScrollHorizontallyOnTouch(int) const
{
    return m_bDragging || m_bDecreaseHeld || m_bIncreaseHeld;
}

// The three fields belong together: clearing them during a hold makes the start delay run again
// from zero.
void CSlider::ResetRepeatTimer()
{
    m_llHoldTime = 0;
    m_llRepeatTime = 0;
    m_bRepeating = false;
}

void CSlider::UpdateFrame(long long elapsedMs)
{
    CLayoutBase::UpdateFrame(elapsedMs);
    if (!m_bDecreaseHeld && !m_bIncreaseHeld)
        return;
    // A negative time counts as 0, and the upper bound keeps the sums far from overflow.
    const long long elapsed = std::clamp<long long>(elapsedMs, 0, std::numeric_limits<int>::max());
    m_llHoldTime += elapsed;
    if (!m_bRepeating) {
        // The frame that reaches the delay makes no step and its surplus time is dropped. With
        // delay 2000 and interval 1000 the first repeat comes at about 3000 ms.
        if (m_llHoldTime >= std::max(m_nRepeatStartDelay, 0)) {
            m_bRepeating = true;
            m_llRepeatTime = 0;
        }
        return;
    }
    RunRepeatSteps(elapsed);
}

// Time shorter than an interval is carried over: with interval 100 and a frame of 250 ms two steps
// are made and 50 ms stay for the next frame.
void CSlider::RunRepeatSteps(long long elapsedMs)
{
    const long long interval = std::max(m_nRepeatInterval, MIN_REPEAT_INTERVAL_MS);
    m_llRepeatTime += elapsedMs;
    for (int steps = 0; m_llRepeatTime >= interval; ++steps) {
        if (steps == MAX_REPEAT_STEPS_PER_FRAME) {
            // A frame that long drops the time it could not spend; the hold goes on at the next frame.
            m_llRepeatTime %= interval;
            break;
        }
        m_llRepeatTime -= interval;
        MoveSteps(m_bDecreaseHeld ? -1 : 1);
        PlayClickSound();
        // Reaching a limit ends the hold, so the click sound stops too. The timers are left as
        // they are; the next press resets them.
        if (m_llValue == m_llMin || m_llValue == m_llMax) {
            m_bDecreaseHeld = false;
            m_bIncreaseHeld = false;
            break;
        }
    }
}

void CSlider::PlayClickSound()
{
    // The service is looked up on first use and kept as a plain pointer. While the lookup fails,
    // each click tries again and stays silent.
    if (!m_pSoundsManager) {
        void* service = nullptr;
        if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &service))
            m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(service);
    }
    if (m_pSoundsManager)
        m_pSoundsManager->PlayClickSound();
}

// Without these calls UpdateFrame would not drive the auto-repeat. Both SetStage and
// OnAddedToParent come here, and without a stage nothing happens.
void CSlider::RegisterForFrames()
{
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CSlider::SetStage(libzarn::IStage* stage)
{
    // The base class goes first, because RegisterForFrames reads m_pStage.
    CLayoutBase::SetStage(stage);
    for (IDisplayObject* button : {m_spDecrease.get(), m_spIncrease.get()}) {
        CDisplayObject* object = AsDisplayObject(button);
        if (!object)
            continue;
        // Buttons leave a stage with the slider, so none keeps a stage that may be gone.
        if (stage)
            object->SetParent(this);
        object->SetStage(stage);
    }
    if (stage)
        RegisterForFrames();
}

void CSlider::OnAddedToParent()
{
    CLayoutBase::OnAddedToParent();
    RegisterForFrames();
}

} // namespace ktvpokerlib
