// Writes and reads back a settings-like value through the variant binary form and deep copies it, and prints each
// time as a ratio to a bare baseline measured in the same run, against its goal: writing within 10x of walking the
// tree and appending the same bytes, reading and deep copying within 30x of making the same allocations and filling
// them. Memcpy of the encoded bytes was the baseline of all three and is still printed beside as a reference, but it
// does less than each case must to get the same result: a read or deep copy must make one allocation per element,
// key and text (2.36 per variant here: the shared variant and its count, a map node, a text's own object and its
// characters), which memcpy never makes, and a writer must visit every variant, key and text of the tree, which
// memcpy never walks. So the read and the deep copy are measured against BM_Allocate, which replays the sizes of
// one read's allocations through the same operator new and fills every block, with no parsing, no linking and no
// key order; and the write against BM_WalkAndAppend, the walk below plus one append of the encoded bytes to a fresh
// output vector, as the stream receives them. Neither makes anything the case does not. The program's own operator
// new counts the allocations of one read, printed per read and per element.
// Where the rest goes (perf, pinned): the write's samples sit on loading each variant's kind (a cache miss per
// element, which the walk pays too) and its dispatch, 28 % on the byte copies, 14 % on the map's iteration; the
// read's beyond its allocations on the ordered map's key comparisons (8.5 %) and rebalancing (8 %); the deep copy's
// on cloning the map trees. Building the deep copy's maps by hinted inserts instead of cloning the tree, which
// saves a shared pointer's copy per entry, was 10-20 % slower.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "shared/variant/CKtvVariant.h"
#include "shared/files/KtvIMemoryStream.h"
#include "shared/files/KtvOMemoryStream.h"

// Every operator new of this program passes through here (to malloc, whichever allocator serves it); the count
// is per thread, so the benchmark threads' own allocations never race on it.
thread_local size_t t_nAllocations = 0;
// While set, every allocation's size is appended here; the vector is reserved beforehand so the append never
// allocates itself.
thread_local std::vector<size_t>* t_pSizes = nullptr;

