// The cash games: full lists, pool counts, the filtered lists and the games a ticket covers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// The fixture gives the table one id for list updates and another for pool updates, so a test can
// tell from the id alone which of the two was announced. The tests feed JSON text through Update
// and UpdatePool, read the outcome back through lookups and filtered lists, and check
// announcements through the witness. Collect hands over the messages gathered since the previous
// call, so a test calls it after its preparation to start the next check from nothing.
constexpr int LIST_ID = 108713;
constexpr int POOL_ID = 108714;

// A list entry: id, name, variant, game, type, blinds, buy-ins, flags.
std::string Game(int nId, const char* pszVariant, const char* pszGame, const char* pszType, int nSmall, int nMinBuyIn,
                 int nFlags, const char* pszName = "g")
{
    // The big blind is twice the small one and the largest buy-in five times the smallest: a small
    // blind of 5 and a buy-in of 100 give 5, 10, 100, 500. Texts go in without escaping, so a
    // quote or backslash in one would break the JSON.
    return "[" + std::to_string(nId) + ",\"" + pszName + "\",\"" + pszVariant + "\",\"" + pszGame + "\",\"" +
           pszType + "\"," + std::to_string(nSmall) + "," + std::to_string(nSmall * 2) + "," +
           std::to_string(nMinBuyIn) + "," + std::to_string(nMinBuyIn * 5) + ",7,\"x\"," + std::to_string(nFlags) +
           "]";
}

// Entries are pasted in as raw JSON, so a test can mix well-formed games with broken ones such as
// 7 or {}.
CKtvVariant List(const std::vector<std::string>& vecEntries)
{
    std::string strText = R"({"cashgames":[)";
    // The comma goes before each entry but the first, so an empty vector still gives a valid empty
    // array.
    for (size_t i = 0; i < vecEntries.size(); ++i)
        strText += (i ? "," : "") + vecEntries[i];
    return Json((strText + "]}").c_str());
}

// The order of the records is kept, so comparing the result checks sorting as well as membership.
std::vector<uint32_t> Ids(const IKtvPokerDBCashGamesTable::RecordList& vec)
{
    std::vector<uint32_t> vecIds;
    for (const auto& game : vec)
        vecIds.push_back(game.m_uId);
    return vecIds;
}

class CashGamesTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Both ids are set before a test's first update, because the tests expect even the first
        // announcement to carry them.
        m_table.SetBroadcastGamesListUpdateMessageId(LIST_ID);
        m_table.SetBroadcastPoolUpdateMessageId(POOL_ID);
    }
    CKtvPokerDBCashGamesTable m_table;
    CBroadcastWitness m_witness;
};

TEST_F(CashGamesTableTest, RecordReadsTwelvePositions)
{
    __SCashGameDBTableRecord__ game;
    // The thirteenth value lies past the last position the record reads and must not disturb the
    // twelve before it.
    game = Json(R"([101,"Bellatrix","trad","HoldEm","NL",5,10,200,1000,9,"extra",65541,"beyond"])").AsVector();
    EXPECT_EQ(game.m_uId, 101u);
    EXPECT_EQ(game.m_strName, "Bellatrix");
    EXPECT_EQ(game.m_strVariant, "trad");
    EXPECT_EQ(game.m_strGame, "HoldEm");
    EXPECT_EQ(game.m_strType, "NL");
    EXPECT_EQ(game.m_llSmallBlind, 5);
    EXPECT_EQ(game.m_llBigBlind, 10);
    EXPECT_EQ(game.m_llMinBuyIn, 200);
    EXPECT_EQ(game.m_llMaxBuyIn, 1000);
    EXPECT_EQ(game.m_uExtraValue, 9u);
    EXPECT_EQ(game.m_strExtraText, "extra");
    // 65541 is 65536 + 5, so keeping the low 16 bits leaves 5.
    EXPECT_EQ(game.m_uFlags, 5u) << "a 16-bit value";
    // Eleven values: empty. Containers in scalar positions read as absent; a negative amount stays negative.
    game = Json(R"([101,"n","trad","HoldEm","NL",5,10,200,1000,9,"extra"])").AsVector();
    // The record still held game 101 from the assignment above, so a 0 here shows that a short
    // entry clears old values instead of leaving them.
    EXPECT_EQ(game.m_uId, 0u);
    EXPECT_EQ(game.m_strName, "");
    // Containers sit in the id, name, big blind and flags positions. The small blind of -5 shows
    // that one bad position does not stop the others from being read.
    game = Json(R"([[1],{"a":1},"trad","HoldEm","NL",-5,[2],200,1000,9,"extra",{}])").AsVector();
    EXPECT_EQ(game.m_uId, 0u);
    EXPECT_EQ(game.m_strName, "");
    EXPECT_EQ(game.m_llSmallBlind, -5);
    EXPECT_EQ(game.m_llBigBlind, 0);
    EXPECT_EQ(game.m_uFlags, 0u);
}

