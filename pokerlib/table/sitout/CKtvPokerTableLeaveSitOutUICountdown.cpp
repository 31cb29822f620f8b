// The sit-out countdown popups: the global popup with the time left (ticking every second) or in leave mode
// without a time, the brief label that takes its place after a delay or at once on the hero's turn, and the
// information that arrives while the panel slides, applied when the slide ends. Times are signed 64-bit seconds.

#include <algorithm>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutListDataProvider.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Derives everything on screen from one stored end time. OnSitoutInfo sets m_nEndTime,
// ChangeGlobalSitoutPopupLayout picks countdown or leave layout from the target mode and that
// time, and SetGlobalSitoutInfoPopupVisiblity then writes the texts, shows the popup and starts
// the tick. Each tick comes back through OnCountdownTimer with a freshly computed SecondsLeft
// until a value below 1 takes everything down. The layout must be chosen before the popup is
// shown, because texts and tick depend on m_bCountdownMode.
constexpr long long kTickMs = 1000;
constexpr long long kHeaderRelayoutMs = 50;

libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The limit is moved to the other side so that the test itself cannot overflow: with b = 10, an a
// above max - 10 yields max.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b)
        return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
        return std::numeric_limits<int64_t>::min();
    return a + b;
}

TKtvString<char> RemovedTimerText(const TKtvString<char>& strLeft)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // Without a localizer the key itself becomes the text.
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    TKtvString<char> strText = pLocalizer ? pLocalizer->GetText("table.sitout.removedTimer", true)
                                          : TKtvString<char>("table.sitout.removedTimer");
    // The search resumes behind the inserted text, so several placeholders are filled and a "{0}"
    // inside strLeft could not loop forever.
    for (size_t nAt = strText.find("{0}"); nAt != TKtvString<char>::npos; nAt = strText.find("{0}", nAt + strLeft.size()))
        strText.replace(nAt, 3, strLeft);
    return strText;
}

} // namespace

int64_t CKtvPokerTableLeaveSitOutUI::SecondsLeft() const
{
    // An end time of 0 means that no countdown is set.
    if (m_nEndTime == 0)
        return 0;
    // End 1000 at time 940 gives 60. Past the end the result is negative, which the popup code
    // treats like 0 and hides; only the upper side is capped here.
    const int64_t nLeft = SaturatingAdd(m_nEndTime, -CDateTimeUtil::GetTimestamp());
    return std::min(nLeft, MAX_COUNTDOWN_SECONDS);
}

void CKtvPokerTableLeaveSitOutUI::OnTargetModeReported(int nMode)
{
    m_nPendingRequest = SITOUT_TARGET_NONE;
    // Leaving all tables is still on its way while the server reports its leave mode.
    if (!(nMode == SITOUT_TARGET_LEAVE_MODE && m_nTargetMode == SITOUT_TARGET_LEAVE_ALL_TABLES))
        m_nTargetMode = nMode;
    m_spProvider->SelectItemsBySitoutTargetMode(m_nTargetMode);
    if (!m_pSet->spPopup)
        return;
    if (m_nTargetMode == SITOUT_TARGET_PLAY) {
        SetGlobalSitoutInfoPopupVisiblity(0);
    } else if (m_nTargetMode == SITOUT_TARGET_LEAVE_MODE) {
        // The layout comes first: with m_bCountdownMode off, the 1 passed next is only a "show"
        // signal, so no time is written and no tick starts.
        ChangeGlobalSitoutPopupLayout(false);
        SetGlobalSitoutInfoPopupVisiblity(1);
        // In leave mode the delayed swap shows no brief label, so its effect is that the popup
        // disappears after the delay.
        StartBriefPopupDelayedShow();
    }
}

