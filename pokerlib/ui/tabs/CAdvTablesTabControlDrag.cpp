// CAdvTablesTabControl: its messages, dragging the strip in portrait, its saved position and the tip.

#include <cmath>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"

namespace ktvpokerlib {

namespace {

constexpr int ORIENTATION_PORTRAIT = 1;

// Without a device instance the answer is false, so dragging, saving and restoring the position
// stay off until one exists.
bool IsPortraitDevice()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice && pDevice->GetDeviceOrientation() == ORIENTATION_PORTRAIT;
}

// The point is in stage coordinates; OnPress has the container convert it into its own.
libzarn::TPoint<int> PointOf(const CKtvVariant& data)
{
    return libzarn::TPoint<int>(dbread::Int(dbread::Find(data, "xstage")), dbread::Int(dbread::Find(data, "ystage")));
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

} // namespace

// Touch messages are handled first, by target. A press only records the item, and the drag starts
// later from the timer or from a long enough move. Deck, game module and settings messages are
// acted on only when they come without a target.
int CAdvTablesTabControl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    switch (nId) {
    case libzarn::ZRM_LCLICK:
        return OnPress(pTarget, data);
    // The timer armed in OnPress has run out on the item still held, so the drag begins at the
    // press point. A timer for any other item is ignored.
    case libzarn::ZRM_STAGE_TIMER: {
        CKtvStageLock lock(m_pStage);
        if (pTarget && pTarget == m_pPressedItem) {
            // SetDraggingControlPos returns at once unless this flag is set, so it has to come
            // first.
            m_bDragging = true;
            SetDraggingControlPos(m_ptPress, false, false);
        }
        return MESSAGE_PASSED_ON;
    }
    case libzarn::ZRM_MOUSE_MOVE: {
        CKtvStageLock lock(m_pStage);
        return pTarget && pTarget == m_pPressedItem ? OnMove(data) : MESSAGE_PASSED_ON;
    }
    // A release either ends a drag, and is then consumed, or counts as a click. The inner block
    // lets go of the stage lock before OnClick takes its own locks.
    case libzarn::ZRM_LCLICK_END: {
        {
            CKtvStageLock lock(m_pStage);
            if (m_bDragging) {
                if (!pTarget || pTarget != m_pPressedItem)
                    return MESSAGE_PASSED_ON;
                // The order matters: the finishing call needs m_bDragging still set, and it writes
                // the final gravity and margins that SaveControlPositionSettings reads back from
                // the layout.
                SetDraggingControlPos(PointOf(data), true, false);
                // Lets a later stage resize arm the layout listener even when the load returns
                // early, for example without user settings.
                if (m_pConfigSet)
                    m_pConfigSet->m_bPositionRestored = true;
                SaveControlPositionSettings();
                m_bDragging = false;
                m_pPressedItem = nullptr;
                return MESSAGE_CONSUMED;
            }
            EndPress();
        }
        return OnClick(pTarget);
    }
    // Leaving drops the press with its timer, so later moves on that item are passed on. Nothing
    // is saved.
    case libzarn::ZRM_MOUSE_LEAVE: {
        CKtvStageLock lock(m_pStage);
        m_bDragging = false;
        EndPress();
        return MESSAGE_PASSED_ON;
    }
    default:
        break;
    }
    if (pTarget)
        return MESSAGE_PASSED_ON;
    if (nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED ||
        nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED) {
        // A new deck always needs a redraw; a new card back needs one only if SetCardsBackId
        // reports a change.
        bool bChanged = nId == IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED;
        if (m_pTextureServices) {
            ItemsLock items(m_pStage, m_mtxItems);
            if (bChanged)
                m_strCardsDeckId = m_pTextureServices->GetCurrentCardsDeckId();
            // SetCardsBackId stands left of the || so that it runs even when bChanged is already
            // true.
            bChanged = SetCardsBackId(m_pTextureServices->GetCurrentDeckCardBackId()) || bChanged;
        }
        if (bChanged)
            SetupItems();
    } else if (nId == ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        SetTipVisible(false);
        SaveShowTipSetting(false);
    } else if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
        // Only an update that carries one of the two position keys reloads the position; other
        // settings changes leave the strip alone.
        if (data.GetType() == CKtvVariant::Type::MAP && !m_strSettingKeyGravity.empty() &&
            (data.GetFromMap(m_strSettingKeyGravity.c_str()) || data.GetFromMap(m_strSettingKeyTopMargin.c_str()))) {
            CKtvStageLock lock(m_pStage);
            OnStageResizedNotify();
        }
    }
    return MESSAGE_PASSED_ON;
}

