// The button's input, drag rectangle, measure and layout.
#include "framework/displayobj/controls/CButton.h"

#include <algorithm>
#include <cmath>

#include "framework/app/CBoss.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/ITexture.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

int Exactly(int size)
{
    return CLayoutBase::ExactSpec(size);
}

// Reads one whole number from a map message. A message that is not a map, or a key it lacks, gives
// 0 and clears ok. The flag is never set back to true here, so a caller can start it at true, read
// several keys and test it once.
int MessageInt(const CKtvVariant& message, const char* key, bool& ok)
{
    const CKtvVariant* v = message.GetType() == CKtvVariant::Type::MAP ? message.GetFromMap(key) : nullptr;
    if (!v) {
        ok = false;
        return 0;
    }
    const long long n = v->AsInt64();
    // The 64-bit value is limited to about plus or minus 2^30 before it is narrowed, so a huge
    // coordinate stays huge with its sign instead of wrapping to some small number.
    return static_cast<int>(std::clamp<long long>(n, -0x3FFFFFFF, 0x3FFFFFFF));
}

} // namespace

// Fills m_rcDrag, which IsInsideDragRect tests. Half of each distance goes to each side: a button
// spanning 100 to 200 with dx 50 gets 75 to 225. An odd distance loses its last pixel, so 51 also
// adds 25. Without a stage the previous rectangle stays.
void CButton::SetDragDistance(int dx, int dy)
{
    if (!m_pStage)
        return;
    TRect<int> bounds;
    GetBounds(m_pStage, bounds);
    m_rcDrag = TRect<int>(bounds.left - (dx >> 1), bounds.top - (dy >> 1), bounds.right + (dx >> 1),
                          bounds.bottom + (dy >> 1));
}

// The drag rectangle is in stage coordinates while the message carries window ones, so the point
// is first shifted by the viewport's origin and then scaled by stage size over viewport size.
bool CButton::IsInsideDragRect(const CKtvVariant& message) const
{
    if (!m_pStage)
        return false;
    bool ok = true;
    const int x = MessageInt(message, "x", ok);
    const int y = MessageInt(message, "y", ok);
    const TSize<int> stage = m_pStage->GetSize();
    const TRect<int> viewport = m_pStage->GetViewport();
    const long long vw = static_cast<long long>(viewport.right) - viewport.left;
    const long long vh = static_cast<long long>(viewport.bottom) - viewport.top;
    // An empty viewport shows nothing: no point is inside.
    if (!ok || vw == 0 || vh == 0)
        return false;
    // With a viewport from 100 to 900 and a stage 400 wide, window x 500 becomes (500 - 100) * 400
    // / 800 = 200. The product is taken in 64 bits because a clamped coordinate times the stage
    // size can pass the int range.
    const long long sx = (static_cast<long long>(x) - viewport.left) * stage.width / vw;
    const long long sy = (static_cast<long long>(y) - viewport.top) * stage.height / vh;
    // All four edges count as inside.
    return m_rcDrag.left <= sx && sx <= m_rcDrag.right && m_rcDrag.top <= sy && sy <= m_rcDrag.bottom;
}

void CButton::PlaySound(const TKtvString<char>& id)
{
    // An empty id means the state has no sound. A missing application object or sounds manager
    // also leaves the button silent, without failing the click.
    if (id.empty())
        return;
    CBoss* boss = CBoss::GetInstance();
    if (ISoundsManager* sounds = boss ? boss->GetSoundsManager() : nullptr)
        sounds->Playsound(id, false, -1, nullptr, 1.0f, nullptr);
}

void CButton::Dispatch(const char* event, const CKtvVariant& message)
{
    // The event call takes a mutable pointer, hence the cast. What it is given is the caller's own
    // message, not a copy made here.
    DispatchEventWith(event, false, const_cast<CKtvVariant*>(&message));
}

// Starts a press. An inactive button refuses it, and so does one already pressed, so a second
// press before the release brings no second sound or event.
bool CButton::OnLClick(const CKtvVariant& message)
{
    if (!IsActive() || m_bPressed)
        return false;
    m_bPressed = true;
    m_bDown = true;
    // The rectangle is taken at the moment of the press; later moves and the release are tested
    // against it and do not measure the button again.
    SetDragDistance(PRESS_DRAG_DISTANCE, PRESS_DRAG_DISTANCE);
    UpdateState();
    PlaySound(m_strDownSoundId);
    Dispatch(TOUCH_BEGAN, message);
    return CLayoutBase::OnLClick(message);
}

