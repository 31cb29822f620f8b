/*
 * Watches the cash game and tournament ticket tables and broadcasts a message when tickets appear
 * that match a configured record and are newer than the record's seen mark. Initialisation copies
 * the definitions, and each start merges them with the server's overrides into filter records and
 * requests the tickets. From there OnMessage drives the work: ticket updates are evaluated once
 * the user settings, which hold the marks, are synchronised. A mark moves at once, or when one of
 * the record's completion messages arrives. An empty announcement closes the start-up check, after
 * which a service with nothing left to watch stops itself.
 */
#include "pokerlib/services/tickets/CKtvNewTicketAwardService.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"

namespace ktvpokerlib {

// The one settings key for all marks: a map from the record id as text to the creation time of the
// newest ticket handled. Overrides are keyed by the id alone too, so ids need to be distinct
// across the cash and tournament definitions.
const TKtvString<char> CKtvNewTicketAwardService::KEY_SETTINGS_STORAGE = "ktvNewTicketAwardService";

namespace {

using VariantVector = CKtvVariant::VariantVector;

TKtvString<char> IdText(int32_t nId)
{
    // The longest int32_t text, "-2147483648", takes 11 characters and the terminator, so 16 bytes
    // cannot truncate.
    char szId[16];
    std::snprintf(szId, sizeof(szId), "%d", nId);
    return szId;
}

// The value of the override filter when it has the key, else of the definition's filter.
const CKtvVariant* Pick(const CKtvVariant* pOverride, const CKtvVariant* pFilter, const char* pszKey)
{
    // Precedence goes by presence, not content: an override holding an empty text still wins,
    // which lets the server switch off a test that the definition sets.
    if (const CKtvVariant* pValue = pOverride ? dbread::Find(*pOverride, pszKey) : nullptr)
        return pValue;
    return pFilter ? dbread::Find(*pFilter, pszKey) : nullptr;
}

// A missing value leaves the target as it was, so a record keeps its default. With bLower the
// wanted text is lowered here once, and CommonFilterPasses lowers the ticket name to match.
void ReadText(TKtvString<char>& strOut, const CKtvVariant* pValue, bool bLower = false)
{
    if (!pValue)
        return;
    strOut = dbread::String(pValue);
    if (bLower)
        strOut.ToLower();
}

// Returns a copy of the pointer vector; the values behind it are shared. Anything other than a
// vector, null included, gives an empty result, so callers can loop without checking the type.
VariantVector Elements(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : VariantVector{};
}

TKtvString<char> Lower(TKtvString<char> strText)
{
    strText.ToLower();
    return strText;
}

} // namespace

// Fails before changing anything when the configuration has no block for this service. A missing
// database or table is no failure: its pointer stays null and the later steps test for that.
bool CKtvNewTicketAwardService::InitializeService(const CKtvVariant& config)
{
    const CKtvVariant* pBlock = dbread::Find(config, "newTicketAwardService");
    if (!pBlock)
        return false;
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        m_pUserSettingsTable = QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDatabase);
        m_pTournamentTicketsTable = QueryAppDBTable<IKtvPokerDBTournamentTicketsTable>(*spDatabase);
        m_pCashGamesTicketsTable = QueryAppDBTable<IKtvPokerDBCashGamesTicketsTable>(*spDatabase);
        if (IKtvCommonDBAppConfigTable* pAppConfig = QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase)) {
            // The disabled lists and the overrides are kept as pointers into this stored value,
            // not as copies. It has to stay in place for as long as StartService may build records
            // from it.
            CKtvVariant* pServer = nullptr;
            if (pAppConfig->GetValueRaw("newTicketAwardService", pServer) && pServer) {
                if (const CKtvVariant* p = dbread::Find(*pServer, "disableCashGamesRecords"); dbread::IsVector(p))
                    m_pDisabledCashRecords = &p->AsVector();
                if (const CKtvVariant* p = dbread::Find(*pServer, "disableTournamentsRecords"); dbread::IsVector(p))
                    m_pDisabledTournamentsRecords = &p->AsVector();
                m_pRecordOverrides = dbread::Find(*pServer, "records");
            }
        }
    }
    // An absent key leaves the member's default in force.
    if (const CKtvVariant* p = dbread::Find(*pBlock, "requestCashGamesTickets"))
        m_bRequestCashGamesTickets = dbread::Bool(p, true);
    if (const CKtvVariant* p = dbread::Find(*pBlock, "requestTournamentsTickets"))
        m_bRequestTournamentsTickets = dbread::Bool(p, true);
    // Own copies: the start-up definition may go before the service.
    for (const auto& spDef : Elements(dbread::Find(*pBlock, "cashgames")))
        m_vecCashGamesDefs.push_back(std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(spDef ? *spDef : CKtvVariant())));
    for (const auto& spDef : Elements(dbread::Find(*pBlock, "tournaments")))
        m_vecTournamentsDefs.push_back(
            std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(spDef ? *spDef : CKtvVariant())));
    return true;
}

