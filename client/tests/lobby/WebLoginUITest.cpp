// The web login view: the login page address made from the configuration, the registration address and its
// ticket, the origin of an address and the "app_invoke" address, and, on the scripted browser engine with the
// headless root window, the page bindings, the login ticket posted once per ticket (from the page, its
// "clientTicket" or a registration navigation), the session cookie, system-browser addresses, the logout page and
// pages of other origins that call nothing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/CWebLoginUI.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/displayobject/webview/support/CScriptedWebEngine.h"

namespace {

using Str = TKtvString<char>;
// The view posts both messages to the root window with a string payload: the ticket itself, or the
// session cookie's value. The tests below recognise them by these ids alone.
constexpr int LOGIN_TICKET = CWebLoginUI::ZRM_KTVPOKERLIB_LOGIN_TICKET;
constexpr int LOGIN_COOKIE = CWebLoginUI::ZRM_KTVPOKERLIB_WEB_LOGIN_COOKIE;

// Gives a missing value a spelling of its own, so one table can expect both tickets and refusals.
// An empty string stays empty and therefore never passes for "no value".
std::string Text(const std::optional<Str>& value)
{
    return value ? std::string(*value) : std::string("<none>");
}

TEST(WebLoginUIAddresses, TheLoginPageIsHttpsWithTheClientId)
{
    // The client id is joined with "?" or "&" as the configured address needs, and a separator
    // already at its end is not doubled: "page?lang=en&" becomes "page?lang=en&clientId=kp_1". An
    // empty id leaves the address as it is. An address without the https scheme or without a host
    // gives an empty string, not a repaired address.
    const struct {
        const char* pszConfigured;
        const char* pszClientId;
        const char* pszExpected;
    } rows[] = {
        {"https://login.example/page", "kp_1", "https://login.example/page?clientId=kp_1"},
        {"https://login.example/page?", "kp_1", "https://login.example/page?clientId=kp_1"},
        {"https://login.example/page?lang=en", "kp_1", "https://login.example/page?lang=en&clientId=kp_1"},
        {"https://login.example/page?lang=en&", "kp_1", "https://login.example/page?lang=en&clientId=kp_1"},
        {"https://login.example/page", "", "https://login.example/page"},
        {"http://login.example/page", "kp_1", ""},
        {"file:///etc/passwd", "kp_1", ""},
        {"login.example/page", "kp_1", ""},
        {"https:///page", "kp_1", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(CWebLoginUI::LoginPageUrl(row.pszConfigured, row.pszClientId)), row.pszExpected)
            << row.pszConfigured;
}

TEST(WebLoginUIAddresses, ARegistrationAddressCarriesOneWellFormedTicket)
{
    const std::string strPrefix = CWebLoginUI::REGISTRATION_PREFIX;
    // The ticket ends at the first "&" or "#", and it is judged after percent-decoding: "a%2Db"
    // passes as "a-b", while "a%20b" is refused just like a plain space. Broken escapes such as
    // "%zz" or "%4" refuse the whole ticket.
    const struct {
        std::string strUrl;
        const char* pszTicket;
    } rows[] = {
        {strPrefix + "T-1.a_b~c", "T-1.a_b~c"},
        {"KetraPoker://registration?tgt=T1", "T1"},
        {strPrefix + "T1&next=2", "T1"},
        {strPrefix + "T1#frag", "T1"},
        {strPrefix + "a%2Db", "a-b"},
        {strPrefix + "", "<none>"},
        {strPrefix + "&x", "<none>"},
        {strPrefix + "a b", "<none>"},
        {strPrefix + "a%20b", "<none>"},
        {strPrefix + "%zz", "<none>"},
        {strPrefix + "%4", "<none>"},
        {strPrefix + std::string(512, 'x'), nullptr},
        {strPrefix + std::string(513, 'x'), "<none>"},
        // The prefix inside another address is no registration (another page cannot log the player in).
        {"https://evil.example/?u=" + strPrefix + "ATTACKER", "<none>"},
        {"ketrapoker://registrationx?tgt=T1", "<none>"},
        {"ketrapoker:", "<none>"},
    };
    for (const auto& row : rows) {
        // A null ticket in the table stands for 512 times "x", the longest accepted length; the
        // row with 513 expects a refusal.
        const std::string strExpected = row.pszTicket ? row.pszTicket : std::string(512, 'x');
        EXPECT_EQ(Text(CWebLoginUI::TicketOfRegistrationUrl(row.strUrl.c_str())), strExpected) << row.strUrl;
    }
}

TEST(WebLoginUIAddresses, TheOriginAndTheAppInvokeAddress)
{
    // An origin is the scheme, host and port exactly as written, so "HTTPS" keeps its capitals,
    // and it ends at the first "/" or "?". An address with a user part, with no host or with plain
    // http has an empty origin.
    const struct {
        const char* pszUrl;
        const char* pszOrigin;
    } origins[] = {
        {"https://login.example:8443/a/b?c", "https://login.example:8443"},
        {"HTTPS://login.example", "HTTPS://login.example"},
        {"https://login.example?x=1", "https://login.example"},
        {"https://", ""},
        {"https://user@evil.example/", ""},
        {"no scheme at all", ""},
        {"", ""},
        {"http://login.example/", ""},
    };
    for (const auto& row : origins)
        EXPECT_EQ(std::string(CWebLoginUI::OriginOf(row.pszUrl)), row.pszOrigin) << row.pszUrl;

    // The last loaded page must share this address's origin, or the invocation yields nothing, as
    // in the row with other.example.
    const char* const LOGIN = "https://login.example/page";
    // The query of the invocation is appended to the last loaded page: "page?a=1" with
    // "open?step=2" gives "page?a=1&step=2". A missing query, a second "?", a space, a foreign
    // scheme or an empty last page each give no address.
    const struct {
        const char* pszLast;
        const char* pszInvocation;
        const char* pszExpected;
    } invokes[] = {
        {"https://login.example/page", "ketrapoker://open?step=2", "https://login.example/page?step=2"},
        {"https://login.example/page?a=1", "ketrapoker://open?step=2", "https://login.example/page?a=1&step=2"},
        {"https://login.example/page", "ketrapoker://open?step=2?again", "<none>"},
        {"https://login.example/page", "ketrapoker://open", "<none>"},
        {"https://login.example/page", "other://open?step=2", "<none>"},
        {"https://login.example/page", "ketrapoker://open?step=2 3", "<none>"},
        {"https://other.example/page", "ketrapoker://open?step=2", "<none>"},
        {"", "ketrapoker://open?step=2", "<none>"},
    };
    for (const auto& row : invokes)
        EXPECT_EQ(Text(CWebLoginUI::AppInvokeUrl(row.pszLast, LOGIN, row.pszInvocation)), row.pszExpected)
            << row.pszLast << " " << row.pszInvocation;
    // The length of the query counts too: 2049 plain letters, each acceptable by itself, give no
    // address.
    EXPECT_EQ(Text(CWebLoginUI::AppInvokeUrl(LOGIN, LOGIN, ("ketrapoker://open?" + std::string(2049, 'a')).c_str())),
              "<none>");
}

// Plays the web page against a real CWebLoginUI. Call and Navigate act as the page on the scripted
// engine, the view answers with messages to the root window, and the recorder keeps them for
// Tickets and the cookie check. Addresses meant for the system browser end in m_vecOpened instead.
// A test calls MakeView first, since the other helpers need its browser.
class WebLoginUITest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<ktvpokertest::CConfigAppDatabase>();
        // The view takes its login page from this configuration entry. The tests expect it without
        // a "clientId" parameter, the same result as an empty client id in the address table
        // above.
        m_spDatabase->m_mapValues["loginpage"] = CKtvVariant("https://login.example/page");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        // Registered before any view exists, so no message of a view can be missed.
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        m_engine.emplace();
        // A fatal failure in SetUp skips the test's body, but TearDown still runs.
        ASSERT_TRUE(m_engine->IsReady());
    }
    void TearDown() override
    {
        // What the test posted reaches this recorder, not the next test's.
        Drain();
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        // The view goes before the engine that runs its browser, and the application factory is
        // reset only when both are gone, so the configuration outlives the view.
        m_spView.reset();
        m_engine.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The view as the lobby makes it, its browser created, its page loaded and ready for the bindings.
    void MakeView()
    {
        m_spView = std::dynamic_pointer_cast<CWebLoginUI>(CWebLoginUI::Create());
        ASSERT_NE(m_spView, nullptr);
        // Replaces the opening of a real browser by a list. The callback holds the fixture's
        // address, which stays valid because the fixture lets go of the view in TearDown.
        m_spView->SetSystemUrlOpener([this](const Str& strUrl) { m_vecOpened.push_back(std::string(strUrl)); });
        m_spView->Layout(0, 0, 320, 200);
        m_spView->CreateView();
        // The browser comes into being while the engine works off its queue, so IsViewCreated and
        // LastBrowser mean something only after this.
        m_engine->Pump();
        ASSERT_TRUE(m_spView->IsViewCreated());
        // The load ends before the bindings are announced, and the script order in the first test
        // depends on it: the bridge comes first, then the bound functions and the ticket lookup.
        m_engine->LastBrowser()->EmitLoadEnd("main", 200);
        m_engine->BindingsReady();
    }
    void Call(const std::string& strName, const std::string& strText) { m_engine->PageFunction(strName, strText); }
    // Whether the browser let the page navigate there.
    bool Navigate(const std::string& strUrl) { return m_engine->LastBrowser()->Navigate("main", strUrl); }
    // Returns once a marker posted now has arrived: the root window hands its messages out in order.
    void Drain()
    {
        // Static, so the number keeps rising over all tests of the process. The wait compares the
        // number as well as the id; otherwise the marker of an earlier Drain in the same test
        // would end the wait at once.
        static int s_nMarker = 0;
        const int nMarker = ++s_nMarker;
        ktvpokertest::CHeadlessFramework::RootWindow()->PostDisplayObjectMessage(nullptr, MARKER, CKtvVariant(nMarker));
        m_spRecorder->WaitUntil([nMarker](const ktvpokertest::CMessageRecorder::SMessage& m) {
            return m.id == MARKER && m.payload.AsInt() == nMarker;
        }, std::chrono::seconds(60));
    }
    // The tickets posted so far.
    std::vector<std::string> Tickets()
    {
        // After this, whatever was posted before has been recorded, so an empty result means that
        // nothing was posted, not that it is still on its way.
        Drain();
        std::vector<std::string> vec;
        // Asks for at least zero messages within zero time, which returns what is recorded without
        // waiting.
        for (const auto& message : m_spRecorder->WaitFor(LOGIN_TICKET, 0, std::chrono::milliseconds(0)))
            vec.push_back(std::string(message.payload.AsString()));
        return vec;
    }

    static constexpr int MARKER = 990001;
    std::shared_ptr<ktvpokertest::CConfigAppDatabase> m_spDatabase;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::optional<ktvpokertest::CScriptedWebEngine> m_engine;
    std::shared_ptr<CWebLoginUI> m_spView;
    std::vector<std::string> m_vecOpened;
};

TEST_F(WebLoginUITest, BindsThePageCallsAndLoadsTheLoginPage)
{
    MakeView();
    EXPECT_EQ(std::string(m_spView->GetLoginPageURL()), "https://login.example/page");
    ASSERT_EQ(m_engine->m_backend.BrowserRequests().size(), 1u);
    EXPECT_EQ(m_engine->m_backend.BrowserRequests()[0].strUrl, "https://login.example/page");
    std::vector<std::string> vecScripts = m_engine->Calls("ExecuteJavaScript");
    // The exact count also shows that nothing else is injected, and the checks below rely on this
    // order.
    ASSERT_EQ(vecScripts.size(), 4u);
    EXPECT_EQ(vecScripts[0], ktvpokerlib::CPokerWebView::COHERENT_JS) << "the bridge at the load's end";
    EXPECT_NE(vecScripts[1].find("openUrlInSystemBrowser = engine.call.bind"), std::string::npos);
    EXPECT_NE(vecScripts[2].find("ketraPokerLoginWithTicket = engine.call.bind"), std::string::npos);
    EXPECT_NE(vecScripts[3].find("getElementById('clientTicket')"), std::string::npos) << "the ticket of the page";
    EXPECT_TRUE(m_spView->GetFocusable());

    // Forgets the scripts of the first load, so that the bridge found below must come from the
    // navigation.
    m_engine->m_backend.ClearCalls();
    ASSERT_TRUE(Navigate("https://login.example/page?step=1"));
    EXPECT_EQ(std::string(m_spView->GetLastLoadedPageURL()), "https://login.example/page?step=1");
    vecScripts = m_engine->Calls("ExecuteJavaScript");
    ASSERT_FALSE(vecScripts.empty());
    // A new document has none of the scripts injected into the previous one, so the bridge has to
    // be put in again.
    EXPECT_EQ(vecScripts.back(), ktvpokerlib::CPokerWebView::COHERENT_JS);
    m_engine->LastBrowser()->EmitLoadError("main", static_cast<KetraGaming::cef_errorcode_t>(-105), "not resolved",
                                           "https://login.example/error");
    EXPECT_EQ(std::string(m_spView->GetLastLoadedPageURL()), "https://login.example/page?step=1") << "failed loads";
}

TEST_F(WebLoginUITest, EachTicketIsPostedOnceAndTheSessionCookieGoesWithIt)
{
    MakeView();
    // Only the value up to the first ";" is the cookie: "CASTGC=TGT-1; Path=/; Secure" is later
    // posted as "TGT-1".
    m_engine->LastBrowser()->EmitResourceResponse("https://login.example/page", 200,
                                                  {{"set-cookie", "CASTGC=TGT-1; Path=/; Secure"}});
    Call("Login_Trigger", "T9");
    // Equal to the ticket posted last, so it is dropped; the empty ticket after it is dropped as
    // well.
    Call("Login_Trigger", "T9");
    Call("ketraPokerLoginWithTicket", "");
    EXPECT_FALSE(m_spView->GetVisible()) << "the view goes once it gave a ticket";
    // The view is hidden by now but still listens: a different ticket is posted.
    Call("ketraPokerLoginWithTicket", "T10");
    EXPECT_EQ(Tickets(), (std::vector<std::string>{"T9", "T10"}));
    const auto cookies = m_spRecorder->WaitFor(LOGIN_COOKIE, 2);
    // One cookie message for each posted ticket, T9 and T10, both with the value of the single
    // response above. The repeated and the empty call add none.
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(std::string(cookies[0].payload.AsString()), "TGT-1");
}

TEST_F(WebLoginUITest, OnlyAWellFormedRegistrationNavigationLogsInAndTheClientsSchemeStaysInside)
{
    MakeView();
    const std::string strPrefix = CWebLoginUI::REGISTRATION_PREFIX;
    // False means that the browser does not follow the address; the ticket in it is posted all the
    // same.
    EXPECT_FALSE(Navigate(strPrefix + "R1"));
    // A malformed ticket stops the navigation too, but posts nothing.
    EXPECT_FALSE(Navigate(strPrefix + "bad ticket")) << "kept inside";
    EXPECT_TRUE(Navigate("https://login.example/next"));
    EXPECT_TRUE(Navigate("https://evil.example/?u=" + strPrefix + "X"));
    // The trigger compares with the navigation's ticket; a navigation posts its ticket without that comparison.
    ASSERT_TRUE(Navigate("https://login.example/page"));
    // The page is back on the login page's origin, so this call is heard and is dropped only
    // because R1 was the last ticket posted.
    Call("Login_Trigger", "R1");
    EXPECT_FALSE(Navigate(strPrefix + "R1"));
    // The first R1 comes from the first navigation and the second from the last one; the trigger
    // between them adds nothing.
    EXPECT_EQ(Tickets(), (std::vector<std::string>{"R1", "R1"}));
}

TEST_F(WebLoginUITest, ARefusedTicketIsNeverPostedAgain)
{
    MakeView();
    m_spView->SetRefusedTicket("OLD");
    Call("Login_Trigger", "OLD");
    // The refused ticket is checked on this way too, unlike the comparison with the last posted
    // ticket, which only the page's calls make.
    EXPECT_FALSE(Navigate(std::string(CWebLoginUI::REGISTRATION_PREFIX) + "OLD"));
    Call("Login_Trigger", "NEW");
    EXPECT_EQ(Tickets(), (std::vector<std::string>{"NEW"}));
}

TEST_F(WebLoginUITest, TheSystemBrowserGetsOnlyHttpsAddresses)
{
    MakeView();
    // The page has the login page's origin here, so the address alone decides. Plain http is
    // turned down like the other schemes and is not upgraded to https.
    for (const char* pszUrl : {"https://help.example/faq", "http://help.example/faq", "file:///etc/passwd", "",
                               "javascript:alert(1)"})
        Call("openUrlInSystemBrowser", pszUrl);
    EXPECT_EQ(m_vecOpened, (std::vector<std::string>{"https://help.example/faq"}));
}

TEST_F(WebLoginUITest, APageOfAnotherOriginCallsNothing)
{
    MakeView();
    // The navigation itself is allowed. What counts is the origin of the page shown when a bound
    // function is called, and this one differs from the login page's.
    ASSERT_TRUE(Navigate("https://evil.example/phish"));
    Call("Login_Trigger", "STOLEN");
    Call("openUrlInSystemBrowser", "https://evil.example/more");
    EXPECT_TRUE(Tickets().empty());
    EXPECT_TRUE(m_vecOpened.empty());
}

TEST_F(WebLoginUITest, TheLogoutPageComesFromTheConfigurationOrTheWelcomePagesHost)
{
    // Without a configured page the address is the welcome page's origin, then
    // "/logout?redirectUrl=" and the whole welcome address percent-encoded, its port and query
    // included. A configured page that is not https loads nothing, and the welcome page's host
    // does not step in for it.
    const struct {
        const char* pszConfigured; // "desktoplogoutpage", or null for none
        const char* pszWelcome;
        const char* pszLoaded;     // null: nothing loaded
    } rows[] = {
        {nullptr, "https://login.example/page?x=1",
         "https://login.example/logout?redirectUrl=https%3A%2F%2Flogin.example%2Fpage%3Fx%3D1"},
        {nullptr, "https://login.example:8443", "https://login.example:8443/logout?redirectUrl=https%3A%2F%2Flogin.example%3A8443"},
        {"https://out.example/bye", "https://login.example/page", "https://out.example/bye"},
        {"http://out.example/bye", "https://login.example/page", nullptr},
        {nullptr, "no scheme", nullptr},
        {nullptr, "", nullptr},
        {nullptr, "https://", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszWelcome);
        m_spDatabase->m_mapValues.erase("desktoplogoutpage");
        if (row.pszConfigured)
            m_spDatabase->m_mapValues["desktoplogoutpage"] = CKtvVariant(row.pszConfigured);
        MakeView();
        // Gives the view a last posted ticket, so that the final check of the row has something to
        // see cleared.
        Call("Login_Trigger", "T1");
        // Drops the calls recorded while the view was made, leaving only what the logout loads.
        m_engine->m_backend.ClearCalls();
        m_spView->CallAsLogoutURL(row.pszWelcome);
        m_engine->Pump();
        EXPECT_EQ(m_engine->Calls("LoadURL"),
                  row.pszLoaded ? std::vector<std::string>{row.pszLoaded} : std::vector<std::string>{});
        // This holds for the rows that load nothing as well: the ticket is forgotten even if there
        // is no logout page to go to.
        EXPECT_TRUE(m_spView->GetLastPostedTicket().empty()) << "a new login may use the same ticket";
    }
}

} // namespace
