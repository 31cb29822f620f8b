// The promotions package service: the merged configuration (closed periods, clamped items, the override by
// position), the packages that apply to the player, the start and end timers through the juggler and the message
// thread, the opt-in statuses and the Monday condition at the start.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/packagesvc/CPromotionsPackageService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionsPackageService;
using ktvpokerlib::IPromotionsPackageService;

// Drives the promotions package service with a fake database, a table of opt-in statuses and a
// juggler whose time the tests move by hand. The fixture installs these before each test, so the
// service reaches them through the application factory and the scheduler. A test optionally sets
// an override, then initializes and starts the service, and reads the broadcasts and the active
// package. The database clock and the juggler run separately, so a timer test moves both, the
// clock first. Timer messages reach the service only when Broadcasts() hands them over.
constexpr int64_t PKG_MONDAY_NOON = 1'799'064'000; // Monday 2027-01-04 12:00 UTC
constexpr int64_t PKG_SUNDAY_NOON = PKG_MONDAY_NOON - 86'400;
// The fixture's token puts the last login one day before this, on the Monday. As now is a Tuesday,
// the tests that keep this clock see no 109042 among their start broadcasts.
constexpr int64_t PKG_NOW = PKG_MONDAY_NOON + 86'400; // a Tuesday

// The token and the downloaded client configuration the service reads.
class CPackageTestDatabase : public CPromotionsTestDatabase {
public:
    explicit CPackageTestDatabase(int64_t nNow) : CPromotionsTestDatabase(nNow) {}
    // Answers the configuration table's id with the member table and leaves other ids to the base,
    // so the token and the clock keep working as in the other promotion tests.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The ids are compared as text, not as pointers. The cast to the interface matters too:
        // the caller gets a void pointer and can only treat it as exactly that interface.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(&m_config);
            return true;
        }
        return CPromotionsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    // Owned by the database, so the pointer handed out above is good as long as the database
    // lives. It holds no override until Override() fills it.
    CFakeAppConfigTable m_config;
};

// Opt-in statuses by promotion id (the empty id is the global one) and the player's market.
class CPackageOptIns : public ktvpokerlib::IPromotionsHelperService {
public:
    // The jurisdiction passed in is ignored; a test sets the market through the flag alone.
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return bMonetary; }
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return bDynamic; }
    // An id without an entry reads as 0, which the cases below treat as opted in. Tests therefore
    // list only the promotions whose status differs.
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        auto it = mapStatus.find(std::string(strKey.c_str()));
        // Looked up with find, so that asking for an id doesn't add an entry to the map.
        return it == mapStatus.end() ? 0 : it->second;
    }
    bool bMonetary = true;
    bool bDynamic = true;
    std::map<std::string, int> mapStatus;
};

// Both texts are pasted in unchanged. strExtra has to begin with a comma, as in ,"label":"first",
// because it follows the end value. strItems is the inside of the array: "{}" gives one item
// without its own period, and "" gives an empty array.
std::string PackageJson(int64_t nStart, int64_t nEnd, const std::string& strItems, const std::string& strExtra = "")
{
    return R"({"start":)" + std::to_string(nStart) + R"(,"end":)" + std::to_string(nEnd) + strExtra +
           R"(,"items":[)" + strItems + "]}";
}

