#pragma once
// The player's notification inbox: the page of notifications last fetched and the service's two counters.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBNotificationsListTable {
public:
    static constexpr const char* IID = "beae6d3a-d25c-41de-9756-d5b25cdf3e5f";

    // One notification; never changed once stored, so a record handed out stays valid.
    struct __SNotificationsListRecord__ {
        int32_t m_nId = 0;
        int32_t m_nSubjectId = 0;
        int32_t m_nBodyId = 0;
        int32_t m_nThirdId = 0;
        int32_t m_nReadFlag = 1;
        std::vector<std::shared_ptr<CKtvVariant>> m_vecPlaceholders;
        TKtvString<char> m_strTag;
        uint64_t m_ullTime = 0;
    };

    virtual ~IKtvPokerDBNotificationsListTable() = default;

    // The number of records in the list (not the service's total).
    virtual int GetNotificationsCount() = 0;
    virtual int GetUnreadNotificationsCount() = 0;
    // 0 / empty for an index outside the list.
    virtual int GetNotificationServerId(int nIndex) = 0;
    virtual std::shared_ptr<const __SNotificationsListRecord__> GetNotificationRecord(int nIndex) = 0;
    // An int variant with the id of every unread record, in list order.
    virtual std::vector<std::shared_ptr<CKtvVariant>> GetUnreadNotificationsIDs() = 0;
    virtual void Reset() = 0;
    virtual void Update(const CKtvVariant& payload) = 0;
    virtual void UpdateNotisCount(const CKtvVariant& payload) = 0;
    virtual void AddMessage(const CKtvVariant& payload, const TKtvString<char>& strSubTag) = 0;
    virtual void SetBroadcastListUpdateMessageId(int nId) = 0;
    virtual void SetBroadcastCountUpdateMessageId(int nId) = 0;
};

} // namespace ktvpokerlib
