// The application's tables manager: the game module of each table kind (the levelled cash flag with and without
// the cash game's record, tournaments, railing, the replayer, an unknown kind), the opened-tables limit in both
// window modes, and the queued tables left when the poker manager's logout event is dispatched.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tables/CTalvekTablesManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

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

// Counts the closings of the queue, and what was queued when they ran.
class CCountingTablesManager : public CTalvekTablesManager {
public:
    int CloseQueuedTablesWithLeave() override
    {
        ++m_nCloses;
        m_nClosedTables += CTalvekTablesManager::CloseQueuedTablesWithLeave();
        return m_nClosedTables;
    }
    int m_nCloses = 0;
    int m_nClosedTables = 0;
};

// A one-window mode manager whose platform part answers (no stages needed here) and allows six modules.
class CSixModulesManager : public CTalvekAppOneWindowModeManager {
protected:
    bool CreateOneWindowStages() override
    {
        SetLimits(6, false, false);
        return true;
    }
};

ktvpokerlib::IKtvPokerTable::CPokerTableParameters Cash(uint32_t uId)
{
    ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
    params.m_uCashGameId = uId;
    return params;
}

class TablesManagerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::Reset();
        CTalvekOneWindowModeSlot::Release();
        CTalvekOneWindowModeSlot::SetManagerFactory(nullptr);
    }
};

TEST_F(TablesManagerTest, EachTableKindOpensInItsGameModule)
{
    auto spDatabase = std::make_shared<CCashGamesDatabase>();
    // Game 7 is levelled (flag 4), game 8 is closed only (flag 1), game 9 is not in the lobby data.
    spDatabase->m_cashGames.Update(ktvpokertest::Json(
        R"({"cashgames":[[7,"a","vortan","Texas","NL",1,2,40,200,0,"",4],[8,"b","trad","Texas","NL",1,2,40,200,0,"",1],
                         [10,"c","vortan","Texas","NL",1,2,40,200,0,"",5]]})"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);

    struct SCase {
        int nType;
        uint32_t uCashGame;
        const char* pszModule;
    };
    const SCase cases[] = {
        {Tables::TABLE_TYPE_CASH_GAME, 7, "vortan20CashGamesTable"},
        {Tables::TABLE_TYPE_CASH_GAME, 10, "vortan20CashGamesTable"},
        {Tables::TABLE_TYPE_CASH_GAME, 8, "cashGamesTable"},
        {Tables::TABLE_TYPE_CASH_GAME, 9, "cashGamesTable"},
        {Tables::TABLE_TYPE_SIT_AND_GO, 7, "sngPokerTable"},
        {Tables::TABLE_TYPE_TOURNAMENT, 0, "mttPokerTable"},
        {Tables::TABLE_TYPE_MULTIPLIER_SIT_AND_GO, 0, "zentrixTable"},
        {Tables::TABLE_TYPE_RAILING, 0, "mttPokerTable"},
        {Tables::TABLE_TYPE_REPLAYER, 0, "replayerTable"},
        {4, 7, ""},
        {99, 0, ""},
        {-1, 0, ""},
    };
    CTalvekTablesManager manager;
    for (const SCase& c : cases) {
        EXPECT_EQ(manager.GetTableGameModuleNameByType(static_cast<Tables::eTableType>(c.nType), Cash(c.uCashGame)),
                  c.pszModule)
            << "type " << c.nType << ", cash game " << c.uCashGame;
    }

    // Without a database the levelled flag cannot be known: the plain cash table.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    EXPECT_EQ(manager.GetTableGameModuleNameByType(Tables::TABLE_TYPE_CASH_GAME, Cash(7)), "cashGamesTable");
}

TEST_F(TablesManagerTest, TheLimitIsTheOneWindowManagersWhileItExists)
{
    CTalvekTablesManager manager;
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 21);
    // The plain manager finds no one window on this platform: multi-window mode.
    EXPECT_FALSE(CTalvekOneWindowModeSlot::Create());
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 21);

    CTalvekOneWindowModeSlot::SetManagerFactory([] { return std::make_shared<CSixModulesManager>(); });
    ASSERT_TRUE(CTalvekOneWindowModeSlot::Create());
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 6);
    EXPECT_EQ(CTalvekLibraryFactory::GetMaximumOpenedGameModulesCount(), 6);
    CTalvekOneWindowModeSlot::Release();
    EXPECT_EQ(manager.GetMaxAllowedOpenedTablesLimit(), 21);
}

TEST_F(TablesManagerTest, TheLogoutEventLeavesTheQueuedTablesBeforeItReturns)
{
    CTalvekPokerManager* pPoker = CTalvekPokerManager::GetInstance();
    auto spManager = std::make_shared<CCountingTablesManager>();
    ASSERT_TRUE(spManager->InitializeService(ktvpokertest::Json(R"({"pokerTablesManager":{"separateTablesLimit":3}})")));
    EXPECT_EQ(spManager->GetSeparateTablesLimitValue(), 3);
    spManager->QueueTable({Tables::TABLE_TYPE_CASH_GAME, Cash(7)});
    spManager->QueueTable({Tables::TABLE_TYPE_TOURNAMENT, Cash(0)});

    // A second initialisation adds no second listener.
    ASSERT_TRUE(spManager->InitializeService(CKtvVariant()));
    EXPECT_EQ(spManager->GetSeparateTablesLimitValue(), 0);
    pPoker->DispatchEventWith(CTalvekPokerManager::EVENT_USER_LOGOUT_INITIATED, false, nullptr);
    EXPECT_EQ(spManager->m_nCloses, 1);
    EXPECT_EQ(spManager->m_nClosedTables, 2) << "closed while the event ran, before the logout is sent";
    EXPECT_TRUE(spManager->GetPriorityQueue().empty());

    // Other events do nothing; after DestroyService the event no longer reaches the manager.
    pPoker->DispatchEventWith("someOtherEvent", false, nullptr);
    EXPECT_EQ(spManager->m_nCloses, 1);
    spManager->DestroyService();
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

TEST_F(TablesManagerTest, TheLimitOfSeparateTablesIgnoresWhatIsNotACount)
{
    const char* const configs[] = {R"({"pokerTablesManager":{"separateTablesLimit":-2}})",
                                   R"({"pokerTablesManager":{"separateTablesLimit":"5"}})",
                                   R"({"pokerTablesManager":{"separateTablesLimit":1e12}})",
                                   R"({"pokerTablesManager":7})", R"([1,2])"};
    for (const char* pszConfig : configs) {
        CTalvekTablesManager manager;
        EXPECT_TRUE(manager.InitializeService(ktvpokertest::Json(pszConfig))) << pszConfig;
        EXPECT_EQ(manager.GetSeparateTablesLimitValue(), 0) << pszConfig;
        manager.DestroyService();
    }
}

} // namespace
