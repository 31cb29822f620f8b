// Promotion messages and eligibility rules into the promotion tables. The first byte selects the operation (low
// three bits: eligibility rules, "bingopromo", "getbingopromohistory", "pdbutton", "besthandspromo",
// "getdailyspecials", another bingo tag, reset) and the server clock's day (bits 4-6); the rest is the JSON payload.
// Every reader runs afterwards with indices around every bound. Oracles: nothing aborts or throws; refused rules
// and refused messages leave the tables as they were; the tier count follows the last accepted "tiers"; masks never
// hold bit 31.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBPrizeDropPromoTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// Applies one message per input to promotion tables that live as long as the process, then reads
// them all. Three of the tables are given an owner, which answers by interface id with its token
// data and eligibility rules, so rules parsed for one input can affect later ones. Where a refused
// message must change nothing, the readable state is turned into text or a number before the
// update and compared afterwards. The clock is fixed before the payload is applied and stays so
// until the readers are done.
const CFuzzCheck Check("promotions");

// The owner of the tables: token data and eligibility rules, as the promotion tables look them up.
class COwner : public IKtvPokerAppDB {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Ids are compared as text, not by address. The pointer is cast to the requested interface
        // before it becomes a void pointer, because the receiver can only cast it back to that
        // same type. It points at a member, so the caller does not own it and it is valid as long
        // as the owner lives. An unknown id leaves the output untouched.
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<IKtvPokerTokenData*>(&m_token);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerPromoEligibilityTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerPromoEligibilityTable*>(&m_rules);
            return true;
        }
        return false;
    }
    TKtvString<char> GetNextUniqueInstance(bool) override { return {}; }
    int64_t GetLoggedInTime() override { return 0; }
    int64_t GetNextFlashNotificationId() override { return 0; }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    // The feature switches all answer true, so none of them can be what keeps a promotion
    // inactive.
    bool IsZenTrixEnabled() override { return true; }
    bool IsSngEnabled() override { return true; }
    bool IsSngTypeEnabled(const TKtvString<char>&) override { return true; }
    bool IsVortanEnabled() override { return true; }

    CKtvPokerTokenData m_token;
    CKtvPokerPromoEligibilityTable m_rules{"desktop"};
};

// The owner must stay the first member: members are built in order, and the tables take its
// address in their initialisers.
struct STables {
    COwner owner;
    CKtvPokerDBBingoPromoTable bingo{&owner};
    CKtvPokerDBPrizeDropPromoTable prizeDrop{&owner};
    CKtvPokerDBHighHandPromoTable highHand{&owner};
    CKtvPokerDBDailySpecialsPromo daily;
    STables()
    {
        // The token names SE as jurisdiction and country, the same code the rules snapshot asks
        // about. No operation replaces or resets it, so it is the fixed part of the state.
        const char* pszToken = R"({"status":"ok","tokendata":{"jurisdiction":"SE","country":"SE",
            "promopriority":{"bingopromo":3,"prizedrop":2}}})";
        CKtvVariant token;
        ktvdefparser::CKtvDefinitionParser2 parser(pszToken, static_cast<int>(std::strlen(pszToken)), {}, {});
        parser.ParseJson(token);
        owner.m_token.SetTokenData(token);
    }
};

STables& Tables()
{
    static STables* s_pTables = new STables();
    return *s_pTables;
}

// The ids a payload names (its keys and its "id" text), plus fixed ones.
std::vector<TKtvString<char>> Ids(const CKtvVariant& payload)
{
    // Exactly five fixed ids come first, so payload keys start at index 5. The check on parsed
    // rules counts on that; a change here must be made there too.
    std::vector<TKtvString<char>> vecIds = {"bingopromo", "prizedrop", "besthand", "", "none"};
    if (dbread::IsMap(&payload)) {
        for (const auto& [strKey, spValue] : payload.AsMap()) {
            // The limit counts the fixed ids, so at most 19 payload keys are taken. This bounds
            // the snapshots, which ask many questions per id.
            if (vecIds.size() >= 24)
                break;
            vecIds.push_back(strKey);
        }
    }
    return vecIds;
}

