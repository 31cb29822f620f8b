// Opening tables: the open operation of each table type, the resume keys, the limits and the creation and
// loading of the table's game module.

#include <algorithm>
#include <iterator>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerReplayerTable.h"

namespace ktvpokerlib {

namespace {

// Open requests are built from server data: a key of the wrong kind counts as absent.
const CKtvVariant* Number(const CKtvVariant& params, const char* pszKey)
{
    // Counts as a number only if the type lies between BYTE and DOUBLE in the enum, so the test
    // depends on the order of CKtvVariant::Type. Digits held in a string are not converted; they
    // give nullptr, the same as a missing key.
    const CKtvVariant* pValue = dbread::Find(params, pszKey);
    const bool bNumber =
        pValue && pValue->GetType() >= CKtvVariant::Type::BYTE && pValue->GetType() <= CKtvVariant::Type::DOUBLE;
    return bNumber ? pValue : nullptr;
}

// An empty string is still returned as present, so callers that need a usable name test for
// emptiness themselves.
const CKtvVariant* Text(const CKtvVariant& params, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(params, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue : nullptr;
}

// Only a real BOOL passes. A 0 or 1 sent as a number gives nullptr, and the caller's field keeps
// its default.
const CKtvVariant* Flag(const CKtvVariant& params, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(params, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::BOOL ? pValue : nullptr;
}

// The value is taken over without a type check, unlike the keys read through the helpers above.
void CopySpecific(const CKtvVariant& params, IKtvPokerTable::CPokerTableParameters& tableParams)
{
    if (const CKtvVariant* pSpecific = dbread::Find(params, "specific"))
        tableParams.m_varSpecific = *pSpecific;
}

// Reserved in StartNewTable: the module may be created.
constexpr int32_t SLOT_RESERVED = -2;

} // namespace

int32_t CKtvPokerTablesManager::OpenNewTable(eTableType eType, const CKtvVariant& params)
{
    // An open asked for by this manager is answered now, whatever comes of it: it no longer holds a place.
    for (const char* pszKey : {"instance", "resumeInstance"})
        if (const CKtvVariant* pInstance = dbread::Find(params, pszKey); pInstance && dbread::IsScalar(pInstance)) {
            // The lock is scoped to one pass of the loop, so this function no longer holds it when
            // the open functions below call into the tables and the other managers.
            std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
            // Any scalar instance is turned into text before the erase, so an instance sent as a
            // number is cleared too, although the open functions accept only strings.
            m_opensAsked.Erase(dbread::String(pInstance));
        }
    switch (eType) {
    case TABLE_TYPE_CASH_GAME:
        return OpenNewCashGameTable(params);
    case TABLE_TYPE_SNG:
        return OpenNewSngTable(params);
    case TABLE_TYPE_MTT:
        return OpenNewMttTable(params);
    case TABLE_TYPE_ZENTRIX_SNG:
        return OpenNewZenTrixTable(params);
    case TABLE_TYPE_RAILING:
        return OpenNewRailingTable(params);
    case TABLE_TYPE_REPLAYER:
        return OpenNewReplayerTable(params);
    }
    // Reached only when eType matches none of the cases above.
    return OPEN_TABLE_FAILED;
}

int32_t CKtvPokerTablesManager::OpenNewCashGameTable(const CKtvVariant& params)
{
    return OpenNewQueueTable(params, TABLE_TYPE_CASH_GAME, POKER_TABLE_TYPE_CASH);
}

int32_t CKtvPokerTablesManager::OpenNewSngTable(const CKtvVariant& params)
{
    return OpenNewQueueTable(params, TABLE_TYPE_SNG, POKER_TABLE_TYPE_SNG);
}

// Shares the SNG path: the id is read from "sngId", and only the module name and the table kind
// differ.
int32_t CKtvPokerTablesManager::OpenNewZenTrixTable(const CKtvVariant& params)
{
    return OpenNewQueueTable(params, TABLE_TYPE_ZENTRIX_SNG, POKER_TABLE_TYPE_ZENTRIX);
}

// Common path of cash, SNG and ZenTrix opens. It needs the game's id and a non-empty instance,
// taken in this order: the resumed instance, then "instance", then a new one from the database.
// Without either of the two, it fails before any slot is reserved.
int32_t CKtvPokerTablesManager::OpenNewQueueTable(const CKtvVariant& params, eTableType eType,
                                                  ePokerTableTypes eKind)
{
    const bool bCash = eType == TABLE_TYPE_CASH_GAME;
    const CKtvVariant* pId = Number(params, bCash ? "cashGameId" : "sngId");
    if (!pId)
        return OPEN_TABLE_FAILED;
    IKtvPokerTable::CPokerTableParameters tableParams;
    // Game and queue ids are 32-bit here; larger ids do not occur.
    if (bCash) {
        tableParams.m_nCashGameId = static_cast<int32_t>(pId->AsInt64());
    } else {
        tableParams.m_nSngId = static_cast<int32_t>(pId->AsInt64());
        // A queue seat being resumed: it has an instance and no server table yet.
        if (dbread::Find(params, "resumeInstance") && !dbread::Find(params, "tableId"))
            tableParams.m_nQueuedSngId = tableParams.m_nSngId;
    }
    // Must come before the instance is chosen below: a resumed instance fills m_strInstance and so
    // wins over "instance".
    AddResumeParams(params, tableParams);
    if (tableParams.m_strInstance.empty()) {
        // An "instance" that is present but empty is taken as it is and does not lead to the
        // database; the check below then refuses the open.
        if (const CKtvVariant* pInstance = Text(params, "instance")) {
            tableParams.m_strInstance = pInstance->AsString();
        } else if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
            // The argument is false for cash and true for both SNG kinds. With no database the
            // instance stays empty and the open fails.
            tableParams.m_strInstance = spDatabase->GetNextUniqueInstance(!bCash);
        }
    }
    // The instance is the key under which open and loading tables are compared, so two unnamed
    // tables would be taken for one.
    if (tableParams.m_strInstance.empty())
        return OPEN_TABLE_FAILED;
    CopySpecific(params, tableParams);
    return StartNewTable(GetTableGameModuleNameByType(eType, tableParams), tableParams, eKind);
}

// Only the tournament id is required here, because an instance can be built from it; the database
// is not asked for one.
int32_t CKtvPokerTablesManager::OpenNewMttTable(const CKtvVariant& params)
{
    const CKtvVariant* pTournament = Number(params, "mttTournamentId");
    if (!pTournament)
        return OPEN_TABLE_FAILED;
    IKtvPokerTable::CPokerTableParameters tableParams;
    tableParams.m_uTournamentId = pTournament->AsUInt64();
    AddResumeParams(params, tableParams);
    // Without a resumed instance the table takes the name the rail information gives the player's own
    // tournament table, so that two tournaments never share an empty key.
    if (tableParams.m_strInstance.empty())
        tableParams.m_strInstance = TKtvString<char>(("tt" + std::to_string(tableParams.m_uTournamentId)).c_str());
    CopySpecific(params, tableParams);
    if (const CKtvVariant* pBackground = Number(params, "mttBackgroundId"))
        tableParams.m_nTournamentBackgroundId = static_cast<int32_t>(pBackground->AsInt64());
    if (const CKtvVariant* pMystery = Flag(params, "mysteryProgressive"))
        tableParams.m_bMysteryProgressive = pMystery->AsBool();
    // Runs before StartNewTable, so the record is made whatever that call returns.
    AddActivatedTableRecordByInstance(tableParams.m_strInstance, false);
    return StartNewTable(GetTableGameModuleNameByType(TABLE_TYPE_MTT, tableParams), tableParams,
                         POKER_TABLE_TYPE_MTT);
}

// Needs both the table id and a non-empty instance; no name is made up for a railed table. It
// passes POKER_TABLE_TYPE_NONE, which leaves it out of the specific limit check, but it still
// counts towards the overall limit.
int32_t CKtvPokerTablesManager::OpenNewRailingTable(const CKtvVariant& params)
{
    const CKtvVariant* pTableId = Number(params, "tableId");
    const CKtvVariant* pInstance = Text(params, "instance");
    if (!pTableId || !pInstance || pInstance->AsString().empty())
        return OPEN_TABLE_FAILED;
    IKtvPokerTable::CPokerTableParameters tableParams;
    tableParams.m_uTableId = pTableId->AsUInt64();
    tableParams.m_strInstance = pInstance->AsString();
    // The rail information leaves the table address out when the server named none.
    if (const CKtvVariant* pTableJid = Text(params, "tableJid"))
        tableParams.m_strTableJid = pTableJid->AsString();
    if (const CKtvVariant* pTournament = Number(params, "mttTournamentId"))
        tableParams.m_uTournamentId = pTournament->AsUInt64();
    tableParams.m_bRailing = true;
    return StartNewTable(GetTableGameModuleNameByType(TABLE_TYPE_RAILING, tableParams), tableParams,
                         POKER_TABLE_TYPE_NONE);
}

// Opens a hand in a replayer, or moves a replayer already open under the same instance to that
// hand. Without an "instanceId" the name comes from the hand, so hand 77 gives "rp77".
int32_t CKtvPokerTablesManager::OpenNewReplayerTable(const CKtvVariant& params)
{
    const CKtvVariant* pHand = Number(params, "handId");
    if (!pHand)
        return OPEN_TABLE_FAILED;
    const uint64_t uHandId = pHand->AsUInt64();
    const CKtvVariant* pInstanceId = Text(params, "instanceId");
    const TKtvString<char> strInstance = pInstanceId && !pInstanceId->AsString().empty()
                                             ? pInstanceId->AsString()
                                             : TKtvString<char>(("rp" + std::to_string(uHandId)).c_str());
    std::shared_ptr<IKtvPokerTable> spExisting;
    {
        // Held only for the lookup. The shared pointer taken from the map keeps the table alive
        // after the lock is released, so it can be called safely below.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        auto it = m_mapTables.find(strInstance);
        if (it != m_mapTables.end()) {
            spExisting = it->second->pTable.lock();
            if (!spExisting)
                return OPEN_TABLE_FAILED;
        }
    }
    // The open replayer is asked outside the lock; one that refuses the hand stays as it is.
    if (auto* pReplayer = dynamic_cast<IKtvPokerReplayerTable*>(spExisting.get()); pReplayer &&
                                                                                   !pReplayer->GoToHand(uHandId))
        return OPEN_TABLE_LOADING;
    // An open replayer that accepted the hand also gets here. StartNewTable then finds its
    // instance in the map, calls for its priority action and returns OPEN_TABLE_ALREADY_OPEN
    // without creating a module.
    IKtvPokerTable::CPokerTableParameters tableParams;
    tableParams.m_uReplayedHandId = uHandId;
    tableParams.m_strInstance = strInstance;
    if (const CKtvVariant* pCash = Number(params, "cashgameId"))
        tableParams.m_nCashGameId = static_cast<int32_t>(pCash->AsInt64());
    // Read whole, as the resume keys are: a 32-bit read would turn large ids into other ones.
    if (const CKtvVariant* pSngTournament = Number(params, "sngTournamentId"))
        tableParams.m_uSngTournamentId = pSngTournament->AsUInt64();
    if (const CKtvVariant* pTournament = Number(params, "mttTournamentId"))
        tableParams.m_uTournamentId = pTournament->AsUInt64();
    if (const CKtvVariant* pMystery = Flag(params, "mysteryProgressive"))
        tableParams.m_bMysteryProgressive = pMystery->AsBool();
    CopySpecific(params, tableParams);
    return StartNewTable(GetTableGameModuleNameByType(TABLE_TYPE_REPLAYER, tableParams), tableParams,
                         POKER_TABLE_TYPE_NONE);
}

// Fills only the fields whose keys are present with the right type; the others keep their
// defaults. It is also called for opens that resume nothing, so the table id or address may be set
// without a resumed instance.
void CKtvPokerTablesManager::AddResumeParams(const CKtvVariant& params,
                                             IKtvPokerTable::CPokerTableParameters& tableParams)
{
    if (const CKtvVariant* pResume = Text(params, "resumeInstance")) {
        tableParams.m_strResumeInstance = pResume->AsString();
        // The resumed table is registered under its old name, so a resume of a table that is
        // already open or loading is recognised as a duplicate.
        tableParams.m_strInstance = pResume->AsString();
    }
    if (const CKtvVariant* pTableId = Number(params, "tableId"))
        tableParams.m_uTableId = pTableId->AsUInt64();
    if (const CKtvVariant* pHandJid = Text(params, "handJid"))
        tableParams.m_strHandJid = pHandJid->AsString();
    if (const CKtvVariant* pResumeHand = Number(params, "resumeHandId"))
        tableParams.m_uResumeHandId = pResumeHand->AsUInt64();
    if (const CKtvVariant* pTableJid = Text(params, "tableJid"))
        tableParams.m_strTableJid = pTableJid->AsString();
    if (const CKtvVariant* pSngTournament = Number(params, "sngTournamentId"))
        tableParams.m_uSngTournamentId = pSngTournament->AsUInt64();
}

// The parameters do not influence the choice; the type alone decides. Cash, SNG and MTT tables
// share one module.
TKtvString<char> CKtvPokerTablesManager::GetTableGameModuleNameByType(eTableType eType,
                                                                      const IKtvPokerTable::CPokerTableParameters&)
{
    switch (eType) {
    case TABLE_TYPE_CASH_GAME:
    case TABLE_TYPE_SNG:
    case TABLE_TYPE_MTT:
        return "ktvpokerplaytable";
    case TABLE_TYPE_ZENTRIX_SNG:
        return "zentrixTable";
    case TABLE_TYPE_RAILING:
        return "ktvpokerrailtable";
    case TABLE_TYPE_REPLAYER:
        return "replayerTable";
    }
    // An empty name makes StartNewTable fail before it reserves anything.
    return {};
}

// Returns SLOT_RESERVED after adding the table to the loading list, or the reason for refusal with
// the list unchanged. Duplicates are checked before the limits, so asking again for an open table
// at the limit still answers OPEN_TABLE_ALREADY_OPEN. The module id must already be set in
// tableParams, because the slot is later found by it.
int32_t CKtvPokerTablesManager::ReserveLoadingSlot(const IKtvPokerTable::CPokerTableParameters& tableParams,
                                                   ePokerTableTypes eKind, uint32_t uLimit,
                                                   const std::vector<TKtvString<char>>& vecSpectating,
                                                   std::shared_ptr<IKtvPokerTable>& spExisting)
{
    // One step under both locks: two opens of one instance, or two opens at the limit, cannot both pass.
    std::lock_guard<std::recursive_mutex> lockTables(m_mutexTables);
    // Taken after the tables lock. Code that needs both must keep this order, or two threads could
    // block each other.
    std::lock_guard<std::recursive_mutex> lockLoading(m_mutexLoadingTables);
    auto it = m_mapTables.find(tableParams.m_strInstance);
    if (it != m_mapTables.end()) {
        // Handed back so that the caller can address the table after both locks are released. It
        // is null if the table has already gone.
        spExisting = it->second->pTable.lock();
        return OPEN_TABLE_ALREADY_OPEN;
    }
    // A table still loading may not be in the map yet, so the list is searched too. spExisting
    // stays null in this case.
    const bool bLoading =
        std::any_of(m_vecLoadingTables.begin(), m_vecLoadingTables.end(),
                    [&](const SLoadingTable& loading) { return loading.strInstance == tableParams.m_strInstance; });
    if (bLoading)
        return OPEN_TABLE_ALREADY_OPEN;
    // The 1 is the table being asked for. With a limit of 4, two open and one loading pass, since
    // 4 < 4 is false; three open and one loading are refused, since 4 < 5.
    if (static_cast<uint64_t>(uLimit) < m_mapTables.size() + m_vecLoadingTables.size() + 1)
        return OPEN_TABLE_LIMIT_REACHED;
    if (eKind != POKER_TABLE_TYPE_NONE && !IsWithinSpecificLimit(1, vecSpectating))
        return OPEN_TABLE_SPECIFIC_LIMIT;
    // The slot starts as not created, which keeps ForgetGoneModules from dropping it while its
    // module does not exist yet.
    m_vecLoadingTables.push_back({tableParams.m_nGameModuleId, tableParams.m_strInstance, eKind});
    return SLOT_RESERVED;
}

// The flag is only ever raised, so slots marked earlier keep it. If the slot has already been
// removed, nothing happens.
void CKtvPokerTablesManager::MarkLoadingTableCreated(int64_t nGameModuleId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLoadingTables);
    for (SLoadingTable& loading : m_vecLoadingTables)
        loading.bCreated = loading.bCreated || loading.nGameModuleId == nGameModuleId;
}

// Drops loading slots whose module no longer exists and map entries whose table has been
// destroyed, so that neither uses up the limit or blocks its instance.
void CKtvPokerTablesManager::ForgetGoneModules(libzarn::CGameModulesManager* pModules)
{
    std::vector<int64_t> vecCreated;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexLoadingTables);
        // Slots not yet marked as created are skipped: another open may have reserved one and be
        // about to create its module, which the modules manager would not know.
        for (const SLoadingTable& loading : m_vecLoadingTables)
            if (loading.bCreated)
                vecCreated.push_back(loading.nGameModuleId);
    }
    // The modules manager is asked with no table lock held.
    for (int64_t nId : vecCreated)
        if (!pModules->GetGameModuleInstance(nId))
            RemoveLoadingTable(nId);
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // The map holds weak pointers, so an entry can outlive its table. Erasing returns the next
    // iterator, which keeps the loop valid.
    for (auto it = m_mapTables.begin(); it != m_mapTables.end();)
        it = it->second->pTable.expired() ? m_mapTables.erase(it) : std::next(it);
}

