#pragma once
// Checking configured printf-style patterns against the values a caller passes, and rewriting them so that every
// conversion reads exactly what is passed: a configured text can then never make the formatter read a wrong value.

#include <span>

#include "shared/text/TKtvString.h"

namespace libzarn {

// The kinds of value a pattern is printed with, as they are passed to the formatter: integers as long long, reals as
// double, texts as a NUL-terminated char pointer.
enum class EKtvPrintfValue { INTEGER, REAL, TEXT };

// True when every conversion of the pattern, in order, reads the kind passed at its place and the pattern reads no
// more values than are passed ("%%" reads none). Integer conversions (d i o u x X) may carry any size letter, real
// conversions (e E f F g G a A) none, "l" or "L", text conversions (s) no size letter and no flag but "-". Refused:
// other conversions (c, n, p...), positional values, "*" widths and precisions, widths and precisions above 255 (the
// result is cut at 255 characters anyway) and a lone "%" at the end. When pNormalized is given and the pattern fits,
// it receives the pattern with every integer conversion sized for long long and every other size letter dropped.
bool KtvNormalizePrintfPattern(const TKtvString<char>& pattern, std::span<const EKtvPrintfValue> values,
                               TKtvString<char>* pNormalized = nullptr);

} // namespace libzarn
