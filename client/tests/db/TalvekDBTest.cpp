// The database owner: registry, routing of every row, the queue thread, the login cycle, instance ids and the
// profile refresh.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/app/CTalvekApp.h"
#include "client/db/CTalvekDB.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvPokerContentValidationHelperTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// A queued record as the message handler posts it.
std::shared_ptr<CKtvVariant> Record(const char* pszMessage, bool bPromo = false, bool bHand = false)
{
    // Built the way the handler posts it: the message under "data", the two flags beside it. The
    // promotion entry is written only when set, so an ordinary record has no such key and the
    // router has to read its absence as false.
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", Json(pszMessage));
    spRecord->AddToMap("tag", "t");
    spRecord->AddToMap("handMsg", bHand);
    if (bPromo)
        spRecord->AddToMap("promogameMsg", true);
    return spRecord;
}

// Gives each test its own database, with outgoing requests captured by action name and time moved
// by hand through a juggler. Messages go in through Post, are handled on the database's queue
// thread, and must be waited for with Drain before a table is read.
class TalvekDBTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The scratch folders are set up before the database is built and removed after it is
        // gone, so the database has them for its whole life.
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        m_spDb = std::make_shared<CTalvekDB>();
        // The sender may run on the queue thread, since a routed message can itself cause a
        // request, so the list is filled under the mutex. It keeps the action and ignores the
        // second argument; returning true reports the request as sent.
        CKtvPokerDBServerRequests::SetSender([this](const TKtvString<char>& strAction, const TKtvString<char>&) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecRequests.push_back(strAction);
            return true;
        });
        // Delayed calls run on this juggler and fire only when a test calls AdvanceTime, so no
        // test has to wait for real time to pass.
        m_spJuggler = std::make_shared<libzarn::CJuggler>();
        CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
    }
    void TearDown() override
    {
        // The database goes first, while the sender and the juggler it works with are still in
        // place. Leaving this to the fixture's destructor would be wrong: members die in reverse
        // order of declaration, so the mutex and the request list would be destroyed before the
        // database whose requests use them.
        m_spDb.reset();
        // The sender captured this fixture, so it must be taken out before the fixture dies;
        // otherwise a later request would call into a destroyed object.
        CKtvPokerDBServerRequests::SetSender(nullptr);
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_upFolders.reset();
    }
    void Post(const char* pszMessage, bool bPromo = false, bool bHand = false)
    {
        // The sender argument is null because the owner ignores messages that come from a display
        // object.
        m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(Record(pszMessage, bPromo, bHand)));
    }
    // Waits until the queue thread has handled everything posted so far.
    void Drain()
    {
        // The wait is bounded at 2000 sleeps of a millisecond, so a stuck queue ends in failed
        // expectations and not in an endless loop. A queue length of zero is not enough by itself,
        // because a message leaves the queue before it has been handled.
        for (int i = 0; i < 2000 && m_spDb->GetQueuedMessageCount() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The last message taken may still be in its table: routing one more synchronously waits for it.
        m_spDb->HandleXmppMessage(nullptr);
    }
    std::vector<TKtvString<char>> Requests()
    {
        // Returns a copy made under the lock, so the caller can compare it while the queue thread
        // goes on adding requests.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecRequests;
    }
    template <typename T>
    T* Table()
    {
        // The table is looked up by its interface type on each call, so the reader threads further
        // down exercise the registry as well as the tables.
        return QueryAppDBTable<T>(*m_spDb);
    }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
    std::shared_ptr<CTalvekDB> m_spDb;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler;
    CBroadcastWitness m_witness;
    std::mutex m_mutex;
    std::vector<TKtvString<char>> m_vecRequests;
};

TEST_F(TalvekDBTest, RegistryAnswersBuiltTablesByExactId)
{
    EXPECT_NE(Table<IKtvPokerTokenData>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBBalanceTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBPlayerProfileTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBNotificationsListTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBTimeLimitFr>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBJPSNGAuxiliaryDataTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBLeaderboardsTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBZentrixLaunchPromoTable>(), nullptr);
    // Starts as null so that the check after the failed query shows that nothing was written to
    // it.
    void* p = nullptr;
    // A well-formed id without a table behind it is refused just like the plain word below: the
    // answer is false and there is no pointer.
    EXPECT_FALSE(m_spDb->QueryAppDBTable("013FDD21-C0E2-440B-9ABC-E71E8443FBC8", &p));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(m_spDb->QueryAppDBTable("unknown", &p));
    // The feature counts as enabled before any token has arrived; LoginCycle shows a token
    // switching it off.
    EXPECT_TRUE(m_spDb->IsZenTrixEnabled());
}

// One row of the routing table: the message, whether it came as a promotion message, and the name
// of the route that HandleMessage must return.
struct SRouteCase {
    const char* pszMessage;
    bool bPromo;
    const char* pszRoute; // null: no row acts
};

