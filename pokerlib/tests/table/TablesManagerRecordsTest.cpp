// The tables manager's service life, counts, lookups, renaming and active table records, with the fake table
// module: the specific limit chosen at start, the counts that leave railing and replayer tables out, the lookups by
// instance and table id, and the open requests made from active records.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/CPokerTablesPriorityQueue.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"

namespace {

using ktvpokertest::Json;
using Tables = ktvpokerlib::IKtvPokerTablesManager;
using Record = ktvpokerlib::CKtvPokerTablesManager::__SActiveTableRecord__;

// Drives one manager through its public calls and reads the results back through counts, lookups,
// records and broadcasts. Tables are opened through the suite with fake modules; a table stays in
// the loading state until its module is made ready, and that step moves it into the open counts
// and marks its record as opened. The tests lean on this order: configure the fake modules, open,
// make ready, then check.
class TablesManagerRecordsTest : public ktvpokertest::TablesManagerSuite {};

// The service arrives here already initialised, so a second InitializeService is refused.
// DestroyService also drops the priority queue, which leaves the manager ready for the fresh
// initialisation of the first row.
TEST_F(TablesManagerRecordsTest, TheServiceStartsOnceWithItsQueueAndPicksTheFirstPassingLimit)
{
    EXPECT_NE(m_spManager->GetPriorityQueue(), nullptr);
    EXPECT_FALSE(m_spManager->InitializeService(CKtvVariant())) << "already initialised";
    m_spManager->DestroyService();
    EXPECT_EQ(m_spManager->GetPriorityQueue(), nullptr);

    struct SCase {
        const char* pszLimits;
        int nLimit;
    };
    // An entry is chosen when its filter passes and its limit is a number; the first such entry
    // wins and -1 means none. In the third row the first entry passes but has no limit, so 3 is
    // taken. In the fourth, limit 5 has no filter and is skipped for 6. In the fifth, an empty
    // filter passes, so 7 is taken before 8. A limit given as text, an entry that is no object, or
    // an object in place of the list yields -1.
    const SCase cases[] = {
        {R"([])", -1},
        {R"([{"filter": [{"available": false}], "limit": 2}])", -1},
        {R"([{"filter": [{"available": true}]}, {"filter": [{"available": true}], "limit": 3}])", 3},
        {R"([{"limit": 5}, {"filter": [{"available": true}], "limit": 6}])", 6},
        {R"([{"filter": [{"available": false}], "limit": 2}, {"filter": [], "limit": 7}, {"filter": [], "limit": 8}])",
         7},
        {R"([{"filter": [{"available": true}], "limit": "4"}, 5])", -1},
        {R"({"limit": 4})", -1},
    };
    for (const SCase& c : cases) {
        const std::string strConfig = std::string(R"({"pokerTablesManager": {"specificTablesLimit": )") +
                                      c.pszLimits + "}}";
        ASSERT_TRUE(m_spManager->InitializeService(Json(strConfig.c_str()))) << c.pszLimits;
        EXPECT_EQ(m_spManager->GetSpecificTablesLimitValue(), -1) << "not before the start";
        EXPECT_TRUE(m_spManager->StartService());
        EXPECT_EQ(m_spManager->GetSpecificTablesLimitValue(), c.nLimit) << c.pszLimits;
        EXPECT_TRUE(m_spManager->StopService());
        EXPECT_EQ(m_spManager->GetSpecificTablesLimitValue(), -1);
        // Without this the next row's InitializeService would return false, as it does for any
        // service still initialised, and the ASSERT would end the test.
        m_spManager->DestroyService();
    }
    // The loop ends with the service destroyed; this restores the initialised state the test began
    // with.
    ASSERT_TRUE(m_spManager->InitializeService(CKtvVariant()));
}

TEST_F(TablesManagerRecordsTest, CountsLeaveRailingAndReplayerTablesOutAsAsked)
{
    // Set before the opens, so the modules made below take their type from it. Railing and
    // replayer modules fall into the cash branch, which matters for the counts by type.
    m_spModules->SetConfigure([](ktvpokertest::CFakeTableModule& module) {
        module.m_eTableType = module.ModuleName() == "zentrixTable" ? ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX
                                                                    : ktvpokerlib::POKER_TABLE_TYPE_CASH;
    });
    OpenReadyCashTables(0, 2);
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_ZENTRIX_SNG, R"({"sngId": 1, "instance": "z1"})"), 0);
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_RAILING, R"({"tableId": 4, "tableJid": "t", "instance": "rl4m1"})"), 0);
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_REPLAYER, R"({"handId": 8})"), 0);
    // Opened but never made ready, so it stays loading and must be missing from all the counts
    // below.
    ASSERT_EQ(m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(R"({"cashGameId": 1, "instance": "cl"})")),
              0);

    // Five are open: two cash tables, one zentrix, one railing and one replayer. Either flag alone
    // drops one table, giving 4, and both together leave the two cash tables and the zentrix one,
    // giving 3.
    EXPECT_EQ(m_spManager->GetOpenedTablesCount(false, false), 5u) << "the loading table is not open";
    EXPECT_EQ(m_spManager->GetOpenedTablesCount(true, false), 4u);
    EXPECT_EQ(m_spManager->GetOpenedTablesCount(false, true), 4u);
    EXPECT_EQ(m_spManager->GetOpenedTablesCount(true, true), 3u);
    EXPECT_EQ(m_spManager->GetOpenedTablesCountByTableType(ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX), 1u);
    // The count by type has no exclusions: 2 cash tables plus the railing and replayer tables,
    // whose fake modules also report the cash type, make 4.
    EXPECT_EQ(m_spManager->GetOpenedTablesCountByTableType(ktvpokerlib::POKER_TABLE_TYPE_CASH), 4u);
    EXPECT_EQ(m_spManager->GetOpenedTablesCountByTableType(ktvpokerlib::POKER_TABLE_TYPE_NONE), 0u);
    EXPECT_EQ(m_spManager->GetMaxAllowedOpenedTablesLimit(), 21u);
}

