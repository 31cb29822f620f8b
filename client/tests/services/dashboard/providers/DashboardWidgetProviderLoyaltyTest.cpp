// The loyalty and Game Lab providers over the real loyalty table fed with the server's answers: levels, start
// points, points with the value multiplier, the step prizes and the next prize, the progress, readiness, the
// opt-in and the cleared values after a stop.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/services/dashboard/providers/CDashboardWidgetProviderGameLab.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderLoyalty.h"
#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

using namespace ktvclienttest::dashboard;
using Loyalty = CDashboardWidgetProviderLoyalty;
using Prize = IDashboardWidgetProviderLoyalty::SStepPrizeData;

namespace {

// Tests hand this id to OnMessage themselves to go through the message path; those interested only
// in the values call UpdateData directly.
constexpr int LOYALTY_UPDATED = ktvpokerlib::IKtvPokerDBLoyaltyFrTable::ZRM_KTVPOKERLIB_LOYALTY_UPDATED;

// Three levels: 1 from 0 to 1000 with four step prizes, 2 to 3000 with two, 3 to 6000.
constexpr const char* THREE_LEVELS = R"("rewards": {"loyaltyLevels": [
    {"levelUpPoints": 1000, "pointMultiplier": 1.0, "stepPrizes": [
        [25, [["Ten spins", 1]]], [50, [["A", 2], ["B", 3]]], [75, [["Ticket", 4]]], [100, [["Level up", 1]]]]},
    {"levelUpPoints": 3000, "pointMultiplier": 1.5, "stepPrizes": [[50, [["Half", 2]]], [100, [["Top", 3]]]]},
    {"levelUpPoints": 6000, "pointMultiplier": 2.5}]})";

// The usual order is Answer to fill the table, Started to get a running provider, then UpdateData
// or the update message to bring the table's values into it. The getters are checked only after
// that last step.
class DashboardWidgetProviderLoyaltyTest : public CDashboardTablesSuite {
protected:
    void SetUp() override
    {
        CDashboardTablesSuite::SetUp();
        Table<ktvpokerlib::IKtvPokerTokenData>()->SetTokenData(
            ktvpokertest::Json(R"({"status": "ok", "tokendata": {"loyalty": "newloyalty"}})"));
    }
    // The opt-in test installs a query that refers to an object on its own stack. That object is
    // gone by now, so the query is removed before the base tear-down can reach it.
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
        CDashboardTablesSuite::TearDown();
    }
    // The table's answer with the members given as JSON text.
    void Answer(const std::string& strMembers)
    {
        // The text lands between the braces of the payload, so it must be bare members without
        // outer braces or a trailing comma.
        Route((R"({"tags":["getnewloyalty","ok"],"payLoad":{)" + strMembers + "}}").c_str());
    }
    // The template lets the Game Lab provider start from the same entry. Reports made during the
    // start are thrown away, so a test sees only what its own steps cause.
    template <typename T = Loyalty>
    std::unique_ptr<T> Started(const std::string& strExtra = "")
    {
        auto upProvider = Make<T>(R"({"widgetType": 15, "tileArea": 1)" + strExtra + "}");
        if (!upProvider || !upProvider->StartProvider())
            return nullptr;
        Reports();
        return upProvider;
    }
    // The getter has to return true even when there is nothing to list, as after a stop.
    static std::vector<Prize> Prizes(Loyalty& provider)
    {
        std::vector<Prize> vecOut;
        EXPECT_TRUE(provider.GetCurrentLevelStepPrizes(vecOut));
        return vecOut;
    }
};

