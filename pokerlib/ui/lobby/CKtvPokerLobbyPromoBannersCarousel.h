#pragma once
// The promotion banners carousel: one page per available banner of its game-type category inside a page switch,
// with a page indicator, advancing by itself; page instances are made lazily per banner type and recycled.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/displayobj/pages/IPageSwitchAdapter.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IPageSwitch;
class IStage;
class IZarneloPageControl;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerLobbyPromoBannerPage;
class IKtvPokerPromoBannersService;

class CKtvPokerLobbyPromoBannersCarousel : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_PAGE_CHANGED = 4105;
    static constexpr int ZRM_PAGE_CHANGE_COMPLETED = 4111;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED = 110340;
    static constexpr const char* CLIENT_CONFIG_SWITCH_DELAY = "lobbyBannerCarouselSwitchDelay";
    static constexpr int64_t DEFAULT_SWITCH_DELAY_MS = 5000;
    static constexpr int64_t MIN_SWITCH_DELAY_MS = 1000;
    static constexpr int64_t MAX_SWITCH_DELAY_MS = 3600 * 1000;
    static constexpr const char* PARENT_DATA_KEY = "__parentData__";

    using BannerPageFactory = std::function<std::unique_ptr<IKtvPokerLobbyPromoBannerPage>()>;
    // The page class of a banner type; a null factory clears the type. Types without one give no page.
    static void RegisterBannerPageFactory(int32_t nType, BannerPageFactory fnFactory);
    // Back to the page classes that exist.
    static void ResetBannerPageFactories();

    // The page switch's view of the carousel; answers nothing once the carousel is gone.
    class CPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
    public:
        explicit CPageSwitchAdapter(CKtvPokerLobbyPromoBannersCarousel* pCarousel) : m_pCarousel(pCarousel) {}
        int GetPagesCount() override;
        std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int nIndex) override;
        void DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>& spPage) override;
        void Clear() { m_pCarousel.store(nullptr); }

    private:
        std::atomic<CKtvPokerLobbyPromoBannersCarousel*> m_pCarousel;
    };

    // Looks the banners service up.
    CKtvPokerLobbyPromoBannersCarousel();
    // Detaches its adapter from every page switch under the stage lock, then deletes the pages.
    ~CKtvPokerLobbyPromoBannersCarousel() override;
    CKtvPokerLobbyPromoBannersCarousel(const CKtvPokerLobbyPromoBannersCarousel&) = delete;
    CKtvPokerLobbyPromoBannersCarousel& operator=(const CKtvPokerLobbyPromoBannersCarousel&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spParent);
    virtual bool HasValidContainer() const;
    virtual void AssignObjects(libzarn::IStage* pStage);
    // True when the page list changed.
    virtual bool SetupAvailableBanners();
    virtual void SetupPageIndicatorControl();
    virtual void HideBanners();
    virtual void SelectPage(int nIndex);
    virtual void UpdateBanners();

    // One page of the strip.
    struct __SBannerPageData__ {
        int nSupportedBannerIndex = -1;
        int32_t nBannerType = 0;
        CKtvVariant varPageCreationData;
        CKtvVariant varBannerData;
        TKtvString<char> strBannerId;
        // The parameters the page is shown with, made at its first showing and again once the category changed.
        CKtvVariant varShowParams;
        TKtvString<char> strShowParamsCategory;
        bool bShowParamsMade = false;
    };
    virtual std::unique_ptr<IKtvPokerLobbyPromoBannerPage> CreateNewBannerPageInstance(const __SBannerPageData__& page);

    // What tests and owners read.
    int64_t GetSwitchDelayMs() const { return m_nSwitchDelayMs; }
    int GetSelectedPageIndex() const { return m_nSelectedIndex; }
    const std::vector<__SBannerPageData__>& GetPages() const { return m_vecPages; }
    const TKtvString<char>& GetGameTypeCategory() const { return m_strCategory; }
    bool GetIncludeUncategorised() const { return m_bIncludeUncategorised; }
    size_t GetPageInstancesCount() const;
    std::shared_ptr<CPageSwitchAdapter> GetAdapter() const { return m_spAdapter; }

protected:
    struct __SBannersPagesDynamicData__ {
        std::vector<std::unique_ptr<IKtvPokerLobbyPromoBannerPage>> vecInstances;
        std::vector<int> vecBoundIndexes;
        // Set when the instance's page was detached and it has not been bound since: only those are recycled.
        std::vector<bool> vecDetached;
        // The root each instance answered last, kept shared for the pager, so that it is looked up only when the
        // instance answers another object.
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecRoots;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spPageSwitchObject;
        libzarn::IPageSwitch* pPageSwitch = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spIndicatorObject;
        libzarn::IZarneloPageControl* pIndicator = nullptr;
    };

    void KeepStage(libzarn::IStage* pStage);
    void ReadSettings(const CKtvVariant& rootTag);
    void ReadDynamicCategory(const CKtvVariant& rootTag);
    void AttachAdapter(bool bAttach);
    void StopTimer();
    void ShowRoot(bool bShow);
    std::shared_ptr<libzarn::IDisplayObject> PageParent() const;
    std::shared_ptr<libzarn::IDisplayObject> PageInstanceAt(int nIndex);
    void DetachPageAt(int nIndex);
    bool HandleOwnObjects(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload, int& nResult);
    void HandleDynamicCategory(int nMessageId, const CKtvVariant& payload);
    void ResetAfterDisconnection();
    int OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    std::shared_ptr<libzarn::IDisplayObject> m_spParentContainer;
    libzarn::IStage* m_pStage = nullptr;
    // Tells the destructor whether the stage still exists: an owner may release it first.
    std::weak_ptr<libzarn::IStage> m_wpStage;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    int m_nSelectedIndex = -1;
    CKtvObject* m_pDefinitions = nullptr;
    TKtvString<char> m_strCategory;
    bool m_bDynamicCategory = false;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecCategoryListeners;
    int m_nRequestMessageId = 0;
    int m_nResponseMessageId = 0;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecCategoriesByResponse;
    int64_t m_nSwitchDelayMs = DEFAULT_SWITCH_DELAY_MS;
    bool m_bIncludeUncategorised = true;
    std::shared_ptr<CPageSwitchAdapter> m_spAdapter;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSupportedBanners;
    std::vector<__SBannerPageData__> m_vecPages;
    std::map<int32_t, __SBannersPagesDynamicData__> m_mapPageCache;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapObjects;
    __SDisplayObjectsSet__* m_pObjects = nullptr;
    IKtvPokerPromoBannersService* m_pBannersService = nullptr;
    bool m_bOrientationChangeInProgress = false;
};

} // namespace ktvpokerlib
