// The frame decoder over libmpg123's feed interface. Frames are found and measured here, and each is fed to
// libmpg123 on its own with its read-ahead switched off, so that every whole frame comes out at once and the count
// of used bytes stays exact per frame.

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "mp3/FrameHeader.h"
#include "standin/mp3.h"

namespace standin::mp3 {

struct Decoder {
    mpg123_handle* pHandle = nullptr;
};

namespace {

constexpr size_t kHeaderBytes = 4;

bool OpenFeed(mpg123_handle* pHandle)
{
    const long nFlags = MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_NO_READAHEAD | MPG123_SKIP_ID3V2;
    if (mpg123_param(pHandle, MPG123_FLAGS, nFlags, 0) != MPG123_OK)
        return false;
    // Output stays at the stream's own rate and channel count, always as signed 16-bit samples.
    mpg123_format_none(pHandle);
    const long* pRates = nullptr;
    size_t nRates = 0;
    mpg123_rates(&pRates, &nRates);
    for (size_t i = 0; i < nRates; ++i)
        mpg123_format(pHandle, pRates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return mpg123_open_feed(pHandle) == MPG123_OK;
}

// The offset of the first frame whose whole length lies in the bytes and that is followed by the end of the bytes,
// another frame header (of any stream: a new stream may follow) or an ID3v1 tag; -1 when there is none.
long FindFrame(const uint8_t* pIn, size_t nBytes, FrameHeader& header)
{
    for (size_t i = 0; i + kHeaderBytes <= nBytes; ++i) {
        if (pIn[i] != 0xFF || !FrameHeader::Parse(pIn + i, header))
            continue;
        const size_t nEnd = i + static_cast<size_t>(header.length);
        if (nEnd > nBytes)
            continue;
        if (nEnd + kHeaderBytes > nBytes)
            return static_cast<long>(i);
        FrameHeader next;
        if (FrameHeader::Parse(pIn + nEnd, next))
            return static_cast<long>(i);
        if (std::memcmp(pIn + nEnd, "TAG", 3) == 0)
            return static_cast<long>(i);
    }
    return -1;
}

} // namespace

Decoder* mp3_create()
{
    static std::once_flag s_init;
    std::call_once(s_init, [] { mpg123_init(); });
    int nError = MPG123_OK;
    mpg123_handle* pHandle = mpg123_new(nullptr, &nError);
    if (!pHandle)
        return nullptr;
    if (!OpenFeed(pHandle)) {
        mpg123_delete(pHandle);
        return nullptr;
    }
    return new Decoder{pHandle};
}

void mp3_done(Decoder* pDecoder)
{
    if (!pDecoder)
        return;
    mpg123_delete(pDecoder->pHandle);
    delete pDecoder;
}

int mp3_decode(Decoder* pDecoder, const uint8_t* pIn, int nBytes, int16_t* pPcm, FrameInfo* pInfo)
{
    *pInfo = FrameInfo{};
    if (!pDecoder || !pIn || nBytes <= 0)
        return 0;
    FrameHeader header;
    const long nStart = FindFrame(pIn, static_cast<size_t>(nBytes), header);
    if (nStart < 0)
        return nBytes;

    pInfo->sample_rate = header.sample_rate;
    pInfo->channels = header.channels;
    int nOut = 0;
    if (mpg123_feed(pDecoder->pHandle, pIn + nStart, static_cast<size_t>(header.length)) == MPG123_OK) {
        for (;;) {
            off_t nFrame = 0;
            unsigned char* pAudio = nullptr;
            size_t nAudio = 0;
            const int nResult = mpg123_decode_frame(pDecoder->pHandle, &nFrame, &pAudio, &nAudio);
            if (nResult == MPG123_NEW_FORMAT)
                continue;
            if (nResult == MPG123_OK && nAudio > 0) {
                long nRate = 0;
                int nChannels = 0, nEncoding = 0;
                mpg123_getformat(pDecoder->pHandle, &nRate, &nChannels, &nEncoding);
                pInfo->sample_rate = static_cast<int>(nRate);
                pInfo->channels = nChannels;
                nOut = static_cast<int>(std::min<size_t>(nAudio, kMaxFramePcmBytes));
                std::memcpy(pPcm, pAudio, static_cast<size_t>(nOut));
            }
            if (nResult == MPG123_ERR) {
                // The handle may be left out of step with the frames; a fresh feed starts at the next frame.
                mpg123_close(pDecoder->pHandle);
                OpenFeed(pDecoder->pHandle);
            }
            break;
        }
    }
    if (nOut == 0) {
        nOut = std::min(header.samples * header.channels * 2, kMaxFramePcmBytes);
        std::memset(pPcm, 0, static_cast<size_t>(nOut));
    }
    pInfo->audio_bytes = nOut;
    return static_cast<int>(nStart) + header.length;
}

size_t id3v2_tag_size(const uint8_t* p, size_t nBytes)
{
    if (!p || nBytes < 10 || std::memcmp(p, "ID3", 3) != 0 || p[3] == 0xFF || p[4] == 0xFF)
        return 0;
    size_t nSize = 0;
    for (int i = 6; i < 10; ++i) {
        if (p[i] & 0x80)
            return 0;
        nSize = (nSize << 7) | p[i];
    }
    const bool bFooter = (p[5] & 0x10) != 0;
    return 10 + nSize + (bFooter ? 10 : 0);
}

} // namespace standin::mp3
