#pragma once
// The tables manager as the rest of the library sees it: which game module plays a table of a given type, how many
// game modules may be open at once, and the leaving of the tables still waiting in queues.

#include "pokerlib/table/IKtvPokerTable.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerTablesManager {
public:
    static constexpr const char* IID = "c798481a-bf6a-435e-849d-9718e79dec99";

    // The kinds of table a game module is opened for.
    enum eTableType : int {
        TABLE_TYPE_CASH_GAME = 0,
        TABLE_TYPE_SIT_AND_GO = 1,
        TABLE_TYPE_TOURNAMENT = 2,
        TABLE_TYPE_MULTIPLIER_SIT_AND_GO = 3,
        TABLE_TYPE_RAILING = 100,
        TABLE_TYPE_REPLAYER = 101,
    };

    virtual ~IKtvPokerTablesManager() = default;

    // The registered game module that plays the table; empty when none does (the table does not open).
    virtual TKtvString<char> GetTableGameModuleNameByType(eTableType eType,
                                                          const IKtvPokerTable::CPokerTableParameters& params) = 0;
    // Game modules that may be open at once.
    virtual int GetMaxAllowedOpenedTablesLimit() = 0;
    // Leaves and closes the tables still waiting in queues; the number closed.
    virtual int CloseQueuedTablesWithLeave() = 0;
};

} // namespace ktvpokerlib
