/*
 * Reduces a download address to a file name that can be appended to a folder. The path is cut out
 * first, then its last segment is decoded and tested; a failure at either step gives the default
 * name.
 */
#include "client/startup/update/CUpdatePackageName.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path part of the address: after "scheme://host", before any "?" or "#".
std::string PathOf(const std::string& url)
{
    // Cut first, so that a "/" or "://" inside a query is not taken for part of the path.
    std::string rest = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        const size_t path = rest.find('/', scheme + 3);
        return path == std::string::npos ? std::string() : rest.substr(path);
    }
    return rest;
}

bool PercentDecode(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" too near the end to have two digits after it counts as malformed.
        const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > CUpdatePackageName::kMaxLength || name[0] == '.')
        return false;
    for (char c : name) {
        const bool bAlnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!bAlnum && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

} // namespace

std::string CUpdatePackageName::FromDownloadUrl(const std::string& url)
{
    const std::string path = PathOf(url);
    const size_t slash = path.rfind('/');
    const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string name;
    // The test runs on the decoded text, so "a%2Fb" is seen as "a/b" and refused, while
    // "pkg%2D1.bin" becomes "pkg-1.bin".
    if (!PercentDecode(segment, name) || !IsPlainName(name))
        return kDefaultName;
    return name;
}
