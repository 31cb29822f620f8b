#pragma once
// A profile page of sub-pages: a pager strip of menu items over a page switch that shows one sub-page at a time,
// the sub-pages (hand-history pages) made from a definitions section the first time the page switch asks for them.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "framework/app/IDevice.h"
#include "framework/displayobj/pages/IPageSwitchAdapter.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CLangLocalizer;
class CPageSwitch;
class CPagerStrip;
class IDisplayObject;
class IStage;
} // namespace libzarn

class CLobbyPlayerProfileHistoryView : public ILobbyGameSelectorSubPage {
public:
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_PAGE_CHANGE_COMPLETED = 4111;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int GM_KTVPOKER_PROFILE_HISTORY_VIEW_SHOWN = 210241;
    static constexpr int GM_KTVPOKER_PROFILE_HISTORY_VIEW_HIDDEN = 210242;
    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_PASSED_ON = -1;
    // The only kind of sub-page this view makes: the hand-history page.
    static constexpr int32_t PAGE_KIND_HISTORY = 1;
    static constexpr uint32_t DEFAULT_HIGHLIGHT_COLOR = 0xFFFFFFFF;

    struct __SSubPageData__ {
        int32_t nIndex = -1;
        int32_t nPageKind = PAGE_KIND_HISTORY;
        TKtvString<char> strTitleLangId;
        TKtvString<char> strDynamicTitleLangId;
        TKtvString<char> strIconId;
        uint32_t uHighlightColor = DEFAULT_HIGHLIGHT_COLOR;
        CKtvVariant varCreationData;
        CKtvVariant varShowData;
        TKtvString<char> strSettingsValue;
    };

    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spView;
        std::shared_ptr<libzarn::CPagerStrip> spPagerStrip;
        std::shared_ptr<libzarn::CPageSwitch> spPageSwitch;
    };

    // The strip's menu items: one per sub-page entry.
    class CPagerDataProvider : public ktvpokerlib::CKtvGenericPagerStripDataProvider {
    public:
        explicit CPagerDataProvider(CLobbyPlayerProfileHistoryView* pView) : m_pView(pView) {}
        int GetCount() override;
        void NotifyObserversOnChanged() override;
        bool GetTextForPosition(int nPosition, TKtvString<char>& strOut) override;
        bool GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut) override;
        bool GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut) override;

    private:
        // One blank item record per entry, so that the base builds as many items.
        void SyncItems();
        CLobbyPlayerProfileHistoryView* m_pView;
    };

    // The page switch's pages: the sub-pages, made on first request.
    class CPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
    public:
        explicit CPageSwitchAdapter(CLobbyPlayerProfileHistoryView* pView) : m_pView(pView) {}
        int GetPagesCount() override;
        std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int nIndex) override;
        void DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>& spPage) override;

    private:
        CLobbyPlayerProfileHistoryView* m_pView;
    };

    CLobbyPlayerProfileHistoryView();
    ~CLobbyPlayerProfileHistoryView() override;
    CLobbyPlayerProfileHistoryView(const CLobbyPlayerProfileHistoryView&) = delete;
    CLobbyPlayerProfileHistoryView& operator=(const CLobbyPlayerProfileHistoryView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return m_strPageTitle; }
    const TKtvString<char>& GetPageThumbnail() override { return m_strPageThumbnail; }
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool) override {}
    // False without container or definitions, when created before, without the container's id, the setup section's
    // name, the layout prefix or the strip provider's suffix, or when the strip provider cannot be initialised.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void SetupAvailablePages();
    virtual void HideSubPages();
    virtual void SelectPage(int nIndex);
    virtual bool GetSubPageTitle(const __SSubPageData__& data, TKtvString<char>& strOut);
    // A created sub-page for the entry's kind, or null.
    virtual ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data);

    // What tests read.
    const std::vector<__SSubPageData__>& GetSubPageData() const { return m_vecSubPages; }
    ILobbyGameSelectorSubPage* GetSubPage(int nIndex) const;
    int GetCurrentPage() const { return m_nCurrentPage; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    std::shared_ptr<CPagerDataProvider> GetPagerProvider() const { return m_spPagerProvider; }
    std::shared_ptr<CPageSwitchAdapter> GetPageSwitchAdapter() const { return m_spAdapter; }

private:
    const __SSubPageData__* DataAt(int nIndex) const;
    void AttachProvider(bool bAttach, libzarn::IDevice::eDeviceOrientation eOrientation);
    void AttachAdapter(bool bAttach);
    void SelectStripItem(int nIndex);
    void ShowView(bool bShow);
    bool HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    std::shared_ptr<libzarn::IDisplayObject> PageInstanceAt(int nIndex);
    void DetachPageAt(int nIndex);

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strViewId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageTitle;
    TKtvString<char> m_strPageThumbnail;
    TKtvString<char> m_strDefPrefix;
    int32_t m_nCurrentPage = 0;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSupportedPages;
    std::shared_ptr<CPagerDataProvider> m_spPagerProvider;
    std::shared_ptr<CPageSwitchAdapter> m_spAdapter;
    std::vector<__SSubPageData__> m_vecSubPages;
    std::map<int32_t, std::unique_ptr<ILobbyGameSelectorSubPage>> m_mapSubPages;
    // Each sub-page's root as last handed to the page switch (kept so that the switch holds the same object).
    std::map<int32_t, std::shared_ptr<libzarn::IDisplayObject>> m_mapRoots;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    bool m_bOrientationChanging = false;
};
