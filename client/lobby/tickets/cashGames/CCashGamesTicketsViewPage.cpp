/*
 * Groups cash-game tickets into stacks, orders them for display and opens or expands them.
 * ShowCashGamesTickets stores the list it is given, and UpdateTicketsData looks up the games each
 * ticket fits, gathers tickets by stake, filter mask, game and status, sorts the stacks and passes
 * them to the base page. A click handled by the base page comes back through ExpandTicketsStack or
 * OpenSingleTicket. The ticket list is borrowed, so its records must stay alive while a refresh
 * can still read them.
 */
#include "client/lobby/tickets/cashGames/CCashGamesTicketsViewPage.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/cashGames/CCashGamesTicketDetailsView.h"
#include "client/lobby/tickets/cashGames/CCashGamesTicketsListViewDataProvider.h"
#include "framework/app/CDevice.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CCashGamesTicketsViewPage;
using Ticket = ktvpokerlib::CCashGameTicketDBTableRecord;
using Stack = Page::__STicketItemData__;

namespace {

int32_t FlopsLeft(const Ticket& ticket)
{
    // Widening to signed 64 bits first keeps the difference from wrapping: 10 granted and 12
    // played give -2, which is returned as 0.
    const int64_t llLeft = static_cast<int64_t>(ticket.m_uFlopsGranted) - static_cast<int64_t>(ticket.m_uFlopsPlayed);
    return llLeft > 0 ? static_cast<int32_t>(std::min<int64_t>(llLeft, INT32_MAX)) : 0;
}

// The text of a filter entry, empty when absent or not a text.
TKtvString<char> TextOf(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

// Whether the ticket's own filter value for the key differs from the item's non-empty one.
bool Excludes(const CKtvVariant& itemFilter, const Ticket& ticket, const char* pszKey)
{
    const TKtvString<char> strWanted = TextOf(dbread::Find(itemFilter, pszKey));
    // An item that names no value for the key accepts every ticket on it.
    if (strWanted.empty())
        return false;
    const auto it = ticket.m_mapRestrictions.find(pszKey);
    // A ticket without a restriction under the key is not excluded either.
    if (it == ticket.m_mapRestrictions.end() || !it->second)
        return false;
    return it->second->AsString() != strWanted;
}

// A stack being grouped, with the type texts its label already lists.
struct SGrouping {
    Stack stack;
    // The type of the stack's first game, kept because the label shows only that game's name until
    // a second game joins.
    TKtvString<char> strFirstType;
    // Stays empty until the label changes from a game name to a list of types.
    std::vector<TKtvString<char>> vecLabelTypes;
};

void AppendId(Stack& stack, uint64_t uId)
{
    // Insertion order is kept, and expanded tickets later appear in that order.
    if (std::find(stack.vecTicketIds.begin(), stack.vecTicketIds.end(), uId) == stack.vecTicketIds.end())
        stack.vecTicketIds.push_back(uId);
}

// The record leads the stack when it expires strictly earlier.
void TakeEarlier(Stack& stack, const Ticket& ticket, bool bName)
{
    // On equal expiry the ticket seen first keeps the lead.
    if (ticket.m_ullExpires >= stack.uExpiry)
        return;
    // Expiry, flops, value and id change together, so the stack's figures all describe the same
    // ticket.
    stack.uExpiry = ticket.m_ullExpires;
    stack.nFlopsLeft = FlopsLeft(ticket);
    stack.llValue = ticket.m_llAmount;
    stack.uTicketId = ticket.m_uId;
    if (bName)
        stack.strName = ticket.m_strName;
}

Stack NewStack(const Ticket& ticket, int64_t llStake, int32_t nMask, int32_t nStatus)
{
    // Game ids, label and count are left unset here: the caller adds the game data and the count
    // follows once grouping is done.
    Stack stack;
    stack.llValue = ticket.m_llAmount;
    stack.llStake = llStake;
    stack.nFilterMask = nMask;
    stack.nFlopsLeft = FlopsLeft(ticket);
    stack.uExpiry = ticket.m_ullExpires;
    stack.uTicketId = ticket.m_uId;
    stack.vecTicketIds.push_back(ticket.m_uId);
    stack.strName = ticket.m_strName;
    stack.nStatus = nStatus;
    return stack;
}

} // namespace

bool Page::__SGroupDataKey__::operator<(const __SGroupDataKey__& other) const
{
    // Every key field takes part, as keys that compare equal share one stack. This order also
    // decides how stacks that tie in StackBefore are arranged.
    return std::tie(llStake, nFilterMask, uGameId, nStatus) <
           std::tie(other.llStake, other.nFilterMask, other.uGameId, other.nStatus);
}

Page::CCashGamesTicketsViewPage() : m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
    const auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pCashTicketsTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable>(spDatabase);
    m_pCashGamesTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBCashGamesTable>(spDatabase);
}