// Stopping the timer matters as much as forgetting the item, or a long touch could fire after the
// finger is gone. Callers such as OnPress already hold the stage lock, so this relies on the lock
// being re-entrant.
void CAdvTablesTabControl::EndPress()
{
    CKtvStageLock lock(m_pStage);
    if (m_pPressedItem)
        m_pPressedItem->SetTimer(0, false);
    m_pPressedItem = nullptr;
}

int CAdvTablesTabControl::OnPress(libzarn::IDisplayObject* pTarget, const CKtvVariant& data)
{
    CKtvStageLock lock(m_pStage);
    // Cleared before the checks, so a press that is then passed on still ends a stale drag.
    m_bDragging = false;
    if (!m_pStage || !m_pConfigSet || !m_pConfigSet->m_bAllowDragging || SlotIndexOf(pTarget) < 0 || !Container())
        return MESSAGE_PASSED_ON;
    // The previous item's timer has to stop before m_pPressedItem is overwritten, because EndPress
    // finds it only through that pointer.
    EndPress();
    m_pPressedItem = pTarget;
    m_ptPress = PointOf(data);
    // This is the grab point inside the container. SetDraggingControlPos subtracts it, so the
    // strip keeps its place under the finger. With the container at (250, 460), a press at (300,
    // 500) gives (50, 40), and a move to (320, 700) asks for left 270 and top 660.
    m_ptPressLocal = Container()->GlobalCoordinatesToLocal(m_ptPress);
    m_ptLastMove = m_ptPress;
    // Only long-touch mode uses the timer; in the other mode OnMove starts the drag by distance.
    if (m_pConfigSet->m_bActivateDraggingByLongTouch)
        pTarget->SetTimer(m_pConfigSet->m_nActivateDraggingTouchTime, false);
    // The first accepted press retires the tip: it is hidden now, and the stored false keeps
    // IsRequiredShowTip from asking for it again.
    SetTipVisible(false);
    SaveShowTipSetting(false);
    return MESSAGE_CONSUMED;
}

// Until the drag starts, m_ptLastMove stays at the press point, so the threshold measures the
// distance from the press and not between two moves. In long-touch mode, moves before the timer
// are consumed without effect.
int CAdvTablesTabControl::OnMove(const CKtvVariant& data)
{
    const libzarn::TPoint<int> pt = PointOf(data);
    if (m_bDragging) {
        SetDraggingControlPos(pt, false, false);
        m_ptLastMove = pt;
    } else if (m_pConfigSet && !m_pConfigSet->m_bActivateDraggingByLongTouch && m_pStage) {
        // The start size is a fraction of the stage width. With width 1080 and size 0.02 this is
        // ceil(21.6 + 0.5) = 23, so a shift of 24 on either axis starts the drag and 23 does not.
        const double dThreshold =
            std::ceil(m_pStage->GetWidth() * static_cast<double>(m_pConfigSet->m_fDraggingStartSpotPointSize) + 0.5);
        if (std::abs(pt.x - m_ptLastMove.x) > dThreshold || std::abs(pt.y - m_ptLastMove.y) > dThreshold) {
            m_bDragging = true;
            SetDraggingControlPos(pt, false, false);
        }
    }
    return MESSAGE_CONSUMED;
}

// Both the stage shape and the device orientation must say portrait, which rules out a moment when
// only one has changed. The size tests also protect the divisions by width and height in
// SetDraggingControlPos.
bool CAdvTablesTabControl::IsActivePortrait() const
{
    return m_pStage && m_pStage->GetWidth() > 0 && m_pStage->GetHeight() > 0 &&
           m_pStage->GetWidth() < m_pStage->GetHeight() && IsPortraitDevice();
}

