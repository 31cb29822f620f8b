// The sound decoders and the sounds manager on their hot paths, each beside a bare library baseline measured in the
// same run: streaming a 30 s MP3 and Ogg Vorbis tone held in memory in 88,200-byte chunks against bare libmpg123 and
// ov_read loops; the start of a streamed MP3 play against a bare decode of its first 176,400 bytes; and one audio
// thread update with 32 plays (8 of them refilling a buffer) against the bare decode work of those refills.
// OpenAL runs on its null output. The ratios are printed after the runs against their goals.
#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/sounds/COggDataProvider.h"
#include "framework/sounds/OpenAL/CSoundSource.h"
#include "framework/sounds/OpenAL/CSoundsManager.h"
#include "framework/sounds/platform/CMP3DataProvider.h"
#include "framework/tests/sounds/support/SoundFixtures.h"

namespace {

using namespace libzarn;
using soundfixtures::Bytes;
using soundfixtures::SToneDescription;

// At 44.1 kHz, 16-bit stereo, one second is 44,100 x 2 x 2 = 176,400 bytes, so a chunk is half a
// second and a 30 s tone about 60 chunks. Measured and bare cases share this size, so a ratio
// compares equal amounts of PCM per request.
constexpr int kChunk = 88200;

const Bytes& Mp3Tone()
{
    // Encoded on the first call and kept. main prints the size before the runs start, so no
    // benchmark pays for the encoding.
    static const Bytes s_mp3 = soundfixtures::EncodeMp3(SToneDescription{2, 44100, 30.0, 440.0, 0.5}, 128);
    return s_mp3;
}

const Bytes& OggTone()
{
    static const Bytes s_ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 30.0, 440.0, 0.5});
    return s_ogg;
}

// Copies the bytes into a blob of the provider's own. Callers do this ahead of their loops, which
// keeps the copy out of the timings.
std::shared_ptr<CKtvBlob> BlobOf(const Bytes& data)
{
    auto spBlob = std::make_shared<CKtvBlob>();
    spBlob->GetVector() = data;
    return spBlob;
}

// Opens a handle in feed mode: it reads no file and decodes whatever mpg123_feed gives it. The
// caller owns the handle and must release it with mpg123_delete.
mpg123_handle* NewFeedHandle()
{
    // The static runs the library's initialisation once, before the first handle is made.
    static const int s_nInit = mpg123_init();
    (void)s_nInit;
    mpg123_handle* pHandle = mpg123_new(nullptr, nullptr);
    // The info frame is ignored, so libmpg123 treats it as ordinary audio data and does not read
    // stream details from it. The flags go in before the stream is opened.
    mpg123_param(pHandle, MPG123_FLAGS, MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0);
    mpg123_open_feed(pHandle);
    return pHandle;
}

// Decodes up to nLimit PCM bytes of the MP3 with a fresh libmpg123 handle fed all the bytes at once.
size_t BareMp3Decode(const Bytes& mp3, size_t nLimit, std::vector<unsigned char>& out)
{
    mpg123_handle* pHandle = NewFeedHandle();
    mpg123_feed(pHandle, mp3.data(), mp3.size());
    size_t nTotal = 0;
    // Each read overwrites the start of out, since only the amount decoded matters. The request is
    // capped by what is left of nLimit: with a limit of 176,400 and 88,200 already decoded, it
    // asks for 88,200 at most. With SIZE_MAX the loop runs until the fed data is used up.
    while (nTotal < nLimit) {
        size_t nDone = 0;
        const int nResult = mpg123_read(pHandle, out.data(), std::min(out.size(), nLimit - nTotal), &nDone);
        nTotal += nDone;
        // MPG123_NEW_FORMAT announces the output format before the first samples, so it must not
        // end the loop. In feed mode the end shows as MPG123_NEED_MORE, and that read may still
        // have delivered bytes, which is why nDone is added before this check.
        if (nResult != MPG123_OK && nResult != MPG123_NEW_FORMAT)
            break;
    }
    mpg123_delete(pHandle);
    return nTotal;
}

void BM_Mp3Bare(benchmark::State& state)
{
    std::vector<unsigned char> out(kChunk);
    // Every iteration includes creating, feeding and deleting a handle, whereas the streaming case
    // keeps one provider and rewinds it.
    for (auto _ : state)
        benchmark::DoNotOptimize(BareMp3Decode(Mp3Tone(), SIZE_MAX, out));
}

