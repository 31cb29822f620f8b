// The loyalty page's scala: the geometry tables its layout carries, the segments, progress bars and collapsed
// indicators of every level, the opened level's points, steps and position, and the overlapped level items.

#include <algorithm>
#include <cmath>

#include "client/lobby/playerProfile/loyalty/CLobbyPlayerProfileLoyaltyFrView.h"
#include "client/lobby/playerProfile/loyalty/CLoyaltyFrLevels.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
namespace helpers = ktvpokerlib::loyaltyview;
using View = CLobbyPlayerProfileLoyaltyFrView;
using loyaltyfr::CLoyaltyFrLevels;

namespace {

// Orientation value 1 selects slot 0 and every other value slot 1, so the result stays inside the
// two-element geometry arrays.
size_t OrientationIndex(int nOrientation)
{
    return nOrientation == 1 ? 0 : 1;
}

// Without a device instance the landscape value stands in, so the geometry lookups still get an
// orientation.
int CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// The const_cast is needed because GetLayoutParams is called here through a pointer to const; the
// parameters are only read. A null object or missing parameters give 0, which LevelItemWidth's
// callers can add or subtract without effect.
float WidthRatioOf(const libzarn::IDisplayObject* pObject)
{
    const libzarn::CLayoutParams* pParams = pObject ? const_cast<libzarn::IDisplayObject*>(pObject)->GetLayoutParams() : nullptr;
    return pParams ? pParams->m_fWidthFraction : 0.0f;
}

float LeftMarginOf(libzarn::IDisplayObject* pObject)
{
    const libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    return pParams ? pParams->m_fMarginValueLeft : 0.0f;
}

// The cast is right only because the id passed to QueryInterface names the same interface. A null
// object gives null, and the indexed search in FindScalaObjects treats null as the end of the run.
libzarn::IProgressBar* ProgressBarOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IProgressBar*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR))
                   : nullptr;
}

// Bounds-checked access: a negative or too large index gives null instead of undefined behaviour.
// Callers test the result, so a layout may carry fewer segments, bars or step objects than there
// are levels or steps.
template <typename T>
T* At(const std::vector<T*>& vec, int64_t i)
{
    return i >= 0 && static_cast<size_t>(i) < vec.size() ? vec[static_cast<size_t>(i)] : nullptr;
}

} // namespace

// Accepts two shapes of tag value: a plain number, or a list of [count, value] pairs. Entries are
// appended in the order given and not sorted, so the tag must list its counts in ascending order
// for LookUp to work.
void View::ReadSpecificConfigValueFromObjectTag(const CKtvVariant* pValue, GeometryTable& table)
{
    // A single number becomes an entry for count 0, so LookUp returns it for every count from 0
    // up.
    if (dbread::IsNumber(pValue)) {
        table.emplace_back(0, static_cast<float>(dbread::Double(pValue)));
        return;
    }
    for (size_t n = 0; n < dbread::VectorSize(pValue); ++n) {
        const CKtvVariant* pPair = dbread::At(*pValue, n);
        // The first malformed pair ends the reading, but the pairs before it stay in the table.
        if (dbread::VectorSize(pPair) != 2 || !dbread::IsNumber(dbread::At(*pPair, 0)) ||
            !dbread::IsNumber(dbread::At(*pPair, 1)))
            return;
        table.emplace_back(dbread::Int(dbread::At(*pPair, 0)), static_cast<float>(dbread::Double(dbread::At(*pPair, 1))));
    }
}

// Step function over the table: the value of the last entry whose count does not exceed nCount.
// With entries (0, 0.1), (3, 0.2), (5, 0.3), a count of 4 gives 0.2 and a count of 9 gives 0.3. An
// empty table or a count below the first entry gives 0, which callers read as "no value".
float View::LookUp(const GeometryTable& table, int32_t nCount)
{
    if (table.empty() || nCount < table.front().first)
        return 0.0f;
    for (size_t n = 1; n < table.size(); ++n)
        if (table[n].first > nCount)
            return table[n - 1].second;
    return table.back().second;
}