void CKtvPokerTableLeaveSitOutUI::OnSitoutInfo(const CKtvVariant& data)
{
    if (!m_pSet->spPopup)
        return;
    const int64_t nSeconds = std::min(dbread::Int64(dbread::Find(data, "seconds")), MAX_COUNTDOWN_SECONDS);
    if (nSeconds <= 0)
        return;
    // Counting from the moment of receipt keeps a late handling from lengthening the countdown:
    // received at 1000 with 300 seconds ends at 1300. Without that moment an end time set earlier
    // stays in force.
    if (const CKtvVariant* pReceived = dbread::Find(data, "timeReceived"); dbread::IsNumber(pReceived)) {
        const uint64_t uReceived = dbread::UInt64(pReceived);
        // Clamped while still unsigned, since a value above the signed maximum would turn negative
        // in the cast.
        const auto nReceived = static_cast<int64_t>(
            std::min<uint64_t>(uReceived, static_cast<uint64_t>(std::numeric_limits<int64_t>::max())));
        m_nEndTime = SaturatingAdd(nReceived, nSeconds);
    }
    // Without a moment to count to there is nothing to show.
    if (m_nEndTime == 0)
        return;
    // A hidden popup must not appear in the middle of a slide, so the information waits for
    // ApplyPendingInfo. A popup already visible is updated at once.
    if (!IsVisible(m_pSet->spPopup))
        m_bInfoPending = m_bAnimating;
    // Done even when the information is held back, so that the layout already fits when
    // ApplyPendingInfo shows the popup.
    ChangeGlobalSitoutPopupLayout(false);
    if (m_bInfoPending)
        return;
    SetGlobalSitoutInfoPopupVisiblity(SecondsLeft());
    StartBriefPopupDelayedShow();
}

void CKtvPokerTableLeaveSitOutUI::ChangeGlobalSitoutPopupLayout(bool bForce)
{
    if (!m_pSet)
        return;
    const bool bMode = (m_nTargetMode == SITOUT_TARGET_NEXT_HAND || m_nTargetMode == SITOUT_TARGET_NEXT_BIG_BLIND) &&
                       m_nEndTime != 0;
    // bForce serves RestoreAfterOrientation, where the flag may already match while the objects
    // now in use have not been laid out.
    if (!bForce && (bMode == m_bCountdownMode || !m_pSet->spPopup))
        return;
    m_pStage->Lock();
    SObjects& set = *m_pSet;
    // The brief label belongs to the countdown only, so leaving that mode ends both timers and
    // hides it. Entering the mode starts no tick here; SetGlobalSitoutInfoPopupVisiblity does.
    if (!bMode) {
        StopTimer(set.spPopup);
        m_bTimerRunning = false;
        StopTimer(set.spBrief);
        SetVisible(set.spBrief, false);
    }
    if (libzarn::ITextField* pHeader = TextOf(set.spPopupHeader))
        pHeader->SetTextLangId(bMode ? m_strSitoutModeLangId : m_strLeaveModeLangId);
    SetVisible(set.spPopupRemaining, bMode);
    m_bCountdownMode = bMode;
    m_pStage->Unlock();
}

void CKtvPokerTableLeaveSitOutUI::SetGlobalSitoutInfoPopupVisiblity(int64_t nSeconds)
{
    if (!m_pSet || !m_pSet->spPopup)
        return;
    m_pStage->Lock();
    SObjects& set = *m_pSet;
    if (nSeconds < 1) {
        StopTimer(set.spPopup);
        SetVisible(set.spPopup, false);
        m_bTimerRunning = false;
        StopTimer(set.spBrief);
        SetVisible(set.spBrief, false);
        // With the end time forgotten, SecondsLeft stays 0 and the next layout choice falls to
        // leave mode until new information arrives.
        m_nEndTime = 0;
        m_pStage->Unlock();
        return;
    }
    // Both texts are written whichever object is visible, so the brief label has the current time
    // when it takes over.
    if (m_bCountdownMode && set.spPopupRemaining) {
        const TKtvString<char> strLeft = CDateTimeUtil::FormatTimeLeft(std::min(nSeconds, MAX_COUNTDOWN_SECONDS), false, true);
        if (libzarn::ITextField* pRemaining = TextOf(set.spPopupRemaining))
            pRemaining->SetText(RemovedTimerText(strLeft));
        if (libzarn::ITextField* pBriefRemaining = TextOf(set.spBriefRemaining))
            pBriefRemaining->SetText(strLeft);
    }
    // The popup is shown only when neither is visible; otherwise the next tick would bring it back
    // beside the brief label.
    if (!IsVisible(set.spPopup) && !IsVisible(set.spBrief))
        SetVisible(set.spPopup, true);
    // The flag keeps each tick from restarting the repeating timer that caused it.
    if (m_bCountdownMode && !m_bTimerRunning) {
        set.spPopup->SetTimer(kTickMs, true);
        m_bTimerRunning = true;
    }
    m_pStage->Unlock();
}

void CKtvPokerTableLeaveSitOutUI::ShowBriefInsteadOfPopup()
{
    // Outside countdown mode this hides both objects.
    SetVisible(m_pSet->spBrief, m_bCountdownMode);
    SetVisible(m_pSet->spPopup, false);
}

