// The tournament lobby view's tab pages, players sort columns, hero eye mode, bounty levels tab and the register,
// unregister and open-table buttons as the record gives them.

#include <string>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Puts the lobby's controls in step with the tournament record in m_dataStore and answers the
// clicks on them. OnInput offers an event to OnActionInput first, then takes it to the legend
// popup, the close and register buttons, the tab pages or the sort columns. The sort is kept in
// m_nSortColumn, m_nSortValue and m_bAscending: a column's tag gives the value, the players
// provider is told of it, and CacheSort gets it with the tournament id. The widgets of the layout
// in use come from m_pCurrentSet and Object().
constexpr int32_t MAX_SORT_VALUE = 4;

// Gives null for an empty pointer, so callers test the result before they flip the texture.
libzarn::IImage* IndicatorImage(const std::shared_ptr<libzarn::IDisplayObject>& sp)
{
    return sp ? static_cast<libzarn::IImage*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)) : nullptr;
}

// Visibility and enabling are separate, so a button can stay in view while it refuses clicks. A
// layout without the button passes null and is left alone.
void SetButton(libzarn::IDisplayObject* pButton, bool bShown, bool bEnabled)
{
    if (!pButton)
        return;
    pButton->SetEnabled(bEnabled);
    pButton->SetVisible(bShown);
}

} // namespace

void CTalvekLobbyMttSpecific::SelectTabPage(int nTab)
{
    // The bounties button and page depend on this as well as on nTab: in other tournaments both
    // stay hidden, even when that tab is asked for.
    const bool bJpPko = IsTourJpPko();
    if (libzarn::IDisplayObject* p = Object(OBJ_TAB_BUTTON_PLAYERS))
        p->SetSelectedState(nTab == TAB_PLAYERS);
    if (libzarn::IDisplayObject* p = Object(OBJ_TAB_BUTTON_BLINDS))
        p->SetSelectedState(nTab == TAB_BLINDS);
    if (libzarn::IDisplayObject* p = Object(OBJ_TAB_BUTTON_BOUNTIES)) {
        p->SetSelectedState(nTab == TAB_BOUNTIES && bJpPko);
        p->SetVisible(bJpPko);
    }
    SetShown(OBJ_TAB_PLAYERS, nTab == TAB_PLAYERS);
    SetShown(OBJ_TAB_BLINDS, nTab == TAB_BLINDS);
    SetShown(OBJ_TAB_BOUNTIES, nTab == TAB_BOUNTIES && bJpPko);
    // The lookup falls back to the players list for any tab but blinds, so the second condition
    // keeps the bounties tab from focusing a list whose page is hidden.
    if (libzarn::IDisplayObject* pList = Object(nTab == TAB_BLINDS ? OBJ_LIST_BLINDS : OBJ_LIST_PLAYERS);
        pList && (nTab == TAB_PLAYERS || nTab == TAB_BLINDS))
        pList->SetFocusedState(true);
    m_nCurrentTab = nTab;
}

