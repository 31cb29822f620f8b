#pragma once
// The user setting that lists the games last played at the tables, most recent first: one entry per game id,
// {"gameId", "time"}, at most five. A stored list of any shape is read kind-checked and cut to five.

#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;

class CKtvLastPlayedGamesRecord {
public:
    static constexpr size_t kMaxEntries = 5;

    // Moves the game to the front of the setting's list, stamped with uNow (seconds). False for a name shorter
    // than 6 characters, a game id below 1 or no settings table.
    static bool Store(IKtvCommonDBUserSettingsTable* pSettings, const char* pszName, int32_t nGameId, uint64_t uNow);
    // The list with the game in front: the old list's records when it is one (else none), its first entry of that
    // game id removed, cut to kMaxEntries.
    static CKtvVariant WithGameInFront(const CKtvVariant& list, int32_t nGameId, uint64_t uNow);
};

} // namespace ktvpokerlib
