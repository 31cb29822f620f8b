// The hand history: hands started by "init", street positions, the finished flag, the hundred-hand limit, stepping
// per table instance, the table modules' extras and records that readers hold while later messages arrive.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;
using Table = CKtvPokerDBHandHistoryTable;

namespace {

// Message("init", 5, "cg1") gives {"tags":["init"],"payLoad":{"hid":5,"p":["cg1",1]}}. pszExtra is
// put in unchanged behind payLoad as further top-level members, so it must be valid JSON without a
// leading comma.
CKtvObject Message(const char* pszKind, uint64_t nHandId, const char* pszInstance, const char* pszExtra = nullptr)
{
    std::string str = std::string("{\"tags\":[\"") + pszKind + "\"],\"payLoad\":{\"hid\":" + std::to_string(nHandId) +
                      ",\"p\":[\"" + pszInstance + "\",1]}" + (pszExtra ? std::string(",") + pszExtra : "") + "}";
    CKtvVariant value = Json(str.c_str());
    return CKtvObject(&value.AsMap());
}

// Leaves a hand with two messages, or with only its init and still running if bFinished is false.
void Hand(Table& table, uint64_t nHandId, const char* pszInstance, bool bFinished)
{
    table.AddHandMessage(Message("init", nHandId, pszInstance));
    if (bFinished)
        table.AddHandMessage(Message("finished", nHandId, pszInstance));
}

// The ids come in the table's own order, which the tests expect to be ascending. Running hands are
// not among them.
std::vector<uint64_t> StoredIds(Table& table)
{
    std::vector<uint64_t> vec;
    const CKtvVariant ids = table.GetStoredHandIds();
    for (const auto& spId : ids.AsVector())
        vec.push_back(spId->AsUInt64());
    return vec;
}

// The witness gathers the table's announcements. The tests call Collect both to count them and to
// discard those of earlier steps.
class HandHistoryTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    Table m_table;
    CBroadcastWitness m_witness;
};

TEST_F(HandHistoryTableTest, InitStartsAHandAndStreetsAreIndexed)
{
    // Only an init opens a hand, so a street for an unknown id is dropped and not kept for later.
    m_table.AddHandMessage(Message("flop", 5, "cg1"));
    EXPECT_FALSE(m_table.IsHandRecordExist(5, false)) << "before its init";
    // Each entry breaks one thing: tags missing, tags not an array, hid missing, p missing, p
    // without a usable name, p empty, tags empty. None may open hand 5.
    const char* const malformed[] = {R"({"payLoad":{"hid":5,"p":["cg1"]}})", R"({"tags":"init","payLoad":{"hid":5,"p":["cg1"]}})",
                                     R"({"tags":["init"],"payLoad":{"p":["cg1"]}})", R"({"tags":["init"],"payLoad":{"hid":5}})",
                                     R"({"tags":["init"],"payLoad":{"hid":5,"p":[""]}})", R"({"tags":["init"],"payLoad":{"hid":5,"p":[]}})",
                                     R"({"tags":[],"payLoad":{"hid":5,"p":["cg1"]}})"};
    for (const char* pszMessage : malformed) {
        CKtvVariant value = Json(pszMessage);
        m_table.AddHandMessage(CKtvObject(&value.AsMap()));
        EXPECT_FALSE(m_table.IsHandRecordExist(5, false)) << pszMessage;
    }
    // Dropped messages are not announced either; this covers the early flop as well as the
    // malformed ones.
    EXPECT_TRUE(m_witness.Collect().empty());

    // OnHandMessage is expected to store and announce just as AddHandMessage does. Hand 5 then
    // holds init at index 0, flop at 1, flop at 2 and turn at 3, with one announcement for each.
    m_table.OnHandMessage(Message("init", 5, "cg1"));
    m_table.AddHandMessage(Message("flop", 5, "cg1"));
    m_table.AddHandMessage(Message("flop", 5, "cg1"));
    m_table.AddHandMessage(Message("turn", 5, "cg1"));
    EXPECT_EQ(m_witness.Collect().size(), 4u);
    EXPECT_EQ(m_table.GetHandFlopIndex(5), 2) << "the later flop";
    EXPECT_EQ(m_table.GetHandTurnIndex(5), 3);
    // A held hand without the street gives -1, an unknown hand gives 0. The two cannot be confused
    // with a real street, because index 0 of a held hand is its init.
    EXPECT_EQ(m_table.GetHandRiverIndex(5), -1);
    EXPECT_EQ(m_table.GetHandFlopIndex(6), 0);
    EXPECT_EQ(m_table.GetHistoryLength(5), 4u);
    EXPECT_TRUE(m_table.IsHandRecordExist(5, false));
    // With true as second argument only a finished hand counts as existing. The record and the
    // list of stored ids follow the same rule, so this running hand appears in neither.
    EXPECT_FALSE(m_table.IsHandRecordExist(5, true));
    EXPECT_EQ(m_table.GetHandHistoryMessageData(5), nullptr) << "not finished";
    EXPECT_TRUE(StoredIds(m_table).empty());
    EXPECT_EQ(m_table.GetTableInstance(5), "cg1");
    EXPECT_EQ(m_table.GetTableInstance(6), "");
    CKtvVariant kind;
    // Index 3 is the last of the four messages; index 4 gives an empty object instead of an error.
    EXPECT_TRUE(m_table.GetHandMessage(5, 3).GetParameter("tags", kind));
    EXPECT_TRUE(m_table.GetHandMessage(5, 4).GetParameters().empty()) << "index equal to the count";
}

