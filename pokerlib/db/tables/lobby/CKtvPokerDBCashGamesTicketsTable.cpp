#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"

#include <algorithm>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

CKtvPokerDBCashGamesTicketsTable::SEntry::SEntry(CCashGameTicketDBTableRecord&& ticket) : record(std::move(ticket))
{
    auto itGame = record.m_mapRestrictions.find(TKtvString<char>("game"));
    auto itVariant = record.m_mapRestrictions.find(TKtvString<char>("variant"));
    bGame = itGame != record.m_mapRestrictions.end();
    bVariant = itVariant != record.m_mapRestrictions.end();
    if (bGame)
        strGame = dbread::String(itGame->second.get());
    if (bVariant)
        strVariant = dbread::String(itVariant->second.get());
}

CKtvPokerDBCashGamesTicketsTable::SEntry* CKtvPokerDBCashGamesTicketsTable::Find(uint32_t uId)
{
    auto it = std::lower_bound(m_vecTickets.begin(), m_vecTickets.end(), uId,
                               [](const SEntry& entry, uint32_t u) { return entry.record.m_uId < u; });
    return it != m_vecTickets.end() && it->record.m_uId == uId ? &*it : nullptr;
}

bool CKtvPokerDBCashGamesTicketsTable::IsTicketsDataReceived()
{
    Lock lock(m_mutex);
    return m_bReceived;
}

bool CKtvPokerDBCashGamesTicketsTable::GetTicketById(uint32_t uId, CCashGameTicketDBTableRecord& out)
{
    Lock lock(m_mutex);
    const SEntry* pEntry = Find(uId);
    if (!pEntry)
        return false;
    out = pEntry->record;
    return true;
}

bool CKtvPokerDBCashGamesTicketsTable::GetValidTicketsOverallData(int& nCount, int64_t& llAmount)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    Lock lock(m_mutex);
    for (const SEntry& entry : m_vecTickets) {
        if (entry.record.IsValidAt(nNow)) {
            ++nCount;
            // Amounts come from the server: a sum past the range stays at its end rather than wrapping.
            if (__builtin_add_overflow(llAmount, entry.record.m_llAmount, &llAmount))
                llAmount = entry.record.m_llAmount > 0 ? INT64_MAX : INT64_MIN;
        }
    }
    return true;
}

inline bool CKtvPokerDBCashGamesTicketsTable::Passes(const SEntry& entry, int64_t nNow, int64_t llBuyIn,
                                              const TKtvString<char>& strGame, const TKtvString<char>& strVariant,
                                              bool bActiveOnly)
{
    const CCashGameTicketDBTableRecord& ticket = entry.record;
    if (bActiveOnly && !ticket.IsValidAt(nNow))
        return false;
    if (llBuyIn > 0 && (llBuyIn < ticket.m_llMinGameBuyIn || llBuyIn > ticket.m_llMaxGameBuyIn))
        return false;
    if (!strGame.empty() && entry.bGame && entry.strGame != strGame)
        return false;
    return strVariant.empty() || !entry.bVariant || entry.strVariant == strVariant;
}

template <typename Fn>
void CKtvPokerDBCashGamesTicketsTable::ForEachPassing(int64_t llBuyIn, const TKtvString<char>& strGame,
                                                      const TKtvString<char>& strVariant, bool bActiveOnly, Fn&& fn)
{
    // One reading of the clock for the whole walk: every ticket is judged at the same second.
    const int64_t nNow = bActiveOnly ? CDateTimeUtil::GetTimestamp() : 0;
    Lock lock(m_mutex);
    for (const SEntry& entry : m_vecTickets) {
        if (Passes(entry, nNow, llBuyIn, strGame, strVariant, bActiveOnly))
            fn(entry.record);
    }
}

int CKtvPokerDBCashGamesTicketsTable::GetValidTicketsCountByFilter(int64_t llBuyIn, const TKtvString<char>& strGame,
                                                                   const TKtvString<char>& strVariant,
                                                                   bool bActiveOnly)
{
    int nCount = 0;
    ForEachPassing(llBuyIn, strGame, strVariant, bActiveOnly, [&](const CCashGameTicketDBTableRecord&) { ++nCount; });
    return nCount;
}

int CKtvPokerDBCashGamesTicketsTable::GetValidTicketsCountByFilter(int64_t llBuyIn, const CKtvVariant& filter)
{
    return GetValidTicketsCountByFilter(llBuyIn, dbread::String(dbread::Find(filter, "game")),
                                        dbread::String(dbread::Find(filter, "variant")),
                                        dbread::Bool(dbread::Find(filter, "activeOnly"), true));
}

