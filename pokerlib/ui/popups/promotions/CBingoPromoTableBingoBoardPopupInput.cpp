// The bingo board popup's messages and drag mode: presses, moves and releases on the popup and its patterns, the
// close and pin buttons, pointing at patterns, and the bingo, language and card deck changes.

#include <algorithm>
#include <cmath>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;
using libzarn::CLayoutParams;

// Reads the pointer's place on the stage. A coordinate that is missing, not a number or not finite
// becomes 0, so it cannot spoil the margin arithmetic.
libzarn::TPoint<float> PointOf(const CKtvVariant& payload)
{
    const auto coordinate = [&payload](const char* pszKey) {
        const CKtvVariant* pValue = dbread::Find(payload, pszKey);
        const float fValue = dbread::IsNumber(pValue) ? pValue->AsFloat() : 0.0f;
        return std::isfinite(fValue) ? fValue : 0.0f;
    };
    return {coordinate("xstage"), coordinate("ystage")};
}

// The margin's unit in pixels: the stage height for margins in fractions of the height, else its width.
float MarginUnit(int nMode, float fWidth, float fHeight)
{
    return nMode == CLayoutParams::MARGIN_VIEWPORT_HEIGHT ? fHeight : fWidth;
}

// The margin fraction that puts an edge fPixels from the stage's edge, kept within [0, fRoom] pixels and [0, 1].
float ClampedFraction(float fPixels, float fRoom, float fUnit)
{
    // The room is negative when the popup is larger than the stage. It is raised to 0 because
    // std::clamp needs its lower bound not to exceed the upper one; the popup then sits at the
    // edge. For example, 250 pixels with a room of 700 and a unit of 1000 give 0.25.
    const float fClamped = std::clamp(std::isfinite(fPixels) ? fPixels : 0.0f, 0.0f, std::max(0.0f, fRoom));
    return std::clamp(fClamped / fUnit, 0.0f, 1.0f);
}

} // namespace

// Drag mode has no flag of its own: the pin button's selected state is the switch. Without a set
// or a pin button it counts as off.
bool CBingoPromoTableBingoBoardPopup::PinSelected() const
{
    return m_pCurrentSet && m_pCurrentSet->spPin && m_pCurrentSet->spPin->GetSelectedState();
}

// Compares with the pattern's root object only, so a message sent by an object inside the pattern
// does not match. Gives -1 for a null sender or no match.
int CBingoPromoTableBingoBoardPopup::FindPattern(libzarn::IDisplayObject* pSender) const
{
    for (size_t p = 0; pSender && m_pCurrentSet && p < m_pCurrentSet->vecPatterns.size(); ++p)
        if (m_pCurrentSet->vecPatterns[p].spRoot.get() == pSender)
            return static_cast<int>(p);
    return -1;
}

// Needs a current set; OnMessage has tested for one before it calls this.
bool CBingoPromoTableBingoBoardPopup::IsRootOrPattern(libzarn::IDisplayObject* pSender) const
{
    return pSender && (pSender == m_pCurrentSet->spRoot.get() || FindPattern(pSender) >= 0);
}

void CBingoPromoTableBingoBoardPopup::SetDragIndicatorsVisible(bool bVisible)
{
    // Each drag step asks again: only a change reaches the objects.
    if (m_nIndicatorsShown == (bVisible ? 1 : 0))
        return;
    m_nIndicatorsShown = bVisible ? 1 : 0;
    for (libzarn::IDisplayObject* pIndicator :
         {m_pCurrentSet->spDragIndicatorContainer.get(), m_pCurrentSet->spDragIndicatorLeft.get(),
          m_pCurrentSet->spDragIndicatorRight.get(), m_pCurrentSet->spDragIndicatorTop.get(),
          m_pCurrentSet->spDragIndicatorBottom.get()})
        Objects::SetVisible(pIndicator, bVisible);
}

