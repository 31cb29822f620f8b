// The slider: value and limit rules with their event, grid moves, the value from a fraction, the filled length,
// part bounds, presses, drag, the held-button repeat and the click sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"

namespace {

using ktvpokerlib::CSlider;
using MC = libzarn::CMeasureConstraint;

// The two ends of int64_t are used as limits further down because their difference does not fit an
// int64_t. A slider that subtracted its limits in signed arithmetic would overflow in those cases.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// A 300 x 40 slider: a track over the top half, a 20 x 20 thumb on it, the decrease button bottom left and the
// increase button bottom right.
constexpr const char* kParts = R"("track": {"type": "quad", "layout_width": -1, "layout_height": 20},
    "thumb": {"type": "quad", "layout_width": 20, "layout_height": 20, "layout_gravity": "top"},
    "button_decrease": {"type": "quad", "layout_width": 20, "layout_height": 20, "layout_gravity": "left|bottom"},
    "button_increase": {"type": "quad", "layout_width": 20, "layout_height": 20, "layout_gravity": "right|bottom"})";

// Each test builds a slider from JSON text, lays it out at 300 x 40 and calls its pointer handlers
// directly, with no window events in between. What the slider does is read back from three places:
// its getters, the values the listener collected in m_vecEvents and the clicks counted by
// m_sounds. With the default parts y 10 meets the track and the thumb, y 30 the row of the
// buttons.
class SliderTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    // The keys are the inside of the JSON object, without its braces, so a test can append its own
    // after kParts with a leading comma. A second call in one test replaces the slider and the
    // listener but keeps the events already collected.
    void Build(const std::string& keys = kParts, bool onStage = true)
    {
        const std::string text = "{" + keys + "}";
        m_spSlider = std::static_pointer_cast<CSlider>(CSlider::CreateWithInit(Json(text.c_str())));
        if (onStage)
            m_spStage->AddChild(m_spSlider, false);
        m_spListener = libzarn::CEventListener::Create(CSlider::EVENT_SLIDER_CHANGED, [this](libzarn::IEvent* e) {
            // The event carries a pointer to an int64_t, and the cast does not check that. The
            // value is copied while the handler runs, so the list does not depend on how long that
            // pointer stays valid.
            m_vecEvents.push_back(*static_cast<int64_t*>(e->GetUserData()));
        });
        m_spSlider->AddEventListener(m_spListener);
        // The exact size fixes all the pixel numbers in the tests: 300 wide less a thumb of 20
        // leaves 280 of travel. Pointer positions mean nothing before this measure and layout.
        m_spSlider->Measure(MC::Make(300, MC::EXACTLY), MC::Make(40, MC::EXACTLY));
        m_spSlider->Layout(0, 0, 300, 40);
    }
    void Press(int x, int y) { m_spSlider->OnLClick(Pointer(x, y)); }
    void Move(int x, int y) { m_spSlider->OnMouseMove(Pointer(x, y)); }
    void Release(int x, int y) { m_spSlider->OnLClickEnd(Pointer(x, y)); }

    ktvpokertest::CFakePokerSoundsManager m_sounds;
    // Holds on to m_sounds, so it must stay declared after it: members are built in order of
    // declaration and destroyed in reverse.
    ktvpokertest::CScopedPokerSounds m_scopedSounds{m_sounds};
    std::shared_ptr<CSlider> m_spSlider;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<int64_t> m_vecEvents;
};

TEST_F(SliderTest, SetValueClampsAndAnnouncesOnlyChanges)
{
    Build();
    ASSERT_TRUE(m_spSlider->SetLimits(0, 100, 4));
    // 50 is not on the grid of 4 that starts at 0, yet it is taken as it is. SetValue clamps to
    // the limits but does not snap to the step.
    EXPECT_TRUE(m_spSlider->SetValue(50));
    EXPECT_FALSE(m_spSlider->SetValue(50));
    EXPECT_TRUE(m_spSlider->SetValue(500));
    EXPECT_EQ(m_spSlider->GetValue(), 100);
    EXPECT_TRUE(m_spSlider->SetValue(-7));
    EXPECT_EQ(m_spSlider->GetValue(), 0);
    // Three events for four calls: the repeated 50 is silent, and the clamped calls report 100 and
    // 0, not the 500 and -7 asked for. SetLimits added none, as the value was already 0.
    EXPECT_EQ(m_vecEvents, (std::vector<int64_t>{50, 100, 0}));
}

