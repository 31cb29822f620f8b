// A tournament link in the client run in this process, headless, as sandbox player 32: with the player logged in and
// a tournament the game service pushed, a later start of the program with "ketrapoker://tournament?id=..." hands
// the link over, and the client shows that tournament's lobby view.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace tournamentlinksandboxtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using namespace std::chrono_literals;

// Sandbox player 32 of the fixture.
constexpr size_t USER_INDEX = 31;
constexpr const char* VIEW = "mttSpecificLobbyView";
constexpr uint64_t TOURNAMENT = 9332;

bool ShownOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

std::string StageText(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            : nullptr;
    const std::string strText = pField ? std::string(pField->GetText()) : "";
    pStage->Unlock();
    return strText;
}

// The first shown object below spRoot (depth first) whose text is the given one.
ClientRun::Object FindShownText(const ClientRun::Object& spRoot, const std::string& strText)
{
    if (!spRoot || !spRoot->GetVisible())
        return nullptr;
    auto* pField =
        static_cast<libzarn::ITextField*>(spRoot->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    if (pField && std::string(pField->GetText()) == strText)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i)
        if (ClientRun::Object spFound = FindShownText(spRoot->GetChildAt(i), strText))
            return spFound;
    return nullptr;
}

bool Listed(libzarn::IStage* pStage, const std::string& strName)
{
    pStage->Lock();
    const bool bListed =
        FindShownText(pStage->GetDisplayObjectPtr("lobbyMttSchedulePageListView"), strName) != nullptr;
    pStage->Unlock();
    return bListed;
}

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
            return client.spLobby->IsLoggedIn() && ShownOnStage(pMain, "lobbyMainSDIContainerMainMenuContainer");
        }, 90s)) << "logged in, the content area shows its main menu";
        control.PushMessage(strJid, "tourctrl", RulesBody(TOURNAMENT, "Link Cup 32"));
        // The tournaments page lists the pushed tournament once the client has it (a slow run takes a while).
        const ClientRun::FnFind fnMenuRow = [](libzarn::IStage* pStage) {
            return FindShownText(pStage->GetDisplayObjectPtr("lobbyMainSDIContainerMainMenu"), "Tournaments");
        };
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            if (Listed(pMain, "Link Cup 32"))
                return true;
            ClientRun::ClickOn(client.pNative, pMain, fnMenuRow);
            return ClientRun::WaitUntil([&] { return Listed(pMain, "Link Cup 32"); }, 5s);
        }, 90s)) << "the schedule lists the pushed tournament";
        EXPECT_FALSE(ShownOnStage(pMain, VIEW));
        EXPECT_EQ(0, run.StartWithLink("ketrapoker://tournament?id=" + std::to_string(TOURNAMENT)))
            << "the later start hands the link over";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ShownOnStage(pMain, VIEW) && StageText(pMain, "mttSpecificLobbyViewTextTourName") == "Link Cup 32";
        }, 60s)) << "the link opens the tournament's lobby view: " << StageText(pMain, "mttSpecificLobbyViewTextTourName")
                 << "\n" << run.LogTail();
    });
    EXPECT_EQ(0, nResult);
}

} // namespace tournamentlinksandboxtest
