/*
 * Runs a month calendar popup from which one day is picked and posted as the timestamp of its
 * local midnight. SetShowParams supplies the selected date and the limits, Show fills the cells
 * and makes the root visible, and OnMessage turns presses into month steps or a chosen day. The
 * displayed month and year are kept apart from the selected date, so paging does not change the
 * selection. Display objects are held in one set per stage and found by ids built from the
 * container's id, which is why Create has to come first.
 */
#include "client/lobby/history/CHistoryViewFilterCalendarPopup.h"

#include <chrono>

#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvVariant.h"

namespace dbread = ktvpokerlib::dbread;
using Calendar = CHistoryViewFilterCalendarPopup;

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

// Years count from 1900 and months from 0, while days count from 1, and all date parts in this
// class follow that. Year 124, month 1, day 29 becomes 29 February 2024.
std::chrono::year_month_day ToCivil(int iYear, int iMonth, int iDay)
{
    return std::chrono::year_month_day{std::chrono::year{iYear + 1900},
                                       std::chrono::month{static_cast<unsigned>(iMonth + 1)},
                                       std::chrono::day{static_cast<unsigned>(iDay)}};
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Plain division rounds toward zero, which would put moments before 1970 on the wrong day. For
    // -1 and 86400 the quotient is 0, the remainder is not zero and the signs differ, so the
    // result is -1, the day before the epoch.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

Calendar::CHistoryViewFilterCalendarPopup()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

Calendar::~CHistoryViewFilterCalendarPopup() = default;

int Calendar::GetMondayFirstWeekday(int iYear, int iMonth, int iDay)
{
    const std::chrono::weekday weekday{std::chrono::sys_days{ToCivil(iYear, iMonth, iDay)}};
    // The ISO numbers run from 1 for Monday to 7 for Sunday, so the result is 0 to 6 and equals
    // the number of blank cells before day 1. 1 February 2024 is a Thursday and gives 3.
    return static_cast<int>(weekday.iso_encoding()) - 1;
}

int Calendar::GetDaysInMonth(int iYear, int iMonth)
{
    const std::chrono::year_month_day_last last{std::chrono::year{iYear + 1900},
                                                std::chrono::month_day_last{
                                                    std::chrono::month{static_cast<unsigned>(iMonth + 1)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int64_t Calendar::GetUtcMidnight(int iYear, int iMonth, int iDay)
{
    // Whole days since 1970 times the seconds in a day, so year 70, month 0, day 2 gives 86400.
    // Days before 1970 give negative values, which callers test before converting to unsigned.
    return std::chrono::sys_days{ToCivil(iYear, iMonth, iDay)}.time_since_epoch().count() * SECONDS_PER_DAY;
}

int32_t Calendar::GetZoneOffsetAt(int64_t nTimestamp) const
{
    // The result is in minutes and belongs to the given moment, since a zone's offset can change
    // over the year. A missing database, setting or zone yields 0, and dates are then computed in
    // UTC.
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pSettings =
        spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDatabase) : nullptr;
    CKtvVariant zone;
    if (!pSettings || !pSettings->GetValue("timeZone", zone) || zone.GetType() != CKtvVariant::Type::STRING)
        return 0;
    int32_t nOffset = 0;
    TKtvString<char> strAbbreviation;
    if (!ktvpokerlib::CDateTimeUtil::GetTimeZoneDataByTimestamp(zone.AsString(), nTimestamp, nOffset, strAbbreviation))
        return 0;
    return nOffset;
}

Calendar::SCivilDate Calendar::GetLocalDate(int64_t nTimestamp) const
{
    // The offset is added before the division into days, so the result is the user's calendar day.
    // Timestamp 0 at -60 minutes becomes -3600, which floors to day -1, 31 December 1969.
    const int64_t nLocal = nTimestamp + static_cast<int64_t>(GetZoneOffsetAt(nTimestamp)) * 60;
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{FloorDiv(nLocal, SECONDS_PER_DAY)}}};
    SCivilDate date;
    date.iYear = static_cast<int>(ymd.year()) - 1900;
    date.iMonth = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    date.iDay = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return date;
}

bool Calendar::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* /*pDefinitions*/)
{
    // Every later lookup is built from the container's id, so a container without one is refused
    // along with one that has no stage.
    if (!spContainer || !spContainer->GetStage() || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    m_strContainerId = spContainer->GetID();
    m_pStage = spContainer->GetStage();
    m_bVisible = false;
    spContainer->SetVisible(false);
    AssignObjects(m_pStage);
    return true;
}

void Calendar::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    // A set is filled once. CollectObjects appends to its vectors, and a second run on a filled
    // set would double the cells. A set whose root was not found stays selected and is tried again
    // on the next call.
    if (set.m_pRoot)
        return;
    set = __SDisplayObjectsSet__();
    set.m_pRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (set.m_pRoot)
        CollectObjects(pStage, set);
}

void Calendar::CollectObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const CKtvVariant& tag = set.m_pRoot->GetTag();
    m_strDayTextPattern = dbread::String(dbread::Find(tag, "dayOfMonthTextChildPattern"));
    m_strHighlightPattern = dbread::String(dbread::Find(tag, "selectedDateHighlighObjChildPatter"));
    // The current colour is the default for each key, so a tag may leave colours out. The two
    // patterns have no such fallback: a missing one gives null children below.
    m_clrNormalText = dbread::UInt(dbread::Find(tag, "normalTextColor"), m_clrNormalText.m_uARGB);
    m_clrDisabledText = dbread::UInt(dbread::Find(tag, "disabledTextColor"), m_clrDisabledText.m_uARGB);
    m_clrNormalDayOfMonth = dbread::UInt(dbread::Find(tag, "normalDayOfMonthColor"), m_clrNormalDayOfMonth.m_uARGB);
    m_clrSelectedDayOfMonth =
        dbread::UInt(dbread::Find(tag, "selectedDayOfMonthColor"), m_clrSelectedDayOfMonth.m_uARGB);
    const std::string strId = m_strContainerId.c_str();
    set.m_pPrevMonthButton = pStage->GetDisplayObjectPtr(strId + "ButtonPrevMonth");
    set.m_pNextMonthButton = pStage->GetDisplayObjectPtr(strId + "ButtonNextMonth");
    set.m_pMonthText = std::dynamic_pointer_cast<libzarn::CTextField>(pStage->GetDisplayObjectPtr(strId + "MonthText"));
    // Cells are numbered from 0 without gaps, and the first id not found ends the search. The
    // three vectors grow together, with null for a missing text or highlight, so one index fits
    // all of them.
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spCell =
            pStage->GetDisplayObjectPtr(std::string(KtvFormatString("%sDay%d", strId.c_str(), n).c_str()));
        if (!spCell)
            return;
        set.m_vecDayHighlights.push_back(
            m_strHighlightPattern.empty()
                ? nullptr
                : libzarn::CDisplayObject::GetChildByIndexPattern(spCell.get(), m_strHighlightPattern));
        set.m_vecDayTexts.push_back(
            m_strDayTextPattern.empty()
                ? nullptr
                : std::dynamic_pointer_cast<libzarn::CTextField>(
                      libzarn::CDisplayObject::GetChildByIndexPattern(spCell.get(), m_strDayTextPattern)));
        // The cell is moved last because both child lookups above still need it.
        set.m_vecDayCells.push_back(std::move(spCell));
    }
}

