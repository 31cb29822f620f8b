// The dashboard service from JSON blocks over the real user settings table: provider ids, the choice of a tile
// area's provider, the start by market, readiness and its 209192, message forwarding and the login counters.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using namespace ktvclienttest::dashboard;
using Service = CKtvPokerDashboardViewHelperService;
using ktvpokertest::CViewHarnessModule;

namespace {

// Each test builds a service from a JSON block through Make, drives it with StartService,
// OnMessage and StopService as a login and logout would, and judges it by its providers, its
// return values and the messages it posts. The fixture supplies what the service reads from its
// surroundings: a scoped world with the promotions double and the settings table, the
// application's startup parameters, and a harness that records posted messages. Tests change
// m_promotions or the startup parameters before the start that is to see them. Where a count must
// begin at a known point, ClearPosted comes before the step under test.
class DashboardViewHelperServiceTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        // The base suite comes first because ms_pApp is used below. The startup parameters are
        // emptied here and again in TearDown, since they belong to the application object and a
        // target page set by one test would change the login codes of the next.
        CAppFrameworkSuite::SetUp();
        m_upWorld = std::make_unique<CScopedDashboardWorld>(&m_promotions);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ms_pApp->m_varAppStartupParameters = CKtvVariant();
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, so the harness is gone before the world it was
        // created in.
        m_upHarness.reset();
        m_upWorld.reset();
        ms_pApp->m_varAppStartupParameters = CKtvVariant();
    }
    // A failed initialisation is reported but the service is still returned, so the calling test
    // runs on. Configurations that are meant to be refused are therefore not built through here.
    std::unique_ptr<Service> Make(const std::string& strBlock)
    {
        auto upService = std::make_unique<Service>();
        EXPECT_TRUE(upService->InitializeService(ServicesConfig(strBlock))) << strBlock;
        return upService;
    }
    // The messages of that id posted since the last call.
    size_t Posted(int nId, std::vector<CKtvVariant>* pPayloads = nullptr)
    {
        // Pumping first delivers what is still queued, so a message posted by the step just taken
        // is counted. Payloads are appended to the caller's vector and do not replace what it
        // holds.
        EXPECT_TRUE(m_upHarness->Pump());
        std::vector<CViewHarnessModule::SPosted> vecPosted = m_upHarness->Posted(nId);
        if (pPayloads)
            for (const auto& posted : vecPosted)
                pPayloads->push_back(posted.payload);
        return vecPosted.size();
    }
    void ClearPosted()
    {
        // The pump has to come before the clearing: a message still queued would otherwise be
        // delivered afterwards and be counted against the next step.
        EXPECT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
    }

    CMarketPromotions m_promotions;
    std::unique_ptr<CScopedDashboardWorld> m_upWorld;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
};

// Ids run from 1 in the order of the entries and skip none for an entry that makes no provider. In
// the second case types 0 and 25 create nothing, so the type 8 entry, third in the list, gets id
// 1. In the third case a negative type, a type given as text, a missing type and a missing tile
// area all drop out, which leaves 13 with id 1 and 1 with id 2.
TEST_F(DashboardViewHelperServiceTest, ProviderIdsCountOnlyTheEntriesThatCreatedAProvider)
{
    CScopedTestProviders testProviders({2});
    struct SCase {
        const char* pszEntries;
        std::vector<int32_t> vecTypesById;
    } const cases[] = {
        {R"([{"widgetType": 16, "tileArea": 1}, {"widgetType": 2, "tileArea": 1}])", {2}},
        {R"([{"widgetType": 0, "tileArea": 1}, {"widgetType": 25, "tileArea": 1}, {"widgetType": 8, "tileArea": 2}])", {8}},
        {R"([{"widgetType": -3, "tileArea": 1}, {"widgetType": "8", "tileArea": 1}, {"tileArea": 1},
             {"widgetType": 13, "tileArea": 3}, {"widgetType": 8}, {"widgetType": 1, "tileArea": 1}])", {13, 1}},
        {R"([{"widgetType": 24, "tileArea": 1}, {"widgetType": 8, "tileArea": 1}])", {8}}, // type 24's class is not built
        {R"([{"widgetType": 7, "tileArea": 1}, {"widgetType": 15, "tileArea": 1}, {"widgetType": 14, "tileArea": 2}])",
         {7, 15, 14}},
        {R"([7, "text", null, {"widgetType": 13, "tileArea": 1}])", {13}},
        {R"([])", {}},
    };
    for (const SCase& test : cases) {
        std::unique_ptr<Service> upService = Make(R"({"widgetProviders": )" + std::string(test.pszEntries) + "}");
        std::vector<int32_t> vecTypes;
        // The walk over the providers checks numbering and order together: each key must be the
        // next number, and the provider must report the same id as the key it is stored under.
        int32_t nExpectedId = 1;
        for (const auto& [nId, upProvider] : upService->GetProviders()) {
            EXPECT_EQ(nId, nExpectedId++) << test.pszEntries;
            EXPECT_EQ(upProvider->GetWidgetProviderId(), nId) << test.pszEntries;
            vecTypes.push_back(upProvider->GetWidgetType());
        }
        EXPECT_EQ(vecTypes, test.vecTypesById) << test.pszEntries;
    }
}

