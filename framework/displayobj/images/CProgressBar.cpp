/*
 * Shows a ratio by cutting or shrinking an image. Definition keys and the property "ratio" both
 * end in SetProgressRatio, which stores the clamped value and reruns OnLayout. That runs the
 * image's layout first and then takes one of two ways: MoveEdge shifts two vertices of the quad
 * when the scale area is empty, ShrinkScaled resizes the whole object otherwise. Layout records
 * the corner that a reversed, shrunken bar needs to hold its far edge still.
 */
#include "framework/displayobj/images/CProgressBar.h"

#include <cmath>
#include <new>

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

} // namespace

std::shared_ptr<CProgressBar> CProgressBar::Create()
{
    // The constructor is protected, which rules out make_shared; a failed allocation yields an
    // empty pointer instead of an exception.
    CProgressBar* bar = new (std::nothrow) CProgressBar();
    if (!bar)
        return {};
    return std::shared_ptr<CProgressBar>(bar);
}

std::shared_ptr<IDisplayObject> CProgressBar::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CProgressBar> bar = Create();
    if (bar && definition.GetType() == VariantType::MAP)
        bar->SetPropertiesAsVariant(definition);
    return bar;
}

// Returns true on every path, also when nothing changes, so the result does not tell whether the
// bar moved. Values outside 0..1 are clamped: 1.5 shows a full bar.
bool CProgressBar::SetProgressRatio(float ratio)
{
    // A NaN would place the edge nowhere: the ratio stays.
    if (std::isnan(ratio))
        return true;
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    if (ratio == m_fRatio)
        return true;
    m_fRatio = ratio;
    // The layout step is called directly with the present size, so the bar follows at once. The
    // ratio must be stored before it, since both ways of drawing read the member.
    OnLayout(true, 0, 0, GetWidth(), GetHeight());
    Invalidate(true);
    return true;
}

void* CProgressBar::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast matters: with two base classes the IProgressBar part may lie at another address
    // than the object, and a void pointer cannot correct that later.
    if (id == DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR)
        return static_cast<IProgressBar*>(this);
    return CImage::QueryInterface(id);
}

bool CProgressBar::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    if (name == "ratio") {
        value = CKtvVariant(m_fRatio);
        return true;
    }
    return CDisplayObject::GetPropertyValue(name, value);
}

void CProgressBar::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    if (name == "ratio") {
        SetProgressRatio(value.AsFloat());
        return;
    }
    CDisplayObject::SetPropertyValue(name, value);
}

void CProgressBar::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CImage::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* v = definition.GetFromMap("orientation"))
        m_nOrientation = v->AsString() == "vertical" ? 1 : 0;
    if (const CKtvVariant* v = definition.GetFromMap("direction")) {
        const TKtvString<char>& word = v->AsString();
        m_nReversed = word == "from_right" || word == "from_bottom" ? 1 : 0;
    }
    if (const CKtvVariant* v = definition.GetFromMap("resize_texture"); v && v->GetType() == VariantType::BOOL)
        m_bResizeTexture = v->AsBool();
    // Comes last because it can lay the bar out immediately, which needs the orientation,
    // direction and texture mode already in place.
    if (const CKtvVariant* v = definition.GetFromMap("ratio"))
        SetProgressRatio(v->AsFloat());
}

void CProgressBar::Layout(int left, int top, int right, int bottom)
{
    // Stored before the base call so that an OnLayout running inside it sees the new corner.
    m_ptLayoutOrigin = TPoint<int>(left, top);
    m_bHasLayoutOrigin = true;
    CImage::Layout(left, top, right, bottom);
}

void CProgressBar::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    CImage::OnLayout(changed, left, top, right, bottom);
    const TRect<int>& area = GetScaleArea();
    if (area.right == area.left && area.bottom == area.top)
        MoveEdge(right - left, bottom - top);
    else
        ShrinkScaled();
}

// Moves the two vertices of one edge and leaves the opposite edge alone. At width 200 and ratio
// 0.25, a forward bar puts vertices 1 and 3 at x 50, a reversed one puts 0 and 2 at x 150. With
// m_bResizeTexture set, the coordinates stay and the whole picture is squeezed; without it they
// become 0.25 or 0.75 and the picture is cut.
void CProgressBar::MoveEdge(int width, int height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float r = m_fRatio;
    float x = 0, y = 0, u = 0, v = 0;
    auto moveX = [&](int index, float nx, float nu) {
        m_vertexData.GetPosition(index, x, y);
        m_vertexData.SetPosition(index, nx, y);
        if (!m_bResizeTexture) {
            m_vertexData.GetTxCoordinates(index, u, v);
            m_vertexData.SetTxCoordinates(index, nu, v);
        }
    };
    auto moveY = [&](int index, float ny, float nv) {
        m_vertexData.GetPosition(index, x, y);
        m_vertexData.SetPosition(index, x, ny);
        if (!m_bResizeTexture) {
            m_vertexData.GetTxCoordinates(index, u, v);
            m_vertexData.SetTxCoordinates(index, u, nv);
        }
    };
    if (!IsVertical()) {
        if (!IsReversed()) {
            moveX(1, w * r, r);
            moveX(3, w * r, r);
        } else {
            moveX(0, w - w * r, 1.0f - r);
            moveX(2, w - w * r, 1.0f - r);
        }
    } else {
        if (!IsReversed()) {
            // Vertices 0 and 1 are the bottom edge, so a forward vertical bar grows downward from
            // the top; the reversed one moves the top edge and grows upward.
            moveY(0, h * r, r);
            moveY(1, h * r, r);
        } else {
            moveY(2, h - h * r, 1.0f - r);
            moveY(3, h - h * r, 1.0f - r);
        }
    }
    MarkVertexDataChanged();
}

// Acts only if the scale area stretches along the bar's orientation. The share is taken of the
// measured size, not of the current one, which an earlier call may have shrunk.
void CProgressBar::ShrinkScaled()
{
    const TRect<int>& area = GetScaleArea();
    if (area.right > area.left && !IsVertical()) {
        const int nw = static_cast<int>(static_cast<float>(GetMeasuredWidth()) * m_fRatio);
        // Keeps the far edge fixed: placed at 10 with a measured width of 200 and ratio 0.25, the
        // bar is 50 wide at x 160 and still ends at 210. Before the first Layout no origin is
        // known, so the position is left alone.
        if (IsReversed() && m_bHasLayoutOrigin)
            SetPosX(m_ptLayoutOrigin.x + GetMeasuredWidth() - nw);
        SetWidth(nw);
    } else if (area.bottom > area.top && IsVertical()) {
        const int nh = static_cast<int>(static_cast<float>(GetMeasuredHeight()) * m_fRatio);
        if (IsReversed() && m_bHasLayoutOrigin)
            SetPosY(m_ptLayoutOrigin.y + GetMeasuredHeight() - nh);
        SetHeight(nh);
    }
}

void CProgressBar::CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                               bool copyUnits)
{
    CImage::CopyVertexDataTransformedTo(target, targetIndex, modelView, copyUnits);
}

} // namespace libzarn
