// The platform half of the device description: identifier, system text, reachability, screens, locale,
// clipboard and UUIDs, answered by the platform services through the stand-in layer.
#include "framework/app/CDevice.h"

#include <optional>
#include <string>

#include <standin/backend.h>
#include <standin/sys.h>
#include <standin/ui/Screen.h>
#include <standin/ui/Window.h>

#include "framework/base/FloatToInt.h"
#include "framework/platform/osx/CWindow.h"

#include "shared/text/KtvStringUtils.h"

namespace libzarn {

// Asks the backend afresh on each call, since nothing here caches the answer.
bool CDevice::CanPlaceWindows()
{
    return standin::ActiveBackendPlacesWindows();
}

// The serial number is fetched once and kept. If the platform has none, the cached string stays
// empty and the next call asks again; the result is true either way, so a caller must test out for
// emptiness.
bool CDevice::GetDeviceUDID(TKtvString<char>& out)
{
    std::lock_guard<std::mutex> lock(m_mtxCaches);
    if (m_strDeviceUDID.empty()) {
        if (std::optional<std::string> serial = standin::sys::PlatformSerialNumber())
            m_strDeviceUDID = *serial;
    }
    out = m_strDeviceUDID;
    return true;
}

// Filled on first use under the same mutex as the identifier and the clipboard text, then served
// from the cache.
bool CDevice::GetOperationSystemInfo(TKtvString<char>& out)
{
    std::lock_guard<std::mutex> lock(m_mtxCaches);
    if (m_strOperationSystemInfo.empty())
        m_strOperationSystemInfo = standin::sys::OperatingSystemVersionString();
    out = m_strOperationSystemInfo;
    return true;
}

bool CDevice::IsConnectedToNetwork()
{
    // No flags at all counts as offline, and so does a route that still needs a connection to be
    // made, even when it is marked reachable.
    const std::optional<standin::sys::ReachabilityFlags> flags = standin::sys::ReachabilityForAnyIPv4();
    if (!flags || flags->connectionRequired)
        return false;
    return flags->reachable;
}

namespace {

// A platform rectangle as (origin x, origin y, origin x + width, origin y + height), each truncated toward zero.
TRect<int> ToRect(const standin::Rect& rect)
{
    // The far edges are summed before truncation: x 10.5 with width 100.7 gives left 10 and right
    // 111, where truncating each term first would give 110.
    return TRect<int>(TruncateFloatToInt(static_cast<float>(rect.origin.x)),
                      TruncateFloatToInt(static_cast<float>(rect.origin.y)),
                      TruncateFloatToInt(static_cast<float>(rect.origin.x + rect.size.width)),
                      TruncateFloatToInt(static_cast<float>(rect.origin.y + rect.size.height)));
}

} // namespace

std::vector<CDevice::SPlatformScreen> CDevice::QueryScreens()
{
    std::vector<SPlatformScreen> screens;
    for (const std::shared_ptr<standin::ui::Screen>& screen : standin::ui::Screen::Screens()) {
        if (screen)
            screens.push_back(SPlatformScreen{ToRect(screen->Frame()), ToRect(screen->VisibleFrame())});
    }
    return screens;
}

bool CDevice::QueryWindowScreen(IWindow* window, bool workArea, TRect<int>& out)
{
    // Only a native window lies on a screen.
    auto* pWindow = dynamic_cast<CWindow*>(window);
    // The handle is a void pointer made from a ui::Window pointer in CWindow::GetWindowHandle, so
    // it must be cast back to exactly that type.
    auto* pNative = pWindow ? static_cast<standin::ui::Window*>(pWindow->GetWindowHandle()) : nullptr;
    if (!pNative)
        return false;
    const std::shared_ptr<standin::ui::Screen> screen = pNative->GetScreen();
    // A native window that is on no screen still succeeds, with an empty rectangle; false is kept
    // for windows without a native half.
    out = screen ? ToRect(workArea ? screen->VisibleFrame() : screen->Frame()) : TRect<int>(0, 0, 0, 0);
    return true;
}

int CDevice::QueryMainScreenDPI()
{
    const std::shared_ptr<standin::ui::Screen> main = standin::ui::Screen::Main();
    if (!main)
        return DEFAULT_SCREEN_DPI;
    return DensityFromScreenSize(main->Frame().size.width, main->PhysicalSizeMM().width);
}

void CDevice::GetDeviceLocale(TKtvString<char>& out)
{
    // Only the first entry of the preference list counts; an empty list yields an empty locale.
    const std::vector<std::string> languages = standin::sys::PreferredLanguages();
    out = languages.empty() ? TKtvString<char>() : LocaleFromLanguage(languages.front());
}

void CDevice::CopyTextToClipboard(const char* utf8)
{
    // Null or empty text leaves both the pasteboard and the cached text as they were.
    if (!utf8 || !*utf8)
        return;
    std::lock_guard<std::mutex> lock(m_mtxCaches);
    m_strClipboardText.clear();
    standin::sys::Pasteboard& pasteboard = standin::sys::Pasteboard::General();
    pasteboard.DeclareStringType();
    pasteboard.SetString(utf8);
}

void CDevice::CopyTextToClipboard(const wchar_t* text)
{
    if (!text || !*text)
        return;
    // Converted before the lock is taken, so the mutex is held only for the cache and the
    // pasteboard.
    const TKtvString<char> utf8 = KtvWideString2String(std::wstring(text));
    std::lock_guard<std::mutex> lock(m_mtxCaches);
    m_strClipboardText.clear();
    standin::sys::Pasteboard& pasteboard = standin::sys::Pasteboard::General();
    pasteboard.DeclareStringType();
    pasteboard.SetString(utf8);
}

// The pointer returned belongs to this object and is never null. The next read or non-empty copy
// clears the buffer behind it, so a caller that needs the text for longer must copy it.
const wchar_t* CDevice::GetTextFromClipboard()
{
    std::lock_guard<std::mutex> lock(m_mtxCaches);
    m_strClipboardText.clear();
    if (std::optional<std::string> text = standin::sys::Pasteboard::General().String())
        m_strClipboardText = KtvString2WideString(*text);
    return m_strClipboardText.c_str();
}

TKtvString<char> CDevice::GenerateNewUUID()
{
    return TKtvString<char>(standin::sys::NewUUIDString());
}

} // namespace libzarn
