// The levelled cash play sub-page over the real tables: the stakes it lists and the one it starts on, stepping and
// the page indicator, the shown stake's texts and themed objects, tickets, high scores, the daily-specials countdown
// holding play, the play message, the ambient loop and the selection by message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/lobby/gamesSelector/pages/vortan20Games/support/CVortan20PlaySubPageSuite.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

namespace ktvclienttest::vortan20 {
namespace {

// Adds nothing to the suite but the name the tests run under; gtest builds a new instance, with
// its own SetUp and TearDown, for each TEST_F. A test first feeds tables or fakes, then calls Make
// to bind and show a page, then drives the page with Click or Message and reads the outcome
// through Set() or the page's getters. Rows of one test's table share the fixture, so what an
// earlier row stored or fed is still there for the next.
class Vortan20PlaySubPageTest : public CVortan20PlaySubPageSuite {};

TEST_F(Vortan20PlaySubPageTest, WithoutAFilterTheLevelledHoldemGamesAreListedLessTheExcludedOnes)
{
    // SHOW_DATA carries no gameTypeFilter, so the page's own default decides the list. Of the four
    // games SetUp feeds, 301 to 303 are "vortan" with flags that include 4, while 304 is "trad"
    // with flags 0.
    Make();
    EXPECT_EQ(GameIds(), (std::vector<uint32_t>{301, 302, 303})) << "the traditional game is not levelled";
    EXPECT_EQ(Set().spPageIndicator->GetPageCount(), 3);
    // The page is hidden while the exclusions change, so the checks below read the list as the
    // next Show(true) builds it.
    ASSERT_TRUE(m_spPage->Show(false));
    // The rules sit under a jurisdiction key, which has to match the current jurisdiction set
    // below. The excluded id is the middle stake, so the list has to close the gap, from 301, 302,
    // 303 to 301, 303, and not just lose an end.
    const CKtvVariant rules = CViewHarnessModule::DefinitionValue(R"({"DK": {"0": {"ids": [302]}}})");
    m_db.Tables().m_exclusion.UpdateExclusionsData(&rules);
    m_db.Tables().m_exclusion.SetCurrentJurisdiction("DK");
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_EQ(GameIds(), (std::vector<uint32_t>{301, 303}));
    EXPECT_EQ(m_spPage->GetGamesCount(), 2);
    EXPECT_EQ(Set().spPageIndicator->GetPageCount(), 2) << "the inactive game is not counted";
}

TEST_F(Vortan20PlaySubPageTest, TheStoredLastGameIsShownFirstAndAnythingElseStartsOnTheFirstStake)
{
    // Index 2 is game 303, the third listed. The text row holds "302", an id that is listed but of
    // the wrong kind, so it shows that the stored value's type counts and not just its digits.
    const struct {
        const char* pszName;
        CKtvVariant stored;
        bool bStore;
        int32_t nIndex;
    } cases[] = {
        {"nothing stored", CKtvVariant(), false, 0},
        {"the third game", CKtvVariant(static_cast<uint32_t>(303)), true, 2},
        {"an id not listed", CKtvVariant(static_cast<uint32_t>(999)), true, 0},
        {"a text", CKtvVariant("302"), true, 0},
        {"a negative number", CKtvVariant(static_cast<int64_t>(-5)), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each row writes the key anew because the page of the row before has stored its own stake
        // there. The row with nothing stored writes 0, an id that none of the fed games has.
        m_db.Tables().m_settings.SetValue(SETTINGS_KEY, c.bStore ? c.stored : CKtvVariant(static_cast<uint32_t>(0)));
        Make();
        EXPECT_EQ(m_spPage->GetSelectedIndex(), c.nIndex);
        EXPECT_EQ(m_spPage->GetSelectedGameId(), GameIds()[static_cast<size_t>(c.nIndex)]);
        EXPECT_EQ(Set().spPageIndicator->GetSelectedPage(), c.nIndex);
        // Reading the key back shows that an unusable value is replaced: after the row with 999
        // the key holds 301, the stake the page fell back to.
        CKtvVariant now;
        ASSERT_TRUE(m_db.Tables().m_settings.GetValue(SETTINGS_KEY, now));
        EXPECT_EQ(now.AsUInt(), m_spPage->GetSelectedGameId()) << "the shown stake is remembered";
        // Make assigns the new page over the old one, so without this m_spPage would still hold
        // the old page while the next row changes the setting and the new page is constructed.
        m_spPage.reset();
    }
}

TEST_F(Vortan20PlaySubPageTest, StepsAndTheIndicatorSelectAStakeAndOutOfRangeGoesToTheFirst)
{
    // An index out of range goes to the first stake and not to the nearest end: next from 2 would
    // be 3 and gives 0, previous from 0 would be -1 and gives 0, and the indicator's page 3 equals
    // the count of three and gives 0. The value column is int64_t because 99999999999 does not fit
    // in 32 bits.
    const struct {
        const char* pszName;
        int32_t nStart;
        bool bIndicator;
        int64_t llValue; // the indicator's page, or the step's
        int32_t nIndex;
    } cases[] = {
        {"next from the first", 0, false, Page::NEXT_STAKE_STEP, 1},
        {"next past the last", 2, false, Page::NEXT_STAKE_STEP, 0},
        {"previous below the first", 0, false, Page::PREVIOUS_STAKE_STEP, 0},
        {"previous from the second", 1, false, Page::PREVIOUS_STAKE_STEP, 0},
        {"the indicator's third page", 0, true, 2, 2},
        {"the indicator at the count", 1, true, 3, 0},
        {"the indicator far beyond", 1, true, 99999999999LL, 0},
        {"the indicator below 0", 2, true, -4, 0},
    };
    // One page serves all the rows, so each row has to set its own start before it acts.
    Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        {
            // SelectStake is called directly and not through a message, so the test takes the
            // stage lock for it. The inner braces release the lock before the message below is
            // sent.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            m_spPage->SelectStake(c.nStart);
        }
        // A wrong start would make the row's result meaningless, so the test stops here and does
        // not go on to the step.
        ASSERT_EQ(m_spPage->GetSelectedIndex(), c.nStart);
        // The two directions use different buttons, next the plain one and previous the extended
        // area, so both kinds are exercised. Click hands the message straight to the page, which
        // is why "next past the last" can be sent although that button is disabled on the last
        // stake.
        if (c.bIndicator)
            Message(Set().spPageIndicator.get(), Page::ZRM_PAGE_CHANGED, CKtvVariant(static_cast<int64_t>(c.llValue)));
        else
            Click(c.llValue == Page::NEXT_STAKE_STEP ? Set().spButtonStakeNext : Set().spButtonExtendedAreaStakePrev);
        EXPECT_EQ(m_spPage->GetSelectedIndex(), c.nIndex);
        EXPECT_EQ(m_spPage->GetSelectedGameId(), GameIds()[static_cast<size_t>(c.nIndex)]);
        // With three stakes, index 0 turns both previous buttons off, index 2 turns both next
        // buttons off and index 1 leaves all four on. The plain button and its extended area must
        // agree, since either can be pressed.
        EXPECT_EQ(Set().spButtonStakePrev->GetEnabled(), c.nIndex > 0);
        EXPECT_EQ(Set().spButtonExtendedAreaStakePrev->GetEnabled(), c.nIndex > 0);
        EXPECT_EQ(Set().spButtonStakeNext->GetEnabled(), c.nIndex < 2);
        EXPECT_EQ(Set().spButtonExtendedAreaStakeNext->GetEnabled(), c.nIndex < 2);
        // The page sets the indicator as well as listening to it: after a page of -4 or 3 the
        // indicator has to stand on 0, where the selection went.
        EXPECT_EQ(Set().spPageIndicator->GetSelectedPage(), c.nIndex);
    }
}

TEST_F(Vortan20PlaySubPageTest, WithoutGamesNothingIsSelectedAndEveryButtonIsOff)
{
    // The one game fed is the traditional one, which the page does not list, so the page's list is
    // empty although the table is not.
    Feed({Game(304, 0, 1, 40, "trad")});
    Make();
    // Index -1 and game id 0 together stand for no selection.
    EXPECT_EQ(m_spPage->GetSelectedIndex(), -1);
    EXPECT_EQ(m_spPage->GetSelectedGameId(), 0u);
    EXPECT_EQ(Set().spPageIndicator->GetPageCount(), 0);
    // Plain arithmetic would turn a step from -1 into index 0, which does not exist in an empty
    // list, so the selection has to stay at -1.
    Click(Set().spButtonStakeNext);
    EXPECT_EQ(m_spPage->GetSelectedIndex(), -1);
    EXPECT_FALSE(Set().spButtonPlay->GetEnabled());
    EXPECT_FALSE(Set().spButtonStakePrev->GetEnabled());
    EXPECT_FALSE(Set().spButtonStakeNext->GetEnabled());
    // The click reaches the page although the button is disabled, so the page itself has to refuse
    // to post without a selected game. Pump runs before the check, as it does in the test that
    // expects a post.
    Click(Set().spButtonPlay);
    m_upHarness->Pump();
    EXPECT_TRUE(m_upHarness->Posted(PLAY).empty());
}

TEST_F(Vortan20PlaySubPageTest, TheShownStakeHasItsTextsPlayersAndThemedObjectsByBuyIn)
{
    // The themed entry is the one with the largest key not above the buy-in, or the first key if
    // all are above. With keys 100 and 1000, buy-in 100 takes 100, 500 takes 100, 2000 takes 1000
    // and 40 takes 100. The players are the sum of two numbers in the pool rows Feed sends: 3 + 2
    // = 5 for 301, 6 + 1 = 7 for 302, and 0 for a game without a row.
    const struct {
        const char* pszName;
        const char* pszShowData;
        int32_t nIndex;
        std::string strGameData;
        int64_t llBuyIn;
        const char* pszPlayers;
        bool bBadge;
    } cases[] = {
        {"the exact key", SHOW_DATA, 0, "Texas NL - Cash (" + Money(5) + "-" + Money(10) + ")", 100, "5", true},
        {"between keys: the lower", SHOW_DATA, 1, "Texas NL - Cash (" + Money(25) + "-" + Money(50) + ")", 500, "7",
         true},
        {"above every key, by orientation", SHOW_DATA, 2, "Texas NL - Cash (" + Money(100) + "-" + Money(200) + ")",
         2000, "0", false},
        {"below every key: the first", R"({"gameTypeFilter": {"game": "HoldEm", "type": "NL", "variant": "trad"},
          "stakesThemedData": {"100": {"objectsProperties": [{"id": "v20StakeBadge", "visible": true}]},
                               "1000": {"objectsProperties": [{"id": "v20StakeBadge", "visible": false}]}}})",
         0, "Texas NL - Cash (" + Money(1) + "-" + Money(2) + ")", 40, "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The last row's filter asks for the "trad" variant, so its page lists game 304 alone, at
        // index 0 with buy-in 40. That is the one fed buy-in below the lowest key.
        Make(c.pszShowData);
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            // The badge is first put in the opposite state, so the check passes only if
            // SelectStake applied the themed objects. In the first row the page already shows
            // index 0, so selecting the same stake again has to apply them too.
            Child("v20StakeBadge")->SetVisible(!c.bBadge);
            m_spPage->SelectStake(c.nIndex);
        }
        // The blinds in the text are the small blind given to Game and its double, for example 25
        // and 50 for game 302.
        EXPECT_EQ(Text(Set().spTextGameData), c.strGameData);
        EXPECT_EQ(Text(Set().spTextBuyInValue), Money(c.llBuyIn));
        EXPECT_EQ(Text(Set().spTextPlayersCount), c.pszPlayers);
        EXPECT_EQ(Child("v20StakeBadge")->GetVisible(), c.bBadge);
        m_spPage.reset();
    }
}

