#pragma once
// The tables manager as tables, views and other services see it, a service of the poker library: the opened-tables
// limits and counts, opening a table by type and parameters or from an active table record, the lookups of open
// tables, the priority queue of tables that need the player, renaming a table's instance and the leaving of tables
// still waiting in queues.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CPokerTablesPriorityQueue;

class IKtvPokerTablesManager : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "c798481a-bf6a-435e-849d-9718e79dec99";

    // The kinds of table an open request names.
    enum eTableType : int {
        TABLE_TYPE_CASH_GAME = 0,
        TABLE_TYPE_SNG = 1,
        TABLE_TYPE_MTT = 2,
        TABLE_TYPE_ZENTRIX_SNG = 3,
        TABLE_TYPE_RAILING = 100,
        TABLE_TYPE_REPLAYER = 101,
    };

    // Answers of opening a table.
    enum eOpenTableResult : int32_t {
        OPEN_TABLE_FAILED = -1,          // unknown type, no module, a missing key, or creating or loading failed
        OPEN_TABLE_LOADING = 0,          // the module is loading (or a replayer refused the hand: nothing made)
        OPEN_TABLE_LIMIT_REACHED = 1,    // the opened-tables or the one window's games limit
        OPEN_TABLE_ALREADY_OPEN = 3,     // the instance is open (and was brought forward) or loading
        OPEN_TABLE_SPECIFIC_LIMIT = 4,   // the specific tables limit
    };

    // One open table module. The manager never keeps a table alive.
    struct SPokerTableData {
        int64_t nGameModuleId = 0;
        TKtvString<char> strInstance;
        std::weak_ptr<IKtvPokerTable> pTable;
    };

    // A table the server reports the player in: a seat, a waiting-list or queue seat, or a railed table.
    struct __SActiveTableRecord__ {
        bool bWasOpened = false;
        bool bQueueSeat = false;
        int32_t nTableKind = -1; // an ePokerTableTypes value, 4 for a railed table
        TKtvString<char> strInstance;
        uint64_t nGameId = 0;       // the cash game or the sit-and-go
        uint64_t nTournamentId = 0; // the tournament or the sit-and-go's tournament
        uint64_t nTableId = 0;
        uint64_t nHandId = 0;
        TKtvString<char> strTableJid;
        TKtvString<char> strHandJid;
        bool bMysteryProgressive = false;
    };

    ~IKtvPokerTablesManager() override = default;

    // Game modules that may be open at once.
    virtual uint32_t GetMaxAllowedOpenedTablesLimit() = 0;
    // Open tables, optionally without the replayers and without the railing tables.
    virtual uint32_t GetOpenedTablesCount(bool bWithoutReplayers, bool bWithoutRailing) = 0;
    virtual uint32_t GetOpenedTablesCountByTableType(ePokerTableTypes eKind) = 0;
    // Tables the server reports the player in that have no open module.
    virtual uint32_t GetUnopenedTablesCount() = 0;
    // Asks the server again for the tables and queues the player is in, so that those closed while still active
    // open again; the result of the request.
    virtual bool OpenClosedActiveTables() = 0;
    // "1000", "1001", ...: a text unique for the run.
    virtual TKtvString<char> GetNewUniqueInstanceId() = 0;
    // Whether nCount more playing tables fit the specific tables limit.
    virtual bool IsAllowedToOpenNewTablesBySpecificTablesLimit(int32_t nCount) = 0;
    // The specific tables limit, -1 for none.
    virtual int32_t GetSpecificTablesLimitValue() = 0;
    // Opens a table of the type from a map of parameters; an eOpenTableResult.
    virtual int32_t OpenNewTable(eTableType eType, const CKtvVariant& params) = 0;
    virtual std::shared_ptr<IKtvPokerTable> GetTable(const TKtvString<char>& strInstance) = 0;
    // The open table of the server table id; empty for 0.
    virtual std::shared_ptr<IKtvPokerTable> GetTable(const uint64_t& uTableId) = 0;
    // The queue of tables that need the player; null before the service is initialised and after it is destroyed.
    virtual CPokerTablesPriorityQueue* GetPriorityQueue() = 0;
    virtual bool IsPriorityQueueActionBlocked() = 0;
    // Renames an open table; false when the old one is not open or the new one is.
    virtual bool ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew) = 0;

    // The registered game module that plays the table; empty when none does (the table does not open).
    virtual TKtvString<char> GetTableGameModuleNameByType(eTableType eType,
                                                          const IKtvPokerTable::CPokerTableParameters& params) = 0;
    // Broadcasts the open request of the record's kind; false for a kind without one.
    virtual bool OpenTableByActiveRecordData(const __SActiveTableRecord__& record) = 0;
    // Leaves and closes the open tables still waiting in queues; whether any was closed.
    virtual bool CloseQueuedTablesWithLeave() = 0;

    // Cash-game top scores: while a subscriber exists the server is asked for them once per period; 109040
    // announces each answer. Subscribing twice keeps one entry.
    virtual bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strSubscriberId) = 0;
    // False when the id was not subscribed.
    virtual bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strSubscriberId) = 0;
    // A copy of the scores of the cash-game key; false (the vector untouched) when it has none.
    virtual bool GetCashGameTopScores(uint32_t nKey, std::vector<int64_t>& vecScores) = 0;
    // Keeps a cash table's accepted first buy-in for the instance (the auto top-up target after a restart).
    virtual void StoreTempCashGameInitialBuyInValue(const TKtvString<char>& strInstance, int64_t nValue) = 0;
    // The value kept for the instance; 0 when none is kept.
    virtual int64_t GetStoredTempCashGameInitialBuyInValueByInstance(const TKtvString<char>& /*strInstance*/)
    {
        return 0;
    }
};

} // namespace ktvpokerlib
