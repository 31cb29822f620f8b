// The tournament ticket's details over the real ticket and tournaments tables at a fixed clock: the state column
// of every case, which tournaments are listed in which order, the register button, the dates of a new time zone,
// the 30 s refresh (one pending however the view is hidden and shown, the juggler on another thread).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/mtt/CMttTicketDetailsView.h"
#include "client/lobby/tickets/mtt/CMttTicketsViewPage.h"
#include "client/tests/lobby/tickets/support/CTicketPagesSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace {

using ktvclienttest::CTicketPagesSuite;
using MttView = CMttTicketDetailsView;
using Helpers = ktvpokerlib::CKtvPokerLibHelpersCollection;

// Feeds tournaments and a ticket as JSON, opens the ticket's details through the tickets page, and
// reads the state column, the listed ids and the row objects back from the view's list provider.
// Tournaments are usually fed before Open, because the list is filled when the view is shown or
// refreshed. Times are offsets from the fixed NOW, and the refresh timer moves only when a test
// calls Advance on m_juggler. Expected durations and dates come from the library's own formatters,
// so the tests check which moment is shown and not how it is written.
class MttTicketDetailsViewTest : public CTicketPagesSuite {
protected:
    void Tournament(uint64_t uId, const std::string& strRules)
    {
        // The id stands both beside the rules and inside them. Extra rules are joined with a comma
        // only when there are some, as a trailing comma would not be valid JSON.
        Route((R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + std::to_string(uId) + R"(,"rules":{"trid":)" +
               std::to_string(uId) + R"(,"tname":"T)" + std::to_string(uId) + R"(","tournamentType":"MTT")" +
               (strRules.empty() ? "" : "," + strRules) + "}}}")
                  .c_str());
    }
    // Returns null when the page cannot be made or shows no tournament details, so callers assert
    // the result first. uId has to be the id of the fed ticket; the default 5 fits the tickets
    // used here.
    MttView* Open(const std::string& strTicket, uint64_t uId = 5)
    {
        FeedTickets("[" + strTicket + "]");
        if (!Make(std::make_unique<CMttTicketsViewPage>()))
            return nullptr;
        m_spPage->ShowTicketDetailsView(uId);
        // Takes the messages of opening, so that later checks count only what the test itself
        // causes.
        Posted();
        return dynamic_cast<MttView*>(m_spPage->GetDetailsView());
    }
    static MttView::CGamesListDataProvider& List(MttView& view)
    {
        // An unchecked cast: it holds only while the view's provider is this type. The reference
        // is valid as long as the view keeps that provider.
        return *static_cast<MttView::CGamesListDataProvider*>(view.GetProvider().get());
    }
    static std::string Trids(MttView& view)
    {
        std::string str;
        for (const CKtvVariant& row : List(view).GetRows())
            str += (str.empty() ? "" : " ") + std::to_string(row.GetFromMap("trid")->AsUInt64());
        return str;
    }
    static std::string Duration(int nSeconds)
    {
        TKtvString<char> str;
        Helpers::FormatTournamentTimeDuration(nSeconds, "h", "m", str);
        return str.c_str();
    }
    static std::string Date(uint64_t uTimestamp, int nOffset = 0)
    {
        // Must match the month names loaded in SetUp, or expected dates and shown dates would
        // differ by language alone.
        static const TKtvString<char> months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        return Helpers::FormatTimestampWithMonthAbbrev(uTimestamp, months, 12, nOffset, nullptr).c_str();
    }
    static std::string T(int64_t llOffset) { return std::to_string(NOW + llOffset); }
    std::shared_ptr<libzarn::IDisplayObject> GameRow(MttView& view, int nPosition)
    {
        // Passing null asks for a new row, so each call shows the provider's present state and not
        // that of an earlier row.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return view.GetProvider()->GetDisplayObject(nPosition, nullptr);
    }
    static std::string Text(libzarn::IDisplayObject* pObject)
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(pObject);
        return pText ? std::string(pText->GetText().c_str()) : "<none>";
    }
    int Count(const std::vector<int>& vec, int nId) { return static_cast<int>(std::count(vec.begin(), vec.end(), nId)); }

    void SetUp() override
    {
        CTicketPagesSuite::SetUp();
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        ASSERT_TRUE(pLocalizer->LoadBuffer(R"({"common": {"text": {"monthAbbrev": {"month1": "Jan", "month2": "Feb",
            "month3": "Mar", "month4": "Apr", "month5": "May", "month6": "Jun", "month7": "Jul", "month8": "Aug",
            "month9": "Sep", "month10": "Oct", "month11": "Nov", "month12": "Dec"}}},
            "scheduleNew": {"regStartsIn": "Opens in", "regStarts": "Opens", "startsIn": "Starts in", "starts": "Starts",
            "ranFor": "Ran for", "runningFor": "Running for", "lateRegEnds": "Late reg. ends"},
            "units": {"h": "h", "m": "m"}})", "en_TEST", true));
    }

    // Time for the refresh is counted in milliseconds: Advance(30000) is one full period.
    ktvpokertest::CTestJuggler m_juggler;
};

