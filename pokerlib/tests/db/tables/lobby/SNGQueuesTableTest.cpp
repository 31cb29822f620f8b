// Sit-and-go queue records (rules look-up, partial updates, sub-variants) and the queues table (updates, batches,
// announcements, queries, the launch promotion).

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

IKtvPokerDBSNGQueuesTable::VariantList Tags(const char* pszArray) { return Json(pszArray).AsVector(); }

TEST(SNGQueueRecordTest, GettersReadRulesWithoutFallingBack)
{
    CKtvPokerSNGQueueRecord record;
    EXPECT_EQ(record.GetId(), 0u);
    EXPECT_EQ(record.GetGame(), "");
    // Here "game" stands at the top level and not in "rules", which is what the GetGame check
    // below relies on.
    record.SetData(Json(R"({"sngid":5,"playing":2,"queued":1,"game":"Top","rules":{"buyIn":100,"ctrljid":"c@x",
        "levelLength":300,"levelTimeUnits":"seconds","minimumPlayers":6,"prizes":[50,30],"stack":1500,"minStack":10,
        "maxStack":-1,"maxMultiplier":1000.5,"tname":"Turbo","tournamentTags":["x","turbo"],"tournamentType":"sng",
        "type":"JPSNG","rake":7,"maximumExtraTimes":2}})"));
    EXPECT_EQ(record.GetId(), 5u);
    EXPECT_EQ(record.GetPlaying(), 2u);
    EXPECT_EQ(record.GetQueued(), 1u);
    EXPECT_EQ(record.GetBuyIn(), 100);
    EXPECT_EQ(record.GetCtrlJID(), "c@x");
    EXPECT_EQ(record.GetGame(), "") << "rules lack it: no falling back to the top level";
    EXPECT_EQ(record.GetLevelLength(), 300u);
    EXPECT_TRUE(record.IsLevelLengthInSeconds());
    EXPECT_EQ(record.GetMinimumPlayers(), 6u);
    EXPECT_EQ(record.GetPrizes().size(), 2u);
    EXPECT_EQ(record.GetStack(), 1500u);
    EXPECT_EQ(record.GetMinStack(), 10);
    EXPECT_EQ(record.GetMaxStack(), -1);
    EXPECT_FLOAT_EQ(record.GetMaxMultiplier(), 1000.5f);
    EXPECT_EQ(record.GetName(), "Turbo");
    EXPECT_EQ(record.GetTags().size(), 2u);
    // Two similar getters read different keys: GetType reads "tournamentType" and GetGameType
    // reads "type". The type filters and announcements of the queues table go by the latter.
    EXPECT_EQ(record.GetType(), "sng");
    EXPECT_EQ(record.GetGameType(), "JPSNG");
    EXPECT_EQ(record.GetRake(), 7);
    // One key gives both answers: a "maximumExtraTimes" of 2 turns the feature on and is its
    // number of attempts, and the 0 further down turns it off.
    EXPECT_TRUE(record.IsZentrixExtraFeatureSupported());
    EXPECT_EQ(record.GetZentrixExtraFeatureMaxAttempts(), 2);
    // The flag picks the level to search: true looks in "rules", false at the top level, where
    // "tname" is absent and a NONE variant comes back.
    EXPECT_EQ(record.GetValue("tname", true).ToString(), "Turbo");
    EXPECT_EQ(record.GetValue("tname", false).GetType(), CKtvVariant::Type::NONE);

    // Without "rules" (or with rules of another kind) every key comes from the top level.
    record.SetData(Json(R"({"sngid":6,"rules":[1],"game":"Omaha","levelTimeUnits":"Seconds","maximumExtraTimes":0})"));
    EXPECT_EQ(record.GetGame(), "Omaha");
    // The unit is compared with its case, so "Seconds" does not count as "seconds".
    EXPECT_FALSE(record.IsLevelLengthInSeconds());
    EXPECT_FALSE(record.IsZentrixExtraFeatureSupported());
    // Containers where scalars belong read as absent.
    record.SetData(Json(R"({"sngid":[6],"playing":{"a":1},"buyIn":[1],"tname":{"b":2},"prizes":5})"));
    EXPECT_EQ(record.GetId(), 0u);
    EXPECT_EQ(record.GetPlaying(), 0u);
    EXPECT_EQ(record.GetBuyIn(), 0);
    EXPECT_EQ(record.GetName(), "");
    EXPECT_TRUE(record.GetPrizes().empty());
}

