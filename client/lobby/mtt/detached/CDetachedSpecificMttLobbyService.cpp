// The detached lobbies service. Its mutex guards its three collections only: the modules manager is never called
// under it (the manager announces readiness and destruction to the service under the manager's own lock), so the
// game id is copied out first and the mutex let go.

#include "client/lobby/mtt/detached/CDetachedSpecificMttLobbyService.h"

#include <string>
#include <utility>
#include <vector>

#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"
#include "client/log/CClientLog.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Service = CDetachedSpecificMttLobbyService;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// Opens tournament lobbies as game modules with windows of their own and keeps track of them by
// game id. A lobby enters m_mapPending before its load and moves to m_mapOpenModules and
// m_mapOpenTournaments when the manager reports it ready; a destroy event, a failed load or
// StopService takes it out. OpenTournamentView raises a window that exists before it checks the
// limit and makes a new one. The listeners must be added before the load, or the ready report
// could be missed.
constexpr int SERVICE_CONSUMED = 0;
constexpr int SERVICE_PASSED_ON = -1;

// The tournament id of a 210226 payload: a whole number above 0 and below 2^64; 0 for anything else.
uint64_t TournamentIdOf(const CKtvVariant& payload)
{
    if (!dbread::IsNumber(&payload))
        return 0;
    // The range is tested before the cast, since converting a double outside it is undefined; NaN
    // fails the test too. 5.5 casts to 5, differs from it and gives 0.
    if (payload.GetType() == CKtvVariant::Type::DOUBLE || payload.GetType() == CKtvVariant::Type::FLOAT) {
        const double d = payload.AsDouble();
        if (!(d >= 1.0 && d < 18446744073709551616.0) || d != static_cast<double>(static_cast<uint64_t>(d)))
            return 0;
        return static_cast<uint64_t>(d);
    }
    // UINT64 is left out of the sign test because an id of 2^63 or more can look negative as a
    // signed number; the cast below turns it back.
    if (payload.GetType() != CKtvVariant::Type::UINT64 && payload.AsInt64() < 0)
        return 0;
    return static_cast<uint64_t>(payload.AsInt64());
}

void PostLimitMessage(int64_t llMaximum)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    libzarn::IStage* pStage = pRoot ? pRoot->GetPrimaryStage() : nullptr;
    if (!pStage)
        return;
    // pBoss needs no test here, since the stage could only be reached through it.
    libzarn::CLangLocalizer* pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    const TKtvString<char> strPattern =
        pLocalizer ? pLocalizer->GetText("commom.notification.maxAppWindowsReached", false) : TKtvString<char>();
    const std::string strMaximum = std::to_string(llMaximum);
    CKtvVariant box;
    box.AddToMap("text", CKtvVariant(FormatStringWithTags(strPattern.c_str(), strMaximum.c_str())));
    box.AddToMap("buttons", CKtvVariant(1u));
    pStage->PostFrameworkMessage(Service::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX, box);
}

} // namespace

Service::CDetachedSpecificMttLobbyService(libzarn::CGameModulesManager* pModules) : m_pGivenModules(pModules) {}

// StopService removes only the destroy listener. The ready listener outlives stops and its
// callback holds this, so it has to be removed before the object is gone.
Service::~CDetachedSpecificMttLobbyService()
{
    StopService();
    if (m_pListenedModules && m_spReadyListener)
        m_pListenedModules->RemoveEventListener(m_spReadyListener);
}

// The manager given to the constructor wins; otherwise it is looked up at each call and may be
// null, which callers must handle.
libzarn::CGameModulesManager* Service::Modules() const
{
    if (m_pGivenModules)
        return m_pGivenModules;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    return pBoss ? pBoss->GetGameModulesManager() : nullptr;
}

// The event carries a pointer to the game id as its user data; 0 stands for no id.
int64_t Service::GameIdOf(libzarn::IEvent* pEvent)
{
    const auto* pId = pEvent ? static_cast<const long long*>(pEvent->GetUserData()) : nullptr;
    return pId ? static_cast<int64_t>(*pId) : 0;
}

// Only messages without a sender are looked at. Login and disconnection are passed on after they
// are acted upon, so that other receivers get them too, while a request to open is used up here
// even when no window comes of it.
int Service::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (pSender)
        return SERVICE_PASSED_ON;
    switch (nId) {
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        StopService();
        return SERVICE_PASSED_ON;
    case ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        StartService();
        return SERVICE_PASSED_ON;
    case GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY:
        OpenTournamentView(TournamentIdOf(payload));
        return SERVICE_CONSUMED;
    default:
        return SERVICE_PASSED_ON;
    }
}

bool Service::InitializeService(const CKtvVariant&)
{
    libzarn::CGameModulesManager* pModules = Modules();
    if (!pModules)
        return false;
    // CreateAndLoad asks the manager for modules by this name, so the registration has to come
    // first.
    pModules->RegisterGameModule(CMttSpecificLobbyGameModule::GetGameModuleName(),
                                 &CMttSpecificLobbyGameModule::CreateMttSpecificLobbyGameModule);
    return true;
}

