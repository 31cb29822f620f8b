// The generic slide menu in a harness module: what Create refuses, side, margins and duration from the tag, the
// slide state machine on a juggler the test advances, the item click rules (also during the closing slide), the
// one-touch close layer, and the provider's filters, views and orientation.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventDispatcher.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/menus/support/CMenuTestDatabase.h"
#include "pokerlib/tests/ui/menus/support/CStopAndJoin.h"
#include "pokerlib/tests/ui/menus/support/CTestSlideMenu.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"

using ktvpokerlib::CKtvGenericSlideMenu;
using ktvpokerlib::CKtvGenericSlideMenuDataProvider;
using ktvpokertest::CTestSlideMenu;
using ktvpokertest::CViewHarnessModule;

namespace {

constexpr int OPENED = CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_OPENED;
constexpr int CLOSED = CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_CLOSED;

// strTag is pasted into the JSON unquoted, so it must itself be a valid JSON value. The list is
// the menu's first child, which is why the tags name it with the pattern "0". The menu starts
// invisible with every margin at -100%, read back as -1.0, and menuOutside is its sibling, so it
// can stand for a press beside the menu.
std::string MenuDefinition(const std::string& strTag)
{
    return R"({"type": "group", "id": "menuRoot", "width": 320, "height": 240, "children": [
        {"type": "group", "id": "menuOutside", "width": 20, "height": 20},
        {"type": "group", "id": "menu", "width": 160, "height": 240, "layout_margin": "-100%", "visible": false,
         "tag": )" + strTag + R"(,
         "children": [{"type": "listview", "id": "menuList", "width": 160, "height": 240},
                      {"type": "group", "id": "menuHeader", "width": 160, "height": 20, "children": [
                          {"type": "group", "id": "menuHeaderIcon", "width": 20, "height": 20}]}]}]})";
}

// Without marginAt the menu slides at the left, and without slideAnimationTime it takes 300 ms. At
// 150 ms the left margin is therefore halfway between -1.0 and 0.0, at -0.5.
constexpr const char* DEFAULT_TAG = R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0",
                                        "marginStart": -1.0, "marginNormal": 0.0})";

// Six items: posted, link only, broadcast, nothing, filtered by the configuration, link and message.
constexpr const char* ITEMS = R"([
    {"textId": "menu.home", "icon": "iconHome", "actionId": 110500},
    {"text": "Cashier", "linkId": "cashier"},
    {"textId": "menu.leave", "actionId": 110501, "broadcastAction": true},
    {"textId": "menu.none", "actionId": 0},
    {"textId": "menu.extra", "availabilityFilter": [
        {"storageType": 2, "storageKey": "menuExtra", "compareResult": true, "keyMustExists": true}]},
    {"textId": "menu.help", "linkId": "help", "actionId": 110502, "iconAux": "iconNew"}])";

// The patterns in the tag must match the order of the children: 0 and 1 are the images, 2 is the
// text. LabelOf and TextureOf use the same paths, so a child added or moved here has to be
// followed there.
constexpr const char* ITEM_VIEW = R"({"type": "group", "width": 160, "height": 40,
    "tag": {"patterns": {"icon": "0", "iconAux": "1", "text": "2"}},
    "children": [{"type": "image", "width": 20, "height": 20}, {"type": "image", "width": 20, "height": 20},
                 {"type": "text", "width": 100, "height": 20}]})";

// The three keys are the prefix "testMenu" followed by a fixed ending, and the tag's
// itemsDefPrefix must name that same prefix for the menu to find them. pszItems goes in as raw
// JSON, so a test can pass a list with odd entries. With bPortrait false the portrait key is
// absent altogether, which is accepted, unlike a portrait entry of the wrong type.
std::string Definitions(const char* pszItems = ITEMS, bool bPortrait = true)
{
    std::string str = std::string(R"({"testMenuItemsList": )") + pszItems +
                      R"(, "testMenuItemObjectLandscape": )" + ITEM_VIEW;
    if (bPortrait)
        str += std::string(R"(, "testMenuItemObjectPortrait": )") + ITEM_VIEW;
    return str + "}";
}