TEST_F(DashboardViewHelperServiceTest, InitialisingNeedsTheBlockWithItsProvidersAndHappensOnce)
{
    // Four ways to lack the provider list: no block, a block without the list, a block that is no
    // map, and the list under another service's key.
    for (const char* pszConfig : {R"({})", R"({"dashboardViewService": {}})", R"({"dashboardViewService": 3})",
                                  R"({"other": {"widgetProviders": []}})"}) {
        Service service;
        EXPECT_FALSE(service.InitializeService(CViewHarnessModule::DefinitionValue(pszConfig))) << pszConfig;
        // A service that failed to initialise must still take calls: a message comes back as -1,
        // not consumed, and a start is refused.
        EXPECT_EQ(service.OnMessage(nullptr, 4108, CKtvVariant()), -1) << pszConfig;
        EXPECT_FALSE(service.StartService()) << "not initialised: " << pszConfig;
    }
    std::unique_ptr<Service> upService = Make(R"({"widgetProviders": [{"widgetType": 8, "tileArea": 2}]})");
    // The second block differs from the first in both number and type of providers, so the checks
    // below would notice if it replaced the first list or was added to it.
    EXPECT_FALSE(upService->InitializeService(ServicesConfig(
        R"({"widgetProviders": [{"widgetType": 13, "tileArea": 1}, {"widgetType": 13, "tileArea": 1}]})")));
    ASSERT_EQ(upService->GetProviders().size(), 1u);
    EXPECT_EQ(upService->GetProviders().begin()->second->GetWidgetType(), 8) << "the first providers stay";
}

// For a tile area the lowest priority from zero up wins, negative ones rank behind, and equal ones
// fall to the lower id. With 5 and 3 provider 2 wins; with 4 and 4 provider 1; with -1 and 7
// provider 2, although -1 is the smaller number. The last case holds this at the limits: the
// smallest int32 loses to the largest.
TEST_F(DashboardViewHelperServiceTest, TheSmallestPriorityThenTheLowerIdWinsATileArea)
{
    CScopedTestProviders testProviders({2});
    struct SCase {
        const char* pszWhat;
        int nFirst;
        int nSecond;
        int32_t nWinner;
    } const cases[] = {
        {"5 and 3", 5, 3, 2},
        {"equal", 4, 4, 1},
        {"-1 ranks after 7", -1, 7, 2},
        {"the default against 0", 2147483647, 0, 2},
        {"the int32 limits", -2147483647 - 1, 2147483647, 2},
    };
    for (const SCase& test : cases) {
        // The third provider has tile area 2 and a negative priority of its own; it must not enter
        // the choice for area 1.
        std::unique_ptr<Service> upService = Make(
            R"({"widgetProviders": [{"widgetType": 2, "tileArea": 1, "priority": )" + std::to_string(test.nFirst) +
            R"(}, {"widgetType": 2, "tileArea": 1, "priority": )" + std::to_string(test.nSecond) +
            R"(}, {"widgetType": 2, "tileArea": 2, "priority": -5}]})");
        EXPECT_EQ(upService->GetActiveWidgetProviderByTileArea(1), nullptr) << "not started: " << test.pszWhat;
        ASSERT_TRUE(upService->StartService());
        IKtvPokerDashboardViewServiceWidgetProvider* pWinner = upService->GetActiveWidgetProviderByTileArea(1);
        ASSERT_NE(pWinner, nullptr) << test.pszWhat;
        EXPECT_EQ(pWinner->GetWidgetProviderId(), test.nWinner) << test.pszWhat;
        // The flag is changed after the start and the next query must already heed it, so the
        // choice cannot be one fixed when the service started.
        ProviderOf(*upService, test.nWinner)->bReadyAtStart = false;
        pWinner = upService->GetActiveWidgetProviderByTileArea(1);
        ASSERT_NE(pWinner, nullptr) << test.pszWhat;
        // The two candidates have ids 1 and 2, so 3 minus the winner is the other one: with winner
        // 2 the query must now give 1.
        EXPECT_EQ(pWinner->GetWidgetProviderId(), 3 - test.nWinner) << "a provider not ready is passed over: " << test.pszWhat;
        EXPECT_EQ(upService->GetActiveWidgetProviderByTileArea(3), nullptr) << test.pszWhat;
        EXPECT_TRUE(upService->StopService());
        EXPECT_EQ(upService->GetActiveWidgetProviderByTileArea(2), nullptr) << "stopped: " << test.pszWhat;
    }
}

