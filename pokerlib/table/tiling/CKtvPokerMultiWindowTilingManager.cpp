/*
 * Tiles tables that live in their own windows, with one grid per monitor, work area and tile mode.
 * InitializeService reads the tile modes from the configuration, adds a built-in mode 0, picks the
 * current mode from the user's setting and then loads the stored grids; DestroyService saves the
 * grids and lets go of everything. The current mode is cached beside the mode map, and its sizes
 * and aspect ratio are applied to open windows monitor by monitor. Modes and grids are guarded by
 * the base's tiler lock, and the getters return copies.
 */
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"

#include <cstdlib>
#include <tuple>

#include "framework/app/CDevice.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// Relies on the order of the Type enum: every kind from BYTE to UINT64 counts as an integer, so a
// kind inserted between them would as well.
bool IsInteger(const CKtvVariant& value)
{
    const int nKind = static_cast<int>(value.GetType());
    return nKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int>(CKtvVariant::Type::UINT64);
}

// A vector of exactly two integers.
bool ReadPair(const CKtvVariant* pValue, libzarn::TSize<int>& sizeOut)
{
    if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR || pValue->GetSize() != 2)
        return false;
    const CKtvVariant& first = *pValue->VectorAt(0);
    const CKtvVariant& second = *pValue->VectorAt(1);
    if (!IsInteger(first) || !IsInteger(second))
        return false;
    const long long llW = first.AsInt64();
    const long long llH = second.AsInt64();
    // Checked before the narrowing to int, so a huge number is refused rather than cut down to a
    // plausible size; 100000 passes, 100001 does not.
    if (llW < -100000 || llW > 100000 || llH < -100000 || llH > 100000)
        return false;
    sizeOut = {static_cast<int>(llW), static_cast<int>(llH)};
    return true;
}

// The mode number a key names: its leading decimal digits, 0 for anything else.
int32_t ModeNumber(const TKtvString<char>& strKey)
{
    // "12" and "12x" both give 12, while "abc", "-2" and "0" give 0. A number too long for a long
    // is capped by strtol and then fails the upper limit.
    const long lValue = std::strtol(strKey.c_str(), nullptr, 10);
    return lValue > 0 && lValue <= 1000000 ? static_cast<int32_t>(lValue) : 0;
}

// Fills info as it goes, so after a false return it may be half written and must not be used.
bool ReadTileMode(const CKtvVariant& mode, CKtvPokerMultiWindowTilingManager::STileModeInfo& info)
{
    if (mode.GetType() != CKtvVariant::Type::MAP)
        return false;
    if (!ReadPair(mode.GetFromMap("aspectRatio"), info.m_sizeAspectRatio) || info.m_sizeAspectRatio.width <= 0 ||
        info.m_sizeAspectRatio.height <= 0)
        return false;
    if (!ReadPair(mode.GetFromMap("minSizeWindow"), info.m_sizeMinWindow) || info.m_sizeMinWindow.width < 100 ||
        info.m_sizeMinWindow.height < 100)
        return false;
    // A missing or too small maximum does not spoil the mode: it becomes 0 by 0, which
    // SetWindowTileModeProperties takes as no maximum to apply.
    if (!ReadPair(mode.GetFromMap("maxSizeWindow"), info.m_sizeMaxWindow) || info.m_sizeMaxWindow.width < 100 ||
        info.m_sizeMaxWindow.height < 100)
        info.m_sizeMaxWindow = {0, 0};
    const CKtvVariant* pFit = mode.GetFromMap("fitByMonitorWidth");
    // On by default; only a real boolean false turns it off.
    info.m_bFitByMonitorWidth = !pFit || pFit->GetType() != CKtvVariant::Type::BOOL || pFit->AsBool();
    return true;
}

} // namespace

// Orders by monitor, then mode, then work area, so a monitor whose work area shrinks from 1080 to
// 1040 pixels in height gets a different key and does not match its former grid.
bool CKtvPokerMultiWindowTilingManager::SMonitorKey::operator<(const SMonitorKey& other) const
{
    const libzarn::TRect<int>& a = m_rcWorkArea;
    const libzarn::TRect<int>& b = other.m_rcWorkArea;
    return std::tie(m_uMonitorIndex, m_nTileMode, a.left, a.top, a.right, a.bottom) <
           std::tie(other.m_uMonitorIndex, other.m_nTileMode, b.left, b.top, b.right, b.bottom);
}

CKtvPokerMultiWindowTilingManager::CKtvPokerMultiWindowTilingManager() : m_pDevice(libzarn::CDevice::GetInstance())
{
    // Window events come while the tiler lock may be held on another thread (a placement moves windows), so
    // their bodies take no lock of their own before it; DestroyService takes the listeners off every window.
    m_spMoveListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_MOVE, [this](libzarn::IEvent* pEvent) { OnTiledWindowMoved(pEvent); });
    m_spResizeListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_RESIZE, [this](libzarn::IEvent* pEvent) { OnTiledWindowResized(pEvent); });
}

