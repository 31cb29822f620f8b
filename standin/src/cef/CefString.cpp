// UTF-16 text of the browser stand-in and its lenient conversions to UTF-8 and UTF-32 wchar_t.

#include <standin/cef.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace standin::cef {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at p (p < end), advancing p; a malformed or cut sequence gives U+FFFD for its first byte.
char32_t DecodeUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int nMore = 0;
    char32_t cp = 0;
    char32_t nMin = 0;
    if (c >= 0xC2 && c <= 0xDF) { nMore = 1; cp = c & 0x1F; nMin = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { nMore = 2; cp = c & 0x0F; nMin = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { nMore = 3; cp = c & 0x07; nMin = 0x10000; }
    else return kReplacement;
    if (end - p < nMore)
        return kReplacement;
    for (int i = 0; i < nMore; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < nMin || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    p += nMore;
    return cp;
}

void AppendUtf16(std::u16string& str, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x10000) {
        str.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    str.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    str.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendUtf8(std::string& str, char32_t cp)
{
    if (cp < 0x80) {
        str.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        str.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        str.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        str.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        str.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        str.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        str.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Walks the UTF-16 text as code points, a lone surrogate as U+FFFD.
template <typename Fn>
void ForEachCodePoint(const std::u16string& str, size_t nFrom, Fn fn)
{
    for (size_t i = nFrom; i < str.size(); ++i) {
        const char16_t u = str[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < str.size() && str[i + 1] >= 0xDC00 && str[i + 1] <= 0xDFFF) {
            fn(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (str[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            fn(kReplacement);
        } else {
            fn(u);
        }
    }
}

// UTF-16 never takes more units than UTF-8 takes bytes, so the text is written into room made once; runs of ASCII
// are copied as they are.
std::u16string FromUtf8(const char* pszUtf8, size_t nBytes)
{
    std::u16string str(nBytes, u'\0');
    char16_t* pOut = str.data();
    const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8);
    const auto* end = p + nBytes;
    while (p < end) {
        if (*p < 0x80) {
            *pOut++ = *p++;
            continue;
        }
        char32_t cp = DecodeUtf8(p, end);
        if (cp < 0x10000) {
            *pOut++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *pOut++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *pOut++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    str.resize(static_cast<size_t>(pOut - str.data()));
    return str;
}

} // namespace

CefString::CefString(const char* pszUtf8)
    : m_str(pszUtf8 ? FromUtf8(pszUtf8, std::strlen(pszUtf8)) : std::u16string())
{
}

CefString::CefString(const std::string& strUtf8) : m_str(FromUtf8(strUtf8.data(), strUtf8.size())) {}

CefString::CefString(const wchar_t* pszWide) : CefString(pszWide ? std::wstring(pszWide) : std::wstring()) {}

CefString::CefString(const std::wstring& strWide)
{
    m_str.reserve(strWide.size());
    for (const wchar_t wc : strWide)
        AppendUtf16(m_str, static_cast<char32_t>(wc));
}

std::string CefString::ToString() const
{
    // Plain ASCII, the common text, is copied unit by unit; other text is converted from its first other unit on.
    const size_t nAscii = static_cast<size_t>(
        std::find_if(m_str.begin(), m_str.end(), [](char16_t u) { return u >= 0x80; }) - m_str.begin());
    std::string str(m_str.begin(), m_str.begin() + static_cast<std::ptrdiff_t>(nAscii));
    if (nAscii == m_str.size())
        return str;
    str.reserve(m_str.size() + (m_str.size() - nAscii) * 2);
    ForEachCodePoint(m_str, nAscii, [&](char32_t cp) { AppendUtf8(str, cp); });
    return str;
}

std::wstring CefString::ToWString() const
{
    std::wstring str;
    str.reserve(m_str.size());
    ForEachCodePoint(m_str, 0, [&](char32_t cp) { str.push_back(static_cast<wchar_t>(cp)); });
    return str;
}

} // namespace standin::cef
