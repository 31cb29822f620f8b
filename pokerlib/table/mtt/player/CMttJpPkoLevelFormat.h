#pragma once
// What the progressive-knockout widgets read of a bounty level: the level of a bounty record, the colour of a
// level in a configured list, and level masks from definitions (one integer conversion, formatted by a fixed function).

#include <cstdint>
#include <optional>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CMttJpPkoLevelFormat {
public:
    using Str = TKtvString<char>;

    // The record's "level" (levels count from 1); 0 when absent, not a number or outside 32 bits.
    static int32_t LevelOf(const CKtvVariant& record);
    // The colour at the index of a configured vector (colours in the definition files' form); none outside it.
    static std::optional<uint32_t> ColorAt(const CKtvVariant* pColors, int64_t nIndex);
    // The "default" vector of a map of per-kind lists; null when there is none.
    static const CKtvVariant* DefaultList(const CKtvVariant* pMap);
    // True for a mask with exactly one "%" that is an integer conversion.
    static bool IsLevelMask(const Str& strMask);
    // The mask formatted with the level; empty for a mask that is not a level mask.
    static Str FormatLevel(const Str& strMask, int64_t nLevel);
    // The mask followed by "_%s", formatted with the level and the text; empty for a mask that is not a level mask.
    static Str FormatLevelAndText(const Str& strMask, int64_t nLevel, const Str& strText);
};

} // namespace ktvpokerlib
