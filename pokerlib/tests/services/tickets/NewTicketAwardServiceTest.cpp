// The new-ticket award service over the real tickets tables: the best new ticket of each award record announced
// once, the seen marks and their completion messages, the records checked only on start, the replay of updates
// that came before the settings were synchronised, the record filters and the server's overrides.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/tickets/CKtvNewTicketAwardService.h"
#include "pokerlib/tests/services/tickets/support/CTicketAwardDatabase.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {
namespace {

using Service = ktvpokertest::TBroadcastRecorder<CKtvNewTicketAwardService>;
using Award = CKtvNewTicketAwardService;

// Default expiry in both entry builders, so tickets tie on expiry unless a case passes its own
// value.
constexpr unsigned long long kFarExpiry = 4102444800ULL; // 2100

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// The test tables fill this by position, so the field order matters and a new field belongs at the
// end. The first four have no default. pszRestrictions is raw JSON and goes into the row unquoted,
// while pszStatus and pszPromo get their quotes in CashEntry.
struct SCash {
    unsigned nId;
    const char* pszName;
    long long llMaxStake;
    unsigned long long ullCreated;
    unsigned long long ullExpires = kFarExpiry;
    const char* pszRestrictions = "{}";
    const char* pszStatus = "active";
    unsigned nFlopsPlayed = 0;
    const char* pszPromo = nullptr;
};

// Builds one positional row. Ticket {11, "Low", 100, 1000} becomes [11, "Low", 1, 100, 4102444800,
// 500, 0, 10, {}, "active", 1000, 0]. Text goes in unescaped, so a name holding a quote or a
// backslash would break the JSON.
std::string CashEntry(const SCash& t)
{
    std::string str = "[" + std::to_string(t.nId) + ", \"" + t.pszName + "\", 1, " + std::to_string(t.llMaxStake) +
                      ", " + std::to_string(t.ullExpires) + ", 500, " + std::to_string(t.nFlopsPlayed) + ", 10, " +
                      t.pszRestrictions + ", \"" + t.pszStatus + "\", " + std::to_string(t.ullCreated) + ", 0";
    // The promo code is an optional thirteenth element. With a null pointer the row ends after
    // twelve elements instead of carrying an empty string.
    if (t.pszPromo)
        str += std::string(", \"") + t.pszPromo + "\"";
    return str + "]";
}

// The row order differs from the parameter order, because the expiry comes before the value.
// TourEntry(21, "Sunday", 1100, 500, "[\"sunday\"]") gives [21, "Sunday", 4102444800, 1100,
// {"tags": ["sunday"]}, "active", 500]. pszTags must be a complete JSON array.
std::string TourEntry(unsigned nId, const char* pszName, long long llValue, unsigned long long ullCreated,
                      const char* pszTags, unsigned long long ullExpires = kFarExpiry)
{
    return "[" + std::to_string(nId) + ", \"" + pszName + "\", " + std::to_string(ullExpires) + ", " +
           std::to_string(llValue) + ", {\"tags\": " + pszTags + "}, \"active\", " + std::to_string(ullCreated) + "]";
}

// GoogleTest builds a new fixture for each test, so the database and the request list start afresh
// per test. Tests that loop over cases share one database and must reset whatever an earlier case
// left in it.
class NewTicketAwardServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts the configuration as an empty map, which is what SetServerConfig adds its entry
        // to.
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Takes the place of the real sending: it keeps the action name of each request, in order,
        // and reports success. No ticket list comes back through it, so each test fills the tables
        // and delivers the update messages itself.
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>&, bool) {
            CKtvVariant action;
            request.GetParameter("action", action);
            m_vecRequests.emplace_back(action.ToString().c_str());
            return true;
        });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it has to go before the fixture is destroyed.
        // Otherwise a later request would write through a dangling pointer.
        pokerapi::helpers::SetRequestSink({});
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Feeds a full ticket list into the table without telling the service. A test must follow it
    // with the cash update message before the service looks at the new tickets.
    void SetCash(const std::vector<SCash>& vecTickets)
    {
        std::string str = "{\"cgtickets\": [";
        for (size_t i = 0; i < vecTickets.size(); ++i)
            str += (i ? ", " : "") + CashEntry(vecTickets[i]);
        m_spDatabase->m_cashTickets.Update(Json(str + "]}"), false);
    }
    void SetTournaments(const std::vector<std::string>& vecEntries)
    {
        std::string str = "{\"tourtickets\": [";
        for (size_t i = 0; i < vecEntries.size(); ++i)
            str += (i ? ", " : "") + vecEntries[i];
        m_spDatabase->m_tournamentTickets.Update(Json(str + "]}"), false);
    }
    void SetServerConfig(const char* pszJson)
    {
        m_spDatabase->m_config.m_values.AddToMap("newTicketAwardService", Json(pszJson));
    }
    // Wraps the block under the service's own key, so callers pass just the inner object. The
    // check is an EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    std::unique_ptr<Service> Make(const std::string& strBlock)
    {
        auto spService = std::make_unique<Service>();
        EXPECT_TRUE(spService->InitializeService(Json("{\"newTicketAwardService\": " + strBlock + "}")));
        return spService;
    }
    // Turns each outcome into its message id, a space and the payload as JSON, for example "110304
    // {}". The expected strings list the payload keys in alphabetical order, whatever order the
    // record gave them in.
    static std::vector<std::string> Texts(const std::vector<Service::SOutcome>& vecOutcomes)
    {
        std::vector<std::string> vec;
        for (const auto& outcome : vecOutcomes)
            vec.push_back(std::to_string(outcome.nId) + " " + KtvJsonStringify(outcome.payload, false).c_str());
        return vec;
    }
    std::vector<std::string> Broadcasts(Service& service) { return Texts(service.WaitFor(0, {})); }
    // Reads the mark from the stored settings, not from the service's memory. A result of 0 means
    // either that no mark is stored for the record or that the stored mark is 0.
    uint64_t StoredMark(const char* pszRecord)
    {
        CKtvVariant marks;
        m_spDatabase->m_settings.GetValue(Award::KEY_SETTINGS_STORAGE, marks);
        return dbread::UInt64(dbread::Find(marks, pszRecord), 0);
    }

    // Shared with the application factory, so a change a test makes here, such as m_bSynced,
    // reaches the service through the same object.
    std::shared_ptr<ktvpokertest::CTicketAwardDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTicketAwardDatabase>();
    std::vector<std::string> m_vecRequests;
};

