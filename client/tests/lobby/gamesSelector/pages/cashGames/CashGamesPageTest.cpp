// The cash games page as the single-view container's main-menu view, over the real container and a recording
// second view: the container's showing builds the page's tree in the page view and shows it, another view hides
// it and that view's closing brings it back, a page without its prefix or its tabs provider is never made and one
// without its tree never shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesPage.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvclienttest::CFakeChildView;
using ktvpokertest::CViewHarnessModule;
using Page = CLobbyGamesSelectorCashGamesPage;

namespace {

// The ids and the view type are repeated as literals in the JSON of Definitions(), so a change
// here has to be made there as well.
constexpr int SHOW_OTHER_ID = 777001;
constexpr int CLOSE_OTHER_ID = 777002;
constexpr int OTHER_TYPE = 9;

// The tag's configurationId names the "sdiConfig" entry of Definitions(), and "sdiPageView" is the
// object under which the page's tree is expected to appear.
constexpr const char* TREE = R"({"type": "framelayout", "id": "sdi", "width": 320, "height": 240,
    "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiPageView", "width": 320, "height": 240}]})";

// The creation data is pasted in as it is, so it must be a complete JSON object. Its values are
// prefixes: "cashPage" leads to "cashPageLandscape", and "cashTabs" to the two
// "cashTabsDataProvider..." entries. A prefix without such entries is how the last test provokes a
// failure.
std::string Definitions(const char* pszCreation)
{
    return std::string(R"({"sdiConfig": {"supportedViews": [
        {"viewType": 2, "availableInMainMenu": true, "settingsStoreValue": "cashGame", "viewCreationData": )") +
           pszCreation + R"(},
        {"viewType": 9, "messagesToShow": [777001], "messagesToClose": [777002]}]},
      "cashPageLandscape": {"type": "framelayout", "id": "cashPage", "layout_size": [320, 240], "children": [
          {"type": "text", "id": "cashPageTitle", "layout_size": [200, 40], "text": "Cash games"},
          {"type": "pagerstrip", "id": "cashPagePagerStrip", "layout_size": [320, 40]},
          {"type": "pageswitch", "id": "cashPagePageSwitch", "layout_size": [320, 160]}]},
      "cashTabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
      "cashTabsDataProviderItemLandscape": {"type": "group", "width": 80, "height": 40,
          "children": [{"type": "text", "width": 80, "height": 40}]}})";
}

// Binds a real container to a tree in the view harness. Show() builds it with the given creation
// data, Post() drives it with messages, and Shown() reads the outcome from the display tree.
class CashGamesPageTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Only the second view is replaced by a fake; the cash games page is still the real class.
        // This has to be registered before Show() makes a container that may ask for the view.
        CLobbySDIContainer::RegisterChildViewFactory(
            OTHER_TYPE, [this] { return std::make_unique<CFakeChildView>(OTHER_TYPE, m_spShared); });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(TREE));
    }
    void TearDown() override
    {
        // The container goes first, while the harness it is bound to still exists. The factories
        // are reset after it, since the registered one captures this fixture.
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Show(const char* pszCreation)
    {
        // Bind receives the address of this member, so the definitions must live as long as the
        // container. That is also why a test calling Show() repeatedly drops the old container
        // before the next call overwrites them.
        m_definitions = CViewHarnessModule::Definitions(Definitions(pszCreation));
        m_spContainer = std::make_shared<CLobbySDIContainer>();
        ASSERT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
        ASSERT_TRUE(m_spContainer->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Pumps before returning, so the message has been handled by the time the caller checks the
    // view.
    void Post(int nId)
    {
        m_upHarness->Post("", nId, CKtvVariant());
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // False both for a hidden object and for one that is not in the tree, so a test that needs to
    // know which must also use Find.
    bool Shown(const char* pszId) const
    {
        const std::shared_ptr<libzarn::IDisplayObject> spObject = m_upHarness->Find(pszId);
        return spObject && spObject->GetVisible();
    }

    std::shared_ptr<ktvpokertest::CConfigAppDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CConfigAppDatabase>();
    std::shared_ptr<CFakeChildView::SShared> m_spShared = std::make_shared<CFakeChildView::SShared>();
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CLobbySDIContainer> m_spContainer;
};

TEST_F(CashGamesPageTest, TheContainerOpensOnThePageBuiltInItsPageView)
{
    Show(R"({"pageContainerDefPrefix": "cashPage", "pagerStripDataProviderSuffix": "cashTabs"})");
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), Page::VIEW_TYPE) << "the first main-menu view";
    // The cast proves that the real page was made for this view type, not merely some child view.
    ASSERT_NE(dynamic_cast<Page*>(m_spContainer->GetCreatedChildView(Page::VIEW_TYPE)), nullptr);
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = m_upHarness->Find("cashPage");
    ASSERT_NE(spRoot, nullptr);
    ASSERT_NE(spRoot->GetParent(), nullptr);
    EXPECT_STREQ(spRoot->GetParent()->GetID(), "sdiPageView");
    EXPECT_TRUE(Shown("cashPage"));
    EXPECT_TRUE(m_spContainer->GetCreatedChildView(Page::VIEW_TYPE)->GetVisible());
}

TEST_F(CashGamesPageTest, AnotherViewHidesThePageAndItsClosingBringsItBack)
{
    Show(R"({"pageContainerDefPrefix": "cashPage", "pagerStripDataProviderSuffix": "cashTabs"})");
    // The id is listed in messagesToShow of view type 9, which makes the container switch to the
    // fake; the closing id below undoes it through messagesToClose.
    Post(SHOW_OTHER_ID);
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), OTHER_TYPE);
    EXPECT_FALSE(Shown("cashPage"));
    Post(CLOSE_OTHER_ID);
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), Page::VIEW_TYPE) << "the last visited main-menu view";
    EXPECT_TRUE(Shown("cashPage"));
    EXPECT_TRUE(m_spContainer->GetCreatedChildView(Page::VIEW_TYPE)->GetVisible());
}

// Separates two stages of failure. Missing or unusable creation data leaves no child view at all,
// while a prefix without a tree still gives a page object, but one that stays invisible.
TEST_F(CashGamesPageTest, APageWithoutItsPrefixIsNotMadeAndOneWithoutItsTreeNotShown)
{
    struct SCase {
        const char* pszWhat;
        const char* pszCreation;
        bool bCreated;
    } const cases[] = {
        {"no prefix", R"({"pagerStripDataProviderSuffix": "cashTabs"})", false},
        {"no tabs provider", R"({"pageContainerDefPrefix": "cashPage"})", false},
        {"a tabs provider without its definitions",
         R"({"pageContainerDefPrefix": "cashPage", "pagerStripDataProviderSuffix": "nothing"})", false},
        {"a prefix naming no tree", R"({"pageContainerDefPrefix": "nothing", "pagerStripDataProviderSuffix": "cashTabs"})",
         true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Show() asserts that the container itself shows in each case, so a page that fails does
        // not stop its container.
        Show(c.pszCreation);
        ILobbySDIContainerChildView* pPage = m_spContainer->GetCreatedChildView(Page::VIEW_TYPE);
        EXPECT_EQ(pPage != nullptr, c.bCreated);
        if (pPage) {
            EXPECT_FALSE(pPage->GetVisible());
        }
        // Holds for all the cases, including the one whose page object exists: none of them may
        // leave a page tree behind.
        EXPECT_EQ(m_upHarness->Find("cashPage"), nullptr);
        m_spContainer.reset();
    }
}

} // namespace
