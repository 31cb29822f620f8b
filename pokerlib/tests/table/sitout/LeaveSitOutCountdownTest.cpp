// The sit-out countdown popups of the panel: the popup's time left and its one-second ticks, the brief label after
// its delay or at once on the hero's turn, target 0 and 3, the two-step slide with the popup, information during a
// slide applied at its end, and hostile "seconds" and "timeReceived" values.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "pokerlib/tests/table/sitout/support/CSitOutPanelFixture.h"

using ktvpokertest::CSitOutPanel;

namespace {

// These are the message ids passed to FromTable, standing in for what the table would send to the
// panel.
constexpr int kTargetChanged = 109194;
constexpr int kSitoutInfo = 109195;
constexpr int kAttention = 109202;
// The popup and the brief label are separate objects, each with its own timer: the popup's drives
// the ticks, the label's the delay before it takes over.
constexpr const char* kPopup = "globalSitOut";
constexpr const char* kBrief = "briefSitOut";

class LeaveSitOutCountdownTest : public ktvpokertest::CSitOutPanelFixture {
protected:
    // The panel of a seated hero who asked to sit out next hand.
    static void SitOutNextHand(CSitOutPanel& panel)
    {
        // The hero is seated before the target is reported, so the panel handles the report with a
        // seated player.
        panel.Table().Seat();
        panel.FromTable(kTargetChanged, CKtvVariant(1));
    }
    // Returns the interval the object's timer was set to; the tests take 0 to mean that no timer
    // runs. The id must exist in the panel, as the found object is used directly.
    static long long Timer(CSitOutPanel& panel, const char* pszId) { return panel.Find(pszId)->GetTimerSetValue(); }
    // "2:00" or, when the second turned meanwhile, "1:59".
    static bool IsTwoMinutes(const std::string& strText, const std::string& strPrefix = "")
    {
        // The clock runs in these tests, so one second of drift is accepted, but "1:58" would
        // fail. The popup's text carries a prefix and the brief label's does not.
        return strText == strPrefix + "2:00" || strText == strPrefix + "1:59";
    }
};

TEST_F(LeaveSitOutCountdownTest, TwoMinutesShowTheTimeAndTickEverySecond)
{
    CSitOutPanel panel(77, 101);
    SitOutNextHand(panel);
    // The countdown starts with this message, not with the target change before it.
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
    EXPECT_TRUE(panel.Visible(kPopup));
    EXPECT_FALSE(panel.Visible(kBrief));
    EXPECT_TRUE(IsTwoMinutes(panel.Text("globalSitOutRemainingText"), "Removed in ")) << panel.Text("globalSitOutRemainingText");
    EXPECT_TRUE(IsTwoMinutes(panel.Text("briefSitOutRemainingText")));
    EXPECT_TRUE(panel.Visible("globalSitOutRemainingText"));
    EXPECT_EQ(Timer(panel, kPopup), 1000) << "ticks every second";
    EXPECT_EQ(Timer(panel, kBrief), 3000) << "the brief label after its delay";
    // A tick after the countdown has run out hides both.
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120, -119));
    // Plays one tick by hand instead of waiting a second. With the -119 offset about one second of
    // the 120 is left, so the text may already have reached 0:00.
    panel.Harness().Post(kPopup, 275);
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_TRUE(panel.Visible(kPopup));
    EXPECT_TRUE(panel.Text("globalSitOutRemainingText") == "Removed in 0:01" ||
                panel.Text("globalSitOutRemainingText") == "Removed in 0:00" || !panel.Visible(kPopup));
    // 120 - 200 puts the end 80 seconds in the past, so the message alone hides both and clears
    // the end time and ticks, without another tick.
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120, -200));
    EXPECT_FALSE(panel.Visible(kPopup));
    EXPECT_FALSE(panel.Visible(kBrief));
    EXPECT_EQ(panel.Panel().GetCountdownEndTime(), 0);
    EXPECT_EQ(Timer(panel, kPopup), 0);
}