// Fills the set by name from the stage. The lists are appended to and never cleared here, so the
// set has to arrive with empty lists or the indexes would no longer match the numbers in the
// object names.
void View::FindScalaObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set) const
{
    auto find = [&](const char* pszName) -> libzarn::IDisplayObject* {
        return pStage->GetDisplayObject(std::string((m_strObjectsIdPrefix + pszName).c_str()));
    };
    auto text = [&](const char* pszName) -> libzarn::ITextField* {
        libzarn::IDisplayObject* pObject = find(pszName);
        return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                       : nullptr;
    };
    // Indexed objects: 0, 1, 2, ... until one is missing.
    auto indexed = [&](const char* pszPattern, auto fnKeep) {
        for (int n = 0;; ++n) {
            libzarn::IDisplayObject* pObject =
                pStage->GetDisplayObject(std::string(KtvFormatString(pszPattern, m_strObjectsIdPrefix.c_str(), n).c_str()));
            // An object refused by fnKeep ends the run just as a missing one does. Skipping it
            // instead would shift the later entries, and index n in the list would no longer be
            // object number n.
            if (!pObject || !fnKeep(pObject))
                break;
        }
    };
    set.pScalaContainer = find("LevelScalaContainer");
    set.pExpandedData = find("ExpandedLevelDataContainer");
    set.pMinLevelPoints = text("TextMinLevelPoints");
    set.pMaxLevelPoints = text("TextMaxLevelPoints");
    set.pCurrentPosIndicator = find("CurrentPosIndicator");
    set.pCurrentLevelPointsContainer = find("ContainerCurrentLevelPoints");
    set.pCurrentLevelPoints = text("TextCurrentLevelPoints");
    set.pCurrentLevelPointsLabel = text("LabelCurrentLevelPoints");
    const auto keep = [](std::vector<libzarn::IDisplayObject*>& vec) {
        // The comma expression stores the object and then yields true, so these lists end only at
        // a missing name.
        return [&vec](libzarn::IDisplayObject* pObject) { return vec.push_back(pObject), true; };
    };
    indexed("%sLevelDelimiterContainer%d", keep(set.vecLevelDelimiters));
    indexed("%sLevelProgressbar%d", keep(set.vecLevelProgressBars));
    indexed("%sColapsedLevelIndicatorContainer%d", keep(set.vecCollapsedIndicators));
    indexed("%sColapsedLevelProgress%d", [&](libzarn::IDisplayObject* pObject) {
        libzarn::IProgressBar* pBar = ProgressBarOf(pObject);
        // An object without the progress bar interface yields false before anything is stored and
        // stops the search.
        return pBar && (set.vecCollapsedProgress.push_back(pBar), true);
    });
    indexed("%sStepProgressBack%d", keep(set.vecStepBackgrounds));
    indexed("%sStepProgress%d", [&](libzarn::IDisplayObject* pObject) {
        libzarn::IProgressBar* pBar = ProgressBarOf(pObject);
        return pBar && (set.vecStepProgress.push_back(pBar), true);
    });
    indexed("%sStepPrizeImage%d", [&](libzarn::IDisplayObject* pObject) {
        auto* pImage = dynamic_cast<libzarn::CImage*>(pObject);
        return pImage && (set.vecStepImages.push_back(pImage), true);
    });
    indexed("%sStepPrizeCompletedIndicator%d", keep(set.vecStepCompleted));
}

