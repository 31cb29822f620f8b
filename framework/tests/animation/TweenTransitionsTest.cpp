// Easing curves by name: values of every default curve at sample points, their special points, and the
// registry's handling of unknown and replaced names.

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/tests/support/CFakeDisplayObject.h"

using libzarn::CTweenTransitions;

namespace {

// One curve with its sample points. The name is both look-up key and failure label, so its
// spelling and case must match the registered one.
struct SEasingCase {
    const char* name;
    std::vector<std::pair<double, double>> points; // (t, value)
};

// Reference values computed independently from the closed forms of the curves.
const std::vector<SEasingCase> kEasingTable = {
    {"linear", {{0.0, 0.0}, {0.2, 0.2}, {0.5, 0.5}, {0.7, 0.7}, {1.0, 1}}},
    {"easeIn", {{0.0, 0.0}, {0.2, 0.008}, {0.5, 0.125}, {0.7, 0.343}, {1.0, 1}}},
    {"easeOut", {{0.0, 0.0}, {0.2, 0.488}, {0.5, 0.875}, {0.7, 0.973}, {1.0, 1}}},
    {"easeInOut", {{0.0, 0.0}, {0.2, 0.032}, {0.5, 0.5}, {0.7, 0.892}, {1.0, 1}}},
    {"easeOutIn", {{0.0, 0.0}, {0.2, 0.392}, {0.5, 0.5}, {0.7, 0.532}, {1.0, 1}}},
    {"easeInBack", {{0.0, 0.0}, {0.2, -0.0464505615234375}, {0.5, -0.0876975059509277}, {0.7, 0.0928677330017089}, {1.0, 1}}},
    {"easeOutBack", {{0.0, 2.22044604925031e-16}, {0.2, 0.70580224}, {0.5, 1.0876975}, {0.7, 1.08019954}, {1.0, 1}}},
    {"easeInOutBack", {{0.0, 0.0}, {0.2, -0.0496758422851563}, {0.5, 0.5}, {0.7, 1.01451376}, {1.0, 1}}},
    {"easeOutInBack", {{0.0, 1.11022302462516e-16}, {0.2, 0.51451376}, {0.5, 0.5}, {0.7, 0.450324157714844}, {1.0, 1}}},
    {"easeInElastic", {{0.0, 0.0}, {0.2, -0.0019531272523092}, {0.5, -0.0156250112615468}, {0.7, 0.124999999999996}, {1.0, 1}}},
    {"easeOutElastic", {{0.0, 0.0}, {0.2, 1.12500003603695}, {0.5, 1.01562501126155}, {0.7, 1.00390624605846}, {1.0, 1}}},
    {"easeInOutElastic", {{0.0, 0.0}, {0.2, 0.00781249999999903}, {0.5, 0.5}, {0.7, 1.01562499099076}, {1.0, 1}}},
    {"easeOutInElastic", {{0.0, 0.0}, {0.2, 0.515624990990761}, {0.5, 0.5}, {0.7, 0.507812499999999}, {1.0, 1}}},
    {"easeInBounce", {{0.0, 0.0}, {0.2, 0.0600000000000001}, {0.5, 0.234375}, {0.7, 0.319375}, {1.0, 1}}},
    {"easeOutBounce", {{0.0, 0.0}, {0.2, 0.3025}, {0.5, 0.765625}, {0.7, 0.930625}, {1.0, 1}}},
    {"easeInOutBounce", {{0.0, 0.0}, {0.2, 0.11375}, {0.5, 0.5}, {0.7, 0.955}, {1.0, 1}}},
    {"easeOutInBounce", {{0.0, 0.0}, {0.2, 0.455}, {0.5, 0.5}, {0.7, 0.61375}, {1.0, 1}}},
    {"easeInCubic", {{0.0, 0.0}, {0.2, 0.008}, {0.5, 0.125}, {0.7, 0.343}, {1.0, 1}}},
    {"easeOutCubic", {{0.0, 0.0}, {0.2, 0.488}, {0.5, 0.875}, {0.7, 0.973}, {1.0, 1}}},
    {"easeInOutCubic", {{0.0, 0.0}, {0.2, 0.032}, {0.5, 0.5}, {0.7, 0.892}, {1.0, 1}}},
    {"easeInOutSine", {{0.0, 0.0}, {0.2, 0.0954915028125263}, {0.5, 0.5}, {0.7, 0.793892626146236}, {1.0, 1}}},
    {"easeInQuint", {{0.0, 0.0}, {0.2, 0.00032}, {0.5, 0.03125}, {0.7, 0.16807}, {1.0, 1}}},
    {"easeOutQuint", {{0.0, 0.0}, {0.2, 0.67232}, {0.5, 0.96875}, {0.7, 0.99757}, {1.0, 1}}},
    {"easeInOutQuint", {{0.0, 0.0}, {0.2, 0.00512}, {0.5, 0.5}, {0.7, 0.96112}, {1.0, 1}}},
};

class TweenTransitionsTest : public ::testing::Test {
protected:
    // The registry is static and shared by the whole process, so each test starts from the
    // defaults. RegisterDefaults also drops names a test added, which the exact counts below
    // depend on.
    void SetUp() override { CTweenTransitions::RegisterDefaults(); }
    void TearDown() override { CTweenTransitions::RegisterDefaults(); }
};

TEST_F(TweenTransitionsTest, EveryDefaultNameGivesItsCurve)
{
    // Ties the table to the registry: together with the count at the end, a default curve added
    // without a row here fails the test.
    ASSERT_EQ(kEasingTable.size(), 24u);
    for (const SEasingCase& c : kEasingTable) {
        CTweenTransitions::TransitionFunc f = CTweenTransitions::GetTransition(c.name);
        ASSERT_TRUE(f) << c.name;
        for (const auto& [t, expected] : c.points)
            EXPECT_NEAR(f(t), expected, 1e-9) << c.name << " at " << t;
    }
    // Looking the defaults up added nothing.
    EXPECT_EQ(CTweenTransitions::GetTransitionsCount(), 24u);
}

TEST_F(TweenTransitionsTest, SpecialPoints)
{
    auto at = [](const char* name, double t) { return CTweenTransitions::GetTransition(name)(t); };
    // 6/11 and 9/11 are the low points between rebounds, where the squared term of the bounce is
    // zero and only its offset remains. At 0.5 the same arc is still slightly higher, 0.765625 in
    // the table.
    EXPECT_DOUBLE_EQ(at("easeOutBounce", 0.5454545454545454), 0.75);
    EXPECT_DOUBLE_EQ(at("easeOutBounce", 0.8181818181818182), 0.9375);
    // The closed form t * t * (2.70158 * t - 1.70158) at t = 0.5: (1.35079 - 1.70158) * 0.25 =
    // -0.0877, below zero because the curve first pulls back.
    EXPECT_NEAR(at("easeInBack", 0.5), (2.701580047607422 * 0.5 - 1.7015800476074219) * 0.25, 1e-15);
    EXPECT_NEAR(at("easeInBack", 0.5), -0.0876975059509277, 1e-13);
    EXPECT_NEAR(at("easeOutBack", 0.5), 1.0876975, 1e-12);
    // The in and out back curves are not exact mirror images: their constants differ in the eighth digit.
    EXPECT_GT(std::fabs(at("easeOutBack", 0.5) - (1.0 - at("easeInBack", 0.5))), 1e-10);
    EXPECT_EQ(at("easeInOutElastic", 0.5), 0.5);
    EXPECT_EQ(at("easeInElastic", 1.0), 1.0);
    EXPECT_EQ(at("easeOutElastic", 0.0), 0.0);
    EXPECT_DOUBLE_EQ(at("easeInOutQuint", 0.5), 0.5);
    // nextafter gives the largest double below 0.5, so with the line above both sides of the join
    // are checked and a jump between the halves would show.
    EXPECT_NEAR(at("easeInOutQuint", std::nextafter(0.5, 0.0)), 0.5, 1e-12);
    EXPECT_EQ(at("easeOutCubic", 1.0), 1.0);
}

TEST_F(TweenTransitionsTest, EndPointsOfEveryCurve)
{
    for (const SEasingCase& c : kEasingTable) {
        auto f = CTweenTransitions::GetTransition(c.name);
        // Not an exact comparison: easeOutBack starts at about 2.2e-16 and easeOutInBack at
        // 1.1e-16, as the table shows.
        EXPECT_NEAR(f(0.0), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(f(1.0), 1.0, 1e-12) << c.name;
    }
}

TEST_F(TweenTransitionsTest, UnknownNameGivesEmptyFunctionAndAddsNothing)
{
    // Easing names come with definitions: a stream of unknown ones must not grow the registry.
    EXPECT_FALSE(CTweenTransitions::GetTransition("EaseIn"));
    // Asked twice because the first miss must not leave an entry that the second look-up finds.
    // The name differs from the default easeIn in case alone.
    EXPECT_FALSE(CTweenTransitions::GetTransition("EaseIn"));
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(CTweenTransitions::GetTransition("curve" + std::to_string(i)));
    EXPECT_FALSE(CTweenTransitions::GetTransition(""));
    EXPECT_EQ(CTweenTransitions::GetTransitionsCount(), 24u);
    // A name looked up before it was registered is found once it is.
    CTweenTransitions::Register("EaseIn", &CTweenTransitions::EaseOut);
    // Compared at 0.5, where EaseOut gives 0.875 and easeIn 0.125, so a match that ignored case
    // would fail.
    EXPECT_EQ(CTweenTransitions::GetTransition("EaseIn")(0.5), CTweenTransitions::EaseOut(0.5));
    EXPECT_EQ(CTweenTransitions::GetTransitionsCount(), 25u);
}

TEST_F(TweenTransitionsTest, RegisterReplacesAndRegisterDefaultsRestores)
{
    CTweenTransitions::Register("linear", [](double) { return 0.25; });
    EXPECT_EQ(CTweenTransitions::GetTransition("linear")(0.9), 0.25);
    CTweenTransitions::Register("myCurve", [](double x) { return x * x; });
    EXPECT_EQ(CTweenTransitions::GetTransition("myCurve")(0.5), 0.25);
    // One call does both things: it restores the replaced name and removes the added one.
    CTweenTransitions::RegisterDefaults();
    EXPECT_EQ(CTweenTransitions::GetTransition("linear")(0.9), 0.9);
    EXPECT_FALSE(CTweenTransitions::GetTransition("myCurve"));
}

TEST_F(TweenTransitionsTest, EaseCombinedSplitsAtOneHalf)
{
    auto first = [](double x) { return x; };
    auto second = [](double x) { return x * x; };
    // Each half runs its curve over the full range 0 to 1 and scales the result to half height. At
    // 0.25 that is 0.5 * first(0.5) = 0.25; at 0.75 it is 0.5 + 0.5 * second(0.5) = 0.5 + 0.125 =
    // 0.625. At 0.5 both formulas give 0.5, so the curve has no gap there.
    EXPECT_DOUBLE_EQ(CTweenTransitions::EaseCombined(first, second, 0.25), 0.25);
    EXPECT_DOUBLE_EQ(CTweenTransitions::EaseCombined(first, second, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(CTweenTransitions::EaseCombined(first, second, 0.75), 0.625);
}

TEST_F(TweenTransitionsTest, AThreadThatLookedANameUpSeesLaterChangesMadeOnAnother)
{
    // The looking thread reads "linear" once per step, each time after the main thread's change of that step.
    double seen[3] = {-1.0, -1.0, -1.0};
    std::mutex mutex;
    std::condition_variable cv;
    // nStep counts the changes made and nDone the reads finished; the mutex guards both, as well
    // as seen.
    int nStep = 0;
    int nDone = 0;
    std::thread looker([&] {
        for (int step = 0; step < 3; ++step) {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate keeps the thread from missing a step announced before it began to
            // wait, and from reading twice in one step.
            cv.wait(lock, [&] { return nStep > step; });
            const auto fn = CTweenTransitions::GetTransition("linear");
            seen[step] = fn ? fn(0.5) : -2.0;
            nDone = step + 1;
            cv.notify_all();
        }
    });
    // Makes one change and returns when the looking thread has read it. The change happens under
    // the mutex, so it never overlaps a look-up, and the wait releases the mutex to let the looker
    // in.
    auto step = [&](auto change) {
        std::unique_lock<std::mutex> lock(mutex);
        change();
        ++nStep;
        cv.notify_all();
        cv.wait(lock, [&] { return nDone == nStep; });
    };
    // A step without a change makes the thread look up the default first, so anything it kept from
    // that look-up would be out of date in the next step.
    step([] {});
    step([] { CTweenTransitions::Register("linear", [](double) { return 0.75; }); });
    step([] { CTweenTransitions::RegisterDefaults(); });
    looker.join();
    EXPECT_EQ(seen[0], 0.5);
    EXPECT_EQ(seen[1], 0.75) << "the replacement reaches a thread that had looked the name up";
    EXPECT_EQ(seen[2], 0.5) << "and so does the restore";
}

// A tween restarted keeps the easing it looked up only while its name and the registry stay the same: each restart
// must ease as a fresh tween made with that name would.
TEST_F(TweenTransitionsTest, ARestartedTweenEasesAsAFreshTweenWithTheSameName)
{
    struct SRestart {
        std::function<void()> fnChange;
        const char* pszName;
    };
    // The rows build on each other, since a change stays in force until the next one. They cover
    // the same name with nothing changed, the same name after a new registration, a switch of
    // names, an unknown name and a restore. At t = 0.4 the default linear gives 0.4 and x * x
    // gives 0.16, so a kept old function shows up as a different x.
    const std::vector<SRestart> vecRestarts = {
        {[] {}, "linear"},
        {[] {}, "linear"},
        {[] {}, "easeIn"},
        {[] {}, "easeIn"},
        {[] { CTweenTransitions::Register("easeIn", [](double) { return 0.25; }); }, "easeIn"},
        {[] {}, "linear"},
        {[] { CTweenTransitions::Register("linear", [](double x) { return x * x; }); }, "linear"},
        {[] {}, "unknown"},
        {[] {}, "linear"},
        {[] { CTweenTransitions::RegisterDefaults(); }, "linear"},
        {[] {}, "easeIn"},
    };
    auto spKept = std::make_shared<CFakeDisplayObject>();
    spKept->Define("x", 0.0);
    auto spTween = std::make_shared<CTween>(spKept, 100, "linear");
    for (size_t i = 0; i < vecRestarts.size(); ++i) {
        SCOPED_TRACE(i);
        vecRestarts[i].fnChange();
        // Both tweens must start from the same x, so the value left by the last round is cleared
        // before the restart.
        spKept->Define("x", 0.0);
        spTween->Reset(spKept, 100, vecRestarts[i].pszName);
        spTween->Animate("x", CKtvVariant(100.0));
        spTween->AdvanceTime(40);
        auto spFresh = std::make_shared<CFakeDisplayObject>();
        spFresh->Define("x", 0.0);
        auto spFreshTween = std::make_shared<CTween>(spFresh, 100, vecRestarts[i].pszName);
        spFreshTween->Animate("x", CKtvVariant(100.0));
        spFreshTween->AdvanceTime(40);
        EXPECT_EQ(spKept->Get("x"), spFresh->Get("x")) << vecRestarts[i].pszName;
    }
}

TEST_F(TweenTransitionsTest, ConcurrentLookUpsAndRegistrations)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([i] {
            for (int k = 0; k < 200; ++k) {
                EXPECT_TRUE(CTweenTransitions::GetTransition(CTweenTransitions::EASE_OUT_BOUNCE));
                // Misses run beside the writes and must add nothing; k % 10 repeats the same ten
                // names, so thread 2 asks for unknown2000 to unknown2009.
                CTweenTransitions::GetTransition("unknown" + std::to_string(i * 1000 + k % 10));
                CTweenTransitions::Register("extra" + std::to_string(i), &CTweenTransitions::Linear);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // Each thread registers one name of its own 200 times. Repeats replace the entry, so four
    // threads add four names and the total is 28.
    EXPECT_EQ(CTweenTransitions::GetTransitionsCount(), 24u + 4u);
}

} // namespace
