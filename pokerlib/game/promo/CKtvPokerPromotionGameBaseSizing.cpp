// The mini-game's stages fitted to the window, a tiling area or the compliance bar, and carried across an
// orientation change with the views and the shared buttons.

#include <cmath>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "pokerlib/game/promo/CKtvPromoGameStageSize.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Turns a rectangle into a viewport and gives the stages a size together with that viewport to be
// drawn into. A window resize enters through OnStageResize and a non-empty tile through
// SetTileableGameModuleArea; both ask whether the orientation change can proceed, retry on the
// next frame if it cannot, and otherwise meet in SizeForRectangle. From there the viewport reaches
// the game, overlay and auxiliary stages, which are locked while they change. Around an
// orientation change the button states are kept in m_savedButtonStates, so the "before" half has
// to run ahead of the other.
CKtvPromoGameStageSize::SDesign DesignOf(float fMin, float fMax, const CKtvAppGameModuleBase::SLayoutSize& layout)
{
    CKtvPromoGameStageSize::SDesign design;
    design.fMinRatio = fMin;
    design.fMaxRatio = fMax;
    // The long side becomes the width, so the design is always a landscape one. Portrait callers
    // pass the same design and add the portrait ratios as separate arguments.
    design.nWidth = layout.nLong;
    design.nHeight = layout.nShort;
    design.nMaxWidth = layout.nMaxLong;
    design.nMaxHeight = layout.nMaxShort;
    return design;
}

} // namespace

// Runs the call once, at the start of the next rendered frame. Without a main stage or a window
// there is no frame to wait for, and the call is dropped.
void CKtvPokerPromotionGameBase::DeferUntilNextFrame(std::function<void()> fnCall)
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (!pWindow)
        return;
    // A later deferral replaces an earlier one.
    if (m_spNextFrameListener)
        pWindow->RemoveEventListener(m_spNextFrameListener);
    auto spCall = std::make_shared<std::function<void()>>(std::move(fnCall));
    m_spNextFrameListener = libzarn::CEventListener::Create(
        libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, [this, pWindow, spCall](libzarn::IEvent*) {
            // The listener is removed before the call runs. The call may defer again and put a new
            // listener into m_spNextFrameListener; removing afterwards would take that new one
            // away and lose the retry.
            if (m_spNextFrameListener)
                pWindow->RemoveEventListener(m_spNextFrameListener);
            (*spCall)();
        });
    pWindow->AddEventListener(m_spNextFrameListener);
}

// Refits the stages to a new window size. The event may be null, as in the deferred retry; the
// size is then read from the window instead of the event's user data.
void CKtvPokerPromotionGameBase::OnStageResize(libzarn::IEvent* pEvent)
{
    if (m_bClosing || !m_pMainStage)
        return;
    if (!CheckAndProceedWithOrientationChange()) {
        // Applied with the window's size at that time, not the event's.
        DeferUntilNextFrame([this] { OnStageResize(nullptr); });
        return;
    }
    // The orientation check above also runs for a tiled game, but its size comes from
    // SetTileableGameModuleArea, so the window's size must not override it here.
    if (m_bTiled)
        return;
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    int nWidth = pWindow ? pWindow->GetWidth() : 0;
    int nHeight = pWindow ? pWindow->GetHeight() : 0;
    if (pEvent && pEvent->GetUserData()) {
        const auto* pSize = static_cast<const libzarn::TSize<int>*>(pEvent->GetUserData());
        nWidth = pSize->width;
        nHeight = pSize->height;
    }
    // The window keeps the content ratio its definition asks for: the size is corrected here.
    if (pWindow && m_sizeWindowAspect.width > 0 && m_sizeWindowAspect.height > 0 && nHeight > 0) {
        // The width is kept and the height follows from it: at a width of 1000 and an aspect of 4
        // to 3, lround(1000 * 3 / 4) gives 750. An aspect with a zero side turns the correction
        // off.
        const int nWanted = static_cast<int>(
            std::lround(double(nWidth) * double(m_sizeWindowAspect.height) / double(m_sizeWindowAspect.width)));
        if (nWanted > 0 && nWanted != nHeight) {
            pWindow->SetSize(nWidth, nWanted);
            // The stages are fitted below to the corrected height, not to the one the event
            // reported.
            nHeight = nWanted;
        }
    }
    SizeForRectangle(libzarn::TRect<int>(0, 0, nWidth, nHeight));
}

