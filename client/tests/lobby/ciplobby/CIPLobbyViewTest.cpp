// The casino lobby view on a harness stage with the real pager strip, page switch and casino games pages: which
// configured entries become tabs and pages against the service's categories, the strip's texts, the pages the
// switch asks for and their pool, link tabs, the close button, hiding (the icons' group goes) and the disconnection.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPage.h"
#include "client/lobby/ciplobby/CCIPLobbyiew.h"
#include "client/tests/lobby/ciplobby/support/CCategoriesCIPService.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace ciplobbyview {
namespace {

using View = CCIPLobbyiew;

// The harness stage holds just this 640 by 480 group. Bind hangs the view on it by its id, and the
// close button test also uses it as the sender of a click that is not the close button's.
constexpr const char* HOST_TREE = R"({"type": "group", "id": "cipLobbyHost", "width": 640, "height": 480})";

// Entries: the page of category "slots", the page of category "cards", and a link.
constexpr const char* THREE_ENTRIES = R"([
    {"pageType": 2, "category": "slots", "menuTitleLangId": "cip.slots", "menuIconId": "iconSlots",
     "pageCreationData": {"pageContainerDefPrefix": "cgp", "gamesListDataProviderPrefix": "g"}},
    {"pageType": 2, "category": "cards", "menuTitleLangId": "cip.cards",
     "pageCreationData": {"pageContainerDefPrefix": "cgp", "gamesListDataProviderPrefix": "g"}},
    {"pageType": 1, "linkId": "casinoPromotions", "menuTitleLangId": "cip.more"}])";

// Makes one games entry without a title or an icon, for tests that look at categories and pages
// alone. The category goes into the JSON unescaped, so it must hold no quote or backslash.
std::string Page(const std::string& strCategory)
{
    // The first raw literal stops just after the quote that opens the category and the second
    // begins with the quote that closes it, so Page("a") yields "category": "a" followed by the
    // creation data.
    return R"({"pageType": 2, "category": ")" + strCategory +
           R"(", "pageCreationData": {"pageContainerDefPrefix": "cgp", "gamesListDataProviderPrefix": "g"}})";
}

// Builds the definitions a view is created from, with strEntries as the value of
// supportedCategories, so it must be a complete JSON array. Names here are a prefix plus a suffix:
// "clv" leads to clvLandscape, "cgp" to cgpLandscape and "g" to gItemLandscape. A prefix changed
// here has to change in CREATION, Page and THREE_ENTRIES too.
std::string Definitions(const std::string& strEntries)
{
    // The strip takes the top 40 units and the switch the 400 below it. The games page has the
    // switch's size, 640 by 400.
    return R"({
  "clvLandscape": {"type": "group", "id": "clv", "width": 640, "height": 480, "children": [
    {"type": "pagerstrip", "id": "clvPagesSelector", "width": 640, "height": 40},
    {"type": "pageswitch", "id": "clvPageSwitch", "y": 40, "width": 640, "height": 400, "pageChangeTime": 100},
    {"type": "group", "id": "clvButtonClose", "x": 600, "width": 40, "height": 40, "touchable": true}]},
  "defCIPLobbyViewPagerStripDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "defCIPLobbyViewPagerStripDataProviderItemLandscape": {"type": "group", "width": 120, "height": 40,
    "children": [{"type": "text", "width": 120, "height": 40}]},
  "cgpLandscape": {"type": "group", "id": "cgp", "width": 640, "height": 400, "children": [
    {"type": "listview", "id": "cgpGamesListView", "width": 640, "height": 400}]},
  "gFirstRowItemLandscape": {"type": "group", "width": 640, "height": 80, "children": [{"type": "group"}]},
  "gItemLandscape": {"type": "group", "width": 640, "height": 80, "children": [{"type": "group"}]},
  "gDataProviderConfig": {"assetsLocationPath": "https://cdn.test/icons",
    "childrenPatterns": {"landscape": {"firstRowItems": ["0"]}}, "itemsInFirstRow": [1, 1],
    "itemsInNormalRow": [1, 1]},
  "clvSetup": {"supportedCategories": )" +
           strEntries + "}}";
}

