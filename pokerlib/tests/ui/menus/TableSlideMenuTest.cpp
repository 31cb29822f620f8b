// The table slide menu in a harness module over fake tables: the items each
// table kind, flag, window mode, tiling and jurisdiction shows, refiltering on
// full-screen changes of the real window, and the click actions: full screen,
// links and the payload with the table's game-module id.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/menus/support/CMenuTestDatabase.h"
#include "pokerlib/tests/ui/menus/support/CTestSlideMenu.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenuDataProvider.h"

using ktvpokerlib::CKtvPokerPlayTableSlideMenu;
using ktvpokertest::CViewHarnessModule;

namespace {

using CTestTableMenu = ktvpokertest::TTestSlideMenu<CKtvPokerPlayTableSlideMenu>;

// A table of a chosen kind: with or without a state, rebuy and add-on offers.
class CMenuTable : public ktvpokertest::CFakeTableModule {
public:
    CMenuTable() : CFakeTableModule("menuTable") {}
    // A null state stands for a table that has none yet. The row "no state yet" clears the flag
    // and then expects no kind item at all, even for a cash table with offers.
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return m_bHasState ? &m_state : nullptr; }
    bool IsMttRebuyAvailable() override { return m_bRebuy; }
    bool IsMttAddonAvailable() override { return m_bAddon; }
    // Initialize takes a non-const pointer, hence the cast; callers here pass a plain local, so a
    // write through it would be legal. Tests call this again on the same object to turn it into
    // another table while the menu keeps its pointer.
    void Open(const Parameters& params) { Initialize(nullptr, const_cast<Parameters*>(&params)); }

    // The three flags are atomic, so a test may set them while another thread reads them.
    std::atomic<bool> m_bHasState{true};
    std::atomic<bool> m_bRebuy{false};
    std::atomic<bool> m_bAddon{false};

private:
    ktvpokerlib::CKtvPokerDataTableState m_state;
};

// Leaderboards active for the table kinds listed.
class CLeaderboards : public ktvpokerlib::IKtvPokerDBLeaderboardsTable {
public:
    bool IsActive() override { return !m_setTypes.empty(); }
    int GetPromoPriority() override { return 0; }
    // The interface returns a reference, so the id has to be a member that lives as long as the
    // fake, not a temporary.
    const TKtvString<char>& GetPromoServerId() override { return m_strId; }
    int64_t GetProgressData() override { return 0; }
    uint64_t GetPromotionExpireDate() override { return 0; }
    bool SubscribeListUpdates(const TKtvString<char>&) override { return false; }
    bool UnsubscribeListUpdates(const TKtvString<char>&) override { return false; }
    bool SubscribeLeadeboardDetailsUpdate(const TKtvString<char>&, const TKtvString<char>&, int) override
    {
        return false;
    }
    bool UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    void CancelAllSubscrriptions() override {}
    // Answers 1 for a table type in m_setTypes and 0 otherwise. With the set left empty, as in a
    // fresh fixture, no type has a leaderboard, so the "leaderboard" item stays hidden even at a
    // cash table.
    int GetActiveLeaderboardsCount(int nType) override { return m_setTypes.count(nType) ? 1 : 0; }
    bool HasActiveLeaderboards(int nType) override { return GetActiveLeaderboardsCount(nType) > 0; }
    std::vector<SLeaderboardStandingData> GetActiveLeaderboardsList(int) override { return {}; }
    bool GetLeaderboardRecord(const TKtvString<char>&, SLeaderboardStandingData&) override { return false; }

    std::set<int> m_setTypes;
    const TKtvString<char> m_strId{};
};

// A tiling manager whose answers are fixed except for the two flags, which tests set before they
// refilter. The menu can reach it only while the fixture's m_bTiling is set, so "no manager" and
// "manager that disallows tiling" are separate cases.
class CTiling : public ktvpokerlib::IKtvPokerGameModulesTilingManager {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool CascadeWindows(int64_t) override { return false; }
    bool SnapAllWindowsOnDisplay(int64_t, const libzarn::TPoint<int>&, eSizingType, bool) override { return false; }
    libzarn::TPoint<int> GetTilingGrid(int64_t) override { return {}; }
    bool LinkGameModule(int64_t, int64_t) override { return false; }
    bool IsTilingModeAllowed() override { return m_bAllowed; }
    bool IsTilingModeActivated() override { return m_bActive; }
    void AddModuleToGrid(ktvpokerlib::CTilingLinkedModuleSet*) override {}
    void RemoveModuleFromGrid(int64_t) override {}
    bool HandleActivationRequest(const CKtvVariant&) override { return false; }
    bool OnLinkedModuleReady(ktvpokerlib::CTilingLinkedModuleSet*) override { return false; }
    bool m_bAllowed = true;
    bool m_bActive = false;
};

