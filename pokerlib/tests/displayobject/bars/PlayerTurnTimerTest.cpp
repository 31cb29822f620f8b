// The player turn timer: lengths and geometry by alignment, border and offset; colour stops with easings; the time
// rules on a manual steady clock and a settable system clock; definition keys; the frame call of its stage, and the
// bar at half time drawn on the headless root window against its reference frame.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "framework/animation/CTweenTransitions.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/IVideoDriver.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using Timer = CKtvPokerPlayerTurnTimer;
using libzarn::CTweenTransitions;

// The system time at which a rig's clock starts. Seconds would lose the trailing 123, so a started
// time equal to this value shows that milliseconds are kept.
constexpr long long EPOCH_MS = 1'700'000'000'123;

// A parse failure is recorded by EXPECT_TRUE with the text that caused it, but the test goes on
// with whatever value the parser left.
CKtvVariant TimerDefinition(const char* pszJson)
{
    ktvdefparser::CKtvDefinitionParser2 parser(pszJson, static_cast<int>(std::strlen(pszJson)), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value)) << pszJson;
    return value;
}

// An opaque white texture of 256 x 24 with four bytes a pixel. Its size differs from the 100 x 20
// of the timers on purpose of the checks in Quad(): coordinates taken from texture pixels instead
// of the timer's size would not match.
std::shared_ptr<libzarn::ITexture> BarTexture()
{
    std::vector<unsigned char> pixels(256 * 24 * 4, 0xFF);
    return std::make_shared<libzarn::test::CTestTexture>(libzarn::TSize<int>(256, 24),
                                                        std::vector<std::vector<unsigned char>>{pixels}, true,
                                                        false, false);
}

// A timer of a size with a bar texture, the manual steady clock and a system clock the test sets.
class CTimerRig {
public:
    // The members are initialised before the body runs, so spClock already exists when it is
    // handed to the timer. A ready timer can be passed in, which is how the colour tests bring one
    // made from a definition.
    CTimerRig(int width, int height, std::shared_ptr<Timer> timer = Timer::Create()) : spTimer(std::move(timer))
    {
        spTimer->SetTexture(BarTexture());
        spTimer->SetSize(width, height);
        spTimer->SetClock(spClock);
        // The closure holds the rig's address and reads llSystemMs at the time of the call, so a
        // test can move the system clock by changing the field. The rig must therefore stay where
        // it is and outlive the timer's use of that clock; a copied rig would share a timer that
        // still reads the first rig's field.
        spTimer->SetSystemClock([this] { return llSystemMs; });
    }

    struct SQuad {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    // The quad as drawn, checking on the way that every vertex samples the texture at x / W, y / H.
    SQuad Quad() const
    {
        // Room for the four vertices of the one quad; the timer writes them from index 0.
        libzarn::CVertexData2D out(4);
        spTimer->CopyVertexDataTransformedTo(out, 0, nullptr, false);
        int x[4], y[4];
        for (int i = 0; i < 4; ++i) {
            out.GetPosition(i, x[i], y[i]);
            float u = 0, v = 0;
            out.GetTxCoordinates(i, u, v);
            // The bar is cropped, not squeezed: with a left edge at 53 of a width of 100, u there
            // must be 0.53. A width or height of 0 would divide by zero, so Quad() is of no use on
            // an empty timer.
            EXPECT_FLOAT_EQ(u, static_cast<float>(x[i]) / static_cast<float>(spTimer->GetWidth())) << "vertex " << i;
            EXPECT_FLOAT_EQ(v, static_cast<float>(y[i]) / static_cast<float>(spTimer->GetHeight())) << "vertex " << i;
        }
        // Framework order: 0 bottom left, 1 bottom right, 2 top left, 3 top right.
        EXPECT_TRUE(x[0] == x[2] && x[1] == x[3] && y[0] == y[1] && y[2] == y[3]);
        // Left and right come from the two bottom vertices, the top from vertex 2 and the bottom
        // from vertex 0. The check above makes sure that the other vertices agree with them.
        return {x[0], x[1], y[2], y[0]};
    }
    // The colour comes back as a signed int. The cast lets it be compared with literals such as
    // 0xFFFF0000u, which would be negative as an int.
    uint32_t VertexColor(int index) const
    {
        libzarn::CVertexData2D out(4);
        spTimer->CopyVertexDataTransformedTo(out, 0, nullptr, false);
        int argb = 0;
        out.GetVertexColor(index, argb);
        return static_cast<uint32_t>(argb);
    }

