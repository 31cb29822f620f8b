// The last-played tiles over their provider and the real settings, cash games and queues tables: the cash game's
// texts and players, the pool refresh, the two click forms, and the multiplier's layouts by queue tag.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedCashGame.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLastPlayedZentrix.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderLastPlayedGame.h"
#include "client/tests/lobby/dashboard/widgets/support/CDashboardWidgetSuite.h"

using namespace ktvclienttest::dashboard;

namespace {

// Both last-played fixtures build this page, whose name is the prefix "lp" plus "Landscape". Each
// text starts as a dash, so a later match proves that the tile wrote it. The two quads serve only
// the layout test below.
constexpr const char* CASH_PAGE = R"({"lpLandscape": {"type": "framelayout", "id": "lp", "width": 400, "height": 300,
    "children": [{"type": "text", "id": "lpTextBuyInValue", "width": 200, "height": 30, "text": "-"},
                 {"type": "text", "id": "lpTextGameName", "width": 200, "height": 30, "text": "-"},
                 {"type": "text", "id": "lpTextPlayersCount", "width": 200, "height": 30, "text": "-"},
                 {"type": "quad", "id": "lpBadge", "width": 20, "height": 20, "color": 4278190080},
                 {"type": "quad", "id": "lpStripe", "width": 20, "height": 20, "color": 4278190080}]}})";

class DashboardWidgetControlLastPlayedCashGameTest : public CDashboardWidgetSuite {
protected:
    void SetUp() override
    {
        CDashboardWidgetSuite::SetUp();
        // Only games 7 and 9 are listed; the test that sets game 12 depends on this.
        CashGames({{7, "Seven"}, {9, "Nine"}});
        // A pool row is the game id followed by its counters. The tile adds the first two, so game
        // 7 gives 3 + 2 = 5 and game 9 gives 1 + 1 = 2; adding more of them would change either
        // result.
        Route(R"({"tags":["cgupdate","pools"],"payLoad":[[7,3,2,9,9],[9,1,1,1,1]]})");
        Set("lastPlayedCG", R"([{"gameId": 7, "time": 800}])");
    }
    // The extra text is pasted in right after a member of widgetControlData, so it must be empty
    // or begin with a comma. Null means that the provider or the tile could not be made; otherwise
    // the tile is already shown.
    CDashboardWidgetControlLastPlayedCashGame* Widget(const std::string& strControlExtra)
    {
        if (!Provide<CDashboardWidgetProviderLastPlayedGame>(
                R"({"widgetType": 19, "tileArea": 1, "settingsKey": "lastPlayedCG", "widgetControlData": {
                    "pageContainerDefPrefix": "lp", "clickMessageId": 209300)" + strControlExtra + "}}"))
            return nullptr;
        auto* pControl = Create<CDashboardWidgetControlLastPlayedCashGame>(CASH_PAGE);
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
};

TEST_F(DashboardWidgetControlLastPlayedCashGameTest, TheGamesTextsAndItsPlayersFollowThePools)
{
    auto* pControl = Widget("");
    ASSERT_TRUE(pControl);
    EXPECT_EQ(pControl->GetShownGame(), 7u);
    EXPECT_EQ(Text("lpTextGameName"), "Seven");
    EXPECT_EQ(Text("lpTextBuyInValue"), "€10");
    EXPECT_EQ(Text("lpTextPlayersCount"), "5") << "the first two pool counters";
    // The table now gives 4 + 4 = 8 for game 7, yet the text must stay at 5 until a message names
    // that game.
    Route(R"({"tags":["cgupdate","pools"],"payLoad":[[7,4,4,0,0]]})");
    CKtvVariant otherGame;
    otherGame.AddToVector(9u);
    Message(::dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_POOLS_UPDATED, otherGame);
    EXPECT_EQ(Text("lpTextPlayersCount"), "5") << "another game's pools";
    CKtvVariant shownGame;
    shownGame.AddToVector(7u);
    Message(::dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_POOLS_UPDATED, shownGame);
    EXPECT_EQ(Text("lpTextPlayersCount"), "8");

    // The switch to game 9 takes two messages: the provider hears of the changed setting, then the
    // tile of the list. The count of 2 still comes from the first pools answer, as the second
    // carried only game 7.
    Set("lastPlayedCG", R"([{"gameId": 9, "time": 900}])");
    m_upProvider->OnMessage(nullptr, ::dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, Changes({"lastPlayedCG"}));
    Message(::dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED);
    EXPECT_EQ(pControl->GetShownGame(), 9u);
    EXPECT_EQ(Text("lpTextGameName"), "Nine");
    EXPECT_EQ(Text("lpTextPlayersCount"), "2");
    pControl->Show(false);
    EXPECT_EQ(pControl->GetShownGame(), 0u) << "hiding forgets the shown game";
}

TEST_F(DashboardWidgetControlLastPlayedCashGameTest, TheClickOpensTheTableOrSelectsTheGame)
{
    struct SCase {
        const char* pszExtra;
        const char* pszKey;
    } const cases[] = {
        {R"(, "clickMessageParam": {"cashGameId": 0})", "cashGameId"},
        {"", "selectGameId"},
        {R"(, "clickMessageParam": {"other": 1})", "selectGameId"},
    };
    // A template that has cashGameId gets its 0 replaced by 7. With no template, or one that lacks
    // this key, the game goes out under selectGameId.
    for (const SCase& test : cases) {
        ASSERT_TRUE(Widget(test.pszExtra)) << test.pszExtra;
        const auto vecPosted = Click("lp");
        ASSERT_EQ(vecPosted.size(), 1u) << test.pszExtra;
        // In the last case a size of one also shows that "other" is not passed on.
        EXPECT_EQ(vecPosted[0].payload.GetSize(), 1u) << test.pszExtra;
        EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(vecPosted[0].payload, test.pszKey)), 7u)
            << test.pszExtra;
        // The page outlives its tile, so it is detached by hand under the stage lock. Otherwise
        // the next round could find the old "lp" instead of its own.
        m_upControl.reset();
        m_upHarness->Stage()->Lock();
        Object("lp")->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
    }
}

