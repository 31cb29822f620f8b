// The tournament table's popups: the rebuy/add-on popup (110194), the simple break popup with its transparency
// over the cards of seats still in the hand, the hand-over to and from the advanced break popup, the notice popup
// offered every tournament notice but a break, and the first break of the session marked at the first load.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include <cmath>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttNotificationSimplePopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttRebuyAddonPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kStatusInPlay = 1;
constexpr int32_t kStatusAllIn = 2;

int Scaled(int nValue, double dScale)
{
    return static_cast<int>(std::floor(nValue * dScale + 0.5));
}

} // namespace

void CMttPokerTableLibBase::CreateModalStageUIElements(libzarn::CStage* pStage)
{
    CKtvPokerTableBase::CreateModalStageUIElements(pStage);
    if (!pStage || m_spNotificationPopup)
        return;
    auto spNotice = std::make_shared<CKtvPokerMttNotificationSimplePopup>();
    if (CreateRegisteredView(pStage, "mttNotificationSimplePopup", spNotice, spNotice, TABLE_STAGE_MODAL))
        m_spNotificationPopup = spNotice;
}

bool CMttPokerTableLibBase::OfferToNotificationPopup(const CKtvVariant& payload)
{
    if (!m_spNotificationPopup || !m_spNotificationPopup->ShowByPayloadData(payload))
        return false;
    if (!IsSpectatingTable() && m_pSoundsManager)
        m_pSoundsManager->PlayPokerSound("notification", m_pMainStage, false, -1, 1.0f, false);
    return true;
}

void CMttPokerTableLibBase::CreateRebuyAddonPopup()
{
    if (m_spRebuyAddonPopup)
        return;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!pStage)
        return;
    // The popup takes the stage lock itself: the handlers' lock is always taken before a stage's.
    auto spPopup = std::make_shared<CKtvPokerMttRebuyAddonPopup>(this);
    if (CreateRegisteredView(pStage, "mttRebuyAddonPopup", spPopup, spPopup, TABLE_STAGE_MODAL))
        m_spRebuyAddonPopup = spPopup;
}

bool CMttPokerTableLibBase::IsRebuyAddonPopupShown() const
{
    return m_spRebuyAddonPopup && m_spRebuyAddonPopup->GetVisible();
}

void CMttPokerTableLibBase::OnBalancePopupRequested()
{
    if (IsSpectatingTable())
        return;
    CreateRebuyAddonPopup();
    if (!m_spRebuyAddonPopup)
        return;
    m_spRebuyAddonPopup->Show(true);
    // The break popups give way to the rebuy/add-on popup.
    if (m_spBreakAdvancedPopup && m_spBreakAdvancedPopup->GetVisible())
        m_spBreakAdvancedPopup->Show(false);
    if (m_spBreakSimplePopup && m_break.bOnBreak)
        ShowBreakSimplePopupNow();
}

void CMttPokerTableLibBase::CreateBreakSimplePopup()
{
    if (m_spBreakSimplePopup)
        return;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!pStage)
        return;
    auto spPopup = std::make_shared<CKtvPokerMttBreakSimplePopup>();
    if (!CreateRegisteredView(pStage, "mttBreakSimplePopup", spPopup, spPopup, TABLE_STAGE_MODAL))
        return;
    spPopup->SetTournamentId(TournamentId());
    m_spBreakSimplePopup = spPopup;
}

void CMttPokerTableLibBase::ShowBreakSimplePopupNow()
{
    if (!m_spBreakSimplePopup)
        return;
    {
        CKtvStageLock lock(GetActiveModalStageByCurrentOrientation());
        if (!m_spBreakSimplePopup->GetVisible()) {
            // The end the break notice gave; without one the popup reads the tournament's "breakEnds".
            if (m_uBreakCountdownEnd != 0)
                m_spBreakSimplePopup->SetCounterEndTime(m_uBreakCountdownEnd);
            m_spBreakSimplePopup->SetShowAsTransparent(m_break.bDuringHand);
            m_spBreakSimplePopup->Show(true);
        }
    }
    // During a hand the counter stays clear until its bounds are laid out and can be set against the seats.
    if (m_break.bDuringHand)
        AddBreakLayoutListener(GetActiveModalStageByCurrentOrientation());
}

