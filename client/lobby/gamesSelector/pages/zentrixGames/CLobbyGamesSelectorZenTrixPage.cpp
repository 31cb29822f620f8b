/*
 * Builds the sub-pages of the multiplier sit-and-go page, keeps its ticket count and decides which
 * play sub-page a selection message leads to. OnMessage lets the base act first, then treats a
 * selection as a queue id or as a set of tags. Both ways compare tags with those in the sub-pages'
 * show data, and a selection that fits nothing ends in the base's fallback choice.
 */
#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPage.h"

#include <limits>
#include <memory>

#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPlaySubPage.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// The "gameTypeFilter"/"tags" list of a play sub-page's show data, or null.
const CKtvVariant* PlayPageTags(const CLobbyGamesSelectorDynamicSubPagesContainerPageBase::__SSubPageData__& page)
{
    // Null stands for two cases, a sub-page of another type and a play sub-page with no list, and
    // SelectQueue passes over both. A list that is present but empty is returned as it is and
    // matches any queue.
    if (page.nPageType != CLobbyGamesSelectorGamesPageBase::PAGE_TYPE_PLAY)
        return nullptr;
    const CKtvVariant* pFilter = dbread::Find(page.varShowData, "gameTypeFilter");
    const CKtvVariant* pTags = dbread::IsMap(pFilter) ? dbread::Find(*pFilter, "tags") : nullptr;
    return dbread::IsVector(pTags) ? pTags : nullptr;
}

} // namespace

CLobbyGamesSelectorZenTrixPage::CLobbyGamesSelectorZenTrixPage() : CLobbyGamesSelectorGamesPageBase(PAGE_TYPE_TICKETS)
{
    using namespace ktvpokerlib;
    // The database handle is let go when the constructor ends and raw table pointers remain, so
    // the tables have to outlive this page.
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pQueues = viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(spDatabase);
    m_pTickets = viewlookups::QueryTable<IKtvPokerDBTournamentTicketsTable>(spDatabase);
}

ILobbyGameSelectorSubPage* CLobbyGamesSelectorZenTrixPage::CreateNewSubPageInstance(const __SSubPageData__& data)
{
    if (data.nPageType == PAGE_TYPE_TICKETS)
        return CreateConfiguredSubPage(std::make_unique<CTalvekLobbySDITicketsView>(), data);
    if (data.nPageType == PAGE_TYPE_HISTORY)
        return CreateConfiguredSubPage(std::make_unique<CLobbyHistoryViewPageBase>(), data);
    if (data.nPageType != PAGE_TYPE_PLAY)
        return nullptr;
    return CreateConfiguredSubPage(std::make_unique<CLobbyGamesSelectorZenTrixPlaySubPage>(), data);
}

void CLobbyGamesSelectorZenTrixPage::UpdateCachedNumberOfTickets()
{
    m_nTicketsCount = CountTournamentTicketsByTags(m_pTickets);
}

int CLobbyGamesSelectorZenTrixPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                              const CKtvVariant& payload)
{
    const int nResult = CLobbyGamesSelectorGamesPageBase::OnMessage(pSender, nMessageId, payload);
    // A message the base consumes is not looked at again. After any other, the base's result is
    // returned unchanged, even when a case below acted on the message.
    if (nResult == MESSAGE_CONSUMED)
        return nResult;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED:
        HandleTicketsUpdated(pSender);
        break;
    case ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED:
        if (GetCurrentDisplaySet())
            RefreshAvailablePagesList();
        break;
    case ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME:
        SelectGame(payload);
        break;
    default:
        break;
    }
    return nResult;
}

void CLobbyGamesSelectorZenTrixPage::SelectGame(const CKtvVariant& payload)
{
    // The id wins over the tags: once it is present, even an unreadable or unknown one goes to the
    // fallback, and tags in the same message are ignored.
    if (const CKtvVariant* pId = dbread::Find(payload, "selectGameId")) {
        SelectQueue(pId);
        return;
    }
    // Only texts are tags: a list without any is no list of tags.
    const TagSet setTags = TextsOf(dbread::Find(payload, "tags"));
    if (setTags.empty()) {
        ChooseFallbackSubPage();
        return;
    }
    SelectByTags(setTags);
}

void CLobbyGamesSelectorZenTrixPage::SelectQueue(const CKtvVariant* pId)
{
    uint64_t nId = 0;
    // The limit given to ReadWholeNumber keeps the cast to 32 bits from cutting the id. A missing
    // table, an unreadable id and an unknown queue all come out as null and share one fallback.
    const ktvpokerlib::IKtvPokerDBSNGQueuesTable::RecordPtr spQueue =
        m_pQueues && ReadWholeNumber(pId, std::numeric_limits<uint32_t>::max(), nId)
            ? m_pQueues->GetQueueById(static_cast<uint32_t>(nId))
            : nullptr;
    if (!spQueue) {
        ChooseFallbackSubPage();
        return;
    }
    CKtvVariant queueTags(spQueue->GetTags());
    const TagSet setQueueTags = TextsOf(&queueTags);
    const std::vector<__SSubPageData__>& vecPages = GetAvailablePages();
    // The first match in list order wins, so a sub-page with an empty list takes queues from those
    // after it. A sub-page with tags a and b matches a queue carrying a, b and c, but not one
    // carrying a alone.
    for (size_t n = 0; n < vecPages.size(); ++n) {
        const CKtvVariant* pTags = PlayPageTags(vecPages[n]);
        // A play sub-page without tags takes any queue.
        if (!pTags || (dbread::VectorSize(pTags) != 0 && !AllTagsAmong(pTags, setQueueTags)))
            continue;
        const int nIndex = static_cast<int>(n);
        // A play sub-page already on screen moves its slider in its own handling of the selection
        // message, so the id is handed over just for one still to be shown, and before it is
        // chosen.
        if (!IsCurrentAndShown(nIndex))
            AddExternalParam(nIndex, "gameId", CKtvVariant(spQueue->GetId()));
        ChooseSubPage(nIndex);
        return;
    }
    ChooseFallbackSubPage();
}

void CLobbyGamesSelectorZenTrixPage::SelectByTags(const TagSet& setTags)
{
    ChooseFirstPageWithTagsAmong(setTags, &PlayPageTags);
}