TEST_F(CashGamesTableTest, FullListReplacesTheTableAndAnnouncesOnce)
{
    m_table.Update(List({Game(1, "trad", "HoldEm", "NL", 5, 100, 0), Game(2, "trad", "HoldEm", "NL", 10, 200, 0)}));
    EXPECT_TRUE(m_table.HasCashGamesRecords());
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, LIST_ID);

    // Pools set counts of known games only; the payload lists the ids changed.
    m_table.UpdatePool(Json("[[2,3,4,5,6],[999,1,1,1,1],[1,1,1,1],5,[[2],1,1,1,1]]"));
    __SCashGameDBTableRecord__ game;
    ASSERT_TRUE(m_table.GetCashGameRecord(2, game));
    // A pool entry is the game id followed by its four counts, so [2,3,4,5,6] stores 3, 4, 5, 6
    // for game 2.
    EXPECT_EQ(game.m_arrPoolCounts, (std::array<int32_t, 4>{3, 4, 5, 6}));
    vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, POOL_ID);
    // The entry for game 1 is left out too: it has only three counts after the id, one short. The
    // bare 5 is not an array.
    ASSERT_EQ(vec[0].payload.GetSize(), 1u) << "only id 2: 999 and a container id are not stored";
    EXPECT_EQ(vec[0].payload.VectorAt(0)->AsUInt(), 2u);

    // A list without game 1 removes it; game 2's counts start again at 0; an entry of 11 values is skipped.
    m_table.Update(List({Game(2, "trad", "HoldEm", "NL", 10, 200, 0), R"([3,"a","b","c","d",1,2,3,4,5,"e"])"}));
    EXPECT_FALSE(m_table.IsCashGameExist(1));
    EXPECT_FALSE(m_table.IsCashGameExist(3));
    ASSERT_TRUE(m_table.GetCashGameRecord(2, game));
    EXPECT_EQ(game.m_arrPoolCounts, (std::array<int32_t, 4>{0, 0, 0, 0}));
    // This call also takes the list announcement away, so the next Collect sees only what the pool
    // update sends.
    EXPECT_EQ(m_witness.Collect().size(), 1u);

    // Pools naming only unknown ids still announce, with an empty array.
    m_table.UpdatePool(Json("[[77,1,1,1,1]]"));
    vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].payload.GetType(), CKtvVariant::Type::VECTOR);
    EXPECT_EQ(vec[0].payload.GetSize(), 0u);

    // Lookups of unknown ids leave the output untouched.
    game.m_uId = 55;
    // The 55 written beforehand belongs to no game in the table, so it survives only if the failed
    // lookup writes nothing.
    EXPECT_FALSE(m_table.GetCashGameRecord(9, game));
    EXPECT_EQ(game.m_uId, 55u);
}

