#pragma once
// The casino lobby in the lobby's content area: a strip of category tabs (and link tabs) over a page switch of
// casino games pages, one per configured category the games service knows; pages are pooled and recycled by type.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "framework/app/IDevice.h"
#include "framework/displayobj/pages/IPageSwitchAdapter.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class ILobbyGameSelectorSubPage;

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class CPageSwitch;
class CPagerStrip;
class IDisplayObject;
class IEvent;
class IStage;
} // namespace libzarn

class CCIPLobbyiew : public ILobbySDIContainerChildView {
public:
    static constexpr int32_t VIEW_TYPE = 11;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_PAGE_CHANGE_COMPLETED = 4111;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN = 111260;
    static constexpr int ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN = 111261;
    // The request to close the casino lobby (the close button posts it).
    static constexpr int GM_KTVPOKER_CIP_LOBBY_EVENT = 210304;
    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_PASSED_ON = -1;
    static constexpr int32_t PAGE_TYPE_LINK = 1;
    static constexpr int32_t PAGE_TYPE_GAMES_CATEGORY = 2;
    static constexpr const char* DEFAULT_PAGER_STRIP_PREFIX = "defCIPLobbyViewPagerStrip";
    // The asset group of the pages' game icons, dropped whenever the view hides.
    static constexpr const char* ICONS_ASSET_GROUP = "casinolobby";

    struct __SSubPageData__ {
        int32_t nIndex = -1;
        int32_t nPageType = PAGE_TYPE_GAMES_CATEGORY;
        TKtvString<char> strMenuTitle;
        TKtvString<char> strMenuIcon;
        TKtvString<char> strCategory;
        TKtvString<char> strLinkId;
        CKtvVariant varPageCreationData;
    };

    // The page objects of one page type and, beside each, the entry it shows (-1 for none).
    struct __SSubPagesDynamicData__ {
        std::vector<std::unique_ptr<ILobbyGameSelectorSubPage>> vecPages;
        std::vector<int32_t> vecEntries;
    };

    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::CPagerStrip> spPagerStrip;
        std::shared_ptr<libzarn::CPageSwitch> spPageSwitch;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
        std::shared_ptr<libzarn::CEventListener> spPagerListener;
    };

    // The strip's tabs: one per entry, its title the entry's text in upper case and its icon the entry's texture.
    class CPagerDataProvider : public ktvpokerlib::CKtvGenericPagerStripDataProvider {
    public:
        explicit CPagerDataProvider(CCIPLobbyiew* pView) : m_pView(pView) {}
        int GetCount() override;
        void NotifyObserversOnChanged() override;
        bool GetTextForPosition(int nPosition, TKtvString<char>& strOut) override;
        bool GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut) override;

    private:
        // One blank item record per entry, so that the base builds as many items.
        void SyncItems();
        CCIPLobbyiew* m_pView;
    };

    // The page switch's pages: the category entries, their page objects taken from the pool.
    class CPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
    public:
        explicit CPageSwitchAdapter(CCIPLobbyiew* pView) : m_pView(pView) {}
        int GetPagesCount() override;
        std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int nIndex) override;
        void DetachPage(int nIndex, const std::shared_ptr<libzarn::IDisplayObject>& spPage) override;

    private:
        CCIPLobbyiew* m_pView;
    };

    // Looks up the games service (the view cannot be created without it).
    CCIPLobbyiew();
    ~CCIPLobbyiew() override;
    CCIPLobbyiew(const CCIPLobbyiew&) = delete;
    CCIPLobbyiew& operator=(const CCIPLobbyiew&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant&) override {}
    // False without container, definitions or service, when created before, without the container's id or
    // "pageContainerDefPrefix", or when the strip's provider cannot be initialised.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the visibility changed; showing fails, the view staying hidden, when no entry survives.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    // The entries, once while there are none: the configured ones in order whose filter passes, category pages only
    // for categories the service knows (exact spelling), links only with a link id.
    virtual void SetupAvailablePages();
    virtual void HideSubPages();
    virtual void SelectPage(int nIndex);
    // A created page for a category entry, or null (links have no page; a page whose Create fails is deleted).
    virtual ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data);
    virtual void OnPagerItemClickedEventHandler(libzarn::IEvent* pEvent);

    // What tests read.
    const std::vector<__SSubPageData__>& GetEntries() const { return m_vecEntries; }
    size_t GetLinkEntriesCount() const { return m_nLinkEntries; }
    int GetCurrentPage() const { return m_nCurrentPage; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const std::map<int32_t, __SSubPagesDynamicData__>& GetPagePool() const { return m_mapPool; }
    std::shared_ptr<CPagerDataProvider> GetPagerProvider() const { return m_spPagerProvider; }
    std::shared_ptr<CPageSwitchAdapter> GetPageSwitchAdapter() const { return m_spAdapter; }

private:
    const __SSubPageData__* EntryAt(int nIndex) const;
    int PagesCount() const;
    std::shared_ptr<libzarn::IDisplayObject> PageInstanceAt(int nIndex);
    void DetachPageAt(int nIndex);
    void AttachStrip(bool bAttach, libzarn::IDevice::eDeviceOrientation eOrientation);
    void AttachAdapter(bool bAttach);
    void SelectStripItem(int nIndex);
    void ShowRoot(bool bShow);
    bool HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    // The entry the "selection" of the data names, or null.
    const __SSubPageData__* SelectedEntry(const CKtvVariant* pData) const;

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strDefPrefix;
    int32_t m_nCurrentPage = -1;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSupportedCategories;
    std::shared_ptr<CPagerDataProvider> m_spPagerProvider;
    std::shared_ptr<CPageSwitchAdapter> m_spAdapter;
    std::vector<__SSubPageData__> m_vecEntries;
    std::map<int32_t, __SSubPagesDynamicData__> m_mapPool;
    size_t m_nLinkEntries = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    ktvpokerlib::IKtvPokerCIPService* m_pService = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    bool m_bOrientationChanging = false;
};