// Calls HandleMessage directly on the test thread, without queue or record, so a failure here
// points at the choice of route and not at the unpacking. All rows share one database, whose state
// carries over from row to row.
TEST_F(TalvekDBTest, RoutesEveryRow)
{
    // The rows come in telling pairs. The same balance message goes to promoGames.Update with the
    // promotion flag and to balance.Update without it. Some kinds, such as getcashgames, act on
    // "ok" but not on "error", while getsngs and getnotis are routed even on "error". Tags are
    // case-sensitive, so "Notify" matches nothing, and a message without "payLoad" has no route
    // with or without the flag.
    const SRouteCase cases[] = {
        {R"({"tags":["notify","balance"],"payLoad":{}})", true, "promoGames.Update"},
        {R"({"tags":["getcashgames","ok"],"payLoad":{}})", true, "promoGames.Update"},
        {R"({"tags":["trnupdate","x"],"payLoad":{}})", false, "tournaments.Update"},
        {R"({"tags":["sngupdate"],"payLoad":{}})", false, "sngQueues.Update"},
        {R"({"tags":["notify","balance"],"payLoad":{}})", false, "balance.Update"},
        {R"({"tags":["notify","bonuspoints"],"payLoad":{}})", false, "balance.UpdateBonusPoints"},
        {R"({"tags":["notify","cgticketupdate"],"payLoad":{}})", false, "cashGameTickets.Update"},
        {R"({"tags":["notify","cgtbalance"],"payLoad":{}})", false, "cashGameTickets.Update"},
        {R"({"tags":["notify","pdbutton"],"payLoad":{}})", false, "prizeDrop.Update"},
        {R"({"tags":["notify","tourticketupdate"],"payLoad":{}})", false, "tournamentTickets.Update"},
        {R"({"tags":["notify","rctrigger"],"payLoad":{}})", false, "realityCheck"},
        {R"({"tags":["notify","frtimelimit"],"payLoad":{}})", false, "timeLimit.Update"},
        {R"({"tags":["notify","bonus"],"payLoad":{}})", false, "profileRefresh"},
        {R"({"tags":["notify","bonusupdate"],"payLoad":{}})", false, "playthroughBonus.Update"},
        {R"({"tags":["notify","tour"],"payLoad":{}})", false, "tournaments.HandleNotifyTour"},
        {R"({"tags":["notify","unreadmessages"],"payLoad":{}})", false, "unreadMessages"},
        {R"({"tags":["notify","whatever"],"payLoad":{}})", false, "notifications.AddMessage"},
        {R"({"tags":["notify"],"payLoad":{}})", false, "notifications.AddMessage"},
        {R"({"tags":["gettourtickets","ok"],"payLoad":{}})", false, "tournamentTickets.Update"},
        {R"({"tags":["gettourtickets","error"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["getcgtickets","ok"],"payLoad":{}})", false, "cashGameTickets.Update"},
        {R"({"tags":["getcashgames","ok"],"payLoad":{}})", false, "cashGames.Update"},
        {R"({"tags":["getcashgames","error"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["getsngs","error"],"payLoad":{}})", false, "sngQueues.UpdateBatch"},
        {R"({"tags":["getjpsngs"],"payLoad":{}})", false, "sngQueues.UpdateBatch"},
        {R"({"tags":["cgupdate","pools"],"payLoad":{}})", false, "cashGames.UpdatePool"},
        {R"({"tags":["cgupdate","other"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["getbuyins","ok"],"payLoad":{}})", false, "instanceCatchUp"},
        {R"({"tags":["getbuyins","error"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["getnotiscount","error"],"payLoad":{}})", false, "notifications.UpdateNotisCount"},
        {R"({"tags":["getnotis","error"],"payLoad":{}})", false, "notifications.Update"},
        {R"({"tags":["acknotis","ok"],"payLoad":{}})", false, "notifications.Count"},
        {R"({"tags":["getplayerprofile","ok"],"payLoad":{}})", false, "profile.Update"},
        {R"({"tags":["createidentity","error"],"payLoad":{}})", false, "profile.Update"},
        {R"({"tags":["setidentity"],"payLoad":{}})", false, "profile.Update"},
        {R"({"tags":["setbackground"],"payLoad":{}})", false, "profile.Update"},
        {R"({"tags":["changeavatar"],"payLoad":{}})", false, "profile.Update"},
        {R"({"tags":["zentrixpromo"],"payLoad":{}})", false, "launchPromo.Update"},
        {R"({"tags":["zentrixpromo","other"],"payLoad":{}})", false, "launchPromo.Update"},
        {R"({"tags":["getmissions","ok"],"payLoad":{}})", false, "missions.Update"},
        {R"({"tags":["getmissions","error"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["campaignUpdate"],"payLoad":{}})", false, "promoGames.Update+campaigns.Update"},
        {R"({"tags":["promoInfo"],"payLoad":{}})", false, "promoGames.Update"},
        {R"({"tags":["promogameupdate"],"payLoad":{}})", false, "promoGames.Update"},
        {R"({"tags":["getdailyspecials"],"payLoad":{}})", false, "dailySpecials.Update"},
        {R"({"tags":["addPlayer"],"payLoad":{}})", false, "tournaments.HandleAddPlayer"},
        {R"({"tags":["removePlayer"],"payLoad":{}})", false, "tournaments.HandleRemovePlayer"},
        {R"({"tags":["getregistrations"],"payLoad":{}})", false, "tournaments.HandleGetRegistrations"},
        {R"({"tags":["besthandspromo"],"payLoad":{}})", false, "highHand.Update"},
        {R"({"tags":["getmoneyinplay"],"payLoad":{}})", false, "moneyInPlay"},
        {R"({"tags":["leave"],"payLoad":{}})", false, "tournaments.HandleLeave"},
        {R"({"tags":["getbundles"],"payLoad":{}})", false, "bonusShopBundles.Update"},
        {R"({"tags":["getbonuses"],"payLoad":{}})", false, "playthroughBonus.Update"},
        {R"({"tags":["getchallenges","ok"],"payLoad":{}})", false, "challenges.Update"},
        {R"({"tags":["discardchallenge","error"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["getnewloyalty"],"payLoad":{}})", false, "loyalty.Update"},
        {R"({"tags":["labgetdata","ok"],"payLoad":{}})", false, "gameLab.Update"},
        {R"({"tags":["labgetavailabledata","error"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["bingopromo"],"payLoad":{}})", false, "bingo.Update"},
        {R"({"tags":["getbingopromohistory"],"payLoad":{}})", false, "bingo.Update"},
        {R"({"tags":["Notify","balance"],"payLoad":{}})", false, nullptr},
        {R"({"tags":["notify","balance"]})", false, nullptr},
        {R"({"tags":["notify","balance"]})", true, nullptr},
    };
    for (const SRouteCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszMessage) + (c.bPromo ? " promo" : ""));
        // The parsed message has to stay alive through the iteration, because pTags points into
        // it.
        const CKtvVariant message = Json(c.pszMessage);
        const CKtvVariant* pTags = message.GetFromMap("tags");
        // A missing tag becomes an empty text. A message tagged only "sngupdate" is therefore
        // passed on with an empty second tag, and VectorAt is not called beyond the end of the
        // list.
        const TKtvString<char> strKind = pTags->GetSize() > 0 ? pTags->VectorAt(0)->AsString() : TKtvString<char>();
        const TKtvString<char> strSub = pTags->GetSize() > 1 ? pTags->VectorAt(1)->AsString() : TKtvString<char>();
        const char* pszRoute = m_spDb->HandleMessage(message, strKind, strSub, c.bPromo);
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as a failure, so
        // rows without a route need no branch of their own.
        EXPECT_STREQ(pszRoute, c.pszRoute);
    }
}