TEST_F(CashGamesTableTest, MalformedListsLeaveTheTableAsItWas)
{
    m_table.Update(List({Game(1, "trad", "HoldEm", "NL", 5, 100, 0)}));
    // The announcement of the valid list is taken away here; otherwise the check for silence after
    // the malformed payloads would fail.
    m_witness.Collect();
    // The four shapes are a missing key, a number and a map where the array belongs, and an array
    // in place of the outer map.
    const char* malformed[] = {R"({"other":1})", R"({"cashgames":5})", R"({"cashgames":{"a":1}})", R"([1,2])"};
    for (const char* pszPayload : malformed) {
        SCOPED_TRACE(pszPayload);
        m_table.Update(Json(pszPayload));
        EXPECT_TRUE(m_table.IsCashGameExist(1));
    }
    m_table.UpdatePool(Json(R"({"a":1})"));
    // One check covers all the payloads above, the pool update included, since nothing was
    // collected in between.
    EXPECT_TRUE(m_witness.Collect().empty());
    // An empty array empties the table and still announces.
    m_table.Update(Json(R"({"cashgames":[]})"));
    EXPECT_FALSE(m_table.HasCashGamesRecords());
    EXPECT_EQ(m_witness.Collect().size(), 1u);
    // A later entry of the same id wins; entries that are not arrays are skipped.
    m_table.Update(List({Game(4, "trad", "HoldEm", "NL", 5, 100, 0, "first"), "7", "{}", "[]",
                         Game(4, "trad", "HoldEm", "NL", 5, 100, 0, "second")}));
    __SCashGameDBTableRecord__ game;
    // Two entries with id 4 must leave one record, not two. The name checked below then tells
    // which of them was kept.
    ASSERT_TRUE(m_table.GetFilteredGamesList("HoldEm", "NL", "trad", 0, false).size() == 1);
    ASSERT_TRUE(m_table.GetCashGameRecord(4, game));
    EXPECT_EQ(game.m_strName, "second");
}

TEST_F(CashGamesTableTest, FilteredListsMatchWholeStringsAndSortStably)
{
    m_table.Update(List({
        Game(1, "trad", "HoldEm", "NL", 10, 100, 0),  //
        Game(2, "trad", "HoldEm", "NL", 5, 100, 2),   // daily specials
        Game(3, "trad", "HoldEm", "NL", 10, 100, 0),  // same blind as 1
        Game(4, "trad", "HoldEm", "NL", 1, 100, 1),   // closed
        Game(5, "trad", "Omaha", "NL", 1, 100, 0),    //
        Game(6, "vortan", "HoldEm", "NL", 1, 100, 4), //
        Game(7, "", "HoldEm", "NL", 1, 100, 0),       // no variant
        Game(8, "trad", "HoldEm", "PL", 1, 100, 0),   //
        Game(9, "trad", "HoldEm", "NL", 10, 100, 0),  // same blind as 1 and 3
    }));
    struct SCase {
        const char* pszFilter;
        std::vector<uint32_t> vecIds;
    };
    // Bit 1 marks a closed game, which is why game 4 appears only with includeClosed. Flags match
    // when one bit is shared: game 6 has 4, the filter asks for 6, and 4 & 6 is not 0. A filter
    // without a variant finds only game 7, whose variant is empty, so a missing key is not a
    // wildcard. In the last case the containers read as absent, and no game here has an empty game
    // or type.
    const SCase cases[] = {
        {R"({"game":"HoldEm","type":"NL","variant":"trad"})", {2, 1, 3, 9}},
        {R"({"game":"HoldEm","type":"NL","variant":"trad","includeClosed":true})", {4, 2, 1, 3, 9}},
        {R"({"game":"HoldEm","type":"NL","variant":"trad","flags":2})", {2}},
        {R"({"game":"HoldEm","type":"NL","variant":"vortan","flags":6})", {6}},
        {R"({"game":"HoldEm","type":"NL"})", {7}},
        {R"({"game":"holdem","type":"NL","variant":"trad"})", {}},
        {R"({"game":"Omaha","type":"NL","variant":"trad"})", {5}},
        {R"({"game":[1],"type":{"a":1},"variant":"trad","flags":[2]})", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszFilter);
        // The order counts here: in the first case game 2 leads with a blind of 5, and 1, 3 and 9
        // share a blind of 10.
        EXPECT_EQ(Ids(m_table.GetFilteredGamesList(Json(c.pszFilter))), c.vecIds);
    }
    // The same list again keeps the order of equal blinds (id order).
    m_table.Update(List({Game(9, "trad", "HoldEm", "NL", 10, 100, 0), Game(3, "trad", "HoldEm", "NL", 10, 100, 0),
                         Game(1, "trad", "HoldEm", "NL", 10, 100, 0)}));
    // This overload takes game, type, variant, flags and the closed switch as separate arguments.
    // The games arrived as 9, 3, 1, so arrival order must not show in the result.
    EXPECT_EQ(Ids(m_table.GetFilteredGamesList("HoldEm", "NL", "trad", 0, false)), (std::vector<uint32_t>{1, 3, 9}));
}

