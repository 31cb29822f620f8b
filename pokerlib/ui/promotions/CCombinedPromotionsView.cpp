// The promotions window's creation, configuration, objects, showing, hiding and orientation changes. Display
// objects change under the stage lock; the page cache is guarded by its own lock, always taken after the stage's.

#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"

#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/IKtvPokerLobbyPromoBannerPage.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsViewTabCtrlDataProvider.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Set = CCombinedPromotionsView::__SDisplayObjectsSet__;

// Pairs an object-name suffix with a pointer to member, so one table can fill the set of whichever
// stage is being bound.
struct SNamedMember {
    const char* pszSuffix;
    std::weak_ptr<libzarn::IDisplayObject> Set::*pMember;
};

// A container id of "Promo" makes the second entry look up "PromoButtonClose". The root has no
// entry, because AssignObjects finds it by the bare container id.
constexpr SNamedMember NAMED_MEMBERS[] = {
    {"OuterQuad", &Set::wpOuterQuad},
    {"ButtonClose", &Set::wpCloseButton},
    {"TabCtrl", &Set::wpTabCtrl},
    {"ExcludedFromPromotionsText", &Set::wpExcludedText},
    {"ContainerPagesLayout", &Set::wpPagesLayout},
    {"PromotionTitleText", &Set::wpTitle},
    {"PromotionSubTitleText", &Set::wpSubTitle},
    {"BannerImage", &Set::wpBannerImage},
    {"BannerContainer", &Set::wpBannerContainer},
    {"ContextViewSelector", &Set::wpContextSelector},
    {"ContextViewIndicator", &Set::wpContextIndicator},
    {"PageIndicator", &Set::wpPageIndicator},
    {"ProgressPageIndicator", &Set::wpProgressPageIndicator},
    {"ButtonNextDetailsPage", &Set::wpNextDetailsButton},
    {"ButtonCustomPromoPage", &Set::wpCustomButton},
    {"PagesContainer", &Set::wpPagesContainer},
    {"PagesDisabledCover", &Set::wpPagesDisabledCover},
    {"ButtonOptIn", &Set::wpOptInButton},
};

// The service comes back through a void pointer, so TService must be the interface that pszIID
// names; the compiler cannot check the pairing. A failed query gives null.
template <class TService>
TService* LookUp(const char* pszIID)
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(pszIID, &pService) ? static_cast<TService*>(pService)
                                                                                      : nullptr;
}

} // namespace

// Either lookup may give null. Create refuses to work without the helper, while a null texture
// service is tolerated and checked where it is used.
CCombinedPromotionsView::CCombinedPromotionsView()
    : m_pHelper(LookUp<IPromotionsHelperService>(IPromotionsHelperService::IID)),
      m_pTextures(LookUp<IKtvPokerTextureServices>(IKtvPokerTextureServices::IID))
{
}

CCombinedPromotionsView::~CCombinedPromotionsView()
{
    // A texture answer that comes later finds no callback.
    m_spBannerCallback.reset();
    // These locals take over the cached pages, so the page destructors run after m_mutexPages is
    // released and while the members of this view still exist.
    std::map<TKtvString<char>, PagePtr> mapPages;
    std::map<int, BannerPtr> mapBanners;
    PagePtr spMissions;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexPages);
        // The raw pointers refer to objects owned by the caches, so they are cleared before the
        // caches are emptied.
        m_pCurrentPage = nullptr;
        if (m_pActiveBannerPage)
            m_pActiveBannerPage->Show(false);
        m_pActiveBannerPage = nullptr;
        mapBanners.swap(m_mapBannerPages);
        mapPages.swap(m_mapPages);
        spMissions.swap(m_spSharedMissionsPages);
    }
    UnloadPromotionPagesBannerImages();
}

bool CCombinedPromotionsView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                     CKtvObject* pDefinitions)
{
    // Checks everything that can be checked without side effects first. The container itself is
    // not kept, just its id and stage, since the objects are looked up again by name on each
    // stage.
    if (!spContainer || !pDefinitions || !m_pHelper)
        return false;
    const char* pszId = spContainer->GetID();
    libzarn::IStage* pStage = spContainer->GetStage();
    if (!pszId || !*pszId || !pStage)
        return false;
    // Held as a plain pointer without ownership, so the definitions must outlive every use the
    // view makes of them.
    m_pDefinitions = pDefinitions;
    if (!ReadConfigurationData(*pDefinitions, CONFIGURATION_BLOCK))
        return false;
    // Id and stage are stored last. When the configuration fails, m_pStage is not set here, and
    // ShowWindow refuses to run with a null stage.
    m_strContainerId = pszId;
    m_pStage = pStage;
    return true;
}

