// The headless form of the system information: answers scripted by tests, kept until Reset.
#include "sys/Overrides.h"

namespace standin::sys {

namespace detail {

// A single function-local static holds the scripted answers and is built on first use. Setters,
// the bundle identifier getter and the reset reach it through this function and hold its mutex
// while they touch a field. The getter returns a copy, so nothing refers to the shared string
// after the lock is released.
Overrides& GetOverrides()
{
    static Overrides overrides;
    return overrides;
}

} // namespace detail

void SetBundleIdentifier(std::string_view identifier)
{
    detail::Overrides& o = detail::GetOverrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.bundleIdentifier = std::string(identifier);
}

std::string BundleIdentifier()
{
    detail::Overrides& o = detail::GetOverrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    return o.bundleIdentifier;
}

namespace headless {

// Passing nullopt still scripts an answer: the outer optional becomes engaged around an empty
// inner one, which differs from the unscripted state Reset restores.
void SetSerial(std::optional<std::string> serial)
{
    detail::Overrides& o = detail::GetOverrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.serial = std::move(serial);
}

void SetReachability(std::optional<ReachabilityFlags> flags)
{
    detail::Overrides& o = detail::GetOverrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.reachability = flags;
}

void SetLanguages(std::vector<std::string> languages)
{
    detail::Overrides& o = detail::GetOverrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.languages = std::move(languages);
}

void SetOperatingSystemVersion(std::string text)
{
    detail::Overrides& o = detail::GetOverrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.osVersion = std::move(text);
}

void Reset()
{
    {
        detail::Overrides& o = detail::GetOverrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        o.serial.reset();
        o.reachability.reset();
        o.languages.reset();
        o.osVersion.reset();
        o.bundleIdentifier = kDefaultBundleIdentifier;
    }
    // Runs after the lock's scope has ended, because the pasteboard takes its own mutex and the
    // two are then not held together.
    Pasteboard::General().Clear();
}

} // namespace headless

} // namespace standin::sys
