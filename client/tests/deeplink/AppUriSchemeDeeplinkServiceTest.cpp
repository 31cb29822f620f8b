// The URI-scheme deep-link service: which links of the scheme become which message, how a link is split and decoded,
// what is held before login and delivered after it, that each link is handled once, and what outside input is refused
// (unknown paths, other schemes, oversized parameters, broken escapes).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deeplink/CAppUriSchemeDeeplinkService.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "shared/variant/CKtvVariant.h"

namespace {

struct SDelivered {
    int nId;
    CKtvVariant payload;
    bool bBroadcast;
};

constexpr const char* kConfig = R"({"appUriSchemeDeeplinkService":{"paths":{
  "cashier":{"messageId":5001},
  "lobby":{"messageId":5002,"params":{"table":{"replaceWith":"tableId","7":{"messageId":5003,"messageBroadcast":true}},
                                       "tab":{}}},
  "wide":{"messageId":5004,"messageBroadcast":true},
  "zero":{"messageId":0},
  "wrongkind":{"messageId":"5005"}}}})";

class AppUriSchemeDeeplinkServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_service.SetAttachToBoss(false);
        m_service.SetLoginCheck([this] { return m_bLoggedIn; });
        m_service.SetStartupParametersSource([this] { return TKtvString<char>(m_strStartup.c_str()); });
        m_service.SetDelivery([this](int nId, const CKtvVariant& payload, bool bBroadcast) {
            m_delivered.push_back({nId, payload, bBroadcast});
        });
        ASSERT_TRUE(m_service.InitializeService(Parse(kConfig)));
        m_service.SetAppURLScheme("ketrapoker:");
    }
    static CKtvVariant Parse(const char* pszJson)
    {
        return ktvpokertest::Json(pszJson);
    }
    // The ids delivered, the lobby's own 110197 left out.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const SDelivered& d : m_delivered)
            if (d.nId != 110197)
                ids.push_back(d.nId);
        return ids;
    }
    const SDelivered& Last() const { return m_delivered.back(); }

    // The client log's lines of handled links go below the build folder.
    ktvclienttest::CScratchUserFolders m_folders;
    CAppUriSchemeDeeplinkService m_service;
    std::vector<SDelivered> m_delivered;
    bool m_bLoggedIn = true;
    std::string m_strStartup;
};

TEST_F(AppUriSchemeDeeplinkServiceTest, ConfigurationAndStartRules)
{
    CAppUriSchemeDeeplinkService other;
    other.SetAttachToBoss(false);
    EXPECT_FALSE(other.InitializeService(Parse(R"({"appUriSchemeDeeplinkService":{}})")));
    EXPECT_FALSE(other.InitializeService(Parse(R"({"appUriSchemeDeeplinkService":{"paths":[]}})")));
    EXPECT_FALSE(other.StartService()) << "no paths";
    ASSERT_TRUE(other.InitializeService(Parse(kConfig)));
    EXPECT_FALSE(other.InitializeService(Parse(kConfig))) << "twice";
    EXPECT_FALSE(other.StartService()) << "no scheme";
    EXPECT_FALSE(m_service.StopService()) << "not started";
    ASSERT_TRUE(m_service.StartService());
    EXPECT_FALSE(m_service.StartService());
    EXPECT_TRUE(m_service.StopService());
}

