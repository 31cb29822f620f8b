#include "framework/platform/osx/OSXInputTranslation.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <standin/ui/Event.h>
#include <standin/ui/View.h>
#include <standin/ui/Window.h>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindowsHost.h"
#include "framework/window/IWindowsManager.h"

namespace libzarn {

namespace {

namespace mf = standin::ui::ModifierFlags;

// Index: native key code; value: Windows virtual-key code (0 = none).
constexpr std::array<uint8_t, 128> KEY_CODES = {
    65,  83,  68,  70,  72,  71,  90,  88,  67,  86,  192, 66,  81,  87,  69,  82,  // 0-15
    89,  84,  49,  50,  51,  52,  54,  53,  187, 57,  55,  189, 56,  48,  221, 79,  // 16-31
    85,  219, 73,  80,  13,  76,  74,  222, 75,  186, 220, 188, 191, 78,  77,  190, // 32-47
    9,   32,  192, 8,   0,   27,  93,  91,  160, 20,  164, 162, 161, 165, 163, 0,   // 48-63
    128, 110, 0,   106, 0,   107, 0,   12,  175, 174, 173, 111, 13,  0,   109, 129, // 64-79
    130, 187, 96,  97,  98,  99,  100, 101, 102, 103, 131, 104, 105, 0,   0,   0,   // 80-95
    116, 117, 118, 114, 119, 120, 0,   122, 0,   124, 127, 125, 0,   121, 0,   123, // 96-111
    0,   126, 45,  36,  33,  46,  115, 35,  113, 34,  112, 37,  39,  40,  38,  0,   // 112-127
};

constexpr int KEY_RETURN = 13;

bool HasFlag(const standin::ui::Event& event, uint64_t flag)
{
    return (event.modifierFlags & flag) != 0;
}

void AddModifiers(CKtvVariant& message, const standin::ui::Event& event)
{
    message.AddToMap("shift", HasFlag(event, mf::Shift));
    message.AddToMap("ctrl", HasFlag(event, mf::Control));
    message.AddToMap("alt", HasFlag(event, mf::Option));
    message.AddToMap("cmd", HasFlag(event, mf::Command));
}

// The code points of the event's characters, surrogate pairs joined into their full 32-bit values; an unpaired
// surrogate is dropped, since it stands for no character.
std::vector<int> CodePointsOf(const standin::ui::Event& event)
{
    std::vector<int> points;
    const std::u16string& units = event.characters;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((static_cast<int>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            points.push_back(static_cast<int>(unit));
        }
    }
    return points;
}

// The character a code point types: none for control characters and the private-use units function keys carry.
int Printable(int point)
{
    if (point < 0x20 || point == 0x7F || (point >= 0xE000 && point <= 0xF8FF))
        return 0;
    return point;
}

double RoundDelta(double delta)
{
    return std::floor(delta + 0.5);
}

} // namespace

int WindowsKeyCodeForKeyCode(uint16_t nativeKeyCode)
{
    return nativeKeyCode < KEY_CODES.size() ? KEY_CODES[nativeKeyCode] : 0;
}

int SendOSMessageToWindowsManager(const CKtvVariant& message)
{
    IWindowsHost* pHost = IWindowsHost::Get();
    IWindowsManager* pManager = pHost ? pHost->GetWindowsManager() : nullptr;
    return pManager ? pManager->HandleOSMessage(message) : -1;
}

CKtvVariant BuildPointerMessage(const standin::ui::Event& event, int message)
{
    double contentHeight = 0;
    if (event.window) {
        if (std::shared_ptr<standin::ui::View> spView = event.window->ContentView())
            contentHeight = spView->Frame().size.height;
    }
    CKtvVariant map;
    map.AddToMap("window", static_cast<void*>(event.window));
    map.AddToMap("message", message);
    // The content view counts rows from the bottom; system messages count them from the top.
    map.AddToMap("x", static_cast<int>(event.locationInWindow.x));
    map.AddToMap("y", static_cast<int>(contentHeight - event.locationInWindow.y - 1));
    AddModifiers(map, event);
    return map;
}

void ProcessOSXScrollWheelEvent(const standin::ui::Event& event)
{
    if (event.deltaY == 0 && event.deltaX == 0)
        return;
    CKtvVariant map = BuildPointerMessage(event, ZRM_MOUSE_WHEEL);
    map.AddToMap("delta", RoundDelta(event.deltaY));
    map.AddToMap("deltaX", RoundDelta(event.deltaX));
    map.AddToMap("deltaZ", RoundDelta(event.deltaZ));
    SendOSMessageToWindowsManager(map);
}

void ProcessOSXKeyBoardEvent(const standin::ui::Event& event)
{
    const bool bDown = event.type == standin::ui::EventType::KeyDown;
    const int nKey = WindowsKeyCodeForKeyCode(event.keyCode);
    const std::vector<int> points = CodePointsOf(event);
    const int nChar = points.empty() ? 0 : Printable(points.front());
    CKtvVariant map;
    map.AddToMap("window", static_cast<void*>(event.window));
    map.AddToMap("message", bDown ? ZRM_KEY_DOWN : ZRM_KEY_UP);
    map.AddToMap("autorepeat", event.isARepeat);
    map.AddToMap("key", nKey);
    map.AddToMap("nativeKey", static_cast<unsigned short>(event.keyCode));
    map.AddToMap("char", nChar);
    AddModifiers(map, event);
    map.AddToMap("capslock", HasFlag(event, mf::CapsLock));
    map.AddToMap("numlock", HasFlag(event, mf::NumLock));
    SendOSMessageToWindowsManager(map);
    if (!bDown)
        return;
    // Return is typed as a character although its own character is a control code.
    const int nTyped = nKey == KEY_RETURN ? KEY_RETURN : nChar;
    if (nTyped != 0) {
        // The queue kept its own copy of the map, so the same map can carry the character message.
        map.AddToMap("message", ZRM_KEY_CHAR);
        map.AddToMap("key", nTyped);
        SendOSMessageToWindowsManager(map);
    }
    // Text input of several code points (a composed or pasted run) types each further one as a key press of no
    // key of its own with its character, so that every code point reaches the focused object in turn.
    for (size_t i = 1; i < points.size(); ++i) {
        const int nPoint = Printable(points[i]);
        if (nPoint == 0)
            continue;
        map.AddToMap("message", ZRM_KEY_DOWN);
        map.AddToMap("key", 0);
        map.AddToMap("char", nPoint);
        SendOSMessageToWindowsManager(map);
        map.AddToMap("message", ZRM_KEY_CHAR);
        map.AddToMap("key", nPoint);
        SendOSMessageToWindowsManager(map);
    }
}

} // namespace libzarn
