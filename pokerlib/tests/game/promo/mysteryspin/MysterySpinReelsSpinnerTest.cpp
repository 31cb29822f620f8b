// The slot's reels spinner on a stage of the headless root window, its reels and tweens stepped by the test and
// its delayed starts on a juggler of the test: configuration refusals, staggered starts, spin times, forced
// symbols, tween rewriting, stops held through a kickback, whole spins with their messages, curvature.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/game/promo/mysteryspin/MysterySpinMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

using ketra_mysteryspin::CMysterySpinReelsSpinner;

// Three reels, each a tween object around its reel animation; the kickback dips three frames back and returns.
constexpr const char* kSlotMachine = R"({"type": "group", "id": "mysteryspinSlotMachineGroup", "width": 300,
    "height": 300, "children": [
    {"type": "tweenanimation", "id": "mysteryspinSlotMachineReel0", "play": false, "tweens": [{"time": 0}],
     "children": [{"type": "reelanimation", "id": "mysteryspinSlotMachineReelAnimation0", "width": 100,
                   "height": 300}]},
    {"type": "tweenanimation", "id": "mysteryspinSlotMachineReel1", "play": false, "tweens": [{"time": 0}],
     "children": [{"type": "reelanimation", "id": "mysteryspinSlotMachineReelAnimation1", "width": 100,
                   "height": 300}]},
    {"type": "tweenanimation", "id": "mysteryspinSlotMachineReel2", "play": false, "tweens": [{"time": 0}],
     "children": [{"type": "reelanimation", "id": "mysteryspinSlotMachineReelAnimation2", "width": 100,
                   "height": 300}]}]})";

// 20 symbols a strip at 20 symbols a second and 10 frames a symbol: 200 frames and a 1000 ms cycle per reel.
constexpr const char* kBaseConfiguration = R"("symbolSetSize": 40, "reelsCount": 3, "visibleReelRowsCount": 3,
    "animationFramesPerSymbol": 10, "animationSymbolsPerSecond": 20, "reelSymbolFrameWidth": 100,
    "reelSymbolFrameHeight": 100, "defReelSymbol": {"type": "group", "width": 100, "height": 100},
    "reelsKickbackTweens": [{"time": 0, "frame": 0}, {"time": 100, "frame": -3}, {"time": 200, "frame": 0}],
    "reelsSettleBackTweens": [{"time": 0, "frame": 0}, {"time": 60, "frame": 2}, {"time": 120, "frame": 0}])";

// Opens the spinner's protected calculations to the tests and gives it a juggler of its own.
// Delayed reel starts then fall due only when a test advances that juggler.
class CTestSpinner : public CMysterySpinReelsSpinner {
public:
    using CMysterySpinReelsSpinner::CalculateReelSpinDuration;
    using CMysterySpinReelsSpinner::CalculateReelSymbolCurvaturePosOffset;
    using CMysterySpinReelsSpinner::CalculateReelSymbolCurvatureScaleMultiplier;
    using CMysterySpinReelsSpinner::HackReelSymbols;
    using CMysterySpinReelsSpinner::HasAnticipationPhase;
    using CMysterySpinReelsSpinner::SetupReelFrameTweensAnimation;
    using CMysterySpinReelsSpinner::STweenObject;

    libzarn::CJuggler& Juggler() { return m_juggler; }

protected:
    libzarn::IJuggler* GetKickbackJuggler() const override { return &m_juggler; }

private:
    // Mutable because the const getter hands it out through a non-const pointer.
    mutable libzarn::CJuggler m_juggler;
};

// Twenty consecutive symbols, so a symbol names both its strip and its index: 209 can only be
// index 9 of the strip that starts at 200.
std::vector<int32_t> SlotStrip(int32_t nOffset)
{
    std::vector<int32_t> vec;
    for (int32_t i = 0; i < 20; ++i)
        vec.push_back(nOffset + i);
    return vec;
}

