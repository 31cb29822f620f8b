// The promotions tab strip data over a helper whose items come and go: order, positions by id, the tab's look
// from the render data of each orientation, and the definitions that make or refuse a strip.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsViewTabCtrlDataProvider.h"

using Provider = ktvpokerlib::CCombinedPromotionsViewTabCtrlDataProvider;
using ktvpokertest::CViewHarnessModule;

namespace {

// A tab: background quad (0), icon image (1), attention quad (2), progress container (3) holding its background
// (3/0) and text (3/1).
constexpr const char* TAB_DEFINITIONS = R"({
    "tabsLandscapeTabItem": {"type": "framelayout", "layout_size": [60, 20], "children": [
        {"type": "quad", "width": 60, "height": 20},
        {"type": "image", "width": 10, "height": 10},
        {"type": "quad", "width": 4, "height": 4},
        {"type": "framelayout", "layout_size": [30, 10], "children": [
            {"type": "quad", "width": 30, "height": 10},
            {"type": "text", "width": 30, "height": 10, "font_size": 8}]}]},
    "tabsLandscapeTabNavigationItem": {"type": "framelayout", "layout_size": [20, 20], "children": [
        {"type": "image", "width": 10, "height": 10}]},
    "tabsLandscapeTabItemRenderData": {
        "childrenPatterns": {"itemBackground": "0", "iconPromo": "1", "iconAttention": "2",
                             "containerProgress": "3", "backgroundProgress": "3/0", "textProgress": "3/1",
                             "navigationItemImage": "0"},
        "normalItemBackgroundColor": 285212672, "selectedItemBackgroundColor": 4278190335,
        "prevPageNavigationItemRotation": 180.0, "nextPageNavigationItemRotation": 0.0}})";

// Each test fills the fake helper with items, makes a provider with Made() and reads the tabs back
// by index. The helper is reached through the application factory's service query, the way the
// provider asks for it.
class CombinedPromotionsViewTabCtrlDataProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The flag is read at each query, so a test can take the helper away after SetUp. The
            // cast to the interface below matters because the pointer leaves as void*, and the
            // receiver takes it for exactly that interface.
            if (!m_bHelper || std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_definitions = CViewHarnessModule::Definitions(TAB_DEFINITIONS);
    }
    // The orientation and the service query are global. The query holds this fixture's address, so
    // it must be dropped before the fixture is destroyed.
    void TearDown() override
    {
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Gives null when Create refuses, so callers assert on the pointer first. The prefix "tabs" is
    // put before the definition names, as in "tabsLandscapeTabItem".
    std::shared_ptr<Provider> Made()
    {
        auto sp = std::make_shared<Provider>();
        return sp->Create("tabs", &m_definitions) ? sp : nullptr;
    }
    // Reads the ids one index at a time through the same calls a strip would use, so it checks the
    // count and the order together.
    std::vector<std::string> Order(Provider& provider)
    {
        std::vector<std::string> vec;
        for (int i = 0; i < provider.GetCount(); ++i)
            vec.emplace_back(provider.GetPromotionItemIdByIndex(i).c_str());
        return vec;
    }
    static std::string TextAt(libzarn::IDisplayObject* pTab, const char* pszPath)
    {
        const auto sp = libzarn::CDisplayObject::GetChildByIndexPattern(pTab, pszPath);
        auto* pText = sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                         : nullptr;
        return pText ? pText->GetText().c_str() : "<none>";
    }
    // The pointer stays valid just as long as the tab keeps the child. It is null for a wrong
    // path, and the callers use it unchecked.
    static libzarn::IDisplayObject* At(libzarn::IDisplayObject* pTab, const char* pszPath)
    {
        return libzarn::CDisplayObject::GetChildByIndexPattern(pTab, pszPath).get();
    }

    ktvpokertest::CFakeItemsHelper m_helper;
    bool m_bHelper = true;
    CKtvObject m_definitions;
};

TEST_F(CombinedPromotionsViewTabCtrlDataProviderTest, TabsFollowPriorityThenExpiryThenIdAndKeepTheirPlaces)
{
    // The numbers are priority and expiry. "first" wins with -1 in spite of its late expiry, and
    // "last" loses with INT32_MAX although it expires at 0. "alpha" and "zeta" tie on both, so the
    // id decides.
    m_helper.Add("zeta", 0, 500);
    m_helper.Add("alpha", 0, 500);
    m_helper.Add("late", 0, 900);
    m_helper.Add("first", -1, 999);
    m_helper.Add("last", INT32_MAX, 0);
    m_helper.Add("early", 0, 100);
    const auto spProvider = Made();
    ASSERT_NE(spProvider, nullptr);
    const std::vector<std::string> expected = {"first", "early", "alpha", "zeta", "late", "last"};
    EXPECT_EQ(Order(*spProvider), expected);
    // The same items listed in another order give the same tabs.
    std::reverse(m_helper.vecItems.begin(), m_helper.vecItems.end());
    // The provider works on its own ordered list and takes in changes of the helper when
    // refreshed.
    spProvider->RefreshProviderData();
    EXPECT_EQ(Order(*spProvider), expected);
}

