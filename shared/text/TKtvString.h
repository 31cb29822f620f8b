#pragma once
// TKtvString<T>: the system's string (T is char for UTF-8 text, wchar_t for one code point per element); it is a
// standard basic string with a virtual destructor and no extra data, plus formatting, tokenising and no-case helpers.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Single-character case mapping, used by ToUpper and ToLower; the rest of the free string functions are in
// KtvStringUtils.h (included at the end of this header).
void KtvUpcase(char& c);
void KtvDowncase(char& c);
void KtvUpcase(wchar_t& c);
void KtvDowncase(wchar_t& c);

template <typename T = char>
class TKtvString : public std::basic_string<T>
{
public:
    using Base = std::basic_string<T>;
    using size_type = typename Base::size_type;
    using Base::npos;

    // Every standard constructor, except the NUL-terminated one below, which accepts a null pointer.
    using Base::Base;

    TKtvString() = default;
    TKtvString(TKtvString const&) = default;
    TKtvString(TKtvString&&) noexcept = default;
    TKtvString(Base const& str) : Base(str) {}
    TKtvString(Base&& str) noexcept : Base(std::move(str)) {}
    TKtvString(T const* psz) : Base(psz ? Base(psz) : Base()) {}
    virtual ~TKtvString() {}

    TKtvString& operator=(TKtvString const&) = default;
    TKtvString& operator=(TKtvString&&) noexcept = default;
    TKtvString& operator=(Base const& str) { Base::operator=(str); return *this; }
    TKtvString& operator=(Base&& str) noexcept { Base::operator=(std::move(str)); return *this; }
    TKtvString& operator=(T const* psz)
    {
        if (psz)
            Base::assign(psz);
        else
            Base::clear();
        return *this;
    }
    TKtvString& operator=(T c) { Base::operator=(c); return *this; }
    TKtvString& operator=(std::initializer_list<T> il) { Base::operator=(il); return *this; }

    // Formats printf-style into this string, replacing its content. The text is cut to 4095 bytes: one bounded print
    // into a stack buffer and one assignment, never a growth loop.
    template <typename U = T>
        requires std::is_same_v<U, char>
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    TKtvString& Format(char const* pszFormat, ...)
    {
        va_list args;
        va_start(args, pszFormat);
        try {
            FormatV(pszFormat, args);
        } catch (...) {
            va_end(args);
            throw;
        }
        va_end(args);
        return *this;
    }

    template <typename U = T>
        requires std::is_same_v<U, char>
    TKtvString& FormatV(char const* pszFormat, va_list args)
    {
        if (!pszFormat)
            throw std::invalid_argument("invalid string argument");
        try {
            char buffer[4096];
            int n = vsnprintf(buffer, sizeof(buffer), pszFormat, args);
            if (n < 0)
                n = 0;
            size_type len = static_cast<size_type>(n) < sizeof(buffer) ? static_cast<size_type>(n) : sizeof(buffer) - 1;
            Base::assign(buffer, len);
        } catch (...) {
            throw TKtvString("invalid arguments format");
        }
        return *this;
    }

    // Appends the tokens between delimiters to vecTokens (not cleared); adjacent delimiters give empty tokens,
    // a trailing delimiter gives no empty last token. Returns the number of tokens appended.
    int Tokenize(std::vector<TKtvString>& vecTokens, T const* pszDelimiters) const
    {
        return TokenizeImpl(vecTokens, pszDelimiters ? std::basic_string_view<T>(pszDelimiters) : std::basic_string_view<T>());
    }
    int Tokenize(std::vector<TKtvString>& vecTokens, Base const& strDelimiters) const
    {
        return TokenizeImpl(vecTokens, std::basic_string_view<T>(strDelimiters));
    }
    int Tokenize(std::vector<TKtvString>& vecTokens, T delimiter) const
    {
        return TokenizeImpl(vecTokens, std::basic_string_view<T>(&delimiter, 1));
    }

    // Cuts at nPos: left gets what precedes it, right what follows; the character at nPos belongs to neither.
    bool Split(TKtvString& left, TKtvString& right, size_type nPos) const
    {
        if (nPos == npos || nPos >= Base::size())
            return false;
        left.assign(Base::data(), nPos);
        right.assign(Base::data() + nPos + 1, Base::size() - nPos - 1);
        return true;
    }

