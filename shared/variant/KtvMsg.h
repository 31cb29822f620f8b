#pragma once
// ktvmsg: packs a parameter set into one line of text, '(command?name=value&name=value)' or just the pair list,
// escaping the delimiters with a backslash, and reads such lines back. Output texts are appended to.

#include <utility>
#include <vector>

#include "shared/variant/CKtvParameterSet.h"
#include "shared/text/TKtvString.h"

namespace ktvmsg
{

// A command number and its parameters, as read from one command message.
using Pair = std::pair<int, CKtvParameterSet>;

inline constexpr char cmd_start[] = "(";
inline constexpr char cmd_delim[] = "?";
inline constexpr char nvp_delim[] = "&";
inline constexpr char kv_delim[] = "=";
inline constexpr char cmd_end[] = ")";
inline constexpr char space_sym[] = " ";
inline constexpr char space_esc[] = "%20";
inline constexpr char escape_sym[] = "\\";

// Appends "(", the command, "?" when the set is not empty, the pairs and ")".
void Pack(int nCommand, CKtvParameterSet const& params, TKtvString<char>& strOut);
// Appends the command text, "?" when the set is not empty, and the pairs (no parentheses).
void Pack(TKtvString<char> const& strCommand, CKtvParameterSet const& params, TKtvString<char>& strOut);
// Appends only the pairs, in name order, separated by "&".
void Pack(CKtvParameterSet const& params, TKtvString<char>& strOut);
// "(" + command + ")".
TKtvString<char> Pack(int nCommand);

// Reads one command message (the text from the first "(" to the last ")") and appends its pair; false leaves
// the vector unchanged.
bool Unpack(TKtvString<char> const& strText, std::vector<Pair>& vecOut);
// Reads a pair list into the set, replacing equal names; false leaves the set unchanged.
bool Unpack(TKtvString<char> const& strText, CKtvParameterSet& params);

// Cuts at the delimiter text and stops at the first occurrence that is escaped or opens the text; the rest is the
// last token. Returns the number of tokens appended.
int TokenizeEscapedString(TKtvString<char> const& strText, std::vector<TKtvString<char>>& vecOut,
                          char const* pszDelimiter);

// The escaping applied to names and values, and its (lossy) reverse.
TKtvString<char> Escape(TKtvString<char> const& strText);
TKtvString<char> Unescape(TKtvString<char> const& strText);

} // namespace ktvmsg
