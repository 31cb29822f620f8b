// The one-window mode manager's launched modules: tables and other game modules within the games limit, the one
// shown (active) among them, switching between a table, another module and the lobby, and the tab strip told of
// each step. Everything here runs under the launched lock.

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/IGameModule.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/onewindow/IKtvTablesTabStrip.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"

namespace ktvpokerlib {

// Keeps an ordered list of launched records and at most one active entry, held either as a table
// pointer or as a module pointer with a positive id. Adding, removing and switching follow one
// path: change what is visible, reset the active entry, set the new one, tell the tab strip, then
// recompute the stage layout and announce the change. The launched mutex guards the list and the
// active entry, while the tiling flag and games limit sit under a separate state mutex. Where both
// are needed the launched one is taken first. While tiling is on, several modules may stay
// visible, so hiding is skipped in places.
bool CKtvPokerAppOneWindowModeManager::IsTilingOn()
{
    IKtvPokerGameModulesTilingManager* pTiling = nullptr;
    {
        Lock state(m_mutexState);
        pTiling = m_pGameModulesTiling;
        // Without a tiling manager the stored flag is the answer. With one, its own answer wins,
        // and it is asked after the state lock is released.
        if (!pTiling)
            return m_bTilingActive;
    }
    return pTiling->IsTilingModeActivated();
}

// A record carries a table or a module, and the other pointer stays empty. If the object behind
// the record is already gone, nothing happens.
void CKtvPokerAppOneWindowModeManager::ShowModule(const SLaunchedGameModuleData& record, bool bShow)
{
    if (auto spTable = record.wpTable.lock())
        spTable->ShowGameModuleStages(bShow);
    else if (auto spModule = record.wpGameModule.lock())
        spModule->ShowGameModuleStages(bShow);
}

// Reads the active pointers, so it has to run before ForgetActive and under the caller's launched
// lock. While tiling it does nothing, because the other modules remain on screen.
void CKtvPokerAppOneWindowModeManager::HideShownModule()
{
    if (IsTilingOn())
        return;
    if (auto spTable = m_wpActiveTable.lock())
        spTable->ShowGameModuleStages(false);
    else if (m_nActiveModuleId > 0)
        if (auto spModule = m_wpActiveModule.lock())
            spModule->ShowGameModuleStages(false);
}

// Clears all three fields together, so a table and a module can't both count as active. It hides
// nothing: callers that want the old stages hidden do that first, while the pointers still lead to
// them.
void CKtvPokerAppOneWindowModeManager::ForgetActive()
{
    m_wpActiveTable.reset();
    m_wpActiveModule.reset();
    m_nActiveModuleId = 0;
}

// Counts records, not live objects: a record whose table or module has expired still takes a place
// until it is removed.
int64_t CKtvPokerAppOneWindowModeManager::GetOpenedGamesCount() const
{
    Lock lock(m_mutexLaunched);
    return static_cast<int64_t>(m_vecLaunched.size());
}

// Returns a copy, so the caller can walk it without the lock. It may be out of date by then, and
// its weak pointers still need locking before use.
std::vector<CKtvPokerAppOneWindowModeManager::SLaunchedGameModuleData>
CKtvPokerAppOneWindowModeManager::GetLaunchedModules() const
{
    Lock lock(m_mutexLaunched);
    return m_vecLaunched;
}

// Null when the lobby or a non-table module is shown, or when the active table has already been
// destroyed.
std::shared_ptr<IKtvPokerTable> CKtvPokerAppOneWindowModeManager::GetActiveTable() const
{
    Lock lock(m_mutexLaunched);
    return m_wpActiveTable.lock();
}

// Zero means that no non-table module is active, which is also the case while a table is shown.
int64_t CKtvPokerAppOneWindowModeManager::GetActiveModuleId() const
{
    Lock lock(m_mutexLaunched);
    return m_nActiveModuleId;
}

bool CKtvPokerAppOneWindowModeManager::AddNewActiveTable(const TKtvString<char>& strInstance, int64_t nGameModuleId,
                                                         const std::shared_ptr<IKtvPokerTable>& spTable)
{
    // Held to the end of the method, and SetStageSizesByActiveTable takes the same mutex again on
    // this thread, so the mutex has to stay recursive.
    Lock lock(m_mutexLaunched);
    // The limit is checked before anything is hidden or stored, so a refusal leaves the shown
    // module as it was. With a limit of 4 and four records, the fifth table is refused.
    if (!IsInitialized() || static_cast<int64_t>(m_vecLaunched.size()) >= GetMaxAllowedOpenedGamesLimit())
        return false;
    HideShownModule();
    m_vecLaunched.push_back({nGameModuleId, strInstance, spTable, {}});
    ForgetActive();
    m_wpActiveTable = spTable;
    // The last argument is true only for a table that is not being spectated and whose tournament
    // id is 0.
    if (m_spTabStrip && spTable)
        m_spTabStrip->AddPokerTableItem(spTable.get(), true,
                                        !spTable->IsSpectatingTable() &&
                                            spTable->GetTableParameters().m_uTournamentId == 0);
    if (spTable)
        spTable->ShowGameModuleStages(true);
    SetStageSizesByActiveTable();
    PostToRootWindow(ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED);
    return true;
}

// Also serves a module that is already launched: its record is reused and it is made active again.
// A module without an instance is refused.
bool CKtvPokerAppOneWindowModeManager::AddNonPokerTableGameModuleItem(int64_t nGameModuleId)
{
    libzarn::CGameModulesManager* pModules = m_pBoss ? m_pBoss->GetGameModulesManager() : nullptr;
    // The modules manager is asked before the launched lock is taken.
    std::shared_ptr<libzarn::IGameModule> spModule =
        pModules ? pModules->GetGameModuleInstance(nGameModuleId) : nullptr;
    if (!IsInitialized() || !spModule)
        return false;
    Lock lock(m_mutexLaunched);
    // An empty instance string marks a record as a non-table module. Without that test, a table
    // record with the same module id would match too.
    const bool bPresent = std::any_of(m_vecLaunched.begin(), m_vecLaunched.end(), [&](const auto& record) {
        return record.strInstance.empty() && record.nGameModuleId == nGameModuleId;
    });
    // Only a new record is held to the limit. With 4 of 4 places taken, a module already in the
    // list can still be brought up.
    if (!bPresent && static_cast<int64_t>(m_vecLaunched.size()) >= GetMaxAllowedOpenedGamesLimit())
        return false;
    HideShownModule();
    if (!bPresent)
        m_vecLaunched.push_back({nGameModuleId, {}, {}, spModule});
    ForgetActive();
    m_wpActiveModule = spModule;
    m_nActiveModuleId = nGameModuleId;
    if (m_spTabStrip)
        m_spTabStrip->AddNonPokerTableGameModuleItem(nGameModuleId, true);
    spModule->ShowGameModuleStages(true);
    SetStageSizesByActiveTable();
    PostToRootWindow(ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED);
    return true;
}

// Removing a table in the background leaves the shown one alone, and removing the active one hands
// over to the last record left. With A, B and C launched and B active, removing B activates C. The
// result tells whether a record was found.
bool CKtvPokerAppOneWindowModeManager::RemoveActiveTable(const TKtvString<char>& strInstance)
{
    Lock lock(m_mutexLaunched);
    auto it = std::find_if(m_vecLaunched.begin(), m_vecLaunched.end(),
                           [&](const auto& record) { return record.strInstance == strInstance; });
    bool bRemoved = false;
    bool bWasActive = false;
    if (it != m_vecLaunched.end()) {
        // Worked out before the record is erased. An active table that has already expired counts
        // as not active, so no successor is chosen for it.
        auto spActive = m_wpActiveTable.lock();
        bWasActive = spActive && spActive->GetTableInstance() == strInstance;
        if (m_spTabStrip)
            m_spTabStrip->RemovePokerTableItem(strInstance);
        m_vecLaunched.erase(it);
        bRemoved = true;
    }
    // The lobby comes back once, when the last record goes (not for a removal that found nothing).
    if (m_vecLaunched.empty()) {
        ForgetActive();
        if (bRemoved)
            Broadcast(m_nHomeMessageId, CKtvVariant());
    } else if (bWasActive) {
        ActivateLastRecord();
    }
    SetStageSizesByActiveTable();
    return bRemoved;
}

bool CKtvPokerAppOneWindowModeManager::RemoveNonPokerTableGameModuleItem(int64_t nGameModuleId)
{
    Lock lock(m_mutexLaunched);
    auto it = std::find_if(m_vecLaunched.begin(), m_vecLaunched.end(), [&](const auto& record) {
        return record.strInstance.empty() && record.nGameModuleId == nGameModuleId;
    });
    bool bRemoved = false;
    bool bWasActive = false;
    if (it != m_vecLaunched.end()) {
        // The active id is 0 while a table is shown, so removing a background module with a
        // positive id doesn't disturb that table.
        bWasActive = nGameModuleId == m_nActiveModuleId;
        if (m_spTabStrip)
            m_spTabStrip->RemoveNonPokerTableGameModuleItem(nGameModuleId);
        m_vecLaunched.erase(it);
        bRemoved = true;
    }
    if (m_vecLaunched.empty()) {
        ForgetActive();
        if (bRemoved)
            Broadcast(m_nHomeMessageId, CKtvVariant());
    } else if (bWasActive) {
        ActivateLastRecord();
    }
    SetStageSizesByActiveTable();
    return bRemoved;
}

// Needs a non-empty list, because back() on an empty vector is undefined, and the caller's
// launched lock, because the reference points into the list. The choice is the record at the end
// of the list, not the one shown most recently.
void CKtvPokerAppOneWindowModeManager::ActivateLastRecord()
{
    const SLaunchedGameModuleData& last = m_vecLaunched.back();
    ForgetActive();
    if (auto spTable = last.wpTable.lock()) {
        m_wpActiveTable = spTable;
        spTable->ShowGameModuleStages(true);
        if (m_spTabStrip)
            m_spTabStrip->SetPokerTableItemActiveStatus(last.strInstance, true);
        return;
    }
    // If this module has expired, the id stays 0 and nothing counts as active, so the layout falls
    // back to the window.
    m_wpActiveModule = last.wpGameModule;
    if (auto spModule = last.wpGameModule.lock()) {
        m_nActiveModuleId = last.nGameModuleId;
        spModule->ShowGameModuleStages(true);
        if (m_spTabStrip)
            m_spTabStrip->SetGameModuleActiveStatus(last.nGameModuleId, true);
    }
}

bool CKtvPokerAppOneWindowModeManager::ChangeTableInstance(const TKtvString<char>& strOld,
                                                           const TKtvString<char>& strNew)
{
    Lock lock(m_mutexLaunched);
    // Renamed in place, so the record keeps its position, which decides who is activated after a
    // removal. The active table is held by pointer and needs no update.
    for (SLaunchedGameModuleData& record : m_vecLaunched)
        if (record.strInstance == strOld)
            record.strInstance = strNew;
    return false;
}

// An instance with no live record leaves the shown module in place. Asking for the table already
// active only shows it again and marks its tab.
void CKtvPokerAppOneWindowModeManager::SwitchToTable(const TKtvString<char>& strInstance)
{
    {
        Lock lock(m_mutexLaunched);
        auto spActive = m_wpActiveTable.lock();
        if (spActive && spActive->GetTableInstance() == strInstance) {
            spActive->ShowGameModuleStages(true);
            if (m_spTabStrip)
                m_spTabStrip->SetPokerTableItemActiveStatus(strInstance, true);
        } else {
            auto it = std::find_if(m_vecLaunched.begin(), m_vecLaunched.end(), [&](const auto& record) {
                return !record.strInstance.empty() && record.strInstance == strInstance && !record.wpTable.expired();
            });
            std::shared_ptr<IKtvPokerTable> spTable = it != m_vecLaunched.end() ? it->wpTable.lock() : nullptr;
            if (spTable) {
                // The new table is shown before the old one is hidden, so this switch has no
                // moment with neither visible.
                spTable->ShowGameModuleStages(true);
                if (spActive)
                    spActive->ShowGameModuleStages(false);
                // A module shown before is hidden whether or not a tab strip marks it.
                if (m_nActiveModuleId > 0) {
                    if (auto spModule = m_wpActiveModule.lock())
                        spModule->ShowGameModuleStages(false);
                    if (m_spTabStrip)
                        m_spTabStrip->SetGameModuleActiveStatus(m_nActiveModuleId, false);
                }
                // Comes after the hiding above, which still needs the old module's pointer and id.
                ForgetActive();
                m_wpActiveTable = spTable;
                if (m_spTabStrip)
                    m_spTabStrip->SetPokerTableItemActiveStatus(strInstance, true);
            }
            SetStageSizesByActiveTable();
        }
    }
    // Sent after this method's lock is released, and in every case, even when the table was not
    // found or was already active.
    Broadcast(ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED, CKtvVariant());
}

bool CKtvPokerAppOneWindowModeManager::SwitchToNonPokerTableGameModule(int64_t nGameModuleId)
{
    // Zero stands for no active module. Let through while a table is shown, it would equal the
    // active id below and be taken for a module already active.
    if (nGameModuleId < 1)
        return false;
    {
        Lock lock(m_mutexLaunched);
        if (nGameModuleId == m_nActiveModuleId) {
            if (auto spModule = m_wpActiveModule.lock())
                spModule->ShowGameModuleStages(true);
            if (m_spTabStrip)
                m_spTabStrip->SetGameModuleActiveStatus(nGameModuleId, true);
        } else {
            auto it = std::find_if(m_vecLaunched.begin(), m_vecLaunched.end(), [&](const auto& record) {
                return record.strInstance.empty() && record.nGameModuleId == nGameModuleId &&
                       !record.wpGameModule.expired();
            });
            std::shared_ptr<libzarn::IGameModule> spModule =
                it != m_vecLaunched.end() ? it->wpGameModule.lock() : nullptr;
            if (spModule) {
                spModule->ShowGameModuleStages(true);
                if (auto spPrevious = m_wpActiveModule.lock())
                    spPrevious->ShowGameModuleStages(false);
                // The instance for the tab strip is taken from the table itself, so this must come
                // before ForgetActive drops the pointer.
                if (auto spTable = m_wpActiveTable.lock()) {
                    spTable->ShowGameModuleStages(false);
                    if (m_spTabStrip)
                        m_spTabStrip->SetPokerTableItemActiveStatus(spTable->GetTableInstance(), false);
                }
                ForgetActive();
                m_wpActiveModule = spModule;
                m_nActiveModuleId = nGameModuleId;
                if (m_spTabStrip)
                    m_spTabStrip->SetGameModuleActiveStatus(nGameModuleId, true);
            }
            SetStageSizesByActiveTable();
        }
    }
    // The result is that of the broadcast, not of the search: an id without a live record is
    // broadcast as well.
    return m_pBoss && m_pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED, CKtvVariant());
}

