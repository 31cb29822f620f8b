// A loaded table's reactions to the events of the table as a whole, pushed as the connection layer hands them
// over: the join ("hello") with its exact requests, one case per kind (what is answered, posted, shown), the
// prize-drop and promotion timers clamped, emotes (every seat knowing its server seat), the table's address taken
// only from the table itself, and a table update of another instance left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/CEventsAppDatabase.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace ktvpokerlib;
using ktvpokertest::CEventsAppDatabase;
using ktvpokertest::Applied;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using ktvpokertest::EventMessage;
using ktvpokertest::HandMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr const char* kTableJid = "t1001@game.localhost/1";

// A posted message reduced to its id and its payload as text, so that whole lists of posts can be
// written down and compared.
struct SPost {
    int nId;
    std::string strPayload;
    bool operator==(const SPost&) const = default;
};

// Lets the test framework print a post as id:payload when a comparison fails, for example
// 109194:2.
std::ostream& operator<<(std::ostream& out, const SPost& post)
{
    return out << post.nId << ":" << post.strPayload;
}

// The application factory holds the database for the whole process, so every test installs its own
// before it opens a table and resets the factory at the end; otherwise the next test would run
// with the last one's database.
class TableEventsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }

    static Parameters SngTable()
    {
        Parameters params;
        params.m_nSngId = 501;
        params.m_strInstance = "sg000001";
        return params;
    }
    // Writes a payload so that its kind stays visible: nothing gives null, a string keeps its
    // quotes, another scalar is written bare and anything else becomes JSON. The string "2" and
    // the number 2 thus compare as different.
    static std::string Text(const CKtvVariant& value)
    {
        if (value.GetType() == CKtvVariant::Type::NONE)
            return "null";
        if (value.GetType() == CKtvVariant::Type::STRING)
            return std::string("\"") + value.AsString().c_str() + "\"";
        // The text behind c_str() belongs to a temporary that lives until the return statement
        // ends, by which time the returned string has its copy.
        return dbread::IsScalar(&value) ? dbread::String(&value).c_str() : KtvJsonStringify(value, false).c_str();
    }
    // The messages the table posted to itself from the index on, but for the ones the harness and the state post.
    static std::vector<SPost> PostsSince(CTestPokerTable& table, size_t nFrom)
    {
        // Only these ids are compared. An empty expected list therefore means that none of them
        // was posted, not that the table posted nothing; an id listed here that a case does not
        // expect makes that case fail.
        static const int aWatched[] = {109194, 109195, 109197, 109204, 109230, 109407, 108196};
        std::vector<SPost> vec;
        // One local copy of the record is walked, so messages the table handles meanwhile do not
        // change the list under the loop.
        const auto record = table.Record();
        for (size_t i = nFrom; i < record.vecHandled.size(); ++i) {
            const auto& h = record.vecHandled[i];
            if (std::find(std::begin(aWatched), std::end(aWatched), h.nId) != std::end(aWatched))
                vec.push_back({h.nId, Text(h.payload)});
        }
        return vec;
    }

    std::shared_ptr<CEventsAppDatabase> m_spDatabase = std::make_shared<CEventsAppDatabase>();
};

// The parameters of the answer as exact text. The locale is that of the running machine, and with
// an empty one the member is missing rather than empty.
std::string ExpectedHello()
{
    const std::string strLocale = pokerapi::helpers::GetRequestLocale().c_str();
    return std::string(R"({"capas":["manualtb"],"instance":"sg000001",)") +
           (strLocale.empty() ? "" : R"("locale":")" + strLocale + R"(",)") + R"("onestep":true,"tid":1001})";
}