TEST_F(TalvekDBTest, AQueuedRecordTakesTheRouteItsEntriesReadOneByOneGive)
{
    // Records as JSON: the record's own entries (few, or more than one walk compares), the promotion flag in the
    // forms it comes in, tags that are no texts, and malformed records.
    std::string strMany = "{";
    // Puts extra0 to extra11 in front of the entries that matter. With "data" and "promogameMsg"
    // added, the first long record has 14 entries and the second, without the flag, has 13.
    for (int i = 0; i < 12; ++i)
        strMany += "\"extra" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The expected routes are not written down here. Each record is read in two ways and the two
    // results must agree, so a new odd form can be added as a single line.
    const char* const records[] = {
        R"({"data":{"tags":["notify","balance"],"payLoad":{}},"handMsg":false})",
        R"({"data":{"tags":["notify","balance"],"payLoad":{}},"promogameMsg":true})",
        R"({"data":{"tags":["notify","balance"],"payLoad":{}},"promogameMsg":1})",
        R"({"data":{"tags":["notify","balance"],"payLoad":{}},"promogameMsg":"true"})",
        R"({"data":{"tags":["notify","balance"],"payLoad":{}},"promogameMsg":false})",
        R"({"promogameMsg":true,"zz":1,"data":{"tags":["getcashgames","ok"],"payLoad":{}}})",
        R"({"data":{"tags":["getcashgames","ok"],"payLoad":{}}})",
        R"({"data":{"tags":["getcashgames",true],"payLoad":{}}})",
        R"({"data":{"tags":["notify",7],"payLoad":{}}})",
        R"({"data":{"tags":[5,"ok"],"payLoad":{}}})",
        R"({"data":{"tags":["notify",{"a":1}],"payLoad":{}}})",
        R"({"data":{"tags":[],"payLoad":{}}})",
        R"({"data":{"tags":"notify","payLoad":{}}})",
        R"({"data":[1],"promogameMsg":true})",
        R"([{"data":{"tags":["notify","balance"],"payLoad":{}}}])",
    };
    std::vector<std::string> vecRecords(std::begin(records), std::end(records));
    // strMany holds an opened brace and ends in a comma, so the text appended here must supply the
    // remaining entries and the closing brace.
    vecRecords.push_back(strMany + R"("data":{"tags":["notify","balance"],"payLoad":{}},"promogameMsg":true})");
    vecRecords.push_back(strMany + R"("data":{"tags":["getnotiscount","x"],"payLoad":{}}})");
    for (const std::string& strRecord : vecRecords) {
        SCOPED_TRACE(strRecord);
        const auto spRecord = std::make_shared<CKtvVariant>(Json(strRecord.c_str()));
        // The plain reading: each entry looked up by itself and the tags read as copied texts.
        const CKtvVariant* pData = dbread::Find(*spRecord, "data");
        const CKtvVariant* pTags = pData ? dbread::Find(*pData, "tags") : nullptr;
        // Stays null for a record whose data is no map or whose tags are no list; the routed
        // reading must then find no route either.
        const char* pszPlain = nullptr;
        if (dbread::IsMap(pData) && dbread::IsVector(pTags))
            pszPlain = m_spDb->HandleMessage(*pData, dbread::String(dbread::At(*pTags, 0)),
                                             dbread::String(dbread::At(*pTags, 1)),
                                             dbread::Bool(dbread::Find(*spRecord, "promogameMsg")));
        // Handled on the calling thread, which is why the route can be returned and compared at
        // once without Drain.
        const char* pszRouted = m_spDb->HandleXmppMessage(spRecord);
        // Null is turned into a word before comparing, since building a std::string from a null
        // pointer is undefined behaviour.
        EXPECT_EQ(pszPlain ? std::string(pszPlain) : "(none)", pszRouted ? std::string(pszRouted) : "(none)");
    }
}

