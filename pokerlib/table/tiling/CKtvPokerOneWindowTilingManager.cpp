/*
 * Keeps the settings and state of tiling game modules inside the one root window and answers
 * queries about them. InitializeService reads the configuration, follows the root window's resizes
 * and derives the tiler area, then the grid, then the cells. Messages and the stored user setting
 * switch tiling on or off through ActivateTiling. The state is shared under m_mutexTiler, a
 * recursive mutex, so locked methods may call each other, while the handlers shown here release it
 * before they start an activation or broadcast the status.
 */
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"

namespace ktvpokerlib {

namespace {

// Grid sides beyond this are taken as this many (the cells are one vector).
constexpr int MAX_GRID_SIDE = 16;

// The test relies on the order of the type enumeration: the numeric types have to stay together
// from BYTE to DOUBLE, with the integers ending at UINT64. A new type put in between would be
// accepted as a number.
bool IsNumber(const CKtvVariant& value)
{
    const int nKind = static_cast<int>(value.GetType());
    return nKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int>(CKtvVariant::Type::DOUBLE);
}

bool IsInteger(const CKtvVariant& value)
{
    const int nKind = static_cast<int>(value.GetType());
    return nKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int>(CKtvVariant::Type::UINT64);
}

// A vector [w, h] of two numbers with a positive ratio.
bool ReadRatio(const CKtvVariant* pValue, double& fOut)
{
    if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR || pValue->GetSize() != 2)
        return false;
    const CKtvVariant& w = *pValue->VectorAt(0);
    const CKtvVariant& h = *pValue->VectorAt(1);
    // Writing the test as !(x > 0.0) also rejects NaN, which x <= 0.0 would let through. For [16,
    // 9] the result is about 1.78. On failure fOut keeps its value.
    if (!IsNumber(w) || !IsNumber(h) || !(w.AsDouble() > 0.0) || !(h.AsDouble() > 0.0))
        return false;
    fOut = w.AsDouble() / h.AsDouble();
    return true;
}

// A missing or non-integer value leaves nOut as it was, so the member's earlier value serves as
// the default. Clamping to a million either way before the cast keeps large numbers from wrapping
// in 32 bits.
bool ReadInt(const CKtvVariant& block, const char* pszKey, int32_t& nOut)
{
    const CKtvVariant* pValue = block.GetFromMap(pszKey);
    if (!pValue || !IsInteger(*pValue))
        return false;
    nOut = static_cast<int32_t>(std::clamp<long long>(pValue->AsInt64(), -1000000, 1000000));
    return true;
}

// The smallest side is 2: 0, 1 and negative values all become 2, 3 stays 3, and 40 becomes 16.
int32_t GridSide(int32_t nValue)
{
    return nValue < 3 ? 2 : std::min(nValue, MAX_GRID_SIDE);
}

// Entries that are not integers are skipped. A null, a value that is not a vector, or an empty
// list allows no device.
bool DeviceTypeAllowed(const CKtvVariant* pAllowed, int nDeviceType)
{
    if (!pAllowed || pAllowed->GetType() != CKtvVariant::Type::VECTOR)
        return false;
    for (const auto& spType : pAllowed->AsVector())
        if (spType && IsInteger(*spType) && spType->AsInt64() == nDeviceType)
            return true;
    return false;
}

// Each step may yield null, for instance while the application is starting or shutting down, so
// the result has to be checked.
libzarn::IWindow* FindRootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pWindows ? pWindows->GetRootWindow() : nullptr;
}

} // namespace

// The database table and the service are optional: their pointers are set only when the lookup
// succeeds, and the settings methods check for null before use. A missing root window makes
// InitializeService refuse.
CKtvPokerOneWindowTilingManager::CKtvPokerOneWindowTilingManager() : m_pRootWindow(FindRootWindow())
{
    if (std::shared_ptr<IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pUserSettings = QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb);
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerJurisdictionService::IID, &pService))
        m_pJurisdiction = static_cast<IKtvPokerJurisdictionService*>(pService);
}

CKtvPokerOneWindowTilingManager::~CKtvPokerOneWindowTilingManager()
{
    StopFollowingModules();
    DestroyService();
}

// Messages from a display object go straight to the base class. Those without a sender are handled
// here first and then passed on to the base as well.
int CKtvPokerOneWindowTilingManager::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender)
        return CKtvPokerGameModulesTilingManagerBase::OnMessage(pSender, nId, data);
    switch (nId) {
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
        // The setting is read before the lock is taken, and ActivateTiling is called after it is
        // released, so neither runs under this method's lock.
        const bool bActivated = ReadUserActivationSetting();
        bool bChanged = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
            bChanged = bActivated != m_bActivatedByUser;
            m_bActivatedByUser = bActivated;
        }
        // The update may just report what HandleActivationRequest wrote itself. The flag already
        // matches then, and no second activation follows.
        if (bChanged)
            ActivateTiling(0, bActivated);
        break;
    }
    case ZRM_KTVPOKERLIB_JURISDICTION_STATE_CHANGED:
        // The resize handler is run without an event, so it must accept a null pointer.
        OnRootWindowResized(nullptr);
        break;
    case ZRM_KTVPOKERLIB_TILING_ACTIVATION_REQUEST:
        HandleActivationRequest(data);
        break;
    case ZRM_KTVPOKERLIB_TILING_ACTIVATE:
        ActivateTiling(0, false);
        break;
    default:
        break;
    }
    return CKtvPokerGameModulesTilingManagerBase::OnMessage(pSender, nId, data);
}

