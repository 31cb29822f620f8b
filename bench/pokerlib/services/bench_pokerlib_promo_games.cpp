// The promo-games and launch promotion hot paths against their bare baselines in one run: the table nudge with 20
// rules of 5 levels and 10 table rules each (no rule matches, so every one is walked) against a bare walk of the
// same rule values with the same comparisons (goal 1.5x); reconciling 20 unchanged campaigns against a bare
// reconcile of two id sets (2x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderZentrixPromo.h"
#include "pokerlib/tests/services/promotions/providers/support/CFakeLaunchPromoTable.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceDatabase.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
// One question over these sizes means 20 time checks, 100 level checks and 200 table-rule checks:
// all 5 levels of a rule are read, but just the chosen level's 10 table rules are walked.
constexpr int RULES = 20;
constexpr int LEVELS = 5;
constexpr int TABLE_RULES = 10;
constexpr int CAMPAIGNS = 20;
constexpr int QUESTIONS_PER_TURN = 200;
constexpr int RECONCILES_PER_TURN = 200;
// Must stay inside the rules' window of 1 to 1900000000; outside it the time check would skip each
// rule before its levels are read, and the walk would measure almost nothing.
constexpr int64_t NOW = 1'800'000'000;

using ktvpokertest::PromotionsJson;

class CBenchDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // The pointers handed out are to this object's own members, so they are good only while the
    // database lives. For an unknown id the function returns false and leaves *ppTable untouched.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        // The cast to the interface comes before the address turns into void*: a caller reading it
        // back as the interface needs exactly that base's address, which may differ from the
        // address of the whole object.
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            *ppTable = static_cast<IKtvPokerTokenData*>(&token);
        else if (std::strcmp(pszIID, IKtvPokerDBPromoGamesContainerTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBPromoGamesContainerTable*>(&container);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
        else if (std::strcmp(pszIID, IKtvPokerDBZentrixLaunchPromoTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBZentrixLaunchPromoTable*>(&launch);
        else
            return false;
        return true;
    }
    // Built while the database itself is still under construction: its base is ready, but the
    // members declared below do not exist yet.
    ktvpokerlib::CKtvPokerTokenData token{this};
    ktvpokerlib::CKtvPokerDBPromoGamesContainerTable container{this};
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    ktvpokertest::CFakeLaunchPromoTable launch;
};

// Levels of buy-ins 10 to 50 (all at most the jackpot queue's 100); every table rule asks a buy-in above the
// table's.
std::string NudgeRules()
{
    std::string strRules = "[";
    for (int r = 0; r < RULES; ++r) {
        // The std::string around the literal is needed for the + to work, as the comma on its left
        // is a plain char pointer.
        strRules += (r ? "," : "") + std::string(R"({"start":1,"end":1900000000,"levels":[)");
        for (int l = 0; l < LEVELS; ++l) {
            // Buy-ins must rise from level to level, because BareNudge stops at the first one
            // above the jackpot buy-in. The key "3" must match the 3 asked for in
            // BM_TableNudge20x5x10 and in BareNudge.
            strRules += (l ? "," : "") + std::string(R"({"buyIn":)") + std::to_string(10 * (l + 1)) + R"(,"3":[)";
            // Gives 1000 to 1009, all above the 100 asked with, so no table rule ends the walk
            // early.
            for (int t = 0; t < TABLE_RULES; ++t)
                strRules += (t ? "," : "") + std::string(R"({"minBuyIn":)") + std::to_string(1000 + t) + "}";
            strRules += "]}";
        }
        strRules += "]}";
    }
    return strRules + "]";
}

struct SWorld {
    SWorld()
    {
        // The clock and the database are set before a provider is initialised, and the tables are
        // filled before the provider that needs them starts.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        spDatabase->token.SetTokenData(PromotionsJson(R"({"status":"ok","tokendata":{"jurisdiction":"SE"}})"));
        // Both queues get the buy-in 100, the same figure BareNudge is passed for its two buy-ins.
        for (int nId : {8, 9})
            spDatabase->queues.Update(PromotionsJson("{\"sngid\":" + std::to_string(nId) +
                                           R"(,"rules":{"type":"JPSNG","buyIn":100,"tournamentTags":["a"]}})"),
                                      "rules");
        spDatabase->launch.bTimeBased = true;
        spDatabase->launch.spNext = ktvpokertest::CFakeLaunchPromoTable::Round(8, true, NOW + 600);
        // Parsed once and used twice: the provider's definition is built from this value and
        // BareNudge walks the member, so both sides see equal rules.
        rules = PromotionsJson(NudgeRules());
        CKtvVariant::VariantMap nudges;
        nudges["timebased"] = std::make_shared<CKtvVariant>(rules);
        CKtvVariant definition = PromotionsJson(R"({"id": "zentrixpromo", "icon": "zp"})");
        // The nudges have to be in the definition before it is passed to
        // InitializePromotionProvider two lines down.
        definition.AsMap()["tableNudgesEligibility"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(nudges)));
        launchProvider.InitializePromotionProvider(definition);
        launchProvider.StartPromotionProvider();

        std::string strCampaigns = "{";
        std::string strItems = "[";
        for (int i = 0; i < CAMPAIGNS; ++i) {
            // Ids run from game10 to game29, all of one length. The same id goes into the
            // campaigns, the provider's items and both bare sets, so neither side finds anything
            // to add or drop.
            const std::string strId = "game" + std::to_string(10 + i);
            strCampaigns += (i ? "," : "") + ("\"" + strId + "\"") + R"(:{"tiers":[[1]]})";
            strItems += (i ? "," : "") + (R"({"id":")" + strId + "\"}");
            vecIds.push_back(strId.c_str());
            mapBare.emplace(strId.c_str(), i);
        }
        spDatabase->container.Update(PromotionsJson(strCampaigns + "}"), "promoInfo");
        gamesProvider.InitializePromotionProvider(PromotionsJson(R"({"id": "promogames", "items": )" + strItems + "]}"));
        gamesProvider.StartPromotionProvider();
    }
    // Runs at program exit, as the world is a static. The providers are destroyed first, while the
    // application database and the fixed time are still in place.
    ~SWorld()
    {
        gamesProvider.DestroyPromotionProvider();
        launchProvider.DestroyPromotionProvider();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

    // Declared before the providers, so it is built ahead of them and released after them.
    std::shared_ptr<CBenchDatabase> spDatabase = std::make_shared<CBenchDatabase>();
    CKtvVariant rules;
    ktvpokerlib::CPromotionProviderZentrixPromo launchProvider;
    ktvpokerlib::CPromotionProviderTokensTiersPromoGames gamesProvider;
    std::vector<TKtvString<char>> vecIds;
    std::map<TKtvString<char>, int> mapBare;
};

SWorld& World()
{
    // Built on the first call, inside the first benchmark that asks and ahead of its timed part;
    // both benchmarks then share it.
    static SWorld s_world;
    return s_world;
}

// The same rule values and comparisons, without the provider's tables: -1 when no rule matches.
int64_t BareNudge(const CKtvVariant& rules, uint64_t ullNow, int64_t llJackpotBuyIn, int64_t llTableBuyIn)
{
    for (size_t r = 0; r < dbread::VectorSize(&rules); ++r) {
        const CKtvVariant& rule = *dbread::At(rules, r);
        // The start is inclusive and the end exclusive: a rule with end equal to ullNow is already
        // over.
        if (dbread::UInt64(dbread::Find(rule, "start")) > ullNow || dbread::UInt64(dbread::Find(rule, "end")) <= ullNow)
            continue;
        const CKtvVariant* pLevels = dbread::Find(rule, "levels");
        const CKtvVariant* pChosen = nullptr;
        for (size_t l = 0; l < dbread::VectorSize(pLevels); ++l) {
            const CKtvVariant* pLevel = dbread::At(*pLevels, l);
            // The last level not above the jackpot buy-in wins: 100 passes 10, 20, 30, 40 and 50
            // and chooses 50, while 35 would stop at 40 and keep 30.
            if (dbread::Int64(dbread::Find(*pLevel, "buyIn")) > llJackpotBuyIn)
                break;
            pChosen = pLevel;
        }
        // Ends the whole walk, not just this rule. With a jackpot buy-in of 100 the level of 10
        // already fits, so the benchmark does not leave here.
        if (!pChosen)
            return -1;
        // The temporary string lives to the end of this statement, so its pointer is good for the
        // look-up. The conversion is part of the measured cost.
        const CKtvVariant* pTableRules = dbread::Find(*pChosen, std::to_string(3).c_str());
        for (size_t t = 0; t < dbread::VectorSize(pTableRules); ++t) {
            const CKtvVariant* pMin = dbread::Find(*dbread::At(*pTableRules, t), "minBuyIn");
            // A table rule without a minimum matches any table; otherwise the minimum may equal
            // the table's buy-in. Here 1000 <= 100 fails, and so do the rest.
            if (!pMin || dbread::Int64(pMin) <= llTableBuyIn)
                return 0;
        }
    }
    return -1;
}

void BM_TableNudge20x5x10(benchmark::State& state)
{
    SWorld& world = World();
    // Checked ahead of the timing: a match would end a walk early, and the ratio would compare
    // unequal work.
    if (world.launchProvider.IsTableEligibleToShowNudge(3, 9) != -1 || BareNudge(world.rules, NOW, 100, 100) != -1) {
        state.SkipWithError("a rule matched");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < QUESTIONS_PER_TURN; ++i)
                benchmark::DoNotOptimize(world.launchProvider.IsTableEligibleToShowNudge(3, 9));
        },
        [&] {
            for (int i = 0; i < QUESTIONS_PER_TURN; ++i)
                benchmark::DoNotOptimize(BareNudge(world.rules, NOW, 100, 100));
        });
}
// With manual time the library reports the durations set on the state instead of timing the loop
// itself.
BENCHMARK(BM_TableNudge20x5x10)->UseManualTime();

