// The sports predictor page's mission panel with its countdown, and the page's messages: leg-prize clicks, the
// header button opening the predictions view, the countdown's minute timer and the item's notices.

#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoViewPage.h"

#include <algorithm>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "pokerlib/ui/promotions/sportspredictor/SportsPredictorViewObjects.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

using namespace sportspredictor;

namespace {

constexpr int64_t kMissionSecondsInHour = 3600;
constexpr int64_t kMissionSecondsInDay = 86400;

// With a localizer the chosen key is looked up; without one the English word passed in is returned
// as it is.
TKtvString<char> MissionUnit(libzarn::CLangLocalizer* pLocalizer, bool bPlural, const char* pszSingularKey,
                             const char* pszPluralKey, const char* pszSingular, const char* pszPlural)
{
    if (!pLocalizer)
        return bPlural ? pszPlural : pszSingular;
    return pLocalizer->GetText(bPlural ? pszPluralKey : pszSingularKey, false);
}

} // namespace

// Seconds are dropped, not rounded. For example 5400 seconds are 1 hour and 90 % 60 = 30 minutes,
// giving "0130", while 90000 seconds are 25 hours, giving "1 day  1 hour".
TKtvString<char> CSportsPredictorPromoViewPage::MissionTimeLeftText(int64_t llSecondsLeft,
                                                                    libzarn::CLangLocalizer* pLocalizer, bool& bDigits)
{
    // A negative rest counts as zero and yields "0000".
    const int64_t llLeft = std::max<int64_t>(0, llSecondsLeft);
    const int64_t llHours = llLeft / kMissionSecondsInHour;
    // The switch lies at exactly one day: 86399 seconds still give the digits "2359", 86400 give
    // words. Below 24 hours both numbers fit two places, so the text has exactly four characters,
    // one per digit cell.
    bDigits = llHours < 24;
    if (bDigits)
        return KtvFormatString("%02d%02d", static_cast<int>(llHours), static_cast<int>((llLeft / 60) % 60));
    const int64_t llDays = llLeft / kMissionSecondsInDay;
    const int64_t llRestHours = llHours % 24;
    TKtvString<char> strText = KtvFormatString("%lld ", static_cast<long long>(llDays));
    // Plural starts at 2, so zero takes the singular: 86400 seconds read "1 day  0 hour".
    strText += MissionUnit(pLocalizer, llDays >= 2, "units.day", "units.days", "day", "days");
    strText += KtvFormatString("  %lld ", static_cast<long long>(llRestHours));
    strText += MissionUnit(pLocalizer, llRestHours >= 2, "units.hour", "units.hours", "hour", "hours");
    return strText;
}

// The timer belongs to the mission object of the current set, the same object HandleMessage
// compares with the sender.
void CSportsPredictorPromoViewPage::StopMissionTimer()
{
    if (m_pSet && m_pSet->spMission)
        m_pSet->spMission->SetTimer(0, false);
}