// Two snapshots can be compared only if both use the same id list. The record count at the front
// also shows a rule added or lost under an id that is not in the list.
std::string RulesSnapshot(STables& t, const std::vector<TKtvString<char>>& vecIds)
{
    std::string str = std::to_string(t.owner.m_rules.GetRecordCount());
    for (const TKtvString<char>& strId : vecIds) {
        str += t.owner.m_rules.IsPromotionActiveByJurisdiction(strId, "SE") ? "j" : "-";
        str += t.owner.m_rules.IsPromotionActiveByCountry(strId, "SE") ? "c" : "-";
        // The kinds run past both ends of the usual values on purpose, and each gives one
        // character.
        for (int nKind = -1; nKind <= 3; ++nKind)
            str += t.owner.m_rules.IsPromotionActive(strId, static_cast<ePokerTableTypes>(nKind), 17) ? "k" : "-";
        str += std::to_string(t.owner.m_rules.GetPromotionStartTime(strId)) + "/" +
               std::to_string(t.owner.m_rules.GetPromotionFinishTime(strId)) + "/" +
               std::to_string(t.owner.m_rules.GetPromoPriority(strId)) + "/" +
               std::to_string(t.owner.m_rules.GetPromoDynamicActivationStatus(strId)) +
               (t.owner.m_rules.IsMonetaryMarketsOnly(strId) ? "m" : "-") +
               (t.owner.m_rules.IsNonMonetaryMarketsOnly(strId) ? "n" : "-") +
               (t.owner.m_rules.GetPromotionOriginalRecordPointer(strId) ? "p" : "-") + "|";
    }
    return str;
}

// Doubles as a check: while it builds the text it also tests the masks, so calling it for that
// alone is useful.
std::string BingoSnapshot(CKtvPokerDBBingoPromoTable& bingo)
{
    const int nTiers = bingo.GetTiersCount();
    std::string str = std::to_string(nTiers) + ":" + std::to_string(bingo.GetHistoryRecordsCount()) + ":";
    // With two tiers this reads -1, 0, 1 and 2, so the index just outside each end becomes part of
    // the text.
    for (int nTier = -1; nTier <= nTiers; ++nTier) {
        str += std::to_string(bingo.GetCurrentBoardId(nTier)) + "," + std::to_string(bingo.GetHandsLeftCount(nTier)) +
               "," + std::to_string(bingo.GetCollectedCardsValue(nTier)) + "," +
               std::to_string(bingo.GetDailyCapValue(nTier).first) + "," +
               std::to_string(bingo.GetFirstEligibleCashGameId(nTier)) + ",";
        Check(bingo.GetCollectedCardsValue(nTier) >= 0, "collected cards hold positions 0 to 30");
        const int nPatterns = bingo.GetPrizePatternsCount(nTier);
        for (int nPattern = -1; nPattern <= nPatterns; ++nPattern) {
            const int32_t nMask = bingo.GetPrizePatternMask(nTier, nPattern);
            // Bit 31 is the sign bit of an int32_t, so a test for a negative value finds it. Bit
            // 30 alone is 1073741824 and passes.
            Check(nMask >= 0, "pattern masks hold positions 0 to 30");
            str += std::to_string(nMask) + ";";
            const int nPrizes = bingo.GetPrizePatternPrizesCount(nTier, nPattern);
            // With 3 prizes this reads -1 to 3; with 20 it stops at 7, so a long prize list cannot
            // blow up the snapshot.
            for (int nPrize = -1; nPrize <= nPrizes && nPrize < 8; ++nPrize) {
                IKtvPokerBingoPromoTable::SBingoPromoPrizeData prize;
                if (bingo.GetPrizePatternPrizeData(nTier, nPattern, nPrize, prize))
                    str += std::to_string(prize.m_llValue) + ".";
            }
        }
        std::vector<TKtvString<char>> vecCards;
        bingo.GetCurrentBoardPokerCards(nTier, vecCards);
        str += std::to_string(vecCards.size()) + "|";
    }
    return str;
}

