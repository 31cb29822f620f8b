#pragma once
// UTF-8 checks and the conversion to UTF-16 that event characters need.
#include <string>
#include <string_view>

namespace standin::ui::detail {

// Well-formed UTF-8: no overlong forms, surrogates or values above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace standin::ui::detail
