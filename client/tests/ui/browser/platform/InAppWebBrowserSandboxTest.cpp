// The in-app browser in the client run in this process, headless, logged in to a sandbox of its own, with the real
// headless browser behind its web view: the cashier link the client is started with asks the server for the
// cashier's page, and where the operator's links keep the cashier inside the client, the browser window opens on
// it and paints the page, a click on the page makes its call through the bridge (the client asks for the balance),
// and the window's close button closes it; the page shows within 3 s of its address reaching the client's window
// (the time is printed; only the normal build holds it to that). A page's new window opens in the system browser, and
// the window's close signs the page's session out (its session cookie replaced by the sign-out cookie).

#include <gtest/gtest.h>

#include <standin/cef.h>
#include <standin/headless.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxQuickWorld.h"
#include "client/ui/browser/CInAppWebBrowserGameModule.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "shared/memory/KtvSanitizerBuild.h"

namespace inappbrowsersandboxtest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;

constexpr const char* BROWSER_VIEW = "operatorWebUIView";
constexpr const char* WEB_VIEW = "operatorWebUIViewCtrl";
constexpr const char* CLOSE_BUTTON = "operatorWebUIViewButtonClose";
// The manager's message that opens a page in the in-app browser.
constexpr int OPEN_URL = 210343;
constexpr auto FIRST_PAINT_LIMIT = std::chrono::seconds(3);

std::string DeeplinkRule(const std::string& strOwner, const std::string& strJid, const std::string& strUrl)
{
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"action":"getdeeplink","from":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"answers":[{"json":{"tags":["getdeeplink","ok"],)" +
           R"("payLoad":{"view":"cashier","link":)" + ktvsandbox::CSandboxControl::Quote(strUrl) + "}}}]}]";
}

// The operator's links, in every language: its cashier opens in the client's own browser window, under no title
// of its own.
std::string LinksRoute(const std::string& strOwner)
{
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) +
           R"(,"method":"GET","prefix":"/links/","json":{"cashier":{"url":"deeplink","external":false}}}])";
}

// The cashier's page: a 200x100 block of #FF0000 at (10, 10), and a click anywhere tells the client, through the
// page's bridge, that the balance changed (as a page does after a deposit).
constexpr const char* CASHIER_PAGE =
    "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Cashier of the house</title></head>"
    "<body style='margin:0;height:100vh' onclick='ketraJSCallUpdateBalanceNotify()'>"
    "<div style='position:absolute;left:10px;top:10px;width:200px;height:100px;background:#FF0000'></div>"
    "</body></html>";

std::string PageRoute(const std::string& strOwner)
{
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) +
           R"(,"method":"GET","path":"/web/cashier.html","headers":{"Content-Type":"text/html; charset=utf-8"},)" +
           R"("body":)" + ktvsandbox::CSandboxControl::Quote(CASHIER_PAGE) + "}]";
}

// The stage of a window other than the lobby's that shows the browser's view, with its window.
struct SBrowserWindow {
    libzarn::IStage* pStage = nullptr;
    libzarn::ZarneloWindow* pNative = nullptr;
};

SBrowserWindow FindBrowserWindow()
{
    // Through the browser's module, whose window lives while the module does: walking the windows manager's list
    // from here would race a window the main thread lets go.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    const int nCount = pModules ? static_cast<int>(pModules->GetActiveGameModulesCount()) : 0;
    for (int i = 0; i < nCount; ++i) {
        const auto spModule =
            std::dynamic_pointer_cast<CInAppWebBrowserGameModule>(pModules->GetGameModuleInstanceByIndex(i));
        libzarn::IStage* pStage = spModule ? spModule->GetValidGameModuleMainStage() : nullptr;
        auto* pWindow = pStage ? dynamic_cast<libzarn::CWindow*>(pStage->GetWindowDevice()) : nullptr;
        if (pWindow && !ClientRun::IsEmpty(ClientRun::BoundsOf(pStage, ClientRun::ById(BROWSER_VIEW))))
            return {pStage, pWindow->GetNativeWindow().get()};
    }
    return {};
}