TEST_F(TableEventsTest, HelloInitAndOkJoinTheTableWithTheirExactRequests)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // Another table's greeting is not answered.
    harness.Push(EventMessage("hello", "init", R"({"instance":"sg000002","tid":1002})", "t1002@game.localhost/1"));
    // Pushed after the foreign greeting, so a single recorded answer with this table's tid shows
    // that the first was passed over.
    harness.Push(EventMessage("hello", "init", R"({"instance":"sg000001","tid":1001,"refid":9001})", kTableJid));
    ASSERT_TRUE(Applied(harness));
    const auto vecHello = harness.Requests("hello");
    ASSERT_EQ(vecHello.size(), 1u);
    EXPECT_EQ(vecHello[0].strParamsJson, ExpectedHello());
    EXPECT_EQ(vecHello[0].strAddress, kTableJid);
    // The greeting is answered but sets no id yet; that takes the "ok" that follows.
    EXPECT_EQ(spTable->GetTableId(), 0u);

    // Taken right before the push, so that PostsSince sees only what the "ok" causes.
    const size_t nHandledBefore = spTable->Record().vecHandled.size();
    harness.Push(EventMessage("hello", "ok", R"({"instance":"sg000001","tid":1001,"refid":9001})", kTableJid));
    ASSERT_TRUE(Applied(harness));
    EXPECT_EQ(spTable->GetTableId(), 1001u);
    EXPECT_EQ(spTable->GetTableParameters().m_uTableId, 1001u) << "the panels' requests send the parameters' id";
    EXPECT_EQ(spTable->GetTableParameters().m_strTableJid, kTableJid);
    // The tournament is known by the "refid" of the message, 9001, and not by the 501 the table
    // was opened with.
    EXPECT_EQ(spTable->GetSubscribedTournamentId(), 9001u);
    const auto vecSubscribe = harness.Requests("details_subscribe");
    ASSERT_EQ(vecSubscribe.size(), 1u);
    EXPECT_EQ(vecSubscribe[0].strParamsJson, R"({"id":9001,"limitplayerupdates":true,"type":"SNG"})");
    EXPECT_EQ(vecSubscribe[0].strAddress, "monitorjid");
    // One watched post and no more: the instance, in quotes because its payload is a string.
    EXPECT_EQ(PostsSince(*spTable, nHandledBefore), (std::vector<SPost>{{109407, R"("sg000001")"}}));
    // An "ok" of another instance sets nothing.
    harness.Push(EventMessage("hello", "ok", R"({"instance":"sg000002","tid":1002})", "t1002@game.localhost/1"));
    ASSERT_TRUE(Applied(harness));
    EXPECT_EQ(spTable->GetTableId(), 1001u);
    EXPECT_EQ(spTable->GetTableParameters().m_strTableJid, kTableJid);
}

TEST_F(TableEventsTest, EachTableEventIsAnsweredAndPostsWhatItShould)
{
    // One event with what must come of it: the verdict of its handler and the watched posts in
    // their order. An empty subkind stands for an event without one.
    struct SCase {
        const char* pszKind;
        const char* pszSubKind;
        const char* pszPayload;
        bool bHandled;
        std::vector<SPost> vecPosts;
    };
    // All cases run on one table in this order, so what one leaves behind is there for the next.
    // For "sitout" the "ok" posts the mode of the payload, 2, while the error posts 0 although its
    // payload says 2 as well. A failed "sitin" posts 99, and LOWSTACK adds a second message. An
    // event naming another instance is refused, one naming none is taken as this table's.
    const SCase aCases[] = {
        {"lowbb", "", R"({"instance":"sg000001","warn":true})", true, {}},
        {"lowbb", "", R"({"instance":"sg000009","warn":false})", false, {}},
        {"lowbb", "", R"({"instance":"sg000001"})", true, {}},
        {"sitout", "ok", R"({"instance":"sg000001","sitoutmode":2})", true, {{109194, "2"}}},
        {"sitout", "error", R"({"instance":"sg000001","sitoutmode":2})", true, {{109194, "0"}}},
        {"sitout", "ok", R"({"instance":"sg000009","sitoutmode":2})", false, {}},
        {"sitin", "ok", R"({"sitoutmode":0})", true, {{109194, "0"}, {109197, "5"}}},
        {"sitin", "error", R"({"errorcode":"LOWSTACK"})", true, {{109194, "99"}, {109230, "null"}}},
        {"sitin", "error", R"({})", true, {{109194, "99"}}},
        {"joinSNGQueues", "ok", R"({"errorcode":"X"})", false, {}},
        {"joinSNGQueues", "error", R"({})", false, {}},
        {"notify", "other", R"({"seconds":30})", false, {}},
        {"leave", "", R"({"instance":"sg000001"})", true, {{109204, "null"}}},
        {"unknown", "", R"({"instance":"sg000001"})", false, {}},
    };
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    for (const SCase& c : aCases) {
        const std::string strName = std::string(c.pszKind) + "/" + c.pszSubKind + " " + c.pszPayload;
        // The record grows over all cases, so each one remembers where its own part begins.
        const size_t nHandledBefore = spTable->Record().vecHandled.size();
        harness.Push(EventMessage(c.pszKind, c.pszSubKind, c.pszPayload, kTableJid));
        ASSERT_TRUE(Applied(harness)) << strName;
        const auto vecEvents = spTable->Events().vecEvents;
        // Stops here if nothing was recorded, since back() on an empty list is undefined.
        ASSERT_FALSE(vecEvents.empty()) << strName;
        // The recorded text is kind/subkind=verdict; with an empty subkind the slash stays, as in
        // "lowbb/=true".
        EXPECT_EQ(vecEvents.back(), std::string(c.pszKind) + "/" + c.pszSubKind + "=" + (c.bHandled ? "true" : "false"))
            << strName;
        EXPECT_EQ(PostsSince(*spTable, nHandledBefore), c.vecPosts) << strName;
    }
    // The warning is checked once, after the loop, because it is the outcome of the three "lowbb"
    // cases together: true, then a foreign false, then one without a value.
    std::shared_ptr<CKtvPokerTablePlayerContainer> spHero;
    ASSERT_TRUE(spTable->GetPlayerContainer(0, spHero));
    // The own warning showed, the other instance's did not hide it, one without "warn" changed nothing.
    EXPECT_TRUE(spHero->IsLowBBWarningShown());
}

// A queue error is not closed at once: it shows a box, and for a code without special treatment it
// is the answer to that box that closes the table.
TEST_F(TableEventsTest, QueueErrorsShowTheirBoxAndAnyOtherCodeClosesTheTable)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // This code has a text of its own, offering a deposit, and two buttons. Any other code is
    // appended to "message." and gets one button.
    harness.Push(EventMessage("joinSNGQueues", "error", R"({"errorcode":"INSUFFICIENT_FUNDS"})", kTableJid));
    // A code with a format in it stays part of a key.
    harness.Push(EventMessage("joinSNGQueues", "error", R"({"errorcode":"%s%n QUEUE_FULL"})", kTableJid));
    ASSERT_TRUE(Applied(harness));
    auto vecBoxes = spTable->Events().vecTableBoxes;
    // Both boxes must be there before they are indexed below.
    ASSERT_EQ(vecBoxes.size(), 2u);
    EXPECT_EQ(vecBoxes[0].m_strText, "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT");
    EXPECT_EQ(vecBoxes[0].m_nButtons, 2);
    EXPECT_EQ(vecBoxes[1].m_strText, "message.%s%n QUEUE_FULL");
    EXPECT_EQ(vecBoxes[1].m_nButtons, 1);
    // Showing the boxes has closed nothing so far.
    EXPECT_TRUE(spTable->Record().vecExits.empty());
    ASSERT_TRUE(vecBoxes[1].m_fnResult);
    // Takes the place of the player's click on the only button of the second box.
    vecBoxes[1].m_fnResult(0, CKtvVariant());
    // The exit is awaited instead of read at once, since the callback may return before the table
    // has recorded it.
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return !r.vecExits.empty(); }));
    EXPECT_EQ(spTable->Record().vecExits, (std::vector<bool>{false}));
}