void Page::SetCreationParams(const CKtvVariant& params)
{
    CTournamentTicketsViewPage::SetCreationParams(params);
    // Clearing first means parameters without a list of filter items leave none from an earlier
    // call.
    m_vecCashFilterItems.clear();
    const CKtvVariant* pItems = dbread::Find(params, "ticketsFilterItems");
    if (dbread::IsVector(pItems))
        m_vecCashFilterItems = CKtvVariant().CopyFrom(pItems->AsVector()).AsVector();
}

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    // Only the tickets table is required here; a missing games table makes UpdateTicketsData
    // return early instead.
    return m_pCashTicketsTable && CTournamentTicketsViewPage::Create(spContainer, pDefinitions);
}

int Page::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_CASH_GAMES_TICKETS_VIEW_PAGE_SHOWN; }

int Page::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_CASH_GAMES_TICKETS_VIEW_PAGE_HIDDEN; }

const char* Page::GetDetailsContainerName() const { return CCashGamesTicketDetailsView::CONTAINER_ID; }

std::unique_ptr<CTicketDetailsView> Page::CreateDetailsView() const
{
    return std::make_unique<CCashGamesTicketDetailsView>();
}

std::shared_ptr<CTournamentTicketsListViewDataProvider> Page::CreateProvider()
{
    return std::make_shared<CCashGamesTicketsListViewDataProvider>(this);
}

// Makes the base OnMessage refresh on cash-game ticket changes in place of tournament ones.
int Page::GetTicketsChangedMessageId() const { return ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED; }

