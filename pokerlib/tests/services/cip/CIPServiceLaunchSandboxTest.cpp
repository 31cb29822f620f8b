// Launches of the casino games service over the real game modules manager, with the games list from the sandbox:
// the module made and loaded with the game's parameters, an open game brought forward, the jurisdiction, window and
// one-window limits with their texts, a failed load, the destruction's server requests and closing all at a stop.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/tests/app/support/CTestGameModule.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/cip/support/CCIPServiceFixture.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using Strings = std::vector<std::string>;

// "a" leaves out orientation and aspect ratio to show the defaults, "b" sets both, and "natGame"
// is native, so its module is registered under the game's own id.
constexpr const char* kGames = R"([
    {"gameid": "a", "fullname": "Game A", "resolutions": [1, 2], "tags": [["home", 1]]},
    {"gameid": "b", "fullname": "Game B", "orientation": "portrait", "keepaspectratio": true, "tags": [["home", 2]]},
    {"gameid": "natGame", "gameplatform": "native", "tags": [["home", 3]]}])";

// A module that keeps what it was made and loaded with.
class CLaunchedModule : public ktvtest::CTestGameModule {
public:
    // The manager passes the creation id as a pointer to long long; it is copied here, and 0
    // stands for no parameter.
    bool Initialize(libzarn::CStage* pStage, void* pParam) override
    {
        llCreationId = pParam ? *static_cast<long long*>(pParam) : 0;
        return CTestGameModule::Initialize(pStage, pParam);
    }
    bool Load(const ProgressFunction& progress, void* pParam) override
    {
        // Kept as text, so the parameters can be compared after the call without holding on to the
        // caller's variant.
        if (pParam)
            strParams = KtvJsonStringify(*static_cast<CKtvVariant*>(pParam), false).c_str();
        return CTestGameModule::Load(progress, pParam);
    }
    long long llCreationId = 0;
    std::string strParams;
};

// Puts recording modules behind the real manager: the factory notes each module it makes, and the
// tests compare these with what the service reports and requests.
class CIPServiceLaunchSandboxTest : public CCIPServiceFixture {
protected:
    void SetUp() override
    {
        CCIPServiceFixture::SetUp();
        pBoss = libzarn::CBoss::GetInstance();
        pModules = pBoss->GetGameModulesManager();
        libzarn::CLangLocalizer* pTexts = pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        // The texts carry {0} where the service puts in the limit, so the expected messages below
        // show both the chosen text and the number.
        ASSERT_TRUE(pTexts->LoadBuffer(R"({"commom": {"notification": {
            "launched_casino_games_limit_reached": "At most {0} casino games",
            "maxAppWindowsReached": "At most {0} windows",
            "casino_game_cant_open_active_table": "Close your table first"}}})",
                                       "en", true));
        auto factory = [this]() -> std::shared_ptr<libzarn::IGameModule> {
            auto spModule = std::make_shared<CLaunchedModule>();
            // The load result is fixed when the module is made, so a test has to set bFailLoad
            // before the launch.
            spModule->m_bLoadResult = !bFailLoad;
            std::lock_guard lock(mutexMade);
            // Only a weak reference is kept; a shared one would keep modules alive and hide
            // whether they were really destroyed.
            vecMade.push_back(spModule);
            return spModule;
        };
        // Web games share this one module name, while a native game is looked up by its id.
        ASSERT_EQ(0, pModules->RegisterGameModule("cipTestWebGame", factory));
        ASSERT_EQ(0, pModules->RegisterGameModule("natGame", factory));
        ASSERT_EQ(0, pModules->RegisterGameModule("cipOther",
                                                  [] { return std::make_shared<ktvtest::CTestGameModule>(); }));
    }
    void TearDown() override
    {
        // The service goes before the modules, and the names are unregistered last because their
        // factories capture this fixture.
        spService.reset();
        pModules->DestroyGameModule(-1, true, true);
        for (const char* pszName : {"cipTestWebGame", "natGame", "cipOther"})
            pModules->UnregisterGameModule(pszName);
        CCIPServiceFixture::TearDown();
    }
    // Modules are numbered in the order they were made. Null means that there is no such module or
    // that it has been destroyed.
    std::shared_ptr<CLaunchedModule> Made(size_t nIndex)
    {
        std::lock_guard lock(mutexMade);
        return nIndex < vecMade.size() ? vecMade[nIndex].lock() : nullptr;
    }
    // Counts the modules ever made by the factory, destroyed ones included, since their empty
    // references stay in the list.
    size_t MadeCount()
    {
        std::lock_guard lock(mutexMade);
        return vecMade.size();
    }
    // Other modules on the root window, so that they need no window of their own.
    void OpenOtherModules(size_t nCount)
    {
        for (size_t i = 0; i < nCount; ++i) {
            long long llId = 0;
            ASSERT_EQ(0, pModules->CreateGameModule(llId, "cipOther", nullptr, CHeadlessFramework::RootWindow()));
        }
    }

    libzarn::CBoss* pBoss = nullptr;
    libzarn::CGameModulesManager* pModules = nullptr;
    bool bFailLoad = false;
    std::mutex mutexMade;
    std::vector<std::weak_ptr<CLaunchedModule>> vecMade;
};

