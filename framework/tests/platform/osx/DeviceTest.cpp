// The device description over scripted platform answers: identifier, system text, reachability, locale,
// clipboard, UUIDs, the fixed desktop answers, and the monitor and density rules.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/sys.h>

#include "framework/app/CDevice.h"

using libzarn::CDevice;
using libzarn::SDeviceMonitorsInfo;
using libzarn::TRect;

namespace {

// The scripted platform answers are shared by the whole process, so they are reset on both sides
// of each test. The device object itself is not recreated, and what it has kept survives from test
// to test.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { standin::sys::headless::Reset(); }
    void TearDown() override { standin::sys::headless::Reset(); }

    CDevice& Device()
    {
        // EXPECT and not ASSERT, because a fatal gtest assertion can be used only in functions
        // that return void.
        CDevice* device = CDevice::GetInstance();
        EXPECT_NE(device, nullptr);
        return *device;
    }
};

// Exposes the rules the device applies to what the platform reports; never instantiated.
class CDeviceRules : public CDevice {
public:
    using CDevice::QueryMainScreenDPI;
    using CDevice::AppendMonitorsInfo;
    using CDevice::DensityFromScreenSize;
    using CDevice::FindScreenContaining;
    using CDevice::LocaleFromLanguage;
    using CDevice::SPlatformScreen;
};

// A screen from origin and size in points, as the platform stores rectangles.
CDeviceRules::SPlatformScreen Screen(int x, int y, int width, int height, int menuBar = 0)
{
    // Y grows upwards on this platform, so the menu bar is cut from the high end of the visible
    // frame: Screen(0, 0, 1920, 1080, 25) is visible from 0 to 1055 and keeps its full frame up to
    // 1080.
    CDeviceRules::SPlatformScreen screen;
    screen.m_rcFrame = TRect<int>(x, y, x + width, y + height);
    screen.m_rcVisibleFrame = TRect<int>(x, y, x + width, y + height - menuBar);
    return screen;
}

} // namespace

