/*
 * Builds the cash-game tiles. CompleteItem turns a bundle's first item into a ticket, asks the
 * cash games table which games that ticket serves, and lets DescribeGames fold the answer into the
 * ids, one text and a stake. The filter value is OR-ed together from the filter items whose game
 * and variant agree with the bundle's own filters. SortItems orders by the stake and filter value
 * set there, so both must be filled in before sorting.
 */
#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesViewPage.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "client/lobby/bonusShop/CBonusShopBundlesRecordReader.h"
#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesListViewDataProvider.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CCashGamesBonusShopBundlesViewPage;
using Game = ktvpokerlib::__SCashGameDBTableRecord__;

namespace {

// A non-empty text under the key, or null.
const CKtvVariant* FilledText(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = pMap ? dbread::Find(*pMap, pszKey) : nullptr;
    return dbread::IsScalar(pValue) && !dbread::String(pValue).empty() ? pValue : nullptr;
}

// The bundle's side of a filter key holds when either side names nothing or both name the same text.
bool KeyHolds(const CKtvVariant* pEntryFilter, const CKtvVariant& bundleFilters, const char* pszKey)
{
    // An entry wanting game "A" holds for a bundle without a "game" key and for one naming "A",
    // but not for one naming "B".
    const CKtvVariant* pWanted = FilledText(pEntryFilter, pszKey);
    const CKtvVariant* pHas = dbread::Find(bundleFilters, pszKey);
    return !pWanted || !pHas || dbread::String(pWanted) == dbread::String(pHas);
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a bare cast would make it
// negative.
int32_t Clamp32(int64_t ll) { return static_cast<int32_t>(std::clamp<int64_t>(ll, INT32_MIN, INT32_MAX)); }

} // namespace

// The table is looked up once and kept as a raw pointer that this page does not delete;
// CompleteItem tests it for null before use.
Page::CCashGamesBonusShopBundlesViewPage()
{
    m_pCashGamesTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBCashGamesTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
}

std::shared_ptr<CBonusShopBundlesListViewDataProvider> Page::CreateProvider()
{
    return std::make_shared<CCashGamesBonusShopBundlesListViewDataProvider>(this);
}

// Every applying entry adds its bits, so a bundle that fits entries with the internal values 1 and
// 2 gets 3. Only the bundle's first item supplies the filters; without them, or for an entry
// without "bundlesFilter", the entry applies.
int32_t Page::GetInternalFilterValueForBundle(const CKtvVariant& bundle)
{
    const CKtvVariant* pItems = dbread::Find(bundle, "items");
    const CKtvVariant* pFilters = bundlerecord::Filters(pItems ? dbread::At(*pItems, 0) : nullptr);
    int32_t nResult = 0;
    for (const auto& spEntry : GetFilterItems()) {
        if (!dbread::IsMap(spEntry.get()))
            continue;
        const CKtvVariant* pEntryFilter = dbread::Find(*spEntry, "bundlesFilter");
        const bool bApplies = !pEntryFilter || !pFilters ||
                              (KeyHolds(pEntryFilter, *pFilters, "game") && KeyHolds(pEntryFilter, *pFilters, "variant"));
        if (bApplies)
            if (const CKtvVariant* pValue = dbread::Find(*spEntry, "internalValue"))
                nResult |= dbread::Int(pValue);
    }
    return nResult;
}

// Nothing is combined here, so the order of the filter items decides: an entry that names neither
// game nor variant matches every game and, if it has a value, hides the entries behind it.
int32_t Page::GetInternalFilterValueForCashGame(const Game& game)
{
    for (const auto& spEntry : GetFilterItems()) {
        if (!dbread::IsMap(spEntry.get()))
            continue;
        const CKtvVariant* pEntryFilter = dbread::Find(*spEntry, "bundlesFilter");
        const CKtvVariant* pGame = FilledText(pEntryFilter, "game");
        const CKtvVariant* pVariant = FilledText(pEntryFilter, "variant");
        const bool bMatches = (!pGame || dbread::String(pGame) == game.m_strGame) &&
                              (!pVariant || dbread::String(pVariant) == game.m_strVariant);
        const CKtvVariant* pValue = dbread::Find(*spEntry, "internalValue");
        if (bMatches && pValue)
            return dbread::Int(pValue);
    }
    return 0;
}

bool Page::CompleteItem(const CKtvVariant& bundle, const CKtvVariant* pFirstItem, __SBundleItemData__& item)
{
    ktvpokerlib::CCashGameTicketDBTableRecord ticket;
    // Without a first item the ticket keeps its default limits and has no restrictions, and the
    // turnover stays as it was.
    if (pFirstItem) {
        int64_t ll = 0;
        if (bundlerecord::ReadWide(dbread::Find(*pFirstItem, "reqturnover"), ll))
            item.nRequiredTurnover = Clamp32(ll);
        bundlerecord::ReadWide(dbread::Find(*pFirstItem, "minstakelevel"), ticket.m_llMinGameBuyIn);
        bundlerecord::ReadWide(dbread::Find(*pFirstItem, "maxstakelevel"), ticket.m_llMaxGameBuyIn);
        // A key the filters lack adds no restriction, rather than an empty one.
        if (const CKtvVariant* pFilters = bundlerecord::Filters(pFirstItem))
            for (const char* pszKey : {"game", "variant"})
                if (const CKtvVariant* pValue = dbread::Find(*pFilters, pszKey))
                    ticket.m_mapRestrictions[pszKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pValue));
    }
    // Without the cash games table a bundle serves no game.
    std::vector<Game> vecGames;
    if (m_pCashGamesTable)
        m_pCashGamesTable->GetFilteredGamesListByCashTicketData(ticket, vecGames);
    // The call is virtual, so a derived page can supply another value. The bits are kept unsigned
    // here and cast back to signed in SortItems.
    item.uFilterValue = static_cast<uint32_t>(AddTicketToTheFilter(bundle));
    // A bundle that serves no game shows its own name.
    item.strTicketName = dbread::String(dbread::Find(bundle, "name"));
    DescribeGames(vecGames, item);
    return true;
}

