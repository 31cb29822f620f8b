#include "shared/json/KtvJsonFunctions.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

using Type = CKtvVariant::Type;
using VariantMap = CKtvVariant::VariantMap;
using VariantVector = CKtvVariant::VariantVector;

struct SJsonDeleter
{
    void operator()(cJSON* pNode) const { cJSON_Delete(pNode); }
};
using JsonPtr = std::unique_ptr<cJSON, SJsonDeleter>;

// cJSON_Parse records the error position of every call in one process-wide variable; parsing under this lock keeps
// parses on different threads from racing on it.
std::mutex& ParseMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

bool BuildArray(cJSON const* pFirst, VariantVector& vecOut, int nDepth);

// The members of an object node (or the node and its siblings when it is no object) into a map, with the object's
// own rules: a repeated name is replaced, except that an object member never replaces an earlier value; members
// without a name are dropped. nDepth is the nesting of the object being walked.
bool BuildMembers(cJSON const* pNode, VariantMap& mapOut, int nDepth)
{
    if (!pNode)
        return true;
    cJSON const* pMember = pNode->type == cJSON_Object ? pNode->child : pNode;
    for (; pMember; pMember = pMember->next) {
        char const* pszName = pMember->string;
        if (!pszName || !*pszName)
            continue;
        std::shared_ptr<CKtvVariant> pValue;
        switch (pMember->type) {
        case cJSON_False:
        case cJSON_True:
            pValue = std::make_shared<CKtvVariant>(pMember->type == cJSON_True);
            break;
        case cJSON_NULL:
            pValue = std::make_shared<CKtvVariant>();
            break;
        case cJSON_Number:
            pValue = std::make_shared<CKtvVariant>(pMember->valuedouble);
            break;
        case cJSON_String:
            pValue = std::make_shared<CKtvVariant>(pMember->valuestring ? pMember->valuestring : "");
            break;
        case cJSON_Array: {
            if (nDepth >= KTV_JSON_MAX_NESTING)
                return false;
            VariantVector vec;
            if (!BuildArray(pMember->child, vec, nDepth + 1))
                return false;
            pValue = std::make_shared<CKtvVariant>(std::move(vec));
            break;
        }
        case cJSON_Object: {
            // The earlier value of the name stays, so the child is built only for a new name.
            auto const [it, bInserted] = mapOut.try_emplace(TKtvString<char>(pszName));
            if (!bInserted)
                continue;
            VariantMap mapChild;
            if (nDepth >= KTV_JSON_MAX_NESTING || !BuildMembers(pMember, mapChild, nDepth + 1))
                return false;
            it->second = std::make_shared<CKtvVariant>(std::move(mapChild));
            continue;
        }
        default:
            continue; // raw nodes and reference flags have no variant form
        }
        mapOut.insert_or_assign(TKtvString<char>(pszName), std::move(pValue));
    }
    return true;
}

