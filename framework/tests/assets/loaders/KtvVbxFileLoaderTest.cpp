// The mesh file loader: the path and memory forms on the same bytes, the extension and content tests, the index
// width threshold, and lying or truncated files refused with both vectors cleared and nothing large allocated.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/loaders/CKtvVbxFileLoader.h"
#include "framework/tests/assets/support/CLargestAllocation.h"
#include "framework/tests/assets/support/CMeshFileBuilder.h"
#include "framework/tests/assets/support/CTempFolder.h"

namespace {

using libzarn::CKtvVbxFileLoader;
using libzarn::S3DMeshData;
using libzarn::S3DObjectMaterialRecordData;
using libzarn::test::CLargestAllocation;
using libzarn::test::CMeshFileBuilder;
using libzarn::test::CTempFolder;
using Bytes = std::vector<unsigned char>;

// Gives each test a temporary folder, one loader and a pair of output vectors. The vectors keep
// the result of the last load by path, which is what the tests inspect after LoadBoth.
class KtvVbxFileLoaderTest : public ::testing::Test {
protected:
    TKtvString<char> Write(const Bytes& bytes, const std::string& strName = "m.ktvvbx")
    {
        const std::string strPath = m_folder.Path(strName);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader opens it.
        std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
        return strPath.c_str();
    }
    // For empty input the file object exists but was not filled, which is a different case from a
    // null pointer.
    static std::shared_ptr<CKtvMemoryMappedFile> Map(const Bytes& bytes)
    {
        auto spFile = std::make_shared<CKtvMemoryMappedFile>();
        CKtvBlob blob;
        blob.m_vecData = bytes;
        if (!bytes.empty())
            spFile->CreateFromMemoryBuffer(blob);
        return spFile;
    }
    // Loads the bytes by path and from memory; both forms must agree on the answer and on what they filled.
    bool LoadBoth(const Bytes& bytes)
    {
        // The vectors start with leftover elements, so a loader that appends, or that returns
        // early without clearing, shows up in the size comparison or in the check for refused
        // files.
        std::vector<S3DObjectMaterialRecordData> vecMaterials(3);
        std::vector<S3DMeshData> vecMeshes(2);
        const bool bFromPath = m_loader.LoadFile(Write(bytes), m_vecMaterials, m_vecMeshes);
        const bool bFromMemory = m_loader.LoadFile(Map(bytes), vecMaterials, vecMeshes);
        // Disagreement is reported here, which matters to callers expecting a refusal: the
        // combined result is false even when just one of the two forms refused.
        EXPECT_EQ(bFromPath, bFromMemory);
        EXPECT_EQ(vecMaterials.size(), m_vecMaterials.size());
        EXPECT_EQ(vecMeshes.size(), m_vecMeshes.size());
        // Bounded by both sizes, so a differing mesh count is reported above without reading past
        // the shorter vector. Materials are compared by count only.
        for (size_t i = 0; i < vecMeshes.size() && i < m_vecMeshes.size(); ++i) {
            EXPECT_EQ(vecMeshes[i].m_vecIndices, m_vecMeshes[i].m_vecIndices);
            EXPECT_EQ(vecMeshes[i].m_vecVertices, m_vecMeshes[i].m_vecVertices);
        }
        if (!bFromPath) {
            EXPECT_TRUE(m_vecMaterials.empty() && m_vecMeshes.empty()) << "a refused file leaves nothing behind";
        }
        return bFromPath && bFromMemory;
    }