void CKtvNewTicketAwardService::DestroyService() { StopService(); }

bool CKtvNewTicketAwardService::IsDisabled(const VariantVector* pDisabled, int32_t nId) const
{
    if (!pDisabled)
        return false;
    // Null entries are skipped. An entry that falls back to 0 disables nothing, because both
    // callers have already turned away ids of 0 and below.
    return std::any_of(pDisabled->begin(), pDisabled->end(),
                       [nId](const auto& spId) { return spId && dbread::Int(spId.get(), 0) == nId; });
}

const CKtvVariant* CKtvNewTicketAwardService::FindOverride(int32_t nId) const
{
    return m_pRecordOverrides ? dbread::Find(*m_pRecordOverrides, IdText(nId).c_str()) : nullptr;
}

// Fills the tests that cash and tournament records share, each key chosen separately. An override
// that sets only "nameConsists" therefore leaves the definition's time window in force.
void CKtvNewTicketAwardService::ReadCommonFilter(__STicketFilterRecordBase__& record, const CKtvVariant* pFilter,
                                                 const CKtvVariant* pOverrideFilter)
{
    if (const CKtvVariant* p = Pick(pOverrideFilter, pFilter, "timeCreatedFrom"))
        record.m_uTimeCreatedFrom = dbread::UInt64(p, 0);
    if (const CKtvVariant* p = Pick(pOverrideFilter, pFilter, "timeCreatedUpTo"))
        record.m_uTimeCreatedUpTo = dbread::UInt64(p, 0);
    ReadText(record.m_strNameStartsWith, Pick(pOverrideFilter, pFilter, "nameStartsWith"));
    ReadText(record.m_strNameConsists, Pick(pOverrideFilter, pFilter, "nameConsists"));
    ReadText(record.m_strNameStartsWithNoCase, Pick(pOverrideFilter, pFilter, "nameStartsWithNoCase"), true);
    ReadText(record.m_strNameConsistsNoCase, Pick(pOverrideFilter, pFilter, "nameConsistsNoCase"), true);
}