TEST_F(LeaveSitOutCountdownTest, BriefLabelReplacesThePopupAfterItsDelayOrAtOnceOnTheHerosTurn)
{
    {
        // The inner scope destroys this panel before the one for the hero's turn is created.
        CSitOutPanel panel(77, 101);
        SitOutNextHand(panel);
        panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
        ASSERT_EQ(Timer(panel, kBrief), 3000);
        // Plays the end of the 3000 ms delay, so the test does not have to wait for it.
        panel.Harness().Post(kBrief, 275);
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_TRUE(panel.Visible(kBrief));
        EXPECT_FALSE(panel.Visible(kPopup));
        // The delay fires once; a timer left running would repeat the change.
        EXPECT_EQ(Timer(panel, kBrief), 0);
        panel.Harness().Post(kBrief, 514);
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_TRUE(panel.Panel().IsAnimating()) << "a click on the label opens the panel";
        // Settle runs the slide to its end, since visibility is only final once the panel has
        // stopped moving.
        ASSERT_TRUE(panel.Settle());
        EXPECT_TRUE(panel.Panel().GetVisible());
        EXPECT_TRUE(panel.Visible(kPopup)) << "the popup comes back above the open list";
        EXPECT_FALSE(panel.Visible(kBrief));
    }
    CSitOutPanel panel(77, 101);
    SitOutNextHand(panel);
    // The turn is set before the information arrives, because the choice between popup and label
    // is made when the panel handles it.
    panel.Table().Seat(true);
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
    EXPECT_TRUE(panel.Visible(kBrief)) << "the hero has to act";
    EXPECT_FALSE(panel.Visible(kPopup));
    EXPECT_EQ(Timer(panel, kBrief), 0);
}

TEST_F(LeaveSitOutCountdownTest, AttentionShowsTheBriefLabelWhileThePanelIsClosed)
{
    CSitOutPanel panel(77, 101);
    SitOutNextHand(panel);
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
    // Attention cuts the delay short: the label appears at once and its timer is cleared, just as
    // on the hero's turn.
    panel.FromTable(kAttention, CKtvVariant());
    EXPECT_TRUE(panel.Visible(kBrief));
    EXPECT_FALSE(panel.Visible(kPopup));
    EXPECT_EQ(Timer(panel, kBrief), 0);
}

