// Window threads reading the lobby tables while the database thread applies updates: every list read is of one
// generation, and shared queue records stay readable while they are replaced.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

constexpr int GAMES = 40;
constexpr int ROUNDS = 200;

// A list whose names all carry the generation.
CKtvVariant GamesOfGeneration(int nGeneration)
{
    // Generation 3 starts with [1,"g3","trad","HoldEm","NL",1,2,100,500,0,"",0]. The name carries
    // the generation, and the sixth value, i % 7, differs between neighbours.
    std::string strText = R"({"cashgames":[)";
    for (int i = 1; i <= GAMES; ++i) {
        strText += (i > 1 ? "," : "") + std::string("[") + std::to_string(i) + ",\"g" + std::to_string(nGeneration) +
                   "\",\"trad\",\"HoldEm\",\"NL\"," + std::to_string(i % 7) + ",2,100,500,0,\"\",0]";
    }
    return Json((strText + "]}").c_str());
}

CKtvVariant QueuesOfGeneration(int nGeneration)
{
    // In generation 3 every queue gets the buy-in 103 and the tag "t3", so the two values of one
    // rules element belong together.
    std::string strText = R"({"games":[)";
    for (int i = 1; i <= GAMES; ++i) {
        strText += (i > 1 ? "," : "") + std::string(R"({"sngId":)") + std::to_string(i) + R"(,"queued":)" +
                   std::to_string(nGeneration) + R"(,"rules":{"type":"JPSNG","game":"HoldEm","buyIn":)" +
                   std::to_string(100 + nGeneration) + R"(,"tournamentTags":["t)" + std::to_string(nGeneration) +
                   R"("]}})";
    }
    return Json((strText + "]}").c_str());
}

TEST(LobbyTablesConcurrencyTest, ReadersSeeWholeGenerations)
{
    CKtvPokerDBCashGamesTable games;
    CKtvPokerDBCashGamesTicketsTable tickets;
    CKtvPokerDBSNGQueuesTable queues;
    games.Update(GamesOfGeneration(0));
    queues.UpdateBatch(QueuesOfGeneration(0));
    tickets.Update(Json(R"({"cgtickets":[[7,"t",100,200,4102444800,500,0,10,{"variant":"trad"},"active",1,0]]})"),
                   false);
    // All generations are built before the threads start, so the writer spends its loop on updates
    // and these meet the readers more often.
    std::vector<CKtvVariant> vecGames, vecQueues;
    for (int n = 0; n < ROUNDS; ++n) {
        vecGames.push_back(GamesOfGeneration(n));
        vecQueues.push_back(QueuesOfGeneration(n));
    }

    std::atomic<bool> bDone{false};
    // Readers count mismatches in an atomic, and the main thread checks the sum after joining
    // them.
    std::atomic<int> nMixed{0};
    std::atomic<long> nReads{0};
    auto reader = [&] {
        while (!bDone.load()) {
            // One call has to give one generation. If an update were visible half done, the list
            // would hold both "g4" and "g5", and the comparison with its first name would count
            // that. An empty list skips the loop, so front() is not reached.
            auto vec = games.GetFilteredGamesList("HoldEm", "NL", "trad", 0, false);
            for (const auto& game : vec) {
                if (game.m_strName != vec.front().m_strName)
                    nMixed.fetch_add(1);
            }
            __SCashGameDBTableRecord__ one;
            games.GetCashGameRecord(3, one);
            std::vector<CCashGameTicketDBTableRecord> vecTickets;
            for (const auto& game : vec)
                tickets.GetTicketsListByGameFilter(vecTickets, game.m_llMinBuyIn, game.m_strGame, game.m_strVariant,
                                                   true);
            // Queue 5 is replaced twice a round, by the batch and by the single "rules" update.
            // The shared pointer keeps the record alive while its getters run.
            if (auto spQueue = queues.GetQueueById(5)) {
                // The tags and the buy-in come from one rules element, whatever replaced it meanwhile.
                auto vecTags = spQueue->GetTags();
                (void)spQueue->GetBuyIn();
                (void)spQueue->GetQueued();
                for (const auto& spTag : vecTags)
                    (void)spTag->ToString();
            }
            (void)queues.GetIds("JPSNG", "", 0, {}, true);
            nReads.fetch_add(1);
        }
    };
    std::vector<std::thread> vecReaders;
    for (int i = 0; i < 4; ++i)
        vecReaders.emplace_back(reader);
    std::thread writer([&] {
        // Made inside the lambda, so the scope belongs to the writer thread and covers its whole
        // loop.
        const CKtvPokerDBThread::CScope dbThread;
        for (int n = 0; n < ROUNDS; ++n) {
            games.Update(vecGames[n]);
            games.UpdatePool(Json("[[3,1,2,3,4],[4,5,6,7,8]]"));
            queues.UpdateBatch(vecQueues[n]);
            queues.Update(Json(R"({"sngid":5,"rules":{"type":"JPSNG","buyIn":1,"tournamentTags":["r"]}})"), "rules");
            tickets.Update(Json(R"({"cgtbalance":{"ticketid":7,"cgtbalance":3}})"), true);
            // Queue 6 goes away in rounds 0, 50, 100 and 150, and the batch of the following round
            // brings it back.
            if (n % 50 == 0)
                queues.Update(Json(R"({"sngid":6})"), "removed");
        }
    });
    writer.join();
    // The writer may finish before the readers have done much. Waiting for eight reads in total
    // keeps a count of zero mismatches from being the result of no reading at all.
    while (nReads.load() < 8)
        std::this_thread::yield();
    bDone.store(true);
    for (std::thread& thread : vecReaders)
        thread.join();
    EXPECT_EQ(nMixed.load(), 0);
    auto vec = games.GetFilteredGamesList("HoldEm", "NL", "trad", 0, false);
    ASSERT_EQ(vec.size(), static_cast<size_t>(GAMES));
    // The last update applied was round 199, so the names end as "g199".
    EXPECT_EQ(vec.front().m_strName, "g" + std::to_string(ROUNDS - 1));
}

} // namespace