CKtvPokerMultiWindowTilingManager::~CKtvPokerMultiWindowTilingManager()
{
    // The module events are cut off first because their handlers call virtual methods overridden
    // in this class, which must not run once its members are being destroyed.
    StopFollowingModules();
    m_saveLife.End();
    DestroyService();
}

int CKtvPokerMultiWindowTilingManager::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (nId == ZRM_GLOBAL_USER_SETTINGS_UPDATED && data.GetType() == CKtvVariant::Type::MAP) {
        if (const CKtvVariant* pValue = data.GetFromMap(SETTING_TILING_MODE)) {
            // A boolean is taken as it is, an integer means mode 1 when it is not zero, and any
            // other type means mode 0. The message still goes on to the base, whose answer is
            // returned.
            const bool bMode1 = pValue->GetType() == CKtvVariant::Type::BOOL ? pValue->AsBool()
                                : IsInteger(*pValue)                           ? pValue->AsInt64() != 0
                                                                               : false;
            OnTileModeSettingChanged(bMode1);
        }
    }
    return CKtvPokerGameModulesTilingManagerBase::OnMessage(pSender, nId, data);
}

bool CKtvPokerMultiWindowTilingManager::InitializeService(const CKtvVariant& config)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        ReadTileModes(config);
        // Written after the configured modes and never replaced by them, as ReadTileModes skips
        // number 0. Mode 0 is therefore present as the fallback below.
        m_mapTileModes[0] = STileModeInfo{0, {16, 9}, {604, 340}, {2048, 1152}, true};
    }
    const bool bMode1 = ReadSettingTilingMode();
    // The setting can ask for mode 1 when the configuration defines none; the call then fails
    // without changing anything, and mode 0 is chosen.
    if (!SetAndCacheCurrentTileModeInfo(bMode1 ? 1 : 0))
        SetAndCacheCurrentTileModeInfo(0);
    LoadTilingConfiguration();
    return true;
}

void CKtvPokerMultiWindowTilingManager::ReadTileModes(const CKtvVariant& config)
{
    const CKtvVariant* pBlock =
        config.GetType() == CKtvVariant::Type::MAP ? config.GetFromMap("multiWindowTilingService") : nullptr;
    const CKtvVariant* pModes =
        pBlock && pBlock->GetType() == CKtvVariant::Type::MAP ? pBlock->GetFromMap("tileModes") : nullptr;
    // If any level of the configuration is missing or not a map, no mode is added.
    if (!pModes || pModes->GetType() != CKtvVariant::Type::MAP)
        return;
    for (const auto& [strKey, spMode] : pModes->AsMap()) {
        const int32_t nMode = ModeNumber(strKey);
        STileModeInfo info;
        info.m_nMode = nMode;
        // A faulty mode is skipped without affecting the others. If two keys give the same number,
        // such as "1" and "1x", the one later in the map's order wins.
        if (nMode != 0 && spMode && ReadTileMode(*spMode, info))
            m_mapTileModes[nMode] = info;
    }
}

// Without a database, a settings table or a stored value the answer is false, which selects mode
// 0. spDb is held to the end so that the database outlives the use of the plain table pointer.
bool CKtvPokerMultiWindowTilingManager::ReadSettingTilingMode() const
{
    std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pSettings = spDb ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb) : nullptr;
    CKtvVariant value;
    if (!pSettings || !pSettings->GetValue(SETTING_TILING_MODE, value))
        return false;
    if (value.GetType() == CKtvVariant::Type::BOOL)
        return value.AsBool();
    return IsInteger(value) && value.AsInt64() != 0;
}

void CKtvPokerMultiWindowTilingManager::DestroyService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // Saving has to come before the grids are cleared, and the windows are detached while the
    // grids that list them still exist.
    SaveTilingConfiguration();
    for (auto& [key, upGrid] : m_mapGrids)
        DetachWindowsFromGrid(upGrid.get());
    m_mapGrids.clear();
    // The grids are let go, not removed by the user: a later save has nothing to clear in the file.
    m_bFileHoldsGrids = false;
    // With the map empty, mode 0 is gone too, so SetAndCacheCurrentTileModeInfo fails until
    // InitializeService has run again.
    m_mapTileModes.clear();
    m_nCurrentTileMode = 0;
    m_currentTileModeInfo = STileModeInfo{};
}

// Tiling places windows by position, which a pure Wayland session does not let a program do.
bool CKtvPokerMultiWindowTilingManager::IsTilingModeAllowed()
{
    return m_pDevice && m_pDevice->CanPlaceWindows();
}

