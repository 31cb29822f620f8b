#pragma once
// SParserFile: one open source of a definition parser (a text in memory or a file's content) with its read position,
// line count and the states of its open conditional sections. The text is read by offset; data points at it.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvdefparser {

struct SParserFile
{
    // Condition states: 1 active; 0 inactive, no branch taken yet; 2 or more inactive, a branch taken or the
    // section opened inside an inactive region.
    static constexpr int32_t CONDITION_ACTIVE = 1;

    int32_t m_nSourceIndex = -1; // index of the name in the parser's source names; -1 until the parser sets it
    int32_t m_nLine = 1;
    int32_t m_nReadPos = 0;
    TKtvString<char> m_strContent; // a file's text; empty for a text in memory
    char const* m_pData = nullptr; // start of the text: m_strContent's characters or the caller's memory
    int32_t m_nLength = 0;
    TKtvString<char> m_strName; // the name as asked for, not the resolved path
    std::vector<int32_t> m_vecConditions;

    // Number of states on m_vecConditions other than CONDITION_ACTIVE, so that a position's activity is one test.
    int32_t m_nInactiveConditions = 0;
    // Opened by an include directive: its end pops it and reading goes on in the source below.
    bool m_bIncluded = false;
    // Canonical path of a file source (empty for a text in memory); an include of a file already open is a cycle.
    TKtvString<char> m_strRealPath;

    bool IsActive() const { return m_nInactiveConditions == 0; }
    bool AtEnd() const { return m_nReadPos >= m_nLength; }

    void PushCondition(int32_t nState)
    {
        m_vecConditions.push_back(nState);
        if (nState != CONDITION_ACTIVE)
            ++m_nInactiveConditions;
    }
    void SetTopCondition(int32_t nState)
    {
        int32_t& nTop = m_vecConditions.back();
        m_nInactiveConditions += (nState != CONDITION_ACTIVE) - (nTop != CONDITION_ACTIVE);
        nTop = nState;
    }
    void PopCondition()
    {
        if (m_vecConditions.back() != CONDITION_ACTIVE)
            --m_nInactiveConditions;
        m_vecConditions.pop_back();
    }
    // True when a section other than the innermost one is inactive.
    bool OuterInactive() const
    {
        return m_nInactiveConditions - (m_vecConditions.back() != CONDITION_ACTIVE ? 1 : 0) > 0;
    }
};

} // namespace ktvdefparser
