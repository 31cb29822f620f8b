/*
 * Drives CKtvHttpListener2 against a local HTTPS test server and checks the outcomes the listener
 * reports. A call such as HttpGet puts a request in the listener's queue; a worker thread runs the
 * queue in order and reports through the complete or the error callback. Recorder copies what
 * those callbacks see, and the test thread waits for the copies. Timeouts and similar settings are
 * refused during a worker run, so tests set them before queueing or after WaitUntilIdle. The CA
 * bundle and the global user agent are shared by the process and cleared after each test.
 */
#include "shared/http/CKtvHttpListener2.h"
#include "shared/http/CKtvTrustStoreCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shared/tests/support/CKtvClosedPort.h"
#include "shared/tests/support/CKtvHttpsTestServer.h"
#include "shared/tests/support/CKtvStalledListener.h"

using Str = TKtvString<char>;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace
{

// An upper limit for tests that hang: the waits end as soon as their condition holds, so a passing
// test does not spend it.
constexpr auto kWait = std::chrono::seconds(30);

// What one callback reported, read inside the callback as the listener asks.
struct SCallbackOutcome
{
    bool bComplete = false;
    // Stays 0 for a completed request; otherwise it holds the value given to the error callback.
    int nResult = 0;
    int nStatus = 0;
    long long llOperationId = 0;
    std::string strBody;
    std::string strHeaders;
    // The thread the callback ran on, which lets a test prove that it was the worker and not the
    // caller.
    std::thread::id thread;
};

// Records every completion and error of a listener and lets the test wait for them. Declare it before the listener:
// a listener destroyed mid-transfer still reports the abort.
class Recorder
{
public:
    void Attach(CKtvHttpListener2& listener)
    {
        // Both callbacks capture this recorder. CKtvHttpListener2::Reset removes them, so a
        // listener that was reset needs a new Attach.
        listener.SetHttpRequestCompleteCallback([this](CKtvHttpListener2* p, int status) { Add(p, true, 0, status); });
        listener.SetHttpRequestErrorCallback(
            [this](CKtvHttpListener2* p, int result, int status) { Add(p, false, result, status); });
    }

    // Waits until n outcomes have arrived and returns them all.
    std::vector<SCallbackOutcome> WaitFor(size_t n)
    {
        // n counts from the recorder's first outcome, not from the last call: after WaitFor(2),
        // WaitFor(3) waits for one more. When the time runs out the result holds fewer than n, so
        // its size has to be checked before indexing. The copy is made under the lock and stays
        // valid while the worker adds more.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, kWait, [&] { return m_vecOutcomes.size() >= n; });
        return m_vecOutcomes;
    }
    SCallbackOutcome WaitForOne()
    {
        auto all = WaitFor(1);
        // On timeout result and status are -1, which no expectation here uses, rather than the 0
        // that goes with success.
        return all.empty() ? SCallbackOutcome{false, -1, -1, 0, "", "", {}} : all.front();
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecOutcomes.size();
    }

private:
    void Add(CKtvHttpListener2* pListener, bool bComplete, int nResult, int nStatus)
    {
        // The getters describe the request being reported, so everything is copied here, on the
        // worker, before the listener goes on to the next one. The mutex is taken afterwards and
        // covers just the shared list.
        SCallbackOutcome o;
        o.bComplete = bComplete;
        o.nResult = nResult;
        o.nStatus = nStatus;
        o.llOperationId = pListener->GetHttpOperationRequestId();
        auto const& body = pListener->GetResponseData();
        auto const& headers = pListener->GetHeaderData();
        o.strBody.assign(reinterpret_cast<char const*>(body.data()), body.size());
        o.strHeaders.assign(reinterpret_cast<char const*>(headers.data()), headers.size());
        o.thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecOutcomes.push_back(std::move(o));
        m_cv.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SCallbackOutcome> m_vecOutcomes;
};

// The bytes the test server's /bytes/N path serves.
std::string Pattern(size_t nStart, size_t nEnd)
{
    // Byte i is i % 251, counted from the start of the resource: byte 1000 is 247 and byte 1024 is
    // 20. As 251 does not divide the usual block sizes, a block that is lost, doubled or misplaced
    // shows up as a difference.
    std::string out;
    for (size_t i = nStart; i < nEnd; ++i)
        out.push_back(static_cast<char>(i % 251));
    return out;
}

std::string ReadWholeFile(std::string const& strPath)
{
    // A file that cannot be opened reads as an empty text, so a comparison with "" would not tell
    // a missing file from an empty one.
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rewrites the file at strPath in place with the given PEM files, one after another.
std::string WriteBundle(std::string const& strPath, std::vector<std::string> const& vecPems)
{
    // Truncates instead of using a new name: the tests need the same path with other content. The
    // stream is closed on return, so the bytes are written out before the caller queues anything.
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    for (std::string const& strPem : vecPems)
        out << ReadWholeFile(strPem);
    return strPath;
}

// Waits until the listener's worker run has ended: setters refuse while it is busy.
bool WaitUntilIdle(CKtvHttpListener2& listener)
{
    // The setter serves as the question: it is tried until it is accepted. A callback arrives
    // before the run has ended, which is why a received outcome is not enough. As a side effect
    // the timeout is 30 afterwards; a test that wants another value has to set it after this call.
    auto const deadline = std::chrono::steady_clock::now() + kWait;
    while (!listener.SetTimeoutValue(30)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Whether the listener's transfer has received bytes yet, from its progress callback. Declared before the listener,
// so that it outlives the callback.
class ReceivingLatch
{
public:
    void Attach(CKtvHttpListener2& listener)
    {
        // The third argument is the number of bytes received so far. The flag is set at the first
        // report above 0 and is not cleared, so a Wait that comes late returns at once.
        listener.SetHttpRequestProgressCallback([this](CKtvHttpListener2*, long long, long long now, long long, long long) {
            if (now > 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bReceiving = true;
                m_cv.notify_all();
            }
        });
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kWait, [&] { return m_bReceiving; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bReceiving = false;
};

// Shares one server among the tests of the suite, as it is held in static members. The server's
// temp folder is shared too, and two tests count files by name prefix, so another test must not
// leave a file whose name begins with "bounded.bin" or "kept.bin".
class CKtvHttpListener2Test : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ms_pServer = new CKtvHttpsTestServer;
        // When the start fails, the error text is kept and the pointer goes back to null, which
        // SetUp checks: a test then fails with that text instead of using a server that is not
        // there.
        if (!ms_pServer->Start(*ms_pStartError)) {
            delete ms_pServer;
            ms_pServer = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete ms_pServer;
        ms_pServer = nullptr;
    }
    void SetUp() override
    {
        // A failed assertion here skips the test body, so Url and TempPath can use the pointer
        // without a check.
        ASSERT_NE(ms_pServer, nullptr) << *ms_pStartError;
        CKtvHttpListener2::SetGlobalCABundleFile(ms_pServer->CaFile());
    }
    void TearDown() override
    {
        // Both settings belong to the class, not to a listener; left as they are, they would carry
        // over into the next test.
        CKtvHttpListener2::SetGlobalCABundleFile("");
        CKtvHttpListener2::SetGlobalUserAgent("");
    }

    static std::string Url(std::string const& strPath) { return ms_pServer->Url(strPath); }
    static std::string TempPath(std::string const& strName) { return ms_pServer->TempDir() + "/" + strName; }

    // Runs one request queued by fnQueue on a fresh listener and returns its outcome.
    template <typename F>
    SCallbackOutcome RunOne(F fnQueue)
    {
        // The recorder comes first and is therefore destroyed last, after a listener whose worker
        // may still report. A new listener also brings no cookies and no kept connection, so one
        // RunOne does not influence the next through them.
        Recorder recorder;
        CKtvHttpListener2 listener;
        recorder.Attach(listener);
        EXPECT_TRUE(fnQueue(listener));
        return recorder.WaitForOne();
    }

    static CKtvHttpsTestServer* ms_pServer;
    static std::string* ms_pStartError;
};

CKtvHttpsTestServer* CKtvHttpListener2Test::ms_pServer = nullptr;
std::string* CKtvHttpListener2Test::ms_pStartError = new std::string;

} // namespace

TEST_F(CKtvHttpListener2Test, GetBuildsTheQueryFromParameters)
{
    CKtvParameterSet params;
    params.AddParameter("a", 1);
    params.AddParameter("b", "2");
    CKtvParameterSet const empty;
    struct {
        char const* path;
        CKtvParameterSet const* params;
        char const* requested;
    } const cases[] = {
        {"/echo/x/", &params, "GET /echo/x?a=1&b=2\n"},
        {"/echo/x//", &params, "GET /echo/x?a=1&b=2\n"},
        {"/echo/x/", &empty, "GET /echo/x/\n"},
        {"/echo/x/", nullptr, "GET /echo/x/\n"},
    };
    // Parameters remove all closing slashes before the "?": "/echo/x//" becomes "/echo/x?a=1&b=2".
    // With an empty set or none the path goes out unchanged, slash included, and no bare "?" is
    // added.
    for (auto const& c : cases) {
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url(c.path), c.params); });
        EXPECT_TRUE(o.bComplete) << c.path << " result " << o.nResult;
        EXPECT_EQ(o.nStatus, 200);
        EXPECT_THAT(o.strBody, StartsWith(c.requested));
    }
}

TEST_F(CKtvHttpListener2Test, SendsHeaderLinesUserAgentAndEncodings)
{
    std::vector<Str> const headers = {"X-Ktv-Test: yes", "Accept: text/plain"};
    CKtvHttpListener2::SetGlobalUserAgent("global-agent/1");
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo"), nullptr, &headers); });
    EXPECT_THAT(o.strBody, HasSubstr("X-Ktv-Test: yes\n"));
    EXPECT_THAT(o.strBody, HasSubstr("Accept: text/plain\n"));
    // Sent without being asked for, since the listener decodes such answers itself, as the gzip
    // test shows.
    EXPECT_THAT(o.strBody, HasSubstr("Accept-Encoding: gzip, deflate\n"));
    EXPECT_THAT(o.strBody, HasSubstr("User-Agent: global-agent/1\n"));

    // The listener's own agent wins over the global one, which is still set at this point.
    o = RunOne([&](CKtvHttpListener2& l) {
        l.SetUserAgent("own-agent/2");
        return l.HttpGet(Url("/echo"));
    });
    EXPECT_THAT(o.strBody, HasSubstr("User-Agent: own-agent/2\n"));

    // With neither agent set the header is missing altogether rather than sent empty.
    CKtvHttpListener2::SetGlobalUserAgent("");
    o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); });
    EXPECT_THAT(o.strBody, Not(HasSubstr("User-Agent:")));
}

