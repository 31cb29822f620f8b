#pragma once
// The encoded bytes a decoder reads: shared bytes in memory or a shared open file. Every file read positions the file
// first, so decoders of one sound and of its clones may share the file (they are only used under one lock).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvFile.h"

namespace libzarn {

class CEncodedSoundData {
public:
    CEncodedSoundData(std::shared_ptr<CKtvBlob> spData, std::shared_ptr<CKtvFile> spFile);

    const std::shared_ptr<CKtvBlob>& GetBlob() const { return m_spData; }
    const std::shared_ptr<CKtvFile>& GetFile() const { return m_spFile; }
    bool IsFile() const { return m_spFile != nullptr; }
    int64_t GetSize() const;
    // Copies up to nBytes from the position; returns the count (0 past the end or on a failed read).
    size_t ReadAt(int64_t nPosition, void* pOut, size_t nBytes) const;
    // The bytes from the position to the end when they are in memory, else null.
    const unsigned char* MemoryAt(int64_t nPosition) const;

private:
    std::shared_ptr<CKtvBlob> m_spData;
    std::shared_ptr<CKtvFile> m_spFile;
};

} // namespace libzarn
