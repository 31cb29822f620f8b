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
    m_spNextFrameListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_NEXT_FRAME, [this](libzarn::IEvent* pEvent) { OnNextFrameEvent(pEvent); });
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->AddEventListener(m_spNextFrameListener);
    return true;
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
    // emptied list goes back as the queue, keeping its room for the next frame's.
    std::vector<Command> vecRun;
    for (;;) {
        {
            std::lock_guard lock(m_mtxCommands);
            vecRun.swap(m_vecCommands);
            if (vecRun.empty())
                return;
        }
        // The target cannot be released while its command runs.
        for (Command& command : vecRun)
            if (const std::shared_ptr<libzarn::IDisplayObject> spTarget = command.first.lock())
                command.second();
        // Outside the lock: what a command holds may be a view, whose release reaches the service.
        vecRun.clear();
    }
}

} // namespace ktvpokerlib
