// The table's identity kept in step with the lobby's data: the cash table's window title, the game name and type
// (Omaha lays the seats out for four hand cards), the options of the table definition's common configuration,
// and the felt background: a themed tournament background wins over the user's choice.

#include <cstdio>
#include <optional>

#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/handinfo/CKtvPokerTableInfoCtrl.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// OnNotifyTableBackgroundChangedByUser compares this with the state's table type: a table of this
// type drops the user's background choice altogether.
constexpr int32_t kMultiplierSngTableType = 3;
// For a table of this type the user's choice is dropped only while ThemedTournamentBackgroundId
// finds a themed background.
constexpr int32_t kTournamentTableType = 1;

// A missing database and a missing table both come back as null, so callers need a single pointer
// test.
template <typename T>
T* TableOf(const std::shared_ptr<IKtvPokerAppDB>& spDb)
{
    return spDb ? QueryAppDBTable<T>(*spDb) : nullptr;
}

// A missing database, table or key reads as false, and so does a value of another type: a flag
// stored as the number 1 does not count as set.
bool AppConfigFlag(const std::shared_ptr<IKtvPokerAppDB>& spDb, const char* pszKey)
{
    IKtvCommonDBAppConfigTable* pConfig = TableOf<IKtvCommonDBAppConfigTable>(spDb);
    CKtvVariant value;
    return pConfig && pConfig->GetValue(pszKey, value) && value.GetType() == CKtvVariant::Type::BOOL &&
           value.AsBool();
}

// The tournament's record of the tournaments table; false when there is none.
bool TournamentRecord(const std::shared_ptr<IKtvPokerAppDB>& spDb, uint64_t uTournamentId, CKtvVariant& out)
{
    // The id is tested first, so 0 never reaches the table. The lookup may fill out and still fail
    // the map test, so out may be used only after true.
    IKtvPokerDBTournamentsDataTable* pTable = TableOf<IKtvPokerDBTournamentsDataTable>(spDb);
    return uTournamentId != 0 && pTable && pTable->GetTournamentData(uTournamentId, out) && dbread::IsMap(&out);
}

} // namespace

// Builds the title from the cash game's record and leaves the window's title alone when there is
// none. With the type text "NL", a maximum buy-in of 10000 and table id 77, the part after the
// game name reads " - NL100 (77)".
void CKtvPokerTableBase::UpdateWindowTitle()
{
    IKtvPokerDBCashGamesTable* pCashGames = TableOf<IKtvPokerDBCashGamesTable>(m_pAppDB);
    __SCashGameDBTableRecord__ record;
    // The id must be tested as positive before the cast, as a negative one would turn into a large
    // unsigned id and look up an unrelated record.
    if (!m_spParameters || m_spParameters->m_nCashGameId <= 0 || !pCashGames ||
        !pCashGames->GetCashGameRecord(static_cast<uint32_t>(m_spParameters->m_nCashGameId), record))
        return;
    Str strGame;
    CKtvPokerLibHelpersCollection::GetCashGameGameTypeStringByCashGameData(record, strGame, m_pLangLocalizer);
    // A negative buy-in counts as 0. The division below is a whole-number one and drops the rest:
    // 250 gives 2 and 99 gives 0.
    const uint64_t uMaxBuyIn = record.m_llMaxBuyIn > 0 ? static_cast<uint64_t>(record.m_llMaxBuyIn) : 0;
    Str strTitle = strGame + " - " + record.m_strType + std::to_string(uMaxBuyIn / 100).c_str();
    if (m_uTableId != 0) {
        char szId[16];
        // The low 32 bits of the id are printed as a signed number. That takes at most 11
        // characters and the terminator, so 16 bytes hold it.
        std::snprintf(szId, sizeof(szId), "%d", static_cast<int32_t>(static_cast<uint32_t>(m_uTableId)));
        strTitle += Str(" (") + szId + ")";
    }
    if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr)
        pWindow->SetTitle(strTitle.c_str());
}