bool CKtvPokerMultiWindowTilingManager::IsTilingModeActivated()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    // Tiling counts as active as soon as one grid exists, whichever monitor or mode it belongs to.
    return !m_mapGrids.empty();
}

bool CKtvPokerMultiWindowTilingManager::HandleActivationRequest(const CKtvVariant&)
{
    return false;
}

bool CKtvPokerMultiWindowTilingManager::OnLinkedModuleReady(CTilingLinkedModuleSet*)
{
    return false;
}

bool CKtvPokerMultiWindowTilingManager::SetAndCacheCurrentTileModeInfo(int32_t nMode)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    const auto it = m_mapTileModes.find(nMode);
    // An unknown mode leaves the current number and its cached info as they were, so the two stay
    // in step.
    if (it == m_mapTileModes.end())
        return false;
    m_nCurrentTileMode = nMode;
    m_currentTileModeInfo = it->second;
    return true;
}

bool CKtvPokerMultiWindowTilingManager::UpdateOpenedWindowsTileModePropertiesOnMonitor(
    const libzarn::SDeviceMonitorsInfo& monitor)
{
    std::vector<libzarn::IWindow*> vecWindows;
    GetWindowsOnSameMonitor(monitor.m_rcWorkArea, vecWindows);
    // One copy is taken for the whole loop, so these windows get the same mode even if the setting
    // changes meanwhile.
    const STileModeInfo info = GetCurrentTileModeInfo();
    for (libzarn::IWindow* pWindow : vecWindows)
        SetWindowTileModeProperties(pWindow, info);
    return true;
}

bool CKtvPokerMultiWindowTilingManager::UpdateOpenedWindowsTileModePropertiesOnAllMonitors()
{
    for (const libzarn::SDeviceMonitorsInfo& monitor : Monitors())
        UpdateOpenedWindowsTileModePropertiesOnMonitor(monitor);
    return true;
}

// The minimum size is set on every window. Aspect ratio and maximum are replaced only where the
// window already has one and the mode supplies one: a window reporting a ratio of 0 by 0 keeps its
// free shape.
void CKtvPokerMultiWindowTilingManager::SetWindowTileModeProperties(libzarn::IWindow* pWindow,
                                                                    const STileModeInfo& info)
{
    if (!pWindow)
        return;
    pWindow->SetWindowMinSize(info.m_sizeMinWindow);
    const libzarn::TSize<int> sizeRatio = pWindow->GetWindowContentAspectRatio();
    if (sizeRatio.width > 0 && sizeRatio.height > 0 && info.m_sizeAspectRatio.width > 0 &&
        info.m_sizeAspectRatio.height > 0)
        pWindow->SetWindowContentAspectRatio(info.m_sizeAspectRatio);
    const libzarn::TSize<int> sizeMax = pWindow->GetWindowMaxSize();
    if (info.m_sizeMaxWindow.width > 0 && info.m_sizeMaxWindow.height > 0 && sizeMax.width > 0 && sizeMax.height > 0)
        pWindow->SetWindowMaxSize(info.m_sizeMaxWindow);
}

int32_t CKtvPokerMultiWindowTilingManager::GetCurrentTileMode()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_nCurrentTileMode;
}

CKtvPokerMultiWindowTilingManager::STileModeInfo CKtvPokerMultiWindowTilingManager::GetCurrentTileModeInfo()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_currentTileModeInfo;
}

std::map<int32_t, CKtvPokerMultiWindowTilingManager::STileModeInfo> CKtvPokerMultiWindowTilingManager::GetTileModes()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_mapTileModes;
}

std::map<CKtvPokerMultiWindowTilingManager::SMonitorKey, CKtvPokerMultiWindowTilingManager::SGridConfigV2>
CKtvPokerMultiWindowTilingManager::GetGrids()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    std::map<SMonitorKey, SGridConfigV2> mapCopy;
    for (const auto& [key, upGrid] : m_mapGrids)
        mapCopy[key] = *upGrid;
    return mapCopy;
}

// Empty without a device, so a loop over the monitors then does nothing.
std::vector<libzarn::SDeviceMonitorsInfo> CKtvPokerMultiWindowTilingManager::Monitors() const
{
    std::vector<libzarn::SDeviceMonitorsInfo> vecMonitors;
    if (m_pDevice)
        m_pDevice->GetAvailableMonitorsInfo(vecMonitors);
    return vecMonitors;
}

bool CKtvPokerMultiWindowTilingManager::WorkAreaOf(libzarn::IWindow* pWindow, libzarn::TRect<int>& rcOut) const
{
    // Without a window or device the answer is false and rcOut is not written.
    return pWindow && m_pDevice && m_pDevice->GetMonitorWorkspaceByWindowPlacement(pWindow, rcOut);
}

} // namespace ktvpokerlib
