// The info bubble's binding and placement: the designed state saved at binding, the mirror or rotation to the
// requested pointer direction, the two transparent layout passes that place it beside the target, and the reset.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "framework/base/TRect.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Params = libzarn::CLayoutParams;

// The values run clockwise from the left, and RotateMargins steps through them modulo 4, so they
// must stay 0 to 3 in this order.
enum eSide : int { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

// One margin with its unit, pixel and relative value.
struct SMargin {
    int nMode = Params::MARGIN_PIXELS;
    int nPixels = 0;
    float fValue = 0.0f;
};

SMargin GetMargin(const Params& params, int nSide)
{
    switch (nSide) {
    case SIDE_LEFT:
        return {params.m_nMarginModeLeft, params.m_nMarginLeft, params.m_fMarginValueLeft};
    case SIDE_TOP:
        return {params.m_nMarginModeTop, params.m_nMarginTop, params.m_fMarginValueTop};
    case SIDE_RIGHT:
        return {params.m_nMarginModeRight, params.m_nMarginRight, params.m_fMarginValueRight};
    default:
        return {params.m_nMarginModeBottom, params.m_nMarginBottom, params.m_fMarginValueBottom};
    }
}

void SetMargin(Params& params, int nSide, const SMargin& margin)
{
    switch (nSide) {
    case SIDE_LEFT:
        params.m_nMarginModeLeft = margin.nMode, params.m_nMarginLeft = margin.nPixels;
        params.m_fMarginValueLeft = margin.fValue;
        break;
    case SIDE_TOP:
        params.m_nMarginModeTop = margin.nMode, params.m_nMarginTop = margin.nPixels;
        params.m_fMarginValueTop = margin.fValue;
        break;
    case SIDE_RIGHT:
        params.m_nMarginModeRight = margin.nMode, params.m_nMarginRight = margin.nPixels;
        params.m_fMarginValueRight = margin.fValue;
        break;
    default:
        params.m_nMarginModeBottom = margin.nMode, params.m_nMarginBottom = margin.nPixels;
        params.m_fMarginValueBottom = margin.fValue;
        break;
    }
}

void SwapMargins(Params& params, int nSideA, int nSideB)
{
    // Side A is copied first, since the next line overwrites it.
    const SMargin a = GetMargin(params, nSideA);
    SetMargin(params, nSideA, GetMargin(params, nSideB));
    SetMargin(params, nSideB, a);
}

// Each side takes the margin of the side named for it: clockwise left takes bottom, top takes left, right takes
// top, bottom takes right; counter-clockwise the other way round.
void RotateMargins(Params& params, bool bClockwise)
{
    // All four margins are read before the first is written, because each write replaces a margin
    // that another side still has to take.
    const SMargin old[4] = {GetMargin(params, SIDE_LEFT), GetMargin(params, SIDE_TOP), GetMargin(params, SIDE_RIGHT),
                            GetMargin(params, SIDE_BOTTOM)};
    // With margins of 1, 2, 3, 4 for left, top, right, bottom, clockwise gives 4, 1, 2, 3 and
    // counter-clockwise gives 2, 3, 4, 1.
    for (int nSide = 0; nSide < 4; ++nSide)
        SetMargin(params, nSide, old[bClockwise ? (nSide + 3) % 4 : (nSide + 1) % 4]);
}

void SwapHorizontalGravity(Params& params)
{
    // The low four bits hold the horizontal gravity and the next four the vertical one. A value
    // other than plain left or right is left alone, and the vertical bits survive the swap.
    const int nHorizontal = params.m_nGravity & 0x0f;
    if (nHorizontal == CKtvInfoBubbleCtrl::GRAVITY_LEFT || nHorizontal == CKtvInfoBubbleCtrl::GRAVITY_RIGHT)
        params.m_nGravity = (params.m_nGravity & ~0x0f) |
                            (nHorizontal == CKtvInfoBubbleCtrl::GRAVITY_LEFT ? CKtvInfoBubbleCtrl::GRAVITY_RIGHT
                                                                             : CKtvInfoBubbleCtrl::GRAVITY_LEFT);
}

void SwapVerticalGravity(Params& params)
{
    const int nVertical = params.m_nGravity & 0xf0;
    if (nVertical == CKtvInfoBubbleCtrl::GRAVITY_TOP || nVertical == CKtvInfoBubbleCtrl::GRAVITY_BOTTOM)
        params.m_nGravity = (params.m_nGravity & ~0xf0) |
                            (nVertical == CKtvInfoBubbleCtrl::GRAVITY_TOP ? CKtvInfoBubbleCtrl::GRAVITY_BOTTOM
                                                                          : CKtvInfoBubbleCtrl::GRAVITY_TOP);
}

libzarn::IImage* ImageOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                    : nullptr;
}