// The object after the message id is merged into the announced payload. There is no
// completionMsgId, so the mark is stored as soon as the ticket is announced, and the empty filter
// accepts any active ticket.
constexpr const char* kGiftRecord =
    R"({"cashgames": [{"id": 1, "broadcastMsgId": [[110305, {"scene": "gift"}]], "ticketFilter": {}}]})";

TEST_F(NewTicketAwardServiceTest, TheFirstLoginAnnouncesTheBestTicketWithTheCount)
{
    SetCash({{11, "Low", 100, 1000}, {12, "High", 500, 1001}, {13, "Mid", 200, 1002}});
    auto spService = Make(kGiftRecord);
    ASSERT_TRUE(spService->StartService());
    // The start asks for both lists, cash games first, though the block defines no tournament
    // record.
    EXPECT_EQ((std::vector<std::string>{"getcgtickets", "gettourtickets"}), m_vecRequests);
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    // Ticket 12 wins with the highest stake, 500, although 13 is newer. The count covers all three
    // new tickets, and 110304 follows the awards.
    EXPECT_EQ((std::vector<std::string>{"110305 {\"newTicketsCount\":3,\"scene\":\"gift\",\"ticketId\":12}",
                                        "110304 {}"}),
              Broadcasts(*spService));
    // The mark moves to the newest creation time, 1002 of ticket 13, not to 1001 of the announced
    // ticket 12. With 1001 stored, ticket 13 would count as new at the next update.
    EXPECT_EQ(1002u, StoredMark("1"));
}

// One run of the gift record: the mark stored beforehand, the tickets, the full broadcast sequence
// expected and the mark stored afterwards.
struct SMarkCase {
    const char* pszName;
    unsigned long long ullStoredMark;
    std::vector<SCash> vecTickets;
    std::vector<std::string> vecBroadcasts;
    unsigned long long ullMarkAfter;
};

