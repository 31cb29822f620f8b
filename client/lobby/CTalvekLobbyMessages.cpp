// The lobby module's message handler: the order of the checks, the tables of messages with and without a sender,
// the popups it owns and the one-touch close layer's bookkeeping.

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "client/lobby/CTalvekLobby.h"

#include "client/ui/jurisdiction/CRGInterventionWebView.h"
#include "client/ui/operator/COperatorWebUIView.h"
#include "client/lobby/CWebLoginUI.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPage.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/history/CHistoryViewFilterCalendarPopup.h"
#include "client/lobby/history/CHistoryViewFilterTableTypeSelectorPopup.h"
#include "client/lobby/history/HistoryMessageIds.h"
#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/log/CClientLog.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"
#include "pokerlib/table/onewindow/IKtvRealityCheckOriginPopup.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/table/onewindow/IKtvPriorityErrorsBox.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/ui/widgets/CKtvGenericCIPWidgetCtrl.h"
#include "pokerlib/ui/status/CKtvDisconnectionView.h"

using namespace talveklobby;

namespace {

using Str = TKtvString<char>;
namespace dbread = ktvpokerlib::dbread;

// Scans the short list from its start and stops at the first match; an empty list gives false. The
// message tables use it for groups of ids that share one treatment and would otherwise need a row
// of case labels.
bool IsOneOf(int nId, std::initializer_list<int> ids)
{
    for (int n : ids) {
        if (n == nId)
            return true;
    }
    return false;
}

// An integer id of at most nMax: integer kinds only, never negative.
std::optional<uint64_t> IntegerId(const CKtvVariant* pValue, uint64_t nMax)
{
    // A missing value is treated as an unusable one, so callers may pass the result of a map
    // look-up straight in without testing it first.
    if (!pValue)
        return std::nullopt;
    const auto t = pValue->GetType();
    // Unsigned 64-bit values get a branch of their own because the signed path below could not
    // hold those above INT64_MAX. With nMax = UINT32_MAX, 4294967295 is returned and 4294967296
    // gives nothing.
    if (t == CKtvVariant::Type::UINT64) {
        const uint64_t n = pValue->AsUInt64();
        return n <= nMax ? std::optional<uint64_t>(n) : std::nullopt;
    }
    if (t == CKtvVariant::Type::FLOAT || t == CKtvVariant::Type::DOUBLE) {
        // JSON numbers are reals: a whole one is an id.
        const double d = pValue->AsDouble();
        // Refuses NaN, infinities, fractions and negative numbers before the cast below. 7.0
        // equals its truncation and becomes 7; 7.5 truncates to 7, differs from itself and gives
        // nothing; -1.0 fails the sign test.
        if (!std::isfinite(d) || std::trunc(d) != d || d < 0 || d > static_cast<double>(nMax))
            return std::nullopt;
        return static_cast<uint64_t>(d);
    }
    // The kinds are compared by their order in the enumeration, so BYTE to INT64 has to remain an
    // unbroken run of integer kinds. A kind outside that run, other than those dealt with above,
    // is no id.
    if (t < CKtvVariant::Type::BYTE || t > CKtvVariant::Type::INT64)
        return std::nullopt;
    const int64_t n = pValue->AsInt64();
    // The sign is tested before the cast: -1 turned into an unsigned value would be
    // 18446744073709551615 and would pass a limit of UINT64_MAX.
    if (n < 0 || static_cast<uint64_t>(n) > nMax)
        return std::nullopt;
    return static_cast<uint64_t>(n);
}

} // namespace

// Decides whether and when a message is handled, before any lobby lock is taken; the handling
// itself is in HandleMessage. The result is 0 for a message that was taken and -1 for one that was
// not. The gates depend on their order, since each later one relies on the sender as the earlier
// ones left it.
int CTalvekLobby::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Once closing, the lobby swallows whatever still arrives by answering 0, so no handler works
    // on views that are being taken down.
    if (m_bClosing)
        return 0;
    if (m_bStartFailed)
        return -1;
    // Has to come before the two gates below: with the sender dropped, a link's request is no
    // longer judged by the stage it was sent to, and it can be held like any other message without
    // a sender.
    if (IsRequestToThePrimaryStage(pSender, nMessageId))
        pSender = nullptr;
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    // The atomic flag is read first so that, once start-up is over, messages do not touch the
    // hold's mutex. A held message is answered -1, as if not taken, although the lobby will handle
    // it later.
    if (!pSender && m_bHolding.load() && HoldUntilLaidOut(nMessageId, payload))
        return -1;
    return HandleMessage(pSender, nMessageId, payload);
}

// Offers the message in turn to the base, the box answers, the asset notices, the sender or
// no-sender table and the carousel, and stops at the first that takes it. It is entered from
// OnMessage and, for messages held during start-up, from HandleHeldMessages with a null sender.
int CTalvekLobby::HandleMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // A casino game's launch makes the game's window, which takes the windows' and the modules manager's locks: the
    // casino lobby's page posts it, and it runs here before any of the lobby's locks.
    if (nMessageId == CCIPLobbyViewGenericGamesPage::ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH_POSTED && pSender) {
        void* pService = nullptr;
        if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerCIPService::IID, &pService))
            ktvpokerlib::CKtvPokerTableCIPWidgetCtrl::LaunchPostedGame(
                static_cast<ktvpokerlib::IKtvPokerCIPService*>(pService), payload);
        // The launch counts as handled even when the service could not be found, so a posted
        // launch goes no further than this point.
        return 0;
    }
    // The base handles its messages before the lobby's lock is taken; whatever it recognises does
    // not reach the lobby's own tables.
    if (HandleBaseMessage(pSender, nMessageId, payload) != BASE_MESSAGE_NOT_HANDLED)
        return 0;
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    // Tested a second time because another thread may have started the closing while this one was
    // waiting for the lock.
    if (m_bClosing)
        return 0;
    // Answers of the lobby's own boxes count only when they come from the main stage as a map with
    // two INT values. {"box": 2, "button": 1} reaches OnBoxAnswer as the logout question with
    // button 1; anything malformed falls through to the ordinary tables.
    if (nMessageId == ZRM_TALVEK_LOBBY_BOX_ANSWER && pSender == m_pMainStage) {
        const CKtvVariant* pBox = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("box") : nullptr;
        const CKtvVariant* pButton = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("button") : nullptr;
        if (pBox && pButton && pBox->GetType() == CKtvVariant::Type::INT && pButton->GetType() == CKtvVariant::Type::INT) {
            OnBoxAnswer(pBox->AsInt(), pButton->AsInt());
            return 0;
        }
    }
    // Asked before the sender is looked at, so the loading helper's end notice works whether or
    // not it comes with a sender.
    bool bConsumed = HandleAssetsNotice(nMessageId, payload);
    if (!bConsumed)
        bConsumed = pSender ? HandleWithSender(pSender, nMessageId, payload) : HandleWithoutSender(nMessageId, payload);
    // Every message that nothing took goes to the carousel.
    if (!bConsumed && m_spCarouselHandler)
        bConsumed = m_spCarouselHandler->OnMessage(pSender, nMessageId, payload) == 0;
    if (bConsumed)
        return 0;
    // This request and the login view request below have no entry in the sender table, so they are
    // acted on here, after the carousel has declined them. Both need a sender.
    if (pSender && nMessageId == ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST) {
        CloseModule();
        return 0;
    }
    if (pSender && nMessageId == ZRM_KTVPOKERLIB_LOBBY_LOGIN_VIEW_REQUEST) {
        // The first-login view goes away before the login view appears, so that the two are not on
        // show together.
        ShowView(FIRST_LOGIN_VIEW, false);
        ShowLoginView(true);
        return 0;
    }
    return -1;
}

