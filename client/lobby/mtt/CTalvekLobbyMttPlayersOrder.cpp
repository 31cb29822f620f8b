// The players list's sort keys and their order.

#include "client/lobby/mtt/CTalvekLobbyMttPlayersOrder.h"

#include <algorithm>
#include <climits>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::IKtvPokerDBTournamentsDataTable;
using Order = CTalvekLobbyMttPlayersOrder;

// Turns player records into sort keys and compares those keys. MakeKey reads a record once,
// calling Bounty or BountyLevel only for the sorts that need them, and Less then works on the keys
// alone. Both must be given the same sort key, because llValue and strAlias are filled only for
// the sort that uses them.
int64_t CTalvekLobbyMttPlayersOrder::Bounty(const CKtvVariant::VariantVector& vecPlayer)
{
    const CKtvVariant* pAux = Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_AUXDATA);
    return dbread::IsMap(pAux) ? dbread::Int64(dbread::Find(*pAux, "bounties")) : 0;
}

int CTalvekLobbyMttPlayersOrder::BountyLevel(const CKtvVariant::VariantVector& vecPlayer)
{
    // Only -1 in the finished field means still playing, and a missing field is read as -1 too.
    if (dbread::Int64(Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_FINISHED), -1) != -1)
        return -1;
    const CKtvVariant* pAux = Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_AUXDATA);
    const CKtvVariant* pMpko = dbread::IsMap(pAux) ? dbread::Find(*pAux, "mpko") : nullptr;
    const CKtvVariant* pLevel = dbread::IsMap(pMpko) ? dbread::Find(*pMpko, "level") : nullptr;
    if (!dbread::IsNumber(pLevel))
        return -1;
    const int64_t llLevel = dbread::Int64(pLevel);
    // The limit is applied before narrowing, so a level of 3,000,000,000 becomes INT_MAX instead
    // of wrapping.
    return llLevel < 0 ? -1 : static_cast<int>(std::min<int64_t>(llLevel, INT_MAX));
}

Order::SKey CTalvekLobbyMttPlayersOrder::MakeKey(const CKtvVariant* pPlayer, int nSortKey)
{
    SKey key;
    if (!pPlayer || pPlayer->GetType() != CKtvVariant::Type::VECTOR)
        return key;
    const CKtvVariant::VariantVector& vecPlayer = pPlayer->AsVector();
    key.llChips = dbread::Int64(Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_STACK));
    key.llPosition = dbread::Int64(Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_POSITION));
    key.llFinished = dbread::Int64(Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_FINISHED), -1);
    // The alias is lowered here once per player rather than in each comparison, which makes the
    // alias order ignore case.
    if (nSortKey == SORT_BY_BOUNTY)
        key.llValue = Bounty(vecPlayer);
    else if (nSortKey == SORT_BY_LEVEL)
        key.llValue = BountyLevel(vecPlayer);
    else if (nSortKey == SORT_BY_ALIAS)
        key.strAlias =
            dbread::String(Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS)).ToLower();
    return key;
}

bool CTalvekLobbyMttPlayersOrder::Less(const SKey& a, const SKey& b, int nSortKey, bool bAscending)
{
    switch (nSortKey) {
    // Equal stacks fall back to the lower position, then to the lower finished value: with 500
    // chips each, position 3 comes before position 7.
    case SORT_BY_CHIPS:
        if (a.llChips != b.llChips)
            return a.llChips > b.llChips;
        if (a.llPosition != b.llPosition)
            return a.llPosition < b.llPosition;
        return a.llFinished < b.llFinished;
    case SORT_BY_ALIAS:
        return a.strAlias < b.strAlias;
    case SORT_BY_BOUNTY:
    case SORT_BY_LEVEL: {
        // Values 10, 0 and 30 sort to 10, 30, 0 ascending and to 0, 10, 30 descending, which read
        // from the end gives 30, 10, 0. Two keys without a value compare as equal.
        const bool bA = a.llValue > 0;
        const bool bB = b.llValue > 0;
        if (bA && bB)
            return a.llValue < b.llValue;
        return bAscending ? (bA && !bB) : (!bA && bB);
    }
    // Mirrors SORT_BY_CHIPS in the tie-breaks as well, so the two orders are exact reverses.
    case SORT_BY_CHIPS_RISING:
        if (a.llChips != b.llChips)
            return a.llChips < b.llChips;
        if (a.llPosition != b.llPosition)
            return a.llPosition > b.llPosition;
        return a.llFinished > b.llFinished;
    default:
        return false;
    }
}