// A level starts at the threshold of the level before it, level 1 at 0, and the ratio is (points -
// start) / (next start - start). For level 3 with 4500 points that is (4500 - 3000) / (6000 -
// 3000) = 0.5.
TEST_F(DashboardWidgetProviderLoyaltyTest, TheAnswerGivesLevelsStartPointsPointsAndProgress)
{
    struct SCase {
        const char* pszName;
        std::string strMembers;
        // nNext is 0 when no level follows, yet llNextStart is then still the level's own
        // threshold, 6000 for level 3, so the progress bar of the top level has an end.
        int32_t nLevel, nNext;
        // The value multiplier scales thresholds and points alike: with 10, the threshold 1000
        // becomes 10000 and 123.4 points become 1234, which leaves the ratio at 0.1234. Without a
        // level list the points stay 0 although the answer carries 700.
        int64_t llStart, llNextStart, llPoints;
        // Only the upper end is limited: 500 points in level 2 give (500 - 1000) / 2000 = -0.25,
        // while 9000 would give 4 and is held to 1. Equal thresholds give 0 instead of a division
        // by zero. The huge threshold is compared with 2147483648 because a float cannot hold
        // 2147483647.
        float fRatio;
        // The current multiplier comes from the answer itself, not from the level list: level 1
        // expects 1.25 although its entry says 1.0, and a missing member gives 0. The next
        // multiplier is read from the following level's entry, or is 0 if there is none.
        float fMultiplier, fNextMultiplier;
    } const cases[] = {
        {"top level runs to its own threshold", std::string(R"("loyaltyLevel": 3, "points": 4500, )") + THREE_LEVELS,
         3, 0, 3000, 6000, 4500, 0.5f, 0.0f, 0.0f},
        {"level 1 starts at 0", std::string(R"("loyaltyLevel": 1, "points": 250, "pointMultiplier": 1.25, )") +
                                   THREE_LEVELS,
         1, 2, 0, 1000, 250, 0.25f, 1.25f, 1.5f},
        {"value multiplier 10", std::string(R"("loyaltyLevel": 1, "points": 123.4, "pointsValueMultiplier": 10, )") +
                                    THREE_LEVELS,
         1, 2, 0, 10000, 1234, 0.1234f, 0.0f, 1.5f},
        {"points below the start: negative", std::string(R"("loyaltyLevel": 2, "points": 500, )") + THREE_LEVELS,
         2, 3, 1000, 3000, 500, -0.25f, 0.0f, 2.5f},
        {"beyond the next start: at most 1", std::string(R"("loyaltyLevel": 2, "points": 9000, )") + THREE_LEVELS,
         2, 3, 1000, 3000, 9000, 1.0f, 0.0f, 2.5f},
        {"a level without span: ratio 0",
         R"("loyaltyLevel": 2, "points": 1200, "rewards": {"loyaltyLevels": [{"levelUpPoints": 1000}, {"levelUpPoints": 1000}, {}]})",
         2, 3, 1000, 1000, 1200, 0.0f, 0.0f, 0.0f},
        {"a huge threshold is held to 32 bits",
         R"("loyaltyLevel": 1, "points": 5, "rewards": {"loyaltyLevels": [{"levelUpPoints": 1e30}, {}]})", 1, 2, 0,
         std::numeric_limits<int32_t>::max(), 5, 5.0f / 2147483648.0f, 0.0f, 0.0f},
        {"no levels: only the level is read", R"("loyaltyLevel": 2, "points": 700)", 2, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const SCase& test : cases) {
        Answer(test.strMembers);
        auto upProvider = Started();
        ASSERT_TRUE(upProvider) << test.pszName;
        // The explicit update makes the provider read the answer stored above; the getters are not
        // expected to be filled by the start.
        upProvider->UpdateData();
        EXPECT_EQ(upProvider->GetCurrentLevel(), test.nLevel) << test.pszName;
        EXPECT_EQ(upProvider->GetNextLevel(), test.nNext) << test.pszName;
        EXPECT_EQ(upProvider->GetCurrentLevelStartPoints(), test.llStart) << test.pszName;
        EXPECT_EQ(upProvider->GetNextLevelStartPoints(), test.llNextStart) << test.pszName;
        EXPECT_EQ(upProvider->GetCurrentPointsValue(), test.llPoints) << test.pszName;
        EXPECT_FLOAT_EQ(upProvider->GetNextLevelProgressRatio(), test.fRatio) << test.pszName;
        EXPECT_FLOAT_EQ(upProvider->GetCurrentLevelPointsMultiplier(), test.fMultiplier) << test.pszName;
        EXPECT_FLOAT_EQ(upProvider->GetNextLevelPointsMultiplier(), test.fNextMultiplier) << test.pszName;
    }
}

TEST_F(DashboardWidgetProviderLoyaltyTest, StepPrizesButTheLastAndTheCurrentStepsTexts)
{
    Answer(std::string(R"("loyaltyLevel": 1, "points": 600, "currentStep": 1, "pointsToNextStep": 150, )") +
           THREE_LEVELS);
    auto upProvider = Started();
    ASSERT_TRUE(upProvider);
    upProvider->UpdateData();
    const std::vector<Prize> vecPrizes = Prizes(*upProvider);
    ASSERT_EQ(vecPrizes.size(), 3u) << "the 100 % step is not listed";
    // Points are the step's percentage of the level's span, so 25 % of 0 to 1000 is 250. Icon and
    // text come from the first prize of a step only, which is why the 50 % step shows "A" with 2
    // and not "B".
    const struct {
        int64_t llPoints;
        float fRatio;
        int32_t nIcon;
        const char* pszText;
    } expected[] = {{250, 0.25f, 1, "Ten spins"}, {500, 0.5f, 2, "A"}, {750, 0.75f, 4, "Ticket"}};
    for (size_t i = 0; i < vecPrizes.size(); ++i) {
        EXPECT_EQ(vecPrizes[i].m_llPoints, expected[i].llPoints) << i;
        EXPECT_FLOAT_EQ(vecPrizes[i].m_fRatio, expected[i].fRatio) << i;
        EXPECT_EQ(vecPrizes[i].m_nIconNumber, expected[i].nIcon) << i;
        EXPECT_EQ(vecPrizes[i].m_strText, expected[i].pszText) << i;
    }
    // currentStep counts from 0, so 1 picks the 50 % step. Unlike the list above, this getter
    // joins the texts of all its prizes with line breaks.
    int64_t llPoints = 0;
    TKtvString<char> strText;
    EXPECT_TRUE(upProvider->GetNextPrizesData(llPoints, strText));
    EXPECT_EQ(strText, "A\nB");
    EXPECT_EQ(llPoints, 150);

    // Steps of any shape: no crash, nothing undefined, malformed steps give no marker.
    Answer(R"("loyaltyLevel": 1, "points": 1, "currentStep": -4, "rewards": {"loyaltyLevels": [{"levelUpPoints": 100,
        "stepPrizes": [7, [1e40, "x"], [50, [[3, "icon"]]], "last"]}]})");
    upProvider->UpdateData();
    const std::vector<Prize> vecOdd = Prizes(*upProvider);
    // Of the four entries, 7 and "last" are not lists and are dropped. The other two keep a marker
    // even though their contents are partly unusable.
    ASSERT_EQ(vecOdd.size(), 2u);
    EXPECT_TRUE(std::isfinite(vecOdd[0].m_fRatio)) << "a percentage beyond the float range is held to it";
    // 1e40 is beyond the largest float, about 3.4e38, and would become infinity. The points made
    // from it are limited to the 32-bit range.
    EXPECT_EQ(vecOdd[0].m_llPoints, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(vecOdd[0].m_strText.empty());
    EXPECT_EQ(vecOdd[1].m_llPoints, 50);
    // A number in the text's place is turned into text, but text in the icon's place is not read
    // as a number and gives 0.
    EXPECT_EQ(vecOdd[1].m_strText, "3");
    EXPECT_EQ(vecOdd[1].m_nIconNumber, 0);
    // The step index -4 lies before the list and must select nothing. strText still holds "A\nB"
    // from the call above, so an empty result also shows that the getter clears its output.
    upProvider->GetNextPrizesData(llPoints, strText);
    EXPECT_TRUE(strText.empty());
}