// Turns the copied definitions into records, leaving out those without a positive id or on the
// server's disabled list. It runs at each start because StopService empties the records.
void CKtvNewTicketAwardService::BuildCashRecords()
{
    for (const auto& spDef : m_vecCashGamesDefs) {
        const CKtvVariant* pId = spDef ? dbread::Find(*spDef, "id") : nullptr;
        if (!pId)
            continue;
        const int32_t nId = dbread::Int(pId, 0);
        if (nId <= 0 || IsDisabled(m_pDisabledCashRecords, nId))
            continue;
        const CKtvVariant* pOverride = FindOverride(nId);
        const CKtvVariant* pOverrideFilter = pOverride ? dbread::Find(*pOverride, "ticketFilter") : nullptr;
        __SCashGameTicketFilterRecord__ record;
        const CKtvVariant* pOnce = pOverride ? dbread::Find(*pOverride, "checkOnceOnStart") : nullptr;
        record.m_bCheckOnceOnStart = dbread::Bool(pOnce ? pOnce : dbread::Find(*spDef, "checkOnceOnStart"), false);
        // The override's filter is consulted only when the definition has a filter itself. Without
        // one the record keeps its defaults.
        if (const CKtvVariant* pFilter = dbread::Find(*spDef, "ticketFilter")) {
            const CKtvVariant* pTurnOver = pOverride ? dbread::Find(*pOverride, "currentTurnOver") : nullptr;
            if (!pTurnOver)
                pTurnOver = dbread::Find(*pFilter, "currentTurnOver");
            if (pTurnOver)
                record.m_nCurrentTurnOver = dbread::Int(pTurnOver, -1);
            ReadText(record.m_strGameType, Pick(pOverrideFilter, pFilter, "gameType"));
            ReadText(record.m_strGameVariant, Pick(pOverrideFilter, pFilter, "gameVariant"));
            if (const CKtvVariant* pCodes = Pick(pOverrideFilter, pFilter, "promoCode")) {
                // The promo code may be one text or a list of texts. A single text is no vector,
                // so the loop below then adds nothing.
                if (pCodes->GetType() == CKtvVariant::Type::STRING)
                    record.m_vecPromoCodes.push_back(pCodes->AsString());
                for (const auto& spCode : Elements(pCodes)) {
                    if (spCode && spCode->GetType() == CKtvVariant::Type::STRING)
                        record.m_vecPromoCodes.push_back(spCode->AsString());
                }
            }
            ReadCommonFilter(record, pFilter, pOverrideFilter);
        }
        // Messages and completion ids come from the definition alone; an override cannot change
        // them.
        record.m_vecBroadcastMessages = Elements(dbread::Find(*spDef, "broadcastMsgId"));
        record.m_vecCompletionMsgIds = Elements(dbread::Find(*spDef, "completionMsgId"));
        // When two definitions share an id, the later one replaces the earlier.
        m_mapCashRecords[nId] = std::move(record);
    }
}

void CKtvNewTicketAwardService::BuildTournamentsRecords()
{
    for (const auto& spDef : m_vecTournamentsDefs) {
        const CKtvVariant* pId = spDef ? dbread::Find(*spDef, "id") : nullptr;
        const CKtvVariant* pFilter = spDef ? dbread::Find(*spDef, "ticketFilter") : nullptr;
        // The definition itself must name inclusive tags, even if the override would supply them,
        // because HandleTournamentsTicketsUpdate selects its tickets by tag.
        if (!pId || !pFilter || !dbread::Find(*pFilter, "ticketsInclusiveTags"))
            continue;
        const int32_t nId = dbread::Int(pId, 0);
        if (nId <= 0 || IsDisabled(m_pDisabledTournamentsRecords, nId))
            continue;
        const CKtvVariant* pOverride = FindOverride(nId);
        const CKtvVariant* pOverrideFilter = pOverride ? dbread::Find(*pOverride, "ticketFilter") : nullptr;
        __STournamentsTicketFilterRecord__ record;
        const CKtvVariant* pOnce = pOverride ? dbread::Find(*pOverride, "checkOnceOnStart") : nullptr;
        record.m_bCheckOnceOnStart = dbread::Bool(pOnce ? pOnce : dbread::Find(*spDef, "checkOnceOnStart"), false);
        record.m_vecInclusiveTags = Elements(Pick(pOverrideFilter, pFilter, "ticketsInclusiveTags"));
        const CKtvVariant* pExclusive = pOverrideFilter ? dbread::Find(*pOverrideFilter, "ticketsExclusiveTags") : nullptr;
        record.m_vecExclusiveTags = Elements(pExclusive ? pExclusive : dbread::Find(*spDef, "ticketsExclusiveTags"));
        ReadCommonFilter(record, pFilter, pOverrideFilter);
        record.m_vecBroadcastMessages = Elements(dbread::Find(*spDef, "broadcastMsgId"));
        record.m_vecCompletionMsgIds = Elements(dbread::Find(*spDef, "completionMsgId"));
        m_mapTournamentsRecords[nId] = std::move(record);
    }
}

