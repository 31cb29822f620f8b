// Server table messages through the tables manager: hand and event messages to the open tables, the missed
// messages of tables still loading, the buy-ins answer, held queue notices, queue notices, hello, leave, railing
// and the top stack list.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "pokerlib/connection/PokerApiTableInstances.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"
#include "pokerlib/tests/table/support/TablesMessagesSuite.h"

namespace {

using ktvpokertest::Json;
using Tables = ktvpokerlib::IKtvPokerTablesManager;
namespace ids = ktvpokerlib;

// A buy-ins entry: instance, -, -, kind, table id, game id, hand id, table JID, hand JID, -, -, sit-and-go id.
std::string Entry(const char* pszInstance, int nKind, int nGameId, int nSngId = 0)
{
    // Entry("cg0a0b0c", 0, 101) gives ["cg0a0b0c", 0, 0, 0, 900, 101, 5, "t900@game", "h900@game",
    // 0, 0, 0]. Table id, hand id and both JIDs are the same for each entry, so entries differ by
    // instance, kind and the two ids passed in.
    return "[\"" + std::string(pszInstance) + "\", 0, 0, " + std::to_string(nKind) + ", 900, " +
           std::to_string(nGameId) + ", 5, \"t900@game\", \"h900@game\", 0, 0, " + std::to_string(nSngId) + "]";
}

std::string BuyIns(const std::string& strEntries)
{
    // Takes entries already joined by commas. An empty string gives an empty list, which still
    // counts as the answer and ends the holding of queue notices.
    return R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [)" + strEntries + "]}}";
}

class TablesManagerMessagesTest : public ktvpokertest::TablesMessagesSuite {};

TEST_F(TablesManagerMessagesTest, ALoadingTableGetsTheLastFiveMissedMessagesInOrderWhenReady)
{
    OpenLoading("cg0a0b0c");
    // Six messages against room for five: number 1 is pushed out and 2 to 6 stay.
    for (int n = 1; n <= 6; ++n)
        Deal("cg0a0b0c", n);
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("cg0a0b0c"), 5u);
    std::shared_ptr<ktvpokertest::CFakeTableModule> spTable = m_spModules->Find("cg0a0b0c");
    // Becoming ready is what hands over the kept messages; the count must then be 0, or they could
    // be delivered a second time.
    ASSERT_TRUE(spTable && spTable->MakeReady());
    EXPECT_EQ(Numbers(spTable->ServerMessages()), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("cg0a0b0c"), 0u);
    // Once open, the table gets its messages at once.
    Deal("cg0a0b0c", 7);
    EXPECT_EQ(Numbers(spTable->ServerMessages()).back(), 7);
}

TEST_F(TablesManagerMessagesTest, MissedMessagesAreNeverKeptForRailedInstancesAndDropAt301Seconds)
{
    // Neither a hand message nor an event is kept for a railed instance, so both kinds are tried.
    Deal("rl501m9001", 1);
    Feed(R"({"tags": ["chat"], "payLoad": {"instance": "rl501m9001"}})");
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("rl501m9001"), 0u);

    Deal("cg000111", 1);
    // Each move of the clock is followed by a message for another instance, so the old message of
    // "cg000111" expires without any traffic of its own.
    m_spClock->AdvanceMs(300'999);
    Deal("cg000222", 1);
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("cg000111"), 1u) << "300.999 s old";
    // 300.999 s plus 1 ms makes exactly 301 s, the first age at which the message goes. "cg000222"
    // holds one message that is 1 ms old and the chat, hence 2.
    m_spClock->AdvanceMs(1);
    Feed(R"({"tags": ["chat"], "payLoad": {"instance": "cg000222"}})");
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("cg000111"), 0u) << "301 s old";
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("cg000222"), 2u);
}

