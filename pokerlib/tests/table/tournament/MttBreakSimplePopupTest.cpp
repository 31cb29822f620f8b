// The simple break counter in the view harness: showing refused for a break already over, the time left on the
// test clock, the end read from the tournament's record, transparency, its click and the orientation change.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/tournament/support/CTournamentPopupsDatabase.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace mttbreaksimplepopuptest {

using namespace ktvpokerlib;
using Popup = CKtvPokerMttBreakSimplePopup;

// Binds the real counter popup to a small view tree and checks its text, visibility and alpha as
// the test clock moves. The end of the break reaches the popup in two ways: set directly, or read
// from the tournament's record when the popup is shown without one. Hiding clears both the end and
// the transparency, so what a test sets applies to one showing. A change of the clock becomes
// visible through Tick, which posts the message that makes the popup recalculate.
constexpr int64_t NOW = 1'800'000'000;
constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

class MttBreakSimplePopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    // No record is written here, so at the start of a test the popup has a tournament id but no
    // end to find for it. Tests that need the record call BreakEnds. The {0} in the label is where
    // the remaining time goes.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_localizer.Labels({{"table.tournament.notify.break", "Break {0}"}, {"units.minutesShorter", "min"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::BreakSimpleDefinition("bs")), nullptr);
        m_spPopup = std::make_shared<Popup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "bs", nullptr));
        m_spPopup->SetTournamentId(77);
    }
    // The popup is released while the objects it is bound to still exist, and the factory lets go
    // of the database after that.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::SetFixedTime(0);
    }
    // Writes only the record and does not touch the popup, which picks the new end up at its next
    // showing if it holds none of its own.
    void BreakEnds(int64_t nEnds)
    {
        m_spDatabase->m_tournaments.Update(
            ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"trid": 77, "rules": {"tname": "Cup", "breakEnds": )" +
                                                               std::to_string(nEnds) + "}}"),
            "rules", 0);
    }
    libzarn::IDisplayObject* Root() const { return m_upHarness->Find("bs").get(); }
    // Reads the display object and not the popup's state, so it also returns a text that a test
    // has written there itself.
    std::string Text() const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            m_upHarness->Find("bsTextRemaining")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField->GetText().c_str();
    }
    // Set the clock before calling this: the popup works out the time left while the message is
    // pumped.
    void Tick()
    {
        m_upHarness->Post("bs", 275);
        ASSERT_TRUE(m_upHarness->Pump());
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CTournamentPopupsDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTournamentPopupsDatabase>();
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<Popup> m_spPopup;
};

