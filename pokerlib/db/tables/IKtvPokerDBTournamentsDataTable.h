#pragma once
// The tournaments as the library reads them: one tournament's data map by id ("time" its start in Unix seconds,
// "running", "tournamentStatus"). Any thread; the data handed out is a copy.

#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBTournamentsDataTable {
public:
    static constexpr const char* IID = "df32b539-1e1d-4071-bc65-675d48012c0f";

    virtual ~IKtvPokerDBTournamentsDataTable() = default;

    // True and the tournament's data map in the out value; false, the value untouched, for an unknown id.
    virtual bool GetTournamentData(uint64_t nTournamentId, CKtvVariant& dataOut) = 0;
};

} // namespace ktvpokerlib