TEST_F(Vortan20PlaySubPageTest, ThemedDataKeysThatAreNotWholeDecimalNumbersAreSkipped)
{
    // A kept key is an optional minus followed by digits alone, with a value that fits int64_t.
    // "007" is read as decimal 7, "9223372036854775807" is the largest value that fits, and the
    // key of twenty nines overflows and is dropped, not clamped. A plus sign, a leading blank or a
    // trailing letter also drops the key, though a lenient parser such as strtoll would take them.
    const struct {
        const char* pszKey;
        bool bKept;
        int64_t llKey;
    } cases[] = {
        {"100", true, 100},         {"-5", true, -5},      {"007", true, 7},
        {"abc", false, 0},          {"", false, 0},        {"99999999999999999999", false, 0},
        {"+5", false, 0},           {" 5", false, 0},      {"12a", false, 0},
        {"-", false, 0},            {"9223372036854775807", true, 9223372036854775807LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszKey);
        // The map holds one entry, so whether the result is empty tells directly whether its key
        // was kept.
        CKtvVariant data;
        data.AddToMap(c.pszKey, Json(R"({"objectsProperties": []})"));
        const Page::ThemedData parsed = Page::ParseStakesThemedData(&data);
        ASSERT_EQ(parsed.empty(), !c.bKept);
        if (c.bKept) {
            EXPECT_EQ(parsed.begin()->first, c.llKey);
        }
    }
    // A missing value and a value that is not a map both give an empty result, so a caller needs
    // no check of its own first.
    EXPECT_TRUE(Page::ParseStakesThemedData(nullptr).empty());
    const CKtvVariant notAMap = Json(R"([1, 2])");
    EXPECT_TRUE(Page::ParseStakesThemedData(&notAMap).empty());
}