// Builds the records, requests the tickets and decides which first updates to wait for. True does
// not mean the service is still running: with nothing to wait for, it announces the end of the
// check and stops within this call.
bool CKtvNewTicketAwardService::StartService()
{
    if (m_bStarted)
        return false;
    BuildCashRecords();
    m_bCashFirstCheckPending = false;
    if (m_bRequestCashGamesTickets && m_pCashGamesTicketsTable) {
        RequestCashGamesTickets();
        // The request goes out even without records, but the start-up check waits for an update
        // only if some record will examine it.
        m_bCashFirstCheckPending = !m_mapCashRecords.empty();
    }
    BuildTournamentsRecords();
    m_bTournamentsFirstCheckPending = false;
    if (m_bRequestTournamentsTickets && m_pTournamentTicketsTable) {
        RequestTournamentsTickets();
        m_bTournamentsFirstCheckPending = !m_mapTournamentsRecords.empty();
    }
    // Has to be set before the StopService call below, which returns early on a service that is
    // not started.
    m_bStarted = true;
    if (!m_bCashFirstCheckPending && !m_bTournamentsFirstCheckPending) {
        Broadcast(ZRM_KTVPOKERLIB_NEW_TICKET_AWARD, CKtvVariant());
        StopService();
        return true;
    }
    // If the settings are not synchronised yet, OnMessage loads the marks when their update
    // message arrives.
    if (m_pUserSettingsTable && m_pUserSettingsTable->IsSyncedWithServerStorage())
        LoadSeenMarks();
    return true;
}

// Requires the settings table, which both callers check. Settings without a stored map still count
// as synchronised: marks then read as 0, and every ticket created after time 0 is new.
void CKtvNewTicketAwardService::LoadSeenMarks()
{
    CKtvVariant marks;
    if (m_pUserSettingsTable->GetValue(KEY_SETTINGS_STORAGE, marks) && marks.GetType() == CKtvVariant::Type::MAP)
        m_varSeenMarks = CKtvVariant().CopyFrom(marks);
    m_bSettingsSynced = true;
}

bool CKtvNewTicketAwardService::StopService()
{
    if (!m_bStarted)
        return false;
    // An empty map is not written, so stopping before the marks were loaded cannot overwrite the
    // stored ones. The member is reset to an empty map rather than a default variant because AsMap
    // is called on it.
    if (m_pUserSettingsTable && !m_varSeenMarks.AsMap().empty()) {
        m_pUserSettingsTable->SetValue(KEY_SETTINGS_STORAGE, m_varSeenMarks);
        m_varSeenMarks = CKtvVariant(CKtvVariant::VariantMap{});
    }
    m_mapCashRecords.clear();
    m_mapTournamentsRecords.clear();
    // Announcements still waiting for completion are dropped without moving their marks, so their
    // tickets count as new after the next start.
    m_mapPendingCompletions.clear();
    m_bCashFirstCheckPending = true;
    m_bTournamentsFirstCheckPending = true;
    m_bSettingsSynced = false;
    m_bCashUpdateReceived = false;
    m_bTournamentsUpdateReceived = false;
    m_bStarted = false;
    return true;
}

// Takes in settings, ticket and completion messages while started. It returns -1 in every case,
// whether or not the message was used.
int CKtvNewTicketAwardService::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&)
{
    if (!m_bStarted)
        return -1;
    if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
        // The marks are loaded once per start. Later settings updates are ignored here, so they
        // cannot replace marks moved in the meantime.
        if (!m_bSettingsSynced && m_pUserSettingsTable && m_pUserSettingsTable->IsSyncedWithServerStorage()) {
            LoadSeenMarks();
            // Catches up on ticket updates that came before the marks and were merely noted.
            if (m_bTournamentsUpdateReceived)
                OnTournamentsGamesTicketsUpdateMessageHandler();
            // The tournament pass may have ended the start-up check and stopped the service, so
            // the state is tested again before the cash pass.
            if (m_bStarted && m_bCashUpdateReceived)
                OnCashGamesTicketsUpdateMessageHandler();
        }
    } else if (nId == ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED) {
        OnCashGamesTicketsUpdateMessageHandler();
    } else if (nId == ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED) {
        OnTournamentsGamesTicketsUpdateMessageHandler();
    } else {
        // Any other id is tried as a completion id. A completion id equal to one of the three
        // handled above would never get here.
        Complete(nId);
    }
    return -1;
}

