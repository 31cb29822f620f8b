// The missions-campaign providers over the real campaigns and missions tables: activity while the table holds
// the campaign, priority, expiry and progress over the missions' steps, the advent calendar's open day, the team
// collector's mission from the token, the days-of-promo face and cache, and the textures loaded once per campaign
// through the real loading helper (also for the days of promo), announced with 108735.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderDaysOfPromo.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfChristmas.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfPromo.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTeamCollector.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsSuite.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CDateTimeUtil;
using ktvpokerlib::CPromotionProviderDaysOfChristmas;
using ktvpokerlib::CPromotionProviderDaysOfPromo;
using ktvpokerlib::CPromotionProviderMissionsCampaignsBase;
using ktvpokerlib::CPromotionProviderTeamCollector;
using ktvpokerlib::IPromotionProviderDaysOfPromo;
using ktvpokerlib::SPromotionServiceFilter;

// Lies inside mission 2's window of kAdvent (1799990000 to 1800090000) and after mission 1's end
// at 1799990000, so "today" is day 2. The days-of-promo test gives its mission 5 the same window.
// Moving this value changes which mission counts as open in both.
constexpr int64_t kCampaignNow = 1'800'000'000;
// Must equal the number in the "statusMessages" that Make writes. The tests use it where they hand
// an announcement to OnMessage directly instead of letting it come from the table.
constexpr int kCampaignsMessage = 108730;

// Packs the total into the high 32 bits and the done count into the low 32, as the providers
// return their progress: 3 of 6 becomes 6 * 4294967296 + 3 = 25769803779. nDone must stay between
// 0 and 2^32 - 1, or the OR would alter the total. The result is text, so the provider's value
// goes through std::to_string before the comparison.
std::string CampaignProgress(int64_t nDone, int64_t nTotal) { return std::to_string((nTotal << 32) | nDone); }

class MissionsCampaignProvidersTest : public CMissionsPromotionsSuite {
protected:
    // The clock is fixed before any provider exists, so no provider starts on the real time. The
    // result of the closing Collect is dropped on purpose: messages recorded during set-up must
    // not enter a test's counts.
    void SetUp() override
    {
        CMissionsPromotionsSuite::SetUp();
        CDateTimeUtil::SetFixedTime(kCampaignNow);
        m_witness.Collect();
    }
    void TearDown() override
    {
        // The textures test unregisters and resets its own forwarder, so the pointer is null by
        // then. For a test that leaves one registered, this keeps the callback from staying on the
        // shared root window, where it would still point to a provider that died with the test
        // body.
        if (m_spForwarder)
            CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spForwarder);
        m_witness.Collect();
        // The fixed time is static state shared by the whole test program. Without this,
        // 1800000000, or the 1900000000 that the priority test sets, would carry over into later
        // tests.
        CDateTimeUtil::SetFixedTime(0);
        CMissionsPromotionsSuite::TearDown();
    }
    // Builds and initializes a provider but doesn't start it. strExtra is pasted in behind the
    // last member of the definition, so it must bring its own leading comma, such as R"(,
    // "assets": {...})"; empty leaves the plain definition.
    template <class TProvider>
    std::unique_ptr<TProvider> Make(const char* pszId, const std::string& strExtra = "")
    {
        auto upProvider = std::make_unique<TProvider>();
        const std::string strDefinition = std::string(R"({"id": ")") + pszId +
                                          R"(", "icon": "cIcon", "statusMessages": [108730])" + strExtra + "}";
        // An EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns one. A refused definition is recorded as a failure and the
        // provider is still handed back.
        EXPECT_TRUE(upProvider->InitializePromotionProvider(PromotionsJson(strDefinition)));
        return upProvider;
    }
    void Campaigns(const std::string& strJson) { m_spDatabase->campaigns.Update(PromotionsJson(strJson)); }
    // strJson is the inside of the list: one mission, several with commas between, or "" for
    // {"missions": []}. An update replaces what the table held, so Missions("") takes away a
    // mission given before.
    void Missions(const std::string& strJson)
    {
        m_spDatabase->missions.Update(PromotionsJson("{\"missions\": [" + strJson + "]}"));
    }
    // Lets the provider hear the root window's messages. Without it a table update reaches the
    // provider only when a query reads the table, which the cache test relies on. The forwarder is
    // given the raw pointer, so it must be unregistered before the provider is destroyed.
    void Forward(ktvpokerlib::IPromotionProvider* pProvider)
    {
        m_spForwarder = std::make_shared<CProviderOnRootWindow>(pProvider);
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spForwarder);
    }
    // Waits instead of just collecting, because the load finishes some time after the update that
    // started it. A result of 0 means that no such message came while it waited.
    int CountUntilAssetsLoaded()
    {
        const auto vecMessages = m_witness.Recorder().WaitUntil([](const CMessageRecorder::SMessage& message) {
            return message.id == CPromotionProviderMissionsCampaignsBase::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGN_ASSETS_LOADED;
        });
        return Count(vecMessages, CPromotionProviderMissionsCampaignsBase::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGN_ASSETS_LOADED);
    }

    CBroadcastWitness m_witness;
    // Null unless Forward was called. It is kept as a member because unregistering takes the same
    // pointer that was registered.
    std::shared_ptr<CProviderOnRootWindow> m_spForwarder;
};

