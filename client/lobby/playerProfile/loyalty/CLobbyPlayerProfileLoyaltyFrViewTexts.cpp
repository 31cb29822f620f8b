// The loyalty page's texts from the loyalty data: points, next reset, the levels' widgets, the current and next
// level's prizes and the level points explanation.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "client/lobby/playerProfile/loyalty/CLoyaltyFrLevels.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using View = CLobbyPlayerProfileLoyaltyFrView;
using loyaltyfr::CLoyaltyFrLevels;
using loyaltyfr::Whole;

namespace {

// "• <description>" lines of a prize list, appended to strOut with line feeds between them.
void AppendPrizeLines(const CKtvVariant* pPrizes, TKtvString<char>& strOut)
{
    // pPrizes can be null, as LastStepPrizes returns null without a prize list; it is dereferenced
    // only once VectorSize has counted an entry.
    for (size_t n = 0; n < dbread::VectorSize(pPrizes); ++n) {
        const CKtvVariant* pPrize = dbread::At(*pPrizes, n);
        // Each prize is itself a list with its description at index 0. A prize that is empty or
        // whose first element is no string adds no line and no line feed.
        const CKtvVariant* pDescription = dbread::VectorSize(pPrize) > 0 ? dbread::At(*pPrize, 0) : nullptr;
        if (!pDescription || pDescription->GetType() != CKtvVariant::Type::STRING)
            continue;
        // Testing strOut rather than n lets a caller pass text that already has lines, as the next
        // prizes do with their multiplier line.
        if (!strOut.empty())
            strOut += "\n";
        strOut += KtvFormatString("• %s", pDescription->AsString().c_str());
    }
}

TKtvString<char> Number(int64_t llValue)
{
    // int64_t is plain long on some platforms, so the cast makes the argument match %lld.
    return KtvFormatString("%lld", static_cast<long long>(llValue));
}

void SetTextIfAny(libzarn::ITextField* pText, const TKtvString<char>& strText)
{
    if (pText)
        pText->SetText(strText);
}

void SetVisibleIfAny(libzarn::ITextField* pText, bool bVisible)
{
    // The cast goes sideways from the text interface to the display interface. It gives null for a
    // null pText as well, so one test covers both cases.
    if (auto* pObject = dynamic_cast<libzarn::IDisplayObject*>(pText))
        pObject->SetVisible(bVisible);
}

} // namespace

libzarn::IDevice::eDeviceOrientation View::DeviceOrientationOrLandscape()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

