// The casino games page on a harness stage with a real list view and grid provider: creation refusals, showing a
// category's games in the service's order, hiding, the service's refreshes, and the click that launches the game
// under it (cells by their tags, edges included, empty cells and gaps launching nothing).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPage.h"
#include "client/tests/lobby/ciplobby/support/CCategoriesCIPService.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace cipgamespage {
namespace {

using Page = CCIPLobbyViewGenericGamesPage;

// The host has the same 640 × 400 as the page layout, the list view and the measuring in Click, so
// list coordinates can be written straight into the cases.
constexpr const char* HOST_TREE = R"({"type": "group", "id": "cipHost", "width": 640, "height": 400})";

// A cell 100 × 80 at x: icon, name, "new" badge, free-spins container with its count.
std::string Cell(int nX)
{
    // The order of the children matters: childrenPatterns addresses them by index, "0" for the
    // icon up to "3/0" for the count inside the free-spins container. The cell's own 100 × 80 is
    // the area that the click cases aim at.
    return R"({"type": "group", "x": )" + std::to_string(nX) +
           R"(, "width": 100, "height": 80, "children": [{"type": "image", "width": 100, "height": 60},
        {"type": "text", "y": 60, "width": 100, "height": 20}, {"type": "image"},
        {"type": "group", "children": [{"type": "text"}]}]})";
}

// Row 0 holds three cells 100 apart, every further row four cells 110 apart (gaps of 10 between them).
std::string Definitions()
{
    // Names are a prefix plus a fixed ending: "cgp" for the page's layout and its list view, "g"
    // for the grid's rows and configuration. Only landscape versions are given. Here the cells are
    // direct children of the first row, so firstRowItems are plain indices.
    return R"({
  "cgpLandscape": {"type": "group", "id": "cgp", "width": 640, "height": 400, "children": [
    {"type": "listview", "id": "cgpGamesListView", "width": 640, "height": 400}]},
  "gFirstRowItemLandscape": {"type": "group", "width": 640, "height": 80, "children": [)" +
           Cell(0) + "," + Cell(100) + "," + Cell(200) + R"(]},
  "gItemLandscape": {"type": "group", "width": 640, "height": 80, "children": [)" +
           Cell(0) + "," + Cell(110) + "," + Cell(220) + "," + Cell(330) + R"(]},
  "gDataProviderConfig": {"assetsLocationPath": "https://cdn.test/icons",
    "childrenPatterns": {"landscape": {"iconGame": "0", "textGameName": "1", "iconNewLabel": "2",
      "containerFreeSpins": "3", "textFreeSpinsCount": "3/0", "firstRowItems": ["0", "1", "2"]}},
    "itemsInFirstRow": [3, 3], "itemsInNormalRow": [4, 4]}})";
}

// The creation parameters carry just the two prefixes; the page finds its layout and its grid in
// the definitions through them.
constexpr const char* CREATION = R"({"pageContainerDefPrefix": "cgp", "gamesListDataProviderPrefix": "g"})";

CKtvVariant Category(const std::string& strCategory)
{
    return Json((R"({"gamesCategory": ")" + strCategory + R"("})").c_str());
}

