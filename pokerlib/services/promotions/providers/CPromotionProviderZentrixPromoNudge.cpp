// The launch promotion's table nudge: whether the table the player sits at may show the jackpot nudge now, later or
// not at all, by the nudge rules of the promotion's kind, their buy-in levels and their table rules.

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderZentrixPromo.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

// Lives for one nudge question and is filled by the first table rule that needs it. Cash tables
// fill the cash record, the other known kinds the buy-in and tags. bLoaded says that the lookup
// was made and bExists that it found the game, so a failed lookup is not repeated for each rule.
struct CPromotionProviderZentrixPromo::STableGame {
    int32_t nKind = -1;
    uint64_t uId = 0;
    bool bLoaded = false;
    bool bExists = false;
    __SCashGameDBTableRecord__ cash;
    int64_t llBuyIn = 0;
    TagList vecTags;
};

namespace {

// A key the rule does not have places no condition; a key that is present must equal the game's
// text exactly.
bool TextAgrees(const CKtvVariant& rule, const char* pszKey, const TKtvString<char>& strValue)
{
    const CKtvVariant* pValue = dbread::Find(rule, pszKey);
    return !pValue || dbread::String(pValue) == strValue;
}

bool CashRuleMatches(const CKtvVariant& rule, const __SCashGameDBTableRecord__& game)
{
    if (!TextAgrees(rule, "game", game.m_strGame) || !TextAgrees(rule, "potType", game.m_strType) ||
        !TextAgrees(rule, "variant", game.m_strVariant))
        return false;
    if (const CKtvVariant* pFlags = dbread::Find(rule, "flags")) {
        const uint32_t uFlags = dbread::UInt(pFlags);
        // One shared bit is enough, and a rule value of 0 places no condition. Rule flags 6 match
        // a game with 4 but not one with 1.
        if (uFlags != 0 && (uFlags & game.m_uFlags) == 0)
            return false;
    }
    const CKtvVariant* pMin = dbread::Find(rule, "minBB");
    const CKtvVariant* pMax = dbread::Find(rule, "maxBB");
    // The lower bound is included and the upper is not, so neighbouring ranges do not overlap:
    // with 100 and 200 a big blind of 100 matches and 200 does not. A missing bound is open.
    return (!pMin || dbread::Int64(pMin) <= game.m_llBigBlind) && (!pMax || game.m_llBigBlind < dbread::Int64(pMax));
}

// The level of the largest "buyIn" not above the buy-in, in list order; null when none.
const CKtvVariant* ChosenLevel(const CKtvVariant* pLevels, int64_t llBuyIn)
{
    const CKtvVariant* pChosen = nullptr;
    for (size_t i = 0; i < dbread::VectorSize(pLevels); ++i) {
        const CKtvVariant* pLevel = dbread::At(*pLevels, i);
        const CKtvVariant* pLevelBuyIn = pLevel ? dbread::Find(*pLevel, "buyIn") : nullptr;
        if (!dbread::IsNumber(pLevelBuyIn))
            continue;
        // Stopping here relies on the levels being listed by rising buy-in. With 100, 500 and
        // 1000, a buy-in of 700 takes the 500 level; one of 50 takes none. Levels without a
        // numeric buy-in are skipped.
        if (dbread::Int64(pLevelBuyIn) > llBuyIn)
            break;
        pChosen = pLevel;
    }
    return pChosen;
}

} // namespace