// Below an hour the form is minutes and seconds, from 3600 seconds on it is hours and minutes with
// the seconds dropped. 3599 gives "59:59", 3600 gives "1h 0min", and 3725, which is 1 h 2 min 5 s,
// gives "1h 2min".
TEST_F(MttBreakSimplePopupTest, TheTimeLeftIsShownAsTheBreakRunsDown)
{
    struct SCase {
        int64_t nLeft;
        const char* pszText;
    } const cases[] = {
        {125, "Break 2:05"}, {59, "Break 0:59"}, {3599, "Break 59:59"}, {3600, "Break 1h 0min"}, {3725, "Break 1h 2min"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_TRUE(m_spPopup->SetCounterEndTime(NOW + c.nLeft));
        ASSERT_TRUE(m_spPopup->Show(true));
        EXPECT_TRUE(Root()->GetVisible());
        EXPECT_EQ(Text(), c.pszText);
        // Hiding forgets the end, so the next case starts without one and has to set its own.
        m_spPopup->Show(false);
    }
    // Ticking down to the end hides the counter.
    m_spPopup->SetCounterEndTime(NOW + 2);
    // With an end at NOW + 2 the first tick leaves one second and the second leaves none. Zero is
    // already over: the popup hides and does not show "0:00".
    ASSERT_TRUE(m_spPopup->Show(true));
    CDateTimeUtil::SetFixedTime(NOW + 1);
    Tick();
    EXPECT_EQ(Text(), "Break 0:01");
    CDateTimeUtil::SetFixedTime(NOW + 2);
    Tick();
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(Root()->GetVisible());
}

// An end counts only when it lies after the present second, so one equal to NOW is refused like
// one in the past. SetCounterEndTime reports the same by returning false.
TEST_F(MttBreakSimplePopupTest, ABreakAlreadyOverOrUnknownIsNotShown)
{
    EXPECT_FALSE(m_spPopup->Show(true)) << "no end and no record";
    EXPECT_FALSE(Root()->GetVisible());
    EXPECT_FALSE(m_spPopup->SetCounterEndTime(NOW - 1));
    EXPECT_FALSE(m_spPopup->SetCounterEndTime(0));
    BreakEnds(NOW);
    EXPECT_FALSE(m_spPopup->Show(true)) << "the record's end is now";
    EXPECT_FALSE(m_spPopup->GetVisible());
    // The popup keeps its end as an unsigned number, in which -5 would turn into a time far in the
    // future. The refusal shows that the sign is dealt with before that.
    BreakEnds(-5);
    EXPECT_FALSE(m_spPopup->Show(true)) << "a negative end";
}

// After hiding, the stored end is 0, which sends the next showing back to the record. Had the old
// end been kept, the text would still be "1:00" and not "5:00".
TEST_F(MttBreakSimplePopupTest, HidingAndShowingReadsTheRecordsEndAgain)
{
    BreakEnds(NOW + 60);
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_EQ(Text(), "Break 1:00");
    m_spPopup->Show(false);
    EXPECT_EQ(m_spPopup->GetCounterEndTime(), 0u);
    BreakEnds(NOW + 300);
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_EQ(Text(), "Break 5:00");
}

// The designed alpha is 0.8. Asked for while hidden, transparency is remembered and applied at the
// showing as alpha 0; switched off while shown, it takes effect at once. Alpha 0 leaves the popup
// visible as far as its state is concerned.
TEST_F(MttBreakSimplePopupTest, TransparencyWaitsForTheNextShowingAndHidingClearsIt)
{
    m_spPopup->SetShowAsTransparent(true);
    EXPECT_FLOAT_EQ(Root()->GetAlpha(), 0.8f) << "nothing changes while hidden";
    m_spPopup->SetCounterEndTime(NOW + 60);
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_FLOAT_EQ(Root()->GetAlpha(), 0.0f);
    m_spPopup->SetShowAsTransparent(false);
    EXPECT_FLOAT_EQ(Root()->GetAlpha(), 0.8f) << "the designed alpha";
    // Switched on again so that the hiding has something to clear: without this the two checks
    // after it would pass on their own.
    m_spPopup->SetShowAsTransparent(true);
    m_spPopup->Show(false);
    EXPECT_FALSE(m_spPopup->IsTransparent());
    EXPECT_FLOAT_EQ(Root()->GetAlpha(), 0.8f);
    libzarn::TRect<int> rc;
    ASSERT_TRUE(m_spPopup->GetPopupBounds(rc));
    // The size comes from BreakSimpleDefinition and has to change along with it.
    EXPECT_EQ(rc.GetWidth(), 200);
    EXPECT_EQ(rc.GetHeight(), 30);
}

// At NOW the text already stands for 60 seconds left, so a tick in the same second leaves the "x"
// in place. At NOW + 1 the value is 59 and the text is written again.
TEST_F(MttBreakSimplePopupTest, AClickAsksForTheAdvancedPopupAndTicksDoNotRebind)
{
    m_spPopup->SetCounterEndTime(NOW + 60);
    ASSERT_TRUE(m_spPopup->Show(true));
    m_upHarness->Post("bs", 514);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP_RESULT).size(), 1u);
    // A text replaced behind the popup's back stays replaced: a tick within the same second lays out nothing, and
    // the next second writes the object bound at creation.
    auto* pField = static_cast<libzarn::ITextField*>(
        m_upHarness->Find("bsTextRemaining")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    pField->SetText("x");
    Tick();
    EXPECT_EQ(Text(), "x");
    CDateTimeUtil::SetFixedTime(NOW + 1);
    Tick();
    EXPECT_EQ(Text(), "Break 0:59");
}

// Unlike an ordinary hiding, the one before an orientation change must keep the end and the wish
// for transparency. The alpha goes back to 0.8 in between, and the second call shows the popup and
// applies 0 again without a new request.
TEST_F(MttBreakSimplePopupTest, AnOrientationChangeShowsItAgainOnTheNewStage)
{
    m_spPopup->SetCounterEndTime(NOW + 60);
    ASSERT_TRUE(m_spPopup->Show(true));
    m_spPopup->SetShowAsTransparent(true);
    m_spPopup->OnBeforeOrientationChanged(kPortrait);
    EXPECT_FALSE(Root()->GetVisible());
    EXPECT_FLOAT_EQ(Root()->GetAlpha(), 0.8f);
    m_spPopup->OnOrientationChanged(kPortrait, m_upHarness->Stage());
    EXPECT_TRUE(Root()->GetVisible());
    EXPECT_FLOAT_EQ(Root()->GetAlpha(), 0.0f);
}

} // namespace mttbreaksimplepopuptest
