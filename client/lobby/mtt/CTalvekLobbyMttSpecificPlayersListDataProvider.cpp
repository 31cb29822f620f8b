// The players list's state: definitions, the tournament record taken in, counts and items, the five sort orders
// and the hero's item.

#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"

#include <algorithm>
#include <climits>

#include "client/lobby/mtt/CTalvekLobbyMttHeroPlayerFinder.h"
#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using ktvpokerlib::IKtvPokerDBTournamentsDataTable;
using Defs = CTalvekLobbyMttListDefinitions;
using Provider = CTalvekLobbyMttSpecificPlayersListDataProvider;

namespace {

const CKtvVariant* Field(const CKtvVariant::VariantVector& vecPlayer, int32_t nIndex)
{
    return static_cast<size_t>(nIndex) < vecPlayer.size() ? vecPlayer[nIndex].get() : nullptr;
}

const CKtvVariant::VariantVector* PlayerAt(const CKtvVariant::VariantVector& vecPlayers, size_t nIndex)
{
    const CKtvVariant* pPlayer = nIndex < vecPlayers.size() ? vecPlayers[nIndex].get() : nullptr;
    return pPlayer && pPlayer->GetType() == CKtvVariant::Type::VECTOR ? &pPlayer->AsVector() : nullptr;
}

// What one player sorts by, taken once per sort.
struct SSortKey {
    int64_t llChips = 0;
    int64_t llPosition = 0;
    int64_t llFinished = -1;
    // Bounty or level; only above 0 is it a value.
    int64_t llValue = 0;
    TKtvString<char> strAlias;
};

bool ByChips(const SSortKey& a, const SSortKey& b)
{
    if (a.llChips != b.llChips)
        return a.llChips > b.llChips;
    if (a.llPosition != b.llPosition)
        return a.llPosition < b.llPosition;
    return a.llFinished < b.llFinished;
}

bool ByChipsRising(const SSortKey& a, const SSortKey& b)
{
    if (a.llChips != b.llChips)
        return a.llChips < b.llChips;
    if (a.llPosition != b.llPosition)
        return a.llPosition > b.llPosition;
    return a.llFinished > b.llFinished;
}

// Values above 0 rising; those without a value after them ascending, before them descending (read from the end).
bool ByValue(const SSortKey& a, const SSortKey& b, bool bAscending)
{
    const bool bA = a.llValue > 0;
    const bool bB = b.llValue > 0;
    if (bA && bB)
        return a.llValue < b.llValue;
    return bAscending ? (bA && !bB) : (!bA && bB);
}

} // namespace

const std::array<const char*, Provider::CHILDREN> Provider::CHILD_KEYS = {
    "textPosition", "textName", "imageHudTag", "containerBountyLevel", "imageBountyLevel", "textChips",
    "textProjection", "textBounty", "containerChips", "containerProjection"};

CTalvekLobbyMttSpecificPlayersListDataProvider::CTalvekLobbyMttSpecificPlayersListDataProvider(
    ITalvekLobbyMttSpecificListOwner* pOwner)
    : m_pOwner(pOwner)
{
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    m_pHUD = ktvpokerlib::viewlookups::QueryService<ktvpokerlib::IKtvPokerTableHUDService>();
}

bool CTalvekLobbyMttSpecificPlayersListDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                                const TKtvString<char>& strPrefix)
{
    Defs::SLayouts layouts;
    if (!Defs::ReadLayouts(pDefinitions, strPrefix, layouts))
        return false;
    m_layouts = std::move(layouts);
    Defs::ReadPaths(m_layouts.config, CHILD_KEYS.data(), CHILDREN, m_patterns);
    libzarn::SColor colors[3];
    const char* pszOverrides[3] = {nullptr, "itemSelected", "itemFinishedPlayer"};
    Defs::ReadColors(m_layouts.config, pszOverrides, 3, colors);
    m_clrDefault = colors[0];
    m_clrSelected = colors[1];
    m_clrFinished = colors[2];
    m_nOrientation = Defs::DeviceOrientation();
    return true;
}