// Each step starts again from the press point and the margins at the press, not from the previous
// step. On a stage 1000 wide, a press at x 400 with margin 0.2 and a pointer at 450 give 50 + 200
// = 250 pixels, so 0.25. With a background 300 wide, a pointer at 1200 would give 1000, which is
// held at 700, so 0.7; moving back brings the popup under the pointer again.
void CBingoPromoTableBingoBoardPopup::SetDraggingControlPos(const libzarn::TPoint<float>& point, bool bFinished)
{
    if (!m_bDragging || !m_pCurrentSet || !m_pCurrentSet->spRoot || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    libzarn::IDisplayObject* pRoot = m_pCurrentSet->spRoot.get();
    CLayoutParams* pParams = pRoot->GetLayoutParams();
    const float fWidth = static_cast<float>(m_pStage->GetWidth());
    const float fHeight = static_cast<float>(m_pStage->GetHeight());
    // A minimised window has no room to move in.
    if (!pParams || fWidth <= 0.0f || fHeight <= 0.0f)
        return;
    // The background's size decides how far the popup can go; the root's size stands in when the
    // layout has no background.
    libzarn::IDisplayObject* pArea = m_pCurrentSet->spBackground ? m_pCurrentSet->spBackground.get() : pRoot;
    const float fUnitLeft = MarginUnit(pParams->m_nMarginModeLeft, fWidth, fHeight);
    // For the top margin every mode except the width fraction counts as a height fraction.
    // StartDrag likewise divides a pixel margin by the stage height, so both use the same unit.
    const float fUnitTop = MarginUnit(pParams->m_nMarginModeTop == CLayoutParams::MARGIN_VIEWPORT_WIDTH
                                          ? CLayoutParams::MARGIN_VIEWPORT_WIDTH
                                          : CLayoutParams::MARGIN_VIEWPORT_HEIGHT,
                                      fWidth, fHeight);
    const float fLeft = (point.x - m_ptPress.x) + m_fPressMarginLeft * fUnitLeft;
    const float fTop = (point.y - m_ptPress.y) + m_fPressMarginTop * fUnitTop;
    // The result is written as a fraction, so a popup placed in pixels is switched to a fractional
    // mode here. The mode chosen has the unit used above; another one would make the popup jump.
    if (pParams->m_nMarginModeLeft != CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
        pParams->m_nMarginModeLeft = CLayoutParams::MARGIN_VIEWPORT_WIDTH;
    if (pParams->m_nMarginModeTop != CLayoutParams::MARGIN_VIEWPORT_WIDTH)
        pParams->m_nMarginModeTop = CLayoutParams::MARGIN_VIEWPORT_HEIGHT;
    pParams->m_fMarginValueLeft = ClampedFraction(fLeft, fWidth - static_cast<float>(pArea->GetWidth()), fUnitLeft);
    pParams->m_fMarginValueTop = ClampedFraction(fTop, fHeight - static_cast<float>(pArea->GetHeight()), fUnitTop);
    pParams->m_bRelativeMarginsChanged = true;
    SetDragIndicatorsVisible(!bFinished);
    pRoot->RequestLayout();
    pRoot->Invalidate(false);
}

// Records where the press happened and where the popup stood, which SetDraggingControlPos measures
// from. The root is used without a test because AssignObjects keeps a set current only if it has
// one.
void CBingoPromoTableBingoBoardPopup::StartDrag(libzarn::IDisplayObject* pSender, const CKtvVariant& payload)
{
    // The time matters only for patterns, where OnClickEnd tells a tap from a drag by it.
    if (FindPattern(pSender) >= 0)
        m_llPressTimeMs = GetCurrentTimeMs();
    // Moves and the release count only when they come from this same object.
    m_pPressed = pSender;
    m_ptPress = PointOf(payload);
    // A drag that ends without a move, for instance when the popup is hidden, then ends where it
    // began.
    m_ptLast = m_ptPress;
    const CLayoutParams* pParams = m_pCurrentSet->spRoot->GetLayoutParams();
    const bool bLeftFraction = pParams && (pParams->m_nMarginModeLeft == CLayoutParams::MARGIN_VIEWPORT_WIDTH ||
                                           pParams->m_nMarginModeLeft == CLayoutParams::MARGIN_VIEWPORT_HEIGHT);
    const bool bTopFraction = pParams && (pParams->m_nMarginModeTop == CLayoutParams::MARGIN_VIEWPORT_WIDTH ||
                                          pParams->m_nMarginModeTop == CLayoutParams::MARGIN_VIEWPORT_HEIGHT);
    // A popup still placed in pixels starts from where it stands.
    const float fWidth = m_pStage ? static_cast<float>(m_pStage->GetWidth()) : 0.0f;
    const float fHeight = m_pStage ? static_cast<float>(m_pStage->GetHeight()) : 0.0f;
    // A fractional margin is taken as it is; a pixel margin is turned into a fraction. On a stage
    // 800 wide, 200 pixels become 0.25. A stage without width gives 0.
    m_fPressMarginLeft = bLeftFraction ? pParams->m_fMarginValueLeft
                         : pParams && fWidth > 0.0f ? static_cast<float>(pParams->m_nMarginLeft) / fWidth
                                                    : 0.0f;
    m_fPressMarginTop = bTopFraction ? pParams->m_fMarginValueTop
                        : pParams && fHeight > 0.0f ? static_cast<float>(pParams->m_nMarginTop) / fHeight
                                                    : 0.0f;
    // A margin that is not finite would make every later position not finite, and ClampedFraction
    // would hold the popup at the edge for the whole drag. From 0 it can move.
    if (!std::isfinite(m_fPressMarginLeft))
        m_fPressMarginLeft = 0.0f;
    if (!std::isfinite(m_fPressMarginTop))
        m_fPressMarginTop = 0.0f;
    // The flag must be set first, since SetDraggingControlPos does nothing while not dragging.
    // This first step has no movement, but it shows the indicators and turns pixel margins into
    // fractions.
    m_bDragging = true;
    SetDraggingControlPos(m_ptPress, false);
}

// The flag is cleared only after the last step, which would otherwise be ignored and leave the
// indicators on view.
void CBingoPromoTableBingoBoardPopup::EndDrag(const libzarn::TPoint<float>& point)
{
    SetDraggingControlPos(point, true);
    m_bDragging = false;
}

// Tapping the selected pattern again returns to the whole board: with 2 selected, 2 gives -1 and 1
// gives 1.
void CBingoPromoTableBingoBoardPopup::TogglePattern(int nPattern)
{
    CKtvStageLock lock(m_pStage);
    m_nSelectedPattern = nPattern == m_nSelectedPattern ? -1 : nPattern;
    UpdatePokerCardsBoard(m_nSelectedPattern);
}

int CBingoPromoTableBingoBoardPopup::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // A hidden popup ignores data changes too. It misses nothing by this, because Show reads the
    // tier and redraws everything when it opens.
    if (!m_bVisible || !m_pCurrentSet || !m_pBingoItem)
        return -1;
    // A message without a sender is treated as a change of data, one with a sender as pointer
    // input.
    if (!pSender)
        return OnDataMessage(nMessageId);
    switch (nMessageId) {
    case libzarn::ZRM_LCLICK:
        // With the pin off a press does nothing, and the close button, the pin and the patterns
        // act on the release.
        if (!PinSelected() || !IsRootOrPattern(pSender))
            return -1;
        StartDrag(pSender, payload);
        return 0;
    case libzarn::ZRM_MOUSE_MOVE:
        if (pSender != m_pPressed)
            return -1;
        if (m_bDragging) {
            m_ptLast = PointOf(payload);
            SetDraggingControlPos(m_ptLast, false);
        }
        return 0;
    case libzarn::ZRM_LCLICK_END:
        return OnClickEnd(pSender, payload);
    case libzarn::ZRM_MOUSE_OVER:
        // On the desktop pointing takes the place of tapping. A pattern is picked only while none
        // is selected, so the earlier one has to be left first.
        if (const int nPattern = FindPattern(pSender); m_bDesktop && m_nSelectedPattern < 0 && nPattern >= 0) {
            CKtvStageLock lock(m_pStage);
            m_nSelectedPattern = nPattern;
            UpdatePokerCardsBoard(nPattern);
            return 0;
        }
        return -1;
    case libzarn::ZRM_MOUSE_LEAVE:
        // Leaving ends a drag at the last known position, whichever object sent the message. The
        // selection is then handled as usual.
        if (m_bDragging)
            EndDrag(m_ptLast);
        if (m_bDesktop && m_nSelectedPattern >= 0 && FindPattern(pSender) >= 0) {
            CKtvStageLock lock(m_pStage);
            m_nSelectedPattern = -1;
            UpdatePokerCardsBoard(-1);
            return 0;
        }
        return -1;
    default:
        return -1;
    }
}

// A running drag takes the release first, so letting go over another object triggers no button or
// pattern. Only without a drag are close, pin and taps looked at.
int CBingoPromoTableBingoBoardPopup::OnClickEnd(libzarn::IDisplayObject* pSender, const CKtvVariant& payload)
{
    const int nPattern = FindPattern(pSender);
    if (m_bDragging) {
        if (pSender != m_pPressed)
            return -1;
        EndDrag(PointOf(payload));
        m_pPressed = nullptr;
        // With the pin on, a short press on a pattern still counts as a tap, however far the
        // pointer moved. With the limit at 300, a press at 1000 ms released at 1250 toggles the
        // pattern; released at 1300 it does not.
        if (!m_bDesktop && nPattern >= 0 && GetCurrentTimeMs() - m_llPressTimeMs < m_llClickTimeLimitMs)
            TogglePattern(nPattern);
        return 0;
    }
    if (m_pCurrentSet->spClose && pSender == m_pCurrentSet->spClose.get()) {
        // Hiding this way also releases the pin and posts the hidden message, as Show does both.
        Show(false);
        return 0;
    }
    if (m_pCurrentSet->spPin && pSender == m_pCurrentSet->spPin.get()) {
        CKtvStageLock lock(m_pStage);
        m_pCurrentSet->spPin->SetSelectedState(!m_pCurrentSet->spPin->GetSelectedState());
        return 0;
    }
    // Reached with no drag running, so there is no time limit: any release on a pattern toggles
    // it.
    if (!m_bDesktop && nPattern >= 0) {
        TogglePattern(nPattern);
        return 0;
    }
    return -1;
}

// Each change redraws only what depends on it. The result is -1 even after a redraw.
int CBingoPromoTableBingoBoardPopup::OnDataMessage(int nMessageId)
{
    switch (nMessageId) {
    case CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED:
        // An update can move the table to another tier or leave it without one, so the tier is
        // read again before anything is drawn. Hiding needs no tier, so Show(false) works with -1.
        m_nTier = m_pBingoItem->GetTierForPokerTable(m_pTable);
        if (m_nTier < 0) {
            Show(false);
        } else {
            CKtvStageLock lock(m_pStage);
            UpdateViewData();
        }
        return -1;
    case libzarn::ZRM_LANGUAGE_CHANGED:
        if (m_nTier >= 0) {
            CKtvStageLock lock(m_pStage);
            UpdateViewData();
        }
        return -1;
    case IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED:
        // A new deck changes only the card pictures, so the board alone is repainted, with the
        // selection kept.
        if (m_nTier >= 0) {
            CKtvStageLock lock(m_pStage);
            UpdatePokerCardsBoard(m_nSelectedPattern);
        }
        return -1;
    default:
        return -1;
    }
}

} // namespace ktvpokerlib