void BM_Mp3Stream(benchmark::State& state)
{
    auto spProvider = CMP3DataProvider::Create(BlobOf(Mp3Tone()), nullptr);
    for (auto _ : state) {
        // Without the rewind, the second iteration would start at the end of the stream and time
        // no decoding.
        spProvider->Seek(0.0f);
        size_t nTotal = 0;
        while (int32_t nBytes = spProvider->StreamRawData(kChunk))
            nTotal += static_cast<size_t>(nBytes);
        benchmark::DoNotOptimize(nTotal);
    }
}

// A read cursor over bytes it does not own. nPos stays between 0 and the data's size, which
// ReadMemory relies on when it subtracts the two.
struct SMemory {
    const Bytes* pData;
    size_t nPos = 0;
};

// Follows the fread contract for vorbisfile: it returns whole items, not bytes. With 1,000 bytes
// held and nPos at 900, a request for 200 items of 1 byte copies 100 and returns 100; the next
// call returns 0, which means end of data.
size_t ReadMemory(void* pOut, size_t nSize, size_t nCount, void* pSource)
{
    auto* pMemory = static_cast<SMemory*>(pSource);
    const size_t nBytes = std::min(nSize * nCount, pMemory->pData->size() - pMemory->nPos);
    std::memcpy(pOut, pMemory->pData->data() + pMemory->nPos, nBytes);
    pMemory->nPos += nBytes;
    return nBytes / nSize;
}

int SeekMemory(void* pSource, ogg_int64_t nOffset, int nWhence)
{
    auto* pMemory = static_cast<SMemory*>(pSource);
    const int64_t nBase = nWhence == SEEK_SET ? 0 : nWhence == SEEK_CUR ? static_cast<int64_t>(pMemory->nPos)
                                                                         : static_cast<int64_t>(pMemory->pData->size());
    // A target outside the data is refused and leaves nPos unchanged. The position just past the
    // last byte is allowed, because vorbisfile seeks to the end and then asks TellMemory for the
    // length.
    if (nBase + nOffset < 0 || nBase + nOffset > static_cast<int64_t>(pMemory->pData->size()))
        return -1;
    pMemory->nPos = static_cast<size_t>(nBase + nOffset);
    return 0;
}

long TellMemory(void* pSource)
{
    return static_cast<long>(static_cast<SMemory*>(pSource)->nPos);
}

void BM_OggBare(benchmark::State& state)
{
    SMemory memory{&OggTone()};
    OggVorbis_File file;
    // The close callback is null because the bytes belong to OggTone. The file keeps a pointer to
    // memory, so memory must outlive it until ov_clear. Opening happens before the loop, as
    // creating the provider does in the streaming case.
    ov_open_callbacks(&memory, &file, nullptr, 0, ov_callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory});
    std::vector<char> out(kChunk);
    for (auto _ : state) {
        ov_time_seek(&file, 0.0);
        size_t nTotal = 0;
        int nSection = 0;
        for (;;) {
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. ov_read usually
            // returns far less than the space offered, so one pass takes many calls; zero marks
            // the end and negative values are errors, and both leave the loop.
            const long nRead = ov_read(&file, out.data(), kChunk, 0, 2, 1, &nSection);
            if (nRead <= 0)
                break;
            nTotal += static_cast<size_t>(nRead);
        }
        benchmark::DoNotOptimize(nTotal);
    }
    ov_clear(&file);
}

void BM_OggStream(benchmark::State& state)
{
    auto spProvider = COggDataProvider::Create(BlobOf(OggTone()), nullptr);
    for (auto _ : state) {
        spProvider->Seek(0.0f);
        size_t nTotal = 0;
        while (int32_t nBytes = spProvider->StreamRawData(kChunk))
            nTotal += static_cast<size_t>(nBytes);
        benchmark::DoNotOptimize(nTotal);
    }
}

// A manager on OpenAL's null output whose audio thread is ended, so that only the benchmark updates it.
std::unique_ptr<CSoundsManager> MakeQuietManager()
{
    // OpenAL Soft reads this variable when it sets itself up, so it must be set before the manager
    // is created.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<CSoundsManager> upManager(static_cast<CSoundsManager*>(CSoundsManager::CreateSoundsManager()));
    upManager->Start();
    upManager->Suspend(true);
    // Suspending deferred the context's changes; they must apply at once while the benchmark drives it.
    if (upManager->GetContext())
        alcProcessContext(upManager->GetContext());
    return upManager;
}