// Follows messages through the queue to what they leave behind: table values, requests sent and
// announcements made.
TEST_F(TalvekDBTest, RoutedMessagesReachTheirTablesAndAnnouncements)
{
    // Throws away what was announced during the set-up, since the list of ids is compared as a
    // whole at the end.
    m_witness.Collect();
    Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":150000}}})");
    Post(R"({"tags":["notify","frtimelimit"],"payLoad":{"timeleft":15}})");
    Post(R"({"tags":["getnotiscount","ok"],"payLoad":{"notiscount":5,"unreadnotiscount":2}})");
    Post(R"({"tags":["notify","rctrigger"],"payLoad":{"interval":60}})");
    Post(R"({"tags":["getmoneyinplay"],"payLoad":{"moneyinplay":700}})");
    Post(R"({"tags":["notify","unreadmessages"],"payLoad":{"unread":3}})");
    Post(R"({"tags":["notify","ticket"],"payLoad":{}})");
    Post(R"({"tags":["notify","Ticket"],"payLoad":{}})");
    Post(R"({"tags":["acknotis","ok"],"payLoad":{}})");
    Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":1}}})", false, true); // a hand message
    Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":2}}})", true);        // a promo-game message
    Drain();
    // Still the first value: the hand message with 1 and the promotion message with 2 were posted
    // later and would have replaced it had they reached the balance table.
    EXPECT_EQ(Table<IKtvPokerDBBalanceTable>()->GetEuros(), 150000);
    EXPECT_EQ(Table<IKtvPokerDBTimeLimitFr>()->GetTimeLeftValue(), 15);
    EXPECT_EQ(Table<IKtvPokerDBNotificationsListTable>()->GetUnreadNotificationsCount(), 2);
    // Compared as a complete list, so a further request of any kind, or one count request too
    // many, fails the test.
    EXPECT_EQ(Requests(), (std::vector<TKtvString<char>>{"getnotiscount", "getnotiscount"}));
    std::vector<int> vecIds;
    for (const auto& message : m_witness.Collect())
        vecIds.push_back(message.id);
    // The ids must match in number and in order. Messages are handled in the order of posting, and
    // the hand and promotion messages at the end must add no announcement.
    EXPECT_EQ(vecIds, (std::vector<int>{108692, ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED, 108710, 108702, 108708, 109011}));
}

