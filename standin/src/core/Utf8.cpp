/*
 * Decodes UTF-8 one code point at a time, either to validate a text or to convert it to UTF-16.
 * Both loops rely on Decode taking at least one byte, even when it fails.
 */
#include "core/Utf8.h"

#include <cstdint>

namespace standin::ui::detail {

namespace {

// Decodes one code point at text[i]; -1 for a malformed sequence. Advances i past what was consumed.
int32_t Decode(std::string_view text, size_t& i) {
  const auto b0 = static_cast<uint8_t>(text[i++]);
  if (b0 < 0x80) return b0;
  int extra;
  int32_t cp;
  int32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return -1;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return -1;
    const auto b = static_cast<uint8_t>(text[i]);
    // The offending byte is not consumed, so E2 41 becomes U+FFFD followed by A.
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  // min catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (Decode(text, i) < 0) return false;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    int32_t cp = Decode(text, i);
    if (cp < 0) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace standin::ui::detail
