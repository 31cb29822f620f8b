// The tickets view's life on a harness stage over the real database: what Create refuses, the pre-select keys,
// the messages a show posts, the category kept over hide and show, pre-select messages while hidden and shown,
// the disconnection, a page that fails to create, ticket changes while hidden and shown, the selector popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/tests/lobby/tickets/support/CTicketsViewSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsViewFilterListDataProvider.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"

namespace {

using ktvclienttest::CTicketsViewSuite;

// Four entries, two of them of type 3 and the last without viewCreationData. The tests rely on
// type 2 being the default although it is not listed first, and on the popup having no third
// entry. The ids in the tests follow the tree: Sit & Go is 1, its Heads-up item 2 and Cash 3, so
// an id of 3 is Cash while a category type of 3 is Sit & Go.
constexpr const char* LIFE_CATEGORIES = R"([
    {"categoryType": 3, "titleLangId": "tickets.sng", "viewCreationData": {"ticketsExclusiveTags": ["mtt"],
        "ticketsFilterItems": [{"text": "Heads-up", "ticketsInclusiveTags": ["hu"]}]}},
    {"categoryType": 2, "titleLangId": "tickets.cash", "viewCreationData": {"ticketsFilterItems": [{"text": "All",
        "ticketsFilter": {}}]}},
    {"categoryType": 3, "titleLangId": "tickets.second", "viewCreationData": {}},
    {"categoryType": 7, "titleLangId": "tickets.none"}])";
// Starts with a comma because it is appended after the categories inside the same JSON object. It
// maps message 210500 to category type 3 and message 210501 to type 2.
constexpr const char* LIFE_PRESELECT = R"(, "messagesToPreSelectCategory": {"210500": 3, "210501": 2})";
// Neither ticket carries the excluded "mtt" tag, so Sit & Go counts both: "(2)". The differing
// tags keep the Heads-up item, which asks for "hu", from being the same set as its category.
constexpr const char* LIFE_TOUR = R"([[1,"T",4102444800,100,{"tags":["hu"]},"active",1700000000],
    [2,"T",4102444800,100,{"tags":["x"]},"active",1700000000]])";
constexpr const char* LIFE_CASH = R"([[7,"C",100,200,4102444800,500,0,10,{},"active",1700000000,0]])";

// Make builds the view and, unless its second argument is false, also shows it, so a test that
// goes on to call Show(true) finds it already visible. From there the tests send messages as the
// stage would and read three things: the view's own state, the texts on the stage, and the page
// log, whose lines start with the category type of the page that wrote them.
class TicketsViewTest : public CTicketsViewSuite {
protected:
    // Each test starts from two tournament tickets and one cash ticket, which is where the
    // asserted "Sit & Go (2)" and "Cash (1)" come from.
    void SetUp() override
    {
        CTicketsViewSuite::SetUp();
        Feed(LIFE_TOUR, LIFE_CASH);
    }
    int Count(const std::vector<int>& vec, int nId) { return static_cast<int>(std::count(vec.begin(), vec.end(), nId)); }
    // Matches a whole log line and says nothing about its position. Tests that care about order
    // look at the last line instead.
    bool Logged(const std::string& str) const
    {
        return std::find(m_spPageLog->begin(), m_spPageLog->end(), str) != m_spPageLog->end();
    }
    // The row is a position in the list as it stands at the click, and an open category lists its
    // sub-filters below itself. With Sit & Go open, row 0 is the category, row 1 Heads-up and row
    // 2 Cash. A result of 0 means the view consumed the message; -1 means it let it pass.
    void ClickRow(int nRow)
    {
        CKtvVariant payload;
        payload.AddToMap("selection", nRow);
        EXPECT_EQ(Message(libzarn::ZRM_ITEM_SELECTED_CLICKED, payload, Object("tvFilterList")), 0);
    }
};

