// The multiplier popup's game-type selector rows: what Initialize refuses, the available rows and their share of
// the list, selection by game tags, the selected row's tags after rebuilds, and how each row is drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopupGameTypeSelectorDataProvider.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

using ktvpokertest::Json;
using Provider = ktvpokerlib::CZentrixBuyInPopupGameTypeSelectorDataProvider;

namespace {

// Any orientation but landscape is portrait.
constexpr auto PORTRAIT = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

// The order of the children has to match the landscape patterns in Configuration: 0 is the
// divider, 1 the background, 2 the logo. The "33%" height is a placeholder that the provider
// replaces by the row's share of the list.
constexpr const char* ROW = R"({"type": "group", "width": 100, "height": "33%", "children": [
    {"type": "image", "width": 100, "height": 1}, {"type": "image", "width": 100, "height": 40},
    {"type": "image", "width": 60, "height": 30}]})";
// In portrait the logo comes first and there is no divider. The share of the list applies to the
// width here, not to the height.
constexpr const char* ROW_PORTRAIT = R"({"type": "group", "width": "33%", "height": 40, "children": [
    {"type": "image", "width": 60, "height": 30}, {"type": "image", "width": 100, "height": 40}]})";

// Without the portrait row the result is still usable, and the provider then falls back to the
// landscape row.
CKtvObject Definitions(bool bPortrait = true)
{
    std::string str = std::string(R"({"gtRowLandscape": )") + ROW;
    if (bPortrait)
        str += std::string(R"(, "gtRowPortrait": )") + ROW_PORTRAIT;
    CKtvVariant value = Json((str + "}").c_str());
    return CKtvObject(&value.AsMap());
}

// strExtra is appended directly after the items, so it has to bring its own leading comma.
std::string Configuration(const std::string& strItems, const std::string& strExtra = "")
{
    // JSON has no hexadecimal numbers, so the ARGB colours are decimal: 4278190097 is 0xFF000011
    // and 4278190318 is 0xFF0000EE for the background, 2164260863 is 0x80FFFFFF and 4294967295 is
    // 0xFFFFFFFF for the logo.
    return R"({"itemObjDefPrefix": "gtRow", "colorItemNormal": 4278190097, "colorItemSelected": 4278190318,
        "colorTextureItemNormal": 2164260863, "colorTextureItemSelected": 4294967295,
        "itemPatterns": {"landscape": {"itemDivider": "0", "background": "1", "imageLogo": "2"},
                         "portrait": {"background": "1", "imageLogo": "0"}},
        "items": )" + strItems + strExtra + "}";
}

// The rows differ on purpose: row 1 contains the tag of row 0, row 2 has an empty tag list, row 3
// has none and row 4 has no logo texture. The tests rely on these positions.
constexpr const char* FIVE_ITEMS = R"([
    {"gameTags": ["a"], "textureLogo": "logoA"},
    {"gameTags": ["a", "b"], "textureLogo": "logoAB"},
    {"gameTags": [], "textureLogo": "logoEmpty"},
    {"textureLogo": "logoNone"},
    {"gameTags": ["c"]}])";

Provider::Tags Tags(const std::vector<const char*>& vec)
{
    Provider::Tags tags;
    for (const char* psz : vec)
        tags.push_back(std::make_shared<CKtvVariant>(psz));
    return tags;
}

// A null entry becomes "(null)", so a faulty result shows up as a failed comparison and not as a
// crash.
std::vector<std::string> Texts(const Provider::Tags& tags)
{
    std::vector<std::string> vec;
    for (const auto& sp : tags)
        vec.push_back(sp ? std::string(sp->ToString().c_str()) : "(null)");
    return vec;
}

// Null for a missing object; otherwise whatever the object returns for the image interface.
libzarn::IImage* ImageOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                    : nullptr;
}

class GameTypeSelectorDataProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Removes the application database that a test may have installed, so that availability
    // filters of a later test do not read it.
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }
    // Initialize and RebuildAvailableItemsList are separate steps, and the rows can be used after
    // the second. A refused configuration gives nullptr, which the callers assert against.
    std::shared_ptr<Provider> Make(const std::string& strConfiguration, bool bPortrait = true)
    {
        // Held in a member because Initialize takes a pointer; a local object would be gone when
        // this method returns.
        m_definitions = Definitions(bPortrait);
        auto spProvider = std::make_shared<Provider>();
        if (!spProvider->Initialize(Json(strConfiguration.c_str()), &m_definitions))
            return nullptr;
        spProvider->RebuildAvailableItemsList();
        return spProvider;
    }
    CKtvObject m_definitions;
};

// The accepted case shows how little is required: a prefix that is a non-empty text and a
// non-empty landscape row under that prefix. Items, colours and patterns may be missing.
TEST_F(GameTypeSelectorDataProviderTest, InitializeRefusesUnusableConfigurations)
{
    const CKtvObject definitions = Definitions();
    const CKtvObject withoutLandscape(&Json(R"({"gtRowPortrait": {"type": "group"}})").AsMap());
    const CKtvObject emptyLandscape(&Json(R"({"gtRowLandscape": {}})").AsMap());
    const struct {
        const char* pszName;
        const char* pszConfiguration;
        const CKtvObject* pDefinitions;
        bool bExpected;
    } cases[] = {
        {"usable", R"({"itemObjDefPrefix": "gtRow"})", &definitions, true},
        {"no definitions", R"({"itemObjDefPrefix": "gtRow"})", nullptr, false},
        {"empty configuration", "{}", &definitions, false},
        {"no prefix", R"({"items": []})", &definitions, false},
        {"empty prefix", R"({"itemObjDefPrefix": ""})", &definitions, false},
        {"prefix not a text", R"({"itemObjDefPrefix": 5})", &definitions, false},
        {"no landscape row", R"({"itemObjDefPrefix": "gtRow"})", &withoutLandscape, false},
        {"empty landscape row", R"({"itemObjDefPrefix": "gtRow"})", &emptyLandscape, false},
    };
    for (const auto& c : cases) {
        // A new provider for a case, so a refusal cannot be hidden by something an earlier
        // Initialize left behind.
        Provider provider;
        EXPECT_EQ(provider.Initialize(Json(c.pszConfiguration), c.pDefinitions), c.bExpected) << c.pszName;
    }
}

// A row matches when its tags are all among the given ones, in whatever order, and the first such
// row wins. For a, b, c that is row 0 with just "a", although row 1 matches two tags. "b" alone
// finds nothing, because row 1 also needs "a".
TEST_F(GameTypeSelectorDataProviderTest, SelectionByGameTags)
{
    auto spProvider = Make(Configuration(FIVE_ITEMS));
    ASSERT_NE(spProvider, nullptr);
    ASSERT_EQ(spProvider->GetCount(), 5);
    const struct {
        std::vector<const char*> vecQueueTags;
        int32_t nExpected;
    } cases[] = {
        {{"a", "b", "c"}, 0}, // the first row wholly within wins over one with more matching tags
        {{"b", "a"}, 0},
        {{"b"}, -1},          // no row's tags are all there; empty and missing tag lists never match
        {{"c", "x"}, 4},
        {{}, -1},
    };
    for (const auto& c : cases) {
        // Starting from 2, which none of the cases expects as a match, shows whether a failed
        // search leaves the selection alone.
        spProvider->SetSelectedItem(2);
        EXPECT_EQ(spProvider->SetSelectedItemByGameTags(Tags(c.vecQueueTags)), c.nExpected);
        EXPECT_EQ(spProvider->GetSelectedItem(), c.nExpected < 0 ? 2 : c.nExpected) << "no match keeps it";
    }
}