// A flood of messages for tables the client never opens keeps a bounded number of instances: the one whose last
// message is oldest goes first, and one that keeps receiving messages stays.
TEST_F(TablesManagerMessagesTest, MissedMessagesKeepABoundedNumberOfInstancesDroppingTheOldestFirst)
{
    const size_t nMax = ktvpokerlib::CKtvPokerTablesManager::MISSED_MESSAGES_MAX_INSTANCES;
    // Two letters, six hex digits and the terminator fit the 16 bytes; 11 gives "cg00000b".
    auto instance = [](size_t n) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "cg%06zx", n);
        return std::string(sz);
    };
    // Makes nMax + 10 instances, ten too many. Instance 0 is dealt to in each round and so is
    // never the oldest, which makes 1 to 10 the ones dropped and 11 the oldest survivor.
    for (size_t n = 0; n < nMax + 10; ++n) {
        Deal(instance(n).c_str(), 1);
        Deal(instance(0).c_str(), 2); // the first instance stays the newest
    }
    // Being kept as an instance does not lift the limit per instance: it got a message in each
    // round and still holds five.
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount(instance(0)), 5u);
    for (size_t n = 1; n <= 10; ++n)
        EXPECT_EQ(m_spManager->GetMissedTableMessagesCount(instance(n)), 0u) << n;
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount(instance(11)), 1u);
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount(instance(nMax + 9)), 1u);
    // All of them expire together once their time is up.
    m_spClock->AdvanceMs(ktvpokerlib::CKtvPokerTablesManager::MISSED_MESSAGES_MAX_AGE_S * 1000);
    // A message for a new instance gives the manager the occasion to drop the expired ones; it is
    // itself fresh and is kept.
    Deal("cg0fffff", 1);
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount(instance(0)), 0u);
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount(instance(nMax + 9)), 0u);
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("cg0fffff"), 1u);
}

// Queue notices before a buy-ins answer are held one per instance and kind, at most a bounded number of them, and
// not for ever: once the answer is long overdue the held notices are handled, and so is every later one.
TEST_F(TablesManagerMessagesTest, HeldQueueNoticesAreBoundedAndNotHeldForEver)
{
    const size_t nMax = ktvpokerlib::CKtvPokerTablesManager::HELD_QUEUE_NOTICES_MAX;
    // The loop runs to nMax inclusive, one notice more than fits, and each has its own instance so
    // that none replaces another. The one pushed out is the first, "cg000000".
    for (size_t n = 0; n <= nMax; ++n) {
        char sz[128];
        std::snprintf(sz, sizeof sz,
                      R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cg%06zx", "games": [[101]]}})", n);
        Feed(sz);
    }
    EXPECT_EQ(m_spManager->GetHeldQueueNoticesCount(), nMax);
    // The constant is in nanoseconds and the clock moves in milliseconds, hence the division by a
    // million.
    m_spClock->AdvanceMs(ktvpokerlib::CKtvPokerTablesManager::HELD_QUEUE_NOTICES_MAX_WAIT_NS / 1'000'000);
    // The overdue wait is noticed when this notice arrives: it is handled directly, and the held
    // ones are handled with it, leaving the count at 0.
    Feed(R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cg0a0b0e", "games": [[102]]}})");
    EXPECT_EQ(m_spManager->GetHeldQueueNoticesCount(), 0u);
    bool bFound = false;
    GetRecord("cg0a0b0e", bFound);
    EXPECT_TRUE(bFound) << "handled at once";
    GetRecord("cg000000", bFound);
    EXPECT_FALSE(bFound) << "the oldest was dropped";
    GetRecord("cg000001", bFound);
    EXPECT_TRUE(bFound) << "the held ones were handled";
}