TEST_F(DeviceTest, SingleInstanceWithDesktopAnswers)
{
    CDevice& device = Device();
    // Two calls have to give the same address; the other tests depend on that when they fetch the
    // device anew for each question.
    EXPECT_EQ(&device, CDevice::GetInstance());
    EXPECT_EQ(device.GetDeviceType(), 1);
    EXPECT_EQ(device.GetOSType(), 2);
    EXPECT_EQ(device.GetDeviceOrientation(), libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_TRUE(device.IsGeoLocationServiceAvailable());
    EXPECT_TRUE(device.IsGeoLocationServiceEnabled());
    EXPECT_TRUE(device.IsConnectedToNetworkByLAN());
    EXPECT_FALSE(device.IsConnectedToNetworkByWiFi());
    EXPECT_FALSE(device.IsConnectedToNetworkByMobileService());
    EXPECT_FALSE(device.IsFingerprintAuthenticationServiceAvailable());
    EXPECT_EQ(device.GetMainScreenDPI(), 96u);
    // These two have no result to compare; the test asks no more than that the calls return.
    device.SetKeepScreenOn(true);
    device.SetDeviceOrientationLock(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// The first answer is stored in the single device and later changes of the platform are ignored. A
// test that asked for either text earlier in the same process would fix a different value and make
// the first comparisons here fail.
TEST_F(DeviceTest, IdentifierAndSystemTextAreReadOnceAndKept)
{
    standin::sys::headless::SetSerial(std::string("C02XY12ZAB34"));
    standin::sys::headless::SetOperatingSystemVersion("Debian GNU/Linux 12 (bookworm) (kernel 6.1.0)");
    TKtvString<char> text;
    EXPECT_TRUE(Device().GetDeviceUDID(text));
    EXPECT_EQ(text, "C02XY12ZAB34");
    EXPECT_TRUE(Device().GetOperationSystemInfo(text));
    EXPECT_EQ(text, "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0)");

    // Both sources now answer differently, so getting the old texts again shows that they come
    // from the stored copies.
    standin::sys::headless::SetSerial(std::string("CHANGED"));
    standin::sys::headless::SetOperatingSystemVersion("other");
    EXPECT_TRUE(Device().GetDeviceUDID(text));
    EXPECT_EQ(text, "C02XY12ZAB34");
    EXPECT_TRUE(Device().GetOperationSystemInfo(text));
    EXPECT_EQ(text, "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0)");
}

// Connected means that the platform gave an answer with its first flag set and its second clear;
// no answer at all counts as not connected. The result changes from case to case, so unlike the
// identifier it is asked for again on each call.
TEST_F(DeviceTest, Reachability)
{
    struct Case {
        std::optional<standin::sys::ReachabilityFlags> flags;
        bool connected;
    };
    const Case cases[] = {
        {standin::sys::ReachabilityFlags{true, false}, true},
        {standin::sys::ReachabilityFlags{true, true}, false},
        {standin::sys::ReachabilityFlags{false, false}, false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        standin::sys::headless::SetReachability(c.flags);
        EXPECT_EQ(Device().IsConnectedToNetwork(), c.connected);
    }
}

TEST_F(DeviceTest, LocaleFromThePreferredLanguage)
{
    struct Case {
        std::vector<std::string> languages;
        const char* locale;
    };
    // The first language alone decides. A hyphen directly after a two-letter code becomes an
    // underscore and later hyphens stay, so "zh-Hans-CN" turns into "zh_Hans-CN"; a text that
    // already has the underscore passes unchanged.
    const Case cases[] = {
        {{"en-GB", "fr"}, "en_GB"}, {{"fr"}, "fr"}, {{"zh-Hans-CN"}, "zh_Hans-CN"}, {{}, ""}, {{"de_AT"}, "de_AT"},
    };
    for (const Case& c : cases) {
        standin::sys::headless::SetLanguages(c.languages);
        // Starting from a non-empty text shows that an empty language list clears the result
        // instead of leaving it alone.
        TKtvString<char> locale("stale");
        Device().GetDeviceLocale(locale);
        EXPECT_EQ(locale, c.locale);
    }
}

TEST_F(DeviceTest, ClipboardRoundTrips)
{
    CDevice& device = Device();
    device.CopyTextToClipboard("abc");
    EXPECT_EQ(std::wstring(device.GetTextFromClipboard()), L"abc");

    // Empty and null texts leave the clipboard as it was.
    device.CopyTextToClipboard("");
    // The casts choose between the char and wchar_t overloads, which a bare nullptr could not do.
    device.CopyTextToClipboard(static_cast<const char*>(nullptr));
    device.CopyTextToClipboard(L"");
    device.CopyTextToClipboard(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(std::wstring(device.GetTextFromClipboard()), L"abc");

    // Wide text, characters outside the basic plane included, one element per code point.
    const wchar_t wide[] = {L'p', 0xE9, 0x1F600, L'!', 0};
    device.CopyTextToClipboard(wide);
    EXPECT_EQ(std::wstring(device.GetTextFromClipboard()), std::wstring(wide));
    // The pasteboard itself holds UTF-8: 0xE9 becomes the two bytes C3 A9, and 0x1F600 the four
    // bytes F0 9F 98 80.
    EXPECT_EQ(standin::sys::Pasteboard::General().String(), std::string("p\xC3\xA9\xF0\x9F\x98\x80!"));

    standin::sys::Pasteboard::General().Clear();
    // A cleared clipboard has to yield an empty text and not a null pointer, from which a
    // std::wstring must not be built.
    EXPECT_EQ(std::wstring(device.GetTextFromClipboard()), L"");
}

TEST_F(DeviceTest, NewUUIDs)
{
    // regex_match has to cover the whole string, so lower-case digits, braces or trailing
    // characters would fail the test.
    const std::regex format("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    const TKtvString<char> a = Device().GenerateNewUUID();
    const TKtvString<char> b = Device().GenerateNewUUID();
    EXPECT_TRUE(std::regex_match(a, format)) << a;
    EXPECT_TRUE(std::regex_match(b, format)) << b;
    EXPECT_NE(a, b);
}

TEST_F(DeviceTest, WindowsWithoutANativeWindowHaveNoScreen)
{
    // Recognizable values, so that the comparison after the two failed calls shows that the output
    // was left untouched.
    TRect<int> out(1, 2, 3, 4);
    EXPECT_FALSE(Device().GetMonitorPositionByWindowPlacement(nullptr, out));
    EXPECT_FALSE(Device().GetMonitorWorkspaceByWindowPlacement(nullptr, out));
    EXPECT_EQ(out, TRect<int>(1, 2, 3, 4));
    std::vector<SDeviceMonitorsInfo> list;
    EXPECT_TRUE(Device().GetAvailableMonitorsInfo(list));
    // The number of screens is not fixed here; what must hold is that the list and the counter
    // agree on it.
    EXPECT_EQ(static_cast<int>(list.size()), Device().GetPhysicalScreensNumber());
}

TEST(DeviceRules, MonitorsComeLeftToRightWithThePlatformIndex)
{
    // The platform lists the right screen first.
    const std::vector<CDeviceRules::SPlatformScreen> screens = {Screen(1920, 0, 1280, 1024),
                                                                Screen(0, 0, 1920, 1080, 25)};
    // An entry already in the list is kept and sorted in with the new ones: its left edge of 500
    // puts it between the screens starting at 0 and at 1920.
    std::vector<SDeviceMonitorsInfo> list(1);
    list[0].m_rcWorkArea = TRect<int>(500, 0, 600, 100);
    list[0].m_nIndex = 42;
    CDeviceRules::AppendMonitorsInfo(screens, list);
    ASSERT_EQ(list.size(), 3u);
    // The index is the position in the platform's list, not in the sorted one, so the left screen,
    // which was listed second, carries 1.
    EXPECT_EQ(list[0].m_nIndex, 1);
    EXPECT_EQ(list[0].m_rcMonitor, TRect<int>(0, 0, 1920, 1080));
    EXPECT_EQ(list[0].m_rcWorkArea, TRect<int>(0, 0, 1920, 1055));
    EXPECT_EQ(list[1].m_nIndex, 42);
    EXPECT_EQ(list[2].m_nIndex, 0);
    EXPECT_TRUE(list[0].m_strName.empty());

    // Stacked screens: the lower one first.
    list.clear();
    // Both screens start at x 0, so y decides, and 0 comes before 1080.
    CDeviceRules::AppendMonitorsInfo({Screen(0, 1080, 1920, 1080), Screen(0, 0, 1920, 1080)}, list);
    EXPECT_EQ(list[0].m_nIndex, 1);
}

// A screen includes its low edges and excludes its high ones, so a corner on a shared border
// belongs to exactly one screen. The bool argument picks the visible frame instead of the full
// one, both for the search and for the result.
TEST(DeviceRules, ScreenOfARectangleByItsFirstCorner)
{
    const std::vector<CDeviceRules::SPlatformScreen> screens = {Screen(0, 0, 1920, 1080, 25),
                                                                Screen(1920, 0, 1280, 1024)};
    TRect<int> out;
    // On the right edge of the first screen, which is the left edge of the second: the second.
    EXPECT_TRUE(CDeviceRules::FindScreenContaining(screens, TRect<int>(1920, 10, 2000, 100), false, out));
    EXPECT_EQ(out, TRect<int>(1920, 0, 3200, 1024));
    EXPECT_TRUE(CDeviceRules::FindScreenContaining(screens, TRect<int>(0, 0, 5, 5), true, out));
    EXPECT_EQ(out, TRect<int>(0, 0, 1920, 1055));
    // Inside the menu bar: on the screen but not in its work area.
    out = TRect<int>(9, 9, 9, 9);
    // Y 1060 is below the screen's top at 1080 but above the work area's at 1055, so the search
    // fails and `out` keeps its old value.
    EXPECT_FALSE(CDeviceRules::FindScreenContaining(screens, TRect<int>(10, 1060, 20, 1070), true, out));
    EXPECT_EQ(out, TRect<int>(9, 9, 9, 9));
    // The rectangle reaches to x 0, but its first corner lies at -1, left of both screens, and
    // that corner alone decides.
    EXPECT_FALSE(CDeviceRules::FindScreenContaining(screens, TRect<int>(-1, 0, 0, 0), false, out));
}

TEST(DeviceRules, DensityAndLocaleText)
{
    // 25.4 as a single-precision value is a little below 25.4: 1920 points over 508 mm gives 95, not 96.
    EXPECT_EQ(CDeviceRules::DensityFromScreenSize(1920, 508), 95);
    // 2560 * 25.4 / 301.6 is about 215.6; the fraction is dropped, not rounded.
    EXPECT_EQ(CDeviceRules::DensityFromScreenSize(2560, 301.6), 215);
    // A size of zero or less cannot be divided by and gives the fallback of 96.
    EXPECT_EQ(CDeviceRules::DensityFromScreenSize(1920, 0), 96);
    EXPECT_EQ(CDeviceRules::DensityFromScreenSize(1920, -3), 96);
    EXPECT_EQ(CDeviceRules::LocaleFromLanguage("en-GB"), "en_GB");
    EXPECT_EQ(CDeviceRules::LocaleFromLanguage("es-419"), "es_419");
    // Its hyphen is the fourth character, not the third, so a three-letter language code keeps it.
    EXPECT_EQ(CDeviceRules::LocaleFromLanguage("fil-PH"), "fil-PH");
    EXPECT_EQ(CDeviceRules::LocaleFromLanguage(""), "");
}

namespace {

// A headless application, so that the platform reports the scripted screens.
class DeviceScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        standin::headless::Reset();
        ASSERT_NE(standin::ui::Application::CreateShared(standin::Backend::Headless), nullptr);
    }
    void TearDown() override
    {
        // The application is destroyed before the headless state beneath it is reset, the reverse
        // of SetUp.
        standin::ui::Application::DestroyShared();
        standin::headless::Reset();
    }
};

standin::ui::ScreenConfig Config(double x, double y, double width, double height, double menuBar, uint32_t id,
                                 standin::Size millimetres)
{
    // The menu bar shortens the visible height and leaves the origin alone, matching Screen()
    // above. Passing {} for the millimetres gives a zero size, meaning that the physical size is
    // unknown.
    return standin::ui::ScreenConfig{{{x, y}, {width, height}}, {{x, y}, {width, height - menuBar}}, id, millimetres};
}

} // namespace

TEST_F(DeviceScreensTest, MonitorsOfThePlatform)
{
    CDevice* device = CDevice::GetInstance();
    ASSERT_NE(device, nullptr);
    // The right screen comes first in the platform's list; sizes in fractions of points are truncated.
    standin::headless::SetScreens({Config(1920, 0, 1280.7, 1024, 0, 2, {}), Config(0, 0, 1920, 1080, 25, 1, {})});
    EXPECT_EQ(device->GetPhysicalScreensNumber(), 2);

    std::vector<SDeviceMonitorsInfo> list;
    EXPECT_TRUE(device->GetAvailableMonitorsInfo(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_nIndex, 1);
    EXPECT_EQ(list[0].m_rcWorkArea, TRect<int>(0, 0, 1920, 1055));
    EXPECT_EQ(list[1].m_nIndex, 0);
    // The right edge is 1920 + 1280 = 3200, as the 0.7 of the width is dropped.
    EXPECT_EQ(list[1].m_rcMonitor, TRect<int>(1920, 0, 3200, 1024));

    TRect<int> out;
    // The corner at x 1920 lies on the border between the two screens and is found on the right
    // one, as in the rule test.
    EXPECT_TRUE(device->GetMonitorPositionByRect(TRect<int>(1920, 500, 2000, 600), out));
    EXPECT_EQ(out, TRect<int>(1920, 0, 3200, 1024));
    EXPECT_TRUE(device->GetMonitorWorkspaceByRect(TRect<int>(10, 10, 20, 20), out));
    EXPECT_EQ(out, TRect<int>(0, 0, 1920, 1055));
    EXPECT_FALSE(device->GetMonitorPositionByRect(TRect<int>(-5, 0, 0, 0), out));
}

TEST_F(DeviceScreensTest, DensityOfTheMainScreen)
{
    standin::headless::SetScreens({Config(0, 0, 2560, 1440, 0, 1, {597, 336})});
    // 2560 points over 597 mm: 108.9 dots per inch.
    EXPECT_EQ(CDeviceRules::QueryMainScreenDPI(), 108);
    // The same screen without a physical size falls back to 96. That the answer changes at all
    // shows that this query reads the screens again and does not keep its first result.
    standin::headless::SetScreens({Config(0, 0, 2560, 1440, 0, 1, {})});
    EXPECT_EQ(CDeviceRules::QueryMainScreenDPI(), 96);
}
