#pragma once
// System information the platform services give a desktop program: a stable machine identifier, the operating
// system's version text, network reachability, fresh UUIDs, the general clipboard and the preferred languages.
// Every call is thread-safe. The headless namespace scripts the answers for tests.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::sys {

// The identifier of the application; it keys the application-specific machine identifier.
inline constexpr const char* kDefaultBundleIdentifier = "standin.application";
void SetBundleIdentifier(std::string_view identifier);
std::string BundleIdentifier();

// A stable identifier of this machine for this application: the environment variable STANDIN_SERIAL when set,
// otherwise 12 upper-case letters and digits derived from /etc/machine-id with a keyed hash (the raw machine id
// never leaves this layer); nothing when neither is available.
std::optional<std::string> PlatformSerialNumber();
// The derivation above, from the text of a machine-id file and a key; nothing for a malformed id.
std::optional<std::string> AppSpecificSerial(std::string_view machineIdText, std::string_view key);

// A human-readable version text of the operating system.
std::string OperatingSystemVersionString();

struct ReachabilityFlags {
    bool reachable = false;
    bool connectionRequired = false;
    friend bool operator==(const ReachabilityFlags&, const ReachabilityFlags&) = default;
};
// Whether a network route exists at all (not whether a given host answers): reachable when the routing table has
// a default route that is up, or else when a network interface other than loopback is up. Nothing when none of
// that can be read.
std::optional<ReachabilityFlags> ReachabilityForAnyIPv4();
// True when a /proc/net/route or /proc/net/ipv6_route text holds a default route that is up, not a reject route
// and not on the loopback interface.
bool HasDefaultRouteIPv4(std::string_view routeTable);
bool HasDefaultRouteIPv6(std::string_view routeTable);

// A new random (version 4) UUID: 36 characters, upper-case hex digits in groups of 8-4-4-4-12.
std::string NewUUIDString();

// The user's preferred languages, most preferred first, as language tags ("en-GB"), from the locale variables
// LANGUAGE (a colon-separated list), then the first of LC_ALL, LC_MESSAGES and LANG; empty when none is set.
std::vector<std::string> PreferredLanguages();
// One locale value as a language tag: "en_GB.UTF-8" gives "en-GB", "C" and "POSIX" give "en"; nothing when empty.
std::optional<std::string> LanguageTagFromLocale(std::string_view locale);

// The general clipboard, holding plain text.
class Pasteboard {
public:
    static Pasteboard& General();

    // Declares that the clipboard now holds plain text owned by this program; the previous contents go.
    void DeclareStringType();
    void SetString(std::string_view utf8);
    // The plain text on the clipboard, or nothing when it holds none.
    std::optional<std::string> String() const;
    // Empties the clipboard.
    void Clear();

private:
    Pasteboard() = default;

    mutable std::mutex m_mutex;
    bool m_bHoldsString = false;
    std::optional<std::string> m_text;
};

namespace headless {

// Scripted answers that replace the system's until Reset.
void SetSerial(std::optional<std::string> serial);              // nothing: the platform reports no serial
void SetReachability(std::optional<ReachabilityFlags> flags);   // nothing: the query fails
void SetLanguages(std::vector<std::string> languages);
void SetOperatingSystemVersion(std::string text);
// Back to the system's answers; the clipboard is emptied and the bundle identifier restored.
void Reset();

} // namespace headless

} // namespace standin::sys
