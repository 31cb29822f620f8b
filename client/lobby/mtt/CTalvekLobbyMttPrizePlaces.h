#pragma once
// The paid places of a tournament from its "prizes" entries ({"first", "last", "prize": {"value",
// "description"}}), kept as ranges and looked up by place number: a gap pays nothing and never shifts the other
// places, the first entry naming a place wins, and no more places are counted than the bound given.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekLobbyMttPrizePlaces {
public:
    // The least bound of the places counted, whatever the players and "placesPaid" say.
    static constexpr int64_t MIN_PLACES_BOUND = 100000;

    struct SPrize {
        int64_t llValue = 0;
        TKtvString<char> strDescription;
    };

    // Entries that are not maps, have "first" or "last" 0 or missing, "first" above "last", or no "prize" map add
    // nothing; places above the bound max(players, "placesPaid", 100,000) are dropped.
    void Build(const CKtvVariant& prizes, int64_t llPlayers, int64_t llPlacesPaid);
    void Clear();

    // The highest paid place (0 for none).
    int GetCount() const { return m_nCount; }
    // The prize of the place (1 for the winner); null for a place nobody pays.
    const SPrize* Find(int64_t llPlace) const;

private:
    struct SRange {
        int64_t llFirst = 0;
        int64_t llLast = 0;
        SPrize prize;
    };
    std::vector<SRange> m_vecRanges;
    int m_nCount = 0;
};
