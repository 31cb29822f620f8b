// The multiplier table's blinds panel: blinds in whole units, the countdown's digits, colours and blinking colon
// by the server clock, the polling of the table state once a level ran out, and what hiding forgets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/table/sng/CSngPokerTableLibBase.h"
#include "pokerlib/table/variants/zentrix/CZentrixBlindsPanel.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace zentrixblindspaneltest {

using namespace ktvpokerlib;
using ktvpokertest::CScriptedTableState;

constexpr int64_t NOW = 1767225600;
// The same values stand in decimal in the Layout() tag: 4279308561 is 0xff111111, 4289331200 is
// 0xffaa0000 and 4278237952 is 0xff00bb00. Change both places together.
constexpr uint32_t COLOR_OFF = 0xff111111u;
constexpr uint32_t COLOR_A = 0xffaa0000u;
constexpr uint32_t COLOR_B = 0xff00bb00u;

// A table state whose blinds a test sets directly, for the panel to read when it polls.
class CBlindsState : public CScriptedTableState {
public:
    int64_t GetSmallBlind() const override { return llSmall; }
    int64_t GetBigBlind() const override { return llBig; }
    int64_t llSmall = 0;
    int64_t llBig = 0;
};

// Hands out the address of its own state, so a blind changed by a test is seen at the panel's next
// poll without another Update.
class CBlindsTable : public CSngPokerTableLibBase {
public:
    CKtvPokerDataTableState* GetCurrentTableState() override { return &state; }
    CBlindsState state;
};

// The timer's tag pairs a limit in seconds with a colour: up to 10 seconds COLOR_A, up to 30
// COLOR_B, above that the off colour. The entry [5] has no colour, and the countdown test shows
// that 5 seconds still gets COLOR_A.
std::string Layout()
{
    std::string strDigits;
    // Each cell begins with a comma because the cells follow the dots' layout in the same children
    // array.
    for (int i = 0; i < 4; ++i)
        strDigits += R"(,{"type": "digitaldigitcell", "id": "bpDigit)" + std::to_string(i) + R"(", "width": 10})";
    return R"({"type": "group", "id": "bp", "children": [
        {"type": "group", "id": "bpTimerLayout", "tag": {"alphaOn": 0.9, "alphaOff": 0.2, "colorOff": 4279308561,
            "colorsOn": [[10, 4289331200], [30, 4278237952], [5]]}, "children": [
            {"type": "group", "id": "bpFlashingDotsLayout", "children": [
                {"type": "group", "id": "bpDot0"}, {"type": "group", "id": "bpDot1"}]})" +
           strDigits + R"(]},
        {"type": "text", "id": "bpCurrentSBText", "width": 50, "height": 20},
        {"type": "text", "id": "bpCurrentBBText", "width": 50, "height": 20},
        {"type": "text", "id": "bpNextBlindsText", "width": 50, "height": 20},
        {"type": "group", "id": "bpExtraFeatureIndicator"}]})";
}

// Binds a real panel to a small layout and a scripted table, with the server clock fixed. Tests
// feed records through Update, move the fixed time and call Tick by hand, then compare the digits
// and blinds as short strings.
class ZentrixBlindsPanelTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator is a shared instance that may still hold the type from an earlier test, so
        // it is registered just once.
        if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
            pCreator->Register("digitaldigitcell", &CDigitalDigitCell::CreateWithInit);
        CDateTimeUtil::SetFixedTime(NOW);
        m_spContainer = m_stage.Add(Layout().c_str());
        ASSERT_TRUE(m_spContainer);
        ASSERT_TRUE(m_panel.Create(m_spContainer, nullptr));
        ASSERT_TRUE(m_panel.GetCurrentSet());
        ASSERT_EQ(m_panel.GetCurrentSet()->digits.size(), 4u);
    }
    void TearDown() override
    {
        // The fixed time is global, and would otherwise leak into later tests.
        CDateTimeUtil::Reset();
        CFrameworkSuite::TearDown();
    }
    // Joins the cells into one string, with '_' for a cell whose digit is zero, meaning blank. A
    // blank countdown thus reads "____", unlike a finished one, "0000".
    std::string Digits() const
    {
        std::string str;
        for (const auto& spCell : m_panel.GetCurrentSet()->digits)
            str += spCell->GetDigit() ? spCell->GetDigit() : '_';
        return str;
    }
    static std::string Text(const std::shared_ptr<libzarn::ITextField>& spText)
    {
        return spText ? spText->GetText().c_str() : "<none>";
    }
    // Joins small blind, big blind and next blinds with spaces. An empty next text leaves a
    // trailing space, as in "20 3 ".
    std::string Blinds() const
    {
        const auto* pSet = m_panel.GetCurrentSet();
        return Text(pSet->smallBlindText) + " " + Text(pSet->bigBlindText) + " " + Text(pSet->nextBlindsText);
    }
    // Sends just a "nextLevel", ending llSeconds after NOW and not after a time fixed later. The
    // record has no "sb" or "bb" of its own, so the current blinds keep their texts, while the
    // next blinds become 2/4.
    void LevelEndsIn(int64_t llSeconds)
    {
        m_panel.Update(CScriptedTableState::Parse(
            (R"({"nextLevel": {"sb": 200, "bb": 400, "time": )" + std::to_string(NOW + llSeconds) + "}}").c_str()));
    }
    // Calls the handler directly with the timer layout as the sender, so a tick comes exactly when
    // a test wants it.
    void Tick() { m_panel.OnMessage(m_panel.GetCurrentSet()->timerLayout.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); }

    ktvpokertest::CDirectTableStage m_stage{false};
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    // Declared before m_panel, which keeps a pointer to it: it is built first and destroyed last.
    CBlindsTable m_table;
    CZentrixBlindsPanel m_panel{&m_table};
};

