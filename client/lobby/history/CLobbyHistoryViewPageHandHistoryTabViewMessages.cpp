// The hand-history tab's framework messages: clicks by sender, the popups' choices with the common refresh, the
// list's notice from the answer's thread, language and deck changes, disconnection and the orientation change.

#include "client/lobby/history/CHistoryViewFilterGamesPopup.h"
#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/lobby/history/HistoryMessageIds.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using Tab = CLobbyHistoryViewPageHandHistoryTabView;

// Routes framework messages to the tab's actions and returns 0 for those it has taken and -1 for
// others, with some passed on to the games popup for its answer. A disconnection is handled even
// while the tab is hidden; the rest needs a visible tab with an object set, which the click
// handlers rely on. Choices of day, game or table type change the filters under the stage lock and
// request the list after releasing it. The two orientation methods form a pair: the first saves
// the view's state and the second restores it on the new objects.
int Tab::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        OnDisconnected();
        return -1;
    }
    if (!m_bVisible || !m_pCurrentSet)
        return -1;
    switch (nMessageId) {
    case libzarn::ZRM_LCLICK_END:
        if (!pSender)
            return -1;
        // A click outside the open popup closes it and is then still handled as an ordinary click,
        // so one tap can close the popup and press a button.
        if (m_upGamesPopup && m_upGamesPopup->GetVisible() &&
            !m_upGamesPopup->IsTouchIsInsideOneTouchCloseLayerItem(pSender))
            m_upGamesPopup->Show(false);
        return OnClick(pSender);
    case libzarn::ZRM_EN_ENTER:
        if (!pSender || pSender != m_pCurrentSet->m_pHandIdInput)
            return -1;
        m_pCurrentSet->m_pHandIdInput->SetFocusedState(false);
        RetrieveHandDetails(-1);
        return 0;
    case libzarn::ZRM_ITEM_SELECTED_CLICKED: {
        if (!pSender || pSender != m_pCurrentSet->m_pHandsList)
            return -1;
        const CKtvVariant* pSelection = dbread::Find(payload, "selection");
        // The range is checked on the 64-bit value before it is narrowed to int. A negative
        // selection must not get through, because RetrieveHandDetails would take it for a search.
        if (dbread::IsNumber(pSelection) && dbread::Int64(pSelection) >= 0 && dbread::Int64(pSelection) <= INT32_MAX)
            RetrieveHandDetails(dbread::Int(pSelection));
        return 0;
    }
    case talveklobby::GM_KTVPOKER_HAND_HISTORY_LIST_UPDATED:
        if (!pSender)
            return -1;
        // An open popup gets the new games at once; a closed one is brought up to date by
        // OpenGamesPopup.
        if (m_upGamesPopup && m_upGamesPopup->GetVisible() && m_spProvider)
            m_upGamesPopup->UpdatedGamesList(m_spProvider->GetRefrerences());
        if (m_pCurrentSet->m_pWaitingContainer && m_pCurrentSet->m_pWaitingContainer->GetVisible())
            HideWaitingScreen();
        return 0;
    case talveklobby::GM_KTVPOKER_HISTORY_DATE_SELECTED:
        if (!pSender || !dbread::IsNumber(&payload))
            return -1;
        OnDaySelected(dbread::UInt64(&payload));
        return 0;
    case talveklobby::GM_KTVPOKER_HISTORY_GAME_FILTER_SELECTED:
        if (!pSender)
            return -1;
        // The tab acts first, reading the choice from the popup, and the popup sees the message
        // afterwards.
        OnGameFilterSelected();
        return PassToGamesPopup(pSender, nMessageId, payload);
    case talveklobby::GM_KTVPOKER_HISTORY_TABLE_TYPE_SELECTED:
        if (!pSender)
            return -1;
        if (dbread::IsNumber(&payload))
            OnTableTypeSelected(dbread::Int(&payload));
        return PassToGamesPopup(pSender, nMessageId, payload);
    case libzarn::ZRM_LANGUAGE_CHANGED:
        if (pSender)
            return -1;
        {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            UpdateFilterLabels();
        }
        return PassToGamesPopup(pSender, nMessageId, payload);
    case ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED:
        if (pSender)
            return -1;
        if (m_spProvider)
            m_spProvider->NotifyObserversOnChanged();
        // The header's card images depend on the current deck, so they are set again along with
        // the list's notice.
        SetupHandDetailsViewHeader();
        return PassToGamesPopup(pSender, nMessageId, payload);
    default:
        return -1;
    }
}

// Without a popup the message counts as not taken.
int Tab::PassToGamesPopup(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    return m_upGamesPopup ? m_upGamesPopup->OnMessage(pSender, nMessageId, payload) : -1;
}

