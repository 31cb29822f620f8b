// The levelled equity bar: the first value and an unchanged one set the clip at once, a changed one moves it by
// a tween that tints the fill only at its end, hiding empties the bar and forgets the value, the colours of the
// kinds come from the first configuration, and a tween time of one frame follows the frame-rate limit.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/animation/CTween.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerEquityBoxCtrl.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using ktvpokerlib::CVortan20TablePlayerEquityBoxCtrl;
using Box = CVortan20TablePlayerEquityBoxCtrl;

// The box works on a small tree of container, clip frame and fill image. A test changes the
// player's equity with Equity, lets the box read it with UpdateLabel, moves the tween with Step
// and then compares the clip and the fill colour.
class Vortan20TablePlayerEquityBoxCtrlTest : public ktvpokertest::CSeatsStageFixture {
protected:
    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        // The kind colours are held per class and the first configuration fixes them, so they must
        // be cleared before each test sets its own.
        Box::ResetClassWideColorsForTests();
        m_table.Set("showAllInEquity", true);
        auto spBox = libzarn::CFrameLayout::Create();
        spBox->SetID("vbox");
        spBox->SetVisible(false);
        auto spClip = libzarn::CFrameLayout::Create();
        m_spFill = libzarn::CImage::Create();
        // The fill starts in opaque black, which is neither kind's colour, so a later match proves
        // that the box tinted it.
        m_spFill->SetColor(libzarn::SColor(0xFF000000u));
        spClip->AddChild(m_spFill, false);
        spBox->AddChild(spClip, false);
        m_spStage->AddChild(spBox, false);
        m_spContainer = spBox;
        m_spClip = spClip;
        // The colours are decimal ARGB values. 65280 is 0x0000FF00 and 2147483903 is 0x800000FF;
        // the box makes both opaque, giving 0xFF00FF00 for kind 1 and 0xFF0000FF for kind 2. The
        // paths lead to the clip frame and to the image inside it.
        m_definitions.SetParameter("defEquityBoxConfig", Json(R"({"childrenPatterns": {"Landscape": {
            "progressClipGroup": "0", "progressFill": "0/0"}}, "colors": {"1": 65280, "2": 2147483903},
            "timeTweenEquityChange": 200})"));
        m_spPlayer = Record(0, ktvpokerlib::POKER_TABLE_PLAYER_STATUS_ALL_IN);
    }
    void TearDown() override
    {
        m_upBox.reset();
        Box::ResetClassWideColorsForTests();
        CSeatsStageFixture::TearDown();
    }
    Box& Make()
    {
        // The box gets the player once and is then shown. Equity later changes that same player
        // object, so UpdateLabel sees the new value without another UpdatePlayerState.
        m_upBox = std::make_unique<Box>(&m_table);
        EXPECT_TRUE(m_upBox->Create(m_spContainer, &m_definitions));
        m_upBox->UpdatePlayerState(m_spPlayer);
        m_upBox->Show(true);
        return *m_upBox;
    }
    // The clip is the share cut off on the right, as a fraction: an equity of 40 percent gives 1 -
    // 0.4 = 0.6.
    double Clip()
    {
        CKtvVariant value;
        m_spClip->GetPropertyValue("clipAreaRight", value);
        return value.AsDouble();
    }
    void Equity(float fPercent, int32_t nKind) { m_spPlayer->UpdateAllInEquityData(0, fPercent, nKind); }
    uint32_t Fill() const { return m_spFill->GetColor().m_uARGB; }

    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<libzarn::IDisplayObject> m_spClip;
    std::shared_ptr<libzarn::CImage> m_spFill;
    std::shared_ptr<ktvpokerlib::CKtvPokerTableDataPlayerState> m_spPlayer;
    std::unique_ptr<Box> m_upBox;
};

TEST_F(Vortan20TablePlayerEquityBoxCtrlTest, AChangedEquityMovesTheBarAndTintsItAtTheEnd)
{
    Box& box = Make();
    ASSERT_EQ(box.GetTweenEquityChangeTime(), 200);
    Equity(40.0f, 2);
    box.UpdateLabel();
    EXPECT_NEAR(Clip(), 0.6, 1e-6) << "the first value at once";
    EXPECT_EQ(Fill(), 0xFF0000FFu) << "opaque colour of kind 2";
    Equity(73.4f, 1);
    box.UpdateLabel();
    ASSERT_NE(box.GetEquityTween(), nullptr);
    // Halfway through the 200 ms the clip must lie strictly between the old 0.6 and the new 1 -
    // 0.734 = 0.266. The exact point is left open, so the test does not depend on the easing.
    Step(100);
    EXPECT_GT(Clip(), 0.266);
    EXPECT_LT(Clip(), 0.6);
    EXPECT_EQ(Fill(), 0xFF0000FFu) << "tinted only at the end";
    // Together 250 ms have passed, which is beyond the end of the tween, so both the final clip
    // and the colour of kind 1 are due.
    Step(150);
    EXPECT_NEAR(Clip(), 0.266, 1e-4);
    EXPECT_EQ(Fill(), 0xFF00FF00u);
    // The same value again sets the bar at once.
    Equity(73.4f, 3);
    // Only the kind changed, and without a tween there is no end to wait for, so the colour is
    // applied in the same call.
    box.UpdateLabel();
    EXPECT_NEAR(Clip(), 0.266, 1e-4);
    EXPECT_EQ(Fill(), Box::DEFAULT_BACKGROUND_COLOR) << "a kind without colour";
}

