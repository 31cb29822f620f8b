// The sender check against a real server, through the client's own connection: a second player of the sandbox
// sends the first a forced logout, which the server delivers like any message; it must be dropped, while the same
// text from a service is handled and asks for the logout.

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppMessageHandler.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "sandbox/support/CSandboxXmppClient.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;
using namespace ktvsandbox;
using namespace std::chrono_literals;

namespace {

constexpr const char* FORCED_LOGOUT = R"({"tags":["notify","nlsessionlimit"],"payLoad":{"logout":true}})";

TEST(XmppSenderCheckSandboxTest, AnotherPlayersForcedLogoutIsDroppedAndAServicesIsHandled)
{
    CSandboxSession session;
    ASSERT_GE(session.m_state.users.size(), 2u);
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));

    CSandboxXmppClient player2(CSandboxXmppClient::UserOptions(session.m_state, 1, session.Resource()));
    ASSERT_TRUE(player2.Connect(10s));
    const uint64_t nDroppedBefore = CXmppMessageHandler::GetDroppedSenderCount();
    player2.Send(session.MasterJid(), FORCED_LOGOUT);
    const auto tpEnd = std::chrono::steady_clock::now() + 10s;
    while (CXmppMessageHandler::GetDroppedSenderCount() == nDroppedBefore && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(CXmppMessageHandler::GetDroppedSenderCount(), nDroppedBefore + 1);
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, 1, 100ms).empty());
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST, 1, 0ms).empty());

    session.m_control.PushMessage(session.MasterJid(), "status", FORCED_LOGOUT);
    const auto vecMessages = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, 1);
    ASSERT_EQ(vecMessages.size(), 1u);
    const CKtvVariant* pData = vecMessages[0].payload.AsVariantPtr()->GetFromMap("data");
    const std::string strFrom = pData->GetFromMap("fromjid")->AsString().c_str();
    EXPECT_EQ(strFrom.substr(0, strFrom.find('/')), session.m_state.jids.at("statusjid"));
    EXPECT_TRUE(pData->GetFromMap("payLoad")->GetFromMap("logout")->AsBool());
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST, 1).size(), 1u);
}

} // namespace
