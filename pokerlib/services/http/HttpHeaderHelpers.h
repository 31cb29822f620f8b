#pragma once
// Reading caching values out of a raw HTTP response header block (CR LF lines, one block per redirect), the client
// id header line, and the shared header list of JSON requests. No state; any thread.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

// The one line "Content-Type: application/json", built before main runs and only read afterwards.
extern const std::vector<TKtvString<char>> g_vecHttpHeaderContentTypeAppJson;

// The entity tag of "ETag: " (else "etag: "): a quoted value with both quotes, otherwise the text up to the CR.
// The out text is left alone when there is none; answers whether it is non-empty afterwards.
bool GetHttpHeaderETag(const TKtvString<char>& strHeader, TKtvString<char>& strETag);
// The first non-zero "Content-Length: " (else "content-length: ") of the text; a non-zero out value on entry is
// kept. Answers whether the length is above 0.
bool GetHttpHeaderContentLength(const TKtvString<char>& strHeader, int64_t& llLength);
// The max-age of "Cache-Control: " (else "cache-control: "); false, out value unchanged, when there is none.
bool GetHttpHeaderMaxAge(const TKtvString<char>& strHeader, int32_t& nSeconds);
// Appends "User-Agent: curl <client id>" when the running application is the poker library's.
void AddPokerClientIdToHttpHeader(std::vector<TKtvString<char>>& vecHeaders);

} // namespace ktvpokerlib
