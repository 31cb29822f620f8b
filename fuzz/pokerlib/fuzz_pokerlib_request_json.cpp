// Fuzzes request building: parameters of any names, texts (any bytes), numbers of every kind and nested vectors and
// maps, through CreateAction / CreateTableMsg and the wire text. An accepted text parses back as an object with
// keys in byte order and is valid UTF-8 holding only characters XML 1.0 allows; a refused one was not valid UTF-8
// or held a zero byte in a name or text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <cjson/cJSON.h>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

const CFuzzCheck Check("request");

CKtvVariant Value(CFuzzReader& reader, int nDepth)
{
    const uint64_t nBits = 0;
    (void)nBits;
    switch (reader.Byte() % 14) {
    case 0: return CKtvVariant();
    case 1: return CKtvVariant(static_cast<unsigned char>(reader.Byte()));
    case 2: return CKtvVariant(static_cast<short>(reader.Bits()));
    case 3: return CKtvVariant(static_cast<int>(reader.Bits()));
    case 4: return CKtvVariant(static_cast<unsigned int>(reader.Bits()));
    case 5: return CKtvVariant(static_cast<long long>(reader.Bits()));
    case 6: return CKtvVariant(static_cast<unsigned long long>(reader.Bits()));
    case 7: {
        const uint64_t n = reader.Bits();
        double d = 0;
        std::memcpy(&d, &n, sizeof(d));
        return CKtvVariant(d);
    }
    case 8: return CKtvVariant(reader.Byte() % 2 == 0);
    case 9: return CKtvVariant(TKtvString<char>(reader.Text()));
    case 10: return CKtvVariant(static_cast<void*>(nullptr));
    case 11:
        if (nDepth < 8) {
            CKtvVariant vec;
            vec.Reset(CKtvVariant::Type::VECTOR, true);
            for (int i = reader.Byte() % 4; i > 0; --i)
                vec.AddToVector(Value(reader, nDepth + 1));
            return vec;
        }
        return CKtvVariant(1);
    case 12:
        if (nDepth < 8) {
            CKtvVariant map;
            map.Reset(CKtvVariant::Type::MAP, true);
            for (int i = reader.Byte() % 4; i > 0; --i) {
                const std::string strKey = reader.Text();
                map.AddToMap(strKey.c_str(), Value(reader, nDepth + 1));
            }
            return map;
        }
        return CKtvVariant(2);
    default: return CKtvVariant(std::make_shared<CKtvVariant>(3));
    }
}

// Keys of every object in ascending byte order.
bool KeysOrdered(const cJSON* pNode)
{
    const char* pszPrevious = nullptr;
    for (const cJSON* pChild = pNode ? pNode->child : nullptr; pChild; pChild = pChild->next) {
        if (cJSON_IsObject(pNode)) {
            if (pszPrevious && std::strcmp(pszPrevious, pChild->string) >= 0)
                return false;
            pszPrevious = pChild->string;
        }
        if (!KeysOrdered(pChild))
            return false;
    }
    return true;
}

bool OnlyXmlChars(const std::string& str)
{
    for (size_t i = 0; i < str.size(); ++i) {
        const auto c = static_cast<unsigned char>(str[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (c == 0xEF && i + 2 < str.size() && static_cast<unsigned char>(str[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(str[i + 2]) & 0xFE) == 0xBE)
            return false;
    }
    return true;
}

// True when a name or text anywhere in the value is not valid UTF-8 (the writer would replace its bad bytes, so
// the request must be refused instead).
bool HoldsBadText(const CKtvVariant& value, int nDepth)
{
    if (nDepth > KTV_JSON_MAX_NESTING)
        return false;
    const auto bad = [](const TKtvString<char>& str) { return !pokerapi::helpers::IsValidUtf8(str.data(), str.size()); };
    switch (value.GetType()) {
    case CKtvVariant::Type::STRING:
        return bad(value.AsString());
    case CKtvVariant::Type::VECTOR:
        for (const auto& spElement : value.AsVector())
            if (spElement && HoldsBadText(*spElement, nDepth + 1))
                return true;
        return false;
    case CKtvVariant::Type::MAP:
        for (const auto& [strKey, spValue] : value.AsMap())
            if (bad(strKey) || (spValue && HoldsBadText(*spValue, nDepth + 1)))
                return true;
        return false;
    default:
        return false;
    }
}

bool HoldsBadText(const CKtvObject& request)
{
    for (const auto& [strKey, spValue] : request.GetParameters())
        if (!pokerapi::helpers::IsValidUtf8(strKey.data(), strKey.size()) || (spValue && HoldsBadText(*spValue, 1)))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzReader reader(pData, nSize);
    const bool bTable = reader.Byte() % 2 == 1;
    const std::string strAction = reader.Text();
    CKtvObject params;
    for (int i = 0; i < 16 && !reader.Empty(); ++i) {
        const std::string strName = reader.Text();
        params.SetParameter(TKtvString<char>(strName), Value(reader, 0));
    }
    const CKtvObject request = bTable ? pokerapi::helpers::CreateTableMsg(strAction, reader.Bits(), reader.Text(), params)
                                      : pokerapi::helpers::CreateAction(strAction, params);
    TKtvString<char> strText;
    const bool bAccepted = pokerapi::helpers::WriteRequestText(request, strText);
    const bool bZero = pokerapi::helpers::HoldsZeroByte(request);
    Check(bAccepted == (!bZero && !HoldsBadText(request)),
          "refused only invalid UTF-8 and zero bytes");
    if (!bAccepted) {
        Check(strText.empty(), "a refused text is empty");
        return 0;
    }
    Check(pokerapi::helpers::IsValidUtf8(strText.data(), strText.size()), "valid UTF-8");
    Check(OnlyXmlChars(strText), "only XML characters");
    cJSON* pRoot = cJSON_ParseWithLength(strText.data(), strText.size());
    Check(pRoot && cJSON_IsObject(pRoot), "parses back as an object");
    Check(cJSON_GetObjectItemCaseSensitive(pRoot, "action") && cJSON_GetObjectItemCaseSensitive(pRoot, "params"),
          "envelope");
    Check(KeysOrdered(pRoot), "keys in byte order");
    cJSON_Delete(pRoot);
    return 0;
}
