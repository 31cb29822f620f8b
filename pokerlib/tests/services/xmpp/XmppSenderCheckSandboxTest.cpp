// The sender check against a real server: a second player of the sandbox sends the first a forced logout, which
// the first player's stream delivers like any message; the handler must drop it, while the same text from a
// service is handled. The first player's stream here is the sandbox's bare client, whose received messages go to
// the handler as the client's own connection hands them over.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppMessageHandler.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

using ktvpokerlib::CXmppMessageHandler;
using ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED;
using namespace ktvpokertest;
using namespace ktvsandbox;

namespace {

constexpr std::chrono::milliseconds WAIT{10000};
constexpr const char* FORCED_LOGOUT = R"({"tags":["notify","nlsessionlimit"],"payLoad":{"logout":true}})";

TEST(XmppSenderCheckSandboxTest, AnotherPlayersForcedLogoutIsDroppedAndAServicesIsHandled)
{
    CHeadlessFramework framework;
    ASSERT_TRUE(framework.IsUp());
    const CSandboxState state = CSandboxState::Load();
    ASSERT_GE(state.users.size(), 2u);
    CSandboxControl control(state);

    CScopedAppDatabase db;
    CKtvObject token;
    for (const auto& [strKey, strJid] : state.jids)
        token.SetParameter(strKey, TKtvString<char>(strJid));
    db->m_tokenData.SetToken(token);
    auto spRecorder = std::make_shared<CMessageRecorder>();
    CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spRecorder);

    const std::string strResource = "sendercheck-" + std::to_string(getpid());
    CSandboxXmppClient player1(CSandboxXmppClient::UserOptions(state, 0, strResource));
    CSandboxXmppClient player2(CSandboxXmppClient::UserOptions(state, 1, strResource));
    ASSERT_TRUE(player1.Connect(WAIT));
    ASSERT_TRUE(player2.Connect(WAIT));

    const uint64_t nDroppedBefore = CXmppMessageHandler::GetDroppedSenderCount();
    player2.Send(player1.FullJid(), FORCED_LOGOUT);
    const auto fromPlayer = player1.WaitForMessage(WAIT);
    ASSERT_TRUE(fromPlayer.has_value()) << "the server did not deliver the player's message";
    EXPECT_EQ(fromPlayer->from, player2.FullJid());
    CXmppMessageHandler::HandleMessage(fromPlayer->body.c_str(), fromPlayer->from.c_str());
    EXPECT_EQ(CXmppMessageHandler::GetDroppedSenderCount(), nDroppedBefore + 1);

    control.PushMessage(player1.FullJid(), "status", FORCED_LOGOUT);
    const auto fromService = player1.WaitForMessage(WAIT);
    ASSERT_TRUE(fromService.has_value());
    EXPECT_EQ(fromService->from.substr(0, fromService->from.find('/')), state.jids.at("statusjid"));
    CXmppMessageHandler::HandleMessage(fromService->body.c_str(), fromService->from.c_str());

    // Messages arrive in order, so once the service's message is there the player's would have been before it.
    const auto vecMessages = spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, 1);
    ASSERT_EQ(vecMessages.size(), 1u);
    const CKtvVariant* pData = vecMessages[0].payload.AsVariantPtr()->GetFromMap("data");
    EXPECT_EQ(pData->GetFromMap("fromjid")->AsString(), fromService->from);
    EXPECT_TRUE(pData->GetFromMap("payLoad")->GetFromMap("logout")->AsBool());
    CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spRecorder);
}

} // namespace
