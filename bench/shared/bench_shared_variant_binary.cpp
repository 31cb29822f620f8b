// Writes and reads back a settings-like value through the variant binary form, beside a plain memcpy of the same
// bytes, and prints each time as a ratio to memcpy's against its goal: writing within 10x of memcpy, reading and deep
// copying (which allocate every element) within 30x. Two references show what the value's layout costs by itself:
// BM_Visit walks the tree without writing a byte (a writer reads all of that and the keys and texts too), BM_DeepCopy
// allocates and fills the same value without parsing a byte (a reader must make all of those allocations). The
// program's own operator new counts the allocations of one read, printed per read and per element.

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

void* CountedNew(size_t nSize)
{
    ++t_nAllocations;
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
    Fixture()
    {
        KtvMemoryBuffer::KtvOMemoryStream stream;
        settings.Serialize(stream);
        bytes = stream.GetBuffer();
        KtvMemoryBuffer::KtvIMemoryStream input(bytes.data(), static_cast<int>(bytes.size()));
        readBack.Deserialize(input);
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
BENCHMARK(BM_Visit)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DeepCopy)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Write)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Read)->ComputeStatistics("min", Fastest);

// Prints the usual table, then each benchmark's time per iteration as a multiple of memcpy's.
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
        auto memcpyIt = m_times.find("BM_Memcpy");
        if (memcpyIt == m_times.end() || memcpyIt->second <= 0)
            return;
        size_t const nVariants = CountVariants(Data().readBack);
        size_t const nAllocations = AllocationsPerRead();
        std::printf("\nvalue size: %zu bytes, %d top-level entries, %zu variants\n", Data().bytes.size(), kEntries,
                    nVariants);
        std::printf("allocations per read: %zu (%.2f per variant)\n", nAllocations,
                    static_cast<double>(nAllocations) / static_cast<double>(nVariants));
        std::printf("time as a multiple of memcpy:\n");
        for (auto const& [name, time] : m_times) {
            double const fRatio = time / memcpyIt->second;
            auto goal = kGoals.find(name);
            if (goal == kGoals.end()) {
                std::printf("  %-11s %6.2fx\n", name.c_str(), fRatio);
                continue;
            }
            std::printf("  %-11s %6.2fx (goal: within %.0fx, %s)\n", name.c_str(), fRatio, goal->second,
                        fRatio <= goal->second ? "met" : "missed");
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

    std::map<std::string, double> m_times;
    inline static std::map<std::string, double> const kGoals = {
        {"BM_Write", 10.0}, {"BM_Read", 30.0}, {"BM_DeepCopy", 30.0}};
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
