#pragma once
// One cash-game ticket, built from a server entry of at least twelve values (a thirteenth is the extra text);
// a plain record copied by value. Its restriction values are the table's own and never changed once stored.

#include <cstdint>
#include <map>
#include <memory>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CCashGameTicketDBTableRecord {
public:
    // Status numbers, from the whole status text (case-sensitive).
    static constexpr int32_t CASH_TICKET_STATUS_ACTIVE = 0;
    static constexpr int32_t CASH_TICKET_STATUS_INPLAY = 1;
    static constexpr int32_t CASH_TICKET_STATUS_CLEARED = 2;
    static constexpr int32_t CASH_TICKET_STATUS_EXPIRED = 3;
    static constexpr int32_t CASH_TICKET_STATUS_USED = 4;
    static constexpr int32_t CASH_TICKET_STATUS_NONE = 5;

    CCashGameTicketDBTableRecord() = default;
    // The empty record when the entry has fewer than twelve values.
    explicit CCashGameTicketDBTableRecord(const CKtvVariant::VariantVector& entry);

    void Reset();
    // Status 0 and an expiry not before now (Unix seconds): the expiry second itself is still valid.
    bool IsValidAt(int64_t nNow) const
    {
        return m_eStatus == CASH_TICKET_STATUS_ACTIVE && m_ullExpires >= static_cast<uint64_t>(nNow);
    }
    static int32_t StatusFromText(const TKtvString<char>& strStatus);

    uint32_t m_uId = 0;
    TKtvString<char> m_strName;
    int64_t m_llMinGameBuyIn = 0;
    int64_t m_llMaxGameBuyIn = 0;
    uint64_t m_ullExpires = 0;
    int64_t m_llAmount = 0;
    uint32_t m_uFlopsPlayed = 0;
    uint32_t m_uFlopsGranted = 0;
    // "game" and "variant": which games the ticket is for; a missing key does not restrict.
    std::map<TKtvString<char>, std::shared_ptr<CKtvVariant>> m_mapRestrictions;
    TKtvString<char> m_strStatus;
    int32_t m_eStatus = CASH_TICKET_STATUS_NONE;
    uint64_t m_ullCreated = 0;
    uint64_t m_ullExtraValue = 0;
    TKtvString<char> m_strExtraText;
};

} // namespace ktvpokerlib