TEST_F(HandHistoryTableTest, TheHundredAndFirstHandDropsTheOldest)
{
    for (uint64_t nId = 1; nId <= 101; ++nId)
        Hand(m_table, nId, "cg1", true);
    // Hands 1 to 101 were added, one more than fit, so hand 1 went and the stored ids now begin
    // with 2.
    EXPECT_FALSE(m_table.IsHandRecordExist(1, false));
    EXPECT_EQ(StoredIds(m_table).size(), 100u);
    EXPECT_EQ(StoredIds(m_table).front(), 2u);
    ASSERT_NE(m_table.GetHandHistoryMessageData(101), nullptr);
    // The link to the previous hand is set in the record itself: 101 points to 100.
    EXPECT_EQ(m_table.GetHandHistoryMessageData(101)->m_ullPreviousHandId, 100u);
    // A hand older than all others is dropped at once.
    m_table.AddHandMessage(Message("init", 1, "cg1", R"("__zentrixData":{"background":3})"));
    // The table was full with 2 to 101. Age goes by id and not by arrival, so the new hand 1 is
    // itself the lowest of the 101 and goes at once. Its init carries module data, which must do
    // no harm when the hand is not kept.
    EXPECT_FALSE(m_table.IsHandRecordExist(1, false));
    EXPECT_EQ(StoredIds(m_table).size(), 100u);
}

TEST_F(HandHistoryTableTest, SteppingStaysOnOneInstanceAndSkipsRunningHands)
{
    Hand(m_table, 10, "cg1", true);
    Hand(m_table, 11, "cg2", true);
    // Hand 12 has no finished message, so stepping has to pass over it although it belongs to cg1.
    Hand(m_table, 12, "cg1", false);
    Hand(m_table, 13, "cg1", true);
    Hand(m_table, 14, "cg2", true);
    // From 10 the search passes 11, which is cg2, and 12, which is still running, and stops at 13.
    EXPECT_EQ(m_table.GetNextHandId(10), 13u);
    EXPECT_EQ(m_table.GetNextHandId(13), 0u) << "later hands of another instance do not count";
    EXPECT_EQ(m_table.GetPreviousHandId(13), 10u);
    EXPECT_EQ(m_table.GetPreviousHandId(10), 0u);
    EXPECT_EQ(m_table.GetPreviousHandId(14), 11u);
    // 0 stands for "no hand" in the answers. As a starting point, 0 and the unknown 99 both lead
    // nowhere.
    EXPECT_EQ(m_table.GetNextHandId(0), 0u);
    EXPECT_EQ(m_table.GetNextHandId(99), 0u);
    EXPECT_EQ(m_table.GetFirstHandIdByTableInstance("cg1"), 10u);
    EXPECT_EQ(m_table.GetLastHandIdByTableInstance("cg1"), 13u);
    EXPECT_EQ(m_table.GetLastHandIdByTableInstance("cg3"), 0u);
    // The list of stored ids covers both instances but leaves out the running hand 12.
    EXPECT_EQ(StoredIds(m_table), (std::vector<uint64_t>{10, 11, 13, 14}));
    m_table.Reset();
    EXPECT_TRUE(StoredIds(m_table).empty());
    Hand(m_table, 20, "cg1", true);
    // The reset also forgets which hand came last; otherwise 20 would point back to a hand that is
    // gone.
    EXPECT_EQ(m_table.GetHandHistoryMessageData(20)->m_ullPreviousHandId, 0u) << "the first since the reset";
}