void* CountedNew(size_t nSize)
{
    ++t_nAllocations;
    if (t_pSizes && t_pSizes->size() < t_pSizes->capacity())
        t_pSizes->push_back(nSize);
    if (void* p = std::malloc(nSize ? nSize : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new(size_t nSize)
{
    return CountedNew(nSize);
}
void* operator new[](size_t nSize)
{
    return CountedNew(nSize);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kEntries = 10000;

std::string Text(int nSeed, size_t nLength)
{
    std::string str;
    str.reserve(nLength);
    for (size_t i = 0; i < nLength; ++i)
        str.push_back(static_cast<char>('a' + (nSeed * 7 + i * 13) % 26));
    return str;
}

// A map of 10,000 entries cycling through every kind; texts are long enough, and vectors and maps nested enough,
// for the whole to be about 1 MB, like a large settings file with cached lists.
CKtvVariant MakeSettings()
{
    static int s_nTarget = 0;
    CKtvVariant settings;
    char szKey[64];
    for (int i = 0; i < kEntries; ++i) {
        std::snprintf(szKey, sizeof(szKey), "group%03d.setting%05d", i % 97, i);
        switch (i % 16) {
        case 0: settings.AddToMap(szKey, CKtvVariant()); break;
        case 1: settings.AddToMap(szKey, static_cast<unsigned char>(i)); break;
        case 2: settings.AddToMap(szKey, static_cast<short>(-i)); break;
        case 3: settings.AddToMap(szKey, static_cast<unsigned short>(i)); break;
        case 4: settings.AddToMap(szKey, -i * 1000); break;
        case 5: settings.AddToMap(szKey, static_cast<unsigned int>(i) * 3000u); break;
        case 6: settings.AddToMap(szKey, -static_cast<long long>(i) * 1000000007LL); break;
        case 7: settings.AddToMap(szKey, static_cast<unsigned long long>(i) * 1000000007ULL); break;
        case 8: settings.AddToMap(szKey, static_cast<float>(i) / 3.0f); break;
        case 9: settings.AddToMap(szKey, static_cast<double>(i) / 7.0); break;
        case 10: settings.AddToMap(szKey, i % 3 == 0); break;
        case 11: settings.AddToMap(szKey, TKtvString<char>(Text(i, 500 + static_cast<size_t>(i % 400)))); break;
        case 12: {
            CKtvVariant vec;
            for (int j = 0; j < 8; ++j)
                vec.AddToVector(i + j);
            vec.AddToVector(TKtvString<char>(Text(i, 48)));
            vec.AddToVector(1.5 * i);
            settings.AddToMap(szKey, std::move(vec));
            break;
        }
        case 13: {
            CKtvVariant map;
            CKtvVariant nested;
            for (int j = 0; j < 4; ++j)
                nested.AddToVector(static_cast<long long>(i) << j);
            map.AddToMap("history", std::move(nested));
            map.AddToMap("label", TKtvString<char>(Text(i, 32)));
            map.AddToMap("enabled", true);
            map.AddToMap("left", 10);
            map.AddToMap("top", 20);
            map.AddToMap("zoom", 1.25);
            settings.AddToMap(szKey, std::move(map));
            break;
        }
        case 14: settings.AddToMap(szKey, static_cast<void*>(&s_nTarget)); break;
        default: settings.AddToMap(szKey, std::make_shared<CKtvVariant>(i)); break;
        }
    }
    return settings;
}

struct Fixture {
    CKtvVariant settings = MakeSettings();
    std::vector<unsigned char> bytes;
    // The value as a read builds it, its elements allocated in key order.
    CKtvVariant readBack;
    // The size of each allocation that read made, in order.
    std::vector<size_t> readSizes;
    Fixture()
    {
        KtvMemoryBuffer::KtvOMemoryStream stream;
        settings.Serialize(stream);
        bytes = stream.GetBuffer();
        KtvMemoryBuffer::KtvIMemoryStream input(bytes.data(), static_cast<int>(bytes.size()));
        readSizes.reserve(size_t{1} << 20);
        t_pSizes = &readSizes;
        readBack.Deserialize(input);
        t_pSizes = nullptr;
    }
};

Fixture& Data()
{
    static Fixture s_fixture;
    return s_fixture;
}

void BM_Memcpy(benchmark::State& state)
{
    auto const& src = Data().bytes;
    std::vector<unsigned char> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}

// The least a read or deep copy must do: the same allocations, each block filled, nothing parsed or linked.
void BM_Allocate(benchmark::State& state)
{
    auto const& sizes = Data().readSizes;
    std::vector<void*> blocks(sizes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            blocks[i] = ::operator new(sizes[i]);
            std::memset(blocks[i], static_cast<int>(i), sizes[i]);
        }
        benchmark::DoNotOptimize(blocks.data());
        benchmark::ClobberMemory();
        // Releasing is not part of the cases either.
        state.PauseTiming();
        for (void* p : blocks)
            ::operator delete(p);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().bytes.size()));
}

size_t Visit(CKtvVariant const& value);

// The least a writer must do: the walk, and the encoded bytes appended to a fresh output in one copy.
void BM_WalkAndAppend(benchmark::State& state)
{
    auto const& settings = Data().settings;
    auto const& bytes = Data().bytes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Visit(settings));
        std::vector<unsigned char> out;
        out.insert(out.end(), bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Write(benchmark::State& state)
{
    auto const& settings = Data().settings;
    size_t nSize = 0;
    for (auto _ : state) {
        KtvMemoryBuffer::KtvOMemoryStream stream;
        settings.Serialize(stream);
        nSize = stream.GetSize();
        benchmark::DoNotOptimize(stream.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nSize));
}

void BM_Read(benchmark::State& state)
{
    auto const& bytes = Data().bytes;
    for (auto _ : state) {
        CKtvVariant value;
        KtvMemoryBuffer::KtvIMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
        value.Deserialize(stream);
        benchmark::DoNotOptimize(value.GetSize());
        // The value's release is not part of reading.
        state.PauseTiming();
        value.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Visits every element and key of the tree without writing a byte: the pointer chasing every writer of this value
// repeats.
size_t Visit(CKtvVariant const& value)
{
    size_t n = static_cast<size_t>(value.GetType());
    if (value.GetType() == CKtvVariant::Type::MAP) {
        for (auto const& [key, ptr] : value.AsMap())
            n += key.size() + Visit(*ptr);
    } else if (value.GetType() == CKtvVariant::Type::VECTOR) {
        for (auto const& ptr : value.AsVector())
            n += Visit(*ptr);
    } else {
        n += value.AsString().size();
    }
    return n;
}

void BM_Visit(benchmark::State& state)
{
    auto const& settings = Data().settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(Visit(settings));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().bytes.size()));
}

// Builds the read-back value again from itself: every element, key, text and container allocated and filled as a
// read does, but nothing parsed or checked.
void BM_DeepCopy(benchmark::State& state)
{
    auto const& source = Data().readBack;
    for (auto _ : state) {
        CKtvVariant value;
        value.CopyFrom(source);
        benchmark::DoNotOptimize(value.GetSize());
        state.PauseTiming();
        value.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().bytes.size()));
}

// Variants in the tree, the value itself included.
size_t CountVariants(CKtvVariant const& value)
{
    size_t n = 1;
    if (value.GetType() == CKtvVariant::Type::MAP) {
        for (auto const& entry : value.AsMap())
            n += CountVariants(*entry.second);
    } else if (value.GetType() == CKtvVariant::Type::VECTOR) {
        for (auto const& ptr : value.AsVector())
            n += CountVariants(*ptr);
    }
    return n;
}

// Allocations made by one read of the value, outside the timed runs.
size_t AllocationsPerRead()
{
    auto const& bytes = Data().bytes;
    CKtvVariant value;
    KtvMemoryBuffer::KtvIMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
    size_t const nBefore = t_nAllocations;
    value.Deserialize(stream);
    return t_nAllocations - nBefore;
}

// With --benchmark_repetitions=N the ratios use each benchmark's fastest repetition: on a shared machine other work
// only ever adds time, so the minimum is the figure of the code itself.
double Fastest(std::vector<double> const& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_Memcpy)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Allocate)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WalkAndAppend)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Visit)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DeepCopy)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Write)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Read)->ComputeStatistics("min", Fastest);