TEST_F(Vortan20PlaySubPageTest, TheCountdownShowsHoursAndMinutesRoundedUpAndHoldsPlayUntilTheStart)
{
    // Minutes are rounded up: 3599 s is just under 60 minutes and shows 01:00, 61 s shows 2
    // minutes and 59 s shows 1. Four cells hold at most 99:59, so 500 hours is held there. In the
    // started row no digit is written, and Digits gives '_' for each such cell.
    const struct {
        const char* pszName;
        int64_t llStartIn;
        const char* pszDigits;
        bool bRunning;
    } cases[] = {
        {"3,599 s", 3599, "0100", true},
        {"61 s", 61, "0002", true},
        {"59 s", 59, "0001", true},
        {"500 hours", 500LL * 3600, "9959", true},
        {"started: the cells keep their reset", -10, "____", false},
    };
    // The countdown needs three things together: the game in today's promotion, as here, an event
    // that has not started, and the flag 2 that SetUp gives to game 302.
    m_daily.AddTodayGame(CASH, 302);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Event(c.llStartIn);
        // Storing 302 makes the page open on that stake, so the row checks the countdown as
        // showing the page sets it up, without a step.
        StoreLastGame(CKtvVariant(static_cast<uint32_t>(302)));
        Make();
        ASSERT_EQ(m_spPage->GetSelectedGameId(), 302u);
        EXPECT_EQ(Digits(), c.pszDigits);
        // A countdown game id of 0 means that no countdown runs.
        EXPECT_EQ(m_spPage->GetCountdownGameId(), c.bRunning ? 302u : 0u);
        // The countdown and the high scores take each other's place: one of the two is visible,
        // and play is enabled just when it is the high scores.
        EXPECT_EQ(Set().spGameStartCountdownLayout->GetVisible(), c.bRunning);
        EXPECT_EQ(Set().spContainerHighScores->GetVisible(), !c.bRunning);
        EXPECT_EQ(Set().spButtonPlay->GetEnabled(), !c.bRunning);
        m_spPage.reset();
    }
}

