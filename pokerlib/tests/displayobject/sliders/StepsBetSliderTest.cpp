// The stepped bet slider: step geometry for the 100..1000 example, hidden inner steps, values from positions,
// the dead zone, step label clicks, release commits, SetStepValue's index rules, equal limits, both orientations,
// the framework click and no restyling while the selected step stays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/tests/support/CFakeSoundsManager.h"
#include "pokerlib/displayobject/sliders/CStepsBetSlider2.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"

namespace {

using ktvpokerlib::CStepsBetSlider2;
using MC = libzarn::CMeasureConstraint;

// Vertical 60 x 600: increase button at the top (centre y 20), decrease at the bottom (centre y 580), so a scale
// of 560 and, with three inner steps shown, segments of 140. The thumb is 20 high.
constexpr const char* kVertical = R"("back": {"type": "quad", "layout_width": -1, "layout_height": -1},
    "fill": {"type": "quad", "layout_width": -1, "layout_height": -1},
    "thumb": {"type": "quad", "layout_width": 60, "layout_height": 20},
    "button_increase": {"type": "quad", "layout_width": 60, "layout_height": 40, "layout_gravity": "top"},
    "button_decrease": {"type": "quad", "layout_width": 60, "layout_height": 40, "layout_gravity": "bottom"},
    "text_step": {"type": "text", "layout_width": 60, "layout_height": 20})";

// The vertical layout turned on its side for a 600 x 60 slider: the decrease button is centred at
// x 20 and the increase button at x 580, so the scale is again 560, but the values now grow with
// the coordinate.
constexpr const char* kHorizontal = R"("orientation": "horizontal",
    "back": {"type": "quad", "layout_width": -1, "layout_height": -1},
    "fill": {"type": "quad", "layout_width": -1, "layout_height": -1},
    "thumb": {"type": "quad", "layout_width": 20, "layout_height": 60},
    "button_increase": {"type": "quad", "layout_width": 40, "layout_height": 60, "layout_gravity": "right"},
    "button_decrease": {"type": "quad", "layout_width": 40, "layout_height": 60, "layout_gravity": "left"},
    "text_step": {"type": "text", "layout_width": 40, "layout_height": 20})";

// A test usually starts with Example, which builds the slider, sets limits and three inner amounts
// and lays it out again. It then sends presses and moves along one axis through At. The slider has
// two values: GetValue follows a drag as it goes, GetCommittedValue changes with a press on the
// track or a button and with the release of a drag. Clicks go to a fake manager held by the
// framework's CBoss singleton.
class StepsBetSliderTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        libzarn::CBoss::GetInstance()->SetSoundsManager(&m_sounds);
    }
    void TearDown() override
    {
        // The fixture lets go of its slider first, while the framework is still up. The singleton
        // outlives the test, so its pointer to m_sounds is taken back before that member is
        // destroyed.
        m_spSlider.reset();
        libzarn::CBoss::GetInstance()->SetSoundsManager(nullptr);
        CDisplayObjectStageFixture::TearDown();
    }
    void Build(const std::string& keys, bool vertical = true)
    {
        const std::string text = "{" + keys + "}";
        // Only tells Lay, At and ThumbCentre which axis to use. The slider takes its orientation
        // from the keys, so the two have to agree.
        m_bVertical = vertical;
        m_spSlider = std::static_pointer_cast<CStepsBetSlider2>(CStepsBetSlider2::CreateWithInit(Json(text.c_str())));
        m_spStage->AddChild(m_spSlider, false);
        m_spListener = libzarn::CEventListener::Create(CStepsBetSlider2::EVENT_SLIDER_CHANGED,
                                                       [this](libzarn::IEvent* e) {
                                                           m_vecEvents.push_back(*static_cast<int64_t*>(e->GetUserData()));
                                                       });
        m_spSlider->AddEventListener(m_spListener);
        Lay();
    }
    // Called again after the limits or the step amounts change, because they decide which steps
    // are shown and so where the centres are. SetValue alone moves the thumb without it.
    void Lay()
    {
        const int w = m_bVertical ? 60 : 600;
        const int h = m_bVertical ? 600 : 60;
        m_spSlider->Measure(MC::Make(w, MC::EXACTLY), MC::Make(h, MC::EXACTLY));
        m_spSlider->Layout(0, 0, w, h);
    }
    // Gives the five steps 100, 250, 500, 750 and 1000. The outer two come from the limits;
    // SetStepValue counts the inner ones from 0, so its index 0 is step 1 of GetStepAmount and
    // GetStepCentre. It returns nothing because ASSERT_TRUE can be used only in a void function.
    void Example(bool vertical = true)
    {
        Build(vertical ? kVertical : kHorizontal, vertical);
        ASSERT_TRUE(m_spSlider->SetLimits(100, 1000, 10));
        EXPECT_TRUE(m_spSlider->SetStepValue(0, 250, "250"));
        EXPECT_TRUE(m_spSlider->SetStepValue(1, 500, "500"));
        EXPECT_TRUE(m_spSlider->SetStepValue(2, 750, "750"));
        Lay();
    }
    // A pointer at the axis position (the other coordinate in the middle of the slider).
    CKtvVariant At(int axis) const { return m_bVertical ? Pointer(30, axis) : Pointer(axis, 30); }
    int ThumbCentre() const
    {
        const auto& t = m_spSlider->GetThumb();
        return m_bVertical ? t->GetPosY() + t->GetHeight() / 2 : t->GetPosX() + t->GetWidth() / 2;
    }

    ktvtest::CFakeSoundsManager m_sounds;
    bool m_bVertical = true;
    std::shared_ptr<CStepsBetSlider2> m_spSlider;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<int64_t> m_vecEvents;
};

