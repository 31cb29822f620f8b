// The sit-and-go play sub-page on a harness stage with the real list and wheel views, the real queues, tournament
// tickets and games-exclusion tables fed as the router feeds them: the theme and filter of its show parameters,
// the selected queue's details (level length, chips, title, prizes, playing count), the play button and details
// hidden without a queue, and the themed objects it finds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGameSelectorSngPlaySubPage.h"
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"
#include "client/tests/lobby/gamesSelector/pages/sngGames/support/CSngTestDatabase.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvclienttest::QueueRules;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using SngPage = CLobbyGameSelectorSngPlaySubPage;
// Drives the play sub-page as a player would and reads the result from its display objects. SetUp
// fills the queue table, starts a harness stage and builds the definitions; Make then creates the
// page, binds it to the host group, hands it show parameters and shows it. From there a test
// either selects a row, which updates the details at once, or pushes a table change and pumps the
// harness so that the broadcast reaches the page. The page, its list provider and the test all
// read the same queue table, so a pushed rule or removal can be seen before the list itself has
// refreshed.
constexpr int SNG_PLAY = 210257;
constexpr uint32_t THEME = 0xFF2E7D5B;
// The same value as the decimal 4279312947 in the definitions below, since JSON has no hexadecimal
// numbers. An object that still has this colour was left alone by the theme.
constexpr uint32_t UNTHEMED = 0xFF112233;

// Money as "EUR".
constexpr const char* FORMATS = R"({"euro": {"default": {"currency": "EUR{amount}"}}})";

constexpr const char* SNG_HOST_TREE = R"({"type": "group", "id": "sngHost", "width": 640, "height": 400})";

// The page with a list (or a wheel) and every object the sub-page looks up; themed objects 0, 1 and 3.
std::string SngDefinitions()
{
    // Builds the same page around either view. Both views use the id "sngPageGamesListView", so
    // the kind of view is the only difference between the list page and the wheel page.
    auto page = [](const char* pszList) {
        return std::string(R"({"type": "group", "id": "sngPage", "width": 640, "height": 400, "children": [)") +
               pszList + R"(,
            {"type": "button", "id": "sngPageButtonPlay", "x": 400, "y": 340, "width": 80, "height": 30},
            {"type": "text", "id": "sngPageTextGameTypeLogo", "x": 340, "width": 200, "height": 30},
            {"type": "quad", "id": "sngPageThemedObj0", "color": 4279312947, "width": 10, "height": 2},
            {"type": "quad", "id": "sngPageThemedObj1", "color": 4279312947, "width": 10, "height": 2},
            {"type": "quad", "id": "sngPageThemedObj3", "color": 4279312947, "width": 10, "height": 2},
            {"type": "group", "id": "sngPageGameInfoLayout", "x": 340, "y": 40, "width": 300, "height": 280,
             "children": [
                {"type": "text", "id": "sngPageTextGameTypeTitle", "width": 300, "height": 30},
                {"type": "text", "id": "sngPageTextBlindLevelValue", "y": 40, "width": 300, "height": 30},
                {"type": "text", "id": "sngPageTextChipsValue", "y": 80, "width": 300, "height": 30},
                {"type": "text", "id": "sngPagePlayingPlayersText", "y": 120, "width": 300, "height": 30},
                {"type": "text", "id": "sngPageTextPrize1", "y": 160, "width": 300, "height": 30},
                {"type": "group", "id": "sngPageContainerPrize2", "y": 200, "width": 300, "height": 30,
                 "children": [{"type": "text", "id": "sngPageTextPrize2", "width": 300, "height": 30}]}]}]})";
    };
    const char* pszList = R"({"type": "listview", "id": "sngPageGamesListView", "width": 320, "height": 300})";
    const char* pszWheel = R"({"type": "wheelview", "id": "sngPageGamesListView", "width": 320, "height": 300,
        "selectorView": {"type": "quad", "width": 320, "height": 30}})";
    // A row has two text children, and the patterns below address them by index: "0" for the game
    // name and "1" for the players. Reordering the children means changing the patterns too.
    const std::string strRow = R"({"type": "group", "width": 320, "height": 30, "children": [
        {"type": "text", "width": 200, "height": 30}, {"type": "text", "width": 100, "height": 30}]})";
    // Landscape and portrait get the same content, so the tests give the same result whichever
    // orientation the stage picks.
    return R"({"defSngPageLandscape": )" + page(pszList) + R"(, "defSngPagePortrait": )" + page(pszList) +
           R"(, "defSngWheelLandscape": )" + page(pszWheel) + R"(, "defSngWheelPortrait": )" + page(pszWheel) +
           R"(, "defSngListDataProviderConfig": {"childrenPatterns": {"landscape": {"textGameName": "0",
              "textPlayers": "1"}, "portrait": {"textGameName": "0", "textPlayers": "1"}}},
           "defSngListDataProviderItemLandscape": )" +
           strRow + R"(, "defSngListDataProviderItemPortrait": )" + strRow + "}";
}