TEST_F(SliderTest, SetLimitsRules)
{
    Build();
    ASSERT_TRUE(m_spSlider->SetLimits(0, 100, 4));
    m_vecEvents.clear();
    // The same limits announce the value again and answer false.
    EXPECT_FALSE(m_spSlider->SetLimits(0, 100, 4));
    EXPECT_EQ(m_vecEvents, (std::vector<int64_t>{0}));
    m_vecEvents.clear();
    // Refused limits change nothing and answer true.
    EXPECT_TRUE(m_spSlider->SetLimits(10, 5, 1));
    // A step of zero or less is refused like a minimum above the maximum. The getters below still
    // give the limits set first.
    EXPECT_TRUE(m_spSlider->SetLimits(0, 10, 0));
    EXPECT_TRUE(m_spSlider->SetLimits(0, 10, -3));
    EXPECT_EQ(m_spSlider->GetMax(), 100);
    EXPECT_EQ(m_spSlider->GetStep(), 4);
    // New limits that leave the value alone dispatch nothing; ones that clamp it announce the new value.
    m_spSlider->SetValue(60);
    m_vecEvents.clear();
    // True here means that the limits were taken, while above it also came back for refused ones,
    // so the result alone does not tell the two apart. 60 fits under 80 and stays silent; under 40
    // it is cut to 40 and announced.
    EXPECT_TRUE(m_spSlider->SetLimits(0, 80, 4));
    EXPECT_TRUE(m_vecEvents.empty());
    EXPECT_TRUE(m_spSlider->SetLimits(0, 40, 4));
    EXPECT_EQ(m_vecEvents, (std::vector<int64_t>{40}));
}

// The grid starts at the minimum, and a value between two grid points reaches the nearer one in
// the direction of the move with its first step. GetStepDelta may point past a limit; MoveSteps
// then stops at that limit.
TEST_F(SliderTest, GridMoves)
{
    struct SCase {
        int64_t min, max, step, value;
        int n;
        int64_t delta, moved;
    };
    // From 98 three steps of 4 go to 100, 104 and 108, so the delta is 10 while the value stops at
    // 100. From 12 on the grid 10, 15, 20 two steps give 8. A billion steps from 6 give 102, the
    // same as 26 steps (8 + 25 * 4 = 108), so the count is bounded by the range. The last rows
    // would overflow if the delta were simply added to the value or the limits subtracted.
    const SCase cases[] = {
        {0, 100, 4, 6, 1, 2, 8},      {0, 100, 4, 6, -1, -2, 4},   {0, 100, 4, 8, -1, -4, 4},
        {0, 100, 4, 8, 0, 0, 8},      {0, 100, 4, 98, 3, 10, 100}, {0, 100, 4, 2, -5, -18, 0},
        {10, 100, 5, 12, 2, 8, 20},   {0, 100, 4, 6, 1000000000, 102, 100},
        {kMin, kMax, 1, 0, 1000000000, 1000000000, 1000000000},
        {kMin, kMax, 1, kMax - 1, 100, 100, kMax},  {kMin, kMax, kMax, 0, -2, kMin, kMin},
    };
    for (const SCase& c : cases) {
        Build();
        ASSERT_TRUE(m_spSlider->SetLimits(c.min, c.max, c.step));
        m_spSlider->SetValue(c.value);
        // A row with kMin as its delta leaves the delta unchecked and compares only the value
        // after the move.
        if (c.delta != kMin) {
            EXPECT_EQ(m_spSlider->GetStepDelta(c.n), c.delta) << c.value << " by " << c.n;
        }
        m_spSlider->MoveSteps(c.n);
        EXPECT_EQ(m_spSlider->GetValue(), c.moved) << c.value << " by " << c.n;
    }
}

