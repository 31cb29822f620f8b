#pragma once
// The live processes whose command line holds a text (a browser's profile folder), read from /proc; a process that
// ends while it is read, or an ended one not yet reaped (it has no command line), is not among them.

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace KetraGaming::CEFBrowser::test {

inline std::string CommandLineOf(const char* pszPid)
{
    std::string strLine;
    const int fd = open((std::string("/proc/") + pszPid + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return strLine;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        strLine.append(buffer, static_cast<size_t>(n));
    close(fd);
    return strLine;
}

// bWithHelpers false leaves out the browser's own helper processes (those started with a "--type=").
inline std::vector<pid_t> ProcessesNaming(const std::string& strText, bool bWithHelpers = true)
{
    std::vector<pid_t> vecPids;
    DIR* pDir = opendir("/proc");
    if (!pDir)
        return vecPids;
    while (const dirent* pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] < '0' || pEntry->d_name[0] > '9')
            continue;
        const std::string strLine = CommandLineOf(pEntry->d_name);
        if (strLine.find(strText) != std::string::npos &&
            (bWithHelpers || strLine.find("--type=") == std::string::npos))
            vecPids.push_back(static_cast<pid_t>(std::atoi(pEntry->d_name)));
    }
    closedir(pDir);
    return vecPids;
}

} // namespace KetraGaming::CEFBrowser::test
