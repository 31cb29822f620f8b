// The pager strip's tab provider: what Initialize refuses, the colour precedence, index paths from the block or
// the item view's tag, the label, image, full image and highlight of a tab by selection, and the subclass hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"

using ktvpokerlib::CKtvGenericPagerStripDataProvider;
using ktvpokertest::CViewHarnessModule;

namespace {

// A tab: label, image, full image, highlight, and a second label and image that only its tag names.
constexpr const char* TAB_VIEW = R"({"type": "group", "width": 80, "height": 30,
    "tag": {"childrenPatterns": {"text": "4", "image": "5"}},
    "children": [{"type": "text", "width": 60, "height": 20}, {"type": "image", "width": 20, "height": 20},
                 {"type": "image", "width": 80, "height": 30}, {"type": "group", "width": 80, "height": 2},
                 {"type": "text", "width": 60, "height": 20}, {"type": "image", "width": 20, "height": 20}]})";

// These paths lead to the first four children of TAB_VIEW, while its tag names children 4 and 5.
// As the two sources never share a child, a test can tell from the filled child which one was
// used.
constexpr const char* BLOCK_PATTERNS = R"({"landscape": {"text": "0", "image": "1", "imageFull": "2",
                                                         "highlight": "3"}})";

// Position by position: a key together with a text, a text with a texture, an empty map, a key
// that no test translates, and a number. The number still counts as a tab, so GetCount gives 5.
constexpr const char* PAGER_ITEMS = R"([{"langId": "tab.cash", "text": "Cash!"}, {"text": "Tournaments",
    "texture": "tabTour"}, {}, {"langId": "tab.missing"}, 5])";

// An empty strColors or a null pszPatterns leaves its key out altogether, which is different from
// an empty value. The keys begin with "tabs", the prefix that the tests pass to Initialize.
std::string PagerDefinitions(const std::string& strColors, const char* pszPatterns = BLOCK_PATTERNS, bool bPortrait = true)
{
    std::string str = R"({"tabsDataProviderConfig": {"items": )" + std::string(PAGER_ITEMS);
    if (!strColors.empty())
        str += R"(, "colors": )" + strColors;
    if (pszPatterns)
        str += R"(, "childrenPatterns": )" + std::string(pszPatterns);
    // The leading brace closes the configuration block, so colours and patterns have to be added
    // before this line and the item views after it.
    str += R"(}, "tabsDataProviderItemLandscape": )" + std::string(TAB_VIEW);
    if (bPortrait)
        str += R"(, "tabsDataProviderItemPortrait": )" + std::string(TAB_VIEW);
    return str + "}";
}

// Hooks that answer for chosen positions.
class CHookedProvider : public CKtvGenericPagerStripDataProvider {
public:
    // strOut is written for every position, but true is returned for position 2 alone, which is
    // the empty map in PAGER_ITEMS. The return value, not the content of strOut, says whether the
    // hook has an answer.
    bool GetTextForPosition(int nPosition, TKtvString<char>& strOut) override
    {
        strOut = "hook" + std::to_string(nPosition);
        return nPosition == 2;
    }
    bool GetTextureIdForPosition(int nPosition, TKtvString<char>& strOut) override
    {
        strOut = "hookTexture";
        return nPosition == 2;
    }
    bool GetHighlightColorForPosition(int, libzarn::SColor& colorOut) override
    {
        colorOut = 0xff00ff00;
        return true;
    }
    // Answers for position 4, the entry that is a number, so the full image there can come from
    // nowhere but this hook.
    bool GetFullImageTextureIdForPosition(int nPosition, TKtvString<char>& strOut) override
    {
        strOut = "fullTexture";
        return nPosition == 4;
    }
};

class PagerStripDataProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The device type is set through a static call and would otherwise carry over into the tests
    // that follow.
    void TearDown() override { libzarn::CDevice::SetDeviceTypeForTesting(0); }

    // Returns a raw pointer into the view, so the caller must keep spView alive while using it.
    // The helpers below use the result unchecked and therefore need a path that exists in
    // TAB_VIEW.
    static libzarn::IDisplayObject* Child(const std::shared_ptr<libzarn::IDisplayObject>& spView, const char* pszPath)
    {
        return libzarn::CDisplayObject::GetChildByIndexPattern(spView.get(), pszPath).get();
    }
    static std::string Text(const std::shared_ptr<libzarn::IDisplayObject>& spView, const char* pszPath)
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Child(spView, pszPath)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return std::string(pField->GetText());
    }
    static uint32_t FontColor(const std::shared_ptr<libzarn::IDisplayObject>& spView, const char* pszPath)
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            Child(spView, pszPath)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField->GetFontColor().m_uARGB;
    }
    static std::string Texture(const std::shared_ptr<libzarn::IDisplayObject>& spView, const char* pszPath)
    {
        auto* pImage = static_cast<libzarn::IImage*>(
            Child(spView, pszPath)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        std::string strName;
        pImage->GetTextureName(strName);
        return strName;
    }
    static bool Visible(const std::shared_ptr<libzarn::IDisplayObject>& spView, const char* pszPath)
    {
        return Child(spView, pszPath)->GetVisible();
    }
};

