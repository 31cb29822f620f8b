// The promotion games manager over the real game modules manager, in one-window mode, with a mini-game module that
// records what the manager hands it: the launch answers, one module per game, the module limit, closing by the
// player and by the close-all notice, and the routed promo-game server messages.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/tests/app/support/CTestGameModule.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/IKtvPokerPromotionGame.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using Manager = ktvpokerlib::CKtvPokerPromotionGamesManager;

// A mini-game that records the server messages and new launches it is handed.
class CTestMiniGame : public ktvtest::CTestGameModule, public ktvpokerlib::IKtvPokerPromotionGame {
public:
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        // The id is compared as text, not by address. The cast matters because the class has two
        // bases: the caller gets an untyped pointer and will treat it as IKtvPokerPromotionGame,
        // so it must hold the address of that base and not of the whole object.
        if (pszIID && ppOut && std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromotionGame::IID) == 0) {
            *ppOut = static_cast<ktvpokerlib::IKtvPokerPromotionGame*>(this);
            return true;
        }
        // Other ids, and calls with a null argument, are left to the base module.
        return CTestGameModule::QueryInterface(pszIID, ppOut);
    }
    TKtvString<char> GetPromotionGameId() override { return "test"; }
    void HandlePromotionGameModuleMessage(const CKtvVariant& message) override
    {
        // The message is kept as JSON text, which lets a test compare it whole with one string.
        // The same mutex also guards the writes in ReLaunchNotify.
        std::lock_guard lock(m_mutexGame);
        vecMessages.push_back(KtvJsonStringify(message, false).c_str());
    }
    void ReLaunchNotify(const CKtvVariant& params) override
    {
        std::lock_guard lock(m_mutexGame);
        vecRelaunches.push_back(KtvJsonStringify(params, false).c_str());
    }

    std::mutex m_mutexGame;
    std::vector<std::string> vecMessages;
    std::vector<std::string> vecRelaunches;
};

// Gives each test a started manager, a fake one-window mode with a limit of 4, and two game ids
// registered under one module name with one factory. Tests steer failures through the two flags
// and find the created games in m_vecGames, in order of creation.
class PromotionGamesManagerTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spOneWindow = std::make_shared<CFakeOneWindowModeManager>();
        // The limit cases count against this number: 3 opened games still allow a launch, 4 do
        // not.
        m_spOneWindow->m_nLimit = 4;
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery([this] { return m_spOneWindow; });
        m_pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
        ASSERT_NE(m_pModules, nullptr);
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        auto factory = [this]() -> std::shared_ptr<libzarn::IGameModule> {
            // The flags are read when a game is created, so a test can change them between
            // launches without registering again. A failed creation adds nothing to m_vecGames.
            if (m_bFailCreation)
                return nullptr;
            auto spGame = std::make_shared<CTestMiniGame>();
            // A game that is to fail loading is still created and recorded; only its load answer
            // differs.
            spGame->m_bLoadResult = !m_bFailLoad;
            // This shared pointer keeps a game readable after the manager has closed it. A game's
            // presence here therefore does not mean that it is running.
            m_vecGames.push_back(spGame);
            return spGame;
        };
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("tumblo", m_strModule, factory), 0);
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("vortanflips", m_strModule, factory), 0);
    }
    void TearDown() override
    {
        // The manager goes first, while its module is still registered and the one-window query is
        // still in place.
        m_manager.DestroyService();
        m_pModules->UnregisterGameModule(m_strModule);
        CKtvPokerLibApplicationFactory::Reset();
    }
    static CKtvVariant Launch(const char* pszGameId, const char* pszData)
    {
        // pszData is pasted in as it stands and must be a JSON value of its own. Launch("tumblo",
        // {"tier": 1}) gives {"promoGameId": "tumblo", "promoGameData": {"tier": 1}}.
        return Json((std::string(R"({"promoGameId": ")") + pszGameId + R"(", "promoGameData": )" + pszData + "}").c_str());
    }
    // Picks the game ids out of the messages with the id nId, in order of arrival. Repeats are
    // kept, so a game announced twice appears twice.
    static std::vector<std::string> GamePayloads(const std::vector<CMessageRecorder::SMessage>& vec, int nId)
    {
        std::vector<std::string> vecOut;
        for (const auto& message : vec) {
            if (message.id == nId)
                vecOut.push_back(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(message.payload, "gameId")).c_str());
        }
        return vecOut;
    }

    Manager m_manager;
    std::shared_ptr<CFakeOneWindowModeManager> m_spOneWindow;
    libzarn::CGameModulesManager* m_pModules = nullptr;
    TKtvString<char> m_strModule = "promoTestFlipGame";
    std::vector<std::shared_ptr<CTestMiniGame>> m_vecGames;
    bool m_bFailCreation = false;
    bool m_bFailLoad = false;
};

