#pragma once
// Support of the benchmarks that compare a path with its bare baseline in one run: the two are timed on alternate
// turns of one loop (so a busy machine's drifting speed slows both alike), the "x_bare" counter is the path's total
// time over the baseline's, and a reporter prints the medians of the repetitions against each goal.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ktvbench {

// fnBetween runs untimed after each turn (to let other threads catch up, for example); fnSetUp(bSubject) runs
// untimed right before each turn, told whether the subject's turn follows.
template <typename Subject, typename Bare, typename Between, typename SetUp>
void RunPaired(benchmark::State& state, Subject fnSubject, Bare fnBare, Between fnBetween, SetUp fnSetUp)
{
    using Clock = std::chrono::steady_clock;
    double dBare = 0;
    double dSubject = 0;
    bool bBareFirst = true;
    for (auto _ : state) {
        fnSetUp(!bBareFirst);
        const Clock::time_point t0 = Clock::now();
        bBareFirst ? fnBare() : fnSubject();
        const Clock::time_point t1 = Clock::now();
        fnBetween();
        fnSetUp(bBareFirst);
        const Clock::time_point t2 = Clock::now();
        bBareFirst ? fnSubject() : fnBare();
        const Clock::time_point t3 = Clock::now();
        fnBetween();
        const double dFirst = std::chrono::duration<double>(t1 - t0).count();
        const double dSecond = std::chrono::duration<double>(t3 - t2).count();
        dBare += bBareFirst ? dFirst : dSecond;
        dSubject += bBareFirst ? dSecond : dFirst;
        state.SetIterationTime(bBareFirst ? dSecond : dFirst);
        bBareFirst = !bBareFirst;
    }
    state.counters["x_bare"] = dBare > 0 ? dSubject / dBare : 0;
}

template <typename Subject, typename Bare, typename Between>
void RunPaired(benchmark::State& state, Subject fnSubject, Bare fnBare, Between fnBetween)
{
    RunPaired(state, fnSubject, fnBare, fnBetween, [](bool) {});
}

template <typename Subject, typename Bare>
void RunPaired(benchmark::State& state, Subject fnSubject, Bare fnBare)
{
    RunPaired(state, fnSubject, fnBare, [] {});
}

// Keeps the median "x_bare" of each benchmark and prints them against their goals.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& vecRuns) override
    {
        for (const Run& run : vecRuns) {
            const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool bSingle = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const auto it = run.counters.find("x_bare");
            if (!run.error_occurred && (bMedian || bSingle) && it != run.counters.end())
                m_mapRatios[run.run_name.function_name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(vecRuns);
    }
    // Goals by benchmark name: the largest acceptable ratio (0 for none).
    void PrintRatios(const std::map<std::string, double>& mapGoals) const
    {
        for (const auto& [strName, dGoal] : mapGoals) {
            const auto it = m_mapRatios.find(strName);
            if (it == m_mapRatios.end())
                continue;
            if (dGoal <= 0)
                std::printf("ratio %-44s %.3gx bare (no goal)\n", strName.c_str(), it->second);
            else
                std::printf("ratio %-44s %.3gx bare (goal %.2fx) %s\n", strName.c_str(), it->second, dGoal,
                            it->second <= dGoal ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> m_mapRatios;
};

// Runs the registered benchmarks with interleaved repetitions and prints the ratios.
inline int RunAndReport(int argc, char** argv, const std::map<std::string, double>& mapGoals)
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
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(mapGoals);
    benchmark::Shutdown();
    return 0;
}

} // namespace ktvbench
