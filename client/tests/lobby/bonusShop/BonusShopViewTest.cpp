// The bonus shop view's life on a harness stage over the real database: what Create refuses, the one request for
// an empty bundles table, bundles that come while shown and while hidden, the bonus points, the second cash-game and
// tournament pages, the disconnection, the selector popup and its choice, the filter list's rows, the close button
// and the opening on a given category.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopViewFilterListDataProvider.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/tests/lobby/bonusShop/support/CBonusShopViewSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/lists/IListView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using ktvclienttest::CBonusShopViewSuite;
namespace ids = talveklobby;
// The tests send both ids by hand after filling a table. The literals have to equal the numbers
// the view reacts to, otherwise an update test would leave the view as it was.
constexpr int BUNDLES_UPDATED = 108723;
constexpr int BONUS_POINTS_UPDATED = 108693;

// Cash games (2), the sit-and-go bundles (3) with heads-up, a second cash-game (7) and a second tournament (8)
// category, and a tournament category (4) of bundles nobody sells.
const std::string CATEGORIES = R"([
    {"categoryType": 2, "titleLangId": "shop.cash", "viewCreationData": {"key": "cash", "bundleType": "cash"}},
    {"categoryType": 3, "titleLangId": "shop.sng", "viewCreationData": {"key": "sng", "bundleType": "sng",
        "bundlesFilterItems": [{"langId": "shop.hu", "bundlesSupportedTags": ["hu"]}]}},
    {"categoryType": 7, "titleLangId": "shop.cash", "viewCreationData": {"key": "cash2", "bundleType": "cash",
        "bundlesInclusiveVariants": ["vortan"]}},
    {"categoryType": 8, "titleLangId": "shop.mtt", "viewCreationData": {"key": "mtt2", "bundleType": "mtt"}},
    {"categoryType": 4, "titleLangId": "shop.mtt", "viewCreationData": {"key": "mtt", "bundleType": "none"}},
    {"categoryType": 9, "titleLangId": "shop.none"}])";

// A test usually fills the tables with Feed, builds the view with Make, drives it with Message or
// ClickRow and then compares short strings. Tree lists id:depth:bundle count for each node, and
// Rows lists the node ids the filter list shows, with an e on the selected category. PageLog gives
// what the pages were told since it was last read, so a bare PageLog() call throws away the
// earlier entries.
class BonusShopViewTest : public CBonusShopViewSuite {
protected:
    // With CATEGORIES these five give the tree 1:0:2 2:0:2 3:1:1 4:0:1 5:0:1. Bundles 1 and 2 are
    // cash, 3 and 4 sit-and-go, with 3 also under heads-up. Bundle 2 counts a second time under
    // type 7 for its vortan variant, and 5 goes to type 8. Types 4 and 9 get no node, so ids 4 and
    // 5 belong to types 7 and 8.
    static std::string Bundles()
    {
        return "[" + Bundle(1, "cash") + "," + Bundle(2, "cash", "[]", "", "", 0, "", "vortan") + "," +
               Bundle(3, "sng", R"(["hu"])") + "," + Bundle(4, "sng", R"(["five"])") + "," + Bundle(5, "mtt") + "]";
    }
    static int Count(const std::vector<int>& vec, int nId)
    {
        return static_cast<int>(std::count(vec.begin(), vec.end(), nId));
    }
    // nRow is a position among the rows shown at that moment, not a node id, so the same number
    // can mean another node once a category has opened. The click must count as handled (0) even
    // for a row that selects nothing.
    void ClickRow(int nRow)
    {
        CKtvVariant payload;
        payload.AddToMap("selection", nRow);
        EXPECT_EQ(Message(libzarn::ZRM_ITEM_SELECTED_CLICKED, payload, Object("bsFilterList")), 0);
    }
    // Gives back the view's answer: 0 when it took the click, -1 when it did not.
    int Click(const char* pszId) { return Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object(pszId)); }
    // The bundles answer arrives and the table announces it.
    void Answer()
    {
        Feed(Bundles());
        Message(BUNDLES_UPDATED);
    }
    // As a fixture member it exists before the test body runs, so it also records a request sent
    // while Make builds the view.
    ktvpokertest::CRequestRecorder m_requests;
};

