// A loaded table's parameters read on another thread while the table's own thread changes them: one row per kind of
// change, pushed as the server sends it, while a reader copies the parameters through every accessor other threads
// use; each copy is whole (a table address the table was sent, never a torn one) and the last change is what a copy
// reads at the end. Run in the thread-checked build, a copy made beside a change without the parameters' lock is
// reported.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/CEventsAppDatabase.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using ktvpokertest::Applied;
using ktvpokertest::CEventsAppDatabase;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using ktvpokertest::EventMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr int kChanges = 150;
constexpr uint64_t kFirstTableId = 4000;

std::string TableJid(uint64_t uTableId)
{
    return "t" + std::to_string(uTableId) + "@game.localhost/1";
}

// A change of the parameters as the server brings it: the message of step n.
struct SChangeKind {
    const char* pszName;
    std::function<CKtvObject(int)> fnMessage;
    // What the parameters hold after the last step.
    std::function<void(const Parameters&)> fnCheckLast;
};

const std::vector<SChangeKind>& ChangeKinds()
{
    static const std::vector<SChangeKind> vec = {
        {"the join's table address and id",
         [](int n) {
             const uint64_t uId = kFirstTableId + static_cast<uint64_t>(n);
             return EventMessage("hello", "ok", R"({"instance":"cg000001","tid":)" + std::to_string(uId) + "}",
                                 TableJid(uId));
         },
         [](const Parameters& params) {
             EXPECT_EQ(params.m_uTableId, kFirstTableId + kChanges - 1);
             EXPECT_EQ(params.m_strTableJid, TableJid(kFirstTableId + kChanges - 1).c_str());
         }},
        {"a refused leave's resume hand",
         [](int) { return EventMessage("leave", "", R"({"errorcode":"KICKED"})", TableJid(kFirstTableId)); },
         [](const Parameters& params) { EXPECT_EQ(params.m_uResumeHandId, 0u); }},
    };
    return vec;
}

// Whole: no address, or one the table was sent.
bool IsWholeJid(const TKtvString<char>& strJid)
{
    if (strJid.empty())
        return true;
    const std::string str = strJid.c_str();
    const std::string strSuffix = "@game.localhost/1";
    return str.size() > strSuffix.size() + 1 && str[0] == 't' &&
           str.compare(str.size() - strSuffix.size(), strSuffix.size(), strSuffix) == 0;
}

class TableParametersTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }

    static Parameters CashTable()
    {
        Parameters params;
        params.m_nCashGameId = 11;
        params.m_strInstance = "cg000001";
        params.m_uResumeHandId = 77;
        params.m_varSpecific.AddToMap("ticket", "t-1");
        return params;
    }

    std::shared_ptr<CEventsAppDatabase> m_spDatabase = std::make_shared<CEventsAppDatabase>();
};

TEST_F(TableParametersTest, ACopyOnAnotherThreadIsWholeWhileTheTablesThreadChangesTheParameters)
{
    for (const SChangeKind& kind : ChangeKinds()) {
        SCOPED_TRACE(kind.pszName);
        CTableTestHarness harness;
        ASSERT_EQ(harness.Open(CashTable()), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        std::shared_ptr<CTestPokerTable> spTable = harness.Table();
        ASSERT_TRUE(spTable);

        std::atomic<bool> bStop{false};
        std::atomic<int> nTorn{0};
        std::atomic<int> nCopies{0};
        std::thread reader([&] {
            while (!bStop.load()) {
                const Parameters params = spTable->GetTableParameters();
                nTorn += IsWholeJid(params.m_strTableJid) && params.m_strInstance == "cg000001" ? 0 : 1;
                nTorn += spTable->GetTableInstance() == "cg000001" ? 0 : 1;
                nTorn += spTable->IsSpectatingTable() ? 1 : 0;
                static_cast<void>(spTable->CanCloseQueuedTable());
                ++nCopies;
            }
        });
        // The changes start once the reader copies.
        while (nCopies.load() == 0)
            std::this_thread::yield();
        for (int n = 0; n < kChanges; ++n)
            harness.Push(kind.fnMessage(n));
        const bool bApplied = Applied(harness);
        bStop.store(true);
        reader.join();
        ASSERT_TRUE(bApplied);
        EXPECT_EQ(nTorn.load(), 0);
        kind.fnCheckLast(spTable->GetTableParameters());
        spTable.reset();
        harness.Close();
    }
}

} // namespace