bool CCombinedPromotionsView::ReadConfigurationData(CKtvObject& definitions, const std::string& strBlock)
{
    CKtvVariant block;
    // An empty name, an absent block and a block that is not a map all fail here, before any
    // member has changed.
    if (strBlock.empty() || !definitions.GetParameter(strBlock.c_str(), block) ||
        block.GetType() != CKtvVariant::Type::MAP)
        return false;
    // The prefix is mandatory because the tab provider is built from it. Provider creation comes
    // before the remaining members are written, so its failure leaves the earlier configuration
    // values in place.
    const CKtvVariant* pPrefix = dbread::Find(block, "dataProviderDataPrefix");
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING ||
        !CreateTabControlDataProvider(pPrefix->AsString(), &definitions))
        return false;
    m_pDefinitions = &definitions;
    m_varConfiguration = CKtvVariant().CopyFrom(block);
    m_strLeaderboardsId = dbread::String(dbread::Find(m_varConfiguration, "providerLeaderboardsId"));
    // Looked up in m_varConfiguration rather than in the local block. Without the entry,
    // m_varDefaultBanner keeps its previous value.
    if (const CKtvVariant* pBanner = dbread::Find(m_varConfiguration, "defaultBanner"))
        m_varDefaultBanner = *pBanner;
    const CKtvVariant* pDefaults = dbread::Find(m_varConfiguration, "customButtonInHeaderDefaultProperties");
    // The defaults count as known just when the list has exactly two entries. With one or three
    // entries the flag is false, the loop below does not run, and neither slot is filled.
    m_bCustomButtonDefaultsKnown = dbread::VectorSize(pDefaults) == 2;
    for (size_t i = 0; m_bCustomButtonDefaultsKnown && i < 2; ++i)
        if (const CKtvVariant* pEntry = dbread::At(*pDefaults, i))
            m_varCustomButtonDefaults[i] = *pEntry;
    m_pTheme = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
    // The lambda captures this, which is why the destructor drops m_spBannerCallback before it
    // takes anything else apart.
    m_spBannerCallback = std::make_shared<IKtvPokerTextureServices::TextureCallback>(
        [this](const std::vector<IKtvPokerTextureServices::TexturePtr>& vecTextures) {
            DelayedBannerTextureLoadReady(vecTextures);
        });
    // The subclass hook runs last so that it can rely on the members filled above. Its result
    // becomes the result of the whole read, and so of Create.
    return ReadAdditionalConfigurationData(m_varConfiguration);
}

bool CCombinedPromotionsView::ReadAdditionalConfigurationData(const CKtvVariant&)
{
    return true;
}

bool CCombinedPromotionsView::CreateTabControlDataProvider(const TKtvString<char>& strPrefix, CKtvObject* pDefinitions)
{
    // The provider is made at most once: with one already present this returns false, and
    // ReadConfigurationData then fails as well.
    if (strPrefix.empty() || !pDefinitions || m_spTabProvider)
        return false;
    auto spProvider = std::make_shared<CCombinedPromotionsViewTabCtrlDataProvider>();
    if (!spProvider->Create(strPrefix, pDefinitions))
        return false;
    // Stored after its Create has succeeded, so a failed attempt leaves the member null and a
    // later call may try again.
    m_spTabProvider = spProvider;
    return true;
}

// Just stores the filter; BindTabs hands it to the provider when the window is next shown.
void CCombinedPromotionsView::SetOwnerModuleFilter(const SPromotionServiceFilter* pFilter)
{
    m_ownerFilter = pFilter ? *pFilter : SPromotionServiceFilter{};
}

void CCombinedPromotionsView::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation)
{
    if (!pStage)
        return;
    // Select also makes this stage's set the current one, which Obj reads from. Code that uses Obj
    // for a new stage must therefore run after this call.
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // An expired pointer covers both a root that was not looked up yet and one that has since been
    // destroyed, so the binding repairs itself on the next call.
    if (set.wpRoot.expired() && !m_strContainerId.empty())
        set.wpRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    AssignViewContainerObjects(pStage, set);
}