bool CTalvekLobby::HoldUntilLaidOut(int nMessageId, const CKtvVariant& payload)
{
    // What brings the layouts about is never held.
    using Helper = ktvpokerlib::CCachedAssetsLoadingHelper;
    // The hold ends only after the layouts are made, and these messages lead there; holding one of
    // them would make the start-up wait for itself. The exit request and the end of a module also
    // pass, so that the application can still be closed while it loads.
    if (IsOneOf(nMessageId, {ZRM_ASSETS_LOAD_COMPLETED, ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED,
                             Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED,
                             Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED,
                             Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE, ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_READY,
                             ZRM_GAME_MODULE_DESTROYED, ZRM_KTVPOKERLIB_APP_EXIT_REQUEST}))
        return false;
    // These answers begin the hold. A profile change that arrives before the first of them is
    // handled at once; the same change arriving after it is queued behind it, so the login is
    // still handled first.
    const bool bAnswer = IsOneOf(nMessageId, {ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED, ZRM_KTVPOKERLIB_LOGIN_ERROR,
                                              ZRM_KTVPOKERLIB_REGISTRATION_NEEDED,
                                              ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED,
                                              ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN,
                                              ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED,
                                              ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE,
                                              ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED});
    std::lock_guard<std::mutex> lock(m_mutexHeld);
    // The flag is read again under the mutex because HandleHeldMessages clears it under the same
    // mutex. Without this second look, a message could be queued just after the last drain and
    // stay there unhandled.
    if (!m_bHolding || (!bAnswer && !m_bLoginAnswered))
        return false;
    m_bLoginAnswered = true;
    m_vecHeld.emplace_back(nMessageId, payload);
    return true;
}

void CTalvekLobby::HandleHeldMessages()
{
    // Drained until empty: a message held on another thread meanwhile still comes before the hold ends.
    for (;;) {
        // The queue is swapped out under the mutex and worked through without it. A handler may
        // cause further messages to reach HoldUntilLaidOut, which locks the same non-recursive
        // mutex and would block if it were still held here.
        std::vector<std::pair<int, CKtvVariant>> vecHeld;
        {
            std::lock_guard<std::mutex> lock(m_mutexHeld);
            // Finding the queue empty and ending the hold are one step under the mutex. A message
            // from another thread is therefore either queued before this test and drained, or sees
            // the hold ended and is handled directly.
            if (m_vecHeld.empty()) {
                m_bHolding = false;
                return;
            }
            vecHeld.swap(m_vecHeld);
        }
        for (const auto& [nMessageId, payload] : vecHeld) {
            // A held message may itself close the lobby; the remaining ones are then dropped. The
            // hold flag stays set in that case, which no longer matters because OnMessage returns
            // earlier for a closing lobby.
            if (m_bClosing)
                return;
            // Calls HandleMessage and not OnMessage: the hold is still on, so OnMessage would put
            // the message back into the queue and this loop would not end. The null sender is
            // right because only messages without one are held.
            HandleMessage(nullptr, nMessageId, payload);
        }
    }
}

void CTalvekLobby::ShowPendingWelcomeScreen()
{
    // Called both after the layouts are made and after the start-up messages are done; whichever
    // comes last finds all three flags set. The temporary variant is needed because
    // ShowWelcomeScreen resets m_varWelcomePending before it reads its payload, and a reference to
    // the member would then be empty.
    if (m_bWelcomePending && m_bLayoutsCreated && m_bAllSetAfterLogin)
        ShowWelcomeScreen(CKtvVariant(m_varWelcomePending));
}

bool CTalvekLobby::IsRequestToThePrimaryStage(libzarn::IDisplayObject* pSender, int nMessageId) const
{
    // Links are addressed to the root window's primary stage, which stays the start-up's until the lobby has loaded:
    // what a link may ask of the lobby (the welcome screen, a cash table, a tournament lobby) is the lobby's all the
    // same.
    const bool bLinkRequest = IsOneOf(nMessageId, {GM_KTVPOKER_WELCOME_SCREEN_SHOW, ZRM_KTVPOKERLIB_OPEN_CASH_TABLE,
                                                   ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY});
    // Other messages keep their sender even when it is the primary stage. Without a root window
    // there is no stage to compare with, and the request is treated like any other.
    if (!bLinkRequest || !pSender || !m_pRootWindow)
        return false;
    libzarn::IStage* pPrimary = m_pRootWindow->GetPrimaryStage();
    // Both pointers are compared as IDisplayObject, the type of the sender, so the comparison is
    // about the same object seen through the same base.
    return pPrimary && static_cast<libzarn::IDisplayObject*>(pPrimary) == pSender;
}

// Accepts an end notice only when its payload is the address of the lobby's current loading
// helper; a notice of another or an earlier helper is left to the other handlers. The address is
// compared and not followed, so it does no harm if that helper is gone.
bool CTalvekLobby::HandleAssetsNotice(int nMessageId, const CKtvVariant& payload)
{
    using Helper = ktvpokerlib::CCachedAssetsLoadingHelper;
    if (nMessageId != Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED &&
        nMessageId != Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED &&
        nMessageId != Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE)
        return false;
    // The loading helper's own end notice (posted to the main stage), the moment of the transaction's 4099.
    if (!m_pCachedAssetsLoadingHelper || payload.GetType() != CKtvVariant::Type::VOID_P ||
        payload.AsVoidP() != m_pCachedAssetsLoadingHelper.get())
        return false;
    // A canceled load is logged and then goes the same way as a finished one, so the start-up
    // carries on and does not wait for assets that will not come.
    if (nMessageId == Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED)
        CClientLog::GetInstance().Write("Loading the lobby's assets was canceled");
    OnAssetsLoadingCompleted();
    return true;
}

// Compares the sender with one named object of the current stage's record, chosen through the
// member pointer. The record holds weak references, so an object that has been destroyed, or was
// not found, matches nothing.
bool CTalvekLobby::IsCurrentObject(libzarn::IDisplayObject* pSender,
                                   std::weak_ptr<libzarn::IDisplayObject> SStageRecord::*pMember) const
{
    if (!m_pCurrentRecord || !pSender)
        return false;
    std::shared_ptr<libzarn::IDisplayObject> spObject = (m_pCurrentRecord->*pMember).lock();
    return spObject && spObject.get() == pSender;
}