TEST_F(TicketsViewTest, CreateRefusesWhatItCannotWorkWith)
{
    const std::string strDefinitions = Definitions(LIFE_CATEGORIES);
    // The definitions are the same for all rows, so the creation data alone decides the result. An
    // id that names no section is accepted, while leaving out the id itself is refused.
    const struct {
        const char* pszName;
        std::string strCreation;
        bool bCreated;
    } cases[] = {
        {"complete", R"({"pagesSetupDataSectionId": "ticketsSetup", "pageContainerDefPrefix": "tv"})", true},
        {"a missing section is no error", R"({"pagesSetupDataSectionId": "nothing", "pageContainerDefPrefix": "tv"})", true},
        {"no section id", R"({"pageContainerDefPrefix": "tv"})", false},
        {"no prefix", R"({"pagesSetupDataSectionId": "ticketsSetup"})", false},
        {"an empty prefix", R"({"pagesSetupDataSectionId": "ticketsSetup", "pageContainerDefPrefix": ""})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Make(strDefinitions, false, c.strCreation), c.bCreated);
    }
    // Leaves a properly created view in m_spView, so the refusal on the next line can only come
    // from its having been created before.
    ASSERT_TRUE(Make(strDefinitions, false));
    EXPECT_FALSE(m_spView->Create(m_upHarness->Find("ticketsHost"), &m_definitions)) << "a second Create";
    EXPECT_FALSE(View().Create(m_upHarness->Find("ticketsHost"), nullptr)) << "no definitions";
    EXPECT_FALSE(View().Create(nullptr, &m_definitions)) << "no container";
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    EXPECT_FALSE(View().Create(m_upHarness->Find("ticketsHost"), &m_definitions)) << "no ticket tables";
}

TEST_F(TicketsViewTest, PreSelectKeysTakeTheirLeadingDigitsAndDropWhatNoIdCanBe)
{
    // The view is not shown here: the keys are already parsed when Create returns.
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES, R"(, "messagesToPreSelectCategory": {"210500": 3, "210501x": 2,
        "abc": 4, "99999999999999999999": 1, "-5": 2, "210500": 1}})"), false));
    // "210501x" is cut to 210501, "abc" has no digits and becomes 0, the twenty-digit key does not
    // fit an id and is dropped, "-5" keeps its sign, and of the two 210500 entries the later value
    // 1 stands.
    const std::map<int32_t, int32_t> expected{{-5, 2}, {0, 4}, {210500, 1}, {210501, 2}};
    EXPECT_EQ(m_spView->GetPreSelectMessages(), expected);
}

TEST_F(TicketsViewTest, ShowPostsOnceAndOpensTheMainSelectorWhenItsMessageComesBack)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES)));
    // Make has shown the view already, so this call changes nothing and returns false. The counts
    // of exactly 1 below also prove that it posted nothing more.
    EXPECT_FALSE(m_spView->Show(true));
    // Kept in a variable so that both ids are counted in the same batch. There is no Pump in this
    // test: the popup is open after Posted() alone, so that call also lets the shown message come
    // back to the view.
    const std::vector<int> vecPosted = Posted();
    EXPECT_EQ(Count(vecPosted, talveklobby::GM_KTVPOKER_SDI_TICKETS_VIEW_SHOWN), 1);
    EXPECT_EQ(Count(vecPosted, talveklobby::GM_KTVPOKER_BONUS_SHOP_FILTER_SELECTOR_POPUP_SHOWN), 1);
    ASSERT_NE(m_spView->GetFilterSelectorPopup(), nullptr);
    EXPECT_TRUE(m_spView->GetFilterSelectorPopup()->GetVisible());
    // This is the tree id of Cash, not category type 3.
    EXPECT_EQ(m_spView->GetFilterSelectorPopup()->GetSelectedItemId(), 3) << "the open default category";
    EXPECT_EQ(Text("ticketsViewFilterSelectorPopupButton0"), "<none>");
    // Buttons 0 and 1 stand for types 3 and 2. A third would mean that the second type 3 entry, or
    // type 7 without creation data, had got in.
    EXPECT_FALSE(Visible("ticketsViewFilterSelectorPopupButton2")) << "one entry per category, the repeated type dropped";
    EXPECT_TRUE(m_spView->Show(false));
    // Hiding a hidden view returns false and posts nothing, so the count below stays at one after
    // two calls.
    EXPECT_FALSE(m_spView->Show(false));
    EXPECT_EQ(Count(Posted(), talveklobby::GM_KTVPOKER_SDI_TICKETS_VIEW_HIDDEN), 1);
}

