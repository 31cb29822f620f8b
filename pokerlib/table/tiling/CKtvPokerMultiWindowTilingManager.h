#pragma once
// The tiling service when every table has a window of its own: grids of equal window slots on each monitor's work
// area, one per tile mode, kept in "cache:/tiling.dat"; windows of ready modules take free slots, follow or leave
// them as the user moves them, and are snapped or cascaded on request. All state is guarded by the tiler lock.

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/animation/IAnimateable.h"
#include "framework/app/SDeviceMonitorsInfo.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "pokerlib/table/tiling/CKtvPokerGameModulesTilingManagerBase.h"

class CKtvVariant;

namespace libzarn {
class CDevice;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerMultiWindowTilingManager : public CKtvPokerGameModulesTilingManagerBase {
public:
    struct STileModeInfo {
        int32_t m_nMode = 0;
        libzarn::TSize<int> m_sizeAspectRatio;
        libzarn::TSize<int> m_sizeMinWindow;
        libzarn::TSize<int> m_sizeMaxWindow; // 0 by 0: no maximum
        bool m_bFitByMonitorWidth = true;
    };
    struct SMonitorKey {
        uint64_t m_uMonitorIndex = 0;
        int32_t m_nTileMode = 0;
        libzarn::TRect<int> m_rcWorkArea;
        bool operator<(const SMonitorKey& other) const;
        bool operator==(const SMonitorKey& other) const = default;
    };
    struct STiledWindowInfo {
        int32_t m_nX = 0;
        int32_t m_nY = 0;
        int32_t m_nWidth = 0;  // grids with window data only
        int32_t m_nHeight = 0;
        libzarn::IWindow* m_pWindow = nullptr; // null: the slot is free
        bool m_bPlaced = false;
        bool m_bMinimized = false;
    };
    struct SGridConfigV2 {
        libzarn::TSize<int> m_sizeTargetWindow;
        libzarn::TPoint<int> m_ptGridSize; // columns, rows
        libzarn::TPoint<int> m_ptOrigin;
        libzarn::TPoint<int> m_ptSpacing{32, 32};
        int32_t m_nSizingType = SIZING_TYPE_WINDOW_SIZE;
        bool m_bWindowData = false;
        bool m_bTemporary = false;
        std::vector<STiledWindowInfo> m_vecSlots;
    };

    static constexpr const char* TILING_CONFIG_PATH = "cache:/tiling.dat";
    static constexpr const char* CONFIG_KEY_GRIDS = "gridsV2";
    static constexpr const char* CONFIG_KEY_KEY = "key";
    static constexpr const char* CONFIG_KEY_TARGET_WINDOW_SIZE = "targetWindowSize";
    static constexpr const char* CONFIG_KEY_GRID_SIZE = "gridSize";
    static constexpr const char* CONFIG_KEY_X_SPACING = "xSpacing";
    static constexpr const char* CONFIG_KEY_Y_SPACING = "ySpacing";
    static constexpr const char* CONFIG_KEY_SIZINGTYPE = "sizingType";
    static constexpr const char* CONFIG_KEY_WINDOWSDATA = "windows";
    static constexpr const char* SETTING_TILING_MODE = "settingTilingMode1";
    static constexpr int ZRM_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    // A grid has 1 to this many columns and rows.
    static constexpr int MAX_GRID_SIDE = 16;
    // The file is written this long after the last change.
    static constexpr long long SAVE_DELAY_MS = 500;
    // The cascade step of windows without decorations.
    static constexpr int DEFAULT_CASCADE_STEP = 28;

    CKtvPokerMultiWindowTilingManager();
    // Saves the grids (DestroyService).
    ~CKtvPokerMultiWindowTilingManager() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool CascadeWindows(int64_t nGameId) override;
    bool SnapAllWindowsOnDisplay(int64_t nGameId, const libzarn::TPoint<int>& ptGrid, eSizingType eSizing,
                                 bool bWindowData) override;
    libzarn::TPoint<int> GetTilingGrid(int64_t nGameId) override;
    bool IsTilingModeAllowed() override;
    bool IsTilingModeActivated() override;
    void AddModuleToGrid(CTilingLinkedModuleSet* pSet) override;
    void RemoveModuleFromGrid(int64_t nGameId) override;
    bool HandleActivationRequest(const CKtvVariant& request) override;
    bool OnLinkedModuleReady(CTilingLinkedModuleSet* pSet) override;

    virtual bool SetAndCacheCurrentTileModeInfo(int32_t nMode);
    virtual bool UpdateOpenedWindowsTileModePropertiesOnMonitor(const libzarn::SDeviceMonitorsInfo& monitor);
    virtual bool UpdateOpenedWindowsTileModePropertiesOnAllMonitors();
    virtual void SetWindowTileModeProperties(libzarn::IWindow* pWindow, const STileModeInfo& info);

    // Grid geometry for the window on the work area; false (grid unchanged) when it cannot be made.
    bool CreateGridV2(libzarn::IWindow* pWindow, const libzarn::TRect<int>& rcWorkArea,
                      const libzarn::TPoint<int>& ptGrid, int32_t nSizingType, SGridConfigV2& grid);
    void LoadTilingConfiguration();
    // Writes the file now (cancelling a pending delayed save).
    void SaveTilingConfiguration();
    // Asks for a save after the delay; changes meanwhile are written by the same save.
    void ScheduleTilingConfigurationSave();