// The file is written on the first call and its path reused afterwards, so repetitions share one
// file.
std::string Mp3File()
{
    static const std::string s_strPath = [] {
        const std::string strPath = soundfixtures::MakeTempFolder("bench") + "/tone.mp3";
        soundfixtures::WriteFile(strPath, Mp3Tone());
        return strPath;
    }();
    return s_strPath;
}

void BM_StartBare(benchmark::State& state)
{
    std::vector<unsigned char> out(kChunk);
    // Two chunks are the 176,400 bytes, or one second, that the start of a streamed play is held
    // against. Handle creation and feeding are timed too.
    for (auto _ : state)
        benchmark::DoNotOptimize(BareMp3Decode(Mp3Tone(), 2 * kChunk, out));
}

void BM_StartPlaysound(benchmark::State& state)
{
    auto upManager = MakeQuietManager();
    auto spSound = std::make_shared<CSoundSource>();
    if (!spSound->SetFilename(Mp3File(), true)) {
        state.SkipWithError("the MP3 did not connect");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int64_t llPlay = upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Stopping falls outside the timed span. It ends this play before the next iteration, so
        // each start is measured without earlier plays piling up.
        upManager->StopSound(llPlay);
    }
}

// The decode work of 8 buffer refills: 8 chunks from a running libmpg123 stream.
void BM_UpdateBare(benchmark::State& state)
{
    std::vector<unsigned char> out(kChunk);
    mpg123_handle* pHandle = NewFeedHandle();
    mpg123_feed(pHandle, Mp3Tone().data(), Mp3Tone().size());
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            size_t nTotal = 0;
            // A read may come back short, so the chunk is filled in pieces: after 60,000 bytes,
            // the next read asks for 28,200 and writes behind them.
            while (nTotal < static_cast<size_t>(kChunk)) {
                size_t nDone = 0;
                const int nResult = mpg123_read(pHandle, out.data() + nTotal, kChunk - nTotal, &nDone);
                nTotal += nDone;
                // Eight chunks an iteration use up the roughly 60 of the tone in seven or eight
                // iterations. A fresh handle then continues the same chunk from nTotal, so every
                // refill still yields a full chunk.
                if (nResult == MPG123_NEED_MORE || nResult == MPG123_DONE) {
                    mpg123_delete(pHandle);
                    pHandle = NewFeedHandle();
                    mpg123_feed(pHandle, Mp3Tone().data(), Mp3Tone().size());
                }
            }
        }
    }
    mpg123_delete(pHandle);
}

// A sound of one whole buffer: 0.1 s of silence, never refilled.
class CSilence : public ISoundDataProvider {
public:
    // In milliseconds, and it must agree with m_pcm: 17,640 bytes / 176,400 bytes a second = 0.1
    // s.
    int64_t GetDuration() override { return 100; }
    SSoundDataRawFormat GetSoundDataRawFormat() override { return {2, 44100, 16}; }
    bool IsFileStreaming() override { return false; }
    const unsigned char* GetRawData() override { return m_pcm.data(); }
    int32_t GetRawDataSize() override { return static_cast<int32_t>(m_pcm.size()); }
    bool IsStreaming() override { return false; }
    bool IsEndOfStream() override { return true; }
    void Seek(float) override {}
    int32_t StreamRawData(int32_t) override { return 0; }

private:
    std::vector<unsigned char> m_pcm = std::vector<unsigned char>(17640, 0);
};

