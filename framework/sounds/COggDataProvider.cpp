/*
 * Decodes Ogg Vorbis data to 16-bit PCM in blocks. Opening the stream hands the Vorbis library
 * four callbacks that read the encoded bytes through a position kept in this object. StreamRawData
 * then fills the raw buffer so that one block holds a single format; samples in a new format wait
 * in the pending buffer for the next call. Seek discards that pending data.
 */
#include "framework/sounds/COggDataProvider.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace libzarn {

namespace {

// Holes (lost or damaged pages) tolerated in a row before the stream is given up.
constexpr int kMaxHolesInARow = 16;

} // namespace

std::shared_ptr<COggDataProvider> COggDataProvider::Create(std::shared_ptr<CKtvBlob> spData,
                                                           std::shared_ptr<CKtvFile> spFile)
{
    // Exactly one source must be given; both or neither is refused.
    if ((spData == nullptr) == (spFile == nullptr))
        return {};
    std::shared_ptr<COggDataProvider> spProvider(
        new COggDataProvider(CEncodedSoundData(std::move(spData), std::move(spFile))));
    if (!spProvider->Open())
        return {};
    return spProvider;
}

COggDataProvider::COggDataProvider(CEncodedSoundData data) : m_data(std::move(data)) {}

COggDataProvider::~COggDataProvider()
{
    if (m_bOpen)
        ov_clear(&m_vorbisFile);
}

bool COggDataProvider::ReadFormat(const vorbis_info* pInfo, SSoundDataRawFormat& format)
{
    if (!pInfo || pInfo->channels < 1 || pInfo->channels > 2 || pInfo->rate <= 0 || pInfo->rate > INT32_MAX)
        return false;
    format = SSoundDataRawFormat{pInfo->channels, static_cast<int32_t>(pInfo->rate), 16};
    return true;
}

bool COggDataProvider::Open()
{
    const ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    // A failed open leaves nothing to clear.
    if (ov_open_callbacks(this, &m_vorbisFile, nullptr, 0, callbacks) != 0)
        return false;
    // Set before the format check, so that the destructor also clears a stream whose format is
    // refused.
    m_bOpen = true;
    if (!ReadFormat(ov_info(&m_vorbisFile, -1), m_format))
        return false;
    const ogg_int64_t nSamples = ov_pcm_total(&m_vorbisFile, -1);
    // Milliseconds from the sample count: 88200 samples at 44100 Hz give 2000. An unknown total is
    // reported as a negative number and becomes 0.
    m_nDuration = nSamples > 0 ? static_cast<int64_t>(static_cast<float>(nSamples) * 1000.0f /
                                                      static_cast<float>(m_format.m_nSampleRate))
                               : 0;
    return true;
}

size_t COggDataProvider::ReadCallback(void* pOut, size_t nSize, size_t nCount, void* pSource)
{
    auto* pSelf = static_cast<COggDataProvider*>(pSource);
    // Keeps nSize * nCount from overflowing, and the division below from dividing by zero.
    if (nSize == 0 || nCount > SIZE_MAX / nSize)
        return 0;
    const size_t nRead = pSelf->m_data.ReadAt(pSelf->m_nPosition, pOut, nSize * nCount);
    pSelf->m_nPosition += static_cast<int64_t>(nRead);
    return nRead / nSize;
}

int COggDataProvider::SeekCallback(void* pSource, ogg_int64_t nOffset, int nWhence)
{
    auto* pSelf = static_cast<COggDataProvider*>(pSource);
    const int64_t nSize = pSelf->m_data.GetSize();
    int64_t nBase = 0;
    switch (nWhence) {
    case SEEK_SET: nBase = 0; break;
    case SEEK_CUR: nBase = pSelf->m_nPosition; break;
    case SEEK_END: nBase = nSize; break;
    default: return 0;
    }
    // A position before the start is refused; one past the end stops at the end.
    if (nOffset < -nBase)
        return -1;
    pSelf->m_nPosition = std::min<int64_t>(nBase + nOffset, nSize);
    return 0;
}

