#pragma once
// One mesh of a mesh file: its four header words as stored, its vertex bytes (72 per vertex: position, normal,
// tangent, bitangent, colour, texture coordinate) and its index bytes (16-bit below 65,535 indices, else 32-bit).

#include <cstdint>
#include <vector>

namespace libzarn {

struct S3DMeshData {
    static constexpr uint32_t VERTEX_BYTES = 72;
    // From this many indices on, each index takes 32 bits.
    static constexpr uint32_t WIDE_INDEX_THRESHOLD = 65535;

    uint32_t m_nFlags = 0;
    uint32_t m_nMaterialIndex = 0;
    uint32_t m_nVerticesCount = 0;
    uint32_t m_nIndicesCount = 0;
    std::vector<unsigned char> m_vecVertices;
    std::vector<unsigned char> m_vecIndices;

    // The second byte of the flags word: the vertices carry usable tangents.
    bool HasTangents() const { return ((m_nFlags >> 8) & 0xFFu) != 0; }
    bool HasWideIndices() const { return m_nIndicesCount >= WIDE_INDEX_THRESHOLD; }
    static uint32_t IndexBytes(uint32_t nIndicesCount) { return nIndicesCount >= WIDE_INDEX_THRESHOLD ? 4 : 2; }
};

} // namespace libzarn