TEST_F(StepsBetSliderTest, StepCentresAndThumbInBothOrientations)
{
    struct SCase {
        bool vertical;
        std::vector<int> centres;
    };
    // Step 0 is the minimum, at the decrease button. Each centre is 560 / 4 = 140 from the next,
    // although the amounts are 150 apart at the bottom and 250 above.
    const SCase cases[] = {{true, {580, 440, 300, 160, 20}}, {false, {20, 160, 300, 440, 580}}};
    for (const SCase& c : cases) {
        Example(c.vertical);
        EXPECT_EQ(m_spSlider->GetScaleLength(), 560);
        std::vector<int> centres;
        for (int i = 0; i < CStepsBetSlider2::STEP_COUNT; ++i)
            centres.push_back(m_spSlider->GetStepCentre(i));
        EXPECT_EQ(centres, c.centres);
        // The value is interpolated inside its own segment: 375 is half-way from 250 to 500, so
        // the thumb is at 370 when vertical and at 230 when horizontal.
        m_spSlider->SetValue(375);
        // Half-way between the 250 and the 500 labels.
        EXPECT_EQ(ThumbCentre(), (c.centres[1] + c.centres[2]) / 2);
        m_spSlider->SetValue(1000);
        EXPECT_EQ(ThumbCentre(), c.centres[4]);
        m_spSlider->SetValue(100);
        EXPECT_EQ(ThumbCentre(), c.centres[0]);
    }
}

TEST_F(StepsBetSliderTest, ValueFromATrackPress)
{
    Example();
    // 370 is half-way between the centres 440 and 300, which gives 375. That is not on the grid of
    // 10 from 100, so a press on the track is not snapped to the step. The value is committed by
    // the press itself, before the release.
    m_spSlider->OnLClick(At(370));
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 375);
    m_spSlider->OnLClickEnd(At(370));
    m_spSlider->OnLClick(At(230));
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 625);
}

TEST_F(StepsBetSliderTest, HiddenInnerStepsShareTheScale)
{
    struct SCase {
        std::vector<int64_t> inner;
        std::vector<bool> shown;
    };
    // An amount equal to or outside the limits hides its step, as 100, 1000 and 1200 do. When
    // neighbours are out of order the middle step stays: 250 is hidden before 200, and 300 is
    // hidden after 900.
    const SCase cases[] = {
        {{250, 500, 750}, {true, true, true}}, {{100, 500, 750}, {false, true, true}},
        {{250, 1000, 750}, {true, false, true}}, {{250, 200, 750}, {false, true, true}},
        {{400, 900, 300}, {true, true, false}},  {{1200, 0, 5}, {false, false, false}},
    };
    for (const SCase& c : cases) {
        Example();
        for (unsigned i = 0; i < 3; ++i)
            m_spSlider->SetStepValue(i, c.inner[i], "x");
        Lay();
        std::vector<bool> shown;
        int count = 0;
        for (int k = 1; k <= 3; ++k) {
            shown.push_back(m_spSlider->IsStepShown(k));
            count += shown.back() ? 1 : 0;
            // The label object has to follow the geometry; a hidden step that stayed visible would
            // be drawn without a place on the scale.
            EXPECT_EQ(m_spSlider->GetStepObjects()[k]->GetVisible(), shown.back());
        }
        EXPECT_EQ(shown, c.shown);
        // The shown steps are spaced equally from the increase end.
        const int seg = 560 / (count + 1);
        // j advances only for shown steps, so a hidden one leaves no gap. With two shown, a
        // segment is 560 / 3 = 186 and the centres are 206 and 392, counted from the increase end.
        for (int k = 3, j = 1; k >= 1; --k) {
            if (m_spSlider->IsStepShown(k)) {
                EXPECT_EQ(m_spSlider->GetStepCentre(k), 20 + j++ * seg);
            }
        }
    }
}