// The viewport starts as the whole area and is then narrowed in place by the calculation, so the
// order of the two calls matters.
void CKtvPokerPromotionGameBase::SizeForRectangle(const libzarn::TRect<int>& rcArea)
{
    libzarn::TRect<int> rcViewport = rcArea;
    CalculateValidLayoutStageSizeAndViewport(rcArea, rcViewport);
    SetupStagesSizeByViewport(rcViewport);
}

// Takes the base class's viewport and lowers its top edge to make room for the compliance bar. The
// base result stands unchanged for a tiled game, during loading, when the bar is not required, and
// for an inverted rectangle.
void CKtvPokerPromotionGameBase::CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                                          libzarn::TRect<int>& rcViewport)
{
    CKtvAppGameModuleBase::CalculateValidLayoutStageSizeAndViewport(rcWindow, rcViewport);
    if (rcViewport.right < rcViewport.left || rcViewport.bottom < rcViewport.top || m_bTiled || m_bLoading ||
        !m_pJurisdictionService || !m_pJurisdictionService->IsComplianceBarRequiredOnTables())
        return;
    const int nOffset = CKtvPromoGameStageSize::ComplianceOffset(
        rcWindow.bottom - rcWindow.top,
        m_pJurisdictionService->GetComplianceRelatedHeight(static_cast<int32_t>(m_eDeviceOrientation)));
    // Only the top edge moves: a viewport from 0 to 600 with an offset of 40 becomes 40 to 600.
    // The clamp to the bottom keeps a large offset from inverting the rectangle; at worst the
    // height is 0, which SetupStagesSizeByViewport ignores.
    rcViewport.top = std::min(rcViewport.top + nOffset, rcViewport.bottom);
}

// Sizes a stage one to one, so that a stage unit equals a viewport unit. A null stage is accepted,
// which lets callers pass optional stages unchecked.
void CKtvPokerPromotionGameBase::SizeStage(libzarn::CStage* pStage, const libzarn::TRect<int>& rcViewport,
                                           bool bLayout)
{
    if (!pStage)
        return;
    CKtvStageLock lock(pStage);
    pStage->SetSize(rcViewport.right - rcViewport.left, rcViewport.bottom - rcViewport.top);
    pStage->SetViewport(rcViewport);
    if (bLayout)
        pStage->RequestLayout();
}

void CKtvPokerPromotionGameBase::SizeOverlayStage(libzarn::CStage* pStage, const libzarn::TRect<int>& rcViewport,
                                                  bool bPortrait)
{
    if (!pStage)
        return;
    // The overlay's objects are placed in designed units: the stage keeps the designed size fitted to the
    // viewport's ratio and is drawn scaled into the viewport, as the game stage is.
    const CKtvPromoGameStageSize::SDesign design =
        DesignOf(m_fMinAspectRatioLandscape, m_fMaxAspectRatioLandscape, m_layoutLandscape);
    libzarn::TSize<int> size;
    const bool bSized = bPortrait ? CKtvPromoGameStageSize::Portrait(rcViewport, design, m_fMinAspectRatioPortrait,
                                                                     m_fMaxAspectRatioPortrait, size)
                                  : CKtvPromoGameStageSize::Landscape(rcViewport, design, size);
    // When no usable designed size comes out, the stage falls back to one-to-one sizing, so it
    // still gets a valid size and viewport.
    if (!bSized || size.width <= 0 || size.height <= 0) {
        SizeStage(pStage, rcViewport, true);
        return;
    }
    CKtvStageLock lock(pStage);
    pStage->SetSize(size);
    pStage->SetViewport(rcViewport);
    pStage->RequestLayout();
}

void CKtvPokerPromotionGameBase::SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport)
{
    // An empty viewport is ignored and the stages keep their last size. This also keeps zero sides
    // away from the ratio calculations further down.
    if (rcViewport.right <= rcViewport.left || rcViewport.bottom <= rcViewport.top)
        return;
    // During loading both game stages are sized one to one, whichever orientation is active.
    // Afterwards UpdateGameStagesByViewport sizes just the stage of the current orientation, in
    // designed units.
    if (m_bLoading) {
        SizeStage(m_pMainStage, rcViewport, true);
        SizeStage(m_pSecondaryStage, rcViewport, true);
    } else {
        UpdateGameStagesByViewport(rcViewport);
    }
    // The overlays of both orientations are sized each time, including the one that is not
    // showing.
    SizeOverlayStage(m_pLayoutStageLandscape, rcViewport, false);
    SizeOverlayStage(m_pLayoutStagePortrait, rcViewport, true);
    if (GetAuxStageLayoutMode()) {
        SizeOverlayStage(m_pAuxStageLandscape, rcViewport, false);
        SizeOverlayStage(m_pAuxStagePortrait, rcViewport, true);
    } else {
        UpdateAuxNonLayoutStagesByViewport(rcViewport);
    }
}