// The result says whether the message stops here, not whether something was done. Many cases act
// and still return false so that the carousel sees the message too and OnMessage can report it as
// not taken; changing such a false to true cuts the others off.
bool CTalvekLobby::HandleWithSender(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId == ZRM_STAGE_TIMER) {
        // Timer ticks are accepted from the lobby's own timer object alone; another object's tick
        // is passed on without being acted upon.
        if (pSender != m_pTimerObject)
            return false;
        OnTimer();
        return true;
    }
    if (nMessageId == GM_KTVPOKER_LOBBY_INTERNAL_RESIZE) {
        if (pSender != static_cast<libzarn::IDisplayObject*>(m_pMainStage))
            return false;
        OnStageResize(nullptr);
        return true;
    }
    // A click is settled within this block: one on an object that is none of the three named here
    // returns false at once and does not reach the tables below.
    if (nMessageId == ZRM_LCLICK_END) {
        if (IsCurrentObject(pSender, &SStageRecord::wpMainMenuButton)) {
            ToggleView(MAIN_SLIDE_MENU);
            return true;
        }
        if (IsCurrentObject(pSender, &SStageRecord::wpLogotypeContainer)) {
            // Posted with a null sender so that it comes back through the no-sender table, where
            // the same message hides the buy-in popups and shows the lobby's stages.
            if (m_pMainStage && m_pMainStage->GetWindowDevice())
                m_pMainStage->GetWindowDevice()->PostDisplayObjectMessage(nullptr, ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW,
                                                                          CKtvVariant());
            return true;
        }
        if (IsCurrentObject(pSender, &SStageRecord::wpVersionText)) {
            // The version text asks for the about popup the way any other part of the application would.
            if (m_pMainStage && m_pMainStage->GetWindowDevice())
                m_pMainStage->GetWindowDevice()->PostDisplayObjectMessage(m_pCurrentRecord->wpVersionText.lock(),
                                                                          GM_KTVPOKER_ABOUT_POPUP_SHOW, CKtvVariant());
            return true;
        }
        return false;
    }
    // HandlePopupMessage gives two answers: its return value tells whether it knew the message,
    // and bConsumed whether the message ends there. Only an unknown message goes on to the switch.
    bool bConsumed = false;
    if (HandlePopupMessage(nMessageId, payload, bConsumed))
        return bConsumed;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE:
    case ZRM_KTVPOKERLIB_SNG_BUYIN_DONE:
        HandleBuyInDone(nMessageId, payload);
        return true;
    case ZRM_TALVEK_LOBBY_CREATE_LAYOUTS:
        // The layouts come first because the pending welcome screen is shown only once they exist.
        // Held messages wait until the lobby's lock is released, since HandleMessage runs the
        // base's handling and game launches outside that lock.
        CreateLayouts();
        ShowPendingWelcomeScreen();
        // Before any later message: this delivery ends only after the deferred calls.
        m_mutexLobby.CallOnceReleased([this] { HandleHeldMessages(); });
        return true;
    case ZRM_TALVEK_LOBBY_COMPLIANCE_BAR_SETTLED:
        OnStageResize(nullptr);
        return true;
    case ZRM_TALVEK_LOBBY_LOGOUT_QUESTION: {
        // One open table is enough for the sterner question. The box has two buttons, and its
        // answer returns as a box answer with box 2, where OnBoxAnswer deals with it.
        const bool bActive = m_pTablesManager && m_pTablesManager->GetOpenedTablesCount(false, false) > 0;
        ShowBox(Text(bActive ? "commom.questions.logout_table_active" : "commom.questions.logout_no_active_games"), 2,
                BOX_LOGOUT_QUESTION);
        return true;
    }
    case GM_KTVPOKER_CASH_TICKET_PLAY:
        HandleCashTicketPlay(payload);
        return true;
    case GM_KTVPOKER_CASH_TICKET_REQUEST: {
        // The payload is copied into a variant of its own because the new message is delivered
        // after this handler has returned. The posted message then comes to HandleCashTicketPlay
        // through the case above.
        CKtvVariant copy;
        copy.CopyFrom(payload);
        PostToMainStage(GM_KTVPOKER_CASH_TICKET_PLAY, copy);
        return true;
    }
    case GM_KTVPOKER_SNG_TICKET_REQUEST: {
        // Accepts two forms: {"id": 5} is posted on as 5, and a payload that is not a map is
        // passed on as it is, to be checked when the popup is opened. A map without an id sends an
        // empty payload.
        CKtvVariant out;
        if (payload.GetType() == CKtvVariant::Type::MAP) {
            if (const CKtvVariant* pId = payload.GetFromMap("id")) {
                // A queue id wider than 32 bits would name another queue once cut: nothing is asked for it.
                const std::optional<uint64_t> nId = IntegerId(pId, UINT32_MAX);
                if (!nId)
                    return true;
                out = CKtvVariant(static_cast<uint32_t>(*nId));
            }
        } else {
            out.CopyFrom(payload);
        }
        PostToMainStage(ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, out);
        return true;
    }
    case ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_REQUEST: {
        CKtvVariant copy;
        copy.CopyFrom(payload);
        PostToMainStage(ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW, copy);
        // The request has been passed on as a popup message but is left unconsumed, so the
        // carousel can still react to it.
        return false;
    }
    case ZRM_KTVPOKERLIB_CASINO_WIDGET_EVENT:
        // The widget's selected state chooses which of two messages carries the event on. If the
        // lobby has no such widget, the cast gives null and the event ends here without a
        // follow-up.
        if (auto* pWidget = dynamic_cast<ktvpokerlib::CKtvGenericCIPWidgetCtrl*>(GetView(CASINO_LOBBY_BUTTON).get())) {
            CKtvVariant copy;
            copy.CopyFrom(payload);
            const bool bSelected = pWidget->GetSelectedState();
            PostToMainStage(bSelected ? GM_KTVPOKER_CIP_LOBBY_EVENT : GM_KTVPOKER_CIP_LOBBY_EVENT_UNSELECTED, copy);
        }
        return true;
    case GM_KTVPOKER_DASHBOARD_TOGGLE:
        // The view is looked up only to learn whether it exists: a lobby without this button
        // ignores the toggle. The settings toggle below follows the same rule.
        if (auto spButton = GetView(DASHBOARD_BUTTON))
            PostToMainStage(GM_KTVPOKER_DASHBOARD_VIEW_SHOW, CKtvVariant());
        return false;
    case GM_KTVPOKER_SETTINGS_TOGGLE:
        if (auto spButton = GetView(SETTINGS_BUTTON))
            PostToMainStage(ZRM_KTVPOKERLIB_SETTINGS_POPUP_SHOW, CKtvVariant());
        return false;
    case GM_KTVPOKER_SDI_CHILD_VIEW_SHOWN:
        OnContainerChildViewShown();
        return false;
    case GM_KTVPOKER_OPERATOR_WEB_VIEW_SHOWN:
        return false;
    case GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN:
        // Clears the one-touch layer whatever it has recorded, because no item is named;
        // ForgetShown names its view so that another popup's record is kept. The badge is then set
        // again as the content area's current view wants it.
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, nullptr);
        ApplyTheCurrentViewsAvatarSettings();
        return false;
    case ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_SHOWN:
        RecordShown(NOTIFICATIONS_LIST_POPUP);
        return false;
    case ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_HIDDEN:
        ForgetShown(NOTIFICATIONS_LIST_POPUP);
        return false;
    case ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED:
        RecordShown(BALANCE_POPUP);
        return false;
    case ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN:
        ForgetShown(BALANCE_POPUP);
        return false;
    case ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_OPENED:
        RecordShown(IDENTITY_QUICK_SELECTOR);
        return false;
    case ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_CLOSED:
        // Only the badge's own popup is forgotten: the popup that closed it by taking its place (the balance
        // popup opened meanwhile) stays recorded, and open.
        ForgetShown(IDENTITY_QUICK_SELECTOR);
        return false;
    case ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN:
        HideIdentitySelectorUnlessTheCurrentViewWantsIt();
        return false;
    case ZRM_KTVPOKERLIB_COMPLIANCE_BAR_SHOWN:
    case ZRM_KTVPOKERLIB_COMPLIANCE_BAR_HIDDEN:
        OnStageResize(nullptr);
        return true;
    case ZRM_KTVPOKERLIB_LOBBY_SLIDE_MENU_HIDDEN:
    case ZRM_KTVPOKERLIB_LOBBY_SLIDE_MENU_SHOWN:
        return false;
    case GM_KTVPOKER_WELCOME_SCREEN_HIDE:
        ShowView(WELCOME_SCREEN, false);
        return false;
    case GM_KTVPOKER_LEGEND_POPUP_HIDDEN:
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, nullptr);
        return true;
    case GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_SHOWN:
        RecordShown(CALENDAR_POPUP);
        return true;
    case GM_KTVPOKER_HISTORY_VIEW_FILTER_CALENDAR_POPUP_HIDDEN:
        ForgetShown(CALENDAR_POPUP);
        return true;
    case GM_KTVPOKER_HISTORY_VIEW_FILTER_TABLE_TYPE_SELECTOR_POPUP_SHOWN:
        RecordShown(TABLE_TYPE_POPUP);
        return true;
    case GM_KTVPOKER_HISTORY_VIEW_FILTER_TABLE_TYPE_SELECTOR_POPUP_HIDDEN:
        ForgetShown(TABLE_TYPE_POPUP);
        return true;
    default:
        break;
    }
    // The same ids are listed at the end of HandleWithoutSender, so that the lobby comes forward
    // whether or not the message has a sender; the two lists have to be kept alike. The window is
    // raised only when there is no one-window mode.
    if (IsOneOf(nMessageId, {110209, 110210, 110251, 110252, 110253, 110254, 110277, 110321, 110322, 110323})) {
        ShowGameModuleStages(true);
        if (!m_spOneWindow)
            BringWindowToFront();
        return false;
    }
    // The French information popups' shown and hidden notices: the shown one is the one-touch layer's item.
    if (IsOneOf(nMessageId, {110264, 110287})) {
        // The two ids tested above are the shown notices, and the next block has their hidden
        // counterparts: 110264 records the time limit popup and 110265 forgets it, while 110287
        // and 110288 do the same for the interdiction popup.
        RecordShown(nMessageId == 110264 ? TIME_LIMIT_POPUP : INTERDICTION_POPUP);
        return true;
    }
    if (IsOneOf(nMessageId, {110265, 110288})) {
        ForgetShown(nMessageId == 110265 ? TIME_LIMIT_POPUP : INTERDICTION_POPUP);
        return true;
    }
    // These may come with a sender as well, yet their handling does not depend on it, so the one
    // implementation in the no-sender table serves both.
    if (IsOneOf(nMessageId, {ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, ZRM_KTVPOKERLIB_CASINO_GAMES_UPDATED}))
        return HandleWithoutSender(nMessageId, payload);
    return false;
}