bool CKtvPokerTableLeaveSitOutUI::IsHeroTurn()
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    CKtvPokerDataTableState::TagPtr spTag = pState ? pState->GetTagData() : nullptr;
    CKtvPokerTableTagPturn* pTurn = spTag ? spTag->GetPlayerTurnData() : nullptr;
    // A turn without possible actions does not count as the hero's turn.
    return pTurn && !pTurn->GetPossibleActions().empty();
}

void CKtvPokerTableLeaveSitOutUI::StartBriefPopupDelayedShow()
{
    if (!m_pSet || !m_pSet->spBrief || IsVisible(m_pSet->spBrief) || !IsVisible(m_pSet->spPopup))
        return;
    m_pStage->Lock();
    // On the hero's turn the swap does not wait. Otherwise a one-shot timer of at least 1 ms leads
    // to the same swap in OnCountdownTimer.
    if (IsHeroTurn())
        ShowBriefInsteadOfPopup();
    else
        m_pSet->spBrief->SetTimer(std::max<long long>(1, m_nBriefDelayMs), false);
    m_pStage->Unlock();
}

void CKtvPokerTableLeaveSitOutUI::OnAttentionRequired()
{
    // While the panel is open or sliding the popup stays, because the slide places it below the
    // list.
    if (m_bShown || m_bAnimating || !m_pSet->spBrief || !IsVisible(m_pSet->spPopup))
        return;
    m_pStage->Lock();
    StopTimer(m_pSet->spBrief);
    ShowBriefInsteadOfPopup();
    m_pStage->Unlock();
}

void CKtvPokerTableLeaveSitOutUI::OnCountdownTimer(libzarn::IDisplayObject* pSender)
{
    SObjects& set = *m_pSet;
    // The sender tells the timers apart: the brief label's delay, the header's relayout, and
    // otherwise the popup's tick.
    if (pSender == set.spBrief.get()) {
        m_pStage->Lock();
        StopTimer(set.spBrief);
        ShowBriefInsteadOfPopup();
        m_pStage->Unlock();
        return;
    }
    // Started by RestoreAfterOrientation for an open panel: the popup's margin is taken from the
    // list's height only after this short wait.
    if (pSender == set.spPopupHeader.get()) {
        StopTimer(set.spPopupHeader);
        if (set.spRoot)
            SetPopupMargin(RootMargin());
    }
    SetGlobalSitoutInfoPopupVisiblity(SecondsLeft());
}

void CKtvPokerTableLeaveSitOutUI::SetPopupMargin(float fMargin)
{
    if (!m_pSet->spPopup)
        return;
    m_pStage->Lock();
    m_pSet->spPopup->SetPropertyValue("layout_marginTop", CKtvVariant(fMargin));
    m_pSet->spPopup->Invalidate(false);
    m_pStage->Unlock();
}

void CKtvPokerTableLeaveSitOutUI::ApplyPendingInfo()
{
    if (!m_bInfoPending)
        return;
    m_bInfoPending = false;
    // The margin is set before the popup shows: below the open list, or at its initial place once
    // closed.
    SetPopupMargin(m_bShown && m_pSet->spRoot ? RootMargin() : m_fPopupInitialMargin);
    // Computed now rather than when the information came, so the time spent sliding is already
    // deducted.
    SetGlobalSitoutInfoPopupVisiblity(SecondsLeft());
    if (!m_bShown)
        StartBriefPopupDelayedShow();
}

void CKtvPokerTableLeaveSitOutUI::RestoreAfterOrientation(bool bPopup, bool bBrief, bool bPlay)
{
    SObjects& set = *m_pSet;
    if (bPopup && set.spPopup) {
        ChangeGlobalSitoutPopupLayout(true);
        if (m_bShown) {
            SetVisible(set.spPopup, true);
            if (set.spPopupHeader)
                set.spPopupHeader->SetTimer(kHeaderRelayoutMs, false);
        } else {
            SetPopupMargin(m_fPopupInitialMargin);
            // Leave mode has no time to count, so the popup is shown with the plain 1 instead of
            // SecondsLeft, which could hide it.
            if (m_nTargetMode == SITOUT_TARGET_LEAVE_MODE) {
                SetGlobalSitoutInfoPopupVisiblity(1);
                StartBriefPopupDelayedShow();
            } else {
                SetGlobalSitoutInfoPopupVisiblity(SecondsLeft());
            }
        }
    }
    if (bBrief && set.spBrief) {
        // Made visible first, so that the call after it refreshes the texts without showing the
        // popup too.
        SetVisible(set.spBrief, true);
        SetGlobalSitoutInfoPopupVisiblity(SecondsLeft());
    }
    SetVisible(set.spPlayButton, bPlay);
}

} // namespace ktvpokerlib