// Reads one orientation's geometry from the tags of that orientation's layout into its slot; the
// other slot is left alone.
void View::ReadScalaGeometry(const __SDisplayObjectsSet__& set, int nOrientation)
{
    const size_t o = OrientationIndex(nOrientation);
    if (set.pScalaContainer) {
        const CKtvVariant& tag = set.pScalaContainer->GetTag();
        ReadSpecificConfigValueFromObjectTag(dbread::Find(tag, "scalaWidthOpenedLevels"), m_vecOpenedScalaWidths[o]);
        ReadSpecificConfigValueFromObjectTag(dbread::Find(tag, "scalaWidthClosedLevels"), m_vecClosedScalaWidths[o]);
        ReadSpecificConfigValueFromObjectTag(dbread::Find(tag, "levelItemClosedMarginLeft"),
                                             m_vecClosedLevelItemMarginsLeft[o]);
    }
    if (set.pExpandedData) {
        const CKtvVariant& tag = set.pExpandedData->GetTag();
        ReadSpecificConfigValueFromObjectTag(dbread::Find(tag, "layoutMarginLeftPerLevel"), m_vecExpandedDataMarginsLeft[o]);
        ReadSpecificConfigValueFromObjectTag(dbread::Find(tag, "layoutWidth"), m_vecExpandedDataWidths[o]);
        const CKtvVariant* pColors = dbread::Find(tag, "levelsColorCodes");
        // The colours are shared by both orientations, so they are read only while the list is
        // still empty. An entry that gives no number falls back to 0xFFFFFFFF.
        if (m_vecLevelColorCodes.empty())
            for (size_t n = 0; n < dbread::VectorSize(pColors); ++n)
                m_vecLevelColorCodes.push_back(dbread::UInt(dbread::At(*pColors, n), 0xFFFFFFFFu));
    }
    // PlaceCurrentPosition overwrites this margin with position plus base, so the base has to be
    // taken from the layout before that happens. Read afterwards, it would already contain a
    // position and the indicator would drift further with each update.
    m_fCurrentPosIndicatorBaseMargin[o] = LeftMarginOf(set.pCurrentPosIndicator);
}

// A negative result means the step count is unknown, which is different from 0, a level without
// steps. Adjusted turns the first into 0.0 but looks the second up in the table.
int32_t View::GetRealStepPrizesCountForLevel(int32_t nLevel) const
{
    if (nLevel < 0 || !dbread::IsMap(&m_varLoyaltyData))
        return -1;
    return m_levels.RealStepCount(nLevel);
}

// While an update pass has an orientation set, that one wins over the device's, so all the steps
// of the pass use the same geometry even if the device turns meanwhile.
int View::OrientationNow() const
{
    return m_pass.nOrientation >= 0 ? m_pass.nOrientation : CurrentOrientation();
}

// Gives a width for the last level's item only; every other index yields 0. The opened scala and
// the expanded data therefore change size on the last level alone.
float View::LevelItemWidth(int32_t nLevel) const
{
    if (nLevel < 0 || static_cast<size_t>(nLevel) + 1 != m_vecLevelItemWidgets.size())
        return 0.0f;
    return WidthRatioOf(m_vecLevelItemWidgets[static_cast<size_t>(nLevel)]->GetContainerDisplayObject());
}

// Common path of the geometry getters. A negative nSteps asks for the level's real step count, and
// if that is unknown too the result is 0.0. Passing a count of 0 or more skips the data, and
// nLevel then has no influence here.
float View::Adjusted(const std::array<GeometryTable, 2>& tables, int32_t nSteps, int32_t nLevel, int nOrientation) const
{
    if (nSteps < 0)
        nSteps = GetRealStepPrizesCountForLevel(nLevel);
    return nSteps < 0 ? 0.0f : LookUp(tables[OrientationIndex(nOrientation)], nSteps);
}

float View::GetOpenedLevelScalaWidthValue(int32_t nSteps, int32_t nLevel, int nOrientation) const
{
    const float fValue = Adjusted(m_vecOpenedScalaWidths, nSteps, nLevel, nOrientation);
    // On the last level the item's width is taken off the segment: a table value of 0.6 and an
    // item of 0.1 leave 0.5. A value of 0 is passed on unchanged, since subtracting would turn "no
    // value" into a negative width.
    return fValue > 0.0f ? fValue - LevelItemWidth(nLevel) : fValue;
}

