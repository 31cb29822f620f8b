// The casino web game module made and loaded by the real game modules manager in a window of its own, asking the
// sandbox's launcher route for its start address: the answers that start the page or show the error box, the
// page shown at its first stop of loading, the close address and the module's closing, and the tile area.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/cip/CKtvCIPWebGame.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/tests/displayobject/webview/support/CScriptedWebEngine.h"
#include "pokerlib/tests/services/cip/support/CCIPServiceFixture.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"

namespace {

using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;

// The web view starts invisible, so a test that later finds it visible knows that the module
// showed it. The module reads this text from a file that SetUp writes.
constexpr const char* kDefinition = R"({
  "designedViewportVars": {"stageDesignedWidth": 1280, "stageDesignedHeight": 720},
  "layoutLandscape": [{"type": "group", "id": "appLoadingScreen", "width": 1280, "height": 720}],
  "layoutPortrait": [{"type": "group", "id": "appLoadingScreen", "width": 720, "height": 1280}],
  "layoutWebGame": [{"type": "group", "id": "cipWebGameContainer", "width": 1280, "height": 720, "children": [
    {"type": "webview", "id": "cipWebGameWebView", "visible": false, "width": 1280, "height": 720}]}]
})";

// What the modules broadcast ("id payload"), kept beyond their lives.
struct SBroadcasts {
    // Returns a copy taken under the lock, so a test can compare it while a module may still be
    // adding to the list.
    std::vector<std::string> Get()
    {
        std::lock_guard lock(mutex);
        return vec;
    }
    std::mutex mutex;
    std::vector<std::string> vec;
};

// The module with its error box counted instead of shown and its broadcasts kept.
class CCountingWebGame : public CKtvCIPWebGame {
public:
    // Takes a share in the list, which therefore lasts as long as the module, even when the module
    // outlives the test's own reference.
    CCountingWebGame(TKtvString<char> strPath, std::shared_ptr<SBroadcasts> spBroadcasts)
        : CKtvCIPWebGame(std::move(strPath)), m_spBroadcasts(std::move(spBroadcasts))
    {
    }
    // Atomic because the tests poll it, whichever thread the module reports the error on.
    std::atomic<int> m_nErrorBoxes{0};

protected:
    // The base method is not called, so no box opens and the test needs nobody to dismiss it.
    void ShowErrorBox() override { ++m_nErrorBoxes; }
    void Broadcast(int nId, const CKtvVariant& payload) override
    {
        std::lock_guard lock(m_spBroadcasts->mutex);
        // An empty payload leaves the separating space at the end: id 110197 without a payload is
        // kept as "110197 ".
        m_spBroadcasts->vec.push_back(std::to_string(nId) + " " + payload.ToString().c_str());
    }

private:
    std::shared_ptr<SBroadcasts> m_spBroadcasts;
};

