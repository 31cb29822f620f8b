// The back-office banners' delayed calls on a juggler the test advances: the retry five minutes after an error and
// the re-evaluation at each full hour only post to the root window, and the request or the evaluation happens when
// the message thread hands that message to the provider; an hour that changes nothing announces nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/IKtvPokerPromoBannersService.h"
#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderPokerBODefinedBanners.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {
namespace {

using CBOProvider = ktvpokerlib::CKtvPokerPromoBannersProviderPokerBODefinedBanners;

constexpr int64_t BOT_TEN = 1'799'056'800; // Monday 2027-01-04 10:00 UTC
constexpr int ZRM_BANNERS_UPDATED = ktvpokerlib::IKtvPokerPromoBannersService::ZRM_KTVPOKERLIB_PROMO_BANNERS_LIST_UPDATED;

// Counts the GETs and starts no transfer.
class CCountingBannerListener : public CScriptedListener {
public:
    // True makes the provider take the request as started, so no error comes from here; the tests
    // send the error or the answer themselves.
    bool HttpGet(TKtvString<char> const&, CKtvParameterSet const*, std::vector<TKtvString<char>> const*) override
    {
        ++nGets;
        return true;
    }
    int nGets = 0;
};

class BODefinedBannersTimersTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        m_spDb->m_config.m_values.AddToMap("bannerserver", "https://127.0.0.1:9/banners");
        m_pool.m_spListener = m_spListener;
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        // Only the listener pool is available. The promotions service is not found in these tests,
        // and the provider starts without it.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IHttpListenerPoolService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
            return true;
        });
        // Delayed calls run on this juggler, so it is in place before the provider starts. Its
        // time and the fixed clock are independent: AdvanceTime moves the timers only, and a test
        // that crosses an hour has to set the clock as well.
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(BOT_TEN);
        CKtvVariant config;
        config.AddToMap("id", "pokerBODefined");
        ASSERT_TRUE(m_provider.Initialize(config));
        ASSERT_TRUE(m_provider.Start());
        // Clears what the start has broadcast, so each test sees only its own messages.
        m_witness.Collect();
    }
    void TearDown() override
    {
        // The provider goes first, while the juggler and the application services it was started
        // with are still in place.
        m_provider.Destroy();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        ktvpokerlib::CDateTimeUtil::Reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // What reached the root window; the provider's own posts are handed to it as the message thread does.
    std::vector<int> Delivered()
    {
        std::vector<int> vecIds;
        // The loop runs over the messages collected at its start. What the provider posts while it
        // handles one of them appears only in the next call, so a test that expects a follow-up
        // message calls Delivered twice.
        for (const auto& message : m_witness.Collect()) {
            if (message.id == CBOProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED ||
                message.id == CBOProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR) {
                vecIds.push_back(message.id);
                m_provider.OnMessage(nullptr, message.id, message.payload);
            } else if (message.id == ZRM_BANNERS_UPDATED) {
                vecIds.push_back(message.id);
            }
        }
        return vecIds;
    }
    void Answer(const char* pszBody)
    {
        // The message goes straight to the provider and not through the root window, so its id
        // does not show up in Delivered; only what the provider posts in response does.
        m_provider.StoreResponseBody(pszBody);
        m_provider.OnMessage(nullptr, CBOProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED, CKtvVariant());
    }

    std::shared_ptr<CFakeHelpersDatabase> m_spDb = std::make_shared<CFakeHelpersDatabase>();
    std::shared_ptr<CCountingBannerListener> m_spListener = std::make_shared<CCountingBannerListener>();
    CScriptedHttpPool m_pool;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    CBroadcastWitness m_witness;
    CBOProvider m_provider;
};

TEST_F(BODefinedBannersTimersTest, AnErrorIsRetriedFromTheMessageThreadAfterFiveMinutes)
{
    ASSERT_EQ(m_spListener->nGets, 1) << "the start asks once";
    m_provider.OnMessage(nullptr, CBOProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR, CKtvVariant());
    // Five minutes are 300000 ms. The juggler stops one millisecond short to show that nothing is
    // posted early, and the next step of 1 ms completes the delay.
    m_spJuggler->AdvanceTime(299'999);
    EXPECT_TRUE(Delivered().empty());
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(m_spListener->nGets, 1) << "the delayed call itself sends nothing";
    // The delayed call posts the same id that reported the error. The first arrival schedules the
    // retry, and the second, from the timer, sends the request.
    EXPECT_EQ(Delivered(), std::vector<int>{CBOProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR});
    EXPECT_EQ(m_spListener->nGets, 2) << "the message thread sent the request again";
    // Twice the retry delay passes without a new error, which shows that the retry has not
    // scheduled another one.
    m_spJuggler->AdvanceTime(600'000);
    EXPECT_TRUE(Delivered().empty()) << "one retry per error";
    EXPECT_EQ(m_spListener->nGets, 2);
}

TEST_F(BODefinedBannersTimersTest, TheListIsEvaluatedAgainAtEachFullHour)
{
    // The clock is set before the answer arrives because the delay to the next evaluation is
    // computed from it: 10:59 leaves 60000 ms, checked below as 59999 + 1.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(BOT_TEN + 59 * 60);
    // Live until the end of the eleven o'clock hour.
    Answer(R"({"banners": [{"banner_name": "morning", "start_hour": 9, "end_hour": 11}]})");
    EXPECT_EQ(Delivered(), std::vector<int>{ZRM_BANNERS_UPDATED}) << "the first live set";
    m_spJuggler->AdvanceTime(59'999);
    EXPECT_TRUE(Delivered().empty()) << "at 10:59 the next evaluation is a minute away";
    // The clock has to show 11:00 before the timer fires. Left at 10:59, the evaluation would see
    // the old hour and plan the next one a minute away instead of an hour.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(BOT_TEN + 3600);
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(Delivered(), std::vector<int>{CBOProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED})
        << "11:00: the same banner is live, nothing is announced";
    EXPECT_EQ(m_spListener->nGets, 1) << "the hour evaluates, it does not fetch";
    m_spJuggler->AdvanceTime(3'599'999);
    // An update posted by the 11:00 evaluation would turn up in this call, so the empty result
    // also proves that nothing was announced.
    EXPECT_TRUE(Delivered().empty()) << "at 11:00 the next evaluation is an hour away";
    // 7200 seconds after 10:00 is 12:00, the first hour past the inclusive end hour 11.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(BOT_TEN + 7200);
    m_spJuggler->AdvanceTime(1);
    // This call hands the timer's message to the provider, whose evaluation then posts the update;
    // the update is picked up by the call after it.
    EXPECT_EQ(Delivered(), (std::vector<int>{CBOProvider::ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED}));
    EXPECT_EQ(Delivered(), std::vector<int>{ZRM_BANNERS_UPDATED}) << "12:00: the banner's hours are over";
    EXPECT_FALSE(m_provider.IsActive());
}

} // namespace
} // namespace ktvpokertest