libzarn::ITextField* TextOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// Alignment names joined by "|", or the fallback when absent or not a text.
int AlignOf(const CKtvVariant& map, const char* pszKey, int nFallback)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
        return nFallback;
    return libzarn::CTextField::ParseAlignString(pValue->AsString());
}

// The nearest int, held to the int range (a layout far off the stage gives values beyond it), 0 for no number.
int Nearest(double dValue)
{
    // Halves go up: 2.5 gives 3 and -2.5 gives -2.
    const double dRounded = std::floor(dValue + 0.5);
    // This test comes before the cast, because converting a NaN to int is undefined; so is
    // converting a value outside the int range, hence the clamp while it is still a double.
    if (std::isnan(dRounded))
        return 0;
    return static_cast<int>(std::clamp(dRounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A sum worked out wide, held to the int range.
int Held(int64_t llValue)
{
    return static_cast<int>(std::clamp<int64_t>(llValue, INT_MIN, INT_MAX));
}

// Changes a copy of the object's layout parameters and hands it back.
template <typename TChange>
void ChangeLayout(const Object& spObject, TChange&& change)
{
    // A missing object, or one without layout parameters, is passed over, so callers need not
    // check first.
    if (!spObject || !spObject->GetLayoutParams())
        return;
    Params params = *spObject->GetLayoutParams();
    change(params);
    spObject->SetLayoutParams(params);
}

} // namespace

// The listener holds the control's lifeline weakly, so it may outlive the control: a lifeline that
// is gone, or whose control pointer is null, turns the event into nothing. The mutex stays locked
// while the handler runs, so the pointer can't be cleared under that mutex halfway through.
std::shared_ptr<libzarn::CEventListener>
CKtvInfoBubbleCtrl::MakeListener(const char* pszEvent, void (CKtvInfoBubbleCtrl::*pfn)(libzarn::IEvent*))
{
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    return libzarn::CEventListener::Create(pszEvent, [wpLifeline, pfn](libzarn::IEvent* pEvent) {
        const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
        if (!spLifeline)
            return;
        std::lock_guard<std::mutex> lock(spLifeline->mutex);
        if (spLifeline->pCtrl)
            (spLifeline->pCtrl->*pfn)(pEvent);
    });
}

// Binds the container and its two parts on the stage and saves their designed state, which both
// the adapt steps and the reset start from. It must therefore run before the bubble is first
// adapted or made transparent. The stage's record becomes the current one even when the container
// isn't found.
void CKtvInfoBubbleCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // A container still alive keeps its record. Reading it again could save a mirrored layout or
    // an alpha of 0 as the designed state.
    if (!set.wpContainer.expired())
        return;
    const Object spOwner = m_wpParentOwnerObject.lock();
    libzarn::IDisplayObject* pContainer = pStage->GetDisplayObject(m_strContainerId, spOwner.get());
    if (!pContainer)
        return;
    set.wpContainer = pContainer->GetSelfDisplayObjectPtr();
    // The parts are found by name below the container: an id "X" gives "XImageBackground" and
    // "XTextField". Either may be missing, and the later steps then skip it.
    libzarn::IDisplayObject* pBackground = pStage->GetDisplayObject(m_strContainerId + "ImageBackground", pContainer);
    libzarn::IDisplayObject* pText = pStage->GetDisplayObject(m_strContainerId + "TextField", pContainer);
    set.wpBackground = pBackground ? pBackground->GetSelfDisplayObjectPtr() : nullptr;
    set.wpTextField = pText ? pText->GetSelfDisplayObjectPtr() : nullptr;
    ReadConfig(pContainer->GetTag(), set);
    if (const Params* pParams = pContainer->GetLayoutParams())
        set.containerParams = *pParams;
    // Saved because a placement sets the container's alpha to 0 and needs this value to show it
    // again.
    set.fAlpha = pContainer->GetAlpha();
    if (libzarn::IImage* pImage = ImageOf(set.wpBackground.lock())) {
        set.bFlipU = pImage->GetFlipTextureU();
        set.bFlipV = pImage->GetFlipTextureV();
        set.bRotateCW = pImage->GetRotateTextureCW();
        set.bRotateCCW = pImage->GetRotateTextureCCW();
    }
    if (const Object spText = set.wpTextField.lock()) {
        if (const Params* pParams = spText->GetLayoutParams())
            set.textParams = *pParams;
        if (libzarn::ITextField* pField = TextOf(spText))
            set.nTextAlign = pField->GetAlign();
    }
    // The listener is made only while there is none, and the stage it was added to is noted beside
    // it.
    if (!m_spResizeListener) {
        m_spResizeListener = MakeListener(libzarn::CEvent::EVENT_RESIZE, &CKtvInfoBubbleCtrl::OnStageResize);
        m_pResizeStage = pStage;
        pStage->AddEventListener(m_spResizeListener);
    }
}

// A tag without a "bubbleConfig" map leaves the record as it was. Within the map, a hot point that
// isn't a text or an overlap that isn't a number keeps the record's present value.
void CKtvInfoBubbleCtrl::ReadConfig(const CKtvVariant& tag, __SDisplayObjectsSet__& set)
{
    const CKtvVariant* pConfig = dbread::Find(tag, "bubbleConfig");
    if (!dbread::IsMap(pConfig))
        return;
    set.nHotPoint = AlignOf(*pConfig, "alignmentHotPoint", set.nHotPoint);
    if (const CKtvVariant* pPart = dbread::Find(*pConfig, "overlappedTargetPart"); dbread::IsNumber(pPart))
        set.fOverlappedPart = static_cast<float>(dbread::Double(pPart));
    set.bCloseOnClick = dbread::Bool(dbread::Find(*pConfig, "closeOnClick"));
    set.bCloseOnTargetNextClick = dbread::Bool(dbread::Find(*pConfig, "closeOnTargetNextClick"));
    set.bRotateOnHorizontal = dbread::Bool(dbread::Find(*pConfig, "useTextureRotationOnHorizontalAlignment"));
    set.bRotateOnVertical = dbread::Bool(dbread::Find(*pConfig, "useTextureRotationOnVerticalAlignment"));
    if (const CKtvVariant* pProps = dbread::Find(*pConfig, "textFieldProps"); dbread::IsMap(pProps))
        set.textFieldProps = *pProps;
}

// Starts a placement; the listener for the layout event finishes it. The bubble must be in its
// designed state on entry: gravity and margins are swapped relative to the present layout, so a
// second call without a reset would swap them back. While a placement is running, a further call
// does nothing.
void CKtvInfoBubbleCtrl::ReposBubbleToTargetObject(libzarn::IDisplayObject* pTarget)
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr;
    libzarn::IStage* pStage = m_pStage;
    if (!pTarget || !spContainer || !pStage || m_spRepositionListener)
        return;
    m_nRepositionPass = 0;
    const CKtvVariant& params = m_varCurrentTargetParams;
    // A target that names no hot point gets the general default, not the bubble's designed one, so
    // it may still cause a mirroring. Text alignment and overlap fall back to the bubble's own
    // values.
    const int nHotPoint = AlignOf(params, "alignmentHotPoint", DEFAULT_HOT_POINT);
    const int nTextAlign = AlignOf(params, "textAlign", pSet->nTextAlign);
    float fPart = pSet->fOverlappedPart;
    if (const CKtvVariant* pPart = dbread::Find(params, "overlappedTargetPart"); dbread::IsNumber(pPart))
        fPart = static_cast<float>(dbread::Double(pPart));
    const CKtvVariant* pProps = dbread::Find(params, "textFieldProps");
    const CKtvVariant props = dbread::IsMap(pProps) ? *pProps : CKtvVariant();
    const int nDesigned = pSet->nHotPoint;
    if (nHotPoint != nDesigned) {
        // The exclusive or keeps the bits in which the two directions differ. From left and
        // vcenter to right and vcenter, only the horizontal step runs. From left and vcenter to
        // top and hcenter, the request is centred horizontally, so only the vertical step runs,
        // and it turns the bubble.
        const int nDiffer = nHotPoint ^ nDesigned;
        if (!(nHotPoint & ALIGN_HCENTER) && (nDiffer & (ALIGN_LEFT | ALIGN_HCENTER | ALIGN_RIGHT)))
            AdaptHorizontally(*pSet, nTextAlign, props);
        if (nDiffer & (ALIGN_TOP | ALIGN_BOTTOM | ALIGN_VCENTER))
            AdaptVertically(*pSet, nHotPoint, nTextAlign, props);
    }
    // Stored before the listener is added, since each pass reads its target, direction and overlap
    // from here.
    m_placement = {pTarget->GetSelfDisplayObjectPtr(), nHotPoint, fPart};
    m_spRepositionListener =
        MakeListener(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, &CKtvInfoBubbleCtrl::OnPlacementEvent);
    // The bubble stays transparent while the passes move it; OnLayoutPass gives it back the saved
    // alpha.
    spContainer->SetAlpha(0.0f);
    spContainer->RequestLayout();
    pStage->AddEventListener(m_spRepositionListener);
}

