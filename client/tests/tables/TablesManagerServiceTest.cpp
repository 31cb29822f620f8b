// The application's tables manager as the poker manager creates and registers it: its priority queue reaches the
// tables (the queue is handed its manager, so the registration that follows the initialisation does not matter),
// the tables it opens use the application's module names, and the interface it is found by is the registered
// service with its life calls and the opening of active table records.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "pokerlib/table/CPokerTablesPriorityQueue.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Manager = CTalvekPokerManager;
using Tables = ktvpokerlib::IKtvPokerTablesManager;

class TablesManagerServiceTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The order matters: the scratch user folders are in place before anything can use them, and
    // the service factories are registered before the poker manager initialises, as it creates its
    // services from them.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        CTalvekServiceFactories::RegisterBuiltServices();
        ASSERT_TRUE(Manager::GetInstance()->Initialize(CKtvObject()));
    }
    // The fake modules go first, then the manager with its services, and the folders last, so that
    // they are still there while the manager shuts down.
    void TearDown() override
    {
        m_spModules.reset();
        Manager::Destroy();
        m_upFolders.reset();
    }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
    // Built with the fixture, hence already in place when SetUp initialises the manager.
    std::unique_ptr<ktvpokertest::CFakeTableModules> m_spModules = std::make_unique<ktvpokertest::CFakeTableModules>();
};

TEST_F(TablesManagerServiceTest, TheRegisteredManagersQueueCallsItsTables)
{
    void* pService = nullptr;
    ASSERT_TRUE(Manager::GetInstance()->QueryService(Tables::IID, &pService) && pService);
    // The void* was obtained under this interface's id, so this is the type it can be cast back
    // to.
    auto* pTables = static_cast<Tables*>(pService);
    ktvpokerlib::CPokerTablesPriorityQueue* pQueue = pTables->GetPriorityQueue();
    ASSERT_NE(pQueue, nullptr);

    // The instance name "sg1" given here is the key by which both the fake modules and the
    // priority queue know the table.
    ASSERT_EQ(pTables->OpenNewTable(Tables::TABLE_TYPE_SNG, ktvpokertest::Json(R"({"sngId": 3, "instance": "sg1"})")),
              Tables::OPEN_TABLE_LOADING);
    std::shared_ptr<ktvpokertest::CFakeTableModule> spTable = m_spModules->Find("sg1");
    ASSERT_TRUE(spTable);
    EXPECT_EQ(spTable->ModuleName(), "sngPokerTable");
    // Opening only reported that the table is loading; it has to be ready before the queue can be
    // expected to call it.
    ASSERT_TRUE(spTable->MakeReady());

    spTable->m_bActionRequired = true;
    pQueue->Add("sg1");
    // The queue was given only a name, so the call can reach the table only by way of the manager.
    // One added name and one check make exactly one call.
    pQueue->Check();
    EXPECT_EQ(spTable->m_nPriorityCalls, 1);
}

TEST_F(TablesManagerServiceTest, TheInterfaceFoundByItsIdIsTheRegisteredServiceWithItsLifeAndRecordOpen)
{
    void* pService = nullptr;
    ASSERT_TRUE(Manager::GetInstance()->QueryService(Tables::IID, &pService) && pService);
    auto* pTables = static_cast<Tables*>(pService);
    const std::vector<ktvpokerlib::IKtvPokerLibService*> vecRegistered =
        Manager::GetInstance()->GetRegisteredServices();
    // Converted to the list's element type first, because a base pointer may differ in address
    // from the derived one.
    ktvpokerlib::IKtvPokerLibService* pAsService = pTables;
    EXPECT_NE(std::find(vecRegistered.begin(), vecRegistered.end(), pAsService), vecRegistered.end());

    ASSERT_NE(pTables->GetPriorityQueue(), nullptr) << "the poker manager initialised it";
    // Stopped and started again, so the service is running when the record is opened below.
    EXPECT_TRUE(pTables->StopService());
    EXPECT_TRUE(pTables->StartService());
    EXPECT_EQ(pTables->OnMessage(nullptr, 777123, CKtvVariant()), -1);

    Tables::__SActiveTableRecord__ record;
    record.nTableKind = 0;
    record.strInstance = "cg7";
    record.nGameId = 7;
    record.nTableId = 70;
    // Set up before the record is opened, so that the broadcast it causes is collected.
    ktvpokertest::CBroadcastWitness witness;
    ASSERT_TRUE(pTables->OpenTableByActiveRecordData(record));
    int nOpens = 0;
    // Only the cash table message is counted, so other broadcasts do not disturb the result; table
    // kind 0 has to produce it exactly once.
    for (const auto& message : witness.Collect())
        nOpens += message.id == ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE ? 1 : 0;
    EXPECT_EQ(nOpens, 1);

    // Destroying the service drops its queue, so a queue pointer fetched earlier must not be used
    // afterwards. Initialising again, even with an empty configuration, has to provide a queue
    // once more.
    pTables->DestroyService();
    EXPECT_EQ(pTables->GetPriorityQueue(), nullptr);
    EXPECT_TRUE(pTables->InitializeService(CKtvVariant()));
    EXPECT_NE(pTables->GetPriorityQueue(), nullptr);
}

} // namespace
