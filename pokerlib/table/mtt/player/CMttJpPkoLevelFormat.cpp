/*
 * Reads bounty levels and colours out of loosely typed records and turns configured masks into
 * texture or animation ids. Missing or malformed input gives 0, null, no colour or an empty
 * string. Masks come from configuration and end up as printf formats, so the formatting functions
 * check them with IsLevelMask before anything reaches snprintf.
 */
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using EV = libzarn::EKtvPrintfValue;
constexpr size_t kPrintBufferSize = 256;

} // namespace

// The range is checked before the cast: 4294967297 would otherwise be cut to level 1 instead of
// giving 0.
int32_t CMttJpPkoLevelFormat::LevelOf(const CKtvVariant& record)
{
    const CKtvVariant* pLevel = dbread::Find(record, "level");
    if (!dbread::IsNumber(pLevel))
        return 0;
    const int64_t llLevel = dbread::Int64(pLevel);
    if (llLevel < std::numeric_limits<int32_t>::min() || llLevel > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(llLevel);
}

// The negative test comes first, as the unsigned comparison would turn -1 into a huge index.
std::optional<uint32_t> CMttJpPkoLevelFormat::ColorAt(const CKtvVariant* pColors, int64_t nIndex)
{
    if (nIndex < 0 || static_cast<uint64_t>(nIndex) >= dbread::VectorSize(pColors))
        return std::nullopt;
    const CKtvVariant* pColor = dbread::At(*pColors, static_cast<size_t>(nIndex));
    if (!pColor)
        return std::nullopt;
    return libzarn::CDisplayObject::ParseDefinitionFileColorValue(*pColor).m_uARGB;
}

const CKtvVariant* CMttJpPkoLevelFormat::DefaultList(const CKtvVariant* pMap)
{
    const CKtvVariant* pList = dbread::IsMap(pMap) ? dbread::Find(*pMap, "default") : nullptr;
    return dbread::IsVector(pList) ? pList : nullptr;
}

// The first call must fail: a pattern accepted with no values has no conversion to put the level
// in. Counting "%" also rules out "%%", so "lvl%d%%" is refused.
bool CMttJpPkoLevelFormat::IsLevelMask(const Str& strMask)
{
    const std::array<EV, 1> kOneInteger = {EV::INTEGER};
    return std::count(strMask.begin(), strMask.end(), '%') == 1 &&
           !libzarn::KtvNormalizePrintfPattern(strMask, std::span<const EV>()) &&
           libzarn::KtvNormalizePrintfPattern(strMask, kOneInteger);
}

// The level is passed as long long, so the normalized format is used and not the mask itself.
CMttJpPkoLevelFormat::Str CMttJpPkoLevelFormat::FormatLevel(const Str& strMask, int64_t nLevel)
{
    const std::array<EV, 1> kOneInteger = {EV::INTEGER};
    Str strFormat;
    if (!IsLevelMask(strMask) || !libzarn::KtvNormalizePrintfPattern(strMask, kOneInteger, &strFormat))
        return {};
    char buffer[kPrintBufferSize];
    const int n = std::snprintf(buffer, sizeof(buffer), strFormat.c_str(), static_cast<long long>(nLevel));
    // snprintf returns the full length even when it cuts the text: 300 is limited here to the 255
    // characters really in the buffer.
    return n < 0 ? Str() : Str(buffer, std::min(static_cast<size_t>(n), sizeof(buffer) - 1));
}

// The mask is checked alone, before "_%s" adds a second conversion. "lvl%d" with 4 and "en" gives
// "lvl4_en".
CMttJpPkoLevelFormat::Str CMttJpPkoLevelFormat::FormatLevelAndText(const Str& strMask, int64_t nLevel,
                                                                   const Str& strText)
{
    const std::array<EV, 2> kIntegerAndText = {EV::INTEGER, EV::TEXT};
    Str strFormat;
    if (!IsLevelMask(strMask) || !libzarn::KtvNormalizePrintfPattern(strMask + "_%s", kIntegerAndText, &strFormat))
        return {};
    char buffer[kPrintBufferSize];
    const int n = std::snprintf(buffer, sizeof(buffer), strFormat.c_str(), static_cast<long long>(nLevel),
                                strText.c_str());
    return n < 0 ? Str() : Str(buffer, std::min(static_cast<size_t>(n), sizeof(buffer) - 1));
}

} // namespace ktvpokerlib
