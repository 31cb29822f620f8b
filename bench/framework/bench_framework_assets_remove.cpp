// Removing a texture on the caller's thread (resolving its name, taking it out of the maps into the garbage and
// scheduling the delayed run) against a bare std::map::find of the same key among 1,000 (goal 3x), outside any group
// and (reported) in one group of all 1,000. Between turns,
// untimed, the texture is registered again and now and then the delayed run is let through on the juggler.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/animation/CJuggler.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/ITexture.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace {

using libzarn::CAssetsManager;
using String = TKtvString<char>;

class CBenchManager : public CAssetsManager {
public:
    libzarn::CJuggler m_juggler;

protected:
    libzarn::IJuggler* GetRemovalJuggler() override { return &m_juggler; }
};

void RemoveTextures(benchmark::State& state, const char* pszGroup)
{
    constexpr int kTextures = 1000;
    libzarn::test::CTestVideoDriver driver;
    CBenchManager manager;
    manager.Init(&driver);
    std::vector<String> vecNames;
    std::map<String, std::pair<std::shared_ptr<libzarn::ITexture>, int32_t>> bare;
    auto spTexture = std::make_shared<libzarn::test::CTestTexture>(
        libzarn::TSize<int>(4, 4), std::vector<std::vector<unsigned char>>{{0}}, false, false, false);
    for (int i = 0; i < kTextures; ++i) {
        vecNames.push_back(("lobby/texture" + std::to_string(i) + ".png").c_str());
        manager.AddTexture(vecNames.back(), std::make_shared<libzarn::test::CTestTexture>(
                                                libzarn::TSize<int>(4, 4), std::vector<std::vector<unsigned char>>{{0}},
                                                false, false, false),
                           pszGroup);
        bare[vecNames.back()] = {spTexture, 1};
    }
    size_t nTurn = 0;
    ktvbench::RunPaired(
        state, [&] { manager.RemoveTexture(vecNames[nTurn % kTextures], false); },
        [&] {
            auto it = bare.find(vecNames[nTurn % kTextures]);
            benchmark::DoNotOptimize(it);
        },
        [&] {
            if (!manager.GetTexture(vecNames[nTurn % kTextures]))
                manager.AddTexture(vecNames[nTurn % kTextures],
                                   std::make_shared<libzarn::test::CTestTexture>(
                                       libzarn::TSize<int>(4, 4), std::vector<std::vector<unsigned char>>{{0}}, false,
                                       false, false),
                                   pszGroup);
            if (++nTurn % 2000 == 0)
                manager.m_juggler.AdvanceTime(CAssetsManager::DELAYED_REMOVE_DELAY_MS + 1);
        });
}
void BM_RemoveTexture(benchmark::State& state)
{
    RemoveTextures(state, "");
}
BENCHMARK(BM_RemoveTexture)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same textures all in one group: the key also leaves the group's list, found through its index.
void BM_RemoveTextureOfALargeGroup(benchmark::State& state)
{
    RemoveTextures(state, "lobby");
}
BENCHMARK(BM_RemoveTextureOfALargeGroup)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_RemoveTexture", 3.0}, {"BM_RemoveTextureOfALargeGroup", 0}});
}
