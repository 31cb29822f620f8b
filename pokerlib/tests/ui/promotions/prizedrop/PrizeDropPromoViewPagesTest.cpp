// The prize drop page over the real prize drop table fed a recorded payload: the tier rows (complete, running,
// no total, no record), theme icons and widget colours, the expiry text, the language change, the end of the
// promotion and the banner.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBPrizeDropPromoTable.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"
#include "pokerlib/ui/promotions/prizedrop/CPrizeDropPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using Page = ktvpokerlib::CPrizeDropPromoViewPages;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// The clock handed to the test database, in Unix seconds. It lies inside the prize drop window
// that SetUp parses: 10,000 s after the start (1799990000) and 90,000 s before the stop
// (1800090000).
constexpr int64_t NOW = 1'800'000'000;

// Rows: icon image (0), progress (1), info (2), games title (3), games value (4), reward title (5), reward value (6).
std::string Row(int n)
{
    // The raw string stops inside the id so that the row number completes it: Row(2) gives
    // "pdpItem2", the id under which Cell() looks the row up.
    std::string str = R"({"type": "framelayout", "id": "pdpItem)" + std::to_string(n) +
                      R"(", "layout_size": [300, 20], "children": [{"type": "image", "width": 10, "height": 10})";
    // Six texts follow the image, which puts them at child indices 1 to 6. PageDefinitions() names
    // its cells by these indices, so a child added or moved here needs the patterns changed as
    // well.
    for (int i = 0; i < 6; ++i)
        str += R"(, {"type": "text", "width": 40, "height": 10, "font_size": 8})";
    return str + "]}";
}

// Builds the three entries the page is created from: the landscape layout with five rows, the
// variables used by default, and "otherVariables", which is used only when an item's custom data
// names it as its varsKey.
std::string PageDefinitions()
{
    // The five widget colours all differ, so a row that took another row's colour would fail the
    // icon test. The default variables hold no itemTextPrizeNormalColor; only "otherVariables" has
    // one, and that lets the last test tell the two entries apart.
    return R"({"defPrizeDropPromoViewLandscape": {"type": "framelayout", "id": "pdp", "layout_size": [300, 100],
        "tag": {"itemChildrenPatterns": {"icon": "0", "textProgress": "1", "textInfo": "2", "textGamesTitle": "3",
                                          "textGamesValue": "4", "textReward": "5", "textRewardValue": "6"}},
        "children": [{"type": "group", "id": "pdpReadMoreLayout", "width": 10, "height": 10},
                     {"type": "text", "id": "pdpTextExpiredValue", "width": 100, "height": 10, "font_size": 8}, )" +
           Row(0) + "," + Row(1) + "," + Row(2) + "," + Row(3) + "," + Row(4) + R"(]},
        "variablesPrizeDropPromoView": {"itemWidgetColors": [4278190335, 4278255360, 4294901760, 4294967040, 1],
                                        "itemTextValuesDisabledColor": 4284900966},
        "otherVariables": {"itemTextPrizeNormalColor": 4278190080}})";
}

// Test database that also serves a real prize drop table, so the tests push payloads into the same
// table object that the page gets from its query.
class CPrizeDropDatabase : public ktvpokertest::CPromotionsTestDatabase {
public:
    CPrizeDropDatabase() : CPromotionsTestDatabase(NOW) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Interface ids are compared by text, not by address. The pointer is cast to the interface
        // before it goes into the void pointer, because the caller casts it back to that interface
        // and would otherwise read the wrong base of the table.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPrizeDropPromoTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPrizeDropPromoTable*>(&m_prizeDrop);
            return true;
        }
        // Other table ids still go to the base database; without this the page's other lookups
        // would find nothing.
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    // Owned by the database and given a pointer to it, so the table lives exactly as long as the
    // database; queries hand out a plain pointer that owns nothing.
    ktvpokerlib::CKtvPokerDBPrizeDropPromoTable m_prizeDrop{this};
};

