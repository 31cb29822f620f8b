// The token win overlay builds its spin timeline from the default definitions on a stage of the headless
// framework, against the bare copy of as many key frames into four lists (each copied and its time shifted).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/table/variants/zentrix/support/Zentrix21TokenWinLayout.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CZentrix21TokenWinAnimation;

constexpr const char* BUILD_NAME = "token_win_timeline_build";

// The constructor may return early, so bUp stays false until the tree is on the stage, the view is
// created and started, and one timeline has been built. TimelineBuild reads that flag before
// timing.
struct SBench {
    SBench()
    {
        pStage = ktvpokertest::CHeadlessFramework::RootWindow()->CreateWindowStage();
        CKtvVariant layout;
        ktvpokerlib::dbread::ParseJsonText(ktvpokertest::TokenWinLayout().c_str(), layout);
        spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(layout);
        if (!pStage || !spTree)
            return;
        pStage->Lock();
        pStage->AddChild(spTree, false);
        pStage->Unlock();
        CKtvVariant value;
        ktvpokerlib::dbread::ParseJsonText(ktvpokertest::TokenWinDefinitions().c_str(), value);
        definitions = CKtvObject(&value.AsMap());
        ktvpokerlib::dbread::ParseJsonText(ktvpokertest::TokenWinColoredList(1).c_str(), source);
        if (!view.Create(pStage->GetDisplayObjectPtr("z21win"), &definitions))
            return;
        // Start has to come before BuildTimeline: bUp also requires the view to be visible after
        // this request.
        CKtvVariant request;
        request.AddToMap("tier", 2);
        view.Start(request);
        CZentrix21TokenWinAnimation::STimeline timeline;
        bUp = view.GetVisible() && view.BuildTimeline(timeline);
        // Counts the keys of all four lists of one real build, so BareCopy makes the same number
        // of copies.
        nKeys = timeline.metal.size() + timeline.diamond.size() + timeline.glow.size() + timeline.tierText.size();
    }
    // The tree leaves the stage under the same condition that let the constructor add it, and
    // under the stage lock.
    ~SBench()
    {
        if (pStage && spTree) {
            pStage->Lock();
            pStage->RemoveChild(spTree, false);
            pStage->Unlock();
        }
    }
    void Build()
    {
        // A fresh timeline each turn starts with empty lists, and freeing its keys falls inside
        // the call, as it does for the lists in BareCopy.
        CZentrix21TokenWinAnimation::STimeline timeline;
        benchmark::DoNotOptimize(view.BuildTimeline(timeline));
    }
    void BareCopy()
    {
        CZentrix21TokenWinAnimation::KeyList lists[4];
        const auto& keys = source.AsVector();
        // Source keys are reused in a cycle and dealt out in turn: with 3 source keys, i = 4
        // copies key 1 into list 0 with time 4.
        for (size_t i = 0; i < nKeys; ++i) {
            auto spKey = std::make_shared<CKtvVariant>(*keys[i % keys.size()]);
            spKey->AddToMap("time", static_cast<float>(i));
            lists[i % 4].push_back(std::move(spKey));
        }
        benchmark::DoNotOptimize(lists);
    }

    libzarn::IStage* pStage = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spTree;
    CKtvObject definitions;
    CKtvVariant source;
    CZentrix21TokenWinAnimation view;
    size_t nKeys = 0;
    bool bUp = false;
};

// A registered benchmark function receives only its state, so main passes the bench through this
// pointer, set only while the bench lives.
SBench* g_pBench = nullptr;

void TimelineBuild(benchmark::State& state)
{
    SBench& s = *g_pBench;
    if (!s.bUp) {
        state.SkipWithError("the overlay could not be started");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Build(); }, [&] { s.BareCopy(); });
}

} // namespace

BENCHMARK(TimelineBuild)->Name(BUILD_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    // SBench dereferences the root window at once, so it is not constructed unless the framework
    // is up.
    if (!framework.IsUp())
        return 1;
    int nResult = 0;
    {
        // The inner block destroys the bench, whose destructor still uses the stage, before the
        // framework goes.
        SBench bench;
        g_pBench = &bench;
        nResult = ktvbench::RunAndReport(argc, argv, {{BUILD_NAME, 3.0}});
        g_pBench = nullptr;
    }
    return nResult;
}