TEST_F(AppUriSchemeDeeplinkServiceTest, LinksWhileLoggedInBecomeTheirMessages)
{
    struct SCase {
        const char* pszText;
        std::vector<int> ids;
        bool bBroadcast;
        std::vector<std::pair<std::string, std::string>> payload;
    };
    const std::vector<SCase> cases = {
        {"ketrapoker://cashier", {5001}, false, {}},
        {"ketrapoker://lobby?table=7", {5003}, true, {{"tableId", "7"}}},
        {"ketrapoker://lobby?table=8", {5002}, false, {{"tableId", "8"}}},
        {"ketrapoker://lobby?tab=a&other=b", {5002}, false, {{"tab", "a"}, {"other", "b"}}},
        {"ketrapoker://lobby?tab=a=b", {}, false, {}},          // two "=": not a parameter, nothing known named
        {"ketrapoker://lobby?other=b", {}, false, {}},           // a "params" map none of whose names is given
        {"ketrapoker://lobby", {}, false, {}},
        {"ketrapoker://wide", {5004}, true, {}},
        {"ketrapoker://zero ketrapoker://wrongkind", {}, false, {}},
        {"ketrapoker://unknown ketrapoker://cashier", {}, false, {}}, // an unknown path ends the text
        {"ketrapoker://cashier ketrapoker://unknown ketrapoker://wide", {5001}, false, {}},
        {"other://cashier ketrapoker:cashier https://x/cashier", {}, false, {}},
        {"ticket=T1 ketrapoker://cashier", {5001}, false, {}},
        {"ketrapoker://a/b/cashier/", {5001}, false, {}},
        // Split first, then each name and value decoded once: an escaped "&" or "=" stays in its value and switches
        // nothing, an escaped blank makes no second link, and an escaped "=" at a value's end arrives.
        {"ketrapoker://lobby?tab=a%26table%3D7", {5002}, false, {{"tab", "a&table=7"}}},
        {"ketrapoker://lobby?tab=a%20ketrapoker://cashier", {5002}, false, {{"tab", "a ketrapoker://cashier"}}},
        {"ketrapoker://lobby?tab=YWI%3D", {5002}, false, {{"tab", "YWI="}}},
        {"ketrapoker://lobby?tab=%2541", {5002}, false, {{"tab", "%41"}}},
        {"ketrapoker://lob%62y?t%61b=x&table=%37", {5003}, true, {{"tab", "x"}, {"tableId", "7"}}},
        {"ketrapoker://lobby?tab=x&table=%zz", {5002}, false, {{"tab", "x"}}}, // a broken escape: left out
        {"ketrapoker://lobby?tab=x&other=%00", {5002}, false, {{"tab", "x"}}},
        {"ketrapoker://cashier%3Fx ketrapoker://wide", {}, false, {}}, // "cashier?x" is no known path
    };
    ASSERT_TRUE(m_service.StartService());
    for (const SCase& c : cases) {
        m_delivered.clear();
        m_service.HandleLaunchText(c.pszText);
        EXPECT_EQ(c.ids, Ids()) << c.pszText;
        if (c.ids.empty() || m_delivered.empty())
            continue;
        // The lobby comes to the front first, by a post of its own.
        ASSERT_EQ(2u, m_delivered.size()) << c.pszText;
        EXPECT_EQ(110197, m_delivered[0].nId);
        EXPECT_FALSE(m_delivered[0].bBroadcast);
        EXPECT_EQ(c.bBroadcast, Last().bBroadcast) << c.pszText;
        ASSERT_EQ(CKtvVariant::Type::MAP, Last().payload.GetType()) << c.pszText;
        EXPECT_EQ(c.payload.size(), Last().payload.AsMap().size()) << c.pszText;
        for (const auto& [name, value] : c.payload) {
            const CKtvVariant* p = Last().payload.GetFromMap(name.c_str());
            ASSERT_NE(nullptr, p) << c.pszText << " " << name;
            EXPECT_EQ(value, std::string(p->AsString().c_str())) << c.pszText;
        }
    }
    EXPECT_EQ(0, m_service.GetPendingId());
}

// A start-up messages service that says whether it still runs.
class CUriStartupService : public ktvpokerlib::IKtvPokerValidUserStartupService {
public:
    bool IsActivated() override { return m_bActivated; }
    bool m_bActivated = false;
};

// The application's service query answers with the start-up messages service, until reset.
void InstallStartupService(CUriStartupService& startup)
{
    CKtvPokerLibApplicationFactory::SetServiceQuery([&startup](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerValidUserStartupService::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(&startup);
        return true;
    });
}