TEST_F(CIPServiceLaunchSandboxTest, ALaunchLoadsTheModuleWithTheGamesParameters)
{
    // Set before the service starts; the value comes back inside the load parameters as "mode".
    SetConfigJson("mode", R"({"real": true})");
    CRecordingCIPService& service = StartedWith(kGames);
    ASSERT_TRUE(service.LaunchGame("a"));
    ASSERT_TRUE(service.LaunchGame("b"));
    ASSERT_TRUE(service.LaunchGame("natGame"));
    EXPECT_EQ(3u, service.GetActiveGamesCount());
    const auto spA = Made(0);
    const auto spB = Made(1);
    ASSERT_TRUE(spA && spB);
    EXPECT_GT(spA->llCreationId, 0);
    // The whole text is compared, so an added or lost field fails the test. Without a setting in
    // the list, "keepaspectratio" is false and there is no "orientation"; the tags are not passed
    // on.
    EXPECT_EQ("{\"fullname\":\"Game A\",\"gameid\":\"a\",\"keepaspectratio\":false,\"launchgameid\":" +
                  std::to_string(spA->llCreationId) + ",\"mode\":{\"real\":true},\"resolutions\":[1,2]}",
              spA->strParams);
    EXPECT_NE(std::string::npos, spB->strParams.find("\"orientation\":\"portrait\"")) << spB->strParams;
    EXPECT_NE(std::string::npos, spB->strParams.find("\"keepaspectratio\":true")) << spB->strParams;
    // An id that isn't in the games list is refused.
    EXPECT_FALSE(service.LaunchGame("unknown"));
}

// With a limit of 1 and "a" open, a second launch of "a" still succeeds because the search for an
// open game comes first. Checking the limit first would lock the player out of a running game.
TEST_F(CIPServiceLaunchSandboxTest, AnOpenGameIsBroughtForwardBeforeAnyLimit)
{
    SetConfigJson("cipGamesLimitByJurisdiction", R"({"NL": 1})");
    CRecordingCIPService& service = StartedWith(kGames);
    ASSERT_TRUE(service.LaunchGame("a"));
    EXPECT_TRUE(service.LaunchGame("a"));
    EXPECT_EQ(1u, MadeCount()) << "no second module";
    EXPECT_FALSE(service.LaunchGame("b"));
    // Only the refused launch of "b" posts a text; bringing "a" forward sends nothing.
    EXPECT_EQ((Strings{"freespins", "post 111253 At most 1 casino games 1"}), service.Requests());
    EXPECT_EQ(1u, service.GetActiveGamesCount());
}

// A number of modules that are already open, and whether one more game may join them.
struct SWindowsCase {
    size_t nOtherModules;
    bool bOpens;
};

TEST_F(CIPServiceLaunchSandboxTest, TheWindowsLimitCountsEveryActiveModule)
{
    // The edge of the limit of 21: with 20 others the game is the 21st and opens, with 21 it would
    // be the 22nd and is refused. The other modules count although they aren't casino games.
    const SWindowsCase cases[] = {{20, true}, {21, false}};
    for (const SWindowsCase& c : cases) {
        CRecordingCIPService& service = StartedWith(kGames);
        OpenOtherModules(c.nOtherModules);
        EXPECT_EQ(c.bOpens, service.LaunchGame("a")) << c.nOtherModules;
        EXPECT_EQ(c.bOpens ? Strings{"freespins"} : (Strings{"freespins", "post 111253 At most 21 windows 1"}),
                  service.Requests())
            << c.nOtherModules;
        // Each round has to start without modules, or those of the first would count in the
        // second.
        service.StopService();
        pModules->DestroyGameModule(-1, true, true);
    }
}

TEST_F(CIPServiceLaunchSandboxTest, ADestroyedGameAsksForBalanceAndFreeSpins)
{
    CRecordingCIPService& service = StartedWith(kGames);
    ASSERT_TRUE(service.LaunchGame("a"));
    const auto spA = Made(0);
    ASSERT_TRUE(spA);
    // Destroyed through the manager, as when a player closes the window; the service has to notice
    // it and drop the game from its own list.
    pModules->DestroyGameModule(spA->llCreationId, true, true);
    EXPECT_EQ(0u, service.GetActiveGamesCount());
    // The first "freespins" was there before the module was destroyed; the destruction adds
    // "balance" and another "freespins".
    EXPECT_EQ((Strings{"freespins", "balance", "freespins"}), service.Requests());
    ASSERT_TRUE(service.LaunchGame("a")) << "a closed game opens anew";
    EXPECT_EQ(2u, MadeCount());
}