// Compares the sender with the tab's buttons in turn. The sender is never null here, so a button
// the layout lacks, held as null, cannot match by accident.
int Tab::OnClick(libzarn::IDisplayObject* pSender)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (pSender == set.m_pDetailsCloseButton) {
        {
            // One lock spans both steps, so the details do not vanish before the list is back.
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            HideHandDetailsView();
            SetListVisible(true);
        }
        return PassToGamesPopup(pSender, libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    if (const int nDetails = OnDetailsClick(pSender); nDetails == 0)
        return 0;
    if (pSender == set.m_pSearchButton) {
        RetrieveHandDetails(-1);
        return 0;
    }
    if (pSender == set.m_pWaitingContainer) {
        // A tap dismisses a message, but not the wait for a running details request.
        if (!m_bDetailsInProgress)
            HideWaitingScreen();
        return 0;
    }
    if (pSender == set.m_pFilterGameButton) {
        // With a single entry there is nothing to choose, so the popup stays closed.
        if (m_spProvider && m_spProvider->GetReferencesCount() > 1)
            OpenGamesPopup();
        return 0;
    }
    // The popup shown for this is reached by a posted message; its choice returns as
    // GM_KTVPOKER_HISTORY_TABLE_TYPE_SELECTED.
    if (pSender == set.m_pTableTypeButton && m_pTableTypesList) {
        CKtvVariant message;
        message.AddToMap("tableTypes", *m_pTableTypesList);
        message.AddToMap("preselectedIndex", static_cast<int>(m_nTableType));
        m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_TABLE_TYPE_POPUP_SHOW, message);
        return 0;
    }
    if (pSender == set.m_pFilterDayButton) {
        CKtvVariant message;
        message.AddToMap("preselectedDate", static_cast<unsigned long long>(m_uSelectedDate));
        m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_CALENDAR_POPUP_SHOW, message);
        return 0;
    }
    // A header's place in the vector is the column number handed to OnSortHeaderClick, so the
    // vector's order must match the columns.
    for (size_t i = 0; i < set.m_vecSortableHeaders.size(); ++i)
        if (pSender == set.m_vecSortableHeaders[i]) {
            OnSortHeaderClick(i);
            return 0;
        }
    return PassToGamesPopup(pSender, libzarn::ZRM_LCLICK_END, CKtvVariant());
}

// The popup is created on first use and kept. The caller must have checked m_spProvider, which is
// used here without a test.
void Tab::OpenGamesPopup()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!m_upGamesPopup) {
        auto upPopup = std::make_unique<CHistoryViewFilterGamesPopup>();
        upPopup->SetParentView(m_pCurrentSet->m_pRoot);
        std::shared_ptr<libzarn::IDisplayObject> spContainer =
            m_pStage->GetDisplayObjectPtr(TKtvString<char>("historyViewFilterGamesPopup"), m_pCurrentSet->m_pRoot);
        // A failed creation destroys the local popup and leaves the member null, so the next click
        // tries again.
        if (!upPopup->Create(spContainer, nullptr))
            return;
        m_upGamesPopup = std::move(upPopup);
    }
    m_upGamesPopup->UpdatedGamesList(m_spProvider->GetRefrerences());
    m_upGamesPopup->Show(true);
}

// Both callers hold the stage lock. The result says whether a list request makes sense; the
// callers send it only after their lock has ended.
bool Tab::CommonRefresh()
{
    if (m_pCurrentSet->m_pHandIdInput)
        m_pCurrentSet->m_pHandIdInput->SetText("");
    SetListVisible(true);
    UpdateFilterLabels();
    return m_spProvider && m_pCurrentSet->m_pHandsList;
}

// A new day starts from the default view: details closed, search box emptied, and sorting back to
// the first column in normal direction.
void Tab::OnDaySelected(uint64_t uDate)
{
    bool bRequest = false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        HideHandDetailsView();
        m_uSelectedDate = uDate;
        if (m_upGamesPopup)
            ResetGameFilter();
        if (m_pCurrentSet->m_pHandIdInput)
            m_pCurrentSet->m_pHandIdInput->SetText("");
        // Switches off the indicator of the old sort column, so it must come before the sort is
        // set to column 0.
        SetIndicator(m_uSortColumnIndex, false);
        m_bSortReversed = false;
        SetupSortByColumn(0);
        SetListVisible(true);
        bRequest = m_spProvider && m_pCurrentSet->m_pHandsList;
        if (bRequest)
            m_spProvider->SetSortParameters(m_nSortValue, false);
        UpdateFilterLabels();
    }
    if (bRequest)
        RequestHandsList();
}

void Tab::OnGameFilterSelected()
{
    bool bRequest = false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        HideHandDetailsView();
        // Without a popup the filter falls back to 0.
        m_nGameFilter = m_upGamesPopup ? m_upGamesPopup->GetSelectedFilterValue() : 0;
        bRequest = CommonRefresh();
    }
    if (bRequest)
        RequestHandsList();
}

