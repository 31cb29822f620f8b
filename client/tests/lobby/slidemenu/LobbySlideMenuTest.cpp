// The lobby slide menu on a harness stage with the real token, settings and configuration tables: the
// jurisdiction include and exclude lists (replaced, not merged, on each showing), the unread highlight, the version
// line clickable or not, and the last-login line in the zone the user setting pins.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenuDataProvider.h"
#include "client/tests/lobby/bottombar/support/CLobbyBarTestDatabase.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/menus/support/CTestSlideMenu.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using CMenu = ktvpokertest::TTestSlideMenu<CTalvekLobbySlideMenu>;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

// The list view is child 0 of mainMenu, which is what menuListPattern "0" points at, and
// itemsDefPrefix "lobbyMenu" is the start of both keys in SLIDE_MENU_DEFINITIONS.
constexpr const char* SLIDE_MENU_TREE = R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "mainMenu", "width": 160, "height": 240, "visible": false,
     "tag": {"itemsDefPrefix": "lobbyMenu", "menuListPattern": "0", "marginStart": -1.0, "marginNormal": 0.0},
     "children": [{"type": "listview", "width": 160, "height": 240}]}]})";

// Each item exercises one feature, and its text doubles as the key by which View finds it. The
// patterns of the row object give the child indexes used throughout the tests: 0 icon, 1 text, 2
// version line, 3 highlight. Adding or moving an item also means changing COMMON and the insert
// positions passed to With.
constexpr const char* SLIDE_MENU_DEFINITIONS = R"({
  "lobbyMenuItemsList": [
    {"text": "About", "icon": "iconAbout", "actionId": 210232},
    {"text": "Nordic", "filter": {"jurisdiction": ["SE", "DK"]}},
    {"text": "NotDK", "filter": {"jurisdictionExclude": ["DK"]}},
    {"text": "Messages", "highlightIndicatorVisibilityType": 1, "mainTextColor": 4294901760},
    {"text": "Version", "versionTextId": "lobby.navigationMenu.versionLine", "versionTextActionId": 210232},
    {"text": "Plain version", "versionTextId": "lobby.navigationMenu.versionLine"},
    {"text": "Last login", "showSpecialDataType": 1},
    {"text": "Empty filter", "filter": {"jurisdiction": []}}],
  "lobbyMenuItemObjectLandscape": {"type": "group", "width": 160, "height": 40,
    "tag": {"patterns": {"icon": "0", "text": "1", "textVersion": "2", "highlightIndicator": "3"}},
    "children": [{"type": "image", "width": 20, "height": 20}, {"type": "text", "width": 100, "height": 20},
                 {"type": "text", "width": 100, "height": 20}, {"type": "group", "width": 8, "height": 8}]}})";

constexpr const char* ZONES = R"({"timezones": {"Etc/UTC": [["UTC", "", 0, 253402300799]]}, "rules": {}})";

