// The rags-to-riches climb's definition as the bundle carries it: the sound the game plays on a pick is a file of the
// bundle, and every level above the first enters by an animation that ends with the level in its laid-out place,
// fully shown (a reached level rests where its items are clicked); a tween animation moves each of its children, so
// each such level holds its content in one group; and every picture the objects name is a file of the bundle.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ragstorichesbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

constexpr const char* RAGS_DEFINITION = "app:/assets/games/ragstoriches/ragstoriches-Desktop.rdf.bin";

double Number(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = map.GetFromMap(pszKey);
    return pValue ? pValue->AsDouble() : -1.0;
}

TEST(RagsToRichesGameBundle, ThePicksClickIsABundleFile)
{
    const CKtvObject definition = CBundleDefinitions::Load(RAGS_DEFINITION);
    const auto mapSounds = CBundleDefinitions::FilesById(definition, "sounds");
    const auto it = mapSounds.find("click");
    ASSERT_NE(it, mapSounds.end()) << "no \"click\" among the sounds";
    EXPECT_TRUE(std::filesystem::is_regular_file(CBundleDefinitions::PathOf(it->second))) << it->second;
}

TEST(RagsToRichesGameBundle, EveryLevelAboveTheFirstEntersIntoItsOwnPlace)
{
    const CKtvObject definition = CBundleDefinitions::Load(RAGS_DEFINITION);
    const CKtvVariant game = CBundleDefinitions::Value(definition, "stageGameTypeLandscape");
    const CKtvVariant* pFirst = CBundleDefinitions::FindObject(game, "gameLevel0");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(CBundleDefinitions::Text(*pFirst, "type"), "group") << "the first level shows without entering";
    for (int n = 1; n < 5; ++n) {
        const CKtvVariant* pLevel = CBundleDefinitions::FindObject(game, "gameLevel" + std::to_string(n));
        ASSERT_NE(pLevel, nullptr) << n;
        EXPECT_EQ(CBundleDefinitions::Text(*pLevel, "type"), "tweenanimation") << n;
        EXPECT_EQ(dbread::VectorSize(pLevel->GetFromMap("children")), 1u) << n << ": its content moves as one";
        EXPECT_EQ(Number(*pLevel, "repeat"), 1.0) << n;
        const CKtvVariant* pTweens = pLevel->GetFromMap("tweens");
        ASSERT_GT(dbread::VectorSize(pTweens), 1u) << n;
        const CKtvVariant& last = *dbread::At(*pTweens, dbread::VectorSize(pTweens) - 1);
        EXPECT_EQ(Number(last, "y"), 0.0) << n;
        EXPECT_EQ(Number(last, "alpha"), 1.0) << n;
        EXPECT_NE(Number(*dbread::At(*pTweens, 0), "y"), 0.0) << n << " enters from elsewhere";
    }
}

TEST(RagsToRichesGameBundle, ThePicturesTheLevelsShowAreBundleFiles)
{
    const CKtvObject definition = CBundleDefinitions::Load(RAGS_DEFINITION);
    const auto mapTextures = CBundleDefinitions::FilesById(definition, "textures");
    for (const char* pszId : {"ktvRagsToRiches/itemIndicatorWin", "ktvRagsToRiches/itemIndicatorLoose"})
        EXPECT_EQ(mapTextures.count(pszId), 1u) << pszId;
    CBundleDefinitions::ExpectNamedTexturesAreFiles(definition, "stageGameTypeLandscape");
}

} // namespace

} // namespace ragstorichesbundletest
