// The leaderboard provider over the real leaderboards table fed with list answers: the rows in position order and
// their cut, the opt-in rows, activity against the table, readiness, and the list subscription that follows the
// widget's visibility.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderLeaderboard.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"
#include "client/tests/services/dashboard/support/CFakePromotionItems.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

using namespace ktvclienttest::dashboard;
using Leaderboard = CDashboardWidgetProviderLeaderboard;
using ktvpokerlib::IKtvPokerDBLeaderboardsTable;

namespace {

// Runs the leaderboard provider against the real table and checks its rows, opt-in state,
// activity, reports and list subscription. List() puts an answer straight into the table, and
// Standings() passes the update message to the provider, which then rebuilds its rows. A recording
// table takes the place of the database's own one and notes each subscribe and unsubscribe call in
// order. A fake promotions service supplies the opt-in statuses by category.
constexpr int STANDING_UPDATED = IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED;

// The real table, noting who subscribes to its list and who leaves it.
class CRecordingLeaderboardsTable : public ktvpokerlib::CKtvPokerDBLeaderboardsTable {
public:
    using CKtvPokerDBLeaderboardsTable::CKtvPokerDBLeaderboardsTable;
    bool SubscribeListUpdates(const TKtvString<char>& strSubscriber) override
    {
        // The sign in front of the name puts both kinds of call into one list, so their order can
        // be checked too. The call then goes on to the real table, whose behaviour stays the same.
        vecCalls.push_back(std::string("+") + strSubscriber.c_str());
        return CKtvPokerDBLeaderboardsTable::SubscribeListUpdates(strSubscriber);
    }
    bool UnsubscribeListUpdates(const TKtvString<char>& strSubscriber) override
    {
        vecCalls.push_back(std::string("-") + strSubscriber.c_str());
        return CKtvPokerDBLeaderboardsTable::UnsubscribeListUpdates(strSubscriber);
    }
    // Hands over the calls and leaves the list empty, so each check covers just the calls since
    // the one before.
    std::vector<std::string> Calls() { return std::exchange(vecCalls, {}); }

    std::vector<std::string> vecCalls;
};

// The client's database with the recording table in place of its own.
class CLeaderboardsDatabase : public ktvpokertest::CStubAppDatabase {
public:
    explicit CLeaderboardsDatabase(std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spInner) : m_spInner(std::move(spInner)) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Compares the text of the id and not the pointer. The cast to the interface comes before
        // the address is stored as void*, because the caller gets no chance to adjust it
        // afterwards.
        if (std::strcmp(pszIID, IKtvPokerDBLeaderboardsTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBLeaderboardsTable*>(&table);
            return true;
        }
        // All other tables come from the wrapped database.
        return m_spInner->QueryAppDBTable(pszIID, ppTable);
    }

