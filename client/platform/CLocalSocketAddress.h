#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>
#include <string>

// The address of a local socket in a folder, for binding or connecting. A path too long for an address is reached
// through an open handle of its folder instead, held until the address goes (a runtime folder may lie deep).
class CLocalSocketAddress {
public:
    CLocalSocketAddress() = default;
    CLocalSocketAddress(const CLocalSocketAddress&) = delete;
    CLocalSocketAddress& operator=(const CLocalSocketAddress&) = delete;
    ~CLocalSocketAddress();

    // False when the folder cannot be opened (errno tells why); the address is unusable then.
    bool Set(const std::filesystem::path& folder, const char* pszFile);

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    static socklen_t Size() { return sizeof(sockaddr_un); }
    // The path in the address: the file's own, or the one through the folder's handle.
    std::string Path() const { return m_address.sun_path; }

private:
    bool Copy(const std::string& strPath);

    sockaddr_un m_address{};
    int m_fdFolder = -1;
};
