#include "shared/json/KtvJsonFunctions.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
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

// The number text the services expect: "%d" for values in the 32-bit range that are integral, "%.0f" for other
// integral values and "%f" otherwise. Values without a JSON form are written as null.
cJSON* CreateNumberText(double dValue)
{
    if (!std::isfinite(dValue))
        return cJSON_CreateNull();
    char szText[400];
    if (dValue >= INT_MIN && dValue <= INT_MAX &&
        std::fabs(static_cast<double>(static_cast<int>(dValue)) - dValue) <= DBL_EPSILON)
        std::snprintf(szText, sizeof(szText), "%d", static_cast<int>(dValue));
    else if (std::fabs(std::floor(dValue) - dValue) <= DBL_EPSILON)
        std::snprintf(szText, sizeof(szText), "%.0f", dValue);
    else
        std::snprintf(szText, sizeof(szText), "%f", dValue);
    return cJSON_CreateRaw(szText);
}

// nDepth is the nesting the node will have; bNumberText selects the services' number text (raw nodes) over plain
// cJSON numbers. Sets bTooDeep and returns null when a container would nest past the limit.
cJSON* ConvertValue(CKtvVariant const& value, int nDepth, bool bNumberText, bool& bTooDeep);

bool AddMembers(VariantMap const& map, cJSON* pObject, int nDepth, bool bNumberText)
{
    bool bTooDeep = false;
    for (auto const& [strKey, pValue] : map) {
        if (!pValue)
            continue;
        cJSON* pNode = ConvertValue(*pValue, nDepth + 1, bNumberText, bTooDeep);
        if (bTooDeep)
            return false;
        if (pNode)
            cJSON_AddItemToObject(pObject, strKey.c_str(), pNode);
    }
    return true;
}

cJSON* ConvertValue(CKtvVariant const& value, int nDepth, bool bNumberText, bool& bTooDeep)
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
        return bNumberText ? CreateNumberText(value.AsDouble()) : cJSON_CreateNumber(value.AsDouble());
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
            cJSON* pNode = ConvertValue(*pElement, nDepth + 1, bNumberText, bTooDeep);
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
        if (!AddMembers(value.AsMap(), pObject.get(), nDepth, bNumberText)) {
            bTooDeep = true;
            return nullptr;
        }
        return pObject.release();
    }
    default:
        return nullptr; // BYTE, pointers and unknown kinds have no JSON form
    }
}

TKtvString<char> StringifyMap(VariantMap const& map, bool bFormatted)
{
    TKtvString<char> strResult("{}");
    if (map.empty())
        return strResult;
    JsonPtr pRoot(cJSON_CreateObject());
    if (!pRoot || !AddMembers(map, pRoot.get(), 1, true))
        return strResult;
    char* pszText = bFormatted ? cJSON_Print(pRoot.get()) : cJSON_PrintUnformatted(pRoot.get());
    if (pszText) {
        strResult = pszText;
        cJSON_free(pszText);
    }
    return strResult;
}

} // namespace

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
    return AddMembers(mapParameters, pObject, 1, false);
}

cJSON* KtvVariant2JsonObj(CKtvVariant const& value)
{
    bool bTooDeep = false;
    return ConvertValue(value, 1, false, bTooDeep);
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
