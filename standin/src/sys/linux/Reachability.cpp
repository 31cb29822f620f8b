// Network reachability on Linux, for the general question "is there a network at all": a default route that is
// up in the IPv4 or IPv6 routing table, or else any interface other than loopback that is up.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>

#include "sys/Overrides.h"

namespace standin::sys {

namespace {

// The IPv4 and IPv6 routing tables are read as text and searched for a usable default route, and
// one hit in either settles the answer. Only without a hit are the network interfaces listed. The
// two parsers take the table text as an argument and touch no files, while a scripted answer
// returns before any file is read.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

std::optional<std::string> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsAllZeros(const std::string& hex)
{
    // An empty field does not count as zero.
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

bool IsUsableRoute(const std::string& flagsHex, const std::string& iface)
{
    char* end = nullptr;
    const unsigned long flags = std::strtoul(flagsHex.c_str(), &end, 16);
    // No hexadecimal digits were parsed, so the route is not usable.
    if (end == flagsHex.c_str())
        return false;
    // Flags 0003 pass, while 0201 fail because the reject bit is set although the route is up.
    return (flags & kRouteUp) && !(flags & kRouteReject) && iface != "lo";
}

std::optional<bool> AnyInterfaceUp()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    bool up = false;
    // The loop stops at the first match; the list is freed afterwards from its head, not from the
    // entry reached.
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next)
        up = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

} // namespace

bool HasDefaultRouteIPv4(std::string_view routeTable)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ... (a header line first).
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    // Drops the header; on empty text this read fails and so does the loop's.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            continue;
        // The mask must be zero too, as a destination of 00000000 alone does not make a route
        // match every address.
        if (IsAllZeros(destination) && IsAllZeros(mask) && IsUsableRoute(flags, iface))
            return true;
    }
    return false;
}

bool HasDefaultRouteIPv6(std::string_view routeTable)
{
    // destination prefix-length source prefix-length next-hop metric ref-count use flags iface (no header).
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >>
              flags >> iface))
            continue;
        // Prefix length 00 is what marks the default route here, in place of a mask.
        if (IsAllZeros(destination) && IsAllZeros(prefix) && IsUsableRoute(flags, iface))
            return true;
    }
    return false;
}

std::optional<ReachabilityFlags> ReachabilityForAnyIPv4()
{
    {
        detail::Overrides& o = detail::GetOverrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (o.reachability)
            return *o.reachability;
    }
    const std::optional<std::string> v4 = ReadFile("/proc/net/route");
    const std::optional<std::string> v6 = ReadFile("/proc/net/ipv6_route");
    if ((v4 && HasDefaultRouteIPv4(*v4)) || (v6 && HasDefaultRouteIPv6(*v6)))
        return ReachabilityFlags{true, false};
    const std::optional<bool> up = AnyInterfaceUp();
    // Null means that none of the three sources could be read. If a table was readable but the
    // interface listing failed, the result is a definite false in the first flag.
    if (!up && !v4 && !v6)
        return std::nullopt;
    return ReachabilityFlags{up.value_or(false), false};
}

} // namespace standin::sys
