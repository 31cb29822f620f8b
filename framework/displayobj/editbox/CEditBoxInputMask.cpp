/*
 * Compiles a mask into a regular expression and tests whole candidate texts against it; while the
 * mask is disabled every text passes.
 */
#include "framework/displayobj/editbox/CEditBoxInputMask.h"

namespace libzarn {

bool CEditBoxInputMask::Set(const TKtvString<char>& mask)
{
    // A failed compile disables the old mask but leaves it stored, so setting it again has to
    // compile it.
    if (mask == m_strMask && !(m_bDisabled && !mask.empty()))
        return true;
    try {
        std::regex compiled(mask, std::regex::ECMAScript);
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