// Holds one stage and one spinner, both rebuilt by each Make. Time moves only through Advance,
// which makes states and stop times repeatable; messages still travel over the window and are
// collected by the recorder.
class MysterySpinReelsSpinnerTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spRecorder = std::make_shared<CMessageRecorder>();
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // The spinner goes before the stage whose objects it drives. The queue is drained while
        // the recorder is still registered, and the recorder leaves last.
        m_spSpinner.reset();
        m_upStage.reset();
        EXPECT_TRUE(DrainWindowMessages(CHeadlessFramework::RootWindow()));
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
    }

    // A new stage and spinner of the base configuration plus the extra keys; false when Create refused.
    bool Make(const std::string& strExtra, bool bShow = true)
    {
        // The old spinner is released before its stage is replaced. A refused Create below leaves
        // the new spinner in the member, so that a test can still call it.
        m_spSpinner.reset();
        m_upStage = std::make_unique<CViewStage>();
        m_spContainer = m_upStage->Add(kSlotMachine);
        if (!m_spContainer)
            return false;
        m_vecStepped.clear();
        // Lists each tween object before the reel animation inside it, so in one step the tween is
        // updated first and its reel after it.
        for (int r = 0; r < 3; ++r)
            for (const std::string& strId : {"mysteryspinSlotMachineReel" + std::to_string(r),
                                            "mysteryspinSlotMachineReelAnimation" + std::to_string(r)}) {
                auto spObject = m_upStage->Find(strId.c_str());
                // Takes the object off the stage's own frame updates. Otherwise it would get time
                // from the stage as well as from Advance, and the expected times would not hold.
                m_upStage->Stage()->UnregisterForUpdateFrameCall(spObject.get());
                m_vecStepped.push_back(spObject);
            }
        CKtvVariant variables;
        // strExtra follows the base keys and so must start with a comma. Some tests repeat a base
        // key there, such as visibleReelRowsCount, and count on the later value winning.
        ktvpokerlib::dbread::ParseJsonText(
            R"({"slotMachineReelsSpinnerConfiguration": {)" + std::string(kBaseConfiguration) + strExtra + "}}",
            variables);
        CKtvObject definitions;
        definitions.AddParameter("variables", variables);
        m_spSpinner = std::make_shared<CTestSpinner>();
        if (!m_spSpinner->Create(m_spContainer, &definitions))
            return false;
        m_spSpinner->SetReelStrips({SlotStrip(100), SlotStrip(200), SlotStrip(300)});
        // With bShow false the spinner is created but not shown, which lets a test replace the
        // strips first or check that a hidden spinner does not start.
        return !bShow || m_spSpinner->Show(true);
    }
    libzarn::CReelAnimation* Reel(int r)
    {
        return dynamic_cast<libzarn::CReelAnimation*>(
            m_upStage->Find(("mysteryspinSlotMachineReelAnimation" + std::to_string(r)).c_str()).get());
    }
    // Frames of 20 ms: the juggler first, then every tween and reel, each step under the stage lock.
    void Advance(long long llMs)
    {
        // Time moves in whole frames, so a value that is no multiple of 20 is rounded up, and 0
        // does nothing.
        for (long long llDone = 0; llDone < llMs; llDone += 20) {
            ktvpokerlib::CKtvStageLock lock(m_upStage->Stage());
            // The juggler comes first so that a start falling due in this step is made before the
            // tweens receive the step's time.
            m_spSpinner->Juggler().AdvanceTime(20);
            for (const auto& spObject : m_vecStepped)
                spObject->UpdateFrame(20);
        }
    }
    std::vector<int> States()
    {
        std::vector<int> vec;
        for (int r = 0; r < m_spSpinner->GetReelsCount(); ++r)
            vec.push_back(m_spSpinner->GetReelState(r));
        return vec;
    }
    bool SpinUntilCompleted()
    {
        // The limit of 1000 frames, 20 seconds of spin time, turns a spin that never ends into a
        // failed test instead of an endless loop.
        for (int i = 0; i < 1000 && m_spSpinner->IsSpinning(); ++i)
            Advance(20);
        return !m_spSpinner->IsSpinning();
    }

    std::unique_ptr<CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    // The tween objects and reel animations taken off the stage's updates, in the order Advance
    // steps them. The shared pointers keep them alive between steps.
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecStepped;
    std::shared_ptr<CTestSpinner> m_spSpinner;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
};