class PromotionsPackageServiceTest : public CFrameworkSuite {
protected:
    // The database, the service query, the token and the juggler are all in place before a test
    // initializes its service. The last Collect() drops earlier messages, so the first
    // Broadcasts() of a test holds only its own.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        // The lambda keeps a pointer to the fixture and reads its members at each query, so a test
        // can change the statuses or the market after the service has started.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bPromotions || std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_optIns);
            return true;
        });
        m_spDb->SetToken((R"({"jurisdiction":"SE","country":"se","lastlogin":)" + std::to_string(PKG_NOW - 86'400) +
                          "}")
                             .c_str());
        // The service's timers run on this juggler, so they fire only when a test calls
        // AdvanceTime.
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_witness.Collect();
    }
    // The service is destroyed first, while the juggler and the factory's services are still there
    // for it. Tests that loop over cases have already destroyed their last service, so
    // DestroyService is then called on it a second time.
    void TearDown() override
    {
        m_spService->DestroyService();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Wraps the package texts in the application's configuration and returns the service's own
    // answer. Packages that end up dropped don't make it false: a lone package without a period
    // still initializes.
    bool Initialize(const std::vector<std::string>& vecPackages)
    {
        std::string strPackages;
        for (const auto& str : vecPackages)
            strPackages += (strPackages.empty() ? "" : ",") + str;
        return m_spService->InitializeService(Json(
            (R"({"promoPackageService":{"packages":[)" + strPackages + "]}}").c_str()));
    }
    // Replaces the whole downloaded configuration, so an earlier override is gone. The tests call
    // it before they initialize the service that is to see it.
    void Override(const std::string& strPackages)
    {
        m_spDb->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        m_spDb->m_config.m_values.AddToMap("promoPackageService",
                                           Json((R"({"packages":[)" + strPackages + "]}").c_str()));
    }
    // The broadcasts so far. What the timers posted to the root window is handed to the service as the poker
    // manager does on that window's message thread, and what the service broadcast then is included.
    std::vector<int> Broadcasts()
    {
        // In the tests below 109043 follows a start, 109044 a package becoming active, 109045 its
        // end, 109046 a change of its items, and 109042 the Monday condition. Messages with ids
        // outside this range are dropped here, so they can't disturb the comparisons.
        std::vector<int> vecIds;
        for (const auto& message : m_witness.Collect()) {
            if (message.id == CPromotionsPackageService::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_START_DUE ||
                message.id == CPromotionsPackageService::ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_END_DUE)
                m_spService->OnMessage(nullptr, message.id, message.payload);
            else if (message.id >= 109042 && message.id <= 109046)
                vecIds.push_back(message.id);
        }
        // Handling a timer message makes the service broadcast, and those messages arrive after
        // the first Collect(). Without this second round a package's start or end would show up
        // only in the next call. They are placed behind the earlier ones.
        for (const auto& message : m_witness.Collect())
            if (message.id >= 109042 && message.id <= 109046)
                vecIds.push_back(message.id);
        return vecIds;
    }
    std::vector<std::pair<uint64_t, uint64_t>> ActiveItems()
    {
        std::vector<std::pair<uint64_t, uint64_t>> vec;
        // A failed read is reported but doesn't stop the loop; the item then appears as the pair
        // 0, 0, so the list keeps its length.
        for (int i = 0; i < m_spService->GetActivePackageItemsCount(); ++i) {
            uint64_t ullStart = 0, ullEnd = 0;
            EXPECT_TRUE(m_spService->GetActivePackageItemPeriod(i, ullStart, ullEnd));
            vec.emplace_back(ullStart, ullEnd);
        }
        return vec;
    }

    std::shared_ptr<CPackageTestDatabase> m_spDb = std::make_shared<CPackageTestDatabase>(PKG_NOW);
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    // Only constructed here. Each test initializes and starts it itself, and the tests with tables
    // of cases put a fresh one in its place for each case.
    std::shared_ptr<CPromotionsPackageService> m_spService = std::make_shared<CPromotionsPackageService>();
    CPackageOptIns m_optIns;
    bool m_bPromotions = true;
    CBroadcastWitness m_witness;
};