TEST_F(LeaveSitOutCountdownTest, TargetZeroHidesBothAndThreeShowsTheLeaveHeader)
{
    CSitOutPanel panel(77, 101);
    SitOutNextHand(panel);
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
    ASSERT_TRUE(panel.Visible(kPopup));
    // Ending the sit-out must clear the timers as well as hide the objects, or a later tick or
    // delay could bring them back.
    panel.FromTable(kTargetChanged, CKtvVariant(0));
    EXPECT_FALSE(panel.Visible(kPopup));
    EXPECT_FALSE(panel.Visible(kBrief));
    EXPECT_EQ(panel.Panel().GetCountdownEndTime(), 0);
    EXPECT_EQ(Timer(panel, kPopup), 0);
    EXPECT_EQ(Timer(panel, kBrief), 0);

    // Target 3 follows 0, so no end time is left over. The popup shows its header only and needs
    // no ticks, yet the brief label's delay is still started.
    panel.FromTable(kTargetChanged, CKtvVariant(3));
    EXPECT_TRUE(panel.Visible(kPopup)) << "leave mode, without a time";
    EXPECT_FALSE(panel.Visible("globalSitOutRemainingText"));
    EXPECT_EQ(Timer(panel, kPopup), 0);
    EXPECT_EQ(Timer(panel, kBrief), 3000);
    auto spHeader = panel.Find("globalSitOutHeaderText");
    // The raw interface pointer is used only while spHeader keeps the object alive.
    auto* pHeader = static_cast<libzarn::ITextField*>(spHeader->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(std::string(pHeader->GetText().c_str()), "You leave after this hand");
    // Once the delay ends the popup goes away, but the label does not replace it, as there is no
    // remaining time for it to show.
    panel.Harness().Post(kBrief, 275);
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_FALSE(panel.Visible(kBrief)) << "the brief label shows only a countdown";
    EXPECT_FALSE(panel.Visible(kPopup));
}

TEST_F(LeaveSitOutCountdownTest, OpeningWithThePopupTakesTwoStepsAndClosingMovesItBack)
{
    CSitOutPanel panel(77, 101);
    SitOutNextHand(panel);
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
    ASSERT_TRUE(panel.Visible(kPopup));
    // The slide takes 40 ms a row. With the popup showing, opening splits in two: the list moves
    // one row alone, then both move for the other ROW_COUNT - 1 rows.
    ASSERT_TRUE(panel.Panel().Show(true));
    EXPECT_EQ(Timer(panel, kBrief), 0) << "opening cancels the brief label's delay";
    panel.Frame(true);
    panel.Frame(false);
    panel.Juggler().AdvanceTime(40);
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_TRUE(panel.Panel().IsAnimating()) << "the first step lasts one row";
    EXPECT_FLOAT_EQ(panel.MarginTop(kPopup), 0.05f) << "the popup waits for the second step";
    // Together with the 40 ms above this makes exactly ROW_COUNT rows, so the slide should end
    // here and not a row later.
    panel.Juggler().AdvanceTime(40 * (ktvpokertest::ROW_COUNT - 1));
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_TRUE(panel.Panel().GetVisible());
    EXPECT_FALSE(panel.Panel().IsAnimating());
    EXPECT_FLOAT_EQ(panel.MarginTop("tableLeaveSitOutPopup"), 0.0f);
    // Margins are fractions, so 80 / 320 puts the popup at 0.25, while the open list itself sits
    // at 0.
    EXPECT_FLOAT_EQ(panel.MarginTop(kPopup), 80.0f / 320.0f) << "just below the list";

    ASSERT_TRUE(panel.Panel().Show(false));
    // Closing runs the steps in reverse: the popup travels with the list for ROW_COUNT - 1 rows
    // and is home before the list's last row.
    panel.Juggler().AdvanceTime(40 * (ktvpokertest::ROW_COUNT - 1));
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_FLOAT_EQ(panel.MarginTop(kPopup), 0.05f) << "back at its initial margin";
    EXPECT_TRUE(panel.Panel().IsAnimating()) << "the list's last row still to go";
    EXPECT_EQ(Timer(panel, kBrief), 3000) << "the brief label's delay starts again";
    panel.Juggler().AdvanceTime(40);
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_FALSE(panel.Panel().IsAnimating());
    EXPECT_FALSE(panel.Panel().GetVisible());
    // Closed, the list rests at -0.25, its own height above the position it has when open.
    EXPECT_FLOAT_EQ(panel.MarginTop("tableLeaveSitOutPopup"), -80.0f / 320.0f);
}

TEST_F(LeaveSitOutCountdownTest, InformationDuringTheSlideIsAppliedAtItsEnd)
{
    CSitOutPanel panel(77, 101);
    SitOutNextHand(panel);
    ASSERT_TRUE(panel.Panel().Show(true));
    panel.Frame(true);
    // Sent after the slide has begun. Showing the popup now would disturb a slide that was planned
    // without it, so the panel keeps the information until the end.
    panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
    EXPECT_FALSE(panel.Visible(kPopup)) << "pending while the panel slides";
    ASSERT_TRUE(panel.Settle());
    EXPECT_TRUE(panel.Visible(kPopup));
    // The popup goes straight to its place under the open list and not to its initial margin of
    // 0.05, which applies to a closed panel.
    EXPECT_FLOAT_EQ(panel.MarginTop(kPopup), 80.0f / 320.0f) << "below the open list";
    EXPECT_TRUE(IsTwoMinutes(panel.Text("globalSitOutRemainingText"), "Removed in "));
    EXPECT_EQ(Timer(panel, kBrief), 0) << "no brief label while the panel is open";
}

// Whatever the server sends: no end time 0 behind a visible countdown, a day at most, no popup for seconds <= 0.
TEST_F(LeaveSitOutCountdownTest, HostileCountdownValues)
{
    // The clock stands still, so a slow machine's second between the message and the read changes no text.
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // The fixed time is shared by the whole process, so it has to be released however the test
    // ends. The guard's destructor does that even when a failed ASSERT returns early.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
    struct SClockReset {
        ~SClockReset() { ktvpokerlib::CDateTimeUtil::SetFixedTime(0); }
    } clockReset;
    // The text is compared only in cases that expect a popup; the others leave it empty. The two
    // largest values would overflow if added up unchecked, and both must end at the one-day limit.
    // With time received 0 and 120 seconds the end lies far in the past, so no popup appears.
    struct SCase {
        const char* pszWhat;
        CKtvVariant seconds;
        CKtvVariant received;
        bool bPopup;
        const char* pszText;
    } const cases[] = {
        {"zero seconds", CKtvVariant(0), CKtvVariant(static_cast<unsigned long long>(nNow)), false, ""},
        {"negative seconds", CKtvVariant(-120), CKtvVariant(static_cast<unsigned long long>(nNow)), false, ""},
        {"smallest seconds", CKtvVariant(std::numeric_limits<long long>::min()),
         CKtvVariant(static_cast<unsigned long long>(nNow)), false, ""},
        {"largest seconds", CKtvVariant(std::numeric_limits<long long>::max()),
         CKtvVariant(static_cast<unsigned long long>(nNow)), true, "Removed in 1 days"},
        {"largest time received", CKtvVariant(120), CKtvVariant(std::numeric_limits<unsigned long long>::max()), true,
         "Removed in 1 days"},
        {"time received 0", CKtvVariant(120), CKtvVariant(0), false, ""},
        {"no time received", CKtvVariant(120), CKtvVariant(), false, ""},
        {"seconds as a list", CKtvVariant(CKtvVariant::VariantVector{}), CKtvVariant(static_cast<unsigned long long>(nNow)), false, ""},
        {"a day and a half", CKtvVariant(129600), CKtvVariant(static_cast<unsigned long long>(nNow)), true,
         "Removed in 1 days"},
    };
    // A fresh panel for each case keeps an earlier countdown from hiding a wrong result.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CSitOutPanel panel(77, 101);
        SitOutNextHand(panel);
        CKtvVariant info;
        info.AddToMap("seconds", c.seconds);
        // For the case without a time the key is left out altogether, which is different from
        // sending 0.
        if (c.received.GetType() != CKtvVariant::Type::NONE)
            info.AddToMap("timeReceived", c.received);
        panel.FromTable(kSitoutInfo, info);
        // The extra tick checks that the outcome also holds after the panel recomputes the time,
        // not just when the message arrives.
        panel.Harness().Post(kPopup, 275);
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_EQ(panel.Visible(kPopup), c.bPopup);
        if (c.bPopup) {
            // 0 is the value for "no countdown", so an end time that came out as 0 behind a
            // visible popup would be taken for none.
            EXPECT_NE(panel.Panel().GetCountdownEndTime(), 0);
            EXPECT_EQ(panel.Text("globalSitOutRemainingText"), c.pszText);
        }
    }
}

