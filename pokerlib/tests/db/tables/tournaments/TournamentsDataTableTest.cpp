// The tournaments table: merging of server updates (rules, players, aliases, removal, tags, cancellation), the
// change notifications, the filtered lists and their eligibility tests, bounty levels, and readers holding copies
// while updates arrive.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubTokenData.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;
using TournamentsTable = CKtvPokerDBTournamentsDataTable;

namespace {

// Expected when the cancelled tournament held a registration of the player.
constexpr int CANCELLED_REGISTERED = IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED;
// Expected when the cancelled tournament held no registration: the id is that of the general data
// update, not one of its own.
constexpr int CANCELLED_OTHER = IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENTS_DATA_UPDATED;
constexpr int HERO_UPDATED = IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED;

// Token data whose country a test can change between two calls, which is how the eligibility test
// tells a fresh reading from a cached one.
class CCountryTokenData : public ktvpokertest::CStubTokenData {
public:
    TKtvString<char> GetCountry() override { return m_strCountry; }
    TKtvString<char> m_strCountry;
};

class CCountryDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Hands out the token table alone and answers false to any other id. The pointer goes through
    // the interface type before it becomes a void*, since the caller can only cast it back to that
    // interface.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) != 0)
            return false;
        *ppTable = static_cast<IKtvPokerTokenData*>(&m_token);
        return true;
    }
    // Held by value, so the pointer handed out above is good only while this database object
    // lives.
    CCountryTokenData m_token;
};

// Keeps the order of arrival and drops the payloads, so that one comparison checks how many
// messages came, which ones and in what order.
std::vector<int> Ids(const std::vector<ktvpokertest::CMessageRecorder::SMessage>& vec)
{
    std::vector<int> vecIds;
    for (const auto& message : vec)
        vecIds.push_back(message.id);
    return vecIds;
}

// Reads "trid" without a null check, so each record must carry it. A "rules" update stores the
// rules map alone, which is why the list tests repeat "trid" inside their rules.
std::vector<uint64_t> Trids(const std::vector<CKtvVariant>& vec)
{
    std::vector<uint64_t> vecIds;
    for (const CKtvVariant& record : vec)
        vecIds.push_back(record.GetFromMap("trid")->AsUInt64());
    return vecIds;
}

// Takes the alias from position 2 and needs every player array to have at least three positions; a
// list with short arrays such as [1,-1] must not be passed here.
std::vector<std::string> Aliases(const CKtvVariant& record)
{
    std::vector<std::string> vec;
    for (const auto& spPlayer : record.GetFromMap("players")->AsVector())
        vec.push_back(spPlayer->VectorAt(2)->ToString());
    return vec;
}

// GoogleTest builds a new fixture for every test, so the table starts empty each time. The witness
// gathers the broadcasts until a test collects them, so tests call Collect() to separate one
// step's messages from the next.
class TournamentsDataTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Sends the rules the way the server does, with the id in the wrapper. The stored record has a
    // "trid" only if pszRules itself contains one.
    void Rules(uint64_t nId, const char* pszRules)
    {
        CKtvVariant payload = Json(pszRules);
        CKtvVariant wrapper(CKtvVariant::VariantMap{});
        wrapper.AddToMap("trid", static_cast<unsigned long long>(nId));
        wrapper.AddToMap("rules", payload);
        m_table.Update(wrapper, "rules", 0.0);
    }
    // Uses EXPECT because GoogleTest's ASSERT macros need a function returning void. A missing
    // record therefore marks the test as failed but still returns an empty variant.
    CKtvVariant Record(uint64_t nId)
    {
        CKtvVariant record;
        EXPECT_TRUE(m_table.GetTournamentData(nId, record));
        return record;
    }
    TournamentsTable m_table;
    CBroadcastWitness m_witness;
};

// Covers a missing id, a zero id, ids of the wrong kind, and maps with too little in them. A map
// with a single entry counts as no content, be it the payload {"trid":7} or the rules
// {"tname":"A"}; hence the filler "x":1 in updates of other tests.
TEST_F(TournamentsDataTableTest, UpdatesWithoutIdOrContentChangeNothing)
{
    const struct {
        const char* pszPayload;
        const char* pszSub;
    } cases[] = {
        {R"({"tname":"A","buyIn":5})", "x"},      {R"({"trid":0,"tname":"A"})", "x"},
        {R"({"trid":[7],"tname":"A"})", "x"},      {R"({"trid":7})", "x"},
        {R"({"trid":7})", "removed"},              {R"({"trid":7,"rules":{"tname":"A"}})", "rules"},
        {R"({"trid":7,"rules":[1,2,3]})", "rules"}, {R"({"trid":{"a":1},"x":1})", "removed"},
    };
    for (const auto& c : cases) {
        // Without a subscription a wrongly accepted update could pass unannounced; with it, the
        // empty witness at the end shows that nothing was sent either.
        m_table.SubscribeTournamentUpdateMessageBroadcast(7);
        m_table.Update(Json(c.pszPayload), c.pszSub, 0.0);
        CKtvVariant record;
        EXPECT_FALSE(m_table.GetTournamentData(7, record)) << c.pszPayload;
        // Id 0 is looked up too, because an id that is absent or of the wrong kind could otherwise
        // end up stored under zero.
        EXPECT_FALSE(m_table.GetTournamentData(0, record)) << c.pszPayload;
    }
    EXPECT_TRUE(m_witness.Collect().empty());
}

