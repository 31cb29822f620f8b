// The hero's record among the players, by nickname, alias or a still valid expired profile.

#include "client/lobby/mtt/CTalvekLobbyMttHeroPlayerFinder.h"

#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"

using ktvpokerlib::IKtvPokerDBTournamentsDataTable;

// Compares one text at a time with the alias field of the player records, front to back; Find runs
// that scan once per candidate name and stops at the first hit. Records that are null, not vectors
// or too short are passed over but still counted, so the index returned fits the caller's vector
// directly. Nothing is kept between calls.
int CTalvekLobbyMttHeroPlayerFinder::FindAlias(const CKtvVariant::VariantVector& vecPlayers,
                                               const TKtvString<char>& strAlias)
{
    constexpr size_t ALIAS = IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS;
    for (size_t n = 0; n < vecPlayers.size(); ++n) {
        const CKtvVariant* pPlayer = vecPlayers[n].get();
        if (!pPlayer || pPlayer->GetType() != CKtvVariant::Type::VECTOR)
            continue;
        const CKtvVariant::VariantVector& vecFields = pPlayer->AsVector();
        if (vecFields.size() <= ALIAS || !vecFields[ALIAS])
            continue;
        const CKtvVariant& alias = *vecFields[ALIAS];
        if (alias.GetType() == CKtvVariant::Type::STRING && alias.AsString() == strAlias)
            return static_cast<int>(n);
    }
    return -1;
}

int CTalvekLobbyMttHeroPlayerFinder::Find(ktvpokerlib::IKtvPokerDBPlayerProfileTable* pProfile,
                                          const CKtvVariant::VariantVector* pPlayers, int64_t llNow)
{
    if (!pProfile || !pPlayers)
        return -1;
    const TKtvString<char> strNickname = pProfile->GetPlayerNickname();
    // An empty nickname is not searched for, since it would match a record whose alias is an empty
    // string.
    if (!strNickname.empty()) {
        if (const int nFound = FindAlias(*pPlayers, strNickname); nFound >= 0)
            return nFound;
    }
    for (const auto& identity : pProfile->GetPlayerAliasesData()) {
        if (identity.second.empty())
            continue;
        if (const int nFound = FindAlias(*pPlayers, identity.second); nFound >= 0)
            return nFound;
    }
    for (const auto& expired : pProfile->GetExpiredPlayerProfiles()) {
        // The end is exclusive: with m_ullValidUntil 1000, llNow 999 still counts and 1000 does
        // not. The sign is tested before the cast, which would turn a negative time into a huge
        // one.
        if (expired.m_strAlias.empty() || llNow < 0 || static_cast<uint64_t>(llNow) >= expired.m_ullValidUntil)
            continue;
        if (const int nFound = FindAlias(*pPlayers, expired.m_strAlias); nFound >= 0)
            return nFound;
    }
    return -1;
}