TEST_F(TablesManagerRecordsTest, TablesAreFoundByInstanceAndByServerTableId)
{
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 1, "instance": "c0"})"), 0);
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 1, "instance": "c9", "tableId": 9})"), 0);
    // The argument's type selects the lookup: a uint64_t searches by server table id, a string by
    // instance.
    EXPECT_EQ(m_spManager->GetTable(uint64_t{9}), m_spModules->Find("c9"));
    EXPECT_FALSE(m_spManager->GetTable(uint64_t{0})) << "c0 has table id 0, which finds nothing";
    EXPECT_FALSE(m_spManager->GetTable(uint64_t{10}));
    EXPECT_FALSE(m_spManager->GetTable(TKtvString<char>("c5")));
}

TEST_F(TablesManagerRecordsTest, RenamingMovesTheTableAndItsRecordUnlessTheNewNameIsOpen)
{
    // No instance is given, so the manager forms one from the tournament id: 5 becomes "tt5".
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_MTT, R"({"mttTournamentId": 5})"), 0);
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 1, "instance": "c1"})"), 0);
    // Taken before the rename, so the later lookups prove that the same module moved rather than
    // that some table exists.
    std::shared_ptr<ktvpokertest::CFakeTableModule> spTournament = m_spModules->Find("tt5");

    EXPECT_TRUE(m_spManager->ChangeTableInstance("tt5", "rl3m5"));
    EXPECT_EQ(m_spManager->GetTable(TKtvString<char>("rl3m5")), spTournament);
    EXPECT_FALSE(m_spManager->GetTable(TKtvString<char>("tt5")));
    Record record;
    EXPECT_FALSE(m_spManager->GetActivatedTableRecord("tt5", record));
    ASSERT_TRUE(m_spManager->GetActivatedTableRecord("rl3m5", record));
    // The name inside the record must change along with its key, because an open request made from
    // the record sends strInstance out as both instance and resumeInstance.
    EXPECT_EQ(record.strInstance, "rl3m5");
    EXPECT_TRUE(record.bWasOpened);

    EXPECT_FALSE(m_spManager->ChangeTableInstance("rl3m5", "c1")) << "c1 is open";
    EXPECT_FALSE(m_spManager->ChangeTableInstance("gone", "c7"));
    // A refused rename must leave both tables reachable under the names they had.
    EXPECT_EQ(m_spManager->GetTable(TKtvString<char>("c1")), m_spModules->Find("c1"));
    EXPECT_EQ(m_spManager->GetTable(TKtvString<char>("rl3m5")), spTournament);
}

