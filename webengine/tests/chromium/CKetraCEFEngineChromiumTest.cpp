// The browser engine on the real headless browser, with pages from the sandbox over HTTPS: one engine for the
// program, ready once; a browser of the requested size whose page paints reach the listener (created only inside a
// later Update), its background transparent or opaque, cookies set and deleted (and a page's own kept over its
// reload), page calls from the main frame and readiness from a frame of another origin, a new window a page opens
// asked about and never made, its destruction, a browser process that dies under the engine, and no browser
// process left once the engine ended.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>
#include <array>
#include <algorithm>

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "support/BrowserInfo.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "support/CRecordingBrowserListener.h"
#include "support/ProcessesNaming.h"
#include "webengine/KetraCEFEngine.h"
#include "webengine/platform/CKetraCEFEngineImpl.h"

namespace KetraGaming::CEFEngine {
namespace {

using CEFBrowser::SCEFBrowserInfo;
using CEFBrowser::test::CRecordingBrowserListener;
using CEFBrowser::test::MakeBrowserInfo;


class CReadyCounter : public IKetraCEFEngineListener {
public:
    int nReady = 0;
    void OnKetraCEFEngineReady() override { ++nReady; }
};

// The browser itself, without its helpers.
std::vector<pid_t> BrowserProcesses(const std::string& strProfile)
{
    return CEFBrowser::test::ProcessesNaming(strProfile, false);
}

int CountBrowserProcesses(const std::string& strProfile)
{
    return static_cast<int>(CEFBrowser::test::ProcessesNaming(strProfile).size());
}

class ChromiumEngineTest : public ::testing::Test {
protected:
    static inline CReadyCounter s_owner;
    static inline CKetraCEFEngineImpl* s_pEngine = nullptr;
    static inline std::string s_strProfile;
    static inline std::string s_strSkip;
    static inline std::string s_strFailure;
    // A 200x100 block of #FF0000 at (10, 10) on a page without a background of its own, from the sandbox.
    static inline std::string s_strRedBlockPage;
    static inline std::unique_ptr<ktvsandbox::CSandboxState> s_spSandbox;

    static void SetUpTestSuite()
    {
        if (!chromium::IsBrowserPresent()) {
            s_strSkip = "the headless browser is not installed (chromium-headless-shell, or KTV_CHROMIUM)";
            return;
        }
        // The browser trusts the sandbox's server by its key alone.
        try {
            s_spSandbox = std::make_unique<ktvsandbox::CSandboxState>(ktvsandbox::CSandboxState::Load());
            s_strRedBlockPage = s_spSandbox->httpsBase + "/web/red-block.html";
            chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", s_spSandbox->serverSpki);
        } catch (const std::exception& e) {
            s_strFailure = e.what();
            return;
        }
        s_strProfile = (std::filesystem::current_path() / "chromium-engine-profile").string();
        std::filesystem::remove_all(s_strProfile);
        SKetraCEFEngineInitInfo info;
        info.m_strRootCachePath = TKtvString<char>(s_strProfile.c_str());
        info.m_strLogFile = "browser.log";
        s_pEngine = static_cast<CKetraCEFEngineImpl*>(CreateKetraCEFEngineInstance(info, &s_owner));
        if (s_pEngine)
            PumpUntil([] { return s_owner.nReady > 0; });
    }

    static void TearDownTestSuite()
    {
        if (!s_pEngine)
            return;
        s_pEngine->Destroy();
        CefShutdown();
        s_pEngine = nullptr;
    }

    void SetUp() override
    {
        if (!s_strSkip.empty()) {
            if (std::getenv("CI"))
                FAIL() << s_strSkip;
            GTEST_SKIP() << s_strSkip;
        }
        ASSERT_TRUE(s_strFailure.empty()) << s_strFailure;
        ASSERT_NE(s_pEngine, nullptr) << "the headless browser did not start";
        ASSERT_EQ(s_owner.nReady, 1);
    }

    // Pumps the engine until the condition holds or a generous bound passed; the answer is the condition's.
    static bool PumpUntil(const std::function<bool()>& fnDone)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fnDone() && std::chrono::steady_clock::now() < deadline) {
            s_pEngine->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return fnDone();
    }