TEST_F(TablesManagerMessagesTest, EventsWithoutInstanceReachEveryOpenTableAndOthersOnlyTheirOwn)
{
    OpenReadyCashTables(0, 3);
    // The payload names no instance, so all three tables get it.
    Feed(R"({"tags": ["getcashgames"], "payLoad": {"games": [], "n": 1}})");
    Feed(R"({"tags": ["chat"], "payLoad": {"instance": "c1", "n": 2}})");
    // This one names no instance either, yet no table gets it: 3 is missing from each list below,
    // so only certain events go to all tables.
    Feed(R"({"tags": ["trnupdate"], "payLoad": {"n": 3}})");
    // Malformed hand messages are dropped: no "p", "p" not a vector, an empty "p", a number as instance.
    for (const char* pszPayload : {R"({})", R"({"p": "c1"})", R"({"p": []})", R"({"p": [5]})"})
        Feed(std::string(R"({"tags": ["act"], "payLoad": )") + pszPayload + "}", true);
    // Sent the same way as the malformed ones but with its instance under "instance" instead of in
    // "p", and it still finds its table.
    Feed(R"({"tags": ["lowbb"], "payLoad": {"instance": "c2", "n": 4}})", true);
    EXPECT_EQ(Numbers(m_spModules->Find("c0")->ServerMessages()), (std::vector<int>{1}));
    EXPECT_EQ(Numbers(m_spModules->Find("c1")->ServerMessages()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(m_spModules->Find("c2")->ServerMessages()), (std::vector<int>{1, 4}));
}

TEST_F(TablesManagerMessagesTest, ABuyInsAnswerRecordsEveryEntryAndOpensOnlyTheFreeSlots)
{
    OpenReadyCashTables(0, 19); // two slots of 21 left
    // Drains what opening the tables sent, so the ids counted below come from the answer.
    Ids();
    // Seven entries: a cash table, a sit-and-go, the first one again, a tournament, one of kind 3,
    // one with too few fields, and one whose kind is the text "0" instead of a number.
    const std::string strEntries = Entry("cg0a0b0c", 0, 101) + "," + Entry("sg0a0b0d", 2, 8001, 33) + "," +
                                   Entry("cg0a0b0c", 0, 101) + "," + Entry("tt9001", 1, 9001) + "," +
                                   Entry("zz000001", 3, 8002, 34) + "," +
                                   R"(["short", 0, 0, 0, 1], ["cgbad", 0, 0, "0", 1, 2, 3, "j", "h"])";
    Feed(BuyIns(strEntries));
    bool bFound = false;
    for (const char* pszInstance : {"cg0a0b0c", "sg0a0b0d", "tt9001", "zz000001"}) {
        GetRecord(pszInstance, bFound);
        EXPECT_TRUE(bFound) << pszInstance;
    }
    GetRecord("short", bFound);
    EXPECT_FALSE(bFound) << "an entry too short is skipped";
    GetRecord("cgbad", bFound);
    EXPECT_FALSE(bFound) << "an entry with a wrong kind is skipped";
    const Record_t sng = GetRecord("sg0a0b0d", bFound);
    // For a sit-and-go the ids change places: the entry's last field, 33, becomes the game id, and
    // its game field, 8001, the tournament id.
    EXPECT_EQ(sng.nGameId, 33u);
    EXPECT_EQ(sng.nTournamentId, 8001u);
    EXPECT_EQ(sng.strTableJid, "t900@game");

    // All ids are read in one go and filtered afterwards, since reading them drains the witness.
    const std::vector<int> vecIds = Ids();
    std::vector<int> vecBuyIns;
    std::copy_if(vecIds.begin(), vecIds.end(), std::back_inserter(vecBuyIns), [](int nId) {
        return nId == ids::ZRM_KTVPOKERLIB_GET_BUYINS_ENTRY || nId == ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED;
    });
    // One entry notice for each of the five usable entries, the duplicate included, and then a
    // single processed notice. The two malformed entries send none.
    EXPECT_EQ(vecBuyIns, (std::vector<int>{109049, 109049, 109049, 109049, 109049, 109050}));
    // The first two entries without a table open; the duplicate of the first asks for nothing.
    EXPECT_EQ(std::count(vecIds.begin(), vecIds.end(), ids::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE), 1);
    // The cash table and the sit-and-go take the two free places, so the tournament and the kind 3
    // entry stay as records without a request.
    EXPECT_EQ(std::count(vecIds.begin(), vecIds.end(), ids::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE), 1);
    EXPECT_EQ(std::count(vecIds.begin(), vecIds.end(), ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE), 0);
    EXPECT_EQ(std::count(vecIds.begin(), vecIds.end(), ids::ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE), 0);
}

TEST_F(TablesManagerMessagesTest, QueueNoticesBeforeTheBuyInsAreHeldLatestOnlyAndReplayedAfterTheEntries)
{
    const char* pszFirst = R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cg0a0b0e", "games": [[101]]}})";
    // Same instance and kind as the first notice, so it replaces it; game 101 must not appear in
    // anything that follows.
    const char* pszLatest =
        R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cg0a0b0e", "games": [[102], [103], []]}})";
    Feed(pszFirst);
    Feed(pszLatest);
    // The last number of the queue, 3, becomes the table kind of the record; the next test sends 2
    // there and gets a sit-and-go request.
    Feed(R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sg0a0b0f", "queues": [[44, 0, 0, 3]]}})");
    EXPECT_EQ(m_spManager->GetHeldQueueNoticesCount(), 2u) << "the latest per instance and kind";
    bool bFound = false;
    GetRecord("cg0a0b0e", bFound);
    EXPECT_FALSE(bFound);
    // Drains the witness so that the requests read below come from the answer and the replay.
    Ids();

    Feed(BuyIns(Entry("cg0a0b0c", 0, 101)));
    EXPECT_EQ(m_spManager->GetHeldQueueNoticesCount(), 0u);
    const std::vector<CKtvVariant> vecCash = Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE);
    // Broadcasts() drained the witness; the order is checked on a second answer below.
    ASSERT_EQ(vecCash.size(), 2u) << "the entry, then one open for the three games of the notice";
    // The entry's own request comes first, so the replayed notice is at index 1, and it asks for
    // 102, the first game of the latest notice.
    EXPECT_EQ(vecCash[1], Json(R"({"resumeInstance": "cg0a0b0e", "cashGameId": 102})"));
    const Record_t queued = GetRecord("cg0a0b0e", bFound);
    ASSERT_TRUE(bFound);
    EXPECT_TRUE(queued.bQueueSeat);
    EXPECT_EQ(queued.nGameId, 102u) << "the first game makes the record";
    const Record_t zentrix = GetRecord("sg0a0b0f", bFound);
    ASSERT_TRUE(bFound);
    EXPECT_EQ(zentrix.nTableKind, 3);

    // Once the buy-ins are in, notices act at once; an empty list forgets the seat.
    Feed(R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cg0a0b0e", "games": []}})");
    GetRecord("cg0a0b0e", bFound);
    EXPECT_FALSE(bFound);
}

