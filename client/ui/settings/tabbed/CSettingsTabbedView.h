#pragma once
// The tabbed settings popup: a frame with a close button, a title, a tab strip and one page area; the pages come
// from the configuration (filtered by host), are made the first time each is shown and live as long as the popup.

#include <map>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "pokerlib/ui/settings/IKtvPokerSettingsPopup.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CSettingsTabbedViewPageBase;
class CSettingsTabbedViewTabCtrlDataProvider;

namespace libzarn {
class CLangLocalizer;
class CTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CPromoViewTabControl;
}

class CSettingsTabbedView : public ktvpokerlib::IKtvPokerSettingsPopup {
public:
    enum eSupportedPageTypes : int {
        SETTINGS_PAGE_GENERAL = 1,
        SETTINGS_PAGE_CARDS = 2,
        SETTINGS_PAGE_BACKGROUNDS = 5,
        SETTINGS_PAGE_LANG_TIME_ZONE = 6,
        SETTINGS_PAGE_BETTING = 7,
        SETTINGS_PAGE_MEDIA = 8,
    };
    static constexpr int MIN_PAGE_TYPE = 1;
    static constexpr int MAX_PAGE_TYPE = 8;
    static constexpr int ZRM_ITEM_SELECTED = 4097;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr const char* OUTER_QUAD_SUFFIX = "OuterQuad";
    static constexpr const char* CLOSE_BUTTON_SUFFIX = "ButtonClose";
    static constexpr const char* TAB_CTRL_SUFFIX = "TabCtrl";
    static constexpr const char* PAGE_TITLE_SUFFIX = "TextPageTitle";
    static constexpr const char* PAGES_CONTAINER_SUFFIX = "PagesContainer";

    // One available page, in configuration order.
    struct __SSupportedPageData__ {
        int32_t index = -1;
        int32_t type = -1;
        TKtvString<char> titleKey;
        TKtvString<char> icon;
        CKtvVariant creationData;
        CKtvVariant showData;
    };

    // The popup's objects on one stage; a missing object leaves its member empty.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spOuterQuad;
        std::shared_ptr<libzarn::IDisplayObject> spCloseButton;
        std::shared_ptr<ktvpokerlib::CPromoViewTabControl> spTabCtrl;
        std::shared_ptr<libzarn::IDisplayObject> spPageTitle;
        std::shared_ptr<libzarn::IDisplayObject> spPagesContainer;
    };

    CSettingsTabbedView();
    ~CSettingsTabbedView() override;
    CSettingsTabbedView(const CSettingsTabbedView&) = delete;
    CSettingsTabbedView& operator=(const CSettingsTabbedView&) = delete;

    // False for no container or definitions, an empty container id, no stage, or a configuration that fails.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the popup's visibility changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPopupLayoutType(eSettingsPopupLayoutType eType) override { m_nLayoutType = eType; }
    void SetParentTableType(ktvpokerlib::ePokerTableTypes eType) override { m_nParentTableType = eType; }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = CKtvVariant().CopyFrom(params); }
    // 0 when consumed, -1 to pass on; every created page sees the message.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    virtual bool ReadConfigurationData(const TKtvString<char>& strId);
    virtual bool ReadAdditionalConfigurationData(const CKtvVariant& entry);
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    virtual bool IsValidPageType(int nType) const;
    // The tab index of the first available page of the type (its record through the pointer), or -1.
    virtual int IsAvailablePageType(int nType, const __SSupportedPageData__** ppRecord) const;
    virtual void SetupAvailablePages();
    virtual CSettingsTabbedViewPageBase* CreateNewPageInstance(const __SSupportedPageData__& record);
    // Opens the popup on the page, or switches to it when open.
    virtual void ShowOrSelectPageByType(int nType);
    virtual bool ShowPage(int nType, bool bSelectTab);
    virtual void UpdateCurrentPageTitle(const __SSupportedPageData__* pRecord);
    // True: the player closed the popup; false: the connection dropped. The popup hides itself either way.
    virtual void HideView(bool bByPlayer);

    int GetPopupLayoutType() const { return m_nLayoutType; }
    int GetParentTableType() const { return m_nParentTableType; }
    const CKtvVariant& GetShowParams() const { return m_varShowParams; }
    const std::vector<__SSupportedPageData__>& GetAvailablePages() const { return m_vecAvailablePages; }
    // The page type each listed message opens.
    const std::map<int, int>& GetMessagesToShow() const { return m_mapMessagesToShow; }
    int GetCurrentPageType() const { return m_nCurrentPageType; }
    CSettingsTabbedViewPageBase* GetCurrentPage() const { return m_pCurrentPage; }
    // The created page of the type, or null.
    CSettingsTabbedViewPageBase* GetCreatedPage(int nType) const;
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    CKtvObject* GetDefinitions() const { return m_pDefinitions; }

protected:
    // The popup's identity and configuration, for hosts that build the frame themselves: false when the
    // configuration cannot be read.
    bool BindConfiguration(const TKtvString<char>& strBaseId, CKtvObject* pDefinitions,
                           const TKtvString<char>& strConfigurationId, libzarn::IStage* pStage);
    libzarn::IStage* GetStage() const { return m_pStage; }
    void SetStage(libzarn::IStage* pStage) { m_pStage = pStage; }
    const TKtvString<char>& GetBaseId() const { return m_strBaseId; }
    // For hosts whose frame's root names the frame's objects.
    void SetBaseId(const TKtvString<char>& strBaseId) { m_strBaseId = strBaseId; }
    // The set of the stage, made empty on first use; it becomes the current set.
    __SDisplayObjectsSet__& SelectSet(libzarn::IStage* pStage);

private:
    // Whether the entry survives the layout and table-type filters.
    bool PassesFilter(const CKtvVariant& entry) const;
    void BuildMessagesToShow();
    int ChoosePageType() const;
    void AttachProvider(libzarn::IDevice::eDeviceOrientation eOrientation);
    void DetachProvider();
    void HideCurrentPage();
    void SetFrameVisible(bool bVisible);
    int OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    bool HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strBaseId;
    bool m_bVisible = false;
    int32_t m_nLayoutType = SETTINGS_POPUP_LAYOUT_TABLE;
    int32_t m_nParentTableType = -1;
    CKtvVariant m_varShowParams;
    CKtvObject* m_pDefinitions = nullptr;
    const CKtvVariant::VariantVector* m_pSupportedPages = nullptr;
    CKtvVariant m_varConfigurationEntry;
    std::vector<__SSupportedPageData__> m_vecAvailablePages;
    std::map<int, std::unique_ptr<CSettingsTabbedViewPageBase>> m_mapCreatedPages;
    std::map<int, int> m_mapMessagesToShow;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    CSettingsTabbedViewPageBase* m_pCurrentPage = nullptr;
    const __SSupportedPageData__* m_pCurrentPageRecord = nullptr;
    int32_t m_nCurrentPageType = -1;
    int32_t m_nRequestedPageType = -1;
    std::shared_ptr<CSettingsTabbedViewTabCtrlDataProvider> m_spTabProvider;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    // The pages' titles in the current language by their index in the supported list, each read once.
    std::map<int32_t, TKtvString<char>> m_mapPageTitles;
    int32_t m_nSavedTabPosition = -1;
};
