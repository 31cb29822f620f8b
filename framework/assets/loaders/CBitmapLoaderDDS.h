#pragma once
// The DirectDraw surface decoder: the top level of raw 32-bit, DXT1, DXT2/3 and DXT4/5 files as RGBA-byte A8R8G8B8,
// from files only; a file shorter than its top level needs, or bytes in memory, answer null. No lock.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/assets/loaders/CBitmapLoaderBase.h"

namespace libzarn {


class CBitmapLoaderDDS : public CBitmapLoaderBase {
public:
    // "dds".
    bool IsALoadableFileExtension(const TKtvString<char>& strPath) const override;
    // 136 bytes at the file's position that start with "DDS " and the header size 124.
    bool IsALoadableFileFormat(CKtvFile* pFile) const override;
    using CBitmapLoaderBase::IsALoadableFileFormat;
    // At least 136 bytes with the same start.
    bool IsALoadableDataFormat(const CKtvBlob& data) const override;
    // Reads the file from its position to its end and decodes it.
    IBitmap* LoadImage(CKtvFile* pFile) const override;
    // Always null: this format is decoded from files only.
    IBitmap* LoadImage(const CKtvBlob& data) const override;
    using CBitmapLoaderBase::LoadImage;

    // The decoding of a whole file's bytes, as the file form does it.
    static IBitmap* DecodeFileBytes(const uint8_t* pData, size_t nSize);

    // One 4 x 4 block to 16 pixels of bytes red, green, blue, alpha, row after row (64 bytes).
    static void DecodeBlockDXT1(const uint8_t* pBlock, uint8_t* pPixels);
    static void DecodeBlockDXT3(const uint8_t* pBlock, uint8_t* pPixels);
    static void DecodeBlockDXT5(const uint8_t* pBlock, uint8_t* pPixels);
};

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderDDS();

} // namespace libzarn