// The tests share one path: BuildAndBind makes the display tree and the menu, Advance moves the
// slide, ClickItem or a posted click acts on it, and Pump runs the window's queue before anything
// posted is counted. Counting before a Pump can miss messages that are still queued.
class GenericSlideMenuTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_db.Install();
        // The opener is set through a static call and captures this, so it must not stay installed
        // longer than the fixture lives. A deep link is recorded with "+deep" at its end, so a
        // link opened the wrong way fails a comparison with the plain "cashier".
        CKtvPokerLibApplicationFactory::SetAppLinkOpener(
            [this](const TKtvString<char>& strLink, bool bDeepLink) {
                m_vecLinks.push_back(std::string(strLink) + (bDeepLink ? "+deep" : ""));
            });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // harness that did not come up.
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    void TearDown() override
    {
        // The fixture lets go of the menu before the harness whose display objects the menu was
        // bound to. Tests that never call BuildAndBind leave this pointer null, and the reset then
        // does nothing.
        m_spMenu.reset();
        m_upHarness.reset();
        // Replaces the lambda that holds this; left in place, a link opened later would write into
        // a destroyed m_vecLinks.
        CKtvPokerLibApplicationFactory::SetAppLinkOpener({});
    }

    // Returns false at the first step that fails and leaves the menu closed on success. The
    // default definitions are built anew at each call. Advance and Open use m_spMenu, so they need
    // this to have run first.
    bool BuildAndBind(const std::string& strTag = DEFAULT_TAG, const std::string& strDefinitions = Definitions())
    {
        if (!m_upHarness->Build(MenuDefinition(strTag)))
            return false;
        // Kept in a member because Bind receives its address; a local would be gone as soon as
        // this function returns.
        m_definitions = CViewHarnessModule::Definitions(strDefinitions);
        m_spMenu = std::make_shared<CTestSlideMenu>();
        return m_upHarness->Bind(m_spMenu, "menu", &m_definitions);
    }
    // The smart pointer from Find is a temporary, so the raw pointer is usable only as long as the
    // display tree still owns the object.
    libzarn::IDisplayObject* Obj(const char* pszId) const { return m_upHarness->Find(pszId).get(); }
    float Margin(const char* pszName) const
    {
        // A slide on the render thread writes the margin under this same lock, so reading without
        // it would be a data race. The tests that step the slide themselves go through the same
        // helper.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        CKtvVariant value;
        Obj("menu")->GetPropertyValue(pszName, value);
        return value.AsFloat();
    }
    // Time moves for the test menu's juggler only by what is passed here, so a slide can be
    // stopped at an exact millisecond without sleeping.
    void Advance(long long ms) { m_spMenu->Juggler().AdvanceTime(ms); }
    // Opens the menu through its whole slide and hands out what it posted.
    void Open()
    {
        // The menu must be closed and at rest, since Show(true) is refused otherwise. A failed
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(m_spMenu->Show(true));
        Advance(CKtvGenericSlideMenu::DEFAULT_SLIDE_ANIMATION_TIME);
        ASSERT_TRUE(m_spMenu->GetVisible());
        // The opened notification has to come out of the queue before the list is cleared;
        // otherwise it would turn up in the counts of the calling test.
        ASSERT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
    }
    // The list's click event as the list dispatches it on the render thread, then the window's queue.
    void ClickItem(int nPosition)
    {
        // nPosition counts within the shown list, not within ITEMS. With the fifth item filtered
        // out, position 4 is the sixth item, "menu.help".
        CKtvVariant click;
        click.AddToMap("selection", nPosition);
        click.AddToMap("id", nPosition);
        // The list is known here only by its display interface, so the dispatcher is reached with
        // a cross cast, which gives null if the object is no dispatcher.
        auto* pList = dynamic_cast<libzarn::CEventDispatcher*>(Obj("menuList"));
        ASSERT_NE(pList, nullptr);
        pList->DispatchEventWith(libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, false, &click);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // A posted message with an empty target counts as a broadcast, one with a target as sent to a
    // receiver. For one broadcast of 110501, Count(110501, true) is 1 and Count(110501, false) is
    // 0.
    size_t Count(int nId, bool bBroadcast) const
    {
        size_t n = 0;
        for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted(nId))
            n += posted.strTarget.empty() == bBroadcast ? 1 : 0;
        return n;
    }

    ktvpokertest::CMenuTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Declared before m_spMenu, so it is destroyed after it and outlives the menu that was bound
    // with its address.
    CKtvObject m_definitions;
    std::shared_ptr<CTestSlideMenu> m_spMenu;
    std::vector<std::string> m_vecLinks;
};