    static std::array<unsigned char, 4> Pixel(const CRecordingBrowserListener& listener, int nWidth, int nX, int nY)
    {
        const size_t n = (static_cast<size_t>(nY) * nWidth + nX) * 4;
        return {listener.vecLastPixels[n], listener.vecLastPixels[n + 1], listener.vecLastPixels[n + 2],
                listener.vecLastPixels[n + 3]};
    }

    static bool HasEvent(const CRecordingBrowserListener& listener, const std::string& strEvent)
    {
        return std::find(listener.vecEvents.begin(), listener.vecEvents.end(), strEvent) != listener.vecEvents.end();
    }

    // Destroys the listener's client and pumps until the engine let go of it.
    static void DestroyClient(CRecordingBrowserListener& listener)
    {
        ASSERT_NE(listener.pClient, nullptr);
        listener.pClient->Destroy();
        EXPECT_TRUE(PumpUntil([] { return s_pEngine->GetBrowserClientCount() == 0; }));
    }
};

TEST_F(ChromiumEngineTest, TheRedBlockPageReachesThePaintAtTheRequestedSize)
{
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(320, 200, false), s_strRedBlockPage.c_str(), &listener);
    EXPECT_TRUE(listener.vecEvents.empty()) << "the client is created in a later Update, not inside CreateBrowser";
    EXPECT_EQ(s_pEngine->GetBrowserClientCount(), 1u);

    const std::array<unsigned char, 4> red{0x00, 0x00, 0xFF, 0xFF};
    ASSERT_TRUE(PumpUntil([&] {
        return HasEvent(listener, "Paint 320x200") && listener.vecLastPixels.size() == 320u * 200 * 4 &&
               Pixel(listener, 320, 20, 20) == red;
    })) << "no paint of the red block arrived";
    EXPECT_EQ(listener.vecEvents.front(), "Created");
    EXPECT_EQ(Pixel(listener, 320, 250, 150), (std::array<unsigned char, 4>{0xFF, 0xFF, 0xFF, 0xFF}));

    DestroyClient(listener);
}

TEST_F(ChromiumEngineTest, TheBackgroundIsTransparentOrOpaqueAsAsked)
{
    struct SCase {
        bool bTransparent;
        unsigned char nAlpha;
    };
    for (const SCase& c : {SCase{true, 0x00}, SCase{false, 0xFF}}) {
        SCOPED_TRACE(c.bTransparent ? "transparent" : "opaque");
        CRecordingBrowserListener listener;
        s_pEngine->CreateBrowser(MakeBrowserInfo(240, 160, c.bTransparent), s_strRedBlockPage.c_str(), &listener);
        // The block painted shows the page has loaded; the pixel beside it is the background, which a loaded
        // browser may paint once before its compositor takes the background it was given.
        const auto fnLoaded = [&] {
            return listener.vecLastPixels.size() == 240u * 160 * 4 && Pixel(listener, 240, 20, 20)[2] == 0xFF &&
                   Pixel(listener, 240, 20, 20)[3] == 0xFF;
        };
        ASSERT_TRUE(PumpUntil(fnLoaded));
        EXPECT_TRUE(PumpUntil([&] { return fnLoaded() && Pixel(listener, 240, 230, 150)[3] == c.nAlpha; }))
            << "the background's alpha stays " << int(Pixel(listener, 240, 230, 150)[3]);
        DestroyClient(listener);
    }
}

// The Cookie header of the sandbox's latest request for the path with the query; empty when it had none, and
// "(no request)" when none came.
std::string LatestCookieHeader(ktvsandbox::CSandboxControl& control, const std::string& strPath,
                               const std::string& strQuery)
{
    std::string strCookie;
    bool bSeen = false;
    for (const auto& record : control.HttpRequests({{"path", strPath}})) {
        if (record.query != strQuery)
            continue;
        bSeen = true;
        strCookie.clear();
        for (const auto& [strName, strValue] : record.headers)
            if (strName == "Cookie" || strName == "cookie")
                strCookie = strValue;
    }
    return bSeen ? strCookie : "(no request)";
}

