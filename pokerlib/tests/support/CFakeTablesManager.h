#pragma once
// A tables manager with set limits for views that ask for free table slots: the opened-tables limit and count,
// and a specific limit (-1 none) under which a number of new tables fits up to a set count; it records how often
// the specific limit was asked, a set count of unopened tables, and counts the requests to reopen them; it opens
// nothing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/table/IKtvPokerTablesManager.h"

namespace ktvpokertest {

class CFakeTablesManager : public ktvpokerlib::IKtvPokerTablesManager {
public:
    uint32_t GetMaxAllowedOpenedTablesLimit() override { return m_nLimit; }
    uint32_t GetOpenedTablesCount(bool, bool) override { return m_nOpened; }
    uint32_t GetOpenedTablesCountByTableType(ktvpokerlib::ePokerTableTypes) override { return m_nOpened; }
    uint32_t GetUnopenedTablesCount() override { return m_nUnopened; }
    bool OpenClosedActiveTables() override
    {
        ++m_nReopenCalls;
        return true;
    }
    TKtvString<char> GetNewUniqueInstanceId() override { return "1000"; }
    bool IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t nCount) override
    {
        ++m_nSpecificAsked;
        return nCount <= m_nSpecificFits;
    }
    int32_t GetSpecificTablesLimitValue() override { return m_nSpecificLimit; }
    int32_t OpenNewTable(eTableType, const CKtvVariant&) override { return OPEN_TABLE_FAILED; }
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>&) override { return nullptr; }
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const uint64_t&) override { return nullptr; }
    ktvpokerlib::CPokerTablesPriorityQueue* GetPriorityQueue() override { return nullptr; }
    bool IsPriorityQueueActionBlocked() override { return false; }
    bool ChangeTableInstance(const TKtvString<char>&, const TKtvString<char>&) override { return false; }
    TKtvString<char> GetTableGameModuleNameByType(eTableType,
                                                  const ktvpokerlib::IKtvPokerTable::CPokerTableParameters&) override
    {
        return {};
    }
    bool CloseQueuedTablesWithLeave() override { return false; }
    // A service that was never registered: the poker manager's calls change nothing.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool OpenTableByActiveRecordData(const __SActiveTableRecord__&) override { return false; }
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool GetCashGameTopScores(uint32_t, std::vector<int64_t>&) override { return false; }
    void StoreTempCashGameInitialBuyInValue(const TKtvString<char>&, int64_t) override {}

    std::atomic<uint32_t> m_nLimit{4};
    std::atomic<uint32_t> m_nOpened{0};
    std::atomic<int32_t> m_nSpecificLimit{-1};
    std::atomic<int32_t> m_nSpecificFits{0};
    std::atomic<int64_t> m_nSpecificAsked{0};
    std::atomic<uint32_t> m_nUnopened{0};
    std::atomic<int64_t> m_nReopenCalls{0};
};

} // namespace ktvpokertest
