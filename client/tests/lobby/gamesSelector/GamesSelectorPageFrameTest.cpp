// The games-selector page frame on a harness stage with the real pager strip, page switch and user settings
// table: which configured pages are offered, the last visited page and the start-up target, the pool of
// sub-page instances while pages move, one-shot external parameters, the messages and the disconnection.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorDynamicSubPagesContainerPageBase.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "client/tests/lobby/gamesSelector/support/CRecordingSubPage.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannersService.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvclienttest::CRecordingSubPage;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using Frame = CLobbyGamesSelectorDynamicSubPagesContainerPageBase;

constexpr const char* HOST_TREE = R"({"type": "group", "id": "gamesPageHost", "width": 320, "height": 240})";
constexpr int MSG_PAGE_SHOW = 120701;
constexpr int MSG_PAGE_HIDE = 120702;

std::string DefinitionsWith(const std::string& strPages, bool bCarousel = false)
{
    const std::string strCarousel = bCarousel ? R"({"type": "framelayout", "id": "lobbyPromoBannersCarouselContainer",
        "width": 320, "height": 40, "children": [{"type": "pageswitch",
        "id": "lobbyPromoBannersCarouselContainerPageSwitch", "width": 320, "height": 40}]},)" : "";
    return R"({
  "defGamesPageLandscape": {"type": "group", "id": "gamesPage", "width": 320, "height": 240, "children": [)" +
           strCarousel + R"(
    {"type": "pagerstrip", "id": "gamesPagePagerStrip", "width": 320, "height": 40},
    {"type": "pageswitch", "id": "gamesPagePageSwitch", "y": 40, "width": 320, "height": 200,
     "pageChangeTime": 100}]},
  "defGamesPageTabsDataProviderConfig": {"childrenPatterns": {"landscape": {"text": "0"}}},
  "defGamesPageTabsDataProviderItemLandscape": {"type": "group", "width": 80, "height": 40,
    "children": [{"type": "text", "width": 80, "height": 40}]},
  "gamesPageSetup": {"msgIdPageShow": 120701, "msgIdPageHide": 120702, "supportedPages": )" +
           strPages + "}}";
}

constexpr const char* THREE_PAGES = R"([
    {"pageType": 1, "menuTitleLangId": "Cash", "settingsStoreValue": "cash", "pageShowData": {"n": 0}},
    {"pageType": 1, "menuTitleLangId": "Fast", "settingsStoreValue": "fast", "pageShowData": {"n": 1}},
    {"pageType": 1, "menuTitleLangId": "Deep", "settingsStoreValue": "deep", "pageShowData": {"n": 2}}])";

// The frame with recording sub-pages and a configurable number of page types.
class CTestGamesPage : public Frame {
public:
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override
    {
        auto* pPage = new CRecordingSubPage(static_cast<int>(vecCreated.size()));
        pPage->SetCreationParams(data.varCreationData);
        if (!pPage->Create(SubPagesContainer(), Definitions())) {
            delete pPage;
            return nullptr;
        }
        pPage->bOffersCarousel = ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(data.varCreationData, "carousel"));
        vecCreated.push_back(pPage);
        return pPage;
    }
    int GetSupportedPageTypesCount() const override { return nTypes; }
    void External(int nIndex, const CKtvVariant& params) { SetExternalParams(nIndex, params); }

    std::vector<CRecordingSubPage*> vecCreated;
    int nTypes = 3;
};

class GamesSelectorPageFrameTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CAppFrameworkSuite::SetUp();
        ms_pApp->m_varAppStartupParameters = CKtvVariant();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
    }
    void TearDown() override
    {
        m_spPage.reset();
        m_upHarness.reset();
        ms_pApp->m_varAppStartupParameters = CKtvVariant();
    }
    void Bind(const std::string& strPages = THREE_PAGES, int nTypes = 3, bool bCarousel = false)
    {
        m_definitions = CViewHarnessModule::Definitions(DefinitionsWith(strPages, bCarousel));
        m_spPage = std::make_shared<CTestGamesPage>();
        m_spPage->nTypes = nTypes;
        m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "defGamesPage",
            "pagerStripDataProviderSuffix": "defGamesPageTabs", "pagesSetupDataSectionId": "gamesPageSetup",
            "keyInSettingsToStoreLastVisitedPage": "lastGamesPage"})"));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "gamesPageHost", &m_definitions));
    }
    libzarn::CPageSwitch* Switch() const
    {
        return m_spPage->GetCurrentDisplaySet() ? m_spPage->GetCurrentDisplaySet()->spPageSwitch.get() : nullptr;
    }
    libzarn::CPagerStrip* Strip() const
    {
        return m_spPage->GetCurrentDisplaySet() ? m_spPage->GetCurrentDisplaySet()->spPagerStrip.get() : nullptr;
    }
    std::vector<int> Types() const
    {
        std::vector<int> vec;
        for (const auto& page : m_spPage->GetAvailablePages())
            vec.push_back(page.nConfigIndex * 1000 + page.nPageType);
        return vec;
    }
    std::string Stored()
    {
        CKtvVariant value;
        if (!m_db.Tables().m_settings.GetValue("lastGamesPage", value) ||
            value.GetType() != CKtvVariant::Type::STRING)
            return "";
        return std::string(value.AsString().c_str());
    }
    // Shows and lets the settled-page report arrive.
    void ShowAndSettle()
    {
        ASSERT_TRUE(m_spPage->Show(true));
        m_upHarness->Pump();
    }
    void Select(int nIndex)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_spPage->SelectPage(nIndex);
    }
    // Runs a page move to its end and lets the settled-page report arrive.
    void Settle()
    {
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            if (Switch())
                Switch()->UpdateFrame(1000);
        }
        m_upHarness->Pump();
    }
    size_t InstancesOfType(int nType) const
    {
        auto it = m_spPage->GetSubPagePools().find(nType);
        return it == m_spPage->GetSubPagePools().end() ? 0 : it->second.vecInstances.size();
    }

    ktvclienttest::CGamesSelectorTestDatabase m_db;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTestGamesPage> m_spPage;
};