// The menu starts hidden one full width to the left: its margin of -100% agrees with marginStart
// -1.0, and marginNormal 0.0 is the open position. The itemsDefPrefix must match the start of the
// keys in TableMenuDefinitions.
constexpr const char* MENU_DEFINITION =
    R"({"type": "group", "id": "tableMenuRoot", "width": 320, "height": 240,
    "children": [{"type": "group", "id": "tableMenu", "width": 160, "height": 240, "layout_margin": "-100%",
                  "visible": false,
                  "tag": {"itemsDefPrefix": "tableMenu", "menuListPattern": "0", "marginStart": -1.0,
                          "marginNormal": 0.0},
                  "children": [{"type": "listview", "id": "tableMenuList", "width": 160, "height": 240}]}]})";

// One item per filter key (and a twin for full screen), named by what they
// test.
constexpr const char* TABLE_MENU_ITEMS = R"([
    {"text": "always", "actionId": 110700, "actionParams": {"where": "menu"},
     "actionDynamicParams": ["gameModuleId", 5]},
    {"text": "cashOnly", "filter": {"tabletype": ["cash"]}},
    {"text": "tournaments", "filter": {"tabletype": ["mtt", "sng", "zentrix"]}},
    {"text": "replayOrRail", "filter": {"tabletype": ["replay", "rail"]}},
    {"text": "noKind", "filter": {"tabletype": []}},
    {"text": "buyIn", "filter": {"buyin": true}},
    {"text": "leaderboard", "filter": {"leaderboard": true}},
    {"text": "fullscreenOn", "filter": {"fullscreenOn": false}, "clickAction": "fullscreenOn"},
    {"text": "fullscreenOff", "filter": {"fullscreenOn": true}, "clickAction": "fullscreenOff"},
    {"text": "desktop", "filter": {"desktop": true}},
    {"text": "oneWindow", "filter": {"oneWindowApp": true}},
    {"text": "tiling", "filter": {"tiling": true}},
    {"text": "tilingActive", "filter": {"tiling": true, "tilingActive": true}},
    {"text": "noTiling", "filter": {"tiling": false}},
    {"text": "nordic", "filter": {"jurisdiction": ["SE", "DK"]}},
    {"text": "danish", "filter": {"jurisdiction": ["DK"]}},
    {"text": "nowhere", "filter": {"jurisdiction": []}},
    {"text": "link", "linkId": "tableRules", "filter": {"tabletype": ["sng"]}},
    {"text": "unknownClick", "clickAction": "minimise", "filter": {"tabletype": ["zentrix"]}}])";

// Both keys begin with the menu's itemsDefPrefix, "tableMenu", followed by ItemsList for the rows
// and ItemObjectLandscape for the look of one row. Renaming the prefix in one place only would
// separate the menu from its items.
std::string TableMenuDefinitions()
{
    return std::string(R"({"tableMenuItemsList": )") + TABLE_MENU_ITEMS +
           R"(, "tableMenuItemObjectLandscape":
        {"type": "group", "width": 160, "height": 40, "tag": {"patterns": {"text": "0"}},
         "children": [{"type": "text", "width": 100, "height": 20}]}})";
}