// Both values are keys into Definitions. The first is needed for the view to be created at all,
// while leaving out the second gives a view with no entries.
constexpr const char* CREATION = R"({"pageContainerDefPrefix": "clv", "pagesSetupDataSectionId": "clvSetup"})";

// Each test gets a stage, a scripted service and a list of opened links. The view is not made in
// SetUp: a test calls Bind, usually after adjusting the service, and then shows the view itself.
class CIPLobbyViewTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    // A failed assertion here makes gtest skip the test body but still run TearDown, which
    // therefore has to cope with pointers that were not filled yet.
    void SetUp() override
    {
        CAppFrameworkSuite::SetUp();
        // The titles are loaded in mixed case, so the capitals the strip test expects can only
        // come from the view's side.
        ASSERT_TRUE(Localizer()->LoadBuffer(R"({"cip.slots": "Slots", "cip.cards": "Card games", "cip.more": "More games"})", "en_US", true));
        m_upServices = std::make_unique<ktvpokertest::CScopedWidgetServices>(&m_service, nullptr);
        // The opener captures the fixture, so TearDown has to take it out before the fixture dies.
        // A deep link is recorded with " deep" behind it, which means an expected plain
        // "casinoPromotions" also checks that the link was not opened as a deep one.
        CKtvPokerLibApplicationFactory::SetAppLinkOpener(
            [this](const TKtvString<char>& strLink, bool bDeepLink) {
                m_vecLinks.push_back(std::string(strLink.c_str()) + (bDeepLink ? " deep" : ""));
            });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
        // The service names cards before slots while THREE_ENTRIES has slots first. This lets a
        // test tell which of the two orders the tabs follow.
        m_service.SetCategories({"cards", "slots"});
        m_service.SetGames("slots", {"s0", "s1"});
        m_service.SetGames("cards", {"c0"});
    }
    // The view goes first, while the stage it hangs on and the service it was created with still
    // exist. The harness follows, and the services are withdrawn after it.
    void TearDown() override
    {
        m_spView.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetAppLinkOpener(nullptr);
        m_upServices.reset();
        Localizer()->LoadBuffer("{}", "en_US", true);
    }
    // The localizer belongs to the process-wide CBoss and not to the fixture, so texts loaded by
    // one test would outlast it. That is why TearDown loads an empty table.
    static libzarn::CLangLocalizer* Localizer()
    {
        return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }
    // The creation parameters must be set before the harness binds the view, because creation is
    // refused without the layout prefix. The definitions are kept in a member since the view is
    // given their address. The view is still hidden when this returns.
    void Bind(const std::string& strEntries = THREE_ENTRIES)
    {
        m_definitions = CViewHarnessModule::Definitions(Definitions(strEntries));
        m_spView = std::make_shared<View>();
        m_spView->SetCreationParams(Json(CREATION));
        ASSERT_TRUE(m_upHarness->Bind(m_spView, "cipLobbyHost", &m_definitions));
    }
    // Gives null while the view has no current set. The set keeps ownership, so the pointer must
    // not be used after m_spView is reset.
    libzarn::CPageSwitch* Switch() const
    {
        return m_spView->GetCurrentSet() ? m_spView->GetCurrentSet()->spPageSwitch.get() : nullptr;
    }
    libzarn::CPagerStrip* Strip() const
    {
        return m_spView->GetCurrentSet() ? m_spView->GetCurrentSet()->spPagerStrip.get() : nullptr;
    }
    // "category" of each entry, "link:<id>" of a link.
    std::vector<std::string> Entries() const
    {
        // The view's own order is kept, so comparing the result also checks the order of the tabs.
        // THREE_ENTRIES with both categories known gives slots, cards, link:casinoPromotions.
        std::vector<std::string> vec;
        for (const View::__SSubPageData__& entry : m_spView->GetEntries())
            vec.push_back(entry.nPageType == View::PAGE_TYPE_LINK ? "link:" + std::string(entry.strLinkId.c_str())
                                                                   : std::string(entry.strCategory.c_str()));
        return vec;
    }
    // The ids of the view's own notices and requests posted since the last call.
    std::vector<int> Posted()
    {
        // Pumping first lets messages still in the queue reach the record before it is read. Posts
        // with other ids are left out, so tests can compare the whole vector, and the clearing at
        // the end means each notice is reported by one call.
        m_upHarness->Pump();
        std::vector<int> vec;
        for (const auto& posted : m_upHarness->Posted())
            if (posted.nId == View::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN ||
                posted.nId == View::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN ||
                posted.nId == View::GM_KTVPOKER_CIP_LOBBY_EVENT)
                vec.push_back(posted.nId);
        m_upHarness->ClearPosted();
        return vec;
    }
    // The games page the pool holds for entry n, or null.
    CCIPLobbyViewGenericGamesPage* PageShowing(int nEntry) const
    {
        // vecEntries and vecPages run in parallel: vecEntries[n] is the index of the entry that
        // vecPages[n] currently shows. When a page object is reused its number changes, so an
        // entry that had a page can give null later.
        const auto& pool = m_spView->GetPagePool();
        const auto it = pool.find(View::PAGE_TYPE_GAMES_CATEGORY);
        if (it == pool.end())
            return nullptr;
        for (size_t n = 0; n < it->second.vecEntries.size(); ++n)
            if (it->second.vecEntries[n] == nEntry)
                return dynamic_cast<CCIPLobbyViewGenericGamesPage*>(it->second.vecPages[n].get());
        return nullptr;
    }
    // Counts the page objects made for games categories, shown or not. It is 0 as long as the pool
    // has nothing under that page type.
    size_t PoolSize() const
    {
        const auto& pool = m_spView->GetPagePool();
        const auto it = pool.find(View::PAGE_TYPE_GAMES_CATEGORY);
        return it == pool.end() ? 0 : it->second.vecPages.size();
    }
    // Stands in for the switch finishing a page change: the view gets the message directly, with
    // the switch as sender and the page index as payload, so no test waits for the 100 of
    // pageChangeTime. The result is the view's own, 0 where it took the message.
    int PageChanged(int nPage)
    {
        return m_spView->OnMessage(Switch(), View::ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(nPage));
    }

    // Declared first and so destroyed last, after the scoped services object that was given its
    // address.
    ktvclienttest::CCategoriesCIPService m_service;
    std::unique_ptr<ktvpokertest::CScopedWidgetServices> m_upServices;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<View> m_spView;
    std::vector<std::string> m_vecLinks;
};

