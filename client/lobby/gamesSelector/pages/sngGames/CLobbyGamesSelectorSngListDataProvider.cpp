// The sit-and-go rows: the filter, the refresh from the queues table with the exclusion rule, the buy-in as the
// row's name, the players waiting and the ticket badge.

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using Queue = ktvpokerlib::CKtvPokerSNGQueueRecord;
namespace dbread = ktvpokerlib::dbread;

namespace {

// What one row of a queue the jurisdiction allows shows, before it becomes a record.
struct SRow {
    uint32_t uId = 0;
    int64_t llBuyIn = 0;
    Queue::TagList vecTags;
    // The queue's tags by their numbers in the refresh's tag list.
    std::vector<uint32_t> vecTagIds;
    const TKtvString<char>* pName = nullptr;
    TKtvString<char> strPlayers;
    bool bTicket = false;
};

// A tag as the tickets table reads it: its text (a text tag without a copy).
std::string_view TagText(const std::shared_ptr<CKtvVariant>& spTag, std::string& strScratch)
{
    if (spTag && spTag->GetType() == CKtvVariant::Type::STRING)
        return spTag->AsString();
    strScratch = dbread::String(spTag.get());
    return strScratch;
}

// The player's valid tournament tickets that the queues of one refresh could take, read from the tickets table in
// one lookup instead of one per queue. A queue is covered as the table's own lookup for any tournament
// (GetTickets (0, buy-in, tags, true, false)) finds it: by a ticket of the buy-in (any amount for a buy-in the
// table reads as negative) with tags, all of them among the queue's; a queue without tags by none. Tags are
// compared by their numbers in the list of every tag of the refresh's queues.
class CTicketCover {
public:
    // Numbers the rows' tags.
    CTicketCover(ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets, std::vector<SRow>& vecRows)
    {
        if (!pTickets || !pTickets->HasTickets())
            return;
        // The views are into the queues' tags, which the rows hold, or into the texts of tags of other kinds.
        std::list<std::string> listOtherTexts;
        std::string strScratch;
        for (SRow& row : vecRows) {
            row.vecTagIds.reserve(row.vecTags.size());
            for (const std::shared_ptr<CKtvVariant>& spTag : row.vecTags) {
                std::string_view tag = TagText(spTag, strScratch);
                auto it = m_mapTagIds.find(tag);
                if (it == m_mapTagIds.end()) {
                    if (tag.data() == strScratch.data())
                        tag = listOtherTexts.emplace_back(strScratch);
                    it = m_mapTagIds.emplace(tag, static_cast<uint32_t>(m_mapTagIds.size())).first;
                }
                row.vecTagIds.push_back(it->second);
            }
        }
        if (m_mapTagIds.empty())
            return;
        // A ticket some queue takes has its tags among them.
        Queue::TagList vecAll;
        vecAll.reserve(m_mapTagIds.size());
        for (const auto& [tag, uId] : m_mapTagIds)
            vecAll.push_back(std::make_shared<CKtvVariant>(TKtvString<char>(std::string(tag))));
        // The tickets GetTickets (0, any amount, the tags, true, false) gives, without its expiry order.
        ktvpokerlib::IKtvPokerDBTournamentTicketsTable::RecordList vecTickets;
        pTickets->GetTicketsByTags(vecTickets, vecAll, {}, true);
        m_vecTickets.reserve(vecTickets.size());
        for (const auto& ticket : vecTickets)
            AddTicket(ticket.m_llAmount, ticket.m_vecTags);
        std::sort(m_vecTickets.begin(), m_vecTickets.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        m_mapTagIds.clear();
    }
    bool Covers(int64_t llBuyIn, const std::vector<uint32_t>& vecTagIds) const
    {
        if (m_vecTickets.empty() || vecTagIds.empty())
            return false;
        auto itFirst = m_vecTickets.begin();
        auto itEnd = m_vecTickets.end();
        if (llBuyIn >= 0) {
            itFirst = std::lower_bound(itFirst, itEnd, llBuyIn,
                                       [](const auto& ticket, int64_t llAmount) { return ticket.first < llAmount; });
            itEnd = std::find_if(itFirst, itEnd, [&](const auto& ticket) { return ticket.first != llBuyIn; });
        }
        return std::any_of(itFirst, itEnd, [&](const auto& ticket) {
            return std::all_of(ticket.second.begin(), ticket.second.end(), [&](uint32_t uTag) {
                return std::find(vecTagIds.begin(), vecTagIds.end(), uTag) != vecTagIds.end();
            });
        });
    }

private:
    void AddTicket(int64_t llAmount, const std::vector<TKtvString<char>>& vecTags)
    {
        // The table gives only tagged tickets with tags among those asked for.
        std::vector<uint32_t> vecIds;
        vecIds.reserve(vecTags.size());
        for (const TKtvString<char>& strTag : vecTags) {
            const auto it = m_mapTagIds.find(std::string_view(strTag));
            if (it == m_mapTagIds.end())
                return;
            vecIds.push_back(it->second);
        }
        if (!vecIds.empty())
            m_vecTickets.emplace_back(llAmount, std::move(vecIds));
    }

    std::unordered_map<std::string_view, uint32_t> m_mapTagIds;
    // By amount: each ticket's amount and tag numbers.
    std::vector<std::pair<int64_t, std::vector<uint32_t>>> m_vecTickets;
};

// The buy-ins of one refresh as money, each formatted once (the lobby lists many queues at each buy-in).
class CBuyInNames {
public:
    CBuyInNames() : m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter()) {}
    const TKtvString<char>& Of(int64_t llBuyIn)
    {
        for (const auto& [llKnown, upName] : m_vecNames) {
            if (llKnown == llBuyIn)
                return *upName;
        }
        auto upName = std::make_unique<TKtvString<char>>(
            m_spFormatter ? m_spFormatter->FormatEuro(llBuyIn, libzarn::FORMAT_AMOUNT_AUTO)
                          : TKtvString<char>(std::to_string(llBuyIn).c_str()));
        m_vecNames.emplace_back(llBuyIn, std::move(upName));
        return *m_vecNames.back().second;
    }

private:
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::vector<std::pair<int64_t, std::unique_ptr<TKtvString<char>>>> m_vecNames;
};

const std::string TICKET_KEY = std::string(CLobbyGamesSelectorGamesListDataProvider::KEY_AUX_IMAGE) +
                               std::to_string(CLobbyGamesSelectorSngListDataProvider::TICKET_AUX_IMAGE);

std::shared_ptr<CKtvVariant> MakeRecord(const SRow& row)
{
    auto spItem = std::make_shared<CKtvVariant>();
    spItem->AddToMap("id", CKtvVariant(static_cast<int64_t>(row.uId)));
    spItem->AddToMap("gameName", CKtvVariant(*row.pName));
    spItem->AddToMap("players", CKtvVariant(row.strPlayers));
    if (row.bTicket)
        spItem->AddToMap(TICKET_KEY.c_str(), true);
    return spItem;
}

} // namespace

