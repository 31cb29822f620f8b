// The tournament schedule in the client run in this process, headless, against a sandbox of its own serving the
// default world, driven through the window's pointer as a player: the main menu's Tournaments entry lists the world's
// tournament with its buy-in and players; its row's Register opens the registration popup, whose confirmation is one
// "addPlayer" answered "ok", after which the row shows the player registered; Unregister is one "removePlayer" with
// the registration's instance; and the Open table of a running tournament the player is in (reported without an
// instance) is one "getrailinfo", answered by the test's rule, after which the lobby opens the railed table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace mttschedulesandboxtest {

namespace {

namespace fs = std::filesystem;
using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;

constexpr const char* WORLD_TOURNAMENT = "7301";
constexpr const char* RUNNING_TOURNAMENT = "9301";
constexpr const char* RUNNING_TABLE = "930101";
constexpr const char* LIST = "lobbyMttSchedulePageListView";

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
    fs::path stateDir = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / ("mtt-schedule-world-" + std::to_string(getpid()));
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
    ktvsandbox::CSandboxState State() const
    {
        return ktvsandbox::CSandboxState::Load((stateDir / "state.json").string());
    }
};

std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

// The first shown object below spRoot (depth first) whose text is strText.
ClientRun::Object FindShownText(const ClientRun::Object& spRoot, const std::string& strText)
{
    if (!spRoot || !spRoot->GetVisible())
        return nullptr;
    if (TextOf(spRoot.get()) == strText)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i)
        if (ClientRun::Object spFound = FindShownText(spRoot->GetChildAt(i), strText))
            return spFound;
    return nullptr;
}

// The first shown object below spRoot (depth first) of that id: a list keeps rows it may use again out of sight.
ClientRun::Object FindShownId(const ClientRun::Object& spRoot, const std::string& strId)
{
    if (!spRoot || !spRoot->GetVisible())
        return nullptr;
    if (spRoot->GetID() && strId == spRoot->GetID())
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i)
        if (ClientRun::Object spFound = FindShownId(spRoot->GetChildAt(i), strId))
            return spFound;
    return nullptr;
}

// The row's button of that id shown in the list.
ClientRun::FnFind RowButton(const std::string& strId)
{
    return [strId](libzarn::IStage* pStage) { return FindShownId(pStage->GetDisplayObjectPtr(LIST), strId); };
}

bool ButtonShown(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spButton = RowButton(strId)(pStage);
    const bool bShown = spButton && spButton->GetEnabled();
    pStage->Unlock();
    return bShown;
}

ClientRun::FnFind TextIn(const std::string& strId, const std::string& strText)
{
    return [strId, strText](libzarn::IStage* pStage) {
        return FindShownText(pStage->GetDisplayObjectPtr(strId), strText);
    };
}

// The shown texts of the list's row that shows strName, in the row's order; none without such a row.
std::vector<std::string> RowTexts(libzarn::IStage* pStage, const std::string& strName)
{
    std::vector<std::string> vecTexts;
    pStage->Lock();
    const ClientRun::Object spName = FindShownText(pStage->GetDisplayObjectPtr(LIST), strName);
    libzarn::IDisplayObject* pRow = spName ? spName->GetParent() : nullptr;
    for (int i = 0; pRow && i < pRow->GetChildrenCount(); ++i) {
        const ClientRun::Object spChild = pRow->GetChildAt(i);
        if (spChild->GetVisible() && !TextOf(spChild.get()).empty())
            vecTexts.push_back(TextOf(spChild.get()));
    }
    pStage->Unlock();
    return vecTexts;
}

bool Has(const std::vector<std::string>& vecTexts, const std::string& strText)
{
    for (const std::string& strOne : vecTexts)
        if (strOne == strText)
            return true;
    return false;
}

std::string Joined(const std::vector<std::string>& vecTexts)
{
    std::string strOut;
    for (const std::string& strText : vecTexts)
        strOut += (strOut.empty() ? "" : " | ") + strText;
    return strOut;
}

using ktvclienttest::ShownOnStage;

