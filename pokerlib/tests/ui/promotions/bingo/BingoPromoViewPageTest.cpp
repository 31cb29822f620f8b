// The bingo page over the real bingo provider and tables, hosted in a view harness as the promotions window drives
// it: tier items last tier first with names, caps and hands left, prize patterns and their first prize, the board
// under hover or taps, the show-games choice, the history area and tier items that follow the tiers count.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/bingo/support/BingoPageDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewSuite.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewHistoryListDataProvider.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CBingoPromoViewPage;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Builds the page from JSON definitions and compares its display objects with the values the
// promotion's JSON implies. A promotion goes into the bingo table and provider, and the page takes
// it up when shown or when a test passes it the table's update message through Notify. Send
// imitates the user by handing the page a mouse message in the name of one display object. The
// page is created with pointers to the provider, the definitions and a harness container, so those
// come first and outlive it.
constexpr uint32_t kCellNormal = 0xff999999u;
constexpr uint32_t kCellSelected = 0xfff8b91fu;
constexpr uint32_t kBackgroundNormal = 0xff444444u;
constexpr uint32_t kBackgroundSelected = 0xfff8b91fu;

std::string TextOf(const Object& spObject)
{
    auto* pText = spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pText ? std::string(pText->GetText().c_str()) : "<none>";
}

std::string TextureOf(const Object& spObject)
{
    auto* pImage = spObject ? static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                            : nullptr;
    std::string strName;
    if (pImage)
        pImage->GetTextureName(strName);
    return strName;
}

// "1" for each shown card, "." for a hidden one.
std::string Shown(const std::vector<Object>& vecCards)
{
    std::string strOut;
    // A null entry counts as hidden: && binds tighter than the conditional, so GetVisible is
    // called on non-null cards only.
    for (const Object& spCard : vecCards)
        strOut += spCard && spCard->GetVisible() ? '1' : '.';
    return strOut;
}