// When both flags are set nonMonetaryOnly decides: such a provider stays out of a monetary market
// and starts in the other one, as if monetaryOnly were absent. A provider with neither flag starts
// in the non-monetary market too.
TEST_F(DashboardViewHelperServiceTest, ProvidersOfOneMarketStartOnlyInThatMarket)
{
    struct SCase {
        const char* pszFlags;
        bool bMonetaryMarket;
        bool bWithPromotions;
        bool bStarted;
    } const cases[] = {
        {R"("nonMonetaryOnly": true)", true, true, false},
        {R"("nonMonetaryOnly": true)", false, true, true},
        {R"("monetaryOnly": true)", false, true, false},
        {R"("monetaryOnly": true)", true, true, true},
        {R"("monetaryOnly": true, "nonMonetaryOnly": true)", true, true, false},
        {R"("monetaryOnly": true, "nonMonetaryOnly": true)", false, true, true},
        {R"("nonMonetaryOnly": true)", false, false, false}, // without the promotions service the market is monetary
        {R"("monetaryOnly": true)", false, false, true},
        {R"("priority": 1)", false, true, true},
    };
    for (const SCase& test : cases) {
        m_promotions.bMonetary = test.bMonetaryMarket;
        // This world takes the place of the fixture's for one case, with a null pointer standing
        // for a missing promotions service. It is declared before the service so that it outlives
        // it.
        CScopedDashboardWorld world(test.bWithPromotions ? &m_promotions : nullptr);
        std::unique_ptr<Service> upService =
            Make(R"({"widgetProviders": [{"widgetType": 8, "tileArea": 1, )" + std::string(test.pszFlags) + "}]}");
        ASSERT_TRUE(upService->StartService());
        const std::string strWhat = std::string(test.pszFlags) + (test.bMonetaryMarket ? " monetary" : " non-monetary");
        // A provider barred by its market is still created and keeps its id, which is why at(1)
        // finds it in every case; only its start is left out.
        EXPECT_EQ(upService->GetProviders().at(1)->IsActive(), test.bStarted) << strWhat;
        EXPECT_EQ(upService->GetActiveWidgetProviderByTileArea(1) != nullptr, test.bStarted) << strWhat;
    }
}