// Returns -1 for no nudge, 0 to show it now, or the time to wait, in the unit of the timestamps.
// Rules are tried in list order and the first that matches decides, so reordering them changes the
// result.
int64_t CPromotionProviderZentrixPromo::IsTableEligibleToShowNudge(int32_t nTableKind, uint64_t uTableId)
{
    IKtvPokerDBZentrixLaunchPromoTable* pTable = m_pLaunchTable.load();
    if (!pTable || !CKtvPokerLibHelpersCollection::IsPromotionsJurisdictionMonetary() ||
        !dbread::IsMap(&m_tableNudgesEligibility))
        return -1;
    const char* pszKind = IsTimeBased() ? "timebased" : (pTable->IsMystery() ? "mystery" : "normal");
    const CKtvVariant* pRules = dbread::Find(m_tableNudgesEligibility, pszKind);
    // IsTimeBased() can be true through the eligibility flag alone, so the table's own state is
    // tested as well before a time-based jackpot is read from it.
    if (!pRules || !pTable->IsTimeBased())
        return -1;
    const DataPtr spJackpot = pTable->GetNextAvailableTimeBasedJPGameData();
    if (!spJackpot || !spJackpot->m_bActive || !m_pQueuesTable)
        return -1;
    const std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue =
        m_pQueuesTable->GetQueueById(static_cast<uint32_t>(spJackpot->m_iTemplateId));
    if (!spQueue || dbread::VectorSize(pRules) == 0)
        return -1;
    const int64_t llNow = CDateTimeUtil::GetTimestamp();
    const int64_t llJackpotBuyIn = spQueue->GetBuyIn();
    STableGame game;
    game.nKind = nTableKind;
    game.uId = uTableId;
    for (size_t i = 0; i < dbread::VectorSize(pRules); ++i) {
        const CKtvVariant* pRule = dbread::At(*pRules, i);
        if (!dbread::IsMap(pRule))
            continue;
        const int nMatch = MatchNudgeRule(*pRule, game, llJackpotBuyIn);
        // A negative match ends the whole question, while 0 only moves on to the next rule.
        if (nMatch < 0)
            return -1;
        if (nMatch == 0)
            continue;
        const CKtvVariant* pBefore = dbread::Find(*pRule, "showBeforeEnd");
        if (!pBefore)
            return 0;
        // Signed: a phase that has ended gives no nudge rather than a wrapped, huge delay.
        const int64_t llLeft = static_cast<int64_t>(spJackpot->m_ullEndingTime) - llNow;
        if (llLeft <= 0)
            return -1;
        const int64_t llBefore = dbread::Int64(pBefore);
        // The nudge appears once no more than showBeforeEnd is left. With 600 left and a value of
        // 120 the wait is 480; with 100 left it is 0. A negative value also means now.
        return llBefore >= 0 && llLeft > llBefore ? llLeft - llBefore : 0;
    }
    return -1;
}

int CPromotionProviderZentrixPromo::MatchNudgeRule(const CKtvVariant& rule, STableGame& game, int64_t llJackpotBuyIn)
{
    const uint64_t ullNow = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
    const CKtvVariant* pStart = dbread::Find(rule, "start");
    const CKtvVariant* pEnd = dbread::Find(rule, "end");
    // The rule's window includes its start and excludes its end; a missing side is open. Outside
    // it the rule simply does not match, so later rules still get their turn.
    if ((pStart && dbread::UInt64(pStart) > ullNow) || (pEnd && dbread::UInt64(pEnd) <= ullNow))
        return 0;
    const CKtvVariant* pLevels = dbread::Find(rule, "levels");
    if (!pLevels)
        return 1;
    // The level follows the jackpot game's buy-in, not that of the table the player sits at. A
    // jackpot below the lowest level stops the evaluation instead of trying the next rule.
    const CKtvVariant* pLevel = ChosenLevel(pLevels, llJackpotBuyIn);
    if (!pLevel)
        return -1;
    // The level's table rules are keyed by the table kind as decimal text. A kind without an entry
    // is unrestricted and matches, whereas an entry with an empty list matches nothing.
    const CKtvVariant* pTableRules = dbread::Find(*pLevel, std::to_string(game.nKind).c_str());
    if (!pTableRules)
        return 1;
    bool bStop = false;
    // One matching table rule is enough. A stop ends only this list: the result is then 0, and the
    // next nudge rule is still tried.
    for (size_t i = 0; i < dbread::VectorSize(pTableRules) && !bStop; ++i) {
        const CKtvVariant* pTableRule = dbread::At(*pTableRules, i);
        if (dbread::IsMap(pTableRule) && MatchTableRule(*pTableRule, game, bStop))
            return 1;
    }
    return 0;
}