    // Must stay above the table: members are initialised in the order of declaration, and the
    // table is built from this pointer. It is also destroyed after the table.
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spInner;
    CRecordingLeaderboardsTable table{m_spInner.get()};
};

const std::string SUBSCRIBE = "+dashboardWidgetProviderLeaderboard";
const std::string UNSUBSCRIBE = "-dashboardWidgetProviderLeaderboard";

class DashboardWidgetProviderLeaderboardTest : public CDashboardTablesSuite {
protected:
    void SetUp() override
    {
        // The base goes first, because m_spDb is wrapped in the next step.
        CDashboardTablesSuite::SetUp();
        m_spBoards = std::make_shared<CLeaderboardsDatabase>(m_spDb);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spBoards);
        m_upWorld = std::make_unique<SPromotionsWorld>();
    }
    void TearDown() override
    {
        // The provider goes first, while the promotions service and the database it was made with
        // are still in place.
        m_upProvider.reset();
        m_upWorld.reset();
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        m_spBoards.reset();
        CDashboardTablesSuite::TearDown();
    }
    // The list answer with the boards as JSON elements.
    bool List(const std::string& strBoards)
    {
        const std::string strBody = R"({"status":"ok","leaderboards":[)" + strBoards + "]}";
        return m_spBoards->table.ApplyAnswer(std::vector<unsigned char>(strBody.begin(), strBody.end()), true);
    }
    // A board in which the player stands at the position (1-based; 0 none) of a board of the size.
    static std::string Board(const std::string& strId, int nPosition, int nSize = 100, const std::string& strOptIn = "")
    {
        // Board("b", 2) gives {"id":"b","name":"Board
        // b","position":2,"endVisibility":4102444800,"size":100}. Without a category the
        // "optInCategory" key is left out altogether. The brackets around the condition are
        // needed, since + binds more tightly than ?:.
        return R"({"id":")" + strId + R"(","name":"Board )" + strId + R"(","position":)" + std::to_string(nPosition) +
               R"(,"endVisibility":4102444800,"size":)" + std::to_string(nSize) + (strOptIn.empty() ? "" : R"(,"optInCategory":")" + strOptIn + "\"") +
               "}";
    }
    Leaderboard* Start(const std::string& strMembers = "")
    {
        auto upProvider = Make<Leaderboard>(R"({"widgetType": 9, "tileArea": 1, "priority": 30, "optInPriority": 4)" +
                                            strMembers + "}");
        if (!upProvider || !upProvider->StartProvider())
            return nullptr;
        // The former provider is replaced only after the new one has started, and a failed start
        // leaves it in place. The returned pointer does not own the provider and is good until the
        // next successful Start() or TearDown().
        m_upProvider = std::move(upProvider);
        return m_upProvider.get();
    }
    void Standings() { m_upProvider->OnMessage(nullptr, STANDING_UPDATED, CKtvVariant()); }
    std::vector<int32_t> Positions()
    {
        std::vector<IDashboardWidgetProviderLeaderboard::SLeaderboardRecord> vecRecords;
        std::vector<int32_t> vecOut;
        // A refused call and an empty list both end as an empty result.
        if (m_upProvider->GetLeaderboardRecords(vecRecords))
            for (const auto& record : vecRecords)
                vecOut.push_back(record.nPosition);
        return vecOut;
    }

    std::shared_ptr<CLeaderboardsDatabase> m_spBoards;
    std::unique_ptr<SPromotionsWorld> m_upWorld;
    std::unique_ptr<Leaderboard> m_upProvider;
};

TEST_F(DashboardWidgetProviderLeaderboardTest, MaxRecordsZeroOrBelowNeverStarts)
{
    EXPECT_FALSE(Start(R"(, "maxRecords": 0)"));
    EXPECT_FALSE(Start(R"(, "maxRecords": -2)"));
    // Without the key the provider starts, so a default applies.
    EXPECT_TRUE(Start());
}

TEST_F(DashboardWidgetProviderLeaderboardTest, RowsGoBestPositionFirstCutAtMaxRecords)
{
    struct SCase {
        std::string strBoards;
        const char* pszMembers;
        std::vector<int32_t> vecPositions;
    };
    // The default cut is three rows, made after the sorting: positions 5, 2, 40, 1 become 1, 2, 5,
    // so board d gets in although it is last in the table, and 40 falls out. With two rows
    // allowed, 5, 2, 40 become 2, 5. A board at position 0 gives no row beside one with a
    // standing.
    for (const SCase& c : {SCase{Board("a", 5) + "," + Board("b", 2) + "," + Board("c", 40), "", {2, 5, 40}},
                           SCase{Board("a", 5) + "," + Board("b", 2) + "," + Board("c", 40) + "," + Board("d", 1), "",
                                 {1, 2, 5}},
                           SCase{Board("a", 5) + "," + Board("b", 2) + "," + Board("c", 40), R"(, "maxRecords": 2)",
                                 {2, 5}},
                           SCase{Board("a", 5) + "," + Board("b", 0), "", {5}}}) {
        // Each case starts from an empty table, so no board of the previous case can slip into the
        // rows.
        m_spBoards->table.Reset();
        ASSERT_TRUE(List(c.strBoards));
        ASSERT_TRUE(Start(c.pszMembers));
        Standings();
        EXPECT_EQ(Positions(), c.vecPositions) << c.strBoards;
    }
}

