// The detached tournament lobby module's messages: the stage's own (the tournament shown, the popups, the modal
// queue), the registration results of its tournament, the title on a language change, and the hosted views in turn.

#include <string>

#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"
#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace dbread = ktvpokerlib::dbread;
using Module = CMttSpecificLobbyGameModule;

namespace {

// Routes messages by sender: one with a sender goes to the stage's commands, one without is a
// broadcast. What is not consumed along the way is offered to the hosted views in a fixed order
// until one of them consumes it. Popups are made on first use, under the stage's lock, and kept
// for later. Modal boxes wait in a queue whose front is the one on screen; closing it removes it
// and posts a message that brings up the next.
constexpr int MODULE_CONSUMED = 0;
constexpr int MODULE_PASSED_ON = -1;
// Longest error code looked up as a language key.
constexpr size_t MAX_ERROR_CODE_LENGTH = 64;

// A whole number from 0 to 2^64 - 1: an integer that is not negative, or a floating value that is one.
bool ReadId(const CKtvVariant* p, uint64_t& nOut)
{
    if (!dbread::IsNumber(p))
        return false;
    if (p->GetType() == CKtvVariant::Type::DOUBLE || p->GetType() == CKtvVariant::Type::FLOAT) {
        const double d = p->AsDouble();
        // The range is tested before the cast, since converting a value outside it is undefined;
        // NaN fails here as well. The round trip refuses fractions: 12.5 becomes 12, which
        // differs, while 12.0 passes. The upper bound is 2^64 itself, excluded.
        if (!(d >= 0.0 && d < 18446744073709551616.0) || d != static_cast<double>(static_cast<uint64_t>(d)))
            return false;
        nOut = static_cast<uint64_t>(d);
        return true;
    }
    const int64_t ll = p->AsInt64();
    // A negative value is accepted from a UINT64 alone, where it stands for the upper half of the
    // range: the cast below turns -1 into 18446744073709551615.
    if (ll < 0 && p->GetType() != CKtvVariant::Type::UINT64)
        return false;
    nOut = static_cast<uint64_t>(ll);
    return true;
}

// Error codes made of capitals, digits and underscores only name a language key.
bool IsKeyCode(const std::string& strCode)
{
    if (strCode.empty() || strCode.size() > MAX_ERROR_CODE_LENGTH || strCode == "UNHANDLED")
        return false;
    for (char c : strCode)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

} // namespace

int Module::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // A close request is answered as always; anything else waits for the stage and the ids.
    if (!m_bInitialized.load(std::memory_order_acquire))
        return !pSender && nId == ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST ? MODULE_CONSUMED : MODULE_PASSED_ON;
    return pSender ? OnStageMessage(pSender, nId, payload) : OnBroadcast(nId, payload);
}

// The commands named here are consumed even when they had no effect, such as hiding a legend that
// was never made. A click resets the inactivity timeout and still goes on to the views.
int Module::OnStageMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    switch (nId) {
    case ZRM_LCLICK:
        CKtvPokerLibApplicationFactory::ResetInactivityTimeout();
        return OfferToHostedViews(pSender, nId, payload);
    case ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED:
        CheckShowMessageBoxQueue();
        return MODULE_CONSUMED;
    case ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW:
        OpenBuyInPopup(payload);
        return MODULE_CONSUMED;
    case GM_KTVPOKER_MTT_DETACHED_LOBBY_SHOW_TOURNAMENT:
        ShowTournament();
        return MODULE_CONSUMED;
    case GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_SHOW:
        ShowLegendPopup(payload);
        return MODULE_CONSUMED;
    case GM_KTVPOKER_MTT_LOBBY_LEGEND_POPUP_HIDE:
        if (m_spLegendPopup) {
            ktvpokerlib::CKtvStageLock lock(m_pStage);
            m_spLegendPopup->Show(false);
        }
        return MODULE_CONSUMED;
    default:
        return OfferToHostedViews(pSender, nId, payload);
    }
}

