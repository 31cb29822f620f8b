// The loyalty tile: badges, progress, the points over it, the step-prize markers and the next prize.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlLoyalty.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/services/dashboard/providers/IDashboardWidgetProviderLoyalty.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvPokerLoyaltyWidgetCtrl;

namespace {

// Draws the player's progress through a loyalty level: the bar and its indicator, the points, the
// next prize, the step-prize markers and two level badges. Reading the configuration obtains the
// loyalty interface and the paths used to find each marker's parts, so it has to precede the
// object lookup. An update reads the levels and the ratio once and passes them to the helpers,
// which fetch the remaining values themselves. The display objects live in the set, while the
// badges belong to the widget and are shown, hidden and told of orientation changes separately.
constexpr int CREDITS_GROUPED = libzarn::FORMAT_AMOUNT_CREDITS_GROUPED;
constexpr int CREDITS_COMPACT = libzarn::FORMAT_AMOUNT_CREDITS_COMPACT;

// Sets the right margin value (units as the definition gives them), marks the margins changed and asks for layout.
void SetRightMarginValue(libzarn::IDisplayObject* pObject, float fValue)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    pParams->m_fMarginValueRight = fValue;
    pParams->m_bRelativeMarginsChanged = true;
    pObject->RequestLayout();
}

// The left-hand counterpart, which places the indicator, the points text and the step markers. A
// null object is ignored, so callers can pass lookups that found nothing.
void SetLeftMarginValue(libzarn::IDisplayObject* pObject, float fValue)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    pParams->m_fMarginValueLeft = fValue;
    pParams->m_bRelativeMarginsChanged = true;
    pObject->RequestLayout();
}

// These keys must match those under "stepPrizeItemChildrenPatterns" in the configuration; every
// orientation but landscape counts as portrait.
const char* OrientationKey(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    return eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "landscape" : "portrait";
}

// Finds a part of a step marker by the path configured for its role. A missing container, role or
// string path gives null, which the update accepts as a part the layout does not have.
std::shared_ptr<libzarn::IDisplayObject> ChildByPath(libzarn::IDisplayObject* pContainer, const CKtvVariant* pPaths,
                                                     const char* pszRole)
{
    const CKtvVariant* pPath = dbread::IsMap(pPaths) ? dbread::Find(*pPaths, pszRole) : nullptr;
    if (!pContainer || !pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pContainer, pPath->AsString());
}

} // namespace

// Both the localizer and the formatter may stay null; Localized and Credits handle that, so the
// other methods need no checks of their own.
CDashboardWidgetControlLoyalty::CDashboardWidgetControlLoyalty()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
}

// Defined here because destroying the unique_ptr badges needs the complete
// CKtvPokerLoyaltyWidgetCtrl type, which this file includes.
CDashboardWidgetControlLoyalty::~CDashboardWidgetControlLoyalty() = default;

bool CDashboardWidgetControlLoyalty::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    // Patterns from an earlier configuration are dropped first, so they cannot outlast one that
    // does not define them.
    m_varStepPrizePatterns = CKtvVariant();
    m_bHasStepPrizePatterns = false;
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, "stepPrizeItemChildrenPatterns")) {
        m_varStepPrizePatterns.CopyFrom(*pPatterns);
        m_bHasStepPrizePatterns = true;
    }
    // The default is restored on every reading, and only a string value replaces it.
    m_strTexturePrefix = DEFAULT_TEXTURE_PREFIX;
    if (const CKtvVariant* pPrefix = dbread::Find(configuration, "stepPrizeTexturePrefix");
        pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING)
        m_strTexturePrefix = pPrefix->AsString();
    m_pLoyalty = static_cast<IDashboardWidgetProviderLoyalty*>(QueryProviderInterface(IDashboardWidgetProviderLoyalty::IID));
    return m_pLoyalty != nullptr;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlLoyalty::CreateDisplayObjectsSet()
{
    return std::make_unique<SLoyaltySet>();
}

