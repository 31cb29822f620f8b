#pragma once
// The process-wide device description behind IDevice, created on first use; a second instance is a
// programming error. Without a screen that reports its physical size the density stays at 96 dots per inch.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/IDevice.h"

namespace libzarn {

class CDevice : public IDevice {
public:
    // The density assumed when the screen does not report its physical size.
    static constexpr int DEFAULT_SCREEN_DPI = 96;

    // The instance, created on first use; null when it cannot be allocated.
    static CDevice* GetInstance();

    CDevice();
    ~CDevice() override;

    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    bool GetDeviceUDID(TKtvString<char>& out) override;
    bool IsGeoLocationServiceAvailable() override;
    bool IsGeoLocationServiceEnabled() override;
    int GetOSType() override;
    bool GetOperationSystemInfo(TKtvString<char>& out) override;
    // The desktop type, unless a test asked for another.
    int GetDeviceType() override;
    // For tests: the type GetDeviceType answers from now on (a touch type runs the touch and fling paths); 0
    // restores the desktop answer. Objects read the type when they are made.
    static void SetDeviceTypeForTesting(int deviceType);
    // For tests: the orientation GetDeviceOrientation answers from now on (1 portrait); 0 restores landscape.
    static void SetDeviceOrientationForTesting(int orientation);
    bool IsConnectedToNetwork() override;
    bool IsConnectedToNetworkByLAN() override;
    bool IsConnectedToNetworkByWiFi() override;
    bool IsConnectedToNetworkByMobileService() override;
    int GetPhysicalScreensNumber() override;
    bool GetMonitorPositionByWindowPlacement(IWindow* window, TRect<int>& out) override;
    bool GetMonitorPositionByRect(const TRect<int>& rect, TRect<int>& out) override;
    bool GetMonitorWorkspaceByWindowPlacement(IWindow* window, TRect<int>& out) override;
    bool GetMonitorWorkspaceByRect(const TRect<int>& rect, TRect<int>& out) override;
    bool GetAvailableMonitorsInfo(std::vector<SDeviceMonitorsInfo>& list) override;
    // Whether windows go where the program puts them: false on a Wayland display, whose compositor alone places
    // windows (under XWayland, with an X display, they are placed as on X11).
    bool CanPlaceWindows();
    unsigned int GetMainScreenDPI() override;
    void GetDeviceLocale(TKtvString<char>& out) override;
    void SetKeepScreenOn(bool keepOn) override;
    eDeviceOrientation GetDeviceOrientation() override;
    void SetDeviceOrientationLock(eDeviceOrientation orientation) override;
    bool IsFingerprintAuthenticationServiceAvailable() override;
    void CopyTextToClipboard(const char* utf8) override;
    void CopyTextToClipboard(const wchar_t* text) override;
    const wchar_t* GetTextFromClipboard() override;
    TKtvString<char> GenerateNewUUID() override;

protected:
    // A screen as the platform describes it, in screen points (origin lower-left of the main screen, y up).
    struct SPlatformScreen {
        TRect<int> m_rcFrame;
        TRect<int> m_rcVisibleFrame;
    };

    // Appends one record per screen, numbered in the platform's order, then sorts the whole list.
    static void AppendMonitorsInfo(const std::vector<SPlatformScreen>& screens, std::vector<SDeviceMonitorsInfo>& list);
    // The frame (or the visible frame) of the first screen that contains the rectangle's first corner, lower edges
    // included and upper edges excluded.
    static bool FindScreenContaining(const std::vector<SPlatformScreen>& screens, const TRect<int>& rect,
                                     bool workArea, TRect<int>& out);
    // A preferred language as the locale text: '-' as the third character becomes '_'.
    static TKtvString<char> LocaleFromLanguage(const std::string& language);
    // Points across the screen per physical inch, truncated; the default when the physical width is unknown.
    static int DensityFromScreenSize(double widthInPoints, double widthInMillimetres);

    // Platform services: the screens in the platform's order, the screen of a window, and the main screen's
    // density (the default when there is no main screen or it does not report its physical size).
    static std::vector<SPlatformScreen> QueryScreens();
    static bool QueryWindowScreen(IWindow* window, bool workArea, TRect<int>& out);
    static int QueryMainScreenDPI();

private:

    static CDevice* m_spDeviceSingleton;
    static std::atomic<int> ms_nDeviceTypeOverride;
    static std::atomic<int> ms_nDeviceOrientationOverride;
    static std::mutex ms_mutexSingleton;

    TKtvString<char> m_strDeviceUDID;
    TKtvString<char> m_strOperationSystemInfo;
    int m_nMainScreenDPI = DEFAULT_SCREEN_DPI;
    TKtvString<wchar_t> m_strClipboardText;
    // Several threads may ask for the caches at once; the first fills them.
    std::mutex m_mtxCaches;
};

} // namespace libzarn