// Cases that break have done the window's own part and still reach the hosted views; the close
// request alone returns at once, consumed without being offered to them.
int Module::OnBroadcast(int nId, const CKtvVariant& payload)
{
    switch (nId) {
    case ZRM_KTVPOKERLIB_TOURNAMENT_REGISTERED:
    case ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTERED:
        // A result that names no tournament is ignored here, so that windows of other tournaments
        // do not announce it.
        if (IsForThisTournament(payload, false))
            QueueTextBox(Localized(nId == ZRM_KTVPOKERLIB_TOURNAMENT_REGISTERED
                                       ? "registerButton.registerSuccessMessage"
                                       : "registerButton.unregisterSuccessMessage"));
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED:
        // Unlike the other results, a failed registration without a tournament id is taken as
        // meant for this window.
        if (IsForThisTournament(payload, true))
            ShowPriorityError(payload);
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED:
        if (IsForThisTournament(payload, false)) {
            const std::string strCode =
                payload.GetType() == CKtvVariant::Type::MAP
                    ? std::string(dbread::String(dbread::Find(payload, "errorcode")).c_str())
                    : std::string();
            const TKtvString<char> strKey(("message." + strCode).c_str());
            TKtvString<char> strText;
            // A code such as "TABLE_FULL" is looked up as "message.TABLE_FULL". When the code is
            // not a valid key, the label does not exist or its text is empty, the general failure
            // message is queued instead.
            if (IsKeyCode(strCode) && m_pLocalizer && m_pLocalizer->IsLabelExists(strKey))
                strText = m_pLocalizer->GetText(strKey, false);
            QueueTextBox(strText.empty() ? Localized("registerButton.unregisterFailedMessage") : strText);
        }
        break;
    case ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST:
        return MODULE_CONSUMED;
    case ZRM_LANGUAGE_CHANGED:
        SetupWindowHeader();
        break;
    default:
        break;
    }
    return OfferToHostedViews(nullptr, nId, payload);
}

int Module::OfferToHostedViews(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // Taken under the stage's lock, under which the views are made (the full-screen box by Load on another thread),
    // and held for the walk: a view may post, never destroy the others.
    std::shared_ptr<libzarn::IWindowMessageCallback> handlers[5];
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        handlers[0] = m_spFullScreenMsgBox;
        handlers[1] = m_spLobbyView;
        handlers[2] = m_spBuyInPopup;
        handlers[3] = m_spLegendPopup;
        // The cast yields null when the box does not handle window messages, and the walk below
        // skips null entries, as it does for views not made yet.
        handlers[4] = std::dynamic_pointer_cast<libzarn::IWindowMessageCallback>(m_spPriorityErrorsBox);
    }
    for (const auto& spHandler : handlers)
        if (spHandler && spHandler->OnMessage(pSender, nId, payload) == MODULE_CONSUMED)
            return MODULE_CONSUMED;
    return MODULE_PASSED_ON;
}

// Returns a counted copy taken under the stage's lock, because Load may be setting the member on
// another thread.
std::shared_ptr<ktvpokerlib::CKtvFullScreenMsgBox> Module::FullScreenBox() const
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    return m_spFullScreenMsgBox;
}

// bWhenAbsent decides just for a payload that is no map or has no "trid". An id that is present
// but unreadable, such as -5 or a text, never matches.
bool Module::IsForThisTournament(const CKtvVariant& payload, bool bWhenAbsent) const
{
    const CKtvVariant* pTrid = payload.GetType() == CKtvVariant::Type::MAP ? dbread::Find(payload, "trid") : nullptr;
    if (!pTrid)
        return bWhenAbsent;
    uint64_t nTrid = 0;
    return ReadId(pTrid, nTrid) && nTrid == m_nTournamentId;
}

// Accepts a bare tournament id or a map with "gameId" and an optional "ticketId". A map with
// gameId 500 opens tournament 500 with ticket 0; an unreadable ticket or a tournament of 0 opens
// nothing, although the popup may already have been made.
void Module::OpenBuyInPopup(const CKtvVariant& payload)
{
    uint64_t nTournament = 0, nTicket = 0;
    bool bValid = true;
    if (payload.GetType() == CKtvVariant::Type::MAP) {
        const CKtvVariant* pTournament = dbread::Find(payload, "gameId");
        const CKtvVariant* pTicket = dbread::Find(payload, "ticketId");
        bValid = (!pTournament || ReadId(pTournament, nTournament)) && (!pTicket || ReadId(pTicket, nTicket));
    } else {
        bValid = ReadId(&payload, nTournament);
    }
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!m_spBuyInPopup)
        m_spBuyInPopup = CreateHosted(std::make_shared<ktvpokerlib::CKtvPokerMttBuyInPopup>(), BUYIN_POPUP_ID);
    if (m_spBuyInPopup && bValid && nTournament != 0)
        m_spBuyInPopup->Open(nTournament, nTicket);
}