// A value with its kinds and keys in order, to compare two tables' records exactly.
std::string Dump(const CKtvVariant& value)
{
    // The kind comes first so that values with the same text stay apart, for example the number 5
    // and the text "5".
    std::string str = std::to_string(static_cast<int>(value.GetType()));
    if (value.GetType() == CKtvVariant::Type::MAP) {
        str += "{";
        for (const auto& [strKey, spValue] : value.AsMap())
            str += strKey + "=" + (spValue ? Dump(*spValue) : std::string("null")) + ",";
        return str + "}";
    }
    if (value.GetType() == CKtvVariant::Type::VECTOR) {
        str += "[";
        for (const auto& spValue : value.AsVector())
            str += (spValue ? Dump(*spValue) : std::string("null")) + ",";
        return str + "]";
    }
    // A value of kind NONE is written as its kind alone; the others add their text after a colon.
    return value.GetType() == CKtvVariant::Type::NONE ? str : str + ":" + value.ToString();
}

// Random server-like maps: few names, so that updates meet the names records already hold, nested maps, and the
// names the table reads itself.
class CUpdateMaker {
public:
    // A fixed seed gives the same sequence in each run, so a failure reported with its step number
    // can be reproduced.
    explicit CUpdateMaker(unsigned nSeed) : m_rng(nSeed) {}
    // Returns 0 to n-1; n must be positive, since the remainder by zero is undefined. The
    // generator's raw output is fixed by the C++ standard, unlike the results of its
    // distributions, so the sequence is the same with any standard library.
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    CKtvVariant Scalar()
    {
        static const char* const TEXTS[] = {"MTT", "SNG", "CANCELLED", "pinned", "bounty", "", "RUNNING"};
        switch (Pick(4)) {
        case 0:
            return CKtvVariant(Pick(100));
        case 1:
            return CKtvVariant(Pick(3) == 0);
        case 2:
            // Quarters from 0 to 2.25 are exact in binary, so rounding cannot make two equal
            // values print differently.
            return CKtvVariant(static_cast<double>(Pick(10)) / 4);
        default:
            return CKtvVariant(TEXTS[Pick(7)]);
        }
    }
    // nEntries is an upper limit: a name may be drawn twice, and a map holds each key once. With 0
    // the result is an empty map, which the merges must cope with as well.
    CKtvVariant Map(int nDepth, int nEntries)
    {
        // The name with bytes above 0x7F checks that both merges order such keys alike, whether
        // char is signed or not. The names with leading underscores try the table's own markers.
        // Pick(15) below must follow the length of this array.
        static const char* const NAMES[] = {"a", "b", "buyIn", "tname", "nested", "structure", "z", "__marker",
                                            "tournamentType", "tournamentStatus", "tournamentTags", "\xc3\xa9t\xc3\xa9",
                                            "players", "replaceplayers", "__tagPinned"};
        CKtvVariant map(CKtvVariant::VariantMap{});
        for (int i = 0; i < nEntries; ++i) {
            // Three names in four come from the short array, so updates often hit keys already
            // stored; the rest are k0 to k39 and mostly add new ones.
            const std::string strName = Pick(4) == 0 ? "k" + std::to_string(Pick(40)) : NAMES[Pick(15)];
            map.AddToMap(strName.c_str(), Value(nDepth, strName));
        }
        return map;
    }

private:
    // Chooses the kind of value by name, so that the fields the table interprets usually have a
    // shape it can use, and sometimes one it must tolerate.
    CKtvVariant Value(int nDepth, const std::string& strName)
    {
        if (strName == "players") {
            // Player arrays of every length, aliases from a few, now and then a finished one (-2).
            CKtvVariant vec(CKtvVariant::VariantVector{});
            // Pick runs once, in the loop's start, so the list gets 0 to 5 players and may be
            // empty.
            for (int i = Pick(6); i > 0; --i) {
                CKtvVariant player(CKtvVariant::VariantVector{});
                player.AddToVector(Pick(100));
                player.AddToVector(Pick(5) == 0 ? -2 : -1);
                // Adds 0 to 3 texts after the two numbers, giving arrays of two to five positions.
                // Those of length two have no alias at position 2.
                for (int j = Pick(4); j > 0; --j)
                    player.AddToVector(("p" + std::to_string(Pick(8))).c_str());
                vec.AddToVector(player);
            }
            return vec;
        }
        // Any other name also gets a list one time in six, so merges meet lists where the record
        // holds a map or a scalar, and the reverse.
        if (strName == "tournamentTags" || (Pick(6) == 0)) {
            CKtvVariant vec(CKtvVariant::VariantVector{});
            for (int i = Pick(4); i > 0; --i)
                vec.AddToVector(Scalar());
            return vec;
        }
        // Now and then the type is a number instead of a text, so the comparison with "MTT" must
        // also work on a value of another kind.
        if (strName == "tournamentType")
            return Pick(4) == 0 ? CKtvVariant(5) : CKtvVariant(Pick(3) == 0 ? "SNG" : "MTT");
        // Each level passes on a smaller depth, which ends the recursion; at depth 0 only scalars
        // and lists are left.
        if (nDepth > 0 && Pick(3) == 0)
            return Map(nDepth - 1, Pick(5));
        return Scalar();
    }
    std::mt19937 m_rng;
};

