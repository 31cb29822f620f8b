// The sports predictor provider fed the server's messages as the root window hands them on: campaigns of
// "promoInfo" with the start and end timers on a juggler the test advances, the activity and its announcement, the
// priority, the campaign texts, and the answers to "getcampaigns", "getLeg" and "setLeg".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderSportsPredictor.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderSportsPredictor;
using Face = ktvpokerlib::ISportsPredictorPromotionProviderItem;
// Campaign times are written as offsets from this point. The tests that need time to pass move the
// database clock with SetNow and the juggler separately, since neither drives the other.
constexpr int64_t SP_NOW = CPromoGamesTestDatabase::NOW;

// Answers the provider's question about the market with yes in every case, so the tests do not
// depend on real market rules.
class CSportsService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
};

// The campaign starts with its visibility and ends 60 seconds before it disappears. A window up to
// SP_NOW + 3600 therefore has the end SP_NOW + 3540, which is what the provider reports as expiry.
// The theme can be emptied to get a campaign that must be turned down.
std::string Campaign(const char* pszId, int64_t nVisibleFrom, int64_t nVisibleTo, const char* pszTheme = "football")
{
    return std::string(R"({"campaignId": ")") + pszId + R"(", "theme": ")" + pszTheme +
           R"(", "visibleStartingTime": )" + std::to_string(nVisibleFrom) + R"(, "visibleEndingTime": )" +
           std::to_string(nVisibleTo) + R"(, "startingTime": )" + std::to_string(nVisibleFrom) +
           R"(, "endingTime": )" + std::to_string(nVisibleTo - 60) + "}";
}

