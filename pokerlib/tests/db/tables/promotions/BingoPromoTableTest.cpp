// The bingo promotion: the period rules, boards replaced only by a new board id, progress bounds, the history gate,
// the getters' fallbacks and masks; window threads reading while updates and resets arrive.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::CPromotionsTestDatabase;
using ktvpokertest::Json;
using Bingo = CKtvPokerDBBingoPromoTable;

namespace {

// Lies 10,000 seconds after the start and 90,000 before the end of the period in PROMO, so the
// promotion is running unless a test moves the clock.
constexpr int64_t BINGO_NOW = 1'800'000'000;

// Shared payload with deliberate gaps: tier 1 has no dailycap, zentrixs or patterns, and tier 2
// has no maxhands, board or mtttags. Cash game 102 is listed in all three tiers, 103 only in the
// last. The update section sets progress for tier 0 alone, so a single message delivers both
// boards and progress.
constexpr const char* PROMO = R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[
    {"boardId":5,"maxhands":50,"dailycap":3,"board":["Ah","Kd","7c"],
     "patterns":[{"pattern":7,"prize":[{"type":1,"value":100},{"value":5},{"type":2,"count":4}]},{"prize":[]},
                 {"pattern":-1,"prize":[]}],
     "cashgames":[101,102],"zentrixs":[301],"sngs":[],"mtttags":["weekly"]},
    {"boardId":6,"maxhands":20,"board":["2s"],"cashgames":[102],"mtttags":["daily","weekly"]},
    {"boardId":7,"cashgames":[102,103],"sngs":[401]}],
  "update":{"tiers":[{"activeBoard":1,"handsPlayed":12,"collectedCards":3,"timestamp":1799999999}]}})";

// Reduces messages to their ids in arrival order. Comparing the result with a one-element vector
// therefore checks both that the right broadcast came and that no second one did.
std::vector<int> Ids(const std::vector<ktvpokertest::CMessageRecorder::SMessage>& vecMessages)
{
    std::vector<int> vecIds;
    for (const auto& message : vecMessages)
        vecIds.push_back(message.id);
    return vecIds;
}

class BingoPromoTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The closing Collect empties the witness, so a later Collect
        // returns only what the test itself caused.
        CFrameworkSuite::SetUp();
        // The 3 under bingopromo is what GetPromoPriority is expected to return later.
        m_db.SetToken(R"({"jurisdiction":"SE","country":"SE","promopriority":{"bingopromo":3}})");
        m_table.SetBroadcastUpdateMessageId(Bingo::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED);
        m_table.SetBroadcastHistoryUpdateMessageId(Bingo::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED);
        m_witness.Collect();
    }
    bool Promo(const char* pszJson) { return m_table.Update(Json(pszJson), "bingopromo"); }

    CPromotionsTestDatabase m_db{BINGO_NOW};
    // Keeps a pointer to m_db, so m_db has to be declared first: members are built in this order
    // and destroyed in reverse, which lets the database outlive the table.
    Bingo m_table{&m_db};
    CBroadcastWitness m_witness;
};

TEST_F(BingoPromoTableTest, PeriodFromTheFirstMessageOnly)
{
    EXPECT_FALSE(Promo(R"({"endingTime":1800090000,"tiers":[{"boardId":1}]})"));
    EXPECT_FALSE(Promo(R"({"startingTime":1799990000,"tiers":[{"boardId":1}]})")) << "half a period is none";
    EXPECT_EQ(m_table.GetPeriodStart(), 0u);
    // The start is one second after the end. Such a period is refused as a whole: both bounds stay
    // zero, and the tier in the same message is not taken either.
    EXPECT_FALSE(Promo(R"({"startingTime":1800090001,"endingTime":1800090000,"tiers":[{"boardId":1}]})"));
    EXPECT_EQ(m_table.GetPeriodStart(), 0u);
    EXPECT_EQ(m_table.GetPeriodEnd(), 0u);
    EXPECT_EQ(m_table.GetTiersCount(), 0);
    EXPECT_TRUE(m_witness.Collect().empty());
    EXPECT_FALSE(m_table.IsActive());

    EXPECT_TRUE(Promo(PROMO));
    // One broadcast, although the message brought a period, three boards and progress together.
    EXPECT_EQ(Ids(m_witness.Collect()), std::vector<int>{Bingo::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED});
    EXPECT_TRUE(m_table.IsActive()) << "eligible without rules; the message's window";
    EXPECT_EQ(m_table.GetPromoPriority(), 3);
    EXPECT_EQ(m_table.GetPromotionExpireDate(), 1800090000u);
    EXPECT_EQ(m_table.GetProgressData(), -1);
    // Still returns true because board 9 is new, so an accepted message does not mean that its
    // period was accepted.
    EXPECT_TRUE(Promo(R"({"startingTime":1,"endingTime":2,"tiers":[{"boardId":9}]})"));
    EXPECT_EQ(m_table.GetPeriodStart(), 1799990000u) << "a known period stays";
    EXPECT_EQ(m_table.GetPeriodEnd(), 1800090000u);
    // The period is half-open: at 1800090000 it is already over.
    CPromotionsTestDatabase::SetNow(1800090000);
    EXPECT_FALSE(m_table.IsActive()) << "the end second";
}