void CDashboardWidgetControlLoyalty::AssignAdditionalObjects(libzarn::IStage* pStage,
                                                             libzarn::IDevice::eDeviceOrientation eOrientation,
                                                             SDisplayObjectsSet& set)
{
    // CreateDisplayObjectsSet makes the set as an SLoyaltySet, so the cast holds.
    auto& loyaltySet = static_cast<SLoyaltySet&>(set);
    loyaltySet.spProgressContainer = FindBelowRoot("ContainerProgress");
    loyaltySet.spProgressBar = FindBelowRoot("CurrentProgressBar");
    loyaltySet.spIndicatorContainer = FindBelowRoot("ContainerCurrentPointsProgressIndicator");
    loyaltySet.spIndicator = FindBelowRoot("CurrentPointsProgressIndicator");
    loyaltySet.spCurrentLevelPoints = FindTextBelowRoot("TextCurrentLevelPoints");
    loyaltySet.spNextLevelPoints = FindTextBelowRoot("TextNextLevelPoints");
    loyaltySet.spCurrentPoints = FindTextBelowRoot("TextCurrentPointsValue");
    loyaltySet.spNextPrizePoints = FindTextBelowRoot("TextPointsToNextLevelInfo");
    loyaltySet.spNextPrizeTexts = FindTextBelowRoot("TextPointsToNextLevelInfoPrizes");
    // The marker paths differ by orientation, so the markers are resolved for the orientation this
    // set is filled for.
    AssignStepPrizes(eOrientation, loyaltySet);
    AssignBadges(pStage);
}

void CDashboardWidgetControlLoyalty::AssignStepPrizes(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                      SLoyaltySet& set)
{
    // Cleared so that filling the same set again does not append a second copy of the markers.
    set.vecStepPrizes.clear();
    const CKtvVariant* pPaths =
        m_bHasStepPrizePatterns ? dbread::Find(m_varStepPrizePatterns, OrientationKey(eOrientation)) : nullptr;
    // Containers are numbered from 0 and the first missing number ends the search: with 0, 1 and 3
    // in the layout, only two markers are taken.
    for (int i = 0;; ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spContainer =
            FindBelowRoot(("StepPrizeContainer" + std::to_string(i)).c_str());
        if (!spContainer)
            break;
        SStepPrizeDisplayObjectsSet marker;
        marker.spContainer = spContainer;
        // The cast gives null if the object at that path is not an image, and the update then
        // skips the texture.
        marker.spImagePrize =
            std::dynamic_pointer_cast<libzarn::CImage>(ChildByPath(spContainer.get(), pPaths, "imagePrize"));
        marker.spCompleted = ChildByPath(spContainer.get(), pPaths, "indicatorPrizeCompleted");
        marker.spProgressBackground = ChildByPath(spContainer.get(), pPaths, "progressBackground");
        marker.spProgressBarObject = ChildByPath(spContainer.get(), pPaths, "progressBar");
        // The interface pointer is not owning. The marker holds spProgressBarObject next to it,
        // which keeps the object behind it alive.
        if (marker.spProgressBarObject)
            marker.pProgressBar = static_cast<libzarn::IProgressBar*>(
                marker.spProgressBarObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR));
        set.vecStepPrizes.push_back(std::move(marker));
    }
}

// Creates the badges that do not exist yet. Unlike the other objects, they are looked up on the
// stage by their full id rather than through FindBelowRoot.
void CDashboardWidgetControlLoyalty::AssignBadges(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto assign = [this, pStage](std::unique_ptr<CKtvPokerLoyaltyWidgetCtrl>& upBadge, const char* pszSuffix) {
        // An existing badge is kept, so filling another set does not recreate it;
        // OnOrientationChanged passes it the new stage instead.
        if (upBadge)
            return;
        // For a widget id of "tile" the current badge's object is "tileWidgetCurrentLevel".
        std::shared_ptr<libzarn::IDisplayObject> spObject =
            pStage->GetDisplayObjectPtr(std::string((m_strWidgetId + pszSuffix).c_str()));
        if (!spObject)
            return;
        upBadge = std::make_unique<CKtvPokerLoyaltyWidgetCtrl>();
        // A badge that could not be created is dropped, so a non-null pointer always means a
        // usable badge and the next call can try again.
        if (!upBadge->Create(spObject, m_pDefinitions))
            upBadge.reset();
    };
    assign(m_upCurrentBadge, "WidgetCurrentLevel");
    assign(m_upNextBadge, "WidgetNextLevel");
}