// Server messages go into OnMessage through Server and its wrappers, and the provider's broadcasts
// gather in the witness. Timer posts take a detour: AdvanceAndDeliver passes them to the provider
// and parks everything else in m_vecHeld, from where Messages returns it first. Reading broadcasts
// consumes them, so each check covers what happened since the previous one.
class SportsPredictorProviderTest : public CFrameworkSuite {
protected:
    // The juggler has to be set before the provider starts, because the campaign timers run on it.
    // The token carries the priority 5 that the tests look for, and the last Collect removes the
    // start's broadcasts from the counts.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamesTestDatabase>();
        m_spDb->SetToken(R"({"jurisdiction":"FR","country":"FR","promopriority":{"sportspredictor":5}})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
            return true;
        });
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_upProvider = std::make_unique<CPromotionProviderSportsPredictor>();
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(
            Json(R"({"id": "sportspredictor", "icon": "sp", "customDefData": {"pageConfigurationDefId": "x"}})")));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
        m_witness.Collect();
    }
    // The provider is released before the juggler and the database it works with, then the
    // scheduler's reference is cleared so that no later test runs on this juggler.
    void TearDown() override
    {
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // A server message as the connection hands it to the root window.
    void Server(const std::string& strTag, const std::string& strPayload)
    {
        auto spRecord = std::make_shared<CKtvVariant>(
            Json((R"({"data": {"tags": [")" + strTag + R"("], "payLoad": )" + strPayload + "}}").c_str()));
        m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
    }
    void PromoInfo(const std::string& strCampaigns)
    {
        Server("promoInfo", R"({"sportspredictor": {"campaigns": [)" + strCampaigns + "]}}");
    }
    // The held messages are older than those still in the witness and therefore come first. A
    // vector that was moved from has no guaranteed content, hence the clear.
    std::vector<CMessageRecorder::SMessage> Messages()
    {
        std::vector<CMessageRecorder::SMessage> vec = std::move(m_vecHeld);
        m_vecHeld.clear();
        for (auto& message : m_witness.Collect())
            vec.push_back(message);
        return vec;
    }
    // Takes all waiting messages at once. Use this when several ids are to be counted over the
    // same stretch of time.
    std::vector<int> Broadcasts()
    {
        std::vector<int> vec;
        for (const auto& message : Messages())
            vec.push_back(message.id);
        return vec;
    }
    // Also discards the messages with other ids. Two calls in a row for different ids do not see
    // the same messages; the second finds only what came in between.
    std::vector<CMessageRecorder::SMessage> BroadcastsOf(int nId)
    {
        std::vector<CMessageRecorder::SMessage> vec;
        for (auto& message : Messages())
            if (message.id == nId)
                vec.push_back(message);
        return vec;
    }
    // Tells the provider's internal timer posts from the broadcasts meant for others.
    static bool IsTimerPost(int nId)
    {
        return nId == CPromotionProviderSportsPredictor::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_START_DUE ||
               nId == CPromotionProviderSportsPredictor::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_END_DUE;
    }
    // The juggler runs on the render thread and its timers only post; the root window's message thread then hands
    // the posts to the provider, as the promotions service does. Returns the timer posts it handed over.
    int AdvanceAndDeliver(long long llMs)
    {
        m_spJuggler->AdvanceTime(llMs);
        int nDelivered = 0;
        for (auto& message : m_witness.Collect()) {
            if (!IsTimerPost(message.id)) {
                m_vecHeld.push_back(message);
                continue;
            }
            // The provider reports a timer post as handled with 0, including one that it ignores.
            EXPECT_EQ(m_upProvider->OnMessage(nullptr, message.id, message.payload), 0);
            ++nDelivered;
        }
        return nDelivered;
    }
    // Supplies the game id that the provider checks for; a test for another game has to go through
    // Server.
    void Campaigns(const std::string& strEntries)
    {
        Server("getcampaigns", R"({"gameId": "sportspredictor", "campaigns": [)" + strEntries + "]}");
    }
    // The legs arrive in the order 1, 0, 2 to show that legno decides the place. Further edge
    // cases are a prize key that is no number, a mission given once as a number and once as an
    // object, and correct predictions for the first leg only. The argument changes one field of
    // leg 1, for a repeated answer that differs.
    static std::string Legs(const char* pszSettled1 = "false")
    {
        return std::string(R"({"campaignId": "c1", "type": 1, "legs": [
            {"legno": 1, "settled": )") + pszSettled1 + R"(, "prizes": {"3": 10, "5": 20, "4": 15, "x": 1}},
            {"legno": 0, "settled": false, "mission": 77, "startingTime": 100, "endingTime": 200},
            {"legno": 2, "settled": false, "mission": {"missionid": 9, "completed": false, "expired": true}}],
            "correctpredictions": [[2, 5]]})";
    }

    CBroadcastWitness m_witness;
    CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb;
    CSportsService m_service;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::vector<CMessageRecorder::SMessage> m_vecHeld;
    std::unique_ptr<CPromotionProviderSportsPredictor> m_upProvider;
};

// The first BroadcastsOf empties the witness, so the one active announcement found later was made
// by the calls after it. Asking for the activity a second time does not announce it again.
TEST_F(SportsPredictorProviderTest, VisibleCampaignBecomesCurrentAndActiveOnce)
{
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 3600));
    EXPECT_EQ(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED).size(), 1u);
    EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), "c1");
    // The end of the campaign, 60 seconds before its visible end at SP_NOW + 3600.
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemExpireDate(), static_cast<uint64_t>(SP_NOW + 3540));
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    const auto vecActive = BroadcastsOf(ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED);
    ASSERT_EQ(vecActive.size(), 1u);
    EXPECT_EQ(std::string(KtvJsonStringify(vecActive[0].payload, false).c_str()), R"({"active":true,"id":"sportspredictor"})");
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 5);
}