TEST_F(BingoPromoTableTest, BoardsPatternsAndProgress)
{
    ASSERT_TRUE(Promo(PROMO));
    ASSERT_EQ(m_table.GetTiersCount(), 3);
    EXPECT_TRUE(m_table.IsTierAvailable(0));
    EXPECT_EQ(m_table.GetCurrentBoardId(1), 6u);
    std::vector<TKtvString<char>> vecCards;
    ASSERT_TRUE(m_table.GetCurrentBoardPokerCards(0, vecCards));
    EXPECT_EQ(vecCards, (std::vector<TKtvString<char>>{"Ah", "Kd", "7c"}));
    // 50 max hands less 12 played gives 38. Tier 1 has no progress entry, so its full 20 remain.
    EXPECT_EQ(m_table.GetHandsLeftCount(0), 38);
    EXPECT_EQ(m_table.GetHandsLeftCount(1), 20);
    // The pair is the active board from the progress entry, then the cap from the tier.
    EXPECT_EQ(m_table.GetDailyCapValue(0), std::make_pair(1, 3));
    EXPECT_EQ(m_table.GetCollectedCardsValue(0), 3);
    // Skipped elements leave no hole in the numbering. Of the three pattern elements the middle
    // one drops out, so index 1 below is the one given as -1; the prizes of pattern 0 close up in
    // the same way.
    ASSERT_EQ(m_table.GetPrizePatternsCount(0), 2) << "a pattern element without \"pattern\" is skipped";
    EXPECT_EQ(m_table.GetPrizePatternMask(0, 0), 7);
    // -1 has all 32 bits set; clearing bit 31 leaves 0x7fffffff.
    EXPECT_EQ(m_table.GetPrizePatternMask(0, 1), 0x7fffffff) << "masks keep positions 0 to 30";
    ASSERT_EQ(m_table.GetPrizePatternPrizesCount(0, 0), 2) << "a prize without \"type\" is skipped";
    IKtvPokerBingoPromoTable::SBingoPromoPrizeData prize;
    ASSERT_TRUE(m_table.GetPrizePatternPrizeData(0, 0, 0, prize));
    EXPECT_EQ(prize.m_llValue, 100);
    EXPECT_EQ(prize.m_nCount, 1) << "no count counts one";
    ASSERT_TRUE(m_table.GetPrizePatternPrizeData(0, 0, 1, prize));
    EXPECT_EQ(prize.m_nType, 2);
    EXPECT_EQ(prize.m_llValue, 0);
    EXPECT_EQ(prize.m_nCount, 4);
    // Where several tiers list the same game, the lowest tier index wins, here 0 out of 0, 1 and
    // 2.
    EXPECT_EQ(m_table.GetTierForCashGame(102), 0);
    EXPECT_EQ(m_table.GetTierForCashGame(103), 2);
    EXPECT_EQ(m_table.GetTierForCashGame(104), -1);
    EXPECT_EQ(m_table.GetTierForSNG(401), 2);
    // Each kind of game has its own list: 301 is found among the zentrixs but not among the sngs.
    EXPECT_TRUE(m_table.IsEligibleZentrix(301));
    EXPECT_FALSE(m_table.IsEligibleSNG(301));
    // The second tag holds an array instead of a string and must be passed over without spoiling
    // the match on the first. "daily" is listed in tier 1 only.
    const IKtvPokerBingoPromoTable::Tags tags = {std::make_shared<CKtvVariant>("daily"),
                                                 std::make_shared<CKtvVariant>(Json("[1]"))};
    EXPECT_EQ(m_table.GetTierForMTTbyTags(tags), 1);
    EXPECT_FALSE(m_table.IsEligibleMTTbyTags({std::make_shared<CKtvVariant>("Daily")})) << "exact comparison";
    EXPECT_EQ(m_table.GetFirstEligibleCashGameId(0), 101u);
    EXPECT_EQ(m_table.GetFirstEligibleZentrixGameId(1), 0u) << "an empty list";
    TKtvString<char> strTag;
    ASSERT_TRUE(m_table.GetFirstEligibleMttTag(1, strTag));
    EXPECT_EQ(strTag, "daily");
    EXPECT_FALSE(m_table.GetFirstEligibleMttTag(2, strTag));
}