// The six-seat Hold'em page of the sit-and-go page's records.
const std::string SIX_MAX_SHOW_DATA = R"({"themeColor": )" + std::to_string(THEME) +
                                      R"(, "themeLabelLangId": "lobbySngPlaySubPage.themeSixMax",
    "gameTypeFilter": {"gameType": "HoldEm", "seats": 6}, "playButtonMessage": 210257,
    "listenNotificationMessages": [108696, 108737, 108738, 108757, 108699]})";

// Keeps the definitions, the table and the page together for one test. The page holds on to the
// address of m_definitions through Bind, so the definitions are a member and not a local of Make.
class SngPlaySubPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(1767225600);
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The unit labels are joined straight onto the number, as in "5m" or "90s", and the "n/a"
        // label stands in for a length that can't be shown. Fixed labels keep the expected texts
        // independent of any language file.
        m_localizer.Labels({{"units.m", "m"},
                            {"units.s", "s"},
                            {"common.text.notAvailableAbbrev", "n/a"},
                            {"handHistory.tradHoldEm", "Hold'em"},
                            {"lobbySngPlaySubPage.themeSixMax", "Six-max"}});
        m_db.Push("rules", QueueRules(7201, "HoldEm", 100, 2, 1, 0, R"("levelLength": 4, "stack": 1500)"));
        // The level length is given in seconds here, while the other two queues name no unit and
        // are read as minutes. Its 300 seconds therefore show as "5m".
        m_db.Push("rules", QueueRules(7202, "HoldEm", 250, 6, 2, 12,
                                      R"("levelLength": 300, "levelTimeUnits": "seconds", "stack": 1500,
                                         "prizes": [{"first": 1, "last": 1, "prize": {"value": 975,
                                         "description": "EUR9.75"}}, {"first": 2, "last": 2, "prize":
                                         {"value": 525, "description": "EUR5.25"}}])"));
        m_db.Push("rules", QueueRules(7205, "HoldEm", 200, 6, 5, 0, R"("levelLength": 6, "stack": 3000)"));
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a stage that isn't up.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(SNG_HOST_TREE));
        m_definitions = CViewHarnessModule::Definitions(SngDefinitions());
    }
    void TearDown() override
    {
        // The page goes before the harness because it is bound to an object on the harness stage.
        // The formatter is taken away only after both are gone.
        m_spPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    void Make(const std::string& strShowData, const char* pszPrefix = "defSngPage")
    {
        m_spPage = std::make_shared<SngPage>();
        // Creation parameters come before Bind and show parameters before Show, because the page
        // is expected to be themed and filtered as soon as it is visible. The prefix picks the
        // list page or the wheel page from the definitions.
        m_spPage->SetCreationParams(Json((std::string(R"({"pagerStripDataProviderSuffix": "defSngList",
            "pageContainerDefPrefix": ")") + pszPrefix + "\"}").c_str()));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "sngHost", &m_definitions));
        m_spPage->SetShowParams(Json(strShowData.c_str()));
        ASSERT_TRUE(m_spPage->Show(true));
        ASSERT_TRUE(Set());
    }
    SngPage::__SSngDisplayObjectsSet__* Set() const { return m_spPage->GetSngDisplaySet(); }
    libzarn::CListView* List() const
    {
        // A page has either a wheel or a plain list. The wheel is handed out as a list view too,
        // so the selection helpers work on both.
        return Set()->spWheelView ? Set()->spWheelView.get() : Set()->spListView.get();
    }
    std::shared_ptr<CLobbyGamesSelectorSngListDataProvider> Provider() const
    {
        // The cast gives null when the page has no provider or one of another type, which is why
        // the first test asserts on it before use.
        return std::dynamic_pointer_cast<CLobbyGamesSelectorSngListDataProvider>(m_spPage->GetGamesListDataProvider());
    }
    // The list's selection changes as a pointer would change it, and the list says so.
    void Select(int nPosition)
    {
        {
            // The inner block limits the stage lock to the change of selection, so it is released
            // before the message goes to the page.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            List()->SetSelectedItem(nPosition);
        }
        m_spPage->OnMessage(List(), SngPage::ZRM_ITEM_SELECTED, CKtvVariant());
    }
    int SelectQueue(int nId)
    {
        // The position is looked up by id because it depends on the filter and on the buy-in
        // order: with six seats 7202 is at position 1, behind the cheaper 7205.
        const int nPosition = Provider()->GetPositionByItemId(nId);
        Select(nPosition);
        return nPosition;
    }
    static std::string Text(const std::shared_ptr<libzarn::CTextField>& spText)
    {
        // A field the page did not find gives a marker text, so the comparison fails with a
        // readable message and not with a null access.
        return spText ? std::string(spText->GetText().c_str()) : "<no text field>";
    }
    // The button and the details must both be visible here, and both hidden in the next helper. If
    // only one of them is visible, neither helper returns true, so DetailsHidden is not just the
    // opposite of DetailsShown.
    bool DetailsShown() const { return Set()->spButtonPlay->GetVisible() && Set()->spGameInfoLayout->GetVisible(); }
    bool DetailsHidden() const { return !Set()->spButtonPlay->GetVisible() && !Set()->spGameInfoLayout->GetVisible(); }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvclienttest::CSngTestDatabase m_db;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(Json(FORMATS));
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<SngPage> m_spPage;
};

