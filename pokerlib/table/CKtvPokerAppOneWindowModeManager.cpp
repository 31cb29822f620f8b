/*
 * Keeps the state of the one-window mode behind one recursive mutex: the window and its stages,
 * the registered views and handlers, the queued message boxes, the active tables and the limits.
 * Initialize drives the set-up through virtual hooks, which store their results with the protected
 * setters, and tables are accepted only after it has succeeded. Window messages go to a snapshot
 * of the handlers, taken under the lock and called without it. Views and handlers are held weakly,
 * except for the views registered as owned.
 */
#include "pokerlib/table/CKtvPokerAppOneWindowModeManager.h"

#include <algorithm>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

CKtvPokerAppOneWindowModeManager::~CKtvPokerAppOneWindowModeManager()
{
    // The queue holds plain copies of the requests, so destroying the deque alone would leave the
    // result functions allocated.
    for (SModalMessageBoxShowData& box : m_modalBoxes)
        delete box.pResultFunc;
}

bool CKtvPokerAppOneWindowModeManager::Initialize(CKtvObject* pDefinitions)
{
    // Held through all the hooks below; the mutex is recursive so that they can call SetOneWindow,
    // SetModalStage and SetLimits on this thread.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bInitializeCalled)
        return m_bInitialized;
    // Set before any hook runs, so a failed set-up is not tried again and a nested call from a
    // hook gets false instead of starting a second set-up.
    m_bInitializeCalled = true;
    // Must come first: this hook is where the window, work stage and modal stages are set, and the
    // steps below read them.
    if (!CreateOneWindowStages())
        return false;
    CreateAdditionalStages(pDefinitions);
    // Only the stage of the current orientation gets the objects; without one the step is skipped
    // and the set-up still succeeds.
    if (libzarn::IStage* pModal = GetModalStage(m_eOrientation))
        CreateAdditionalUIObjectsOnModalStage(pModal, pDefinitions);
    if (m_pWorkStage)
        CreateAdditionalUIObjectsOnWorkStage(m_pWorkStage, pDefinitions);
    // Comes last, so AddNewActiveTable still refuses tables while the hooks are running.
    m_bInitialized = true;
    return true;
}

int CKtvPokerAppOneWindowModeManager::OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId,
                                                              const CKtvVariant& data)
{
    // Strong references keep each handler alive until the dispatch ends, even if its owner lets go
    // of it meanwhile. A handler registered during the dispatch first sees the next message.
    std::vector<std::shared_ptr<libzarn::IWindowMessageCallback>> handlers;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        for (const auto& wpHandler : m_handlers) {
            // An element that no longer exists is passed over; its expired entry stays in the
            // list.
            if (auto spHandler = wpHandler.lock())
                handlers.push_back(std::move(spHandler));
        }
    }
    // Outside the lock: a handler may register another element or show a box.
    for (const auto& spHandler : handlers) {
        if (spHandler->OnMessage(pSender, nId, data) == 0)
            return 0;
    }
    return -1;
}

void CKtvPokerAppOneWindowModeManager::UpdateStageLayoutWithWindowViewport(const libzarn::TRect<int>&) {}

void CKtvPokerAppOneWindowModeManager::RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView,
                                                            bool bOwned)
{
    if (!spView)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& wpView : m_views) {
        // Compares the objects themselves; an expired entry yields null and cannot match.
        // Registering a view again changes nothing, so the bOwned of its first registration
        // stands.
        if (wpView.lock() == spView)
            return;
    }
    m_views.push_back(spView);
    if (bOwned)
        m_ownedViews.push_back(spView);
}

void CKtvPokerAppOneWindowModeManager::RegisterMessageHandlerUIElement(
    const std::shared_ptr<libzarn::IWindowMessageCallback>& spElement)
{
    if (!spElement)
        return;
    // The list keeps registration order, which decides who is offered a message first. A duplicate
    // would be offered the same message twice.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& wpHandler : m_handlers) {
        if (wpHandler.lock() == spElement)
            return;
    }
    m_handlers.push_back(spElement);
}