TEST_F(BonusShopViewTest, CreateRefusesWhatItCannotWorkWith)
{
    const std::string strDefinitions = Definitions(CATEGORIES);
    const struct {
        const char* pszName;
        std::string strCreation;
        bool bCreated;
    } cases[] = {
        {"complete", R"({"pagesSetupDataSectionId": "shopSetup", "pageContainerDefPrefix": "bs"})", true},
        {"a missing section is no error", R"({"pagesSetupDataSectionId": "nothing", "pageContainerDefPrefix": "bs"})", true},
        {"no section id", R"({"pageContainerDefPrefix": "bs"})", false},
        {"no prefix", R"({"pagesSetupDataSectionId": "shopSetup"})", false},
        {"an empty prefix", R"({"pagesSetupDataSectionId": "shopSetup", "pageContainerDefPrefix": ""})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Make(strDefinitions, false, c.strCreation), c.bCreated);
    }
    // The last case of the loop failed, so a view that was really created is needed here before a
    // second Create can be tried on it. The false leaves it hidden.
    ASSERT_TRUE(Make(strDefinitions, false));
    EXPECT_FALSE(m_spView->Create(m_upHarness->Find("bonusShopHost"), &m_definitions)) << "a second Create";
    EXPECT_FALSE(View().Create(m_upHarness->Find("bonusShopHost"), nullptr)) << "no definitions";
    EXPECT_FALSE(View().Create(nullptr, &m_definitions)) << "no container";
    // This stays last because the database is set for the whole application factory: a check
    // placed after it would fail for want of the table, whatever it meant to test.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    EXPECT_FALSE(View().Create(m_upHarness->Find("bonusShopHost"), &m_definitions)) << "no bundles table";
}

TEST_F(BonusShopViewTest, TheContainerMakesTheShopForViewEight)
{
    // The reset has to put the built-in factories back rather than leave an empty registry, or the
    // shop's view type would not be found.
    CLobbySDIContainer::ResetChildViewFactories();
    ASSERT_TRUE(CLobbySDIContainer::HasChildViewFactory(View::VIEW_TYPE));
}

TEST_F(BonusShopViewTest, AnEmptyTableIsAskedForOnceAndItsAnswerOpensTheDefaultCategory)
{
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    // The recorder counts requests, so a second one sent by the same opening would fail here too.
    EXPECT_EQ(m_requests.Params("getbundles").size(), 1u);
    EXPECT_EQ(PageLog(), "2 create bsContainerViews cash | 2 bundles none g1 | 2 show")
        << "the default page without bundles";
    EXPECT_EQ(Count(Posted(), ids::GM_KTVPOKER_SDI_BONUS_SHOP_VIEW_SHOWN), 1);
    Answer();
    EXPECT_EQ(Tree(), "1:0:2 2:0:2 3:1:1 4:0:1 5:0:1");
    EXPECT_EQ(Rows(), "1e 2 4 5");
    EXPECT_EQ(PageLog(), "2 bundles 2 g2 | 2 show");
    EXPECT_EQ(Text("bsTextFilterCategorySelector"), "Cash (2)");
    // Hiding and showing again is the moment when a second request could go out. With bundles in
    // the table the view neither asks nor sorts them anew.
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_requests.Params("getbundles").size(), 1u) << "a table with bundles is not asked again";
    EXPECT_EQ(Tree(), "1:0:2 2:0:2 3:1:1 4:0:1 5:0:1") << "and its tree is kept";
}