// Sets up the database, the services, the labels and a container for each test, but not the page:
// tests create it through MakeAndShow() or by hand, after any change to the item or the theme.
class PrizeDropPromoViewPagesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<CPrizeDropDatabase>();
        m_spDatabase->SetToken(R"({"jurisdiction":"SE","promopriority":{"prizedrop":2}})");
        // The window in which the promotion runs. The language test later moves the clock to
        // 1800090001, one second past this stop.
        ASSERT_TRUE(m_spDatabase->m_eligibility.Parse(Json(R"({"prizedrop":{"start":1799990000,"stop":1800090000}})")));
        // Tier 0 all dropped, 1 running, 2 without a total, 3 more dropped than there are; tier 4 never sent.
        ASSERT_TRUE(m_spDatabase->m_prizeDrop.Update(Json(R"({"tiers":{
            "0":{"awards":[3,3],"hrgames":"NL 10","hrprize":"100"},
            "1":{"awards":[1,5],"hrgames":"NL 25","hrprize":"250"},
            "2":{"awards":[0,0],"hrgames":"NL 50"},
            "3":{"awards":[6,5],"hrgames":"NL 99","hrprize":"9"}},"date":"2027-01-16"})")));
        // Database and service query are state shared by the whole process, so they have to be in
        // place before a page is created and are taken back in TearDown().
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The lambda captures the fixture and hands out pointers to its members. It must therefore
        // be gone before the fixture is destroyed, which the Reset() in TearDown() sees to.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&m_theme);
                return true;
            }
            // Any other service is reported as not available, and the caller's pointer is left as
            // it was.
            return false;
        });
        // Two textures for five rows on purpose: rows 0 and 1 get one each, and rows 2 to 4 have
        // to fall back to the widget colours.
        m_theme.m_properties = Json(R"({"prizeDropCPViewTierIconTextureIds": ["iconGold", "iconSilver"]})");
        // Only the name of tier 1 is given, as row 1 is the one row expected to show the template:
        // "Drops left in {0}" with "Silver" gives "Drops left in Silver".
        m_localizer.Labels({{"promo.prizeDrop.winsOver", "All prizes won"},
                            {"promo.prizeDropPopup.progressInfoTemplate", "Drops left in {0}"},
                            {"promo.prizeDropPopup.tierName1", "Silver"},
                            {"promo.prizeDrop.stakesOver", "Over"}});
        // A plain pointer to an item the helper keeps. The test that drops the item from the
        // helper sets this to null afterwards.
        m_pItem = m_helper.Add("prizedrop", 1);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_spContainer = m_upHarness->Build(R"({"type": "framelayout", "id": "pages", "layout_size": [320, 200]})");
        ASSERT_NE(m_spContainer, nullptr);
        m_definitions = CViewHarnessModule::Definitions(PageDefinitions());
    }
    // Releases the page first, while the harness and the services it was created with still exist,
    // then the harness, and last the process-wide factory state.
    void TearDown() override
    {
        m_spPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Takes a new page through the order the tests rely on: create, give it the item, show.
    // Returns false at the first step that fails; a failed Create() leaves the page without its
    // item and not shown.
    bool MakeAndShow()
    {
        m_spPage = std::make_shared<Page>();
        if (!m_spPage->Create(m_pItem, m_spContainer, &m_definitions))
            return false;
        m_spPage->SetPromotionProviderItem(m_pItem);
        return m_spPage->Show(true);
    }
    // Finds the row by its id and then the child by its index, giving null when either is missing.
    // The returned pointer owns nothing, so it is good only while the harness keeps the display
    // tree.
    libzarn::IDisplayObject* Cell(int nRow, int nChild)
    {
        const auto spRow = m_upHarness->Find("pdpItem" + std::to_string(nRow));
        return spRow ? libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), std::to_string(nChild)).get()
                     : nullptr;
    }
    // Null goes in and comes out as null, and an object without the text interface gives null too,
    // so callers need a single check.
    static libzarn::ITextField* TextOf(libzarn::IDisplayObject* p)
    {
        return p ? static_cast<libzarn::ITextField*>(p->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                 : nullptr;
    }
    std::string Text(int nRow, int nChild)
    {
        libzarn::ITextField* pText = TextOf(Cell(nRow, nChild));
        return pText ? pText->GetText().c_str() : "<none>";
    }
    // Returns 0 for a missing cell or one that is not a text; no colour expected in these tests is
    // 0.
    uint32_t FontColor(int nRow, int nChild)
    {
        libzarn::ITextField* pText = TextOf(Cell(nRow, nChild));
        return pText ? pText->GetFontColor().m_uARGB : 0;
    }

    // Members are destroyed from the last to the first, so the page declared at the end goes
    // before everything it was given, even if TearDown() did not release it.
    std::shared_ptr<CPrizeDropDatabase> m_spDatabase;
    ktvpokertest::CFakeItemsHelper m_helper;
    ktvpokertest::CFakeTabItem* m_pItem = nullptr;
    ktvpokertest::CFakeThemeService m_theme;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    // Kept as a member because Create() is given its address.
    CKtvObject m_definitions;
    std::shared_ptr<Page> m_spPage;
};

