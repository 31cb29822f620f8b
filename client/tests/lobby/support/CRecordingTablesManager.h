/*
 * Lets a test play the tables manager: it sets the replies with Answer, runs the lobby code, then
 * reads the requests back with Opens. The replies and the recorded requests are shared state
 * behind one mutex, so the code under test may call in from another thread. Replies and requests
 * are independent: recording an open changes neither the code nor the table count. The service
 * calls have no effect, so no start is needed before use.
 */
#pragma once
// A tables manager for the lobby's tests: records each open request (type and parameters), answers the code the
// test chose, and reports the open-table count and specific limit the test set. Everything else answers nothing.

#include <mutex>
#include <vector>

#include "pokerlib/table/IKtvPokerTablesManager.h"

namespace ktvclienttest {

class CRecordingTablesManager : public ktvpokerlib::IKtvPokerTablesManager {
public:
    struct SOpen {
        int nType = 0;
        CKtvVariant params;
    };

    // Sets all three replies together, so an omitted argument goes back to its default: Answer(5)
    // after Answer(0, 3, 2) also returns the count to 0 and the limit to -1.
    void Answer(int32_t nCode, uint32_t nOpened = 0, int32_t nLimit = -1)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nCode = nCode;
        m_nOpened = nOpened;
        m_nLimit = nLimit;
    }
    // Returns a copy made under the lock, so a test can walk it while further requests are being
    // recorded.
    std::vector<SOpen> Opens() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecOpens;
    }
    // Forgets the requests only; the replies set by Answer stay in force.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecOpens.clear();
    }

    // Fixed at 4, so a test reaches the overall limit with Answer(0, 4).
    uint32_t GetMaxAllowedOpenedTablesLimit() override { return 4; }
    // Both flags are ignored: every combination gets the count the test set.
    uint32_t GetOpenedTablesCount(bool, bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nOpened;
    }
    uint32_t GetOpenedTablesCountByTableType(ktvpokerlib::ePokerTableTypes) override { return 0; }
    uint32_t GetUnopenedTablesCount() override { return 0; }
    bool OpenClosedActiveTables() override { return false; }
    void StoreTempCashGameInitialBuyInValue(const TKtvString<char>&, int64_t) override {}
    TKtvString<char> GetNewUniqueInstanceId() override { return "1000"; }
    // Does not consult m_nLimit; a test that sets a limit affects only
    // GetSpecificTablesLimitValue.
    bool IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t) override { return true; }
    int32_t GetSpecificTablesLimitValue() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nLimit;
    }
    // The request is recorded whatever code is returned, so Opens also holds attempts that were
    // answered with a failure. The opened count does not rise by itself; a test that needs a
    // higher one calls Answer again.
    int32_t OpenNewTable(eTableType eType, const CKtvVariant& params) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        SOpen open;
        open.nType = eType;
        open.params.CopyFrom(params);
        m_vecOpens.push_back(open);
        return m_nCode;
    }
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
    // The lifecycle calls report success without touching any state, so replies and recorded
    // requests survive a stop and restart.
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool OpenTableByActiveRecordData(const __SActiveTableRecord__&) override { return false; }
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>&) override { return false; }
    bool GetCashGameTopScores(uint32_t, std::vector<int64_t>&) override { return false; }

private:
    // Mutable so that the const method Opens can lock it.
    mutable std::mutex m_mutex;
    int32_t m_nCode = 0;
    uint32_t m_nOpened = 0;
    int32_t m_nLimit = -1;
    std::vector<SOpen> m_vecOpens;
};

} // namespace ktvclienttest
