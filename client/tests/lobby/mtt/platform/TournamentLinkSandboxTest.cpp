// A tournament link in the client run in this process, headless, as sandbox player 32: with the player logged in and
// a tournament the game service pushed, a later start of the program with "ketrapoker://tournament?id=..." hands
// the link over, and the client shows that tournament's lobby view.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace tournamentlinksandboxtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
using namespace std::chrono_literals;

// Sandbox player 32 of the fixture.
constexpr size_t USER_INDEX = 31;
constexpr const char* VIEW = "mttSpecificLobbyView";
constexpr uint64_t TOURNAMENT = 9332;

std::string RulesBody(uint64_t nTournament, const std::string& strName)
{
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    return R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + std::to_string(nTournament) +
           R"(,"rules":{"trid":)" + std::to_string(nTournament) + R"(,"tname":")" + strName +
           R"(","tournamentType":"MTT","game":"HoldEm","type":"NL","buyIn":500,"rake":50,"minimumPlayers":2,)"
           R"("time":)" + std::to_string(nNow + 7200) + R"(,"registrationCloses":)" + std::to_string(nNow + 9000) +
           "}}}";
}

} // namespace

TEST(TournamentLinkSandbox, ALinkHandedOverByALaterStartOpensTheTournamentsLobbyView)
{
    ClientRun run(USER_INDEX, "tournament-link");
    const ktvsandbox::CSandboxState& state = run.State();
    ktvsandbox::CSandboxControl control(state);
    const std::string strJid = state.users.at(USER_INDEX).jid;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return client.spLobby->IsLoggedIn() && Pointer::Shown(pMain, "lobbyMainSDIContainerMainMenuContainer");
        }, 90s)) << "logged in, the content area shows its main menu";
        control.PushMessage(strJid, "tourctrl", RulesBody(TOURNAMENT, "Link Cup 32"));
        // The tournaments page lists the pushed tournament once the client has it (a slow run takes a while).
        const Pointer::FnFind fnListed = Pointer::TextIn("lobbyMttSchedulePageListView", "Link Cup 32");
        ASSERT_TRUE(Pointer::ClickUntil(pMain, Pointer::TextIn("lobbyMainSDIContainerMainMenu", "Tournaments"),
                                        [&] { return Pointer::Shown(pMain, fnListed); }, 90s))
            << "the schedule lists the pushed tournament";
        EXPECT_FALSE(Pointer::Shown(pMain, VIEW));
        EXPECT_EQ(0, run.StartWithLink("ketrapoker://tournament?id=" + std::to_string(TOURNAMENT)))
            << "the later start hands the link over";
        const std::string strNameId = "mttSpecificLobbyViewTextTourName";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return Pointer::Shown(pMain, VIEW) && Pointer::TextOf(pMain, strNameId) == "Link Cup 32";
        }, 60s)) << "the link opens the tournament's lobby view: " << Pointer::TextOf(pMain, strNameId)
                 << "\n" << run.LogTail();
    });
    EXPECT_EQ(0, nResult);
}

} // namespace tournamentlinksandboxtest
