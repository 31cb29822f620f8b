// The provider bases from "widgetProviders" entries: the keys and their defaults, the market flags, the start's
// filter, jurisdiction exclusion and readiness report, and the promotion base's opt-in priority.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderPromotionsBase.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using namespace ktvclienttest::dashboard;
using ktvpokertest::CViewHarnessModule;
using Provider = CDashboardWidgetProviderBase;

namespace {

// Records whether the provider was already active when it reported readiness.
class CReadinessWitness : public CDashboardWidgetProviderBase {
public:
    // Stays at 0 when a start makes no report, which is what the round with "readyOnStart" false
    // expects.
    int nReports = 0;
    // Begins as true so that the expected false can come from a hook call that saw an inactive
    // provider, and not from the initial value.
    bool bActiveAtReport = true;

protected:
    void ReportWidgetProviderReadiness() override
    {
        ++nReports;
        bActiveAtReport = IsActive();
        // The base has to run as well, since it posts the ready message that the test then looks
        // for in the harness.
        CDashboardWidgetProviderBase::ReportWidgetProviderReadiness();
    }
};

// Answers the question whether the user must still opt in from a plain flag. The base's
// GetWidgetPriority depends on that answer, so flipping bWaiting switches a provider between its
// two priorities without any promotion data.
class CPromotionProvider : public CDashboardWidgetProviderPromotionsBase {
public:
    bool IsPromotionNeedsDynamicActivationByUser() override { return bWaiting; }
    bool bWaiting = false;
};

// Gives each test its own dashboard world, built after the framework's set-up and dropped in
// TearDown, so settings made in one test do not reach the next.
class DashboardWidgetProviderBaseTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upWorld = std::make_unique<CScopedDashboardWorld>();
    }
    void TearDown() override { m_upWorld.reset(); }
    // Returns the parsed entry by value. Initialize takes a pointer, so the tests hold the result
    // in a named variable before passing its address.
    static CKtvVariant Entry(const std::string& strJson) { return CViewHarnessModule::DefinitionValue(strJson); }

    std::unique_ptr<CScopedDashboardWorld> m_upWorld;
};

TEST_F(DashboardWidgetProviderBaseTest, AnEntryGivesItsKeysOrTheDefaults)
{
    // The expected getter values after Initialize. bInitialized doubles as the expected result of
    // the first start, of readiness and activity, and of the first stop, because a rejected entry
    // must leave a provider that cannot be started.
    struct SCase {
        const char* pszEntry;
        bool bInitialized;
        int32_t nType, nArea, nPriority, nMaxRecords;
        // When both market flags are set, the non-monetary one wins and the monetary one reads
        // false. A priority of the wrong type, such as "high", falls back to 2147483647, the
        // largest int32_t, and does not reject the entry. A missing or mistyped "widgetType" or a
        // missing "tileArea" does reject it, and then the valid half is not kept either:
        // {"tileArea": 2} leaves the area at 0.
        bool bMonetaryOnly, bNonMonetaryOnly;
    } const cases[] = {
        {R"({"widgetType": 8, "tileArea": 2})", true, 8, 2, 2147483647, 0, false, false},
        {R"({"widgetType": 13, "tileArea": 1, "priority": -4, "maxRecords": 5, "monetaryOnly": true})", true, 13, 1, -4, 5,
         true, false},
        {R"({"widgetType": 1, "tileArea": 3, "monetaryOnly": true, "nonMonetaryOnly": true})", true, 1, 3, 2147483647, 0,
         false, true},
        {R"({"widgetType": 1, "tileArea": 3, "priority": "high"})", true, 1, 3, 2147483647, 0, false, false},
        {R"({"widgetType": 8})", false, 0, 0, 2147483647, 0, false, false},
        {R"({"tileArea": 2})", false, 0, 0, 2147483647, 0, false, false},
        {R"({"widgetType": [8], "tileArea": 2})", false, 0, 0, 2147483647, 0, false, false},
        {R"([8, 2])", false, 0, 0, 2147483647, 0, false, false},
    };
    for (const SCase& test : cases) {
        Provider provider;
        EXPECT_EQ(provider.GetWidgetType(), 0) << "before: " << test.pszEntry;
        EXPECT_EQ(provider.GetWidgetTileArea(), 0) << "before: " << test.pszEntry;
        const CKtvVariant entry = Entry(test.pszEntry);
        EXPECT_EQ(provider.Initialize(4, &entry), test.bInitialized) << test.pszEntry;
        EXPECT_EQ(provider.GetWidgetType(), test.nType) << test.pszEntry;
        EXPECT_EQ(provider.GetWidgetTileArea(), test.nArea) << test.pszEntry;
        EXPECT_EQ(provider.GetWidgetPriority(), test.nPriority) << test.pszEntry;
        EXPECT_EQ(provider.GetMaxRecords(), test.nMaxRecords) << test.pszEntry;
        EXPECT_EQ(provider.IsForMonetaryMarketOnly(), test.bMonetaryOnly) << test.pszEntry;
        EXPECT_EQ(provider.IsForNonMonetaryMarketOnly(), test.bNonMonetaryOnly) << test.pszEntry;
        EXPECT_EQ(provider.StartProvider(), test.bInitialized) << test.pszEntry;
        EXPECT_EQ(provider.IsReady(), test.bInitialized) << test.pszEntry;
        EXPECT_EQ(provider.IsActive(), test.bInitialized) << test.pszEntry;
        // A second start is refused in both kinds of row: the initialized provider is already
        // active, and the rejected one still has nothing to start.
        EXPECT_FALSE(provider.StartProvider()) << "active already: " << test.pszEntry;
        EXPECT_EQ(provider.StopProvider(), test.bInitialized) << test.pszEntry;
        EXPECT_FALSE(provider.IsReady()) << test.pszEntry;
        // Stopping is not repeatable: the second call finds no active provider and returns false.
        EXPECT_FALSE(provider.StopProvider()) << test.pszEntry;
    }
    Provider provider;
    const CKtvVariant entry = Entry(R"({"widgetType": 8, "tileArea": 2})");
    EXPECT_FALSE(provider.Initialize(0, &entry)) << "ids start at 1";
    // The id 1 is valid here, so the null entry alone causes the refusal.
    EXPECT_FALSE(provider.Initialize(1, nullptr));
}

