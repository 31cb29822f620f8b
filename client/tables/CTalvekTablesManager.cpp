/*
 * Ties the library's tables manager to the application: it listens for the poker manager's logout
 * event, caps the open game modules and names the module for each table type. Initialisation adds
 * one listener, which calls back into this object; both destruction and DestroyService take it
 * away through StopListening.
 */
#include "client/tables/CTalvekTablesManager.h"

#include <algorithm>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/manager/CTalvekPokerManager.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

CTalvekTablesManager::~CTalvekTablesManager()
{
    // Covers destruction without a prior DestroyService; after one, the listener is already null
    // and this does nothing.
    StopListening();
}

bool CTalvekTablesManager::InitializeService(const CKtvVariant& config)
{
    // When the base answers false, the result is the service's present state and no listener is
    // made.
    if (!CKtvPokerTablesManager::InitializeService(config))
        return IsServiceInitialized();
    if (!m_spLogoutListener) {
        // The callback holds a bare this, so the listener must not outlive this object.
        m_spLogoutListener = libzarn::CEventListener::Create(
            CTalvekPokerManager::EVENT_USER_LOGOUT_INITIATED, [this](libzarn::IEvent* pEvent) {
                OnUserLogoutInitiatedEvent(pEvent);
            });
        CTalvekPokerManager::GetInstance()->AddEventListener(m_spLogoutListener);
    }
    return true;
}

void CTalvekTablesManager::DestroyService()
{
    // Listening ends first, so no logout event arrives while the base tears down.
    StopListening();
    CKtvPokerTablesManager::DestroyService();
}

void CTalvekTablesManager::StopListening()
{
    if (!m_spLogoutListener)
        return;
    // The poker manager may already be gone; the listener is dropped either way.
    if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
        pManager->RemoveEventListener(m_spLogoutListener);
    // The manager holds listeners weakly: once this goes, a dispatch can no longer reach the table manager.
    m_spLogoutListener.reset();
}

uint32_t CTalvekTablesManager::GetMaxAllowedOpenedTablesLimit()
{
    // Clamped before the cast: -1 would otherwise become 4294967295 tables.
    return static_cast<uint32_t>(std::max(0, CTalvekLibraryFactory::GetMaximumOpenedGameModulesCount()));
}

TKtvString<char> CTalvekTablesManager::GetTableGameModuleNameByType(
    eTableType eType, const ktvpokerlib::IKtvPokerTable::CPokerTableParameters& params)
{
    switch (eType) {
    case TABLE_TYPE_CASH_GAME: {
        std::shared_ptr<ktvpokerlib::IKtvPokerDBCashGamesTable> spCashGames =
            ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBCashGamesTable();
        ktvpokerlib::__SCashGameDBTableRecord__ record;
        // The id is tested before its cast to unsigned, and the flags are read only from a record
        // that was found. Id 0 or an unknown game falls through to the plain cash module.
        if (spCashGames && params.m_nCashGameId > 0 &&
            spCashGames->GetCashGameRecord(static_cast<uint32_t>(params.m_nCashGameId), record) &&
            (record.m_uFlags & ktvpokerlib::__SCashGameDBTableRecord__::CASH_GAME_FLAG_VORTAN) != 0)
            return "vortan20CashGamesTable";
        return "cashGamesTable";
    }
    case TABLE_TYPE_SNG:
        return "sngPokerTable";
    case TABLE_TYPE_MTT:
    case TABLE_TYPE_RAILING:
        return "mttPokerTable";
    case TABLE_TYPE_ZENTRIX_SNG:
        return "zentrixTable";
    case TABLE_TYPE_REPLAYER:
        return "replayerTable";
    }
    // A type without a case gets an empty name.
    return TKtvString<char>();
}

void CTalvekTablesManager::OnUserLogoutInitiatedEvent(libzarn::IEvent* pEvent)
{
    CKtvPokerTablesManager::OnUserLogoutInitiatedEvent(pEvent);
}
