// The configuration and settings tables against bare baselines measured in the same run: saving a 1 MB settings
// map against a bare Serialize to a file (goal 1.1x) and the time the table's lock is held meanwhile against a bare
// Serialize to a stream (goal 1.2x); merging a 1 MB server answer into an equal local map against a bare deep copy
// (goal 1.5x); a 300 KB configuration update against parsing the same text (goal 1.2x); the content validation of
// 200 files of 100 KB against a bare MD5 loop over them (goal 1.1x).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/PairedRatio.h"
#include "pokerlib/db/CKtvDBSettingsStore.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/CKtvPokerContentValidationHelperTable.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/KtvOMemoryStream.h"

namespace {

using namespace ktvpokerlib;
using Clock = std::chrono::steady_clock;

// The directory is created on the first call and shared by the benchmarks. The process id in its
// name keeps two runs on one machine out of each other's files. It stays until main removes it.
const std::filesystem::path& Scratch()
{
    static const std::filesystem::path s_dir = [] {
        auto dir = std::filesystem::temp_directory_path() / ("ktv-bench-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return s_dir;
}

// About 1 MB in the variant binary form: 2,000 nested maps of five texts.
CKtvVariant SettingsMap()
{
    // Created explicitly as a map before anything is added. The texts alone come to 2,000 * 5 * 80
    // = 800,000 characters; keys and type data make up the rest.
    CKtvVariant settings{CKtvVariant::VariantMap()};
    for (int i = 0; i < 2000; ++i) {
        CKtvVariant nested;
        for (int j = 0; j < 5; ++j) {
            char szKey[32];
            std::snprintf(szKey, sizeof(szKey), "option_%d", j);
            // The fill letter moves on with both indexes and wraps after 'z': i = 25, j = 1 gives
            // 26 % 26 = 0, an 'a'.
            nested.AddToMap(szKey, TKtvString<char>(std::string(80, static_cast<char>('a' + (i + j) % 26))));
        }
        char szKey[32];
        std::snprintf(szKey, sizeof(szKey), "setting_%05d", i);
        // Moved because nested is not needed again; copying five texts per entry would be wasted
        // work.
        settings.AddToMap(szKey, std::move(nested));
    }
    return settings;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Save(benchmark::State& state)
{
    const CKtvVariant settings = SettingsMap();
    CKtvCommonDBUserSettingsTable table;
    table.Initialize(settings, (Scratch() / "settings.dat").string());
    // Both files lie in the same scratch directory, so the two sides write to the same file
    // system. The path is put together here to keep that out of the timed part.
    const TKtvString<char> strBare = (Scratch() / "bare.dat").string();
    ktvbench::RunPaired(
        state, [&] { table.Save(); }, [&] { settings.Serialize(strBare); });
}

// Does not go through RunPaired, because the time of interest is not that of a whole call but the
// part of Save that the table reports itself. The loop therefore does the pairing, the timing and
// the ratio on its own.
void SaveLockHold(benchmark::State& state)
{
    const CKtvVariant settings = SettingsMap();
    CKtvCommonDBUserSettingsTable table;
    table.Initialize(settings, (Scratch() / "settings.dat").string());
    double dLocked = 0;
    double dBare = 0;
    for (auto _ : state) {
        table.Save();
        // The table reports nanoseconds; 1e-9 turns them into the seconds that the baseline and
        // SetIterationTime use.
        dLocked += static_cast<double>(table.GetLastSaveLockNanoseconds()) * 1e-9;
        // The span covers creating the stream and serializing into it. It ends before the stream
        // is destroyed, so freeing the buffer is not counted.
        const Clock::time_point t0 = Clock::now();
        KtvMemoryBuffer::KtvOMemoryStream stream;
        settings.Serialize(stream);
        benchmark::DoNotOptimize(stream.GetBuffer().data());
        const double dThis = Seconds(Clock::now() - t0);
        dBare += dThis;
        state.SetIterationTime(static_cast<double>(table.GetLastSaveLockNanoseconds()) * 1e-9);
    }
    // A ratio of sums over the iterations, so longer ones weigh more: 0.024 s locked against 0.020
    // s bare gives 1.2. The test avoids a division by zero when nothing was measured.
    state.counters["x_bare"] = dBare > 0 ? dLocked / dBare : 0;
}

void MergeAnswer(benchmark::State& state)
{
    const CKtvVariant answer = SettingsMap();
    CKtvVariant local;
    // A deep copy, so the merge compares two separate but equal maps and has to walk through them
    // in full.
    local.CopyFrom(answer);
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(CKtvDBSettingsStore::UpdateMap(answer, local)); },
        [&] {
            // A fresh target on each call, so the baseline includes building the copy and
            // releasing it.
            CKtvVariant copy;
            copy.CopyFrom(answer);
            benchmark::DoNotOptimize(copy.GetType());
        });
}

std::string ConfigurationText()
{
    std::string strText = "{";
    // Stops at the first entry that brings the text to 307,200 characters or more, so the result
    // exceeds that by less than one entry plus the closing brace. Entry 3, for instance, is
    // "service_00003", enabled, with limit 21.
    for (int i = 0; strText.size() < 300 * 1024; ++i) {
        char szEntry[160];
        std::snprintf(szEntry, sizeof(szEntry),
                      "%s\"service_%05d\":{\"address\":\"https://127.0.0.1/service/%d\",\"enabled\":%s,\"limit\":%d}",
                      i ? "," : "", i, i, i % 2 ? "true" : "false", i * 7);
        strText += szEntry;
    }
    return strText + "}";
}

void ConfigurationUpdate(benchmark::State& state)
{
    const TKtvString<char> strText = ConfigurationText();
    CKtvCommonDBAppConfigTable table;
    // The table gets the very text the baseline parses, so the ratio shows what Update adds on top
    // of parsing.
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(table.Update(strText)); },
        [&] {
            CKtvVariant value;
            dbread::ParseJsonText(strText, value);
            benchmark::DoNotOptimize(value.GetType());
        });
}

