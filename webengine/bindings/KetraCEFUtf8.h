#pragma once
// Lenient decoding of one UTF-8 sequence for the script escaper: a byte that starts no sequence, a sequence cut
// short (by the end of the text or by a byte that does not continue it), an overlong form, a surrogate or a value
// above U+10FFFF decodes as U+FFFD and consumes one byte. Never reads past the bytes it is given.

#include <cstddef>

namespace KetraGaming::CEFBrowser {

constexpr char32_t kKetraCEFReplacementChar = 0xFFFD;

// Decodes the sequence at pBytes (nAvailable > 0 bytes readable) into cp; returns the bytes consumed (1 to 4).
size_t DecodeUtf8Sequence(const unsigned char* pBytes, size_t nAvailable, char32_t& cp);

} // namespace KetraGaming::CEFBrowser