// A speed, a reel count or a frame count that would leave nothing to turn must be refused in
// Create, before the values are used in any timing.
TEST_F(MysterySpinReelsSpinnerTest, CreateRefusesConfigurationsThatCannotTurn)
{
    struct SCase {
        const char* pszExtra;
        bool bCreated;
    };
    // Zero, negative and non-numeric speeds are refused alike. The reel count is limited on both
    // sides: 17 is too many, while a single reel is still accepted.
    const SCase aCases[] = {
        {"", true},
        {R"(, "animationSymbolsPerSecond": 0)", false},
        {R"(, "animationSymbolsPerSecond": -4)", false},
        {R"(, "animationSymbolsPerSecond": "fast")", false},
        {R"(, "reelsCount": 0)", false},
        {R"(, "reelsCount": -3)", false},
        {R"(, "reelsCount": 17)", false},
        {R"(, "reelsCount": 1)", true},
        {R"(, "animationFramesPerSymbol": 0)", false},
    };
    for (const SCase& c : aCases) {
        // The created spinners must refuse the start too, because Make was told not to show them.
        EXPECT_EQ(Make(c.pszExtra, false), c.bCreated) << c.pszExtra;
        // A refused spinner never starts.
        EXPECT_FALSE(m_spSpinner->StartSpin()) << c.pszExtra;
    }
    // Without a configuration, without definitions or without a container, Create must return
    // false instead of using what is not there.
    CTestSpinner spinner;
    CKtvObject empty;
    EXPECT_FALSE(spinner.Create(m_spContainer, &empty));
    EXPECT_FALSE(spinner.Create(m_spContainer, nullptr));
    EXPECT_FALSE(spinner.Create(nullptr, &empty));
}

TEST_F(MysterySpinReelsSpinnerTest, LaterReelsKickBackAfterTheirDelay)
{
    // llAdvance counts from the step before, not from the start of the spin; the states are those
    // expected after that advance.
    struct SStep {
        long long llAdvance;
        std::vector<int> vecStates;
    };
    struct SCase {
        int nDelay;
        std::vector<SStep> vecSteps;
    };
    using S = CMysterySpinReelsSpinner::SReelState;
    // The kickback takes 200 ms. With a delay of 200 the reels start at 0, 200 and 400 ms, so each
    // one starts as the one before it begins to spin, and at 600 ms the last is through. A
    // negative delay acts like 0: the three reels start together.
    const SCase aCases[] = {
        {200,
         {{0, {S::Kickback, S::DelayedKickback, S::DelayedKickback}},
          {180, {S::Kickback, S::DelayedKickback, S::DelayedKickback}},
          {20, {S::Spinning, S::Kickback, S::DelayedKickback}},
          {200, {S::Spinning, S::Spinning, S::Kickback}},
          {200, {S::Spinning, S::Spinning, S::Spinning}}}},
        {0, {{0, {S::Kickback, S::Kickback, S::Kickback}}, {200, {S::Spinning, S::Spinning, S::Spinning}}}},
        {-5, {{0, {S::Kickback, S::Kickback, S::Kickback}}}},
    };
    for (const SCase& c : aCases) {
        ASSERT_TRUE(Make(R"(, "reelSpinDelayBetweenStartsMs": )" + std::to_string(c.nDelay)));
        ASSERT_TRUE(m_spSpinner->StartSpin());
        // A refused second start must also leave the running one alone: the states checked below
        // are those of the first.
        EXPECT_FALSE(m_spSpinner->StartSpin()) << "a second start during the spin";
        long long llAt = 0;
        for (const SStep& step : c.vecSteps) {
            Advance(step.llAdvance);
            llAt += step.llAdvance;
            EXPECT_EQ(States(), step.vecStates) << c.nDelay << " at " << llAt;
        }
    }
    // Hiding cancels the starts still waiting.
    ASSERT_TRUE(Make(R"(, "reelSpinDelayBetweenStartsMs": 200)"));
    ASSERT_TRUE(m_spSpinner->StartSpin());
    // Returns true for the change to hidden and false when the spinner is hidden already.
    EXPECT_TRUE(m_spSpinner->Show(false));
    EXPECT_FALSE(m_spSpinner->Show(false));
    // 600 ms would be enough for both waiting starts, due at 200 and 400 ms, so reels 1 and 2
    // still in the delayed state show that the starts were cancelled.
    Advance(600);
    EXPECT_EQ(m_spSpinner->GetReelState(1), CMysterySpinReelsSpinner::DelayedKickback);
    EXPECT_EQ(m_spSpinner->GetReelState(2), CMysterySpinReelsSpinner::DelayedKickback);
}

