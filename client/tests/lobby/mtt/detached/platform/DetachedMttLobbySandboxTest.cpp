// A detached tournament lobby in the client run in this process, headless, against a sandbox of its own serving the
// default world: the open-in-new-window broadcast opens a second top-level window titled with the world's
// tournament, which keeps its layout's ratio when widened to 2000 x 500 (a reviewed frame); its Register opens the
// registration popup in that window, whose confirmation sends one "addPlayer" and is answered by the window's box;
// the sandbox dropping the stream closes the window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <standin/headless.h>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/mtt/detached/CDetachedSpecificMttLobbyService.h"
#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"
#include "client/lobby/mtt/detached/IDetachedSpecificMttLobbyService.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxScreenShot.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace detachedmttlobbysandboxtest {

namespace {

namespace fs = std::filesystem;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Shot = ktvclienttest::CSandboxScreenShot;
using namespace std::chrono_literals;

constexpr uint64_t WORLD_TOURNAMENT = 7301;

std::string Sandbox(const std::string& strScript, const fs::path& stateDir, const std::string& strExtra)
{
    return "'" + ktvsandbox::CSandboxState::SandboxDir() + "/" + strScript + "' --state-dir '" + stateDir.string() +
           "' " + strExtra + " >/dev/null 2>&1";
}

// Stops this sandbox by itself should the test process die before its end.
std::string OwnerArgument()
{
    return "--users 1 --owner-pid " + std::to_string(getpid()) + " ";
}

// A sandbox of this test's own below the build folder serving the default world, stopped at the end.
struct SWorldSandbox {
    fs::path stateDir = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / ("mtt-detached-world-" + std::to_string(getpid()));
    bool bStarted = std::system(Sandbox("start", stateDir,
                                        OwnerArgument() + "--world '" + std::string(KTV_SOURCE_DIR) +
                                            "/sandbox/world/default.json'")
                                    .c_str()) == 0;
    ~SWorldSandbox()
    {
        std::system(Sandbox("stop", stateDir, "").c_str());
        std::error_code ec;
        fs::remove_all(stateDir, ec);
    }
    ktvsandbox::CSandboxState State() const { return ktvsandbox::CSandboxState::Load((stateDir / "state.json").string()); }
};

libzarn::CGameModulesManager* Modules()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    return pBoss ? pBoss->GetGameModulesManager() : nullptr;
}

// The detached lobby module of the tournament, if one is open.
std::shared_ptr<CMttSpecificLobbyGameModule> Detached(uint64_t nTournament)
{
    for (int i = 0; Modules() && i < 32; ++i)
        if (auto sp = std::dynamic_pointer_cast<CMttSpecificLobbyGameModule>(Modules()->GetGameModuleInstanceByIndex(i));
            sp && sp->GetTournamentId() == nTournament)
            return sp;
    return nullptr;
}

using ktvclienttest::ShownOnStage;

// The text of a shown text field, empty otherwise.
std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    std::string strText;
    pStage->Lock();
    libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(strId);
    if (auto* pText = dynamic_cast<libzarn::ITextField*>(pObject); pText && pObject->GetVisible())
        strText = pText->GetText().c_str();
    pStage->Unlock();
    return strText;
}

libzarn::TRect<int> Viewport(libzarn::IStage* pStage)
{
    pStage->Lock();
    const libzarn::TRect<int> rc = pStage->GetViewport();
    pStage->Unlock();
    return rc;
}

