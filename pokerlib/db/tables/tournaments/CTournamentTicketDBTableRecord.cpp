/*
 * Turns a ticket's positional array into typed members once, at construction, and answers tag
 * questions from them afterwards. The state text is kept and also mapped to a number, from which
 * the active flag is derived, so the three agree as long as nobody sets one alone. The tag queries
 * only read the members.
 */
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

// The index found is the EState value, so the texts must stay in the enum's order: "expired" is at
// 3, STATE_EXPIRED. Any other text gives STATE_OTHER.
int32_t StateOf(const TKtvString<char>& strState)
{
    static const char* const TEXTS[] = {"active", "inplay", "cleared", "expired", "used"};
    for (int32_t i = 0; i < 5; ++i) {
        if (strState == TEXTS[i])
            return i;
    }
    return CTournamentTicketDBTableRecord::STATE_OTHER;
}

} // namespace

CTournamentTicketDBTableRecord::CTournamentTicketDBTableRecord(const CKtvVariant& ticket)
{
    if (dbread::VectorSize(&ticket) < MIN_POSITIONS)
        return;
    m_uId = dbread::UInt(dbread::At(ticket, 0));
    m_strName = dbread::String(dbread::At(ticket, 1));
    m_nExpires = dbread::UInt64(dbread::At(ticket, 2));
    m_llAmount = dbread::Int64(dbread::At(ticket, 3));
    // If position 4 is not a map, both lists stay empty and the remaining positions are still
    // read.
    if (const CKtvVariant* pInfo = dbread::At(ticket, 4); dbread::IsMap(pInfo)) {
        const CKtvVariant* pIds = dbread::Find(*pInfo, "trnids");
        for (size_t i = 0; i < dbread::VectorSize(pIds); ++i)
            m_vecTournamentIds.push_back(dbread::UInt(dbread::At(*pIds, i)));
        const CKtvVariant* pTags = dbread::Find(*pInfo, "tags");
        for (size_t i = 0; i < dbread::VectorSize(pTags); ++i)
            m_vecTags.push_back(dbread::String(dbread::At(*pTags, i)));
        std::sort(m_vecTags.begin(), m_vecTags.end());
    }
    m_strState = dbread::String(dbread::At(ticket, 5));
    m_nCreated = dbread::UInt64(dbread::At(ticket, 6));
    m_nState = StateOf(m_strState);
    m_bActive = m_nState == STATE_ACTIVE;
    // Seven positions leave the extra text empty; with eight, index 7 is read.
    if (dbread::VectorSize(&ticket) > MIN_POSITIONS)
        m_strExtra = dbread::String(dbread::At(ticket, MIN_POSITIONS));
}

bool CTournamentTicketDBTableRecord::HasOnlyTagsAmong(const std::vector<TKtvString<char>>& vecTags) const
{
    return std::all_of(m_vecTags.begin(), m_vecTags.end(), [&](const TKtvString<char>& strTag) {
        return std::find(vecTags.begin(), vecTags.end(), strTag) != vecTags.end();
    });
}

// A ticket without tags gives false here but true in HasOnlyTagsAmong.
bool CTournamentTicketDBTableRecord::HasAnyTagAmong(const std::vector<TKtvString<char>>& vecTags) const
{
    return std::any_of(m_vecTags.begin(), m_vecTags.end(), [&](const TKtvString<char>& strTag) {
        return std::find(vecTags.begin(), vecTags.end(), strTag) != vecTags.end();
    });
}

} // namespace ktvpokerlib
