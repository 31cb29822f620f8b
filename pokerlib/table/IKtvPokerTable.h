#pragma once
// A poker table module as the rest of the library sees it: the parameters it was opened with, its instance and
// kind, the questions the tables manager and the priority queue ask it and the server messages handed to it.
// Every table is also its own game module; the table modules implement it.

#include <cstdint>

#include "framework/app/IGameModule.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CStage;
}

namespace ktvpokerlib {

class CKtvPokerDataTableState;

class IKtvPokerTable : public virtual libzarn::IGameModule {
public:
    // How a table shows chip amounts: in big blinds or as they are.
    enum eSpecialChipsFormat : int {
        SPECIAL_CHIPS_FORMAT_NONE = 0,       // as they are; rounded to tens from 10 up
        SPECIAL_CHIPS_FORMAT_BB_SPACED = 1,  // big blinds, rounded to tens from 10 up, " BB"
        SPECIAL_CHIPS_FORMAT_BB_ROUNDED = 2, // big blinds, always rounded to tens, "BB"
        SPECIAL_CHIPS_FORMAT_BB_EXACT = 3,   // big blinds, not rounded, "BB"
    };

    // What a table is opened with; the tables manager fills it. A new record has every number 0, every string
    // empty, every flag false and no specific settings.
    struct CPokerTableParameters {
        int64_t m_nGameModuleId = 0;       // the id the game modules manager gave the module
        int32_t m_nCashGameId = 0;         // the cash game's record (cash tables; ids from 2^31 up are not used)
        int32_t m_nSngId = 0;              // the sit-and-go or multiplier queue
        int32_t m_nQueuedSngId = 0;        // the queue of a queue seat being resumed
        uint64_t m_uTournamentId = 0;      // the multi-table tournament
        uint64_t m_uSngTournamentId = 0;   // the sit-and-go's tournament
        TKtvString<char> m_strTableJid;    // the table's server address
        TKtvString<char> m_strHandJid;     // the hand's server address
        TKtvString<char> m_strInstance;    // the table instance
        TKtvString<char> m_strResumeInstance;
        uint64_t m_uTableId = 0;           // the server table
        uint64_t m_uReplayedHandId = 0;    // the hand a replayer shows
        uint64_t m_uResumeHandId = 0;      // the hand to resume with
        bool m_bRailing = false;           // the player watches a tournament table
        CKtvVariant m_varSpecific;         // the request's "specific" options
        int32_t m_nTournamentBackgroundId = 0;
        bool m_bMysteryProgressive = false;
    };

    ~IKtvPokerTable() override = default;

    // A copy of the parameters the table was opened with (the table may rename its instance later).
    virtual CPokerTableParameters GetTableParameters() const = 0;
    virtual TKtvString<char> GetTableInstance() const = 0;
    // The table's data state, or null before it has one.
    virtual CKtvPokerDataTableState* GetCurrentTableState() = 0;
    // The kind the current table state reports; POKER_TABLE_TYPE_NONE without a state.
    virtual ePokerTableTypes GetCurrentTableType() = 0;
    // The player only watches the table.
    virtual bool IsSpectatingTable() = 0;
    virtual bool IsReplayerTable() = 0;
    // The table's main stage, or null.
    virtual libzarn::CStage* GetTableGameStage() = 0;

    // Brings the table forward (its window raised, or the one window switched to it).
    virtual void CallForPriorityAction() = 0;
    // The table waits for the player's action.
    virtual bool IsActionRequired() = 0;
    // Something on the table holds the player's attention, so no other table is to be brought forward.
    virtual bool IsPriorityQueueActionBlocked() = 0;
    // The table may be closed once the server no longer reports it.
    virtual bool CanCloseOpenedNotInQueueTable() = 0;
    // The table still waits in a queue: no server table yet, and a sit-and-go or cash-game id.
    virtual bool CanCloseQueuedTable() = 0;
    // Leaves and closes the table as if the player had confirmed it.
    virtual void OnConfirmedGameExitRequest(bool bConfirmed) = 0;
    // Queues a server message for the table, which applies it on its window's message thread.
    virtual void PushServerMessage(const CKtvObject& message) = 0;
};

} // namespace ktvpokerlib