TEST(SNGQueueRecordTest, SameQueueReplacesOnlyRulesAndCounts)
{
    CKtvPokerSNGQueueRecord record;
    record.SetData(Json(R"({"sngid":5,"extra":"kept","rules":{"buyIn":100}})"));
    record.SetData(Json(R"({"sngid":5,"queued":3,"extra":"ignored"})"));
    // The second message has no "rules", so the buy-in of 100 from the first one stays.
    EXPECT_EQ(record.GetBuyIn(), 100);
    EXPECT_EQ(record.GetQueued(), 3u);
    EXPECT_EQ(record.GetValue("extra", false).ToString(), "kept");

    // A reader's copy of the rules' elements is never changed by a later update.
    CKtvPokerSNGQueueRecord::TagList vecPrizes;
    record.SetData(Json(R"({"sngid":5,"rules":{"buyIn":200,"prizes":[1,2]}})"));
    vecPrizes = record.GetPrizes();
    record.SetData(Json(R"({"sngid":5,"rules":{"buyIn":300,"prizes":[9]}})"));
    // The list was taken at buy-in 200. The next update has to put new elements in place and leave
    // the old ones alone, or this reader would find its two prizes changed.
    ASSERT_EQ(vecPrizes.size(), 2u);
    EXPECT_EQ(vecPrizes[0]->AsInt(), 1);
    EXPECT_EQ(record.GetBuyIn(), 300);

    // Another id replaces every key.
    record.SetData(Json(R"({"sngid":7,"queued":1})"));
    // Queue 7 came without "rules". A buy-in of 300 here would be a leftover of queue 5.
    EXPECT_EQ(record.GetBuyIn(), 0);
    EXPECT_EQ(record.GetValue("extra", false).GetType(), CKtvVariant::Type::NONE);
    // SetValue copies only a key the source has.
    record.SetValue("playing", Json(R"({"queued":9})"));
    EXPECT_EQ(record.GetPlaying(), 0u);
    record.SetValue("playing", Json(R"({"playing":4})"));
    EXPECT_EQ(record.GetPlaying(), 4u);
}

TEST(SNGQueueRecordTest, SubVariantIsTheFirstConfiguredTagTheQueueCarries)
{
    CKtvPokerSNGQueueRecord record;
    record.UpdateSubVariants(Tags(R"(["a"])"));
    EXPECT_EQ(record.GetGameSubVariant(), "") << "no tags: nothing changes";
    record.SetData(Json(R"({"sngid":1,"rules":{"tournamentTags":["x","b","a"]}})"));
    // The queue lists its tags as x, b, a and the configuration as a, b. The configured order
    // decides, so "a" wins although the queue names "b" first.
    record.UpdateSubVariants(Tags(R"(["a","b"])"));
    EXPECT_EQ(record.GetGameSubVariant(), "a");
    auto vecRest = record.GetTagsNoSubVariant();
    // The one tag chosen as the sub-variant is taken out. "b" is configured too, yet it stays
    // among the rest.
    ASSERT_EQ(vecRest.size(), 2u);
    EXPECT_EQ(vecRest[0]->ToString(), "x");
    EXPECT_EQ(vecRest[1]->ToString(), "b");
    // No configured tag among the queue's: all tags kept, the previous sub-variant stays.
    record.UpdateSubVariants(Tags(R"(["z"])"));
    EXPECT_EQ(record.GetGameSubVariant(), "a");
    EXPECT_EQ(record.GetTagsNoSubVariant().size(), 3u);
    EXPECT_EQ(record.GetTags().size(), 3u) << "the stored tags are untouched";
}