TEST_F(DashboardWidgetProviderBaseTest, TheWidgetControlDataIsACopyKeptFromInitialize)
{
    Provider provider;
    EXPECT_EQ(provider.GetWidgetControlData().GetType(), CKtvVariant::Type::NONE);
    CKtvVariant entry = Entry(R"({"widgetType": 8, "tileArea": 2, "widgetControlData": {"pageContainerDefPrefix": "w"}})");
    ASSERT_TRUE(provider.Initialize(1, &entry));
    // Overwrites the caller's variant before the data is read back. A provider that had kept a
    // pointer to the entry would now find no "pageContainerDefPrefix".
    entry = CKtvVariant();
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(provider.GetWidgetControlData(), "pageContainerDefPrefix")),
              TKtvString<char>("w"));
}

// Initialize accepts all these entries; the filter and the jurisdiction are judged when the
// provider starts. The jurisdiction comes from the token table, so it must be set before
// StartProvider.
TEST_F(DashboardWidgetProviderBaseTest, TheStartRefusesAFailingFilterAndAnExcludedJurisdiction)
{
    struct SCase {
        const char* pszExtra;
        const char* pszJurisdiction;
        // False takes the application database away. The jurisdiction is then unknown and excludes
        // nothing, so the "dk" row starts although the token says "DK".
        bool bTokenTable;
        // The comparison ignores case, as "Dk" against "dK" shows, and one match anywhere in the
        // list is enough. A bare "dk" in place of a list is ignored, so that row starts. A filter
        // entry with "available" false refuses the start even though no jurisdiction is excluded.
        bool bStarts;
    } const cases[] = {
        {R"("excludeJurisdictions": ["dk"])", "DK", true, false},
        {R"("excludeJurisdictions": ["se", "Dk"])", "dK", true, false},
        {R"("excludeJurisdictions": ["dk"])", "SE", true, true},
        {R"("excludeJurisdictions": ["dk"])", "DK", false, true},
        {R"("excludeJurisdictions": [7, null, {"dk": 1}, ""])", "", true, true},
        {R"("excludeJurisdictions": "dk")", "DK", true, true},
        {R"("availabilityFilter": [{"available": false}])", "DK", true, false},
        {R"("availabilityFilter": [{"available": true}])", "DK", true, true},
    };
    for (const SCase& test : cases) {
        // A separate world for each row keeps the jurisdiction, and the database removed in one
        // row, from carrying over into the next.
        CScopedDashboardWorld world;
        world.spDatabase->token.strJurisdiction = test.pszJurisdiction;
        if (!test.bTokenTable)
            CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        Provider provider;
        const CKtvVariant entry = Entry(R"({"widgetType": 8, "tileArea": 2, )" + std::string(test.pszExtra) + "}");
        ASSERT_TRUE(provider.Initialize(1, &entry)) << test.pszExtra;
        EXPECT_EQ(provider.StartProvider(), test.bStarts) << test.pszExtra << " for " << test.pszJurisdiction;
        EXPECT_EQ(provider.IsActive(), test.bStarts) << test.pszExtra << " for " << test.pszJurisdiction;
    }
}