// Binds one menu to a fake table and lets tests change what the filters look at: the table's
// parameters and flags, the leaderboards, the tiling manager, the jurisdiction and the window's
// mode. Slides move only when a test advances the menu's juggler, and posted messages are handed
// out by Pump, so a test can look at the state between a click and the end of the slide it
// started.
class TableSlideMenuTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_db.Install();
        // Sweden is the starting jurisdiction, so "nordic" is shown and "danish" is not until a
        // test logs in elsewhere.
        m_db.LogIn("SE");
        m_db.Database().m_fnExtra = [this](const char* pszIID, void** ppTable) {
            // Ids are compared by content, not by address. For another id the callback returns
            // false and leaves the out pointer alone; for this one it casts to the interface
            // first, because the receiver gets a bare void pointer and needs the address of
            // exactly that base.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBLeaderboardsTable::IID) != 0)
                return false;
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBLeaderboardsTable*>(&m_leaderboards);
            return true;
        };
        // m_bTiling is read at each query, so a test can make the manager appear or vanish by
        // setting the flag, without registering the callback again.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bTiling || std::strcmp(pszIID, ktvpokerlib::IKtvPokerGameModulesTilingManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerGameModulesTilingManager*>(&m_tiling);
            return true;
        });
        // Links are recorded instead of opened, in the order they come, for the test to compare.
        CKtvPokerLibApplicationFactory::SetAppLinkOpener(
            [this](const TKtvString<char>& strLink, bool) { m_vecLinks.push_back(std::string(strLink)); });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(MENU_DEFINITION));
        m_definitions = CViewHarnessModule::Definitions(TableMenuDefinitions());
        Parameters params;
        // The module id comes back in the payload of the "always" item. The table id only has to
        // be non-zero: a cash table with id 0 counts as still queued and loses its "buyIn" item.
        params.m_nGameModuleId = 4242;
        params.m_uTableId = 77;
        m_table.Open(params);
        m_table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
        m_spMenu = std::make_shared<CTestTableMenu>(&m_table);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_upHarness->Bind(m_spMenu, "tableMenu", &m_definitions));
    }
    void TearDown() override
    {
        // A test may end in full screen. The window has to leave it while the harness still
        // exists, because the wait posts its notice and pumps through the harness.
        if (m_upHarness && m_upHarness->Window()->IsFullscreenMode()) {
            m_upHarness->Window()->ExitFromFullScreenMode();
            EXPECT_TRUE(WaitForFullScreen(false));
        }
        // The menu goes before the harness whose views it is bound to. The two callbacks capture
        // this fixture, so they are replaced before it is destroyed.
        m_spMenu.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
        CKtvPokerLibApplicationFactory::SetAppLinkOpener({});
    }
    using Parameters = ktvpokertest::CFakeTableModule::Parameters;

    void Open()
    {
        // Show only starts the slide; the step of 300 below has to cover all of it, since the menu
        // definition names no slide time of its own.
        ASSERT_TRUE(m_spMenu->Show(true));
        m_spMenu->Juggler().AdvanceTime(300);
        ASSERT_TRUE(m_spMenu->GetVisible());
        ASSERT_TRUE(m_upHarness->Pump());
        // Drops what the opening itself posted, so that a later Posted call counts only what the
        // test's own clicks caused.
        m_upHarness->ClearPosted();
    }
    // Reads the filtered items in the provider's order, which follows TABLE_MENU_ITEMS. Tests
    // compare whole vectors, so a change of order fails them as well as a missing item.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> vec;
        auto spProvider = m_spMenu->GetDataProvider();
        for (int i = 0; i < spProvider->GetCount(); ++i)
            vec.push_back(std::string(spProvider->GetItem(i).GetFromMap("text")->AsString()));
        return vec;
    }
    // The position counts shown items only, as the list's selection does. For the cash table of
    // SetUp, "fullscreenOn" is at 3, after "always", "cashOnly" and "buyIn", though it is at 7 in
    // TABLE_MENU_ITEMS. An item filtered out gives -1.
    int PositionOf(const std::string& strText)
    {
        const std::vector<std::string> vec = Shown();
        for (size_t i = 0; i < vec.size(); ++i)
            if (vec[i] == strText)
                return static_cast<int>(i);
        return -1;
    }
    // The window changes mode on its own thread: waits (generously) for the mode,
    // then hands out the notice the window's platform side sends on the change
    // (the harness's root window is not reached by it).
    bool WaitForFullScreen(bool bFullScreen)
    {
        const int nId = bFullScreen ? libzarn::ZRM_WINDOW_ENTERED_FULL_SCREEN : libzarn::ZRM_WINDOW_EXITED_FULL_SCREEN;
        // Up to 2000 naps of 5 ms, so at least ten seconds before giving up. The check after the
        // loop tells a reached mode from a timeout.
        for (int i = 0; i < 2000 && m_upHarness->Window()->IsFullscreenMode() != bFullScreen; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (m_upHarness->Window()->IsFullscreenMode() != bFullScreen)
            return false;
        // Sent only once the window reports the new mode, so a menu that reads the mode on this
        // notice cannot see the old one.
        m_upHarness->Post("", nId);
        return m_upHarness->Pump();
    }
    void ClickItem(const std::string& strText)
    {
        const int nPosition = PositionOf(strText);
        // Stops before a hidden item's -1 could be sent as a selection.
        ASSERT_GE(nPosition, 0) << strText << " is not shown";
        CKtvVariant click;
        click.AddToMap("selection", nPosition);
        auto* pList = dynamic_cast<libzarn::CEventDispatcher*>(m_upHarness->Find("tableMenuList").get());
        ASSERT_NE(pList, nullptr);
        // Raises the list's own click event directly, with the position in the "selection" entry,
        // so no pointer or layout is involved. The Pump that follows hands out whatever the click
        // posted.
        pList->DispatchEventWith(libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, false, &click);
        ASSERT_TRUE(m_upHarness->Pump());
    }

    // Members are destroyed in reverse order, so the fakes, the table and the definitions declared
    // ahead of the menu outlive it, even if TearDown did not get to release it.
    ktvpokertest::CMenuTestDatabase m_db;
    CLeaderboards m_leaderboards;
    CTiling m_tiling;
    // False makes the service query fail, which is the case where "noTiling" is shown.
    bool m_bTiling = false;
    CMenuTable m_table;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTestTableMenu> m_spMenu;
    std::vector<std::string> m_vecLinks;
};