// A launch promotion that records what it is told.
class CLaunchPromo : public IKtvPokerDBZentrixLaunchPromoTable {
public:
    bool IsActive() override { return bActive; }
    // Ids are kept in order of arrival and with repeats, so a test can tell one notification from
    // two.
    void NotifyZentrixGameUpdateReceived(uint32_t uId) override { vecNotified.push_back(uId); }
    int GetPromoPriority() override { return DEFAULT_PROMOTION_PRIORITY; }
    // Returned by reference, so the string has to be a member that outlives the call.
    const TKtvString<char>& GetPromoServerId() override { return strId; }
    int64_t GetProgressData() override { return -1; }
    uint64_t GetPromotionExpireDate() override { return 0; }
    RecordPtr GetPromotionDataBySngId(int) override { return nullptr; }
    RecordPtr GetActiveJPGameData() override { return nullptr; }
    int GetActiveJPGameId() override { return 0; }
    void GetPromotionRecords(std::vector<RecordPtr>&) override {}
    bool IsMystery() override { return false; }
    bool IsTimeBased() override { return false; }
    uint64_t GetNextRoundStartsTime() override { return 0; }
    RecordPtr GetNextAvailableTimeBasedJPGameData() override { return nullptr; }
    TKtvString<char> strId = PROMO_SERVER_ID;
    bool bActive = true;
    std::vector<uint32_t> vecNotified;
};

class CPromoDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // The pointer goes out through a void**, so the cast to the interface comes first: the caller
    // will read the address as that interface and not as CLaunchPromo.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // A null id is turned away before strcmp, which must not be given a null pointer. An id
        // other than the promotion's answers false and leaves the output unwritten.
        if (!pszIID || std::strcmp(pszIID, IKtvPokerDBZentrixLaunchPromoTable::IID) != 0)
            return false;
        *ppTable = static_cast<IKtvPokerDBZentrixLaunchPromoTable*>(&promo);
        return true;
    }
    CLaunchPromo promo;
};

class SNGQueuesTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_table.SetBroadcastSNGUpdateMessageId(108696);
        m_table.SetBroadcastJPSNGUpdateMessageId(108697);
        m_table.SetBroadcastGameRulesUpdatedMessageId(108737);
        m_table.SetBroadcastGameRemovedMessageId(108738);
        m_table.SetBroadcastSNGBatchUpdateMessageId(108757);
        m_table.SetBroadcastJPSNGBatchUpdateMessageId(108758);
        m_table.Configure(Json(R"({"zentrixSubVariantsTags":["turbo","hyper"]})"));
    }
    // (id, payload id) of every announcement.
    std::vector<std::pair<int, int>> Announced()
    {
        // Collect empties the witness, so a call returns what was announced since the previous
        // one. An announcement without a payload, as batches send, is shown as -1.
        std::vector<std::pair<int, int>> vec;
        for (const auto& message : m_witness.Collect())
            vec.emplace_back(message.id, message.payload.GetType() == CKtvVariant::Type::NONE
                                             ? -1
                                             : static_cast<int>(message.payload.AsUInt()));
        return vec;
    }
    void Batch(const char* pszGames) { m_table.UpdateBatch(Json((std::string(R"({"games":)") + pszGames + "}").c_str())); }

    // Members are built from the top down and destroyed in reverse. The thread scope therefore
    // surrounds the table's whole life, and the database exists before the table is given its
    // address.
    const CKtvPokerDBThread::CScope m_dbThread;
    CPromoDatabase m_db;
    CKtvPokerDBSNGQueuesTable m_table{&m_db};
    CBroadcastWitness m_witness;
};

using Announcements = std::vector<std::pair<int, int>>;