TEST_F(ChromiumEngineTest, ACookieSetGoesWithTheNextRequestAndADeletedOneDoesNot)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));

    const std::string strPath = "/web/red-block.html";
    EXPECT_TRUE(listener.pClient->SetCookie((s_spSandbox->httpsBase + "/").c_str(), "KtvCookie=abc123; path=/"));
    listener.pClient->Load((s_strRedBlockPage + "?set").c_str());
    // The cookie's name is lower-cased on the way in.
    EXPECT_TRUE(PumpUntil([&] { return LatestCookieHeader(control, strPath, "set") != "(no request)"; }));
    EXPECT_NE(LatestCookieHeader(control, strPath, "set").find("ktvcookie=abc123"), std::string::npos)
        << LatestCookieHeader(control, strPath, "set");

    EXPECT_TRUE(listener.pClient->DeleteCookie((s_spSandbox->httpsBase + "/").c_str(), "ktvcookie"));
    listener.pClient->Load((s_strRedBlockPage + "?deleted").c_str());
    EXPECT_TRUE(PumpUntil([&] { return LatestCookieHeader(control, strPath, "deleted") != "(no request)"; }));
    EXPECT_EQ(LatestCookieHeader(control, strPath, "deleted").find("ktvcookie"), std::string::npos);
    DestroyClient(listener);
}

TEST_F(ChromiumEngineTest, ACookieThePageSetsGoesWithItsReload)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));
    const std::string strPath = "/web/cookie.html";
    const std::string strQuery = "reload-" + std::to_string(getpid());
    const auto requests = [&] {
        const auto records = control.HttpRequests({{"path", strPath}});
        return std::count_if(records.begin(), records.end(),
                             [&](const auto& record) { return record.query == strQuery; });
    };
    const std::string strPage = s_spSandbox->httpsBase + strPath + "?" + strQuery;
    listener.pClient->Load(strPage.c_str());
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(listener.vecEvents.begin(), listener.vecEvents.end(), [&](const std::string& str) {
            return str.rfind("LoadFinished ", 0) == 0 && str.find(" " + strPage + " main ") != std::string::npos;
        });
    })) << ::testing::PrintToString(listener.vecEvents);
    ASSERT_EQ(requests(), 1);
    EXPECT_EQ(LatestCookieHeader(control, strPath, strQuery).find("pagecookie"), std::string::npos)
        << "the first load has no cookie yet";

    listener.pClient->Reload(false);
    ASSERT_TRUE(PumpUntil([&] { return requests() >= 2; }));
    EXPECT_NE(LatestCookieHeader(control, strPath, strQuery).find("pagecookie=kept"), std::string::npos)
        << LatestCookieHeader(control, strPath, strQuery);
    DestroyClient(listener);
}

// A loopback port nothing listens on: one the system just handed out and took back.
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &nLength);
    close(fd);
    return ntohs(address.sin_port);
}

TEST_F(ChromiumEngineTest, ResponseCookiesReachTheCacheAndAFailedLoadIsReported)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    const std::string strOwner = "chromium-engine-cookies";
    control.AddHttpRoutes("[{\"owner\":\"" + strOwner + "\",\"path\":\"/t/" + strOwner +
                          "/page\",\"headers\":{\"Content-Type\":\"text/html\",\"Set-Cookie\":\"t=abc; Path=/\"},"
                          "\"body\":\"<p>cookie</p>\"}]");
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));

    listener.pClient->Load((s_spSandbox->httpsBase + "/t/" + strOwner + "/page").c_str());
    TKtvString<char> strValue;
    EXPECT_TRUE(PumpUntil([&] { return listener.pClient->FindCookie("t", strValue); }));
    EXPECT_EQ(std::string(strValue.c_str()), "abc");

    listener.pClient->Load(("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/").c_str());
    const auto failed = [&] {
        return std::any_of(listener.vecEvents.begin(), listener.vecEvents.end(), [](const std::string& str) {
            return str.rfind("LoadFailed ", 0) == 0 &&
                   str.find(" main -102 net::ERR_CONNECTION_REFUSED") != std::string::npos;
        });
    };
    EXPECT_TRUE(PumpUntil(failed)) << ::testing::PrintToString(listener.vecEvents);
    control.RemoveHttpRoutes(strOwner);
    DestroyClient(listener);
}

// Whether an event of the listener begins with the text and ends with the other.
bool HasEventLike(const CRecordingBrowserListener& listener, const std::string& strStart, const std::string& strEnd)
{
    return std::any_of(listener.vecEvents.begin(), listener.vecEvents.end(), [&](const std::string& str) {
        return str.rfind(strStart, 0) == 0 && str.size() >= strStart.size() + strEnd.size() &&
               str.compare(str.size() - strEnd.size(), std::string::npos, strEnd) == 0;
    });
}