// Takes the game name and type from one source, tried in the order tournament, sit-and-go, cash
// game, and writes them into the parameters. The state, the seats and the hand info are rebuilt
// only if the name changed.
void CKtvPokerTableBase::UpdateTableGameTypeConfigurations()
{
    if (!m_spParameters)
        return;
    const Parameters& params = *m_spParameters;
    // A copy, because fnSet may replace the name below; the comparison near the end needs the old
    // text.
    const Str strGameBefore = params.m_strGameName;
    // The pointer to member lets one lambda write either string. Writes go through Update because
    // params is a const view.
    const auto fnSet = [this](Str Parameters::*pField, const Str& strValue) {
        m_spParameters.Update([&](Parameters& changed) { changed.*pField = strValue; });
    };
    // Either id selects the tournament branch. Once it is selected, a missing record leaves name
    // and type as they were; the sit-and-go and cash branches are not tried instead.
    const uint64_t uTournament = params.m_uTournamentId != 0 ? params.m_uTournamentId : params.m_uSngTournamentId;
    CKtvVariant tournament;
    __SCashGameDBTableRecord__ cashGame;
    IKtvPokerDBCashGamesTable* pCashGames = TableOf<IKtvPokerDBCashGamesTable>(m_pAppDB);
    if (uTournament != 0) {
        if (TournamentRecord(m_pAppDB, uTournament, tournament)) {
            // The two keys are read independently: a record with "game" but no "type" changes the
            // name and keeps the old type.
            if (const CKtvVariant* pGame = dbread::Find(tournament, "game"))
                fnSet(&Parameters::m_strGameName, dbread::String(pGame));
            if (const CKtvVariant* pType = dbread::Find(tournament, "type"))
                fnSet(&Parameters::m_strGameType, dbread::String(pType));
        }
    } else if (params.m_nSngId >= 1) {
        ShowSNGBuyInPopup(false);
        // The refresh is requested only while the table has no id of its own. The lookup that
        // follows works with whatever the queues table holds at that moment, and keeps the old
        // name and type if the queue is not there.
        if (params.m_nQueuedSngId > 0 && m_uTableId == 0)
            pokerapi::RefreshSNGQueues();
        IKtvPokerDBSNGQueuesTable* pQueues = TableOf<IKtvPokerDBSNGQueuesTable>(m_pAppDB);
        if (const auto spQueue = pQueues ? pQueues->GetQueueById(static_cast<uint32_t>(params.m_nSngId)) : nullptr) {
            fnSet(&Parameters::m_strGameName, spQueue->GetGame());
            fnSet(&Parameters::m_strGameType, spQueue->GetGameType());
        }
    } else if (params.m_nCashGameId != 0 && pCashGames &&
               pCashGames->GetCashGameRecord(static_cast<uint32_t>(params.m_nCashGameId), cashGame)) {
        fnSet(&Parameters::m_strGameName, cashGame.m_strGame);
        fnSet(&Parameters::m_strGameType, cashGame.m_strType);
    }
    // Repeated calls with the same name end here, so the seats are not rebuilt for nothing. A
    // change of the type alone ends here too, with the new type already stored.
    if (params.m_strGameName == strGameBefore)
        return;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (pState) {
        // The comparison is exact: "Omaha" gives 1 and every other name gives 0. It is set before
        // ReconfigurePlayers, so the seats are rebuilt with the new game type already in the
        // state.
        pState->SetActiveGameType(params.m_strGameName == "Omaha" ? 1 : 0);
        ReconfigurePlayers(pState->GetSeatsCount());
    }
    if (m_spInfoCtrl)
        m_spInfoCtrl->ResetGameInfo();
}