TEST_F(NewTicketAwardServiceTest, OnlyTicketsNewerThanTheSeenMarkAreAnnounced)
{
    // A ticket is new when its creation time is strictly above the mark, so 1000 against 1000 is
    // not. In the second case 12 is announced with stake 50 although 11 has 100, because 11 is
    // already seen. At equal stakes the earlier expiry wins, 5000000000 before 9000000000. Skipped
    // tickets do not move the mark, which stays 0 and not 7 in the last case.
    const SMarkCase cases[] = {
        {"equal creation time", 1000, {{11, "A", 100, 1000}}, {"110304 {}"}, 1000},
        {"newer ticket", 1000, {{11, "A", 100, 1000}, {12, "B", 50, 1001}},
         {"110305 {\"newTicketsCount\":1,\"scene\":\"gift\",\"ticketId\":12}", "110304 {}"}, 1001},
        {"same stake, earliest expiry", 0, {{11, "A", 100, 5, 9000000000}, {12, "B", 100, 6, 5000000000}},
         {"110305 {\"newTicketsCount\":2,\"scene\":\"gift\",\"ticketId\":12}", "110304 {}"}, 6},
        {"inactive and id 0 skipped", 0, {{11, "A", 100, 5, kFarExpiry, "{}", "used"}, {0, "Z", 100, 7}},
         {"110304 {}"}, 0},
    };
    for (const SMarkCase& c : cases) {
        // Overwrites the mark left by the previous case, since all cases use record 1 in the same
        // settings.
        m_spDatabase->m_settings.SetValue(Award::KEY_SETTINGS_STORAGE,
                                          Json("{\"1\": " + std::to_string(c.ullStoredMark) + "}"));
        SetCash(c.vecTickets);
        auto spService = Make(kGiftRecord);
        ASSERT_TRUE(spService->StartService());
        spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
        EXPECT_EQ(c.vecBroadcasts, Broadcasts(*spService)) << c.pszName;
        EXPECT_EQ(c.ullMarkAfter, StoredMark("1")) << c.pszName;
    }
}

TEST_F(NewTicketAwardServiceTest, ACompletionIdHoldsTheMarkUntilItArrives)
{
    SetCash({{11, "A", 100, 1000}});
    auto spService = Make(
        R"({"cashgames": [{"id": 3, "broadcastMsgId": [[110305]], "completionMsgId": [777], "ticketFilter": {}}]})");
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    // The announcement has gone out, but with a completionMsgId the mark stays unwritten until
    // message 777.
    EXPECT_EQ(0u, StoredMark("3"));
    // A second update with a newer ticket waits for the completion of the first announcement.
    SetCash({{11, "A", 100, 1000}, {12, "B", 100, 1100}});
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    EXPECT_EQ((std::vector<std::string>{"110305 {\"newTicketsCount\":1,\"ticketId\":11}", "110304 {}"}),
              Broadcasts(*spService));
    // The completion stores 1000, the mark that belonged to the first announcement. Ticket 12,
    // created at 1100, arrived in the meantime and must stay unseen.
    spService->OnMessage(nullptr, 777, CKtvVariant());
    EXPECT_EQ(1000u, StoredMark("3"));
    // The completion itself does not announce the waiting ticket. It takes another update, which
    // then finds 12 above the mark of 1000 and counts it alone.
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    EXPECT_EQ("110305 {\"newTicketsCount\":1,\"ticketId\":12}", Broadcasts(*spService).back());
}

TEST_F(NewTicketAwardServiceTest, AnUnansweredAnnouncementIsMadeAgainAfterTheNextLogin)
{
    SetCash({{11, "A", 100, 1000}});
    auto spService = Make(
        R"({"cashgames": [{"id": 3, "broadcastMsgId": [[110305]], "completionMsgId": [777], "ticketFilter": {}}]})");
    // Each pass is one login: start, update, stop. Message 777 never arrives, so the stop must
    // drop the pending mark without storing it, or the second pass would stay silent.
    for (int nLogin = 0; nLogin < 2; ++nLogin) {
        ASSERT_TRUE(spService->StartService());
        spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
        EXPECT_TRUE(spService->StopService());
    }
    // The closing 110304 belongs to a start, not to the life of the service object, so it appears
    // once per login.
    const std::vector<std::string> vecExpected = {"110305 {\"newTicketsCount\":1,\"ticketId\":11}", "110304 {}",
                                                  "110305 {\"newTicketsCount\":1,\"ticketId\":11}", "110304 {}"};
    EXPECT_EQ(vecExpected, Broadcasts(*spService));
    EXPECT_EQ(0u, StoredMark("3"));
}

