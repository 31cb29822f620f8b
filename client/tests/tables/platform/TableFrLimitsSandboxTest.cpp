// The French jurisdiction at a table window of the client run in this process, headless, logged in to the sandbox
// with a French token and watching a cash table of the sandbox opened by the client's link: the table's layout
// stage shows the French item (its link button; the session counter once a pushed time-limit notice sets a limit),
// a click on the counter through the table window's pointer opens the time-limit popup on the table's modal stage,
// and a notice whose time left is at the warning's threshold shows the warning at once (the player holds no hand
// there), counting down; a click on it opens the operator's time-limit page (the link the sandbox's configuration
// gives) in the system browser.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <memory>
#include <regex>
#include <string>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxControl.h"

namespace tablefrlimitssandboxtest {
namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;

// Player 60: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 59;
// The sandbox's cash game "Elm", watched: the player takes no seat.
constexpr int GAME = 7103;

constexpr const char* LIMIT_PUSH =
    R"({"tags":["notify","frtimelimit"],"payLoad":{"timelimit":150,"timeleft":45,"timeelapsed":105}})";
constexpr const char* RUNNING_OUT_PUSH =
    R"({"tags":["notify","frtimelimit"],"payLoad":{"timelimit":150,"timeleft":8,"timeelapsed":142}})";

std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> FindTable()
{
    return ClientRun::FindModuleOf<ktvpokerlib::CKtvPokerTableBase>([](ktvpokerlib::CKtvPokerTableBase& table) {
        const ktvpokerlib::CKtvPokerTableBase::SHeldView view = table.GetHeldView();
        return view.params.m_nCashGameId == GAME && view.pLayoutStage && view.pModalStage;
    });
}

libzarn::ZarneloWindow* NativeWindowOf(libzarn::IStage* pStage)
{
    auto* pWindow = pStage ? dynamic_cast<libzarn::CWindow*>(pStage->GetWindowDevice()) : nullptr;
    return pWindow ? pWindow->GetNativeWindow().get() : nullptr;
}

using ktvclienttest::ShownOnStage;
using ktvclienttest::TextOn;

using ktvclienttest::ClickSettled;

TEST(TableFrLimitsSandbox, AWatchedTableShowsTheFrenchItemItsTimeLimitPopupAndTheWarning)
{
    ClientRun run(USER_INDEX, "table-fr-limits");
    run.SetTicketSuffix("-FR");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const int nResult = run.Run({"ketrapoker://table?id=" + std::to_string(GAME)}, [&](const ClientRun::SClient&) {
        std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (spTable = FindTable()) != nullptr; }))
            << "the link opens the table" << run.LogTail();
        const ktvpokerlib::CKtvPokerTableBase::SHeldView view = spTable->GetHeldView();
        libzarn::IStage* pLayout = view.pLayoutStage;
        libzarn::IStage* pModal = view.pModalStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "FRJurisdictionSpecialButtonsContainer"); }))
            << "the table shows the French item" << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pLayout, "timeLImitCounterFRContainer")) << "no counter without a limit";
        EXPECT_FALSE(ShownOnStage(pLayout, "NLJurisdictionSpecialButtonsContainer")) << "no other country's item";

        control.PushMessage(strJid, "status", LIMIT_PUSH);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "timeLImitCounterFRContainer"); }))
            << "the limit shows the table's session counter" << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pModal, "timelimitFRWarningMessagePopup")) << "45 left is above the threshold";
        ASSERT_TRUE(ClickSettled(NativeWindowOf(pLayout), pLayout, "timeLImitCounterFRContainer"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "timelimitFRInfoPopup"); }))
            << "a click on the counter opens the table's time-limit popup" << run.LogTail();
        EXPECT_EQ(TextOn(pModal, "timelimitFRInfoPopupTextTimeLimitValue"), "Your playing time limit: 2 h 30 min");
        ASSERT_TRUE(ClickSettled(NativeWindowOf(pModal), pModal, "timelimitFRInfoPopupButtonClose"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pModal, "timelimitFRInfoPopup"); }))
            << "its close button closes it";

        control.PushMessage(strJid, "status", RUNNING_OUT_PUSH);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "timelimitFRWarningMessagePopup"); }))
            << "8 left shows the warning at a table where the player holds no hand" << run.LogTail();
        EXPECT_TRUE(std::regex_match(TextOn(pModal, "timelimitFRWarningMessagePopupTextCountdown"),
                                     std::regex("This message closes in [1-5] s\\.")))
            << TextOn(pModal, "timelimitFRWarningMessagePopupTextCountdown");
        const size_t nOpened = standin::headless::OpenedURLs().size();
        ASSERT_TRUE(ClickSettled(NativeWindowOf(pModal), pModal, "timelimitFRWarningMessagePopupContainerWarning"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return standin::headless::OpenedURLs().size() > nOpened; }))
            << "a click on the warning opens its link" << run.LogTail();
        EXPECT_EQ(standin::headless::OpenedURLs().back(), run.State().httpsBase + "/web/fr/time-limit");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pModal, "timelimitFRWarningMessagePopup"); },
                                         std::chrono::seconds(20)))
            << "the countdown closes the warning";
        spTable.reset();
    });
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace
} // namespace tablefrlimitssandboxtest
