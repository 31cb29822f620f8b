// The day picker on a harness stage: the shown month's blank leading cells and length, which days can be chosen
// around today and the bounds, the navigation limits, the posted local midnight and the shown and hidden notices.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "client/lobby/history/CHistoryViewFilterCalendarPopup.h"
#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace historycalendarunit {
namespace {

using Calendar = CHistoryViewFilterCalendarPopup;
using ktvpokerlib::CDateTimeUtil;
// Four different colours, so that a check can tell text from background and one state from the
// other.
constexpr uint32_t NORMAL_TEXT = 0xFF101010;
constexpr uint32_t DISABLED_TEXT = 0xFF808080;
constexpr uint32_t NORMAL_DAY = 0xFF202020;
constexpr uint32_t SELECTED_DAY = 0xFFF0C040;
// Six weeks of seven days. Five would not do: a month of 31 days that starts on a Sunday needs 6 +
// 31 = 37 cells.
constexpr int CELLS = 42;

// One zone with summer time, enough to show that the shift depends on the date: the tests expect
// Berlin two hours ahead of UTC in May and one hour ahead in January.
constexpr const char* ZONES =
    R"({"timezones":{"Europe/Berlin":[["CE%sT","EU",60,253402300799]]},)"
    R"("rules":{"EU":[["S",60,1996,9999,2,-1,0,60,true,false,true],["",0,1996,9999,9,-1,0,60,true,false,true]]}})";

// Takes the calendar year and a month from 1 to 12, while struct tm counts years from 1900 and
// months from 0, so March 2024 becomes 124 and 2. timegm reads the fields as UTC, which keeps the
// result independent of the machine's own zone.
int64_t Utc(int nYear, int nMonth, int nDay, int nHour = 0)
{
    struct tm fields {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    return static_cast<int64_t>(timegm(&fields));
}

// Builds the calendar with the child ids it looks up, all starting with its own id, hh156Cal. The
// outside group is a sibling that begins at x 650, past the calendar's width of 640, and serves as
// a touch target that does not belong to it.
std::string CalendarTree()
{
    std::string str = R"({"type": "group", "id": "hh156Host", "width": 700, "height": 700, "children": [
        {"type": "group", "id": "hh156Outside", "x": 650, "width": 40, "height": 40},
        {"type": "group", "id": "hh156Cal", "width": 640, "height": 640, "tag": {"dayOfMonthTextChildPattern": "0",
         "selectedDateHighlighObjChildPatter": "1", "normalTextColor": )" + std::to_string(NORMAL_TEXT) +
                      R"(, "disabledTextColor": )" + std::to_string(DISABLED_TEXT) + R"(, "normalDayOfMonthColor": )" +
                      std::to_string(NORMAL_DAY) + R"(, "selectedDayOfMonthColor": )" + std::to_string(SELECTED_DAY) +
                      R"(}, "children": [
            {"type": "group", "id": "hh156CalButtonPrevMonth", "width": 40, "height": 40},
            {"type": "group", "id": "hh156CalButtonNextMonth", "x": 60, "width": 40, "height": 40},
            {"type": "text", "id": "hh156CalMonthText", "x": 120, "width": 300, "height": 40})";
    // Lays the cells out in rows of seven: cell 10 falls in column 3 of row 1, at x 240 and y 140.
    // In each cell child 0 is the text and child 1 the highlight quad, as the two patterns in the
    // tag say.
    for (int n = 0; n < CELLS; ++n)
        str += R"(, {"type": "group", "id": "hh156CalDay)" + std::to_string(n) + R"(", "x": )" +
               std::to_string(80 * (n % 7)) + R"(, "y": )" + std::to_string(60 + 80 * (n / 7)) +
               R"(, "width": 80, "height": 80, "children": [{"type": "text", "width": 80, "height": 80},
               {"type": "quad", "width": 80, "height": 80}]})";
    return str + "]}]}";
}

class HistoryViewFilterCalendarPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        // The fixed time and the zone table are static, so they are cleared here and again in
        // TearDown to keep one test's clock out of the next.
        CDateTimeUtil::Reset();
        CKtvVariant zones;
        ktvdefparser::CKtvDefinitionParser2 parser(ZONES, static_cast<int>(std::char_traits<char>::length(ZONES)), {}, {});
        parser.ParseJson(zones);
        ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(zones));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(CalendarTree()));
        m_spCalendar = std::make_shared<Calendar>();
        // Ties the calendar to the built node, so the tree has to exist first.
        ASSERT_TRUE(m_upHarness->Bind(m_spCalendar, "hh156Cal", nullptr));
    }
    void TearDown() override
    {
        m_spCalendar.reset();
        m_upHarness.reset();
        CDateTimeUtil::Reset();
    }
    // Shows the calendar as of nNow. A uEarliest of 0 is still passed on, whereas a uLatest of 0
    // leaves the parameter out altogether.
    void Open(int64_t nNow, int64_t nPreselected, uint64_t uEarliest = 0, uint64_t uLatest = 0)
    {
        // The clock is set before the calendar is shown, because which days can be chosen depends
        // on today.
        CDateTimeUtil::SetFixedTime(nNow);
        CKtvVariant params;
        params.AddToMap("preselectedDate", static_cast<unsigned long long>(nPreselected));
        params.AddToMap("earliestSelectionDate", static_cast<unsigned long long>(uEarliest));
        if (uLatest)
            params.AddToMap("latestSelectionDate", static_cast<unsigned long long>(uLatest));
        m_spCalendar->SetShowParams(params);
        // Show(true) returns false on a calendar that is already shown, so it is hidden first to
        // let a test call Open again.
        m_spCalendar->Show(false);
        ASSERT_TRUE(m_spCalendar->Show(true));
    }
    libzarn::IDisplayObject* Object(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    libzarn::IDisplayObject* Cell(int n) const { return Object("hh156CalDay" + std::to_string(n)); }
    // The cell showing the day of the shown month.
    libzarn::IDisplayObject* DayCell(int nDay) const { return Cell(m_spCalendar->GetFirstWeekdayOffset() + nDay - 1); }
    // The cast relies on child 0 of a day cell being its text, as CalendarTree builds it.
    std::string Text(libzarn::IDisplayObject* pCell) const
    {
        return static_cast<libzarn::CTextField*>(pCell->GetChildAt(0).get())->GetText().c_str();
    }
    // Both conditions are needed: blank leading cells are visible but not touchable, and cells
    // past the month are not visible.
    bool Selectable(int nDay) const { return DayCell(nDay)->GetVisible() && DayCell(nDay)->GetTouchable(); }
    // The message is pumped through before returning, so the result of the press can be checked at
    // once.
    void Press(const std::string& strId)
    {
        m_upHarness->Post(strId, libzarn::ZRM_LCLICK_END);
        m_upHarness->Pump();
    }

    // Holds the timeZone setting that the local midnight test changes for each case.
    ktvpokertest::CScopedAppDatabase m_db;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<Calendar> m_spCalendar;
};

TEST_F(HistoryViewFilterCalendarPopupTest, MonthsStartOnTheirWeekdayMondayFirstWithTheirLength)
{
    const struct {
        int nYear;
        int nMonth;
        int nOffset;
        // The offset counts from Monday as 0. 1 September 2024 is a Sunday, giving 6, and 1 April
        // 2024 a Monday, giving 0. The two Februaries cover a leap year and a common one.
        int nDays;
    } cases[] = {{2024, 9, 6, 30}, {2024, 2, 3, 29}, {2023, 2, 2, 28}, {2024, 4, 0, 30}, {2024, 12, 6, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nYear) + "-" + std::to_string(c.nMonth));
        // Today is the 28th of the month under test, so the preselected 2nd lies in the past and
        // its month is the one shown.
        Open(Utc(c.nYear, c.nMonth, 28, 12), Utc(c.nYear, c.nMonth, 2));
        EXPECT_EQ(m_spCalendar->GetFirstWeekdayOffset(), c.nOffset);
        for (int n = 0; n < c.nOffset; ++n) {
            EXPECT_EQ(Text(Cell(n)), "") << "blank cell " << n;
            EXPECT_TRUE(Cell(n)->GetVisible());
            EXPECT_FALSE(Cell(n)->GetTouchable());
        }
        EXPECT_EQ(Text(Cell(c.nOffset)), "1");
        EXPECT_EQ(Text(Cell(c.nOffset + c.nDays - 1)), std::to_string(c.nDays));
        // For December 2024 the last day sits in cell 6 + 31 - 1 = 36, so cells 37 to 41 have to
        // be hidden.
        for (int n = c.nOffset + c.nDays; n < CELLS; ++n)
            EXPECT_FALSE(Cell(n)->GetVisible()) << "cell " << n << " is past the month";
        // The function counts like struct tm, with years from 1900 and months from 0.
        EXPECT_EQ(Calendar::GetDaysInMonth(c.nYear - 1900, c.nMonth - 1), c.nDays);
    }
}

