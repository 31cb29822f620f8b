// The update download against the sandbox's file routes: a clean download, a resume after half the package
// (a range request, progress starting at one half), a whole file answered 416 counting as complete, a file
// already complete fetching no bytes, a corrupt package, and an error status.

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
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;

class UpdateDownloadSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner = "update-download-" + std::to_string(getpid());
        m_prefix = "/t/" + m_owner;
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile.c_str());
        m_root = fs::temp_directory_path() / ("ktv-" + m_owner);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cache");
        fs::create_directories(m_root / "served");
        m_served = (m_root / "served" / "ketrapoker-9.9.9.tar.gz").string();
        ASSERT_TRUE(ktvupdatetest::MakePackage(m_root / "work", m_served, "9.9.9", 1 << 20));
        m_md5 = ktvupdatetest::Md5(m_served);
        m_sig = ktvupdatetest::Sign(m_served);
        m_local = (m_root / "cache" / "ketrapoker-9.9.9.tar.gz").string();
        Serve("/update/ketrapoker-9.9.9.tar.gz", m_served);
    }
    void TearDown() override
    {
        m_control.RemoveHttpRoutes(m_owner);
        fs::remove_all(m_root);
    }

    void Serve(const std::string& path, const std::string& file)
    {
        m_control.AddHttpRoutes("[{\"owner\":" + CSandboxControl::Quote(m_owner) + ",\"path\":" +
                                CSandboxControl::Quote(m_prefix + path) + ",\"file\":" +
                                CSandboxControl::Quote(file) + "}]");
    }
    std::string Url(const std::string& path) const { return m_state.httpsBase + m_prefix + path; }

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
    std::string Bytes(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    CSandboxState m_state = CSandboxState::Load();
    CSandboxControl m_control{m_state};
    std::shared_ptr<CKtvHttpListener2> m_spListener = std::make_shared<CKtvHttpListener2>();
    std::string m_owner;
    std::string m_prefix;
    fs::path m_root;
    std::string m_served;
    std::string m_local;
    std::string m_md5;
    std::string m_sig;
};

TEST_F(UpdateDownloadSandboxTest, CleanDownloadVerifies)
{
    CUpdateDownload download(m_spListener, Url("/update/ketrapoker-9.9.9.tar.gz"), m_local, m_md5);
    const CUpdateDownload::SFinished finished = Run(download, CUpdateDownload::eCleanQueued);
    EXPECT_TRUE(finished.bComplete);
    EXPECT_FALSE(finished.bResumed);
    EXPECT_EQ(finished.nHttpStatus, 200);
    EXPECT_DOUBLE_EQ(download.Progress(), 1.0);
    EXPECT_EQ(CUpdateDownload::VerifyForLaunch(m_local, m_md5, m_sig), CUpdateDownload::eVerified);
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
    EXPECT_EQ(CUpdateDownload::Verify(m_local, m_md5, m_sig), CUpdateDownload::eVerified);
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
        EXPECT_EQ(CUpdateDownload::Verify(m_local, m_md5, m_sig), CUpdateDownload::eCorrupt);
        EXPECT_EQ(CUpdateDownload::Verify(m_local, ktvupdatetest::Md5(m_local), m_sig),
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
