// The leaderboards pages' hot paths against bare baselines in the same run: a standings list of 200 scrolled
// through with one recycled row (GetDisplayObject: the record under its lock, three children by index path, the
// alias or initials and two numbers formatted) against three SetText of snprintf-formatted numbers and a name on
// the same row's text fields (goal 2x); and the list's refresh of 20 active leaderboards with the opt-in filter
// and suggested categories (NotifyObserversOnChanged: the table's copies, the filter, the sort) against a copy and
// std::stable_sort of the same 20 records (goal 3x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/LeaderboardsViewsWorld.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPageListDataProvider.h"

namespace {

using Record = ktvpokerlib::IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;
// Used for the records written, the rows scrolled and the check on the provider's count, so the
// three stay in step.
constexpr int STANDINGS = 200;
constexpr int BOARDS = 20;

// The data both benchmarks read: one database with 20 boards, of which b0 also has 200 standings,
// plus the opt-in helper. The framework is the first member, so it is up before the database and
// the definitions are made.
struct SWorld {
    ktvpokertest::CHeadlessFramework framework;
    std::shared_ptr<ktvpokertest::CLeaderboardsViewsDatabase> spDatabase =
        std::make_shared<ktvpokertest::CLeaderboardsViewsDatabase>(1'800'000'000);
    ktvpokertest::COptInHelper helper;
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::LeaderboardsDefinitions());
    CKtvVariant configuration = ktvpokertest::CViewHarnessModule::DefinitionValue(ktvpokertest::LEADERBOARDS_CONFIGURATION);

    SWorld()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        // The captured this stays valid for the whole process because World never deletes its
        // object.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&helper);
            return true;
        });
        std::string strList = "[";
        for (int n = 0; n < BOARDS; ++n) {
            // Positions cycle through 0 to 6, so several boards tie in the sort. Every third
            // board, seven of the twenty, has an opt-in category of its own: b0 gets cat0, b3 gets
            // cat3, b6 gets cat2 and b9 gets cat1.
            const std::string strExtra = "\"position\": " + std::to_string(n % 7) + ", \"size\": 50" +
                                         (n % 3 == 0 ? ", \"optInCategory\": \"cat" + std::to_string(n % 4) + "\"" : "");
            strList += (n ? "," : "") + ktvpokertest::Board("b" + std::to_string(n), strExtra);
        }
        spDatabase->m_table.List(strList + "]");
        std::string strPlayers = "[";
        // Every fifth player has an empty alias, so 40 of the 200 rows take the initials path.
        // Amounts fall by one per player, from 100000 to 99801, which already puts them in
        // standing order.
        for (int n = 0; n < STANDINGS; ++n)
            strPlayers += std::string(n ? "," : "") + R"({"alias": ")" + (n % 5 ? "player" + std::to_string(n) : "") +
                          R"(", "initials": "P.)" + std::to_string(n) + R"(", "amount": )" + std::to_string(100000 - n) + "}";
        // The standings go to b0, the id that the scrolling benchmark selects; the board must be
        // in the list before they are applied.
        spDatabase->m_table.Apply(R"({"status": "ok", "position": 3, "leaderboard": {"id": "b0", "updated": 1, "players": )" +
                                      strPlayers + "]}}",
                                  false);
        // All four categories used above have a status. The suggested categories go to b1 and b2,
        // which have none of their own, so the filter meets both kinds of board.
        helper.mapStatuses = {{"cat0", 0}, {"cat1", 1}, {"cat2", 2}, {"cat3", 0}};
        helper.mapSuggested = {{"b1", "cat1"}, {"b2", "cat3"}};
    }
};

// Built on the first call and shared from then on, so neither benchmark may change the tables in a
// way the other would notice. It is never deleted.
SWorld& World()
{
    static SWorld* pWorld = new SWorld();
    return *pWorld;
}