TEST_F(MttTicketDetailsViewTest, TheStateColumnTellsWhereTheTournamentStands)
{
    MttView* pView = Open(Ticket(5, 100, R"(["mtt"])"));
    ASSERT_TRUE(pView);
    const MttView::CGamesListDataProvider& list = List(*pView);
    // Three different values, so a state shown in the colour of another state fails the case.
    const uint32_t DEFAULT = 4278190081u, AVAILABLE = 4278190082u, CLOSED = 4278190083u;
    // A countdown is used below 3600 s and a date from there on: a start in 3599 s gives "Starts
    // in", one in 3600 s gives "Starts". An ended tournament ran from its start to its end, -3600
    // - (-7200) = 3600 s; an end before the start would be -1800 s and shows as 0. Registration
    // counts as open in the very second it closes, and one second later the tournament is running.
    struct SCase {
        const char* pszName;
        std::string strTournament;
        uint32_t uColor;
        const char* pszText;
        std::string strTime;
    } cases[] = {
        {"registration opens within the threshold", R"({"time": )" + T(7200) + R"(, "registrationOpens": )" + T(600) + "}",
         DEFAULT, "Opens in", Duration(600)},
        {"registration opens later", R"({"time": )" + T(9000) + R"(, "registrationOpens": )" + T(3600) + "}", DEFAULT,
         "Opens", Date(NOW + 3600)},
        {"open, the start is far", R"({"time": )" + T(3600) + R"(, "registrationOpens": )" + T(0) + "}", DEFAULT, "Starts",
         Date(NOW + 3600)},
        {"open, the start is near", R"({"time": )" + T(3599) + "}", AVAILABLE, "Starts in", Duration(3599)},
        {"ended", R"({"time": )" + T(-7200) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + T(-3600) + "}",
         CLOSED, "Ran for", Duration(3600)},
        {"ended before it started shows no negative time",
         R"({"time": )" + T(-7200) + R"(, "tournamentStatus": "ENDED", "tournamentEnded": )" + T(-9000) + "}", CLOSED,
         "Ran for", Duration(0)},
        {"ended without its end", R"({"time": )" + T(-7200) + R"(, "tournamentStatus": "ENDED"})", CLOSED, "Ran for", ""},
        {"late registration", R"({"time": )" + T(-60) + R"(, "registrationCloses": )" + T(1200) + "}", AVAILABLE,
         "Late reg. ends", Duration(1200)},
        {"late registration ends this second", R"({"time": )" + T(-60) + R"(, "registrationCloses": )" + T(0) + "}",
         AVAILABLE, "Late reg. ends", Duration(0)},
        {"running", R"({"time": )" + T(-5400) + R"(, "registrationCloses": )" + T(-1) + "}", CLOSED, "Running for",
         Duration(5400)},
        {"a start in the far future saturates the countdown it never shows", R"({"time": 18446744073709551615})", DEFAULT,
         "Starts", Date(18446744073709551615ull)},
        {"no time: nothing", R"({"registrationOpens": )" + T(60) + "}", 7u, "unchanged", "unchanged"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Start values that no state produces. They prove that a tournament without a time leaves
        // all three outputs untouched.
        libzarn::SColor color = 7u;
        TKtvString<char> strText = "unchanged";
        TKtvString<char> strTime = "unchanged";
        list.GetTournamentFirstColumnData(ktvpokertest::Json(c.strTournament.c_str()), color, strText, strTime);
        EXPECT_EQ(color.m_uARGB, c.uColor);
        EXPECT_EQ(std::string(strText.c_str()), c.pszText);
        EXPECT_EQ(std::string(strTime.c_str()), c.strTime);
    }
}

TEST_F(MttTicketDetailsViewTest, TheListKeepsTournamentsOpenToRegistrationSoonestFirstTheDearerFirstAtEqualTimes)
{
    // Tournament 2 has started but takes late registrations for another 300 s, so it stays.
    // Tournament 3 carries a second tag, which does no harm as the ticket's tag is among them.
    // Tournament 5 has no time and sorts before the rest; 3 and 4 are equal in time and price and
    // come out by id.
    Tournament(1, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(600) + R"(, "registrationCloses": )" + T(-1));
    Tournament(2, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(-60) + R"(, "registrationCloses": )" + T(300));
    Tournament(3, R"("buyIn": 100, "tournamentTags": ["mtt", "ko"], "time": )" + T(900));
    Tournament(4, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(900));
    Tournament(5, R"("buyIn": 100, "tournamentTags": ["mtt"])");
    Tournament(6, R"("buyIn": 200, "tournamentTags": ["mtt"], "time": )" + T(900));
    Tournament(7, R"("buyIn": 100, "tournamentTags": ["ko"], "time": )" + T(900));
    Tournament(8, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(-10));
    MttView* pView = Open(Ticket(5, 100, R"(["mtt"])"));
    ASSERT_TRUE(pView);
    // 1 closed, 6 dearer than the ticket, 7 without its tag, 8 started without late registration.
    EXPECT_EQ(Trids(*pView), "5 2 3 4");
    // The view is hidden and shown again so that the list is made anew from the replaced ticket.
    // The page still uses the same view, which is why pView stays in use.
    pView->Show(false);
    // A ticket naming tournaments lists only those.
    FeedTickets(R"([[5, "T", 1900000000, 100, {"tags": ["mtt"], "trnids": [4, 2]}, "active", 1700000000]])");
    m_spPage->ShowTicketDetailsView(5);
    // The ticket names 4 before 2, but the list keeps its own order by time.
    EXPECT_EQ(Trids(*pView), "2 4");
}

TEST_F(MttTicketDetailsViewTest, TheRegisterButtonOpensTheTournamentLobbyWhileRegistrationIsOpen)
{
    Tournament(3, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(900));
    // Registration opens in 60 s, so the tournament is listed although nobody can register yet.
    Tournament(4, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(1900) + R"(, "registrationOpens": )" + T(60));
    MttView* pView = Open(Ticket(5, 100, R"(["mtt"])"));
    ASSERT_TRUE(pView);
    ASSERT_EQ(Trids(*pView), "3 4");
    const auto spOpen = GameRow(*pView, 0);
    const auto spLater = GameRow(*pView, 1);
    EXPECT_EQ(Text(spOpen->GetChildAt(4).get()), "T3");
    // The background colour differs between the first and the second row.
    EXPECT_EQ(spOpen->GetChildAt(0)->GetColor().m_uARGB, 4278190084u);
    EXPECT_EQ(spLater->GetChildAt(0)->GetColor().m_uARGB, 4278190085u);
    EXPECT_EQ(Text(spLater->GetChildAt(2).get()), "Opens in");
    EXPECT_TRUE(spOpen->GetChildAt(5)->GetEnabled());
    EXPECT_FALSE(spLater->GetChildAt(5)->GetEnabled());
    // The click on the disabled button is sent straight to the page, which answers 0 as for a
    // handled click but posts nothing. The check must come before the other click, whose messages
    // would hide a wrong one.
    EXPECT_EQ(m_spPage->OnMessage(spLater->GetChildAt(5).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(m_spPage->OnMessage(spOpen->GetChildAt(5).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    // The lobby is opened first and the details are hidden after it; the comparison fixes this
    // order.
    EXPECT_EQ(Posted(), (std::vector<int>{talveklobby::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY,
                                          talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_VIEW_HIDDEN}));
    // The type is checked as well as the number, since the payload is expected to be a plain
    // 64-bit id and not a map.
    EXPECT_EQ(LastPayload(talveklobby::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY).GetType(), CKtvVariant::Type::UINT64);
    EXPECT_EQ(LastPayload(talveklobby::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY).AsUInt64(), 3u);
}

TEST_F(MttTicketDetailsViewTest, ANewTimeZoneRedatesTheRowsWithoutReopening)
{
    // A start a day away is shown as a date. A countdown would not depend on the time zone.
    Tournament(3, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(86400));
    MttView* pView = Open(Ticket(5, 100, R"(["mtt"])"));
    ASSERT_TRUE(pView);
    EXPECT_EQ(Text(GameRow(*pView, 0)->GetChildAt(3).get()), Date(NOW + 86400));
    // The page applies the setting and still returns -1, unlike the 0 of the button clicks.
    EXPECT_EQ(m_spPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                                  ktvpokertest::Json(R"({"timeZoneOffset": 120})")),
              -1);
    // The setting is in minutes and the provider keeps seconds: 120 * 60 = 7200.
    EXPECT_EQ(List(*pView).GetTimeZoneOffset(), 7200);
    EXPECT_EQ(Text(GameRow(*pView, 0)->GetChildAt(3).get()), Date(NOW + 86400, 7200));
    // An offset beyond what seconds hold saturates.
    m_spPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                        ktvpokertest::Json(R"({"timeZoneOffset": 2147483647})"));
    // 2147483647 * 60 does not fit a 32-bit integer; the result stops at the maximum and does not
    // wrap to a negative offset.
    EXPECT_EQ(List(*pView).GetTimeZoneOffset(), INT32_MAX);
}

TEST_F(MttTicketDetailsViewTest, OneRefreshIsPendingWhileShownAndItListsWhatArrivedMeanwhile)
{
    Tournament(3, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(900));
    MttView* pView = Open(Ticket(5, 100, R"(["mtt"])"));
    ASSERT_TRUE(pView);
    EXPECT_TRUE(pView->IsRefreshPending());
    // Arrives while the view is open, and must not show before the refresh.
    Tournament(4, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(950));
    m_juggler.Advance(29999);
    EXPECT_EQ(Count(Posted(), talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT), 0);
    EXPECT_EQ(Trids(*pView), "3");
    m_juggler.Advance(1);
    // The refresh works by a posted message, so Posted comes before the list is read. The next
    // refresh is then pending again.
    EXPECT_EQ(Count(Posted(), talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT), 1);
    EXPECT_EQ(Trids(*pView), "3 4");
    EXPECT_TRUE(pView->IsRefreshPending());
    // Hidden and reopened within the 30 s: one refresh, 30 s after the reopening.
    m_juggler.Advance(10000);
    pView->Show(false);
    EXPECT_FALSE(pView->IsRefreshPending());
    m_spPage->ShowTicketDetailsView(5);
    pView->Show(false);
    m_spPage->ShowTicketDetailsView(5);
    EXPECT_TRUE(pView->IsRefreshPending());
    // This is the moment at which the refresh set before the hiding would have been due, 10000 +
    // 20000 ms after it was set. None may come, as hiding cancelled it.
    m_juggler.Advance(20000);
    EXPECT_EQ(Count(Posted(), talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT), 0);
    m_juggler.Advance(10000);
    EXPECT_EQ(Count(Posted(), talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT), 1);
    // Hidden, no refresh comes.
    pView->Show(false);
    // Two full periods, so a refresh that was wrongly set again would show too.
    m_juggler.Advance(60000);
    EXPECT_EQ(Count(Posted(), talveklobby::GM_KTVPOKER_MTT_TICKET_DETAILS_EVENT), 0);
}

TEST_F(MttTicketDetailsViewTest, TheJugglerOnAnotherThreadOnlyPostsWhileTheViewIsShownAndHidden)
{
    Tournament(3, R"("buyIn": 100, "tournamentTags": ["mtt"], "time": )" + T(900));
    MttView* pView = Open(Ticket(5, 100, R"(["mtt"])"));
    ASSERT_TRUE(pView);
    std::atomic<bool> bStop{false};
    // Each turn moves the timer by a whole period, so refreshes keep falling due while the main
    // thread hides and shows the view.
    std::thread render([this, &bStop] {
        while (!bStop)
            m_juggler.Advance(30000);
    });
    // No fatal check stands between starting the thread and joining it: returning early would
    // destroy a joinable std::thread, which ends the program.
    for (int n = 0; n < 200; ++n) {
        pView->Show(false);
        m_spPage->ShowTicketDetailsView(5);
        // Posted refreshes are handled here, on the thread that owns the view, and not on the
        // timer's thread.
        m_upHarness->Pump();
    }
    bStop = true;
    // The view is examined only after the join, when no other thread moves the timer. The last
    // turn of the loop showed the view, hence the expected visible state and pending refresh.
    render.join();
    EXPECT_TRUE(pView->GetVisible());
    EXPECT_TRUE(pView->IsRefreshPending());
    EXPECT_EQ(Trids(*pView), "3");
}

} // namespace