TEST_F(TableEventsTest, SitOutTimeIsPostedWithTheTimeItArrived)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // Keeps a 109195 handled while the table was loading out of the search below.
    const size_t nHandledBefore = spTable->Record().vecHandled.size();
    harness.Push(EventMessage("notify", "sitouttime", R"({"seconds":30})", kTableJid));
    ASSERT_TRUE(Applied(harness));
    // The verdict is false although the message is posted, so "unhandled" does not mean without
    // effect.
    EXPECT_EQ(spTable->Events().vecEvents.back(), "notify/sitouttime=false");
    const auto record = spTable->Record();
    // Points into the local copy of the record, which therefore has to live until the last check.
    // With several matches the last one would win.
    const CKtvVariant* pInfo = nullptr;
    for (size_t i = nHandledBefore; i < record.vecHandled.size(); ++i)
        if (record.vecHandled[i].nId == 109195)
            pInfo = &record.vecHandled[i].payload;
    ASSERT_TRUE(pInfo);
    EXPECT_EQ(dbread::Int(dbread::Find(*pInfo, "seconds")), 30);
    // The time of arrival differs with each run, so only a lower bound can be checked; a zero or
    // missing time would fail it.
    EXPECT_GT(dbread::UInt64(dbread::Find(*pInfo, "timeReceived")), 1600000000u);
}

TEST_F(TableEventsTest, PrizeDropsAndPromotionLaunchesOfTheTableWithTheirTimersClamped)
{
    // One notification with its expected outcome. The marker for no animation is -1 and not 0,
    // because a timer clamped to 0 still starts one.
    struct SCase {
        const char* pszSubKind;
        const char* pszPayload;
        bool bHandled;
        int64_t nPrizeDropMs;  // -1: no animation
        const char* pszBoxKey; // null: no box
        uint32_t uAutoCloseMs;
    };
    // Timers come in seconds and are kept in milliseconds, between 0 and one day: 30 gives 30000,
    // -5 gives 0, and 1e15 gives 86400000, which is 24 * 60 * 60 * 1000. A prize drop without a
    // timer is refused, while one whose timer is no number runs with 0. "AA" alone excludes
    // nobody, so it is "XX" in the one list and "YY" in the other that hold the animation back.
    // For another table's id a prize drop counts as unhandled, a promotion launch as handled
    // without a box.
    const SCase aCases[] = {
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2,"timer":30,"hrprize":"$5"})", true, 30000, nullptr, 0},
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2})", false, -1, nullptr, 0},
        {"prizedrop", R"({"tid":1002,"hid":5,"tier":2,"timer":30})", false, -1, nullptr, 0},
        {"prizedrop", R"({"hid":5,"tier":2,"timer":30})", false, -1, nullptr, 0},
        {"prizedrop", R"({"tid":1001,"tier":2,"timer":30})", false, -1, nullptr, 0},
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2,"timer":30,"excluded":["AA","XX"]})", true, -1, nullptr, 0},
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2,"timer":30,"excludedcountries":["YY"]})", true, -1, nullptr, 0},
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2,"timer":30,"excluded":["AA"]})", true, 30000, nullptr, 0},
        // Timers past a day, negative or not numbers at all.
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2,"timer":9223372036854775807})", true, 86400000, nullptr, 0},
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2,"timer":-5})", true, 0, nullptr, 0},
        {"prizedrop", R"({"tid":1001,"hid":5,"tier":2,"timer":[1]})", true, 0, nullptr, 0},
        {"launchpromodrop", R"({"tid":1001,"tier":3,"timer":10})", true, -1, "promo.launchPromo.3Win", 10000},
        {"launchpromodrop", R"({"tid":1001,"tier":"gold","timer":1e15})", true, -1, "promo.launchPromo.goldWin",
         86400000},
        {"launchpromodrop", R"({"tid":1002,"tier":3,"timer":10})", true, -1, nullptr, 0},
        {"launchpromodrop", R"({"tid":1001,"tier":3})", true, -1, nullptr, 0},
    };
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // The data state learns the table id from the hand.
    harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
    ASSERT_TRUE(Applied(harness));
    for (const SCase& c : aCases) {
        const std::string strName = std::string(c.pszSubKind) + " " + c.pszPayload;
        // Events accumulate over the cases, so each is judged by the difference between the lists
        // before and after it.
        const auto before = spTable->Events();
        // The sender is the notification service and not the table, so the "tid" in the payload
        // has to tell whether the table is meant.
        harness.Push(EventMessage("notify", c.pszSubKind, c.pszPayload, "notify@game.localhost/prize"));
        ASSERT_TRUE(Applied(harness)) << strName;
        const auto after = spTable->Events();
        EXPECT_EQ(after.vecEvents.back(),
                  std::string("notify/") + c.pszSubKind + "=" + (c.bHandled ? "true" : "false"))
            << strName;
        // Even a handled event may show nothing, as with an excluded player, so the count of
        // animations is checked apart from the verdict.
        if (c.nPrizeDropMs < 0) {
            EXPECT_EQ(after.vecPrizeDrops.size(), before.vecPrizeDrops.size()) << strName;
        } else {
            ASSERT_EQ(after.vecPrizeDrops.size(), before.vecPrizeDrops.size() + 1) << strName;
            // The 2 is the tier in the payload of every case that expects an animation; a case
            // with another tier needs a field of its own.
            EXPECT_EQ(after.vecPrizeDrops.back(), std::make_pair(int32_t{2}, c.nPrizeDropMs)) << strName;
        }
        if (!c.pszBoxKey) {
            EXPECT_EQ(after.vecTableBoxes.size(), before.vecTableBoxes.size()) << strName;
            continue;
        }
        ASSERT_EQ(after.vecTableBoxes.size(), before.vecTableBoxes.size() + 1) << strName;
        EXPECT_EQ(after.vecTableBoxes.back().m_strText, c.pszBoxKey) << strName;
        EXPECT_EQ(after.vecTableBoxes.back().m_nButtons, 1) << strName;
        EXPECT_EQ(after.vecTableBoxes.back().m_uAutoCloseMs, c.uAutoCloseMs) << strName;
        // The box has one button and no callback: closing it, by hand or by its timer, does
        // nothing further to the table.
        EXPECT_FALSE(after.vecTableBoxes.back().m_fnResult) << strName;
    }
    // Every animated case names hand 5, so the last one to run does not matter here.
    EXPECT_EQ(spTable->GetPrizeDropHandId(), 5u);
}