TEST_F(DashboardWidgetProviderBaseTest, ReadyOnStartReportsBeforeTheActiveFlagAndCountsReadyAfterwards)
{
    CViewHarnessModule harness;
    ASSERT_TRUE(harness.IsUp());
    ASSERT_TRUE(harness.Pump());
    // Drops whatever was posted while the harness came up, so the counts below cover the
    // provider's messages alone.
    harness.ClearPosted();
    for (bool bReadyOnStart : {true, false}) {
        CReadinessWitness provider;
        const CKtvVariant entry = Entry(std::string(R"({"widgetType": 13, "tileArea": 1, "readyOnStart": )") +
                                        (bReadyOnStart ? "true" : "false") + "}");
        // The id 6 given here must come back as "id" in the posted payload.
        ASSERT_TRUE(provider.Initialize(6, &entry));
        ASSERT_TRUE(provider.StartProvider());
        EXPECT_EQ(provider.nReports, bReadyOnStart ? 1 : 0);
        if (bReadyOnStart) {
            EXPECT_FALSE(provider.bActiveAtReport) << "reported before the active flag";
        }
        // Holds in both rounds: a started provider counts as ready even if it did not report so
        // during the start.
        EXPECT_TRUE(provider.IsReady());
        ASSERT_TRUE(harness.Pump());
        const auto vecPosted = harness.Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY);
        // Has to be an ASSERT, because the first element is indexed next and an empty list would
        // be read out of bounds.
        ASSERT_EQ(vecPosted.size(), bReadyOnStart ? 1u : 0u);
        if (bReadyOnStart) {
            EXPECT_TRUE(vecPosted[0].strTarget.empty()) << "to the root window without sender";
            EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(vecPosted[0].payload, "id")), 6);
        }
        // Without this the report of the first round would still be listed in the second, which
        // expects none.
        harness.ClearPosted();
    }
}

// With priority 10 and opt-in priority 1, a waiting promotion ranks at 1 and one that no longer
// waits at 10. The two values do not stand in for each other: waiting without "optInPriority"
// gives the default 2147483647 and not 10, and "optInPriority" 3 is ignored when nothing is
// awaited.
TEST_F(DashboardWidgetProviderBaseTest, APromotionRanksWithItsOptInPriorityWhileItWaitsForTheOptIn)
{
    struct SCase {
        const char* pszEntry;
        bool bWaiting;
        int32_t nPriority;
    } const cases[] = {
        {R"({"widgetType": 11, "tileArea": 1, "priority": 10, "optInPriority": 1})", true, 1},
        {R"({"widgetType": 11, "tileArea": 1, "priority": 10, "optInPriority": 1})", false, 10},
        {R"({"widgetType": 11, "tileArea": 1, "priority": 10})", true, 2147483647},
        {R"({"widgetType": 11, "tileArea": 1, "optInPriority": 3})", false, 2147483647},
    };
    for (const SCase& test : cases) {
        CPromotionProvider provider;
        const CKtvVariant entry = Entry(test.pszEntry);
        ASSERT_TRUE(provider.Initialize(1, &entry));
        // Set after Initialize and read without a start, so the priority has to follow the current
        // answer and not one stored at initialization.
        provider.bWaiting = test.bWaiting;
        EXPECT_EQ(provider.GetWidgetPriority(), test.nPriority) << test.pszEntry << (test.bWaiting ? " waiting" : "");
    }
    CPromotionProvider provider;
    void* pOut = nullptr;
    ASSERT_TRUE(provider.QueryInterface(IDashboardWidgetProviderPromotionsBase::IID, &pOut));
    // The out pointer is untyped, so it must hold the address of exactly the requested interface.
    // With several bases these addresses can differ, and a caller casting a wrong one would call
    // through the wrong table.
    EXPECT_EQ(pOut, static_cast<IDashboardWidgetProviderPromotionsBase*>(&provider));
    ASSERT_TRUE(provider.QueryInterface(IKtvPokerDashboardViewServiceWidgetProvider::IID, &pOut));
    EXPECT_EQ(pOut, static_cast<IKtvPokerDashboardViewServiceWidgetProvider*>(&provider));
    EXPECT_FALSE(provider.QueryInterface("other", &pOut));
    Provider plain;
    // The plain base must not answer to the promotions interface, so the query also tells the two
    // kinds of provider apart.
    EXPECT_FALSE(plain.QueryInterface(IDashboardWidgetProviderPromotionsBase::IID, &pOut));
}

} // namespace