// Checks the pure time calculation without turning a reel: the initial time, plus one gap for each
// earlier stop, plus the anticipation time for the last reel.
TEST_F(MysterySpinReelsSpinnerTest, SpinTimesFollowTheStopOrderTheAnticipationAndOneWindowHeight)
{
    struct SCase {
        const char* pszTimes;
        bool bAnticipation;
        std::vector<int32_t> vecDurations;
    };
    // With 1000 and 500 ms the reels get 1000, 1500 and 2000 ms; anticipation adds its 1500 ms to
    // the last one alone, giving 3500. Times below one window height are raised to it: 30 rows at
    // 20 symbols a second need 1500 ms, and the later stops add their 10 ms to that.
    const SCase aCases[] = {
        {R"("reelSpinInitialDurationMs": 1000, "reelSpinTimeBetweenStopsMs": 500, "reelSpinAnticipationDurationMs": 1500)",
         false, {1000, 1500, 2000}},
        {R"("reelSpinInitialDurationMs": 1000, "reelSpinTimeBetweenStopsMs": 500, "reelSpinAnticipationDurationMs": 1500)",
         true, {1000, 1500, 3500}},
        // One window height is 1000 / 20 x 3 = 150 ms; the first reel's time then counts as the base.
        {R"("reelSpinInitialDurationMs": 10, "reelSpinTimeBetweenStopsMs": 10, "reelSpinAnticipationDurationMs": 0)",
         false, {150, 160, 170}},
        {R"("reelSpinInitialDurationMs": 10, "reelSpinTimeBetweenStopsMs": 10, "visibleReelRowsCount": 30)", false,
         {1500, 1510, 1520}},
    };
    for (const SCase& c : aCases) {
        ASSERT_TRUE(Make(std::string(", ") + c.pszTimes));
        // Each reel's index is also its place in the stop order here, so k is passed for both.
        std::vector<int32_t> vecDurations;
        for (int32_t k = 0; k < 3; ++k)
            vecDurations.push_back(m_spSpinner->CalculateReelSpinDuration(k, k, c.bAnticipation));
        EXPECT_EQ(vecDurations, c.vecDurations) << c.pszTimes << " " << c.bAnticipation;
    }
}

// Before a stop the symbols around the landing place are overwritten with those around the
// server's stop, so the reel can land where it is and still show the right picture.
TEST_F(MysterySpinReelsSpinnerTest, ForcedSymbolsSurroundTheServersStopWithWrapAround)
{
    struct SCase {
        int32_t nStop;
        int32_t nSymbolIndex;
        int nRows;
        std::vector<std::pair<int, int32_t>> vecWritten; // strip index, symbol written there
    };
    // The write covers the visible rows and one more at either end. For stop 1 at index 10 with 3
    // rows, indices 8 to 12 get the server strip's positions 19, 0, 1, 2 and 3, that is 119, 100,
    // 101, 102 and 103. Both the source and the target index wrap. By the same count -1 rows leave
    // one symbol and -2 none.
    const SCase aCases[] = {
        {1, 10, 3, {{8, 119}, {9, 100}, {10, 101}, {11, 102}, {12, 103}}},
        {0, 1, 3, {{19, 118}, {0, 119}, {1, 100}, {2, 101}, {3, 102}}},
        {19, 18, 1, {{17, 118}, {18, 119}, {19, 100}}},
        {7, 3, -1, {{3, 107}}},
        {7, 3, -2, {}},
    };
    for (const SCase& c : aCases) {
        ASSERT_TRUE(Make(R"(, "visibleReelRowsCount": )" + std::to_string(c.nRows)));
        // The reel's own strip differs from the server's, so every write shows.
        ASSERT_TRUE(Reel(0)->SetReelStrip(std::vector<int>(20, 0), 0));
        // Only the first stop matters, as the symbols are forced for reel 0.
        m_spSpinner->SetReelSymbolIdxs({c.nStop, 0, 0});
        m_spSpinner->HackReelSymbols(Reel(0), 0, c.nSymbolIndex);
        // Starts from the zeros the reel was given and puts in the listed writes, so a write
        // outside the expected range fails as well as a missing one.
        std::vector<int> vecExpected(20, 0);
        for (const auto& [nIndex, nSymbol] : c.vecWritten)
            vecExpected[static_cast<size_t>(nIndex)] = nSymbol;
        EXPECT_EQ(Reel(0)->GetReelStrip(), vecExpected) << c.nStop << " " << c.nRows;
    }
}

