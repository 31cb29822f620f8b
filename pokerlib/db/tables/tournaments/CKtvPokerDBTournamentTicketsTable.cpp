/*
 * Stores tournament tickets by id and answers filtered queries on them, next to a queue that pairs
 * ticket ids with the instances holding them. Update fills the map from full lists and
 * notifications, and MergeEarlyNotifications settles which of the two wins around the first list.
 * Select serves both GetTickets and GetTicketsCount, while the tag queries have their own filter
 * in GetTicketsByTags. Changes to the queue or the tickets are broadcast under the id given to
 * SetBroadcastUpdateMessageId, with the recursive lock still held, so the same thread may call
 * back in; Reset broadcasts nothing.
 */
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"

#include <cstdint>

#include <algorithm>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

std::vector<TKtvString<char>> Texts(const CKtvVariant::VariantVector& vecTags)
{
    std::vector<TKtvString<char>> vecTexts;
    vecTexts.reserve(vecTags.size());
    for (const CKtvVariant::VariantPtr& spTag : vecTags)
        vecTexts.push_back(dbread::String(spTag.get()));
    return vecTexts;
}

// Valid until the end of its expiry second.
bool IsValidAt(const CTournamentTicketDBTableRecord& ticket, int64_t nNow)
{
    // With m_nExpires 1000 an active ticket is valid at 1000 and no longer at 1001. A negative
    // time skips the expiry check, as the cast would turn it into a huge number and make the
    // ticket look expired.
    return ticket.m_bActive && (nNow < 0 || static_cast<uint64_t>(nNow) <= ticket.m_nExpires);
}

} // namespace

bool CKtvPokerDBTournamentTicketsTable::IsTicketsDataReceived()
{
    Lock lock(m_mutex);
    return m_bDataReceived;
}

bool CKtvPokerDBTournamentTicketsTable::GetTicketData(uint64_t nTicketId, CTournamentTicketDBTableRecord& recordOut)
{
    // Keys are 32 bits wide: without this check 4294967297 would be cut to 1 and return another
    // ticket's record.
    if (nTicketId > UINT32_MAX)
        return false;
    Lock lock(m_mutex);
    auto it = m_mapTickets.find(static_cast<uint32_t>(nTicketId));
    if (it == m_mapTickets.end())
        return false;
    recordOut = it->second;
    return true;
}

bool CKtvPokerDBTournamentTicketsTable::IsQueued(uint64_t uTicketId) const
{
    return std::any_of(m_vecQueue.begin(), m_vecQueue.end(),
                       [uTicketId](const auto& entry) { return entry.first == uTicketId; });
}

int CKtvPokerDBTournamentTicketsTable::Select(uint64_t nTournamentId, int64_t llAmount, const TagList& vecTags,
                                              bool bOnlyValid, bool bExcludeQueued, bool bAny, RecordList* pOut)
{
    // No tags means no match here, not "any tag".
    if (vecTags.empty())
        return 0;
    const std::vector<TKtvString<char>> vecTexts = Texts(vecTags);
    int nCount = 0;
    for (const auto& [uId, ticket] : m_mapTickets) {
        // Tournament id 0 switches this filter off, and a ticket that lists no tournaments passes
        // for any of them.
        if (nTournamentId != 0 && !ticket.m_vecTournamentIds.empty() &&
            std::find(ticket.m_vecTournamentIds.begin(), ticket.m_vecTournamentIds.end(), nTournamentId) ==
                ticket.m_vecTournamentIds.end())
            continue;
        // A negative amount matches every ticket; 0 is a real amount and matches only tickets of
        // 0.
        if (llAmount >= 0 && ticket.m_llAmount != llAmount)
            continue;
        // Untagged tickets are refused explicitly, whatever HasOnlyTagsAmong would say of an empty
        // list.
        if (ticket.m_vecTags.empty() || !ticket.HasOnlyTagsAmong(vecTexts))
            continue;
        if (bOnlyValid && !IsValidAt(ticket, CDateTimeUtil::GetTimestamp()))
            continue;
        if (bExcludeQueued && IsQueued(uId))
            continue;
        ++nCount;
        if (pOut)
            pOut->push_back(ticket);
        // The caller only wants to know whether there is a match, so the result is 0 or 1 and not
        // a count.
        if (bAny)
            return 1;
    }
    return nCount;
}