TEST_F(CombinedPromotionsViewTabCtrlDataProviderTest, PositionsById)
{
    m_helper.Add("b", 2);
    m_helper.Add("a", 1);
    ktvpokertest::CFakeTabItem* pMission = m_helper.Add("missions77", 3);
    // The tabs are "a" (0), "b" (1) and "missions77" (2). An id that is empty, unknown or in
    // another case falls back to tab 0, and so does the request for the first mission when no item
    // is one.
    struct SCase {
        const char* pszId;
        bool bMission;
        int nPosition;
    } const cases[] = {
        {"", true, 0},
        {"a", true, 0},
        {"b", true, 1},
        {"B", true, 0},
        {"unknown", true, 0},
        {Provider::FIRST_AVAILABLE_MISSION_ID, true, 2},
        {Provider::FIRST_AVAILABLE_MISSION_ID, false, 0},
    };
    const auto spProvider = Made();
    ASSERT_NE(spProvider, nullptr);
    for (const SCase& c : cases) {
        // Changed without a refresh, so the lookup has to ask the item itself whether it is a
        // mission.
        pMission->bMission = c.bMission;
        EXPECT_EQ(spProvider->GetPromotionItemIndexById(c.pszId), c.nPosition) << c.pszId << " " << c.bMission;
    }
}

TEST_F(CombinedPromotionsViewTabCtrlDataProviderTest, ProgressAttentionAndColoursOfATab)
{
    ktvpokertest::CFakeTabItem* pItem = m_helper.Add("p", 1);
    pItem->strIcon = "iconP";
    const auto spProvider = Made();
    ASSERT_NE(spProvider, nullptr);
    // A limit of 0 or less leaves the bare value, so 0 of -4 reads "0". A negative value hides the
    // progress container and empties its text.
    struct SCase {
        int32_t nValue;
        int32_t nLimit;
        bool bAttention;
        bool bSelected;
        const char* pszText;
        bool bProgressShown;
        uint32_t uBackground;
    } const cases[] = {
        {3, 0, false, false, "3", true, 285212672u},
        {2, 5, true, true, "2/5", true, 4278190335u},
        {-1, 5, false, false, "", false, 285212672u},
        {0, -4, true, false, "0", true, 285212672u},
        {INT32_MAX, INT32_MAX, false, true, "2147483647/2147483647", true, 4278190335u},
    };
    std::shared_ptr<libzarn::IDisplayObject> spTab;
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nValue) + "/" + std::to_string(c.nLimit));
        pItem->nValue = c.nValue;
        pItem->nLimit = c.nLimit;
        // Since the tab is reused, what one case set must be undone by the next: the progress
        // hidden for -1 has to come back for the value 0.
        pItem->bAttention = c.bAttention;
        // The first tab is made from the template, the others reuse it.
        spTab = spProvider->GetItemDisplayObject(0, c.bSelected, spTab);
        ASSERT_NE(spTab, nullptr);
        EXPECT_EQ(TextAt(spTab.get(), "3/1"), c.pszText);
        EXPECT_EQ(At(spTab.get(), "3")->GetVisible(), c.bProgressShown);
        EXPECT_EQ(At(spTab.get(), "2")->GetVisible(), c.bAttention);
        EXPECT_EQ(At(spTab.get(), "0")->GetColor().m_uARGB, c.uBackground);
        // The icon of an unselected tab is tinted with white at about half alpha, that of the
        // selected one with opaque white.
        EXPECT_EQ(At(spTab.get(), "1")->GetColor().m_uARGB, c.bSelected ? 0xffffffffu : 0x80ffffffu);
    }
    // With a single item, 1 is the first index past the end; both it and -1 give null instead of a
    // tab.
    EXPECT_EQ(spProvider->GetItemDisplayObject(1, false, nullptr), nullptr);
    EXPECT_EQ(spProvider->GetItemDisplayObject(-1, false, nullptr), nullptr);
    EXPECT_EQ(spProvider->GetPromotionProviderItemByIndex(1), nullptr);
    EXPECT_EQ(spProvider->GetPromotionProviderItemByIndex(-1), nullptr);
    // The argument picks the next arrow (true) or the previous one (false). Both come from one
    // template and differ in the rotation taken from the render data.
    const auto spPrevious = spProvider->GetNavigationItemDisplayObject(false);
    const auto spNext = spProvider->GetNavigationItemDisplayObject(true);
    ASSERT_TRUE(spPrevious && spNext);
    EXPECT_FLOAT_EQ(At(spPrevious.get(), "0")->GetRotation(), 180.0f);
    EXPECT_FLOAT_EQ(At(spNext.get(), "0")->GetRotation(), 0.0f);
}