// Configured tweens hold frames relative to their own first key. They are shifted so that the
// first key falls on the frame where the reel stands, which keeps the reel from jumping when the
// tween starts.
TEST_F(MysterySpinReelsSpinnerTest, TweenListsAreMovedToTheReelsFrame)
{
    struct SCase {
        const char* pszTweens;
        int32_t nBase;
        bool bRewritten;
        std::vector<std::pair<int, int>> vecFrames; // tween time, reel frame shown
    };
    // A frame becomes base plus its distance from the first frame: base 60 with keys 10 and 7
    // gives 60 and 57. A key without a frame, like the alpha key at 80 ms, is allowed and does not
    // disturb the others. A frame that is no number, or an entry that is no object, refuses the
    // list.
    const SCase aCases[] = {
        {R"([{"time": 0, "frame": 0}, {"time": 50, "frame": -3}, {"time": 80, "alpha": 1}, {"time": 100, "frame": 0}])",
         120, true, {{0, 120}, {50, 117}, {100, 120}}},
        {R"([{"time": 0, "frame": 10}, {"time": 100, "frame": 7}])", 60, true, {{0, 60}, {100, 57}}},
        {R"([{"time": 0, "frame": 0}, {"time": 100, "frame": "x"}])", 60, false, {}},
        {R"([{"time": 0, "frame": 0}, 5])", 60, false, {}},
    };
    for (const SCase& c : aCases) {
        // A fresh stage for each list, so that no case sees the keys an earlier one wrote.
        ASSERT_TRUE(Make(""));
        CTestSpinner::STweenObject tween;
        tween.Assign(m_upStage->Find("mysteryspinSlotMachineReel0"));
        CKtvVariant tweens;
        ktvpokerlib::dbread::ParseJsonText(c.pszTweens, tweens);
        EXPECT_EQ(m_spSpinner->SetupReelFrameTweensAnimation(tween, c.nBase, &tweens), c.bRewritten) << c.pszTweens;
        for (const auto& [nTime, nFrame] : c.vecFrames) {
            // The tween is placed at the given time, and the result is read from the reel itself,
            // so the check covers the rewritten keys as they act on the reel.
            tween.pAnimation->ShowFrame(nTime);
            EXPECT_EQ(Reel(0)->GetCurrentFrame(), nFrame) << c.pszTweens << " at " << nTime;
        }
    }
}