TEST_F(TalvekDBTest, MalformedRecordsChangeNothing)
{
    // Sets a known balance first. The malformed messages carry 6 and 7, so if one were applied,
    // the value read later would show which.
    Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":5}}})");
    Drain();
    // In turn: no tags at all, tags that are a text, a message that is an array, and a first tag
    // that is itself a list.
    const char* malformed[] = {R"({"payLoad":{"balance":{"eur":6}}})", R"({"tags":"notify","payLoad":{}})",
                               R"([1,2])", R"({"tags":[["notify"],"balance"],"payLoad":{"balance":{"eur":7}}})"};
    for (const char* pszMessage : malformed)
        Post(pszMessage);
    // Here the record itself is wrong: first there is none, then it is a number where a map is
    // expected. Both still go through the normal message entry point.
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant());
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(std::make_shared<CKtvVariant>(5)));
    // A proper record whose data is an array, handed over synchronously so that this path meets a
    // malformed message too.
    m_spDb->HandleXmppMessage(std::make_shared<CKtvVariant>(Json(R"({"data":[1],"tag":"x"})")));
    Drain();
    EXPECT_EQ(Table<IKtvPokerDBBalanceTable>()->GetEuros(), 5);
    Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":8}}})");
    Drain();
    EXPECT_EQ(Table<IKtvPokerDBBalanceTable>()->GetEuros(), 8) << "the router still works";
}

TEST_F(TalvekDBTest, InstanceIdsAndTheirCatchUp)
{
    // The counter is raised before it is used, so a seed of 0x100000 gives 100001 first. The
    // number is written in hexadecimal after "sg" for true or "cg" for false, and both prefixes
    // draw on the same counter.
    m_spDb->SeedInstanceCounter(0x100000);
    EXPECT_EQ(m_spDb->GetNextUniqueInstance(true), "sg100001");
    EXPECT_EQ(m_spDb->GetNextUniqueInstance(false), "cg100002");
    m_spDb->SeedInstanceCounter(0x100000);
    // The entry in state 0 counts and the one in state 1 does not, so the highest used number is
    // 0x1fffff. The catch-up moves the counter one past it, to 0x200000, and the next id is
    // 200001. Had the second entry counted, the id would be 300001.
    Post(R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[["cg1fffff",0,0,0],["sg2fffff",0,0,1]]}})");
    Drain();
    EXPECT_EQ(m_spDb->GetNextUniqueInstance(false), "cg200001");
    // A bad name is skipped, not a reset of the maximum; states 2 and 3 count; short entries do not.
    m_spDb->SeedInstanceCounter(0x100000);
    // The highest name that counts is cg300000 in state 2. The larger ones drop out: cg400000 is
    // too short, cg500000 is no list, cg600000 has a list as its state and cg700000 has state 4.
    // The counter becomes 0x300001 and the next id 300002.
    Post(R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[["cg300000",0,0,2],["cgzz",0,0,0],["sg100",0,0,3],)"
         R"(["cg400000",0,0],"cg500000",["cg600000",0,0,[0]],["cg700000",0,0,4]]}})");
    Drain();
    EXPECT_EQ(m_spDb->GetNextUniqueInstance(false), "cg300002");
    // An empty list still adds one; a list that is no array adds nothing.
    Post(R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[]}})");
    Post(R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":{"a":1}}})");
    Drain();
    // The counter stood at 0x300002. The empty list made it 0x300003, the object changed nothing,
    // and taking the next id gives 300004.
    EXPECT_EQ(m_spDb->GetNextUniqueInstance(true), "sg300004");
}

TEST_F(TalvekDBTest, InstanceIdsStayDistinctWhileAnswersArrive)
{
    m_spDb->SeedInstanceCounter(0x100000);
    // Each thread writes to a vector of its own, so no lock is needed. The outer vector has its
    // full size before the first thread starts and is not resized afterwards.
    std::vector<std::vector<TKtvString<char>>> vecIds(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < vecIds.size(); ++t) {
        // The index is captured by value, because the loop variable moves on while the thread is
        // running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                vecIds[t].push_back(m_spDb->GetNextUniqueInstance(t % 2 == 0).substr(2));
        });
    }
    // The name in these answers is no higher than the seed, yet each answer still moves the
    // counter by one from the queue thread. If that step could overwrite an increment made by
    // another thread, a number would be handed out twice.
    for (int i = 0; i < 200; ++i)
        Post(R"({"tags":["getbuyins","ok"],"payLoad":{"buyins":[["cg100000",0,0,0]]}})");
    for (std::thread& thread : threads)
        thread.join();
    Drain();
    std::set<TKtvString<char>> setAll;
    for (const auto& vec : vecIds)
        setAll.insert(vec.begin(), vec.end());
    // The two-letter prefix was cut off, so the numbers themselves must differ: 8 threads with
    // 2000 ids each make 16000 distinct entries, and a single repeat makes the set smaller.
    EXPECT_EQ(setAll.size(), 8u * 2000u);
}

