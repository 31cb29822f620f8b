/*
 * Turns MP3 data from memory or a file into 16-bit PCM on demand, one frame at a time. Create
 * decodes the first frame at once, so a provider it returns already has its format and PCM
 * waiting. StreamRawData drains that pending frame into the output chunk and calls FrameStep for
 * the next, which reads its input through EncodedAt and moves m_nPosition on. Seek begins the same
 * path again with a new decoder.
 */
#include "framework/sounds/platform/CMP3DataProvider.h"

#include <algorithm>
#include <cstring>

namespace libzarn {

namespace {

// The most encoded bytes read from a file at once, and the least kept ahead of the position (a frame and the next
// header always fit in it).
constexpr int kFileWindowBytes = 65535;
constexpr int kFileWindowMargin = 8192;
constexpr size_t kTagHeaderBytes = 10;

} // namespace

// Shared by all providers: a decoder is created, run and destroyed under this lock.
std::recursive_mutex CMP3DataProvider::ms_mutexMP3LibAccess;

std::shared_ptr<CMP3DataProvider> CMP3DataProvider::Create(std::shared_ptr<CKtvBlob> spData,
                                                           std::shared_ptr<CKtvFile> spFile)
{
    // Exactly one source must be given; both or neither yields null.
    if ((spData == nullptr) == (spFile == nullptr))
        return {};
    std::shared_ptr<CMP3DataProvider> spProvider(
        new CMP3DataProvider(CEncodedSoundData(std::move(spData), std::move(spFile))));
    if (!spProvider->m_pDecoder || !spProvider->HeaderStep())
        return {};
    return spProvider;
}

CMP3DataProvider::CMP3DataProvider(CEncodedSoundData data)
    : m_data(std::move(data)), m_vecRawData(36864, 0), m_vecPending(standin::mp3::kMaxFramePcmBytes)
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexMP3LibAccess);
    m_pDecoder = standin::mp3::mp3_create();
}

CMP3DataProvider::~CMP3DataProvider()
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexMP3LibAccess);
    standin::mp3::mp3_done(m_pDecoder);
}

// A pointer into the window holds only until a later call refills it. At or past the end the
// result is null with nAvailable 0.
const unsigned char* CMP3DataProvider::EncodedAt(int64_t nPosition, int& nAvailable)
{
    const int64_t nSize = m_data.GetSize();
    nAvailable = 0;
    if (nPosition >= nSize)
        return nullptr;
    if (const unsigned char* pMemory = m_data.MemoryAt(nPosition)) {
        nAvailable = static_cast<int>(std::min<int64_t>(nSize - nPosition, INT32_MAX));
        return pMemory;
    }
    const int64_t nWindowEnd = m_nWindowStart + static_cast<int64_t>(m_vecWindow.size());
    // Reloads when the position went back, as after Seek, or when little is left and the file goes
    // on. In a longer file with a window of 65535 bytes from 0, position 57343 leaves 8192 and is
    // served as is; 57344 leaves 8191 and reloads from there.
    if (nPosition < m_nWindowStart || (nWindowEnd - nPosition < kFileWindowMargin && nWindowEnd < nSize)) {
        m_vecWindow.resize(kFileWindowBytes);
        m_vecWindow.resize(m_data.ReadAt(nPosition, m_vecWindow.data(), m_vecWindow.size()));
        m_nWindowStart = nPosition;
    }
    const int64_t nOffset = nPosition - m_nWindowStart;
    if (nOffset >= static_cast<int64_t>(m_vecWindow.size()))
        return nullptr;
    nAvailable = static_cast<int>(static_cast<int64_t>(m_vecWindow.size()) - nOffset);
    return m_vecWindow.data() + nOffset;
}