    std::shared_ptr<Timer> spTimer;
    std::shared_ptr<ktvtest::CManualClock> spClock = std::make_shared<ktvtest::CManualClock>();
    long long llSystemMs = EPOCH_MS;
};

TEST(PlayerTurnTimerTest, GeometryFollowsTheRatioAlongTheLengthThenTheFarStrip)
{
    struct SCase {
        int border, offset;
        ePlayerTurnTimerAlign align;
        float ratio;
        // The pixels given up so far, counted along the length and then into the far strip,
        // followed by the edges of the quad that is left.
        int consumed, left, right, top, bottom;
    };
    constexpr auto L = PLAYER_TURN_TIMER_ALIGN_LEFT;
    constexpr auto R = PLAYER_TURN_TIMER_ALIGN_RIGHT;
    // The run is the horizontal length plus half the height. With a border of 4 that is 96 + 10 =
    // 106, so 0.5 gives up 53 pixels, and 0.95 gives 100.7, rounded to 101. Those 101 are 5 more
    // than the length, so the far strip of 4 pixels loses 5 at the top and 5 at the bottom. At 1.0
    // it is 10 from both sides and the height is zero; 96 / 106 ends exactly at the strip, still
    // at full height.
    const SCase cases[] = {
        {0, 10, L, 0.0f, 0, 10, 100, 0, 20},   {4, 0, L, 0.5f, 53, 53, 100, 0, 20},
        {4, 0, R, 0.5f, 53, 0, 47, 0, 20},     {4, 0, L, 0.95f, 101, 96, 100, 5, 15},
        {4, 0, R, 0.95f, 101, 0, 4, 5, 15},    {4, 0, L, 1.0f, 106, 96, 100, 10, 10},
        {4, 6, R, 0.25f, 25, 0, 69, 0, 20},    {4, 0, L, 96.0f / 106.0f, 96, 96, 100, 0, 20},
    };
    for (const SCase& c : cases) {
        CTimerRig rig(100, 20);
        rig.spTimer->SetPlayerAlign(c.align);
        // The border shortens the run at the far end and the offset at the start. In the row with
        // 4 and 6 aligned right, the run is 90 + 10 = 100, a ratio of 0.25 gives up 25, and the
        // right edge is 100 - 6 - 25 = 69.
        rig.spTimer->SetBorderWidth(c.border);
        rig.spTimer->SetStartOffset(c.offset);
        // Started before the ratio is set, because a start puts the ratio back to 0.
        ASSERT_TRUE(rig.spTimer->StartTimer());
        EXPECT_EQ(rig.spTimer->GetHorizontalLength(), 100 - c.border - c.offset);
        EXPECT_EQ(rig.spTimer->GetHalfHeight(), 10);
        EXPECT_EQ(rig.spTimer->GetAnimationLength(), 110 - c.border - c.offset);
        ASSERT_TRUE(rig.spTimer->SetProgressRatio(c.ratio));
        EXPECT_EQ(rig.spTimer->GetConsumedPixels(), c.consumed) << c.ratio;
        const CTimerRig::SQuad q = rig.Quad();
        EXPECT_EQ(q.left, c.left) << c.ratio << " align " << c.align;
        EXPECT_EQ(q.right, c.right) << c.ratio << " align " << c.align;
        EXPECT_EQ(q.top, c.top) << c.ratio;
        EXPECT_EQ(q.bottom, c.bottom) << c.ratio;
    }
}

TEST(PlayerTurnTimerTest, DefinitionExtremesClampTheLengthsAndAnEmptySizeHasNoGeometry)
{
    CTimerRig rig(100, 20);
    // 100 minus the largest int is far below zero, so the length is clamped to 0 and half the
    // height, 10, is what remains of the run.
    rig.spTimer->SetBorderWidth(2147483647);
    EXPECT_EQ(rig.spTimer->GetHorizontalLength(), 0);
    EXPECT_EQ(rig.spTimer->GetAnimationLength(), 10);
    rig.spTimer->SetBorderWidth(0);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int.
    // Subtracting it from 100 gives more than the largest int, so the length is clamped there, and
    // adding half the height must not wrap it round to a negative number.
    rig.spTimer->SetStartOffset(-2147483647 - 1);
    EXPECT_EQ(rig.spTimer->GetHorizontalLength(), 2147483647);
    EXPECT_EQ(rig.spTimer->GetAnimationLength(), 2147483647);
    ASSERT_TRUE(rig.spTimer->SetProgressRatio(0.5f));
    EXPECT_LE(rig.Quad().left, rig.Quad().right) << "no wrapped positions";

    CTimerRig empty(100, 20);
    // The height alone would still give a run of 10 and so 5 pixels at half time; 0 shows that the
    // width is checked first. Only the pixel count is read here, as Quad() divides by the width.
    empty.spTimer->SetSize(0, 20);
    ASSERT_TRUE(empty.spTimer->StartTimer());
    ASSERT_TRUE(empty.spTimer->SetProgressRatio(0.5f));
    EXPECT_EQ(empty.spTimer->GetConsumedPixels(), 0) << "nothing computed without a width";
}

TEST(PlayerTurnTimerTest, RatiosOutside0To1AreRefused)
{
    CTimerRig rig(100, 20);
    EXPECT_TRUE(rig.spTimer->SetProgressRatio(0.25f));
    // NaN is in the list because it compares false with both limits: a check for "below 0 or above
    // 1" would let it pass.
    for (float bad : {1.5f, -0.01f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(rig.spTimer->SetProgressRatio(bad)) << bad;
    // A refused value leaves the last accepted one in place. The time-out depends on this rule,
    // since the last frame's ratio is usually above 1.
    EXPECT_FLOAT_EQ(rig.spTimer->GetProgressRatio(), 0.25f);
    EXPECT_TRUE(rig.spTimer->SetProgressRatio(1.0f));
    // The cast gives the address of the progress bar base inside the timer, which need not be the
    // address of the timer itself.
    EXPECT_EQ(rig.spTimer->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR),
              static_cast<libzarn::IProgressBar*>(rig.spTimer.get()));
}

TEST(PlayerTurnTimerTest, ColourStopsBlendRedGreenAndBlueWithOpaqueAlpha)
{
    // Seven entries of which three stay. The ratio of 1.5 is out of range, one entry has no
    // colour, one has no ratio and the 7 is not a map. The unknown easing does not cost the green
    // stop its place; it blends evenly, as the value at 0.25 shows.
    const char* pszStops = R"({"color_bar": [
        {"ratio": 1.0, "color": 4294901760},
        {"ratio": 0.0, "color": 65280, "transition": "noSuchEasing"},
        {"ratio": 0.5, "color": 4294967040},
        {"ratio": 1.5, "color": 4278190335}, {"ratio": 0.7}, {"color": 4278190335}, 7]})";
    struct SCase {
        float ratio;
        uint32_t color;
    };
    // Green (given without alpha), yellow and red; the midpoints round half up.
    const SCase cases[] = {{0.0f, 0xFF00FF00u}, {0.25f, 0xFF80FF00u}, {0.5f, 0xFFFFFF00u},
                           {0.75f, 0xFFFF8000u}, {1.0f, 0xFFFF0000u}};
    // At 0.25 the ratio is halfway from green to yellow: red goes from 0 to 255, so 127.5 becomes
    // 128, or 0x80. At 0.75 it is green's turn to fall from 255 to 128.
    CTimerRig rig(100, 20, std::static_pointer_cast<Timer>(Timer::CreateWithInit(TimerDefinition(pszStops))));
    ASSERT_EQ(rig.spTimer->GetColorStops().size(), 3u);
    EXPECT_FLOAT_EQ(rig.spTimer->GetColorStops()[1].ratio, 0.5f) << "sorted by ratio";
    for (const SCase& c : cases) {
        // The colour is read twice, from the timer and from a vertex of its quad, so a change that
        // reaches the getter but not the drawn data is noticed.
        rig.spTimer->SetProgressRatio(c.ratio);
        EXPECT_EQ(rig.spTimer->GetBarColor(), c.color) << c.ratio;
        EXPECT_EQ(rig.VertexColor(3), c.color) << c.ratio;
    }

    CTimerRig single(100, 20, std::static_pointer_cast<Timer>(Timer::CreateWithInit(
                                  TimerDefinition(R"({"ratio": 0.5, "color_bar": [{"ratio": 0.0, "color": 4294901760}]})"))));
    // With no second stop to blend towards, the colour is opaque black and not the colour of the
    // single stop.
    EXPECT_EQ(single.spTimer->GetBarColor(), 0xFF000000u) << "one stop brackets nothing";
}

