// The client run in this process, headless, against the sandbox, logged in with a ticket, with the web views'
// engine set up as the client program sets it up: the headless browser is not started while the lobby is being
// made, and it is started once the lobby is shown.

#include <gtest/gtest.h>

#include <standin/cef.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"

namespace lobbybrowserstarttest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;

// Player 118: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 117;

} // namespace

TEST(LobbyBrowserStartSandbox, TheBrowserStartsOnlyOnceTheLobbyIsShown)
{
    if (!standin::cef::chromium::IsBrowserPresent()) {
        if (std::getenv("CI"))
            FAIL() << "the headless browser is not installed";
        GTEST_SKIP() << "the headless browser is not installed";
    }
    ClientRun run(USER_INDEX, "lobby-browser-start");
    run.SetWebViews(true);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ktvpokerlib::CKetraWebViewService* pService = ktvpokerlib::CKetraWebViewService::TryGetInstance();
        ASSERT_NE(pService, nullptr);
        // The engine's state is read before the lobby's: an engine seen started with the lobby not yet shown was
        // started before it.
        bool bStartedEarly = false;
        const bool bShown = ClientRun::WaitUntil([&] {
            const bool bStarted = pService->HasEngineStarted();
            const bool bReady = client.spLobby->IsReadyReported();
            bStartedEarly = bStartedEarly || (bStarted && !bReady);
            if (!bReady)
                std::this_thread::sleep_for(1ms);
            return bReady;
        }, 90s);
        ASSERT_TRUE(bShown) << "the lobby is shown\n" << run.LogTail();
        EXPECT_FALSE(bStartedEarly) << "the browser started while the lobby was being made";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return pService->HasEngineStarted(); }, 30s))
            << "the browser starts once the lobby is shown\n" << run.LogTail();
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbybrowserstarttest
