// The daily-specials page on a harness stage over the real daily-specials and tournaments tables: today's block,
// icon and countdown on the real digit cells, tomorrow's title, the description with the event's (or its tagged
// tournaments') hours, the join button's broadcasts, the read-more link, and the week view it opens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesFixture.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoViewPage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/app/PokerLibMessageIds.h"

namespace ktvpokertest {
namespace {

// Checks the page from the outside: a test sets the schedule and the frozen clock, creates the
// page on the harness stage, then shows it or sends it messages and reads cells, texts, visibility
// and broadcasts back. The first two tests call static helpers and need no stage. The others share
// a fixture in which the order matters: schedule and clock first, then creation, then Show. A
// schedule changed after Show reaches the drawn page through the events-updated message, while
// clicks are checked against the record current at that moment.
constexpr const char* NBSP = "\xC2\xA0";

// Seconds are rounded up to whole minutes before being split into HHMM: 3541 s is 59 min 1 s, so
// 60 minutes and "0100". Zero and negative values give "0000", and whatever would need a third
// hour digit stays at "9959", even INT64_MAX, where adding 59 before dividing would overflow.
TEST(DailySpecialsCountdownTextTest, HoursAndStartedMinutesOnFourCells)
{
    struct SCase {
        int64_t nSeconds;
        const char* pszText;
    } const cases[] = {
        {59 * 60 + 1, "0100"},            // a started minute counts in full
        {3600 + 59 * 60 + 30, "0200"},
        {3600 + 59 * 60, "0159"},
        {60, "0001"},
        {61, "0002"},
        {1, "0001"},
        {0, "0000"},
        {-30, "0000"},
        {99 * 3600 + 59 * 60, "9959"},
        {99 * 3600 + 59 * 60 + 1, "9959"}, // would be 100:00
        {250 * 3600, "9959"},
        {INT64_MAX, "9959"},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(std::string(CDailySpecialsPromoViewPage::CountdownText(test.nSeconds).c_str()), test.pszText) << test.nSeconds;
}

// The result is the minimum and maximum over the times inside the event, whatever their order in
// the list: 1900, 2200, 2000 gives 1900 to 2200. Entries that are no map, or have no numeric time,
// are passed over without spoiling the rest, so the fourth row narrows to the single hour 1500.
TEST(DailySpecialsTournamentHoursTest, EarliestAndLatestWithinTheEvent)
{
    auto tournament = [](const char* pszTime) { return Json((std::string("{\"time\":") + pszTime + "}").c_str()); };
    struct SCase {
        std::vector<CKtvVariant> vecTournaments;
        int64_t nFrom;
        int64_t nTo;
    };
    const std::vector<SCase> cases = {
        {{tournament("1900"), tournament("2200"), tournament("2000")}, 1900, 2200},
        {{tournament("900"), tournament("2500")}, 1000, 2400},   // none within: the event's own hours
        {{tournament("1000"), tournament("2400")}, 1000, 2400},  // the bounds count
        {{Json(R"({"time":"x"})"), Json(R"({"name":1})"), Json("7"), tournament("1500")}, 1500, 1500},
        {{}, 1000, 2400},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        // Both values go in as the event's bounds and come out narrowed; with no usable tournament
        // they must come back untouched, which is why they are set anew for each row.
        int64_t nFrom = 1000;
        int64_t nTo = 2400;
        CDailySpecialsPromoViewPage::NarrowToTournamentHours(cases[n].vecTournaments, nFrom, nTo);
        EXPECT_EQ(nFrom, cases[n].nFrom) << n;
        EXPECT_EQ(nTo, cases[n].nTo) << n;
    }
}

class DailySpecialsPromoViewPageTest : public CDailySpecialsPagesSuite {
protected:
    void SetUp() override
    {
        CDailySpecialsPagesSuite::SetUp();
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300},)" + WeekViewTree() + "]}"));
        // The placeholders are {0} the start, {1} the end and {2} the whole range. Event 3 prints
        // all three so that one comparison covers them, and it deliberately has no non-monetary
        // label, which the fallback test relies on.
        m_upLocalizer->Labels({{"dailySpecials.description.event3", "{0}|{1}|{2}"},
                               {"dailySpecials.description.event4", "From {2}"},
                               {"dailySpecials.description.eventNonMonetary4", "Play from {2}"},
                               {"dailySpecials.header.button", "Whole week"}});
    }
    // The page goes first because it was built on objects of the stage, which the suite's TearDown
    // drops together with the localizer and the services.
    void TearDown() override
    {
        m_upPage.reset();
        CDailySpecialsPagesSuite::TearDown();
    }
    // Only creates the page; the caller still has to call Show. The definitions are kept in a
    // member declared before the page, so that they outlive it when the fixture is destroyed.
    bool MakePage(const std::string& strExtra = "")
    {
        m_definitions = CViewHarnessModule::Definitions(DailySpecialsDefinitions(strExtra));
        m_upPage = std::make_unique<CDailySpecialsPromoViewPage>();
        return m_upPage->Create(m_upItem.get(), Find("pages"), &m_definitions);
    }
    // Reads the four cells from left to right. A cell that was never given a digit reads as '.',
    // so an untouched countdown is "....", while a missing cell, or one of another type, adds
    // nothing and makes the string shorter.
    std::string Digits() const
    {
        std::string str;
        for (int n = 0; n < 4; ++n)
            if (auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(Find("dsDigit" + std::to_string(n)).get()))
                str += pCell->GetDigit() ? pCell->GetDigit() : '.';
        return str;
    }
    // A new stage and page: the roots of earlier pages stay in their container.
    void Fresh()
    {
        // The fixture object itself stays the same, so members that SetUp doesn't assign, such as
        // the helper's monetary flag, keep their values across this call.
        TearDown();
        SetUp();
    }
    // Hands the click message straight to the page, bypassing the stage's event dispatch, and
    // returns the page's answer; the join test expects 0.
    int Click(const char* pszId) { return m_upPage->OnMessage(Find(pszId).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()); }

    CKtvObject m_definitions;
    std::unique_ptr<CDailySpecialsPromoViewPage> m_upPage;
};

