#pragma once
// The frame of a games-selector page: a pager strip over a page switch of configured sub-pages, instances made by
// the subclass per page type and pooled, the last visited sub-page remembered, an optional banners carousel.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "framework/displayobj/pages/IPageSwitchAdapter.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class ILobbyGameSelectorSubPage;

namespace libzarn {
class CLangLocalizer;
class CPageSwitch;
class CPagerStrip;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerLobbyPromoBannersCarousel;
class IKtvCommonDBAppConfigTable;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerTokenData;
} // namespace ktvpokerlib

class CLobbyGamesSelectorDynamicSubPagesContainerPageBase : public ILobbySDIContainerChildView {
public:
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_PAGE_CHANGE_COMPLETED = 4111;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_PASSED_ON = -1;
    static constexpr const char* STARTUP_PARAM_TARGET_SUB_PAGE = "targetLobbySubPage";
    static constexpr const char* SUFFIX_PAGER_STRIP = "PagerStrip";
    static constexpr const char* SUFFIX_PAGE_SWITCH = "PageSwitch";
    static constexpr const char* CAROUSEL_CONTAINER_ID = "lobbyPromoBannersCarouselContainer";
    static constexpr const char* KEY_EXTERNAL_PARAMS = "externalParams";
    static constexpr uint32_t DEFAULT_HIGHLIGHT_COLOR = 0xFFFFFFFF;

    struct __SSubPageData__ {
        int32_t nConfigIndex = -1;
        int32_t nPageType = -1;
        TKtvString<char> strTitleLangId;
        TKtvString<char> strDynamicTitleLangId;
        TKtvString<char> strIconId;
        TKtvString<char> strFullImageId;
        uint32_t uHighlightColor = DEFAULT_HIGHLIGHT_COLOR;
        CKtvVariant varCreationData;
        CKtvVariant varShowData;
        // One-shot: handed to the page at its next showing, then cleared.
        CKtvVariant varExternalParams;
        TKtvString<char> strSettingsValue;
    };

    // The instances of one page type and the page each serves (-1 none). An instance counts as detached from the
    // page switch until it is handed out again; only detached instances move to another page.
    struct __SSubPagesDynamicData__ {
        std::vector<std::unique_ptr<ILobbyGameSelectorSubPage>> vecInstances;
        std::vector<int32_t> vecPageIndexes;
        std::vector<bool> vecDetached;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecRoots;
    };

    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::CPagerStrip> spPagerStrip;
        std::shared_ptr<libzarn::CPageSwitch> spPageSwitch;
    };

    // The strip's tabs: one per available sub-page.
    class CPagerDataProvider : public ktvpokerlib::CKtvGenericPagerStripDataProvider {
    public:
        explicit CPagerDataProvider(CLobbyGamesSelectorDynamicSubPagesContainerPageBase* pPage) : m_pPage(pPage) {}
        int GetCount() override;
        void NotifyObserversOnChanged() override;
        bool GetTextForPosition(int nPosition, TKtvString<char>& strOut) override;
        bool GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut) override;
        bool GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut) override;
        bool GetFullImageTextureIdForPosition(int nPosition, TKtvString<char>& strOut) override;

    private:
        // One blank tab record per available sub-page, so that the base builds as many tabs.
        void SyncItems();
        CLobbyGamesSelectorDynamicSubPagesContainerPageBase* m_pPage;
    };

    // The page switch's pages: pooled sub-page instances.
    class CPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
    public:
        explicit CPageSwitchAdapter(CLobbyGamesSelectorDynamicSubPagesContainerPageBase* pPage) : m_pPage(pPage) {}
        int GetPagesCount() override;
        std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int nIndex) override;
        void DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>& spPage) override;

    private:
        CLobbyGamesSelectorDynamicSubPagesContainerPageBase* m_pPage;
    };

    CLobbyGamesSelectorDynamicSubPagesContainerPageBase();
    ~CLobbyGamesSelectorDynamicSubPagesContainerPageBase() override;
    CLobbyGamesSelectorDynamicSubPagesContainerPageBase(const CLobbyGamesSelectorDynamicSubPagesContainerPageBase&) =
        delete;
    CLobbyGamesSelectorDynamicSubPagesContainerPageBase&
    operator=(const CLobbyGamesSelectorDynamicSubPagesContainerPageBase&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    // False without container or definitions, when created before, without the container's id, the layout prefix
    // or the strip provider's suffix, or when the strip provider cannot be initialised.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet);
    virtual void SetupAvailablePages();
    virtual void RefreshAvailablePagesList();
    virtual void ResetAvailablePages();
    virtual void HideSubPages();
    virtual void SelectPage(int nIndex);
    virtual int GetSupportedPageTypesCount() const { return 3; }
    virtual ILobbyGameSelectorSubPage* GetSubPageInstanceByIndex(int nIndex);
    virtual bool GetSubPageTitle(const __SSubPageData__& data, TKtvString<char>& strOut);
    // A created sub-page for the page type of the data, or null.
    virtual ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) = 0;
    virtual int GetLastVisitedPageIndexFromSettings();
    virtual void StoreLastVisitedPageIndexInSettings(int nIndex);
    virtual void ApplyAdditionalConfigurationData(const CKtvVariant& section);
    virtual void CreateBannersCarouselObjectSafe();

    // What subclasses and tests read.
    const std::vector<__SSubPageData__>& GetAvailablePages() const { return m_vecAvailablePages; }
    const std::map<int32_t, __SSubPagesDynamicData__>& GetSubPagePools() const { return m_mapPools; }
    int GetCurrentPageIndex() const { return m_nCurrentPageIndex; }
    __SDisplayObjectsSet__* GetCurrentDisplaySet() const { return m_pCurrentSet; }
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* GetBannersCarousel() const { return m_pCarousel; }
    std::shared_ptr<CPagerDataProvider> GetPagerDataProvider() const { return m_spPagerProvider; }
    std::shared_ptr<CPageSwitchAdapter> GetPageSwitchAdapter() const { return m_spAdapter; }