TEST_F(TicketsViewTest, HideAndShowKeepTheCategoryAndResetTheSubFilter)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES)));
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 2) << "the default category";
    // The order of the two clicks matters: row 1 is Heads-up only once row 0 has opened Sit & Go.
    ClickRow(0);
    ClickRow(1);
    EXPECT_EQ(m_spView->GetCurrentFilterId(), 2);
    ASSERT_TRUE(m_spView->Show(false));
    // Hiding drops the filter tree, so what survives is the category type and not a node. The next
    // show builds a new tree and finds the category in it again.
    EXPECT_TRUE(m_spView->GetRoots().empty());
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 3);
    // Id 1 is Sit & Go itself, so the Heads-up choice made before hiding is gone and the text
    // below counts both tickets as "All (2)".
    EXPECT_EQ(m_spView->GetCurrentFilterId(), 1);
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Sit & Go (2)");
    EXPECT_EQ(Text("tvTextFilterGameSubTypeSelector"), "All (2)");
}

TEST_F(TicketsViewTest, APreSelectWhileHiddenShowsTheCategoryThenTheTicketsDetails)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES, LIFE_PRESELECT)));
    ASSERT_TRUE(m_spView->Show(false));
    // Removes the lines written by Make and the hide, so that what is found below was caused by
    // the message.
    m_spPageLog->clear();
    CKtvVariant payload;
    payload.AddToMap("showTicketDetails", 77ull);
    EXPECT_EQ(Message(210500, payload), -1) << "pre-select messages are never consumed";
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 3);
    ASSERT_FALSE(m_spPageLog->empty());
    // The details come last, after the page has been shown. The ticket id 77 is passed on from the
    // payload.
    EXPECT_EQ(m_spPageLog->back(), "3 details 77");
    EXPECT_TRUE(Logged("3 show"));

    m_spPageLog->clear();
    // Now the view is already visible and the payload names no ticket: the page of type 3 is
    // hidden and type 2 takes its place.
    EXPECT_EQ(Message(210501, CKtvVariant()), -1);
    EXPECT_TRUE(m_spView->GetVisible());
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 2);
    EXPECT_TRUE(Logged("3 hide"));
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Cash (1)") << "the selector texts follow a pre-select";
}

TEST_F(TicketsViewTest, PreSelectsAreIgnoredWhenTheInstanceIsToldSo)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES, LIFE_PRESELECT), true, R"({"pagesSetupDataSectionId": "ticketsSetup",
        "pageContainerDefPrefix": "tv", "noHanldeMessagesToPreSelectCategory": true, "noHeaderViewMode": true})"));
    // The view is shown at this point, so the header is missing because of noHeaderViewMode and
    // not because everything is hidden.
    EXPECT_FALSE(Visible("tvContainerViewHeader"));
    // Without the flag this message would switch to type 3, as the definitions map it; with it the
    // category stays at the default 2.
    Message(210500, CKtvVariant());
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 2);
}

TEST_F(TicketsViewTest, TheDisconnectionMakesTheNextShowUseTheDefaultCategory)
{
    // The default is set to 3 and the click then moves to Cash, so the remembered category and the
    // default differ. Were they equal, the last check could not tell a reset from a kept category.
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES, R"(, "defaultCategoryType": 3)")));
    ClickRow(2);
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 2);
    ASSERT_TRUE(m_spView->Show(false));
    // Sent while the view is hidden: the reset to -1 must not depend on being shown, and the
    // message is left for others to handle.
    EXPECT_EQ(Message(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED), -1);
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), -1);
    EXPECT_EQ(m_spView->GetCurrentFilterId(), -1);
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 3);
}

