// The tournament stats page in a harness module over the real tournaments and player profile tables: what Create
// refuses, each statistic from a record, finding the hero by alias, the stack in big blinds with its switch timer
// on the test clock, and the refresh after hero updates.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/pages/support/StatsPageParts.h"
#include "pokerlib/ui/pages/CKtvPokerStatsViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using ktvpokertest::Json;
using StatsPage = ktvpokerlib::CKtvPokerStatsViewPage;
using ktvpokertest::CStatsDatabase;
using ktvpokertest::StatsDefinitions;
using ktvpokertest::StatsProfile;

namespace {

// The test clock's reading in seconds. Level starts and identity expiry times are written as
// offsets from it, which keeps the expected timer values exact.
constexpr int64_t STATS_NOW = 1'800'000'000;

class StatsViewPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        // The base suite is set up first, before the tables, formatter and harness are put to use.
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(STATS_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // English style goes with the comma expected in amounts such as "123,500 chips".
        m_spFormatter->Setup("en");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // Each label wraps its value in different words, so an expected text shows both which
        // label the page chose and what it put into it.
        m_localizer.Labels({{"st.chips", "{0} chips"},
                            {"st.topPercentOfField", "top {0}%"},
                            {"st.yourStackComparedToAverage", "{0} x average"},
                            {"st.yourStack", "stack {0}"},
                            {"st.yourStackOnNextLevel", "next level {0}"},
                            {"st.playersUntilMoney", "until the money"},
                            {"st.nextPrize", "next prize {0}"},
                            {StatsPage::LANG_NOT_AVAILABLE, "n/a"}});
        // The usual hero is "hero" with "alt" as a further alias. The test about finding the hero
        // replaces this profile with one that also has expired identities.
        m_spDatabase->m_profile.Update(StatsProfile("hero", {"hero", "alt"}), "getplayerprofile");
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(R"({"type": "group", "id": "pageHolder", "width": 300, "height": 200})"),
                  nullptr);
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(StatsDefinitions());
    }
    void TearDown() override
    {
        // The page is released before the harness it is bound to. The factory's contents and the
        // fixed time are static, so both are put back here, or they would leak into the next test.
        m_spPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Merges the values into the tournament's record (with a name, as the server always sends one).
    void Record(uint64_t nId, const std::string& strRules)
    {
        // The opening brace of strRules is cut off and a new one with the name put before it:
        // {"playersleft":30} becomes {"tname":"T","playersleft":30}. The argument must start with
        // a brace and hold at least one member, or the comma would be left dangling.
        const std::string strNamed = "{\"tname\":\"T\"," + strRules.substr(1);
        // Because values are merged, what an earlier call set for the same tournament stays unless
        // it is named again. Tables of cases therefore take a new number for each case.
        m_spDatabase->m_tournaments.Update(
            Json(("{\"trid\":" + std::to_string(nId) + ",\"rules\":" + strNamed + "}").c_str()), "rules", 0.0);
    }
    // A new page on a new harness: a page keeps the last next level and hero stack it saw.
    void Fresh()
    {
        // With m_spPage null, the next Reopen builds a new page instead of showing the old one
        // again.
        m_spPage.reset();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(R"({"type": "group", "id": "pageHolder", "width": 300, "height": 200})"),
                  nullptr);
    }
    std::shared_ptr<StatsPage> Open(uint64_t nId)
    {
        // The order matters: the creation parameters go in before Bind creates the page, and the
        // tournament is set before Show, which reads its record.
        auto spPage = std::make_shared<StatsPage>();
        spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "statsPage"})"));
        // ASSERT macros work only in functions returning void, so a failed bind is reported as
        // null and the callers assert on that.
        if (!m_upHarness->Bind(spPage, "pageHolder", &m_definitions))
            return nullptr;
        spPage->SetTournamentId(nId);
        EXPECT_TRUE(spPage->Show(true));
        return spPage;
    }
    // One page for a table of cases: the first call opens it, later ones show it again for another tournament.
    bool Reopen(uint64_t nId)
    {
        if (!m_spPage) {
            m_spPage = Open(nId);
            return m_spPage != nullptr;
        }
        // The page must be closed first, since Show(true) on an open page returns false and the
        // new tournament would not be shown.
        m_spPage->Show(false);
        m_spPage->SetTournamentId(nId);
        return m_spPage->Show(true);
    }
    std::shared_ptr<libzarn::IDisplayObject> Child(const char* pszName) const
    {
        return m_upHarness->Find(std::string("stats") + pszName);
    }
    // The child's text when shown, "-" when hidden.
    std::string Shown(const char* pszName) const
    {
        // A missing child reads "(none)" here, apart from the "-" of a hidden one, so a wrong
        // child name cannot pass for a statistic that is rightly hidden.
        const auto spChild = Child(pszName);
        if (!spChild)
            return "(none)";
        if (!spChild->GetVisible())
            return "-";
        // The query gives null for a child that is no text field, such as the pay jump icon; that
        // child then reads "shown".
        auto* pField = static_cast<libzarn::ITextField*>(
            spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField ? std::string(pField->GetText().c_str()) : "shown";
    }
    // The stack as a whole number of big blinds (both in one unit): 8000 at 400 reads 20.
    static std::string InBB(int64_t nStack, int64_t nBigBlind)
    {
        // Adding half a big blind before the integer division rounds to the nearest whole number,
        // with halves going up: 8100 at 200 is 40.5 and reads 41. The big blind must not be 0, so
        // cases without one expect "-" directly instead of calling this.
        return std::to_string((nStack + nBigBlind / 2) / nBigBlind);
    }

    std::shared_ptr<CStatsDatabase> m_spDatabase = std::make_shared<CStatsDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<StatsPage> m_spPage;
};