// A start with pending providers holds the widgets-changed message back until the last of them has
// reported, then sends it once. Providers 1 and 2 are made pending here. Provider 3 is not waited
// for, as the message goes out after the reports of 1 and 2 whether or not 3 is ready. The second
// round shows that stopping and starting again arms the wait anew.
TEST_F(DashboardViewHelperServiceTest, WidgetsChangedFollowsTheLastPendingReadinessOncePerStart)
{
    CScopedTestProviders testProviders({2});
    std::unique_ptr<Service> upService =
        Make(R"({"widgetProviders": [{"widgetType": 2, "tileArea": 1}, {"widgetType": 2, "tileArea": 2},
                                    {"widgetType": 8, "tileArea": 3}]})");
    ProviderOf(*upService, 1)->bReadyAtStart = false;
    ProviderOf(*upService, 2)->bReadyAtStart = false;
    ClearPosted();
    for (int nLogin = 0; nLogin < 2; ++nLogin) {
        // Set back in each round, so that both providers are unready when the service starts and
        // the second login waits just as the first did.
        ProviderOf(*upService, 1)->bReady = false;
        ProviderOf(*upService, 2)->bReady = false;
        ASSERT_TRUE(upService->StartService());
        EXPECT_FALSE(upService->StartService()) << "started already";
        EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED), 0u) << "two providers pending";
        // Readiness reports as the root window hands them to the service.
        auto report = [&](const CKtvVariant& payload) {
            // The report goes straight into OnMessage and not through the message queue, so the
            // service has dealt with it by the time the call returns.
            upService->OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY, payload);
        };
        CKtvVariant id1, id2, id3, bad;
        id1.AddToMap("id", 1);
        id2.AddToMap("id", 2);
        id3.AddToMap("id", 3);
        bad.AddToMap("id", "2");
        // None of the next three reports may settle provider 2: one names a provider that is not
        // pending, one carries the id as text, one is a bare number without the map. If any were
        // taken for provider 2, the report of provider 1 would be the last one due and the message
        // would come too early.
        report(id3);
        report(bad);
        report(CKtvVariant(2));
        report(id1);
        EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED), 0u) << "provider 2 still pending";
        report(id2);
        EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED), 1u) << "login " << nLogin;
        ClearPosted();
        // With nothing pending any more, repeated reports must not send the message again.
        report(id2);
        report(id1);
        EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED), 0u) << "once per start";
        EXPECT_TRUE(upService->StopService());
        EXPECT_FALSE(upService->StopService());
        report(id1);
        EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED), 0u) << "stopped";
    }
}

// The way of a readiness report in two halves: the provider posts it to the root window with its
// id in a map, and the service acts on it only when the message is handed to OnMessage. The test
// does that hand-over itself, with the very payload the provider posted.
TEST_F(DashboardViewHelperServiceTest, ProvidersReportReadinessAndDataToTheRootWindow)
{
    CScopedTestProviders testProviders({2});
    std::unique_ptr<Service> upService =
        Make(R"({"widgetProviders": [{"widgetType": 2, "tileArea": 1}, {"widgetType": 2, "tileArea": 1}]})");
    ProviderOf(*upService, 2)->bReadyAtStart = false;
    ASSERT_TRUE(upService->StartService());
    // Drops whatever the start posted, so the counts below belong to the two reports alone.
    ClearPosted();
    ProviderOf(*upService, 2)->ReportReady();
    ProviderOf(*upService, 2)->ReportData();
    std::vector<CKtvVariant> vecReady, vecData;
    EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY, &vecReady), 1u);
    EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, &vecData), 1u);
    // The sizes are asserted, not just expected, because the lines below index the first element.
    ASSERT_EQ(vecReady.size(), 1u);
    ASSERT_EQ(vecData.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(vecReady[0], "id")), 2);
    EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(vecData[0], "id")), 2);
    // Handed to the service, the readiness report releases 209192.
    upService->OnMessage(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_PROVIDER_READY, vecReady[0]);
    EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED), 1u);
}

// Three blocks that leave nothing to wait for: no provider at all, one ready from its start, and
// one that the monetary market keeps from starting. The last must not count as pending, or the
// message would never come. Each start posts at once, on the second login as on the first.
TEST_F(DashboardViewHelperServiceTest, NoProvidersOrOnlyReadyOnesPostWidgetsChangedAtEveryStart)
{
    for (const char* pszBlock : {R"({"widgetProviders": []})",
                                 R"({"widgetProviders": [{"widgetType": 13, "tileArea": 1, "readyOnStart": true}]})",
                                 R"({"widgetProviders": [{"widgetType": 8, "tileArea": 1, "nonMonetaryOnly": true}]})"}) {
        m_promotions.bMonetary = true;
        std::unique_ptr<Service> upService = Make(pszBlock);
        ClearPosted();
        for (int nLogin = 0; nLogin < 2; ++nLogin) {
            ASSERT_TRUE(upService->StartService());
            EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED), 1u) << pszBlock;
            ClearPosted();
            upService->StopService();
        }
        EXPECT_EQ(upService->GetActiveWidgetProviderByTileArea(1), nullptr) << pszBlock;
    }
}

