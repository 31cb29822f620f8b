// The measure and layout pass of a screen-sized tree after a content change: a vertical linear layout of exactly
// 1280 x 800 holding 40 rows, each a horizontal linear layout of 25 quads (10 fixed at 30 pixels, 10 of width 0
// with weight 1, 5 wrapping their content up to 40 pixels), 1,041 nodes in all; every quad asks for a layout before
// each pass. Beside it, a bare loop does the same arithmetic over flat arrays (the row sums, the weight shares with
// the same truncation, the positions), the limit for this work. After the runs the program prints the pass's time
// as a multiple of the bare loop's against the goal of 30x, whether a pass stays under 1 ms, and the most measures
// any node took in one pass (at most 2; an exponential re-measure would show here first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"

namespace {

using namespace libzarn;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kRows = 40;
constexpr int kPerRow = 25;
constexpr int kRowHeight = 20;

enum eKind { FIXED, WEIGHTED, WRAPPED };

eKind KindOf(int column)
{
    return column % 5 == 4 ? WRAPPED : (column % 2 == 0 ? FIXED : WEIGHTED);
}

// Counts its measures; otherwise a plain quad.
class CCountingQuad : public CQuad {
public:
    static std::shared_ptr<CCountingQuad> Make() { return std::shared_ptr<CCountingQuad>(new CCountingQuad()); }
    void OnMeasure(int widthSpec, int heightSpec) override
    {
        ++m_nMeasures;
        CQuad::OnMeasure(widthSpec, heightSpec);
    }
    int m_nMeasures = 0;
};

class CCountingRow : public CLinearLayout {
public:
    static std::shared_ptr<CCountingRow> Make() { return std::shared_ptr<CCountingRow>(new CCountingRow()); }
    void OnMeasure(int widthSpec, int heightSpec) override
    {
        ++m_nMeasures;
        CLinearLayout::OnMeasure(widthSpec, heightSpec);
    }
    int m_nMeasures = 0;
};

struct STree {
    ktvtest::CRecordingWindow window{TSize<int>(kWidth, kHeight)};
    std::shared_ptr<CStage> stage = std::make_shared<CStage>(&window);
    std::shared_ptr<CCountingRow> root = CCountingRow::Make();
    std::vector<std::shared_ptr<CCountingRow>> rows;
    std::vector<std::shared_ptr<CCountingQuad>> quads;

    STree()
    {
        stage->SetSize(kWidth, kHeight);
        root->SetOrientation(ILinearLayout::LINEAR_LAYOUT_VERTICAL);
        root->GetLayoutParams()->m_nWidth = CLayoutParams::MATCH_PARENT;
        root->GetLayoutParams()->m_nHeight = CLayoutParams::MATCH_PARENT;
        for (int r = 0; r < kRows; ++r) {
            auto row = CCountingRow::Make();
            row->GetLayoutParams()->m_nWidth = CLayoutParams::MATCH_PARENT;
            row->GetLayoutParams()->m_nHeight = CLayoutParams::WRAP_CONTENT;
            for (int c = 0; c < kPerRow; ++c) {
                auto quad = CCountingQuad::Make();
                CLayoutParams* lp = quad->GetLayoutParams();
                lp->m_nHeight = kRowHeight;
                switch (KindOf(c)) {
                case FIXED:
                    lp->m_nWidth = 30;
                    break;
                case WEIGHTED:
                    lp->m_nWidth = 0;
                    lp->m_fWeight = 1.0f;
                    break;
                case WRAPPED:
                    lp->m_nWidth = CLayoutParams::WRAP_CONTENT;
                    quad->SetMaximumSize(40, kRowHeight);
                    break;
                }
                row->AddChild(quad, false);
                quads.push_back(quad);
            }
            root->AddChild(row, false);
            rows.push_back(row);
        }
        stage->AddChild(root, true);
    }

    void Pass()
    {
        for (const auto& quad : quads)
            quad->RequestLayout();
        stage->Lock();
        stage->MeasureHierarchy(kWidth, kHeight);
        stage->PerformLayout(kWidth, kHeight);
        stage->Unlock();
    }

    int MostMeasures()
    {
        int most = root->m_nMeasures;
        root->m_nMeasures = 0;
        for (const auto& row : rows) {
            most = std::max(most, row->m_nMeasures);
            row->m_nMeasures = 0;
        }
        for (const auto& quad : quads) {
            most = std::max(most, quad->m_nMeasures);
            quad->m_nMeasures = 0;
        }
        return most;
    }
};

// The same work on flat arrays: per row the fixed and wrapped widths, the leftover shared by weight with the
// layout's truncation, then every node's rectangle.
struct SBare {
    std::vector<int> kinds = std::vector<int>(kRows * kPerRow);
    std::vector<int> widths = std::vector<int>(kRows * kPerRow);
    std::vector<int> xs = std::vector<int>(kRows * kPerRow);
    std::vector<int> ys = std::vector<int>(kRows * kPerRow);
    std::vector<int> rowTops = std::vector<int>(kRows);

    SBare()
    {
        for (int i = 0; i < kRows * kPerRow; ++i)
            kinds[i] = KindOf(i % kPerRow);
    }

    void Pass()
    {
        int top = 0;
        for (int r = 0; r < kRows; ++r) {
            int* w = &widths[r * kPerRow];
            const int* k = &kinds[r * kPerRow];
            long long total = 0;
            float weights = 0.0f;
            for (int c = 0; c < kPerRow; ++c) {
                w[c] = k[c] == FIXED ? 30 : (k[c] == WRAPPED ? std::min(40, kWidth - static_cast<int>(total)) : 0);
                weights += k[c] == WEIGHTED ? 1.0f : 0.0f;
                total += w[c];
            }
            long long delta = kWidth - total;
            float remaining = weights;
            int x = 0;
            for (int c = 0; c < kPerRow; ++c) {
                if (k[c] == WEIGHTED) {
                    const int share = remaining > 0.0f ? static_cast<int>(static_cast<float>(delta) / remaining) : 0;
                    delta -= share;
                    remaining -= 1.0f;
                    w[c] = share;
                }
                xs[r * kPerRow + c] = x;
                ys[r * kPerRow + c] = 0;
                x += w[c];
            }
            rowTops[r] = top;
            top += kRowHeight;
        }
        benchmark::DoNotOptimize(widths.data());
        benchmark::DoNotOptimize(rowTops.data());
    }
};

double g_dPassSeconds = 0;
double g_dBareSeconds = 0;
long long g_llPasses = 0;
int g_nMostMeasures = 0;

// Turn about in one loop, so that a busy machine slows both alike.
void Paired(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    STree tree;
    SBare bare;
    tree.Pass();
    tree.MostMeasures();
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        tree.Pass();
        const Clock::time_point t1 = Clock::now();
        bare.Pass();
        const Clock::time_point t2 = Clock::now();
        const double pass = std::chrono::duration<double>(t1 - t0).count();
        g_dPassSeconds += pass;
        g_dBareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++g_llPasses;
        g_nMostMeasures = std::max(g_nMostMeasures, tree.MostMeasures());
        state.SetIterationTime(pass);
    }
    // A check that the tree did lay out: the last weighted quad of a row ends at the right edge.
    state.counters["row_end"] = tree.quads[kPerRow - 2]->GetPosRight();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("layout_pass/1041_nodes", Paired)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_llPasses > 0 && g_dBareSeconds > 0) {
        const double ratio = g_dPassSeconds / g_dBareSeconds;
        const double passMs = g_dPassSeconds / static_cast<double>(g_llPasses) * 1000.0;
        std::printf("ratio layout pass %.1fx the bare loop (goal 30x): %s\n", ratio, ratio <= 30.0 ? "met" : "MISSED");
        std::printf("pass %.3f ms (goal under 1 ms): %s\n", passMs, passMs < 1.0 ? "met" : "MISSED");
        std::printf("most measures of one node in a pass %d (goal at most 2): %s\n", g_nMostMeasures,
                    g_nMostMeasures <= 2 ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