// Without a localizer the text is empty rather than the key, so no raw key reaches the screen from
// here.
TKtvString<char> CDashboardWidgetControlLoyalty::Localized(const char* pszKey) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

// Without a formatter the amount appears as plain digits, and nKind then makes no difference.
TKtvString<char> CDashboardWidgetControlLoyalty::Credits(int64_t llAmount, int nKind) const
{
    return m_spFormatter ? m_spFormatter->FormatCredits(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind))
                         : TKtvString<char>(std::to_string(llAmount).c_str());
}

// Gives the width that text measurements are related to: the calculated design width if the stage
// has a positive design aspect ratio, else its actual size. Without a stage the result is 0, which
// CentreCurrentPoints treats as not ready.
float CDashboardWidgetControlLoyalty::StageWidth() const
{
    if (!m_pStage)
        return 0.0f;
    if (m_pStage->GetLayoutDesignedAspectRatio() > 0.0f)
        return static_cast<float>(m_pStage->GetLayoutDesignedSizeCalculated().width);
    return static_cast<float>(m_pStage->GetSize().width);
}

float CDashboardWidgetControlLoyalty::CentredLeftMargin(float fRatio, float fArea, float fHalf)
{
    const float fPosition = fRatio * fArea;
    if (fHalf > fPosition)
        return 0.0f;
    if (fHalf + fPosition > fArea)
        return fArea - 2.0f * fHalf;
    return fPosition - fHalf;
}

void CDashboardWidgetControlLoyalty::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    // The helpers below use m_pLoyalty without checking it, so they must be reached only past this
    // test.
    if (!m_pSet || !m_pLoyalty)
        return;
    const auto& set = *static_cast<SLoyaltySet*>(m_pSet);
    const int32_t nCurrentLevel = m_pLoyalty->GetCurrentLevel();
    const int32_t nNextLevel = m_pLoyalty->GetNextLevel();
    UpdateBadgeRoom(set, nNextLevel);
    const float fRatio = m_pLoyalty->GetNextLevelProgressRatio();
    if (set.spProgressBar)
        ktvpokerlib::loyaltyview::SetWidthRatio(set.spProgressBar.get(), fRatio);
    // The ratio itself serves as the margin value, so the indicator moves along with the bar's
    // filled width.
    SetLeftMarginValue(set.spIndicator.get(), fRatio);
    UpdatePointsTexts(set, nCurrentLevel, nNextLevel, fRatio);
    UpdateNextPrize(set);
    UpdateStepPrizes(set);
    UpdateBadges(nCurrentLevel, nNextLevel);
}

// Keeps the right ends of the progress and indicator containers clear for the next level's badge.
// The room is taken from the current badge's width, and both containers get the same value so that
// the bar and the indicator stay aligned.
void CDashboardWidgetControlLoyalty::UpdateBadgeRoom(const SLoyaltySet& set, int32_t nNextLevel)
{
    float fRoom = 0.0f;
    // With no next level, given as 0, the margins go back to 0 and the bar can use the full width.
    if (m_upCurrentBadge && nNextLevel != 0) {
        libzarn::IDisplayObject* pBadge = m_upCurrentBadge->GetContainerDisplayObject();
        const libzarn::CLayoutParams* pParams = pBadge ? pBadge->GetLayoutParams() : nullptr;
        // A width fraction that is not finite would spoil the margins, so it counts as no room.
        if (pParams && std::isfinite(pParams->m_fWidthFraction))
            fRoom = pParams->m_fWidthFraction;
    }
    SetRightMarginValue(set.spProgressContainer.get(), fRoom);
    SetRightMarginValue(set.spIndicatorContainer.get(), fRoom);
}

