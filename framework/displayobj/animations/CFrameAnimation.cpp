/*
 * Plays child objects as the frames of a flip-book by making one of them visible at a time. The
 * visible child is the only record of the current frame, while the stepper keeps the timing and
 * the delay list gives each child's duration. On each stage update, UpdateFrame reads the visible
 * index, asks the stepper for the next one and switches visibility if it differs. A definition has
 * to fill the delays before playing can start, and the object registers for updates whenever it
 * gets a parent or a stage.
 */
#include "framework/displayobj/animations/CFrameAnimation.h"

#include <new>

#include "framework/events/CEvent.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

} // namespace

std::shared_ptr<CFrameAnimation> CFrameAnimation::Create()
{
    // The constructor is protected, so std::make_shared cannot be used; a failed allocation gives
    // an empty pointer instead of an exception.
    CFrameAnimation* animation = new (std::nothrow) CFrameAnimation();
    if (!animation)
        return {};
    return std::shared_ptr<CFrameAnimation>(animation);
}

std::shared_ptr<IDisplayObject> CFrameAnimation::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CFrameAnimation> animation = Create();
    if (animation && definition.GetType() == VariantType::MAP)
        animation->SetPropertiesAsVariant(definition);
    return animation;
}

int CFrameAnimation::GetFrameCount() const
{
    return static_cast<int>(m_uChildrenCount);
}

int CFrameAnimation::GetCurrentFrame()
{
    // With several children visible the lowest index counts; -1 means that none is visible.
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i] && m_vecChildren[i]->GetVisible())
            return static_cast<int>(i);
    }
    return -1;
}

long long CFrameAnimation::GetTimeIndex(int n)
{
    // Delays of 100, 200 and 300 give 300 for n = 2, the time at which frame 2 begins. An n beyond
    // the list gives the full sum, and a negative n gives 0.
    long long total = 0;
    for (int i = 0; i < n && i < static_cast<int>(m_vecDelays.size()); ++i)
        total += m_vecDelays[static_cast<size_t>(i)];
    return total;
}

long long CFrameAnimation::GetTimeLength()
{
    return GetTimeIndex(static_cast<int>(m_vecDelays.size()));
}

int CFrameAnimation::ShowFrame(int frame)
{
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i])
            m_vecChildren[i]->SetVisible(static_cast<int>(i) == frame);
    }
    return 0;
}

int CFrameAnimation::GetStopAtFrameValue()
{
    return m_stepper.GetStopAtFrame();
}

int CFrameAnimation::StopAtFrame(int frame)
{
    // A negative frame passes this check and clears the stop-at frame, which the stepper then
    // stores as -1.
    if (frame >= GetFrameCount())
        return -1;
    m_stepper.SetStopAtFrame(frame);
    return 0;
}

bool CFrameAnimation::IsPlaying() const
{
    return m_stepper.IsPlaying();
}

bool CFrameAnimation::Play(bool start)
{
    if (!start) {
        if (!m_stepper.IsPlaying())
            return false;
        StopPlaying();
        return true;
    }
    return PrepareStart() && m_stepper.Start(GetClockMilliseconds());
}

bool CFrameAnimation::StartAt(long long startMs)
{
    return PrepareStart() && m_stepper.Start(startMs);
}

bool CFrameAnimation::PrepareStart()
{
    if (m_stepper.IsPlaying())
        return false;
    const int count = GetFrameCount();
    // The stepper asks for a delay by child index, so a shorter delay list would be read past its
    // end.
    if (count < 1 || static_cast<size_t>(count) != m_vecDelays.size())
        return false;
    if (GetCurrentFrame() < 0)
        ShowFrame(0);
    return true;
}

void CFrameAnimation::StopPlaying()
{
    // Stop runs first, so playing ends even without a stage. It returns true once per run, which
    // keeps a second call from announcing the stop again, and listeners already find the animation
    // stopped.
    if (!m_stepper.Stop() || !m_pStage)
        return;
    PostFrameworkMessage(ZRM_ANIMATION_STOPPED, CKtvVariant());
    DispatchEventWith(CEvent::EVENT_ANIMATION_STOP, false, nullptr);
}

float CFrameAnimation::GetSpeed() const
{
    return m_stepper.GetSpeed();
}

void CFrameAnimation::SetSpeed(float speed)
{
    m_stepper.SetSpeed(speed);
}

