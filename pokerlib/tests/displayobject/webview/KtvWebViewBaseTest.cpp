// The web view base on the off-screen view: the definition keys (the system-browser list inside a "tag" map only,
// page function names that must be script names, the bridge set only by page functions), the interface the
// owners query, the page's close and link requests as events, and deep-link requests and their answers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/displayobj/IWebView.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "support/CAnsweringDeeplinkService.h"
#include "support/CWebViewFixture.h"

namespace {

using ktvpokertest::CefV8Value;
using ktvpokerlib::CKtvWebViewBase;
using ktvpokerlib::CPokerWebView;

// The braces end up at vector's iterator-range constructor, because the iterators are not strings
// themselves. Each TKtvString becomes a std::string, so the list compares directly with a row's
// expected vector and gtest can print both sides.
std::vector<std::string> Texts(const std::vector<TKtvString<char>>& vec)
{
    return {vec.begin(), vec.end()};
}

class KtvWebViewBaseTest : public ktvpokertest::CWebViewFixture {};

TEST_F(KtvWebViewBaseTest, TheDefinitionKeysSetWhatTheyName)
{
    using V = std::vector<std::string>;
    // In the first row five list entries give three: the number 7 becomes the text "7", while the
    // empty string and the object are skipped. The next three rows show that the list counts only
    // as an array inside a "tag" map. The remaining rows pair a page function name with the bridge
    // flag it must give.
    const struct {
        const char* pszDefinition;
        V vecIntercepted;
        bool bBridgeNeeded;
    } rows[] = {
        {R"({"tag": {"urls_intercept_for_system_browser": ["help.example", 7, "", {"a": 1}, "/terms"]}})",
         V{"help.example", "7", "/terms"}, false},
        {R"({"tag": "urls_intercept_for_system_browser"})", V{}, false},
        {R"({"tag": {"urls_intercept_for_system_browser": "help.example"}})", V{}, false},
        {R"({"urls_intercept_for_system_browser": ["help.example"]})", V{}, false},
        {R"({"jsCallbackFuncNameHandleDeeplinkResponse": "onLink"})", V{}, false},
        {R"({"jsFuncNameCloseWebView": "closeMe"})", V{}, true},
        {R"({"jsFuncNameOpenGenericLink": "$open_2"})", V{}, true},
        {R"({"jsFuncNameOpenLinkAsDeeplink": ""})", V{}, false},
        // A name that is no script name would be written into a script: it is refused.
        {R"({"jsFuncNameRequestDeeplink": "x');alert(1);//"})", V{}, false},
        {R"({"jsFuncNameCloseWebView": "2close"})", V{}, false},
        {R"({"jsFuncNameCloseWebView": ["closeMe"]})", V{}, false},
    };
    for (const auto& row : rows) {
        // Each row gets its own view. The bridge flag survives later definitions, so a shared view
        // would carry true from one row into the next rows that expect false.
        auto spView = View(row.pszDefinition);
        EXPECT_EQ(Texts(spView->GetUrlsInterceptedForSystemBrowser()), row.vecIntercepted) << row.pszDefinition;
        EXPECT_EQ(spView->IsBridgeNeeded(), row.bBridgeNeeded) << row.pszDefinition;
    }
    // Keys that are absent leave the fields as they were; the bridge is never cleared by a definition.
    auto spView = View(R"({"jsFuncNameCloseWebView": "closeMe"})");
    // The second definition goes to the same view and empties the name. If an empty name cleared
    // the flag, the next check would read false.
    spView->SetPropertiesAsVariant(Json(R"({"jsFuncNameCloseWebView": ""})"));
    EXPECT_TRUE(spView->IsBridgeNeeded());
}

TEST_F(KtvWebViewBaseTest, OwnersFindTheWebViewInterfaceAndTheViewTakesInput)
{
    auto spView = View(R"({"url": "https://page.example/"})");
    // The cast takes the returned pointer as it stands, so QueryInterface has to hand out the
    // address of the view's IWebView part. The next line compares it with a cast made from the
    // view's own type, where the compiler does any base adjustment itself.
    auto* pWebView = static_cast<libzarn::IWebView*>(spView->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_WEB_VIEW));
    ASSERT_EQ(pWebView, static_cast<libzarn::IWebView*>(spView.get()));
    EXPECT_NE(spView->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_FRAME_LAYOUT), nullptr);
    EXPECT_EQ(spView->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE), nullptr);
    EXPECT_TRUE(spView->GetTouchable());
    EXPECT_TRUE(spView->GetFocusable());
    EXPECT_EQ(std::string(spView->GetUrl()), "https://page.example/");
}

