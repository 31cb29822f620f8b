// The web login view: the login page address made from the configuration, the registration address and its
// ticket, the origin of an address and the "app_invoke" address, and, with a recording browser on the headless
// root window, the page bindings, the login ticket posted once per ticket (from the page, its "clientTicket" or a
// registration navigation), the session cookie, system-browser addresses and the logout page.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/CWebLoginUI.h"
#include "client/tests/lobby/support/CRecordingBrowser.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace {

using Str = TKtvString<char>;
constexpr int LOGIN_TICKET = CWebLoginUI::ZRM_KTVPOKERLIB_LOGIN_TICKET;
constexpr int LOGIN_COOKIE = CWebLoginUI::ZRM_KTVPOKERLIB_WEB_LOGIN_COOKIE;

std::string Text(const std::optional<Str>& value)
{
    return value ? std::string(*value) : std::string("<none>");
}

TEST(WebLoginUIAddresses, TheLoginPageIsHttpsWithTheClientId)
{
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
        const std::string strExpected = row.pszTicket ? row.pszTicket : std::string(512, 'x');
        EXPECT_EQ(Text(CWebLoginUI::TicketOfRegistrationUrl(row.strUrl.c_str())), strExpected) << row.strUrl;
    }
}

TEST(WebLoginUIAddresses, TheOriginAndTheAppInvokeAddress)
{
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

    const char* const LOGIN = "https://login.example/page";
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
    EXPECT_EQ(Text(CWebLoginUI::AppInvokeUrl(LOGIN, LOGIN, ("ketrapoker://open?" + std::string(2049, 'a')).c_str())),
              "<none>");
}

class WebLoginUITest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<ktvpokertest::CConfigAppDatabase>();
        m_spDatabase->m_mapValues["loginpage"] = CKtvVariant("https://login.example/page");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
        ktvpokerlib::CPokerWebView::SetBrowserFactory([this](ktvpokerlib::CPokerWebView&) { return m_spBrowser; });
    }
    void TearDown() override
    {
        // What the test posted reaches this recorder, not the next test's.
        Drain();
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        ktvpokerlib::CPokerWebView::SetBrowserFactory({});
        m_spView.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The view as the lobby makes it, its browser created and its page ready for the bindings.
    void MakeView()
    {
        m_spView = std::dynamic_pointer_cast<CWebLoginUI>(CWebLoginUI::Create());
        ASSERT_NE(m_spView, nullptr);
        m_spView->SetSystemUrlOpener([this](const Str& strUrl) { m_vecOpened.push_back(std::string(strUrl)); });
        ASSERT_TRUE(m_spView->CreateView());
        m_spView->OnReadyForBindings();
    }
    // Returns once a marker posted now has arrived: the root window hands its messages out in order.
    void Drain()
    {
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
        Drain();
        std::vector<std::string> vec;
        for (const auto& message : m_spRecorder->WaitFor(LOGIN_TICKET, 0, std::chrono::milliseconds(0)))
            vec.push_back(std::string(message.payload.AsString()));
        return vec;
    }

    static constexpr int MARKER = 990001;
    std::shared_ptr<ktvpokertest::CConfigAppDatabase> m_spDatabase;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
    std::shared_ptr<ktvclienttest::CRecordingBrowser> m_spBrowser = std::make_shared<ktvclienttest::CRecordingBrowser>();
    std::shared_ptr<CWebLoginUI> m_spView;
    std::vector<std::string> m_vecOpened;
};

TEST_F(WebLoginUITest, BindsThePageCallsAndLoadsTheLoginPage)
{
    MakeView();
    EXPECT_EQ(std::string(m_spView->GetLoginPageURL()), "https://login.example/page");
    EXPECT_EQ(m_spBrowser->Loaded(), (std::vector<std::string>{"https://login.example/page"}));
    EXPECT_EQ(m_spBrowser->Bound(),
              (std::vector<std::string>{"Login_Trigger", "openUrlInSystemBrowser", "ketraPokerLoginWithTicket"}));
    const std::vector<std::string> vecScripts = m_spBrowser->Scripts();
    ASSERT_EQ(vecScripts.size(), 3u);
    EXPECT_NE(vecScripts[2].find("getElementById('clientTicket')"), std::string::npos) << "the ticket of the page";
    EXPECT_TRUE(m_spView->GetFocusable());

    m_spView->OnBrowserClientLoadFinished("https://login.example/page?step=1", true);
    EXPECT_EQ(std::string(m_spView->GetLastLoadedPageURL()), "https://login.example/page?step=1");
    EXPECT_EQ(m_spBrowser->Scripts().back(), ktvpokerlib::CPokerWebView::COHERENT_JS);
    m_spView->OnBrowserClientLoadFinished("https://login.example/error", false);
    EXPECT_EQ(std::string(m_spView->GetLastLoadedPageURL()), "https://login.example/page?step=1") << "failed loads";
}