// SetUp prepares the service, the stage and the definitions but no page, because the creation test
// has to build its own. The other tests call Bind first and then drive the page by Show, OnMessage
// and the orientation calls.
class CIPLobbyGamesPageTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CAppFrameworkSuite::SetUp();
        // The page finds m_service for as long as this object exists; resetting it is how a test
        // takes the games service away.
        m_upServices = std::make_unique<ktvpokertest::CScopedWidgetServices>(&m_service, nullptr);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
        m_definitions = CViewHarnessModule::Definitions(Definitions());
        m_service.SetGames("slots", {"s0", "s1", "s2", "s3", "s4"});
        m_service.SetGames("cards", {"c0"});
    }
    void TearDown() override
    {
        // The page goes first, while the harness tree it is bound to and the service it reads
        // still exist; the services are withdrawn last.
        m_spPage.reset();
        m_upHarness.reset();
        m_upServices.reset();
    }
    void Bind()
    {
        m_spPage = std::make_shared<Page>();
        // The parameters have to be set before Bind, since creating the page without its prefixes
        // fails.
        m_spPage->SetCreationParams(Json(CREATION));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "cipHost", &m_definitions));
    }
    std::vector<std::string> GameIds() const
    {
        std::vector<std::string> vec;
        for (const Page::SGameData& game : m_spPage->GetGames())
            vec.emplace_back(game.m_strGameId.c_str());
        return vec;
    }
    // Gives null before there is a current set. The set owns the list; the pointer returned here
    // does not keep it alive.
    libzarn::CListView* List() const
    {
        return m_spPage->GetCurrentSet() ? m_spPage->GetCurrentSet()->spGamesList.get() : nullptr;
    }
    // Lays the list out over the host and clicks row nRow at x of the list, nY below the row's top.
    int Click(int nRow, int nX, int nY)
    {
        // Without a list the result is -2, which can't be mistaken for the page's own answers: 0
        // for a consumed message, -1 for one left to others.
        libzarn::CListView* pList = List();
        if (!pList)
            return -2;
        {
            // The lock covers the layout and the selection and ends with this block, so the page
            // handles the click without the test holding the stage.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            using MC = libzarn::CMeasureConstraint;
            // Layout comes before the row is looked up, because the row's y is needed below.
            pList->Measure(MC::Make(640, MC::EXACTLY), MC::Make(400, MC::EXACTLY));
            pList->Layout(0, 0, 640, 400);
            pList->SetSelectedPositionInt(nRow);
        }
        const std::shared_ptr<libzarn::IDisplayObject> spRow = pList->GetSelectedDisplayObject();
        CKtvVariant payload;
        payload.AddToMap("selection", nRow);
        payload.AddToMap("x", nX);
        // The page expects y relative to the list, so the row's own position is added: for a row
        // at y 80, an nY of 40 is sent as 120. An empty grid has no selected row, and nY then goes
        // out unchanged.
        payload.AddToMap("y", nY + (spRow ? spRow->GetPosY() : 0));
        return m_spPage->OnMessage(pList, Page::ZRM_ITEM_SELECTED_CLICKED, payload);
    }
    // The game ids whose launch the page posted since the last call, each with the games list as its target.
    std::vector<std::string> Launches()
    {
        // Pumping first brings in what was posted but not yet handled. Clearing at the end means
        // each call returns only the launches since the one before.
        m_upHarness->Pump();
        std::vector<std::string> vec;
        // Target and game id are joined as "cgpGamesListView:s1", so one comparison checks both; a
        // payload of another type shows up as "<not a text>".
        for (const auto& posted : m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH_POSTED))
            vec.push_back(posted.strTarget + ":" +
                          (posted.payload.GetType() == CKtvVariant::Type::STRING ? posted.payload.AsString().c_str()
                                                                                 : "<not a text>"));
        m_upHarness->ClearPosted();
        return vec;
    }

    // Declared first and so destroyed last, because m_upServices holds its address.
    ktvclienttest::CCategoriesCIPService m_service;
    std::unique_ptr<ktvpokertest::CScopedWidgetServices> m_upServices;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Page> m_spPage;
};

TEST_F(CIPLobbyGamesPageTest, CreateRefusesWhatItNeeds)
{
    // With the grid prefix "x" the configuration is looked up under names that the definitions
    // lack, so the layout is found and the grid is not.
    const struct {
        const char* pszName;
        const char* pszCreation;
        bool bCreated;
    } cases[] = {
        {"everything", CREATION, true},
        {"no layout prefix", R"({"gamesListDataProviderPrefix": "g"})", false},
        {"an empty layout prefix", R"({"pageContainerDefPrefix": "", "gamesListDataProviderPrefix": "g"})", false},
        {"no grid prefix", R"({"pageContainerDefPrefix": "cgp"})", false},
        {"a grid without its configuration", R"({"pageContainerDefPrefix": "cgp", "gamesListDataProviderPrefix": "x"})",
         false},
    };
    const std::shared_ptr<libzarn::IDisplayObject> spHost = m_upHarness->Find("cipHost");
    // Each case gets a new page on the same host, so a refusal can only come from the creation
    // parameters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto spPage = std::make_shared<Page>();
        spPage->SetCreationParams(Json(c.pszCreation));
        EXPECT_EQ(spPage->Create(spHost, &m_definitions), c.bCreated);
        if (c.bCreated) {
            EXPECT_FALSE(spPage->Create(spHost, &m_definitions)) << "a page is created once";
        }
    }
    // This page has complete parameters, which leaves the null host and then the null definitions
    // as the sole reasons for the refusals.
    auto spPage = std::make_shared<Page>();
    spPage->SetCreationParams(Json(CREATION));
    EXPECT_FALSE(spPage->Create(nullptr, &m_definitions));
    EXPECT_FALSE(spPage->Create(spHost, nullptr));
    // Comes last because no page created after it finds the service. The second reset in TearDown
    // then has nothing left to do.
    m_upServices.reset();
    auto spWithoutService = std::make_shared<Page>();
    spWithoutService->SetCreationParams(Json(CREATION));
    EXPECT_FALSE(spWithoutService->Create(spHost, &m_definitions)) << "no games service";
}

