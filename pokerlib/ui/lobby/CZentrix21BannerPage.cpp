// The multiplier-21 banner page: its configuration (inline or named in the definitions), the recent multiplier
// items and the progress control of each root, the progress or static display, showing and its notices.

#include "pokerlib/ui/lobby/CZentrix21BannerPage.h"

#include <cstdio>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/ILibZarneloUnknown.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Decides what the page displays from its configuration, the promotion item and the current
// category and game. Create keeps the definitions so that ReadKindSettings can look up a
// configuration given by name, and OnRootBuilt gathers the multiplier items of each root and makes
// the single progress control. FindItem and ForgetItem mark the time in which the promotion item
// may be used. In between, UpdatePromotionData reads the item and switches between the progress
// display and the static one.
constexpr const char* SUFFIX_PANEL = "Panel";
constexpr const char* SUFFIX_PROGRESS = "ProgressContainer";
constexpr const char* SUFFIX_RECENT = "RecentMultipliersContainer";
constexpr const char* SUFFIX_STATIC_INFO = "StaticInfoContainer";

} // namespace

// The remainder picks the format: 1234 % 100 is 34, so the value is divided as a double and gives
// "12.3x", while 1200 leaves 0 and gives "12x". Even the largest int fits the 32 characters
// easily.
std::string CZentrix21BannerPage::MultiplierText(int nHundredths)
{
    char szText[32];
    if (nHundredths % 100 != 0)
        std::snprintf(szText, sizeof(szText), "%.1fx", nHundredths / 100.0);
    else
        std::snprintf(szText, sizeof(szText), "%dx", nHundredths / 100);
    return szText;
}

CZentrix21BannerPage::CZentrix21BannerPage() = default;

CZentrix21BannerPage::~CZentrix21BannerPage() = default;

bool CZentrix21BannerPage::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // Stored before the base class runs its Create, because ReadKindSettings needs the pointer to
    // resolve a named configuration.
    m_pCreateDefinitions = pDefinitions;
    return CKtvPokerLobbyPromoBannerPageBase::Create(spContainer, pDefinitions);
}

std::vector<const char*> CZentrix21BannerPage::ChildSuffixes() const
{
    return {SUFFIX_BACKGROUND, SUFFIX_PANEL, SUFFIX_PROGRESS, SUFFIX_RECENT, SUFFIX_STATIC_INFO};
}

bool CZentrix21BannerPage::ReadKindSettings()
{
    const CKtvVariant* pConfiguration = dbread::Find(m_varCreationParams, "configuration");
    if (!pConfiguration)
        return false;
    // A string is a name to look up in the definitions, and other types are taken as the
    // configuration itself. The lookup goes one level deep: a name that leads to another string
    // fails in ReadConfiguration, which accepts only a map.
    if (pConfiguration->GetType() != CKtvVariant::Type::STRING)
        return ReadConfiguration(*pConfiguration);
    CKtvVariant named;
    return m_pCreateDefinitions && m_pCreateDefinitions->GetParameter(pConfiguration->AsString(), named) &&
           ReadConfiguration(named);
}

bool CZentrix21BannerPage::ReadConfiguration(const CKtvVariant& configuration)
{
    if (configuration.GetType() != CKtvVariant::Type::MAP)
        return false;
    // A missing or mistyped list leaves the member as it was, so the page then depends on the
    // theme for its background.
    if (const CKtvVariant* pTextures = dbread::Find(configuration, "backgroundTexture"); dbread::IsVector(pTextures))
        m_vecBackgroundTextures = pTextures->AsVector();
    m_bHideWhenNotActive = dbread::Bool(dbread::Find(configuration, "hideWhenNotActive"), false);
    m_bDashboardBanner = dbread::Bool(dbread::Find(configuration, "dashboardBanner"), false);
    m_bPromotionsViewBanner = dbread::Bool(dbread::Find(configuration, "cpViewBanner"), false);
    if (const CKtvVariant* pId = dbread::Find(configuration, "progressCtrlObjectId");
        pId && pId->GetType() == CKtvVariant::Type::STRING)
        m_strProgressCtrlObjectId = pId->AsString();
    return true;
}