float View::GetClosedLevelScalaWidthValue(int32_t nSteps, int32_t nLevel, int nOrientation) const
{
    return Adjusted(m_vecClosedScalaWidths, nSteps, nLevel, nOrientation);
}

float View::GetClosedLevelItemMarginLeft(int32_t nSteps, int32_t nLevel, int nOrientation) const
{
    return Adjusted(m_vecClosedLevelItemMarginsLeft, nSteps, nLevel, nOrientation);
}

float View::GetExpandedDataMarginLeftPerLevel(int32_t nSteps, int32_t nLevel, int nOrientation) const
{
    return Adjusted(m_vecExpandedDataMarginsLeft, nSteps, nLevel, nOrientation);
}

float View::GetExpandedDataContainerWidth(int32_t nSteps, int32_t nLevel, int nOrientation) const
{
    const float fValue = Adjusted(m_vecExpandedDataWidths, nSteps, nLevel, nOrientation);
    // The counterpart of the opened scala width: here the last level's item width is added, so 0.6
    // and 0.1 give 0.7. A 0 stays 0, so PositionExpandedDataContainer can still recognise a
    // missing width.
    return fValue > 0.0f ? fValue + LevelItemWidth(nLevel) : fValue;
}

// A negative count clears the field; SetupExpandedLevelData uses this for the last level, which
// has no upper limit to show.
void View::SetLevelPointsText(libzarn::ITextField* pField, int32_t nPoints)
{
    if (!pField)
        return;
    if (nPoints < 0) {
        pField->SetText(TKtvString<char>());
        return;
    }
    // Without a currency formatter the plain number is shown, followed by the same unit text.
    const TKtvString<char> strAmount =
        m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatCredits(nPoints, libzarn::FORMAT_AMOUNT_CREDITS_COMPACT)
                             : KtvFormatString("%d", nPoints);
    pField->SetText(KtvFormatString("%s %s", strAmount.c_str(), Text("newLoyalty.text.experiencePointsAbbrev").c_str()));
}

