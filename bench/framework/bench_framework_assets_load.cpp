// Assets manager loads against bare baselines in one run: a lobby load (64 PNG textures of 256x256 and 4 atlases
// of 200 regions) threaded, from StartTransaction to 4099, against the same decode and upload done serially on
// one thread (goals: wall time 0.9x, process CPU time 1.2x, the "cpu_x_bare" counter); queueing 2,000 and 8,000
// texture records against a deque with a set of keys (reported: the cost should grow linearly); GetTexture
// of a region name in the last of 32 atlases against std::map::find (reported).
// The lobby load has one decoder thread and one uploader, and every PNG decode in the process holds the PNG
// loader's class-wide lock, so the decode is not spread over cores: the threaded load can only hide the upload
// behind it. Timed by phase pinned to four cores (load 6-20), the serial baseline spends about 15 ms of a load
// decoding the 64 textures (png_read_row, inflate and adler32; its thread's CPU clock says the same) and 1-2 ms
// uploading them (the test driver's copy of the pixels), so the floor of the threaded load is about 0.9x. Its
// decoder spends 18-19 ms of its own CPU clock on the same decodes, while the uploader beside it (busy 4-5 ms)
// copies the pixels and faults in the test driver's buffers on the shared cache; it is not the bitmap memory being
// new to the decoder (the baseline holding every bitmap to the end, so that it too decodes into fresh memory, moved
// its decode by under 5 %). Starting and ending the manager and its threads costs 0.6-1.4 ms. Figures: 1.08-1.14x
// on four cores, 1.14-1.15x on one. Two decoders feeding the uploader in queue order were tried: under the decode
// lock they only took turns (1.04-1.20x).
// Timed again by phase (four cores, load 15-30; 1.10-1.19x): the serial side decodes its 64 textures in 14.9-17.9 ms
// and uploads them in 0.6-1.0 ms of a 17.2-21.4 ms load; the decoder thread takes 18.8-23.4 ms of wall and the same
// of its own CPU clock (it is never preempted) for the 68 images, and 17.2-17.9 ms with the uploader held back until
// it was done, against about 15.9 ms for the same 68 on the serial side: about 1.5 ms of the decoder's excess is its
// own, the rest the uploader working beside it. The uploader's page faults (about 4,600 a load, its thread new to the
// allocator each load) are not it: an allocator that never returns memory cut them by four and left the ratio where
// it was. Thread start, the end's notification and the manager's end take 0.5-1.2 ms, the last uploads after the
// decode 0.2-1.2 ms. The goal lies below what one decoder can do: with the decode running at the serial side's speed
// and every upload hidden, the threaded load would still be about 0.94x of the serial one.
// Measured again (1.09x in this session's quiet unpinned run; load 16: 1.14x unpinned over 11 cores, 1.16x on four,
// 1.12x on one) and profiled on one core with dwarf call graphs: the decoder thread's decode takes the same samples
// as the serial side's (603 against 582), so the excess is not the decode; the upload is. The serial side's uploads
// took 6 samples, the upload thread's 185 (the driver's pixel copies into pages faulted in for the first time, the
// copy itself about a quarter of them) and 83 more in its allocator's returning those pages (madvise) and the
// thread's start and end: the upload thread is new each load, so its allocator's heap is new too, while the serial
// side's thread reuses the pages it freed the load before. On more cores that work runs beside the decoder and slows
// it on the shared cache. Nothing serialises the two threads beyond the hand-over of each decoded record: the
// class-wide PNG lock is taken by the one decoder only.
// The uploads now run on a thread kept from load to load (the per-load thread hands its loop over and waits), so
// the copies land in pages the kept thread's heap already holds. Before -> after, in turns (load 6-12): on one core
// 1.08-1.16x -> 1.06-1.09x, on four 1.10-1.14x -> 1.04-1.10x (process CPU 1.34-1.45x -> 1.18-1.25x); unpinned over
// 11 cores the CPU ratio falls from 1.38-1.49x to 1.22-1.29x, but the wall ratio only from a median of 1.12x
// (1.04-1.16x) to 1.10x (1.06-1.16x): unpinned, the upload ran beside the decoder and was mostly hidden already,
// so its faults were not what held the wall time. The kept thread takes about 7 % of the run's samples (the
// copies, the atlases' XML and the hand-overs); what is left of the miss is the one decoder's pace and the load's
// start and end, as measured above.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::test::CImageFixtures;
using String = TKtvString<char>;

