/*
 * Keeps vertices as four parallel float arrays laid end to end in one vector, and edits, maps and
 * copies them out for drawing. Where an array starts depends on the vertex count, so a resize
 * rebuilds the whole vector, and pointers taken from the array getters before it no longer hold.
 * Single-vertex calls test their index, while run calls clip first and count to the array.
 * TransformPosition is the mapping behind CopyTransformedTo and StoreTransformedQuad; GetBounds
 * repeats its x and y part without a projection. Nothing here locks, so threads sharing an object
 * must take turns.
 */
#include "framework/render/CVertexData2D.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "framework/base/FloatToInt.h"

namespace libzarn {

namespace {

constexpr int POSITION_STRIDE = 3;
constexpr int COLOR_STRIDE = 4;
constexpr int TX_COORDINATES_STRIDE = 2;

// Empty marker of GetBounds for a run without a matrix.
constexpr int BOUNDS_EMPTY_MARKER = 2147483647;

// A position through the model-view's 2D part (and z scale and offset), then through the projection when there is
// one; nothing without a model-view. m and p are the matrices' stored floats.
inline void TransformPosition(const float* m, const float* p, float& x, float& y, float& z)
{
    if (!m)
        return;
    // Results go into locals first, because both x and y need the old pair. With m0 = 2, m1 = 0
    // and m12 = 10 an x of 3 becomes 16. GetBounds uses these same indices and has to change along
    // with them.
    const float tx = m[0] * x + m[1] * y + m[12];
    const float ty = m[4] * x + m[5] * y + m[13];
    const float tz = m[10] * z + m[14];
    x = tx;
    y = ty;
    z = tz;
    // The projection takes the already mapped x, y and z, so the model-view must come first. For a
    // view 800 wide with p0 = 0.0025, p12 = -1 and the other x factors 0, an x of 400 becomes 0.
    if (p) {
        const float px = p[0] * x + p[4] * y + p[8] * z + p[12];
        const float py = p[1] * x + p[5] * y + p[9] * z + p[13];
        const float pz = p[2] * x + p[6] * y + p[10] * z + p[14];
        x = px;
        y = py;
        z = pz;
    }
}

} // namespace

CVertexData2D::CVertexData2D(unsigned int verticesCount, bool bPremultipliedAlpha)
    : m_bPremultipliedAlpha(bPremultipliedAlpha)
{
    SetVerticesCount(verticesCount);
}

CVertexData2D& CVertexData2D::operator=(const CVertexData2D& other)
{
    if (this == &other)
        return *this;
    m_uVerticesCount = other.m_uVerticesCount;
    m_vecFloats = other.m_vecFloats;
    return *this;
}

// Builds a second vector in the new layout and copies the kept vertices over array by array.
// Resizing in place would not do: with 4 vertices the colours start at float 12, with 6 at float
// 18. Shrinking from 6 to 4 keeps vertices 0 to 3 and drops the others.
void CVertexData2D::SetVerticesCount(unsigned int count)
{
    if (count == m_uVerticesCount)
        return;
    const size_t kept = std::min(count, m_uVerticesCount);
    const size_t n = count;
    // Ties the literal factors 3, 7, 9 and 10 of the header's offset functions to the strides used
    // here, so that changing one side alone stops the build.
    static_assert(ColorsOffset(1) == POSITION_STRIDE && TxCoordinatesOffset(1) == POSITION_STRIDE + COLOR_STRIDE &&
                  TxUnitsOffset(1) == TxCoordinatesOffset(1) + TX_COORDINATES_STRIDE &&
                  FloatsOf(1) == TxUnitsOffset(1) + 1);
    std::vector<float> floats(FloatsOf(n));
    // Each array keeps its first vertices and fills the rest with its initial value.
    auto moveArray = [&](const float* pOld, size_t offset, int stride, float initial) {
        float* pNew = floats.data() + offset;
        if (kept > 0)
            std::copy_n(pOld, kept * size_t(stride), pNew);
        std::fill(pNew + kept * size_t(stride), pNew + n * size_t(stride), initial);
    };
    // The array getters still answer the old places, as m_uVerticesCount is unchanged until the
    // end. New vertices sit at the origin, opaque white, with coordinates 0, 0 and no texture
    // unit.
    moveArray(GetPositionsArray(), 0, POSITION_STRIDE, 0.0f);
    moveArray(GetColorsArray(), ColorsOffset(n), COLOR_STRIDE, 1.0f);
    moveArray(GetTxCoordinatesArray(), TxCoordinatesOffset(n), TX_COORDINATES_STRIDE, 0.0f);
    moveArray(GetTxUnitIDsArray(), TxUnitsOffset(n), 1, NO_TEXTURE_UNIT);
    // Nothing of the object has changed up to here, so a failed allocation leaves the old vertices
    // intact. Swap and count belong together, or the offsets would not fit the vector.
    m_vecFloats.swap(floats);
    m_uVerticesCount = count;
}

// Ten vertices with first 8 give 2 vertices for a count of 5 and for -1 alike. A count of 0 fails,
// as does a first outside the array, where count is left as it came.
bool CVertexData2D::ClipRun(int first, int& count) const
{
    const int verticesCount = int(m_uVerticesCount);
    if (first < 0 || first >= verticesCount)
        return false;
    const int available = verticesCount - first;
    if (count < 0 || count > available)
        count = available;
    return count > 0;
}

bool CVertexData2D::GetPosition(int index, int& x, int& y) const
{
    float fx = 0.0f;
    float fy = 0.0f;
    if (!GetPosition(index, fx, fy))
        return false;
    x = TruncateFloatToInt(fx);
    y = TruncateFloatToInt(fy);
    return true;
}

bool CVertexData2D::GetPosition(int index, float& x, float& y) const
{
    if (!IsIndexIn(index))
        return false;
    x = GetPositionsArray()[size_t(index) * POSITION_STRIDE];
    y = GetPositionsArray()[size_t(index) * POSITION_STRIDE + 1];
    return true;
}

void CVertexData2D::SetPosition(int index, int x, int y)
{
    SetPosition(index, float(x), float(y));
}

void CVertexData2D::SetPosition(int index, float x, float y)
{
    if (!IsIndexIn(index))
        return;
    GetPositionsArray()[size_t(index) * POSITION_STRIDE] = x;
    GetPositionsArray()[size_t(index) * POSITION_STRIDE + 1] = y;
}

bool CVertexData2D::GetPosition3D(int index, int& x, int& y, int& z) const
{
    float fx = 0.0f;
    float fy = 0.0f;
    float fz = 0.0f;
    if (!GetPosition3D(index, fx, fy, fz))
        return false;
    x = TruncateFloatToInt(fx);
    y = TruncateFloatToInt(fy);
    z = TruncateFloatToInt(fz);
    return true;
}

bool CVertexData2D::GetPosition3D(int index, float& x, float& y, float& z) const
{
    if (!IsIndexIn(index))
        return false;
    const float* p = &GetPositionsArray()[size_t(index) * POSITION_STRIDE];
    x = p[0];
    y = p[1];
    z = p[2];
    return true;
}

void CVertexData2D::SetPosition3D(int index, int x, int y, int z)
{
    SetPosition3D(index, float(x), float(y), float(z));
}

void CVertexData2D::SetPosition3D(int index, float x, float y, float z)
{
    if (!IsIndexIn(index))
        return;
    float* p = &GetPositionsArray()[size_t(index) * POSITION_STRIDE];
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

void CVertexData2D::TranslateVertex(int index, int dx, int dy)
{
    if (!IsIndexIn(index))
        return;
    GetPositionsArray()[size_t(index) * POSITION_STRIDE] += float(dx);
    GetPositionsArray()[size_t(index) * POSITION_STRIDE + 1] += float(dy);
}

bool CVertexData2D::GetTxCoordinates(int index, float& u, float& v) const
{
    if (!IsIndexIn(index))
        return false;
    u = GetTxCoordinatesArray()[size_t(index) * TX_COORDINATES_STRIDE];
    v = GetTxCoordinatesArray()[size_t(index) * TX_COORDINATES_STRIDE + 1];
    return true;
}

void CVertexData2D::SetTxCoordinates(int index, float u, float v)
{
    if (!IsIndexIn(index))
        return;
    GetTxCoordinatesArray()[size_t(index) * TX_COORDINATES_STRIDE] = u;
    GetTxCoordinatesArray()[size_t(index) * TX_COORDINATES_STRIDE + 1] = v;
}

void CVertexData2D::SetTxUnitID(int index, int value)
{
    if (!IsIndexIn(index))
        return;
    // Units share the float vector with the other arrays, hence the conversion; a value of -2
    // equals NO_TEXTURE_UNIT and marks the vertex as sampling no texture.
    GetTxUnitIDsArray()[size_t(index)] = float(value);
}

void CVertexData2D::SetTxUnitID(int first, int count, int value)
{
    if (first < 0 || unsigned(first) >= m_uVerticesCount)
        return;
    // Unlike in ClipRun, a negative count here means no vertices, not all up to the end. With 8
    // vertices, first 6 and count 4, units 6 and 7 are set.
    const int clipped = std::min(count, int(m_uVerticesCount) - first);
    if (clipped <= 0)
        return;
    std::fill_n(GetTxUnitIDsArray() + first, clipped, float(value));
}

void CVertexData2D::SetUniformColor(const SColor& color)
{
    SetUniformColor(color.GetRedF(), color.GetGreenF(), color.GetBlueF(), color.GetAlphaF());
}

void CVertexData2D::SetUniformColor(float r, float g, float b, float a)
{
    float* c = GetColorsArray();
    for (unsigned int i = 0; i < m_uVerticesCount; ++i, c += COLOR_STRIDE) {
        c[0] = r;
        c[1] = g;
        c[2] = b;
        c[3] = a;
    }
}

void CVertexData2D::SetUniformColor(const glm::vec4& color)
{
    SetUniformColor(color.r, color.g, color.b, color.a);
}

void CVertexData2D::SetVertexColor(int index, float r, float g, float b, float a)
{
    if (!IsIndexIn(index))
        return;
    float* c = &GetColorsArray()[size_t(index) * COLOR_STRIDE];
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

void CVertexData2D::SetVertexColor(int index, int argb)
{
    SetVertexColor(index, SColor(static_cast<uint32_t>(argb)));
}

void CVertexData2D::SetVertexColor(int index, const SColor& color)
{
    SetVertexColor(index, color.GetRedF(), color.GetGreenF(), color.GetBlueF(), color.GetAlphaF());
}

bool CVertexData2D::GetVertexColor(int index, int& argb) const
{
    if (!IsIndexIn(index))
        return false;
    const float* c = &GetColorsArray()[size_t(index) * COLOR_STRIDE];
    argb = static_cast<int>(SColor::FromFloats(c[0], c[1], c[2], c[3]).m_uARGB);
    return true;
}

void CVertexData2D::SetVertexAlpha(int index, float alpha)
{
    if (!IsIndexIn(index))
        return;
    // The colour channels stay as they are even with premultiplied data; ScaleAlpha is the call
    // that keeps them in step.
    GetColorsArray()[size_t(index) * COLOR_STRIDE + 3] = alpha;
}

bool CVertexData2D::GetVertexAlpha(int index, float& alpha) const
{
    if (!IsIndexIn(index))
        return false;
    alpha = GetColorsArray()[size_t(index) * COLOR_STRIDE + 3];
    return true;
}

void CVertexData2D::ScaleAlpha(int first, float factor, int count)
{
    if (factor == 1.0f || !ClipRun(first, count))
        return;
    const size_t begin = size_t(first) * COLOR_STRIDE;
    const size_t end = begin + size_t(count) * COLOR_STRIDE;
    float* c = GetColorsArray();
    for (size_t i = begin; i < end; i += COLOR_STRIDE) {
        // Premultiplied channels already contain alpha, so they shrink with it: factor 0.5 turns
        // (0.5, 0.25, 0, 0.5) into (0.25, 0.125, 0, 0.25). Straight data has just the last value
        // halved.
        if (m_bPremultipliedAlpha) {
            c[i] *= factor;
            c[i + 1] *= factor;
            c[i + 2] *= factor;
        }
        c[i + 3] *= factor;
    }
}

void CVertexData2D::CopyTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* pModelView,
                                      int first, int count, bool bCopyUnits, const glm::mat4* pProjection) const
{
    if (!ClipRun(first, count))
        return;
    const int targetCount = int(target.m_uVerticesCount);
    if (targetIndex < 0 || targetIndex >= targetCount)
        return;
    // The run is clipped to the source first, then to the target: 4 vertices aimed at index 6 of
    // an 8 vertex target shrink to 2. The target is not grown, so callers size it beforehand.
    count = std::min(count, targetCount - targetIndex);

    // A projection given without a model-view has no effect, because TransformPosition returns
    // early; an identity model-view is needed to project alone.
    const float* m = pModelView ? glm::value_ptr(*pModelView) : nullptr;
    const float* p = pProjection ? glm::value_ptr(*pProjection) : nullptr;

    if (&target != this) {
        CopyTransformedToOther(target, targetIndex, m, p, first, count, bCopyUnits);
        return;
    }
    // Vertex by vertex, each read before it is written, in the direction that never overwrites a source vertex
    // still to be read when the target is this data.
    const bool bBackward = targetIndex > first;
    for (int n = 0; n < count; ++n) {
        // Copying 4 vertices from 0 to 2 runs 3 to 5, 2 to 4, 1 to 3, 0 to 2; going forward,
        // vertex 2 would be overwritten by vertex 0 before it was read.
        const int k = bBackward ? count - 1 - n : n;
        const size_t s = size_t(first + k);
        const size_t t = size_t(targetIndex + k);

        float x = GetPositionsArray()[s * POSITION_STRIDE];
        float y = GetPositionsArray()[s * POSITION_STRIDE + 1];
        float z = GetPositionsArray()[s * POSITION_STRIDE + 2];
        TransformPosition(m, p, x, y, z);
        float* dp = &target.GetPositionsArray()[t * POSITION_STRIDE];
        dp[0] = x;
        dp[1] = y;
        dp[2] = z;

        std::copy_n(&GetColorsArray()[s * COLOR_STRIDE], COLOR_STRIDE, &target.GetColorsArray()[t * COLOR_STRIDE]);
        std::copy_n(&GetTxCoordinatesArray()[s * TX_COORDINATES_STRIDE], TX_COORDINATES_STRIDE,
                    &target.GetTxCoordinatesArray()[t * TX_COORDINATES_STRIDE]);
        if (bCopyUnits)
            target.GetTxUnitIDsArray()[t] = GetTxUnitIDsArray()[s];
    }
}

void CVertexData2D::CopyTransformedToOther(CVertexData2D& target, int targetIndex, const float* m, const float* p,
                                           int first, int count, bool bCopyUnits) const
{
    // The same arithmetic as the general loop, through pointers taken once: source and target do not overlap.
    const float* pPos = GetPositionsArray() + size_t(first) * POSITION_STRIDE;
    const float* pCol = GetColorsArray() + size_t(first) * COLOR_STRIDE;
    const float* pTex = GetTxCoordinatesArray() + size_t(first) * TX_COORDINATES_STRIDE;
    float* pOutPos = target.GetPositionsArray() + size_t(targetIndex) * POSITION_STRIDE;
    float* pOutCol = target.GetColorsArray() + size_t(targetIndex) * COLOR_STRIDE;
    float* pOutTex = target.GetTxCoordinatesArray() + size_t(targetIndex) * TX_COORDINATES_STRIDE;
    for (int n = 0; n < count; ++n) {
        float x = pPos[0];
        float y = pPos[1];
        float z = pPos[2];
        TransformPosition(m, p, x, y, z);
        pOutPos[0] = x;
        pOutPos[1] = y;
        pOutPos[2] = z;
        std::copy_n(pCol, COLOR_STRIDE, pOutCol);
        std::copy_n(pTex, TX_COORDINATES_STRIDE, pOutTex);
        pPos += POSITION_STRIDE;
        pCol += COLOR_STRIDE;
        pTex += TX_COORDINATES_STRIDE;
        pOutPos += POSITION_STRIDE;
        pOutCol += COLOR_STRIDE;
        pOutTex += TX_COORDINATES_STRIDE;
    }
    if (bCopyUnits)
        std::copy_n(GetTxUnitIDsArray() + first, count, target.GetTxUnitIDsArray() + targetIndex);
}

bool CVertexData2D::StoreTransformedQuad(SRenderVertexData* pOut, const float* m, const float* p, float alpha,
                                         float unit) const
{
    // pOut must have room for four entries. The literals 3, 4 and 2 below are the array strides:
    // for i = 3 the position starts at float 9, the colour at 12 and the coordinates at 6.
    if (m_uVerticesCount < 4)
        return false;
    const float* pPos = GetPositionsArray();
    const float* pCol = GetColorsArray();
    const float* pTex = GetTxCoordinatesArray();
    for (int i = 0; i < 4; ++i) {
        SRenderVertexData& v = pOut[i];
        float x = pPos[3 * i];
        float y = pPos[3 * i + 1];
        float z = pPos[3 * i + 2];
        TransformPosition(m, p, x, y, z);
        v.x = x;
        v.y = y;
        v.z = z;
        v.r = pCol[4 * i];
        v.g = pCol[4 * i + 1];
        v.b = pCol[4 * i + 2];
        v.a = alpha != 1.0f ? pCol[4 * i + 3] * alpha : pCol[4 * i + 3];
        v.u = pTex[2 * i];
        v.v = pTex[2 * i + 1];
        // All four vertices take the unit passed in; this data's own units array is not consulted.
        v.unit = unit;
    }
    return true;
}

void CVertexData2D::GetBounds(TRect<int>& bounds, const glm::mat4* pMatrix, int first, int count) const
{
    const float* m = pMatrix ? glm::value_ptr(*pMatrix) : nullptr;
    if (!ClipRun(first, count)) {
        bounds = m ? TRect<int>(TruncateFloatToInt(m[12]), TruncateFloatToInt(m[13]), 0, 0) : TRect<int>();
        return;
    }
    if (!m) {
        bounds = TRect<int>(BOUNDS_EMPTY_MARKER, BOUNDS_EMPTY_MARKER, -BOUNDS_EMPTY_MARKER, -BOUNDS_EMPTY_MARKER);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* pos = &GetPositionsArray()[size_t(first + i) * POSITION_STRIDE];
        // Truncation comes before the comparison, so a mapped x of 2.9 counts as 2 and one of -2.9
        // as -2.
        const int x = TruncateFloatToInt(m[0] * pos[0] + m[1] * pos[1] + m[12]);
        const int y = TruncateFloatToInt(m[4] * pos[0] + m[5] * pos[1] + m[13]);
        // The first vertex sets the rectangle; starting from zeros would pull the origin into the
        // bounds of vertices that lie away from it.
        if (i == 0) {
            bounds = TRect<int>(x, y, x, y);
            continue;
        }
        bounds.left = std::min(bounds.left, x);
        bounds.top = std::min(bounds.top, y);
        bounds.right = std::max(bounds.right, x);
        bounds.bottom = std::max(bounds.bottom, y);
    }
}

void CVertexData2D::RevertTxCoordinatesforRTT(int index)
{
    // Testing the last of the four vertices covers the ones between. The separate test for a
    // negative index is needed because -1 + 3 = 2 can be a valid vertex.
    if (index < 0 || !IsIndexIn(index + 3))
        return;
    // Four floats trade places with the next four, so with index 0 vertex 0 swaps with 2 and 1
    // with 3: v values 1, 1, 0, 0 become 0, 0, 1, 1.
    float* c = &GetTxCoordinatesArray()[size_t(index) * TX_COORDINATES_STRIDE];
    // Vertices index, index+1 (the bottom pair) trade coordinates with index+2, index+3 (the top pair).
    std::swap_ranges(c, c + 2 * TX_COORDINATES_STRIDE, c + 2 * TX_COORDINATES_STRIDE);
}

} // namespace libzarn