// A user widening the window to 2000 x 500: the layout keeps to its widest ratio, centred, as the reviewed frame
// shows (the times of day and the countdowns painted over); the window then goes back to its size.
void CheckWideWindowFrame(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage)
{
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pStage, "mttSpecificLobbyViewTextTourName"); }))
        << "the tournament shows";
    // The first refresh fills the data panel and the players.
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return !TextOn(pStage, "mttSpecificLobbyViewTextDataSeats").empty(); }))
        << "the data panel is filled";
    const libzarn::TRect<int> rcBefore = Viewport(pStage);
    standin::headless::UserResize(pNative, standin::Size{2000, 500});
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return Viewport(pStage) == libzarn::TRect<int>(444, 0, 1555, 500); }))
        << "the viewport at 2000 x 500";
    // The widened layout runs when the next frame is drawn: the clock texts are placed once two have been.
    for (int nFrame = 0; nFrame < 2; ++nFrame)
        ASSERT_TRUE(ClientRun::FreshFrame(pNative)) << "a frame of the widened window";
    // The stage's objects in the window's pixels: the stage takes the viewport's size at its place. The start time
    // and the late registration's countdown show before the tournament starts; its next blinds and break are blank.
    const libzarn::TRect<int> rcViewport = Viewport(pStage);
    std::vector<Shot::Region> vecMasked;
    for (const char* pszSuffix : {"TextRunningStatusValue", "TextTimeStatusValue", "TextDataNextBlinds",
                                  "TextDataNextBreak"}) {
        const Shot::Region rc = Shot::BoundsOf(pStage, std::string("mttSpecificLobbyView") + pszSuffix);
        vecMasked.push_back(Shot::Region(rc.left + rcViewport.left, rc.top + rcViewport.top,
                                         rc.right + rcViewport.left, rc.bottom + rcViewport.top));
    }
    EXPECT_FALSE(ClientRun::IsEmpty(vecMasked[0]) || ClientRun::IsEmpty(vecMasked[1])) << "the clock texts are placed";
    EXPECT_EQ(Shot::Check(pStage, "mtt-detached-lobby-2000x500", vecMasked), "");
    standin::headless::UserResize(pNative, standin::Size{static_cast<double>(rcBefore.right - rcBefore.left),
                                                         static_cast<double>(rcBefore.bottom - rcBefore.top)});
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return Viewport(pStage) == rcBefore; })) << "back to its size";
}