// Registers the counting module under the game's own module name, so the real manager makes it
// wherever the game is asked for. A test first sets the launcher's answer with Launcher, then
// calls Launch, and then drives the web engine with PumpUntil, since the page makes progress only
// while the engine is pumped or its own threads run.
class CIPWebGameSandboxTest : public ktvpokertest::CCIPServiceFixture {
protected:
    void SetUp() override
    {
        CCIPServiceFixture::SetUp();
        ASSERT_TRUE(ms_pEngine && ms_pEngine->IsReady());
        m_engine = ms_pEngine;
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the framework, which stays up for the whole suite, so the web
        // view type is registered by the first test and found by the later ones.
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CPokerWebView::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CPokerWebView::TYPE_NAME, &ktvpokerlib::CPokerWebView::CreateWithInit);
        // The owner in the name keeps the definition files of different tests apart.
        m_strDefinition = std::string(::testing::TempDir()) + "/cipWebGame-" + owner + ".json";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a module reads it.
        std::ofstream(m_strDefinition) << kDefinition;
        m_pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
        const std::string strPath = m_strDefinition;
        auto spBroadcasts = m_spBroadcasts;
        // The factory captures copies and not the fixture, so it holds no pointer to the test
        // object.
        ASSERT_EQ(0, m_pModules->RegisterGameModule(CKtvCIPWebGame::GetGameModuleName(), [strPath, spBroadcasts] {
            return std::make_shared<CCountingWebGame>(TKtvString<char>(strPath), spBroadcasts);
        }));
    }
    void TearDown() override
    {
        // The modules go first, while their factory is still registered and the service fixture
        // still stands.
        m_pModules->DestroyGameModule(-1, true, true);
        m_pModules->UnregisterGameModule(CKtvCIPWebGame::GetGameModuleName());
        CCIPServiceFixture::TearDown();
    }
    // The owner is part of the path, so the requests recorded under it are those of this test.
    std::string LauncherPath() const { return "/t/" + owner + "/" + CKtvCIPWebGame::LAUNCHER_PATH; }
    // Sets the one answer of the launcher route. strMembers is JSON text without outer braces,
    // such as "status": 500, "json": {...}, and is spliced into the route's object.
    void Launcher(const std::string& strMembers)
    {
        // The owner's earlier routes are removed first, so a test that goes through several
        // answers gets the newest one and not a leftover.
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"POST\",\"path\":" +
                         CSandboxControl::Quote(LauncherPath()) + "," + strMembers + "}]}");
    }
    // The module made and loaded with the game's launch parameters, or null.
    std::shared_ptr<CCountingWebGame> Launch(const char* pszGameId = "slot1")
    {
        long long llId = 0;
        if (m_pModules->CreateGameModule(llId, CKtvCIPWebGame::GetGameModuleName(), &llId, nullptr) != 0)
            return nullptr;
        // The game id given here comes back in the launcher request's body and in the broadcast
        // when the page shows.
        CKtvVariant params(CKtvVariant::VariantMap{});
        params.AddToMap("gameid", TKtvString<char>(pszGameId));
        params.AddToMap("fullname", TKtvString<char>("Slot One"));
        if (m_pModules->LoadGameModule(llId, {}, &params) != 0)
            return nullptr;
        // Kept only after loading succeeded; the tests use it to destroy the module or to find its
        // window.
        m_llId = llId;
        return std::dynamic_pointer_cast<CCountingWebGame>(m_pModules->GetGameModuleInstance(llId));
    }
    // Pumps the web engine until the condition holds or ten seconds passed.
    template <typename Fn>
    bool PumpUntil(Fn&& fnDone)
    {
        // 1000 rounds of 10 ms make the ten seconds; the time spent in the condition and in
        // pumping comes on top.
        for (int i = 0; i < 1000; ++i) {
            if (fnDone())
                return true;
            m_engine->Pump();
            std::this_thread::sleep_for(10ms);
        }
        // A last look, for a condition that came true during the final sleep.
        return fnDone();
    }

    // One engine for the suite: the web views go with their stages on the windows' threads, so the engine's
    // service is ended only once the framework (and with it every window) is gone.
    static void SetUpTestSuite()
    {
        CCIPServiceFixture::SetUpTestSuite();
        ms_pEngine = new ktvpokertest::CScriptedWebEngine();
    }
    static void TearDownTestSuite()
    {
        CCIPServiceFixture::TearDownTestSuite();
        delete ms_pEngine;
        ms_pEngine = nullptr;
    }

    static inline ktvpokertest::CScriptedWebEngine* ms_pEngine = nullptr;
    ktvpokertest::CScriptedWebEngine* m_engine = nullptr;
    libzarn::CGameModulesManager* m_pModules = nullptr;
    std::string m_strDefinition;
    long long m_llId = 0;
    // Shared with the factory and the modules, so a broadcast made during a module's destruction
    // still has a list to go to.
    std::shared_ptr<SBroadcasts> m_spBroadcasts = std::make_shared<SBroadcasts>();
};

