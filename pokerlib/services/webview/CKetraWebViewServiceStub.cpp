// The web view service's queues, registry and frame pump.

#include "pokerlib/services/webview/CKetraWebViewServiceStub.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"

namespace ktvpokerlib {

CKetraWebViewServiceStub::CKetraWebViewServiceStub() = default;

CKetraWebViewServiceStub::~CKetraWebViewServiceStub() = default;

bool CKetraWebViewServiceStub::Initialize()
{
    const bool bEngine = CreateServiceEngine();
    if (!bEngine)
        return false;
    SubscribePump();
    return true;
}

void CKetraWebViewServiceStub::SubscribePump()
{
    m_spNextFrameListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_NEXT_FRAME, [this](libzarn::IEvent* pEvent) { OnNextFrameEvent(pEvent); });
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->AddEventListener(m_spNextFrameListener);
}

void CKetraWebViewServiceStub::Destroy()
{
    m_bEngineReady = false;
    // The boss holds listeners weakly: dropping the share ends the subscription.
    m_spNextFrameListener.reset();
}

void CKetraWebViewServiceStub::PushCommandToEngineProcess(std::shared_ptr<libzarn::IDisplayObject> target,
                                                          std::function<void()> command)
{
    if (!target || !command)
        return;
    std::lock_guard lock(m_mtxCommands);
    m_vecCommands.emplace_back(target, std::move(command));
    m_nCommands.store(m_vecCommands.size(), std::memory_order_release);
}

bool CKetraWebViewServiceStub::RegisterEngineView(IKetraWebViewServiceEngineView* view)
{
    if (!view)
        return false;
    std::lock_guard lock(m_mtxEngineViews);
    if (std::find(m_vecEngineViews.begin(), m_vecEngineViews.end(), view) != m_vecEngineViews.end())
        return false;
    m_vecEngineViews.push_back(view);
    return true;
}

bool CKetraWebViewServiceStub::UnregisterEngineView(IKetraWebViewServiceEngineView* view)
{
    if (!view)
        return false;
    std::lock_guard lock(m_mtxEngineViews);
    const auto it = std::find(m_vecEngineViews.begin(), m_vecEngineViews.end(), view);
    if (it == m_vecEngineViews.end())
        return false;
    m_vecEngineViews.erase(it);
    return true;
}

bool CKetraWebViewServiceStub::IsAllowedProceedNextFrameEvent()
{
    return m_bEngineReady;
}

void CKetraWebViewServiceStub::OnNextFrameEvent(libzarn::IEvent*)
{
    // Until the engine is ready only its own work runs: a browser process reports its readiness from within that
    // work, so nothing would ever become ready otherwise.
    if (!IsAllowedProceedNextFrameEvent()) {
        ProceedEngineUpdate();
        return;
    }
    ProceedCreateBrowsers();
    ProceedEngineUpdate();
    ProceedEngineViews();
    ProceedCommands();
    ProceedDestroyBrowsers();
}

void CKetraWebViewServiceStub::ProceedEngineViews()
{
    std::lock_guard lock(m_mtxEngineViews);
    // A view may unregister itself from its notification: the walk then stays on the index that took its place.
    for (size_t i = 0; i < m_vecEngineViews.size();) {
        IKetraWebViewServiceEngineView* pView = m_vecEngineViews[i];
        pView->TriggerViewEvents();
        if (i < m_vecEngineViews.size() && m_vecEngineViews[i] == pView)
            ++i;
    }
}

void CKetraWebViewServiceStub::ProceedCommands()
{
    // The queue is taken whole under its lock and its commands run without it: a command takes its view's stage
    // lock, under which other threads queue commands. Those a command queues run in this pass, after the rest. The
    // two lists trade places, so both keep their room (a nested pump starts from an empty one).
    std::vector<Command> vecRun = std::move(m_vecRunSpare);
    while (m_nCommands.load(std::memory_order_acquire) != 0) {
        {
            std::lock_guard lock(m_mtxCommands);
            vecRun.swap(m_vecCommands);
            m_nCommands.store(0, std::memory_order_release);
        }
        RunCommands(vecRun);
        // Outside the lock: what a command holds may be a view, whose release reaches the service.
        vecRun.clear();
    }
    m_vecRunSpare = std::move(vecRun);
}

void CKetraWebViewServiceStub::RunCommands(std::vector<Command>& vecRun)
{
    // A target is held from before its command until the next target is taken: let go at once, on the count its
    // taking has just written, each hold would stall the walk (about half the pump's time). A command for the target of the one before shares
    // that hold, and runs only while someone besides the pump still holds the target; otherwise the target goes
    // there, as it would have when the earlier hold was let go.
    std::shared_ptr<libzarn::IDisplayObject> spHeld;
    const std::weak_ptr<libzarn::IDisplayObject>* pHeldFor = nullptr;
    for (Command& command : vecRun) {
        const bool bSameTarget = pHeldFor && !pHeldFor->owner_before(command.first) &&
                                 !command.first.owner_before(*pHeldFor);
        if (bSameTarget) {
            if (spHeld.use_count() == 1) {
                spHeld.reset();
                pHeldFor = nullptr;
                continue;
            }
        } else {
            std::shared_ptr<libzarn::IDisplayObject> spTarget = command.first.lock();
            if (!spTarget) {
                spHeld.reset();
                pHeldFor = nullptr;
                continue;
            }
            spHeld = std::move(spTarget);
            pHeldFor = &command.first;
            // Letting the earlier target go may have let this one go too (one that the earlier one owned).
            if (spHeld.use_count() == 1) {
                spHeld.reset();
                pHeldFor = nullptr;
                continue;
            }
        }
        command.second();
    }
}

} // namespace ktvpokerlib