TEST_F(CKtvHttpListener2Test, PostsParametersAndRawBodies)
{
    CKtvParameterSet params;
    params.AddParameter("user", "jo doe");
    params.AddParameter("pin", 1234);
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpPost(Url("/echo/login"), &params); });
    EXPECT_TRUE(o.bComplete);
    // A POST with parameters gets a closing slash on its path, also with a null set as at the end
    // of this test; a raw body leaves the path alone.
    EXPECT_THAT(o.strBody, StartsWith("POST /echo/login/\n"));
    EXPECT_THAT(o.strBody, HasSubstr("Content-Type: application/x-www-form-urlencoded"));
    // The fields come out by name, not in the order they were added: pin goes before user. The
    // blank becomes %20, not a plus sign.
    EXPECT_THAT(o.strBody, testing::EndsWith("\n\npin=1234&user=jo%20doe"));

    std::vector<Str> const json = {"Content-Type: application/json"};
    o = RunOne([&](CKtvHttpListener2& l) { return l.HttpPost(Url("/echo/raw"), Str("{\"k\": [1, 2]}"), &json); });
    EXPECT_THAT(o.strBody, StartsWith("POST /echo/raw\n"));
    EXPECT_THAT(o.strBody, HasSubstr("Content-Type: application/json"));
    EXPECT_THAT(o.strBody, testing::EndsWith("\n\n{\"k\": [1, 2]}"));

    // An empty body is sent as such: the transfer neither hangs nor reads anything from elsewhere.
    o = RunOne([&](CKtvHttpListener2& l) { return l.HttpPost(Url("/echo/empty"), Str("")); });
    EXPECT_TRUE(o.bComplete) << o.nResult;
    EXPECT_THAT(o.strBody, StartsWith("POST /echo/empty\n"));
    EXPECT_THAT(o.strBody, HasSubstr("Content-Length: 0\n"));
    o = RunOne([&](CKtvHttpListener2& l) { return l.HttpPost(Url("/echo/none"), static_cast<CKtvParameterSet const*>(nullptr)); });
    EXPECT_THAT(o.strBody, StartsWith("POST /echo/none/\n"));
}

TEST_F(CKtvHttpListener2Test, HeadDeliversHeadersOnly)
{
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpHead(Url("/bytes/5000")); });
    EXPECT_TRUE(o.bComplete);
    EXPECT_EQ(o.nStatus, 200);
    EXPECT_TRUE(o.strBody.empty());
    EXPECT_THAT(o.strHeaders, StartsWith("HTTP/1.1 200"));
    // The length is that of the body a GET would bring. No such bytes follow, and the request must
    // finish without waiting for them.
    EXPECT_THAT(o.strHeaders, HasSubstr("Content-Length: 5000\r\n"));
}

