// The three-reel slot's hot paths on the headless framework, each against its bare baseline in the same run: the
// two curvature callbacks for 3 reels x 5 drawn symbols against a bare sinf/sqrtf loop of the same count; setting
// up the stops of three reels with their forced symbols against a bare loop of the same ReplaceReelSymbol calls.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Builds a three-reel spinner from inline JSON, starts it spinning and times two parts of its work
// against plain loops. Each benchmark owns an SSpinnerOnStage, whose constructor leaves the
// spinner null when a step fails and whose destructor takes the stage down again. CBenchSpinner
// opens the members that the timed lambdas call, and RunPaired runs the two sides of each pair.
// The framework object in main must be up before a fixture asks for the root window.
constexpr const char* CURVATURE_NAME = "CurvatureThreeReelsFiveSymbols";
constexpr const char* STOPS_NAME = "ReelStopsWithForcedSymbols";

// The using declarations make the two curvature callbacks callable from the benchmark, and the
// small methods below reach the reel states and stops, which are members of the base.
class CBenchSpinner : public ketra_mysteryspin::CMysterySpinReelsSpinner {
public:
    using CMysterySpinReelsSpinner::CalculateReelSymbolCurvaturePosOffset;
    using CMysterySpinReelsSpinner::CalculateReelSymbolCurvatureScaleMultiplier;
    // The stops set up again on turning reels.
    void StopsAgain()
    {
        // Each turn begins with every reel marked as spinning, whatever state the previous call
        // left, so the timed calls all start alike.
        std::fill(m_vecReelStates.begin(), m_vecReelStates.end(), Spinning);
        SetupReelStops();
    }
    libzarn::CReelAnimation* Reel(int r) const { return ReelAnimation(r); }
    void SetStops(std::vector<int32_t> vecStops) { m_vecReelStops = std::move(vecStops); }
};

// Gives the JSON of one reel group with its animation child, the reel number ending both ids: for
// r = 1 they end in Reel1 and ReelAnimation1. It adds no comma; the caller joins the pieces.
std::string BenchReel(int r)
{
    const std::string n = std::to_string(r);
    return R"({"type": "group", "id": "mysteryspinSlotMachineReel)" + n + R"(", "children": [{"type": "reelanimation",
        "id": "mysteryspinSlotMachineReelAnimation)" + n + R"(", "width": 100, "height": 300}]})";
}

struct SSpinnerOnStage {
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    std::shared_ptr<CBenchSpinner> spSpinner;

    SSpinnerOnStage()
    {
        if (!pStage)
            return;
        CKtvVariant definition;
        ktvpokerlib::dbread::ParseJsonText(R"({"type": "group", "id": "mysteryspinSlotMachineGroup", "children": [)" +
                                               BenchReel(0) + "," + BenchReel(1) + "," + BenchReel(2) + "]}",
                                           definition);
        auto spContainer =
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(definition);
        // The child is added under the stage's lock.
        pStage->Lock();
        pStage->AddChild(spContainer, true);
        pStage->Unlock();
        CKtvVariant variables;
        ktvpokerlib::dbread::ParseJsonText(
            R"({"slotMachineReelsSpinnerConfiguration": {"symbolSetSize": 10, "reelsCount": 3,
                "visibleReelRowsCount": 3, "animationFramesPerSymbol": 10, "animationSymbolsPerSecond": 20,
                "reelSpinInitialDurationMs": 300, "reelSpinTimeBetweenStopsMs": 100,
                "reelSymbolMaxCurvaturePosXOffset": 12, "reelSymbolMaxCurvaturePosYOffset": 8,
                "reelSymbolMaxCurvatureScaleYMultiplier": 0.2}})",
            variables);
        CKtvObject definitions;
        // The spinner's configuration sits one level down, under "variables", in the definitions
        // that Create receives.
        definitions.AddParameter("variables", variables);
        auto spNew = std::make_shared<CBenchSpinner>();
        if (!spNew->Create(spContainer, &definitions))
            return;
        std::vector<std::vector<int32_t>> vecStrips(3);
        // Reel r holds (i + r) % 10 at place i, so reel 1 reads 1, 2 up to 9, then 0, twice over.
        // The symbols stay within 0 to 9, matching the configured set of 10, and neighbouring
        // reels are shifted by one.
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 20; ++i)
                vecStrips[static_cast<size_t>(r)].push_back((i + r) % 10);
        spNew->SetReelStrips(vecStrips);
        spNew->Show(true);
        // The spinner is handed over only once it turns, so a non-null spSpinner means that the
        // whole setup worked.
        if (spNew->StartSpin())
            spSpinner = spNew;
    }
    ~SSpinnerOnStage()
    {
        // The spinner is let go before its stage is removed.
        spSpinner.reset();
        if (pStage)
            pWindow->RemoveStage(pStage);
    }
};

