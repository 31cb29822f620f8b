// The playthrough-bonus provider over the real bonus table: waiting for the table's data, the request at start,
// the copy of the active bonus on each update with a report every time, activity and readiness.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderPlaythroughBonus.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

using namespace ktvclienttest::dashboard;
using Playthrough = CDashboardWidgetProviderPlaythroughBonus;
using ktvpokerlib::IKtvPokerDBPlaythroughBonusTable;

namespace {

// Drives the playthrough-bonus provider through start, table updates and stop, and checks what it
// reports and which bonus it hands out. A test routes an answer into the real table first and then
// passes the table's update message to the provider by hand, so the effect of that message can be
// seen alone. Reports() empties what it returns, so a check sees the reports since the previous
// one. The request recorder keeps its count over a whole test.
constexpr int BONUS_UPDATED = IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED;

class DashboardWidgetProviderPlaythroughBonusTest : public CDashboardTablesSuite {
protected:
    // "getbonuses" with the bonus arrays given as text.
    void Bonuses(const std::string& strList)
    {
        Route((R"({"tags":["getbonuses","ok"],"payLoad":{"bonuses":[)" + strList + "]}}").c_str());
    }
    static std::string Bonus(int nId, const char* pszStatus, int64_t llExpires, int nCompleted = 0)
    {
        // The elements carry no names, so their order is the format. Bonus(5, "active", E, 1)
        // gives [5,0,"Welcome",[[1000,100],[2000,200]],E,1,500,"active",0,0,0,0].
        return "[" + std::to_string(nId) + R"(,0,"Welcome",[[1000,100],[2000,200]],)" + std::to_string(llExpires) +
               "," + std::to_string(nCompleted) + R"(,500,")" + pszStatus + R"(",0,0,0,0])";
    }
    static uint32_t ActiveId(Playthrough& provider)
    {
        IKtvPokerDBPlaythroughBonusTable::SBonusRecord bonus;
        // 0 stands for "no active bonus", so the tests must use ids above 0.
        return provider.GetActiveBonus(bonus) ? bonus.m_uId : 0;
    }
};

TEST_F(DashboardWidgetProviderPlaythroughBonusTest, WaitsForTheTablesDataAndAsksOncePerStartWhenConfigured)
{
    // Has to exist before StartProvider, because the request is sent during the start.
    ktvpokertest::CRequestRecorder requests;
    auto upProvider = Make<Playthrough>(R"({"widgetType": 7, "tileArea": 1, "requestDataOnStartup": true})");
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    EXPECT_TRUE(upProvider->IsReadinessPending());
    EXPECT_EQ(requests.Params("getbonuses").size(), 1u);
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(upProvider->IsReady());

    // The pending bonus comes first in the list, so a provider that took the first entry without
    // looking at the status would give 9 instead of 5.
    Bonuses(Bonus(9, "pending", SUNDAY_NOON + DAY) + "," + Bonus(5, "active", SUNDAY_NOON + DAY));
    upProvider->OnMessage(nullptr, BONUS_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ready", "data"}));
    EXPECT_TRUE(upProvider->IsReady());
    EXPECT_EQ(ActiveId(*upProvider), 5u);
    // The table has not changed since the last message: "data" is still reported, but "ready" is
    // not repeated.
    upProvider->OnMessage(nullptr, BONUS_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"})) << "a report every time";

    // An expiry equal to the fixture's clock already counts as expired, so the copy is dropped
    // although the status is still "active".
    Bonuses(Bonus(5, "active", SUNDAY_NOON));
    upProvider->OnMessage(nullptr, BONUS_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"}));
    EXPECT_FALSE(upProvider->IsActive()) << "the bonus expires now";
    EXPECT_EQ(ActiveId(*upProvider), 0u);

    ASSERT_TRUE(upProvider->StopProvider());
    upProvider->OnMessage(nullptr, BONUS_UPDATED, CKtvVariant());
    EXPECT_TRUE(Reports().empty()) << "a stopped provider ignores the table";
    // The table is filled while the provider is stopped, so the next start has to pick up bonus 6
    // without a message. In that case "data" comes before "ready", the reverse of the first run.
    Bonuses(Bonus(6, "active", SUNDAY_NOON + HOUR));
    ASSERT_TRUE(upProvider->StartProvider());
    EXPECT_EQ(requests.Params("getbonuses").size(), 1u) << "the table holds data: no request";
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "ready"}));
    EXPECT_EQ(ActiveId(*upProvider), 6u);
    ASSERT_TRUE(upProvider->StopProvider());
    // Stopping drops the copy: bonus 6 is still in the table and has an hour to run.
    EXPECT_FALSE(upProvider->IsActive());
    EXPECT_EQ(ActiveId(*upProvider), 0u);
}

TEST_F(DashboardWidgetProviderPlaythroughBonusTest, ATileCopiesTheBonusOnItsOwnThreadWhileAnUpdateRuns)
{
    Bonuses(Bonus(5, "active", SUNDAY_NOON + DAY));
    auto upProvider = Make<Playthrough>(R"({"widgetType": 7, "tileArea": 1})");
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    std::atomic<bool> bDone{false};
    std::atomic<int> nReads{0};
    std::thread reader([&] {
        while (!bDone.load()) {
            IKtvPokerDBPlaythroughBonusTable::SBonusRecord bonus;
            if (upProvider->GetActiveBonus(bonus)) {
                EXPECT_TRUE(bonus.m_uId == 5u || bonus.m_uId == 6u);
            }
            nReads.fetch_add(1);
        }
    });
    // The id alternates between 5 and 6 and the completed count runs through 0, 1, 2, so the
    // content changes at every step. The last step, n = 39, writes id 6, which the final check
    // expects.
    for (int n = 0; n < 40; ++n) {
        Bonuses(Bonus(5 + n % 2, "active", SUNDAY_NOON + DAY, n % 3));
        upProvider->OnMessage(nullptr, BONUS_UPDATED, CKtvVariant());
    }
    // Without this wait the updates could finish before the reader is first scheduled, and the
    // test would pass without a single read.
    while (nReads.load() == 0)
        std::this_thread::yield();
    bDone.store(true);
    // The reader uses locals by reference, so it must end before they go out of scope.
    reader.join();
    EXPECT_EQ(ActiveId(*upProvider), 6u);
}

TEST_F(DashboardWidgetProviderPlaythroughBonusTest, WithoutTheKeyOrTheTableNoRequestIsSent)
{
    ktvpokertest::CRequestRecorder requests;
    auto upProvider = Make<Playthrough>(R"({"widgetType": 7, "tileArea": 1})");
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    EXPECT_FALSE(upProvider->IsRequestingDataOnStartup());
    EXPECT_TRUE(requests.Params("getbonuses").empty());

    // The other database is in place only while the provider is made. The start below runs with
    // the usual one back and still sends no request, so the table is looked up at creation.
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<CDashboardDatabase>());
    auto upBare = Make<Playthrough>(R"({"widgetType": 7, "tileArea": 1, "requestDataOnStartup": true})");
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    ASSERT_TRUE(upBare);
    EXPECT_TRUE(upBare->StartProvider()) << "the provider starts with nothing to show";
    upBare->OnMessage(nullptr, BONUS_UPDATED, CKtvVariant());
    EXPECT_FALSE(upBare->IsReady());
    EXPECT_FALSE(upBare->IsActive());
    EXPECT_TRUE(requests.Params("getbonuses").empty());
    void* pInterface = nullptr;
    EXPECT_TRUE(upBare->QueryInterface(IDashboardWidgetProviderPlaythroughBonus::IID, &pInterface));
    // The cast matters: an interface base may lie at another address than the object itself.
    EXPECT_EQ(pInterface, static_cast<IDashboardWidgetProviderPlaythroughBonus*>(upBare.get()));
}

} // namespace