CLobbyGamesSelectorSngListDataProvider::CLobbyGamesSelectorSngListDataProvider()
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pQueues = viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(spDatabase);
    m_pTickets = viewlookups::QueryTable<IKtvPokerDBTournamentTicketsTable>(spDatabase);
    m_pTokenData = viewlookups::QueryTable<IKtvPokerTokenData>(spDatabase);
    m_pExclusion = viewlookups::QueryTable<IKtvPokerGamesExclusionByJurisdictionHelperTable>(spDatabase);
}

bool CLobbyGamesSelectorSngListDataProvider::SetSNGFilter(const TKtvString<char>& strGame, int nSeats, bool bNotify)
{
    if (strGame == m_strGame && nSeats == m_nSeats)
        return false;
    m_strGame = strGame;
    m_nSeats = nSeats;
    if (bNotify)
        NotifyObserversOnChanged();
    return true;
}

void CLobbyGamesSelectorSngListDataProvider::SetHighlightColor(libzarn::SColor color)
{
    m_clrHighlight = color;
}

bool CLobbyGamesSelectorSngListDataProvider::GetHighlightColorForPosition(int, libzarn::SColor& colorOut)
{
    colorOut = m_clrHighlight;
    return true;
}

void CLobbyGamesSelectorSngListDataProvider::NotifyObserversOnChanged()
{
    if (!m_pQueues)
        return;
    const std::vector<std::shared_ptr<Queue>> vecQueues =
        m_pQueues->GetFilteredGamesList(QUEUE_TYPE, m_strGame, m_nSeats);
    std::vector<SRow> vecRows;
    vecRows.reserve(vecQueues.size());
    for (const std::shared_ptr<Queue>& spQueue : vecQueues) {
        if (!spQueue)
            continue;
        SRow row;
        row.uId = spQueue->GetId();
        if (m_pExclusion && !m_pExclusion->IsGameActive(ktvpokerlib::POKER_TABLE_TYPE_SNG, row.uId))
            continue;
        row.llBuyIn = spQueue->GetBuyIn();
        row.vecTags = spQueue->GetTags();
        // Both counts are the server's unsigned numbers: shown as they are, never as negative ones. The table
        // lists only queues of the seats filter's minimum, when there is one.
        const uint32_t uMinimum = m_nSeats > 0 ? static_cast<uint32_t>(m_nSeats) : spQueue->GetMinimumPlayers();
        row.strPlayers = std::to_string(spQueue->GetQueued()) + "/" + std::to_string(uMinimum);
        vecRows.push_back(std::move(row));
    }
    const CTicketCover tickets(m_pTickets, vecRows);
    CBuyInNames names;
    {
        std::lock_guard<std::recursive_mutex> lock(ItemsLock());
        const Items& vecOld = ItemsLocked();
        Items vecItems;
        vecItems.reserve(vecRows.size());
        std::vector<SShownRow> vecShown;
        vecShown.reserve(vecRows.size());
        for (SRow& row : vecRows) {
            row.pName = &names.Of(row.llBuyIn);
            row.bTicket = tickets.Covers(row.llBuyIn, row.vecTagIds);
            // The record in the same place is kept when it was made from the same values: records never change
            // once swapped in.
            const size_t nPlace = vecItems.size();
            const bool bSame = nPlace < m_vecShown.size() && nPlace < vecOld.size() && vecOld[nPlace] &&
                               m_vecShown[nPlace].uId == row.uId && m_vecShown[nPlace].bTicket == row.bTicket &&
                               m_vecShown[nPlace].strPlayers == row.strPlayers &&
                               m_vecShown[nPlace].strName == *row.pName;
            vecItems.push_back(bSame ? vecOld[nPlace] : MakeRecord(row));
            vecShown.push_back({row.uId, *row.pName, std::move(row.strPlayers), row.bTicket});
        }
        SwapItems(std::move(vecItems));
        m_vecShown = std::move(vecShown);
    }
    CLobbyGamesSelectorGamesListDataProvider::NotifyObserversOnChanged();
}