TEST_F(HandHistoryTableTest, ExtrasOfTheInitMessage)
{
    // The module's data sits beside payLoad in the init message. Both hands also need their
    // finished message, since records are handed out for finished hands only.
    m_table.AddHandMessage(Message("init", 1, "sg1",
                                   R"("__zentrixData":{"background":2,"colorCodeTableBack":255,"colorCodeTableBackText":16,
        "prizePoolValue":5000,"prizeDistributionText":"1st","prizetype":2,"mainprizeCount":3})"));
    m_table.AddHandMessage(Message("finished", 1, "sg1"));
    m_table.AddHandMessage(
        Message("init", 2, "cg1", R"("__mttData":{"background":4,"mysteryProgressive":true,"bounties":[1,2]})"));
    m_table.AddHandMessage(Message("finished", 2, "cg1"));
    auto spZentrix = m_table.GetHandHistoryMessageData(1);
    auto spMtt = m_table.GetHandHistoryMessageData(2);
    ASSERT_TRUE(spZentrix && spMtt);
    EXPECT_EQ(spZentrix->m_iBackgroundId, 2);
    EXPECT_EQ(spZentrix->m_uTableBackColour, 255u);
    EXPECT_EQ(spZentrix->m_uTableBackTextColour, 16u);
    EXPECT_EQ(spZentrix->m_llPrizePool, 5000);
    EXPECT_EQ(spZentrix->m_strPrizeDistributionText, "1st");
    // Follows from prizetype 2 in the message; no field of the message says it directly.
    EXPECT_TRUE(spZentrix->m_bMainPrize);
    EXPECT_EQ(spZentrix->m_iMainPrizeCount, 3);
    EXPECT_EQ(spMtt->m_iBackgroundId, 4);
    EXPECT_TRUE(spMtt->m_bMysteryProgressive);
    EXPECT_EQ(spMtt->m_varBounties.GetSize(), 2u);
    // The second init names no mainprizeCount, so the count falls back to 1.
    EXPECT_EQ(spMtt->m_iMainPrizeCount, 1);

    // Three refusals: no data, hand id 0, and a hand the table does not hold.
    EXPECT_FALSE(m_table.AddBountyRevealMessage(2, CKtvVariant()));
    EXPECT_FALSE(m_table.AddBountyRevealMessage(0, Json("[1]")));
    EXPECT_FALSE(m_table.AddBountyRevealMessage(9, Json("[1]")));
    // Empties the witness, so that the check after the next call sees only what the reveal
    // announces, which must be nothing.
    m_witness.Collect();
    EXPECT_TRUE(m_table.AddBountyRevealMessage(2, Json(R"({"a":1})")));
    EXPECT_TRUE(m_witness.Collect().empty());
    // Asking again gives the record with the reveal, while spMtt, fetched earlier, still has none.
    // A change must therefore go into a new record and never into one a reader may hold.
    EXPECT_EQ(m_table.GetHandHistoryMessageData(2)->m_varBountyReveal.GetSize(), 1u);
    EXPECT_EQ(spMtt->m_varBountyReveal.GetSize(), 0u) << "the record handed out before stays as it was";
}