TEST_F(Vortan20PlaySubPageTest, TheCountdownEndsOnTheTickThatReachesTheStartAndFreesPlay)
{
    m_daily.AddTodayGame(CASH, 302);
    Event(61);
    StoreLastGame(CKtvVariant(static_cast<uint32_t>(302)));
    Make();
    ASSERT_FALSE(Set().spButtonPlay->GetEnabled());
    // The clock is set to the very second of the start, so the remaining time is 0 and not
    // negative. The countdown has to end at that point and not one tick later.
    CDateTimeUtil::SetFixedTime(NOW + 61);
    // The tick is sent by hand with the countdown layout as its sender. The clock is fixed, so the
    // test needs no waiting.
    Message(Set().spGameStartCountdownLayout.get(), Page::ZRM_TIMER);
    // A countdown that runs out writes its zeros, unlike a page opened after the start, whose
    // cells keep their reset.
    EXPECT_EQ(Digits(), "0000");
    EXPECT_EQ(m_spPage->GetCountdownGameId(), 0u);
    EXPECT_FALSE(Set().spGameStartCountdownLayout->GetVisible());
    EXPECT_TRUE(Set().spButtonPlay->GetEnabled());
    // A game of the promotion without the daily-specials flag counts nothing.
    Feed({Game(301, 4, 5, 100), Game(302, 4, 25, 500), Game(303, 4, 100, 2000)});
    // Event counts from NOW and not from the moved clock: the start is NOW + 600 while the clock
    // stands at NOW + 61, so it is still 539 s ahead. The missing flag is thus what keeps the
    // countdown off, and not a start already past.
    Event(600);
    Message(nullptr, Page::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED);
    EXPECT_EQ(m_spPage->GetCountdownGameId(), 0u);
}