TEST_F(CKtvHttpListener2Test, DownloadsIntoMemoryAndIntoFiles)
{
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpDownloadBuffer(Url("/bytes/300000")); });
    EXPECT_TRUE(o.bComplete);
    // Compared inside EXPECT_TRUE so that a failure does not print 300000 bytes.
    EXPECT_TRUE(o.strBody == Pattern(0, 300000));

    std::string const file = TempPath("download.bin");
    // The temporary stream is closed at the end of the statement, so the old content is in place
    // before the download begins.
    std::ofstream(file) << "previous content that must be replaced";
    o = RunOne([&](CKtvHttpListener2& l) { return l.HttpDownloadFile(Url("/bytes/70000"), file); });
    EXPECT_TRUE(o.bComplete) << o.nResult;
    EXPECT_TRUE(o.strBody.empty());
    EXPECT_TRUE(ReadWholeFile(file) == Pattern(0, 70000));

    // A target that cannot be opened fails before any transfer.
    o = RunOne([&](CKtvHttpListener2& l) { return l.HttpDownloadFile(Url("/bytes/10"), "/proc/ktv-none/x.bin"); });
    EXPECT_FALSE(o.bComplete);
    EXPECT_EQ(o.nResult, 37);
    EXPECT_EQ(o.nStatus, 0);
}

TEST_F(CKtvHttpListener2Test, ResumedDownloadAppendsTheMissingBytes)
{
    std::string const file = TempPath("partial.bin");
    // With 1000 bytes on disk the request asks for the rest, 1000 to 4999 of 5000, and the 4000
    // received are appended. Status 206 shows that the server sent a part and not the whole.
    std::ofstream(file, std::ios::binary) << Pattern(0, 1000);
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.ResumeDownloadFile(Url("/bytes/5000"), file); });
    EXPECT_TRUE(o.bComplete) << o.nResult;
    EXPECT_EQ(o.nStatus, 206);
    EXPECT_THAT(o.strHeaders, HasSubstr("Content-Range: bytes 1000-4999/5000"));
    EXPECT_TRUE(ReadWholeFile(file) == Pattern(0, 5000));

    CKtvHttpListener2 listener;
    // With nothing to continue from, whether the file is missing or empty, the call itself returns
    // false instead of reporting through a callback.
    EXPECT_FALSE(listener.ResumeDownloadFile(Url("/bytes/5000"), TempPath("missing.bin")));
    std::ofstream(TempPath("empty.bin")).flush();
    EXPECT_FALSE(listener.ResumeDownloadFile(Url("/bytes/5000"), TempPath("empty.bin")));
    EXPECT_FALSE(listener.AbortOperation());  // nothing was queued, so no handle exists
}

TEST_F(CKtvHttpListener2Test, CheckConnectionOnlyConnects)
{
    CKtvClosedPort closed;
    ASSERT_NE(closed.Port(), 0);
    struct {
        std::string url;
        bool complete;
        int result;
    } const cases[] = {
        {Url("/"), true, 0},
        {ms_pServer->UnknownCaUrl("/"), false, 60},
        {"https://127.0.0.1:" + std::to_string(closed.Port()) + "/", false, 7},
    };
    // The TLS handshake belongs to the check, so an unknown CA fails although the port answers. No
    // HTTP answer is involved, so the status is 0 even on success.
    for (auto const& c : cases) {
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.CheckConnection(c.url); });
        EXPECT_EQ(o.bComplete, c.complete) << c.url;
        EXPECT_EQ(o.nResult, c.result) << c.url;
        EXPECT_EQ(o.nStatus, 0) << c.url;
    }
}

TEST_F(CKtvHttpListener2Test, HttpErrorStatusFollowsFailOnError)
{
    struct {
        int status;
        bool failOnError;
        bool complete;
        int result;
    } const cases[] = {{404, true, false, 22}, {404, false, true, 0}, {500, true, false, 22}, {503, false, true, 0}};
    for (auto const& c : cases) {
        std::string const path = "/status/" + std::to_string(c.status);
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
            // Set before the request is queued, as the setter is refused once the worker runs.
            EXPECT_TRUE(l.SetFailOnError(c.failOnError));
            return l.HttpGet(Url(path));
        });
        EXPECT_EQ(o.bComplete, c.complete) << path;
        EXPECT_EQ(o.nResult, c.result) << path;
        EXPECT_EQ(o.nStatus, c.status) << path;
        // The status is reported either way, but with fail-on-error the page is withheld: a 404
        // then has an empty body, and "status 404" otherwise.
        EXPECT_EQ(o.strBody, c.complete ? "status " + std::to_string(c.status) : "") << path;
    }
}

TEST_F(CKtvHttpListener2Test, FollowsRedirectsButNotForEver)
{
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/redirect/3")); });
    EXPECT_TRUE(o.bComplete);
    EXPECT_EQ(o.nStatus, 200);
    EXPECT_THAT(o.strBody, StartsWith("GET /echo/redirected\n"));
    // The header data holds the headers of every answer in the chain.
    size_t nMoved = 0;
    // The step by one moves the search past the match just found; without it find would return the
    // same position for ever.
    for (size_t pos = 0; (pos = o.strHeaders.find("HTTP/1.1 302", pos)) != std::string::npos; ++pos)
        ++nMoved;
    EXPECT_EQ(nMoved, 4u);  // /redirect/3, 2, 1 and 0

    o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/redirect-loop")); });
    EXPECT_FALSE(o.bComplete);
    EXPECT_EQ(o.nResult, 47);
}

TEST_F(CKtvHttpListener2Test, DecodesGzipAnswers)
{
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpDownloadBuffer(Url("/gzip")); });
    EXPECT_TRUE(o.bComplete);
    // The header still names the encoding although the body is already decoded, so a reader of
    // both must not decode again. The decoded body is 200 times 18 characters, 3600 in all.
    EXPECT_THAT(o.strHeaders, HasSubstr("Content-Encoding: gzip"));
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += "compressed answer ";
    EXPECT_EQ(o.strBody, expected);
}

TEST_F(CKtvHttpListener2Test, CookiesLastForOneWorkerRun)
{
    Recorder recorder;
    CKtvHttpListener2 listener;
    recorder.Attach(listener);
    // Queued back to back, both run in one worker run and share its cookie store.
    ASSERT_TRUE(listener.HttpGet(Url("/setcookie?session=abc123")));
    ASSERT_TRUE(listener.HttpGet(Url("/cookies")));
    auto outcomes = recorder.WaitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].strBody, "session=abc123");

    // Without this wait the next request could join the run that is just ending and still see the
    // cookie.
    ASSERT_TRUE(WaitUntilIdle(listener));
    ASSERT_TRUE(listener.HttpGet(Url("/cookies")));
    outcomes = recorder.WaitFor(3);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2].strBody, "");
}

TEST_F(CKtvHttpListener2Test, TheNextWorkerRunReusesTheConnection)
{
    Recorder recorder;
    CKtvHttpListener2 listener;
    recorder.Attach(listener);
    ASSERT_TRUE(listener.HttpGet(Url("/peer")));
    ASSERT_EQ(recorder.WaitFor(1).size(), 1u);
    // The wait makes sure that the second request starts a new run. Unlike the cookies, the
    // connection outlasts the run, and "/peer" makes that visible by answering with the client's
    // side of the connection.
    ASSERT_TRUE(WaitUntilIdle(listener));
    ASSERT_TRUE(listener.HttpGet(Url("/peer")));
    auto const outcomes = recorder.WaitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    ASSERT_TRUE(outcomes[0].bComplete);
    EXPECT_FALSE(outcomes[0].strBody.empty());
    // The same client port: no second connection, no second handshake.
    EXPECT_EQ(outcomes[1].strBody, outcomes[0].strBody);

    // A POST never goes over a kept connection: one broken under it would make the transport send it again.
    ASSERT_TRUE(WaitUntilIdle(listener));
    ASSERT_TRUE(listener.HttpPost(Url("/peer"), Str("")));
    auto const withPost = recorder.WaitFor(3);
    ASSERT_EQ(withPost.size(), 3u);
    ASSERT_TRUE(withPost[2].bComplete);
    // The kept connection was idle by then, so the different answer is owed to the method and not
    // to a busy connection.
    EXPECT_NE(withPost[2].strBody, outcomes[0].strBody);
}