// Day 1 is over and open in the missions table; day 2 (today) is mission 2.
const char* const kAdvent = R"({"advent": {"missions": [
    {"missionid": 1, "start": 1799900000, "end": 1799990000, "steps": [[1, true], [2, 1], [3, 0]]},
    {"missionid": 2, "start": 1799990000, "end": 1800090000, "steps": [[1, false], [2, 2.5], ["x"]]},
    {"missionid": 3, "start": 1800090000, "end": 1800190000}, null]}})";

// With kAdvent the steps give 3 of 6. Mission 1 has three, of which true and 1 count as done and 0
// doesn't; mission 2 has three, of which 2.5 counts as done, while false and the step without a
// second element don't. Mission 3 has no steps and the null entry adds nothing. An open mission of
// today replaces this sum by its own phases.
TEST_F(MissionsCampaignProvidersTest, ProgressOverTheStepsAndTheAdventCalendarsOpenDay)
{
    auto upAdvent = Make<CPromotionProviderDaysOfChristmas>("advent");
    ASSERT_TRUE(upAdvent->StartPromotionProvider());
    EXPECT_EQ(upAdvent->GetPromotionProviderItemProgressData(), -1) << "no campaign";
    // Filled after the start and with no message forwarded: the queries below find the campaign by
    // reading the table themselves.
    Campaigns(kAdvent);
    struct SCase {
        const char* pszName;
        std::string strMissions;
        std::string strProgress;
    };
    // The open mission's single phase isn't done, hence 0 of 1. Once that phase is done the answer
    // falls back to the steps, the same 3 of 6 as when the table doesn't know the mission at all.
    const std::vector<SCase> vecCases = {
        {"today's mission not in the missions table", "", CampaignProgress(3, 6)},
        {"today's mission open", R"({"missionid": 2, "phases": [{"phase": 1, "done": 0}]})", CampaignProgress(0, 1)},
        {"today's mission completed", R"({"missionid": 2, "phases": [{"phase": 1, "done": 1}]})", CampaignProgress(3, 6)},
    };
    for (const SCase& c : vecCases) {
        Missions(c.strMissions);
        EXPECT_EQ(std::to_string(upAdvent->GetPromotionProviderItemProgressData()), c.strProgress) << c.pszName;
    }
    upAdvent->StopPromotionProvider();
    upAdvent->DestroyPromotionProvider();
}

