#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"

#include <algorithm>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr size_t GAME_ENTRY_SIZE = 12;
constexpr size_t POOL_ENTRY_SIZE = 5;

const CKtvVariant* Pos(const CKtvVariant::VariantVector& entry, size_t nIndex) { return entry[nIndex].get(); }

} // namespace

__SCashGameDBTableRecord__& __SCashGameDBTableRecord__::operator=(const CKtvVariant::VariantVector& entry)
{
    Reset();
    if (entry.size() < GAME_ENTRY_SIZE)
        return *this;
    m_uId = dbread::UInt(Pos(entry, 0));
    m_strName = dbread::String(Pos(entry, 1));
    m_strVariant = dbread::String(Pos(entry, 2));
    m_strGame = dbread::String(Pos(entry, 3));
    m_strType = dbread::String(Pos(entry, 4));
    // Amounts come through the unsigned conversion; the cast back keeps a negative value negative.
    m_llSmallBlind = static_cast<int64_t>(dbread::UInt64(Pos(entry, 5)));
    m_llBigBlind = static_cast<int64_t>(dbread::UInt64(Pos(entry, 6)));
    m_llMinBuyIn = static_cast<int64_t>(dbread::UInt64(Pos(entry, 7)));
    m_llMaxBuyIn = static_cast<int64_t>(dbread::UInt64(Pos(entry, 8)));
    m_uExtraValue = dbread::UInt(Pos(entry, 9));
    m_strExtraText = dbread::String(Pos(entry, 10));
    const CKtvVariant* pFlags = Pos(entry, 11);
    m_uFlags = dbread::IsScalar(pFlags) ? pFlags->AsUInt16() : 0u;
    return *this;
}

void __SCashGameDBTableRecord__::Reset()
{
    m_uId = 0;
    m_strName.clear();
    m_strVariant.clear();
    m_strGame.clear();
    m_strType.clear();
    m_llSmallBlind = m_llBigBlind = m_llMinBuyIn = m_llMaxBuyIn = 0;
    m_uExtraValue = 0;
    m_strExtraText.clear();
    m_uFlags = 0;
    m_arrPoolCounts = {};
}

bool CKtvPokerDBCashGamesTable::IsCashGameExist(uint32_t uId)
{
    Lock lock(m_mutex);
    return m_mapGames.count(uId) != 0;
}

bool CKtvPokerDBCashGamesTable::GetCashGameRecord(uint32_t uId, __SCashGameDBTableRecord__& out)
{
    Lock lock(m_mutex);
    auto it = m_mapGames.find(uId);
    if (it == m_mapGames.end())
        return false;
    out = it->second;
    return true;
}

bool CKtvPokerDBCashGamesTable::HasCashGamesRecords()
{
    Lock lock(m_mutex);
    return !m_mapGames.empty();
}

IKtvPokerDBCashGamesTable::RecordList CKtvPokerDBCashGamesTable::GetFilteredGamesList(const CKtvVariant& filter)
{
    return GetFilteredGamesList(dbread::String(dbread::Find(filter, "game")),
                                dbread::String(dbread::Find(filter, "type")),
                                dbread::String(dbread::Find(filter, "variant")),
                                dbread::UInt(dbread::Find(filter, "flags")),
                                dbread::Bool(dbread::Find(filter, "includeClosed")));
}

IKtvPokerDBCashGamesTable::RecordList
CKtvPokerDBCashGamesTable::GetFilteredGamesList(const TKtvString<char>& strGame, const TKtvString<char>& strType,
                                                const TKtvString<char>& strVariant, uint32_t uFlags,
                                                bool bIncludeClosed)
{
    RecordList vecGames;
    {
        Lock lock(m_mutex);
        for (const auto& [uId, game] : m_mapGames) {
            if (!bIncludeClosed && (game.m_uFlags & __SCashGameDBTableRecord__::CASH_GAME_FLAG_CLOSED))
                continue;
            if (uFlags != 0 && (uFlags & game.m_uFlags) == 0)
                continue;
            if (game.m_strGame == strGame && game.m_strType == strType && game.m_strVariant == strVariant)
                vecGames.push_back(game);
        }
    }
    // Stable over the id order: an identical list never reorders the lobby.
    std::stable_sort(vecGames.begin(), vecGames.end(),
                     [](const __SCashGameDBTableRecord__& a, const __SCashGameDBTableRecord__& b) {
                         return a.m_llSmallBlind < b.m_llSmallBlind;
                     });
    return vecGames;
}

