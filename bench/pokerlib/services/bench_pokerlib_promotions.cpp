// The promotions service's hot paths against their bare baselines in one run: one framework message offered to 16
// providers under the service's recursive mutex against a bare loop of the same 16 virtual calls (goal 2x); a
// category's opt-in status with 200 categories known against a bare std::map lookup (3x); the active items of 16
// providers against a bare walk calling the same item operations (1.5x). The providers' item calls stay calls.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceDatabase.h"

namespace {

using ktvpokerlib::IPromotionProvider;
using ktvpokerlib::IPromotionProviderItem;
using ktvpokerlib::SPromotionServiceFilter;

constexpr int PROVIDERS = 16;
constexpr int CATEGORIES = 200;
constexpr int MESSAGES_PER_TURN = 1000;
constexpr int LOOKUPS_PER_TURN = 1000;
constexpr int LISTS_PER_TURN = 1000;
constexpr int WATCHED_MESSAGE = 424242;

// A started provider that is its own item, active, watching one message id it never sees. Its message handler
// stays a call (as the service makes it), not a body the bare loop inlines.
class CBenchProvider : public ktvpokerlib::TPromotionSingleItemProvider<IPromotionProviderItem> {
public:
    [[gnu::noinline]] int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        if (nId == WATCHED_MESSAGE)
            ++m_nSeen;
        return -1;
    }
    bool StartPromotionProvider() override
    {
        SetStarted(true);
        return true;
    }
    [[gnu::noinline]] bool IsPromotionProviderItemActive(const SPromotionServiceFilter*) override { return IsStarted(); }
    int32_t GetPromotionProviderItemPriority() override { return 1000; }
    uint64_t GetPromotionProviderItemExpireDate() override { return 0; }
    int64_t GetPromotionProviderItemProgressData() override { return -1; }
    bool IsPromotionProviderItemActivedDynamically() override { return true; }
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return false; }
    bool ActivatePromotionByUser(const TKtvString<char>&) override { return false; }

    int m_nSeen = 0;
};

// The service with the bench providers for every id it does not know; keeps them for the bare loops.
class CBenchService : public ktvpokerlib::CPromotionsHelperService {
public:
    IPromotionProvider* CreatePromotionProviderUnknown(const TKtvString<char>&) override
    {
        auto* pProvider = new CBenchProvider();
        m_vecProviders.push_back(pProvider);
        return pProvider;
    }
    std::vector<IPromotionProvider*> m_vecProviders;
};

struct SWorld {
    SWorld()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        spDatabase->token.SetTokenJson(R"({"bonusoptout": false})");
        std::string strProviders;
        for (int i = 0; i < PROVIDERS; ++i)
            strProviders += (i ? "," : "") + std::string(R"({"id": "bench)") + std::to_string(i) + R"(", "icon": "x"})";
        service.InitializeService(ktvpokertest::PromotionsConfig(("{\"promotionProviders\": [" + strProviders + "]}").c_str()));
        service.StartService();
        for (IPromotionProvider* pProvider : service.m_vecProviders)
            vecItems.push_back(static_cast<CBenchProvider*>(pProvider));
        // Even categories opted in (status 0), odd ones open to opt in (1).
        std::string strLists[2];
        for (int i = 0; i < CATEGORIES; ++i) {
            const std::string strName = "category_" + std::to_string(1000 + i);
            std::string& strList = strLists[i % 2];
            strList += (strList.empty() ? "\"" : ",\"") + strName + "\"";
            mapBare.emplace(strName.c_str(), i % 2);
            vecKeys.push_back(strName.c_str());
        }
        const std::string strAnswer = R"({"tags": ["getoptins"], "payLoad": {"optedIn": [)" + strLists[0] +
                                      R"(], "optableIn": [)" + strLists[1] + "]}}";
        service.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                          ktvpokertest::ServerMessage(strAnswer.c_str()));
    }
    ~SWorld()
    {
        service.DestroyService();
        CKtvPokerLibApplicationFactory::Reset();
    }

    std::shared_ptr<ktvpokertest::CPromotionsServiceDatabase> spDatabase =
        std::make_shared<ktvpokertest::CPromotionsServiceDatabase>();
    CBenchService service;
    std::map<TKtvString<char>, int, std::greater<>> mapBare;
    std::vector<TKtvString<char>> vecKeys;
    // The providers' item faces, for the bare walk.
    std::vector<IPromotionProviderItem*> vecItems;
};

SWorld& World()
{
    static SWorld s_world;
    return s_world;
}

void BM_MessageFanOut16(benchmark::State& state)
{
    SWorld& world = World();
    const CKtvVariant data;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < MESSAGES_PER_TURN; ++i)
                benchmark::DoNotOptimize(world.service.OnMessage(nullptr, 4100 + (i & 7), data));
        },
        [&] {
            for (int i = 0; i < MESSAGES_PER_TURN; ++i) {
                for (IPromotionProvider* pProvider : world.service.m_vecProviders) {
                    if (pProvider->OnMessage(nullptr, 4100 + (i & 7), data) == 0)
                        break;
                }
            }
        });
}
BENCHMARK(BM_MessageFanOut16)->UseManualTime();

void BM_DynamicActivationStatus200(benchmark::State& state)
{
    SWorld& world = World();
    if (world.service.GetPromotionDynamicActivationStatus(world.vecKeys[1]) != 1) {
        state.SkipWithError("the opt-in answer was not taken");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < LOOKUPS_PER_TURN; ++i)
                benchmark::DoNotOptimize(world.service.GetPromotionDynamicActivationStatus(world.vecKeys[i % CATEGORIES]));
        },
        [&] {
            for (int i = 0; i < LOOKUPS_PER_TURN; ++i) {
                auto it = world.mapBare.find(world.vecKeys[i % CATEGORIES]);
                benchmark::DoNotOptimize(it == world.mapBare.end() ? 0 : it->second);
            }
        });
}
BENCHMARK(BM_DynamicActivationStatus200)->UseManualTime();

void BM_ActiveItemsOf16(benchmark::State& state)
{
    SWorld& world = World();
    SPromotionServiceFilter filter;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < LISTS_PER_TURN; ++i)
                benchmark::DoNotOptimize(world.service.GetActivePromotionProviderItemsList(&filter, false));
        },
        [&] {
            for (int i = 0; i < LISTS_PER_TURN; ++i) {
                std::vector<IPromotionProviderItem*> vecItems;
                vecItems.reserve(world.vecItems.size());
                for (IPromotionProviderItem* pItem : world.vecItems) {
                    if (pItem->IsPromotionProviderItemActive(&filter))
                        vecItems.push_back(pItem);
                }
                benchmark::DoNotOptimize(vecItems);
            }
        });
}
BENCHMARK(BM_ActiveItemsOf16)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv,
                                  {{"BM_MessageFanOut16", 2.0}, {"BM_DynamicActivationStatus200", 3.0},
                                   {"BM_ActiveItemsOf16", 1.5}});
}
