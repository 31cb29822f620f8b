// The application's tables manager: the game module of each table kind (the levelled cash flag with and without
// the cash game's record, tournaments, railing, the replayer, an unknown kind), the opened-tables limit in both
// window modes and through the library's factory, the tables opened with the application's names and database,
// and the waiting tables left when the poker manager's logout event is dispatched.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/db/CTalvekDB.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tables/CTalvekTablesManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"

namespace {

using Tables = ktvpokerlib::IKtvPokerTablesManager;

// The real cash-games table behind a database that serves only it.
class CCashGamesDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerDBCashGamesTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTable*>(&m_cashGames);
        return true;
    }
    ktvpokerlib::CKtvPokerDBCashGamesTable m_cashGames;
};

// Counts the closings of the waiting tables, and how many tables each closing made leave.
class CCountingTablesManager : public CTalvekTablesManager {
public:
    bool CloseQueuedTablesWithLeave() override
    {
        ++m_nCloses;
        const uint32_t nBefore = GetOpenedTablesCount(false, false);
        const bool bClosed = CTalvekTablesManager::CloseQueuedTablesWithLeave();
        m_nClosedTables += static_cast<int>(nBefore - GetOpenedTablesCount(false, false));
        return bClosed;
    }
    int m_nCloses = 0;
    int m_nClosedTables = 0;
};

// The application's one-window mode manager as an application using the mode would have it, with six modules.
class CSixModulesManager : public CTalvekAppOneWindowModeManager {
public:
    explicit CSixModulesManager(std::string strDefinition) : m_strDefinition(std::move(strDefinition))
    {
        SetMaxAllowedOpenedGamesLimit(6);
    }
    TKtvString<char> GetDefinitionFilename() const override { return m_strDefinition.c_str(); }
    bool IsModeSupportedByCurrentApp() override { return true; }

private:
    std::string m_strDefinition;
};

ktvpokerlib::IKtvPokerTable::CPokerTableParameters Cash(int32_t nId)
{
    ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
    params.m_nCashGameId = nId;
    return params;
}

class TablesManagerTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase->SeedInstanceCounter(0xff);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::Reset();
        CTalvekOneWindowModeSlot::Release();
        CTalvekOneWindowModeSlot::SetManagerFactory(nullptr);
    }

    std::shared_ptr<CTalvekDB> m_spDatabase = std::make_shared<CTalvekDB>();
};

TEST_F(TablesManagerTest, EachTableKindOpensInItsGameModule)
{
    auto spDatabase = std::make_shared<CCashGamesDatabase>();
    // Game 7 is levelled (flag 4), game 8 is closed only (flag 1), game 9 is not in the lobby data.
    spDatabase->m_cashGames.Update(ktvpokertest::Json(
        R"({"cashgames":[[7,"a","vortan","HoldEm","NL",1,2,40,200,0,"",4],
                         [8,"b","trad","HoldEm","NL",1,2,40,200,0,"",1],
                         [10,"c","vortan","HoldEm","NL",1,2,40,200,0,"",5]]})"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);

    struct SCase {
        int nType;
        int32_t nCashGame;
        const char* pszModule;
    };
    const SCase cases[] = {
        {Tables::TABLE_TYPE_CASH_GAME, 7, "vortan20CashGamesTable"},
        {Tables::TABLE_TYPE_CASH_GAME, 10, "vortan20CashGamesTable"},
        {Tables::TABLE_TYPE_CASH_GAME, 8, "cashGamesTable"},
        {Tables::TABLE_TYPE_CASH_GAME, 9, "cashGamesTable"},
        {Tables::TABLE_TYPE_CASH_GAME, -7, "cashGamesTable"},
        {Tables::TABLE_TYPE_SNG, 7, "sngPokerTable"},
        {Tables::TABLE_TYPE_MTT, 0, "mttPokerTable"},
        {Tables::TABLE_TYPE_ZENTRIX_SNG, 0, "zentrixTable"},
        {Tables::TABLE_TYPE_RAILING, 0, "mttPokerTable"},
        {Tables::TABLE_TYPE_REPLAYER, 0, "replayerTable"},
        {4, 7, ""},
        {99, 0, ""},
        {-1, 0, ""},
    };
    CTalvekTablesManager manager;
    for (const SCase& c : cases) {
        EXPECT_EQ(manager.GetTableGameModuleNameByType(static_cast<Tables::eTableType>(c.nType), Cash(c.nCashGame)),
                  c.pszModule)
            << "type " << c.nType << ", cash game " << c.nCashGame;
    }

    // Without a database the levelled flag cannot be known: the plain cash table.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    EXPECT_EQ(manager.GetTableGameModuleNameByType(Tables::TABLE_TYPE_CASH_GAME, Cash(7)), "cashGamesTable");
}

TEST_F(TablesManagerTest, TheLimitIsTheOneWindowManagersWhileItExists)
{
    CTalvekTablesManager manager;
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 21u);
    // The plain manager finds no one window on this platform: multi-window mode.
    EXPECT_FALSE(CTalvekOneWindowModeSlot::Create());
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 21u);
    EXPECT_FALSE(CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager());
    EXPECT_EQ(CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount(), 21);

    ktvpokertest::COneWindowDefinitionFile definition(ktvpokertest::OneWindowDefinition().c_str());
    CTalvekOneWindowModeSlot::SetManagerFactory(
        [&definition] { return std::make_shared<CSixModulesManager>(definition.Path()); });
    ASSERT_TRUE(CTalvekOneWindowModeSlot::Create());
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 6u);
    EXPECT_EQ(CTalvekLibraryFactory::GetMaximumOpenedGameModulesCount(), 6);
    // The library reaches the same manager through its factory.
    EXPECT_EQ(CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager(), CTalvekOneWindowModeSlot::Get());
    EXPECT_EQ(CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount(), 6);
    CTalvekOneWindowModeSlot::Release();
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 21u);
    EXPECT_FALSE(CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager());
    EXPECT_EQ(CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount(), 21);
}

