// The missions and bingo providers' hot paths against their bare baselines in one run: a rebuild of 200 open
// missions matched against 10 descriptions against a bare loop reading the same records and phases (goal 1.5x);
// a mission item's activity against the bare time and table-type checks (1.2x); the bingo tier of a cash-game table
// against the bare table look-ups it makes (1.5x); the service's active items with 200 mission items against a
// bare walk asking each item (1.5x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"
#include "pokerlib/services/promotions/providers/bingo/CPromotionProviderBingo.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using ktvpokerlib::IPromotionProviderItem;
using ktvpokerlib::SPromotionServiceFilter;

// Must be a multiple of DESCRIPTIONS for an even spread: 200 missions over 10 types give 20
// missions to a description.
constexpr int MISSIONS = 200;
// Types 10 to 19: clear of the campaigns' type 6, which never becomes an item.
constexpr int DESCRIPTIONS = 10;
constexpr int CHECKS_PER_TURN = 1000;
// Lies before the open phases' expiry of 1900000000 and inside the bingo promotion, 10,000 seconds
// after its start and 90,000 before its end.
constexpr int64_t NOW = 1'800'000'000;

std::string MissionsJson()
{
    std::string strMissions;
    for (int i = 0; i < MISSIONS; ++i) {
        // Mission 1013 gets type 13, for example. Phase 1 is done and phase 2 open, so a reader
        // has to step over one phase before it reaches the four steps that matter.
        strMissions += (i ? "," : "") + std::string(R"({"missionid": )") + std::to_string(1000 + i) +
                       R"(, "missionType": )" + std::to_string(10 + i % DESCRIPTIONS) +
                       R"(, "phases": [{"phase": 1, "done": 1, "steps": [[1, 1]]}, {"phase": 2, "done": 0,
                       "expires": 1900000000, "steps": [[1, 1], [2, 0], [3, true], [4, false]]}]})";
    }
    return "{\"missions\": [" + strMissions + "]}";
}

std::string DescriptionsJson()
{
    std::string strItems;
    // Types 10 to 19, the same range MissionsJson deals out, so no mission is left without a
    // description.
    for (int i = 0; i < DESCRIPTIONS; ++i)
        strItems += (i ? "," : "") + std::string(R"({"missionType": )") + std::to_string(10 + i) +
                    R"(, "icon": "icon)" + std::to_string(i) + R"(", "tableTypes": [0, 2]})";
    return "[" + strItems + "]";
}

struct SWorld {
    SWorld()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        // The lambda keeps a pointer to this world, so the world must not move or die while the
        // query is installed; the destructor's Reset comes before the members go.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
            return true;
        });
        spDatabase->missionsToken.SetTokenJson("{}");
        // The missions are loaded before the service starts, and the items are then built by the
        // explicit UpdateMissionsData call below.
        spDatabase->missions.Update(ktvpokertest::PromotionsJson(MissionsJson()));
        // Stored as the interface's address, not the table object's, because the map loses the
        // type.
        spDatabase->mapExtraTables[ktvpokerlib::IKtvPokerBingoPromoTable::IID] =
            static_cast<ktvpokerlib::IKtvPokerBingoPromoTable*>(&bingo);
        // The joined text is a temporary that lives until the whole call ends, so the pointer from
        // c_str() holds while the configuration is parsed.
        service.InitializeService(ktvpokertest::PromotionsConfig(
            (R"({"promotionProviders": [{"id": "missions", "icon": "m", "items": )" + DescriptionsJson() +
             R"(}, {"id": "bingopromo", "icon": "b", "statusMessages": [108742]}]})")
                .c_str()));
        service.StartService();
        // An unchecked downcast: it relies on the id "missions" naming a provider of exactly this
        // class, and likewise for the bingo provider below. A null result stays null, and the
        // benchmarks test for it.
        pMissions = static_cast<ktvpokerlib::CPromotionProviderMissions*>(service.GetPromotionProviderById("missions", false));
        pBingo = static_cast<ktvpokerlib::CPromotionProviderBingo*>(service.GetPromotionProviderById("bingopromo", false));
        if (pMissions)
            pMissions->UpdateMissionsData();
        // Cash game 104 belongs to the second tier, which is index 1 counted from zero;
        // BM_BingoTierForPokerTable expects that answer.
        bingo.Update(ktvpokertest::PromotionsJson(R"({"startingTime": 1799990000, "endingTime": 1800090000,
            "tiers": [{"boardId": 5, "maxhands": 50, "dailycap": 3, "board": ["Ah", "Kd", "7c", "2s"],
            "cashgames": [101, 102, 103]}, {"boardId": 6, "maxhands": 50, "dailycap": 3, "board": ["Qh"],
            "cashgames": [104]}], "update": {"tiers": [{"activeBoard": 1, "handsPlayed": 3}]}})"),
                     "bingopromo");
        ktvpokertest::CFakeTableModule::Parameters params;
        params.m_nCashGameId = 104;
        params.m_strTableJid = "table@game.localhost";
        pokerTable.Initialize(nullptr, &params);
        // Set after Initialize, and it marks the table as a cash table, the kind the bingo tiers
        // list by game id.
        pokerTable.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
    }
    ~SWorld()
    {
        // The service goes down first, while the database, the service query and the fixed time it
        // was started with are still in place.
        service.DestroyService();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    ktvpokerlib::CMissionsProviderItem* FirstItem()
    {
        std::vector<IPromotionProviderItem*> vecItems;
        // Gives null when there is no provider or the list call reports false. front() relies on a
        // true answer meaning at least one item.
        return pMissions && pMissions->GetProviderItemsList(vecItems)
                   ? static_cast<ktvpokerlib::CMissionsProviderItem*>(vecItems.front())
                   : nullptr;
    }

    // Must stay above bingo, whose initialiser takes the raw pointer from it; members are built in
    // the order of declaration.
    std::shared_ptr<ktvpokertest::CMissionsTestDatabase> spDatabase =
        std::make_shared<ktvpokertest::CMissionsTestDatabase>();
    ktvpokerlib::CPromotionsHelperService service;
    ktvpokerlib::CKtvPokerDBBingoPromoTable bingo{spDatabase.get()};
    ktvpokertest::CFakeTableModule pokerTable{"table"};
    ktvpokerlib::CPromotionProviderMissions* pMissions = nullptr;
    ktvpokerlib::CPromotionProviderBingo* pBingo = nullptr;
};

