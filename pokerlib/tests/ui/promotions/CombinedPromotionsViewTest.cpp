// The promotions window in the view harness with the real tab control and indicators over a helper whose items
// come and go: open requests, the page factory and cache, the header, pending messages, attention broadcasts,
// opt-in clicks on items dropped meanwhile, the custom button and the show and hide notices.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsViewTabCtrlDataProvider.h"
#include "pokerlib/ui/promotions/prizedrop/CPrizeDropPromoViewPages.h"

using Window = ktvpokerlib::CCombinedPromotionsView;
using ktvpokertest::CFakeTabItem;
using ktvpokertest::CRecordingPage;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// The window with recording pages for the ids the library leaves to the application, and for missions.
class CTestWindow : public Window {
public:
    using Window::AddPendingMessage;
    // Hands out the page a test has registered with Page(), or null when there is none. The lookup
    // uses find, so being asked for an unknown id does not register a page for it.
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateUnknownPromotionViewInstance(
        const char* pszId, ktvpokerlib::IPromotionProviderItem*) override
    {
        // Counted before the lookup, so questions that end without a page are counted too.
        ++mapUnknownAsked[pszId];
        const auto it = mapPages.find(pszId);
        return it == mapPages.end() ? nullptr : it->second;
    }
    std::shared_ptr<ktvpokerlib::IPromotionPagesView> CreateMissionsPagesInstance() override
    {
        // The same page is returned each time; the counter is what shows whether the window asked
        // more than once.
        ++nMissionsMade;
        return spMissions;
    }
    // The first call for an id makes the page and registers it for the hook above, later calls
    // return the same one. Calling it is therefore how a test says that an id has a page, and it
    // must happen before the window needs that page.
    std::shared_ptr<CRecordingPage> Page(const std::string& strId)
    {
        auto& sp = mapPages[strId];
        if (!sp)
            sp = std::make_shared<CRecordingPage>();
        return sp;
    }

    std::map<std::string, std::shared_ptr<CRecordingPage>> mapPages;
    // An id is entered here when the hook is asked for it, so count() of 0 means it was not asked.
    std::map<std::string, int> mapUnknownAsked;
    std::shared_ptr<CRecordingPage> spMissions = std::make_shared<CRecordingPage>();
    int nMissionsMade = 0;
};

// Each test adds items to the helper, makes a window, registers pages and then drives it with
// Send, which runs the messages and a frame. Results are read from the harness's object tree by id
// and from the recording pages.
class CombinedPromotionsViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the process-wide CBoss and may still know these types from an
        // earlier test, hence the checks. Both types must be known before the window's tree is
        // built from its JSON.
        if (!pCreator->IsObjectRegisteredByType("promoviewtabctrl"))
            pCreator->Register("promoviewtabctrl", &ktvpokerlib::CPromoViewTabControl::CreateWithInit);
        if (!pCreator->IsObjectRegisteredByType("progresspageindicator"))
            pCreator->Register("progresspageindicator", &ktvpokerlib::CProgressPageIndicator::CreateWithInit);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        // The service query is in place before the window is made, so the window finds the fake
        // helper from its first question on.
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::PromotionsWindowTree()), nullptr);
    }
    // The window goes before the harness that holds its objects. The query captures this fixture
    // and is dropped last, while the fixture still exists.
    void TearDown() override
    {
        m_spWindow.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Extra configuration is pasted behind an existing entry, so it starts with a comma. A second
    // call in the same test replaces the window, and pages registered with the old one are gone.
    CTestWindow& Make(const std::string& strConfigExtra = "")
    {
        m_definitions = CViewHarnessModule::Definitions(ktvpokertest::PromotionsWindowDefinitions(strConfigExtra));
        m_spWindow = std::make_shared<CTestWindow>();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(m_upHarness->Bind(m_spWindow, "cpw", &m_definitions));
        return *m_spWindow;
    }
    // Delivers the message and what it leads to (the tab control's selection comes back as a message).
    void Send(const std::string& strTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        // An empty target addresses no particular view. Tests send message 0 this way just to run
        // the pumps and the frame.
        m_upHarness->Post(strTarget, nId, payload);
        m_upHarness->Pump();
        // A frame runs the strip's layout, which applies a selection and reports it.
        ktvpokertest::PresentRootWindow();
        // The frame may have put the tab selection in the queue. The first pump delivers it, the
        // second delivers what its handling posted in turn.
        m_upHarness->Pump();
        m_upHarness->Pump();
    }
    std::string Text(const char* pszId)
    {
        const auto sp = m_upHarness->Find(pszId);
        auto* pText = sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                         : nullptr;
        return pText ? pText->GetText().c_str() : "<none>";
    }
    // An object that is not found counts as hidden, so a mistyped id would make a check for "not
    // visible" pass.
    bool Visible(const char* pszId)
    {
        const auto sp = m_upHarness->Find(pszId);
        return sp && sp->GetVisible();
    }
    // Covers the items listed at this moment. An item added later needs its own call of Page().
    void AddPages(CTestWindow& window)
    {
        for (const auto& up : m_helper.vecItems)
            window.Page(up->strId);
    }

    // Declared first and so destroyed last: the window and its tabs refer to items this helper
    // owns.
    ktvpokertest::CFakeItemsHelper m_helper;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTestWindow> m_spWindow;
};