// False means that the service is not to be used: there is no one window mode manager or root
// window, or the configuration excludes this device. Nothing is listened to in that case.
bool CKtvPokerOneWindowTilingManager::InitializeService(const CKtvVariant& config)
{
    if (!CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager() || !m_pRootWindow)
        return false;
    if (!ReadConfiguration(config))
        return false;
    // The listener captures this, so the life token guards the call: once DestroyService has ended
    // it, a late resize no longer reaches the object.
    const CKtvLifeToken::Weak life = m_resizeLife.GetWeak();
    m_spResizeListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_RESIZE,
                                                         [this, life](libzarn::IEvent* pEvent) {
                                                             life.RunIfAlive([&] { OnRootWindowResized(pEvent); });
                                                         });
    m_pRootWindow->AddEventListener(m_spResizeListener);
    const bool bActivated = ReadUserActivationSetting();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        m_bActivatedByUser = bActivated;
        // The order matters: the grid is chosen from the size of the tiler area, so that area has
        // to be computed first. The cells start as null pointers, meaning empty.
        CalculateTilerViewParams();
        m_ptGrid = GetGridSizeByViewportSize(m_rcTiler.right - m_rcTiler.left, m_rcTiler.bottom - m_rcTiler.top);
        CalculateSlotViewParams();
        m_vecCells.assign(GetDefinedMaxCellsCount(), nullptr);
    }
    // The announcement is posted after the lock is released and when grid and cells are ready, so
    // a receiver can query them.
    m_pRootWindow->PostDisplayObjectMessage({}, ZRM_KTVPOKERLIB_ONE_WINDOW_TILING_SERVICE_INITIALIZED, CKtvVariant());
    return true;
}

bool CKtvPokerOneWindowTilingManager::ReadConfiguration(const CKtvVariant& config)
{
    const CKtvVariant* pBlock = config.GetType() == CKtvVariant::Type::MAP ? config.GetFromMap(CONFIG_BLOCK) : nullptr;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const int nDeviceType = pDevice ? pDevice->GetDeviceType() : 0;
    // Without a configuration block, tiling is available only on desktop devices or on the one
    // system type named here, and the members keep their defaults.
    if (!pBlock || pBlock->GetType() != CKtvVariant::Type::MAP)
        return nDeviceType == libzarn::IDevice::DEVICE_TYPE_DESKTOP ||
               (pDevice && pDevice->GetOSType() == OS_TYPE_TILING_BY_DEFAULT);
    // A missing key puts no limit on the device type. A key that is present but holds no usable
    // list refuses every device.
    if (pBlock->KeyExists("allowedDeviceTypes") && !DeviceTypeAllowed(pBlock->GetFromMap("allowedDeviceTypes"),
                                                                      nDeviceType))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    ReadRatio(pBlock->GetFromMap("min_no_correction_aspect_ratio"), m_fMinAspectRatio);
    ReadRatio(pBlock->GetFromMap("max_no_correction_aspect_ratio"), m_fMaxAspectRatio);
    ReadInt(*pBlock, "min_modules_count_for_tiling_activation", m_nMinModulesForTiling);
    // The side is limited only when a value was read, so a default is not changed by GridSide.
    if (ReadInt(*pBlock, "tiling_grid_rows_count", m_nDefinedRows))
        m_nDefinedRows = GridSide(m_nDefinedRows);
    if (ReadInt(*pBlock, "tiling_grid_columns_count", m_nDefinedColumns))
        m_nDefinedColumns = GridSide(m_nDefinedColumns);
    ReadInt(*pBlock, "min_viewport_width", m_nMinViewportWidth);
    ReadInt(*pBlock, "min_viewport_height", m_nMinViewportHeight);
    const CKtvVariant* pGrids = pBlock->GetFromMap("dynamicTilingGridDef");
    if (pGrids && pGrids->GetType() == CKtvVariant::Type::VECTOR)
        for (const auto& spGrid : pGrids->AsVector())
            if (spGrid && spGrid->GetType() == CKtvVariant::Type::MAP)
                m_vecDynamicGrids.push_back(spGrid);
    return true;
}

void CKtvPokerOneWindowTilingManager::DestroyService()
{
    // The life token ends first, so that a resize arriving during the removal does nothing.
    m_resizeLife.End();
    // The stored pointer is used only if it is still the application's present root window.
    // Otherwise that window may be gone, and just the listener is released.
    if (m_spResizeListener && m_pRootWindow && FindRootWindow() == m_pRootWindow)
        m_pRootWindow->RemoveEventListener(m_spResizeListener);
    m_spResizeListener.reset();
}