TEST_F(HandHistoryTableTest, RecordsHandedOutDoNotChange)
{
    Hand(m_table, 1, "cg1", true);
    auto spHeld = m_table.GetHandHistoryMessageData(1);
    ASSERT_NE(spHeld, nullptr);
    // A message after the finished one is still taken. The table now has three messages with the
    // river at index 2, while the held record stays at two messages and river index -1.
    m_table.AddHandMessage(Message("river", 1, "cg1"));
    EXPECT_EQ(spHeld->m_vecMessages.size(), 2u);
    EXPECT_EQ(spHeld->m_iRiverIndex, -1);
    EXPECT_EQ(m_table.GetHistoryLength(1), 3u);
    EXPECT_EQ(m_table.GetHandRiverIndex(1), 2);
    m_table.Reset();
    // The holder keeps the record alive, so Reset may drop the table's own hold on it without harm
    // to readers.
    EXPECT_EQ(spHeld->m_vecMessages.size(), 2u) << "valid after the reset";
}

TEST_F(HandHistoryTableTest, InterleavedHandsMatchAPlainModel)
{
    // Messages alternate between running hands, hands drop out at the limit and come back, and a reset falls in the
    // middle: every held hand must hold exactly the messages a plain map of hand ids to kinds says.
    std::map<uint64_t, std::vector<std::string>> mapModel;
    const char* const kinds[] = {"deal", "flop", "bet", "turn", "river", "finished"};
    // Sends a message to the table and applies the same rules to the model: only an init opens a
    // hand, later messages are appended, and above MAX_HANDS the lowest id goes. A std::map is
    // sorted by key, so begin() is that lowest id.
    auto Add = [&](const char* pszKind, uint64_t nHandId) {
        m_table.AddHandMessage(Message(pszKind, nHandId, "cg1"));
        // Has to be read before the operator[] below, which would create the entry.
        const bool bHeld = mapModel.count(nHandId) != 0;
        if (!bHeld && std::string(pszKind) != "init")
            return;
        mapModel[nHandId].push_back(pszKind);
        if (mapModel.size() > IKtvPokerDBHandHistoryTable::MAX_HANDS)
            mapModel.erase(mapModel.begin());
    };
    for (int nStep = 0; nStep < 600; ++nStep) {
        // Four steps share one hand: steps 0 to 3 use hand 10, step 599 uses hand 159.
        const uint64_t nHand = 10 + static_cast<uint64_t>(nStep / 4);
        // Each hand gets its init four times. The repeated ones must be appended like other
        // messages and must not start the hand over.
        Add("init", nHand);
        Add(kinds[nStep % 6], nHand);
        // Goes to an earlier hand, so that hands interleave. At the start this is hand 7, which
        // was never opened and must stay unknown.
        Add(kinds[(nStep + 1) % 6], nHand - 3);
        // Jumps between hands 10, 30, 50 and so on up to 130, some of them long begun, some not
        // opened yet and, after the reset, some forgotten.
        Add(kinds[(nStep + 2) % 6], 10 + static_cast<uint64_t>(nStep % 7) * 20);
        if (nStep == 300) {
            m_table.Reset();
            mapModel.clear();
        }
    }
    // The oldest hand is dropped, then a message for it arrives.
    const uint64_t nOldest = mapModel.begin()->first;
    Add("bet", nOldest);
    // New hands with higher ids push out the lowest one. With a limit of 100, the 26th init makes
    // 101 hands and hand 85 drops out, which ends the loop.
    for (uint64_t nNew = 5000; mapModel.count(nOldest) != 0; ++nNew)
        Add("init", nNew);
    // A late message must not bring the dropped hand back; the model ignores it in the same way.
    Add("bet", nOldest);
    for (const auto& [nHandId, vecKinds] : mapModel) {
        // Stops the test on a different length, because the loop below uses the model's indices on
        // the table.
        ASSERT_EQ(m_table.GetHistoryLength(nHandId), vecKinds.size()) << nHandId;
        for (size_t i = 0; i < vecKinds.size(); ++i) {
            CKtvVariant kind;
            m_table.GetHandMessage(nHandId, static_cast<uint32_t>(i)).GetParameter("tags", kind);
            EXPECT_EQ(kind.VectorAt(0)->ToString(), vecKinds[i]) << nHandId << " #" << i;
        }
    }
    EXPECT_FALSE(m_table.IsHandRecordExist(nOldest, false));
    // An upper bound is enough, since hands without a finished message are held but not listed
    // here.
    EXPECT_LE(StoredIds(m_table).size(), IKtvPokerDBHandHistoryTable::MAX_HANDS);
}

