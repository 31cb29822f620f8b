// The tickets-to-expire provider over the real tickets and cash games tables at a fixed clock: the window, the
// choice of the first expiring ticket, the tag lists, the cash ticket's name, the waiting for the table's data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderTicketsToExpire.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

using namespace ktvclienttest::dashboard;
using TicketsProvider = CDashboardWidgetProviderTicketsToExpire;

namespace {

// Checks which expiring ticket the provider offers, for cash game and tournament tickets, and when
// it reports a change. The fixture writes tickets as the text of positional arrays, the tests feed
// them to the real tables, and the provider chooses at its start or when the update message of its
// own kind is passed to OnMessage. The cash cases set "cashGamesTickets", the tournament cases
// leave it out and work with tag lists. All expiries are offsets from the fixture's clock,
// SUNDAY_NOON.
class DashboardWidgetProviderTicketsToExpireTest : public CDashboardTablesSuite {
protected:
    // A cash ticket array: id, expiry, amount, flops played and granted.
    static std::string CashTicket(int nId, int64_t llExpires, int64_t llAmount, int nPlayed = 0, int nGranted = 10)
    {
        // Position decides the meaning here, so the order must stay. CashTicket(1, E, 500) gives
        // [1,"Cash ticket",100,1000,E,500,0,10,{},"active",1700000000,0].
        return "[" + std::to_string(nId) + R"(,"Cash ticket",100,1000,)" + std::to_string(llExpires) + "," +
               std::to_string(llAmount) + "," + std::to_string(nPlayed) + "," + std::to_string(nGranted) +
               R"(,{},"active",1700000000,0])";
    }
    static std::string TourTicket(int nId, int64_t llExpires, int64_t llAmount, const std::string& strTags)
    {
        // The tags go in as raw JSON, so the caller passes a whole array: ["mtt"] becomes
        // {"tags":["mtt"]}, and an untagged ticket needs [] rather than an empty text.
        return "[" + std::to_string(nId) + R"(,"Tour ticket",)" + std::to_string(llExpires) + "," +
               std::to_string(llAmount) + R"(,{"tags":)" + strTags + R"(},"active",1700000000])";
    }
    std::unique_ptr<TicketsProvider> Started(const std::string& strExtra)
    {
        // The extra members are appended after "tileArea", so the text must be empty or begin with
        // a comma.
        auto upProvider = Make<TicketsProvider>(R"({"widgetType": 3, "tileArea": 1)" + strExtra + "}");
        if (!upProvider || !upProvider->StartProvider())
            return nullptr;
        // A null result covers both a refused configuration and a failed start, so one ASSERT_TRUE
        // in the test is enough.
        return upProvider;
    }
    static uint32_t ChosenCash(TicketsProvider& provider)
    {
        ktvpokerlib::CCashGameTicketDBTableRecord ticket;
        // Any result other than TICKET_COPIED becomes 0. Tests that need to tell OTHER_KIND from
        // NO_TICKET call the provider directly.
        return provider.GetCashTicketToExpireData(ticket) == TicketsProvider::TICKET_COPIED ? ticket.m_uId : 0;
    }
    static uint32_t ChosenTour(TicketsProvider& provider)
    {
        ktvpokerlib::CTournamentTicketDBTableRecord ticket;
        return provider.GetTournamentTicketToExpireData(ticket) == TicketsProvider::TICKET_COPIED ? ticket.m_uId : 0;
    }
};

// Both ends of the window are included: with no hours set a ticket expiring this very second is
// chosen, with two hours one expiring at exactly two hours is, and one second later is too late.
// Among tickets with the same first expiry the larger amount decides, so ticket 2 with 1000 beats
// ticket 1 with 500, while the 9000 of ticket 3 does not count because it expires an hour later.
TEST_F(DashboardWidgetProviderTicketsToExpireTest, TheFirstExpiringCashTicketIsChosenWithinTheWindow)
{
    // The hours are JSON text to append, and an empty text leaves the key out. For the huge value,
    // 5124095576030432 * 3600 is 2^64 + 3584, so an unbounded 64-bit product would leave a window
    // of 3584 seconds and lose the ticket that is 400 days away.
    struct SCase {
        const char* pszWhat;
        std::string strHours;
        std::string strTickets;
        uint32_t uChosen;
    } const cases[] = {
        {"no window, expiring in an hour", "", "[" + CashTicket(1, SUNDAY_NOON + HOUR, 500) + "]", 0},
        {"no window, expiring this second", "", "[" + CashTicket(1, SUNDAY_NOON, 500) + "]", 1},
        {"two hours, expiring in two", R"(, "hoursToExpire": 2)", "[" + CashTicket(1, SUNDAY_NOON + 2 * HOUR, 500) + "]",
         1},
        {"two hours, expiring a second later", R"(, "hoursToExpire": 2)",
         "[" + CashTicket(1, SUNDAY_NOON + 2 * HOUR + 1, 500) + "]", 0},
        {"equal expiry: the larger amount", R"(, "hoursToExpire": 5)",
         "[" + CashTicket(1, SUNDAY_NOON + HOUR, 500) + "," + CashTicket(2, SUNDAY_NOON + HOUR, 1000) + "," +
             CashTicket(3, SUNDAY_NOON + 2 * HOUR, 9000) + "]",
         2},
        {"the first expiry wins over the amount", R"(, "hoursToExpire": 5)",
         "[" + CashTicket(1, SUNDAY_NOON + 3 * HOUR, 9000) + "," + CashTicket(2, SUNDAY_NOON + HOUR, 10) + "]", 2},
        {"expired tickets are not valid", R"(, "hoursToExpire": 5)", "[" + CashTicket(1, SUNDAY_NOON - 1, 500) + "]", 0},
        // 2^64 / 3600 hours would wrap into a window of seconds: the hours are bounded first.
        {"a huge window never wraps", R"(, "hoursToExpire": 5124095576030432)",
         "[" + CashTicket(1, SUNDAY_NOON + 400 * DAY, 500) + "]", 1},
        {"a negative window counts as none", R"(, "hoursToExpire": -3)", "[" + CashTicket(1, SUNDAY_NOON + HOUR, 500) + "]",
         0},
    };
    for (const SCase& test : cases) {
        // The answer replaces the former tickets. The expired-ticket case relies on it: ticket 2
        // of the case before would otherwise still be chosen. It must come before the start, since
        // no update message is sent here.
        CashTickets(test.strTickets);
        auto upProvider = Started(R"(, "cashGamesTickets": true)" + test.strHours);
        ASSERT_TRUE(upProvider) << test.pszWhat;
        EXPECT_EQ(ChosenCash(*upProvider), test.uChosen) << test.pszWhat;
        EXPECT_EQ(upProvider->IsActive(), test.uChosen != 0) << test.pszWhat;
        ktvpokerlib::CTournamentTicketDBTableRecord other;
        // A cash provider asked for a tournament ticket answers OTHER_KIND whether or not it has
        // chosen a cash ticket.
        EXPECT_EQ(upProvider->GetTournamentTicketToExpireData(other), TicketsProvider::OTHER_KIND);
    }
}

TEST_F(DashboardWidgetProviderTicketsToExpireTest, TournamentTicketsFollowTheTagLists)
{
    // The ticket that expires first, number 3, has no tags, and number 2 expires before number 1.
    // A filter that is skipped or too loose therefore shows up as a different id.
    TournamentTickets("[" + TourTicket(1, SUNDAY_NOON + HOUR, 100, R"(["mtt"])") + "," +
                      TourTicket(2, SUNDAY_NOON + HOUR / 2, 100, R"(["mtt","sat"])") + "," +
                      TourTicket(3, SUNDAY_NOON + HOUR / 4, 100, "[]") + "]");
    // Without lists nothing is chosen, although all three tickets lie within the two hours.
    // Including "mtt" alone gives 1 and not the earlier 2, because 2 also carries "sat", which is
    // not in the list. Excluding "sat" alone gives 1 as well: the untagged ticket 3 is passed
    // over. Where both lists name "sat", the exclusion wins.
    struct SCase {
        const char* pszTags;
        uint32_t uChosen;
    } const cases[] = {
        {"", 0},
        {R"(, "tagsToInclude": ["mtt"])", 1},
        {R"(, "tagsToInclude": ["mtt", "sat"])", 2},
        {R"(, "tagsToExclude": ["sat"])", 1},
        {R"(, "tagsToInclude": ["mtt", "sat"], "tagsToExclude": ["sat"])", 1},
        {R"(, "tagsToInclude": ["other"])", 0},
    };
    for (const SCase& test : cases) {
        // Started() is of no use here, as it writes widget type 3.
        auto upProvider = Make<TicketsProvider>(R"({"widgetType": 4, "tileArea": 1, "hoursToExpire": 2)" +
                                         std::string(test.pszTags) + "}");
        ASSERT_TRUE(upProvider && upProvider->StartProvider()) << test.pszTags;
        EXPECT_EQ(ChosenTour(*upProvider), test.uChosen) << test.pszTags;
    }
}

TEST_F(DashboardWidgetProviderTicketsToExpireTest, ACashTicketIsNamedAfterTheFirstGameItIsValidAt)
{
    // The games are given out of order, so the lowest id, 203, is not the first one supplied.
    CashGames({{205, "Rigel"}, {203, "Altair"}, {209, "Vega"}});
    CashTickets("[" + CashTicket(7, SUNDAY_NOON + HOUR, 500) + "]");
    auto upProvider = Started(R"(, "cashGamesTickets": true, "hoursToExpire": 2)");
    ASSERT_TRUE(upProvider);
    ktvpokerlib::CCashGameTicketDBTableRecord ticket;
    ASSERT_EQ(upProvider->GetCashTicketToExpireData(ticket), TicketsProvider::TICKET_COPIED);
    // The copy carries the game's name in place of the "Cash ticket" text from the answer.
    EXPECT_EQ(ticket.m_strName, "Altair") << "the first game by id";
}

TEST_F(DashboardWidgetProviderTicketsToExpireTest, ReadinessWaitsForTheTablesDataAndOnlyAChangedIdIsReported)
{
    ktvpokertest::CRequestRecorder requests;
    auto upProvider = Started(R"(, "cashGamesTickets": true, "hoursToExpire": 2, "requestDataOnStartup": true)");
    ASSERT_TRUE(upProvider);
    EXPECT_TRUE(upProvider->IsWaitingForFirstData());
    EXPECT_FALSE(upProvider->IsReady());
    EXPECT_EQ(requests.Params("getcgtickets").size(), 1u);
    EXPECT_TRUE(Reports().empty());

    CashTickets("[" + CashTicket(7, SUNDAY_NOON + HOUR, 500) + "]");
    upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, CKtvVariant());
    EXPECT_TRUE(Reports().empty()) << "the other kind's message";
    upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    // When the awaited data comes with a message, "ready" goes out before "data".
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ready", "data"}));
    EXPECT_TRUE(upProvider->IsReady());