TEST_F(DashboardWidgetProviderLeaderboardTest, EqualPositionsKeepTheTablesOrder)
{
    ASSERT_TRUE(List(Board("x", 3) + "," + Board("y", 3) + "," + Board("z", 3)));
    ASSERT_TRUE(Start());
    Standings();
    std::vector<IDashboardWidgetProviderLeaderboard::SLeaderboardRecord> vecRecords;
    ASSERT_TRUE(m_upProvider->GetLeaderboardRecords(vecRecords));
    ASSERT_EQ(vecRecords.size(), 3u);
    // The positions are all 3, so the ids are what shows the order. A sort that does not keep
    // equal elements in place could fail here.
    EXPECT_EQ(vecRecords[0].strId, "x");
    EXPECT_EQ(vecRecords[1].strId, "y");
    EXPECT_EQ(vecRecords[2].strId, "z");
}

TEST_F(DashboardWidgetProviderLeaderboardTest, BoardsWaitingForTheOptInAreListedOnlyWithoutAStanding)
{
    struct SCase {
        std::string strBoards;
        std::vector<int32_t> vecPositions;
        bool bOptIn;
        int32_t nPriority;
    };
    m_upWorld->service.mapStatuses = {{"lbWaiting", 1}, {"lbExcluded", 2}, {"lbBlocked", 3}};
    // A waiting board gives a row with position 0 and the opt-in priority 4, but one standing,
    // here 7, removes it and brings back 30. Excluded and blocked boards are left out even with
    // positions 3 and 2. The size of 100 is the default, written out to reach the category
    // argument.
    for (const SCase& c : {SCase{Board("w", 0, 100, "lbWaiting"), {0}, true, 4},
                           SCase{Board("w", 0, 100, "lbWaiting") + "," + Board("s", 7), {7}, false, 30},
                           SCase{Board("e", 3, 100, "lbExcluded") + "," + Board("b", 2, 100, "lbBlocked"), {}, false, 30}}) {
        m_spBoards->table.Reset();
        ASSERT_TRUE(List(c.strBoards));
        ASSERT_TRUE(Start());
        Standings();
        EXPECT_EQ(Positions(), c.vecPositions) << c.strBoards;
        EXPECT_EQ(m_upProvider->IsPromotionNeedsDynamicActivationByUser(), c.bOptIn) << c.strBoards;
        EXPECT_EQ(m_upProvider->GetWidgetPriority(), c.nPriority) << c.strBoards;
    }
}

TEST_F(DashboardWidgetProviderLeaderboardTest, WithoutTheOptInFeatureEveryBoardNeedsNone)
{
    // With the feature off the statuses below must have no effect: the board keeps its row at
    // position 6 although its category is marked as waiting.
    m_upWorld->service.bFeature = false;
    m_upWorld->service.mapStatuses = {{"lbWaiting", 1}, {"", 1}};
    ASSERT_TRUE(List(Board("w", 6, 100, "lbWaiting")));
    ASSERT_TRUE(Start());
    Standings();
    EXPECT_EQ(Positions(), std::vector<int32_t>{6});
    EXPECT_FALSE(m_upProvider->IsPromotionNeedsDynamicActivationByUser());
}

TEST_F(DashboardWidgetProviderLeaderboardTest, ARowOfTheGlobalOptInStatusDoesNotAskForTheOptIn)
{
    // The feature is left as the fake has it, and the status is stored under no category. The
    // board names none either, yet its standing must not turn into an opt-in request.
    m_upWorld->service.mapStatuses = {{"", 1}};
    ASSERT_TRUE(List(Board("s", 2)));
    ASSERT_TRUE(Start());
    Standings();
    EXPECT_EQ(Positions(), std::vector<int32_t>{2});
    EXPECT_FALSE(m_upProvider->IsPromotionNeedsDynamicActivationByUser()) << "a standing row has no category of its own";
}

