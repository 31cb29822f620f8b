// The promo games' definitions as the bundle carries them use only keys their readers take: a tween key's
// "scale" is a floating value (the tween reader makes no key of an integer, so a popup or ticket would stay at its
// first key's size), and a text's "align" is made of the text field's own words (any other word leaves the text at
// the left).

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace promogamedefinitionkeysbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

constexpr const char* GAMES[] = {
    "app:/assets/games/zentrix21/zentrix21-Desktop.rdf.bin",
    "app:/assets/games/mysteryspin/mysterySpin-Desktop.rdf.bin",
    "app:/assets/games/penalty/penalty-Desktop.rdf.bin",
    "app:/assets/games/ragstoriches/ragstoriches-Desktop.rdf.bin",
};

// Every map below the value, with the chain of keys and indexes above it.
void ForEachMap(const CKtvVariant& value, const std::string& strPath,
                const std::function<void(const CKtvVariant& map, const std::string& strPath)>& fn)
{
    if (dbread::IsMap(&value)) {
        fn(value, strPath);
        for (const auto& [strKey, spChild] : value.AsMap())
            if (spChild)
                ForEachMap(*spChild, strPath + "/" + std::string(strKey), fn);
    } else if (dbread::IsVector(&value)) {
        const auto& vecItems = value.AsVector();
        for (size_t i = 0; i < vecItems.size(); ++i)
            if (vecItems[i])
                ForEachMap(*vecItems[i], strPath + "/" + std::to_string(i), fn);
    }
}

TEST(PromoGameDefinitionKeysBundle, TweenScalesAreFloatingAndTextAlignmentsAreKnownWords)
{
    const std::set<std::string> setAlignWords = {"left", "top", "hcenter", "right", "bottom", "vcenter", "hjustify"};
    for (const char* pszGame : GAMES) {
        SCOPED_TRACE(pszGame);
        const CKtvObject definition = CBundleDefinitions::Load(pszGame);
        ASSERT_FALSE(definition.GetParameters().empty());
        size_t nTweenScales = 0;
        for (const auto& [strName, spValue] : definition.GetParameters()) {
            if (!spValue)
                continue;
            ForEachMap(*spValue, std::string(strName), [&](const CKtvVariant& map, const std::string& strPath) {
                const CKtvVariant* pScale = map.GetFromMap("scale");
                if (map.GetFromMap("time") && pScale && !dbread::IsVector(pScale)) {
                    ++nTweenScales;
                    EXPECT_TRUE(pScale->GetType() == CKtvVariant::Type::FLOAT ||
                                pScale->GetType() == CKtvVariant::Type::DOUBLE)
                        << strPath << ": a tween key's scale that is no floating value";
                }
                if (CBundleDefinitions::Text(map, "type") == "text" && map.GetFromMap("align")) {
                    std::stringstream words(CBundleDefinitions::Text(map, "align"));
                    for (std::string strWord; std::getline(words, strWord, '|');)
                        EXPECT_EQ(setAlignWords.count(strWord), 1u) << strPath << ": align word \"" << strWord << "\"";
                }
            });
        }
        EXPECT_GT(nTweenScales, 0u) << "the game scales its animations";
    }
}

} // namespace

} // namespace promogamedefinitionkeysbundletest