// Covers which announced campaign becomes current. In the first case both windows are equal, so it
// is the later position in the list that lets c0 win.
TEST_F(SportsPredictorProviderTest, AnnouncementsChooseTheCurrentCampaign)
{
    struct SCase {
        const char* pszName;
        std::string strCampaigns;
        std::string strCurrent;
    };
    const SCase aCases[] = {
        {"the later of two visible ones", Campaign("c1", SP_NOW - 9, SP_NOW + 99) + "," + Campaign("c0", SP_NOW - 9, SP_NOW + 99), "c0"},
        {"no theme is never stored", Campaign("c1", SP_NOW - 9, SP_NOW + 99, ""), ""},
        {"an expired one is dropped", Campaign("c1", SP_NOW - 99, SP_NOW - 9), ""},
        {"a zero visible time is stored, not current", Campaign("c1", 0, SP_NOW + 99), ""},
        {"a future one waits", Campaign("c1", SP_NOW + 60, SP_NOW + 99), ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The restart forgets the stored campaigns. Otherwise c0 would stay current, and a c1 that
        // is already known would not be taken over again, so the cases would influence each other.
        m_upProvider->StopPromotionProvider();
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
        PromoInfo(c.strCampaigns);
        EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), c.strCurrent);
    }
}

// The second message carries a longer window for the same id. The expiry stays at SP_NOW + 3540,
// so a known campaign is not updated by promoInfo.
TEST_F(SportsPredictorProviderTest, RepeatedAnnouncementKeepsTheStoredCampaign)
{
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 3600));
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 99999));
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemExpireDate(), static_cast<uint64_t>(SP_NOW + 3540));
}

// Takes one campaign through waiting, open and closed. Clock and juggler are moved together at
// both steps, first the clock, because the provider looks at the time when a post reaches it.
TEST_F(SportsPredictorProviderTest, StartAndEndTimersOpenAndCloseTheCampaign)
{
    PromoInfo(Campaign("c1", SP_NOW + 60, SP_NOW + 3600));
    EXPECT_TRUE(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED).empty());
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    CPromotionsTestDatabase::SetNow(SP_NOW + 61);
    // 61 seconds are just past the start, which lies 60 seconds ahead. One delivered post means
    // that the start timer fired and nothing else did.
    EXPECT_EQ(AdvanceAndDeliver(61'000), 1);
    EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), "c1");
    // Read once and counted twice, since a second call would find nothing left. Opening by timer
    // announces the activity, but not an update of the promotion.
    std::vector<int> vecIds = Broadcasts();
    EXPECT_EQ(std::count(vecIds.begin(), vecIds.end(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED), 1);
    EXPECT_EQ(std::count(vecIds.begin(), vecIds.end(), Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED), 0);
    CPromotionsTestDatabase::SetNow(SP_NOW + 3600);
    // The visible end is 3539 seconds after the clock value at the opening, and the juggler moves
    // 3540, so the end timer is due.
    EXPECT_EQ(AdvanceAndDeliver(3'540'000), 1);
    EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), "");
    EXPECT_EQ(m_upProvider->GetLegsCount(), 0);
    // The priority comes from the player's token and so outlives the campaign.
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 5);
    const auto vecActive = BroadcastsOf(ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED);
    ASSERT_EQ(vecActive.size(), 1u);
    EXPECT_EQ(std::string(KtvJsonStringify(vecActive[0].payload, false).c_str()), R"({"active":false,"id":"sportspredictor"})");
}

