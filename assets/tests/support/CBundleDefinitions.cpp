#include "assets/tests/support/CBundleDefinitions.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvbundletest {

std::string CBundleDefinitions::Folder()
{
    return KTV_BUNDLE_DIR;
}

std::string CBundleDefinitions::PathOf(const std::string& strAppPath)
{
    const std::string strScheme = "app:/";
    const std::string strRelative =
        strAppPath.compare(0, strScheme.size(), strScheme) == 0 ? strAppPath.substr(strScheme.size()) : strAppPath;
    return Folder() + "/" + strRelative;
}

CKtvObject CBundleDefinitions::Load(const std::string& strAppPath)
{
    CKtvObject object;
    object.Deserialize(TKtvString<char>(PathOf(strAppPath).c_str()));
    return object;
}

void CBundleDefinitions::ForEachObject(const CKtvVariant& value,
                                       const std::function<void(const CKtvVariant&, const std::string&)>& fn,
                                       const std::string& strPath)
{
    if (value.GetType() == CKtvVariant::Type::VECTOR) {
        for (const auto& spElement : value.AsVector()) {
            if (spElement)
                ForEachObject(*spElement, fn, strPath);
        }
        return;
    }
    if (value.GetType() != CKtvVariant::Type::MAP || !value.KeyExists("type"))
        return;
    const std::string strId = Text(value, "id");
    const std::string strHere = strPath + "/" + (strId.empty() ? "(" + Text(value, "type") + ")" : strId);
    fn(value, strHere);
    if (const CKtvVariant* pBackground = value.GetFromMap("layout_background"))
        ForEachObject(*pBackground, fn, strHere + "/(background)");
    if (const CKtvVariant* pChildren = value.GetFromMap("children"))
        ForEachObject(*pChildren, fn, strHere);
}

std::string CBundleDefinitions::Text(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* p = map.GetType() == CKtvVariant::Type::MAP ? map.GetFromMap(pszKey) : nullptr;
    return p && p->GetType() == CKtvVariant::Type::STRING ? std::string(p->AsString().c_str()) : std::string();
}

CKtvVariant CBundleDefinitions::Value(const CKtvObject& definition, const char* pszKey)
{
    CKtvVariant value;
    definition.GetParameter(pszKey, value);
    return value;
}

const CKtvVariant* CBundleDefinitions::FindObject(const CKtvVariant& layout, const std::string& strId)
{
    const CKtvVariant* pFound = nullptr;
    ForEachObject(layout, [&](const CKtvVariant& o, const std::string&) {
        if (!pFound && Text(o, "id") == strId)
            pFound = &o;
    });
    return pFound;
}

const CKtvVariant* CBundleDefinitions::ChildAt(const CKtvVariant& object, const std::string& strPath)
{
    namespace dbread = ktvpokerlib::dbread;
    const CKtvVariant* pObject = &object;
    size_t nStart = 0;
    while (pObject && nStart <= strPath.size()) {
        const size_t nEnd = std::min(strPath.find('/', nStart), strPath.size());
        const CKtvVariant* pChildren = dbread::Find(*pObject, "children");
        const size_t nIndex = std::stoul(strPath.substr(nStart, nEnd - nStart));
        pObject = nIndex < dbread::VectorSize(pChildren) ? dbread::At(*pChildren, nIndex) : nullptr;
        nStart = nEnd + 1;
    }
    return pObject;
}

} // namespace ktvbundletest