TEST_F(Vortan20PlaySubPageTest, PlayPostsTheConfiguredMessageWithTheSelectedGame)
{
    // The message parameter decides the payload's shape: with a map the page sends that map with
    // the selected game added under "id", without one it sends the bare game id.
    const struct {
        const char* pszName;
        const char* pszShowData;
        bool bMap;
    } cases[] = {
        {"with a parameter", R"({"playButtonMessage": 210200, "playButtonMessageParam": {"tableKind": "vortan20"}})",
         true},
        {"without one", R"({"playButtonMessage": 210200})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Make(c.pszShowData);
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            // Index 1 is game 302. Leaving the first stake shows that the payload follows the
            // selection and not the start of the list.
            m_spPage->SelectStake(1);
        }
        // Messages posted while the page was made and shown are dropped, so the count of one below
        // belongs to the click alone.
        m_upHarness->ClearPosted();
        Click(Set().spButtonPlay);
        ASSERT_TRUE(m_upHarness->Pump());
        const auto vecPosted = m_upHarness->Posted(PLAY);
        ASSERT_EQ(vecPosted.size(), 1u);
        const CKtvVariant& payload = vecPosted[0].payload;
        if (c.bMap) {
            // Both the added id and the configured "tableKind" have to be there, so adding the
            // game must not replace the map.
            EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(payload, "id")), 302u);
            EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(payload, "tableKind")), "vortan20");
        } else {
            EXPECT_EQ(payload.AsUInt(), 302u);
        }
        m_spPage.reset();
    }
    // The tables limit reached: the button is off and a click that reaches it posts nothing.
    m_tables.m_nOpened = 4;
    // The number of opened tables is set before Make, so the page meets the limit as it is shown.
    Make(SHOW_DATA);
    EXPECT_FALSE(Set().spButtonPlay->GetEnabled());
    m_upHarness->ClearPosted();
    // The handler has to check for itself, because Click does not look at the button's enabled
    // state.
    Click(Set().spButtonPlay);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(m_upHarness->Posted(PLAY).empty());
}

TEST_F(Vortan20PlaySubPageTest, TheHighScoresOfTheShownStakeFillTheirTextsAndTheRestHide)
{
    // The three stakes have three, two and no scores. The texts keep the manager's order and are
    // not sorted: 302 gives its largest amount second, and it is shown as "2. ". That amount is
    // the largest int64_t, so narrowing on the way to the text would show.
    m_tables.mapScores[301] = {150000, 90000, 1250};
    m_tables.mapScores[302] = {-5, 9223372036854775807LL};
    Make();
    const auto& vecTexts = Set().vecHighScoreTexts;
    ASSERT_EQ(vecTexts.size(), 3u);
    EXPECT_EQ(Text(vecTexts[0]), "1. " + Money(150000));
    EXPECT_EQ(Text(vecTexts[2]), "3. " + Money(1250));
    EXPECT_TRUE(vecTexts[2]->GetVisible());
    // The step goes from three scores to two. The third text still belongs to the stake before, so
    // it has to be hidden.
    Click(Set().spButtonStakeNext);
    EXPECT_EQ(Text(vecTexts[1]), "2. " + Money(9223372036854775807LL));
    EXPECT_TRUE(vecTexts[1]->GetVisible());
    EXPECT_FALSE(vecTexts[2]->GetVisible());
    // New scores arrive for the shown stake.
    m_tables.mapScores[302] = {700};
    // Changing the fake's map notifies nobody. The message makes the page ask the manager again,
    // and with one score left the second text, visible until now, has to go.
    Message(nullptr, Page::ZRM_KTVPOKERLIB_CASH_GAMES_TOP_SCORES_UPDATED);
    EXPECT_EQ(Text(vecTexts[0]), "1. " + Money(700));
    EXPECT_FALSE(vecTexts[1]->GetVisible());
    // The third stake has no entry in the map, so the manager returns false, and the page has to
    // hide all three texts.
    Click(Set().spButtonStakeNext);
    for (const auto& spText : vecTexts)
        EXPECT_FALSE(spText->GetVisible()) << "no scores for the third stake";
}

