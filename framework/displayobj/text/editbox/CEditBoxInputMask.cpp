#include "framework/displayobj/text/editbox/CEditBoxInputMask.h"

#include <cctype>

namespace libzarn {

namespace {

// The standard library's default matcher backtracks: nested quantifiers take exponential time on short texts and
// every character costs a level of recursion. Its polynomial mode walks the text in a loop instead; masks with
// back-references do not compile in it, which switches them off like any other mask that fails to compile.
constexpr std::regex::flag_type MaskGrammar()
{
#if defined(__GLIBCXX__)
    return std::regex::ECMAScript | std::regex_constants::__polynomial;
#else
    return std::regex::ECMAScript;
#endif
}

// Numbers the library's compiler reads, repetition counts and back-reference numbers, above this are refused like
// a mask that does not compile: it expands each repetition into states, so a huge count takes its memory, and a
// number past its integer range overflows inside it.
constexpr size_t kMaxMaskNumber = 1000;

// Whether the digits from i on (commas between them in a count) make a number above the limit.
bool NumberTooLarge(const TKtvString<char>& mask, size_t i, bool bCommas)
{
    size_t nValue = 0;
    for (; i < mask.size(); ++i) {
        if (bCommas && mask[i] == ',') {
            nValue = 0;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(mask[i])))
            break;
        nValue = nValue * 10 + static_cast<size_t>(mask[i] - '0');
        if (nValue > kMaxMaskNumber)
            return true;
    }
    return false;
}

bool HasOversizedNumber(const TKtvString<char>& mask)
{
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\') {
            if (NumberTooLarge(mask, i + 1, false))
                return true; // a back-reference
            ++i;             // an escaped character, a literal brace among them
        } else if (mask[i] == '{' && NumberTooLarge(mask, i + 1, true)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool CEditBoxInputMask::Set(const TKtvString<char>& mask)
{
    if (mask == m_strMask && !(m_bDisabled && !mask.empty()))
        return true;
    if (HasOversizedNumber(mask)) {
        m_bDisabled = true;
        return false;
    }
    try {
        std::regex compiled(mask, MaskGrammar());
        m_regex = std::move(compiled);
    } catch (...) {
        m_bDisabled = true;
        return false;
    }
    m_strMask = mask;
    m_bDisabled = mask.empty();
    return true;
}

bool CEditBoxInputMask::Matches(const TKtvString<char>& utf8, size_t codePoints) const
{
    if (m_bDisabled)
        return true;
    if (codePoints > MAX_CANDIDATE_CODE_POINTS)
        return false;
    try {
        return std::regex_match(utf8.begin(), utf8.end(), m_regex);
    } catch (...) {
        return false;
    }
}

} // namespace libzarn