TEST_F(ChromiumEngineTest, FramesThatFailInsideAPageAreReportedAsNotTheMainFrame)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    const std::string strOwner = "chromium-engine-frames";
    const std::string strBase = s_spSandbox->httpsBase + "/t/" + strOwner;
    const std::string strRefused = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    // Frames that cannot connect, whose document is cut off after it began, and whose page is missing.
    control.AddHttpRoutes("[{\"owner\":\"" + strOwner + "\",\"path\":\"/t/" + strOwner +
                          "/page\",\"headers\":{\"Content-Type\":\"text/html\"},\"body\":\"<iframe src='" +
                          strRefused + "'></iframe><iframe src='cut'></iframe><iframe src='/web/no-such-page.html'>"
                          "</iframe>\"},{\"owner\":\"" + strOwner + "\",\"path\":\"/t/" + strOwner +
                          "/cut\",\"headers\":{\"Content-Type\":\"text/html\"},\"body\":\"<p>cut\","
                          "\"shortBy\":4096}]");
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));

    listener.pClient->Load((strBase + "/page").c_str());
    const std::string strMissing = s_spSandbox->httpsBase + "/web/no-such-page.html";
    const std::vector<std::pair<std::string, std::string>> vecExpected = {
        {"LoadFailed ", " " + strRefused + " sub -102 net::ERR_CONNECTION_REFUSED"},
        {"LoadFailed ", " " + strBase + "/cut sub -354 net::ERR_CONTENT_LENGTH_MISMATCH"},
        {"LoadFinished ", " " + strMissing + " sub 404"},
        {"LoadFinished ", " " + strBase + "/page main 200"}};
    EXPECT_TRUE(PumpUntil([&] {
        return std::all_of(vecExpected.begin(), vecExpected.end(),
                           [&](const auto& expected) { return HasEventLike(listener, expected.first, expected.second); });
    })) << ::testing::PrintToString(listener.vecEvents);
    EXPECT_FALSE(std::any_of(listener.vecEvents.begin(), listener.vecEvents.end(), [](const std::string& str) {
        return str.rfind("LoadFailed ", 0) == 0 && str.find(" main ") != std::string::npos;
    })) << "the page itself loaded";
    control.RemoveHttpRoutes(strOwner);
    DestroyClient(listener);
}

TEST_F(ChromiumEngineTest, APageWhoseLoadFailsAfterItBeganIsReportedOnce)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    const std::string strOwner = "chromium-engine-cut-page";
    const std::string strPage = s_spSandbox->httpsBase + "/t/" + strOwner + "/page";
    control.AddHttpRoutes("[{\"owner\":\"" + strOwner + "\",\"path\":\"/t/" + strOwner +
                          "/page\",\"headers\":{\"Content-Type\":\"text/html\"},\"body\":\"<p>the start\","
                          "\"shortBy\":4096}]");
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));

    // Cut off after its start, and, for a failure before any answer, refused: each is told once, of the main frame.
    const std::string strRefused = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    struct SCase {
        std::string strUrl;
        std::string strFailure;
    };
    for (const SCase& c : {SCase{strPage, " main -354 net::ERR_CONTENT_LENGTH_MISMATCH"},
                           SCase{strRefused, " main -102 net::ERR_CONNECTION_REFUSED"}}) {
        SCOPED_TRACE(c.strUrl);
        listener.vecEvents.clear();
        listener.pClient->Load(c.strUrl.c_str());
        const auto isFailure = [&](const std::string& str) {
            return str.rfind("LoadFailed ", 0) == 0 && str.find(" " + c.strUrl + c.strFailure) != std::string::npos;
        };
        EXPECT_TRUE(PumpUntil([&] { return HasEvent(listener, "StopLoading"); }))
            << ::testing::PrintToString(listener.vecEvents);
        // The browser's answer to the load may come after its events: a few more turns for a second report.
        for (int i = 0; i < 50; ++i) {
            s_pEngine->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(std::count_if(listener.vecEvents.begin(), listener.vecEvents.end(), isFailure), 1)
            << ::testing::PrintToString(listener.vecEvents);
    }
    control.RemoveHttpRoutes(strOwner);
    DestroyClient(listener);
}

