#include "shared/text/KtvStringUtils.h"

#include <array>
#include <climits>
#include <cstdint>

#include "tools/casefold/KtvCaseFoldTables.h"

TKtvString<char> KtvFormatString(char const* pszFormat, ...)
{
    TKtvString<char> str;
    va_list args;
    va_start(args, pszFormat);
    try {
        str.FormatV(pszFormat, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    return str;
}

namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<TKtvString<char>> KtvPercentDecoded(std::string_view text)
{
    TKtvString<char> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        const int nHigh = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int nLow = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        if (nHigh < 0 || nLow < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(nHigh * 16 + nLow));
        i += 2;
    }
    return out;
}

void KtvUpcase(char& c)
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
}

void KtvDowncase(char& c)
{
    if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
}

namespace {

// Case mapping of the Basic Multilingual Plane, expanded once from the sparse lists generated at build time from
// Unicode case folding (common and full). 16-bit entries suffice (see SKtvCasePair); after construction a mapping is
// one array read, with no allocation: the tables are static storage, built under the thread-safe local-static guard.
struct SCaseTables {
    std::array<char16_t, 0x10000> upper; // lowest character whose one-character fold is this one, else itself
    std::array<char16_t, 0x10000> lower; // one-character fold, else itself

    SCaseTables()
    {
        for (uint32_t c = 0; c < 0x10000; ++c) {
            upper[c] = static_cast<char16_t>(c);
            lower[c] = static_cast<char16_t>(c);
        }
        for (SKtvCasePair const& pair : KtvUpcasePairs())
            upper[pair.from] = pair.to;
        for (SKtvCasePair const& pair : KtvDowncasePairs())
            lower[pair.from] = pair.to;
    }
};

SCaseTables const& CaseTables()
{
    static SCaseTables const s_tables;
    return s_tables;
}

bool IsBmp(wchar_t c)
{
    return static_cast<uint32_t>(c) < 0x10000;
}

} // namespace

void KtvUpcase(wchar_t& c)
{
    if (!IsBmp(c) || (c >= 0xD800 && c <= 0xDFFF))
        return;
    c = static_cast<wchar_t>(CaseTables().upper[static_cast<uint32_t>(c)]);
}

void KtvDowncase(wchar_t& c)
{
    if (!IsBmp(c))
        return;
    c = static_cast<wchar_t>(CaseTables().lower[static_cast<uint32_t>(c)]);
}

namespace {

// The code point of the multi-byte sequence at p (n bytes left, the lead byte not ASCII) and its length; 0 bytes
// for a lead byte that starts none, a truncated sequence, a bad continuation, an overlong form, a surrogate or a
// value above U+10FFFF.
size_t DecodeMultiByte(unsigned char const* p, size_t n, uint32_t& cp)
{
    uint32_t const b0 = p[0];
    size_t extra = 0;
    uint32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        cp = b0 & 0x1F, extra = 1, minimum = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        cp = b0 & 0x0F, extra = 2, minimum = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        cp = b0 & 0x07, extra = 3, minimum = 0x10000;
    else
        return 0;
    if (n <= extra)
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}

} // namespace

TKtvString<wchar_t> KtvString2WideString(std::string const& str)
{
    // A text has at most as many code points as bytes: the wide text is written into a buffer of that size, runs
    // of ASCII bytes widened as they are, and cut to what was written.
    size_t const n = str.size();
    TKtvString<wchar_t> out;
    out.resize(n);
    wchar_t* const pOut = out.data();
    unsigned char const* const p = reinterpret_cast<unsigned char const*>(str.data());
    size_t nOut = 0;
    for (size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            pOut[nOut++] = static_cast<wchar_t>(p[i++]);
            continue;
        }
        uint32_t cp = 0;
        size_t const nBytes = DecodeMultiByte(p + i, n - i, cp);
        if (nBytes == 0)
            return {};
        pOut[nOut++] = static_cast<wchar_t>(cp);
        i += nBytes;
    }
    out.resize(nOut);
    return out;
}

