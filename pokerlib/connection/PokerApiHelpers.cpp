#include "pokerlib/connection/PokerApiHelpers.h"

#include <cstring>

#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvVariant.h"

namespace pokerapi::helpers {

namespace {

// Length of the UTF-8 sequence at p (at most n bytes) and its code point; 0 when it is malformed.
size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t& cp)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t len = 0;
    uint32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (len > n)
        return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

namespace {

// The envelope over a parameter map that it takes over.
CKtvObject MakeEnvelope(const TKtvString<char>& strAction, CKtvVariant::VariantMap&& mapParams)
{
    CKtvObject request;
    request.AddParameter("action", CKtvVariant(strAction));
    request.AddParameter("params", CKtvVariant(std::move(mapParams)));
    return request;
}

// True when a text of the value (a name, a string, at any depth) holds a zero byte: the JSON writer would cut it
// there, and XML cannot carry it either.
bool HoldsZeroByte(const CKtvVariant& value, int nDepth)
{
    if (nDepth > KTV_JSON_MAX_NESTING)
        return false; // deeper than the writer goes
    switch (value.GetType()) {
    case CKtvVariant::Type::STRING:
        return value.AsString().find('\0') != TKtvString<char>::npos;
    case CKtvVariant::Type::VECTOR:
        for (const auto& spElement : value.AsVector()) {
            if (spElement && HoldsZeroByte(*spElement, nDepth + 1))
                return true;
        }
        return false;
    case CKtvVariant::Type::MAP:
        for (const auto& [strKey, spValue] : value.AsMap()) {
            if (strKey.find('\0') != TKtvString<char>::npos || (spValue && HoldsZeroByte(*spValue, nDepth + 1)))
                return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

bool HoldsZeroByte(const CKtvObject& request)
{
    for (const auto& [strKey, spValue] : request.GetParameters()) {
        if (strKey.find('\0') != TKtvString<char>::npos || (spValue && HoldsZeroByte(*spValue, 1)))
            return true;
    }
    return false;
}

CKtvObject CreateAction(const TKtvString<char>& strAction, const CKtvObject& params)
{
    CKtvVariant::VariantMap mapParams = params.GetParameters();
    return MakeEnvelope(strAction, std::move(mapParams));
}

CKtvObject CreateTableMsg(const TKtvString<char>& strAction, uint64_t nTableId, const TKtvString<char>& strInstance,
                          const CKtvObject& params)
{
    CKtvVariant::VariantMap mapParams = params.GetParameters();
    mapParams.insert_or_assign("tid", std::make_shared<CKtvVariant>(static_cast<unsigned long long>(nTableId)));
    mapParams.insert_or_assign("instance", std::make_shared<CKtvVariant>(strInstance));
    return MakeEnvelope(strAction, std::move(mapParams));
}

bool IsValidUtf8(const char* pData, size_t nLength)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pData);
    uint32_t cp = 0;
    for (size_t i = 0; i < nLength;) {
        const size_t len = DecodeUtf8(p + i, nLength - i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

bool WriteRequestText(const CKtvObject& request, TKtvString<char>& strOut)
{
    TKtvString<char> strJson;
    if (!KtvJsonStringifyStrict(request, strJson)) {
        strOut.clear();
        return false;
    }
    // The writer's text is well-formed UTF-8 with every control character escaped: of what XML 1.0 forbids only
    // U+FFFE and U+FFFF (EF BF BE, EF BF BF) can be left, and only inside a string.
    const char* const pBegin = strJson.data();
    const char* const pEnd = pBegin + strJson.size();
    const char* pCopied = pBegin;
    strOut.clear();
    for (const char* p = pBegin; (p = static_cast<const char*>(std::memchr(p, 0xEF, pEnd - p))) != nullptr;) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        if (pEnd - p < 3 || u[1] != 0xBF || (u[2] & 0xFE) != 0xBE) {
            ++p;
            continue;
        }
        if (strOut.empty())
            strOut.reserve(strJson.size() + 16);
        strOut.append(pCopied, p);
        strOut.append(u[2] == 0xBE ? "\\uFFFE" : "\\uFFFF");
        p += 3;
        pCopied = p;
    }
    if (pCopied == pBegin)
        strOut = std::move(strJson);
    else
        strOut.append(pCopied, pEnd);
    return true;
}

} // namespace pokerapi::helpers
