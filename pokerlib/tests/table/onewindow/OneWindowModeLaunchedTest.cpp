// The one-window mode manager's launched tables and modules, forced on with fake table modules of the real game
// modules manager: the games limit, which one is shown when one goes, switching between tables, modules and the
// lobby, the tab strip told at each step, and tiling saving and restoring the limit.

#include <gtest/gtest.h>

#include "pokerlib/tests/table/onewindow/support/COneWindowModeSuite.h"

namespace ktvpokertest {
namespace {

using Manager = ktvpokerlib::CKtvPokerAppOneWindowModeManager;
using STable = CTilingTableModules::STable;

// Tabs() and Count() hand over what was recorded since they were last read and start afresh. A
// bare call to either in a test throws away earlier records, so the next expectation covers just
// the steps in between.
class OneWindowModeLaunchedTest : public OneWindowModeSuite {
protected:
    void SetUp() override
    {
        OneWindowModeSuite::SetUp();
        ASSERT_TRUE(Make());
        // Drains what the strip was told while the manager was made, so that the first Tabs() in a
        // test holds that test's own calls.
        Tabs();
    }
    STable Table(const char* pszInstance) { return m_modules.OpenReadyInRootWindow(pszInstance); }
    bool Add(const STable& table)
    {
        return m_spManager->AddNewActiveTable(table.spModule->GetTableInstance(), table.nId, table.spModule);
    }
    // Lists the records in launch order. A non-poker module has no instance, so it appears as "#"
    // and its module id, which keeps both kinds comparable in one vector.
    std::vector<std::string> Instances()
    {
        std::vector<std::string> vecOut;
        for (const auto& record : m_spManager->GetLaunchedModules())
            vecOut.push_back(record.strInstance.empty() ? "#" + std::to_string(record.nGameModuleId)
                                                        : std::string(record.strInstance.c_str()));
        return vecOut;
    }
    // False means either that the last recorded call hid the module or that no call was made.
    // Where the difference matters, a test looks at Shows() itself, as the one for the refused
    // fifth table does.
    static bool LastShow(const STable& table)
    {
        const std::vector<bool> vecShows = table.spModule->Shows();
        return !vecShows.empty() && vecShows.back();
    }
};

TEST_F(OneWindowModeLaunchedTest, TheFifthTableIsRefusedAndTheFourRecordsStay)
{
    std::vector<STable> vecTables;
    for (const char* pszInstance : {"cg000001", "cg000002", "cg000003", "cg000004"}) {
        vecTables.push_back(Table(pszInstance));
        ASSERT_TRUE(Add(vecTables.back())) << pszInstance;
    }
    // One announcement for each accepted table. Reading the count here also clears it, so the zero
    // expected at the end speaks for the fifth table alone.
    EXPECT_EQ(Count(Manager::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED), 4);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"add cg000001 1 1", "add cg000002 1 1", "add cg000003 1 1",
                                                "add cg000004 1 1"}));
    EXPECT_FALSE(LastShow(vecTables[2])) << "the table shown before is hidden";
    EXPECT_TRUE(LastShow(vecTables[3]));

    const STable fifth = Table("cg000005");
    // The refusal must leave no trace: the count, the records and the active table stay as they
    // were, the fifth module gets no show call, and neither the strip nor the listeners hear of
    // it.
    EXPECT_FALSE(Add(fifth));
    EXPECT_EQ(m_spManager->GetOpenedGamesCount(), 4);
    EXPECT_EQ(Instances(), (std::vector<std::string>{"cg000001", "cg000002", "cg000003", "cg000004"}));
    EXPECT_EQ(m_spManager->GetActiveTable(), vecTables[3].spModule);
    EXPECT_TRUE(fifth.spModule->Shows().empty());
    EXPECT_TRUE(Tabs().empty());
    EXPECT_EQ(Count(Manager::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED), 0);
}

