// The visited tournaments view: its objects per stage, showing and hiding with the refresh timer, and the messages
// that switch, close, refresh and empty the list.

#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsView.h"

#include "client/lobby/mtt/CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using View = CTalvekLobbyMttSpecificMyVisitedTournamentsView;
using Provider = CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider;

View::CTalvekLobbyMttSpecificMyVisitedTournamentsView()
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // Either table may be unavailable, so the methods that read them test the pointers first.
    m_pTournaments = viewlookups::QueryTable<IKtvPokerDBTournamentsDataTable>(spDatabase);
    m_pUserSettings = viewlookups::QueryTable<IKtvCommonDBUserSettingsTable>(spDatabase);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

View::~CTalvekLobbyMttSpecificMyVisitedTournamentsView() = default;

// On failure m_spProvider stays null, and Show and OnMessage take that as the sign that the view
// can't be used. The container's id is required because the ids of the child objects are built
// from it.
bool View::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || !container->GetStage())
        return false;
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    libzarn::IStage* pStage = container->GetStage();
    CKtvStageLock lock(pStage);
    // Hidden from the start, to agree with a view that has not been shown yet.
    container->SetVisible(false);
    auto spProvider = std::make_shared<Provider>(this);
    if (!spProvider->Initialize(pDefinitions, Provider::DEF_PREFIX))
        return false;
    // Kept only after Initialize has succeeded, so a provider found in the member is a working
    // one.
    m_spProvider = std::move(spProvider);
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

void View::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Objects are looked up once per stage, and returning to a known stage reuses its set. For a
    // container called "Visited" the children are "VisitedButtonBack" and "VisitedListView". Each
    // set lives on the heap, so m_pCurrentSet stays valid when the map grows.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapObjectsSets[pStage];
    if (!upSet) {
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        upSet->spContainer = pStage->GetDisplayObjectPtr(m_strContainerId);
        upSet->spButtonBack = pStage->GetDisplayObjectPtr(m_strContainerId + "ButtonBack");
        upSet->spListView = pStage->GetDisplayObjectPtr(m_strContainerId + "ListView");
        if (upSet->spListView)
            upSet->pListView = static_cast<libzarn::IListView*>(
                upSet->spListView->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW));
    }
    m_pCurrentSet = upSet.get();
}

// A missing or non-numeric setting leaves the former offset in place. The factor matches the one
// in OnMessage: 90 is stored as 5400, -300 as -18000.
void View::ReadTimeZoneOffset()
{
    CKtvVariant offset;
    if (m_pUserSettings && m_pUserSettings->GetValue("timeZoneOffset", offset) && dbread::IsNumber(&offset))
        m_nTimeZoneOffset = dbread::Int(&offset) * 60;
}

void View::AttachProvider(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->pListView)
        m_pCurrentSet->pListView->SetDataProvider(bAttach ? m_spProvider : nullptr);
}

// The timer is not a repeating one: OnTimer has to start it again for the next round. Zero stops
// it.
void View::StartTimer(int nMilliseconds)
{
    if (m_pCurrentSet && m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetTimer(nMilliseconds, false);
}

// Returns false when nothing changes, for instance on a second Show(true), or when Create has not
// succeeded.
bool View::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage || !m_spProvider)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        ReadTimeZoneOffset();
        // Orientation and rows are brought up to date before the list is attached, so it doesn't
        // begin with old content.
        m_spProvider->NotifyOrientationChanged(static_cast<int>(libzarn::CDevice::GetInstance()->GetDeviceOrientation()));
        m_spProvider->UpdateTournamentsData();
        AttachProvider(true);
        StartTimer(REFRESH_MS);
    } else {
        // Only the list and the timer are let go; the provider keeps its rows for the next time.
        AttachProvider(false);
        StartTimer(0);
    }
    if (m_pCurrentSet && m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// Hides the container without touching m_bVisible, so OnOrientationChanged can tell that the view
// was open and bring it back.
void View::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AttachProvider(false);
    StartTimer(0);
    if (m_pCurrentSet && m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetVisible(false);
}

void View::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Taken over before the check, so a hidden view learns of the new stage as well and a later
    // Show finds its objects there.
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage || !m_spProvider)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    m_spProvider->NotifyOrientationChanged(static_cast<int>(eOrientation));
    AttachProvider(true);
    // This interval applies to the first round only, after which OnTimer returns to REFRESH_MS.
    // The rows are not updated here, so that first round does it.
    StartTimer(REFRESH_AFTER_ORIENTATION_MS);
    if (m_pCurrentSet && m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetVisible(true);
}

