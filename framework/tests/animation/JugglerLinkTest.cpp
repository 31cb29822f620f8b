// The link through which a tween or delayed call tells its juggler it leaves, against the leave listener every
// entry had before: per frame, the values written, what the jugglers hold and the callbacks run must be the same.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/animation/CDelayedCall.h"
#include "framework/animation/CJuggler.h"
#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/tests/support/CFakeDisplayObject.h"
#include "shared/variant/CKtvVariant.h"

using libzarn::CJuggler;
using libzarn::CTween;
using libzarn::IAnimateable;
using ktvtest::CFakeDisplayObject;

namespace {

// One world: two jugglers, a target, a lock owner and the animateables a case starts; the log is what a frame shows.
struct SLinkWorld {
    std::unique_ptr<CJuggler> upFirst = std::make_unique<CJuggler>();
    std::unique_ptr<CJuggler> upSecond = std::make_unique<CJuggler>();
    std::shared_ptr<CFakeDisplayObject> spTarget = std::make_shared<CFakeDisplayObject>();
    std::shared_ptr<CFakeDisplayObject> spOwner = std::make_shared<CFakeDisplayObject>();
    std::vector<std::shared_ptr<IAnimateable>> vecRunning;
    std::ostringstream log;

    SLinkWorld()
    {
        spTarget->Define("x", 0.0);
        spTarget->Define("alpha", 1.0);
    }
    std::shared_ptr<CTween> Tween(long long time, const std::string& transition, double x)
    {
        auto spTween = std::make_shared<CTween>(spTarget, time, transition);
        spTween->Animate("x", CKtvVariant(x));
        spTween->Animate("alpha", CKtvVariant(0.0));
        spTween->RegisterCompleteCallback([this](const CKtvVariant&) { log << " complete"; }, CKtvVariant());
        spTween->RegisterRepeatCallback([this](const CKtvVariant&) { log << " repeat"; }, CKtvVariant());
        vecRunning.push_back(spTween);
        return spTween;
    }
    void Frame(long long ms)
    {
        if (upFirst)
            upFirst->AdvanceTime(ms);
        if (upSecond)
            upSecond->AdvanceTime(ms);
        Show();
    }
    void Show()
    {
        log << " |";
        if (spTarget)
            log << " x=" << spTarget->Get("x") << " a=" << spTarget->Get("alpha");
        for (const auto& sp : vecRunning) {
            log << (upFirst && upFirst->Holds(sp) ? " 1" : " -");
            log << (upSecond && upSecond->Holds(sp) ? "2" : "-");
        }
        log << "\n";
    }
};

struct SLinkCase {
    const char* pszName;
    long long llFrame;
    int nFrames;
    // Starts the case's animateables; the hook runs between frames (frame number from 0).
    std::function<void(SLinkWorld&)> fnStart;
    std::function<void(SLinkWorld&, int)> fnBetween;
};

std::string RunLinkCase(const SLinkCase& c, bool bListeners)
{
    CJuggler::UseLeaveListeners(bListeners);
    SLinkWorld world;
    c.fnStart(world);
    world.Show();
    for (int n = 0; n < c.nFrames; ++n) {
        world.Frame(c.llFrame);
        if (c.fnBetween)
            c.fnBetween(world, n);
    }
    CJuggler::UseLeaveListeners(false);
    return world.log.str();
}

const std::vector<SLinkCase>& LinkCases()
{
    static const std::vector<SLinkCase> cases = {
        {"linear slide under a watched owner", 16, 24,
         [](SLinkWorld& w) {
             auto sp = w.Tween(300, libzarn::CTweenTransitions::LINEAR.c_str(), -1.0);
             sp->SetWriteLock(w.spOwner.get());
             w.upFirst->Add(sp);
         },
         {}},
        {"eased, delayed, repeated and reversed", 7, 60,
         [](SLinkWorld& w) {
             auto sp = w.Tween(90, libzarn::CTweenTransitions::EASE_IN_OUT.c_str(), 50.0);
             sp->SetDelay(40);
             sp->SetRepeatCount(3);
             sp->SetReverse(true);
             w.upFirst->Add(sp);
         },
         {}},
        {"a step covering several cycles", 250, 4,
         [](SLinkWorld& w) {
             auto sp = w.Tween(60, libzarn::CTweenTransitions::LINEAR.c_str(), 10.0);
             sp->SetRepeatCount(5);
             w.upFirst->Add(sp);
         },
         {}},
        {"completion that restarts the tween", 16, 40,
         [](SLinkWorld& w) {
             auto sp = w.Tween(100, libzarn::CTweenTransitions::LINEAR.c_str(), 30.0);
             std::weak_ptr<CTween> wp = sp;
             CJuggler* pJuggler = w.upFirst.get();
             auto spRestarts = std::make_shared<int>(0);
             sp->RegisterCompleteCallback(
                 [&w, wp, pJuggler, spRestarts](const CKtvVariant&) {
                     w.log << " complete";
                     auto spSelf = wp.lock();
                     if (!spSelf || ++*spRestarts > 2)
                         return;
                     spSelf->Reset(w.spTarget, 100);
                     spSelf->Animate("x", CKtvVariant(-30.0 * *spRestarts));
                     pJuggler->Add(spSelf);
                 },
                 CKtvVariant());
             w.upFirst->Add(sp);
         },
         {}},
        {"finished by hand between frames", 16, 12,
         [](SLinkWorld& w) { w.upFirst->Add(w.Tween(200, libzarn::CTweenTransitions::EASE_OUT_BOUNCE.c_str(), 80.0)); },
         [](SLinkWorld& w, int n) {
             if (n == 4)
                 static_cast<CTween&>(*w.vecRunning[0]).FinishTweenManually();
         }},
        {"target gone mid-way", 16, 10,
         [](SLinkWorld& w) { w.upFirst->Add(w.Tween(100, libzarn::CTweenTransitions::LINEAR.c_str(), 5.0)); },
         [](SLinkWorld& w, int n) {
             if (n == 2)
                 w.spTarget.reset();
         }},
        {"watched owner gone mid-way", 16, 10,
         [](SLinkWorld& w) {
             auto sp = w.Tween(100, libzarn::CTweenTransitions::LINEAR.c_str(), 5.0);
             sp->SetWriteLock(w.spOwner.get());
             w.upFirst->Add(sp);
         },
         [](SLinkWorld& w, int n) {
             if (n == 3)
                 w.spOwner.reset();
         }},
        {"one tween in two jugglers", 16, 12,
         [](SLinkWorld& w) {
             auto sp = w.Tween(100, libzarn::CTweenTransitions::LINEAR.c_str(), 20.0);
             w.upFirst->Add(sp);
             w.upSecond->Add(sp);
         },
         {}},
        {"removed, then taken in by the other juggler", 16, 16,
         [](SLinkWorld& w) { w.upFirst->Add(w.Tween(120, libzarn::CTweenTransitions::LINEAR.c_str(), 12.0)); },
         [](SLinkWorld& w, int n) {
             if (n == 2) {
                 w.upFirst->Remove(w.vecRunning[0]);
                 w.upSecond->Add(w.vecRunning[0]);
             }
         }},
        {"juggler gone before its tween ends", 16, 10,
         [](SLinkWorld& w) { w.upFirst->Add(w.Tween(100, libzarn::CTweenTransitions::LINEAR.c_str(), 9.0)); },
         [](SLinkWorld& w, int n) {
             if (n == 1)
                 w.upFirst.reset();
             if (n == 2)
                 static_cast<CTween&>(*w.vecRunning[0]).FinishTweenManually();
         }},
        {"purged mid-way and taken in again", 16, 14,
         [](SLinkWorld& w) { w.upFirst->Add(w.Tween(100, libzarn::CTweenTransitions::LINEAR.c_str(), 4.0)); },
         [](SLinkWorld& w, int n) {
             if (n == 1)
                 w.upFirst->Purge();
             if (n == 3)
                 w.upFirst->Add(w.vecRunning[0]);
         }},
        {"delayed and repeated calls", 16, 12,
         [](SLinkWorld& w) {
             w.vecRunning.push_back(
                 w.upFirst->DelayCall([&w](const CKtvVariant&) { w.log << " once"; }, 50, CKtvVariant()));
             w.vecRunning.push_back(
                 w.upFirst->RepeatCall([&w](const CKtvVariant&) { w.log << " again"; }, 30, 4, CKtvVariant()));
         },
         {}},
    };
    return cases;
}

} // namespace

TEST(JugglerLinkTest, FramesThroughTheLinkShowWhatTheLeaveListenerShows)
{
    for (const SLinkCase& c : LinkCases()) {
        const std::string strListeners = RunLinkCase(c, true);
        const std::string strLinks = RunLinkCase(c, false);
        EXPECT_EQ(strLinks, strListeners) << c.pszName;
    }
}

// A completed tween leaves at once through its link, as it did through the listener: nothing waits for a pass.
TEST(JugglerLinkTest, ACompletionOutsideAPassLeavesAtOnce)
{
    CJuggler juggler;
    auto spTarget = std::make_shared<CFakeDisplayObject>();
    spTarget->Define("x", 0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 100);
    spTween->Animate("x", CKtvVariant(10.0));
    juggler.Add(spTween);
    juggler.AdvanceTime(16);
    ASSERT_TRUE(juggler.Contains(spTween));
    ASSERT_TRUE(spTween->FinishTweenManually());
    EXPECT_FALSE(juggler.Contains(spTween));
    EXPECT_EQ(spTarget->Get("x"), 10.0);
}