TEST(PlayerTurnTimerTest, OvershootingEasingsAreClampedPerChannel)
{
    struct SCase {
        uint32_t from, to;
        float ratio;
        uint32_t color;
    };
    // easeInBack dips below 0 early on: black to white would go negative, white to black past 255.
    const SCase cases[] = {{0xFF000000u, 0xFFFFFFFFu, 0.2f, 0xFF000000u}, {0xFFFFFFFFu, 0xFF000000u, 0.2f, 0xFFFFFFFFu}};
    // The colour at a ratio is from + (to - from) * eased. An eased value of -0.05, for example,
    // would give -12.75 for black to white and 267.75 for white to black, and neither fits a
    // channel of 0 to 255.
    for (const SCase& c : cases) {
        auto spTimer = Timer::Create();
        // The list is built by hand and put under the key afterwards, so that the colours of the
        // case and the name of the easing can be passed in as values.
        CKtvVariant definition = TimerDefinition(R"({"color_bar": []})");
        CKtvVariant stops;
        stops.Reset(CKtvVariant::Type::VECTOR, true);
        for (int i = 0; i < 2; ++i) {
            CKtvVariant stop;
            stop.Reset(CKtvVariant::Type::MAP, true);
            // The stops sit at 0 and 1, so the position between them is the ratio itself and the
            // easing is evaluated at exactly 0.2.
            stop.AddToMap("ratio", CKtvVariant(static_cast<double>(i)));
            stop.AddToMap("color", CKtvVariant(static_cast<long long>(i == 0 ? c.from : c.to)));
            stop.AddToMap("transition", CKtvVariant(CTweenTransitions::EASE_IN_BACK));
            stops.AddToVector(stop);
        }
        definition.AddToMap("color_bar", stops);
        spTimer->SetPropertiesAsVariant(definition);
        // Checks the premise of the test: were the easing not negative at 0.2, the clamp would not
        // be needed and the colours below would prove nothing.
        ASSERT_LT(CTweenTransitions::GetTransition(CTweenTransitions::EASE_IN_BACK)(0.2), 0.0);
        spTimer->SetProgressRatio(c.ratio);
        EXPECT_EQ(spTimer->GetBarColor(), c.color);
    }
}