TEST_F(GenericSlideMenuTest, CreateRefusesWhatItCannotShow)
{
    // A row pairs a tag with definitions. Where the definitions are the complete set the refusal
    // comes from the tag, and where the tag is DEFAULT_TAG it comes from the definitions.
    struct SCase {
        const char* pszWhat;
        const char* pszTag;
        std::string strDefinitions;
    } const cases[] = {
        {"no items prefix", R"({"menuListPattern": "0"})", Definitions()},
        {"no list pattern", R"({"itemsDefPrefix": "testMenu"})", Definitions()},
        {"a list pattern beyond the children", R"({"itemsDefPrefix": "testMenu", "menuListPattern": "9/9/9"})",
         Definitions()},
        {"a negative list pattern", R"({"itemsDefPrefix": "testMenu", "menuListPattern": "-1"})", Definitions()},
        {"an unknown prefix", R"({"itemsDefPrefix": "other", "menuListPattern": "0"})", Definitions()},
        {"items that are no list", DEFAULT_TAG,
         R"({"testMenuItemsList": {"a": 1}, "testMenuItemObjectLandscape": {}})"},
        {"no landscape item", DEFAULT_TAG, R"({"testMenuItemsList": []})"},
        {"a portrait item that is no map", DEFAULT_TAG,
         std::string(R"({"testMenuItemsList": [], "testMenuItemObjectLandscape": )") + ITEM_VIEW +
             R"(, "testMenuItemObjectPortrait": "x"})"},
    };
    for (const SCase& c : cases) {
        // A new harness and a new menu for each row keep one refused Create from influencing the
        // next.
        CViewHarnessModule harness;
        ASSERT_TRUE(harness.Build(MenuDefinition(c.pszTag))) << c.pszWhat;
        CKtvObject definitions = CViewHarnessModule::Definitions(c.strDefinitions);
        auto spMenu = std::make_shared<CTestSlideMenu>();
        EXPECT_FALSE(spMenu->Create(harness.Find("menu"), &definitions)) << c.pszWhat;
        // A menu whose Create was refused must also refuse to open, rather than start a slide on
        // objects it never took over.
        EXPECT_FALSE(spMenu->Show(true)) << c.pszWhat;
    }
    CKtvObject definitions = CViewHarnessModule::Definitions(Definitions());
    CKtvObject empty;
    // This one menu goes through all the refusals below and is then created successfully, so a
    // refused Create must leave nothing behind that blocks a later one.
    auto spMenu = std::make_shared<CTestSlideMenu>();
    ASSERT_TRUE(m_upHarness->Build(MenuDefinition(DEFAULT_TAG)));
    EXPECT_FALSE(spMenu->Create(nullptr, &definitions));
    EXPECT_FALSE(spMenu->Create(m_upHarness->Find("menu"), nullptr));
    EXPECT_FALSE(spMenu->Create(m_upHarness->Find("menu"), &empty));
    // The tag and the list are valid here, which leaves the absent id as the reason for the
    // refusal. The last Create still looks up "menu", so the first tree must remain findable after
    // this second Build.
    auto spNoId = m_upHarness->Build(R"({"type": "group", "tag": {"itemsDefPrefix": "testMenu",
        "menuListPattern": "0"}, "children": [{"type": "listview"}]})");
    EXPECT_FALSE(spMenu->Create(spNoId, &definitions)) << "an empty id";
    EXPECT_TRUE(spMenu->Create(m_upHarness->Find("menu"), &definitions));
}

// The side is matched without regard to case, as "BOTTOM", "Top" and "right" show. An unknown word
// such as "centre" or a value that is no string, such as 3, falls back to the left side instead of
// making Create fail.
TEST_F(GenericSlideMenuTest, SideMarginsAndDurationComeFromTheTag)
{
    struct SCase {
        const char* pszTag;
        int nSide;
        // Taken from marginStart; without it layout_marginLeft is used, and without both it is 0.
        // The last row has both, -0.2 and -0.75, and expects -0.2.
        float fClosed;
        float fOpen;
        // A duration must be positive to count: 120 is taken as it is, while 0, -5 and an absent
        // value all give the default of 300.
        int nTime;
    } const cases[] = {
        {R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0"})", CKtvGenericSlideMenu::SIDE_LEFT, 0.0f, 0.0f,
         300},
        {R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0", "marginAt": "BOTTOM", "marginStart": -0.5,
             "marginNormal": 0.25, "slideAnimationTime": 120})",
         CKtvGenericSlideMenu::SIDE_BOTTOM, -0.5f, 0.25f, 120},
        {R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0", "marginAt": "Top"})", CKtvGenericSlideMenu::SIDE_TOP,
         0.0f, 0.0f, 300},
        {R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0", "marginAt": "right", "slideAnimationTime": 0})",
         CKtvGenericSlideMenu::SIDE_RIGHT, 0.0f, 0.0f, 300},
        {R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0", "marginAt": "centre", "slideAnimationTime": -5})",
         CKtvGenericSlideMenu::SIDE_LEFT, 0.0f, 0.0f, 300},
        {R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0", "marginAt": 3, "layout_marginLeft": -0.75})",
         CKtvGenericSlideMenu::SIDE_LEFT, -0.75f, 0.0f, 300},
        {R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0", "marginAt": "top", "layout_marginLeft": -0.75,
             "marginStart": -0.2})",
         CKtvGenericSlideMenu::SIDE_TOP, -0.2f, 0.0f, 300},
    };
    for (const auto& c : cases) {
        // Declared first and so destroyed last: the menu goes before the definitions, and those
        // before the display tree it was created on.
        CViewHarnessModule harness;
        ASSERT_TRUE(harness.Build(MenuDefinition(c.pszTag))) << c.pszTag;
        CKtvObject definitions = CViewHarnessModule::Definitions(Definitions());
        auto spMenu = std::make_shared<CTestSlideMenu>();
        ASSERT_TRUE(spMenu->Create(harness.Find("menu"), &definitions)) << c.pszTag;
        EXPECT_EQ(spMenu->GetSide(), c.nSide) << c.pszTag;
        EXPECT_FLOAT_EQ(spMenu->GetClosedMargin(), c.fClosed) << c.pszTag;
        EXPECT_FLOAT_EQ(spMenu->GetOpenMargin(), c.fOpen) << c.pszTag;
        EXPECT_EQ(spMenu->GetSlideAnimationTime(), c.nTime) << c.pszTag;
    }
}