// Makes a column the current sort and shows its indicator. The result only says whether nColumn
// was in range: with no columns nothing changes, while an index out of range still sets up column
// 0 and gives false.
bool CTalvekLobbyMttSpecific::SetupSortByColumn(int nColumn)
{
    if (!m_pCurrentSet || m_pCurrentSet->vecSortableColumns.empty())
        return false;
    const int nColumns = static_cast<int>(m_pCurrentSet->vecSortableColumns.size());
    const bool bValid = nColumn >= 0 && nColumn < nColumns;
    // With five columns, -1 and 5 both become column 0, ascending unless its tag says otherwise.
    if (!bValid) {
        m_bAscending = true;
        nColumn = 0;
    }
    m_nSortColumn = nColumn;
    const CKtvVariant& tag = m_pCurrentSet->vecSortableColumns[static_cast<size_t>(nColumn)]->GetTag();
    const CKtvVariant* pValue = tag.GetType() == CKtvVariant::Type::MAP ? dbread::Find(tag, "sortByInternalValue") : nullptr;
    // The range 0 to MAX_SORT_VALUE is tested on the 64-bit value, before it is narrowed to int,
    // so a huge number cannot wrap into the range. A tag with 4 is taken; one with 5 or with no
    // number goes to the fallback below.
    if (dbread::IsNumber(pValue) && dbread::Int64(pValue) >= 0 && dbread::Int64(pValue) <= MAX_SORT_VALUE) {
        m_nSortValue = dbread::Int(pValue);
        // A tag without this key leaves the direction as the caller set it, which is why
        // OnSortColumnClicked sets it beforehand.
        if (const CKtvVariant* pAscending = dbread::Find(tag, "ascendingByDefault"))
            m_bAscending = dbread::Bool(pAscending, true);
    } else {
        // An unusable tag falls back to column 0 with sort value 0, without reading column 0's own
        // tag. The indicator shown below is then column 0's.
        m_nSortColumn = 0;
        m_nSortValue = 0;
        m_bAscending = true;
    }
    // Indicators are matched to columns by index, and their list may be the shorter one.
    if (m_nSortColumn < static_cast<int>(m_pCurrentSet->vecSortIndicators.size())) {
        const auto& spIndicator = m_pCurrentSet->vecSortIndicators[static_cast<size_t>(m_nSortColumn)];
        // One texture serves both directions: it is flipped vertically for ascending.
        if (libzarn::IImage* pImage = IndicatorImage(spIndicator))
            pImage->SetFlipTextureV(m_bAscending);
        spIndicator->SetVisible(true);
    }
    return bValid;
}

// Works on the column still held in m_nSortColumn, so it must run before SetupSortByColumn
// replaces it, or the old indicator would stay visible beside the new one.
void CTalvekLobbyMttSpecific::HideCurrentSortIndicator()
{
    if (m_pCurrentSet && m_nSortColumn >= 0 &&
        m_nSortColumn < static_cast<int>(m_pCurrentSet->vecSortIndicators.size()))
        m_pCurrentSet->vecSortIndicators[static_cast<size_t>(m_nSortColumn)]->SetVisible(false);
}

// The way back from a sort value to its column. The first matching tag wins; -1 means there is no
// widget set or no column carries the value.
int CTalvekLobbyMttSpecific::GetSortByColumnIndexByInternalValue(int nSortValue)
{
    if (!m_pCurrentSet)
        return -1;
    for (size_t n = 0; n < m_pCurrentSet->vecSortableColumns.size(); ++n) {
        const CKtvVariant& tag = m_pCurrentSet->vecSortableColumns[n]->GetTag();
        const CKtvVariant* pValue =
            tag.GetType() == CKtvVariant::Type::MAP ? dbread::Find(tag, "sortByInternalValue") : nullptr;
        if (dbread::IsNumber(pValue) && dbread::Int64(pValue) == nSortValue)
            return static_cast<int>(n);
    }
    return -1;
}

void CTalvekLobbyMttSpecific::UpdatePlayerHeroModeUI()
{
    // The mere presence of the key means registered; its value is not read. Eye mode also needs
    // it, so a stored eye mode flag has no effect for a player who is not registered.
    const bool bRegistered = m_dataStore.GetType() == CKtvVariant::Type::MAP && m_dataStore.KeyExists("__registered");
    const bool bEyeMode = bRegistered && dbread::Bool(dbread::Find(m_dataStore, "__heroPlayerEyeMode"));
    if (libzarn::IDisplayObject* pColumn = Object(OBJ_EYE_COLUMN))
        pColumn->SetTouchable(bRegistered);
    if (libzarn::IDisplayObject* pEye = Object(OBJ_EYE_ICON)) {
        pEye->SetSelectedState(bEyeMode);
        pEye->SetVisible(bRegistered);
    }
    UpdateHeroRow(bEyeMode);
}

void CTalvekLobbyMttSpecific::SetupJpPkoAvatarTextures()
{
    if (!m_pCurrentSet || !IsTourJpPko())
        return;
    // Ids follow the item's position: with a first id of 100, items 0, 1 and 2 get 100, 101 and
    // 102. An item whose object is not a CKtvPokerAvatar is skipped but still uses up its number.
    for (size_t n = 0; n < m_pCurrentSet->vecBountiesItems.size(); ++n)
        if (auto* pAvatar = dynamic_cast<ktvpokerlib::CKtvPokerAvatar*>(m_pCurrentSet->vecBountiesItems[n].spAvatar.get()))
            pAvatar->SetAvatarId(m_nFirstJpPkoAvatarId + static_cast<int>(n));
}

