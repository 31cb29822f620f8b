/*
 * Resolves paths inside the built bundle, loads its definitions and language files, and searches
 * the resulting variant trees. PathOf maps a client path onto the folder on disk for the loaders,
 * and ForEachObject is the recursive walk that FindObject and ExpectNamedTexturesAreFiles run with
 * their own callbacks. No state is kept between calls. FindObject, Descend and ChildAt return
 * pointers into the tree they were given, so the caller has to keep that tree alive while using
 * the result.
 */
#include "assets/tests/support/CBundleDefinitions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tools/defc/CJsonTextCheck.h"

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
    // Only a leading "app:/" is cut off: "app:/assets/a.bin" and "assets/a.bin" both become
    // Folder() + "/assets/a.bin".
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

// Walks depth first, calling fn for an object before its background, and for the background before
// the children. The references handed to fn point into the value, so they last only as long as it
// does.
void CBundleDefinitions::ForEachObject(const CKtvVariant& value,
                                       const std::function<void(const CKtvVariant&, const std::string&)>& fn,
                                       const std::string& strPath)
{
    if (value.GetType() == CKtvVariant::Type::VECTOR) {
        // A list adds no step to the path, so its elements get the path of the object that holds
        // the list. Null elements are skipped.
        for (const auto& spElement : value.AsVector()) {
            if (spElement)
                ForEachObject(*spElement, fn, strPath);
        }
        return;
    }
    // A map without "type" ends the walk here, so objects nested below it are not reached either.
    if (value.GetType() != CKtvVariant::Type::MAP || !value.KeyExists("type"))
        return;
    const std::string strId = Text(value, "id");
    // An object without an id appears by its type in parentheses: an unnamed "image" below "lobby"
    // gets "/lobby/(image)".
    const std::string strHere = strPath + "/" + (strId.empty() ? "(" + Text(value, "type") + ")" : strId);
    fn(value, strHere);
    if (const CKtvVariant* pBackground = value.GetFromMap("layout_background"))
        ForEachObject(*pBackground, fn, strHere + "/(background)");
    if (const CKtvVariant* pChildren = value.GetFromMap("children"))
        ForEachObject(*pChildren, fn, strHere);
}

std::string CBundleDefinitions::Text(const CKtvVariant& map, const char* pszKey)
{
    // The type is checked before the lookup and again before AsString, so a value that is no map,
    // a missing key and a non-text entry all give the empty text, just as an empty entry does.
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
    // The walk cannot be stopped early, so the pFound test keeps the first match when an id occurs
    // more than once.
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
        // At the last step find gives npos, which min turns into the text's length; nStart then
        // lands one past it and ends the loop. For "3/0" the steps are [0,1) giving 3 and [2,3)
        // giving 0, then nStart is 4 against a size of 3.
        const size_t nEnd = std::min(strPath.find('/', nStart), strPath.size());
        const CKtvVariant* pChildren = dbread::Find(*pObject, "children");
        // stoul throws on a step that does not start with a number, and an empty path counts as
        // one empty step, unlike in Descend.
        const size_t nIndex = std::stoul(strPath.substr(nStart, nEnd - nStart));
        pObject = nIndex < dbread::VectorSize(pChildren) ? dbread::At(*pChildren, nIndex) : nullptr;
        nStart = nEnd + 1;
    }
    return pObject;
}

const CKtvVariant* CBundleDefinitions::Descend(const CKtvVariant& object, const std::string& strPath)
{
    const CKtvVariant* p = &object;
    std::stringstream steps(strPath);
    std::string strStep;
    // An empty path yields no step, so the object itself is returned. An index past the children
    // makes p null, which ends the loop.
    while (p && std::getline(steps, strStep, '/')) {
        const CKtvVariant* pChildren = p->GetFromMap("children");
        const size_t n = std::stoul(strStep);
        p = pChildren && n < pChildren->GetSize() ? pChildren->VectorAt(static_cast<int>(n)) : nullptr;
    }
    return p;
}

std::string CBundleDefinitions::ReadText(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> CBundleDefinitions::LanguageLabels(const char* pszFile)
{
    CKtvObject object;
    std::string strError;
    // EXPECT does not leave the method, so after a failed check the labels are still collected
    // from whatever the object holds.
    EXPECT_TRUE(CJsonTextCheck::Check(ReadText(PathOf(pszFile)), object, strError)) << strError;
    std::vector<std::string> vecLabels;
    CJsonTextCheck::CollectLabels(object, vecLabels);
    return {vecLabels.begin(), vecLabels.end()};
}

std::string CBundleDefinitions::LanguageText(const char* pszFile, const std::string& strLabel)
{
    CKtvObject object;
    std::string strError;
    if (!CJsonTextCheck::Check(ReadText(PathOf(pszFile)), object, strError))
        return {};
    const CKtvVariant::VariantMap* pMap = &object.GetParameters();
    std::stringstream parts(strLabel);
    std::string strPart;
    while (std::getline(parts, strPart, '.')) {
        const auto it = pMap->find(TKtvString<char>(strPart.c_str()));
        if (it == pMap->end() || !it->second)
            return {};
        // Text counts only at the last part of the label, where getline has hit the end of the
        // stream. For "a.b", a text found at "a" gives the empty result because "b" is still
        // unread.
        if (it->second->GetType() == CKtvVariant::Type::STRING)
            return parts.eof() ? std::string(it->second->AsString().c_str()) : std::string();
        if (it->second->GetType() != CKtvVariant::Type::MAP)
            return {};
        pMap = &it->second->AsMap();
    }
    // Reached when the label ends on a map, so a group of labels has no text of its own.
    return {};
}

std::map<std::string, std::string> CBundleDefinitions::FilesById(const CKtvObject& definition, const char* pszList)
{
    std::map<std::string, std::string> map;
    const CKtvVariant list = Value(definition, pszList);
    // The type test in the loop condition makes a missing or non-list entry give an empty map.
    // When records share an id, the last one wins.
    for (size_t i = 0; list.GetType() == CKtvVariant::Type::VECTOR && i < list.GetSize(); ++i)
        map[Text(*list.VectorAt(static_cast<int>(i)), "id")] = Text(*list.VectorAt(static_cast<int>(i)), "file");
    return map;
}

void CBundleDefinitions::ExpectNamedTexturesAreFiles(const CKtvObject& definition, const char* pszLayout)
{
    const auto mapTextures = FilesById(definition, "textures");
    ForEachObject(Value(definition, pszLayout), [&](const CKtvVariant& object, const std::string& strPath) {
        const std::string strTexture = Text(object, "texture");
        if (strTexture.empty())
            return;
        const auto it = mapTextures.find(strTexture);
        // ASSERT returns from the lambda only: it protects the use of the iterator below, and the
        // walk goes on to report the remaining objects.
        ASSERT_NE(it, mapTextures.end()) << pszLayout << " " << strPath << ": " << strTexture;
        EXPECT_TRUE(std::filesystem::is_regular_file(PathOf(it->second))) << it->second;
    });
}

} // namespace ktvbundletest
