#pragma once
// The framework's vertex array: positions (x, y, z), colours (r, g, b, a in 0..1), texture coordinates and texture
// units in parallel arrays sized from one vertex count. Out-of-range indices make getters fail and setters no-ops.

#include <vector>

#include <glm/glm.hpp>

#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "framework/render/SRenderVertexData.h"

namespace libzarn {

class CVertexData2D {
public:
    // The unit value of a vertex that samples no texture.
    static constexpr float NO_TEXTURE_UNIT = -2.0f;

    explicit CVertexData2D(unsigned int verticesCount = 0, bool bPremultipliedAlpha = false);
    CVertexData2D(const CVertexData2D& other) = default;
    // Takes the other's vertices but keeps this data's premultiplied flag.
    CVertexData2D& operator=(const CVertexData2D& other);
    virtual ~CVertexData2D() = default;

    unsigned int GetVerticesCount() const { return m_uVerticesCount; }
    // New vertices get the initial values; existing ones keep theirs.
    void SetVerticesCount(unsigned int count);
    bool IsPremultipliedAlpha() const { return m_bPremultipliedAlpha; }
    void SetPremultipliedAlpha(bool bPremultiplied) { m_bPremultipliedAlpha = bPremultiplied; }

    // The arrays themselves, for uploads and for textures that map coordinates in place.
    float* GetPositionsArray() { return m_vecFloats.data(); }
    const float* GetPositionsArray() const { return m_vecFloats.data(); }
    float* GetColorsArray() { return m_vecFloats.data() + ColorsOffset(); }
    const float* GetColorsArray() const { return m_vecFloats.data() + ColorsOffset(); }
    float* GetTxCoordinatesArray() { return m_vecFloats.data() + TxCoordinatesOffset(); }
    const float* GetTxCoordinatesArray() const { return m_vecFloats.data() + TxCoordinatesOffset(); }
    float* GetTxUnitIDsArray() { return m_vecFloats.data() + TxUnitsOffset(); }
    const float* GetTxUnitIDsArray() const { return m_vecFloats.data() + TxUnitsOffset(); }

    // Positions; the int getters truncate toward zero, the 2D setters leave z alone.
    bool GetPosition(int index, int& x, int& y) const;
    bool GetPosition(int index, float& x, float& y) const;
    void SetPosition(int index, int x, int y);
    void SetPosition(int index, float x, float y);
    bool GetPosition3D(int index, int& x, int& y, int& z) const;
    bool GetPosition3D(int index, float& x, float& y, float& z) const;
    void SetPosition3D(int index, int x, int y, int z);
    void SetPosition3D(int index, float x, float y, float z);
    void TranslateVertex(int index, int dx, int dy);

    bool GetTxCoordinates(int index, float& u, float& v) const;
    void SetTxCoordinates(int index, float u, float v);

    void SetTxUnitID(int index, int value);
    // A run clipped to the array end; nothing when first is out of range or no vertex is left.
    void SetTxUnitID(int first, int count, int value);

    // Colours are stored as given, never premultiplied here.
    void SetUniformColor(const SColor& color);
    void SetUniformColor(float r, float g, float b, float a);
    void SetUniformColor(const glm::vec4& color);
    void SetVertexColor(int index, float r, float g, float b, float a);
    void SetVertexColor(int index, int argb);
    void SetVertexColor(int index, const SColor& color);
    bool GetVertexColor(int index, int& argb) const;
    void SetVertexAlpha(int index, float alpha);
    bool GetVertexAlpha(int index, float& alpha) const;

    // Multiplies alpha (all four components with premultiplied data) of a run; a negative count means to the end.
    void ScaleAlpha(int first, float factor, int count = -1);

    // Writes the run, transformed, into the target from vertex targetIndex on; the run is clipped to the vertices
    // the target has room for. With pModelView each position maps as x' = m0 x + m1 y + m12, y' = m4 x + m5 y +
    // m13, z' = m10 z + m14; pProjection then applies as a column-major matrix without division by w.
    void CopyTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* pModelView, int first = 0,
                           int count = -1, bool bCopyUnits = false, const glm::mat4* pProjection = nullptr) const;

    // The bounds of the run's positions mapped by pMatrix (see CopyTransformedTo), truncated toward zero.
    void GetBounds(TRect<int>& bounds, const glm::mat4* pMatrix, int first = 0, int count = -1) const;
    // The first four vertices as a batch takes a quad, interleaved: positions mapped as CopyTransformedTo maps them
    // (m and p: the matrices' floats or null), colours with the alpha scaled unless alpha is 1 (the colour channels
    // kept, as for straight alpha), coordinates, and the texture unit. False, writing nothing, with fewer than four.
    bool StoreTransformedQuad(SRenderVertexData* pOut, const float* m, const float* p, float alpha,
                              float unit) const;

    // Swaps the texture coordinates of vertices index, index+1 with those of index+2, index+3 (a quad upside down).
    void RevertTxCoordinatesforRTT(int index);

private:
    // CopyTransformedTo into other data (m and p: the matrices' floats or null; the run already clipped).
    void CopyTransformedToOther(CVertexData2D& target, int targetIndex, const float* m, const float* p, int first,
                                int count, bool bCopyUnits) const;
    // Clips a run to the array; false when nothing is left. A negative count means up to the last vertex.
    bool ClipRun(int first, int& count) const;
    bool IsIndexIn(int index) const { return index >= 0 && unsigned(index) < m_uVerticesCount; }
    // Where each array starts in the one allocation of a count of vertices: positions (3 floats a vertex), then
    // colours (4), coordinates (2) and units (1).
    static constexpr size_t ColorsOffset(size_t count) { return count * 3; }
    static constexpr size_t TxCoordinatesOffset(size_t count) { return count * 7; }
    static constexpr size_t TxUnitsOffset(size_t count) { return count * 9; }
    static constexpr size_t FloatsOf(size_t count) { return count * 10; }
    size_t ColorsOffset() const { return ColorsOffset(m_uVerticesCount); }
    size_t TxCoordinatesOffset() const { return TxCoordinatesOffset(m_uVerticesCount); }
    size_t TxUnitsOffset() const { return TxUnitsOffset(m_uVerticesCount); }

    unsigned int m_uVerticesCount = 0;
    bool m_bPremultipliedAlpha = false;
    // The four arrays in one allocation, so that an object's vertices are one short run of memory.
    std::vector<float> m_vecFloats;
};

} // namespace libzarn
