#pragma once
// CTalvekLobbyDashboardView: the lobby's dashboard (child view 15): a page of numbered tile areas, each showing the
// widget control of the provider the dashboard service picks for it; controls are cached by provider id, the
// page's textures load on showing and unload on hiding, at once or after a delay.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CDashboardViewWidgetControlBase;
class IDashboardViewWidgetControl;
class IKtvPokerDashboardViewHelperService;
class IKtvPokerDashboardViewServiceWidgetProvider;

namespace libzarn {
class CAssetsManager;
class IAnimateable;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {
class CCachedAssetsLoadingHelper;
}

class CTalvekLobbyDashboardView : public ILobbySDIContainerChildView {
public:
    static constexpr int VIEW_TYPE = 15;
    static constexpr const char* PREFIX_PARAM = "pageContainerDefPrefix";
    static constexpr const char* CLOSE_SUFFIX = "ButtonClose";
    static constexpr const char* TILE_AREA_SUFFIX = "TileAreaContainer";

    // The widget control class of a widget type; types without one give no control. Process-wide: the classes
    // join as they exist (5, 6 and 16 the base, 17 the never-played game); tests register their own.
    using ControlFactory = std::function<std::unique_ptr<CDashboardViewWidgetControlBase>()>;
    static void RegisterWidgetControlFactory(int32_t nType, ControlFactory fnFactory);
    static void ResetWidgetControlFactories();

    // Looks the dashboard service and the shared assets manager up.
    CTalvekLobbyDashboardView();
    ~CTalvekLobbyDashboardView() override;
    CTalvekLobbyDashboardView(const CTalvekLobbyDashboardView&) = delete;
    CTalvekLobbyDashboardView& operator=(const CTalvekLobbyDashboardView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = CKtvVariant().CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = CKtvVariant().CopyFrom(params); }
    // False without the dashboard service, container (with an id) or definitions, without the page prefix, or
    // when created before.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False when nothing changed (the same state, or not created).
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void UpdateWidgetsInTileAreas();
    virtual std::unique_ptr<CDashboardViewWidgetControlBase>
    CreateWidgetControl(IKtvPokerDashboardViewServiceWidgetProvider* pProvider);
    virtual void LoadTextures();
    virtual void DestroyAssetsLoaderHelper();

    // What tests read.
    size_t GetTileAreasCount() const { return m_vecSlots.size(); }
    IDashboardViewWidgetControl* GetTileAreaControl(int32_t nTileArea) const;
    IDashboardViewWidgetControl* GetCachedControl(int32_t nProviderId) const;
    bool IsUnloadPending() const { return static_cast<bool>(m_spDelayedUnload); }
    const TKtvString<char>& GetViewId() const { return m_strViewId; }
    int32_t GetUnloadDelay() const { return m_nUnloadDelay; }
    bool GetKeepAssetsOnLogout() const { return m_bKeepAssetsOnLogout; }

protected:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spClose;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecTileAreas;
    };

    // The root window's juggler; tests give their own.
    virtual libzarn::IJuggler* GetDelayJuggler() const;

private:
    void ReadAssetsParams(const CKtvVariant& assets);
    void HideSlot(size_t nIndex);
    void UnloadAfterHiding();
    void ScheduleDelayedUnload();
    void CancelDelayedUnload();
    void OnDelayedUnload(const CKtvVariant& payload);
    bool IsOwnLoaderNotice(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) const;
    int OnVisibleMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload, bool& bDone);
    void PostToStage(int nId, const CKtvVariant& payload);

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strViewId;
    std::weak_ptr<libzarn::IDisplayObject> m_wpContainer;
    bool m_bVisible = false;
    bool m_bCreated = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPagePrefix;
    TKtvString<char> m_strGroupName;
    CKtvVariant m_varTextures;
    bool m_bKeepAssetsOnLogout = false;
    int32_t m_nUnloadDelay = 0;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pSet = nullptr;
    std::map<int32_t, std::unique_ptr<CDashboardViewWidgetControlBase>> m_mapControls;
    std::vector<IDashboardViewWidgetControl*> m_vecSlots;
    IKtvPokerDashboardViewHelperService* m_pService = nullptr;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    // Made, replaced and dropped on the message thread only; the juggler's call just posts the token.
    std::shared_ptr<libzarn::IAnimateable> m_spDelayedUnload;
    int64_t m_nDelayedToken = 0;
    std::unique_ptr<ktvpokerlib::CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::IStage* m_pLoaderStage = nullptr;
    libzarn::IStage* m_pStage = nullptr;
};
