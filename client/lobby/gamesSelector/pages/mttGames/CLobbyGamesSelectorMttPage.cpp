// The tournaments page: its sub-pages, ticket count, messages and orientation order. What reaches the embedded
// tournament lobby view is in ...LobbyView.cpp.

#include "client/lobby/gamesSelector/pages/mttGames/CLobbyGamesSelectorMttPage.h"

#include <charconv>
#include <limits>
#include <memory>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttSchedulePage.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/mtt/detached/IDetachedSpecificMttLobbyService.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Page types from here up carry schedules found by their tags, as type 2 does; types 3 and 5 in
// between are the tickets and history tabs.
constexpr int FIRST_FURTHER_SCHEDULE_TYPE = 6;

// The static filter's tags of a schedule page (type 2, or 6 and above), or null.
const CKtvVariant* ScheduleTags(const CLobbyGamesSelectorDynamicSubPagesContainerPageBase::__SSubPageData__& page)
{
    // Types 1, 3, 4 and 5 stop here, so a message's tags can't select them. Type 1 is reached
    // through SelectScheduleWithFilter instead.
    if (page.nPageType != 2 && page.nPageType < FIRST_FURTHER_SCHEDULE_TYPE)
        return nullptr;
    // The result points into the page's own creation data. It must not be kept beyond the life or
    // the next change of that page entry.
    const CKtvVariant* pFilter = dbread::Find(page.varCreationData, "dataProviderStaticFilter");
    const CKtvVariant* pTags = dbread::IsMap(pFilter) ? dbread::Find(*pFilter, "tags") : nullptr;
    return dbread::IsVector(pTags) ? pTags : nullptr;
}

} // namespace

// Both lookups are kept as plain pointers that this page doesn't delete. OpenTournamentLobby tests
// the service for null before each use.
CLobbyGamesSelectorMttPage::CLobbyGamesSelectorMttPage() : CLobbyGamesSelectorGamesPageBase(PAGE_TYPE_TICKETS)
{
    m_pTickets = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentTicketsTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
    m_pDetachedLobbies = ktvpokerlib::viewlookups::QueryService<IDetachedSpecificMttLobbyService>();
}

// The lobby view is held by a raw pointer, so it has to be deleted here. This runs before the base
// destructor, while the frame part of the page still exists.
CLobbyGamesSelectorMttPage::~CLobbyGamesSelectorMttPage()
{
    DestroyLobbyView();
}

// Types other than 3 and 5 fall through to the schedule page: types 1, 2 and 7, for example, all
// get one. Each new view is handed over as a unique_ptr, so CreateConfiguredSubPage takes over its
// ownership.
ILobbyGameSelectorSubPage* CLobbyGamesSelectorMttPage::CreateNewSubPageInstance(const __SSubPageData__& data)
{
    if (data.nPageType == PAGE_TYPE_TICKETS)
        return CreateConfiguredSubPage(std::make_unique<CTalvekLobbySDITicketsView>(), data);
    if (data.nPageType == PAGE_TYPE_HISTORY)
        return CreateConfiguredSubPage(std::make_unique<CLobbyHistoryViewPageBase>(), data);
    return CreateConfiguredSubPage(std::make_unique<CLobbyGamesSelectorMttSchedulePage>(), data);
}

// The stored count is a snapshot of the table. It changes only when this runs again.
void CLobbyGamesSelectorMttPage::UpdateCachedNumberOfTickets()
{
    m_nTicketsCount = CountTournamentTicketsByTags(m_pTickets);
}

// May run more than once for a page: CreateLobbyViewSafe returns at once when the view already
// exists.
void CLobbyGamesSelectorMttPage::AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet)
{
    CLobbyGamesSelectorGamesPageBase::AssignAdditionalObjects(pStage, pSet);
    CreateLobbyViewSafe(pStage, pSet);
}

void CLobbyGamesSelectorMttPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    LobbyViewBeforeOrientationChanged(eOrientation);
    CLobbyGamesSelectorGamesPageBase::OnBeforeOrientationChanged(eOrientation);
}

void CLobbyGamesSelectorMttPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                      libzarn::IStage* pStage)
{
    CLobbyGamesSelectorGamesPageBase::OnOrientationChanged(eOrientation, pStage);
    LobbyViewOrientationChanged(eOrientation, pStage);
}