TEST(PlayerTurnTimerTest, AtMost64ColourStopsAreKeptAcrossDefinitions)
{
    std::string json = R"({"color_bar": [)";
    // The entries are identical, so they also show that stops with the same ratio are counted
    // separately and not merged into one.
    for (int i = 0; i < 200; ++i)
        json += std::string(i ? "," : "") + R"({"ratio": 0.5, "color": 4278190080})";
    json += "]}";
    auto spTimer = Timer::Create();
    spTimer->SetPropertiesAsVariant(TimerDefinition(json.c_str()));
    // The second definition shows that the limit is on the stops the timer holds, not on the
    // number read from one definition.
    spTimer->SetPropertiesAsVariant(TimerDefinition(json.c_str()));
    EXPECT_EQ(spTimer->GetColorStops().size(), Timer::MAX_COLOR_STOPS);
}

TEST(PlayerTurnTimerTest, DefinitionKeysAcceptOnlyTheirKinds)
{
    struct SCase {
        const char* pszJson;
        float ratio;
        ePlayerTurnTimerAlign align;
        int border, offset;
    };
    // The first row has the right kinds, with the alignment in mixed case. In the second, a whole
    // number for the ratio, an unknown word, a text and a list are ignored and the defaults stay.
    // In the third, the ratio is out of range and the alignment is a number, while integers beyond
    // the range of int are clamped to its ends. The last shows that a huge floating-point number
    // is clamped too, and that a negative offset is kept.
    const SCase cases[] = {
        {R"({"ratio": 0.5, "align": "Right", "border_width": 4, "start_offset": 3})", 0.5f,
         PLAYER_TURN_TIMER_ALIGN_RIGHT, 4, 3},
        {R"({"ratio": 1, "align": "center", "border_width": "4", "start_offset": [3]})", 0.0f,
         PLAYER_TURN_TIMER_ALIGN_LEFT, 0, 0},
        {R"({"ratio": 1.5, "align": 1, "border_width": 2147483648, "start_offset": -2147483649})", 0.0f,
         PLAYER_TURN_TIMER_ALIGN_LEFT, 2147483647, -2147483647 - 1},
        {R"({"ratio": -0.0, "align": "LEFT", "border_width": 1e30, "start_offset": -7})", 0.0f,
         PLAYER_TURN_TIMER_ALIGN_LEFT, 2147483647, -7},
    };
    for (const SCase& c : cases) {
        auto spTimer = std::static_pointer_cast<Timer>(Timer::CreateWithInit(TimerDefinition(c.pszJson)));
        ASSERT_NE(spTimer, nullptr);
        // The -0.0 of the last row passes as 0, because this comparison treats the two zeros as
        // equal.
        EXPECT_FLOAT_EQ(spTimer->GetProgressRatio(), c.ratio) << c.pszJson;
        EXPECT_EQ(spTimer->GetPlayerAlign(), c.align) << c.pszJson;
        EXPECT_EQ(spTimer->GetBorderWidth(), c.border) << c.pszJson;
        EXPECT_EQ(spTimer->GetStartOffset(), c.offset) << c.pszJson;
    }
}