TEST_F(DashboardWidgetControlLastPlayedCashGameTest, AGameThatLeftTheListShowsNothing)
{
    Set("lastPlayedCG", R"([{"gameId": 12, "time": 800}])");
    auto* pControl = Widget("");
    ASSERT_TRUE(pControl);
    EXPECT_EQ(pControl->GetShownGame(), 0u);
    EXPECT_FALSE(Object("lp")->GetTouchable());
    EXPECT_TRUE(Click("lp").empty());
}

class DashboardWidgetControlLastPlayedZentrixTest : public CDashboardWidgetSuite {
protected:
    // The layouts: "y" and "default" fade the badge, "z" the stripe (an entry without an id or with an unknown one
    // changes nothing).
    static constexpr const char* LAYOUTS = R"(, "gameTypeObjectsLayouts": {
        "y": {"landscape": [{"id": "lpBadge", "alpha": 0.25}], "portrait": [{"id": "lpBadge", "alpha": 0.75}]},
        "z": {"landscape": [{"id": "lpStripe", "alpha": 0.5}, {"alpha": 0.0625}, {"id": "lpMissing", "alpha": 0.0625}]},
        "default": {"landscape": [{"id": "lpBadge", "alpha": 0.125}]}})";

    // Unlike the cash game fixture, this one prepares no data, so a test must add its queues and
    // its setting before calling this.
    CDashboardWidgetControlLastPlayedZentrix* Widget(const std::string& strControlExtra)
    {
        if (!Provide<CDashboardWidgetProviderLastPlayedGame>(
                R"({"widgetType": 18, "tileArea": 1, "settingsKey": "lastPlayedZentrix", "sngQueue": true,
                    "widgetControlData": {"pageContainerDefPrefix": "lp", "clickMessageId": 209300)" +
                strControlExtra + "}}"))
            return nullptr;
        auto* pControl = Create<CDashboardWidgetControlLastPlayedZentrix>(CASH_PAGE);
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    // Needed before a second tile is built in the same test: alphas changed by a layout stay on
    // the old page, which would otherwise still be found by its ids.
    void Reset()
    {
        m_upControl.reset();
        m_upHarness->Stage()->Lock();
        Object("lp")->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
    }
};

TEST_F(DashboardWidgetControlLastPlayedZentrixTest, TheLayoutOfTheFirstTagThatHasOneElseDefault)
{
    // The order of a queue's tags decides. Queue 31 passes over x, which has no layout, and takes
    // y; queue 33 takes z although y would match too; queue 32 finds nothing and falls back to
    // "default".
    Queues({{31, R"(["x", "y", "z"])"}, {32, R"(["x"])"}, {33, R"(["z", "y"])"}});
    struct SCase {
        int nQueue;
        const char* pszLayouts;
        float fBadgeAlpha, fStripeAlpha;
    } const cases[] = {
        {31, LAYOUTS, 0.25f, 1.0f},
        {33, LAYOUTS, 1.0f, 0.5f},
        {32, LAYOUTS, 0.125f, 1.0f},
        {32, R"(, "gameTypeObjectsLayouts": {"y": {"landscape": [{"id": "lpBadge", "alpha": 0.25}]}})", 1.0f, 1.0f},
        {32, "", 1.0f, 1.0f},
    };
    for (const SCase& test : cases) {
        Set("lastPlayedZentrix", R"([{"gameId": )" + std::to_string(test.nQueue) + R"(, "time": 800}])");
        auto* pControl = Widget(test.pszLayouts);
        ASSERT_TRUE(pControl) << test.nQueue;
        EXPECT_EQ(pControl->GetShownQueue(), static_cast<uint32_t>(test.nQueue));
        EXPECT_EQ(Text("lpTextBuyInValue"), "€2");
        // These alphas are fractions that a float holds exactly, so plain equality works. A 0.75
        // here would mean that the portrait list had been applied.
        EXPECT_EQ(Object("lpBadge")->GetAlpha(), test.fBadgeAlpha) << test.nQueue << test.pszLayouts;
        EXPECT_EQ(Object("lpStripe")->GetAlpha(), test.fStripeAlpha) << test.nQueue << test.pszLayouts;
        Reset();
    }
}

TEST_F(DashboardWidgetControlLastPlayedZentrixTest, TheClickOpensTheBuyInOrSelectsTheQueue)
{
    Queues({{31, R"(["x"])"}});
    Set("lastPlayedZentrix", R"([{"gameId": 31, "time": 800}])");
    ASSERT_TRUE(Widget(""));
    auto vecPosted = Click("lp");
    ASSERT_EQ(vecPosted.size(), 1u);
    // Without a parameter template the payload is the number itself, not a map. With one, as
    // below, the id replaces the 0 under the template's own key.
    EXPECT_EQ(vecPosted[0].payload.GetType(), CKtvVariant::Type::UINT);
    EXPECT_EQ(vecPosted[0].payload.AsUInt64(), 31u) << "the bare queue id the buy-in popup takes";
    Reset();
    ASSERT_TRUE(Widget(R"(, "clickMessageParam": {"selectGameId": 0})"));
    vecPosted = Click("lp");
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(vecPosted[0].payload, "selectGameId")), 31u);
}

} // namespace