TEST_F(WebLoginUITest, EachTicketIsPostedOnceAndTheSessionCookieGoesWithIt)
{
    MakeView();
    m_spBrowser->SetCookie("CASTGC", "TGT-1");
    ASSERT_TRUE(m_spBrowser->CallFromPage("Login_Trigger", "T9"));
    ASSERT_TRUE(m_spBrowser->CallFromPage("Login_Trigger", "T9"));
    ASSERT_TRUE(m_spBrowser->CallFromPage("ketraPokerLoginWithTicket", ""));
    EXPECT_FALSE(m_spView->GetVisible()) << "the view goes once it gave a ticket";
    ASSERT_TRUE(m_spBrowser->CallFromPage("ketraPokerLoginWithTicket", "T10"));
    EXPECT_EQ(Tickets(), (std::vector<std::string>{"T9", "T10"}));
    const auto cookies = m_spRecorder->WaitFor(LOGIN_COOKIE, 2);
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(std::string(cookies[0].payload.AsString()), "TGT-1");
}

TEST_F(WebLoginUITest, OnlyAWellFormedRegistrationNavigationLogsInAndTheClientsSchemeStaysInside)
{
    MakeView();
    const std::string strPrefix = CWebLoginUI::REGISTRATION_PREFIX;
    EXPECT_TRUE(m_spView->OnBrowserClientDenyNavigationTo((strPrefix + "R1").c_str()));
    EXPECT_TRUE(m_spView->OnBrowserClientDenyNavigationTo((strPrefix + "bad ticket").c_str())) << "kept inside";
    EXPECT_FALSE(m_spView->OnBrowserClientDenyNavigationTo("https://login.example/next"));
    EXPECT_FALSE(m_spView->OnBrowserClientDenyNavigationTo(("https://evil.example/?u=" + strPrefix + "X").c_str()));
    // The trigger compares with the navigation's ticket; a navigation posts its ticket without that comparison.
    ASSERT_TRUE(m_spBrowser->CallFromPage("Login_Trigger", "R1"));
    EXPECT_TRUE(m_spView->OnBrowserClientDenyNavigationTo((strPrefix + "R1").c_str()));
    EXPECT_EQ(Tickets(), (std::vector<std::string>{"R1", "R1"}));
}

TEST_F(WebLoginUITest, ARefusedTicketIsNeverPostedAgain)
{
    MakeView();
    m_spView->SetRefusedTicket("OLD");
    ASSERT_TRUE(m_spBrowser->CallFromPage("Login_Trigger", "OLD"));
    EXPECT_TRUE(m_spView->OnBrowserClientDenyNavigationTo((std::string(CWebLoginUI::REGISTRATION_PREFIX) + "OLD").c_str()));
    ASSERT_TRUE(m_spBrowser->CallFromPage("Login_Trigger", "NEW"));
    EXPECT_EQ(Tickets(), (std::vector<std::string>{"NEW"}));
}

TEST_F(WebLoginUITest, TheSystemBrowserGetsOnlyHttpsAddresses)
{
    MakeView();
    for (const char* pszUrl : {"https://help.example/faq", "http://help.example/faq", "file:///etc/passwd", "",
                               "javascript:alert(1)"})
        ASSERT_TRUE(m_spBrowser->CallFromPage("openUrlInSystemBrowser", pszUrl));
    EXPECT_EQ(m_vecOpened, (std::vector<std::string>{"https://help.example/faq"}));
}

TEST_F(WebLoginUITest, TheLogoutPageComesFromTheConfigurationOrTheWelcomePagesHost)
{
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
        m_spBrowser = std::make_shared<ktvclienttest::CRecordingBrowser>();
        MakeView();
        ASSERT_TRUE(m_spBrowser->CallFromPage("Login_Trigger", "T1"));
        m_spView->CallAsLogoutURL(row.pszWelcome);
        std::vector<std::string> vecLoaded = m_spBrowser->Loaded();
        ASSERT_FALSE(vecLoaded.empty());
        vecLoaded.erase(vecLoaded.begin()); // the login page
        EXPECT_EQ(vecLoaded, row.pszLoaded ? std::vector<std::string>{row.pszLoaded} : std::vector<std::string>{});
        EXPECT_TRUE(m_spView->GetLastPostedTicket().empty()) << "a new login may use the same ticket";
    }
}

} // namespace