void CTalvekLobbyMttSpecific::UpdateBountiesTabUI()
{
    std::vector<int32_t> vecCounts;
    // Without counts the texts already on the tab stay as they are; blanking them is the work of
    // ResetBountiesTabItemsUI.
    if (!m_pCurrentSet || !m_pTournaments || m_nTournamentId == 0 ||
        !m_pTournaments->GetNumberOfPlayersOnEachBountyLevelAsVector(m_nTournamentId, vecCounts))
        return;
    // The table and the layout may differ in length: eight counts and six items write six texts,
    // and items beyond the counts keep theirs.
    const size_t nItems = std::min(vecCounts.size(), m_pCurrentSet->vecBountiesItems.size());
    for (size_t n = 0; n < nItems; ++n)
        if (libzarn::ITextField* pText =
                ktvpokerlib::viewlookups::AsText(m_pCurrentSet->vecBountiesItems[n].spPlayersOnLevel.get()))
            pText->SetText(std::to_string(vecCounts[n]).c_str());
}

void CTalvekLobbyMttSpecific::ResetBountiesTabItemsUI()
{
    if (!m_pCurrentSet)
        return;
    for (const auto& item : m_pCurrentSet->vecBountiesItems) {
        if (libzarn::ITextField* pText = ktvpokerlib::viewlookups::AsText(item.spPlayersOnLevel.get()))
            pText->SetText("");
        if (auto* pAvatar = dynamic_cast<ktvpokerlib::CKtvPokerAvatar*>(item.spAvatar.get()))
            pAvatar->ResetAvatar();
    }
}

// Sorts the record into three cases: registered, phase two, and open to registration by time.
// Without a tournament, a filled record or a widget set, the buttons keep their last state.
void CTalvekLobbyMttSpecific::UpdateActionButtons()
{
    if (m_nTournamentId == 0 || m_dataStore.GetType() != CKtvVariant::Type::MAP || m_dataStore.AsMap().empty() ||
        !m_pCurrentSet)
        return;
    // Read once, so that every comparison below uses the same moment.
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // The pointer is kept beside the number because a record with no start time must take the
    // closing-time branch below.
    const CKtvVariant* pStart = dbread::Find(m_dataStore, "time");
    const int64_t llStart = dbread::Int64(pStart);
    const bool bEntry = dbread::Bool(dbread::Find(m_dataStore, "entryAllowed"), true);
    auto* pJurisdiction = ktvpokerlib::viewlookups::QueryService<ktvpokerlib::IKtvPokerJurisdictionService>();
    // Only -1 refuses; any other answer, or no jurisdiction service at all, allows.
    const bool bAllowed = !pJurisdiction || pJurisdiction->IsBuyInAllowed(0) != -1;
    const bool bRegistered = m_dataStore.KeyExists("__registered");
    const bool bEliminated = dbread::Bool(dbread::Find(m_dataStore, "__eliminated"));
    libzarn::IDisplayObject* pRegister = Object(OBJ_BUTTON_REGISTER);
    libzarn::IDisplayObject* pUnregister = Object(OBJ_BUTTON_UNREGISTER);
    libzarn::IDisplayObject* pOpenTable = Object(OBJ_BUTTON_OPEN_TABLE);
    if (bRegistered) {
        const bool bBefore = llNow < llStart;
        // Without a closing time of its own, unregistration runs until the start. With a start of
        // 1000 and a close of 900, at 950 the unregister button is visible but disabled, and at
        // 1000 the open-table button takes its place.
        const int64_t llUnregCloses = dbread::Int64(dbread::Find(m_dataStore, "unregistrationCloses"), llStart);
        SetButton(pRegister, false, false);
        SetButton(pUnregister, bBefore, bBefore && llNow < llUnregCloses && !m_bIsPhaseTwo && !bEliminated);
        SetButton(pOpenTable, !bBefore, !bBefore && !bEliminated);
        return;
    }
    SetButton(pUnregister, false, false);
    SetButton(pOpenTable, false, false);
    if (m_bIsPhaseTwo) {
        // In phase two the register button stays in view but cannot be used.
        SetButton(pRegister, true, false);
        return;
    }
    bool bEnabled = false;
    // Before the start the opening time decides, afterwards the closing time, and a missing one
    // disables the button. With opening 800, start 1000 and closing 1200, registering is possible
    // from 800 to 1199.
    if (pStart && llNow < llStart) {
        const CKtvVariant* pOpens = dbread::Find(m_dataStore, "registrationOpens");
        bEnabled = pOpens && llNow >= dbread::Int64(pOpens) && bEntry && bAllowed;
    } else {
        const CKtvVariant* pCloses = dbread::Find(m_dataStore, "registrationCloses");
        bEnabled = pCloses && llNow < dbread::Int64(pCloses) && bEntry && bAllowed;
    }
    SetButton(pRegister, true, bEnabled);
}

