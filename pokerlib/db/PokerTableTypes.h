#pragma once
// The kinds of an open table, as tables report them and as the configuration's per-kind blocks are keyed
// (decimal text of the value).

namespace ktvpokerlib {

enum ePokerTableTypes : int {
    POKER_TABLE_TYPE_NONE = -1,
    POKER_TABLE_TYPE_CASH = 0,
    POKER_TABLE_TYPE_MTT = 1,
    POKER_TABLE_TYPE_SNG = 2,
    POKER_TABLE_TYPE_ZENTRIX = 3,
};

} // namespace ktvpokerlib
