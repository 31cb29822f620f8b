// The Game Lab median graph: rebuilding the vertices of 1000 values against filling the same vertex array from
// precomputed floats, an alpha-only frame against a bare loop over the vertices' alpha, and one frame's draw on
// the recording driver (which must issue exactly one draw call).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"

namespace {

constexpr int VALUES = 1000;
constexpr const char* REBUILD_NAME = "MedianGraphRebuild1000";
constexpr const char* ALPHA_NAME = "MedianGraphAlphaFrame";
constexpr const char* DRAW_NAME = "MedianGraphDraw";

using libzarn::SRenderVertexData;

std::vector<float> Values()
{
    std::vector<float> vec;
    for (int i = 0; i < VALUES; ++i)
        vec.push_back(static_cast<float>((i * 37) % 101) * 0.25f);
    return vec;
}

std::shared_ptr<CGameLabMedianGraphCtrl> MakeGraph(const std::vector<float>& vecValues)
{
    std::shared_ptr<CGameLabMedianGraphCtrl> spGraph = CGameLabMedianGraphCtrl::Create();
    spGraph->SetSize(400, 200);
    spGraph->SetMedianValue(12.0f);
    spGraph->SetGraphData(vecValues);
    return spGraph;
}

void Rebuild(benchmark::State& state)
{
    const std::vector<float> vecValues = Values();
    std::shared_ptr<CGameLabMedianGraphCtrl> spGraph = MakeGraph(vecValues);
    spGraph->PrepareVertices(1.0f);
    // The bare fill: the same vertices from positions and colours worked out beforehand.
    const std::vector<SRenderVertexData> vecPrecomputed = spGraph->GetVertices();
    std::vector<float> vecX, vecY, vecColour;
    for (const SRenderVertexData& v : vecPrecomputed) {
        vecX.push_back(v.x);
        vecY.push_back(v.y);
        vecColour.insert(vecColour.end(), {v.r, v.g, v.b, v.a});
    }
    std::vector<SRenderVertexData> vecFilled;
    ktvbench::RunPaired(
        state,
        [&] {
            spGraph->SetGraphData(vecValues);
            benchmark::DoNotOptimize(spGraph->PrepareVertices(1.0f));
            benchmark::DoNotOptimize(spGraph->GetVertices().data());
        },
        [&] {
            vecFilled.resize(vecX.size());
            for (size_t i = 0; i < vecX.size(); ++i) {
                SRenderVertexData& v = vecFilled[i];
                v.x = vecX[i];
                v.y = vecY[i];
                v.z = 0.0f;
                v.r = vecColour[4 * i];
                v.g = vecColour[4 * i + 1];
                v.b = vecColour[4 * i + 2];
                v.a = vecColour[4 * i + 3];
                v.u = 0.0f;
                v.v = 0.0f;
                v.unit = 0.0f;
            }
            benchmark::DoNotOptimize(vecFilled.data());
            benchmark::ClobberMemory();
        });
}

void AlphaFrame(benchmark::State& state)
{
    std::shared_ptr<CGameLabMedianGraphCtrl> spGraph = MakeGraph(Values());
    spGraph->PrepareVertices(1.0f);
    std::vector<SRenderVertexData> vecBare = spGraph->GetVertices();
    float fAlpha = 0.5f;
    float fBareAlpha = 0.5f;
    ktvbench::RunPaired(
        state,
        [&] {
            fAlpha = fAlpha == 0.5f ? 0.75f : 0.5f;
            benchmark::DoNotOptimize(spGraph->PrepareVertices(fAlpha));
            benchmark::DoNotOptimize(spGraph->GetVertices().data());
        },
        [&] {
            fBareAlpha = fBareAlpha == 0.5f ? 0.75f : 0.5f;
            for (SRenderVertexData& v : vecBare)
                v.a = fBareAlpha;
            benchmark::DoNotOptimize(vecBare.data());
            benchmark::ClobberMemory();
        });
}

void Draw(benchmark::State& state)
{
    libzarn::test::CRecordingVideoDriver driver;
    if (!driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_COLOR_MVP))
        return state.SkipWithError("no program to draw with");
    libzarn::CRenderSupport support(&driver);
    std::shared_ptr<CGameLabMedianGraphCtrl> spGraph = MakeGraph(Values());
    int64_t llFrames = 0;
    for (auto _ : state) {
        spGraph->Render(&support, 1.0f);
        ++llFrames;
    }
    const int64_t llDraws = support.GetDrawCount();
    state.counters["draws_per_frame"] = llFrames ? static_cast<double>(llDraws) / static_cast<double>(llFrames) : 0;
    if (llDraws != llFrames)
        state.SkipWithError("a frame must issue exactly one draw call");
}

} // namespace

BENCHMARK(Rebuild)->Name(REBUILD_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(AlphaFrame)->Name(ALPHA_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Draw)->Name(DRAW_NAME)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{REBUILD_NAME, 1.5}, {ALPHA_NAME, 1.2}});
}