// Each listener opens connections of its own: one connection cache used by several threads at once is not safe in
// libcurl, so a second listener never takes the first one's idle connection.
TEST_F(CKtvHttpListener2Test, ListenersUnderOneTrustDoNotShareConnections)
{
    // The first listener is gone when the second one starts. Both ran under the same bundle, so a
    // difference in trust is not what keeps their connections apart.
    SCallbackOutcome const first = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/peer")); });
    ASSERT_TRUE(first.bComplete);
    ASSERT_FALSE(first.strBody.empty());
    SCallbackOutcome const second = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/peer")); });
    ASSERT_TRUE(second.bComplete);
    EXPECT_NE(second.strBody, first.strBody) << "another listener's idle connection was taken";
}

TEST_F(CKtvHttpListener2Test, ReportsDownloadProgress)
{
    // These are written by the callback on the worker and read by the test, hence the mutex. They
    // stand before the listener so that they outlive its worker.
    std::mutex mutex;
    long long llTotal = 0, llMaxNow = 0, llPrevNow = 0;
    bool bMonotonic = true;
    Recorder recorder;
    CKtvHttpListener2 listener;
    recorder.Attach(listener);
    listener.SetHttpRequestProgressCallback([&](CKtvHttpListener2*, long long total, long long now, long long, long long) {
        std::lock_guard<std::mutex> lock(mutex);
        // The largest value is kept, as the total may be reported as 0 until the length of the
        // answer is known.
        llTotal = std::max(llTotal, total);
        bMonotonic = bMonotonic && now >= llPrevNow;
        llPrevNow = now;
        llMaxNow = std::max(llMaxNow, now);
    });
    ASSERT_TRUE(listener.HttpDownloadBuffer(Url("/bytes/400000")));
    EXPECT_TRUE(recorder.WaitForOne().bComplete);
    // Declared last, this lock is released before the listener is destroyed; a progress call
    // waiting for it could otherwise keep the worker from ending.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(llTotal, 400000);
    EXPECT_EQ(llMaxNow, 400000);
    EXPECT_TRUE(bMonotonic);
}

TEST_F(CKtvHttpListener2Test, QueuedRequestsRunInOrderWithTheirIds)
{
    Recorder recorder;
    CKtvHttpListener2 listener, other;
    recorder.Attach(listener);
    // The number returned here is the one that the next queued request of this listener reports.
    // The counter is common to both listeners, as the id taken from other falls between the two.
    long long const llFirst = listener.GenerateNextHttpRequestId();
    ASSERT_TRUE(listener.HttpGet(Url("/slow/5")));
    long long const llOther = other.GenerateNextHttpRequestId();
    long long const llSecond = listener.GenerateNextHttpRequestId();
    ASSERT_TRUE(listener.HttpGet(Url("/echo/second")));
    // Settings are refused while the worker runs.
    EXPECT_FALSE(listener.SetTimeoutValue(10));
    EXPECT_FALSE(listener.SetFailOnError(false));
    EXPECT_TRUE(listener.SetHttpRequestProgressCallback(nullptr));

    auto const outcomes = recorder.WaitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_GT(llOther, llFirst);
    EXPECT_GT(llSecond, llOther);
    EXPECT_EQ(outcomes[0].llOperationId, llFirst);
    EXPECT_EQ(outcomes[1].llOperationId, llSecond);
    EXPECT_TRUE(outcomes[0].strBody == Pattern(0, 5 * 1024));
    EXPECT_THAT(outcomes[1].strBody, StartsWith("GET /echo/second\n"));
    // One worker serves the whole run, so its callbacks come one after another, and on a thread
    // other than the one that queued the requests.
    EXPECT_EQ(outcomes[0].thread, outcomes[1].thread);
    EXPECT_NE(outcomes[0].thread, std::this_thread::get_id());
    ASSERT_TRUE(WaitUntilIdle(listener));
    EXPECT_TRUE(listener.SetTimeoutValue(10));
}

TEST_F(CKtvHttpListener2Test, CallbacksMayQueueMoreRequests)
{
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::string const next = Url("/echo/chained");
    // The locals that the callback uses stand above the listener, so they are destroyed after it.
    CKtvHttpListener2 listener;
    listener.SetHttpRequestCompleteCallback([&](CKtvHttpListener2* p, int) {
        auto const& data = p->GetResponseData();
        std::string const body(data.begin(), data.end());
        {
            std::lock_guard<std::mutex> lock(mutex);
            bodies.push_back(body);
        }
        // Stops the chain after one step: without this condition each answer would queue another
        // request and the run would not end.
        if (body.find("/echo/chained") == std::string::npos) {
            EXPECT_TRUE(p->HttpGet(next));
        }
    });
    ASSERT_TRUE(listener.HttpGet(Url("/echo/first")));
    // The run ends only once the queue is empty, so the chained request has run by then.
    ASSERT_TRUE(WaitUntilIdle(listener));
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_THAT(bodies[0], StartsWith("GET /echo/first\n"));
    EXPECT_THAT(bodies[1], StartsWith("GET /echo/chained\n"));
}

TEST_F(CKtvHttpListener2Test, AbortStopsTheTransferAndReportsTheDroppedQueue)
{
    ReceivingLatch receiving;
    Recorder recorder;
    CKtvHttpListener2 listener;
    recorder.Attach(listener);
    receiving.Attach(listener);
    long long const llRunning = listener.GenerateNextHttpRequestId();
    ASSERT_TRUE(listener.HttpGet(Url("/slow/500")));
    long long const llFirstDropped = listener.GenerateNextHttpRequestId();
    ASSERT_TRUE(listener.HttpGet(Url("/echo/never")));
    long long const llSecondDropped = listener.GenerateNextHttpRequestId();
    ASSERT_TRUE(listener.HttpDownloadBuffer(Url("/echo/never-either")));
    // An abort before the first byte would race with the headers of the answer, and the status
    // could be 0 instead of the 200 expected below.
    ASSERT_TRUE(receiving.Wait());
    EXPECT_TRUE(listener.AbortOperation());
    // The reports come from the worker after the abort was asked for, so the test has to wait for
    // all three: the running transfer and the two behind it.
    auto const outcomes = recorder.WaitFor(3);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0].bComplete);
    EXPECT_EQ(outcomes[0].nResult, 42);
    EXPECT_EQ(outcomes[0].nStatus, 200);
    EXPECT_EQ(outcomes[0].llOperationId, llRunning);
    // The requests that had not started are reported in order, on the worker, without having been sent.
    long long const llDropped[] = {llFirstDropped, llSecondDropped};
    // Outcome 0 is the running transfer, so outcome i belongs to dropped entry i - 1.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(outcomes[i].bComplete);
        EXPECT_EQ(outcomes[i].nResult, 42);
        EXPECT_EQ(outcomes[i].nStatus, 0);
        EXPECT_EQ(outcomes[i].llOperationId, llDropped[i - 1]);
        EXPECT_EQ(outcomes[i].strBody, "");
        EXPECT_EQ(outcomes[i].strHeaders, "");
        EXPECT_EQ(outcomes[i].thread, outcomes[0].thread);
    }
    ASSERT_TRUE(WaitUntilIdle(listener));
    EXPECT_EQ(recorder.Count(), 3u);
    // Nothing is running or queued any more, and the return value says so.
    EXPECT_FALSE(listener.AbortOperation());

    // The mark ends with the run: the next request runs normally.
    ASSERT_TRUE(listener.HttpGet(Url("/echo/after")));
    EXPECT_TRUE(recorder.WaitFor(4).back().bComplete);
}

