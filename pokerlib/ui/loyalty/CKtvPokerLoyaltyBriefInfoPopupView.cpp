// What the brief-info popup shows of the loyalty record, the bonus points and the playthrough bonus.

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/ui/loyalty/CKtvLoyaltyProgress.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib {

using loyaltyview::Localized;
using loyaltyview::SetVisible;

namespace {

// Passed around as plain ints and cast to the formatter's amount enum in Points. The compact one
// labels the two ends of the bar, the grouped one the player's current points.
constexpr int kFormatPointsGrouped = 10;
constexpr int kFormatPointsCompact = 11;

// Steps and prizes beyond these are not shown: a step-prize list is a handful of entries.
constexpr int kMaxSteps = 1000;

} // namespace

// Falls back to the bare digits when the currency formatter is missing, so the amount still shows.
// The localized points unit follows after one space in both cases.
TKtvString<char> CKtvPokerLoyaltyBriefInfoPopup::Points(int64_t llAmount, int nFormat) const
{
    const TKtvString<char> strAmount =
        m_spCurrencyFormatter
            ? m_spCurrencyFormatter->FormatCredits(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nFormat))
            : TKtvString<char>(std::to_string(llAmount).c_str());
    const TKtvString<char> strUnit = Localized("newLoyalty.text.experiencePointsAbbrev");
    return TKtvString<char>((std::string(strAmount.c_str()) + " " + strUnit.c_str()).c_str());
}

// Level entries keep their steps under "stepPrizes", and element 1 of a step is its prize list.
// The current step is returned even when no list can be read. The count stays 0 in a non-monetary
// market or without a list, and UpdateViewData then hides the step container.
CKtvPokerLoyaltyBriefInfoPopup::SStepPrizes CKtvPokerLoyaltyBriefInfoPopup::ReadStepPrizes(const CKtvVariant* pLevel,
                                                                                          int nCurrentStep) const
{
    SStepPrizes steps;
    steps.nCurrent = std::max(nCurrentStep, 0);
    const CKtvVariant* pSteps = pLevel ? dbread::Find(*pLevel, "stepPrizes") : nullptr;
    if (!m_bMonetaryMarket || !dbread::IsVector(pSteps))
        return steps;
    // Capping before the cast keeps the size within int range.
    steps.nCount = static_cast<int>(std::min<size_t>(dbread::VectorSize(pSteps), kMaxSteps));
    // A current step at or past the count means there is no next prize: with 4 steps, index 3 is
    // the last that has a text. The count is still returned, so the markers can be drawn as
    // completed.
    if (steps.nCurrent >= steps.nCount)
        return steps;
    const CKtvVariant* pStep = dbread::At(*pSteps, static_cast<size_t>(steps.nCurrent));
    const CKtvVariant* pPrizes = pStep ? dbread::At(*pStep, 1) : nullptr;
    std::string strText;
    for (size_t i = 0; i < dbread::VectorSize(pPrizes) && i < kMaxSteps; ++i) {
        const CKtvVariant* pPrize = dbread::At(*pPrizes, i);
        const CKtvVariant* pName = pPrize ? dbread::At(*pPrize, 0) : nullptr;
        // Element 0 of a prize is its name. An entry whose name is not a plain value is skipped
        // without leaving an empty line.
        if (!dbread::IsScalar(pName))
            continue;
        // The line break goes between names only: two prizes A and B give A, a break, then B.
        strText += (strText.empty() ? "" : "\n") + std::string(dbread::String(pName).c_str());
    }
    steps.strText = strText.c_str();
    return steps;
}