// Priority has three sources here: 1000 while the provider is stopped, 10000 when it runs without
// its campaign, and the token's "promopriority" entry when the campaign is held. The second
// provider, "other", never gets a campaign and shows the empty answers beside those of "advent".
TEST_F(MissionsCampaignProvidersTest, ActiveWhileTheTableHoldsTheCampaign)
{
    m_spDatabase->missionsToken.SetTokenJson(R"({"promopriority": {"advent": 4}})");
    auto upAdvent = Make<CPromotionProviderDaysOfChristmas>("advent");
    auto upOther = Make<CPromotionProviderDaysOfChristmas>("other");
    EXPECT_EQ(upAdvent->GetPromotionProviderItemPriority(), 1000) << "stopped";
    ASSERT_TRUE(upAdvent->StartPromotionProvider());
    ASSERT_TRUE(upOther->StartPromotionProvider());
    // Later than the last mission's end at 1800190000, so the activity checked below can't come
    // from an open mission; it comes from the table holding the campaign.
    CDateTimeUtil::SetFixedTime(1'900'000'000);
    Campaigns(kAdvent);
    EXPECT_TRUE(upAdvent->IsPromotionProviderItemActive(nullptr)) << "outside its times, still held";
    EXPECT_EQ(upAdvent->GetPromotionProviderItemPriority(), 4);
    // The latest end among the missions, which is that of mission 3. The null entry at the end of
    // the list doesn't disturb the search.
    EXPECT_EQ(upAdvent->GetPromotionProviderItemExpireDate(), 1'800'190'000u);
    // Refused only now, after the checks that expect an active campaign. The campaign is still
    // held and the provider still runs, so the false for the filtered query comes from the
    // eligibility.
    m_spDatabase->keyedEligibility.setRefused = {"advent"};
    const SPromotionServiceFilter filter{0, 1};
    EXPECT_FALSE(upAdvent->IsPromotionProviderItemActive(&filter));
    EXPECT_FALSE(upOther->IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(upOther->GetPromotionProviderItemPriority(), 10000);
    EXPECT_EQ(upOther->GetPromotionProviderItemExpireDate(), 0u);
    EXPECT_EQ(upOther->GetPromotionProviderItemProgressData(), -1);
    upAdvent->StopPromotionProvider();
    EXPECT_FALSE(upAdvent->IsPromotionProviderItemActive(nullptr));
}

TEST_F(MissionsCampaignProvidersTest, TeamCollectorFollowsTheTokensMission)
{
    // One of three phases is done, which gives the progress 1 of 3 checked after the loop.
    const std::string strMission =
        R"({"missionid": 77, "missionType": 6, "phases": [{"phase": 1, "done": 1}, {"phase": 2, "done": 0},
            {"phase": 3, "done": 0}]})";
    struct SStep {
        const char* pszName;
        const char* pszToken;
        bool bStarts;
        uint32_t uMission;
        bool bActive;
    };
    // The order of the rows matters, because one provider goes through all of them and keeps its
    // mission between starts. The same empty list fails in the second row, where no mission is
    // known, and succeeds in the fourth, where 77 is known from the third. Keys ending in A and B
    // both match, while "weekly" and "aaa" are passed over. 79 is taken but inactive, since the
    // missions table holds only 77; an id of 0 fails the start and clears the known mission.
    const SStep aSteps[] = {
        {"no matching entry", R"({"specialmissions": {"weekly": 5}})", true, 0, false},
        {"empty list while nothing is known", R"({"specialmissions": {"teamcollectorA": []}})", false, 0, false},
        {"first element of a list", R"({"specialmissions": {"teamcollectorA": [77, 78]}})", true, 77, true},
        {"empty list keeps the known mission", R"({"specialmissions": {"teamcollectorA": []}})", true, 77, true},
        {"a plain id", R"({"specialmissions": {"aaa": 9, "teamcollectorB": 79}})", true, 79, false},
        {"an id of 0", R"({"specialmissions": {"teamcollectorA": 0}})", false, 0, false},
    };
    Missions(strMission);
    auto upCollector = Make<CPromotionProviderTeamCollector>("teamcollector", R"(, "langIdPromoTitlePrefix": "tc.")");
    for (const SStep& s : aSteps) {
        m_spDatabase->missionsToken.SetTokenJson(s.pszToken);
        // The token is read at the start, so each row needs a fresh one. The first pass stops a
        // provider that was never started, and the fourth row shows that a stop doesn't forget the
        // mission.
        upCollector->StopPromotionProvider();
        EXPECT_EQ(upCollector->StartPromotionProvider(), s.bStarts) << s.pszName;
        EXPECT_EQ(upCollector->GetMissionId(), s.uMission) << s.pszName;
        EXPECT_EQ(upCollector->IsPromotionProviderItemActive(nullptr), s.bActive) << s.pszName;
    }
    // The last row left the mission at 0, so 77 has to be set again before its progress can be
    // read.
    m_spDatabase->missionsToken.SetTokenJson(R"({"specialmissions": {"teamcollectorA": 77}})");
    upCollector->StopPromotionProvider();
    ASSERT_TRUE(upCollector->StartPromotionProvider());
    EXPECT_EQ(std::to_string(upCollector->GetPromotionProviderItemProgressData()), CampaignProgress(1, 3));
    TKtvString<char> strId;
    EXPECT_TRUE(upCollector->GetPromotionProviderItemNativeId(strId));
    EXPECT_EQ(strId, "77");
    // Same mission, now with two phases, both done. The provider isn't restarted: progress is
    // worked out from the table at each query, here 2 of 2.
    Missions(R"({"missionid": 77, "phases": [{"phase": 1, "done": 1}, {"phase": 2, "done": 1}]})");
    EXPECT_EQ(std::to_string(upCollector->GetPromotionProviderItemProgressData()), CampaignProgress(2, 2));
    // The provider still runs and still has its mission from the token, but the table no longer
    // holds it, so it turns inactive and its progress becomes -1.
    Missions("");
    EXPECT_FALSE(upCollector->IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(upCollector->GetPromotionProviderItemProgressData(), -1);
    // Takes "promoTitle" in place of the title prefix used above. The missions table is empty at
    // this point, so the title doesn't depend on the mission's record.
    auto upUntitled = Make<CPromotionProviderTeamCollector>("teamcollector", R"(, "promoTitle": "Team collector")");
    ASSERT_TRUE(upUntitled->StartPromotionProvider());
    TKtvString<char> strTitle;
    EXPECT_TRUE(upUntitled->GetPromotionProviderItemTitle(strTitle));
    EXPECT_EQ(strTitle, "Team collector") << "without a title prefix the configured title is shown";
    // A database without a missions table makes the initialization fail. Make isn't used here
    // because it expects success.
    m_spDatabase->bHasMissions = false;
    CPromotionProviderTeamCollector withoutMissions;
    EXPECT_FALSE(withoutMissions.InitializePromotionProvider(PromotionsJson(R"({"id": "teamcollector", "icon": "i"})")));
}

TEST_F(MissionsCampaignProvidersTest, DaysOfPromoFaceCacheAndMonetaryFlag)
{
    m_spDatabase->missionsToken.SetTokenJson(R"({"jurisdiction": "FR"})");
    // The token's jurisdiction "FR" is in this list, so the start turns the monetary flag to
    // false. Before the start and after the stop it is true, whatever the list says.
    m_spDatabase->keyedEligibility.mapRecords["promo"] = PromotionsJson(R"({"nonMonetaryMarketsList": ["DK", "FR"]})");
    auto upPromo = Make<CPromotionProviderDaysOfPromo>("promo");
    EXPECT_TRUE(upPromo->IsJurisdictionMonetary()) << "before the first start";
    ASSERT_TRUE(upPromo->StartPromotionProvider());
    EXPECT_FALSE(upPromo->IsJurisdictionMonetary());
    void* pFace = nullptr;
    // The face belongs to the object that upPromo owns, so pDays is good only as long as upPromo
    // lives.
    ASSERT_TRUE(upPromo->QueryInterface(IPromotionProviderDaysOfPromo::IID, &pFace));
    auto* pDays = static_cast<IPromotionProviderDaysOfPromo*>(pFace);
    // A miss isn't cached: the record is found below as soon as the table has it, with no message
    // in between.
    EXPECT_EQ(pDays->GetCampaignDataRecord(), nullptr);
    Campaigns(R"({"promo": {"missions": [{"missionid": 5, "start": 1799990000, "end": 1800090000,
        "steps": [[1, true]]}], "v": 1}})");
    ASSERT_NE(pDays->GetCampaignDataRecord(), nullptr) << "read on first use";
    EXPECT_EQ(pDays->GetCampaignEndTime(), 1'800'090'000u);
    EXPECT_EQ(pDays->GetActiveMissionId(), 5);
    // Mission 5 counts as completed because its only step is done; the missions table doesn't know
    // it yet.
    EXPECT_EQ(pDays->GetCompletedMissionsCount(), 1);
    // Without a mission record the call still returns a pointer that can be dereferenced, to a
    // variant of type NONE, and not null.
    EXPECT_EQ(pDays->GetActiveMissionPhaseStepProgressRecord()->GetType(), CKtvVariant::Type::NONE);
    // Two step entries in the phase, of which the first, {"cur":3}, is the one returned. The
    // mission is now known and open, so progress turns to 0 of 1.
    Missions(R"({"missionid": 5, "phases": [{"phase": 1, "done": 0, "stepProgress": [{"cur": 3}, {"cur": 4}]}]})");
    EXPECT_EQ(KtvJsonStringify(*pDays->GetActiveMissionPhaseStepProgressRecord(), false), R"({"cur":3})");
    EXPECT_EQ(std::to_string(pDays->GetPromotionProviderItemProgressData()), CampaignProgress(0, 1));

    Campaigns(R"({"promo": {"missions": [{"missionid": 5, "start": 1799990000, "end": 1800090000}], "v": 2}})");
    // Reads "v" through the provider at each call, so its value tells which version of the record
    // the cache holds: 1 for the first, 2 for the replacement.
    const auto V = [&] { return ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*pDays->GetCampaignDataRecord(), "v")); };
    EXPECT_EQ(V(), 1) << "the cache holds the first record";
    // No forwarder is registered in this test, so the table's own announcement hasn't reached the
    // provider, and the messages are handed over one by one. The cached record is given up only
    // when the payload has the provider's own id with "updated" true; the next read then fetches
    // version 2.
    upPromo->OnMessage(nullptr, kCampaignsMessage, PromotionsJson(R"({"promo": {"updated": false}})"));
    EXPECT_EQ(V(), 1) << "not a replacement";
    upPromo->OnMessage(nullptr, kCampaignsMessage, PromotionsJson(R"({"other": {"updated": true}})"));
    EXPECT_EQ(V(), 1) << "another campaign";
    upPromo->OnMessage(nullptr, kCampaignsMessage, PromotionsJson(R"({"promo": {"updated": true}})"));
    EXPECT_EQ(V(), 2);
    std::vector<ktvpokerlib::IPromotionProviderItem*> vecItems;
    EXPECT_TRUE(upPromo->GetProviderItemsList(vecItems));
    upPromo->StopPromotionProvider();
    EXPECT_TRUE(upPromo->IsJurisdictionMonetary());
}