// The fraction is clamped to 0..1, turned into a number of steps rounded to the nearest, and the
// result is held at the maximum even where that is off the grid.
TEST_F(SliderTest, ValueFromFraction)
{
    struct SCase {
        int64_t min, max, step;
        float f;
        int64_t value;
    };
    // With 0..10 by 4 the whole range is 2.5 steps. 0.5 gives 1.25 steps, so 4; 0.9 gives 2.25, so
    // 8; 1.0 rounds up to 3 steps, which would be 12, and is held at 10. A float has 24
    // significant bits, hence the row with more steps than that. Half of the full int64_t range
    // lands on 0.
    const SCase cases[] = {
        {0, 10, 4, 0.5f, 4},   {0, 10, 4, 0.9f, 8},   {0, 10, 4, 1.0f, 10}, {0, 10, 4, 7.0f, 10},
        {0, 10, 4, 0.0f, 0},   {0, 10, 4, -1.0f, 0},  {5, 5, 1, 0.5f, 5},   {0, 10, 4, 0.05f, 0},
        // Beyond 2^24 steps every grid point is still reachable.
        {0, 100000000, 1, 0.25f, 25000000},
        {kMin, kMax, 1, 0.5f, 0},
    };
    for (const SCase& c : cases) {
        Build();
        ASSERT_TRUE(m_spSlider->SetLimits(c.min, c.max, c.step));
        EXPECT_EQ(m_spSlider->CalculateSliderValue(c.f), c.value) << c.f;
    }
}

TEST_F(SliderTest, FilledLengthFollowsTheValue)
{
    struct SCase {
        int64_t min, max, value;
        int filled;
    };
    // The thumb is 20 wide, so 280 pixels of travel.
    const SCase cases[] = {{0, 100, 0, 0}, {0, 100, 50, 140}, {0, 100, 100, 280}, {-100, 0, 0, 280},
                           {-100, 0, -50, 140}, {kMin, kMax, kMax, 280}, {kMin, kMax, 0, 140}};
    for (const SCase& c : cases) {
        Build();
        ASSERT_TRUE(m_spSlider->SetLimits(c.min, c.max, 1));
        m_spSlider->SetValue(c.value);
        EXPECT_EQ(m_spSlider->GetFilledLength(), c.filled) << c.value;
        // The filled length is also the left edge of the thumb, so the two must move together.
        EXPECT_EQ(m_spSlider->GetThumb()->GetPosX(), c.filled);
    }
}

TEST_F(SliderTest, PartBoundsAndInflatedButtons)
{
    Build(std::string(kParts) + R"(, "button_inflate_ratio": 2.0)");
    EXPECT_EQ(m_spSlider->GetImageBounds(m_spSlider->GetDecreaseButton()), libzarn::TRect<int>(0, 20, 20, 40));
    EXPECT_EQ(m_spSlider->GetImageBounds(m_spSlider->GetIncreaseButton()), libzarn::TRect<int>(280, 20, 300, 40));
    // The ratio grows the button about its centre: 20 x 20 around (290, 30) doubles to 40 x 40,
    // from 270 to 310 and from 10 to 50. The rectangle may reach outside the slider, which ends at
    // 300.
    EXPECT_EQ(m_spSlider->GetInflatedButtonRect(m_spSlider->GetIncreaseButton()),
              libzarn::TRect<int>(270, 10, 310, 50));
    // A part that is missing from the definition is asked for as null and has the empty default
    // rectangle.
    EXPECT_EQ(m_spSlider->GetImageBounds(nullptr), libzarn::TRect<int>());
}

TEST_F(SliderTest, ExtremeInflateRatiosStayBounded)
{
    // Zero, a negative ratio and one beyond the range of a float all come from the definition
    // text, so they must end in a rectangle whose int edges can still be subtracted.
    for (const char* ratio : {"0", "-3", "1e9", "1e300"}) {
        Build(std::string(kParts) + R"(, "button_inflate_ratio": )" + ratio);
        const libzarn::TRect<int> r = m_spSlider->GetInflatedButtonRect(m_spSlider->GetIncreaseButton());
        // The growth is bounded by 2^29 pixels, on top of the button's own 20.
        EXPECT_LE(r.right - r.left, (1 << 29) + 20) << ratio;
    }
}

