// The last-played provider over the real user settings, cash games and queues tables: the newest existing game of
// its own list, the competing lists, the messages that choose again, and lists of any shape.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderLastPlayedGame.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"

using namespace ktvclienttest::dashboard;
using LastPlayedProvider = CDashboardWidgetProviderLastPlayedGame;

namespace {

// Every test starts with cash games 7 and 9 and queues 31 and 32 in the tables. The two id sets do
// not overlap, so an id read against the wrong table finds nothing, and any other id, such as 12
// or 99, stands for a game that is gone.
class DashboardWidgetProviderLastPlayedGameTest : public CDashboardTablesSuite {
protected:
    void SetUp() override
    {
        CDashboardTablesSuite::SetUp();
        CashGames({{7, "Seven"}, {9, "Nine"}});
        Queues({{31, R"(["x"])"}, {32, R"(["y"])"}});
    }
    // strExtra is pasted in just before the closing brace, so it is either empty or begins with a
    // comma. Null covers both a refused entry and a failed start.
    std::unique_ptr<LastPlayedProvider> Started(const std::string& strExtra)
    {
        auto upProvider = Make<LastPlayedProvider>(R"({"widgetType": 19, "tileArea": 1, "settingsKey": "lastPlayedCG")" + strExtra + "}");
        if (!upProvider || !upProvider->StartProvider())
            return nullptr;
        return upProvider;
    }
};

// No message is sent here: the choice has to be made by the time StartProvider returns, so both
// lists are stored before the provider is built.
TEST_F(DashboardWidgetProviderLastPlayedGameTest, TheNewestGameThatStillExistsUnlessACompetingListIsNewer)
{
    struct SCase {
        const char* pszWhat;
        const char* pszOwn;
        const char* pszSlaveList; // stored under "lastPlayedZentrix"
        // A pair [key, true] reads the competing list as queue ids, a bare key reads it as cash
        // games. Queue 31 at 850 therefore beats game 7 at 800 in the pair form, but is ignored in
        // the bare form because no cash game has id 31. Unusable members such as [""], [] or 5 do
        // not spoil the good name beside them.
        const char* pszSlaves;
        // 0 means no game is offered, either because the own list has nothing usable or because a
        // competing game is newer. In the case with entries of any shape, 4294967303 is 2^32 + 7
        // and would turn into the existing game 7 if cut to 32 bits; the expected 9 shows it is
        // refused, while 9.0 passes as a whole number.
        uint32_t uChosen;
    } const cases[] = {
        {"12 is gone: 7", R"([{"gameId": 12, "time": 900}, {"gameId": 7, "time": 800}])", "[]", "", 7},
        {"a queue played later", R"([{"gameId": 7, "time": 800}])", R"([{"gameId": 31, "time": 850}])",
         R"(, "settingsKeySlaves": [["lastPlayedZentrix", true]])", 0},
        {"a queue played earlier", R"([{"gameId": 7, "time": 800}])", R"([{"gameId": 31, "time": 750}])",
         R"(, "settingsKeySlaves": [["lastPlayedZentrix", true]])", 7},
        {"a later queue that is gone", R"([{"gameId": 7, "time": 800}])", R"([{"gameId": 99, "time": 850}])",
         R"(, "settingsKeySlaves": [["lastPlayedZentrix", true]])", 7},
        {"the slave read as cash games", R"([{"gameId": 7, "time": 800}])", R"([{"gameId": 31, "time": 850}])",
         R"(, "settingsKeySlaves": ["lastPlayedZentrix"])", 7},
        {"a cash slave played later", R"([{"gameId": 7, "time": 800}])", R"([{"gameId": 9, "time": 850}])",
         R"(, "settingsKeySlaves": ["lastPlayedZentrix", [""], [], 5])", 0},
        {"no time: the slave's later", R"([{"gameId": 7}])", R"([{"gameId": 9, "time": 1}])",
         R"(, "settingsKeySlaves": ["lastPlayedZentrix"])", 0},
        {"empty", "[]", "[]", "", 0},
        {"not a list", R"({"gameId": 7})", "[]", "", 0},
        {"entries of any shape", R"([7, "x", null, {"gameId": "7"}, {"gameId": -7}, {"gameId": 4294967303}, {"gameId": 9.0}])",
         "[]", "", 9},
    };
    for (const SCase& test : cases) {
        Set("lastPlayedCG", test.pszOwn);
        Set("lastPlayedZentrix", test.pszSlaveList);
        // Reading the reports also empties them, so whatever is still pending cannot leak into the
        // comparison at the end of this round.
        Reports();
        auto upProvider = Started(test.pszSlaves);
        ASSERT_TRUE(upProvider) << test.pszWhat;
        EXPECT_EQ(upProvider->GetGameId(), test.uChosen) << test.pszWhat;
        EXPECT_EQ(upProvider->IsActive(), test.uChosen != 0) << test.pszWhat;
        EXPECT_EQ(upProvider->IsReady(), test.uChosen != 0) << test.pszWhat;
        // "ready" is reported even when no game was chosen and IsReady is false; "data" precedes
        // it only when there is a game.
        std::vector<std::string> vecExpected{"ready"};
        if (test.uChosen != 0)
            vecExpected.insert(vecExpected.begin(), "data");
        EXPECT_EQ(Reports(), vecExpected) << test.pszWhat;
    }
}

TEST_F(DashboardWidgetProviderLastPlayedGameTest, QueueModeReadsQueueIds)
{
    Set("lastPlayedZentrix", R"([{"gameId": 7, "time": 900}, {"gameId": 32, "time": 800}])");
    auto upProvider = Make<LastPlayedProvider>(
        R"({"widgetType": 18, "tileArea": 1, "settingsKey": "lastPlayedZentrix", "sngQueue": true})");
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    EXPECT_EQ(upProvider->GetGameId(), 32u) << "7 is a cash game, not a queue";
    EXPECT_FALSE(upProvider->IsCashGame());
    // Without a settings key that is non-empty text, Make already returns null, so such an entry
    // never gets as far as a start.
    for (const char* pszEntry : {R"({"widgetType": 19, "tileArea": 1})", R"({"widgetType": 19, "tileArea": 1, "settingsKey": ""})",
                                 R"({"widgetType": 19, "tileArea": 1, "settingsKey": 5})"})
        EXPECT_FALSE(Make<LastPlayedProvider>(pszEntry)) << pszEntry;
}

// One provider goes through all steps, and each step builds on the lists left by the one before.
TEST_F(DashboardWidgetProviderLastPlayedGameTest, TheGameListsAndTheWatchedKeysChooseAgain)
{
    Set("lastPlayedCG", R"([{"gameId": 9, "time": 900}, {"gameId": 7, "time": 800}])");
    auto upProvider = Started(R"(, "settingsKeySlaves": [["lastPlayedZentrix", true]])");
    ASSERT_TRUE(upProvider);
    EXPECT_EQ(upProvider->GetGameId(), 9u);
    Reports();
    CashGames({{7, "Seven"}});
    upProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED, CKtvVariant());
    EXPECT_EQ(upProvider->GetGameId(), 7u) << "game 9 left the list";
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"}));
    // The choice is still 7, so nothing is reported: the message alone is no reason for a data
    // report.
    upProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_GAME_REMOVED, CKtvVariant());
    EXPECT_TRUE(Reports().empty()) << "the same game";

    // 31 at 950 already beats 7 at 800 when the update naming only "other" arrives. That the id
    // stays 7 shows that the provider compares the changed keys with its own before it chooses
    // again.
    Set("lastPlayedZentrix", R"([{"gameId": 31, "time": 950}])");
    upProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Changes({"other"}));
    EXPECT_EQ(upProvider->GetGameId(), 7u) << "a key the provider does not watch";
    upProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Changes({"lastPlayedZentrix"}));
    EXPECT_EQ(upProvider->GetGameId(), 0u) << "the slave was played later";
    EXPECT_FALSE(upProvider->IsActive());
    // 990 is later than the competing 950, so a provider that had given way takes its game back.
    Set("lastPlayedCG", R"([{"gameId": 7, "time": 990}])");
    upProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Changes({"lastPlayedCG"}));
    EXPECT_EQ(upProvider->GetGameId(), 7u);
    ASSERT_TRUE(upProvider->StopProvider());
    EXPECT_EQ(upProvider->GetGameId(), 0u);
}

