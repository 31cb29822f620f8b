// File downloads past their bound, from a loopback HTTPS server, at bodies of 1, 10 and 100 times the bound (and one
// that never ends), each size's time to refusal printed as a growth per x10 against the goal of 11x (linear; a bound
// that holds keeps it near 1x), beside the bare baseline: plain libcurl downloading a body of exactly the bound into
// a file (a new connection each time, as the listener makes):
// - gzip: a small gzip body inflating to the size (bytes counted inflated), against the bound's worth of zeros;
// - stream: a chunked body of the size (no length announced), against the bound's worth of the same bytes;
// - endless: a chunked body that never ends, against the bound's worth of the same bytes.
// The bound is 4 MiB here; the update package's download is bounded the same way at its own cap.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/tests/support/CKtvHttpsTestServer.h"

namespace {

constexpr long long kBound = 4ll << 20;

CKtvHttpsTestServer* g_pServer = nullptr;

std::string TempPath(const char* pszName)
{
    return g_pServer->TempDir() + "/" + pszName;
}

// One listener's downloads, each waited for until its callback reports how it ended.
class CBoundedDownloads {
public:
    CBoundedDownloads()
    {
        m_listener.SetHttpRequestCompleteCallback([this](CKtvHttpListener2*, int) { End(0); });
        m_listener.SetHttpRequestErrorCallback([this](CKtvHttpListener2*, int nResult, int) { End(nResult); });
    }
    // The transfer result of one download into the file (0: complete).
    int Download(const std::string& strUrl, const std::string& strFile)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bEnded = false;
        if (!m_listener.HttpDownloadFile(strUrl.c_str(), strFile.c_str(), kBound))
            return -1;
        m_cond.wait(lock, [this] { return m_bEnded; });
        return m_nResult;
    }

private:
    void End(int nResult)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nResult = nResult;
        m_bEnded = true;
        m_cond.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bEnded = false;
    int m_nResult = 0;
    CKtvHttpListener2 m_listener;
};

size_t WriteToFile(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    return std::fwrite(pData, nSize, nCount, static_cast<FILE*>(pUser));
}

// Plain libcurl: a new handle and connection, trusting only the test CA, the body (inflated) written into a file;
// the bytes the file holds afterwards, or -1 when the transfer failed.
long long BareDownload(const std::string& strUrl, const std::string& strFile)
{
    FILE* pFile = std::fopen(strFile.c_str(), "wb");
    if (!pFile)
        return -1;
    CURL* pCurl = curl_easy_init();
    curl_easy_setopt(pCurl, CURLOPT_URL, strUrl.c_str());
    curl_easy_setopt(pCurl, CURLOPT_CAINFO, g_pServer->CaFile().c_str());
    curl_easy_setopt(pCurl, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, pFile);
    const CURLcode result = curl_easy_perform(pCurl);
    curl_easy_cleanup(pCurl);
    const long long llBytes = std::ftell(pFile);
    std::fclose(pFile);
    return result == CURLE_OK ? llBytes : -1;
}

// Each turn downloads the path given the size past the bound (refused with result 63) and, bare, the path given
// exactly the bound (complete).
void PastTheBound(benchmark::State& state, const char* pszPath, bool bSized)
{
    const long long llTimes = state.range(0);
    const std::string strPast = bSized ? pszPath + std::to_string(llTimes * kBound + 1) : pszPath;
    const std::string strExact = std::string(bSized ? pszPath : "/stream/") + std::to_string(kBound);
    const std::string strFile = TempPath("bounded.bin");
    const std::string strBareFile = TempPath("bare.bin");
    CBoundedDownloads downloads;
    int nRefused = 0, nOther = 0;
    long long llBareShort = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            const int nResult = downloads.Download(g_pServer->Url(strPast), strFile);
            (nResult == 63 ? nRefused : nOther) += 1;
        },
        [&] { llBareShort += BareDownload(g_pServer->Url(strExact), strBareFile) != kBound; });
    if (nOther > 0 || nRefused == 0)
        state.SkipWithError("a download past the bound was not refused with result 63");
    else if (llBareShort > 0)
        state.SkipWithError("a bare download did not bring the bound's bytes");
    else if (std::filesystem::exists(strFile))
        state.SkipWithError("a refused download left a file");
}

void Gzip(benchmark::State& state)
{
    PastTheBound(state, "/gzipbomb/", true);
}

void Stream(benchmark::State& state)
{
    PastTheBound(state, "/stream/", true);
}

void Endless(benchmark::State& state)
{
    PastTheBound(state, "/endless", false);
}

} // namespace

int main(int argc, char** argv)
{
    // The server's certificates and the downloads go into the benchmark's own folder.
    std::filesystem::create_directories(KTV_SHARED_BENCH_HTTP_STATE_DIR);
    setenv("TMPDIR", KTV_SHARED_BENCH_HTTP_STATE_DIR, 1);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CKtvHttpsTestServer server;
    std::string strError;
    if (!server.Start(strError)) {
        std::fprintf(stderr, "the loopback HTTPS server did not start: %s\n", strError.c_str());
        return 1;
    }
    g_pServer = &server;
    CKtvHttpListener2::SetGlobalCABundleFile(server.CaFile());
    for (auto [pszName, fn] : {std::pair{"download_bound/gzip", &Gzip}, std::pair{"download_bound/stream", &Stream}})
        benchmark::RegisterBenchmark(pszName, fn)
            ->Arg(1)
            ->Arg(10)
            ->Arg(100)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("download_bound/endless", Endless)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReportGrowth(argc, argv, 11.0);
    CKtvHttpListener2::SetGlobalCABundleFile("");
    g_pServer = nullptr;
    server.Stop();
    curl_global_cleanup();
    return nResult;
}