TEST_F(PromotionsPackageServiceTest, TouchingPeriodsOverlapAndItemsAreClampedIntoTheirPackage)
{
    // Now is S + 100, so the first package is running and the one from S - 500 to S - 1 is over.
    const int64_t S = PKG_NOW - 100;
    ASSERT_TRUE(Initialize({
        PackageJson(S, S + 1000, R"({"promotionId":"a"},{"start":1,"end":)" + std::to_string(S + 5000) +
                                     R"(},{"start":)" + std::to_string(S + 10) + R"(,"end":)" +
                                     std::to_string(S + 20) + R"(},{"start":)" + std::to_string(S + 30) +
                                     R"(,"end":)" + std::to_string(S + 30) + "}"),
        // Starts at the second the first ends: the closed periods meet, so it is dropped.
        PackageJson(S + 1000, S + 2000, "{}"),
        PackageJson(S + 2001, S + 3000, "{}"),
        // Over before now, and one without items.
        PackageJson(S - 500, S - 1, "{}"), PackageJson(S + 4000, S + 5000, "")}));
    const auto vecConfigured = m_spService->GetConfiguredPackages();
    // Five packages go in and two remain: one touches the first, one is over and one has no items.
    // The one at S + 2001 stays, as it begins a second after the dropped neighbour's end and well
    // after S + 1000.
    ASSERT_EQ(vecConfigured.size(), 2u);
    EXPECT_EQ(vecConfigured[0].ullStart, static_cast<uint64_t>(S));
    EXPECT_EQ(vecConfigured[1].ullStart, static_cast<uint64_t>(S + 2001));
    // The ids rise with the start times, so they can serve to tell which package comes first.
    EXPECT_LT(vecConfigured[0].ullId, vecConfigured[1].ullId);
    ASSERT_TRUE(m_spService->StartService());
    EXPECT_EQ(Broadcasts(), (std::vector<int>{109043, 109044}));
    ASSERT_TRUE(m_spService->HasActivePackage());
    const uint64_t ullS = static_cast<uint64_t>(S);
    // Four items go in. The one without a period gets S to S + 1000; the one from 1 to S + 5000 is
    // cut to the same; S + 10 to S + 20 lies inside and stays. The last starts and ends at S + 30
    // and disappears.
    EXPECT_EQ(ActiveItems(), (std::vector<std::pair<uint64_t, uint64_t>>{
                                 {ullS, ullS + 1000}, {ullS, ullS + 1000}, {ullS + 10, ullS + 20}}))
        << "no period spans the package, periods outside it are clamped, an empty period is dropped";
    uint64_t ullStart = 0, ullEnd = 0;
    // The first two items already cover the whole package, so the period taken from the items
    // equals the package's own here.
    ASSERT_TRUE(m_spService->GetActivePackagePeriodByItems(ullStart, ullEnd));
    EXPECT_EQ(ullStart, ullS);
    EXPECT_EQ(ullEnd, ullS + 1000);
    const CKtvVariant* pValue = nullptr;
    ASSERT_TRUE(m_spService->GetActivePackageItemParamValue(0, "promotionId", pValue));
    EXPECT_EQ(ktvpokerlib::dbread::String(pValue), "a");
    // With three items the valid indexes are 0 to 2. Both the count itself and a negative index
    // are refused instead of reading outside the list.
    EXPECT_FALSE(m_spService->GetActivePackageItemPeriod(3, ullStart, ullEnd));
    EXPECT_FALSE(m_spService->GetActivePackageItemPeriod(-1, ullStart, ullEnd));
}

TEST_F(PromotionsPackageServiceTest, AShorterOverrideAdjustsOnlyTheFirstPackagesKeyByKey)
{
    const int64_t S = PKG_NOW - 100;
    // The override has one package against two local ones. It gives an end but no start, and its
    // item gives a start but no end, so each missing key has to come from somewhere else.
    Override(R"({"end":)" + std::to_string(S + 500) + R"(,"items":[{"start":)" + std::to_string(S + 50) + "}]}");
    ASSERT_TRUE(Initialize({PackageJson(S, S + 1000, R"({"title":"local"})", R"(,"label":"first")"),
                            PackageJson(S + 2000, S + 3000, "{}")}));
    const auto vecConfigured = m_spService->GetConfiguredPackages();
    ASSERT_EQ(vecConfigured.size(), 2u);
    EXPECT_EQ(vecConfigured[0].ullStart, static_cast<uint64_t>(S)) << "a key the override lacks stays local";
    EXPECT_EQ(vecConfigured[0].ullEnd, static_cast<uint64_t>(S + 500));
    ASSERT_EQ(vecConfigured[0].vecItems.size(), 1u);
    EXPECT_EQ(vecConfigured[0].vecItems[0].ullStart, static_cast<uint64_t>(S + 50));
    // The item has no end of its own, so it takes the package's. That is the merged S + 500, not
    // the local S + 1000, which shows that the items are fitted after the override is applied.
    EXPECT_EQ(vecConfigured[0].vecItems[0].ullEnd, static_cast<uint64_t>(S + 500));
    EXPECT_EQ(vecConfigured[1].ullEnd, static_cast<uint64_t>(S + 3000)) << "beyond the override: local only";
    ASSERT_TRUE(m_spService->StartService());
    const CKtvVariant* pValue = nullptr;
    ASSERT_TRUE(m_spService->GetActivePackageParamValue("label", pValue));
    EXPECT_EQ(ktvpokerlib::dbread::String(pValue), "first") << "the views read the local entries";
    // An unknown key answers false, which lets a caller tell a missing parameter from an empty
    // one.
    EXPECT_FALSE(m_spService->GetActivePackageParamValue("missing", pValue));
}