// Turns a pointer position into relative margins of the container. While dragging, the strip
// follows the pointer and the arrows show. With bFinish it is attached to the nearer side edge and
// the arrows go away. With bKeepGravity the side and its margins stay, and only the top is brought
// back into range.
void CAdvTablesTabControl::SetDraggingControlPos(const libzarn::TPoint<int>& pt, bool bFinish, bool bKeepGravity)
{
    CKtvStageLock lock(m_pStage);
    libzarn::IDisplayObject* pContainer = Container();
    libzarn::CLayoutParams* pParams = pContainer ? pContainer->GetLayoutParams() : nullptr;
    if (!m_bDragging || !pParams || !m_pConfigSet || !IsActivePortrait())
        return;
    const int nW = m_pStage->GetWidth();
    const int nH = m_pStage->GetHeight();
    const int nCW = pContainer->GetWidth();
    const int nLeft = pt.x - m_ptPressLocal.x;
    int nTop = pt.y - m_ptPressLocal.y;
    if (m_pDisplayObjectsSet->m_pMainLayout)
        nTop += m_pDisplayObjectsSet->m_pMainLayout->GetPosY();
    const float fRatio = static_cast<float>(nW) / static_cast<float>(nH);
    const float fDesigned = m_pStage->GetLayoutDesignedAspectRatio();
    // The scale exceeds 1 only on a stage narrower than the designed ratio. A 1080 by 2400 stage
    // has ratio 0.45; with a designed ratio of 0.5625 the scale is 1.25. An unusable designed
    // ratio leaves it at 1.
    const float fScale = std::isfinite(fDesigned) && fDesigned > 0.0f && fRatio < fDesigned ? fDesigned / fRatio : 1.0f;
    const int nMinTop = static_cast<int>(static_cast<float>(nH) * m_pConfigSet->m_fMinTop);
    // The upper limit counts from the middle of the stage. With height 2400, scale 1.25 and
    // m_fMaxTopCenter 0.25 it is 1200 + 750 = 1950; m_fMinTop 0.125 puts the lower limit at 300.
    const int nMaxTop = nH / 2 + static_cast<int>(static_cast<float>(nH) * m_pConfigSet->m_fMaxTopCenter * fScale);
    const int nClampedTop = nTop < nMinTop ? nMinTop : nTop >= nMaxTop ? nMaxTop : nTop;
    const int nClampedLeft = nLeft < 0 ? 0 : nLeft + nCW > nW ? nW - nCW : nLeft;
    const bool bRight = !bFinish && nLeft + nCW > nW / 2;
    const bool bLeft = !bFinish && !bRight;
    // The vertical arrows use the unclamped top, so each one disappears once the pointer has
    // reached the limit on its side.
    const bool bUp = !bFinish && nTop > nMinTop;
    const bool bDown = !bFinish && nTop < nMaxTop;
    if (!bKeepGravity) {
        int nGravity = GRAVITY_LEFT_TOP;
        // The centre of the strip picks the edge. With stage width 1080 and strip width 200, left
        // 500 gives 600 >= 540 and so the right edge, while left 400 gives 500 and the left edge.
        if (bFinish && nClampedLeft + nCW / 2 >= nW / 2) {
            nGravity = GRAVITY_RIGHT_TOP;
            pParams->m_fMarginValueLeft = 0.0f;
            pParams->m_fMarginValueRight = m_pConfigSet->m_fRightEdgeAttachMargin;
        } else {
            // During the drag the gravity is left whichever side the strip is on, so the left
            // margin alone can track the pointer: left 432 of 1080 becomes 0.4.
            pParams->m_fMarginValueRight = 0.0f;
            pParams->m_fMarginValueLeft =
                bFinish ? m_pConfigSet->m_fLeftEdgeAttachMargin : static_cast<float>(nClampedLeft) / nW;
        }
        pParams->m_nGravity = nGravity;
        UpdateItemsLayoutGravity(nGravity);
    }
    // The scale goes into the stored margin as well: top 600 of 2400 at scale 1.25 is kept as
    // 0.3125, not 0.25.
    pParams->m_fMarginValueTop = static_cast<float>(nClampedTop) * fScale / static_cast<float>(nH);
    pParams->m_bRelativeMarginsChanged = true;
    libzarn::IDisplayObject* const* pArrows = m_pDisplayObjectsSet->m_arrArrows;
    // The arrows come in pairs in the order right, up, left, down. This list and m_arrArrows must
    // keep the same order.
    const bool arrShown[ARROWS_COUNT] = {bRight, bRight, bUp, bUp, bLeft, bLeft, bDown, bDown};
    for (int n = 0; n < ARROWS_COUNT; ++n)
        SetVisible(pArrows[n], arrShown[n]);
    SetVisible(m_pDisplayObjectsSet->m_pDragIndicator, !bFinish);
    pContainer->RequestLayout();
    pContainer->Invalidate(false);
}