TEST_F(StatsViewPageTest, CreateRefusesWhatItCannotWorkWith)
{
    // Create is called directly here, without the harness's Bind, so that each refusal can be
    // seen. All calls go to the same page, which shows that a refused Create leaves it free to be
    // created properly later.
    auto spPage = std::make_shared<StatsPage>();
    spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "statsPage"})"));
    CKtvObject withoutConfiguration = ktvpokertest::CViewHarnessModule::Definitions(StatsDefinitions(false));
    EXPECT_FALSE(spPage->Create(m_upHarness->Find("pageHolder"), nullptr));
    EXPECT_FALSE(spPage->Create(nullptr, &m_definitions));
    EXPECT_FALSE(spPage->Create(m_upHarness->Find("pageHolder"), &withoutConfiguration));
    // No Create has succeeded yet, so there is nothing to show.
    EXPECT_FALSE(spPage->Show(true));
    EXPECT_TRUE(spPage->Create(m_upHarness->Find("pageHolder"), &m_definitions));
    EXPECT_FALSE(spPage->Create(m_upHarness->Find("pageHolder"), &m_definitions)) << "created once";
    // Create only prepares the page. The container object is looked for at the first Show, so
    // callers must expect null before that.
    EXPECT_EQ(spPage->GetPageContainerDispObject(), nullptr) << "bound when first shown";
    EXPECT_TRUE(spPage->Show(true));
    // Showing an open page again is refused, not repeated; Reopen relies on this rule when it
    // closes the page first.
    EXPECT_FALSE(spPage->Show(true));
    ASSERT_NE(spPage->GetPageContainerDispObject(), nullptr);
    EXPECT_STREQ(spPage->GetPageContainerDispObject()->GetID(), "stats");
    EXPECT_TRUE(spPage->GetPageContainerDispObject()->GetVisible());
    EXPECT_TRUE(spPage->GetPageTitle().empty());
    EXPECT_TRUE(spPage->Show(false));
    EXPECT_FALSE(spPage->GetPageContainerDispObject()->GetVisible());
}