// A package defined without a period (as an application ships one) runs only for the period an override gives it.
TEST_F(PromotionsPackageServiceTest, APackageWithoutAPeriodRunsOnlyForTheOverridesPeriod)
{
    const std::string strLocal = R"({"items":[{}],"label":"shipped"})";
    // Initializing succeeds although the only package can't be used; the empty list is the sole
    // sign of it.
    ASSERT_TRUE(Initialize({strLocal}));
    EXPECT_TRUE(m_spService->GetConfiguredPackages().empty()) << "without an override: no period, no package";

    const int64_t S = PKG_NOW - 100;
    Override(R"({"start":)" + std::to_string(S) + R"(,"end":)" + std::to_string(S + 1000) + "}");
    // The fixture's service was initialized before the override existed, so a second one is made
    // that meets it from the beginning.
    const auto spService = std::make_shared<CPromotionsPackageService>();
    ASSERT_TRUE(spService->InitializeService(
        Json((R"({"promoPackageService":{"packages":[)" + strLocal + "]}}").c_str())));
    ASSERT_TRUE(spService->StartService());
    ASSERT_TRUE(spService->HasActivePackage());
    uint64_t ullStart = 0, ullEnd = 0;
    ASSERT_TRUE(spService->GetActivePackagePeriod(ullStart, ullEnd));
    EXPECT_EQ(ullStart, static_cast<uint64_t>(S));
    EXPECT_EQ(ullEnd, static_cast<uint64_t>(S + 1000));
    const CKtvVariant* pValue = nullptr;
    ASSERT_TRUE(spService->GetActivePackageParamValue("label", pValue));
    EXPECT_EQ(ktvpokerlib::dbread::String(pValue), "shipped");
    // This service is local and TearDown doesn't know it, so it is stopped and destroyed here
    // while the juggler and the factory are still set.
    spService->StopService();
    spService->DestroyService();
}