TEST_F(SngPlaySubPageTest, TheShowParametersThemeThePageAndFilterItsList)
{
    Make(SIX_MAX_SHOW_DATA);
    ASSERT_TRUE(Provider());
    EXPECT_EQ(std::string(Provider()->GetGameFilter().c_str()), "HoldEm");
    EXPECT_EQ(Provider()->GetSeatsFilter(), 6);
    EXPECT_EQ(Provider()->GetHighlightColor(), libzarn::SColor(THEME));
    // Of the three Hold'em queues, 7201 needs two players and drops out. The other two are listed
    // by buy-in, 200 before 250.
    ASSERT_EQ(Provider()->GetCount(), 2) << "the six-seat queues, refreshed when the list got its provider";
    EXPECT_EQ(Provider()->GetItemId(0), 7205);
    EXPECT_EQ(Provider()->GetItemId(1), 7202);
    EXPECT_EQ(Text(Set()->spTextGameTypeLogo), "Six-max");
    EXPECT_EQ(Set()->spTextGameTypeLogo->GetFontColor(), libzarn::SColor(THEME));
    // Themed objects are numbered without a gap: the third one, after the missing 2, is not the page's.
    ASSERT_EQ(Set()->vecThemedObjects.size(), 2u);
    EXPECT_EQ(Set()->vecThemedObjects[0]->GetColor(), libzarn::SColor(THEME));
    EXPECT_EQ(Set()->vecThemedObjects[1]->GetColor(), libzarn::SColor(THEME));
    // Looked up on the stage by id, because the page's own set stops at the gap and doesn't
    // contain this object.
    EXPECT_EQ(m_upHarness->Find("sngPageThemedObj3")->GetColor(), libzarn::SColor(UNTHEMED));
}