void CZentrix21BannerPage::OnRootBuilt(const std::shared_ptr<libzarn::IDisplayObject>& spRoot)
{
    libzarn::IStage* pStage = spRoot->GetStage();
    // The items are stored under the current record, so m_pRecord must already be the record of
    // this root. ShowRecentMultipliers finds them again by the same key.
    std::vector<SRecentMultiplierItem>& vecItems = m_mapRecentItems[m_pRecord];
    // The items are numbered from 0 without gaps, since the first missing id ends the search: with
    // items 0, 1 and 3 on the stage, only 0 and 1 are used.
    for (int n = 0; pStage; ++n) {
        const TKtvString<char> strId = m_strPageId + "RecentMultiplierItem" + std::to_string(n).c_str();
        std::shared_ptr<libzarn::IDisplayObject> spItem = pStage->GetDisplayObjectPtr(strId, spRoot.get());
        if (!spItem)
            break;
        SRecentMultiplierItem item;
        item.spItem = spItem;
        const TKtvString<char> strPattern = dbread::String(dbread::Find(spItem->GetTag(), "textValuePattern"));
        if (!strPattern.empty())
            item.spValueHolder = libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), strPattern);
        if (item.spValueHolder)
            item.pValue = static_cast<libzarn::ITextField*>(
                item.spValueHolder->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        // The holder serves only to keep pValue's object alive, so it is dropped when there is no
        // text field. The item itself is still kept and can be shown or hidden.
        if (!item.pValue)
            item.spValueHolder.reset();
        vecItems.push_back(std::move(item));
    }
    if (m_bProgressMade || m_strProgressCtrlObjectId.empty() || !pStage)
        return;
    // Set before the attempt, so a failed creation is not repeated when another root is built. One
    // control serves all roots and is moved between them with SetParentContainer.
    m_bProgressMade = true;
    m_upProgress = CZentrix21ProgressBarCtrl::Make();
    if (!m_upProgress)
        return;
    m_upProgress->SetParentContainer(spRoot);
    std::shared_ptr<libzarn::IDisplayObject> spHolder = pStage->GetDisplayObjectPtr(m_strProgressCtrlObjectId, spRoot.get());
    // A control without its holder object or with a failed Create is discarded, and the rest of
    // the page works without it.
    if (!spHolder || !m_upProgress->Create(spHolder, m_pDefinitions))
        m_upProgress.reset();
}

void CZentrix21BannerPage::SetVisible(const char* pszSuffix, bool bVisible) const
{
    if (std::shared_ptr<libzarn::IDisplayObject> spChild = Child(pszSuffix))
        spChild->SetVisible(bVisible);
}

// Without a promotion item the answer is false, so a page with hideWhenNotActive set stays hidden
// until FindItem succeeds.
bool CZentrix21BannerPage::IsPromoActive()
{
    return m_pGenericItem && m_pGenericItem->IsPromotionProviderItemActive(nullptr);
}

// Fills the items from the end of the list. For {200, 300, 500} and two items, item 0 shows "5x"
// and item 1 "3x"; a fourth item would be hidden, because only three values exist.
void CZentrix21BannerPage::ShowRecentMultipliers(const std::vector<int>& vecMultipliers)
{
    auto it = m_mapRecentItems.find(m_pRecord);
    if (!vecMultipliers.empty() && it != m_mapRecentItems.end()) {
        const size_t nCount = vecMultipliers.size();
        for (size_t k = 0; k < it->second.size(); ++k) {
            SRecentMultiplierItem& item = it->second[k];
            if (k >= nCount) {
                item.spItem->SetVisible(false);
                continue;
            }
            if (item.pValue)
                item.pValue->SetText(MultiplierText(vecMultipliers[nCount - 1 - k]).c_str());
            item.spItem->SetVisible(true);
        }
    }
    SetVisible(SUFFIX_RECENT, !vecMultipliers.empty());
}