TEST(DetachedMttLobbySandbox, TheNewWindowOpensTheTournamentWithItsRegistrationAndClosesOnDisconnection)
{
    const SWorldSandbox world;
    ASSERT_TRUE(world.bStarted) << "the sandbox starts with the default world";
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    ClientRun run(state, 0, "mtt-detached");
    const std::string strJid = state.users.at(0).jid;
    bool bDriven = false;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << "logged in";
        // The view's new-window button broadcasts this; asked again until the world's tournament is in the table.
        // The module and its window are read only once the service counts the window as open (its module loaded
        // and ready): a module made but not loaded may still be destroyed, and its window with it.
        void* pInterface = nullptr;
        ASSERT_TRUE(CTalvekPokerManager::GetInstance()->QueryService(IDetachedSpecificMttLobbyService::IID, &pInterface));
        auto* pService = static_cast<IDetachedSpecificMttLobbyService*>(pInterface);
        std::shared_ptr<CMttSpecificLobbyGameModule> spModule;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            if (!pService->IsTournamentViewOpened(WORLD_TOURNAMENT)) {
                if (!Detached(WORLD_TOURNAMENT))
                    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
                        CDetachedSpecificMttLobbyService::GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY,
                        CKtvVariant(static_cast<unsigned long long>(WORLD_TOURNAMENT)));
                return false;
            }
            spModule = Detached(WORLD_TOURNAMENT);
            return spModule != nullptr;
        }, 60s)) << "a detached lobby module for the world's tournament, loaded";
        libzarn::IWindow* pWindow = Modules()->GetGameModuleMainWindow(spModule->GetGameId());
        ASSERT_TRUE(pWindow);
        auto* pCWindow = dynamic_cast<libzarn::CWindow*>(pWindow);
        ASSERT_TRUE(pCWindow);
        libzarn::ZarneloWindow* pNative = pCWindow->GetNativeWindow().get();
        EXPECT_NE(pNative, client.pNative) << "a second top-level window";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ktvpokertest::CHeadlessWindows::Title(pWindow) == "Tournament lobby (7301) - Sandbox Evening";
        })) << ktvpokertest::CHeadlessWindows::Title(pWindow);
        libzarn::IStage* pStage = spModule->GetValidGameModuleMainStage();
        ASSERT_TRUE(pStage);
        CheckWideWindowFrame(pNative, pStage);

        // Register in the detached window opens the registration popup there.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pStage, "mttSpecificLobbyViewButtonRegister"); }))
            << "the view offers Register";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            // A click that opened the popup late is not followed by another, which would land on its dim layer.
            if (ShownOnStage(pStage, "mttBuyInPopupButtonBuyIn"))
                return true;
            ClientRun::SettledBounds(pNative, pStage, ClientRun::ById("mttSpecificLobbyViewButtonRegister"));
            return ClientRun::ClickOn(pNative, pStage, ClientRun::ById("mttSpecificLobbyViewButtonRegister")) &&
                   ClientRun::WaitUntil([&] { return ShownOnStage(pStage, "mttBuyInPopupButtonBuyIn"); }, 5s);
        })) << "Register opens the registration popup in the detached window";
        // Its confirmation is one "addPlayer" for the tournament; the answer closes the popup and the window says
        // the player is registered, in a box its OK closes.
        EXPECT_TRUE(control.GameRequests({{"from", strJid}, {"action", "addPlayer"}}).empty())
            << "nothing is sent before the confirmation";
        ClientRun::SettledBounds(pNative, pStage, ClientRun::ById("mttBuyInPopupButtonBuyIn"));
        ASSERT_TRUE(ClientRun::ClickOn(pNative, pStage, ClientRun::ById("mttBuyInPopupButtonBuyIn")));
        const auto vecAdded = control.GameRequests({{"from", strJid}, {"action", "addPlayer"}}, 1, 30s);
        ASSERT_EQ(vecAdded.size(), 1u) << "the popup's confirmation registers";
        EXPECT_NE(vecAdded[0].body.find("\"trid\":" + std::to_string(WORLD_TOURNAMENT)), std::string::npos)
            << vecAdded[0].body;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pStage, "mttBuyInPopup"); }))
            << "the accepted registration closes the popup";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pStage, "appFullScreenMsgBox"); }))
            << "the window says the player is registered";
        const ClientRun::FnFind fnOk = [](libzarn::IStage* pOn) -> ClientRun::Object {
            const ClientRun::Object spPanel = pOn->GetDisplayObjectPtr("appFullScreenMsgBoxPanel");
            const ClientRun::Object spButtons = spPanel && spPanel->GetChildrenCount() > 2 ? spPanel->GetChildAt(2) : nullptr;
            return spButtons && spButtons->GetChildrenCount() > 0 ? spButtons->GetChildAt(0) : nullptr;
        };
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            if (!ShownOnStage(pStage, "appFullScreenMsgBox"))
                return true;
            ClientRun::SettledBounds(pNative, pStage, fnOk);
            return ClientRun::ClickOn(pNative, pStage, fnOk) &&
                   ClientRun::WaitUntil([&] { return !ShownOnStage(pStage, "appFullScreenMsgBox"); }, 5s);
        })) << "the box's OK closes it";
        EXPECT_EQ(control.GameRequests({{"from", strJid}, {"action", "addPlayer"}}).size(), 1u)
            << "one registration";

        // The sandbox drops the stream: the client is disconnected (108992) and every detached window closes.
        const long long llGameId = spModule->GetGameId();
        spModule.reset();
        // The login's own traffic reached the server before it hangs up (else the client reconnects instead), and
        // another login takes the stream over: the session ends for good.
        ASSERT_GE(control.GameRequests({{"from", strJid}, {"kind", "presence"}}, 4, 10s).size(), 4u);
        ASSERT_GE(control.GameRequests({{"from", strJid}, {"action", "heartbeat"}}, 1, 10s).size(), 1u);
        control.DropStream(strJid, "conflict");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Modules()->GetGameModuleInstance(llGameId) == nullptr; }, 60s))
            << "the detached window closed";
        bDriven = true;
    });
    EXPECT_TRUE(bDriven) << "the client ran to the end of the walk\n" << run.LogTail();
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace detachedmttlobbysandboxtest
