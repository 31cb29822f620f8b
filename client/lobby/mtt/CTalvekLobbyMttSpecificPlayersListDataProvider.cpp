// The players list's state: definitions, the tournament record taken in, counts and items, sorting and the hero's
// item.

#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"

#include <algorithm>
#include <climits>

#include "client/lobby/mtt/CTalvekLobbyMttHeroPlayerFinder.h"
#include "client/lobby/mtt/CTalvekLobbyMttPlayersOrder.h"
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
    // The members change after a successful read, so bad definitions leave the earlier layouts in
    // use.
    Defs::SLayouts layouts;
    if (!Defs::ReadLayouts(pDefinitions, strPrefix, layouts))
        return false;
    m_layouts = std::move(layouts);
    Defs::ReadPaths(m_layouts.config, CHILD_KEYS.data(), CHILDREN, m_patterns);
    libzarn::SColor colors[3];
    // Positions pair with colors and the three assignments below: default, selected, finished.
    const char* pszOverrides[3] = {nullptr, "itemSelected", "itemFinishedPlayer"};
    Defs::ReadColors(m_layouts.config, pszOverrides, 3, colors);
    m_clrDefault = colors[0];
    m_clrSelected = colors[1];
    m_clrFinished = colors[2];
    m_nOrientation = Defs::DeviceOrientation();
    // Parts gathered for rows under the previous layouts no longer fit the new ones.
    m_rowParts.Clear();
    return true;
}

// On a real change the gathered row parts are dropped, as they belong to the other layout.
// Observers are not notified; true tells the caller to rebuild the rows.
bool CTalvekLobbyMttSpecificPlayersListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    m_rowParts.Clear();
    return true;
}

