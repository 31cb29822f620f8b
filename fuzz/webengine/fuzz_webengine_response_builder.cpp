// Fuzzes the script bridge's escaping: arbitrary bytes as an event's name and data and as a string result. Each
// script must be one call of engine._trigger whose string literals hold only printable ASCII (never < > or a bare
// quote or backslash), decode as JSON strings, and give back the input wherever the input is valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "webengine/bindings/CKetraCEFResponseBuilder.h"

namespace {

constexpr CFuzzCheck Check("fuzz_webengine_response_builder");
constexpr size_t kMaxInput = 64 * 1024;

// Strict decoder that decides whether a round trip may be demanded. The lead byte gives the number
// n of continuation bytes and the first payload bits; stray continuation bytes and the leads C0,
// C1 and F5 upwards are refused at once.
bool IsValidUtf8(const std::string& str)
{
    size_t i = 0;
    while (i < str.size()) {
        const auto c = static_cast<unsigned char>(str[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
        else return false;
        // i + n is the index of the sequence's last byte, so a cut-off sequence fails here before
        // anything is read past the end.
        if (i + n >= str.size())
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(str[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs this length, which catches overlong forms: E0 80 AF
        // decodes to 0x2F, below 0x800, and is refused.
        const uint32_t cpMin = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (cp < cpMin || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Does no range check of its own; ReadLiteral rejects lone surrogates first, and a surrogate pair
// cannot exceed 0x10FFFF.
void AppendUtf8(std::string& str, uint32_t cp)
{
    if (cp < 0x80) {
        str += static_cast<char>(cp);
    } else if (cp < 0x800) {
        str += static_cast<char>(0xC0 | (cp >> 6));
        str += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        str += static_cast<char>(0xE0 | (cp >> 12));
        str += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        str += static_cast<char>(0xF0 | (cp >> 18));
        str += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        str += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Upper-case digits give -1 on purpose, since ReadLiteral insists on the lower-case form.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads the string literal at pos (a double quote) as JSON; the decoded text is UTF-8. Aborts on anything the
// escaper must never write.
std::string ReadLiteral(const std::string& strScript, size_t& pos)
{
    Check(pos < strScript.size() && strScript[pos] == '"', "a string literal starts with a quote");
    ++pos;
    std::vector<uint16_t> vecUnits;
    for (;;) {
        Check(pos < strScript.size(), "the literal is closed");
        const char c = strScript[pos++];
        if (c == '"')
            break;
        // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned
        // (above 0x7F). A slash is refused only when bare; its escaped form is accepted below.
        Check(c >= 0x20 && c < 0x7F && c != '<' && c != '>' && c != '/', "only printable ASCII, no < > /");
        if (c != '\\') {
            vecUnits.push_back(static_cast<uint16_t>(c));
            continue;
        }
        Check(pos < strScript.size(), "an escape is complete");
        const char e = strScript[pos++];
        // The two tables run in parallel: the position of the escape letter in the first selects
        // the character in the second, so "n" at index 2 gives a line feed.
        const char* pszShort = "bfnrt\"/\\";
        const char* pszValue = "\b\f\n\r\t\"/\\";
        // strchr also finds the terminating zero, so without the test of e a NUL after a backslash
        // would pass as a short escape.
        if (const char* p = std::strchr(pszShort, e); p && e) {
            vecUnits.push_back(static_cast<uint16_t>(pszValue[p - pszShort]));
            continue;
        }
        Check(e == 'u' && pos + 4 <= strScript.size(), "a \\u escape with four digits");
        int nUnit = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = HexValue(strScript[pos++]);
            Check(h >= 0, "lower-case hex digits");
            nUnit = nUnit * 16 + h;
        }
        vecUnits.push_back(static_cast<uint16_t>(nUnit));
    }
    // Decoding waits until all units are collected, because a surrogate pair spans two separate
    // escapes.
    std::string strText;
    for (size_t i = 0; i < vecUnits.size(); ++i) {
        const uint16_t u = vecUnits[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            Check(i + 1 < vecUnits.size() && vecUnits[i + 1] >= 0xDC00 && vecUnits[i + 1] <= 0xDFFF,
                  "a high surrogate is followed by a low one");
            // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step of i
            // then passes over the low half.
            AppendUtf8(strText, 0x10000 + ((u - 0xD800u) << 10) + (vecUnits[i + 1] - 0xDC00u));
            ++i;
            continue;
        }
        Check(u < 0xDC00 || u > 0xDFFF, "no lone low surrogate");
        AppendUtf8(strText, u);
    }
    return strText;
}

// Requires pszText exactly at pos and moves pos behind it; the text doubles as the failure
// message.
void Expect(const std::string& strScript, size_t& pos, const char* pszText)
{
    Check(strScript.compare(pos, std::strlen(pszText), pszText) == 0, pszText);
    pos += std::strlen(pszText);
}

// Invalid input is not compared, but its literal has already been through ReadLiteral, so the
// escaping rules are still enforced for it.
void CheckRoundTrip(const std::string& strInput, const std::string& strDecoded)
{
    if (IsValidUtf8(strInput))
        Check(strDecoded == strInput, "valid UTF-8 decodes back to the input");
}

// A null pData asks for a call with the name alone, whereas empty data must still appear as a
// second, empty literal.
void CheckEvent(const std::string& strName, const std::string* pData)
{
    using KetraGaming::CEFBrowser::CKetraCEFResponseBuilder;
    CKetraCEFResponseBuilder builder;
    const bool bBuilt = builder.BuildTriggerEventScript(strName.c_str(), pData ? pData->c_str() : nullptr);
    const std::string strScript = builder.GetScript();
    // The names and data reach the builder as zero-terminated text.
    const std::string strCName = strName.c_str();
    // A name holding "ab", a NUL and "cd" counts as "ab"; one that starts with a NUL counts as no
    // name.
    if (strCName.empty()) {
        Check(!bBuilt && strScript.empty(), "no script without a name");
        return;
    }
    Check(bBuilt, "a named event is built");
    size_t pos = 0;
    Expect(strScript, pos, "engine._trigger(");
    CheckRoundTrip(strCName, ReadLiteral(strScript, pos));
    if (pData) {
        Expect(strScript, pos, ",");
        const std::string strCData = pData->c_str();
        CheckRoundTrip(strCData, ReadLiteral(strScript, pos));
    }
    Expect(strScript, pos, ");");
    Check(pos == strScript.size(), "one call, nothing after it");
}

// Here the text is passed as a whole std::string, so unlike in CheckEvent, NUL bytes inside it
// must survive the round trip too.
void CheckResult(const std::string& strResult)
{
    using KetraGaming::CEFBrowser::CKetraCEFResponseBuilder;
    KetraGaming::CefRefPtr<KetraGaming::CefListValue> spList = KetraGaming::CefListValue::Create();
    spList->SetString(0, "main");
    spList->SetInt(1, 0);
    spList->SetString(2, "call");
    // This request id is the 7 expected in the reply's opening text.
    spList->SetInt(3, 7);
    CKetraCEFResponseBuilder builder(spList.get());
    Check(builder.StartResponseScript(), "a reply starts");
    builder.SetResultInternal(strResult);
    Check(builder.FinishResponseScript(), "a reply finishes");
    const std::string strScript = builder.GetScript();
    size_t pos = 0;
    Expect(strScript, pos, "engine._trigger(\"_Result\",7,");
    CheckRoundTrip(strResult, ReadLiteral(strScript, pos));
    Expect(strScript, pos, ");");
    Check(pos == strScript.size(), "one call, nothing after it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > kMaxInput)
        return 0;
    // Byte 0 is the name's length, byte 1 the data's, and the rest is the result. With ten bytes
    // starting 3, 2, the name takes 3, the data 2 and the result 3. Clamping each length to what
    // remains keeps the later subtractions from wrapping.
    const size_t nNameLen = std::min<size_t>(pData[0], nSize - 2);
    // 0xFF stands for no data rather than a length, so data is at most 254 bytes long and the
    // bytes after the name all go to the result.
    const bool bNoData = pData[1] == 0xFF;
    const size_t nDataLen = std::min<size_t>(pData[1], nSize - 2 - nNameLen);
    const char* p = reinterpret_cast<const char*>(pData + 2);
    const std::string strName(p, nNameLen);
    const std::string strData(p + nNameLen, bNoData ? 0 : nDataLen);
    const std::string strResult(p + nNameLen + strData.size(), nSize - 2 - nNameLen - strData.size());
    CheckEvent(strName, bNoData ? nullptr : &strData);
    CheckResult(strResult);
    return 0;
}