// The slots take the container's gravity so that they line up on the same edge. No layout is
// requested here; both callers do that for the container afterwards.
void CAdvTablesTabControl::UpdateItemsLayoutGravity(int nGravity)
{
    CKtvStageLock lock(m_pStage);
    if (!m_pDisplayObjectsSet)
        return;
    for (__SItemDisplayObjects__& slot : m_pDisplayObjectsSet->m_vecSlots) {
        libzarn::CLayoutParams* pParams = slot.m_pItemObj ? slot.m_pItemObj->GetLayoutParams() : nullptr;
        if (!pParams)
            continue;
        pParams->m_nGravity = nGravity;
        pParams->m_bRelativeMarginsChanged = true;
    }
}

void CAdvTablesTabControl::SaveControlPositionSettings()
{
    CKtvStageLock lock(m_pStage);
    libzarn::IDisplayObject* pContainer = Container();
    libzarn::CLayoutParams* pParams = pContainer ? pContainer->GetLayoutParams() : nullptr;
    // Only a position the strip was given by a drag is stored: the restore takes nothing else.
    if (!pParams || !m_pUserSettings || !IsActivePortrait() || m_strSettingKeyGravity.empty() ||
        (pParams->m_nGravity != GRAVITY_LEFT_TOP && pParams->m_nGravity != GRAVITY_RIGHT_TOP) ||
        !std::isfinite(pParams->m_fMarginValueTop))
        return;
    // Both values go out in one update, so gravity and top change together. Only the gravity key
    // is tested for being empty, so the two keys have to be set as a pair.
    CKtvVariant changes;
    changes.AddToMap(m_strSettingKeyGravity.c_str(), pParams->m_nGravity);
    changes.AddToMap(m_strSettingKeyTopMargin.c_str(), pParams->m_fMarginValueTop);
    m_pUserSettings->UpdateSettings(changes, false);
}

void CAdvTablesTabControl::LoadControlPositionSettings()
{
    CKtvStageLock lock(m_pStage);
    libzarn::IDisplayObject* pContainer = Container();
    libzarn::CLayoutParams* pParams = pContainer ? pContainer->GetLayoutParams() : nullptr;
    // The settings follow the user from device to device: a position stored in portrait never moves a landscape
    // strip, and only the two edge gravities and a top within the stage are taken.
    if (!pParams || !m_pUserSettings || !m_pConfigSet || !m_pConfigSet->m_bAllowDragging || !IsActivePortrait() ||
        m_strSettingKeyGravity.empty())
        return;
    CKtvVariant gravity;
    CKtvVariant top;
    // The value is compared in 64 bits before it is narrowed to int, so a huge number cannot wrap
    // round into a valid gravity.
    const bool bGravity = m_pUserSettings->GetValue(m_strSettingKeyGravity, gravity) && dbread::IsNumber(&gravity) &&
                          (dbread::Int64(&gravity) == GRAVITY_LEFT_TOP || dbread::Int64(&gravity) == GRAVITY_RIGHT_TOP);
    // A missing or non-numeric top becomes -1, which the range test below turns down. Gravity and
    // top are judged apart, so one bad value does not discard the other.
    const double dTop = m_pUserSettings->GetValue(m_strSettingKeyTopMargin, top) && dbread::IsNumber(&top)
                            ? dbread::Double(&top)
                            : -1.0;
    const bool bTop = std::isfinite(dTop) && dTop >= 0.0 && dTop <= 1.0;
    if (bGravity) {
        const int nGravity = dbread::Int(&gravity);
        pParams->m_nGravity = nGravity;
        // The low three bits choose the horizontal edge. The attached side gets its configured
        // margin and the other side 0, as at the end of a drag.
        const bool bRight = (nGravity & 7) == 5;
        pParams->m_fMarginValueLeft = bRight ? 0.0f : m_pConfigSet->m_fLeftEdgeAttachMargin;
        pParams->m_fMarginValueRight = bRight ? m_pConfigSet->m_fRightEdgeAttachMargin : 0.0f;
        pParams->m_bRelativeMarginsChanged = true;
        UpdateItemsLayoutGravity(nGravity);
    }
    if (bTop) {
        pParams->m_fMarginValueTop = static_cast<float>(dTop);
        pParams->m_bRelativeMarginsChanged = true;
    }
    // With nothing usable stored, the flag goes back to false and no layout listener is armed. The
    // early return above leaves the flag as it was.
    m_pConfigSet->m_bPositionRestored = bTop || bGravity;
    if (bTop || bGravity) {
        pContainer->RequestLayout();
        pContainer->Invalidate(false);
    }
}