TEST_F(GenericSlideMenuTest, BottomSlidesTheBottomMargin)
{
    ASSERT_TRUE(BuildAndBind(R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0", "marginAt": "BOTTOM",
                                 "marginStart": -1.0, "marginNormal": 0.0})"));
    ASSERT_TRUE(m_spMenu->Show(true));
    // 150 of 300 ms is half the way from -1.0 to 0.0, hence -0.5 at the bottom. The left margin
    // still holds the -100% from the definition, which shows that a slide writes to its own side
    // alone.
    Advance(150);
    EXPECT_NEAR(Margin("layout_marginbottom"), -0.5f, 0.01f);
    EXPECT_NEAR(Margin("layout_marginleft"), -1.0f, 0.01f) << "the other sides stay";
}

// Two kinds of visibility are checked. The display object is visible from the start of the opening
// slide to the end of the closing one, while the menu's own GetVisible changes only when a slide
// ends. Code that needs to know whether something is moving has to ask IsSliding.
TEST_F(GenericSlideMenuTest, OpensAndClosesOverThreeHundredMillisecondsAndNotifiesOnceEach)
{
    ASSERT_TRUE(BuildAndBind());
    EXPECT_FALSE(m_spMenu->GetVisible());
    EXPECT_FALSE(m_spMenu->Show(false)) << "already closed";
    ASSERT_TRUE(m_spMenu->Show(true));
    EXPECT_TRUE(Obj("menu")->GetVisible()) << "shown as the slide starts";
    EXPECT_FALSE(m_spMenu->Show(true)) << "the opening slide cannot be restarted";
    EXPECT_FALSE(m_spMenu->Show(false)) << "nor cancelled";
    Advance(150);
    EXPECT_FALSE(m_spMenu->GetVisible()) << "false during the whole opening slide";
    EXPECT_NEAR(Margin("layout_marginleft"), -0.5f, 0.01f);
    // 150 + 149 makes 299 ms, one short of the end. The single millisecond after it completes the
    // slide, which pins the change of state to exactly 300.
    Advance(149);
    EXPECT_FALSE(m_spMenu->GetVisible());
    Advance(1);
    EXPECT_TRUE(m_spMenu->GetVisible());
    EXPECT_FALSE(m_spMenu->IsSliding());
    EXPECT_NEAR(Margin("layout_marginleft"), 0.0f, 0.001f);
    // The notification travels through the window's queue, so it can be counted only after a Pump.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(OPENED).size(), 1u);
    EXPECT_TRUE(m_upHarness->Posted(CLOSED).empty());

    ASSERT_TRUE(m_spMenu->Show(false));
    Advance(299);
    EXPECT_TRUE(m_spMenu->GetVisible()) << "true during the whole closing slide";
    EXPECT_TRUE(Obj("menu")->GetVisible()) << "visible until the slide ends";
    Advance(1);
    EXPECT_FALSE(m_spMenu->GetVisible());
    EXPECT_FALSE(Obj("menu")->GetVisible());
    EXPECT_NEAR(Margin("layout_marginleft"), -1.0f, 0.001f);
    // Time running on after the end must neither move the menu nor send a second closed
    // notification; the counts below stay at one.
    Advance(300);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(OPENED).size(), 1u);
    EXPECT_EQ(m_upHarness->Posted(CLOSED).size(), 1u);
}

TEST_F(GenericSlideMenuTest, OwnNotificationIdsAreUsed)
{
    ASSERT_TRUE(BuildAndBind());
    // Set after binding and before the first slide. An id set here replaces the default one, so
    // the default must not be posted in addition.
    m_spMenu->SetOpenedNotificationMessageId(110600);
    m_spMenu->SetClosedNotificationMessageId(110601);
    // Open also empties the posted list, so the checks at the end see what was posted from the
    // closing slide on.
    Open();
    ASSERT_TRUE(m_spMenu->Show(false));
    Advance(300);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(110601).size(), 1u);
    EXPECT_TRUE(m_upHarness->Posted(OPENED).empty());
    EXPECT_TRUE(m_upHarness->Posted(CLOSED).empty());
}