TKtvString<char> KtvWideString2String(std::wstring const& str)
{
    for (wchar_t wc : str) {
        uint32_t cp = static_cast<uint32_t>(wc);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return {};
    }
    TKtvString<char> out;
    out.reserve(str.size());
    for (wchar_t wc : str) {
        uint32_t cp = static_cast<uint32_t>(wc);
        if (cp == 0)
            break;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

TKtvString<char> StringReplaceTags(TKtvString<char> const& strText, void* pContext, KtvStringTagLookupFunc pfnLookup)
{
    TKtvString<char> out;
    TKtvString<char> name;
    bool bInTag = false;
    for (char c : strText) {
        if (!bInTag) {
            if (c == '{') {
                bInTag = true;
                name.clear();
            } else {
                out.push_back(c);
            }
        } else if (c == '}') {
            bInTag = false;
            TKtvString<char> const* pValue = pfnLookup ? pfnLookup(name, pContext) : nullptr;
            if (pValue) {
                out.append(*pValue);
            } else {
                out.push_back('{');
                out.append(name);
                out.push_back('}');
            }
        } else {
            name.push_back(c);
        }
    }
    // A tag left open at the end is not a tag: keep its text rather than drop it.
    if (bInTag) {
        out.push_back('{');
        out.append(name);
    }
    return out;
}

TKtvString<char> const* StringReplaceTags_MapElemFunc(TKtvString<char> const& strTagName, void* pContext)
{
    auto const* pMap = static_cast<KtvStringTagMap const*>(pContext);
    if (!pMap)
        return nullptr;
    auto it = pMap->find(strTagName);
    return it == pMap->end() ? nullptr : &it->second;
}

TKtvString<char> StringReplaceTags(TKtvString<char> const& strText, KtvStringTagMap const& mapTags)
{
    return StringReplaceTags(strText, const_cast<KtvStringTagMap*>(&mapTags), &StringReplaceTags_MapElemFunc);
}

TKtvString<char> StringReplaceTag(TKtvString<char> const& strText, TKtvString<char> const& strName,
                                  TKtvString<char> const& strValue)
{
    KtvStringTagMap mapTags;
    mapTags.emplace(strName, strValue);
    return StringReplaceTags(strText, mapTags);
}

int KtvStringCheckTags(char const* pszText)
{
    if (!pszText)
        return 0;
    std::string_view text(pszText);
    int nResult = 0;
    size_t close = text.rfind('}');
    while (close != std::string_view::npos) {
        size_t open = close == 0 ? std::string_view::npos : text.rfind('{', close - 1);
        if (open == std::string_view::npos)
            break;
        // Saturate so that a long digit run cannot overflow; the count is only ever compared with real arguments.
        long long number = 0;
        bool bNumeric = true;
        for (size_t i = open + 1; i < close; ++i) {
            char c = text[i];
            if (c < '0' || c > '9') {
                bNumeric = false;
                break;
            }
            number = number * 10 + (c - '0');
            if (number > INT_MAX - 1)
                number = INT_MAX - 1;
        }
        if (bNumeric && number + 1 > nResult)
            nResult = static_cast<int>(number + 1);
        if (close == 0)
            break;
        close = text.rfind('}', close - 1);
    }
    return nResult;
}

TKtvString<char> FormatStringWithTagArray(char const* pszFormat, char const* const* ppArgs, size_t nArgs)
{
    if (!pszFormat)
        return {};
    size_t const nTags = static_cast<size_t>(KtvStringCheckTags(pszFormat));
    size_t const nUsed = nTags < nArgs ? nTags : nArgs;
    KtvStringTagMap mapTags;
    for (size_t i = 0; i < nUsed; ++i)
        mapTags.emplace(std::to_string(i), ppArgs[i] ? ppArgs[i] : "");
    return StringReplaceTags(pszFormat, mapTags);
}

void KtvLogDebug(char const* /*pszFormat*/, ...)
{
}
