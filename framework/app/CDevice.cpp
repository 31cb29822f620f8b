// The portable half of the device description: the singleton, the fixed answers of a desktop, and the monitor,
// locale and density rules applied to what the platform half reports.
#include "framework/app/CDevice.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <new>

#include "framework/base/FloatToInt.h"

namespace libzarn {

CDevice* CDevice::m_spDeviceSingleton = nullptr;
std::mutex CDevice::ms_mutexSingleton;

namespace {
// The made device for the lock-free look-up of every later call (the lock only guards the making).
std::atomic<CDevice*> g_spMadeDevice{nullptr};
} // namespace

CDevice* CDevice::GetInstance()
{
    // The acquire load pairs with the release store at the end of the constructor, so a thread
    // that sees the pointer also sees the density stored before it.
    if (CDevice* pDevice = g_spMadeDevice.load(std::memory_order_acquire))
        return pDevice;
    std::lock_guard<std::mutex> lock(ms_mutexSingleton);
    // Checked again under the lock because another thread may have made the device while this one
    // waited. If the allocation fails, no constructor runs, the result is null and the next call
    // tries again.
    if (!m_spDeviceSingleton)
        new (std::nothrow) CDevice(); // registers itself
    return m_spDeviceSingleton;
}

CDevice::CDevice()
{
    assert(!m_spDeviceSingleton);
    m_spDeviceSingleton = this;
    // Runs while GetInstance holds the non-recursive mutex and before the pointer is published, so
    // the query must not call GetInstance itself.
    m_nMainScreenDPI = QueryMainScreenDPI();
    g_spMadeDevice.store(this, std::memory_order_release);
}

CDevice::~CDevice()
{
    assert(this == m_spDeviceSingleton);
    g_spMadeDevice.store(nullptr, std::memory_order_release);
    m_spDeviceSingleton = nullptr;
}

bool CDevice::IsGeoLocationServiceAvailable()
{
    return true;
}

bool CDevice::IsGeoLocationServiceEnabled()
{
    return true;
}

int CDevice::GetOSType()
{
    return OS_TYPE_DESKTOP;
}

// Zero means not forced, in both overrides, so storing 0 brings the desktop answer back.
std::atomic<int> CDevice::ms_nDeviceTypeOverride{0};
std::atomic<int> CDevice::ms_nDeviceOrientationOverride{0};

int CDevice::GetDeviceType()
{
    const int forced = ms_nDeviceTypeOverride.load();
    return forced != 0 ? forced : DEVICE_TYPE_DESKTOP;
}

void CDevice::SetDeviceTypeForTesting(int deviceType)
{
    ms_nDeviceTypeOverride = deviceType;
}

bool CDevice::IsConnectedToNetworkByLAN()
{
    return true;
}

bool CDevice::IsConnectedToNetworkByWiFi()
{
    return false;
}

bool CDevice::IsConnectedToNetworkByMobileService()
{
    return false;
}

unsigned int CDevice::GetMainScreenDPI()
{
    return static_cast<unsigned int>(m_nMainScreenDPI);
}

void CDevice::SetKeepScreenOn(bool)
{
}

IDevice::eDeviceOrientation CDevice::GetDeviceOrientation()
{
    const int forced = ms_nDeviceOrientationOverride.load();
    // The forced number is cast unchecked, so it has to be a value of the enumeration.
    return forced != 0 ? static_cast<eDeviceOrientation>(forced) : DEVICE_ORIENTATION_LANDSCAPE;
}

void CDevice::SetDeviceOrientationForTesting(int orientation)
{
    ms_nDeviceOrientationOverride = orientation;
}

void CDevice::SetDeviceOrientationLock(eDeviceOrientation)
{
}

bool CDevice::IsFingerprintAuthenticationServiceAvailable()
{
    return false;
}

int CDevice::GetPhysicalScreensNumber()
{
    return static_cast<int>(QueryScreens().size());
}

bool CDevice::GetMonitorPositionByRect(const TRect<int>& rect, TRect<int>& out)
{
    return FindScreenContaining(QueryScreens(), rect, false, out);
}

bool CDevice::GetMonitorWorkspaceByRect(const TRect<int>& rect, TRect<int>& out)
{
    return FindScreenContaining(QueryScreens(), rect, true, out);
}

bool CDevice::GetMonitorPositionByWindowPlacement(IWindow* window, TRect<int>& out)
{
    return QueryWindowScreen(window, false, out);
}

bool CDevice::GetMonitorWorkspaceByWindowPlacement(IWindow* window, TRect<int>& out)
{
    return QueryWindowScreen(window, true, out);
}

bool CDevice::GetAvailableMonitorsInfo(std::vector<SDeviceMonitorsInfo>& list)
{
    // Entries already in the list are kept and sorted together with the new ones; with no screens
    // the answer is still true.
    AppendMonitorsInfo(QueryScreens(), list);
    return true;
}

void CDevice::AppendMonitorsInfo(const std::vector<SPlatformScreen>& screens, std::vector<SDeviceMonitorsInfo>& list)
{
    for (size_t i = 0; i < screens.size(); ++i) {
        SDeviceMonitorsInfo info;
        // Numbered before the sort, so the index keeps the screen's place in the platform's order,
        // not its place in the sorted list.
        info.m_nIndex = static_cast<int>(i);
        info.m_rcMonitor = screens[i].m_rcFrame;
        info.m_rcWorkArea = screens[i].m_rcVisibleFrame;
        list.push_back(info);
    }
    // Flagged monitors first, then left to right, and lower before higher when they are stacked.
    std::stable_sort(list.begin(), list.end(), [](const SDeviceMonitorsInfo& a, const SDeviceMonitorsInfo& b) {
        if (a.m_bFirstInList != b.m_bFirstInList)
            return a.m_bFirstInList;
        if (a.m_rcWorkArea.left != b.m_rcWorkArea.left)
            return a.m_rcWorkArea.left < b.m_rcWorkArea.left;
        return a.m_rcWorkArea.top < b.m_rcWorkArea.top;
    });
}

bool CDevice::FindScreenContaining(const std::vector<SPlatformScreen>& screens, const TRect<int>& rect, bool workArea,
                                   TRect<int>& out)
{
    for (const SPlatformScreen& screen : screens) {
        const TRect<int>& area = workArea ? screen.m_rcVisibleFrame : screen.m_rcFrame;
        // Only the top left corner of the rectangle counts, and right and bottom are exclusive:
        // with screens spanning 0 to 1440 and 1440 to 3360, a left of 1440 belongs to the second.
        // In work area mode a corner inside the frame but outside the visible part matches nothing
        // on that screen.
        if (rect.left >= area.left && rect.left < area.right && rect.top >= area.top && rect.top < area.bottom) {
            out = area;
            return true;
        }
    }
    // Here the output rectangle is left as the caller passed it.
    return false;
}

TKtvString<char> CDevice::LocaleFromLanguage(const std::string& language)
{
    TKtvString<char> locale(language);
    // Only the third character is looked at: "en-US" becomes "en_US", "zh-Hans-CN" becomes
    // "zh_Hans-CN", while "en" and "fil-PH" stay as they are.
    if (locale.size() > 2 && locale[2] == '-')
        locale[2] = '_';
    return locale;
}

int CDevice::DensityFromScreenSize(double widthInPoints, double widthInMillimetres)
{
    // Written as a negation so that NaN takes the default too, along with zero and negative
    // widths.
    if (!(widthInMillimetres > 0.0))
        return DEFAULT_SCREEN_DPI;
    // 25.4 as the platform stores it, a single-precision value, used in double arithmetic.
    const double millimetresPerInch = static_cast<double>(25.4f);
    // For example, 1440 points across 286 mm give about 127.89, cut to 127 on return. The
    // single-precision factor is slightly below 25.4, so 100 points across 25.4 mm give 99, not
    // 100.
    const double dpi = widthInPoints / widthInMillimetres * millimetresPerInch;
    // Rejects NaN, results that would be cut to 0, and those above the largest int, whose
    // conversion would be undefined.
    if (!(dpi >= 1.0) || dpi > 2147483647.0)
        return DEFAULT_SCREEN_DPI;
    return static_cast<int>(dpi);
}

} // namespace libzarn