// Each key overrides its member only when it is present with a fitting type; otherwise the member
// keeps its earlier value, so a partial configuration does not reset the rest.
void CKtvPokerTableBase::ReadAdditionalCommonConfigValues(const CKtvVariant& config)
{
    // The type asked for only separates BOOL from everything else. A key asked for as INT64 is
    // accepted in any form that dbread::IsNumber takes.
    auto find = [&](const char* pszKey, CKtvVariant::Type eType) -> const CKtvVariant* {
        const CKtvVariant* pValue = dbread::Find(config, pszKey);
        if (!pValue)
            return nullptr;
        if (eType == CKtvVariant::Type::BOOL)
            return pValue->GetType() == CKtvVariant::Type::BOOL ? pValue : nullptr;
        return dbread::IsNumber(pValue) ? pValue : nullptr;
    };
    // A false or missing key leaves the mode untouched. When it is true, the application's
    // disabling flag wins and gives -1; without that flag the user's cached setting is taken.
    if (const CKtvVariant* p = find("enableHeroHandCardsFaceDownMode", CKtvVariant::Type::BOOL); p && p->AsBool())
        m_nHeroFaceDownMode = AppConfigFlag(m_pAppDB, "dealHeroHandCardsFaceDownDisabled")
                                  ? -1
                                  : m_settingsCache.GetHeroDealHandCardsFaceDownMode();
    // "avatarAlwaysVisible" is read where the avatars' visibility is asked (IsAvatarVisible).
    if (const CKtvVariant* p = find("timeDistributeWinningDelay", CKtvVariant::Type::INT64))
        m_nWinningsDelayMs = dbread::Int64(p);
    if (const CKtvVariant* p = find("timeManualRabbitHuntActivationPeriod", CKtvVariant::Type::INT64))
        m_nManualRabbitHuntActivationMs = dbread::Int64(p);
    if (const CKtvVariant* p = find("timeRabbitHuntMaxVisible", CKtvVariant::Type::INT64))
        m_nRabbitHuntDisplayMs = dbread::Int64(p);
    // CreateLayoutStageUIElements picks the loyalty widget's container by this flag, so the
    // configuration has to be read before the layout elements are made.
    if (const CKtvVariant* p = find("useLoyalty2026", CKtvVariant::Type::BOOL))
        m_bUseLoyalty2026 = p->AsBool();
    if (const CKtvVariant* p = find("timeLeftUntilTimelimitExpiresToShowWarningMessage", CKtvVariant::Type::INT64))
        m_uTimeLimitWarningThreshold = dbread::UInt(p);
    // This flag comes from the application's configuration table, not from config, and is assigned
    // on every call: once the entry is gone, the flag returns to false.
    m_bRabbitHuntDisabled = AppConfigFlag(m_pAppDB, "disableRabbitHuntFeature");
}

// Gives the themed background or 0 for none. The id already kept in the parameters comes first,
// then the tournament's record, then today's specials. With bStore a found id is kept in the
// parameters; without it the call changes nothing.
int32_t CKtvPokerTableBase::ThemedTournamentBackgroundId(bool bStore)
{
    // The user's setting is tested before the stored id, so switching themed backgrounds off also
    // hides an id that was stored earlier.
    if (!m_spParameters || m_spParameters->m_uTournamentId == 0 || !m_settingsCache.GetThemedMttBackgroundsEnabled())
        return 0;
    if (m_spParameters->m_nTournamentBackgroundId > 0)
        return m_spParameters->m_nTournamentBackgroundId;
    CKtvVariant record;
    if (!TournamentRecord(m_pAppDB, m_spParameters->m_uTournamentId, record))
        return 0;
    // A themedBackground of 12 is final. A missing key, a text, 0 or -3 lets the daily specials be
    // asked through the tags.
    const CKtvVariant* pThemed = dbread::Find(record, "themedBackground");
    int32_t nThemed = dbread::IsNumber(pThemed) ? dbread::Int(pThemed) : 0;
    // Today's specials by the tournament's tags; tags of another kind than a list are none.
    if (const CKtvVariant* pTags = dbread::Find(record, "tournamentTags");
        nThemed <= 0 && m_pDailySpecialsItem && dbread::IsVector(pTags))
        nThemed = m_pDailySpecialsItem->GetTodayTournamentBackgroundId(pTags->AsVector(), 0);
    if (nThemed <= 0)
        return 0;
    // From now on the stored id answers before the database is read, so a later change in the
    // record is not seen while it stays stored.
    if (bStore)
        m_spParameters.Update([nThemed](Parameters& changed) { changed.m_nTournamentBackgroundId = nThemed; });
    return nThemed;
}