void View::Post(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

void View::SelectInList(int nRow)
{
    if (m_pCurrentSet && m_pCurrentSet->pListView)
        m_pCurrentSet->pListView->SetSelectedItem(nRow);
}

// An id of 0 means that the row has no tournament, and no request goes out.
void View::OpenTournamentOfRow(int nRow)
{
    if (const uint64_t nId = m_spProvider->GetTournamentId(nRow))
        Post(ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, CKtvVariant(nId));
}

// A row number of 0 or more from the update is opened and selected, while a negative one leaves
// the selection alone. With no rows left the event is posted, on which the lobby hides itself.
int View::OnTimer()
{
    CKtvStageLock lock(m_pStage);
    const int nRow = m_spProvider->UpdateTournamentsData();
    if (m_spProvider->GetCount() > 0) {
        if (nRow >= 0) {
            OpenTournamentOfRow(nRow);
            SelectInList(nRow);
        }
        m_spProvider->NotifyObserversOnChanged();
    } else {
        m_spProvider->NotifyObserversOnChanged();
        Post(GM_KTVPOKER_VISITED_TOURNAMENTS_EVENT);
    }
    // Started again even for an empty list, since the view is still open at this point; hiding it
    // stops the timer.
    StartTimer(REFRESH_MS);
    return MESSAGE_CONSUMED;
}

int View::OnCloseClicked(libzarn::IDisplayObject* pSender)
{
    // The id travels in the tag of the clicked button. Without one the click is consumed and
    // nothing is removed.
    const uint64_t nId = dbread::UInt64(dbread::Find(pSender->GetTag(), "tournamentId"));
    if (nId == 0)
        return MESSAGE_CONSUMED;
    CKtvStageLock lock(m_pStage);
    // Read before the removal, which may shift the rows.
    const int nSelected = m_spProvider->GetSelectedRow();
    const int nNext = m_spProvider->RemoveTournament(nId);
    int nNewSelection = -1;
    if (nNext >= 0) {
        // Keeps the selection on its tournament when another row goes. Selected 1 and result 3
        // stay at 1; selected 4 and result 2 give 3, as the rows have moved up by one; selected 2
        // and result 2 stay at 2, where another tournament now stands.
        nNewSelection = nSelected < nNext ? nSelected : (nNext < nSelected ? nSelected - 1 : nNext);
        m_spProvider->SetSelectedRow(nNewSelection);
        OpenTournamentOfRow(nNewSelection);
    } else {
        // A negative result leaves nothing to select, but the closing event is posted only if the
        // list is really empty.
        m_spProvider->SetSelectedRow(-1);
        if (m_spProvider->GetCount() == 0)
            Post(GM_KTVPOKER_VISITED_TOURNAMENTS_EVENT);
    }
    m_spProvider->NotifyObserversOnChanged();
    SelectInList(nNewSelection);
    return MESSAGE_CONSUMED;
}

int View::OnRowClicked(const CKtvVariant& payload)
{
    CKtvStageLock lock(m_pStage);
    const CKtvVariant* pSelection = dbread::Find(payload, "selection");
    // The row comes either under "selection" or as the payload itself. An unreadable value turns
    // into -1 and fails the range check; with three rows, 0 to 2 pass. Clicking the selected row
    // again does not reopen its tournament.
    const int nRow = pSelection ? dbread::Int(pSelection, -1) : dbread::Int(&payload, -1);
    if (nRow >= 0 && nRow < m_spProvider->GetCount() && nRow != m_spProvider->GetSelectedRow()) {
        m_spProvider->SetSelectedRow(nRow);
        m_spProvider->NotifyObserversOnChanged();
        OpenTournamentOfRow(nRow);
    }
    return MESSAGE_CONSUMED;
}

// Adds the tournament the lobby reports and selects its row. No open request is posted, unlike in
// OnRowClicked, because the message already tells of that tournament and a request would ask for
// it again.
void View::OnTournamentShown(const CKtvVariant& payload)
{
    const uint64_t nId = dbread::UInt64(&payload);
    CKtvVariant record;
    if (nId == 0 || !m_pTournaments || !m_pTournaments->GetTournamentData(nId, record))
        return;
    CKtvStageLock lock(m_pStage);
    const int nRow = m_spProvider->AddTournament(record);
    // A negative row means there is nothing to select, so the old selection stays.
    if (nRow < 0)
        return;
    m_spProvider->SetSelectedRow(nRow);
    SelectInList(nRow);
    m_spProvider->NotifyObserversOnChanged();
}

int View::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pStage || !m_pCurrentSet || !m_spProvider) {
        // A logout reaches the provider even while the view is closed, so that it doesn't miss the
        // end of the session.
        if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED && m_pStage && m_spProvider) {
            CKtvStageLock lock(m_pStage);
            m_spProvider->OnUserLogoutNotify();
        }
        return MESSAGE_PASSED_ON;
    }
    switch (nId) {
    case ZRM_TIMER:
        // The lobby passes its messages through here first, including its own timers, so a timer
        // of another object must be handed back.
        if (pSender && pSender == m_pCurrentSet->spContainer.get())
            return OnTimer();
        return MESSAGE_PASSED_ON;
    case ZRM_LCLICK_END:
        // Matched by id and not by object, with the button's tag telling which tournament is
        // meant. The null check is needed because a std::string can't be built from a null
        // pointer.
        if (pSender && pSender->GetID() && std::string(pSender->GetID()) == CLOSE_BUTTON_ID)
            return OnCloseClicked(pSender);
        return MESSAGE_PASSED_ON;
    case ZRM_ITEM_SELECTED_CLICKED:
        if (pSender && pSender == m_pCurrentSet->spListView.get())
            return OnRowClicked(payload);
        return MESSAGE_PASSED_ON;
    // Passed on after the provider is told, since the lobby closes itself on the same message.
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED: {
        CKtvStageLock lock(m_pStage);
        m_spProvider->OnUserLogoutNotify();
        return MESSAGE_PASSED_ON;
    }
    case GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN:
    case GM_KTVPOKER_MTT_LOBBY_TOURNAMENT_SET:
        OnTournamentShown(payload);
        return MESSAGE_PASSED_ON;
    case ZRM_LANGUAGE_CHANGED:
        if (!pSender) {
            CKtvStageLock lock(m_pStage);
            m_spProvider->NotifyObserversOnChanged();
        }
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        // The new offset is taken from the message without reading the settings table. It is
        // passed on because the lobby keeps an offset of its own.
        if (const CKtvVariant* pOffset = dbread::Find(payload, "timeZoneOffset"); !pSender && dbread::IsNumber(pOffset)) {
            CKtvStageLock lock(m_pStage);
            m_nTimeZoneOffset = dbread::Int(pOffset) * 60;
            m_spProvider->NotifyObserversOnChanged();
        }
        return MESSAGE_PASSED_ON;
    default:
        return MESSAGE_PASSED_ON;
    }
}
