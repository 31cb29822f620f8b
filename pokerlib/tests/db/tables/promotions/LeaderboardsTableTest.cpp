// The leaderboards table's answers applied without the network: list rules (positions, removal and what protects a
// board), the active list's order, the count from the token's feeds, the expiry walk and the poll delay.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CLeaderboardsTestDatabase.h"

using namespace ktvpokerlib;
using LeaderboardsTable = CKtvPokerDBLeaderboardsTable;
using Data = IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;

namespace {

// The fixed times in the answers lie on either side of it: 4102444800 keeps a board visible, and a
// startVisibility of 1900000000 is still to come.
constexpr int64_t LEADERBOARDS_NOW = 1'800'000'000;

// ApplyAnswer takes the raw bytes of a response, so the text is copied without a closing zero.
std::vector<unsigned char> Body(const std::string& str) { return {str.begin(), str.end()}; }

// Feeds answers straight into ApplyAnswer, whose second argument is true for a list and false for
// details. No pool service or juggler is set up, so a details subscription can change the table
// but gets no answer.
class LeaderboardsTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    bool List(const std::string& strBoards) { return m_table.ApplyAnswer(Body(R"({"status":"ok","leaderboards":)" + strBoards + "}"), true); }
    // Uses EXPECT because ASSERT cannot return from a function with a result. For a missing id the
    // test is marked as failed and goes on with a default record.
    Data Record(const char* pszId)
    {
        Data record;
        EXPECT_TRUE(m_table.GetLeaderboardRecord(pszId, record)) << pszId;
        return record;
    }
    // The lookup without a failure, for tests that expect a board to be gone.
    bool Has(const char* pszId)
    {
        Data record;
        return m_table.GetLeaderboardRecord(pszId, record);
    }

    // Declared before the table, which is given its address and is destroyed first.
    ktvpokertest::CLeaderboardsTestDatabase m_db{LEADERBOARDS_NOW};
    LeaderboardsTable m_table{&m_db};
};

TEST_F(LeaderboardsTableTest, ListElementsFollowTheNumberRules)
{
    // "null" and the element with the numeric id make no board but take indexes 2 and 3, so c ends
    // up at 4.
    ASSERT_TRUE(List(R"([{"id":"a","position":1,"points":7,"size":"9"},{"id":"b","position":"1","points":"7"},null,
        {"id":5},{"id":"c","position":0,"endVisibility":4102444800}])"));
    // The 1 from the answer, stored from 0. A missing or unusable position is -1, which keeps it
    // apart from first place.
    EXPECT_EQ(Record("a").m_iPosition, 0);
    EXPECT_EQ(Record("a").m_uPoints, 7u);
    EXPECT_EQ(Record("a").m_iSize, 0) << "a size given as text: the number of standings";
    EXPECT_EQ(Record("b").m_iPosition, -1) << "a position given as text";
    EXPECT_EQ(Record("b").m_uPoints, 0u);
    EXPECT_EQ(Record("c").m_iListIndex, 4);
    EXPECT_EQ(Record("c").m_iPosition, -1) << "position 0 is no position";
    // The answers are refused as a whole: first because "leaderboards" is a map and not an array,
    // then because the text is not JSON.
    EXPECT_FALSE(m_table.ApplyAnswer(Body(R"({"status":"ok","leaderboards":{"a":1}})"), true));
    EXPECT_FALSE(m_table.ApplyAnswer(Body("not json"), true));
    EXPECT_TRUE(Has("a")) << "a failed answer leaves the table as it was";
}

TEST_F(LeaderboardsTableTest, BoardsMissingFromTheNextListGoUnlessADetailsSubscriptionKeepsThem)
{
    ASSERT_TRUE(List(R"([{"id":"a","name":"A"},{"id":"b"},{"id":"c"}])"));
    m_table.SubscribeLeadeboardDetailsUpdate("b", "page", 0); // no network here: the request fails, the entry stays
    m_table.UnsubscribeLeadeboardDetailsUpdate("b", "page");
    // The second list names only a. Board b is held by its subscription entry, although the last
    // subscriber has left, while c has no entry and is removed.
    ASSERT_TRUE(List(R"([{"id":"a","name":"renamed"}])"));
    EXPECT_EQ(Record("a").m_strName, "A") << "names are taken when the board is made";
    EXPECT_TRUE(Has("b")) << "an empty subscription entry still protects its board";
    EXPECT_FALSE(Has("c"));
}