TEST_F(DashboardWidgetProviderLoyaltyTest, ReadyOnceTheLevelTurnsPositiveAndClearedOnStop)
{
    // The recorder has to exist before the start, because the request for the loyalty data goes
    // out during StartProvider.
    ktvpokertest::CRequestRecorder requests;
    auto upProvider = Make<Loyalty>(R"({"widgetType": 15, "tileArea": 1})");
    ASSERT_TRUE(upProvider && upProvider->StartProvider());
    // This report does not mean that the provider is ready: IsReady is still false two checks
    // further down and turns true only with a positive level.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ready"})) << "the settings-key base reports at start";
    EXPECT_EQ(requests.Params("getnewloyalty").size(), 1u);
    EXPECT_FALSE(upProvider->IsReady());

    upProvider->OnMessage(nullptr, LOYALTY_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"})) << "still no level";
    Answer(std::string(R"("loyaltyLevel": 2, "points": 2000, "currentStep": 0, )") + THREE_LEVELS);
    upProvider->OnMessage(nullptr, LOYALTY_UPDATED, CKtvVariant());
    // The step from level 0 to 2 adds "ready" ahead of "data". The same message at an unchanged
    // level then gives "data" alone, so "ready" marks the transition and not each update.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ready", "data"}));
    EXPECT_TRUE(upProvider->IsReady());
    EXPECT_TRUE(upProvider->IsActive());
    upProvider->OnMessage(nullptr, LOYALTY_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data"}));

    ASSERT_TRUE(upProvider->StopProvider());
    EXPECT_FALSE(upProvider->IsReady());
    EXPECT_EQ(upProvider->GetCurrentLevel(), 0);
    EXPECT_EQ(upProvider->GetNextLevel(), 0);
    EXPECT_EQ(upProvider->GetCurrentLevelStartPoints(), 0);
    EXPECT_EQ(upProvider->GetNextLevelStartPoints(), 0);
    EXPECT_EQ(upProvider->GetCurrentPointsValue(), 0);
    EXPECT_FLOAT_EQ(upProvider->GetNextLevelProgressRatio(), 0.0f);
    EXPECT_FLOAT_EQ(upProvider->GetCurrentLevelPointsMultiplier(), 0.0f);
    EXPECT_FLOAT_EQ(upProvider->GetNextLevelPointsMultiplier(), 0.0f);
    EXPECT_TRUE(Prizes(*upProvider).empty());
    // The outputs start with values no cleared provider would give, so a getter that left them
    // untouched would be noticed.
    int64_t llPoints = -1;
    TKtvString<char> strText = "x";
    upProvider->GetNextPrizesData(llPoints, strText);
    EXPECT_EQ(llPoints, 0);
    EXPECT_TRUE(strText.empty());
    // The table still holds level 2, so a provider that went on handling the message would become
    // ready again and report it.
    upProvider->OnMessage(nullptr, LOYALTY_UPDATED, CKtvVariant());
    EXPECT_TRUE(Reports().empty()) << "a stopped provider ignores the table";
}

TEST_F(DashboardWidgetProviderLoyaltyTest, AStartWithoutTheTableFailsAfterTheReadinessReport)
{
    // The empty database is in place only while the provider is made. The start fails although the
    // full one is back by then, so the provider depends on what it found at its creation.
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<CDashboardDatabase>());
    auto upProvider = Make<Loyalty>(R"({"widgetType": 15, "tileArea": 1})");
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    ASSERT_TRUE(upProvider);
    EXPECT_FALSE(upProvider->StartProvider());
    // The base part of the start runs first and its report is not taken back when the later part
    // fails, so a listener can see "ready" from a provider that never started.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ready"}));
    EXPECT_FALSE(upProvider->IsActive());
}

// Promotions service with an adjustable answer. Both members are read at each call, so a test can
// change them under providers that are already running.
class COptInPromotions : public CMarketPromotions {
public:
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return bSupported; }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        // Any other key yields 0, which means no activation needed; a provider asking under a
        // wrong key would therefore stay active and fail the first two cases.
        return strKey == "newloyalty" ? nStatus : 0;
    }
    bool bSupported = true;
    int nStatus = 0;
};