// A login delivers the held link unless the start-up messages still run: then their end does, and only once.
TEST_F(AppUriSchemeDeeplinkServiceTest, RunningStartupMessagesHoldTheLinkUntilTheyEnd)
{
    CUriStartupService startup;
    InstallStartupService(startup);
    // Whether this login's start-up messages run or ended (109031) before the login reached the service: they may
    // end first, and their end is said once; not begun yet, they still hold the link (the lobby is ready for it
    // only at their end). A disconnection starts the next login's count.
    struct SCase {
        bool bActivated;
        bool bEndedBeforeTheLogin;
        std::vector<int> vecAfterLogin;
    };
    const SCase cases[] = {{true, false, {}}, {false, true, {5001}}, {false, false, {}}};
    for (const SCase& c : cases) {
        m_delivered.clear();
        startup.m_bActivated = c.bActivated;
        m_bLoggedIn = false;
        m_service.OnMessage(nullptr, 108992, CKtvVariant());
        if (c.bEndedBeforeTheLogin)
            m_service.OnMessage(nullptr, 109031, CKtvVariant());
        ASSERT_TRUE(m_service.StartService());
        m_service.HandleLaunchText("ketrapoker://cashier");
        m_bLoggedIn = true;
        m_service.OnMessage(nullptr, 108993, CKtvVariant());
        EXPECT_EQ(c.vecAfterLogin, Ids()) << c.bEndedBeforeTheLogin;
        startup.m_bActivated = false;
        m_service.OnMessage(nullptr, 109031, CKtvVariant());
        EXPECT_EQ(std::vector<int>{5001}, Ids()) << c.bEndedBeforeTheLogin;
        m_service.StopService();
    }
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
}

// The start-up messages may end while the connection is still logging in: the link waits for the login, whose
// request to the server could not be sent before.
TEST_F(AppUriSchemeDeeplinkServiceTest, StartupMessagesEndingBeforeTheLoginLeaveTheLinkToTheLogin)
{
    CUriStartupService startup;
    InstallStartupService(startup);
    m_bLoggedIn = false;
    ASSERT_TRUE(m_service.StartService());
    m_service.HandleLaunchText("ketrapoker://cashier");
    m_service.OnMessage(nullptr, 109031, CKtvVariant());
    EXPECT_TRUE(Ids().empty()) << "not logged in yet";
    m_bLoggedIn = true;
    m_service.OnMessage(nullptr, 108993, CKtvVariant());
    EXPECT_EQ(std::vector<int>{5001}, Ids());
    m_service.OnMessage(nullptr, 109031, CKtvVariant());
    EXPECT_EQ(std::vector<int>{5001}, Ids()) << "once";
    m_service.StopService();
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
}

TEST_F(AppUriSchemeDeeplinkServiceTest, BeforeLoginOnlyTheNewestLinkIsHeldAndDeliveredOnceAfterLogin)
{
    m_bLoggedIn = false;
    m_strStartup = "ketrapoker://cashier";
    ASSERT_TRUE(m_service.StartService()); // the start-up parameters are handled at once
    EXPECT_EQ(5001, m_service.GetPendingId());
    m_service.HandleLaunchText("ketrapoker://lobby?table=7");
    EXPECT_TRUE(m_delivered.empty()) << "nothing acts before login";
    EXPECT_EQ(5003, m_service.GetPendingId());

    // Messages with a sender, or of the wrong state, deliver nothing.
    int nSender = 0;
    m_service.OnMessage(reinterpret_cast<libzarn::IDisplayObject*>(&nSender), 108993, CKtvVariant());
    CKtvVariant state;
    state.AddToMap("state", 2);
    m_service.OnMessage(nullptr, 108994, state);
    EXPECT_TRUE(m_delivered.empty());

    m_bLoggedIn = true;
    m_service.OnMessage(nullptr, 108993, CKtvVariant());
    EXPECT_EQ(std::vector<int>{5003}, Ids());
    EXPECT_TRUE(Last().bBroadcast);
    EXPECT_EQ(0, m_service.GetPendingId());
    m_service.OnMessage(nullptr, 108993, CKtvVariant());
    m_service.OnMessage(nullptr, 109031, CKtvVariant());
    EXPECT_EQ(1u, Ids().size()) << "delivered once";

    // The master connection's logged-in state delivers too; a held link survives a logout.
    m_bLoggedIn = false;
    m_service.HandleLaunchText("ketrapoker://wide");
    m_service.OnMessage(nullptr, 108992, CKtvVariant());
    EXPECT_EQ(5004, m_service.GetPendingId());
    state.AddToMap("state", 3);
    m_bLoggedIn = true;
    m_service.OnMessage(nullptr, 108994, state);
    EXPECT_EQ((std::vector<int>{5003, 5004}), Ids());

    // Stopping drops what is held.
    m_bLoggedIn = false;
    m_service.HandleLaunchText("ketrapoker://cashier");
    EXPECT_TRUE(m_service.StopService());
    EXPECT_EQ(0, m_service.GetPendingId());
    m_service.HandleLaunchText("ketrapoker://cashier");
    EXPECT_EQ(0, m_service.GetPendingId()) << "a stopped service takes no link";
}

class CLinkOnceTestApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// The start-up link, and a link opened from outside, are each carried out once: a later start of the service (after
// a logout, a lost connection, another login) finds nothing to do again.
TEST_F(AppUriSchemeDeeplinkServiceTest, EachLinkIsHandledOnceHoweverOftenTheServiceStarts)
{
    CLinkOnceTestApp app;
    app.SetAppStartupParameters("ticket=T1 ketrapoker://cashier");
    m_service.SetStartupParametersSource(nullptr); // the application's own
    ASSERT_TRUE(m_service.StartService());
    EXPECT_EQ(std::vector<int>{5001}, Ids());
    ASSERT_TRUE(m_service.StopService());
    ASSERT_TRUE(m_service.StartService());
    EXPECT_EQ(std::vector<int>{5001}, Ids()) << "the start-up link again";

    // Opened while the service does not listen: handled at its next start, once.
    ASSERT_TRUE(m_service.StopService());
    app.DelegateAppInvoke("ketrapoker://wide");
    ASSERT_TRUE(m_service.StartService());
    ASSERT_TRUE(m_service.StopService());
    ASSERT_TRUE(m_service.StartService());
    EXPECT_EQ((std::vector<int>{5001, 5004}), Ids());

    // Reaching the listening service by its event: taken with it.
    const TKtvString<char> strUrl("ketrapoker://cashier");
    app.DelegateAppInvoke(strUrl);
    libzarn::CEvent event(libzarn::CBoss::EVENT_APP_INVOKE, false, const_cast<TKtvString<char>*>(&strUrl));
    m_service.OnAppInvokeEventHandler(&event);
    ASSERT_TRUE(m_service.StopService());
    ASSERT_TRUE(m_service.StartService());
    EXPECT_EQ((std::vector<int>{5001, 5004, 5001}), Ids());

    // Held before a login, delivered by it, and not held again by a start after the logout.
    ASSERT_TRUE(m_service.StopService());
    m_bLoggedIn = false;
    app.DelegateAppInvoke("ketrapoker://wide");
    ASSERT_TRUE(m_service.StartService());
    m_bLoggedIn = true;
    m_service.OnMessage(nullptr, 108993, CKtvVariant());
    m_bLoggedIn = false;
    m_service.OnMessage(nullptr, 108992, CKtvVariant());
    ASSERT_TRUE(m_service.StopService());
    ASSERT_TRUE(m_service.StartService());
    EXPECT_EQ(0, m_service.GetPendingId());
    m_bLoggedIn = true;
    m_service.OnMessage(nullptr, 108993, CKtvVariant());
    EXPECT_EQ((std::vector<int>{5001, 5004, 5001, 5004}), Ids());
}

TEST_F(AppUriSchemeDeeplinkServiceTest, OversizedOrOddParametersAreLeftOut)
{
    ASSERT_TRUE(m_service.StartService());
    std::string strMany = "ketrapoker://lobby?tab=x";
    for (int i = 0; i < 40; ++i)
        strMany += "&p" + std::to_string(i) + "=v";
    m_service.HandleLaunchText(strMany.c_str());
    ASSERT_EQ(std::vector<int>{5002}, Ids());
    EXPECT_EQ(CAppUriSchemeDeeplinkService::MAX_PARAMETERS, Last().payload.AsMap().size());

    m_delivered.clear();
    const std::string strLong(CAppUriSchemeDeeplinkService::MAX_PARAMETER_LENGTH + 1, 'a');
    m_service.HandleLaunchText(("ketrapoker://lobby?tab=" + strLong + "&tab=ok&na%2Fme=1&=2").c_str());
    ASSERT_EQ(std::vector<int>{5002}, Ids());
    ASSERT_EQ(1u, Last().payload.AsMap().size());
    EXPECT_EQ("ok", std::string(Last().payload.GetFromMap("tab")->AsString().c_str()));

    // Many separators neither hang nor crash.
    m_delivered.clear();
    m_service.HandleLaunchText(("ketrapoker:" + std::string(100000, '/') + "cashier").c_str());
    m_service.HandleLaunchText(("ketrapoker://lobby?" + std::string(100000, '&')).c_str());
    EXPECT_EQ(std::vector<int>{5001}, Ids());
}

} // namespace
