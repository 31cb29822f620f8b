// FormatTimestamp in the player's zone (its offset at the moment, with the abbreviation) against a bare gmtime_r
// and strftime of the same moment. Goal: at most 4 times the bare call.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "bench/PairedRatio.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

constexpr const char* ZONES =
    R"({"timezones":{"Europe/Berlin":[["CE%sT","DE",60,315529200],["CE%sT","EU",60,253402300799]]},)"
    R"("rules":{"DE":[["S",60,1946,1949,3,14,0,120,false,false,false],["",0,1946,1949,9,1,0,180,false,false,false]],)"
    R"("EU":[["S",60,1977,1980,3,1,0,60,false,true,true],["",0,1977,1977,8,-1,0,60,true,false,true],)"
    R"(["",0,1978,1978,9,1,0,60,false,false,true],["",0,1979,1995,8,-1,0,60,true,false,true],)"
    R"(["S",60,1981,9999,2,-1,0,60,true,false,true],["",0,1996,9999,9,-1,0,60,true,false,true]]}})";

void FormatInZone(benchmark::State& state)
{
    CKtvVariant zones;
    ktvdefparser::CKtvDefinitionParser2 parser(ZONES, static_cast<int>(std::char_traits<char>::length(ZONES)), {}, {});
    parser.ParseJson(zones);
    ktvpokerlib::CDateTimeUtil::InitializeTimeZoneDB(zones);
    // A lobby list's start times: consecutive rows a few minutes apart.
    int64_t nMoment = 1719835200;
    ktvbench::RunPaired(
        state,
        [&] {
            TKtvString<char> strText =
                ktvpokerlib::CDateTimeUtil::FormatTimestamp(nMoment, "%d-%m-%Y %H:%M", true, true, true);
            benchmark::DoNotOptimize(strText);
        },
        [&] {
            const time_t t = static_cast<time_t>(nMoment + 7200);
            struct tm fields {};
            gmtime_r(&t, &fields);
            char szBuffer[80];
            benchmark::DoNotOptimize(std::strftime(szBuffer, sizeof(szBuffer), "%d-%m-%Y %H:%M", &fields));
        },
        [&] { nMoment += 300; });
}

} // namespace

BENCHMARK(FormatInZone)->Name("format_timestamp_in_zone")->UseManualTime()->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"format_timestamp_in_zone", 4.0}});
}
