// Fuzzes the HTTP header helpers with any header block: no read beyond the text, no overflow, and every entity
// tag found is a piece of the input (or the untouched entry value); a non-zero length on entry is kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"

namespace {

const CFuzzCheck Check("header");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const TKtvString<char> strHeader(reinterpret_cast<const char*>(pData), nSize);

    TKtvString<char> strTag;
    const bool bTag = ktvpokerlib::GetHttpHeaderETag(strHeader, strTag);
    Check(bTag == !strTag.empty(), "etag result");
    Check(strTag.empty() || strHeader.find(strTag) != std::string::npos, "etag is part of the input");
    TKtvString<char> strKept("kept");
    ktvpokerlib::GetHttpHeaderETag(strHeader, strKept);
    Check(strKept == "kept" || strHeader.find(strKept) != std::string::npos, "etag entry value");

    int64_t llLength = 0;
    const bool bLength = ktvpokerlib::GetHttpHeaderContentLength(strHeader, llLength);
    Check(bLength == (llLength > 0), "length result");
    int64_t llEntry = 42;
    Check(ktvpokerlib::GetHttpHeaderContentLength(strHeader, llEntry) && llEntry == 42, "entry length kept");

    int32_t nSeconds = -7;
    if (!ktvpokerlib::GetHttpHeaderMaxAge(strHeader, nSeconds))
        Check(nSeconds == -7, "max-age untouched");
    return 0;
}