    CTempFolder m_folder;
    CKtvVbxFileLoader m_loader;
    std::vector<S3DObjectMaterialRecordData> m_vecMaterials;
    std::vector<S3DMeshData> m_vecMeshes;
};

TEST_F(KtvVbxFileLoaderTest, TheMinimalFileLoadsEmpty)
{
    const Bytes bytes = CMeshFileBuilder().Bytes();
    // Six magic bytes, then a four-byte material count and a four-byte mesh count, both zero.
    ASSERT_EQ(bytes.size(), 14u);
    // A successful load has to drop earlier contents as well, not just a refused one.
    m_vecMaterials.resize(2);
    m_vecMeshes.resize(2);
    EXPECT_TRUE(LoadBoth(bytes));
    EXPECT_TRUE(m_vecMaterials.empty());
    EXPECT_TRUE(m_vecMeshes.empty());
}

TEST_F(KtvVbxFileLoaderTest, MaterialsAndMeshesAreReadAsStored)
{
    CMeshFileBuilder::SMesh mesh;
    mesh.nFlags = 0x0100;
    mesh.nMaterial = 1;
    mesh.nVertices = 3;
    mesh.vecIndices = {0, 1, 2, 2, 1, 0};
    // The second mesh has four vertices and no indices, which is valid. It also has to be found
    // right after the first, so a wrong size for the first mesh would spoil it.
    const Bytes bytes = CMeshFileBuilder().Material(0.25f, 8.0f).Material(0.5f, 16.0f).Mesh(mesh).Mesh(4, 0).Bytes();
    ASSERT_TRUE(LoadBoth(bytes));
    ASSERT_EQ(m_vecMaterials.size(), 2u);
    EXPECT_EQ(m_vecMaterials[1].m_fAmbient[2], 0.5f);
    EXPECT_EQ(m_vecMaterials[1].m_fSpecularExponent, 16.0f);
    ASSERT_EQ(m_vecMeshes.size(), 2u);
    EXPECT_TRUE(m_vecMeshes[0].HasTangents());
    EXPECT_FALSE(m_vecMeshes[1].HasTangents());
    EXPECT_EQ(m_vecMeshes[0].m_nMaterialIndex, 1u);
    // Six indices are few enough for the narrow form: two bytes each, low byte first, so index 1
    // is 1, 0.
    EXPECT_EQ(m_vecMeshes[0].m_vecIndices, (Bytes{0, 0, 1, 0, 2, 0, 2, 0, 1, 0, 0, 0}));
    // With the flags set above, a vertex takes 72 bytes.
    EXPECT_EQ(m_vecMeshes[0].m_vecVertices.size(), 3u * 72);
    EXPECT_EQ(m_vecMeshes[1].m_nVerticesCount, 4u);
    EXPECT_TRUE(m_vecMeshes[1].m_vecIndices.empty());
}

// The width follows the number of indices, not the number of vertices, which stays at 300: 65,534
// indices take 2 bytes each (131,068) and 65,535 take 4 (262,140).
TEST_F(KtvVbxFileLoaderTest, IndexWidthChangesAt65535Indices)
{
    const struct {
        uint32_t nIndices;
        size_t nIndexBytes;
    } cases[] = {{65534, 131068}, {65535, 262140}};
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadBoth(CMeshFileBuilder().Mesh(300, c.nIndices).Bytes())) << c.nIndices;
        ASSERT_EQ(m_vecMeshes.size(), 1u);
        EXPECT_EQ(m_vecMeshes[0].m_vecIndices.size(), c.nIndexBytes) << c.nIndices;
        EXPECT_EQ(m_vecMeshes[0].HasWideIndices(), c.nIndices == 65535);
    }
}

// The index check looks at the indices in blocks and pieces: the one index past the vertices is found wherever it
// sits, in a block, in the tail after the last block, or at the edge of a piece, for both index widths, and whatever
// its value past the last vertex (the top bit of an index set too: the indices are unsigned).
TEST_F(KtvVbxFileLoaderTest, AnIndexPastTheVerticesIsFoundWhereverItSits)
{
    struct SCase {
        uint32_t nIndices;
        uint32_t nAt;
    };
    // Narrow blocks hold 32 indices; 70,000 and 70,007 indices are wide (four bytes), 16 to a block, and 65,536 of
    // them fill one piece, the rest start the next.
    const SCase cases[] = {{1, 0},         {31, 30},        {32, 31},        {33, 32},        {100, 64},
                           {100, 99},      {1000, 517},     {70000, 0},      {70000, 15},     {70000, 16},
                           {70000, 65535}, {70000, 65536},  {70000, 69999},  {70007, 69999},  {70007, 70006}};
    // 70,000 wide indices fill 4,375 blocks exactly, while 70,007 leave a tail of seven: position
    // 69,999 ends the last full block and 70,006 ends the tail. Positions 65,535 and 65,536 lie on
    // either side of the piece boundary.
    for (const SCase& c : cases) {
        // The largest value the index width can hold, chosen by the same threshold of 65,535
        // indices.
        const uint32_t nTop = c.nIndices >= 65535 ? 0xFFFFFFFFu : 0xFFFFu;
        CMeshFileBuilder::SMesh mesh;
        mesh.nVertices = 300;
        mesh.vecIndices.assign(c.nIndices, 0);
        // Every index is in bounds to begin with, so the only possible reason for a later refusal
        // is the one that is replaced.
        for (uint32_t i = 0; i < c.nIndices; ++i)
            mesh.vecIndices[i] = i % 300;
        ASSERT_TRUE(LoadBoth(CMeshFileBuilder().Mesh(mesh).Bytes())) << c.nIndices;
        // 299 is the last of the 300 vertices and must still load, which catches a comparison that
        // is off by one.
        mesh.vecIndices[c.nAt] = 299;
        EXPECT_TRUE(LoadBoth(CMeshFileBuilder().Mesh(mesh).Bytes())) << c.nIndices << " the last vertex at " << c.nAt;
        // 300 is the first value out of bounds. The middle one, 0x8000 or 0x80000000, has just the
        // top bit set and would pass as negative in a signed comparison.
        for (const uint32_t nPast : {300u, nTop / 2 + 1, nTop}) {
            mesh.vecIndices[c.nAt] = nPast;
            EXPECT_FALSE(LoadBoth(CMeshFileBuilder().Mesh(mesh).Bytes()))
                << c.nIndices << " past at " << c.nAt << ": " << nPast;
        }
    }
}