// Ends a press begun by OnLClick; without one it does nothing and returns false. That is also the
// case after OnLClickCancel or OnMouseLeave has dropped the press.
bool CButton::OnLClickEnd(const CKtvVariant& message)
{
    if (!m_bPressed)
        return false;
    m_bPressed = false;
    m_bDown = false;
    // The look is restored before the position is tested, so a release outside the drag rectangle
    // still lifts the button. It then gets no sound, no base handling and no ended event.
    UpdateState();
    if (!IsInsideDragRect(message))
        return false;
    PlaySound(m_strUpSoundId);
    const bool result = CLayoutBase::OnLClickEnd(message);
    Dispatch(TOUCH_ENDED, message);
    return result;
}

// Drops the press without a sound or an ended event. The over state is kept, since the pointer may
// still rest on the button.
bool CButton::OnLClickCancel(const CKtvVariant& message)
{
    if (m_bPressed) {
        m_bPressed = false;
        m_bDown = false;
        UpdateState();
    }
    return CLayoutBase::OnLClickCancel(message);
}

bool CButton::OnMouseOver(const CKtvVariant& message)
{
    if (!IsActive())
        return false;
    // The look is recomputed only on the first entry, while the moved event goes out on each call.
    if (!m_bOver) {
        m_bOver = true;
        UpdateState();
    }
    Dispatch(TOUCH_MOVED, message);
    return CLayoutBase::OnMouseOver(message);
}

bool CButton::OnMouseMove(const CKtvVariant& message)
{
    if (!IsActive())
        return false;
    // Dragging out of the rectangle only suspends a press: m_bPressed stays set, so coming back
    // shows the down look again and a release there still clicks. The look is updated only when
    // the edge is crossed.
    if (m_bPressed) {
        const bool inside = IsInsideDragRect(message);
        if (inside && !m_bDown) {
            m_bDown = m_bOver = true;
            UpdateState();
        } else if (!inside && m_bDown) {
            m_bDown = m_bOver = false;
            UpdateState();
        }
    }
    Dispatch(TOUCH_MOVED, message);
    return CDisplayObject::OnMouseMove(message);
}

bool CButton::OnMouseLeave(const CKtvVariant& message)
{
    // Unlike a drag out of the rectangle, leaving ends the press for good, so a release that
    // follows is ignored by OnLClickEnd.
    if (m_bPressed) {
        m_bPressed = m_bDown = m_bOver = false;
        UpdateState();
    } else if (m_bOver) {
        m_bOver = false;
        UpdateState();
    }
    return CLayoutBase::OnMouseLeave(message);
}

// ---- Measure and layout ----

void CButton::OnMeasure(int widthSpec, int heightSpec)
{
    // One part decides the button's size: the text field or the image, as the flag says. If the
    // chosen part does not exist, MeasureFallback works from a stored or texture size.
    if (m_bTextLeadsMeasure && m_spTextField) {
        MeasureTextLed(widthSpec, heightSpec);
        return;
    }
    if (!m_bTextLeadsMeasure && m_spImage) {
        m_spImage->OnMeasure(widthSpec, heightSpec);
        const int w = m_spImage->GetMeasuredWidth();
        const int h = m_spImage->GetMeasuredHeight();
        SetMeasuredDimension(w, h);
        if (m_spContainer)
            for (int i = 1; i < m_spContainer->GetChildrenCount(); ++i)
                if (auto child = m_spContainer->GetChildAt(i))
                    child->Measure(Exactly(w & CMeasureConstraint::SIZE_MASK), Exactly(h & CMeasureConstraint::SIZE_MASK));
        // The measured values can carry state bits above the size, so they are masked before being
        // made into a new exact spec.
        const int nMeasureW = Exactly(std::max(w & CMeasureConstraint::SIZE_MASK, 0));
        const int nMeasureH = Exactly(std::max(h & CMeasureConstraint::SIZE_MASK, 0));
        // The base measure may store a size of its own, so the image's result, state bits
        // included, is saved before that call and put back after it.
        const int measuredW = GetMeasuredWidth();
        const int measuredH = GetMeasuredHeight();
        CDisplayObject::OnMeasure(nMeasureW, nMeasureH);
        SetMeasuredDimension(measuredW, measuredH);
        return;
    }
    MeasureFallback(widthSpec, heightSpec);
}