TEST_F(ChromiumEngineTest, ANavigationThePageAsksForIsAskedAboutAndAVetoKeepsThePage)
{
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));
    listener.pClient->InterceptURLRequests(true);
    const auto loaded = [&](const std::string& strUrl) {
        return std::any_of(listener.vecEvents.begin(), listener.vecEvents.end(), [&](const std::string& str) {
            return str.rfind("LoadFinished ", 0) == 0 && str.find(" " + strUrl + " main ") != std::string::npos;
        });
    };
    listener.pClient->Load(s_strRedBlockPage.c_str());
    EXPECT_TRUE(PumpUntil([&] { return loaded(s_strRedBlockPage); })) << ::testing::PrintToString(listener.vecEvents);

    // The page goes to an address of the program's own scheme: asked about, vetoed, and the page stays.
    listener.bDenyNavigation = true;
    listener.vecEvents.clear();
    listener.pClient->ExecuteJavaScript("location.href = 'event::program_close';");
    EXPECT_TRUE(PumpUntil([&] { return HasEvent(listener, "DenyNavigationTo? event::program_close"); }))
        << ::testing::PrintToString(listener.vecEvents);
    EXPECT_FALSE(loaded("event::program_close"));

    // Allowed, the page's own navigation goes on.
    listener.bDenyNavigation = false;
    const std::string strNext = s_strRedBlockPage + "?next";
    listener.pClient->ExecuteJavaScript(("location.href = '" + strNext + "';").c_str());
    EXPECT_TRUE(PumpUntil([&] { return loaded(strNext); })) << ::testing::PrintToString(listener.vecEvents);
    EXPECT_TRUE(HasEvent(listener, "DenyNavigationTo? " + strNext));
    DestroyClient(listener);
}

TEST_F(ChromiumEngineTest, AFramesNavigationIsAskedAboutAndAVetoKeepsItFromTheNetwork)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(160, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));
    listener.pClient->InterceptURLRequests(true);
    const std::string strPage = s_spSandbox->httpsBase + "/web/intercepted-links.html";
    const std::string strFrame = s_spSandbox->httpsBase + "/web/red-block.html?framed";
    const std::string strQuery = "framed";
    const auto frameRequests = [&] {
        const auto records = control.HttpRequests({{"path", "/web/red-block.html"}});
        return std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.query == strQuery; });
    };
    const auto pageLoaded = [&] { return HasEventLike(listener, "LoadFinished ", " " + strPage + " main 200"); };
    const long nBefore = frameRequests();

    // Refused, the frame's document never leaves, and its aborted load is no failure to report.
    listener.strDenyContaining = strQuery;
    listener.pClient->Load(strPage.c_str());
    ASSERT_TRUE(PumpUntil(pageLoaded)) << ::testing::PrintToString(listener.vecEvents);
    EXPECT_TRUE(HasEvent(listener, "DenyNavigationTo? " + strFrame)) << ::testing::PrintToString(listener.vecEvents);
    EXPECT_FALSE(HasEventLike(listener, "LoadFinished ", " " + strFrame + " sub 200"));
    EXPECT_FALSE(HasEventLike(listener, "LoadFailed ", "")) << ::testing::PrintToString(listener.vecEvents);
    EXPECT_EQ(frameRequests(), nBefore);

    // Allowed, it loads.
    listener.strDenyContaining = "intercepted.invalid";
    listener.vecEvents.clear();
    listener.pClient->Reload(false);
    EXPECT_TRUE(PumpUntil([&] { return HasEventLike(listener, "LoadFinished ", " " + strFrame + " sub 200"); }))
        << ::testing::PrintToString(listener.vecEvents);
    EXPECT_EQ(frameRequests(), nBefore + 1);

    // The player's click on the page's link is asked about too; refused, the page stays.
    ASSERT_TRUE(PumpUntil(pageLoaded));
    listener.vecEvents.clear();
    CKtvVariant down, up;
    down.AddToMap("message", 513);
    up.AddToMap("message", 514);
    listener.pClient->SendMouseClickEvent(20, 20, down);
    listener.pClient->SendMouseClickEvent(20, 20, up);
    EXPECT_TRUE(PumpUntil([&] { return HasEvent(listener, "DenyNavigationTo? https://intercepted.invalid/link"); }))
        << ::testing::PrintToString(listener.vecEvents);
    EXPECT_FALSE(HasEventLike(listener, "LoadFailed ", "")) << ::testing::PrintToString(listener.vecEvents);
    DestroyClient(listener);
}