TEST_F(TablesManagerRecordsTest, ActiveRecordsAreAddedOnceAndCountWhileTheirTableIsNotOpen)
{
    // The second argument ends up in bQueueSeat. Nothing else is known from an instance alone, so
    // the kind stays -1.
    EXPECT_TRUE(m_spManager->AddActivatedTableRecordByInstance("c1", true));
    Record other;
    other.nTableKind = 2;
    EXPECT_FALSE(m_spManager->AddActivatedTableRecord("c1", other)) << "never replaced";
    Record record;
    ASSERT_TRUE(m_spManager->GetActivatedTableRecord("c1", record));
    EXPECT_TRUE(record.bQueueSeat);
    EXPECT_EQ(record.nTableKind, -1);
    EXPECT_FALSE(record.bWasOpened);

    CKtvObject message;
    message.SetParameter("payLoad", Json(R"({"instance": "s2"})"));
    EXPECT_TRUE(m_spManager->AddActivatedTableRecordByInstanceFromPayload(message, false));
    CKtvObject withoutInstance;
    // The instance must be a string; the number 4 is refused, as is a message with no payload at
    // all.
    withoutInstance.SetParameter("payLoad", Json(R"({"instance": 4})"));
    EXPECT_FALSE(m_spManager->AddActivatedTableRecordByInstanceFromPayload(withoutInstance, false));
    EXPECT_FALSE(m_spManager->AddActivatedTableRecordByInstanceFromPayload(CKtvObject(), false));
    EXPECT_EQ(m_spManager->GetUnopenedTablesCount(), 2u);

    // A loading table still counts as unopened: the button stays visible until the module is ready.
    ASSERT_EQ(m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(R"({"cashGameId": 1, "instance": "c1"})")),
              0);
    EXPECT_EQ(m_spManager->GetUnopenedTablesCount(), 2u);
    // Reading the broadcasts also empties them, so this discarded call makes the size check below
    // count only the message sent next.
    Broadcasts(ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY);
    m_spManager->SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
    auto vecVisibility = Broadcasts(ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY);
    ASSERT_EQ(vecVisibility.size(), 1u);
    EXPECT_TRUE(vecVisibility[0].AsBool());
    ASSERT_TRUE(m_spModules->Find("c1")->MakeReady());
    // Two records, c1 and s2, were unopened; c1's module is now ready, so only s2 still counts.
    EXPECT_EQ(m_spManager->GetUnopenedTablesCount(), 1u);
    ASSERT_TRUE(m_spManager->GetActivatedTableRecord("c1", record));
    EXPECT_TRUE(record.bWasOpened);

    EXPECT_TRUE(m_spManager->RemoveActivatedTableRecordByInstanceFromPayload(message));
    EXPECT_FALSE(m_spManager->RemoveActivatedTableRecordByInstanceFromPayload(message));
    // The record of c1 still exists, as its removal below succeeds, but its table is open and so
    // it adds nothing.
    EXPECT_EQ(m_spManager->GetUnopenedTablesCount(), 0u);
    Broadcasts(ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY);
    m_spManager->SendMessageToUpdateVisibilityOfOpenActivatedTablesButton();
    vecVisibility = Broadcasts(ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY);
    ASSERT_EQ(vecVisibility.size(), 1u);
    EXPECT_FALSE(vecVisibility[0].AsBool());
    EXPECT_TRUE(m_spManager->RemoveActivatedTableRecordByInstance("c1"));
    EXPECT_FALSE(m_spManager->RemoveActivatedTableRecordByInstance("c1"));
}