TEST_F(CombinedPromotionsViewTest, OpenRequestsChooseTheTab)
{
    // An id that is not listed still opens the window, on the first tab, while a payload whose id
    // is not text leaves it closed. The leaderboards request opens just when the configuration
    // names an item for it. For an excluded player the window opens without pages.
    struct SCase {
        const char* pszWhat;
        const char* pszConfig;
        int nId;
        const char* pszPayload;
        bool bMission;
        bool bExcluded;
        bool bVisible;
        const char* pszTitle;
    } const cases[] = {
        {"a listed item", "", 110255, R"({"showProviderItem": "b"})", false, false, true, "title b"},
        {"an item not listed", "", 110255, R"({"showProviderItem": "zz"})", false, false, true, "title a"},
        {"an item id of no text", "", 110255, R"({"showProviderItem": 7})", false, false, false, ""},
        {"the first missions item", "", 110349, "{}", true, false, true, "title missions9"},
        {"missions while none is listed", "", 110349, "{}", false, false, true, "title a"},
        {"the leaderboards without an id", "", 110195, "{}", false, false, false, ""},
        {"the leaderboards", R"(, "providerLeaderboardsId": "b")", 110195, "{}", false, false, true, "title b"},
        {"excluded from promotions", "", 110255, R"({"showProviderItem": "b"})", false, true, true, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Destroys the items of the case before. The window of that case still exists here, but it
        // was hidden at the end of its turn.
        m_helper.vecItems.clear();
        m_helper.Add("a", 1);
        m_helper.Add("b", 2);
        m_helper.Add("missions9", 3)->bMission = c.bMission;
        // Status 2 is the one that makes the window treat the player as excluded from promotions.
        m_helper.nGlobalStatus = c.bExcluded ? 2 : 0;
        CTestWindow& window = Make(c.pszConfig);
        AddPages(window);
        Send("", c.nId, Json(c.pszPayload));
        EXPECT_EQ(window.GetVisible(), c.bVisible);
        // The title belongs to the page header, so it is compared just when pages are shown.
        if (c.bVisible && !c.bExcluded) {
            EXPECT_EQ(Text("cpwPromotionTitleText"), c.pszTitle);
        }
        if (c.bVisible) {
            EXPECT_EQ(Visible("cpwExcludedFromPromotionsText"), c.bExcluded);
            EXPECT_EQ(Visible("cpwContainerPagesLayout"), !c.bExcluded);
        }
        auto* pTabs = dynamic_cast<ktvpokerlib::CPromoViewTabControl*>(m_upHarness->Find("cpwTabCtrl").get());
        ASSERT_NE(pTabs, nullptr);
        // The tab control gets its data provider when the window opens with pages. A refused
        // request or an excluded player must leave it without one.
        EXPECT_EQ(pTabs->GetDataProvider() != nullptr, c.bVisible && !c.bExcluded);
        // Hidden before the next case clears the helper, so the window is not showing tabs for
        // items that are about to be destroyed.
        window.Show(false);
    }
}

TEST_F(CombinedPromotionsViewTest, TheExcludedTextOpensItsLinkAndCloses)
{
    m_helper.Add("a", 1);
    m_helper.nGlobalStatus = 2;
    CTestWindow& window = Make();
    // The window opens for an excluded player as well, but shows the text in place of the pages,
    // and that text takes the click below.
    ASSERT_TRUE(window.Show(true));
    Send("cpwExcludedFromPromotionsText", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(window.GetVisible());
}

// The library's own promotion kinds are made by the window; only an id none of them serves reaches the
// application's hook (ids compared whole and case by case).
TEST_F(CombinedPromotionsViewTest, TheLibrarysPromotionKindsNeverReachTheApplicationsHook)
{
    const char* const apszLibrary[] = {"zentrixpromo", "besthands", "prizedrop", "zentboost", "leaderboard",
                                       "tumblo",       "vortanflips", "penalty", "ragstoriches", "mysteryspin",
                                       "zentrix21",    "frenchcup",  "sportspredictor", "bonustime"};
    // Near misses on purpose: "Leaderboard" differs in case, "bonustime2" has one character more
    // than a library id, and "prize" is the beginning of one.
    const char* const apszApplication[] = {"dailyspecials", "Leaderboard", "bonustime2", "prize"};
    int nItem = 1;
    for (const char* pszId : apszLibrary)
        m_helper.Add(pszId, nItem++);
    for (const char* pszId : apszApplication)
        m_helper.Add(pszId, nItem++);
    CTestWindow& window = Make();
    // The returned pages are ignored; the test is about who was asked to make them, which the
    // window's counters record.
    for (const char* pszId : apszLibrary)
        window.CreatePromotionView(m_helper.GetPromotionProviderItemById(pszId, false), &m_definitions);
    for (const char* pszId : apszApplication)
        window.CreatePromotionView(m_helper.GetPromotionProviderItemById(pszId, false), &m_definitions);
    // count() is used here because operator[] would enter the id while checking that it is absent.
    for (const char* pszId : apszLibrary)
        EXPECT_EQ(window.mapUnknownAsked.count(pszId), 0u) << pszId;
    for (const char* pszId : apszApplication)
        EXPECT_EQ(window.mapUnknownAsked[pszId], 1) << pszId;
}

TEST_F(CombinedPromotionsViewTest, ThePageFactoryMakesEachPageOnce)
{
    m_helper.Add("prizedrop", 1);
    m_helper.Add("missionsA", 2);
    m_helper.Add("missionsB", 3);
    m_helper.Add("daily", 4);
    m_helper.Add("nobody", 5);
    m_helper.Add("failing", 6);
    CTestWindow& window = Make();
    // "daily" has a page that can be created, "failing" has one whose creation is refused, and
    // "nobody" has none, so the hook returns null for it.
    window.Page("daily");
    window.Page("failing")->bCreates = false;
    ASSERT_TRUE(window.Show(true));
    m_upHarness->Pump();
    struct SCase {
        const char* pszId;
        bool bPage;
    } const cases[] = {{"prizedrop", true}, {"missionsA", true}, {"missionsB", true}, {"daily", true},
                       {"nobody", false},   {"failing", false},  {"prizedrop", true}, {"failing", false}};
    // "prizedrop" and "failing" come up twice: the first must then be served from the cache, the
    // second must be tried anew. The cache is to hold a page just when its creation succeeded.
    for (const SCase& c : cases) {
        ktvpokerlib::IPromotionProviderItem* pItem = m_helper.GetPromotionProviderItemById(c.pszId, false);
        const auto spPage = window.CreatePromotionView(pItem, &m_definitions);
        EXPECT_EQ(spPage != nullptr, c.bPage) << c.pszId;
        EXPECT_EQ(window.FindCachedPage(c.pszId) != nullptr, c.bPage) << c.pszId;
    }
    // The hook would have returned a recording page, so this type shows that the window made the
    // page itself.
    EXPECT_NE(dynamic_cast<ktvpokerlib::CPrizeDropPromoViewPages*>(window.FindCachedPage("prizedrop").get()), nullptr);
    // Both missions items share one page, made and created once.
    EXPECT_EQ(window.FindCachedPage("missionsA"), window.FindCachedPage("missionsB"));
    // Two mission items were asked for, yet the page was made once and its creation ran once.
    EXPECT_EQ(window.nMissionsMade, 1);
    EXPECT_EQ(window.spMissions->nCreates, 1);
    EXPECT_TRUE(window.spMissions->bHadContainer);
    EXPECT_EQ(window.mapUnknownAsked["daily"], 1);
    EXPECT_EQ(window.mapUnknownAsked.count("prizedrop"), 0u);
    // A page whose creation failed is asked again the next time.
    EXPECT_EQ(window.Page("failing")->nCreates, 2);
    // Shown, the shared page gets the item shown before it is shown.
    auto* pTabs = dynamic_cast<ktvpokerlib::CPromoViewTabControl*>(m_upHarness->Find("cpwTabCtrl").get());
    ASSERT_NE(pTabs, nullptr);
    // Ordered by priority, position 2 is "missionsB". The page is shared with "missionsA", so it
    // depends on being told which item it stands for.
    pTabs->SetSelectedItemPosition(2);
    Send("", 0);
    ASSERT_FALSE(window.spMissions->vecItems.empty());
    EXPECT_EQ(window.spMissions->vecItems.back(), "missionsB");
    EXPECT_EQ(window.GetCurrentPage(), window.spMissions.get());
    // A message not consumed reaches the shared page once.
    window.spMissions->vecMessages.clear();
    Send("", 123456);
    int nSeen = 0;
    // The page is cached under two ids. Passing a message to each cache entry would deliver it
    // twice, so the count must be exactly 1.
    for (const auto& message : window.spMissions->vecMessages)
        nSeen += message.nId == 123456;
    EXPECT_EQ(nSeen, 1);
}

TEST_F(CombinedPromotionsViewTest, TheProgressIndicatorShowsEveryPageCompletedWhenThePageSaysSo)
{
    m_helper.Add("p", 1);
    // What the page answers for its completed pages, and what the indicator is given, for four pages.
    const std::pair<int, int> cases[] = {{-2, 3}, {-1, -1}, {0, 0}, {2, 2}};
    // Of four pages, -2 stands for all completed and becomes the last index, 4 - 1 = 3. The answer
    // -1 is passed on as it is, and so are 0 and 2.
    for (const auto& [nAnswer, nShown] : cases) {
        SCOPED_TRACE(nAnswer);
        CTestWindow& window = Make();
        const auto spPage = window.Page("p");
        spPage->nPages = 4;
        spPage->nCurrentPage = 0;
        // Without this the window would choose the plain dots over the progress indicator that is
        // read below.
        spPage->bProgressive = true;
        spPage->nCompleted = nAnswer;
        ASSERT_TRUE(window.Show(true));
        Send("", 0);
        auto* pIndicator =
            dynamic_cast<ktvpokerlib::CProgressPageIndicator*>(m_upHarness->Find("cpwProgressPageIndicator").get());
        ASSERT_NE(pIndicator, nullptr);
        EXPECT_EQ(pIndicator->GetCompletedProgressValue(), nShown);
        window.Show(false);
    }
}

TEST_F(CombinedPromotionsViewTest, TheHeaderFollowsThePage)
{
    m_helper.Add("p", 1);
    // More than one page brings the next button and one of the two indicators: steps for a
    // progressive page, dots otherwise. The custom button needs a single page and an id above 0.
    // The selector can be switched while there is a context view that is not shown yet.
    struct SCase {
        const char* pszWhat;
        int nPages;
        bool bProgressive;
        bool bContext;
        bool bContextVisible;
        int nCustomId;
        bool bDots;
        bool bProgress;
        bool bNext;
        bool bCustom;
        bool bSwitchable;
    } const cases[] = {
        {"one page", 1, false, false, false, -1, false, false, false, false, false},
        {"dots", 3, false, false, false, -1, true, false, true, false, false},
        {"steps", 3, true, false, false, -1, false, true, true, false, false},
        {"one step", 1, true, false, false, -1, false, false, false, false, false},
        {"a custom button", 1, false, false, false, 210290, false, false, false, true, false},
        {"a custom button with pages", 2, false, false, false, 210290, true, false, true, false, false},
        {"a custom id of 0", 1, false, false, false, 0, false, false, false, false, false},
        {"a context view", 1, false, true, false, -1, false, false, false, false, true},
        {"the context view shown", 1, false, true, true, -1, false, false, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CTestWindow& window = Make();
        const auto spPage = window.Page("p");
        spPage->nPages = c.nPages;
        spPage->nCurrentPage = 0;
        spPage->bProgressive = c.bProgressive;
        spPage->bContextView = c.bContext;
        spPage->bContextVisible = c.bContextVisible;
        spPage->nCustomId = c.nCustomId;
        spPage->strLabel = "Go";
        ASSERT_TRUE(window.Show(true));
        // The current page is set once the tab selection has come back as a message, so the header
        // can be checked after this and not directly after Show.
        Send("", 0);
        ASSERT_EQ(window.GetCurrentPage(), spPage.get());
        EXPECT_EQ(Visible("cpwPageIndicator"), c.bDots);
        EXPECT_EQ(Visible("cpwProgressPageIndicator"), c.bProgress);
        EXPECT_EQ(Visible("cpwButtonNextDetailsPage"), c.bNext);
        EXPECT_EQ(Visible("cpwButtonCustomPromoPage"), c.bCustom);
        // The label is set on the page in each case, but it is compared just where the button is
        // visible.
        if (c.bCustom) {
            EXPECT_EQ(Text("cpwButtonCustomPromoPage"), "Go");
        }
        const auto spSelector = m_upHarness->Find("cpwContextViewSelector");
        // Touch, cursor and indicator must agree, so that the header does not look clickable when
        // it is not, or the other way round.
        EXPECT_EQ(spSelector->GetTouchable(), c.bSwitchable);
        EXPECT_EQ(spSelector->GetCursorType(), c.bSwitchable ? libzarn::APP_CURSOR_HAND : libzarn::APP_CURSOR_ARROW);
        EXPECT_EQ(Visible("cpwContextViewIndicator"), c.bSwitchable);
        window.Show(false);
    }
}

TEST_F(CombinedPromotionsViewTest, NextDetailsPageWrapsAndTheCustomButtonPostsOnlyAllowedIds)
{
    m_helper.Add("p", 1);
    CTestWindow& window = Make();
    const auto spPage = window.Page("p");
    spPage->nPages = 3;
    // The last of three pages, so the next one is (2 + 1) % 3 = 0, the page number recorded
    // further down.
    spPage->nCurrentPage = 2;
    ASSERT_TRUE(window.Show(true));
    Send("", 0);
    Send("cpwButtonNextDetailsPage", libzarn::ZRM_LCLICK_END);
    ASSERT_FALSE(spPage->vecDetails.empty());
    EXPECT_EQ(spPage->vecDetails.back(), 0);
    // The window posts an id named by the page, but not just any: one of these passes and three
    // are refused. A click on a refused id must post nothing under it.
    struct SCase {
        int nId;
        bool bPosted;
    } const cases[] = {{210290, true}, {108197, false}, {111195, false}, {109204, false}};
    // The custom button is meant for a page without details to turn through, so the page is cut
    // down to one first.
    spPage->nPages = 1;
    for (const SCase& c : cases) {
        spPage->nCustomId = c.nId;
        // The harness keeps what was posted, so without this the count would include earlier
        // cases.
        m_upHarness->ClearPosted();
        Send("cpwButtonCustomPromoPage", libzarn::ZRM_LCLICK_END);
        EXPECT_EQ(m_upHarness->Posted(c.nId).size(), c.bPosted ? 1u : 0u) << c.nId;
    }
}

TEST_F(CombinedPromotionsViewTest, PendingMessagesReachTheNextPageOnceAndHidingDropsThem)
{
    m_helper.Add("p", 1);
    CTestWindow& window = Make();
    const auto spPage = window.Page("p");
    // Added before the window is shown and before it has a page, so the message has to wait for
    // the first page that comes up.
    window.AddPendingMessage(nullptr, 110311, Json(R"({"event": 4})"));
    ASSERT_TRUE(window.Show(true));
    Send("", 0);
    // Exactly one replay is wanted: 0 would mean the message was lost, 2 that it was kept after
    // delivery.
    int nReplayed = 0;
    for (const auto& message : spPage->vecMessages)
        nReplayed += message.nId == 110311;
    EXPECT_EQ(nReplayed, 1);
    EXPECT_EQ(window.GetPendingMessagesCount(), 0u);
    // Added while the page is already up and with nothing run in between, so it is still waiting
    // when the window is hidden.
    window.AddPendingMessage(nullptr, 110312, CKtvVariant());
    ASSERT_TRUE(window.Show(false));
    EXPECT_EQ(window.GetPendingMessagesCount(), 0u);
    // Hiding must also tell the page that it is closed, once.
    EXPECT_EQ(spPage->nClosings, 1);
}

TEST_F(CombinedPromotionsViewTest, AttentionClearedElsewhereClearsNoMarkHere)
{
    CFakeTabItem* pFirst = m_helper.Add("first", 1);
    CFakeTabItem* pSecond = m_helper.Add("second", 2);
    CTestWindow& window = Make();
    AddPages(window);
    ASSERT_TRUE(window.Show(true));
    Send("", 0);
    // Marked after the window has opened, because selecting a tab clears its mark and the opening
    // selects the first one.
    pFirst->bAttention = true;
    pSecond->bAttention = true;
    // Taken after opening, so clears done by the first selection do not count against the
    // broadcasts.
    const int nClears = pFirst->nAttentionClears + pSecond->nAttentionClears;
    const int nLists = m_helper.nListQuestions;
    // The payload is the promotion id as plain text. One id is not in the list and the other is,
    // and neither may clear a mark.
    for (const char* pszId : {"unlisted", "second"})
        Send("", ktvpokerlib::CCombinedPromotionsView::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW, CKtvVariant(pszId));
    EXPECT_TRUE(pFirst->bAttention);
    EXPECT_TRUE(pSecond->bAttention);
    EXPECT_EQ(pFirst->nAttentionClears + pSecond->nAttentionClears, nClears);
    EXPECT_GT(m_helper.nListQuestions, nLists) << "the tabs are redrawn";
    // The player's own selection clears the mark.
    auto* pTabs = dynamic_cast<ktvpokerlib::CPromoViewTabControl*>(m_upHarness->Find("cpwTabCtrl").get());
    // Position 1 is "second". This goes through the tab control, like a player's choice, and is
    // the case where the mark must go.
    pTabs->SetSelectedItemPosition(1);
    Send("", 0);
    EXPECT_FALSE(pSecond->bAttention);
}

TEST_F(CombinedPromotionsViewTest, AnItemDroppedBetweenRefreshRedrawAndOptInIsNeverTouched)
{
    m_helper.Add("keep", 1);
    // An item that needs an opt-in is what makes the button appear once its tab is selected.
    m_helper.Add("gone", 2)->bNeedsOptIn = true;
    CTestWindow& window = Make();
    AddPages(window);
    ASSERT_TRUE(window.Show(true));
    auto* pTabs = dynamic_cast<ktvpokerlib::CPromoViewTabControl*>(m_upHarness->Find("cpwTabCtrl").get());
    pTabs->SetSelectedItemPosition(1);
    Send("", 0);
    EXPECT_TRUE(Visible("cpwButtonOptIn"));
    // The provider deletes the item; the strip redraws and the player clicks the opt-in button.
    m_helper.Drop("gone");
    // The frame run by the Send below lays the strip out while the provider's list still has the
    // dropped item's place.
    pTabs->RequestLayout();
    Send("", 0);
    // The button is still up from before the drop, so the click has to look the item up again
    // instead of using a kept pointer.
    Send("cpwButtonOptIn", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(Visible("cpwButtonOptIn"));
    // This message makes the tabs read the helper's list again. Until then the dropped item kept
    // its place; now one tab is left.
    Send("", ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED);
    EXPECT_EQ(window.GetTabDataProvider()->GetCount(), 1);
    EXPECT_FALSE(Visible("cpwButtonOptIn"));
    // With the item there, the click opts in once and hides the button.
    CFakeTabItem* pNew = m_helper.Add("new", 0);
    // Priority 0 puts it before "keep" with 1, so after the refresh it is at position 0, which is
    // selected below.
    pNew->bNeedsOptIn = true;
    // Registered before the refresh, so the window finds a page when the new tab is selected.
    window.Page("new");
    Send("", ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED);
    pTabs->SetSelectedItemPosition(0);
    Send("", 0);
    ASSERT_TRUE(Visible("cpwButtonOptIn"));
    Send("cpwButtonOptIn", libzarn::ZRM_LCLICK_END);
    // One click must lead to one activation, and the button goes at once, which leaves nothing to
    // click a second time.
    EXPECT_EQ(pNew->nActivations, 1);
    EXPECT_FALSE(Visible("cpwButtonOptIn"));
}

TEST_F(CombinedPromotionsViewTest, ShowingAndHidingAreAnnouncedAndTheFilterReachesTheTabs)
{
    m_helper.Add("a", 1);
    CTestWindow& window = Make();
    // Table type 1 and game id 4242, chosen so that neither can be mistaken for the unset type of
    // -1.
    const ktvpokerlib::SPromotionServiceFilter filter{1, 4242};
    // Given before Show, since the tabs ask the helper for its items while the window opens and
    // must pass the filter along then.
    window.SetOwnerModuleFilter(&filter);
    // Made before the window is shown, so that it is listening when the first broadcast goes out.
    ktvpokertest::CBroadcastWitness witness;
    ASSERT_TRUE(window.Show(true));
    // A second Show changes nothing and answers false; the count of 1 below shows that it sent no
    // second notice either.
    EXPECT_FALSE(window.Show(true));
    m_upHarness->Pump();
    EXPECT_EQ(m_helper.lastFilter.m_nTableType, 1);
    EXPECT_EQ(m_helper.lastFilter.m_nGameId, 4242u);
    EXPECT_EQ(m_upHarness->Posted(Window::ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN).size(), 1u);
    Send("cpwButtonClose", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(window.GetVisible());
    EXPECT_EQ(m_upHarness->Posted(Window::ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN).size(), 1u);
    // Opening and closing are told in two ways: a message posted through the harness, counted
    // above, and a broadcast, collected here. Other broadcasts are skipped, and the order must be
    // shown, then hidden.
    std::vector<int> vecBroadcast;
    for (const auto& message : witness.Collect())
        if (message.id == Window::ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN_NOTIFY ||
            message.id == Window::ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN_NOTIFY)
            vecBroadcast.push_back(message.id);
    EXPECT_EQ(vecBroadcast, (std::vector<int>{110278, 110279}));
    // Null puts the filter back to its unset state, with table type -1, instead of keeping the
    // last one.
    window.SetOwnerModuleFilter(nullptr);
    EXPECT_EQ(window.GetOwnerModuleFilter().m_nTableType, -1);
}

} // namespace