bool CMP3DataProvider::HeaderStep()
{
    const int64_t nSize = m_data.GetSize();
    // Consecutive tags are all skipped; a size past the data ends at the data.
    for (;;) {
        uint8_t header[kTagHeaderBytes];
        const size_t nRead = m_data.ReadAt(m_nPosition, header, sizeof(header));
        const size_t nTag = standin::mp3::id3v2_tag_size(header, nRead);
        if (nTag == 0)
            break;
        m_nPosition = std::min<int64_t>(m_nPosition + static_cast<int64_t>(nTag), nSize);
    }
    if (!FrameStep())
        return false;
    m_format = m_pendingFormat;
    return true;
}

bool CMP3DataProvider::FrameStep()
{
    m_vecPending.resize(standin::mp3::kMaxFramePcmBytes);
    m_nPendingOffset = 0;
    int nAvailable = 0;
    const unsigned char* pEncoded = EncodedAt(m_nPosition, nAvailable);
    int nUsed = 0;
    m_info = {};
    if (pEncoded) {
        std::lock_guard<std::recursive_mutex> lock(ms_mutexMP3LibAccess);
        nUsed = standin::mp3::mp3_decode(m_pDecoder, pEncoded, nAvailable,
                                         reinterpret_cast<int16_t*>(m_vecPending.data()), &m_info);
    }
    m_nPosition += nUsed;
    // The flag concerns encoded input only: it can be set while the frame just decoded still waits
    // in m_vecPending.
    if (nUsed <= 0 || m_nPosition >= m_data.GetSize())
        m_bEndOfStream = true;
    if (m_info.audio_bytes <= 0 || m_info.channels <= 0 || m_info.sample_rate <= 0) {
        m_vecPending.clear();
        m_bEndOfStream = true;
        return false;
    }
    m_vecPending.resize(static_cast<size_t>(m_info.audio_bytes));
    m_pendingFormat = SSoundDataRawFormat{m_info.channels, m_info.sample_rate, 16};
    return true;
}

// Goes back to the start whatever the argument. The decoder is replaced because MP3 frames can
// depend on data kept from earlier ones.
void CMP3DataProvider::Seek(float)
{
    {
        std::lock_guard<std::recursive_mutex> lock(ms_mutexMP3LibAccess);
        standin::mp3::mp3_done(m_pDecoder);
        m_pDecoder = standin::mp3::mp3_create();
    }
    m_nPosition = 0;
    m_bEndOfStream = false;
    m_vecPending.clear();
    m_nPendingOffset = 0;
    if (!m_pDecoder || !HeaderStep())
        m_bEndOfStream = true;
}

// May return less than asked before the data ends; m_nRawDataSize tells how much of the
// zero-filled buffer is PCM.
int32_t CMP3DataProvider::StreamRawData(int32_t nBytes)
{
    if (nBytes <= 0 || IsEndOfStream())
        return 0;
    const size_t nWanted = static_cast<size_t>(nBytes);
    m_vecRawData.assign(nWanted, 0);
    size_t nTotal = 0;
    while (nTotal < nWanted) {
        if (PendingBytes() == 0) {
            // Another frame is decoded only while the largest one would still fit.
            if (m_bEndOfStream || (nTotal > 0 && nTotal + standin::mp3::kMaxFramePcmBytes >= nWanted))
                break;
            if (!FrameStep())
                break;
        }
        // One chunk holds one format: a frame that differs stays pending and opens the next chunk,
        // where m_format takes over its layout.
        if (nTotal > 0 && !(m_pendingFormat == m_format))
            break;
        m_format = m_pendingFormat;
        // Asked for 1000 bytes with 4608 pending, this takes 1000 and leaves 3608 for the next
        // call.
        const size_t nTake = std::min(PendingBytes(), nWanted - nTotal);
        std::memcpy(m_vecRawData.data() + nTotal, m_vecPending.data() + m_nPendingOffset, nTake);
        m_nPendingOffset += nTake;
        nTotal += nTake;
    }
    m_nRawDataSize = static_cast<int32_t>(nTotal);
    return m_nRawDataSize;
}

} // namespace libzarn