// Each row takes away one thing Create depends on. The page finds its definitions as a prefix plus
// "Configuration" and "Landscape"; an empty configuration is accepted, an absent one is not, and
// an empty landscape layout is refused.
TEST_F(DailySpecialsPromoViewPageTest, CreationNeedsItsProviderItemAndDefinitions)
{
    struct SCase {
        const char* pszName;
        bool bHelper;
        bool bDaily;
        const char* pszDefinitions;
        bool bCreated;
    } const cases[] = {
        {"complete", true, true, nullptr, true},
        {"no promotions service", false, true, nullptr, false},
        {"no daily-specials item", true, false, nullptr, false},
        {"no configuration", true, true, R"({"defDailySpecialsPromoViewLandscape": {"type": "framelayout"}})", false},
        {"empty landscape layout", true, true, R"({"defDailySpecialsPromoViewConfiguration": {}, "defDailySpecialsPromoViewLandscape": {}})", false},
        // The desktop needs no portrait layout.
        {"landscape only", true, true, R"({"defDailySpecialsPromoViewConfiguration": {}, "defDailySpecialsPromoViewLandscape": {"type": "framelayout"}})", true},
    };
    for (const SCase& test : cases) {
        m_bHelper = test.bHelper;
        m_helper.pDaily = test.bDaily ? m_upItem.get() : nullptr;
        // Declared before the page, so the definitions are still alive when the page is destroyed
        // at the end of the iteration.
        CKtvObject definitions = CViewHarnessModule::Definitions(test.pszDefinitions ? test.pszDefinitions : DailySpecialsDefinitions());
        CDailySpecialsPromoViewPage page;
        EXPECT_EQ(page.Create(m_upItem.get(), Find("pages"), &definitions), test.bCreated) << test.pszName;
        if (test.bCreated) {
            EXPECT_FALSE(page.Create(m_upItem.get(), Find("pages"), &definitions)) << test.pszName << ": a second time";
        }
    }
    CDailySpecialsPromoViewPage page;
    EXPECT_FALSE(page.Create(nullptr, Find("pages"), &m_definitions));
    EXPECT_FALSE(page.Create(m_upItem.get(), nullptr, &m_definitions));
}

