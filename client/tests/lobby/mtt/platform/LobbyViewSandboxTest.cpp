// The tournament lobby view in the client run in this process, headless, as sandbox player 26: two tournaments the
// game service pushes as "trnupdate" records reach the schedule, and the expanded row's Lobby opens the view over
// the tournaments page. While the service pushes the shown tournament's updates every 100 ms for three seconds, the
// view shows values from inside the stream (a refresh at most half a second after an update, the window not pushed
// back by later updates) and then the last one. Closed and opened on the other tournament, the view shows that
// one's own data once its update comes, nothing of the first.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace lobbyviewsandboxtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using namespace std::chrono_literals;

// Sandbox player 26 of the fixture.
constexpr size_t USER_INDEX = 25;
constexpr const char* LIST = "lobbyMttSchedulePageListView";
constexpr const char* VIEW = "mttSpecificLobbyView";
constexpr uint64_t SHOWN_TOURNAMENT = 9326;
constexpr uint64_t OTHER_TOURNAMENT = 9327;
constexpr int STREAM_UPDATES = 30;

std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

// The first shown object below spRoot (depth first) whose text or id is the given one.
ClientRun::Object FindShown(const ClientRun::Object& spRoot, const std::string& strText, bool bById)
{
    if (!spRoot || !spRoot->GetVisible())
        return nullptr;
    if (bById ? spRoot->GetID() && strText == spRoot->GetID() : TextOf(spRoot.get()) == strText)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i)
        if (ClientRun::Object spFound = FindShown(spRoot->GetChildAt(i), strText, bById))
            return spFound;
    return nullptr;
}

ClientRun::FnFind InList(const std::string& strText, bool bById)
{
    return [strText, bById](libzarn::IStage* pStage) {
        return FindShown(pStage->GetDisplayObjectPtr(LIST), strText, bById);
    };
}

using ktvclienttest::ShownOnStage;

std::string StageText(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::string strText = TextOf(pStage->GetDisplayObjectPtr(strId).get());
    pStage->Unlock();
    return strText;
}

// The tournament's record as the game service pushes it, with more members.
std::string RulesBody(uint64_t nTournament, const std::string& strName, const std::string& strMore)
{
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    return R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + std::to_string(nTournament) +
           R"(,"rules":{"trid":)" + std::to_string(nTournament) + R"(,"tname":")" + strName +
           R"(","tournamentType":"MTT","game":"HoldEm","type":"NL","buyIn":500,"rake":50,"minimumPlayers":2,)"
           R"("time":)" + std::to_string(nNow + 7200) + R"(,"registrationCloses":)" + std::to_string(nNow + 9000) +
           strMore + "}}}";
}

// The view opened from the schedule: the row's click opens its details, their Lobby the view with the name; the
// row opened before (if any) is the one whose details may still be open.
bool OpenFromSchedule(const ClientRun::SClient& client, const std::string& strName,
                      const std::string& strOpenBefore = "")
{
    libzarn::IStage* pMain = client.pMainStage;
    const auto fnLobbyShown = [&] {
        pMain->Lock();
        const bool bShown = InList("mttScheduleExpandedRowButtonLobby", true)(pMain) != nullptr;
        pMain->Unlock();
        return bShown;
    };
    // The details of a row shown before are folded first, so that the Lobby shown is this row's.
    if (fnLobbyShown() &&
        !ClientRun::ClickUntil(client, pMain, InList(strOpenBefore, false), [&] { return !fnLobbyShown(); }))
        return false;
    return ClientRun::ClickUntil(client, pMain, InList(strName, false), fnLobbyShown) &&
           ClientRun::ClickUntil(client, pMain, InList("mttScheduleExpandedRowButtonLobby", true), [&] {
               return ShownOnStage(pMain, VIEW) && StageText(pMain, "mttSpecificLobbyViewTextTourName") == strName;
           });
}

TEST(LobbyViewSandbox, TheScheduleOpensTheViewWhichFollowsAStreamOfUpdatesAndThenAnotherTournament)
{
    ClientRun run(USER_INDEX, "lobby-view");
    const ktvsandbox::CSandboxState& state = run.State();
    ktvsandbox::CSandboxControl control(state);
    const std::string strJid = state.users.at(USER_INDEX).jid;
    bool bDriven = false;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return client.spLobby->IsLoggedIn() && ShownOnStage(pMain, "lobbyMainSDIContainerMainMenuContainer");
        }, 90s)) << "logged in, the content area shows its main menu";
        control.PushMessage(strJid, "tourctrl", RulesBody(SHOWN_TOURNAMENT, "View Cup 26", ""));
        control.PushMessage(strJid, "tourctrl", RulesBody(OTHER_TOURNAMENT, "View Cup 26 Other", ""));
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain,
                                          [](libzarn::IStage* pStage) {
                                   return FindShown(pStage->GetDisplayObjectPtr("lobbyMainSDIContainerMainMenu"),
                                                    "Tournaments", false);
                               },
                               [&] {
                                   pMain->Lock();
                                   const bool bListed = InList("View Cup 26", false)(pMain) != nullptr;
                                   pMain->Unlock();
                                   return bListed;
                               }))
            << "the schedule lists the pushed tournament";
        ASSERT_TRUE(OpenFromSchedule(client, "View Cup 26")) << "the row's Lobby opens the view";
        // Updates every 100 ms for three seconds, each raising the most players by one.
        const std::string strLast = "2/" + std::to_string(1000 + STREAM_UPDATES - 1);
        for (int n = 0; n < STREAM_UPDATES; ++n)
            control.Call("POST", "/_sandbox/game/push",
                         "{\"to\":" + ktvsandbox::CSandboxControl::Quote(strJid) + ",\"from\":\"tourctrl\",\"body\":" +
                             ktvsandbox::CSandboxControl::Quote(
                                 RulesBody(SHOWN_TOURNAMENT, "View Cup 26", ",\"maximumPlayers\":" + std::to_string(1000 + n))) +
                             ",\"delayMs\":" + std::to_string(100 * n) + "}");
        std::set<std::string> setSeen;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const std::string strShown = StageText(pMain, "mttSpecificLobbyViewTextDataPlayersMinMax");
            setSeen.insert(strShown);
            std::this_thread::sleep_for(5ms);
            return strShown == strLast;
        })) << "the last update is shown";
        std::set<std::string> setInside;
        for (int n = 0; n + 1 < STREAM_UPDATES; ++n)
            if (setSeen.count("2/" + std::to_string(1000 + n)))
                setInside.insert("2/" + std::to_string(1000 + n));
        EXPECT_FALSE(setInside.empty()) << "a refresh came while the updates went on";

        // The other tournament: its own data once its update comes.
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, ClientRun::ById("mttSpecificLobbyViewButtonClose"),
                                          [&] { return !ShownOnStage(pMain, VIEW); }))
            << "Close hides the view";
        ASSERT_TRUE(OpenFromSchedule(client, "View Cup 26 Other", "View Cup 26"));
        EXPECT_NE(StageText(pMain, "mttSpecificLobbyViewTextDataPlayersMinMax"), strLast);
        control.PushMessage(strJid, "tourctrl", RulesBody(OTHER_TOURNAMENT, "View Cup 26 Other", ""));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return StageText(pMain, "mttSpecificLobbyViewTextDataPlayersMinMax") == "2/∞";
        })) << "its own update fills the panel";
        bDriven = true;
    });
    EXPECT_TRUE(bDriven) << run.LogTail();
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace

} // namespace lobbyviewsandboxtest
