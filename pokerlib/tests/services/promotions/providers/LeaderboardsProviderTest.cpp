// The leaderboards provider: activity and the cached expiry on a change of the table, list subscriptions on the
// configured message ids, the opt-in answers per leaderboard category, and the stop that ends the subscriptions.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderLeaderboards.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsSuite.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderLeaderboards;
using ktvpokerlib::IKtvPokerDBLeaderboardsTable;
using ktvpokerlib::SPromotionServiceFilter;

// The same number stands in "statusMessages" of the configuration in SetUp, which is what makes
// the provider re-read the table when it arrives.
constexpr int kLeaderboardsMessage = 108706;

// The table's active leaderboards by table type as a test sets them; subscriptions recorded by call.
class CRecordingLeaderboardsTable : public IKtvPokerDBLeaderboardsTable {
public:
    // Activity, count and list all come from vecBoards through GetActiveLeaderboardsList, so a
    // test changes one vector and the answers cannot contradict each other.
    bool IsActive() override { return HasActiveLeaderboards(ANY_TABLE_TYPE); }
    int GetPromoPriority() override { return 55; }
    const TKtvString<char>& GetPromoServerId() override { return m_strServerId; }
    // Two values packed into 64 bits: 3 in the upper half and 1 in the lower, 12884901889 in all.
    // The LL suffix is needed because shifting a 32-bit int by 32 is undefined.
    int64_t GetProgressData() override { return (3LL << 32) | 1; }
    uint64_t GetPromotionExpireDate() override { return ullExpire; }
    // The subscriber name is recorded with the call, so a test can check both the order of the
    // calls and that subscribing and unsubscribing use the same name.
    bool SubscribeListUpdates(const TKtvString<char>& strSubscriber) override
    {
        vecCalls.push_back(std::string("subscribe ") + strSubscriber.c_str());
        return true;
    }
    bool UnsubscribeListUpdates(const TKtvString<char>& strSubscriber) override
    {
        vecCalls.push_back(std::string("unsubscribe ") + strSubscriber.c_str());
        return true;
    }
    // Detail subscriptions are refused and not recorded, so vecCalls says nothing about them.
    bool SubscribeLeadeboardDetailsUpdate(const TKtvString<char>&, const TKtvString<char>&, int) override
    {
        return false;
    }
    bool UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>&, const TKtvString<char>&) override
    {
        return false;
    }
    void CancelAllSubscrriptions() override { vecCalls.push_back("cancel all"); }
    int GetActiveLeaderboardsCount(int nTableType) override
    {
        return static_cast<int>(GetActiveLeaderboardsList(nTableType).size());
    }
    bool HasActiveLeaderboards(int nTableType) override { return GetActiveLeaderboardsCount(nTableType) > 0; }
    // Returns copies in the order of vecBoards. ANY_TABLE_TYPE matches every entry; with boards of
    // types 0 and 1, asking for 1 gives just the second and asking for 2 gives an empty list.
    std::vector<SLeaderboardStandingData> GetActiveLeaderboardsList(int nTableType) override
    {
        std::vector<SLeaderboardStandingData> vec;
        for (const auto& [nType, board] : vecBoards) {
            if (nTableType == ANY_TABLE_TYPE || nType == nTableType)
                vec.push_back(board);
        }
        return vec;
    }
    bool GetLeaderboardRecord(const TKtvString<char>&, SLeaderboardStandingData&) override { return false; }

    // Sets just the id and the opt-in category; the other fields keep the defaults of the struct.
    static SLeaderboardStandingData Board(const char* pszId, const char* pszCategory)
    {
        SLeaderboardStandingData board;
        board.m_strId = pszId;
        board.m_strOptInCategory = pszCategory;
        return board;
    }

    // The first element of each pair is the table type that the list is filtered by.
    std::vector<std::pair<int, SLeaderboardStandingData>> vecBoards;
    uint64_t ullExpire = 0;
    std::vector<std::string> vecCalls;

private:
    TKtvString<char> m_strServerId = "leaderboard";
};