TEST_F(BonusShopViewTest, AnAnswerThatComesWhileHiddenIsSortedInAtTheNextShow)
{
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    ASSERT_TRUE(m_spView->Show(false));
    // Drops the entries of the first opening, so that the later comparison holds only what the
    // next show does.
    PageLog();
    Answer();
    EXPECT_EQ(Tree(), "") << "a hidden view builds nothing";
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(Tree(), "1:0:2 2:0:2 3:1:1 4:0:1 5:0:1");
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 1);
    // The hidden announcement cost no generation: the first opening was g1 and the one rebuild at
    // this show is g2. The page is not created again, only given the new bundles.
    EXPECT_EQ(PageLog(), "2 bundles 2 g2 | 2 show");
    EXPECT_EQ(m_vecPages.front()->strLastNames, "B1,B2");
    EXPECT_EQ(m_requests.Params("getbundles").size(), 1u);
}

TEST_F(BonusShopViewTest, EveryRebuildHandsTheListWithANewGeneration)
{
    Feed(Bundles());
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    EXPECT_EQ(PageLog(), "2 create bsContainerViews cash | 2 bundles 2 g1 | 2 show");
    // The table's content is the same both times, yet each announcement rebuilds the tree and
    // hands the page its bundles under the next number, g2 and then g3. The view does not compare
    // old data with new.
    Message(BUNDLES_UPDATED);
    Message(BUNDLES_UPDATED);
    EXPECT_EQ(PageLog(), "2 bundles 2 g2 | 2 show | 2 bundles 2 g3 | 2 show");
}

TEST_F(BonusShopViewTest, TheBonusPointsFollowTheBalanceTable)
{
    FeedBonusPoints(1250);
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    // Kept as a copy, to prove below that new data alone does not touch the text. The checks
    // search for the digits only, so whatever else the text shows around the number does not
    // matter.
    const std::string strShown = Text("bsTextBonusPointsValue");
    EXPECT_NE(strShown.find("1,250"), std::string::npos) << strShown;
    FeedBonusPoints(30);
    EXPECT_EQ(Text("bsTextBonusPointsValue"), strShown) << "until the table announces the change";
    Message(BONUS_POINTS_UPDATED);
    EXPECT_EQ(Text("bsTextBonusPointsValue").find("1,250"), std::string::npos);
    EXPECT_NE(Text("bsTextBonusPointsValue").find("30"), std::string::npos) << Text("bsTextBonusPointsValue");
}

TEST_F(BonusShopViewTest, TypesSevenAndEightMakeSecondPagesWithTheirOwnBundles)
{
    Feed(Bundles());
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    PageLog();
    // The rows are 1e 2 4 5 here, so row 2 is node 4, which is type 7. Its page logs itself as 2
    // because it is a cash-game page like the first one; only the key cash2 tells them apart in
    // the log.
    ClickRow(2); // the second cash-game category
    EXPECT_EQ(PageLog(), "2 create bsContainerViews cash2 | 2 hide | 2 bundles 1 g1 | 2 show");
    EXPECT_EQ(m_vecPages.back()->strLastNames, "B2");
    ClickRow(3); // the second tournament category
    // The tournament page logs itself as 4 although its category is type 8. A new page is created
    // first, then the old one is hidden, and the new one gets its bundles before it is shown.
    EXPECT_EQ(PageLog(), "4 create bsContainerViews mtt2 | 2 hide | 4 bundles 1 g1 | 4 show");
    ASSERT_EQ(m_vecPages.size(), 3u);
    EXPECT_NE(m_vecPages[0], m_vecPages[1]);
    // Going back creates no page, and the bundles come with the same g1, since choosing a category
    // does not rebuild the tree.
    ClickRow(0);
    EXPECT_EQ(PageLog(), "4 hide | 2 bundles 2 g1 | 2 show") << "the first cash-game page again";
}