void CKtvPokerDBCashGamesTable::GetFilteredGamesListByCashTicketData(const CCashGameTicketDBTableRecord& ticket,
                                                                     RecordList& out)
{
    auto itGame = ticket.m_mapRestrictions.find(TKtvString<char>("game"));
    auto itVariant = ticket.m_mapRestrictions.find(TKtvString<char>("variant"));
    const bool bGame = itGame != ticket.m_mapRestrictions.end();
    const bool bVariant = itVariant != ticket.m_mapRestrictions.end();
    const TKtvString<char> strGame = bGame ? dbread::String(itGame->second.get()) : TKtvString<char>();
    const TKtvString<char> strVariant = bVariant ? dbread::String(itVariant->second.get()) : TKtvString<char>();
    Lock lock(m_mutex);
    for (const auto& [uId, game] : m_mapGames) {
        if (game.m_uFlags & __SCashGameDBTableRecord__::CASH_GAME_FLAG_CLOSED)
            continue;
        if (game.m_llMinBuyIn < ticket.m_llMinGameBuyIn || game.m_llMinBuyIn > ticket.m_llMaxGameBuyIn)
            continue;
        if ((bVariant && strVariant != game.m_strVariant) || (bGame && strGame != game.m_strGame))
            continue;
        out.push_back(game);
    }
}

void CKtvPokerDBCashGamesTable::Reset()
{
    Lock lock(m_mutex);
    m_mapGames.clear();
}

void CKtvPokerDBCashGamesTable::Update(const CKtvVariant& payload)
{
    const CKtvVariant* pList = dbread::Find(payload, "cashgames");
    if (!dbread::IsVector(pList))
        return;
    // The new list is built aside and swapped in: readers see the old list or the new one, and games it does not
    // name are gone. Pool counts start at 0 again.
    std::map<uint32_t, __SCashGameDBTableRecord__> mapGames;
    __SCashGameDBTableRecord__ game;
    for (const CKtvVariant::VariantPtr& spEntry : pList->AsVector()) {
        if (!spEntry || dbread::VectorSize(spEntry.get()) < GAME_ENTRY_SIZE)
            continue;
        game = spEntry->AsVector();
        if (!IsSupportedCashGame(game))
            continue;
        auto [it, bInserted] = mapGames.try_emplace(game.m_uId);
        it->second = std::move(game);
    }
    std::map<uint32_t, __SCashGameDBTableRecord__> mapOld;
    Lock lock(m_mutex);
    mapOld.swap(m_mapGames);
    m_mapGames.swap(mapGames);
    CKtvPokerDBAnnouncer::Broadcast(m_nListId);
}

void CKtvPokerDBCashGamesTable::UpdatePool(const CKtvVariant& payload)
{
    if (!dbread::IsVector(&payload))
        return;
    CKtvVariant changed(CKtvVariant::VariantVector{});
    Lock lock(m_mutex);
    for (const CKtvVariant::VariantPtr& spEntry : payload.AsVector()) {
        if (!spEntry || dbread::VectorSize(spEntry.get()) < POOL_ENTRY_SIZE)
            continue;
        const CKtvVariant::VariantVector& entry = spEntry->AsVector();
        const uint32_t uId = dbread::UInt(Pos(entry, 0));
        auto it = m_mapGames.find(uId);
        if (it == m_mapGames.end())
            continue;
        for (size_t i = 0; i < 4; ++i)
            it->second.m_arrPoolCounts[i] = dbread::Int(Pos(entry, i + 1));
        changed.AddToVector(uId);
    }
    CKtvPokerDBAnnouncer::Broadcast(m_nPoolId, changed);
}

void CKtvPokerDBCashGamesTable::SetBroadcastGamesListUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nListId = nId;
}

void CKtvPokerDBCashGamesTable::SetBroadcastPoolUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nPoolId = nId;
}

bool CKtvPokerDBCashGamesTable::IsSupportedCashGame(const __SCashGameDBTableRecord__&) { return true; }

} // namespace ktvpokerlib