TEST_F(NewTicketAwardServiceTest, ACheckOnceRecordIsDroppedAfterTheFirstUpdate)
{
    SetCash({{11, "A", 100, 1000}});
    // Marks are kept per record, so both records announce ticket 11 on the first update, in the
    // order of their ids.
    auto spService = Make(R"({"cashgames": [
        {"id": 1, "checkOnceOnStart": true, "broadcastMsgId": [[5001]], "ticketFilter": {}},
        {"id": 2, "broadcastMsgId": [[5002]], "ticketFilter": {}}]})");
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    // Record 1 leaves the map after its first check. The second update therefore announces ticket
    // 12 through 5002 alone, and 110304 is not repeated.
    EXPECT_EQ(1u, spService->GetCashRecords().size());
    EXPECT_EQ(1u, spService->GetCashRecords().count(2));
    SetCash({{11, "A", 100, 1000}, {12, "B", 100, 2000}});
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    EXPECT_EQ((std::vector<std::string>{"5001 {\"newTicketsCount\":1,\"ticketId\":11}",
                                        "5002 {\"newTicketsCount\":1,\"ticketId\":11}", "110304 {}",
                                        "5002 {\"newTicketsCount\":1,\"ticketId\":12}"}),
              Broadcasts(*spService));
}

TEST_F(NewTicketAwardServiceTest, UpdatesBeforeTheSyncAreReplayedTournamentsFirst)
{
    // Until the settings are synchronised the stored marks cannot be relied on, so the updates
    // below have to be held back and not checked.
    m_spDatabase->m_settings.m_bSynced = false;
    SetCash({{11, "A", 100, 1000}});
    SetTournaments({TourEntry(21, "Sunday", 1100, 500, "[\"sunday\"]")});
    auto spService = Make(R"({
        "cashgames": [{"id": 1, "broadcastMsgId": [[5001]], "ticketFilter": {}}],
        "tournaments": [{"id": 2, "broadcastMsgId": [[5002, {"k": 1}]], "ticketFilter": {"ticketsInclusiveTags": ["sunday"]}}]})");
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, CKtvVariant());
    // A settings update alone does not start the replay. The service must also find the settings
    // synchronised, which they are not at this point.
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CKtvVariant());
    EXPECT_TRUE(Broadcasts(*spService).empty()) << "the settings are not synchronised yet";
    m_spDatabase->m_settings.m_bSynced = true;
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CKtvVariant());
    // The cash update came first, yet the tournament award leads. 110304 waits until both replays
    // are done. The tournament payload has its own parameter k but no newTicketsCount.
    EXPECT_EQ((std::vector<std::string>{"5002 {\"k\":1,\"ticketId\":21}",
                                        "5001 {\"newTicketsCount\":1,\"ticketId\":11}", "110304 {}"}),
              Broadcasts(*spService));
}

// One configuration that leaves nothing to watch. bCashTable says whether the database offers a
// cash ticket table at all.
struct SNothingCase {
    const char* pszName;
    const char* pszBlock;
    bool bCashTable;
};

// StartService returns true here although the service is not running afterwards. Callers must ask
// IsStarted to tell the two apart. 110304 is still sent, without any ticket update, so whoever
// waits for it is not left hanging.
TEST_F(NewTicketAwardServiceTest, WithNothingToWatchTheStartAnnouncesAtOnceAndStops)
{
    const SNothingCase cases[] = {
        {"no records", "{}", true},
        {"requests off", R"({"requestCashGamesTickets": false, "requestTournamentsTickets": false,
            "cashgames": [{"id": 1, "broadcastMsgId": [[1]]}]})", true},
        {"no cash table", R"({"cashgames": [{"id": 1, "broadcastMsgId": [[1]]}]})", false},
        {"bad definitions", R"({"cashgames": [{"broadcastMsgId": [[1]]}, {"id": 0}, {"id": -3}, 7, null],
            "tournaments": [{"id": 4}, {"id": 5, "ticketFilter": {}}]})", true},
    };
    for (const SNothingCase& c : cases) {
        m_spDatabase->m_bHasCashTickets = c.bCashTable;
        auto spService = Make(c.pszBlock);
        EXPECT_TRUE(spService->StartService()) << c.pszName;
        EXPECT_FALSE(spService->IsStarted()) << c.pszName;
        EXPECT_EQ(std::vector<std::string>{"110304 {}"}, Broadcasts(*spService)) << c.pszName;
    }
}