TEST(PlayerTurnTimerTest, StartStopAndHideRules)
{
    CTimerRig rig(100, 20);
    Timer& timer = *rig.spTimer;
    EXPECT_FALSE(timer.StopTimer()) << "not running";
    EXPECT_TRUE(timer.SetTimeout(10000));
    // The return value reports a change, not success, so setting the same time-out again gives
    // false although the timer already has it.
    EXPECT_FALSE(timer.SetTimeout(10000)) << "unchanged";
    timer.SetVisible(false);
    // A refused start must leave no trace: the timer is not running and the started time is still
    // 0.
    EXPECT_FALSE(timer.StartTimer()) << "hidden";
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.GetStartedTime(), 0);
    timer.SetVisible(true);

    ASSERT_TRUE(timer.StartTimer());
    EXPECT_EQ(timer.GetStartedTime(), EPOCH_MS);
    EXPECT_FALSE(timer.StartTimer()) << "already running";
    // The time-out is fixed for the length of a run. 5000 differs from 10000, so this refusal has
    // a different cause from the one above.
    EXPECT_FALSE(timer.SetTimeout(5000)) << "running";
    EXPECT_EQ(timer.GetTimeout(), 10000);
    ASSERT_TRUE(timer.StopTimer());
    // StopTimer() clears the started time; hiding the timer does not, as the test of the started
    // time shows.
    EXPECT_EQ(timer.GetStartedTime(), 0);
    EXPECT_FALSE(timer.IsRunning());

    ASSERT_TRUE(timer.StartTimer());
    // SetVisible(false) ends the run by itself, which is why the StopTimer() that follows finds
    // nothing to stop.
    timer.SetVisible(false);
    EXPECT_FALSE(timer.IsRunning()) << "hiding stops";
    EXPECT_FALSE(timer.StopTimer()) << "hidden and stopped";
}