TEST_F(HistoryViewFilterCalendarPopupTest, FromTheFifteenthOfMarchThePlayerReachesBackOneYearAndNotBeyondToday)
{
    Open(Utc(2024, 3, 15, 12), Utc(2024, 3, 15));
    // The shown month is the current one, so there is nothing later to go to.
    EXPECT_FALSE(Object("hh156CalButtonNextMonth")->GetVisible());
    EXPECT_TRUE(Object("hh156CalButtonPrevMonth")->GetVisible());
    EXPECT_TRUE(Selectable(15));
    EXPECT_FALSE(Selectable(16));
    EXPECT_FALSE(Selectable(31));
    EXPECT_EQ(static_cast<libzarn::CTextField*>(DayCell(20)->GetChildAt(0).get())->GetColor().m_uARGB, DISABLED_TEXT);
    EXPECT_EQ(static_cast<libzarn::CTextField*>(DayCell(3)->GetChildAt(0).get())->GetColor().m_uARGB, NORMAL_TEXT);
    EXPECT_EQ(DayCell(15)->GetChildAt(1)->GetColor().m_uARGB, SELECTED_DAY);
    EXPECT_EQ(DayCell(14)->GetChildAt(1)->GetColor().m_uARGB, NORMAL_DAY);
    // Twelve steps back from March 2024 lead to March 2023, which reads as year 123 and month 2.
    for (int n = 0; n < 12; ++n)
        Press("hh156CalButtonPrevMonth");
    EXPECT_EQ(m_spCalendar->GetDisplayedYear(), 123);
    EXPECT_EQ(m_spCalendar->GetDisplayedMonth(), 2);
    EXPECT_FALSE(Object("hh156CalButtonPrevMonth")->GetVisible()) << "March of the year before is the farthest";
    EXPECT_TRUE(Object("hh156CalButtonNextMonth")->GetVisible());
    // The limit is a day and not a whole month: on 15 March 2024 the 15th of March 2023 can still
    // be chosen, but the 14th cannot.
    EXPECT_FALSE(Selectable(14));
    EXPECT_TRUE(Selectable(15));
    EXPECT_TRUE(Selectable(31));
    // Only the year at the end is compared, so the wording of the month's name is left open.
    const std::string strCaption = static_cast<libzarn::CTextField*>(Object("hh156CalMonthText"))->GetText().c_str();
    EXPECT_EQ(strCaption.substr(strCaption.size() - 5), " 2023") << strCaption;
}

TEST_F(HistoryViewFilterCalendarPopupTest, DaysOutsideTheBoundsCannotBeChosen)
{
    // Today is the 30th, so it is the latest date, and not today, that shuts out the 21st. Both
    // bounds are themselves days that can be chosen.
    Open(Utc(2024, 5, 30, 12), Utc(2024, 5, 12), static_cast<uint64_t>(Utc(2024, 5, 10)),
         static_cast<uint64_t>(Utc(2024, 5, 20)));
    const struct {
        int nDay;
        bool bSelectable;
    } cases[] = {{9, false}, {10, true}, {20, true}, {21, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Selectable(c.nDay), c.bSelectable) << "day " << c.nDay;
        EXPECT_EQ(static_cast<libzarn::CTextField*>(DayCell(c.nDay)->GetChildAt(0).get())->GetColor().m_uARGB,
                  c.bSelectable ? NORMAL_TEXT : DISABLED_TEXT);
    }
    m_upHarness->ClearPosted();
    // Day n sits at the offset plus n - 1, so adding 8 presses the 9th, one day before the
    // earliest.
    Press("hh156CalDay" + std::to_string(m_spCalendar->GetFirstWeekdayOffset() + 8));
    EXPECT_TRUE(m_upHarness->Posted(talveklobby::GM_KTVPOKER_HISTORY_DATE_SELECTED).empty());
    EXPECT_TRUE(m_spCalendar->GetVisible()) << "a press before the earliest day keeps the calendar open";
}