// A missing entry makes InitializeService fail, while an empty entry, as in the "no records" case
// above, is accepted.
TEST_F(NewTicketAwardServiceTest, WithoutItsEntryTheServiceIsNotMade)
{
    Service service;
    EXPECT_FALSE(service.InitializeService(Json(R"({"otherService": {}})")));
}

struct SFilterCase {
    const char* pszFilter;
    SCash ticket;
    bool bMatches;
};

TEST_F(NewTicketAwardServiceTest, CashFilters)
{
    // A ticket without a game restriction passes a gameType filter, but one without a promo code
    // fails a promoCode filter. A promo code may be one string or a list and is compared with
    // case, so "b" does not match "B". Both time bounds are inclusive: with 10 to 20, the times 10
    // and 20 pass while 9 and 21 fail. Name filters respect case unless their key ends in NoCase.
    const SFilterCase cases[] = {
        {R"({"gameType": "holdem"})", {1, "T", 1, 1, kFarExpiry, "{}"}, true},
        {R"({"gameType": "holdem"})", {1, "T", 1, 1, kFarExpiry, R"({"game": "holdem"})"}, true},
        {R"({"gameType": "holdem"})", {1, "T", 1, 1, kFarExpiry, R"({"game": "omaha"})"}, false},
        {R"({"gameVariant": "nl"})", {1, "T", 1, 1, kFarExpiry, R"({"variant": "pl"})"}, false},
        {R"({"currentTurnOver": 0})", {1, "T", 1, 1}, true},
        {R"({"currentTurnOver": 2})", {1, "T", 1, 1}, false},
        {R"({"promoCode": "WELCOME"})", {1, "T", 1, 1, kFarExpiry, "{}", "active", 0, "WELCOME"}, true},
        {R"({"promoCode": ["A", "B"]})", {1, "T", 1, 1, kFarExpiry, "{}", "active", 0, "B"}, true},
        {R"({"promoCode": ["A", "B"]})", {1, "T", 1, 1, kFarExpiry, "{}", "active", 0, "b"}, false},
        {R"({"promoCode": "A"})", {1, "T", 1, 1}, false},
        {R"({"timeCreatedFrom": 10, "timeCreatedUpTo": 20})", {1, "T", 1, 10}, true},
        {R"({"timeCreatedFrom": 10, "timeCreatedUpTo": 20})", {1, "T", 1, 20}, true},
        {R"({"timeCreatedFrom": 10, "timeCreatedUpTo": 20})", {1, "T", 1, 21}, false},
        {R"({"timeCreatedFrom": 10})", {1, "T", 1, 9}, false},
        {R"({"nameStartsWith": "Free"})", {1, "Freeroll ticket", 1, 1}, true},
        {R"({"nameStartsWith": "free"})", {1, "Freeroll ticket", 1, 1}, false},
        {R"({"nameConsists": "roll"})", {1, "Freeroll ticket", 1, 1}, true},
        {R"({"nameStartsWithNoCase": "FREE"})", {1, "Freeroll ticket", 1, 1}, true},
        {R"({"nameConsistsNoCase": "TICK"})", {1, "Freeroll ticket", 1, 1}, true},
        {R"({"nameConsistsNoCase": "cash"})", {1, "Freeroll ticket", 1, 1}, false},
    };
    for (const SFilterCase& c : cases) {
        // Clears the marks of the previous case. Most tickets here are created at time 1, so a
        // mark of 1 left by a match would make the next ticket look seen and hide its result.
        m_spDatabase->m_settings.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        SetCash({c.ticket});
        auto spService = Make(std::string(R"({"cashgames": [{"id": 1, "broadcastMsgId": [[5001]], "ticketFilter": )") +
                              c.pszFilter + "}]}");
        ASSERT_TRUE(spService->StartService());
        spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
        // A match gives two broadcasts, the award and the closing 110304. Without a match just
        // 110304 remains.
        EXPECT_EQ(c.bMatches ? 2u : 1u, Broadcasts(*spService).size()) << c.pszFilter << " " << c.ticket.pszName;
    }
}