    // Replaces every occurrence of strFrom; inserted text is never searched again. An empty search text changes nothing.
    TKtvString& Replace(std::basic_string_view<T> strFrom, std::basic_string_view<T> strTo)
    {
        if (strFrom.empty())
            return *this;
        size_type pos = 0;
        while ((pos = Base::find(strFrom.data(), pos, strFrom.size())) != npos) {
            Base::replace(pos, strFrom.size(), strTo.data(), strTo.size());
            pos += strTo.size();
        }
        return *this;
    }
    TKtvString& Replace(T const* pszFrom, T const* pszTo)
    {
        return Replace(View(pszFrom), View(pszTo));
    }

    // No-case comparison ordered by length first, then by ASCII case-insensitive content.
    int CompareNoCase(size_type nPos, size_type nCount, T const* pText, size_type nLength) const
    {
        if (nPos > Base::size())
            throw std::out_of_range("invalid string position");
        size_type avail = Base::size() - nPos;
        if (nCount > avail)
            nCount = avail;
        if (nCount < nLength)
            return -1;
        if (nCount > nLength)
            return 1;
        return CompareBytesNoCase(Base::data() + nPos, pText, nCount);
    }
    int CompareNoCase(T const* pszText) const
    {
        std::basic_string_view<T> text = View(pszText);
        return CompareNoCase(0, Base::size(), text.data(), text.size());
    }
    int CompareNoCase(Base const& str) const
    {
        if (str.empty())
            return Base::empty() ? 0 : -1;
        return CompareNoCase(0, Base::size(), str.data(), str.size());
    }

    TKtvString& TrimLeft(T c)
    {
        Base::erase(0, Base::find_first_not_of(c));
        return *this;
    }
    TKtvString& TrimRight(T c)
    {
        size_type last = Base::find_last_not_of(c);
        Base::erase(last == npos ? 0 : last + 1);
        return *this;
    }
    TKtvString& TrimLeft(T const* pszSet)
    {
        if (!pszSet || !*pszSet)
            return *this;
        Base::erase(0, Base::find_first_not_of(pszSet));
        return *this;
    }
    TKtvString& TrimRight(T const* pszSet)
    {
        if (!pszSet || !*pszSet)
            return *this;
        size_type last = Base::find_last_not_of(pszSet);
        Base::erase(last == npos ? 0 : last + 1);
        return *this;
    }

    TKtvString& ToUpper()
    {
        for (T& c : *this)
            KtvUpcase(c);
        return *this;
    }
    TKtvString& ToLower()
    {
        for (T& c : *this)
            KtvDowncase(c);
        return *this;
    }

private:
    static std::basic_string_view<T> View(T const* psz)
    {
        return psz ? std::basic_string_view<T>(psz) : std::basic_string_view<T>();
    }

    static T AsciiLower(T c) { return (c >= T('A') && c <= T('Z')) ? T(c - T('A') + T('a')) : c; }

    static int CompareBytesNoCase(T const* a, T const* b, size_type n)
    {
        using U = std::make_unsigned_t<T>;
        for (size_type i = 0; i < n; ++i) {
            U ca = static_cast<U>(AsciiLower(a[i]));
            U cb = static_cast<U>(AsciiLower(b[i]));
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return 0;
    }

    int TokenizeImpl(std::vector<TKtvString>& vecTokens, std::basic_string_view<T> delimiters) const
    {
        int count = 0;
        size_type start = 0;
        size_type const len = Base::size();
        while (start < len) {
            size_type pos = Base::find_first_of(delimiters.data(), start, delimiters.size());
            if (pos == npos) {
                vecTokens.emplace_back(Base::substr(start));
                ++count;
                break;
            }
            vecTokens.emplace_back(Base::substr(start, pos - start));
            ++count;
            start = pos + 1;
        }
        return count;
    }
};

// Lets TKtvString key unordered containers exactly as the standard string does.
template <typename T>
struct std::hash<TKtvString<T>> {
    std::size_t operator()(TKtvString<T> const& s) const noexcept { return std::hash<std::basic_string<T>>()(s); }
};

#include "shared/text/KtvStringUtils.h"