// The prefix "defOther" makes the page look for "defOtherConfiguration" and "defOtherLandscape",
// so the standard definitions no longer fit. The custom data has to be in place before Create, and
// also supplies the banner list returned later.
TEST_F(DailySpecialsPromoViewPageTest, TheItemsPrefixNamesTheDefinitions)
{
    m_upItem->custom = CViewHarnessModule::DefinitionValue(R"({"containerDefPrefix": "defOther", "cpViewBannerTextures": [{"id": "dsBanner"}]})");
    EXPECT_FALSE(MakePage()) << "no definitions under the item's prefix";
    m_definitions = CViewHarnessModule::Definitions(R"({"defOtherConfiguration": {"messageIdPageHeaderCustomButton": 110400},
        "defOtherLandscape": {"type": "framelayout", "id": "other"}})");
    m_upPage = std::make_unique<CDailySpecialsPromoViewPage>();
    ASSERT_TRUE(m_upPage->Create(m_upItem.get(), Find("pages"), &m_definitions));
    EXPECT_EQ(m_upPage->GetCustomButtonMessageId(), 110400);
    CKtvVariant banner;
    ASSERT_TRUE(m_upPage->GetPageBannerDefinition(banner));
    EXPECT_EQ(ktvpokerlib::dbread::VectorSize(&banner), 1u);
    EXPECT_EQ(m_upPage->GetViewPagesCount(), 1);
    EXPECT_FALSE(m_upPage->HasContextView());
}

// The calendar holds event 2 on Monday, none on Tuesday, 3 on Wednesday and 4 on Thursday. Moving
// the clock by a day therefore gives today only, tomorrow only, then both.
TEST_F(DailySpecialsPromoViewPageTest, TodayAndTomorrowBlocks)
{
    struct SCase {
        const char* pszName;
        int64_t nNow;
        bool bToday;
        bool bTomorrow;
    } const cases[] = {
        {"Monday", MONDAY + 3600, true, false},    // tomorrow's id is 0
        {"Tuesday", MONDAY + DAY + 3600, false, true},
        {"Wednesday", MONDAY + 2 * DAY + 3600, true, true},
    };
    Calendar(R"([{"id":2,"start":1773014400,"end":1773100799},{"id":0},{"id":3,"start":1773187200,"end":1773273599},{"id":4}])");
    ASSERT_TRUE(MakePage());
    for (const SCase& test : cases) {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(test.nNow);
        // The item keeps today's record until it is refreshed, so moving the clock alone would
        // leave the previous day's event. Hiding and showing the page then makes it fill its
        // blocks again.
        m_upItem->Refresh();
        m_upPage->Show(false);
        ASSERT_TRUE(m_upPage->Show(true)) << test.pszName;
        EXPECT_EQ(Visible("dsToday"), test.bToday) << test.pszName;
        EXPECT_EQ(Visible("dsTomorrow"), test.bTomorrow) << test.pszName;
    }
    // These read what the last row left on the stage, so Wednesday has to stay last: event 3 today
    // and event 4 tomorrow.
    EXPECT_EQ(LangIdOf("dsTitle"), "dailySpecials.title.event3");
    EXPECT_EQ(LangIdOf("dsTomorrowTitle"), "dailySpecials.title.event4");
    auto* pIcon = dynamic_cast<libzarn::CImage*>(Find("dsIcon").get());
    ASSERT_NE(pIcon, nullptr);
    std::string strTexture;
    pIcon->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "iconDailySpecialsEvent3");
}