// Create is called directly instead of through Bind, because several of these calls are expected
// to fail. Each case has a fresh view, so one result cannot influence the next.
TEST_F(CIPLobbyViewTest, CreateRefusesWhatItNeeds)
{
    m_definitions = CViewHarnessModule::Definitions(Definitions(THREE_ENTRIES));
    // The suffix "none" names definitions that do not exist. The other one,
    // defCIPLobbyViewPagerStrip, matches the entries of Definitions that go on with
    // DataProviderConfig and DataProviderItemLandscape.
    const struct {
        const char* pszName;
        const char* pszCreation;
        bool bCreated;
    } cases[] = {
        {"everything", CREATION, true},
        {"no setup section: no entries, still created", R"({"pageContainerDefPrefix": "clv"})", true},
        {"no layout prefix", R"({"pagesSetupDataSectionId": "clvSetup"})", false},
        {"a strip prefix without its definitions",
         R"({"pageContainerDefPrefix": "clv", "pagerStripDataProviderSuffix": "none"})", false},
        {"a strip prefix with its definitions",
         R"({"pageContainerDefPrefix": "clv", "pagerStripDataProviderSuffix": "defCIPLobbyViewPagerStrip"})", true},
    };
    const std::shared_ptr<libzarn::IDisplayObject> spHost = m_upHarness->Find("cipLobbyHost");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto spView = std::make_shared<View>();
        spView->SetCreationParams(Json(c.pszCreation));
        EXPECT_EQ(spView->Create(spHost, &m_definitions), c.bCreated);
        // The second call repeats arguments that have just worked, so its refusal can only be due
        // to the earlier creation.
        if (c.bCreated) {
            EXPECT_FALSE(spView->Create(spHost, &m_definitions)) << "a view is created once";
        }
    }
    auto spView = std::make_shared<View>();
    spView->SetCreationParams(Json(CREATION));
    EXPECT_FALSE(spView->Create(nullptr, &m_definitions));
    EXPECT_FALSE(spView->Create(spHost, nullptr));
    // Withdraws the games service from the library's lookup. This has to come last, as the
    // successful cases above need the service. TearDown then resets an empty pointer, which does
    // nothing.
    m_upServices.reset();
    auto spWithoutService = std::make_shared<View>();
    spWithoutService->SetCreationParams(Json(CREATION));
    EXPECT_FALSE(spWithoutService->Create(spHost, &m_definitions)) << "no games service";
}

