#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"

#include <string_view>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

constexpr size_t TICKET_ENTRY_SIZE = 12;

} // namespace

CCashGameTicketDBTableRecord::CCashGameTicketDBTableRecord(const CKtvVariant::VariantVector& entry)
{
    if (entry.size() < TICKET_ENTRY_SIZE)
        return;
    auto pos = [&entry](size_t nIndex) { return entry[nIndex].get(); };
    m_uId = dbread::UInt(pos(0));
    m_strName = dbread::String(pos(1));
    // Amounts come through the unsigned conversion; the cast back keeps a negative value negative.
    m_llMinGameBuyIn = static_cast<int64_t>(dbread::UInt64(pos(2)));
    m_llMaxGameBuyIn = static_cast<int64_t>(dbread::UInt64(pos(3)));
    m_ullExpires = dbread::UInt64(pos(4));
    m_llAmount = static_cast<int64_t>(dbread::UInt64(pos(5)));
    m_uFlopsPlayed = dbread::UInt(pos(6));
    m_uFlopsGranted = dbread::UInt(pos(7));
    if (const CKtvVariant* pRestrictions = pos(8); dbread::IsMap(pRestrictions)) {
        // Own copies: nothing the message shares can change a stored ticket.
        for (const auto& [strKey, spValue] : pRestrictions->AsMap()) {
            auto spCopy = std::make_shared<CKtvVariant>();
            if (spValue)
                spCopy->CopyFrom(*spValue);
            m_mapRestrictions.emplace(strKey, std::move(spCopy));
        }
    }
    m_strStatus = dbread::String(pos(9));
    m_eStatus = StatusFromText(m_strStatus);
    m_ullCreated = dbread::UInt64(pos(10));
    m_ullExtraValue = dbread::UInt64(pos(11));
    if (entry.size() > TICKET_ENTRY_SIZE)
        m_strExtraText = dbread::String(pos(12));
}

void CCashGameTicketDBTableRecord::Reset() { *this = CCashGameTicketDBTableRecord(); }

int32_t CCashGameTicketDBTableRecord::StatusFromText(const TKtvString<char>& strStatus)
{
    static constexpr std::string_view s_texts[] = {"active", "inplay", "cleared", "expired", "used"};
    for (int32_t i = 0; i < CASH_TICKET_STATUS_NONE; ++i) {
        if (s_texts[i] == std::string_view(strStatus))
            return i;
    }
    return CASH_TICKET_STATUS_NONE;
}

} // namespace ktvpokerlib