TEST_F(PromotionsPackageServiceTest, TheGlobalOptInStatusAndTheAudienceDecideWhetherAPackageApplies)
{
    struct SCase {
        const char* pszName;
        int nGlobalStatus;
        bool bMonetary;
        const char* pszAudience;
        bool bApplies;
    };
    // The fixture's token says jurisdiction SE and country se, which is what the lists are matched
    // against. A row's audience text is pasted beside the package's start and end. Global status 0
    // or 1 lets the package apply; 2 and 3 keep it away whatever the market.
    const SCase aCases[] = {
        {"opted in", 0, true, "", true},
        {"may opt in", 1, true, "", true},
        {"opted out", 2, true, "", false},
        {"blocked", 3, true, "", false},
        {"monetary only in a non-monetary market", 0, false, R"(,"monetaryOnly":true)", false},
        {"both flags cancel", 0, false, R"(,"monetaryOnly":true,"nonMonetaryOnly":true)", true},
        {"non-monetary only in a monetary market", 0, true, R"(,"nonMonetaryOnly":true)", false},
        {"the player's jurisdiction listed", 0, true, R"(,"jurisdictions":["DK","SE"])", true},
        {"another jurisdiction listed", 0, true, R"(,"jurisdictions":["DK"])", false},
        {"the jurisdiction excluded", 0, true, R"(,"excludeJurisdictions":["SE"])", false},
        {"exclusions ignored beside a list", 0, true, R"(,"jurisdictions":["SE"],"excludeJurisdictions":["SE"])",
         true},
        {"another country listed", 0, true, R"(,"countries":["dk"])", false},
        {"the country excluded", 0, true, R"(,"excludeCountries":["se"])", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_spService = std::make_shared<CPromotionsPackageService>();
        // The assignment replaces the whole map, so no status is left over from the previous case.
        m_optIns.mapStatus = {{"", c.nGlobalStatus}};
        m_optIns.bMonetary = c.bMonetary;
        ASSERT_TRUE(Initialize({PackageJson(PKG_NOW - 10, PKG_NOW + 1000, "{}", c.pszAudience)}));
        // Starting succeeds in each case; a package that doesn't apply is merely not active. That
        // is why the outcome is read from HasActivePackage.
        ASSERT_TRUE(m_spService->StartService());
        EXPECT_EQ(m_spService->HasActivePackage(), c.bApplies);
        m_spService->DestroyService();
    }
    m_witness.Collect();
}

TEST_F(PromotionsPackageServiceTest, OptingOutOfAnItemsPromotionRemovesTheItemAndTellsTheViews)
{
    ASSERT_TRUE(Initialize({PackageJson(PKG_NOW - 10, PKG_NOW + 1000,
                                        R"({"promotionId":"wheel"},{"promotionId":"slot"})")}));
    ASSERT_TRUE(m_spService->StartService());
    ASSERT_EQ(m_spService->GetActivePackageItemsCount(), 2);
    // Drops the start broadcasts, so the comparisons that follow see only what the status changes
    // cause.
    Broadcasts();
    // Status 2 for "slot" takes that item out, while "wheel" has no entry and stays. The package
    // still has an item, so it goes on running and only 109046 is sent.
    m_optIns.mapStatus = {{"slot", 2}};
    m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
    EXPECT_EQ(Broadcasts(), std::vector<int>{109046});
    EXPECT_TRUE(m_spService->HasActivePackage());
    ASSERT_EQ(m_spService->GetActivePackageItemsCount(), 1);
    const CKtvVariant* pValue = nullptr;
    ASSERT_TRUE(m_spService->GetActivePackageItemParamValue(0, "promotionId", pValue));
    EXPECT_EQ(ktvpokerlib::dbread::String(pValue), "wheel");
    m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
    EXPECT_TRUE(Broadcasts().empty()) << "the same composition changes nothing";
    // The map now holds just the global status, so "slot" is no longer opted out. The global 3
    // still ends the whole package, and 109045 comes instead of 109046.
    m_optIns.mapStatus = {{"", 3}};
    m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
    EXPECT_EQ(Broadcasts(), std::vector<int>{109045});
    EXPECT_FALSE(m_spService->HasActivePackage());
}

TEST_F(PromotionsPackageServiceTest, TimersStartALaterPackageAndEndItIntoTheNext)
{
    // Without dynamic statuses nothing can bring a package back later, so the service may stop
    // itself after the last one. The end of this test relies on that.
    m_optIns.bDynamic = false;
    ASSERT_TRUE(Initialize({PackageJson(PKG_NOW + 60, PKG_NOW + 120, "{}"),
                            PackageJson(PKG_NOW + 121, PKG_NOW + 300, "{}")}));
    ASSERT_TRUE(m_spService->StartService());
    EXPECT_EQ(Broadcasts(), std::vector<int>{109043});
    EXPECT_FALSE(m_spService->HasActivePackage());
    // One millisecond short of the 60 seconds until the start, to show that the timer doesn't fire
    // early.
    m_spJuggler->AdvanceTime(59'999);
    EXPECT_TRUE(Broadcasts().empty());
    // The clock is set before the juggler moves, so whatever reads the time when the timer fires
    // already sees the start second.
    CPromotionsTestDatabase::SetNow(PKG_NOW + 60);
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(Broadcasts(), std::vector<int>{109044}) << "the start timer";
    uint64_t ullStart = 0, ullEnd = 0;
    ASSERT_TRUE(m_spService->GetActivePackagePeriod(ullStart, ullEnd));
    EXPECT_EQ(ullStart, static_cast<uint64_t>(PKG_NOW + 60));
    CPromotionsTestDatabase::SetNow(PKG_NOW + 120);
    // The package runs from +60 to +120, so its end timer is due 60 seconds after it became
    // active.
    m_spJuggler->AdvanceTime(60'000);
    EXPECT_EQ(Broadcasts(), std::vector<int>{109045}) << "the end; the next waits a second";
    EXPECT_FALSE(m_spService->HasActivePackage());
    CPromotionsTestDatabase::SetNow(PKG_NOW + 121);
    m_spJuggler->AdvanceTime(1'000);
    EXPECT_EQ(Broadcasts(), std::vector<int>{109044});
    ASSERT_TRUE(m_spService->GetActivePackagePeriod(ullStart, ullEnd));
    EXPECT_EQ(ullStart, static_cast<uint64_t>(PKG_NOW + 121));
    CPromotionsTestDatabase::SetNow(PKG_NOW + 300);
    // The second package became active at +121 and ends at +300, which leaves 179 seconds.
    m_spJuggler->AdvanceTime(179'000);
    EXPECT_EQ(Broadcasts(), std::vector<int>{109045});
    EXPECT_FALSE(m_spService->StopService()) << "nothing left without opt-in statuses: the service stopped itself";
}

TEST_F(PromotionsPackageServiceTest, APackageOverByTheStartIsNotActivated)
{
    ASSERT_TRUE(Initialize({PackageJson(PKG_NOW - 100, PKG_NOW + 50, "{}")}));
    // The package is still running when it is initialized, and the clock then reaches its end
    // before the start. The start has to look at the time again, and the end second itself already
    // counts as over, so only 109043 follows.
    CPromotionsTestDatabase::SetNow(PKG_NOW + 50);
    ASSERT_TRUE(m_spService->StartService());
    EXPECT_FALSE(m_spService->HasActivePackage());
    EXPECT_EQ(Broadcasts(), std::vector<int>{109043});
}

TEST_F(PromotionsPackageServiceTest, AMondayLoginAfterAnotherDaysLoginMeetsTheSpecialCondition)
{
    struct SCase {
        const char* pszName;
        int64_t nLastLogin;
        std::vector<int> vecBroadcasts;
    };
    // Monday less one day is a Sunday, so the login is the first after another weekday and 109042
    // comes ahead of the start broadcast. Monday less 7 * 86400 = 604800 seconds is a Monday
    // again: a login a full week old doesn't meet the condition, because the weekday decides and
    // not the time passed.
    const SCase aCases[] = {
        {"last login on Sunday", PKG_SUNDAY_NOON, {109042, 109043, 109044}},
        {"last login a Monday earlier", PKG_MONDAY_NOON - 7 * 86'400, {109043, 109044}},
    };
    CPromotionsTestDatabase::SetNow(PKG_MONDAY_NOON);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_spService = std::make_shared<CPromotionsPackageService>();
        // This token has no jurisdiction and no country. The package names no audience, so it
        // applies all the same.
        m_spDb->SetToken(("{\"lastlogin\":" + std::to_string(c.nLastLogin) + "}").c_str());
        ASSERT_TRUE(Initialize({PackageJson(PKG_MONDAY_NOON - 10, PKG_MONDAY_NOON + 1000, "{}")}));
        ASSERT_TRUE(m_spService->StartService());
        EXPECT_EQ(Broadcasts(), c.vecBroadcasts);
        m_spService->DestroyService();
    }
}

} // namespace
} // namespace ktvpokertest