TEST_F(CIPLobbyGamesPageTest, ShowingReadsTheCategorysGamesInOrderAndHidingDropsThem)
{
    Bind();
    // The category is taken from the show parameters, so they are set before Show.
    m_spPage->SetShowParams(Category("slots"));
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_FALSE(m_spPage->Show(true)) << "shown already";
    EXPECT_EQ(GameIds(), (std::vector<std::string>{"s0", "s1", "s2", "s3", "s4"}));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetDataProvider(), m_spPage->GetProvider()) << "the grid's provider feeds the list";
    // Five games at three in the first row and four in the next: 3 + 2, so the second row is only
    // partly filled.
    EXPECT_EQ(m_spPage->GetProvider()->GetCount(), 2) << "three games in the first row, two in the next";
    EXPECT_TRUE(m_spPage->GetPageContainerDispObject()->GetVisible());

    // A refresh while hidden changes nothing; the next showing reads the list as it is then.
    ASSERT_TRUE(m_spPage->Show(false));
    // Hiding clears the games and the category and detaches the provider from the list, while the
    // list itself remains for the next showing.
    EXPECT_TRUE(GameIds().empty());
    EXPECT_TRUE(m_spPage->GetGamesCategory().empty());
    EXPECT_EQ(List()->GetDataProvider(), nullptr);
    EXPECT_FALSE(m_spPage->GetPageContainerDispObject()->GetVisible());
    m_service.SetGames("cards", {"c0", "c1"});
    // -1 says the page did not consume the message. The list below stays empty although the
    // service now has two games for "cards".
    EXPECT_EQ(m_spPage->OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED, CKtvVariant()), -1);
    EXPECT_TRUE(GameIds().empty());

    m_spPage->SetShowParams(Category("cards"));
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_EQ(GameIds(), (std::vector<std::string>{"c0", "c1"})) << "another category, none of the earlier games";
    m_spPage->SetShowParams(Category("none"));
    // The page has to be hidden in between, because Show(true) on a page already shown returns
    // false and does not start a new showing.
    ASSERT_TRUE(m_spPage->Show(false));
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_TRUE(GameIds().empty()) << "a category without games gives an empty grid";
    EXPECT_EQ(m_spPage->GetProvider()->GetCount(), 0);
    // With no rows there is nothing under the click, but it still came from the page's own list
    // and is therefore answered with 0.
    EXPECT_EQ(Click(0, 5, 5), 0) << "a click on the empty grid is consumed";
    EXPECT_TRUE(Launches().empty());
}

TEST_F(CIPLobbyGamesPageTest, TheServicesUpdatesRefreshAShownPageAndAreLeftToOthersToo)
{
    Bind();
    m_spPage->SetShowParams(Category("cards"));
    ASSERT_TRUE(m_spPage->Show(true));
    for (int nId : {Page::ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED, Page::ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED}) {
        SCOPED_TRACE(nId);
        // The name is built from the message id, so each round brings a game that the other round
        // did not have.
        const std::string strNew = "c" + std::to_string(nId);
        m_service.SetGames("cards", {strNew, "c0"});
        // The list as sender makes this a message from an object and not the service's broadcast:
        // the page keeps its old games although the service has already changed.
        EXPECT_EQ(m_spPage->OnMessage(List(), nId, CKtvVariant()), -1);
        EXPECT_EQ(GameIds().front(), "c0") << "only the service's broadcast, without a sender, refreshes";
        EXPECT_EQ(m_spPage->OnMessage(nullptr, nId, CKtvVariant()), -1) << "every shown page refreshes";
        EXPECT_EQ(GameIds(), (std::vector<std::string>{strNew, "c0"}));
        // Goes back to the single game "c0" and refreshes, because the next round relies on "c0"
        // being at the front before its own broadcast.
        m_service.SetGames("cards", {"c0"});
        m_spPage->OnMessage(nullptr, nId, CKtvVariant());
    }
}

