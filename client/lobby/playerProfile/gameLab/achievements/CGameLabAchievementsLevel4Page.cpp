/*
 * Turns a page data map into a daily goal bar and a table of weekly streaks. Configuration
 * supplies the daily goal and the weekly goals, ReadPageValues copies the player's numbers into
 * members, and ShowPageValues writes those members into whichever display set it is handed. The
 * weekly goal labels depend on configuration alone, so UpdateStaticGenericUI fills them
 * separately. Reading touches no display object, so the stored values can be shown again on
 * another set without a new read.
 */
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel4Page.h"

#include <algorithm>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabAchievementsLevel4Page;

namespace {

constexpr size_t STREAK_ROW_SIZE = 3;

void SetNumber(libzarn::ITextField* pText, int64_t nValue)
{
    if (pText)
        pText->SetText(KtvFormatString("%lld", static_cast<long long>(nValue)));
}

} // namespace

// With a goal of 200, 50 hands give 0.25 and 300 hands give 1.0 through the cap. The early return
// for a zero goal avoids a division by zero.
float Page::GoalRatio(uint64_t nHands, uint64_t nGoal)
{
    if (nGoal == 0)
        return 0.0f;
    return std::min(static_cast<float>(nHands) / static_cast<float>(nGoal), 1.0f);
}

// A missing key keeps the value already held. The weekly list is cleared before it is filled, so a
// second configuration replaces the goals instead of adding to them.
bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    if (const CKtvVariant* pGoal = dbread::Find(configuration, "handsPerDay"))
        m_nDailyGoal = dbread::UInt(pGoal);
    if (const CKtvVariant* pGoals = dbread::Find(configuration, "daysPerWeek")) {
        m_vecWeeklyGoals.clear();
        for (size_t n = 0; n < dbread::VectorSize(pGoals); ++n)
            m_vecWeeklyGoals.push_back(dbread::UInt(dbread::At(*pGoals, n)));
    }
    return true;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    libzarn::IDisplayObject* pRoot = set.pRoot;
    set.pImageCompletedCheckmark = Role<libzarn::CImage>(pRoot, p, "imageCompletedCheckmark");
    set.pProgressBarHands = ChildByPattern(pRoot, p, "progressBarHands");
    set.pIndicatorQuadHandsProgressBar = ChildByPattern(pRoot, p, "indicatorQuadHandsProgressBar");
    set.pTextHandsProgressMax = TextRole(pRoot, p, "textHandsProgressMax");
    set.vecTextsDaysGoal = TextListUntilMissing(pRoot, p, "textsDaysGoal");
    set.vecTextsDaysThisWeek = TextListUntilMissing(pRoot, p, "textsDaysThisWeek");
    set.vecTextsWeeksInARow = TextListUntilMissing(pRoot, p, "textsWeeksInARow");
    set.vecTextsAllTimeBest = TextListUntilMissing(pRoot, p, "textsAllTimeBest");
}

// Without page data the last values stay. Once data exists everything is reset first, so a key
// absent from the new data reads as zero or no rows rather than as a leftover.
void Page::ReadPageValues()
{
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_vecStreakRows.clear();
    m_nHandsToday = 0;
    m_nDaysThisWeek = 0;
    if (const CKtvVariant* pRows = dbread::Find(*spData, "yourStreak"); dbread::IsVector(pRows))
        m_vecStreakRows = pRows->AsVector();
    if (const CKtvVariant* pDays = dbread::Find(*spData, "currentWeekDays"))
        m_nDaysThisWeek = dbread::Int(pDays);
    if (const CKtvVariant* pHands = dbread::Find(*spData, "dailyProgression"))
        m_nHandsToday = dbread::UInt64(pHands);
}

void Page::UpdateStaticGenericUI()
{
    CGameLabSectionPageBase::UpdateStaticGenericUI();
    if (!m_pCurrentSet)
        return;
    // Without a localizer the text id itself serves as the unit.
    const TKtvString<char> strDays = m_pLocalizer ? m_pLocalizer->GetText(DAYS_TEXT_ID, true) : DAYS_TEXT_ID;
    // Goals and fields are paired by index up to the shorter list; surplus fields keep the text
    // they have.
    const size_t n = std::min(m_pCurrentSet->vecTextsDaysGoal.size(), m_vecWeeklyGoals.size());
    for (size_t i = 0; i < n; ++i)
        m_pCurrentSet->vecTextsDaysGoal[i]->SetText(
            KtvFormatString("%d %s", static_cast<int>(m_vecWeeklyGoals[i]), strDays.c_str()));
}