int COggDataProvider::CloseCallback(void*)
{
    // The source belongs to m_data and must outlive ov_clear, because a rewind reopens the stream
    // on the same bytes.
    return 0;
}

long COggDataProvider::TellCallback(void* pSource)
{
    return static_cast<long>(static_cast<COggDataProvider*>(pSource)->m_nPosition);
}

void COggDataProvider::Seek(float fSeconds)
{
    m_bEndOfStream = false;
    m_vecPending.clear();
    // No section has this number, so the next decoded block checks its format again.
    m_nCurrentSection = -1;
    if (!m_bOpen)
        return;
    if (fSeconds <= 0.0f) {
        // A rewind opens the stream afresh: on some damaged streams the library's seek leaves its page state
        // inconsistent, and the next read moves a negative length; an open reads the stream as the first time did.
        ov_clear(&m_vorbisFile);
        // Cleared before reopening, so that a failed Open does not lead the destructor to clear
        // the stream twice.
        m_bOpen = false;
        // The library starts reading at the current position, so the headers are found only from
        // 0.
        m_nPosition = 0;
        if (!Open())
            m_bEndOfStream = true;
        return;
    }
    if (ov_time_seek(&m_vorbisFile, static_cast<double>(fSeconds)) != 0)
        m_bEndOfStream = true;
}

int32_t COggDataProvider::StreamRawData(int32_t nBytes)
{
    if (nBytes <= 0 || IsEndOfStream() || !m_bOpen)
        return 0;
    // Zero is silence in signed 16-bit samples, so whatever part of the block is not filled stays
    // silent.
    m_vecRawData.assign(static_cast<size_t>(nBytes), 0);
    int32_t nTotal = 0;
    // Held-back samples go first and bring their format with them. If they exceed the block, the
    // rest stays pending and the loop below is not entered.
    if (!m_vecPending.empty()) {
        const size_t nTake = std::min(m_vecPending.size(), static_cast<size_t>(nBytes));
        std::memcpy(m_vecRawData.data(), m_vecPending.data(), nTake);
        m_vecPending.erase(m_vecPending.begin(), m_vecPending.begin() + static_cast<std::ptrdiff_t>(nTake));
        m_format = m_pendingFormat;
        nTotal = static_cast<int32_t>(nTake);
    }
    int nHoles = 0;
    while (nTotal < nBytes && m_vecPending.empty() && !m_bEndOfStream) {
        int nSection = 0;
        char* pOut = reinterpret_cast<char*>(m_vecRawData.data()) + nTotal;
        // Asks for little-endian, 2-byte, signed samples. One call may return far less than
        // requested, hence the loop.
        const long nRead = ov_read(&m_vorbisFile, pOut, nBytes - nTotal, 0, 2, 1, &nSection);
        if (nRead == OV_HOLE) {
            // The count restarts after each successful read, so only the 17th hole in a row ends
            // the stream.
            if (++nHoles > kMaxHolesInARow)
                m_bEndOfStream = true;
            continue;
        }
        if (nRead <= 0) {
            m_bEndOfStream = true;
            break;
        }
        nHoles = 0;
        if (nSection != m_nCurrentSection) {
            m_nCurrentSection = nSection;
            SSoundDataRawFormat format;
            if (!ReadFormat(ov_info(&m_vorbisFile, nSection), format)) {
                // These bytes are already in the buffer but will not be counted, so they are wiped
                // back to silence.
                std::memset(pOut, 0, static_cast<size_t>(nRead));
                m_bEndOfStream = true;
                break;
            }
            if (!(format == m_format)) {
                // With 3000 bytes gathered and 1000 arriving in another format, the 1000 move to
                // the pending buffer and this call returns 3000; the next call begins with them.
                // With nothing gathered yet, the format can simply be switched in place.
                if (nTotal > 0) {
                    m_vecPending.assign(pOut, pOut + nRead);
                    m_pendingFormat = format;
                    std::memset(pOut, 0, static_cast<size_t>(nRead));
                    break;
                }
                m_format = format;
            }
        }
        nTotal += static_cast<int32_t>(nRead);
    }
    m_nRawDataSize = nTotal;
    return nTotal;
}

} // namespace libzarn
