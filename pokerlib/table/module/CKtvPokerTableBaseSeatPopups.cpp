// The table's seat and chat popups: the emote popup made on the chat button's request (layout stage, else modal
// stage), the hand-history popup made with the layout stage and opened for a touched seat, the HUD statistics
// popup made only where a HUD service exists, the HUD hover box, and the one-touch layer's item while each shows.

#include <chrono>

#include "framework/app/CDevice.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsHoverInfoBox.h"
#include "pokerlib/table/seatpopups/CKtvPokerTableHUDStatsPopup.h"
#include "pokerlib/table/seatpopups/CKtvPokerTablePlayerHandHistoryPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// One message switch feeds the handlers here. The chat, HUD statistics and hover views are made at
// first need under the handlers' lock and stored only once registration succeeds, so a failed
// creation is tried again at the next request. The hand-history popup is not made on request: its
// create call must have run before a seat touch can open it. The chat and statistics popups report
// back through the same switch when shown or hidden, which updates the one-touch close layer.
// Handlers answer 0 or -1, so -2 tells the caller that the message is not one of these.
constexpr int kNotListed = -2;
constexpr const char* kChatPopupContainer = "tableChatPopup";

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the answer is the fixed value 2, so callers get a number either way.
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

} // namespace

int CKtvPokerTableBase::HandleSeatPopupMessage(libzarn::IDisplayObject*, int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOW:
        return ShowChatPopup();
    case CKtvPokerTableChatPopup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOWN:
    case CKtvPokerTableChatPopup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_HIDDEN:
        // Both ids share one handler, and the comparison turns the id into its flag: SHOWN gives
        // true, HIDDEN gives false.
        return OnChatPopupShown(nMessageId == CKtvPokerTableChatPopup::ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOWN, payload);
    case ZRM_KTVPOKERLIB_TABLE_PLAYER_CONTAINER_TOUCHED:
        return ShowPlayerHandHistoryPopup(payload);
    case ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOW:
        return ShowHUDStatsPopup(payload);
    case CKtvPokerTableHUDStatsPopup::ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOWN:
    case CKtvPokerTableHUDStatsPopup::ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_HIDDEN:
        return OnHUDStatsPopupShown(nMessageId == CKtvPokerTableHUDStatsPopup::ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOWN);
    case ZRM_KTVPOKERLIB_TABLE_HUD_HOVER_INFO:
        return OnHUDHoverInfo(payload);
    default:
        return kNotListed;
    }
}

int CKtvPokerTableBase::ShowChatPopup()
{
    // This copy is taken under the lock and used after it, so Show runs without the handlers' lock
    // while the popup stays alive.
    std::shared_ptr<CKtvPokerTableChatPopup> spPopup;
    {
        std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
        if (!m_spChatPopup) {
            auto* pLayout = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
            auto* pModal = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
            // The layout stage wins only if it holds the container. The same flag later picks the
            // stage type given to the registration, so stage and type must be chosen together.
            const bool bOnLayout = pLayout && pLayout->GetDisplayObjectPtr(kChatPopupContainer);
            libzarn::CStage* pStage = bOnLayout ? pLayout : pModal;
            if (!pStage)
                return 0;
            auto spNew = std::make_shared<CKtvPokerTableChatPopup>(this);
            // The stage lock comes after the handlers' lock, as in the other creating handlers
            // here; taking them in the opposite order elsewhere could deadlock.
            CKtvStageLock stageLock(pStage);
            if (!CreateRegisteredView(pStage, kChatPopupContainer, spNew, spNew,
                                      bOnLayout ? TABLE_STAGE_LAYOUT : TABLE_STAGE_MODAL))
                return 0;
            m_spChatPopup = spNew;
        }
        spPopup = m_spChatPopup;
    }
    spPopup->Show(true);
    return 0;
}

int CKtvPokerTableBase::OnChatPopupShown(bool bShown, const CKtvVariant& payload)
{
    if (!m_spChatPopup)
        return -1;
    if (bShown) {
        // The first argument is the item now showing, the second the item that has gone; the
        // unused one is null.
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spChatPopup.get(), nullptr);
        return 0;
    }
    m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, m_spChatPopup.get());
    // An emote sent keeps the chat button away while the emote shows; otherwise it comes back at once.
    if (dbread::Bool(dbread::Find(payload, "emotion")) && m_spChatOpenButton && m_pChatService) {
        m_tpLastChatItemShown = std::chrono::steady_clock::now();
        // The cast comes before the multiplication, so the product is computed in long long: a
        // visibility time of 3 gives 3000.
        const long long llVisibleMs = static_cast<long long>(m_pChatService->GetItemVisibilityTime()) * 1000;
        // A time of zero or less falls through to the normal button setup below, although the time
        // of the last chat item is already recorded.
        if (llVisibleMs > 0) {
            CKtvStageLock lock(m_spChatOpenButton->GetStage());
            m_spChatOpenButton->SetVisible(false);
            m_spChatOpenButton->SetTimer(llVisibleMs, false);
            // Returning here skips the setup below, which decides the button's visibility anew and
            // could undo the hiding.
            return 0;
        }
    }
    SetupPokerTableChatOpenButtonVisibilityState();
    return 0;
}

