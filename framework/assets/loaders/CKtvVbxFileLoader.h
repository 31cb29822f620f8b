#pragma once
// Recognises and reads the framework's binary mesh files ("ktvvbx": material records, then meshes with their index
// and vertex bytes) from a path or a memory-mapped file into vectors the caller owns. Files are outside input: every
// count is checked against the bytes left and capped before anything is sized, and every index must name a vertex;
// otherwise the load is false with both vectors cleared.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/assets/loaders/S3DMeshData.h"
#include "framework/assets/loaders/S3DObjectMaterialRecordData.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CKtvVbxFileLoader {
public:
    static constexpr const char* FILE_EXTENSION = "ktvvbx";
    static constexpr size_t MAGIC_BYTES = 6;
    static constexpr size_t MATERIAL_BYTES = sizeof(S3DObjectMaterialRecordData);
    static constexpr size_t MESH_HEADER_BYTES = 16;
    // Caps on what a file may ask for.
    static constexpr uint32_t MAX_MATERIALS = 65536;
    static constexpr uint32_t MAX_MESHES = 65536;
    static constexpr uint32_t MAX_VERTICES = 1u << 24;
    static constexpr uint32_t MAX_INDICES = 1u << 26;

    CKtvVbxFileLoader() = default;
    virtual ~CKtvVbxFileLoader() = default;

    // The extension (the whole path when it has no '.') is exactly "ktvvbx".
    virtual bool IsALoadableFileExtension(const TKtvString<char>& strPath) const;
    // False when the file is missing or does not open; otherwise the open-file form.
    virtual bool IsALoadableFileFormat(const TKtvString<char>& strPath) const;
    // False for a null or closed file or one of 10 bytes or less; otherwise the data form on its first 10 bytes.
    virtual bool IsALoadableFileFormat(CKtvFile* pFile) const;
    // At least six bytes, and they are the magic.
    virtual bool IsALoadableFileFormat(const CKtvBlob& data) const;

    // Replaces the vectors' contents with the file's; false (both cleared) for a missing, short or invalid file.
    virtual bool LoadFile(const TKtvString<char>& strPath, std::vector<S3DObjectMaterialRecordData>& vecMaterials,
                          std::vector<S3DMeshData>& vecMeshes);
    // The same over mapped bytes; nothing past the mapping is read.
    virtual bool LoadFile(const std::shared_ptr<CKtvMemoryMappedFile>& spFile,
                          std::vector<S3DObjectMaterialRecordData>& vecMaterials, std::vector<S3DMeshData>& vecMeshes);
};

} // namespace libzarn
