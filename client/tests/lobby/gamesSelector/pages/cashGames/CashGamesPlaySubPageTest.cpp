// The cash games play sub-page over the real cash-games table and the shared promotions fake: the selected game's
// panel, the daily-specials countdown's digits, the leader across a leader update, the info bubble's text, the
// themed layout objects of 109033, 110239, and the theme colour on the wheel's selector at every showing and across
// orientation changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tests/lobby/gamesSelector/pages/cashGames/support/CCashPlaySubPageSuite.h"

namespace ktvclienttest::cashplay {
namespace {

// Drives one sub-page through the messages its list, its buttons and the daily-specials service
// would send, and reads the outcome back from its display objects. A test first puts the wanted
// state into the fakes and the games table, then builds and shows the page with Make, and after
// that selects rows or sends messages. Where the fakes change later, a message or a selection
// follows that makes the page look again. Expected values rest on the fixture's games 201, 202 and
// 203 at rows 0, 1 and 2.
class CashGamesPlaySubPageTest : public CCashPlaySubPageSuite {};

TEST_F(CashGamesPlaySubPageTest, TheSelectedGamesPanelShowsOneBuyInAmountWhenMinimumAndMaximumAreEqual)
{
    Make();
    ASSERT_EQ(m_spPage->GetGamesListDataProvider()->GetCount(), 3);
    // Game 201 has 1000 as both buy-ins and shows one amount, while 202 shows 400 and 2000 as a
    // range. The players match the first two counts of the pool row added up: 3 + 2 for 201 and 5
    // + 0 for 202. Game 203 has no pool row and shows 0.
    const struct {
        int nPosition;
        std::string strBuyIn;
        const char* pszType;
        const char* pszPlayers;
    } cases[] = {
        {0, Money(1000), "No limit", "5"},
        {1, Money(400) + " - " + Money(2000), "No limit", "5"},
        {2, Money(100), "No limit", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPosition);
        Select(c.nPosition);
        EXPECT_EQ(Text(Set().spTextBuyInValue), c.strBuyIn);
        EXPECT_EQ(Text(Set().spTextStakesValue), Money(50) + "/" + Money(100));
        EXPECT_EQ(Text(Set().spGameTypeText), c.pszType);
        EXPECT_EQ(Text(Set().spPlayingPlayersText), c.pszPlayers);
        EXPECT_EQ(Text(Set().spTextGameTypeTitle), "Hold'em");
        EXPECT_TRUE(Set().spButtonPlay->GetVisible());
        EXPECT_TRUE(Set().spGameInfoLayout->GetVisible());
    }
    // A selected game the table no longer has hides the play button and the panel.
    Feed({Game(202, 0, 400, 2000)});
    // Row 0 must still stand for game 201 although the table now holds 202 alone; were it 202, the
    // panel would show.
    Select(0);
    EXPECT_FALSE(Set().spButtonPlay->GetVisible());
    EXPECT_FALSE(Set().spGameInfoLayout->GetVisible());
}

TEST_F(CashGamesPlaySubPageTest, TheCountdownShowsHoursAndMinutesRoundedUpAndAtMost99Hours59)
{
    // Seconds go up to the next whole minute: 3541 s are 59 minutes and 1 s, so 60 minutes, shown
    // as 0100, and 61 s give 0002. 100 hours would need five digits, so the display stops at 9959.
    // An underscore stands for a cell that holds no digit, as on a new page whose countdown has
    // not run.
    const struct {
        const char* pszName;
        int64_t llStartIn;
        bool bHugeStart;
        const char* pszDigits;
        bool bRunning;
    } cases[] = {
        {"3,599 s", 3599, false, "0100", true},
        {"3,541 s", 3541, false, "0100", true},
        {"3,600 s", 3600, false, "0100", true},
        {"61 s", 61, false, "0002", true},
        {"1 s", 1, false, "0001", true},
        {"100 hours", 100 * 3600, false, "9959", true},
        {"a start of 2^63", 0, true, "9959", true},
        {"started", 0, false, "____", false},
        {"started long ago", -86400, false, "____", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The end lies 60 s before the start, so with 1 s to go it is already 59 s past and the
        // countdown must still run: the start alone decides.
        Event(c.llStartIn, c.llStartIn - 60);
        // 2^63 is one more than int64_t can hold, so it is written straight into the record
        // instead of going through Event's signed offset. Read as a signed number it would be
        // negative, a start long past with no countdown.
        if (c.bHugeStart)
            m_daily.spToday->ullStart = 1ull << 63;
        // A new page for each case, so that no digits or running timer are left from the case
        // before.
        Make();
        Select(0);
        EXPECT_EQ(Digits(), c.pszDigits);
        EXPECT_EQ(m_spPage->IsCountdownRunning(), c.bRunning);
        EXPECT_EQ(Set().spGameStartCountdownLayout->GetVisible(), c.bRunning);
        // A timer that is not running reads 0, so this also proves that no ticks are left going
        // once the event has started.
        EXPECT_EQ(Set().spGameStartCountdownLayout->GetTimerSetValue(), c.bRunning ? Page::COUNTDOWN_INTERVAL_MS : 0);
        EXPECT_EQ(Set().spContainerStakeBuyInInfo->GetVisible(), !c.bRunning);
        EXPECT_EQ(PlayEnabled(), !c.bRunning);
    }
    // A game without the daily-specials flag, or not in today's event, has no countdown.
    Event(600);
    // The start is 600 s ahead, so a missing countdown on rows 1 and 2 comes from the games
    // themselves: their flags are 0 and only 201 was added to today's event.
    Make();
    for (int nPosition : {1, 2}) {
        Select(nPosition);
        EXPECT_FALSE(m_spPage->IsCountdownRunning()) << nPosition;
        EXPECT_TRUE(PlayEnabled()) << nPosition;
    }
}

TEST_F(CashGamesPlaySubPageTest, TheLeaderShowsBeforeTheStartAndStaysAcrossALeaderUpdate)
{
    Event(1800);
    m_daily.bLeader = true;
    m_daily.strLeaderAlias = "Ace";
    Make();
    ASSERT_TRUE(m_spPage->IsLeaderShown());
    EXPECT_TRUE(Set().spContainerDailySpecialsPromoLeaderData->GetVisible());
    EXPECT_FALSE(Set().spContainerGameInfo2->GetVisible());
    // The label is chosen by the event's id: nId 7 leads to the key ending in leaderTitleEvent7.
    EXPECT_EQ(Text(Set().spTextDailySpecialsPromoLeaderTitle), "Leader of event 7");
    EXPECT_EQ(Text(Set().spTextDailySpecialsPromoLeaderAlias), "Ace");
    EXPECT_TRUE(Set().spButtonDailySpecialsPromoInfo->GetVisible());
    m_daily.strLeaderAlias = "Queen";
    // The fake changes before the message goes out, because the message carries no alias and the
    // page has to read the new one while handling it.
    m_spPage->OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, CKtvVariant());
    EXPECT_TRUE(m_spPage->IsLeaderShown()) << "the leader update keeps the leader shown";
    EXPECT_TRUE(Set().spContainerDailySpecialsPromoLeaderData->GetVisible());
    EXPECT_EQ(Text(Set().spTextDailySpecialsPromoLeaderAlias), "Queen");
    EXPECT_TRUE(m_spPage->IsCountdownRunning());
    // No leader any more; then another game, outside the promotion, shows its players and no info button.
    m_daily.bLeader = false;
    m_spPage->OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, CKtvVariant());
    EXPECT_FALSE(Set().spContainerDailySpecialsPromoLeaderData->GetVisible());
    EXPECT_TRUE(Set().spContainerGameInfo2->GetVisible());
    // A leader exists again before row 1 is selected, so it is the game that hides the leader data
    // there. The flag also stays set for the started event below, where the start is what hides
    // it.
    m_daily.bLeader = true;
    Select(1);
    EXPECT_FALSE(m_spPage->IsLeaderShown());
    EXPECT_FALSE(Set().spButtonDailySpecialsPromoInfo->GetVisible());
    EXPECT_FALSE(m_spPage->IsCountdownRunning());
    // Once the event has started there is no leader to show.
    Event(-60);
    // Showing the new page selects row 0 by itself, so no Select is needed here.
    Make();
    ASSERT_EQ(Selected(), 0);
    EXPECT_FALSE(m_spPage->IsCountdownRunning());
    EXPECT_FALSE(m_spPage->IsLeaderShown());
    EXPECT_TRUE(Set().spButtonDailySpecialsPromoInfo->GetVisible()) << "the promotion still applies to the game";
}

TEST_F(CashGamesPlaySubPageTest, TheInfoBubbleNamesTheEventTimesInTheUsersZone)
{
    // The clock stands at 12:00 UTC, so the offsets give 14:00 and 18:00. In the labels {0} is the
    // start, {1} the end and {2} both as a range.
    Event(2 * 3600, 6 * 3600);
    const struct {
        const char* pszName;
        bool bMonetary;
        bool bNonMonetaryKey;
        const char* pszText;
    } cases[] = {
        {"monetary", true, true, "From 14:00 to 18:00, 14:00-18:00"},
        {"non-monetary", false, true, "Free play 14:00-18:00"},
        {"non-monetary without its key", false, false, "From 14:00 to 18:00, 14:00-18:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_promotions.bMonetary = c.bMonetary;
        std::string strShow = SHOW_DATA;
        // With its own key gone, a non-monetary promotion falls back to the monetary text.
        if (!c.bNonMonetaryKey)
            strShow = Without(strShow, R"("infoBubbleTextNonMonetaryLangId": "cash.infoFree",)");
        Make(strShow.c_str());
        ASSERT_NE(m_spPage->GetInfoBubble(), nullptr);
        auto* pButton = Set().spButtonDailySpecialsPromoInfo.get();
        ASSERT_TRUE(pButton->GetVisible());
        // A click on the info button opens the bubble, which asks the page for its text.
        m_spPage->OnMessage(pButton, Page::ZRM_LCLICK_END, CKtvVariant());
        EXPECT_EQ(Text(Child("cpInfoBubbleViewTextField")), c.pszText);
    }
}

TEST_F(CashGamesPlaySubPageTest, EventsUpdatesAskAgainWhetherThePromotionCoversThePage)
{
    Make();
    EXPECT_FALSE(m_spPage->IsDailySpecialApplies());
    EXPECT_FALSE(Child("cpPromoBadge")->GetVisible()) << "the deactivation properties";
    // Taken after Make, so that questions asked while the page was being shown do not count; one
    // update must add exactly one.
    const int nAsked = m_daily.nFilterQuestions;
    // The same three values as the gameTypeFilter of dailySpecialsPromo in SHOW_DATA; the
    // promotion covers the page when they match.
    m_daily.SetCashFilter("HoldEm", "NL", "trad");
    m_spPage->OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant());
    EXPECT_EQ(m_daily.nFilterQuestions, nAsked + 1);
    EXPECT_TRUE(m_spPage->IsDailySpecialApplies());
    EXPECT_TRUE(Child("cpPromoBadge")->GetVisible()) << "the activation properties";
    // The page's filter covered, the info button follows "alwaysVisibleInfoButton" for a game outside it.
    std::string strShow = SHOW_DATA;
    // The search text includes the quotes, so it cannot match the NonMonetary key. Inserting
    // before it puts the flag inside dailySpecialsPromo, and the trailing comma keeps the JSON
    // valid.
    strShow.insert(strShow.find(R"("infoBubbleTextLangId")"), R"("alwaysVisibleInfoButton": true, )");
    Make(strShow.c_str());
    Select(1);
    EXPECT_TRUE(Set().spButtonDailySpecialsPromoInfo->GetVisible());
}

TEST_F(CashGamesPlaySubPageTest, ASelectCashGameMessageSelectsThatGameOnTheList)
{
    Make();
    // The order matters: the first payload moves to row 2, and the next three must leave it there.
    // An id given as text is refused, since "202" would otherwise land on row 1. The last payload
    // shows that a valid id still works after refused ones.
    const struct {
        const char* pszPayload;
        int nSelected;
    } cases[] = {
        {R"({"selectGameId": 203})", 2},
        {R"({"selectGameId": 999})", 2},
        {R"({"selectGameId": "202"})", 2},
        {R"({"selectGameId": -1})", 2},
        {R"({"selectGameId": 202})", 1},
    };
    for (const auto& c : cases) {
        m_spPage->OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_SELECT_CASH_GAME, Json(c.pszPayload));
        EXPECT_EQ(Selected(), c.nSelected) << c.pszPayload;
    }
}