TKtvString<char> View::Text(const char* pszKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

TKtvString<char> View::LevelName(int32_t nLevel) const
{
    // nLevel is the level's number counted from 1, not an index into the list: level 3 reads the
    // key ending in nameLevel3.
    return Text(KtvFormatString("loyalty2026.text.nameLevel%d", nLevel).c_str());
}

TKtvString<char> View::Points(int64_t llPoints) const
{
    // Without a formatter the plain digits are shown, ungrouped.
    const TKtvString<char> strAmount =
        m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatCredits(llPoints, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                             : Number(llPoints);
    return KtvFormatString("%s %s", strAmount.c_str(), Text("newLoyalty.text.experiencePointsAbbrev").c_str());
}

TKtvString<char> View::MultiplierText(int32_t nTenths) const
{
    // The multiplier comes in tenths so that whole values lose their decimal: 20 gives "2", 15
    // gives "1.5".
    const TKtvString<char> strValue =
        nTenths % 10 == 0 ? KtvFormatString("%d", nTenths / 10) : KtvFormatString("%.1f", nTenths / 10.0);
    return FormatStringWithTags(Text("newLoyaltyFullView.label.multiplierPrizeDescription").c_str(), strValue.c_str());
}

TKtvString<char> View::NextResetText(int64_t llResets) const
{
    std::tm parts{};
    const std::time_t tResets = static_cast<std::time_t>(llResets);
    // The comparison catches a time_t too narrow for the value, and gmtime_r fails when the year
    // does not fit. Either way the text is empty instead of showing a wrong date.
    if (static_cast<int64_t>(tResets) != llResets || !gmtime_r(&tResets, &parts) || parts.tm_mon < 0 || parts.tm_mon > 11)
        return {};
    // The date is in UTC, and tm_mon counts from 0 while the keys count from 1. For example
    // 2678400 seconds (31 days) is 1 February: tm_mon 1, key month2, day 1.
    return KtvFormatString("%s %s %d", Text("newLoyaltyFullView.label.nextReset").c_str(),
                           Text(KtvFormatString("common.text.monthAbbrev.month%d", parts.tm_mon + 1).c_str()).c_str(),
                           parts.tm_mday);
}

View::SLevelTexts View::ComposeLevelTexts(const CKtvVariant& data) const
{
    return ComposeLevelTexts(data, CLoyaltyFrLevels(data));
}

// Fills as much as the data allows and returns early with the rest empty: nothing without a level
// list, only the current prizes without a current level, and no multiplier or next prizes without
// a step list.
View::SLevelTexts View::ComposeLevelTexts(const CKtvVariant& data, const CLoyaltyFrLevels& d) const
{
    SLevelTexts texts;
    if (!d.pLevels)
        return texts;
    // Widened to 64 bits so that nL - 2 cannot overflow for an extreme server value. Level numbers
    // count from 1 and Level() takes an index from 0, so with nL 3 the previous level is index 1
    // and the current one index 2.
    const int64_t nL = d.nL;
    // The prize of reaching the current level (the previous level's last step).
    if (const CKtvVariant* pPrevious = d.Level(nL - 2); CLoyaltyFrLevels::HasSteps(pPrevious))
        AppendPrizeLines(CLoyaltyFrLevels::LastStepPrizes(pPrevious), texts.strCurrentPrizes);
    const CKtvVariant* pCurrent = d.Level(nL - 1);
    if (!pCurrent)
        return texts;
    if (m_bUseLoyalty2026) {
        // A missing nextQLoyaltyLevel falls back to the shown level, so nQ < nD is false and the
        // texts about retaining the level are not chosen.
        const int32_t nQ = dbread::Int(dbread::Find(data, "nextQLoyaltyLevel"), d.nD);
        const int64_t llPq = d.llPoints;
        const auto amount = [&](int64_t llValue) {
            return m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatCredits(llValue, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                                        : Number(llValue);
        };
        const TKtvString<char> strD = Number(d.nD), strNameD = LevelName(d.nD);
        const TKtvString<char> strNext = Number(int64_t{d.nD} + 1), strNameNext = LevelName(d.nD + 1);
        const TKtvString<char> strRetain = amount(d.RetainThreshold() - llPq);
        // Index nD - 1 is the shown level itself, and its threshold is what leads to the next one.
        // With nD 2, a threshold of 1000 and 300 points, 700 remain to level 3. With nD 0 or an
        // unreadable entry neither branch applies and the explanation stays empty.
        if (d.nD < d.nLevels && d.Level(int64_t{d.nD} - 1)) {
            const TKtvString<char> strToNext = amount(d.Threshold(int64_t{d.nD} - 1) - llPq);
            // The arguments fill the localized text by position, so their order has to agree with
            // the placeholders of each key.
            texts.strExplanation =
                nQ < d.nD ? FormatStringWithTags(Text("loyalty2026.text.currentLevelRetainedPointsExplanation").c_str(),
                                                 strD.c_str(), strNameD.c_str(), strRetain.c_str(), strToNext.c_str(),
                                                 strNext.c_str(), strNameNext.c_str())
                          : FormatStringWithTags(Text("loyalty2026.text.currentLevelPointsToNextExplanation").c_str(),
                                                 strD.c_str(), strNameD.c_str(), strToNext.c_str(), strNext.c_str(),
                                                 strNameNext.c_str());
        } else if (d.nD >= d.nLevels) {
            texts.strExplanation =
                nQ < d.nD ? FormatStringWithTags(Text("loyalty2026.text.lastLevelRetainedPointsExplanation").c_str(),
                                                 strD.c_str(), strNameD.c_str(), strRetain.c_str())
                          : FormatStringWithTags(Text("loyalty2026.text.lastLevelKeepLevelExplanation").c_str(),
                                                 strD.c_str(), strNameD.c_str());
        }
    }
    // Tested after the explanation, which needs no steps and is therefore still returned.
    if (!CLoyaltyFrLevels::HasSteps(pCurrent))
        return texts;
    // The tenths are truncated, not rounded: 1.25 becomes 12 and is shown as 1.2. The clamp keeps
    // the cast within 32 bits.
    const int32_t nM10 = static_cast<int32_t>(
        std::clamp<int64_t>(Whole(dbread::Double(dbread::Find(data, "pointMultiplier")) * 10), INT32_MIN, INT32_MAX));
    if (m_bMonetaryMarket && nM10 > 0)
        texts.strCurrentPrizes =
            KtvFormatString("• %s\n%s", MultiplierText(nM10).c_str(), texts.strCurrentPrizes.c_str());
    // Index nL is the level after the current one, so on the last level there is no multiplier to
    // announce.
    if (m_bMonetaryMarket && nL < d.nLevels) {
        if (const int32_t nM = d.MultiplierTenths(d.Level(nL)); nM > 0)
            texts.strNextPrizes = KtvFormatString("• %s", MultiplierText(nM).c_str());
    }
    // A level's last step holds the prize of reaching the level after it, so the next prizes come
    // from the current level's entry. They follow the multiplier line, if one was set.
    AppendPrizeLines(CLoyaltyFrLevels::LastStepPrizes(pCurrent), texts.strNextPrizes);
    return texts;
}

void View::UpdatePageUI()
{
    if (!m_pDisplayObjects)
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    // Visibility is settled before the data is looked at, so the exclusion text and the opt-in
    // container are right even when there is no loyalty data and the method stops below.
    const bool bShowData = !m_bLoyaltyDisabled && !m_bExcludedFromPromotions;
    if (set.pExclusionText)
        set.pExclusionText->SetVisible(m_bExcludedFromPromotions);
    if (set.pMainView)
        set.pMainView->SetVisible(bShowData);
    if (set.pOptInContainer)
        set.pOptInContainer->SetVisible(m_bOptInAvailable);
    if (!bShowData || !dbread::IsMap(&m_varLoyaltyData) || m_varLoyaltyData.AsMap().empty())
        return;
    const CLoyaltyFrLevels& d = m_levels;
    // composed and texts refer into m_composed and are not copies, so composing anew while this
    // method runs would change them.
    const SComposedTexts& composed = ComposedTexts();
    const SLevelTexts& texts = composed.level;
    SetTextIfAny(set.pTotalPoints, composed.strTotal);
    SetTextIfAny(set.pNextReset, composed.strNextReset);
    m_iCurrentLevel = d.nL;
    // A level the server gives below 1 opens none (and the first level's index never underflows).
    if (m_iOpenedLevelIndex < 0)
        m_iOpenedLevelIndex = d.nL > 0 ? d.nL - 1 : -1;
    SetVisibleIfAny(set.pHeader, m_bMonetaryMarket);
    SetVisibleIfAny(set.pHeaderNonMonetary, !m_bMonetaryMarket);
    if (m_bUseLoyalty2026 && d.Level(int64_t{d.nL} - 1))
        SetTextIfAny(set.pLevelPointsExplanation, texts.strExplanation);
    // The scala: every level's badge, segment, progress and collapsed indicator, and the opened level's data.
    const int nOrientation = static_cast<int>(DeviceOrientationOrLandscape());
    const float fClosedWidth = GetClosedLevelScalaWidthValue(-1, m_iOpenedLevelIndex, nOrientation);
    // m_pass holds the measures shared by all levels for the length of the loop and is reset right
    // after it, so that they do not outlive this orientation and opened level.
    m_pass = {nOrientation, m_iOpenedLevelIndex, fClosedWidth,
              GetClosedLevelItemMarginLeft(-1, m_iOpenedLevelIndex, nOrientation)};
    int64_t llPrevious = 0;
    for (int32_t i = 0; i < d.nLevels; ++i) {
        // Done before the entry is checked, so a badge gets its number even when its level's data
        // is unreadable. The widget list may be shorter than the level list.
        if (static_cast<size_t>(i) < m_vecLevelItemWidgets.size())
            m_vecLevelItemWidgets[static_cast<size_t>(i)]->SetLevelValue(i + 1);
        if (!d.Level(i))
            continue;
        UpdateScalaLevel(i, llPrevious, fClosedWidth, nOrientation);
        // The end of this level is the start of the next. An unreadable level leaves the value
        // alone: with thresholds 100, unreadable and 500, the third level starts from 100.
        llPrevious = d.Threshold(i);
    }
    m_pass = SLevelPass();
    if (m_bMonetaryMarket) {
        SetTextIfAny(set.pCurrentLevelWithName, composed.strCurrentLevelWithName);
        SetTextIfAny(set.pCurrentLevelPrizes, texts.strCurrentPrizes);
        SetVisibleIfAny(set.pNextLevelLabel, !texts.strNextPrizes.empty());
        SetTextIfAny(set.pNextLevelPrizes, texts.strNextPrizes);
    }
    if (set.pMonetaryBottom)
        set.pMonetaryBottom->SetVisible(m_bMonetaryMarket);
    UpdateBonusPointsDataAndUI();
    if (m_pCurrentLevelWidget) {
        // Automatic updating is turned off before the value is set. The widget shows nD, the
        // higher of the reached and the retained level.
        m_pCurrentLevelWidget->SetAutomaticLevelUpdate(false);
        m_pCurrentLevelWidget->SetLevelValue(d.nD);
    }
}

const View::SComposedTexts& View::ComposedTexts()
{
    // The two flags are the only inputs compared. A change of the data, the language or
    // m_bUseLoyalty2026 is taken up only when bValid has been cleared.
    if (m_composed.bValid && m_composed.bMonetary == m_bMonetaryMarket && m_composed.bYearly == m_bShowYearlyXpProgress)
        return m_composed;
    const CKtvVariant& data = m_varLoyaltyData;
    const CLoyaltyFrLevels& d = m_levels;
    SComposedTexts composed;
    composed.bValid = true;
    composed.bMonetary = m_bMonetaryMarket;
    composed.bYearly = m_bShowYearlyXpProgress;
    const char* pszTotalKey = m_bShowYearlyXpProgress ? "yearlyPoints" : "points";
    composed.strTotal = Points(Whole(dbread::Double(dbread::Find(data, pszTotalKey)) * d.dMult));
    const CKtvVariant* pResets = dbread::Find(data, "resets");
    composed.strNextReset = dbread::IsNumber(pResets) ? NextResetText(dbread::Int64(pResets)) : TKtvString<char>();
    composed.level = ComposeLevelTexts(data, d);
    composed.strCurrentLevelWithName = FormatStringWithTags(Text("loyalty2026.text.currentLevelWithName").c_str(),
                                                            Number(d.nD).c_str(), LevelName(d.nD).c_str());
    // The bonus points' text follows the balance table: kept over a refresh of the texts.
    composed.bBonusValid = m_composed.bBonusValid;
    composed.llBonusPoints = m_composed.llBonusPoints;
    // The string is moved out before m_composed is overwritten and returns with the assignment
    // below.
    composed.strBonusPoints = std::move(m_composed.strBonusPoints);
    m_composed = std::move(composed);
    return m_composed;
}