TEST_F(ChromiumEngineTest, ALoadTheProgramAsksForIsAskedAboutAndAVetoKeepsItFromTheNetwork)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));
    listener.pClient->InterceptURLRequests(true);
    listener.strDenyContaining = "?refused";
    const auto requests = [&](const std::string& strQuery) {
        const auto records = control.HttpRequests({{"path", "/web/red-block.html"}});
        return std::count_if(records.begin(), records.end(), [&](const auto& r) { return r.query == strQuery; });
    };
    const std::string strRefused = s_strRedBlockPage + "?refused";
    const std::string strAllowed = s_strRedBlockPage + "?allowed-" + std::to_string(getpid());
    const long nRefusedBefore = requests("refused");

    // Refused: the page stays, nothing reaches the server and the aborted load is no failure to report.
    listener.pClient->Load(strRefused.c_str());
    EXPECT_TRUE(PumpUntil([&] { return HasEvent(listener, "DenyNavigationTo? " + strRefused); }))
        << ::testing::PrintToString(listener.vecEvents);
    // Allowed, the next load is asked about once and goes on.
    listener.pClient->Load(strAllowed.c_str());
    EXPECT_TRUE(PumpUntil([&] { return HasEventLike(listener, "LoadFinished ", " " + strAllowed + " main 200"); }))
        << ::testing::PrintToString(listener.vecEvents);
    EXPECT_EQ(std::count(listener.vecEvents.begin(), listener.vecEvents.end(), "DenyNavigationTo? " + strAllowed), 1);
    EXPECT_EQ(requests("refused"), nRefusedBefore);
    EXPECT_FALSE(HasEventLike(listener, "LoadFinished ", " " + strRefused + " main 200"));
    EXPECT_FALSE(HasEventLike(listener, "LoadFailed ", "")) << ::testing::PrintToString(listener.vecEvents);
    DestroyClient(listener);
}

TEST_F(ChromiumEngineTest, ANewWindowAPageOpensIsAskedAboutAndNoOtherBrowserComes)
{
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));
    const std::string strPage = s_spSandbox->httpsBase + "/web/window-open.html";
    listener.pClient->Load(strPage.c_str());
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(listener.vecEvents.begin(), listener.vecEvents.end(), [&](const std::string& str) {
            return str.rfind("LoadFinished ", 0) == 0 && str.find(" " + strPage + " main ") != std::string::npos;
        });
    })) << ::testing::PrintToString(listener.vecEvents);
    // Whether the listener lets it or not, the off-screen browser makes no second browser of the new window.
    for (const bool bAllow : {false, true}) {
        SCOPED_TRACE(bAllow ? "allowed" : "refused");
        listener.bAllowWindows = bAllow;
        listener.vecEvents.clear();
        // A click of the player's opens it: the page's own gesture.
        CKtvVariant down, up;
        down.AddToMap("message", 513);
        up.AddToMap("message", 514);
        listener.pClient->SendMouseClickEvent(20, 20, down);
        listener.pClient->SendMouseClickEvent(20, 20, up);
        const std::string strAsked =
            "CanCreateChildBrowser? " + strPage + " " + s_spSandbox->httpsBase + "/web/red-block.html?popup";
        EXPECT_TRUE(PumpUntil([&] { return HasEvent(listener, strAsked); }))
            << ::testing::PrintToString(listener.vecEvents);
        EXPECT_EQ(s_pEngine->GetBrowserClientCount(), 1u);
        EXPECT_FALSE(HasEvent(listener, "Destroyed")) << "the opener stays";
    }
    DestroyClient(listener);
}

// What the bridge page's "echo" call reached the program with.
struct SEchoProgram {
    std::vector<std::string> vecCalls;
    std::string Echo(const std::string& strText, double dNumber, bool bFlag)
    {
        vecCalls.push_back(strText + " " + std::to_string(dNumber) + (bFlag ? " true" : " false"));
        return "echo:" + strText;
    }
};

