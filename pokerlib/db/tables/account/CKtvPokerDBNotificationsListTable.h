#pragma once
// The inbox from "getnotis" (entries of at least six values; malformed ones skipped) and the counters from
// "getnotiscount"; a "notify" of one of the eight categories asks for the counters again. One lock for all.

#include <mutex>

#include "pokerlib/db/tables/account/IKtvPokerDBNotificationsListTable.h"

namespace ktvpokerlib {

class CKtvPokerDBNotificationsListTable : public IKtvPokerDBNotificationsListTable {
public:
    int GetNotificationsCount() override;
    int GetUnreadNotificationsCount() override;
    int GetNotificationServerId(int nIndex) override;
    std::shared_ptr<const __SNotificationsListRecord__> GetNotificationRecord(int nIndex) override;
    std::vector<std::shared_ptr<CKtvVariant>> GetUnreadNotificationsIDs() override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;
    void UpdateNotisCount(const CKtvVariant& payload) override;
    void AddMessage(const CKtvVariant& payload, const TKtvString<char>& strSubTag) override;
    void SetBroadcastListUpdateMessageId(int nId) override;
    void SetBroadcastCountUpdateMessageId(int nId) override;

    // The service's total, as last reported.
    int GetTotalNotificationsCount();
    // Whether the sub-tag of a "notify" is one of the inbox categories (exact, case-sensitive).
    static bool IsNotificationCategory(const TKtvString<char>& strSubTag);

private:
    using RecordPtr = std::shared_ptr<const __SNotificationsListRecord__>;
    static RecordPtr ParseRecord(const CKtvVariant& entry);

    std::recursive_mutex m_mutex;
    int32_t m_nTotal = 0;
    int32_t m_nUnread = 0;
    int m_nListId = 0;
    int m_nCountId = 0;
    std::vector<RecordPtr> m_vecList;
};

} // namespace ktvpokerlib
