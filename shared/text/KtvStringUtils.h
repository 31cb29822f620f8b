#pragma once
// Free string functions around TKtvString: printf-style formatting, named-tag substitution for localised texts,
// single-character case mapping, UTF-8 <-> UTF-32 conversion and percent-decoding. None of them throws on bad text.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "shared/text/TKtvString.h"

// Returns a new string formatted like TKtvString::Format (at most 4095 bytes).
TKtvString<char> KtvFormatString(char const* pszFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// ASCII-only for narrow characters; Unicode single-character mapping for wide ones.
void KtvUpcase(char& c);
void KtvDowncase(char& c);
void KtvUpcase(wchar_t& c);
void KtvDowncase(wchar_t& c);

// Strict UTF-8 to UTF-32; any invalid sequence gives the empty string.
TKtvString<wchar_t> KtvString2WideString(std::string const& str);
// UTF-32 to UTF-8, ending at the first U+0000; a surrogate or a value above U+10FFFF gives the empty string.
TKtvString<char> KtvWideString2String(std::wstring const& str);

// Each "%" and two hexadecimal digits replaced by the byte they name, once ("%2541" gives "%41"); nothing for an
// escape that is cut short or not hexadecimal. Other characters, "+" among them, stay as they are.
std::optional<TKtvString<char>> KtvPercentDecoded(std::string_view text);

// Look-up of a tag name: returns the replacement text, or null to keep the tag as written.
using KtvStringTagLookupFunc = TKtvString<char> const* (*)(TKtvString<char> const& strTagName, void* pContext);
using KtvStringTagMap = std::map<TKtvString<char>, TKtvString<char>>;

// Replaces every "{name}" whose look-up gives a text; other tags are copied back unchanged.
TKtvString<char> StringReplaceTags(TKtvString<char> const& strText, void* pContext, KtvStringTagLookupFunc pfnLookup);
TKtvString<char> StringReplaceTags(TKtvString<char> const& strText, KtvStringTagMap const& mapTags);
// The look-up of the map form: pContext is a KtvStringTagMap const*.
TKtvString<char> const* StringReplaceTags_MapElemFunc(TKtvString<char> const& strTagName, void* pContext);
TKtvString<char> StringReplaceTag(TKtvString<char> const& strText, TKtvString<char> const& strName,
                                  TKtvString<char> const& strValue);

// Number of arguments a text with numbered tags "{0}", "{1}"... needs: one more than the highest number, 0 if none.
int KtvStringCheckTags(char const* pszText);
// Fills the numbered tags "{0}".."{n-1}" of pszFormat from the nArgs texts of ppArgs (a null text counts as empty);
// tags numbered nArgs or more stay as written.
TKtvString<char> FormatStringWithTagArray(char const* pszFormat, char const* const* ppArgs, size_t nArgs);

// Fills the numbered tags from NUL-terminated text arguments, in order. The arguments are counted at compile time, so
// a text that names more tags than were passed (a damaged translation, say) leaves the extra tags as written instead
// of reading past the argument list.
template <typename... TArgs>
    requires(std::is_convertible_v<TArgs const&, char const*> && ...)
TKtvString<char> FormatStringWithTags(char const* pszFormat, TArgs const&... args)
{
    char const* apszArgs[sizeof...(TArgs) + 1] = {static_cast<char const*>(args)..., nullptr};
    return FormatStringWithTagArray(pszFormat, apszArgs, sizeof...(TArgs));
}

// Debug channel: accepts a printf-style format and arguments and outputs nothing.
void KtvLogDebug(char const* pszFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
