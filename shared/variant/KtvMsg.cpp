/*
 * Turns a command number and a parameter set into one delimited text and back. The Pack overloads
 * build on each other: the numbered form wraps the text form in the start and end markers, and
 * that one puts the command before the escaped name and value pairs. Unpack cuts at the same
 * delimiters in the reverse order and passes the values through Unescape. The functions share no
 * state, and those with an output text or vector append to it, so callers clear it themselves when
 * they need to.
 */
#include "shared/variant/KtvMsg.h"

#include <climits>
#include <cstdlib>
#include <string_view>

namespace ktvmsg
{

namespace
{

// atoi semantics without its undefined behaviour on overflow: blanks, a sign and digits; 0 without digits.
int ReadCommandNumber(TKtvString<char> const& strText)
{
    long long value = std::strtoll(strText.c_str(), nullptr, 10);
    // strtoll already saturates at the 64-bit limits, so even a longer run of digits ends up
    // clamped here: "99999999999" gives INT_MAX.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

// For example, "a=b&c" becomes "a\=b\&c".
TKtvString<char> Escape(TKtvString<char> const& strText)
{
    TKtvString<char> strOut(strText);
    // The backslash must be doubled before the other escapes add backslashes of their own.
    strOut.Replace(space_sym, space_esc);
    strOut.Replace("\\", "\\\\");
    strOut.Replace("(", "\\(");
    strOut.Replace(")", "\\)");
    strOut.Replace("?", "\\?");
    strOut.Replace("=", "\\=");
    strOut.Replace("&", "\\&");
    return strOut;
}

TKtvString<char> Unescape(TKtvString<char> const& strText)
{
    TKtvString<char> strOut;
    strOut.reserve(strText.size());
    for (char c : strText)
        if (c != '\\')
            strOut.push_back(c);
    strOut.Replace(space_esc, space_sym);
    return strOut;
}

void Pack(CKtvParameterSet const& params, TKtvString<char>& strOut)
{
    bool bFirst = true;
    for (auto const& [name, value] : params.GetParameters()) {
        if (!bFirst)
            strOut += nvp_delim;
        bFirst = false;
        strOut += Escape(name);
        strOut += kv_delim;
        strOut += Escape(value);
    }
}

void Pack(TKtvString<char> const& strCommand, CKtvParameterSet const& params, TKtvString<char>& strOut)
{
    strOut += strCommand;
    // An empty set adds no delimiter, so the result is the bare command.
    if (!params.IsEmpty())
        strOut += cmd_delim;
    Pack(params, strOut);
}

void Pack(int nCommand, CKtvParameterSet const& params, TKtvString<char>& strOut)
{
    strOut += cmd_start;
    Pack(TKtvString<char>(std::to_string(nCommand)), params, strOut);
    strOut += cmd_end;
}

TKtvString<char> Pack(int nCommand)
{
    return TKtvString<char>(cmd_start + std::to_string(nCommand) + cmd_end);
}

bool Unpack(TKtvString<char> const& strText, std::vector<Pair>& vecOut)
{
    // The first start marker and the last end marker bound the body; text outside them is ignored.
    // The + 1 below relies on a start marker of one character.
    auto const posStart = strText.find(cmd_start);
    auto const posEnd = strText.rfind(cmd_end);
    if (posStart == TKtvString<char>::npos || posEnd == TKtvString<char>::npos || posEnd < posStart)
        return false;
    TKtvString<char> const strBody(strText.substr(posStart + 1, posEnd - posStart - 1));
    std::vector<TKtvString<char>> vecParts;
    if (strBody.Tokenize(vecParts, cmd_delim) != 2)
        return false;
    std::vector<TKtvString<char>> vecPairs;
    if (vecParts[1].Tokenize(vecPairs, nvp_delim) < 1)
        return false;
    Pair pair(ReadCommandNumber(vecParts[0]), CKtvParameterSet());
    for (auto const& strPair : vecPairs) {
        std::vector<TKtvString<char>> vecKv;
        // A piece that does not split into exactly a name and a value is skipped without failing
        // the whole message.
        if (strPair.Tokenize(vecKv, kv_delim) == 2)
            pair.second.SetParameter(vecKv[0], Unescape(vecKv[1]));
    }
    vecOut.push_back(std::move(pair));
    return true;
}

bool Unpack(TKtvString<char> const& strText, CKtvParameterSet& params)
{
    std::vector<TKtvString<char>> vecPairs;
    if (strText.Tokenize(vecPairs, nvp_delim) < 1)
        return false;
    // Collecting separately keeps params untouched when the function returns false. True means the
    // text had pieces, not that one of them formed a pair.
    CKtvParameterSet collected;
    for (auto const& strPair : vecPairs) {
        std::vector<TKtvString<char>> vecKv;
        if (TokenizeEscapedString(strPair, vecKv, kv_delim) == 2)
            collected.SetParameter(vecKv[0], Unescape(vecKv[1]));
    }
    params.Copy(collected);
    return true;
}

// Splits until the first delimiter that follows a backslash; everything from the last cut on is
// then one token. With "=", "a=b\=c" is cut at 1, stops at 4 and gives "a" and "b\=c".
int TokenizeEscapedString(TKtvString<char> const& strText, std::vector<TKtvString<char>>& vecOut,
                          char const* pszDelimiter)
{
    std::string_view const delimiter = pszDelimiter ? std::string_view(pszDelimiter) : std::string_view();
    int nCount = 0;
    std::size_t posCut = 0;
    // An empty delimiter is found at once at position 0 and so cuts nothing.
    while (!delimiter.empty()) {
        auto const pos = strText.find(delimiter, posCut);
        // The test for 0 also protects the look at pos - 1; a text that starts with the delimiter
        // stays whole.
        if (pos == TKtvString<char>::npos || pos == 0 || strText[pos - 1] == '\\')
            break;
        vecOut.emplace_back(strText.substr(posCut, pos - posCut));
        ++nCount;
        posCut = pos + delimiter.size();
    }
    // Nothing is added for an empty rest, so "a=" counts as one token and an empty text as 0.
    if (posCut < strText.size()) {
        vecOut.emplace_back(strText.substr(posCut));
        ++nCount;
    }
    return nCount;
}

} // namespace ktvmsg