// The stops arrive while reel 0 kicks back and the other two have not started. They must be held
// until the last reel is through its kickback, and then be applied to the three reels together.
TEST_F(MysterySpinReelsSpinnerTest, StopsThatArriveDuringAKickbackWaitForTheLastKickback)
{
    ASSERT_TRUE(Make(R"(, "reelSpinDelayBetweenStartsMs": 200, "reelSpinInitialDurationMs": 300,
                        "reelSpinTimeBetweenStopsMs": 200)"));
    ASSERT_TRUE(m_spSpinner->StartSpin());
    m_spSpinner->StopSpin({5, 9, 2});
    // Reel 2 starts its 200 ms kickback at 400 ms.
    long long llAt = 0;
    // Looks at 0, 200, 400 and 560 ms. Reels 0 and 1 are spinning by the last look, yet the stop
    // frame must still be -1, which stands for no stop set.
    for (const long long llStep : {0, 200, 200, 160}) {
        Advance(llStep);
        llAt += llStep;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(m_spSpinner->GetReelStopFrame(r), -1) << "reel " << r << " at " << llAt;
        EXPECT_NE(m_spSpinner->GetReelState(2), CMysterySpinReelsSpinner::StopPending) << llAt;
    }
    // Reaches 600 ms, where reel 2 ends the kickback it began at 400 ms; in that moment the held
    // stops take effect.
    Advance(40);
    using S = CMysterySpinReelsSpinner::SReelState;
    EXPECT_EQ(States(), (std::vector<int>{S::StopPending, S::StopPending, S::StopPending}));
    for (int r = 0; r < 3; ++r)
        EXPECT_GE(m_spSpinner->GetReelStopFrame(r), 0) << r;
}

// A reel strip repeats after one cycle, so a stop frame alone does not tell how many turns are
// left. These spins last a cycle or longer and would end far too early if the whole turns were
// dropped, 1200 ms after about 200.
TEST_F(MysterySpinReelsSpinnerTest, SpinsLongerThanOneCycleTurnTheirWholeTimeAndStopInOrder)
{
    struct SCase {
        const char* pszTimes;
        long long aExpectedMs[3];
    };
    // One cycle is 1000 ms; a stop lands on a symbol boundary, up to one symbol (50 ms) off the time.
    const SCase aCases[] = {
        {R"("reelSpinInitialDurationMs": 1200, "reelSpinTimeBetweenStopsMs": 500)", {1200, 1700, 2200}},
        {R"("reelSpinInitialDurationMs": 1000, "reelSpinTimeBetweenStopsMs": 1000)", {1000, 2000, 3000}},
        {R"("reelSpinInitialDurationMs": 2500, "reelSpinTimeBetweenStopsMs": 300)", {2500, 2800, 3100}},
    };
    for (const SCase& c : aCases) {
        ASSERT_TRUE(Make(std::string(", ") + c.pszTimes));
        ASSERT_TRUE(m_spSpinner->StartSpin());
        // Lets the kickbacks pass first, so the stops act at once and the spin times count from
        // the StopSpin call below.
        Advance(300);
        m_spSpinner->StopSpin({5, 9, 2});
        // -1 marks a reel that has not stopped yet, so that only its first change of state is
        // recorded.
        long long aStoppedMs[3] = {-1, -1, -1};
        // Starts at 20 because the time is noted after the step has been made. The limit of 5000
        // ms lies well above the longest expected stop of 3100 ms.
        for (long long llAt = 20; llAt < 5000 && m_spSpinner->IsSpinning(); llAt += 20) {
            Advance(20);
            // Leaving the pending state is the moment the reel lands; the settle-back movement
            // after it is not part of the measured time.
            for (int r = 0; r < 3; ++r)
                if (aStoppedMs[r] < 0 && m_spSpinner->GetReelState(r) != CMysterySpinReelsSpinner::StopPending)
                    aStoppedMs[r] = llAt;
        }
        ASSERT_FALSE(m_spSpinner->IsSpinning()) << c.pszTimes;
        const int aStops[] = {5, 9, 2};
        for (int r = 0; r < 3; ++r) {
            // 70 ms are one symbol of 50 ms for the landing place plus one frame of 20 ms for the
            // measuring.
            EXPECT_NEAR(aStoppedMs[r], c.aExpectedMs[r], 70) << c.pszTimes << " reel " << r;
            EXPECT_EQ(Reel(r)->GetReelSymbolIndexByFrame(Reel(r)->GetCurrentFrame()), aStops[r])
                << c.pszTimes << " reel " << r;
        }
    }
}

// Runs whole spins from start to completion message and checks what remains at rest: the symbol
// shown, the strips, the reported stops, the speed of the last reel and the messages.
TEST_F(MysterySpinReelsSpinnerTest, ASpinRestsOnTheServersStopsWithTheOriginalStrips)
{
    // bForced tells whether the stops can be used. If not, the reels must still come to rest, and
    // the stops they report must be the ones they show.
    struct SCase {
        std::vector<int32_t> vecStops;
        bool bAnticipation;
        bool bForced;
    };
    // Strips 100.., 200.., 300..: no two reels share a symbol, so anticipation needs the same stop symbol; strips
    // of the second case are shifted to make reels 0 and 1 agree.
    const SCase aCases[] = {
        {{5, 9, 2}, false, true},
        {{4, 4, 11}, true, true},
        {{5, 9}, false, false},
        {{5, 20, 2}, false, false},
    };
    // The recorder keeps the messages of the earlier cases, so the expected totals grow with the
    // case number.
    size_t nCase = 0;
    for (const SCase& c : aCases) {
        ++nCase;
        // Every reel turns less than one cycle of 1000 ms after the stops: 300, 400 and 500 or 700 ms.
        ASSERT_TRUE(Make(R"(, "reelSpinDelayBetweenStartsMs": 100, "reelSpinInitialDurationMs": 300,
                            "reelSpinTimeBetweenStopsMs": 100, "reelSpinAnticipationDurationMs": 200,
                            "reelSpinAnticipationSlowdownFactor": 0.5)",
                         false));
        if (c.bAnticipation)
            m_spSpinner->SetReelStrips({SlotStrip(100), SlotStrip(100), SlotStrip(300)});
        ASSERT_TRUE(m_spSpinner->Show(true));
        ASSERT_TRUE(m_spSpinner->StartSpin());
        Advance(100);
        // At 100 ms the later reels are not through their kickbacks, so the stops are held for a
        // while in these spins too.
        m_spSpinner->StopSpin(c.vecStops);
        float fLastSpeed = 1.0f;
        for (int i = 0; i < 1000 && m_spSpinner->IsSpinning(); ++i) {
            Advance(20);
            // Samples the last reel once reel 1 has landed, since the slowdown belongs to the time
            // when only the last reel is still turning. The lowest speed seen counts: the factor
            // 0.5 with anticipation, the full 1.0 without.
            if (m_spSpinner->GetReelState(1) == CMysterySpinReelsSpinner::SettleBack ||
                m_spSpinner->GetReelState(1) == CMysterySpinReelsSpinner::Idle)
                fLastSpeed = std::min(fLastSpeed, Reel(2)->GetSpeed());
        }
        ASSERT_FALSE(m_spSpinner->IsSpinning());
        EXPECT_EQ(fLastSpeed, c.bAnticipation ? 0.5f : 1.0f);
        // The strips as they were set. The symbols forced in for the landing must be gone again at
        // rest, or the next spin would turn with a changed strip.
        const std::vector<std::vector<int32_t>> vecStrips = {SlotStrip(100), SlotStrip(c.bAnticipation ? 100 : 200),
                                                             SlotStrip(300)};
        for (int r = 0; r < 3; ++r) {
            const auto& vecStrip = vecStrips[static_cast<size_t>(r)];
            EXPECT_EQ(Reel(r)->GetReelStrip(), std::vector<int>(vecStrip.begin(), vecStrip.end())) << r;
            const int nShown = Reel(r)->GetReelSymbolIndexByFrame(Reel(r)->GetCurrentFrame());
            if (c.bForced) {
                EXPECT_EQ(nShown, c.vecStops[static_cast<size_t>(r)]) << "reel " << r;
            }
            // Holds for unusable stops as well: what the spinner reports is read back from the
            // reel, not repeated from the request.
            EXPECT_EQ(m_spSpinner->GetReelStops()[static_cast<size_t>(r)], nShown) << "reel " << r;
        }
        // Messages reach the recorder on the window's thread: this case's are the last three of them all.
        const auto vecStopped = m_spRecorder->WaitFor(ketra_mysteryspin::ZRM_MYSTERYSPIN_REEL_STOPPED, 3 * nCase);
        ASSERT_EQ(vecStopped.size(), 3 * nCase);
        // The reels stop from left to right, so the last three messages must carry the reel
        // indices 0, 1 and 2 in that order. The anticipation flag is the same on the three of
        // them, not set just for the last reel.
        for (size_t i = vecStopped.size() - 3, r = 0; i < vecStopped.size(); ++i, ++r) {
            EXPECT_EQ(ktvpokerlib::dbread::Int(vecStopped[i].payload.GetFromMap("reelIdx")), static_cast<int>(r));
            EXPECT_EQ(ktvpokerlib::dbread::Bool(vecStopped[i].payload.GetFromMap("hasAnticipation")),
                      c.bAnticipation);
        }
        EXPECT_EQ(m_spRecorder->WaitFor(ketra_mysteryspin::ZRM_MYSTERYSPIN_SPIN_COMPLETED, nCase).size(), nCase);
    }
    // Four cases with three reels make twelve start messages; their payload is the bare reel
    // index, running 0, 1, 2 in each case.
    const auto vecStarted = m_spRecorder->WaitFor(ketra_mysteryspin::ZRM_MYSTERYSPIN_REEL_SPIN_STARTED, 12);
    ASSERT_EQ(vecStarted.size(), 12u);
    for (size_t i = 0; i < vecStarted.size(); ++i)
        EXPECT_EQ(vecStarted[i].payload.AsInt(), static_cast<int>(i % 3));
}

