// The poker manager logged in against the sandbox: a token from the sandbox's token service starts the XMPP login
// of master and monitor, the logged-in broadcast starts the services and timers, a link that came before is posted
// after it, the balance is polled on a manual juggler, the idle logout logs out and a new token logs in again; a
// login ended is logged out and a token after its end connects nothing until a new login.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CSandboxPlayerLogin.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvObject.h"

using namespace std::chrono_literals;
using Manager = CTalvekPokerManager;
using ktvpokerlib::connection::STATE_LOGGED_IN;

// This file's helpers and tests in a namespace of their own: other sandbox tests have helpers of the same names.
namespace pokermanagerloginsandboxtest {

namespace {

constexpr int LINK_MESSAGE = 5001;

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 15s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return fnDone();
}

class PokerManagerLoginSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_framework.IsUp());
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        static std::atomic<unsigned> s_nSession{0};
        const unsigned nSessionId =
            (static_cast<unsigned>(getpid()) % 40000u) * 100000u + 70000u + (++s_nSession % 10000u);
        m_spLogin = std::make_unique<ktvclienttest::CSandboxPlayerLogin>(m_state, "pokermanager", nSessionId);
        m_strJid = m_spLogin->Jid();
        // An operator profile of this test's own, and the game service's default answers for this connection only.
        ASSERT_EQ("", m_spLogin->Install());

        CTalvekServiceFactories::RegisterBuiltServices();
        CKtvObject definition;
        definition.SetParameter("appServices", ktvpokertest::Json(AppServices().c_str()));
        ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
        m_pManager = Manager::GetInstance();
        m_pManager->SetTimerJuggler(&m_juggler);
        m_pManager->SetMonotonicClock([this] { return m_nNow.load(); });
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        if (m_spLogin)
            m_spLogin->RemoveGameRules();
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        Manager::Destroy();
        m_spLogin.reset();
        m_upFolders.reset();
    }
    // The definition's "appServices".
    virtual std::string AppServices() const
    {
        return R"({"appUriSchemeDeeplinkService":{"paths":{"cashier":{"messageId":5001}}},"appIdleTimeoutValue":{"ZZ":15}})";
    }
    // The configuration arrives (the URI-scheme service starts with it), then the token.
    void Configure(const char* pszConfig)
    {
        auto* pConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*m_pManager->GetDatabase());
        ASSERT_NE(nullptr, pConfig);
        const size_t nBefore = m_pManager->GetRegisteredServices().size();
        ASSERT_TRUE(pConfig->Update(pszConfig));
        ASSERT_TRUE(WaitUntil([&] { return m_pManager->GetRegisteredServices().size() > nBefore; }));
    }
    CKtvVariant Token(const char* pszTicket) { return m_spLogin->Token(pszTicket); }
    void GiveToken(const CKtvVariant& answer) { m_pManager->GetDatabase()->OnMessage(nullptr, 108998, answer); }
    size_t Requests(const char* pszAction, size_t nAtLeast, std::chrono::milliseconds timeout = 15s)
    {
        return m_control.GameRequests({{"from", m_strJid}, {"action", pszAction}}, nAtLeast, timeout).size();
    }
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> Xmpp() { return m_pManager->GetXmppConnectionManager(); }

    ktvpokertest::CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    Manager* m_pManager = nullptr;
    libzarn::CJuggler m_juggler;
    std::atomic<uint64_t> m_nNow{1000000};
    std::unique_ptr<ktvclienttest::CSandboxPlayerLogin> m_spLogin;
    std::string m_strJid;
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(PokerManagerLoginSandboxTest, LogsInPostsTheHeldLinkPollsTheBalanceLogsOutWhenIdleAndLogsInAgain)
{
    // The downloaded configuration's idle limit is not the one that counts: the definition's is.
    Configure(R"({"getBalancePollingTimeInterval":30,"appIdleTimeoutValue":{"ZZ":1}})");
    // The interval is read when the manager's message thread takes the configuration's notice, which may come
    // after the services it starts have registered.
    ASSERT_TRUE(WaitUntil([&] { return m_pManager->GetBalancePollingInterval() == 30u; }))
        << m_pManager->GetBalancePollingInterval();
    // A link from a second start, before login: held.
    TKtvString<char> strLink("ketrapoker://cashier");
    libzarn::CBoss::GetInstance()->ApplicationInvokedFire(strLink);

    GiveToken(Token("T1"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged-in broadcast";
    EXPECT_EQ(STATE_LOGGED_IN, Xmpp()->GetConnectionState(false));
    EXPECT_TRUE(WaitUntil([&] { return Xmpp()->GetConnectionState(true) == STATE_LOGGED_IN; })) << "monitor";
    EXPECT_TRUE(m_pManager->IsLoggedIn());
    EXPECT_EQ(900u, m_pManager->GetInactivityTimeout()) << "15 minutes for the token's jurisdiction";
    EXPECT_GE(Requests("getnotiscount", 1), 1u);
    // The held link is posted once the login is done: the lobby first, then its message.
    EXPECT_EQ(1u, m_spRecorder->WaitFor(LINK_MESSAGE, 1, 10s).size());
    EXPECT_FALSE(m_spRecorder->WaitFor(110197, 1, 1s).empty());

    // Balance polling: one request 30 s after the login, and again 30 s after each balance update.
    m_juggler.AdvanceTime(29999);
    EXPECT_EQ(0u, Requests("getbalance", 1, 500ms));
    m_juggler.AdvanceTime(1);
    EXPECT_EQ(1u, Requests("getbalance", 1));
    ASSERT_FALSE(m_spRecorder->WaitFor(108692, 1, 10s).empty()) << "the default answer updates the balance";
    std::this_thread::sleep_for(200ms); // the update re-arms the poll on the message thread
    m_juggler.AdvanceTime(30000);
    EXPECT_EQ(2u, Requests("getbalance", 2));

    // Idle for more than 15 minutes on the monotonic clock: logged out within the next check.
    m_nNow += 901;
    m_juggler.AdvanceTime(Manager::INACTIVITY_CHECK_MS);
    ASSERT_FALSE(m_spRecorder->WaitFor(108992, 1, 20s).empty()) << "logged out";
    EXPECT_TRUE(WaitUntil([&] { return !m_pManager->IsLoggedIn(); }));

    // A new token logs in again.
    m_spRecorder->Clear();
    GiveToken(Token("T1"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in again";
    EXPECT_EQ(STATE_LOGGED_IN, Xmpp()->GetConnectionState(false));
    EXPECT_TRUE(m_pManager->IsLoggedIn());
    EXPECT_TRUE(m_spRecorder->WaitFor(LINK_MESSAGE, 1, 500ms).empty()) << "a link is delivered once";
}

TEST_F(PokerManagerLoginSandboxTest, AWrongPasswordNeverLogsIn)
{
    Configure(R"({"getBalancePollingTimeInterval":0})");
    GiveToken(Token("badpw"));
    EXPECT_TRUE(WaitUntil([&] {
        return Xmpp()->GetDisconnectionReason(false) == ktvpokerlib::connection::REASON_LOGIN_FAILED;
    }, 20s));
    EXPECT_TRUE(m_spRecorder->WaitFor(108993, 1, 1s).empty());
    EXPECT_FALSE(m_pManager->IsLoggedIn());
}

TEST_F(PokerManagerLoginSandboxTest, TokenErrorsStartNoLogin)
{
    Configure(R"({"getBalancePollingTimeInterval":0})");
    // Refused by the token service: no token, so no login.
    GiveToken(Token("T999999"));
    // Accepted without connection data: the client is told instead of waiting on an inert connection.
    GiveToken(ktvpokertest::Json(R"({"status":"ok","tokendata":{}})"));
    const auto failures = m_spRecorder->WaitFor(108999, 1, 10s);
    ASSERT_FALSE(failures.empty());
    const CKtvVariant* pCode = failures.back().payload.GetFromMap("errorCode");
    ASSERT_NE(nullptr, pCode);
    EXPECT_EQ("INVALID_TOKEN", std::string(pCode->AsString().c_str()));
    EXPECT_TRUE(m_spRecorder->WaitFor(108993, 1, 2s).empty());
    EXPECT_NE(STATE_LOGGED_IN, Xmpp()->GetConnectionState(false));
}

// The end of a login wherever it is: connected, it logs out; a token that arrives after the end (answered before
// it) connects nothing; a new login clears the end.
TEST_F(PokerManagerLoginSandboxTest, AnEndedLoginLogsOutAndALaterTokenConnectsNothingUntilANewLogin)
{
    Configure(R"({"getBalancePollingTimeInterval":0})");
    const std::string strJid = m_state.users.at(115).jid + "/" + std::to_string(m_spLogin->SessionId());
    GiveToken(Token("T116"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";

    m_pManager->EndLogin();
    EXPECT_EQ(nullptr, Xmpp()->GetConnection(false));
    EXPECT_EQ(nullptr, Xmpp()->GetConnection(true));
    EXPECT_EQ(1u, m_control.GameRequests({{"from", strJid}, {"action", "logout"}}, 1, 15s).size());

    m_spRecorder->Clear();
    GiveToken(Token("T116"));
    EXPECT_FALSE(WaitUntil([&] { return Xmpp()->GetConnection(false) != nullptr; }, 3s)) << "the ended login connected";
    EXPECT_TRUE(m_spRecorder->WaitFor(108993, 1, 500ms).empty());

    // The ticket's token request fails here (no token service configured); the token given after it logs in.
    EXPECT_TRUE(m_pManager->HandTicketToLogin("T116"));
    GiveToken(Token("T116"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in again";
    EXPECT_EQ(STATE_LOGGED_IN, Xmpp()->GetConnectionState(false));
}

// The file cache in remote-assets mode, as the bundle configures it, with the configuration's base URL of remote
// files: a theme whose window holds now is activated by the accepted token (109037), its texture is downloaded and
// its end announced (109039); a language switch downloads its language file and loads it.
class PokerManagerThemeSandboxTest : public PokerManagerLoginSandboxTest {
protected:
    std::string AppServices() const override
    {
        return R"({"cachedFilesService":{"localCacheFile":"cache:/cachedfiles.dat","keyInConfigDBTable":"cdnassets",
                                         "cachedFilesSubFolder":"cached","appUsesRemoteAssets":true},
                   "appGlobalThemeService":{"w":{"assets":{"textures":[{"id":"themeSandboxBanner",
                                                                        "file":"theme/banner.png"}]}}}})";
    }
    void TearDown() override
    {
        m_control.RemoveHttpRoutes(m_strPrefix);
        PokerManagerLoginSandboxTest::TearDown();
    }
    // A test's own default localizer: a member, so that it goes only after the manager (in TearDown) has ended
    // the downloads whose threads may still be announcing a language on it.
    std::optional<ktvpokertest::CScopedDefaultLocalizer> m_localizer;
    // The themes announced so far, in order, with their ids.
    std::vector<std::pair<int, std::string>> Themes()
    {
        std::vector<std::pair<int, std::string>> vecThemes;
        for (const auto& message : m_spRecorder->WaitUntil([](const auto&) { return true; }, 0ms)) {
            if (message.id == 109037 || message.id == 109039)
                vecThemes.emplace_back(message.id, message.payload.GetType() == CKtvVariant::Type::STRING
                                                       ? std::string(message.payload.AsString().c_str())
                                                       : std::string("<not a string>"));
        }
        return vecThemes;
    }

    // Serves the file under the base URL of remote files.
    void Serve(const std::string& strName, const std::string& strFile)
    {
        m_control.AddHttpRoutes("[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(m_strPrefix) + ",\"path\":" +
                                ktvsandbox::CSandboxControl::Quote(m_strPrefix + "/cdn/" + strName) + ",\"file\":" +
                                ktvsandbox::CSandboxControl::Quote(strFile) + "}]");
    }
    std::string CdnBase() const { return ktvsandbox::CSandboxControl::Quote(m_state.httpsBase + m_strPrefix + "/cdn/"); }
    size_t Gets(const std::string& strName)
    {
        return m_control.HttpRequests({{"method", "GET"}, {"path", m_strPrefix + "/cdn/" + strName}}, 1, 10s).size();
    }

    std::string m_strPrefix = "/t/pm-theme-" + std::to_string(getpid());
};

TEST_F(PokerManagerThemeSandboxTest, TheActiveThemeIsAnnouncedAndItsTextureArrivesThroughTheFileCache)
{
    Serve("theme/banner.png", std::string(KTV_SOURCE_DIR) + "/assets/tests/reference/splash.png");
    Configure(("{\"getBalancePollingTimeInterval\":0,\"cdnassets\":" + CdnBase() +
               ",\"appGlobalThemes\":[{\"id\":\"w\",\"start\":1000,\"end\":4102444800}]}")
                  .c_str());
    EXPECT_TRUE(Themes().empty()) << "no theme before the token";
    GiveToken(Token("T1"));
    ASSERT_FALSE(m_spRecorder->WaitFor(109039, 1, 30s).empty()) << "the theme's textures ended";
    EXPECT_EQ(Themes(), (std::vector<std::pair<int, std::string>>{{109037, "w"}, {109039, "w"}}));
    EXPECT_EQ(1u, Gets("theme/banner.png"));
}

TEST_F(PokerManagerThemeSandboxTest, ALanguageSwitchDownloadsItsFileThroughTheFileCache)
{
    ktvpokertest::CScopedDefaultLocalizer& localizer = m_localizer.emplace();
    const std::string strFile = m_upFolders->Root() + "/served-de_DE.txt";
    std::ofstream(strFile) << "{\"lang.sandbox\": \"Sprache\"}";
    Serve("assets/language/de_DE.txt", strFile);
    // A theme of no assets of its own: the configuration's services include the theme service.
    Configure(("{\"getBalancePollingTimeInterval\":0,\"cdnassets\":" + CdnBase() +
               ",\"appGlobalThemes\":[{\"id\":\"plain\",\"start\":1000,\"end\":4102444800}]}")
                  .c_str());
    // The lobby is loaded, then the synchronised settings name another language.
    m_pManager->OnWindowMessageCallback(nullptr, 108199, CKtvVariant());
    CKtvVariant payload;
    payload.AddToMap("language", "de_DE");
    m_pManager->OnWindowMessageCallback(nullptr, 108694, payload);
    EXPECT_TRUE(WaitUntil([&] { return localizer.Get()->GetLoadedLanguage() == "de_DE"; }));
    EXPECT_EQ("Sprache", std::string(localizer.Get()->GetText("lang.sandbox", true).c_str()));
    EXPECT_EQ(1u, Gets("assets/language/de_DE.txt"));
    // The load announces the language; the manager (registered before the recorder) has handled it once the
    // recorder has it.
    EXPECT_FALSE(m_spRecorder->WaitFor(libzarn::ZRM_LANGUAGE_CHANGED, 1, 10s).empty());
}

// The promotion packages of the definition, adjusted by the "promoPackageService" block of the client
// configuration the sandbox serves: on a Monday whose last login was on another day the logged-in manager's
// package service meets its special condition, activates the first package with the configuration's shorter end,
// ends it by its timer on the message thread and arms the next package's start.
class PokerManagerPackageSandboxTest : public PokerManagerLoginSandboxTest {
protected:
    // A Monday, 12:00 UTC, within the week before now: the server clock is frozen there.
    static int64_t LastMondayNoon()
    {
        const int64_t llNow = static_cast<int64_t>(std::time(nullptr));
        const int64_t llDay = llNow / 86400;
        const int64_t llMonday = llDay - (llDay + 3) % 7; // 1970-01-01 was a Thursday
        const int64_t llNoon = llMonday * 86400 + 43200;
        return llNoon <= llNow ? llNoon : llNoon - 7 * 86400;
    }
    void SetUp() override
    {
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spPackageJuggler);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        PokerManagerLoginSandboxTest::SetUp();
    }
    void TearDown() override
    {
        m_control.RemoveHttpRoutes(m_strPrefix);
        PokerManagerLoginSandboxTest::TearDown();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    }
    std::string AppServices() const override
    {
        const auto At = [](int64_t llOffset) { return std::to_string(NOW + llOffset); };
        return R"({"promoPackageService":{"packages":[
            {"start":)" + At(-600) + R"(,"end":)" + At(86400) + R"(,"id":"spring",
             "items":[{"start":)" + At(-600) + R"(,"end":)" + At(86400) + R"(,"promotionId":"besthands"}]},
            {"start":)" + At(90000) + R"(,"end":)" + At(100000) + R"(,"id":"summer",
             "items":[{"start":)" + At(90000) + R"(,"end":)" + At(100000) + R"(}]}]}})";
    }
    // The sandbox's configuration document with the operator's block, served below the test's prefix and read
    // back over the sandbox's HTTPS service as the start-up reads it.
    std::string ServedConfiguration(const std::string& strBlock)
    {
        std::string strConfig =
            m_control.Call("GET", std::string(CONFIG_PATH) + "?apppartner=p&partnerid=p&channel=c&clientid=c&experimental=0");
        const size_t nLast = strConfig.rfind('}');
        if (nLast == std::string::npos)
            return "";
        strConfig.insert(nLast, ",\"getBalancePollingTimeInterval\":0,\"promoPackageService\":" + strBlock);
        const std::string strOwner = ktvsandbox::CSandboxControl::Quote(m_strPrefix);
        m_control.AddHttpRoutes("[{\"owner\":" + strOwner + ",\"path\":" +
                                ktvsandbox::CSandboxControl::Quote(m_strPrefix + CONFIG_PATH) + ",\"json\":" +
                                strConfig + "}]");
        return m_control.Call("GET", m_strPrefix + CONFIG_PATH);
    }
    ktvpokerlib::IPromotionsPackageService* Packages()
    {
        void* pService = nullptr;
        if (!m_pManager->QueryService(ktvpokerlib::IPromotionsPackageService::IID, &pService))
            return nullptr;
        return static_cast<ktvpokerlib::IPromotionsPackageService*>(pService);
    }
    std::vector<int> PackageMessages(std::chrono::milliseconds wait)
    {
        std::this_thread::sleep_for(wait);
        std::vector<int> vecIds;
        for (const auto& message : m_spRecorder->WaitUntil([](const auto&) { return true; }, 0ms))
            if (message.id >= 109042 && message.id <= 109046)
                vecIds.push_back(message.id);
        return vecIds;
    }

    static constexpr const char* CONFIG_PATH = "/capi/1.0/poker/clientconfig/getconfig";
    static inline const int64_t NOW = LastMondayNoon();
    std::shared_ptr<libzarn::CJuggler> m_spPackageJuggler = std::make_shared<libzarn::CJuggler>();
    std::string m_strPrefix = "/t/pm-package-" + std::to_string(getpid());
};

