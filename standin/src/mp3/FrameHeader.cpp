/*
 * Decodes the header with shifts and table lookups, then derives the samples per channel and the
 * byte length, which tells the caller where the next frame should begin. Reserved codes are
 * refused before they can index a table. Fields are filled in along the way, so the output header
 * has meaning only when Parse returns true.
 */
#include "mp3/FrameHeader.h"

namespace standin::mp3 {

namespace {

// Kilobits per second by [MPEG-1 ? 0 : 1][layer - 1][index]; index 0 (free format) and 15 are refused.
constexpr int kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
};

constexpr int kMpeg1Rates[3] = {44100, 48000, 32000};

} // namespace

bool FrameHeader::Parse(const uint8_t* p, FrameHeader& h)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int nVersionBits = (p[1] >> 3) & 3;
    const int nLayerBits = (p[1] >> 1) & 3;
    const int nRateIndex = (p[2] >> 4) & 15;
    const int nFreqIndex = (p[2] >> 2) & 3;
    // Layer code 0 would become layer 4 and frequency code 3 a fourth rate, both past the ends of
    // the tables.
    if (nVersionBits == 1 || nLayerBits == 0 || nFreqIndex == 3)
        return false;
    h.version = nVersionBits == 3 ? 1 : nVersionBits == 2 ? 2 : 25;
    h.layer = 4 - nLayerBits;
    const int nKbps = kBitRates[h.version == 1 ? 0 : 1][h.layer - 1][nRateIndex];
    if (nKbps == 0)
        return false;
    const int nDivisor = h.version == 1 ? 1 : h.version == 2 ? 2 : 4;
    h.sample_rate = kMpeg1Rates[nFreqIndex] / nDivisor;
    h.channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
    const int nPadding = (p[2] >> 1) & 1;
    const int nBitRate = nKbps * 1000;
    if (h.layer == 1) {
        h.samples = 384;
        h.length = (12 * nBitRate / h.sample_rate + nPadding) * 4;
    } else if (h.layer == 2 || h.version == 1) {
        h.samples = 1152;
        // The division drops the fraction and padding adds one byte: 128 kbit/s at 44100 Hz gives
        // 417, or 418 when padded.
        h.length = 144 * nBitRate / h.sample_rate + nPadding;
    } else {
        h.samples = 576;
        h.length = 72 * nBitRate / h.sample_rate + nPadding;
    }
    return h.length > 4;
}

} // namespace standin::mp3