// The elements from pFirst on; nDepth is the nesting of the array being walked.
bool BuildArray(cJSON const* pFirst, VariantVector& vecOut, int nDepth)
{
    for (cJSON const* pElement = pFirst; pElement; pElement = pElement->next) {
        switch (pElement->type) {
        case cJSON_False:
        case cJSON_True:
            vecOut.push_back(std::make_shared<CKtvVariant>(pElement->type == cJSON_True));
            break;
        case cJSON_NULL:
            vecOut.push_back(std::make_shared<CKtvVariant>());
            break;
        case cJSON_Number:
            vecOut.push_back(std::make_shared<CKtvVariant>(pElement->valuedouble));
            break;
        case cJSON_String:
            vecOut.push_back(std::make_shared<CKtvVariant>(pElement->valuestring ? pElement->valuestring : ""));
            break;
        case cJSON_Array: {
            if (nDepth >= KTV_JSON_MAX_NESTING)
                return false;
            VariantVector vec;
            if (!BuildArray(pElement->child, vec, nDepth + 1))
                return false;
            vecOut.push_back(std::make_shared<CKtvVariant>(std::move(vec)));
            break;
        }
        case cJSON_Object: {
            if (nDepth >= KTV_JSON_MAX_NESTING)
                return false;
            VariantMap map;
            if (!BuildMembers(pElement, map, nDepth + 1))
                return false;
            vecOut.push_back(std::make_shared<CKtvVariant>(std::move(map)));
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// nDepth is the nesting the node will have. Sets bTooDeep and returns null when a container would nest past the
// limit.
cJSON* ConvertValue(CKtvVariant const& value, int nDepth, bool& bTooDeep);

bool AddMembers(VariantMap const& map, cJSON* pObject, int nDepth)
{
    bool bTooDeep = false;
    for (auto const& [strKey, pValue] : map) {
        if (!pValue)
            continue;
        cJSON* pNode = ConvertValue(*pValue, nDepth + 1, bTooDeep);
        if (bTooDeep)
            return false;
        if (pNode)
            cJSON_AddItemToObject(pObject, strKey.c_str(), pNode);
    }
    return true;
}

cJSON* ConvertValue(CKtvVariant const& value, int nDepth, bool& bTooDeep)
{
    switch (value.GetType()) {
    case Type::NONE:
        return cJSON_CreateNull();
    case Type::INT16:
    case Type::UINT16:
    case Type::INT:
    case Type::UINT:
    case Type::INT64:
    case Type::UINT64:
    case Type::FLOAT:
    case Type::DOUBLE:
        return cJSON_CreateNumber(value.AsDouble());
    case Type::BOOL:
        return cJSON_CreateBool(value.AsBool());
    case Type::STRING:
        return cJSON_CreateString(value.AsString().c_str());
    case Type::VECTOR: {
        if (nDepth > KTV_JSON_MAX_NESTING) {
            bTooDeep = true;
            return nullptr;
        }
        JsonPtr pArray(cJSON_CreateArray());
        for (auto const& pElement : value.AsVector()) {
            if (!pElement)
                continue;
            cJSON* pNode = ConvertValue(*pElement, nDepth + 1, bTooDeep);
            if (bTooDeep)
                return nullptr;
            if (pNode)
                cJSON_AddItemToArray(pArray.get(), pNode);
        }
        return pArray.release();
    }
    case Type::MAP: {
        if (nDepth > KTV_JSON_MAX_NESTING) {
            bTooDeep = true;
            return nullptr;
        }
        JsonPtr pObject(cJSON_CreateObject());
        if (!AddMembers(value.AsMap(), pObject.get(), nDepth)) {
            bTooDeep = true;
            return nullptr;
        }
        return pObject.release();
    }
    default:
        return nullptr; // BYTE, pointers and unknown kinds have no JSON form
    }
}

// ---- JSON text -------------------------------------------------------------------------------------------------
// Written here rather than by cJSON, whose texts end at a zero byte and which copies any bytes as they are: a text
// or key with a zero byte would be cut (two keys then becoming one), and invalid UTF-8 would make invalid JSON.
// The layout is cJSON's: formatted objects put each member on a line indented by tabs, arrays stay on one line.

bool HasJsonForm(std::shared_ptr<CKtvVariant> const& pValue)
{
    if (!pValue)
        return false;
    switch (pValue->GetType()) {
    case Type::NONE:
    case Type::INT16:
    case Type::UINT16:
    case Type::INT:
    case Type::UINT:
    case Type::INT64:
    case Type::UINT64:
    case Type::FLOAT:
    case Type::DOUBLE:
    case Type::BOOL:
    case Type::STRING:
    case Type::VECTOR:
    case Type::MAP:
        return true;
    default:
        return false;
    }
}

// Length of the well-formed UTF-8 sequence at p (at most nLeft bytes), or 0 when none starts there; *pnBad then
// holds how many bytes make up the ill-formed part that one replacement character stands for.
size_t Utf8SequenceLength(unsigned char const* p, size_t nLeft, size_t* pnBad)
{
    unsigned char const c = p[0];
    size_t nLength = 0;
    unsigned char nLow = 0x80, nHigh = 0xBF; // the allowed range of the second byte
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        nLength = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLength = 3;
        if (c == 0xE0)
            nLow = 0xA0; // no overlong forms
        else if (c == 0xED)
            nHigh = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLength = 4;
        if (c == 0xF0)
            nLow = 0x90;
        else if (c == 0xF4)
            nHigh = 0x8F; // nothing beyond U+10FFFF
    } else {
        *pnBad = 1;
        return 0;
    }
    for (size_t i = 1; i < nLength; ++i) {
        unsigned char const lo = i == 1 ? nLow : 0x80;
        unsigned char const hi = i == 1 ? nHigh : 0xBF;
        if (i >= nLeft || p[i] < lo || p[i] > hi) {
            *pnBad = i;
            return 0;
        }
    }
    return nLength;
}

// bBadText is set when the text holds a zero byte or ill-formed UTF-8.
void AppendQuoted(std::string& out, TKtvString<char> const& strText, bool& bBadText)
{
    static char const s_hex[] = "0123456789abcdef";
    auto const* p = reinterpret_cast<unsigned char const*>(strText.data());
    size_t const n = strText.size();
    out.push_back('"');
    for (size_t i = 0; i < n;) {
        unsigned char const c = p[i];
        if (c >= 0x80) {
            size_t nBad = 0;
            size_t const nLength = Utf8SequenceLength(p + i, n - i, &nBad);
            if (nLength == 0) {
                out += "\xEF\xBF\xBD"; // U+FFFD REPLACEMENT CHARACTER
                i += nBad;
                bBadText = true;
            } else {
                out.append(reinterpret_cast<char const*>(p + i), nLength);
                i += nLength;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                bBadText = bBadText || c == 0;
                out += "\\u00";
                out.push_back(s_hex[c >> 4]);
                out.push_back(s_hex[c & 0xF]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

// The number text the services expect: integers exactly, "%d" for reals that are integral and in the 32-bit range,
// "%.0f" for other integral reals and "%f" otherwise. Reals that are not finite are written as null.
void AppendNumber(std::string& out, CKtvVariant const& value)
{
    char szText[400];
    Type const eType = value.GetType();
    if (eType == Type::UINT64 || eType == Type::UINT) {
        std::snprintf(szText, sizeof(szText), "%llu", value.AsUInt64());
    } else if (eType != Type::FLOAT && eType != Type::DOUBLE) {
        std::snprintf(szText, sizeof(szText), "%lld", value.AsInt64());
    } else {
        double const dValue = value.AsDouble();
        if (!std::isfinite(dValue))
            std::snprintf(szText, sizeof(szText), "null");
        else if (dValue >= INT_MIN && dValue <= INT_MAX &&
                 std::fabs(static_cast<double>(static_cast<int>(dValue)) - dValue) <= DBL_EPSILON)
            std::snprintf(szText, sizeof(szText), "%d", static_cast<int>(dValue));
        else if (std::fabs(std::floor(dValue) - dValue) <= DBL_EPSILON)
            std::snprintf(szText, sizeof(szText), "%.0f", dValue);
        else
            std::snprintf(szText, sizeof(szText), "%f", dValue);
    }
    out += szText;
}

void AppendTabs(std::string& out, int nCount)
{
    out.append(static_cast<size_t>(std::max(nCount, 0)), '\t');
}

bool AppendValue(std::string& out, CKtvVariant const& value, int nDepth, bool bFormatted, bool& bBadText);

// nDepth is the nesting of the object itself (the top-level object is 1). bBadText is set when a name or text holds
// a zero byte or ill-formed UTF-8, also the name of a member left out for having no JSON form.
bool AppendObject(std::string& out, VariantMap const& map, int nDepth, bool bFormatted, bool& bBadText)
{
    if (nDepth > KTV_JSON_MAX_NESTING)
        return false;
    out.push_back('{');
    if (bFormatted)
        out.push_back('\n');
    bool bFirst = true;
    for (auto const& [strKey, pValue] : map) {
        // A name that is not UTF-8 cannot be written as it is, and a replaced one could collide with another.
        bool const bName = KtvJsonIsValidUtf8(strKey);
        if (!HasJsonForm(pValue) || !bName) {
            bBadText = bBadText || !bName || strKey.find('\0') != TKtvString<char>::npos;
            continue;
        }
        if (!bFirst)
            out += bFormatted ? ",\n" : ",";
        bFirst = false;
        if (bFormatted)
            AppendTabs(out, nDepth);
        AppendQuoted(out, strKey, bBadText);
        out += bFormatted ? ":\t" : ":";
        if (!AppendValue(out, *pValue, nDepth + 1, bFormatted, bBadText))
            return false;
    }
    if (bFormatted) {
        if (!bFirst)
            out.push_back('\n');
        AppendTabs(out, nDepth - 1);
    }
    out.push_back('}');
    return true;
}

bool AppendValue(std::string& out, CKtvVariant const& value, int nDepth, bool bFormatted, bool& bBadText)
{
    switch (value.GetType()) {
    case Type::NONE:
        out += "null";
        return true;
    case Type::BOOL:
        out += value.AsBool() ? "true" : "false";
        return true;
    case Type::STRING:
        AppendQuoted(out, value.AsString(), bBadText);
        return true;
    case Type::VECTOR: {
        if (nDepth > KTV_JSON_MAX_NESTING)
            return false;
        out.push_back('[');
        bool bFirst = true;
        for (auto const& pElement : value.AsVector()) {
            if (!HasJsonForm(pElement))
                continue;
            if (!bFirst)
                out += bFormatted ? ", " : ",";
            bFirst = false;
            if (!AppendValue(out, *pElement, nDepth + 1, bFormatted, bBadText))
                return false;
        }
        out.push_back(']');
        return true;
    }
    case Type::MAP:
        return AppendObject(out, value.AsMap(), nDepth, bFormatted, bBadText);
    default:
        AppendNumber(out, value);
        return true;
    }
}

TKtvString<char> StringifyMap(VariantMap const& map, bool bFormatted)
{
    if (map.empty())
        return TKtvString<char>("{}");
    std::string strText;
    bool bBadText = false;
    if (!AppendObject(strText, map, 1, bFormatted, bBadText))
        return TKtvString<char>("{}");
    return TKtvString<char>(strText);
}

} // namespace

bool KtvJsonIsValidUtf8(TKtvString<char> const& strText)
{
    auto const* p = reinterpret_cast<unsigned char const*>(strText.data());
    size_t const n = strText.size();
    for (size_t i = 0; i < n;) {
        size_t nBad = 0;
        size_t const nLength = Utf8SequenceLength(p + i, n - i, &nBad);
        if (nLength == 0)
            return false;
        i += nLength;
    }
    return true;
}

CKtvObject KtvJsonParse(char const* pszText)
{
    if (!pszText)
        return CKtvObject();
    JsonPtr pRoot;
    {
        std::lock_guard<std::mutex> lock(ParseMutex());
        pRoot.reset(cJSON_Parse(pszText));
    }
    return KtvCreateObject(pRoot.get());
}

CKtvObject KtvJsonParse(TKtvString<char> const& strText)
{
    return KtvJsonParse(strText.c_str());
}

TKtvString<char> KtvJsonStringify(CKtvObject const& object, bool bFormatted)
{
    return StringifyMap(object.GetParameters(), bFormatted);
}

bool KtvJsonStringifyStrict(CKtvObject const& object, TKtvString<char>& strOut)
{
    std::string strText;
    bool bBadText = false;
    if (!AppendObject(strText, object.GetParameters(), 1, false, bBadText) || bBadText) {
        strOut.clear();
        return false;
    }
    strOut = TKtvString<char>(std::move(strText));
    return true;
}

TKtvString<char> KtvJsonStringify(CKtvVariant const& value, bool bFormatted)
{
    if (value.GetType() != Type::MAP)
        return TKtvString<char>("{}");
    return StringifyMap(value.AsMap(), bFormatted);
}

bool KtvJsonSerialize(CKtvObject::ParameterMap const& mapParameters, cJSON* pObject)
{
    if (!pObject)
        return false;
    return AddMembers(mapParameters, pObject, 1);
}

cJSON* KtvVariant2JsonObj(CKtvVariant const& value)
{
    bool bTooDeep = false;
    return ConvertValue(value, 1, bTooDeep);
}

CKtvObject KtvCreateObject(cJSON const* pNode)
{
    VariantMap map;
    CKtvObject object;
    if (BuildMembers(pNode, map, 1))
        object.Copy(map);
    return object;
}

CKtvVariant::VariantVector KtvCreateArray(cJSON const* pFirstElement)
{
    VariantVector vec;
    if (!BuildArray(pFirstElement, vec, 1))
        vec.clear();
    return vec;
}