void CMttPokerTableLibBase::UpdateRealVisibilityOfTheBreakSimplePopup()
{
    if (!m_spBreakSimplePopup || !m_spBreakSimplePopup->GetVisible())
        return;
    bool bOverlap = false;
    libzarn::TRect<int> rcPopup;
    auto* pGame = dynamic_cast<libzarn::CStage*>(GetActiveGameStageByCurrentOrientation());
    auto* pModal = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (m_break.bDuringHand && pGame && pModal && pState && m_spBreakSimplePopup->GetPopupBounds(rcPopup)) {
        const int nModalWidth = pModal->GetWidth();
        const double dScale = nModalWidth > 0 ? static_cast<double>(pGame->GetWidth()) / nModalWidth : 1.0;
        const libzarn::TRect<int> rcScaled(Scaled(rcPopup.left, dScale), Scaled(rcPopup.top, dScale),
                                           Scaled(rcPopup.right, dScale), Scaled(rcPopup.bottom, dScale));
        for (const auto& spSeat : m_vecPlayerContainers) {
            auto spPlayer = spSeat ? pState->GetPlayerData(spSeat->GetLocalIndex()) : nullptr;
            auto spAvatar = spSeat ? spSeat->GetAvatarDisplayObj() : nullptr;
            if (!spPlayer || !spAvatar || spPlayer->GetHandCardsCount() <= 0 ||
                (spPlayer->GetStatus() != kStatusInPlay && spPlayer->GetStatus() != kStatusAllIn))
                continue;
            libzarn::TRect<int> rcAvatar;
            spAvatar->GetBounds(pGame, rcAvatar);
            if (RectanglesOverlap(rcScaled, rcAvatar)) {
                bOverlap = true;
                break;
            }
        }
    }
    CKtvStageLock lock(pModal);
    m_spBreakSimplePopup->SetShowAsTransparent(bOverlap);
}

void CMttPokerTableLibBase::HideBreakPopupsAtHandEnd()
{
    if (m_break.bOnBreak && m_break.bDuringHand)
        return;
    if (m_spBreakAdvancedPopup && m_spBreakAdvancedPopup->GetVisible())
        m_spBreakAdvancedPopup->Show(false);
    else if (m_spBreakSimplePopup && m_spBreakSimplePopup->GetVisible())
        m_spBreakSimplePopup->Show(false);
}

void CMttPokerTableLibBase::MarkFirstBreakOfSession()
{
    // The first break after the login opens its own page: a login starts without the setting.
    auto* pSettings = viewlookups::QueryTable<IKtvCommonDBUserLocalSettingsTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
    CKtvVariant value;
    if (pSettings && !pSettings->GetValue(CKtvPokerMttBreakAdvancedPopup::FIRST_BREAK_SETTING, value))
        pSettings->SetValue(CKtvPokerMttBreakAdvancedPopup::FIRST_BREAK_SETTING, CKtvVariant(false));
}

void CMttPokerTableLibBase::DestroyTournamentPopups()
{
    // Taken out under the handlers' lock (a message may be reaching them), released after it.
    std::shared_ptr<CKtvPokerMttRebuyAddonPopup> spRebuy;
    std::shared_ptr<CKtvPokerMttBreakSimplePopup> spSimple;
    std::shared_ptr<CKtvPokerMttBreakAdvancedPopup> spAdvanced;
    std::shared_ptr<IKtvPokerMttNotificationView> spNotice;
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    spRebuy.swap(m_spRebuyAddonPopup);
    spSimple.swap(m_spBreakSimplePopup);
    spAdvanced.swap(m_spBreakAdvancedPopup);
    spNotice.swap(m_spNotificationPopup);
}

} // namespace ktvpokerlib