// A first game "Oslo" of type NL gives the text "Oslo". A second of type PL replaces it with the
// second game's formatted maximum buy-in followed by " NL/PL", and a third of type NL adds
// nothing. The stake stays that of the first game.
void Page::DescribeGames(const std::vector<Game>& vecGames, __SBundleItemData__& item) const
{
    std::set<TKtvString<char>> setTypes;
    for (const Game& game : vecGames) {
        // Repeated ids are skipped, so the size of the id list counts distinct games; the steps
        // for the first and second game rely on that.
        if (std::find(item.vecCashGameIds.begin(), item.vecCashGameIds.end(), game.m_uId) != item.vecCashGameIds.end())
            continue;
        item.vecCashGameIds.push_back(game.m_uId);
        if (item.vecCashGameIds.size() == 1) {
            item.strGamesText = game.m_strName;
            item.llStakeAmount = game.m_llMaxBuyIn;
            if (!game.m_strType.empty())
                setTypes.insert(game.m_strType);
            continue;
        }
        // If the first game has no name the text stays empty, though the ids of later games are
        // still collected.
        if (item.strGamesText.empty())
            continue;
        if (item.vecCashGameIds.size() == 2) {
            const TKtvString<char> strAmount =
                Formatter() ? Formatter()->FormatEuro(game.m_llMaxBuyIn, libzarn::FORMAT_AMOUNT_AUTO) : TKtvString<char>();
            // The set holds at most the first game's type at this point, so its first element is
            // that type; the second game's type is inserted only below.
            item.strGamesText = strAmount + " " + (setTypes.empty() ? TKtvString<char>() : *setTypes.begin());
        }
        // Types are compared whole: "NL" is not met by "PLNL".
        if (!game.m_strType.empty() && setTypes.insert(game.m_strType).second)
            item.strGamesText += "/" + game.m_strType;
    }
}

void Page::SortItems(std::vector<__SBundleItemData__>& vecItems) const
{
    // The tuple compares left to right: the filter value matters only between equal stakes, and
    // the price only when all three others are equal.
    OrderItems(vecItems, [](const __SBundleItemData__& item) {
        return std::make_tuple(item.llStakeAmount, static_cast<int32_t>(item.uFilterValue), item.llValue, item.llPrice);
    });
}

void Page::NotifyProviderOfNewItems()
{
    // The explicit notification is sent only if NotifyOrientationChanged returns false; a true
    // result ends the work here.
    if (GetProvider() && !GetProvider()->NotifyOrientationChanged(DeviceOrientation()))
        GetProvider()->NotifyObserversOnChanged();
}