void CKtvNewTicketAwardService::OnCashGamesTicketsUpdateMessageHandler()
{
    // Noted before the settings test, so that an early update is replayed once the marks are
    // loaded.
    m_bCashUpdateReceived = true;
    if (!m_bSettingsSynced)
        return;
    // The pending flag is still set during the first pass, which is how records with
    // checkOnceOnStart get removed. CloseStartupCheck must come after, since it clears the flag.
    HandleCashGamesTicketsUpdate(m_bCashFirstCheckPending);
    CloseStartupCheck(m_bCashFirstCheckPending, m_bTournamentsFirstCheckPending);
}

void CKtvNewTicketAwardService::OnTournamentsGamesTicketsUpdateMessageHandler()
{
    m_bTournamentsUpdateReceived = true;
    if (!m_bSettingsSynced)
        return;
    HandleTournamentsTicketsUpdate(m_bTournamentsFirstCheckPending);
    CloseStartupCheck(m_bTournamentsFirstCheckPending, m_bCashFirstCheckPending);
}

// Ends one half of the start-up check. If the cash update comes first, its flag is cleared and
// nothing is sent; the tournament update then finds no other half pending and sends the empty
// announcement. Later updates return at the first test, so it goes out once per start.
void CKtvNewTicketAwardService::CloseStartupCheck(bool& bThisPending, bool bOtherPending)
{
    if (!bThisPending)
        return;
    bThisPending = false;
    if (bOtherPending)
        return;
    Broadcast(ZRM_KTVPOKERLIB_NEW_TICKET_AWARD, CKtvVariant());
    // A pending completion keeps the service running even without records, because Complete still
    // has to receive the message and store the mark.
    if (m_mapCashRecords.empty() && m_mapTournamentsRecords.empty() && m_mapPendingCompletions.empty())
        StopService();
}

uint64_t CKtvNewTicketAwardService::SeenMark(int32_t nRecordId) const
{
    return dbread::UInt64(dbread::Find(m_varSeenMarks, IdText(nRecordId).c_str()), 0);
}

// Writes the whole map under one key, so running before LoadSeenMarks would lose the other
// records' marks. The update handlers prevent that by waiting for the settings.
void CKtvNewTicketAwardService::StoreMark(int32_t nRecordId, uint64_t uMark)
{
    m_varSeenMarks.AddToMap(IdText(nRecordId).c_str(), static_cast<unsigned long long>(uMark));
    if (m_pUserSettingsTable)
        m_pUserSettingsTable->SetValue(KEY_SETTINGS_STORAGE, m_varSeenMarks);
}

bool CKtvNewTicketAwardService::CommonFilterPasses(const __STicketFilterRecordBase__& record,
                                                   const TKtvString<char>& strName, uint64_t uCreated, uint32_t uId)
{
    // A bound of 0 is no bound, and both ends are inclusive: with 100 and 200, tickets created at
    // 100 and 200 pass while 99 and 201 fail.
    if (record.m_uTimeCreatedFrom != 0 && record.m_uTimeCreatedFrom > uCreated)
        return false;
    if (record.m_uTimeCreatedUpTo != 0 && record.m_uTimeCreatedUpTo < uCreated)
        return false;
    if (!record.m_strNameStartsWith.empty() && !strName.starts_with(record.m_strNameStartsWith))
        return false;
    if (!record.m_strNameConsists.empty() && strName.find(record.m_strNameConsists) == TKtvString<char>::npos)
        return false;
    // One lowered copy serves both tests. When only one text is set, the other test relies on an
    // empty text matching every name.
    if (!record.m_strNameStartsWithNoCase.empty() || !record.m_strNameConsistsNoCase.empty()) {
        const TKtvString<char> strLower = Lower(strName);
        if (!strLower.starts_with(record.m_strNameStartsWithNoCase))
            return false;
        if (strLower.find(record.m_strNameConsistsNoCase) == TKtvString<char>::npos)
            return false;
    }
    // A ticket without an id is refused, since the id is what the announcement carries.
    return uId != 0;
}

