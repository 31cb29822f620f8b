#pragma once
// The codes a table's state is described in: streets, seat statuses, action codes, game types and the slots of the
// common data block, as the table server sends them.

#include <cstdint>

namespace ktvpokerlib {

enum ePokerTableStreet : int32_t {
    POKER_TABLE_STREET_PREFLOP = 0,
    POKER_TABLE_STREET_FLOP = 1,
    POKER_TABLE_STREET_TURN = 2,
    POKER_TABLE_STREET_RIVER = 3,
    POKER_TABLE_STREET_SHOWDOWN = 4,
    POKER_TABLE_STREET_NONE = 5, // before any hand
};

enum ePokerTablePlayerStatus : int32_t {
    POKER_TABLE_PLAYER_STATUS_NO_PLAYER = 0,
    POKER_TABLE_PLAYER_STATUS_IN_PLAY = 1,
    POKER_TABLE_PLAYER_STATUS_ALL_IN = 2,
    POKER_TABLE_PLAYER_STATUS_FOLDED = 3,
    POKER_TABLE_PLAYER_STATUS_SITTING_OUT = 4,
    POKER_TABLE_PLAYER_STATUS_SITTING_IN = 5,
    POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB = 6,
    POKER_TABLE_PLAYER_STATUS_DEAL_OUT = 7,
};

// What a seat did; the server sends 0 to 4, the client reads a bet that raises as 5.
enum ePokerTableActionType : int32_t {
    POKER_TABLE_ACTION_FOLD = 0,
    POKER_TABLE_ACTION_CHECK = 1,
    POKER_TABLE_ACTION_CALL = 2,
    POKER_TABLE_ACTION_BET = 3,
    POKER_TABLE_ACTION_ALL_IN = 4,
    POKER_TABLE_ACTION_RAISE = 5,
    POKER_TABLE_ACTION_NONE = 999,
};

enum ePokerGameTypes : int32_t {
    POKER_GAME_TYPE_HOLDEM = 0, // two hole cards
    POKER_GAME_TYPE_OMAHA = 1,  // four hole cards
    POKER_GAME_TYPE_UNKNOWN = 9,
};

// The elements of the common data block "c", by index; each seat array is indexed by server seat.
enum ePokerTableCBlockDataIndices : int32_t {
    POKER_TABLE_CBLOCK_NAMES = 0,        // names joined by "|"
    POKER_TABLE_CBLOCK_STATUSES = 1,     // its length is the table's seat count
    POKER_TABLE_CBLOCK_BALANCES = 2,
    POKER_TABLE_CBLOCK_MOTS = 3,         // put in during the current betting round
    POKER_TABLE_CBLOCK_POTS = 4,         // each pot an array, element 0 its amount
    POKER_TABLE_CBLOCK_CARDS = 5,        // hole cards joined by "|"
    POKER_TABLE_CBLOCK_UNUSED = 6,
    POKER_TABLE_CBLOCK_BOARD = 7,
    POKER_TABLE_CBLOCK_DEALER = 8,
    POKER_TABLE_CBLOCK_ACTION_ID = 9,
    POKER_TABLE_CBLOCK_TABLE_TYPE = 10,
    POKER_TABLE_CBLOCK_GAME_VARIANT = 11,
    POKER_TABLE_CBLOCK_GAME_TYPE = 12,
    POKER_TABLE_CBLOCK_STREET = 13,
    POKER_TABLE_CBLOCK_AVATARS = 14,
    POKER_TABLE_CBLOCK_BIG_BLIND = 15,
    POKER_TABLE_CBLOCK_UPDATE_VALUE = 16, // carried by table updates, not read
    POKER_TABLE_CBLOCK_SMALL_BLIND = 17,
    POKER_TABLE_CBLOCK_BACKGROUND = 18,
    POKER_TABLE_CBLOCK_COUNT = 19,
};

// The most seats a table may have; a message that describes more is refused.
inline constexpr int32_t POKER_TABLE_MAX_SEATS = 10;

} // namespace ktvpokerlib