bool CKtvPokerDBCashGamesTicketsTable::GetTicketsListByGameFilter(std::vector<CCashGameTicketDBTableRecord>& out,
                                                                  int64_t llBuyIn, const TKtvString<char>& strGame,
                                                                  const TKtvString<char>& strVariant,
                                                                  bool bActiveOnly)
{
    ForEachPassing(llBuyIn, strGame, strVariant, bActiveOnly,
                   [&](const CCashGameTicketDBTableRecord& ticket) { out.push_back(ticket); });
    return true;
}

bool CKtvPokerDBCashGamesTicketsTable::GetTicketsListByGameFilter(std::vector<CCashGameTicketDBTableRecord>& out,
                                                                  int64_t llBuyIn, const CKtvVariant& filter)
{
    return GetTicketsListByGameFilter(out, llBuyIn, dbread::String(dbread::Find(filter, "game")),
                                      dbread::String(dbread::Find(filter, "variant")),
                                      dbread::Bool(dbread::Find(filter, "activeOnly"), true));
}

void CKtvPokerDBCashGamesTicketsTable::Reset()
{
    Lock lock(m_mutex);
    m_vecTickets.clear();
    m_bReceived = false;
}

void CKtvPokerDBCashGamesTicketsTable::Update(const CKtvVariant& payload, bool bIncremental)
{
    if (const CKtvVariant* pList = dbread::Find(payload, "cgtickets")) {
        if (dbread::IsVector(pList))
            UpdateTickets(*pList, bIncremental);
        return;
    }
    if (const CKtvVariant* pBalance = dbread::Find(payload, "cgtbalance"))
        UpdateBalance(*pBalance);
}

void CKtvPokerDBCashGamesTicketsTable::UpdateTickets(const CKtvVariant& list, bool bIncremental)
{
    CKtvVariant newTickets;
    Lock lock(m_mutex);
    m_bReceived = true;
    if (!bIncremental)
        m_vecTickets.clear();
    for (const CKtvVariant::VariantPtr& spEntry : list.AsVector()) {
        if (!spEntry || dbread::VectorSize(spEntry.get()) < 12)
            continue;
        CCashGameTicketDBTableRecord ticket(spEntry->AsVector());
        const uint32_t uId = ticket.m_uId;
        SEntry* pStored = Find(uId);
        if (bIncremental && !pStored) {
            CKtvVariant summary;
            summary.AddToMap("id", uId);
            summary.AddToMap("name", ticket.m_strName);
            summary.AddToMap("amount", static_cast<long long>(ticket.m_llAmount));
            summary.AddToMap("created", static_cast<unsigned long long>(ticket.m_ullCreated));
            summary.AddToMap("expires", static_cast<unsigned long long>(ticket.m_ullExpires));
            newTickets.AddToVector(std::move(summary));
        }
        if (pStored) {
            *pStored = SEntry(std::move(ticket));
            continue;
        }
        auto itAt = std::lower_bound(m_vecTickets.begin(), m_vecTickets.end(), uId,
                                     [](const SEntry& entry, uint32_t u) { return entry.record.m_uId < u; });
        m_vecTickets.insert(itAt, SEntry(std::move(ticket)));
    }
    CKtvPokerDBAnnouncer::Broadcast(m_nUpdateId);
    if (newTickets.GetType() == CKtvVariant::Type::VECTOR)
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_NEW_CASH_GAME_TICKETS, newTickets);
}

void CKtvPokerDBCashGamesTicketsTable::UpdateBalance(const CKtvVariant& balance)
{
    const CKtvVariant* pId = dbread::Find(balance, "ticketid");
    const CKtvVariant* pAmount = dbread::Find(balance, "cgtbalance");
    if (!dbread::IsScalar(pId) || !dbread::IsScalar(pAmount))
        return;
    const uint32_t uId = dbread::UInt(pId);
    int nId = 0;
    {
        Lock lock(m_mutex);
        SEntry* pEntry = Find(uId);
        if (!pEntry)
            return;
        pEntry->record.m_llAmount = dbread::Int64(pAmount);
        nId = m_nBalanceId;
    }
    CKtvPokerDBAnnouncer::Broadcast(nId, CKtvVariant(uId));
}

void CKtvPokerDBCashGamesTicketsTable::SetBroadcastUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nUpdateId = nId;
}

void CKtvPokerDBCashGamesTicketsTable::SetBroadcasTicketBalancetUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nBalanceId = nId;
}

} // namespace ktvpokerlib
