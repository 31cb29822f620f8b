#pragma once
// The colour sub-keys of the check boxes' part definitions: a plain set of four (normal, over, down, disabled)
// and a selected set, each key read either with the framework's colour parser or as a raw 0xAARRGGBB number.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib::checkboxcolors {

enum class eReading { PARSED, RAW };
using Readings = std::array<eReading, 8>;

inline constexpr const char* kKeys[8] = {"color",          "color_over",          "color_down",
                                         "color_disabled", "color_selected",      "color_selected_over",
                                         "color_selected_down", "color_selected_disabled"};

inline Readings AllParsed()
{
    Readings r;
    r.fill(eReading::PARSED);
    return r;
}

inline Readings AllRaw()
{
    Readings r;
    r.fill(eReading::RAW);
    return r;
}

// The low 32 bits of a number as written (no alpha added); a value of another kind counts as absent.
inline bool ReadRaw(const CKtvVariant* value, libzarn::SColor& out)
{
    if (!dbread::IsNumber(value))
        return false;
    const double number = dbread::Double(value);
    if (std::isnan(number))
        return false;
    if (value->GetType() == CKtvVariant::Type::DOUBLE) {
        const double clamped = std::clamp(number, -9.2e18, 9.2e18);
        out = libzarn::SColor(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(clamped))));
    } else {
        out = libzarn::SColor(static_cast<uint32_t>(static_cast<uint64_t>(dbread::Int64(value))));
    }
    return true;
}

inline bool ReadOne(const CKtvVariant& definition, const char* key, eReading reading, libzarn::SColor& out)
{
    const CKtvVariant* value = dbread::Find(definition, key);
    if (!value)
        return false;
    if (reading == eReading::RAW)
        return ReadRaw(value, out);
    out = libzarn::CDisplayObject::ParseDefinitionFileColorValue(*value);
    return true;
}

// "color" fills the plain four and "color_selected" the selected four (making them apply) before the single
// kinds override their slot.
template <typename TColors>
void Read(const CKtvVariant& definition, TColors& colors, const Readings& readings)
{
    libzarn::SColor c;
    if (ReadOne(definition, kKeys[0], readings[0], c))
        colors.plain.fill(c);
    for (int kind = 1; kind < 4; ++kind)
        ReadOne(definition, kKeys[kind], readings[kind], colors.plain[kind]);
    if (ReadOne(definition, kKeys[4], readings[4], c)) {
        colors.selected.fill(c);
        colors.selectedSet = true;
    }
    for (int kind = 1; kind < 4; ++kind)
        ReadOne(definition, kKeys[4 + kind], readings[4 + kind], colors.selected[kind]);
}

} // namespace ktvpokerlib::checkboxcolors