// The records stay launched, and only the active entry is dropped, so a later switch can bring any
// live one back. While tiling, the stages also stay visible.
void CKtvPokerAppOneWindowModeManager::SwitchToLobby()
{
    {
        Lock lock(m_mutexLaunched);
        const bool bTiling = IsTilingOn();
        if (auto spTable = m_wpActiveTable.lock()) {
            if (!bTiling)
                spTable->ShowGameModuleStages(false);
            ForgetActive();
            // With nothing active, the layout is now computed from the window instead of a
            // module's stage.
            SetStageSizesByActiveTable();
        } else if (m_nActiveModuleId > 0 && !m_wpActiveModule.expired()) {
            if (!bTiling)
                if (auto spModule = m_wpActiveModule.lock())
                    spModule->ShowGameModuleStages(false);
            ForgetActive();
            SetStageSizesByActiveTable();
        }
    }
    ShowComplianceBar(IsComplianceRequired());
}

// The strip stays as it is while the casino is available and has at least one active game.
void CKtvPokerAppOneWindowModeManager::ShowTabStripUnlessCasino()
{
    if (!m_spTabStrip)
        return;
    const bool bCasino = m_pCasinoGames && m_pCasinoGames->IsAvailable() && m_pCasinoGames->GetActiveGamesCount() != 0;
    if (!bCasino)
        m_spTabStrip->Show(true);
}

