// The operator profile against the running sandbox: the bundle's default finds it, its CA makes HTTPS to the
// sandbox succeed with verification on (and without it the same request fails), and the poker manager gives the
// profile's CA to HTTPS and XMPP alike, over the definition's own certificate.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "client/manager/CTalvekPokerManager.h"
#include "client/platform/COperatorProfile.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One HEAD request through a real listener: the HTTP status, or the negated transfer error.
int Head(const std::string& url)
{
    std::mutex mutex;
    std::condition_variable cond;
    bool bDone = false;
    int nResult = 0;
    auto finish = [&](int n) {
        std::lock_guard<std::mutex> lock(mutex);
        nResult = n;
        bDone = true;
        cond.notify_all();
    };
    auto spListener = std::make_shared<CKtvHttpListener2>();
    spListener->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int nStatus) { finish(nStatus); });
    spListener->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int nError, int) { finish(-nError); });
    if (!spListener->HttpHead(url.c_str()))
        return 0;
    std::unique_lock<std::mutex> lock(mutex);
    cond.wait_for(lock, 20s, [&] { return bDone; });
    return nResult;
}

class OperatorProfileSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("ktv-operator-sandbox-" + std::to_string(getpid()));
        fs::create_directories(m_root);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        COperatorProfile::Forget();
    }
    void TearDown() override
    {
        unsetenv("KTV_OPERATOR_FILE");
        CKtvHttpListener2::SetGlobalCABundleFile("");
        COperatorProfile::Forget();
        fs::remove_all(m_root);
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    fs::path m_root;
};

TEST_F(OperatorProfileSandboxTest, TheBundlesDefaultReachesTheSandboxOnlyWithItsCA)
{
    COperatorProfile profile;
    std::string strError;
    ASSERT_TRUE(COperatorProfile::LoadFile(fs::path(KTV_CLIENT_BUNDLE_DIR) / "operator.json", profile, strError))
        << strError;
    EXPECT_EQ(m_state.httpsBase, profile.GetConfigServiceBase());
    EXPECT_EQ(m_state.caFile, profile.GetCAFile());
    EXPECT_EQ(m_state.monitorPassword, profile.GetMonitorPassword());

    // The system store alone does not know the sandbox's CA: verification stays on and refuses it.
    CKtvHttpListener2::SetGlobalCABundleFile("");
    EXPECT_LT(Head(profile.GetReachabilityUrl()), 0);
    CKtvHttpListener2::SetGlobalCABundleFile(profile.GetCAFile().c_str());
    EXPECT_EQ(200, Head(profile.GetReachabilityUrl()));
}

TEST_F(OperatorProfileSandboxTest, ThePokerManagerTrustsTheProfilesCAForHttpsAndXmpp)
{
    const fs::path file = m_root / "operator.json";
    std::ofstream(file) << "{\"configServiceBase\":\"" << m_state.httpsBase << "/t/operator\",\"caFile\":\""
                        << m_state.caFile << "\",\"monitorPassword\":\"" << m_state.monitorPassword << "\"}";
    setenv("KTV_OPERATOR_FILE", file.c_str(), 1);
    ktvpokertest::CHeadlessFramework framework;
    ASSERT_TRUE(framework.IsUp());
    CKtvObject definition;
    CKtvObject certificate;
    certificate.AddParameter("path", "/nonexistent/ca.crt");
    definition.AddChild("ca_certificate", certificate);
    ASSERT_TRUE(CTalvekPokerManager::GetInstance()->Initialize(definition));
    EXPECT_EQ(m_state.caFile, CKtvHttpListener2::GetGlobalCABundleFile().c_str());
    ASSERT_NE(nullptr, CTalvekPokerManager::GetInstance()->GetXmppConnectionManager());
    EXPECT_EQ(m_state.caFile, CTalvekPokerManager::GetInstance()->GetXmppConnectionManager()->GetCAPath().c_str());
    EXPECT_EQ(200, Head(m_state.httpsBase + "/ping"));
    EXPECT_TRUE(CTalvekPokerManager::Destroy());
}

} // namespace
