// The rabbit hunt at a hand's end: the board the hand did not reach is dealt by the settings' mode, the display
// time and, in the mode with the manual button, the button's activation period are armed, and their timers end it.

#include <chrono>

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// The settings' rabbit-hunt mode in which the cards are dealt back and the manual button is offered.
constexpr int32_t kRabbitHuntModeWithButton = 2;

void ArmTimerLocked(const std::shared_ptr<libzarn::IDisplayObject>& spObject, int64_t llMs)
{
    if (!spObject)
        return;
    CKtvStageLock lock(spObject->GetStage());
    spObject->SetTimer(llMs > 0 ? llMs : 0, false);
}

} // namespace

int32_t CKtvPokerTableBase::DealAutomaticRabbitHunt(const CKtvPokerTableTagFinishedWinner& winner)
{
    const int32_t nMode = m_settingsCache.GetRabbitHuntFeatureValue();
    if (m_bRabbitHuntDisabled || nMode == 0 || !winner.IsRabbiHuntDataAvailable())
        return 0;
    const char* pszSituation = nMode == kRabbitHuntModeWithButton ? "rabbitHuntDealBack" : "rabbitHuntAutomatic";
    return AnimateRabbitHuntCards(winner.GetRabbitHuntData(), pszSituation) > 0 ? nMode : 0;
}

void CKtvPokerTableBase::ArmRabbitHuntTimers(int32_t nMode)
{
    m_tpRabbitHuntStart = std::chrono::steady_clock::now();
    ArmTimerLocked(m_spRabbitHuntTimer, m_nRabbitHuntDisplayMs);
    if (nMode != kRabbitHuntModeWithButton || !m_spRabbitHuntManualButton)
        return;
    CKtvStageLock lock(m_spRabbitHuntManualButton->GetStage());
    m_spRabbitHuntManualButton->SetVisible(true);
    m_spRabbitHuntManualButton->SetTimer(m_nManualRabbitHuntActivationMs > 0 ? m_nManualRabbitHuntActivationMs : 0,
                                         false);
}

int CKtvPokerTableBase::HandleRabbitHuntTimer(libzarn::IDisplayObject* pSender)
{
    if (!pSender)
        return -1;
    if (m_spRabbitHuntManualButton && pSender == m_spRabbitHuntManualButton.get()) {
        // The button's activation period is over.
        CKtvStageLock lock(m_spRabbitHuntManualButton->GetStage());
        m_spRabbitHuntManualButton->SetVisible(false);
        return 0;
    }
    if (m_spRabbitHuntTimer && pSender == m_spRabbitHuntTimer.get()) {
        // The rabbit hunt's display time is over: the board is cleared.
        if (m_spBoardCards)
            m_spBoardCards->ClearTableCards(true);
        return 0;
    }
    return -1;
}

} // namespace ktvpokerlib