// Sizes the game stage of the current orientation and reports the scale that goes with it. If no
// landscape size can be worked out, the stage and its objects stay as they were.
void CKtvPokerPromotionGameBase::UpdateGameStagesByViewport(const libzarn::TRect<int>& rcViewport)
{
    libzarn::TSize<int> size;
    if (m_eDeviceOrientation != ORIENTATION_PORTRAIT) {
        if (!m_pMainStage || !CKtvPromoGameStageSize::Landscape(
                                 rcViewport, DesignOf(m_fMinAspectRatioLandscape, m_fMaxAspectRatioLandscape,
                                                      m_layoutLandscape),
                                 size))
            return;
        {
            CKtvStageLock lock(m_pMainStage);
            m_pMainStage->SetSize(size);
            m_pMainStage->SetViewport(rcViewport);
        }
        // The scale is the viewport's width over the longest designed side: 960 over 1920 gives
        // 0.5. The fallback to 1 avoids a division by zero. The stage lock has been released by
        // the closing block above.
        const int nMax = m_layoutLandscape.nMaxLong > 0 ? m_layoutLandscape.nMaxLong : 1;
        RefreshGameStageObjectsPositions(float(rcViewport.right - rcViewport.left) / float(nMax));
        return;
    }
    // Without a portrait stage there is nothing to size here: the main stage is left alone and the
    // objects are placed at scale 1.
    if (!m_pSecondaryStage) {
        RefreshGameStageObjectsPositions(1.0f);
        return;
    }
    if (!CKtvPromoGameStageSize::Portrait(rcViewport,
                                          DesignOf(m_fMinAspectRatioLandscape, m_fMaxAspectRatioLandscape,
                                                   m_layoutLandscape),
                                          m_fMinAspectRatioPortrait, m_fMaxAspectRatioPortrait, size))
        return;
    {
        CKtvStageLock lock(m_pSecondaryStage);
        m_pSecondaryStage->SetSize(size);
        m_pSecondaryStage->SetViewport(rcViewport);
    }
    const int nMax = m_layoutLandscape.nMaxLong > 0 ? m_layoutLandscape.nMaxLong : 1;
    // In portrait the long side runs vertically, so the height is measured against the same
    // nMaxLong that the width is measured against in landscape.
    RefreshGameStageObjectsPositions(float(rcViewport.bottom - rcViewport.top) / float(nMax));
}

// Counterpart of UpdateGameStagesByViewport for auxiliary stages outside layout mode. It differs
// on failure: with no stage or no size, the objects are still refreshed, at scale 1.
void CKtvPokerPromotionGameBase::UpdateAuxNonLayoutStagesByViewport(const libzarn::TRect<int>& rcViewport)
{
    libzarn::CStage* pStage = GetActiveAuxStageByCurrentOrientation();
    libzarn::TSize<int> size;
    const CKtvPromoGameStageSize::SDesign design =
        DesignOf(m_fMinAspectRatioLandscape, m_fMaxAspectRatioLandscape, m_layoutLandscape);
    const bool bPortrait = m_eDeviceOrientation == ORIENTATION_PORTRAIT;
    const bool bSized = pStage && (bPortrait ? CKtvPromoGameStageSize::Portrait(rcViewport, design,
                                                                                m_fMinAspectRatioPortrait,
                                                                                m_fMaxAspectRatioPortrait, size)
                                             : CKtvPromoGameStageSize::Landscape(rcViewport, design, size));
    if (!bSized) {
        RefreshAuxNonLayoutStageObjectsPositions(1.0f);
        return;
    }
    {
        CKtvStageLock lock(pStage);
        pStage->SetSize(size);
        pStage->SetViewport(rcViewport);
    }
    const int nMax = design.nMaxWidth > 0 ? design.nMaxWidth : 1;
    const int nSide = bPortrait ? rcViewport.bottom - rcViewport.top : rcViewport.right - rcViewport.left;
    RefreshAuxNonLayoutStageObjectsPositions(float(nSide) / float(nMax));
}