TEST_F(BingoPromoTableTest, CashGameListedInTwoLaterTiersAnswersTheFirst)
{
    // Tier 0 does not list game 9, so the search has to go on past a tier without a match and then
    // stop at the first hit. The period 1 to 2 is long over by BINGO_NOW, yet the lookup still
    // answers, as it does not depend on the promotion being active.
    ASSERT_TRUE(Promo(R"({"startingTime":1,"endingTime":2,"tiers":[{"boardId":1,"cashgames":[5]},
        {"boardId":2,"cashgames":[9]},{"boardId":3,"cashgames":[9]}]})"));
    EXPECT_EQ(m_table.GetTierForCashGame(9), 1);
}

TEST_F(BingoPromoTableTest, BadIndicesGiveTheFallbacks)
{
    ASSERT_TRUE(Promo(PROMO));
    // Valid indices are 0 to 2, so these are one below, one past the end and far outside.
    for (int nTier : {-1, 3, 1000}) {
        EXPECT_FALSE(m_table.IsTierAvailable(nTier));
        EXPECT_EQ(m_table.GetCurrentBoardId(nTier), 0u);
        // Filled beforehand to show that a failed call leaves the caller's vector as it was.
        std::vector<TKtvString<char>> vecCards{"keep"};
        EXPECT_FALSE(m_table.GetCurrentBoardPokerCards(nTier, vecCards));
        EXPECT_EQ(vecCards.size(), 1u);
        EXPECT_EQ(m_table.GetCollectedCardsValue(nTier), 0);
        // -1 keeps an unknown tier apart from one whose hands are used up.
        EXPECT_EQ(m_table.GetHandsLeftCount(nTier), -1);
        EXPECT_EQ(m_table.GetDailyCapValue(nTier), std::make_pair(0, 0));
        EXPECT_EQ(m_table.GetPrizePatternsCount(nTier), 0);
        EXPECT_EQ(m_table.GetFirstEligibleCashGameId(nTier), 0u);
    }
    IKtvPokerBingoPromoTable::SBingoPromoPrizeData prize;
    // The first two pairs have a bad pattern index, the last two a bad prize index under valid
    // pattern 0. The prize count depends on the pattern alone, so it is 2 for the last two and 0
    // for the others.
    for (const auto& [nPattern, nPrize] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) {
        EXPECT_FALSE(m_table.GetPrizePatternPrizeData(0, nPattern, nPrize, prize)) << nPattern << " " << nPrize;
        EXPECT_EQ(m_table.GetPrizePatternPrizesCount(0, nPattern), nPattern == 0 ? 2 : 0);
    }
    // Zero is a fitting fallback, because IsPatternComplete never accepts an empty mask: a bad
    // index cannot pass for a finished pattern.
    EXPECT_EQ(m_table.GetPrizePatternMask(0, 5), 0);
    // Callers must test for null before using a record. Index 0 gives null as well while no
    // history has been loaded.
    EXPECT_EQ(m_table.GetHistoryRecord(-1), nullptr);
    EXPECT_EQ(m_table.GetHistoryRecord(0), nullptr);
}

TEST_F(BingoPromoTableTest, SameBoardIdKeepsTheBoardNewOneReplacesIt)
{
    ASSERT_TRUE(Promo(PROMO));
    m_witness.Collect();
    // Ids 5 and 6 are already in place and the third entry has no id, so nothing counts as new.
    // The card 2c and game 1 are ignored, nothing is announced and all three tiers stay.
    EXPECT_FALSE(Promo(R"({"tiers":[{"boardId":5,"board":["2c"],"cashgames":[1]},{"boardId":6},{"maxhands":1}]})"));
    EXPECT_TRUE(m_witness.Collect().empty());
    std::vector<TKtvString<char>> vecCards;
    m_table.GetCurrentBoardPokerCards(0, vecCards);
    EXPECT_EQ(vecCards.size(), 3u);
    EXPECT_EQ(m_table.GetTierForCashGame(101), 0);
    EXPECT_EQ(m_table.GetCollectedCardsValue(0), 3) << "progress untouched";

    EXPECT_TRUE(Promo(R"({"tiers":[{"boardId":8,"board":["2c"],"cashgames":[1]}]})"));
    // Once a new board is accepted, the tier count follows the message and shrinks from 3 to 1.
    ASSERT_EQ(m_table.GetTiersCount(), 1);
    // vecCards still holds the three old cards here, so the single card expected next also proves
    // that the getter replaces the contents and does not append.
    m_table.GetCurrentBoardPokerCards(0, vecCards);
    EXPECT_EQ(vecCards, (std::vector<TKtvString<char>>{"2c"}));
    EXPECT_EQ(m_table.GetPrizePatternsCount(0), 0) << "patterns rebuilt from none";
    EXPECT_EQ(m_table.GetTierForCashGame(1), 0);
    EXPECT_EQ(m_table.GetTierForZentrix(301), 0) << "a list the new board does not give stays";
    // 38 is again 50 less 12, so the hands played survive the change of board too.
    EXPECT_EQ(m_table.GetHandsLeftCount(0), 38) << "max hands kept without \"maxhands\"";
}

