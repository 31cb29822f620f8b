// Reading JSON into variants: the definition parser's JSON reader and the cJSON bridge against a bare cJSON parse of
// the same text, for a table-state message (about 2.6 KB) and a lobby list (about 1 MB). Prints each reader's time
// as a ratio to the bare cJSON time.

#include <benchmark/benchmark.h>

#include <cjson/cJSON.h>

#include <cstdio>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "shared/CKtvObject.h"
#include "shared/CKtvVariant.h"
#include "shared/KtvJsonFunctions.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

// Turns a number from 0 up into a card code: the remainder by 13 gives the rank, the quotient the
// suit. 17 gives rank index 4 and suit index 1, so "6d". The braces build a string of two
// characters; round brackets would mean a repeat count and a character.
std::string Card(int n)
{
    static char const s_szRanks[] = "23456789TJQKA";
    static char const s_szSuits[] = "cdhs";
    return std::string{s_szRanks[n % 13], s_szSuits[(n / 13) % 4]};
}

// A table's state as the server sends it: the table, the board, the pots and nine seats.
std::string TableStateJson()
{
    std::string s = R"({"tags":["table","state"],"payLoad":{"tid":"cg-184467","instance":3,"name":"Bellatrix 12",)"
                    R"("gameType":"holdem","limit":"NL","currency":"EUR","smallBlind":0.5,"bigBlind":1.0,"ante":0,)"
                    R"("dealer":4,"actingSeat":7,"timeLeft":14250,"handId":"9912736412","round":"turn",)"
                    R"("board":["Ah","Kd","7c","2s"],"pots":[{"amount":42.5,"seats":[0,2,4,7]},{"amount":8,"seats":[2,7]}],"seats":[)";
    for (int i = 0; i < 9; ++i) {
        if (i)
            s += ",";
        // The balance is a double, so to_string writes six decimals, as in 95.250000, and the
        // readers get real fractions to parse. The card numbers 5i and 5i + 2 stay at 42 or below
        // and do not repeat, so the 18 hole cards differ.
        s += R"({"seat":)" + std::to_string(i) + R"(,"playerId":"p)" + std::to_string(100231 + i * 37) +
             R"(","nick":"Player_)" + std::to_string(i) + R"(","balance":)" + std::to_string(95.25 + i * 3) +
             R"(,"bet":)" + std::to_string(i % 3) + R"(,"status":")" + (i % 4 ? "playing" : "folded") +
             R"(","sittingOut":false,"cards":[")" + Card(i * 5) + R"(",")" + Card(i * 5 + 2) +
             R"("],"timeBank":30,"country":"DE","avatar":"https://cdn.example.net/avatars/)" +
             std::to_string(7000 + i) + R"(.png","lastAction":")" + (i % 2 ? "call" : "raise") + R"("})";
    }
    s += R"(],"settings":{"autoMuck":true,"runItTwice":false,"straddle":null}}})";
    return s;
}

// A lobby list of cash-game tables, grown to about one megabyte.
std::string LobbyListJson()
{
    std::string s = R"({"tags":["lobby","cashgames"],"payLoad":{"version":77123,"tables":[)";
    // The size is checked before an entry is added, so the text ends up past 1 MiB by less than
    // one entry plus the closing brackets.
    for (int i = 0; s.size() < 1024 * 1024; ++i) {
        if (i)
            s += ",";
        s += R"({"id":)" + std::to_string(500000 + i) + R"(,"name":"Table )" + std::to_string(i) +
             R"(","gameType":")" + (i % 3 ? "holdem" : "omaha") + R"(","limit":"NL","stakes":"0.50/1.00",)"
             R"("sb":0.5,"bb":1,"players":)" + std::to_string(i % 10) + R"(,"maxPlayers":9,"avgPot":)" +
             std::to_string(12.75 + i % 17) + R"(,"flopPercent":)" + std::to_string(20 + i % 50) +
             R"(,"handsPerHour":80,"waiting":0,"currency":"EUR","fast":)" + (i % 5 ? "false" : "true") +
             R"(,"flags":["new","featured"],"minBuyIn":40,"maxBuyIn":100})";
    }
    s += "]}}";
    return s;
}