TEST_F(CKtvHttpListener2Test, AnAbortFromACallbackReportsTheRequestsBehindIt)
{
    // Declared before the listener, which may still report while it is destroyed.
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> outcomes;
    std::condition_variable cv;
    auto const Add = [&](int nResult, CKtvHttpListener2* p) {
        auto const& body = p->GetResponseData();
        std::lock_guard<std::mutex> lock(mutex);
        outcomes.emplace_back(nResult, std::string(body.begin(), body.end()));
        cv.notify_all();
    };
    CKtvHttpListener2 listener;
    listener.SetHttpRequestCompleteCallback([&](CKtvHttpListener2* p, int) {
        // The first request is recorded before the abort and keeps its result 0: it is already
        // complete, and the abort reaches just the two behind it.
        Add(0, p);
        EXPECT_TRUE(p->AbortOperation());
    });
    listener.SetHttpRequestErrorCallback([&](CKtvHttpListener2* p, int nResult, int) { Add(nResult, p); });
    ASSERT_TRUE(listener.HttpGet(Url("/echo/first")));
    ASSERT_TRUE(listener.HttpGet(Url("/echo/second")));
    ASSERT_TRUE(listener.HttpGet(Url("/echo/third")));
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, kWait, [&] { return outcomes.size() >= 3; }));
    EXPECT_THAT(outcomes[0].second, StartsWith("GET /echo/first\n"));
    EXPECT_EQ(outcomes[1], std::make_pair(42, std::string()));
    EXPECT_EQ(outcomes[2], std::make_pair(42, std::string()));
    // The worker may need the mutex for a further report, and the run could not end while the test
    // holds it. After the wait the count shows that no extra outcome came.
    lock.unlock();
    ASSERT_TRUE(WaitUntilIdle(listener));
    lock.lock();
    EXPECT_EQ(outcomes.size(), 3u);
}

TEST_F(CKtvHttpListener2Test, ResetAndDestructionAbortARunningTransfer)
{
    auto const start = std::chrono::steady_clock::now();
    {
        Recorder recorder, again;
        CKtvHttpListener2 listener;
        recorder.Attach(listener);
        ASSERT_TRUE(listener.SetTimeoutValue(5));
        ASSERT_TRUE(listener.HttpGet(Url("/slow/500")));
        // A second request, so that Reset has both a running transfer and a waiting one to deal
        // with.
        ASSERT_TRUE(listener.HttpGet(Url("/echo/never")));
        listener.Reset();
        // The waiting request is dropped without a report. One outcome at most can have arrived,
        // from the transfer that was running.
        EXPECT_LE(recorder.Count(), 1u);
        // Reset cleared the callbacks and restored the defaults; the listener works again.
        EXPECT_FALSE(listener.SetHttpRequestCompleteCallback(nullptr));
        again.Attach(listener);
        ASSERT_TRUE(listener.HttpGet(Url("/echo/again")));
        EXPECT_TRUE(again.WaitForOne().bComplete);

        ASSERT_TRUE(listener.HttpGet(Url("/slow/500")));
    }  // destruction aborts the second slow transfer
    // "/slow/500" sends 500 KiB at about 50 KiB a second, so one transfer left to run would take
    // about 10 seconds. Less than 8 for the whole block shows that neither ran to its end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST_F(CKtvHttpListener2Test, ConnectionFailuresReachTheErrorCallback)
{
    CKtvClosedPort closed;
    CKtvStalledListener stalled;
    ASSERT_NE(closed.Port(), 0);
    ASSERT_NE(stalled.Port(), 0);
    struct {
        std::string url;
        int result;
    } const cases[] = {
        {"https://127.0.0.1:" + std::to_string(closed.Port()) + "/echo", 7},
        {"https://127.0.0.1:" + std::to_string(stalled.Port()) + "/echo", 28},
        {"", 3},
        {"file:///etc/hostname", 1},
    };
    // An empty URL or one of a refused kind is queued like the others and fails in the callback,
    // so the return value of HttpGet does not tell whether the URL is usable.
    for (auto const& c : cases) {
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
            // One second keeps the stalled case short; the other cases do not depend on it.
            l.SetTimeoutValue(1);
            return l.HttpGet(c.url);
        });
        EXPECT_FALSE(o.bComplete) << c.url;
        EXPECT_EQ(o.nResult, c.result) << c.url;
        EXPECT_EQ(o.nStatus, 0) << c.url;
    }
}

TEST_F(CKtvHttpListener2Test, UntrustedCertificatesDeliverNoBody)
{
    struct {
        std::string url;
        int result;
    } const cases[] = {
        {ms_pServer->UnknownCaUrl("/echo"), 60},
        {ms_pServer->WrongHostUrl("/echo"), 60},
        {ms_pServer->NotTlsUrl("/echo"), 35},
    };
    // The failure comes before any HTTP exchange, which is why the status is 0 and the body empty.
    // An unknown CA and a wrong host name give the same 60, so the result alone does not tell them
    // apart.
    for (auto const& c : cases) {
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(c.url); });
        EXPECT_FALSE(o.bComplete) << c.url;
        EXPECT_EQ(o.nResult, c.result) << c.url;
        EXPECT_EQ(o.nStatus, 0) << c.url;
        EXPECT_TRUE(o.strBody.empty()) << c.url;
    }
    // The host name in the certificate is accepted as well as the address, and TLS 1.2 is still spoken.
    EXPECT_TRUE(RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(ms_pServer->LocalhostUrl("/echo")); }).bComplete);
    EXPECT_TRUE(RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(ms_pServer->Tls12Url("/echo")); }).bComplete);
}