TEST_F(TableSlideMenuTest, CreateNeedsATable)
{
    // The view and the definitions are the valid ones from SetUp, so the null table is the one
    // thing that can make Create fail.
    auto spMenu = std::make_shared<CTestTableMenu>(nullptr);
    EXPECT_FALSE(spMenu->Create(m_upHarness->Find("tableMenu"), &m_definitions));
}

TEST_F(TableSlideMenuTest, EachTableKindShowsItsItems)
{
    using ktvpokerlib::ePokerTableTypes;
    // Each row sets up one table. A server table becomes table id 77 instead of 0, and a replay
    // becomes a replayed hand id of 9 instead of 0. Railing and replaying override the table's
    // type: a railed cash table shows "replayOrRail" but neither "cashOnly" nor "leaderboard", and
    // the replayer shows no "buyIn" despite its rebuy offer.
    struct SCase {
        const char* pszWhat;
        ePokerTableTypes eType;
        bool bState, bReplay, bRail, bServerTable, bRebuy, bAddon;
        // Listed in the order of TABLE_MENU_ITEMS. "noKind" is in no row, because an empty
        // tabletype list matches no kind. Rebuy and add-on bring "buyIn" to the tournament rows
        // only; the sit-and-go has both offers and still lacks it.
        std::vector<std::string> vecKindItems; // the items of the kind filters shown
    } const cases[] = {
        {"cash with a server table",
         ktvpokerlib::POKER_TABLE_TYPE_CASH,
         true,
         false,
         false,
         true,
         false,
         false,
         {"cashOnly", "buyIn", "leaderboard"}},
        {"cash still queued",
         ktvpokerlib::POKER_TABLE_TYPE_CASH,
         true,
         false,
         false,
         false,
         false,
         false,
         {"cashOnly", "leaderboard"}},
        {"railed cash table",
         ktvpokerlib::POKER_TABLE_TYPE_CASH,
         true,
         false,
         true,
         true,
         false,
         false,
         {"replayOrRail"}},
        {"replayer", ktvpokerlib::POKER_TABLE_TYPE_MTT, true, true, false, true, true, false, {"replayOrRail"}},
        {"tournament with rebuy",
         ktvpokerlib::POKER_TABLE_TYPE_MTT,
         true,
         false,
         false,
         true,
         true,
         false,
         {"tournaments", "buyIn"}},
        {"tournament with add-on",
         ktvpokerlib::POKER_TABLE_TYPE_MTT,
         true,
         false,
         false,
         true,
         false,
         true,
         {"tournaments", "buyIn"}},
        {"tournament without offers",
         ktvpokerlib::POKER_TABLE_TYPE_MTT,
         true,
         false,
         false,
         true,
         false,
         false,
         {"tournaments"}},
        {"sit-and-go",
         ktvpokerlib::POKER_TABLE_TYPE_SNG,
         true,
         false,
         false,
         true,
         true,
         true,
         {"tournaments", "link"}},
        {"multiplier sit-and-go",
         ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX,
         true,
         false,
         false,
         true,
         false,
         false,
         {"tournaments", "leaderboard", "unknownClick"}},
        {"no state yet", ktvpokerlib::POKER_TABLE_TYPE_CASH, false, false, false, true, true, true, {}},
        {"a type of no kind", ktvpokerlib::POKER_TABLE_TYPE_NONE, true, false, false, true, true, true, {}},
    };
    // The type of no kind has a leaderboard too, so the empty result of the last row comes from
    // the missing kind and not from a missing leaderboard. Tournament and sit-and-go types are
    // left out, so their rows have none.
    m_leaderboards.m_setTypes = {ktvpokerlib::POKER_TABLE_TYPE_CASH, ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX,
                                 ktvpokerlib::POKER_TABLE_TYPE_NONE};
    // Only items that depend on the table's kind are compared. The rest, such as "always" or
    // "desktop", would appear in each row and are covered by the next test.
    const std::set<std::string> kindItems = {"cashOnly", "tournaments", "replayOrRail", "noKind",
                                             "buyIn",    "leaderboard", "link",         "unknownClick"};
    for (const SCase& c : cases) {
        // Fresh parameters for each row, so a replayed hand or railing flag cannot carry over from
        // the row before.
        Parameters params;
        params.m_uTableId = c.bServerTable ? 77 : 0;
        params.m_uReplayedHandId = c.bReplay ? 9 : 0;
        params.m_bRailing = c.bRail;
        m_table.Open(params);
        m_table.m_eTableType = c.eType;
        m_table.m_bHasState = c.bState;
        m_table.m_bRebuy = c.bRebuy;
        m_table.m_bAddon = c.bAddon;
        // The fields above are set without telling the menu, so the refilter has to come after the
        // last of them.
        m_spMenu->Refilter();
        std::vector<std::string> vecShown;
        for (const std::string& str : Shown())
            if (kindItems.count(str))
                vecShown.push_back(str);
        EXPECT_EQ(vecShown, c.vecKindItems) << c.pszWhat;
    }
}