// Mirrors the bubble left to right. Texture flags are set to the opposite of the saved ones, while
// gravity and margins are swapped from their present values. The container's new gravity also
// tells Place which side of the target to use.
void CKtvInfoBubbleCtrl::AdaptHorizontally(__SDisplayObjectsSet__& set, int nTextAlign, const CKtvVariant& props)
{
    if (libzarn::IImage* pImage = ImageOf(set.wpBackground.lock())) {
        if (set.bRotateOnHorizontal) {
            pImage->SetRotateTextureCCW(!set.bRotateCCW);
            pImage->SetRotateTextureCW(!set.bRotateCW);
        } else {
            pImage->SetFlipTextureU(!set.bFlipU);
        }
    }
    ChangeLayout(set.wpContainer.lock(), SwapHorizontalGravity);
    const Object spText = set.wpTextField.lock();
    if (!spText)
        return;
    // The text's inset moves with the pointer: left 30 and right 10 become left 10 and right 30.
    ChangeLayout(spText, [](Params& params) {
        SwapHorizontalGravity(params);
        SwapMargins(params, SIDE_LEFT, SIDE_RIGHT);
    });
    if (libzarn::ITextField* pField = TextOf(spText))
        pField->SetAlign(nTextAlign);
    // Applied last, so what the target's properties set wins over the steps above.
    if (props.GetType() == CKtvVariant::Type::MAP && !props.AsMap().empty())
        spText->SetPropertiesAsVariant(props);
}