// A timer post carries the generation of its arming, and the provider acts only on the current
// one. That matters because a post can be under way while the provider is stopped or arms its
// timers anew.
TEST_F(SportsPredictorProviderTest, TimersOnlyPostAndAPostOvertakenByAStopOrARearmChangesNothing)
{
    PromoInfo(Campaign("c1", SP_NOW + 60, SP_NOW + 3600));
    CPromotionsTestDatabase::SetNow(SP_NOW + 61);
    // Uses the juggler directly and not AdvanceAndDeliver, so the post stays in the test's hands
    // and can be delivered late.
    m_spJuggler->AdvanceTime(61'000);
    // Fired on the render thread, nothing changed yet: the switch waits for the message thread.
    EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), "");
    std::vector<CMessageRecorder::SMessage> vecPosts;
    for (auto& message : m_witness.Collect())
        if (IsTimerPost(message.id))
            vecPosts.push_back(message);
    ASSERT_EQ(vecPosts.size(), 1u);
    // A post from an arming that a later one replaced is dropped.
    CKtvVariant stale;
    // The id is right and the time has come, only the generation differs, so nothing but the
    // generation can be the reason for the rejection.
    stale.AddToMap("generation", static_cast<int64_t>(0));
    EXPECT_EQ(m_upProvider->OnMessage(nullptr, vecPosts[0].id, stale), 0);
    EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), "");
    // A post without any generation counts as outdated too.
    EXPECT_EQ(m_upProvider->OnMessage(nullptr, vecPosts[0].id, CKtvVariant()), 0);
    EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), "");
    // The stop overtakes the post that is still on its way.
    ASSERT_TRUE(m_upProvider->StopPromotionProvider());
    ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    // This is the genuine post, but it was armed before the stop. If it still counted, a campaign
    // from the previous run would open in the restarted provider.
    EXPECT_EQ(m_upProvider->OnMessage(nullptr, vecPosts[0].id, vecPosts[0].payload), 0);
    EXPECT_EQ(std::string(m_upProvider->GetCampaignIdSafe().c_str()), "");
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
}

// Follows one answer into the getters and then repeats it, first unchanged and then with a single
// difference, to show that only a real change is broadcast.
TEST_F(SportsPredictorProviderTest, CampaignAnswerFillsLegsPrizesAndCorrectPredictions)
{
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 3600));
    m_witness.Collect();
    Campaigns(Legs());
    EXPECT_EQ(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED).size(), 1u);
    ASSERT_EQ(m_upProvider->GetLegsCount(), 3);
    EXPECT_EQ(m_upProvider->GetPredictionType(), 1);
    // The start time 100 belongs to the entry with legno 0, which came second in the answer: the
    // index is the leg number, not the position.
    EXPECT_EQ(m_upProvider->GetLegStartTime(0), 100u);
    // Sorted with the highest count first, although the answer lists 3, 5, 4. The key x is no
    // number and is left out.
    EXPECT_EQ(m_upProvider->GetLegPrizes(1), (Face::LegPrizes{{5, 20}, {4, 15}, {3, 10}}));
    // Leg numbers outside 0 to 2 give an empty result on both sides of the range.
    EXPECT_EQ(m_upProvider->GetLegPrizes(-1), Face::LegPrizes());
    EXPECT_EQ(m_upProvider->GetLegPrizes(3), Face::LegPrizes());
    // The answer has one row, and it belongs to leg 0. A leg without a row and a leg that does not
    // exist both give the pair of -1.
    EXPECT_EQ(m_upProvider->GetLegCorrectPredictions(0), (Face::LegCorrectPredictions{2, 5}));
    EXPECT_EQ(m_upProvider->GetLegCorrectPredictions(2), (Face::LegCorrectPredictions{-1, -1}));
    EXPECT_EQ(m_upProvider->GetLegCorrectPredictions(7), (Face::LegCorrectPredictions{-1, -1}));
    EXPECT_TRUE(m_upProvider->IsPossibleToMakePredictions());
    // The leg whose mission record is gone counts as missed when the server said not completed and expired.
    EXPECT_FALSE(m_upProvider->IsMissionIncompletedForLeg(0));
    EXPECT_TRUE(m_upProvider->IsMissionIncompletedForLeg(2));

    // The same content again: the provider compares it with what it holds and keeps quiet.
    Campaigns(Legs());
    EXPECT_TRUE(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED).empty());
    Campaigns(Legs("true"));
    EXPECT_EQ(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED).size(), 1u);
    EXPECT_TRUE(m_upProvider->IsLegSettled(1));
    // Still three prizes after the legs were taken over again, so they are not added a second
    // time.
    EXPECT_EQ(m_upProvider->GetLegPrizes(1).size(), 3u);
}

