// The client run in this process, headless, against the sandbox, started without a ticket by an operator whose
// configuration names its login page, with the real headless browser behind the lobby's login view: the lobby
// shows the operator's page (read back from the window against its reference frame, the placeholder hidden), and a
// click on the page signs in through the page's ketraPokerLoginWithTicket: the client asks the sandbox's token
// service for that ticket's token, logs the player in and takes the login view away.

#include <gtest/gtest.h>

#include <standin/cef.h>
#include <standin/headless.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/CWebLoginUI.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"

namespace lobbyweblogintest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;

// Player 111: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 110;
constexpr const char* TICKET = "T111";
constexpr const char* LOGIN_VIEW = "lobbyWebLoginUI";
const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/platform/frames";

// The token requests the sandbox recorded for the ticket.
size_t TokenRequestsOf(ktvsandbox::CSandboxControl& control, const std::string& strTicket, size_t nAtLeast,
                       std::chrono::milliseconds timeout)
{
    size_t nFound = 0;
    ClientRun::WaitUntil([&] {
        nFound = 0;
        for (const auto& record : control.HttpRequests({{"method", "POST"}, {"path", "/platform/gettoken"}}))
            nFound += record.body.find("\"" + strTicket + "\"") != std::string::npos ? 1 : 0;
        return nFound >= nAtLeast;
    }, timeout);
    return nFound;
}

} // namespace

TEST(LobbyWebLoginSandbox, WithoutATicketTheLobbyShowsTheOperatorsLoginPageAndItsTicketLogsThePlayerIn)
{
    if (!standin::cef::chromium::IsBrowserPresent()) {
        if (std::getenv("CI"))
            FAIL() << "the headless browser is not installed";
        GTEST_SKIP() << "the headless browser is not installed";
    }
    ClientRun run(USER_INDEX, "lobby-web-login");
    run.SetWebViews(true);
    run.SetWithoutTicket();
    const ktvsandbox::CSandboxState& state = run.State();
    ktvsandbox::CSandboxControl control(state);
    // The browser trusts the sandbox's server by its key alone.
    standin::cef::chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", state.serverSpki);
    const std::string strPage = state.httpsBase + "/web/operator-login.html?ticket=" + TICKET;
    const ktvclienttest::CSandboxBundleCdn operatorConfig(
        control, state, "lobby-web-login", KTV_CLIENT_BUNDLE_DIR,
        "\"loginpage\":" + ktvsandbox::CSandboxControl::Quote(strPage));
    run.SetConfigServiceBase(operatorConfig.ConfigServiceBase());
    const size_t nTokensBefore = TokenRequestsOf(control, TICKET, 0, 0ms);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pLogin = nullptr;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            pLogin = client.spLobby->GetLoginStage();
            return pLogin && pLogin->GetVisible() && client.spLobby->GetLoginView() != nullptr;
        }, 90s)) << "the lobby shows its login view\n" << run.LogTail();
        EXPECT_FALSE(client.spLobby->IsLoggedIn());
        EXPECT_FALSE(ktvclienttest::ShownOnStage(pLogin, talveklobby::LOGIN_PLACEHOLDER))
            << "with a browser the placeholder stays hidden";
        const libzarn::TRect<int> web = ClientRun::SettledBounds(client.pNative, pLogin, ClientRun::ById(LOGIN_VIEW));
        ASSERT_FALSE(ClientRun::IsEmpty(web));
        // The page's block lies 10 px into the view; the page is white around it.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(client.pNative);
            return frame && ClientRun::IsColourAt(*frame, web.left + 110, web.top + 60, 0xFF0000) &&
                   ClientRun::IsColourAt(*frame, web.left + 230, web.top + 60, 0xFFFFFF);
        }, 60s)) << "the operator's page shows in the lobby\n" << run.LogTail();
        const libzarn::TRect<int> region{web.left, web.top, web.left + 240, web.top + 140};
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-web-login-page", region), "");
        EXPECT_EQ(TokenRequestsOf(control, TICKET, 0, 0ms), nTokensBefore) << "nothing signs in before the click";

        // The player signs in on the page: its call hands the client the ticket, which the sandbox checks.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pLogin, ClientRun::ById(LOGIN_VIEW)));
        EXPECT_GT(TokenRequestsOf(control, TICKET, nTokensBefore + 1, 30s), nTokensBefore)
            << "the client asks for the page's ticket's token\n" << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 60s))
            << "the player is logged in\n" << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return client.spLobby->GetLoginView() == nullptr && !pLogin->GetVisible();
        }, 30s)) << "the login view goes once logged in";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbyweblogintest
