// Dragging and animating a page switch over two heavy pages: two pages of 500 quads each in a 400 x 300 page
// switch, dragged by 300 pointer moves of one pixel, released, and animated by 300 frame updates of 16 ms (a page
// change time of 4,800 ms, so that every frame moves the pages); the next turn drags back. Beside it, a bare loop
// moves the same two pages directly with SetPosX as often. After the runs the program prints the page switch's time
// as a multiple of the bare loop's against the goal of 2x, and how many measure and layout passes ran inside the
// pages during the drags (after their start) and animations (goal none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/CPageSwitch.h"
#include "framework/displayobj/CQuad.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CPageSwitchAdapterProbe.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using namespace libzarn;

constexpr int kQuadsPerPage = 500;
constexpr int kSteps = 300;

CKtvVariant Pointer(int x, int y)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    return m;
}

struct SPages {
    ktvtest::CRecordingWindow window{TSize<int>(800, 600)};
    std::shared_ptr<CStage> stage = std::make_shared<CStage>(&window);
    std::shared_ptr<CPageSwitch> pages = CPageSwitch::Create();
    std::shared_ptr<ktvtest::CPageSwitchAdapterProbe> adapter;
    bool leftwards = true;
    // The pointer messages of both directions, built once as the window would hand them in.
    std::vector<CKtvVariant> left;
    std::vector<CKtvVariant> right;

    SPages()
    {
        for (int i = 0; i <= kSteps; ++i) {
            left.push_back(Pointer(350 - i, 150));
            right.push_back(Pointer(50 + i, 150));
        }
        stage->SetSize(800, 600);
        stage->AddChild(pages, false);
        CKtvVariant definition;
        definition.Reset(CKtvVariant::Type::MAP);
        definition.AddToMap("pageChangeTime", CKtvVariant(kSteps * 16));
        pages->SetPropertiesAsVariant(definition);
        adapter = std::make_shared<ktvtest::CPageSwitchAdapterProbe>(pages.get(), 2);
        for (auto& page : adapter->m_vecPages) {
            for (int i = 0; i < kQuadsPerPage; ++i) {
                auto quad = CQuad::Create();
                CLayoutParams params;
                params.m_nWidth = 8;
                params.m_nHeight = 8;
                params.m_nMarginLeft = (i % 40) * 10;
                params.m_nMarginTop = (i / 40) * 10;
                quad->SetLayoutParams(params);
                page->AddChild(quad, false);
            }
        }
        pages->SetPageSwitchAdapter(adapter);
        pages->SetSelectedPageIndex(0);
        using MC = CMeasureConstraint;
        pages->Measure(MC::Make(400, MC::EXACTLY), MC::Make(300, MC::EXACTLY));
        pages->Layout(0, 0, 400, 300);
    }

    int Passes() const
    {
        int n = 0;
        for (const auto& page : adapter->m_vecPages)
            n += page->m_nMeasures + page->m_nLayouts;
        return n;
    }

    // One drag across and its animation; returns the measure and layout passes inside the pages once the drag has
    // started (its start measures the incoming page, as it must).
    int Turn()
    {
        const std::vector<CKtvVariant>& moves = leftwards ? left : right;
        pages->OnLClick(moves[0]);
        int before = Passes();
        bool started = false;
        for (int i = 1; i <= kSteps; ++i) {
            pages->OnMouseMove(moves[static_cast<size_t>(i)]);
            if (!started && pages->IsDragging()) {
                started = true;
                before = Passes();
            }
        }
        pages->OnLClickEnd(moves[kSteps]);
        for (int i = 0; i < kSteps; ++i)
            pages->UpdateFrame(16);
        leftwards = !leftwards;
        return Passes() - before;
    }
};

struct SBare {
    std::shared_ptr<IDisplayObject> first;
    std::shared_ptr<IDisplayObject> second;
    int x = 0;

    void Turn()
    {
        for (int i = 0; i < 2 * kSteps; ++i) {
            ++x;
            first->SetPosX(-(x % 400));
            second->SetPosX(400 - (x % 400));
        }
    }
};

double g_dPagesSeconds = 0;
double g_dBareSeconds = 0;
int g_nPassesInside = -1;

void DragAndAnimate(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    SPages pages;
    SBare bare{pages.adapter->m_vecPages[0], pages.adapter->m_vecPages[1]};
    pages.Turn();
    pages.Turn();
    int passes = 0;
    bool pagesFirst = true;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (pagesFirst)
            passes += pages.Turn();
        else
            bare.Turn();
        const Clock::time_point t1 = Clock::now();
        if (pagesFirst)
            bare.Turn();
        else
            passes += pages.Turn();
        const Clock::time_point t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        g_dPagesSeconds += pagesFirst ? a : b;
        g_dBareSeconds += pagesFirst ? b : a;
        state.SetIterationTime(pagesFirst ? a : b);
        pagesFirst = !pagesFirst;
    }
    g_nPassesInside = std::max(g_nPassesInside, passes);
    state.counters["selected"] = pages.pages->GetSelectedPageIndex();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("pageswitch/drag_300_and_animate_300_two_pages_of_500_quads", DragAndAnimate)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_dBareSeconds > 0) {
        const double ratio = g_dPagesSeconds / g_dBareSeconds;
        std::printf("ratio page-switch drag and animation %.2fx moving the pages directly (goal 2x): %s\n", ratio,
                    ratio <= 2.0 ? "met" : "NOT met");
        std::printf("measure and layout passes inside the pages while moving %d (goal 0): %s\n", g_nPassesInside,
                    g_nPassesInside == 0 ? "met" : "NOT met");
    }
    benchmark::Shutdown();
    return 0;
}
