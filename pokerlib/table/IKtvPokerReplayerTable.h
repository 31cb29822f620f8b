#pragma once
// A table that replays recorded hands: it can be moved to another hand while it stays open. Replayer tables
// implement it beside IKtvPokerTable.

#include <cstdint>

namespace ktvpokerlib {

class IKtvPokerReplayerTable {
public:
    virtual ~IKtvPokerReplayerTable() = default;

    // Switches to the hand; false when the table refuses it.
    virtual bool GoToHand(uint64_t uHandId) = 0;
};

} // namespace ktvpokerlib
