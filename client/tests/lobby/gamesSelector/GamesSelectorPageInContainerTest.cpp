// A games-selector page as a child view of the lobby's real single-view container: created from the container's
// configuration, shown with its sub-page, emptied by a disconnection that the container hands on while the lobby
// hides its content area, and built again at the next showing after the login.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"
#include "client/tests/lobby/container/support/CContainerDatabase.h"
#include "client/tests/lobby/gamesSelector/support/CRecordingSubPage.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvclienttest::CRecordingSubPage;
using ktvpokertest::CViewHarnessModule;

namespace {

// The same number appears as viewType in sdiConfig, in the factory registered by SetUp and in the
// lookup by Page(); a change to one alone leaves the test without a page to find.
constexpr int CASH_VIEW_TYPE = 2;
constexpr int DISCONNECTED = CLobbyGamesSelectorDynamicSubPagesContainerPageBase::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED;

constexpr const char* CONTAINED_TREE = R"({"type": "framelayout", "id": "sdi", "width": 320, "height": 280,
    "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiMainMenuContainer", "width": 320, "height": 30, "children": [
            {"type": "pagerstrip", "id": "sdiMainMenu", "width": 320, "height": 30}]},
        {"type": "framelayout", "id": "sdiPageView", "width": 320, "height": 240}]})";

// Section names are put together from prefixes: defCashPage plus Landscape gives the page's
// layout, and defCashTabs plus DataProviderConfig gives the tabs' configuration. cashSetup lists
// three page types, which is where the test's 3 available pages come from.
constexpr const char* CONTAINED_DEFINITIONS = R"({
  "sdiConfig": {"mainMenuDataProviderPrefix": "menu", "supportedViews": [
      {"viewType": 2, "availableInMainMenu": true, "viewCreationData": {"pageContainerDefPrefix": "defCashPage",
        "pagerStripDataProviderSuffix": "defCashTabs", "pagesSetupDataSectionId": "cashSetup"}}]},
  "menuDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "menuDataProviderItemLandscape": {"type": "group", "width": 80, "height": 30, "children": [
    {"type": "text", "width": 80, "height": 30}]},
  "defCashPageLandscape": {"type": "group", "id": "cashPage", "width": 320, "height": 240, "children": [
    {"type": "pagerstrip", "id": "cashPagePagerStrip", "width": 320, "height": 40},
    {"type": "pageswitch", "id": "cashPagePageSwitch", "y": 40, "width": 320, "height": 200}]},
  "defCashTabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "defCashTabsDataProviderItemLandscape": {"type": "group", "width": 80, "height": 40, "children": [
    {"type": "text", "width": 80, "height": 40}]},
  "cashSetup": {"supportedPages": [{"pageType": 1}, {"pageType": 2}, {"pageType": 3}]}
})";

// Replaces only the making of sub-pages; the list, the page switch and the message handling stay
// those of the base class. A sub-page made successfully is also noted in the fixture's vector,
// whose size then tells a new instance from a reused one.
class CContainedGamesPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
public:
    explicit CContainedGamesPage(std::vector<CRecordingSubPage*>& vecCreated) : m_vecCreated(vecCreated) {}
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__&) override
    {
        // The size is read before the push, so the first sub-page gets 100 and a second would get
        // 101.
        auto* pPage = new CRecordingSubPage(static_cast<int>(m_vecCreated.size()) + 100);
        // A sub-page whose creation fails is deleted here and not recorded, so the vector holds no
        // pointer to it. One that succeeds goes to the caller, and the vector's copy is for
        // looking only.
        if (!pPage->Create(SubPagesContainer(), Definitions())) {
            delete pPage;
            return nullptr;
        }
        m_vecCreated.push_back(pPage);
        return pPage;
    }

private:
    std::vector<CRecordingSubPage*>& m_vecCreated;
};

class GamesSelectorPageInContainerTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<ktvclienttest::CContainerDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Registered before the container is bound. The lambda keeps the fixture's this, so the
        // registration must be gone before the fixture is, which TearDown sees to with
        // ResetChildViewFactories.
        CLobbySDIContainer::RegisterChildViewFactory(CASH_VIEW_TYPE, [this] {
            return std::make_unique<CContainedGamesPage>(m_vecSubPages);
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(CONTAINED_TREE));
        // Bind takes the definitions by address, so they live in a member rather than in a local
        // of SetUp.
        m_definitions = CViewHarnessModule::Definitions(CONTAINED_DEFINITIONS);
        m_spContainer = std::make_shared<CLobbySDIContainer>();
        ASSERT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
    }
    void TearDown() override
    {
        // The container goes first, while the stage, the factories and the database are still in
        // place; the harness and the static registrations follow.
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Looks the page up afresh on each call. The cast gives null both for a missing view and for
    // one of another class, so the test asserts it once before using it.
    CLobbyGamesSelectorDynamicSubPagesContainerPageBase* Page() const
    {
        return dynamic_cast<CLobbyGamesSelectorDynamicSubPagesContainerPageBase*>(
            m_spContainer->GetCreatedChildView(CASH_VIEW_TYPE));
    }

    std::shared_ptr<ktvclienttest::CContainerDatabase> m_spDatabase;
    std::vector<CRecordingSubPage*> m_vecSubPages;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CLobbySDIContainer> m_spContainer;
};

TEST_F(GamesSelectorPageInContainerTest, ADisconnectionEmptiesThePageUntilTheContainerShowsItAgain)
{
    ASSERT_TRUE(m_spContainer->Show(true));
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_spContainer->GetCurrentChildViewType(), CASH_VIEW_TYPE);
    ASSERT_TRUE(Page());
    EXPECT_TRUE(Page()->GetVisible());
    EXPECT_EQ(Page()->GetAvailablePages().size(), 3u);
    EXPECT_EQ(Page()->GetCurrentPageIndex(), 0);
    // Three pages are available but only the selected one has been made: sub-pages are created
    // when first needed, not together with the list.
    ASSERT_EQ(m_vecSubPages.size(), 1u);
    EXPECT_TRUE(m_vecSubPages[0]->bVisible);
    // The broadcast through the container: the page lets go of its list and of the page switch's pages.
    m_spContainer->OnMessage(nullptr, DISCONNECTED, CKtvVariant());
    EXPECT_TRUE(Page()->GetAvailablePages().empty());
    // The page object and its display set stay in the container through the disconnection, so
    // Page() can still be asked here; only the list and the adapter are gone.
    EXPECT_EQ(Page()->GetCurrentDisplaySet()->spPageSwitch->GetPageSwitchAdapter(), nullptr);
    EXPECT_FALSE(m_vecSubPages[0]->bVisible);
    Page()->RefreshAvailablePagesList();
    EXPECT_TRUE(Page()->GetAvailablePages().empty()) << "nothing comes back before the next showing";
    // The lobby hides its content area on disconnection and shows it after the login.
    ASSERT_TRUE(m_spContainer->Show(false));
    EXPECT_FALSE(Page()->GetVisible());
    ASSERT_TRUE(m_spContainer->Show(true));
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(Page()->GetVisible());
    EXPECT_EQ(Page()->GetAvailablePages().size(), 3u);
    EXPECT_EQ(Page()->GetCurrentPageIndex(), 0);
    EXPECT_EQ(m_vecSubPages.size(), 1u) << "the pooled instance serves again";
    EXPECT_TRUE(m_vecSubPages[0]->bVisible);
}

} // namespace