void CCombinedPromotionsView::AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = set.wpRoot.lock();
    // The close button doubles as the mark of a bound set: while it is alive the whole lookup is
    // skipped. In a layout without a close button the lookup runs on each call, but just for
    // members that are still expired.
    if (!pStage || !spRoot || !spRoot->GetID() || !set.wpCloseButton.expired())
        return;
    const std::string strRoot = spRoot->GetID();
    for (const SNamedMember& named : NAMED_MEMBERS)
        if ((set.*named.pMember).expired())
            set.*named.pMember = pStage->GetDisplayObjectPtr(strRoot + named.pszSuffix);
    // Layouts without a separate banner container use the banner image itself as the parent of
    // banner pages. This must follow the loop, which fills wpBannerImage.
    if (set.wpBannerContainer.expired())
        set.wpBannerContainer = set.wpBannerImage;
}

// Returns an owning pointer, so the object stays alive while the caller holds the result. Null
// means that no set is current, the layout lacks the object, or it has been destroyed; callers
// must test for it.
std::shared_ptr<libzarn::IDisplayObject> CCombinedPromotionsView::Obj(
    std::weak_ptr<libzarn::IDisplayObject> __SDisplayObjectsSet__::*pMember) const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet ? (pSet->*pMember).lock() : nullptr;
}

// Gives null when the object is missing and also when the object of that name is of another class.
CPromoViewTabControl* CCombinedPromotionsView::TabControl() const
{
    const std::shared_ptr<libzarn::IDisplayObject> spTabs = Obj(&__SDisplayObjectsSet__::wpTabCtrl);
    return dynamic_cast<CPromoViewTabControl*>(spTabs.get());
}

// Accepts null, so the result of Obj can be passed straight in. An object without the text field
// interface is expected to answer with null, which callers test.
libzarn::ITextField* CCombinedPromotionsView::TextOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// Falls back to landscape when there is no device instance.
int CCombinedPromotionsView::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// True means that the state changed: Show(true) on a visible window and Show(false) on a hidden
// one both return false and send no messages.
bool CCombinedPromotionsView::Show(bool bShow)
{
    return bShow ? ShowWindow() : HideWindow();
}

void CCombinedPromotionsView::BindTabs(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_spTabProvider)
        return;
    // The filter goes in before the data is brought up to date, so that the tab list is built with
    // it.
    m_spTabProvider->SetPromotionFilter(m_ownerFilter);
    // The explicit refresh runs just when the orientation notice returns false.
    if (!m_spTabProvider->NotifyOrientationChanged(eOrientation))
        m_spTabProvider->RefreshProviderData();
    // The index is looked up after the update above, since positions may have shifted. The control
    // receives its provider first and the selection second, as a position has meaning only within
    // a provider's list.
    const int nIndex = m_spTabProvider->GetPromotionItemIndexById(m_strRequestedItem);
    if (CPromoViewTabControl* pTabs = TabControl()) {
        pTabs->SetDataProvider(m_spTabProvider);
        pTabs->SetSelectedItemPosition(nIndex);
    }
}

bool CCombinedPromotionsView::ShowWindow()
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || m_bVisible)
        return false;
    {
        CKtvStageLock lock(pStage);
        const auto eOrientation = static_cast<libzarn::IDevice::eDeviceOrientation>(DeviceOrientation());
        AssignObjects(pStage, eOrientation);
        // The status must be read before the next two steps, which both depend on it. An excluded
        // player sees the notice text in place of the pages, and the tabs are not bound at all.
        UpdateGlobalPromotionsExcludedStatus();
        ShowUIElementsByGlobalPromotionsExcludedStatus();
        if (!m_bGloballyExcluded)
            BindTabs(eOrientation);
        // The root is shown after its contents are set up. The visible flag changes under the same
        // lock.
        if (const auto spRoot = Obj(&__SDisplayObjectsSet__::wpRoot))
            spRoot->SetVisible(true);
        m_bVisible = true;
    }
    // Sent after the block has released the stage lock, so the lock taken here is not held during
    // the broadcast. The stage gets one message id and the application-wide broadcast another.
    pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN, CKtvVariant());
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN_NOTIFY, CKtvVariant());
    return true;
}