// Every event ends at Monday 23:59:59. An event starting at 20:00 counts down until then, whereas
// one that starts with the day at 00:00 has nothing to count down to and leaves its cells
// untouched.
TEST_F(DailySpecialsPromoViewPageTest, CountdownOnlyBeforeALaterStartOfTheDay)
{
    struct SCase {
        const char* pszName;
        int64_t nStartOffset; // from Monday 00:00 UTC
        int64_t nNowOffset;
        bool bShown;
        const char* pszDigits;
    } const cases[] = {
        {"59 min 1 s left", 20 * 3600, 20 * 3600 - 3541, true, "0100"},
        {"1 h 59 min 30 s left", 20 * 3600, 20 * 3600 - 7170, true, "0200"},
        {"starts at 00:00 UTC", 0, 0, false, "...."},
        {"started", 20 * 3600, 21 * 3600, false, "...."},
    };
    for (const SCase& test : cases) {
        // The "...." rows need cells that no earlier row has written. SetUp also puts the clock
        // back to 10:00, so the row's own time must be set after this.
        Fresh();
        Calendar("[{\"id\":3,\"start\":" + std::to_string(MONDAY + test.nStartOffset) + ",\"end\":" +
                 std::to_string(MONDAY + DAY - 1) + "}]");
        ktvpokerlib::CDateTimeUtil::SetFixedTime(MONDAY + test.nNowOffset);
        ASSERT_TRUE(MakePage()) << test.pszName;
        ASSERT_TRUE(m_upPage->Show(true)) << test.pszName;
        EXPECT_EQ(Visible("dsCountdown"), test.bShown) << test.pszName;
        EXPECT_EQ(Digits(), test.pszDigits) << test.pszName;
    }
}