// Follows a path of child indices, so "1/0" is the first child of the second child. The result is
// null when the path leads nowhere or the object is no text field; otherwise it is a plain pointer
// that needs the row kept alive.
libzarn::ITextField* Text(libzarn::IDisplayObject* pRow, const char* pszPattern)
{
    const auto spChild = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, pszPattern);
    return spChild ? static_cast<libzarn::ITextField*>(spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

void BM_StandingsScrollWithRecycledRow(benchmark::State& state)
{
    SWorld& world = World();
    auto spProvider = std::make_shared<ktvpokerlib::CLeaderboardsPromoViewDetailsPageListDataProvider>();
    if (!spProvider->Initialize(&world.definitions, &world.configuration)) {
        state.SkipWithError("no provider");
        return;
    }
    spProvider->SetLeaderboardId("b0");
    // The first call has no row to recycle and passes null; the row it returns is handed back on
    // every later call, so no further row is needed while scrolling.
    const std::shared_ptr<libzarn::IDisplayObject> spRow = spProvider->GetDisplayObject(0, nullptr);
    libzarn::ITextField* arrTexts[] = {Text(spRow.get(), "0"), Text(spRow.get(), "1/0"), Text(spRow.get(), "2")};
    // The count is checked too, because with fewer than 200 records the provider would do less
    // work than the baseline.
    if (!spRow || !arrTexts[0] || !arrTexts[1] || !arrTexts[2] || spProvider->GetCount() < STANDINGS) {
        state.SkipWithError("no row");
        return;
    }
    // The names are built before timing starts, so the baseline pays for setting them but not for
    // putting them together.
    const std::vector<std::string> vecNames = [] {
        std::vector<std::string> vec;
        for (int n = 0; n < STANDINGS; ++n)
            vec.push_back("player" + std::to_string(n));
        return vec;
    }();
    ktvbench::RunPaired(
        state,
        [&] {
            for (int n = 0; n < STANDINGS; ++n)
                benchmark::DoNotOptimize(spProvider->GetDisplayObject(n, spRow).get());
        },
        [&] {
            char szBuffer[32];
            for (int n = 0; n < STANDINGS; ++n) {
                // Ranks start at 1 while rows start at 0: row 0 shows "1" and "100000", row 199
                // shows "200" and "99801".
                std::snprintf(szBuffer, sizeof(szBuffer), "%d", n + 1);
                arrTexts[0]->SetText(szBuffer);
                arrTexts[1]->SetText(vecNames[static_cast<size_t>(n)].c_str());
                std::snprintf(szBuffer, sizeof(szBuffer), "%u", 100000u - static_cast<unsigned>(n));
                arrTexts[2]->SetText(szBuffer);
            }
        });
}
BENCHMARK(BM_StandingsScrollWithRecycledRow)->UseManualTime();

void BM_ListRefreshOfTwentyBoards(benchmark::State& state)
{
    SWorld& world = World();
    auto spProvider = std::make_shared<ktvpokerlib::CLeaderboardsPromoViewContextPageListDataProvider>();
    if (!spProvider->Initialize(-1, &world.definitions, &world.configuration)) {
        state.SkipWithError("no provider");
        return;
    }
    // Read once, outside the timing, with the same -1 that the provider was initialized with, so
    // both sides start from the same records.
    const std::vector<Record> vecRecords = world.spDatabase->m_table.GetActiveLeaderboardsList(-1);
    ktvbench::RunPaired(
        state, [&] { spProvider->NotifyObserversOnChanged(); },
        [&] {
            // Each run sorts a new copy, so it always begins from the table's order and the cost
            // of copying is counted.
            std::vector<Record> vecCopy = vecRecords;
            // Higher positions come first, and boards with equal positions keep the order they had
            // in the list.
            std::stable_sort(vecCopy.begin(), vecCopy.end(),
                             [](const Record& a, const Record& b) { return a.m_iPosition > b.m_iPosition; });
            benchmark::DoNotOptimize(vecCopy.data());
        });
    // Reports how many boards the provider holds after its filter, which tells whether the ratio
    // was measured on a full list or a shortened one.
    state.counters["boards"] = static_cast<double>(spProvider->GetLeaderboardsCount());
}
BENCHMARK(BM_ListRefreshOfTwentyBoards)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv,
                                  {{"BM_StandingsScrollWithRecycledRow", 2.0}, {"BM_ListRefreshOfTwentyBoards", 3.0}});
}