    void SnapWindowToNextFreePosition(libzarn::IWindow* pWindow, size_t nMonitor,
                                      const std::vector<libzarn::SDeviceMonitorsInfo>* pMonitors);
    SGridConfigV2* FindGridWithAvailableSlot(libzarn::IWindow* pWindow, size_t nMonitor,
                                             const std::vector<libzarn::SDeviceMonitorsInfo>* pMonitors);
    static bool HasGridAvailableSlots(const SGridConfigV2* pGrid);
    bool AddWindowToGridAvailableSlot(libzarn::IWindow* pWindow, SGridConfigV2* pGrid);
    STiledWindowInfo* GetGridAvailableSlotData(SGridConfigV2* pGrid);
    void RemoveWindowFromGrid(libzarn::IWindow* pWindow, bool bDestroyed);
    void DetachWindowsFromGrid(SGridConfigV2* pGrid);
    void GetWindowsOnSameMonitor(const libzarn::TRect<int>& rcWorkArea, std::vector<libzarn::IWindow*>& vecOut);
    void SnapAllWindowsOnDisplay(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptGrid, int32_t nSizingType,
                                 bool bWindowData);
    void CascadeWindows(libzarn::IWindow* pWindow);
    void OnScreenResolutionChanged() {}

    // What the manager holds, copied under the lock.
    int32_t GetCurrentTileMode();
    STileModeInfo GetCurrentTileModeInfo();
    std::map<int32_t, STileModeInfo> GetTileModes();
    std::map<SMonitorKey, SGridConfigV2> GetGrids();

protected:
    void OnTiledWindowMoved(libzarn::IEvent* pEvent);
    void OnTiledWindowResized(libzarn::IEvent* pEvent);
    void OnLinkedSetWindowChanged(CTilingLinkedModuleSet* pSet, libzarn::IWindow* pOldWindow) override;

private:
    void ReadTileModes(const CKtvVariant& config);
    bool ReadSettingTilingMode() const;
    void OnTileModeSettingChanged(bool bMode1);
    void RebuildMonitorGrid(size_t nMonitor, const libzarn::SDeviceMonitorsInfo& monitor, int32_t nOldMode,
                            const std::vector<libzarn::SDeviceMonitorsInfo>& vecMonitors);
    bool LoadGridEntry(const CKtvVariant& entry, bool& bEndWalk);
    std::vector<libzarn::SDeviceMonitorsInfo> Monitors() const;
    bool WorkAreaOf(libzarn::IWindow* pWindow, libzarn::TRect<int>& rcOut) const;
    libzarn::TRect<int> GridWorkArea(const SGridConfigV2* pGrid);
    SGridConfigV2* CreateTemporaryGrid(libzarn::IWindow* pWindow, const SMonitorKey& key,
                                       const SGridConfigV2& layout);
    // Steps 3 to 6 of taking a slot: the window is stored, sized, moved and followed.
    void PlaceInSlot(libzarn::IWindow* pWindow, SGridConfigV2& grid, size_t nSlot);
    void FreeSlotsOf(libzarn::IWindow* pWindow, const STiledWindowInfo* pKeep);
    void ListenTo(libzarn::IWindow* pWindow, bool bResize);
    void StopListening(libzarn::IWindow* pWindow);
    // The grid (in key order) with the first slot holding the window, or null.
    SGridConfigV2* SlotOwnerGrid(libzarn::IWindow* pWindow, STiledWindowInfo*& pSlotOut, const SMonitorKey** ppKey);
    void StoreWindowInSlot(libzarn::IWindow* pWindow, STiledWindowInfo& slot);
    void HandleWindowMoved(libzarn::IWindow* pWindow);
    void HandleWindowResized(libzarn::IWindow* pWindow);
    void HandleLater(libzarn::IWindow* pWindow, bool bResize);
    // True when the event is to be ignored: the window is, or has just come back from, full screen.
    bool FollowFullScreen(libzarn::IWindow* pWindow, SGridConfigV2& grid, STiledWindowInfo& slot);

    std::map<SMonitorKey, std::unique_ptr<SGridConfigV2>> m_mapGrids;
    std::shared_ptr<libzarn::CEventListener> m_spMoveListener;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    libzarn::CDevice* m_pDevice = nullptr;
    int32_t m_nCurrentTileMode = 0;
    std::map<int32_t, STileModeInfo> m_mapTileModes;
    STileModeInfo m_currentTileModeInfo;
    // The delayed save and whether the file holds grids that a save with none left must clear.
    std::shared_ptr<libzarn::IAnimateable> m_spSaveCall;
    bool m_bFileHoldsGrids = false;
    // Tiled windows seen in full screen: their moves and resizes are ignored until they come back to the slot.
    std::set<libzarn::IWindow*> m_setFullScreen;
    // The life of the delayed calls (saves and window events handled later) and those calls' handles.
    CKtvLifeToken m_saveLife;
    std::mutex m_mutexLater;
    std::vector<std::shared_ptr<libzarn::IAnimateable>> m_vecLaterCalls;
    int m_nLaterPending = 0;
};

} // namespace ktvpokerlib
