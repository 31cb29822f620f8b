// The multiplier table's framework messages: the layout's readiness, the buy-in popup's answers, the draw's
// hand-over to the table, the background's readiness, the reset before a new game and the end-of-game buttons.

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/variants/zentrix/CZentrixBlindsPanel.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

constexpr int ZRM_KTVPOKERLIB_TABLE_HAND_FINISHED = 109215;

} // namespace

// Handling runs in a fixed order: closing check, stage check, background, buy-in answers, base
// class, then this table's own switch. A return of 0 means the message ends here, while -1 leaves
// it open to other handlers.
int CZentrixTableLibBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (IsClosing())
        return 0;
    // A sender on a stage that is not valid for this table is turned away before any state is
    // touched. Messages without a sender skip this check.
    if (pSender && !IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    // With no positive background id this branch is skipped, and the message goes on to the base
    // class like the rest.
    if (nMessageId == ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY && pSender && m_nZentrixBackgroundId > 0) {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        OnBackgroundReady();
        return 0;
    }
    // The buy-in popup's answers are this table's, not the sit-and-go base's.
    if (pSender && (nMessageId == CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_RESULT_AT_TABLE ||
                    nMessageId == CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED)) {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        if (nMessageId == CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_RESULT_AT_TABLE) {
            PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        } else if (!m_bJoinConfirmationTaken) {
            // Set before the join, so a second confirmation finds the flag up and is swallowed
            // with 0 instead of queuing twice. OnSngEndedConfirmBoxResult lowers it again for the
            // next game.
            m_bJoinConfirmationTaken = true;
            PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, CKtvVariant(GetTableInstance()));
            JoinServerQueue(payload);
        }
        return 0;
    }
    // The switch below sees just those messages that the base did not answer with 0.
    if (CSngPokerTableLibBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // The check for an empty instance keeps a table without one from matching a payload whose
    // instance also reads as empty.
    if (nMessageId == IBonusTimePromotionProviderItem::ZRM_KTVPOKERLIB_BONUSTIME_TOKEN_STATUS_VERIFIED &&
        !GetTableInstance().empty() && dbread::String(dbread::Find(payload, "instance")) == GetTableInstance()) {
        // The check of the finished game answered: a held play-again popup shows now.
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        ShowHeldPlayAgain(nullptr);
        // Cleared after the held popup has been dealt with. The -1 that follows lets other
        // listeners hear the same verification.
        m_uSavedTournamentId = 0;
        return -1;
    }
    if (!pSender) {
        if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
            // The label is rebuilt in the new language before UpdateUILabels runs. Every other
            // message without a sender leaves here untouched, so the switch can count on a sender.
            m_strGameTypeLabel = BuildGameTypeLabel();
            UpdateUILabels();
        }
        return -1;
    }
    // One lock covers all the cases. The mutex is recursive, so a helper that locks it again on
    // the same thread does not block itself.
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_ZENTRIX_TABLE_LAYOUT_CREATED:
        OnGameLoadedAndReady();
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_PLAY_AGAIN_DUE:
        ShowHeldPlayAgain(&payload);
        return 0;
    case ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_CREATE:
        StartExtraFeature(payload);
        return -1;
    case ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE:
        HandOverToTable();
        return 0;
    // The end of the extra round does the same hand-over as the draw's transition, then posts the
    // stage update so that ShowTableAfterDraw runs as a message of its own.
    case ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED:
        HandOverToTable();
        PostToMainStage(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE, CKtvVariant(GetTableInstance()));
        return 0;
    case ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE:
        ShowTableAfterDraw();
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_HAND_FINISHED:
        // A hand that ends while the draw still plays, or while queue text is still set, means the
        // table must be brought up now. The transition is posted before the update: the first
        // shows background and game group, the second shows the layout and stops the draw.
        if ((m_spZentrixLottery && m_spZentrixLottery->IsPlaying()) || !m_strQueueText.empty()) {
            PostToMainStage(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE, CKtvVariant(GetTableInstance()));
            PostToMainStage(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE, CKtvVariant(GetTableInstance()));
        }
        return -1;
    // One call serves both ids: the hidden id gives true and brings the panel's content back, the
    // shown id gives false.
    case ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOWN:
    case ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN:
        if (m_spBlindsPanel)
            m_spBlindsPanel->SetUIContentVisible(nMessageId == ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN);
        return 0;
    default:
        return -1;
    }
}