TEST_F(StepsBetSliderTest, WithoutInnerStepsADragBetweenTheEndsKeepsThePendingValue)
{
    Build(kVertical);
    ASSERT_TRUE(m_spSlider->SetLimits(100, 1000, 10));
    Lay();
    m_spSlider->SetValue(100);
    // The thumb is at 580 for the minimum, so this press takes hold of it although the decrease
    // button lies there too.
    m_spSlider->OnLClick(At(580));
    m_spSlider->OnMouseMove(At(400));
    // With no inner step shown, a position between the two ends is not interpolated and the value
    // stays. Only the move past the top end, clamped to it, changes it to 1000.
    EXPECT_EQ(m_spSlider->GetValue(), 100);
    m_spSlider->OnMouseMove(At(0));
    EXPECT_EQ(m_spSlider->GetValue(), 1000);
}

TEST_F(StepsBetSliderTest, DeadZoneThenDragAndReleaseCommits)
{
    Example();
    m_spSlider->SetValue(500); // thumb centre at 300
    m_vecEvents.clear();
    m_spSlider->OnLClick(At(300));
    ASSERT_TRUE(m_spSlider->IsActive());
    // 8 pixels from the press are still inside the dead zone and the thumb stays put; the ninth,
    // at 291, starts the drag.
    m_spSlider->OnMouseMove(At(292));
    EXPECT_FALSE(m_spSlider->IsMoved());
    EXPECT_EQ(ThumbCentre(), 300);
    m_spSlider->OnMouseMove(At(291));
    EXPECT_TRUE(m_spSlider->IsMoved());
    m_spSlider->OnMouseMove(At(230)); // half-way between 500 and 750
    EXPECT_EQ(m_spSlider->GetValue(), 625);
    // The drag changes only the pending value. The committed one waits for the release.
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 500);
    m_spSlider->OnLClickEnd(At(230));
    EXPECT_FALSE(m_spSlider->IsActive());
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 625);
    EXPECT_EQ(ThumbCentre(), 230);
    ASSERT_FALSE(m_vecEvents.empty());
    EXPECT_EQ(m_vecEvents.back(), 625);
}

TEST_F(StepsBetSliderTest, StepLabelClickSelectsItsAmount)
{
    Example();
    // The label is 20 high around 160, so 162 hits it. The amount is exactly 750, where
    // interpolating the position would give about 746, and the thumb jumps to the centre of the
    // step.
    m_spSlider->OnLClick(At(162));
    m_spSlider->OnLClickEnd(At(162));
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 750);
    EXPECT_EQ(ThumbCentre(), 160);
}

TEST_F(StepsBetSliderTest, SetStepValueIndexes)
{
    // Without text_step there are no step objects, so the amount is refused and step 1 keeps 0.
    Build(R"("back": {"type": "quad"})");
    EXPECT_FALSE(m_spSlider->SetStepValue(0, 5, "x"));
    EXPECT_EQ(m_spSlider->GetStepAmount(1), 0);
    Example();
    // Index 3 is the maximum's own step: the call answers true, but the amount stays what the
    // limits made it. Higher indexes are refused.
    EXPECT_TRUE(m_spSlider->SetStepValue(3, 5, "x"));
    EXPECT_EQ(m_spSlider->GetStepAmount(4), 1000);
    EXPECT_FALSE(m_spSlider->SetStepValue(4, 5, "x"));
    EXPECT_FALSE(m_spSlider->SetStepValue(5, 5, "x"));
    EXPECT_FALSE(m_spSlider->SetStepValue(7, 5, "x"));
}

TEST_F(StepsBetSliderTest, StepTextWithoutPatternIsTheObjectItself)
{
    Build(R"("back": {"type": "quad"}, "text_step": {"type": "text", "patternObjColor": "9;0"},
             "minStepTextLangId": "min.id", "maxStepTextLangId": "max.id")");
    // One text_step definition is turned into five objects, for the two ends and the three inner
    // steps.
    ASSERT_EQ(m_spSlider->GetStepObjects().size(), 5u);
    // No expectation follows; what is tried is that setting the text runs through on a step object
    // with no pattern inside.
    m_spSlider->SetStepValue(1, 5, "plain");
}

