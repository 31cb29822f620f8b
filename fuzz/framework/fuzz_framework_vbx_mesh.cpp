// Fuzzes the mesh file loader on downloaded bytes, from memory and from a file holding the same bytes: both forms
// agree, a refused file leaves both vectors empty, and an accepted one has arrays of exactly the sizes its counts
// give with every index naming a vertex. Counts that the bytes cannot back must never size anything.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/assets/loaders/CKtvVbxFileLoader.h"

// The sanitizer runtime calls this for its options; halting makes undefined behaviour end the run
// as a crash does.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

namespace {

using libzarn::CKtvVbxFileLoader;
using libzarn::S3DMeshData;
using libzarn::S3DObjectMaterialRecordData;

void Check(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

void CheckLoaded(bool bLoaded, const std::vector<S3DObjectMaterialRecordData>& vecMaterials,
                 const std::vector<S3DMeshData>& vecMeshes)
{
    if (!bLoaded) {
        // The callers pass vectors that already hold elements, so a loader that refuses a file
        // without clearing them fails here.
        Check(vecMaterials.empty() && vecMeshes.empty());
        return;
    }
    for (const S3DMeshData& mesh : vecMeshes) {
        Check(mesh.m_vecVertices.size() == static_cast<size_t>(mesh.m_nVerticesCount) * S3DMeshData::VERTEX_BYTES);
        const size_t nWidth = S3DMeshData::IndexBytes(mesh.m_nIndicesCount);
        Check(mesh.m_vecIndices.size() == static_cast<size_t>(mesh.m_nIndicesCount) * nWidth);
        for (size_t i = 0; i < mesh.m_nIndicesCount; ++i) {
            // Only nWidth bytes are copied, so the rest must start as zero: on a little-endian
            // machine a two-byte 05 00 reads as 5. The copy also avoids a misaligned read from the
            // byte array.
            uint32_t nIndex = 0;
            std::memcpy(&nIndex, mesh.m_vecIndices.data() + i * nWidth, nWidth);
            // An index equal to the vertex count is already out of range, so a mesh without
            // vertices may hold no indices.
            Check(nIndex < mesh.m_nVerticesCount);
        }
    }
}

const std::string& TempPath()
{
    // The process id keeps fuzzers running in parallel off each other's file. The path is built
    // once and reused by each run; an unset or empty TMPDIR falls back to /tmp.
    static const std::string s_strPath = [] {
        const char* pszDir = std::getenv("TMPDIR");
        return std::string(pszDir && *pszDir ? pszDir : "/tmp") + "/fuzz_vbx_mesh_" + std::to_string(getpid()) +
               ".ktvvbx";
    }();
    return s_strPath;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CKtvVbxFileLoader loader;
    CKtvBlob blob;
    blob.m_vecData.assign(pData, pData + nSize);
    (void)loader.IsALoadableFileFormat(blob);

    std::vector<S3DObjectMaterialRecordData> vecMaterials(1);
    std::vector<S3DMeshData> vecMeshes(1);
    auto spMapped = std::make_shared<CKtvMemoryMappedFile>();
    // Empty input leaves the mapping uncreated, so the loader is also called with one that holds
    // no data.
    if (nSize != 0)
        spMapped->CreateFromMemoryBuffer(blob);
    const bool bFromMemory = loader.LoadFile(spMapped, vecMaterials, vecMeshes);
    CheckLoaded(bFromMemory, vecMaterials, vecMeshes);

    // If the file cannot be opened, only the comparison with the path form is skipped; the checks
    // on the memory form have already run.
    if (FILE* pFile = std::fopen(TempPath().c_str(), "wb")) {
        if (nSize != 0)
            std::fwrite(pData, 1, nSize, pFile);
        // Closing flushes the buffered bytes, which the loader must find when it opens the path
        // itself.
        std::fclose(pFile);
        std::vector<S3DObjectMaterialRecordData> vecPathMaterials;
        // The starting sizes differ from those of the memory form, so the equal sizes checked
        // below cannot come from vectors left as they were.
        std::vector<S3DMeshData> vecPathMeshes(2);
        (void)loader.IsALoadableFileFormat(TempPath().c_str());
        const bool bFromPath = loader.LoadFile(TempPath().c_str(), vecPathMaterials, vecPathMeshes);
        CheckLoaded(bFromPath, vecPathMaterials, vecPathMeshes);
        Check(bFromPath == bFromMemory);
        Check(vecPathMeshes.size() == vecMeshes.size() && vecPathMaterials.size() == vecMaterials.size());
        std::remove(TempPath().c_str());
    }
    return 0;
}