TEST_F(OneWindowModeLaunchedTest, RemovingTheActiveTableShowsTheLastLaunchedOne)
{
    const STable a = Table("cg000001");
    const STable b = Table("cg000002");
    const STable c = Table("cg000003");
    for (const STable* pTable : {&a, &b, &c})
        ASSERT_TRUE(Add(*pTable));
    // Makes the oldest table the active one. With the order a, b, c, removing a tells the two
    // possible successors apart: b would be the next in line, c is the last launched.
    m_spManager->SwitchToTable("cg000001");
    ASSERT_EQ(m_spManager->GetActiveTable(), a.spModule);
    EXPECT_FALSE(LastShow(c));
    Tabs();

    EXPECT_TRUE(m_spManager->RemoveActiveTable("cg000001"));
    EXPECT_EQ(m_spManager->GetActiveTable(), c.spModule) << "the last launched, not the next";
    EXPECT_TRUE(LastShow(c));
    // The strip drops the removed tab before it is told which one is active, in this order.
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"remove cg000001", "active cg000003 1"}));

    // Removing one that is not shown changes nothing else.
    EXPECT_TRUE(m_spManager->RemoveActiveTable("cg000002"));
    EXPECT_EQ(m_spManager->GetActiveTable(), c.spModule);
    // An instance that was never launched gives false and leaves the records alone.
    EXPECT_FALSE(m_spManager->RemoveActiveTable("cg000009"));
    EXPECT_EQ(Instances(), std::vector<std::string>{"cg000003"});
}

TEST_F(OneWindowModeLaunchedTest, RemovingTheOnlyModuleBringsTheLobbyBackOnce)
{
    const STable a = Table("cg000001");
    ASSERT_TRUE(Add(a));
    // Clears lobby announcements made so far, so the 1 expected below comes from the two removals
    // that follow. The second finds nothing, returns false and must not announce the lobby again.
    Count(Manager::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    EXPECT_TRUE(m_spManager->RemoveActiveTable("cg000001"));
    EXPECT_FALSE(m_spManager->RemoveActiveTable("cg000001"));
    EXPECT_EQ(Count(Manager::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW), 1);
    EXPECT_EQ(m_spManager->GetActiveTable(), nullptr);
    // Module id 0 together with a null active table is the state in which nothing launched is
    // shown.
    EXPECT_EQ(m_spManager->GetActiveModuleId(), 0);

    const STable module = Table("promo");
    // The same rule for a non-poker module: the count was cleared by the check above, so the 1 at
    // the end belongs to this removal alone.
    ASSERT_TRUE(m_spManager->AddNonPokerTableGameModuleItem(module.nId));
    EXPECT_TRUE(m_spManager->RemoveNonPokerTableGameModuleItem(module.nId));
    EXPECT_FALSE(m_spManager->RemoveNonPokerTableGameModuleItem(module.nId));
    EXPECT_EQ(Count(Manager::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW), 1);
}

TEST_F(OneWindowModeLaunchedTest, ALaunchedModuleAddedAgainIsOnlyActivatedEvenAtTheLimit)
{
    const STable module = Table("promo");
    ASSERT_TRUE(m_spManager->AddNonPokerTableGameModuleItem(module.nId));
    // One module and three tables make four launched games, which is the limit. Adding the module
    // again therefore succeeds only because it is recognised as launched before the limit is
    // applied.
    for (const char* pszInstance : {"cg000001", "cg000002", "cg000003"})
        ASSERT_TRUE(Add(Table(pszInstance)));
    EXPECT_FALSE(LastShow(module));
    Tabs();

    EXPECT_TRUE(m_spManager->AddNonPokerTableGameModuleItem(module.nId));
    EXPECT_EQ(m_spManager->GetOpenedGamesCount(), 4);
    EXPECT_EQ(m_spManager->GetActiveModuleId(), module.nId);
    EXPECT_EQ(m_spManager->GetActiveTable(), nullptr);
    EXPECT_TRUE(LastShow(module));
    // The strip receives an "add" call for the module this time too, although no second record is
    // made and the count stays at 4.
    EXPECT_EQ(Tabs(), std::vector<std::string>{"add module " + std::to_string(module.nId) + " 1"});

    const STable other = Table("promo2");
    EXPECT_FALSE(m_spManager->AddNonPokerTableGameModuleItem(other.nId)) << "a new module counts against the limit";
    EXPECT_FALSE(m_spManager->AddNonPokerTableGameModuleItem(987654)) << "no such module";
}

TEST_F(OneWindowModeLaunchedTest, SwitchingMovesBetweenTablesModulesAndTheLobby)
{
    const STable a = Table("cg000001");
    const STable b = Table("cg000002");
    const STable module = Table("promo");
    ASSERT_TRUE(Add(a));
    ASSERT_TRUE(Add(b));
    ASSERT_TRUE(m_spManager->AddNonPokerTableGameModuleItem(module.nId));
    Tabs();
    // Starts the count from zero; the 3 expected further down is the three SwitchToTable() calls,
    // two of which change nothing.
    Count(Manager::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED);

    m_spManager->SwitchToTable("cg000001");
    EXPECT_EQ(m_spManager->GetActiveTable(), a.spModule);
    EXPECT_EQ(m_spManager->GetActiveModuleId(), 0);
    EXPECT_FALSE(LastShow(module));
    EXPECT_TRUE(LastShow(a));
    const std::string strModule = std::to_string(module.nId);
    // The entry being left is switched off before the new one is switched on. The same order holds
    // on the way back from the table to the module below.
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"active module " + strModule + " 0", "active cg000001 1"}));

    // The active table's own instance, and an unknown one: no change, the switch is still announced.
    m_spManager->SwitchToTable("cg000001");
    m_spManager->SwitchToTable("cg000404");
    EXPECT_EQ(m_spManager->GetActiveTable(), a.spModule);
    EXPECT_EQ(Count(Manager::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED), 3);
    Tabs();

    EXPECT_TRUE(m_spManager->SwitchToNonPokerTableGameModule(module.nId));
    EXPECT_EQ(m_spManager->GetActiveModuleId(), module.nId);
    EXPECT_FALSE(LastShow(a));
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"active cg000001 0", "active module " + strModule + " 1"}));
    // 0 is what GetActiveModuleId() returns when no module is shown, so it is not accepted as a
    // module to switch to.
    EXPECT_FALSE(m_spManager->SwitchToNonPokerTableGameModule(0));

    m_spManager->SwitchToLobby();
    EXPECT_EQ(m_spManager->GetActiveModuleId(), 0);
    EXPECT_FALSE(LastShow(module));

    // The answer here is false although the record does take the new name, so the rename is
    // checked through the records and by switching to the new instance.
    EXPECT_FALSE(m_spManager->ChangeTableInstance("cg000002", "cg000022"));
    EXPECT_EQ(Instances(), (std::vector<std::string>{"cg000001", "cg000022", "#" + strModule}));
    m_spManager->SwitchToTable("cg000022");
    // The renamed record still holds the same module object and keeps its place in the launch
    // order.
    EXPECT_EQ(m_spManager->GetActiveTable(), b.spModule);
}