TEST_F(GamesSelectorPageFrameTest, OnlyEntriesWithAPageTypeInRangeThatPassTheirFilterAreOffered)
{
    m_db.Tables().m_config.AddCustomParameter("sngOn", CKtvVariant(false));
    const std::string strPages = R"([
        {"pageType": 0}, {"pageType": -1}, {"pageType": 4}, {"pageType": 100}, {"pageType": 101},
        {"pageType": 2, "availabilityFilter": [
          {"storageType": 2, "storageKey": "sngOn", "compareResult": true, "keyMustExists": true}]},
        "not a map", {"pageType": "1"}, {"pageType": 3}, {"menuTitleLangId": "no type"}, {"pageType": 1}])";
    const struct {
        int nTypes;
        std::vector<int> expected; // configuration index * 1000 + page type
    } cases[] = {
        {3, {8003, 10001}},
        {100, {2004, 3100, 8003, 10001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTypes);
        Bind(strPages, c.nTypes);
        ASSERT_TRUE(m_spPage->Show(true));
        EXPECT_EQ(Types(), c.expected);
        EXPECT_EQ(m_spPage->GetPagerDataProvider()->GetCount(), static_cast<int>(c.expected.size()));
        m_upHarness->Pump();
        ASSERT_TRUE(m_spPage->Show(false));
        m_spPage.reset();
    }
}

TEST_F(GamesSelectorPageFrameTest, TheFirstShowOpensTheStoredPageOrTheStartUpTargetAndLaterShowsTheStoredOne)
{
    const struct {
        const char* pszName;
        const char* pszStored; // nullptr: nothing stored
        const char* pszTarget; // nullptr: no start-up parameter
        int nFirst;
        std::string storedAfter;
    } cases[] = {
        {"nothing stored", nullptr, nullptr, 0, "cash"},
        {"a value of no page", "gone", nullptr, 0, "cash"},
        {"a stored page", "deep", nullptr, 2, "deep"},
        {"the start-up target over the stored page", "fast", "deep", 2, "deep"},
        {"an unknown target keeps the stored page", "fast", "nowhere", 1, "fast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_db.Tables().m_settings.RemoveKey("lastGamesPage");
        if (c.pszStored)
            m_db.Tables().m_settings.SetValue("lastGamesPage", CKtvVariant(c.pszStored));
        ms_pApp->m_varAppStartupParameters = CKtvVariant();
        if (c.pszTarget)
            ms_pApp->m_varAppStartupParameters.AddToMap("targetLobbySubPage", CKtvVariant(c.pszTarget));
        Bind();
        ShowAndSettle();
        EXPECT_EQ(m_spPage->GetCurrentPageIndex(), c.nFirst);
        EXPECT_EQ(Stored(), c.storedAfter);
        ASSERT_TRUE(m_spPage->Show(false));
        // The second show reads the settings only, whatever the start-up parameters say.
        m_db.Tables().m_settings.SetValue("lastGamesPage", CKtvVariant("fast"));
        ShowAndSettle();
        EXPECT_EQ(m_spPage->GetCurrentPageIndex(), 1);
        ASSERT_TRUE(m_spPage->Show(false));
        m_spPage.reset();
    }
}

TEST_F(GamesSelectorPageFrameTest, APoolInstanceMovesOnlyOnceItsPageWasDetached)
{
    Bind();
    ShowAndSettle();
    ASSERT_EQ(m_spPage->vecCreated.size(), 1u);
    CRecordingSubPage* pFirst = m_spPage->vecCreated[0];
    // Page 1 comes in while page 0 is still on the switch: a second instance, never the first one.
    Select(1);
    ASSERT_EQ(m_spPage->vecCreated.size(), 2u);
    CRecordingSubPage* pSecond = m_spPage->vecCreated[1];
    EXPECT_TRUE(pFirst->bVisible);
    EXPECT_TRUE(pSecond->bVisible);
    // Once the move ended (page 0 detached), page 2 takes over the first instance.
    Settle();
    EXPECT_FALSE(pFirst->bVisible);
    Select(2);
    Settle();
    EXPECT_EQ(m_spPage->vecCreated.size(), 2u);
    EXPECT_EQ(InstancesOfType(1), 2u);
    ASSERT_EQ(pFirst->vecShowParams.size(), 2u);
    EXPECT_EQ(pFirst->vecShowParams.back().GetFromMap("n")->AsInt(), 2);
    EXPECT_EQ(m_spPage->GetSubPageInstanceByIndex(2), pFirst);
    EXPECT_EQ(m_spPage->GetSubPageInstanceByIndex(1), pSecond);
    // Back and forth: never more instances than pages of the type.
    for (int n : {0, 1, 2, 0, 2, 1, 0}) {
        Select(n);
        Settle();
    }
    EXPECT_LE(InstancesOfType(1), 3u);
    EXPECT_NE(m_spPage->GetSubPageInstanceByIndex(0), m_spPage->GetSubPageInstanceByIndex(1));
}

TEST_F(GamesSelectorPageFrameTest, ExternalParametersReachTheSubPageOnceAlsoWhenItIsAlreadyShown)
{
    Bind();
    ShowAndSettle();
    ASSERT_TRUE(m_spPage->Show(false));
    m_spPage->External(0, Json(R"({"gameId": 5})"));
    ShowAndSettle();
    CRecordingSubPage* pPage = m_spPage->vecCreated[0];
    ASSERT_EQ(pPage->ExternalParams().size(), 2u);
    EXPECT_EQ(pPage->ExternalParams()[1].GetFromMap("gameId")->AsInt(), 5);
    EXPECT_EQ(pPage->vecShowParams[1].GetFromMap("n")->AsInt(), 0) << "added to the page's show data";
    ASSERT_TRUE(m_spPage->Show(false));
    ShowAndSettle();
    ASSERT_EQ(pPage->ExternalParams().size(), 3u);
    EXPECT_EQ(pPage->ExternalParams()[2].GetType(), CKtvVariant::Type::NONE) << "gone at the following show";
    // The page shown already: the switch asks for nothing, the parameters still arrive, and only once.
    m_spPage->External(0, Json(R"({"gameId": 7})"));
    Select(0);
    ASSERT_EQ(pPage->ExternalParams().size(), 4u);
    EXPECT_EQ(pPage->ExternalParams()[3].GetFromMap("gameId")->AsInt(), 7);
    EXPECT_EQ(m_spPage->GetAvailablePages()[0].varExternalParams.GetType(), CKtvVariant::Type::NONE);
}

TEST_F(GamesSelectorPageFrameTest, ThePageCarouselShowsWhileMovingBetweenPagesWithCarouselsOnly)
{
    ktvpokertest::CFakeBannersService service;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoBannersService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&service);
        return true;
    });
    Bind(R"([{"pageType": 1, "pageCreationData": {"carousel": true}},
             {"pageType": 1, "pageCreationData": {"carousel": true}}, {"pageType": 2}])",
         3, true);
    ShowAndSettle();
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* pCarousel = m_spPage->GetBannersCarousel();
    ASSERT_TRUE(pCarousel);
    EXPECT_TRUE(pCarousel->GetVisible()) << "the settled page offers one: the page's carousel stands for it";
    CRecordingSubPage* pFirst = m_spPage->vecCreated[0];
    ASSERT_FALSE(pFirst->vecOwnCarousel.empty());
    EXPECT_FALSE(pFirst->vecOwnCarousel.back());
    // Between two pages with carousels: the page's carousel during the move, neither page's own.
    Select(1);
    CRecordingSubPage* pSecond = m_spPage->vecCreated[1];
    EXPECT_TRUE(pCarousel->GetVisible());
    EXPECT_FALSE(pFirst->vecOwnCarousel.back());
    ASSERT_FALSE(pSecond->vecOwnCarousel.empty());
    EXPECT_FALSE(pSecond->vecOwnCarousel.back());
    Settle();
    // On to a page without: the page left shows its own again, the page's carousel goes.
    Select(2);
    EXPECT_TRUE(pSecond->vecOwnCarousel.back());
    EXPECT_FALSE(pCarousel->GetVisible());
    Settle();
    EXPECT_FALSE(pCarousel->GetVisible());
    ASSERT_TRUE(m_spPage->Show(false));
    m_spPage.reset();
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
}