TEST_F(Vortan20TablePlayerEquityBoxCtrlTest, AChangeWhileTheBarMovesFinishesTheRunningOneFirst)
{
    Box& box = Make();
    Equity(10.0f, 1);
    box.UpdateLabel();
    Equity(50.0f, 2);
    box.UpdateLabel();
    // Only 50 of the 200 ms have run, so the move to 50 percent is still under way when the next
    // value arrives.
    Step(50);
    Equity(80.0f, 1);
    box.UpdateLabel();
    // No time passes between the update and this check: the update itself completed the old move,
    // including its tint for kind 2, before starting the new one.
    EXPECT_EQ(Fill(), 0xFF0000FFu) << "the first move ended with its colour";
    Step(250);
    EXPECT_NEAR(Clip(), 0.2, 1e-4);
    EXPECT_EQ(Fill(), 0xFF00FF00u);
}

TEST_F(Vortan20TablePlayerEquityBoxCtrlTest, HidingEmptiesTheBarAndTheNextValueIsSetAtOnce)
{
    Box& box = Make();
    Equity(30.0f, 1);
    box.UpdateLabel();
    Equity(60.0f, 1);
    box.UpdateLabel();
    // The tween towards 0.4 is still running here. The last equity goes to -1, which marks that no
    // value is known and makes the next one count as the first.
    ASSERT_TRUE(box.Show(false));
    EXPECT_FLOAT_EQ(box.GetLastEquity(), -1.0f);
    EXPECT_NEAR(Clip(), 0.0, 1e-6);
    // 300 ms is longer than the tween, so one left alive would have moved the clip to 0.4 by now.
    Step(300);
    EXPECT_NEAR(Clip(), 0.0, 1e-6) << "the dropped tween moves nothing";
    box.UpdatePlayerState(m_spPlayer);
    box.Show(true);
    Equity(25.0f, 1);
    box.UpdateLabel();
    // No Step precedes this check, so 1 - 0.25 = 0.75 was set directly. A remembered value would
    // have started a tween instead.
    EXPECT_NEAR(Clip(), 0.75, 1e-6);
}

TEST_F(Vortan20TablePlayerEquityBoxCtrlTest, TheKindColoursOfTheFirstConfigurationStay)
{
    Make();
    EXPECT_EQ(Box::KindColor(1), 0xFF00FF00u);
    // The second configuration gives kind 1 the value 255, which would become 0xFF0000FF, and
    // names no tween time. The colour must stay as first set for the class, while the time belongs
    // to the single box and falls back to its default.
    m_definitions.SetParameter("defEquityBoxConfig", Json(R"({"childrenPatterns": {"Landscape": {
        "progressClipGroup": "0"}}, "colors": {"1": 255}})"));
    Box other(&m_table);
    ASSERT_TRUE(other.Create(m_spContainer, &m_definitions));
    EXPECT_EQ(Box::KindColor(1), 0xFF00FF00u);
    EXPECT_EQ(other.GetTweenEquityChangeTime(), Box::kDefaultTweenMs);
}

TEST(Vortan20EquityTweenTimeTest, AShortTimeLastsOneFrame)
{
    struct Case {
        int64_t configured;
        int fps;
        int64_t ms;
    };
    // The result is the larger of the configured time and one frame, with the frame being 1000 /
    // fps rounded down: 33 at 30, 41 at 24 and 16 at 60. A limit of 0 counts as 16 ms instead of
    // dividing by zero, and a negative time also ends up as one frame.
    for (const Case& c : {Case{10, 30, 33}, Case{15, 60, 16}, Case{16, 60, 16}, Case{300, 30, 300}, Case{0, 0, 16},
                          Case{-5, 24, 41}})
        EXPECT_EQ(Box::TweenTimeFor(c.configured, c.fps), c.ms) << c.configured << " at " << c.fps;
}

} // namespace
