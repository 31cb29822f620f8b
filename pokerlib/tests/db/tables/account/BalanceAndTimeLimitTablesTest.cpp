// The balance and bonus points with their announcements, and the session time limit.

#include <gtest/gtest.h>

#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBTimeLimitFr.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// Feeds the balance, bonus point and time limit tables with server answers and checks both the
// stored values and the messages sent out. The witness gathers the broadcasts, and each Collect
// hands over those since the previous one, so a test must collect between steps to tie a message
// to its cause. The two ids differ so that a balance message cannot pass for a bonus point
// message.
constexpr int BALANCE_ID = 108692;
constexpr int POINTS_ID = 108693;

class BalanceTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        // The framework's own setup runs first, then the table is told which ids to announce
        // under.
        CFrameworkSuite::SetUp();
        m_table.SetBroadcastBalanceUpdateMessageId(BALANCE_ID);
        m_table.SetBroadcastBonusPointsUpdateMessageId(POINTS_ID);
    }
    CKtvPokerDBBalanceTable m_table;
    CBroadcastWitness m_witness;
};

TEST_F(BalanceTableTest, StoresTheBalanceAndAnnouncesIt)
{
    m_table.Update(Json(R"({"balance":{"currency":"EUR","eur":150000,"native":149000,"currencyrate":1.25}})"));
    EXPECT_EQ(m_table.GetCurrency(), "EUR");
    EXPECT_EQ(m_table.GetEuros(), 150000);
    EXPECT_EQ(m_table.GetNative(), 149000);
    EXPECT_DOUBLE_EQ(m_table.GetCurrencyRate(), 1.25);
    // The answer had no overdraft field, and -1 stands for that; 0 is a real amount, as a later
    // step shows.
    EXPECT_EQ(m_table.GetOverdraftAmount(), -1);
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, BALANCE_ID);

    // No "balance": nothing changes, nothing is announced; wrong kinds read as absent.
    m_table.Update(Json(R"({"other":1})"));
    EXPECT_TRUE(m_witness.Collect().empty());
    EXPECT_EQ(m_table.GetEuros(), 150000);
    // Here "balance" is present, so the fields are stored anew: a list as currency reads as empty,
    // a map as amount reads as 0, and a null overdraft goes to -1 and not to 0.
    m_table.Update(Json(R"({"balance":{"currency":[1],"eur":{"x":1},"odamount":null}})"));
    EXPECT_EQ(m_table.GetCurrency(), "");
    EXPECT_EQ(m_table.GetEuros(), 0);
    EXPECT_EQ(m_table.GetOverdraftAmount(), -1);
    m_table.Update(Json(R"({"balance":{"odamount":0}})"));
    EXPECT_EQ(m_table.GetOverdraftAmount(), 0);
    m_table.Update(Json(R"({"balance":[1,2]})"));
    EXPECT_EQ(m_table.GetEuros(), 0);
}

TEST_F(BalanceTableTest, AnnouncesCreditedBonusPointsAfterTheFirstUpdate)
{
    struct SStep {
        const char* pszPayload;
        int64_t nPoints;
        const char* pszAnnounced; // null: nothing
    };
    // The steps share one table, so their order matters: 120 after 100 credits 20, and 90 after
    // 120 is a fall, which is announced without amounts. The step without "balance" keeps 90, and
    // the list then reads as 0, again a fall.
    const SStep steps[] = {
        {R"({"balance":100})", 100, "{}"},                                   // the first one credits nothing
        {R"({"balance":120})", 120, R"({"amount":120,"amountCredited":20})"}, // a rise
        {R"({"balance":90})", 90, "{}"},                                     // a fall
        {R"({"points":500})", 90, nullptr},                                  // no "balance"
        {R"({"balance":[1]})", 0, "{}"},                                     // a container reads as 0
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.pszPayload);
        m_table.UpdateBonusPoints(Json(step.pszPayload));
        EXPECT_EQ(m_table.GetBonusPoints(), step.nPoints);
        auto vec = m_witness.Collect();
        if (!step.pszAnnounced) {
            EXPECT_TRUE(vec.empty());
            continue;
        }
        ASSERT_EQ(vec.size(), 1u);
        EXPECT_EQ(vec[0].id, POINTS_ID);
        // "{}" is an empty map: the change is announced, but nothing is reported as credited.
        EXPECT_EQ(vec[0].payload, Json(step.pszAnnounced));
    }
    m_table.Reset();
    EXPECT_EQ(m_table.GetBonusPoints(), 0);
    EXPECT_TRUE(m_witness.Collect().empty());
    // The points stand at 0 after the reset, so comparing numbers alone would credit 50 here. The
    // table must remember that no update has come yet, apart from the value itself.
    m_table.UpdateBonusPoints(Json(R"({"balance":50})"));
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].payload.GetSize(), 0u) << "the first update after a reset credits nothing";
}

class TimeLimitTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    CKtvPokerDBTimeLimitFr m_table;
    CBroadcastWitness m_witness;
};

TEST_F(TimeLimitTableTest, UpdatesOnlyTheFieldsPresentAndAlwaysAnnounces)
{
    m_table.Update(Json(R"({"timelimit":3600,"timeleft":20,"timeelapsed":10})"));
    EXPECT_TRUE(m_table.IsTimeLimitSet());
    EXPECT_EQ(m_table.GetTimeLimitValue(), 3600u);
    // An answer with one field leaves the other two as they were.
    m_table.Update(Json(R"({"timeleft":15})"));
    EXPECT_EQ(m_table.GetTimeLeftValue(), 15);
    EXPECT_EQ(m_table.GetTimeElapsedValue(), 10);
    EXPECT_EQ(m_table.GetTimeLimitValue(), 3600u);
    // A field that is present but of the wrong kind is not treated as missing: the null limit
    // clears the 3600, and the list sets the elapsed time to 0 instead of keeping 10.
    m_table.Update(Json(R"({"timelimit":null,"timeelapsed":[5]})"));
    EXPECT_FALSE(m_table.IsTimeLimitSet());
    EXPECT_EQ(m_table.GetTimeElapsedValue(), 0);
    // A payload that is not even a map changes no field but is still announced, which makes it the
    // fourth message below.
    m_table.Update(Json(R"([])"));
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 4u);
    for (const auto& message : vec)
        EXPECT_EQ(message.id, ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED);
    // The message carries the answer as it came, not the full state of the table.
    EXPECT_EQ(vec[1].payload, Json(R"({"timeleft":15})"));
    // Unlike an update, a reset is silent.
    m_table.Reset();
    EXPECT_EQ(m_table.GetTimeLeftValue(), 0);
    EXPECT_TRUE(m_witness.Collect().empty());
}

} // namespace