TEST_F(BonusShopViewTest, TheFilterListsRowsSelectAndItsBottomItemDoesNothing)
{
    Feed(Bundles());
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    ClickRow(1);
    // Opening the sit-and-go category puts its heads-up node 3 into the list, so row 2 is now node
    // 3 and no longer node 4.
    EXPECT_EQ(Rows(), "1 2e 3l 4 5");
    ClickRow(2);
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 3);
    EXPECT_EQ(Text("bsTextFilterGameSubTypeSelector"), "Heads-up (1)");
    // The five nodes take rows 0 to 4, so row 5 is the bottom item and -1 is no row at all. Both
    // must leave node 3 selected.
    ClickRow(5);
    ClickRow(-1);
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 3) << "rows outside the tree select nothing";
    ASSERT_NE(m_spView->GetFilterListProvider(), nullptr);
    EXPECT_EQ(m_spView->GetFilterListProvider()->GetCount(), 6) << "the rows and the bottom item";
}

TEST_F(BonusShopViewTest, TheDisconnectionForgetsTheTreeAndTheChoice)
{
    Feed(Bundles());
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    ClickRow(1);
    ASSERT_TRUE(m_spView->Show(false));
    PageLog();
    // The -1 means the view acts on the message without taking it, so it does not end the
    // message's way here.
    EXPECT_EQ(Message(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED), -1);
    EXPECT_EQ(Tree(), "") << "the next player sees none of these bundles";
    EXPECT_EQ(m_spView->GetSelectedFilterId(), -1);
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_spView->GetShownCategoryType(), 2) << "the default category again";
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 1);
    // Forgetting the tree uses up a generation of its own: g1 came from Make, g2 from the
    // disconnection, g3 from this show. There is no create entry, so the cash-game page outlives
    // the disconnection.
    EXPECT_EQ(PageLog(), "2 bundles 2 g3 | 2 show");
}

TEST_F(BonusShopViewTest, TheSelectorPopupAnswersOnlyWhatThisViewAsked)
{
    Feed(Bundles());
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    Posted(); // the shown message comes back and opens the category selector
    CBonusShopViewFilterSelectorPopup* pPopup = m_spView->GetFilterSelectorPopup();
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->GetVisible());
    EXPECT_EQ(Text("bsTextFilterCategorySelector"), "Cash (2)");
    // Four category nodes (1, 2, 4 and 5) fill buttons 0 to 3, which makes button 4 the first one
    // without a node.
    EXPECT_FALSE(Visible("bonusShopFilterSelectorPopupButton4")) << "one button per category node";
    // The sit-and-go category through the popup.
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("bonusShopFilterSelectorPopupButton1")), 0);
    // The popup's choice travels back as a posted message, so the selection changes only once the
    // queue has been delivered. Each choice below needs the same step before its check.
    Posted();
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 2);
    EXPECT_EQ(Text("bsTextFilterCategorySelector"), "Sit & Go (2)");
    // A choice message nobody asked this view for changes nothing.
    EXPECT_EQ(Message(ids::GM_KTVPOKER_SDI_ITEM_SELECTED, CKtvVariant(int64_t{1}), Object("bs")), -1);
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 2);
    // The sub-type selector: its one filter item, chosen and then touched again, which returns to its category.
    EXPECT_EQ(Click("bsButtonFilterGameSubTypeSelector"), 0);
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("bonusShopFilterSelectorPopupButton0")), 0);
    Posted();
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 3);
    EXPECT_EQ(Click("bsButtonFilterGameSubTypeSelector"), 0);
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("bonusShopFilterSelectorPopupButton0")), 0);
    Posted();
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 2);
    // A click outside closes it.
    EXPECT_EQ(Click("bsButtonFilterCategorySelector"), 0);
    ASSERT_TRUE(pPopup->GetVisible());
    Click("bsTextBonusPointsValue");
    EXPECT_FALSE(pPopup->GetVisible());
}