// Three answers that look right except for one thing: the game, a campaign that is not the current
// one, or an empty campaign id. None may create legs or trigger a broadcast.
TEST_F(SportsPredictorProviderTest, AnswersOfOtherGamesOrCampaignsChangeNothing)
{
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 3600));
    m_witness.Collect();
    Server("getcampaigns", R"({"gameId": "other", "campaigns": [{"campaignId": "c1", "legs": [{"legno": 0}]}]})");
    Campaigns(R"({"campaignId": "c9", "legs": [{"legno": 0}]})");
    Campaigns(R"({"campaignId": "", "legs": [{"legno": 0}]})");
    EXPECT_EQ(m_upProvider->GetLegsCount(), 0);
    EXPECT_TRUE(Broadcasts().empty());
}

// The same leg is sent several times, and the broadcast is expected only when its events differ
// from the stored ones.
TEST_F(SportsPredictorProviderTest, LegAnswersReplaceChangedPredictions)
{
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 3600));
    Campaigns(Legs());
    m_witness.Collect();
    // Four entries, of which the last has no id and is skipped, leaving three events. The result x
    // is not a number and reads as -1, while the 2 of event 13 is kept.
    const auto leg = [this](const char* pszLegNo, const char* pszFirstConfirmed) {
        Server("getLeg", std::string(R"({"gameId": "sportspredictor", "campaignId": "c1", "leg": {"legno": )") +
                             pszLegNo + R"(, "predictions": [
            {"id": 11, "confirmed": )" + pszFirstConfirmed + R"(, "selection": 1, "result": "x", "eventTime": 500, "teams": [1, 2]},
            {"id": 12, "eventTime": 600, "teams": [3]}, {"id": 13, "result": 2, "eventTime": 700}, {"noid": 1}]}})");
    };
    leg("1", "false");
    auto vecReceived = BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED);
    ASSERT_EQ(vecReceived.size(), 1u);
    // The payload is the leg number, so a listener can update just that leg.
    EXPECT_EQ(vecReceived[0].payload.AsInt64(), 1);
    std::vector<Face::SPredictionData> vecEvents;
    ASSERT_TRUE(m_upProvider->GetLegPredictions(1, vecEvents));
    ASSERT_EQ(vecEvents.size(), 3u);
    EXPECT_EQ(vecEvents[0].result, -1);
    EXPECT_EQ(vecEvents[0].teams, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(vecEvents[2].result, 2);
    // The time of event 13, the latest of the three.
    EXPECT_EQ(m_upProvider->GetLegLastEventStartTime(1), 700u);
    leg("1", "false");
    EXPECT_TRUE(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED).empty());
    // One changed flag in one event is enough for the leg to count as changed.
    leg("1", "true");
    EXPECT_EQ(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED).size(), 1u);
    // The campaign has the legs 0 to 2, so an answer for leg 3 is dropped without a broadcast.
    leg("3", "false");
    EXPECT_TRUE(BroadcastsOf(Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED).empty());
}