// Either turns a bubble designed to point sideways by a quarter, or mirrors one designed to point
// up or down. As in AdaptHorizontally, layout changes build on the present values, so the designed
// state must be in place.
void CKtvInfoBubbleCtrl::AdaptVertically(__SDisplayObjectsSet__& set, int nHotPoint, int nTextAlign,
                                         const CKtvVariant& props)
{
    libzarn::IImage* pImage = ImageOf(set.wpBackground.lock());
    const Object spText = set.wpTextField.lock();
    const int nDesigned = set.nHotPoint;
    // A pointer at the left reaches the top by a clockwise turn, and one at the right reaches the
    // bottom the same way. Left to bottom and right to top go counter-clockwise.
    if (nDesigned & ALIGN_VCENTER) {
        // A bubble designed to point sideways is turned to point up or down.
        const bool bClockwise = ((nHotPoint & ALIGN_TOP) && (nDesigned & ALIGN_LEFT)) ||
                                ((nHotPoint & ALIGN_BOTTOM) && (nDesigned & ALIGN_RIGHT));
        if (pImage) {
            pImage->SetRotateTextureCW(bClockwise);
            pImage->SetRotateTextureCCW(!bClockwise);
        }
        // Gravity is set outright instead of swapped: Place centres a bubble above or below its
        // target through the left margin, which needs left gravity.
        const int nGravity = GRAVITY_LEFT | ((nHotPoint & ALIGN_TOP) ? GRAVITY_TOP : GRAVITY_BOTTOM);
        ChangeLayout(set.wpContainer.lock(), [nGravity](Params& params) { params.m_nGravity = nGravity; });
        // The text's margins turn the same way as the texture, so the inset stays on the pointer's
        // side: clockwise, the left margin becomes the top one.
        ChangeLayout(spText, [nGravity, bClockwise](Params& params) {
            params.m_nGravity = nGravity;
            RotateMargins(params, bClockwise);
        });
    } else {
        if (pImage && set.bRotateOnVertical) {
            pImage->SetRotateTextureCCW(!set.bRotateCCW);
            pImage->SetRotateTextureCW(!set.bRotateCW);
        } else if (pImage) {
            pImage->SetFlipTextureV(!set.bFlipV);
        }
        ChangeLayout(set.wpContainer.lock(), SwapVerticalGravity);
        ChangeLayout(spText, [](Params& params) {
            SwapVerticalGravity(params);
            SwapMargins(params, SIDE_TOP, SIDE_BOTTOM);
        });
    }
    if (libzarn::ITextField* pField = TextOf(spText))
        pField->SetAlign(nTextAlign);
    if (spText && props.GetType() == CKtvVariant::Type::MAP && !props.AsMap().empty())
        spText->SetPropertiesAsVariant(props);
}