TEST_F(StatsViewPageTest, StatisticsFollowTheRecord)
{
    // In a row the stack comes first, the alias third and the place fourth. The leader is
    // deliberately not the first row, so it must be found by its place, 1, and not by its position
    // in the list.
    const std::string strHero = R"([[13000,0,"hero",5,0],[20000,0,"lead",1,0],[900,0,"tiny",9,0]])";
    // With 30 left and 27 paid, 3 more must go out; the hero's 13000 against an average of 12000
    // is 1.08, shown as 1.1. With exactly 27 left the field is in the money, and the prize is
    // looked up by the number of players left: 27 falls in 19 to 27 and gives D, while 20 fits
    // both D and E and the later entry wins.
    const struct {
        const char* pszName;
        std::string strRecord;
        // Only the children a case is about are listed; the others are not checked for it.
        std::vector<std::pair<const char*, std::string>> vecExpected;
    } cases[] = {
        {"outside the money",
         R"({"players":)" + strHero + R"(,"playersleft":30,"placesPaid":27,"count":200,"avgstack":12000})",
         {{StatsPage::CHILD_PLAYERS_LEFT_VALUE, "30"},
          {StatsPage::CHILD_MONEY_VALUE, "3"},
          {StatsPage::CHILD_MONEY_OR_PRIZE_TEXT, "until the money"},
          {StatsPage::CHILD_PAY_JUMP_ICON, "-"},
          {StatsPage::CHILD_TOP_PERCENT_VALUE, "2"},
          {StatsPage::CHILD_TOP_PERCENT_TEXT, "top 2%"},
          {StatsPage::CHILD_AVERAGE_VALUE, "1.1"},
          {StatsPage::CHILD_AVERAGE_TEXT, "1.1 x average"},
          {StatsPage::CHILD_CURRENT_LEADER_ALIAS, "lead"}}},
        {"in the money with a prize for the place",
         R"({"players":)" + strHero + R"(,"playersleft":27,"placesPaid":27,"prizes":[
             {"first":1,"last":18,"prize":{"description":"A"}},{"first":19,"last":27,"prize":{"description":"D"}}]})",
         {{StatsPage::CHILD_MONEY_VALUE, "-"},
          {StatsPage::CHILD_MONEY_OR_PRIZE_TEXT, "next prize D"},
          {StatsPage::CHILD_PAY_JUMP_ICON, "shown"}}},
        {"in the money, the last matching entry wins, entries not maps skipped",
         R"({"playersleft":20,"placesPaid":27,"prizes":[{"first":19,"last":27,"prize":{"description":"D"}},
             [19,27],{"first":20,"last":20,"prize":{"description":"E"}}]})",
         {{StatsPage::CHILD_MONEY_OR_PRIZE_TEXT, "next prize E"}}},
        {"in the money without a prize for the place",
         R"({"playersleft":27,"placesPaid":27,"prizes":[{"first":1,"last":18,"prize":{"description":"A"}}]})",
         {{StatsPage::CHILD_MONEY_OR_PRIZE_TEXT, "next prize n/a"}, {StatsPage::CHILD_PAY_JUMP_ICON, "shown"}}},
        {"no places paid",
         R"({"playersleft":27,"count":0,"players":)" + strHero + "}",
         {{StatsPage::CHILD_PLAYERS_LEFT_VALUE, "27"},
          {StatsPage::CHILD_MONEY_VALUE, "-"},
          {StatsPage::CHILD_MONEY_OR_PRIZE_TEXT, "-"},
          {StatsPage::CHILD_PAY_JUMP_ICON, "-"},
          {StatsPage::CHILD_TOP_PERCENT_VALUE, "-"},
          {StatsPage::CHILD_TOP_PERCENT_TEXT, "-"},
          {StatsPage::CHILD_AVERAGE_VALUE, "-"}}},
        {"no leader row, rows too short or of other kinds",
         R"({"players":[[50,0,"lead"],"x",[1,0,"other",2,0]],"playersleft":"many","placesPaid":3})",
         {{StatsPage::CHILD_CURRENT_LEADER_ALIAS, "-"},
          {StatsPage::CHILD_CURRENT_LEADER_CHIPS, "-"},
          {StatsPage::CHILD_PLAYERS_LEFT_VALUE, "-"},
          {StatsPage::CHILD_MONEY_OR_PRIZE_TEXT, "-"},
          {StatsPage::CHILD_TOP_PERCENT_VALUE, "-"}}},
    };
    // Every case gets its own tournament, starting at 101 because the number is raised before use.
    // Under a shared number the merged record would keep values of earlier cases, and those that
    // test missing values would fail.
    uint64_t nId = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Record(++nId, c.strRecord);
        ASSERT_TRUE(Reopen(nId));
        // The child's name is added to the failure message, since several children are checked
        // under one case name.
        for (const auto& [pszChild, strExpected] : c.vecExpected)
            EXPECT_EQ(Shown(pszChild), strExpected) << pszChild;
    }
}

