// The playthrough-bonus tile: the step window, the step items, the totals and the expiry text.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPlaythroughBonus.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "client/services/dashboard/providers/DashboardValueReaders.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderPlaythroughBonus.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::IKtvPokerDBPlaythroughBonusTable;

namespace {

constexpr int64_t SECONDS_PER_HOUR = 3600;
constexpr int64_t SECONDS_PER_DAY = 86400;

// Adds without wrapping around. Overflow needs two operands of the same sign, so the sign of b
// tells which end was passed: INT64_MAX + 1 gives INT64_MAX, and INT64_MIN + (-1) gives INT64_MIN.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t llSum = 0;
    if (__builtin_add_overflow(a, b, &llSum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return llSum;
}

// The counterpart for subtraction, with the test reversed: taking away a negative number can only
// overflow upwards, so 0 - INT64_MIN gives INT64_MAX, while INT64_MIN - 1 gives INT64_MIN.
int64_t SaturatingSub(int64_t a, int64_t b)
{
    int64_t llDifference = 0;
    if (__builtin_sub_overflow(a, b, &llDifference))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return llDifference;
}

// Element n of a step (an array), as a signed amount; 0 when the step or element is missing.
int64_t StepValue(const std::shared_ptr<CKtvVariant>& spStep, size_t nElement)
{
    // Callers read element 0 as the amount to be played for the step and element 1 as its reward.
    return spStep ? dashboard::SignedOf(dbread::At(*spStep, nElement)) : 0;
}

// The default applies only when the key is missing or not a string. An empty string in the
// configuration is returned as it is, which lets a configuration switch a text key off, as
// UpdateLanguage skips empty keys.
TKtvString<char> StringKey(const CKtvVariant& configuration, const char* pszKey, const char* pszDefault)
{
    const CKtvVariant* pValue = dbread::Find(configuration, pszKey);
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        return pValue->AsString();
    return pszDefault;
}

// A role without a string path yields an empty vector, which ChildOf takes as "no such child".
std::vector<size_t> PathOf(const CKtvVariant& entry, const char* pszRole)
{
    std::vector<size_t> vecOut;
    const CKtvVariant* pPath = dbread::Find(entry, pszRole);
    if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return vecOut;
    std::vector<uint64_t> vecIndexes;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), vecIndexes);
    for (uint64_t ullIndex : vecIndexes)
        vecOut.push_back(static_cast<size_t>(ullIndex));
    return vecOut;
}

// Returns null for a missing item, an empty path or a child of another type, so SetItemState can
// test the result once and skip that part of the item.
template <typename T>
std::shared_ptr<T> ChildOf(libzarn::IDisplayObject* pItem, const std::vector<size_t>& vecPath)
{
    if (!pItem || vecPath.empty())
        return nullptr;
    return std::dynamic_pointer_cast<T>(libzarn::CDisplayObject::GetChildByIntArrayPattern(pItem, vecPath));
}

// The rounded-up count of units in the seconds.
int64_t UnitsUp(int64_t llSeconds, int64_t llUnit) { return (llSeconds + llUnit - 1) / llUnit; }

} // namespace

CDashboardWidgetControlPlaythroughBonus::CDashboardWidgetControlPlaythroughBonus()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
}

CDashboardWidgetControlPlaythroughBonus::~CDashboardWidgetControlPlaythroughBonus() = default;