void CDashboardWidgetControlLoyalty::UpdatePointsTexts(const SLoyaltySet& set, int32_t nCurrentLevel,
                                                       int32_t nNextLevel, float fRatio)
{
    // The suffix is fetched once for all three texts. If it is empty, the value is still followed
    // by the format's space.
    const TKtvString<char> strSuffix = Localized(EXPERIENCE_SUFFIX_KEY);
    auto withSuffix = [&strSuffix](const TKtvString<char>& strValue) {
        return KtvFormatString("%s %s", strValue.c_str(), strSuffix.c_str());
    };
    SetTextOf(set.spCurrentLevelPoints, withSuffix(Credits(m_pLoyalty->GetCurrentLevelStartPoints(), CREDITS_COMPACT)));
    if (set.spNextLevelPoints) {
        // At the top level there is no higher level to aim for, so its points are hidden and the
        // old text is left unseen.
        const bool bNext = nCurrentLevel < nNextLevel;
        if (bNext)
            set.spNextLevelPoints->SetText(withSuffix(Credits(m_pLoyalty->GetNextLevelStartPoints(), CREDITS_COMPACT)));
        set.spNextLevelPoints->SetVisible(bNext);
    }
    if (!set.spCurrentPoints)
        return;
    // The start points use the compact form, while the player's own points are written out in
    // groups.
    set.spCurrentPoints->SetText(withSuffix(Credits(m_pLoyalty->GetCurrentPointsValue(), CREDITS_GROUPED)));
    // Must follow SetText, since the centring depends on the width of the new text.
    CentreCurrentPoints(set, fRatio);
}

// Moves the points text along the bar. The caller has already checked that the text exists.
void CDashboardWidgetControlLoyalty::CentreCurrentPoints(const SLoyaltySet& set, float fRatio)
{
    // The text takes part only if its tag carries a number under MOVE_AREA_TAG, the width it may
    // move in as a share of the stage. Otherwise it stays where the layout put it.
    const CKtvVariant* pArea = dbread::Find(set.spCurrentPoints->GetTag(), MOVE_AREA_TAG);
    if (!dbread::IsNumber(pArea))
        return;
    const float fArea = static_cast<float>(dbread::Double(pArea));
    const float fStageWidth = StageWidth();
    // A stage not laid out yet has no width to relate the text to.
    if (!std::isfinite(fArea) || !(fStageWidth > 0.0f))
        return;
    // The text was just changed, so it is measured here instead of relying on a width from an
    // earlier layout pass.
    set.spCurrentPoints->OnMeasure(0, 0);
    // Half the width is turned into a share of the stage to match fArea: a text 200 wide on a
    // stage of 1000 gives 0.1.
    const float fHalf = static_cast<float>(set.spCurrentPoints->GetMeasuredWidth() / 2) / fStageWidth;
    const float fMargin = CentredLeftMargin(fRatio, fArea, fHalf);
    // A ratio that is not a number fails both comparisons in CentredLeftMargin and comes back as
    // not a number; the text then keeps its previous margin.
    if (std::isfinite(fMargin))
        SetLeftMarginValue(set.spCurrentPoints.get(), fMargin);
}

// The points line also governs the prize line: without the points field neither is updated.
void CDashboardWidgetControlLoyalty::UpdateNextPrize(const SLoyaltySet& set)
{
    if (!set.spNextPrizePoints)
        return;
    int64_t llPoints = 0;
    TKtvString<char> strText;
    m_pLoyalty->GetNextPrizesData(llPoints, strText);
    // An empty prize text means there is no next prize, whatever the points say, and both lines
    // are hidden.
    const bool bPrize = !strText.empty();
    if (bPrize) {
        const std::string strPoints = std::to_string(llPoints);
        // The label's further tags (the loyalty view's) stay empty here rather than showing as written.
        set.spNextPrizePoints->SetText(
            FormatStringWithTags(Localized(POINTS_TO_PRIZE_KEY).c_str(), strPoints.c_str(), "", ""));
        SetTextOf(set.spNextPrizeTexts, strText);
    }
    SetVisibleOf(set.spNextPrizeTexts, bPrize);
    set.spNextPrizePoints->SetVisible(bPrize);
}