TEST_F(PromotionGamesManagerTest, RegistrationAnswers)
{
    const Manager::GameModuleFactory factory = [] { return std::make_shared<CTestMiniGame>(); };
    struct SCase {
        const char* pszGameId;
        const char* pszModule;
        bool bFactory;
        int nResult;
    };
    // The cases run in order against one manager. An empty game id, an empty module name or a
    // missing factory gives -1. "tumblo" is taken since SetUp and gives 1 even under another
    // module name; "penalty" gives 0 the first time and 1 the second.
    const SCase aCases[] = {
        {"", "m", true, -1}, {"g", "", true, -1}, {"g", "m", false, -1},
        {"tumblo", "other", true, 1}, {"penalty", "promoTestPenalty", true, 0}, {"penalty", "promoTestPenalty", true, 1},
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(m_manager.RegisterPromotionGameModule(c.pszGameId, c.pszModule,
                                                        c.bFactory ? factory : Manager::GameModuleFactory()),
                  c.nResult)
            << c.pszGameId << "/" << c.pszModule;
    }
    // TearDown unregisters only m_strModule, so the module added here has to be removed here.
    m_pModules->UnregisterGameModule("promoTestPenalty");
}

TEST_F(PromotionGamesManagerTest, LaunchAnswersAndOneModulePerGame)
{
    CBroadcastWitness witness;
    witness.Collect(); // what earlier tests broadcast has arrived
    EXPECT_EQ(m_manager.LaunchPromoGame("nosuch", Launch("nosuch", "{}")), Manager::LAUNCH_UNKNOWN_GAME);
    EXPECT_EQ(m_manager.LaunchPromoGame("tumblo", Launch("tumblo", R"({"tier": 1})")), Manager::LAUNCH_OPENED);
    EXPECT_EQ(m_manager.LaunchPromoGame("vortanflips", Launch("vortanflips", "{}")), Manager::LAUNCH_OPENED);
    // The game is already running, so the launch parameters go to it through ReLaunchNotify
    // instead of to a new module.
    EXPECT_EQ(m_manager.LaunchPromoGame("tumblo", Launch("tumblo", R"({"tier": 2})")), Manager::LAUNCH_ALREADY_RUNNING);
    ASSERT_EQ(m_vecGames.size(), 2u) << "two games of one module name, no second module for a running game";
    // The text has its keys in sorted order: Launch writes promoGameId first, but promoGameData
    // comes first here.
    EXPECT_EQ(m_vecGames[0]->vecRelaunches,
              std::vector<std::string>{R"({"promoGameData":{"tier":2},"promoGameId":"tumblo"})"});
    EXPECT_EQ(m_manager.GetLaunchedPromoGamesCount(), 2u);
    EXPECT_TRUE(m_manager.IsPromoGameLaunched("vortanflips"));
    // The repeated launch is announced as well, which is why "tumblo" appears a second time after
    // "vortanflips".
    EXPECT_EQ(GamePayloads(witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCHED),
              (std::vector<std::string>{"tumblo", "vortanflips", "tumblo"}));
    m_manager.StopService();
    EXPECT_EQ(m_manager.LaunchPromoGame("tumblo", Launch("tumblo", "{}")), Manager::LAUNCH_NOT_READY);
    EXPECT_EQ(m_manager.GetLaunchedPromoGamesCount(), 0u) << "a stop closes every game";
}

TEST_F(PromotionGamesManagerTest, FailuresAndTheLimitLeaveNothingBehind)
{
    struct SCase {
        const char* pszName;
        bool bFailCreation;
        bool bFailLoad;
        int64_t nOpened;
        int nResult;
    };
    // The only case that opens a game stands last. Were it earlier, tumblo would still be running
    // and the next launch would meet a running game instead of the failure under test.
    const SCase aCases[] = {
        {"creation fails", true, false, 0, Manager::LAUNCH_FAILED},
        {"loading fails", false, true, 0, Manager::LAUNCH_FAILED},
        {"limit reached", false, false, 4, Manager::LAUNCH_LIMIT_REACHED},
        {"one below the limit", false, false, 3, Manager::LAUNCH_OPENED},
    };
    for (const SCase& c : aCases) {
        m_bFailCreation = c.bFailCreation;
        m_bFailLoad = c.bFailLoad;
        m_spOneWindow->m_nOpened = c.nOpened;
        // The count is taken anew for each case, so modules that are active for other reasons do
        // not matter; only the difference of 0 or 1 is checked.
        const size_t nModulesBefore = m_pModules->GetActiveGameModulesCount();
        EXPECT_EQ(m_manager.LaunchPromoGame("tumblo", Launch("tumblo", "{}")), c.nResult) << c.pszName;
        const bool bOpened = c.nResult == Manager::LAUNCH_OPENED;
        EXPECT_EQ(m_manager.IsPromoGameLaunched("tumblo"), bOpened) << c.pszName;
        EXPECT_EQ(m_pModules->GetActiveGameModulesCount(), nModulesBefore + (bOpened ? 1 : 0)) << c.pszName;
    }
}