TEST_F(CashGamesPlaySubPageTest, TheThemeColourIsOnTheWheelsSelectorAtEveryShowingAndAcrossOrientations)
{
    Make(SHOW_DATA, "defCashWheel");
    ASSERT_TRUE(Set().spWheelView);
    // Goes through Set() at each call, so that after an orientation change it reads the wheel now
    // in the set and not one kept from the earlier layout.
    auto selector = [this] { return Set().spWheelView->GetSelectorView()->GetColor().m_uARGB; };
    EXPECT_EQ(selector(), THEME);
    EXPECT_EQ(m_spPage->GetThemeColor(), THEME);
    // Shown again with another colour.
    ASSERT_TRUE(m_spPage->Show(false));
    std::string strShow = SHOW_DATA;
    // Both numbers have ten digits, so the replacement fits exactly; 4294901760 is 0xFFFF0000.
    strShow.replace(strShow.find("4280192060"), 10, "4294901760");
    m_spPage->SetShowParams(Json(strShow.c_str()));
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_EQ(selector(), 0xFFFF0000u);
    for (int nOrientation : {1, static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE)}) {
        SCOPED_TRACE(nOrientation);
        const auto eOrientation = static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation);
        // The device reports the new orientation before the page is told, so both agree during the
        // two calls. TearDown sets it back to 0.
        libzarn::CDevice::SetDeviceOrientationForTesting(nOrientation);
        m_spPage->OnBeforeOrientationChanged(eOrientation);
        m_spPage->OnOrientationChanged(eOrientation, m_upHarness->Stage());
        ASSERT_TRUE(Set().spWheelView);
        EXPECT_EQ(selector(), 0xFFFF0000u);
        auto* pLogo = static_cast<libzarn::ITextField*>(
            Set().spTextGameTypeLogo->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        EXPECT_EQ(pLogo->GetFontColor().m_uARGB, 0xFFFF0000u);
        EXPECT_EQ(std::string(pLogo->GetText().c_str()), "Hold'em tables");
        // The definition has cpThemedObj0, 1 and 3; the search stops at the missing 2, which
        // leaves two.
        ASSERT_EQ(Set().vecThemedObjects.size(), 2u) << "the themed objects end at the first gap";
        for (const auto& spThemed : Set().vecThemedObjects)
            EXPECT_EQ(spThemed->GetColor().m_uARGB, 0xFFFF0000u);
    }
}

} // namespace
} // namespace ktvclienttest::cashplay