// The layout fixes the number of markers and the provider the number of prizes, and they are
// paired by index. Three markers with two prizes hide the third marker, while prizes beyond the
// last marker are not shown.
void CDashboardWidgetControlLoyalty::UpdateStepPrizes(const SLoyaltySet& set)
{
    std::vector<IDashboardWidgetProviderLoyalty::SStepPrizeData> vecPrizes;
    m_pLoyalty->GetCurrentLevelStepPrizes(vecPrizes);
    const int64_t llPoints = m_pLoyalty->GetCurrentPointsValue();
    for (size_t i = 0; i < set.vecStepPrizes.size(); ++i) {
        const SStepPrizeDisplayObjectsSet& marker = set.vecStepPrizes[i];
        if (i >= vecPrizes.size()) {
            SetVisibleOf(marker.spContainer, false);
            continue;
        }
        const IDashboardWidgetProviderLoyalty::SStepPrizeData& prize = vecPrizes[i];
        if (marker.spImagePrize) {
            // Icon numbers count from 1 and texture names from 0, so icon 3 uses the prefix
            // followed by "2". The number is widened first so that the subtraction cannot
            // overflow.
            const int64_t llIcon = static_cast<int64_t>(prize.m_nIconNumber) - 1;
            // A texture that is not loaded leaves the image empty.
            marker.spImagePrize->SetTexture(std::string(m_strTexturePrefix.c_str()) + std::to_string(llIcon));
        }
        // The comparison is strict: a prize at 500 points is still open with 500 points and
        // completed with 501.
        const bool bCompleted = prize.m_llPoints < llPoints;
        SetVisibleOf(marker.spCompleted, bCompleted);
        // A marker's own bar is either full or empty; partial progress appears only on the main
        // bar.
        if (marker.pProgressBar)
            marker.pProgressBar->SetProgressRatio(bCompleted ? 1.0f : 0.0f);
        SetLeftMarginValue(marker.spContainer.get(), prize.m_fRatio);
        // A marker hidden by an earlier update with fewer prizes has to be shown again.
        SetVisibleOf(marker.spContainer, true);
    }
}

// Relies on the check of m_pLoyalty in UpdateWidgetControlUI. The current badge is shown at any
// level, the next one only if there is a higher level.
void CDashboardWidgetControlLoyalty::UpdateBadges(int32_t nCurrentLevel, int32_t nNextLevel)
{
    if (m_upCurrentBadge) {
        m_upCurrentBadge->SetLevelValue(nCurrentLevel);
        m_upCurrentBadge->SetMultiplierVisibility(true);
        m_upCurrentBadge->SetMultiplerValue(m_pLoyalty->GetCurrentLevelPointsMultiplier());
        m_upCurrentBadge->Show(true);
    }
    if (m_upNextBadge) {
        const bool bNext = nNextLevel > nCurrentLevel;
        // At the top level the next badge is only hidden and keeps its old level and multiplier,
        // which are set again before it is next shown.
        if (bNext) {
            m_upNextBadge->SetLevelValue(nNextLevel);
            m_upNextBadge->SetMultiplierVisibility(true);
            m_upNextBadge->SetMultiplerValue(m_pLoyalty->GetNextLevelPointsMultiplier());
        }
        m_upNextBadge->Show(bNext);
    }
}

// Shows both badges without looking at the level; it is UpdateBadges that hides the next one when
// there is no higher level.
void CDashboardWidgetControlLoyalty::OnWidgetBecomingVisible()
{
    if (m_upCurrentBadge)
        m_upCurrentBadge->Show(true);
    if (m_upNextBadge)
        m_upNextBadge->Show(true);
}

// The badges are controls of their own with their own Show, so they are hidden explicitly here.
void CDashboardWidgetControlLoyalty::OnWidgetBecomingHidden()
{
    if (m_upCurrentBadge)
        m_upCurrentBadge->Show(false);
    if (m_upNextBadge)
        m_upNextBadge->Show(false);
}

// The badges are told before the base here, the reverse of the order in OnOrientationChanged.
void CDashboardWidgetControlLoyalty::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_upCurrentBadge)
        m_upCurrentBadge->OnBeforeOrientationChanged(eOrientation);
    if (m_upNextBadge)
        m_upNextBadge->OnBeforeOrientationChanged(eOrientation);
    CDashboardViewWidgetControlBase::OnBeforeOrientationChanged(eOrientation);
}

void CDashboardWidgetControlLoyalty::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                          libzarn::IStage* pStage)
{
    // The base switches first and the badges follow, each receiving the stage passed in, since
    // they are kept across the change instead of being created again.
    CDashboardViewWidgetControlBase::OnOrientationChanged(eOrientation, pStage);
    if (m_upCurrentBadge)
        m_upCurrentBadge->OnOrientationChanged(eOrientation, pStage);
    if (m_upNextBadge)
        m_upNextBadge->OnOrientationChanged(eOrientation, pStage);
}