// Updates everything belonging to level index i. llPrevious is the threshold at which the level
// starts, and fClosedWidth is the width closed segments take while the present level is open.
// Needs m_pDisplayObjects to be set, as it is dereferenced at once.
void View::UpdateScalaLevel(int32_t i, int64_t llPrevious, float fClosedWidth, int nOrientation)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    const CLoyaltyFrLevels& d = m_levels;
    ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl* pWidget =
        static_cast<size_t>(i) < m_vecLevelItemWidgets.size() ? m_vecLevelItemWidgets[static_cast<size_t>(i)].get() : nullptr;
    if (pWidget) {
        pWidget->SetAutomaticLevelUpdate(false);
        // Indexes start at 0 while the widget is given levels starting at 1, so index 0 is set as
        // level 1.
        pWidget->SetLevelValue(i + 1);
        pWidget->SetMultiplierVisibility(m_bMonetaryMarket);
        if (m_bMonetaryMarket)
            pWidget->SetMultiplerValue(static_cast<float>(d.Multiplier(i)));
    }
    const int32_t nOpened = m_iOpenedLevelIndex;
    if (libzarn::IDisplayObject* pSegment = At(set.vecLevelDelimiters, i)) {
        if (i == nOpened) {
            helpers::SetWidthRatio(pSegment, GetOpenedLevelScalaWidthValue(-1, i, nOrientation));
            pSegment->SetVisible(true);
        } else if (static_cast<size_t>(i) + 1 < set.vecLevelDelimiters.size()) {
            // This branch can hide a segment but does not show it again. A segment hidden at width
            // 0 becomes visible through ResetScalaToDefaultState or the tweens of a level switch.
            helpers::SetWidthRatio(pSegment, fClosedWidth);
            if (fClosedWidth == 0.0f)
                pSegment->SetVisible(false);
        } else {
            // The last segment takes up room only while its level is open; closed, it has no width
            // at all.
            helpers::SetWidthRatio(pSegment, 0.0f);
            pSegment->SetVisible(false);
        }
    }
    // Equal thresholds: the level is done once the points reach it (no division by its empty span).
    const int64_t llTo = d.Threshold(i);
    // Share of the level's span already covered. With a start of 100, a threshold of 300 and 150
    // points the ratio is 0.25. The clamp gives 0 for levels not yet begun and 1 for levels
    // already passed.
    const double dRatio = llTo <= llPrevious ? (d.llPoints >= llTo ? 1.0 : 0.0)
                                             : std::clamp(static_cast<double>(d.llPoints - llPrevious) /
                                                              static_cast<double>(llTo - llPrevious),
                                                          0.0, 1.0);
    if (libzarn::IDisplayObject* pBar = At(set.vecLevelProgressBars, i)) {
        helpers::SetWidthRatio(pBar, static_cast<float>(dRatio));
        // The opened level shows its bar whatever the progress; a closed one shows it only below
        // index nL - 1. OnScalaCloseTweenCompleted applies the same rule after a switch.
        pBar->SetVisible(i == nOpened || i < d.nL - 1);
    }
    if (libzarn::IProgressBar* pCollapsed = At(set.vecCollapsedProgress, i)) {
        if (i == d.nL - 1) {
            // At index nL - 1 the collapsed bar does not follow the ratio: it stands at one half
            // once the first step's fraction is reached and at 0 before that. Without step
            // fractions it keeps its current value.
            if (const std::vector<double>& vecFractions = d.StepFractions(i); !vecFractions.empty())
                pCollapsed->SetProgressRatio(dRatio >= vecFractions.front() ? 0.5f : 0.0f);
        } else {
            pCollapsed->SetProgressRatio(static_cast<float>(dRatio));
        }
    }
    if (libzarn::IDisplayObject* pIndicator = At(set.vecCollapsedIndicators, i))
        pIndicator->SetVisible(i != nOpened);
    if (i == nOpened)
        SetupExpandedLevelData(i);
    // Has to come last: with overlapped items it replaces the multiplier visibility set at the top
    // of this method.
    UpdateOverlappedItemContainer(i);
}