TEST_F(SngPlaySubPageTest, TheWheelsSelectorTakesTheThemeColourAndAPageWithoutThemeGoesBackToWhite)
{
    Make(SIX_MAX_SHOW_DATA, "defSngWheel");
    ASSERT_TRUE(Set()->spWheelView);
    // The wheel marks its selection with a separate selector view, so the theme colour has to
    // reach that object as well.
    EXPECT_EQ(Set()->spWheelView->GetSelectorView()->GetColor(), libzarn::SColor(THEME));
    // The same instance serving another page of the sit-and-go page, one that configures no theme.
    ASSERT_TRUE(m_spPage->Show(false));
    // These parameters leave out the colour, the label and the seats. What the first page set must
    // not linger: the selector goes back to white, the label to an empty text, and the seats
    // filter to 0.
    m_spPage->SetShowParams(Json(R"({"gameTypeFilter": {"gameType": "HoldEm"}, "playButtonMessage": 210257})"));
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_EQ(Set()->spWheelView->GetSelectorView()->GetColor(), libzarn::SColor(0xFFFFFFFF));
    EXPECT_EQ(Provider()->GetSeatsFilter(), 0) << "seats absent: any size";
    // Without a seats filter the two-seat queue 7201 joins 7205 and 7202.
    EXPECT_EQ(Provider()->GetCount(), 3);
    EXPECT_EQ(Text(Set()->spTextGameTypeLogo), "");
}

TEST_F(SngPlaySubPageTest, WithoutAQueueSelectedThePlayButtonAndTheDetailsAreHidden)
{
    // No queue of four seats: an empty list, and the list view's first row names nothing.
    Make(R"({"gameTypeFilter": {"gameType": "HoldEm", "seats": 4}, "playButtonMessage": 210257,
        "listenNotificationMessages": [108696, 108738]})");
    // With no row there is no queue id to look up, so the page has to hide the button and the
    // details already on its first show.
    ASSERT_EQ(Provider()->GetCount(), 0);
    EXPECT_TRUE(DetailsHidden()) << "nothing selected";
    m_spPage->OnMessage(Set()->spButtonPlay.get(), SngPage::ZRM_LCLICK_END, CKtvVariant());
    // A four-seat queue arrives: the table's broadcast fills the list, whose first row is selected.
    m_db.Push("rules", QueueRules(7211, "HoldEm", 400, 4, 1, 0, R"("stack": 2000)"));
    // The push changes the table at once, but the list follows only when the pump delivers the
    // broadcast. The new row is then selected without any call to Select.
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(Provider()->GetCount(), 1);
    EXPECT_TRUE(DetailsShown());
    // The queue goes from the table before the list refreshes: the selected row names a queue that is gone.
    m_db.Push("removed", R"({"sngid": 7211})");
    // There is deliberately no pump before this. The list still has its old row, so selecting it
    // again makes the page look up an id that the table no longer holds.
    Select(List()->GetSelectedItemPosition());
    EXPECT_TRUE(DetailsHidden()) << "a vanished queue";
    m_spPage->OnMessage(Set()->spButtonPlay.get(), SngPage::ZRM_LCLICK_END, CKtvVariant());
    // Now the broadcast arrives and the stale row leaves the list. The details stay hidden, this
    // time because the list is empty.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Provider()->GetCount(), 0);
    EXPECT_TRUE(DetailsHidden());
    // A queue to play again: play posts its id, once, and the presses without a queue posted nothing.
    m_db.Push("rules", QueueRules(7212, "HoldEm", 400, 4));
    ASSERT_TRUE(m_upHarness->Pump());
    m_upHarness->ClearPosted();
    EXPECT_TRUE(DetailsShown());
    m_spPage->OnMessage(Set()->spButtonPlay.get(), SngPage::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_TRUE(m_upHarness->Pump());
    // The message id is the "playButtonMessage" of the show parameters, so the page posts what it
    // was configured with and adds the id of the selected queue as payload.
    const auto vecPlays = m_upHarness->Posted(SNG_PLAY);
    ASSERT_EQ(vecPlays.size(), 1u);
    EXPECT_EQ(vecPlays[0].payload.AsInt(), 7212);
}

