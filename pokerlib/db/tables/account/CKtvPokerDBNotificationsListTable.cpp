/*
 * Holds the inbox list and its counters, which come from two separate server messages and are
 * replaced independently. A list message is parsed into new records without the lock, swapped in
 * under it and then announced. A count message updates the totals and announces them as a map. A
 * pushed notification changes nothing here by itself; it only makes the table ask the server for
 * fresh counters.
 */
#include "pokerlib/db/tables/account/CKtvPokerDBNotificationsListTable.h"

#include <array>
#include <string_view>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

int CKtvPokerDBNotificationsListTable::GetNotificationsCount()
{
    Lock lock(m_mutex);
    // Counts the records held, which can be fewer than the server's total: the two come from
    // different messages, and malformed entries are dropped.
    return static_cast<int>(m_vecList.size());
}

int CKtvPokerDBNotificationsListTable::GetUnreadNotificationsCount()
{
    Lock lock(m_mutex);
    return m_nUnread;
}

int CKtvPokerDBNotificationsListTable::GetTotalNotificationsCount()
{
    Lock lock(m_mutex);
    return m_nTotal;
}

int CKtvPokerDBNotificationsListTable::GetNotificationServerId(int nIndex)
{
    RecordPtr spRecord = GetNotificationRecord(nIndex);
    // Returns 0 for an index outside the list.
    return spRecord ? spRecord->m_nId : 0;
}

std::shared_ptr<const IKtvPokerDBNotificationsListTable::__SNotificationsListRecord__>
CKtvPokerDBNotificationsListTable::GetNotificationRecord(int nIndex)
{
    Lock lock(m_mutex);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecList.size())
        return nullptr;
    // The caller shares ownership, so the record stays usable after a later update or reset drops
    // it from the list.
    return m_vecList[static_cast<size_t>(nIndex)];
}

std::vector<std::shared_ptr<CKtvVariant>> CKtvPokerDBNotificationsListTable::GetUnreadNotificationsIDs()
{
    Lock lock(m_mutex);
    std::vector<std::shared_ptr<CKtvVariant>> vecIds;
    for (const RecordPtr& spRecord : m_vecList) {
        // Goes by the read flags of the listed records, not by m_nUnread, so the number of ids can
        // differ from the unread counter.
        if (spRecord->m_nReadFlag == 0)
            vecIds.push_back(std::make_shared<CKtvVariant>(static_cast<int>(spRecord->m_nId)));
    }
    return vecIds;
}

void CKtvPokerDBNotificationsListTable::Reset()
{
    Lock lock(m_mutex);
    m_nTotal = 0;
    m_nUnread = 0;
    m_vecList.clear();
}

// Turns one entry into a record, or returns null when it is too short. The positions are tag, id,
// a list of three text ids, read flag, extra data and time.
CKtvPokerDBNotificationsListTable::RecordPtr CKtvPokerDBNotificationsListTable::ParseRecord(const CKtvVariant& entry)
{
    const CKtvVariant* pIds = dbread::At(entry, 2);
    if (dbread::VectorSize(&entry) < 6 || dbread::VectorSize(pIds) < 3)
        return nullptr;
    auto spRecord = std::make_shared<__SNotificationsListRecord__>();
    spRecord->m_strTag = dbread::String(dbread::At(entry, 0));
    spRecord->m_nId = dbread::Int(dbread::At(entry, 1));
    spRecord->m_nSubjectId = dbread::Int(dbread::At(*pIds, 0));
    spRecord->m_nBodyId = dbread::Int(dbread::At(*pIds, 1));
    spRecord->m_nThirdId = dbread::Int(dbread::At(*pIds, 2));
    // An absent flag counts as 1, which keeps the entry out of the unread ids.
    spRecord->m_nReadFlag = dbread::Int(dbread::At(entry, 3), 1);
    const CKtvVariant* pExtra = dbread::At(entry, 4);
    if (const CKtvVariant* pPlaceholders = pExtra ? dbread::Find(*pExtra, "ph") : nullptr) {
        // Deep copies: the record must not share elements with the message.
        for (size_t i = 0; i < dbread::VectorSize(pPlaceholders); ++i) {
            auto spValue = std::make_shared<CKtvVariant>();
            if (const CKtvVariant* pValue = dbread::At(*pPlaceholders, i))
                spValue->CopyFrom(*pValue);
            spRecord->m_vecPlaceholders.push_back(std::move(spValue));
        }
    }
    spRecord->m_ullTime = dbread::UInt64(dbread::At(entry, 5));
    return spRecord;
}

void CKtvPokerDBNotificationsListTable::Update(const CKtvVariant& payload)
{
    const CKtvVariant* pList = dbread::Find(payload, "notis");
    // Without a list the old inbox stays and nothing is announced; an empty list does clear the
    // inbox and is announced.
    if (!dbread::IsVector(pList))
        return;
    std::vector<RecordPtr> vecList;
    for (size_t i = 0; i < pList->AsVector().size(); ++i) {
        if (const CKtvVariant* pEntry = dbread::At(*pList, i)) {
            if (RecordPtr spRecord = ParseRecord(*pEntry))
                vecList.push_back(std::move(spRecord));
        }
    }
    int nId = 0;
    {
        Lock lock(m_mutex);
        // After the swap vecList holds the old records. It lives until the function ends, so they
        // are released outside the lock.
        m_vecList.swap(vecList);
        nId = m_nListId;
    }
    // The id was copied under the lock, so the broadcast runs without holding it and listeners on
    // other threads can read the new list.
    CKtvPokerDBAnnouncer::Broadcast(nId);
}

void CKtvPokerDBNotificationsListTable::UpdateNotisCount(const CKtvVariant& payload)
{
    CKtvVariant counts;
    int nId = 0;
    {
        Lock lock(m_mutex);
        // A counter missing from the message keeps its last value, and the announcement carries
        // both in either case.
        if (const CKtvVariant* pTotal = dbread::Find(payload, "notiscount"))
            m_nTotal = dbread::Int(pTotal);
        if (const CKtvVariant* pUnread = dbread::Find(payload, "unreadnotiscount"))
            m_nUnread = dbread::Int(pUnread);
        counts.AddToMap("totalMessages", static_cast<int>(m_nTotal));
        counts.AddToMap("unreadMessages", static_cast<int>(m_nUnread));
        nId = m_nCountId;
    }
    CKtvPokerDBAnnouncer::Broadcast(nId, counts);
}

bool CKtvPokerDBNotificationsListTable::IsNotificationCategory(const TKtvString<char>& strSubTag)
{
    static constexpr std::array<std::string_view, 8> s_categories = {"admin", "bonus",  "mission",    "promo",
                                                                     "table", "ticket", "tournament", "system"};
    for (std::string_view category : s_categories) {
        // The whole text must match in the same case: "bonus" passes, "Bonus" and "bonus2" do not.
        if (category == std::string_view(strSubTag))
            return true;
    }
    return false;
}

void CKtvPokerDBNotificationsListTable::AddMessage(const CKtvVariant&, const TKtvString<char>& strSubTag)
{
    // The payload is ignored, and the request goes out without the table's lock. The counters keep
    // their old values until UpdateNotisCount receives new ones.
    if (IsNotificationCategory(strSubTag))
        CKtvPokerDBServerRequests::GetNotisCount();
}

void CKtvPokerDBNotificationsListTable::SetBroadcastListUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nListId = nId;
}

void CKtvPokerDBNotificationsListTable::SetBroadcastCountUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nCountId = nId;
}

} // namespace ktvpokerlib