TEST_F(PagerStripDataProviderTest, InitializeRefusesIncompleteDefinitionsAndASecondCall)
{
    struct SCase {
        const char* pszWhat;
        std::string strDefinitions;
        const char* pszPrefix;
        // In these rows 0 stands for the desktop and 3 for a touch device. The portrait view may
        // be absent on the first and is required on the second.
        int nDeviceType;
        bool bExpected;
    } const cases[] = {
        {"complete", PagerDefinitions(""), "tabs", 0, true},
        {"empty prefix", PagerDefinitions(""), "", 0, false},
        {"other prefix", PagerDefinitions(""), "other", 0, false},
        {"no configuration block", R"({"tabsDataProviderItemLandscape": {"type": "group"}})", "tabs", 0, false},
        {"no landscape item", R"({"tabsDataProviderConfig": {}, "tabsDataProviderItemPortrait": {"type": "group"}})",
         "tabs", 0, false},
        {"an empty landscape item", R"({"tabsDataProviderConfig": {}, "tabsDataProviderItemLandscape": {}})", "tabs", 0,
         false},
        {"no portrait item on the desktop", PagerDefinitions("", BLOCK_PATTERNS, false), "tabs", 0, true},
        {"no portrait item on a touch device", PagerDefinitions("", BLOCK_PATTERNS, false), "tabs", 3, false},
        {"a portrait item on a touch device", PagerDefinitions(""), "tabs", 3, true},
    };
    for (const SCase& c : cases) {
        // Has to come before Initialize, because the demand for a portrait view depends on the
        // device type.
        libzarn::CDevice::SetDeviceTypeForTesting(c.nDeviceType);
        CKtvObject definitions = CViewHarnessModule::Definitions(c.strDefinitions);
        CKtvGenericPagerStripDataProvider provider;
        EXPECT_EQ(provider.Initialize(&definitions, c.pszPrefix), c.bExpected) << c.pszWhat;
    }
    // The last row leaves the touch type set; the checks below are meant for the desktop.
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    CKtvObject definitions = CViewHarnessModule::Definitions(PagerDefinitions(R"({"itemNormal": 4278190335})"));
    CKtvGenericPagerStripDataProvider provider;
    // A refused call does not use up the single Initialize: the same provider accepts the valid
    // definitions right after it.
    EXPECT_FALSE(provider.Initialize(nullptr, "tabs"));
    ASSERT_TRUE(provider.Initialize(&definitions, "tabs"));
    EXPECT_EQ(provider.GetCount(), 5);
    // Both definitions hold five items, so the count cannot tell them apart. The colour can:
    // 4278190335 is 0xff0000ff and 4278255360 is 0xff00ff00.
    CKtvObject other = CViewHarnessModule::Definitions(PagerDefinitions(R"({"itemNormal": 4278255360})"));
    EXPECT_FALSE(provider.Initialize(&other, "tabs")) << "a second call";
    EXPECT_EQ(provider.GetCount(), 5);
    EXPECT_EQ(provider.GetTextNormalColor().m_uARGB, 0xff0000ffu) << "nothing of the second call is taken";
}