// An entry has to pass several checks to become a tab: a known page type, a category the service
// lists in exactly the same spelling or a link with an id, and an availability filter that holds.
// The filter case asks for a stored key that must exist and does not, so slots is dropped and
// cards alone remains.
TEST_F(CIPLobbyViewTest, TheConfigurationFixesTheTabsAndTheServiceWhichCategoryPagesExist)
{
    // vecEntries lists the expected tabs in configured order, nPages leaves the links out, and the
    // strip is expected from two tabs upwards. In the first case slots is unknown to the service,
    // so cards and the link remain: two tabs, one page, strip shown. In the fourth the link
    // without an id falls away between two pages: two tabs, two pages.
    const struct {
        const char* pszName;
        std::vector<std::string> vecCategories;
        std::string strEntries;
        std::vector<std::string> vecEntries;
        int nPages;
        bool bStripShown;
    } cases[] = {
        {"the service knows the second category only", {"cards"}, THREE_ENTRIES,
         {"cards", "link:casinoPromotions"}, 1, true},
        {"one surviving entry: no strip", {"slots"}, "[" + Page("slots") + "]", {"slots"}, 1, false},
        {"a category spelt in another case is dropped", {"Slots", "cards"}, "[" + Page("slots") + "," + Page("cards") + "]",
         {"cards"}, 1, false},
        {"a link without its id is dropped and not counted", {"slots", "cards"},
         "[" + Page("slots") + R"(, {"pageType": 1, "menuTitleLangId": "cip.more"},)" + Page("cards") + "]",
         {"slots", "cards"}, 2, true},
        {"unknown and missing page types, non-maps and empty categories are dropped", {"slots"},
         R"([{"pageType": 3, "category": "slots"}, {"category": "slots"}, "slots", {"pageType": 2, "category": ""},)" +
             Page("slots") + "]",
         {"slots"}, 1, false},
        {"a failing availability filter drops the entry", {"slots", "cards"},
         R"([{"pageType": 2, "category": "slots", "availabilityFilter": [{"storageType": 2, "storageKey": "cipNeverSet", "compareResult": true, "keyMustExists": true}]},)" +
             Page("cards") + "]",
         {"cards"}, 1, false},
    };
    // The categories are set before the view is bound and shown, because entries once made are
    // kept and would not follow a later change of the service.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_service.SetCategories(c.vecCategories);
        Bind(c.strEntries);
        ASSERT_TRUE(m_spView->Show(true));
        EXPECT_EQ(Entries(), c.vecEntries);
        EXPECT_EQ(m_spView->GetPageSwitchAdapter()->GetPagesCount(), c.nPages);
        // The strip's provider counts links as well, unlike the page adapter, so the two numbers
        // differ in the first case.
        EXPECT_EQ(m_spView->GetPagerProvider()->GetCount(), static_cast<int>(c.vecEntries.size()));
        // With a single entry the strip is still there and merely invisible, and the view's root
        // stays visible.
        ASSERT_NE(Strip(), nullptr);
        EXPECT_EQ(Strip()->GetVisible(), c.bStripShown);
        EXPECT_TRUE(m_spView->GetCurrentSet()->spRoot->GetVisible());
        // Lets go of this case's view before the next one is bound to the same host.
        m_spView.reset();
    }
}