bool Service::StopService()
{
    std::shared_ptr<libzarn::CEventListener> spDestroy;
    {
        Lock lock(m_mutex);
        // Moving the listener out leaves the member empty, which makes AddListeners create a new
        // one at the next opening. It is removed before the windows close, and outside the mutex.
        spDestroy = std::move(m_spDestroyListener);
    }
    if (spDestroy && m_pListenedModules)
        m_pListenedModules->RemoveEventListener(spDestroy);
    CloseAllOpenedViews();
    Lock lock(m_mutex);
    // CloseAllOpenedViews returns at once when there is no manager, so entries can still be left
    // at this point.
    m_mapOpenModules.clear();
    m_mapOpenTournaments.clear();
    m_mapPending.clear();
    return true;
}

void Service::CloseAllOpenedViews()
{
    libzarn::CGameModulesManager* pModules = Modules();
    if (!pModules)
        return;
    // Each pass takes one entry out under the mutex and destroys it with the mutex released, then
    // starts again from the beginning, since the maps may have changed meanwhile. Erasing before
    // destroying lets the loop end even if a module cannot be destroyed. Two open windows and one
    // pending take three passes, and a fourth finds nothing and returns.
    for (;;) {
        int64_t llGameId = 0;
        {
            Lock lock(m_mutex);
            if (!m_mapOpenModules.empty()) {
                // Copied before the erase, which invalidates the iterator.
                llGameId = m_mapOpenModules.begin()->first;
                m_mapOpenModules.erase(m_mapOpenModules.begin());
                ForgetTournamentOf(llGameId);
            } else if (!m_mapPending.empty()) {
                // A window not yet ready closes too: nothing may open after the disconnection.
                llGameId = m_mapPending.begin()->first;
                m_mapPending.erase(m_mapPending.begin());
            } else {
                return;
            }
        }
        pModules->DestroyGameModule(llGameId, true, true);
    }
}

// Counts only windows reported ready; those still loading are in GetPendingViewCount.
size_t Service::GetOpenedViewCount()
{
    Lock lock(m_mutex);
    return m_mapOpenModules.size();
}

size_t Service::GetPendingViewCount()
{
    Lock lock(m_mutex);
    return m_mapPending.size();
}

bool Service::IsTournamentViewOpened(uint64_t nTournamentId)
{
    Lock lock(m_mutex);
    if (m_mapOpenTournaments.count(nTournamentId) != 0)
        return true;
    // Pending entries are keyed by game id, so the tournament has to be searched for among the
    // values.
    for (const auto& [llGameId, nPendingTournament] : m_mapPending)
        if (nPendingTournament == nTournamentId)
            return true;
    return false;
}

// Returns true also for a lobby that is still loading or has no window to raise, so that a second
// request does not create a second lobby.
bool Service::RaiseOpened(uint64_t nTournamentId)
{
    int64_t llGameId = 0;
    {
        Lock lock(m_mutex);
        const auto it = m_mapOpenTournaments.find(nTournamentId);
        if (it != m_mapOpenTournaments.end())
            llGameId = it->second;
        // A pending window is taken only if no open one was found.
        for (const auto& [llPendingId, nPendingTournament] : m_mapPending)
            if (llGameId <= 0 && nPendingTournament == nTournamentId)
                llGameId = llPendingId;
    }
    if (llGameId <= 0)
        return false;
    if (libzarn::CGameModulesManager* pModules = Modules())
        if (libzarn::IWindow* pWindow = pModules->GetGameModuleMainWindow(llGameId))
            pWindow->BringToTop(true);
    return true;
}

// Tells the user as well as the caller: going over the limit posts the message box. Without a
// manager it gives false and leaves the failure to CreateAndLoad.
bool Service::IsOverModulesLimit()
{
    libzarn::CGameModulesManager* pModules = Modules();
    const int64_t llMaximum = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    // The 1 is the window about to open. With a maximum of 4, three active modules give 4 and
    // pass, while four give 5 and are refused.
    if (!pModules || static_cast<int64_t>(pModules->GetActiveGameModulesCount()) + 1 <= llMaximum)
        return false;
    PostLimitMessage(llMaximum);
    return true;
}