TEST_F(TableEventsTest, TheTableAddressFollowsHandledMessagesOfTheTableOnly)
{
    // The address expected after a case is the one left by all cases up to it, not the outcome of
    // that case alone.
    struct SCase {
        const char* pszName;
        const char* pszKind;
        const char* pszSubKind;
        const char* pszPayload;
        const char* pszSender;
        const char* pszTableJidAfter;
    };
    // The order matters. The first case moves the address to resource 2, and the next four must
    // leave it there. The "ok" of the greeting takes it back to resource 1, so the two foreign
    // senders, which end in 2, would be noticed if either were taken over.
    const SCase aCases[] = {
        {"handled, from the table", "sitout", "ok", R"({"sitoutmode":1})", "t1001@game.localhost/2",
         "t1001@game.localhost/2"},
        {"unhandled", "joinSNGQueues", "ok", R"({})", "t3003@game.localhost/1", "t1001@game.localhost/2"},
        // Handled, but from services that share the table's domain.
        {"handled, from the notify service", "notify", "launchpromodrop", R"({})", "notify@game.localhost/x",
         "t1001@game.localhost/2"},
        {"handled, from a listed tournament controller", "sitin", "ok", R"({})", "TourCtrl2@game.localhost/r",
         "t1001@game.localhost/2"},
        {"handled, from the cash-game controller", "sitout", "ok", R"({})", "cgctrl@game.localhost",
         "t1001@game.localhost/2"},
        {"hello ok of the table", "hello", "ok", R"({"instance":"sg000001","tid":1001})", kTableJid, kTableJid},
        // Handled, from an address on no domain of the poker services.
        {"handled, from a foreign sender", "sitout", "ok", R"({"sitoutmode":1})", "t1001@elsewhere.example/2",
         kTableJid},
        {"hello init, from a foreign sender", "hello", "init", R"({"instance":"sg000001","tid":1001})",
         "t1001@elsewhere.example/2", kTableJid},
    };
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    for (const SCase& c : aCases) {
        harness.Push(EventMessage(c.pszKind, c.pszSubKind, c.pszPayload, c.pszSender));
        ASSERT_TRUE(Applied(harness)) << c.pszName;
        // Checked after each message, so a wrong move is reported at the case that made it and not
        // hidden by a later one.
        EXPECT_EQ(spTable->GetTableParameters().m_strTableJid, c.pszTableJidAfter) << c.pszName;
    }
}