// Tier 0 (3 of 3) counts as finished: titles and reward are hidden, and the texts take the
// disabled colour. Tier 3 (6 of 5) ends the same way while still printing "6/5". Tier 2 has a
// total of 0 and its row is hidden, whereas tier 4, which has no record at all, stays visible with
// empty texts.
TEST_F(PrizeDropPromoViewPagesTest, TierRows)
{
    ASSERT_TRUE(MakeAndShow());
    constexpr uint32_t VALUES = 0xFFFFFFFFu;
    constexpr uint32_t DISABLED = 4284900966u;
    struct SRow {
        int nRow;
        bool bShown;
        const char* pszProgress;
        const char* pszInfo;
        uint32_t uInfoColor;
        bool bTitles;
        const char* pszGames;
        uint32_t uGamesColor;
        bool bReward;
        const char* pszReward;
    } const rows[] = {
        {0, true, "3/3", "All prizes won", DISABLED, false, "Over", DISABLED, false, nullptr},
        {1, true, "1/5", "Drops left in Silver", VALUES, true, "NL 25", VALUES, true, "250"},
        {2, false, "", "", VALUES, true, "", VALUES, true, ""},
        {3, true, "6/5", "All prizes won", DISABLED, false, "Over", DISABLED, false, nullptr},
        {4, true, "", "", VALUES, true, "", VALUES, true, ""},
    };
    for (const SRow& r : rows) {
        SCOPED_TRACE(r.nRow);
        // Stops here if the row was not found, since the lines below use the row without asking
        // again.
        ASSERT_NE(Cell(r.nRow, 0), nullptr);
        // Visibility is each object's own flag. That is why the hidden row 2 can still expect its
        // titles and reward to be visible.
        EXPECT_EQ(m_upHarness->Find("pdpItem" + std::to_string(r.nRow))->GetVisible(), r.bShown);
        EXPECT_EQ(Text(r.nRow, 1), r.pszProgress);
        EXPECT_EQ(Text(r.nRow, 2), r.pszInfo);
        EXPECT_EQ(FontColor(r.nRow, 2), r.uInfoColor);
        EXPECT_EQ(FontColor(r.nRow, 1), r.uInfoColor);
        EXPECT_EQ(Cell(r.nRow, 3)->GetVisible(), r.bTitles);
        EXPECT_EQ(Cell(r.nRow, 5)->GetVisible(), r.bTitles);
        EXPECT_EQ(Text(r.nRow, 4), r.pszGames);
        EXPECT_EQ(FontColor(r.nRow, 4), r.uGamesColor);
        EXPECT_EQ(Cell(r.nRow, 6)->GetVisible(), r.bReward);
        // Null means the reward is hidden and its text does not matter; an empty string is still
        // compared, so rows 2 and 4 must really be blank.
        if (r.pszReward) {
            EXPECT_EQ(Text(r.nRow, 6), r.pszReward);
            // The default variables name no prize colour, so this is the one the page falls back
            // to.
            EXPECT_EQ(FontColor(r.nRow, 6), 0xFFF6D63Fu);
        }
    }
    const auto spExpiry = m_upHarness->Find("pdpTextExpiredValue");
    ASSERT_NE(spExpiry, nullptr);
    const uint64_t ullExpires = m_spDatabase->m_prizeDrop.GetPromotionExpireDate();
    // A date of 0 would mean the table got no expiry from the payload, and the comparison below
    // would then only match two texts made from 0.
    ASSERT_GT(ullExpires, 0u);
    // The expected text is formatted from the table's own date by the same utility, so the test
    // checks which date is shown and in what format without writing out a local time.
    EXPECT_EQ(TextOf(spExpiry.get())->GetText(),
              ktvpokerlib::CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(ullExpires), "%Y-%m-%d  %H:%M", true,
                                                          true, false));
}