TEST_F(TalvekDBTest, LoginCycle)
{
    m_witness.Collect();
    // An "ok" answer fills the token table, switches the feature according to the token data and
    // announces the token, all before OnMessage returns.
    m_spDb->OnMessage(nullptr, 108998,
                      Json(R"({"status":"ok","tokendata":{"statusjid":"s@game.example","zentrix":false}})"));
    EXPECT_TRUE(Table<IKtvPokerTokenData>()->IsValid());
    EXPECT_FALSE(m_spDb->IsZenTrixEnabled());
    bool bTokenAnnounced = false;
    // Looks for the one announcement among whatever else was broadcast; neither order nor number
    // matters here.
    for (const auto& message : m_witness.Collect())
        bTokenAnnounced |= message.id == ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED;
    EXPECT_TRUE(bTokenAnnounced);
    // The owner is not a sender's listener: messages from display objects are ignored.
    m_spDb->OnMessage(reinterpret_cast<libzarn::IDisplayObject*>(1), ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    EXPECT_TRUE(Table<IKtvPokerTokenData>()->IsValid());

    // The token announcement is what starts the session for the owner: it sets the login time. It
    // also drops queued messages, so the posts for this login have to come after it.
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED, {});
    EXPECT_GT(m_spDb->GetLoggedInTime(), 0);
    EXPECT_EQ(m_spDb->GetNextFlashNotificationId(), 1);
    EXPECT_EQ(m_spDb->GetNextFlashNotificationId(), 2);
    Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":10}}})");
    // The nickname is the first text in the first entry of the profile list.
    Post(R"({"tags":["getplayerprofile","ok"],"payLoad":{"profile":[["ann",501],[],0,14,[[],[],[]],[[],[],[],[]]]}})");
    Drain();
    EXPECT_EQ(Table<IKtvPokerDBPlayerProfileTable>()->GetPlayerNickname(), "ann");

    // The reset is complete when OnMessage returns, so the checks below need no Drain. The
    // notification ids start again at 1, and the token, balance and profile are emptied.
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    EXPECT_EQ(m_spDb->GetLoggedInTime(), 0);
    EXPECT_EQ(m_spDb->GetNextFlashNotificationId(), 1);
    EXPECT_FALSE(Table<IKtvPokerTokenData>()->IsValid());
    EXPECT_EQ(Table<IKtvPokerDBBalanceTable>()->GetEuros(), 0);
    EXPECT_EQ(Table<IKtvPokerDBPlayerProfileTable>()->GetPlayerNickname(), "");

    // A refused login still leaves something in the token table: the registration ticket is taken
    // from the details of the error answer.
    m_spDb->OnMessage(nullptr, 109003, Json(R"({"status":"error","errorcode":"REGISTRATION_NEEDED",)"
                                            R"("details":{"registerticket":"T"}})"));
    EXPECT_EQ(Table<IKtvPokerTokenData>()->GetRegistrationTicket(), "T");
}

// A large message being handled when the player disconnects leaves no trace; messages queued before the token
// of the next login are dropped.
TEST_F(TalvekDBTest, NothingOfThePreviousLoginLandsAfterAReset)
{
    std::string strLarge = R"({"tags":["getnotis","ok"],"payLoad":{"notis":[)";
    // 20000 entries make the message slow enough to handle that a disconnection can fall in the
    // middle of it. The comma goes before each entry except the first, which keeps the JSON valid.
    for (int i = 0; i < 20000; ++i)
        strLarge += std::string(i ? "," : "") + R"(["promo",)" + std::to_string(i) + R"(,[1,2,3],0,{"ph":["a"]},1])";
    strLarge += "]}}";
    auto* pList = Table<IKtvPokerDBNotificationsListTable>();
    // Waits 0 to 4 milliseconds before disconnecting, so the reset meets the queue thread at
    // different points: before the large message is taken, inside it, or after it.
    for (int nRound = 0; nRound < 5; ++nRound) {
        Post(strLarge.c_str());
        Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":10}}})");
        std::this_thread::sleep_for(std::chrono::milliseconds(nRound));
        m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
        // Checked twice on purpose. Right after the reset the tables must be empty, and after
        // Drain they must still be empty, which would fail if a message begun before the reset
        // stored its result late.
        EXPECT_EQ(pList->GetNotificationsCount(), 0);
        EXPECT_EQ(Table<IKtvPokerDBBalanceTable>()->GetEuros(), 0);
        Drain();
        EXPECT_EQ(pList->GetNotificationsCount(), 0);
        EXPECT_EQ(Table<IKtvPokerDBBalanceTable>()->GetEuros(), 0);
    }
    Post(strLarge.c_str());
    Post(R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":10}}})");
    // Whatever the thread had not taken when the token arrived is gone (what it took before may have landed).
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED, {});
    // Read without Drain, since the token message must empty the queue itself before it returns.
    EXPECT_EQ(m_spDb->GetQueuedMessageCount(), 0u);
    Drain();
}

