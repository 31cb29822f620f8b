// Fuzzes the definitions and requests of the multiplier table's token win overlay on a stage of the headless
// framework. The first byte seeds the overlay's random draws; the rest is JSON:
//   {"tweens": the "TweenDefinitions" map (key-frame lists, the coloured ones a list of lists),
//    "variables": the "Variables" map (values of any kind), "requests": [{"tier", "x", "y"}...],
//    "stops": whether the jumbotrons report their ends, "turn": whether an orientation change comes mid-run}
// Checks: no abort; every built list holds at most the bound of keys, every key time is finite; a running
// overlay plays a tier 0 to 3 whose slowdown ends on it; a refused request leaves the overlay hidden.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/table/variants/zentrix/support/Zentrix21TokenWinLayout.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CZentrix21TokenWinAnimation;
using ktvpokerlib::dbread::Find;

constexpr CFuzzCheck Check("fuzz_pokerlib_token_win_timeline");
constexpr size_t kMaxInput = 64 * 1024;
// Requests after the fourth are ignored, which keeps one input short.
constexpr size_t kMaxRequests = 4;

// Set once in LLVMFuzzerInitialize and shared by every input, so Run has to take its tree off
// again.
libzarn::IStage* g_pStage = nullptr;

// The key lists are checked whether or not the overlay is shown; the tier and the tokens only
// while it is visible, since a hidden overlay need not have a tier.
void CheckTimeline(const CZentrix21TokenWinAnimation& view)
{
    const CZentrix21TokenWinAnimation::STimeline& timeline = view.GetLastTimeline();
    for (const auto* pList : {&timeline.metal, &timeline.diamond, &timeline.glow, &timeline.tierText}) {
        Check(pList->size() <= CZentrix21TokenWinAnimation::MAX_KEYS_PER_LIST, "a list within its bound");
        for (const auto& spKey : *pList) {
            // A key without a "time" falls back to 0.0 and passes; what fails is a time that is
            // infinite or not a number.
            const double dTime = ktvpokerlib::dbread::Double(Find(*spKey, "time"), 0.0);
            Check(std::isfinite(dTime), "a finite key time");
        }
    }
    if (!view.GetVisible())
        return;
    Check(view.GetTier() >= 0 && view.GetTier() <= 3, "a running overlay plays a tier 0 to 3");
    // An empty slowdown passes. With tier 2, the tokens 0, 1, 2 pass and 2, 1 fail, because only
    // the last one has to match.
    Check(timeline.vecSlowTokens.empty() || timeline.vecSlowTokens.back() == view.GetTier(),
          "the slowdown ends on the tier");
    for (int nToken : timeline.vecFastTokens)
        Check(nToken >= 0 && nToken <= 3, "a fast token 0 to 3");
}

// Plays the end of one animation by hand: finds the object by its full id, such as
// "z21winIntroFlyAnimation", and hands the overlay the stop message with that object as sender. An
// id that is not on the stage is skipped.
void Stop(const char* pszSuffix, CZentrix21TokenWinAnimation& view)
{
    // The shared pointer keeps the object alive until OnMessage returns, even if the overlay's
    // handling takes it off the stage.
    auto spObject = g_pStage->GetDisplayObjectPtr(std::string("z21win") + pszSuffix);
    if (!spObject)
        return;
    if (auto* pAnimation =
            static_cast<libzarn::IAnimation*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION)))
        pAnimation->Play(false);
    view.OnMessage(spObject.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
}

// Puts a fresh tree on the shared stage, drives one overlay over it and removes the tree again.
// The layout is fixed; only definitions, requests and switches come from the input.
void Run(const CKtvVariant& input, uint8_t nSeed)
{
    CKtvVariant layout;
    ktvpokerlib::dbread::ParseJsonText(ktvpokertest::TokenWinLayout().c_str(), layout);
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(layout);
    Check(spTree != nullptr, "the tree is made");
    g_pStage->Lock();
    g_pStage->AddChild(spTree, false);
    g_pStage->Unlock();
    CKtvObject definitions;
    // A missing member leaves its parameter out altogether, so the overlay is also tried without
    // tweens or without variables.
    if (const CKtvVariant* pTweens = Find(input, "tweens"))
        definitions.AddParameter("z21winTweenDefinitions", *pTweens);
    if (const CKtvVariant* pVariables = Find(input, "variables"))
        definitions.AddParameter("z21winVariables", *pVariables);
    {
        CZentrix21TokenWinAnimation view;
        // Seeded before Create, so that any draw from there on repeats when the same input is run
        // again.
        view.SetRandomSeedForTest(nSeed);
        if (view.Create(g_pStage->GetDisplayObjectPtr("z21win"), &definitions)) {
            const CKtvVariant* pRequests = Find(input, "requests");
            const size_t nRequests = std::min(ktvpokerlib::dbread::VectorSize(pRequests), kMaxRequests);
            const bool bStops = ktvpokerlib::dbread::Bool(Find(input, "stops"));
            const bool bTurn = ktvpokerlib::dbread::Bool(Find(input, "turn"));
            for (size_t i = 0; i < nRequests; ++i) {
                // A request during a run has to end it. Without "stops", requests the overlay
                // accepts therefore alternate: the first shows it, the second hides it, the third
                // shows it again.
                const bool bWasVisible = view.GetVisible();
                view.Start(*ktvpokerlib::dbread::At(*pRequests, i));
                Check(!(bWasVisible && view.GetVisible()), "a request while running ends the overlay");
                CheckTimeline(view);
                if (bTurn && view.GetVisible()) {
                    view.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
                    view.OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, g_pStage);
                    // Checked again because the turn may have changed the timeline while the
                    // overlay was running.
                    CheckTimeline(view);
                }
                // These stops are delivered even if the request was refused, so a stop that
                // reaches a hidden overlay must not show it.
                if (bStops) {
                    Stop("IntroFlyAnimation", view);
                    Stop("JumbotronSpinAnimationMetal", view);
                    Stop("JumbotronSpinAnimationDiamond", view);
                    Check(!view.GetVisible(), "both jumbotrons stopped: the overlay is hidden");
                }
            }
            view.Show(false);
        }
    }
    // The tree goes only after the view's scope has closed. If it stayed, the next input's lookup
    // of "z21win" could find this old tree.
    g_pStage->Lock();
    g_pStage->RemoveChild(spTree, false);
    g_pStage->Unlock();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Never deleted, so the framework behind g_pStage lasts as long as the process.
    static ktvpokertest::CHeadlessFramework* s_pFramework = new ktvpokertest::CHeadlessFramework();
    Check(s_pFramework->IsUp(), "the headless framework starts");
    g_pStage = ktvpokertest::CHeadlessFramework::RootWindow()->CreateWindowStage();
    Check(g_pStage != nullptr, "a stage");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The seed takes one byte, so an empty input has nothing to read; a single byte gives an empty
    // text.
    if (nSize < 1 || nSize > kMaxInput)
        return 0;
    CKtvVariant input;
    ktvpokerlib::dbread::ParseJsonText(TKtvString<char>(reinterpret_cast<const char*>(pData + 1), nSize - 1), input);
    // The members are looked up by name, which needs a map at the root.
    if (input.GetType() != CKtvVariant::Type::MAP)
        return 0;
    Run(input, pData[0]);
    return 0;
}