// The normal text colour is itemNormal or grey; the selected one is itemSelected, then itemNormal,
// then white. The normal image colour is imageMainNormal, then itemNormal, then grey. For the
// selected image imageMainSelected comes first, and itemSelected goes before imageMainNormal: with
// red for itemSelected and green for imageMainNormal, the fifth row expects red.
TEST_F(PagerStripDataProviderTest, ColoursFollowTheirPrecedence)
{
    struct SCase {
        // JSON has no hexadecimal numbers, so the ARGB values are in decimal: 4294901760 is
        // 0xffff0000 and 4278190080 is 0xff000000. A value that is no number, such as "red", is
        // treated as absent and the default applies.
        const char* pszColors;
        uint32_t uTextNormal, uTextSelected, uImageNormal, uImageSelected;
    } const cases[] = {
        {"", 0xff999999, 0xffffffff, 0xff999999, 0xffffffff},
        {R"({"itemNormal": 4278190335})", 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff},
        {R"({"itemNormal": 4278190335, "itemSelected": 4294901760})", 0xff0000ff, 0xffff0000, 0xff0000ff, 0xffff0000},
        {R"({"imageMainNormal": 4278255360})", 0xff999999, 0xffffffff, 0xff00ff00, 0xff00ff00},
        {R"({"itemSelected": 4294901760, "imageMainNormal": 4278255360})", 0xff999999, 0xffff0000, 0xff00ff00,
         0xffff0000},
        {R"({"imageMainNormal": 4278255360, "imageMainSelected": 4278190080})", 0xff999999, 0xffffffff, 0xff00ff00,
         0xff000000},
        {R"({"itemNormal": "red", "itemSelected": [1, 2]})", 0xff999999, 0xffffffff, 0xff999999, 0xffffffff},
    };
    for (const auto& c : cases) {
        CKtvObject definitions = CViewHarnessModule::Definitions(PagerDefinitions(c.pszColors));
        CKtvGenericPagerStripDataProvider provider;
        ASSERT_TRUE(provider.Initialize(&definitions, "tabs")) << c.pszColors;
        EXPECT_EQ(provider.GetTextNormalColor().m_uARGB, c.uTextNormal) << c.pszColors;
        EXPECT_EQ(provider.GetTextSelectedColor().m_uARGB, c.uTextSelected) << c.pszColors;
        EXPECT_EQ(provider.GetImageNormalColor().m_uARGB, c.uImageNormal) << c.pszColors;
        EXPECT_EQ(provider.GetImageSelectedColor().m_uARGB, c.uImageSelected) << c.pszColors;
    }
}

TEST_F(PagerStripDataProviderTest, TabsShowTheLocalisedTextFirstAndTheSelectionColours)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    // Only "tab.cash" gets a translation, so "tab.missing" can show what happens to a key without
    // one.
    localizer.Labels({{"tab.cash", "Cash games"}});
    CKtvObject definitions = CViewHarnessModule::Definitions(PagerDefinitions(R"({"itemSelected": 4294901760})"));
    CKtvGenericPagerStripDataProvider provider;
    ASSERT_TRUE(provider.Initialize(&definitions, "tabs"));
    auto spView = provider.GetDisplayObject(0, nullptr);
    ASSERT_NE(spView, nullptr);
    EXPECT_EQ(Text(spView, "0"), "Cash games") << "the key wins over the text";
    EXPECT_EQ(Text(spView, "4"), "") << "the block's paths win over the tag's";
    EXPECT_EQ(FontColor(spView, "0"), 0xff999999u);
    EXPECT_TRUE(Visible(spView, "1"));
    EXPECT_FALSE(Visible(spView, "2")) << "no full image without the hook";
    EXPECT_FALSE(Visible(spView, "3")) << "no highlight when not selected";
    // Set before the refill, because the colours and the highlight follow the state the view has
    // when GetDisplayObject fills it.
    spView->SetSelectedState(true);
    EXPECT_EQ(provider.GetDisplayObject(1, spView), spView);
    EXPECT_EQ(Text(spView, "0"), "Tournaments");
    EXPECT_EQ(Texture(spView, "1"), "tabTour");
    EXPECT_EQ(FontColor(spView, "0"), 0xffff0000u);
    EXPECT_TRUE(Visible(spView, "3"));
    provider.GetDisplayObject(3, spView);
    EXPECT_EQ(Text(spView, "0"), "tab.missing") << "a key without a translation shows itself";
    EXPECT_EQ(provider.GetDisplayObject(5, nullptr), nullptr);
    EXPECT_EQ(provider.GetDisplayObject(-1, nullptr), nullptr);
    // Position 4 exists but its entry is a number, so a view is still made; position 5 is past the
    // five entries and gives null.
    EXPECT_NE(provider.GetDisplayObject(4, nullptr), nullptr) << "a tab that is no map shows empty";
}

TEST_F(PagerStripDataProviderTest, HooksFillWhatTheItemsLeaveOpenAndTheFullImageHidesTheRest)
{
    CKtvObject definitions = CViewHarnessModule::Definitions(PagerDefinitions(""));
    CHookedProvider provider;
    ASSERT_TRUE(provider.Initialize(&definitions, "tabs"));
    // Position 2 is the empty map, so both the label and the texture have to come from the hooks.
    auto spView = provider.GetDisplayObject(2, nullptr);
    ASSERT_NE(spView, nullptr);
    EXPECT_EQ(Text(spView, "0"), "hook2");
    EXPECT_EQ(Texture(spView, "1"), "hookTexture");
    spView->SetSelectedState(true);
    // The view is selected and recycled here, so the label and the image that were visible for
    // position 2 must now be hidden.
    provider.GetDisplayObject(4, spView);
    EXPECT_TRUE(Visible(spView, "2"));
    EXPECT_EQ(Texture(spView, "2"), "fullTexture");
    EXPECT_FALSE(Visible(spView, "0")) << "the full image hides the label";
    EXPECT_FALSE(Visible(spView, "1")) << "and the image";
    EXPECT_TRUE(Visible(spView, "3"));
    EXPECT_EQ(Child(spView, "3")->GetColor().m_uARGB, 0xff00ff00u) << "the hook's highlight colour";
    // Position 1 has no full image. The refill must show the label and the image again, or a
    // recycled view would keep the hidden state of the tab before.
    provider.GetDisplayObject(1, spView);
    EXPECT_FALSE(Visible(spView, "2"));
    EXPECT_TRUE(Visible(spView, "0"));
    EXPECT_TRUE(Visible(spView, "1"));
}