TEST_F(Vortan20PlaySubPageTest, TheTicketIndicatorNeedsAFilterAndAMatchingTicket)
{
    // The ticket is valid and its range of 50 to 3000 covers the listed stakes, so its "trad"
    // restriction is what keeps it from matching.
    FeedTickets({R"({"variant": "trad"})"});
    constexpr const char* FILTERED =
        R"({"gameTypeFilter": {"game": "HoldEm", "type": "NL", "variant": "vortan", "flags": 4}})";
    Make(FILTERED);
    EXPECT_FALSE(Set().spTicketIndicator->GetVisible()) << "a ticket of another variant";
    // The traditional ticket stays first in the list, so the page has to look past a ticket that
    // does not match to find the second one.
    FeedTickets({R"({"variant": "trad"})", R"({"variant": "vortan"})"});
    Message(nullptr, Page::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED);
    EXPECT_TRUE(Set().spTicketIndicator->GetVisible());
    m_spPage.reset();
    // The matching ticket is still in the table; the show data, now without a filter, is the one
    // thing that changed.
    Make();
    EXPECT_FALSE(Set().spTicketIndicator->GetVisible()) << "without a filter no ticket is looked for";
}

TEST_F(Vortan20PlaySubPageTest, TheBingoIndicatorFollowsTheShownStake)
{
    // Just the second stake is eligible, so the indicator has to be off at the start, go on with
    // the step and go off again when the list is emptied under the same stake.
    m_bingo.m_vecEligibleCash = {302};
    Make();
    EXPECT_FALSE(Set().spBingoPromoIndicator->GetVisible());
    Click(Set().spButtonStakeNext);
    EXPECT_TRUE(Set().spBingoPromoIndicator->GetVisible());
    m_bingo.m_vecEligibleCash.clear();
    Message(nullptr, Page::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED);
    EXPECT_FALSE(Set().spBingoPromoIndicator->GetVisible());
}

TEST_F(Vortan20PlaySubPageTest, TheAmbientLoopPlaysWhileShownAndAHandleOf0IsStoppedLikeAnyOther)
{
    // Handles are handed out from 0, so the first loop gets 0. The page uses -1 for no sound, and
    // a test for a handle above 0 would take this loop for none and leave it playing.
    m_sounds.HandOutFeatureHandlesFrom(0);
    Make();
    auto vecSounds = m_sounds.FeatureSounds();
    ASSERT_EQ(vecSounds.size(), 1u);
    EXPECT_EQ(vecSounds[0].strFeature, "vortan20");
    EXPECT_EQ(vecSounds[0].strSoundId, "vortan20_lobby_ambient");
    EXPECT_EQ(vecSounds[0].pStage, m_upHarness->Stage());
    EXPECT_TRUE(vecSounds[0].bLoop);
    EXPECT_EQ(vecSounds[0].llPlayAfterId, -1);
    EXPECT_FLOAT_EQ(vecSounds[0].fVolume, 1.0f);
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), 0);
    // A start while the loop plays starts nothing.
    Message(nullptr, Page::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    // Both messages can start the loop, so the page has to see from its handle that one is
    // playing. The count of sounds played stays at 1.
    Message(nullptr, Page::ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED, CKtvVariant(true));
    EXPECT_EQ(m_sounds.FeatureSounds().size(), 1u);
    ASSERT_TRUE(m_spPage->Show(false));
    // The list must hold the handle 0 exactly once: an empty list would mean that the page took 0
    // for no sound.
    EXPECT_EQ(m_sounds.Stops(), (std::vector<int64_t>{0}));
    EXPECT_TRUE(m_sounds.PlayingHandles().empty());
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
    // Messages of a hidden page start nothing.
    Message(nullptr, Page::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    EXPECT_EQ(m_sounds.FeatureSounds().size(), 1u);
}

TEST_F(Vortan20PlaySubPageTest, SoundMessagesStopAndStartTheLoopOnce)
{
    // Each row is a pair of messages. The sound settings use one id for both and tell stop from
    // start by a payload of false or true; the other pair uses two ids without a payload.
    const struct {
        const char* pszName;
        int nStop;
        CKtvVariant stopPayload;
        int nStart;
        CKtvVariant startPayload;
    } cases[] = {
        {"sound settings", Page::ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED, CKtvVariant(false),
         Page::ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED, CKtvVariant(true)},
        {"a table shown, then the lobby", Page::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED, CKtvVariant(),
         Page::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW, CKtvVariant()},
    };
    m_sounds.HandOutFeatureHandlesFrom(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Make();
        // The first handle is read back and not assumed, since it differs by row; the later checks
        // count from it.
        const int64_t llFirst = m_spPage->GetAmbientSoundHandle();
        ASSERT_GE(llFirst, 0);
        Message(nullptr, c.nStop, c.stopPayload);
        EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
        // Both messages are sent twice. The second stop finds no loop playing, and the second
        // start finds the loop of the first, so one new handle is used: with a first handle of 0,
        // the page ends on 1.
        Message(nullptr, c.nStop, c.stopPayload);
        Message(nullptr, c.nStart, c.startPayload);
        Message(nullptr, c.nStart, c.startPayload);
        EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), llFirst + 1) << "started once";
        EXPECT_EQ(m_sounds.PlayingHandles(), (std::vector<int64_t>{llFirst + 1}));
        ASSERT_TRUE(m_spPage->Show(false));
        EXPECT_TRUE(m_sounds.PlayingHandles().empty());
        m_spPage.reset();
        // The row used two handles, so the next one starts after them: the first row has 0 and 1,
        // the second 2 and 3. A handle left over from an earlier page could thus not pass for a
        // new one.
        m_sounds.HandOutFeatureHandlesFrom(llFirst + 2);
    }
}

