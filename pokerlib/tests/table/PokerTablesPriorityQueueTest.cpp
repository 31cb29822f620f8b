// The priority queue of tables that need the player, owned by a real tables manager with fake tables: repeats,
// stale fronts, the block, removal, a long stale run, and a queue without a manager.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "pokerlib/table/CPokerTablesPriorityQueue.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"

namespace {

using Tables = ktvpokerlib::IKtvPokerTablesManager;

// Each test drives the manager's queue by hand with Add, Remove and Check, then reads the outcome
// in two places: the order left in GetInstances and the m_nPriorityCalls count of the fake tables.
// The flags m_bActionRequired and m_bPriorityBlocked on those fakes steer what Check decides, so a
// test sets them before calling it.
class PokerTablesPriorityQueueTest : public ktvpokertest::TablesManagerSuite {
protected:
    void SetUp() override
    {
        TablesManagerSuite::SetUp();
        OpenReadyCashTables(0, 3);
        m_pQueue = m_spManager->GetPriorityQueue();
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_pQueue
        // without a null check.
        ASSERT_NE(m_pQueue, nullptr);
    }
    std::deque<TKtvString<char>> Queue(std::initializer_list<const char*> instances)
    {
        std::deque<TKtvString<char>> queue;
        for (const char* pszInstance : instances)
            queue.emplace_back(pszInstance);
        return queue;
    }
    // Callers dereference the result at once, so pass only the name of an open table.
    std::shared_ptr<ktvpokertest::CFakeTableModule> Table(const char* pszInstance)
    {
        return m_spModules->Find(pszInstance);
    }

    ktvpokerlib::CPokerTablesPriorityQueue* m_pQueue = nullptr;
};

TEST_F(PokerTablesPriorityQueueTest, OnlyARepeatOfTheLastEntryIsRefused)
{
    for (const char* pszInstance : {"c0", "c0", "c1"})
        m_pQueue->Add(pszInstance);
    EXPECT_EQ(m_pQueue->GetInstances(), Queue({"c0", "c1"}));
    // Accepted although c0 is already queued, because the last entry is now c1.
    m_pQueue->Add("c0");
    EXPECT_EQ(m_pQueue->GetInstances(), Queue({"c0", "c1", "c0"}));
    m_pQueue->Remove("c0");
    EXPECT_EQ(m_pQueue->GetInstances(), Queue({"c1"})) << "both entries of c0 go";
    m_pQueue->Remove("c7");
    EXPECT_EQ(m_pQueue->GetInstances(), Queue({"c1"}));
}

TEST_F(PokerTablesPriorityQueueTest, CheckDropsFrontsThatNoLongerNeedThePlayerAndCallsTheFirstThatDoes)
{
    Table("c1")->m_bActionRequired = true;
    // Check drops c0, which needs nothing, and "gone", which names no table, then calls c1 and
    // stops there, leaving c2 unexamined.
    for (const char* pszInstance : {"c0", "gone", "c1", "c2"})
        m_pQueue->Add(pszInstance);
    m_pQueue->Check();
    EXPECT_EQ(Table("c0")->m_nPriorityCalls, 0);
    EXPECT_EQ(Table("c1")->m_nPriorityCalls, 1);
    EXPECT_EQ(m_pQueue->GetInstances(), Queue({"c1", "c2"})) << "the called table stays at the front";
    m_pQueue->Check();
    EXPECT_EQ(Table("c1")->m_nPriorityCalls, 2);
    // With c1 no longer in need, the next Check drops it and then c2, whose flag was never set.
    Table("c1")->m_bActionRequired = false;
    m_pQueue->Check();
    EXPECT_TRUE(m_pQueue->GetInstances().empty());
    EXPECT_EQ(Table("c2")->m_nPriorityCalls, 0);
}

TEST_F(PokerTablesPriorityQueueTest, ABlockEmptiesTheQueueAndKeepsTablesOut)
{
    Table("c0")->m_bActionRequired = true;
    m_pQueue->Add("c0");
    m_pQueue->Add("c1");
    // A table holding the player's attention blocks as the manager's own flag does.
    for (int nWay = 0; nWay < 2; ++nWay) {
        if (nWay == 0)
            m_spManager->SetPriorityQueueBlocked(true);
        else
            Table("c2")->m_bPriorityBlocked = true;
        EXPECT_TRUE(m_spManager->IsPriorityQueueActionBlocked());
        m_pQueue->Check();
        EXPECT_TRUE(m_pQueue->GetInstances().empty()) << nWay;
        // An Add during a block is discarded, not held back for later.
        m_pQueue->Add("c0");
        EXPECT_TRUE(m_pQueue->GetInstances().empty()) << nWay;
        // Both blocks are lifted whichever was set, so the second pass is blocked by the table
        // alone.
        m_spManager->SetPriorityQueueBlocked(false);
        Table("c2")->m_bPriorityBlocked = false;
    }
    EXPECT_EQ(Table("c0")->m_nPriorityCalls, 0);
    m_pQueue->Check();
    EXPECT_TRUE(m_pQueue->GetInstances().empty()) << "queued again only when asked again";
    m_pQueue->Add("c0");
    m_pQueue->Check();
    EXPECT_EQ(Table("c0")->m_nPriorityCalls, 1);
}

TEST_F(PokerTablesPriorityQueueTest, ALongRunOfStaleEntriesIsWalkedWithoutRecursion)
{
    // Alternating names keep neighbours different, so no Add is refused as a repeat and all 1000
    // stale entries stand before c2.
    for (int i = 0; i < 1000; ++i)
        m_pQueue->Add(i % 2 == 0 ? "c0" : ("gone" + std::to_string(i)).c_str());
    m_pQueue->Add("c2");
    Table("c2")->m_bActionRequired = true;
    m_pQueue->Check();
    EXPECT_EQ(m_pQueue->GetInstances(), Queue({"c2"}));
    EXPECT_EQ(Table("c2")->m_nPriorityCalls, 1);
}

TEST_F(PokerTablesPriorityQueueTest, AQueueWithoutAManagerDoesNothing)
{
    ktvpokerlib::CPokerTablesPriorityQueue queue(nullptr);
    queue.Add("c0");
    queue.Check();
    EXPECT_TRUE(queue.GetInstances().empty());
}

} // namespace
