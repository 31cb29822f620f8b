// The juggler with tweens and delayed calls: intake and removal timing, what it holds, removal during a pass,
// targets and owners that go away, delays, repeats, reversal, and adding and removing from other threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/animation/CDelayedCall.h"
#include "framework/animation/CJuggler.h"
#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/tests/support/CFakeDisplayObject.h"
#include "shared/variant/CKtvVariant.h"

using libzarn::CDelayedCall;
using libzarn::CJuggler;
using libzarn::CTween;
using libzarn::IAnimateable;
using ktvtest::CFakeDisplayObject;

namespace {

// Counts its own steps; optionally runs a hook inside its step.
class CCountingAnimateable : public IAnimateable {
public:
    void AdvanceTime(long long ms) override
    {
        ++m_nSteps;
        m_llTotal += ms;
        if (m_fnHook)
            m_fnHook();
    }
    int m_nSteps = 0;
    long long m_llTotal = 0;
    std::function<void()> m_fnHook;
};

class JugglerTest : public ::testing::Test {
protected:
    std::shared_ptr<CFakeDisplayObject> MakeTarget(double x = 0.0, double y = 0.0)
    {
        auto spTarget = std::make_shared<CFakeDisplayObject>();
        spTarget->Define("x", x);
        spTarget->Define("y", y);
        spTarget->Define("alpha", 1.0);
        return spTarget;
    }

    // Registers the four callbacks of a tween so that they append their names to m_vecLog.
    void Log(CTween& tween)
    {
        tween.RegisterStartCallback([this](const CKtvVariant& v) { m_vecLog.push_back("start:" + v.AsString()); },
                                    CKtvVariant("s"));
        tween.RegisterUpdateCallback([this](const CKtvVariant&) { m_vecLog.push_back("update"); }, CKtvVariant());
        tween.RegisterRepeatCallback([this](const CKtvVariant&) { m_vecLog.push_back("repeat"); }, CKtvVariant());
        tween.RegisterCompleteCallback([this](const CKtvVariant& v) { m_vecLog.push_back("complete:" + v.AsString()); },
                                       CKtvVariant("c"));
    }