TEST(PlayerTurnTimerTest, TheBarRunsOnTheSteadyClockAndStopsAtTheEnd)
{
    CTimerRig rig(100, 20);
    Timer& timer = *rig.spTimer;
    // Gives a run of 96 + 10 = 106 pixels, from which the 101 at the end of the test comes.
    timer.SetBorderWidth(4);
    timer.SetTimeout(10000);
    ASSERT_TRUE(timer.StartTimer());
    rig.spClock->AdvanceMs(2500);
    // A step of the system clock after the start changes nothing.
    rig.llSystemMs -= 3'600'000;
    // The ratio is elapsed time over time-out, 2500 / 10000. The 33 passed in does not add up to
    // it: it is the same for each call here, whatever the clock did in between.
    timer.UpdateFrame(33);
    EXPECT_FLOAT_EQ(timer.GetProgressRatio(), 0.25f);
    rig.spClock->AdvanceMs(7000);
    timer.UpdateFrame(33);
    EXPECT_FLOAT_EQ(timer.GetProgressRatio(), 0.95f);
    EXPECT_TRUE(timer.IsRunning());
    // 2500 + 7000 + 600 = 10100 ms, a ratio of 1.01. SetProgressRatio() refuses it, so the bar
    // ends at 0.95 with 101 pixels given up and not at an empty quad.
    rig.spClock->AdvanceMs(600);
    timer.UpdateFrame(33);
    EXPECT_FALSE(timer.IsRunning()) << "past the time-out";
    EXPECT_FLOAT_EQ(timer.GetProgressRatio(), 0.95f) << "a ratio above 1 is refused: the last bar stays";
    EXPECT_EQ(timer.GetConsumedPixels(), 101);
}

TEST(PlayerTurnTimerTest, TheStartedTimeIsAnchoredInMillisecondsSinceTheEpoch)
{
    CTimerRig rig(100, 20);
    Timer& timer = *rig.spTimer;
    timer.SetTimeout(10000);
    timer.SetStartedTime(EPOCH_MS - 1000);
    EXPECT_EQ(timer.GetStartedTime(), 0) << "not running";
    ASSERT_TRUE(timer.StartTimer());
    // Zero and negative times are not taken as start times, so the time set by StartTimer() stays.
    timer.SetStartedTime(0);
    timer.SetStartedTime(-5);
    EXPECT_EQ(timer.GetStartedTime(), EPOCH_MS);

    // Epoch milliseconds as floats move in steps of about two minutes; the difference is taken first.
    timer.SetStartedTime(EPOCH_MS - 1000);
    // The start now lies 1000 ms back, and 1000 / 10000 shows in the ratio without a call of
    // UpdateFrame().
    EXPECT_EQ(timer.GetStartedTime(), EPOCH_MS - 1000);
    EXPECT_FLOAT_EQ(timer.GetProgressRatio(), 0.1f) << "updated at once";
    rig.llSystemMs += 50'000; // a clock step later is ignored
    // 1000 ms before the anchor and 4000 after it make 5000 of 10000. Had the system clock been
    // read again, 51000 ms would have passed and the ratio would have been refused.
    rig.spClock->AdvanceMs(4000);
    timer.UpdateFrame(33);
    EXPECT_FLOAT_EQ(timer.GetProgressRatio(), 0.5f);

    // Hiding stops the run but leaves the started time, so the last accepted value is still there.
    // EPOCH_MS - 2000 is ignored because the timer no longer runs.
    timer.SetVisible(false);
    timer.SetStartedTime(EPOCH_MS - 2000);
    EXPECT_EQ(timer.GetStartedTime(), EPOCH_MS - 1000) << "hidden";
}