// The fast merge (both maps walked side by side, texts compared in place) and the plain one (one search per key,
// texts compared through copies) must leave the same records and announce the same messages.
TEST_F(TournamentsDataTableTest, FastUpdatesMatchThePlainUpdates)
{
    // Runs the same 600 random updates through two tables, one per merge, and compares messages
    // and record after each step, so a difference shows up at the update that caused it.
    CUpdateMaker maker(20260101);
    TournamentsTable plainTable;
    m_witness.Collect();
    for (int nStep = 0; nStep < 600; ++nStep) {
        // Only ids 1 to 6 are used, so nearly every update meets a record built by earlier ones.
        // Zero is left out because the table ignores it.
        const uint64_t nId = 1 + static_cast<uint64_t>(maker.Pick(6));
        static const char* const SUB_KINDS[] = {"rules", "rules", "x", "removed", "players"};
        const char* pszSubKind = SUB_KINDS[maker.Pick(5)];
        // Mostly small updates of records of about twenty names, now and then a large one.
        CKtvVariant payload = maker.Map(2, maker.Pick(10) == 0 ? 40 : 1 + maker.Pick(8));
        // The maker never produces "trid" itself. For a "rules" update it stands both in the inner
        // map and in the wrapper.
        payload.AddToMap("trid", static_cast<unsigned long long>(nId));
        if (std::strcmp(pszSubKind, "rules") == 0) {
            CKtvVariant wrapper(CKtvVariant::VariantMap{});
            wrapper.AddToMap("trid", static_cast<unsigned long long>(nId));
            wrapper.AddToMap("rules", payload);
            payload = wrapper;
        }
        // The switch is static and so applies to both tables. It must be back to false before
        // m_table is updated, or the plain merge would be compared with itself.
        TournamentsTable::UsePlainUpdate(true);
        plainTable.Update(payload, pszSubKind, 0.0);
        TournamentsTable::UsePlainUpdate(false);
        // One witness hears both tables, so the plain table's messages are taken out before the
        // fast table runs.
        const std::vector<int> vecPlainIds = Ids(m_witness.Collect());
        m_table.Update(payload, pszSubKind, 0.0);
        ASSERT_EQ(Ids(m_witness.Collect()), vecPlainIds) << nStep << " " << Dump(payload);
        CKtvVariant plainRecord;
        CKtvVariant fastRecord;
        // The two results must agree even when both are false, as when the first update for an id
        // was one the table ignores.
        ASSERT_EQ(m_table.GetTournamentData(nId, fastRecord), plainTable.GetTournamentData(nId, plainRecord));
        ASSERT_EQ(Dump(fastRecord), Dump(plainRecord)) << nStep << " " << Dump(payload);
    }
    std::vector<CKtvVariant> vecPlain;
    std::vector<CKtvVariant> vecFast;
    // The records were compared step by step above; this adds that both tables let the same number
    // of tournaments through the list's tests.
    EXPECT_EQ(plainTable.GetMttValidList(CKtvVariant(), vecPlain), m_table.GetMttValidList(CKtvVariant(), vecFast));
}

// The map merge alone, over targets of every size against the source (each way of merging), targets that are not
// maps yet, and a map merged into itself.
TEST_F(TournamentsDataTableTest, FastMapMergeMatchesThePlainMerge)
{
    CUpdateMaker maker(77);
    for (int nCase = 0; nCase < 300; ++nCase) {
        // Sources ask for 0 to 11 entries and targets for 0 to 59, so the source may be empty,
        // much smaller than the target, about equal or larger.
        const CKtvVariant source = maker.Map(3, maker.Pick(12));
        // Of every ten cases one target has no kind yet and one is the number 3; in both the merge
        // has to deal with a target that is no map. The other eight are maps.
        CKtvVariant target = nCase % 10 == 0 ? CKtvVariant() : nCase % 10 == 1 ? CKtvVariant(3) : maker.Map(3, maker.Pick(60));
        // The copy is made before either merge, so both start from the same value. It also needs
        // the copy to stay unaffected when one of the two is changed.
        CKtvVariant plainTarget = target;
        TournamentsTable::UsePlainUpdate(true);
        m_table.UpdateMap(source, plainTarget);
        TournamentsTable::UsePlainUpdate(false);
        // Taken before the merge because the failure message is built afterwards, when the target
        // already holds the result.
        const std::string strTargetBefore = Dump(target);
        m_table.UpdateMap(source, target);
        ASSERT_EQ(Dump(target), Dump(plainTarget)) << Dump(source) << " into " << strTargetBefore;
    }
    // Source and target are one object here, so a merge that changes the target while walking the
    // source would be working on the map it is iterating.
    CKtvVariant self = maker.Map(3, 10);
    CKtvVariant plainSelf = self;
    TournamentsTable::UsePlainUpdate(true);
    m_table.UpdateMap(plainSelf, plainSelf);
    TournamentsTable::UsePlainUpdate(false);
    m_table.UpdateMap(self, self);
    EXPECT_EQ(Dump(self), Dump(plainSelf));
}

// The second update brings only "b":{"d":3} under "nested". The merge goes down level by level, so
// {"a":1,"b":{"c":2}} becomes {"a":1,"b":{"c":2,"d":3}} instead of being replaced.
TEST_F(TournamentsDataTableTest, RulesMergeRecursivelyAndServerMarkersAreIgnored)
{
    Rules(12, R"({"tname":"Sunday","tournamentType":"MTT","nested":{"a":1,"b":{"c":2}},"__registered":"x"})");
    CKtvVariant first = Record(12);
    EXPECT_FALSE(first.KeyExists("__registered")) << "markers are the table's own";
    EXPECT_FALSE(first.KeyExists("trid")) << "the rules map alone is stored";
    Rules(12, R"({"buyIn":1100,"nested":{"b":{"d":3}}})");
    CKtvVariant merged = Record(12);
    EXPECT_EQ(merged.GetFromMap("tname")->ToString(), "Sunday");
    EXPECT_EQ(merged.GetFromMap("buyIn")->AsInt64(), 1100);
    const CKtvVariant* pNested = merged.GetFromMap("nested");
    EXPECT_EQ(pNested->GetFromMap("a")->AsInt(), 1);
    EXPECT_EQ(pNested->GetFromMap("b")->GetFromMap("c")->AsInt(), 2);
    EXPECT_EQ(pNested->GetFromMap("b")->GetFromMap("d")->AsInt(), 3);
    // The copy handed out before the merge still shows the old nested map.
    EXPECT_FALSE(first.GetFromMap("nested")->GetFromMap("b")->KeyExists("d"));
    EXPECT_FALSE(first.KeyExists("buyIn"));

    // Without "rules" the payload itself is merged, "trid" included.
    m_table.Update(Json(R"({"trid":12,"tournamentStatus":"ON_BREAK"})"), "x", 0.0);
    EXPECT_EQ(Record(12).GetFromMap("tournamentStatus")->ToString(), "ON_BREAK");
    EXPECT_EQ(Record(12).GetFromMap("trid")->AsUInt64(), 12u);
}

