// The cash-games rows: the filter, the refresh from the cash-games table with the exclusion, daily-special and
// closed rules, and the badges of tickets, daily specials and the bingo promotion.

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;
using Record = ktvpokerlib::__SCashGameDBTableRecord__;

namespace {

// The buy-ins the player's tickets cover for the filter's game and variant, read once per refresh: the same
// tickets the table's buy-in filter would pass for each game, without walking the tickets per game.
class CTicketCover {
public:
    // A null ticket table leaves the object empty, so Covers answers false for every buy-in.
    CTicketCover(ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* pTickets, const TKtvString<char>& strGame,
                 const TKtvString<char>& strVariant)
    {
        if (!pTickets)
            return;
        std::vector<ktvpokerlib::CCashGameTicketDBTableRecord> vecTickets;
        pTickets->GetTicketsListByGameFilter(vecTickets, 0, strGame, strVariant, true);
        m_bAny = !vecTickets.empty();
        for (const auto& ticket : vecTickets) {
            // A ticket whose minimum is above its maximum adds no range, yet it still counts in
            // m_bAny, so it can only make a buy-in of 0 or less covered.
            if (ticket.m_llMinGameBuyIn <= ticket.m_llMaxGameBuyIn)
                m_vecRanges.emplace_back(ticket.m_llMinGameBuyIn, ticket.m_llMaxGameBuyIn);
        }
        std::sort(m_vecRanges.begin(), m_vecRanges.end());
        // Merged into disjoint ranges in ascending order.
        std::vector<std::pair<int64_t, int64_t>> vecMerged;
        for (const auto& range : m_vecRanges) {
            // Works only on ranges sorted by start. Tickets 100-500, 200-300, 500-900 and
            // 1000-1000 become 100-900 and 1000-1000: the max keeps the nested 200-300 from
            // shortening 100-500, and a range starting exactly at the previous end is joined to
            // it.
            if (!vecMerged.empty() && range.first <= vecMerged.back().second)
                vecMerged.back().second = std::max(vecMerged.back().second, range.second);
            else
                vecMerged.push_back(range);
        }
        m_vecRanges = std::move(vecMerged);
    }
    // A buy-in of 0 or less is not checked: any ticket of the game covers it.
    bool Covers(int64_t llBuyIn) const
    {
        if (llBuyIn <= 0)
            return m_bAny;
        // Finds the first range starting above the buy-in; as the ranges are disjoint and
        // ascending, only the one before it can hold the value. With 100-900 and 1000-1000, a
        // buy-in of 950 lands on the second range, steps back to the first and fails because 950
        // is above 900. A buy-in of 50 gives begin(), as does an empty list, and there is nothing
        // to step back to.
        auto it = std::upper_bound(m_vecRanges.begin(), m_vecRanges.end(), llBuyIn,
                                   [](int64_t llValue, const std::pair<int64_t, int64_t>& range) {
                                       return llValue < range.first;
                                   });
        return it != m_vecRanges.begin() && llBuyIn <= std::prev(it)->second;
    }

private:
    bool m_bAny = false;
    std::vector<std::pair<int64_t, int64_t>> m_vecRanges;
};

// What one row shows, before it becomes a record.
struct SRowValues {
    uint32_t uId = 0;
    // Borrowed from the game record being read, so that record must outlive the row. Make and
    // Matches dereference it unchecked.
    const TKtvString<char>* pName = nullptr;
    std::string strPlayers;
    bool bTicket = false;
    bool bDailyMark = false;
    bool bBingo = false;
};

// The record keys of one refresh: records made from row values, and whether a record holds exactly those values.
class CRowKeys {
public:
    // The keys are built once here rather than per row. An index of -1 also yields a bingo key,
    // but the refresh sets bBingo only for an index of 0 or more, so that key reaches no record.
    explicit CRowKeys(int nBingoAux)
        : m_strDaily(std::string(CLobbyGamesSelectorGamesListDataProvider::KEY_AUX_IMAGE) +
                     std::to_string(CLobbyGamesSelectorCashGamesListDataProvider::DAILY_SPECIAL_MARK_AUX_IMAGE)),
          m_strBingo(std::string(CLobbyGamesSelectorGamesListDataProvider::KEY_AUX_IMAGE) + std::to_string(nBingoAux)),
          m_strTicket(std::string(CLobbyGamesSelectorGamesListDataProvider::KEY_AUX_IMAGE) + "0")
    {
    }
    std::shared_ptr<CKtvVariant> Make(const SRowValues& row) const
    {
        auto spItem = std::make_shared<CKtvVariant>();
        spItem->AddToMap("id", CKtvVariant(static_cast<int64_t>(row.uId)));
        spItem->AddToMap("gameName", CKtvVariant(*row.pName));
        spItem->AddToMap("players", CKtvVariant(TKtvString<char>(row.strPlayers.c_str())));
        // A badge that is off gets no entry at all instead of a false one; Matches relies on this
        // when it compares the number of entries.
        if (row.bTicket)
            spItem->AddToMap(m_strTicket.c_str(), true);
        // The mark's image is fixed, whatever "auxImagePosition" says; the bundle configures both alike.
        if (row.bDailyMark)
            spItem->AddToMap(m_strDaily.c_str(), true);
        if (row.bBingo)
            spItem->AddToMap(m_strBingo.c_str(), true);
        return spItem;
    }
    bool Matches(const CKtvVariant& item, const SRowValues& row) const
    {
        if (item.GetType() != CKtvVariant::Type::MAP)
            return false;
        const std::string* flags[3] = {};
        size_t nFlags = 0;
        // Collects the distinct badge keys the row needs. Keys can coincide, since the bingo index
        // comes from the configuration: with index 0 it shares the ticket key, with 1 the daily
        // mark's. A row with both ticket and bingo on key 0 then expects one badge entry, not two.
        auto want = [&](bool bOn, const std::string& strKey) {
            if (!bOn)
                return;
            for (size_t n = 0; n < nFlags; ++n) {
                if (*flags[n] == strKey)
                    return;
            }
            flags[nFlags++] = &strKey;
        };
        want(row.bTicket, m_strTicket);
        want(row.bDailyMark, m_strDaily);
        want(row.bBingo, m_strBingo);
        // The 3 stands for id, gameName and players, which Make writes for every row. The exact
        // size is what detects a badge that has gone: an old record with a ticket badge has 4
        // entries, while the same row without one expects 3.
        if (item.AsMap().size() != 3 + nFlags)
            return false;
        for (size_t n = 0; n < nFlags; ++n) {
            if (!dbread::Bool(dbread::Find(item, flags[n]->c_str())))
                return false;
        }
        const CKtvVariant* pId = dbread::Find(item, "id");
        const CKtvVariant* pName = dbread::Find(item, "gameName");
        const CKtvVariant* pPlayers = dbread::Find(item, "players");
        // The types are tested before the values are read, so a record of another shape counts as
        // different and is rebuilt.
        return pId && dbread::IsNumber(pId) && dbread::UInt64(pId) == row.uId && pName &&
               pName->GetType() == CKtvVariant::Type::STRING && pName->AsString() == *row.pName && pPlayers &&
               pPlayers->GetType() == CKtvVariant::Type::STRING && pPlayers->AsString() == row.strPlayers.c_str();
    }

private:
    std::string m_strDaily;
    std::string m_strBingo;
    std::string m_strTicket;
};

// The result passes through a void pointer, so the cast is right only while TItem::IID identifies
// TItem itself. A null service and a refused query both give null.
template <typename TItem>
TItem* QueryItem(ktvpokerlib::IPromotionsHelperService* pService)
{
    void* pItem = nullptr;
    if (!pService || !pService->QueryProviderItem(TItem::IID, false, &pItem))
        return nullptr;
    return static_cast<TItem*>(pItem);
}

} // namespace