TEST_F(TableSlideMenuTest, WindowDeviceTilingAndJurisdictionFilters)
{
    struct SCase {
        const char* pszWhat;
        // With no manager "noTiling" is shown. An allowed manager brings "tiling", and also
        // "tilingActive" once active. A manager that does not allow tiling gives none of the
        // three, even with its active flag set, as the last row checks.
        bool bTiling, bAllowed, bActive;
        // SE matches "nordic" only, DK both "nordic" and "danish", and MT neither. "nowhere" has
        // an empty list and is expected in no row.
        const char* pszJurisdiction;
        std::vector<std::string> vecShown;
    } const cases[] = {
        {"no tiling manager, Sweden",
         false,
         false,
         false,
         "SE",
         {"always", "cashOnly", "buyIn", "fullscreenOn", "desktop", "noTiling", "nordic"}},
        {"tiling allowed, inactive, Denmark",
         true,
         true,
         false,
         "DK",
         {"always", "cashOnly", "buyIn", "fullscreenOn", "desktop", "tiling", "nordic", "danish"}},
        {"tiling active, Malta",
         true,
         true,
         true,
         "MT",
         {"always", "cashOnly", "buyIn", "fullscreenOn", "desktop", "tiling", "tilingActive"}},
        {"tiling not allowed",
         true,
         false,
         true,
         "SE",
         {"always", "cashOnly", "buyIn", "fullscreenOn", "desktop", "nordic"}},
    };
    for (const SCase& c : cases) {
        m_bTiling = c.bTiling;
        m_tiling.m_bAllowed = c.bAllowed;
        m_tiling.m_bActive = c.bActive;
        // Logging in again replaces the jurisdiction. The table stays the cash table of SetUp,
        // which is why "cashOnly" and "buyIn" are in each row.
        m_db.LogIn(c.pszJurisdiction);
        m_spMenu->Refilter();
        EXPECT_EQ(Shown(), c.vecShown) << c.pszWhat;
    }
}