// A message passes through up to three stages. The embedded view can end it, then the frame can,
// and only what both let through reaches the switch. A case added to the switch therefore never
// sees a message that either of them consumed.
int CLobbyGamesSelectorMttPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                          const CKtvVariant& payload)
{
    if (OfferToLobbyView(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    const int nResult = CLobbyGamesSelectorGamesPageBase::OnMessage(pSender, nMessageId, payload);
    if (nResult == MESSAGE_CONSUMED)
        return nResult;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED:
        HandleTicketsUpdated(pSender);
        break;
    case ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED:
        RefreshAvailablePagesList();
        break;
    case ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER:
        SelectSchedule(payload);
        break;
    case ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY:
        OpenTournamentLobby(TournamentIdOf(payload));
        break;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        // The reset is static and needs no view, so it also runs on a page that has no embedded
        // lobby.
        ResetLobbyViewsCachedData();
        break;
    default:
        break;
    }
    // The frame's answer is returned even when a case above acted on the message, so handling it
    // here doesn't stop it from travelling further.
    return nResult;
}

uint64_t CLobbyGamesSelectorMttPage::TournamentIdOf(const CKtvVariant& payload)
{
    const bool bMap = dbread::IsMap(&payload) && !payload.AsMap().empty();
    // A non-empty map without "tourId" gives a null pointer here, which the text branch below
    // tests for. An empty map is passed on as the payload itself.
    const CKtvVariant* pId = bMap ? dbread::Find(payload, "tourId") : &payload;
    uint64_t nId = 0;
    // A link of the client's scheme carries its id as text: decimal digits only, within 64 bits.
    if (pId && pId->GetType() == CKtvVariant::Type::STRING) {
        const TKtvString<char>& strId = pId->AsString();
        const char* pEnd = strId.c_str() + strId.size();
        const auto [pStop, error] = std::from_chars(strId.c_str(), pEnd, nId);
        // Both tests are needed. "123" gives 123; "12a" parses as 12 but stops before the end, so
        // it gives 0; an empty text, "-5" or a number beyond 64 bits sets an error and gives 0
        // too.
        return error == std::errc() && pStop == pEnd ? nId : 0;
    }
    if (!ReadWholeNumber(pId, std::numeric_limits<uint64_t>::max(), nId))
        return 0;
    return nId;
}

// An id of 0 means that the payload named no tournament, and nothing opens. The service is used
// only for a tournament whose detached view is already open, which keeps the same tournament from
// also being shown in the page.
void CLobbyGamesSelectorMttPage::OpenTournamentLobby(uint64_t nTournamentId)
{
    if (nTournamentId == 0)
        return;
    if (m_pDetachedLobbies && m_pDetachedLobbies->IsTournamentViewOpened(nTournamentId)) {
        m_pDetachedLobbies->OpenTournamentView(nTournamentId);
        return;
    }
    ShowTournamentInLobbyView(nTournamentId);
}

// Tags win over a filter, and the fallback page is chosen only when the payload has neither. With
// "tags" holding just the number 7 and a filter present, the tag set is empty and the filter is
// used.
void CLobbyGamesSelectorMttPage::SelectSchedule(const CKtvVariant& payload)
{
    // Only texts are tags: a list without any is no list of tags.
    const TagSet setTags = TextsOf(dbread::Find(payload, "tags"));
    if (!setTags.empty()) {
        SelectScheduleByTags(setTags);
        return;
    }
    if (const CKtvVariant* pFilter = dbread::Find(payload, "externalFilterSetupData")) {
        SelectScheduleWithFilter(*pFilter);
        return;
    }
    ChooseFallbackSubPage();
}

void CLobbyGamesSelectorMttPage::SelectScheduleByTags(const TagSet& setTags)
{
    ChooseFirstPageWithTagsAmong(setTags, &ScheduleTags);
}

void CLobbyGamesSelectorMttPage::SelectScheduleWithFilter(const CKtvVariant& filter)
{
    // Without a page of type 1 the filter is dropped and the current sub-page stays.
    const int nIndex = FirstPageOfType(PAGE_TYPE_PLAY);
    if (nIndex < 0)
        return;
    // A shown schedule gets the message itself through the frame.
    if (!IsCurrentAndShown(nIndex) && !IsPlayPageInstanceShown())
        AddExternalParam(nIndex, "externalFilterSetupData", filter);
    ChooseSubPage(nIndex);
}

// Looks at the pooled instances rather than at the selected index, so an instance that is still
// visible counts even if another entry is current. A pool slot may be null, hence the test before
// GetVisible.
bool CLobbyGamesSelectorMttPage::IsPlayPageInstanceShown() const
{
    auto it = GetSubPagePools().find(PAGE_TYPE_PLAY);
    if (it == GetSubPagePools().end())
        return false;
    for (const auto& upInstance : it->second.vecInstances) {
        if (upInstance && upInstance->GetVisible())
            return true;
    }
    return false;
}