TEST_F(NewTicketAwardServiceTest, TheServerDisablesAndOverridesRecords)
{
    // Record 2 is disabled by id. The overrides for 1 and 4 are keyed by the record id as text,
    // and record 1 also tries to replace its broadcast message from inside the filter.
    SetServerConfig(R"({"disableCashGamesRecords": [2],
        "records": {"1": {"currentTurnOver": 3, "ticketFilter": {"nameStartsWith": "Srv", "broadcastMsgId": [[9]]}},
                    "4": {"ticketFilter": {"ticketsExclusiveTags": ["x"]}}}})");
    auto spService = Make(R"({
        "cashgames": [{"id": 1, "broadcastMsgId": [[5001]], "ticketFilter": {"nameStartsWith": "Def", "gameType": "holdem"}},
                      {"id": 2, "broadcastMsgId": [[5002]], "ticketFilter": {}}],
        "tournaments": [{"id": 4, "ticketsExclusiveTags": ["y"], "broadcastMsgId": [[5004]],
                         "ticketFilter": {"ticketsInclusiveTags": ["a"]}}]})");
    ASSERT_TRUE(spService->StartService());
    ASSERT_EQ(1u, spService->GetCashRecords().size());
    const auto& cash = spService->GetCashRecords().at(1);
    EXPECT_EQ(3, cash.m_nCurrentTurnOver);
    // The server's filter is merged key by key: nameStartsWith changes from "Def" to "Srv", while
    // gameType, which the server does not mention, keeps "holdem".
    EXPECT_EQ("Srv", std::string(cash.m_strNameStartsWith.c_str()));
    EXPECT_EQ("holdem", std::string(cash.m_strGameType.c_str()));
    // The broadcastMsgId inside the server's filter has no effect, so the record still sends 5001
    // and not 9.
    ASSERT_EQ(1u, cash.m_vecBroadcastMessages.size());
    EXPECT_EQ(5001, dbread::Int(dbread::At(*cash.m_vecBroadcastMessages[0], 0)));
    const auto& tournament = spService->GetTournamentsRecords().at(4);
    // The server's list replaces the local one instead of extending it, so "x" stands alone and
    // "y" is gone.
    ASSERT_EQ(1u, tournament.m_vecExclusiveTags.size());
    EXPECT_EQ("x", std::string(tournament.m_vecExclusiveTags[0]->AsString().c_str()));
}

TEST_F(NewTicketAwardServiceTest, ATournamentAwardCarriesTheTicketOnlyAndPrefersTheHighestValue)
{
    // Ticket 23 has the highest value but also carries tag "b", which the inclusive list lacks, so
    // it does not qualify. Of the other two, 22 wins with 900 over 100.
    SetTournaments({TourEntry(21, "Small", 100, 500, "[\"a\"]"), TourEntry(22, "Big", 900, 400, "[\"a\"]"),
                    TourEntry(23, "Other", 5000, 600, "[\"a\", \"b\"]")});
    auto spService = Make(R"({"requestCashGamesTickets": false, "tournaments": [
        {"id": 2, "broadcastMsgId": [[5002]], "ticketFilter": {"ticketsInclusiveTags": ["a"]}}]})");
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, CKtvVariant());
    EXPECT_EQ((std::vector<std::string>{"5002 {\"ticketId\":22}", "110304 {}"}), Broadcasts(*spService));
    // The mark is the newest creation time among the matching tickets, 500 of ticket 21. The
    // winner was created at 400, and the rejected ticket 23 at 600 does not count.
    EXPECT_EQ(500u, StoredMark("2"));
}

TEST_F(NewTicketAwardServiceTest, TheStopStoresTheMarksAndTheNextLoginReadsThemAgain)
{
    SetCash({{11, "A", 100, 1000}});
    auto spService = Make(kGiftRecord);
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    EXPECT_TRUE(spService->StopService());
    // A second stop has nothing left to do and reports false. The first one also empties the marks
    // in memory, so what the next start knows must come from the stored settings.
    EXPECT_FALSE(spService->StopService());
    EXPECT_TRUE(spService->GetSeenMarks().AsMap().empty());
    ASSERT_TRUE(spService->StartService());
    spService->OnMessage(nullptr, Award::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, CKtvVariant());
    // The three are 110305 and 110304 from the first login and 110304 from the second. Ticket 11,
    // created at 1000, is not above the stored mark of 1000.
    EXPECT_EQ(3u, Broadcasts(*spService).size()) << "the ticket is not announced again";
    EXPECT_EQ(1000u, dbread::UInt64(dbread::Find(spService->GetSeenMarks(), "1")));
}

} // namespace
} // namespace ktvpokerlib