TEST_F(TablesManagerRecordsTest, AnActiveRecordBroadcastsTheOpenRequestOfItsKind)
{
    struct SCase {
        int nKind;
        int nMessage;
        const char* pszGameKey;
    };
    // Kinds 2 and 3 share the sngId key and kinds 1 and 4 share mttTournamentId, so the message id
    // is what tells them apart.
    const SCase cases[] = {
        {0, ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, "cashGameId"},
        {1, ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE, "mttTournamentId"},
        {2, ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE, "sngId"},
        {3, ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE, "sngId"},
        {4, ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE, "mttTournamentId"},
    };
    for (const SCase& c : cases) {
        Record record;
        record.nTableKind = c.nKind;
        record.strInstance = "i1";
        // The four ids differ, so a value sent under the wrong key shows up: tableId must be 33
        // and resumeHandId 44.
        record.nGameId = 11;
        record.nTournamentId = 22;
        record.nTableId = 33;
        record.nHandId = 44;
        record.strTableJid = "t@game";
        record.strHandJid = "h@game";
        Broadcasts(c.nMessage);
        EXPECT_TRUE(m_spManager->OpenTableByActiveRecordData(record)) << c.nKind;
        const auto vecOpen = Broadcasts(c.nMessage);
        ASSERT_EQ(vecOpen.size(), 1u) << c.nKind;
        const CKtvVariant& params = vecOpen[0];
        for (const char* pszKey : {"resumeInstance", "instance", "tableJid", "handJid"})
            EXPECT_EQ(std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(params, pszKey))),
                      std::string(pszKey) == "tableJid" ? "t@game" : std::string(pszKey) == "handJid" ? "h@game" : "i1")
                << pszKey;
        EXPECT_EQ(ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(params, "tableId")), 33u);
        EXPECT_EQ(ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(params, "resumeHandId")), 44u);
        // Only the presence of the game key is checked here, not which of the record's ids fills
        // it.
        EXPECT_NE(ktvpokerlib::dbread::Find(params, c.pszGameKey), nullptr) << c.nKind;
    }
    Record unknown;
    unknown.nTableKind = 7;
    // A kind without an open message is refused with false.
    EXPECT_FALSE(m_spManager->OpenTableByActiveRecordData(unknown));
}

TEST_F(TablesManagerRecordsTest, QueuedTablesLeaveAndUniqueIdsCountUp)
{
    // Applies to modules made while it is set. It is cleared before the third table opens, so c0
    // and c1 are queued and c2 is not.
    m_spModules->SetConfigure([](ktvpokertest::CFakeTableModule& module) { module.m_bQueued = true; });
    OpenReadyCashTables(0, 2);
    m_spModules->SetConfigure(nullptr);
    OpenReadyCashTables(2, 3);
    // Returns true when it closed something. Only c2 is left afterwards, so the second call finds
    // no queued table and returns false.
    EXPECT_TRUE(m_spManager->CloseQueuedTablesWithLeave());
    EXPECT_EQ(m_spManager->GetOpenedTablesCount(false, false), 1u);
    EXPECT_FALSE(m_spManager->CloseQueuedTablesWithLeave());

    // The id is decimal text. strtol gives 0 for text that is no number, so the lower bound of
    // 1000 also catches a malformed id.
    const long nFirst = std::strtol(m_spManager->GetNewUniqueInstanceId().c_str(), nullptr, 10);
    const long nSecond = std::strtol(m_spManager->GetNewUniqueInstanceId().c_str(), nullptr, 10);
    EXPECT_GE(nFirst, 1000);
    EXPECT_EQ(nSecond, nFirst + 1);
}

} // namespace
