// The one-window mode in the client run in this process, headless, logged in to the sandbox: two cash tables
// opened by the client's links (the first given at the start, the second handed over by a later start, as a
// browser does) share the one window, the tables tab strip above them shows the home tab and both tables' tabs
// (compared with the committed reference frame), and a click on the other table's tab shows that table and hides
// the one shown before.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "client/tests/tables/platform/support/COneWindowModeScope.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/tables/platform/reference";
constexpr const char* STRIP = "ktvPokerAdvTablesTabControl";


std::string Tab(int n) { return std::string(STRIP) + "Item" + std::to_string(n); }

using ktvclienttest::ShownOnStage;

std::string ActiveInstance(const CTalvekAppOneWindowModeManager& manager)
{
    const std::shared_ptr<ktvpokerlib::IKtvPokerTable> spTable = manager.GetActiveTable();
    return spTable ? std::string(spTable->GetTableInstance().c_str()) : "";
}

// Whether the launched table of that instance shows its main stage.
bool TableShown(const CTalvekAppOneWindowModeManager& manager, const std::string& strInstance)
{
    for (const auto& record : manager.GetLaunchedModules()) {
        const std::shared_ptr<ktvpokerlib::IKtvPokerTable> spTable = record.wpTable.lock();
        if (spTable && strInstance == record.strInstance.c_str()) {
            libzarn::CStage* pStage = spTable->GetValidGameModuleMainStage();
            return pStage && pStage->GetVisible();
        }
    }
    return false;
}

std::vector<std::string> LaunchedInstances(const CTalvekAppOneWindowModeManager& manager)
{
    std::vector<std::string> vecOut;
    for (const auto& record : manager.GetLaunchedModules())
        vecOut.emplace_back(record.strInstance.c_str());
    return vecOut;
}

// The one-window manager is made only while the test runs.
class OneWindowTabStripSandbox : public ::testing::Test {
    ktvclienttest::COneWindowModeScope m_oneWindow;
};

// Player 19: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 18;

TEST_F(OneWindowTabStripSandbox, TwoTablesGetTabsAndTheOtherTabShowsItsTable)
{
    ClientRun run(USER_INDEX, "one-window-tabs");
    const int nResult = run.Run({"ketrapoker://table?id=7101"}, [&](const ClientRun::SClient& client) {
        std::shared_ptr<CTalvekAppOneWindowModeManager> spManager;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spManager = CTalvekOneWindowModeSlot::Get();
            return spManager && spManager->GetOpenedGamesCount() == 1 && spManager->GetActiveTable();
        })) << "the start's link opens the first table in the one window";
        const std::string strFirst = ActiveInstance(*spManager);

        EXPECT_EQ(run.StartWithLink("ketrapoker://table?id=7102"), 0) << "a later start hands its link over";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return spManager->GetOpenedGamesCount() == 2 && ActiveInstance(*spManager) != strFirst &&
                   !ActiveInstance(*spManager).empty();
        })) << "the handed link opens the second table, which is shown (opened " << spManager->GetOpenedGamesCount()
            << ", active \"" << ActiveInstance(*spManager) << "\", launched " << LaunchedInstances(*spManager).size()
            << ")\n" << run.LogTail();
        const std::string strSecond = ActiveInstance(*spManager);
        EXPECT_EQ(LaunchedInstances(*spManager), (std::vector<std::string>{strFirst, strSecond}));
        EXPECT_TRUE(TableShown(*spManager, strSecond));
        EXPECT_FALSE(TableShown(*spManager, strFirst)) << "the table shown before is hidden";

        libzarn::IStage* pWork = spManager->GetWorkStage(spManager->GetCurrentOrientation());
        ASSERT_NE(pWork, nullptr);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ShownOnStage(pWork, STRIP) && ShownOnStage(pWork, Tab(0)) && ShownOnStage(pWork, Tab(1)) &&
                   ShownOnStage(pWork, Tab(2));
        })) << "the strip shows the home tab and both tables' tabs";
        EXPECT_FALSE(ShownOnStage(pWork, Tab(3)));
        const libzarn::TRect<int> strip = ClientRun::SettledBounds(client.pNative, pWork, ClientRun::ById(STRIP));
        // The home tab and the two tables' tabs; the rest of the strip shows the table below.
        libzarn::TRect<int> region = strip;
        region.right = ClientRun::BoundsOf(pWork, ClientRun::ById(Tab(2))).right;
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "one-window-tab-strip", region), "");

        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pWork, ClientRun::ById(Tab(1))));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ActiveInstance(*spManager) == strFirst; }))
            << "the first table's tab shows the first table";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return TableShown(*spManager, strFirst) && !TableShown(*spManager, strSecond);
        })) << "the first table's stages show, the second's are hidden";
        EXPECT_EQ(spManager->GetOpenedGamesCount(), 2) << "switching closes nothing";
        spManager.reset();
    });
    EXPECT_EQ(0, nResult);
}

// A table of the one window makes the auxiliary tab control on its modal stage (the window allows tiling), which
// stays hidden while the tables are not tiled, so the table shows as before.
TEST_F(OneWindowTabStripSandbox, ATableOfTheOneWindowMakesTheAuxiliaryTabControlHiddenUntilTiled)
{
    ClientRun run(USER_INDEX, "one-window-aux-tabs");
    const int nResult = run.Run({"ketrapoker://table?id=7101"}, [&](const ClientRun::SClient&) {
        std::shared_ptr<CTalvekAppOneWindowModeManager> spManager;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spManager = CTalvekOneWindowModeSlot::Get();
            return spManager && spManager->GetOpenedGamesCount() == 1 && spManager->GetActiveTable();
        })) << "the start's link opens the table in the one window";
        const auto spTable = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(spManager->GetActiveTable());
        ASSERT_NE(spTable, nullptr);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return spTable->HasAuxTabControl(); }))
            << "the table makes the control on \"pokerAppAuxTabControl\"";
        libzarn::IStage* pModal = spTable->GetActiveModalStageByCurrentOrientation();
        ASSERT_NE(pModal, nullptr);
        pModal->Lock();
        const bool bLaidOut = pModal->GetDisplayObjectPtr("pokerAppAuxTabControlItem1") != nullptr;
        pModal->Unlock();
        EXPECT_TRUE(bLaidOut) << "the table's definitions lay its buttons out";
        EXPECT_FALSE(ShownOnStage(pModal, "pokerAppAuxTabControl")) << "hidden while the tables are not tiled";
        spManager.reset();
    });
    EXPECT_EQ(0, nResult);
}

} // namespace