TEST_F(CKtvHttpListener2Test, ExtraCABundleIsTheOnlyWayToTrustTheTestCA)
{
    CKtvHttpListener2::SetGlobalCABundleFile("");
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); });
    EXPECT_EQ(o.nResult, 60);
    EXPECT_TRUE(o.strBody.empty());

    // A bundle that cannot be read fails the transfer instead of being ignored.
    std::ofstream(TempPath("not-a-bundle.pem")) << "no certificates here\n";
    for (std::string const& bundle : {TempPath("missing.pem"), TempPath("not-a-bundle.pem")}) {
        CKtvHttpListener2::SetGlobalCABundleFile(bundle);
        o = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); });
        // 77 and not the 60 of a run without a bundle: a caller can tell a bundle that cannot be
        // used from a server that is not trusted.
        EXPECT_EQ(o.nResult, 77) << bundle;
        EXPECT_TRUE(o.strBody.empty());
    }
    // The path stays set although it led to failures; the setter does not fall back to an earlier
    // one.
    EXPECT_EQ(CKtvHttpListener2::GetGlobalCABundleFile(), TempPath("not-a-bundle.pem"));
}

// Each connection reuses one prepared store per bundle file; a bundle rewritten in place is read again.
TEST_F(CKtvHttpListener2Test, ARewrittenBundleIsReadAgain)
{
    std::string const bundle = TempPath("rewritten.pem");
    std::filesystem::copy_file(ms_pServer->CaFile(), bundle, std::filesystem::copy_options::overwrite_existing);
    CKtvHttpListener2::SetGlobalCABundleFile(bundle);
    // Separate listeners verify against the same unchanged file, so that a prepared store is in
    // use when the file changes below.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); }).bComplete) << i;

    // Same path, other content: the change must be noticed, or the store of the former file would
    // let the request through.
    std::ofstream(bundle, std::ios::trunc) << "no certificates here\n";
    EXPECT_EQ(RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); }).nResult, 77);

    std::filesystem::copy_file(ms_pServer->CaFile(), bundle, std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); }).bComplete);
    std::filesystem::remove(bundle);
    // The store read earlier does not stand in for the file once it is gone.
    EXPECT_EQ(RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); }).nResult, 77);
    CKtvHttpListener2::SetGlobalCABundleFile(ms_pServer->CaFile());
}

// A kept connection was verified once, and a resumed TLS session skips verification: after the bundle is rewritten
// in place, neither serves a request of a listener that kept its handle, any more than a fresh listener succeeds. A
// GET reuses the kept connection; a POST always opens a connection of its own, which resumes the handle's session.
TEST_F(CKtvHttpListener2Test, ARewrittenBundleNeverResumesASessionOfTheOldTrust)
{
    // A CA file that does not vouch for the test server: with it alone in the bundle, requests end
    // with 60.
    std::string const strRogue = ms_pServer->TempDir() + "/rogue-ca.pem";
    std::string const bundle = TempPath("trust-change.pem");
    struct SCase {
        char const* pszName;
        bool bPost;
    };
    // Each case builds a new keeper, so the second one does not inherit the connection or the
    // session of the first.
    for (SCase const& c : {SCase{"kept connection", false}, SCase{"resumed session", true}}) {
        CKtvHttpListener2::SetGlobalCABundleFile(WriteBundle(bundle, {ms_pServer->CaFile()}));
        Recorder kept;
        CKtvHttpListener2 keeper;
        kept.Attach(keeper);
        // "/resumed" answers with the kind of handshake its connection began with, "full" or
        // "resumed", so the body alone shows which way a request went.
        auto const queue = [&](bool bPost) {
            return bPost ? keeper.HttpPost(Url("/resumed"), Str("")) : keeper.HttpGet(Url("/resumed"));
        };
        // A full handshake, whose connection the handle keeps and whose session the POST's connection resumes.
        ASSERT_TRUE(queue(false));
        ASSERT_TRUE(queue(true));
        std::vector<SCallbackOutcome> const primed = kept.WaitFor(2);
        ASSERT_EQ(primed.size(), 2u) << c.pszName;
        EXPECT_EQ(primed[0].strBody, "full") << c.pszName;
        EXPECT_EQ(primed[1].strBody, "resumed") << c.pszName;
        // The run has to end first, so that the next request begins a new one under the rewritten
        // bundle.
        ASSERT_TRUE(WaitUntilIdle(keeper));

        // A bundle that trusts another CA only: every request fails verification.
        WriteBundle(bundle, {strRogue});
        SCallbackOutcome const fresh = RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/resumed")); });
        EXPECT_EQ(fresh.nResult, 60) << c.pszName;
        EXPECT_TRUE(fresh.strBody.empty()) << c.pszName;
        ASSERT_TRUE(queue(c.bPost));
        // Outcomes add up over the life of kept: 0 and 1 are the priming, 2 is the refusal, and 3
        // and 4 follow once the server is trusted again.
        SCallbackOutcome const refused = kept.WaitFor(3).back();
        EXPECT_EQ(refused.nResult, 60) << c.pszName;
        EXPECT_TRUE(refused.strBody.empty()) << c.pszName;
        ASSERT_TRUE(WaitUntilIdle(keeper));

        // A bundle that trusts the server again, but is not the one the old session was verified under: a full
        // handshake first, whose session the next connection resumes.
        WriteBundle(bundle, {strRogue, ms_pServer->CaFile()});
        // Each POST opens a connection of its own, so the pair shows both steps: the first must
        // not resume the session from before the rewrite, and the second may resume the one just
        // made.
        ASSERT_TRUE(queue(true));
        ASSERT_TRUE(queue(true));
        std::vector<SCallbackOutcome> const trusted = kept.WaitFor(5);
        ASSERT_EQ(trusted.size(), 5u) << c.pszName;
        EXPECT_EQ(trusted[3].strBody, "full") << c.pszName << " result " << trusted[3].nResult;
        EXPECT_EQ(trusted[4].strBody, "resumed") << c.pszName << " result " << trusted[4].nResult;
        ASSERT_TRUE(WaitUntilIdle(keeper));
    }
    std::filesystem::remove(bundle);
}

// A store built ahead on its own thread serves the connections that start while it is still being built, and
// preparing a bundle that cannot be read widens no trust.
TEST_F(CKtvHttpListener2Test, ABundlePreparedAheadServesConnectionsAndWidensNoTrust)
{
    struct SCase {
        const char* pszName;
        bool bUsable;
    };
    // Written once ahead of the loop. The file "prepared-missing.pem" is not created, so the table
    // covers a good bundle, a file without certificates and a missing one.
    std::ofstream(TempPath("prepared-not-a-bundle.pem")) << "no certificates here\n";
    for (SCase const& c : {SCase{"prepared.pem", true}, SCase{"prepared-not-a-bundle.pem", false},
                           SCase{"prepared-missing.pem", false}}) {
        std::string const bundle = TempPath(c.pszName);
        if (c.bUsable)
            std::filesystem::copy_file(ms_pServer->CaFile(), bundle, std::filesystem::copy_options::overwrite_existing);
        CKtvTrustStoreCache::Instance().Prepare(bundle);
        CKtvHttpListener2::SetGlobalCABundleFile(bundle);
        // Two listeners at once, both while the build may still run.
        Recorder first;
        Recorder second;
        CKtvHttpListener2 listenerA;
        CKtvHttpListener2 listenerB;
        first.Attach(listenerA);
        second.Attach(listenerB);
        // Both requests must come out as if the store had been ready all along: completed for the
        // good bundle, 77 with no body for the other two.
        ASSERT_TRUE(listenerA.HttpGet(Url("/echo")));
        ASSERT_TRUE(listenerB.HttpGet(Url("/echo")));
        for (Recorder* pRecorder : {&first, &second}) {
            SCallbackOutcome const o = pRecorder->WaitForOne();
            EXPECT_EQ(o.bComplete, c.bUsable) << c.pszName;
            if (!c.bUsable) {
                EXPECT_EQ(o.nResult, 77) << c.pszName;
                EXPECT_TRUE(o.strBody.empty()) << c.pszName;
            }
        }
        // Preparing again while nothing changed, then a rebuild after the file is gone.
        CKtvTrustStoreCache::Instance().Prepare(bundle);
        // Preparing an unchanged bundle again must not alter the result, neither to success for a
        // bad one nor to failure for a good one.
        EXPECT_EQ(RunOne([&](CKtvHttpListener2& l) { return l.HttpGet(Url("/echo")); }).bComplete, c.bUsable)
            << c.pszName;
    }
    CKtvHttpListener2::SetGlobalCABundleFile(ms_pServer->CaFile());
}

TEST_F(CKtvHttpListener2Test, MalformedAnswersEndInTheErrorCallback)
{
    struct {
        char const* path;
        int result;
    } const cases[] = {
        {"/garbage", 1},  // not an HTTP answer (and HTTP/0.9 is refused)
        {"/midclose", 18},
        {"/headerflood/2000", 23},
    };
    for (auto const& c : cases) {
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpDownloadBuffer(Url(c.path)); });
        EXPECT_FALSE(o.bComplete) << c.path;
        EXPECT_EQ(o.nResult, c.result) << c.path;
        // The flood of headers is cut off, and what was kept of it stays within the limit.
        EXPECT_LE(o.strHeaders.size(), CKtvHttpListener2::kMaxHeaderDataBytes) << c.path;
    }
}

TEST_F(CKtvHttpListener2Test, BodiesInMemoryStopAtTheSizeLimit)
{
    // The limit is inclusive: limit bytes pass, limit + 1 fail. The gzip case shows that decoded
    // bytes are counted, since its answer unpacks to twice the limit.
    size_t const limit = CKtvHttpListener2::kMaxResponseDataBytes;
    struct {
        std::string path;
        bool complete;
        int result;
    } const cases[] = {
        {"/stream/" + std::to_string(limit), true, 0},
        {"/stream/" + std::to_string(limit + 1), false, 23},
        {"/gzipbomb/" + std::to_string(2 * limit), false, 23},
    };
    for (auto const& c : cases) {
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpDownloadBuffer(Url(c.path)); });
        EXPECT_EQ(o.bComplete, c.complete) << c.path;
        EXPECT_EQ(o.nResult, c.result) << c.path;
        EXPECT_LE(o.strBody.size(), limit) << c.path;
    }
}

// A download into a file holds at most its bound, counted after decompression: a body past it, an endless one, or a
// small gzip that inflates past it ends with result 63 and leaves the old file (or, resumed, no file) behind, while
// a slow but real link and a body exactly at the bound finish.
TEST_F(CKtvHttpListener2Test, DownloadsIntoFilesStopAtTheirBound)
{
    // 1048576 bytes: a body of exactly that size completes, one of 1048577 ends with 63. The last
    // case passes 0, which does not mean a limit of zero, as its 102400 bytes arrive.
    long long const bound = 1 << 20;
    std::string const file = TempPath("bounded.bin");
    struct {
        std::string path;
        long long bound;
        bool complete;
        int result;
    } const cases[] = {
        {"/stream/" + std::to_string(bound), bound, true, 0},
        {"/stream/" + std::to_string(bound + 1), bound, false, 63},
        {"/bytes/" + std::to_string(bound + 1), bound, false, 63}, // announced too large: refused before the body
        {"/endless", bound, false, 63},
        {"/gzipbomb/" + std::to_string(64 * bound), bound, false, 63},
        {"/slow/100", 0, true, 0}, // 50 KiB a second: far above the floor
    };
    for (auto const& c : cases) {
        // Written anew for each case, since a completed one has replaced it.
        std::ofstream(file, std::ios::binary) << "the old download";
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
            // The slow case takes about two seconds in all, as long as this limit. It must still
            // finish, because bytes keep coming in and the limit is meant for stalls.
            l.SetStallTimeoutValue(2);
            return l.HttpDownloadFile(Url(c.path), file, c.bound);
        });
        EXPECT_EQ(o.bComplete, c.complete) << c.path;
        EXPECT_EQ(o.nResult, c.result) << c.path;
        if (!c.complete)
            EXPECT_EQ(ReadWholeFile(file), "the old download") << c.path;
        else
            EXPECT_NE(ReadWholeFile(file), "the old download") << c.path;
    }
    // A resumed download counts the part already there; going past the bound leaves no file at all.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << Pattern(0, 1000);
    // 1000 bytes are there already and the whole has 2097152, so it cannot fit into 1048576.
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
        return l.ResumeDownloadFile(Url("/bytes/" + std::to_string(2 * bound)), file, bound);
    });
    EXPECT_FALSE(o.bComplete);
    EXPECT_EQ(o.nResult, 63);
    EXPECT_FALSE(std::filesystem::exists(file));
    // rfind with position 0 asks whether the name begins with "bounded.bin", which would also
    // catch a temporary file named after the target. Zero is expected because the target itself is
    // gone as well.
    int nFiles = 0;
    for (auto const& entry : std::filesystem::directory_iterator(ms_pServer->TempDir()))
        nFiles += entry.path().filename().string().rfind("bounded.bin", 0) == 0;
    EXPECT_EQ(nFiles, 0) << "no temporary file stays behind";
}

TEST_F(CKtvHttpListener2Test, StalledAndTricklingServersEndInTheErrorCallback)
{
    struct {
        char const* path;
        bool toFile;
    } const cases[] = {
        {"/quiet", false},    // stalls: the low-speed limit ends it
        {"/quiet", true},
        {"/trickle/100", false}, // five bytes a second, twenty seconds in all: the overall limit ends it
        {"/trickle/100", true},  // the same into a file, which has no overall limit: below the floor it ends
    };
    for (auto const& c : cases) {
        auto const start = std::chrono::steady_clock::now();
        Recorder recorder;
        CKtvHttpListener2 listener;
        recorder.Attach(listener);
        ASSERT_TRUE(listener.SetStallTimeoutValue(1));
        ASSERT_TRUE(listener.SetTransferTimeoutValue(2));
        ASSERT_TRUE(c.toFile ? listener.HttpDownloadFile(Url(c.path), TempPath("stalled.bin"))
                             : listener.HttpDownloadBuffer(Url(c.path)));
        ASSERT_TRUE(listener.HttpGet(Url("/echo/behind"))); // queued behind the stalled one, it still runs
        auto const outcomes = recorder.WaitFor(2);
        ASSERT_EQ(outcomes.size(), 2u) << c.path;
        EXPECT_FALSE(outcomes[0].bComplete) << c.path;
        // The stall limit and the overall limit give the same 28, so the value does not show which
        // of them ended the transfer.
        EXPECT_EQ(outcomes[0].nResult, 28) << c.path;
        EXPECT_TRUE(outcomes[1].bComplete) << c.path;
        // The trickle left alone would last 20 seconds; staying under 10 shows that a limit ended
        // it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.path;
    }
}