void Curvature(benchmark::State& state)
{
    SSpinnerOnStage slot;
    if (!slot.spSpinner) {
        state.SkipWithError("the spinner does not start");
        return;
    }
    // Places across the reel window, read at run time so that neither loop folds its sines.
    std::vector<float> aT;
    // Gives 0.1, 0.3, 0.5, 0.7 and 0.9: two places on each side of the middle and the middle
    // itself.
    for (int i = 0; i < 5; ++i)
        aT.push_back(0.1f + 0.2f * static_cast<float>(i));
    // The configuration's maxima, read at run time as the spinner reads its own.
    float fMaxX = 12.0f;
    float fMaxY = 8.0f;
    float fMaxScale = 0.2f;
    benchmark::DoNotOptimize(aT.data());
    benchmark::DoNotOptimize(fMaxX);
    benchmark::DoNotOptimize(fMaxY);
    benchmark::DoNotOptimize(fMaxScale);
    // Makes the compiler assume that the memory exposed above may have changed, so the values must
    // be loaded and not taken as constants.
    benchmark::ClobberMemory();
    ktvbench::RunPaired(
        state,
        [&] {
            for (int r = 0; r < 3; ++r)
                for (float fT : aT) {
                    benchmark::DoNotOptimize(slot.spSpinner->CalculateReelSymbolCurvaturePosOffset(fT, r));
                    benchmark::DoNotOptimize(slot.spSpinner->CalculateReelSymbolCurvatureScaleMultiplier(fT, r));
                }
        },
        [&] {
            // The same offsets and scales written out inline: the sines, the root and their conversions.
            for (int r = 0; r < 3; ++r)
                for (float fT : aT) {
                    const float fSin = sinf(3.1415927f * fT);
                    // The middle reel gets no sideways shift and the right one mirrors the left.
                    // At fT = 0.1 the sine is about 0.309, so (1 - 0.309) * 12 = 8.29 is cut to 8
                    // for reel 0 and becomes -8 for reel 2.
                    int nX = r == 1 ? 0 : static_cast<int>((1.0f - fSin) * fMaxX);
                    if (r == 2)
                        nX = -nX;
                    // At 0.1 the root is about 0.556, so 0.444 * 8 = 3.55 is cut to 3; at 0.9 the
                    // same size comes out as -3. At 0.5 the sine is 1 and both offsets are 0.
                    int nY = static_cast<int>((1.0f - sqrtf(fabsf(fSin))) * fMaxY);
                    if (fT >= 0.5f)
                        nY = -nY;
                    benchmark::DoNotOptimize(nX);
                    benchmark::DoNotOptimize(nY);
                    // The scale takes a second sine, of the negated angle. At 0.5 it is -1 and the
                    // scale stays 1; at 0.1 it is about -0.309, giving 1 - 0.691 * 0.2 = 0.862.
                    benchmark::DoNotOptimize(1.0f - (sinf(-3.1415927f * fT) + 1.0f) * fMaxScale);
                }
        });
}

void Stops(benchmark::State& state)
{
    SSpinnerOnStage slot;
    if (!slot.spSpinner) {
        state.SkipWithError("the spinner does not start");
        return;
    }
    const std::vector<int32_t> vecStops = {5, 9, 2};
    ktvbench::RunPaired(
        state,
        [&] {
            // SetStops takes its vector by value and vecStops is const, so each timed turn also
            // pays for a copy of the three stops.
            slot.spSpinner->SetStops(vecStops);
            slot.spSpinner->StopsAgain();
        },
        [&] {
            // Makes 3 x 5 = 15 replacements on the same reel animations; reel 2, for one, gets
            // symbols 2 to 6.
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 5; ++k)
                    slot.spSpinner->Reel(r)->ReplaceReelSymbol(k, (k + r) % 10);
        });
}

} // namespace

// UseManualTime takes the time reported by the benchmark body, since a clock around the whole loop
// would count both sides.
BENCHMARK(Curvature)->Name(CURVATURE_NAME)->UseManualTime();
BENCHMARK(Stops)->Name(STOPS_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{CURVATURE_NAME, 1.3}, {STOPS_NAME, 2.0}});
}