TEST(PlayerTurnTimerTest, ATimeoutOfZeroKeepsTheRatioAtZeroWhileRunning)
{
    CTimerRig rig(100, 20);
    // A ratio other than 0, so that the reset made by the start can be seen.
    rig.spTimer->SetProgressRatio(0.5f);
    ASSERT_TRUE(rig.spTimer->StartTimer());
    EXPECT_FLOAT_EQ(rig.spTimer->GetProgressRatio(), 0.0f);
    rig.spClock->AdvanceMs(60'000);
    // No time-out was set, so there is nothing to divide the minute by and no end to reach: the
    // ratio stays 0 and the timer goes on running.
    rig.spTimer->UpdateFrame(33);
    EXPECT_FLOAT_EQ(rig.spTimer->GetProgressRatio(), 0.0f);
    EXPECT_TRUE(rig.spTimer->IsRunning());
}

class PlayerTurnTimerStageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        ASSERT_NE(pCreator, nullptr);
        // SetUp() runs before each test while the creator belongs to a single shared instance, so
        // the type may already be there from the test before. Without it, the stage could not
        // build "playerturntimer" from a definition.
        if (!pCreator->IsObjectRegisteredByType(Timer::TYPE_NAME))
            pCreator->Register(Timer::TYPE_NAME, Timer::CreateWithInit);
    }
};

TEST_F(PlayerTurnTimerStageTest, TheStageCallsARunningTimerEveryFrame)
{
    ktvpokertest::CViewStage stage;
    auto spObject = stage.Add(R"({"type": "playerturntimer", "id": "timer", "width": 100, "height": 20,
                                  "border_width": 4, "align": "right"})");
    // Null if the creator built an object of another class, which the next line turns into a
    // failure.
    auto spTimer = std::dynamic_pointer_cast<Timer>(spObject);
    ASSERT_NE(spTimer, nullptr);
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    stage.Stage()->Lock();
    // The clock goes in before the start, so that the start is measured on the manual clock. All
    // of this is done under the stage's lock, which keeps a frame that takes the lock from seeing
    // it half done.
    spTimer->SetClock(spClock);
    spTimer->SetTimeout(1000);
    ASSERT_TRUE(spTimer->StartTimer());
    spClock->AdvanceMs(500);
    stage.Stage()->Unlock();

    // A frame drawn after this point ran the stage's frame calls first.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    stage.Stage()->Lock();
    EXPECT_FLOAT_EQ(spTimer->GetProgressRatio(), 0.5f) << "the window's frames advance the timer";
    EXPECT_EQ(spTimer->GetPlayerAlign(), PLAYER_TURN_TIMER_ALIGN_RIGHT);
    stage.Stage()->Unlock();

    // Off the stage, frames no longer reach it.
    stage.Stage()->Lock();
    stage.Stage()->RemoveChild(spObject.get(), true);
    // A timer still being called would show 750 / 1000 = 0.75 after the next frame. Removal and
    // advance share one lock so that no frame comes between them, and spObject and spTimer keep
    // the timer alive off the stage.
    spClock->AdvanceMs(250);
    stage.Stage()->Unlock();
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    EXPECT_FLOAT_EQ(spTimer->GetProgressRatio(), 0.5f);
}

