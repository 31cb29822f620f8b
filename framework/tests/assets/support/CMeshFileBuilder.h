/*
 * Collects materials and meshes through chained calls and serialises them on demand, leaving the
 * builder unchanged. The layout is a 6-byte tag, a material count with fixed-size records, then a
 * mesh count with variable-size meshes, all little-endian. Nothing checks indices or material
 * numbers, so a test can write values that point nowhere.
 */
#pragma once
// Writes mesh files byte by byte for tests and benchmarks: materials with their colours, meshes with chosen counts,
// indices and filler vertices; counts may be set apart from the data to make lying files.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

namespace libzarn::test {

class CMeshFileBuilder {
public:
    struct SMesh {
        uint32_t nFlags = 0;
        uint32_t nMaterial = 0;
        uint32_t nVertices = 0;
        std::vector<uint32_t> vecIndices;
    };

    CMeshFileBuilder& Material(float fAmbient, float fExponent, float fDiffuse = 0.0f, float fSpecular = 0.0f)
    {
        m_vecMaterials.push_back({fAmbient, fExponent, fDiffuse, fSpecular});
        return *this;
    }
    CMeshFileBuilder& Mesh(SMesh mesh)
    {
        m_vecMeshes.push_back(std::move(mesh));
        return *this;
    }
    // A mesh of nVertices vertices whose indices run 0, 1, 2 ... wrapping at the vertex count.
    CMeshFileBuilder& Mesh(uint32_t nVertices, uint32_t nIndices)
    {
        SMesh mesh;
        mesh.nVertices = nVertices;
        mesh.vecIndices.resize(nIndices);
        for (uint32_t i = 0; i < nIndices; ++i)
            mesh.vecIndices[i] = nVertices ? i % nVertices : 0;
        return Mesh(std::move(mesh));
    }

    // An empty builder gives 6 + 4 + 4 = 14 bytes. One mesh of 3 vertices and 3 indices adds 16
    // for its four words, 6 for the indices and 216 for the vertices, 252 in all.
    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> out = {'k', 't', 'v', 'v', 'b', 'x'};
        Word(out, static_cast<uint32_t>(m_vecMaterials.size()));
        for (const auto& [fAmbient, fExponent, fDiffuse, fSpecular] : m_vecMaterials) {
            const size_t nStart = out.size();
            // Each material takes 332 bytes, zero except for the values below: ambient at 0,
            // diffuse at 12, specular at 24, each repeated over three floats, and the exponent at
            // 52.
            out.resize(nStart + 332, 0);
            for (int i = 0; i < 3; ++i) {
                Float(out, nStart + 4 * i, fAmbient);
                Float(out, nStart + 12 + 4 * i, fDiffuse);
                Float(out, nStart + 24 + 4 * i, fSpecular);
            }
            Float(out, nStart + 52, fExponent);
        }
        Word(out, static_cast<uint32_t>(m_vecMeshes.size()));
        for (const SMesh& mesh : m_vecMeshes) {
            Word(out, mesh.nFlags);
            Word(out, mesh.nMaterial);
            Word(out, mesh.nVertices);
            const auto nIndices = static_cast<uint32_t>(mesh.vecIndices.size());
            Word(out, nIndices);
            for (uint32_t nIndex : mesh.vecIndices) {
                // The width depends on the number of indices, not on their values: 65534 indices
                // take two bytes each, 65535 take four. In the short form an index above 65535
                // loses its high bits.
                if (nIndices >= 65535) {
                    Word(out, nIndex);
                } else {
                    out.push_back(static_cast<unsigned char>(nIndex));
                    out.push_back(static_cast<unsigned char>(nIndex >> 8));
                }
            }
            const size_t nStart = out.size();
            // Each vertex takes 72 bytes, zero except for the first float, which holds the vertex
            // number so that vertices can be told apart.
            out.resize(nStart + static_cast<size_t>(mesh.nVertices) * 72);
            for (uint32_t v = 0; v < mesh.nVertices; ++v)
                Float(out, nStart + static_cast<size_t>(v) * 72, static_cast<float>(v));
        }
        return out;
    }
    // The same bytes as a string; built from a range, so zero bytes do not cut it short.
    std::string Text() const
    {
        const std::vector<unsigned char> bytes = Bytes();
        return std::string(bytes.begin(), bytes.end());
    }

    static void Word(std::vector<unsigned char>& out, uint32_t nWord)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(nWord >> (8 * i)));
    }

private:
    // Overwrites four bytes that must already exist, unlike Word, which appends.
    static void Float(std::vector<unsigned char>& out, size_t nAt, float f)
    {
        uint32_t nBits = 0;
        static_assert(sizeof(nBits) == sizeof(f));
        std::memcpy(&nBits, &f, sizeof(f));
        for (int i = 0; i < 4; ++i)
            out[nAt + i] = static_cast<unsigned char>(nBits >> (8 * i));
    }

    std::vector<std::tuple<float, float, float, float>> m_vecMaterials;
    std::vector<SMesh> m_vecMeshes;
};

} // namespace libzarn::test
