// Reading JSON into variants: the definition parser's JSON reader and the cJSON bridge against a bare cJSON parse of
// the same text, for a table-state message (about 2.6 KB) and a lobby list (about 1 MB). Prints each reader's time
// as a ratio to the bare cJSON time, measured turn about with it.

#include <benchmark/benchmark.h>

#include <cjson/cJSON.h>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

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

std::string const& Document(int nIndex)
{
    static std::string const s_strTable = TableStateJson();
    static std::string const s_strLobby = LobbyListJson();
    return nIndex == 0 ? s_strTable : s_strLobby;
}

void BareOnce(std::string const& strText)
{
    cJSON* pRoot = cJSON_Parse(strText.c_str());
    benchmark::DoNotOptimize(pRoot);
    cJSON_Delete(pRoot);
}

void ParseJsonOnce(std::string const& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    benchmark::DoNotOptimize(value);
}

void BridgeOnce(std::string const& strText)
{
    CKtvObject object = KtvJsonParse(strText.c_str());
    benchmark::DoNotOptimize(object);
}

using ReaderFunc = void (*)(std::string const&);
ReaderFunc const g_apfnReaders[] = {BareOnce, ParseJsonOnce, BridgeOnce};

void Plain(benchmark::State& state, int nDocument, int nReader)
{
    std::string const& strText = Document(nDocument);
    for (auto _ : state)
        g_apfnReaders[nReader](strText);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * strText.size()));
}

// Times the reader and bare cJSON on alternate turns of the same loop, so that a machine whose speed drifts (other
// work, frequency changes) slows both alike; "x_bare" is the reader's total time over bare cJSON's.
void Paired(benchmark::State& state, int nDocument, int nReader)
{
    using Clock = std::chrono::steady_clock;
    std::string const& strText = Document(nDocument);
    double dBare = 0;
    double dReader = 0;
    bool bBareFirst = true;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        if (bBareFirst)
            BareOnce(strText);
        else
            g_apfnReaders[nReader](strText);
        Clock::time_point t1 = Clock::now();
        if (bBareFirst)
            g_apfnReaders[nReader](strText);
        else
            BareOnce(strText);
        Clock::time_point t2 = Clock::now();
        double const dFirst = std::chrono::duration<double>(t1 - t0).count();
        double const dSecond = std::chrono::duration<double>(t2 - t1).count();
        dBare += bBareFirst ? dFirst : dSecond;
        dReader += bBareFirst ? dSecond : dFirst;
        state.SetIterationTime(bBareFirst ? dSecond : dFirst);
        bBareFirst = !bBareFirst;
    }
    state.counters["x_bare"] = dBare > 0 ? dReader / dBare : 0;
}

// Prints, for each reader and document, its time over bare cJSON's measured two ways: from separate runs (each
// reader on its own, the medians of interleaved repetitions) and, for the small message, turn about with bare cJSON
// in one loop, which cancels drift of a busy machine's speed. The large document is not timed turn about: there it
// would show the allocator instead, since bare cJSON runs up to three times faster right after another reader freed
// its tree than after freeing its own.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(std::vector<Run> const& vecRuns) override
    {
        for (Run const& run : vecRuns) {
            if (run.error_occurred)
                continue;
            bool const bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !bMedian)
                continue;
            std::string const& strName = run.run_name.function_name;
            auto const it = run.counters.find("x_bare");
            if (it != run.counters.end())
                m_mapTurnAbout[strName.substr(std::string("paired/").size())] = it->second.value;
            else
                m_mapSeparate[strName] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(vecRuns);
    }

    void PrintRatios() const
    {
        for (char const* pszDocument : {"table_state_2.6KB", "lobby_list_1MB"}) {
            for (char const* pszReader : {"parse_json", "cjson_bridge"}) {
                std::string const strName = std::string(pszReader) + "/" + pszDocument;
                std::printf("ratio %-31s", strName.c_str());
                auto const itBare = m_mapSeparate.find(std::string("cjson_bare/") + pszDocument);
                auto const it = m_mapSeparate.find(strName);
                if (itBare != m_mapSeparate.end() && it != m_mapSeparate.end() && itBare->second > 0)
                    std::printf(" %.3gx bare cJSON (separate runs)", it->second / itBare->second);
                auto const itTurn = m_mapTurnAbout.find(strName);
                if (itTurn != m_mapTurnAbout.end())
                    std::printf(" %.2fx (turn about)", itTurn->second);
                std::printf("\n");
            }
        }
    }

private:
    std::map<std::string, double> m_mapSeparate;
    std::map<std::string, double> m_mapTurnAbout;
};

} // namespace

int main(int argc, char** argv)
{
    // Without this, freeing a megabyte-sized tree hands the heap back to the system and the next parse spends its
    // time on page faults, which would measure the allocator's trimming, not the readers.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    char const* const apszDocuments[] = {"table_state_2.6KB", "lobby_list_1MB"};
    char const* const apszReaders[] = {"cjson_bare", "parse_json", "cjson_bridge"};
    for (int nDocument = 0; nDocument < 2; ++nDocument) {
        for (int nReader = 0; nReader < 3; ++nReader) {
            std::string const strName = std::string(apszReaders[nReader]) + "/" + apszDocuments[nDocument];
            benchmark::RegisterBenchmark(strName.c_str(), Plain, nDocument, nReader)->Unit(benchmark::kMicrosecond);
            // Turn about only for the message: for the large document it would time the allocator (see above).
            if (nReader > 0 && nDocument == 0)
                benchmark::RegisterBenchmark(("paired/" + strName).c_str(), Paired, nDocument, nReader)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
        }
    }
    // Repetitions run interleaved, and their medians compared, keep the ratios steady on a busy machine; flags
    // given on the command line come later and win.
    std::vector<char*> vecArgs = {argv[0]};
    char szRepetitions[] = "--benchmark_repetitions=5";
    char szInterleave[] = "--benchmark_enable_random_interleaving=true";
    char szAggregates[] = "--benchmark_report_aggregates_only=true";
    vecArgs.insert(vecArgs.end(), {szRepetitions, szInterleave, szAggregates});
    vecArgs.insert(vecArgs.end(), argv + 1, argv + argc);
    int nArgs = static_cast<int>(vecArgs.size());
    benchmark::Initialize(&nArgs, vecArgs.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, vecArgs.data()))
        return 1;
    std::printf("documents: table state %zu bytes, lobby list %zu bytes\n", Document(0).size(), Document(1).size());
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
