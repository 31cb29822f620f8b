// The boost page hosted in a view harness as the promotions window drives it: tier items in the configured order
// up to the first tier without item, icon colours by tier number, the text keys per tier, the expiry date.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/services/promotions/IZentBoostPromotionProviderItem.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/promotions/pages/CZentrixBoostPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokerlib::CZentrixBoostPromoViewPages;
using ktvpokertest::CViewHarnessModule;

namespace {

// An item with settable custom data and expiry feeds the real boost page, which is built from JSON
// definitions composed here as strings. MakePage runs the sequence create, set item, show, and
// stops at the first step that fails. The tests then read visibility, colours and text keys from
// the harness by object id. Item data and definitions must be in place before MakePage, since the
// page is created and filled within that one call. The clock is fixed for each test, so the expiry
// date lies ahead whenever the test runs.
class CBoostItem : public ktvpokertest::CStubPromotionProviderItem, public ktvpokerlib::IZentBoostPromotionProviderItem {
public:
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IZentBoostPromotionProviderItem::IID) != 0)
            return false;
        *ppOut = static_cast<ktvpokerlib::IZentBoostPromotionProviderItem*>(this);
        return true;
    }
    bool IsPromotionProviderItemActive(const ktvpokerlib::SPromotionServiceFilter*) override { return true; }
    bool IsPromotionProviderItemActiveByDatesOnly() override { return true; }
    bool IsPromotionAssetsLoad() override { return true; }
    TKtvString<char> GetZentBoostThemeId() override { return {}; }
    uint64_t GetPromotionProviderItemExpireDate() override { return nExpiry; }
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &custom; }

    // One million later than the fixed time set in SetUp, so the item counts as not yet expired.
    uint64_t nExpiry = 1'800'000'000;
    CKtvVariant custom;
};

// Builds one tier's row, for example zbItem3 with zbItem3Icon, zbItem3Info, zbItem3Games and
// zbItem3Reward. The children's order is binding because the configuration addresses them by
// index. The row starts hidden, so a visible row proves that the page reached that tier, and the
// icon's colour is not in the configured list, so an untouched icon can be recognised.
std::string TierItem(int nTier)
{
    const std::string strId = "zbItem" + std::to_string(nTier);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "visible": false, "children": [
        {"type": "quad", "id": ")" + strId + R"(Icon", "width": 10, "height": 10, "color": 4286611584},
        {"type": "text", "id": ")" + strId + R"(Info", "width": 100, "height": 20},
        {"type": "text", "id": ")" + strId + R"(Games", "width": 100, "height": 20},
        {"type": "text", "id": ")" + strId + R"(Reward", "width": 100, "height": 20}]})";
}

std::string BoostDefinitions()
{
    // Only tiers 1, 3 and 4 get a row; the gap at 5 is what ends the walk in the first test. The
    // child paths "0" to "3" follow the order in TierItem, and the colour list has the valid
    // indices 0 to 3.
    return R"({"defZentrixBoostPromoViewLandscape": {"type": "framelayout", "id": "zb", "width": 400, "height": 300,
        "children": [)" + TierItem(1) + "," + TierItem(3) + "," + TierItem(4) + R"(,
          {"type": "framelayout", "id": "zbReadMoreLayout"},
          {"type": "text", "id": "zbTextExpiredValue", "width": 200, "height": 20}]},
      "defZentrixBoostPromoViewConfiguration": {"itemWidgetColors": [4278190080, 4294901760, 4278255360, 4278190335],
        "childrenPatterns": {"landscape": {"icon": "0", "textInfo": "1", "textGamesValue": "2", "textRewardValue": "3"}}}})";
}

class ZentrixBoostPromoViewPagesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Fixed before any page exists, so that everything computed from the current time uses the
        // same value.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(1'799'000'000);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "pages", "width": 400, "height": 300})"));
        m_definitions = CViewHarnessModule::Definitions(BoostDefinitions());
    }
    void TearDown() override
    {
        // The page goes before the harness that owns the stage it was built on, and the real clock
        // comes back once neither is left.
        m_upPage.reset();
        m_upHarness.reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    bool MakePage(const char* pszCustom)
    {
        // Replaces the custom data as a whole, so no key from an earlier call remains.
        m_item.custom = ktvpokertest::Json(pszCustom);
        m_upPage = std::make_unique<CZentrixBoostPromoViewPages>();
        if (!m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions))
            return false;
        // Create already receives the item, yet it is set once more before Show, so the page has
        // its item when it fills the rows.
        m_upPage->SetPromotionProviderItem(&m_item);
        return m_upPage->Show(true);
    }
    // The pointer is borrowed: it stays usable only as long as the stage holds the object. The id
    // must exist, because Field and the tests dereference the result without a check.
    libzarn::IDisplayObject* Object(const std::string& strId) const { return m_upHarness->Find(strId).get(); }
    libzarn::ITextField* Field(const std::string& strId) const
    {
        return static_cast<libzarn::ITextField*>(Object(strId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CBoostItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CZentrixBoostPromoViewPages> m_upPage;
};

TEST_F(ZentrixBoostPromoViewPagesTest, TiersWithItemsAreFilledInOrderAndTheFirstWithoutItemEndsTheWalk)
{
    // The list is deliberately not sorted: 5 stands before 4, so tier 4, which does have a row,
    // can stay hidden only because the walk ended.
    ASSERT_TRUE(MakePage(R"({"availableTiers": [1, 3, 5, 4], "prefixLangIdInfoText": "boost.info.",
        "prefixLangIdRewardValue": "boost.reward.", "prefixLangIdGamesValue": ""})"));
    EXPECT_TRUE(Object("zbItem1")->GetVisible());
    EXPECT_TRUE(Object("zbItem3")->GetVisible());
    EXPECT_FALSE(Object("zbItem4")->GetVisible()) << "tier 5 has no item: the walk stops before tier 4";
    EXPECT_EQ(Object("zbItem1Icon")->GetColor().m_uARGB, 4294901760u) << "colour index 1";
    // Tier 3 is second in the list. Choosing by list position would give index 1, the same colour
    // as tier 1, so this value shows that the tier number is the index.
    EXPECT_EQ(Object("zbItem3Icon")->GetColor().m_uARGB, 4278190335u) << "colour index 3";
    // The key is the prefix followed by the tier number: "boost.info." and 3 give boost.info.3.
    EXPECT_STREQ(Field("zbItem3Info")->GetTextLangId().c_str(), "boost.info.3");
    EXPECT_STREQ(Field("zbItem3Reward")->GetTextLangId().c_str(), "boost.reward.3");
    EXPECT_STREQ(Field("zbItem3Games")->GetTextLangId().c_str(), "") << "an empty prefix leaves the text as laid out";
    // The layout gives this field no text, so whatever it contains was written by the page.
    EXPECT_FALSE(Field("zbTextExpiredValue")->GetText().empty());
    // The custom data above names no banner, hence no banner definition.
    CKtvVariant banner;
    EXPECT_FALSE(m_upPage->GetPageBannerDefinition(banner));
}

TEST_F(ZentrixBoostPromoViewPagesTest, ATierBeyondTheColoursKeepsItsIconAsLaidOut)
{
    // The two colours cover the indices 0 and 1, so tier 4 has none. The definitions are replaced
    // before MakePage because the page receives their address. Only the icon has a child path
    // here, and the row must be shown all the same.
    m_definitions = CViewHarnessModule::Definitions(
        R"({"defZentrixBoostPromoViewLandscape": )" + std::string(R"({"type": "framelayout", "id": "zb", "children": [)") +
        TierItem(4) + R"(]}, "defZentrixBoostPromoViewConfiguration": {"itemWidgetColors": [1, 2],
        "childrenPatterns": {"landscape": {"icon": "0"}}}})");
    ASSERT_TRUE(MakePage(R"({"availableTiers": [4], "cpViewBannerTextures": [{"id": "b0"}, {"id": "b1"}]})"));
    EXPECT_TRUE(Object("zbItem4")->GetVisible());
    EXPECT_EQ(Object("zbItem4Icon")->GetColor().m_uARGB, 4286611584u);
    CKtvVariant banner;
    ASSERT_TRUE(m_upPage->GetPageBannerDefinition(banner));
    // The list of textures is passed on as a list, not reduced to its first entry.
    EXPECT_EQ(banner.GetType(), CKtvVariant::Type::VECTOR);
}

TEST_F(ZentrixBoostPromoViewPagesTest, CreationNeedsTheLandscapeLayoutAndItsChildPaths)
{
    struct SCase {
        const char* pszName;
        std::string strDefinitions;
        bool bCreated;
    };
    // The complete set is the control case; each of the others lacks one part. The landscape paths
    // in the second case are empty but present, so the missing layout is the only reason left for
    // the refusal.
    const SCase cases[] = {
        {"complete", BoostDefinitions(), true},
        {"no landscape layout", R"({"defZentrixBoostPromoViewConfiguration": {"childrenPatterns": {"landscape": {}}}})", false},
        {"no configuration", R"({"defZentrixBoostPromoViewLandscape": {"type": "framelayout", "id": "zb"}})", false},
        {"no landscape paths", R"({"defZentrixBoostPromoViewLandscape": {"type": "framelayout", "id": "zb"},
            "defZentrixBoostPromoViewConfiguration": {"childrenPatterns": {"portrait": {}}}})", false},
    };
    for (const SCase& c : cases) {
        m_definitions = CViewHarnessModule::Definitions(c.strDefinitions);
        // The page is local to the loop body and is gone before the next case overwrites the
        // definitions it was given. The item's custom data stays empty throughout, so the complete
        // case also shows that creation does not depend on it.
        CZentrixBoostPromoViewPages page;
        EXPECT_EQ(page.Create(&m_item, m_upHarness->Find("pages"), &m_definitions), c.bCreated) << c.pszName;
    }
}

} // namespace