TEST_F(Vortan20PlaySubPageTest, WithoutASoundsManagerNothingPlays)
{
    // The service query reads this flag each time it is asked and then finds no sounds manager. It
    // is set before Make so that the page gets none from its first show on.
    m_bSounds = false;
    Make();
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
    Message(nullptr, Page::ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW);
    ASSERT_TRUE(m_spPage->Show(false));
    // The recorder still exists in the fixture although the query no longer hands it out, so its
    // empty lists prove that the page did not reach it another way.
    EXPECT_TRUE(m_sounds.FeatureSounds().empty());
    EXPECT_TRUE(m_sounds.Stops().empty());
}

TEST_F(Vortan20PlaySubPageTest, SelectingALevelledGameByMessage)
{
    // Two outcomes are checked apart. An id that is present but unusable, being unlisted, a text
    // or negative, changes nothing and does not start the loop. A payload without an id, or one
    // that is not a map, keeps the selection but does start it.
    const struct {
        const char* pszName;
        const char* pszPayload;
        uint32_t uSelected;
        bool bStarts;
    } cases[] = {
        {"a listed game", R"({"selectGameId": 303})", 303, true},
        {"a game not listed", R"({"selectGameId": 304})", 301, false},
        {"an id of another kind", R"({"selectGameId": "303"})", 301, false},
        {"a negative id", R"({"selectGameId": -303})", 301, false},
        {"no id", R"({"other": 1})", 301, true},
        {"not a map", R"([303])", 301, true},
    };
    m_sounds.HandOutFeatureHandlesFrom(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A row that selects 303 leaves it in the settings, so each row stores 301 again to start
        // from a known stake.
        StoreLastGame(CKtvVariant(static_cast<uint32_t>(301)));
        Make();
        // Showing the page has started the loop, so it is stopped first; otherwise the handle
        // could not tell whether the select message started it.
        Message(nullptr, Page::ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED, CKtvVariant(false));
        ASSERT_EQ(m_spPage->GetAmbientSoundHandle(), -1);
        Message(nullptr, Page::ZRM_KTVPOKERLIB_SELECT_VORTAN20_GAME, Json(c.pszPayload));
        EXPECT_EQ(m_spPage->GetSelectedGameId(), c.uSelected);
        EXPECT_EQ(m_spPage->GetAmbientSoundHandle() >= 0, c.bStarts);
        if (c.uSelected == 303) {
            // The buy-in of game 303 shows that the texts were refreshed as well as the selected
            // id.
            EXPECT_EQ(Text(Set().spTextBuyInValue), Money(2000));
        }
        m_spPage.reset();
    }
}

