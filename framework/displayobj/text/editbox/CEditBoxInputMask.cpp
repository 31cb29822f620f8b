#include "framework/displayobj/text/editbox/CEditBoxInputMask.h"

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

} // namespace

bool CEditBoxInputMask::Set(const TKtvString<char>& mask)
{
    if (mask == m_strMask && !(m_bDisabled && !mask.empty()))
        return true;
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