// Narrow indices cannot name a vertex past 65,535: with more vertices than that every narrow index is in bounds.
TEST_F(KtvVbxFileLoaderTest, NarrowIndicesOfAMeshOfMoreVerticesThanTheyCanNameAllLoad)
{
    CMeshFileBuilder::SMesh mesh;
    mesh.nVertices = 70000;
    // 100 indices keep the narrow width, and 65,535 is the largest value it can hold. A vertex
    // count cut down to 16 bits would turn 70,000 into 4,464 and wrongly refuse the file.
    mesh.vecIndices.assign(100, 65535);
    EXPECT_TRUE(LoadBoth(CMeshFileBuilder().Mesh(mesh).Bytes()));
    // Now the last valid index is 65,534, so the same indices are one past the end.
    mesh.nVertices = 65535;
    EXPECT_FALSE(LoadBoth(CMeshFileBuilder().Mesh(mesh).Bytes()));
}

TEST_F(KtvVbxFileLoaderTest, ExtensionTable)
{
    // The test looks at what follows the last dot, or at the whole name when there is none, and it
    // is case-sensitive. A longer extension that merely starts the same is not claimed.
    const struct {
        const char* pszPath;
        bool bClaimed;
    } cases[] = {{"a.ktvvbx", true}, {"ktvvbx", true},       {"dir/b.c.ktvvbx", true},
                 {"a.KTVVBX", false}, {"a.ktvvbx2", false}, {"a.vbx", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(m_loader.IsALoadableFileExtension(c.pszPath), c.bClaimed) << c.pszPath;
}

TEST_F(KtvVbxFileLoaderTest, TheFileTestNeedsMoreThanTenBytes)
{
    // The six magic bytes and one four-byte count: the content is right but the length is exactly
    // at the limit, so the blob form accepts what the file form refuses.
    const Bytes ten = {'k', 't', 'v', 'v', 'b', 'x', 0, 0, 0, 0};
    CKtvBlob blob;
    blob.m_vecData = ten;
    EXPECT_TRUE(m_loader.IsALoadableFileFormat(blob)) << "the magic test passes on the bytes";
    EXPECT_FALSE(m_loader.IsALoadableFileFormat(Write(ten, "ten.ktvvbx")));
    EXPECT_TRUE(m_loader.IsALoadableFileFormat(Write(CMeshFileBuilder().Bytes(), "min.ktvvbx")));
    // Long enough this time, so only the content can be the reason for the refusal.
    EXPECT_FALSE(m_loader.IsALoadableFileFormat(Write(Bytes(14, 'k'), "other.ktvvbx")));
    EXPECT_FALSE(m_loader.IsALoadableFileFormat(m_folder.Path("missing.ktvvbx").c_str()));
    // The cast picks the overload that takes a file pointer; a plain nullptr would not say which
    // one is meant.
    EXPECT_FALSE(m_loader.IsALoadableFileFormat(static_cast<CKtvFile*>(nullptr)));
    // Five bytes are fewer than the magic itself, so the blob form has to check the length before
    // comparing.
    blob.m_vecData.assign(ten.begin(), ten.begin() + 5);
    EXPECT_FALSE(m_loader.IsALoadableFileFormat(blob));
}

TEST_F(KtvVbxFileLoaderTest, NothingToReadIsRefused)
{
    // Four ways of having no data: a null pointer, a file object that was not filled, a path that
    // does not exist and an empty path. Each must return false rather than fail on access.
    EXPECT_FALSE(m_loader.LoadFile(std::shared_ptr<CKtvMemoryMappedFile>(), m_vecMaterials, m_vecMeshes));
    EXPECT_FALSE(m_loader.LoadFile(Map({}), m_vecMaterials, m_vecMeshes));
    EXPECT_FALSE(m_loader.LoadFile(m_folder.Path("missing.ktvvbx").c_str(), m_vecMaterials, m_vecMeshes));
    EXPECT_FALSE(m_loader.LoadFile("", m_vecMaterials, m_vecMeshes));
}

// Files that lie about their counts, cut short, or index past their vertices.
TEST_F(KtvVbxFileLoaderTest, LyingOrShortFilesAreRefusedWithoutALargeAllocation)
{
    // Ends right after the material count, so a nonzero count promises records that do not follow
    // and a zero count leaves the mesh count to be added.
    auto header = [](uint32_t nMaterials) {
        Bytes bytes = {'k', 't', 'v', 'v', 'b', 'x'};
        CMeshFileBuilder::Word(bytes, nMaterials);
        return bytes;
    };
    // One mesh whose last two header words are the claimed counts, followed by 64 zero bytes,
    // which is less than a single 72-byte vertex.
    auto meshHeader = [&](uint32_t nVertices, uint32_t nIndices) {
        Bytes bytes = header(0);
        CMeshFileBuilder::Word(bytes, 1);
        for (uint32_t nWord : {0u, 0u, nVertices, nIndices})
            CMeshFileBuilder::Word(bytes, nWord);
        bytes.resize(bytes.size() + 64);
        return bytes;
    };
    Bytes noMeshCount = CMeshFileBuilder().Material(1, 1).Bytes();
    // With no meshes in the file, the last four bytes are the mesh count.
    noMeshCount.resize(noMeshCount.size() - 4);
    Bytes manyMeshes = header(0);
    // 65,536 stands for a count that the cap lets through but the data cannot hold, and 65,537 for
    // one over the cap. Both are simply refused, so the test does not tell which check caught
    // them.
    CMeshFileBuilder::Word(manyMeshes, 65536);
    Bytes tooManyMeshes = header(0);
    CMeshFileBuilder::Word(tooManyMeshes, 65537);
    Bytes cutVertices = CMeshFileBuilder().Mesh(10, 30).Bytes();
    // One missing byte at the very end is enough to make the file too short for its stated counts.
    cutVertices.pop_back();
    CMeshFileBuilder::SMesh pastEnd;
    pastEnd.nVertices = 3;
    // Three vertices are numbered 0 to 2, so index 3 is the first one past them.
    pastEnd.vecIndices = {0, 1, 3};
    CMeshFileBuilder::SMesh widePastEnd;
    widePastEnd.nVertices = 70000;
    // 65,535 indices are just enough for the wide form. The bad value 70,000 does not fit 16 bits;
    // cut down to them it would be 4,464 and look in bounds.
    widePastEnd.vecIndices.assign(65535, 5);
    widePastEnd.vecIndices[100] = 70000;
    CMeshFileBuilder::SMesh noVertices;
    noVertices.vecIndices = {0};
    // The counts also probe size arithmetic: 2^24 vertices of 72 bytes are about 1.2 GB, and
    // 0xFFFFFFFF indices of four bytes overflow a 32-bit size.
    const struct {
        const char* pszName;
        Bytes bytes;
    } cases[] = {
        {"magic only", {'k', 't', 'v', 'v', 'b', 'x'}},
        {"wrong magic", {'k', 't', 'v', 'v', 'b', 'y', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"material count past the data", header(65536)},
        {"material count over the cap", header(0xFFFFFFFFu)},
        {"mesh count missing", noMeshCount},
        {"mesh count past the data", manyMeshes},
        {"mesh count over the cap", tooManyMeshes},
        {"vertex count past the data", meshHeader(1u << 24, 0)},
        {"vertex count over the cap", meshHeader((1u << 24) + 1, 0)},
        {"index count past the data", meshHeader(3, 1u << 26)},
        {"index count over the cap", meshHeader(3, 0xFFFFFFFFu)},
        {"vertices cut short", cutVertices},
        {"index past the vertices", CMeshFileBuilder().Mesh(pastEnd).Bytes()},
        {"wide index past the vertices", CMeshFileBuilder().Mesh(widePastEnd).Bytes()},
        {"indices without vertices", CMeshFileBuilder().Mesh(noVertices).Bytes()},
    };
    for (const auto& c : cases) {
        CLargestAllocation::Reset();
        EXPECT_FALSE(LoadBoth(c.bytes)) << c.pszName;
        if (CLargestAllocation::IsWatching()) {
            // The limit grows with the file because the measured span includes copies of its
            // bytes, and the wide case alone holds over 5 MB of vertices. The extra 1 MiB leaves
            // room for small requests but not for buffers sized from a false count.
            EXPECT_LT(CLargestAllocation::Get(), c.bytes.size() + (1u << 20)) << c.pszName;
        }
    }
}

} // namespace
