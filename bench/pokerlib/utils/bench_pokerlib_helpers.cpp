// The lobby's and the tables' per-row texts and checks against bare baselines in the same run:
// - FormatMoney in forms 2 and 7 against a direct call of an amount formatter set up like the currency
//   formatter's own (goal 1.5x); chips in big blinds against the same direct call (goal 3x);
// - a 4-entry availability filter (token, configuration, jurisdiction and a nested entry of two) against the same
//   number of bare map look-ups and compares (goal 4x: no deep copies of looked-up values);
// - FormatTimestampWithMonthAbbrev against gmtime_r plus snprintf (goal 3x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvpokerlib::CKtvPokerCurrencyFormatter;
using ktvpokerlib::CKtvPokerLibHelpersCollection;

// Measures the text with strlen, so it has to end in a null character. The variant is returned by
// value and does not depend on the local parser.
CKtvVariant Parse(const char* pszText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    parser.ParseJson(value);
    return value;
}

// State shared by the benchmarks that call Fixture(). Its constructor registers the database and
// the currency formatter with the application factory, while euro and credits stay outside it and
// serve as the direct-call baselines.
struct SFixture {
    SFixture()
        : spDb(std::make_shared<ktvpokertest::CFakeHelpersDatabase>()),
          spFormatter(std::make_shared<CKtvPokerCurrencyFormatter>(CKtvVariant()))
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        spFormatter->Setup("en");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
        euro.Setup(CKtvPokerCurrencyFormatter::DefaultEuroPatterns(), true);
        credits.Setup(CKtvPokerCurrencyFormatter::DefaultCreditsPatterns(), true);
        spDb->m_token.SetTokenJson(R"({"country": "SE", "level": 3})");
        // Matches the second element of jlist below, so the filter's jurisdiction entry has
        // something to find.
        spDb->m_token.m_strJurisdiction = "SE";
        // The filter benchmark depends on these values: its handwritten side expects on to be
        // true, count above 3, SE at index 1 of jlist and name equal to x.
        spDb->m_config.m_values = Parse(R"({"on": true, "count": 5, "jlist": ["DK", "SE"], "name": "x"})");
    }
    std::shared_ptr<ktvpokertest::CFakeHelpersDatabase> spDb;
    std::shared_ptr<CKtvPokerCurrencyFormatter> spFormatter;
    libzarn::CKtvFormatAmount euro;
    libzarn::CKtvFormatAmount credits;
};

// The static is built on the first call and then reused, so the factory is set up once. Callers
// fetch it before RunPaired, which keeps the construction out of the measured callbacks.
SFixture& Fixture()
{
    static SFixture s_fixture;
    return s_fixture;
}

void FormatMoneyLong(benchmark::State& state)
{
    SFixture& f = Fixture();
    // Only the last callback changes the amount, so neither formatting callback disturbs the
    // other's input. The values run 123450, 124821, 126192 and so on, giving varied digits instead
    // of one repeated text.
    int64_t nAmount = 123450;
    ktvbench::RunPaired(
        state,
        [&] { benchmark::DoNotOptimize(f.spFormatter->FormatMoney(nAmount, ktvpokerlib::MONEY_FORMAT_MONEY, false, false)); },
        [&] { benchmark::DoNotOptimize(f.euro.Format(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)); },
        [&] { nAmount += 1371; });
}

void FormatMoneyCompact(benchmark::State& state)
{
    SFixture& f = Fixture();
    // Grows by 100000 a step (150000, 250000, 350000), so long runs move into larger magnitudes.
    // The 64-bit type leaves room for about 9 * 10^13 steps.
    int64_t nAmount = 150000;
    ktvbench::RunPaired(
        state,
        [&] {
            benchmark::DoNotOptimize(
                f.spFormatter->FormatMoney(nAmount, ktvpokerlib::MONEY_FORMAT_COMPACT_CREDITS, false, false));
        },
        [&] { benchmark::DoNotOptimize(f.credits.Format(nAmount, libzarn::FORMAT_AMOUNT_COMPACT)); },
        [&] { nAmount += 100000; });
}

// The baseline gets its amount by a plain multiplication, so the ratio also includes the helper's
// own conversion to big blinds.
void ChipsInBigBlinds(benchmark::State& state)
{
    SFixture& f = Fixture();
    // With a big blind of 20, 1510 is 75.5 big blinds. The baseline formats 1510 * 5 = 7550, the
    // same quotient in hundredths, because 100 / 20 = 5; a different big blind needs a different
    // factor. The step of 37 shares no divisor with 20, so the fractions vary.
    int64_t nCents = 1510;
    ktvbench::RunPaired(
        state,
        [&] {
            benchmark::DoNotOptimize(CKtvPokerLibHelpersCollection::GetCentsChipsValueInBB(
                nCents, 20, ktvpokerlib::IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED));
        },
        [&] { benchmark::DoNotOptimize(f.credits.Format(nCents * 5, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)); },
        [&] { nCents += 37; });
}

