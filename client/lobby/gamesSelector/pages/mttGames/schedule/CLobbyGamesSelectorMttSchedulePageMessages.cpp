// The schedule page's messages: the header's and the expanded row's clicks, the favourites star, row clicks, the
// tournament and filter messages, and the pacing of the list's rebuilds by one pending juggler call.

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttSchedulePage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleFilterView.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleLegendView.h"
#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

namespace {

// Routes the page's incoming messages and turns them into provider calls, stage messages and poker
// requests. OnMessage settles what a hidden page must still handle, offers the rest to the filter
// and legend views, then passes it down through HandleShownMessage, HandleRecordMessage and
// HandleListMessage. Handlers that change what the list shows alter the provider first and then
// notify its observers. The list is rebuilt in a loop: a finished rebuild arms one delayed call,
// the call posts a refresh request, and that request asks the provider for new data. The pending
// call is shared state under m_mutexRefresh, while two flags block repeated registration and
// unregistration clicks.
bool IdIs(const libzarn::IDisplayObject* pObject, const char* pszId)
{
    const char* pszOwn = pObject ? pObject->GetID() : nullptr;
    return pszOwn && std::strcmp(pszOwn, pszId) == 0;
}

// A tournament id of a payload: the number itself, or "trid" of a map; 0 for none.
uint64_t TournamentIdOf(const CKtvVariant& payload, bool bFromMap)
{
    const CKtvVariant* pId = bFromMap ? dbread::Find(payload, "trid") : &payload;
    // A BOOL is refused explicitly, so a payload of true cannot pass for tournament 1.
    if (!dbread::IsNumber(pId) || pId->GetType() == CKtvVariant::Type::BOOL)
        return 0;
    if (pId->GetType() == CKtvVariant::Type::DOUBLE || pId->GetType() == CKtvVariant::Type::FLOAT) {
        const double d = pId->AsDouble();
        // The range is checked before the cast because converting an out-of-range double to an
        // integer is undefined. 1.8e19 lies just under 2^64 (about 1.845e19); 12.7 gives 12, while
        // 0.5, negative values and NaN give 0.
        return d >= 1.0 && d < 1.8e19 ? static_cast<uint64_t>(d) : 0;
    }
    return dbread::UInt64(pId);
}

} // namespace

// The order of the checks matters: the hiding and logout messages come before the visibility test
// because a hidden page must react to them too. Past that test m_pStage and m_pCurrentSet are
// non-null, and the handlers below use both without checking again.
int CLobbyGamesSelectorMttSchedulePage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                  const CKtvVariant& payload)
{
    // The sender is matched against the root of each stage's set, so a hiding message from a
    // foreign object falls through to the normal routing.
    if (nMessageId == GM_KTVPOKER_MTT_SCHEDULE_PAGE_HIDDEN && pSender) {
        for (const auto& [pStage, upSet] : m_mapSets) {
            if (!upSet || upSet->spRoot.get() != pSender)
                continue;
            // A page shown again before its hiding came back keeps its worker and its filter.
            if (!m_bVisible.load())
                OnPageHiddenReturned();
            return MESSAGE_CONSUMED;
        }
    }
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        ResetSort();
        // The filter view forgets its filters at a logout whether the page is shown or not.
        if (!m_bVisible.load() && m_pFilterView)
            m_pFilterView->OnMessage(pSender, nMessageId, payload);
    }
    if (!m_bVisible.load() || !m_pStage || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    // The filter view is asked before the legend and the page, and a message it consumes reaches
    // neither. A shown page's logout message also gets to the filter view here, which is why the
    // logout branch forwards it only for a hidden page.
    if (m_pFilterView && m_pFilterView->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (m_pLegendView && m_pLegendView->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return HandleShownMessage(pSender, nMessageId, payload);
}

// Called from OnMessage once the page is known to be shown. Messages without a sender go to
// HandleRecordMessage, which hands unknown ones on to HandleListMessage; those with a sender go
// straight to HandleListMessage, so a record message that carries a sender changes nothing here.
int CLobbyGamesSelectorMttSchedulePage::HandleShownMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                           const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_LCLICK_END:
        return HandleClick(pSender) ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
    case ZRM_ITEM_SELECTED_CLICKED:
        // Selections from other lists carry the same message id, so the sender must be the current
        // set's list. The message is passed on in either case.
        if (pSender && pSender == m_pCurrentSet->spListView.get())
            ExpandRow(payload);
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT:
        // The popup's result ends the pending registration whatever its payload says, so the
        // register button works again after a cancelled popup as well.
        m_bRegistrationPending = false;
        {
            CKtvStageLock lock(m_pStage);
            FocusList();
        }
        return MESSAGE_PASSED_ON;
    default:
        break;
    }
    if (!pSender)
        return HandleRecordMessage(nMessageId, payload);
    return HandleListMessage(nMessageId, payload);
}

