// Opening tables from several threads at once: one instance opened on eight threads makes one module, and opens
// at the edge of the limit never make more modules than it allows.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "pokerlib/tests/table/support/TablesManagerSuite.h"

namespace {

using ktvpokertest::Json;
using Tables = ktvpokerlib::IKtvPokerTablesManager;

class TablesManagerThreadsTest : public ktvpokertest::TablesManagerSuite {
protected:
    // Runs the open on eight threads started together; the answers.
    std::vector<int32_t> OpenOnEightThreads(const std::function<int32_t(int)>& fnOpen)
    {
        std::vector<int32_t> vecResults(8, -9);
        std::atomic<int> nWaiting{8};
        std::atomic<int> nDone{0};
        std::vector<std::thread> vecThreads;
        for (int i = 0; i < 8; ++i) {
            vecThreads.emplace_back([&, i] {
                --nWaiting;
                while (nWaiting.load() > 0)
                    std::this_thread::yield();
                vecResults[i] = fnOpen(i);
                ++nDone;
            });
        }
        // Windows made on other threads are created by the main loop's passes, which this thread stands in for.
        while (nDone.load() < 8) {
            libzarn::CBoss::GetInstance()->UpdateOnNextFrame();
            std::this_thread::yield();
        }
        for (std::thread& thread : vecThreads)
            thread.join();
        return vecResults;
    }
};

TEST_F(TablesManagerThreadsTest, OneInstanceOpenedOnEightThreadsMakesOneModule)
{
    const std::vector<int32_t> vecResults = OpenOnEightThreads([this](int) {
        return m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(R"({"cashGameId": 7, "instance": "c1"})"));
    });
    int nLoading = 0;
    int nDuplicates = 0;
    for (int32_t nResult : vecResults) {
        nLoading += nResult == Tables::OPEN_TABLE_LOADING ? 1 : 0;
        nDuplicates += nResult == Tables::OPEN_TABLE_ALREADY_OPEN ? 1 : 0;
    }
    EXPECT_EQ(nLoading, 1);
    EXPECT_EQ(nDuplicates, 7);
    EXPECT_EQ(m_spModules->MadeCount(), 1u);
}

TEST_F(TablesManagerThreadsTest, OpensAtTheLimitNeverMakeMoreModulesThanItAllows)
{
    OpenReadyCashTables(0, 18);
    const std::vector<int32_t> vecResults = OpenOnEightThreads([this](int i) {
        const std::string strJson = R"({"cashGameId": 7, "instance": "t)" + std::to_string(i) + R"("})";
        return m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(strJson.c_str()));
    });
    int nLoading = 0;
    for (int32_t nResult : vecResults)
        nLoading += nResult == Tables::OPEN_TABLE_LOADING ? 1 : 0;
    EXPECT_EQ(nLoading, 3);
    EXPECT_EQ(m_spModules->MadeCount(), 21u);
}

TEST_F(TablesManagerThreadsTest, AModuleMadeReadyOnAnotherThreadWhileItLoadsIsKept)
{
    // The module starts a thread from its Load that announces it ready; that thread runs on as the open returns.
    std::thread readier;
    m_spModules->SetConfigure([&readier](ktvpokertest::CFakeTableModule& module) {
        module.m_fnOnLoad = [&readier](ktvpokertest::CFakeTableModule& loading) {
            readier = std::thread([&loading] { loading.MakeReady(); });
        };
    });
    ASSERT_EQ(m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(R"({"cashGameId": 7, "instance": "c1"})")),
              0);
    readier.join();
    EXPECT_EQ(m_spManager->GetTable(TKtvString<char>("c1")), m_spModules->Find("c1"));
}

} // namespace