// An orientation change hides the container and then brings it back on the given stage. The spin
// has to survive this with the same stops, whichever phase its reels are in.
TEST_F(MysterySpinReelsSpinnerTest, AnOrientationChangeInAnyReelStateCarriesTheSpinToTheServersStops)
{
    using S = CMysterySpinReelsSpinner::SReelState;
    // The change comes while some reel is in the state; the spin then ends on the stops with the strips restored.
    for (const S eAt : {S::DelayedKickback, S::Kickback, S::Spinning, S::StopPending, S::SettleBack}) {
        ASSERT_TRUE(Make(R"(, "reelSpinDelayBetweenStartsMs": 100, "reelSpinInitialDurationMs": 300,
                            "reelSpinTimeBetweenStopsMs": 100)"));
        ASSERT_TRUE(m_spSpinner->StartSpin());
        // These two states are reached only after the stops are known. At 400 ms the last reel,
        // started at 200, has finished its kickback, so the stops act at once.
        if (eAt == S::StopPending || eAt == S::SettleBack) {
            Advance(400);
            m_spSpinner->StopSpin({5, 9, 2});
        }
        bool bChanged = false;
        // The state is tested before time moves, so the two states present right after the start
        // are caught at 0 ms. At most 200 frames, 4 seconds, are searched.
        for (int i = 0; i < 200 && m_spSpinner->IsSpinning() && !bChanged; ++i) {
            if (m_spSpinner->GetReelState(0) == eAt || m_spSpinner->GetReelState(1) == eAt ||
                m_spSpinner->GetReelState(2) == eAt) {
                // Both calls run under one lock, so the stage cannot be worked on between the
                // hiding and the showing.
                ktvpokerlib::CKtvStageLock lock(m_upStage->Stage());
                m_spSpinner->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
                EXPECT_FALSE(m_spContainer->GetVisible());
                m_spSpinner->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upStage->Stage());
                EXPECT_TRUE(m_spContainer->GetVisible());
                bChanged = true;
            } else {
                Advance(20);
            }
        }
        // Guards against a case that passes without having tested anything because its state never
        // occurred.
        ASSERT_TRUE(bChanged) << "no reel reached state " << eAt;
        // For the earlier states the stops come after the change, so it falls into a spin that
        // does not know its end yet.
        if (eAt != S::StopPending && eAt != S::SettleBack) {
            Advance(400);
            m_spSpinner->StopSpin({5, 9, 2});
        }
        ASSERT_TRUE(SpinUntilCompleted()) << "state " << eAt;
        const std::vector<std::vector<int32_t>> vecStrips = {SlotStrip(100), SlotStrip(200), SlotStrip(300)};
        const int aStops[] = {5, 9, 2};
        for (int r = 0; r < 3; ++r) {
            const auto& vecStrip = vecStrips[static_cast<size_t>(r)];
            // Shows that symbols forced in before or after the change were taken back from the
            // reel.
            EXPECT_EQ(Reel(r)->GetReelStrip(), std::vector<int>(vecStrip.begin(), vecStrip.end())) << eAt << " " << r;
            EXPECT_EQ(Reel(r)->GetReelSymbolIndexByFrame(Reel(r)->GetCurrentFrame()), aStops[r]) << eAt << " " << r;
        }
    }
}