// A row's number is the index into both lists. Row 1 takes the second texture; row 2 is past the
// end of the textures, so it has none and takes the third widget colour, 4294901760.
TEST_F(PrizeDropPromoViewPagesTest, TwoThemeIconsForFiveRowsAndWidgetColoursForTheRest)
{
    ASSERT_TRUE(MakeAndShow());
    struct SIcon {
        int nRow;
        const char* pszTexture;
        uint32_t uColor;
    } const icons[] = {{0, "iconGold", 0xFFFFFFFFu}, {1, "iconSilver", 0xFFFFFFFFu}, {2, "", 4294901760u},
                       {3, "", 4294967040u}, {4, "", 1u}};
    for (const SIcon& icon : icons) {
        libzarn::IDisplayObject* pIcon = Cell(icon.nRow, 0);
        auto* pImage = static_cast<libzarn::IImage*>(pIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        ASSERT_NE(pImage, nullptr);
        std::string strName;
        pImage->GetTextureName(strName);
        EXPECT_EQ(strName, icon.pszTexture) << icon.nRow;
        // The widget colour is checked only where no texture is set, as it stands in for the
        // missing icon.
        if (!*icon.pszTexture) {
            EXPECT_EQ(pIcon->GetColor().m_uARGB, icon.uColor) << icon.nRow;
        }
    }
}

TEST_F(PrizeDropPromoViewPagesTest, LanguageChangesRereadTextsAndTheEndHidesThePage)
{
    ASSERT_TRUE(MakeAndShow());
    m_localizer.Labels({{"promo.prizeDrop.winsOver", "Alles gewonnen"}});
    // The labels are replaced first because the page reads them while it handles this message.
    EXPECT_EQ(m_spPage->OnMessage(nullptr, 4108, CKtvVariant()), -1);
    EXPECT_EQ(Text(0, 2), "Alles gewonnen");
    // The server's change of tier 1 reaches the row.
    ASSERT_TRUE(m_spDatabase->m_prizeDrop.Update(Json(R"({"tiers":{"1":{"awards":[4,5],"hrgames":"NL 25"}}})")));
    // The message is handed over directly, after the table has changed, and makes the page read
    // the table again: awards [4,5] turn "1/5" into "4/5".
    m_spPage->OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED, CKtvVariant());
    EXPECT_EQ(Text(1, 1), "4/5");
    // The promotion over: the update hides the page.
    ktvpokertest::CPromotionsTestDatabase::SetNow(1800090001);
    // The clock now stands one second past the stop, and the page finds that out while handling
    // the update.
    m_spPage->OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(m_spPage->GetVisible());
    // The layout object must be hidden as well, not only the page's own state.
    EXPECT_FALSE(m_upHarness->Find("pdp")->GetVisible());
}

TEST_F(PrizeDropPromoViewPagesTest, CreationNeedsTheLandscapeLayoutAndTheBannerComesFromThemeOrItem)
{
    // A page of its own instead of MakeAndShow(), because the failing calls are made on the same
    // object that is created later. It is destroyed at the end of the test body, before TearDown()
    // releases the harness.
    Page page;
    // Each argument is required. A refused call must leave the page uncreated, or the successful
    // Create() further down would be turned away as a second one.
    EXPECT_FALSE(page.Create(nullptr, m_spContainer, &m_definitions));
    EXPECT_FALSE(page.Create(m_pItem, nullptr, &m_definitions));
    EXPECT_FALSE(page.Create(m_pItem, m_spContainer, nullptr));
    // The prefix selects the layout by name, and the definitions hold none for "missing".
    m_pItem->custom = Json(R"({"containerDefPrefix": "missing"})");
    EXPECT_FALSE(page.Create(m_pItem, m_spContainer, &m_definitions));
    // Replacing the custom data also removes the bad prefix, so the default layout is found again,
    // while varsKey switches the colours to "otherVariables".
    m_pItem->custom = Json(R"({"varsKey": "otherVariables", "cpViewBannerTextures": [{"id": "itemBanner"}]})");
    ASSERT_TRUE(page.Create(m_pItem, m_spContainer, &m_definitions));
    EXPECT_FALSE(page.Create(m_pItem, m_spContainer, &m_definitions)) << "created once";
    CKtvVariant banner;
    EXPECT_FALSE(page.GetPageBannerDefinition(banner)) << "no item given yet";
    // The item passed to Create() is not enough for the banner; the page asks the one set here.
    page.SetPromotionProviderItem(m_pItem);
    ASSERT_TRUE(page.GetPageBannerDefinition(banner));
    EXPECT_EQ(banner.AsVector().size(), 1u);
    // A banner in the theme wins over the item's own. The theme's is a map and the item's a list
    // with one entry, so the type shows which was returned.
    m_theme.m_properties = Json(R"({"cpViewBannerTextures": {"prizeDropPromoBanners": {"bannerId": 1}}})");
    ASSERT_TRUE(page.GetPageBannerDefinition(banner));
    EXPECT_EQ(banner.GetType(), CKtvVariant::Type::MAP);
    // The item its provider dropped gives no banner.
    m_helper.Drop("prizedrop");
    // The theme still has a banner at this point, yet without a live item there is none to return.
    EXPECT_FALSE(page.GetPageBannerDefinition(banner));
    m_pItem = nullptr;
    // Colours from the other variables entry: the prize colour changed.
    ASSERT_TRUE(page.Show(true));
    libzarn::ITextField* pReward = TextOf(Cell(1, 6));
    ASSERT_NE(pReward, nullptr);
    EXPECT_EQ(pReward->GetFontColor().m_uARGB, 4278190080u);
}

} // namespace