std::string AtlasXml(int nAtlas)
{
    std::string strXml = "<TextureAtlas>";
    for (int i = 0; i < 200; ++i)
        strXml += "<SubTexture name=\"r" + std::to_string(nAtlas) + "_" + std::to_string(i) + "\" x=\"" +
                  std::to_string(i % 16 * 16) + "\" y=\"" + std::to_string(i / 16 * 16) +
                  "\" width=\"16\" height=\"16\"/>";
    return strXml + "</TextureAtlas>";
}

struct SFixtures {
    std::filesystem::path folder;
    std::vector<String> textures;
    std::vector<std::pair<String, String>> atlases;
    std::vector<String> tinyFiles;
    SFixtures()
    {
        folder = std::filesystem::temp_directory_path() / ("ktv-bench-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        libzarn::test::SPngDescription desc;
        desc.width = desc.height = 256;
        desc.colorType = 6;
        const libzarn::test::Bytes png = CImageFixtures::MakePng(desc);
        for (int i = 0; i < 64; ++i)
            textures.push_back(CImageFixtures::WriteFile((folder / ("t" + std::to_string(i) + ".png")).string(), png)
                                   .c_str());
        for (int i = 0; i < 4; ++i) {
            const std::string strXml = AtlasXml(i);
            atlases.emplace_back(
                CImageFixtures::WriteFile((folder / ("a" + std::to_string(i) + ".png")).string(), png).c_str(),
                CImageFixtures::WriteFile((folder / ("a" + std::to_string(i) + ".xml")).string(),
                                          {strXml.begin(), strXml.end()})
                    .c_str());
        }
        for (int i = 0; i < 8000; ++i)
            tinyFiles.push_back(
                CImageFixtures::WriteFile((folder / ("f" + std::to_string(i) + ".png")).string(), {1}).c_str());
    }
    ~SFixtures() { std::filesystem::remove_all(folder); }
};

SFixtures& Fixtures()
{
    static SFixtures fixtures;
    return fixtures;
}

double CpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void LobbyLoadThreaded(libzarn::test::CTestVideoDriver& driver)
{
    CAssetsManager manager;
    manager.Init(&driver);
    std::mutex mutex;
    std::condition_variable cond;
    bool bDone = false;
    auto spListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_COMPLETE, [&](libzarn::IEvent*) {
        std::lock_guard<std::mutex> lock(mutex);
        bDone = true;
        cond.notify_all();
    });
    manager.AddEventListener(spListener);
    int64_t llID = 0;
    manager.StartTransaction(llID);
    for (const String& strPath : Fixtures().textures)
        manager.EnqueueTexture(llID, strPath, "", "", true, false, false);
    for (const auto& [strImage, strXml] : Fixtures().atlases)
        manager.EnqueueTextureAtlas(llID, strImage, strXml, "", "", true, false, false);
    manager.LoadQueue(llID, {});
    std::unique_lock<std::mutex> lock(mutex);
    cond.wait(lock, [&] { return bDone; });
}