protected:
    // A new display-objects record; subclasses may return a larger one.
    virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet();
    // One-shot parameters for a page, handed over at its next showing.
    void SetExternalParams(int nIndex, const CKtvVariant& params);
    // For a hidden page: the page its next showing opens (the page switch reports the settled page otherwise).
    void RecordCurrentPageIndex(int nIndex) { m_nCurrentPageIndex = nIndex; }
    CKtvObject* Definitions() const { return m_pDefinitions; }
    libzarn::IStage* Stage() const { return m_pStage; }
    std::shared_ptr<libzarn::IDisplayObject> SubPagesContainer() const;
    const CKtvVariant& CreationParams() const { return m_varCreationParams; }

private:
    friend class CPagerDataProvider;
    friend class CPageSwitchAdapter;

    void ReadSetupSection();
    static __SSubPageData__ PageFromEntry(const CKtvVariant& entry, int nConfigIndex);
    bool PassesPageChecks(const CKtvVariant* pEntry) const;
    int PageToOpen();
    void AttachProvider(bool bAttach);
    void AttachAdapter(bool bAttach);
    void SelectStripItem(int nIndex);
    void ShowRoot(bool bShow);
    void ShowCarouselOnRoot(bool bShow);
    void HandleSettledPage(int nIndex);
    int OfferToSubPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    bool HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload, int& nResult);
    std::shared_ptr<libzarn::IDisplayObject> PageInstanceAt(int nIndex);
    void DetachPageAt(int nIndex);
    size_t FindReusableSlot(const __SSubPagesDynamicData__& pool, int nIndex) const;
    void HandOverShowParams(ILobbyGameSelectorSubPage* pInstance, __SSubPageData__& page);
    void DeliverExternalParamsToAttached(int nIndex);
    void ApplyCarouselRule(ILobbyGameSelectorSubPage* pInstance);
    const __SSubPageData__* PageAt(int nIndex) const;
    std::shared_ptr<libzarn::IDisplayObject> RootOf(ILobbyGameSelectorSubPage* pInstance,
                                                    std::shared_ptr<libzarn::IDisplayObject>& spKept);

    TKtvString<char> m_strRootId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    int32_t m_nCurrentPageIndex = -1;
    TKtvString<char> m_strSettingsKey;
    int32_t m_nMsgIdPageShow = 0;
    int32_t m_nMsgIdPageHide = 0;
    TKtvString<char> m_strContainerId;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerDefPrefix;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSupportedPages;
    std::shared_ptr<CPagerDataProvider> m_spPagerProvider;
    std::shared_ptr<CPageSwitchAdapter> m_spAdapter;
    std::vector<__SSubPageData__> m_vecAvailablePages;
    std::map<int32_t, __SSubPagesDynamicData__> m_mapPools;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* m_pCarousel = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    ktvpokerlib::IKtvCommonDBAppConfigTable* m_pAppConfig = nullptr;
    ktvpokerlib::IKtvPokerTokenData* m_pTokenData = nullptr;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    bool m_bFirstShow = true;
    bool m_bOrientationChange = false;
};
