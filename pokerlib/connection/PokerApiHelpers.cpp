#include "pokerlib/connection/PokerApiHelpers.h"

#include <cstdio>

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

// XML 1.0 characters: tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 and above.
bool IsXmlChar(uint32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           cp >= 0x10000;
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

// True when a text of the value (a name, a string, at any depth) is not valid UTF-8: the JSON writer would replace
// its bad bytes (or leave a bad name out), so the server would get another request than was built. With bZero, a
// text holding a zero byte counts too (one walk for both of the writer's checks).
bool HoldsBadText(const TKtvString<char>& strText, bool bZero)
{
    return (bZero && strText.find('\0') != TKtvString<char>::npos) || !KtvJsonIsValidUtf8(strText);
}

bool HoldsInvalidUtf8(const CKtvVariant& value, int nDepth, bool bZero)
{
    if (nDepth > KTV_JSON_MAX_NESTING)
        return false; // deeper than the writer goes
    switch (value.GetType()) {
    case CKtvVariant::Type::STRING:
        return HoldsBadText(value.AsString(), bZero);
    case CKtvVariant::Type::VECTOR:
        for (const auto& spElement : value.AsVector()) {
            if (spElement && HoldsInvalidUtf8(*spElement, nDepth + 1, bZero))
                return true;
        }
        return false;
    case CKtvVariant::Type::MAP:
        for (const auto& [strKey, spValue] : value.AsMap()) {
            if (HoldsBadText(strKey, bZero) || (spValue && HoldsInvalidUtf8(*spValue, nDepth + 1, bZero)))
                return true;
        }
        return false;
    default:
        return false;
    }
}

// True when a text of the request holds a zero byte or is not valid UTF-8.
bool HoldsUnwritableText(const CKtvObject& request)
{
    for (const auto& [strKey, spValue] : request.GetParameters()) {
        if (HoldsBadText(strKey, true) || (spValue && HoldsInvalidUtf8(*spValue, 1, true)))
            return true;
    }
    return false;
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
    strOut.clear();
    if (HoldsUnwritableText(request))
        return false;
    TKtvString<char> strJson = KtvJsonStringify(request, false);
    const auto* p = reinterpret_cast<const unsigned char*>(strJson.data());
    const size_t n = strJson.size();
    size_t nCopied = 0;
    uint32_t cp = 0;
    for (size_t i = 0; i < n;) {
        // Plain ASCII (nearly every byte of a request) needs no decoding.
        if (p[i] >= 0x20 && p[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t len = DecodeUtf8(p + i, n - i, cp);
        if (len == 0) {
            strOut.clear();
            return false;
        }
        // The JSON writer escapes the control characters itself; what is left can only sit inside a string.
        if (!IsXmlChar(cp)) {
            if (strOut.empty())
                strOut.reserve(n + 16);
            strOut.append(strJson, nCopied, i - nCopied);
            char szEscape[8];
            std::snprintf(szEscape, sizeof(szEscape), "\\u%04X", static_cast<unsigned>(cp));
            strOut.append(szEscape);
            nCopied = i + len;
        }
        i += len;
    }
    if (nCopied == 0)
        strOut = std::move(strJson);
    else
        strOut.append(strJson, nCopied, n - nCopied);
    return true;
}

} // namespace pokerapi::helpers