bool CDashboardWidgetControlPlaythroughBonus::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    // Only the keys are stored here. The texts behind them are read by UpdateLanguage, when the
    // widget becomes visible or the language changes.
    m_strExpiresOnKey = StringKey(configuration, "langIdExpiresOnLabel", "myProfile.frontPage.bonusExpiresOnLabel");
    m_strExpiresInKey = StringKey(configuration, "langIdExpiresInLabel", "myProfile.frontPage.bonusExpiresInLabel");
    m_strLessDaysKey =
        StringKey(configuration, "langIdExpiresInLessDaysValue", "myProfile.frontPage.bonusExpiresInLessDaysValue");
    m_strLessHoursKey =
        StringKey(configuration, "langIdExpiresInLessHoursValue", "myProfile.frontPage.bonusExpiresInLessHoursValue");
    m_strMonthKeyPrefix = StringKey(configuration, "langIdPrefixMonthAbbrev", "common.text.monthAbbrev.month");
    m_strBackgroundCurrent = StringKey(configuration, "textureBackgroundCurrent", "");
    m_strBackgroundFinished = StringKey(configuration, "textureBackgroundFinished", "");
    m_strBackgroundUpcoming = StringKey(configuration, "textureBackgroundUpcoming", "");
    m_strStatusCurrent = StringKey(configuration, "textureStatusCurrent", "");
    m_strStatusFinished = StringKey(configuration, "textureStatusFinished", "");
    // Emptied before reading, or the entries of a second configuration would land behind the old
    // ones and never be picked by index.
    m_vecOrientationData.clear();
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, "itemChildrenPatterns")) {
        // An empty array fails the whole configuration, whereas a missing key is accepted: the
        // items are then shown and hidden without having their contents set.
        if (dbread::IsVector(pPatterns) && pPatterns->AsVector().empty())
            return false;
        for (size_t i = 0; i < dbread::VectorSize(pPatterns); ++i) {
            const CKtvVariant* pEntry = dbread::At(*pPatterns, i);
            // A missing entry still takes its place in the list; skipping it would move the later
            // entries down and give them to the wrong orientation, as CurrentOrientationData
            // selects by position.
            const CKtvVariant& entry = pEntry ? *pEntry : CKtvVariant::ms_varEmpty;
            // The values are matched to the struct's members by position, so this order has to
            // follow the order of declaration there.
            m_vecOrientationData.push_back({PathOf(entry, "imageBackground"), PathOf(entry, "imageStatus"),
                                            PathOf(entry, "textIndex"), PathOf(entry, "textReward"),
                                            PathOf(entry, "textPercentage")});
        }
    }
    m_pBonusProvider = static_cast<IDashboardWidgetProviderPlaythroughBonus*>(QueryProviderInterface(IDashboardWidgetProviderPlaythroughBonus::IID));
    return m_pBonusProvider != nullptr;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlPlaythroughBonus::CreateDisplayObjectsSet()
{
    // The casts to SPlaythroughSet in AssignAdditionalObjects and UpdateWidgetControlUI are
    // unchecked and rely on this type.
    return std::make_unique<SPlaythroughSet>();
}

void CDashboardWidgetControlPlaythroughBonus::AssignAdditionalObjects(libzarn::IStage*,
                                                                      libzarn::IDevice::eDeviceOrientation,
                                                                      SDisplayObjectsSet& set)
{
    auto& bonusSet = static_cast<SPlaythroughSet&>(set);
    bonusSet.spActiveBonus = FindBelowRoot("ContainerActiveBonus");
    bonusSet.spExpires = FindTextBelowRoot("TextExpires");
    bonusSet.spStepItems = FindBelowRoot("StepItems");
    bonusSet.spTotalReward = FindTextBelowRoot("TextTotalReward");
    bonusSet.spCompletedSteps = FindTextBelowRoot("TextCompletedSteps");
    bonusSet.spTotalSteps = FindTextBelowRoot("TextTotalSteps");
    // Emptied so that a repeated assignment does not list the items twice.
    bonusSet.vecItems.clear();
    // Null children are left out, so each entry can be used without a check and the vector's size
    // is the true item count that StepWindow works with.
    if (bonusSet.spStepItems)
        for (int i = 0; i < bonusSet.spStepItems->GetChildrenCount(); ++i)
            if (std::shared_ptr<libzarn::IDisplayObject> spItem = bonusSet.spStepItems->GetChildAt(i))
                bonusSet.vecItems.push_back(std::move(spItem));
}

void CDashboardWidgetControlPlaythroughBonus::UpdateLanguage(bool bForce)
{
    if (!m_pLocalizer)
        return;
    const TKtvString<char> strLanguage = m_pLocalizer->GetLoadedLanguage();
    // The read flag is needed besides the language comparison: before the first read the stored
    // language could already equal the loaded one, and the texts would never be fetched.
    if (m_bTextsRead && strLanguage == m_strTextLanguage && !bForce)
        return;
    m_strTextLanguage = strLanguage;
    m_bTextsRead = true;
    const std::pair<const TKtvString<char>*, TKtvString<char>*> texts[] = {
        {&m_strExpiresOnKey, &m_strExpiresOnText},
        {&m_strExpiresInKey, &m_strExpiresInText},
        {&m_strLessDaysKey, &m_strLessDaysText},
        {&m_strLessHoursKey, &m_strLessHoursText}};
    // An empty key leaves its text as it was.
    for (const auto& [pKey, pText] : texts)
        if (!pKey->empty())
            *pText = m_pLocalizer->GetText(*pKey, false);
    if (m_strMonthKeyPrefix.empty())
        return;
    // The keys count months from 1 while the array counts from 0, to match tm_mon in UpdateExpiry:
    // with the default prefix, March is read from "common.text.monthAbbrev.month3" and stored at
    // index 2.
    for (int nMonth = 1; nMonth <= 12; ++nMonth)
        m_arrMonths[static_cast<size_t>(nMonth - 1)] =
            m_pLocalizer->GetText(KtvFormatString("%s%d", m_strMonthKeyPrefix.c_str(), nMonth), false);
}