    CJuggler m_juggler;
    std::vector<std::string> m_vecLog;
};

TEST_F(JugglerTest, AdditionsWaitForTheNextPass)
{
    auto spA = std::make_shared<CCountingAnimateable>();
    m_juggler.Add(spA);
    m_juggler.Add(spA); // twice before a pass: advanced once per pass
    m_juggler.Add(nullptr);
    EXPECT_FALSE(m_juggler.Contains(spA));
    m_juggler.AdvanceTime(16);
    EXPECT_TRUE(m_juggler.Contains(spA));
    EXPECT_EQ(spA->m_nSteps, 1);
    m_juggler.Add(spA); // already advanced: harmless
    m_juggler.AdvanceTime(16);
    EXPECT_EQ(spA->m_nSteps, 2);
    EXPECT_EQ(spA->m_llTotal, 32);
    EXPECT_FALSE(m_juggler.Contains(nullptr));
}

// Holds answers whether the next pass advances the object: queued or taken in, and not purged or removed since.
TEST_F(JugglerTest, HoldsWhatTheNextPassAdvances)
{
    struct SCase {
        const char* pszName;
        std::function<void(CJuggler&, const std::shared_ptr<CCountingAnimateable>&)> fnSetUp;
    };
    const SCase cases[] = {
        {"never added", [](CJuggler&, const auto&) {}},
        {"queued", [](CJuggler& j, const auto& sp) { j.Add(sp); }},
        {"queued behind others", [](CJuggler& j, const auto& sp) {
             j.Add(sp);
             for (int i = 0; i < 10; ++i)
                 j.Add(std::make_shared<CCountingAnimateable>());
         }},
        {"queued, then purged", [](CJuggler& j, const auto& sp) {
             j.Add(sp);
             j.Purge();
         }},
        {"queued, then removed before the intake", [](CJuggler& j, const auto& sp) {
             j.Add(sp);
             j.Remove(sp);
         }},
        {"taken in", [](CJuggler& j, const auto& sp) {
             j.Add(sp);
             j.AdvanceTime(1);
         }},
        {"taken in, then removed", [](CJuggler& j, const auto& sp) {
             j.Add(sp);
             j.AdvanceTime(1);
             j.Remove(sp);
         }},
        {"taken in, then purged", [](CJuggler& j, const auto& sp) {
             j.Add(sp);
             j.AdvanceTime(1);
             j.Purge();
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CJuggler juggler;
        auto spA = std::make_shared<CCountingAnimateable>();
        c.fnSetUp(juggler, spA);
        const bool bHolds = juggler.Holds(spA);
        const int nSteps = spA->m_nSteps;
        juggler.AdvanceTime(16);
        EXPECT_EQ(bHolds, spA->m_nSteps > nSteps);
    }
    EXPECT_FALSE(m_juggler.Holds(nullptr));
}

TEST_F(JugglerTest, RemoveBeforeIntakeFindsNothing)
{
    auto spA = std::make_shared<CCountingAnimateable>();
    m_juggler.Add(spA);
    m_juggler.Remove(spA);
    m_juggler.AdvanceTime(10);
    EXPECT_EQ(spA->m_nSteps, 1);
    m_juggler.Remove(spA);
    m_juggler.AdvanceTime(10);
    EXPECT_EQ(spA->m_nSteps, 1);
    EXPECT_FALSE(m_juggler.Contains(spA));
}

TEST_F(JugglerTest, DroppedOwnerEndsTheEntryWithoutCallbacks)
{
    auto spTarget = MakeTarget();
    auto spTween = std::make_shared<CTween>(spTarget, 1000);
    spTween->MoveTo(100, 0);
    Log(*spTween);
    m_juggler.Add(spTween);
    std::weak_ptr<CTween> wpTween = spTween;
    spTween.reset();
    m_juggler.AdvanceTime(500);
    EXPECT_TRUE(wpTween.expired());
    EXPECT_TRUE(m_vecLog.empty());
    EXPECT_TRUE(spTarget->Writes().empty());
}

TEST_F(JugglerTest, ShortestTweenRunsEveryCallbackInOneStep)
{
    for (long long time : {0LL, 1LL}) {
        m_vecLog.clear();
        auto spTarget = MakeTarget(10.0);
        auto spTween = std::make_shared<CTween>(spTarget, time);
        EXPECT_EQ(spTween->GetTotalTime(), 1);
        spTween->MoveTo(50, 20);
        Log(*spTween);
        m_juggler.Add(spTween);
        m_juggler.AdvanceTime(5);
        EXPECT_EQ(spTarget->Get("x"), 50.0);
        EXPECT_EQ(spTarget->Get("y"), 20.0);
        EXPECT_EQ(m_vecLog, (std::vector<std::string>{"start:s", "update", "complete:c"}));
        EXPECT_TRUE(spTween->IsComplete());
        EXPECT_FALSE(m_juggler.Contains(spTween));
        m_juggler.AdvanceTime(5); // finished: nothing more
        EXPECT_EQ(m_vecLog.size(), 3u);
    }
}

TEST_F(JugglerTest, DelayHoldsTheTweenBack)
{
    auto spTarget = MakeTarget(0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 1000);
    spTween->Animate("x", CKtvVariant(200.0));
    spTween->SetDelay(300);
    EXPECT_EQ(spTween->GetDelay(), 300);
    Log(*spTween);
    m_juggler.Add(spTween);
    for (int i = 0; i < 3; ++i)
        m_juggler.AdvanceTime(100);
    EXPECT_TRUE(m_vecLog.empty());
    EXPECT_TRUE(spTarget->Writes().empty());
    // The start value is read at the first step after the delay, not when the tween was made.
    spTarget->Define("x", 100.0);
    m_juggler.AdvanceTime(100);
    EXPECT_EQ(m_vecLog, (std::vector<std::string>{"start:s", "update"}));
    EXPECT_NEAR(spTarget->Get("x"), 110.0, 1e-4); // t is divided in single precision
    // Changing the delay later shifts the clock by the difference.
    spTween->SetDelay(200);
    m_juggler.AdvanceTime(100);
    EXPECT_NEAR(spTarget->Get("x"), 130.0, 1e-4);
}

TEST_F(JugglerTest, RepeatWithReverseSpendsTheRestOfTheStepBackwards)
{
    auto spTarget = MakeTarget(0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 1000);
    spTween->Animate("x", CKtvVariant(100.0));
    spTween->SetRepeatCount(2);
    spTween->SetReverse(true);
    Log(*spTween);
    m_juggler.Add(spTween);
    m_juggler.AdvanceTime(1500);
    auto writes = spTarget->Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_DOUBLE_EQ(writes[0].second, 100.0);
    EXPECT_DOUBLE_EQ(writes[1].second, 50.0);
    EXPECT_EQ(m_vecLog, (std::vector<std::string>{"start:s", "update", "repeat", "update"}));
    EXPECT_FALSE(spTween->IsComplete());
    m_juggler.AdvanceTime(600); // the second cycle ends at its start value; the excess is dropped
    EXPECT_DOUBLE_EQ(spTarget->Get("x"), 0.0);
    EXPECT_TRUE(spTween->IsComplete());
    EXPECT_EQ(m_vecLog.back(), "complete:c");
    EXPECT_FALSE(m_juggler.Contains(spTween));
}

TEST_F(JugglerTest, RepeatForeverNeverCompletes)
{
    auto spTarget = MakeTarget();
    auto spTween = std::make_shared<CTween>(spTarget, 100, "linear");
    spTween->Animate("x", CKtvVariant(10.0));
    spTween->SetRepeatCount(0);
    Log(*spTween);
    m_juggler.Add(spTween);
    for (int i = 0; i < 20; ++i)
        m_juggler.AdvanceTime(70);
    EXPECT_TRUE(m_juggler.Contains(spTween));
    EXPECT_FALSE(spTween->IsComplete());
    EXPECT_EQ(std::count(m_vecLog.begin(), m_vecLog.end(), "repeat"), 14); // 1400 ms of 100 ms cycles
    EXPECT_EQ(std::count(m_vecLog.begin(), m_vecLog.end(), "complete:c"), 0);
}

TEST_F(JugglerTest, EasingUnknownPropertyAndUnknownTransition)
{
    auto spTarget = MakeTarget(0.0);
    // An unknown easing name eases linearly.
    auto spTween = std::make_shared<CTween>(spTarget, 1000, "noSuchCurve");
    spTween->Animate("x", CKtvVariant(100.0));
    spTween->Animate("mystery", CKtvVariant(40.0)); // start stays empty and reads as 0
    m_juggler.Add(spTween);
    m_juggler.AdvanceTime(250);
    auto writes = spTarget->Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, "x");
    EXPECT_DOUBLE_EQ(writes[0].second, 25.0);
    EXPECT_EQ(writes[1].first, "mystery");
    EXPECT_DOUBLE_EQ(writes[1].second, 10.0);

    auto spEased = std::make_shared<CTween>(spTarget, 1000, libzarn::CTweenTransitions::EASE_IN);
    spEased->FadeTo(0.0);
    m_juggler.Add(spEased);
    m_juggler.AdvanceTime(250); // x at t = 0.5 linear, alpha at t = 0.25 cubic
    EXPECT_DOUBLE_EQ(spTarget->Get("x"), 50.0);
    EXPECT_NEAR(spTarget->Get("alpha"), 1.0 - 0.25 * 0.25 * 0.25, 1e-7);
}

TEST_F(JugglerTest, FinishTweenManually)
{
    auto spTarget = MakeTarget(0.0, 0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 1000);
    spTween->MoveTo(30, 40);
    Log(*spTween);
    m_juggler.Add(spTween);
    m_juggler.AdvanceTime(100);
    EXPECT_TRUE(spTween->FinishTweenManually());
    EXPECT_EQ(spTarget->Get("x"), 30.0);
    EXPECT_EQ(spTarget->Get("y"), 40.0);
    EXPECT_EQ(m_vecLog.back(), "complete:c");
    EXPECT_FALSE(m_juggler.Contains(spTween));
    EXPECT_FALSE(spTween->FinishTweenManually());

    // A repeating tween finished by hand and stepped again does not spin.
    auto spRepeating = std::make_shared<CTween>(spTarget, 100);
    spRepeating->Animate("x", CKtvVariant(5.0));
    spRepeating->SetRepeatCount(3);
    EXPECT_TRUE(spRepeating->FinishTweenManually());
    spRepeating->AdvanceTime(50);
    EXPECT_EQ(spTarget->Get("x"), 5.0);
}

TEST_F(JugglerTest, NegativeRepeatCountRunsOneCycle)
{
    auto spTarget = MakeTarget(0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 100);
    spTween->Animate("x", CKtvVariant(10.0));
    spTween->SetRepeatCount(-3);
    Log(*spTween);
    m_juggler.Add(spTween);
    m_juggler.AdvanceTime(150);
    EXPECT_TRUE(spTween->IsComplete());
    EXPECT_EQ(m_vecLog.back(), "complete:c");
    spTween->AdvanceTime(50); // finished: no further writes
    EXPECT_EQ(spTarget->Writes().size(), 1u);
}

TEST_F(JugglerTest, TargetDestroyedWhileTweened)
{
    auto spTarget = MakeTarget(0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 1000);
    spTween->Animate("x", CKtvVariant(100.0));
    Log(*spTween);
    m_juggler.Add(spTween);
    m_juggler.AdvanceTime(100);
    spTarget.reset();
    EXPECT_EQ(spTween->GetTarget(), nullptr);
    m_juggler.AdvanceTime(100); // no property change, asks to be removed, still runs its update
    EXPECT_EQ(m_vecLog, (std::vector<std::string>{"start:s", "update", "update"}));
    EXPECT_FALSE(m_juggler.Contains(spTween));
    EXPECT_FALSE(spTween->FinishTweenManually());
    // Animating a gone target adds nothing.
    spTween->Animate("x", CKtvVariant(1.0));
    spTween->AdvanceTime(100);
}

TEST_F(JugglerTest, TweenTargetDestroyedInsideItsOwnCallback)
{
    auto spTarget = MakeTarget(0.0);
    std::shared_ptr<CTween> spTween = std::make_shared<CTween>(spTarget, 100);
    spTween->Animate("x", CKtvVariant(100.0));
    spTween->RegisterUpdateCallback([&](const CKtvVariant&) { spTarget.reset(); }, CKtvVariant());
    // The complete callback releases the tween itself: the pass keeps it alive until its step returns.
    spTween->RegisterCompleteCallback([&](const CKtvVariant&) { spTween.reset(); }, CKtvVariant());
    m_juggler.Add(spTween);
    m_juggler.AdvanceTime(100);
    EXPECT_EQ(spTween, nullptr);
    m_juggler.AdvanceTime(100);
}

TEST_F(JugglerTest, RemovalDuringAPass)
{
    auto spA = std::make_shared<CCountingAnimateable>();
    auto spB = std::make_shared<CCountingAnimateable>();
    auto spC = std::make_shared<CCountingAnimateable>();
    for (auto& sp : {spA, spB, spC})
        m_juggler.Add(sp);
    m_juggler.AdvanceTime(10);

    // B removes the later C and the earlier A, then itself: C is not advanced in this pass.
    spB->m_fnHook = [&] {
        m_juggler.Remove(spC);
        m_juggler.Remove(spA);
        m_juggler.Remove(spB);
        EXPECT_FALSE(m_juggler.Contains(spC));
    };
    m_juggler.AdvanceTime(10);
    EXPECT_EQ(spA->m_nSteps, 2);
    EXPECT_EQ(spB->m_nSteps, 2);
    EXPECT_EQ(spC->m_nSteps, 1);
    m_juggler.AdvanceTime(10);
    EXPECT_EQ(spA->m_nSteps + spB->m_nSteps + spC->m_nSteps, 5);

    // Entries behind a removed one keep their order.
    auto spD = std::make_shared<CCountingAnimateable>();
    auto spE = std::make_shared<CCountingAnimateable>();
    std::vector<char> order;
    spD->m_fnHook = [&] { order.push_back('D'); };
    spE->m_fnHook = [&] { order.push_back('E'); };
    m_juggler.Add(spA);
    m_juggler.Add(spD);
    m_juggler.Add(spE);
    spA->m_fnHook = [&] { order.push_back('A'); m_juggler.Remove(spA); };
    m_juggler.AdvanceTime(10);
    m_juggler.AdvanceTime(10);
    EXPECT_EQ(std::string(order.begin(), order.end()), "ADEDE");
}

TEST_F(JugglerTest, AdditionsAndPurgeInsideAPass)
{
    auto spA = std::make_shared<CCountingAnimateable>();
    std::shared_ptr<IAnimateable> spLater;
    int calls = 0;
    spA->m_fnHook = [&] {
        if (!spLater)
            spLater = m_juggler.DelayCall([&](const CKtvVariant&) { ++calls; }, 10, CKtvVariant());
    };
    m_juggler.Add(spA);
    m_juggler.AdvanceTime(10); // the call made inside the pass is taken in at the next one
    EXPECT_EQ(calls, 0);
    m_juggler.AdvanceTime(10);
    EXPECT_EQ(calls, 1);

    spA->m_fnHook = [&] { m_juggler.Purge(); };
    auto spB = std::make_shared<CCountingAnimateable>();
    m_juggler.Add(spB);
    m_juggler.AdvanceTime(10);
    EXPECT_FALSE(m_juggler.Contains(spA));
    EXPECT_EQ(spB->m_nSteps, 0);
}

TEST_F(JugglerTest, DelayedCalls)
{
    EXPECT_EQ(m_juggler.DelayCall(nullptr, 100, CKtvVariant()), nullptr);
    EXPECT_EQ(m_juggler.RepeatCall(nullptr, 100, 2, CKtvVariant()), nullptr);

    std::vector<int> fired;
    auto record = [&](const CKtvVariant& v) { fired.push_back(v.AsInt()); };
    auto sp300 = m_juggler.DelayCall(record, 300, CKtvVariant(3));
    auto sp0 = m_juggler.DelayCall(record, 0, CKtvVariant(0));
    auto spDropped = m_juggler.DelayCall(record, 10, CKtvVariant(-1));
    spDropped.reset(); // never fires
    m_juggler.AdvanceTime(0);
    EXPECT_TRUE(fired.empty());
    m_juggler.AdvanceTime(1);
    EXPECT_EQ(fired, std::vector<int>{0});
    m_juggler.AdvanceTime(298);
    EXPECT_EQ(fired, std::vector<int>{0});
    m_juggler.AdvanceTime(1);
    EXPECT_EQ(fired, (std::vector<int>{0, 3}));
    EXPECT_TRUE(std::static_pointer_cast<CDelayedCall>(sp300)->IsComplete());
    m_juggler.AdvanceTime(1000);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_FALSE(m_juggler.Contains(sp300));

    // Cancelling is Remove.
    auto spCancelled = m_juggler.DelayCall(record, 50, CKtvVariant(5));
    m_juggler.AdvanceTime(10);
    m_juggler.Remove(spCancelled);
    m_juggler.AdvanceTime(100);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(JugglerTest, RepeatedCallAsksToBeRemovedBeforeItsLastCall)
{
    int calls = 0;
    std::vector<bool> containedAtCall;
    std::shared_ptr<IAnimateable> spCall;
    spCall = m_juggler.RepeatCall(
        [&](const CKtvVariant&) {
            ++calls;
            containedAtCall.push_back(m_juggler.Contains(spCall));
        },
        100, 3, CKtvVariant());
    for (int i = 0; i < 5; ++i)
        m_juggler.AdvanceTime(100);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(containedAtCall, (std::vector<bool>{true, true, false}));
}

TEST_F(JugglerTest, RepeatedCallCoversSeveralIntervalsInOneStep)
{
    int calls = 0;
    auto spCall = m_juggler.RepeatCall([&](const CKtvVariant&) { ++calls; }, 100, 0, CKtvVariant());
    m_juggler.AdvanceTime(350);
    EXPECT_EQ(calls, 3);
    auto* pCall = static_cast<CDelayedCall*>(spCall.get());
    EXPECT_EQ(pCall->GetCurrentTime(), 50);
    EXPECT_EQ(pCall->GetRepeatCount(), 0);
    m_juggler.AdvanceTime(50);
    EXPECT_EQ(calls, 4);

    // Complete fires the pending call at once.
    pCall->Complete();
    EXPECT_EQ(calls, 5);
}

TEST_F(JugglerTest, ElapsedTimeSurvivesPurge)
{
    m_juggler.AdvanceTime(16);
    m_juggler.AdvanceTime(17);
    auto spA = std::make_shared<CCountingAnimateable>();
    m_juggler.Add(spA);
    m_juggler.AdvanceTime(0);
    m_juggler.Purge();
    EXPECT_EQ(m_juggler.GetElapsedTime(), 33);
    EXPECT_FALSE(m_juggler.Contains(spA));
    m_juggler.AdvanceTime(7);
    EXPECT_EQ(m_juggler.GetElapsedTime(), 40);
    EXPECT_EQ(spA->m_nSteps, 1);
}

TEST_F(JugglerTest, RemoveTweensByObject)
{
    auto spTarget = MakeTarget();
    auto spOther = MakeTarget();
    auto spFirst = std::make_shared<CTween>(spTarget, 1000);
    auto spSecond = std::make_shared<CTween>(spOther, 1000);
    auto spThird = std::make_shared<CTween>(spTarget, 1000);
    for (auto& sp : {spFirst, spSecond, spThird})
        m_juggler.Add(sp);
    m_juggler.AdvanceTime(1);
    m_juggler.RemoveTweensByObject(nullptr);
    m_juggler.RemoveTweensByObject(spTarget.get());
    EXPECT_FALSE(m_juggler.Contains(spFirst));
    EXPECT_TRUE(m_juggler.Contains(spSecond));
    EXPECT_FALSE(m_juggler.Contains(spThird));
}

// Asked from another thread while a pass runs, the juggler answers from the entries that pass began with: those
// taken in or removed between two passes count at the second, though the passes in between changed nothing.
TEST_F(JugglerTest, ContainsDuringAPassSeesTheEntriesChangedSinceTheLastPass)
{
    auto spStepper = std::make_shared<CCountingAnimateable>();
    auto spAdded = std::make_shared<CCountingAnimateable>();
    auto spRemoved = std::make_shared<CCountingAnimateable>();
    std::vector<std::pair<bool, bool>> vecAnswers; // (added held, removed held) as seen during each pass
    spStepper->m_fnHook = [&] {
        vecAnswers.push_back(std::async(std::launch::async, [&] {
                                 return std::make_pair(m_juggler.Contains(spAdded), m_juggler.Contains(spRemoved));
                             }).get());
    };
    m_juggler.Add(spStepper);
    m_juggler.Add(spRemoved);
    m_juggler.AdvanceTime(10);
    m_juggler.AdvanceTime(10);
    m_juggler.Remove(spRemoved);
    m_juggler.Add(spAdded);
    m_juggler.AdvanceTime(10);
    m_juggler.AdvanceTime(10);
    const std::vector<std::pair<bool, bool>> vecExpected = {{false, true}, {false, true}, {true, false}, {true, false}};
    EXPECT_EQ(vecAnswers, vecExpected);
}

TEST_F(JugglerTest, OtherThreadsAddAndRemoveDuringPasses)
{
    constexpr int kCalls = 200;
    std::atomic<int> fired{0};
    std::atomic<bool> stop{false};
    std::vector<std::shared_ptr<IAnimateable>> kept;
    std::mutex keptMutex;

    std::thread render([&] {
        while (!stop)
            m_juggler.AdvanceTime(1);
        m_juggler.AdvanceTime(1000);
    });
    std::thread adder([&] {
        for (int i = 0; i < kCalls; ++i) {
            auto sp = m_juggler.DelayCall([&](const CKtvVariant&) { ++fired; }, 5, CKtvVariant());
            std::lock_guard<std::mutex> lock(keptMutex);
            kept.push_back(sp);
        }
    });
    std::thread remover([&] {
        for (int i = 0; i < kCalls; ++i) {
            auto spTween = std::make_shared<CTween>(MakeTarget(), 50);
            m_juggler.Add(spTween);
            std::this_thread::yield();
            m_juggler.Remove(spTween);
            m_juggler.Contains(spTween);
        }
    });
    adder.join();
    remover.join();
    stop = true;
    render.join();
    EXPECT_EQ(fired.load(), kCalls);
    m_juggler.Purge();
}

} // namespace

namespace {

// An object whose lock records the thread that holds it, as a stage's lock would be held.
class CProbeLockOwner : public CFakeDisplayObject {
public:
    void Lock() override
    {
        ++m_nWaiters;
        CFakeDisplayObject::Lock();
        --m_nWaiters;
        if (m_nDepth++ == 0)
            m_holder = std::this_thread::get_id();
    }
    void Unlock() override
    {
        if (--m_nDepth == 0)
            m_holder = std::thread::id();
        CFakeDisplayObject::Unlock();
    }
    bool IsHeldByThisThread() const { return m_holder.load() == std::this_thread::get_id(); }
    // Threads inside Lock that do not hold the lock yet.
    int Waiters() const { return m_nWaiters.load(); }

private:
    std::atomic<int> m_nWaiters{0};
    int m_nDepth = 0;
    std::atomic<std::thread::id> m_holder{};
};

// Records, at every read and write, whether the lock owner's lock was held by the calling thread.
class CLockProbingObject : public CFakeDisplayObject {
public:
    explicit CLockProbingObject(CProbeLockOwner& owner) : m_owner(owner) {}
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override
    {
        m_vecHeld.push_back(m_owner.IsHeldByThisThread());
        return CFakeDisplayObject::GetPropertyValue(name, value);
    }
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override
    {
        m_vecHeld.push_back(m_owner.IsHeldByThisThread());
        CFakeDisplayObject::SetPropertyValue(name, value);
    }
    std::vector<bool> m_vecHeld;

private:
    CProbeLockOwner& m_owner;
};

} // namespace

// With a write lock, a step and a finish by hand read and write the target under it, taken by the stepping
// thread and let go after; without one, nothing is locked.
TEST(TweenWriteLock, ReadsAndWritesHappenUnderTheLockOnlyWhenGiven)
{
    struct SCase {
        const char* pszName;
        bool bLock;
        bool bFinishByHand;
    };
    const SCase cases[] = {
        {"stepped with the lock", true, false},
        {"finished by hand with the lock", true, true},
        {"stepped without", false, false},
        {"finished by hand without", false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CProbeLockOwner owner;
        auto spTarget = std::make_shared<CLockProbingObject>(owner);
        spTarget->Define("x", 0.0);
        auto spTween = std::make_shared<CTween>(spTarget, 100);
        spTween->Animate("x", CKtvVariant(10.0));
        if (c.bLock)
            spTween->SetWriteLock(&owner);
        // Stepped on another thread, as the render thread steps a window's juggler.
        std::thread([&] {
            if (c.bFinishByHand)
                spTween->FinishTweenManually();
            else
                spTween->AdvanceTime(50);
            EXPECT_FALSE(owner.IsHeldByThisThread()) << "let go after the writes";
        }).join();
        ASSERT_FALSE(spTarget->m_vecHeld.empty());
        for (const bool bHeld : spTarget->m_vecHeld)
            EXPECT_EQ(bHeld, c.bLock);
        EXPECT_EQ(spTarget->Get("x"), c.bFinishByHand ? 10.0 : 5.0);
    }
}

// What a step's callbacks change is what the rest of the step uses: a lock given by the start callback covers
// the first writes, and a clock rewound by the last step's update callback leaves the cycle running.
TEST(TweenWriteLock, AStepUsesWhatItsCallbacksChanged)
{
    CProbeLockOwner owner;
    auto spTarget = std::make_shared<CLockProbingObject>(owner);
    spTarget->Define("x", 0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 100);
    spTween->Animate("x", CKtvVariant(10.0));
    spTween->RegisterStartCallback([&](const CKtvVariant&) { spTween->SetWriteLock(&owner); }, CKtvVariant());
    spTween->AdvanceTime(50);
    ASSERT_FALSE(spTarget->m_vecHeld.empty());
    for (const bool bHeld : spTarget->m_vecHeld)
        EXPECT_TRUE(bHeld) << "the lock given at the start covers the first step";

    int nCompletes = 0;
    spTween->RegisterCompleteCallback([&](const CKtvVariant&) { ++nCompletes; }, CKtvVariant());
    bool bRewound = false;
    spTween->RegisterUpdateCallback(
        [&](const CKtvVariant&) {
            if (!bRewound && spTween->IsComplete()) {
                bRewound = true;
                spTween->SetDelay(spTween->GetDelay() + 100); // back by 100 ms: the cycle is not over
            }
        },
        CKtvVariant());
    spTween->AdvanceTime(50);
    EXPECT_TRUE(bRewound);
    EXPECT_EQ(nCompletes, 0) << "the end is read after the update callback";
    EXPECT_FALSE(spTween->IsComplete());
    spTween->AdvanceTime(200);
    EXPECT_EQ(nCompletes, 1);
}

// A thread that holds the lock is never interleaved with a step: the step waits for it, then writes.
TEST(TweenWriteLock, AStepWaitsForTheLockHolder)
{
    CProbeLockOwner owner;
    auto spTarget = std::make_shared<CFakeDisplayObject>();
    spTarget->Define("x", 0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 100);
    spTween->Animate("x", CKtvVariant(100.0));
    spTween->SetWriteLock(&owner);
    std::atomic<bool> bStarted{false};
    owner.Lock();
    std::thread render([&] {
        bStarted = true;
        spTween->AdvanceTime(100);
    });
    while (!bStarted)
        std::this_thread::yield();
    EXPECT_TRUE(spTarget->Writes().empty()) << "nothing written while the lock is held";
    owner.Unlock();
    render.join();
    EXPECT_EQ(spTarget->Get("x"), 100.0);
    EXPECT_TRUE(spTween->IsComplete());
}

// A seat restarts its fade on the message thread, under its stage's lock, while the render thread's juggler steps
// the same tween: the restart, its callbacks and counters never tear a step, and the last restart is what runs.
TEST(TweenWriteLock, ATweenRestartedOnAnotherThreadWhileItStepsRunsItsLastSetUp)
{
    CProbeLockOwner owner;
    auto spTarget = std::make_shared<CFakeDisplayObject>();
    spTarget->Define("x", 0.0);
    spTarget->Define("alpha", 1.0);
    auto spTween = std::make_shared<CTween>(spTarget, 20);
    spTween->SetWriteLock(&owner);
    CJuggler juggler;
    std::atomic<bool> bStop{false};
    std::atomic<int> nCompleted{0};
    std::thread render([&] {
        while (!bStop)
            juggler.AdvanceTime(3);
    });
    for (int i = 0; i < 300; ++i) {
        owner.Lock();
        spTween->Reset(spTarget, 5 + i % 20);
        spTween->SetWriteLock(&owner);
        spTween->Animate("x", CKtvVariant(static_cast<double>(i)));
        if (i % 3 == 0)
            spTween->ClearAnimates();
        spTween->FadeTo(0.5);
        spTween->SetRepeatCount(i % 2 + 1);
        spTween->SetDelay(i % 4);
        spTween->RegisterCompleteCallback([&nCompleted](const CKtvVariant&) { ++nCompleted; }, CKtvVariant(i));
        owner.Unlock();
        juggler.Add(spTween);
        std::this_thread::yield();
    }
    bStop = true;
    render.join();
    const int nBefore = nCompleted.load();
    juggler.AdvanceTime(1000);
    juggler.AdvanceTime(1000);
    EXPECT_TRUE(spTween->IsComplete());
    EXPECT_NEAR(spTarget->Get("x"), 299.0, 1e-9) << "the last set-up moved x";
    EXPECT_NEAR(spTarget->Get("alpha"), 0.5, 1e-9);
    EXPECT_LE(nCompleted.load() - nBefore, 1) << "the last set-up completes once at most after the stop";
    juggler.Purge();
}

namespace {

std::shared_ptr<CFakeDisplayObject> MakeUnlockedTarget()
{
    auto spTarget = std::make_shared<CFakeDisplayObject>();
    spTarget->Define("x", 0.0);
    return spTarget;
}

// Runs fn on its own thread and waits for it; a deadlock fails the run instead of hanging it.
void RunOnAnotherThreadOrFail(const std::function<void()>& fn)
{
    std::packaged_task<void()> task(fn);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        ADD_FAILURE() << "the other thread waited for the pass that waited for it";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    worker.join();
}

} // namespace

// A thread holding a stage's lock removes a tween whose step, on the render thread, waits for that very lock inside
// the juggler's pass. The removal must not wait for the pass, and the waiting step must leave what the lock holder
// wrote alone and complete nothing; taken in again, the tween runs on.
TEST(TweenWriteLock, RemovalByTheLockHolderNeverWaitsForAStepWaitingForTheLock)
{
    struct SCase {
        const char* pszName;
        bool bByObject;
    };
    const SCase cases[] = {{"removed by its target", true}, {"removed itself", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CJuggler juggler;
        CProbeLockOwner stage;
        auto spTarget = std::make_shared<CFakeDisplayObject>();
        spTarget->Define("x", 0.0);
        auto spTween = std::make_shared<CTween>(spTarget, 100);
        spTween->Animate("x", CKtvVariant(100.0));
        spTween->SetWriteLock(&stage);
        std::atomic<int> completions{0};
        spTween->RegisterCompleteCallback([&](const CKtvVariant&) { ++completions; }, CKtvVariant());
        juggler.Add(spTween);
        juggler.AdvanceTime(0); // taken in, not stepped

        std::atomic<bool> bLocked{false};
        std::promise<void> removed;
        std::future<void> fRemoved = removed.get_future();
        std::thread holder([&] {
            stage.Lock();
            bLocked = true;
            while (stage.Waiters() == 0)
                std::this_thread::yield(); // the render thread's step now waits for the lock inside the pass
            if (c.bByObject)
                juggler.RemoveTweensByObject(spTarget.get());
            else
                juggler.Remove(spTween);
            spTarget->SetPropertyValue("x", CKtvVariant(42.0));
            stage.Unlock();
            removed.set_value();
        });
        std::thread render([&] {
            while (!bLocked)
                std::this_thread::yield();
            juggler.AdvanceTime(50);
        });
        // A deadlock fails the run instead of hanging it.
        if (fRemoved.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
            ADD_FAILURE() << "the removal waited for the pass that waited for the lock";
            std::fflush(nullptr);
            std::_Exit(1);
        }
        holder.join();
        render.join();

        EXPECT_EQ(spTarget->Get("x"), 42.0) << "the waiting step wrote after the removal";
        juggler.AdvanceTime(100);
        EXPECT_FALSE(juggler.Contains(spTween));
        EXPECT_EQ(spTarget->Get("x"), 42.0);
        EXPECT_EQ(completions.load(), 0);

        juggler.Add(spTween);
        juggler.AdvanceTime(0);
        juggler.AdvanceTime(100);
        EXPECT_EQ(spTarget->Get("x"), 100.0);
        EXPECT_EQ(completions.load(), 1);
    }
}

// Removals by object queued during a pass cover the entries of then, not tweens added after the request.
TEST(TweenWriteLock, AQueuedRemovalByObjectSparesLaterAdditions)
{
    CJuggler juggler;
    auto spTarget = std::make_shared<CFakeDisplayObject>();
    spTarget->Define("x", 0.0);
    auto spOld = std::make_shared<CTween>(spTarget, 100);
    spOld->Animate("x", CKtvVariant(100.0));
    auto spNew = std::make_shared<CTween>(spTarget, 100);
    spNew->Animate("x", CKtvVariant(-100.0));
    juggler.Add(spOld);
    juggler.AdvanceTime(0);

    // Another thread during a pass: the entries are busy, so both calls are queued.
    auto spHook = std::make_shared<CCountingAnimateable>();
    spHook->m_fnHook = [&] {
        if (spHook->m_nSteps != 1)
            return;
        RunOnAnotherThreadOrFail([&] {
            juggler.RemoveTweensByObject(spTarget.get());
            juggler.Add(spNew);
        });
    };
    juggler.Add(spHook);
    juggler.AdvanceTime(0); // spOld's entry comes before the hook's
    juggler.Remove(spHook);
    EXPECT_FALSE(juggler.Contains(spOld));
    juggler.AdvanceTime(50);
    EXPECT_FALSE(juggler.Contains(spOld));
    EXPECT_TRUE(juggler.Contains(spNew));
    EXPECT_LT(spTarget->Get("x"), 0.0);
}

// Asked whether it holds a tween by a thread holding the lock the tween's step waits for inside a pass, the juggler
// answers without waiting for the pass: held, and not once it was removed.
TEST(TweenWriteLock, ContainsNeverWaitsForAStepWaitingForTheCallersLock)
{
    CJuggler juggler;
    CProbeLockOwner stage;
    auto spTarget = std::make_shared<CFakeDisplayObject>();
    spTarget->Define("x", 0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 100);
    spTween->Animate("x", CKtvVariant(100.0));
    spTween->SetWriteLock(&stage);
    auto spOther = std::make_shared<CTween>(MakeUnlockedTarget(), 100);
    juggler.Add(spTween);
    juggler.AdvanceTime(0);

    std::atomic<bool> bLocked{false};
    std::thread render([&] {
        while (!bLocked)
            std::this_thread::yield();
        juggler.AdvanceTime(50);
    });
    bool bHeld = false;
    bool bHeldAfterRemoval = true;
    bool bOtherHeld = true;
    RunOnAnotherThreadOrFail([&] {
        stage.Lock();
        bLocked = true;
        while (stage.Waiters() == 0)
            std::this_thread::yield();
        bHeld = juggler.Contains(spTween);
        bOtherHeld = juggler.Contains(spOther);
        juggler.Remove(spTween);
        bHeldAfterRemoval = juggler.Contains(spTween);
        stage.Unlock();
    });
    render.join();
    EXPECT_TRUE(bHeld);
    EXPECT_FALSE(bOtherHeld) << "never taken in";
    EXPECT_FALSE(bHeldAfterRemoval);
    juggler.AdvanceTime(0); // the queued removal is applied
    EXPECT_FALSE(juggler.Contains(spTween));
    EXPECT_EQ(spTarget->Get("x"), 0.0) << "the waiting step wrote nothing";
}

// A write-lock owner that shared pointers hold may go while its tween is still on the juggler (a stage removed
// while a slide runs): the next step neither locks nor writes through it, calls nothing back and leaves the juggler.
TEST(TweenWriteLock, AnOwnerThatWentTakesItsTweenOffTheJugglerUntouched)
{
    CJuggler juggler;
    auto spOwner = std::make_shared<CProbeLockOwner>();
    auto spTarget = std::make_shared<CFakeDisplayObject>();
    spTarget->Define("x", 0.0);
    auto spTween = std::make_shared<CTween>(spTarget, 100);
    spTween->Animate("x", CKtvVariant(100.0));
    spTween->SetWriteLock(spOwner.get());
    int nCompletions = 0;
    spTween->RegisterCompleteCallback([&](const CKtvVariant&) { ++nCompletions; }, CKtvVariant());
    juggler.Add(spTween);
    juggler.AdvanceTime(50);
    EXPECT_EQ(spTarget->Get("x"), 50.0) << "stepped under its owner's lock while the owner lives";

    spOwner.reset();
    juggler.AdvanceTime(60);
    juggler.AdvanceTime(0);
    EXPECT_FALSE(juggler.Contains(spTween));
    EXPECT_EQ(spTarget->Get("x"), 50.0);
    EXPECT_EQ(nCompletions, 0);
}


namespace {

// Records, at every write, whether the owner it is pointed at holds its lock on the writing thread.
class CCurrentOwnerProbe : public CFakeDisplayObject {
public:
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override
    {
        m_vecHeld.push_back(m_pOwner && m_pOwner->IsHeldByThisThread());
        CFakeDisplayObject::SetPropertyValue(name, value);
    }
    CProbeLockOwner* m_pOwner = nullptr;
    std::vector<bool> m_vecHeld;
};

} // namespace

// A seat sets its stage as the write lock at every fade: set again, the lock is the last owner's whatever came
// before, including an owner that went while another took its place, perhaps at its very address.
TEST(TweenWriteLock, TheLastOwnerSetIsTheOneAStepLocksWhateverWasSetBefore)
{
    enum class EBefore { SAME, OTHER, GONE_AND_REPLACED, NONE_AFTER };
    struct SCase {
        const char* pszName;
        EBefore eBefore;
    };
    const SCase cases[] = {
        {"the same owner again", EBefore::SAME},
        {"another owner", EBefore::OTHER},
        {"an owner gone and another made", EBefore::GONE_AND_REPLACED},
        {"no owner after one", EBefore::NONE_AFTER},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto spTarget = std::make_shared<CCurrentOwnerProbe>();
        spTarget->Define("x", 0.0);
        auto spTween = std::make_shared<CTween>(spTarget, 100);
        spTween->Animate("x", CKtvVariant(100.0));
        // The owners live in storage of the test's own, so one that goes leaves its address to the next.
        alignas(CProbeLockOwner) unsigned char aStorage[2][sizeof(CProbeLockOwner)];
        const auto make = [&aStorage](int nSlot) {
            return std::shared_ptr<CProbeLockOwner>(new (aStorage[nSlot]) CProbeLockOwner,
                                                    [](CProbeLockOwner* p) { p->~CProbeLockOwner(); });
        };
        auto spFirst = make(0);
        spTween->SetWriteLock(spFirst.get());
        std::shared_ptr<CProbeLockOwner> spLast = spFirst;
        if (c.eBefore == EBefore::OTHER) {
            spLast = make(1);
        } else if (c.eBefore == EBefore::GONE_AND_REPLACED) {
            spFirst.reset();
            spLast.reset();
            spLast = make(0);
        } else if (c.eBefore == EBefore::NONE_AFTER) {
            spLast.reset();
        }
        spTween->SetWriteLock(spLast.get());
        spTarget->m_pOwner = spLast.get();
        CJuggler juggler;
        juggler.Add(spTween);
        std::thread([&] { juggler.AdvanceTime(50); }).join();
        EXPECT_TRUE(juggler.Contains(spTween)) << "a live owner keeps its tween";
        EXPECT_EQ(spTarget->Get("x"), 50.0);
        ASSERT_EQ(spTarget->m_vecHeld.size(), 1u);
        EXPECT_EQ(spTarget->m_vecHeld[0], spLast != nullptr);
        juggler.Purge();
    }
}