TEST_F(HistoryViewFilterCalendarPopupTest, AChosenDayIsPostedAsItsLocalMidnightAndClosesTheCalendar)
{
    const struct {
        const char* pszZone;
        int nMonth;
        int nDay;
        int64_t nShift;
    } cases[] = {{"Europe/Berlin", 5, 10, -7200}, {"Europe/Berlin", 1, 10, -3600}, {"", 5, 10, 0}, {"Nowhere/Zone", 5, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszZone) + " " + std::to_string(c.nMonth));
        // Set before opening, so the calendar works in the zone of the case from the start. Noon
        // as the preselected time falls on the same date in all of these zones.
        m_db->m_settings.Set("timeZone", CKtvVariant(c.pszZone));
        Open(Utc(2024, 5, 30, 12), Utc(2024, c.nMonth, 2, 12));
        // Drops the notices of the opening and of the case before, so the single post counted
        // below can only come from the press.
        m_upHarness->ClearPosted();
        Press("hh156CalDay" + std::to_string(m_spCalendar->GetFirstWeekdayOffset() + c.nDay - 1));
        const auto posted = m_upHarness->Posted(talveklobby::GM_KTVPOKER_HISTORY_DATE_SELECTED);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(static_cast<int64_t>(posted[0].payload.AsUInt64()), Utc(2024, c.nMonth, c.nDay) + c.nShift);
        EXPECT_EQ(static_cast<int64_t>(m_spCalendar->GetSelectedDate()), Utc(2024, c.nMonth, c.nDay) + c.nShift);
        EXPECT_FALSE(m_spCalendar->GetVisible());
        EXPECT_FALSE(m_upHarness->Posted(talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_HIDDEN).empty());
    }
}

// Two steps back from May show March, month 2. Opening again with the same date must keep it
// there, while another date moves the calendar to that date's month, January as month 0.
TEST_F(HistoryViewFilterCalendarPopupTest, TheSamePreselectedDateKeepsTheNavigatedMonth)
{
    Open(Utc(2024, 5, 30, 12), Utc(2024, 5, 12));
    Press("hh156CalButtonPrevMonth");
    Press("hh156CalButtonPrevMonth");
    Open(Utc(2024, 5, 30, 12), Utc(2024, 5, 12));
    EXPECT_EQ(m_spCalendar->GetDisplayedMonth(), 2);
    Open(Utc(2024, 5, 30, 12), Utc(2024, 1, 12));
    EXPECT_EQ(m_spCalendar->GetDisplayedMonth(), 0);
}

TEST_F(HistoryViewFilterCalendarPopupTest, PressesInsideKeepItAndItsNoticesAreShownThenHidden)
{
    m_upHarness->ClearPosted();
    Open(Utc(2024, 5, 30, 12), Utc(2024, 5, 12));
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->Posted(talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_SHOWN).size(), 1u);
    // The calendar itself, its two buttons and a day cell all count as inside, so a touch on a
    // descendant is recognised as well as one on the calendar.
    for (const char* pszId : {"hh156Cal", "hh156CalButtonPrevMonth", "hh156CalButtonNextMonth", "hh156CalDay3"})
        EXPECT_TRUE(m_spCalendar->IsTouchIsInsideOneTouchCloseLayerItem(Object(pszId))) << pszId;
    EXPECT_FALSE(m_spCalendar->IsTouchIsInsideOneTouchCloseLayerItem(Object("hh156Outside")));
    EXPECT_FALSE(m_spCalendar->Show(true)) << "already shown";
    // Closing through the touch layer hides the calendar without choosing anything, so a hidden
    // notice is posted but no date.
    m_spCalendar->CloseItemByOneTouchLayer();
    m_upHarness->Pump();
    EXPECT_FALSE(m_spCalendar->GetVisible());
    EXPECT_FALSE(Object("hh156Cal")->GetVisible());
    // The count also covers the Show(false) inside Open, so hiding a calendar that was not yet
    // shown must not add a notice of its own.
    EXPECT_EQ(m_upHarness->Posted(talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_HIDDEN).size(), 1u);
    EXPECT_TRUE(m_upHarness->Posted(talveklobby::GM_KTVPOKER_HISTORY_DATE_SELECTED).empty());
}

} // namespace
} // namespace historycalendarunit