bool CKtvPokerAppOneWindowModeManager::ShowModalMessageBox(const SModalMessageBoxShowData& data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The copy shares the pResultFunc pointer, which the destructor deletes: the caller must not
    // free it, and no two requests may carry the same one.
    m_modalBoxes.push_back(data);
    return true;
}

int64_t CKtvPokerAppOneWindowModeManager::GetOpenedGamesCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int64_t>(m_mapActiveTables.size());
}

bool CKtvPokerAppOneWindowModeManager::AddNewActiveTable(const TKtvString<char>& strInstance, int64_t nGameModuleId,
                                                         const std::shared_ptr<IKtvPokerTable>&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Tested before inserting: with a limit of 4, the fourth table enters at size 3 and a fifth is
    // refused at size 4.
    if (!m_bInitialized || static_cast<int64_t>(m_mapActiveTables.size()) >= m_nMaxOpenedGames)
        return false;
    // Below the limit, an instance already present gets the new module id and the count stays as
    // it was.
    m_mapActiveTables[strInstance] = nGameModuleId;
    return true;
}

bool CKtvPokerAppOneWindowModeManager::RemoveActiveTable(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // False for an instance that is not active, so removing a table twice does no harm.
    return m_mapActiveTables.erase(strInstance) > 0;
}

size_t CKtvPokerAppOneWindowModeManager::GetQueuedModalMessageBoxCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_modalBoxes.size();
}

int64_t CKtvPokerAppOneWindowModeManager::GetMaxAllowedOpenedGamesLimit() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nMaxOpenedGames;
}

bool CKtvPokerAppOneWindowModeManager::IsTilingAllowed() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bTilingAllowed;
}

bool CKtvPokerAppOneWindowModeManager::IsTilingActivated() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bTilingActivated;
}

bool CKtvPokerAppOneWindowModeManager::IsInitialized() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bInitialized;
}

libzarn::IWindow* CKtvPokerAppOneWindowModeManager::GetOneWindow() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_pWindow;
}

libzarn::IStage* CKtvPokerAppOneWindowModeManager::GetModalStage(libzarn::IDevice::eDeviceOrientation eOrientation) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A lookup with find adds no entry for an orientation that has no stage.
    auto it = m_modalStages.find(static_cast<int>(eOrientation));
    return it == m_modalStages.end() ? nullptr : it->second;
}

libzarn::IDevice::eDeviceOrientation CKtvPokerAppOneWindowModeManager::GetCurrentOrientation() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_eOrientation;
}

void CKtvPokerAppOneWindowModeManager::CreateAdditionalStages(CKtvObject*) {}

void CKtvPokerAppOneWindowModeManager::CreateAdditionalUIObjectsOnModalStage(libzarn::IStage*, CKtvObject*) {}

void CKtvPokerAppOneWindowModeManager::CreateAdditionalUIObjectsOnWorkStage(libzarn::IStage*, CKtvObject*) {}

void CKtvPokerAppOneWindowModeManager::SetOneWindow(libzarn::IWindow* pWindow, libzarn::IStage* pWorkStage)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Plain pointers that this class does not delete. A null work stage makes Initialize skip the
    // objects for it.
    m_pWindow = pWindow;
    m_pWorkStage = pWorkStage;
}

void CKtvPokerAppOneWindowModeManager::SetModalStage(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                     libzarn::IStage* pStage)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_modalStages[static_cast<int>(eOrientation)] = pStage;
}

void CKtvPokerAppOneWindowModeManager::SetLimits(int nMaxOpenedGames, bool bTilingAllowed, bool bTilingActivated)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // At least one game is allowed: 0 or -3 becomes 1. Lowering the limit closes no table, it only
    // holds back new ones.
    m_nMaxOpenedGames = std::max(1, nMaxOpenedGames);
    m_bTilingAllowed = bTilingAllowed;
    m_bTilingActivated = bTilingActivated;
}

} // namespace ktvpokerlib