// Fills the expanded part for one level: the limits, then each step, then the current position and
// the container's own place. It is used both by the full update and by OnScalaOpenTweenCompleted,
// where the data is still faded out.
void View::SetupExpandedLevelData(int32_t nLevel)
{
    if (!m_pDisplayObjects)
        return;
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    const int nOrientation = OrientationNow();
    const CLoyaltyFrLevels& d = m_levels;
    const int32_t nRealSteps = d.RealStepCount(nLevel);
    const bool bSteps = nRealSteps >= 0;
    const int32_t nStepCount = std::max(nRealSteps, 0);
    // The step entries themselves only for the steps' prize images.
    const CKtvVariant* pLevel = bSteps && !set.vecStepImages.empty() ? d.Level(nLevel) : nullptr;
    const CKtvVariant* pSteps = pLevel ? dbread::Find(*pLevel, "stepPrizes") : nullptr;
    // A level starts where the one before it ends; level 0 starts at 0 points.
    const int64_t llStart = nLevel >= 1 && nLevel <= d.nLevels ? d.Threshold(int64_t{nLevel} - 1) : 0;
    SetLevelPointsText(set.pMinLevelPoints, static_cast<int32_t>(std::clamp<int64_t>(llStart, 0, INT32_MAX)));
    const int64_t llEnd = nLevel < d.nLevels ? d.Threshold(nLevel) : 0;
    // The last level passes -1, which blanks the text. The other limits are clamped to the int32_t
    // range before the narrowing cast.
    SetLevelPointsText(set.pMaxLevelPoints,
                       nLevel + 1 >= d.nLevels ? -1 : static_cast<int32_t>(std::clamp<int64_t>(llEnd, 0, INT32_MAX)));
    const float fBase = m_fCurrentPosIndicatorBaseMargin[OrientationIndex(nOrientation)];
    float fOpenedWidth = 0.0f;
    int32_t j = 0;
    if (bSteps) {
        // The known step count is passed in, so the width matches the steps placed below without a
        // second count.
        fOpenedWidth = GetOpenedLevelScalaWidthValue(nStepCount, nLevel, nOrientation);
        const std::vector<double>& vecFractions = d.StepFractions(nLevel);
        for (; j < nStepCount; ++j) {
            const double dF = vecFractions[static_cast<size_t>(j)];
            if (libzarn::CImage* pImage = pSteps ? At(set.vecStepImages, j) : nullptr) {
                const CKtvVariant* pStep = dbread::At(*pSteps, static_cast<size_t>(j));
                // A step entry holds its prize list at index 1, and only the first prize supplies
                // the picture. Each size is checked before the access, so a short or missing entry
                // clears the texture.
                const CKtvVariant* pPrizes = dbread::VectorSize(pStep) > 1 ? dbread::At(*pStep, 1) : nullptr;
                const CKtvVariant* pPrize = dbread::VectorSize(pPrizes) ? dbread::At(*pPrizes, 0) : nullptr;
                if (!pPrize) {
                    pImage->ClearTexture();
                } else {
                    const CKtvVariant* pIcon = dbread::VectorSize(pPrize) > 1 ? dbread::At(*pPrize, 1) : nullptr;
                    // Icon numbers in the data start at 1 and texture names at 0: icon 3 loads
                    // "newloyalty/loyaltyIconPrize2".
                    const int32_t nIcon = dbread::IsNumber(pIcon) ? dbread::Int(pIcon) - 1 : -1;
                    pImage->SetTexture(std::string(KtvFormatString("newloyalty/loyaltyIconPrize%d", nIcon).c_str()));
                }
            }
            if (libzarn::IDisplayObject* pBack = At(set.vecStepBackgrounds, j);
                pBack && nLevel >= 0 && static_cast<size_t>(nLevel) < m_vecLevelColorCodes.size())
                pBack->SetColor(m_vecLevelColorCodes[static_cast<size_t>(nLevel)]);
            // Points still missing for this step. With a level from 100 to 300 and a fraction of
            // 0.5 the step lies at 200 points: 180 points leave 20, so it is open, and 200 points
            // leave 0, so it is done. Step bars are therefore either empty or full.
            const int64_t llRemaining = loyaltyfr::Whole(dF * static_cast<double>(llEnd - llStart)) + llStart - d.llPoints;
            if (libzarn::IProgressBar* pProgress = At(set.vecStepProgress, j))
                pProgress->SetProgressRatio(llRemaining > 0 ? 0.0f : 1.0f);
            if (libzarn::IDisplayObject* pDone = At(set.vecStepCompleted, j))
                pDone->SetVisible(llRemaining < 1);
            if (libzarn::IDisplayObject* pContainer = At(set.vecStepContainers, j)) {
                // Steps sit at their fraction of the opened width. With a width of 0.6, a fraction
                // of 0.5 and a base margin of 0.02 the left margin is 0.32.
                helpers::SetRelativeLeftMargin(pContainer, static_cast<float>(dF) * fOpenedWidth + fBase);
                pContainer->SetVisible(true);
            }
        }
    }
    // j still holds the number of steps handled, so containers left over from a level with more
    // steps are hidden. Without step data j is 0 and all of them go.
    for (size_t n = static_cast<size_t>(j); n < set.vecStepContainers.size(); ++n)
        set.vecStepContainers[n]->SetVisible(false);
    // Without step data the lookup finds no count either and the width comes out as 0.
    const float fWidth = bSteps ? fOpenedWidth : GetOpenedLevelScalaWidthValue(-1, nLevel, nOrientation);
    PlaceCurrentPosition(nLevel, llStart, llEnd, fWidth, nOrientation);
    PositionExpandedDataContainer(nLevel);
}