TEST_F(PromotionGamesManagerTest, ClosingByThePlayerAnnouncesAndCloseAllDoesNot)
{
    CBroadcastWitness witness;
    witness.Collect(); // what earlier tests broadcast has arrived
    ASSERT_EQ(m_manager.LaunchPromoGame("tumblo", Launch("tumblo", "{}")), Manager::LAUNCH_OPENED);
    ASSERT_EQ(m_manager.LaunchPromoGame("vortanflips", Launch("vortanflips", "{}")), Manager::LAUNCH_OPENED);
    // The module id needed to close the game is known to the test only from the launch
    // announcement. Without that announcement the value stays 0 and the assertion below ends the
    // test before anything is destroyed.
    long long llFlips = 0;
    for (const auto& message : witness.Collect()) {
        if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCHED &&
            ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(message.payload, "gameId")) == "vortanflips")
            llFlips = ktvpokerlib::dbread::Int64(ktvpokerlib::dbread::Find(message.payload, "gameModuleId"));
    }
    ASSERT_GT(llFlips, 0);
    // The player closes one game: its module goes and the manager forgets it with an announcement.
    m_pModules->DestroyGameModule(llFlips, true, true);
    const std::vector<CMessageRecorder::SMessage> vecAfterClose = witness.Collect();
    EXPECT_EQ(GamePayloads(vecAfterClose, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_DESTROYED),
              std::vector<std::string>{"vortanflips"});
    // Only the closed game is forgotten, although both games were registered under the same module
    // name.
    EXPECT_FALSE(m_manager.IsPromoGameLaunched("vortanflips"));
    EXPECT_TRUE(m_manager.IsPromoGameLaunched("tumblo"));
    // The close-all notice is consumed and closes the rest without announcing them.
    EXPECT_EQ(m_manager.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAMES_CLOSE_ALL, CKtvVariant()), 0);
    EXPECT_EQ(m_manager.GetLaunchedPromoGamesCount(), 0u);
    // The announcement for vortanflips was collected earlier, so this list covers only what the
    // close-all notice caused.
    EXPECT_TRUE(GamePayloads(witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_DESTROYED).empty());
}

TEST_F(PromotionGamesManagerTest, PromoGameMessagesReachOnlyTheRunningGame)
{
    ASSERT_EQ(m_manager.LaunchPromoGame("tumblo", Launch("tumblo", "{}")), Manager::LAUNCH_OPENED);
    struct SCase {
        const char* pszRecord;
        bool bDelivered;
    };
    // Only the first record meets every condition: promogameMsg is true, data has tags, and
    // payLoad is a map whose gameId is the text id of a running game. The others each miss one of
    // these; vortanflips, for instance, is registered but has not been launched.
    const SCase aCases[] = {
        {R"({"promogameMsg": true, "data": {"tags": ["spin"], "payLoad": {"gameId": "tumblo", "n": 1}}})", true},
        {R"({"promogameMsg": false, "data": {"tags": ["spin"], "payLoad": {"gameId": "tumblo"}}})", false},
        {R"({"data": {"tags": ["spin"], "payLoad": {"gameId": "tumblo"}}})", false},
        {R"({"promogameMsg": true, "data": {"tags": ["spin"], "payLoad": {"gameId": "vortanflips"}}})", false},
        {R"({"promogameMsg": true, "data": {"tags": ["spin"], "payLoad": {"gameId": 5}}})", false},
        {R"({"promogameMsg": true, "data": {"payLoad": {"gameId": "tumblo"}}})", false},
        {R"({"promogameMsg": true, "data": {"tags": ["spin"], "payLoad": ["tumblo"]}})", false},
        {R"({"promogameMsg": true, "data": "tumblo"})", false},
    };
    for (const SCase& c : aCases) {
        const size_t nBefore = m_vecGames[0]->vecMessages.size();
        // The parsed record travels as a variant that holds a shared pointer to another variant,
        // not as the map itself.
        const CKtvVariant record(std::make_shared<CKtvVariant>(Json(c.pszRecord)));
        // The answer is -1 even for the delivered record: handing it to a game does not consume
        // the message, so others can still receive it.
        EXPECT_EQ(m_manager.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, record), -1);
        EXPECT_EQ(m_vecGames[0]->vecMessages.size(), nBefore + (c.bDelivered ? 1 : 0)) << c.pszRecord;
    }
    // The game is handed the "data" part alone, without the promogameMsg flag around it. The first
    // case is the only one delivered, so its text is the one at the front.
    EXPECT_EQ(m_vecGames[0]->vecMessages.front(), R"({"payLoad":{"gameId":"tumblo","n":1},"tags":["spin"]})");
}

} // namespace
} // namespace ktvpokertest
