// The bingo history list over the real bingo provider and table: rows of several finished boards by orientation
// ("itemsPerRow" of any shape, never below one), each cell's header, cards, prizes and expired mark, and tier names
// cached per language and rebuilt when tiers were added.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/bingo/support/BingoPageDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewSuite.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewHistoryListDataProvider.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CBingoPromoViewHistoryListDataProvider;
using ktvpokerlib::CBingoPromoViewPage;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

std::string CellText(const Object& spCell)
{
    Object spHeader = spCell ? spCell->GetChildAt(0) : nullptr;
    // The cast is unchecked, so the interface id asked for and the type cast to must stay a pair.
    auto* pText = spHeader ? static_cast<libzarn::ITextField*>(spHeader->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pText ? std::string(pText->GetText().c_str()) : "<none>";
}

// Seven boards of tiers 0, 1, 2, 0, 1, 2, 5 (the last beyond the tiers).
std::string SevenBoards()
{
    std::string strBoards;
    // The index doubles as test data: it picks the tier and is also the collected-cards mask, so i
    // = 4 gives tier 1 and mask 100 in binary, the third card. Prizes belong to board 0 alone and
    // the expired flag to board 1 alone, which the cell test relies on.
    for (int i = 0; i < 7; ++i)
        strBoards += std::string(i ? "," : "") + R"({"tier":)" + std::to_string(i == 6 ? 5 : i % 3) +
                     R"(,"timestamp":1799999000,"collectedCards":)" + std::to_string(i) +
                     R"(,"board":["Ah","Kd","7c","2s","Qh"],"prizesWon":)" +
                     (i == 0 ? R"([{"type":1,"value":250},{"type":9,"value":3},{"type":2,"value":1}])" : "[]") +
                     R"(,"expired":)" + (i == 1 ? "true" : "false") + "}";
    return R"({"boards":[)" + strBoards + "]}";
}

// Fixture with three named tiers and seven finished boards in place before a page exists. Each
// test then builds its own page through MakePage, because the row definitions vary by case.
class BingoPromoViewHistoryListTest : public CBingoViewSuite {
protected:
    void SetUp() override
    {
        CBingoViewSuite::SetUp();
        // Names exist for tiers 0 to 2 only, which leaves the seventh board's tier 5 without one.
        m_localizer.Labels({{"promo.bingo.tiername0", "Bronze"}, {"promo.bingo.tiername1", "Silver"},
                            {"promo.bingo.tiername2", "Gold"}});
        Promotion(BingoPagePromotion());
        History(SevenBoards());
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // MakePage looks up "pages" by this id as the parent for the page it creates.
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300}]})"));
    }
    void TearDown() override
    {
        // The page goes before the harness because it was created inside the harness's "pages"
        // object. The orientation is set through a static call and outlives the fixture, so it is
        // put back to 0, which these tests treat as landscape.
        m_upPage.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CBingoViewSuite::TearDown();
    }
    // Returns a plain pointer that does not keep the provider alive: use it only until the next
    // MakePage call or TearDown replaces the page. Null means that Create failed, so callers
    // assert on it first.
    CBingoPromoViewHistoryListDataProvider* MakePage(const std::string& strItemsPerRow)
    {
        m_definitions = CViewHarnessModule::Definitions(BingoPageDefinitions(strItemsPerRow));
        m_upPage = std::make_unique<CBingoPromoViewPage>();
        if (!m_upPage->Create(&m_provider, m_upHarness->Find("pages"), &m_definitions))
            return nullptr;
        return m_upPage->GetHistoryListDataProvider().get();
    }
    // Visible cells of each row: "111|1.." for two rows of three.
    static std::string Rows(CBingoPromoViewHistoryListDataProvider* pProvider)
    {
        std::string strOut;
        for (int nRow = 0; nRow < pProvider->GetCount(); ++nRow) {
            Object spRow = pProvider->GetDisplayObject(nRow, nullptr);
            strOut += nRow ? "|" : "";
            // Runs to the records per row, not to the number of children, so a row must hold a
            // cell for unused places too; those are hidden and print as dots. Seven boards at four
            // a row give "1111|111.". A null row adds nothing after its separator.
            for (int c = 0; spRow && c < pProvider->GetHistoryRecordsPerRow(); ++c)
                strOut += spRow->GetChildAt(c)->GetVisible() ? '1' : '.';
        }
        return strOut;
    }

    // Members are destroyed in reverse order, so the page, declared last, goes before the
    // definitions whose address it was given and before the harness.
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CBingoPromoViewPage> m_upPage;
};

