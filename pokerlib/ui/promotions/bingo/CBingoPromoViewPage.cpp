// The bingo page: creation and configuration, the page tree of each stage with its tier items, showing and hiding,
// the history list's attachment and orientation changes.

#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewHistoryListDataProvider.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// Gives an empty text for a null pointer, a value that is no map, a missing key or a value that is
// no string. Callers can therefore pass a pattern map they did not find.
TKtvString<char> TextOf(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

// Completes a definition's name: "defBingoPromoView" with orientation 2 becomes
// "defBingoPromoViewLandscape". Any value other than 2 gives the portrait name.
const char* Suffix(int nOrientation) { return nOrientation == 2 ? "Landscape" : "Portrait"; }

// Null when the object is null or is not a list view, so callers need only one check for both.
libzarn::CListView* ListOf(libzarn::IDisplayObject* pObject) { return dynamic_cast<libzarn::CListView*>(pObject); }

// The pointer is used only when the query succeeds; otherwise the result is null and the history
// rows use an empty deck name.
IKtvPokerTextureServices* LookUpTextureServices()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService)
               ? static_cast<IKtvPokerTextureServices*>(pService)
               : nullptr;
}

} // namespace

CBingoPromoViewPage::CBingoPromoViewPage() = default;

CBingoPromoViewPage::~CBingoPromoViewPage()
{
    // Ended while all members still exist, before any of them is torn down.
    m_lifeToken.End();
    if (m_spLayoutListener && m_pStage)
        m_pStage->RemoveEventListener(m_spLayoutListener);
}

// Succeeds once per page. The created flag is set at the very end and the failing exits lie before
// the setup starts, so a failed call may be repeated, while a call after success returns false.
bool CBingoPromoViewPage::Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                 CKtvObject* pDefinitions)
{
    // The container must have an id that is not empty: the page keeps this id, not the object, and
    // AssignObjects later passes it on together with the stage.
    if (!pItem || !spContainer || !pDefinitions || m_bCreated || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    // Configuration is found in two steps: the item's custom data names a definition, and that
    // definition holds the page's settings.
    const TKtvString<char> strConfigurationId = TextOf(pItem->GetPromotionProviderItemCustomDefData(), "pageConfigurationDefId");
    if (strConfigurationId.empty() || !pDefinitions->GetParameter(strConfigurationId, m_pageConfiguration))
        return false;
    ReadConfiguration();
    m_bPointerDevice = Objects::DeviceType() == 1;
    m_pDefinitions = pDefinitions;
    m_strContainerId = spContainer->GetID();
    m_pStage = spContainer->GetStage();
    m_pTextureServices = LookUpTextureServices();
    m_pLocalizer = Objects::DefaultLocalizer();
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    // The item and the configured language prefix must both be in place before the history
    // provider is made, because its Initialize builds the tier names from them through the page's
    // getters.
    SetPromotionProviderItem(pItem);
    if (const TKtvString<char> strPrefix = TextOf(&m_pageConfiguration, "historyListDataProviderPrefix"); !strPrefix.empty()) {
        m_spHistoryProvider = std::make_shared<CBingoPromoViewHistoryListDataProvider>(this);
        // A provider that cannot be initialized is dropped, and creation still succeeds.
        // AttachHistoryList then does nothing, so the page works without its history rows.
        if (!m_spHistoryProvider->Initialize(pDefinitions, strPrefix))
            m_spHistoryProvider.reset();
    }
    m_bCreated = true;
    return true;
}

void CBingoPromoViewPage::ReadConfiguration()
{
    bingo::ReadLook(m_pageConfiguration, m_look);
    if (const TKtvString<char> strPrefix = TextOf(&m_pageConfiguration, "langIdPrefix"); !strPrefix.empty())
        m_strLangIdPrefix = strPrefix;
}

// Keeps plain pointers to the item and to its bingo interface. Tier items already built are not
// touched here, so their number can differ from the new item's tiers; TierItemsMatchTiers tells.
void CBingoPromoViewPage::SetPromotionProviderItem(IPromotionProviderItem* pItem)
{
    m_pItem = pItem;
    m_pBingoItem = pItem ? static_cast<IBingoPromotionProviderItem*>(
                               pItem->QueryProviderItemInterface(IBingoPromotionProviderItem::IID))
                         : nullptr;
}

bool CBingoPromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    return m_pBingoItem && Objects::CopyBannerDefinition(m_pBingoItem->GetPromotionProviderItemCustomDefData(), out);
}

// Makes the set for this stage and orientation the current one. The result may be null, which is
// why Show and OnOrientationChanged test m_pCurrentSet right after the call.
void CBingoPromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    TKtvString<char> strPrefix = TextOf(&m_pageConfiguration, "pageContainerDefPrefix");
    if (strPrefix.empty())
        strPrefix = "defBingoPromoView";
    const CKtvVariant definition = Objects::Definition(m_pDefinitions, strPrefix + Suffix(nOrientation));
    bool bFind = false;
    __SDisplayObjectsSet__* pSet = Objects::AssignSet(m_mapSets, pStage, m_strContainerId, definition, m_strChildIdPrefix, bFind);
    // The children are looked up, and the tier items rebuilt, only when AssignSet asks for it
    // through bFind; otherwise the set keeps the objects it has.
    if (pSet && bFind)
        FillSet(*pSet, nOrientation);
    m_pCurrentSet = pSet;
}