// Returns 0 when the event was used and -1 to pass it on.
int CTalvekLobbyMttSpecific::OnInput(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (OnActionInput(pSender, nId, payload) == 0)
        return 0;
    const CKtvVariant id(static_cast<unsigned long long>(m_nTournamentId));
    if (pSender == Object(OBJ_BUTTON_LEGEND)) {
        // Hovering counts on desktop only, a click everywhere. Other events on the legend end here
        // with -1.
        if (nId == ZRM_LCLICK || (nId == ZRM_MOUSE_OVER && m_bDesktop))
            Post(GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_SHOW, id);
        else if (nId == ZRM_MOUSE_LEAVE && m_bDesktop)
            Post(GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_HIDE);
        else
            return -1;
        return 0;
    }
    if (nId != ZRM_LCLICK_END)
        return -1;
    if (pSender == Object(OBJ_BUTTON_CLOSE)) {
        Show(false);
        return 0;
    }
    if (pSender == Object(OBJ_BUTTON_REGISTER)) {
        // Without a tournament no popup is asked for, yet the click still counts as used.
        if (m_nTournamentId != 0)
            Post(ZRM_KTVPOKERLIB_MTT_REGISTRATION_POPUP_SHOW, id);
        return 0;
    }
    for (const auto& [eButton, nTab] : {std::pair{OBJ_TAB_BUTTON_PLAYERS, TAB_PLAYERS},
                                        std::pair{OBJ_TAB_BUTTON_BLINDS, TAB_BLINDS},
                                        std::pair{OBJ_TAB_BUTTON_BOUNTIES, TAB_BOUNTIES}})
        if (pSender == Object(eButton)) {
            // Held through the whole switch, so that buttons, pages and m_nCurrentTab change
            // together under the stage lock.
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            SelectTabPage(nTab);
            return 0;
        }
    for (size_t n = 0; m_pCurrentSet && n < m_pCurrentSet->vecSortableColumns.size(); ++n)
        if (pSender == m_pCurrentSet->vecSortableColumns[n].get()) {
            OnSortColumnClicked(static_cast<int>(n));
            return 0;
        }
    return -1;
}

// A second click on the current column reverses it; another column becomes the current one. It
// relies on m_pCurrentSet being there, which OnInput has checked by finding the column in it.
void CTalvekLobbyMttSpecific::OnSortColumnClicked(int nColumn)
{
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (nColumn == m_nSortColumn) {
            m_bAscending = !m_bAscending;
            if (nColumn < static_cast<int>(m_pCurrentSet->vecSortIndicators.size()))
                if (libzarn::IImage* pImage =
                        IndicatorImage(m_pCurrentSet->vecSortIndicators[static_cast<size_t>(nColumn)]))
                    pImage->SetFlipTextureV(m_bAscending);
        } else {
            // Has to come before SetupSortByColumn, which may replace it from the tag. Otherwise a
            // descending sort on column 1 would carry over to column 2.
            m_bAscending = true;
            HideCurrentSortIndicator();
            SetupSortByColumn(nColumn);
        }
        if (m_spPlayersProvider) {
            // The parameters go in before the observers are told, so that they read the list in
            // its new order.
            m_spPlayersProvider->SetSortParameters(m_nSortValue, m_bAscending);
            m_spPlayersProvider->NotifyObserversOnChanged();
        }
    }
    // Called after the scope above has released the stage lock.
    CacheSort(m_nTournamentId, m_nSortValue, m_bAscending);
}