// Checks the curvature at the middle of the window, at both edges and just outside, for the outer
// reels and the middle one.
TEST_F(MysterySpinReelsSpinnerTest, CurvatureLeansTheOuterReelsAndSqueezesTheEdges)
{
    ASSERT_TRUE(Make(R"(, "reelSymbolMaxCurvaturePosXOffset": 10, "reelSymbolMaxCurvaturePosYOffset": 8,
                        "reelSymbolMaxCurvatureScaleYMultiplier": 0.25)"));
    // fT runs from 0 at one edge of the window through 0.5 in the middle to 1 at the other edge.
    struct SCase {
        float fT;
        int nReel;
        int nX;
        int nY;
        float fScaleY;
    };
    // At the edges reel 0 shifts by 10 and reel 2 by -10, while the middle reel keeps its X. The Y
    // scale drops by the full 0.25 to 0.75. In the middle there is no shift and full size. Outside
    // the range the offsets and both scales are 0, so the symbol vanishes.
    const SCase aCases[] = {
        {0.0f, 0, 10, 8, 0.75f}, {0.0f, 1, 0, 8, 0.75f}, {0.0f, 2, -10, 8, 0.75f}, {0.5f, 0, 0, 0, 1.0f},
        {0.5f, 2, 0, 0, 1.0f},   {1.0f, 0, 10, -7, 0.75f}, {-0.1f, 0, 0, 0, 0.0f}, {1.1f, 2, 0, 0, 0.0f},
    };
    for (const SCase& c : aCases) {
        const auto pos = m_spSpinner->CalculateReelSymbolCurvaturePosOffset(c.fT, c.nReel);
        EXPECT_EQ(pos.x, c.nX) << c.fT << " reel " << c.nReel;
        EXPECT_EQ(pos.y, c.nY) << c.fT << " reel " << c.nReel;
        const auto scale = m_spSpinner->CalculateReelSymbolCurvatureScaleMultiplier(c.fT, c.nReel);
        EXPECT_NEAR(scale.y, c.fScaleY, 1e-5f) << c.fT;
        // X is never squeezed inside the window; it is either full size or, outside the range, 0.
        EXPECT_EQ(scale.x, c.fT < 0.0f || c.fT > 1.0f ? 0.0f : 1.0f);
    }
    // A single reel always anticipates.
    ASSERT_TRUE(Make(R"(, "reelsCount": 1)"));
    // With one reel there are no earlier reels whose symbols could disagree, so any stop leads to
    // anticipation.
    m_spSpinner->SetReelSymbolIdxs({3});
    EXPECT_TRUE(m_spSpinner->HasAnticipationPhase());
}

} // namespace
} // namespace ktvpokertest
