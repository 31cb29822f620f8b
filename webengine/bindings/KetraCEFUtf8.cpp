// Lenient decoding of one UTF-8 sequence.

#include "webengine/bindings/KetraCEFUtf8.h"

namespace KetraGaming::CEFBrowser {
namespace {

// The length a lead byte announces, with the smallest code point its length may carry; 0 for no lead byte.
size_t SequenceLength(unsigned char c, char32_t& cpFirstBits, char32_t& cpMin)
{
    if (c < 0x80) { cpFirstBits = c; cpMin = 0; return 1; }
    if (c >= 0xC0 && c <= 0xDF) { cpFirstBits = c & 0x1F; cpMin = 0x80; return 2; }
    if (c >= 0xE0 && c <= 0xEF) { cpFirstBits = c & 0x0F; cpMin = 0x800; return 3; }
    if (c >= 0xF0 && c <= 0xF7) { cpFirstBits = c & 0x07; cpMin = 0x10000; return 4; }
    return 0;
}

} // namespace

size_t DecodeUtf8Sequence(const unsigned char* pBytes, size_t nAvailable, char32_t& cp)
{
    cp = kKetraCEFReplacementChar;
    if (nAvailable == 0)
        return 0;
    char32_t cpValue = 0;
    char32_t cpMin = 0;
    const size_t nLength = SequenceLength(pBytes[0], cpValue, cpMin);
    if (nLength == 0 || nLength > nAvailable)
        return 1;
    for (size_t i = 1; i < nLength; ++i) {
        if ((pBytes[i] & 0xC0) != 0x80)
            return 1;
        cpValue = (cpValue << 6) | (pBytes[i] & 0x3F);
    }
    if (cpValue < cpMin || cpValue > 0x10FFFF || (cpValue >= 0xD800 && cpValue <= 0xDFFF))
        return 1;
    cp = cpValue;
    return nLength;
}

} // namespace KetraGaming::CEFBrowser