void CKtvPokerTableBase::CreatePlayerHandHistoryPopup(libzarn::CStage* pStage)
{
    // A repeated call keeps the first popup, and a failed registration leaves the member empty.
    if (m_spHandHistoryPopup)
        return;
    auto spPopup = std::make_shared<CKtvPokerTablePlayerHandHistoryPopup>(this);
    if (CreateRegisteredView(pStage, "playerHandHistoryPopup", spPopup, spPopup, TABLE_STAGE_LAYOUT))
        m_spHandHistoryPopup = spPopup;
}

int CKtvPokerTableBase::ShowPlayerHandHistoryPopup(const CKtvVariant& payload)
{
    // No popup gives -1; a payload that is not a number gives 0. Neither opens anything.
    if (!m_spHandHistoryPopup || !dbread::IsNumber(&payload))
        return m_spHandHistoryPopup ? 0 : -1;
    // The payload itself is the player's number, not a map with a field for it.
    m_spHandHistoryPopup->ShowForPlayer(dbread::Int(&payload, -1), DeviceOrientation());
    return 0;
}

int CKtvPokerTableBase::ShowHUDStatsPopup(const CKtvVariant& payload)
{
    std::shared_ptr<CKtvPokerTableHUDStatsPopup> spPopup;
    {
        std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
        if (!m_spHUDStatsPopup) {
            // Without a HUD statistics service there is no popup; the application has none today.
            auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
            // The service is checked only while there is no popup; once made, the popup is reused
            // without this test.
            if (!pStage || !m_pHudService)
                return 0;
            auto spNew = std::make_shared<CKtvPokerTableHUDStatsPopup>(this);
            CKtvStageLock stageLock(pStage);
            if (!CreateRegisteredView(pStage, "tableHUDStatsPopup", spNew, spNew, TABLE_STAGE_LAYOUT))
                return 0;
            // The pointer is written under both locks, so a reader holding either one sees a
            // settled value. IsPriorityQueueActionBlocked relies on this, as it takes only this
            // one.
            std::lock_guard<std::mutex> pointerLock(m_mutexHUDStatsPopupRef);
            m_spHUDStatsPopup = spNew;
        }
        spPopup = m_spHUDStatsPopup;
    }
    HideHUDHoverInfoBox();
    // The player is set before the page is chosen and the popup shown; a payload without idxPlayer
    // passes -1.
    spPopup->SetPlayerLocalIndex(dbread::Int(dbread::Find(payload, "idxPlayer"), -1));
    // focusNotesEditor counts only together with showNotes.
    if (dbread::Bool(dbread::Find(payload, "showNotes")))
        spPopup->ShowTagNotesPage(dbread::Bool(dbread::Find(payload, "focusNotesEditor")));
    spPopup->Show(true);
    return 0;
}

int CKtvPokerTableBase::OnHUDStatsPopupShown(bool bShown)
{
    if (!m_spHUDStatsPopup)
        return -1;
    if (bShown)
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spHUDStatsPopup.get(), nullptr);
    else
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, m_spHUDStatsPopup.get());
    return 0;
}

int CKtvPokerTableBase::OnHUDHoverInfo(const CKtvVariant& payload)
{
    std::shared_ptr<CKtvPokerTableHUDStatsHoverInfoBox> spBox;
    {
        std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
        // The box is made even when the message asks to hide it or carries no show field.
        if (!m_spHUDHoverInfoBox) {
            auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
            if (!pStage)
                return 0;
            auto spNew = std::make_shared<CKtvPokerTableHUDStatsHoverInfoBox>();
            CKtvStageLock stageLock(pStage);
            if (!CreateRegisteredView(pStage, "tableLayoutStageContainerDynamicPopups", spNew, spNew, TABLE_STAGE_LAYOUT))
                return 0;
            m_spHUDHoverInfoBox = spNew;
        }
        spBox = m_spHUDHoverInfoBox;
    }
    const CKtvVariant* pShow = dbread::Find(payload, "show");
    // A missing field differs from false: missing leaves the box as it is, false hides it.
    if (!pShow)
        return 0;
    const bool bShow = dbread::Bool(pShow);
    // Parameters go in before the box appears; a hide request leaves the earlier ones in place.
    if (bShow)
        spBox->SetShowParams(payload);
    spBox->Show(bShow);
    return 0;
}

bool CKtvPokerTableBase::IsPriorityQueueActionBlocked()
{
    // A note being typed in the HUD statistics popup is never cut off by another table coming forward. Asked by
    // another table's message thread while it holds its own handlers' lock: only the pointer's own lock is taken
    // here, never this table's handlers' lock, which this table's thread may hold while it asks the other tables.
    std::shared_ptr<CKtvPokerTableHUDStatsPopup> spPopup;
    {
        std::lock_guard<std::mutex> pointerLock(m_mutexHUDStatsPopupRef);
        spPopup = m_spHUDStatsPopup;
    }
    // The popup is asked after the pointer's lock is released, and the copy keeps it alive
    // meanwhile. No popup means not blocked.
    return spPopup && spPopup->IsNoteTextControlInEditMode();
}

void CKtvPokerTableBase::HideHUDHoverInfoBox()
{
    if (m_spHUDHoverInfoBox && m_spHUDHoverInfoBox->GetVisible())
        m_spHUDHoverInfoBox->Show(false);
}

} // namespace ktvpokerlib
