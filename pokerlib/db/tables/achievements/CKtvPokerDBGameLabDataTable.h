#pragma once
// Game Lab pages and request log under one recursive lock; the deferred request is checked and armed under it and
// holds a life token, so none fires after Reset or the table's end.

#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "framework/animation/IAnimateable.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"

namespace ktvpokerlib {

class CKtvPokerDBGameLabDataTable : public IKtvPokerDBGameLabDataTable {
public:
    static constexpr int32_t DEFAULT_UPDATE_INTERVAL = 60;

    // A page: section, sub-category, level, ordered in that order.
    struct __SGameLabPageDataAccessKey__ {
        int32_t m_nSection = 0;
        int32_t m_nSubCategory = 0;
        int32_t m_nLevel = 0;
        bool operator<(const __SGameLabPageDataAccessKey__& other) const
        {
            return std::tie(m_nSection, m_nSubCategory, m_nLevel) <
                   std::tie(other.m_nSection, other.m_nSubCategory, other.m_nLevel);
        }
    };

    ~CKtvPokerDBGameLabDataTable() override;

    int GetLoyaltyLevel() override;
    std::shared_ptr<CKtvVariant> GetPageSpecificData(int nSection, int nSubCategory, int nLevel) override;
    void RequestPageSpecificDataUpdate(int nSection, int nSubCategory, int nLevel) override;
    void Reset() override;
    void Update(const CKtvVariant& payload, const char* pszServerId) override;
    bool DecodeServerCategory(const TKtvString<char>& strName, int& nSection, int& nSubCategory) override;
    bool EncodeServerCategory(int nSection, int nSubCategory, TKtvString<char>& strOut) override;
    void ScheduleNextUpdate() override;

    bool HasPendingCall();

private:
    using Key = __SGameLabPageDataAccessKey__;
    // Last request time (Unix seconds) and whether a request is owed.
    using LogEntry = std::pair<uint64_t, bool>;

    void ReadIntervalOnce();
    // Sends the request of the key (available data, or the page); false when there is nothing to send.
    bool SendRequest(const Key& key);
    void OnDeferredCall();

    std::recursive_mutex m_mutex;
    int32_t m_nLoyaltyLevel = 0;
    std::map<Key, std::shared_ptr<CKtvVariant>> m_mapPages;
    int32_t m_nUpdateInterval = DEFAULT_UPDATE_INTERVAL;
    bool m_bIntervalRead = false;
    std::shared_ptr<libzarn::IAnimateable> m_spPendingCall;
    std::map<Key, LogEntry> m_mapRequestLog;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