void ReadEverything(STables& t, const CKtvVariant& payload)
{
    for (const TKtvString<char>& strId : Ids(payload))
        t.owner.m_rules.GetPromotionOriginalRecord(strId);
    t.bingo.IsActive();
    t.bingo.GetPromoPriority();
    t.bingo.GetPromotionExpireDate();
    // The text is dropped; the call is made for the mask checks and the reads inside it.
    BingoSnapshot(t.bingo);
    const uint32_t nGame = dbread::UInt(dbread::Find(payload, "game"));
    t.bingo.GetTierForCashGame(nGame);
    t.bingo.GetTierForSNG(nGame);
    t.bingo.GetTierForZentrix(nGame);
    const CKtvVariant* pTags = dbread::Find(payload, "tags");
    t.bingo.GetTierForMTTbyTags(dbread::IsVector(pTags) ? pTags->AsVector() : IKtvPokerBingoPromoTable::Tags());
    for (int nIndex = -1; nIndex <= t.bingo.GetHistoryRecordsCount(); ++nIndex) {
        // Indices -1 and the count itself are asked too, and a null answer is accepted for any
        // index.
        if (auto spRecord = t.bingo.GetHistoryRecord(nIndex))
            Check(spRecord->m_nCollectedCards >= 0, "history masks hold positions 0 to 30");
    }
    TKtvString<char> strTag;
    t.bingo.GetFirstEligibleMttTag(0, strTag);

    t.prizeDrop.IsActive();
    t.prizeDrop.GetPromotionExpireDate();
    t.prizeDrop.GetTotalProgressDataByGameId(dbread::UInt64(dbread::Find(payload, "game")));
    for (int nTier = -1; nTier <= 4; ++nTier) {
        t.prizeDrop.GetProgressDataForTier(nTier);
        t.prizeDrop.GetTierRecord(nTier);
    }

    TKtvString<char> strName;
    TKtvString<char> strLeader;
    std::vector<TKtvString<char>> vecCards;
    t.highHand.GetHoldemBestHand(false, strName, strLeader, vecCards);
    // The same output variables are passed again, so this call starts with whatever the Hold'em
    // query left in them.
    t.highHand.GetOmahaBestHand(true, strName, strLeader, vecCards);
    t.highHand.GetActivePeriodStartTime();
    t.highHand.GetActivePeriodEndTime();
    t.highHand.IsActive();

    IKtvPokerDBDailySpecialsPromo::EventRecord record;
    t.daily.GetTodayEventRecord(record);
    t.daily.GetTomorrowEventRecord(record);
    std::vector<IKtvPokerDBDailySpecialsPromo::EventRecord> vecWeek;
    for (int nWeek = -1; nWeek <= 3; ++nWeek)
        t.daily.GetWeekEvents(nWeek, vecWeek);
}