bool CTalvekLobby::HandlePopupMessage(int nMessageId, const CKtvVariant& payload, bool& bConsumed)
{
    // A known message is taken as consumed unless its case says otherwise. The cases that clear
    // the flag have done their work but let the message travel on; the default clears it and also
    // returns false, so the caller goes on to its own table.
    bConsumed = true;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_TOGGLE:
        // The popup is made first because ToggleView looks up existing views only and would do
        // nothing on the first request.
        if (EnsurePopup(NOTIFICATIONS_LIST_POPUP))
            ToggleView(NOTIFICATIONS_LIST_POPUP);
        return true;
    case ZRM_KTVPOKERLIB_TIME_LIMIT_POPUP_SHOW:
        if (EnsurePopup(TIME_LIMIT_POPUP))
            ShowView(TIME_LIMIT_POPUP, true);
        bConsumed = false;
        return true;
    case ZRM_KTVPOKERLIB_INTERDICTION_POPUP_SHOW:
        if (EnsurePopup(INTERDICTION_POPUP))
            ShowView(INTERDICTION_POPUP, true);
        bConsumed = false;
        return true;
    case ZRM_KTVPOKERLIB_REALITY_CHECK_NL:
        // Left alone in one-window mode and for a request id that is zero or negative. The false
        // marks this as the reality check that is not periodic; the other message, in the
        // no-sender table, passes true.
        if (!m_spOneWindow && dbread::Int64(&payload) > 0)
            ShowRealityCheckNlPopup(dbread::Int64(&payload), false);
        bConsumed = false;
        return true;
    case ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW:
        if (EnsurePopup(BALANCE_POPUP))
            ShowView(BALANCE_POPUP, true);
        return true;
    case ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDE:
        // Hiding does not go through EnsurePopup, so a popup that was not opened yet is not
        // created just to be hidden.
        ShowView(BALANCE_POPUP, false);
        return true;
    case ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW:
    case ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW:
    case ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW:
    case ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW:
        OpenBuyInPopup(nMessageId, payload);
        return true;
    case GM_KTVPOKER_CALENDAR_POPUP_SHOW:
        if (auto spView = EnsurePopup(CALENDAR_POPUP)) {
            // The parameters are set before the popup is shown, so it appears with the values of
            // this request and not with those of the last one.
            if (auto* pCalendar = dynamic_cast<CHistoryViewFilterCalendarPopup*>(spView.get()))
                pCalendar->SetShowParams(payload);
            ShowView(CALENDAR_POPUP, true);
        }
        return true;
    case GM_KTVPOKER_ABOUT_POPUP_SHOW:
        if (EnsurePopup(APP_ABOUT_POPUP))
            ShowView(APP_ABOUT_POPUP, true);
        return true;
    case GM_KTVPOKER_LEGEND_POPUP_SHOW:
        if (EnsurePopup(LEGEND_POPUP)) {
            // An empty payload leaves the tournament of the legend unchanged and only shows it.
            if (auto* pLegend = dynamic_cast<CLobbyMttSpecificLegendView*>(GetView(LEGEND_POPUP).get());
                pLegend && payload.GetType() != CKtvVariant::Type::NONE)
                pLegend->SetTournamentId(payload.AsUInt64());
            ShowView(LEGEND_POPUP, true);
            // Recorded here because the sender table has a case for the legend's hidden notice but
            // none for a shown one; without this call the one-touch layer would not learn of the
            // popup.
            RecordShown(LEGEND_POPUP);
        }
        return true;
    case GM_KTVPOKER_CONTEXT_MENU_TOGGLE:
        ToggleView(BOTTOM_BAR_CONTEXT_MENU);
        return true;
    case GM_KTVPOKER_SLIDE_MENU_TOGGLE:
        ToggleView(EMBEDDED_SLIDE_MENU);
        return true;
    case GM_KTVPOKER_TABLE_TYPE_POPUP_SHOW:
        if (auto spView = EnsurePopup(TABLE_TYPE_POPUP)) {
            if (auto* pTableTypes = dynamic_cast<CHistoryViewFilterTableTypeSelectorPopup*>(spView.get()))
                pTableTypes->SetShowParams(payload);
            ShowView(TABLE_TYPE_POPUP, true);
        }
        return true;
    case GM_KTVPOKER_WELCOME_SCREEN_SHOW:
        ShowWelcomeScreen(payload);
        bConsumed = false;
        return true;
    default:
        bConsumed = false;
        return false;
    }
}