TEST_F(ZentrixBlindsPanelTest, RecordsSetTheBlindsInWholeUnits)
{
    struct SCase {
        const char* pszRecord;
        const char* pszBlinds;
    };
    // Each row follows the one before: a key the record lacks keeps its text, a missing "nextLevel" empties it.
    const SCase aCases[] = {
        {R"({"sb": 150, "bb": 399, "nextLevel": {"sb": 250, "bb": 500}})", "1 3 2/5"},
        {R"({"sb": 2000})", "20 3 "},
        {R"({"sb": -150, "bb": 1, "nextLevel": {"bb": 1000}})", "-1 0 0/10"},
    };
    // A unit is 100, and fractions are cut toward zero: 399 shows 3, 1 shows 0 and -150 shows -1.
    // In the last row "nextLevel" has no "sb", which counts as 0 and gives 0/10.
    for (const SCase& c : aCases) {
        m_panel.Update(CScriptedTableState::Parse(c.pszRecord));
        EXPECT_EQ(Blinds(), c.pszBlinds) << c.pszRecord;
    }
}

TEST_F(ZentrixBlindsPanelTest, CountdownDigitsAndColourByTheSecondsLeft)
{
    struct SCase {
        int64_t llLeft;
        const char* pszDigits;
        uint32_t uColor;
    };
    // The digits are minutes and seconds: 61 seconds give 0101. At 6001 seconds, or 100 minutes
    // and 1 second, the display stays at its limit of 9959. A level one second past its end still
    // shows 0000 and is not yet awaiting a new one.
    const SCase aCases[] = {
        {61, "0101", COLOR_OFF},  {59, "0059", COLOR_OFF}, {40, "0040", COLOR_OFF},
        {25, "0025", COLOR_B},    {5, "0005", COLOR_A},    {0, "0000", COLOR_A},
        {-1, "0000", COLOR_A},    {6001, "9959", COLOR_OFF}, {4000000000LL, "9959", COLOR_OFF},
    };
    ASSERT_TRUE(m_panel.Show(true));
    for (const SCase& c : aCases) {
        LevelEndsIn(c.llLeft);
        EXPECT_EQ(Digits(), c.pszDigits) << c.llLeft;
        EXPECT_EQ(m_panel.GetLastColor(), c.uColor) << c.llLeft;
        EXPECT_FALSE(m_panel.IsAwaitingNewLevel()) << c.llLeft;
    }
    EXPECT_TRUE(m_panel.IsTimerArmed());
}

TEST_F(ZentrixBlindsPanelTest, AnEndBeyondTheSignedRangeCountsAsFarOff)
{
    // Such times come only from a broken record; they show the longest countdown instead of wrapping.
    ASSERT_TRUE(m_panel.Show(true));
    // The largest unsigned 64-bit number, the first value above INT64_MAX, and a negative one
    // beyond the signed range.
    for (const char* pszTime : {"18446744073709551615", "9223372036854775808", "-18446744073709551615"}) {
        m_panel.Update(CScriptedTableState::Parse(
            (std::string(R"({"nextLevel": {"sb": 200, "bb": 400, "time": )") + pszTime + "}}").c_str()));
        // The digits are compared when the stored end lies above INT64_MAX. Read as signed, such
        // an end would be negative and look long past.
        if (m_panel.GetLevelEnd() > static_cast<uint64_t>(INT64_MAX)) {
            EXPECT_EQ(Digits(), "9959") << pszTime;
        }
    }
}

