#include "framework/assets/loaders/CKtvVbxFileLoader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "shared/files/CKtvFileAccessMode.h"
#include "shared/files/KtvPathFunctions.h"

namespace libzarn {

namespace {

constexpr char kMagic[CKtvVbxFileLoader::MAGIC_BYTES] = {'k', 't', 'v', 'v', 'b', 'x'};
// The file test reads this much and needs more than this much.
constexpr size_t kProbeBytes = 10;

uint32_t ReadWord(const unsigned char* pBytes)
{
    return static_cast<uint32_t>(pBytes[0]) | (static_cast<uint32_t>(pBytes[1]) << 8) |
           (static_cast<uint32_t>(pBytes[2]) << 16) | (static_cast<uint32_t>(pBytes[3]) << 24);
}

// Bytes of a mapping, read front to back.
class CMemorySource {
public:
    CMemorySource(const unsigned char* pData, size_t nSize) : m_pData(pData), m_nLeft(nSize) {}
    uint64_t Remaining() const { return m_nLeft; }
    bool Read(void* pTarget, size_t nBytes)
    {
        if (nBytes > m_nLeft)
            return false;
        if (nBytes != 0)
            std::memcpy(pTarget, m_pData, nBytes);
        m_pData += nBytes;
        m_nLeft -= nBytes;
        return true;
    }

private:
    const unsigned char* m_pData;
    size_t m_nLeft;
};

// An open file of known size, read front to back.
class CFileSource {
public:
    explicit CFileSource(CKtvFile& file) : m_file(file), m_nLeft(file.GetSize() > 0 ? file.GetSize() : 0) {}
    uint64_t Remaining() const { return m_nLeft; }
    bool Read(void* pTarget, size_t nBytes)
    {
        if (nBytes > m_nLeft)
            return false;
        auto* pBytes = static_cast<unsigned char*>(pTarget);
        while (nBytes != 0) {
            const auto nChunk =
                static_cast<unsigned int>(std::min<size_t>(nBytes, std::numeric_limits<unsigned int>::max() / 2));
            const unsigned int nRead = m_file.Read(pBytes, nChunk);
            m_nLeft -= std::min<uint64_t>(nRead, m_nLeft);
            if (nRead != nChunk)
                return false;
            pBytes += nRead;
            nBytes -= nRead;
        }
        return true;
    }

private:
    CKtvFile& m_file;
    uint64_t m_nLeft;
};

// Whether any of nBytes of indices is nLimit or more. The indices go through in the compilers' vector type, four
// vectors at a time, each keeping in a register which of its lanes have all been below the limit; the rest one by
// one. (A plain loop over an array of lanes kept its lanes in memory and ran about three times slower.)
template <typename Index>
bool AnyIndexFrom(const unsigned char* pBytes, size_t nBytes, uint64_t nLimit)
{
    if (nLimit > std::numeric_limits<Index>::max())
        return false;
    typedef Index Vector __attribute__((vector_size(16)));
    using Mask = decltype(Vector{} < Vector{});
    constexpr size_t kVector = sizeof(Vector);
    const Vector limit = Vector{} + static_cast<Index>(nLimit);
    auto load = [pBytes](size_t nAt) {
        Vector indices;
        std::memcpy(&indices, pBytes + nAt, kVector);
        return indices;
    };
    const Mask all = Vector{} == Vector{};
    Mask below0 = all, below1 = all, below2 = all, below3 = all;
    size_t i = 0;
    for (; i + 4 * kVector <= nBytes; i += 4 * kVector) {
        below0 &= load(i) < limit;
        below1 &= load(i + kVector) < limit;
        below2 &= load(i + 2 * kVector) < limit;
        below3 &= load(i + 3 * kVector) < limit;
    }
    const Mask below = below0 & below1 & below2 & below3;
    for (size_t nLane = 0; nLane < kVector / sizeof(Index); ++nLane) {
        if (!below[nLane])
            return true;
    }
    for (; i + sizeof(Index) <= nBytes; i += sizeof(Index)) {
        Index nIndex;
        std::memcpy(&nIndex, pBytes + i, sizeof(Index));
        if (nIndex >= nLimit)
            return true;
    }
    return false;
}

// Reads the mesh's indices and tells whether each names one of its vertices. They are read and checked a piece at
// a time, each piece while it is still in the cache, rather than read whole and walked again from memory.
template <typename Source>
bool ReadIndices(Source& source, S3DMeshData& mesh)
{
    constexpr size_t kPieceBytes = 256 * 1024; // a multiple of both index sizes, well within the cache
    unsigned char* pBytes = mesh.m_vecIndices.data();
    const size_t nBytes = mesh.m_vecIndices.size();
    const bool bWide = mesh.HasWideIndices();
    for (size_t nDone = 0; nDone < nBytes;) {
        const size_t nPiece = std::min(kPieceBytes, nBytes - nDone);
        if (!source.Read(pBytes + nDone, nPiece))
            return false;
        // The meshes are drawn by index: one past the vertices would be read out of bounds.
        if (bWide ? AnyIndexFrom<uint32_t>(pBytes + nDone, nPiece, mesh.m_nVerticesCount)
                  : AnyIndexFrom<uint16_t>(pBytes + nDone, nPiece, mesh.m_nVerticesCount))
            return false;
        nDone += nPiece;
    }
    return true;
}

template <typename Source>
bool ReadMesh(Source& source, S3DMeshData& mesh)
{
    unsigned char header[CKtvVbxFileLoader::MESH_HEADER_BYTES];
    if (!source.Read(header, sizeof(header)))
        return false;
    mesh.m_nFlags = ReadWord(header);
    mesh.m_nMaterialIndex = ReadWord(header + 4);
    mesh.m_nVerticesCount = ReadWord(header + 8);
    mesh.m_nIndicesCount = ReadWord(header + 12);
    if (mesh.m_nVerticesCount > CKtvVbxFileLoader::MAX_VERTICES || mesh.m_nIndicesCount > CKtvVbxFileLoader::MAX_INDICES)
        return false;
    const uint64_t nIndexBytes =
        static_cast<uint64_t>(mesh.m_nIndicesCount) * S3DMeshData::IndexBytes(mesh.m_nIndicesCount);
    const uint64_t nVertexBytes = static_cast<uint64_t>(mesh.m_nVerticesCount) * S3DMeshData::VERTEX_BYTES;
    if (nIndexBytes + nVertexBytes > source.Remaining())
        return false;
    mesh.m_vecIndices.resize(static_cast<size_t>(nIndexBytes));
    if (!ReadIndices(source, mesh))
        return false;
    mesh.m_vecVertices.resize(static_cast<size_t>(nVertexBytes));
    return source.Read(mesh.m_vecVertices.data(), mesh.m_vecVertices.size());
}

template <typename Source>
bool Parse(Source& source, std::vector<S3DObjectMaterialRecordData>& vecMaterials,
           std::vector<S3DMeshData>& vecMeshes)
{
    char magic[CKtvVbxFileLoader::MAGIC_BYTES];
    if (!source.Read(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0)
        return false;
    unsigned char word[4];
    if (!source.Read(word, sizeof(word)))
        return false;
    const uint32_t nMaterials = ReadWord(word);
    if (nMaterials > CKtvVbxFileLoader::MAX_MATERIALS ||
        static_cast<uint64_t>(nMaterials) * CKtvVbxFileLoader::MATERIAL_BYTES > source.Remaining())
        return false;
    vecMaterials.resize(nMaterials);
    if (!source.Read(vecMaterials.data(), nMaterials * CKtvVbxFileLoader::MATERIAL_BYTES))
        return false;
    if (!source.Read(word, sizeof(word)))
        return false;
    const uint32_t nMeshes = ReadWord(word);
    if (nMeshes > CKtvVbxFileLoader::MAX_MESHES ||
        static_cast<uint64_t>(nMeshes) * CKtvVbxFileLoader::MESH_HEADER_BYTES > source.Remaining())
        return false;
    vecMeshes.resize(nMeshes);
    for (S3DMeshData& mesh : vecMeshes) {
        if (!ReadMesh(source, mesh))
            return false;
    }
    return true;
}

template <typename Source>
bool ParseOrClear(Source& source, std::vector<S3DObjectMaterialRecordData>& vecMaterials,
                  std::vector<S3DMeshData>& vecMeshes)
{
    // The vectors are resized rather than emptied first, so that a reload into the same vectors reuses their storage;
    // every byte kept is overwritten by the file's.
    if (Parse(source, vecMaterials, vecMeshes))
        return true;
    vecMaterials = {};
    vecMeshes = {};
    return false;
}

} // namespace

bool CKtvVbxFileLoader::IsALoadableFileExtension(const TKtvString<char>& strPath) const
{
    return KtvExtractExtention(strPath) == FILE_EXTENSION;
}

bool CKtvVbxFileLoader::IsALoadableFileFormat(const TKtvString<char>& strPath) const
{
    if (!KtvFileExists(strPath))
        return false;
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.OpenFile())
        return false;
    return IsALoadableFileFormat(&file);
}

bool CKtvVbxFileLoader::IsALoadableFileFormat(CKtvFile* pFile) const
{
    if (!pFile || !pFile->IsOpen() || pFile->GetSize() <= static_cast<int64_t>(kProbeBytes))
        return false;
    if (!pFile->Seek(0, false))
        return false;
    CKtvBlob probe;
    probe.Resize(kProbeBytes);
    if (pFile->Read(probe.GetData(), kProbeBytes) != kProbeBytes)
        return false;
    return IsALoadableFileFormat(probe);
}

bool CKtvVbxFileLoader::IsALoadableFileFormat(const CKtvBlob& data) const
{
    return data.GetSize() >= MAGIC_BYTES && std::memcmp(data.GetData(), kMagic, MAGIC_BYTES) == 0;
}

bool CKtvVbxFileLoader::LoadFile(const TKtvString<char>& strPath,
                                 std::vector<S3DObjectMaterialRecordData>& vecMaterials,
                                 std::vector<S3DMeshData>& vecMeshes)
{
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (strPath.empty() || !KtvFileExists(strPath) || !file.OpenFile()) {
        vecMaterials = {};
        vecMeshes = {};
        return false;
    }
    CFileSource source(file);
    return ParseOrClear(source, vecMaterials, vecMeshes);
}

bool CKtvVbxFileLoader::LoadFile(const std::shared_ptr<CKtvMemoryMappedFile>& spFile,
                                 std::vector<S3DObjectMaterialRecordData>& vecMaterials,
                                 std::vector<S3DMeshData>& vecMeshes)
{
    const unsigned char* pData = spFile ? spFile->GetMemoryBuffer() : nullptr;
    CMemorySource source(pData, pData ? spFile->GetSize() : 0);
    return ParseOrClear(source, vecMaterials, vecMeshes);
}

} // namespace libzarn