int CLobbyGamesSelectorMttSchedulePage::HandleRecordMessage(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_LANGUAGE_CHANGED:
        if (m_spProvider) {
            CKtvStageLock lock(m_pStage);
            m_spProvider->UpdateLocalizedCache();
            m_spProvider->NotifyObserversOnChanged();
        }
        break;
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        if (const CKtvVariant* pOffset = dbread::Find(payload, SETTINGS_KEY_TIME_ZONE_OFFSET);
            m_spProvider && dbread::IsNumber(pOffset)) {
            CKtvStageLock lock(m_pStage);
            // The clamp keeps the conversion to seconds inside an int: 35791394 * 60 is
            // 2147483640, just below the maximum of 2147483647, while one minute more would
            // overflow.
            const int64_t nMinutes = std::clamp<int64_t>(dbread::Int64(pOffset), -35791394, 35791394);
            // Observers are notified only when the provider reports true, which spares the list a
            // redraw otherwise.
            if (m_spProvider->SetTimeZoneOffset(static_cast<int>(nMinutes * 60)))
                m_spProvider->NotifyObserversOnChanged();
        }
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED:
        // The added and removed messages carry a map with the id under "trid", whereas the
        // cancelled message's payload is the id itself; the second argument of TournamentIdOf
        // tells them apart.
        UpdateRecordAndNotify(TournamentIdOf(payload, true));
        m_bRegistrationPending = false;
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED:
        // A failed registration leaves the record as it is and just has the list notified;
        // clearing the flag afterwards allows another try.
        NotifyList();
        m_bRegistrationPending = false;
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED:
        UpdateRecordAndNotify(TournamentIdOf(payload, true));
        m_bUnregistrationPending = false;
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVE_FAILED:
        NotifyList();
        m_bUnregistrationPending = false;
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED:
        UpdateRecordAndNotify(TournamentIdOf(payload, false));
        break;
    case ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER:
        ApplyExternalFilterData(payload);
        break;
    case ZRM_KTVPOKERLIB_LOBBY_STAGES_SHOWN:
        OnLobbyStagesShown(payload);
        break;
    default:
        return HandleListMessage(nMessageId, payload);
    }
    return MESSAGE_PASSED_ON;
}

