// The players list's rows: which record and place a row shows, and each part of the row along its path.

#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"

#include <algorithm>
#include <climits>
#include <string>

#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using ktvpokerlib::IKtvPokerDBTournamentsDataTable;
using Defs = CTalvekLobbyMttListDefinitions;
using Provider = CTalvekLobbyMttSpecificPlayersListDataProvider;
using Str = TKtvString<char>;

namespace {

constexpr libzarn::ELIBZARNELOFORMATAMOUNT AMOUNT_FORMAT = static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(1);

const CKtvVariant* Field(const CKtvVariant::VariantVector* pPlayer, int32_t nIndex)
{
    return pPlayer && static_cast<size_t>(nIndex) < pPlayer->size() ? (*pPlayer)[nIndex].get() : nullptr;
}

Str Alias(const CKtvVariant::VariantVector* pPlayer)
{
    return dbread::String(Field(pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS));
}

void Show(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

} // namespace

Provider::SRow CTalvekLobbyMttSpecificPlayersListDataProvider::RowOf(int nPosition) const
{
    const int nPlayers = PlayersCount();
    const int nRows = std::max(nPlayers, m_prizePlaces.GetCount());
    const bool bForward = m_bAscending || m_bHeroMode;
    SRow row;
    if (bForward)
        row.nRecord = nPosition;
    else
        row.nRecord = (m_nSortKey != SORT_BY_CHIPS ? nPlayers : nRows) - 1 - nPosition;
    if (m_pPlayers && row.nRecord >= 0 && row.nRecord < nPlayers) {
        const CKtvVariant* pPlayer = (*m_pPlayers)[row.nRecord].get();
        if (pPlayer && pPlayer->GetType() == CKtvVariant::Type::VECTOR)
            row.pPlayer = &pPlayer->AsVector();
    }
    int64_t llPosition = 0;
    if (row.pPlayer) {
        const int64_t llFinished =
            dbread::Int64(Field(row.pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_FINISHED), -1);
        row.bFinished = llFinished >= 0;
        row.nFinishedPlace = static_cast<int>(std::clamp<int64_t>(llFinished, -1, INT_MAX));
        llPosition = dbread::Int64(Field(row.pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_POSITION));
    }
    if (m_nSortKey != SORT_BY_CHIPS)
        row.nPlace = llPosition >= 1 ? static_cast<int>(std::min<int64_t>(llPosition, INT_MAX)) : nPosition + 1;
    else
        row.nPlace = bForward ? nPosition + 1 : nRows - nPosition;
    row.color = m_clrDefault;
    if (row.pPlayer) {
        if (!m_strSelectedAlias.empty() && Alias(row.pPlayer) == m_strSelectedAlias)
            row.color = m_clrSelected;
        else if (row.bFinished)
            row.color = m_clrFinished;
    }
    return row;
}

std::shared_ptr<libzarn::IDisplayObject>
CTalvekLobbyMttSpecificPlayersListDataProvider::GetDisplayObject(int nPosition,
                                                                 const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    if (!GetDisplayObjectsCreator() || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const bool bEmpty = GetItemViewType(nPosition) == 1;
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        const size_t nLayout = Defs::LayoutIndex(m_nOrientation);
        spItem = Defs::CreateRow(GetDisplayObjectsCreator(),
                                 bEmpty ? m_layouts.emptyItem[nLayout] : m_layouts.item[nLayout]);
        if (!spItem)
            return nullptr;
    }
    if (!bEmpty) {
        CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
        FillRow(spItem.get(), nPosition);
    }
    return spItem;
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillRow(libzarn::IDisplayObject* pItem, int nPosition)
{
    const SRow row = RowOf(nPosition);
    const Path* pPaths = m_patterns[Defs::LayoutIndex(m_nOrientation)].data();
    const bool bEnded = m_pOwner && m_pOwner->IsListOwnerTournamentEnded();
    if (auto spPosition = Defs::Child(pItem, pPaths[TEXT_POSITION]))
        Defs::SetText(spPosition.get(), KtvFormatString("%d", row.bFinished ? row.nFinishedPlace : row.nPlace),
                      row.color);
    FillName(pItem, pPaths, row);
    FillBountyLevel(pItem, pPaths, row, bEnded);
    FillChips(pItem, pPaths, row, bEnded);
    FillProjection(pItem, pPaths, row, bEnded);
    FillBounty(pItem, pPaths, row);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillName(libzarn::IDisplayObject* pItem, const Path* pPaths,
                                                              const SRow& row)
{
    if (pPaths[TEXT_NAME].empty())
        return;
    const Str strAlias = Alias(row.pPlayer);
    if (auto spName = Defs::Child(pItem, pPaths[TEXT_NAME]); spName && Defs::AsText(spName.get())) {
        if (row.pPlayer)
            Defs::SetText(spName.get(), strAlias, row.color);
        spName->SetVisible(row.pPlayer != nullptr);
    }
    auto spTag = Defs::Child(pItem, pPaths[IMAGE_HUD_TAG]);
    libzarn::IImage* pTag = Defs::AsImage(spTag.get());
    if (!pTag)
        return;
    Str strNote;
    int32_t nTag = 0;
    const bool bTag = row.pPlayer && m_pHUD && m_pHUD->GetPlayerNoteAndTag(strAlias, false, strNote, nTag) && nTag > 0;
    if (bTag)
        pTag->SetTexture(std::string(KtvFormatString("hud/tags/imgTag%d", nTag).c_str()));
    spTag->SetVisible(bTag);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillBountyLevel(libzarn::IDisplayObject* pItem,
                                                                     const Path* pPaths, const SRow& row, bool bEnded)
{
    const bool bShown = m_bMysteryProgressive && !bEnded;
    Show(Defs::Child(pItem, pPaths[CONTAINER_BOUNTY_LEVEL]), bShown);
    if (!bShown)
        return;
    auto spLevel = Defs::Child(pItem, pPaths[IMAGE_BOUNTY_LEVEL]);
    libzarn::IImage* pLevel = Defs::AsImage(spLevel.get());
    if (!pLevel)
        return;
    const int nLevel = row.pPlayer ? GetPlayerBountyLevel(*row.pPlayer) : -1;
    if (nLevel >= 1)
        pLevel->SetTexture(std::string(KtvFormatString("tournament/imgJpPkoIconLevel%d", nLevel).c_str()));
    spLevel->SetVisible(nLevel >= 1);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillChips(libzarn::IDisplayObject* pItem, const Path* pPaths,
                                                               const SRow& row, bool bEnded)
{
    if (auto spContainer = Defs::Child(pItem, pPaths[CONTAINER_CHIPS])) {
        if (libzarn::CLayoutParams* pParams = spContainer->GetLayoutParams()) {
            libzarn::CLayoutParams params = *pParams;
            params.m_fWeight = bEnded ? 1.0f : 0.0f;
            spContainer->SetLayoutParams(params);
        }
    }
    auto spChips = Defs::Child(pItem, pPaths[TEXT_CHIPS]);
    if (!Defs::AsText(spChips.get()))
        return;
    const CTalvekLobbyMttPrizePlaces::SPrize* pPrize =
        row.bFinished && row.nFinishedPlace >= 1 ? m_prizePlaces.Find(row.nFinishedPlace) : nullptr;
    if (pPrize) {
        Defs::SetText(spChips.get(), pPrize->strDescription, row.color);
    } else if (row.pPlayer) {
        const int64_t llChips = ktvpokerlib::CKtvPokerLibHelpersCollection::RoundChipsStackSizeValue(
            dbread::Int64(Field(row.pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_STACK)));
        Defs::SetText(spChips.get(),
                      m_spFormatter ? m_spFormatter->FormatCredits(llChips, AMOUNT_FORMAT)
                                    : KtvFormatString("%lld", static_cast<long long>(llChips)),
                      row.color);
    }
    spChips->SetVisible(pPrize || row.pPlayer);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillProjection(libzarn::IDisplayObject* pItem,
                                                                    const Path* pPaths, const SRow& row, bool bEnded)
{
    auto spContainer = Defs::Child(pItem, pPaths[CONTAINER_PROJECTION]);
    Show(spContainer, !bEnded);
    if (bEnded)
        return;
    auto spProjection = Defs::Child(pItem, pPaths[TEXT_PROJECTION]);
    if (!Defs::AsText(spProjection.get()))
        return;
    const CTalvekLobbyMttPrizePlaces::SPrize* pPrize = row.bFinished ? nullptr : m_prizePlaces.Find(row.nPlace);
    if (pPrize)
        Defs::SetText(spProjection.get(), pPrize->strDescription, row.color);
    spProjection->SetVisible(pPrize != nullptr);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillBounty(libzarn::IDisplayObject* pItem, const Path* pPaths,
                                                                const SRow& row)
{
    auto spBounty = Defs::Child(pItem, pPaths[TEXT_BOUNTY]);
    if (!Defs::AsText(spBounty.get()))
        return;
    if (m_bHasBounty) {
        const int64_t llBounty = row.pPlayer ? GetPlayersBounty(*row.pPlayer) : 0;
        Str strBounty;
        if (llBounty > 0)
            strBounty = m_spFormatter ? m_spFormatter->FormatEuro(llBounty, AMOUNT_FORMAT)
                                      : KtvFormatString("%lld", static_cast<long long>(llBounty));
        Defs::SetText(spBounty.get(), strBounty, row.color);
    }
    spBounty->SetVisible(m_bHasBounty);
}