TEST_F(TournamentsDataTableTest, PlayersMergeByAliasReplaceOrStartInArrivalOrder)
{
    // The first list is stored as it came.
    m_table.Update(Json(R"({"trid":3,"players":[[100,-1,"zed",0],[200,-1,"amy",0],[1,-1]]})"), "players", 0.0);
    // The array [1,-1] has no alias and still counts, since no merge has gone over the first list
    // yet.
    EXPECT_EQ(Record(3).GetFromMap("players")->GetSize(), 3u);
    CKtvVariant before = Record(3);
    // Merge: -2 removes, -1 replaces, new aliases join; the result is sorted by alias; short arrays are skipped.
    m_table.Update(Json(R"({"trid":3,"players":[[0,-2,"zed",0],[999,-1,"amy",0],[5,-1,"bob",1],[7],[8,-1]]})"),
                   "players", 0.0);
    CKtvVariant merged = Record(3);
    // Traced: zed is removed by -2, amy is replaced, bob joins, and [7] and [8,-1] are skipped for
    // lack of an alias. The stored [1,-1] goes as well, which leaves two players.
    EXPECT_EQ(Aliases(merged), (std::vector<std::string>{"amy", "bob"}));
    // The incoming array takes the place of the stored one as a whole, so amy's first number turns
    // from 200 into 999.
    EXPECT_EQ(merged.GetFromMap("players")->VectorAt(0)->VectorAt(0)->AsInt64(), 999);
    EXPECT_EQ(before.GetFromMap("players")->GetSize(), 3u) << "a copy handed out keeps its list";
    // "replaceplayers" takes the incoming list as it is.
    m_table.Update(Json(R"({"trid":3,"replaceplayers":true,"players":[[1,-1,"yan",0],[1,-1,"eve",0]]})"), "players",
                   0.0);
    // yan stays ahead of eve: a replacing list is not sorted, and amy and bob are gone although no
    // -2 named them.
    EXPECT_EQ(Aliases(Record(3)), (std::vector<std::string>{"yan", "eve"}));
}

// Many small merges into a large list, each checked against a plain model of the list (a map by alias): the one-pass
// merge of a sorted list must give what the map gives, number aliases and repeated aliases in one update included.
TEST_F(TournamentsDataTableTest, RepeatedSmallPlayerMergesMatchAPlainMapOfTheList)
{
    std::mt19937 random(7);
    // std::map keeps its keys in text order, which is the order the merged list must have; number
    // aliases such as 150 come before p7 because digits sort before letters.
    std::map<std::string, std::string> model; // alias -> the player's JSON
    // Writes a number alias without quotes, so it reaches the table as a JSON number and must be
    // ordered and matched by its text.
    auto player = [](const std::string& strAlias, int nFinished, int nChips, bool bNumber) {
        return "[" + std::to_string(nChips) + "," + std::to_string(nFinished) + "," +
               (bNumber ? strAlias : "\"" + strAlias + "\"") + ",0]";
    };
    for (int nRound = 0; nRound < 60; ++nRound) {
        std::string strList;
        // The first round builds a list from 300 entries; later rounds send 1 to 6 changes, which
        // keeps each update small against the list.
        const int nChanges = nRound == 0 ? 300 : 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < nChanges; ++i) {
            const bool bNumber = random() % 5 == 0;
            const std::string strAlias = bNumber ? std::to_string(100 + random() % 200)
                                                 : "p" + std::to_string(random() % 400);
            // The first round has no removals: its list is stored without a merge, so a -2 entry
            // would stay in the table while the model dropped it.
            const int nFinished = nRound > 0 && random() % 4 == 0 ? -2 : -1;
            const int nChips = static_cast<int>(random() % 10000);
            strList += (i ? "," : "") + player(strAlias, nFinished, nChips, bNumber);
            // The changes reach the model in the order of the update, so for a repeated alias the
            // last entry decides: p5 removed and then sent again stays in. Erasing an alias the
            // model lacks does nothing, and the table must treat it the same way.
            if (nFinished <= -2)
                model.erase(strAlias);
            else
                model[strAlias] = std::to_string(nChips);
        }
        if (nRound == 0) {
            // The first list is stored as it came; the first merge puts it in alias order.
            m_table.Update(Json((R"({"trid":40,"players":[)" + strList + "]}").c_str()), "players", 0.0);
            m_table.Update(Json(R"({"trid":40,"players":[]})"), "players", 0.0);
            // Repeated aliases of the first list: the map kept the last of each.
            continue;
        }
        m_table.Update(Json((R"({"trid":40,"players":[)" + strList + "]}").c_str()), "players", 0.0);
        const CKtvVariant record = Record(40);
        const auto& players = record.GetFromMap("players")->AsVector();
        // Must be an ASSERT: the loop below indexes players by the model's entries and would run
        // past the end if the list were shorter.
        ASSERT_EQ(players.size(), model.size()) << "round " << nRound;
        size_t i = 0;
        for (const auto& [strAlias, strChips] : model) {
            EXPECT_EQ(players[i]->VectorAt(2)->ToString(), strAlias) << "round " << nRound;
            EXPECT_EQ(std::to_string(players[i]->VectorAt(0)->AsInt64()), strChips) << strAlias;
            ++i;
        }
    }
}