void BM_ReconcileUnchanged20(benchmark::State& state)
{
    SWorld& world = World();
    // An empty change list, so the provider's call has no changed items to work through.
    const std::vector<std::shared_ptr<CKtvVariant>> vecNoChanges;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < RECONCILES_PER_TURN; ++i)
                world.gamesProvider.UpdateProviderItems(vecNoChanges);
        },
        [&] {
            for (int i = 0; i < RECONCILES_PER_TURN; ++i) {
                // The copy is made inside the loop, so its allocations count towards the baseline.
                const std::vector<TKtvString<char>> vecAvailable = world.vecIds;
                std::vector<TKtvString<char>> vecLeftover;
                // Starts with all 20 known ids; those still available are struck off below, and
                // what remains would be the items to remove.
                for (const auto& entry : world.mapBare)
                    vecLeftover.push_back(entry.first);
                for (const TKtvString<char>& strId : vecAvailable) {
                    if (world.mapBare.find(strId) == world.mapBare.end())
                        continue;
                    const auto it = std::find(vecLeftover.begin(), vecLeftover.end(), strId);
                    // Removal without shifting: the last id overwrites the found one and the tail
                    // is dropped. Striking game10 first moves game29 to the front. The order is
                    // lost, which the search by value does not mind, and the list ends empty.
                    if (it != vecLeftover.end()) {
                        *it = vecLeftover.back();
                        vecLeftover.pop_back();
                    }
                }
                benchmark::DoNotOptimize(vecLeftover);
            }
        });
}
BENCHMARK(BM_ReconcileUnchanged20)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // The names must be spelled like the benchmark functions, since BENCHMARK registers each under
    // its function's name.
    return ktvbench::RunAndReport(argc, argv, {{"BM_TableNudge20x5x10", 1.5}, {"BM_ReconcileUnchanged20", 2.0}});
}