// The module exists by the time its load fails, so the service has to destroy it again, or an
// empty module would go on counting towards the limits.
TEST_F(CIPServiceLaunchSandboxTest, AFailedLoadDestroysTheModuleAgain)
{
    bFailLoad = true;
    CRecordingCIPService& service = StartedWith(kGames);
    const size_t nBefore = pModules->GetActiveGameModulesCount();
    EXPECT_FALSE(service.LaunchGame("a"));
    EXPECT_EQ(0u, service.GetActiveGamesCount());
    // Compared with the count from before the launch, so modules that were already there don't
    // matter.
    EXPECT_EQ(nBefore, pModules->GetActiveGameModulesCount());
    // The last reference may still be held for a moment by the window's thread handing out a message of the module.
    for (int n = 0; n < 500 && Made(0); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Made(0)) << "the module is gone";
}

// Closing the games at a stop differs from closing a single one: the requests for balance and free
// spins are left out.
TEST_F(CIPServiceLaunchSandboxTest, AStopClosesEveryGameWithoutServerRequests)
{
    CRecordingCIPService& service = StartedWith(kGames);
    const size_t nBefore = pModules->GetActiveGameModulesCount();
    ASSERT_TRUE(service.LaunchGame("a"));
    ASSERT_TRUE(service.LaunchGame("b"));
    ASSERT_TRUE(service.StopService());
    EXPECT_EQ(0u, service.GetActiveGamesCount());
    EXPECT_EQ(nBefore, pModules->GetActiveGameModulesCount());
    // Still the single request from before the stop, although two games were closed.
    EXPECT_EQ(Strings{"freespins"}, service.Requests());
}

TEST_F(CIPServiceLaunchSandboxTest, WithoutAModuleNameOnlyNativeGamesOpen)
{
    Answer(std::string("\"json\": {\"games\": ") + kGames + "}");
    // The empty configuration leaves out the module name for web games, so "a" and "b" have
    // nothing to be loaded into.
    CRecordingCIPService& service = Make("{}");
    ASSERT_TRUE(service.StartService());
    ASSERT_EQ(std::vector<int>{109012}, service.Ids(1));
    EXPECT_FALSE(service.LaunchGame("a"));
    EXPECT_FALSE(service.LaunchGame("b"));
    // Two refused launches give one line, so repeated attempts don't fill the log.
    EXPECT_EQ(1u, service.LogLines().size()) << "logged once";
    // A native game doesn't need the configured name, since its own id leads to the module.
    EXPECT_TRUE(service.LaunchGame("natGame"));
    EXPECT_EQ(1u, service.GetActiveGamesCount());
}

// As in the windows test, but for the manager of the one-window mode.
struct SOneWindowCase {
    size_t nOtherModules;
    bool bOpens;
};

TEST_F(CIPServiceLaunchSandboxTest, InOneWindowModeAnActiveTableStopsTheLaunch)
{
    // The query holds a shared reference of its own, and the test keeps this one to read the
    // recorded calls.
    auto spOneWindow = std::make_shared<CFakeOneWindowModeManager>();
    spOneWindow->m_nLimit = 1;
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery([spOneWindow] { return spOneWindow; });
    SetConfigJson("cipGamesLimitByJurisdiction", R"({"NL": 1})");
    // With the fake's limit at 1, one other module still lets the game open and two stop it. No
    // casino game is open in either round, so the jurisdiction limit of 1 isn't what refuses the
    // second.
    const SOneWindowCase cases[] = {{1, true}, {2, false}};
    for (const SOneWindowCase& c : cases) {
        CRecordingCIPService& service = StartedWith(kGames);
        OpenOtherModules(c.nOtherModules);
        EXPECT_EQ(c.bOpens, service.LaunchGame("a")) << c.nOtherModules;
        // The refusal appears as a modal message box and not as a posted text.
        EXPECT_EQ(c.bOpens ? Strings{} : Strings{"ShowModalMessageBox Close your table first"}, spOneWindow->Calls())
            << c.nOtherModules;
        if (c.bOpens) {
            // In this mode the game is placed in the root window and gets none of its own.
            EXPECT_EQ(CHeadlessFramework::RootWindow(), pModules->GetGameModuleMainWindow(Made(0)->llCreationId));
        }
        service.StopService();
        pModules->DestroyGameModule(-1, true, true);
    }
}

} // namespace
} // namespace ktvpokertest
