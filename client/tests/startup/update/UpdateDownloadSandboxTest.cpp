// The update download against the sandbox's file routes: a clean download, a resume after half the package
// (a range request, progress starting at one half), a whole file answered 416 counting as complete, a file
// already complete fetching no bytes, a whole part ending a failed resume complete, a corrupt package, an error
// status, and a start right after a stopped one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include "client/startup/update/CUpdateDownload.h"
#include "client/tests/startup/update/support/UpdateTestPackage.h"
#include "client/tests/support/CSandboxUpdateTest.h"
#include "sandbox/support/CSandboxControl.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;

class UpdateDownloadSandboxTest : public ktvclienttest::CSandboxUpdateTest {
protected:
    void SetUp() override { ServePackage("update-download"); }

    // Starts the download and waits for its end.
    CUpdateDownload::SFinished Run(CUpdateDownload& download, CUpdateDownload::eStart expected)
    {
        std::mutex mutex;
        std::condition_variable cond;
        bool bDone = false;
        CUpdateDownload::SFinished finished;
        download.SetFinishedCallback([&](CUpdateDownload::SFinished const& result) {
            std::lock_guard<std::mutex> lock(mutex);
            finished = result;
            bDone = true;
            cond.notify_all();
        });
        EXPECT_EQ(download.Start(), expected);
        {
            std::unique_lock<std::mutex> lock(mutex);
            EXPECT_TRUE(cond.wait_for(lock, 60s, [&] { return bDone; })) << "the download ends";
        }
        // Not under the lock the callback takes: the callback runs under the download's own lock.
        download.SetFinishedCallback(nullptr);
        std::lock_guard<std::mutex> lock(mutex);
        return finished;
    }
};

TEST_F(UpdateDownloadSandboxTest, CleanDownloadVerifies)
{
    CUpdateDownload download(m_spListener, Url("/update/ketrapoker-9.9.9.tar.gz"), m_local, m_md5);
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eCleanQueued);
    EXPECT_TRUE(finished.bComplete);
    EXPECT_FALSE(finished.bResumed);
    EXPECT_EQ(finished.nHttpStatus, 200);
    EXPECT_DOUBLE_EQ(download.Progress(), 1.0);
    EXPECT_EQ(CUpdateDownload::VerifyForLaunch(m_local, m_md5, kPackageVersion, m_sig), CUpdateDownload::eVerified);
}

// A download started right after one was stopped while its server had not answered yet (the exit question's "No"
// starts it again): the listener stays busy until the stopped transfer's next progress report, and the new start
// waits for it instead of being refused.
TEST_F(UpdateDownloadSandboxTest, AStartRightAfterAStoppedTransferWaitsForTheListener)
{
    Serve("/update/slow.tar.gz", m_served, ",\"delayMs\":5000");
    auto upStopped = std::make_unique<CUpdateDownload>(m_spListener, Url("/update/slow.tar.gz"), m_local, m_md5);
    ASSERT_EQ(upStopped->Start(), CUpdateDownload::eCleanQueued);
    ASSERT_EQ(m_control.HttpRequests({{"method", "GET"}, {"path", m_prefix + "/update/slow.tar.gz"}}, 1, 10s).size(),
              1u)
        << "the transfer reached its server";
    upStopped.reset();
    CUpdateDownload download(m_spListener, Url("/update/ketrapoker-9.9.9.tar.gz"), m_local, m_md5);
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eCleanQueued);
    EXPECT_TRUE(finished.bComplete);
    EXPECT_EQ(CUpdateDownload::VerifyForLaunch(m_local, m_md5, kPackageVersion, m_sig), CUpdateDownload::eVerified);
}

TEST_F(UpdateDownloadSandboxTest, HalfOnDiskIsResumedWithARange)
{
    const std::string whole = Bytes(m_served);
    const size_t half = whole.size() / 2;
    std::ofstream(m_local, std::ios::binary) << whole.substr(0, half);
    CUpdateDownload download(m_spListener, Url("/update/ketrapoker-9.9.9.tar.gz"), m_local, m_md5);
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eResumeQueued);
    EXPECT_TRUE(finished.bComplete);
    EXPECT_TRUE(finished.bResumed);
    EXPECT_EQ(finished.nHttpStatus, 206);
    EXPECT_EQ(download.ResumeOffset(), static_cast<long long>(half));
    EXPECT_GE(download.FirstProgress(), 0.495) << "the bytes already there count";
    EXPECT_EQ(CUpdateDownload::Verify(m_local, m_md5, kPackageVersion, m_sig), CUpdateDownload::eVerified);
    const auto requests = m_control.HttpRequests(
        {{"method", "GET"}, {"path", m_prefix + "/update/ketrapoker-9.9.9.tar.gz"}}, 1, 5000ms);
    ASSERT_EQ(requests.size(), 1u);
    const auto range = requests[0].headers.find("Range");
    ASSERT_NE(range, requests[0].headers.end());
    EXPECT_EQ(range->second, "bytes=" + std::to_string(half) + "-");
}