void CKtvInfoBubbleCtrl::OnPlacementEvent(libzarn::IEvent*)
{
    // The stage stays locked for the whole pass, while sizes are read and margins written.
    CKtvStageLock stageLock(m_pStage);
    OnLayoutPass();
}

// Handles three layout events per placement. Passes 0 and 1 place the bubble, and each placement
// asks for the layout that brings the next event; the third event drops the listener and shows the
// bubble. The second placement works with the size the container has after the first one's layout.
void CKtvInfoBubbleCtrl::OnLayoutPass()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr;
    // An event that still arrives after the listener was dropped ends here.
    if (!m_spRepositionListener || !spContainer)
        return;
    if (m_nRepositionPass <= 1) {
        Place(m_placement, spContainer.get());
        ++m_nRepositionPass;
        return;
    }
    DropPlacementListener();
    spContainer->SetAlpha(pSet->fAlpha);
}

// Turns the target's bounds into pixel margins for the container within its parent. The hot point
// picks the axis, and the container's gravity, already adapted, picks the side of the target.
void CKtvInfoBubbleCtrl::Place(const SPlacement& placement, libzarn::IDisplayObject* pContainer)
{
    const Object spTarget = placement.wpTarget.lock();
    libzarn::IDisplayObject* pParent = pContainer->GetParent();
    libzarn::IStage* pStage = m_pStage;
    if (!spTarget || !pParent || !pStage || !pContainer->GetLayoutParams())
        return;
    libzarn::TRect<int> rc;
    // The bounds are taken relative to the container's parent, because the margins count from that
    // parent's edges.
    spTarget->GetBounds(pParent, rc);
    // A plain object without children reports its position only: its own size gives the extent.
    if (rc.right <= rc.left)
        rc.right = rc.left + spTarget->GetWidth();
    if (rc.bottom <= rc.top)
        rc.bottom = rc.top + spTarget->GetHeight();
    const double dL = rc.left, dT = rc.top, dR = rc.right, dB = rc.bottom;
    // The share of the target the bubble covers: 0 sets it against the target's edge, 1 lays it
    // across the whole target.
    const double k = placement.fOverlappedPart;
    const int nBoxWidth = pContainer->GetWidth();
    const int nBoxHeight = pContainer->GetHeight();
    const int nHotPoint = placement.nHotPoint;
    Params params = *pContainer->GetLayoutParams();
    // Also replaces the margin's mode, so a relative margin from the design doesn't remain.
    auto pixels = [&params](int nSide, int nValue) { SetMargin(params, nSide, {Params::MARGIN_PIXELS, nValue, 0.0f}); };
    // Left or right is tested first, so it wins over top or bottom. A hot point with none of the
    // four keeps its margins, yet the layout is still requested below and the next pass follows.
    if (nHotPoint & (ALIGN_LEFT | ALIGN_RIGHT)) {
        if ((params.m_nGravity & 0x0f) == GRAVITY_LEFT) {
            // For a target from 100 to 200 and an overlap of 0.25, the bubble starts at 200 - 25 =
            // 175.
            pixels(SIDE_LEFT, Nearest(dR - (dR - dL) * k));
            pixels(SIDE_RIGHT, 0);
        } else {
            pixels(SIDE_LEFT, 0);
            // The right margin counts from the parent's right edge: with the same target in a
            // parent 1000 wide it is 1000 - 125 = 875, so the bubble ends at 125.
            pixels(SIDE_RIGHT, Held(int64_t{pParent->GetWidth()} - Nearest(dL + (dR - dL) * k)));
        }
        // Centres the bubble on the target's height: top 100, bottom 160 and a box 40 high give
        // 100 + 30 - 20 = 110. The sums are 64-bit because far-off bounds could overflow an int.
        pixels(SIDE_TOP, Held(int64_t{rc.top} + (int64_t{rc.bottom} - rc.top) / 2 - nBoxHeight / 2));
        pixels(SIDE_BOTTOM, 0);
    } else if (nHotPoint & (ALIGN_TOP | ALIGN_BOTTOM)) {
        // The same rule on the vertical axis: for a target from 300 to 400 and an overlap of 0.1,
        // the top margin is 390, or the bottom margin is 800 - 310 = 490 in a parent 800 high.
        if ((params.m_nGravity & 0xf0) == GRAVITY_TOP) {
            pixels(SIDE_TOP, Nearest(dB - (dB - dT) * k));
            pixels(SIDE_BOTTOM, 0);
        } else {
            pixels(SIDE_TOP, 0);
            pixels(SIDE_BOTTOM, Held(int64_t{pParent->GetHeight()} - Nearest(dT + (dB - dT) * k)));
        }
        // A target from 100 to 201 and a box 60 wide give 150.5 - 30 = 120.5, rounded to 121.
        pixels(SIDE_LEFT, Nearest(dL + (dR - dL) / 2 - nBoxWidth / 2));
        pixels(SIDE_RIGHT, 0);
    }
    pContainer->SetLayoutParams(params);
    pContainer->RequestLayout();
}