std::string DailySnapshot(CKtvPokerDBDailySpecialsPromo& daily)
{
    std::string str;
    std::vector<IKtvPokerDBDailySpecialsPromo::EventRecord> vecWeek;
    // The first week that is refused ends the text, and the limit of 64 ends it if none is. The
    // separator after each week keeps a day that moves between weeks visible.
    for (int nWeek = 0; daily.GetWeekEvents(nWeek, vecWeek) && nWeek < 64; ++nWeek) {
        for (const auto& day : vecWeek)
            str += std::to_string(day.nId) + "," + std::to_string(day.ullDayEnd) + ";";
        str += "|";
    }
    return str;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    // Opened before the tables are created or touched, and held until the last reader has
    // returned.
    const CKtvPokerDBThread::CScope dbThread;
    STables& t = Tables();
    const uint8_t nSelector = pData[0];
    // Monday 2026-03-09 00:00:00 UTC plus the selected day and some hours.
    CDateTimeUtil::SetFixedTime(1773014400 + ((nSelector >> 4) & 7) * 86400 + 43200);
    const CKtvVariant payload = CFuzzJson::Parse(pData + 1, nSize - 1);
    switch (nSelector & 7) {
    // The ids are collected once, before the parse, so both snapshots ask about the same ones. The
    // reset at the end names the base class, so it runs that class's version even if the bingo
    // table overrides it, and it runs whether or not the rules were accepted.
    case 0: {
        const std::vector<TKtvString<char>> vecIds = Ids(payload);
        const std::string strBefore = RulesSnapshot(t, vecIds);
        if (!t.owner.m_rules.Parse(payload)) {
            Check(RulesSnapshot(t, vecIds) == strBefore, "refused rules leave the rules as they were");
        } else {
            // Starts after the five fixed ids, which the payload need not contain. Each payload
            // key within the limit must have a rule once the rules are accepted.
            for (size_t i = 5; i < vecIds.size(); ++i)
                Check(t.owner.m_rules.GetPromotionOriginalRecordPointer(vecIds[i]) != nullptr, "parsed ids have rules");
        }
        // The promotions read the new rules.
        t.bingo.CKtvPokerDBPromotionBaseTable::Reset();
        break;
    }
    case 1: {
        // The text and the period start must both be taken before the update, since the message
        // may replace what they describe.
        const std::string strBefore = BingoSnapshot(t.bingo);
        const uint64_t ullStart = t.bingo.GetPeriodStart();
        const bool bStored = t.bingo.Update(payload, "bingopromo");
        const CKtvVariant* pTiers = dbread::Find(payload, "tiers");
        // A refused message must leave the same text. An accepted one is checked only if it
        // carries a list of tiers, and then there must be one tier per entry: three entries, three
        // tiers.
        if (!bStored)
            Check(BingoSnapshot(t.bingo) == strBefore, "a refused bingo message leaves the tiers as they were");
        else if (dbread::IsVector(pTiers))
            Check(t.bingo.GetTiersCount() == static_cast<int>(pTiers->AsVector().size()), "tiers follow the message");
        // 0 on either side skips the comparison, so a period may become known or be dropped by a
        // message, but one known value may not turn into another.
        if (ullStart != 0 && t.bingo.GetPeriodStart() != 0)
            Check(t.bingo.GetPeriodStart() == ullStart, "a known period stays");
        break;
    }
    case 2:
        t.bingo.Update(payload, "getbingopromohistory");
        break;
    case 3: {
        // Progress is the only value compared here, so a refusal is judged by that number alone.
        const int64_t llBefore = t.prizeDrop.GetProgressData();
        if (!t.prizeDrop.Update(payload))
            Check(t.prizeDrop.GetProgressData() == llBefore, "a refused prize drop payload changes nothing");
        break;
    }
    case 4:
        t.highHand.Update(payload);
        // The same payload also goes in as a list of available games, so one input reaches both
        // entry points of this table.
        t.highHand.UpdateAvailableGames(payload);
        break;
    case 5: {
        const std::string strBefore = DailySnapshot(t.daily);
        t.daily.Update(payload);
        // Only a payload with no "events" at all must leave the calendar alone. One with the key,
        // whatever its type, may change it.
        if (!dbread::Find(payload, "events"))
            Check(DailySnapshot(t.daily) == strBefore, "a payload without events leaves the calendar");
        break;
    }
    case 6:
        // The tag comes from the payload, so it can be unknown or empty, or one of the known tags.
        t.bingo.Update(payload, dbread::String(dbread::Find(payload, "tag")));
        break;
    // Only 7 arrives here. The tables and the rules are emptied, but the token data stays, so the
    // next message meets the same owner settings as a fresh start.
    default:
        t.bingo.Reset();
        t.prizeDrop.Reset();
        t.highHand.Reset();
        t.daily.Reset();
        t.owner.m_rules.Reset();
        break;
    }
    ReadEverything(t, payload);
    // Undone only after the readers, which need the same time as the update.
    CDateTimeUtil::SetFixedTime(0);
    return 0;
}