size_t WindowsCount()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pWindows ? pWindows->GetWindowsCount() : 0;
}

// Whether the window's pixel at the point is the page's red (#FF0000, within a little).
bool IsRed(const standin::headless::Frame& frame, int nX, int nY)
{
    if (nX < 0 || nY < 0 || nX >= frame.width || nY >= frame.height)
        return false;
    const auto bgra = frame.Pixel(nX, nY);
    return bgra[2] >= 250 && bgra[1] <= 5 && bgra[0] <= 5;
}

// The frame's size, where its red pixels lie and how many there are, for a failure's message.
std::string Described(const std::optional<standin::headless::Frame>& frame)
{
    if (!frame)
        return "no frame";
    int nRed = 0;
    int nLeft = frame->width, nTop = frame->height, nRight = -1, nBottom = -1;
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            if (!IsRed(*frame, x, y))
                continue;
            ++nRed;
            nLeft = std::min(nLeft, x);
            nTop = std::min(nTop, y);
            nRight = std::max(nRight, x);
            nBottom = std::max(nBottom, y);
        }
    }
    return std::to_string(frame->width) + "x" + std::to_string(frame->height) + ", " + std::to_string(nRed) +
           " red pixels in " + std::to_string(nLeft) + "," + std::to_string(nTop) + "-" + std::to_string(nRight) +
           "," + std::to_string(nBottom);
}

// Keeps when the window it listens to was first handed a page to open.
class COpenUrlClock : public libzarn::IWindowMessageCallback {
public:
    using Clock = std::chrono::steady_clock;
    int OnMessage(libzarn::IDisplayObject*, int id, const CKtvVariant&) override
    {
        std::lock_guard lock(m_mtx);
        if (id == OPEN_URL && !m_posted)
            m_posted = Clock::now();
        return MESSAGE_PASSED_ON;
    }
    std::optional<Clock::time_point> Posted() const
    {
        std::lock_guard lock(m_mtx);
        return m_posted;
    }

private:
    mutable std::mutex m_mtx;
    std::optional<Clock::time_point> m_posted;
};

} // namespace