void AvailabilityFilter(benchmark::State& state)
{
    SFixture& f = Fixture();
    // Held by value because the parsed document is a temporary that ends with this statement.
    // Three plain entries and a nested pair make five tests, the number the handwritten side
    // performs.
    const CKtvVariant filter = *Parse(R"({"f": [
        {"storageType": 1, "storageKey": "country", "storageKeyValue": "SE", "compareResult": true},
        {"storageType": 2, "storageKey": "on", "compareResult": true},
        {"storageType": 4, "storageKey": "jlist", "compareResult": true},
        {"storageType": 0, "filters": [{"storageType": 2, "storageKey": "count", "compareFunc": "less",
                                        "storageKeyValue": 3},
                                       {"storageType": 2, "storageKey": "name", "storageKeyValue": "x",
                                        "compareResult": true}]}]})")
                                    .GetFromMap("f");
    // Repeats the country from the fixture's token for the handwritten side; keep the two equal.
    const CKtvVariant token = Parse(R"({"country": "SE"})");
    // A reference to the fixture's own values, which live as long as the program, so no copy of
    // the map is made.
    const CKtvVariant& config = f.spDb->m_config.m_values;
    // Built ahead of the loop so that its construction is not charged to the baseline.
    const CKtvVariant se(TKtvString<char>("SE"));
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(filter, true)); },
        [&] {
            // The same five look-ups and compares done by hand.
            CKtvVariant* p = nullptr;
            // The look-up comes before the use of p in each chain, so p is read only after a key
            // was found. With the fixture's values all five tests hold, so no && stops early; a
            // value that failed would skip the later look-ups and make the baseline cheaper.
            bool b = token.GetExistingValueRaw("country", p) && p->AsString() == "SE";
            b = b && config.GetExistingValueRaw("on", p) && p->AsBool();
            // Reads index 1 directly instead of searching, so jlist needs at least two elements
            // with SE second.
            b = b && config.GetExistingValueRaw("jlist", p) && *p->AsVector()[1] == se;
            // The key value stands on the left: 3 < 5 holds for the configured count.
            b = b && config.GetExistingValueRaw("count", p) && CKtvVariant(3) < *p;
            b = b && config.GetExistingValueRaw("name", p) && p->AsString() == "x";
            benchmark::DoNotOptimize(b);
        });
}

void TimestampWithMonthAbbrev(benchmark::State& state)
{
    // Ordered from January because the baseline indexes it with tm_mon, which runs from 0 to 11.
    const TKtvString<char> aMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // This is 5 March 2024, 09:07 UTC. Shifted by 3600 seconds the baseline prints "5 Mar, 10:07",
    // and one step of 300 later "5 Mar, 10:12".
    uint64_t nMoment = 1709629620;
    ktvbench::RunPaired(
        state,
        [&] {
            benchmark::DoNotOptimize(
                CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(nMoment, aMonths, 12, 3600, nullptr));
        },
        [&] {
            // Adding the offset first lets gmtime_r, which knows only UTC, yield the shifted clock
            // time. It must equal the 3600 passed to the helper, or the two sides format different
            // moments.
            const time_t t = static_cast<time_t>(nMoment + 3600);
            struct tm fields {};
            gmtime_r(&t, &fields);
            char szBuffer[64];
            benchmark::DoNotOptimize(std::snprintf(szBuffer, sizeof(szBuffer), "%d %s, %02d:%02d", fields.tm_mday,
                                                   aMonths[fields.tm_mon].c_str(), fields.tm_hour, fields.tm_min));
        },
        [&] { nMoment += 300; });
}

} // namespace

// Manual time makes the library report the durations handed to it per iteration rather than timing
// the whole loop, where both sides of a pair run.
BENCHMARK(FormatMoneyLong)->Name("format_money_form_2")->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(FormatMoneyCompact)->Name("format_money_form_7")->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(ChipsInBigBlinds)->Name("cents_chips_in_big_blinds")->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(AvailabilityFilter)->Name("availability_filter_4_entries")->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(TimestampWithMonthAbbrev)->Name("timestamp_with_month_abbrev")->UseManualTime()->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    // Each key repeats a name registered above; rename both together so that the limit stays with
    // its benchmark.
    return ktvbench::RunAndReport(argc, argv,
                                  {{"format_money_form_2", 1.5},
                                   {"format_money_form_7", 1.5},
                                   {"cents_chips_in_big_blinds", 3.0},
                                   {"availability_filter_4_entries", 4.0},
                                   {"timestamp_with_month_abbrev", 3.0}});
}
