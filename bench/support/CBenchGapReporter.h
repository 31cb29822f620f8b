#pragma once
// The ratio reporter that also keeps the median "above_bare_ms" of each benchmark (how many milliseconds a turn of
// the path took beyond a turn of its bare baseline, on average over a repetition) and prints it against a goal in
// milliseconds; RunAndReportWithGaps runs the registered benchmarks as RunAndReport does and prints both.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"

namespace ktvbench {

class CBenchGapReporter : public CRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& vecRuns) override
    {
        for (const Run& run : vecRuns) {
            const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool bSingle = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const auto it = run.counters.find("above_bare_ms");
            if (!run.error_occurred && (bMedian || bSingle) && it != run.counters.end())
                m_mapGaps[run.run_name.function_name] = it->second.value;
        }
        CRatioReporter::ReportRuns(vecRuns);
    }
    // Goals by benchmark name: the most milliseconds above the bare run that are acceptable.
    void PrintGaps(const std::map<std::string, double>& mapGoals) const
    {
        for (const auto& [strName, dGoal] : mapGoals) {
            const auto it = m_mapGaps.find(strName);
            if (it != m_mapGaps.end())
                std::printf("above %-44s %.0f ms over bare (goal %.0f ms) %s\n", strName.c_str(), it->second, dGoal,
                            it->second <= dGoal ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> m_mapGaps;
};

inline int RunAndReportWithGaps(int argc, char** argv, const std::map<std::string, double>& mapRatioGoals,
                                const std::map<std::string, double>& mapGapGoals)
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
    CBenchGapReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(mapRatioGoals);
    reporter.PrintGaps(mapGapGoals);
    benchmark::Shutdown();
    return 0;
}

} // namespace ktvbench
