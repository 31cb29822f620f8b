/*
 * Builds an instance name from two ids alone, without state or a request.
 */
#include "pokerlib/connection/PokerApiTableInstances.h"

#include <string>

namespace pokerapi {

TKtvString<char> GenerateRailingTableInstanceId(uint64_t uTableId, uint64_t uTournamentId)
{
    // Table 12 in tournament 345 gives "rl12m345"; the "m" keeps the two numbers apart.
    const std::string strInstance = "rl" + std::to_string(uTableId) + "m" + std::to_string(uTournamentId);
    return TKtvString<char>(strInstance.c_str());
}

} // namespace pokerapi