// Provider 2 consumes 108693, so OnMessage returns 0 and provider 3 never sees it. Nobody consumes
// 4108, so it passes all three and comes back as -1. Neither offering messages nor asking for data
// depends on the service having been started.
TEST_F(DashboardViewHelperServiceTest, MessagesGoToTheProvidersInIdOrderUntilOneConsumes)
{
    CScopedTestProviders testProviders({2});
    std::unique_ptr<Service> upService = Make(R"({"widgetProviders": [{"widgetType": 2, "tileArea": 1},
        {"widgetType": 2, "tileArea": 1}, {"widgetType": 2, "tileArea": 1}]})");
    ProviderOf(*upService, 2)->nConsumes = 108693;
    EXPECT_EQ(upService->OnMessage(nullptr, 108693, CKtvVariant()), 0) << "offered before the start too";
    EXPECT_EQ(upService->OnMessage(nullptr, 4108, CKtvVariant()), -1);
    EXPECT_EQ(ProviderOf(*upService, 1)->vecSeen, (std::vector<int>{108693, 4108}));
    EXPECT_EQ(ProviderOf(*upService, 2)->vecSeen, (std::vector<int>{108693, 4108}));
    EXPECT_EQ(ProviderOf(*upService, 3)->vecSeen, (std::vector<int>{4108})) << "after the consumer: not offered";
    upService->RequestProvidersDataUpdate();
    EXPECT_EQ(ProviderOf(*upService, 3)->nDataRequests, 1);
    void* pOut = nullptr;
    EXPECT_TRUE(upService->QueryProvider(IKtvPokerDashboardViewServiceWidgetProvider::IID, &pOut));
    // The query answers with the first provider in id order. The cast matters: the result is a
    // void pointer to the interface part of the object, whose address may differ from that of the
    // test class itself.
    EXPECT_EQ(pOut, static_cast<IKtvPokerDashboardViewServiceWidgetProvider*>(ProviderOf(*upService, 1)));
    EXPECT_FALSE(upService->QueryProvider("no-such-interface", &pOut));
    // Destroying the service empties its provider list, so pointers got through ProviderOf must
    // not be used after this.
    upService->DestroyService();
    EXPECT_TRUE(upService->GetProviders().empty());
    EXPECT_EQ(upService->OnMessage(nullptr, 108693, CKtvVariant()), -1) << "destroyed";
}

// Each start adds one to the stored count, and a count at or above the minimum posts the
// service-started message with a code. With a minimum of 3 the counts 1, 2, 3, 4 give 0, 0, 1, 1.
// The code is 1 by default, 2 when the startup parameters name a target lobby page, and the
// entry's own value, 5 here, when it sets one for that case. A missing or negative minimum counts
// without ever triggering.
TEST_F(DashboardViewHelperServiceTest, TheLoginCounterTriggersFromItsMinimumOnEveryLogin)
{
    struct SCase {
        const char* pszWhat;
        const char* pszCondition;
        const char* pszStartup;
        std::vector<int32_t> vecPostedByLogin; // 0: nothing posted
    } const cases[] = {
        {"the third login", R"({"type": 1, "settingsKey": "k", "minNumberToActivate": 3})", "", {0, 0, 1, 1}},
        {"with a target page", R"({"type": 1, "settingsKey": "k", "minNumberToActivate": 3})",
         "targetLobbyPage=tickets", {0, 0, 2, 2}},
        {"its own code", R"({"type": 1, "settingsKey": "k", "minNumberToActivate": 1,
           "targetLobbyPageURLParameterExistenceReturnType": 5})", "targetLobbyPage=x", {5, 5}},
        {"only counting", R"({"type": 1, "settingsKey": "k"})", "", {0, 0, 0}},
        {"another type", R"({"type": 2, "settingsKey": "k", "minNumberToActivate": 1})", "", {0, 0}},
        {"an empty key", R"({"type": 1, "settingsKey": "", "minNumberToActivate": 1})", "", {0}},
        {"a negative minimum", R"({"type": 1, "settingsKey": "k", "minNumberToActivate": -1})", "", {0, 0}},
    };
    for (const SCase& test : cases) {
        // A new world for each case gives it a settings table of its own: every case uses the key
        // "k" and would otherwise go on from the count of the case before.
        CScopedDashboardWorld world(&m_promotions);
        ms_pApp->m_varAppStartupParameters = ktvpokerlib::CKtvPokerLibApp::ParseStartupParametersText(test.pszStartup);
        std::unique_ptr<Service> upService =
            Make(R"({"widgetProviders": [], "startSpecialConditions": [)" + std::string(test.pszCondition) + "]}");
        ClearPosted();
        for (size_t nLogin = 0; nLogin < test.vecPostedByLogin.size(); ++nLogin) {
            ASSERT_TRUE(upService->StartService());
            std::vector<CKtvVariant> vecPayloads;
            const size_t nPosted = Posted(dashboard::ZRM_TALVEK_DASHBOARD_SERVICE_STARTED, &vecPayloads);
            const int32_t nExpected = test.vecPostedByLogin[nLogin];
            EXPECT_EQ(nPosted, nExpected > 0 ? 1u : 0u) << test.pszWhat << ", login " << nLogin + 1;
            // Most logins in the table post nothing, so the payload is read only when there is
            // one.
            if (!vecPayloads.empty()) {
                EXPECT_EQ(vecPayloads[0].AsInt(), nExpected) << test.pszWhat << ", login " << nLogin + 1;
            }
            ClearPosted();
            upService->StopService();
        }
        CKtvVariant stored;
        // These two cases must leave no value under "k". In the others the final count equals the
        // number of logins, also where no login triggered anything.
        const bool bCounted = std::string(test.pszWhat) != "another type" && std::string(test.pszWhat) != "an empty key";
        ASSERT_EQ(world.spDatabase->settings.GetValue("k", stored), bCounted) << test.pszWhat;
        if (bCounted) {
            EXPECT_EQ(stored.AsUInt64(), test.vecPostedByLogin.size()) << test.pszWhat;
        }
    }
}