// Places the indicator and the points label on the opened scala. Only the level at index nL - 1
// has them; for any other level both are hidden.
void View::PlaceCurrentPosition(int32_t nLevel, int64_t llStart, int64_t llEnd, float fWidth, int nOrientation)
{
    __SDisplayObjectsSet__& set = *m_pDisplayObjects;
    const CLoyaltyFrLevels& d = m_levels;
    if (nLevel != d.nL - 1) {
        if (set.pCurrentPosIndicator)
            set.pCurrentPosIndicator->SetVisible(false);
        if (set.pCurrentLevelPointsContainer)
            set.pCurrentLevelPointsContainer->SetVisible(false);
        return;
    }
    const float fBase = m_fCurrentPosIndicatorBaseMargin[OrientationIndex(nOrientation)];
    // An empty span puts the position at the level's start.
    const float fPos = llEnd > llStart ? static_cast<float>(static_cast<double>(d.llPoints - llStart) /
                                                            static_cast<double>(llEnd - llStart) * fWidth)
                                       : 0.0f;
    if (set.pCurrentPosIndicator) {
        helpers::SetRelativeLeftMargin(set.pCurrentPosIndicator, fPos + fBase);
        set.pCurrentPosIndicator->SetVisible(true);
    }
    if (!set.pCurrentLevelPoints || !set.pCurrentLevelPointsContainer)
        return;
    set.pCurrentLevelPoints->SetText(Points(d.llPoints));
    if (auto* pLabel = dynamic_cast<libzarn::IDisplayObject*>(set.pCurrentLevelPointsLabel))
        pLabel->SetVisible(m_bShowYearlyXpProgress);
    libzarn::IDisplayObject* pContainer = set.pCurrentLevelPointsContainer;
    // The text was just changed, so the container is measured again before its width is used for
    // centring.
    pContainer->OnMeasure(0, 0);
    const int nStageWidth = m_pStage ? m_pStage->GetWidth() : 0;
    // Half the label's width as a fraction of the stage, the unit the margins use. Without a stage
    // width it is 0 and the label's left edge lands on the position itself.
    const float fHalf = nStageWidth > 0 ? static_cast<float>(pContainer->GetMeasuredWidth() / 2) / nStageWidth : 0.0f;
    // The label is centred on the position but kept within the scala. With a width of 0.5 and a
    // half label of 0.1, position 0.25 gives 0.15 plus the base, position 0.05 gives the base
    // alone, and position 0.45 gives 0.3 plus the base, where the label's right edge meets the
    // scala's end.
    const float fMargin = fHalf > fPos ? fBase : fPos + fHalf > fWidth ? fWidth + fBase - 2 * fHalf : fPos + fBase - fHalf;
    helpers::SetRelativeLeftMargin(pContainer, fMargin);
    pContainer->SetVisible(true);
}

void View::PositionExpandedDataContainer(int32_t nLevel)
{
    if (!m_pDisplayObjects || !m_pDisplayObjects->pExpandedData)
        return;
    const int nOrientation = OrientationNow();
    libzarn::IDisplayObject* pData = m_pDisplayObjects->pExpandedData;
    // The tag holds the shift per level, so it is multiplied by the index: level 2 with 0.05 moves
    // the data by 0.1, and level 0 does not move it.
    helpers::SetRelativeLeftMargin(pData, static_cast<float>(nLevel) * GetExpandedDataMarginLeftPerLevel(-1, nLevel, nOrientation));
    // A width of 0 means the table had no value, and the container then keeps the width it has.
    if (const float fWidth = GetExpandedDataContainerWidth(-1, nLevel, nOrientation); fWidth > 0.0f)
        helpers::SetWidthRatio(pData, fWidth);
}