// Acts only on a change of mode. A repeated call with the same value leaves the flag, the limit
// and the stages alone and at most asks for another layout after the frame.
void CKtvPokerAppOneWindowModeManager::UpdateTilingMode(bool bTilingActive)
{
    bool bWasActive = false;
    {
        Lock state(m_mutexState);
        bWasActive = m_bTilingActive;
    }
    if (bWasActive && !bTilingActive) {
        {
            Lock state(m_mutexState);
            m_bTilingActive = false;
            // Puts back the limit stored on entry. If it was 4 then and became 6 while tiling, it
            // is 4 again here. Records above it are not closed.
            m_nGamesLimit = m_nSavedGamesLimit;
        }
        {
            // The state lock is released before this one is taken. Other methods take the launched
            // lock first and the state lock inside it, so nesting them the other way here could
            // deadlock.
            Lock lock(m_mutexLaunched);
            auto spActive = m_wpActiveTable.lock();
            // When tiling ends with nothing active, the first record is shown so that the window
            // isn't left without a module. It is not made active by that.
            const bool bNothingActive = !spActive && m_nActiveModuleId <= 0;
            for (size_t i = 0; i < m_vecLaunched.size(); ++i) {
                const SLaunchedGameModuleData& record = m_vecLaunched[i];
                const bool bShown = (spActive && record.strInstance == spActive->GetTableInstance()) ||
                                    (m_nActiveModuleId > 0 && record.nGameModuleId == m_nActiveModuleId) ||
                                    (bNothingActive && i == 0);
                ShowModule(record, bShown);
            }
        }
        ShowTabStripUnlessCasino();
    } else if (!bWasActive && bTilingActive) {
        if (m_spTabStrip)
            m_spTabStrip->Show(false);
        Lock state(m_mutexState);
        m_bTableSwitchAnimation = false;
        m_bTilingActive = true;
        m_nSavedGamesLimit = m_nGamesLimit;
    }
    if (GetOpenedGamesCount() > 0)
        ListenForNextFrame();
}

// Shows no stage itself: it only posts the change to the root window.
bool CKtvPokerAppOneWindowModeManager::ShowActiveTable()
{
    PostToRootWindow(ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED);
    return true;
}

bool CKtvPokerAppOneWindowModeManager::SelectActionByUIControlHomeButton()
{
    // An id of 0 means that no home message is set, so nothing is sent. The result is true either
    // way.
    if (m_nHomeMessageId != 0)
        Broadcast(m_nHomeMessageId, CKtvVariant());
    return true;
}

// Only answers whether the index may be chosen, and switches nothing. With a limit of 4, index 3
// passes and 4 does not, and while tiling none does.
bool CKtvPokerAppOneWindowModeManager::SelectCurrentTableByIndex(int nIndex)
{
    return nIndex < GetMaxAllowedOpenedGamesLimit() && !IsTilingOn();
}

} // namespace ktvpokerlib