// Fills the panel from the item's data and changes its visibility last, so a panel being shown
// already has its new texts.
void CSportsPredictorPromoViewPage::UpdateMissionContainerData()
{
    if (!m_pSet)
        return;
    __SDisplayObjectsSet__& set = *m_pSet;
    ISportsPredictorPromotionProviderItem::SMissionData mission;
    // A null item short-circuits to false, and then the mission structure is not read.
    const bool bMission = m_pItem && m_pItem->GetMissionData(mission);
    if (bMission) {
        // Without a positive maximum the progress is left blank instead of showing something like
        // "0/0"; 2 of 5 gives "2/5".
        SetText(set.spMissionProgress,
                mission.max >= 1 ? KtvFormatString("%d/%d", mission.current, mission.max) : TKtvString<char>());
        // With fewer than two legs there is nothing to tell apart, so the leg number is hidden.
        if (m_pItem->GetLegsCount() < 2) {
            SetShown(set.spMissionLegNo, false);
        } else {
            // The index counts from 0 and the text from 1. Widening before the addition keeps the
            // largest int index from overflowing.
            const long long llLeg = static_cast<long long>(mission.legIndex) + 1;
            TKtvString<char> strLeg = CampaignString("text.legXMission");
            if (strLeg.empty()) {
                strLeg = KtvFormatString("LEG %lld MISSION: ", llLeg);
            } else {
                strLeg = FormatStringWithTags(strLeg.c_str(), std::to_string(llLeg).c_str());
                // Guarantees the closing space that the built-in text above also has, whatever the
                // campaign's string ends with.
                if (strLeg.empty() || strLeg[strLeg.size() - 1] != ' ')
                    strLeg += " ";
            }
            SetText(set.spMissionLegNo, strLeg);
            SetShown(set.spMissionLegNo, true);
        }
        TKtvString<char> strAction = LocalizedText(KtvFormatString("srv.mission.step.desc.%u", mission.step));
        if (!mission.stepParams.empty()) {
            std::vector<TKtvString<char>> vecTexts;
            // A null parameter becomes an empty text instead of being skipped, so the parameters
            // after it keep their positions.
            for (const std::shared_ptr<CKtvVariant>& spParam : mission.stepParams)
                vecTexts.push_back(spParam ? spParam->AsString() : TKtvString<char>());
            // Pointers are taken only after vecTexts is complete: adding another text could move
            // the strings and leave earlier pointers dangling. vecTexts must also outlive the
            // formatting call.
            std::vector<const char*> vecArgs;
            for (const TKtvString<char>& strText : vecTexts)
                vecArgs.push_back(strText.c_str());
            strAction = FormatStringWithTagArray(strAction.c_str(), vecArgs.data(), vecArgs.size());
        }
        SetText(set.spMissionAction, strAction);
        SetShown(set.spMissionCompleted, mission.completed);
        UpdateMissionTimeLeft();
        SetText(set.spMissionDescription, CampaignString("text.description"));
        SetText(set.spMissionTimeLeft, CampaignString("text.timeLeftMission"));
    } else {
        // Without a mission the panel is hidden, so the minute timer has nothing left to redraw.
        StopMissionTimer();
    }
    SetShown(set.spMission, bMission);
}

// Picks between words, running digits and expired digits. Each of these three branches sets the
// timer again; an expiry of 0 stops it and redraws nothing.
void CSportsPredictorPromoViewPage::UpdateMissionTimeLeft()
{
    if (!m_pSet || !m_pItem)
        return;
    const uint64_t ullExpires = m_pItem->GetMissionExpires();
    // A negative clock value is raised to 0, because converted to unsigned it would become huge
    // and make every mission look expired.
    const uint64_t ullNow = static_cast<uint64_t>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp()));
    if (ullExpires == 0) {
        StopMissionTimer();
        return;
    }
    // Must come before the subtraction, which is unsigned and would wrap around for a past expiry.
    // The expiry second itself already counts as expired.
    if (ullNow >= ullExpires) {
        UpdateMissionTimeLeftDigits("0000", m_colorExpired);
        return;
    }
    const uint64_t ullLeft = ullExpires - ullNow;
    bool bDigits = false;
    // The cap keeps the cast to a signed number from turning an enormous rest negative, which
    // would be shown as "0000".
    const TKtvString<char> strText = MissionTimeLeftText(
        static_cast<int64_t>(std::min<uint64_t>(ullLeft, INT64_MAX)), m_pLocalizer, bDigits);
    if (bDigits) {
        UpdateMissionTimeLeftDigits(strText.c_str(), m_colorActive);
        return;
    }
    SetText(m_pSet->spMissionTimeLeftTimer, strText);
    SetShown(m_pSet->spMissionTimeLeftTimer, true);
    SetShown(m_pSet->spTimeLeftDigits, false);
    // The digits branch sets its timer in UpdateMissionTimeLeftDigits; the branch with words has
    // to do it here.
    if (m_pSet->spMission)
        m_pSet->spMission->SetTimer(MISSION_TIMER_MS, false);
}

