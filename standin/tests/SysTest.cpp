// System information stand-ins: the application-specific machine identifier, routing-table reachability, locale
// variables as language tags, UUIDs, the clipboard and the scripted headless answers.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "standin/sys.h"

namespace sys = standin::sys;

namespace {

constexpr const char* kMachineId = "4f1c2e0d9a8b47c6b5a4f3e2d1c0b9a8";

class SysTest : public ::testing::Test {
protected:
    void SetUp() override { sys::headless::Reset(); }
    void TearDown() override { sys::headless::Reset(); }
};

bool IsSerialShaped(const std::string& serial)
{
    if (serial.size() != 12)
        return false;
    for (char c : serial) {
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

TEST_F(SysTest, SerialIsAStableKeyedHashOfTheMachineId)
{
    const auto a = sys::AppSpecificSerial(kMachineId, "app.one");
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(IsSerialShaped(*a)) << *a;
    EXPECT_EQ(sys::AppSpecificSerial(std::string(kMachineId) + "\n", "app.one"), a);
    EXPECT_NE(sys::AppSpecificSerial(kMachineId, "app.two"), a);
    EXPECT_NE(sys::AppSpecificSerial("4f1c2e0d9a8b47c6b5a4f3e2d1c0b9a9", "app.one"), a);
    // Nothing of the raw id shows through.
    std::string upperId = kMachineId;
    for (char& c : upperId)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(upperId.find(a->substr(0, 6)), std::string::npos);

    for (const char* bad : {"", "4f1c2e0d9a8b47c6b5a4f3e2d1c0b9a", "4f1c2e0d9a8b47c6b5a4f3e2d1c0b9ag",
                            "4f1c2e0d9a8b47c6b5a4f3e2d1c0b9a8 extra"})
        EXPECT_FALSE(sys::AppSpecificSerial(bad, "app.one").has_value()) << bad;
}

TEST_F(SysTest, PlatformSerialUsesTheBundleIdentifierAndTheScriptedAnswer)
{
    sys::headless::SetSerial(std::string("SCRIPTED"));
    EXPECT_EQ(sys::PlatformSerialNumber(), std::string("SCRIPTED"));
    sys::headless::SetSerial(std::nullopt);
    EXPECT_FALSE(sys::PlatformSerialNumber().has_value());
    sys::headless::Reset();

    std::ifstream machineId("/etc/machine-id");
    std::string id;
    if (!(machineId >> id) || std::getenv("STANDIN_SERIAL"))
        GTEST_SKIP() << "no machine id to derive from";
    const auto serial = sys::PlatformSerialNumber();
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(serial, sys::AppSpecificSerial(id, sys::kDefaultBundleIdentifier));
    sys::SetBundleIdentifier("com.example.other");
    EXPECT_EQ(sys::BundleIdentifier(), "com.example.other");
    EXPECT_NE(sys::PlatformSerialNumber(), serial);
}

TEST_F(SysTest, DefaultRoutesInTheRoutingTables)
{
    const std::string v4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string table;
        bool expected;
    };
    const Case v4[] = {
        {"default route up", v4Header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
        {"only a subnet", v4Header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
        {"default route down", v4Header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"reject route", v4Header + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"loopback", v4Header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"header only", v4Header, false},
        {"garbage", "not a routing table\nat all\n", false},
    };
    for (const Case& c : v4)
        EXPECT_EQ(sys::HasDefaultRouteIPv4(c.table), c.expected) << c.name;

    const std::string zeros(32, '0');
    const std::string tail = " " + zeros + " 00 ";
    const Case v6[] = {
        {"default route via gateway",
         zeros + " 00" + tail + "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n", true},
        {"unreachable default on loopback",
         zeros + " 00" + tail + zeros + " ffffffff 00000001 00000000 00200200       lo\n", false},
        {"link-local only",
         "fe800000000000000000000000000000 40" + tail + zeros + " 00000100 00000002 00000000 00000001     eth0\n",
         false},
        {"empty", "", false},
    };
    for (const Case& c : v6)
        EXPECT_EQ(sys::HasDefaultRouteIPv6(c.table), c.expected) << c.name;
}

TEST_F(SysTest, ReachabilityIsScriptableAndAnswersOnThisMachine)
{
    sys::headless::SetReachability(sys::ReachabilityFlags{true, true});
    EXPECT_EQ(sys::ReachabilityForAnyIPv4(), (sys::ReachabilityFlags{true, true}));
    sys::headless::SetReachability(std::nullopt);
    EXPECT_FALSE(sys::ReachabilityForAnyIPv4().has_value());
    sys::headless::Reset();
    const auto real = sys::ReachabilityForAnyIPv4();
    ASSERT_TRUE(real.has_value());
    EXPECT_FALSE(real->connectionRequired);
}

TEST_F(SysTest, LocaleValuesAsLanguageTags)
{
    struct Case {
        const char* locale;
        std::optional<std::string> tag;
    };
    const Case cases[] = {
        {"en_GB.UTF-8", "en-GB"}, {"fr_FR@euro", "fr-FR"}, {"de", "de"},       {"C", "en"},
        {"C.UTF-8", "en"},        {"POSIX", "en"},         {"", std::nullopt}, {".UTF-8", std::nullopt},
        {"en_GB/x", std::nullopt}, {"_GB", std::nullopt},  {"zh_Hans_CN", "zh-Hans-CN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::LanguageTagFromLocale(c.locale), c.tag) << c.locale;

    sys::headless::SetLanguages({"pt-BR", "en"});
    EXPECT_EQ(sys::PreferredLanguages(), (std::vector<std::string>{"pt-BR", "en"}));
}

TEST_F(SysTest, UUIDsAreVersion4AndDistinct)
{
    const std::regex format("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string uuid = sys::NewUUIDString();
        EXPECT_TRUE(std::regex_match(uuid, format)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(SysTest, ClipboardHoldsTextOnceDeclared)
{
    sys::Pasteboard& pasteboard = sys::Pasteboard::General();
    EXPECT_FALSE(pasteboard.String().has_value());
    pasteboard.SetString("ignored");
    EXPECT_FALSE(pasteboard.String().has_value());
    pasteboard.DeclareStringType();
    EXPECT_EQ(pasteboard.String(), std::string());
    pasteboard.SetString("text");
    EXPECT_EQ(pasteboard.String(), std::string("text"));
    pasteboard.DeclareStringType();
    EXPECT_EQ(pasteboard.String(), std::string());
}

TEST_F(SysTest, ClipboardFromSeveralThreads)
{
    sys::Pasteboard& pasteboard = sys::Pasteboard::General();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pasteboard, t] {
            for (int i = 0; i < 200; ++i) {
                pasteboard.DeclareStringType();
                pasteboard.SetString("thread " + std::to_string(t));
                (void)pasteboard.String();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    const auto text = pasteboard.String();
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->empty() || text->rfind("thread ", 0) == 0) << *text;
}

TEST_F(SysTest, ScriptedSystemTextAndReset)
{
    const std::string real = sys::OperatingSystemVersionString();
    EXPECT_FALSE(real.empty());
    sys::headless::SetOperatingSystemVersion("Version 12.6");
    EXPECT_EQ(sys::OperatingSystemVersionString(), "Version 12.6");
    sys::headless::Reset();
    EXPECT_EQ(sys::OperatingSystemVersionString(), real);
}
