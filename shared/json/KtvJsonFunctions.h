#pragma once
// JSON bridge over cJSON: JSON text to a CKtvObject, and a CKtvObject or a MAP variant to JSON text. Invalid JSON, a
// top level that is not an object and nesting deeper than KTV_JSON_MAX_NESTING give an empty object or "{}".

#include <cjson/cJSON.h>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

// Deepest nesting of arrays and objects converted either way (the top-level object counts as one). cJSON's own
// parser stops at CJSON_NESTING_LIMIT, and its printer has no limit at all; this bound protects both directions.
inline constexpr int KTV_JSON_MAX_NESTING = 512;

// Parses the text; every number becomes a DOUBLE, null a NONE parameter, objects MAP children.
CKtvObject KtvJsonParse(char const* pszText);
CKtvObject KtvJsonParse(TKtvString<char> const& strText);

// The parameters as a JSON object ("{}" when there are none); formatted with line breaks and tabs, or compact.
// Integers are written exactly; reals as the services read them: "%d" when integral and in the 32-bit range,
// "%.0f" when integral beyond it, "%f" otherwise, and null when not finite. Texts are written whole (a zero byte as
// \u0000) with each ill-formed UTF-8 sequence replaced by U+FFFD; a member whose name is not UTF-8 is left out.
TKtvString<char> KtvJsonStringify(CKtvObject const& object, bool bFormatted);
// As the compact form above, into strOut; false, strOut emptied, when a name or text anywhere holds a zero byte or
// ill-formed UTF-8 (also the name of a member left out for having no JSON form), or the nesting goes deeper than
// KTV_JSON_MAX_NESTING: the text would not carry every text whole, since many readers end a text at a zero byte.
bool KtvJsonStringifyStrict(CKtvObject const& object, TKtvString<char>& strOut);
// The entries of a MAP the same way; any other kind gives "{}".
TKtvString<char> KtvJsonStringify(CKtvVariant const& value, bool bFormatted);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool KtvJsonIsValidUtf8(TKtvString<char> const& strText);

// Adds a node for each entry that has a JSON form to the cJSON object, in key order (numbers as cJSON numbers).
// False when a value nests deeper than the limit (the object then holds what was added before it).
bool KtvJsonSerialize(CKtvObject::ParameterMap const& mapParameters, cJSON* pObject);
// A new cJSON tree for the value (the caller deletes it), or null when the value has no JSON form (BYTE, pointers)
// or nests deeper than the limit.
cJSON* KtvVariant2JsonObj(CKtvVariant const& value);

// The members of a cJSON object; a node that is not an object gives an empty object (it has no member names).
CKtvObject KtvCreateObject(cJSON const* pNode);
// The elements starting at the first element node of an array (null for an empty array).
CKtvVariant::VariantVector KtvCreateArray(cJSON const* pFirstElement);