TEST_F(DashboardWidgetProviderLoyaltyTest, TheOptInHidesTheLoyaltyWidgetButNotTheGameLab)
{
    COptInPromotions promotions;
    // Only the promotions interface is answered, and false is returned for other ids. The cast
    // comes before the pointer is stored as void*, because the receiver turns it back into exactly
    // this interface type and no adjustment is possible from void*.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&promotions](const char* pszIID, void** ppOut) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppOut = static_cast<ktvpokerlib::IPromotionsHelperService*>(&promotions);
        return true;
    });
    Answer(std::string(R"("loyaltyLevel": 2, "points": 2000, )") + THREE_LEVELS);
    auto upLoyalty = Started();
    auto upGameLab = Started<CDashboardWidgetProviderGameLab>();
    ASSERT_TRUE(upLoyalty && upGameLab);
    // Any of the non-zero statuses tried here hides the loyalty widget, but only while the feature
    // is supported: status 1 with bSupported false leaves it active.
    const struct {
        bool bSupported;
        int nStatus;
        bool bLoyaltyActive;
    } cases[] = {{true, 1, false}, {true, 2, false}, {true, 0, true}, {false, 1, true}};
    // The same two providers serve all cases without a restart or an update, so the status has to
    // be looked up on each call and not remembered from the start.
    for (const auto& test : cases) {
        promotions.bSupported = test.bSupported;
        promotions.nStatus = test.nStatus;
        EXPECT_EQ(upLoyalty->IsRequiredDynamicActivation(), !test.bLoyaltyActive) << test.nStatus;
        EXPECT_EQ(upLoyalty->IsActive(), test.bLoyaltyActive) << test.nStatus;
        EXPECT_FALSE(upGameLab->IsRequiredDynamicActivation()) << test.nStatus;
        // The Game Lab provider is active although its level is still 0, so being active does not
        // depend on loaded values.
        EXPECT_TRUE(upGameLab->IsActive()) << test.nStatus;
    }
    void* pInterface = nullptr;
    EXPECT_TRUE(upGameLab->QueryInterface(IDashboardWidgetProviderLoyalty::IID, &pInterface));
    EXPECT_EQ(static_cast<IDashboardWidgetProviderLoyalty*>(pInterface)->GetCurrentLevel(), 0)
        << "no update has run on this provider yet";
}