// The start succeeds while the count is still owed, and the owed login is settled by the first
// settings update that follows the server's answer. The server holds 4, so this login makes 5,
// which is over the minimum of 3 and posts the message late but once.
TEST_F(DashboardViewHelperServiceTest, TheLoginIsCountedOnTheSettingsServicesCopyOnceItHasCome)
{
    // Started before the settings came from their service, the login waits for them: counted on this computer's
    // record, it would go up over the count kept from other computers.
    CScopedDashboardWorld world(&m_promotions, nullptr, false);
    world.spDatabase->settings.Initialize(CKtvVariant(CKtvVariant::VariantMap{}), "");
    ms_pApp->m_varAppStartupParameters = ktvpokerlib::CKtvPokerLibApp::ParseStartupParametersText("");
    std::unique_ptr<Service> upService = Make(
        R"({"widgetProviders": [], "startSpecialConditions": [{"type": 1, "settingsKey": "loginsHere", "minNumberToActivate": 3}]})");
    ClearPosted();
    ASSERT_TRUE(upService->StartService());
    // The update message alone is not enough: no answer from the server has been applied yet, so
    // the service must go on waiting.
    upService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CKtvVariant());
    CKtvVariant stored;
    EXPECT_FALSE(world.spDatabase->settings.GetValue("loginsHere", stored)) << "nothing counted before the service's copy";
    EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_SERVICE_STARTED), 0u);

    world.spDatabase->settings.ApplyServerAnswer(R"({"status": "ok", "settings": {"loginsHere": 4}})");
    upService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CKtvVariant());
    ASSERT_TRUE(world.spDatabase->settings.GetValue("loginsHere", stored));
    EXPECT_EQ(stored.AsUInt64(), 5u) << "the fifth login, counted once on the server's four";
    EXPECT_EQ(Posted(dashboard::ZRM_TALVEK_DASHBOARD_SERVICE_STARTED), 1u);
    // The login has been settled by now; if every update counted, the value would climb to 6 here.
    upService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CKtvVariant());
    ASSERT_TRUE(world.spDatabase->settings.GetValue("loginsHere", stored));
    EXPECT_EQ(stored.AsUInt64(), 5u) << "a later settings change counts nothing more";
    upService->StopService();
}