bool CKtvNewTicketAwardService::CashTicketPasses(const __SCashGameTicketFilterRecord__& record,
                                                 const CCashGameTicketDBTableRecord& ticket)
{
    if (ticket.m_eStatus != CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_ACTIVE)
        return false;
    // A negative value switches this test off, whereas 0 is a real condition: it accepts only
    // tickets with a flop count of 0.
    if (record.m_nCurrentTurnOver >= 0 && static_cast<int64_t>(record.m_nCurrentTurnOver) != ticket.m_uFlopsPlayed)
        return false;
    // A ticket without the entry is for every game.
    auto passes = [&ticket](const TKtvString<char>& strWanted, const char* pszKey) {
        const auto it = ticket.m_mapRestrictions.find(pszKey);
        // An empty wanted text accepts any ticket, and a null entry counts as absent. The null
        // test must precede the dereference.
        return strWanted.empty() || it == ticket.m_mapRestrictions.end() || !it->second ||
               dbread::String(it->second.get()) == strWanted;
    };
    if (!passes(record.m_strGameType, "game") || !passes(record.m_strGameVariant, "variant"))
        return false;
    // The ticket's extra text must equal one of the codes exactly, including case; an empty list
    // accepts all.
    if (!record.m_vecPromoCodes.empty() &&
        std::find(record.m_vecPromoCodes.begin(), record.m_vecPromoCodes.end(), ticket.m_strExtraText) ==
            record.m_vecPromoCodes.end())
        return false;
    return CommonFilterPasses(record, ticket.m_strName, ticket.m_ullCreated, ticket.m_uId);
}

void CKtvNewTicketAwardService::HandleCashGamesTicketsUpdate(bool bFirstCheck)
{
    if (m_mapCashRecords.empty() || !m_pCashGamesTicketsTable)
        return;
    std::vector<CCashGameTicketDBTableRecord> vecTickets;
    // One unfiltered read serves all records, as the filters are applied here in memory.
    m_pCashGamesTicketsTable->GetTicketsListByGameFilter(vecTickets, 0, CKtvVariant(CKtvVariant::VariantMap{}));
    for (auto it = m_mapCashRecords.begin(); it != m_mapCashRecords.end();) {
        const uint64_t uSeen = SeenMark(it->first);
        uint64_t uMark = uSeen;
        std::vector<STempTicketDataForSort> vecMatches;
        for (const CCashGameTicketDBTableRecord& ticket : vecTickets) {
            // Only tickets strictly newer than the mark count. With a mark of 1000, tickets
            // created at 1000, 1005 and 1010 give two matches and a new mark of 1010.
            if (!CashTicketPasses(it->second, ticket) || ticket.m_ullCreated <= uSeen)
                continue;
            vecMatches.push_back({static_cast<int64_t>(ticket.m_uId), ticket.m_llMaxGameBuyIn, ticket.m_ullExpires});
            uMark = std::max(uMark, ticket.m_ullCreated);
        }
        Announce(it->first, it->second, vecMatches, uMark, true);
        // A record with checkOnceOnStart goes after the first pass whether or not it matched. The
        // iterator returned by erase continues the loop, as the old one is no longer valid.
        it = bFirstCheck && it->second.m_bCheckOnceOnStart ? m_mapCashRecords.erase(it) : std::next(it);
    }
}

void CKtvNewTicketAwardService::HandleTournamentsTicketsUpdate(bool bFirstCheck)
{
    if (m_mapTournamentsRecords.empty() || !m_pTournamentTicketsTable)
        return;
    for (auto it = m_mapTournamentsRecords.begin(); it != m_mapTournamentsRecords.end();) {
        IKtvPokerDBTournamentTicketsTable::RecordList vecTickets;
        // The table is queried per record because the tags differ; the remaining tests and the
        // mark work as for cash tickets.
        m_pTournamentTicketsTable->GetTicketsByTags(vecTickets, it->second.m_vecInclusiveTags,
                                                    it->second.m_vecExclusiveTags, true);
        const uint64_t uSeen = SeenMark(it->first);
        uint64_t uMark = uSeen;
        std::vector<STempTicketDataForSort> vecMatches;
        for (const CTournamentTicketDBTableRecord& ticket : vecTickets) {
            if (!CommonFilterPasses(it->second, ticket.m_strName, ticket.m_nCreated, ticket.m_uId) ||
                ticket.m_nCreated <= uSeen)
                continue;
            vecMatches.push_back({static_cast<int64_t>(ticket.m_uId), ticket.m_llAmount, ticket.m_nExpires});
            uMark = std::max(uMark, ticket.m_nCreated);
        }
        Announce(it->first, it->second, vecMatches, uMark, false);
        it = bFirstCheck && it->second.m_bCheckOnceOnStart ? m_mapTournamentsRecords.erase(it) : std::next(it);
    }
}