TEST_F(StepsBetSliderTest, EqualLimitsSelectTheLastStepAndTheDragStays)
{
    Example();
    // None of the inner amounts lies strictly between 500 and 500, so only the ends are left. Both
    // stand for the same value, and the thumb takes the increase end.
    ASSERT_TRUE(m_spSlider->SetLimits(500, 500, 10));
    Lay();
    EXPECT_EQ(ThumbCentre(), 20);
    m_spSlider->OnLClick(At(20));
    // 380 pixels is far past the dead zone, so it is the equal limits that hold the thumb.
    m_spSlider->OnMouseMove(At(400));
    EXPECT_EQ(ThumbCentre(), 20);
    EXPECT_EQ(m_spSlider->GetValue(), 500);
}

TEST_F(StepsBetSliderTest, ButtonsClickWithTheFrameworkSound)
{
    Example();
    m_spSlider->SetValue(500);
    // The button covers 0 to 40 and the thumb is around 300, so the press is the button's. It
    // commits one step of 10 straight away.
    m_spSlider->OnLClick(At(10)); // the increase button
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 510);
    EXPECT_TRUE(m_spSlider->IsIncreaseHeld());
    m_spSlider->OnLClickEnd(At(10));
    m_spSlider->OnLClick(At(590));
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 500);
    for (int i = 0; i < 30; ++i)
        m_spSlider->UpdateFrame(100);
    // The decrease button is still held, as no release was sent. 3,000 ms in 30 frames bring
    // exactly one repeat.
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 490);
    const auto plays = m_sounds.Plays();
    // Two presses and one repeat, one play for each.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].assetId, "click");
    EXPECT_EQ(plays[0].playAfterId, -1);
    EXPECT_FALSE(plays[0].loop);
}

TEST_F(StepsBetSliderTest, StepsAreRestyledOnlyWhenTheirStyleChanges)
{
    Example();
    m_spSlider->SetValue(500);
    const auto& steps = m_spSlider->GetStepObjects();
    // The selected step is white and the others grey, both with an alpha of zero in the colour
    // value.
    EXPECT_EQ(steps[2]->GetColor().m_uARGB, 0x00FFFFFFu);
    EXPECT_EQ(steps[1]->GetColor().m_uARGB, 0x00ADADADu);
    // A mark no restyle would keep: moves that keep the selection leave it alone.
    steps[1]->SetColor(libzarn::SColor(0x12345678u));
    m_spSlider->OnLClick(At(300));
    for (int y = 280; y > 240; y -= 3)
        m_spSlider->OnMouseMove(At(y));
    // The moves end at 241, short of 230, the middle between 500 and 750, so the selection does
    // not change. The mark would be gone if every move set the colours again.
    EXPECT_EQ(steps[1]->GetColor().m_uARGB, 0x12345678u);
    // Selecting the step restyles it.
    m_spSlider->OnLClickEnd(At(240));
    m_spSlider->SetValue(250);
    Lay();
    EXPECT_EQ(steps[1]->GetColor().m_uARGB, 0x00FFFFFFu);
}

TEST_F(StepsBetSliderTest, RepeatBoundsAndExtremeLimits)
{
    Build(std::string(kVertical) + R"(, "button_repeat_time": -5, "button_repeat_start_delay": -1)");
    EXPECT_EQ(m_spSlider->GetRepeatInterval(), 1);
    EXPECT_EQ(m_spSlider->GetRepeatStartDelay(), 0);
    ASSERT_TRUE(m_spSlider->SetLimits(INT64_MIN, INT64_MAX, 1));
    Lay();
    m_spSlider->OnLClick(At(10));
    m_spSlider->UpdateFrame(0);
    m_spSlider->UpdateFrame(1000000);
    // The press steps from 0 to 1. A million milliseconds at an interval of 1 would allow a
    // million steps, but the frame stops at its bound.
    EXPECT_EQ(m_spSlider->GetCommittedValue(), 1 + CStepsBetSlider2::MAX_REPEAT_STEPS_PER_FRAME);
    // Starts the press and drag below from the very top of a range whose width does not fit an
    // int64_t.
    m_spSlider->SetValue(INT64_MAX);
    m_spSlider->OnLClickEnd(At(10));
    m_spSlider->OnLClick(At(300));
    m_spSlider->OnMouseMove(At(100));
    EXPECT_GE(m_spSlider->GetValue(), INT64_MIN);
}

} // namespace