void LobbyLoadSerial(libzarn::test::CTestVideoDriver& driver)
{
    CAssetsManager decoder;
    decoder.Init(&driver);
    std::vector<std::shared_ptr<libzarn::ITexture>> vecTextures;
    for (const String& strPath : Fixtures().textures)
        vecTextures.push_back(driver.AddTexture(decoder.LoadBitmapFromFile(strPath), false, false, false, false));
    std::vector<std::shared_ptr<libzarn::CTextureAtlas>> vecAtlases;
    for (const auto& [strImage, strXml] : Fixtures().atlases) {
        auto spTexture = driver.AddTexture(decoder.LoadBitmapFromFile(strImage), false, false, false, false);
        CKtvBlob xml;
        const std::string strText = AtlasXml(0);
        xml.m_vecData.assign(strText.begin(), strText.end());
        vecAtlases.push_back(std::make_shared<libzarn::CTextureAtlas>(spTexture, xml));
    }
    benchmark::DoNotOptimize(vecAtlases.data());
}

void BM_LobbyLoadThreaded(benchmark::State& state)
{
    libzarn::test::CTestVideoDriver driver(libzarn::test::CTestVideoDriver::TEST_DRIVER_TYPE, 1024);
    Fixtures();
    double dCpuSubject = 0, dCpuBare = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            const double d0 = CpuSeconds();
            LobbyLoadThreaded(driver);
            dCpuSubject += CpuSeconds() - d0;
        },
        [&] {
            const double d0 = CpuSeconds();
            LobbyLoadSerial(driver);
            dCpuBare += CpuSeconds() - d0;
        });
    state.counters["cpu_x_bare"] = dCpuBare > 0 ? dCpuSubject / dCpuBare : 0;
}
BENCHMARK(BM_LobbyLoadThreaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_EnqueueTextures(benchmark::State& state)
{
    const size_t nCount = static_cast<size_t>(state.range(0));
    libzarn::test::CTestVideoDriver driver;
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (size_t i = 0; i < nCount; ++i) {
        CKtvVariant record;
        record.AddToMap("file", Fixtures().tinyFiles[i]);
        list.AddToVector(record);
    }
    ktvbench::RunPaired(
        state,
        [&] {
            CAssetsManager manager;
            manager.Init(&driver);
            int64_t llID = 0;
            manager.StartTransaction(llID);
            benchmark::DoNotOptimize(manager.EnqueueTextures(llID, list, ""));
        },
        [&] {
            std::deque<CAssetsManager::STextureQueueData> queue;
            std::set<String> keys;
            for (const auto& spRecord : list.AsVector()) {
                const String& strFile = spRecord->GetFromMap("file")->AsString();
                if (!keys.insert(strFile).second)
                    continue;
                CAssetsManager::STextureQueueData record;
                record.m_strFile = strFile;
                record.m_vecFiles = {strFile};
                queue.push_back(std::move(record));
            }
            benchmark::DoNotOptimize(queue.size());
        });
}
BENCHMARK(BM_EnqueueTextures)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_GetTextureRegion(benchmark::State& state)
{
    libzarn::test::CTestVideoDriver driver;
    CAssetsManager manager;
    manager.Init(&driver);
    std::map<String, std::shared_ptr<libzarn::ITexture>> bare;
    for (int i = 0; i < 32; ++i) {
        auto spTexture = std::make_shared<libzarn::test::CTestTexture>(
            libzarn::TSize<int>(256, 256), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
        const std::string strXml = AtlasXml(i);
        CKtvBlob xml;
        xml.m_vecData.assign(strXml.begin(), strXml.end());
        manager.AddTextureAtlas(("atlas" + std::to_string(i)).c_str(),
                                std::make_shared<libzarn::CTextureAtlas>(spTexture, xml), "");
        for (int j = 0; j < 200; ++j)
            bare[("r" + std::to_string(i) + "_" + std::to_string(j)).c_str()] = spTexture;
    }
    const String strName = "r31_199";
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(manager.GetTexture(strName)); },
        [&] {
            auto it = bare.find(strName);
            std::shared_ptr<libzarn::ITexture> spFound = it == bare.end() ? nullptr : it->second;
            benchmark::DoNotOptimize(spFound);
        });
}
BENCHMARK(BM_GetTextureRegion)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv,
                                  {{"BM_LobbyLoadThreaded", 0.9}, {"BM_EnqueueTextures", 0},
                                   {"BM_GetTextureRegion", 0}});
}