TEST_F(BingoPromoTableTest, ProgressUpdateBounds)
{
    ASSERT_TRUE(Promo(PROMO));
    m_witness.Collect();
    // Four entries against three tiers reject the whole update. Had the first entry been applied,
    // tier 0 would show 49 hands left and not 38.
    EXPECT_FALSE(Promo(R"({"update":{"tiers":[{"handsPlayed":1},{},{},{}]}})")) << "more entries than tiers";
    EXPECT_FALSE(Promo(R"({"update":{"tiers":[]}})"));
    EXPECT_FALSE(Promo(R"({"update":{"tiers":{"0":{}}}})"));
    EXPECT_TRUE(m_witness.Collect().empty());
    EXPECT_EQ(m_table.GetHandsLeftCount(0), 38);

    // Fewer entries than tiers are fine; they are matched by position, so tier 2 is left alone.
    // -2147483648 has only bit 31 set, and masking that bit off leaves 0.
    EXPECT_TRUE(Promo(R"({"update":{"tiers":[{"handsPlayed":49},{"collectedCards":-2147483648,"activeBoard":2}]}})"));
    EXPECT_EQ(Ids(m_witness.Collect()), std::vector<int>{Bingo::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED});
    EXPECT_EQ(m_table.GetHandsLeftCount(0), 1);
    EXPECT_EQ(m_table.GetCollectedCardsValue(0), 3) << "absent keys stay";
    EXPECT_EQ(m_table.GetCollectedCardsValue(1), 0) << "bit 31 is no board position";
    EXPECT_EQ(m_table.GetDailyCapValue(1), std::make_pair(2, 0));
}

TEST_F(BingoPromoTableTest, HistoryOnlyOnceAPeriodIsKnown)
{
    // Three elements: a filled record, an empty object and a bare number. Each takes a place in
    // the history, unlike patterns and prizes, where unusable elements are dropped.
    constexpr const char* HISTORY = R"({"boards":[{"tier":1,"timestamp":1799999000,"collectedCards":7,
        "board":["Ah","Kd"],"prizesWon":[{"type":2},{"value":3}],"expired":true},{},5]})";
    // The same payload is accepted further down, once PROMO has set a period.
    EXPECT_FALSE(m_table.Update(Json(HISTORY), "getbingopromohistory"));
    EXPECT_EQ(m_table.GetHistoryRecordsCount(), 0);
    ASSERT_TRUE(Promo(PROMO));
    m_witness.Collect();
    EXPECT_FALSE(m_table.Update(Json(R"({"boards":{}})"), "getbingopromohistory"));
    EXPECT_FALSE(m_table.Update(Json(HISTORY), "other"));
    EXPECT_TRUE(m_table.Update(Json(HISTORY), "getbingopromohistory"));
    EXPECT_EQ(Ids(m_witness.Collect()), std::vector<int>{Bingo::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED});
    ASSERT_EQ(m_table.GetHistoryRecordsCount(), 3);
    // Held across the Reset below to check that clearing the table does not touch a record a
    // caller still owns.
    const auto spFirst = m_table.GetHistoryRecord(0);
    ASSERT_NE(spFirst, nullptr);
    EXPECT_EQ(spFirst->m_nTier, 1);
    EXPECT_EQ(spFirst->m_ullTimestamp, 1799999000u);
    EXPECT_TRUE(IKtvPokerBingoPromoTable::IsPatternComplete(spFirst->m_nCollectedCards, 7));
    EXPECT_EQ(spFirst->m_vecBoard.size(), 2u);
    ASSERT_EQ(spFirst->m_vecPrizesWon.size(), 1u);
    EXPECT_EQ(spFirst->m_vecPrizesWon[0].m_nCount, 1);
    EXPECT_TRUE(spFirst->m_bExpired);
    EXPECT_EQ(m_table.GetHistoryRecord(2)->m_nTier, 0) << "an element of another kind is an empty record";

    // Clears the period along with the tiers and history, so the next promotion message may set a
    // new one.
    m_table.Reset();
    EXPECT_EQ(m_table.GetTiersCount(), 0);
    EXPECT_EQ(m_table.GetHistoryRecordsCount(), 0);
    EXPECT_EQ(m_table.GetPeriodStart(), 0u);
    EXPECT_EQ(spFirst->m_nTier, 1) << "a record handed out stays whole";
    EXPECT_TRUE(m_witness.Collect().empty()) << "a reset announces nothing";
}