TEST_F(CKtvHttpListener2Test, RedirectsNeverDowngradeNorCarryOwnHeadersToAnotherHost)
{
    std::vector<Str> const headers = {"X-Session: secret-token"};
    // Going from HTTPS to plain HTTP is refused with or without own headers. Moving to another
    // host depends on them: with own headers the transfer ends with 42, which is also the result
    // of an aborted request, and without them it goes on. On the same host the headers do no harm
    // and the redirect is followed.
    struct {
        std::string target;
        bool withHeaders;
        bool complete;
        int result;
    } const cases[] = {
        {ms_pServer->PlainUrl("/echo/clear"), false, false, 1},
        {ms_pServer->PlainUrl("/echo/clear"), true, false, 1},
        {ms_pServer->LocalhostUrl("/echo/elsewhere"), true, false, 42},
        {ms_pServer->LocalhostUrl("/echo/elsewhere"), false, true, 0},
        {Url("/echo/same"), true, true, 0},
    };
    for (auto const& c : cases) {
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
            return l.HttpGet(Url("/redirect-to?" + c.target), nullptr, c.withHeaders ? &headers : nullptr);
        });
        EXPECT_EQ(o.bComplete, c.complete) << c.target << " headers " << c.withHeaders;
        EXPECT_EQ(o.nResult, c.result) << c.target << " headers " << c.withHeaders;
        if (!c.complete)
            EXPECT_THAT(o.strBody, Not(HasSubstr("secret-token"))) << c.target;
        else
            EXPECT_THAT(o.strBody, StartsWith("GET /echo/")) << c.target;
    }
    // Plain HTTP from the start may redirect within plain HTTP.
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
        return l.HttpGet(ms_pServer->PlainUrl("/redirect-to?" + ms_pServer->PlainUrl("/echo/plain")));
    });
    EXPECT_TRUE(o.bComplete) << o.nResult;
}

TEST_F(CKtvHttpListener2Test, RequestsQueuedAfterAnAbortRun)
{
    ReceivingLatch receiving;
    Recorder recorder;
    CKtvHttpListener2 listener;
    recorder.Attach(listener);
    receiving.Attach(listener);
    ASSERT_TRUE(listener.HttpGet(Url("/slow/500")));
    ASSERT_TRUE(listener.HttpGet(Url("/echo/dropped")));
    ASSERT_TRUE(receiving.Wait());
    EXPECT_TRUE(listener.AbortOperation());
    // Queued right after the abort, perhaps while the worker is still winding up. The abort covers
    // what was queued before it, so this request is sent.
    ASSERT_TRUE(listener.HttpGet(Url("/echo/after-abort")));
    auto const outcomes = recorder.WaitFor(3);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].nResult, 42);
    EXPECT_EQ(outcomes[1].nResult, 42);
    // The status separates the two results of 42: this request was dropped from the queue and has
    // no answer from the server.
    EXPECT_EQ(outcomes[1].nStatus, 0);
    EXPECT_TRUE(outcomes[2].bComplete);
    EXPECT_THAT(outcomes[2].strBody, StartsWith("GET /echo/after-abort"));
    ASSERT_TRUE(WaitUntilIdle(listener));
    EXPECT_EQ(recorder.Count(), 3u);
}

TEST_F(CKtvHttpListener2Test, AFailedDownloadKeepsTheOldFile)
{
    std::string const file = TempPath("kept.bin");
    struct {
        char const* path;
        int result;
    } const cases[] = {
        {"/status/404", 22},
        {"/midclose", 18},
        {"/garbage", 1},
    };
    for (auto const& c : cases) {
        // Written anew in each pass, so that damage done by one case does not show up in the next.
        std::ofstream(file, std::ios::binary) << "the old download";
        SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) { return l.HttpDownloadFile(Url(c.path), file); });
        EXPECT_FALSE(o.bComplete) << c.path;
        EXPECT_EQ(ReadWholeFile(file), "the old download") << c.path;
    }
    // A 404 page is no download even when error statuses do not fail the transfer.
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
        l.SetFailOnError(false);
        return l.HttpDownloadFile(Url("/status/404"), file);
    });
    // Completion does not mean that the file was replaced: with fail-on-error off, a caller has to
    // look at the status too.
    EXPECT_TRUE(o.bComplete);
    EXPECT_EQ(o.nStatus, 404);
    EXPECT_EQ(ReadWholeFile(file), "the old download");
    // No temporary file stays behind.
    int nFiles = 0;
    for (auto const& entry : std::filesystem::directory_iterator(ms_pServer->TempDir()))
        nFiles += entry.path().filename().string().rfind("kept.bin", 0) == 0;
    // The one match is kept.bin itself; a temporary file named after it would raise the count to
    // 2.
    EXPECT_EQ(nFiles, 1);
}

TEST_F(CKtvHttpListener2Test, LineBreaksInHeaderLinesOrTheUserAgentAreRefused)
{
    // A line break ends a header, so the text after it would go out as a header of its own. One
    // bad line refuses the whole request, even behind a good one, and a lone LF counts like CR LF.
    std::vector<Str> const injected = {"X-Fine: 1", "X-A: 1\r\nX-Injected: yes"};
    std::vector<Str> const bareLf = {"X-A: 1\nX-Injected: yes"};
    // This listener has no recorder: the refusal shows in the return value, not in a callback.
    CKtvHttpListener2 listener;
    EXPECT_FALSE(listener.HttpGet(Url("/echo"), nullptr, &injected));
    EXPECT_FALSE(listener.HttpGet(Url("/echo"), nullptr, &bareLf));
    EXPECT_FALSE(listener.HttpPost(Url("/echo"), Str("body"), &injected));
    EXPECT_FALSE(listener.HttpHead(Url("/echo"), &injected));
    EXPECT_FALSE(listener.HttpDownloadBuffer(Url("/echo"), &injected));
    EXPECT_FALSE(CKtvHttpListener2::SetGlobalUserAgent("agent\r\nX-Injected: yes"));
    SCallbackOutcome o = RunOne([&](CKtvHttpListener2& l) {
        // A refused agent text does not spoil the listener: the next valid one is taken and sent.
        EXPECT_FALSE(l.SetUserAgent("agent\nX-Injected: yes"));
        EXPECT_TRUE(l.SetUserAgent("agent/3"));
        return l.HttpGet(Url("/echo"));
    });
    EXPECT_TRUE(o.bComplete);
    EXPECT_THAT(o.strBody, HasSubstr("User-Agent: agent/3\n"));
    EXPECT_THAT(o.strBody, Not(HasSubstr("X-Injected")));
}
