// The stepped bet slider's pointer input (press, dead zone, drag, release), its held buttons with auto-repeat and
// the framework click, and its stage.
#include <algorithm>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/sliders/CStepsBetSlider2.h"
#include "pokerlib/displayobject/sliders/SliderMath.h"

namespace ktvpokerlib {

namespace {

using libzarn::IDisplayObject;
using libzarn::TPoint;
using libzarn::TRect;

// Turns pointer messages, mapped to local coordinates, into slider values. A press on a button
// steps once and then repeats from UpdateFrame until the release, leaving the button or reaching a
// limit. Another press arms a drag, after picking a step or jumping to the pointer where needed;
// moves past the dead zone slide the thumb and renew m_llPendingValue, which the release commits
// through SetValue. The flags m_bActive, m_bWaitingForMove and m_bMoved carry the drag from one
// handler to the next.
constexpr int kLast = CStepsBetSlider2::STEP_COUNT - 1;

bool Inside(const TRect<int>& r, const TPoint<int>& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

} // namespace

TPoint<int> CStepsBetSlider2::LocalPoint(const CKtvVariant& message)
{
    return m_pointMapper.ToLocal(*this, TPoint<int>(dbread::Int(dbread::Find(message, "xstage")),
                                                    dbread::Int(dbread::Find(message, "ystage"))));
}

bool CStepsBetSlider2::InStep(int index, const TPoint<int>& p) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_vecStepObjects.size() || !m_vecStepObjects[index])
        return false;
    const IDisplayObject* step = m_vecStepObjects[index].get();
    const TRect<int> r(step->GetPosX(), step->GetPosY(), step->GetPosX() + step->GetWidth(),
                       step->GetPosY() + step->GetHeight());
    return Inside(r, p);
}

void CStepsBetSlider2::PlayClickSound()
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    if (libzarn::ISoundsManager* sounds = boss ? boss->GetSoundsManager() : nullptr)
        sounds->Playsound(TKtvString<char>("click"), false, -1, nullptr, 1.0f, nullptr);
}

void CStepsBetSlider2::ProceedWithButtonClick(bool& held, int64_t delta)
{
    // The first step is taken at once and the timer restarts, so repeats wait the whole start
    // delay. The sum saturates: 5 below the int64 maximum plus a delta of 10 gives the maximum and
    // does not wrap.
    held = true;
    ResetRepeatTimer();
    SetValue(slidermath::SaturatingAdd(GetValue(), delta));
    PlayClickSound();
}

bool CStepsBetSlider2::OnLClick(const CKtvVariant& message)
{
    const TPoint<int> p = LocalPoint(message);
    // The thumb wins over a button whose inflated rectangle it overlaps, so a press there starts a
    // drag and not a step.
    const bool onThumb = m_spThumb && Inside(GetThumbBounds(), p);
    if (!onThumb) {
        if (m_spDecrease && Inside(CSlider::InflatedRect(m_spDecrease, m_fButtonInflateRatio), p)) {
            ProceedWithButtonClick(m_bDecreaseHeld, GetStepDelta(-1));
            return true;
        }
        if (m_spIncrease && Inside(CSlider::InflatedRect(m_spIncrease, m_fButtonInflateRatio), p)) {
            ProceedWithButtonClick(m_bIncreaseHeld, GetStepDelta(1));
            return true;
        }
    } else {
        m_bActive = true;
    }
    bool onStep = false;
    for (int i = 0; i < static_cast<int>(m_vecStepObjects.size()) && !onStep; ++i) {
        // The first visible hit wins, also when the press is on the thumb. m_vecStepValues is read
        // with the same index and has to be as long as m_vecStepObjects.
        if (m_vecStepObjects[i] && m_vecStepObjects[i]->GetVisible() && InStep(i, p)) {
            SetValue(m_vecStepValues[i]);
            onStep = true;
        }
    }
    if (!onStep && !onThumb) {
        if (m_bVertical)
            SetValueInternalByYPos(p.y);
        else
            SetValueInternalByXPos(p.x);
        SetValue(m_llPendingValue);
    }
    m_ptPress = p;
    // The bounds are read after the SetValue calls above, so the offset fits the thumb's present
    // place. A press at x 120 on a thumb starting at 100 stores 20, and a drag to 150 then asks
    // for a left edge at 130.
    const TRect<int> thumb = GetThumbBounds();
    m_nLastPointer = AxisOf(p);
    m_nDragOffset = AxisOf(p) - (m_bVertical ? thumb.top : thumb.left);
    m_bActive = true;
    m_bWaitingForMove = true;
    return true;
}