// The cases run one after another on the same provider. Only the last one changes an event, so the
// checks after the loop see its effect alone.
TEST_F(SportsPredictorProviderTest, SetLegAnswers)
{
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 3600));
    Campaigns(Legs());
    Server("getLeg", R"({"gameId": "sportspredictor", "campaignId": "c1", "leg": {"legno": 0, "predictions": [
        {"id": 11, "eventTime": 500}, {"id": 12, "eventTime": 600}]}})");
    m_witness.Collect();
    struct SCase {
        const char* pszName;
        std::string strPayload;
        int nOk;
        int nFailed;
        // The exact payload expected with a failure. It contains legno only when the server sent
        // one.
        std::string strFailure;
    };
    // Predictions are pairs of event id and selection. The unknown id 99 leads to neither success
    // nor failure. In the last case the pair for event 12 is applied, while the entry with a
    // single number is skipped and does not spoil the success.
    const SCase aCases[] = {
        {"refused without leg", R"({"gameId": "sportspredictor", "errorcode": "closed"})", 0, 1, R"({"errorcode":"closed"})"},
        {"refused with leg", R"({"gameId": "sportspredictor", "errorcode": "late", "legno": 0})", 0, 1,
         R"({"errorcode":"late","legno":0})"},
        {"unknown event", R"({"gameId": "sportspredictor", "campaignId": "c1", "leg": 0, "predictions": [[99, 1]]})", 0, 0, ""},
        {"confirmed", R"({"gameId": "sportspredictor", "campaignId": "c1", "leg": 0, "predictions": [[12, 2], [5]]})", 1, 0, ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Server("setLeg", c.strPayload);
        const auto vecAll = m_witness.Collect();
        int nOk = 0;
        int nFailed = 0;
        for (const auto& message : vecAll) {
            nOk += message.id == Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_OK;
            if (message.id == Face::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_SET_LEG_FAILED) {
                ++nFailed;
                EXPECT_EQ(std::string(KtvJsonStringify(message.payload, false).c_str()), c.strFailure);
            }
        }
        EXPECT_EQ(nOk, c.nOk);
        EXPECT_EQ(nFailed, c.nFailed);
    }
    std::vector<Face::SPredictionData> vecEvents;
    ASSERT_TRUE(m_upProvider->GetLegPredictions(0, vecEvents));
    // Event 11 was not in the answer and stays unconfirmed; event 12 takes over the selection 2
    // and is confirmed.
    EXPECT_FALSE(vecEvents[0].confirmed);
    EXPECT_TRUE(vecEvents[1].confirmed);
    EXPECT_EQ(vecEvents[1].selection, 2);
}

// The theme is placed between the prefix and the label name, as in
// sportspredictor.football.text.title. If there is no such label, the one without the theme is
// used, as for text.legs.
TEST_F(SportsPredictorProviderTest, CampaignTextsPreferTheThemedLabel)
{
    m_localizer.Labels({{"sportspredictor.football.text.title", "Football predictor"},
                        {"sportspredictor.text.title", "Predictor"}, {"sportspredictor.text.legs", "Legs"}});
    // There is no current campaign yet, so the text is empty even though the label without a theme
    // exists.
    EXPECT_EQ(std::string(m_upProvider->GetTranslatedCampaignString("sportspredictor", "text.title").c_str()), "");
    PromoInfo(Campaign("c1", SP_NOW - 60, SP_NOW + 3600));
    EXPECT_EQ(std::string(m_upProvider->GetTranslatedCampaignString("sportspredictor", "text.title").c_str()),
              "Football predictor");
    EXPECT_EQ(std::string(m_upProvider->GetTranslatedCampaignString("sportspredictor", "text.legs").c_str()), "Legs");
}

// The provider is its own single item: the lookup by the definition's id leads back to the same
// object, and both ways of asking for the interface give the same address.
TEST_F(SportsPredictorProviderTest, AnswersTheItemInterface)
{
    void* pFace = nullptr;
    ASSERT_TRUE(m_upProvider->QueryInterface(Face::IID, &pFace));
    // Compared with the cast pointer, because the interface part of an object with several bases
    // can have another address than the object itself.
    EXPECT_EQ(pFace, static_cast<Face*>(m_upProvider.get()));
    ktvpokerlib::IPromotionProviderItem* pItem = m_upProvider->GetPromotionProviderItemById("sportspredictor");
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->QueryProviderItemInterface(Face::IID), static_cast<void*>(static_cast<Face*>(m_upProvider.get())));
    // Without the opt-in feature the campaign needs no activation.
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActivedDynamically());
}

} // namespace
} // namespace ktvpokertest
