#pragma once
// Keeps, per benchmark, how many milliseconds a turn of the path took beyond a turn of its bare baseline (the mean
// of one repetition) and prints the median over the repetitions against a goal in milliseconds.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ktvbench {

class CBenchGapMedians {
public:
    void Add(const std::string& strName, double dMs) { m_mapGaps[strName].push_back(dMs); }
    // Goals by benchmark name: the most milliseconds above the bare run that are acceptable.
    void Print(const std::map<std::string, double>& mapGoals) const
    {
        for (const auto& [strName, dGoal] : mapGoals) {
            const auto it = m_mapGaps.find(strName);
            if (it == m_mapGaps.end() || it->second.empty())
                continue;
            std::vector<double> vec = it->second;
            std::sort(vec.begin(), vec.end());
            const size_t nMiddle = vec.size() / 2;
            const double dMedian = vec.size() % 2 ? vec[nMiddle] : (vec[nMiddle - 1] + vec[nMiddle]) / 2;
            std::printf("above %-44s %.0f ms over bare (goal %.0f ms) %s\n", strName.c_str(), dMedian, dGoal,
                        dMedian <= dGoal ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, std::vector<double>> m_mapGaps;
};

} // namespace ktvbench