void CTalvekLobby::ShowWelcomeScreen(const CKtvVariant& payload)
{
    // A request that comes before the lobby is laid out and all set after the login (a link given at start-up)
    // waits for that moment; the newest one is kept.
    if (!m_bLayoutsCreated || !m_bAllSetAfterLogin) {
        // Overwrites an earlier waiting request: of two links that arrive before the lobby is
        // ready, the second one is shown.
        m_varWelcomePending = payload;
        m_bWelcomePending = true;
        return;
    }
    // Cleared before the screen is shown, so ShowPendingWelcomeScreen does not show the same
    // request a second time.
    m_bWelcomePending = false;
    m_varWelcomePending = CKtvVariant();
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView = EnsurePopup(WELCOME_SCREEN);
    if (auto* pScreen = dynamic_cast<CTalvekWelcomeScreen*>(spView.get())) {
        pScreen->SetShowParams(payload);
        pScreen->Show(true);
    }
}

bool CTalvekLobby::HandleWithoutSender(int nMessageId, const CKtvVariant& payload)
{
    bool bConsumed = false;
    // Table opening is asked first, and its messages do not reach the switch. As with the popups,
    // the return value means known and bConsumed means finished.
    if (HandleTableOpening(nMessageId, payload, bConsumed))
        return bConsumed;
    switch (nMessageId) {
    case ZRM_ASSETS_LOAD_COMPLETED:
        // Recognises the end of a direct load by its transaction. The number is -1 while none is
        // running, and the test for a positive one keeps that from being cast to a huge unsigned
        // value. A payload that is no integer gives an empty optional, which equals no number.
        if (m_llDirectTransaction > 0 && IntegerId(&payload, INT64_MAX) == static_cast<uint64_t>(m_llDirectTransaction)) {
            // Reset before the completion, so a repeated notice with the same number no longer
            // matches this branch.
            m_llDirectTransaction = -1;
            OnAssetsLoadingCompleted();
            return true;
        }
        if (m_pCachedAssetsLoadingHelper && payload.GetType() == CKtvVariant::Type::INT64 &&
            payload.AsInt64() > 0 && payload.AsInt64() == m_pCachedAssetsLoadingHelper->GetTransactionId()) {
            OnAssetsLoadingCompleted();
            return true;
        }
        return false;
    case ZRM_GAME_MODULE_DESTROYED:
        CheckCloseWhenLastModule();
        return false;
    case ZRM_KTVPOKERLIB_APP_EXIT_REQUEST:
        CheckCloseWhenLastModule();
        return false;
    case ZRM_KTVPOKERLIB_HIDE_LOGIN_VIEW:
        ShowLoginView(false);
        // The count comes later, when the lobby's lock has been released, because the modules
        // manager takes locks of its own. With two modules the lobby stays; with one or none it
        // asks itself to close and the exit request is settled.
        WithModulesCount([this](size_t nModules) {
            if (nModules > 1)
                return;
            PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
            m_bExitRequested = false;
        });
        return true;
    case ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED:
        // The layouts are made from a message posted to the main stage, not within this delivery;
        // the sender table picks it up, makes them and then releases the held messages.
        PostToMainStage(ZRM_TALVEK_LOBBY_CREATE_LAYOUTS, CKtvVariant());
        return false;
    case ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_READY:
        m_spOneWindow = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
        if (m_spOneWindow) {
            // In one-window mode the lobby gives up its own indicator. Later connection states
            // find no such view through GetView and change nothing here.
            m_mapViews.erase(DISCONNECTED_INDICATOR);
            for (const auto& spStage : {m_spModalLandscape, m_spModalPortrait}) {
                if (!spStage)
                    continue;
                spStage->Lock();
                // Puts the lobby's modal stages just above the work stage: with a work stage at
                // order 10 they get 11. A stage that does not exist for an orientation is skipped.
                spStage->SetLocalZOrder(m_spOneWindow->GetWorkStageZOrder() + 1);
                spStage->Unlock();
            }
        }
        return false;
    case ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED:
        if (m_bLoggedIn)
            ShowIdentitySelectorOnProfileUpdate();
        return false;
    case ZRM_KTVPOKERLIB_TOURNAMENT_REGISTERED:
    case ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTERED:
        ShowBox(Text(nMessageId == ZRM_KTVPOKERLIB_TOURNAMENT_REGISTERED ? "registerButton.registerSuccessMessage"
                                                                         : "registerButton.unregisterSuccessMessage"),
                1);
        return false;
    case ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED: {
        const Str strCode = payload.GetType() == CKtvVariant::Type::MAP ? dbread::String(payload.GetFromMap("errorcode"))
                                                                        : Str();
        const Str strLabel = ("message." + std::string(strCode)).c_str();
        // The label is built from the server's code, so only a code of 1 to 64 characters out of
        // A-Z, 0-9 and the underscore is looked up. "FULL_1" tries "message.FULL_1"; "full",
        // "UNHANDLED" or a code without a label gives the general failure text.
        bool bValidCode = !strCode.empty() && strCode.size() <= 64 && strCode != "UNHANDLED";
        for (char c : std::string(strCode))
            bValidCode = bValidCode && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
        const bool bExists = bValidCode && m_pLangLocalizer && m_pLangLocalizer->IsLabelExists(strLabel);
        ShowBox(bExists ? Text(strLabel.c_str()) : Text("registerButton.unregisterFailedMessage"), 1);
        return false;
    }
    case ZRM_KTVPOKERLIB_TOURNAMENT_CANCELED:
        ShowBox(Text("message.TOURCANCEL"), 1);
        return false;
    case ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED:
        // A code that names no priority error becomes 0, for which OpenPriorityErrorsBox opens
        // nothing.
        if (!m_spOneWindow && payload.GetType() == CKtvVariant::Type::MAP)
            OpenPriorityErrorsBox(PriorityErrorCode(dbread::String(payload.GetFromMap("errorcode"))));
        return false;
    case ZRM_KTVPOKERLIB_PRIORITY_ERROR:
        if (!m_spOneWindow)
            OpenPriorityErrorsBox(1);
        return false;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        OnDisconnected(payload);
        return false;
    case ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        OnLoggedIn();
        return false;
    case ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE:
        if (auto spIndicator = GetView(DISCONNECTED_INDICATOR)) {
            const CKtvVariant* pState = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("state") : nullptr;
            // The indicator is shown for state 4 alone. Another state, a missing one or a payload
            // that is not a map hides it, because an empty optional does not equal 4.
            ShowUnderModalLock(*spIndicator, pState && IntegerId(pState, INT32_MAX) == 4u);
        }
        return false;
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        HandleXmppMessage(payload);
        return false;
    case ZRM_KTVPOKERLIB_LOGIN_ERROR:
        OnLoginFailed(payload);
        return true;
    case ZRM_KTVPOKERLIB_REGISTRATION_NEEDED:
        if (const auto spView = EnsurePopup(FIRST_LOGIN_VIEW)) {
            // The form gets its data before it is shown. After that the lobby reports itself ready
            // although nobody is logged in yet, and the login view makes way for the form.
            if (auto* pFirstLogin = dynamic_cast<ktvpokerlib::CKtvPokerLobbyFirstLoginView*>(spView.get()))
                pFirstLogin->SetRegistrationInitialData(payload);
            ShowView(FIRST_LOGIN_VIEW, true);
        }
        ReportGameModuleReadyToUse();
        ShowLoginView(false);
        return false;
    case ZRM_KTVPOKERLIB_CASINO_GAMES_UPDATED:
        if (const auto spWidget = GetView(CASINO_LOBBY_BUTTON)) {
            using ktvpokerlib::IKtvPokerCIPService;
            void* pService = nullptr;
            const bool bAvailable = CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerCIPService::IID,
                                                                                            &pService) &&
                                    pService && static_cast<IKtvPokerCIPService*>(pService)->IsAvailable();
            // Availability is asked anew at each update, so the button also disappears again when
            // the service is missing or stops being available.
            spWidget->Show(bAvailable);
        }
        return false;
    case ZRM_KTVPOKERLIB_APP_RATING_SHOW:
        if (!m_spOneWindow && EnsurePopup(APP_RATING_VIEW))
            ShowView(APP_RATING_VIEW, true);
        return true;
    case ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED:
        // The start-up messages that follow the token take a while: the player sees the login going on.
        if (auto spPopup = IsValidUserStartupActive() ? GetView(LOGIN_IN_PROGRESS_POPUP) : nullptr)
            ShowUnderModalLock(*spPopup, true);
        return false;
    case ZRM_KTVPOKERLIB_VALID_USER_STARTUP_DONE:
        // The progress popup goes first, then a waiting gift scene is shown. Its flag is cleared
        // only when ShowView succeeds, so a scene that could not be shown remains pending.
        ShowView(LOGIN_IN_PROGRESS_POPUP, false);
        if (m_bGiftScenePending && ShowView(GIFT_SCENE, true))
            m_bGiftScenePending = false;
        // Has to be set before the next call, which shows the waiting welcome screen only when
        // this flag is on.
        m_bAllSetAfterLogin = true;
        ShowPendingWelcomeScreen();
        return false;
    case ZRM_KTVPOKERLIB_COMPLIANCE_BAR_UPDATE:
        if (!m_spOneWindow) {
            // Without the jurisdiction service no bar is required. The bar is then not created,
            // and ShowView merely hides one left from before; the stages are laid out again in
            // both cases, since the bar may have come or gone.
            const bool bRequired = m_pJurisdictionService && m_pJurisdictionService->IsComplianceBarRequired();
            if (bRequired)
                CreateView(COMPLIANCE_BAR_FR, STAGE_KIND_MODAL);
            ShowView(COMPLIANCE_BAR_FR, bRequired);
            OnStageResize(nullptr);
        } else {
            // The one window shows its own bar on this same message, before or after the lobby sees it: the
            // lobby's stages make room for it once every handler has had it.
            PostToMainStage(ZRM_TALVEK_LOBBY_COMPLIANCE_BAR_SETTLED, CKtvVariant());
        }
        return false;

    case ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW:
        // Open purchase popups are closed before the lobby comes forward, so they do not stay over
        // the view that was asked for.
        HideBuyInPopups();
        ShowGameModuleStages(true);
        if (!m_spOneWindow)
            BringWindowToFront();
        return false;
    case ZRM_KTVPOKERLIB_HIDE_LOBBY_STAGES:
        ShowGameModuleStages(false);
        return false;
    case ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION:
        if (const auto spPopup = CreateSystemNotificationPopupUIObject())
            spPopup->AddNotification(payload);
        return true;
    case ZRM_KTVPOKERLIB_LAUNCH_PROMO_GAME:
        LaunchPromotionGame(payload);
        return true;
    case ZRM_KTVPOKERLIB_GIFT_SCENE_SHOW:
        if (const auto spView = EnsurePopup(GIFT_SCENE)) {
            if (auto* pScene = dynamic_cast<ktvpokerlib::CKtvPokerLobbyNewTicketGiftScene*>(spView.get()))
                pScene->SetShowParams(payload);
            // The scene is prepared with its parameters at once but shown only after the start-up
            // messages are done; until then the flag leaves it to the case that ends them.
            if (m_bAllSetAfterLogin)
                ShowView(GIFT_SCENE, true);
            else
                m_bGiftScenePending = true;
        }
        return false;
    case ZRM_KTVPOKERLIB_REALITY_CHECK_NL_ORIGIN:
        if (!m_spOneWindow && dbread::Int64(&payload) > 0)
            ShowRealityCheckNlPopup(dbread::Int64(&payload), true);
        return false;
    case ZRM_KTVPOKERLIB_ZENTRIX_BUY_SELECT: {
        const std::optional<uint64_t> nId = IntegerId(&payload, UINT32_MAX);
        // An id that does not fit 32 bits is dropped without a broadcast, yet the message still
        // counts as consumed. A usable id goes out to the whole application as {"selectGameId":
        // id}.
        if (nId) {
            CKtvVariant out;
            out.AddToMap("selectGameId", static_cast<uint32_t>(*nId));
            Broadcast(ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, out);
        }
        return true;
    }
    case ZRM_KTVPOKERLIB_PROMOTIONS_ITEM_REQUEST: {
        CKtvVariant out;
        out.AddToMap("showProviderItem", dbread::String(&payload));
        PostToMainStage(ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM, out);
        return true;
    }
    case ZRM_TALVEK_RG_INTERVENTION:
        if (!m_spOneWindow)
            ShowInterventionPage(payload);
        return true;
    case GM_KTVPOKER_WELCOME_SCREEN_SHOW:
        // Serves requests without a sender, including links whose sender OnMessage removed;
        // requests with a sender take the same path through HandlePopupMessage.
        ShowWelcomeScreen(payload);
        return false;
    case GM_KTVPOKER_OPEN_URL:
        // On the desktop a page opens outside the client: the operator web view is for the other devices.
        if (m_bLoggedIn && m_eDeviceType != 1)
            ShowOperatorPage(payload);
        return false;
    default:
        break;
    }
    if (IsOneOf(nMessageId, {ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, 110208, 110239, 110240, 110250, 110303})) {
        HideBuyInPopups();
        // Shows the content area for a logged-in player and hides it for anyone else, while the
        // stages are shown either way.
        ShowView(MAIN_SDI_CONTAINER, m_bLoggedIn);
        ShowGameModuleStages(true);
        if (!m_spOneWindow)
            BringWindowToFront();
        return false;
    }
    if (IsOneOf(nMessageId, {110209, 110210, 110251, 110252, 110253, 110254, 110277, 110321, 110322, 110323})) {
        ShowGameModuleStages(true);
        if (!m_spOneWindow)
            BringWindowToFront();
        return false;
    }
    return false;
}