// The first call builds both texts, whichever index it asks for, and they stay for the rest of the
// program, so the returned reference remains valid. Index 0 is the table state; other values give
// the lobby list.
std::string const& Document(int nIndex)
{
    static std::string const s_strTable = TableStateJson();
    static std::string const s_strLobby = LobbyListJson();
    return nIndex == 0 ? s_strTable : s_strLobby;
}

void BareCjson(benchmark::State& state, int nDocument)
{
    // Fetched ahead of the loop, so that building the text cannot fall into the measured time.
    std::string const& strText = Document(nDocument);
    for (auto _ : state) {
        cJSON* pRoot = cJSON_Parse(strText.c_str());
        benchmark::DoNotOptimize(pRoot);
        // Freeing the tree is part of the measured time, as it is for the other two readers, whose
        // values are destroyed at the end of each pass.
        cJSON_Delete(pRoot);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strText.size()));
}

void ParseJson(benchmark::State& state, int nDocument)
{
    std::string const& strText = Document(nDocument);
    for (auto _ : state) {
        // A new parser and an empty value for each pass, so setting them up and taking them down
        // counts towards this reader.
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        CKtvVariant value;
        parser.ParseJson(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strText.size()));
}

void CjsonBridge(benchmark::State& state, int nDocument)
{
    std::string const& strText = Document(nDocument);
    for (auto _ : state) {
        CKtvObject object = KtvJsonParse(strText.c_str());
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strText.size()));
}

// Keeps the real and CPU time of every run so that the readers can be set against bare cJSON at the end. Both are
// shown: on a busy machine the CPU time is the steadier of the two.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(std::vector<Run> const& vecRuns) override
    {
        for (Run const& run : vecRuns) {
            // A failed run has no usable time and would spoil the ratio.
            if (run.error_occurred)
                continue;
            // With repetitions the median stands for the benchmark; a single run stands for itself.
            bool const bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || bMedian)
                m_mapTimes[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        // The base class still prints its usual table; this override just listens in.
        ConsoleReporter::ReportRuns(vecRuns);
    }

    void PrintRatios() const
    {
        // These document names, and the reader names below, have to match the ones main registers,
        // or the lookup finds nothing and no ratio is printed.
        for (char const* pszDocument : {"table_state_2.6KB", "lobby_list_1MB"}) {
            auto const itBare = m_mapTimes.find(std::string("cjson_bare/") + pszDocument);
            // Without a bare time, for instance when a filter on the command line left that
            // benchmark out, or with a time of zero, there is nothing to divide by and the
            // document is skipped.
            if (itBare == m_mapTimes.end() || itBare->second.first <= 0 || itBare->second.second <= 0)
                continue;
            for (char const* pszReader : {"parse_json", "cjson_bridge"}) {
                auto const it = m_mapTimes.find(std::string(pszReader) + "/" + pszDocument);
                if (it != m_mapTimes.end())
                    std::printf("ratio %-13s %-18s %.2fx bare cJSON (real time), %.2fx (CPU time)\n", pszReader,
                                pszDocument, it->second.first / itBare->second.first,
                                it->second.second / itBare->second.second);
            }
        }
    }

private:
    // Benchmark name to real and CPU time. Both are in the unit of the run, so the ratios hold
    // because main registers the same unit for all of them.
    std::map<std::string, std::pair<double, double>> m_mapTimes;
};

} // namespace

int main(int argc, char** argv)
{
    char const* const apszDocuments[] = {"table_state_2.6KB", "lobby_list_1MB"};
    for (int i = 0; i < 2; ++i) {
        std::string const strDocument = apszDocuments[i];
        // The index i is passed on to the function as nDocument, so the order of apszDocuments has
        // to follow that in Document: the table state first, then the lobby list.
        benchmark::RegisterBenchmark(("cjson_bare/" + strDocument).c_str(), BareCjson, i)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("parse_json/" + strDocument).c_str(), ParseJson, i)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("cjson_bridge/" + strDocument).c_str(), CjsonBridge, i)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; whatever is left is an error, and the program ends
    // with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Asking for the sizes also builds both texts before the first benchmark starts.
    std::printf("documents: table state %zu bytes, lobby list %zu bytes\n", Document(0).size(), Document(1).size());
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, because the reporter's map is filled while the benchmarks report.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