// Reported targets from -5 to 200 and seat statuses of any value, each after a countdown: the target is taken as
// reported, only 0 ends the countdown, and statuses outside 0 to 6 change no state.
TEST_F(LeaveSitOutCountdownTest, ReportedTargetsAndStatusesOfAnyValue)
{
    // Starting at -5 in steps of 5 makes the loop hit 0 exactly, the one target that ends the
    // countdown. A different start or step could miss it.
    for (int nMode = -5; nMode <= 200; nMode += 5) {
        SCOPED_TRACE(nMode);
        CSitOutPanel panel(77, 101);
        SitOutNextHand(panel);
        panel.FromTable(kSitoutInfo, CSitOutPanel::SitoutInfo(120));
        panel.FromTable(kTargetChanged, CKtvVariant(nMode));
        // The target is kept as reported, without being limited to known modes.
        EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), nMode);
        EXPECT_EQ(panel.Visible(kPopup), nMode != 0);
        EXPECT_EQ(panel.Panel().GetCountdownEndTime() != 0, nMode != 0);
        // 1LL << 40 has its low 32 bits all zero, so cutting it to 32 bits before the range check
        // would turn it into the valid status 0.
        for (long long nStatus : {-5LL, 7LL, 200LL, 1LL << 40}) {
            panel.FromTable(109197, CKtvVariant(nStatus));
            EXPECT_EQ(panel.Panel().GetCurrentSitOutState(), nullptr) << nStatus;
        }
    }
}

} // namespace
