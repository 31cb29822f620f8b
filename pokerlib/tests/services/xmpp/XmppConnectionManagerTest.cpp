// What the connection manager and the stream connection decide without a server: the heartbeat interval from
// the token, and the certificate check that settings cannot switch off.

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"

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