TEST_F(UpdateDownloadSandboxTest, WholeFileAnsweredFourSixteenIsComplete)
{
    fs::copy_file(m_served, m_local);
    // An expected digest that does not match what is on disk: the file is resumed and the server has no more.
    CUpdateDownload download(m_spListener, Url("/update/ketrapoker-9.9.9.tar.gz"), m_local,
                             "00000000000000000000000000000000");
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eResumeQueued);
    EXPECT_TRUE(finished.bComplete);
    EXPECT_TRUE(finished.bResumed);
    EXPECT_EQ(finished.nHttpStatus, 416);
    EXPECT_EQ(Bytes(m_local), Bytes(m_served)) << "the file is left whole";
}

TEST_F(UpdateDownloadSandboxTest, CompleteFileFetchesNoBytes)
{
    fs::copy_file(m_served, m_local);
    CUpdateDownload download(m_spListener, Url("/update/ketrapoker-9.9.9.tar.gz"), m_local, m_md5);
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eResumeQueued);
    EXPECT_TRUE(finished.bComplete);
    EXPECT_TRUE(finished.bWasWhole) << "the part on disk had the expected digest";
    EXPECT_EQ(Bytes(m_local), Bytes(m_served)) << "nothing appended";
    const auto requests =
        m_control.HttpRequests({{"path", m_prefix + "/update/ketrapoker-9.9.9.tar.gz"}}, 1, 5000ms);
    ASSERT_EQ(requests.size(), 1u);
    const auto range = requests[0].headers.find("Range");
    ASSERT_NE(range, requests[0].headers.end());
    EXPECT_EQ(range->second, "bytes=" + std::to_string(fs::file_size(m_served)) + "-") << "only past the end";
}

// A part already whole is hashed where the answer can end the download without its bytes: a failed resume (the
// route missing) still ends complete, and nothing is deleted.
TEST_F(UpdateDownloadSandboxTest, AWholePartMakesAFailedResumeComplete)
{
    fs::copy_file(m_served, m_local);
    CUpdateDownload download(m_spListener, Url("/update/missing.tar.gz"), m_local, m_md5);
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eResumeQueued);
    EXPECT_EQ(finished.nHttpStatus, 404);
    EXPECT_TRUE(finished.bResumed);
    EXPECT_TRUE(finished.bWasWhole);
    EXPECT_TRUE(finished.bComplete);
    EXPECT_EQ(Bytes(m_local), Bytes(m_served)) << "the whole part is kept";
}

TEST_F(UpdateDownloadSandboxTest, CorruptAndMissingPackages)
{
    const std::string corrupt = (m_root / "served" / "corrupt.tar.gz").string();
    std::string bytes = Bytes(m_served);
    bytes[bytes.size() / 3] ^= 0x40;
    std::ofstream(corrupt, std::ios::binary) << bytes;
    Serve("/update/corrupt.tar.gz", corrupt);
    {
        CUpdateDownload download(m_spListener, Url("/update/corrupt.tar.gz"), m_local, m_md5);
        EXPECT_TRUE(Run(download, CUpdateDownload::eCleanQueued).bComplete);
        EXPECT_EQ(CUpdateDownload::Verify(m_local, m_md5, kPackageVersion, m_sig), CUpdateDownload::eCorrupt);
        EXPECT_EQ(CUpdateDownload::Verify(m_local, ktvupdatetest::Md5(m_local), kPackageVersion, m_sig),
                  CUpdateDownload::eBadSignature)
            << "a package matching the document's MD5 still needs the release signature";
    }
    fs::remove(m_local);
    Serve("/update/missing.tar.gz", corrupt + ".missing");
    CUpdateDownload download(m_spListener, Url("/update/missing.tar.gz"), m_local, m_md5);
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eCleanQueued);
    EXPECT_FALSE(finished.bComplete);
    EXPECT_EQ(finished.nHttpStatus, 404);
    EXPECT_FALSE(fs::exists(m_local)) << "nothing is left behind";
}

} // namespace