TEST_F(CIPLobbyGamesPageTest, AClickPostsTheLaunchOfTheGameWhoseCellLiesUnderIt)
{
    Bind();
    m_service.SetGames("slots", {"s0", "s1", "s2", "s3", "s4"});
    m_spPage->SetShowParams(Category("slots"));
    ASSERT_TRUE(m_spPage->Show(true));
    // Cell edges count as inside: x 100 belongs to both 0–100 and 100–200, and the first cell
    // wins. In row 1 the cells start at 0, 110, 220 and 330, so x 115 is cell 1, game 3 + 1 = 4,
    // while x 215 lies between 210 and 220. At x 240 there is a cell, but it would be game 5 of
    // five games and is empty.
    const struct {
        const char* pszName;
        int nRow;
        int nX;
        int nY;
        const char* pszLaunched;
    } cases[] = {
        {"inside the second cell of the first row", 0, 150, 40, "s1"},
        {"on the border between two cells: the first in child order", 0, 100, 40, "s0"},
        {"on the first cell's top left corner", 0, 0, 0, "s0"},
        {"on the last first-row cell's bottom edge", 0, 250, 80, "s2"},
        {"the second row's second cell", 1, 115, 40, "s4"},
        {"in the gap between two cells", 1, 215, 40, ""},
        {"an empty cell of the last row", 1, 240, 40, ""},
        {"below the row's cells", 1, 115, 81, ""},
        {"beyond every cell", 0, 500, 40, ""},
    };
    // Drops anything posted while the page was being shown, so the first case counts its own
    // launch alone.
    Launches();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Hit or miss, the answer is 0; whether a game was launched can be seen from the posted
        // messages alone.
        EXPECT_EQ(Click(c.nRow, c.nX, c.nY), 0) << "a click on the list is consumed";
        const std::vector<std::string> vecLaunched = Launches();
        if (*c.pszLaunched)
            EXPECT_EQ(vecLaunched, std::vector<std::string>{std::string("cgpGamesListView:") + c.pszLaunched});
        else
            EXPECT_TRUE(vecLaunched.empty());
    }
    EXPECT_TRUE(m_service.Launched().empty()) << "the page launches nothing itself: its module does, without locks";
    // The sender decides: the host's click is left to others with -1.
    EXPECT_EQ(m_spPage->OnMessage(m_upHarness->Find("cipHost").get(), Page::ZRM_ITEM_SELECTED_CLICKED, CKtvVariant()),
              -1)
        << "another object's click is not the page's";
    ASSERT_TRUE(m_spPage->Show(false));
    // Once hidden, the page turns away even its own list's click, which was answered with 0 while
    // it was shown.
    EXPECT_EQ(m_spPage->OnMessage(List(), Page::ZRM_ITEM_SELECTED_CLICKED, CKtvVariant()), -1) << "hidden";
    EXPECT_TRUE(Launches().empty());
}

TEST_F(CIPLobbyGamesPageTest, AnOrientationChangeTakesTheGridAwayAndGivesItBackOnlyToAShownPage)
{
    Bind();
    m_spPage->SetShowParams(Category("slots"));
    ASSERT_TRUE(m_spPage->Show(true));
    // The change comes as a pair of calls: the first detaches the provider and hides the
    // container, the second restores both. Landscape is passed each time because the definitions
    // hold no other layout.
    m_spPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(List()->GetDataProvider(), nullptr) << "no rows while the stages change";
    EXPECT_FALSE(m_spPage->GetPageContainerDispObject()->GetVisible());
    m_spPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(List()->GetDataProvider(), m_spPage->GetProvider());
    EXPECT_TRUE(m_spPage->GetPageContainerDispObject()->GetVisible());
    // Unlike hiding, an orientation change keeps the games, so the rows can come back without
    // another Show.
    EXPECT_EQ(GameIds().size(), 5u) << "the games stay";

    // The same pair of calls on a hidden page: the second must not restore what the first took
    // away, or a page that was never shown again would become visible with its grid attached.
    ASSERT_TRUE(m_spPage->Show(false));
    m_spPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_spPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(List()->GetDataProvider(), nullptr) << "a hidden page stays without rows";
    EXPECT_FALSE(m_spPage->GetPageContainerDispObject()->GetVisible());
}

} // namespace
} // namespace cipgamespage
