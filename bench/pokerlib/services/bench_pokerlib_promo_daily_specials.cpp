// The daily specials' hot paths against their bare baselines in one run: choosing the next notification nudge over
// 8 days × 20 rows of tournament events with 500 tournaments against a bare loop making the same tournament queries
// (goal 1.5x); today's promotion tests by game id and by tags, asked once per lobby row, against a bare vector find
// over the same record (1.2x). The two tests are final and defined in the provider's header, so a caller holding
// the provider itself (as here) inlines them; callers holding the interface still make one virtual call per test.
// Neither test takes a lock or copies.
// Per row the case asks both tests of 1,000 game ids, each with one of 64 tag sets, through today's record that
// the page's updates swap while rows ask; the bare side finds the id in a copy of the record's ids and matches the
// record's tags against the set byte by byte. The tests read today's event from a block made once when it is
// published, which holds up to four short tags' bytes in place, so a row does not walk from the record to its tag
// strings.
// Each side's turn is a function of its own starting on a page. While the two loops sat in the benchmark's lambdas,
// where they landed decided the ratio: one source printed 0.83x to 1.25x as the file's code moved by 8 to 40 bytes.
// Pinned, the medians of three runs read 0.95-0.98x (case 2.2-2.4 us a turn, bare 2.2-2.5 us, load 3-30) wherever
// the file's code sits, pages shifted by up to three included; pinned to a cache line only, 0.88x to 0.98x. The
// alignment of the loops inside the two functions still counts: built with -falign-loops=32 the file prints 1.49x
// (case 2.8 us, bare 1.9 us), so a change to either loop's code is measured again before its figure is trusted.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"

namespace {

using ktvpokerlib::CDailySpecialsPromotionProvider;
using EventRecord = CDailySpecialsPromotionProvider::EventRecord;

constexpr int ROWS = 20;
constexpr int TOURNAMENTS = 500;
constexpr int QUERIES_PER_TURN = 1000;
constexpr int SCHEDULES_PER_TURN = 4;

std::string Rows()
{
    std::string str = "[";
    for (int i = 0; i < ROWS; ++i)
        str += (i ? "," : "") + std::string(R"({"start": -)") + std::to_string(10 + i) + R"(, "showOnce": false})";
    return str + "]";
}

struct SWorld {
    SWorld()
    {
        using namespace ktvpokertest;
        ktvpokerlib::CDateTimeUtil::SetFixedTime(DS_MONDAY + 60);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
        pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
        for (int i = 0; i < TOURNAMENTS; ++i)
            spDatabase->tournaments.vecTournaments.push_back(ktvpokertest::Json(
                (R"({"id": )" + std::to_string(i) + R"(, "tags": ["t)" + std::to_string(i % 8) + R"("], "time": )" +
                 std::to_string(DS_MONDAY + (i % 8) * DS_DAY + 20 * DS_HOUR + i) + "}")
                    .c_str()));
        std::string strSchedule = "{";
        std::vector<std::pair<int, std::string>> vecDays;
        for (int nDay = 0; nDay < 8; ++nDay) {
            const int64_t nStart = DS_MONDAY + nDay * DS_DAY + 18 * DS_HOUR;
            const std::string strTag = "[\"t" + std::to_string(nDay) + "\"]";
            const std::string strDay = DayJson(20 + nDay, 1, nStart, nStart + 6 * DS_HOUR, "[]", strTag.c_str());
            if (nDay < 7)
                vecDays.emplace_back(nDay, strDay);
            else
                strMonday = strDay;
            strSchedule += (nDay ? ",\"" : "\"") + std::to_string(20 + nDay) + "\": {\"schedule\": " + Rows() + "}";
        }
        upFile = std::make_unique<COneWindowDefinitionFile>(
            ("{\"defDailySpecialsPromoNudgesSchedule\": " + strSchedule + "}}").c_str(),
            std::filesystem::temp_directory_path() / ("ds-bench-" + std::to_string(::getpid())));
        const std::string strPath = upFile->Path();
        CKtvVariant definition = Json(R"({"id": "dailyspecials", "icon": "ds", "promoTitle": "Daily", "events": {}})");
        CKtvVariant events;
        for (int n = 20; n < 28; ++n)
            events.AddToMap(std::to_string(n).c_str(), CKtvVariant(CKtvVariant::VariantMap()));
        definition.AddToMap("events", events);
        definition.AddToMap("nudgesScheduleDefFilename", TKtvString<char>(strPath.substr(0, strPath.size() - 4).c_str()));
        // Made after the database is set: the provider takes it when constructed.
        upProvider = std::make_unique<CDailySpecialsPromotionProvider>();
        upProvider->InitializePromotionProvider(definition);
        upProvider->StartPromotionProvider();
        spDatabase->daily.Update(Json(("{\"events\":[" + WeekJson(vecDays) + ",[" + strMonday + "]]}").c_str()));
        upProvider->OnMessage(nullptr, ktvpokerlib::CKtvPokerDBDailySpecialsPromo::ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED,
                           CKtvVariant());
        spDatabase->daily.GetWeekEvents(0, vecWeek0);
        spDatabase->daily.GetWeekEvents(1, vecWeek1);
        upProvider->GetTodayEventRecord(today);
        for (int i = 0; i < 64; ++i)
            vecTagSets.push_back({"t" + std::to_string(i % 9), "other"});
    }
    ~SWorld()
    {
        upProvider->StopPromotionProvider();
        upProvider.reset();
        pokerapi::helpers::SetRequestSink({});
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

    std::shared_ptr<ktvpokertest::CDailySpecialsTestDatabase> spDatabase =
        std::make_shared<ktvpokertest::CDailySpecialsTestDatabase>();
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<ktvpokertest::COneWindowDefinitionFile> upFile;
    std::string strMonday;
    std::unique_ptr<CDailySpecialsPromotionProvider> upProvider;
    std::vector<EventRecord> vecWeek0;
    std::vector<EventRecord> vecWeek1;
    EventRecord today;
    std::vector<std::vector<TKtvString<char>>> vecTagSets;
};

SWorld& World()
{
    static SWorld s_world;
    return s_world;
}

void BM_ScheduleNextNudge8Days20Rows(benchmark::State& state)
{
    SWorld& world = World();
    if (!world.upProvider->IsPromotionProviderItemActive(nullptr)) {
        state.SkipWithError(("the promotion is not active: started " + std::to_string(world.upProvider->IsStarted()) +
                             ", event " + std::to_string(world.upProvider->GetCurrentlyActiveEventId()))
                                .c_str());
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < SCHEDULES_PER_TURN; ++i)
                world.upProvider->ScheduleNextNotificationNudge();
        },
        [&] {
            // The same queries: one tournament list per row of each event day left this week and next Monday.
            for (int i = 0; i < SCHEDULES_PER_TURN; ++i) {
                std::vector<const EventRecord*> vecDays;
                for (const EventRecord& record : world.vecWeek0)
                    vecDays.push_back(&record);
                if (!world.vecWeek1.empty())
                    vecDays.push_back(&world.vecWeek1.front());
                for (const EventRecord* pRecord : vecDays) {
                    for (int nRow = 0; nRow < ROWS; ++nRow) {
                        CKtvVariant filter;
                        CKtvVariant::VariantVector vecTags;
                        for (const auto& strTag : pRecord->vecTags)
                            vecTags.push_back(std::make_shared<CKtvVariant>(strTag));
                        filter.AddToMap("tags", CKtvVariant(std::move(vecTags)));
                        std::vector<CKtvVariant> vecList;
                        world.spDatabase->tournaments.GetMttValidList(filter, vecList);
                        benchmark::DoNotOptimize(vecList);
                    }
                }
            }
        });
}
BENCHMARK(BM_ScheduleNextNudge8Days20Rows)->UseManualTime();