// The page's close call with an owner that keeps the browser, one that lets it go, and none.
TEST_F(KtvWebViewBaseTest, APageClosesItsBrowserUnlessTheOwnerStopsTheRequest)
{
    // The rows are an owner that stops the event, one that only listens, and no owner at all.
    // Closing is therefore the default, and stopping propagation is the one way shown here to keep
    // the browser.
    const struct {
        bool bListener;
        bool bStops;
        bool bAlive;
    } rows[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& row : rows) {
        // The second and third rows end with a closed browser, so every row needs a live view of
        // its own.
        auto spView = LiveView(R"({"url": "https://page.example/", "jsFuncNameCloseWebView": "closeMe"})");
        int nEvents = 0;
        auto spListener = libzarn::CEventListener::Create(CKtvWebViewBase::EVENT_WEBVIEW_CLOSE_REQUESTED,
                                                          [&](libzarn::IEvent* pEvent) {
                                                              ++nEvents;
                                                              if (row.bStops)
                                                                  pEvent->StopPropagation();
                                                          });
        if (row.bListener)
            spView->AddEventListener(spListener);
        // The page is shown and its bindings are reported before the call is made. A page function
        // is answered according to the page in the main frame, so a call made before the
        // navigation would test something else.
        LastBrowser()->Navigate("main", "https://page.example/");
        BindingsReady();
        PageFunction("closeMe", "");
        // The results are read after the pump, which carries out the view's queued browser work.
        // The view and the browser are then checked separately, since both have to agree about the
        // close.
        Pump();
        EXPECT_EQ(spView->IsViewCreated(), row.bAlive) << row.bListener << row.bStops;
        EXPECT_EQ(LastBrowser()->IsClosed(), !row.bAlive);
        EXPECT_EQ(nEvents, row.bListener ? 1 : 0);
    }
}

TEST_F(KtvWebViewBaseTest, LinkRequestsReachTheOwnerAsRecordsAndAreDroppedWithoutOne)
{
    auto spView = LiveView(R"({"url": "https://page.example/", "jsFuncNameOpenLinkAsDeeplink": "openDeep",
                               "jsFuncNameOpenGenericLink": "openLink"})");
    LastBrowser()->Navigate("main", "https://page.example/");
    BindingsReady();
    // This call is made before a listener exists. The final comparison holds just the two later
    // links, which shows that a request without an owner is dropped and not kept for a listener
    // that arrives afterwards.
    PageFunction("openDeep", "ketrapoker://cashier");
    std::vector<std::pair<std::string, bool>> vecLinks;
    auto spListener = libzarn::CEventListener::Create(
        CKtvWebViewBase::EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED, [&](libzarn::IEvent* pEvent) {
            // The user data comes untyped, and for this event it is an SExternalLinkRequest. The
            // handler copies the link and the flag out at once instead of keeping the record's
            // pointer. The flag tells the two page functions apart: true for openDeep, false for
            // openLink.
            const auto* pRecord = static_cast<const CKtvWebViewBase::SExternalLinkRequest*>(pEvent->GetUserData());
            vecLinks.emplace_back(std::string(pRecord->strLink), pRecord->bAsDeeplink);
        });
    spView->AddEventListener(spListener);
    PageFunction("openDeep", "ketrapoker://cashier", 2);
    PageFunction("openLink", "https://help.example/", 3);
    EXPECT_EQ(vecLinks, (std::vector<std::pair<std::string, bool>>{{"ketrapoker://cashier", true},
                                                                   {"https://help.example/", false}}));
}

class KtvWebViewDeeplinkTest : public KtvWebViewBaseTest {
protected:
    // Builds a view whose page can already call askLink, with m_service standing in as the
    // deeplink service. The query is installed before the view is made, and the recorded calls are
    // cleared last so that the scripts of the setup do not count as page events.
    void SetUp() override
    {
        KtvWebViewBaseTest::SetUp();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The id is compared by its text, and a request for another service is answered with
            // false. For a match the service is cast to the interface before it goes into the
            // untyped out pointer, because the receiver will read that address as the interface.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvDeeplinkService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvDeeplinkService*>(&m_service);
            return true;
        });
        m_spView = LiveView(R"({"url": "https://page.example/", "jsFuncNameRequestDeeplink": "askLink",
                                "jsCallbackFuncNameHandleDeeplinkResponse": "onLink"})");
        LastBrowser()->Navigate("main", "https://page.example/");
        BindingsReady();
        Backend().ClearCalls();
    }
    void TearDown() override
    {
        // The view goes first, while the service query it may use is still installed. Reset then
        // removes the query, whose lambda holds a pointer to this fixture, before the base fixture
        // is taken down.
        m_spView.reset();
        CKtvPokerLibApplicationFactory::Reset();
        KtvWebViewBaseTest::TearDown();
    }
    static CKtvVariant Answer(const char* pszJson) { return Json(pszJson); }
    // The page events the program raised since the last look.
    std::vector<std::string> PageEvents()
    {
        // Answers reach the page as queued scripts, so the pump has to run before the calls are
        // read. Clearing them afterwards makes the next look start empty, and the filter keeps
        // just the scripts that name "onLink" in double quotes.
        Pump();
        std::vector<std::string> vec = Calls("ExecuteJavaScript");
        Backend().ClearCalls();
        std::erase_if(vec, [](const std::string& s) { return s.find("\"onLink\"") == std::string::npos; });
        return vec;
    }

    ktvpokertest::CAnsweringDeeplinkService m_service;
    std::shared_ptr<CPokerWebView> m_spView;
};

