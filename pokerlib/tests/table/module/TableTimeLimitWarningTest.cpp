// The table's French time-limit warning: a time left at or below the threshold arms it, shown on the modal stage at
// once when the hero holds no live hand, else when the hero folds or the hand ends; a table shows it once; time-left
// values that are no 32-bit number arm nothing.

#include <gtest/gtest.h>

#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"

namespace {

using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

// Drives a table directly on a test stage: a test gives it a hand's seat statuses, hands it a time
// left, and then reads from the stage whether the popup is visible and what its countdown says.
// HandleServerMsgTUpdate plays the end of the hand, which releases a warning held back until then.
// The popup group belongs to the stage and the warn-once state to the table, so the tests that
// loop over cases build a new table and hide the popup before each case.
constexpr const char* kWarning = R"({"type": "group", "id": "timelimitFRWarningMessagePopup", "width": 300,
    "height": 100, "visible": false, "children": [
    {"type": "text", "id": "timelimitFRWarningMessagePopupTextCountdown", "width": 100, "height": 20}]})";

// The direct table whose modal stage is its main stage.
class CWarningTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    // SetUp adds the popup to the main stage, so the table must get that stage as its modal one
    // for WarningShown and Countdown to see what it shows.
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return m_pMainStage; }
    void SetThreshold(const char* pszJson)
    {
        CKtvVariant definition = CScriptedTableState::Parse(pszJson);
        m_objModuleDef = CKtvObject(&definition.AsMap());
    }
};

class TableTimeLimitWarningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the bare placeholder as label, the text is just the number, so Countdown can be
        // compared with "5" or "1".
        m_localizer.Labels({{ktvpokerlib::CTimeLimitFrWarningMessagePopup::COUNTDOWN_TEXT_ID, "{0}"}});
        m_stage.Add(kWarning);
        m_upTable = std::make_unique<CWarningTable>(m_stage.Stage());
        m_upTable->SetThreshold("{}");
    }
    // Also called by the looping tests: assigning a new table directly would construct it while
    // the old one was still alive on the same stage.
    void TearDown() override { m_upTable.reset(); }

    // A hand at three seats whose statuses are the given ones; the hero sits at server seat 1.
    void Statuses(const char* pszStatuses)
    {
        std::string strPayload = ktvpokertest::HandPayload({.strKind = "act"});
        const std::string strAll = "[1,1,1]";
        // Swaps the default statuses in the payload text for the given ones; the hero's is the
        // middle entry. Should the payload no longer contain "[1,1,1]", find returns npos and
        // replace throws, so the test cannot go on with the wrong statuses.
        strPayload.replace(strPayload.find(strAll), strAll.size(), pszStatuses);
        m_upTable->m_state.UpdateFromMessageData(ktvpokertest::TableMessage("act", strPayload), "act");
    }
    // The seats' notice of a changed status, as a seat posts it to the stage.
    void SeatStateChanged()
    {
        m_upTable->OnMessage(m_stage.Stage(), ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED,
                             CKtvVariant(m_upTable->GetTableInstance()));
    }
    void TimeLeft(const char* pszJson)
    {
        m_upTable->HandleTimeLimitWarningMessage(ktvpokerlib::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED,
                                                 CScriptedTableState::Parse(pszJson));
    }
    bool WarningShown() const
    {
        auto spContainer = m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopup");
        // A missing popup reads as not shown, the same as a hidden one.
        return spContainer && spContainer->GetVisible();
    }
    std::string Countdown() const
    {
        auto* pText = dynamic_cast<libzarn::ITextField*>(
            m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopupTextCountdown").get());
        return pText ? pText->GetText().c_str() : "<none>";
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CDirectTableStage m_stage;
    // Declared after the stage it is built on, so it is also destroyed before it.
    std::unique_ptr<CWarningTable> m_upTable;
};

TEST_F(TableTimeLimitWarningTest, ATimeLeftAtOrBelowTheThresholdShowsTheWarningWhenTheHandEnds)
{
    // An empty definition leaves the threshold at 10: 10 arms, 11 does not. Several big values
    // would pass if cut to 32 bits: 4294967295 and 18446744073709551615 would become -1, and
    // 9223372036854775808 would become 0. The fraction 9.9 is accepted, while a string, a boolean,
    // null, a missing key and a payload that is no object are not.
    const struct {
        const char* pszThreshold;
        const char* pszPayload;
        bool bShown;
    } cases[] = {
        {"{}", R"({"timeleft": 10})", true},
        {"{}", R"({"timeleft": -3})", true},
        {"{}", R"({"timeleft": 11})", false},
        {"{}", R"({"timeleft": "5"})", false},
        {"{}", R"({"timeleft": 10000000000})", false},
        {"{}", R"({"timeleft": -10000000000})", false},
        {"{}", R"({"timeleft": 18446744073709551615})", false},
        {"{}", R"({"timeleft": 9223372036854775808})", false},
        {"{}", R"({"timeleft": 4294967295})", false},
        {"{}", R"({"timeleft": 1e300})", false},
        {"{}", R"({"timeleft": -1e300})", false},
        {"{}", R"({"timeleft": 9.9})", true},
        {"{}", R"({"timeleft": true})", false},
        {"{}", R"({"timeleft": null})", false},
        {"{}", R"({"timelimit": 5})", false},
        {"{}", "5", false},
        {R"({"timeLeftUntilTimelimitExpiresToShowWarningMessage": 30})", R"({"timeleft": 30})", true},
        {R"({"timeLeftUntilTimelimitExpiresToShowWarningMessage": 30})", R"({"timeleft": 31})", false},
    };
    for (const auto& c : cases) {
        TearDown();
        // The stage outlives the table, so a popup shown by the previous case would still be
        // visible here.
        m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopup")->SetVisible(false);
        m_upTable = std::make_unique<CWarningTable>(m_stage.Stage());
        m_upTable->SetThreshold(c.pszThreshold);
        // The hero is in play, so an armed warning has to wait; that separates arming from
        // showing.
        Statuses("[1,1,1]");
        TimeLeft(c.pszPayload);
        EXPECT_FALSE(WarningShown()) << "not during the hand: " << c.pszPayload;
        m_upTable->HandleServerMsgTUpdate(CKtvVariant());
        EXPECT_EQ(c.bShown, WarningShown()) << c.pszThreshold << " " << c.pszPayload;
        if (c.bShown) {
            // No case sets timeVisible, so the countdown starts at its default of 5, whatever the
            // threshold.
            EXPECT_EQ("5", Countdown());
        }
    }
}

TEST_F(TableTimeLimitWarningTest, ATableShowsTheWarningOnce)
{
    // One second of visibility lets a single 1000 ms step run the countdown out.
    m_upTable->SetThreshold(R"({"defTimelimitFRWarningMessagePopupConfiguration": {"timeVisible": 1}})");
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    // The clock is replaced before the warning appears, so the countdown runs on manual time from
    // its start. The cast to a reference throws if the object is of another type.
    dynamic_cast<libzarn::CDisplayObject&>(
        *m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopupTextCountdown"))
        .SetClock(spClock);
    Statuses("[1,1,1]");
    TimeLeft(R"({"timeleft": 8})");
    m_upTable->HandleServerMsgTUpdate(CKtvVariant());
    ASSERT_TRUE(WarningShown());
    EXPECT_EQ("1", Countdown());
    spClock->AdvanceMs(1000);
    // Moving the clock alone does not hide the popup; the table needs a frame to act on the
    // elapsed time.
    m_stage.RunFrame(*m_upTable);
    ASSERT_FALSE(WarningShown()) << "the countdown ran out";
    // 4 is under the default threshold of 10 and would arm a fresh table, so the popup staying
    // hidden is due to the earlier showing.
    TimeLeft(R"({"timeleft": 4})");
    m_upTable->HandleServerMsgTUpdate(CKtvVariant());
    EXPECT_FALSE(WarningShown()) << "a table warns once";
}

TEST_F(TableTimeLimitWarningTest, TheWarningWaitsOnlyWhileTheHeroHoldsALiveHand)
{
    // The middle status decides. With "[1,2,1]" the hero is all in and still holds a live hand, so
    // the warning waits, and a fold at the third seat does not release it. "[1,1,1]" turning into
    // "[1,3,1]" is the hero's own fold and does. Rows without a later change repeat the first
    // expectation.
    const struct {
        const char* pszAtArming; // the statuses when the time left arrives; null: no hand record, no hero
        bool bShownAtOnce;
        const char* pszLater;    // the statuses of the next seat change, or null
        bool bShownAfter;
    } cases[] = {
        {nullptr, true, nullptr, true},
        {"[1,3,1]", true, nullptr, true},       // folded
        {"[1,4,1]", true, nullptr, true},       // sitting out
        {"[1,1,1]", false, "[1,3,1]", true},    // in play, then folds
        {"[1,2,1]", false, "[1,2,3]", false},   // all in; another seat folds
        {"[1,1,1]", false, "[3,1,1]", false},   // in play; another seat folds
    };
    for (const auto& c : cases) {
        TearDown();
        m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopup")->SetVisible(false);
        m_upTable = std::make_unique<CWarningTable>(m_stage.Stage());
        m_upTable->SetThreshold("{}");
        const std::string strCase = std::string(c.pszAtArming ? c.pszAtArming : "no hero") + " then " +
                                    (c.pszLater ? c.pszLater : "nothing");
        // Skipping the call leaves the new table without any hand record, which is the no-hero
        // case.
        if (c.pszAtArming)
            Statuses(c.pszAtArming);
        TimeLeft(R"({"timeleft": 7})");
        EXPECT_EQ(c.bShownAtOnce, WarningShown()) << strCase;
        if (c.pszLater) {
            // The statuses go in before the notice, because the notice carries just the table
            // instance and the table has to find the fold in its state.
            Statuses(c.pszLater);
            SeatStateChanged();
        }
        EXPECT_EQ(c.bShownAfter, WarningShown()) << strCase;
        // By now the warning is visible in all cases: one already up stays up, and one still held,
        // as after another seat's fold, is released.
        m_upTable->HandleServerMsgTUpdate(CKtvVariant());
        EXPECT_TRUE(WarningShown()) << "the hand's end shows a held warning: " << strCase;
    }
}

} // namespace
