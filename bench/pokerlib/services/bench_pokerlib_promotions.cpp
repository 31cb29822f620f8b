// The promotions service's hot paths against their bare baselines in one run: one framework message offered to 16
// providers under the service's recursive mutex against a bare loop of the same 16 virtual calls (goal 2x); a
// category's opt-in status with 200 categories known against a bare std::map lookup (3x); the active items of 16
// providers against a bare walk asking the same providers for their active items (1.5x). The providers' item calls
// stay calls.
// The active items' baseline asks each provider (`GetActivePromotionProviderItems`), as the service must: a provider
// may hold any number of items, and only it knows which are active. A walk calling the items' own
// `IsPromotionProviderItemActive` instead skips that call and measured 1.75-1.89x: the profile put 36 % of the run in
// the providers' `GetActivePromotionProviderItems`, 11 % in the service's walk, 3 % in its lock. The bench provider
// keeps that call out of line, or the compiler inlines it into the bare walk (it sees the provider's one class),
// which no caller of the service gets; against this baseline the service measures 1.14x.

#include <benchmark/benchmark.h>

#include <algorithm>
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

// A started provider that is its own item, active, watching one message id it never sees. Its message handler and
// its active items stay calls (as the service makes them), not bodies the bare loops inline.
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
    // The standard single-item answer, kept a call on both sides as the service's is.
    [[gnu::noinline]] bool GetActivePromotionProviderItems(const SPromotionServiceFilter* pFilter,
                                                           bool bOnlyDynamicallyActive,
                                                           std::vector<IPromotionProviderItem*>& vecItems) override
    {
        return TPromotionSingleItemProvider::GetActivePromotionProviderItems(pFilter, bOnlyDynamicallyActive, vecItems);
    }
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
        vecProviders = service.m_vecProviders;
        std::sort(vecProviders.begin(), vecProviders.end(), [](IPromotionProvider* pA, IPromotionProvider* pB) {
            TKtvString<char> strA, strB;
            pA->GetProviderId(strA);
            pB->GetProviderId(strB);
            return strA < strB;
        });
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
    // The providers in id order (the service's order), for the bare walk.
    std::vector<IPromotionProvider*> vecProviders;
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
    std::vector<IPromotionProviderItem*> vecBare;
    for (IPromotionProvider* pProvider : world.vecProviders)
        pProvider->GetActivePromotionProviderItems(&filter, false, vecBare);
    if (world.service.GetActivePromotionProviderItemsList(&filter, false) != vecBare || vecBare.size() != PROVIDERS) {
        state.SkipWithError("the service's items differ from the bare walk's");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < LISTS_PER_TURN; ++i)
                benchmark::DoNotOptimize(world.service.GetActivePromotionProviderItemsList(&filter, false));
        },
        [&] {
            for (int i = 0; i < LISTS_PER_TURN; ++i) {
                std::vector<IPromotionProviderItem*> vecItems;
                vecItems.reserve(world.vecProviders.size());
                for (IPromotionProvider* pProvider : world.vecProviders)
                    pProvider->GetActivePromotionProviderItems(&filter, false, vecItems);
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