TEST_F(LeaderboardsTableTest, DetailsNeedAKnownBoardAndANewUpdatedTime)
{
    ASSERT_TRUE(List(R"([{"id":"a"}])"));
    // The second player is a bare 7 and not a map. It still gets an entry, so the players behind
    // such an element would keep their positions.
    const std::string strDetails =
        R"({"status":"ok","position":4,"leaderboard":{"id":"a","updated":5,"players":[{"alias":"x","amount":-1},7]}})";
    ASSERT_TRUE(m_table.ApplyAnswer(Body(strDetails), false));
    const Data record = Record("a");
    ASSERT_EQ(record.m_vecPlayers.size(), 2u);
    EXPECT_EQ(record.m_vecPlayers[1].m_iPosition, 2);
    EXPECT_EQ(record.m_iPosition, 3);
    // Details are stored only for a board the table has, with an "updated" it has not stored yet
    // and status "ok". The four refusals take these away in turn: a repeated 5, an unknown id, no
    // "updated", and a bad status with a new 7.
    EXPECT_FALSE(m_table.ApplyAnswer(Body(strDetails), false)) << "same updated";
    EXPECT_FALSE(m_table.ApplyAnswer(Body(R"({"status":"ok","leaderboard":{"id":"zz","updated":6}})"), false));
    EXPECT_FALSE(m_table.ApplyAnswer(Body(R"({"status":"ok","leaderboard":{"id":"a"}})"), false));
    EXPECT_FALSE(m_table.ApplyAnswer(Body(R"({"status":"no","leaderboard":{"id":"a","updated":7}})"), false));
}

TEST_F(LeaderboardsTableTest, TheActiveListIsVisibleBoardsByIndexThenId)
{
    // Index 0 goes to z, 1 to m and 2 to the board that is not visible yet. The "end" values run
    // against this order, so the expiry has to compare them and cannot take the first.
    ASSERT_TRUE(List(R"([{"id":"z","startVisibility":1,"endVisibility":4102444800,"end":300},
        {"id":"m","startVisibility":1,"endVisibility":4102444800,"end":200},
        {"id":"hidden","startVisibility":1900000000,"endVisibility":4102444800}])"));
    // None of the three is in the list, so the subscriptions make them. The last argument decides
    // whether such a board is shown: with 3 it appears among the active ones, with 1 it does not.
    m_table.SubscribeLeadeboardDetailsUpdate("d2", "page", 3);
    m_table.SubscribeLeadeboardDetailsUpdate("d1", "page", 3);
    m_table.SubscribeLeadeboardDetailsUpdate("d0", "page", 1);
    std::vector<std::string> vecIds;
    for (const Data& record : m_table.GetActiveLeaderboardsList(-1))
        vecIds.emplace_back(record.m_strId.c_str());
    // d1, d2 and z share an index and are ordered by id; m comes last because of its index,
    // although its id sorts before z.
    EXPECT_EQ(vecIds, (std::vector<std::string>{"d1", "d2", "z", "m"})) << "equal indexes by id";
    EXPECT_TRUE(m_table.GetActiveLeaderboardsList(2).empty()) << "none for sit-and-go";
    EXPECT_EQ(m_table.GetActiveLeaderboardsCount(2), 0);
    // One more than the four boards listed above: the count and the list do not follow the same
    // rule.
    EXPECT_EQ(m_table.GetActiveLeaderboardsCount(0), 5) << "list boards and named details-only ones";
    // An end of 0 means no end and must not win as the smallest value.
    EXPECT_EQ(m_table.GetPromotionExpireDate(), 200u) << "0, 0, then 300, then the earlier 200";
}

