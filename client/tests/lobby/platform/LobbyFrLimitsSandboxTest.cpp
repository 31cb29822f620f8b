// The French limits popups in the client run in this process, headless, logged in to the sandbox with a French
// token: a time-limit notice without a limit shows the priority-errors box with its configured text, whose button
// opens the operator's time-limit page (the link the sandbox's configuration gives) and closes it; once a pushed
// notice sets a limit, the session counter shows, a click on it through the window's pointer opens the time-limit
// popup with the limit in hours and minutes, and a click on the interdiction entry opens the interdiction popup in
// its place, whose text opens the operator's interdiction page; each closes on its button.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "sandbox/support/CSandboxControl.h"

namespace lobbyfrlimitssandboxtest {
namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;

// Player 59: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 58;

constexpr const char* NO_LIMIT_PUSH = R"({"tags":["notify","frtimelimit"],"payLoad":{"timeleft":0}})";
constexpr const char* LIMIT_PUSH =
    R"({"tags":["notify","frtimelimit"],"payLoad":{"timelimit":150,"timeleft":45,"timeelapsed":105}})";

using ktvclienttest::ShownOnStage;
using ktvclienttest::TextOn;

using ktvclienttest::ClickSettled;

// The addresses opened in the system browser after the first nAlready.
std::vector<std::string> OpenedSince(size_t nAlready)
{
    const std::vector<std::string> vecOpened = standin::headless::OpenedURLs();
    return nAlready < vecOpened.size() ? std::vector<std::string>(vecOpened.begin() + nAlready, vecOpened.end())
                                       : std::vector<std::string>();
}

TEST(LobbyFrLimitsSandbox, AFrenchAccountSeesThePriorityBoxAndTheLimitsPopups)
{
    ClientRun run(USER_INDEX, "lobby-fr-limits");
    run.SetTicketSuffix("-FR");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); })) << run.LogTail();

        control.PushMessage(strJid, "status", NO_LIMIT_PUSH);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "priorityErrorsFrMsgBox"); }))
            << "a notice without a time limit shows the box" << run.LogTail();
        EXPECT_EQ(TextOn(pModal, "priorityErrorsFrMsgBoxInfoText"),
                  "Before you play, set a limit on your playing time.");
        const std::string strPages = run.State().httpsBase + "/web/fr/";
        size_t nOpened = standin::headless::OpenedURLs().size();
        ASSERT_TRUE(ClickSettled(client.pNative, pModal, "priorityErrorsFrMsgBoxButtonOK"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pModal, "priorityErrorsFrMsgBox"); }))
            << "the box's button closes it";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !OpenedSince(nOpened).empty(); })) << run.LogTail();
        EXPECT_EQ(OpenedSince(nOpened), std::vector<std::string>{strPages + "time-limit"})
            << "the button opens the configured link of a missing time limit, once";

        control.PushMessage(strJid, "status", LIMIT_PUSH);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "timeLImitCounterFRContainer"); }))
            << "the limit shows the session counter" << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pModal, "priorityErrorsFrMsgBox")) << "a set limit shows no box";
        ASSERT_TRUE(ClickSettled(client.pNative, pMain, "timeLImitCounterFRContainer"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "timelimitFRInfoPopup"); }))
            << "a click on the counter opens the time-limit popup" << run.LogTail();
        EXPECT_EQ(TextOn(pModal, "timelimitFRInfoPopupTextTimeLimitValue"), "Your playing time limit: 2 h 30 min");

        ASSERT_TRUE(
            ClickSettled(client.pNative, pMain, "FRJurisdictionInterdictionContainer"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "interdictionFrInfoPopup"); }))
            << "a click on the interdiction entry opens its popup" << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pModal, "timelimitFRInfoPopup"); }))
            << "one information popup at a time";
        nOpened = standin::headless::OpenedURLs().size();
        ASSERT_TRUE(ClickSettled(client.pNative, pModal, "interdictionFrInfoPopupTextDescriptionContainer"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !OpenedSince(nOpened).empty(); })) << run.LogTail();
        EXPECT_EQ(OpenedSince(nOpened), std::vector<std::string>{strPages + "interdiction"})
            << "the popup's text opens the configured interdiction page, once";
        EXPECT_TRUE(ShownOnStage(pModal, "interdictionFrInfoPopup")) << "a link leaves the popup open";
        ASSERT_TRUE(
            ClickSettled(client.pNative, pModal, "interdictionFrInfoPopupButtonClose"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pModal, "interdictionFrInfoPopup"); }))
            << "the close button closes it";
    });
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace
} // namespace lobbyfrlimitssandboxtest