// The list is stored as it came, so the positions are known: a short array at 0, ann with five
// positions at 1 and a second ann with four at 2. The search has to step over the first without
// reading its missing alias.
TEST_F(TournamentsDataTableTest, AliasChangeFindsTheAliasAtPositionTwoOfAnyLength)
{
    m_table.Update(Json(R"({"trid":4,"players":[[1,-1],[1,-1,"ann",0,{"mpko":{"level":1}}],[2,-1,"ann",0]]})"),
                   "players", 0.0);
    CKtvVariant before = Record(4);
    m_table.Update(Json(R"({"trid":4,"oldalias":"ann","newalias":"anna"})"), "updatealias", 0.0);
    CKtvVariant after = Record(4);
    const auto& players = after.GetFromMap("players")->AsVector();
    EXPECT_EQ(players[1]->VectorAt(2)->ToString(), "anna") << "a five-position array";
    EXPECT_EQ(players[2]->VectorAt(2)->ToString(), "ann") << "only the first match";
    EXPECT_EQ(after.GetFromMap("oldalias")->ToString(), "ann") << "the payload is merged too";
    // The alias changed inside nested arrays, so this shows that the change did not reach a copy
    // handed out earlier.
    EXPECT_EQ(before.GetFromMap("players")->VectorAt(1)->VectorAt(2)->ToString(), "ann");
    // Unknown alias or no players: nothing but the merge.
    m_table.Update(Json(R"({"trid":5,"oldalias":"x","newalias":"y"})"), "updatealias", 0.0);
    // Record() also requires that tournament 5 exists, so the merge created it while no player
    // list was made up for it.
    EXPECT_FALSE(Record(5).KeyExists("players"));
}

TEST_F(TournamentsDataTableTest, RemovalLeavesAPlaceholderAndDropsListeners)
{
    int nEvents = 0;
    uint64_t nSeen = 0;
    auto spListener = libzarn::CEventListener::Create(IKtvPokerDBTournamentsDataTable::EVENT_TOURNAMENT_DATA_UPDATED,
                                                      [&](libzarn::IEvent* pEvent) {
                                                          ++nEvents;
                                                          // The event carries a pointer to the id, so the
                                                          // value is copied while the event is being
                                                          // delivered.
                                                          nSeen = *static_cast<uint64_t*>(pEvent->GetUserData());
                                                      });
    m_table.ListenTournamentUpdate(13, spListener);
    m_table.SubscribeTournamentUpdateMessageBroadcast(13);
    // Subscriptions are counted: two made and one withdrawn leave one, so the updates below are
    // still broadcast, and once only.
    m_table.SubscribeTournamentUpdateMessageBroadcast(13);
    m_table.UnsubscribeTournamentUpdateMessageBroadcast(13);
    Rules(13, R"({"tname":"Big","tournamentType":"MTT"})");
    EXPECT_EQ(nEvents, 1);
    EXPECT_EQ(nSeen, 13u);
    EXPECT_EQ(Ids(m_witness.Collect()), std::vector<int>{HERO_UPDATED});
    EXPECT_EQ(m_table.GetValidMttsCount(CKtvVariant()), 1);

    // The extra "x" is needed, since a payload with "trid" alone is ignored even for a removal.
    m_table.Update(Json(R"({"trid":13,"x":1})"), "removed", 0.0);
    CKtvVariant placeholder = Record(13);
    EXPECT_EQ(placeholder.GetSize(), 2u);
    EXPECT_TRUE(placeholder.GetFromMap("removed")->AsBool());
    // The removal itself is still announced to the listener and the subscription; they are dropped
    // only after that.
    EXPECT_EQ(nEvents, 2);
    EXPECT_EQ(Ids(m_witness.Collect()), std::vector<int>{HERO_UPDATED});
    // The placeholder can be read by id but does not count as a valid tournament.
    EXPECT_EQ(m_table.GetValidMttsCount(CKtvVariant()), 0);
    // Listeners and the subscription went with the removal.
    Rules(13, R"({"tname":"Big","tournamentType":"MTT"})");
    EXPECT_EQ(nEvents, 2);
    EXPECT_TRUE(m_witness.Collect().empty());
    // A removal of an unknown tournament stores the placeholder.
    m_table.Update(Json(R"({"trid":14,"x":1})"), "removed", 0.0);
    EXPECT_EQ(Record(14).GetSize(), 2u);
}

// The markers follow the latest tag list. An update without "tournamentTags" leaves them alone,
// while one with a list sets those named and clears the rest, as when "pinned" is missing from the
// second list.
TEST_F(TournamentsDataTableTest, TagsSetAndClearMarkersOfMultiTableTournamentsOnly)
{
    Rules(1, R"({"tname":"A","tournamentType":"MTT","tournamentTags":["pinned","bounty"]})");
    EXPECT_TRUE(Record(1).KeyExists("__tagPinned"));
    EXPECT_TRUE(Record(1).KeyExists("__tagBounty"));
    Rules(1, R"({"buyIn":1,"time":5})");
    EXPECT_TRUE(Record(1).KeyExists("__tagPinned")) << "no tags: markers stay";
    Rules(1, R"({"buyIn":1,"tournamentTags":["bounty"]})");
    EXPECT_FALSE(Record(1).KeyExists("__tagPinned"));
    EXPECT_TRUE(Record(1).KeyExists("__tagBounty"));
    Rules(2, R"({"tname":"B","tournamentType":"SNG","tournamentTags":["pinned"]})");
    EXPECT_FALSE(Record(2).KeyExists("__tagPinned"));
}

TEST_F(TournamentsDataTableTest, CancellationIsAnnouncedOnceAndDropsTheRegistration)
{
    Rules(1, R"({"tname":"A","tournamentType":"MTT","tournamentStatus":"NOT_STARTED"})");
    Rules(2, R"({"tname":"B","tournamentType":"MTT","tournamentStatus":"NOT_STARTED"})");
    Rules(3, R"({"tname":"C","tournamentType":"SNG","tournamentStatus":"NOT_STARTED"})");
    m_table.HandleAddPlayer(Json(R"({"trid":1,"instance":"cg000001"})"), "ok");
    // Throws away whatever the setup sent, so that the next collection holds the cancellation's
    // messages alone.
    m_witness.Collect();
    // The "x" keeps the rules map from having a single entry, which the table would ignore.
    const char* pszCancel = R"({"tournamentStatus":"CANCELLED","x":1})";
    Rules(1, pszCancel);
    auto vec = m_witness.Collect();
    // Tournament 1 has a registration, so its cancellation goes out under the first id, with the
    // tournament's id as payload.
    ASSERT_EQ(Ids(vec), std::vector<int>{CANCELLED_REGISTERED});
    EXPECT_EQ(vec[0].payload.AsUInt64(), 1u);
    EXPECT_FALSE(Record(1).KeyExists("__registered"));
    TKtvString<char> strInstance;
    EXPECT_FALSE(m_table.GetRegistration(1, strInstance));
    // The status is already CANCELLED, and only the change to it is announced. The next two lines
    // add a tournament that is no MTT and one whose first record is already cancelled.
    Rules(1, pszCancel);
    Rules(3, pszCancel);
    Rules(9, R"({"tname":"N","tournamentType":"MTT","tournamentStatus":"CANCELLED"})");
    EXPECT_TRUE(m_witness.Collect().empty()) << "again, not an MTT, or not stored yet";
    Rules(2, pszCancel);
    EXPECT_EQ(Ids(m_witness.Collect()), std::vector<int>{CANCELLED_OTHER});
}

TEST_F(TournamentsDataTableTest, FiltersOfTheValidList)
{
    Rules(1, R"({"trid":1,"tname":"Sunday Major","tournamentType":"MTT","buyIn":100,"time":1000,
        "tournamentTags":["turbo","ko"]})");
    Rules(2, R"({"trid":2,"tname":"Daily","tournamentType":"MTT","buyIn":200,"time":2000})");
    // Tournaments 3, 4 and 5 must appear in no result: one has an empty name, one is an SNG and
    // one is cancelled. Two of them have a buyIn of 100, so the buyIn filter would show them if
    // they slipped through.
    Rules(3, R"({"trid":3,"tname":"","tournamentType":"MTT","buyIn":100})");
    Rules(4, R"({"trid":4,"tname":"Sng","tournamentType":"SNG","buyIn":100})");
    Rules(5, R"({"trid":5,"tname":"Gone","tournamentType":"MTT","tournamentStatus":"CANCELLED"})");
    m_table.HandleAddPlayer(Json(R"({"trid":2,"instance":"cg1"})"), "ok");
    // The leave names only the instance, so the table has to find the tournament through the
    // registration made just before. Tournament 2 afterwards matches both the registered and the
    // eliminated filter.
    m_table.HandleLeave(Json(R"({"instance":"cg1"})"), "ok");

    // What the cases fix: a name of two letters does not filter, a longer one matches anywhere and
    // ignores case; time bounds are inclusive and 0 means no bound; all tags asked for must be
    // present, in any order; an empty id list does not restrict, and an unknown id adds nothing.
    const struct {
        const char* pszFilter;
        std::vector<uint64_t> vecIds;
    } cases[] = {
        {"{}", {1, 2}},
        {R"({"tname":"su"})", {1, 2}},
        {R"({"tname":"SUN"})", {1}},
        {R"({"tname":"aIl"})", {2}},
        {R"({"buyIn":100})", {1}},
        {R"({"__registered":true})", {2}},
        {R"({"__registered":false})", {1}},
        {R"({"__eliminated":true})", {2}},
        {R"({"__eliminated":false})", {1}},
        {R"({"minStartTime":1000,"maxStartTime":1000})", {1}},
        {R"({"minStartTime":1001})", {2}},
        {R"({"maxStartTime":1999})", {1}},
        {R"({"minStartTime":0,"maxStartTime":0})", {1, 2}},
        {R"({"tags":["ko","turbo"]})", {1}},
        {R"({"tags":["ko","slow"]})", {}},
        {R"({"listTrIds":[2,7]})", {2}},
        {R"({"listTrIds":[]})", {1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<CKtvVariant> vec;
        EXPECT_EQ(m_table.GetMttValidList(Json(c.pszFilter), vec), static_cast<int32_t>(c.vecIds.size()))
            << c.pszFilter;
        EXPECT_EQ(Trids(vec), c.vecIds) << c.pszFilter;
        // The count comes from a separate method and has to apply the same tests as the list.
        EXPECT_EQ(m_table.GetValidMttsCount(Json(c.pszFilter)), static_cast<int32_t>(c.vecIds.size()));
    }
    // A record without "time" fails any time bound.
    Rules(6, R"({"trid":6,"tname":"Untimed","tournamentType":"MTT"})");
    // Tournaments 1 and 2 lie below the bound; the untimed one is left out, so the count stays 2.
    EXPECT_EQ(m_table.GetValidMttsCount(Json(R"({"maxStartTime":99999})")), 2);
}

TEST_F(TournamentsDataTableTest, PinnedTournamentsOpenForRegistrationAreSeparated)
{
    // All times are set relative to now and lie at least 60 away from it, so the time the test
    // takes does not move a tournament across a limit.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // Puts the id in the wrapper, where the update looks for it, and in the rules, where Trids()
    // needs it.
    auto Pinned = [&](uint64_t nId, const char* pszStatus, int64_t nStart, int64_t nOpens, int64_t nCloses) {
        CKtvVariant rules = Json(R"({"tournamentType":"MTT","tournamentTags":["pinned"]})");
        rules.AddToMap("trid", static_cast<unsigned long long>(nId));
        rules.AddToMap("tname", "P");
        rules.AddToMap("tournamentStatus", pszStatus);
        rules.AddToMap("time", static_cast<long long>(nStart));
        rules.AddToMap("registrationOpens", static_cast<long long>(nOpens));
        rules.AddToMap("registrationCloses", static_cast<long long>(nCloses));
        CKtvVariant payload(CKtvVariant::VariantMap{});
        payload.AddToMap("trid", static_cast<unsigned long long>(nId));
        payload.AddToMap("rules", rules);
        m_table.Update(payload, "rules", 0.0);
    };
    Pinned(1, "NOT_STARTED", nNow + 3600, nNow - 60, nNow + 3600);  // upcoming, registration open
    Pinned(2, "NOT_STARTED", nNow + 3600, nNow + 600, nNow + 3600); // registration not open yet
    Pinned(3, "RUNNING", nNow - 60, nNow - 600, nNow + 600);         // late registration
    Pinned(4, "ENDED", nNow - 60, nNow - 600, nNow + 600);
    Pinned(5, "RUNNING", nNow - 600, nNow - 6000, nNow - 60);       // registration closed
    Rules(6, R"({"trid":6,"tname":"Plain","tournamentType":"MTT"})");
    std::vector<CKtvVariant> vecRegular, vecPinned;
    // Here "__tagPinned" asks for the split and does not restrict the result: tournament 6 has no
    // such tag and still comes back in the regular list.
    m_table.GetMttValidListWithSeparatedPinned(Json(R"({"__tagPinned":true})"), vecRegular, vecPinned);
    // Only 1 and 3 are pinned, not ended and inside their registration period. Tournament 2 opens
    // later, 4 has ended and 5 has closed, so they go to the regular list with 6.
    EXPECT_EQ(Trids(vecPinned), (std::vector<uint64_t>{1, 3}));
    EXPECT_EQ(Trids(vecRegular), (std::vector<uint64_t>{2, 4, 5, 6}));
    vecRegular.clear();
    vecPinned.clear();
    m_table.GetMttValidListWithSeparatedPinned(CKtvVariant(), vecRegular, vecPinned);
    EXPECT_TRUE(vecPinned.empty()) << "no separation asked";
    EXPECT_EQ(vecRegular.size(), 6u);
}

TEST_F(TournamentsDataTableTest, EligibilityByCountryAndBrand)
{
    auto spDatabase = std::make_shared<CCountryDatabase>();
    // The test keeps its own pointer to the database so that it can change the country after the
    // factory has it.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvVariant record = Json(R"({"eligibleCountries":["DE","AT"]})");
    // A country that is not known yet lets the tournament pass and is not cached: the next call
    // already sees FR.
    EXPECT_TRUE(m_table.IsTournamentEligibleByCountry(record)) << "country still unknown";
    spDatabase->m_token.m_strCountry = "FR";
    EXPECT_FALSE(m_table.IsTournamentEligibleByCountry(record));
    spDatabase->m_token.m_strCountry = "DE";
    EXPECT_FALSE(m_table.IsTournamentEligibleByCountry(record)) << "the country is cached";
    // Reset() drops the cached FR, so the next call reads DE, which is on the list.
    m_table.Reset();
    EXPECT_TRUE(m_table.IsTournamentEligibleByCountry(record));
    // Country codes are compared with their case, so "de" does not admit DE. An empty or absent
    // list, below, admits every country.
    EXPECT_FALSE(m_table.IsTournamentEligibleByCountry(Json(R"({"eligibleCountries":["de"]})")));
    EXPECT_TRUE(m_table.IsTournamentEligibleByCountry(Json(R"({"eligibleCountries":[]})")));
    EXPECT_TRUE(m_table.IsTournamentEligibleByCountry(Json(R"({"x":1})")));
    // Takes the stub out of the factory, which is shared state, before the brand check and before
    // other tests run.
    CKtvPokerLibApplicationFactory::Reset();
    // Without the application object the partner id is empty: every brand list passes.
    EXPECT_TRUE(m_table.IsTournamentEligibleByBrand(Json(R"({"eligibleBrands":["other"]})")));
}

TEST_F(TournamentsDataTableTest, BountyLevelsAndJackpotKnockouts)
{
    m_table.Update(Json(R"({"trid":8,"topJPPKOLevel":3,"mysteryProgressive":false,"players":[
        [1,-1,"a",0,{"mpko":{"level":1}}],[1,-1,"b",0,{"mpko":{"level":3}}],[1,-1,"c",0,{"mpko":{"level":3}}],
        [1,4,"d",0,{"mpko":{"level":2}}],[1,-1,"e",0,{"mpko":{"level":4}}],[1,-1,"f",0,{"mpko":[1]}],
        [1,-1,"g",0],[1,-1,"h",0,{"mpko":{"level":0}}]]})"),
                   "players", 0.0);
    std::vector<int32_t> vecLevels;
    ASSERT_TRUE(m_table.GetNumberOfPlayersOnEachBountyLevelAsVector(8, vecLevels));
    // The entry at index level-1 counts the players on that level, up to topJPPKOLevel. Here a
    // gives 1 for level 1, and b and c give 2 for level 3. Left out are d, whose position 1 is 4,
    // e above the top level, h at level 0, f whose "mpko" is a list, and g without a fifth
    // position.
    EXPECT_EQ(vecLevels, (std::vector<int32_t>{1, 0, 2}));
    EXPECT_FALSE(m_table.GetNumberOfPlayersOnEachBountyLevelAsVector(99, vecLevels));
    // A counter for each of 2000000000 levels would take 8 GB at four bytes apiece, so such a top
    // level has to be refused before the vector is sized.
    m_table.Update(Json(R"({"trid":9,"topJPPKOLevel":2000000000,"players":[]})"), "x", 0.0);
    EXPECT_FALSE(m_table.GetNumberOfPlayersOnEachBountyLevelAsVector(9, vecLevels)) << "no unbounded allocation";

    EXPECT_FALSE(m_table.IsJPPKOTournament(8));
    m_table.Update(Json(R"({"trid":10,"mysteryProgressive":true})"), "x", 0.0);
    // The tag is in second place, so the whole list has to be searched. Either this tag or a true
    // "mysteryProgressive" is enough, while a false one, as in tournament 8, does not count.
    m_table.Update(Json(R"({"trid":11,"tournamentTags":["x","jppko"]})"), "x", 0.0);
    EXPECT_TRUE(m_table.IsJPPKOTournament(10));
    EXPECT_TRUE(m_table.IsJPPKOTournament(11));
    EXPECT_FALSE(m_table.IsJPPKOTournament(12));
}

