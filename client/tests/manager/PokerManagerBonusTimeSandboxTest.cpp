// The bonus time promotion in the logged-in poker manager against the sandbox: the promotions service makes the
// provider from the start-up's "bonustime" entry, the login starts it, and a "bonustime" push of the promo-game
// service reaches it through the root window, after which the pick-a-card game's look-up finds the running item.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CSandboxPlayerLogin.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace std::chrono_literals;

namespace pokermanagerbonustimesandboxtest {

namespace {

using ktvpokerlib::IBonusTimePromotionProviderItem;
using ktvpokerlib::IPromotionsHelperService;

constexpr const char* DEFINITION = R"({"appServices": {"promotionsService": {"promotionProviders": [
    {"id": "bonustime", "icon": "promoIconBonusTime", "promoTitle": "Bonus time"}]}}})";

TEST(PokerManagerBonusTimeSandboxTest, APushedPeriodMakesTheItemTheMiniGameLooksUp)
{
    ktvpokertest::CHeadlessFramework framework;
    ASSERT_TRUE(framework.IsUp());
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl control{state};
    auto upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
    static std::atomic<unsigned> s_nSession{0};
    const unsigned nSessionId =
        (static_cast<unsigned>(getpid()) % 40000u) * 100000u + 70000u + (++s_nSession % 10000u);
    auto upLogin = std::make_unique<ktvclienttest::CSandboxPlayerLogin>(state, "bonustime", nSessionId);
    ASSERT_EQ("", upLogin->Install());
    CTalvekServiceFactories::RegisterBuiltServices();
    ASSERT_TRUE(CTalvekPokerManager::GetInstance()->Initialize(KtvJsonParse(DEFINITION)));
    CTalvekPokerManager* pManager = CTalvekPokerManager::GetInstance();
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spRecorder);
    pManager->CreatePromotionServices();
    void* pService = nullptr;
    ASSERT_TRUE(pManager->QueryService(IPromotionsHelperService::IID, &pService));
    auto* pPromotions = static_cast<IPromotionsHelperService*>(pService);

    CKtvVariant token = upLogin->Token("T1");
    pManager->GetDatabase()->OnMessage(nullptr, 108998, token);
    ASSERT_FALSE(spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";
    void* pItem = nullptr;
    EXPECT_FALSE(pPromotions->QueryProviderItem(IBonusTimePromotionProviderItem::IID, true, &pItem));

    control.PushMessage(upLogin->Jid(), "promogame",
                        R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4000000000,"theme":"Gold",)"
                        R"("eligibleGames":{"zentrixs":[11]}}})");
    ASSERT_FALSE(spRecorder->WaitFor(IBonusTimePromotionProviderItem::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, 1, 30s)
                     .empty())
        << "the period reached the provider";
    ASSERT_TRUE(pPromotions->QueryProviderItem(IBonusTimePromotionProviderItem::IID, true, &pItem));
    auto* pBonusTime = static_cast<IBonusTimePromotionProviderItem*>(pItem);
    EXPECT_EQ(pBonusTime->GetThemeLowercase(), TKtvString<char>("gold"));
    EXPECT_TRUE(pBonusTime->IsZentrixGameEligible(11));

    upLogin->RemoveGameRules();
    ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spRecorder);
    CTalvekPokerManager::Destroy();
    upLogin.reset();
    upFolders.reset();
}

} // namespace

} // namespace pokermanagerbonustimesandboxtest
