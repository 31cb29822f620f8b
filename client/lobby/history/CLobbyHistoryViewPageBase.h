#pragma once
// The lobby's history page, a games-selector sub-page: its tree from the "pageContainerDefPrefix" definitions,
// the hand-history tab and, with an enabled export service, the download-requests tab behind a strip of buttons.

#include <map>
#include <memory>
#include <unordered_map>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class ILobbyHistoryViewPageTabView;

namespace ktvpokerlib {
class CCheckBox2Frame;
class IKtvPokerHandHistoryExportService;
} // namespace ktvpokerlib

class CLobbyHistoryViewPageBase : public ILobbyGameSelectorSubPage {
public:
    enum eLobbyHistoryViewTabIdentifier : int {
        eLobbyHistoryViewTabHandHistory = 0,
        eLobbyHistoryViewTabDownloadRequests = 1,
    };
    class __SDisplayObjectsSet__ {
    public:
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* m_pPageRoot = nullptr;
        libzarn::IDisplayObject* m_pTabViewsContainer = nullptr;
        std::unordered_map<int, ktvpokerlib::CCheckBox2Frame*> m_mapTabButtons;
    };

    CLobbyHistoryViewPageBase();
    // Deletes the tab views and the display sets; the display objects stay with the display tree.
    ~CLobbyHistoryViewPageBase() override;

    // A click on a tab button of the current set (consumed), else what the tab views answer; -1 while hidden, when
    // only a disconnection (108992) and a user-settings change (108694) reach the tabs.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return m_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return m_strEmpty; }
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = params; }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = params; }
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool /*bShow*/) override {}

    // False, nothing changed, without container or definitions, when created already, for an empty container id or
    // an empty "pageContainerDefPrefix"; nothing is built until the first showing.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The tab views' container of the current set, or null.
    virtual libzarn::IDisplayObject* GetPagesContainerObj();
    // A tab's root from the definition prefix + "Landscape" (orientation 2) or + "Portrait", hidden and added to the
    // tab views' container; null without a non-empty map definition or without the container.
    std::shared_ptr<libzarn::IDisplayObject> CreateTabRoot(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix,
                                                           libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual TKtvString<char> GetTabIdentifierString(int eTab);
    virtual void CreateTabObject(int eTab, const std::shared_ptr<libzarn::IDisplayObject>& spContainer);
    virtual void SetActiveTab(int eTab);
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual __SDisplayObjectsSet__* CreateDisplayObjectsSet();
    // The view of the tab, or null for another identifier (or a tab this application does not build).
    virtual ILobbyHistoryViewPageTabView* CreateTabView(int eTab);

    int GetActiveTab() const { return m_eActiveTab; }
    bool IsDownloadsTabDisabled() const { return m_bDownloadsTabDisabled; }
    ILobbyHistoryViewPageTabView* GetTabView(int eTab) const;
    __SDisplayObjectsSet__* GetCurrentDisplayObjectsSet() const { return m_pDisplayObjectsSet; }

private:
    void BuildDisplayObjectsSet(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    void RegisterTabButtons();

    ktvpokerlib::IKtvPokerHandHistoryExportService* m_pExportService = nullptr;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strTabRootId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerDefPrefix;
    bool m_bDownloadsTabDisabled = true;
    int m_eActiveTab = eLobbyHistoryViewTabHandHistory;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    std::unordered_map<int, std::unique_ptr<ILobbyHistoryViewPageTabView>> m_mapTabViews;
    const TKtvString<char> m_strEmpty;
};