// Without the token nothing tells the table from any other sender: only the table's own hello ok moves it.
TEST_F(TableEventsTest, WithoutTheTokenAHandledMessageLeavesTheTableAddress)
{
    // Replaces the database that SetUp installed; this has to happen before the harness opens its
    // table.
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CStubAppDatabase>());
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    harness.Push(EventMessage("hello", "ok", R"({"instance":"sg000001","tid":1001})", kTableJid));
    // Two messages try to move the address after the table's "ok": a handled one from a service on
    // the same domain and a greeting from the table's own name with another resource. Neither may
    // replace it.
    harness.Push(EventMessage("sitout", "ok", R"({"sitoutmode":1})", "notify@game.localhost/x"));
    harness.Push(EventMessage("hello", "init", R"({"instance":"sg000001","tid":1001})", "t1001@game.localhost/2"));
    ASSERT_TRUE(Applied(harness));
    EXPECT_EQ(spTable->GetTableParameters().m_strTableJid, kTableJid);
}

// Of six emotes only the last names a seat of the table. The others must be dropped without
// falling back to some seat, which the sum over all seats would show.
TEST_F(TableEventsTest, AnEmoteShowsOnTheSeatItNamesWhateverTheKindOfItsSeat)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // The seats get their server numbers from the hand, so it must be applied before one is read.
    harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
    ASSERT_TRUE(Applied(harness));
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
    ASSERT_TRUE(spTable->GetPlayerContainer(0, spSeat));
    // Read from the seat and not written as a constant, so the test holds whichever server seat is
    // shown at client seat 0.
    const int32_t nServerSeat = spSeat->GetServerSeatIndex();
    const std::string strSeat = std::to_string(nServerSeat);
    // A text, an array, a seat the table lacks, a number far beyond the range of int32_t and a
    // missing seat come first; the valid one comes last and proves that they did not stop the
    // table from handling emotes.
    for (const std::string& strPayload :
         {std::string(R"({"seat":"x"})"), std::string(R"({"seat":[1]})"), std::string(R"({"seat":77})"),
          std::string(R"({"seat":1e300})"), std::string(R"({})"), R"({"seat":)" + strSeat + R"(,"id":3})"})
        harness.Push(EventMessage("emote", "", strPayload, kTableJid));
    ASSERT_TRUE(Applied(harness));
    int32_t nShown = 0;
    // Goes through nine client seats although the table may have fewer; those without a container
    // are skipped.
    for (int nLocal = 0; nLocal < 9; ++nLocal) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> sp;
        if (spTable->GetPlayerContainer(nLocal, sp) && sp)
            nShown += sp->GetEmotionsShown();
    }
    EXPECT_EQ(nShown, 1);
    // Together with the sum of 1 this says that the emote showed on the named seat and on no
    // other.
    EXPECT_EQ(spSeat->GetEmotionsShown(), 1);
}

