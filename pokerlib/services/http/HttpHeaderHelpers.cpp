/*
 * Plain text searches over a raw header block, with no parsing into lines or fields. Each reader
 * finds its header through FindName, which knows two spellings of a name, and then cuts the value
 * out by position. The two numeric readers share ReadLeadingNumber, so oversized numbers are
 * clamped, not wrapped. The out parameters also carry input: an entity tag or length already held
 * by the caller can survive the call and decide the answer.
 */
#include "pokerlib/services/http/HttpHeaderHelpers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pokerlib/app/CKtvPokerLibApp.h"

namespace ktvpokerlib {

const std::vector<TKtvString<char>> g_vecHttpHeaderContentTypeAppJson{TKtvString<char>("Content-Type: application/json")};

namespace {

// The first occurrence of the capitalised name, else of the lower-case one (only when the first never occurs).
size_t FindName(const std::string& strText, const char* pszName, const char* pszLower, size_t nFrom = 0)
{
    // The spelling outranks the position: a capitalised name late in the text wins over a
    // lower-case one before it.
    const size_t nPos = strText.find(pszName, nFrom);
    if (nPos != std::string::npos)
        return nPos;
    return strText.find(pszLower, nFrom);
}

// The decimal number at the start of the text from nPos on (optional blanks and sign, then digits), clamped to
// the range of the type; 0 when there are no digits. Unlike atol it has no overflow.
long long ReadLeadingNumber(const std::string& strText, size_t nPos, size_t nEnd, long long llMin, long long llMax)
{
    // strchr also matches the terminating zero of its list, so a zero byte in the text has to be
    // excluded separately.
    while (nPos < nEnd && std::strchr(" \t\n\v\f\r", strText[nPos]) && strText[nPos] != '\0')
        ++nPos;
    bool bNegative = false;
    if (nPos < nEnd && (strText[nPos] == '+' || strText[nPos] == '-')) {
        bNegative = strText[nPos] == '-';
        ++nPos;
    }
    long long llValue = 0;
    for (; nPos < nEnd && strText[nPos] >= '0' && strText[nPos] <= '9'; ++nPos) {
        const int nDigit = strText[nPos] - '0';
        // The test comes before the multiplication, so nothing overflows. With a maximum of
        // 2147483647 and 214748364 read so far, a next digit 7 still fits, while 8 gives a limit
        // of 214748363 and returns the maximum.
        if (!bNegative && llValue > (llMax - nDigit) / 10)
            return llMax;
        if (bNegative && llValue < (llMin + nDigit) / 10)
            return llMin;
        // Negative numbers are built downwards, because the minimum has no positive counterpart in
        // the type.
        llValue = bNegative ? llValue * 10 - nDigit : llValue * 10 + nDigit;
    }
    return llValue;
}

} // namespace

bool GetHttpHeaderETag(const TKtvString<char>& strHeader, TKtvString<char>& strETag)
{
    const size_t nName = FindName(strHeader, "ETag: ", "etag: ");
    if (nName == std::string::npos)
        return !strETag.empty();
    const size_t nStart = nName + 6;
    if (nStart >= strHeader.size())
        return !strETag.empty();
    if (strHeader[nStart] == '"') {
        const size_t nClose = strHeader.find('"', nStart + 1);
        // An opening quote without a closing one assigns nothing, so the caller's earlier tag
        // stays and decides the answer.
        if (nClose != std::string::npos)
            strETag.assign(strHeader, nStart, nClose - nStart + 1);
        return !strETag.empty();
    }
    const size_t nCr = strHeader.find('\r', nName);
    strETag.assign(strHeader, nStart, nCr == std::string::npos ? std::string::npos : nCr - nStart);
    return !strETag.empty();
}

bool GetHttpHeaderContentLength(const TKtvString<char>& strHeader, int64_t& llLength)
{
    static constexpr size_t kNameLength = 16;
    size_t nName = FindName(strHeader, "Content-Length: ", "content-length: ");
    if (nName != std::string::npos && llLength == 0) {
        // Zero lengths are passed over: a redirect block with length 0 followed by a block with
        // 512 gives 512. A negative number ends the search too, but the answer is then false.
        while (nName != std::string::npos) {
            llLength = ReadLeadingNumber(strHeader, nName + kNameLength, strHeader.size(), INT64_MIN, INT64_MAX);
            if (llLength != 0)
                break;
            nName = FindName(strHeader, "Content-Length: ", "content-length: ", nName + kNameLength);
        }
    }
    return llLength > 0;
}

bool GetHttpHeaderMaxAge(const TKtvString<char>& strHeader, int32_t& nSeconds)
{
    const size_t nName = FindName(strHeader, "Cache-Control: ", "cache-control: ");
    if (nName == std::string::npos)
        return false;
    const size_t nMaxAge = strHeader.find("max-age=", nName);
    if (nMaxAge == std::string::npos)
        return false;
    const size_t nStart = nMaxAge + 8;
    const size_t nCr = strHeader.find('\r', nStart);
    // The clamp to the 32-bit range makes the cast lossless: 3000000000 becomes 2147483647. A
    // max-age without digits gives 0 and still answers true.
    nSeconds = static_cast<int32_t>(
        ReadLeadingNumber(strHeader, nStart, nCr == std::string::npos ? strHeader.size() : nCr, INT32_MIN, INT32_MAX));
    return true;
}

void AddPokerClientIdToHttpHeader(std::vector<TKtvString<char>>& vecHeaders)
{
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    if (!pApp)
        return;
    vecHeaders.push_back(TKtvString<char>("User-Agent: curl ") + pApp->GetClientId(TKtvString<char>()));
}

} // namespace ktvpokerlib