IKtvPokerDBTournamentTicketsTable::RecordList CKtvPokerDBTournamentTicketsTable::GetTickets(
    uint64_t nTournamentId, int64_t llAmount, const TagList& vecTags, bool bOnlyValid, bool bExcludeQueued)
{
    RecordList vecTickets;
    {
        // The lock covers only the copying; the sort below works on the caller's own records.
        Lock lock(m_mutex);
        Select(nTournamentId, llAmount, vecTags, bOnlyValid, bExcludeQueued, false, &vecTickets);
    }
    // Stable over the id order: equal expiries never swap between two calls.
    std::stable_sort(vecTickets.begin(), vecTickets.end(),
                     [](const auto& a, const auto& b) { return a.m_nExpires < b.m_nExpires; });
    return vecTickets;
}

int CKtvPokerDBTournamentTicketsTable::GetTicketsCount(uint64_t nTournamentId, int64_t llAmount,
                                                       const TagList& vecTags, bool bOnlyValid, bool bExcludeQueued,
                                                       bool bAny)
{
    Lock lock(m_mutex);
    return Select(nTournamentId, llAmount, vecTags, bOnlyValid, bExcludeQueued, bAny, nullptr);
}

void CKtvPokerDBTournamentTicketsTable::AddTicketToQueue(uint64_t uTicketId, const TKtvString<char>& strInstance)
{
    Lock lock(m_mutex);
    // A ticket is queued once: a second instance asking for it changes nothing, and the first one
    // keeps it.
    if (IsQueued(uTicketId))
        return;
    m_vecQueue.emplace_back(uTicketId, strInstance);
    CKtvPokerDBAnnouncer::Broadcast(m_nUpdateId);
}

void CKtvPokerDBTournamentTicketsTable::RemoveTicketFromQueue(const TKtvString<char>& strInstance)
{
    Lock lock(m_mutex);
    // Takes out the first entry of the instance only; an instance with two queued tickets needs
    // two calls.
    auto it = std::find_if(m_vecQueue.begin(), m_vecQueue.end(),
                           [&](const auto& entry) { return entry.second == strInstance; });
    if (it == m_vecQueue.end())
        return;
    m_vecQueue.erase(it);
    CKtvPokerDBAnnouncer::Broadcast(m_nUpdateId);
}

bool CKtvPokerDBTournamentTicketsTable::HasTickets()
{
    Lock lock(m_mutex);
    return !m_mapTickets.empty();
}

bool CKtvPokerDBTournamentTicketsTable::GetValidTicketsOverallData(int32_t& nCount, int64_t& llTotal)
{
    Lock lock(m_mutex);
    for (const auto& [uId, ticket] : m_mapTickets) {
        if (ticket.m_strState == "active" && IsValidAt(ticket, CDateTimeUtil::GetTimestamp())) {
            // Both outputs are added to, not set, so the caller chooses the starting values. An
            // overflow needs two numbers of the same sign, which is why the ticket's sign alone
            // tells which end of the range was passed.
            ++nCount;
            // Amounts come from the server: a sum past the range stays at its end rather than wrapping.
            if (__builtin_add_overflow(llTotal, ticket.m_llAmount, &llTotal))
                llTotal = ticket.m_llAmount > 0 ? INT64_MAX : INT64_MIN;
        }
    }
    return true;
}

void CKtvPokerDBTournamentTicketsTable::GetTicketsByTags(RecordList& vecOut, const TagList& vecInclude,
                                                         const TagList& vecExclude, bool bOnlyValid)
{
    // Two empty lists select nothing, while a single empty list just switches its own filter off.
    // Matches are appended to vecOut, which is not cleared.
    if (vecInclude.empty() && vecExclude.empty())
        return;
    const std::vector<TKtvString<char>> vecIn = Texts(vecInclude);
    const std::vector<TKtvString<char>> vecOutTags = Texts(vecExclude);
    // Read once, so that all tickets are judged against the same second.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    Lock lock(m_mutex);
    for (const auto& [uId, ticket] : m_mapTickets) {
        if (ticket.m_vecTags.empty())
            continue;
        if (!vecIn.empty() && !ticket.HasOnlyTagsAmong(vecIn))
            continue;
        if (!vecOutTags.empty() && ticket.HasAnyTagAmong(vecOutTags))
            continue;
        if (bOnlyValid && !IsValidAt(ticket, nNow))
            continue;
        vecOut.push_back(ticket);
    }
}