TEST_F(Vortan20PlaySubPageTest, SelectingWithoutATreeOnlyKeepsTheChoiceAndStartsTheLoop)
{
    m_sounds.HandOutFeatureHandlesFrom(0);
    m_spPage = std::make_shared<Page>();
    // DEFINITIONS given to the page hold no entry with this prefix, so the page is left without a
    // display set. Make asserts that there is one, which is why the same steps are written out
    // here.
    m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "defMissing"})"));
    ASSERT_TRUE(m_upHarness->Bind(m_spPage, "v20Host", &m_definitions));
    m_spPage->SetShowParams(Json(SHOW_DATA));
    ASSERT_TRUE(m_spPage->Show(true));
    ASSERT_EQ(m_spPage->GetCurrentDisplaySet(), nullptr);
    Message(nullptr, Page::ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED, CKtvVariant(false));
    ASSERT_GE(m_spPage->GetAmbientSoundHandle(), 0) << "no tree: the page hears no sound settings";
    // Hiding and showing again makes the page go through its stop and start without a tree. The
    // handle is read after this, so the comparison below is with the loop now playing.
    ASSERT_TRUE(m_spPage->Show(false));
    ASSERT_TRUE(m_spPage->Show(true));
    const int64_t llHandle = m_spPage->GetAmbientSoundHandle();
    Message(nullptr, Page::ZRM_KTVPOKERLIB_SELECT_VORTAN20_GAME, Json(R"({"selectGameId": 302})"));
    // The list of games comes from the tables and not from the tree, so 302 is still found at
    // index 1.
    EXPECT_EQ(m_spPage->GetSelectedGameId(), 302u);
    EXPECT_EQ(m_spPage->GetSelectedIndex(), 1);
    EXPECT_EQ(m_spPage->GetAmbientSoundHandle(), llHandle) << "the loop already played";
    CKtvVariant stored;
    ASSERT_TRUE(m_db.Tables().m_settings.GetValue(SETTINGS_KEY, stored));
    // The choice is stored even without a tree, so a later page can start on it.
    EXPECT_EQ(stored.AsUInt(), 302u);
}

TEST_F(Vortan20PlaySubPageTest, TheInfoBubbleNamesTodaysEventTimesWithTheZoneForThePromotionsGame)
{
    // The clock stands at 12:00 UTC, so the event runs from 14:00 to 18:00, the times the texts
    // below name.
    Event(2 * 3600, 6 * 3600);
    m_daily.AddTodayGame(CASH, 302);
    // The promotion's game takes its text from the "dailySpecialsPromo" labels, the monetary one
    // with start, end and range and the other with the range alone. Any other game falls back to
    // the plain label of the bubble, even while the event is on.
    const struct {
        const char* pszName;
        uint32_t uGame;
        bool bMonetary;
        const char* pszText;
    } cases[] = {
        // The zone's abbreviation follows the time after a no-break space.
        {"the promotion's game", 302, true,
         "From 14:00\u00A0UTC to 18:00\u00A0UTC, 14:00-18:00\u00A0UTC"},
        {"the promotion's game, not monetary", 302, false, "Free play 14:00-18:00\u00A0UTC"},
        {"another game", 301, true, "Levelled cash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The flag is set before the page is made, so the page sees it in each of its calls to the
        // promotions fake.
        m_promotions.bMonetary = c.bMonetary;
        StoreLastGame(CKtvVariant(c.uGame));
        Make();
        ASSERT_TRUE(m_spPage->HasInfoBubble());
        ASSERT_EQ(m_spPage->GetSelectedGameId(), c.uGame);
        // A click on the target opens the bubble, which asks the page for its text.
        Message(Child("v20ButtonInfo").get(), Page::ZRM_LCLICK_END);
        EXPECT_EQ(Text(Child("v20InfoBubbleViewTextField")), c.pszText);
        m_spPage.reset();
    }
}

TEST_F(Vortan20PlaySubPageTest, TheGameLabEntryBroadcastsItsParameter)
{
    // The witness is created before the click, so it is in place when the broadcast goes out.
    ktvpokertest::CBroadcastWitness witness;
    Make(R"({"playButtonMessage": 210200, "msgParamOpenGameLab": {"tab": 2}})");
    Click(Set().spContainerGameLab);
    // Other broadcasts may be collected too, so the loop passes over them and counts the wanted
    // id. The count has to be exactly 1, which also fails if the page broadcasts nothing or sends
    // it twice.
    int nSeen = 0;
    for (const auto& message : witness.Collect()) {
        if (message.id != Page::ZRM_KTVPOKERLIB_OPEN_GAME_LAB)
            continue;
        ++nSeen;
        EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(message.payload, "tab")), 2);
    }
    EXPECT_EQ(nSeen, 1);
}

} // namespace
} // namespace ktvclienttest::vortan20