// The third title belongs to the link, which gets a text in the strip just as the pages do. Titles
// are looked up by menuTitleLangId, so cip.cards passes through "Card games" to "CARD GAMES".
TEST_F(CIPLobbyViewTest, TheStripShowsTheTitlesInUpperCaseAndTheIcons)
{
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    const auto spProvider = m_spView->GetPagerProvider();
    ASSERT_EQ(spProvider->GetCount(), 3);
    TKtvString<char> strText;
    const char* aTitles[] = {"SLOTS", "CARD GAMES", "MORE GAMES"};
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(spProvider->GetTextForPosition(n, strText));
        EXPECT_EQ(std::string(strText.c_str()), aTitles[n]);
    }
    // Position 0 is the one entry of THREE_ENTRIES with a menuIconId.
    ASSERT_TRUE(spProvider->GetTextureIdForPosition(0, strText));
    EXPECT_EQ(std::string(strText.c_str()), "iconSlots");
    // Valid positions are 0 to 2, so 3 and -1 are the nearest ones outside, and the provider
    // answers false for them.
    EXPECT_FALSE(spProvider->GetTextForPosition(3, strText));
    EXPECT_FALSE(spProvider->GetTextureIdForPosition(-1, strText));
}

TEST_F(CIPLobbyViewTest, TheSwitchsPagesShowTheirCategoriesGamesAndRecycleAPageNotShown)
{
    m_service.SetCategories({"a", "b", "c"});
    m_service.SetGames("a", {"a0"});
    m_service.SetGames("b", {"b0"});
    m_service.SetGames("c", {"c0"});
    // No entry is a link here, so page index and entry index are the same number and PageShowing
    // can be asked with the adapter's index.
    Bind("[" + Page("a") + "," + Page("b") + "," + Page("c") + "]");
    ASSERT_TRUE(m_spView->Show(true));
    // Besides checking the notice, this shows that a single showing posts it exactly once.
    EXPECT_EQ(Posted(), std::vector<int>{View::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN});
    const auto spAdapter = m_spView->GetPageSwitchAdapter();
    ASSERT_EQ(spAdapter->GetPagesCount(), 3);
    ASSERT_NE(spAdapter->GetPageContainerInstance(0), nullptr);
    CCIPLobbyViewGenericGamesPage* pFirst = PageShowing(0);
    ASSERT_NE(pFirst, nullptr);
    // Page 0 becomes the current page only with this report. The request for page 1 must then
    // leave its object alone, which the comparison of the two pointers checks.
    ASSERT_EQ(PageChanged(0), 0);
    ASSERT_NE(spAdapter->GetPageContainerInstance(1), nullptr);
    CCIPLobbyViewGenericGamesPage* pSecond = PageShowing(1);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond, pFirst);
    EXPECT_EQ(std::string(pSecond->GetGamesCategory().c_str()), "b");
    ASSERT_EQ(pSecond->GetGames().size(), 1u);
    EXPECT_EQ(std::string(pSecond->GetGames()[0].m_strGameId.c_str()), "b0");
    ASSERT_EQ(PageChanged(1), 0);
    EXPECT_EQ(m_spView->GetCurrentPage(), 1);
    // Done by hand in place of the real switch. Page 0 is now neither current nor visible, which
    // makes its object free for another entry.
    spAdapter->DetachPage(0, nullptr);
    EXPECT_FALSE(pFirst->GetVisible()) << "the switch let go of the first page";

    // The third page takes the object that showed the first, not the current one.
    const std::shared_ptr<libzarn::IDisplayObject> spThird = spAdapter->GetPageContainerInstance(2);
    // The pool now has two objects for three entries: the first shows entry 2, the second still
    // shows entry 1, and entry 0 has none until it is asked for again.
    ASSERT_NE(spThird, nullptr);
    EXPECT_EQ(PageShowing(2), pFirst);
    EXPECT_EQ(PageShowing(0), nullptr);
    EXPECT_EQ(PoolSize(), 2u);
    EXPECT_TRUE(pFirst->GetVisible());
    EXPECT_EQ(std::string(pFirst->GetGamesCategory().c_str()), "c");
    // The switch is handed the page's display container, not the page object itself.
    EXPECT_EQ(spThird.get(), pFirst->GetPageContainerDispObject());
    EXPECT_EQ(spAdapter->GetPageContainerInstance(3), nullptr);
    EXPECT_EQ(spAdapter->GetPageContainerInstance(-1), nullptr);

    // While the orientation changes the switch's detaching hides nothing.
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    // The orientation is landscape before and after, since what counts is being between the two
    // notifications. The same call is repeated after the second one, and there it does hide the
    // page.
    spAdapter->DetachPage(1, nullptr);
    EXPECT_TRUE(pSecond->GetVisible());
    m_spView->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    spAdapter->DetachPage(1, nullptr);
    EXPECT_FALSE(pSecond->GetVisible());
}

