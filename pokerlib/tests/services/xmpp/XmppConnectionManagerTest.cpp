// What the connection manager and the stream connection decide without a server: the heartbeat interval from
// the token, the certificate check that settings cannot switch off, and a shut-down while the root window is
// delivering to the manager.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;

namespace {

struct SHeartbeatCase {
    CKtvVariant seconds;
    bool bPresent;
    int32_t nExpectedMs;
};

TEST(XmppConnectionManagerTest, TheHeartbeatIntervalIsSecondsTimesAThousandClampedIntoInt32)
{
    const SHeartbeatCase cases[] = {
        {CKtvVariant(), false, CXmppConnectionManager::DEFAULT_HEARTBEAT_MS},
        {CKtvVariant(30), true, 30000},
        {CKtvVariant(0), true, 0},
        {CKtvVariant(-5), true, 0},
        {CKtvVariant(3000000), true, std::numeric_limits<int32_t>::max()},
        {CKtvVariant(static_cast<long long>(std::numeric_limits<int64_t>::max())), true,
         std::numeric_limits<int32_t>::max()},
        {CKtvVariant(2147483), true, 2147483000},
        {CKtvVariant(TKtvString<char>("30")), true, 30000},
    };
    for (const SHeartbeatCase& test : cases)
        EXPECT_EQ(CXmppConnectionManager::HeartbeatIntervalFrom(test.bPresent ? &test.seconds : nullptr),
                  test.nExpectedMs);
}

TEST(XmppConnectionManagerTest, WithoutAConnectionEverythingIsRefusedAndReportedAsNone)
{
    CXmppConnectionManager manager;
    EXPECT_EQ(manager.GetConnectionState(false), connection::STATE_DISCONNECTED);
    EXPECT_EQ(manager.GetDisconnectionReason(true), connection::REASON_UNKNOWN_ERROR);
    EXPECT_FALSE(manager.SendMsg(CKtvObject(), "statusjid", false));
    EXPECT_FALSE(manager.SendHeartBeat());
    manager.Destroy();
    EXPECT_FALSE(manager.SendMsg(CKtvObject(), "statusjid", false));
}

using XmppConnectionManagerWindowTest = ktvpokertest::CFrameworkSuite;

// The root window delivers on its own thread while the manager is destroyed and deleted on this one: Destroy waits
// for the delivery in flight, so none reaches a deleted manager (the sanitizer builds catch one that does).
TEST_F(XmppConnectionManagerWindowTest, DestroyWaitsForADeliveryInFlightBeforeTheManagerGoes)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    CKtvVariant state;
    state.AddToMap("state", 1);
    std::atomic<bool> bStop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&] {
            while (!bStop) {
                pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, state);
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    for (int round = 0; round < 60; ++round) {
        auto upManager = std::make_unique<CXmppConnectionManager>();
        upManager->Initialize();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        upManager->Destroy();
        upManager.reset();
    }
    bStop = true;
    for (std::thread& th : senders)
        th.join();
}

TEST(XmppGlooxConnectionTest, TheCertificateCheckCannotBeSwitchedOffAndNothingIsSentBeforeLogin)
{
    SXmppConnectionParams params;
    auto spConnection = std::make_shared<CXmppGlooxConnection>(params, "master", nullptr);
    spConnection->SetCheckCertificate(false);
#ifndef KTV_POKERLIB_ALLOW_INSECURE_TLS
    EXPECT_TRUE(spConnection->IsCheckingCertificate());
#endif
    EXPECT_FALSE(spConnection->Send(CKtvObject(), "status@game.localhost"));
    // Invalid parameters keep the connection inert.
    EXPECT_FALSE(spConnection->Connect());
    EXPECT_FALSE(spConnection->InitiateReconnection(100));
    EXPECT_TRUE(spConnection->Destroy());
    EXPECT_FALSE(spConnection->Destroy());
}

} // namespace