// Sends the record's messages for its best new ticket and settles when the mark moves: at once
// without completion ids, else when Complete sees one of them. A record without messages leaves
// its mark untouched.
void CKtvNewTicketAwardService::Announce(int32_t nRecordId, const __STicketFilterRecordBase__& record,
                                         std::vector<STempTicketDataForSort>& vecMatches, uint64_t uMark,
                                         bool bWithCount)
{
    if (vecMatches.empty() || record.m_vecBroadcastMessages.empty())
        return;
    std::stable_sort(vecMatches.begin(), vecMatches.end(),
                     [](const STempTicketDataForSort& a, const STempTicketDataForSort& b) {
                         // The higher value wins, then the earlier expiry. Of 300 expiring at 50,
                         // 500 at 200 and 500 at 100, the last comes first and its id is
                         // announced.
                         if (a.m_llPrimaryKey != b.m_llPrimaryKey)
                             return a.m_llPrimaryKey > b.m_llPrimaryKey;
                         return a.m_uExpiry < b.m_uExpiry;
                     });
    bool bPending = false;
    for (const auto& spId : record.m_vecCompletionMsgIds) {
        const int32_t nCompletionId = dbread::Int(spId.get(), 0);
        // An id still awaited holds this announcement back. With a single id awaited for mark
        // 1010, a ticket created at 1020 stays silent; after completion the mark is 1010, so the
        // next update finds that ticket again.
        if (m_mapPendingCompletions.count(nCompletionId))
            bPending = true;
        else
            m_mapPendingCompletions[nCompletionId] = {nRecordId, uMark};
    }
    if (bPending)
        return;
    for (const auto& spMessage : record.m_vecBroadcastMessages) {
        // Each message is a vector: the id to broadcast first, then an optional payload template.
        const CKtvVariant* pId = spMessage ? dbread::At(*spMessage, 0) : nullptr;
        if (!dbread::IsNumber(pId))
            continue;
        CKtvVariant payload(CKtvVariant::VariantMap{});
        // A template that is not a map cannot carry the ticket: the payload starts empty then.
        if (const CKtvVariant* pTemplate = dbread::At(*spMessage, 1); dbread::IsMap(pTemplate))
            payload.CopyFrom(*pTemplate);
        payload.AddToMap("ticketId", static_cast<unsigned long long>(vecMatches.front().m_llTicketId));
        if (bWithCount)
            payload.AddToMap("newTicketsCount", static_cast<int>(vecMatches.size()));
        Broadcast(dbread::Int(pId, 0), payload);
    }
    // With completion ids the mark stays put, so an announcement that is never completed is
    // repeated after a restart.
    if (record.m_vecCompletionMsgIds.empty())
        StoreMark(nRecordId, uMark);
}

void CKtvNewTicketAwardService::Complete(int nId)
{
    const auto it = m_mapPendingCompletions.find(nId);
    if (it == m_mapPendingCompletions.end())
        return;
    // Copied out before the erase, which destroys the entry. The entry carries its own record id
    // and mark, so completion works even when the record was removed after the first check.
    const auto [nRecordId, uMark] = it->second;
    m_mapPendingCompletions.erase(it);
    StoreMark(nRecordId, uMark);
}

void CKtvNewTicketAwardService::Broadcast(int nId, const CKtvVariant& payload)
{
    // Without a framework instance the message is dropped silently.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

bool CKtvNewTicketAwardService::RequestCashGamesTickets() { return pokerapi::GetCGTickets(); }

bool CKtvNewTicketAwardService::RequestTournamentsTickets() { return pokerapi::GetTourTickets(); }

} // namespace ktvpokerlib