// Asks the sources in order and returns the first positive id: themed tournament, today's cash
// special, the user's choice, the texture service's default, then the default in data. The player
// profile comes last, and its answer is returned as it is, positive or not.
int32_t CKtvPokerTableBase::GetTableBackgroundId(const CKtvVariant& data)
{
    // Called with true, so this query also writes a newly found themed id into the parameters.
    if (const int32_t nThemed = ThemedTournamentBackgroundId(true); nThemed > 0)
        return nThemed;
    // The last value a source gave that was not positive, when the player profile cannot be asked.
    std::optional<int32_t> nLast;
    // Notes a source's value; true when it is the background.
    auto isPositive = [&nLast](int32_t nId) {
        nLast = nId;
        return nId > 0;
    };
    // Only a cash table takes a daily-specials background here; a sit-and-go takes none.
    if (m_pDailySpecialsItem && m_spParameters && m_spParameters->m_nCashGameId > 0 &&
        m_settingsCache.GetThemedCashGamesBackgroundsEnabled() &&
        isPositive(m_pDailySpecialsItem->GetTodayCashGameBackgroundId(m_spParameters->m_nCashGameId)))
        return *nLast;
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService)) {
        auto* pTextures = static_cast<IKtvPokerTextureServices*>(pService);
        // The service's default is asked only when the user's choice is not positive.
        if (isPositive(pTextures->GetUserSelectedBackgroundId()) || isPositive(pTextures->GetDefaultBackgroundId()))
            return *nLast;
    }
    const CKtvVariant* pDefault = dbread::Find(data, "default_background_id");
    if (pDefault && isPositive(dbread::Int(pDefault)))
        return *nLast;
    if (IKtvPokerDBPlayerProfileTable* pProfile = TableOf<IKtvPokerDBPlayerProfileTable>(m_pAppDB))
        return pProfile->GetPlayerBackgroundId();
    // Reached only without a profile table. If the user's choice was -1 and the service's default
    // 0, the result is 0, the last value noted; 1 is returned only when no source gave a value.
    return nLast.value_or(1);
}

// Only tournament tables listen. The method may be called again: the former listener is taken off
// the state first, otherwise one change would be handled twice.
void CKtvPokerTableBase::ListenForTableBackgroundChanges()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pState || !m_spParameters || m_spParameters->m_uTournamentId == 0)
        return;
    if (m_spBackgroundChangedListener)
        pState->RemoveEventListener(m_spBackgroundChangedListener);
    // The lambda holds a bare this, so the listener must not stay on the state longer than the
    // table lives.
    m_spBackgroundChangedListener = libzarn::CEventListener::Create(
        CKtvPokerDataTableState::EVENT_TABLE_BACKGROUND_CHANGED,
        [this](libzarn::IEvent* pEvent) { OnTableBackgroudChangedEvent(pEvent); });
    pState->AddEventListener(m_spBackgroundChangedListener);
}

void CKtvPokerTableBase::OnTableBackgroudChangedEvent(libzarn::IEvent* /*pEvent*/)
{
    if (!m_spParameters || m_spParameters->m_uTournamentId == 0 || !m_settingsCache.GetThemedMttBackgroundsEnabled())
        return;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // Without a state the id is 0, which is treated like a state that names no tournament
    // background.
    int32_t nId = pState ? pState->GetMTTBackgroundId() : 0;
    // The fallback still honours an id stored in the parameters: if the state says 0 and 7 is
    // stored, ThemedTournamentBackgroundId returns 7 and the table keeps it. The empty variant
    // means the definition's default plays no part here.
    if (nId == 0)
        nId = GetTableBackgroundId(CKtvVariant());
    else if (nId != m_spParameters->m_nTournamentBackgroundId)
        m_spParameters.Update([nId](Parameters& changed) { changed.m_nTournamentBackgroundId = nId; });
    if (m_spBackgroundCtrl)
        m_spBackgroundCtrl->SetBackgroundId(nId);
}

// The answer is 0 on every path, whether or not the choice was applied. Without a state the type
// is -1, which matches neither constant, so only the replayer test can refuse the choice.
int CKtvPokerTableBase::OnNotifyTableBackgroundChangedByUser(const CKtvVariant& payload)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const int32_t nTableType = pState ? pState->GetTableType() : -1;
    if (nTableType == kMultiplierSngTableType || IsReplayerTable())
        return 0;
    // Asked with false: a refused choice must not have the side effect of storing the themed id.
    if (nTableType == kTournamentTableType && ThemedTournamentBackgroundId(false) > 0)
        return 0;
    const CKtvVariant* pId = dbread::Find(payload, "id");
    // An id that is missing or not a number becomes 0 and is ignored like any id that is not
    // positive.
    const int32_t nId = dbread::IsNumber(pId) ? dbread::Int(pId) : 0;
    if (nId > 0 && m_spBackgroundCtrl)
        m_spBackgroundCtrl->SetBackgroundId(nId);
    return 0;
}

} // namespace ktvpokerlib
