// The sit-and-go rows from the real queues, tournament tickets and games-exclusion tables fed as the router feeds
// them: which queues a filter lists, what a row says, when the ticket badge shows, and the filter's change rule.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"
#include "client/tests/lobby/gamesSelector/pages/sngGames/support/CSngTestDatabase.h"
#include "framework/base/IDataObserver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvclienttest::QueueRules;
using ktvpokertest::CViewHarnessModule;

namespace {

using Provider = CLobbyGamesSelectorSngListDataProvider;
// Checks the sit-and-go list provider against tables that the test itself fills. SetUp freezes the
// clock, installs a money formatter and pushes the queues; a test then adds exclusions, tickets or
// player counts, builds a provider through Make and sets a filter with SetSNGFilter. Rows are read
// back by position through Ids, Text and Badge, so the buy-in order of the list decides which
// queue a position means. A counting observer tells whether a filter change reached the provider's
// listeners.
constexpr int64_t NOW = 1767225600; // 2026-01-01 00:00:00 UTC

// Counts change notices only, so a test can tell one refresh from none or from two. Invalidation
// is left empty and does not add to the count.
class CCountingObserver : public libzarn::IDataObserver {
public:
    void OnChanged() override { ++nChanged; }
    void OnInvalidated() override {}
    int nChanged = 0;
};

// One ticket of the "gettourtickets" answer: id, expiry, amount, tags, state.
std::string Ticket(int nId, long long llAmount, const char* pszTags, const char* pszState = "active",
                   long long llExpires = NOW + 86400)
{
    // The tags go in as raw JSON, so a caller passes a whole array such as ["six"]. The result is
    // one bare entry; the caller adds the outer brackets that make it a list of tickets.
    return "[" + std::to_string(nId) + ", \"T\", " + std::to_string(llExpires) + ", " + std::to_string(llAmount) +
           ", {\"tags\": " + pszTags + "}, \"" + pszState + "\", 1735689600]";
}

class SngListDataProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The clock stands still at NOW so that ticket expiry is exact: the default ticket ends
        // one day later, while one ending at NOW - 1 has already expired.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // Pushed out of buy-in order: the table lists by buy-in.
        m_db.Push("rules", QueueRules(7203, "HoldEm", 500, 9, 4, 18, R"("tournamentTags": ["sng", "nine"])"));
        // The arguments after the game are the buy-in in cents, the players needed, those waiting
        // and those playing. This queue therefore costs EUR1, needs two players and has one
        // waiting.
        m_db.Push("rules", QueueRules(7201, "HoldEm", 100, 2, 1, 0, R"("tournamentTags": ["sng", "hu"])"));
        m_db.Push("rules", QueueRules(7202, "HoldEm", 250, 6, 2, 12, R"("tournamentTags": ["sng", "six"])"));
        m_db.Push("rules", QueueRules(7204, "Omaha", 300, 6, 0, 0, R"("tournamentTags": ["sng", "six"])"));
        // Shares its size with 7202 but is cheaper and carries one more tag. That lets the tests
        // tell sorting by buy-in from push order, and a full match of tags from a partial one.
        m_db.Push("rules", QueueRules(7205, "HoldEm", 200, 6, 5, 0, R"("tournamentTags": ["sng", "six", "turbo"])"));
        // A jackpot queue of the same game and size is no sit-and-go of this list.
        m_db.Push("rules", R"({"sngid": 7301, "rules": {"type": "JPSNG", "game": "HoldEm", "buyIn": 100,
            "minimumPlayers": 6}})");
    }
    // The formatter and the fixed time are set through static calls and outlive the fixture, so
    // both are put back here to keep them from reaching the next test.
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    std::shared_ptr<Provider> Make()
    {
        // The definitions are kept in a member because the provider is given their address, and a
        // local would be gone once Make returns. Both keys start with the "defSngList" that is
        // passed to Initialize.
        m_definitions = CViewHarnessModule::Definitions(R"({"defSngListDataProviderConfig": {},
            "defSngListDataProviderItemLandscape": {"type": "group", "children": [{"type": "text"}]}})");
        auto spProvider = std::make_shared<Provider>();
        // EXPECT is used because the fatal ASSERT macros can't be used in a function that returns
        // a value.
        EXPECT_TRUE(spProvider->Initialize(&m_definitions, "defSngList"));
        return spProvider;
    }
    static std::vector<int> Ids(Provider& provider)
    {
        std::vector<int> vec;
        for (int n = 0; n < provider.GetCount(); ++n)
            vec.push_back(provider.GetItemId(n));
        return vec;
    }
    static std::string Text(Provider& provider, int nPosition, const char* pszKey)
    {
        const CKtvVariant item = provider.GetItem(nPosition);
        const CKtvVariant* pValue = item.GetFromMap(pszKey);
        return pValue ? std::string(pValue->AsString().c_str()) : "<none>";
    }
    static bool Badge(Provider& provider, int nPosition)
    {
        // The item stays in a local while the value found in it is read. A row without the badge
        // key counts as a row without a badge.
        const CKtvVariant item = provider.GetItem(nPosition);
        const CKtvVariant* pBadge = item.GetFromMap("showAuxImage0");
        return pBadge && pBadge->AsBool();
    }

    ktvclienttest::CSngTestDatabase m_db;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            ktvpokertest::Json(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    CKtvObject m_definitions;
};

