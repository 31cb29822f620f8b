// The players list's rows: which record and place a row shows, and each part of the row along its path.

#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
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
using Cache = CTalvekLobbyMttRowPartsCache;
using Parts = CTalvekLobbyMttRowPartsCache::SParts;
using Str = TKtvString<char>;

namespace {

// Turns a list position into a filled row. GetDisplayObject checks the position under the stage
// lock and takes the recycled object or creates one, RowOf works out the record, place and color
// once, and FillRow hands that result to one function for each group of parts. The parts come from
// m_rowParts, so the fill functions work on found children and skip those the layout lacks. A
// recycled object still carries its last row's state, so optional parts have their visibility set
// both when shown and when hidden.
constexpr libzarn::ELIBZARNELOFORMATAMOUNT AMOUNT_FORMAT = static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(1);
// Slots for Cache::Amount. Chips, bounty and position are formatted differently, so each has a
// slot of its own within a row's parts.
constexpr size_t AMOUNT_CHIPS = 0;
constexpr size_t AMOUNT_BOUNTY = 1;
constexpr size_t AMOUNT_POSITION = 2;

// Null for a null player or a vector too short for the index. A negative index also gives null,
// because the cast to size_t makes it huge. The pointer leads into the player's record and is not
// owned.
const CKtvVariant* Field(const CKtvVariant::VariantVector* pPlayer, int32_t nIndex)
{
    return pPlayer && static_cast<size_t>(nIndex) < pPlayer->size() ? (*pPlayer)[nIndex].get() : nullptr;
}

// The alias compared without a copy when it is a text.
bool AliasIs(const CKtvVariant::VariantVector* pPlayer, const Str& strAlias)
{
    const CKtvVariant* pAlias = Field(pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS);
    if (pAlias && pAlias->GetType() == CKtvVariant::Type::STRING)
        return pAlias->AsString() == strAlias;
    return dbread::String(pAlias) == strAlias;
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
    // Paid places without a player still get rows: 3 players and 5 prize places make 5 rows.
    const int nRows = std::max(nPlayers, m_prizePlaces.GetCount());
    // In hero mode nPosition is the record index itself, whatever the sort direction.
    const bool bForward = m_bAscending || m_bHeroMode;
    SRow row;
    // Backwards with 3 players and 5 rows: by chips, position 0 gives record 4, which has no
    // player, and position 4 gives record 0. By another key the count runs over the players, so
    // position 0 gives record 2 and position 3 gives -1, a row without a player at the end.
    if (bForward)
        row.nRecord = nPosition;
    else
        row.nRecord = (m_nSortKey != SORT_BY_CHIPS ? nPlayers : nRows) - 1 - nPosition;
    if (m_pPlayers && row.nRecord >= 0 && row.nRecord < nPlayers) {
        const CKtvVariant* pPlayer = (*m_pPlayers)[row.nRecord].get();
        // An entry that is null or not a vector leaves pPlayer null; the row then keeps its place
        // and the default color.
        if (pPlayer && pPlayer->GetType() == CKtvVariant::Type::VECTOR)
            row.pPlayer = &pPlayer->AsVector();
    }
    int64_t llPosition = 0;
    if (row.pPlayer) {
        // The default of -1 means still playing, so a finished value of 0 already counts as
        // finished. The clamp below keeps the value within int before the cast.
        const int64_t llFinished =
            dbread::Int64(Field(row.pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_FINISHED), -1);
        row.bFinished = llFinished >= 0;
        row.nFinishedPlace = static_cast<int>(std::clamp<int64_t>(llFinished, -1, INT_MAX));
        llPosition = dbread::Int64(Field(row.pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_POSITION));
    }
    // Only in the plain chips order does the row's position tell the rank. Other keys, the rising
    // chips key included, take the place from the record and fall back to nPosition + 1 when that
    // is below 1. By chips backwards with 5 rows, position 0 is place 5 and position 4 is place 1,
    // which is the record index plus one.
    if (m_nSortKey != SORT_BY_CHIPS)
        row.nPlace = llPosition >= 1 ? static_cast<int>(std::min<int64_t>(llPosition, INT_MAX)) : nPosition + 1;
    else
        row.nPlace = bForward ? nPosition + 1 : nRows - nPosition;
    row.color = m_clrDefault;
    if (row.pPlayer) {
        // The selected color wins over the finished one. An empty selected alias is ruled out
        // first, or players with an empty alias would be marked as selected.
        if (!m_strSelectedAlias.empty() && AliasIs(row.pPlayer, m_strSelectedAlias))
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
    if (!GetDisplayObjectsCreator() || !m_pOwner)
        return nullptr;
    // Taken before the count and held until return, so the position check and the fill run under
    // the same lock.
    CKtvStageLock lock(m_pOwner->GetListOwnerStage());
    const int nCount = CountLocked();
    if (nPosition < 0 || nPosition >= nCount)
        return nullptr;
    // The empty layout's item takes the last position: with a count of 6 it is position 5.
    const bool bEmpty = HasEmptyLayout() && nPosition == nCount - 1;
    // A recycled object is used as it stands, so it must have been made from the layout this
    // position needs.
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        const size_t nLayout = Defs::LayoutIndex(m_nOrientation);
        spItem = Defs::CreateRow(GetDisplayObjectsCreator(),
                                 bEmpty ? m_layouts.emptyItem[nLayout] : m_layouts.item[nLayout]);
        if (!spItem)
            return nullptr;
    }
    // The empty item has no record behind it and is left as created.
    if (!bEmpty)
        FillRow(spItem, nPosition);
    return spItem;
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spItem,
                                                             int nPosition)
{
    const SRow row = RowOf(nPosition);
    const size_t nLayout = Defs::LayoutIndex(m_nOrientation);
    Parts& parts = m_rowParts.PartsOf(spItem, nLayout, m_patterns[nLayout]);
    const bool bEnded = m_pOwner && m_pOwner->IsListOwnerTournamentEnded();
    if (parts.vecTexts[TEXT_POSITION]) {
        // A finished player shows the place reached, not the place of the row in the current
        // order.
        const int nShown = row.bFinished ? row.nFinishedPlace : row.nPlace;
        SetPartText(parts, TEXT_POSITION, Cache::Amount(parts, AMOUNT_POSITION, nShown, [](int64_t llNumber) {
                        char szNumber[24];
                        // An int64_t needs at most 20 characters with its sign, so 24 are enough.
                        // to_chars writes no terminator, which is why the length is passed on.
                        const auto result = std::to_chars(szNumber, szNumber + sizeof(szNumber), llNumber);
                        return Str(szNumber, static_cast<size_t>(result.ptr - szNumber));
                    }),
                    row.color);
    }
    FillName(parts, row);
    FillBountyLevel(parts, row, bEnded);
    FillChips(parts, row, bEnded);
    FillProjection(parts, row, bEnded);
    FillBounty(parts, row);
}

// Relies on a text in vecTexts having its object at the same index of vecChildren, which is used
// without a null check. The color is set only when it differs.
void CTalvekLobbyMttSpecificPlayersListDataProvider::SetPartText(Parts& parts, size_t nChild, const Str& strText,
                                                                 libzarn::SColor color)
{
    if (libzarn::ITextField* pText = parts.vecTexts[nChild]) {
        pText->SetText(strText);
        libzarn::IDisplayObject* pObject = parts.vecChildren[nChild].get();
        if (pObject->GetColor().m_uARGB != color.m_uARGB)
            pObject->SetColor(color);
    }
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillName(Parts& parts, const SRow& row)
{
    // The tag goes with the name: a layout without a name path has neither.
    if (m_patterns[parts.nLayout][TEXT_NAME].empty())
        return;
    const CKtvVariant* pAlias = Field(row.pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS);
    const bool bText = pAlias && pAlias->GetType() == CKtvVariant::Type::STRING;
    // Kept in a named local because strAlias may refer to it until the end of the function.
    const Str strOther = bText ? Str() : dbread::String(pAlias);
    const Str& strAlias = bText ? pAlias->AsString() : strOther;
    if (parts.vecTexts[TEXT_NAME]) {
        if (row.pPlayer)
            SetPartText(parts, TEXT_NAME, strAlias, row.color);
        parts.vecChildren[TEXT_NAME]->SetVisible(row.pPlayer != nullptr);
    }
    libzarn::IImage* pTag = parts.vecImages[IMAGE_HUD_TAG];
    if (!pTag)
        return;
    Str strNote;
    int32_t nTag = 0;
    // The order matters: the HUD service is asked only for a row with a player. A tag of 3 loads
    // "hud/tags/imgTag3"; a tag of 0 or less hides the image.
    const bool bTag = row.pPlayer && m_pHUD && m_pHUD->GetPlayerNoteAndTag(strAlias, false, strNote, nTag) && nTag > 0;
    if (bTag)
        pTag->SetTexture(std::string(KtvFormatString("hud/tags/imgTag%d", nTag).c_str()));
    parts.vecChildren[IMAGE_HUD_TAG]->SetVisible(bTag);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillBountyLevel(Parts& parts, const SRow& row, bool bEnded)
{
    const bool bShown = m_bMysteryProgressive && !bEnded;
    Show(parts.vecChildren[CONTAINER_BOUNTY_LEVEL], bShown);
    libzarn::IImage* pLevel = parts.vecImages[IMAGE_BOUNTY_LEVEL];
    if (!bShown || !pLevel)
        return;
    // A row without a player counts as level -1. Levels below 1 hide the icon and leave its old
    // texture, which the next shown level replaces.
    const int nLevel = row.pPlayer ? GetPlayerBountyLevel(*row.pPlayer) : -1;
    if (nLevel >= 1)
        pLevel->SetTexture(std::string(KtvFormatString("tournament/imgJpPkoIconLevel%d", nLevel).c_str()));
    parts.vecChildren[IMAGE_BOUNTY_LEVEL]->SetVisible(nLevel >= 1);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillChips(Parts& parts, const SRow& row, bool bEnded)
{
    if (const auto& spContainer = parts.vecChildren[CONTAINER_CHIPS]) {
        // Once the tournament has ended FillProjection hides its container, and the chips
        // container gets weight 1. Only 0 and 1 are written here, so the exact float comparison is
        // enough to skip needless layout changes.
        const float fWeight = bEnded ? 1.0f : 0.0f;
        libzarn::CLayoutParams* pParams = spContainer->GetLayoutParams();
        if (pParams && pParams->m_fWeight != fWeight) {
            libzarn::CLayoutParams params = *pParams;
            params.m_fWeight = fWeight;
            spContainer->SetLayoutParams(params);
        }
    }
    if (!parts.vecTexts[TEXT_CHIPS])
        return;
    // A finished player in a paid place shows the prize instead of chips. One who finished outside
    // the paid places has no prize here and falls through to the stack.
    const CTalvekLobbyMttPrizePlaces::SPrize* pPrize =
        row.bFinished && row.nFinishedPlace >= 1 ? m_prizePlaces.Find(row.nFinishedPlace) : nullptr;
    if (pPrize) {
        SetPartText(parts, TEXT_CHIPS, pPrize->strDescription, row.color);
    } else if (row.pPlayer) {
        // Rounded before it reaches the amount slot, so the slot works with the number that is
        // shown.
        const int64_t llChips = ktvpokerlib::CKtvPokerLibHelpersCollection::RoundChipsStackSizeValue(
            dbread::Int64(Field(row.pPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_STACK)));
        SetPartText(parts, TEXT_CHIPS, Cache::Amount(parts, AMOUNT_CHIPS, llChips, [this](int64_t llAmount) {
                        return m_spFormatter ? m_spFormatter->FormatCredits(llAmount, AMOUNT_FORMAT)
                                             : KtvFormatString("%lld", static_cast<long long>(llAmount));
                    }),
                    row.color);
    }
    parts.vecChildren[TEXT_CHIPS]->SetVisible(pPrize || row.pPlayer);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillProjection(Parts& parts, const SRow& row, bool bEnded)
{
    Show(parts.vecChildren[CONTAINER_PROJECTION], !bEnded);
    if (bEnded || !parts.vecTexts[TEXT_PROJECTION])
        return;
    // The prize the current place would pay. Finished players get none, as theirs stands in the
    // chips column. A row without a player still shows it: with 3 players and 5 prize places,
    // places 4 and 5 show a prize but no name.
    const CTalvekLobbyMttPrizePlaces::SPrize* pPrize = row.bFinished ? nullptr : m_prizePlaces.Find(row.nPlace);
    if (pPrize)
        SetPartText(parts, TEXT_PROJECTION, pPrize->strDescription, row.color);
    parts.vecChildren[TEXT_PROJECTION]->SetVisible(pPrize != nullptr);
}

void CTalvekLobbyMttSpecificPlayersListDataProvider::FillBounty(Parts& parts, const SRow& row)
{
    if (!parts.vecTexts[TEXT_BOUNTY])
        return;
    if (m_bHasBounty) {
        // A bounty of 0 or less gives an empty text in a visible field; the field is hidden only
        // when the tournament has no bounties.
        const int64_t llBounty = row.pPlayer ? GetPlayersBounty(*row.pPlayer) : 0;
        static const Str s_strNone;
        SetPartText(parts, TEXT_BOUNTY,
                    llBounty > 0 ? Cache::Amount(parts, AMOUNT_BOUNTY, llBounty,
                                                 [this](int64_t llAmount) {
                                                     return m_spFormatter
                                                                ? m_spFormatter->FormatEuro(llAmount, AMOUNT_FORMAT)
                                                                : KtvFormatString("%lld", static_cast<long long>(llAmount));
                                                 })
                                 : s_strNone,
                    row.color);
    }
    parts.vecChildren[TEXT_BOUNTY]->SetVisible(m_bHasBounty);
}