// Sizes the button to the text plus its margins, held between minimum and maximum; the minimum is
// applied last and so wins over a smaller maximum. The caller must have checked that the text
// field exists.
void CButton::MeasureTextLed(int widthSpec, int heightSpec)
{
    m_spTextField->OnMeasure(widthSpec, heightSpec);
    const CLayoutParams* margins = m_spTextField->GetLayoutParams();
    const long long ml = margins->m_nMarginLeft, mr = margins->m_nMarginRight;
    const long long mt = margins->m_nMarginTop, mb = margins->m_nMarginBottom;
    const long long tw = m_spTextField->GetMeasuredWidth() + ml + mr;
    const long long th = m_spTextField->GetMeasuredHeight() + mt + mb;
    const long long mw = std::max<long long>(std::min<long long>(tw, m_sizeMaximum.width), m_sizeMinimum.width);
    const long long mh = std::max<long long>(std::min<long long>(th, m_sizeMaximum.height), m_sizeMinimum.height);
    const int w = static_cast<int>(std::clamp<long long>(mw, 0, MAX_SPEC_SIZE));
    const int h = static_cast<int>(std::clamp<long long>(mh, 0, MAX_SPEC_SIZE));
    SetMeasuredDimension(w, h);
    if (!m_spContainer || m_spContainer->GetChildrenCount() == 0)
        return;
    // Only text that was cut needs a second measure. Text 80 wide with margins of 10 and 10 wants
    // 100; under a maximum of 60 it is measured again at exactly 60 - 10 - 10 = 40. If a minimum
    // made the button larger, the text keeps its first size.
    const bool again = tw > mw || th > mh;
    for (int i = 0; i < m_spContainer->GetChildrenCount(); ++i) {
        auto child = m_spContainer->GetChildAt(i);
        if (!child)
            continue;
        if (child == m_spTextField) {
            if (again)
                child->Measure(ExactSpec(w - ml - mr), ExactSpec(h - mt - mb));
        } else {
            child->Measure(Exactly(w), Exactly(h));
        }
    }
}

