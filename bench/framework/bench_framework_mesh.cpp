// Mesh files: one mesh of 200,000 vertices and 600,000 indices. Loading it from a memory-mapped file is timed against
// a bare copy of the same bytes into the two vectors, and loading it by path against a bare fread of the whole file,
// both baselines into buffers that already exist (the loader reuses the vectors it is given); the loader's extra work
// is its count checks and the scan that every index names a vertex.
// The scan runs four vectors of indices at a time (1.25x -> 1.15x by path pinned, 1.25x -> 1.16x unpinned, load 7-10;
// from memory 1.15x -> 1.01-1.06x). Profiled by path pinned, against the bare read's samples: the kernel's copy of
// the same bytes into the two vectors takes 7 % more than the bare one (the arrays sit at file offset 362, 42 bytes
// off the cache-line alignment of the vectors, which the bare read from offset 0 into one buffer never is), the scan
// 6 %, opening the file (its canonical name, existence and size) and closing it 2.5 %.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/PairedRatio.h"
#include "framework/assets/loaders/CKtvVbxFileLoader.h"
#include "framework/tests/assets/support/CMeshFileBuilder.h"

namespace {

using namespace libzarn;

constexpr uint32_t kVertices = 200000;
constexpr uint32_t kIndices = 600000;

const std::vector<unsigned char>& FileBytes()
{
    static const std::vector<unsigned char> s_bytes = test::CMeshFileBuilder().Material(0.5f, 8.0f).Mesh(kVertices, kIndices).Bytes();
    return s_bytes;
}

const std::string& FilePath()
{
    static const std::string s_strPath = [] {
        const std::string strPath =
            (std::filesystem::temp_directory_path() / ("bench_mesh_" + std::to_string(::getpid()) + ".ktvvbx")).string();
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(FileBytes().data()), static_cast<std::streamsize>(FileBytes().size()));
        return strPath;
    }();
    return s_strPath;
}

// Where the mesh's arrays sit in the file: after the magic, the material count, one material, the mesh count and
// the mesh header.
constexpr size_t kIndexOffset = 6 + 4 + 332 + 4 + 16;
constexpr size_t kIndexBytes = size_t(kIndices) * 4;
constexpr size_t kVertexBytes = size_t(kVertices) * 72;

void BM_MeshLoadFromMemory(benchmark::State& state)
{
    CKtvBlob blob;
    blob.m_vecData = FileBytes();
    auto spMapped = std::make_shared<CKtvMemoryMappedFile>();
    spMapped->CreateFromMemoryBuffer(blob);
    CKtvVbxFileLoader loader;
    std::vector<S3DObjectMaterialRecordData> vecMaterials;
    std::vector<S3DMeshData> vecMeshes;
    // The baseline copies into vectors that are already there, as the loader does on a reload.
    std::vector<S3DObjectMaterialRecordData> vecBareMaterials(1);
    std::vector<S3DMeshData> vecBare(1);
    ktvbench::RunPaired(
        state,
        [&] {
            if (!loader.LoadFile(spMapped, vecMaterials, vecMeshes))
                state.SkipWithError("the mesh did not load");
            benchmark::DoNotOptimize(vecMeshes.data());
        },
        [&] {
            std::memcpy(vecBareMaterials.data(), spMapped->GetMemoryBuffer() + 10, 332);
            vecBare[0].m_vecIndices.resize(kIndexBytes);
            std::memcpy(vecBare[0].m_vecIndices.data(), spMapped->GetMemoryBuffer() + kIndexOffset, kIndexBytes);
            vecBare[0].m_vecVertices.resize(kVertexBytes);
            std::memcpy(vecBare[0].m_vecVertices.data(), spMapped->GetMemoryBuffer() + kIndexOffset + kIndexBytes,
                        kVertexBytes);
            benchmark::DoNotOptimize(vecBare.data());
        });
}
BENCHMARK(BM_MeshLoadFromMemory)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MeshLoadFromPath(benchmark::State& state)
{
    const std::string& strPath = FilePath();
    CKtvVbxFileLoader loader;
    std::vector<S3DObjectMaterialRecordData> vecMaterials;
    std::vector<S3DMeshData> vecMeshes;
    // The baseline reads into a buffer that is already there.
    std::vector<unsigned char> vecBytes(FileBytes().size());
    ktvbench::RunPaired(
        state,
        [&] {
            if (!loader.LoadFile(strPath.c_str(), vecMaterials, vecMeshes))
                state.SkipWithError("the mesh did not load");
            benchmark::DoNotOptimize(vecMeshes.data());
        },
        [&] {
            if (FILE* pFile = std::fopen(strPath.c_str(), "rb")) {
                benchmark::DoNotOptimize(std::fread(vecBytes.data(), 1, vecBytes.size(), pFile));
                std::fclose(pFile);
            }
            benchmark::DoNotOptimize(vecBytes.data());
        });
}
BENCHMARK(BM_MeshLoadFromPath)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = ktvbench::RunAndReport(argc, argv, {{"BM_MeshLoadFromMemory", 1.3}, {"BM_MeshLoadFromPath", 1.3}});
    std::filesystem::remove(FilePath());
    return result;
}
