// The Game Lab view's messages: what it answers itself, the forwarding to the tiles and then the cached pages, the
// info popup with its placement beside the asking button, and the sounds.

#include <algorithm>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/lobby/playerProfile/gameLab/IGameLabSectionPage.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using View = CLobbyPlayerProfileGameLabView;

namespace {

// With no device object the answer falls back to landscape, so callers always get a usable
// orientation. PlaceInfoPopup tests only for the value 2 and treats every other value as the
// second case.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// A tag that is not a map, a missing key and a value that is not a number all give 0.0, so a popup
// without such an entry is placed with no extra margin.
double TagNumber(const CKtvVariant& tag, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(&tag) ? dbread::Find(tag, pszKey) : nullptr;
    return dbread::IsNumber(pValue) ? dbread::Double(pValue) : 0.0;
}

// A layout fraction times the designed size, rounded, kept within int.
int ToPixels(double dValue, double dDesigned)
{
    // NaN is the one value unequal to itself and becomes 0. The clamp has to come before the cast,
    // because converting a double outside int's range is undefined. For example 0.0126 of 1000 is
    // 12.6, plus 0.5 is 13.1, cut to 13.
    const double d = dValue * dDesigned + 0.5;
    return d != d ? 0 : static_cast<int>(std::clamp(d, -2.0e9, 2.0e9));
}

} // namespace

// Picks the handler by whether there is a sender. bHandled, not the result, decides on forwarding,
// so a handler can act on a message and still let the tiles and pages see it.
int View::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // The handlers below use m_pCurrentSet without testing it again; this guard is their
    // precondition.
    if (!m_bVisible || !m_pCurrentSet)
        return -1;
    bool bHandled = false;
    const int nResult = pSender ? OnSenderMessage(pSender, nMessageId, payload, bHandled)
                                : OnBroadcastMessage(nMessageId, payload, bHandled);
    return bHandled ? nResult : ForwardMessage(pSender, nMessageId, payload);
}

int View::OnSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload, bool& bHandled)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    // Starts as true so that each early return counts as handled. A case that leaves by break
    // reaches the end, where the flag is cleared and the message goes on to ForwardMessage.
    bHandled = true;
    switch (nMessageId) {
    case libzarn::ZRM_LCLICK:
        // A press on the popup or on the button that opened it must not hide the popup. The
        // remembered sender is only compared here, never dereferenced.
        if (pSender == set.pInfoPopup || (m_pInfoPopupSender && pSender == m_pInfoPopupSender))
            return 0;
        // A press anywhere else hides the popup, yet is not consumed: the tile or page under it
        // still receives it.
        if (set.pInfoPopup) {
            CKtvStageLock lock(m_pStage);
            set.pInfoPopup->SetVisible(false);
        }
        break;
    case libzarn::ZRM_LCLICK_END:
        // The click is forwarded after closing. If CloseSection had to switch without tweens,
        // m_nCurrentSection is already -1 and ForwardMessage stops after the tiles; with tweens
        // running, the pages still get it.
        if (pSender == set.pSectionCloseButton || pSender == set.pHomeButton) {
            CloseSection();
            break;
        }
        if (pSender == set.pNextPageButton || pSender == set.pPrevPageButton) {
            BrowsePage(pSender == set.pNextPageButton ? 1 : -1);
            return 0;
        }
        if (pSender == set.pCloseButton) {
            m_pStage->PostFrameworkMessage(GM_KTVPOKER_GAME_LAB_VIEW_EVENT, CKtvVariant());
            return 0;
        }
        break;
    case libzarn::ZRM_ITEM_SELECTED_CLICKED:
        if (set.pSubSectionsList && pSender == set.pSubSectionsList) {
            OnSubSectionChosen(payload);
            return 0;
        }
        break;
    case ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED:
        if (set.spAccordion && pSender == set.spAccordion.get()) {
            OnAccordionPageChanged(payload);
            return 0;
        }
        break;
    case GM_KTVPOKER_GAME_LAB_SECTION_SELECTED:
        OnSectionSelected(payload);
        return 0;
    case GM_KTVPOKER_GAME_LAB_INFO_BUTTON:
        ShowInfoPopupByCurrentLocation(true, pSender);
        return 0;
    case GM_KTVPOKER_GAME_LAB_INFO_HIDE_REQUEST:
        ShowInfoPopupByCurrentLocation(false, nullptr);
        return 0;
    default:
        break;
    }
    bHandled = false;
    return -1;
}