bool CTalvekLobbyMttSpecificPlayersListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    return true;
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::SetDataStoragePointer(CKtvVariant* pRecord)
{
    {
        CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
        m_pPlayers = nullptr;
        if (pRecord) {
            m_bHasBounty = pRecord->KeyExists(IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
            m_bMysteryProgressive = dbread::Bool(dbread::Find(*pRecord, "mysteryProgressive"));
            CKtvVariant* pPlayers = pRecord->GetFromMap("players");
            const bool bPlayers = pPlayers && pPlayers->GetType() == CKtvVariant::Type::VECTOR;
            const CKtvVariant* pPrizes = dbread::Find(*pRecord, "prizes");
            if (dbread::IsVector(pPrizes))
                m_prizePlaces.Build(*pPrizes, bPlayers ? static_cast<int64_t>(pPlayers->AsVector().size()) : 0,
                                    dbread::Int64(dbread::Find(*pRecord, "placesPaid")));
            else
                m_prizePlaces.Clear();
            if (bPlayers) {
                m_pPlayers = &pPlayers->AsVector();
                SortPlayers(m_pPlayers);
            }
        }
    }
    NotifyObserversOnChanged();
}

int CTalvekLobbyMttSpecificPlayersListDataProvider::PlayersCount() const
{
    return m_pPlayers ? static_cast<int>(std::min<size_t>(m_pPlayers->size(), INT_MAX - 1)) : 0;
}

bool CTalvekLobbyMttSpecificPlayersListDataProvider::HasEmptyLayout() const
{
    return m_layouts.emptyItem[Defs::LayoutIndex(m_nOrientation)].GetType() == CKtvVariant::Type::MAP;
}

int CTalvekLobbyMttSpecificPlayersListDataProvider::CountLocked() const
{
    const int nRows = std::max(PlayersCount(), m_prizePlaces.GetCount());
    return nRows > 0 && HasEmptyLayout() ? nRows + 1 : nRows;
}

int CTalvekLobbyMttSpecificPlayersListDataProvider::GetCount()
{
    if (!m_pOwner)
        return 0;
    CKtvStageLock lock(m_pOwner->GetListOwnerStage());
    return CountLocked();
}

int CTalvekLobbyMttSpecificPlayersListDataProvider::GetViewTypeCount()
{
    return HasEmptyLayout() ? 2 : 1;
}

int CTalvekLobbyMttSpecificPlayersListDataProvider::GetItemViewType(int nPosition)
{
    if (!HasEmptyLayout())
        return 0;
    const int nCount = GetCount();
    return nCount > 0 && nPosition == nCount - 1 ? 1 : 0;
}

CKtvVariant CTalvekLobbyMttSpecificPlayersListDataProvider::GetItem(int nPosition)
{
    CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
    const int nPlayers = PlayersCount();
    if (!m_pPlayers || nPosition < 0 || nPosition >= nPlayers)
        return CKtvVariant();
    const int nRecord = m_bAscending ? nPosition : nPlayers - 1 - nPosition;
    const CKtvVariant* pPlayer = (*m_pPlayers)[nRecord].get();
    return pPlayer ? *pPlayer : CKtvVariant();
}

int64_t CTalvekLobbyMttSpecificPlayersListDataProvider::GetPlayersBounty(const CKtvVariant::VariantVector& vecPlayer)
{
    const CKtvVariant* pAux = Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_AUXDATA);
    return dbread::IsMap(pAux) ? dbread::Int64(dbread::Find(*pAux, "bounties")) : 0;
}