void Service::AddListeners()
{
    libzarn::CGameModulesManager* pModules = Modules();
    if (!pModules)
        return;
    // Filled only with listeners created in this call, so repeated openings do not add the same
    // one twice. After a stop that is just the destroy listener, as the ready one is still in
    // place.
    std::shared_ptr<libzarn::CEventListener> spAddDestroy, spAddReady;
    {
        Lock lock(m_mutex);
        if (!m_spDestroyListener) {
            m_spDestroyListener = libzarn::CEventListener::Create(
                libzarn::CEvent::EVENT_GAME_DESTROY, [this](libzarn::IEvent* pEvent) { OnGameModuleDestroyed(pEvent); });
            spAddDestroy = m_spDestroyListener;
        }
        if (!m_spReadyListener) {
            m_spReadyListener = libzarn::CEventListener::Create(
                libzarn::CGameModulesManager::GAME_READY, [this](libzarn::IEvent* pEvent) { OnGameModuleReady(pEvent); });
            spAddReady = m_spReadyListener;
        }
        // Kept so that the listeners are later removed from the same manager they were added to.
        m_pListenedModules = pModules;
    }
    if (spAddDestroy)
        pModules->AddEventListener(spAddDestroy);
    if (spAddReady)
        pModules->AddEventListener(spAddReady);
}

bool Service::OpenTournamentView(uint64_t nTournamentId)
{
    if (nTournamentId == 0)
        return false;
    // Comes before the limit check, so a lobby already open can be raised even when no further
    // window is allowed.
    if (RaiseOpened(nTournamentId))
        return true;
    if (IsOverModulesLimit())
        return false;
    AddListeners();
    return CreateAndLoad(nTournamentId);
}

bool Service::CreateAndLoad(uint64_t nTournamentId)
{
    libzarn::CGameModulesManager* pModules = Modules();
    if (!pModules)
        return false;
    long long llGameId = pModules->GenerateNextGameId();
    // A local whose address goes to the manager; the pointer is good only until this function
    // returns.
    CMttSpecificLobbyGameModule::SCreationData creation{static_cast<int64_t>(llGameId), nTournamentId};
    if (pModules->CreateGameModule(llGameId, CMttSpecificLobbyGameModule::GetGameModuleName(), &creation, nullptr) !=
        0) {
        CClientLog::GetInstance().Write(
            ("The tournament lobby of " + std::to_string(nTournamentId) + " could not be made in a window of its own").c_str());
        // Nothing has been entered in the maps yet, so only the module itself has to be cleaned
        // up.
        pModules->DestroyGameModule(llGameId, true, true);
        return false;
    }
    // Pending before the load: the module's ready report may come from its window's thread at once.
    {
        Lock lock(m_mutex);
        m_mapPending[static_cast<int64_t>(llGameId)] = nTournamentId;
    }
    if (pModules->LoadGameModule(llGameId, libzarn::IGameModule::ProgressFunction(), nullptr) != 0) {
        CClientLog::GetInstance().Write(
            ("The tournament lobby of " + std::to_string(nTournamentId) + " could not be loaded in a window of its own")
                .c_str());
        {
            Lock lock(m_mutex);
            // If the entry stayed, RaiseOpened would go on finding this tournament and no later
            // request could open it.
            m_mapPending.erase(static_cast<int64_t>(llGameId));
        }
        pModules->DestroyGameModule(llGameId, true, true);
        return false;
    }
    return true;
}

void Service::OnGameModuleReady(libzarn::IEvent* pEvent)
{
    const int64_t llGameId = GameIdOf(pEvent);
    {
        Lock lock(m_mutex);
        // Ready events of other modules end here, before the manager is asked for anything.
        if (m_mapPending.count(llGameId) == 0)
            return;
    }
    libzarn::CGameModulesManager* pModules = Modules();
    // The shared pointer keeps the module alive while its tournament id is read below.
    const std::shared_ptr<libzarn::IGameModule> spModule = pModules ? pModules->GetGameModuleInstance(llGameId) : nullptr;
    auto* pDetached = dynamic_cast<CMttSpecificLobbyGameModule*>(spModule.get());
    Lock lock(m_mutex);
    // Looked up again because the mutex was free during the manager call: a stop or a destroy
    // event may have removed the entry, and the window must not then be recorded as open.
    const auto it = m_mapPending.find(llGameId);
    if (it == m_mapPending.end())
        return;
    m_mapPending.erase(it);
    if (!pDetached)
        return;
    // A plain pointer that does not keep the module alive, so the entry has to go when the module
    // is destroyed.
    m_mapOpenModules[llGameId] = pDetached;
    m_mapOpenTournaments[pDetached->GetTournamentId()] = llGameId;
}

void Service::OnGameModuleDestroyed(libzarn::IEvent* pEvent)
{
    const int64_t llGameId = GameIdOf(pEvent);
    Lock lock(m_mutex);
    // The event may concern a module this service never opened; erasing an unknown id changes
    // nothing.
    m_mapPending.erase(llGameId);
    if (m_mapOpenModules.erase(llGameId) != 0)
        ForgetTournamentOf(llGameId);
}

// Both callers hold m_mutex. The map is keyed by tournament, so the game id is searched for among
// the values.
void Service::ForgetTournamentOf(int64_t llGameId)
{
    // By the game id: the module itself may be on its way out.
    for (auto it = m_mapOpenTournaments.begin(); it != m_mapOpenTournaments.end(); ++it)
        if (it->second == llGameId) {
            m_mapOpenTournaments.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
}