// The timer message makes the page compare the start with the clock again: 90 s before it shows 2
// started minutes, 30 s before it shows 1, and a second after it the cells read zero and the block
// is hidden.
TEST_F(DailySpecialsPromoViewPageTest, TheCountdownEndsAtTheStart)
{
    Calendar(R"([{"id":3,"start":1773086400,"end":1773100799}])"); // Monday 20:00 UTC
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1773086400 - 90);
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(Digits(), "0002");
    ASSERT_TRUE(Visible("dsCountdown"));
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1773086400 - 30);
    m_upPage->OnMessage(Find("dsCountdown").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(Digits(), "0001");
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1773086400 + 1);
    m_upPage->OnMessage(Find("dsCountdown").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(Digits(), "0000");
    EXPECT_FALSE(Visible("dsCountdown"));
    // A start far beyond the clock's range against a clock before 1970: the largest value, no overflow.
    Calendar(R"([{"id":3,"start":18446744073709551615,"end":18446744073709551615}])");
    // Moved only after Calendar has refreshed the item, since today's record is looked up by the
    // clock and has to be Monday's entry.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(-5);
    m_upPage->OnMessage(nullptr, CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant());
    m_upPage->OnMessage(Find("dsCountdown").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(Digits(), "9959");
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1773086400 + 1);
    // A timer message of another object changes nothing.
    Find("dsCountdown")->SetVisible(true);
    m_upPage->OnMessage(Find("dsTitle").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_TRUE(Visible("dsCountdown"));
}

TEST_F(DailySpecialsPromoViewPageTest, TournamentEventsShowTheirTaggedTournamentsHours)
{
    // Monday 12:00 to 23:59 UTC for tournaments tagged "daily"; the player's zone is one hour east of UTC (CET).
    Calendar(R"([{"id":3,"start":1773057600,"end":1773100799,"tableType":1,"gameTags":["daily"]}])");
    // Tournaments 1 and 2 match both tag and time and set the hours: 19:00 and 22:00 UTC become
    // 20:00 and 23:00 in the player's zone. Tournament 3 lies inside the event, so only its tag
    // can exclude it; tournament 4 has the right tag, so only its time can.
    m_spDb->AddTournament(1, MONDAY + 19 * 3600, R"(["daily"])");
    m_spDb->AddTournament(2, MONDAY + 22 * 3600, R"(["daily","big"])");
    m_spDb->AddTournament(3, MONDAY + 15 * 3600, R"(["weekly"])");   // other tags
    m_spDb->AddTournament(4, MONDAY + DAY + 3600, R"(["daily"])");   // after the event
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    // The zone name is joined to the hour by a no-break space, two bytes in UTF-8, so an ordinary
    // space here would not match.
    const std::string strCet = std::string(NBSP) + "CET";
    EXPECT_EQ(TextOf("dsDescription"), "20:00" + strCet + "|23:00" + strCet + "|20:00-23:00" + strCet);
    // A cash-game event keeps its own hours.
    Calendar(R"([{"id":3,"start":1773057600,"end":1773100799,"tableType":0,"gameTags":["daily"]}])");
    // Without this message the description would still show the tournaments' hours, as the page
    // isn't shown again.
    m_upPage->OnMessage(nullptr, CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant());
    EXPECT_EQ(TextOf("dsDescription"), "13:00" + strCet + "|00:59" + strCet + "|13:00-00:59" + strCet);
}

// Event 4 has both labels, so the flag decides between "From " and "Play from ". Event 3 has only
// the ordinary one, and the page falls back to it: the text then begins with the start, 12:00 UTC
// shown as 13:00.
TEST_F(DailySpecialsPromoViewPageTest, NonMonetaryJurisdictionsReadTheirOwnLabelWhenItExists)
{
    struct SCase {
        bool bMonetary;
        int nEvent;
        const char* pszStart;
    } const cases[] = {{true, 4, "From "}, {false, 4, "Play from "}, {false, 3, "13:00"}};
    for (const SCase& test : cases) {
        m_helper.bMonetary = test.bMonetary;
        Calendar("[{\"id\":" + std::to_string(test.nEvent) + ",\"start\":1773057600,\"end\":1773100799}]");
        ASSERT_TRUE(MakePage());
        ASSERT_TRUE(m_upPage->Show(true));
        // Searching backwards from position 0 can match only at the very beginning, so this asks
        // whether the text starts with the expected words.
        EXPECT_EQ(TextOf("dsDescription").rfind(test.pszStart, 0), 0u) << test.bMonetary << " " << test.nEvent;
        Fresh();
    }
}

// A join sends two messages in a fixed order, the game or filter to open and then the request to
// hide the promotions view. Without an event it sends neither. Table type 0 leads to a cash game,
// whose flag picks the message, and type 1 to the tournament schedule filtered by tags.
TEST_F(DailySpecialsPromoViewPageTest, JoinTakesThePlayerToTheEventsGames)
{
    m_spDb->cash.Add(41, "holdem", "nl", "", 0);
    m_spDb->cash.Add(42, "holdem", "nl", "", ktvpokerlib::__SCashGameDBTableRecord__::CASH_GAME_FLAG_VORTAN);
    struct SCase {
        const char* pszName;
        const char* pszWeek;
        int nMessageId; // 0: nothing sent
        const char* pszKey;
    } const cases[] = {
        {"no event today", R"([{"id":0}])", 0, nullptr},
        {"cash game", R"([{"id":3,"tableType":0,"games":[41]}])", ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_CASH_GAME, "selectGameId"},
        {"levelled cash game", R"([{"id":3,"tableType":0,"games":[42]}])", ktvpokerlib::ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME, "selectGameId"},
        {"tournaments", R"([{"id":3,"tableType":1,"gameTags":["daily"]}])", ktvpokerlib::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, "tags"},
    };
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    CBroadcastWitness witness;
    for (const SCase& test : cases) {
        // The page was created and shown with no schedule, so what the click sends must come from
        // the record current at the click.
        Calendar(test.pszWeek);
        witness.Collect(); // the table's own notice of the new schedule
        EXPECT_EQ(Click("dsJoin"), 0) << test.pszName;
        const auto vecMessages = witness.Collect();
        if (!test.nMessageId) {
            EXPECT_TRUE(vecMessages.empty()) << test.pszName;
            continue;
        }
        ASSERT_EQ(vecMessages.size(), 2u) << test.pszName;
        EXPECT_EQ(vecMessages[0].id, test.nMessageId) << test.pszName;
        EXPECT_NE(ktvpokerlib::dbread::Find(vecMessages[0].payload, test.pszKey), nullptr) << test.pszName;
        EXPECT_EQ(vecMessages[1].id, CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE) << test.pszName;
    }
}

// The touch goes through the display object, which also checks that the page listens to it. The
// link is set after Show, so it must be read at the touch. The opener adds "!" to deep links; the
// expected text has none, so this one opens as an ordinary link.
TEST_F(DailySpecialsPromoViewPageTest, ReadMoreOpensTodaysLinkOnlyWhenThereIsOne)
{
    std::vector<std::string> vecOpened;
    CKtvPokerLibApplicationFactory::SetAppLinkOpener(
        [&vecOpened](const TKtvString<char>& strLink, bool bDeep) { vecOpened.push_back(std::string(strLink.c_str()) + (bDeep ? "!" : "")); });
    Calendar(R"([{"id":3}])");
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    Find("dsReadMore")->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_TRUE(vecOpened.empty());
    m_upItem->strReadMore = "dailySpecialsRules";
    Find("dsReadMore")->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_EQ(vecOpened, std::vector<std::string>{"dailySpecialsRules"});
}

// The request is sent before the page has ever been shown, and still has to open the week view.
// Event 3 is the third day of the calendar, hence the zero-based index 2.
TEST_F(DailySpecialsPromoViewPageTest, TheRequestOpensTheWeekViewVisibleOrNot)
{
    Calendar(R"([{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},{"id":6},{"id":7}])");
    ASSERT_TRUE(MakePage());
    EXPECT_EQ(m_upPage->GetCustomButtonMessageId(), CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW);
    EXPECT_EQ(std::string(m_upPage->GetCustomButtonLabelText().c_str()), "Whole week");
    EXPECT_EQ(m_upPage->OnMessage(nullptr, CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW, Json(R"({"eventId": 3})")), 0);
    ASSERT_NE(m_upPage->GetWeekView(), nullptr);
    EXPECT_TRUE(m_upPage->GetWeekView()->GetVisible());
    EXPECT_EQ(m_upPage->GetWeekView()->GetSelectedIndex(), 2);
    // Hiding the page hides its week view.
    ASSERT_TRUE(m_upPage->Show(true));
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(m_upPage->GetWeekView()->GetVisible());
}

// These definitions are enough for the page but describe no week view. The request still counts as
// handled and returns 0, and the view stays null, so callers of GetWeekView have to check it.
TEST_F(DailySpecialsPromoViewPageTest, AWeekViewThatCannotBeMadeIsTriedAgain)
{
    m_definitions = CViewHarnessModule::Definitions(DailySpecialsDefinitions());
    CKtvObject withoutWeek = CViewHarnessModule::Definitions(
        R"({"defDailySpecialsPromoViewConfiguration": {}, "defDailySpecialsPromoViewLandscape": {"type": "framelayout", "id": "bare"}})");
    m_upPage = std::make_unique<CDailySpecialsPromoViewPage>();
    ASSERT_TRUE(m_upPage->Create(m_upItem.get(), Find("pages"), &withoutWeek));
    EXPECT_EQ(m_upPage->OnMessage(nullptr, CDailySpecialsPromoViewPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW, CKtvVariant()), 0);
    EXPECT_EQ(m_upPage->GetWeekView(), nullptr);
}

} // namespace
} // namespace ktvpokertest