TEST_F(SliderTest, PressCases)
{
    Build();
    ASSERT_TRUE(m_spSlider->SetLimits(0, 100, 10));
    // The track between the buttons: the value from the fraction of the width.
    Press(150, 30);
    // 150 of 300 is one half, so 50. This also moves the thumb to 280 / 2 = 140, where the next
    // press looks for it.
    EXPECT_EQ(m_spSlider->GetValue(), 50);
    EXPECT_FALSE(m_spSlider->IsDragging());
    Release(150, 30);
    // The thumb (now at 140) starts a drag.
    Press(145, 10);
    EXPECT_TRUE(m_spSlider->IsDragging());
    // The slider claims horizontal scrolling only while the thumb is dragged; the answer turns
    // false again with the release.
    EXPECT_TRUE(m_spSlider->CanScrollHorizontallyOnTouch(1));
    Release(145, 10);
    EXPECT_FALSE(m_spSlider->IsDragging());
    EXPECT_FALSE(m_spSlider->CanScrollHorizontallyOnTouch(1));
    // The buttons step once each, with a click sound.
    Press(10, 30);
    EXPECT_EQ(m_spSlider->GetValue(), 40);
    EXPECT_TRUE(m_spSlider->IsDecreaseHeld());
    Release(10, 30);
    Press(290, 30);
    EXPECT_EQ(m_spSlider->GetValue(), 50);
    Release(290, 30);
    // Only the two button presses clicked. The press on the track and the one on the thumb were
    // silent.
    EXPECT_EQ(m_sounds.Clicks(), 2);
}

TEST_F(SliderTest, PressWithoutThumbSetsTheValue)
{
    Build(R"("track": {"type": "quad", "layout_width": -1, "layout_height": 20})");
    ASSERT_TRUE(m_spSlider->SetLimits(0, 100, 10));
    // With no thumb at this point the press falls through to the track: 75 of 300 is a quarter,
    // 2.5 steps of 10.
    Press(75, 10);
    EXPECT_EQ(m_spSlider->GetValue(), 30); // trunc(2.5 + 0.5) = 3 steps
    EXPECT_FALSE(m_spSlider->IsDragging());
}

TEST_F(SliderTest, PressByThumbClickAreaAddsAQuarterThumb)
{
    Build(std::string(kParts) + R"(, "setValueByThumbClickArea": true)");
    ASSERT_TRUE(m_spSlider->SetLimits(0, 300, 1));
    // The lower half misses the thumb, so this is a press beside it. A quarter of the 20 pixel
    // thumb is added to x: 145 + 5 = 150 of 300, which is 150 on this scale. Without the key it
    // would be 145.
    Press(145, 30);
    EXPECT_EQ(m_spSlider->GetValue(), 150);
}

TEST_F(SliderTest, DragSnapsToTheGrid)
{
    Build();
    // The range equals the 280 pixels of travel, so one pixel is one unit and the thumb's position
    // can be read as a value.
    ASSERT_TRUE(m_spSlider->SetLimits(0, 280, 10));
    m_spSlider->SetValue(33);
    // Read before the press, because the drag moves the thumb. SetValue left 33, which is off the
    // grid.
    const int thumbLeft = m_spSlider->GetThumb()->GetPosX();
    Press(thumbLeft + 5, 10);
    // A move that goes nowhere is enough to bring the value onto the grid once a drag is on.
    Move(thumbLeft + 5, 10);
    EXPECT_EQ(m_spSlider->GetValue() % 10, 0);
    // Strides of 7 pixels fall between the grid points of 10, and the last positions lie past the
    // end of the travel.
    for (int x = 0; x < 320; x += 7) {
        Move(x, 10);
        const int64_t v = m_spSlider->GetValue();
        EXPECT_TRUE(v % 10 == 0 || v == 280) << v;
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 280);
    }
    Move(400, 10);
    EXPECT_EQ(m_spSlider->GetValue(), 280);
}