TEST_F(TalvekDBTest, ProfileRefreshIsDebouncedAndCancelledByAReset)
{
    // Each notification restarts the wait. They arrive at 0, 400 and 800 on the juggler's clock,
    // which then stands at 1200; a delay counted from the first would already have run out at
    // 1000.
    for (int i = 0; i < 3; ++i) {
        Post(R"({"tags":["notify","bonus"],"payLoad":{}})");
        // The queue thread schedules the refresh, so the message has to be handled before the
        // clock moves; otherwise the delay would start from a later time.
        Drain();
        m_spJuggler->AdvanceTime(400);
    }
    EXPECT_TRUE(Requests().empty());
    // The last notification came at 800 and the delay is 1000, so the refresh is due at 1800. This
    // step reaches 1799, where nothing may have been sent, and the next one reaches 1800.
    m_spJuggler->AdvanceTime(599);
    EXPECT_TRUE(Requests().empty());
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(Requests(), std::vector<TKtvString<char>>{"getplayerprofile"});
    EXPECT_FALSE(m_spDb->HasPendingProfileRefresh());
    // The refresh runs once per burst: much more time passes and the number of requests stays at
    // one.
    m_spJuggler->AdvanceTime(5000);
    EXPECT_EQ(Requests().size(), 1u);

    Post(R"({"tags":["notify","bonus"],"payLoad":{}})");
    Drain();
    EXPECT_TRUE(m_spDb->HasPendingProfileRefresh());
    // The reset cancels the pending refresh, so the count still shows just the request from the
    // first part.
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    m_spJuggler->AdvanceTime(5000);
    EXPECT_EQ(Requests().size(), 1u);

    // The database goes while its refresh is pending: the call does nothing.
    Post(R"({"tags":["notify","bonus"],"payLoad":{}})");
    Drain();
    // The juggler outlives the database here, so a refresh still waiting in it must cope with its
    // target being gone. The later reset in TearDown then acts on an empty pointer, which is
    // harmless.
    m_spDb.reset();
    m_spJuggler->AdvanceTime(5000);
    EXPECT_EQ(Requests().size(), 1u);
}

// Runs table reads from four threads against writes by the queue thread and resets by the test
// thread. The values read are discarded; the calls merely have to overlap with the changes.
TEST_F(TalvekDBTest, ReadersRunWhileMessagesAreRouted)
{
    std::atomic<bool> bStop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!bStop) {
                Table<IKtvPokerDBBalanceTable>()->GetEuros();
                Table<IKtvPokerDBTimeLimitFr>()->GetTimeLeftValue();
                Table<IKtvPokerDBTimeLimitFr>()->IsTimeLimitSet();
                Table<IKtvPokerDBNotificationsListTable>()->GetUnreadNotificationsCount();
                // Asks for the first record even when the list is empty, as it is at the start and
                // after a reset, so the getter has to cope with an index that does not exist.
                Table<IKtvPokerDBNotificationsListTable>()->GetNotificationRecord(0);
                Table<IKtvPokerDBPlayerProfileTable>()->GetPlayerAliasesData();
                Table<IKtvPokerTokenData>()->GetJID("statusjid");
            }
        });
    }
    const char* messages[] = {
        R"({"tags":["notify","balance"],"payLoad":{"balance":{"eur":10}}})",
        R"({"tags":["notify","frtimelimit"],"payLoad":{"timelimit":3600,"timeleft":15}})",
        R"({"tags":["getnotiscount","ok"],"payLoad":{"notiscount":5,"unreadnotiscount":2}})",
        R"({"tags":["getnotis","ok"],"payLoad":{"notis":[["promo",11,[1,2,3],0,{},1]]}})",
        R"({"tags":["getplayerprofile","ok"],"payLoad":{"profile":[["ann",501],[["ann",501]],0,14,[[],[],[]],[[],[],[],[]]]}})",
    };
    // The five messages take turns, and a disconnection falls after posts 5000, 15000, 25000,
    // 35000 and 45000. The 4999 posts after the last one contain each message many times, so the
    // final balance and nickname are known in spite of the resets.
    for (int i = 0; i < 50000; ++i) {
        Post(messages[i % 5]);
        if (i % 10000 == 5000)
            m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    }
    Drain();
    // Set after Drain, so the readers keep running until the queue has been worked off. They must
    // be joined before the test ends, because they use the fixture and the local flag by
    // reference.
    bStop = true;
    for (std::thread& thread : readers)
        thread.join();
    EXPECT_EQ(Table<IKtvPokerDBBalanceTable>()->GetEuros(), 10);
    EXPECT_EQ(Table<IKtvPokerDBPlayerProfileTable>()->GetPlayerNickname(), "ann");
}

} // namespace