TEST_F(BonusShopViewTest, TheCloseButtonAsksToCloseTheShop)
{
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    // Delivers what the opening left in the queue, so that the count below starts from the click.
    Posted();
    EXPECT_EQ(Click("bsButtonClose"), 0);
    EXPECT_EQ(Count(Posted(), ids::GM_KTVPOKER_BONUS_SHOP_EVENT), 1);
    // The button only posts a request. The hiding is done by this call, which then posts the
    // hidden message once.
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_EQ(Count(Posted(), ids::GM_KTVPOKER_SDI_BONUS_SHOP_VIEW_HIDDEN), 1);
}

TEST_F(BonusShopViewTest, MessagesReachThePagesInTypeOrderUntilOneTakesIt)
{
    Feed(Bundles());
    ASSERT_TRUE(Make(Definitions(CATEGORIES)));
    // The order of the two clicks matters. Row 2 is type 7 while the sit-and-go category is
    // closed; clicking row 1 first would open that category and make row 2 its heads-up node, and
    // no third page would appear.
    ClickRow(2);
    ClickRow(1);
    ASSERT_EQ(m_vecPages.size(), 3u); // types 2, 7 and 3
    for (auto* pPage : m_vecPages)
        pPage->nLogged = 4242;
    // The pages stand here in the order they were created, so index 1 is the type 7 page. It takes
    // the message, yet logs itself as 2, which is why the expected log names 2 twice.
    m_vecPages[1]->nConsumed = 4242;
    PageLog();
    EXPECT_EQ(Message(4242), 0);
    EXPECT_EQ(PageLog(), "2 message 4242 | 3 message 4242 | 2 message 4242") << "2, then 3, then 7, which takes it";
    ASSERT_TRUE(m_spView->Show(false));
    EXPECT_EQ(Message(4242), 0) << "a hidden view's pages still see messages";
}

TEST_F(BonusShopViewTest, OpeningOnACategoryShowsAHiddenViewOrSwitchesAShownOne)
{
    Feed(Bundles());
    // The false keeps the view hidden after it is made, so the next call has to show it as well as
    // choose the category.
    ASSERT_TRUE(Make(Definitions(CATEGORIES), false));
    m_spView->ShowOrSelectSpecificCategoryViewByType(3);
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_EQ(m_spView->GetShownCategoryType(), 3);
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 2);
    EXPECT_EQ(Text("bsTextFilterCategorySelector"), "Sit & Go (2)");
    m_spView->ShowOrSelectSpecificCategoryViewByType(8);
    EXPECT_EQ(m_spView->GetShownCategoryType(), 8);
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 5);
    // No entry of CATEGORIES has type 5, so there is no node to go to and the shown page stays.
    // After a disconnection, by contrast, the view falls back to the default category.
    m_spView->ShowOrSelectSpecificCategoryViewByType(5);
    EXPECT_EQ(m_spView->GetShownCategoryType(), 8) << "a category the shop does not offer";
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_spView->GetShownCategoryType(), 8) << "the shown category is kept over hide and show";
}

} // namespace