bool CCombinedPromotionsView::HideWindow()
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || !m_bVisible)
        return false;
    {
        CKtvStageLock lock(pStage);
        // Messages queued for a page that was not shown are dropped here and are not replayed on a
        // later opening.
        m_queuePending.clear();
        // Detaching the provider comes before the pages are hidden. BindTabs attaches it again on
        // the next show.
        if (CPromoViewTabControl* pTabs = TabControl())
            pTabs->SetDataProvider(nullptr);
        if (IPromotionPagesView* pPage = m_pCurrentPage)
            pPage->Show(false);
        // Forgets the page without destroying it; the cache still owns it and can supply it again.
        m_pCurrentPage = nullptr;
        for (auto pMember : {&__SDisplayObjectsSet__::wpOptInButton, &__SDisplayObjectsSet__::wpPagesDisabledCover})
            if (const auto sp = Obj(pMember))
                sp->SetVisible(false);
        if (const auto spImage = Obj(&__SDisplayObjectsSet__::wpBannerImage))
            if (auto* pImage = static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
                pImage->ClearTexture();
        UnloadPromotionPagesBannerImages();
        HideActiveBannerPage();
        // Each page is told while m_bVisible is still true, so a page that asks GetVisible during
        // this call gets true.
        for (const PagePtr& spPage : DistinctPages())
            spPage->OnNotifyParentViewClosing();
        if (const auto spRoot = Obj(&__SDisplayObjectsSet__::wpRoot))
            spRoot->SetVisible(false);
        m_bVisible = false;
    }
    pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN, CKtvVariant());
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN_NOTIFY, CKtvVariant());
    return true;
}

// The flag is ignored here; it exists for overrides that treat a close by the player differently.
void CCombinedPromotionsView::HideView(bool)
{
    HideWindow();
}

// A subscriber id of 0, the initial value, means there is nothing to remove.
void CCombinedPromotionsView::UnloadPromotionPagesBannerImages()
{
    if (m_pTextures && m_llBannerSubscriberId > 0)
        m_pTextures->RemoveUserTexturesBySubscriberId(m_llBannerSubscriberId, true);
}

// Clears just the active pointer; the banner page object stays in m_mapBannerPages for reuse.
void CCombinedPromotionsView::HideActiveBannerPage()
{
    if (m_pActiveBannerPage)
        m_pActiveBannerPage->Show(false);
    m_pActiveBannerPage = nullptr;
}

// Without the helper the player counts as not excluded. Otherwise a status of 2 sets the flag, and
// any other value clears it.
void CCombinedPromotionsView::UpdateGlobalPromotionsExcludedStatus()
{
    m_bGloballyExcluded =
        m_pHelper && m_pHelper->GetPromotionDynamicActivationStatus(TKtvString<char>()) == GLOBALLY_EXCLUDED_STATUS;
}

// The notice and the pages layout are opposites: of the two, one is shown and the other hidden.
// Uses the stored flag, so the status must be updated first.
void CCombinedPromotionsView::ShowUIElementsByGlobalPromotionsExcludedStatus()
{
    if (const auto spText = Obj(&__SDisplayObjectsSet__::wpExcludedText))
        spText->SetVisible(m_bGloballyExcluded);
    if (const auto spLayout = Obj(&__SDisplayObjectsSet__::wpPagesLayout))
        spLayout->SetVisible(!m_bGloballyExcluded);
}

void CCombinedPromotionsView::ShowUIElementsByPromotionsDynamicActivationStatus(IPromotionProviderItem* pItem)
{
    // With no item given, the selected tab supplies one. If there is no provider or tab control
    // the item stays null, and the button is hidden below.
    if (!pItem && m_spTabProvider)
        if (CPromoViewTabControl* pTabs = TabControl())
            pItem = m_spTabProvider->GetPromotionProviderItemByIndex(pTabs->GetSelectedItemPosition());
    const auto spButton = Obj(&__SDisplayObjectsSet__::wpOptInButton);
    if (!spButton)
        return;
    // An item its provider has dropped offers no opt-in.
    spButton->SetVisible(pItem && pItem->IsPromotionNeedsDynamicActivationByUser(TKtvString<char>(), false));
}

