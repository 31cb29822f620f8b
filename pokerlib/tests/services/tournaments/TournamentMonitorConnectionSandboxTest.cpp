// The tournament monitor over a logged-in sandbox session: its lobby subscription and registrations go over the
// monitor connection, the monitor's confirmation is recorded, and a monitor reconnection renews every subscription.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/services/tournaments/CKtvPokerTournamentMonitorService.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
constexpr int64_t kConnectionNow = 1'700'000'500;

std::vector<std::string> Bodies(const std::vector<ktvsandbox::SSandboxRecord>& vecRecords)
{
    std::vector<std::string> vec;
    for (const auto& record : vecRecords)
        vec.push_back(record.body);
    return vec;
}

TEST(TournamentMonitorConnectionSandboxTest, LobbySubscriptionsGoOverTheMonitorConnectionAndAreRenewed)
{
    ktvpokertest::CSandboxSession session;
    const std::string strOwner = "tmon-conn-" + std::to_string(getpid());
    session.m_control.AddGameRules(
        "[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(strOwner) + ",\"action\":\"lobby_subscribe\",\"from\":" +
        ktvsandbox::CSandboxControl::Quote(session.MonitorJid()) +
        ",\"answers\":[{\"echoParams\":true,\"json\":{\"tags\":[\"lobby_subscribe\",\"ok\"],\"payLoad\":{}}}]}]");
    session.Login();
    ASSERT_TRUE(session.WaitForState(true, connection::STATE_LOGGED_IN));
    CDateTimeUtil::SetFixedTime(kConnectionNow);
    auto spMonitor = std::make_shared<CKtvPokerTournamentMonitorService>();
    ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spMonitor);
    ASSERT_TRUE(spMonitor->InitializeService(CKtvVariant()));
    ASSERT_TRUE(spMonitor->StartService());

    const ktvsandbox::CSandboxControl::Filters fromMonitor = {{"from", session.MonitorJid()}};
    auto requests = [&](const char* pszAction, size_t nAtLeast) {
        auto filters = fromMonitor;
        filters["action"] = pszAction;
        return Bodies(session.m_control.GameRequests(filters, nAtLeast, 10s));
    };
    // The connection's own "logged in" may still reach the service after its start and ask once more: every ask is
    // the same, and the reconnection below is told by the lobby's recorded time.
    const std::vector<std::string> vecRegistrations = requests("getregistrations", 1);
    ASSERT_FALSE(vecRegistrations.empty());
    for (const std::string& strBody : vecRegistrations)
        EXPECT_EQ(R"({"action":"getregistrations","params":{"include_details":true}})", strBody);
    EXPECT_EQ((std::vector<std::string>{
                  R"({"action":"lobby_subscribe","params":{"lastupdatetime":0,"level":2,"type":"SNGQueue"}})"}),
              requests("lobby_subscribe", 1));
    // The monitor's confirmation reaches the service as a server message and records the time.
    for (int i = 0; i < 1000 && spMonitor->GetLobbySubscriptions()["SNGQueue"] != double(kConnectionNow); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(double(kConnectionNow), spMonitor->GetLobbySubscriptions()["SNGQueue"]);
    spMonitor->SubscribeMTTForPulling(77);
    EXPECT_EQ(1u, requests("details_subscribe", 1).size());

    // The monitor connection is back: everything is asked for again, the lobby from its recorded time.
    spMonitor->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MONITOR_CONNECTION_STATE,
                         ktvpokertest::Json(R"({"state": 3, "disconnectionReason": 0})"));
    EXPECT_GT(requests("getregistrations", vecRegistrations.size() + 1).size(), vecRegistrations.size());
    const std::string strRenewed = R"({"action":"lobby_subscribe","params":{"lastupdatetime":)" +
                                   std::to_string(kConnectionNow) + R"(,"level":2,"type":"SNGQueue"}})";
    std::vector<std::string> vecLobby;
    for (size_t nAtLeast = 2; nAtLeast < 6; ++nAtLeast) {
        vecLobby = requests("lobby_subscribe", nAtLeast);
        if (vecLobby.size() < nAtLeast || vecLobby.back() == strRenewed)
            break;
    }
    ASSERT_GE(vecLobby.size(), 2u);
    EXPECT_EQ(strRenewed, vecLobby.back());
    const auto vecDetails = requests("details_subscribe", 2);
    ASSERT_GE(vecDetails.size(), 2u);
    EXPECT_EQ(R"({"action":"details_subscribe","params":{"id":77,"limitplayerupdates":true,"type":"MTT"}})",
              vecDetails.back());

    ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spMonitor);
    spMonitor->DestroyService();
    session.m_control.RemoveGameRules(strOwner);
    CDateTimeUtil::SetFixedTime(0);
}

} // namespace
} // namespace ktvpokerlib