// The reader thread plays the tile and calls the getters without pause while this thread replaces
// the answer and updates the same provider.
TEST_F(DashboardWidgetProviderLoyaltyTest, ATileReadsTheValuesOnItsOwnThreadWhileAnUpdateRuns)
{
    auto upProvider = Started();
    ASSERT_TRUE(upProvider);
    std::atomic<bool> bDone{false};
    std::atomic<int> nReads{0};
    std::thread reader([&] {
        while (!bDone.load()) {
            std::vector<Prize> vecPrizes;
            int64_t llPoints = 0;
            TKtvString<char> strText;
            upProvider->GetCurrentLevelStepPrizes(vecPrizes);
            upProvider->GetNextPrizesData(llPoints, strText);
            const float fRatio = upProvider->GetNextLevelProgressRatio();
            // These limits hold for each of the 40 answers, and for the cleared state before the
            // first, so a breach would mean that a half-written state was read. Points up to 3900
            // in a level of 1000 also keep the upper limit of the ratio in use.
            EXPECT_TRUE(fRatio <= 1.0f && vecPrizes.size() <= 3u);
            nReads.fetch_add(1);
        }
    });
    for (int n = 0; n < 40; ++n) {
        Answer(std::string(R"("loyaltyLevel": 1, "currentStep": 1, "points": )") + std::to_string(100 * n) + ", " +
               THREE_LEVELS);
        upProvider->UpdateData();
    }
    // The updates may finish before the reader gets its first turn; waiting here makes sure that
    // at least one read took place before it is told to stop.
    while (nReads.load() == 0)
        std::this_thread::yield();
    bDone.store(true);
    // The reader refers to the provider and the counters on this stack, so it must have ended
    // before they go out of scope.
    reader.join();
    EXPECT_EQ(upProvider->GetCurrentPointsValue(), 3900);
}

// PointsProduct and ProgressRatio are static, so these checks need neither tables nor a provider.
TEST(DashboardWidgetProviderLoyaltyPoints, ProductsKeepTheSinglePrecisionResultsAndStayInRange)
{
    // The product is formed in float and then cut towards zero. 2.3f is slightly below 2.3, and
    // 2.3f * 100 rounds to exactly 230 in float, whereas in double it would be 229.99... and be
    // cut to 229. Infinity times 0 is not a number and gives 0, like the NaN input; everything
    // else out of range ends at a 32-bit limit.
    const struct {
        float fValue, fMultiplier;
        int64_t llExpected;
    } cases[] = {
        {123.4f, 10.0f, 1234},
        {2.3f, 100.0f, 230},
        {-7.9f, 1.0f, -7},
        {1e30f, 1.0f, std::numeric_limits<int32_t>::max()},
        {-1e30f, 10.0f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::infinity(), 1.0f, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0},
        {std::numeric_limits<float>::infinity(), 0.0f, 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Loyalty::PointsProduct(test.fValue, test.fMultiplier), test.llExpected) << test.fValue;
    EXPECT_FLOAT_EQ(Loyalty::ProgressRatio(1500, 1000, 3000), 0.25f);
    EXPECT_FLOAT_EQ(Loyalty::ProgressRatio(0, 1000, 3000), -0.5f);
    EXPECT_FLOAT_EQ(Loyalty::ProgressRatio(5, 1000, 1000), 0.0f);
    // A next start below the current one counts as no span. Without that rule -995 / -100 would be
    // positive and show as full progress.
    EXPECT_FLOAT_EQ(Loyalty::ProgressRatio(5, 1000, 900), 0.0f);
}

} // namespace