TEST_F(SngPlaySubPageTest, TheSelectedQueuesDetailsAreShownBesideTheList)
{
    Make(SIX_MAX_SHOW_DATA);
    SelectQueue(7202);
    // 300 seconds divided by 60 gives 5, written without a decimal.
    EXPECT_EQ(Text(Set()->spTextBlindLevel), "5m");
    EXPECT_EQ(Text(Set()->spTextChips), "1,500") << "whole chips, as the buy-in popup writes them";
    EXPECT_EQ(Text(Set()->spTextGameTypeTitle), "Hold'em");
    // The sixth argument of QueueRules, the players in running games, and not the 2 who are
    // waiting.
    EXPECT_EQ(Text(Set()->spTextPlayingPlayers), "12");
    EXPECT_EQ(Text(Set()->spTextPrize1), "EUR9.75");
    EXPECT_EQ(Text(Set()->spTextPrize2), "EUR5.25");
    EXPECT_TRUE(Set()->spTextPrize1->GetVisible());
    EXPECT_TRUE(Set()->spContainerPrize2->GetVisible());
    // A change of the queue's rules shows at the table's broadcast.
    m_db.Push("players", R"({"sngid": 7202, "playing": 18})");
    // Nothing is selected again here. The broadcast alone must refresh the details of the queue
    // that is already selected.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Text(Set()->spTextPlayingPlayers), "18");
}

// Up to 90 the length stays in seconds; from 91 it is divided by 60 and shown with at most one
// decimal, so 91 gives 1.516 and "1.5m" while 120 gives "2m". A length without units is taken as
// minutes. Negative values and values above 2147483647 show "n/a", whereas text counts as 0. The
// largest minute value is shown unchanged, so it can't pass through 32-bit seconds on the way,
// where multiplying by 60 would overflow.
TEST_F(SngPlaySubPageTest, ALevelLengthIsShownInSecondsBelow91AndInMinutesFromThere)
{
    const struct {
        const char* pszLevel; // the rules' level length and units
        const char* pszText;
    } cases[] = {
        {R"("levelLength": 90, "levelTimeUnits": "seconds")", "90s"},
        {R"("levelLength": 120, "levelTimeUnits": "seconds")", "2m"},
        {R"("levelLength": 91, "levelTimeUnits": "seconds")", "1.5m"},
        {R"("levelLength": 150, "levelTimeUnits": "seconds")", "2.5m"},
        {R"("levelLength": 10)", "10m"},
        {R"("levelLength": 0, "levelTimeUnits": "seconds")", "0s"},
        {R"("levelLength": -5, "levelTimeUnits": "seconds")", "n/a"},
        {R"("levelLength": -5)", "n/a"},
        {R"("levelLength": 2147483648, "levelTimeUnits": "seconds")", "n/a"},
        {R"("levelLength": 2147483647)", "2147483647m"},
        {R"("levelLength": "x", "levelTimeUnits": "seconds")", "0s"},
    };
    // One page serves all cases, so each case also checks that the text of the case before is
    // replaced.
    Make(SIX_MAX_SHOW_DATA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLevel);
        // Pushing the same id replaces the rules of 7202. The buy-in and size stay the same, so
        // the queue keeps its place in the list and can be selected without a pump.
        m_db.Push("rules", QueueRules(7202, "HoldEm", 250, 6, 2, 12, c.pszLevel));
        SelectQueue(7202);
        EXPECT_EQ(Text(Set()->spTextBlindLevel), c.pszText);
    }
}