void CStepsBetSlider2::MoveThumbBy(const TPoint<int>& p)
{
    const TRect<int> thumb = GetThumbBounds();
    const int half = (m_bVertical ? thumb.bottom - thumb.top : thumb.right - thumb.left) / 2;
    const int first = GetStepCentre(0) - half;
    const int last = GetStepCentre(kLast) - half;
    // A vertical slider has its last step at the top, so the ends swap. With horizontal step
    // centres at 50 and 450 and a thumb 40 wide, a requested left edge of 490 becomes 430, and the
    // value is read at 450.
    const int lower = m_bVertical ? last : first;
    const int upper = m_bVertical ? first : last;
    int t = static_cast<int>(std::clamp<long long>(static_cast<long long>(AxisOf(p)) - m_nDragOffset,
                                                   std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // std::clamp is undefined when the lower bound exceeds the upper, so with centres in reverse
    // order the position stays as it is.
    if (lower <= upper)
        t = std::clamp(t, lower, upper);
    if (m_llMin == m_llMax)
        t = last;
    m_bMoved = true;
    if (m_bVertical)
        UpdateThumbAndFillByY(t);
    else
        UpdateThumbAndFillByX(t);
    m_nLastPointer = AxisOf(p);
    if (m_bVertical)
        SetValueInternalByYPos(t + half);
    else
        SetValueInternalByXPos(t + half);
}

bool CStepsBetSlider2::OnMouseMove(const CKtvVariant& message)
{
    const TPoint<int> p = LocalPoint(message);
    if (m_bDecreaseHeld || m_bIncreaseHeld) {
        bool& held = m_bDecreaseHeld ? m_bDecreaseHeld : m_bIncreaseHeld;
        const std::shared_ptr<IDisplayObject>& button = m_bDecreaseHeld ? m_spDecrease : m_spIncrease;
        // Leaving the button ends the hold for good: coming back does not resume it, since a new
        // press is needed to set the flag.
        if (!Inside(CSlider::InflatedRect(button, m_fButtonInflateRatio), p)) {
            ResetRepeatTimer();
            held = false;
        }
        return true;
    }
    if (!m_bActive)
        return CLayoutBase::OnMouseMove(message);
    if (m_bWaitingForMove) {
        // m_nLastPointer keeps the press position while waiting, so slow creeping adds up and does
        // leave the zone, which is then not tested again until the next press.
        const long long d = static_cast<long long>(AxisOf(p)) - m_nLastPointer;
        if (d >= -DEAD_ZONE_PX && d <= DEAD_ZONE_PX)
            return true;
        m_bWaitingForMove = false;
    }
    if (m_spThumb && !m_vecStepObjects.empty())
        MoveThumbBy(p);
    return true;
}

bool CStepsBetSlider2::OnLClickEnd(const CKtvVariant&)
{
    if (m_bDecreaseHeld || m_bIncreaseHeld) {
        m_bDecreaseHeld = false;
        m_bIncreaseHeld = false;
        ResetRepeatTimer();
        return true;
    }
    if (!m_bActive)
        return true;
    if (m_llPendingValue == m_llValue)
        LayoutStepTextsWithThumb(m_llValue, true);
    if (m_bMoved) {
        m_bMoved = false;
        m_bActive = false;
        SetValue(m_llPendingValue);
    } else {
        for (int i = 0; i < static_cast<int>(m_vecStepObjects.size()); ++i) {
            // The two end steps take a click even while hidden, unlike in OnLClick; the point
            // tested is where the press began, not where it ended.
            const bool eligible = i == 0 || i == kLast || (m_vecStepObjects[i] && m_vecStepObjects[i]->GetVisible());
            if (eligible && InStep(i, m_ptPress)) {
                m_bActive = false;
                SetValue(m_vecStepValues[i]);
                break;
            }
        }
    }
    m_bActive = false;
    m_bWaitingForMove = false;
    RequestLayout();
    return true;
}

bool CStepsBetSlider2::OnMouseLeave(const CKtvVariant& message)
{
    OnLClickEnd(message);
    return CLayoutBase::OnMouseLeave(message);
}

void CStepsBetSlider2::ResetRepeatTimer()
{
    m_llHoldTime = 0;
    m_llRepeatTime = 0;
    m_bRepeating = false;
}

void CStepsBetSlider2::UpdateFrame(long long elapsedMs)
{
    CLayoutBase::UpdateFrame(elapsedMs);
    if (!m_bDecreaseHeld && !m_bIncreaseHeld)
        return;
    const long long elapsed = std::clamp<long long>(elapsedMs, 0, std::numeric_limits<int>::max());
    m_llHoldTime += elapsed;
    if (!m_bRepeating) {
        // The frame that completes the delay takes no step, and its surplus is dropped. With a
        // delay of 400, an interval of 100 and frames of 50 ms, repeating starts at 400 and the
        // first repeat falls at 500.
        if (m_llHoldTime >= std::max(m_nRepeatStartDelay, 0)) {
            m_bRepeating = true;
            m_llRepeatTime = 0;
        }
        return;
    }
    RunRepeatSteps(elapsed);
}

void CStepsBetSlider2::RunRepeatSteps(long long elapsedMs)
{
    // The minimum keeps a zero or negative setting out of the loop and the remainder below, which
    // need a positive interval.
    const long long interval = std::max(m_nRepeatInterval, MIN_REPEAT_INTERVAL_MS);
    m_llRepeatTime += elapsedMs;
    for (int steps = 0; m_llRepeatTime >= interval; ++steps) {
        if (steps == MAX_REPEAT_STEPS_PER_FRAME) {
            // Whole intervals beyond the cap are dropped and the fraction is kept: 730 ms left at
            // an interval of 100 becomes 30, so a long frame leaves no backlog.
            m_llRepeatTime %= interval;
            break;
        }
        m_llRepeatTime -= interval;
        SetValue(slidermath::SaturatingAdd(m_llValue, GetStepDelta(m_bDecreaseHeld ? -1 : 1)));
        PlayClickSound();
        if (GetValue() == m_llMin || GetValue() == m_llMax) {
            m_bDecreaseHeld = false;
            m_bIncreaseHeld = false;
            break;
        }
    }
}

void CStepsBetSlider2::RegisterForFrames()
{
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CStepsBetSlider2::SetStage(libzarn::IStage* stage)
{
    CLayoutBase::SetStage(stage);
    for (IDisplayObject* part : {m_spBack.get(), m_spFill.get(), m_spDecrease.get(), m_spIncrease.get(),
                                 m_spThumb.get()}) {
        if (CDisplayObject* object = AsDisplayObject(part)) {
            if (stage)
                object->SetParent(this);
            object->SetStage(stage);
        }
    }
    // RegisterForFrames reads m_pStage, not the argument, so it comes after the base class has
    // received the stage.
    if (stage)
        RegisterForFrames();
    for (const std::shared_ptr<IDisplayObject>& step : m_vecStepObjects) {
        if (CDisplayObject* object = AsDisplayObject(step.get())) {
            object->SetParent(this);
            object->SetStage(stage);
        }
    }
}

void CStepsBetSlider2::OnAddedToParent()
{
    CLayoutBase::OnAddedToParent();
    RegisterForFrames();
}

} // namespace ktvpokerlib
