// The tournament lobby view's actions: unregistering, opening the player's table, watching a selected player's
// table, pinning the own row, opening the tournament in a window of its own and the phase action; and the pinned
// hero row itself.

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecificPlayersListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// OnActionInput returns the first value once a control has matched, even when a guard then stops
// the action, and the second when no branch recognised the message.
constexpr int ACTION_CONSUMED = 0;
constexpr int ACTION_PASSED_ON = -1;

} // namespace

// Matches on the message id first and then on which control sent it. Row selection has its own id,
// so it is tested before the filter that lets nothing but finished left clicks through to the
// buttons.
int CTalvekLobbyMttSpecific::OnActionInput(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // The null test on pSender is needed because Object() can return null, and two nulls would
    // compare equal.
    if (nId == ZRM_ITEM_SELECTED_CLICKED && pSender && pSender == Object(OBJ_LIST_PLAYERS)) {
        const CKtvVariant* pRow = payload.GetType() == CKtvVariant::Type::MAP ? dbread::Find(payload, "selection") : nullptr;
        // The range is checked at 64 bits before the value is narrowed to int, so a large number
        // cannot wrap round to some other row. A negative row is dropped, though the message still
        // counts as consumed.
        if (dbread::IsNumber(pRow) && dbread::Int64(pRow) >= 0 && dbread::Int64(pRow) <= INT32_MAX)
            OnPlayerRowClicked(dbread::Int(pRow));
        return ACTION_CONSUMED;
    }
    if (nId != ZRM_LCLICK_END || !pSender)
        return ACTION_PASSED_ON;
    if (pSender == Object(OBJ_BUTTON_UNREGISTER)) {
        // Tournament id 0 stands for no tournament. The request needs the text stored under
        // "__registered", so a value of another type or an empty text sends nothing.
        const CKtvVariant* pInstance = m_nTournamentId != 0 ? dbread::Find(m_dataStore, "__registered") : nullptr;
        if (pInstance && pInstance->GetType() == CKtvVariant::Type::STRING && !pInstance->AsString().empty())
            pokerapi::RemovePlayer(m_nTournamentId, pInstance->AsString());
        return ACTION_CONSUMED;
    }
    if (pSender == Object(OBJ_BUTTON_OPEN_TABLE)) {
        // Here the presence of "__registered" is enough and its type does not matter. The map type
        // is tested before KeyExists, and the request is the one a second click on a player row
        // sends, with the own nickname.
        if (m_nTournamentId != 0 && m_pProfile && m_dataStore.GetType() == CKtvVariant::Type::MAP &&
            m_dataStore.KeyExists("__registered"))
            pokerapi::GetRailInfo(m_nTournamentId, m_pProfile->GetPlayerNickname());
        return ACTION_CONSUMED;
    }
    if (pSender == Object(OBJ_EYE_COLUMN) || pSender == Object(OBJ_EYE_ICON)) {
        ToggleHeroEyeMode();
        return ACTION_CONSUMED;
    }
    if (pSender == Object(OBJ_BUTTON_NEW_WINDOW)) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY,
                                             CKtvVariant(static_cast<unsigned long long>(m_nTournamentId)));
        Show(false);
        return ACTION_CONSUMED;
    }
    if (pSender == Object(OBJ_PHASE_CONTAINER)) {
        OnPhaseActionClicked();
        return ACTION_CONSUMED;
    }
    return ACTION_PASSED_ON;
}

// The first click on a player selects them and the second asks for their table. The selection is
// compared by alias, not by row number, so a second click still counts if the player has moved to
// another row in between.
void CTalvekLobbyMttSpecific::OnPlayerRowClicked(int nRow)
{
    if (!m_spPlayersProvider)
        return;
    // Both results are declared outside the locked block so that the request below goes out after
    // the stage lock has been released.
    TKtvString<char> strAlias;
    bool bSendRail = false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        const CKtvVariant record = m_spPlayersProvider->GetItem(nRow);
        // pAlias points into record, which therefore has to stay in scope. A row without an alias
        // leaves strAlias empty: it can replace the selection but cannot trigger a request.
        if (const CKtvVariant* pAlias = dbread::At(record, ktvpokerlib::IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS))
            strAlias = dbread::String(pAlias);
        if (strAlias != m_spPlayersProvider->GetSelectedAlias()) {
            m_spPlayersProvider->SetSelectedAlias(strAlias);
            m_spPlayersProvider->NotifyObserversOnChanged();
        } else {
            bSendRail = !strAlias.empty();
        }
    }
    // A second click on the selected player asks for that player's table; the tables manager opens it.
    if (bSendRail && m_nTournamentId != 0)
        pokerapi::GetRailInfo(m_nTournamentId, strAlias);
}