// The bare time and table-type checks of one mission, a call as the item's is.
struct SBareMission {
    [[gnu::noinline]] bool IsActive(const SPromotionServiceFilter* pFilter) const
    {
        // The time is read anew on each call, so the baseline pays for the clock as well as for
        // the comparisons.
        const uint64_t ullNow = static_cast<uint64_t>(ktvpokerlib::CDateTimeUtil::GetTimestamp());
        // A start of 0 means no lower limit, and the expiry second itself still counts as active.
        // An empty type list accepts any table; otherwise the filter is read, so it must not be
        // null.
        return bEligible && (ullStart == 0 || ullNow >= ullStart) && ullNow <= ullExpire &&
               (vecTypes.empty() ||
                std::find(vecTypes.begin(), vecTypes.end(), pFilter->m_nTableType) != vecTypes.end());
    }

    // The order of the fields matters: BM_MissionItemActive fills them by position in braces.
    uint64_t ullStart;
    uint64_t ullExpire;
    bool bEligible;
    std::vector<ktvpokerlib::ePokerTableTypes> vecTypes;
};

SWorld& World()
{
    // One world serves all four benchmarks, and BM_UpdateMissions200 runs the missions update on
    // it many times. The others therefore ask for their items afresh at their start instead of
    // keeping pointers from an earlier benchmark.
    static SWorld s_world;
    return s_world;
}

void BM_UpdateMissions200(benchmark::State& state)
{
    SWorld& world = World();
    // Without items the rebuild would have little to do and the ratio would look better than it
    // is, so the run is skipped with an error.
    if (!world.pMissions || !world.FirstItem()) {
        state.SkipWithError("no mission items");
        return;
    }
    ktvpokerlib::IKtvPokerDBMissionsTable& table = world.spDatabase->missions;
    ktvbench::RunPaired(
        state, [&] { world.pMissions->UpdateMissionsData(); },
        [&] {
            int64_t nDone = 0;
            for (uint32_t uId : table.GetAllAvailableMissionsIds(false)) {
                const auto spRecord = table.GetMissionRecordById(uId);
                // Phases are numbered from 1, so the count itself is a valid last number. The null
                // test sits in the condition and is repeated on each pass.
                for (int32_t nPhase = 1; spRecord && nPhase <= spRecord->GetPhaseCount(); ++nPhase) {
                    ktvpokerlib::SKtvPokerMissionPhaseRecord phase;
                    // Passes over finished phases; the first open one is read and the break below
                    // ends the search. Here phase 1 is skipped and phase 2 is read.
                    if (spRecord->GetPhase(nPhase, phase) && phase.m_nDone != 0)
                        continue;
                    // A step counts when it has a second value that is not zero: [1, 1] adds one
                    // and [2, 0] adds nothing. The size is tested before the element is touched.
                    for (const auto& spStep : phase.m_vecSteps)
                        nDone += spStep && spStep->AsVector().size() > 1 && spStep->AsVector()[1]->AsInt() != 0;
                    break;
                }
                benchmark::DoNotOptimize(spRecord->GetChangesData());
            }
            // The sum has no other use; passing it here keeps the compiler from dropping the loop
            // that makes it.
            benchmark::DoNotOptimize(nDone);
        });
}
BENCHMARK(BM_UpdateMissions200)->UseManualTime();