int CKtvPokerDBTournamentTicketsTable::GetTicketsCountByTags(const TagList& vecInclude, const TagList& vecExclude,
                                                             bool bOnlyValid)
{
    RecordList vecTickets;
    GetTicketsByTags(vecTickets, vecInclude, vecExclude, bOnlyValid);
    return static_cast<int>(vecTickets.size());
}

void CKtvPokerDBTournamentTicketsTable::Reset()
{
    // Declared before the lock and therefore destroyed after it is released: the old records are
    // freed without holding up other threads.
    std::map<uint32_t, CTournamentTicketDBTableRecord> mapOld;
    std::map<uint32_t, CTournamentTicketDBTableRecord> mapEarly;
    Lock lock(m_mutex);
    mapOld.swap(m_mapTickets);
    mapEarly.swap(m_mapEarly);
    m_vecQueue.clear();
    m_bDataReceived = false;
    m_bListReceived = false;
}

void CKtvPokerDBTournamentTicketsTable::Update(const CKtvVariant& payload, bool bNotification)
{
    const CKtvVariant* pTickets = dbread::Find(payload, "tourtickets");
    // Only a list is a list: anything else leaves the tickets as they were.
    if (!dbread::IsVector(pTickets))
        return;
    CKtvVariant newTickets(CKtvVariant::VariantVector{});
    Lock lock(m_mutex);
    // A full list replaces everything, so an empty one leaves no tickets. The queue is not
    // touched.
    if (!bNotification)
        m_mapTickets.clear();
    // Set by a notification too, unlike m_bListReceived, which waits for a full list.
    m_bDataReceived = true;
    for (size_t i = 0; i < pTickets->GetSize(); ++i) {
        const CKtvVariant* pTicket = dbread::At(*pTickets, i);
        // Elements that are no ticket array would make a bogus ticket 0.
        if (dbread::VectorSize(pTicket) < CTournamentTicketDBTableRecord::MIN_POSITIONS)
            continue;
        CTournamentTicketDBTableRecord ticket(*pTicket);
        // Tested before the ticket is stored below, so an id that comes twice in one notification
        // is announced once, and a known ticket that merely changed is not announced.
        if (bNotification && m_mapTickets.count(ticket.m_uId) == 0) {
            CKtvVariant entry(CKtvVariant::VariantMap{});
            entry.AddToMap("id", static_cast<unsigned int>(ticket.m_uId));
            entry.AddToMap("name", ticket.m_strName);
            entry.AddToMap("amount", static_cast<long long>(ticket.m_llAmount));
            entry.AddToMap("created", static_cast<unsigned long long>(ticket.m_nCreated));
            entry.AddToMap("expires", static_cast<unsigned long long>(ticket.m_nExpires));
            newTickets.AddToVector(std::move(entry));
        }
        // Copied before the move below empties the record.
        if (bNotification && !m_bListReceived)
            m_mapEarly[ticket.m_uId] = ticket;
        m_mapTickets[ticket.m_uId] = std::move(ticket);
    }
    // Has to follow the loop, or the list's entries would overwrite the early ones. If ticket 7
    // was notified first and the first list also carries a 7, the notified record stays.
    if (!bNotification)
        MergeEarlyNotifications();
    CKtvPokerDBAnnouncer::Broadcast(m_nUpdateId);
    if (newTickets.GetSize() > 0)
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_NEW_TOURNAMENT_TICKETS, newTickets);
}

void CKtvPokerDBTournamentTicketsTable::MergeEarlyNotifications()
{
    // Only the first full list after construction or Reset merges; later lists stand as they came.
    if (m_bListReceived)
        return;
    m_bListReceived = true;
    for (auto& [uId, ticket] : m_mapEarly)
        m_mapTickets[uId] = std::move(ticket);
    m_mapEarly.clear();
}

void CKtvPokerDBTournamentTicketsTable::SetBroadcastUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nUpdateId = nId;
}

} // namespace ktvpokerlib