void CPromotionProviderZentrixPromo::LoadTableGame(STableGame& game)
{
    // Set before the lookup, so that a game that is not found is also looked up just once.
    game.bLoaded = true;
    switch (game.nKind) {
    case POKER_TABLE_TYPE_CASH: {
        const std::shared_ptr<IKtvPokerDBCashGamesTable> spCash = CKtvPokerLibHelpersCollection::GetDBCashGamesTable();
        // The id is checked before it is narrowed, since a cut-off id would name another game:
        // 4294967297 would become 1. Tournament ids below are passed at full width.
        game.bExists = spCash && game.uId <= UINT32_MAX && spCash->GetCashGameRecord(static_cast<uint32_t>(game.uId), game.cash);
        return;
    }
    case POKER_TABLE_TYPE_MTT: {
        CKtvVariant data;
        game.bExists = m_pTournamentsTable && m_pTournamentsTable->GetTournamentData(game.uId, data);
        const CKtvVariant* pTags = dbread::Find(data, "tournamentTags");
        game.llBuyIn = dbread::Int64(dbread::Find(data, "buyIn"));
        if (dbread::IsVector(pTags))
            game.vecTags = pTags->AsVector();
        return;
    }
    case POKER_TABLE_TYPE_SNG:
    case POKER_TABLE_TYPE_ZENTRIX: {
        const std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue =
            m_pQueuesTable && game.uId <= UINT32_MAX ? m_pQueuesTable->GetQueueById(static_cast<uint32_t>(game.uId))
                                                     : nullptr;
        game.bExists = spQueue != nullptr;
        if (spQueue) {
            game.llBuyIn = spQueue->GetBuyIn();
            game.vecTags = spQueue->GetTags();
        }
        return;
    }
    // An unknown kind leaves bExists false, and MatchTableRule rejects it as well.
    default:
        return;
    }
}

bool CPromotionProviderZentrixPromo::MatchTableRule(const CKtvVariant& tableRule, STableGame& game, bool& bStop)
{
    if (!game.bLoaded)
        LoadTableGame(game);
    switch (game.nKind) {
    case POKER_TABLE_TYPE_CASH:
        // Without the cash game the remaining table rules are not tried.
        bStop = !game.bExists;
        return game.bExists && CashRuleMatches(tableRule, game.cash);
    case POKER_TABLE_TYPE_MTT:
        bStop = !game.bExists;
        return game.bExists && IsNudgeRecordEligibleForTournamentTypeGameData(&tableRule, game.llBuyIn, game.vecTags);
    case POKER_TABLE_TYPE_SNG:
    case POKER_TABLE_TYPE_ZENTRIX:
        // No stop is set for a missing queue; the remaining rules are tried but fail on the same
        // bExists.
        return game.bExists && IsNudgeRecordEligibleForTournamentTypeGameData(&tableRule, game.llBuyIn, game.vecTags);
    default:
        return false;
    }
}

bool CPromotionProviderZentrixPromo::IsNudgeRecordEligibleForTournamentTypeGameData(const CKtvVariant* pRule,
                                                                                   int64_t llBuyIn,
                                                                                   const TagList& vecTags)
{
    if (!pRule)
        return false;
    const CKtvVariant* pMin = dbread::Find(*pRule, "minBuyIn");
    const CKtvVariant* pMax = dbread::Find(*pRule, "maxBuyIn");
    // Both bounds are included here, unlike the cash rule's upper one: with a maximum of 500, a
    // buy-in of 500 still matches.
    if ((pMin && dbread::Int64(pMin) > llBuyIn) || (pMax && llBuyIn > dbread::Int64(pMax)))
        return false;
    const CKtvVariant* pTags = dbread::Find(*pRule, "tags");
    // Tags are compared only when both sides have them; a game without tags passes on its buy-in
    // alone. For a tagged game, a rule whose tag list is empty matches nothing.
    if (vecTags.empty() || !pTags)
        return true;
    if (dbread::VectorSize(pTags) == 0)
        return false;
    for (size_t i = 0; i < dbread::VectorSize(pTags); ++i) {
        const TKtvString<char> strWanted = dbread::String(dbread::At(*pTags, i));
        bool bFound = false;
        for (const std::shared_ptr<CKtvVariant>& spTag : vecTags)
            bFound = bFound || (spTag && spTag->GetType() == CKtvVariant::Type::STRING && spTag->AsString() == strWanted);
        // Each tag the rule lists must be on the game, while extra tags on the game do no harm. A
        // rule with "a" and "b" rejects a game tagged "a" and "c".
        if (!bFound)
            return false;
    }
    return true;
}

} // namespace ktvpokerlib