TEST_F(TournamentsDataTableTest, ListenersMayReadAndResetDuringTheirEvent)
{
    CKtvVariant seen;
    auto spListener = libzarn::CEventListener::Create(IKtvPokerDBTournamentsDataTable::EVENT_TOURNAMENT_DATA_UPDATED,
                                                      [&](libzarn::IEvent*) {
                                                          // Calls back into the table from within its own
                                                          // event. A table that held a non-recursive lock
                                                          // while notifying would hang here.
                                                          m_table.GetTournamentData(1, seen);
                                                          // Clears the records and listeners while the table
                                                          // is still delivering to one, so the delivery must
                                                          // not depend on the stored list staying as it was.
                                                          m_table.Reset();
                                                      });
    m_table.ListenTournamentUpdate(1, spListener);
    m_table.Update(Json(R"({"trid":1,"tname":"A"})"), "removed", 0.0);
    // The listener already saw the placeholder, so the record is stored before the event is sent.
    // The copy in seen outlives the reset.
    EXPECT_TRUE(seen.KeyExists("removed"));
    CKtvVariant record;
    // Nothing is written back after the listener returns, or the record would reappear behind the
    // reset.
    EXPECT_FALSE(m_table.GetTournamentData(1, record));
}

TEST_F(TournamentsDataTableTest, ReadersHoldCopiesWhileUpdatesArrive)
{
    Rules(1, R"({"trid":1,"tname":"Live","tournamentType":"MTT","nested":{"a":{"b":1}}})");
    // Atomic because the readers poll it while this thread sets it; with a plain bool that would
    // be a data race.
    std::atomic<bool> bStop{false};
    std::vector<std::thread> vecReaders;
    for (int i = 0; i < 3; ++i) {
        // The readers capture locals by reference, so they must be joined before this function
        // ends.
        vecReaders.emplace_back([&] {
            while (!bStop.load()) {
                std::vector<CKtvVariant> vec;
                m_table.GetMttValidList(CKtvVariant(), vec);
                for (const CKtvVariant& record : vec) {
                    // Walk the nested maps of the copy while the writer merges.
                    for (const auto& [key, spValue] : record.AsMap())
                        if (spValue && spValue->GetType() == CKtvVariant::Type::MAP)
                            for (const auto& [key2, spInner] : spValue->AsMap())
                                (void)spInner->GetSize();
                }
                CKtvVariant record;
                m_table.GetTournamentData(1, record);
            }
        });
    }
    // No ASSERT may be used between starting the threads and joining them: it would return early,
    // and destroying a joinable std::thread ends the program.
    for (int i = 0; i < 2000; ++i) {
        CKtvVariant rules(CKtvVariant::VariantMap{});
        CKtvVariant inner(CKtvVariant::VariantMap{});
        inner.AddToMap("b", i);
        inner.AddToMap("c", i + 1);
        CKtvVariant nested(CKtvVariant::VariantMap{});
        nested.AddToMap("a", inner);
        rules.AddToMap("nested", nested);
        rules.AddToMap("buyIn", i);
        CKtvVariant payload(CKtvVariant::VariantMap{});
        payload.AddToMap("trid", 1);
        payload.AddToMap("rules", rules);
        m_table.Update(payload, "rules", 0.0);
        // Also has the player list rebuilt while the readers copy the same record: from the second
        // round on the merge replaces "a" and removes "b" through its -2.
        m_table.Update(Json(R"({"trid":1,"players":[[1,-1,"a",0],[1,-2,"b",0]]})"), "players", 0.0);
    }
    // Must come before the joins, since the readers loop until they see it.
    bStop.store(true);
    for (std::thread& reader : vecReaders)
        reader.join();
    // The last of the 2000 updates wrote i = 1999, so no update was lost to the concurrent
    // reading.
    EXPECT_EQ(Record(1).GetFromMap("nested")->GetFromMap("a")->GetFromMap("b")->AsInt(), 1999);
}

} // namespace