TEST_F(CashGamesTableTest, TicketRangeAndRestrictionsPickGames)
{
    m_table.Update(List({
        Game(1, "trad", "HoldEm", "NL", 1, 99, 0), Game(2, "trad", "HoldEm", "NL", 1, 100, 0),
        Game(3, "trad", "Omaha", "NL", 1, 150, 0), Game(4, "vortan", "HoldEm", "NL", 1, 200, 0),
        Game(5, "trad", "HoldEm", "NL", 1, 201, 0), Game(6, "trad", "HoldEm", "NL", 1, 150, 1), // closed
    }));
    struct SCase {
        const char* pszRestrictions;
        std::vector<uint32_t> vecIds;
    };
    // The ticket covers smallest buy-ins from 100 to 200, both ends included: 99 and 201 fall out,
    // while 100 and 200 stay. Game 6 fits with 150 but is closed. Each restriction narrows the
    // list further, and an unknown key such as "other" narrows nothing.
    const SCase cases[] = {
        {"{}", {2, 3, 4}},
        {R"({"variant":"trad"})", {2, 3}},
        {R"({"game":"HoldEm"})", {2, 4}},
        {R"({"game":"HoldEm","variant":"vortan"})", {4}},
        {R"({"other":"x"})", {2, 3, 4}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszRestrictions);
        // The restrictions are pasted in unquoted, as a JSON map in the ninth position. The 100
        // and 200 before them are the buy-in limits.
        const std::string strEntry =
            std::string(R"([7,"t",100,200,4102444800,500,0,10,)") + c.pszRestrictions + R"(,"active",1,0])";
        CCashGameTicketDBTableRecord ticket(Json(strEntry.c_str()).AsVector());
        IKtvPokerDBCashGamesTable::RecordList vecGames(1);
        // The id 42 is not in the table, so finding it first in the result proves that the
        // caller's records are kept.
        vecGames[0].m_uId = 42;
        m_table.GetFilteredGamesListByCashTicketData(ticket, vecGames);
        std::vector<uint32_t> vecExpected{42};
        vecExpected.insert(vecExpected.end(), c.vecIds.begin(), c.vecIds.end());
        EXPECT_EQ(Ids(vecGames), vecExpected) << "appended, not cleared";
    }
}

TEST_F(CashGamesTableTest, ResetEmptiesSilently)
{
    m_table.Update(List({Game(1, "trad", "HoldEm", "NL", 5, 100, 0)}));
    // With the list announcement taken away, the last check sees only what Reset itself would
    // send.
    m_witness.Collect();
    m_table.Reset();
    EXPECT_FALSE(m_table.HasCashGamesRecords());
    EXPECT_TRUE(m_witness.Collect().empty());
}

} // namespace