// Catches up on a language change that came while the widget was hidden, since OnMessage ignores
// it then; with the language unchanged this costs only a comparison.
void CDashboardWidgetControlPlaythroughBonus::OnWidgetBecomingVisible() { UpdateLanguage(false); }

int CDashboardWidgetControlPlaythroughBonus::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                      const CKtvVariant& payload)
{
    // Messages lead to a redraw only while the tile is visible and has a stage and a page. The
    // base gets every message afterwards, whether or not it was used here.
    if (m_bVisible && m_pStage && m_pSet) {
        if (nId == IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED) {
            // The lock lasts until the end of this branch, so the whole redraw takes place under
            // it.
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            UpdateWidgetControlUI();
        } else if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            // Forced, so the texts are read again even if the language name is the same. It must
            // come before the redraw, because UpdateExpiry builds its line from these texts.
            UpdateLanguage(true);
            UpdateWidgetControlUI();
        }
    }
    return CDashboardViewWidgetControlBase::OnMessage(pSender, nId, payload);
}

// Chooses which steps the items show, keeping the current step near the middle. With 5 items, 10
// steps and 4 completed, the last is min(4 + 2, 9) = 6 and the first 2, so steps 2 to 6 appear
// with step 4 in the centre. With 9 completed, the last stops at 9 and the window is 5 to 9. An
// even item count puts the extra item before the current step.
CDashboardWidgetControlPlaythroughBonus::SStepWindow
CDashboardWidgetControlPlaythroughBonus::StepWindow(int64_t llItems, int64_t llSteps, int64_t llCompleted)
{
    SStepWindow window;
    if (llItems <= 0 || llSteps <= 0)
        return window;
    window.llLast = std::min(llCompleted + (llItems - 1) / 2, llSteps - 1);
    window.llFirst = window.llLast - (llItems - 1);
    // Near the start the window would begin below step 0, so it is moved to begin there: 5 items
    // with none completed give -2 to 2, corrected to 0 to 4. With fewer steps than items the last
    // index then lies beyond the final step, which is why the caller also checks against the step
    // count.
    if (window.llFirst < 0) {
        window.llFirst = 0;
        window.llLast = llItems - 1;
    }
    return window;
}

// The played amount runs on across all steps, so the targets of the completed steps are taken off
// first. With targets 100, 200 and 300, one step completed and 160 played, 60 of 200 is done,
// which gives 30.
float CDashboardWidgetControlPlaythroughBonus::CurrentStepPercentage(const SBonusRecord& bonus)
{
    const size_t nCurrent = bonus.m_uCompletedSteps;
    // Once all steps are completed there is no current step to index, and the result is 0.
    if (nCurrent >= bonus.m_vecSteps.size())
        return 0.0f;
    int64_t llEarlier = 0;
    for (size_t i = 0; i < nCurrent; ++i)
        llEarlier = SaturatingAdd(llEarlier, StepValue(bonus.m_vecSteps[i], 0));
    const int64_t llTarget = StepValue(bonus.m_vecSteps[nCurrent], 0);
    const int64_t llDone = SaturatingSub(bonus.m_llPlayedAmount, llEarlier);
    // A zero target cannot be divided by; such a step counts as fully done unless the played
    // amount is below the sum of the earlier targets.
    if (llTarget == 0)
        return llDone >= 0 ? 100.0f : 0.0f;
    const float fPercent = static_cast<float>(llDone) / static_cast<float>(llTarget) * 100.0f;
    return std::isfinite(fPercent) ? fPercent : 0.0f;
}

