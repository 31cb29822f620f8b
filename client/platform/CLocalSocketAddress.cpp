/*
 * Fills a Unix socket address from a folder and a file name, going through /proc/self/fd when the
 * direct path does not fit.
 */
#include "client/platform/CLocalSocketAddress.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CLocalSocketAddress::~CLocalSocketAddress()
{
    if (m_fdFolder >= 0)
        ::close(m_fdFolder);
}

bool CLocalSocketAddress::Set(const std::filesystem::path& folder, const char* pszFile)
{
    if (m_fdFolder >= 0)
        ::close(m_fdFolder);
    m_fdFolder = -1;
    std::memset(&m_address, 0, sizeof(m_address));
    m_address.sun_family = AF_UNIX;
    if (Copy((folder / pszFile).string()))
        return true;
    m_fdFolder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fdFolder < 0)
        return false;
    if (Copy("/proc/self/fd/" + std::to_string(m_fdFolder) + "/" + pszFile))
        return true;
    // No system call failed here, so errno is set by hand for callers that report it.
    errno = ENAMETOOLONG;
    return false;
}

bool CLocalSocketAddress::Copy(const std::string& strPath)
{
    // The closing zero needs a byte too: of the 108 on Linux, 107 are left for the path.
    if (strPath.size() >= sizeof(m_address.sun_path))
        return false;
    std::memcpy(m_address.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}