TEST_F(TablesManagerMessagesTest, TheReplayedNoticesComeAfterTheBuyInsProcessedNotice)
{
    Feed(R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sg0a0b0f", "queues": [[44, 0, 0, 2]]}})");
    Ids();
    Feed(BuyIns(Entry("cg0a0b0c", 0, 101)));
    // Ids come in the order they were sent, so positions in this vector can be compared.
    const std::vector<int> vecIds = Ids();
    const auto itProcessed = std::find(vecIds.begin(), vecIds.end(), ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED);
    const auto itSng = std::find(vecIds.begin(), vecIds.end(), ids::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE);
    // Needed before the comparison: a missing request would be end(), which lies after any found
    // position and would let the order check pass.
    ASSERT_NE(itSng, vecIds.end());
    EXPECT_LT(itProcessed, itSng);
}

// The buy-ins answer and a sit-and-go queue notice come on two connections at once: whichever wins, the notice
// makes its record (held and replayed, or handled after the answer), never left held with nothing to replay it.
TEST_F(TablesManagerMessagesTest, ANoticeRacingTheBuyInsAnswerOnAnotherThreadIsNeverLeftHeld)
{
    for (int nRound = 0; nRound < 300; ++nRound) {
        SCOPED_TRACE("round " + std::to_string(nRound));
        // The login makes the manager wait for a buy-ins answer again, so each round starts with
        // notices being held.
        m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
        char szInstance[16];
        // A new instance for each round, from "sga00000" to "sga0012b", so a record left by an
        // earlier round cannot pass for this one.
        std::snprintf(szInstance, sizeof szInstance, "sg%06x", 0xa00000 + nRound);
        const std::string strNotice = R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": ")" +
                                      std::string(szInstance) + R"(", "queues": [[44, 0, 0, 2]]}})";
        std::atomic<bool> bGo{false};
        std::thread notice([&] {
            // Spinning on the flag keeps the new thread ready to go, so its notice and the answer
            // start as close together as possible.
            while (!bGo) {
            }
            Feed(strNotice);
        });
        bGo = true;
        // An empty answer: the record looked for below can come only from the notice.
        Feed(BuyIns(""));
        // Both sides have finished after the join, so whatever is still held now would stay held.
        // That would happen if the notice saw no answer yet, but was put aside only after the
        // answer had replayed the held ones.
        notice.join();
        bool bFound = false;
        GetRecord(szInstance, bFound);
        ASSERT_TRUE(bFound);
        ASSERT_EQ(m_spManager->GetHeldQueueNoticesCount(), 0u);
    }
}