TEST(InAppWebBrowserSandbox, TheCashierLinkOpensTheServersPageInTheBrowserWindowAndItsCloseButtonClosesIt)
{
    if (!standin::cef::chromium::IsBrowserPresent()) {
        if (std::getenv("CI"))
            FAIL() << "the headless browser is not installed";
        GTEST_SKIP() << "the headless browser is not installed";
    }
    const ktvclienttest::CSandboxQuickWorld world("inapp-browser");
    ASSERT_TRUE(world.Started()) << world.StartOutput();
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    // The browser trusts the sandbox's server by its key alone.
    standin::cef::chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", state.serverSpki);
    const std::string strJid = state.users.at(0).jid;
    const std::string strOwner = "inapp-browser-" + std::to_string(getpid());
    control.AddHttpRoutes(LinksRoute(strOwner));
    control.AddHttpRoutes(PageRoute(strOwner));
    control.AddGameRules(DeeplinkRule(strOwner, strJid, state.httpsBase + "/web/cashier.html"));
    ClientRun run(state, 0, "inapp-browser");
    run.SetWebViews(true);
    const auto spOpenUrl = std::make_shared<COpenUrlClock>();
    const int nResult = run.Run({"ketrapoker://link?id=cashier"}, [&](const ClientRun::SClient& client) {
        libzarn::IWindow* pLobbyWindow = client.pMainStage ? client.pMainStage->GetWindowDevice() : nullptr;
        ASSERT_NE(pLobbyWindow, nullptr);
        pLobbyWindow->RegisterWindowMessageCallback(spOpenUrl);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        ASSERT_FALSE(control.GameRequests({{"from", strJid}, {"action", "getdeeplink"}}, 1, 30s).empty())
            << "the held link asks the server for the cashier's page\n" << run.LogTail();
        SBrowserWindow browser;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (browser = FindBrowserWindow()).pNative; }, 60s))
            << "the browser window opens\n" << run.LogTail();
        const size_t nWindowsOpen = WindowsCount();
        const libzarn::TRect<int> web = ClientRun::BoundsOf(browser.pStage, ClientRun::ById(WEB_VIEW));
        ASSERT_FALSE(ClientRun::IsEmpty(web));
        // The page's block lies 10 px into the web view; its middle is well inside it.
        const int nX = web.left + 110;
        const int nY = web.top + 60;
        std::string strSeen;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(browser.pNative);
            strSeen = Described(frame) + (standin::cef::chromium::IsBrowserRunning() ? ", the browser runs" : ", no browser");
            return frame && IsRed(*frame, nX, nY);
        }, 60s)) << "the page's red block shows in the browser window at (" << nX << ", " << nY << "): " << strSeen
                 << " in the web view " << web.left << "," << web.top << "-" << web.right << "," << web.bottom << "\n"
                 << run.LogTail();
        const COpenUrlClock::Clock::time_point painted = COpenUrlClock::Clock::now();
        const std::optional<COpenUrlClock::Clock::time_point> posted = spOpenUrl->Posted();
        if (!posted) {
            // The login was through and the link answered before the lobby had loaded (the checked builds, a busy
            // machine): the page reached the window before this run could listen to it, and waited for the lobby's
            // browser. It showed all the same; there is no time of its own to take.
            std::printf("the page was asked for before the lobby's window could be listened to\n");
        } else {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(painted - *posted);
            std::printf("the page painted %lld ms after %d reached the window\n",
                        static_cast<long long>(elapsed.count()), OPEN_URL);
#if !defined(KTV_ASAN_BUILD) && !defined(KTV_TSAN_BUILD)
            // The checked builds run the whole client several times slower: they only print the time.
            EXPECT_LT(elapsed, FIRST_PAINT_LIMIT) << "from the page's address to its first painted frame";
#endif
        }
        // Without a title of the link's own the window takes the page's.
        std::string strTitle;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return (strTitle = browser.pNative->Title()) == "Cashier of the house"; },
                                         30s))
            << strTitle;
        // A click on the page reaches it, and its call through the bridge has the client ask for the balance.
        const size_t nBalances = control.GameRequests({{"from", strJid}, {"action", "getbalance"}}).size();
        ASSERT_TRUE(ClientRun::ClickOn(browser.pNative, browser.pStage, ClientRun::ById(WEB_VIEW)));
        EXPECT_GT(control.GameRequests({{"from", strJid}, {"action", "getbalance"}}, nBalances + 1, 30s).size(),
                  nBalances)
            << "the page's call asks the server for the balance\n" << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ClientRun::ClickOn(browser.pNative, browser.pStage, ClientRun::ById(CLOSE_BUTTON));
        }, 30s)) << "the close button";
        // The closed window goes on the main thread: only the count is read from here from now on.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return WindowsCount() < nWindowsOpen; }, 30s))
            << "the window closes\n" << run.LogTail();
    });
    control.RemoveGameRules(strOwner);
    control.RemoveHttpRoutes(strOwner);
    EXPECT_EQ(0, nResult);
}

// The operator's page with a session of its own: it keeps the session cookie "vexord_web" (as the operator's
// sign-in does) and a click anywhere opens the site's terms in a new window.
constexpr const char* SESSION_PAGE =
    "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Session of the house</title></head>"
    "<body style='margin:0;height:100vh'>"
    "<div style='position:absolute;left:10px;top:10px;width:200px;height:100px;background:#FF0000'></div>"
    "<script>document.cookie = 'vexord_web=signedin; path=/; Secure; SameSite=None';"
    "document.addEventListener('click', function () { window.open('/web/red-block.html?terms', '_blank'); });"
    "</script></body></html>";

// The Cookie header of each request the sandbox recorded for the path, in order.
std::vector<std::string> CookieHeaders(ktvsandbox::CSandboxControl& control, const std::string& strPath)
{
    std::vector<std::string> vecCookies;
    for (const auto& record : control.HttpRequests({{"path", strPath}})) {
        std::string strCookie;
        for (const auto& [strName, strValue] : record.headers)
            if (strName == "Cookie" || strName == "cookie")
                strCookie = strValue;
        vecCookies.push_back(strCookie);
    }
    return vecCookies;
}

