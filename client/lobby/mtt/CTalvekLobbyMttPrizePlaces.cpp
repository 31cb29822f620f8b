// Bounded paid places, looked up by number.

#include "client/lobby/mtt/CTalvekLobbyMttPrizePlaces.h"

#include <algorithm>
#include <climits>

#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

// Turns prize entries into inclusive ranges of places and answers which prize a place gets. Build
// starts with Clear, so each call replaces the earlier result, and Find scans the ranges in the
// order of the entries. The pointer Find returns leads into those ranges and must not be used
// after the next Build or Clear.
void CTalvekLobbyMttPrizePlaces::Clear()
{
    m_vecRanges.clear();
    m_nCount = 0;
}

void CTalvekLobbyMttPrizePlaces::Build(const CKtvVariant& prizes, int64_t llPlayers, int64_t llPlacesPaid)
{
    Clear();
    // One row per place must stay countable with the trailing empty row.
    const int64_t llBound = std::min<int64_t>(std::max({llPlayers, llPlacesPaid, MIN_PLACES_BOUND}), INT_MAX - 1);
    const size_t nEntries = dbread::VectorSize(&prizes);
    for (size_t n = 0; n < nEntries; ++n) {
        const CKtvVariant* pEntry = dbread::At(prizes, n);
        if (!dbread::IsMap(pEntry))
            continue;
        const CKtvVariant* pLast = dbread::Find(*pEntry, "last");
        const CKtvVariant* pPrize = dbread::Find(*pEntry, "prize");
        const int64_t llFirst = dbread::Int64(dbread::Find(*pEntry, "first"));
        const int64_t llLast = dbread::Int64(pLast);
        if (!pLast || llFirst == 0 || llLast == 0 || llFirst > llLast || !dbread::IsMap(pPrize))
            continue;
        SRange range;
        // Cuts the range to 1 up to the bound. With a bound of 100,000, places 99,000 to 200,000
        // become 99,000 to 100,000, while a range starting at 150,000 ends up reversed and is
        // dropped.
        range.llFirst = std::max<int64_t>(llFirst, 1);
        range.llLast = std::min(llLast, llBound);
        if (range.llFirst > range.llLast)
            continue;
        range.prize.llValue = dbread::Int64(dbread::Find(*pPrize, "value"));
        range.prize.strDescription = dbread::String(dbread::Find(*pPrize, "description"));
        // The bound is at most INT_MAX - 1, so the cast cannot overflow. Ranges 1 to 3 and 10 to
        // 12 give 12, not 6.
        m_nCount = std::max(m_nCount, static_cast<int>(range.llLast));
        m_vecRanges.push_back(std::move(range));
    }
}

const CTalvekLobbyMttPrizePlaces::SPrize* CTalvekLobbyMttPrizePlaces::Find(int64_t llPlace) const
{
    for (const SRange& range : m_vecRanges) {
        if (llPlace >= range.llFirst && llPlace <= range.llLast)
            return &range.prize;
    }
    return nullptr;
}
