// A campaign's eligibility comes from the promotion rules of the database: its jurisdictions and countries, and its
// own start and end; without a rule, or without the rules table, it runs everywhere with no times of its own.

#include <gtest/gtest.h>

#include <cstring>

#include "pokerlib/db/tables/achievements/CKtvPokerCampaignEligibility.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

namespace ktvpokerlib {
namespace {

// Looks up campaigns in a database that offers nothing but the promotion rules table. The test
// fills that table from JSON, and LookUp then finds it through QueryAppDBTable by its interface
// id. The rows cover a campaign limited by jurisdiction, one limited by country and one without a
// rule. The same lookup is finally made with a database that has no such table and with none at
// all.
class CRulesDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, IKtvPokerPromoEligibilityTable::IID) != 0)
            return false;
        *ppTable = static_cast<IKtvPokerPromoEligibilityTable*>(&rules);
        return true;
    }
    // Owned by the database, so a pointer handed out above is valid as long as the database lives.
    CKtvPokerPromoEligibilityTable rules{"desktop"};
};

TEST(CampaignEligibility, TheRulesOfTheCampaignDecide)
{
    CRulesDatabase db;
    ASSERT_TRUE(db.rules.Parse(ktvpokertest::Json(
        R"({"advent":{"jurisdictions":["SE"],"start":1000,"stop":2000},"nous":{"excludedcountries":["US"]}})")));
    struct SCase {
        const char* pszCampaign;
        const char* pszJurisdiction;
        const char* pszCountry;
        bool bEligible;
        uint64_t ullStart;
        uint64_t ullEnd;
    };
    // An ineligible campaign still reports its times: "advent" in MT is refused but gives 1000 and
    // 2000. "nous" has no times, which read as 0.
    const SCase cases[] = {
        {"advent", "SE", "SE", true, 1000, 2000},
        {"advent", "MT", "SE", false, 1000, 2000},
        {"nous", "MT", "US", false, 0, 0},
        {"nous", "MT", "DE", true, 0, 0},
        {"unruled", "MT", "US", true, 0, 0},
    };
    for (const SCase& c : cases) {
        const auto result = CKtvPokerCampaignEligibility::LookUp(&db, c.pszCampaign, c.pszJurisdiction, c.pszCountry);
        EXPECT_EQ(result.m_bEligible, c.bEligible) << c.pszCampaign << " " << c.pszJurisdiction;
        EXPECT_EQ(result.m_ullStart, c.ullStart) << c.pszCampaign;
        EXPECT_EQ(result.m_ullEnd, c.ullEnd) << c.pszCampaign;
    }
    ktvpokertest::CStubAppDatabase empty;
    // MT was refused for "advent" above. Without a table to ask, the same campaign and
    // jurisdiction are accepted.
    for (IKtvPokerAppDB* pDb : {static_cast<IKtvPokerAppDB*>(&empty), static_cast<IKtvPokerAppDB*>(nullptr)}) {
        const auto result = CKtvPokerCampaignEligibility::LookUp(pDb, "advent", "MT", "US");
        EXPECT_TRUE(result.m_bEligible);
        EXPECT_EQ(result.m_ullStart, 0u);
    }
}

} // namespace
} // namespace ktvpokerlib