TEST_F(GenericSlideMenuTest, ItemClicksFollowTheItemsRules)
{
    // A 0 for nPosted or nBroadcast means that no message of that kind is expected, and an empty
    // pszLink that no link is opened. An item closes the menu if it has a link or an action id
    // other than 0; one with neither leaves it open.
    struct SCase {
        const char* pszWhat;
        int nPosition; // in the shown list (the filtered item is left out)
        int nPosted;
        int nBroadcast;
        const char* pszLink;
        bool bCloses;
    } const cases[] = {
        {"action id posted to the stage", 0, 110500, 0, "", true},
        {"link only", 1, 0, 0, "cashier", true},
        {"broadcast action", 2, 0, 110501, "", true},
        {"action 0 and no link", 3, 0, 0, "", false},
        {"link and action", 4, 110502, 0, "help", true},
        {"outside the shown list", 7, 0, 0, "", false},
    };
    ASSERT_TRUE(BuildAndBind());
    // All rows use the same menu, so each one must end closed and at rest, or the next Open is
    // refused.
    for (const SCase& c : cases) {
        Open();
        m_vecLinks.clear();
        ClickItem(c.nPosition);
        // The juggler has not moved since the click, so a closing slide that the click started is
        // still running here.
        EXPECT_EQ(m_spMenu->IsSliding(), c.bCloses) << c.pszWhat;
        // All three ids are checked in both forms, so a message sent under another item's id is
        // noticed as well. For the broadcast row, 110501 must count 1 as a broadcast and 0 as a
        // targeted message, and the other two ids 0 both ways.
        for (int nId : {110500, 110501, 110502}) {
            EXPECT_EQ(Count(nId, false), nId == c.nPosted ? 1u : 0u) << c.pszWhat << " posted " << nId;
            EXPECT_EQ(Count(nId, true), nId == c.nBroadcast ? 1u : 0u) << c.pszWhat << " broadcast " << nId;
        }
        // Looks at the first character of the link: an empty string in the row stands for an empty
        // list, not for a list with one empty link.
        EXPECT_EQ(m_vecLinks, *c.pszLink ? std::vector<std::string>{c.pszLink} : std::vector<std::string>{})
            << c.pszWhat;
        // If the click started the closing slide, this finishes it and the second Advance below
        // has nothing left to move. Otherwise the menu is closed by hand, and the second Advance
        // runs that slide to its end.
        if (m_spMenu->IsSliding())
            Advance(300);
        else
            ASSERT_TRUE(m_spMenu->Show(false));
        Advance(300);
        ASSERT_FALSE(m_spMenu->GetVisible()) << c.pszWhat;
        // Brings the closed notification out of the queue so that it is cleared here and not
        // carried into the next row.
        ASSERT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
    }
}

TEST_F(GenericSlideMenuTest, ClicksDuringASlideOrWhileClosedDoNothing)
{
    ASSERT_TRUE(BuildAndBind());
    // The event is dispatched straight to the list although the menu is hidden, so the menu itself
    // has to turn the click down.
    ClickItem(0);
    EXPECT_TRUE(m_upHarness->Posted(110500).empty()) << "closed";
    ASSERT_TRUE(m_spMenu->Show(true));
    ClickItem(0);
    EXPECT_TRUE(m_upHarness->Posted(110500).empty()) << "opening";
    Advance(300);
    ASSERT_TRUE(m_upHarness->Pump());
    // The one click that counts: it posts the message and starts the closing slide at once.
    ClickItem(0);
    EXPECT_EQ(Count(110500, false), 1u);
    // Closing: further clicks on the way out must not send the item's message again.
    ClickItem(0);
    // Position 2 is the broadcast item, so the closing slide must block other items too and not
    // just a repeat of the first. GetVisible is still true at this point, so visibility alone
    // cannot decide whether a click is accepted.
    ClickItem(2);
    Advance(100);
    ClickItem(0);
    EXPECT_EQ(Count(110500, false), 1u);
    EXPECT_EQ(Count(110501, true), 0u);
    // Together with the 100 ms above this makes 300, so the closing slide ends on time despite the
    // clicks in between.
    Advance(200);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(m_spMenu->GetVisible());
    EXPECT_EQ(m_upHarness->Posted(CLOSED).size(), 1u);
}