std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CTalvekLobby::EnsurePopup(const char* pszContainerId)
{
    // The SNG buy-in popup is the one popup made without its definition. The id is turned into a
    // string so that its text is compared and not the address of the constant.
    return CreateView(pszContainerId, STAGE_KIND_MODAL, std::string(pszContainerId) != SNG_BUYIN_POPUP);
}

std::shared_ptr<ktvpokerlib::CKtvPokerSystemNotificationsPopup> CTalvekLobby::CreateSystemNotificationPopupUIObject()
{
    return std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerSystemNotificationsPopup>(
        EnsurePopup(SYSTEM_NOTIFICATIONS_POPUP));
}

std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CTalvekLobby::CreateRealityCheckPopup()
{
    return EnsurePopup(REALITY_CHECK_NL_POPUP);
}

void CTalvekLobby::ShowRealityCheckNlPopup(int64_t llRequestId, bool bPeriodic)
{
    // A popup that could not be made, or that lacks this interface, makes the cast null and
    // nothing is shown. The popup's own ShowView is called, since it needs the request id and the
    // kind of check, which the lobby's ShowView cannot carry.
    if (auto spPopup = std::dynamic_pointer_cast<ktvpokerlib::IKtvRealityCheckOriginPopup>(CreateRealityCheckPopup()))
        spPopup->ShowView(llRequestId, bPeriodic);
}

