#pragma once
// Kind-checked reading of server values: a container where a scalar is expected, a scalar where a container is
// expected, a missing key or an index outside an array all read as absent, so no server message can abort or throw.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib::dbread {

// The value under the key of a MAP, or null (not a map, or no such key).
const CKtvVariant* Find(const CKtvVariant& map, const char* pszKey);
// The values under several keys of a MAP, each as Find gives it (null for a key not there, all null for a non-map):
// a map of a few entries is walked once, comparing names in place, a larger one searched key by key. Fills as many
// values as there are both keys and places.
void FindEach(const CKtvVariant& map, std::span<const std::string_view> keys, std::span<const CKtvVariant*> values);
// The element at the index of a VECTOR, or null (not a vector, or outside it).
inline const CKtvVariant* At(const CKtvVariant& vec, size_t nIndex)
{
    if (vec.GetType() != CKtvVariant::Type::VECTOR)
        return nullptr;
    const CKtvVariant::VariantVector& elements = vec.AsVector();
    return nIndex < elements.size() ? elements[nIndex].get() : nullptr;
}

// True for the scalar kinds (byte to string); false for none, containers, pointers and unknown codes.
inline bool IsScalar(const CKtvVariant* pValue)
{
    if (!pValue)
        return false;
    const int32_t nKind = static_cast<int32_t>(pValue->GetType());
    return nKind >= static_cast<int32_t>(CKtvVariant::Type::BYTE) &&
           nKind <= static_cast<int32_t>(CKtvVariant::Type::STRING);
}
// True for the number kinds only (byte to double): a JSON number arrives as an integer or a real; bools and texts
// are not numbers.
inline bool IsNumber(const CKtvVariant* pValue)
{
    if (!pValue)
        return false;
    const int32_t nKind = static_cast<int32_t>(pValue->GetType());
    return nKind >= static_cast<int32_t>(CKtvVariant::Type::BYTE) &&
           nKind <= static_cast<int32_t>(CKtvVariant::Type::DOUBLE);
}
inline bool IsMap(const CKtvVariant* pValue) { return pValue && pValue->GetType() == CKtvVariant::Type::MAP; }
inline bool IsVector(const CKtvVariant* pValue) { return pValue && pValue->GetType() == CKtvVariant::Type::VECTOR; }
// The value a message payload points to when it carries a pointer to it (server messages do), else the value.
inline const CKtvVariant& Deref(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::VARIANT_PTR && value.AsVariantPtr() ? *value.AsVariantPtr() : value;
}
// The element count of a vector, 0 for anything else (null included).
inline size_t VectorSize(const CKtvVariant* pValue) { return IsVector(pValue) ? pValue->AsVector().size() : 0; }

// A scalar converted as CKtvVariant does; the default for null, none and anything that is not a scalar.
int32_t Int(const CKtvVariant* pValue, int32_t nDefault = 0);
uint32_t UInt(const CKtvVariant* pValue, uint32_t nDefault = 0);
int64_t Int64(const CKtvVariant* pValue, int64_t nDefault = 0);
uint64_t UInt64(const CKtvVariant* pValue, uint64_t nDefault = 0);
double Double(const CKtvVariant* pValue, double dDefault = 0.0);
bool Bool(const CKtvVariant* pValue, bool bDefault = false);
// ToString of a scalar (numbers in decimal); the default for anything else.
TKtvString<char> String(const CKtvVariant* pValue, const TKtvString<char>& strDefault = {});

// Parses lower- or upper-case hex digits (no prefix, no sign) into a 64-bit value; false for an empty text, any
// other character or more than 16 digits.
bool ParseHex(const TKtvString<char>& strText, uint64_t& nOut);

// Parses a JSON text of outside origin (a download, a file) as the definition reader does, integers staying
// integers; a parse error ends the reading and what was read before it stays in the value. Never throws.
void ParseJsonText(const TKtvString<char>& strText, CKtvVariant& value);

} // namespace ktvpokerlib::dbread