TEST_F(BingoPromoViewHistoryListTest, BoardsPerRowByOrientationNeverBelowOne)
{
    struct SCase {
        const char* pszItemsPerRow;
        int nPortrait;
        int nLandscape;
        const char* pszLandscapeRows;
    };
    // One entry serves both orientations; with two, portrait comes first. Zero, negative and
    // non-numeric entries become 1, while a value that is no array, or an empty array, falls back
    // to 3. 2147483648 is one more than an int holds and is capped at 2147483647.
    const SCase aCases[] = {
        {"[3]", 3, 3, "111|111|1.."},
        {"[2, 4]", 2, 4, "1111|111."},
        {"[5]", 5, 5, "11111|11..."},
        {"[0, -3]", 1, 1, "1|1|1|1|1|1|1"},
        {"\"four\"", 3, 3, "111|111|1.."},
        {"[]", 3, 3, "111|111|1.."},
        {"[{}, 2147483648]", 1, 2147483647, "1111111"},
    };
    for (const SCase& c : aCases) {
        CBingoPromoViewHistoryListDataProvider* pProvider = MakePage(c.pszItemsPerRow);
        ASSERT_NE(pProvider, nullptr) << c.pszItemsPerRow;
        EXPECT_EQ(pProvider->GetHistoryRecordsPerRow(), c.nLandscape) << c.pszItemsPerRow;
        // Rows would ask for 2147483647 children in the capped case, so just the row count is
        // checked there. Seven boards must still make one row: rounding up by adding 2147483646 to
        // 7 would overflow an int.
        if (c.nLandscape <= 5)
            EXPECT_EQ(Rows(pProvider), c.pszLandscapeRows) << c.pszItemsPerRow;
        else
            EXPECT_EQ(pProvider->GetCount(), 1) << c.pszItemsPerRow;
        // A new page starts in landscape, so 1 is a real change and returns true. Repeating it
        // returns false, and the portrait count must then be in force.
        EXPECT_TRUE(pProvider->NotifyOrientationChanged(1));
        EXPECT_FALSE(pProvider->NotifyOrientationChanged(1)) << "unchanged";
        EXPECT_EQ(pProvider->GetHistoryRecordsPerRow(), c.nPortrait) << c.pszItemsPerRow;
    }
}

TEST_F(BingoPromoViewHistoryListTest, CellsShowHeaderCardsPrizesAndTheExpiredMark)
{
    CBingoPromoViewHistoryListDataProvider* pProvider = MakePage("[3]");
    ASSERT_NE(pProvider, nullptr);
    EXPECT_EQ(pProvider->GetDisplayObject(-1, nullptr), nullptr);
    // Seven boards at three a row fill rows 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(pProvider->GetDisplayObject(3, nullptr), nullptr) << "beyond the rows";
    Object spRow = pProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    // The expected time comes from the formatter itself, so the test does not hard-code a date
    // text.
    const std::string strTime = ktvpokerlib::CDateTimeUtil::FormatTimestamp(1799999000, "%d-%m-%y %H:%M", true, true, false).c_str();
    EXPECT_EQ(CellText(spRow->GetChildAt(0)), "Bronze - " + strTime);
    EXPECT_EQ(CellText(spRow->GetChildAt(2)), "Gold - " + strTime);
    // The first board: nothing collected, three prizes of which the layout shows two.
    Object spFirst = spRow->GetChildAt(0);
    // Cell children go by position: 0 header, 1 collected markers, 2 cards, 3 prize highlight, 4
    // prizes, 5 expired mark. Reordering them in the page definitions breaks these lookups.
    Object spCards = spFirst->GetChildAt(2);
    std::string strName;
    static_cast<libzarn::IImage*>(spCards->GetChildAt(1)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        ->GetTextureName(strName);
    // Card 1 of the board is "Kd"; the texture name uses it in lower case.
    EXPECT_EQ(strName, "classic/card-kd");
    Object spPrizes = spFirst->GetChildAt(4);
    EXPECT_TRUE(spPrizes->GetVisible());
    EXPECT_TRUE(spFirst->GetChildAt(3)->GetVisible()) << "the prize highlight";
    EXPECT_TRUE(spPrizes->GetChildAt(0)->GetChildAt(0)->GetVisible()) << "type 1 has a texture";
    EXPECT_FALSE(spPrizes->GetChildAt(1)->GetChildAt(0)->GetVisible()) << "type 9 has no mapping";
    EXPECT_FALSE(spFirst->GetChildAt(5)->GetVisible()) << "not expired";
    // The second board: collected cards 1 (bit 0), expired, no prizes.
    Object spSecond = spRow->GetChildAt(1);
    // Mask 1 has bit 0 set alone, so card 0 is dimmed to 0.6 and card 1 keeps full alpha. The
    // markers in child 1 follow the same bits with two colours.
    EXPECT_FLOAT_EQ(spSecond->GetChildAt(2)->GetChildAt(0)->GetAlpha(), 0.6f);
    EXPECT_FLOAT_EQ(spSecond->GetChildAt(2)->GetChildAt(1)->GetAlpha(), 1.0f);
    EXPECT_EQ(spSecond->GetChildAt(1)->GetChildAt(0)->GetColor().m_uARGB, 0xfff8b91fu);
    EXPECT_EQ(spSecond->GetChildAt(1)->GetChildAt(1)->GetColor().m_uARGB, 0xff444444u);
    EXPECT_TRUE(spSecond->GetChildAt(5)->GetVisible());
    // An empty prize list hides the prizes and their highlight together.
    EXPECT_FALSE(spSecond->GetChildAt(4)->GetVisible());
    EXPECT_FALSE(spSecond->GetChildAt(3)->GetVisible());
    // The seventh board's tier has no name.
    Object spLast = pProvider->GetDisplayObject(2, nullptr);
    // Row 2 starts at board 2 * 3 = 6, the one with tier 5. Its name is empty but the separator
    // stays.
    EXPECT_EQ(CellText(spLast->GetChildAt(0)), " - " + strTime);
}

TEST_F(BingoPromoViewHistoryListTest, TierNamesAreRebuiltOncePerLanguageAndWhenTiersAreAdded)
{
    m_localizer.Get()->LoadBuffer(R"({"promo.bingo.tiername0": "Bronze"})", "en_US", true);
    // A single tier, so the cache starts with one name. Its boardId is 5, yet the name is found
    // under index 0: names go by position in the list.
    Promotion(R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[{"boardId":5,"board":["Ah"]}]})");
    CBingoPromoViewHistoryListDataProvider* pProvider = MakePage("[3]");
    ASSERT_NE(pProvider, nullptr);
    EXPECT_EQ(pProvider->GetTierName(0), "Bronze");
    EXPECT_EQ(pProvider->GetTierName(1), "") << "not a tier yet";
    // Changes the texts without switching the language, so the next update must leave the cached
    // "Bronze" alone.
    m_localizer.Get()->FillLanguageData(
        PromotionsJson(R"({"promo.bingo.tiername0": "Bronce", "promo.bingo.tiername1": "Plata"})").AsMap(), "");
    pProvider->UpdateLocalizedCache();
    EXPECT_EQ(pProvider->GetTierName(0), "Bronze") << "the same language keeps its names";
    m_upBingo->Reset();
    // The tiers grow from one to three while the language stays the same, which is enough to
    // rebuild the names and pick up "Plata".
    Promotion(BingoPagePromotion());
    pProvider->UpdateLocalizedCache();
    EXPECT_EQ(pProvider->GetTierName(1), "Plata") << "a tier added since";
    // Now the tier count stays at three and the language changes, the other reason for a rebuild.
    m_localizer.Get()->LoadBuffer(R"({"promo.bingo.tiername0": "Bronce"})", "es_ES", true);
    pProvider->UpdateLocalizedCache();
    EXPECT_EQ(pProvider->GetTierName(0), "Bronce");
    EXPECT_EQ(pProvider->GetTierName(-1), "");
}