    // The chosen ticket is still 7, so its new expiry and amount cause no report. A widget that
    // shows them cannot rely on a report for this change.
    CashTickets("[" + CashTicket(7, SUNDAY_NOON + HOUR / 2, 800) + "]");
    upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    EXPECT_TRUE(Reports().empty()) << "the same id with another expiry";
    // Ticket 8 expires in five hours, outside the two-hour window. The choice goes from 7 to none,
    // and that counts as a changed id.
    CashTickets("[" + CashTicket(8, SUNDAY_NOON + 5 * HOUR, 800) + "]");
    upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"})) << "the ticket went, the next lies outside";
    EXPECT_FALSE(upProvider->IsActive());

    // Filled before the start: readiness at once and no request.
    auto upFilled = Started(R"(, "cashGamesTickets": true, "hoursToExpire": 9, "requestDataOnStartup": true)");
    ASSERT_TRUE(upFilled);
    EXPECT_EQ(requests.Params("getcgtickets").size(), 1u);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "ready"}));
    EXPECT_TRUE(upFilled->IsReady());
    EXPECT_EQ(ChosenCash(*upFilled), 8u);
    ASSERT_TRUE(upFilled->StopProvider());
    // The stop clears the choice, although ticket 8 is still in the table and within the window.
    EXPECT_EQ(ChosenCash(*upFilled), 0u);
}

TEST_F(DashboardWidgetProviderTicketsToExpireTest, WithoutARequestTheProviderWaitsForTheTablesMessage)
{
    ktvpokertest::CRequestRecorder requests;
    auto upProvider = Make<TicketsProvider>(R"({"widgetType": 4, "tileArea": 1, "tagsToInclude": ["mtt"]})");
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    EXPECT_TRUE(requests.Params("gettourtickets").empty());
    EXPECT_FALSE(upProvider->IsReady());
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    // NO_TICKET says that the kind was right but nothing is chosen.
    EXPECT_EQ(upProvider->GetTournamentTicketToExpireData(ticket), TicketsProvider::NO_TICKET);
}

} // namespace