void CButton::MeasureFallback(int widthSpec, int heightSpec)
{
    const int pl = m_nPaddingLeft, pt = m_nPaddingTop, pr = m_nPaddingRight, pb = m_nPaddingBottom;
    TSize<int> base = m_size;
    if (m_bTextLeadsMeasure && m_spImage) {
        auto* image = static_cast<IImage*>(m_spImage->QueryInterface(DISPLAY_OBJECT_INTERFACE_IMAGE));
        if (std::shared_ptr<ITexture> texture = image ? image->GetTexture() : nullptr)
            base = texture->GetOriginalSize();
    }
    const bool exactW = CMeasureConstraint::GetMode(widthSpec) == CMeasureConstraint::EXACTLY;
    const bool exactH = CMeasureConstraint::GetMode(heightSpec) == CMeasureConstraint::EXACTLY;
    const int w0 = exactW ? CMeasureConstraint::GetSize(widthSpec) : base.width;
    const int h0 = exactH ? CMeasureConstraint::GetSize(heightSpec) : base.height;
    // Adds in 64 bits and limits the sum to what a spec can hold, so large sizes plus padding
    // cannot overflow.
    auto sum = [](long long a, long long b, long long c) {
        return static_cast<int>(std::clamp<long long>(a + b + c, 0, MAX_SPEC_SIZE));
    };
    auto* image =
        m_spImage ? static_cast<IImage*>(m_spImage->QueryInterface(DISPLAY_OBJECT_INTERFACE_IMAGE)) : nullptr;
    // Both sides must be positive, because the aspect below divides by the height. A side with an
    // exact spec is never adjusted.
    const bool adjusting = w0 > 0 && h0 > 0 && image && image->GetAdjustViewBounds();
    const bool resizeW = adjusting && !exactW;
    const bool resizeH = adjusting && !exactH;
    if (!resizeW && !resizeH) {
        const int w = ResolveSizeAndState(std::max(m_sizeMinimum.width, sum(w0, pl, pr)), widthSpec, 0);
        const int h = ResolveSizeAndState(std::max(m_sizeMinimum.height, sum(h0, pt, pb)), heightSpec, 0);
        SetMeasuredDimension(w, h);
        return;
    }
    const float aspect = static_cast<float>(w0) / static_cast<float>(h0);
    int w = ResolveAdjustedSize(sum(w0, pl, pr), m_sizeMaximum.width, widthSpec);
    int h = ResolveAdjustedSize(sum(h0, pt, pb), m_sizeMaximum.height, heightSpec);
    const long long cw = static_cast<long long>(w) - pl - pr;
    const long long ch = static_cast<long long>(h) - pt - pb;
    // Without room for content on either axis there is no aspect to keep: the adjusted sizes stand.
    if (cw > 0 && ch > 0 &&
        std::fabs(static_cast<float>(cw) / static_cast<float>(ch) - aspect) > 1e-7f) {
        // The limit comes before the cast, since converting a float beyond the target's range is
        // undefined.
        auto truncated = [](float v) {
            return static_cast<long long>(std::clamp(v, 0.0f, static_cast<float>(MAX_SPEC_SIZE)));
        };
        const int nw = sum(truncated(static_cast<float>(ch) * aspect), pl, pr);
        const int nh = sum(truncated(static_cast<float>(cw) / aspect), pt, pb);
        // With both sides free only one gives way. Without padding, an aspect of 2 and adjusted
        // sizes of 100 by 100 propose a width of 200 or a height of 50; 200 does not fit in 100,
        // so the result is 100 by 50.
        if (resizeW && resizeH) {
            if (nw <= w)
                w = nw;
            else
                h = std::min(nh, h);
        } else if (resizeW) {
            w = std::min(nw, ResolveAdjustedSize(nw, m_sizeMaximum.width, widthSpec));
        } else {
            h = std::min(nh, ResolveAdjustedSize(nh, m_sizeMaximum.height, heightSpec));
        }
    }
    SetMeasuredDimension(w, h);
}

void CButton::OnLayout(bool, int left, int top, int right, int bottom)
{
    LayoutContent(left, top, right, bottom);
    const int pl = m_nPaddingLeft, pt = m_nPaddingTop;
    // Children are placed in the button's own coordinates, so only the differences of the edges
    // matter. With left 10, right 110 and padding 5 on both sides they get 5 to 95.
    const int r = (right - left) - m_nPaddingRight;
    const int b = (bottom - top) - m_nPaddingBottom;
    for (int i = 0; i < GetChildrenCount(); ++i) {
        auto child = GetChildAt(i);
        // The container is passed over because LayoutContent has already placed its children.
        if (child && child != m_spContainer)
            LayoutChildWithGravity(child.get(), pl, pt, r, b, false);
    }
    ResetLayoutRequestFlags();
}

void CButton::LayoutContent(int left, int top, int right, int bottom)
{
    if (!m_spContainer)
        return;
    const int pl = m_nPaddingLeft, pt = m_nPaddingTop;
    const int r = (right - left) - m_nPaddingRight;
    const int b = (bottom - top) - m_nPaddingBottom;
    for (int i = 0; i < m_spContainer->GetChildrenCount(); ++i) {
        auto child = m_spContainer->GetChildAt(i);
        if (child && child->GetVisible())
            LayoutChildWithGravity(child.get(), pl, pt, r, b, false);
    }
    // The button places the container's children itself, so it also clears the container's pending
    // layout request.
    m_spContainer->ResetLayoutRequestFlags();
}

void CButton::OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight)
{
    CLayoutBase::OnSizeChanged(newWidth, newHeight, oldWidth, oldHeight);
    // Under a parent on a stage that runs layout, the parts are left to the measure and layout
    // steps. Otherwise they take the button's size directly here.
    if (m_pParent && m_pStage && !m_pStage->IsDisabledStageLayoutMode())
        return;
    if (m_spImage)
        m_spImage->SetSize(m_size);
    if (m_spTextField)
        m_spTextField->SetSize(m_size);
    UpdateState();
}

} // namespace libzarn