// The lobby's box that says the answer came, closed by its OK.
bool DismissBox(const ClientRun::SClient& client)
{
    libzarn::IStage* pModal = client.pModalStage;
    if (!ClientRun::WaitUntil([&] { return ShownOnStage(pModal, "appFullScreenMsgBox"); }))
        return false;
    return ClientRun::ClickUntil(client, pModal, TextIn("appFullScreenMsgBox", "OK"),
                                 [&] { return !ShownOnStage(pModal, "appFullScreenMsgBox"); });
}

// The open tables that rail the tournament.
size_t RailedTables(uint64_t nTournament)
{
    size_t nTables = 0;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i) {
        auto spTable =
            std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(pModules->GetGameModuleInstanceByIndex(i));
        if (spTable && spTable->GetHeldView().params.m_bRailing &&
            spTable->GetHeldView().params.m_uTournamentId == nTournament)
            ++nTables;
    }
    return nTables;
}

TEST(MttScheduleSandbox, ARowsButtonsRegisterUnregisterAndOpenARunningTournamentsTable)
{
    const SWorldSandbox world;
    ASSERT_TRUE(world.bStarted) << "the sandbox starts with the default world";
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    ClientRun run(state, 0, "mtt-schedule");
    const std::string strJid = state.users.at(0).jid;
    const std::string strOwner = "mtt-schedule-" + std::to_string(getpid());
    const auto requests = [&](const char* pszAction) {
        return control.GameRequests({{"from", strJid}, {"action", pszAction}});
    };
    bool bDriven = false;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return client.spLobby->IsLoggedIn() && ShownOnStage(pMain, "lobbyMainSDIContainerMainMenuContainer");
        }, 90s)) << "logged in, the content area shows its main menu";

        // The world's tournament in the schedule: its buy-in as the formatter writes it and its eight players.
        const std::string strBuyIn =
            CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter()
                ->FormatEuro(1000, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(0))
                .c_str();
        std::vector<std::string> vecRow;
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, TextIn("lobbyMainSDIContainerMainMenu", "Tournaments"), [&] {
            vecRow = RowTexts(pMain, "Sandbox Evening");
            return Has(vecRow, strBuyIn);
        })) << "the schedule lists the world's tournament: " << Joined(vecRow);
        EXPECT_TRUE(Has(vecRow, "Starts in")) << Joined(vecRow);
        EXPECT_TRUE(Has(vecRow, "8")) << "its players: " << Joined(vecRow);

        // Register: the popup's confirmation is one "addPlayer", and the row shows the player registered.
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, TextIn(LIST, "Sandbox Evening"),
                                          [&] { return ButtonShown(pMain, "mttScheduleExpandedRowButtonRegister"); }))
            << "the row's click opens its details";
        ASSERT_TRUE(ClientRun::ClickOnce(client, pMain, RowButton("mttScheduleExpandedRowButtonRegister"),
                                         [&] { return ShownOnStage(pModal, "mttBuyInPopupButtonBuyIn"); }))
            << "Register opens the registration popup";
        EXPECT_TRUE(requests("addPlayer").empty()) << "nothing is sent before the popup's confirmation";
        ASSERT_TRUE(ClientRun::ClickOnce(client, pModal, ClientRun::ById("mttBuyInPopupButtonBuyIn"), [&] {
            vecRow = RowTexts(pMain, "Sandbox Evening");
            return Has(vecRow, "Registered");
        })) << "the answer shows the player registered: " << Joined(vecRow);
        EXPECT_FALSE(Has(vecRow, strBuyIn)) << "in place of the buy-in";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Has(RowTexts(pMain, "Sandbox Evening"), "9"); }))
            << "the world counts the player: " << Joined(RowTexts(pMain, "Sandbox Evening"));
        const auto vecAdded = requests("addPlayer");
        ASSERT_EQ(vecAdded.size(), 1u);
        EXPECT_NE(vecAdded[0].body.find(std::string("\"trid\":") + WORLD_TOURNAMENT), std::string::npos)
            << vecAdded[0].body;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pModal, "mttBuyInPopup"); }))
            << "the accepted registration closes the popup";
        ASSERT_TRUE(DismissBox(client)) << "the lobby says the player is registered";

        // Unregister: one "removePlayer" with the registration's instance.
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return ButtonShown(pMain, "mttScheduleExpandedRowButtonUnregister"); }))
            << "the registered tournament's details offer Unregister";
        ASSERT_TRUE(ClientRun::ClickOnce(client, pMain, RowButton("mttScheduleExpandedRowButtonUnregister"), [&] {
            vecRow = RowTexts(pMain, "Sandbox Evening");
            return Has(vecRow, strBuyIn) && !Has(vecRow, "Registered");
        })) << "the answer shows the buy-in again: " << Joined(vecRow) << " (" << requests("removePlayer").size()
             << " removePlayer, popup " << ShownOnStage(pModal, "mttBuyInPopup") << ")";
        ASSERT_TRUE(DismissBox(client)) << "the lobby says the player is no longer registered";
        const auto vecRemoved = requests("removePlayer");
        ASSERT_EQ(vecRemoved.size(), 1u);
        EXPECT_NE(vecRemoved[0].body.find(std::string("\"trid\":") + WORLD_TOURNAMENT), std::string::npos)
            << vecRemoved[0].body;
        EXPECT_NE(vecRemoved[0].body.find(std::string("\"instance\":\"tt") + WORLD_TOURNAMENT + "\""),
                  std::string::npos)
            << "the instance of the registration: " << vecRemoved[0].body;

        // A running tournament the player is in: its Open table asks for the player's table once, and the answer
        // the test's rule gives opens the railed table.
        control.AddGameRules(
            R"([{"owner":")" + strOwner + R"(","from":")" + strJid +
            R"(","action":"getrailinfo","times":1,"answers":[{"json":{"tags":["getrailinfo","ok"],"payLoad":)" +
            R"({"rail":true,"tid":)" + RUNNING_TABLE + R"(,"tourid":)" + RUNNING_TOURNAMENT + "}}}]}]");
        const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        control.PushMessage(strJid, "tourctrl",
                            R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + std::string(RUNNING_TOURNAMENT) +
                                R"(,"rules":{"trid":)" + RUNNING_TOURNAMENT +
                                R"(,"tname":"Sandbox Night Run","tournamentType":"MTT","tournamentStatus":"RUNNING",)"
                                R"("running":true,"game":"HoldEm","type":"NL","buyIn":500,"count":40,)"
                                R"("playersleft":31,"time":)" +
                                std::to_string(nNow - 1800) + R"(,"registrationCloses":)" + std::to_string(nNow - 600) +
                                "}}}");
        // A registration reported without its instance: Open table needs only that the player is registered.
        control.PushMessage(strJid, "tourctrl",
                            R"({"tags":["addPlayer","ok"],"payLoad":{"trid":)" + std::string(RUNNING_TOURNAMENT) + "}}");
        ASSERT_TRUE(DismissBox(client)) << "the registration the service reports";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !RowTexts(pMain, "Sandbox Night Run").empty(); }, 60s))
            << "the schedule's next rebuild lists it";
        ASSERT_TRUE(ClientRun::ClickUntil(client, pMain, TextIn(LIST, "Sandbox Night Run"),
                                          [&] { return ButtonShown(pMain, "mttScheduleExpandedRowButtonOpenTable"); }))
            << "a running tournament the player is in offers Open table";
        EXPECT_FALSE(ButtonShown(pMain, "mttScheduleExpandedRowButtonRegister"));
        EXPECT_EQ(RailedTables(9301), 0u);
        ASSERT_TRUE(ClientRun::ClickOnce(client, pMain, RowButton("mttScheduleExpandedRowButtonOpenTable"),
                                         [&] { return RailedTables(9301) == 1; }))
            << "the answer opens the railed table";
        const auto vecRail = requests("getrailinfo");
        ASSERT_EQ(vecRail.size(), 1u);
        EXPECT_NE(vecRail[0].body.find(std::string("\"trid\":") + RUNNING_TOURNAMENT), std::string::npos)
            << vecRail[0].body;
        bDriven = true;
    });
    EXPECT_TRUE(bDriven) << "the client ran to the end of the walk";
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace mttschedulesandboxtest