void ContentValidation(benchmark::State& state)
{
    const std::filesystem::path dir = Scratch() / "package";
    std::filesystem::create_directories(dir);
    std::vector<TKtvString<char>> vecFiles;
    std::string strManifest = R"({"pkg":{"src":")" + dir.string() + R"(","files":[)";
    for (int i = 0; i < 200; ++i) {
        const std::string strName = "file" + std::to_string(i) + ".bin";
        // Each file repeats one byte value, its own index. The 200 values all differ, and with
        // them the contents, so a digest matched to the wrong file would not pass.
        std::string strBytes(100 * 1024, static_cast<char>(i));
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file. The digest taken below depends on that, as it reads the file back
        // from disk.
        std::ofstream(dir / strName, std::ios::binary) << strBytes;
        vecFiles.push_back((dir / strName).string());
        TKtvString<char> strDigest;
        CKtvFile::GetFileMD5(vecFiles.back(), strDigest);
        // The manifest records the digest of the file just written, so validation is expected to
        // succeed.
        strManifest += std::string(i ? "," : "") + R"({"file":")" + strName + R"(","csum":")" + strDigest + "\"}";
    }
    strManifest += "]}}";
    CKtvPokerContentValidationHelperTable table;
    if (!table.Initialize(strManifest))
        state.SkipWithError("manifest refused");
    ktvbench::RunPaired(
        state,
        [&] {
            // A failed validation might stop early and look fast, so the run is marked as failed
            // instead of reporting that time.
            if (!table.MakeContentValidation("", false))
                state.SkipWithError("package reported broken");
        },
        [&] {
            // Goes over the same 200 files, about 20 MB a turn, computing the digests without
            // comparing them to anything.
            for (const TKtvString<char>& strFile : vecFiles) {
                TKtvString<char> strDigest;
                CKtvFile::GetFileMD5(strFile, strDigest);
                benchmark::DoNotOptimize(strDigest.data());
            }
        });
}

} // namespace

// These names are the keys of the goal list in main. The validation gets 10 iterations, the others
// 20.
BENCHMARK(Save)->Name("settings_save_1mb")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SaveLockHold)->Name("settings_save_lock_hold")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(MergeAnswer)->Name("settings_merge_1mb")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ConfigurationUpdate)->Name("config_update_300kb")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ContentValidation)->Name("content_validation_200x100kb")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // The result is kept in a variable because the scratch directory can go only after the
    // benchmarks have finished with it.
    const int nResult = ktvbench::RunAndReport(argc, argv,
                                               {{"settings_save_1mb", 1.1},
                                                {"settings_save_lock_hold", 1.2},
                                                {"settings_merge_1mb", 1.5},
                                                {"config_update_300kb", 1.2},
                                                {"content_validation_200x100kb", 1.1}});
    std::error_code error;
    // The overload taking an error code does not throw when removal fails, so a cleanup problem
    // does not change the exit status. If no benchmark used the directory, Scratch() creates it
    // here and it is removed at once.
    std::filesystem::remove_all(Scratch(), error);
    return nResult;
}