// The icon's own selected state is what gets toggled. Without the icon no mode changes, but the
// player list still receives the focus.
void CTalvekLobbyMttSpecific::ToggleHeroEyeMode()
{
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (libzarn::IDisplayObject* pEye = Object(OBJ_EYE_ICON)) {
            const bool bMode = !pEye->GetSelectedState();
            if (m_pTournaments && m_nTournamentId != 0) {
                // The mode is stored before the update message is posted, so a handler that reads
                // it back finds the new value.
                m_pTournaments->SetHeroPlayerEyeMode(m_nTournamentId, bMode);
                Post(GM_KTVPOKER_MTT_LOBBY_DATA_UPDATED);
            }
            pEye->SetSelectedState(bMode);
        }
        if (libzarn::IDisplayObject* pList = Object(OBJ_LIST_PLAYERS))
            pList->SetFocusedState(true);
    }
}

// A phase two target wins over being phase two, the same precedence UpdatePhaseAction uses to pick
// the button's text. Change both together, or the label and the action will disagree.
void CTalvekLobbyMttSpecific::OnPhaseActionClicked()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (m_bHasPhaseTwoTarget && m_llTargetTournament != 0) {
        const CKtvVariant target(static_cast<unsigned long long>(m_llTargetTournament));
        // A detached window sends the message through the root window, an attached one posts it
        // itself. The id travels as an unsigned long long in both cases.
        if (m_bDetached && pBoss)
            pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, target);
        else if (!m_bDetached)
            Post(ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, target);
        return;
    }
    if (!m_bIsPhaseTwo)
        return;
    CKtvVariant setup;
    // Without tags an empty variant is still added, so the key is present either way.
    setup.AddToMap("tags", m_pPhase1ScheduleTags ? *m_pPhase1ScheduleTags : CKtvVariant());
    setup.AddToMap("targetTournamentId", CKtvVariant(static_cast<unsigned long long>(m_nTournamentId)));
    CKtvVariant filter;
    filter.AddToMap("externalFilterSetupData", setup);
    if (pBoss)
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, filter);
    // The attached lobby hides itself once the schedule has been asked for, while a detached
    // window stays open.
    if (!m_bDetached)
        Show(false);
}

void CTalvekLobbyMttSpecific::UpdateHeroRow(bool bEyeMode)
{
    libzarn::IDisplayObject* pRow = Object(OBJ_HERO_ROW);
    if (!pRow)
        return;
    // With the mode off, no provider or an empty list there is nothing to pin, so the row is
    // hidden and its child is kept for later.
    if (!bEyeMode || !m_spPlayersProvider || m_spPlayersProvider->GetCount() == 0) {
        pRow->SetVisible(false);
        return;
    }
    // The child from an earlier call is handed back to the provider, so the row is built once and
    // refilled afterwards.
    const std::shared_ptr<libzarn::IDisplayObject> spChild = pRow->GetChildrenCount() > 0 ? pRow->GetChildAt(0) : nullptr;
    const CKtvVariant& tag = pRow->GetTag();
    // The colour is optional. pColor points into the row's tag, and its null test is passed along
    // with the colour so the provider can tell a configured colour from a missing one.
    const CKtvVariant* pColor = tag.GetType() == CKtvVariant::Type::MAP ? dbread::Find(tag, "itemCustomColor") : nullptr;
    const libzarn::SColor color(dbread::UInt(pColor));
    const std::shared_ptr<libzarn::IDisplayObject> spItem =
        m_spPlayersProvider->SetupExternalItemForHeroPlayer(m_pProfile, spChild, pColor != nullptr, color);
    // An item is added only when the row had no child before, otherwise each refresh would stack
    // another one.
    if (!spChild && spItem)
        pRow->AddChild(spItem, true);
    pRow->SetVisible(true);
}
