// The promo banners' hot paths against their bare baselines in one run: the service's list for a category with 50
// back-office banners, the static banner and a multiplier-format banner against copying and sorting the same 52
// records bare (goal 2x); the back-office live set over 200 banners against a bare loop of the same comparisons
// (1.5x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersService.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using ktvpokerlib::CKtvPokerPromoBannersProviderPokerBODefinedBanners;
using ktvpokerlib::SKtvPokerPromoBannerRecord;

// A Monday at 10:00 lies inside every limit BannersAnswer writes: hours 8 to 20, all seven
// week-day bits, and dates from 2020 up to 4102444800. Moving it outside those limits empties the
// bare loop's live set and changes what both sides are timed on.
constexpr int64_t BENCH_NOW = 1'799'056'800; // Monday 10:00 UTC
// Repeats inside one timed turn: 200 lists of 52 records make 10,400 records a side. Both lambdas
// of a case must loop over the same constant, or the ratio no longer compares equal work.
constexpr int LISTS_PER_TURN = 200;
constexpr int SNAPSHOTS_PER_TURN = 50;

// Fixed answers for a promotion that is active at any time and for any game, has entries, and is
// not time based, so its data pointers stay empty and its ids and times are 0.
class CBenchLaunchItem : public ktvpokerlib::IPromotionProviderItemZentrixPromo {
public:
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return true; }
    bool IsTimeBased() override { return false; }
    DataPtr GetActiveJPGameData() override { return {}; }
    DataPtr GetNextAvailableTimeBasedJPGameData() override { return {}; }
    uint64_t GetNextRoundStartsTime() override { return 0; }
    int GetActiveJPGameId() override { return 0; }
    bool HasJPEntriesData() override { return true; }
    bool IsZentrixGameAvailableForPromo(uint32_t) override { return true; }
};

class CBenchPromotions : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool QueryProviderItem(const char* pszIID, bool, void** ppItem) override
    {
        // Only this one interface is served; for another id ppItem stays untouched and false is
        // returned. The cast to the interface comes before the conversion to void*, since the
        // caller can only turn the pointer back into that exact type.
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionProviderItemZentrixPromo::IID) != 0)
            return false;
        *ppItem = static_cast<ktvpokerlib::IPromotionProviderItemZentrixPromo*>(&item);
        return true;
    }
    CBenchLaunchItem item;
};

// Builds the server's answer with nBanners entries that differ only in name and position; a count
// of 0 gives an empty list.
std::string BannersAnswer(int nBanners)
{
    std::string strBanners;
    // Multiplying by 7 shuffles the positions: with 50 banners, entry 1 gets 7 and entry 8 gets 56
    // % 50 = 6. As 7 shares no factor with 50 or 200, each position occurs once; a count divisible
    // by 7 would produce repeats.
    for (int i = 0; i < nBanners; ++i)
        strBanners += (i ? "," : "") + std::string(R"({"banner_name": "b)") + std::to_string(i) +
                      R"(", "position": )" + std::to_string((i * 7) % nBanners) +
                      R"(, "start_date": "2020-01-01", "end_date": 4102444800, "start_hour": 8, "end_hour": 20,
                      "week_days": 127, "excluded": ["XX", "YY"], "included": ["SE", "DK", "FR"],
                      "subject": "A banner", "imgurl_landscape": "https://cdn.example/b.png"})";
    return R"({"banners": [)" + strBanners + "]}";
}

// Sets up process-wide state (database, service query, fixed time) and undoes it on destruction,
// so two worlds must not be alive at once. The service query captures this, so a world must also
// stay where it was built.
struct SBannersWorld {
    SBannersWorld()
    {
        spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        spDatabase->m_config.m_values.AddToMap("bannerserver", "https://127.0.0.1:9/banners");
        // Without token data the launch banner starts on its configuration alone.
        spDatabase->m_strMissing = ktvpokerlib::IKtvPokerTokenData::IID;
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
            else if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0)
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&promotions);
            else
                return false;
            return true;
        });
        // Must come before Load, whose snapshot depends on the current time.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(BENCH_NOW);
        CKtvVariant services;
        ktvpokerlib::dbread::ParseJsonText(R"({"promoBannersService": {"providers": [{"id": "singleStatic"},
            {"id": "pokerBODefined", "zentrixPromoBannerProviderId": "zentrixPromo"},
            {"id": "zentrixPromo", "promotionProviderId": "zentrixpromo"}]}})", services);
        service.InitializeService(services);
        service.GetPromoBannersProvider("zentrixPromo")->Start();
        // An unchecked downcast: it holds only while the id "pokerBODefined" in the configuration
        // above yields this provider class. The pointer is borrowed from the service and not freed
        // here.
        pBackOffice = static_cast<CKtvPokerPromoBannersProviderPokerBODefinedBanners*>(
            service.GetPromoBannersProvider("pokerBODefined"));
        // "SE" is in each banner's included list and not in the excluded one. It is set before
        // Load so that the snapshot taken there already sees it.
        pBackOffice->SetJurisdiction("SE");
        Load(50);
        // Keeps the service's own result as the bare side's input, so both sides handle the same
        // records.
        service.GetBannersList("", false, vecBare);
    }
    ~SBannersWorld()
    {
        // The service goes down first, while the database and the service query it was set up with
        // are still in place.
        service.DestroyService();
        ktvpokerlib::CDateTimeUtil::Reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Feeds an answer in without a request: the body is stored, then handled, then the active
    // snapshot is rebuilt from it. The order matters, as each step works on what the one before
    // left behind.
    void Load(int nBanners)
    {
        pBackOffice->StoreResponseBody(BannersAnswer(nBanners).c_str());
        pBackOffice->HandleIncomingServerList();
        pBackOffice->PrepareActiveBannersListSnapshot();
    }

    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> spDatabase =
        std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
    // The pool and promotions are handed out as raw pointers, so they are declared before the
    // service and therefore destroyed after it.
    ktvpokertest::CScriptedHttpPool pool;
    CBenchPromotions promotions;
    ktvpokerlib::CKtvPokerPromoBannersService service;
    CKtvPokerPromoBannersProviderPokerBODefinedBanners* pBackOffice = nullptr;
    std::vector<SKtvPokerPromoBannerRecord> vecBare;
};