TEST_F(StatsViewPageTest, LeaderChipsAreRoundedCredits)
{
    // The single row has place 1 and so is the leader. Its stack of 123456 is 1234.56 hundreds,
    // which becomes 1235 hundreds, or 123,500.
    Record(7, R"({"players":[[123456,0,"lead",1,0]]})");
    m_spPage = Open(7);
    ASSERT_NE(m_spPage, nullptr);
    // Whole chips, rounded up to hundreds.
    EXPECT_EQ(Shown(StatsPage::CHILD_CURRENT_LEADER_CHIPS), "123,500 chips");
    EXPECT_EQ(Shown(StatsPage::CHILD_CURRENT_LEADER_ALIAS), "lead");
}

TEST_F(StatsViewPageTest, HeroIsFoundByCurrentAliasOtherAliasesOrStillValidExpiredIdentity)
{
    // The hero is seen only through the top percentage. With 200 players it is half the place, so
    // the number tells which row was taken: place 10 reads 5 and place 50 reads 25. In the second
    // case "alt" at 50 beats "hero" at 10 because it comes first in the list; the order of rows
    // decides, not the order of aliases.
    const struct {
        const char* pszName;
        const char* pszPlayers;
        const char* pszExpected;
    } cases[] = {
        {"current alias", R"([[1,0,"x",50,0],[1,0,"hero",10,0]])", "5"},
        {"the first matching row in order", R"([[1,0,"alt",50,0],[1,0,"hero",10,0]])", "25"},
        {"another alias without a place does not end the search", R"([[1,0,"alt",-1,0],[1,0,"hero",10,0]])",
         "5"},
        {"other alias", R"([[1,0,"x",3,0],[1,0,"alt",20,0]])", "10"},
        {"valid expired identity", R"([[1,0,"old",40,0]])", "20"},
        {"lapsed expired identity", R"([[1,0,"gone",40,0]])", "-"},
        {"rows under four elements are skipped", R"([[1,0,"hero"],[1,0,"alt",60,0]])", "30"},
        {"an alias that is not a text", R"([[1,0,5,2,0]])", "-"},
    };
    // "old" and "gone" are not among the aliases, so they can match only as expired identities.
    // The first is valid for another 10 seconds on the test clock, the second ended 10 seconds
    // ago, so only "old" counts as the hero.
    m_spDatabase->m_profile.Update(StatsProfile("hero", {"hero", "alt"}, {{"old", STATS_NOW + 10}, {"gone", STATS_NOW - 10}}),
                                   "getplayerprofile");
    uint64_t nId = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The count stays at 200 in every case so that the expected values depend on the place
        // alone.
        Record(++nId, std::string(R"({"count":200,"players":)") + c.pszPlayers + "}");
        ASSERT_TRUE(Reopen(nId));
        EXPECT_EQ(Shown(StatsPage::CHILD_TOP_PERCENT_VALUE), c.pszExpected);
    }
}