int CLobbyGamesSelectorMttSchedulePage::HandleListMessage(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST:
        OnRefreshRequest();
        return MESSAGE_CONSUMED;
    case GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED:
        OnDataRefreshed(payload);
        break;
    case GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED:
        OnFilterChanged(payload);
        break;
    case GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN:
        // No rebuild should start under an open tournament lobby, so the pending call is dropped.
        // A call armed later, by a rebuild still finishing, ends in OnRefreshRequest, which
        // ignores it while the flag is set.
        CancelRefresh();
        m_bLobbyViewOpen = true;
        break;
    case GM_KTVPOKER_MTT_LOBBY_VIEW_HIDDEN: {
        m_bLobbyViewOpen = false;
        {
            CKtvStageLock lock(m_pStage);
            FocusList();
        }
        // Requests were ignored while the lobby view was open, so the refresh loop may have
        // stopped; this posted request starts it again. The flag must be cleared first, or the
        // request would be dropped as well.
        m_pStage->PostFrameworkMessage(GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST, CKtvVariant());
        break;
    }
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

// Returns true once the sender is recognised, even if the action then finds nothing to do, for
// example because no row is expanded. The click is then consumed and goes no further.
bool CLobbyGamesSelectorMttSchedulePage::HandleClick(libzarn::IDisplayObject* pSender)
{
    if (!pSender)
        return false;
    if (HandleHeaderClick(pSender))
        return true;
    if (IdIs(pSender, BUTTON_LOBBY_ID)) {
        OpenTournamentLobby();
        return true;
    }
    if (IdIs(pSender, BUTTON_REGISTER_ID)) {
        RequestRegistration();
        return true;
    }
    if (IdIs(pSender, BUTTON_UNREGISTER_ID)) {
        RequestUnregistration();
        return true;
    }
    if (IdIs(pSender, BUTTON_OPEN_TABLE_ID)) {
        RequestTableOfTournament();
        return true;
    }
    // The star's id is built from the page's own prefix, unlike the fixed button ids above.
    if (IdIs(pSender, (m_strIdPrefix + "ListItemFavorites").c_str())) {
        ToggleFavorite(pSender);
        return true;
    }
    return false;
}

// Finds the column by comparing object pointers; the caller has already refused a null sender, so
// an empty column slot cannot match. A second click on the sorted column reverses the direction,
// and a click on another column starts ascending there.
bool CLobbyGamesSelectorMttSchedulePage::HandleHeaderClick(libzarn::IDisplayObject* pSender)
{
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecColumns = m_pCurrentSet->vecHeaderColumns;
    size_t nIndex = 0;
    while (nIndex < vecColumns.size() && vecColumns[nIndex].get() != pSender)
        ++nIndex;
    if (nIndex == vecColumns.size())
        return false;
    CKtvStageLock lock(m_pStage);
    if (nIndex == m_nSortColumnIndex) {
        m_bAscending = !m_bAscending;
        SetIndicator(m_nSortColumnIndex, true);
    } else {
        // The old indicator is switched off first, while m_nSortColumnIndex still names the old
        // column.
        SetIndicator(m_nSortColumnIndex, false);
        m_bAscending = true;
        SetupSortByColumn(nIndex);
    }
    if (m_spProvider) {
        m_spProvider->SetSortParameters(m_nSortInternalValue, m_bAscending);
        m_spProvider->NotifyObserversOnChanged();
    }
    return true;
}

void CLobbyGamesSelectorMttSchedulePage::OpenTournamentLobby()
{
    const uint64_t nId = m_spProvider ? m_spProvider->GetExpandedRowTournamentId() : 0;
    if (nId != 0)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, CKtvVariant(nId));
}

// Opens the buy-in popup for the expanded row. The flag stays set until the popup's result or an
// added or add-failed message clears it, so a double click opens one popup.
void CLobbyGamesSelectorMttSchedulePage::RequestRegistration()
{
    if (m_bRegistrationPending || !m_spProvider)
        return;
    const uint64_t nId = m_spProvider->GetExpandedRowTournamentId();
    if (nId == 0)
        return;
    // Set after the id check: with no expanded row nothing is posted, and no answer would come to
    // clear the flag.
    m_bRegistrationPending = true;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, CKtvVariant(nId));
}

void CLobbyGamesSelectorMttSchedulePage::RequestUnregistration()
{
    if (m_bUnregistrationPending || !m_spProvider)
        return;
    const CKtvVariant record = m_spProvider->GetExpandedRowTournamentRecord();
    const uint64_t nId = TournamentIdOf(record, true);
    const CKtvVariant* pInstance =
        dbread::Find(record, ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_DATA_KEY_REGISTERED);
    // The record's registered value is sent along with the request, so it must be a non-empty
    // text. Leaving before the flag is set keeps the button usable when it is not.
    if (nId == 0 || !pInstance || pInstance->GetType() != CKtvVariant::Type::STRING || pInstance->AsString().empty())
        return;
    m_bUnregistrationPending = true;
    pokerapi::RemovePlayer(nId, pInstance->AsString());
}

void CLobbyGamesSelectorMttSchedulePage::RequestTableOfTournament()
{
    if (!m_spProvider)
        return;
    const CKtvVariant record = m_spProvider->GetExpandedRowTournamentRecord();
    const uint64_t nId = TournamentIdOf(record, true);
    // Here it is enough that the registered key exists; its value is not read, unlike in
    // RequestUnregistration.
    if (nId == 0 || record.GetType() != CKtvVariant::Type::MAP ||
        !record.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_DATA_KEY_REGISTERED))
        return;
    pokerapi::GetRailInfo(nId, m_pPlayerProfile ? m_pPlayerProfile->GetPlayerNickname() : TKtvString<char>());
}