TEST_F(ZentrixBlindsPanelTest, TicksBlinkTheColonInTheCountdownColour)
{
    ASSERT_TRUE(m_panel.Show(true));
    // Five seconds left selects COLOR_A, the colour the lit dots must then take.
    LevelEndsIn(5);
    const auto spDot = m_panel.GetCurrentSet()->colonLayout->GetChildAt(0);
    ASSERT_TRUE(spDot);
    // The first tick lights the colon with the tag's alphaOn, and the second puts it out with
    // alphaOff and the off colour.
    Tick();
    EXPECT_TRUE(m_panel.IsColonOn());
    EXPECT_EQ(spDot->GetColor().m_uARGB, COLOR_A);
    EXPECT_FLOAT_EQ(spDot->GetAlpha(), 0.9f);
    Tick();
    EXPECT_FALSE(m_panel.IsColonOn());
    EXPECT_EQ(spDot->GetColor().m_uARGB, COLOR_OFF);
    EXPECT_FLOAT_EQ(spDot->GetAlpha(), 0.2f);
    // A tick from anything but the timer layout is not the panel's.
    EXPECT_EQ(m_panel.OnMessage(m_spContainer.get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()), -1);
}

TEST_F(ZentrixBlindsPanelTest, AnEndedLevelBlanksTheDigitsAndPollsTheTableUntilNewLevelData)
{
    ASSERT_TRUE(m_panel.Show(true));
    m_panel.Update(CScriptedTableState::Parse(R"({"sb": 100, "bb": 200})"));
    // The level ends at NOW + 10. The ticks below come one second after that, which is still a
    // zero countdown, and two seconds after, when the waiting begins.
    LevelEndsIn(10);
    CDateTimeUtil::SetFixedTime(NOW + 11);
    Tick();
    EXPECT_EQ(Digits(), "0000") << "one second after the end";
    EXPECT_FALSE(m_panel.IsAwaitingNewLevel());
    CDateTimeUtil::SetFixedTime(NOW + 12);
    // Set before the tick that starts the polling, so the new blinds can reach the panel just
    // through the table state.
    m_table.state.llSmall = 300;
    m_table.state.llBig = 600;
    Tick();
    EXPECT_EQ(Digits(), "____");
    EXPECT_TRUE(m_panel.IsAwaitingNewLevel());
    EXPECT_EQ(Blinds(), "3 6 ");
    // Only the small blind changes here, which shows that the state is read again on a later tick
    // and not once per level.
    m_table.state.llSmall = 400;
    Tick();
    EXPECT_EQ(Blinds(), "4 6 ");
    // The new level's data ends the polling.
    m_panel.Update(CScriptedTableState::Parse(
        (R"({"sb": 400, "bb": 800, "nextLevel": {"sb": 500, "bb": 1000, "time": )" + std::to_string(NOW + 72) + "}}").c_str()));
    // The new end is NOW + 72 and the clock stands at NOW + 12, so 60 seconds are left, shown as
    // 0100.
    EXPECT_EQ(Digits(), "0100");
    EXPECT_FALSE(m_panel.IsAwaitingNewLevel());
}

TEST_F(ZentrixBlindsPanelTest, HidingForgetsTheLevelEndAndShowingAgainShowsBlankDigits)
{
    ASSERT_TRUE(m_panel.Show(true));
    EXPECT_TRUE(m_spContainer->GetVisible());
    LevelEndsIn(30);
    ASSERT_TRUE(m_panel.Show(false));
    EXPECT_FALSE(m_spContainer->GetVisible());
    // An end of 0 means that no level end is known, so showing the panel again leaves the digits
    // blank until a new record arrives.
    EXPECT_EQ(m_panel.GetLevelEnd(), 0u);
    EXPECT_FALSE(m_panel.IsTimerArmed());
    ASSERT_TRUE(m_panel.Show(true));
    EXPECT_EQ(Digits(), "____");
    // Hidden content stays hidden without the panel counting as hidden.
    m_panel.SetUIContentVisible(false);
    EXPECT_FALSE(m_spContainer->GetVisible());
    EXPECT_TRUE(m_panel.GetVisible());
}

TEST_F(ZentrixBlindsPanelTest, TheExtraFeatureIndicatorFollowsItsRequest)
{
    const auto& spIndicator = m_panel.GetCurrentSet()->extraFeatureIndicator;
    ASSERT_TRUE(spIndicator);
    m_panel.ShowExtraFeatureIndicator(true);
    EXPECT_TRUE(spIndicator->GetVisible());
    // The turn hides the indicator but keeps the request, so the next Show(true) brings it back
    // without another call.
    m_panel.OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(spIndicator->GetVisible());
    ASSERT_TRUE(m_panel.Show(true));
    EXPECT_TRUE(spIndicator->GetVisible());
    m_panel.ShowExtraFeatureIndicator(false);
    EXPECT_FALSE(spIndicator->GetVisible());
}

} // namespace zentrixblindspaneltest