// Sums the rewards of all steps, completed or not, so the figure does not change as the player
// advances: rewards of 5, 10 and 20 always give 35.
int64_t CDashboardWidgetControlPlaythroughBonus::TotalReward(const SBonusRecord& bonus)
{
    int64_t llTotal = 0;
    for (const auto& spStep : bonus.m_vecSteps)
        llTotal = SaturatingAdd(llTotal, StepValue(spStep, 1));
    return llTotal;
}

// Without a formatter the plain number is shown, so the field is never left blank.
TKtvString<char> CDashboardWidgetControlPlaythroughBonus::Euro(int64_t llAmount) const
{
    return m_spFormatter ? m_spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                         : TKtvString<char>(std::to_string(llAmount).c_str());
}

// The pointer leads into m_vecOrientationData and is good only until the configuration is read
// again. It is null when no patterns were configured.
const CDashboardWidgetControlPlaythroughBonus::__SOrientationData__*
CDashboardWidgetControlPlaythroughBonus::CurrentOrientationData() const
{
    if (m_vecOrientationData.empty())
        return nullptr;
    // Orientation values count from 1 and entries from 0, so value 1 takes entry 0 and value 2
    // entry 1. A value without an entry falls back to entry 0, so a single entry can serve every
    // orientation.
    const int64_t llIndex = static_cast<int64_t>(CurrentOrientation()) - 1;
    if (llIndex >= 0 && static_cast<size_t>(llIndex) < m_vecOrientationData.size())
        return &m_vecOrientationData[static_cast<size_t>(llIndex)];
    return &m_vecOrientationData[0];
}

void CDashboardWidgetControlPlaythroughBonus::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    const auto& set = *static_cast<SPlaythroughSet*>(m_pSet);
    SBonusRecord bonus;
    // With no active bonus only the container is hidden; the texts and items inside keep their old
    // contents until the next bonus fills them.
    if (!m_pBonusProvider || !m_pBonusProvider->GetActiveBonus(bonus)) {
        SetVisibleOf(set.spActiveBonus, false);
        return;
    }
    const int64_t llSteps = static_cast<int64_t>(bonus.m_vecSteps.size());
    const SStepWindow window =
        StepWindow(static_cast<int64_t>(set.vecItems.size()), llSteps, static_cast<int64_t>(bonus.m_uCompletedSteps));
    const __SOrientationData__* pOrientation = CurrentOrientationData();
    // Stands in when there are no patterns: all its paths are empty, so ChildOf finds nothing and
    // SetItemState changes nothing.
    static const __SOrientationData__ s_none;
    for (size_t i = 0; i < set.vecItems.size(); ++i) {
        // Item i shows the i-th step of the window, so with a window of 2 to 6 item 0 shows step
        // 2. With 3 steps and 5 items the window is 0 to 4, and items 3 and 4 are hidden by the
        // check against the step count.
        const int64_t llStep = window.llFirst + static_cast<int64_t>(i);
        const bool bShown = llStep < llSteps && llStep <= window.llLast;
        if (bShown)
            SetItemState(set.vecItems[i].get(), llStep, pOrientation ? *pOrientation : s_none, bonus);
        set.vecItems[i]->SetVisible(bShown);
    }
    SetTextOf(set.spCompletedSteps, KtvFormatString("%u", bonus.m_uCompletedSteps));
    SetTextOf(set.spTotalSteps, KtvFormatString("/ %i", static_cast<int>(std::min<int64_t>(llSteps, INT32_MAX))));
    SetTextOf(set.spTotalReward, Euro(TotalReward(bonus)));
    UpdateExpiry(set, bonus);
    // Shown last, when the items, totals and expiry are already filled in, so the container does
    // not appear with the contents of an earlier bonus.
    SetVisibleOf(set.spActiveBonus, true);
}