TEST_F(SngListDataProviderTest, AFilterListsTheSitAndGoQueuesOfItsGameAndSeatsInBuyInOrder)
{
    const struct {
        const char* pszName;
        const char* pszGame;
        int nSeats;
        const char* pszExcluded; // ids the jurisdiction excludes
        const char* pszKind;     // of this table kind
        std::vector<int> ids;
    } cases[] = {
        {"seats 0: every size", "HoldEm", 0, "[]", "2", {7201, 7205, 7202, 7203}},
        {"seats 6: six-seat queues only", "HoldEm", 6, "[]", "2", {7205, 7202}},
        {"seats 9", "HoldEm", 9, "[]", "2", {7203}},
        {"seats of no queue", "HoldEm", 4, "[]", "2", {}},
        {"no game: every game", "", 6, "[]", "2", {7205, 7202, 7204}},
        {"another game", "Omaha", 0, "[]", "2", {7204}},
        {"a queue the jurisdiction excludes is missing", "HoldEm", 6, "[7202]", "2", {7205}},
        {"a cash game's exclusion of the same id leaves it", "HoldEm", 6, "[7202]", "0", {7205, 7202}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each call has to replace the exclusions of the case before: 7202 is excluded for kind 2
        // in one case and must be listed again in the next, where only kind 0 excludes it.
        m_db.Exclude(c.pszExcluded, c.pszKind);
        std::shared_ptr<Provider> spProvider = Make();
        spProvider->SetSNGFilter(c.pszGame, c.nSeats, true);
        EXPECT_EQ(Ids(*spProvider), c.ids);
    }
}

TEST_F(SngListDataProviderTest, ARowNamesTheBuyInAndThePlayersWaitingOutOfThoseNeeded)
{
    // The push names only the waiting players. The count goes from 2 to 5 while the 6 needed stays
    // as the rules gave it, hence "5/6" below.
    m_db.Push("players", R"({"sngid": 7202, "queued": 5})");
    // A queue with 0 as its player minimum still gets a row, since a seats filter of 0 admits
    // every size. Its buy-in of 1000 puts it last.
    m_db.Push("rules", QueueRules(7206, "HoldEm", 1000, 0, 3));
    std::shared_ptr<Provider> spProvider = Make();
    spProvider->SetSNGFilter("HoldEm", 0, true);
    ASSERT_EQ(Ids(*spProvider), (std::vector<int>{7201, 7205, 7202, 7203, 7206}));
    EXPECT_EQ(Text(*spProvider, 0, "gameName"), "EUR1");
    EXPECT_EQ(Text(*spProvider, 2, "gameName"), "EUR2.50");
    EXPECT_EQ(Text(*spProvider, 0, "players"), "1/2");
    EXPECT_EQ(Text(*spProvider, 2, "players"), "5/6") << "the push of the waiting players";
    EXPECT_EQ(Text(*spProvider, 4, "players"), "3/0") << "a queue that names no minimum";
}

// A badge needs an active, unexpired ticket whose amount equals the buy-in and whose tags, at
// least one, are all carried by the queue. A ticket of 250 tagged "six" marks 7202 but not 7205,
// which has the tag but costs 200; adding "turbo" to it marks nothing, because 7202 lacks that
// tag.
TEST_F(SngListDataProviderTest, ATournamentTicketOfTheBuyInWithTagsOfTheQueueShowsTheBadge)
{
    const struct {
        const char* pszName;
        std::string strTicket;
        std::vector<bool> badges; // 7201, 7205, 7202, 7203
    } cases[] = {
        {"the six-seat buy-in, a tag of both six-seat queues", Ticket(1, 250, R"(["six"])"),
         {false, false, true, false}},
        {"a tag every queue carries, the heads-up buy-in", Ticket(2, 100, R"(["sng"])"), {true, false, false, false}},
        {"tags all among the queue's", Ticket(3, 200, R"(["six", "turbo"])"), {false, true, false, false}},
        {"a tag the queue lacks", Ticket(4, 250, R"(["six", "turbo"])"), {false, false, false, false}},
        {"another buy-in", Ticket(5, 300, R"(["six"])"), {false, false, false, false}},
        {"a used ticket", Ticket(6, 250, R"(["six"])", "used"), {false, false, false, false}},
        {"an expired ticket", Ticket(7, 250, R"(["six"])", "active", NOW - 1), {false, false, false, false}},
        {"a ticket without tags", Ticket(8, 250, "[]"), {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_db.Tickets("[" + c.strTicket + "]");
        std::shared_ptr<Provider> spProvider = Make();
        spProvider->SetSNGFilter("HoldEm", 0, true);
        // The count is asserted first because the loop below reads four fixed positions.
        ASSERT_EQ(spProvider->GetCount(), 4);
        std::vector<bool> vecBadges;
        for (int n = 0; n < 4; ++n)
            vecBadges.push_back(Badge(*spProvider, n));
        EXPECT_EQ(vecBadges, c.badges);
    }
}

TEST_F(SngListDataProviderTest, TheFilterReportsAChangeAndRefreshesOnlyWhenTold)
{
    std::shared_ptr<Provider> spProvider = Make();
    auto spObserver = std::make_shared<CCountingObserver>();
    spProvider->RegisterDataSetObserver(spObserver);
    EXPECT_TRUE(spProvider->SetSNGFilter("HoldEm", 6, false));
    EXPECT_EQ(spProvider->GetCount(), 0) << "no refresh without being told";
    EXPECT_EQ(spObserver->nChanged, 0);
    // The refresh flag is true here, yet nothing is refreshed: an unchanged filter returns false
    // and stays silent, even though the earlier call stored it without filling the list.
    EXPECT_FALSE(spProvider->SetSNGFilter("HoldEm", 6, true)) << "the same filter is no change";
    EXPECT_EQ(spObserver->nChanged, 0);
    EXPECT_TRUE(spProvider->SetSNGFilter("HoldEm", 9, true));
    EXPECT_EQ(Ids(*spProvider), (std::vector<int>{7203}));
    EXPECT_EQ(spObserver->nChanged, 1);
    spProvider->UnregisterDataSetObserver(spObserver);
}

TEST_F(SngListDataProviderTest, WithoutTheQueuesTableARefreshListsNothingAndTellsNobody)
{
    // The table is taken away before the provider is made, so the provider never sees a queue.
    m_db.Tables().bQueues = false;
    std::shared_ptr<Provider> spProvider = Make();
    auto spObserver = std::make_shared<CCountingObserver>();
    spProvider->RegisterDataSetObserver(spObserver);
    // The filter still reports its change, as that depends on the filter values and not on whether
    // rows could be loaded.
    EXPECT_TRUE(spProvider->SetSNGFilter("HoldEm", 0, true));
    spProvider->NotifyObserversOnChanged();
    EXPECT_EQ(spProvider->GetCount(), 0);
    EXPECT_EQ(spObserver->nChanged, 0);
    spProvider->UnregisterDataSetObserver(spObserver);
}

TEST_F(SngListDataProviderTest, EveryRowIsHighlightedInTheGivenColour)
{
    std::shared_ptr<Provider> spProvider = Make();
    libzarn::SColor color;
    // No filter was set, so no row has been loaded, yet positions 0 and 3 both get a colour. The
    // answer doesn't depend on the row, and it is opaque white until a colour is set.
    EXPECT_TRUE(spProvider->GetHighlightColorForPosition(0, color));
    EXPECT_EQ(color, libzarn::SColor(0xFFFFFFFF));
    spProvider->SetHighlightColor(0xFF2E7D5B);
    EXPECT_TRUE(spProvider->GetHighlightColorForPosition(3, color));
    EXPECT_EQ(color, libzarn::SColor(0xFF2E7D5B));
}

} // namespace