// One click reaches the view twice, as an event and as a message, and the link must be opened for
// one of them only.
TEST_F(CIPLobbyViewTest, ALinkTabOpensItsLinkOnceAndTheStripStaysOnThePageShown)
{
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    // Moves to page 1 first, so that a strip jumping to the clicked tab 2 or falling back to 0
    // would be noticed.
    ASSERT_EQ(PageChanged(1), 0);
    ASSERT_EQ(Strip()->GetSelectedItemPosition(), 1);
    // The list view dispatches its click event, then posts the message with the same data.
    CKtvVariant click;
    // Position 2 is the link in THREE_ENTRIES. There are just two pages, so no page has that
    // index.
    click.AddToMap("selection", 2);
    {
        // The event is dispatched with the stage locked. The block ends the lock before the
        // message is handed to the view.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        Strip()->DispatchEventWith(libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, false, &click);
    }
    // The message is accepted with 0, yet the list of links must still hold a single item.
    EXPECT_EQ(m_spView->OnMessage(Strip(), View::ZRM_ITEM_SELECTED_CLICKED, click), 0);
    EXPECT_EQ(m_vecLinks, std::vector<std::string>{"casinoPromotions"});
    EXPECT_EQ(Strip()->GetSelectedItemPosition(), 1);
    EXPECT_EQ(m_spView->GetCurrentPage(), 1);

    // A page tab selects its page; the event of a page tab opens nothing.
    click.AddToMap("selection", 0);
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        Strip()->DispatchEventWith(libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, false, &click);
    }
    EXPECT_EQ(m_spView->OnMessage(Strip(), View::ZRM_ITEM_SELECTED_CLICKED, click), 0);
    EXPECT_EQ(m_vecLinks.size(), 1u);
    // For a page tab the message moves the switch. The count of links above stays at 1 from the
    // earlier click.
    EXPECT_EQ(Switch()->GetSelectedPageIndex(), 0);
}