void Calendar::SetShowParams(const CKtvVariant& params)
{
    // A missing or non-numeric date keeps the former selection, whereas missing limits are reset
    // to the widest range. Nothing is redrawn here; Show does that.
    if (const CKtvVariant* pDate = dbread::Find(params, "preselectedDate"); dbread::IsNumber(pDate))
        UpdateSelectedDate(dbread::UInt64(pDate));
    m_uEarliestSelectionDate = dbread::UInt64(dbread::Find(params, "earliestSelectionDate"), 0);
    m_uLatestSelectionDate = dbread::UInt64(dbread::Find(params, "latestSelectionDate"), UINT64_MAX);
}

void Calendar::UpdateSelectedDate(uint64_t uDate)
{
    // With an unchanged date the displayed month stays where the user last paged to.
    if (uDate == m_uSelectedDate)
        return;
    m_uSelectedDate = uDate;
    const SCivilDate date = GetLocalDate(static_cast<int64_t>(uDate));
    m_iDisplayedMonth = date.iMonth;
    m_iDisplayedYear = date.iYear;
}

bool Calendar::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        // Assigning again gives a root not found earlier another chance. The cells are filled
        // before the root becomes visible, and the message is posted once the new state is stored.
        AssignObjects(m_pStage);
        UpdateViewBySelectedDate();
    }
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
        m_pDisplayObjectsSet->m_pRoot->SetVisible(bShow);
    m_bVisible = bShow;
    m_pStage->PostFrameworkMessage(bShow ? talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_SHOWN
                                         : talveklobby::GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

void Calendar::UpdateViewBySelectedDate()
{
    if (!m_pDisplayObjectsSet)
        return;
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    const SCivilDate today = GetLocalDate(ktvpokerlib::CDateTimeUtil::GetTimestamp());
    if (set.m_pMonthText) {
        // The text keys count months from 1, so displayed month 1 asks for month2. Without a
        // localizer the key itself is shown.
        const TKtvString<char> strKey = KtvFormatString("common.text.monthFull.month%d", m_iDisplayedMonth + 1);
        const TKtvString<char> strMonth = m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, false) : strKey;
        set.m_pMonthText->SetText(KtvFormatString("%s %d", strMonth.c_str(), m_iDisplayedYear + 1900));
    }
    UpdateNavigation(today);
    // Kept in a member because OnDayPressed needs the same offset to turn a cell back into its
    // day.
    m_iFirstWeekdayOffset = GetMondayFirstWeekday(m_iDisplayedYear, m_iDisplayedMonth, 1);
    const int iDaysInMonth = GetDaysInMonth(m_iDisplayedYear, m_iDisplayedMonth);
    const SCivilDate selected = GetLocalDate(static_cast<int64_t>(m_uSelectedDate));
    // The day advances once the blanks are passed and runs on beyond the month's end, where
    // UpdateDayCell hides the cell. For February 2024 the offset is 3, so cell 3 is day 1, cell 31
    // is day 29 and cell 32 is hidden.
    int iDay = 1;
    for (size_t nCell = 0; nCell < set.m_vecDayCells.size(); ++nCell) {
        if (static_cast<int>(nCell) < m_iFirstWeekdayOffset) {
            UpdateDayCell(nCell, 0, iDaysInMonth, today, selected);
            continue;
        }
        UpdateDayCell(nCell, iDay++, iDaysInMonth, today, selected);
    }
}

