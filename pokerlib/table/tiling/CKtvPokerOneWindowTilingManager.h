#pragma once
// The tiling service of the one-window mode: a tiler area of the root window, kept within the allowed aspect
// ratios, holds a grid of cells with one linked module set in each; tiling goes on and off by the user's choice or
// when the grid runs out of cells. Its state is broadcast; every cell and grid value is guarded by the tiler lock.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "pokerlib/table/tiling/CKtvPokerGameModulesTilingManagerBase.h"
#include "pokerlib/table/tiling/IKtvPokerOneWindowTilingManager.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerJurisdictionService;

class CKtvPokerOneWindowTilingManager : public CKtvPokerGameModulesTilingManagerBase,
                                        public virtual IKtvPokerOneWindowTilingManager {
public:
    static constexpr const char* USER_ACTIVATION_SETTINGS_KEY = "appOneWindowModeTilerActivatedByUser";
    static constexpr const char* CONFIG_BLOCK = "oneWindowModeAppTiling";
    static constexpr int ZRM_KTVPOKERLIB_ONE_WINDOW_TILING_SERVICE_INITIALIZED = 108202;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_JURISDICTION_STATE_CHANGED = 109052;
    static constexpr int ZRM_KTVPOKERLIB_TILING_ACTIVATION_REQUEST = 109094;
    static constexpr int ZRM_KTVPOKERLIB_TILING_STATUS = 109095;
    static constexpr int ZRM_KTVPOKERLIB_TILER_VIEW_PARAMS = 109096;
    static constexpr int ZRM_KTVPOKERLIB_TILING_ACTIVATE = 109097;
    // Two ratios closer than this count as equal.
    static constexpr double ASPECT_TOLERANCE = 0.005;
    // The operating-system type that tiles without a configuration block, besides the desktop device type.
    static constexpr int OS_TYPE_TILING_BY_DEFAULT = 5;

    // Takes the root window, the user settings table and the jurisdiction service as they are now.
    CKtvPokerOneWindowTilingManager();
    ~CKtvPokerOneWindowTilingManager() override;

    // Service.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // False when the application has no one-window mode manager or the device may not tile.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override { return true; }
    bool StopService() override { return true; }

    // Tiling interface.
    bool CascadeWindows(int64_t) override { return false; }
    // Lays every set in use into the cells, the module's own set first; only the game id is used.
    bool SnapAllWindowsOnDisplay(int64_t nGameId, const libzarn::TPoint<int>& ptGrid, eSizingType eSizing,
                                 bool bWindowData) override;
    // The grid in force (columns, rows), for any module.
    libzarn::TPoint<int> GetTilingGrid(int64_t nGameId) override;
    bool IsTilingModeAllowed() override;
    bool IsTilingModeActivated() override;
    void AddModuleToGrid(CTilingLinkedModuleSet* pSet) override;
    void RemoveModuleFromGrid(int64_t nGameId) override;
    bool HandleActivationRequest(const CKtvVariant& request) override;
    bool OnLinkedModuleReady(CTilingLinkedModuleSet* pSet) override;

    // One-window tiling interface.
    bool IsTilerAreaVisible() override;
    void ShowTilerArea(bool bVisible) override;

    // Switches tiling on (the module's set in the first cell) or off; nothing when it already is so.
    virtual void ActivateTiling(int64_t nGameId, bool bActivate);
    virtual void SendTilingStatus();
    // The tiler rectangle for the root window's size and the allowed ratios; 109096 when it changed.
    virtual void CalculateTilerViewParams();
    virtual void CalculateSlotViewParams();
    virtual void UpdateTiledModulesViewports();
    virtual void ShowTiledGrid(bool bVisible);
    virtual void OnRootWindowResized(libzarn::IEvent* pEvent);

    // (columns, rows) that fit the size; (0, 0) when none does. Definitions are listed from small to large.
    libzarn::TPoint<int> GetGridSizeByViewportSize(int nWidth, int nHeight);
    // Cells of the largest grid defined.
    size_t GetDefinedMaxCellsCount();
    libzarn::TRect<int> GetCellRect(size_t nIndex);

    // What the manager holds, copied under the lock.
    libzarn::TRect<int> GetTilerRect();
    libzarn::TPoint<int> GetCellSize();
    std::vector<CTilingLinkedModuleSet*> GetCells();
    int64_t GetPlacedCount();
    bool IsTilingActive();
    bool IsActivatedByUser();

protected:
    // The device's orientation (2 landscape, 1 portrait); the desktop reports landscape.
    virtual libzarn::IDevice::eDeviceOrientation GetOrientation() const;
    // Every module of the one window lives in the root window.
    bool TilesModulesOfRootWindow() const override { return true; }

private:
    bool ReadConfiguration(const CKtvVariant& config);
    bool ReadUserActivationSetting() const;
    void WriteUserActivationSetting(bool bActivated);
    bool IsPortrait() const { return GetOrientation() == static_cast<libzarn::IDevice::eDeviceOrientation>(1); }
    // The grid module count fits the grid in force and the tiler is large enough.
    bool CanTile();
    bool IsTilerLargeEnough();
    void ClearCells();
    libzarn::TPoint<int> GetGridFromDefinitions(int nWidth, int nHeight);

    bool m_bTilingActive = false;
    bool m_bActivatedByUser = false;
    bool m_bTilerAreaVisible = false;
    int32_t m_nDefinedRows = 2;
    int32_t m_nDefinedColumns = 2;
    int32_t m_nMinViewportWidth = 1024;
    int32_t m_nMinViewportHeight = 540;
    double m_fMinAspectRatio = 4.0 / 3.0;
    double m_fMaxAspectRatio = 16.0 / 9.0;
    int32_t m_nMinModulesForTiling = 1;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecDynamicGrids;
    std::vector<CTilingLinkedModuleSet*> m_vecCells;
    int64_t m_nPlacedCount = 0;
    libzarn::TPoint<int> m_ptGrid;
    libzarn::TPoint<int> m_ptCellSize;
    libzarn::TRect<int> m_rcTiler;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    libzarn::IWindow* m_pRootWindow = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    IKtvPokerJurisdictionService* m_pJurisdiction = nullptr;
    CKtvLifeToken m_resizeLife;
};

} // namespace ktvpokerlib