TEST_F(KtvWebViewDeeplinkTest, TwoRequestsAndTwoAnswersReachThePageInOrder)
{
    PageFunction("askLink", "cashier", 1);
    PageFunction("askLink", "missions", 2);
    // The service has been asked with the bare view names, in the order of the calls. The last
    // argument of PageFunction is the id that the answers below must carry to be matched with
    // their request.
    EXPECT_EQ(m_service.Views(), (std::vector<std::string>{"cashier", "missions"}));
    m_service.Answer(Answer(R"({"id": 1, "deeplink": {"link": "ketrapoker://cashier"}})"));
    m_service.Answer(Answer(R"({"id": 2, "deeplink": {"link": "ketrapoker://missions"}})"));
    const std::vector<std::string> vecEvents = PageEvents();
    ASSERT_EQ(vecEvents.size(), 2u);
    EXPECT_NE(vecEvents[0].find("cashier"), std::string::npos) << vecEvents[0];
    EXPECT_NE(vecEvents[1].find("missions"), std::string::npos) << vecEvents[1];
    EXPECT_EQ(m_spView->PendingDeeplinkRequestsCount(), 0u);
}

TEST_F(KtvWebViewDeeplinkTest, AnswersNotForThisViewOrWithoutALinkChangeNothing)
{
    PageFunction("askLink", "cashier", 1);
    PageFunction("askLink", "missions", 2);
    // The five answers are an unknown id, an id given as text, a missing id, an array and a bare
    // string. After each one both requests are still counted, so a malformed answer neither uses
    // up a request nor breaks the ones that follow.
    for (const char* pszAnswer : {R"({"id": 9, "deeplink": {"link": "ketrapoker://other"}})", R"({"id": "1"})",
                                  R"({"deeplink": {"link": "x"}})", R"([1, 2])", R"("id")"}) {
        m_service.Answer(Answer(pszAnswer));
        EXPECT_EQ(m_spView->PendingDeeplinkRequestsCount(), 2u) << pszAnswer;
    }
    // An answer for the later request is taken although the earlier one is still open.
    m_service.Answer(Answer(R"({"id": 2, "deeplink": {"link": "ketrapoker://missions"}})"));
    EXPECT_EQ(m_spView->PendingDeeplinkRequestsCount(), 1u);
    // An error answer consumes its id and tells the page nothing.
    m_service.Answer(Answer(R"({"id": 1, "error": {"code": 5}})"));
    EXPECT_EQ(m_spView->PendingDeeplinkRequestsCount(), 0u);
    const std::vector<std::string> vecEvents = PageEvents();
    // Of all the answers above, only the one for id 2 leaves a script. The error for id 1 lowered
    // the pending count without producing one.
    ASSERT_EQ(vecEvents.size(), 1u);
    EXPECT_NE(vecEvents[0].find("missions"), std::string::npos);
}

TEST_F(KtvWebViewDeeplinkTest, HidingTheViewDropsTheAnswersOnTheirWay)
{
    PageFunction("askLink", "cashier", 1);
    // The view is visible again before the answer arrives, so the empty result does not come from
    // the view being hidden at that moment. Hiding has already dropped request 1, and showing the
    // view does not bring it back.
    m_spView->SetVisible(false);
    m_spView->SetVisible(true);
    m_service.Answer(Answer(R"({"id": 1, "deeplink": {"link": "ketrapoker://cashier"}})"));
    EXPECT_TRUE(PageEvents().empty());
    // A refused request and an empty view name are forgotten.
    m_service.bRefuse = true;
    PageFunction("askLink", "missions", 2);
    m_service.bRefuse = false;
    PageFunction("askLink", "", 3);
    // The zero covers three requests: the one dropped by hiding, the one the service refused, and
    // the one with an empty view name. A request left behind by any of them would show up here.
    EXPECT_EQ(m_spView->PendingDeeplinkRequestsCount(), 0u);
}

} // namespace