void CDashboardWidgetControlPlaythroughBonus::UpdateExpiry(const SPlaythroughSet& set, const SBonusRecord& bonus)
{
    if (!set.spExpires)
        return;
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    constexpr uint64_t MAX_STAMP = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Limits the unsigned expiry to the signed range; a huge value would otherwise turn negative
    // and look long expired.
    const int64_t llExpires = static_cast<int64_t>(std::min(bonus.m_ullExpires, MAX_STAMP));
    TKtvString<char> strLabel = m_strExpiresInText;
    TKtvString<char> strValue;
    if (llExpires > llNow) {
        // Subtracting a negative current time could overflow, so in that case the expiry itself
        // serves as the time ahead.
        const int64_t llAhead = llNow >= 0 ? llExpires - llNow : llExpires;
        // The hours limit is tested first and wins where both limits apply. Started units count as
        // whole: 5400 seconds give (5400 + 3599) / 3600 = 2 hours, and in the days branch 90000
        // seconds give 2 days, so the count never reaches 0 while time is left.
        if (llAhead < m_nHoursLimit * SECONDS_PER_HOUR) {
            const std::string strHours = std::to_string(UnitsUp(llAhead, SECONDS_PER_HOUR));
            strValue = FormatStringWithTags(m_strLessHoursText.c_str(), strHours.c_str());
        } else if (llAhead < m_nDaysLimit * SECONDS_PER_DAY) {
            const std::string strDays = std::to_string(UnitsUp(llAhead, SECONDS_PER_DAY));
            strValue = FormatStringWithTags(m_strLessDaysText.c_str(), strDays.c_str());
        }
    }
    // An empty value covers several cases: an expiry beyond both limits, one already past, and an
    // hours or days text that came out empty. All of them show the date, and the label changes
    // with it from "in" to "on".
    if (strValue.empty()) {
        struct tm calendar {};
        // Month and day are taken in GMT, so near midnight the date can differ from the player's
        // local one.
        ktvpokerlib::CDateTimeUtil::ConvertTimestampToGMTimeInfo(llExpires, calendar);
        // Keeps the index inside the twelve month names whatever the conversion returns.
        const size_t nMonth = static_cast<size_t>(std::clamp(calendar.tm_mon, 0, 11));
        strValue = KtvFormatString("%s %d", m_arrMonths[nMonth].c_str(), calendar.tm_mday);
        strLabel = m_strExpiresOnText;
    }
    set.spExpires->SetText(KtvFormatString("%s %s", strLabel.c_str(), strValue.c_str()));
}

void CDashboardWidgetControlPlaythroughBonus::SetItemState(libzarn::IDisplayObject* pItem, int64_t llStep,
                                                           const __SOrientationData__& orientation,
                                                           const SBonusRecord& bonus)
{
    // The step is used as an index into the bonus's steps for the reward below, so one outside the
    // list is turned away here.
    if (!pItem || llStep < 0 || static_cast<size_t>(llStep) >= bonus.m_vecSteps.size())
        return;
    const int64_t llCompleted = static_cast<int64_t>(bonus.m_uCompletedSteps);
    // Steps count from 0, so the number completed is also the index of the current step: with 2
    // completed, steps 0 and 1 are finished, 2 is current and 3 is upcoming. When all are
    // completed, no step is current.
    const bool bFinished = llStep < llCompleted;
    const bool bCurrent = llStep == llCompleted;
    const TKtvString<char>& strBackground =
        bFinished ? m_strBackgroundFinished : bCurrent ? m_strBackgroundCurrent : m_strBackgroundUpcoming;
    // An upcoming step has no status mark: the empty name clears the image.
    const TKtvString<char> strStatus = bFinished ? m_strStatusFinished : bCurrent ? m_strStatusCurrent : "";
    if (auto spBackground = ChildOf<libzarn::CImage>(pItem, orientation.vecBackground))
        spBackground->SetTexture(std::string(strBackground.c_str()));
    if (auto spStatus = ChildOf<libzarn::CImage>(pItem, orientation.vecStatus))
        spStatus->SetTexture(std::string(strStatus.c_str()));
    // Shown counting from 1, so step 0 reads "1."; the limit keeps the number within what %i can
    // print.
    if (auto spIndex = ChildOf<libzarn::CTextField>(pItem, orientation.vecIndex))
        spIndex->SetText(KtvFormatString("%i.", static_cast<int>(std::min<int64_t>(llStep + 1, INT32_MAX))));
    if (auto spReward = ChildOf<libzarn::CTextField>(pItem, orientation.vecReward))
        spReward->SetText(Euro(StepValue(bonus.m_vecSteps[static_cast<size_t>(llStep)], 1)));
    // Only the current step shows a percentage, with one decimal, such as "30.0%". The field is
    // hidden on the other items and must be shown again here, because the same item stands for
    // different steps as the window moves.
    if (auto spPercentage = ChildOf<libzarn::CTextField>(pItem, orientation.vecPercentage)) {
        if (bCurrent)
            spPercentage->SetText(KtvFormatString("%.1f%%", static_cast<double>(CurrentStepPercentage(bonus))));
        spPercentage->SetVisible(bCurrent);
    }
}