TEST_F(PokerManagerPackageSandboxTest, TheServedConfigurationShortensTheFirstPackageWhichEndsByItsTimer)
{
    const std::string strConfig = ServedConfiguration(R"({"packages":[{"end":)" + std::to_string(NOW + 3600) + "}]}");
    ASSERT_NE(std::string::npos, strConfig.find("promoPackageService")) << strConfig;
    Configure(strConfig.c_str());
    // The start-up makes the promotion services at its language-file step, once the configuration is in.
    m_pManager->CreatePromotionServices();
    CKtvVariant token = Token("T1");
    if (CKtvVariant* pTokenData = token.GetFromMap("tokendata"))
        pTokenData->AddToMap("lastlogin", static_cast<long long>(NOW - 86400)); // the Sunday before
    GiveToken(token);
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";
    ASSERT_FALSE(m_spRecorder->WaitFor(109044, 1, 15s).empty()) << "a package became active";
    EXPECT_EQ(PackageMessages(0ms), (std::vector<int>{109042, 109043, 109044}));
    ktvpokerlib::IPromotionsPackageService* pPackages = Packages();
    ASSERT_NE(nullptr, pPackages);
    uint64_t ullStart = 0;
    uint64_t ullEnd = 0;
    ASSERT_TRUE(pPackages->GetActivePackagePeriod(ullStart, ullEnd));
    EXPECT_EQ(ullStart, static_cast<uint64_t>(NOW - 600));
    EXPECT_EQ(ullEnd, static_cast<uint64_t>(NOW + 3600)) << "the served end";
    ASSERT_EQ(pPackages->GetActivePackageItemsCount(), 1);
    ASSERT_TRUE(pPackages->GetActivePackageItemPeriod(0, ullStart, ullEnd));
    EXPECT_EQ(ullEnd, static_cast<uint64_t>(NOW + 3600)) << "the item is held inside its package";

    // The end comes: the timer posts, and the message thread ends the package and arms the next one's start.
    m_spRecorder->Clear();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 3600);
    m_spPackageJuggler->AdvanceTime(3'600'000);
    ASSERT_FALSE(m_spRecorder->WaitFor(109045, 1, 10s).empty()) << "the package ended";
    EXPECT_TRUE(WaitUntil([&] { return !pPackages->HasActivePackage(); }));
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 90000);
    m_spPackageJuggler->AdvanceTime(86'400'000);
    ASSERT_FALSE(m_spRecorder->WaitFor(109044, 1, 10s).empty()) << "the next package started by its timer";
    ASSERT_TRUE(pPackages->GetActivePackagePeriod(ullStart, ullEnd));
    EXPECT_EQ(ullStart, static_cast<uint64_t>(NOW + 90000));
}

} // namespace

} // namespace pokermanagerloginsandboxtest