TEST_F(GenericSlideMenuTest, OneTouchLayerClosesOnAPressOutsideOnly)
{
    ASSERT_TRUE(BuildAndBind());
    EXPECT_FALSE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menu"))) << "closed";
    ASSERT_TRUE(m_spMenu->Show(true));
    // Even the menu's own list counts as outside until the opening slide has finished; being
    // displayed is not enough.
    EXPECT_FALSE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menuList"))) << "opening";
    Advance(300);
    // Makes the menu the component that the harness's one-touch handling asks, so the clicks
    // posted below reach its close rule. The direct questions before those clicks do not depend on
    // it.
    m_upHarness->SetOneTouchLayerActiveUIComponent(m_spMenu.get());
    EXPECT_TRUE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menu")));
    EXPECT_TRUE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menuList")));
    EXPECT_TRUE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menuHeaderIcon"))) << "deeper inside";
    EXPECT_FALSE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menuOutside")));
    EXPECT_FALSE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menuRoot"))) << "the menu's parent is outside";
    EXPECT_FALSE(m_spMenu->IsTouchIsInsideOneTouchCloseLayerItem(nullptr));
    // The three objects lie at different depths, from the menu itself down to the icon in its
    // header, and a click on any of them must leave the menu open.
    for (const char* pszInside : {"menu", "menuList", "menuHeaderIcon"}) {
        m_upHarness->Post(pszInside, libzarn::ZRM_LCLICK);
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_FALSE(m_spMenu->IsSliding()) << pszInside;
    }
    m_upHarness->Post("menuOutside", libzarn::ZRM_LCLICK);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(m_spMenu->IsSliding()) << "a press outside starts the closing slide";
    Advance(300);
    EXPECT_FALSE(m_spMenu->GetVisible());
}

TEST_F(GenericSlideMenuTest, OpeningFillsTheListWithTheShownItems)
{
    ASSERT_TRUE(BuildAndBind());
    Open();
    auto spProvider = m_spMenu->GetDataProvider();
    ASSERT_NE(spProvider, nullptr);
    EXPECT_EQ(spProvider->GetCount(), 5) << "the item filtered by the configuration is left out";
    // The filter wants the key menuExtra to exist and to be true. Refilter then evaluates it
    // against the new configuration, and the count goes from 5 to 6.
    m_db.Config().Update(R"({"menuExtra": true})");
    m_spMenu->Refilter();
    EXPECT_EQ(spProvider->GetCount(), 6);
    // The item returns to its place in the defined order, position 4, and moves "menu.help" to 5.
    // Position 6 is then the first one past the end and gives an empty value instead of an error.
    EXPECT_EQ(std::string(spProvider->GetItem(4).GetFromMap("textId")->AsString()), "menu.extra");
    EXPECT_EQ(spProvider->GetItem(6).GetType(), CKtvVariant::Type::NONE);
}