TEST_F(SNGQueuesTableTest, UpdatesAnnounceInOrder)
{
    m_table.Update(Json(R"({"sngid":9,"rules":{"type":"JPSNG","tournamentTags":["x","turbo"]}})"), "rules");
    // A "rules" update of a jackpot queue sends two messages, first the one for the rules and then
    // the jackpot update.
    EXPECT_EQ(Announced(), (Announcements{{108737, 9}, {108697, 9}}));
    ASSERT_TRUE(m_table.GetQueueById(9));
    EXPECT_EQ(m_table.GetQueueById(9)->GetGameSubVariant(), "turbo");
    EXPECT_EQ(m_db.promo.vecNotified, (std::vector<uint32_t>{9}));

    m_table.Update(Json(R"({"sngid":4,"rules":{"type":"SNG"}})"), "players");
    EXPECT_EQ(Announced(), (Announcements{{108696, 4}}));
    auto spHeld = m_table.GetQueueById(4);
    m_table.Update(Json(R"({"sngid":4})"), "removed");
    EXPECT_EQ(Announced(), (Announcements{{108738, 4}, {108696, 4}}));
    EXPECT_FALSE(m_table.IsQueueByIdExist(4));
    EXPECT_EQ(spHeld->GetGameType(), "SNG") << "a reader's record outlives its removal";
    m_table.Update(Json(R"({"sngid":4})"), "removed");
    EXPECT_EQ(Announced(), (Announcements{{108696, 4}})) << "a queue not held only announces";

    // A jackpot removal tells the promotion; an inactive promotion is not told.
    m_db.promo.bActive = false;
    m_table.Update(Json(R"({"sngid":9,"queued":3})"), "players");
    // The size is still 1: neither the inactive promotion nor the sit-and-go queue 4 above has
    // added an entry.
    EXPECT_EQ(m_db.promo.vecNotified.size(), 1u);
    m_db.promo.bActive = true;
    m_table.Update(Json(R"({"sngid":9})"), "removed");
    // The removal message carries no type. Queue 9 is known as a jackpot queue from its stored
    // rules, so the type has to be read before the record is dropped.
    EXPECT_EQ(m_db.promo.vecNotified, (std::vector<uint32_t>{9, 9}));
    // Drops the announcements of the two jackpot changes, so the check below sees the malformed
    // messages alone.
    m_witness.Collect();

    // No id, or an id of the wrong kind: nothing.
    m_table.Update(Json(R"({"sngId":3})"), "rules");
    m_table.Update(Json(R"({"sngid":{"a":1}})"), "rules");
    m_table.Update(Json(R"([1])"), "rules");
    // A single update wants the key "sngid". The camel-case "sngId" of the first message, which a
    // batch would accept, counts as no id here.
    EXPECT_TRUE(Announced().empty());
    // An unusable id must not turn into a record under 0.
    EXPECT_FALSE(m_table.IsQueueByIdExist(0));
}

TEST_F(SNGQueuesTableTest, BatchesAnnounceByTheirLastEntry)
{
    Batch(R"([{"sngId":1,"rules":{"type":"SNG"}},{"sngId":2,"rules":{"type":"JPSNG","tournamentTags":["hyper"]}}])");
    // One message stands for the whole batch and has no payload. Queue 2 comes last and is a
    // jackpot queue, so the jackpot id is used.
    EXPECT_EQ(Announced(), (Announcements{{108758, -1}}));
    ASSERT_TRUE(m_table.GetQueueById(2));
    EXPECT_EQ(m_table.GetQueueById(2)->GetId(), 2u) << "camel-case ids are stored as \"sngid\"";
    EXPECT_EQ(m_table.GetQueueById(2)->GetGameSubVariant(), "hyper");
    // The same two queues in reverse order end with the sit-and-go, so the other id goes out. The
    // lower-case key works in batches as well.
    Batch(R"([{"sngid":2,"rules":{"type":"JPSNG"}},{"sngid":1,"rules":{"type":"SNG"}}])");
    EXPECT_EQ(Announced(), (Announcements{{108757, -1}}));
    Batch(R"([{"none":1},5,{"sngId":[1]}])");
    EXPECT_EQ(Announced(), (Announcements{{108757, -1}})) << "no entry had an id";
    // In contrast to the list of unusable entries above, an empty list, a value that is no map and
    // a missing "games" key send nothing.
    Batch("[]");
    Batch("5");
    m_table.UpdateBatch(Json(R"({"other":[]})"));
    EXPECT_TRUE(Announced().empty());
    EXPECT_TRUE(m_db.promo.vecNotified.empty()) << "batches never tell the promotion";
    EXPECT_TRUE(m_table.IsQueueByIdExist(1)) << "a batch only adds and changes";
}

