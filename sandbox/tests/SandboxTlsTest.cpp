// The sandbox's broken certificates are refused by a client that accepts only CertOk, each for its own
// reason, while the good certificate on the same server and port passes.

#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace ktvsandbox {
namespace {

struct TlsCase {
  const char* domain;  // key of the virtual host in the sandbox state
  int expectedFlag;    // gloox::CertStatus bit that must be set, or 0 for a valid certificate
};

class SandboxTlsTest : public ::testing::TestWithParam<TlsCase> {};

TEST_P(SandboxTlsTest, CertificateIsJudgedByItsStatus) {
  const CSandboxState state = CSandboxState::Load();
  SSandboxXmppOptions options = CSandboxXmppClient::UserOptions(state, 0, "tls-" + std::to_string(getpid()));
  options.domain = state.domains.at(GetParam().domain);
  CSandboxXmppClient client(options);

  const bool loggedIn = client.Connect(std::chrono::milliseconds(10000));

  if (GetParam().expectedFlag == 0) {
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(client.LastCertStatus(), gloox::CertOk);
  } else {
    EXPECT_FALSE(loggedIn);
    ASSERT_NE(client.LastCertStatus(), -1) << "no certificate was checked";
    EXPECT_TRUE(client.LastCertStatus() & GetParam().expectedFlag) << "status " << client.LastCertStatus();
    EXPECT_EQ(client.LastError(), gloox::ConnTlsFailed);
  }
}

INSTANTIATE_TEST_SUITE_P(Certificates, SandboxTlsTest,
                         ::testing::Values(TlsCase{"master", 0}, TlsCase{"untrusted", gloox::CertSignerUnknown},
                                           TlsCase{"wrongHost", gloox::CertWrongPeer},
                                           TlsCase{"expired", gloox::CertExpired}),
                         [](const auto& info) { return std::string(info.param.domain); });

}  // namespace
}  // namespace ktvsandbox