// Resolves the configured index paths below the root into the set's members. Path slot 0 is for
// portrait and slot 1 for landscape; without the list every path is an empty text.
void CBingoPromoViewPage::FillSet(__SDisplayObjectsSet__& set, int nOrientation)
{
    const CKtvVariant* pAll = dbread::Find(m_pageConfiguration, "childrenPatterns");
    const CKtvVariant* pPatterns = dbread::VectorSize(pAll) > 0 ? dbread::At(*pAll, nOrientation == 2 ? 1 : 0) : nullptr;
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const auto child = [&](const char* pszKey) { return Objects::ChildAt(pRoot, TextOf(pPatterns, pszKey)); };
    set.nOrientation = nOrientation;
    // The cast gives null for an object that is not a scroll layout, and then the root itself is
    // tried. The member stays null if neither is one.
    set.spScroll = std::dynamic_pointer_cast<libzarn::CScrollLayout>(child("containerScroll"));
    if (!set.spScroll)
        set.spScroll = std::dynamic_pointer_cast<libzarn::CScrollLayout>(set.spRoot);
    set.spTiersContainer = child("tiersContainer");
    // Needs the tiers container assigned just above, since the new items become its children.
    BuildTierItems(set, nOrientation, pPatterns);
    set.spHistoryContainer = child("containerHistory");
    set.spHistoryList = child("listHistory");
    set.spHistoryButton = child("buttonOpenHistory");
    set.spHistoryIndicator = child("imageOpenedHistoryIndicator");
    set.spReadMore = child("containerReadMoreLayout");
    Objects::AttachLinkOpener(set.spReadMore.get());
    set.spEndTime = child("textExpired");
}

// Replaces the tier items of a set: the old roots leave the container first, so a second call does
// not add duplicates. The old list is cleared before the checks, so a missing definition, creator
// or bingo item leaves the set without tier items.
void CBingoPromoViewPage::BuildTierItems(__SDisplayObjectsSet__& set, int nOrientation, const CKtvVariant* pPatterns)
{
    for (__STierDisplayObjectSet__& tier : set.vecTiers)
        if (tier.spRoot && set.spTiersContainer)
            set.spTiersContainer->RemoveChild(tier.spRoot, true);
    set.vecTiers.clear();
    const CKtvVariant definition =
        Objects::Definition(m_pDefinitions, TextOf(&m_pageConfiguration, "tierItemDefPrefix") + Suffix(nOrientation));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!set.spTiersContainer || !m_pBingoItem || !pCreator || !dbread::IsMap(&definition))
        return;
    const CKtvVariant* pTierPatterns = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "tierChildrenPatterns") : nullptr;
    const int32_t nTiers = m_pBingoItem->GetTiersCount();
    for (int32_t n = 0; n < nTiers; ++n) {
        __STierDisplayObjectSet__ tier;
        tier.spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        // Stopping here leaves fewer items than tiers, a state TierItemsMatchTiers reports as
        // false.
        if (!tier.spRoot)
            break;
        set.spTiersContainer->AddChild(tier.spRoot, true);
        // Only collects the item's child objects; no tier data is written while building.
        FillTierSet(tier, pTierPatterns);
        set.vecTiers.push_back(std::move(tier));
    }
}