namespace {

// The bundle's own layout and categories over the sandbox profile's bundles and the world's cash games.
TEST_F(BonusShopViewTest, TheBundlesLayoutSortsTheSandboxBundlesIntoItsCategories)
{
    const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
    // Climbs three levels up from the reference directory to reach the folder that holds the
    // sandbox profiles.
    const std::filesystem::path source =
        std::filesystem::path(KTV_CLIENT_REFERENCE_DIR).parent_path().parent_path().parent_path();
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    // The labels compared below, such as "Cash games (3)", come from this language file, so it has
    // to be loaded before the view builds its texts.
    ASSERT_TRUE(pLocalizer->Load((bundle / "assets/language/en_US.txt").c_str(), "en_US", true));
    CKtvObject lobby;
    lobby.Deserialize((bundle / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
    ASSERT_FALSE(lobby.GetParameters().empty());
    std::ifstream profile(source / "sandbox/profiles/lobby-default.json");
    // The extra parentheses around the first iterator are needed: without them C++ would read this
    // line as the declaration of a function.
    const std::string strProfile((std::istreambuf_iterator<char>(profile)), std::istreambuf_iterator<char>());
    const CKtvVariant rules = ktvpokertest::Json(strProfile.c_str());
    std::string strAnswer;
    // Picks the first answer of the getbundles rule and turns its json back into text, so that it
    // can be sent through the normal answer path.
    for (const auto& spRule : ktvpokerlib::dbread::Find(rules, "rules")->AsVector())
        if (ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*spRule, "action")) == "getbundles")
            strAnswer = KtvJsonStringify(*ktvpokerlib::dbread::Find(
                                             *ktvpokerlib::dbread::At(*ktvpokerlib::dbread::Find(*spRule, "answers"), 0), "json"),
                                         false)
                            .c_str();
    ASSERT_FALSE(strAnswer.empty()) << "the profile answers getbundles";
    // The last number is the maximum buy-in in cents: 1000 becomes the €10 node and 5000 the €50
    // node. The third game's 20000 gets no node in the tree expected below.
    Feed("", "[" + CashGame(7101, "HoldEm", "trad", 200, 1000) + "," + CashGame(7102, "HoldEm", "trad", 1000, 5000) + "," +
                 CashGame(7103, "HoldEm", "trad", 4000, 20000) + "]");
    // The answer fills the table before the view exists, which is why the view has nothing to
    // request when it is shown.
    Route(strAnswer.c_str());
    m_definitions = lobby;
    m_spView = std::make_shared<View>();
    m_spView->SetCreationParams(ktvpokertest::Json(
        R"({"pagesSetupDataSectionId": "lobbyBonusShopViewSetup", "pageContainerDefPrefix": "lobbyBonusShopView"})"));
    // Shares ownership with m_spView while pointing at its child view interface, so the view lives
    // until both pointers are gone.
    const std::shared_ptr<ILobbySDIContainerChildView> spChild(m_spView, m_spView.get());
    ASSERT_TRUE(m_upHarness->Bind(spChild, "bonusShopHost", &m_definitions));
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_TRUE(m_requests.Params("getbundles").empty());
    ASSERT_NE(m_spView->GetCurrentSet(), nullptr);
    EXPECT_NE(m_spView->GetCurrentSet()->spFilterList, nullptr);
    EXPECT_NE(m_spView->GetCurrentSet()->spTextBonusPoints, nullptr);
    ASSERT_NE(m_spView->GetFilterListProvider(), nullptr);
    // Cash games (Hold'em with the €10 and €50 stakes, Omaha), sit-and-go (heads-up), tournaments, vouchers.
    EXPECT_EQ(Tree(), "1:0:3 2:1:3 3:2:2:€10 4:2:1:€50 5:1:0 6:0:1 7:1:1 9:0:1 11:0:1");
    // The two stake nodes at depth 2 get no row while the category itself is selected. That leaves
    // six rows, and the bottom item makes the provider's count 7.
    EXPECT_EQ(Rows(), "1e 2 5l 6 9 11");
    EXPECT_EQ(Text("lobbyBonusShopViewTextFilterCategorySelector"), "Cash games (3)");
    EXPECT_EQ(Text("lobbyBonusShopViewTextFilterGameSubTypeSelector"), "All types (3)");
    EXPECT_FALSE(Visible("lobbyBonusShopViewButtonFilterBuyInSelector"));
    EXPECT_EQ(m_spView->GetFilterListProvider()->GetCount(), 7);
    // Delivers the posted shown message, which opens the category popup. Before this the buttons
    // have nothing to show.
    m_upHarness->Pump();
    EXPECT_TRUE(Visible("bonusShopFilterSelectorPopupButton3")) << "the four categories in the popup";
    EXPECT_FALSE(Visible("bonusShopFilterSelectorPopupButton4"));
}

} // namespace