// Arranges one item for the overlapped layout, in which closed segments have no width and the
// items are pulled over each other. It does nothing in any other layout, so it does not undo an
// earlier overlap; ResetScalaToDefaultState and OnScalaOpenTweenCompleted do that.
void View::UpdateOverlappedItemContainer(int32_t i)
{
    const int nOrientation = OrientationNow();
    const int32_t nOpened = m_iOpenedLevelIndex;
    // The values held in m_pass count only if they were made for this orientation and this opened
    // level. During a switch the opened index changes, and a mismatch makes both values be looked
    // up again.
    const bool bPass = m_pass.nOrientation == nOrientation && m_pass.nOpened == nOpened;
    const float fMargin = bPass ? m_pass.fClosedMargin : GetClosedLevelItemMarginLeft(-1, nOpened, nOrientation);
    const float fClosed = bPass ? m_pass.fClosedWidth : GetClosedLevelScalaWidthValue(-1, nOpened, nOrientation);
    if (fClosed != 0.0f || fMargin == 0.0f || i < 0 ||
        static_cast<size_t>(i) >= m_vecLevelItemWidgets.size())
        return;
    ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl& widget = *m_vecLevelItemWidgets[static_cast<size_t>(i)];
    libzarn::IDisplayObject* pContainer = widget.GetContainerDisplayObject();
    // With level 1 open among four items, item 2 keeps margin 0 and stays clickable because it
    // follows the opened segment, while item 3 is pulled left by fMargin and disabled.
    if (i > nOpened) {
        widget.SetMultiplierVisibility(i == nOpened + 1);
        widget.EnableDepthBufferRendering(true);
        // The depth falls with the index, so each item gets its own layer: item 3 lies at -345 and
        // item 4 at -360.
        widget.SetPosZ(-300 - 15 * i);
        helpers::SetRelativeLeftMargin(pContainer, i <= nOpened + 1 ? 0.0f : -fMargin);
        widget.SetEnabled(i <= nOpened + 1);
        return;
    }
    // Item 0 has nothing before it to overlap, so its margin is not touched.
    if (i > 0)
        helpers::SetRelativeLeftMargin(pContainer, -fMargin);
    // Of the items up to the opened one, only the opened one reacts to clicks and shows its
    // multiplier.
    widget.SetEnabled(i == nOpened);
    widget.SetMultiplierVisibility(i == nOpened);
    widget.EnableDepthBufferRendering(false);
    widget.SetPosZ(0);
}

// Puts back what UpdateOverlappedItemContainer and UpdateScalaLevel change: margins, depth,
// enabling, segment widths and visibility. It must run before a new update, not after it, because
// it also resets the opened level's width.
void View::ResetScalaToDefaultState(int nOrientation)
{
    for (const auto& upWidget : m_vecLevelItemWidgets) {
        upWidget->SetEnabled(true);
        upWidget->SetMultiplierVisibility(true);
        upWidget->EnableDepthBufferRendering(false);
        upWidget->SetPosZ(0);
        helpers::SetRelativeLeftMargin(upWidget->GetContainerDisplayObject(), 0.0f);
    }
    if (!m_pDisplayObjects)
        return;
    const GeometryTable& closed = m_vecClosedScalaWidths[OrientationIndex(nOrientation)];
    // The first table entry serves as the closed width for every segment but the last, which gets
    // 0; an empty table gives 0 throughout.
    const float fDefault = closed.empty() ? 0.0f : closed.front().second;
    const std::vector<libzarn::IDisplayObject*>& vecSegments = m_pDisplayObjects->vecLevelDelimiters;
    for (size_t n = 0; n < vecSegments.size(); ++n) {
        helpers::SetWidthRatio(vecSegments[n], n + 1 < vecSegments.size() ? fDefault : 0.0f);
        vecSegments[n]->SetVisible(true);
    }
}
