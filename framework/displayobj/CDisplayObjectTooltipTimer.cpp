// Hover tooltip (with its localised text) and the per-object timer of the display object; both run from the
// stage's per-frame update of objects registered for it.

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tools/CSteadyClock.h"

namespace libzarn {

namespace {

// Posted when the timer fires and nobody listens to "timer".
constexpr int kMsgTimer = 275;
// The shortest interval is 16 ms; anything from 0 up to this stops the timer.
constexpr long long kTimerOffUpTo = 15;

// The localizer of a tooltip localizer name; an empty name selects the default one.
CLangLocalizer* FindLocalizer(const TKtvString<char>& name)
{
    CBoss* boss = CBoss::GetInstance();
    return boss ? boss->GetLangLocalizer(name.empty() ? nullptr : name.c_str()) : nullptr;
}

// Holds the stage lock while attached (the render thread reads the timer under it), the object's own lock otherwise.
class CTimerLock {
public:
    CTimerLock(IStage* stage, CDisplayObject& object) : m_pStage(stage), m_object(object)
    {
        if (m_pStage)
            m_pStage->Lock();
        else
            m_object.Lock();
    }
    ~CTimerLock()
    {
        if (m_pStage)
            m_pStage->Unlock();
        else
            m_object.Unlock();
    }
    CTimerLock(const CTimerLock&) = delete;
    CTimerLock& operator=(const CTimerLock&) = delete;

private:
    IStage* m_pStage;
    CDisplayObject& m_object;
};

} // namespace

// ---- tooltip --------------------------------------------------------------------------------------------------

const std::string& CDisplayObject::GetTooltip() const
{
    return m_strTooltip;
}

void CDisplayObject::SetTooltip(const std::string& text)
{
    if (text != m_strTooltip)
        m_strTooltip = text;
}

const TKtvString<char>& CDisplayObject::GetTooltipLangId() const
{
    return m_strTooltipLangId;
}

void CDisplayObject::SetTooltipLangId(const TKtvString<char>& id)
{
    if (id == m_strTooltipLangId)
        return;
    m_strTooltipLangId = id;

    // "[name]:key" reads the key from the localizer of that name, a plain id from the default localizer.
    const size_t close = id.find("]:");
    if (!id.empty() && id[0] == '[' && close != TKtvString<char>::npos && close > 1) {
        m_strTooltipLocalizerName = id.substr(1, close - 1);
        m_strTooltipTextKey = id.substr(close + 2);
    } else {
        m_strTooltipLocalizerName.clear();
        m_strTooltipTextKey = id;
    }

    // A listener belongs to the localizer it was added to; a new id may name another one, so it is always
    // replaced (the localizer holds it weakly, so releasing it ends its calls).
    m_spLangLoadedListener.reset();

    CLangLocalizer* localizer = FindLocalizer(m_strTooltipLocalizerName);
    if (!localizer || m_strTooltipTextKey.empty())
        return;
    SetTooltip(localizer->GetText(m_strTooltipTextKey, false));

    std::weak_ptr<CDisplayObject> weakSelf = weak_from_this();
    m_spLangLoadedListener =
        CEventListener::Create(CLangLocalizer::EVENT_LANGUAGE_LOADED, [weakSelf](IEvent* event) {
            if (const std::shared_ptr<CDisplayObject> self = weakSelf.lock())
                self->OnLangLocalizerLanguageLoaded(event);
        });
    localizer->AddEventListener(m_spLangLoadedListener);
}

void CDisplayObject::OnLangLocalizerLanguageLoaded(IEvent*)
{
    if (m_strTooltipLangId.empty())
        return;
    if (CLangLocalizer* localizer = FindLocalizer(m_strTooltipLocalizerName))
        SetTooltip(localizer->GetText(m_strTooltipTextKey, false));
}

void CDisplayObject::HideTooltip()
{
    m_ptHover = TPoint<int>();
    m_bTooltipPending = false;
    // A shown tooltip is taken down even when its text was emptied meanwhile, or it would stay on the window.
    if (!m_bTooltipShown)
        return;
    m_bTooltipShown = false;
    if (IWindow* window = m_pStage ? m_pStage->GetWindowDevice() : nullptr)
        window->HideTooltip();
}

// ---- timer ----------------------------------------------------------------------------------------------------

long long CDisplayObject::GetTimerSetValue() const
{
    return m_llTimerInterval;
}

IMonotonicClock& CDisplayObject::GetClock() const
{
    if (m_spClock)
        return *m_spClock;
    static const std::shared_ptr<IMonotonicClock> steady = CSteadyClock::GetShared();
    return *steady;
}

long long CDisplayObject::GetClockMilliseconds() const
{
    return static_cast<long long>(GetClock().GetNowNanoseconds() / 1000000);
}

bool CDisplayObject::SetTimer(long long milliseconds, bool repeat)
{
    if (milliseconds < 0)
        return false;
    // Clearing a timer that is not set changes nothing, and takes no lock (a list clears every item it recycles).
    if (milliseconds <= kTimerOffUpTo && m_llTimerInterval.load(std::memory_order_acquire) == 0)
        return true;
    IStage* stage = m_pStage;
    CTimerLock lock(stage, *this);
    if (milliseconds > kTimerOffUpTo) {
        m_llTimerInterval = milliseconds;
        m_bTimerRepeats = repeat;
        m_llTimerStartMs = GetClockMilliseconds();
        if (stage)
            stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
    } else {
        m_llTimerInterval = 0;
    }
    return true;
}

void CDisplayObject::UpdateFrame(long long /*elapsedMs*/)
{
    // The tooltip has no delay: it appears at the first frame update after the pointer entered the object.
    if (m_bTooltipPending && !m_bTooltipShown && GetClockMilliseconds() - m_llHoverMs >= 0) {
        if (IWindow* window = m_pStage ? m_pStage->GetWindowDevice() : nullptr) {
            window->ShowTooltip(m_strTooltip, -1, -1);
            m_bTooltipShown = true;
        }
    }

    // Most objects updated each frame have no timer: they skip the lock. A timer set meanwhile ticks next frame.
    if (m_llTimerInterval.load(std::memory_order_acquire) == 0)
        return;
    CTimerLock lock(m_pStage, *this);
    // At most one tick per frame; missed periods are not made up.
    if (m_llTimerInterval == 0 || GetClockMilliseconds() - m_llTimerStartMs < m_llTimerInterval)
        return;
    if (m_bTimerRepeats)
        m_llTimerStartMs = GetClockMilliseconds();
    else
        m_llTimerInterval = 0;
    if (HasEventListener(CEvent::EVENT_TIMER))
        DispatchEventWith(CEvent::EVENT_TIMER, false, nullptr);
    else
        PostFrameworkMessage(kMsgTimer, CKtvVariant::ms_varEmpty);
}

} // namespace libzarn
