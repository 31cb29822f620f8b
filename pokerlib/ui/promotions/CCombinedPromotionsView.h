#pragma once
// The promotions window: a tab per active promotion and the pages of the selected one under a header (title,
// subtitle, banner, indicators, next, custom and opt-in buttons); pages are made once per item id and cached.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/CFrameworkMessage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CImage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCombinedPromotionsViewTabCtrlDataProvider;
class CPromoViewTabControl;
class CProgressPageIndicator;
class IKtvAppGlobalThemeService;
class IKtvPokerLobbyPromoBannerPage;
class IPromotionPagesView;
class IPromotionProviderItem;
class IPromotionsHelperService;

class CCombinedPromotionsView : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW = 109020;
    static constexpr int ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN = 110232;
    static constexpr int ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN = 110233;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM = 110255;
    static constexpr int ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN_NOTIFY = 110278;
    static constexpr int ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN_NOTIFY = 110279;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE = 110294;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_MISSION = 110349;
    static constexpr int ZRM_KTVPOKERLIB_DYNAMIC_PROMO_ACTIVATION_CHANGED = 111287;
    static constexpr const char* CONFIGURATION_BLOCK = "defCombinedPromoViewConfig";
    static constexpr const char* SHOW_ITEM_KEY = "showProviderItem";
    static constexpr const char* MISSIONS_PREFIX = "missions";
    static constexpr int GLOBALLY_EXCLUDED_STATUS = 2;

    // The named objects of one stage (container id + suffix; the root by the id alone); any may be missing.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpOuterQuad;
        std::weak_ptr<libzarn::IDisplayObject> wpCloseButton;
        std::weak_ptr<libzarn::IDisplayObject> wpTabCtrl;
        std::weak_ptr<libzarn::IDisplayObject> wpExcludedText;
        std::weak_ptr<libzarn::IDisplayObject> wpPagesLayout;
        std::weak_ptr<libzarn::IDisplayObject> wpTitle;
        std::weak_ptr<libzarn::IDisplayObject> wpSubTitle;
        std::weak_ptr<libzarn::IDisplayObject> wpBannerImage;
        std::weak_ptr<libzarn::IDisplayObject> wpBannerContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpContextSelector;
        std::weak_ptr<libzarn::IDisplayObject> wpContextIndicator;
        std::weak_ptr<libzarn::IDisplayObject> wpPageIndicator;
        std::weak_ptr<libzarn::IDisplayObject> wpProgressPageIndicator;
        std::weak_ptr<libzarn::IDisplayObject> wpNextDetailsButton;
        std::weak_ptr<libzarn::IDisplayObject> wpCustomButton;
        std::weak_ptr<libzarn::IDisplayObject> wpPagesContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpPagesDisabledCover;
        std::weak_ptr<libzarn::IDisplayObject> wpOptInButton;
    };

    // Looks up the promotions helper and the texture services.
    CCombinedPromotionsView();
    ~CCombinedPromotionsView() override;
    CCombinedPromotionsView(const CCombinedPromotionsView&) = delete;
    CCombinedPromotionsView& operator=(const CCombinedPromotionsView&) = delete;

    // False without container, definitions, helper service, container id or stage, or without a usable
    // configuration block; the window stays hidden.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    // The block of that name with its tab definitions prefix; creates the tab data provider once.
    virtual bool ReadConfigurationData(CKtvObject& definitions, const std::string& strBlock);
    const CKtvVariant& GetConfigurationData() const { return m_varConfiguration; }
    // Finds the named objects of the set's root on the stage, only while they are not found yet.
    virtual void AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    // The item id the window selects when next shown.
    const TKtvString<char>& GetRequestedItem() const { return m_strRequestedItem; }
    // The table kind and game the tabs are filtered by; null resets to no filter.
    virtual void SetOwnerModuleFilter(const SPromotionServiceFilter* pFilter);
    const SPromotionServiceFilter& GetOwnerModuleFilter() const { return m_ownerFilter; }

    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    // The page of the item, made and created once per item id; null when no page can be made.
    virtual std::shared_ptr<IPromotionPagesView> CreatePromotionView(IPromotionProviderItem* pItem,
                                                                     CKtvObject* pDefinitions);
    // Shows the pages of the item and its header.
    virtual void ShowPromotionView(IPromotionProviderItem* pItem);

    const std::shared_ptr<CCombinedPromotionsViewTabCtrlDataProvider>& GetTabDataProvider() const
    {
        return m_spTabProvider;
    }
    IPromotionPagesView* GetCurrentPage() const { return m_pCurrentPage; }
    bool IsGloballyExcluded() const { return m_bGloballyExcluded; }
    size_t GetPendingMessagesCount() const { return m_queuePending.size(); }
    // The cached page of the id, or null.
    std::shared_ptr<IPromotionPagesView> FindCachedPage(const TKtvString<char>& strId) const;