int CFrameAnimation::GetRepeat() const
{
    return m_stepper.GetRepeat();
}

void CFrameAnimation::SetRepeat(int repeat)
{
    m_stepper.SetRepeat(repeat);
}

bool CFrameAnimation::GetReverse() const
{
    return m_stepper.GetReverse();
}

void CFrameAnimation::SetReverse(bool reverse)
{
    m_stepper.SetReverse(reverse);
}

void CFrameAnimation::UpdateFrame(long long)
{
    if (!m_stepper.IsPlaying())
        return;
    const int count = GetFrameCount();
    // Children added or removed since the start leave delays that no longer match: playing ends.
    if (count < 1 || static_cast<size_t>(count) != m_vecDelays.size()) {
        StopPlaying();
        return;
    }
    const int cur = std::max(GetCurrentFrame(), 0);
    const CAnimationStepper::SStep step = m_stepper.Update(
        GetClockMilliseconds(), cur, count, [this](int i) { return m_vecDelays[static_cast<size_t>(i)]; });
    // The new frame is shown before the stop is announced, so a listener that reads the current
    // frame gets the final one.
    if (step.frame != cur)
        ShowFrame(step.frame);
    if (step.stop)
        StopPlaying();
}

void CFrameAnimation::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CFrameLayout::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    const CKtvVariant* delays = definition.GetFromMap("delays");
    if (delays && delays->GetType() == VariantType::VECTOR) {
        m_vecDelays.clear();
        // The children are built from the same definition afterwards: the lists must match.
        const CKtvVariant* children = definition.GetFromMap("children");
        if (children && children->GetType() == VariantType::VECTOR && children->GetSize() == delays->GetSize()) {
            // Negative delays become 0 here, and the stepper plays a 0 as 1 ms. Lists of unequal
            // length leave the delays empty, and then the animation does not start.
            for (size_t i = 0; i < delays->GetSize(); ++i)
                m_vecDelays.push_back(std::max(delays->VectorAt(static_cast<int>(i))->AsInt(), 0));
        }
    }
    // Repeat and reverse have to be read before "play", because the stepper ignores both once it
    // is playing.
    if (const CKtvVariant* repeat = definition.GetFromMap("repeat");
        repeat && repeat->GetType() >= VariantType::BYTE && repeat->GetType() <= VariantType::DOUBLE)
        SetRepeat(repeat->AsInt());
    if (const CKtvVariant* reverse = definition.GetFromMap("reverse"); reverse && reverse->GetType() == VariantType::BOOL)
        SetReverse(reverse->AsBool());
    // PrepareStart is bypassed here because it would refuse a count of children that does not yet
    // match the delays.
    if (const CKtvVariant* play = definition.GetFromMap("play"); play && play->GetType() == VariantType::BOOL) {
        if (play->AsBool()) {
            // Playing starts before the children exist; the first update finds them.
            if (!m_stepper.IsPlaying() && !m_vecDelays.empty())
                m_stepper.Start(GetClockMilliseconds());
        } else {
            Play(false);
        }
    }
}

bool CFrameAnimation::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    if (name == "frame") {
        value = CKtvVariant(GetCurrentFrame());
        return true;
    }
    return CFrameLayout::GetPropertyValue(name, value);
}

void CFrameAnimation::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    if (name == "frame") {
        ShowFrame(value.AsInt());
        return;
    }
    CFrameLayout::SetPropertyValue(name, value);
}

void* CFrameAnimation::QueryInterface(eDisplayObjectInterfaces id)
{
    // IAnimation is a second base class, so its address can differ from that of this object; the
    // caller has to cast the void pointer back to IAnimation and to nothing else.
    if (id == DISPLAY_OBJECT_INTERFACE_ANIMATION)
        return static_cast<IAnimation*>(this);
    return CFrameLayout::QueryInterface(id);
}

void CFrameAnimation::RegisterWithStage()
{
    // Both OnAddedToParent and SetStage come here, so registration does not depend on which of
    // them first finds a stage.
    if (m_pStage)
        m_pStage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CFrameAnimation::OnAddedToParent()
{
    CFrameLayout::OnAddedToParent();
    RegisterWithStage();
}

void CFrameAnimation::SetStage(IStage* stage)
{
    CFrameLayout::SetStage(stage);
    RegisterWithStage();
}

} // namespace libzarn