// Reads the whole record again on each call and pushes it to the selected set. The Show helpers
// below dereference that set without checking it, so the guard here must stay ahead of them.
void CKtvPokerLoyaltyBriefInfoPopup::UpdateViewData()
{
    if (m_varLoyaltyData.GetType() != CKtvVariant::Type::MAP || !m_pDisplayObjectsSet)
        return;
    const CKtvLoyaltyProgress::SLevelPoints points = CKtvLoyaltyProgress::Read(m_varLoyaltyData);
    const int nStep = dbread::Int(dbread::Find(m_varLoyaltyData, "currentStep"));
    // Without level data the count is 1, so only a level below 1 would still have a next one. The
    // step prizes then keep a count of 0 and an empty text.
    const int nCount = points.bHasLevels ? points.nCount : 1;
    SStepPrizes steps;
    steps.nCurrent = std::max(nStep, 0);
    if (points.bHasLevels)
        steps = ReadStepPrizes(CKtvLoyaltyProgress::LevelEntry(m_varLoyaltyData, points.nLevel), nStep);
    const float fProgress = points.fProgress;
    ShowBar(fProgress);
    ShowPointsTexts(points.llStart, points.llTarget, points.llPoints, points.nLevel < nCount, fProgress);
    ShowNextGoalText(points.nLevel, nCount, steps.strText);
    // Step markers, playthrough bonus and bonus points are updated for monetary markets only;
    // elsewhere their container is hidden further down.
    if (m_bMonetaryMarket) {
        ShowStepMarkers(steps);
        UpdatePlaythoughBonusDataAndUI();
        UpdateBonusPointsDataAndUI();
    }
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    SetVisible(set.spContainerStepPrizes, steps.nCount != 0);
    SetVisible(set.spContainerMonetary, m_bMonetaryMarket);
    SetVisible(set.spContainerNonMonetary, !m_bMonetaryMarket);
    ShowWidgets(points.nLevel, nCount);
}

// One ratio drives both the bar's width and the indicator's left margin, which keeps the indicator
// at the end of the filled part: at 0.25 both are set to 0.25.
void CKtvPokerLoyaltyBriefInfoPopup::ShowBar(float fProgress)
{
    loyaltyview::SetWidthRatio(m_pDisplayObjectsSet->spCurrentProgressBar.get(), fProgress);
    loyaltyview::SetRelativeLeftMargin(m_pDisplayObjectsSet->spCurrentPointsProgressIndicator.get(), fProgress);
}

void CKtvPokerLoyaltyBriefInfoPopup::ShowPointsTexts(int64_t llStart, int64_t llTarget, int64_t llPoints,
                                                     bool bHasNext, float fProgress)
{
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    loyaltyview::SetText(set.spTextCurrentLevelPoints.get(), Points(llStart, kFormatPointsCompact));
    // On the last level there is no target, so the right-hand text is hidden and its old content
    // left alone.
    if (bHasNext)
        loyaltyview::SetText(set.spTextNextLevelPoints.get(), Points(llTarget, kFormatPointsCompact));
    SetVisible(set.spTextNextLevelPoints, bHasNext);
    // FollowBar dereferences the field, so it runs only after SetText has reported success. It
    // also has to come after the new text, because the text decides the width to be centred.
    if (loyaltyview::SetText(set.spTextCurrentPointsValue.get(), Points(llPoints, kFormatPointsGrouped)))
        FollowBar(set.spTextCurrentPointsValue.get(), fProgress);
}

// Centres the points label on the end of the bar, but keeps it inside the move area named by the
// field's tag. All quantities are shares of the stage side. With an area of 0.5, a side of 1000
// and a label 100 wide, half the label is 0.05. Progress 0.5 puts the bar's end at 0.25 and the
// margin at 0.20. Progress 0.02 gives 0, and progress 1 gives 0.40. Fields without a numeric tag
// are not moved.
void CKtvPokerLoyaltyBriefInfoPopup::FollowBar(libzarn::IDisplayObject* pField, float fProgress)
{
    const CKtvVariant* pArea = dbread::Find(pField->GetTag(), "predefinedMoveAreaWidth");
    if (!dbread::IsNumber(pArea) || !m_pStage)
        return;
    const double dArea = dbread::Double(pArea);
    const bool bLandscape = m_eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // Landscape measures against the stage width, other orientations against its height. A side of
    // 0 or less is refused because the label width is divided by it.
    const int nDimension = bLandscape ? m_pStage->GetWidth() : m_pStage->GetHeight();
    if (!std::isfinite(dArea) || nDimension <= 0)
        return;
    pField->ReMeasure();
    // Before its first layout a field has no measured width yet: its given width stands in.
    const int nWidth = pField->GetMeasuredWidth() > 0 ? pField->GetMeasuredWidth() : pField->GetWidth();
    const double dHalf = static_cast<double>(nWidth) / 2.0 / nDimension;
    const double dAt = static_cast<double>(fProgress) * dArea;
    double dMargin = dAt - dHalf;
    if (dHalf > dAt)
        dMargin = 0.0;
    else if (dHalf + dAt > dArea)
        dMargin = dArea - 2.0 * dHalf;
    loyaltyview::SetRelativeLeftMargin(pField, static_cast<float>(dMargin));
}