// The roles are swapped: the queue list is the provider's own and the cash list competes. [key,
// false] has to act like the bare key, so in both rounds game 7 at 900 displaces queue 31 at 800.
TEST_F(DashboardWidgetProviderLastPlayedGameTest, AMultiplierProviderFollowsACashListNamedInEitherForm)
{
    for (const char* pszSlaves : {R"(["lastPlayedCG"])", R"([["lastPlayedCG", false]])"}) {
        Set("lastPlayedZentrix", R"([{"gameId": 31, "time": 800}])");
        // The first round leaves game 7 at 900 in this list; without the reset the second provider
        // would start with 0 instead of 31.
        Set("lastPlayedCG", "[]");
        auto upProvider = Make<LastPlayedProvider>(R"({"widgetType": 18, "tileArea": 1, "settingsKey": "lastPlayedZentrix",
            "sngQueue": true, "settingsKeySlaves": )" + std::string(pszSlaves) + "}");
        ASSERT_TRUE(upProvider && upProvider->StartProvider()) << pszSlaves;
        EXPECT_EQ(upProvider->GetGameId(), 31u);
        Set("lastPlayedCG", R"([{"gameId": 7, "time": 900}])");
        upProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Changes({"lastPlayedCG"}));
        EXPECT_EQ(upProvider->GetGameId(), 0u) << pszSlaves;
    }
}

} // namespace
