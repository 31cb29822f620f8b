// The levelled table's framework messages, its server events and its big pot trigger.
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"

#include <mutex>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/variants/vortan20/CVortan20ProgressToLevelUpView.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigPotPostFlopScene.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// Zero means handled and ends the search, and -1 means not handled. The base is asked first, then
// this class's own messages, and the seat copies last and only while the all-in stage runs.
int CVortan20CashGameTableLibBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (IsClosing())
        return 0;
    if (CCashGameTableLibBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // The mutex stays held while the copies handle the message. Being recursive, it lets a handler
    // on the same thread come back in here without a deadlock.
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    if (pSender && HandleOwnMessage(pSender, nMessageId) == 0)
        return 0;
    if (!m_bAllInStageActive)
        return -1;
    for (const auto& spCopy : m_vecPlayersCopies)
        if (spCopy && spCopy->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    return -1;
}

// Expects a sender that is not null, which OnMessage ensures. The table's own notices return -1
// even after they were acted on, so the copies can still see them; only the chat button's click is
// consumed.
int CVortan20CashGameTableLibBase::HandleOwnMessage(libzarn::IDisplayObject* pSender, int nMessageId)
{
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED:
        if (m_bAllInStageActive)
            RefreshTablePotCopyValues();
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED:
        // The hand is over: its scenes end at once.
        if (m_bBigPotSceneShown)
            ShowBigPotScenes(false);
        // Cleared at every new hand, which allows the big pot scene to appear once more.
        m_bBigPotSceneShown = false;
        if (m_bAllInStageActive) {
            // Cleared before the scene is hidden, so updates that arrive from here on use the
            // normal seats.
            m_bAllInStageActive = false;
            if (m_pBigAllInScene)
                m_pBigAllInScene->Show(false);
        }
        return -1;
    case libzarn::ZRM_LCLICK_END: {
        // The click belongs to this class only if it came from the copied chat button; a click on
        // anything else is passed on.
        if (!m_pChatOpenButtonCopy || pSender != m_pChatOpenButtonCopy.get())
            return -1;
        libzarn::IStage* pStage = pSender->GetStage();
        if (m_pChatOpenButtonCopy->GetVisible() && pStage) {
            // The popup is requested first and the button is hidden under the stage's lock. A
            // click on a hidden button does neither, yet still counts as handled.
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOW, CKtvVariant());
            CKtvStageLock lock(pStage);
            m_pChatOpenButtonCopy->SetVisible(false);
        }
        return 0;
    }
    default:
        return -1;
    }
}

// Events of another kind go to the base. A "vortan20" event is always reported as handled, even
// when it has no payload or belongs to another game.
bool CVortan20CashGameTableLibBase::HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind)
{
    if (strKind != "vortan20")
        return CCashGameTableLibBase::HandleEvent(message, strKind, strSubKind);
    CKtvVariant payload;
    if (!message.GetParameter("payLoad", payload))
        return true;
    if (strSubKind == "topstack") {
        // A "topstack" event names its game: with id 7 in the event and 9 in the parameters it is
        // dropped. Without an id or without parameters there is nothing to compare, and the event
        // goes through.
        const CKtvVariant* pGame = dbread::Find(payload, "gameid");
        if (pGame && m_spParameters && dbread::Int64(pGame) != static_cast<int64_t>(m_spParameters->m_nCashGameId))
            return true;
    }
    if (!m_pProgressToLevelUpView) {
        // The view is created by the first event that needs it and reused afterwards.
        // CreateRegisteredView takes a CStage, hence the cast, which also gives null for a null
        // stage.
        auto spView = std::make_shared<CVortan20ProgressToLevelUpView>(this);
        auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
        // Without its container on the layout stage the events change nothing.
        if (!pStage || !CreateRegisteredView(pStage, "vortan20ProgressToLevelUpView", spView, spView, TABLE_STAGE_LAYOUT))
            return true;
        m_pProgressToLevelUpView = spView;
    }
    // The data goes in before the view is shown, so it does not appear with old progress.
    m_pProgressToLevelUpView->UpdateProgressData(payload, strSubKind);
    m_pProgressToLevelUpView->Show(true);
    return true;
}

// During the all-in stage an emotion goes to the sender's copy. A payload without a usable seat,
// or a seat that no participant's copy holds, falls back to the base.
bool CVortan20CashGameTableLibBase::HandleEmoteServerMessage(const CKtvVariant& payload)
{
    if (!m_bAllInStageActive || !m_pBigAllInScene)
        return CCashGameTableLibBase::HandleEmoteServerMessage(payload);
    const CKtvVariant* pSeat = dbread::Find(payload, "seat");
    if (!dbread::IsNumber(pSeat))
        return CCashGameTableLibBase::HandleEmoteServerMessage(payload);
    const int64_t llSeat = dbread::Int64(pSeat);
    if (llSeat < 0)
        return CCashGameTableLibBase::HandleEmoteServerMessage(payload);
    for (int32_t nIndex : m_pBigAllInScene->GetParicipatedPlayersIndexesList()) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy;
        // A participant beyond the copies has none: it is skipped.
        if (GetPlayerCopyContainer(nIndex, spCopy) && spCopy->IsConfigured() && spCopy->GetServerSeatIndex() == llSeat) {
            spCopy->ShowEmotion(payload);
            return true;
        }
    }
    return CCashGameTableLibBase::HandleEmoteServerMessage(payload);
}

// Runs the base first and then checks for the big pot scene. A result other than zero from the
// base is returned at once.
int CVortan20CashGameTableLibBase::OnHandlerMessageTableStateChanged(const CKtvVariant& payload)
{
    const int nResult = CCashGameTableLibBase::OnHandlerMessageTableStateChanged(payload);
    if (nResult != 0)
        return nResult;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spTag = pState ? pState->GetTagData() : nullptr;
    // The scene is kept back during the all-in stage, when already shown in this hand, before the
    // first street and once a winner is known.
    if (m_bAllInStageActive || m_bBigPotSceneShown || !pState || pState->GetStreet() <= 0 || !spTag ||
        spTag->GetFinishedWinnerData())
        return nResult;
    // The total is the one stored by the last UpdateTablePotsByCurrentState, not one computed
    // here.
    if (IsBigPotThresholdReached(m_llLastPotsTotal, pState->GetBigBlind(), m_nBigPotSceneThresholdBB)) {
        ShowBigPotScenes(true);
        m_bBigPotSceneShown = true;
    }
    return nResult;
}

// Leaves m_bBigPotSceneShown alone; callers set it themselves.
void CVortan20CashGameTableLibBase::ShowBigPotScenes(bool bShow)
{
    for (const auto& [eKind, spScene] : m_mapBigPotScenes)
        if (spScene)
            spScene->Show(bShow);
}

} // namespace ktvpokerlib