TEST_F(TablesManagerTest, TheLogoutEventLeavesTheQueuedTablesBeforeItReturns)
{
    CTalvekPokerManager* pPoker = CTalvekPokerManager::GetInstance();
    auto spManager = std::make_shared<CCountingTablesManager>();
    ASSERT_TRUE(spManager->InitializeService(ktvpokertest::Json(
        R"({"pokerTablesManager":{"specificTablesLimit":[{"filter":[{"available":true}],"limit":3}]}})")));
    ASSERT_TRUE(spManager->StartService());
    EXPECT_EQ(spManager->GetSpecificTablesLimitValue(), 3);
    // Two tables wait in queues (a waiting list, a sit-and-go queue); a tournament table plays.
    ktvpokertest::CFakeTableModules modules;
    modules.SetConfigure([](ktvpokertest::CFakeTableModule& module) { module.m_bQueued = true; });
    ASSERT_EQ(spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, ktvpokertest::Json(R"({"cashGameId":7})")), 0);
    ASSERT_EQ(spManager->OpenNewTable(Tables::TABLE_TYPE_SNG, ktvpokertest::Json(R"({"sngId":4})")), 0);
    modules.SetConfigure(nullptr);
    ASSERT_EQ(spManager->OpenNewTable(Tables::TABLE_TYPE_MTT, ktvpokertest::Json(R"({"mttTournamentId":9})")), 0);
    EXPECT_EQ(spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, ktvpokertest::Json(R"({"cashGameId":8})")),
              Tables::OPEN_TABLE_SPECIFIC_LIMIT);
    ASSERT_EQ(modules.MadeCount(), 3u);
    // The application's names, and the seeded instance counter of its database.
    EXPECT_EQ(modules.Find("cg000100")->ModuleName(), "cashGamesTable");
    EXPECT_EQ(modules.Find("sg000101")->ModuleName(), "sngPokerTable");
    EXPECT_EQ(modules.Find("tt9")->ModuleName(), "mttPokerTable");
    for (const char* pszInstance : {"cg000100", "sg000101", "tt9"})
        ASSERT_TRUE(modules.Find(pszInstance)->MakeReady()) << pszInstance;

    // A second initialisation adds no second listener.
    EXPECT_TRUE(spManager->InitializeService(CKtvVariant())) << "initialised";
    pPoker->DispatchEventWith(CTalvekPokerManager::EVENT_USER_LOGOUT_INITIATED, false, nullptr);
    EXPECT_EQ(spManager->m_nCloses, 1);
    EXPECT_EQ(spManager->m_nClosedTables, 2) << "closed while the event ran, before the logout is sent";
    EXPECT_EQ(spManager->GetOpenedTablesCount(false, false), 1u);

    // Other events do nothing; after DestroyService the event no longer reaches the manager.
    pPoker->DispatchEventWith("someOtherEvent", false, nullptr);
    EXPECT_EQ(spManager->m_nCloses, 1);
    spManager->DestroyService();
    EXPECT_EQ(spManager->GetSpecificTablesLimitValue(), -1);
    pPoker->DispatchEventWith(CTalvekPokerManager::EVENT_USER_LOGOUT_INITIATED, false, nullptr);
    EXPECT_EQ(spManager->m_nCloses, 1);
}

TEST_F(TablesManagerTest, ADroppedManagerIsNotReachedByALaterLogout)
{
    CTalvekPokerManager* pPoker = CTalvekPokerManager::GetInstance();
    {
        CCountingTablesManager manager;
        ASSERT_TRUE(manager.InitializeService(CKtvVariant()));
    }
    pPoker->DispatchEventWith(CTalvekPokerManager::EVENT_USER_LOGOUT_INITIATED, false, nullptr);
    EXPECT_FALSE(pPoker->HasEventListener(CTalvekPokerManager::EVENT_USER_LOGOUT_INITIATED));
}

TEST_F(TablesManagerTest, TheSpecificTablesLimitIgnoresWhatIsNotALimit)
{
    const char* const configs[] = {R"({"pokerTablesManager":{"specificTablesLimit":[{"limit":2}]}})",
                                   R"({"pokerTablesManager":{"specificTablesLimit":[{"filter":[],"limit":"5"}]}})",
                                   R"({"pokerTablesManager":{"specificTablesLimit":{"filter":[],"limit":5}}})",
                                   R"({"pokerTablesManager":{"separateTablesLimit":3}})",
                                   R"({"pokerTablesManager":7})", R"([1,2])"};
    for (const char* pszConfig : configs) {
        CTalvekTablesManager manager;
        EXPECT_TRUE(manager.InitializeService(ktvpokertest::Json(pszConfig))) << pszConfig;
        EXPECT_TRUE(manager.StartService());
        EXPECT_EQ(manager.GetSpecificTablesLimitValue(), -1) << pszConfig;
        manager.DestroyService();
    }
}

} // namespace