TEST_F(SliderTest, HoldRepeatsAfterTheDelay)
{
    Build();
    ASSERT_TRUE(m_spSlider->SetLimits(0, 100, 1));
    Press(290, 30);
    // The press makes the first step at once; only the repeats wait for the delay.
    ASSERT_EQ(m_spSlider->GetValue(), 1);
    // 1,900 ms, just short of the default delay of 2,000.
    for (int i = 0; i < 19; ++i)
        m_spSlider->UpdateFrame(100);
    EXPECT_EQ(m_spSlider->GetValue(), 1);
    m_spSlider->UpdateFrame(100); // 2,000 ms: repeating starts
    EXPECT_TRUE(m_spSlider->IsRepeating());
    EXPECT_EQ(m_spSlider->GetValue(), 1);
    // The interval of 1,000 ms counts from the moment repeating started, so 999 does nothing and
    // one more millisecond makes the step.
    m_spSlider->UpdateFrame(999);
    EXPECT_EQ(m_spSlider->GetValue(), 1);
    m_spSlider->UpdateFrame(1);
    EXPECT_EQ(m_spSlider->GetValue(), 2);
    m_spSlider->UpdateFrame(1000);
    EXPECT_EQ(m_spSlider->GetValue(), 3);
    // A long frame makes several steps.
    m_spSlider->UpdateFrame(5000);
    EXPECT_EQ(m_spSlider->GetValue(), 8);
    // One click for the press and one for each of the seven repeats, the five made within a single
    // frame included.
    EXPECT_EQ(m_sounds.Clicks(), 8);
    // Leaving the inflated rectangle ends the hold; coming back does not restart it.
    Move(150, 30);
    EXPECT_FALSE(m_spSlider->IsIncreaseHeld());
    Move(290, 30);
    // Would be ten more steps if the pointer's return had resumed the hold.
    m_spSlider->UpdateFrame(10000);
    EXPECT_EQ(m_spSlider->GetValue(), 8);
}

TEST_F(SliderTest, HoldEndsAtTheLimit)
{
    Build(std::string(kParts) + R"(, "button_repeat_start_delay": 0, "button_repeat_time": 10)");
    ASSERT_TRUE(m_spSlider->SetLimits(0, 5, 1));
    Press(290, 30);
    // With no delay the first frame only starts the repeating. The next one has time for 100
    // steps, but four take the value from 1 to 5, and reaching the maximum ends the hold.
    m_spSlider->UpdateFrame(1);
    m_spSlider->UpdateFrame(1000);
    EXPECT_EQ(m_spSlider->GetValue(), 5);
    EXPECT_FALSE(m_spSlider->IsIncreaseHeld());
}

TEST_F(SliderTest, RepeatBoundsFromTheDefinition)
{
    struct SCase {
        const char* keys;
        int delay, interval;
    };
    // An interval below 1 is raised to 1 and a negative delay to 0. A value of the wrong type,
    // such as the text here, leaves the default in place.
    const SCase cases[] = {{R"("button_repeat_time": 0)", 2000, 1},
                           {R"("button_repeat_time": -5)", 2000, 1},
                           {R"("button_repeat_start_delay": -1)", 0, 1000},
                           {R"("button_repeat_time": "fast", "button_continous_click_diff": 7)", 2000, 1000}};
    for (const SCase& c : cases) {
        Build(std::string(kParts) + ", " + c.keys);
        EXPECT_EQ(m_spSlider->GetRepeatStartDelay(), c.delay) << c.keys;
        EXPECT_EQ(m_spSlider->GetRepeatInterval(), c.interval) << c.keys;
    }
    // Reads the slider built for the last row, the one that sets this key, so that row has to stay
    // last.
    EXPECT_EQ(m_spSlider->GetContinuousClickDifference(), 7);
}

TEST_F(SliderTest, ZeroIntervalMakesAtMostBoundedStepsPerFrame)
{
    Build(std::string(kParts) + R"(, "button_repeat_time": 0, "button_repeat_start_delay": 0)");
    // A maximum this far away cannot end the hold, so the only thing left to stop the steps is the
    // bound per frame.
    ASSERT_TRUE(m_spSlider->SetLimits(0, kMax, 1));
    Press(290, 30);
    m_spSlider->UpdateFrame(0);
    m_spSlider->UpdateFrame(std::numeric_limits<long long>::max());
    // One step from the press plus the full bound. The rest of the frame's time makes no steps,
    // and the hold goes on.
    EXPECT_EQ(m_spSlider->GetValue(), 1 + CSlider::MAX_REPEAT_STEPS_PER_FRAME);
    EXPECT_TRUE(m_spSlider->IsIncreaseHeld());
}