// Does nothing in the base. The argument is the scale from UpdateGameStagesByViewport, and the
// call comes after the stage has its new size.
void CKtvPokerPromotionGameBase::RefreshGameStageObjectsPositions(float) {}

void CKtvPokerPromotionGameBase::RefreshAuxNonLayoutStageObjectsPositions(float) {}

void CKtvPokerPromotionGameBase::SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea)
{
    m_rcTilingArea = rcArea;
    // An area with neither width nor height is not a tile: the game is fitted to the whole window
    // instead.
    if (rcArea.left == rcArea.right && rcArea.top == rcArea.bottom) {
        libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
        if (pWindow)
            SizeForRectangle(libzarn::TRect<int>(0, 0, pWindow->GetWidth(), pWindow->GetHeight()));
        return;
    }
    // Set before the sizing, because CalculateValidLayoutStageSizeAndViewport reads it to leave
    // out the compliance bar, and OnStageResize reads it to keep its hands off the tile.
    m_bTiled = true;
    if (!CheckAndProceedWithOrientationChange()) {
        // The area is captured by value, since the caller's rectangle may be gone by the next
        // frame.
        DeferUntilNextFrame([this, rcArea] { SetTileableGameModuleArea(rcArea); });
        return;
    }
    SizeForRectangle(rcArea);
}

void CKtvPokerPromotionGameBase::TellViews(std::vector<std::weak_ptr<IKtvAppCommonUIView>>& vecViews,
                                           libzarn::CStage* pStage, eDeviceOrientation eOrientation, bool bBefore)
{
    // The count is read once and the list is walked by index, so a view that appends to the list
    // while being told does not break the loop and the newcomer waits for the next change.
    const size_t nCount = vecViews.size();
    for (size_t i = 0; i < nCount; ++i) {
        // The locked pointer keeps the view alive during its call. Views already destroyed are
        // skipped, but their entries stay in the list.
        if (auto spView = vecViews[i].lock()) {
            if (bBefore)
                spView->OnBeforeOrientationChanged(eOrientation);
            else
                spView->OnOrientationChanged(eOrientation, pStage);
        }
    }
}

// Goes through the game, layout and auxiliary stages in that order, each under its own lock. A
// missing stage skips its whole block; for the game stage that includes the base class's handler.
void CKtvPokerPromotionGameBase::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    if (libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        CKtvAppGameModuleBase::OnBeforeOrientationChanged(eOrientation);
        OnBeforeOrientationChangedGameStageObjects(eOrientation, pStage);
    }
    if (libzarn::CStage* pStage = GetActiveLayoutStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        TellViews(m_vecLayoutStageViews, pStage, eOrientation, true);
        OnBeforeOrientationChangedLayoutStageObjects(eOrientation, pStage);
    }
    if (libzarn::CStage* pStage = GetActiveAuxStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        TellViews(m_vecAuxStageViews, pStage, eOrientation, true);
        OnBeforeOrientationChangedAuxStageObjects(eOrientation, pStage);
    }
}

// Unlike in the "before" half, the views are not told here but inside the layout and auxiliary
// hooks. A replacement for one of those hooks therefore has to call the base version, or its views
// hear nothing.
void CKtvPokerPromotionGameBase::OnOrientationChanged(eDeviceOrientation eOrientation)
{
    if (libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        CKtvAppGameModuleBase::OnOrientationChanged(eOrientation);
        OnOrientationChangedGameStageObjects(eOrientation, pStage);
    }
    if (libzarn::CStage* pStage = GetActiveLayoutStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        OnOrientationChangedLayoutStageObjects(eOrientation, pStage);
    }
    if (libzarn::CStage* pStage = GetActiveAuxStageByCurrentOrientation()) {
        CKtvStageLock lock(pStage);
        OnOrientationChangedAuxStageObjects(eOrientation, pStage);
    }
}

void CKtvPokerPromotionGameBase::OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation, libzarn::IStage*) {}