TEST_F(OneWindowModeLaunchedTest, TilingKeepsTheModulesShownAndRestoresTheLimit)
{
    const STable a = Table("cg000001");
    const STable b = Table("cg000002");
    ASSERT_TRUE(Add(a));
    ASSERT_TRUE(Add(b));
    Tabs();

    // Saves the current limit of 4. The 9 set below applies while tiling lasts and is dropped when
    // tiling ends.
    m_spManager->UpdateTilingMode(true);
    EXPECT_TRUE(m_spManager->IsTilingActivated());
    EXPECT_EQ(Tabs(), std::vector<std::string>{"show 0"});
    EXPECT_FALSE(m_spManager->SelectCurrentTableByIndex(0));
    m_spManager->SetMaxAllowedOpenedGamesLimit(9);
    const STable c = Table("cg000003");
    ASSERT_TRUE(Add(c));
    EXPECT_TRUE(LastShow(b)) << "while tiling, adding hides nothing";
    // Outside tiling this would hide the shown module; here the tables stay visible.
    m_spManager->SwitchToLobby();
    EXPECT_TRUE(LastShow(c));

    // Chooses the table that remains shown once tiling ends. The other two, all visible until
    // then, are hidden by UpdateTilingMode(false).
    m_spManager->SwitchToTable("cg000002");
    m_spManager->UpdateTilingMode(false);
    EXPECT_EQ(m_spManager->GetMaxAllowedOpenedGamesLimit(), 4) << "the limit saved when tiling began";
    EXPECT_FALSE(LastShow(a));
    EXPECT_TRUE(LastShow(b));
    EXPECT_FALSE(LastShow(c));
    // With three tables launched, 3 is accepted and 4 is not, so the index runs up to the number
    // of tables and not to one less.
    EXPECT_TRUE(m_spManager->SelectCurrentTableByIndex(3));
    EXPECT_FALSE(m_spManager->SelectCurrentTableByIndex(4));
}

} // namespace
} // namespace ktvpokertest