TEST_F(TableSlideMenuTest, FullScreenItemsSwitchTheWindowAndTheOpenMenuRefilters)
{
    Open();
    ASSERT_GE(PositionOf("fullscreenOn"), 0);
    EXPECT_LT(PositionOf("fullscreenOff"), 0);
    ClickItem("fullscreenOn");
    ASSERT_TRUE(WaitForFullScreen(true));
    EXPECT_TRUE(m_spMenu->IsSliding()) << "a click action closes the menu";
    // The juggler has not moved since the click, so the closing slide was still pending at the
    // check above; this step finishes it.
    m_spMenu->Juggler().AdvanceTime(300);
    ASSERT_FALSE(m_spMenu->GetVisible());

    Open();
    EXPECT_GE(PositionOf("fullscreenOff"), 0) << "opening reads the window's mode";
    EXPECT_LT(PositionOf("fullscreenOn"), 0);
    // A change made elsewhere reaches the open menu through the window's message.
    m_upHarness->Window()->ExitFromFullScreenMode();
    // The menu stays open and nobody calls Refilter, so the items can only change through the
    // notice that this wait posts.
    ASSERT_TRUE(WaitForFullScreen(false));
    EXPECT_GE(PositionOf("fullscreenOn"), 0);
    EXPECT_LT(PositionOf("fullscreenOff"), 0);
    // Back to full screen with the menu still open, to have "fullscreenOff" on show for the click
    // below.
    m_upHarness->Window()->EnterToFullScreenMode();
    ASSERT_TRUE(WaitForFullScreen(true));
    EXPECT_GE(PositionOf("fullscreenOff"), 0);
    ClickItem("fullscreenOff");
    ASSERT_TRUE(WaitForFullScreen(false));
    EXPECT_TRUE(m_spMenu->IsSliding()) << "leaving full screen closes the menu without an action id";
}

TEST_F(TableSlideMenuTest, ClicksSendThePayloadWithTheGameModuleIdAndOpenLinks)
{
    Open();
    ClickItem("always");
    const auto posted = m_upHarness->Posted(110700);
    ASSERT_EQ(posted.size(), 1u);
    // GetID may return null, and building a std::string from null is undefined, so null is turned
    // into an empty string first.
    EXPECT_EQ(posted[0].strTarget, std::string(m_upHarness->Stage()->GetID() ? m_upHarness->Stage()->GetID() : ""));
    ASSERT_EQ(posted[0].payload.GetType(), CKtvVariant::Type::MAP);
    // Exactly two entries: "where" from actionParams and "gameModuleId" from actionDynamicParams.
    // The list's "selection" must not leak into the payload.
    EXPECT_EQ(posted[0].payload.AsMap().size(), 2u);
    EXPECT_EQ(std::string(posted[0].payload.GetFromMap("where")->AsString()), "menu");
    EXPECT_EQ(posted[0].payload.GetFromMap("gameModuleId")->AsInt64(), 4242);
    // Finishes the closing slide, so that the next Open starts from a closed menu.
    m_spMenu->Juggler().AdvanceTime(300);

    Parameters params;
    params.m_uTableId = 1;
    // From here the table no longer has the parameters of SetUp, so the check for 4242 has to come
    // before this.
    m_table.Open(params);
    m_table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX;
    Open();
    ClickItem("unknownClick");
    EXPECT_TRUE(m_spMenu->IsSliding()) << "any click action closes";
    m_spMenu->Juggler().AdvanceTime(300);
    // Only the type changes and Refilter is not called; "link" appears because opening the menu
    // filters again.
    m_table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_SNG;
    Open();
    ClickItem("link");
    // The vector covers the whole test, so this also shows that the two earlier clicks opened no
    // link.
    EXPECT_EQ(m_vecLinks, std::vector<std::string>{"tableRules"});
    EXPECT_TRUE(m_spMenu->IsSliding());
    m_spMenu->Juggler().AdvanceTime(300);
    Open();
    // This item has only a text and a filter. It is shown because the table is still a sit-and-go.
    ClickItem("tournaments");
    EXPECT_FALSE(m_spMenu->IsSliding()) << "an item without action, link or click action stays open";
}

} // namespace