// Keeps a pointer into the caller's record and sorts its players in place, so the record must stay
// alive and its "players" entry unreplaced until another record or null is set here.
void CTalvekLobbyMttSpecificPlayersListDataProvider::SetDataStoragePointer(CKtvVariant* pRecord)
{
    {
        CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
        // Cleared first, so that a null record or one without a players vector leaves no pointer
        // to the former list.
        m_pPlayers = nullptr;
        if (pRecord) {
            m_bHasBounty = pRecord->KeyExists(IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
            m_bMysteryProgressive = dbread::Bool(dbread::Find(*pRecord, "mysteryProgressive"));
            CKtvVariant* pPlayers = pRecord->GetFromMap("players");
            const bool bPlayers = pPlayers && pPlayers->GetType() == CKtvVariant::Type::VECTOR;
            const CKtvVariant* pPrizes = dbread::Find(*pRecord, "prizes");
            // The places are built from the number of players, 0 when there is no list, together
            // with "placesPaid". A record without prizes clears those of the one before.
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
    // Sent after the block has released the lock, as observers are likely to read the count and
    // rows back.
    NotifyObserversOnChanged();
}

// Capped one below INT_MAX to leave room for the extra row CountLocked may add.
int CTalvekLobbyMttSpecificPlayersListDataProvider::PlayersCount() const
{
    return m_pPlayers ? static_cast<int>(std::min<size_t>(m_pPlayers->size(), INT_MAX - 1)) : 0;
}

bool CTalvekLobbyMttSpecificPlayersListDataProvider::HasEmptyLayout() const
{
    return m_layouts.emptyItem[Defs::LayoutIndex(m_nOrientation)].GetType() == CKtvVariant::Type::MAP;
}

// The caller holds the stage lock. Prize places without a player still get a row: 5 players and 8
// places give 8 rows, or 9 with the closing row of the empty layout. With neither players nor
// places there is no closing row either.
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

// Type 1 is the closing row: of 9 rows, position 8. Without an empty layout for the current
// orientation all rows share type 0.
int CTalvekLobbyMttSpecificPlayersListDataProvider::GetItemViewType(int nPosition)
{
    if (!HasEmptyLayout())
        return 0;
    const int nCount = GetCount();
    return nCount > 0 && nPosition == nCount - 1 ? 1 : 0;
}

// The vector is stored in one direction and read from the other end when descending: with 5
// players, position 0 is record 4. Rows past the players, for prize places or the closing row,
// give an empty variant.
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
    return CTalvekLobbyMttPlayersOrder::Bounty(vecPlayer);
}

int CTalvekLobbyMttSpecificPlayersListDataProvider::GetPlayerBountyLevel(const CKtvVariant::VariantVector& vecPlayer)
{
    return CTalvekLobbyMttPlayersOrder::BountyLevel(vecPlayer);
}

// Expects the caller to hold the stage lock. Each player's key is made once, then an array of
// indexes is sorted instead of the records, so comparisons do not read the records again. A key
// that is not a sort key leaves the order as it is.
void CTalvekLobbyMttSpecificPlayersListDataProvider::SortPlayers(CKtvVariant::VariantVector* pPlayers)
{
    if (!pPlayers || !CTalvekLobbyMttPlayersOrder::IsSortKey(m_nSortKey))
        return;
    const size_t nPlayers = pPlayers->size();
    std::vector<CTalvekLobbyMttPlayersOrder::SKey> vecKeys(nPlayers);
    std::vector<uint32_t> vecOrder(nPlayers);
    for (size_t n = 0; n < nPlayers; ++n) {
        vecKeys[n] = CTalvekLobbyMttPlayersOrder::MakeKey((*pPlayers)[n].get(), m_nSortKey);
        vecOrder[n] = static_cast<uint32_t>(n);
    }
    const int nKey = m_nSortKey;
    const bool bAscending = m_bAscending;
    // Stable, so players with equal keys keep their order from the previous sort.
    std::stable_sort(vecOrder.begin(), vecOrder.end(), [&](uint32_t a, uint32_t b) {
        return CTalvekLobbyMttPlayersOrder::Less(vecKeys[a], vecKeys[b], nKey, bAscending);
    });
    CKtvVariant::VariantVector vecSorted;
    vecSorted.reserve(nPlayers);
    for (uint32_t n : vecOrder)
        vecSorted.push_back(std::move((*pPlayers)[n]));
    // The swap changes the contents of the same vector object, so m_pPlayers and the record that
    // owns it stay valid.
    pPlayers->swap(vecSorted);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::SortCurrent()
{
    CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
    SortPlayers(m_pPlayers);
}

// Returns true when the rows have to be shown anew; observers are not notified here.
bool CTalvekLobbyMttSpecificPlayersListDataProvider::SetSortParameters(int nSortKey, bool bAscending)
{
    if (nSortKey == m_nSortKey && bAscending == m_bAscending)
        return false;
    // Set before any sorting, since SortPlayers reads both members.
    m_bAscending = bAscending;
    if (nSortKey != m_nSortKey) {
        m_nSortKey = nSortKey;
        SortCurrent();
    } else if (nSortKey == SORT_BY_BOUNTY || nSortKey == SORT_BY_LEVEL) {
        // A change of direction alone usually needs no sort, because GetItem reads from the other
        // end. Bounty and level are sorted again, with the new direction passed on to the
        // comparison.
        SortCurrent();
    }
    return true;
}

// Fills an item outside the list by borrowing the row code: colours and mode are swapped for one
// GetDisplayObject call, then put back. The lock is held throughout, so other code that takes it
// does not see the borrowed state.
std::shared_ptr<libzarn::IDisplayObject> CTalvekLobbyMttSpecificPlayersListDataProvider::SetupExternalItemForHeroPlayer(
    ktvpokerlib::IKtvPokerDBPlayerProfileTable* pProfile, const std::shared_ptr<libzarn::IDisplayObject>& spItem,
    bool bUseColor, libzarn::SColor color)
{
    CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
    const int nHero =
        CTalvekLobbyMttHeroPlayerFinder::Find(pProfile, m_pPlayers, ktvpokerlib::CDateTimeUtil::GetTimestamp());
    // The hero is not among the players, or there is no list: nothing has been changed yet, and
    // null tells the caller there is nothing to show.
    if (nHero < 0)
        return nullptr;
    const libzarn::SColor clrDefault = m_clrDefault;
    const libzarn::SColor clrSelected = m_clrSelected;
    // Both colours are replaced, so the given one applies whether or not the hero's row is the
    // selected one.
    if (bUseColor)
        m_clrDefault = m_clrSelected = color;
    m_bHeroMode = true;
    std::shared_ptr<libzarn::IDisplayObject> spFilled = GetDisplayObject(nHero, spItem);
    m_bHeroMode = false;
    m_clrDefault = clrDefault;
    m_clrSelected = clrSelected;
    return spFilled;
}