// An entry whose place is exactly 1 fills the first prize, and an entry with another place fills
// the second, where a later entry overwrites an earlier one: places 2 and 3 leave "C". An entry
// needs both "first" and "prize" to count. The place is compared at full width, since 4294967297
// is 2 to the power of 32 plus 1 and would turn into 1 if cut to 32 bits.
TEST_F(SngPlaySubPageTest, ThePrizeListGivesTheFirstPlaceAndOneOtherAndHidesWhatItLacks)
{
    const struct {
        const char* pszName;
        const char* pszPrizes; // the rules' "prizes"
        bool bPrize1;
        const char* pszPrize1;
        bool bPrize2;
        const char* pszPrize2; // the text shown when the container is visible
    } cases[] = {
        {"first and second", R"([{"first": 1, "prize": {"description": "A"}}, {"first": 2, "prize": {"description":
            "B"}}])", true, "A", true, "B"},
        {"first place only", R"([{"first": 1, "last": 1, "prize": {"description": "A"}}])", true, "A", false, ""},
        {"no entry", "[]", false, "", false, ""},
        {"a later place replaces an earlier one", R"([{"first": 2, "prize": {"description": "B"}}, {"first": 3,
            "prize": {"description": "C"}}])", false, "", true, "C"},
        {"entries without both keys give nothing", R"([5, null, {"first": 1}, {"prize": {"description": "X"}},
            {"first": 2, "prize": {"description": "B"}}])", false, "", true, "B"},
        {"a prize that is no map describes nothing", R"([{"first": 1, "prize": "flat"}])", false, "", false, ""},
        {"a 64-bit place whose low half is 1 is no first place", R"([{"first": 4294967297, "prize":
            {"description": "B"}}])", false, "", true, "B"},
        {"a numeric description as its text", R"([{"first": 1, "prize": {"description": 975}}])", true, "975",
         false, ""},
        {"no list at all", R"({"first": 1})", false, "", false, ""},
    };
    Make(SIX_MAX_SHOW_DATA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_db.Push("rules", QueueRules(7202, "HoldEm", 250, 6, 2, 12, std::string(R"("prizes": )") + c.pszPrizes));
        SelectQueue(7202);
        // Missing or malformed prizes hide only the prize fields; the queue can still be played,
        // so the button and the details stay visible.
        ASSERT_TRUE(DetailsShown());
        EXPECT_EQ(Set()->spTextPrize1->GetVisible(), c.bPrize1);
        // The text is compared only when the field is visible, because a hidden field may still
        // hold the text of an earlier case.
        if (c.bPrize1) {
            EXPECT_EQ(Text(Set()->spTextPrize1), c.pszPrize1);
        }
        // The second prize is hidden through its container, so anything placed in the container
        // with the text disappears too. The first prize has no container and is hidden itself.
        EXPECT_EQ(Set()->spContainerPrize2->GetVisible(), c.bPrize2);
        if (c.bPrize2) {
            EXPECT_EQ(Text(Set()->spTextPrize2), c.pszPrize2);
        }
    }
}

TEST_F(SngPlaySubPageTest, AQueueOfAnotherGameIsTitledByItsOwnLabel)
{
    m_localizer.Labels({{"handHistory.tradOmaha", "Omaha"}});
    // Pushed before Make, so the queue is already in the table when the page first fills its list.
    m_db.Push("rules", QueueRules(7204, "Omaha", 300, 6));
    // Only the filter is given. The title comes from the game of the selected queue and its label,
    // so it needs neither a theme nor a theme label.
    Make(R"({"gameTypeFilter": {"gameType": "Omaha", "seats": 6}})");
    SelectQueue(7204);
    EXPECT_EQ(Text(Set()->spTextGameTypeTitle), "Omaha");
}

} // namespace