// Every seat of the layout knows the server's number of its seat, an empty one too, so that an emote finds its
// seat by that number and one naming no seat of the table shows nowhere.
TEST_F(TableEventsTest, EverySeatKnowsItsServerSeatAndAnEmoteNamingNoneShowsNowhere)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // Server seat 2 is empty from the start; the hero sits at server seat 1, shown at client seat 0.
    std::string strPayload = ktvpokertest::HandPayload({.strKind = "init", .nAid = 1});
    // Empties the third player's name; the 8 is the length of the text searched for. If the
    // helper's payload ever changed, find would return npos and replace would throw, so the test
    // could not go on with a full seat unnoticed.
    strPayload.replace(strPayload.find("s0|s1|s2"), 8, "s0|s1|");
    // The third seat's flag must go along with its name, so that both describe an empty seat.
    strPayload.replace(strPayload.find("[1,1,1]"), 7, "[1,1,0]");
    harness.Push(ktvpokertest::TableMessage("init", strPayload));
    ASSERT_TRUE(Applied(harness));
    for (int nLocal = 0; nLocal < 3; ++nLocal) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        ASSERT_TRUE(spTable->GetPlayerContainer(nLocal, spSeat) && spSeat) << nLocal;
        // With the hero's server seat 1 at client seat 0, the numbers run on around the table:
        // client seats 0, 1 and 2 hold server seats 1, 2 and 0. Client seat 1 is the empty one and
        // must know its number all the same.
        EXPECT_EQ(spSeat->GetServerSeatIndex(), (nLocal + 1) % 3) << "client seat " << nLocal;
    }
    // Both numbers lie outside the server seats 0 to 2. The -1 would also find a container whose
    // number had been left at -1.
    for (const char* pszPayload : {R"({"seat":-1,"id":3})", R"({"seat":5,"id":3})"})
        harness.Push(EventMessage("emote", "", pszPayload, kTableJid));
    ASSERT_TRUE(Applied(harness));
    for (int nLocal = 0; nLocal < 9; ++nLocal) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        // Client seats beyond the table's own may have no container, which is no failure here.
        if (spTable->GetPlayerContainer(nLocal, spSeat) && spSeat) {
            EXPECT_EQ(spSeat->GetEmotionsShown(), 0) << "client seat " << nLocal;
        }
    }
}

// A table update reaches every table that a message without "instance" goes to: the one naming another
// instance moves neither this table's state nor its seats.
TEST_F(TableEventsTest, ATableUpdateOfAnotherInstanceLeavesTheTableAsItWas)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(SngTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // Builds an update for the given instance and number of seats by exchanging the "mt1" of the
    // helper's payload, quotes included, hence the length of 5.
    const auto Update = [](const char* pszInstance, int nSeats) {
        std::string strPayload = ktvpokertest::HandPayload({.strKind = "tupdate", .nAid = 1, .nSeats = nSeats});
        strPayload.replace(strPayload.find("\"mt1\""), 5, std::string("\"") + pszInstance + "\"");
        return ktvpokertest::TableMessage("tupdate", strPayload);
    };
    // Sets a known state of 3 seats, which the foreign update would visibly change to 6.
    harness.Push(Update("sg000001", 3));
    ASSERT_TRUE(Applied(harness));
    ASSERT_EQ(spTable->GetCurrentTableState()->GetSeatsCount(), 3);
    harness.Push(Update("sg000009", 6));
    ASSERT_TRUE(Applied(harness));
    EXPECT_EQ(spTable->GetCurrentTableState()->GetSeatsCount(), 3);
    EXPECT_EQ(spTable->GetCurrentTableState()->GetInstance(), "sg000001");
    // The same change to 6 seats under the table's own instance is taken, so it was the instance
    // and not the number of seats that held the previous update back.
    harness.Push(Update("sg000001", 6));
    ASSERT_TRUE(Applied(harness));
    EXPECT_EQ(spTable->GetCurrentTableState()->GetSeatsCount(), 6);
}

} // namespace