TEST_F(LeaderboardsTableTest, WithoutBoardsTheTokensFeedsCount)
{
    // Seven feeds that differ in their times, jurisdictions and kind; four of them count for a
    // token with jurisdiction SE at this clock.
    m_db.SetToken(R"({"jurisdiction":"SE","leaderboards":{"feeds":[[1,2,1700000000],[1,2,1700000000,1700000001],
        [1,2,1700000000,1900000000,["DK","SE"]],[1,2,1700000000,1900000000,["DK"]],[1,2,1900000000],"odd",[1]]}})");
    EXPECT_EQ(m_table.GetActiveLeaderboardsCount(-1), 4);
    EXPECT_TRUE(m_table.IsActive());
    // The new token takes effect at the next call without making the table anew. Feeds given as a
    // map count as none.
    m_db.SetToken(R"({"jurisdiction":"SE","leaderboards":{"feeds":{"a":1}}})");
    EXPECT_FALSE(m_table.HasActiveLeaderboards(-1));
}

// There is nothing to compare at the end. The test holds if both threads get through without a
// crash, and a run under a thread sanitizer also reports unlocked access.
TEST_F(LeaderboardsTableTest, ViewsReadWhileAnswersAndResetsArrive)
{
    std::atomic<bool> bStop{false};
    // The reader has its own record and walks the returned list while the other thread replaces
    // the boards behind it.
    std::thread reader([&] {
        Data record;
        while (!bStop.load()) {
            for (const Data& board : m_table.GetActiveLeaderboardsList(-1))
                (void)board.m_vecPlayers.size();
            (void)m_table.GetLeaderboardRecord("a", record);
            (void)m_table.IsActive();
            (void)m_table.GetPromotionExpireDate();
        }
    });
    for (int i = 0; i < 200; ++i) {
        List(R"([{"id":"a","endVisibility":4102444800},{"id":"b","endVisibility":4102444800}])");
        // "updated" takes a new value each round, as a repeated one would be refused and leave the
        // players untouched.
        m_table.ApplyAnswer(Body(R"({"status":"ok","leaderboard":{"id":"a","updated":)" + std::to_string(i) +
                                 R"(,"players":[{"alias":"x"},{"alias":"y"}]}})"),
                            false);
        // Resets after rounds 0, 9, 18 and so on up to 198, so the reader also meets an empty
        // table between two lists.
        if (i % 9 == 0)
            m_table.Reset();
    }
    // Has to come before join(), which would otherwise wait forever for the reader's loop.
    bStop.store(true);
    reader.join();
}

TEST(LeaderboardsDelayTest, ThePollDelayIsTwoSecondsLateAndAtMostADay)
{
    struct SCase {
        uint64_t ullTarget;
        uint64_t ullNow;
        long long llDelay;
    };
    // A target at or before now gives 0 without the 2 s, and 99 against 100 must not wrap around
    // as an unsigned difference. 1100 against 100 gives (1000 + 2) * 1000 = 1002000. 86397 s is
    // still below the limit with 86399000, 86399 s passes it with 86401 s, and UINT64_MAX must
    // reach the limit without overflowing on the way.
    for (const SCase& c : {SCase{100, 100, 0}, SCase{99, 100, 0}, SCase{1100, 100, 1002000},
                           SCase{100 + 86397, 100, 86399000}, SCase{100 + 86399, 100, LeaderboardsTable::kMaxDelayMs}, SCase{100 + 86400, 100, LeaderboardsTable::kMaxDelayMs},
                           SCase{100 + 40ULL * 86400, 100, LeaderboardsTable::kMaxDelayMs}, SCase{UINT64_MAX, 0, LeaderboardsTable::kMaxDelayMs}})
        EXPECT_EQ(LeaderboardsTable::DelayUntil(c.ullTarget, c.ullNow), c.llDelay) << c.ullTarget << " " << c.ullNow;
}

} // namespace