void BM_UpdatePlays(benchmark::State& state)
{
    auto upManager = MakeQuietManager();
    std::vector<std::shared_ptr<CSoundSource>> streams;
    for (int i = 0; i < 32; ++i) {
        auto spSound = std::make_shared<CSoundSource>();
        // The first 8 plays stream the MP3 and are kept in streams so the loop can move them on;
        // the other 24 are silence and add only the cost of being looked after.
        if (i < 8) {
            CKtvBlob blob;
            blob.GetVector() = Mp3Tone();
            spSound->SetSoundDataBuffer(blob, CSoundSource::FORMAT_MP3);
            streams.push_back(spSound);
        } else {
            spSound->SetRawDataProvider(std::make_shared<CSilence>());
        }
        upManager->Playsound(spSound, true, -1, nullptr, 1.0f, nullptr);
    }
    int64_t nRefills = 0;
    for (auto _ : state) {
        // Each stream moves into its second queued buffer, which hands the first back for refilling.
        for (const auto& spStream : streams) {
            // The offset counts from the start of the source's queue. 88,204 is one 4-byte stereo
            // frame past a first buffer of 88,200 bytes, just enough for OpenAL to count that
            // buffer as processed.
            alSourcei(spStream->GetOpenALSource(), AL_BYTE_OFFSET, kChunk + 4);
            ALint nProcessed = 0;
            alGetSourcei(spStream->GetOpenALSource(), AL_BUFFERS_PROCESSED, &nProcessed);
            nRefills += nProcessed;
        }
        const auto start = std::chrono::steady_clock::now();
        // Only this call is timed. It runs on the benchmark's own thread, so the refills' decoding
        // falls inside the measurement.
        upManager->UpdateSounds(nullptr);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // Should read 8, one processed buffer for each stream. Another value means the update did a
    // different amount of work from the bare case, and their ratio no longer compares like with
    // like.
    state.counters["refills_per_update"] = static_cast<double>(nRefills) / static_cast<double>(state.iterations());
    state.counters["plays"] = static_cast<double>(upManager->GetPlayingCount());
}

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& vecRuns) override
    {
        for (const Run& run : vecRuns) {
            // With repetitions the median is the figure kept; with a single repetition there are
            // no aggregates and the plain run is used. The key is the bare function name, without
            // suffixes such as the manual time marker, so PrintRatio can look cases up by it.
            const bool bMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || bMedian))
                m_mapTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(vecRuns);
    }

    void PrintRatio(const char* pszWhat, const char* pszMeasured, const char* pszBare, double dGoal) const
    {
        const auto itMeasured = m_mapTimes.find(pszMeasured);
        const auto itBare = m_mapTimes.find(pszBare);
        // A case left out by a filter or ended by an error has no time, so its ratio is skipped.
        // The last test also prevents a division by zero.
        if (itMeasured == m_mapTimes.end() || itBare == m_mapTimes.end() || itBare->second <= 0)
            return;
        const double dRatio = itMeasured->second / itBare->second;
        std::printf("ratio %-44s %.3gx bare (goal %.1fx) %s\n", pszWhat, dRatio, dGoal,
                    dRatio <= dGoal ? "met" : "MISSED");
    }

private:
    std::map<std::string, double> m_mapTimes;
};

} // namespace

// Stored times are in each case's own unit, so the two cases of a ratio must be registered with
// the same one.
BENCHMARK(BM_Mp3Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mp3Stream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OggBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OggStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBare)->Unit(benchmark::kMicrosecond);
// Manual time makes the library use the values given to SetIterationTime; otherwise StopSound
// would count as part of the start.
BENCHMARK(BM_StartPlaysound)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdatePlays)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    std::vector<char*> vecArgs = {argv[0]};
    // Interleaved repetitions compared by their medians keep the ratios steady on a busy machine; flags given on
    // the command line come later and win.
    char szRepetitions[] = "--benchmark_repetitions=5";
    // These are writable arrays because Initialize takes char pointers, and they must live as long
    // as vecArgs points to them.
    char szInterleave[] = "--benchmark_enable_random_interleaving=true";
    char szAggregates[] = "--benchmark_report_aggregates_only=true";
    vecArgs.insert(vecArgs.end(), {szRepetitions, szInterleave, szAggregates});
    vecArgs.insert(vecArgs.end(), argv + 1, argv + argc);
    int nArgs = static_cast<int>(vecArgs.size());
    benchmark::Initialize(&nArgs, vecArgs.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, vecArgs.data()))
        return 1;
    std::printf("30 s tones: MP3 %zu bytes, Ogg Vorbis %zu bytes\n", Mp3Tone().size(), OggTone().size());
    CRatioReporter reporter;
    // The ratios can be printed only after this returns, when the reporter has collected the
    // times. A missed goal is printed but does not change the exit code.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("MP3 stream, 30 s in memory", "BM_Mp3Stream", "BM_Mp3Bare", 1.3);
    reporter.PrintRatio("Ogg stream, 30 s in memory", "BM_OggStream", "BM_OggBare", 1.1);
    reporter.PrintRatio("streamed MP3 Playsound start (176,400 bytes)", "BM_StartPlaysound", "BM_StartBare", 1.3);
    reporter.PrintRatio("update, 32 plays of which 8 refill", "BM_UpdatePlays", "BM_UpdateBare", 1.2);
    benchmark::Shutdown();
    return 0;
}
