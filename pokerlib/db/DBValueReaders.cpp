/*
 * Reads dynamic values and outside texts into plain types without failing on a wrong kind. Find
 * and FindEach hand out pointers into the map, good only while its entries stay in place. The
 * scalar readers accept null, so a lookup can be passed straight in: Int(Find(map, "level"), 5)
 * gives 5 when the key is missing or holds a container.
 */
#include "pokerlib/db/DBValueReaders.h"

#include <algorithm>
#include <limits>
#include <string>

#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokerlib::dbread {

using Type = CKtvVariant::Type;

const CKtvVariant* Find(const CKtvVariant& map, const char* pszKey)
{
    if (map.GetType() != Type::MAP || !pszKey)
        return nullptr;
    const CKtvVariant::VariantMap& entries = map.AsMap();
    auto it = entries.find(TKtvString<char>(pszKey));
    return it == entries.end() ? nullptr : it->second.get();
}

void FindEach(const CKtvVariant& map, std::span<const std::string_view> keys, std::span<const CKtvVariant*> values)
{
    // Up to this many entries one walk with in-place compares costs less than a search, with its key made, per key.
    constexpr size_t WALKED_ENTRIES = 8;
    const size_t nKeys = std::min(keys.size(), values.size());
    // Clears every place, also those beyond the number of keys, so the caller never sees an old
    // pointer.
    std::fill(values.begin(), values.end(), nullptr);
    if (map.GetType() != Type::MAP)
        return;
    const CKtvVariant::VariantMap& entries = map.AsMap();
    if (entries.size() > WALKED_ENTRIES) {
        // The key passes through std::string because a string_view need not end in a zero.
        for (size_t i = 0; i < nKeys; ++i)
            if (const auto it = entries.find(TKtvString<char>(std::string(keys[i]))); it != entries.end())
                values[i] = it->second.get();
        return;
    }
    size_t nFound = 0;
    for (const auto& [strName, spValue] : entries) {
        const std::string_view name(strName.data(), strName.size());
        for (size_t i = 0; i < nKeys; ++i) // a key asked twice fills both places
            if (!values[i] && name == keys[i]) {
                values[i] = spValue.get();
                ++nFound;
            }
        // Stops once every place is filled: with three keys, at the entry that fills the third. A
        // missing key makes the walk run to the end of the map.
        if (nFound == nKeys)
            return;
    }
}

int32_t Int(const CKtvVariant* pValue, int32_t nDefault) { return IsScalar(pValue) ? pValue->AsInt() : nDefault; }

uint32_t UInt(const CKtvVariant* pValue, uint32_t nDefault) { return IsScalar(pValue) ? pValue->AsUInt() : nDefault; }

int64_t Int64(const CKtvVariant* pValue, int64_t nDefault) { return IsScalar(pValue) ? pValue->AsInt64() : nDefault; }

uint64_t UInt64(const CKtvVariant* pValue, uint64_t nDefault)
{
    return IsScalar(pValue) ? pValue->AsUInt64() : nDefault;
}

double Double(const CKtvVariant* pValue, double dDefault) { return IsScalar(pValue) ? pValue->AsDouble() : dDefault; }

bool Bool(const CKtvVariant* pValue, bool bDefault) { return IsScalar(pValue) ? pValue->AsBool() : bDefault; }

TKtvString<char> String(const CKtvVariant* pValue, const TKtvString<char>& strDefault)
{
    return IsScalar(pValue) ? pValue->ToString() : strDefault;
}

bool ParseHex(const TKtvString<char>& strText, uint64_t& nOut)
{
    // Sixteen digits of 4 bits fill the 64 bits exactly, so the shift below never pushes out a
    // digit that counts.
    if (strText.empty() || strText.size() > 16)
        return false;
    uint64_t nValue = 0;
    for (char c : strText) {
        unsigned nDigit = 0;
        if (c >= '0' && c <= '9')
            nDigit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            nDigit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            nDigit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        // "1F" gives 1 after the first digit, then (1 << 4) | 15 = 31.
        nValue = (nValue << 4) | nDigit;
    }
    // Written only on success: a bad character leaves the caller's value as it was.
    nOut = nValue;
    return true;
}

// The parser takes its length as an int, so a longer text is refused before the cast could wrap.
// An empty or refused text leaves the value untouched.
void ParseJsonText(const TKtvString<char>& strText, CKtvVariant& value)
{
    // An empty text holds no value.
    if (strText.empty() || strText.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
    }
}

} // namespace ktvpokerlib::dbread