// Both readings of a message (the fast one and the plain one-search-per-name one) must keep and drop the same
// messages, announce them alike and leave the same hands behind.
TEST_F(HandHistoryTableTest, FastReadingMatchesThePlainReading)
{
    // Twelve top-level keys, with the two that matter at the end. The outer p and hid 9 are
    // decoys: the hand is the 3 inside payLoad.
    const std::string strManyTop = [] {
        std::string str = R"({"a1":1,"a2":2,"a3":3,"a4":4,"a5":5,"b1":1,"b2":2,"b3":3,"p":0,"hid":9,)";
        return str + R"("tags":["flop"],"payLoad":{"hid":3,"p":["cg3"]}})";
    }();
    // The same inside payLoad: eleven keys, hid and p last, and a tags entry that must not be
    // taken for the message's own.
    const std::string strManyPayload = [] {
        std::string str = R"({"tags":["turn"],"payLoad":{"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,)";
        return str + R"("tags":1,"hid":3,"p":["cg3"]}})";
    }();
    // The first cases open hands 1 to 3, so that later ones meet a held hand, where a wrong
    // reading changes an index or a length. Most of the rest are near misses: kinds and key names
    // off by one letter, in other case, too short or too long, values of the wrong type, and ids
    // given as string, map, fraction or boolean.
    const std::vector<std::string> vecCases = {
        R"({"tags":["init"],"payLoad":{"hid":1,"p":["cg1",1]}})",
        R"({"tags":["init"],"payLoad":{"hid":2,"p":["cg2"]},"__zentrixData":{"background":4,"prizetype":2}})",
        R"({"tags":["init"],"payLoad":{"hid":3,"p":["cg3"]},"__mttData":{"mysteryProgressive":true}})",
        R"({"tags":["flop"],"payLoad":{"hid":1,"p":["cg1"]}})",
        R"({"tags":["turn"],"payLoad":{"hid":1,"p":["cg1"]}})",
        R"({"tags":["river"],"payLoad":{"hid":2,"p":["cg2"]}})",
        R"({"tags":["finished"],"payLoad":{"hid":1,"p":["cg1"]}})",
        R"({"tags":["bet","flop"],"payLoad":{"hid":2,"p":["cg2"],"a":[1,2]}})",
        R"({"tags":["Flop"],"payLoad":{"hid":2,"p":["cg2"]}})",
        R"({"tags":["flop "],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["rivers"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["finishe"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["flow"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["turf"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["rivet"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["finishes"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["inix"],"payLoad":{"hid":6,"p":["cg6"]}})",
        R"({"tagz":["flop"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["flop"],"payLoaf":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["river"],"payLoad":{"hix":3,"hid":2,"p":["cg2"]}})",
        R"({"tags":[5],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":[],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tags":{"0":"flop"},"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tag":["flop"],"payLoad":{"hid":3,"p":["cg3"]}})",
        R"({"tagss":["flop"],"payload":{"hid":3,"p":["cg3"]}})",
        R"({"tags":["flop"],"payLoad":[1,2]})",
        R"({"tags":["flop"]})",
        R"({"tags":["river"],"payLoad":{"hid":"2","p":["cg2"]}})",
        R"({"tags":["river"],"payLoad":{"hid":{"x":2},"p":["cg2"]}})",
        R"({"tags":["river"],"payLoad":{"hi":2,"hidd":2,"P":["cg2"]}})",
        R"({"tags":["river"],"payLoad":{"hid":2,"pp":["cg2"]}})",
        R"({"tags":["river"],"payLoad":{"hid":2,"p":"cg2"}})",
        R"({"tags":["river"],"payLoad":{"hid":2,"p":[""]}})",
        R"({"tags":["river"],"payLoad":{"hid":2,"p":[]}})",
        R"({"tags":["init"],"payLoad":{"hid":4,"p":[44]}})",
        R"({"tags":["finished"],"payLoad":{"hid":4,"p":[44]}})",
        R"({"tags":["init"],"payLoad":{"hid":5,"p":[["cg5"]]}})",
        R"({"tags":["init"],"payLoad":{"hid":6.0,"p":["cg6"]}})",
        R"({"tags":["finished"],"payLoad":{"hid":true,"p":["cg1"]}})",
        strManyTop,
        strManyPayload,
    };
    // Puts what can be asked about hands 0 to 6 into one string, so that two tables compare in one
    // step and a failure prints both. Hand 9 appears in the cases only as a decoy and is left out.
    auto State = [](Table& table) {
        std::string str;
        for (uint64_t nId = 0; nId <= 6; ++nId) {
            str += std::to_string(nId) + ":" + std::to_string(table.GetHistoryLength(nId)) + "," +
                   std::to_string(table.GetHandFlopIndex(nId)) + "," + std::to_string(table.GetHandTurnIndex(nId)) +
                   "," + std::to_string(table.GetHandRiverIndex(nId)) + "," +
                   std::to_string(table.IsHandRecordExist(nId, true)) + "," + table.GetTableInstance(nId) + ";";
            // Only finished hands give a record, so the module data is compared for those alone.
            if (auto spRecord = table.GetHandHistoryMessageData(nId)) {
                str += std::to_string(spRecord->m_iBackgroundId) + "," + std::to_string(spRecord->m_iPrizeType) +
                       "," + std::to_string(spRecord->m_bMysteryProgressive) + ";";
            }
        }
        return str;
    };
    Table plainTable;
    Table fastTable;
    // Each case in order, then twice more in a scattered order, so that messages meet hands in other states.
    std::vector<size_t> vecOrder;
    // Round 1 visits (7i + 1) % 41, so 1, 8, 15 and so on; round 2 visits (9i + 2) % 41, so 2, 11,
    // 20. As 41 shares no factor with 7 or 9, each round meets every case once. A number of cases
    // divisible by 7 or 3 would make a round repeat some and miss others.
    for (size_t nRound = 0; nRound < 3; ++nRound) {
        for (size_t i = 0; i < vecCases.size(); ++i)
            vecOrder.push_back(nRound == 0 ? i : (i * (5 + 2 * nRound) + nRound) % vecCases.size());
    }
    m_witness.Collect();
    for (const size_t nCase : vecOrder) {
        CKtvVariant value = Json(vecCases[nCase].c_str());
        // Catches a typing error in a case, which both readings would otherwise drop alike and so
        // pass unnoticed.
        ASSERT_TRUE(value.GetType() == CKtvVariant::Type::MAP) << vecCases[nCase];
        const CKtvObject message(&value.AsMap());
        // The switch applies to the class and not to one table, so it is set anew before each of
        // the two calls.
        Table::UsePlainReading(true);
        plainTable.AddHandMessage(message);
        Table::UsePlainReading(false);
        // Collect also empties the witness, so the count after the next call belongs to the fast
        // table alone.
        const size_t nPlainAnnounced = m_witness.Collect().size();
        fastTable.AddHandMessage(message);
        EXPECT_EQ(m_witness.Collect().size(), nPlainAnnounced) << vecCases[nCase];
        // Ends the test at the first difference, because tables that have drifted apart would
        // differ in the following cases too.
        ASSERT_EQ(State(fastTable), State(plainTable)) << vecCases[nCase];
    }
    // The state string holds only counts and indices, so the stored messages themselves are
    // compared here.
    for (uint64_t nId = 0; nId <= 6; ++nId) {
        for (uint32_t i = 0; i < plainTable.GetHistoryLength(nId); ++i) {
            EXPECT_EQ(fastTable.GetHandMessage(nId, i).GetParameters(), plainTable.GetHandMessage(nId, i).GetParameters())
                << nId << " #" << i;
        }
    }
    // Two tables that dropped everything would match as well. Hand 1 gets init, flop, turn and
    // finished in the first round alone, so it must hold at least four messages.
    EXPECT_GT(plainTable.GetHistoryLength(1), 3u) << "the cases reach a hand";
}

} // namespace