namespace {

TEST_F(TalvekDBTest, ConfigurationTablesFollowTheConfigurationAndTheLogin)
{
    auto* pConfig = Table<IKtvCommonDBAppConfigTable>();
    auto* pExclusion = Table<IKtvPokerGamesExclusionByJurisdictionHelperTable>();
    // Asserted and not just expected, because both pointers are dereferenced further down.
    ASSERT_NE(pConfig, nullptr);
    ASSERT_NE(pExclusion, nullptr);
    ASSERT_NE(Table<IKtvPokerContentValidationHelperTable>(), nullptr);
    // The switch set here must outlast the update below, which does not mention it: an update
    // leaves settings it does not name as they are.
    m_spDb->Configure(Json(R"({"tablesConfiguration":{"appConfig":{"vortandisabled":true}}})"));
    EXPECT_FALSE(m_spDb->IsVortanEnabled());
    ASSERT_TRUE(pConfig->Update(R"({"disabledsnggametypes":["5seat"],"gamesExclusionByJurisdiction":)"
                                R"({"ALL":{"3":{"all":true}},"DE":{"0":{"all":true}}}})"));
    EXPECT_FALSE(m_spDb->IsVortanEnabled());
    // Disabling one type does not disable the whole group, so the general query still answers
    // true.
    EXPECT_FALSE(m_spDb->IsSngTypeEnabled("5seat"));
    EXPECT_TRUE(m_spDb->IsSngEnabled());
    // The loaded announcement (as the root window hands it to the owner) applies the rules.
    EXPECT_TRUE(pExclusion->IsGameTypeActive(POKER_TABLE_TYPE_ZENTRIX));
    // Loading the rules and applying them are separate steps. Update alone left the game type
    // active; the rule under "ALL" takes effect with this message, before any login.
    m_spDb->OnMessage(nullptr, 208194, {});
    EXPECT_FALSE(pExclusion->IsGameTypeActive(POKER_TABLE_TYPE_ZENTRIX));
    EXPECT_TRUE(pExclusion->IsGameTypeActive(POKER_TABLE_TYPE_CASH));
    // The jurisdiction comes with the token data. From then on the "DE" rule applies on top of the
    // "ALL" rule, and the cash type, active until now, is switched off.
    m_spDb->OnMessage(nullptr, 108998, Json(R"({"status":"ok","tokendata":{"jurisdiction":"DE"}})"));
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED, {});
    EXPECT_FALSE(pExclusion->IsGameTypeActive(POKER_TABLE_TYPE_CASH));
    // A logout forgets the jurisdiction; the configuration and the rules of all jurisdictions stay.
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    EXPECT_TRUE(pExclusion->IsGameTypeActive(POKER_TABLE_TYPE_CASH));
    EXPECT_FALSE(pExclusion->IsGameTypeActive(POKER_TABLE_TYPE_ZENTRIX));
    EXPECT_FALSE(m_spDb->IsSngTypeEnabled("5seat"));
}

// The application whose logger the owner hands to its tables: every line it is given is kept.
class CLoggingApp : public CTalvekApp {
public:
    // Keeps each line as a copy of its own, since the text is passed as a bare pointer that need
    // not stay valid after the call. The mutex lets lines be written from one thread and read from
    // another.
    class CLines : public libzarn::ILibZarneloExternalLog {
    public:
        void WriteToLog(const char* pszText) override
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecLines.emplace_back(pszText);
        }
        std::vector<std::string> Lines()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            return m_vecLines;
        }

    private:
        std::mutex m_mutex;
        std::vector<std::string> m_vecLines;
    };
    // Hands out the address of a member, so the logger is valid only as long as the application
    // object lives.
    libzarn::ILibZarneloExternalLog* GetLogger() override { return &m_lines; }
    CLines m_lines;
};

TEST_F(TalvekDBTest, PackageCheckFailuresReachTheApplicationsLog)
{
    // Declared before the database, so the application exists when the database is built and is
    // destroyed after it. The fixture's own database will not do here, because SetUp built it
    // before this application existed.
    CLoggingApp app;
    CTalvekDB db;
    auto* pCheck = QueryAppDBTable<IKtvPokerContentValidationHelperTable>(db);
    ASSERT_NE(pCheck, nullptr);
    // Describes a package with one mandatory file in a folder that does not exist, so the check
    // fails on the missing file before its checksum can matter.
    ASSERT_TRUE(pCheck->Initialize(R"({"pkg":{"src":"/nonexistent-ktv-package","files":[)"
                                   R"({"file":"gone.txt","csum":"0","mandatory":true}]}})"));
    EXPECT_FALSE(pCheck->MakeContentValidation("", false));
    const std::vector<std::string> lines = app.m_lines.Lines();
    // Stops the test if the count is wrong, since the next line reads the first element. One
    // missing file must give exactly one line.
    ASSERT_EQ(lines.size(), 1u);
    // The path in the line is the package's source folder and the file name joined by a slash.
    EXPECT_EQ(lines[0], "Package broken, file does not exist: /nonexistent-ktv-package/gone.txt");
}

} // namespace
