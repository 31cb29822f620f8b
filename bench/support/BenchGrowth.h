#pragma once
// Growth of a path's time with the size of its input: a benchmark registered at sizes x1, x10 and x100 reports its
// median time per run; the reporter prints the ratio of each size's time to the size ten times smaller against a
// goal (11x per x10 is linear with a margin), and each size's time beside its bare baseline's ("x_bare").

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ktvbench {

class CGrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& vecRuns) override
    {
        for (const Run& run : vecRuns) {
            const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool bSingle = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred || !(bMedian || bSingle) || run.iterations == 0)
                continue;
            // Registered with one argument: the size.
            const std::string strName = run.run_name.function_name;
            const std::string strArgs = run.run_name.args;
            if (strArgs.empty())
                continue;
            SPoint& point = m_mapPoints[strName][std::stoll(strArgs)];
            point.dSeconds = run.GetAdjustedRealTime();
            const auto it = run.counters.find("x_bare");
            point.dBare = it == run.counters.end() ? 0 : it->second.value;
        }
        ConsoleReporter::ReportRuns(vecRuns);
    }
    // Prints each benchmark's growth per x10 against the goal; false when one missed it.
    bool PrintGrowth(double dGoalPerTenfold) const
    {
        bool bMet = true;
        for (const auto& [strName, mapSizes] : m_mapPoints) {
            const SPoint* pPrevious = nullptr;
            long long llPrevious = 0;
            for (const auto& [llSize, point] : mapSizes) {
                std::printf("ratio %-40s size %-8lld %.3gx bare\n", strName.c_str(), llSize, point.dBare);
                if (pPrevious && pPrevious->dSeconds > 0 && llSize == 10 * llPrevious) {
                    const double dGrowth = point.dSeconds / pPrevious->dSeconds;
                    const bool bOk = dGrowth <= dGoalPerTenfold;
                    bMet = bMet && bOk;
                    std::printf("growth %-39s %lld -> %lld: %.2fx per x10 (goal %.2fx) %s\n", strName.c_str(),
                                llPrevious, llSize, dGrowth, dGoalPerTenfold, bOk ? "met" : "MISSED");
                }
                pPrevious = &point;
                llPrevious = llSize;
            }
        }
        return bMet;
    }

private:
    struct SPoint {
        double dSeconds = 0;
        double dBare = 0;
    };
    std::map<std::string, std::map<long long, SPoint>> m_mapPoints;
};

// Runs the registered benchmarks with interleaved repetitions and prints their growth.
inline int RunAndReportGrowth(int argc, char** argv, double dGoalPerTenfold)
{
    std::vector<char*> vecArgs = {argv[0]};
    static char szRepetitions[] = "--benchmark_repetitions=5";
    static char szInterleave[] = "--benchmark_enable_random_interleaving=true";
    static char szAggregates[] = "--benchmark_report_aggregates_only=true";
    vecArgs.insert(vecArgs.end(), {szRepetitions, szInterleave, szAggregates});
    vecArgs.insert(vecArgs.end(), argv + 1, argv + argc);
    int nArgs = static_cast<int>(vecArgs.size());
    benchmark::Initialize(&nArgs, vecArgs.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, vecArgs.data()))
        return 1;
    CGrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGrowth(dGoalPerTenfold);
    benchmark::Shutdown();
    return 0;
}

} // namespace ktvbench
