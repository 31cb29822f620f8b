// The casino games service's configuration, start and stop, its work thread, the messages it handles, the free
// spins of the server's notices and the answers of the games table.

#include "pokerlib/services/cip/CKtvPokerCIPService.h"

#include <limits>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/sync/KtvSyncEvent.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Lock = std::lock_guard<std::recursive_mutex>;

bool ConfigValue(IKtvCommonDBAppConfigTable* pConfig, const char* pszKey, CKtvVariant& value)
{
    return pConfig && pConfig->GetValue(pszKey, value);
}

// The tags [0] = "notify" and [1] = "cipfreespins" of a server message.
bool IsFreeSpinsNotice(const CKtvVariant& data)
{
    if (!dbread::IsMap(&data))
        return false;
    const CKtvVariant* pTags = dbread::Find(data, "tags");
    // The size check comes first, so both reads below stay within the list.
    if (dbread::VectorSize(pTags) < 2)
        return false;
    const CKtvVariant* pFirst = dbread::At(*pTags, 0);
    const CKtvVariant* pSecond = dbread::At(*pTags, 1);
    return pFirst && pSecond && pFirst->GetType() == CKtvVariant::Type::STRING &&
           pSecond->GetType() == CKtvVariant::Type::STRING && pFirst->AsString() == "notify" &&
           pSecond->AsString() == "cipfreespins";
}

// "spinamount", or the largest of "possiblecounts" when that is 0.
uint32_t SpinsOf(const CKtvVariant& entry)
{
    uint32_t nCount = dbread::UInt(dbread::Find(entry, "spinamount"));
    if (nCount != 0)
        return nCount;
    const CKtvVariant* pCounts = dbread::Find(entry, "possiblecounts");
    for (size_t i = 0; i < dbread::VectorSize(pCounts); ++i)
        nCount = std::max(nCount, dbread::UInt(dbread::At(*pCounts, i)));
    return nCount;
}

uint32_t SaturatingAdd(uint32_t nA, uint32_t nB)
{
    // Compares against the room left instead of adding first, because an unsigned sum would wrap.
    // For 4294967290 and 10 the room left is 4294967285, so the result is capped at 4294967295.
    return nA > std::numeric_limits<uint32_t>::max() - nB ? std::numeric_limits<uint32_t>::max() : nA + nB;
}

} // namespace

CKtvPokerCIPService::~CKtvPokerCIPService()
{
    // Callbacks end before the teardown, so that no listener answer starts on an object that is
    // being taken apart.
    EndCallbacks();
    StopService();
}

void CKtvPokerCIPService::EndCallbacks()
{
    m_life.End();
}

bool CKtvPokerCIPService::InitializeService(const CKtvVariant& config)
{
    // A second call without DestroyService in between returns false and leaves the current
    // configuration as it is.
    if (m_bInitialized)
        return false;
    if (const CKtvVariant* pBlock = dbread::IsMap(&config) ? dbread::Find(config, "cipService") : nullptr) {
        const CKtvVariant* pEnabled = dbread::Find(*pBlock, "enabled");
        // Only a boolean false switches the service off here; a missing "enabled" or one of
        // another type counts as enabled.
        if (pEnabled && pEnabled->GetType() == CKtvVariant::Type::BOOL && !pEnabled->AsBool())
            return false;
        if (const CKtvVariant* pName = dbread::Find(*pBlock, "webGameModuleName"))
            m_strWebGameModuleName = dbread::String(pName);
        // Applies only when the block exists: a block must yield a module name, while a
        // configuration without the block passes with the name unchanged.
        if (m_strWebGameModuleName.empty())
            return false;
    }
    // Stays true without a database or configuration table, so the client check can only switch
    // the service off when there is a table to read.
    bool bEnabled = true;
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pAppConfig = QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase);
        if (m_pAppConfig) {
            bEnabled = IsEnabledByClientId(m_pAppConfig);
            ConfigValue(m_pAppConfig, "mode", m_varMode);
        }
        m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
    }
    // The market-place and version rules of mobile systems do not apply on the desktop.
    if (!bEnabled)
        return false;
    m_bInitialized = true;
    return true;
}

