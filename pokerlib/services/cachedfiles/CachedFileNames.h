#pragma once
// The checks the file cache applies to names and values that come from requests, servers and its own index file,
// so that no copy lands outside the cache folder and no stored tag adds header lines. No state; any thread.

#include "shared/text/TKtvString.h"

namespace ktvpokerlib::cachedfiles {

// Longest cache name accepted, in bytes.
inline constexpr size_t kMaxCacheNameBytes = 1024;
// Longest entity tag kept, in bytes.
inline constexpr size_t kMaxETagBytes = 256;

// False for an empty name, one starting with "/", holding a ".." segment (between "/" or ":"), "\", NUL, CR or LF,
// or longer than kMaxCacheNameBytes.
bool IsAcceptableCacheName(const TKtvString<char>& strName);
// A plain file name of a copy: acceptable, and without "/" or ":".
bool IsPlainFileName(const TKtvString<char>& strName);
// The extension of a URL's last path segment, cut at "?" or "#", when it is 1 to 8 letters or digits; else "bin".
TKtvString<char> UrlExtension(const TKtvString<char>& strUrl);
// The tag as it may be stored and sent back: unchanged, or empty when it holds CR, LF or NUL or is too long.
TKtvString<char> StorableETag(const TKtvString<char>& strETag);

} // namespace ktvpokerlib::cachedfiles
