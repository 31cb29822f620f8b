// The missions provider over fake promotion items and the real missions table: the mission chosen by its phase's
// expiry and its item's priority, the opt-in pass, missions that drop out, native ids, readiness and the reports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderMissions.h"
#include "client/tests/services/dashboard/support/CPromotionsTablesSuite.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

using namespace ktvclienttest::dashboard;
using Missions = CDashboardWidgetProviderMissions;

namespace {

constexpr int MISSIONS_UPDATED = Missions::ZRM_KTVPOKERLIB_MISSIONS_UPDATED;
// With the suite's clock fixed at 1798977600, this is 1799064000 and the next constant is
// 1799582400, so both expiries lie ahead of the current time in the tests.
constexpr uint64_t TOMORROW = CDashboardTablesSuite::SUNDAY_NOON + CDashboardTablesSuite::DAY;
constexpr uint64_t NEXT_WEEK = CDashboardTablesSuite::SUNDAY_NOON + 7 * CDashboardTablesSuite::DAY;

// Fixture for the missions provider. A test lists fake items, routes a missions answer whose ids
// match the items' native ids, starts the provider and then looks at what it shows or reports. An
// answer routed before the start is found by the start itself; after the start the test hands over
// the update message by hand.
class DashboardWidgetProviderMissionsTest : public TPromotionsTablesSuite<Missions> {
protected:
    void SetUp() override
    {
        TPromotionsTablesSuite::SetUp();
        // Looking up the entry registers "missions", so a provider can be initialised even in a
        // test that lists no items.
        Promotion();
    }
    CFakePromotionProvider& Promotion() { return m_upWorld->service.mapProviders["missions"]; }
    CFakePromotionItem& Item(const std::string& strNativeId, int32_t nPriority = 1000, bool bWaits = false)
    {
        CFakePromotionItem& item = Promotion().Add();
        item.strNativeId = strNativeId;
        item.strId = "missions" + strNativeId;
        item.strTitle = "Mission " + strNativeId;
        item.nPriority = nPriority;
        item.bWaitsForOptIn = bWaits;
        return item;
    }
    // A mission whose phase 1 is open, with the phase's members (an "expires" of 0 leaves it out).
    static std::string Mission(int nId, uint64_t ullExpires, const std::string& strPhase = "")
    {
        // strPhase is pasted in just before the phase's closing brace, so it has to bring its own
        // leading comma. Mission(42, TOMORROW) gives mission 42 with phase id 12, 3 of 5 steps
        // done and "expires" 1799064000.
        return R"({"missionid":)" + std::to_string(nId) + R"(,"phases":[{"phase":1,"phaseid":12,"done":0,"doneSteps":3,"totalSteps":5)" +
               (ullExpires ? R"(,"expires":)" + std::to_string(ullExpires) : std::string()) + strPhase + "}]}";
    }
    void Answer(const std::string& strMissions)
    {
        Route((R"({"tags":["getmissions","ok"],"payLoad":{"missions":[)" + strMissions + "]}}").c_str());
    }
    Missions* Start()
    {
        // The two priorities differ so that GetWidgetPriority tells which one is in force: 6 while
        // the shown mission waits for the opt-in, 40 otherwise.
        auto upProvider = Make<Missions>(
            R"({"widgetType": 11, "tileArea": 1, "promotionProviderId": "missions", "priority": 40, "optInPriority": 6})");
        if (!upProvider || !upProvider->StartProvider())
            return nullptr;
        // The member is replaced only after a successful start; a failed one returns null and
        // leaves the previous provider in place.
        m_upProvider = std::move(upProvider);
        return m_upProvider.get();
    }
    // The shown mission's native id, or "<none>".
    std::string Shown()
    {
        IDashboardWidgetProviderMissions::SWidgetMissionData data;
        return m_upProvider->GetActiveMissionWidgetData(data) ? data.item.strNativeId.c_str() : "<none>";
    }

};

TEST_F(DashboardWidgetProviderMissionsTest, AnEntryNeedsAKnownPromotionProvider)
{
    EXPECT_FALSE(Make<Missions>(R"({"widgetType": 11, "tileArea": 1})"));
    EXPECT_FALSE(Make<Missions>(R"({"widgetType": 11, "tileArea": 1, "promotionProviderId": "other"})"));
    EXPECT_TRUE(Make<Missions>(R"({"widgetType": 11, "tileArea": 1, "promotionProviderId": "missions"})"));
}

TEST_F(DashboardWidgetProviderMissionsTest, TheMissionExpiringFirstIsShownThenTheLowerPriority)
{
    struct SCase {
        uint64_t ullFirst, ullSecond;
        int32_t nFirstPriority, nSecondPriority;
        const char* pszShown;
    };
    // The first two cases give the later mission the better priority, so expiry must outweigh it.
    // With equal expiries priority 1 beats 9, and with equal priorities too the item listed first
    // stays. A mission without an expiry comes before one expiring tomorrow, even with priority 9
    // against 1.
    for (const SCase& c : {SCase{NEXT_WEEK, TOMORROW, 1, 9, "2"}, SCase{TOMORROW, NEXT_WEEK, 9, 1, "1"},
                           SCase{TOMORROW, TOMORROW, 9, 1, "2"}, SCase{TOMORROW, 0, 1, 9, "2"},
                           SCase{TOMORROW, TOMORROW, 5, 5, "1"}}) {
        // The fake service lives through the whole loop, so the items of the previous case have to
        // go first.
        Promotion().vecItems.clear();
        Item("1", c.nFirstPriority);
        Item("2", c.nSecondPriority);
        Answer(Mission(1, c.ullFirst) + "," + Mission(2, c.ullSecond));
        ASSERT_TRUE(Start());
        EXPECT_EQ(Shown(), c.pszShown) << c.ullFirst << " " << c.ullSecond << " " << c.nFirstPriority;
        EXPECT_TRUE(m_upProvider->IsActive() && m_upProvider->IsReady());
    }
}

TEST_F(DashboardWidgetProviderMissionsTest, MissionsWaitingForTheOptInAreShownOnlyWithoutAnOpenOne)
{
    struct SCase {
        bool bFirstWaits, bSecondWaits;
        const char* pszShown;
        bool bOptIn;
        int32_t nPriority;
    };
    for (const SCase& c : {SCase{true, true, "1", true, 6}, SCase{true, false, "2", false, 40},
                           SCase{false, true, "1", false, 40}}) {
        Promotion().vecItems.clear();
        Item("1", 1000, c.bFirstWaits);
        Item("2", 1000, c.bSecondWaits);
        // Mission 1 expires first in each case, so when "2" is shown the reason can only be that
        // item 1 waits for the opt-in.
        Answer(Mission(1, TOMORROW) + "," + Mission(2, NEXT_WEEK));
        ASSERT_TRUE(Start());
        EXPECT_EQ(Shown(), c.pszShown) << c.bFirstWaits << c.bSecondWaits;
        EXPECT_EQ(m_upProvider->IsPromotionNeedsDynamicActivationByUser(), c.bOptIn);
        EXPECT_EQ(m_upProvider->GetWidgetPriority(), c.nPriority);
    }
}

TEST_F(DashboardWidgetProviderMissionsTest, ItemsWithoutAMissionIdRecordOrOpenPhaseDropOut)
{
    struct SCase {
        const char* pszNativeId;
        std::string strMission;
        bool bShown;
    };
    // The record exists and matches native id 7, but its only phase is done, which leaves no open
    // phase to show.
    const std::string strAllDone = R"({"missionid":7,"phases":[{"phase":1,"phaseid":3,"done":1}]})";
    // Leading zeros and trailing letters still read as 42. 4294967338 is 2^32 + 42, so an id cut
    // down to 32 bits would wrongly match mission 42, and the thirty-digit id does not fit 64 bits
    // either. "43" is a valid id that has no record in the answer.
    for (const SCase& c : {SCase{"0042", Mission(42, TOMORROW), true}, SCase{"42abc", Mission(42, TOMORROW), true},
                           SCase{"abc", Mission(42, TOMORROW), false}, SCase{"-42", Mission(42, TOMORROW), false},
                           SCase{"123456789012345678901234567890", Mission(42, TOMORROW), false},
                           SCase{"4294967338", Mission(42, TOMORROW), false}, SCase{"0", Mission(42, TOMORROW), false},
                           SCase{"", Mission(42, TOMORROW), false}, SCase{"43", Mission(42, TOMORROW), false},
                           SCase{"7", strAllDone, false}}) {
        Promotion().vecItems.clear();
        Item(c.pszNativeId);
        Answer(c.strMission);
        ASSERT_TRUE(Start());
        EXPECT_EQ(m_upProvider->IsActive(), c.bShown) << "\"" << c.pszNativeId << "\"";
    }
}

TEST_F(DashboardWidgetProviderMissionsTest, TheShownMissionCarriesItsPhaseAndItemCopies)
{
    Item("42", 3).strIconId = "icon42";
    Answer(Mission(42, TOMORROW));
    ASSERT_TRUE(Start());
    // With the list emptied, the title, icon and ids below can only come from copies the provider
    // made at its start.
    Promotion().vecItems.clear(); // replaced by the service before the next update
    IDashboardWidgetProviderMissions::SWidgetMissionData data;
    ASSERT_TRUE(m_upProvider->GetActiveMissionWidgetData(data));
    EXPECT_EQ(data.nMissionId, 42);
    EXPECT_EQ(data.nPhaseId, 12);
    EXPECT_EQ(data.nDoneSteps, 3);
    EXPECT_EQ(data.nTotalSteps, 5);
    EXPECT_EQ(data.ullExpires, TOMORROW);
    // The priority comes from the item, while the steps, phase id and expiry above come from the
    // mission's record.
    EXPECT_EQ(data.nPriority, 3);
    EXPECT_EQ(data.item.strTitle, "Mission 42");
    EXPECT_EQ(data.item.strIconId, "icon42");
    EXPECT_EQ(data.item.strId, "missions42");
}

TEST_F(DashboardWidgetProviderMissionsTest, ReadinessComesWithTheFirstMissionsDataOnce)
{
    Item("42");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Reports(), std::vector<std::string>{}) << "no missions data at the start";
    EXPECT_FALSE(m_upProvider->IsReady());
    Answer(Mission(42, TOMORROW));
    m_upProvider->OnMessage(nullptr, MISSIONS_UPDATED, CKtvVariant());
    // Here readiness is reported before the data. A start that already finds its mission reports
    // them the other way round, as the next test expects.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ready", "data"}));
    m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
    // Readiness has been reported already, so a later refresh brings only the data report.
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"});
    EXPECT_TRUE(m_upProvider->IsReady());
}

TEST_F(DashboardWidgetProviderMissionsTest, AnUpdateFindingNothingReportsOnlyWhenAMissionWasShown)
{
    Item("42");
    Answer(Mission(42, TOMORROW));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "ready"}));
    Promotion().vecItems.clear();
    m_upProvider->OnMessage(nullptr, MISSIONS_UPDATED, CKtvVariant());
    // The mission shown until now has gone, and whoever displays it has to hear of that, so an
    // empty result is still reported once.
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"});
    EXPECT_EQ(Shown(), "<none>");
    m_upProvider->OnMessage(nullptr, MISSIONS_UPDATED, CKtvVariant());
    // Nothing was shown before this update and nothing is shown after it, so it stays silent.
    EXPECT_EQ(Reports(), std::vector<std::string>{});
}

} // namespace
