// The cash table's server events: the buy-in popup's answers, the low-stack warning, the join errors, the seat
// queue and the post-early offer.

#include <algorithm>
#include <climits>

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cash/CCashGameTableLibBase.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

namespace ktvpokerlib {

// Routes a server event by its kind to one handler, which updates the buy-in popup, opens a
// message box or posts a message to the main stage. Kinds without a branch here go to
// CKtvPokerTableBase, whose result is returned, while a matched kind returns true even when its
// handler ignores the payload. The handlers share m_spBuyInPopup, which may be null and is tested
// before each use.
bool CCashGameTableLibBase::HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                                             const Str& strSenderJid)
{
    if (strKind == "onestep") {
        HandleOneStep(payload, strSubKind);
    } else if (strKind == "buyin") {
        HandleBuyInAnswer(payload, strSubKind);
    } else if (strKind == "lowstack") {
        HandleLowStack(payload);
    } else if (strKind == "jointables") {
        if (strSubKind == "error")
            HandleJoinError(payload);
    } else if (strKind == "notify" && strSubKind == "queue") {
        HandleQueueNotify(payload);
    } else if (strKind == "postearly") {
        // An event without a "postearly" member is dropped here but still counts as handled.
        if (dbread::Find(payload, "postearly"))
            PostToMainStage(ZRM_KTVPOKERLIB_TABLE_POST_EARLY, payload);
    } else {
        return CKtvPokerTableBase::HandleTableEvent(payload, strKind, strSubKind, strSenderJid);
    }
    return true;
}

void CCashGameTableLibBase::HandleOneStep(const CKtvVariant& payload, const Str& strSubKind)
{
    if (strSubKind != "buyin" || !m_spBuyInPopup)
        return;
    uint64_t uTicketId = 0;
    // The ticket id stays 0 when the table has no parameters, and the popup is shown all the same.
    if (m_spParameters)
        uTicketId = dbread::UInt64(dbread::Find(m_spParameters->m_varSpecific, "ticket"));
    m_spBuyInPopup->ShowOneStepBuyin(payload, uTicketId);
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(TableInstance()));
}

void CCashGameTableLibBase::HandleBuyInAnswer(const CKtvVariant& payload, const Str& strSubKind)
{
    // Any answer ends the wait of a top-up in flight.
    m_bTopUpInFlight = false;
    if (strSubKind == "ok") {
        if (m_spBuyInPopup) {
            // The mode is read before the popup receives the answer, so the initial buy-in message
            // is posted ahead of HandleBuyInOk. Without a popup only the OK message goes out.
            if (m_spBuyInPopup->IsInitialBuyInMode())
                PostToMainStage(ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN, CKtvVariant());
            m_spBuyInPopup->HandleBuyInOk(payload);
        }
        PostToMainStage(ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN_OK, CKtvVariant());
        return;
    }
    if (m_spBuyInPopup)
        m_spBuyInPopup->HandleBuyInError(payload);
    PostToMainStage(ZRM_KTVPOKERLIB_CASH_TABLE_EVENT, CKtvVariant());
}

void CCashGameTableLibBase::HandleLowStack(const CKtvVariant& payload)
{
    // With the automatic top-up allowed and switched on, the warning appears only if a popup
    // exists and its balance is below one big blind. With a big blind of 100, a balance of 100
    // stays silent and 99 warns.
    if (m_bAutoTopUpAllowed && m_settingsCache.GetAutoTopUpToInitialBuyinInCashGamesEnabled()) {
        // The automatic top-up covers the stack.
        if (!m_spBuyInPopup || m_spBuyInPopup->GetActiveBalance() >= GetCachedHandBigBlindValue())
            return;
    }
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(TableInstance()));
    if (m_spBuyInPopup)
        m_spBuyInPopup->ShowByLowStackWarning(payload);
}

void CCashGameTableLibBase::HandleJoinError(const CKtvVariant& payload)
{
    const CKtvVariant* pCode = dbread::Find(payload, "errorcode");
    // ShowPriorityErrorsBox gets the code first; when it returns true, no second box is opened
    // here.
    if (!pCode || ShowPriorityErrorsBox(pCode))
        return;
    const Str strCode = dbread::String(pCode);
    // The code only completes a key that is looked up; it never becomes a format.
    const Str strKey = Str("message.") + strCode;
    if (strCode == "MAX_INSTANCES" || strCode == "ALREADY_AT_QUEUE" || strCode == "TABLE_PAUSED") {
        // The box may be answered after the table is gone, so the callback captures a weak life
        // token and touches "this" only through RunIfAlive.
        CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
        ShowModalMessageBox(Str(), strKey, 1,
                            [this, wpToken](int nResult, const CKtvVariant& userValue) {
                                wpToken.RunIfAlive([&] { OnLeaveConfirmBoxResult(nResult, userValue); });
                            },
                            {}, Str(), 0);
        return;
    }
    // A localized label wins; the server's own "errormsg" text is used when there is no localizer
    // or it has no label for the key.
    Str strText;
    if (m_pLangLocalizer && m_pLangLocalizer->IsLabelExists(strKey))
        strText = m_pLangLocalizer->GetText(strKey, false);
    else
        strText = dbread::String(dbread::Find(payload, "errormsg"));
    ShowModalMessageBox(Str(), strText, 1, {}, {}, Str(), 0);
}

void CCashGameTableLibBase::HandleQueueNotify(const CKtvVariant& payload)
{
    const CKtvVariant* pGames = dbread::Find(payload, "games");
    // Only the first game entry is read, and an empty or missing list leaves the panel as it is.
    const CKtvVariant* pEntry = dbread::VectorSize(pGames) > 0 ? dbread::At(*pGames, 0) : nullptr;
    if (!pEntry)
        return;
    // Counts of any size or kind: the difference is taken in 64 bits and clamped to what an int can show.
    const int64_t llInQueue = dbread::Int64(dbread::At(*pEntry, 2));
    const int64_t llSeated = dbread::Int64(dbread::At(*pEntry, 4));
    // Seats still needed out of three: 1 seated gives 2, and 3 or more give 0. The lower clamp
    // bound keeps the result within an int, as 3 + 1073741823 = 1073741826.
    const int64_t llNeeded = 3 - std::clamp<int64_t>(llSeated, -INT32_MAX / 2, 3);
    ShowSeatQueueInfo(static_cast<int32_t>(std::clamp<int64_t>(llInQueue, 0, INT32_MAX)),
                      static_cast<int32_t>(llNeeded));
    HideCentredNotificationPanel();
}

} // namespace ktvpokerlib