TEST_F(TablesManagerMessagesTest, HelloInitRecordsTheTableOpensTournamentsAndMarksOpenTables)
{
    Feed(R"({"tags": ["hello", "ok"], "fromjid": "t9003@game", "payLoad": {"instance": "ab0c0d0e", "tabletype": 1}})");
    bool bFound = false;
    GetRecord("ab0c0d0e", bFound);
    EXPECT_FALSE(bFound) << "only the init answer makes records";
    Ids();

    // "refid" becomes the tournament id, "tid" the table id and the sender's JID the table JID;
    // "background" is not checked in the record but travels on in the open request.
    Feed(R"({"tags": ["hello", "init"], "fromjid": "t9003@game",
             "payLoad": {"instance": "ab0c0d0e", "tid": 9003, "tabletype": 1, "refid": 8001, "background": 2}})");
    const Record_t record = GetRecord("ab0c0d0e", bFound);
    ASSERT_TRUE(bFound);
    EXPECT_EQ(record.nTableKind, 1);
    EXPECT_EQ(record.nTableId, 9003u);
    EXPECT_EQ(record.nTournamentId, 8001u);
    EXPECT_EQ(record.strTableJid, "t9003@game");
    const std::vector<CKtvVariant> vecMtt = Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE);
    ASSERT_EQ(vecMtt.size(), 1u);
    EXPECT_EQ(vecMtt[0], Json(R"({"mttTournamentId": 8001, "tableId": 9003, "tableJid": "t9003@game",
                                  "instance": "ab0c0d0e", "resumeInstance": "ab0c0d0e", "mttBackgroundId": 2})"));

    // The answer to the hello of a cash table already open: the record says it was opened.
    OpenReadyCashTables(0, 1);
    Feed(R"({"tags": ["hello", "init"], "payLoad": {"instance": "c0", "tid": 5, "tabletype": 0}})");
    EXPECT_TRUE(GetRecord("c0", bFound).bWasOpened);
    EXPECT_TRUE(Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE).empty());
}

// Hundreds of tournament tables named at once: opens are asked for only up to the limit, counting those asked for
// and not yet taken up; the others wait as records, and a place frees again once an ask is taken up or goes stale.
TEST_F(TablesManagerMessagesTest, HelloInitsPastTheLimitAskForNoMoreOpensThanThereArePlaces)
{
    const uint32_t nLimit = m_spManager->GetMaxAllowedOpenedTablesLimit();
    // With a limit of 0 the count below would hold without a single request being made.
    ASSERT_GT(nLimit, 0u);
    // All belong to tournament 8001 but have their own instance and table id, so none is taken for
    // a repetition of another.
    for (int i = 0; i < 300; ++i) {
        char sz[160];
        std::snprintf(sz, sizeof sz,
                      R"({"tags": ["hello", "init"], "payLoad": {"instance": "mt%05d", "tid": %d, "tabletype": 1,
                          "refid": 8001}})",
                      i, 9000 + i);
        Feed(sz);
    }
    EXPECT_EQ(Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE).size(), nLimit);
    bool bFound = false;
    GetRecord("mt00299", bFound);
    EXPECT_TRUE(bFound) << "the rest wait as records";
    // One ask taken up: it now loads, or was refused; either way it is no longer an ask.
    CKtvVariant open;
    // Names the instance and table of the first hello, so that the manager can match the opening
    // with its request.
    open.AddToMap("instance", CKtvVariant("mt00000"));
    open.AddToMap("mttTournamentId", CKtvVariant(8001));
    open.AddToMap("tableId", CKtvVariant(9000));
    m_spManager->OpenNewTable(Tables::TABLE_TYPE_MTT, open);
    Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE);
    // Its result is counted together with that of the hello after the wait: the two may bring one
    // request in all.
    Feed(R"({"tags": ["hello", "init"], "payLoad": {"instance": "mt10000", "tid": 1, "tabletype": 1, "refid": 8001}})");
    // Asks nobody took up free their places after a while.
    m_spClock->AdvanceMs(ktvpokerlib::CKtvPokerTablesManager::OPEN_ASKED_MAX_WAIT_NS / 1'000'000);
    Feed(R"({"tags": ["hello", "init"], "payLoad": {"instance": "mt10001", "tid": 2, "tabletype": 1, "refid": 8001}})");
    EXPECT_EQ(Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE).size(), 1u) << "the stale asks freed a place";
}

