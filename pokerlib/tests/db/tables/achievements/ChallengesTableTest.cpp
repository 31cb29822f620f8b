// Challenges: the whole set replacing the stored one by id, points and reset time, rewards that outlive a reset,
// and the first challenge of a game and size.

#include <gtest/gtest.h>

#include "pokerlib/db/tables/achievements/CKtvPokerDBChallengesTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Sends answers to the challenges table and checks the stored set, the numbers beside it and the
// broadcast each accepted answer causes. Most tests send several answers to one table, so what is
// expected depends on the earlier ones: challenges are replaced as a set, while points and rewards
// stay when an answer omits them. Records are found by game and size, and the id then tells which
// of several candidates was chosen.
class ChallengesTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // What this test broadcast arrives here, not at the next test's witness.
    void TearDown() override { m_witness.Collect(); }
    // Looks only at size "6". The id is read after a successful lookup, so a missing record gives
    // false without touching the empty variant.
    bool Has(uint32_t uId, const char* pszGame)
    {
        CKtvVariant challenge;
        return m_table.GetChallengeRecord(pszGame, "6", challenge) &&
               challenge.GetFromMap("challengeid")->AsUInt() == uId;
    }

    CKtvPokerDBChallengesTable m_table;
    ktvpokertest::CBroadcastWitness m_witness;
};

TEST_F(ChallengesTableTest, AnswerReplacesTheSetById)
{
    m_table.Update(Json(R"({"challenges":[{"challengeid":1,"game":"A","size":"6"},{"challengeid":2,"game":"B",)"
                        R"("size":"6","v":1},{"challengeid":3,"game":"C","size":"6"}],"points":40,"resets":4102444800,)"
                        R"("rewards":[{"points":50}]})"));
    auto vec = m_witness.Collect();
    // Three challenges, points, reset time and rewards together cause a single broadcast.
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, IKtvPokerDBChallengesTable::ZRM_KTVPOKERLIB_CHALLENGES_UPDATED);
    EXPECT_EQ(m_table.GetPoints(), 40u);
    EXPECT_EQ(m_table.GetResetsTime(), 4102444800u);
    EXPECT_TRUE(Has(1, "A"));

    // Against the stored ids 1, 2 and 3 this answer drops 1 and 3, replaces 2 with its newer
    // version and adds 4. The entry without an id and the bare 7 are skipped without spoiling the
    // rest.
    m_table.Update(Json(R"({"challenges":[{"challengeid":2,"game":"B","size":"6","v":2},{"challengeid":4,"game":"D",)"
                        R"("size":"6"},{"game":"E","size":"6"},7]})"));
    EXPECT_FALSE(Has(1, "A"));
    EXPECT_FALSE(Has(3, "C"));
    EXPECT_TRUE(Has(4, "D"));
    EXPECT_FALSE(Has(0, "E")) << "no challengeid: ignored";
    CKtvVariant challenge;
    ASSERT_TRUE(m_table.GetChallengeRecord("B", "6", challenge));
    EXPECT_EQ(challenge.GetFromMap("v")->AsInt(), 2);
    EXPECT_EQ(m_table.GetPoints(), 40u) << "no points in the answer: kept";
    std::vector<std::shared_ptr<CKtvVariant>> vecRewards;
    EXPECT_TRUE(m_table.GetRewards(vecRewards));
    EXPECT_EQ(vecRewards.size(), 1u) << "no rewards in the answer: kept";

    // Without "challenges" nothing changes, not even the points.
    m_witness.Collect();
    m_table.Update(Json(R"({"points":99})"));
    EXPECT_EQ(m_table.GetPoints(), 40u);
    // The witness was emptied just before the update, so anything found here would come from the
    // ignored answer.
    EXPECT_TRUE(m_witness.Collect().empty());
    // An empty list (or one of another kind) removes every challenge and still announces.
    m_table.Update(Json(R"({"challenges":{"challengeid":2}})"));
    // The map names challenge 2, but it is not read as a single challenge: it counts as an empty
    // list and removes the stored one.
    EXPECT_FALSE(m_table.GetChallengeRecord("B", "6", challenge));
    EXPECT_EQ(m_witness.Collect().size(), 1u);
}

TEST_F(ChallengesTableTest, LowerIdWinsAndMatchesAreExact)
{
    // Id 9 comes before 5 in the answer, yet 5 must win, so arrival order doesn't count. The still
    // lower ids 1, 2 and 3 drop out for a different case, a missing size and a game that is a
    // list.
    m_table.Update(Json(R"({"challenges":[{"challengeid":9,"game":"Texas","size":"6"},)"
                        R"({"challengeid":5,"game":"Texas","size":"6"},{"challengeid":1,"game":"texas","size":"6"},)"
                        R"({"challengeid":2,"game":"Texas"},{"challengeid":3,"game":["Texas"],"size":"6"}]})"));
    CKtvVariant challenge;
    ASSERT_TRUE(m_table.GetChallengeRecord("Texas", "6", challenge));
    EXPECT_EQ(challenge.GetFromMap("challengeid")->AsUInt(), 5u);
    EXPECT_FALSE(m_table.GetChallengeRecord("Texas", "9", challenge));
    EXPECT_FALSE(m_table.GetChallengeRecord("Texas", "", challenge)) << "a challenge without size never matches";
}

TEST_F(ChallengesTableTest, ResetKeepsTheRewards)
{
    m_table.Update(Json(R"({"challenges":[{"challengeid":1,"game":"A","size":"6"}],"points":3,"resets":7,)"
                        R"("rewards":[{"points":50},{"points":90}]})"));
    // Clears the challenges, points and reset time, after which both numbers read as 0.
    m_table.Reset();
    EXPECT_EQ(m_table.GetPoints(), 0u);
    EXPECT_EQ(m_table.GetResetsTime(), 0u);
    CKtvVariant challenge;
    EXPECT_FALSE(m_table.GetChallengeRecord("A", "6", challenge));
    std::vector<std::shared_ptr<CKtvVariant>> vecRewards;
    m_table.GetRewards(vecRewards);
    EXPECT_EQ(vecRewards.size(), 2u);
    // Rewards of another kind count as an empty list.
    m_table.Update(Json(R"({"challenges":[],"rewards":5})"));
    // The vector still holds the two rewards read before, so finding it empty shows that
    // GetRewards replaces its content instead of appending.
    m_table.GetRewards(vecRewards);
    EXPECT_TRUE(vecRewards.empty());
}

} // namespace
