// The wheel game's texts as the bundle carries them: every text object sets its size under the key text fields
// read ("font_size"), so that the ticket's and the sectors' lines are drawn at their designed sizes.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace zentrix21textsizesbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

constexpr const char* WHEEL_TEXTS_DEFINITION = "app:/assets/games/zentrix21/zentrix21-Desktop.rdf.bin";

TEST(Zentrix21TextSizesBundle, EveryTextSetsItsSizeUnderTheKeyTextFieldsRead)
{
    const CKtvObject definition = CBundleDefinitions::Load(WHEEL_TEXTS_DEFINITION);
    std::map<std::string, int> mapSizes;
    for (const char* pszStage : {"stageGameTypeLandscape", "stageTypeLayoutLandscape"}) {
        const CKtvVariant stage = CBundleDefinitions::Value(definition, pszStage);
        ASSERT_TRUE(dbread::IsVector(&stage)) << pszStage;
        CBundleDefinitions::ForEachObject(stage, [&](const CKtvVariant& object, const std::string& strPath) {
            if (CBundleDefinitions::Text(object, "type") != "text")
                return;
            EXPECT_EQ(object.GetFromMap("fontSize"), nullptr) << strPath << ": a key text fields do not read";
            EXPECT_EQ(object.GetFromMap("textLangId"), nullptr) << strPath << ": a key text fields do not read";
            if (const CKtvVariant* pSize = object.GetFromMap("font_size"))
                mapSizes[CBundleDefinitions::Text(object, "id")] = dbread::Int(pSize);
        });
    }
    // The ticket's two lines and a sector's big line, at their designed sizes.
    EXPECT_EQ(mapSizes["zx21TextTicketBig"], 32);
    EXPECT_EQ(mapSizes["zx21TextTicketSmall"], 20);
    EXPECT_EQ(mapSizes["zx21WheelSectorAniTextBigLineContent"], 28);
}

} // namespace

} // namespace zentrix21textsizesbundletest