// A lookup that gives null does not stop construction; the users of these pointers test them.
// Without the exclusion table no game is left out by jurisdiction, while without the
// daily-specials item the games flagged as daily specials are not listed.
CLobbyGamesSelectorCashGamesListDataProvider::CLobbyGamesSelectorCashGamesListDataProvider()
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pCashGames = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(spDatabase);
    m_pTickets = viewlookups::QueryTable<IKtvPokerDBCashGamesTicketsTable>(spDatabase);
    m_pTokenData = viewlookups::QueryTable<IKtvPokerTokenData>(spDatabase);
    m_pExclusion = viewlookups::QueryTable<IKtvPokerGamesExclusionByJurisdictionHelperTable>(spDatabase);
    IPromotionsHelperService* pPromotions = viewlookups::QueryService<IPromotionsHelperService>();
    m_pDailySpecials = QueryItem<IDailySpecialsPromotionProviderItem>(pPromotions);
    m_pBingo = QueryItem<IBingoPromotionProviderItem>(pPromotions);
}

// A null pGame or pType means "keep the current value"; the variant has no such option. All three
// are handled before returning, so one call can change several and still report a single change.
bool CLobbyGamesSelectorCashGamesListDataProvider::ReplaceStrings(const TKtvString<char>* pGame,
                                                                  const TKtvString<char>* pType,
                                                                  const TKtvString<char>& strVariant)
{
    bool bChanged = false;
    if (pGame && *pGame != m_strGame) {
        m_strGame = *pGame;
        bChanged = true;
    }
    if (pType && *pType != m_strType) {
        m_strType = *pType;
        bChanged = true;
    }
    if (strVariant != m_strVariant) {
        m_strVariant = strVariant;
        bChanged = true;
    }
    return bChanged;
}