// A suite of its own, so that it runs in a program of its own: one browser engine per program.
TEST(InAppWebBrowserSessionSandbox, APagesNewWindowGoesToTheSystemBrowserAndTheWindowsCloseSignsThePagesSessionOut)
{
    if (!standin::cef::chromium::IsBrowserPresent()) {
        if (std::getenv("CI"))
            FAIL() << "the headless browser is not installed";
        GTEST_SKIP() << "the headless browser is not installed";
    }
    const ktvclienttest::CSandboxQuickWorld world("inapp-session");
    ASSERT_TRUE(world.Started()) << world.StartOutput();
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    standin::cef::chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", state.serverSpki);
    const std::string strJid = state.users.at(0).jid;
    const std::string strOwner = "inapp-session-" + std::to_string(getpid());
    const std::string strPath = "/web/session.html";
    control.AddHttpRoutes(LinksRoute(strOwner));
    control.AddHttpRoutes(R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"method":"GET","path":)" +
                          ktvsandbox::CSandboxControl::Quote(strPath) +
                          R"(,"headers":{"Content-Type":"text/html; charset=utf-8"},"body":)" +
                          ktvsandbox::CSandboxControl::Quote(SESSION_PAGE) + "}]");
    control.AddGameRules(DeeplinkRule(strOwner, strJid, state.httpsBase + strPath));
    ClientRun run(state, 0, "inapp-session");
    run.SetWebViews(true);
    const int nResult = run.Run({"ketrapoker://link?id=cashier"}, [&](const ClientRun::SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        SBrowserWindow browser;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (browser = FindBrowserWindow()).pNative; }, 60s))
            << "the browser window opens\n" << run.LogTail();
        const libzarn::TRect<int> web = ClientRun::BoundsOf(browser.pStage, ClientRun::ById(WEB_VIEW));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(browser.pNative);
            return frame && IsRed(*frame, web.left + 110, web.top + 60);
        }, 60s)) << "the page shows\n" << run.LogTail();
        ASSERT_EQ(CookieHeaders(control, strPath).size(), 1u);
        EXPECT_EQ(CookieHeaders(control, strPath).front().find("vexord_web"), std::string::npos);

        // The page's new window opens in the system browser, and the client's window stays on the page.
        const size_t nWindowsOpen = WindowsCount();
        const std::string strTerms = state.httpsBase + "/web/red-block.html?terms";
        ASSERT_TRUE(ClientRun::ClickOn(browser.pNative, browser.pStage, ClientRun::ById(WEB_VIEW)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const std::vector<std::string> vecOpened = standin::headless::OpenedURLs();
            return std::find(vecOpened.begin(), vecOpened.end(), strTerms) != vecOpened.end();
        }, 30s)) << "the terms open in the system browser\n" << run.LogTail();
        EXPECT_EQ(WindowsCount(), nWindowsOpen) << "no window of the client's own for it";

        // The window's close signs the page's session out: the page shown again sends the sign-out cookie alone.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ClientRun::ClickOn(browser.pNative, browser.pStage, ClientRun::ById(CLOSE_BUTTON));
        }, 30s)) << "the close button";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return WindowsCount() < nWindowsOpen; }, 30s))
            << "the window closes\n" << run.LogTail();
        EXPECT_EQ(run.StartWithLink("ketrapoker://link?id=cashier"), 0);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return CookieHeaders(control, strPath).size() >= 2; }, 60s))
            << "the link opens the page again\n" << run.LogTail();
        const std::string strCookie = CookieHeaders(control, strPath).back();
        EXPECT_NE(strCookie.find("vexord_web=deleted"), std::string::npos) << strCookie;
        EXPECT_EQ(strCookie.find("vexord_web=signedin"), std::string::npos) << strCookie;
    });
    control.RemoveGameRules(strOwner);
    control.RemoveHttpRoutes(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace inappbrowsersandboxtest