TEST_F(SNGQueuesTableTest, BatchLeavesTheMessageUnchanged)
{
    CKtvVariant payload = Json(R"({"games":[{"sngId":3,"rules":{"type":"SNG"}}]})");
    m_table.UpdateBatch(payload);
    // The table adds "sngid" to what it stores. It has to do so on its own copy, because the
    // caller still holds this payload.
    EXPECT_FALSE(payload.GetFromMap("games")->VectorAt(0)->KeyExists("sngid"));
    EXPECT_EQ(m_table.GetQueueById(3)->GetId(), 3u);
}

TEST_F(SNGQueuesTableTest, QueriesFilterAndSortStably)
{
    // Buy-ins of 100 (queues 2, 3, 4) and 300 (queues 1, 5) give ties to sort. Queue 4 has no
    // tags, and queues 2, 3 and 5 are the jackpot ones.
    Batch(R"([
        {"sngid":1,"rules":{"type":"SNG","game":"HoldEm","buyIn":300,"minimumPlayers":6,"tournamentTags":["a","b"]}},
        {"sngid":2,"rules":{"type":"JPSNG","game":"Omaha","buyIn":100,"minimumPlayers":3,"tournamentTags":["a"]}},
        {"sngid":3,"rules":{"type":"JPSNG","game":"HoldEm","buyIn":100,"minimumPlayers":3,"tournamentTags":["b"]}},
        {"sngid":4,"rules":{"type":"SNG","game":"HoldEm","buyIn":100,"minimumPlayers":6}},
        {"sngid":5,"rules":{"type":"JPSNG","game":"Omaha","buyIn":300,"minimumPlayers":3,"tournamentTags":["a","c"]}}
    ])");
    // The call's parentheses shield the commas of a braced list, which EXPECT_EQ would otherwise
    // take as separators between macro arguments.
    auto ids = [](std::vector<int> v) { return v; };
    // Sorting is by buy-in and ties keep id order: 2, 3, 4 at 100, then 1, 5 at 300. Without the
    // flag the order is by id.
    EXPECT_EQ(m_table.GetIds("", "", 0, {}, true), ids({2, 3, 4, 1, 5}));
    EXPECT_EQ(m_table.GetIds("", "", 0, {}, false), ids({1, 2, 3, 4, 5}));
    EXPECT_EQ(m_table.GetIds("JPSNG", "", 0, Tags(R"(["a"])"), false), ids({2, 5}));
    // The third argument asks for 6 minimum players, where 0 means no such filter. Queues 1 and 4
    // fit, and the cheaper 4 comes first.
    EXPECT_EQ(m_table.GetIds("", "HoldEm", 6, {}, true), ids({4, 1}));
    // All the tags asked for must be present: queues 2, 3 and 5 carry one of the two, and queue 1
    // carries both.
    EXPECT_EQ(m_table.GetIds("", "", 0, Tags(R"(["a","b"])"), false), ids({1}));
    auto vecRecords = m_table.GetFilteredGamesList("JPSNG", "", 3);
    ASSERT_EQ(vecRecords.size(), 3u);
    EXPECT_EQ(vecRecords[0]->GetId(), 2u);
    EXPECT_EQ(vecRecords[1]->GetId(), 3u);
    EXPECT_EQ(vecRecords[2]->GetId(), 5u);
    EXPECT_EQ(m_table.GetJPSNGIds("Omaha", {}), ids({2, 5}));
    EXPECT_EQ(m_table.GetJPSNGCountByFilter("", Tags(R"(["b"])")), 1);
    // The types come in the order in which the queues are met, 2 with Omaha and 3 with HoldEm, and
    // queue 5 adds no second Omaha.
    EXPECT_EQ(m_table.GetJPSNGGameTypes(), (std::vector<TKtvString<char>>{"Omaha", "HoldEm"}));
    EXPECT_TRUE(m_table.IsQueuesByTagsExist(Tags(R"(["c"])"), "JPSNG"));
    EXPECT_FALSE(m_table.IsQueuesByTagsExist(Tags(R"(["c"])"), "SNG"));
    // An empty tag list asks for no tag, so a queue of the right type is enough. No queue here is
    // of type "MTT".
    EXPECT_TRUE(m_table.IsQueuesByTagsExist(Tags("[]"), "SNG"));
    EXPECT_FALSE(m_table.IsQueuesByTagsExist(Tags("[]"), "MTT"));
    ASSERT_TRUE(m_table.GetQueueByBuyInValue(300, ""));
    EXPECT_EQ(m_table.GetQueueByBuyInValue(300, "")->GetId(), 5u) << "jackpot queues only";
    // The one HoldEm queue at 300 is queue 1, a sit-and-go, so nothing is found.
    EXPECT_FALSE(m_table.GetQueueByBuyInValue(300, "HoldEm"));

    std::vector<uint32_t> vecOut{9};
    m_table.GetGameIdsByBuyInAndTags(vecOut, "JPSNG", 100, Tags("[]"));
    EXPECT_EQ(vecOut, (std::vector<uint32_t>{9})) << "no tags appends nothing";
    // Queue 3 joins the 9 that was already there, and the whole list ends up sorted, the caller's
    // part included.
    m_table.GetGameIdsByBuyInAndTags(vecOut, "JPSNG", 100, Tags(R"(["b"])"));
    m_table.GetGameIdsByBuyInAndTags(vecOut, "", 100, Tags(R"(["b"])"));
    EXPECT_EQ(vecOut, (std::vector<uint32_t>{3, 9})) << "sorted; an empty type matches only an empty type";
    std::vector<IKtvPokerDBSNGQueuesTable::RecordPtr> vecFound;
    // A buy-in of 0 matches both 100 and 300 here, which gives queues 2 and 5.
    m_table.GetGamesRecordsByBuyInAndTags(vecFound, "JPSNG", 0, {"a"});
    ASSERT_EQ(vecFound.size(), 2u);
    EXPECT_EQ(vecFound[1]->GetId(), 5u);
    m_table.GetGamesRecordsByBuyInAndTags(vecFound, "JPSNG", 100, {});
    EXPECT_EQ(vecFound.size(), 2u);

    // Equal buy-ins keep id order after the same batch again.
    Batch(R"([{"sngid":4,"rules":{"type":"SNG","game":"HoldEm","buyIn":100}},{"sngid":3,"rules":{"type":"JPSNG",
        "game":"HoldEm","buyIn":100}}])");
    // The batch names 4 before 3. The tie still goes by id and not by the latest change.
    EXPECT_EQ(m_table.GetIds("", "", 0, {}, true), ids({2, 3, 4, 1, 5}));
}