TEST_F(CIPLobbyViewTest, TheCloseButtonAsksToCloseAndHidingDropsTheIconsGroup)
{
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    // Also empties the record, so the next call can expect the close request alone.
    ASSERT_EQ(Posted(), std::vector<int>{View::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN});
    libzarn::IDisplayObject* pClose = m_spView->GetCurrentSet()->spButtonClose.get();
    ASSERT_NE(pClose, nullptr);
    EXPECT_EQ(m_spView->OnMessage(m_upHarness->Find("cipLobbyHost").get(), View::ZRM_LCLICK_END, CKtvVariant()), -1)
        << "another object's click";
    // The click merely posts a request. The view stays shown until Show(false) is called further
    // down, which is why its page can still be asked for and found visible.
    EXPECT_EQ(m_spView->OnMessage(pClose, View::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(Posted(), std::vector<int>{View::GM_KTVPOKER_CIP_LOBBY_EVENT});

    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
    ASSERT_NE(pDriver, nullptr);
    // Sixteen pixels of four bytes, all 0xFF, give an opaque white 4 by 4 texture. It is put in
    // the icons' group by hand, so the test needs no download.
    std::vector<unsigned char> vecWhite(4 * 4 * 4, 0xFF);
    ASSERT_TRUE(pAssets->AddTexture(
        "iconCipLobbyHome-s0", pDriver->AddTexture(vecWhite.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
        View::ICONS_ASSET_GROUP));
    // Without this check, the group's absence at the end would not prove that hiding removed it.
    ASSERT_TRUE(pAssets->IsAssetsGroupExist(View::ICONS_ASSET_GROUP));
    ASSERT_NE(m_spView->GetPageSwitchAdapter()->GetPageContainerInstance(0), nullptr);
    CCIPLobbyViewGenericGamesPage* pPage = PageShowing(0);
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->GetVisible());

    ASSERT_TRUE(m_spView->Show(false));
    // Hiding a hidden view returns false and posts nothing, so the next line finds one notice
    // after two calls.
    EXPECT_FALSE(m_spView->Show(false));
    EXPECT_EQ(Posted(), std::vector<int>{View::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN});
    // The assets manager removes the group a moment later.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 5 milliseconds and stops as soon as the group is gone. The limit of 10 seconds
    // matters only on failure, and the expectation after the loop tells the two endings apart.
    while (pAssets->IsAssetsGroupExist(View::ICONS_ASSET_GROUP) && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(pAssets->IsAssetsGroupExist(View::ICONS_ASSET_GROUP)) << "the game icons go with the view";
    EXPECT_FALSE(pPage->GetVisible());
    EXPECT_FALSE(m_spView->GetCurrentSet()->spRoot->GetVisible());
    // Hiding takes the adapter off the switch and the provider off the strip, but the set with its
    // objects stays, so Switch and Strip still return them.
    EXPECT_EQ(Switch()->GetPageSwitchAdapter(), nullptr);
    EXPECT_EQ(Strip()->GetDataProvider(), nullptr);
    EXPECT_EQ(m_spView->GetCurrentPage(), -1);
    EXPECT_EQ(m_spView->OnMessage(pClose, View::ZRM_LCLICK_END, CKtvVariant()), -1) << "hidden";
}

TEST_F(CIPLobbyViewTest, EntriesMadeBeforeTheServiceHadCategoriesStayUntilTheConnectionGoes)
{
    m_service.SetCategories({});
    Bind("[" + Page("slots") + "]");
    // With the service listing nothing the single entry is dropped, and a view without entries
    // refuses to show: it stays invisible and posts no notice.
    EXPECT_FALSE(m_spView->Show(true)) << "no entry: the view does not show";
    EXPECT_FALSE(m_spView->GetVisible());
    EXPECT_TRUE(Posted().empty());
    m_service.SetCategories({"slots"});
    ASSERT_TRUE(m_spView->Show(true)) << "a later showing builds the entries";
    EXPECT_EQ(Entries(), std::vector<std::string>{"slots"});
    ASSERT_TRUE(m_spView->Show(false));
    m_spView.reset();

    m_service.SetCategories({});
    // The link needs no category, so this time the list is not empty and the view does show.
    // Because the list is not empty it is kept at the next showing, unlike the empty one above,
    // which was built again.
    Bind();
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(Entries(), std::vector<std::string>{"link:casinoPromotions"}) << "the link alone";
    EXPECT_EQ(m_spView->GetPageSwitchAdapter()->GetPagesCount(), 0);
    m_service.SetCategories({"cards", "slots"});
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(Entries(), std::vector<std::string>{"link:casinoPromotions"}) << "kept while connected";
    // The view acts on the message and still answers -1, the value it also gives for clicks it
    // does not take.
    EXPECT_EQ(m_spView->OnMessage(nullptr, View::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
    EXPECT_TRUE(m_spView->GetEntries().empty());
    EXPECT_EQ(Switch()->GetPageSwitchAdapter(), nullptr);
    // The disconnection empties the entries but does not hide the view, so this call still returns
    // true. The next showing builds the list anew, in the configured order and not in the
    // service's.
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"slots", "cards", "link:casinoPromotions"}));
}

} // namespace
} // namespace ciplobbyview