void CCombinedPromotionsView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    std::vector<PagePtr> vecPages = DistinctPages();
    // The shared missions page is held back in this loop and notified once, after the banner
    // pages.
    for (const PagePtr& spPage : vecPages)
        if (spPage != m_spSharedMissionsPages)
            spPage->OnBeforeOrientationChanged(eOrientation);
    for (const BannerPtr& spBanner : BannerPagesCopy())
        spBanner->OnBeforeOrientationChanged(eOrientation);
    if (m_spSharedMissionsPages)
        m_spSharedMissionsPages->OnBeforeOrientationChanged(eOrientation);
    // The pages above are told even while the window is hidden, since they stay cached. Saving the
    // state of the header makes sense just for a visible window.
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    if (CPromoViewTabControl* pTabs = TabControl()) {
        // The selection is read before the provider is detached, because without data the control
        // has no list for a position to refer to.
        m_nSavedTabSelection = pTabs->GetSelectedItemPosition();
        pTabs->SetDataProvider(nullptr);
    }
    if (libzarn::ITextField* pTitle = TextOf(Obj(&__SDisplayObjectsSet__::wpTitle).get()))
        m_strSavedTitle = pTitle->GetText();
    if (libzarn::ITextField* pSubTitle = TextOf(Obj(&__SDisplayObjectsSet__::wpSubTitle).get()))
        m_strSavedSubTitle = pSubTitle->GetText();
    if (const auto spSelector = Obj(&__SDisplayObjectsSet__::wpContextSelector))
        m_bSavedSelectorTouchable = spSelector->GetTouchable();
    if (const auto spIndicator = Obj(&__SDisplayObjectsSet__::wpContextIndicator))
        m_bSavedIndicatorVisible = spIndicator->GetVisible();
    if (const auto spImage = Obj(&__SDisplayObjectsSet__::wpBannerImage))
        if (auto* pImage = static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
            pImage->ClearTexture();
    if (const auto spRoot = Obj(&__SDisplayObjectsSet__::wpRoot))
        spRoot->SetVisible(false);
    // Both pointers are dropped while the pages themselves stay in their caches, so nothing treats
    // a page from the old layout as current.
    m_pCurrentPage = nullptr;
    m_pActiveBannerPage = nullptr;
}

void CCombinedPromotionsView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    // Taken over even while hidden, so the next show uses the new stage. A null stage makes
    // ShowWindow and HideWindow return false.
    m_pStage = pStage;
    if (m_bVisible && pStage) {
        CKtvStageLock lock(pStage);
        AssignObjects(pStage, eOrientation);
        // Relies on the status read when the window was shown; it is not queried again for a
        // rotation.
        ShowUIElementsByGlobalPromotionsExcludedStatus();
        if (!m_bGloballyExcluded && m_spTabProvider) {
            CPromoViewTabControl* pTabs = TabControl();
            if (pTabs)
                pTabs->SetDataProvider(m_spTabProvider);
            m_spTabProvider->NotifyOrientationChanged(eOrientation);
            // The initial -1 means that no selection was saved. If tab 2 was selected before the
            // change, 2 is applied here, after the provider has been attached and told of the
            // orientation.
            if (pTabs && m_nSavedTabSelection >= 0)
                pTabs->SetSelectedItemPosition(m_nSavedTabSelection);
            // The new stage has its own text objects, so the saved header state is written into
            // them.
            if (libzarn::ITextField* pTitle = TextOf(Obj(&__SDisplayObjectsSet__::wpTitle).get()))
                pTitle->SetText(m_strSavedTitle);
            if (libzarn::ITextField* pSubTitle = TextOf(Obj(&__SDisplayObjectsSet__::wpSubTitle).get()))
                pSubTitle->SetText(m_strSavedSubTitle);
            if (const auto spSelector = Obj(&__SDisplayObjectsSet__::wpContextSelector))
                spSelector->SetTouchable(m_bSavedSelectorTouchable);
            if (const auto spIndicator = Obj(&__SDisplayObjectsSet__::wpContextIndicator))
                spIndicator->SetVisible(m_bSavedIndicatorVisible);
            UpdateContextViewIndicatorState();
            // Null selects the item of the current tab, so this has to come after the selection is
            // restored.
            ShowUIElementsByPromotionsDynamicActivationStatus(nullptr);
            SetupCurrentPromotionPageBannerImage();
        }
        if (const auto spRoot = Obj(&__SDisplayObjectsSet__::wpRoot))
            spRoot->SetVisible(true);
    }
    // Pages are notified after the window has bound its own objects and outside the stage lock
    // taken above. The missions page is again left for last.
    for (const PagePtr& spPage : DistinctPages())
        if (spPage != m_spSharedMissionsPages)
            spPage->OnOrientationChanged(eOrientation, pStage);
    const auto spBannerContainer = Obj(&__SDisplayObjectsSet__::wpBannerContainer);
    for (const BannerPtr& spBanner : BannerPagesCopy()) {
        // The parent is replaced before the notice, so a banner page handles the change with its
        // new container already set.
        spBanner->SetParentContainer(spBannerContainer);
        spBanner->OnOrientationChanged(eOrientation, pStage);
    }
    if (m_spSharedMissionsPages)
        m_spSharedMissionsPages->OnOrientationChanged(eOrientation, pStage);
}

} // namespace ktvpokerlib