void Tab::OnTableTypeSelected(int32_t nTableType)
{
    bool bRequest = false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        HideHandDetailsView();
        // The game filter belongs to a table type, so a change of type resets it. Choosing the
        // same type again keeps the filter but still requests the list anew.
        if (nTableType != m_nTableType) {
            ResetGameFilter();
            m_nTableType = nTableType;
        }
        bRequest = CommonRefresh();
    }
    if (bRequest)
        RequestHandsList();
}

// Forgets the stored hand and its text, so that RetrieveHandDetails cannot show them again from
// memory after a new login, and drops the provider's cached data. It works without an object set
// too, as HideHandDetailsView checks for one.
void Tab::OnDisconnected()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_nSelectedPosition = -1;
    m_strDetailsText.clear();
    m_storedHand.Reset();
    m_uSelectedDate = 0;
    if (m_spProvider)
        m_spProvider->ClearCachedData();
    HideHandDetailsView();
    m_bSortReversed = false;
    m_uSortColumnIndex = 0;
    m_nSortValue = 0;
}

// Saves what the player sees before the display objects are exchanged.
void Tab::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible && m_pCurrentSet) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        __SDisplayObjectsSet__& set = *m_pCurrentSet;
        set.m_pRoot->SetVisible(false);
        // Detaches the old list from the provider, which OnOrientationChanged then gives to the
        // new one.
        if (set.m_pHandsList)
            set.m_pHandsList->SetDataProvider(nullptr);
        // The flags must be read before the two hide calls below, or details and waiting screen
        // would be recorded as hidden and not come back.
        m_bSavedListVisible = set.m_pHandsList && set.m_pHandsList->GetVisible();
        m_bSavedDetailsVisible = set.m_pDetailsView && set.m_pDetailsView->GetVisible();
        m_bSavedWaitingVisible = set.m_pWaitingContainer && set.m_pWaitingContainer->GetVisible();
        m_strSavedWaitingText = m_bSavedWaitingVisible && set.m_pWaitingText ? set.m_pWaitingText->GetText()
                                                                             : TKtvString<char>();
        m_bSavedAnimationPlaying =
            m_bSavedWaitingVisible && set.m_pWaitingAnimation && set.m_pWaitingAnimation->IsPlaying();
        HideHandDetailsView();
        HideWaitingScreen();
        if (set.m_pHandIdInput) {
            m_strSavedSearchText = set.m_pHandIdInput->GetText();
            m_bSavedSearchFocus = set.m_pHandIdInput->GetFocusedState();
            set.m_pHandIdInput->SetFocusedState(false);
        }
    }
    // The popup is told even if the tab is hidden, since it keeps objects of its own.
    if (m_upGamesPopup)
        m_upGamesPopup->OnBeforeOrientationChanged(eOrientation);
}

// The stage pointers are renewed even for a hidden tab, so later calls do not use the old stage.
// The saved state is applied only to a visible one.
void Tab::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    m_weakStage.Set(pStage);
    if (m_bVisible) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        // The old layout subscription ends before the objects are assigned, and a new one is made
        // afterwards on the new stage.
        m_spLayoutListener.reset();
        AssignObjects(pStage, eOrientation);
        SubscribeToStageLayoutRecalculatedEvent(pStage);
        if (m_pCurrentSet) {
            __SDisplayObjectsSet__& set = *m_pCurrentSet;
            UpdateFilterLabels();
            if (m_spProvider)
                m_spProvider->NotifyOrientationChanged(static_cast<int>(eOrientation));
            if (set.m_pHandsList) {
                // With a separate details area the list is always visible, even if the former
                // layout had hidden it behind the details.
                set.m_pHandsList->SetVisible(m_bSavedListVisible || set.m_bSeparatedDetails);
                set.m_pHandsList->SetDataProvider(m_spProvider);
            }
            ShowStoredDetailsText();
            // Comes after the list's visibility is set, because ShowHandDetailsView hides the list
            // again in a layout where both share one place.
            if (m_bSavedDetailsVisible)
                ShowHandDetailsView();
            else
                HideHandDetailsView();
            if (m_bSavedWaitingVisible)
                ShowWaitingScreen(m_strSavedWaitingText, m_bSavedAnimationPlaying);
            else
                HideWaitingScreen();
            if (set.m_pHandIdInput) {
                set.m_pHandIdInput->SetText(m_strSavedSearchText);
                set.m_pHandIdInput->SetFocusedState(m_bSavedSearchFocus);
            }
            // The root was hidden before the change and is shown last, when its contents are
            // complete.
            set.m_pRoot->SetVisible(true);
        }
    }
    if (m_upGamesPopup) {
        // The parent is set before the popup handles the change, so that it works with the new
        // root, or with null if there is no object set.
        m_upGamesPopup->SetParentView(m_pCurrentSet ? m_pCurrentSet->m_pRoot : nullptr);
        m_upGamesPopup->OnOrientationChanged(eOrientation, pStage);
    }
}
