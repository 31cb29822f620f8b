#pragma once
// Reading filter parameters from definition maps: numbers and bools from any scalar kind (a list or a map keeps the
// default), colours and stage-relative layout dimensions through the display object's parsers.

#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn::filterdefs {

// A layout dimension as an offset, margin or size takes it: a unit (CFragmentFilter::UNIT_*) and its value.
struct SDimension {
    int unit = 0;
    float value = 0.0f;
};

inline bool IsNumber(const CKtvVariant& value)
{
    return value.GetType() >= CKtvVariant::Type::BYTE && value.GetType() <= CKtvVariant::Type::DOUBLE;
}

inline bool IsScalar(const CKtvVariant& value)
{
    return value.GetType() >= CKtvVariant::Type::BYTE && value.GetType() <= CKtvVariant::Type::STRING;
}

inline bool IsString(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::STRING;
}

// The value under the key of a map; null for a missing key or when data is no map.
inline const CKtvVariant* Find(const CKtvVariant* data, const char* key)
{
    if (!data || data->GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    return data->GetFromMap(key);
}

inline float ReadFloat(const CKtvVariant* data, const char* key, float fallback)
{
    const CKtvVariant* value = Find(data, key);
    return value && IsScalar(*value) ? value->AsFloat() : fallback;
}

inline bool ReadBool(const CKtvVariant* data, const char* key, bool fallback)
{
    const CKtvVariant* value = Find(data, key);
    return value && IsScalar(*value) ? value->AsBool() : fallback;
}

inline SColor ReadColor(const CKtvVariant* data, const char* key, SColor fallback)
{
    const CKtvVariant* value = Find(data, key);
    return value ? CDisplayObject::ParseDefinitionFileColorValue(*value) : fallback;
}

// A text as one layout dimension ("10vw", "5vh", "50%", pixel strings); pixels have unit 0 and their count as value.
inline SDimension ParseDimension(const CKtvVariant& text)
{
    CLayoutParams params;
    CDisplayObject::ParseLayoutDimensionValueFromDef(text, &params, 3);
    return {params.m_nMarginModeLeft, params.m_fMarginValueLeft};
}

} // namespace libzarn::filterdefs