bool CLobbyGamesSelectorCashGamesListDataProvider::SetCashGamesFilter(const TKtvString<char>& strGame,
                                                                      const TKtvString<char>& strType,
                                                                      const TKtvString<char>& strVariant,
                                                                      bool bNotify)
{
    const bool bChanged = ReplaceStrings(&strGame, &strType, strVariant);
    // With bNotify false the new filter is stored, but the rows keep showing the old one until the
    // next refresh.
    if (bChanged && bNotify)
        NotifyObserversOnChanged();
    return bChanged;
}

bool CLobbyGamesSelectorCashGamesListDataProvider::SetCashGamesFilter(const CKtvVariant& filter, bool bNotify)
{
    // A value that is not a string is treated like a missing one: a number under "game" keeps the
    // current game, and a number under "variant" selects DEFAULT_VARIANT.
    auto stringAt = [&](const char* pszKey, TKtvString<char>& strOut) {
        const CKtvVariant* pValue = dbread::Find(filter, pszKey);
        if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
            return false;
        strOut = pValue->AsString();
        return true;
    };
    TKtvString<char> strGame;
    TKtvString<char> strType;
    TKtvString<char> strVariant;
    const bool bGame = stringAt("game", strGame);
    const bool bType = stringAt("type", strType);
    if (!stringAt("variant", strVariant))
        strVariant = DEFAULT_VARIANT;
    bool bChanged = ReplaceStrings(bGame ? &strGame : nullptr, bType ? &strType : nullptr, strVariant);
    const uint32_t uFlags = dbread::UInt(dbread::Find(filter, "flags"));
    const uint32_t uNoFlags = dbread::UInt(dbread::Find(filter, "noFlags"));
    // Unlike game and type, the flags are not kept when absent: a filter without them, arriving
    // after one with "flags" 4, goes back to 0 and counts as a change.
    if (uFlags != m_uFlags || uNoFlags != m_uNoFlags) {
        m_uFlags = uFlags;
        m_uNoFlags = uNoFlags;
        bChanged = true;
    }
    if (bChanged && bNotify)
        NotifyObserversOnChanged();
    return bChanged;
}

void CLobbyGamesSelectorCashGamesListDataProvider::SetHighlightColor(libzarn::SColor color)
{
    m_clrHighlight = color;
}

bool CLobbyGamesSelectorCashGamesListDataProvider::GetHighlightColorForPosition(int, libzarn::SColor& colorOut)
{
    colorOut = m_clrHighlight;
    return true;
}

void CLobbyGamesSelectorCashGamesListDataProvider::ReadAdditionalConfigurationData(const CKtvVariant& config)
{
    const CKtvVariant* pDaily = dbread::Find(config, "dailySpecialsPromo");
    if (m_pDailySpecials && dbread::IsMap(pDaily)) {
        // Both badge indexes stay at -1, meaning no badge, unless the promotion item exists and
        // the configuration gives a position. Rows already built do not change until the next
        // refresh.
        m_nDailySpecialsAuxIndex = dbread::Int(dbread::Find(*pDaily, "auxImagePosition"), -1);
        if (const CKtvVariant* pTextures = dbread::Find(*pDaily, "texturesPromoGameHighlight"))
            m_varDailySpecialsTextures = CKtvVariant().CopyFrom(*pTextures);
    }
    if (m_pBingo)
        m_nBingoAuxIndex = dbread::Int(dbread::Find(config, "bingoPromoAuxImagePosition"), -1);
}