TEST_F(SliderTest, LeavingEndsDragAndHold)
{
    Build();
    ASSERT_TRUE(m_spSlider->SetLimits(0, 100, 1));
    Press(290, 30);
    m_spSlider->OnMouseLeave(Pointer(500, 500));
    EXPECT_FALSE(m_spSlider->IsIncreaseHeld());
    // At value 1 the thumb starts about 3 pixels from the left (280 / 100), so x 5 is on it.
    Press(5, 10);
    ASSERT_TRUE(m_spSlider->IsDragging());
    m_spSlider->OnMouseLeave(Pointer(500, 500));
    EXPECT_FALSE(m_spSlider->IsDragging());
}

TEST_F(SliderTest, ThumbHoverColour)
{
    Build(std::string(kParts) + R"(, "thumb_color": 2293538, "thumb_overstate_color": 4473924)");
    // The definition gives colours as decimal RGB: 2293538 is 0x22FF22 and 4473924 is 0x444444.
    // They are read back with full alpha.
    EXPECT_EQ(m_spSlider->GetThumb()->GetColor().m_uARGB, 0xFF22FF22u);
    Move(5, 10);
    EXPECT_EQ(m_spSlider->GetThumb()->GetColor().m_uARGB, 0xFF444444u);
    Move(150, 10);
    EXPECT_EQ(m_spSlider->GetThumb()->GetColor().m_uARGB, 0xFF22FF22u);
}

// Hovering the thumb and leaving it: the slider's colours where it names them, else the thumb's own, never the
// unset colours (which drew no thumb at all).
TEST_F(SliderTest, ThumbColourHoveredAndLeftFallsBackToTheThumbsOwn)
{
    // 15909198 is 0xF2C14E, the thumb's own colour. The buttons are left out, as hovering needs
    // only the thumb.
    const std::string strOwnThumb = R"("track": {"type": "quad", "layout_width": -1, "layout_height": 20},
        "thumb": {"type": "quad", "layout_width": 20, "layout_height": 20, "layout_gravity": "top",
                  "color": 15909198})";
    struct SCase {
        const char* pszWhat;
        std::string strKeys;
        uint32_t uNormal, uHovered;
    } const cases[] = {
        {"the thumb's own colour", strOwnThumb, 0xFFF2C14Eu, 0xFFF2C14Eu},
        {"the slider's thumb colour", strOwnThumb + R"(, "thumb_color": 2293538)", 0xFF22FF22u, 0xFF22FF22u},
        {"both colours", strOwnThumb + R"(, "thumb_color": 2293538, "thumb_overstate_color": 4473924)", 0xFF22FF22u,
         0xFF444444u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Build(c.strKeys);
        EXPECT_EQ(m_spSlider->GetThumb()->GetColor().m_uARGB, c.uNormal);
        Move(5, 10);
        EXPECT_EQ(m_spSlider->GetThumb()->GetColor().m_uARGB, c.uHovered);
        Move(150, 10);
        EXPECT_EQ(m_spSlider->GetThumb()->GetColor().m_uARGB, c.uNormal);
        // Hovers again, because leaving the slider altogether goes through OnMouseLeave and not
        // through a move off the thumb. Both ways have to bring the normal colour back.
        Move(5, 10);
        m_spSlider->OnMouseLeave(Pointer(500, 500));
        EXPECT_EQ(m_spSlider->GetThumb()->GetColor().m_uARGB, c.uNormal);
        // Takes this slider off the stage before the next row builds its own at the same place.
        m_spStage->RemoveChild(m_spSlider.get(), false);
    }
}

TEST_F(SliderTest, SilentWithoutTheSoundsService)
{
    // Has to come after the fixture is constructed, as m_scopedSounds is a member and is set up
    // before the test body runs.
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    Build();
    ASSERT_TRUE(m_spSlider->SetLimits(0, 100, 1));
    Press(290, 30);
    // The step does not depend on the sound: the value moves although no click can be played.
    EXPECT_EQ(m_spSlider->GetValue(), 1);
    EXPECT_EQ(m_sounds.Clicks(), 0);
}

} // namespace
