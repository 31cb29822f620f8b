/*
 * Keeps promo-game campaigns in a map by key, lends them out as shared pointers and tells
 * listeners which keys changed. Server data enters through Update, which creates missing campaigns
 * and lets each one parse its own part; mini-game messages enter through UpdateByGameMessage and
 * reach existing campaigns alone. Both gather the changed keys under m_mutex and broadcast them
 * after releasing it.
 */
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

CKtvPokerDBPromoGamesContainerTable::CKtvPokerDBPromoGamesContainerTable(IKtvPokerAppDB* pOwner) : m_pOwner(pOwner) {}

CKtvPokerDBPromoGamesContainerTable::~CKtvPokerDBPromoGamesContainerTable() { Reset(); }

bool CKtvPokerDBPromoGamesContainerTable::GetAvailableGamesIDsList(std::vector<TKtvString<char>>& vecOut)
{
    Lock lock(m_mutex);
    for (const auto& entry : m_mapCampaigns)
        vecOut.push_back(entry.first);
    return !vecOut.empty();
}

bool CKtvPokerDBPromoGamesContainerTable::RequestGameDataTable(const TKtvString<char>& strKey,
                                                               std::shared_ptr<IKtvTokensTiersPromoGameTable>& spOut)
{
    Lock lock(m_mutex);
    const auto it = m_mapCampaigns.find(strKey);
    if (it == m_mapCampaigns.end())
        return false;
    spOut = it->second;
    return true;
}

void CKtvPokerDBPromoGamesContainerTable::Reset()
{
    // The map is swapped out under the lock, while the campaigns are emptied and released after
    // it, so m_mutex is not held while each campaign takes its own lock.
    std::map<TKtvString<char>, std::shared_ptr<CKtvTokensTiersPromoGameTable>> mapDropped;
    {
        Lock lock(m_mutex);
        mapDropped.swap(m_mapCampaigns);
    }
    // A reader still holding a campaign sees it empty rather than the previous login's data.
    for (const auto& entry : mapDropped)
        entry.second->Reset();
}

void CKtvPokerDBPromoGamesContainerTable::Update(const CKtvVariant& payload, const TKtvString<char>& strServerId)
{
    if (!dbread::IsMap(&payload))
        return;
    std::vector<TKtvString<char>> vecChanged;
    {
        Lock lock(m_mutex);
        for (const auto& [strKey, spData] : payload.AsMap()) {
            // A first mention of a key creates its campaign even if its data is null or
            // incomplete, so GetAvailableGamesIDsList can name it before any broadcast does.
            std::shared_ptr<CKtvTokensTiersPromoGameTable>& spCampaign = m_mapCampaigns[strKey];
            if (!spCampaign)
                spCampaign = std::make_shared<CKtvTokensTiersPromoGameTable>(m_pOwner, strKey);
            if (spData && spCampaign->Update(*spData, strServerId))
                vecChanged.push_back(strKey);
        }
    }
    if (!vecChanged.empty())
        Announce(vecChanged);
}

void CKtvPokerDBPromoGamesContainerTable::UpdateByGameMessage(const CKtvVariant& payload)
{
    const CKtvVariant* pKey = dbread::Find(payload, "gameId");
    const CKtvVariant* pData = dbread::Find(payload, "data");
    if (!pKey || !pData)
        return;
    const TKtvString<char> strKey = dbread::String(pKey);
    bool bChanged = false;
    {
        Lock lock(m_mutex);
        // Uses find, not operator[], so a message for an unknown key leaves no empty campaign
        // behind.
        const auto it = m_mapCampaigns.find(strKey);
        bChanged = it != m_mapCampaigns.end() && it->second->UpdateByGameMessage(*pData);
    }
    if (bChanged)
        Announce({strKey});
}

void CKtvPokerDBPromoGamesContainerTable::Announce(const std::vector<TKtvString<char>>& vecKeys)
{
    // The payload carries the keys alone; listeners fetch a campaign through RequestGameDataTable.
    CKtvVariant keys;
    keys.Reset(CKtvVariant::Type::VECTOR);
    for (const TKtvString<char>& strKey : vecKeys)
        keys.AddToVector(strKey);
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED, keys);
}

} // namespace ktvpokerlib
