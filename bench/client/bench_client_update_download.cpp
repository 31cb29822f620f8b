// The update package download: 64 MiB from the sandbox through the client's update download with its progress
// published and read as the start-up does, against a bare listener download of the same file without progress
// (goal at most 1.10x), clean and resumed after the first half. The resumed flow once hashed the half already on
// disk while the rest arrived (1.16-1.17x pinned to one core, the hash being the whole difference); the part is now
// hashed only where the answer appended nothing or failed, the ends it can decide (0.98-1.00x at load 14-16).
// Starts and stops a sandbox of its own.

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "bench/PairedRatio.h"
#include "client/startup/update/CUpdateDownload.h"
#include "bench/support/CBenchSandboxScript.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace ktvsandbox;

constexpr size_t PACKAGE_BYTES = 64u << 20;
const std::string STATE_DIR = KTV_CLIENT_BENCH_STATE_DIR;

std::string g_strUrl;
fs::path g_root;
std::string g_strServed;

// Waits for one end reported through fn's callback setter.
class CDone {
public:
    void Signal()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDone = true;
        m_cond.notify_all();
    }
    // fnPoll runs between waits of 5 ms, as a message loop reading the progress would.
    template <typename Poll>
    void Wait(Poll fnPoll)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_cond.wait_for(lock, 5ms, [&] { return m_bDone; })) {
            lock.unlock();
            fnPoll();
            lock.lock();
        }
        m_bDone = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bDone = false;
};

void CopyHalf(const std::string& strTarget)
{
    std::ifstream in(g_strServed, std::ios::binary);
    std::string half(PACKAGE_BYTES / 2, '\0');
    in.read(half.data(), static_cast<std::streamsize>(half.size()));
    std::ofstream(strTarget, std::ios::binary | std::ios::trunc) << half;
}

void Download(benchmark::State& state, bool bResume)
{
    auto spOurs = std::make_shared<CKtvHttpListener2>();
    auto spBare = std::make_shared<CKtvHttpListener2>();
    const std::string strOurs = (g_root / "ours.tar.gz").string();
    const std::string strBare = (g_root / "bare.tar.gz").string();
    CDone oursDone;
    CDone bareDone;
    spBare->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) { bareDone.Signal(); });
    spBare->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int) { bareDone.Signal(); });
    int nProgressReads = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            if (bResume)
                CopyHalf(strOurs);
            else
                fs::remove(strOurs);
            CUpdateDownload download(spOurs, g_strUrl, strOurs, "not-the-digest");
            download.SetFinishedCallback([&](CUpdateDownload::SFinished const&) { oursDone.Signal(); });
            if (download.Start() == CUpdateDownload::eRefused)
                throw std::runtime_error("download refused");
            double dFraction = 0;
            oursDone.Wait([&] { nProgressReads += download.TakeProgress(dFraction) ? 1 : 0; });
        },
        [&] {
            if (bResume)
                CopyHalf(strBare);
            else
                fs::remove(strBare);
            const bool bQueued = bResume ? spBare->ResumeDownloadFile(g_strUrl.c_str(), strBare.c_str())
                                         : spBare->HttpDownloadFile(g_strUrl.c_str(), strBare.c_str());
            if (!bQueued)
                throw std::runtime_error("bare download refused");
            bareDone.Wait([] {});
        });
    if (fs::file_size(strOurs) != PACKAGE_BYTES || fs::file_size(strBare) != PACKAGE_BYTES)
        state.SkipWithError("a download came out short");
    state.counters["progress_reads"] = static_cast<double>(nProgressReads) / static_cast<double>(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    if (CBenchSandboxScript::Run("start", STATE_DIR, "--users 1") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    int nResult = 1;
    g_root = fs::temp_directory_path() / ("ktv-bench-update-" + std::to_string(getpid()));
    try {
        fs::create_directories(g_root);
        g_strServed = (g_root / "served.tar.gz").string();
        {
            std::ofstream out(g_strServed, std::ios::binary);
            unsigned int x = 2463534242u;
            std::string block(1 << 16, '\0');
            for (size_t n = 0; n < PACKAGE_BYTES; n += block.size()) {
                for (char& c : block) {
                    x ^= x << 13;
                    x ^= x >> 17;
                    x ^= x << 5;
                    c = static_cast<char>(x & 0xff);
                }
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
            }
        }
        const CSandboxState sandbox = CSandboxState::Load(STATE_DIR + "/state.json");
        CSandboxControl(sandbox).AddHttpRoutes("[{\"owner\":\"bench\",\"path\":\"/t/bench/update/package.tar.gz\","
                                               "\"file\":" + CSandboxControl::Quote(g_strServed) + "}]");
        CKtvHttpListener2::SetGlobalCABundleFile(sandbox.caFile.c_str());
        g_strUrl = sandbox.httpsBase + "/t/bench/update/package.tar.gz";
        benchmark::RegisterBenchmark("update_download_64MiB/clean", Download, false)
            ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("update_download_64MiB/resumed_half", Download, true)
            ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
        nResult = ktvbench::RunAndReport(argc, argv,
                                         {{"update_download_64MiB/clean", 1.10},
                                          {"update_download_64MiB/resumed_half", 1.10}});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    std::error_code ec;
    fs::remove_all(g_root, ec);
    CBenchSandboxScript::Run("stop", STATE_DIR);
    return nResult;
}