int CTalvekLobbyMttSpecificPlayersListDataProvider::GetPlayerBountyLevel(const CKtvVariant::VariantVector& vecPlayer)
{
    if (dbread::Int64(Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_FINISHED), -1) != -1)
        return -1;
    const CKtvVariant* pAux = Field(vecPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_AUXDATA);
    const CKtvVariant* pMpko = dbread::IsMap(pAux) ? dbread::Find(*pAux, "mpko") : nullptr;
    const CKtvVariant* pLevel = dbread::IsMap(pMpko) ? dbread::Find(*pMpko, "level") : nullptr;
    if (!dbread::IsNumber(pLevel))
        return -1;
    const int64_t llLevel = dbread::Int64(pLevel);
    return llLevel < 0 ? -1 : static_cast<int>(std::min<int64_t>(llLevel, INT_MAX));
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::SortPlayers(CKtvVariant::VariantVector* pPlayers)
{
    if (!pPlayers || m_nSortKey < SORT_BY_CHIPS || m_nSortKey > SORT_BY_CHIPS_RISING)
        return;
    std::vector<SSortKey> vecKeys(pPlayers->size());
    for (size_t n = 0; n < pPlayers->size(); ++n) {
        const CKtvVariant::VariantVector* pPlayer = PlayerAt(*pPlayers, n);
        if (!pPlayer)
            continue;
        SSortKey& key = vecKeys[n];
        key.llChips = dbread::Int64(Field(*pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_STACK));
        key.llPosition = dbread::Int64(Field(*pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_POSITION));
        key.llFinished =
            dbread::Int64(Field(*pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_FINISHED), -1);
        if (m_nSortKey == SORT_BY_BOUNTY)
            key.llValue = GetPlayersBounty(*pPlayer);
        else if (m_nSortKey == SORT_BY_LEVEL)
            key.llValue = GetPlayerBountyLevel(*pPlayer);
        else if (m_nSortKey == SORT_BY_ALIAS)
            key.strAlias =
                dbread::String(Field(*pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS)).ToLower();
    }
    std::vector<uint32_t> vecOrder(pPlayers->size());
    for (size_t n = 0; n < vecOrder.size(); ++n)
        vecOrder[n] = static_cast<uint32_t>(n);
    const int nKey = m_nSortKey;
    const bool bAscending = m_bAscending;
    std::stable_sort(vecOrder.begin(), vecOrder.end(), [&](uint32_t a, uint32_t b) {
        const SSortKey& ka = vecKeys[a];
        const SSortKey& kb = vecKeys[b];
        switch (nKey) {
        case SORT_BY_CHIPS: return ByChips(ka, kb);
        case SORT_BY_ALIAS: return ka.strAlias < kb.strAlias;
        case SORT_BY_CHIPS_RISING: return ByChipsRising(ka, kb);
        default: return ByValue(ka, kb, bAscending);
        }
    });
    CKtvVariant::VariantVector vecSorted;
    vecSorted.reserve(pPlayers->size());
    for (uint32_t n : vecOrder)
        vecSorted.push_back(std::move((*pPlayers)[n]));
    pPlayers->swap(vecSorted);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::SortCurrent()
{
    CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
    SortPlayers(m_pPlayers);
}

bool CTalvekLobbyMttSpecificPlayersListDataProvider::SetSortParameters(int nSortKey, bool bAscending)
{
    if (nSortKey == m_nSortKey && bAscending == m_bAscending)
        return false;
    m_bAscending = bAscending;
    if (nSortKey != m_nSortKey) {
        m_nSortKey = nSortKey;
        SortCurrent();
    } else if (nSortKey == SORT_BY_BOUNTY || nSortKey == SORT_BY_LEVEL) {
        SortCurrent();
    }
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekLobbyMttSpecificPlayersListDataProvider::SetupExternalItemForHeroPlayer(
    ktvpokerlib::IKtvPokerDBPlayerProfileTable* pProfile, const std::shared_ptr<libzarn::IDisplayObject>& spItem,
    bool bUseColor, libzarn::SColor color)
{
    CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
    const int nHero =
        CTalvekLobbyMttHeroPlayerFinder::Find(pProfile, m_pPlayers, ktvpokerlib::CDateTimeUtil::GetTimestamp());
    if (nHero < 0)
        return nullptr;
    const libzarn::SColor clrDefault = m_clrDefault;
    const libzarn::SColor clrSelected = m_clrSelected;
    if (bUseColor)
        m_clrDefault = m_clrSelected = color;
    m_bHeroMode = true;
    std::shared_ptr<libzarn::IDisplayObject> spFilled = GetDisplayObject(nHero, spItem);
    m_bHeroMode = false;
    m_clrDefault = clrDefault;
    m_clrSelected = clrSelected;
    return spFilled;
}