void BM_MissionItemActive(benchmark::State& state)
{
    SWorld& world = World();
    ktvpokerlib::CMissionsProviderItem* pItem = world.FirstItem();
    if (!pItem) {
        state.SkipWithError("no mission item");
        return;
    }
    const SPromotionServiceFilter filter{2, 7};
    // Expiry and table types are taken from the item itself, so both sides compare the same
    // values. The start of 0 and the true flag let the check go on to the expiry and the types.
    const SBareMission bare{0, pItem->GetPromotionProviderItemExpireDate(), true, pItem->GetTableTypes()};
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < CHECKS_PER_TURN; ++i)
                benchmark::DoNotOptimize(pItem->IsPromotionProviderItemActive(&filter));
        },
        [&] {
            for (int i = 0; i < CHECKS_PER_TURN; ++i)
                benchmark::DoNotOptimize(bare.IsActive(&filter));
        });
}
BENCHMARK(BM_MissionItemActive)->UseManualTime();

void BM_BingoTierForPokerTable(benchmark::State& state)
{
    SWorld& world = World();
    // The warm-up question must answer 1, or the provider might give up early and be timed against
    // a full set of look-ups.
    if (!world.pBingo || world.pBingo->GetTierForPokerTable(&world.pokerTable) != 1) {
        state.SkipWithError("the cash-game table plays for no tier");
        return;
    }
    ktvpokerlib::IKtvPokerBingoPromoTable& table = world.bingo;
    ktvpokerlib::IKtvPokerTable& pokerTable = world.pokerTable;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < CHECKS_PER_TURN; ++i)
                benchmark::DoNotOptimize(world.pBingo->GetTierForPokerTable(&pokerTable));
        },
        [&] {
            for (int i = 0; i < CHECKS_PER_TURN; ++i) {
                // Every look-up is repeated on each pass and none is kept from the last, so the
                // baseline bears the full cost of the calls.
                const auto params = pokerTable.GetTableParameters();
                benchmark::DoNotOptimize(pokerTable.GetCurrentTableType());
                const int nTier = table.GetTierForCashGame(static_cast<uint32_t>(params.m_nCashGameId));
                std::vector<TKtvString<char>> vecCards;
                table.GetCurrentBoardPokerCards(nTier, vecCards);
                const auto cap = table.GetDailyCapValue(nTier);
                // The condition just uses up the tier count, the cards and the cap so that none of
                // the look-ups can be optimised away; its outcome is not checked.
                benchmark::DoNotOptimize(table.GetTiersCount() > nTier && vecCards.size() < 32 &&
                                         cap.first <= cap.second);
            }
        });
}
BENCHMARK(BM_BingoTierForPokerTable)->UseManualTime();

void BM_ActiveMissionItems200(benchmark::State& state)
{
    SWorld& world = World();
    std::vector<IPromotionProviderItem*> vecAll;
    // All 200 items must be there, since the bare walk goes over vecAll. Its pointers are
    // collected once, and nothing in this benchmark updates the missions while they are in use.
    if (!world.pMissions || !world.pMissions->GetProviderItemsList(vecAll) || vecAll.size() != MISSIONS) {
        state.SkipWithError("not every mission has an item");
        return;
    }
    const SPromotionServiceFilter filter{0, 3};
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(world.service.GetActivePromotionProviderItemsList(&filter, false)); },
        [&] {
            // Starts empty on each run and grows by push_back, so building a result list is part
            // of the baseline too.
            std::vector<IPromotionProviderItem*> vecItems;
            for (IPromotionProviderItem* pItem : vecAll) {
                if (pItem->IsPromotionProviderItemActive(&filter))
                    vecItems.push_back(pItem);
            }
            benchmark::DoNotOptimize(vecItems);
        });
}
BENCHMARK(BM_ActiveMissionItems200)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // A goal is tied to its benchmark by name alone, so renaming a function means changing its
    // text here. The returned value becomes the exit code of the program.
    return ktvbench::RunAndReport(argc, argv,
                                  {{"BM_UpdateMissions200", 1.5}, {"BM_MissionItemActive", 1.2},
                                   {"BM_BingoTierForPokerTable", 1.5}, {"BM_ActiveMissionItems200", 1.5}});
}