TEST_F(PagerStripDataProviderTest, TheItemViewsTagIsReadOnlyWithoutPathsInTheBlock)
{
    // The null leaves childrenPatterns out of the block, so the paths 4 and 5 from the view's tag
    // apply.
    CKtvObject definitions = CViewHarnessModule::Definitions(PagerDefinitions("", nullptr));
    CKtvGenericPagerStripDataProvider provider;
    ASSERT_TRUE(provider.Initialize(&definitions, "tabs"));
    auto spView = provider.GetDisplayObject(1, nullptr);
    ASSERT_NE(spView, nullptr);
    EXPECT_EQ(Texture(spView, "5"), "tabTour") << "the tag's image path";
    EXPECT_EQ(Text(spView, "4"), "Tournaments") << "the tag's text path";
    // Children 0 and 1 stay empty, since no path names them any longer.
    EXPECT_EQ(Texture(spView, "1"), "");
    EXPECT_EQ(Text(spView, "0"), "");

    // The three paths are one that goes deeper than the tree, a negative index and one with an
    // empty step. Initialize accepts them and the view is still created.
    CKtvObject odd = CViewHarnessModule::Definitions(
        PagerDefinitions("", R"({"landscape": {"text": "9/9/9", "image": "-1", "imageFull": "0//1"}})"));
    CKtvGenericPagerStripDataProvider oddProvider;
    ASSERT_TRUE(oddProvider.Initialize(&odd, "tabs"));
    EXPECT_NE(oddProvider.GetDisplayObject(0, nullptr), nullptr) << "paths that lead nowhere fill nothing";
}

TEST_F(PagerStripDataProviderTest, AnItemWithManyEntriesFillsItsTabAsAFewEntriedOneDoes)
{
    // Each pair: the same tab entries alone, and among eight others (names before, between and after them).
    const std::string strExtra = R"("a": 1, "b": 2, "m": 3, "n": 4, "s": 5, "tb": 6, "u": 7, "z": 8)";
    // The second string is the expected label and texture joined by a slash. Numbers in place of
    // strings give nothing, and names must match exactly in case and spelling, so the last two
    // rows expect a bare "/".
    const std::vector<std::pair<std::string, std::string>> vecCases = {
        {R"("text": "Sit and go", "texture": "tabSng")", "Sit and go/tabSng"},
        {R"("langId": "tab.cash", "text": "Cash!")", "Cash games/"},
        {R"("texture": "tabOnly")", "/tabOnly"},
        {R"("text": 7, "texture": 8)", "/"},
        {R"("langid": "tab.cash", "Text": "no", "textures": "no")", "/"},
    };
    std::string strItems = "[";
    for (const auto& [strEntries, strExpected] : vecCases)
        strItems += "{" + strEntries + "}, {" + strEntries + ", " + strExtra + "},";
    // Turns the comma after the last entry into the closing bracket; a comma left there would not
    // be valid JSON.
    strItems.back() = ']';
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"tab.cash", "Cash games"}});
    CKtvObject definitions = CViewHarnessModule::Definitions(
        R"({"tabsDataProviderConfig": {"items": )" + strItems + R"(, "childrenPatterns": )" + BLOCK_PATTERNS +
        R"(}, "tabsDataProviderItemLandscape": )" + TAB_VIEW + R"(, "tabsDataProviderItemPortrait": )" + TAB_VIEW + "}");
    CKtvGenericPagerStripDataProvider provider;
    ASSERT_TRUE(provider.Initialize(&definitions, "tabs"));
    for (size_t i = 0; i < vecCases.size(); ++i) {
        // Row i was written as two neighbouring items, so it sits at positions 2i and 2i + 1. Row
        // 1 is at 2 and 3, and both must show "Cash games/".
        for (int nPosition : {static_cast<int>(2 * i), static_cast<int>(2 * i + 1)}) {
            auto spView = provider.GetDisplayObject(nPosition, nullptr);
            ASSERT_NE(spView, nullptr);
            EXPECT_EQ(Text(spView, "0") + "/" + Texture(spView, "1"), vecCases[i].second)
                << vecCases[i].first << (nPosition % 2 ? " among eight others" : " alone");
        }
    }
}

} // namespace