TEST_F(DashboardWidgetProviderLeaderboardTest, ReadyWithTheFirstStandingsAndActiveWhileARowFitsItsBoard)
{
    // Board a fits, 5 of 100, and board b does not, 9 of 4. The provider is active because of a
    // alone.
    ASSERT_TRUE(List(Board("a", 5, 100) + "," + Board("b", 9, 4)));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_upProvider->IsReady());
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    Standings();
    // Here "data" goes out before "ready".
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "ready"}));
    EXPECT_TRUE(m_upProvider->IsReady() && m_upProvider->IsActive());
    Standings();
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"}) << "readiness once per start";
    // No Standings() follows, so the rows are still the old ones. IsActive() has to look at the
    // table as it is now: a is gone from it, and b with 9 of 4 does not count.
    ASSERT_TRUE(List(Board("b", 9, 4)));
    EXPECT_FALSE(m_upProvider->IsActive()) << "the board left the table and the other row is beyond its size";
}

TEST_F(DashboardWidgetProviderLeaderboardTest, TheListSubscriptionFollowsVisibility)
{
    ASSERT_TRUE(List(Board("a", 5)));
    ASSERT_TRUE(Start());
    // The start subscribes even while the widget is hidden, so that the first standings can
    // arrive.
    EXPECT_EQ(m_spBoards->table.Calls(), std::vector<std::string>{SUBSCRIBE});
    Standings();
    EXPECT_EQ(m_spBoards->table.Calls(), std::vector<std::string>{UNSUBSCRIBE}) << "hidden: the update leaves";
    m_upProvider->RequestDataUpdate();
    EXPECT_EQ(m_spBoards->table.Calls(), std::vector<std::string>{SUBSCRIBE});
    // Drops the reports of the first update, "ready" among them, so the next check sees one
    // update.
    Reports();
    Standings();
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"});
    EXPECT_EQ(m_spBoards->table.Calls(), std::vector<std::string>{UNSUBSCRIBE}) << "for one update only";
    m_upProvider->NotifyWidgetBecomesVisibile();
    EXPECT_EQ(m_spBoards->table.Calls(), std::vector<std::string>{SUBSCRIBE});
    Standings();
    m_upProvider->RequestDataUpdate();
    // Covers two things at once: the update does not unsubscribe while the widget is shown, and a
    // further data request does not subscribe a second time.
    EXPECT_EQ(m_spBoards->table.Calls(), std::vector<std::string>{}) << "shown: it stays subscribed";
    // Hiding unsubscribes at once, without waiting for another update.
    m_upProvider->NotifyWidgetBecomesHidden();
    EXPECT_EQ(m_spBoards->table.Calls(), std::vector<std::string>{UNSUBSCRIBE});
}

} // namespace

namespace {

TEST_F(DashboardWidgetProviderLeaderboardTest, AHugePositionStaysPositiveAndLast)
{
    // Written out by hand, because Board() takes int and 99999999999 is above the 32-bit limit of
    // 2147483647. The size is as large as the position, so the row still fits its board.
    ASSERT_TRUE(List(R"({"id":"h","name":"H","position":99999999999,"size":99999999999,"endVisibility":4102444800},)" +
                     Board("a", 3)));
    ASSERT_TRUE(Start());
    Standings();
    const std::vector<int32_t> vecPositions = Positions();
    ASSERT_EQ(vecPositions.size(), 2u);
    EXPECT_EQ(vecPositions[0], 3);
    // The exact value is left open. What counts is that the row stays positive and sorts behind
    // position 3.
    EXPECT_GT(vecPositions[1], 3) << "no wrap to a negative position";
}

} // namespace
