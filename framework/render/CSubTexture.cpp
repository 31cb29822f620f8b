/*
 * Turns a region of a parent texture into a coordinate matrix once, in the constructor, and later
 * applies it to the quads that show the region. AdjustVertexData is the main path: it maps the
 * texture coordinates through each nested region up to the root, then shifts the positions if
 * there is a trim frame. Both steps work in place, so they must run once on fresh coordinates and
 * on positions set at the untrimmed size. Validity, mipmaps and the device texture are the
 * parent's, which is kept alive by a shared pointer.
 */
#include "framework/render/CSubTexture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "framework/render/CVertexData2D.h"

namespace libzarn {

namespace {

// floor(v + 0.5): the whole-pixel step of a trim edge.
float Near(float value)
{
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would
    // give -3.
    return std::floor(value + 0.5f);
}

// An affine map of texture coordinates in the framework's matrix convention: u' = a00 u + a01 v + t0.
struct SAffine2D {
    float a00 = 1.0f, a01 = 0.0f, a10 = 0.0f, a11 = 1.0f;
    float t0 = 0.0f, t1 = 0.0f;

    // This map followed by the level's matrix n (stored floats m0 ... m15).
    void Then(const float* n)
    {
        // Collected in a separate map because later lines still need the old coefficients; r.a10,
        // for one, reads a00 after r.a00 is computed.
        SAffine2D r;
        r.a00 = n[0] * a00 + n[1] * a10;
        r.a01 = n[0] * a01 + n[1] * a11;
        r.a10 = n[4] * a00 + n[5] * a10;
        r.a11 = n[4] * a01 + n[5] * a11;
        r.t0 = n[0] * t0 + n[1] * t1 + n[12];
        r.t1 = n[4] * t0 + n[5] * t1 + n[13];
        *this = r;
    }
};

} // namespace

// Smoothing and repeat are copied from the parent here, so changing them on the parent later does
// not reach this texture. The region is not checked against the parent; CreateFromTexture does
// that beforehand.
CSubTexture::CSubTexture(const std::shared_ptr<ITexture>& spParent, const TRect<int>& region,
                         const TRect<int>& frame, bool bRotated)
    : CTexture(spParent && spParent->GetSmoothing(), spParent && spParent->GetRepeat()), m_spParent(spParent)
{
    if (!m_spParent)
        return;
    const TSize<int>& parentSize = m_spParent->GetSize();
    const float W = float(parentSize.width);
    const float H = float(parentSize.height);

    m_region = region;
    if (region.left == region.right || region.top == region.bottom)
        m_region = TRect<int>(0, 0, parentSize.width, parentSize.height);
    m_frame = frame;
    m_bRotated = bRotated;
    const int rw = m_region.GetWidth();
    const int rh = m_region.GetHeight();
    // A rotated region 30 wide and 50 high reports an upright size of 50 by 30.
    m_size = bRotated ? TSize<int>(rh, rw) : TSize<int>(rw, rh);
    m_originalSize = TSize<int>(frame.GetWidth(), frame.GetHeight());

    // A parent without area would mean dividing by zero; the matrix then stays the identity.
    if (W > 0.0f && H > 0.0f) {
        if (!bRotated) {
            // Translate, then scale (the later factor applies first).
            m_matCoordinates = glm::translate(glm::mat4(1.0f), glm::vec3(m_region.left / W, m_region.top / H, 0.0f));
            // For a region starting at 64 and 32 wide in a parent 256 wide, u = 0.5 maps to 0.125
            // * 0.5 + 0.25 = 0.3125, which is pixel 80.
            m_matCoordinates = glm::scale(m_matCoordinates, glm::vec3(rw / W, rh / H, 1.0f));
        } else {
            // The upright image's top-left corner sits at the region's top-right: u runs down the region, v runs
            // leftward, so (u, v) maps to (left + (1 - v) rw, top + u rh) in parent pixels.
            float* m = glm::value_ptr(m_matCoordinates);
            // For the region (10, 20) to (40, 70) in a 100 by 100 parent, (0, 0) maps to (0.4,
            // 0.2), (1, 0) to (0.4, 0.7) and (0, 1) to (0.1, 0.2).
            m[0] = 0.0f;
            m[1] = -rw / W;
            m[4] = rh / H;
            m[5] = 0.0f;
            m[12] = (m_region.left + rw) / W;
            m[13] = m_region.top / H;
        }
    }
}

bool CSubTexture::IsRegionWithinParent(const ITexture& parent, const TRect<int>& region)
{
    const TSize<int>& size = parent.GetSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    if (region.left == region.right || region.top == region.bottom)
        return true; // the whole parent
    // Right and bottom are exclusive edges, so 256 is accepted in a parent 256 wide. The strict
    // comparisons turn away inverted rectangles.
    return region.left >= 0 && region.top >= 0 && region.left < region.right && region.top < region.bottom &&
           region.right <= size.width && region.bottom <= size.height;
}

// Leaves the device texture alone, since it is the parent's and other regions may be drawing from
// it.
void CSubTexture::Destroy()
{
}

bool CSubTexture::IsValid() const
{
    return m_spParent && m_spParent->IsValid();
}

void* CSubTexture::GetDeviceTextureID() const
{
    return m_spParent ? m_spParent->GetDeviceTextureID() : nullptr;
}

const TSize<int>& CSubTexture::GetSize() const
{
    return m_size;
}

const TSize<int>& CSubTexture::GetOriginalSize() const
{
    return IsEmptyRect(m_frame) ? m_size : m_originalSize;
}

bool CSubTexture::HasMipMaps() const
{
    return m_spParent && m_spParent->HasMipMaps();
}

bool CSubTexture::IsRenderTarget() const
{
    return false;
}

// The pointer does not own the parent. A batch can store it because it also holds this
// sub-texture, which in turn holds the parent.
ITexture* CSubTexture::GetRootTexture()
{
    return m_spParent.get();
}

bool CSubTexture::GetTextureRegion(TRect<int>& region) const
{
    if (IsEmptyRect(m_region))
        return false;
    region = m_region;
    return true;
}

bool CSubTexture::GetTextureFrame(TRect<int>& frame) const
{
    if (IsEmptyRect(m_frame))
        return false;
    frame = m_frame;
    return true;
}

bool CSubTexture::GetRotation() const
{
    return m_bRotated;
}

// The cached value cannot go stale because the matrix is written only in the constructor. It is
// relative to the direct parent, not to the root of nested regions. The rotated example in the
// constructor gives corners (0.4, 0.2) and (0.1, 0.7), ordered to (0.1, 0.2, 0.4, 0.7).
const glm::vec4& CSubTexture::GetClippingRect()
{
    if (!m_bClippingRectComputed) {
        const float* m = glm::value_ptr(m_matCoordinates);
        // The images of the corners (0, 0) and (1, 1); a rotated region swaps them, hence the ordering.
        const float x0 = m[12];
        const float y0 = m[13];
        const float x1 = m[0] + m[1] + m[12];
        const float y1 = m[4] + m[5] + m[13];
        m_vClippingRect = glm::vec4(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        m_bClippingRectComputed = true;
    }
    return m_vClippingRect;
}

// firstFloat counts floats while count counts (u, v) pairs. The array length is unknown here, so
// the caller must provide 2 * count floats from firstFloat on.
void CSubTexture::AdjustTexCoords(float* pCoordinates, int firstFloat, int count)
{
    if (!pCoordinates || count <= 0 || firstFloat < 0)
        return;
    // The maps compose from this level outward through every parent that is itself a region, so that nested
    // regions (also rotated ones) land in the root texture.
    SAffine2D map;
    for (const CSubTexture* pLevel = this; pLevel;
         pLevel = dynamic_cast<const CSubTexture*>(pLevel->m_spParent.get()))
        map.Then(glm::value_ptr(pLevel->m_matCoordinates));

    float* c = pCoordinates + firstFloat;
    for (int i = 0; i < count; ++i, c += 2) {
        // Both values are read before either is written, since the new v also depends on the old
        // u.
        const float u = c[0];
        const float v = c[1];
        c[0] = map.a00 * u + map.a01 * v + map.t0;
        c[1] = map.a10 * u + map.a11 * v + map.t1;
    }
}

void CSubTexture::AdjustVertexData(CVertexData2D& vertexData, int first, int count, int mode)
{
    const int verticesCount = int(vertexData.GetVerticesCount());
    if (first < 0 || first >= verticesCount || count <= 0)
        return;
    // With 6 vertices, first 4 and count 4, just 2 vertices are mapped; the frame step below is
    // then skipped because it needs a whole quad.
    const int clipped = std::min(count, verticesCount - first);
    AdjustTexCoords(vertexData.GetTxCoordinatesArray(), 2 * first, clipped);
    if (count == 4 && clipped == 4 && !IsEmptyRect(m_frame))
        FitQuadToFrame(vertexData, first, mode);
}

void CSubTexture::FitQuadToFrame(CVertexData2D& vertexData, int first, int mode) const
{
    const float ow = float(m_originalSize.width);
    const float oh = float(m_originalSize.height);
    if (ow <= 0.0f || oh <= 0.0f)
        return; // a frame without area gives no display scale
    const float w = float(m_size.width);
    const float h = float(m_size.height);
    const float fl = float(m_frame.left);
    const float ft = float(m_frame.top);
    const float fr = float(m_frame.right);
    const float fb = float(m_frame.bottom);

    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    vertexData.GetPosition(first + 1, x1, y1);
    vertexData.GetPosition(first + 2, x2, y2);
    // Vertex 1 is the bottom right corner and vertex 2 the top left, so this is display units per
    // untrimmed pixel: a quad 200 wide for an original width of 100 gives 2.
    const float su = (x1 - x2) / ow;
    const float sv = (y1 - y2) / oh;

    // With an 80 wide image, a frame from -15 to 85 and a scale of 2, the left edge moves by 30
    // and the right by -10: a quad from 0 to 200 becomes 30 to 190, which is 80 * 2 wide.
    if (mode == 0) {
        const float dxLeft = Near(-fl * su);
        const float dxRight = Near((w - fr) * su);
        const float dyBottom = Near((h - fb) * sv);
        const float dyTop = Near(-ft * sv);
        const float dx[4] = {dxLeft, dxRight, dxLeft, dxRight};
        const float dy[4] = {dyBottom, dyBottom, dyTop, dyTop};
        for (int i = 0; i < 4; ++i) {
            float x = 0.0f, y = 0.0f;
            vertexData.GetPosition(first + i, x, y);
            vertexData.SetPosition(first + i, x + dx[i], y + dy[i]);
        }
        return;
    }

    // Other modes rebuild an upright rectangle from vertices 1 and 2 alone; the old positions of
    // vertices 0 and 3 are not read.
    float left = x2, right = x1, top = y2, bottom = y1;
    // The mask ignores bit 1 and the vertical test ignores bit 0, so mode 3 passes both, while a
    // set bit 2 or 3 fails both. Mirroring swaps the margins: the numbers above now give 10 to
    // 170.
    if ((mode & 0b1101) == 1) { // mirrored horizontally
        left += Near((fr - w) * su);
        right += Near(fl * su);
    }
    if ((mode & 0b1110) == 2) { // mirrored vertically
        top += Near((fb - h) * sv);
        bottom += Near(ft * sv);
    }
    vertexData.SetPosition(first, left, bottom);
    vertexData.SetPosition(first + 1, right, bottom);
    vertexData.SetPosition(first + 2, left, top);
    vertexData.SetPosition(first + 3, right, top);
}

} // namespace libzarn
