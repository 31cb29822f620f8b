#pragma once
// One tournament ticket as the server's positional array describes it (7 positions, an optional 8th); a plain
// value, copied whole. An array of fewer than 7 positions leaves every member at its initial value.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CTournamentTicketDBTableRecord {
public:
    enum EState : int32_t {
        STATE_ACTIVE = 0,
        STATE_INPLAY = 1,
        STATE_CLEARED = 2,
        STATE_EXPIRED = 3,
        STATE_USED = 4,
        STATE_OTHER = 5,
    };
    static constexpr size_t MIN_POSITIONS = 7;

    CTournamentTicketDBTableRecord() = default;
    explicit CTournamentTicketDBTableRecord(const CKtvVariant& ticket);

    void Reset() { *this = CTournamentTicketDBTableRecord(); }
    // Every tag of the ticket is one of the given texts (a ticket without tags has none to check).
    bool HasOnlyTagsAmong(const std::vector<TKtvString<char>>& vecTags) const;
    bool HasAnyTagAmong(const std::vector<TKtvString<char>>& vecTags) const;

    uint32_t m_uId = 0;
    TKtvString<char> m_strName;
    uint64_t m_nExpires = 0;
    int64_t m_llAmount = 0;
    std::vector<uint64_t> m_vecTournamentIds;
    // Ascending by byte value.
    std::vector<TKtvString<char>> m_vecTags;
    TKtvString<char> m_strState;
    uint64_t m_nCreated = 0;
    bool m_bActive = false;
    int32_t m_nState = STATE_OTHER;
    TKtvString<char> m_strExtra;
};

} // namespace ktvpokerlib
