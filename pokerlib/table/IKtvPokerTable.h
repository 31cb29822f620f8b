#pragma once
// A poker table module as the rest of the library sees it; so far the codes of how its money is shown and the
// parameters a table is opened with. The table modules implement it.

#include <cstdint>

namespace ktvpokerlib {

class IKtvPokerTable {
public:
    // How a table shows chip amounts: in big blinds or as they are.
    enum eSpecialChipsFormat : int {
        SPECIAL_CHIPS_FORMAT_NONE = 0,       // as they are; rounded to tens from 10 up
        SPECIAL_CHIPS_FORMAT_BB_SPACED = 1,  // big blinds, rounded to tens from 10 up, " BB"
        SPECIAL_CHIPS_FORMAT_BB_ROUNDED = 2, // big blinds, always rounded to tens, "BB"
        SPECIAL_CHIPS_FORMAT_BB_EXACT = 3,   // big blinds, not rounded, "BB"
    };

    // What a table is opened with; so far the lobby record it belongs to.
    struct CPokerTableParameters {
        uint32_t m_uCashGameId = 0; // the cash game's record in the cash-games table (cash tables)
    };

    virtual ~IKtvPokerTable() = default;
};

} // namespace ktvpokerlib