// The payload has to be the bare tournament id; a map is no number, so it leaves the popup as it
// was.
void Module::ShowLegendPopup(const CKtvVariant& payload)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!m_spLegendPopup)
        m_spLegendPopup = CreateHosted(std::make_shared<CLobbyMttSpecificLegendView>(), LEGEND_POPUP_ID);
    uint64_t nTournament = 0;
    if (!m_spLegendPopup || !ReadId(&payload, nTournament))
        return;
    m_spLegendPopup->SetTournamentId(nTournament);
    m_spLegendPopup->Show(true);
}

void Module::ShowPriorityError(const CKtvVariant& payload)
{
    const CKtvVariant* pCode = payload.GetType() == CKtvVariant::Type::MAP ? dbread::Find(payload, "errorcode") : nullptr;
    if (!pCode || pCode->GetType() != CKtvVariant::Type::STRING)
        return;
    const int32_t nCode = ktvpokerlib::CPriorityErrorsFrMessageBox::GetPriorityErrorCode(pCode->AsString().c_str());
    // Zero means the code is not a priority error: no box is made and this method shows nothing
    // for it.
    if (nCode == 0)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!m_spPriorityErrorsBox)
        m_spPriorityErrorsBox = CreateHosted(MakePriorityErrorsBox(), PRIORITY_ERRORS_ID);
    if (m_spPriorityErrorsBox && m_spPriorityErrorsBox->SetCurrentErrorCode(nCode))
        m_spPriorityErrorsBox->Show(true);
}

void Module::QueueTextBox(const TKtvString<char>& strText)
{
    SModalMessageBoxShowData request;
    request.strText = strText;
    request.nButtons = 1;
    ShowMessageBox(request);
}

// The queue stores a copy of the request, and with it the ownership of pResultFunc, so the caller
// must not delete or reuse that pointer. True means queued, not yet shown: the box may still be
// busy with an earlier request.
bool Module::ShowMessageBox(const SModalMessageBoxShowData& request)
{
    if (!FullScreenBox()) {
        delete request.pResultFunc;
        return false;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexQueue);
        m_dequeMessageBoxes.push_back(request);
    }
    CheckShowMessageBoxQueue();
    return true;
}

// Shows the front request without removing it. With A and B queued, A goes on the box and B waits,
// since m_bFrontShown turns further calls away until A is closed.
void Module::CheckShowMessageBoxQueue()
{
    // The stage's lock before the queue's, as the box takes them when it closes.
    ktvpokerlib::CKtvStageLock stageLock(m_pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutexQueue);
    if (m_dequeMessageBoxes.empty() || !m_spFullScreenMsgBox || m_bFrontShown)
        return;
    const SModalMessageBoxShowData& front = m_dequeMessageBoxes.front();
    // If the box refuses, the flag stays false and the request remains at the front, so the next
    // call tries it again.
    m_bFrontShown = m_spFullScreenMsgBox->ShowMsgBox(
        front.strText, front.nButtons, front.strTextFooter,
        [this](int nButton, const CKtvVariant& userParam) { OnMessageBoxClosedCallback(nButton, userParam); },
        &front.varUserParam);
}

// Takes the closed request off the queue, then runs and deletes its result function, which is
// deleted even when it is empty. The flag is cleared in the same locked step as the removal, so
// that no other thread finds a new front still marked as shown.
void Module::OnMessageBoxClosedCallback(int nButton, const CKtvVariant& userParam)
{
    ktvpokerlib::IKtvPokerAppOneWindowModeManager::ModalResultFunction* pFunc = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexQueue);
        if (!m_dequeMessageBoxes.empty()) {
            pFunc = m_dequeMessageBoxes.front().pResultFunc;
            m_dequeMessageBoxes.pop_front();
        }
        m_bFrontShown = false;
    }
    // Called with the queue let go: it may queue another box, which waits for the message below.
    if (pFunc) {
        if (*pFunc)
            (*pFunc)(nButton, userParam);
        delete pFunc;
    }
    // OnStageMessage answers this post with CheckShowMessageBoxQueue, which is how the next
    // waiting request reaches the box.
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED, CKtvVariant());
}

size_t Module::GetQueuedMessageBoxes() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexQueue);
    return m_dequeMessageBoxes.size();
}