TEST_F(GamesSelectorPageFrameTest, StripPicksSelectPagesAndShowAndHideAreAnnounced)
{
    Bind();
    ShowAndSettle();
    EXPECT_EQ(m_upHarness->Posted(MSG_PAGE_SHOW).size(), 1u);
    CKtvVariant pick;
    pick.AddToMap("selection", 2);
    EXPECT_EQ(m_spPage->OnMessage(Strip(), Frame::ZRM_ITEM_SELECTED_CLICKED, pick), Frame::MESSAGE_CONSUMED);
    Settle();
    EXPECT_EQ(m_spPage->GetCurrentPageIndex(), 2);
    EXPECT_EQ(Stored(), "deep");
    EXPECT_EQ(Strip()->GetSelectedItemPosition(), 2);
    // A pick from another object, or out of range, changes nothing.
    pick = CKtvVariant();
    pick.AddToMap("selection", 0);
    EXPECT_EQ(m_spPage->OnMessage(Switch(), Frame::ZRM_ITEM_SELECTED_CLICKED, pick), Frame::MESSAGE_PASSED_ON);
    pick = CKtvVariant();
    pick.AddToMap("selection", 9);
    m_spPage->OnMessage(Strip(), Frame::ZRM_ITEM_SELECTED_CLICKED, pick);
    Settle();
    EXPECT_EQ(m_spPage->GetCurrentPageIndex(), 2);
    // Every pooled sub-page sees messages; the first that consumes ends it.
    m_spPage->vecCreated[0]->nConsumedId = 130001;
    EXPECT_EQ(m_spPage->OnMessage(nullptr, 130001, CKtvVariant()), Frame::MESSAGE_CONSUMED);
    ASSERT_TRUE(m_spPage->Show(false));
    EXPECT_EQ(m_spPage->OnMessage(nullptr, 130001, CKtvVariant()), Frame::MESSAGE_CONSUMED) << "also hidden";
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->Posted(MSG_PAGE_HIDE).size(), 1u);
    for (CRecordingSubPage* pPage : m_spPage->vecCreated)
        EXPECT_FALSE(pPage->bVisible);
}

TEST_F(GamesSelectorPageFrameTest, AfterADisconnectionThePageStaysEmptyUntilItIsShownAgain)
{
    Bind();
    ShowAndSettle();
    Select(1);
    Settle();
    EXPECT_EQ(m_spPage->OnMessage(nullptr, Frame::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()),
              Frame::MESSAGE_PASSED_ON);
    EXPECT_TRUE(m_spPage->GetAvailablePages().empty());
    EXPECT_EQ(Switch()->GetPageSwitchAdapter(), nullptr);
    m_spPage->RefreshAvailablePagesList();
    EXPECT_TRUE(m_spPage->GetAvailablePages().empty()) << "a refresh of an empty list does nothing";
    // The lobby hides its content on disconnection; the next show after the login rebuilds the page.
    ASSERT_TRUE(m_spPage->Show(false));
    ShowAndSettle();
    EXPECT_EQ(m_spPage->GetAvailablePages().size(), 3u);
    EXPECT_EQ(Switch()->GetPageSwitchAdapter(), m_spPage->GetPageSwitchAdapter());
    EXPECT_EQ(m_spPage->GetCurrentPageIndex(), 1) << "the page stored before the disconnection";
    EXPECT_EQ(InstancesOfType(1), 2u) << "pooled instances stay";
}

TEST_F(GamesSelectorPageFrameTest, CreateNeedsTheContainerIdThePrefixAndAWorkingStripProvider)
{
    m_definitions = CViewHarnessModule::Definitions(DefinitionsWith(THREE_PAGES));
    const char* cases[] = {
        R"({"pagerStripDataProviderSuffix": "defGamesPageTabs"})",
        R"({"pageContainerDefPrefix": "defGamesPage"})",
        R"({"pageContainerDefPrefix": "defGamesPage", "pagerStripDataProviderSuffix": "noSuchProvider"})",
    };
    for (const char* pszParams : cases) {
        SCOPED_TRACE(pszParams);
        CTestGamesPage page;
        page.SetCreationParams(Json(pszParams));
        EXPECT_FALSE(page.Create(m_upHarness->Find("gamesPageHost"), &m_definitions));
    }
    CTestGamesPage page;
    page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "defGamesPage",
        "pagerStripDataProviderSuffix": "defGamesPageTabs"})"));
    EXPECT_FALSE(page.Create(nullptr, &m_definitions));
    EXPECT_TRUE(page.Create(m_upHarness->Find("gamesPageHost"), &m_definitions));
    EXPECT_FALSE(page.Create(m_upHarness->Find("gamesPageHost"), &m_definitions)) << "once";
}

} // namespace