TEST_F(GameTypeSelectorDataProviderTest, SelectedTagsAndFilteredRows)
{
    const std::string strItems = R"([
        {"gameTags": ["hidden"], "availabilityFilter": [{"available": false}]},
        {"gameTags": ["x", "turbo"], "availabilityFilter": [{"available": true}]},
        {"gameTags": ["y"]}, {"textureLogo": "noTags"}])";
    auto spProvider = Make(Configuration(strItems));
    ASSERT_NE(spProvider, nullptr);
    EXPECT_EQ(spProvider->GetCount(), 3) << "the failing filter's row is left out";
    // The stale entry proves that a successful call replaces the content of the vector instead of
    // adding to it.
    Provider::Tags tags = Tags({"stale"});
    EXPECT_FALSE(spProvider->GetSelectedItemGameTags(tags)) << "nothing selected";
    EXPECT_EQ(spProvider->SetSelectedItemByGameTags(Tags({"turbo", "x"})), 0) << "positions count available rows";
    ASSERT_TRUE(spProvider->GetSelectedItemGameTags(tags));
    // The tags come back in the order of the configuration, not in that of the search, which named
    // "turbo" first.
    EXPECT_EQ(Texts(tags), (std::vector<std::string>{"x", "turbo"}));
    spProvider->SetSelectedItem(2);
    EXPECT_FALSE(spProvider->GetSelectedItemGameTags(tags)) << "a row without tags";
    // There are three available rows, so 3 is one past the end. The selection may hold such a
    // position, and the getter has to check it.
    spProvider->SetSelectedItem(3);
    EXPECT_FALSE(spProvider->GetSelectedItemGameTags(tags)) << "outside the rows";
}

TEST_F(GameTypeSelectorDataProviderTest, SelectionOutsideTheRowsAfterARebuildGivesNoTags)
{
    // The filter of the third row reads this database, so it must be installed before Make builds
    // the list for the first time.
    auto spDatabase = std::make_shared<ktvpokertest::CConfigAppDatabase>();
    spDatabase->m_mapValues["zentrixOmaha"] = CKtvVariant(true);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    auto spProvider = Make(Configuration(R"([{"gameTags": ["x"]}, {"gameTags": ["y"]}, {"gameTags": ["z"],
        "availabilityFilter": [{"storageType": 2, "storageKey": "zentrixOmaha", "compareResult": true}]}])"));
    ASSERT_NE(spProvider, nullptr);
    ASSERT_EQ(spProvider->GetCount(), 3);
    EXPECT_EQ(spProvider->SetSelectedItemByGameTags(Tags({"z"})), 2);
    Provider::Tags tags;
    ASSERT_TRUE(spProvider->GetSelectedItemGameTags(tags));
    EXPECT_EQ(Texts(tags), (std::vector<std::string>{"z"}));
    spDatabase->m_mapValues["zentrixOmaha"] = CKtvVariant(false);
    // A changed setting takes effect with the rebuild, which evaluates the filters again and drops
    // the third row.
    spProvider->RebuildAvailableItemsList();
    EXPECT_EQ(spProvider->GetCount(), 2);
    // Position 2 now lies outside the two remaining rows. It is kept unadjusted, so the getters
    // for tags and display objects have to check the range themselves.
    EXPECT_EQ(spProvider->GetSelectedItem(), 2) << "a rebuild keeps the selection";
    EXPECT_FALSE(spProvider->GetSelectedItemGameTags(tags));
    EXPECT_EQ(spProvider->GetDisplayObject(2, nullptr), nullptr);
}

// The share is 1 divided by the smaller of the row count and the maximum to fit. That maximum is 3
// when the configuration has none, and values below 1 count as 1, which also avoids a division by
// zero. Five rows give 1/3 by default, 1 with a maximum of 0 or -4, and 1/5 with 10.
TEST_F(GameTypeSelectorDataProviderTest, RowsShareTheListLength)
{
    const struct {
        const char* pszName;
        std::string strItems;
        std::string strExtra;
        float fShare;
    } cases[] = {
        {"five rows, three fit", FIVE_ITEMS, "", 1.0f / 3.0f},
        {"two rows", R"([{"gameTags": ["a"]}, {"gameTags": ["b"]}])", "", 0.5f},
        {"five rows, maximum 0", FIVE_ITEMS, R"(, "maxItemsCountToFit": 0)", 1.0f},
        {"five rows, maximum -4", FIVE_ITEMS, R"(, "maxItemsCountToFit": -4)", 1.0f},
        {"five rows, maximum 10", FIVE_ITEMS, R"(, "maxItemsCountToFit": 10)", 0.2f},
    };
    for (const auto& c : cases) {
        auto spProvider = Make(Configuration(c.strItems, c.strExtra));
        ASSERT_NE(spProvider, nullptr) << c.pszName;
        const auto spRow = spProvider->GetDisplayObject(0, nullptr);
        ASSERT_NE(spRow, nullptr) << c.pszName;
        EXPECT_FLOAT_EQ(spRow->GetLayoutParams()->m_fHeightFraction, c.fShare) << c.pszName;
    }
}

