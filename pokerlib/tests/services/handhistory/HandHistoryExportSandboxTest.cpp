// The hand-history exporter against the sandbox's HTTPS service: the list fetched with every status, a request
// accepted and listed, the result file downloaded into the exporter folder with its progress and notice, and a
// logout during a download that aborts it without a failure notice.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/services/handhistory/support/CHandHistoryExportFixture.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using Record = IKtvPokerHandHistoryExportService::SDownloadRequestRecord;

// Each test runs a CTestExportService against a real listener pool, so its requests travel over
// HTTPS to routes that the test itself has put into the sandbox. Route registers an answer, a call
// on the service starts a transfer, and WaitFor polls the messages the service has posted until
// the awaited id shows up. Everything a test creates carries its owner name, from the base URL to
// the scratch folder. SetUp builds from the configuration and the pool up to the service, and
// TearDown takes the service down first.
class HandHistoryExportSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bundle has to be in place before the first transfer, since the sandbox's HTTPS
        // certificate is checked against it.
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        static std::atomic<int> s_nRun{0};
        // Process id and counter keep runs apart: the first test of process 4321 gets "hh-4321-1",
        // so test processes running side by side share neither routes nor folders.
        m_strOwner = "hh-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun);
        m_root = fs::path(KTV_SANDBOX_SCRATCH_DIR) / m_strOwner;
        fs::remove_all(m_root);
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        // The service appends its own paths to this address, so a list fetch arrives at
        // "/t/<owner>/poker/handhistory/get_hh_exports", which is the path Route registers.
        m_spDatabase->m_config.m_values.AddToMap("pokercapi", TKtvString<char>(Base()));
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        ktvpokertest::OfferPoolService(m_pool);
        m_localizer.Labels({{"lobby.historyView.downloads.notification.subject", "Downloads"},
                            {"lobby.historyView.downloads.notification.body.downloadCompleted", "Done"},
                            {"lobby.historyView.downloads.notification.body.downloadFailed", "Failed"}});
        m_spService = std::make_unique<ktvpokertest::CTestExportService>();
        // Set before InitializeService, because the feeder and exporter folders are derived from
        // it there.
        m_spService->m_strDocuments = (m_root / "docs").string();
        ASSERT_TRUE(m_spService->InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_spService->StartService());
    }
    void TearDown() override
    {
        // The service goes while the pool and the application factory still exist. TearDown also
        // runs after a failed assertion in SetUp, when this pointer may still be null; reset()
        // accepts that.
        m_spService.reset();
        CKtvPokerLibApplicationFactory::Reset();
        m_pool.DestroyService();
        m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
        fs::remove_all(m_root);
    }
    std::string Base() const { return m_state.httpsBase + "/t/" + m_strOwner; }
    // strPath is relative to Base(). strMembers is pasted into the JSON object as it stands, so it
    // must be a list of members without braces, such as "body": "late".
    void Route(const std::string& strMethod, const std::string& strPath, const std::string& strMembers)
    {
        m_control.Call("POST", "/_sandbox/http/routes",
                       "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(m_strOwner) + ",\"method\":\"" + strMethod +
                           "\",\"path\":" + CSandboxControl::Quote("/t/" + m_strOwner + strPath) + "," + strMembers +
                           "}]}");
    }
    // Starts from a fresh vector, so an empty result means that the service put nothing in: with a
    // stale list the call only starts a fetch.
    std::vector<Record> List()
    {
        std::vector<Record> vecRequests;
        m_spService->GetExportRequests(vecRequests);
        return vecRequests;
    }
    // Polls up to 2000 times with 10 ms between, about 20 seconds, and returns as soon as the
    // count is reached. nCount is the total since the service was created, not the number of new
    // messages.
    bool WaitFor(int nId, size_t nCount)
    {
        for (int i = 0; i < 2000; ++i) {
            size_t nSeen = 0;
            for (const auto& outcome : m_spService->WaitFor(0, {}))
                nSeen += outcome.nId == nId;
            if (nSeen >= nCount)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Counts without waiting, so a check for zero is only meaningful after the test has given the
    // message time to arrive.
    size_t CountOf(int nId)
    {
        size_t nSeen = 0;
        for (const auto& outcome : m_spService->WaitFor(0, {}))
            nSeen += outcome.nId == nId;
        return nSeen;
    }

    // Must stay above m_control, which is initialised from it; members are constructed in the
    // order of their declaration.
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    CSandboxControl m_control{m_state};
    std::string m_strOwner;
    fs::path m_root;
    std::shared_ptr<ktvpokertest::CHandHistoryDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CHandHistoryDatabase>();
    CHttpListenerPoolService m_pool;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<ktvpokertest::CTestExportService> m_spService;
};

TEST_F(HandHistoryExportSandboxTest, TheListIsFetchedAndAReadyFileIsDownloaded)
{
    const std::string strFileUrl = Base() + "/files/export-7.txt";
    Route("POST", "/poker/handhistory/get_hh_exports",
          "\"json\": {\"status\": \"ok\", \"exports\": [{\"id\": 5, \"status\": \"queued\"}, "
          "{\"id\": 6, \"status\": \"processing\"}, {\"id\": 7, \"status\": \"ready\", \"fileurl\": " +
              CSandboxControl::Quote(strFileUrl) + "}, {\"id\": 8, \"status\": \"failed\"}, {\"id\": 9, \"status\": "
              "\"expired\"}]}");
    Route("GET", "/files/export-7.txt", "\"body\": \"Hand #1\\nHand #2\\n\"");
    EXPECT_TRUE(List().empty()) << "stale after the login: fetched first";
    // 108745 tells that the fetched list has been taken over; only then does List() return
    // entries.
    ASSERT_TRUE(WaitFor(108745, 1));
    const std::vector<Record> vecList = List();
    // Five entries were sent and the expired one is left out, so id 7 stands at index 2.
    ASSERT_EQ(4u, vecList.size());
    EXPECT_EQ("ready", std::string(vecList[2].m_strStatus.c_str()));
    const auto vecFetches = m_control.HttpRequests({{"method", "POST"}, {"path", "/t/" + m_strOwner + "/poker/handhistory/get_hh_exports"}});
    // The second List() was answered from the current list and caused no further post.
    ASSERT_EQ(1u, vecFetches.size());

    ASSERT_TRUE(m_spService->DownloadExportResultFile(7));
    ASSERT_TRUE(WaitFor(110212, 1));
    // The file name is the last segment of the file's URL.
    const fs::path file = fs::path(m_spService->GetExporterFolder().c_str()) / "export-7.txt";
    EXPECT_EQ("Hand #1\nHand #2\n", ktvpokertest::ReadFile(file));
    IKtvPokerHandHistoryExportService::SDownloadProgress progress;
    EXPECT_FALSE(m_spService->GetDownloadProgressData(7, progress)) << "the download is over";
}

TEST_F(HandHistoryExportSandboxTest, AnAcceptedRequestIsListedUntilTheNextFetch)
{
    Route("POST", "/poker/handhistory/request_hh_export", "\"json\": {\"status\": \"ok\"}");
    ASSERT_TRUE(m_spService->RequestExport("holdem", 1800000000, 1800086400));
    ASSERT_TRUE(WaitFor(108748, 1)) << "no cooldown configured: the reset follows the acceptance";
    // The acceptance itself announces a changed list, although no list was fetched in this test.
    EXPECT_EQ(1u, CountOf(108745));
    const auto vecPosts = m_control.HttpRequests(
        {{"method", "POST"}, {"path", "/t/" + m_strOwner + "/poker/handhistory/request_hh_export"}}, 1, 5s);
    ASSERT_EQ(1u, vecPosts.size());
    EXPECT_NE(std::string::npos, vecPosts[0].body.find("\"periodstart\":1800000000"));
    EXPECT_FALSE(m_spService->IsExportRequestAllowed()) << "the local entry is queued";
}

TEST_F(HandHistoryExportSandboxTest, ALogoutDuringADownloadAbortsItWithoutAFailureNotice)
{
    const std::string strFileUrl = Base() + "/files/slow.txt";
    Route("POST", "/poker/handhistory/get_hh_exports",
          "\"json\": {\"status\": \"ok\", \"exports\": [{\"id\": 3, \"status\": \"ready\", \"fileurl\": " +
              CSandboxControl::Quote(strFileUrl) + "}]}");
    // The answer is held back for four seconds, so that the logout falls into the running
    // transfer.
    Route("GET", "/files/slow.txt", "\"delayMs\": 4000, \"body\": \"late\"");
    // Called only for the fetch it starts; the returned list is still empty.
    List();
    ASSERT_TRUE(WaitFor(108745, 1));
    ASSERT_TRUE(m_spService->DownloadExportResultFile(3));
    std::this_thread::sleep_for(200ms);
    m_spService->OnMessage(nullptr, 108992, CKtvVariant());
    // Together with the 200 ms before the logout this makes 4.7 seconds, longer than the 4 second
    // delay. A transfer that had not been aborted would have ended by now and left its notice or
    // its file.
    std::this_thread::sleep_for(4500ms);
    EXPECT_EQ(0u, CountOf(110212)) << "no failure notice for an aborted download";
    EXPECT_TRUE(m_spService->IsRequestsListStale());
    EXPECT_FALSE(fs::exists(fs::path(m_spService->GetExporterFolder().c_str()) / "slow.txt"));
}

} // namespace
} // namespace ktvpokerlib