// Chooses one of three texts. Non-monetary markets get the points to the next level. Monetary
// markets get the points to the next step with its prizes, or in the 2026 programme the points to
// the next level with that level's number and name.
void CKtvPokerLoyaltyBriefInfoPopup::ShowNextGoalText(int nLevel, int nCount, const TKtvString<char>& strStepPrizes)
{
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    if (!set.spTextPointsToNextLevelInfo)
        return;
    libzarn::IDisplayObject* pField = set.spTextPointsToNextLevelInfo.get();
    const double dMultiplier = CKtvLoyaltyProgress::Multiplier(m_varLoyaltyData);
    // A missing or non-numeric value counts as 0 points. The flag picks between the two scaling
    // functions; only the 2026 text uses ScaledUp.
    auto scaled = [&](const char* pszKey, bool bUp) {
        const CKtvVariant* pValue = dbread::Find(m_varLoyaltyData, pszKey);
        if (!dbread::IsNumber(pValue))
            return int64_t{0};
        return bUp ? CKtvLoyaltyProgress::ScaledUp(dbread::Double(pValue), dMultiplier)
                   : CKtvLoyaltyProgress::Scaled(dbread::Double(pValue), dMultiplier);
    };
    if (!m_bMonetaryMarket) {
        loyaltyview::SetText(pField, Localized("newLoyaltyInfoPopup.text.pointsToNextLevel",
                                               {std::to_string(scaled("pointsToNextLevel", false))}));
        SetVisible(set.spTextPointsToNextLevelInfoPrizes, false);
        return;
    }
    if (!m_bUseLoyalty2026) {
        loyaltyview::SetText(pField, Localized("newLoyaltyInfoPopup.text.pointsToPrize",
                                               {std::to_string(scaled("pointsToNextStep", false)), ""}));
        loyaltyview::SetText(set.spTextPointsToNextLevelInfoPrizes.get(), strStepPrizes);
        SetVisible(set.spTextPointsToNextLevelInfoPrizes, true);
        return;
    }
    const CKtvVariant* pRetained = dbread::Find(m_varLoyaltyData, "loyaltyLevelRetained");
    // Without a retained level the current one stands in, so the first test below cannot hide the
    // text.
    const int nRetained = dbread::IsNumber(pRetained) ? dbread::Int(pRetained) : nLevel;
    // No goal is shown while the level is below the retained one, or on the last level: level 3
    // with 5 retained hides the text, and so does level 10 of 10.
    if (nLevel < nRetained || nLevel >= nCount) {
        pField->SetVisible(false);
        return;
    }
    // Level 4 looks up the name under the key ending in nameLevel5 and passes 5 as the number.
    const std::string strNext = std::to_string(nLevel + 1);
    const TKtvString<char> strName = Localized(("loyalty2026.text.nameLevel" + strNext).c_str());
    loyaltyview::SetText(pField, Localized("loyalty2026.text.pointsToNextLevelWithName",
                                           {std::to_string(scaled("pointsToNextLevel", true)), strNext,
                                            strName.c_str()}));
    // An earlier update may have hidden the field, so it is shown again explicitly.
    pField->SetVisible(true);
}

// Markers stand between steps, so n steps need n - 1 of them; the end of the bar closes the last
// step. Four steps give markers at 0.25, 0.5 and 0.75, and with current step 2 the first two carry
// the completed mark. The number placed is limited by the containers the layout offers.
void CKtvPokerLoyaltyBriefInfoPopup::ShowStepMarkers(const SStepPrizes& steps)
{
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    const int nContainers = static_cast<int>(set.vecStepPrizeContainers.size());
    // The lower bound covers a count of 0, which would otherwise give -1.
    const int nPlaced = std::max(0, std::min(nContainers, steps.nCount - 1));
    for (int i = 0; i < nPlaced; ++i) {
        libzarn::IDisplayObject* pStep = set.vecStepPrizeContainers[i].get();
        loyaltyview::SetRelativeLeftMargin(pStep, static_cast<float>(i + 1) / static_cast<float>(steps.nCount));
        pStep->SetVisible(true);
        if (static_cast<size_t>(i) < set.vecStepPrizeCompletedMarks.size())
            set.vecStepPrizeCompletedMarks[i]->SetVisible(i < steps.nCurrent);
    }
    // The level shown before may have had more steps, so unused markers are hidden each time.
    for (int i = nPlaced; i < nContainers; ++i)
        set.vecStepPrizeContainers[i]->SetVisible(false);
}