void CSportsPredictorPromoViewPage::UpdateMissionTimeLeftDigits(const char* pszText, const libzarn::SColor& color)
{
    if (!m_pSet)
        return;
    // A null text becomes empty, since a std::string must not be built from a null pointer.
    const std::string strText = pszText ? pszText : "";
    for (size_t i = 0; i < m_pSet->vecDigitCells.size(); ++i) {
        auto* pCell = dynamic_cast<CDigitalDigitCell*>(m_pSet->vecDigitCells[i].get());
        if (!pCell)
            continue;
        pCell->SetColorStickHighlight(color);
        // Cell i takes character i. Cells beyond the text get the value 0, not the character '0'.
        pCell->SetDigit(i < strText.size() ? strText[i] : 0, true);
    }
    for (const std::shared_ptr<libzarn::IDisplayObject>& spSeparator : m_pSet->vecSeparators)
        spSeparator->SetColor(color);
    SetShown(m_pSet->spTimeLeftDigits, true);
    SetText(m_pSet->spMissionTimeLeftTimer, "");
    SetShown(m_pSet->spMissionTimeLeftTimer, false);
    // Redrawn once a minute, also after the expiry, where it keeps showing "0000" until the page hides.
    if (m_pSet->spMission)
        m_pSet->spMission->SetTimer(MISSION_TIMER_MS, false);
}

// Checking m_pSet here is what lets HandleMessage use it unchecked. A hidden page skips its own
// handling but still hands the message to the predictions view.
int CSportsPredictorPromoViewPage::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    if (m_bVisible && m_pSet && HandleMessage(pTarget, nId) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (m_spView && m_spView->OnMessage(pTarget, nId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

int CSportsPredictorPromoViewPage::HandleMessage(libzarn::IDisplayObject* pTarget, int nId)
{
    if (nId == ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_CUSTOM_BUTTON) {
        CKtvStageLock lock(m_pStage);
        OpenPredictionsView();
        return MESSAGE_CONSUMED;
    }
    if (pTarget) {
        // The tick is passed on after the redraw, so the predictions view receives it too.
        if (nId == ZRM_TIMER && pTarget == m_pSet->spMission.get()) {
            CKtvStageLock lock(m_pStage);
            UpdateMissionTimeLeft();
            return MESSAGE_PASSED_ON;
        }
        if (nId != libzarn::ZRM_LCLICK_END)
            return MESSAGE_PASSED_ON;
        for (size_t i = 0; i < m_pSet->vecLegPrizes.size(); ++i) {
            __SDisplayObjectsLegPrizesSet__& record = m_pSet->vecLegPrizes[i];
            if (record.spRoot.get() != pTarget)
                continue;
            CKtvStageLock lock(m_pStage);
            // The new state is the opposite of the stored one: a collapsed leg reads false and
            // becomes expanded, and the next click reverses it.
            const bool bExpanded = !record.spRoot->GetSelectedState();
            record.spRoot->SetSelectedState(bExpanded);
            if (bExpanded) {
                SetLegPrizesText(static_cast<int>(i));
            } else {
                SetText(record.spPrizes, "");
            }
            UpdateLegPrizesExpandIndicator(ImageOf(record.spExpand.get()), bExpanded);
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    }
    // Messages without a sender are notices. They are passed on whether or not the page reacted,
    // so the predictions view can react as well.
    CKtvStageLock lock(m_pStage);
    switch (nId) {
    case libzarn::ZRM_LANGUAGE_CHANGED:
        UpdateView();
        break;
    case ISportsPredictorPromotionProviderItem::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_MISSIONS_UPDATED:
        UpdateMissionContainerData();
        break;
    case ISportsPredictorPromotionProviderItem::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED:
        UpdateView();
        // The window re-reads the header button: it goes back to its default once no leg is left to predict.
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_BUTTON, CKtvVariant());
        break;
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