// Does nothing if no slot has this id, so it may be called for a slot that is already gone.
void CKtvPokerTablesManager::RemoveLoadingTable(int64_t nGameModuleId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLoadingTables);
    m_vecLoadingTables.erase(std::remove_if(m_vecLoadingTables.begin(), m_vecLoadingTables.end(),
                                            [&](const SLoadingTable& loading) {
                                                return loading.nGameModuleId == nGameModuleId;
                                            }),
                             m_vecLoadingTables.end());
}

// Includes slots that are reserved but whose module is not created yet.
int64_t CKtvPokerTablesManager::LoadingTablesCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLoadingTables);
    return static_cast<int64_t>(m_vecLoadingTables.size());
}

// Does nothing when there is no one-window manager or when it is of another class, as the cast
// then gives null.
void CKtvPokerTablesManager::ReportOneWindowLimit(const std::shared_ptr<IKtvPokerAppOneWindowModeManager>& spOneWindow,
                                                  ePokerTableTypes eKind)
{
    if (auto* pManager = dynamic_cast<CKtvPokerAppOneWindowModeManager*>(spOneWindow.get()))
        pManager->HandleOpenNewTableRequestReturnCode(OPEN_TABLE_LIMIT_REACHED, eKind);
}

// Last step of each open function: collect the limits, clear out dead entries, reserve a slot,
// then create and load the module. From the reservation on, every failure must give the slot back.
// On success the result is OPEN_TABLE_LOADING, not an open table.
int32_t CKtvPokerTablesManager::StartNewTable(const TKtvString<char>& strModuleName,
                                              IKtvPokerTable::CPokerTableParameters& tableParams,
                                              ePokerTableTypes eKind)
{
    libzarn::CGameModulesManager* pModules = GetGameModulesManager();
    if (strModuleName.empty() || !pModules)
        return OPEN_TABLE_FAILED;
    // What the limits need from the one window and the tables is asked before the table locks are taken.
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> spOneWindow =
        CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
    const uint32_t uLimit = GetMaxAllowedOpenedTablesLimit();
    // The list is gathered only if this kind falls under the specific limit and that limit is not
    // negative; otherwise an empty one is passed on.
    const std::vector<TKtvString<char>> vecSpectating =
        eKind != POKER_TABLE_TYPE_NONE && m_nSpecificTablesLimit >= 0 ? SpectatingInstances()
                                                                       : std::vector<TKtvString<char>>();
    // Has to run before the reservation, or dead tables would still count towards the limit and a
    // closed instance could be answered as already open.
    ForgetGoneModules(pModules);
    const int64_t nOneWindowLimit = spOneWindow ? spOneWindow->GetMaxAllowedOpenedGamesLimit() : 0;
    const int64_t nOneWindowLaunched = spOneWindow ? spOneWindow->GetOpenedGamesCount() : 0;
    // Generated before the reservation because the slot is stored under this id. A refused open
    // uses up an id as well.
    tableParams.m_nGameModuleId = pModules->GenerateNextGameId();

    std::shared_ptr<IKtvPokerTable> spExisting;
    int32_t nResult = ReserveLoadingSlot(tableParams, eKind, uLimit, vecSpectating, spExisting);
    // Every loading table, this one included, is launched in the one window when it is ready.
    if (nResult == SLOT_RESERVED && spOneWindow && nOneWindowLaunched + LoadingTablesCount() > nOneWindowLimit) {
        // The loading count was read after the reservation and so contains this table. With 3
        // launched, 2 loading and a limit of 4, 5 > 4 refuses the open, and the slot must go or it
        // would keep its place.
        RemoveLoadingTable(tableParams.m_nGameModuleId);
        nResult = OPEN_TABLE_LIMIT_REACHED;
    }
    // If the instance is only loading, there is no table to call yet and just the code is
    // returned. The call is made after ReserveLoadingSlot has released its locks.
    if (nResult == OPEN_TABLE_ALREADY_OPEN) {
        if (spExisting)
            spExisting->CallForPriorityAction();
        return nResult;
    }
    if (nResult != SLOT_RESERVED) {
        SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
        return nResult;
    }

    CreateModuleListeners();
    // In one-window mode the table lives on stages of the root window; otherwise it gets a window of its own.
    libzarn::IWindow* pParent = nullptr;
    if (spOneWindow)
        if (libzarn::IWindowsManager* pWindows = libzarn::CBoss::GetInstance()->GetWindowsManager())
            pParent = pWindows->GetRootWindow();
    // The parameters go to the module by pointer but live in the calling open function, so that
    // pointer is valid only until the open returns.
    long long llId = tableParams.m_nGameModuleId;
    // The slot is held from before the creation, so a module that is ready while it loads is found.
    if (pModules->CreateGameModule(llId, strModuleName, &tableParams, pParent) != 0) {
        // The slot is not marked as created yet, so ForgetGoneModules would never clear it. Left
        // in place, it would block this instance and take up a place in the limit.
        RemoveLoadingTable(tableParams.m_nGameModuleId);
        pModules->DestroyGameModule(llId, true, true);
        return OPEN_TABLE_FAILED;
    }
    // Must follow a successful creation: from here on ForgetGoneModules may drop the slot if the
    // module disappears.
    MarkLoadingTableCreated(tableParams.m_nGameModuleId);
    if (pModules->LoadGameModule(llId, nullptr, nullptr) != 0) {
        // Same undo as for a failed creation: the instance becomes free to open again and the
        // half-loaded module is destroyed.
        RemoveLoadingTable(tableParams.m_nGameModuleId);
        pModules->DestroyGameModule(llId, true, true);
        return OPEN_TABLE_FAILED;
    }
    // The slot is not released here. Until RemoveLoadingTable is called for it, it counts towards
    // the limits and turns away a second open of the same instance.
    return OPEN_TABLE_LOADING;
}

} // namespace ktvpokerlib