bool CKtvPokerCIPService::IsEnabledByClientId(IKtvCommonDBAppConfigTable* pConfig)
{
    CKtvVariant enabled;
    // A missing "cipEnabled" leaves every client enabled, whereas a present but empty list matches
    // none and disables the service.
    if (!ConfigValue(pConfig, "cipEnabled", enabled))
        return true;
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    if (!pApp)
        return false;
    const std::string strClientId = pApp->GetClientId(Str()).c_str();
    for (size_t i = 0; i < dbread::VectorSize(&enabled); ++i) {
        const CKtvVariant* pEntry = dbread::At(enabled, i);
        // An entry matches anywhere inside the client id, so "desk" would enable a client called
        // "my-desk-2". Entries that are not strings are passed over.
        if (pEntry && pEntry->GetType() == CKtvVariant::Type::STRING &&
            strClientId.find(pEntry->AsString().c_str()) != std::string::npos)
            return true;
    }
    return false;
}

void CKtvPokerCIPService::DestroyService()
{
    // Must run before the flag is cleared: StopService returns at once when the service is not
    // initialized, and would leave the thread and listeners running.
    StopService();
    m_bInitialized = false;
}

void CKtvPokerCIPService::ReadGamesLimit()
{
    Lock lock(m_mutex);
    // Reset first, so that each early return below leaves -1, the value for no configured limit,
    // and not the limit of an earlier login.
    m_nGamesLimitByJurisdiction = -1;
    CKtvVariant limits;
    if (!m_pTokenData || !ConfigValue(m_pAppConfig, "cipGamesLimitByJurisdiction", limits) || !dbread::IsMap(&limits))
        return;
    const Str strJurisdiction = m_pTokenData->GetJurisdiction();
    const CKtvVariant* pLimit = strJurisdiction.empty() ? nullptr : dbread::Find(limits, strJurisdiction.c_str());
    if (!dbread::IsNumber(pLimit))
        return;
    const int32_t nLimit = dbread::Int(pLimit);
    // A configured 0 is treated like a missing entry. With a table of {"AA": 3, "BB": 0},
    // jurisdiction "AA" gives 3, and "BB" or an unlisted one gives -1.
    m_nGamesLimitByJurisdiction = nLimit == 0 ? -1 : nLimit;
}

bool CKtvPokerCIPService::StartService()
{
    if (m_bInitialized) {
        ReadGamesLimit();
        // Precedes the list request, so the data event and the thread waiting on it exist before
        // an answer can arrive.
        StartWorkThread();
    }
    RequestServerGamesList();
    libzarn::CGameModulesManager* pModules = GameModules();
    // A repeated start keeps the existing registration; a second one would deliver each destroy
    // event twice. The manager is remembered so that StopService can unregister from the same one.
    if (!m_spDestroyListener && pModules) {
        m_spDestroyListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_GAME_DESTROY, [this](libzarn::IEvent* pEvent) { OnGameDestroyEvent(pEvent); });
        pModules->AddEventListener(m_spDestroyListener);
        m_pListenedModules = pModules;
    }
    m_bStarted = true;
    return m_bInitialized;
}

void CKtvPokerCIPService::StartWorkThread()
{
    // A second start while the thread runs keeps the thread and its events.
    if (m_workThread.joinable())
        return;
    // Both events are created before the thread, which copies the two pointers once on entry and
    // does not look at the members for them again.
    m_pStopEvent = KtvCreateEvent(false, false);
    m_pDataReadyEvent = KtvCreateEvent(false, false);
    m_workThread = std::thread([this] { MainWorkThreadFn(); });
}

void CKtvPokerCIPService::StopWorkThread()
{
    if (m_workThread.joinable()) {
        KtvSetEvent(m_pStopEvent);
        // Joining comes before the events are destroyed, because the thread may still be waiting
        // on them. It also waits for a parse in progress to finish.
        m_workThread.join();
    }
    KtvDestroyEvent(m_pStopEvent);
    KtvDestroyEvent(m_pDataReadyEvent);
    m_pStopEvent = nullptr;
    m_pDataReadyEvent = nullptr;
}

