// Name and tag checks of the file cache.

#include "pokerlib/services/cachedfiles/CachedFileNames.h"

#include <cctype>

namespace ktvpokerlib::cachedfiles {

// Works on the raw bytes and touches no disk. Both "/" and ":" separate segments, so "cache:../x"
// is refused for its second segment while "a..b" passes.
bool IsAcceptableCacheName(const TKtvString<char>& strName)
{
    if (strName.empty() || strName.size() > kMaxCacheNameBytes || strName.front() == '/')
        return false;
    // The explicit length 4 puts the NUL into the searched set; without it the literal would end
    // before that byte.
    if (strName.find_first_of(TKtvString<char>("\\\r\n\0", 4)) != TKtvString<char>::npos)
        return false;
    size_t nStart = 0;
    // With "<=" a name ending in a separator gets one last, empty segment, which passes.
    while (nStart <= strName.size()) {
        const size_t nEnd = strName.find_first_of("/:", nStart);
        const size_t nLength = (nEnd == TKtvString<char>::npos ? strName.size() : nEnd) - nStart;
        if (nLength == 2 && strName.compare(nStart, 2, "..") == 0)
            return false;
        if (nEnd == TKtvString<char>::npos)
            break;
        nStart = nEnd + 1;
    }
    return true;
}

bool IsPlainFileName(const TKtvString<char>& strName)
{
    return IsAcceptableCacheName(strName) && strName.find_first_of("/:") == TKtvString<char>::npos &&
           strName != ".";
}

TKtvString<char> UrlExtension(const TKtvString<char>& strUrl)
{
    const TKtvString<char> strPath = strUrl.substr(0, strUrl.find_first_of("?#"));
    const size_t nSlash = strPath.rfind('/');
    const size_t nDot = strPath.rfind('.');
    if (nDot == TKtvString<char>::npos || (nSlash != TKtvString<char>::npos && nDot < nSlash))
        return "bin";
    TKtvString<char> strExt = strPath.substr(nDot + 1);
    if (strExt.empty() || strExt.size() > 8)
        return "bin";
    for (char c : strExt) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values, which is
        // undefined behaviour.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return "bin";
    }
    return strExt;
}

TKtvString<char> StorableETag(const TKtvString<char>& strETag)
{
    // An unusable tag is dropped whole, since a shortened one would no longer match the server's.
    if (strETag.size() > kMaxETagBytes || strETag.find_first_of(TKtvString<char>("\r\n\0", 3)) != TKtvString<char>::npos)
        return {};
    return strETag;
}

} // namespace ktvpokerlib::cachedfiles