// A favourite is the presence of a key, the template id in decimal text: template 42 is stored
// under "42", and removing it erases the key instead of storing false. The id comes from the
// clicked star's tag, so the row need not be expanded.
void CLobbyGamesSelectorMttSchedulePage::ToggleFavorite(libzarn::IDisplayObject* pSender)
{
    const CKtvVariant* pTemplate = dbread::Find(pSender->GetTag(), "templateId");
    if (!dbread::IsNumber(pTemplate) || pTemplate->GetType() == CKtvVariant::Type::BOOL)
        return;
    const int nTemplateId = dbread::Int(pTemplate);
    const std::string strKey = std::to_string(nTemplateId);
    CKtvStageLock lock(m_pStage);
    // Favourites that are not a map yet become an empty one, since the key calls below work on a
    // map.
    if (m_varFavorites.GetType() != CKtvVariant::Type::MAP)
        m_varFavorites = CKtvVariant(CKtvVariant::VariantMap{});
    if (m_varFavorites.KeyExists(strKey.c_str())) {
        m_varFavorites.AsMap().erase(TKtvString<char>(strKey.c_str()));
    } else {
        m_varFavorites.AddToMap(strKey.c_str(), true);
        m_pStage->PostFrameworkMessage(GM_KTVPOKER_MTT_SCHEDULE_FAVORITE_ADDED, CKtvVariant(nTemplateId));
    }
    // Stored before the observers are notified, so rows that are redrawn find the new state in
    // place.
    StoreFavorites();
    if (m_spProvider)
        m_spProvider->NotifyObserversOnChanged();
}

void CLobbyGamesSelectorMttSchedulePage::ExpandRow(const CKtvVariant& payload)
{
    const CKtvVariant* pSelection = dbread::Find(payload, "selection");
    if (m_spProvider && dbread::IsNumber(pSelection)) {
        CKtvStageLock lock(m_pStage);
        m_spProvider->ExpandTournamentByItemPos(dbread::Int(pSelection));
        m_spProvider->NotifyObserversOnChanged();
    }
    // Posted even if the payload had no usable selection, and after the stage lock's scope has
    // ended.
    m_pStage->PostFrameworkMessage(GM_KTVPOKER_MTT_SCHEDULE_ROW_CLICKED, CKtvVariant());
}

// The record is brought up to date before the notification; the other way round the rows would be
// redrawn from the old record.
void CLobbyGamesSelectorMttSchedulePage::UpdateRecordAndNotify(uint64_t nTournamentId)
{
    if (!m_spProvider)
        return;
    CKtvStageLock lock(m_pStage);
    m_spProvider->UpdateTournamentRecord(nTournamentId);
    m_spProvider->NotifyObserversOnChanged();
}

void CLobbyGamesSelectorMttSchedulePage::NotifyList()
{
    if (!m_spProvider)
        return;
    CKtvStageLock lock(m_pStage);
    m_spProvider->NotifyObserversOnChanged();
}

void CLobbyGamesSelectorMttSchedulePage::OnDataRefreshed(const CKtvVariant& payload)
{
    const CKtvVariant* pRefreshed = dbread::Find(payload, "refreshed");
    // A missing or non-BOOL "refreshed" counts as false, and the list is then notified from here.
    const bool bRefreshed = pRefreshed && pRefreshed->GetType() == CKtvVariant::Type::BOOL && pRefreshed->AsBool();
    if (!bRefreshed)
        NotifyList();
    // A rebuild announced after the list was stopped (its message was on its way) arms nothing.
    if (IsListRefreshing())
        ScheduleRefresh(NEXT_REFRESH_DELAY_MS);
}

// The end of the timer's path. The conditions are tested again here because the list may have been
// stopped, paused or covered by the lobby view between the posting and the arrival of the request.
void CLobbyGamesSelectorMttSchedulePage::OnRefreshRequest()
{
    if (!m_bLobbyViewOpen && IsListRefreshing() && m_spProvider)
        m_spProvider->RequestDataUpdate();
}

bool CLobbyGamesSelectorMttSchedulePage::IsListRefreshing() const
{
    return m_bListActive && !m_bPaused.load();
}