protected:
    // The application's answer for ids the library does not know; none here.
    virtual std::shared_ptr<IPromotionPagesView> CreateUnknownPromotionViewInstance(const char* pszId,
                                                                                   IPromotionProviderItem* pItem);
    // The one page object serving every item whose id begins with "missions".
    virtual std::shared_ptr<IPromotionPagesView> CreateMissionsPagesInstance();
    // True here; subclasses read more of the block.
    virtual bool ReadAdditionalConfigurationData(const CKtvVariant& block);
    virtual bool CreateTabControlDataProvider(const TKtvString<char>& strPrefix, CKtvObject* pDefinitions);
    // Finds or makes the stage's set and binds its objects under the container; it becomes the current set.
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    // True when the player asked to close (close button, outer quad, excluded text); the window hides itself.
    virtual void HideView(bool bByPlayer);
    virtual void UpdateContextViewIndicatorState();
    virtual void UpdateGlobalPromotionsExcludedStatus();
    virtual void ShowUIElementsByGlobalPromotionsExcludedStatus();
    // Null stands for the selected tab's item.
    virtual void ShowUIElementsByPromotionsDynamicActivationStatus(IPromotionProviderItem* pItem);
    virtual void SetupCurrentPromotionPageBannerImage();
    virtual void SetCustomButtonProperties(const CKtvVariant& properties);

    void SetRequestedItem(const TKtvString<char>& strItem) { m_strRequestedItem = strItem; }
    // Queues a message for the next page shown; hiding drops the queue.
    void AddPendingMessage(const std::shared_ptr<libzarn::IDisplayObject>& spTarget, int nId, const CKtvVariant& data);
    // Selects the tab of the id while shown, or remembers it and shows the window.
    void SelectOrShowItem(const TKtvString<char>& strItem);
    libzarn::IStage* GetStage() const { return m_pStage; }
    void SetStage(libzarn::IStage* pStage) { m_pStage = pStage; }
    TKtvStageRecords<__SDisplayObjectsSet__>& Records() { return m_records; }
    CKtvObject* GetDefinitions() const { return m_pDefinitions; }
    const TKtvString<char>& GetContainerId() const { return m_strContainerId; }

private:
    using PagePtr = std::shared_ptr<IPromotionPagesView>;
    using BannerPtr = std::shared_ptr<IKtvPokerLobbyPromoBannerPage>;

    bool IsOpen() const { return m_bVisible && m_records.Current() != nullptr; }
    std::shared_ptr<libzarn::IDisplayObject> Obj(std::weak_ptr<libzarn::IDisplayObject> __SDisplayObjectsSet__::*pMember) const;
    CPromoViewTabControl* TabControl() const;
    bool IsSender(std::weak_ptr<libzarn::IDisplayObject> __SDisplayObjectsSet__::*pMember,
                  const libzarn::IDisplayObject* pSender) const;
    PagePtr MakePageForId(const TKtvString<char>& strId, IPromotionProviderItem* pItem, bool& bShared);
    bool ShowWindow();
    bool HideWindow();
    void BindTabs(libzarn::IDevice::eDeviceOrientation eOrientation);
    int HandleClick(libzarn::IDisplayObject* pSender);
    void OnNextDetailsPageClick();
    void OnOptInClick();
    void OnTabSelected(const CKtvVariant& payload);
    void OnActiveStatusChanged();
    void OnDynamicActivationChanged();
    void OnAttentionCleared(const CKtvVariant& payload);
    void OnExcludedFromPromotionsTextClickHandler(libzarn::IDisplayObject* pSender);
    void OnXmppUserDisconnectedHandler();
    int OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    std::vector<PagePtr> DistinctPages() const;
    std::vector<BannerPtr> BannerPagesCopy() const;
    void ReplayPendingMessages(IPromotionPagesView* pPage);
    void ApplyPageIndicator(libzarn::IDisplayObject* pIndicator, bool bVisible, int nCount, int nSelected);
    void HideActiveBannerPage();
    bool ReadBannerDefinition(CKtvVariant& definition);
    void ShowBannerImage(const CKtvVariant& element, libzarn::IDisplayObject* pImageObject);
    void ShowBannerPage(const CKtvVariant& map, const std::shared_ptr<libzarn::IDisplayObject>& spBannerContainer,
                        libzarn::IDisplayObject* pImageObject);
    void DelayedBannerTextureLoadReady(const std::vector<IKtvPokerTextureServices::TexturePtr>& vecTextures);
    void UnloadPromotionPagesBannerImages();
    void ApplySelectedStateAgain(libzarn::IDisplayObject* pButton);
    static libzarn::ITextField* TextOf(libzarn::IDisplayObject* pObject);
    static int DeviceOrientation();

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    TKtvString<char> m_strRequestedItem;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varConfiguration;
    TKtvString<char> m_strLeaderboardsId;
    CKtvVariant m_varDefaultBanner;
    SPromotionServiceFilter m_ownerFilter;
    std::deque<libzarn::CFrameworkMessage> m_queuePending;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    std::shared_ptr<CCombinedPromotionsViewTabCtrlDataProvider> m_spTabProvider;
    IPromotionsHelperService* m_pHelper = nullptr;
    IKtvAppGlobalThemeService* m_pTheme = nullptr;
    bool m_bGloballyExcluded = false;
    mutable std::recursive_mutex m_mutexPages;
    std::map<TKtvString<char>, PagePtr> m_mapPages;
    IPromotionPagesView* m_pCurrentPage = nullptr;
    PagePtr m_spSharedMissionsPages;
    IKtvPokerTextureServices* m_pTextures = nullptr;
    int64_t m_llBannerSubscriberId = 0;
    IKtvPokerTextureServices::TextureCallbackPtr m_spBannerCallback;
    std::map<int, BannerPtr> m_mapBannerPages;
    IKtvPokerLobbyPromoBannerPage* m_pActiveBannerPage = nullptr;
    CKtvVariant m_varCustomButtonDefaults[2];
    bool m_bCustomButtonDefaultsKnown = false;
    bool m_bDefaultPropertiesApplied = false;
    int m_nSavedTabSelection = -1;
    TKtvString<char> m_strSavedTitle;
    TKtvString<char> m_strSavedSubTitle;
    bool m_bSavedSelectorTouchable = false;
    bool m_bSavedIndicatorVisible = false;
};

} // namespace ktvpokerlib