// The fixture keeps one stage and one set of definitions per test, while the menu can be bound
// several times within a test. It derives from the application suite because the version test
// reads the version from ms_pApp.
class LobbySlideMenuTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The label has a placeholder, so the version test can tell the inserted version from the
        // fixed text around it.
        m_localizer.Labels({{"lobby.navigationMenu.versionLine", "Version {0}"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(SLIDE_MENU_TREE));
        m_definitions = CViewHarnessModule::Definitions(SLIDE_MENU_DEFINITIONS);
    }
    // The menu goes before the harness that owns the stage it was bound to. The time zone data is
    // static, so it is reset here to keep the zone pinned by one test from reaching the next.
    void TearDown() override
    {
        m_spMenu.reset();
        m_upHarness.reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    // Replaces the menu of an earlier call with a new one on the same container. A failed
    // assertion here leaves only this helper, not the calling test, since a fatal gtest assertion
    // returns from the function it stands in.
    void Bind()
    {
        m_spMenu = std::make_shared<CMenu>();
        ASSERT_TRUE(m_upHarness->Bind(m_spMenu, "mainMenu", &m_definitions));
    }
    // Needs a successful Bind first, as it reads the provider of the bound menu.
    CTalvekLobbySlideMenuDataProvider& Provider()
    {
        return *std::dynamic_pointer_cast<CTalvekLobbySlideMenuDataProvider>(m_spMenu->GetDataProvider());
    }
    // Lists the texts from the provider after filtering, in display order, so comparing the result
    // checks both which items are shown and their sequence.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> vec;
        for (int i = 0; i < Provider().GetCount(); ++i)
            vec.push_back(std::string(Provider().GetItem(i).GetFromMap("text")->AsString().c_str()));
        return vec;
    }
    // The view of the shown item named so.
    Object View(const std::string& strText)
    {
        // The index has to come from the filtered list: with "Nordic" and "NotDK" shown,
        // "Messages" is at 3, with neither at 1. An item that is filtered out gives null.
        const std::vector<std::string> vecShown = Shown();
        for (size_t i = 0; i < vecShown.size(); ++i) {
            if (vecShown[i] == strText)
                return Provider().GetDisplayObject(static_cast<int>(i), nullptr);
        }
        return nullptr;
    }
    // The path is a child index pattern as in the row definition, so "3" on an item's view is its
    // highlight.
    static Object Child(const Object& spView, const char* pszPath)
    {
        return libzarn::CDisplayObject::GetChildByIndexPattern(spView.get(), pszPath);
    }
    static std::string TextOf(const Object& spObject)
    {
        auto* pField =
            static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(pField->GetText().c_str());
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CLobbyBarTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Kept as a member because menus are handed its address, not a temporary.
    CKtvObject m_definitions;
    std::shared_ptr<CMenu> m_spMenu;
};

// The items every jurisdiction sees (an empty include list restricts nothing).
const std::vector<std::string> COMMON = {"About", "Messages", "Version", "Plain version", "Last login", "Empty filter"};

// Takes the list by value, so COMMON itself stays unchanged. With(COMMON, 1, {"NotDK"}) yields
// About, NotDK, Messages and the rest, which is the order of the definitions.
std::vector<std::string> With(std::vector<std::string> vec, size_t nAt, std::vector<std::string> extra)
{
    vec.insert(vec.begin() + static_cast<long>(nAt), extra.begin(), extra.end());
    return vec;
}

TEST_F(LobbySlideMenuTest, JurisdictionListsIncludeAndExcludeByExactText)
{
    // An include list shows its item only on a match, an exclude list hides its item only on a
    // match. "DK" is on both lists, so Nordic appears and NotDK goes; "dk" matches neither, so the
    // result is the same as for "DE" or for no jurisdiction at all.
    const struct {
        const char* pszName;
        const char* pszTokenData; // null: the player has not logged in
        std::vector<std::string> shown;
    } cases[] = {
        {"SE", R"("jurisdiction": "SE")", With(COMMON, 1, {"Nordic", "NotDK"})},
        {"DK", R"("jurisdiction": "DK")", With(COMMON, 1, {"Nordic"})},
        {"a third one", R"("jurisdiction": "DE")", With(COMMON, 1, {"NotDK"})},
        {"case matters", R"("jurisdiction": "dk")", With(COMMON, 1, {"NotDK"})},
        {"no jurisdiction in the token", R"("lastlogin": 1)", With(COMMON, 1, {"NotDK"})},
        {"not logged in", nullptr, With(COMMON, 1, {"NotDK"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A database of its own for each case keeps a login from carrying over; the last case
        // depends on this, since it never logs in.
        ktvpokertest::CLobbyBarTestDatabase db;
        if (c.pszTokenData)
            db.LogIn(c.pszTokenData);
        Bind();
        // Refiltering comes after the login because this is the step that takes the jurisdiction
        // from the token.
        m_spMenu->Refilter();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(LobbySlideMenuTest, EachShowingReplacesTheFilterValuesWithTheTokensJurisdiction)
{
    m_db.LogIn(R"("jurisdiction": "DK")");
    Bind();
    m_spMenu->Refilter();
    EXPECT_EQ(std::string(Provider().GetCurrentJurisdiction().c_str()), "DK");
    // Values set directly win over the token for the moment: the player is still logged in with
    // DK, yet the list is that of SE until the next refilter.
    Provider().SetFilterValues(Json(R"({"extra": 1, "jurisdiction": "SE"})"), true);
    EXPECT_EQ(Shown(), With(COMMON, 1, {"Nordic", "NotDK"}));
    m_db.LogIn(R"("jurisdiction": "DE")");
    // The refilter puts DE in place of SE and also drops the key "extra", which a merge would have
    // kept.
    m_spMenu->Refilter();
    EXPECT_EQ(Shown(), With(COMMON, 1, {"NotDK"}));
    EXPECT_EQ(Provider().GetFilterValues().GetFromMap("extra"), nullptr) << "replaced, not merged";
    // Not a map: nothing changes.
    Provider().SetFilterValues(CKtvVariant(5), true);
    EXPECT_EQ(std::string(Provider().GetCurrentJurisdiction().c_str()), "DE");
    // Without a database the jurisdiction stays as it was.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    // A second menu on its own tree starts without any jurisdiction from the earlier logins, so
    // the SE expected below can only come from the values set on its provider.
    CMenu menuWithoutToken;
    ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "otherMenu", "width": 160, "height": 240,
        "tag": {"itemsDefPrefix": "lobbyMenu", "menuListPattern": "0"},
        "children": [{"type": "listview", "width": 160, "height": 240}]})"));
    ASSERT_TRUE(menuWithoutToken.Create(m_upHarness->Find("otherMenu"), &m_definitions));
    auto spProvider = std::dynamic_pointer_cast<CTalvekLobbySlideMenuDataProvider>(menuWithoutToken.GetDataProvider());
    spProvider->SetFilterValues(Json(R"({"jurisdiction": "SE"})"), false);
    menuWithoutToken.Refilter();
    EXPECT_EQ(std::string(spProvider->GetCurrentJurisdiction().c_str()), "SE");
    // The application database is shared beyond this test's menus, so the fixture's own is put
    // back after the null set above.
    m_db.Install();
}

TEST_F(LobbySlideMenuTest, TheHighlightFollowsTheUnreadCountAndIsClearedWhenSeen)
{
    // One menu runs through all the steps, so each step starts from the state the previous one
    // left, and their order matters.
    Bind();
    const struct {
        int nId;
        const char* pszPayload;
        // A payload without the count, or one that is not a map, keeps the highlight as it was,
        // which is why both follow a step that turned it on. The two steps with a null payload
        // clear it, each after a positive count had lit it. A count of -1 does not light it.
        bool bHighlight;
    } steps[] = {
        {109011, R"({"unreadMessages": 1})", true},  {109011, R"({"unreadMessages": 0})", false},
        {109011, R"({"unreadMessages": 5})", true},  {109011, R"({"other": 0})", true},
        {109011, R"("x")", true},                    {208294, "null", false},
        {109011, R"({"unreadMessages": 2})", true},  {108992, "null", false},
        {109011, R"({"unreadMessages": -1})", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.nId) + " " + step.pszPayload);
        m_spMenu->OnMessage(nullptr, step.nId, Json(step.pszPayload));
        EXPECT_EQ(m_spMenu->DoesExistNewOperatorMessages(), step.bHighlight);
        // The view is fetched again in each step, so the check covers the flag as it is applied to
        // the row and not just the menu's own state.
        EXPECT_EQ(Child(View("Messages"), "3")->GetVisible(), step.bHighlight);
        EXPECT_FALSE(Child(View("About"), "3")->GetVisible()) << "only items of visibility type 1";
    }
}

TEST_F(LobbySlideMenuTest, TheVersionLineShowsTheVersionAndIsClickableOnlyWithAnAction)
{
    Bind();
    TKtvString<char> strVersion;
    ms_pApp->GetAppVersion(strVersion);
    const Object spLine = Child(View("Version"), "2");
    EXPECT_EQ(TextOf(spLine), "Version " + std::string(strVersion.c_str()));
    // An action id makes the line touchable and gives it an object id made of the menu's id
    // "mainMenu" and a suffix. Without an action the line is still visible but has an empty id, so
    // a click on it cannot be taken for a menu action.
    EXPECT_TRUE(spLine->GetTouchable());
    EXPECT_EQ(std::string(spLine->GetID()), "mainMenuMenuItemAction");
    const Object spPlain = Child(View("Plain version"), "2");
    EXPECT_TRUE(spPlain->GetVisible());
    EXPECT_FALSE(spPlain->GetTouchable());
    EXPECT_EQ(std::string(spPlain->GetID()), "");
    EXPECT_FALSE(Child(View("About"), "2")->GetVisible());
    EXPECT_TRUE(Child(View("About"), "0")->GetVisible());
    EXPECT_FALSE(Child(View("Messages"), "0")->GetVisible()) << "no icon";
    // 4294901760 is 0xFFFF0000, an opaque red in ARGB order, taken over unchanged from
    // mainTextColor.
    EXPECT_EQ(Child(View("Messages"), "1")->GetColor().m_uARGB, 4294901760u);

    // A click on the clickable line posts its action only while the menu is open.
    m_spMenu->Show(true);
    // Advancing by the full slide time ends the opening animation, so the click below meets an
    // open menu.
    m_spMenu->Juggler().AdvanceTime(ktvpokerlib::CKtvGenericSlideMenu::DEFAULT_SLIDE_ANIMATION_TIME);
    ASSERT_TRUE(m_spMenu->GetVisible());
    // What the opening itself posted is delivered and then forgotten, so that the count at the end
    // covers the two clicks alone.
    ASSERT_TRUE(m_upHarness->Pump());
    m_upHarness->ClearPosted();
    EXPECT_EQ(m_spMenu->OnMessage(spLine.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), CMenu::MESSAGE_CONSUMED);
    EXPECT_NE(m_spMenu->OnMessage(spPlain.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), CMenu::MESSAGE_CONSUMED);
    ASSERT_TRUE(m_upHarness->Pump());
    // Exactly one message for two clicks: the clickable line posted its action and the plain line
    // added none.
    EXPECT_EQ(m_upHarness->Posted(210232).size(), 1u);
}

TEST_F(LobbySlideMenuTest, TheLastLoginLineShowsTheTimeInThePinnedZoneOrNothing)
{
    // The zone table is loaded first, then the setting names a zone in it, and only then does the
    // update apply that setting.
    ASSERT_TRUE(ktvpokerlib::CDateTimeUtil::InitializeTimeZoneDB(Json(ZONES)));
    m_db.Tables().m_settings.SetValue("timeZone", CKtvVariant("Etc/UTC"));
    ktvpokerlib::CDateTimeUtil::UpdateTimeZoneDataBySettings(false);
    const struct {
        const char* pszTokenData;
        bool bVisible;
        const char* pszText;
    } cases[] = {
        {R"("lastlogin": 1700000000)", true, "14-11-2023\n22:13\xC2\xA0UTC"},
        {R"("lastlogin": 0)", true, "01-01-1970\n00:00\xC2\xA0UTC"},
        {R"("jurisdiction": "SE")", false, nullptr},
        {R"("lastlogin": "1700000000")", false, nullptr},
        {R"("lastlogin": {"at": 1})", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTokenData);
        m_db.LogIn(c.pszTokenData);
        // A new menu for each login, so that its rows are made with the current token.
        Bind();
        const Object spLine = Child(View("Last login"), "2");
        EXPECT_EQ(spLine->GetVisible(), c.bVisible);
        EXPECT_FALSE(spLine->GetTouchable());
        // For a hidden line the text is left unchecked, since only its visibility matters.
        if (c.pszText) {
            EXPECT_EQ(TextOf(spLine), c.pszText);
        }
    }
}

} // namespace