void Calendar::UpdateNavigation(const SCivilDate& today)
{
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    // Paging from the current month is confined to the twelve months before it. With today in
    // March 2024, the previous button disappears at March 2023, where the year differs and month 2
    // is not above 2, and the next button disappears at March 2024.
    if (set.m_pPrevMonthButton)
        set.m_pPrevMonthButton->SetVisible(m_iDisplayedYear == today.iYear || m_iDisplayedMonth > today.iMonth);
    if (set.m_pNextMonthButton)
        set.m_pNextMonthButton->SetVisible(m_iDisplayedYear != today.iYear || m_iDisplayedMonth < today.iMonth);
}

bool Calendar::IsDaySelectable(int iDay, const SCivilDate& today) const
{
    // The two month checks trim the ends of that year: on 15 March 2024, days after the 15th are
    // refused in March 2024 and days before the 15th in March 2023.
    if (m_iDisplayedYear == today.iYear && m_iDisplayedMonth == today.iMonth && iDay > today.iDay)
        return false;
    if (m_iDisplayedYear == today.iYear - 1 && m_iDisplayedMonth == today.iMonth && iDay < today.iDay)
        return false;
    const int64_t nMidnight = GetUtcMidnight(m_iDisplayedYear, m_iDisplayedMonth, iDay);
    // The sign is tested first because a negative midnight cast to unsigned would become a huge
    // number. Both limits are inclusive.
    return nMidnight >= 0 && static_cast<uint64_t>(nMidnight) >= m_uEarliestSelectionDate &&
           static_cast<uint64_t>(nMidnight) <= m_uLatestSelectionDate;
}

// Day 0 is a leading blank cell.
void Calendar::UpdateDayCell(size_t nCell, int iDay, int iDaysInMonth, const SCivilDate& today,
                             const SCivilDate& selected)
{
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    libzarn::IDisplayObject* pCell = set.m_vecDayCells[nCell].get();
    libzarn::IDisplayObject* pHighlight = set.m_vecDayHighlights[nCell].get();
    libzarn::CTextField* pText = set.m_vecDayTexts[nCell].get();
    // Text and highlight may be null for a cell whose pattern found nothing, hence the checks; the
    // cell itself is not null.
    if (iDay == 0) {
        pCell->SetTouchable(false);
        if (pText)
            pText->SetText("");
        if (pHighlight)
            pHighlight->SetColor(m_clrNormalDayOfMonth);
        return;
    }
    if (iDay > iDaysInMonth) {
        pCell->SetVisible(false);
        return;
    }
    const bool bSelectable = IsDaySelectable(iDay, today);
    if (pText) {
        pText->SetText(KtvFormatString("%d", iDay));
        pText->SetColor(bSelectable ? m_clrNormalText : m_clrDisabledText);
    }
    // Compared by calendar day, since the selected date may be any moment of it.
    const bool bSelected =
        selected.iYear == m_iDisplayedYear && selected.iMonth == m_iDisplayedMonth && selected.iDay == iDay;
    if (pHighlight)
        pHighlight->SetColor(bSelected ? m_clrSelectedDayOfMonth : m_clrNormalDayOfMonth);
    pCell->SetVisible(bSelectable);
    pCell->SetTouchable(bSelectable);
}