TEST_F(GameTypeSelectorDataProviderTest, RowsShowDividerColoursAndLogoByPositionAndSelection)
{
    auto spProvider = Make(Configuration(FIVE_ITEMS));
    ASSERT_NE(spProvider, nullptr);
    spProvider->SetSelectedItem(1);
    EXPECT_EQ(spProvider->GetDisplayObject(-1, nullptr), nullptr);
    EXPECT_EQ(spProvider->GetDisplayObject(5, nullptr), nullptr);
    std::shared_ptr<libzarn::IDisplayObject> spRecycled;
    // The row object of one position is handed in for the next, so whatever the provider does not
    // set again would show through from the row before.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const auto spRow = spProvider->GetDisplayObject(n, spRecycled);
        ASSERT_NE(spRow, nullptr);
        if (spRecycled) {
            EXPECT_EQ(spRow, spRecycled) << "a recycled row is filled again";
        }
        const bool bSelected = n == 1;
        // The divider separates a row from the one before it, so the first row hides it.
        EXPECT_EQ(libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "0")->GetVisible(), n != 0);
        EXPECT_EQ(libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "1")->GetColor().m_uARGB,
                  bSelected ? 0xFF0000EEu : 0xFF000011u);
        const auto spLogo = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "2");
        EXPECT_EQ(spLogo->GetColor().m_uARGB, bSelected ? 0xFFFFFFFFu : 0x80FFFFFFu);
        // Logos of unselected rows are drawn in black and white; row 1 is the selected one and
        // keeps its colours.
        EXPECT_EQ(ImageOf(spLogo)->GetBlackWhiteState(), !bSelected);
        std::string strTexture;
        ImageOf(spLogo)->GetTextureName(strTexture);
        const char* const apszLogos[] = {"logoA", "logoAB", "logoEmpty", "logoNone", ""};
        // Row 4 has no texture of its own and receives the object that showed "logoNone", so the
        // name must be emptied explicitly.
        EXPECT_EQ(strTexture, apszLogos[n]) << "no logo texture clears it";
        spRecycled = spRow;
    }
}

TEST_F(GameTypeSelectorDataProviderTest, PortraitRowsUseTheirOwnOrTheLandscapeDefinition)
{
    for (const bool bPortrait : {true, false}) {
        SCOPED_TRACE(bPortrait);
        auto spProvider = Make(Configuration(FIVE_ITEMS), bPortrait);
        ASSERT_NE(spProvider, nullptr);
        // The provider starts in landscape, so this reports no change, while the switch to
        // portrait does.
        EXPECT_FALSE(spProvider->NotifyOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
        EXPECT_TRUE(spProvider->NotifyOrientationChanged(PORTRAIT));
        const auto spRow = spProvider->GetDisplayObject(0, nullptr);
        ASSERT_NE(spRow, nullptr);
        // Two children show that the portrait definition was used, three that the landscape one
        // stood in for it.
        EXPECT_EQ(spRow->GetChildrenCount(), bPortrait ? 2 : 3);
        // In portrait the rows lie side by side, so the share goes to the width, even when the
        // landscape row with its fixed width of 100 is used.
        EXPECT_FLOAT_EQ(spRow->GetLayoutParams()->m_fWidthFraction, 1.0f / 3.0f);
        // Portrait patterns: the logo is the first child, the background the second.
        const auto spLogo = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "0");
        std::string strTexture;
        ImageOf(spLogo)->GetTextureName(strTexture);
        // The portrait patterns also apply to the landscape fallback, so its first child, the
        // divider in landscape, carries the logo here.
        EXPECT_EQ(strTexture, "logoA");
    }
}

} // namespace