TEST_F(CombinedPromotionsViewTabCtrlDataProviderTest, AnItemItsProviderDroppedIsNeverTouched)
{
    m_helper.Add("keep", 1);
    // The value 1 would be shown as "1", so the empty text further down proves that the dropped
    // item's data was not read.
    m_helper.Add("gone", 2)->nValue = 1;
    const auto spProvider = Made();
    ASSERT_NE(spProvider, nullptr);
    ASSERT_EQ(spProvider->GetCount(), 2);
    // Deleted before the strip redraws: the tab keeps its place until the next refresh and shows no item data.
    m_helper.Drop("gone");
    // Index 1 is still within the provider's list, so a range check alone would not catch this;
    // the item has to be looked up anew.
    EXPECT_EQ(spProvider->GetPromotionProviderItemByIndex(1), nullptr);
    const auto spTab = spProvider->GetItemDisplayObject(1, false, nullptr);
    ASSERT_NE(spTab, nullptr);
    EXPECT_EQ(TextAt(spTab.get(), "3/1"), "");
    spProvider->RefreshProviderData();
    EXPECT_EQ(spProvider->GetCount(), 1);
}

TEST_F(CombinedPromotionsViewTabCtrlDataProviderTest, TheLandscapeRenderDataServesPortraitToo)
{
    const auto spProvider = Made();
    ASSERT_NE(spProvider, nullptr);
    // The argument is the orientation, 1 for portrait and 2 for landscape. The definitions hold
    // landscape render data alone, and both calls must return it.
    const Provider::__STabItemRenderData__* pPortrait = spProvider->GetRenderData(1);
    const Provider::__STabItemRenderData__* pLandscape = spProvider->GetRenderData(2);
    ASSERT_TRUE(pPortrait && pLandscape);
    EXPECT_EQ(pPortrait->textProgress, "3/1");
    EXPECT_EQ(pPortrait->backgroundColor[0].m_uARGB, 285212672u);
    // No definition here gives a progress colour, so this one is the provider's own default.
    EXPECT_EQ(pPortrait->progressColor[1].m_uARGB, 0xffffd820u);
    // Turned to portrait, where no template exists on the desktop: the items are read again, no tab is made.
    const int nQuestions = m_helper.nListQuestions;
    // Landscape is already the current orientation: the answer is false and the helper's list is
    // not read again.
    EXPECT_FALSE(spProvider->NotifyOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
    EXPECT_EQ(m_helper.nListQuestions, nQuestions);
    m_helper.Add("x", 1);
    EXPECT_TRUE(spProvider->NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
    EXPECT_EQ(m_helper.nListQuestions, nQuestions + 1);
    // The item is there, but tabs are made from the template of the current orientation, and
    // sharing the render data does not stand in for a missing template.
    EXPECT_EQ(spProvider->GetItemDisplayObject(0, false, nullptr), nullptr);
}

TEST_F(CombinedPromotionsViewTabCtrlDataProviderTest, DefinitionsThatMakeNoStrip)
{
    // Where a definition is left out, the others are present and the render data is not empty, so
    // the refusal can be put down to that one gap.
    struct SCase {
        const char* pszWhat;
        const char* pszPrefix;
        std::string strDefinitions;
        bool bHelper;
    } const cases[] = {
        {"no prefix", "", TAB_DEFINITIONS, true},
        {"no helper", "tabs", TAB_DEFINITIONS, false},
        {"no landscape tab", "tabs",
         R"({"tabsLandscapeTabNavigationItem": {"type": "group"}, "tabsLandscapeTabItemRenderData": {"a": 1}})", true},
        {"no navigation item", "tabs",
         R"({"tabsLandscapeTabItem": {"type": "group"}, "tabsLandscapeTabItemRenderData": {"a": 1}})", true},
        {"empty render data", "tabs",
         R"({"tabsLandscapeTabItem": {"type": "group"}, "tabsLandscapeTabNavigationItem": {"type": "group"},
             "tabsLandscapeTabItemRenderData": {}, "tabsPortraitTabItemRenderData": [1]})", true},
        {"another prefix", "other", TAB_DEFINITIONS, true},
    };
    for (const SCase& c : cases) {
        m_bHelper = c.bHelper;
        // Declared before the provider, so the definitions are still alive when the provider is
        // destroyed.
        CKtvObject definitions = CViewHarnessModule::Definitions(c.strDefinitions);
        Provider provider;
        EXPECT_FALSE(provider.Create(c.pszPrefix, &definitions)) << c.pszWhat;
        // Without definitions the answer is false whatever the helper flag says.
        EXPECT_FALSE(provider.Create("tabs", nullptr)) << c.pszWhat;
    }
}

} // namespace