// One launcher answer and its expected outcome: pszRoute holds the members for Launcher, bStarts
// tells whether the page starts or the error box shows.
struct SAnswerCase {
    const char* pszName;
    const char* pszRoute;
    bool bStarts;
};

TEST_F(CIPWebGameSandboxTest, TheLauncherAnswerStartsThePageOrShowsTheErrorBox)
{
    const SAnswerCase cases[] = {
        {"a url of 20 characters", R"("json": {"ticket": "t1", "url": "https://g.example/?a"})", true},
        {"a url of 19 characters", R"("json": {"ticket": "t1", "url": "https://g.example/?"})", false},
        {"an empty ticket", R"("json": {"ticket": "", "url": "https://g.example/?a=1&b=2"})", false},
        {"an error code", R"("json": {"errorcode": 3, "ticket": "t1", "url": "https://g.example/?a=1&b=2"})", false},
        {"a server error", R"("status": 500, "json": {"ticket": "t1", "url": "https://g.example/?a=1&b=2"})", false},
    };
    for (const SAnswerCase& c : cases) {
        Launcher(c.pszRoute);
        auto spGame = Launch();
        ASSERT_TRUE(spGame) << c.pszName;
        // Waits for either outcome, so a wrong one fails at the checks below and not by running
        // out of time.
        ASSERT_TRUE(PumpUntil([&] { return spGame->m_nErrorBoxes > 0 || !spGame->GetStartUrl().empty(); }))
            << c.pszName;
        if (c.bStarts) {
            // The close address is appended to the launcher's url as a further query parameter,
            // homeurl, which tells the page where to go to leave the game.
            EXPECT_EQ("https://g.example/?a&homeurl=event::ktv_pokerlib_web_close",
                      std::string(spGame->GetStartUrl().c_str()))
                << c.pszName;
            ASSERT_TRUE(PumpUntil([&] { return spGame->GetWebView() && spGame->GetWebView()->IsViewCreated(); }));
        }
        // Exactly one box for a refused answer, and none for an accepted one.
        EXPECT_EQ(c.bStarts ? 0 : 1, spGame->m_nErrorBoxes.load()) << c.pszName;
        EXPECT_TRUE(spGame->IsLoadingScreenShown()) << c.pszName << ": until the page has loaded";
        // Destroyed before the next round, so the next answer meets a new module with an empty
        // start address and a count of 0.
        m_pModules->DestroyGameModule(m_llId, true, true);
    }
    // Five cases make five requests, as the refused answers were asked for too.
    const auto vecRequests = control.HttpRequests({{"method", "POST"}, {"path", LauncherPath()}}, 5, 10s);
    ASSERT_FALSE(vecRequests.empty());
    // The full name given at the launch is not sent; the body holds the game id, the token, the
    // platform and the player.
    EXPECT_EQ("{\"gameid\":\"slot1\",\"ketratoken\":\"session-token\",\"platformtype\":\"desktop\",\"playerid\":\"4711\"}",
              vecRequests[0].body);
}

TEST_F(CIPWebGameSandboxTest, ThePageShowsAtItsFirstStopAndTheExactCloseAddressClosesTheGame)
{
    Launcher(R"("json": {"ticket": "t1", "url": "https://g.example/?a=1"})");
    auto spGame = Launch();
    ASSERT_TRUE(spGame);
    ASSERT_TRUE(PumpUntil([&] { return spGame->GetWebView() && spGame->GetWebView()->IsViewCreated(); }));
    auto spBrowser = m_engine->LastBrowser();
    ASSERT_TRUE(spBrowser);
    // Loading that begins and then ends is the page's first stop, which swaps the loading screen
    // for the web view.
    spBrowser->EmitLoadingState(true);
    spBrowser->EmitLoadingState(false);
    m_engine->Pump();
    EXPECT_FALSE(spGame->IsLoadingScreenShown());
    EXPECT_TRUE(spGame->GetWebView()->GetVisible());
    // A second load must not announce the game again; the comparison with a list of one entry
    // below would show a repeat.
    spBrowser->EmitLoadingState(true);
    spBrowser->EmitLoadingState(false);
    m_engine->Pump();
    EXPECT_EQ(std::vector<std::string>{"110268 slot1"}, m_spBroadcasts->Get()) << "once, with the game id";

    // The close address is compared as a whole, so the added "?x=1" makes it an ordinary address
    // and the web view stays.
    spBrowser->Navigate("main", std::string(CKtvCIPWebGame::CLOSE_CIP_GAME_SPECIFIC_HTML_ADDRESS) + "?x=1");
    m_engine->Pump();
    EXPECT_TRUE(spGame->GetWebView()) << "an address with a query does not close the game";
    spBrowser->Navigate("main", CKtvCIPWebGame::CLOSE_CIP_GAME_SPECIFIC_HTML_ADDRESS);
    m_engine->Pump();
    EXPECT_FALSE(spGame->GetWebView());
    // Only a weak reference is kept: the test's own shared pointer would keep the module alive and
    // the wait below could not succeed.
    std::weak_ptr<CCountingWebGame> wpGame = spGame;
    spGame.reset();
    EXPECT_TRUE(PumpUntil([&] { return wpGame.expired(); })) << "the close request destroys the module";
}

TEST_F(CIPWebGameSandboxTest, AnEmptyTileAreaSizesTheGameToTheWholeWindow)
{
    Launcher(R"("json": {"ticket": "t1", "url": "https://g.example/?a=1"})");
    auto spGame = Launch();
    ASSERT_TRUE(spGame);
    // The viewport and the web view's width are compared below, so both the view and the start
    // address must be there first.
    ASSERT_TRUE(PumpUntil([&] { return spGame->GetWebView() != nullptr && !spGame->GetStartUrl().empty(); }));
    libzarn::IWindow* pWindow = m_pModules->GetGameModuleMainWindow(m_llId);
    ASSERT_TRUE(pWindow);
    // Right equals left and bottom equals top, so the area has a width and height of 0 and counts
    // as no area at all.
    spGame->SetTileableGameModuleArea(libzarn::TRect<int>(100, 100, 100, 100));
    const libzarn::TRect<int> rcViewport = spGame->GetWebStage()->GetViewport();
    EXPECT_EQ(0, rcViewport.left);
    EXPECT_EQ(0, rcViewport.top);
    EXPECT_EQ(pWindow->GetWidth(), rcViewport.right);
    EXPECT_EQ(pWindow->GetHeight(), rcViewport.bottom);
    // The web view follows the stage and fills the viewport's width.
    EXPECT_EQ(rcViewport.right - rcViewport.left, spGame->GetWebView()->GetWidth());
}

TEST_F(CIPWebGameSandboxTest, InOneWindowModeTheGameClosesItselfAndTheLobbyShowsAgain)
{
    auto spOneWindow = std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
    // Set before the launch, so the module finds one window mode on from its start.
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery([spOneWindow] { return spOneWindow; });
    Launcher(R"("json": {"ticket": "t1", "url": "https://g.example/?a=1"})");
    auto spGame = Launch();
    ASSERT_TRUE(spGame);
    ASSERT_TRUE(PumpUntil([&] { return !spGame->GetStartUrl().empty(); }));
    // The refusal also sets the closing going: nothing else in this test asks the module to go,
    // yet the broadcast and its destruction follow.
    EXPECT_FALSE(spGame->CanDestroy()) << "it closes itself instead";
    std::weak_ptr<CCountingWebGame> wpGame = spGame;
    EXPECT_TRUE(PumpUntil([&] { return !m_spBroadcasts->Get().empty(); }));
    EXPECT_EQ(std::vector<std::string>{"110197 "}, m_spBroadcasts->Get()) << "the lobby shows itself again";
    // The test lets go of its reference, so that the module's end depends on the module and its
    // manager alone.
    spGame.reset();
    EXPECT_TRUE(PumpUntil([&] { return wpGame.expired(); })) << "and is destroyed";
}

} // namespace
