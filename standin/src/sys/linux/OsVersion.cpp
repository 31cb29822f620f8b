// The operating system's version text on Linux: the distribution's name from os-release and the kernel release.
#include <fstream>

#include <sys/utsname.h>

#include "sys/Overrides.h"

namespace standin::sys {

namespace {

// The value of one KEY=value line of an os-release file, without its quotes.
std::string OsReleaseValue(const std::string& key)
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, key.size() + 1, key + "=") != 0)
                continue;
            std::string value = line.substr(key.size() + 1);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

} // namespace

std::string OperatingSystemVersionString()
{
    {
        detail::Overrides& o = detail::GetOverrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (o.osVersion)
            return *o.osVersion;
    }
    std::string name = OsReleaseValue("PRETTY_NAME");
    if (name.empty())
        name = "Linux";
    utsname info{};
    if (uname(&info) == 0)
        name += std::string(" (kernel ") + info.release + ")";
    return name;
}

} // namespace standin::sys