// Holds one harness and at most one page per test. The page is declared after the harness and the
// definitions, so destruction in reverse order also removes it before them.
class BingoPromoViewPageTest : public CBingoViewSuite {
protected:
    void SetUp() override
    {
        CBingoViewSuite::SetUp();
        // Label names end in the tier's index, not in the item's position on the page. Only tier 0
        // has an eligible-games label, so tiers 1 and 2 show their keys.
        m_localizer.Labels({{"promo.bingo.tiername0", "Bronze"},
                            {"promo.bingo.tiername1", "Silver"},
                            {"promo.bingo.tiername2", "Gold"},
                            {"promo.bingo.eligibleGamesZentrix0", "Spin queues"}});
        CashGames(R"({"cashgames":[[101,"Orion","trad","HoldEm","NL",5,10,200,1000,9,"x",0],
                                   [102,"Vega","vortan","HoldEm","NL",5,10,200,1000,9,"x",0]]})");
        Promotion(BingoPagePromotion());
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300}]})"));
    }
    void TearDown() override
    {
        // The page goes first because it sits in a container of the harness and was given the
        // provider, which the base TearDown shuts down. The device type is set through a static
        // call, so it is put back for the next test.
        m_upPage.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceTypeForTesting(0);
        CBingoViewSuite::TearDown();
    }
    void MakePage(const std::string& strItemsPerRow = "[3]")
    {
        // Create receives the address of the definitions, hence a member rather than a local. Show
        // comes last, once the page has its objects and its provider.
        m_definitions = CViewHarnessModule::Definitions(BingoPageDefinitions(strItemsPerRow));
        m_upPage = std::make_unique<CBingoPromoViewPage>();
        ASSERT_TRUE(m_upPage->Create(&m_provider, m_upHarness->Find("pages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_provider);
        ASSERT_TRUE(m_upPage->Show(true));
    }
    // Reads the current set on each call, and at() throws for an item that does not exist. The
    // reference points into vecTiers, so a test that changes the number of tiers has to call Tier
    // again afterwards.
    const CBingoPromoViewPage::__STierDisplayObjectSet__& Tier(size_t nItem) const
    {
        return m_upPage->GetCurrentSet()->vecTiers.at(nItem);
    }
    const CBingoPromoViewPage::__SDisplayObjectsSet__& Set() const { return *m_upPage->GetCurrentSet(); }
    // Returns the page's own result: in these tests 0 for a message it acted on and -1 for one it
    // left alone.
    int Send(const Object& spSender, int nId) { return m_upPage->OnMessage(spSender.get(), nId, CKtvVariant()); }
    int Notify(int nId) { return m_upPage->OnMessage(nullptr, nId, CKtvVariant()); }

    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CBingoPromoViewPage> m_upPage;
};

TEST_F(BingoPromoViewPageTest, TierItemsShowTheLastTierFirstWithItsNameCapHandsAndExpiredMark)
{
    MakePage();
    ASSERT_EQ(Set().vecTiers.size(), 3u);
    struct SCase {
        size_t nItem;
        const char* pszName;
        const char* pszCap;
        const char* pszHandsLeft;
        bool bExpired;
        const char* pszZentrix;
    };
    // With three tiers, item n shows tier 2 - n. Hands left is maxhands less handsPlayed: 10 - 3 =
    // 7, 20 - 0 = 20, 50 - 12 = 38. The cap text is activeBoard/dailycap and is empty for a cap of
    // 0. Gold, on board 2 with a cap of 1, is marked expired; Bronze, on board 2 of 3, is not.
    const SCase aCases[] = {
        {0, "Gold", "2/1", "7", true, "promo.bingo.eligibleGamesZentrix2"},
        {1, "Silver", "", "20", false, "promo.bingo.eligibleGamesZentrix1"},
        {2, "Bronze", "2/3", "38", false, "Spin queues"},
    };
    for (const SCase& c : aCases) {
        const auto& tier = Tier(c.nItem);
        EXPECT_EQ(TextOf(tier.spTierName), c.pszName) << c.nItem;
        EXPECT_EQ(TextOf(tier.spDailyCap), c.pszCap) << c.nItem;
        EXPECT_EQ(TextOf(tier.spHandsLeft), c.pszHandsLeft) << c.nItem;
        EXPECT_EQ(tier.spExpired->GetVisible(), c.bExpired) << c.nItem;
        EXPECT_EQ(TextOf(tier.spEligibleZentrix), c.pszZentrix) << "a missing label shows its key";
        EXPECT_TRUE(tier.spRoot->GetVisible());
    }
    EXPECT_NE(TextOf(Set().spEndTime), "") << "the promotion's end";
    CKtvVariant banner;
    EXPECT_TRUE(m_upPage->GetPageBannerDefinition(banner));
}

TEST_F(BingoPromoViewPageTest, PatternsHighlightTheirCellsAndShowTheFirstPrizeByTheMapping)
{
    MakePage();
    struct SCase {
        size_t nItem;
        size_t nPattern;
        bool bShown;
        const char* pszCells;  // '1' selected colour, '0' normal
        bool bImage;
        std::string strValue;  // "" hidden
    };
    // A pattern is a bit mask with bit 0 for the first cell: 3 gives 11000, and 28 = 4 + 8 + 16
    // gives 00111. The 250 goes through the same formatter object the application is given, so the
    // expected text does not fix how an amount is written.
    const SCase aCases[] = {
        {2, 0, true, "11000", true, m_spFormatter->FormatEuro(250, libzarn::FORMAT_AMOUNT_AUTO).c_str()},
        {2, 1, true, "00111", false, "7"},  // a type missing from the mapping
        {1, 0, true, "11111", false, "1000"},  // "texture": false, no format
        {1, 1, false, "", false, ""},  // the tier has one pattern only
        {0, 0, true, "10000", false, ""},  // no prize
        {0, 1, true, "01000", true, "42"},  // "texture": true, format -1
    };
    for (const SCase& c : aCases) {
        const auto& pattern = Tier(c.nItem).vecPatterns.at(c.nPattern);
        const std::string strWhere = std::to_string(c.nItem) + "/" + std::to_string(c.nPattern);
        EXPECT_EQ(pattern.spRoot->GetVisible(), c.bShown) << strWhere;
        if (!c.bShown)
            continue;
        // Reading the cells into one string shows the whole pattern on failure; '?' stands for a
        // cell in neither colour and matches no expectation.
        std::string strCells;
        for (const Object& spCell : pattern.vecHighlights)
            strCells += spCell->GetColor().m_uARGB == kCellSelected ? '1' : spCell->GetColor().m_uARGB == kCellNormal ? '0' : '?';
        EXPECT_EQ(strCells, c.pszCells) << strWhere;
        EXPECT_EQ(pattern.spPrizeImage->GetVisible(), c.bImage) << strWhere;
        EXPECT_EQ(pattern.spPrizeValue->GetVisible(), !c.strValue.empty()) << strWhere;
        if (!c.strValue.empty()) {
            EXPECT_EQ(TextOf(pattern.spPrizeValue), c.strValue) << strWhere;
        }
    }
    EXPECT_EQ(TextureOf(Tier(2).vecPatterns[0].spPrizeImage), "prizeCash");
}

TEST_F(BingoPromoViewPageTest, HoveringAPatternShowsOnlyItsCardsAndLeavingShowsTheBoardAgain)
{
    MakePage();
    const auto& bronze = Tier(2);
    EXPECT_EQ(Shown(bronze.vecCardImages), "11111");
    // The name joins the deck id "Classic" and the card "Ah", both in lower case.
    EXPECT_EQ(TextureOf(bronze.vecCardImages[0]), "classic/card-ah");
    for (size_t i = 0; i < 5; ++i) {
        // This tier's collectedCards is 5, binary 101, so cards 0 and 2 are the collected ones,
        // dimmed and on the selected background.
        const bool bCollected = i == 0 || i == 2;
        EXPECT_FLOAT_EQ(bronze.vecCardImages[i]->GetAlpha(), bCollected ? 0.6f : 1.0f) << i;
        EXPECT_EQ(bronze.vecCardBackgrounds[i]->GetColor().m_uARGB, bCollected ? kBackgroundSelected : kBackgroundNormal) << i;
    }
    // Pattern 1 has mask 28, which keeps cards 2, 3 and 4.
    EXPECT_EQ(Send(bronze.vecPatterns[1].spRoot, libzarn::ZRM_MOUSE_OVER), 0);
    EXPECT_EQ(Shown(bronze.vecCardImages), "..111");
    EXPECT_EQ(Shown(Tier(1).vecCardImages), "11111") << "other tiers keep their boards";
    EXPECT_EQ(bronze.vecCardBackgrounds[0]->GetColor().m_uARGB, kBackgroundNormal) << "a hidden card is not marked";
    EXPECT_EQ(Send(bronze.vecPatterns[0].spRoot, libzarn::ZRM_MOUSE_OVER), -1) << "one pattern at a time";
    EXPECT_EQ(Send(bronze.vecPatterns[0].spRoot, libzarn::ZRM_LCLICK_END), -1) << "no taps with a pointer";
    Notify(ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED);
    EXPECT_EQ(Shown(bronze.vecCardImages), "..111") << "an update keeps the hovered pattern";
    EXPECT_EQ(Send(bronze.vecPatterns[1].spRoot, libzarn::ZRM_MOUSE_LEAVE), 0);
    EXPECT_EQ(Shown(bronze.vecCardImages), "11111");
    EXPECT_EQ(bronze.vecCardBackgrounds[2]->GetColor().m_uARGB, kBackgroundSelected);
}

TEST_F(BingoPromoViewPageTest, OnTouchDevicesTapsSelectAPatternAndTheSameTapRestoresTheBoard)
{
    // Set before the page exists, so that it sees a touch device from its creation on. Taps then
    // select and hover returns -1, the reverse of the pointer case.
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    MakePage();
    const auto& bronze = Tier(2);
    const auto& gold = Tier(0);
    EXPECT_EQ(Send(bronze.vecPatterns[0].spRoot, libzarn::ZRM_MOUSE_OVER), -1) << "no hover on touch devices";
    EXPECT_EQ(Send(bronze.vecPatterns[0].spRoot, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(Shown(bronze.vecCardImages), "11...");
    EXPECT_EQ(Send(bronze.vecPatterns[1].spRoot, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(Shown(bronze.vecCardImages), "..111") << "another pattern of the same tier";
    // Gold's pattern 1 has mask 2, so card 1 alone stays visible. The page holds one selection
    // across its tiers, so this tap also releases Bronze.
    EXPECT_EQ(Send(gold.vecPatterns[1].spRoot, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(Shown(bronze.vecCardImages), "11111") << "the earlier tier's board is whole again";
    EXPECT_EQ(Shown(gold.vecCardImages), ".1...");
    EXPECT_EQ(Send(gold.vecPatterns[1].spRoot, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(Shown(gold.vecCardImages), "11111");
    EXPECT_EQ(m_upPage->GetSelectedTierItem(), -1);
}

TEST_F(BingoPromoViewPageTest, ShowGamesPrefersTheMultiplierFormatThenCashGamesThenTournamentTags)
{
    MakePage();
    struct SCase {
        const char* pszName;
        std::string strPromotion;
        size_t nItem;
        int nId;
        const char* pszPayload;
    };
    // No tier here has a multiplier queue, and 999 is not among the cash games set up for the
    // test. Item 2 is tier 0 with the known game 101, item 1 is tier 1 where only the tag is
    // usable, and item 0 is tier 2 with nothing usable.
    const std::string strCashOnly = R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[
        {"boardId":5,"board":["Ah"],"cashgames":[101],"mtttags":["daily"]},
        {"boardId":6,"board":["Ah"],"cashgames":[999],"mtttags":["daily"]},
        {"boardId":7,"board":["Ah"],"cashgames":[999]}]})";
    const SCase aCases[] = {
        {"multiplier first", BingoPagePromotion(), 2, ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, R"({"selectGameId":301})"},
        {"levelled cash game", BingoPagePromotion(), 1, ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME, R"({"selectGameId":102})"},
        {"tournament tag", BingoPagePromotion(), 0, ktvpokerlib::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER,
         R"({"externalFilterSetupData":{"tags":["weekly"]}})"},
        {"cash game", strCashOnly, 2, ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_CASH_GAME, R"({"selectGameId":101})"},
        {"unknown cash game, then the tag", strCashOnly, 1, ktvpokerlib::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER,
         R"({"externalFilterSetupData":{"tags":["daily"]}})"},
        {"nothing to show", strCashOnly, 0, 0, ""},
    };
    for (const SCase& c : aCases) {
        m_upBingo->Reset();
        Promotion(c.strPromotion);
        // Promotion tells the provider only, so the page needs the message as well before its
        // items are read.
        Notify(ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED);
        ASSERT_TRUE(m_upHarness->Pump());
        // Drops whatever the refresh posted, so that the list read below belongs to the click.
        m_upHarness->ClearPosted();
        EXPECT_EQ(Send(Tier(c.nItem).spShowGames, libzarn::ZRM_LCLICK_END), 0) << c.pszName;
        ASSERT_TRUE(m_upHarness->Pump());
        std::vector<std::string> vecPosted;
        // Other messages are ignored, but a click that posts two of these four would fail the
        // comparison.
        for (const auto& posted : m_upHarness->Posted())
            if (posted.nId == ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME ||
                posted.nId == ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME ||
                posted.nId == ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_CASH_GAME ||
                posted.nId == ktvpokerlib::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER)
                vecPosted.push_back(std::to_string(posted.nId) + " " + KtvJsonStringify(posted.payload, false).c_str());
        // An id of 0 means none of the four may be posted, though the click itself still returns
        // 0.
        const std::vector<std::string> vecExpected =
            c.nId ? std::vector<std::string>{std::to_string(c.nId) + " " + c.pszPayload} : std::vector<std::string>{};
        EXPECT_EQ(vecPosted, vecExpected) << c.pszName;
    }
}

TEST_F(BingoPromoViewPageTest, TierItemsFollowTheTiersCountSoNamesAndBoardsBelongToOneTier)
{
    Promotion(R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[
        {"boardId":5,"board":["Ah","Kd","7c","2s","Qh"]},{"boardId":6,"board":["2c","3c","4c","5c","6c"]}]})");
    MakePage();
    // With two tiers, item 0 belongs to tier 1, hence Silver and the card 2c. Once there are
    // three, the same position belongs to tier 2, so an item that kept its old content would show
    // the wrong name or board.
    ASSERT_EQ(Set().vecTiers.size(), 2u);
    EXPECT_EQ(TextOf(Tier(0).spTierName), "Silver");
    EXPECT_EQ(TextureOf(Tier(0).vecCardImages[0]), "classic/card-2c");
    m_upBingo->Reset();
    Promotion(BingoPagePromotion());
    Notify(ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED);
    ASSERT_EQ(Set().vecTiers.size(), 3u);
    // Exactly the current items, with none left over from the two-tier layout.
    EXPECT_EQ(Set().spTiersContainer->GetChildrenCount(), 3);
    for (size_t i = 0; i < 3; ++i) {
        const char* apszNames[] = {"Gold", "Silver", "Bronze"};
        const char* apszFirstCards[] = {"classic/card-2d", "classic/card-2c", "classic/card-ah"};
        EXPECT_EQ(TextOf(Tier(i).spTierName), apszNames[i]) << i;
        EXPECT_EQ(TextureOf(Tier(i).vecCardImages[0]), apszFirstCards[i]) << i;
    }
}

TEST_F(BingoPromoViewPageTest, TheHistoryAreaShowsWithRecordsAndItsButtonOpensTheList)
{
    MakePage();
    EXPECT_FALSE(Set().spHistoryContainer->GetVisible()) << "no finished boards yet";
    // History fills the table only; the page learns of the record from the message that follows.
    History(R"({"boards":[{"tier":0,"timestamp":1799999000,"collectedCards":3,"board":["Ah","Kd","7c","2s","Qh"]}]})");
    Notify(ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED);
    ASSERT_TRUE(Set().spHistoryContainer->GetVisible());
    ASSERT_NE(Set().spHistoryIndicator, nullptr);
    ASSERT_NE(Set().spHistoryButton, nullptr);
    EXPECT_FALSE(Set().spHistoryList->GetVisible()) << "closed";
    auto* pIndicator = static_cast<libzarn::IImage*>(Set().spHistoryIndicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    EXPECT_FALSE(pIndicator->GetFlipTextureV());
    EXPECT_EQ(Send(Set().spHistoryButton, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_TRUE(Set().spHistoryList->GetVisible());
    EXPECT_TRUE(pIndicator->GetFlipTextureV());
    EXPECT_EQ(Send(Set().spHistoryButton, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_FALSE(Set().spHistoryList->GetVisible());
    // The list is closed again by now, so the count does not depend on it being open.
    EXPECT_EQ(m_upPage->GetHistoryListDataProvider()->GetCount(), 1);
}

// The two refused calls have page objects of their own, so the last page starts unused: its first
// Create succeeds and only the repeat is refused.
TEST_F(BingoPromoViewPageTest, CreateRefusesWithoutItsConfiguration)
{
    m_definitions = CViewHarnessModule::Definitions(BingoPageDefinitions());
    CKtvObject empty = CViewHarnessModule::Definitions(R"({"other": {}})");
    CBingoPromoViewPage noDefinitions;
    EXPECT_FALSE(noDefinitions.Create(&m_provider, m_upHarness->Find("pages"), &empty));
    CBingoPromoViewPage noContainer;
    EXPECT_FALSE(noContainer.Create(&m_provider, nullptr, &m_definitions));
    CBingoPromoViewPage page;
    EXPECT_TRUE(page.Create(&m_provider, m_upHarness->Find("pages"), &m_definitions));
    EXPECT_FALSE(page.Create(&m_provider, m_upHarness->Find("pages"), &m_definitions)) << "once";
    EXPECT_NE(page.GetHistoryListDataProvider(), nullptr);
}

} // namespace
} // namespace ktvpokertest
