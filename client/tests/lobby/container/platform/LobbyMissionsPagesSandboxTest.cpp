// The missions pages in the client run in this process, headless, logged in to the sandbox: the achievements
// service's missions answer fills the missions table, the promotions window opened from the bottom bar's menu
// shows the mission's tab, its pages open on the first open phase's details (its steps, the first open step
// expanded; the panel compared with the committed reference frame), a click on a step expands it instead, the
// window's context selector slides the phase list in, and a click on the first phase slides its details in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbymissionspagestest {

using ktvclienttest::promotionswindow::AllShown;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::PanelAbove;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownBelow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOf;

// Player 67: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 66;

// A mission of two phases: the first done (two steps), the second open with its first step done, the second at
// one of three and the third to do.
constexpr const char* MISSIONS_ANSWER =
    R"({"tags":["getmissions","ok"],"payLoad":{"missions":[{"missionid":9101,"missionType":1,"phases":[)"
    R"({"phase":1,"phaseid":911,"done":1,"doneSteps":2,"totalSteps":2,"expires":4102444800,"steps":[[8,1],[9,1]]},)"
    R"({"phase":2,"phaseid":912,"done":0,"doneSteps":1,"totalSteps":3,"expires":4102444800,)"
    R"("steps":[[8,1],[9,0],[7,0]],"stepProgress":[{"step":9,"current":1,"max":3}]}]}]}})";

// The shown object of that id below the missions pages' root (the two reused details pages carry the same ids).
ClientRun::Object ShownBelowPages(libzarn::IStage* pStage, const std::string& strId)
{
    return ShownBelow(pStage, "missionsPromoViewPages", strId);
}

// The row (by index) of the shown page's items container: a step of the details page or a phase of the list.
ClientRun::FnFind Row(const std::string& strContainerId, int nRow)
{
    return [strContainerId, nRow](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spItems = ShownBelowPages(pStage, strContainerId);
        return spItems && nRow < spItems->GetChildrenCount() ? spItems->GetChildAt(nRow) : nullptr;
    };
}

constexpr const char* STEPS = "missionsPromoViewDetailsPageItemsContainer";
constexpr const char* PHASES = "missionsPromoViewContextPageItemsContainer";

// What the row shows, read under the stage's lock: the rows of the container, whether the child at the index
// path is shown, its text.
struct SRowReads {
    libzarn::IStage* pStage;

    int Rows(const char* pszContainer) const
    {
        pStage->Lock();
        const ClientRun::Object spItems = ShownBelowPages(pStage, pszContainer);
        int nShown = 0;
        for (int n = 0; spItems && n < spItems->GetChildrenCount(); ++n)
            nShown += spItems->GetChildAt(n)->GetVisible() ? 1 : 0;
        pStage->Unlock();
        return nShown;
    }
    ClientRun::Object ChildLocked(const char* pszContainer, int nRow, const std::vector<int>& vecPath) const
    {
        ClientRun::Object spObject = Row(pszContainer, nRow)(pStage);
        for (int nChild : vecPath)
            spObject = spObject && nChild < spObject->GetChildrenCount() ? spObject->GetChildAt(nChild) : nullptr;
        return spObject;
    }
    bool Shown(const char* pszContainer, int nRow, const std::vector<int>& vecPath) const
    {
        pStage->Lock();
        const ClientRun::Object spObject = ChildLocked(pszContainer, nRow, vecPath);
        const bool bShown = spObject && AllShown(spObject.get());
        pStage->Unlock();
        return bShown;
    }
    std::string Text(const char* pszContainer, int nRow, const std::vector<int>& vecPath) const
    {
        pStage->Lock();
        const std::string str = TextOf(ChildLocked(pszContainer, nRow, vecPath).get());
        pStage->Unlock();
        return str;
    }
};

TEST(LobbyMissionsPagesSandbox, ThePagesOpenOnTheOpenPhaseAndTheListSlidesToAnotherPhase)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-missions-pages");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const SRowReads reads{pMain};
        run.Push("ach", MISSIONS_ANSWER);

        OpenWindow(client);
        // The mission is the one running; its tab shows the missions pages.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "missionsPromoViewPages")) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return reads.Rows(STEPS) == 3; }))
            << "the second phase, the first open one, with its three steps";
        EXPECT_TRUE(ShownOnStage(pMain, "combinedPromoViewPageIndicator")) << "a dot per phase";
        // Step 1 done; step 2 counted and expanded, the first open one; step 3 collapsed.
        EXPECT_TRUE(reads.Shown(STEPS, 0, {4})) << "the completed tick";
        EXPECT_FALSE(reads.Shown(STEPS, 1, {4}));
        EXPECT_EQ(reads.Text(STEPS, 1, {0, 0}), "1/3");
        EXPECT_TRUE(reads.Shown(STEPS, 1, {2})) << "the first open step is expanded";
        EXPECT_FALSE(reads.Shown(STEPS, 2, {2}));
        const ClientRun::Object spExpiry = [&] {
            pMain->Lock();
            const ClientRun::Object sp = ShownBelowPages(pMain, "missionsPromoViewDetailsPageTextExpiredValue");
            pMain->Unlock();
            return sp;
        }();
        ASSERT_TRUE(spExpiry);
        pMain->Lock();
        const std::string strExpiry = TextOf(spExpiry.get());
        pMain->Unlock();
        EXPECT_EQ(strExpiry.rfind("2100-01-01", 0), 0u) << strExpiry;

        // The panel down to the end date's line, whose hour follows the zone.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, Row(STEPS, 2))));
        const ClientRun::FnFind fnExpiry = [&](libzarn::IStage*) { return spExpiry; };
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::BoundsOf(pMain, fnExpiry)));
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-missions-phase-details",
                                            PanelAbove(client, fnExpiry)),
                  "");

        // A click on the third step expands it and collapses the second.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Row(STEPS, 2)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return reads.Shown(STEPS, 2, {2}); })) << "the clicked step expands";
        EXPECT_FALSE(reads.Shown(STEPS, 1, {2}));

        // The context selector slides the phase list in: the first phase completed, the second the current one.
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewContextViewSelector"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewContextViewSelector")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return reads.Rows(PHASES) == 2; })) << "a row per phase";
        EXPECT_TRUE(reads.Shown(PHASES, 0, {6})) << "the first phase's completed tick";
        EXPECT_FALSE(reads.Shown(PHASES, 1, {6}));
        EXPECT_EQ(reads.Text(PHASES, 1, {1}), "Phase 2");

        // The first phase's row slides its details in: its two steps, both done.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, Row(PHASES, 0))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, Row(PHASES, 0)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return reads.Rows(STEPS) == 2 && reads.Rows(PHASES) == 0; }))
            << "the first phase's details replace the list";
        EXPECT_TRUE(reads.Shown(STEPS, 0, {4}));
        EXPECT_TRUE(reads.Shown(STEPS, 1, {4}));
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbymissionspagestest
