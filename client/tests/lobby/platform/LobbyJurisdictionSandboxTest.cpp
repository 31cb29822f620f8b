// The lobby's jurisdiction elements in the client run in this process, headless, logged in to the sandbox with a
// token of each jurisdiction: the country's item shows its own objects (the clock counting from the login, the
// Dutch balance, the link buttons, the French counter only with a time limit) and no other country's.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace lobbyjurisdictionsandboxtest {
namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
namespace ids = talveklobby;

// Player 33: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 32;

// What each country shows on the lobby's layout stage; every other of these objects stays hidden.
const std::map<std::string, std::set<std::string>>& Shown()
{
    static const std::map<std::string, std::set<std::string>> shown = {
        {"NL", {"tableBalanceNLContainer", "login_duration_container", "login_duration_text",
                "NLJurisdictionSpecialButtonsContainer"}},
        {"DK", {"login_duration_container", "login_duration_text", "DKJurisdictionSpecialButtonsContainer",
                "DKJurisdictionExtendedTopBarContainer"}},
        {"DE", {"DEJurisdictionSpecialButtonsContainer"}},
        {"EE", {"login_duration_container", "login_duration_text"}},
        {"SE", {"login_duration_container", "login_duration_text", "SEJurisdictionSpecialButtonsContainer"}},
        // The sandbox's account has no time limit: the counter, top bar and interdiction stay hidden.
        {"FR", {"FRJurisdictionSpecialButtonsContainer"}},
    };
    return shown;
}

std::set<std::string> AllObjects()
{
    std::set<std::string> all = {"timeLImitCounterFRContainer", "FRJurisdictionInterdictionContainer",
                                 "FRJurisdictionExtendedTopBarContainer"};
    for (const auto& [strCode, setIds] : Shown())
        all.insert(setIds.begin(), setIds.end());
    return all;
}

class LobbyJurisdictionSandbox : public ::testing::TestWithParam<std::string> {};

TEST_P(LobbyJurisdictionSandbox, TheTokensCountryShowsItsOwnElementsOnly)
{
    const std::string strCode = GetParam();
    ClientRun run(USER_INDEX, "lobby-jurisdiction-" + strCode);
    run.SetTicketSuffix("-" + strCode);
    const std::set<std::string>& setShown = Shown().at(strCode);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); })) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            for (const std::string& strId : setShown)
                if (!Pointer::Shown(pMain, strId))
                    return false;
            return true;
        })) << strCode << run.LogTail();
        for (const std::string& strId : AllObjects())
            EXPECT_EQ(setShown.count(strId) == 1, Pointer::Shown(pMain, strId)) << strCode << ": " << strId;
        if (setShown.count("login_duration_text")) {
            const std::string strClock = Pointer::TextOf(pMain, "login_duration_text");
            EXPECT_TRUE(std::regex_match(strClock, std::regex("[0-9]{2}:[0-9]{2}"))) << strClock;
        }
        if (strCode == "NL") {
            EXPECT_FALSE(Pointer::TextOf(pMain, "tableBalanceNLBalanceText").empty()) << "the euro balance is written";
        }
    });
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

INSTANTIATE_TEST_SUITE_P(EveryCountry, LobbyJurisdictionSandbox,
                         ::testing::Values("NL", "DK", "DE", "EE", "SE", "FR"));

} // namespace
} // namespace lobbyjurisdictionsandboxtest