TEST_F(TablesManagerMessagesTest, LeaveForgetsTheRecordAndTellsTheOthers)
{
    Feed(R"({"tags": ["hello", "init"], "payLoad": {"instance": "cg0a0b0c", "tid": 5, "tabletype": 0}})");
    // Drains the messages of the hello, so the notice read below belongs to the leave.
    Ids();
    Feed(R"({"tags": ["leave", "ok"], "payLoad": {"instance": "cg0a0b0c"}})");
    bool bFound = true;
    GetRecord("cg0a0b0c", bFound);
    EXPECT_FALSE(bFound);
    const std::vector<CKtvVariant> vecLeft = Broadcasts(ids::ZRM_KTVPOKERLIB_TABLE_LEFT);
    ASSERT_EQ(vecLeft.size(), 1u);
    EXPECT_EQ(vecLeft[0], Json(R"({"instance": "cg0a0b0c"})"));
}

TEST_F(TablesManagerMessagesTest, RailInformationOpensTheTournamentOrTheRailedTable)
{
    struct SCase {
        const char* pszPayload;
        // Also picks which of the two lists the case compares; 0 means that both must be empty.
        int nOpen; // 0: nothing
        std::string strInstance;
    };
    // With "rail" false the instance is made from the tournament id alone, with true from both the
    // table and the tournament. A table id of 0, or a "rail" that is not a bool, asks for nothing.
    const SCase cases[] = {
        {R"({"rail": false, "tid": 501, "tourid": 9001, "tbotjid": "t501@game"})", ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE,
         "tt9001"},
        {R"({"rail": true, "tid": 501, "tourid": 9001, "tbotjid": "t501@game"})",
         ids::ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE,
         pokerapi::GenerateRailingTableInstanceId(501, 9001).c_str()},
        {R"({"rail": true, "tid": 0, "tourid": 9001})", 0, ""},
        {R"({"rail": "yes", "tid": 501, "tourid": 9001})", 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPayload);
        Ids();
        Feed(std::string(R"({"tags": ["getrailinfo", "ok"], "payLoad": )") + c.pszPayload + "}");
        // Collected once, because the two kinds of request are filtered from the same messages.
        const auto vecMessages = m_witness.Collect();
        const std::vector<CKtvVariant> vecMtt = Of(vecMessages, ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE);
        const std::vector<CKtvVariant> vecRail = Of(vecMessages, ids::ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE);
        const std::vector<CKtvVariant>& vecOpen = c.nOpen == ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE ? vecMtt : vecRail;
        if (c.nOpen == 0) {
            EXPECT_TRUE(vecMtt.empty() && vecRail.empty());
            continue;
        }
        ASSERT_EQ(vecOpen.size(), 1u);
        // The same instance is expected twice, as the one to resume and as the one to open.
        const std::string strExpected = R"({"mttTournamentId": 9001, "resumeInstance": ")" + c.strInstance +
                                        R"(", "instance": ")" + c.strInstance +
                                        R"(", "tableId": 501, "tableJid": "t501@game"})";
        EXPECT_EQ(vecOpen[0], Json(strExpected.c_str()));
    }
}

