#include "pokerlib/db/DBValueReaders.h"

#include <limits>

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
        nValue = (nValue << 4) | nDigit;
    }
    nOut = nValue;
    return true;
}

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