// Both a bool and an integer are understood, with any integer but 0 meaning on. A missing table, a
// missing value or another type counts as off.
bool CKtvPokerOneWindowTilingManager::ReadUserActivationSetting() const
{
    CKtvVariant value;
    if (!m_pUserSettings || !m_pUserSettings->GetValue(USER_ACTIVATION_SETTINGS_KEY, value))
        return false;
    if (value.GetType() == CKtvVariant::Type::BOOL)
        return value.AsBool();
    return IsInteger(value) && value.AsInt64() != 0;
}

void CKtvPokerOneWindowTilingManager::WriteUserActivationSetting(bool bActivated)
{
    if (!m_pUserSettings)
        return;
    CKtvVariant changes;
    changes.AddToMap(USER_ACTIVATION_SETTINGS_KEY, bActivated);
    m_pUserSettings->UpdateSettings(changes, true);
}

// Landscape is assumed when there is no device object.
libzarn::IDevice::eDeviceOrientation CKtvPokerOneWindowTilingManager::GetOrientation() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// Only an explicit bool false switches tiling off. A request without the key, or with another type
// such as the integer 0, switches it on. Without an integer game id, 0 is passed on.
bool CKtvPokerOneWindowTilingManager::HandleActivationRequest(const CKtvVariant& request)
{
    const CKtvVariant* pActivate =
        request.GetType() == CKtvVariant::Type::MAP ? request.GetFromMap("activate") : nullptr;
    const bool bActivate = !pActivate || pActivate->GetType() != CKtvVariant::Type::BOOL || pActivate->AsBool();
    const CKtvVariant* pGameId =
        request.GetType() == CKtvVariant::Type::MAP ? request.GetFromMap("gameModuleId") : nullptr;
    const int64_t nGameId = pGameId && IsInteger(*pGameId) ? pGameId->AsInt64() : 0;
    bool bChanged = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        bChanged = bActivate != m_bActivatedByUser;
        // The flag is set before the setting is written, so that a settings update caused by the
        // write finds nothing changed.
        m_bActivatedByUser = bActivate;
    }
    if (bChanged)
        WriteUserActivationSetting(bActivate);
    // The activation runs even when the flag was already as requested. Only the write to the
    // settings depends on a change.
    ActivateTiling(nGameId, bActivate);
    return true;
}

// The values are copied under one lock, so they fit together, and are broadcast after its release,
// so receivers do not run under it.
void CKtvPokerOneWindowTilingManager::SendTilingStatus()
{
    CKtvVariant status;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
        status.AddToMap("IsAvailableToSwitch", CanTile());
        status.AddToMap("IsTilingActive", m_bTilingActive);
        status.AddToMap("IsActivatedByUser", m_bActivatedByUser);
    }
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_TILING_STATUS, status);
}

libzarn::TPoint<int> CKtvPokerOneWindowTilingManager::GetTilingGrid(int64_t)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_ptGrid;
}

// Zero columns stand for no usable grid.
bool CKtvPokerOneWindowTilingManager::IsTilingModeAllowed()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_ptGrid.x != 0;
}

// Both flags are needed: tiling may be wanted by the user and yet not be running, or the other way
// round. IsTilingActive and IsActivatedByUser report them separately.
bool CKtvPokerOneWindowTilingManager::IsTilingModeActivated()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_bTilingActive && m_bActivatedByUser;
}

bool CKtvPokerOneWindowTilingManager::IsTilerAreaVisible()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_bTilerAreaVisible;
}

// Repeating the present state does nothing, so the module stages are touched only on a real
// change.
void CKtvPokerOneWindowTilingManager::ShowTilerArea(bool bVisible)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    if (bVisible == m_bTilerAreaVisible)
        return;
    m_bTilerAreaVisible = bVisible;
    ShowTiledGrid(bVisible);
}

// Empty cells are null and are skipped. The remembered visibility is not changed here, so only
// ShowTilerArea keeps flag and stages in step.
void CKtvPokerOneWindowTilingManager::ShowTiledGrid(bool bVisible)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    for (CTilingLinkedModuleSet* pSet : m_vecCells)
        if (pSet)
            pSet->SetModulesStagesVisibility(bVisible);
}

libzarn::TRect<int> CKtvPokerOneWindowTilingManager::GetTilerRect()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_rcTiler;
}

libzarn::TPoint<int> CKtvPokerOneWindowTilingManager::GetCellSize()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_ptCellSize;
}

// The vector is a copy, but its pointers still refer to the manager's own module sets, and empty
// cells appear as null. The lock no longer protects them once this returns.
std::vector<CTilingLinkedModuleSet*> CKtvPokerOneWindowTilingManager::GetCells()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_vecCells;
}

int64_t CKtvPokerOneWindowTilingManager::GetPlacedCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_nPlacedCount;
}

bool CKtvPokerOneWindowTilingManager::IsTilingActive()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_bTilingActive;
}

bool CKtvPokerOneWindowTilingManager::IsActivatedByUser()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTiler);
    return m_bActivatedByUser;
}

} // namespace ktvpokerlib