TEST_F(StatsViewPageTest, StackInBigBlindsSwitchesBeforeTheNextLevel)
{
    // Switch lead 60 s; a stack of 8000 chips, the current big blind 200 chips and the next one 400 (the record
    // gives big blinds in hundredths, stacks in whole chips).
    const struct {
        const char* pszName;
        // A piece of the record without braces, set after the player list. The big blind of 20000
        // hundredths is 200 chips, so the stack of 8000 is 40 big blinds now and 20 at the next
        // level's 400.
        std::string strLevel;
        std::string strValue;
        std::string strText;
        // The wait is the time left minus the 60 s lead: 100 s left gives 40 s, or 40000 ms. At
        // exactly 60 s nothing remains, yet the current stack is still shown and the timer gets
        // its minimum; a start near 2^64 is held to the maximum. Inside the lead the next level is
        // shown at once, and 0 means no timer is running.
        long long llTimerMs;
    } cases[] = {
        {"40 s left", R"("bb":20000,"nextLevel":{"time":)" + std::to_string(STATS_NOW + 40) + R"(,"bb":40000})",
         InBB(8000, 400), "next level " + InBB(8000, 400) + " BB", 0},
        {"100 s left", R"("bb":20000,"nextLevel":{"time":)" + std::to_string(STATS_NOW + 100) + R"(,"bb":40000})",
         InBB(8000, 200), "stack " + InBB(8000, 200) + " BB", 40000},
        {"60 s left", R"("bb":20000,"nextLevel":{"time":)" + std::to_string(STATS_NOW + 60) + R"(,"bb":40000})",
         InBB(8000, 200), "stack " + InBB(8000, 200) + " BB", StatsPage::SWITCH_TIMER_MIN_MS},
        {"level already started", R"("bb":20000,"nextLevel":{"time":)" + std::to_string(STATS_NOW - 5) + R"(,"bb":40000})",
         InBB(8000, 400), "next level " + InBB(8000, 400) + " BB", 0},
        {"level start near 2^64", R"("bb":20000,"nextLevel":{"time":18446744073709551000,"bb":40000})",
         InBB(8000, 200), "stack " + InBB(8000, 200) + " BB", StatsPage::SWITCH_TIMER_MAX_MS},
        {"no next big blind near the switch", R"("bb":20000,"nextLevel":{"time":)" + std::to_string(STATS_NOW + 10) + "}",
         InBB(8000, 200), "stack " + InBB(8000, 200) + " BB", 0},
        {"big blind 0", R"("bb":0,"nextLevel":{"time":)" + std::to_string(STATS_NOW + 100) + "}", "-", "-", 0},
        {"no big blind", R"("nextLevel":{"time":)" + std::to_string(STATS_NOW + 100) + "}", "-", "-", 0},
        {"no next level time", R"("bb":20000)", "-", "-", 0},
    };
    uint64_t nId = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The page remembers the last next level and stack, so with a shared page a case without a
        // big blind or a level time could show values left over from the case before.
        Fresh();
        // Only the hero's row is needed, as the stack in big blinds is made from the hero's stack
        // and the two blinds.
        Record(++nId, R"({"players":[[8000,0,"hero",3,0]],)" + c.strLevel + "}");
        ASSERT_TRUE(Reopen(nId));
        EXPECT_EQ(Shown(StatsPage::CHILD_STACK_BB_VALUE), c.strValue);
        EXPECT_EQ(Shown(StatsPage::CHILD_STACK_BB_TEXT), c.strText);
        // The switch timer sits on the value's own display object. The page's root object carries
        // a different one, the short wait after hero updates, so the two can run side by side.
        EXPECT_EQ(Child(StatsPage::CHILD_STACK_BB_VALUE)->GetTimerSetValue(), c.llTimerMs);
        // An open page would otherwise leave its timer running after closing; the case with 40000
        // ms shows that it really is stopped, not merely never set.
        m_spPage->Show(false);
        EXPECT_EQ(Child(StatsPage::CHILD_STACK_BB_VALUE)->GetTimerSetValue(), 0) << "closing stops the timer";
    }
}

TEST_F(StatsViewPageTest, SwitchTimerShowsTheNextLevelWhenDueAndWaitsAgainWhenEarly)
{
    // The level starts in 100 s and the switch comes 60 s before that, so the page opens on the
    // current stack with a timer of 40 s.
    Record(7, R"({"players":[[8000,0,"hero",3,0]],"bb":20000,"nextLevel":{"time":)" + std::to_string(STATS_NOW + 100) +
                  R"(,"bb":40000}})");
    m_spPage = Open(7);
    ASSERT_NE(m_spPage, nullptr);
    ASSERT_EQ(Child(StatsPage::CHILD_STACK_BB_VALUE)->GetTimerSetValue(), 40000);
    // Fired early (the clock says 30 s to the switch): the current stack stays and the timer waits the rest.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(STATS_NOW + 10);
    // The clock now stands 90 s before the level, 30 s before the switch. The handler must work
    // from the clock and not trust that the timer fired on time, or the next level would appear
    // too early.
    m_upHarness->Post(std::string("stats") + StatsPage::CHILD_STACK_BB_VALUE, StatsPage::ZRM_TIMER);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Shown(StatsPage::CHILD_STACK_BB_TEXT), "stack " + InBB(8000, 200) + " BB");
    EXPECT_EQ(Child(StatsPage::CHILD_STACK_BB_VALUE)->GetTimerSetValue(), 30000);
    // 41 s after the start only 59 s are left, just inside the 60 s lead, so this time the switch
    // is due.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(STATS_NOW + 41);
    m_upHarness->Post(std::string("stats") + StatsPage::CHILD_STACK_BB_VALUE, StatsPage::ZRM_TIMER);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Shown(StatsPage::CHILD_STACK_BB_VALUE), InBB(8000, 400));
    EXPECT_EQ(Shown(StatsPage::CHILD_STACK_BB_TEXT), "next level " + InBB(8000, 400) + " BB");
    // Once the next level is shown there is nothing more to wait for, and the timer must not be
    // set again.
    EXPECT_EQ(Child(StatsPage::CHILD_STACK_BB_VALUE)->GetTimerSetValue(), 0);
}