TEST_F(TicketsViewTest, APageThatFailedToCreateIsTriedAgain)
{
    // Has to be set before Make, because the first page is created by the show inside it.
    m_nFailingCreates = 1;
    // A page that fails does not make the view fail: Make still succeeds, only without a page.
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES)));
    EXPECT_TRUE(m_vecPages.empty());
    ASSERT_TRUE(m_spView->Show(false));
    ASSERT_TRUE(m_spView->Show(true));
    ASSERT_EQ(m_vecPages.size(), 1u);
    // One line for the failed attempt during Make and one for the retry on the second show. Only
    // the retry left a page in m_vecPages.
    EXPECT_EQ(std::count(m_spPageLog->begin(), m_spPageLog->end(), "2 create tvContainerViews"), 2);
    EXPECT_TRUE(Logged("2 show"));
}

TEST_F(TicketsViewTest, TicketChangesRebuildOnlyWhileShownAndHandPagesANewGeneration)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES)));
    ClickRow(0);
    // Pages are told this number along with their records. A rebuilt list may lie at the same
    // address as the old one, so a page cannot tell new records by the pointer; the number has to
    // grow with each rebuild.
    const uint64_t uFirst = m_spView->GetTreeGeneration();
    EXPECT_TRUE(Logged("3 tournament 2 g" + std::to_string(uFirst)));
    // The new answer replaces the two tickets by one. Its status "used" does not keep it out of
    // the category, hence the "(1)" below.
    Route(R"({"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":[[1,"T",4102444800,100,{"tags":["hu"]},"used",1]]}})");
    Message(ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    EXPECT_GT(m_spView->GetTreeGeneration(), uFirst);
    // A rebuild ends with the current page being shown again, after it has received the new
    // records.
    EXPECT_EQ(m_spPageLog->back(), "3 show");
    EXPECT_TRUE(Logged("3 tournament 1 g" + std::to_string(m_spView->GetTreeGeneration())))
        << "the list at the same place is new records";
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Sit & Go (1)");

    ASSERT_TRUE(m_spView->Show(false));
    Route(R"({"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":[]}})");
    // The view ignores the update while hidden. It is not lost, since the next show builds its
    // tree from the current tickets and so reads "(0)".
    Message(ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED);
    EXPECT_TRUE(m_spView->GetRoots().empty()) << "a hidden view keeps nothing and builds nothing";
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Sit & Go (0)");
}

TEST_F(TicketsViewTest, TheCloseButtonPostsItsMessageAndAChoiceCountsOnlyForTheViewThatAsked)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES)));
    // Called for its effect: it delivers the shown message, which opens the popup, and takes the
    // earlier posts out of the count below.
    Posted();
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("tvButtonClose")), 0);
    EXPECT_EQ(Count(Posted(), talveklobby::GM_KTVPOKER_TICKETS_VIEW_EVENT), 1);

    // The popup was opened by the returning shown message and closed by the click outside it.
    EXPECT_FALSE(m_spView->GetFilterSelectorPopup()->GetVisible());
    // The id 1 is a valid choice here and would switch to Sit & Go. Only the sender, the stage
    // instead of this view's popup, makes the view refuse it.
    EXPECT_EQ(Message(talveklobby::GM_KTVPOKER_SDI_ITEM_SELECTED, CKtvVariant(1ll), m_upHarness->Stage()), -1)
        << "a choice of another view's popup";
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 2);

    // The selector is opened again first, because the click on its button needs the popup to be
    // showing this view's entries.
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("tvButtonFilterCategorySelector")), 0);
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("ticketsViewFilterSelectorPopupButton0")), 0);
    // The popup's choice reaches the view as a posted message, so the category is read only after
    // the queue has run.
    m_upHarness->Pump();
    EXPECT_EQ(m_spView->GetCurrentCategoryType(), 3) << "the popup's own choice";
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Sit & Go (2)");
}