// Row r of the data fills entry r of three lists that may differ in length. The loop runs to the
// longest list, and textAt gives null where a shorter one has ended.
void Page::ShowStreaks(__SDisplayObjectsSet__& set) const
{
    const size_t nLists = std::max({set.vecTextsDaysThisWeek.size(), set.vecTextsWeeksInARow.size(),
                                    set.vecTextsAllTimeBest.size()});
    auto textAt = [](const std::vector<libzarn::ITextField*>& vec, size_t r) { return r < vec.size() ? vec[r] : nullptr; };
    // Declared outside the loop because the hiding pass below starts at the row where filling
    // stopped.
    size_t r = 0;
    // Rows beyond the text lists have nowhere to show.
    for (; r < m_vecStreakRows.size() && r < nLists; ++r) {
        const CKtvVariant* pRow = m_vecStreakRows[r].get();
        // A row of another size ends the table instead of being skipped: if row 1 of four is
        // malformed, only row 0 is shown and the entries from 1 on are hidden.
        if (dbread::VectorSize(pRow) != STREAK_ROW_SIZE)
            break;
        const int32_t g = dbread::Int(dbread::At(*pRow, 0));
        if (libzarn::ITextField* pText = textAt(set.vecTextsDaysThisWeek, r)) {
            // The days are capped at the row's own goal: with 4 days this week, a goal of 3 shows
            // "3/3" and a goal of 5 shows "4/5".
            pText->SetText(KtvFormatString("%d/%d", std::min(g, m_nDaysThisWeek), g));
            // Needed because an earlier call with fewer rows may have hidden this field.
            SetVisible(pText, true);
        }
        if (libzarn::ITextField* pText = textAt(set.vecTextsWeeksInARow, r)) {
            SetNumber(pText, dbread::Int(dbread::At(*pRow, 1)));
            SetVisible(pText, true);
        }
        if (libzarn::ITextField* pText = textAt(set.vecTextsAllTimeBest, r)) {
            SetNumber(pText, dbread::Int(dbread::At(*pRow, 2)));
            SetVisible(pText, true);
        }
    }
    for (const auto* pList : {&set.vecTextsDaysThisWeek, &set.vecTextsWeeksInARow, &set.vecTextsAllTimeBest}) {
        for (size_t k = r; k < pList->size(); ++k)
            SetVisible((*pList)[k], false);
    }
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    SetNumber(set.pTextHandsProgressMax, static_cast<int64_t>(static_cast<int32_t>(m_nDailyGoal)));
    // One ratio drives both the bar and the indicator, so the two stay in step.
    const float fRatio = GoalRatio(m_nHandsToday, m_nDailyGoal);
    if (libzarn::CLayoutParams* pParams = set.pProgressBarHands ? set.pProgressBarHands->GetLayoutParams() : nullptr) {
        pParams->m_fWidthFraction = fRatio;
        set.pProgressBarHands->RequestLayout();
    }
    if (libzarn::IDisplayObject* pIndicator = set.pIndicatorQuadHandsProgressBar) {
        const bool bShown = fRatio >= INDICATOR_MIN_RATIO;
        if (libzarn::CLayoutParams* pParams = pIndicator->GetLayoutParams(); pParams && bShown) {
            // The right margin is the unfilled share: at a ratio of 0.25 it is 0.75, which puts
            // the indicator at the end of the filled part. Under the minimum, such as 1 hand of
            // 200 (0.005), the margin is left alone and the indicator is only hidden.
            pParams->m_fMarginValueRight = 1.0f - fRatio;
            pParams->m_bRelativeMarginsChanged = true;
            pIndicator->RequestLayout();
        }
        pIndicator->SetVisible(bShown);
    }
    // Compares the whole counts and not the float ratio, so rounding cannot complete the goal
    // early.
    if (set.pImageCompletedCheckmark)
        set.pImageCompletedCheckmark->SetVisible(m_nHandsToday >= m_nDailyGoal);
    ShowStreaks(set);
}

void Page::ShowPageLockedState(bool bLocked)
{
    CGameLabSectionPageBase::ShowPageLockedState(bLocked);
    // Passes null when no set is current.
    ShowLockObject(m_pCurrentSet ? m_pCurrentSet->pRoot : nullptr, bLocked);
}