// Prints the usual table, then each case's time per iteration as a multiple of its baseline's against the goal, and
// every benchmark's as a multiple of memcpy's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (auto const& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "min")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const
    {
        size_t const nVariants = CountVariants(Data().readBack);
        size_t const nAllocations = AllocationsPerRead();
        std::printf("\nvalue size: %zu bytes, %d top-level entries, %zu variants\n", Data().bytes.size(), kEntries,
                    nVariants);
        std::printf("allocations per read: %zu (%.2f per variant)\n", nAllocations,
                    static_cast<double>(nAllocations) / static_cast<double>(nVariants));
        std::printf("time as a multiple of the baseline:\n");
        for (auto const& goal : kGoals) {
            double const fRatio = Relative(goal.pszCase, goal.pszBaseline);
            if (fRatio <= 0)
                continue;
            std::printf("  %-11s %6.2fx of %s (goal: within %.0fx, %s)\n", goal.pszCase, fRatio, goal.pszBaseline,
                        goal.fGoal, fRatio <= goal.fGoal ? "met" : "missed");
        }
        std::printf("time as a multiple of memcpy (reference):\n");
        for (auto const& [name, time] : m_times) {
            double const fRatio = Relative(name, "BM_Memcpy");
            if (fRatio > 0)
                std::printf("  %-16s %6.2fx\n", name.c_str(), fRatio);
        }
        std::printf("against the references: write %.2fx of the walk, read %.2fx of the deep copy\n",
                    Relative("BM_Write", "BM_Visit"), Relative("BM_Read", "BM_DeepCopy"));
    }

private:
    // 0 when either benchmark did not run.
    double Relative(std::string const& strName, std::string const& strReference) const
    {
        auto it = m_times.find(strName);
        auto itReference = m_times.find(strReference);
        if (it == m_times.end() || itReference == m_times.end() || itReference->second <= 0)
            return 0;
        return it->second / itReference->second;
    }

    struct Goal {
        char const* pszCase;
        char const* pszBaseline;
        double fGoal;
    };
    std::map<std::string, double> m_times;
    static constexpr Goal kGoals[] = {
        {"BM_Write", "BM_WalkAndAppend", 10.0}, {"BM_Read", "BM_Allocate", 30.0}, {"BM_DeepCopy", "BM_Allocate", 30.0}};
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Data();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