void Calendar::StepMonth(int iDelta)
{
    // Made for steps of one month, as the wrap goes straight to the other end of the year.
    // December 2023 plus one gives month 12, which becomes month 0 of year 124.
    m_iDisplayedMonth += iDelta;
    if (m_iDisplayedMonth < 0) {
        m_iDisplayedMonth = 11;
        --m_iDisplayedYear;
    } else if (m_iDisplayedMonth > 11) {
        m_iDisplayedMonth = 0;
        ++m_iDisplayedYear;
    }
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    UpdateViewBySelectedDate();
}

int Calendar::OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& /*payload*/)
{
    // -1 leaves a message unhandled and 0 consumes it; a hidden popup handles none.
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return -1;
    // The month name is translated again, but -1 is returned so that the broadcast is not
    // consumed.
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED && !pTarget) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        UpdateViewBySelectedDate();
        return -1;
    }
    if (nMessageId != libzarn::ZRM_LCLICK_END || !pTarget)
        return -1;
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    // The target is known to be non-null here, so a button that was not found cannot match it.
    if (pTarget == set.m_pPrevMonthButton.get() || pTarget == set.m_pNextMonthButton.get()) {
        StepMonth(pTarget == set.m_pPrevMonthButton.get() ? -1 : 1);
        return 0;
    }
    for (size_t nCell = 0; nCell < set.m_vecDayCells.size(); ++nCell)
        if (set.m_vecDayCells[nCell].get() == pTarget)
            return OnDayPressed(nCell);
    return -1;
}

int Calendar::OnDayPressed(size_t nCell)
{
    // The reverse of the numbering in UpdateViewBySelectedDate: with offset 3, cell 3 is day 1.
    // Blank cells come out below 1, and a press on them is consumed while the popup stays open.
    const int iDay = static_cast<int>(nCell) - m_iFirstWeekdayOffset + 1;
    if (iDay < 1 || iDay > GetDaysInMonth(m_iDisplayedYear, m_iDisplayedMonth))
        return 0;
    const int64_t nUtcMidnight = GetUtcMidnight(m_iDisplayedYear, m_iDisplayedMonth, iDay);
    if (nUtcMidnight < 0 || static_cast<uint64_t>(nUtcMidnight) < m_uEarliestSelectionDate)
        return 0;
    // The offset that holds at the local midnight itself: on a day whose clocks change at midnight the offset at
    // UTC midnight is not the one of the day's start.
    const int32_t nFirstGuess = GetZoneOffsetAt(nUtcMidnight);
    // Local midnight lies the offset before UTC midnight. With 120 minutes, 86400 becomes 79200;
    // if the offset at 79200 is 60, the result is recomputed from UTC midnight as 82800.
    int64_t nLocalMidnight = nUtcMidnight - static_cast<int64_t>(nFirstGuess) * 60;
    const int32_t nAtMidnight = GetZoneOffsetAt(nLocalMidnight);
    if (nAtMidnight != nFirstGuess)
        nLocalMidnight = nUtcMidnight - static_cast<int64_t>(nAtMidnight) * 60;
    m_uSelectedDate = static_cast<uint64_t>(nLocalMidnight);
    // The date is posted before Show(false) posts the hidden message, so the choice is posted
    // ahead of the closing.
    m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_HISTORY_DATE_SELECTED, CKtvVariant(m_uSelectedDate));
    Show(false);
    return 0;
}

bool Calendar::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    if (!m_pDisplayObjectsSet || !pPressed)
        return false;
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    // Objects are compared by identity, so a cell's text or highlight child does not count as
    // inside by itself.
    if (pPressed == set.m_pRoot.get() || pPressed == set.m_pPrevMonthButton.get() ||
        pPressed == set.m_pNextMonthButton.get())
        return true;
    for (const auto& spCell : set.m_vecDayCells)
        if (spCell.get() == pPressed)
            return true;
    return false;
}

void Calendar::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/)
{
    // Just the old stage's root is hidden. m_bVisible stays true, which tells OnOrientationChanged
    // to show the popup again, and no shown or hidden message is posted for the turn.
    if (m_bVisible && m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
        m_pDisplayObjectsSet->m_pRoot->SetVisible(false);
}

void Calendar::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/, libzarn::IStage* pStage)
{
    // The stage is stored even while hidden, so that the next Show picks the set of the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    UpdateViewBySelectedDate();
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pRoot)
        m_pDisplayObjectsSet->m_pRoot->SetVisible(true);
}