// Only the section selection claims the message. The other cases react and leave bHandled false,
// so tiles and pages can respond to the same broadcast.
int View::OnBroadcastMessage(int nMessageId, const CKtvVariant& payload, bool& bHandled)
{
    bHandled = false;
    switch (nMessageId) {
    case GM_KTVPOKER_GAME_LAB_SECTION_SELECTED:
        // A tile posts it to the stage: it may arrive without a sender.
        OnSectionSelected(payload);
        bHandled = true;
        return 0;
    case ktvpokerlib::IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED: {
        // One lock covers both steps, and the loyalty data is read before the update that follows
        // it.
        CKtvStageLock lock(m_pStage);
        GetLoyaltyData();
        UpdateViewUI();
        break;
    }
    case ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED:
        if (dbread::Bool(&payload))
            StopAmbientSound();
        else
            PlayAmbientSound(false);
        break;
    // The payload has the opposite sense to the case above: here true plays the sound, there true
    // stops it.
    case ZRM_TALVEK_GAME_LAB_AMBIENT_SOUND:
        if (dbread::Bool(&payload))
            PlayAmbientSound(false);
        else
            StopAmbientSound();
        break;
    case ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED:
        StopAmbientSound();
        break;
    case ZRM_KTVPOKERLIB_OPEN_GAME_LAB:
        OnOpenRequest(payload);
        break;
    default:
        break;
    }
    return -1;
}