TEST_F(TablesManagerMessagesTest, ARailedEventAfterTheBuyInsOpensTheRailedTableWithIdsFromItsInstance)
{
    // The payload holds nothing but the instance, so the ids can come only from its name:
    // "rl501m9001" gives table 501 and tournament 9001.
    Feed(R"({"tags": ["rail", "ok"], "fromjid": "t501@game", "payLoad": {"instance": "rl501m9001"}})");
    EXPECT_TRUE(Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE).empty()) << "before the buy-ins answer";
    bool bFound = false;
    // Kind -1 marks a record made without the railed table being worked out; the same message
    // after the answer gives kind 4 and the ids.
    EXPECT_EQ(GetRecord("rl501m9001", bFound).nTableKind, -1) << "the rail answer's own record";
    Feed(R"({"tags": ["unrail", "ok"], "payLoad": {"instance": "rl501m9001"}})");
    GetRecord("rl501m9001", bFound);
    EXPECT_FALSE(bFound);

    // An answer without entries is enough to let later rail events open tables.
    Feed(BuyIns(""));
    Ids();
    Feed(R"({"tags": ["rail", "ok"], "fromjid": "t501@game", "payLoad": {"instance": "rl501m9001"}})");
    const Record_t record = GetRecord("rl501m9001", bFound);
    ASSERT_TRUE(bFound);
    EXPECT_EQ(record.nTableKind, 4);
    EXPECT_EQ(record.nTableId, 501u);
    EXPECT_EQ(record.nTournamentId, 9001u);
    EXPECT_EQ(record.strTableJid, "t501@game");
    const std::vector<CKtvVariant> vecRail = Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE);
    ASSERT_EQ(vecRail.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::Find(vecRail[0], "tableId")->AsUInt64(), 501u);
    EXPECT_EQ(ktvpokerlib::dbread::Find(vecRail[0], "instance")->AsString(), "rl501m9001");
}

TEST_F(TablesManagerMessagesTest, TheTopStackListKeepsPositiveNumericKeysAndReplacesTheLastAnswer)
{
    // "0", "x" and "-3" give no positive number and are dropped, while "7z" is read up to its
    // first letter and counts as 7.
    Feed(R"({"tags": ["gettopstacklist", "ok"],
             "payLoad": {"topstacklist": {"101": [5000, 4200, 3900], "0": [1], "x": [2], "-3": [3], "7z": [4]}}})");
    std::vector<int64_t> vecScores;
    ASSERT_TRUE(m_spManager->GetCashGameTopScores(101, vecScores));
    EXPECT_EQ(vecScores, (std::vector<int64_t>{5000, 4200, 3900}));
    ASSERT_TRUE(m_spManager->GetCashGameTopScores(7, vecScores)) << "the key's leading digits";
    EXPECT_EQ(vecScores, (std::vector<int64_t>{4}));
    EXPECT_FALSE(m_spManager->GetCashGameTopScores(0, vecScores));
    // 4294967293 is 2^32 - 3, the value that -3 would take if it were stored as an unsigned 32-bit
    // number.
    EXPECT_FALSE(m_spManager->GetCashGameTopScores(4294967293u, vecScores)) << "a negative key";
    EXPECT_EQ(Broadcasts(ids::ZRM_KTVPOKERLIB_HIGH_SCORES_UPDATED).size(), 1u);

    // The new list takes the place of the old one instead of being merged into it, so 101 is gone.
    Feed(R"({"tags": ["gettopstacklist", "ok"], "payLoad": {"topstacklist": {"102": [1]}}})");
    EXPECT_FALSE(m_spManager->GetCashGameTopScores(101, vecScores));
    Feed(R"({"tags": ["gettopstacklist", "ok"], "payLoad": {}})");
    EXPECT_TRUE(m_spManager->GetCashGameTopScores(102, vecScores)) << "an answer without a list changes nothing";
    // The earlier notice was drained above, so the one counted here belongs to the answer with
    // 102; the answer without a list sends none.
    EXPECT_EQ(Broadcasts(ids::ZRM_KTVPOKERLIB_HIGH_SCORES_UPDATED).size(), 1u);
}

TEST_F(TablesManagerMessagesTest, TheOperatorBlockAndMessagesWithASenderAreHandled)
{
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE, Json(R"({"block": true})"));
    EXPECT_TRUE(m_spManager->IsPriorityQueueActionBlocked());
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE, Json(R"({"block": 1})"));
    EXPECT_TRUE(m_spManager->IsPriorityQueueActionBlocked()) << "a block that is not a bool is ignored";
    // The block is still on at this point, so it is the disconnection that turns it off.
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_FALSE(m_spManager->IsPriorityQueueActionBlocked()) << "the block does not outlive the connection";
}

} // namespace
