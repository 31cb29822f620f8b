#pragma once
// The input mask of an edit box: an ECMAScript regular expression that every candidate text must match whole.
// Matching never throws, runs in polynomial time and refuses long candidates before the engine sees them.

#include <cstddef>
#include <regex>

#include "shared/text/TKtvString.h"

namespace libzarn {

class CEditBoxInputMask {
public:
    // A longer candidate is refused unmatched, whatever the engine could do with it.
    static constexpr size_t MAX_CANDIDATE_CODE_POINTS = 4096;

    // Compiles the mask. On failure the stored text and the previous expression stay and testing is switched off;
    // on success testing is on unless the mask is empty. Answers whether the mask compiled.
    bool Set(const TKtvString<char>& mask);
    const TKtvString<char>& GetText() const { return m_strMask; }
    // A mask is in force while the last Set compiled a non-empty mask.
    bool IsInForce() const { return !m_bDisabled; }
    // Whether the whole UTF-8 candidate of that many code points matches; true when no mask is in force. Any
    // failure of the matcher counts as no match.
    bool Matches(const TKtvString<char>& utf8, size_t codePoints) const;

private:
    TKtvString<char> m_strMask;
    std::regex m_regex;
    bool m_bDisabled = true;
};

} // namespace libzarn