// Offers the message to each receiver in turn until one returns 0; later ones then never see it.
// Tiles come before pages, and pages are asked only while a section is open.
int View::ForwardMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    for (const auto& upWidget : m_vecWidgets) {
        if (upWidget->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    }
    if (m_nCurrentSection <= 0)
        return -1;
    CKtvStageLock lock(m_pStage);
    for (IGameLabSectionPage* pPage : m_vecPagesInOrder) {
        if (pPage->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    }
    return -1;
}

// Showing sets the text first and leaves the placement to the stage's next layout event, since
// PlaceInfoPopup needs the popup's width and height, which the new text may change. Hiding only
// switches the visibility.
void View::ShowInfoPopupByCurrentLocation(bool bShow, libzarn::IDisplayObject* pSender)
{
    if (!m_pCurrentSet || !m_pCurrentSet->pInfoPopup || !m_pCurrentSet->pInfoPopupText)
        return;
    CKtvStageLock lock(m_pStage);
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (bShow) {
        if (m_nCurrentSection <= 0 || !set.spAccordion)
            return;
        // Each number is cut to one byte, so an index of -1 would appear in the id as 255. Without
        // a localizer the id itself becomes the text.
        const TKtvString<char> strId = KtvFormatString(INFO_TEXT_FORMAT, static_cast<unsigned>(m_nCurrentSection) & 0xFF,
                                                       static_cast<unsigned>(m_nCurrentSubSection) & 0xFF,
                                                       static_cast<unsigned>(set.spAccordion->GetCurrentPageIndex()) & 0xFF);
        set.pInfoPopupText->SetText(m_pLocalizer ? m_pLocalizer->GetText(strId, true) : strId);
        m_pInfoPopupSender = pSender;
        if (pSender && set.spRoot) {
            libzarn::TRect<int> bounds;
            // The bounds are taken now, in the root's coordinates, and captured by value, so the
            // later callback does not need the sender to exist still.
            pSender->GetBounds(set.spRoot.get(), bounds);
            const std::array<int, 4> aBounds{bounds.left, bounds.top, bounds.right, bounds.bottom};
            const CKtvVariant tag = set.pInfoPopup->GetTag();
            const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
            m_spLayoutListener = libzarn::CEventListener::Create(
                libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, [this, life, tag, aBounds](libzarn::IEvent*) {
                    // The captured this may be used only inside RunIfAlive, because the layout
                    // event can come after the view is gone.
                    life.RunIfAlive([&] { PlaceInfoPopup(tag, aBounds); });
                });
            m_pStage->AddEventListener(m_spLayoutListener);
        }
    }
    set.pInfoPopup->SetVisible(bShow);
}

// Beside the sender (right of it in landscape, below it otherwise), kept the configured margin inside the root.
void View::PlaceInfoPopup(const CKtvVariant& tag, const std::array<int, 4>& aBounds)
{
    CKtvStageLock lock(m_pStage);
    // The listener removes itself before any early return, so one showing leads to one placement
    // even when the popup or root is missing.
    if (m_spLayoutListener && m_pStage)
        m_pStage->RemoveEventListener(m_spLayoutListener);
    m_spLayoutListener.reset();
    libzarn::IDisplayObject* pPopup = m_pCurrentSet ? m_pCurrentSet->pInfoPopup : nullptr;
    libzarn::IDisplayObject* pRoot = m_pCurrentSet ? m_pCurrentSet->spRoot.get() : nullptr;
    if (!pPopup || !pRoot || !m_pStage)
        return;
    const int nOrientation = DeviceOrientation();
    const libzarn::TSize<int>& designed = m_pStage->GetLayoutDesignedSizeCalculated();
    // A single designed dimension scales both axes: the width for orientation 2, the height
    // otherwise. It is also the divisor below, hence the test for zero.
    const double D = static_cast<double>(nOrientation == 2 ? designed.width : designed.height);
    if (D <= 0.0)
        return;
    const auto [x0, y0, x1, y1] = aBounds;
    const int W = pPopup->GetWidth();
    const int H = pPopup->GetHeight();
    int x = 0;
    int y = 0;
    if (nOrientation == 2) {
        const int nEdge = ToPixels(TagNumber(tag, "verticalMarginFromContainerEdge"), D);
        // Centres the popup on the sender's height, then keeps it off the edges. With a sender
        // from 580 to 600, H 100, root height 600 and margin 10, y is 590 - 50 = 540; 640 passes
        // 590, so y becomes 600 - 110 = 490.
        y = y0 + ((y1 - y0) >> 1) - (H >> 1);
        if (y < nEdge)
            y = nEdge;
        else if (y + H > pRoot->GetHeight() - nEdge)
            y = pRoot->GetHeight() - (H + nEdge);
        x = x1;
    } else {
        const int nEdge = ToPixels(TagNumber(tag, "horizontalMarginFromContainerEdge"), D);
        x = x0 + ((x1 - x0) >> 1) - (W >> 1);
        if (x < nEdge)
            x = nEdge;
        else if (x + W > pRoot->GetWidth() - nEdge)
            x = pRoot->GetWidth() - (W + nEdge);
        y = y1;
    }
    // Pixels become fractions of D before the tag's margins, already fractions, are added. With D
    // 1280, x 320 and a margin of 0.0125 the sum is 0.2625, which SetPos receives as 336.
    const double dLeft = x / D + TagNumber(tag, "leftMarginFromSender");
    const double dTop = y / D + TagNumber(tag, "topMarginFromSender");
    // The margins and the position come from the same two fractions, so a layout that applies the
    // margins agrees with the position set directly below.
    if (libzarn::CLayoutParams* pParams = pPopup->GetLayoutParams()) {
        pParams->m_fMarginValueLeft = static_cast<float>(dLeft);
        pParams->m_fMarginValueTop = static_cast<float>(dTop);
        pParams->m_bRelativeMarginsChanged = true;
    }
    pPopup->SetPos(ToPixels(dLeft, D), ToPixels(dTop, D));
}

// No handle is kept, so a sound started here cannot be stopped through StopAmbientSound. Without a
// sounds manager nothing happens.
void View::PlayOnce(const TKtvString<char>& strSoundId) const
{
    if (m_pSoundsManager)
        m_pSoundsManager->PlayRegisteredFeatureSound(m_strSoundFeatureId, strSoundId, m_pStage, false, -1, 1.0f, false);
}

void View::PlayAmbientSound(bool bRestart)
{
    if (!m_pSoundsManager) {
        m_llAmbientSoundHandle = -1;
        return;
    }
    // A handle above 0 stands for a running sound. A restart stops it first; overwriting the
    // handle would leave the old sound with nothing to stop it by.
    if (m_llAmbientSoundHandle > 0) {
        if (!bRestart)
            return;
        StopAmbientSound();
    }
    m_llAmbientSoundHandle =
        m_pSoundsManager->PlayRegisteredFeatureSound(m_strSoundFeatureId, m_strAmbientSoundId, m_pStage, true, -1, 1.0f, false);
}

void View::StopAmbientSound()
{
    if (m_pSoundsManager && m_llAmbientSoundHandle > 0)
        m_pSoundsManager->StopPokerSound(m_llAmbientSoundHandle);
    // Cleared even when there was nothing to stop, so the next PlayAmbientSound starts a new sound
    // instead of taking the old one as running.
    m_llAmbientSoundHandle = -1;
}