// A left-aligned timer of 100 x 20 with a border of 4 at half time, on the window in a white bar texture going from
// green to red: the half of its run nearest the start (53 pixels of the length) is given up, the rest drawn in the
// colour halfway (0x808000).
TEST_F(PlayerTurnTimerStageTest, AtHalfTimeTheWindowShowsTheRestOfTheBar)
{
    // The texture is added under this group so that one call can remove it at the end.
    constexpr const char* GROUP = "turnTimerFrames";
    libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    ASSERT_TRUE(pDriver && pAssets);
    // White, so that the colour on the screen is the one the vertices bring.
    const std::vector<unsigned char> white(4 * 4 * 4, 0xFF);
    ASSERT_TRUE(pAssets->AddTexture("turnTimerFramesBar",
                                    pDriver->AddTexture(white.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false,
                                                        false, false),
                                    GROUP));
    constexpr int X = 100, Y = 110;
    // Declared outside the block because the pixels are examined after the stage is gone.
    std::vector<uint8_t> rgba;
    {
        // The block ends the life of the stage and its timer before the group with their texture
        // is removed.
        ktvpokertest::CViewStage stage;
        // Placed by its own position and size, not laid out over the stage.
        stage.Stage()->Lock();
        stage.Stage()->DisableStageLayoutMode(true);
        stage.Stage()->Unlock();
        auto spTimer = std::dynamic_pointer_cast<Timer>(
            stage.Add(R"({"type": "playerturntimer", "id": "timer", "x": 100, "y": 110, "width": 100, "height": 20,
                          "border_width": 4, "texture": "turnTimerFramesBar",
                          "color_bar": [{"ratio": 0.0, "color": 65280}, {"ratio": 1.0, "color": 16711680}]})"));
        ASSERT_NE(spTimer, nullptr);
        auto spClock = std::make_shared<ktvtest::CManualClock>();
        stage.Stage()->Lock();
        spTimer->SetClock(spClock);
        spTimer->SetTimeout(1000);
        ASSERT_TRUE(spTimer->StartTimer());
        spClock->AdvanceMs(500);
        stage.Stage()->Unlock();
        const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value());
        stage.Stage()->Lock();
        EXPECT_FLOAT_EQ(spTimer->GetProgressRatio(), 0.5f);
        stage.Stage()->Unlock();
        // Copied row by row from the top into four bytes a pixel. The frame gives three channels,
        // so an alpha of 255 is added.
        for (int y = 0; y < ktvpokertest::CViewStage::HEIGHT; ++y)
            for (int x = 0; x < ktvpokertest::CViewStage::WIDTH; ++x) {
                const std::array<uint8_t, 3> rgb = frame->Rgb(x, y);
                rgba.insert(rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
    }
    pAssets->RemoveGroupResources(GROUP, false);
    // An empty text means a match; otherwise the text ends up in the failure message.
    EXPECT_EQ(ktvpokertest::CReferenceFrame::Check("turn-timer-half", ktvpokertest::CViewStage::WIDTH,
                                                   ktvpokertest::CViewStage::HEIGHT, rgba,
                                                   KTV_POKERLIB_REFERENCE_DIR "/turntimer",
                                                   KTV_POKERLIB_FRAMES_OUT_DIR "/turntimer", 2),
              "");
    // The sum of a pixel's three channels, enough to tell the bar from the background. Pixel (x,
    // y) starts at byte (y * WIDTH + x) * 4.
    auto shade = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * ktvpokertest::CViewStage::WIDTH + x) * 4];
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    // Taken 20 pixels left of the timer at half its height, so no colour of the background is
    // written into the test. Of the two points below, 25 lies before the edge at 53 and 75 after
    // it.
    const int background = shade(X - 20, Y + 10);
    EXPECT_EQ(shade(X + 25, Y + 10), background) << "the half given up";
    EXPECT_NE(shade(X + 75, Y + 10), background) << "the half still to run";
}

} // namespace