void BM_BannersList52(benchmark::State& state)
{
    SBannersWorld world;
    // 50 back-office banners plus the static and the launch banner. With fewer, both sides would
    // shrink together and still print a plausible ratio, so the case stops instead.
    if (world.vecBare.size() != 52) {
        state.SkipWithError("the service does not list 52 banners");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < LISTS_PER_TURN; ++i) {
                std::vector<SKtvPokerPromoBannerRecord> vecList;
                world.service.GetBannersList("", false, vecList);
                benchmark::DoNotOptimize(vecList.data());
            }
        },
        [&] {
            for (int i = 0; i < LISTS_PER_TURN; ++i) {
                // Copied back to front, so that the sort does not receive records already in the
                // service's order.
                std::vector<SKtvPokerPromoBannerRecord> vecList(world.vecBare.rbegin(), world.vecBare.rend());
                std::sort(vecList.begin(), vecList.end(), [](const auto& a, const auto& b) {
                    return std::tie(a.nPriority, a.nSecondaryOrder, a.strId) <
                           std::tie(b.nPriority, b.nSecondaryOrder, b.strId);
                });
                benchmark::DoNotOptimize(vecList.data());
            }
        });
}
BENCHMARK(BM_BannersList52)->UseManualTime();

// The same tests as the live set, on plain fields: times, the week-day bit, hours and the two jurisdiction lists.
struct SBareBanner {
    // Start and end are seconds since 1970, both inclusive, and an end of 0 means no end. In
    // nWeekDays bit 0 is Monday and bit 6 Sunday.
    uint64_t ullStart, ullEnd;
    int nStartHour, nEndHour, nWeekDays;
    std::vector<std::string> vecExcluded, vecIncluded;
};

void BM_ActiveSnapshot200(benchmark::State& state)
{
    SBannersWorld world;
    world.Load(200);
    // Repeats the values of BannersAnswer as plain fields, 1577836800 being 2020-01-01 at midnight
    // UTC. A change to either must be made in both, or the two sides test different banners.
    std::vector<SBareBanner> vecBare(200, SBareBanner{1'577'836'800, 4'102'444'800, 8, 20, 127, {"XX", "YY"},
                                                      {"SE", "DK", "FR"}});
    const std::string strJurisdiction = "SE";
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < SNAPSHOTS_PER_TURN; ++i)
                benchmark::DoNotOptimize(world.pBackOffice->PrepareActiveBannersListSnapshot());
        },
        [&] {
            for (int i = 0; i < SNAPSHOTS_PER_TURN; ++i) {
                // The clock is read and broken down once per snapshot, not once per banner.
                const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
                const std::time_t tNow = static_cast<std::time_t>(llNow);
                std::tm tmNow{};
                gmtime_r(&tNow, &tmNow);
                // tm_wday counts from Sunday as 0, the mask from Monday: Monday's 1 becomes bit 0,
                // and Sunday's 0 becomes bit 6.
                const int nBit = tmNow.tm_wday == 0 ? 6 : tmNow.tm_wday - 1;
                std::vector<size_t> vecLive;
                for (size_t n = 0; n < vecBare.size(); ++n) {
                    const SBareBanner& b = vecBare[n];
                    // The end hour is inclusive, so 20 lets a banner through until 20:59. An empty
                    // included list would match no jurisdiction. Here all 200 banners pass, so no
                    // test is cut short by an earlier failure.
                    if (b.ullStart <= static_cast<uint64_t>(llNow) && (b.ullEnd == 0 || b.ullEnd >= static_cast<uint64_t>(llNow)) &&
                        (b.nWeekDays & (1 << nBit)) && b.nStartHour <= tmNow.tm_hour && tmNow.tm_hour <= b.nEndHour &&
                        std::find(b.vecExcluded.begin(), b.vecExcluded.end(), strJurisdiction) == b.vecExcluded.end() &&
                        std::find(b.vecIncluded.begin(), b.vecIncluded.end(), strJurisdiction) != b.vecIncluded.end())
                        vecLive.push_back(n);
                }
                benchmark::DoNotOptimize(vecLive.data());
            }
        });
}
BENCHMARK(BM_ActiveSnapshot200)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_BannersList52", 2.0}, {"BM_ActiveSnapshot200", 1.5}});
}
