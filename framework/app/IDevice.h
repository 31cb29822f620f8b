#pragma once
// The description of the machine the program runs on: identity, system, network, monitors, screen density,
// locale, clipboard and fresh UUIDs. Operations that only mean something on phones answer constants.

#include <vector>

#include "framework/app/SDeviceMonitorsInfo.h"
#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IWindow;

class IDevice {
public:
    // The only orientation a desktop reports is landscape.
    enum eDeviceOrientation : int {
        DEVICE_ORIENTATION_LANDSCAPE = 2,
    };
    // Kinds of device; every kind but the desktop is treated as a touch device.
    static constexpr int DEVICE_TYPE_DESKTOP = 1;
    // The operating system family this build answers.
    static constexpr int OS_TYPE_DESKTOP = 2;

    virtual ~IDevice() = default;

    // A stable identifier of the machine (empty when the platform has none); always true.
    virtual bool GetDeviceUDID(TKtvString<char>& out) = 0;
    virtual bool IsGeoLocationServiceAvailable() = 0;
    virtual bool IsGeoLocationServiceEnabled() = 0;
    virtual int GetOSType() = 0;
    // The operating-system text; always true.
    virtual bool GetOperationSystemInfo(TKtvString<char>& out) = 0;
    virtual int GetDeviceType() = 0;
    // Whether a network route exists at all.
    virtual bool IsConnectedToNetwork() = 0;
    virtual bool IsConnectedToNetworkByLAN() = 0;
    virtual bool IsConnectedToNetworkByWiFi() = 0;
    virtual bool IsConnectedToNetworkByMobileService() = 0;
    virtual int GetPhysicalScreensNumber() = 0;
    // The rectangle or work area of the screen that holds the window, or that contains the rectangle's first corner.
    virtual bool GetMonitorPositionByWindowPlacement(IWindow* window, TRect<int>& out) = 0;
    virtual bool GetMonitorPositionByRect(const TRect<int>& rect, TRect<int>& out) = 0;
    virtual bool GetMonitorWorkspaceByWindowPlacement(IWindow* window, TRect<int>& out) = 0;
    virtual bool GetMonitorWorkspaceByRect(const TRect<int>& rect, TRect<int>& out) = 0;
    // Appends one record per screen and sorts the whole list (left to right, lower before higher); always true.
    virtual bool GetAvailableMonitorsInfo(std::vector<SDeviceMonitorsInfo>& list) = 0;
    // Dots per inch of the main screen.
    virtual unsigned int GetMainScreenDPI() = 0;
    // The user's first preferred language with '_' as its third character when that was '-' ("en_GB").
    virtual void GetDeviceLocale(TKtvString<char>& out) = 0;
    virtual void SetKeepScreenOn(bool keepOn) = 0;
    virtual eDeviceOrientation GetDeviceOrientation() = 0;
    virtual void SetDeviceOrientationLock(eDeviceOrientation orientation) = 0;
    virtual bool IsFingerprintAuthenticationServiceAvailable() = 0;
    // Put the text on the general clipboard as plain text; a null or empty text is ignored.
    virtual void CopyTextToClipboard(const char* utf8) = 0;
    virtual void CopyTextToClipboard(const wchar_t* text) = 0;
    // The clipboard's plain text, held by the device until its next clipboard call (empty when it holds none).
    virtual const wchar_t* GetTextFromClipboard() = 0;
    // A new random UUID: 36 characters, upper-case hex digits in groups of 8-4-4-4-12.
    virtual TKtvString<char> GenerateNewUUID() = 0;
};

} // namespace libzarn