// The provider alone: the label from a key or a text, both icons, the empty views without a portrait
// definition, and the observers told of changes.
class SlideMenuProviderTest : public GenericSlideMenuTest {
protected:
    // The lookup and the interface result are used unchecked, so the view must come from
    // ITEM_VIEW, where path "2" is the text field. bKey chooses the language key, for items with
    // textId; otherwise the plain text is returned.
    static std::string LabelOf(const std::shared_ptr<libzarn::IDisplayObject>& spView, bool bKey)
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            libzarn::CDisplayObject::GetChildByIndexPattern(spView.get(), "2")->QueryInterface(
                libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(bKey ? pField->GetTextLangId() : pField->GetText());
    }
    static std::string TextureOf(const std::shared_ptr<libzarn::IDisplayObject>& spView, const char* pszPath)
    {
        auto* pImage = static_cast<libzarn::IImage*>(
            libzarn::CDisplayObject::GetChildByIndexPattern(spView.get(), pszPath)->QueryInterface(
                libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        // Starts empty, so an image without a texture compares equal to "".
        std::string strName;
        pImage->GetTextureName(strName);
        return strName;
    }
};

TEST_F(SlideMenuProviderTest, ViewsShowLabelsAndIconsAndAreRecycled)
{
    CKtvGenericSlideMenuDataProvider provider;
    ASSERT_TRUE(provider.Initialize(CViewHarnessModule::Definitions(Definitions()), "testMenu"));
    auto spView = provider.GetDisplayObject(0, nullptr);
    ASSERT_NE(spView, nullptr);
    EXPECT_EQ(LabelOf(spView, true), "menu.home");
    EXPECT_EQ(TextureOf(spView, "0"), "iconHome");
    EXPECT_EQ(TextureOf(spView, "1"), "");
    // Passing a view in makes the provider refill and return that same object. Whatever the new
    // item lacks must be reset: item 1 has no icon, so the "iconHome" left from item 0 has to go.
    EXPECT_EQ(provider.GetDisplayObject(1, spView), spView) << "a recycled view is filled again";
    EXPECT_EQ(LabelOf(spView, false), "Cashier");
    EXPECT_EQ(TextureOf(spView, "0"), "") << "no icon: the empty texture";
    // Position 4 is "menu.help", the item with an iconAux, because "menu.extra" is filtered out.
    // For the same reason position 5 is already outside, although six items are defined.
    provider.GetDisplayObject(4, spView);
    EXPECT_EQ(TextureOf(spView, "1"), "iconNew");
    EXPECT_EQ(provider.GetDisplayObject(5, nullptr), nullptr) << "outside the shown list";
    EXPECT_EQ(provider.GetDisplayObject(-1, nullptr), nullptr);
}

TEST_F(SlideMenuProviderTest, WithoutAPortraitDefinitionPortraitHasNoViews)
{
    CKtvGenericSlideMenuDataProvider provider;
    ASSERT_TRUE(provider.Initialize(CViewHarnessModule::Definitions(Definitions(ITEMS, false)), "testMenu"));
    EXPECT_NE(provider.GetDisplayObject(0, nullptr), nullptr);
    // The first call changes the orientation and returns true; the repeat finds it already set and
    // returns false. From then on the portrait definition is the one in use, and without it the
    // provider gives null instead of falling back to the landscape view.
    EXPECT_TRUE(provider.NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
    EXPECT_FALSE(provider.NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
    EXPECT_EQ(provider.GetDisplayObject(0, nullptr), nullptr);
}

TEST_F(SlideMenuProviderTest, ActionDataKeepsWhatTheItemDoesNotSay)
{
    CKtvGenericSlideMenuDataProvider provider;
    ASSERT_TRUE(provider.Initialize(CViewHarnessModule::Definitions(Definitions()), "testMenu"));
    // The starting values are ones the item does not contain, so an overwritten one would show.
    // Item 1 has just a linkId: -1 and true survive and "preset" becomes "cashier". A caller
    // therefore has to set its own defaults before the call.
    int nActionId = -1;
    bool bBroadcast = true;
    TKtvString<char> strLink = "preset";
    ASSERT_TRUE(provider.GetItemActionData(1, nActionId, bBroadcast, strLink));
    EXPECT_EQ(nActionId, -1);
    EXPECT_TRUE(bBroadcast);
    EXPECT_EQ(std::string(strLink), "cashier");
    ASSERT_TRUE(provider.GetItemActionData(2, nActionId, bBroadcast, strLink));
    EXPECT_EQ(nActionId, 110501);
    EXPECT_FALSE(provider.GetItemActionData(9, nActionId, bBroadcast, strLink));
}

TEST_F(SlideMenuProviderTest, EmptyOrOddItemsListsShowNothingAndNotifyNobody)
{
    struct SObserver : libzarn::IDataObserver {
        void OnChanged() override { ++nChanged; }
        void OnInvalidated() override {}
        int nChanged = 0;
    };
    auto spObserver = std::make_shared<SObserver>();
    CKtvGenericSlideMenuDataProvider provider;
    // Registered before Initialize, so a notification sent by the first filling would be counted
    // too. An empty list that stays empty sends none.
    provider.RegisterDataSetObserver(spObserver);
    ASSERT_TRUE(provider.Initialize(CViewHarnessModule::Definitions(Definitions("[]")), "testMenu"));
    EXPECT_EQ(provider.GetCount(), 0);
    provider.UpdateItemsByFilter();
    EXPECT_EQ(spObserver->nChanged, 0);

    CKtvGenericSlideMenuDataProvider odd;
    odd.RegisterDataSetObserver(spObserver);
    // The number, the string and the inner list are dropped and the one map remains. The shown
    // list goes from 0 to 1 item, which is the single change the observer hears of.
    ASSERT_TRUE(odd.Initialize(CViewHarnessModule::Definitions(Definitions(R"([1, "x", [], {"text": "ok"}])")),
                               "testMenu"));
    EXPECT_EQ(odd.GetCount(), 1) << "items that are not maps are not shown";
    EXPECT_EQ(spObserver->nChanged, 1);
    CKtvVariant values;
    values.AddToMap("a", 1);
    // With false as the second argument new values are taken without a notification. ClearFilters
    // below does notify, which brings the count to 2, and leaves no filter values behind.
    odd.SetFilterValues(values, false);
    EXPECT_EQ(spObserver->nChanged, 1);
    odd.SetFilterValues(CKtvVariant(5), true);
    EXPECT_EQ(spObserver->nChanged, 1) << "a value that is no map changes nothing";
    odd.ClearFilters();
    EXPECT_EQ(spObserver->nChanged, 2);
    EXPECT_EQ(odd.GetFilterValues().GetType(), CKtvVariant::Type::NONE);
}

} // namespace

namespace {

// The slide runs on the window's own juggler (its render thread) while another thread keeps clicking the first
// item as the list's event does and the test thread opens, closes and asks the one-touch question.
TEST_F(GenericSlideMenuTest, ClicksFromAnotherThreadWhileTheWindowSlidesActAtMostOncePerOpening)
{
    ASSERT_TRUE(m_upHarness->Build(MenuDefinition(R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0",
        "marginStart": -1.0, "marginNormal": 0.0, "slideAnimationTime": 5})")));
    m_definitions = CViewHarnessModule::Definitions(Definitions());
    // The menu class itself is used rather than the test subclass, so the window's juggler drives
    // the slide. m_spMenu stays null, which rules out Advance and Open in this test.
    auto spMenu = std::make_shared<CKtvGenericSlideMenu>();
    ASSERT_TRUE(m_upHarness->Bind(spMenu, "menu", &m_definitions));
    auto* pList = dynamic_cast<libzarn::CEventDispatcher*>(Obj("menuList"));
    ASSERT_NE(pList, nullptr);
    std::atomic<bool> bStop{false};
    std::thread clicker([&] {
        // Bounded by a count as well as by the flag, so the thread ends by itself even if the flag
        // is never set.
        for (int i = 0; i < 2000 && !bStop; ++i) {
            CKtvVariant click;
            click.AddToMap("selection", 0);
            pList->DispatchEventWith(libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, false, &click);
            std::this_thread::yield();
        }
    });
    // Each round waits (generously) for the slides to end: a click may close the menu as soon as it is open.
    auto waitFor = [&](bool bClosed) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // With bClosed false it is enough that nothing slides, because a click may already
            // have closed the menu again. With true the menu must be closed as well, so that the
            // next round can open it.
            if (!spMenu->IsSliding() && (!bClosed || !spMenu->GetVisible()))
                return true;
            // The answer is ignored; the call is here to run at the same time as the clicks and
            // the slides.
            spMenu->IsTouchIsInsideOneTouchCloseLayerItem(Obj("menuList"));
            if (!m_upHarness->Pump())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    // Declared after the thread and therefore destroyed before it. A failing ASSERT returns from
    // the middle of the test, and destroying a std::thread that is still joinable would end the
    // whole program.
    const ktvpokertest::CStopAndJoin join(bStop, clicker);
    int nOpenings = 0;
    for (int nRound = 0; nRound < 10; ++nRound) {
        // Only an accepted opening counts, since the limits at the end are measured against it.
        if (spMenu->Show(true))
            ++nOpenings;
        ASSERT_TRUE(waitFor(false)) << nRound;
        ASSERT_TRUE(m_upHarness->Pump());
        // The result is not checked, because a click may have started the closing slide first, and
        // Show(false) is then refused.
        spMenu->Show(false);
        ASSERT_TRUE(waitFor(true)) << nRound;
    }
    bStop = true;
    ASSERT_TRUE(m_upHarness->Pump());
    // An upper limit, as a round may pass without an accepted click. After ten openings, 0 to 10
    // messages are fine and an eleventh means that one opening accepted two clicks. The opened
    // notification, in contrast, must match the openings exactly.
    EXPECT_LE(Count(110500, false), static_cast<size_t>(nOpenings));
    EXPECT_EQ(m_upHarness->Posted(OPENED).size(), static_cast<size_t>(nOpenings));
}

} // namespace

namespace {

// A slide on the window's own juggler, stepped by its render thread, while this thread lays the menu out and
// reads its margin under the stage lock: the two never race, and each slide ends at its margin.
TEST_F(GenericSlideMenuTest, SlidesOnTheRenderThreadWriteUnderTheStageLock)
{
    ASSERT_TRUE(m_upHarness->Build(MenuDefinition(R"({"itemsDefPrefix": "testMenu", "menuListPattern": "0",
        "marginStart": -1.0, "marginNormal": 0.0, "slideAnimationTime": 40})")));
    m_definitions = CViewHarnessModule::Definitions(Definitions());
    auto spMenu = std::make_shared<CKtvGenericSlideMenu>();
    ASSERT_TRUE(m_upHarness->Bind(spMenu, "menu", &m_definitions));
    // Lays out and reads until the slide ends (generous deadline); every margin seen lies on the slide's way.
    auto layOutUntilSettled = [&](bool bOpen) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                // The inner block releases the lock before Margin takes it for its own read, which
                // also lets the render thread write a step in between.
                ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
                Obj("menu")->RequestLayout();
            }
            const float fMargin = Margin("layout_marginleft");
            EXPECT_GE(fMargin, -1.0f);
            EXPECT_LE(fMargin, 0.0f);
            // Both conditions are needed: GetVisible stays true throughout a closing slide and
            // false throughout an opening one, so it shows the wanted state only once the slide
            // has ended.
            if (!spMenu->IsSliding() && spMenu->GetVisible() == bOpen)
                return true;
            if (!m_upHarness->Pump())
                return false;
            std::this_thread::yield();
        }
        return false;
    };
    // The third pass opens the menu again after a full close, so a slide must also start correctly
    // from the margin that an earlier slide left behind.
    for (const bool bOpen : {true, false, true}) {
        SCOPED_TRACE(bOpen ? "opening" : "closing");
        ASSERT_TRUE(spMenu->Show(bOpen));
        ASSERT_TRUE(layOutUntilSettled(bOpen));
        EXPECT_NEAR(Margin("layout_marginleft"), bOpen ? 0.0f : -1.0f, 0.001f);
    }
}

} // namespace