TEST(BingoMaskTest, PositionsAndPatterns)
{
    EXPECT_EQ(IKtvPokerBingoPromoTable::PositionMask(0), 1);
    EXPECT_EQ(IKtvPokerBingoPromoTable::PositionMask(30), 1 << 30);
    // Bit 31 is the sign bit of an int32_t. Positions outside 0 to 30 give an empty mask, which
    // also avoids shifting by a negative or too large count.
    EXPECT_EQ(IKtvPokerBingoPromoTable::PositionMask(31), 0);
    EXPECT_EQ(IKtvPokerBingoPromoTable::PositionMask(-1), 0);
    EXPECT_EQ(IKtvPokerBingoPromoTable::PositionMask(64), 0);
    const int32_t nFirstThree = IKtvPokerBingoPromoTable::PositionMask(0) | IKtvPokerBingoPromoTable::PositionMask(1) |
                                IKtvPokerBingoPromoTable::PositionMask(2);
    EXPECT_TRUE(IKtvPokerBingoPromoTable::IsPatternComplete(7, nFirstThree));
    // Extra cards do no harm: 15 & 7 is 7. With 3 only two of the three positions are covered, and
    // 3 & 7 is 3.
    EXPECT_TRUE(IKtvPokerBingoPromoTable::IsPatternComplete(15, nFirstThree));
    EXPECT_FALSE(IKtvPokerBingoPromoTable::IsPatternComplete(3, nFirstThree));
    // Needs its own rule, since a plain (collected & 0) == 0 would call every board complete.
    EXPECT_FALSE(IKtvPokerBingoPromoTable::IsPatternComplete(15, 0));
}

// Window threads ask for activity and read tiers while the database thread updates and resets the table.
TEST_F(BingoPromoTableTest, WindowThreadsReadWhileUpdatesArrive)
{
    std::atomic<bool> bStop{false};
    // No ASSERT may stand between starting and joining these threads: it would return early and
    // destroy joinable threads, which ends the process.
    std::vector<std::thread> vecReaders;
    for (int i = 0; i < 4; ++i) {
        vecReaders.emplace_back([&] {
            while (!bStop.load()) {
                (void)m_table.IsActive();
                (void)m_table.GetPromoPriority();
                const int nTiers = m_table.GetTiersCount();
                // The count may be stale by the time it is used, as a Reset can come in between.
                // Running from -1 to nTiers makes the readers hit bad indices on purpose as well;
                // the getters have to fall back on their own. Results are not checked because they
                // vary with timing.
                for (int t = -1; t <= nTiers; ++t) {
                    std::vector<TKtvString<char>> vecCards;
                    m_table.GetCurrentBoardPokerCards(t, vecCards);
                    (void)m_table.GetHandsLeftCount(t);
                    (void)m_table.GetPrizePatternMask(t, 0);
                }
                // One call, one local copy: asking again after the null check could return null.
                if (auto spRecord = m_table.GetHistoryRecord(0))
                    (void)spRecord->m_vecBoard.size();
            }
        });
    }
    const CKtvVariant promo = Json(PROMO);
    const CKtvVariant history = Json(R"({"boards":[{"tier":0,"board":["Ah"]}]})");
    for (int i = 0; i < 200; ++i) {
        // The promotion goes first in each round, because after a Reset the history is refused
        // until a period is known again. Resets fall in rounds 0, 3 and so on up to 198, 67 in
        // all.
        m_table.Update(promo, "bingopromo");
        m_table.Update(history, "getbingopromohistory");
        if (i % 3 == 0)
            m_table.Reset();
    }
    // Must come before the joins, or the readers would never leave their loops.
    bStop.store(true);
    for (std::thread& reader : vecReaders)
        reader.join();
    m_table.Update(promo, "bingopromo");
    EXPECT_TRUE(m_table.IsActive());
}

} // namespace