// The paths are nested: card, background and prize paths start at their own container or pattern
// object, not at the item's root.
void CBingoPromoViewPage::FillTierSet(__STierDisplayObjectSet__& tier, const CKtvVariant* pPatterns)
{
    libzarn::IDisplayObject* pRoot = tier.spRoot.get();
    const auto child = [&](libzarn::IDisplayObject* pFrom, const char* pszKey) {
        return Objects::ChildAt(pFrom, TextOf(pPatterns, pszKey));
    };
    tier.spTierName = child(pRoot, "textTierName");
    tier.spDailyCap = child(pRoot, "textDailyCapValue");
    tier.spHandsLeft = child(pRoot, "textHandsLeftValue");
    tier.vecCardImages = bingo::ChildrenAt(child(pRoot, "containerPokerCards").get(), TextOf(pPatterns, "imagePokerCard"));
    if (bingo::Object spBackgrounds = child(pRoot, "containerPokerCardsBackgrounds"))
        tier.vecCardBackgrounds = bingo::ChildrenAt(spBackgrounds.get(), TextOf(pPatterns, "objBackgroundPokerCard"));
    if (bingo::Object spPatterns = child(pRoot, "containerPrizePatterns")) {
        for (int i = 0; i < spPatterns->GetChildrenCount(); ++i) {
            __STierPrizePatternObjectsSet__ pattern;
            pattern.spRoot = spPatterns->GetChildAt(i);
            // Skipped children take no place in the vector, so an index into vecPatterns can be
            // lower than the child's index in the container.
            if (!pattern.spRoot)
                continue;
            if (bingo::Object spHighlights = child(pattern.spRoot.get(), "containerPrizePatternHighlights"))
                pattern.vecHighlights = bingo::ChildrenAt(spHighlights.get(), TKtvString<char>());
            pattern.spPrizeImage = child(pattern.spRoot.get(), "imagePrize");
            pattern.spPrizeValue = child(pattern.spRoot.get(), "textPrizeValue");
            tier.vecPatterns.push_back(std::move(pattern));
        }
    }
    bingo::Object spEligible = child(pRoot, "containerEligibleGames");
    tier.spEligibleZentrix = child(spEligible.get(), "textEligibleGamesZentrix");
    tier.spEligibleCashGames = child(spEligible.get(), "textEligibleGamesCashGames");
    tier.spEligibleMtt = child(spEligible.get(), "textEligibleGamesMtt");
    tier.spShowGames = child(spEligible.get(), "buttonShowGames");
    tier.spExpired = child(pRoot, "containerExpired");
}

// Without a current set or a bingo item there is nothing to compare, and the answer is true.
// Otherwise 3 items for 4 tiers give false.
bool CBingoPromoViewPage::TierItemsMatchTiers() const
{
    return !m_pCurrentSet || !m_pBingoItem ||
           static_cast<int64_t>(m_pCurrentSet->vecTiers.size()) == static_cast<int64_t>(m_pBingoItem->GetTiersCount());
}

// Returns false when the state is already the wanted one, and also when showing finds no object
// set. In that second case m_bVisible stays false, so a later call tries again.
bool CBingoPromoViewPage::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    // The selection is dropped both on showing and on hiding, before UpdateViewData runs, so a
    // page never opens with the pattern chosen last time.
    m_nSelectedTierItem = -1;
    m_nSelectedPattern = -1;
    if (bShow) {
        AssignObjects(m_pStage, Objects::DeviceOrientation());
        if (!m_pCurrentSet)
            return false;
        if (m_pBingoItem)
            m_pBingoItem->RequestPromoHistory();
        AttachHistoryList(Objects::DeviceOrientation());
        UpdateViewData();
        UpdateHistoryContainerVisibility();
    } else {
        DetachHistoryList();
    }
    // The root becomes visible only after its data, history list and history container have been
    // brought up to date.
    if (m_pCurrentSet)
        Objects::SetVisible(m_pCurrentSet->spRoot.get(), bShow);
    m_bVisible = bShow;
    return true;
}

// Attaches the provider to the current set's list; a set without a list view, or a page without a
// provider, is left alone. Names and orientation are refreshed first, so the list never gets a
// provider that still counts rows for the former orientation.
void CBingoPromoViewPage::AttachHistoryList(int nOrientation)
{
    libzarn::CListView* pList = m_pCurrentSet ? ListOf(m_pCurrentSet->spHistoryList.get()) : nullptr;
    if (!pList || !m_spHistoryProvider)
        return;
    m_spHistoryProvider->UpdateLocalizedCache();
    m_spHistoryProvider->NotifyOrientationChanged(nOrientation);
    pList->SetDataProvider(m_spHistoryProvider);
}

// Only the list lets go of the provider; m_spHistoryProvider keeps it for the next attachment.
void CBingoPromoViewPage::DetachHistoryList()
{
    if (libzarn::CListView* pList = m_pCurrentSet ? ListOf(m_pCurrentSet->spHistoryList.get()) : nullptr)
        pList->SetDataProvider(nullptr);
}

void CBingoPromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    // Read now, while the old set is still current: the new orientation may bring another button
    // object, and OnOrientationChanged gives it this state.
    m_bHistoryOpened = m_pCurrentSet->spHistoryButton && m_pCurrentSet->spHistoryButton->GetSelectedState();
    DetachHistoryList();
    Objects::SetVisible(m_pCurrentSet->spRoot.get(), false);
}

void CBingoPromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored even for a hidden page, because a later Show uses m_pStage to find its objects.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // The enum's number is passed on as it is, and the rest of the page compares it with 2 for
    // landscape.
    AssignObjects(pStage, static_cast<int>(eOrientation));
    if (!m_pCurrentSet)
        return;
    UpdateViewData();
    // The saved state goes to the new set's button before the history container's visibility is
    // updated.
    if (m_pCurrentSet->spHistoryButton)
        m_pCurrentSet->spHistoryButton->SetSelectedState(m_bHistoryOpened);
    UpdateHistoryContainerVisibility();
    AttachHistoryList(static_cast<int>(eOrientation));
    Objects::SetVisible(m_pCurrentSet->spRoot.get(), true);
}

} // namespace ktvpokerlib