void CKtvInfoBubbleCtrl::DropPlacementListener()
{
    if (!m_spRepositionListener)
        return;
    // Removal needs the listener object, so the pointer is cleared afterwards. Clearing it is also
    // what lets ReposBubbleToTargetObject start again.
    if (libzarn::IStage* pStage = m_pStage)
        pStage->RemoveEventListener(m_spRepositionListener);
    m_spRepositionListener.reset();
}

// Puts back what AssignObjects saved for the current stage. It doesn't end a running placement,
// whose next pass would move the bubble again, so the placement listener has to be dropped first.
void CKtvInfoBubbleCtrl::ResetBubbleObjectsToInitialState()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr;
    if (!spContainer)
        return;
    spContainer->SetLayoutParams(pSet->containerParams);
    spContainer->SetAlpha(pSet->fAlpha);
    if (libzarn::IImage* pImage = ImageOf(pSet->wpBackground.lock())) {
        pImage->SetFlipTextureU(pSet->bFlipU);
        pImage->SetFlipTextureV(pSet->bFlipV);
        pImage->SetRotateTextureCCW(pSet->bRotateCCW);
        pImage->SetRotateTextureCW(pSet->bRotateCW);
    }
    const Object spText = pSet->wpTextField.lock();
    if (!spText)
        return;
    spText->SetLayoutParams(pSet->textParams);
    if (libzarn::ITextField* pField = TextOf(spText))
        pField->SetAlign(pSet->nTextAlign);
    // The designed properties go on last, over those a target may have set.
    if (pSet->textFieldProps.GetType() == CKtvVariant::Type::MAP && !pSet->textFieldProps.AsMap().empty())
        spText->SetPropertiesAsVariant(pSet->textFieldProps);
}

void CKtvInfoBubbleCtrl::OnStageResize(libzarn::IEvent* pEvent)
{
    CKtvStageLock stageLock(m_pStage);
    const Object spTarget = m_bHasCurrentTarget ? m_wpCurrentTarget.lock() : nullptr;
    if (!m_bVisible || !spTarget || !pEvent || !pEvent->GetUserData())
        return;
    // The order matters: a placement still running would make the new one return at once, and the
    // adapt steps need the designed layout that the reset restores.
    DropPlacementListener();
    ResetBubbleObjectsToInitialState();
    ReposBubbleToTargetObject(spTarget.get());
}

} // namespace ktvpokerlib