TEST_F(BingoPromoViewHistoryListTest, InitializeNeedsTheConfigurationAndTheRowDefinitions)
{
    CBingoPromoViewPage page;
    struct SCase {
        const char* pszName;
        std::string strDefinitions;
        const char* pszPrefix;
        bool bResult;
    };
    const std::string strRow = R"({"type": "framelayout", "children": [{"type": "framelayout"}]})";
    // Keys are the prefix followed by a fixed name, as in "h" and "ItemLandscape". The portrait
    // row may be absent, but the configuration and a non-empty landscape row are required. An
    // empty prefix is refused even though the unprefixed keys are all there.
    const SCase aCases[] = {
        {"complete", R"({"hDataProviderConfig": {}, "hItemLandscape": )" + strRow + R"(, "hItemPortrait": )" + strRow + "}",
         "h", true},
        {"desktop without portrait", R"({"hDataProviderConfig": {}, "hItemLandscape": )" + strRow + "}", "h", true},
        {"no configuration", R"({"hItemLandscape": )" + strRow + "}", "h", false},
        {"empty landscape row", R"({"hDataProviderConfig": {}, "hItemLandscape": {}})", "h", false},
        {"empty prefix", R"({"DataProviderConfig": {}, "ItemLandscape": )" + strRow + "}", "", false},
    };
    for (const SCase& c : aCases) {
        CKtvObject definitions = CViewHarnessModule::Definitions(c.strDefinitions);
        // A fresh provider per case, so a successful Initialize cannot carry over into the next
        // one.
        CBingoPromoViewHistoryListDataProvider provider(&page);
        EXPECT_EQ(provider.Initialize(&definitions, c.pszPrefix), c.bResult) << c.pszName;
    }
    CBingoPromoViewHistoryListDataProvider provider(&page);
    // This page was never created with a bingo provider, so the count must be 0 rather than fail,
    // even before Initialize.
    EXPECT_EQ(provider.GetCount(), 0) << "no bingo item";
    EXPECT_FALSE(provider.Initialize(nullptr, "h"));
}

} // namespace
} // namespace ktvpokertest