// Without an item or a record nothing is touched, and the containers keep the visibility they had.
void CZentrix21BannerPage::UpdatePromotionData()
{
    if (!m_pItem || !m_pRecord)
        return;
    // A lobby banner needs both the right category and an eligible game, while the dashboard and
    // promotions view banners need neither. In each case the progress display also requires that
    // tokens are being collected; otherwise the static information takes its place.
    const bool bContext = (m_bMultiplierCategory && m_bEligibleGame) || m_bPromotionsViewBanner || m_bDashboardBanner;
    const bool bProgress = bContext && m_pItem->IsActiveCollectingTokens();
    if (bProgress)
        ShowRecentMultipliers(m_pItem->GetRecentMultipers());
    SetVisible(SUFFIX_PROGRESS, bProgress);
    SetVisible(SUFFIX_STATIC_INFO, !bProgress);
}

std::shared_ptr<const CKtvVariant> CZentrix21BannerPage::BackgroundDescriptor(int nOrientation)
{
    const std::vector<std::shared_ptr<CKtvVariant>>* pTextures = &m_vecBackgroundTextures;
    CKtvVariant* pThemed = nullptr;
    // The theme's list, if it has one for this kind of page, replaces the configured list as a
    // whole. The dashboard flag wins when both flags are set.
    if (IKtvAppGlobalThemeService* pTheme = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
        pTheme && pTheme->GetActiveThemeCustomProperty(THEME_PROPERTY, pThemed) && dbread::IsMap(pThemed)) {
        const char* pszKey = m_bDashboardBanner      ? "dashboardWidgetZentrix21Banners"
                             : m_bPromotionsViewBanner ? "cpViewZentrix21Banners"
                                                       : "lobbyZentrix21Banners";
        if (const CKtvVariant* pList = dbread::Find(*pThemed, pszKey); dbread::IsVector(pList))
            pTextures = &pList->AsVector();
    }
    const std::vector<std::shared_ptr<CKtvVariant>>& vecTextures = *pTextures;
    if (vecTextures.empty())
        return nullptr;
    // Orientations count from 1 and the list from 0. With two entries, orientation 2 gives index
    // 1; with a single entry it is limited to index 0, and values below 1 also give 0. The empty
    // list was ruled out above, as the subtraction would wrap around.
    const size_t nIndex = std::min<size_t>(nOrientation >= 1 ? static_cast<size_t>(nOrientation) : 1,
                                           vecTextures.size()) - 1;
    const std::shared_ptr<CKtvVariant>& spEntry = vecTextures[nIndex];
    if (!spEntry || !dbread::IsMap(spEntry.get()) || !dbread::Find(*spEntry, "id"))
        return nullptr;
    return spEntry;
}

void CZentrix21BannerPage::FindItem()
{
    // An item that was already found is kept. After a failed search the pointers stay null and the
    // next Show tries again.
    if (m_pItem)
        return;
    void* pItem = nullptr;
    IPromotionsHelperService* pHelper = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    if (!pHelper || !pHelper->QueryProviderItem(IPromotionProviderItemZentrix21::IID, false, &pItem) || !pItem)
        return;
    m_pItem = static_cast<IPromotionProviderItemZentrix21*>(pItem);
    void* pGeneric = nullptr;
    if (m_pItem->QueryInterface(libzarn::ILibZarneloUnknown::IID, &pGeneric) && pGeneric)
        m_pGenericItem = static_cast<IPromotionProviderItem*>(pGeneric);
}

// Category and eligibility go together with the item, so after a new showing a lobby banner stays
// on static information until a game notice sets m_bEligibleGame again.
void CZentrix21BannerPage::ForgetItem()
{
    m_pItem = nullptr;
    m_pGenericItem = nullptr;
    m_strCategory.clear();
    m_bMultiplierCategory = false;
    m_bEligibleGame = false;
}

// The one place that sets a new category, which keeps the text and the flag derived from it in
// step.
void CZentrix21BannerPage::SetCategory(const TKtvString<char>& strCategory)
{
    m_strCategory = strCategory;
    m_bMultiplierCategory = strCategory == MULTIPLIER_CATEGORY;
}

} // namespace ktvpokerlib
