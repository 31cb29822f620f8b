// The sports predictor's data lock with a page thread: the page holds LockData and calls the own-lock readers while
// the message thread merges "getcampaigns" and "getLeg" answers; nothing hangs, and what the page reads inside one
// hold never changes under it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/CSportsPredictorDataLock.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderSportsPredictor.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderSportsPredictor;
// The campaign windows are laid around the test clock, from 60 seconds before it to 3600 after it,
// so the campaign is visible for the whole test.
constexpr int64_t SPLOCK_NOW = CPromoGamesTestDatabase::NOW;

// The one service the provider is given in these tests. It treats every jurisdiction alike, so the
// outcome does not depend on the market in the token.
class CSportsLockService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
};

// The calling test thread acts as the message thread, and an async task acts as the page. Server
// hands an answer straight to OnMessage, so it is merged by the time the call returns.
class SportsPredictorDataLockTest : public CFrameworkSuite {
protected:
    // Database, service and juggler are in place before the provider is initialised and started,
    // so it finds them from its first call on. The final Collect drops the broadcasts of the
    // start.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb->SetToken(R"({"jurisdiction":"FR","country":"FR"})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
            return true;
        });
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_upProvider = std::make_unique<CPromotionProviderSportsPredictor>();
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(R"({"id": "sportspredictor", "icon": "sp"})")));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
        m_witness.Collect();
    }
    // The provider goes first, while the juggler and the database are still installed. The
    // scheduler keeps its juggler outside the fixture, so it has to be cleared for the next test.
    void TearDown() override
    {
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Wraps the payload in the envelope in which messages arrive, with the tag as the only entry
    // of an array. The payload must be complete JSON, since it is pasted in as text.
    void Server(const std::string& strTag, const std::string& strPayload)
    {
        auto spRecord = std::make_shared<CKtvVariant>(
            Json((R"({"data": {"tags": [")" + strTag + R"("], "payLoad": )" + strPayload + "}}").c_str()));
        m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
    }
    // A leg of n events.
    void Leg(int nEvents)
    {
        std::string strEvents;
        for (int i = 0; i < nEvents; ++i)
            strEvents += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(100 + i) +
                         R"(, "eventTime": )" + std::to_string(500 + i) + "}";
        Server("getLeg", R"({"gameId": "sportspredictor", "campaignId": "c1", "leg": {"legno": 0, "predictions": [)" +
                             strEvents + "]}}");
    }

    CBroadcastWitness m_witness;
    CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb = std::make_shared<CPromoGamesTestDatabase>();
    CSportsLockService m_service;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CPromotionProviderSportsPredictor> m_upProvider;
};

// The order of the first three messages matters: promoInfo makes c1 the current campaign,
// getcampaigns creates its legs, and only then is there a leg that can take events.
TEST_F(SportsPredictorDataLockTest, APageHoldingTheLockReadsOnWhileAnswersWaitToBeMerged)
{
    Server("promoInfo", R"({"sportspredictor": {"campaigns": [{"campaignId": "c1", "theme": "football",
        "visibleStartingTime": )" + std::to_string(SPLOCK_NOW - 60) + R"(, "visibleEndingTime": )" +
                            std::to_string(SPLOCK_NOW + 3600) + "}]}}");
    Server("getcampaigns", R"({"gameId": "sportspredictor", "campaigns": [{"campaignId": "c1", "type": 1,
        "legs": [{"legno": 0, "settled": false, "prizes": {"3": 10, "5": 20}}, {"legno": 1, "settled": false}]}]})");
    Leg(3);
    ASSERT_EQ(m_upProvider->GetLegPredictionsCount(0), 3);
    std::atomic<bool> bStop{false};
    std::atomic<int> nStableReads{0};
    auto page = std::async(std::launch::async, [&] {
        while (!bStop.load()) {
            // Kept for one whole round of reads. The readers called below take the lock themselves
            // as well, so a lock that its holder could not enter again would hang here.
            ktvpokerlib::CSportsPredictorDataLock hold(m_upProvider.get());
            const int nBefore = m_upProvider->GetLegPredictionsCount(0);
            // Gives the message thread a chance to bring in a new answer between the two reads,
            // which is just what the hold must prevent.
            std::this_thread::yield();
            std::vector<ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData> vecEvents;
            EXPECT_TRUE(m_upProvider->GetLegPredictions(0, vecEvents));
            EXPECT_EQ(static_cast<int>(vecEvents.size()), nBefore) << "the leg changed inside one hold";
            // The leg answers touch only the events of leg 0, so the two legs and the two prizes
            // have to stay the same throughout.
            EXPECT_EQ(m_upProvider->GetLegsCount(), 2);
            EXPECT_EQ(m_upProvider->GetLegPrizes(0).size(), 2u);
            ++nStableReads;
        }
    });
    // The message thread's answers: each waits for the page's hold to end.
    for (int i = 0; i < 200; ++i)
        Leg(3 + i * 27 / 199);
    // The answers may be merged before the page has read much, so the test waits for at least 50
    // complete holds.
    while (nStableReads.load() < 50)
        std::this_thread::yield();
    bStop = true;
    ASSERT_EQ(page.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the page hung";
    EXPECT_EQ(m_upProvider->GetLegPredictionsCount(0), 30) << "the last answer's events";
    std::vector<ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData> vecEvents;
    ASSERT_TRUE(m_upProvider->GetLegPredictions(0, vecEvents));
    // The thirtieth event has the time 500 + 29 = 529.
    EXPECT_EQ(vecEvents.back().eventTime, 529u);
}

// The opposite direction to the growing legs above: if answers were merged event by event, the 27
// events that are no longer listed would remain.
TEST_F(SportsPredictorDataLockTest, AnAnswerWithFewerEventsReplacesTheLegsEvents)
{
    Server("promoInfo", R"({"sportspredictor": {"campaigns": [{"campaignId": "c1", "theme": "football",
        "visibleStartingTime": )" + std::to_string(SPLOCK_NOW - 60) + R"(, "visibleEndingTime": )" +
                            std::to_string(SPLOCK_NOW + 3600) + "}]}}");
    Server("getcampaigns", R"({"gameId": "sportspredictor", "campaigns": [{"campaignId": "c1", "type": 1,
        "legs": [{"legno": 0, "settled": false}]}]})");
    Leg(30);
    ASSERT_EQ(m_upProvider->GetLegPredictionsCount(0), 30);
    Leg(3);
    EXPECT_EQ(m_upProvider->GetLegPredictionsCount(0), 3) << "the events the server no longer lists are gone";
}

} // namespace
} // namespace ktvpokertest