class LeaderboardsProviderTest : public CMissionsPromotionsSuite {
protected:
    void SetUp() override
    {
        CMissionsPromotionsSuite::SetUp();
        // The map gets the address of a fixture member, so m_table has to outlive each lookup the
        // provider makes.
        m_spDatabase->mapExtraTables[IKtvPokerDBLeaderboardsTable::IID] =
            static_cast<IKtvPokerDBLeaderboardsTable*>(&m_table);
        // Message 502 stands in both lists on purpose, so that one message has to trigger a
        // subscribe and an unsubscribe.
        ASSERT_TRUE(m_provider.InitializePromotionProvider(PromotionsJson(
            R"({"id": "leaderboard", "icon": "lb", "statusMessages": [108706],
                "subscribeUpdateListMessages": [500, 502], "unsubscribeUpdateListMessages": [501, 502]})")));
    }
    void TearDown() override
    {
        // The provider is destroyed before the base suite takes down the surroundings it was
        // initialised in.
        m_provider.DestroyPromotionProvider();
        CMissionsPromotionsSuite::TearDown();
    }

    // Declared before m_provider and therefore destroyed after it, so the provider never outlives
    // the table it looks up.
    CRecordingLeaderboardsTable m_table;
    CPromotionProviderLeaderboards m_provider;
};

TEST_F(LeaderboardsProviderTest, TableChangeAnnouncesAndCachesTheExpiryOnlyWhenTheStatusChanges)
{
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    struct SStep {
        bool bBoard;
        uint64_t ullTableExpire;
        const char* pszAnnounced; // "" none
        uint64_t ullCached;
    };
    // The steps build on each other, since each one starts from the status the previous one left.
    // In the second the board stays active, so the table's 200 is ignored and 100 remains cached;
    // in the third it turns inactive and the cache becomes 0, not the table's 300.
    const SStep aSteps[] = {
        {true, 100, R"({"active":true,"id":"leaderboard"})", 100},
        {true, 200, "", 100},
        {false, 300, R"({"active":false,"id":"leaderboard"})", 0},
        {false, 400, "", 0},
        {true, 500, R"({"active":true,"id":"leaderboard"})", 500},
    };
    CBroadcastWitness witness;
    for (size_t i = 0; i < std::size(aSteps); ++i) {
        m_table.vecBoards.clear();
        if (aSteps[i].bBoard)
            m_table.vecBoards.push_back({0, CRecordingLeaderboardsTable::Board("b1", "")});
        m_table.ullExpire = aSteps[i].ullTableExpire;
        // Empties the witness so that a broadcast from an earlier step is not counted for this
        // one.
        witness.Collect();
        // The return value is -1 whether or not the status changed, so it tells a caller nothing
        // about the outcome.
        EXPECT_EQ(m_provider.OnMessage(nullptr, kLeaderboardsMessage, CKtvVariant()), -1);
        const auto vecAnnounced =
            Payloads(witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED);
        // An empty expected text stands for an empty list, not for a list with one empty payload,
        // hence the test of its first character.
        EXPECT_EQ(vecAnnounced, *aSteps[i].pszAnnounced ? std::vector<std::string>{aSteps[i].pszAnnounced}
                                                         : std::vector<std::string>{})
            << "step " << i;
        EXPECT_EQ(m_provider.GetPromotionProviderItemExpireDate(), aSteps[i].ullCached) << "step " << i;
    }
}

TEST_F(LeaderboardsProviderTest, ActivityPriorityAndProgress)
{
    m_table.vecBoards = {{0, CRecordingLeaderboardsTable::Board("cash", "")}};
    EXPECT_FALSE(m_provider.IsPromotionProviderItemActive(nullptr)) << "stopped";
    // While stopped the provider answers 1000 by itself, although the table would say 55; the
    // table's value is expected only after the start.
    EXPECT_EQ(m_provider.GetPromotionProviderItemPriority(), 1000);
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    // The first value is the table type. The single board has type 0, so this filter finds it,
    // while the one with type 2 finds nothing even though the provider is active without a filter.
    const SPromotionServiceFilter cash{0, 1};
    const SPromotionServiceFilter sng{2, 1};
    EXPECT_TRUE(m_provider.IsPromotionProviderItemActive(nullptr));
    EXPECT_TRUE(m_provider.IsPromotionProviderItemActive(&cash));
    EXPECT_FALSE(m_provider.IsPromotionProviderItemActive(&sng));
    EXPECT_EQ(m_provider.GetPromotionProviderItemPriority(), 55);
    EXPECT_EQ(m_provider.GetPromotionProviderItemProgressData(), (3LL << 32) | 1);
}

TEST_F(LeaderboardsProviderTest, SubscriptionsOnTheConfiguredMessagesAndTheStopEndsThem)
{
    // Message 500 is configured for subscribing, so the empty call list shows that the stopped
    // state blocks it, not a missing configuration.
    m_provider.OnMessage(nullptr, 500, CKtvVariant());
    EXPECT_TRUE(m_table.vecCalls.empty()) << "stopped";
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    struct SStep {
        int nMessage;
        std::vector<std::string> vecCalls;
    };
    const std::string strSubscribe = "subscribe CPromotionProviderLeaderboards";
    const std::string strUnsubscribe = "unsubscribe CPromotionProviderLeaderboards";
    // For 502 the order counts: subscribe first, then unsubscribe, which leaves no subscription
    // behind. 503 is in no list and must not reach the table.
    const std::vector<SStep> vecSteps = {
        {500, {strSubscribe}}, {501, {strUnsubscribe}}, {502, {strSubscribe, strUnsubscribe}}, {503, {}},
    };
    for (const SStep& s : vecSteps) {
        m_table.vecCalls.clear();
        m_provider.OnMessage(nullptr, s.nMessage, CKtvVariant());
        EXPECT_EQ(m_table.vecCalls, s.vecCalls) << s.nMessage;
    }
    // Gives the stop something to clear: the change from inactive to active caches 900, which must
    // be 0 afterwards.
    m_table.vecBoards = {{0, CRecordingLeaderboardsTable::Board("cash", "")}};
    m_table.ullExpire = 900;
    m_provider.OnMessage(nullptr, kLeaderboardsMessage, CKtvVariant());
    ASSERT_EQ(m_provider.GetPromotionProviderItemExpireDate(), 900u);
    m_table.vecCalls.clear();
    // False is the expected result even though this stop does its work, as the next two checks
    // show, so it must not be read as "nothing happened".
    EXPECT_FALSE(m_provider.StopPromotionProvider());
    EXPECT_EQ(m_table.vecCalls, std::vector<std::string>{"cancel all"});
    EXPECT_EQ(m_provider.GetPromotionProviderItemExpireDate(), 0u);
    m_table.vecCalls.clear();
    m_provider.StopPromotionProvider();
    EXPECT_TRUE(m_table.vecCalls.empty()) << "a stopped provider has nothing to end";
}

TEST_F(LeaderboardsProviderTest, OptInRulesPerLeaderboard)
{
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    // Maps a leaderboard id to a category, used for a board whose own category is empty.
    m_service.mapSuggested = {{"suggestedBoard", "catS"}};
    struct SCase {
        const char* pszName;
        std::vector<std::pair<int, ktvpokerlib::IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData>> vecBoards;
        // Opt-in status by category, where the empty key holds the global status. In these cases 1
        // means that an opt-in is waiting and 2 that it is blocked.
        std::map<std::string, int> mapStatus;
        bool bActivated;
        bool bNeedsAll;
    };
    using Table = CRecordingLeaderboardsTable;
    // The two answers differ on purpose. With the global status at 1 and "catA" at 1 the item
    // counts as activated dynamically, yet no opt-in over all is offered, because that also needs
    // the global status to be 0. In the last case "catA" at 3 yields nothing and "catB" at 1 makes
    // both true, so the search must not end at the first board.
    const std::vector<SCase> vecCases = {
        {"no leaderboards", {}, {{"", 0}}, false, false},
        {"own category waits", {{0, Table::Board("b", "catA")}}, {{"", 0}, {"catA", 1}}, true, true},
        {"own category blocked", {{0, Table::Board("b", "catA")}}, {{"", 0}, {"catA", 2}}, false, false},
        {"suggested category", {{0, Table::Board("suggestedBoard", "")}}, {{"", 0}, {"catS", 1}}, true, true},
        {"no category: global status for one, blocked for the other", {{0, Table::Board("plain", "")}},
         {{"", 0}}, true, false},
        {"no category, global blocked", {{0, Table::Board("plain", "")}}, {{"", 2}}, false, false},
        {"global not open: no opt-in over all", {{0, Table::Board("b", "catA")}}, {{"", 1}, {"catA", 1}}, true,
         false},
        {"second leaderboard decides", {{0, Table::Board("b", "catA")}, {1, Table::Board("c", "catB")}},
         {{"", 0}, {"catA", 3}, {"catB", 1}}, true, true},
    };
    for (const SCase& c : vecCases) {
        m_table.vecBoards = c.vecBoards;
        m_service.mapStatus = c.mapStatus;
        EXPECT_EQ(m_provider.IsPromotionProviderItemActivedDynamically(), c.bActivated) << c.pszName;
        EXPECT_EQ(m_provider.IsPromotionNeedsDynamicActivationByUser("", true), c.bNeedsAll) << c.pszName;
        // Without a category and without asking for all there is nothing to opt in to, so the
        // answer is false in each case.
        EXPECT_FALSE(m_provider.IsPromotionNeedsDynamicActivationByUser("", false)) << c.pszName;
    }
    // The boards of the last case, "catA" and "catB", are still set. A named category is judged by
    // its own status: 1 needs the user, 0 does not.
    m_service.mapStatus = {{"catA", 1}, {"catB", 0}};
    EXPECT_TRUE(m_provider.IsPromotionNeedsDynamicActivationByUser("catA", false));
    EXPECT_FALSE(m_provider.IsPromotionNeedsDynamicActivationByUser("catB", false));
    EXPECT_FALSE(m_provider.ActivatePromotionByUser(""));
    EXPECT_FALSE(m_provider.ActivatePromotionByUser("catB"));
    EXPECT_TRUE(m_provider.ActivatePromotionByUser("catA"));
    // The refused calls, with an empty category and with "catB", must not reach the service, so
    // exactly one opt-in is recorded.
    EXPECT_EQ(m_service.vecOptIns, std::vector<std::string>{"catA"});
    // With the feature off the item still counts as activated, but the opt-in for "catA" that
    // succeeded above is now refused.
    m_service.bFeature = false;
    EXPECT_TRUE(m_provider.IsPromotionProviderItemActivedDynamically());
    EXPECT_FALSE(m_provider.ActivatePromotionByUser("catA"));
}

} // namespace
} // namespace ktvpokertest
