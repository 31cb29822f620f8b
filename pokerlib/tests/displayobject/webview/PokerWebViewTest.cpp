// The off-screen web view on the scripted backend: its life span (URLs before and during creation, a second
// creation, a zero-size view, a transparency change, a view that goes while its browser still works), the
// system-browser interception of navigations and new windows, when the bridge script is injected, which pages may
// call the page functions, and the cursor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "support/CWebViewFixture.h"

namespace {

using ktvpokertest::CefV8Value;
using ktvpokerlib::CKtvWebViewBase;
using ktvpokerlib::CPokerWebView;
using Strings = std::vector<std::string>;

class PokerWebViewTest : public ktvpokertest::CWebViewFixture {
protected:
    // The names of the view's events, in order, with their text data where they carry one.
    void Record(const std::shared_ptr<CPokerWebView>& spView, std::initializer_list<const char*> names)
    {
        for (const char* pszName : names) {
            // The listener stores the name's pointer and not a copy, so the names must outlive it,
            // as the event constants do. The user data is read as text or null, so events that
            // carry another record, such as the external link request, must not be recorded here.
            m_vecListeners.push_back(libzarn::CEventListener::Create(pszName, [this, pszName](libzarn::IEvent* p) {
                const auto* pText = static_cast<const TKtvString<char>*>(p->GetUserData());
                m_vecEvents.push_back(std::string(pszName) + (pText ? " " + std::string(*pText) : ""));
            }));
            spView->AddEventListener(m_vecListeners.back());
        }
    }
    size_t BridgeInjections() const
    {
        // Only scripts equal to the whole bridge script count, so function definitions and page
        // events run through the same call are left out. The count covers the time since the last
        // ClearCalls.
        size_t n = 0;
        for (const std::string& strScript : Calls("ExecuteJavaScript"))
            n += strScript == CPokerWebView::COHERENT_JS ? 1 : 0;
        return n;
    }