bool CKtvPokerCIPService::StopService()
{
    if (!m_bInitialized)
        return false;
    std::shared_ptr<CKtvHttpListener2> spListener;
    {
        // The listener is only moved out under the lock and aborted after its release, so a
        // callback that needs the same lock is not blocked by the abort.
        Lock lock(m_mutex);
        m_bStarted = false;
        spListener = std::move(m_spListRequestListener);
    }
    if (spListener)
        spListener->AbortOperation();
    spListener.reset();
    // The stored pointer is only compared until it proves to be the current manager; a manager
    // that is gone or was replaced is not called.
    if (m_spDestroyListener && m_pListenedModules && GameModules() == m_pListenedModules)
        m_pListenedModules->RemoveEventListener(m_spDestroyListener);
    m_spDestroyListener.reset();
    m_pListenedModules = nullptr;
    // Runs after the destroy listener is removed, so closing these modules does not come back
    // through OnGameDestroyEvent.
    CloseAllOpenedGames();
    // Called without the service lock: the work thread takes that lock while parsing, and joining
    // it with the lock held could wait forever.
    StopWorkThread();
    // The tables are cleared only after the thread has ended; otherwise a parse still running
    // could fill them again.
    Lock lock(m_mutex);
    m_mapGames.clear();
    m_nOverallFreeSpins = 0;
    m_nGamesLimitByJurisdiction = -1;
    m_bAvailable = false;
    return true;
}

void CKtvPokerCIPService::MainWorkThreadFn()
{
    // The order fixes the meaning of the index returned by the wait: 0 ends the thread, 1 parses
    // the list.
    KtvEventT* const apEvents[2] = {m_pStopEvent, m_pDataReadyEvent};
    for (;;) {
        int nIndex = -1;
        if (KtvWaitForMultipleEvents(apEvents, 2, false, KTV_WAIT_INFINITE, nIndex) != KTV_WAIT_SIGNALED)
            continue;
        if (nIndex == 0)
            return;
        if (nIndex != 1)
            continue;
        // Reset before parsing, not after, so that data signalled during the parse leaves the
        // event set and causes another pass.
        KtvResetEvent(m_pDataReadyEvent);
        ParseGamesListData();
        // Sent once the new table is in place, so windows that react by asking for games read the
        // fresh list.
        Broadcast(ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED, CKtvVariant());
    }
}

int CKtvPokerCIPService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    // Until initialization has succeeded each message is reported as not handled, with the same -1
    // as an unknown id.
    if (!m_bInitialized)
        return -1;
    switch (nId) {
    case ZRM_KTVPOKERLIB_APP_EXIT_REQUEST:
        CloseAllOpenedGames();
        return 0;
    // This is the service's own broadcast coming back; the table was updated before it was sent,
    // so nothing is left to do.
    case ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED:
        return 0;
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED: {
        // The payload may arrive wrapped in a reference, so it is resolved before its type is
        // checked.
        const CKtvVariant& message = dbread::Deref(data);
        if (const CKtvVariant* pData = dbread::IsMap(&message) ? dbread::Find(message, "data") : nullptr)
            HandleFreeSpinsNotice(*pData);
        return 0;
    }
    default:
        return -1;
    }
}

void CKtvPokerCIPService::HandleFreeSpinsNotice(const CKtvVariant& data)
{
    if (!IsFreeSpinsNotice(data))
        return;
    const CKtvVariant* pPayload = dbread::Find(data, "payLoad");
    // Without a payload the known counts stay; with one, even one lacking "freespins", they are
    // replaced.
    if (!pPayload)
        return;
    {
        Lock lock(m_mutex);
        // A notice carries the full state, not a change: a game it does not list ends with 0 free
        // spins.
        for (auto& [strId, game] : m_mapGames)
            game.m_nFreeSpinsCount = 0;
        m_nOverallFreeSpins = 0;
        const CKtvVariant* pSpins = dbread::IsMap(pPayload) ? dbread::Find(*pPayload, "freespins") : nullptr;
        for (size_t i = 0; i < dbread::VectorSize(pSpins); ++i) {
            const CKtvVariant* pEntry = dbread::At(*pSpins, i);
            const CKtvVariant* pGameId = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "gameid") : nullptr;
            if (!pGameId || pGameId->GetType() != CKtvVariant::Type::STRING)
                continue;
            auto it = m_mapGames.find(pGameId->AsString());
            // Ids missing from the games table are skipped and not added to the total, so a notice
            // handled before the list is parsed sets no counts.
            if (it == m_mapGames.end())
                continue;
            it->second.m_nFreeSpinsCount = SpinsOf(*pEntry);
            // An entry with "spinamount" 5 and another with 0 and "possiblecounts" [10, 20] give 5
            // and 20, and a total of 25.
            m_nOverallFreeSpins = SaturatingAdd(m_nOverallFreeSpins, it->second.m_nFreeSpinsCount);
        }
    }
    // Sent after the lock is released, so receivers on other threads can query the new counts
    // without waiting for this one.
    Broadcast(ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED, CKtvVariant());
}