// Short words compared byte by byte, with no library call per pair.
bool SameBytes(const TKtvString<char>& a, const TKtvString<char>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t n = a.size(); n > 0; --n)
        if (a[n - 1] != b[n - 1])
            return false;
    return true;
}

// Each side's turn is a function of its own starting on a page, so where the rest of the program lands does not
// move either loop against the processor's fetch and prediction blocks.
[[gnu::noinline, gnu::aligned(4096)]] void AskTodayTests(SWorld& world)
{
    for (int i = 0; i < QUERIES_PER_TURN; ++i) {
        benchmark::DoNotOptimize(world.upProvider->IsActivePromoGameTodayById(i, 1));
        benchmark::DoNotOptimize(world.upProvider->HasActivePromoTodayByGameTags(world.vecTagSets[i % 64], 1));
    }
}

[[gnu::noinline, gnu::aligned(4096)]] void AskBareRecord(const SWorld& world)
{
    const std::vector<TKtvString<char>>& vecEventTags = world.today.vecTags;
    for (int i = 0; i < QUERIES_PER_TURN; ++i) {
        const auto& vecGames = world.today.vecGameIds;
        benchmark::DoNotOptimize(std::find(vecGames.begin(), vecGames.end(), i) != vecGames.end());
        const auto& vecGiven = world.vecTagSets[i % 64];
        bool bAll = !vecEventTags.empty();
        for (const auto& strTag : vecEventTags)
            bAll = bAll && std::any_of(vecGiven.begin(), vecGiven.end(),
                                       [&](const TKtvString<char>& strGiven) { return SameBytes(strGiven, strTag); });
        benchmark::DoNotOptimize(bAll);
    }
}

void BM_TodayPromotionTestsPerRow(benchmark::State& state)
{
    SWorld& world = World();
    ktvbench::RunPaired(state, [&] { AskTodayTests(world); }, [&] { AskBareRecord(world); });
}
BENCHMARK(BM_TodayPromotionTestsPerRow)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv,
                                  {{"BM_ScheduleNextNudge8Days20Rows", 1.5}, {"BM_TodayPromotionTestsPerRow", 1.2}});
}