void CKtvPokerPromotionGameBase::OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation, libzarn::IStage*)
{
    SButtonStates& s = m_savedButtonStates;
    // A missing button is stored as hidden and disabled, so every field is rewritten on each
    // change and nothing is left over from an earlier one.
    s.bExitVisible = m_spButtonExit && m_spButtonExit->GetVisible();
    s.bExitEnabled = m_spButtonExit && m_spButtonExit->GetEnabled();
    s.bInfoVisible = m_spButtonInfo && m_spButtonInfo->GetVisible();
    s.bInfoEnabled = m_spButtonInfo && m_spButtonInfo->GetEnabled();
    s.bMuteVisible = m_spButtonMute && m_spButtonMute->GetVisible();
    s.bMuteEnabled = m_spButtonMute && m_spButtonMute->GetEnabled();
    s.bMuteSelected = m_spButtonMute && m_spButtonMute->GetSelectedState();
}

void CKtvPokerPromotionGameBase::OnBeforeOrientationChangedAuxStageObjects(eDeviceOrientation, libzarn::IStage*) {}

void CKtvPokerPromotionGameBase::OnOrientationChangedGameStageObjects(eDeviceOrientation, libzarn::IStage*) {}

void CKtvPokerPromotionGameBase::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                        libzarn::IStage* pStage)
{
    TellViews(m_vecLayoutStageViews, dynamic_cast<libzarn::CStage*>(pStage), eOrientation, false);
    if (!pStage)
        return;
    // The buttons are looked up on the stage passed in before any state is applied; otherwise the
    // saved states would go to the buttons found earlier.
    FindSharedButtons(pStage);
    const SButtonStates& s = m_savedButtonStates;
    auto apply = [](const std::shared_ptr<libzarn::IDisplayObject>& sp, bool bVisible, bool bEnabled) {
        if (sp) {
            sp->SetVisible(bVisible);
            sp->SetEnabled(bEnabled);
        }
    };
    apply(m_spButtonExit, s.bExitVisible, s.bExitEnabled);
    // The touch variants have no saved state of their own and take over that of their plain
    // counterparts. The selected state is restored on the plain mute button alone.
    apply(m_spButtonExitTouch, s.bExitVisible, s.bExitEnabled);
    apply(m_spButtonInfo, s.bInfoVisible, s.bInfoEnabled);
    apply(m_spButtonInfoTouch, s.bInfoVisible, s.bInfoEnabled);
    apply(m_spButtonMute, s.bMuteVisible, s.bMuteEnabled);
    apply(m_spButtonMuteTouch, s.bMuteVisible, s.bMuteEnabled);
    if (m_spButtonMute)
        m_spButtonMute->SetSelectedState(s.bMuteSelected);
}

void CKtvPokerPromotionGameBase::OnOrientationChangedAuxStageObjects(eDeviceOrientation eOrientation,
                                                                     libzarn::IStage* pStage)
{
    TellViews(m_vecAuxStageViews, dynamic_cast<libzarn::CStage*>(pStage), eOrientation, false);
}

// Shows the stages for an orientation and hides the others, once stages are meant to be shown at
// all. The overlay and auxiliary stages stay hidden while loading.
void CKtvPokerPromotionGameBase::ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation)
{
    if (!m_bStagesShown || !m_pMainStage)
        return;
    auto show = [](libzarn::CStage* pStage, bool bShow) {
        if (!pStage)
            return;
        CKtvStageLock lock(pStage);
        // A stage is put in use before it becomes visible. Hiding it does not take it out of use
        // again.
        if (bShow)
            pStage->SetInUse(true);
        pStage->SetVisible(bShow);
    };
    // Without a second game stage the main stage serves both orientations, together with the
    // landscape overlays, and the portrait stages are not touched.
    if (!m_pSecondaryStage) {
        show(m_pMainStage, true);
        show(m_pLayoutStageLandscape, !m_bLoading);
        show(m_pAuxStageLandscape, !m_bLoading);
        return;
    }
    const bool bPortrait = eOrientation == ORIENTATION_PORTRAIT;
    show(m_pMainStage, !bPortrait);
    show(m_pSecondaryStage, bPortrait);
    show(m_pLayoutStageLandscape, !bPortrait && !m_bLoading);
    show(m_pLayoutStagePortrait, bPortrait && !m_bLoading);
    show(m_pAuxStageLandscape, !bPortrait && !m_bLoading);
    show(m_pAuxStagePortrait, bPortrait && !m_bLoading);
}

} // namespace ktvpokerlib