bool CKtvPokerCIPService::IsAvailable()
{
    Lock lock(m_mutex);
    return m_bAvailable;
}

bool CKtvPokerCIPService::GetFreespinsCount(const TKtvString<char>& strGameId, uint32_t& count)
{
    Lock lock(m_mutex);
    // When no game has spins the answer is false even for a known game, and count is left
    // untouched. Once some game has spins, a known game without its own answers true with 0.
    if (m_nOverallFreeSpins == 0)
        return false;
    auto it = m_mapGames.find(strGameId);
    if (it == m_mapGames.end())
        return false;
    count = it->second.m_nFreeSpinsCount;
    return true;
}

bool CKtvPokerCIPService::IsGameNew(const TKtvString<char>& strGameId)
{
    Lock lock(m_mutex);
    auto it = m_mapGames.find(strGameId);
    return it != m_mapGames.end() && it->second.m_bNew;
}

bool CKtvPokerCIPService::GetGameData(const TKtvString<char>& strGameId, SGameData& out)
{
    Lock lock(m_mutex);
    auto it = m_mapGames.find(strGameId);
    if (it == m_mapGames.end())
        return false;
    // Hands out a copy, so the caller holds no reference into a table that the work thread or a
    // stop may change after the lock is released.
    out = it->second;
    return true;
}

uint32_t CKtvPokerCIPService::GetOverallFreeSpinsCount()
{
    Lock lock(m_mutex);
    return m_nOverallFreeSpins;
}

size_t CKtvPokerCIPService::GetActiveGamesCount()
{
    Lock lock(m_mutex);
    return m_nOpenedGamesCount;
}

int32_t CKtvPokerCIPService::GetGamesLimitByJurisdiction()
{
    Lock lock(m_mutex);
    return m_nGamesLimitByJurisdiction;
}

libzarn::CGameModulesManager* CKtvPokerCIPService::GameModules()
{
    // Asks only for an existing instance, so a call during shutdown does not create the framework
    // anew; callers have to handle null.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    return pBoss ? pBoss->GetGameModulesManager() : nullptr;
}

TKtvString<char> CKtvPokerCIPService::Text(const char* pszKey)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // Gives an empty text when the framework or its localizer is absent.
    return pLocalizer ? pLocalizer->GetText(pszKey, false) : Str();
}

void CKtvPokerCIPService::Broadcast(int nId, const CKtvVariant& payload)
{
    // Without a framework instance the message is dropped silently, as no window could receive it.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

void CKtvPokerCIPService::WriteLog(const TKtvString<char>& strLine)
{
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    if (libzarn::ILibZarneloExternalLog* pLog = pApp ? pApp->GetLogger() : nullptr)
        pLog->WriteToLog(strLine.c_str());
}

void CKtvPokerCIPService::RequestFreeSpins()
{
    pokerapi::GetCIPFreespins();
}

void CKtvPokerCIPService::RequestBalance()
{
    pokerapi::GetBalance();
}

void CKtvPokerCIPService::PostToRootStage(int nId, const CKtvVariant& payload)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    // Each step of the chain may be missing while the application starts or closes; the message is
    // then dropped and the caller is not told.
    if (libzarn::IStage* pStage = pRoot ? pRoot->GetPrimaryStage() : nullptr)
        pStage->PostFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