void Page::BeforeProviderAttached()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // The provider learns the orientation before it is attached, with landscape assumed when there
    // is no device.
    if (GetProvider())
        GetProvider()->NotifyOrientationChanged(pDevice ? pDevice->GetDeviceOrientation()
                                                        : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

void Page::ShowCashGamesTickets(CashGamesTickets* pTickets, uint64_t uGeneration)
{
    if (pTickets == m_pCashTickets && uGeneration == m_uCashGeneration)
        return;
    m_pCashTickets = pTickets;
    m_uCashGeneration = uGeneration;
    // While hidden the page only remembers the new list and does not group it.
    if (!GetVisible())
        return;
    UpdateTicketsData();
    // The open details may belong to a ticket that is no longer in the new list, so the view is
    // closed.
    if (GetDetailsView() && GetDetailsView()->GetVisible())
        GetDetailsView()->Show(false);
}

int Page::GetInternalFilterValueForTicket(const Ticket& ticket) const
{
    // Combines the values of all filter items that do not exclude the ticket: with items 1, 2 and
    // 4, a ticket excluded by the second gets 5.
    int nMask = 0;
    for (const auto& spItem : m_vecCashFilterItems) {
        if (!spItem)
            continue;
        const CKtvVariant* pFilter = dbread::Find(*spItem, "ticketsFilter");
        // An item without a filter map excludes nothing, so its value enters every ticket's mask.
        if (dbread::IsMap(pFilter) && (Excludes(*pFilter, ticket, "game") || Excludes(*pFilter, ticket, "variant")))
            continue;
        nMask |= dbread::Int(dbread::Find(*spItem, "internalValue"));
    }
    return nMask;
}

bool Page::StackBefore(const Stack& a, const Stack& b)
{
    // Lower status values come first, then stacks with a positive stake before the rest.
    if (a.nStatus != b.nStatus)
        return a.nStatus < b.nStatus;
    const bool bStakedA = a.llStake > 0;
    const bool bStakedB = b.llStake > 0;
    if (bStakedA != bStakedB)
        return bStakedA;
    // Stacks without a positive stake are ordered by name alone; the others go by stake, mask and
    // label.
    if (!bStakedA)
        return a.strName.compare(b.strName) < 0;
    if (a.llStake != b.llStake)
        return a.llStake < b.llStake;
    if (a.nFilterMask != b.nFilterMask)
        return a.nFilterMask < b.nFilterMask;
    return a.strGameLabel.compare(b.strGameLabel) < 0;
}

void Page::UpdateTicketsData()
{
    // A null list leaves the displayed records as they are; an empty list goes on and clears them.
    if (!m_pCashTickets || !m_pCashGamesTable)
        return;
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    std::map<__SGroupDataKey__, SGrouping> mapStacks;
    ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
    for (const Ticket* pTicket : *m_pCashTickets) {
        if (!pTicket || pTicket->m_eStatus == Ticket::CASH_TICKET_STATUS_USED ||
            pTicket->m_eStatus == Ticket::CASH_TICKET_STATUS_NONE)
            continue;
        int32_t nStatus = pTicket->m_eStatus;
        // An active ticket whose time has passed is grouped as expired even if its record still
        // says active. The clock must be positive before the cast, and a ticket expiring exactly
        // now stays active.
        if (nStatus == Ticket::CASH_TICKET_STATUS_ACTIVE && llNow > 0 && static_cast<uint64_t>(llNow) > pTicket->m_ullExpires)
            nStatus = Ticket::CASH_TICKET_STATUS_EXPIRED;
        vecGames.clear();
        m_pCashGamesTable->GetFilteredGamesListByCashTicketData(*pTicket, vecGames);
        const int32_t nMask = GetInternalFilterValueForTicket(*pTicket);
        // A ticket that fits no game still gets a stack, with no game ids, so opening it leads to
        // the details view.
        if (vecGames.empty()) {
            // Twice the minimum stake, saturated.
            const int64_t llMin = pTicket->m_llMinGameBuyIn;
            const int64_t llStake = llMin > INT64_MAX / 2 ? INT64_MAX : (llMin < INT64_MIN / 2 ? INT64_MIN : llMin * 2);
            // try_emplace adds an empty grouping only for a new key, and bNew tells whether it
            // still has to be filled.
            auto [it, bNew] = mapStacks.try_emplace(__SGroupDataKey__{llStake, nMask, 0, nStatus});
            if (bNew) {
                it->second.stack = NewStack(*pTicket, llStake, nMask, nStatus);
                continue;
            }
            // The stack keeps the name of its first ticket here, even when an earlier-expiring one
            // takes the lead.
            TakeEarlier(it->second.stack, *pTicket, false);
            AppendId(it->second.stack, pTicket->m_uId);
            continue;
        }
        for (const auto& game : vecGames) {
            const int64_t llStake = game.m_llMaxBuyIn;
            // A ticket fitting one game is keyed by that game, and one fitting several by 0. If
            // games 7 and 9 both have a maximum buy-in of 1000, a ticket for both makes one stack
            // with key 0, while a ticket for 7 alone is kept apart. With maxima of 1000 and 2000
            // the first ticket appears in two stacks.
            const uint32_t uGameKey = vecGames.size() == 1 ? game.m_uId : 0;
            auto [it, bNew] = mapStacks.try_emplace(__SGroupDataKey__{llStake, nMask, uGameKey, nStatus});
            SGrouping& grouping = it->second;
            Stack& stack = grouping.stack;
            if (bNew) {
                stack = NewStack(*pTicket, llStake, nMask, nStatus);
                stack.vecGameIds.push_back(game.m_uId);
                stack.strGameLabel = game.m_strName;
                grouping.strFirstType = game.m_strType;
                continue;
            }
            if (std::find(stack.vecGameIds.begin(), stack.vecGameIds.end(), game.m_uId) == stack.vecGameIds.end()) {
                stack.vecGameIds.push_back(game.m_uId);
                // A stack whose first game had no name keeps its empty label, and the cell then
                // shows the ticket name.
                if (stack.vecGameIds.size() >= 2 && !stack.strGameLabel.empty()) {
                    // The second distinct game replaces the single game's name with the stake and
                    // the first type. With types NL and PLO the label ends in NL and then becomes
                    // NL/PLO below; a third game of type NL adds nothing.
                    if (stack.vecGameIds.size() == 2) {
                        stack.strGameLabel = (m_spFormatter ? m_spFormatter->FormatEuro(llStake, libzarn::FORMAT_AMOUNT_AUTO)
                                                            : TKtvString<char>()) +
                                             " " + grouping.strFirstType;
                        grouping.vecLabelTypes.assign(1, grouping.strFirstType);
                    }
                    // Whole type texts: a type that is part of another one is still listed.
                    auto& vecTypes = grouping.vecLabelTypes;
                    if (std::find(vecTypes.begin(), vecTypes.end(), game.m_strType) == vecTypes.end()) {
                        stack.strGameLabel += "/" + game.m_strType;
                        vecTypes.push_back(game.m_strType);
                    }
                }
            }
            // When the same ticket reaches this stack through a further game, neither this call
            // nor the next changes anything.
            TakeEarlier(stack, *pTicket, true);
            // A ticket shows under every stake it fits, whichever ticket made the stack.
            AppendId(stack, pTicket->m_uId);
        }
    }
    std::vector<Stack> vecStacks;
    vecStacks.reserve(mapStacks.size());
    for (auto& [key, grouping] : mapStacks) {
        // Counts distinct tickets, capped to the field's range, and has to be read before the
        // stack is moved away.
        grouping.stack.nCount = static_cast<int32_t>(std::min<size_t>(grouping.stack.vecTicketIds.size(), INT32_MAX));
        vecStacks.push_back(std::move(grouping.stack));
    }
    // Stable, so stacks the comparison holds equal keep the map's key order.
    std::stable_sort(vecStacks.begin(), vecStacks.end(), StackBefore);
    SetGroupedRecords(std::move(vecStacks));
}

bool Page::ExpandTicketsStack(const Stack& stack)
{
    // A stack with fewer than two ids has nothing to expand, and the displayed records stay
    // unchanged.
    if (stack.vecTicketIds.size() < 2)
        return false;
    std::vector<Stack> vecTickets;
    vecTickets.reserve(stack.vecTicketIds.size());
    for (const uint64_t uId : stack.vecTicketIds) {
        Stack ticket;
        // Stake, mask, games, label and status come from the stack, so each ticket row is
        // classified as its stack was.
        ticket.llStake = stack.llStake;
        ticket.nFilterMask = stack.nFilterMask;
        ticket.vecGameIds = stack.vecGameIds;
        ticket.strGameLabel = stack.strGameLabel;
        ticket.nStatus = stack.nStatus;
        ticket.nCount = 1;
        ticket.uTicketId = uId;
        ticket.vecTicketIds.push_back(uId);
        Ticket record;
        // The table keys tickets by 32 bits: a larger id names no ticket.
        if (m_pCashTicketsTable && uId <= UINT32_MAX &&
            m_pCashTicketsTable->GetTicketById(static_cast<uint32_t>(uId), record)) {
            ticket.llValue = record.m_llAmount;
            ticket.strName = record.m_strName;
            ticket.uExpiry = record.m_ullExpires;
            ticket.nFlopsLeft = FlopsLeft(record);
        }
        vecTickets.push_back(std::move(ticket));
    }
    SetExpandedRecords(std::move(vecTickets));
    return true;
}

void Page::OpenSingleTicket(const Stack& record)
{
    // With exactly one game there is nothing to choose, so play starts at once. With none or
    // several the details view opens, as it does without a stage to post to.
    if (record.vecGameIds.size() != 1 || !GetStage()) {
        ShowTicketDetailsView(record.uTicketId);
        return;
    }
    CKtvVariant payload;
    payload.AddToMap("id", record.vecGameIds.front());
    payload.AddToMap("ticket", static_cast<unsigned long long>(record.uTicketId));
    GetStage()->PostFrameworkMessage(talveklobby::GM_KTVPOKER_CASH_TICKET_PLAY, payload);
}