TEST_F(TicketsViewTest, DeselectingASubFilterInItsSelectorReturnsToItsCategory)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES)));
    // Lets the returning shown message open the main selector now, so that the later Pump carries
    // only the popup's choice.
    m_upHarness->Pump();
    ClickRow(0);
    ClickRow(1);
    ASSERT_EQ(m_spView->GetCurrentFilterId(), 2);
    ASSERT_TRUE(Visible("tvButtonFilterGameSubTypeSelector"));
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("tvButtonFilterGameSubTypeSelector")), 0);
    EXPECT_EQ(m_spView->GetFilterSelectorPopup()->GetSelectedItemId(), 2);
    // Button 0 is Heads-up, the one sub-filter of Sit & Go and the entry already selected.
    // Choosing it again clears it, and the filter falls back from id 2 to the category's id 1.
    EXPECT_EQ(Message(libzarn::ZRM_LCLICK_END, CKtvVariant(), Object("ticketsViewFilterSelectorPopupButton0")), 0);
    m_upHarness->Pump();
    EXPECT_EQ(m_spView->GetCurrentFilterId(), 1);
    EXPECT_EQ(Text("tvTextFilterGameSubTypeSelector"), "All (2)");
}

TEST_F(TicketsViewTest, AnOrientationChangeDetachesTheListAndBringsBackTheSameObjects)
{
    ASSERT_TRUE(Make(Definitions(LIFE_CATEGORIES)));
    // Opens the popup, so that its disappearance and return below mean something.
    m_upHarness->Pump();
    View::__SDisplayObjectsSet__* pSet = m_spView->GetCurrentSet();
    ASSERT_NE(pSet, nullptr);
    ASSERT_NE(pSet->spFilterList->GetDataProvider(), nullptr);
    const auto eLandscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    m_spView->OnBeforeOrientationChanged(eLandscape);
    // The list object itself stays alive, and only its provider is taken off until the change is
    // over.
    EXPECT_EQ(pSet->spFilterList->GetDataProvider(), nullptr);
    EXPECT_FALSE(Visible("tv"));
    EXPECT_FALSE(Visible("ticketsViewFilterSelectorPopup"));
    // The same stage is handed back, so the view finds the set it built for it and attaches the
    // provider again.
    m_spView->OnOrientationChanged(eLandscape, m_upHarness->Stage());
    EXPECT_EQ(m_spView->GetCurrentSet(), pSet) << "a stage's objects are built once";
    EXPECT_NE(pSet->spFilterList->GetDataProvider(), nullptr);
    EXPECT_TRUE(Visible("tv"));
    EXPECT_TRUE(Visible("ticketsViewFilterSelectorPopup")) << "the main selector opens again";
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Cash (1)");
}

// A games page making the view as one of its sub-pages, through the sub-page interface alone.
class CTicketsSubPageOwner {
public:
    // Creation data, then Create on the page container; a view that refuses is deleted.
    ILobbyGameSelectorSubPage* Make(const CKtvVariant& creation, const std::shared_ptr<libzarn::IDisplayObject>& spHost,
                                    CKtvObject* pDefinitions)
    {
        std::unique_ptr<ILobbyGameSelectorSubPage> upPage = std::make_unique<CTalvekLobbySDITicketsView>();
        // Has to come before Create, which refuses a view without a section id or a prefix.
        upPage->SetCreationParams(creation);
        if (!upPage->Create(spHost, pDefinitions))
            return nullptr;
        m_upPage = std::move(upPage);
        // The pointer is borrowed: it stays valid until a later Make succeeds or the owner goes
        // away. A Make that fails leaves the earlier page in place.
        return m_upPage.get();
    }

private:
    std::unique_ptr<ILobbyGameSelectorSubPage> m_upPage;
};