TEST_F(SNGQueuesTableTest, ResetDropsQueuesAndKeepsTheTags)
{
    Batch(R"([{"sngid":1,"rules":{"type":"JPSNG"}}])");
    m_witness.Collect();
    m_table.Reset();
    EXPECT_FALSE(m_table.IsQueueByIdExist(1));
    EXPECT_TRUE(Announced().empty());
    m_table.Update(Json(R"({"sngid":2,"rules":{"type":"JPSNG","tournamentTags":["hyper"]}})"), "rules");
    EXPECT_EQ(m_table.GetQueueById(2)->GetGameSubVariant(), "hyper");
    // A configuration block without the tags leaves them.
    m_table.Configure(Json(R"({"zentrixSubVariantsTags":"turbo"})"));
    // The tags arrived as plain text and not as a list, so the earlier list with "turbo" still
    // holds.
    m_table.Update(Json(R"({"sngid":3,"rules":{"type":"JPSNG","tournamentTags":["turbo"]}})"), "rules");
    EXPECT_EQ(m_table.GetQueueById(3)->GetGameSubVariant(), "turbo");
}

TEST(SNGQueuesTableOwnerless, NoOwnerNoPromotion)
{
    // No database is given, so there is no promotion to look up. The jackpot queue has to be
    // stored all the same.
    CKtvPokerDBSNGQueuesTable table;
    table.Update(Json(R"({"sngid":9,"rules":{"type":"JPSNG"}})"), "rules");
    EXPECT_TRUE(table.IsQueueByIdExist(9));
}

} // namespace