// The level is set before Show, so a hidden widget appears with the right number. A visible one
// returns early from Show and is refreshed by SetLevelValue alone. On the last level the
// next-level widget is hidden.
void CKtvPokerLoyaltyBriefInfoPopup::ShowWidgets(int nLevel, int nCount)
{
    if (m_upWidgetCurrentLevel) {
        m_upWidgetCurrentLevel->SetLevelValue(nLevel);
        m_upWidgetCurrentLevel->Show(true);
    }
    if (m_upWidgetNextLevel) {
        if (nLevel < nCount)
            m_upWidgetNextLevel->SetLevelValue(nLevel < INT32_MAX ? nLevel + 1 : nLevel);
        m_upWidgetNextLevel->Show(nLevel < nCount);
    }
}

// The amount comes from the balance table, not from the loyalty record, so it can be refreshed
// without one. For that reason the method checks the selected set itself.
void CKtvPokerLoyaltyBriefInfoPopup::UpdateBonusPointsDataAndUI()
{
    if (!m_pBalanceTable || !m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spTextBonusPoints)
        return;
    const int64_t llPoints = m_pBalanceTable->GetBonusPoints();
    loyaltyview::SetText(m_pDisplayObjectsSet->spTextBonusPoints.get(),
                         m_spCurrencyFormatter ? m_spCurrencyFormatter->FormatCredits(
                                                     llPoints, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                                               : TKtvString<char>(std::to_string(llPoints).c_str()));
}

void CKtvPokerLoyaltyBriefInfoPopup::UpdatePlaythoughBonusDataAndUI()
{
    if (!m_pDisplayObjectsSet)
        return;
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    IKtvPokerDBPlaythroughBonusTable::SBonusRecord record;
    // Without the table the call is skipped and the record stays unused, since it is read only
    // when a bonus is active.
    const bool bActive = m_pPlaythroughBonusTable && m_pPlaythroughBonusTable->GetActiveBonus(record);
    if (bActive) {
        const CKtvVariant::VariantVector& vecSteps = record.m_vecSteps;
        const std::optional<float> ratio =
            CKtvLoyaltyProgress::PlaythroughRatio(vecSteps, record.m_uCompletedSteps, record.m_llPlayedAmount);
        if (set.spPlaythoughBonusProgress) {
            // Without a ratio the bar is hidden, so the width of an earlier bonus does not remain
            // on screen.
            if (ratio)
                loyaltyview::SetWidthRatio(set.spPlaythoughBonusProgress.get(), *ratio);
            set.spPlaythoughBonusProgress->SetVisible(ratio.has_value());
        }
        // The number of completed steps is also the index of the step in progress: with 2
        // completed, entry 2 is next. Once the steps are all completed there is no such entry, and
        // the payout text is hidden.
        const CKtvVariant* pStep = record.m_uCompletedSteps < vecSteps.size()
                                       ? vecSteps[record.m_uCompletedSteps].get()
                                       : nullptr;
        const CKtvVariant* pPayout = pStep ? dbread::At(*pStep, 1) : nullptr;
        if (set.spTextPlaythoughBonusNextPayout) {
            // Element 1 of a step is its payout; anything but a number is shown as 0.
            const int64_t llPayout = dbread::IsNumber(pPayout) ? dbread::Int64(pPayout) : 0;
            const TKtvString<char> strPayout =
                m_spCurrencyFormatter ? m_spCurrencyFormatter->FormatEuro(llPayout, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                      : TKtvString<char>(std::to_string(llPayout).c_str());
            loyaltyview::SetText(set.spTextPlaythoughBonusNextPayout.get(),
                                 Localized("myProfile.frontPage.bonusNextPayout2", {strPayout.c_str()}));
            set.spTextPlaythoughBonusNextPayout->SetVisible(pStep != nullptr);
        }
    }
    // Exactly one of the two is meant to show, so both are set from the same flag.
    SetVisible(set.spContainerActivePlaythoughBonus, bActive);
    SetVisible(set.spTextNoActivePlaythoughBonus, !bActive);
}

} // namespace ktvpokerlib
