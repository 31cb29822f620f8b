#pragma once
// Today's event as the per-row tests read it: its table type, its game ids and its tags, made once when the event is
// published and never changed; up to four tags of up to 27 bytes are held in place, so a row reads them in one go.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "pokerlib/services/promotions/providers/dailyspecials/DailySpecialsTags.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CDailySpecialsTodayTests {
public:
    static constexpr size_t INLINE_TAGS = 4;
    static constexpr size_t INLINE_TAG_BYTES = 27;

    CDailySpecialsTodayTests(int32_t nTableType, std::vector<int32_t> vecGameIds, std::vector<TKtvString<char>> vecTags)
        : m_nTableType(nTableType), m_vecGameIds(std::move(vecGameIds)), m_vecTags(std::move(vecTags))
    {
        bool bInline = m_vecTags.size() <= INLINE_TAGS;
        for (const TKtvString<char>& strTag : m_vecTags)
            bInline = bInline && strTag.size() <= INLINE_TAG_BYTES;
        if (!bInline)
            return;
        m_nInlineTags = static_cast<uint8_t>(m_vecTags.size());
        for (size_t n = 0; n < m_vecTags.size(); ++n) {
            m_tags[n].nSize = static_cast<uint8_t>(m_vecTags[n].size());
            std::memcpy(m_tags[n].sz, m_vecTags[n].data(), m_vecTags[n].size());
        }
    }

    int32_t TableType() const { return m_nTableType; }
    bool HasGame(int32_t nGameId) const
    {
        return std::find(m_vecGameIds.begin(), m_vecGameIds.end(), nGameId) != m_vecGameIds.end();
    }
    // Every tag of the event is among the given ones; false for an event without tags.
    bool TagsAmong(const std::vector<TKtvString<char>>& vecGiven) const
    {
        if (m_nInlineTags == 0)
            return !m_vecTags.empty() && dailyspecials::TagsMatch(m_vecTags, vecGiven);
        for (size_t n = 0; n < m_nInlineTags; ++n)
            if (!Among(m_tags[n], vecGiven))
                return false;
        return true;
    }

private:
    struct SInlineTag {
        uint8_t nSize = 0;
        char sz[INLINE_TAG_BYTES] = {};
    };

    // As dailyspecials::SameTag, against the tag's bytes in place.
    static bool Among(const SInlineTag& tag, const std::vector<TKtvString<char>>& vecGiven)
    {
        for (const TKtvString<char>& strGiven : vecGiven) {
            if (strGiven.size() != tag.nSize)
                continue;
            const char* pGiven = strGiven.data();
            size_t n = tag.nSize;
            while (n > 0 && pGiven[n - 1] == tag.sz[n - 1])
                --n;
            if (n == 0)
                return true;
        }
        return false;
    }

    int32_t m_nTableType;
    uint8_t m_nInlineTags = 0;
    std::array<SInlineTag, INLINE_TAGS> m_tags{};
    std::vector<int32_t> m_vecGameIds;
    std::vector<TKtvString<char>> m_vecTags;
};

} // namespace ktvpokerlib