void CZentrixTableLibBase::SetLayoutObjectVisible(bool bVisible)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spTableUILayout)
        m_spTableUILayout->SetVisible(bVisible);
}

void CZentrixTableLibBase::HandOverToTable()
{
    {
        // The game stage's lock ends with this block, before the layout stage's lock is taken, so
        // this method never holds both.
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (CKtvPokerTableBackgroundCtrl* pBackground = GetBackgroundCtrl())
            pBackground->Show(true);
        if (m_spGameGroup)
            m_spGameGroup->SetVisible(true);
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        HideWaitingScreen();
        UpdateUILabels();
    }
    OnTournamentDataUpdatedEventHandler(nullptr);
    // A fresh listener per tournament; the tournaments table tells on its own thread, so the table only posts.
    if (m_spParameters && m_spParameters->m_uSngTournamentId != 0) {
        m_spTournamentDataListener.reset();
        SubscribeForTournamentDataUpdate();
    }
}

void CZentrixTableLibBase::ShowTableAfterDraw()
{
    // The layout is shown before the draw stops, so the table is already in place when the draw
    // goes away.
    SetLayoutObjectVisible(true);
    if (m_spZentrixLottery)
        m_spZentrixLottery->Stop();
    UpdateZumbraTableNudgeVisibility();
    if (m_spBlindsPanel)
        m_spBlindsPanel->Show(true);
}

void CZentrixTableLibBase::OnBackgroundReady()
{
    if (CKtvPokerTableBackgroundCtrl* pBackground = GetBackgroundCtrl())
        pBackground->SetTableHighlightColor(libzarn::SColor(m_uHighlightColor));
    // While a draw is active the waiting screen stays, and HandOverToTable hides it later. With no
    // active draw nobody would hand over, so it is hidden at once.
    if (m_spZentrixLottery && m_spZentrixLottery->IsActivated()) {
        m_spZentrixLottery->StartTransitionToTable(GetRemainingIntroTimeMs(std::chrono::steady_clock::now()));
        m_nDrawTimeRun = 0;
        m_nDrawIntroLength = 0;
    } else {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        HideWaitingScreen();
    }
    m_bReturnedFromPause = false;
    if (IsPreloading())
        OnGameLoadedAndReady();
}

void CZentrixTableLibBase::PreStartNewSNGUIShow()
{
    // After the base's part, the last game's prize, boost and extra indicator are dropped, so that
    // none of them carries over into the next draw.
    CSngPokerTableLibBase::PreStartNewSNGUIShow();
    m_drawPrize = __SZentrixLotteryItemData__();
    m_bReturnedFromPause = false;
    m_nBoostAnimationTime = 0;
    m_nBoostPrizeId = 0;
    m_bExtraIndicator = false;
    UpdateWindowTitle();
    // The waiting screen starts before the table's parts are hidden below. HandOverToTable and
    // ShowTableAfterDraw later show those parts again.
    if (m_spZentrixLottery && m_spParameters)
        m_spZentrixLottery->StartWaitingScreen(m_spParameters->m_strInstance, nullptr);
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (CKtvPokerTableBackgroundCtrl* pBackground = GetBackgroundCtrl())
            pBackground->Show(false);
        if (m_spGameGroup)
            m_spGameGroup->SetVisible(false);
    }
    SetLayoutObjectVisible(false);
    if (m_spBlindsPanel) {
        m_spBlindsPanel->ShowExtraFeatureIndicator(false);
        m_spBlindsPanel->Show(false);
    }
}

void CZentrixTableLibBase::OnSngEndedConfirmBoxResult(int nResult, const CKtvVariant& userValue)
{
    // Result 4 ends here even when the answer carries no value, in which case nothing is joined
    // and the base is not told.
    if (nResult == 4) {
        // Play again with the answer's queue and ticket: one join per answer.
        if (userValue.GetType() != CKtvVariant::Type::NONE) {
            // Lowered before the post, because OnMessage drops a confirmation that arrives while
            // the flag is up.
            m_bJoinConfirmationTaken = false;
            PostToMainStage(CZentrixBuyInPopup::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED, userValue);
        }
        return;
    }
    if (nResult == 3) {
        LaunchBonusTimeGame();
        return;
    }
    CSngPokerTableLibBase::OnSngEndedConfirmBoxResult(nResult, userValue);
}

} // namespace ktvpokerlib