TEST_F(MissionsCampaignProvidersTest, TexturesLoadOnceWhenTheCampaignIsAnnounced)
{
    const std::string strAssets = R"(, "assets": {"textures": [{"id": "calendarBg", "file": "advent/bg.png"}]})";
    struct SCase {
        const char* pszName;
        bool bDaysOfPromo;
    };
    // Both kinds of provider get the id "advent", so that the one campaign in kAdvent serves both
    // rounds.
    for (const SCase c : {SCase{"advent calendar", false}, SCase{"days of promo", true}}) {
        std::unique_ptr<CPromotionProviderMissionsCampaignsBase> upProvider =
            c.bDaysOfPromo ? std::unique_ptr<CPromotionProviderMissionsCampaignsBase>(
                                 Make<CPromotionProviderDaysOfPromo>("advent", strAssets))
                           : std::unique_ptr<CPromotionProviderMissionsCampaignsBase>(
                                 Make<CPromotionProviderDaysOfChristmas>("advent", strAssets));
        ASSERT_TRUE(upProvider->StartPromotionProvider());
        // Registered after the start and before the campaign arrives, so that the table's own
        // announcement is what starts the load.
        Forward(upProvider.get());
        m_witness.Collect();
        // Another campaign's announcement changes nothing.
        upProvider->OnMessage(nullptr, kCampaignsMessage, PromotionsJson(R"({"other": {"updated": false}})"));
        EXPECT_EQ(Count(m_witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED), 0)
            << c.pszName;
        Campaigns(kAdvent);
        EXPECT_EQ(CountUntilAssetsLoaded(), 1) << c.pszName;
        EXPECT_TRUE(upProvider->IsAssetsLoaded()) << c.pszName;
        const auto vecLater = m_witness.Collect();
        // The update leads to one announcement of the active state, even though a load was started
        // and finished in the meantime.
        EXPECT_EQ(Payloads(vecLater, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED).size(), 1u)
            << c.pszName;
        // The campaign stays in the table with a different record, so the provider hears another
        // update, yet its textures are already loaded and no second notice may follow.
        m_spDatabase->campaigns.Update(PromotionsJson(R"({"advent": {"missions": []}})"));
        EXPECT_EQ(Count(m_witness.Collect(),
                        CPromotionProviderMissionsCampaignsBase::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGN_ASSETS_LOADED),
                  0)
            << c.pszName << ": loaded once";
        // Must come before the provider is destroyed at the end of the round. The reset after it
        // keeps TearDown from unregistering the same forwarder again.
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spForwarder);
        m_spForwarder.reset();
        m_witness.Collect();
        upProvider->StopPromotionProvider();
        upProvider->DestroyPromotionProvider();
        // The next round must start without a campaign. A provider that finds one in the table at
        // its start loads at once, before its forwarder is registered and the witness is emptied.
        m_spDatabase->campaigns.Reset();
    }
}

} // namespace
} // namespace ktvpokertest