std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CTalvekLobby::CreateOperatorWebUIView()
{
    return EnsurePopup(OPERATOR_WEB_VIEW);
}

void CTalvekLobby::ShowInterventionPage(const CKtvVariant& payload)
{
    // The raw pointer stays usable after the temporary shared pointer is gone because the lobby
    // keeps the view in its map, where ShowView finds it again. The same holds for the other
    // popups fetched this way.
    auto* pView = dynamic_cast<CRGInterventionWebView*>(EnsurePopup(RG_INTERVENTION_VIEW).get());
    if (!pView || payload.GetType() != CKtvVariant::Type::MAP)
        return;
    pView->SetUrl(dbread::String(payload.GetFromMap("url")));
    ShowView(RG_INTERVENTION_VIEW, true);
}

void CTalvekLobby::ShowOperatorPage(const CKtvVariant& payload)
{
    auto* pView = dynamic_cast<COperatorWebUIView*>(CreateOperatorWebUIView().get());
    if (!pView || payload.GetType() != CKtvVariant::Type::MAP)
        return;
    // Type, address, navigation bar and title are all set before the view is shown, because the
    // one view is reused and would otherwise appear with what an earlier page left in it.
    pView->SetViewType(COperatorWebViewCtrl::VIEW_TYPE_OPERATOR_PAGE);
    pView->SetUrl(dbread::String(payload.GetFromMap("url")));
    pView->ShowNavigationBar(true);
    pView->SetHeaderText(dbread::String(payload.GetFromMap("title")));
    ShowView(OPERATOR_WEB_VIEW, true);
}

std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> CTalvekLobby::CreatePriorityErrorsFrMessageBox()
{
    return std::dynamic_pointer_cast<ktvpokerlib::IKtvPriorityErrorsBox>(EnsurePopup(PRIORITY_ERRORS_BOX));
}

int32_t CTalvekLobby::PriorityErrorCode(const TKtvString<char>& strErrorCode)
{
    return ktvpokerlib::CPriorityErrorsFrMessageBox::GetPriorityErrorCode(strErrorCode.c_str());
}

void CTalvekLobby::OpenPriorityErrorsBox(int32_t nCode)
{
    if (nCode == 0)
        return;
    const std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> spBox = CreatePriorityErrorsFrMessageBox();
    // The box is shown only when it accepts the code; a refused code leaves it as it was.
    if (spBox && spBox->SetCurrentErrorCode(nCode))
        ShowUnderModalLock(*spBox, true);
}

// Makes the popup for the message if needed, reads the id and lets the popup open itself, instead
// of calling ShowView. The popup is created before the payload is judged, so an unusable id still
// leaves a popup ready but closed.
void CTalvekLobby::OpenBuyInPopup(int nMessageId, const CKtvVariant& payload)
{
    using ktvpokerlib::CKtvPokerSngBuyInPopup;
    using ktvpokerlib::CZentrixBuyInPopup;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW: {
        auto* pPopup = dynamic_cast<CZentrixBuyInPopup*>(EnsurePopup(ZENTRIX_BUYIN_POPUP).get());
        // IntegerId has limited the value to 32 bits, so the cast below keeps it whole. The layout
        // constant selects the popup's form for the lobby.
        if (const std::optional<uint64_t> nQueueId = IntegerId(&payload, UINT32_MAX); pPopup && nQueueId)
            pPopup->Open(static_cast<uint32_t>(*nQueueId), CZentrixBuyInPopup::POPUP_LAYOUT_LOBBY);
        return;
    }
    case ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW: {
        auto* pPopup = dynamic_cast<CKtvPokerSngBuyInPopup*>(EnsurePopup(SNG_BUYIN_POPUP).get());
        if (const std::optional<uint64_t> nQueueId = IntegerId(&payload, UINT32_MAX); pPopup && nQueueId)
            pPopup->Open(static_cast<uint32_t>(*nQueueId), CKtvPokerSngBuyInPopup::POPUP_LAYOUT_LOBBY);
        return;
    }
    case ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW: {
        auto* pPopup = dynamic_cast<ktvpokerlib::CKtvPokerMttBuyInPopup*>(EnsurePopup(MTT_BUYIN_POPUP).get());
        // A map names the tournament and the ticket (none when missing); else the payload is the tournament.
        const bool bMap = payload.GetType() == CKtvVariant::Type::MAP;
        const CKtvVariant* pTournament = bMap ? payload.GetFromMap("gameId") : &payload;
        const std::optional<uint64_t> nTournament = IntegerId(pTournament, UINT64_MAX);
        const CKtvVariant* pTicket = bMap ? payload.GetFromMap("ticketId") : nullptr;
        // A missing ticket and an unusable one differ: {"gameId": 500} opens tournament 500 with
        // ticket 0, while {"gameId": 500, "ticketId": 7.5} gives an empty ticket and opens
        // nothing. A bare 500 opens like the first; a tournament of 0 is refused.
        const std::optional<uint64_t> nTicket = pTicket ? IntegerId(pTicket, UINT64_MAX) : std::optional<uint64_t>(0);
        if (pPopup && nTournament.value_or(0) != 0 && nTicket)
            pPopup->Open(*nTournament, *nTicket);
        return;
    }
    case ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW: {
        auto* pPopup = dynamic_cast<ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup*>(EnsurePopup(BUNDLE_POPUP).get());
        if (const std::optional<uint64_t> nBundleId = IntegerId(&payload, UINT32_MAX); pPopup && nBundleId)
            pPopup->Open(static_cast<uint32_t>(*nBundleId));
        return;
    }
    default:
        return;
    }
}

std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CTalvekLobby::GetView(const std::string& strContainerId) const
{
    // Message handlers call this while they already hold the lobby's lock, so the mutex has to let
    // its own thread lock it again. The shared pointer returned keeps the view alive even if its
    // entry is erased afterwards.
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    auto it = m_mapViews.find(strContainerId);
    return it == m_mapViews.end() ? nullptr : it->second.created.spView;
}

bool CTalvekLobby::ShowView(const char* pszContainerId, bool bShow)
{
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView = GetView(pszContainerId);
    // False means that the view does not exist or that its Show said no; the gift scene's pending
    // flag depends on this result. Nothing is created here.
    return spView && spView->Show(bShow);
}

