// Assets manager loads against bare baselines in one run: a lobby load (64 PNG textures of 256x256 and 4 atlases
// of 200 regions) threaded, from StartTransaction to 4099, against the same decode and upload done serially on
// one thread (goals: wall time 0.9x, process CPU time 1.2x, the "cpu_x_bare" counter); queueing 2,000 and 8,000
// texture records against a deque with a set of keys (reported: the cost should grow linearly); GetTexture
// of a region name in the last of 32 atlases against std::map::find (reported).
// The lobby load decodes on two threads and uploads on a third, each kept from load to load (CKeptThread), and
// announces its end on a kept notification thread: a load makes no thread and its threads' allocator heaps are warm.
// The PNG decoder takes no lock of its own (libpng keeps a decode's state in its own structures), so the two
// decoders run side by side; each record carries its turn in the queue and a record decoded ahead of an earlier one
// waits beside the upload queue, so uploads and announcements keep the queue's order.
// What it was before: one decoder and one notification thread made and joined by each load, every PNG decode under a
// process-wide lock (two decoders only took turns under it), the uploads on a kept thread: 1.09-1.12x unpinned, the
// decode on one thread the floor (about 0.94x with every upload hidden), thread starts and the manager's end 0.5-1.4
// ms, the decoder's fresh heap about 1.5 ms of its excess.
// Figures now (median of three, before -> after, in turns): unpinned over 11 cores at load 14-15 1.11x -> 0.61x
// (0.58-0.61x), at load 21-22 1.12x -> 0.76x (0.75-0.87x), at load 31-33 1.42x -> 0.63x (0.60-0.74x); process CPU
// 1.23-1.26x -> 1.21-1.25x at load 14-15 and 1.07-1.12x -> 1.04-1.18x at load 21 (above its 1.2x before and after,
// at the quieter load). Pinned to one core nothing can overlap: 0.99-1.00x -> 1.00-1.03x, the two decoders taking
// turns. Profile unpinned (perf -g, load 32; five threads in the whole run, each the same from the first load to the
// last): the two decoders 17-18 % of the samples each, their inflate, adler32 and libpng row filters together 29.0 %
// against the serial side's 28.3 % for the same decodes (the decode itself, split in two); the uploader 4.4 % (the
// driver's copies, the atlases' XML); the decoders' kernel time (page faults) 4.3 %; the notification thread 0.1 %.
// What the CPU ratio carries beyond the decode is the uploader's and the decoders' kernel time, work beside the
// serial side's, which does it on one thread in pages it already holds.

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
