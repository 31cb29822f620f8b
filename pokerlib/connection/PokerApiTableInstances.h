#pragma once
// Table instance names that the client and the server agree on without asking each other.

#include <cstdint>

#include "shared/text/TKtvString.h"

namespace pokerapi {

// The instance of a railed tournament table: "rl", the table id, "m", the tournament id (decimal, no separators).
TKtvString<char> GenerateRailingTableInstanceId(uint64_t uTableId, uint64_t uTournamentId);

} // namespace pokerapi