TEST_F(ChromiumEngineTest, PageCallsReachTheBoundFunctionAndEveryFrameSaysItIsReady)
{
    ktvsandbox::CSandboxControl control(*s_spSandbox);
    SEchoProgram program;
    CRecordingBrowserListener listener;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(PumpUntil([&] { return listener.pClient != nullptr; }));
    using CEchoHandler = CEFBrowser::CCallbackHandler<decltype(&SEchoProgram::Echo)>;
    listener.pClient->BindCall("echo", new CEchoHandler(&program, &SEchoProgram::Echo));
    listener.pClient->Load((s_spSandbox->httpsBase + "/web/bridge.html").c_str());

    const auto countReady = [&](const char* pszEnd) {
        return std::count_if(listener.vecEvents.begin(), listener.vecEvents.end(), [&](const std::string& str) {
            return str.rfind("ReadyForBindings ", 0) == 0 && str.size() > std::strlen(pszEnd) &&
                   str.compare(str.size() - std::strlen(pszEnd), std::string::npos, pszEnd) == 0;
        });
    };
    ASSERT_TRUE(PumpUntil([&] {
        return countReady("bridge.html main") == 1 && countReady("bridge-frame.html sub") == 1;
    })) << ::testing::PrintToString(listener.vecEvents);
    // The frame of another origin, in a process of its own, reports its end as a frame inside the page.
    const std::string strFrame = "//localhost:" + s_spSandbox->httpsBase.substr(s_spSandbox->httpsBase.rfind(':') + 1) +
                                 "/web/bridge-frame.html";
    EXPECT_TRUE(PumpUntil([&] { return HasEventLike(listener, "LoadFinished ", strFrame + " sub 200"); }))
        << ::testing::PrintToString(listener.vecEvents);
    // The reply runs in the main frame, which reports it back to the sandbox.
    EXPECT_TRUE(PumpUntil([&] {
        return LatestCookieHeader(control, "/web/red-block.html", "_Result 7 echo:hi") != "(no request)";
    }));
    // The page's conversion: a string, a double and a boolean; the frame's own call is refused.
    EXPECT_EQ(program.vecCalls, (std::vector<std::string>{"hi 2.500000 true"}));
    DestroyClient(listener);
}

// Runs next to last: the browser process ends under the engine; its browsers close, and no new one is taken.
TEST_F(ChromiumEngineTest, ZyABrowserProcessThatEndsClosesEveryBrowser)
{
    CRecordingBrowserListener open;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &open);
    ASSERT_TRUE(PumpUntil([&] { return open.pClient != nullptr; }));
    const std::vector<pid_t> vecBrowser = BrowserProcesses(s_strProfile);
    ASSERT_EQ(vecBrowser.size(), 1u);
    kill(vecBrowser.front(), SIGKILL);
    EXPECT_TRUE(PumpUntil([&] { return HasEvent(open, "Destroyed") && s_pEngine->GetBrowserClientCount() == 0; }));

    CRecordingBrowserListener late;
    s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &late);
    EXPECT_EQ(late.vecEvents, (std::vector<std::string>{"CreationFailed"}));
    EXPECT_FALSE(chromium::IsBrowserRunning());
}

// Runs last in the program's one suite: the engine's end leaves no browser process behind, and the profile keeps
// its preferences.
TEST_F(ChromiumEngineTest, ZzTheEngineEndLeavesNoBrowserProcessAndKeepsThePreferences)
{
    s_pEngine->Destroy();
    CefShutdown();
    s_pEngine = nullptr;
    EXPECT_FALSE(chromium::IsBrowserRunning());
    EXPECT_EQ(CountBrowserProcesses(s_strProfile), 0);
    // The profile's preferences switched off at the ready callback hold from the next start on.
    std::ifstream file(s_strProfile + "/Default/Preferences", std::ios::binary);
    const std::string strPreferences((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* pszFragment : {R"("credit_card_enabled":false)", R"("profile_enabled":false)",
                                    R"("can_make_payment_enabled":false)", R"("suggest_enabled":false)",
                                    R"("url_keyed_anonymized_data_collection":{"enabled":false})"})
        EXPECT_NE(strPreferences.find(pszFragment), std::string::npos) << pszFragment;
}

} // namespace
} // namespace KetraGaming::CEFEngine
