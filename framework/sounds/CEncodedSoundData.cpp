/*
 * Gives decoders random access to encoded sound bytes through absolute positions, whichever source
 * holds them. The file takes precedence over the memory block, and with neither the size is 0.
 */
#include "framework/sounds/CEncodedSoundData.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace libzarn {

CEncodedSoundData::CEncodedSoundData(std::shared_ptr<CKtvBlob> spData, std::shared_ptr<CKtvFile> spFile)
    : m_spData(std::move(spData)), m_spFile(std::move(spFile))
{
}

int64_t CEncodedSoundData::GetSize() const
{
    if (m_spFile)
        return m_spFile->GetSize();
    return m_spData ? static_cast<int64_t>(m_spData->GetSize()) : 0;
}

size_t CEncodedSoundData::ReadAt(int64_t nPosition, void* pOut, size_t nBytes) const
{
    const int64_t nSize = GetSize();
    if (nPosition < 0 || nPosition >= nSize || nBytes == 0)
        return 0;
    // Cuts the request at the end: 32 bytes asked at position 90 of 100 give 10.
    const size_t nCount = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(nBytes), nSize - nPosition));
    // The memory block cannot be null here, since without a source the size of 0 has already ended
    // the call.
    if (!m_spFile) {
        std::memcpy(pOut, m_spData->GetData() + nPosition, nCount);
        return nCount;
    }
    if (nPosition > LONG_MAX || !m_spFile->Seek(static_cast<long>(nPosition), false))
        return 0;
    return m_spFile->Read(pOut, static_cast<unsigned int>(std::min<size_t>(nCount, UINT_MAX)));
}

const unsigned char* CEncodedSoundData::MemoryAt(int64_t nPosition) const
{
    // A position equal to the size is accepted and yields an end pointer that must not be read.
    if (m_spFile || !m_spData || nPosition < 0 || nPosition > static_cast<int64_t>(m_spData->GetSize()))
        return nullptr;
    return m_spData->GetData() + nPosition;
}

} // namespace libzarn