void CTalvekLobby::ShowBannersCarouselForTheCurrentView()
{
    auto spContainer = std::dynamic_pointer_cast<CLobbySDIContainer>(GetView(MAIN_SDI_CONTAINER));
    // The result is used to show as well as to hide: a missing or hidden content area gives false
    // and takes the carousel away with it.
    ShowView(PROMO_BANNERS_CAROUSEL_CONTAINER,
             spContainer && spContainer->GetVisible() && spContainer->ShouldBannerBeShownForTheCurrentView());
}

void CTalvekLobby::OnContainerChildViewShown()
{
    ShowBannersCarouselForTheCurrentView();
    ApplyTheCurrentViewsAvatarSettings();
}

void CTalvekLobby::ApplyTheCurrentViewsAvatarSettings()
{
    auto spContainer = std::dynamic_pointer_cast<CLobbySDIContainer>(GetView(MAIN_SDI_CONTAINER));
    auto spSelector =
        std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector>(GetView(IDENTITY_QUICK_SELECTOR));
    // While the content area is hidden, its current view has no say and the badge stays as it is.
    if (!spContainer || !spContainer->GetVisible() || !spSelector)
        return;
    spSelector->Show(spContainer->ShouldAvatarBeShownForTheCurrentView());
    spSelector->ActivatePlacementSet(spContainer->GetAvatarPlacementSetValueForTheCurrentView());
}

void CTalvekLobby::ShowIdentitySelectorOnProfileUpdate()
{
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spSelector = GetView(IDENTITY_QUICK_SELECTOR);
    // A badge already on show is left alone, so a profile update does not disturb it or show it a
    // second time.
    if (!spSelector || spSelector->GetVisible())
        return;
    auto spContainer = std::dynamic_pointer_cast<CLobbySDIContainer>(GetView(MAIN_SDI_CONTAINER));
    // Without a visible content area there is no view to object, and the badge is shown; otherwise
    // the current view decides.
    spSelector->Show(!spContainer || !spContainer->GetVisible() || spContainer->ShouldAvatarBeShownForTheCurrentView());
}

void CTalvekLobby::HideIdentitySelectorUnlessTheCurrentViewWantsIt()
{
    auto spContainer = std::dynamic_pointer_cast<CLobbySDIContainer>(GetView(MAIN_SDI_CONTAINER));
    // Acts only when a visible view declines the badge. With no visible content area the badge
    // stays, which agrees with the rule used on a profile update.
    if (spContainer && spContainer->GetVisible() && !spContainer->ShouldAvatarBeShownForTheCurrentView())
        ShowView(IDENTITY_QUICK_SELECTOR, false);
}

void CTalvekLobby::ShowUnderModalLock(ktvpokerlib::IKtvAppCommonUIView& view, bool bShow)
{
    // The stage is kept in a local variable so that the one locked is also the one unlocked, even
    // if the active stage changes during Show. With no modal stage the view is shown without that
    // lock.
    libzarn::CStage* pModal = GetActiveModalStageByCurrentOrientation();
    if (pModal)
        pModal->Lock();
    view.Show(bShow);
    if (pModal)
        pModal->Unlock();
}

bool CTalvekLobby::IsViewVisible(const char* pszContainerId) const
{
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView = GetView(pszContainerId);
    return spView && spView->GetVisible();
}

void CTalvekLobby::ToggleView(const char* pszContainerId)
{
    if (std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView = GetView(pszContainerId))
        spView->Show(!spView->GetVisible());
}

void CTalvekLobby::RecordShown(const char* pszContainerId)
{
    // Only views that implement the one-touch item interface can be recorded; for others, and for
    // an id without a view, the cast gives null and the layer keeps what it has.
    auto* pItem = dynamic_cast<ktvpokerlib::IKtvOneTouchCloseLayerUIItem*>(GetView(pszContainerId).get());
    if (pItem)
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(pItem, nullptr);
}

void CTalvekLobby::ForgetShown(const char* pszContainerId)
{
    auto* pItem = dynamic_cast<ktvpokerlib::IKtvOneTouchCloseLayerUIItem*>(GetView(pszContainerId).get());
    // The view is passed as the second argument, the item expected to be on record. If the balance
    // popup took the badge popup's place, the late closing notice of the badge leaves the balance
    // popup recorded.
    if (pItem)
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, pItem);
}

void CTalvekLobby::HideBuyInPopups()
{
    // The about popup is closed along with the four purchase popups. Those not created yet are
    // skipped, because ShowView looks up existing views only.
    for (const char* pszId : {ZENTRIX_BUYIN_POPUP, SNG_BUYIN_POPUP, MTT_BUYIN_POPUP, BUNDLE_POPUP, APP_ABOUT_POPUP})
        ShowView(pszId, false);
}

void CTalvekLobby::BringWindowToFront()
{
    if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr)
        pWindow->BringToTop(true);
}

void CTalvekLobby::PostToMainStage(int nMessageId, const CKtvVariant& payload)
{
    // Posting lets the receiver run after the current handler instead of inside it, which several
    // cases above rely on. Without a main stage the message is dropped.
    if (m_pMainStage)
        m_pMainStage->PostFrameworkMessage(nMessageId, payload);
}

void CTalvekLobby::Broadcast(int nMessageId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nMessageId, payload);
}

std::shared_ptr<CWebLoginUI> CTalvekLobby::GetLoginView() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    // The lobby refers to the login view weakly here, so the result is null once that view has
    // been destroyed.
    return m_wpLoginView.lock();
}

libzarn::IStage* CTalvekLobby::GetModalStage() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    // Gives the landscape stage whatever the orientation is. It is a raw pointer without
    // ownership, valid only as long as the lobby keeps the stage.
    return m_spModalLandscape.get();
}

libzarn::IStage* CTalvekLobby::GetLoginStage() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    return m_spLoginStage.get();
}

bool CTalvekLobby::IsLoggedIn() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    return m_bLoggedIn;
}

bool CTalvekLobby::IsExitRequested() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    return m_bExitRequested;
}

bool CTalvekLobby::IsClosing() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    return m_bClosing;
}

bool CTalvekLobby::IsAllSetAfterLogin() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    return m_bAllSetAfterLogin;
}

bool CTalvekLobby::IsReadyReported() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    // Readiness is the reverse of the first-time flag, which starts as true.
    return !m_bFirstTimeReady;
}

TKtvString<char> CTalvekLobby::GetLastLoadedLoginUrl() const
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    return m_strLastLoadedUrl;
}

void CTalvekLobby::LaunchPromotionGame(const CKtvVariant& payload)
{
    const CKtvVariant* pGameId = ktvpokerlib::dbread::Find(payload, "promoGameId");
    // The game id must be a non-empty string; a number is refused and nothing is launched.
    if (!pGameId || pGameId->GetType() != CKtvVariant::Type::STRING || pGameId->AsString().empty())
        return;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(
            ktvpokerlib::IKtvPokerPromotionGamesManager::IID, &pService) ||
        !pService)
        return;
    CKtvVariant params;
    // The parameters are made a map even when the payload has no game data: {"promoGameId": "g1"}
    // launches g1 with an empty map, while given data is passed under its own key.
    params.Reset(CKtvVariant::Type::MAP);
    if (const CKtvVariant* pData = ktvpokerlib::dbread::Find(payload, "promoGameData"))
        params.AddToMap("promoGameData", *pData);
    static_cast<ktvpokerlib::IKtvPokerPromotionGamesManager*>(pService)->LaunchPromoGame(pGameId->AsString(), params);
}