bool CLobbyGamesSelectorCashGamesListDataProvider::IsOnOfferToday(const Record& game, bool& bDailyMark) const
{
    // The rules only leave games out, so the cheap ones go first and the exclusion table is asked last.
    bDailyMark = false;
    // One shared bit is enough to drop a game: excluded bits 6 and game flags 2 share bit 2. The
    // required flags are not tested here, as they are passed to the table query in the refresh.
    if (m_uNoFlags != 0 && (game.m_uFlags & m_uNoFlags) != 0)
        return false;
    // Tested before the closed flag, so a game with both flags is judged only by whether its
    // promotion runs today.
    if (game.m_uFlags & Record::CASH_GAME_FLAG_DAILY_SPECIALS) {
        if (!m_pDailySpecials ||
            !m_pDailySpecials->IsActivePromoGameTodayById(game.m_uId, ktvpokerlib::POKER_TABLE_TYPE_CASH))
            return false;
        // The configured index decides only whether the mark shows; an active daily special is
        // listed without it too.
        bDailyMark = m_nDailySpecialsAuxIndex >= 0;
    } else if (game.m_uFlags & Record::CASH_GAME_FLAG_CLOSED) {
        return false;
    }
    return !m_pExclusion || m_pExclusion->IsGameActive(ktvpokerlib::POKER_TABLE_TYPE_CASH, game.m_uId);
}

void CLobbyGamesSelectorCashGamesListDataProvider::NotifyObserversOnChanged()
{
    if (!m_pCashGames)
        return;
    // The rows point at the names inside this vector, so it must stay alive and unmodified until
    // the build ends.
    const std::vector<Record> vecGames =
        m_pCashGames->GetFilteredGamesList(m_strGame, m_strType, m_strVariant, m_uFlags, false);
    const CTicketCover tickets(m_pTickets, m_strGame, m_strVariant);
    const CRowKeys keys(m_nBingoAuxIndex);
    {
        // Held through the build (the list views read under the caller's stage lock anyway), so that the records
        // shown are compared in place.
        std::lock_guard<std::recursive_mutex> lock(ItemsLock());
        // Refers to the list on show, so every comparison with it has to come before SwapItems.
        const Items& vecOld = ItemsLocked();
        Items vecItems;
        vecItems.reserve(vecGames.size());
        for (const Record& game : vecGames) {
            SRowValues row;
            if (!IsOnOfferToday(game, row.bDailyMark))
                continue;
            row.uId = game.m_uId;
            row.pName = &game.m_strName;
            // The two counters summed wide: each may be near the int32 limit.
            row.strPlayers = std::to_string(static_cast<int64_t>(game.m_arrPoolCounts[0]) +
                                            static_cast<int64_t>(game.m_arrPoolCounts[1]));
            row.bTicket = tickets.Covers(game.m_llMinBuyIn);
            row.bBingo = m_pBingo && m_nBingoAuxIndex >= 0 && m_pBingo->IsEligibleCashGame(game.m_uId);
            // A record equal to the one in the same place is kept: records never change once swapped in.
            const size_t nPlace = vecItems.size();
            // Places are counted in the new list, not in vecGames. If A, B, C were shown and A
            // drops out, B is compared with A and C with B, so both are made anew; an unchanged
            // list reuses all its records.
            if (nPlace < vecOld.size() && vecOld[nPlace] && keys.Matches(*vecOld[nPlace], row))
                vecItems.push_back(vecOld[nPlace]);
            else
                vecItems.push_back(keys.Make(row));
        }
        SwapItems(std::move(vecItems));
    }
    // Called after the lock's scope has closed and the new rows are in. The class name is
    // required: an unqualified call would enter this override again without end.
    CLobbyGamesSelectorGamesListDataProvider::NotifyObserversOnChanged();
}

void CLobbyGamesSelectorCashGamesListDataProvider::SetupActivatedAuxImageProperties(int nAuxIndex,
                                                                                   libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return;
    // Compares with the configured position, not with DAILY_SPECIAL_MARK_AUX_IMAGE. If both
    // promotions share a position, this branch wins.
    if (nAuxIndex == m_nDailySpecialsAuxIndex) {
        // The textures are keyed by event id as decimal text, so event 7 looks up "7". An event
        // without an entry hides the image, and its old texture is left alone.
        const CKtvVariant* pTexture =
            m_pDailySpecials && dbread::IsMap(&m_varDailySpecialsTextures)
                ? dbread::Find(m_varDailySpecialsTextures,
                               std::to_string(m_pDailySpecials->GetCurrentlyActiveEventId()).c_str())
                : nullptr;
        pObject->SetVisible(pTexture != nullptr);
        auto* pImage = pTexture ? static_cast<libzarn::IImage*>(
                                      pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                                : nullptr;
        if (pImage)
            pImage->SetTexture(std::string(dbread::String(pTexture).c_str()));
    } else if (nAuxIndex == m_nBingoAuxIndex) {
        // Any other index, such as the ticket's 0 when no promotion uses it, leaves the object as
        // it was.
        pObject->SetVisible(true);
    }
}