TEST_F(TicketsViewTest, AGamesPageMakesAndShowsItAsASubPage)
{
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(Definitions(LIFE_CATEGORIES));
    // A local, so the page is destroyed at the end of the test body, before the fixture takes down
    // the harness whose container it was created on.
    CTicketsSubPageOwner owner;
    EXPECT_EQ(owner.Make(ktvpokertest::Json(R"({"pageContainerDefPrefix": "tv"})"), m_upHarness->Find("ticketsHost"),
                         &m_definitions),
              nullptr);
    ILobbyGameSelectorSubPage* pPage =
        owner.Make(ktvpokertest::Json(R"({"pagesSetupDataSectionId": "ticketsSetup", "pageContainerDefPrefix": "tv"})"),
                   m_upHarness->Find("ticketsHost"), &m_definitions);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetPageContainerDispObject(), nullptr) << "nothing is built before the first show";
    // Given before Show, it takes precedence over the default: the view opens on type 3 where it
    // would otherwise open on 2.
    pPage->SetShowParams(ktvpokertest::Json(R"({"showCategoryType": 3})"));
    ASSERT_TRUE(pPage->Show(true));
    EXPECT_EQ(pPage->GetPageContainerDispObject(), Object("tv"));
    EXPECT_TRUE(pPage->GetPageTitle().empty());
    EXPECT_TRUE(pPage->GetPageThumbnail().empty());
    EXPECT_FALSE(pPage->IsBannersCarouselAvailable());
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "Sit & Go (2)");
    EXPECT_TRUE(pPage->Show(false));
    EXPECT_FALSE(Visible("tv"));
}

TEST_F(TicketsViewTest, TheBundlesLayoutShowsTheDefaultTicketsInTheirCategories)
{
    // The assets are looked up next to the client executable, so this test reads the files laid
    // out beside it.
    const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    // The texts checked below, such as "Cash games (1)", come from this language file.
    ASSERT_TRUE(pLocalizer->Load((bundle / "assets/language/en_US.txt").c_str(), "en_US", true));
    CKtvObject lobby;
    lobby.Deserialize((bundle / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
    // Stops here if the layout could not be read, instead of failing later on every object that is
    // missing.
    ASSERT_FALSE(lobby.GetParameters().empty());
    // Replaces the fixture's tickets by one of each kind. The tournament ticket is tagged "mtt",
    // which decides its category below.
    Feed(R"([[1,"Ticket",4102444800,1100,{"tags":["mtt"],"trnids":[12]},"active",1735689600]])",
         R"([[7,"Cash ticket",100,200,4102444800,500,0,10,{"variant":"trad"},"active",1735689600,0]])");
    m_definitions = lobby;
    m_spView = std::make_shared<View>();
    m_spView->SetCreationParams(ktvpokertest::Json(
        R"({"pagesSetupDataSectionId": "lobbyTicketsViewSetup", "pageContainerDefPrefix": "lobbyTicketsView"})"));
    // Shares ownership with m_spView while pointing at the interface that Bind takes, so the view
    // lives as long as either pointer does.
    const std::shared_ptr<ILobbySDIContainerChildView> spChild(m_spView, m_spView.get());
    ASSERT_TRUE(m_upHarness->Bind(spChild, "ticketsHost", &m_definitions));
    ASSERT_TRUE(m_spView->Show(true));
    ASSERT_NE(m_spView->GetCurrentSet(), nullptr);
    EXPECT_NE(m_spView->GetCurrentSet()->spFilterList, nullptr);
    ASSERT_NE(m_spView->GetFilterListProvider(), nullptr);
    EXPECT_EQ(Text("lobbyTicketsViewTextFilterCategorySelector"), "Cash games (1)");
    EXPECT_EQ(Text("lobbyTicketsViewTextFilterGameSubTypeSelector"), "All types (1)");
    // Cash games (open, Hold'em, Omaha), sit-and-go, tournaments, multiplier, then the filler.
    EXPECT_EQ(m_spView->GetFilterListProvider()->GetCount(), 7);
    std::string strCounts;
    for (const auto& root : m_spView->GetRoots())
        strCounts += std::to_string(root.nCategoryType) + "=" + std::to_string(m_spView->GetDisplayedCount(root)) + " ";
    // Categories in tree order. The "mtt" ticket counts under type 4 and not under type 3, and the
    // cash ticket under type 2.
    EXPECT_EQ(strCounts, "2=1 3=0 4=1 1=0 ");
    m_upHarness->Pump();
    // Four categories give buttons 0 to 3, so a visible button 4 would be one entry too many.
    EXPECT_TRUE(Visible("ticketsViewFilterSelectorPopupButton3"));
    EXPECT_FALSE(Visible("ticketsViewFilterSelectorPopupButton4"));
}

} // namespace