    std::vector<std::shared_ptr<libzarn::CEventListener>> m_vecListeners;
    Strings m_vecEvents;
};

TEST_F(PokerWebViewTest, AUrlBeforeCreationIsTheFirstPageAndOneDuringCreationLoadsOnceCreated)
{
    auto spFirst = View(R"({"url": "https://first.example/"})");
    spFirst->CreateView();
    // Asked twice before a pump: the first request is still outstanding, and the second must not
    // add another browser.
    spFirst->CreateView();
    EXPECT_FALSE(spFirst->IsViewCreated()) << "created in the next pump";
    // The address changes after the browser was asked for but before it exists. The request still
    // carries the first address, and the second one is loaded as soon as the browser is there, so
    // neither is lost.
    spFirst->SetUrl("https://second.example/");
    Pump();
    ASSERT_EQ(Backend().BrowserRequests().size(), 1u) << "a second creation while one is outstanding does nothing";
    EXPECT_EQ(Backend().BrowserRequests()[0].strUrl, "https://first.example/");
    EXPECT_TRUE(spFirst->IsViewCreated());
    EXPECT_EQ(Calls("LoadURL"), (Strings{"https://second.example/"}));
    spFirst->CreateView();
    Pump();
    EXPECT_EQ(Backend().BrowserRequests().size(), 1u) << "nor one while the browser lives";
    // A live view loads every new address; one that cannot be resolved is empty and not loaded.
    Backend().ClearCalls();
    spFirst->SetUrl("https://third.example/");
    Pump();
    // This address is refused: GetUrl becomes empty and nothing is sent to the browser. The list
    // of loads below therefore still ends with the third address.
    spFirst->SetUrl("file:///etc/passwd");
    Pump();
    EXPECT_EQ(Calls("LoadURL"), (Strings{"https://third.example/"}));
    EXPECT_TRUE(spFirst->GetUrl().empty());
}

TEST_F(PokerWebViewTest, AVisibleViewWithoutAreaIsHiddenWhenItsBrowserIsAskedFor)
{
    auto spView = View(R"({"url": "https://page.example/"})", false);
    // Left and right edge are both 0, so the view is 50 high but has no width.
    spView->Layout(0, 0, 0, 50);
    spView->CreateView();
    // The view is hidden by CreateView itself, as the check comes before the pump. The browser is
    // created all the same, so hiding does not cancel the request.
    EXPECT_FALSE(spView->GetVisible());
    Pump();
    ASSERT_EQ(Backend().BrowserRequests().size(), 1u);
    EXPECT_TRUE(spView->IsViewCreated()) << "the browser exists, at least 1 x 1";
}

TEST_F(PokerWebViewTest, ATransparencyChangeMakesANewBrowserOnTheSameUrlAndTheSameValueNone)
{
    auto spView = LiveView(R"({"url": "https://page.example/"})");
    // A new view is not transparent, so this sets the value it already has. The single request and
    // the browser that is not closing show that nothing was rebuilt.
    spView->SetTransparent(false);
    Pump();
    EXPECT_EQ(Backend().BrowserRequests().size(), 1u);
    EXPECT_FALSE(Backend().Browsers()[0]->IsClosing());
    spView->SetTransparent(true);
    // Replacing the browser means closing the old one and creating another, so the pump runs twice
    // before the outcome is read. The new request takes its address from the view, and the last
    // check makes sure the close did not hit the new browser.
    Pump();
    Pump();
    ASSERT_EQ(Backend().BrowserRequests().size(), 2u);
    EXPECT_TRUE(Backend().Browsers()[0]->IsClosed());
    EXPECT_EQ(Backend().BrowserRequests()[1].strUrl, "https://page.example/");
    EXPECT_TRUE(spView->IsViewCreated());
    EXPECT_FALSE(Backend().Browsers()[1]->IsClosing());
}

TEST_F(PokerWebViewTest, AViewThatWentHearsNothingOfItsBrowserWhichClosesInTheNextPump)
{
    auto spView = LiveView(R"({"url": "https://page.example/", "jsFuncNameCloseWebView": "closeMe"})");
    // Keeps the browser reachable for the late events below, once the view that owned it is gone.
    Browser spBrowser = LastBrowser();
    spBrowser->Navigate("main", "https://page.example/");
    BindingsReady();
    // The view has three owners here: the fixture's list, the stage and the local pointer. All
    // three must let go, or the view would still be alive and the late events would reach it as
    // usual.
    std::erase(m_vecViews, spView);
    m_spStage->RemoveChild(spView, false);
    spView.reset();
    // Paints, loads and page calls still on their way when the view went.
    const std::vector<uint8_t> vecPixels(320 * 200 * 4, 0x7F);
    // Nothing is compared after these events, apart from the close at the end. The point is that
    // callbacks for a destroyed view do not touch it. The call further down goes through the
    // engine's renderer with this browser's own frame, because the view is no longer there.
    spBrowser->EmitPaint(KetraGaming::PET_VIEW, vecPixels.data(), 320, 200);
    spBrowser->EmitLoadEnd("main", 200);
    spBrowser->EmitTitle("late");
    m_engine->m_renderer.CallPageFunction(*spBrowser->Frame("main"), "SendMessage",
                                {CefV8Value::CreateString("closeMe"), CefV8Value::CreateInt(5)});
    Pump();
    // The browser outlives its view only until the pump, which performs the close left behind by
    // the view.
    EXPECT_TRUE(spBrowser->IsClosed());
}

TEST_F(PokerWebViewTest, NavigationsToListedAddressesGoToTheSystemBrowser)
{
    // A listed text matches anywhere in the address, including the query: "?ref=/terms" is caught
    // by "/terms". Upper and lower case differ, so "/HELP/" is not caught by "/help/".
    const struct {
        const char* pszUrl;
        bool bSystem;
    } rows[] = {
        {"https://page.example/help/faq", true},
        {"https://other.example/?ref=/terms", true},
        {"https://page.example/next", false},
        {"https://page.example/HELP/faq", false},
    };
    auto spView = LiveView(R"({"url": "https://page.example/",
                               "tag": {"urls_intercept_for_system_browser": ["/help/", "/terms"]}})");
    Record(spView, {CKtvWebViewBase::EVENT_NAVIGATE_TO});
    // The application keeps every opened address for the whole test, so the expected list grows
    // along with it and is not cleared between rows. An ordinary address that was opened by
    // mistake would show as an extra entry.
    Strings vecOpened;
    for (const auto& row : rows) {
        m_vecEvents.clear();
        const bool bWent = LastBrowser()->Navigate("main", row.pszUrl);
        EXPECT_EQ(bWent, !row.bSystem) << row.pszUrl;
        if (row.bSystem)
            vecOpened.push_back(row.pszUrl);
        EXPECT_EQ(m_app.Opened(), vecOpened);
        // An intercepted navigation raises no NavigateTo event, so owners are not told about a
        // page that the view never shows.
        EXPECT_EQ(m_vecEvents.empty(), row.bSystem) << row.pszUrl;
    }
    EXPECT_EQ(std::string(spView->GetMainFrameUrl()), "https://page.example/HELP/faq")
        << "the page stays where it was on every listed address";
}

TEST_F(PokerWebViewTest, ANewWindowNeverOpensInsideTheClient)
{
    // The owner is asked first, and stopping the event ends the matter even for a listed address.
    // Otherwise a listed address goes to the system browser and an unlisted one is not opened at
    // all.
    const struct {
        bool bListener;
        bool bStops;
        const char* pszTarget;
        bool bSystem;
    } rows[] = {
        {true, true, "https://page.example/help/x", false},
        {true, false, "https://page.example/help/x", true},
        {false, false, "https://page.example/help/x", true},
        {false, false, "https://page.example/elsewhere", false},
    };
    for (const auto& row : rows) {
        auto spView = LiveView(R"({"url": "https://page.example/",
                                   "tag": {"urls_intercept_for_system_browser": ["/help/"]}})");
        std::string strAsked;
        auto spListener = libzarn::CEventListener::Create(CKtvWebViewBase::EVENT_WEBVIEW_WANTS_TO_OPEN_POPUP,
                                                          [&](libzarn::IEvent* p) {
                                                              strAsked = *static_cast<TKtvString<char>*>(p->GetUserData());
                                                              if (row.bStops)
                                                                  p->StopPropagation();
                                                          });
        if (row.bListener)
            spView->AddEventListener(spListener);
        // The list of opened addresses carries over from row to row, so each row compares the
        // growth, 0 or 1, and not the total.
        const size_t nOpened = m_app.Opened().size();
        EXPECT_FALSE(LastBrowser()->RequestWindow("main", row.pszTarget)) << row.pszTarget;
        EXPECT_EQ(m_app.Opened().size(), nOpened + (row.bSystem ? 1 : 0)) << row.bListener << row.pszTarget;
        // A listener receives the full target address, whether or not it stops the event. Without
        // a listener the text stays empty.
        EXPECT_EQ(strAsked, row.bListener ? row.pszTarget : "");
    }
    // The refusal holds across all rows: the backend was never told to make a window, not even for
    // the address that went nowhere.
    EXPECT_TRUE(Backend().CallsOf("NewWindow").empty());
}

TEST_F(PokerWebViewTest, TheBridgeScriptIsInjectedWhereTheDefinitionSays)
{
    // The first two rows differ in injectionOnPageStart alone, which moves the single injection
    // from the end of the main load to its start. The last row names a response callback but no
    // page function, and that does not call for the bridge.
    const struct {
        const char* pszDefinition;
        size_t nOnNavigation;
        size_t nOnMainLoadEnd;
        size_t nOnFrameLoadEnd;
    } rows[] = {
        {R"({"url": "https://page.example/", "jsFuncNameCloseWebView": "closeMe"})", 0, 1, 0},
        {R"({"url": "https://page.example/", "jsFuncNameCloseWebView": "closeMe", "injectionOnPageStart": true})", 1,
         0, 0},
        {R"({"url": "https://page.example/"})", 0, 0, 0},
        {R"({"url": "https://page.example/", "jsCallbackFuncNameHandleDeeplinkResponse": "onLink"})", 0, 0, 0},
    };
    for (const auto& row : rows) {
        LiveView(row.pszDefinition);
        Browser spBrowser = LastBrowser();
        spBrowser->AddFrame("ad", "https://ads.example/");
        // The calls are cleared before each of the three events, so every count belongs to one
        // event and an injection at the wrong time cannot hide in a sum.
        Backend().ClearCalls();
        spBrowser->EmitLoadStart("main");
        EXPECT_EQ(BridgeInjections(), row.nOnNavigation) << row.pszDefinition;
        Backend().ClearCalls();
        spBrowser->EmitLoadEnd("main", 200);
        EXPECT_EQ(BridgeInjections(), row.nOnMainLoadEnd) << row.pszDefinition;
        Backend().ClearCalls();
        // The end of a sub-frame's load must not inject anything, even in the row whose main frame
        // has just received the script.
        spBrowser->EmitLoadEnd("ad", 200);
        EXPECT_EQ(BridgeInjections(), row.nOnFrameLoadEnd) << row.pszDefinition;
    }
}

TEST_F(PokerWebViewTest, PageFunctionsAreDefinedInOrderAndAnswerOnlyPagesOfAllowedOrigins)
{
    // An allowed entry counts by its origin and not by its path: the list names "/any/path", yet
    // the partner's root page may call below. The number 3 in the list is no address and does not
    // spoil the entry before it.
    auto spView = LiveView(R"({"url": "https://page.example/start", "jsFuncNameCloseWebView": "closeMe",
                               "jsFuncNameOpenGenericLink": "openLink", "jsCallbackFuncNameHandleDeeplinkResponse":
                               "onLink", "allowedBridgeOrigins": ["https://partner.example/any/path", 3]})");
    int nLinks = 0;
    auto spListener = libzarn::CEventListener::Create(CKtvWebViewBase::EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED,
                                                      [&](libzarn::IEvent*) { ++nLinks; });
    spView->AddEventListener(spListener);
    Browser spBrowser = LastBrowser();
    spBrowser->Navigate("main", "https://page.example/start");
    spBrowser->AddFrame("ad", "https://page.example/frame");
    Backend().ClearCalls();
    // The sub-frame reports first and must cause no script. The expected list holds one set of
    // three, all from the main frame: the page functions in order, then the response callback.
    BindingsReady("ad");
    BindingsReady();
    EXPECT_EQ(Calls("ExecuteJavaScript"),
              (Strings{"closeMe = engine.call.bind(null, 'closeMe');", "openLink = engine.call.bind(null, 'openLink');",
                       "engine.on(\"onLink\", onLink);"}));
    // The view's own origin is allowed without being listed, on any of its pages. The scheme is
    // part of the origin, so the http page is refused although its host is the same.
    const struct {
        const char* pszPage;
        int nLinks;
    } rows[] = {
        {"https://page.example/other", 1},
        {"https://partner.example/", 1},
        {"https://evil.example/", 0},
        {"http://page.example/", 0},
        {"about:blank", 0},
    };
    for (const auto& row : rows) {
        nLinks = 0;
        spBrowser->Navigate("main", row.pszPage);
        PageFunction("openLink", "https://help.example/");
        EXPECT_EQ(nLinks, row.nLinks) << row.pszPage;
    }
    // A sub-frame of an allowed page calls nothing either.
    spBrowser->Navigate("main", "https://page.example/");
    nLinks = 0;
    PageCalls("ad", "SendMessage", {CefV8Value::CreateString("openLink"), CefV8Value::CreateInt(9),
                                    CefV8Value::CreateString("https://help.example/")});
    EXPECT_EQ(nLinks, 0);
}

TEST_F(PokerWebViewTest, AnAddressChangeBetweenTwoPageCallsDecidesTheNextCall)
{
    auto spView = LiveView(R"({"url": "https://page.example/start",
                               "allowedBridgeOrigins": ["https://partner.example/"]})");
    Browser spBrowser = LastBrowser();
    // Each step changes the page shown or the view's own address, then asks twice: the first call must see the
    // change and the second must give the same answer.
    const struct {
        const char* pszPage;
        const char* pszGiven;
        bool bAllowed;
    } rows[] = {
        {"https://page.example/start", nullptr, true},
        {"https://evil.example/", nullptr, false},
        {"https://page.example/back", nullptr, true},
        {nullptr, "https://other.example/", false},
        {"https://other.example/a", nullptr, true},
        {"https://partner.example/x", nullptr, true},
        {nullptr, "https://partner.example/y", true},
        {"https://page.example/back", nullptr, false},
        {nullptr, "https://page.example/start", true},
        {"about:blank", nullptr, false},
    };
    for (const auto& row : rows) {
        // A null means that this part stays as it was. It is replaced by an empty text here
        // because std::string must not be built from a null pointer.
        const std::string strStep = std::string(row.pszPage ? row.pszPage : "") + " | " +
                                    (row.pszGiven ? row.pszGiven : "");
        if (row.pszPage)
            spBrowser->Navigate("main", row.pszPage);
        // No pump follows, so the page shown does not change with the address. That is what lets a
        // step alter one side alone.
        if (row.pszGiven)
            spView->SetUrl(row.pszGiven);
        EXPECT_EQ(spView->IsBridgeCallAllowed("openLink"), row.bAllowed) << strStep;
        EXPECT_EQ(spView->IsBridgeCallAllowed("openLink"), row.bAllowed) << strStep;
    }
}

TEST_F(PokerWebViewTest, LoadingAndTitleEventsCarryTheirAddresses)
{
    auto spView = LiveView(R"({"url": "https://page.example/"})");
    Record(spView, {CKtvWebViewBase::EVENT_START_LOADING, CKtvWebViewBase::EVENT_STOP_LOADING,
                    CKtvWebViewBase::EVENT_FINISH_LOADING, CKtvWebViewBase::EVENT_FAILED_LOADING,
                    CKtvWebViewBase::EVENT_NAVIGATE_TO, CKtvWebViewBase::EVENT_WEBVIEW_TITLE_CHANGED});
    LastBrowser()->Navigate("main", "https://page.example/a");
    // The failed load is reported with the address that failed, not with the page shown. The error
    // number and its text do not appear in the event, and the error brings no start or stop event
    // of its own.
    LastBrowser()->EmitLoadError("main", static_cast<KetraGaming::cef_errorcode_t>(-102), "refused", "https://down.example/");
    LastBrowser()->EmitTitle("Welcome");
    // The order is part of the check: NavigateTo comes before StartLoading, and FinishLoading
    // before StopLoading. StartLoading and StopLoading carry no text, so Record stores their bare
    // names.
    EXPECT_EQ(m_vecEvents, (Strings{"pokerWebView::NavigateTo https://page.example/a", "pokerWebView::StartLoading",
                                    "pokerWebView::FinishLoading https://page.example/a",
                                    "pokerWebView::StopLoading", "pokerWebView::FailedLoading https://down.example/",
                                    "pokerWebView::WebViewTitleChanged Welcome"}));
}

} // namespace