void CAdvTablesTabControl::SaveShowTipSetting(bool bShow)
{
    if (m_pUserSettings && IsPortraitDevice() && !m_strSettingKeyShowTip.empty())
        m_pUserSettings->SetValue(m_strSettingKeyShowTip, CKtvVariant(bShow));
}

// The tip is wanted until a false has been stored: a missing or non-scalar value counts as true.
// The test for zero used items must stay ahead of the access to m_vecItems[0].
bool CAdvTablesTabControl::IsRequiredShowTip()
{
    ItemsLock items(m_pStage, m_mtxItems);
    if (!m_pUserSettings || !m_pConfigSet || !m_pConfigSet->m_bAllowDragging || m_nUsedItems == 0 ||
        !m_vecItems[0]->m_bItemVisible || m_strSettingKeyShowTip.empty())
        return false;
    CKtvVariant value;
    if (!m_pUserSettings->GetValue(m_strSettingKeyShowTip, value) || !dbread::IsScalar(&value))
        return true;
    return dbread::Bool(&value, true);
}

// The stored margins are applied first; the listener then corrects the top against the limits once
// the new layout has been calculated. The m_pStage test here also covers ArmLayoutListener, which
// does not check it.
void CAdvTablesTabControl::OnStageResizedNotify()
{
    CKtvStageLock lock(m_pStage);
    LoadControlPositionSettings();
    if (m_pStage && m_pConfigSet && m_pConfigSet->m_bAllowDragging && m_pConfigSet->m_bPositionRestored)
        ArmLayoutListener();
}

void CAdvTablesTabControl::ArmLayoutListener()
{
    // The earlier listener is removed first, so several resizes in a row leave just one waiting.
    if (m_spLayoutListener)
        m_pStage->RemoveEventListener(m_spLayoutListener);
    m_spLayoutListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, [spLifeline = m_spLifeline](libzarn::IEvent* pEvent) {
            // The callback holds the shared lifeline and not the control, so an event arriving
            // after pControl was cleared does nothing. The mutex is held for the whole handler, so
            // code that clears pControl under it waits for the handler to end.
            std::lock_guard<std::mutex> lifelineLock(spLifeline->mutex);
            if (spLifeline->pControl)
                spLifeline->pControl->OnStageLayoutRecalculatedEventHandler(pEvent);
        });
    m_pStage->AddEventListener(m_spLayoutListener);
}

void CAdvTablesTabControl::OnStageLayoutRecalculatedEventHandler(libzarn::IEvent* pEvent)
{
    CKtvStageLock lock(m_pStage);
    // The listener serves one event only. The layout requested further down would otherwise bring
    // the handler back again and again.
    if (m_spLayoutListener) {
        libzarn::CEventDispatcher* pTarget = pEvent ? pEvent->GetTarget() : nullptr;
        if (pTarget)
            pTarget->RemoveEventListener(m_spLayoutListener);
        m_spLayoutListener.reset();
    }
    libzarn::IDisplayObject* pContainer = Container();
    // Without a width there is nothing to clamp yet, and as the listener is already gone, the next
    // attempt comes with the next resize.
    if (!pContainer || pContainer->GetWidth() == 0)
        return;
    if (m_bDragging) {
        SetDraggingControlPos(m_ptPress, true, true);
        return;
    }
    // A drag is simulated to reuse the clamping. With a local point of (0, 0) the container's own
    // position is taken as the wanted origin, and keeping the gravity means only the top margin is
    // recalculated. The result is not saved.
    m_bDragging = true;
    m_ptPress = pContainer->GetPos();
    m_ptPressLocal = libzarn::TPoint<int>(0, 0);
    SetDraggingControlPos(m_ptPress, true, true);
    m_bDragging = false;
}

} // namespace ktvpokerlib