TEST_F(DashboardViewHelperServiceTest, TheCountedLoginIsSavedAtOnceNotAfterTheTablesDelay)
{
    // A client run shorter than the table's save delay must still keep the login, in the file and at the settings
    // service (which the whole-client test reads): here no delayed save ever runs, as the juggler never advances.
    struct SScopedJuggler {
        SScopedJuggler() { ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(std::make_shared<libzarn::CJuggler>()); }
        // Taking the juggler away in a destructor also covers an assertion that leaves the test
        // early, so later tests do not inherit it. The object is declared first and so goes last,
        // after the service and the world.
        ~SScopedJuggler() { ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr); }
    } const juggler;
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::path(KTV_CLIENT_TEST_SCRATCH_DIR) / ("dashboard-count-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const TKtvString<char> strFile = (dir / "settings.dat").string();
    // A file left by an earlier process with the same id would start the count above zero and
    // upset the expected 1 and 2.
    std::filesystem::remove(strFile.c_str());
    CScopedDashboardWorld world(&m_promotions);
    world.spDatabase->settings.Initialize(CKtvVariant(CKtvVariant::VariantMap{}), strFile);
    std::unique_ptr<Service> upService = Make(
        R"({"widgetProviders": [], "startSpecialConditions": [{"type": 1, "settingsKey": "dashboardLoginsCount"}]})");
    for (uint64_t nLogin = 1; nLogin <= 2; ++nLogin) {
        ASSERT_TRUE(upService->StartService());
        EXPECT_FALSE(world.spDatabase->settings.HasPendingSave()) << "login " << nLogin;
        // A second table reads the same file from scratch, so the value found is the one on disk
        // and not the one the service's table holds in memory. It is read while the service is
        // still started, so the save cannot be the work of StopService.
        ktvpokerlib::CKtvCommonDBUserSettingsTable reloaded;
        reloaded.Initialize(CKtvVariant(CKtvVariant::VariantMap{}), strFile);
        CKtvVariant stored;
        ASSERT_TRUE(reloaded.GetValue("dashboardLoginsCount", stored)) << "login " << nLogin << " in the file";
        EXPECT_EQ(stored.AsUInt64(), nLogin) << "login " << nLogin << " in the file";
        upService->StopService();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(DashboardViewHelperServiceTest, AStoredCounterOfAnyKindReadsAsACountWithinRange)
{
    struct SCase {
        const char* pszWhat;
        CKtvVariant stored;
        uint64_t nAfter;
        bool bTriggers; // minimum 3
    } const cases[] = {
        {"two logins", CKtvVariant(2), 3, true},
        {"a text", CKtvVariant("12"), 1, false},
        {"a negative count", CKtvVariant(-7), 1, false},
        {"a real", CKtvVariant(4.75), 5, true},
        {"a negative real", CKtvVariant(-4.75), 1, false},
        {"a map", CKtvVariant(CKtvVariant::VariantMap()), 1, false},
        {"the largest count", CKtvVariant(18446744073709551615ull), 18446744073709551615ull, true},
        {"a real beyond the range", CKtvVariant(1e30), 18446744073709551615ull, true},
        {"a bool", CKtvVariant(true), 1, false},
    };
    for (const SCase& test : cases) {
        CScopedDashboardWorld world(&m_promotions);
        world.spDatabase->settings.SetValue("k", test.stored);
        std::unique_ptr<Service> upService = Make(
            R"({"widgetProviders": [], "startSpecialConditions": [{"type": 1, "settingsKey": "k", "minNumberToActivate": 3},
                {"type": 1, "settingsKey": "later", "minNumberToActivate": 1}]})");
        // Asking for the condition is itself what counts the login, without any start, so each
        // case calls it exactly once.
        const int32_t nCondition = upService->GetDetectedSpecialConditionOnStart();
        CKtvVariant after;
        ASSERT_TRUE(world.spDatabase->settings.GetValue("k", after)) << test.pszWhat;
        EXPECT_EQ(after.AsUInt64(), test.nAfter) << test.pszWhat;
        // The result is 1 either way and does not tell which entry triggered. The key "later"
        // does: with two logins stored the first entry reaches 3 and "later" stays unset, while
        // after a text the first reaches only 1 and the second entry is counted to 1, its own
        // minimum.
        EXPECT_EQ(nCondition, 1) << test.pszWhat << ": the second entry triggers when the first does not";
        CKtvVariant later;
        EXPECT_EQ(world.spDatabase->settings.GetValue("later", later), !test.bTriggers)
            << test.pszWhat << ": entries after the triggering one are not counted";
    }
}

} // namespace