void CLobbyGamesSelectorMttSchedulePage::OnFilterChanged(const CKtvVariant& payload)
{
    if (!m_spProvider)
        return;
    bool bRequested = false;
    {
        CKtvStageLock lock(m_pStage);
        // True means that the provider has asked for a rebuild, so the notification is left to
        // that rebuild. On false the observers are notified at once and the pending call stays
        // armed.
        bRequested = m_spProvider->ApplyFilter(payload, true);
        if (!bRequested)
            m_spProvider->NotifyObserversOnChanged();
    }
    // The rebuild asked for schedules the next call when it is done.
    if (bRequested)
        CancelRefresh();
}

void CLobbyGamesSelectorMttSchedulePage::OnLobbyStagesShown(const CKtvVariant& payload)
{
    // Containers and an empty payload are sorted out before AsBool and count as not shown.
    m_bListActive = payload.GetType() != CKtvVariant::Type::MAP && payload.GetType() != CKtvVariant::Type::VECTOR &&
                    payload.GetType() != CKtvVariant::Type::NONE && payload.AsBool();
    if (!m_bListActive)
        CancelRefresh();
    if (!m_spProvider)
        return;
    m_spProvider->NotifyOwnerListVisiblityState(m_bListActive);
    // New data is requested at once instead of after the delay, so a list shown again does not
    // wait for a timer.
    if (m_bListActive)
        m_spProvider->RequestDataUpdate();
}

bool CLobbyGamesSelectorMttSchedulePage::IsRefreshPending() const
{
    std::lock_guard<std::mutex> lock(m_mutexRefresh);
    return m_spRefreshCall != nullptr;
}

// Arms at most one call: while m_spRefreshCall is set, further requests return without extending
// the delay. Without a juggler nothing is armed.
void CLobbyGamesSelectorMttSchedulePage::ScheduleRefresh(long long llDelayMs)
{
    std::lock_guard<std::mutex> lock(m_mutexRefresh);
    if (m_spRefreshCall)
        return;
    const std::shared_ptr<libzarn::IJuggler> spJuggler = ktvpokerlib::CXmppScheduler::GetJuggler();
    if (!spJuggler)
        return;
    // The call holds a weak reference to a small target object instead of the page, so it can
    // outlive the page: it ends quietly if the target is gone or its pPage is null.
    const std::weak_ptr<SRefreshCallTarget> wpTarget = m_spRefreshTarget;
    m_spRefreshCall = spJuggler->DelayCall(
        [wpTarget](const CKtvVariant&) {
            const std::shared_ptr<SRefreshCallTarget> spTarget = wpTarget.lock();
            if (!spTarget)
                return;
            // Held throughout the page's function, which then takes m_mutexRefresh. The lock order
            // is therefore target first, refresh second; taking the target's mutex while holding
            // m_mutexRefresh could deadlock.
            std::lock_guard<std::mutex> targetLock(spTarget->mutex);
            if (spTarget->pPage)
                spTarget->pPage->OnTournamentDataUpdatedTimerFunc();
        },
        llDelayMs, CKtvVariant());
}

void CLobbyGamesSelectorMttSchedulePage::CancelRefresh()
{
    // Declared outside the inner block so that the reference is released after the mutex is
    // unlocked, and a destructor run by that release does not execute under m_mutexRefresh.
    std::shared_ptr<libzarn::IAnimateable> spCall;
    {
        std::lock_guard<std::mutex> lock(m_mutexRefresh);
        spCall.swap(m_spRefreshCall);
    }
}

void CLobbyGamesSelectorMttSchedulePage::OnTournamentDataUpdatedTimerFunc()
{
    std::shared_ptr<libzarn::IAnimateable> spCall;
    libzarn::IStage* pStage = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutexRefresh);
        // The handle is cleared before posting; as long as it was set, ScheduleRefresh would
        // refuse to arm the next call.
        spCall.swap(m_spRefreshCall);
        pStage = m_pStage;
    }
    // The timer posts a message instead of calling the provider, so the request goes through
    // OnMessage and its checks like other messages.
    if (m_bVisible.load() && pStage)
        pStage->PostFrameworkMessage(GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST, CKtvVariant());
}
