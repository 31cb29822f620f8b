#pragma once
// The base of the application's tables manager: a service with its own "pokerTablesManager" entry, the configured
// limit of separate tables and the queue of tables waiting to open. The application decides the module of each
// table type, the opened-tables limit and what a logout does to the waiting tables.

#include <cstdint>
#include <deque>
#include <mutex>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"

namespace ktvpokerlib {

class CKtvPokerTablesManager : public IKtvPokerLibService, public IKtvPokerTablesManager {
public:
    // A table waiting for its game module to open.
    struct SQueuedTable {
        eTableType eType = TABLE_TYPE_CASH_GAME;
        IKtvPokerTable::CPokerTableParameters params;
    };

    CKtvPokerTablesManager() = default;
    ~CKtvPokerTablesManager() override = default;
    CKtvPokerTablesManager(const CKtvPokerTablesManager&) = delete;
    CKtvPokerTablesManager& operator=(const CKtvPokerTablesManager&) = delete;

    // Reads "separateTablesLimit" (an integer of 0 or more) of the "pokerTablesManager" entry; true.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    // Passes every message on; what is not the manager's own goes to HandleOtherUnhandledMessage.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    // Empties the queue of waiting tables; the number left.
    int CloseQueuedTablesWithLeave() override;
    int GetSeparateTablesLimitValue() const;
    // A copy of the tables waiting to open, first to open first.
    std::deque<SQueuedTable> GetPriorityQueue() const;
    // Puts a table at the end of the queue.
    void QueueTable(const SQueuedTable& table);

protected:
    // Does nothing; 0.
    virtual int HandleOtherUnhandledMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);

private:
    mutable std::mutex m_mutex;
    int m_nSeparateTablesLimit = 0;
    std::deque<SQueuedTable> m_queue;
};

} // namespace ktvpokerlib