TEST_F(StatsViewPageTest, HeroUpdatesOfTheTournamentRefreshAfterAShortWait)
{
    Record(7, R"({"playersleft":30})");
    m_spPage = Open(7);
    ASSERT_NE(m_spPage, nullptr);
    const auto spRoot = m_upHarness->Find("stats");
    // The message carries the number of the tournament it is about. The page is open on 7, so an
    // update for 8 must not start its wait.
    m_upHarness->Post("", StatsPage::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, CKtvVariant(8ULL));
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(spRoot->GetTimerSetValue(), 0) << "another tournament";
    m_upHarness->Post("", StatsPage::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, CKtvVariant(7ULL));
    ASSERT_TRUE(m_upHarness->Pump());
    // The update only starts the timer; the record is not read until it fires.
    EXPECT_EQ(spRoot->GetTimerSetValue(), StatsPage::HERO_UPDATE_REFRESH_MS);
    // The record changes while the wait is running. The page must still show 30 here and pick up
    // 29 only when the timer message arrives.
    Record(7, R"({"playersleft":29})");
    EXPECT_EQ(Shown(StatsPage::CHILD_PLAYERS_LEFT_VALUE), "30");
    m_upHarness->Post("stats", StatsPage::ZRM_TIMER);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Shown(StatsPage::CHILD_PLAYERS_LEFT_VALUE), "29");
    // Closed, the page ignores its timers.
    m_spPage->Show(false);
    // The record changes while the page is closed, so the 28 expected after reopening cannot be a
    // text left over from the last refresh.
    Record(7, R"({"playersleft":28})");
    m_upHarness->Post("stats", StatsPage::ZRM_TIMER);
    ASSERT_TRUE(m_upHarness->Pump());
    m_spPage->Show(true);
    EXPECT_EQ(Shown(StatsPage::CHILD_PLAYERS_LEFT_VALUE), "28") << "opening refreshes";
}

TEST_F(StatsViewPageTest, LanguageChangeReReadsTheTexts)
{
    // 30 players left with 27 paid is outside the money, so the text is a plain label without a
    // value, and only the language can change it.
    Record(7, R"({"playersleft":30,"placesPaid":27})");
    m_spPage = Open(7);
    ASSERT_NE(m_spPage, nullptr);
    // The new label has to be in place before the message is pumped, because the page reads its
    // texts while handling it. The record stays untouched.
    m_localizer.Labels({{"st.playersUntilMoney", "bis zum Geld"}});
    m_upHarness->Post("", StatsPage::ZRM_LANGUAGE_CHANGED);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Shown(StatsPage::CHILD_MONEY_OR_PRIZE_TEXT), "bis zum Geld");
}

} // namespace

namespace {

TEST_F(StatsViewPageTest, OrientationChangeHidesThePageAndShowsItRefreshed)
{
    Record(7, R"({"playersleft":30})");
    m_spPage = Open(7);
    ASSERT_NE(m_spPage, nullptr);
    // The plain pointer is kept to compare identities later; the page has been shown once, so its
    // container object exists.
    libzarn::IDisplayObject* pRoot = m_spPage->GetPageContainerDispObject();
    ASSERT_NE(pRoot, nullptr);
    // The two orientation calls come as a pair: the first hides the page, the second gives it the
    // stage and shows it again.
    m_spPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(pRoot->GetVisible());
    // Changed while the page is hidden, so the 12 expected at the end proves that the record was
    // read again and the old 30 not just made visible.
    Record(7, R"({"playersleft":12})");
    // The same stage is handed back, so the page must find its existing container on it and not
    // build a second one.
    m_spPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(m_spPage->GetPageContainerDispObject(), pRoot) << "the stage's record is reused";
    EXPECT_TRUE(pRoot->GetVisible());
    EXPECT_EQ(Shown(StatsPage::CHILD_PLAYERS_LEFT_VALUE), "12");
}

} // namespace
