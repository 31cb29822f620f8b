// The whole framework from the application object down: an application registers its programs and a frame-rate
// limit, launches a game module that builds its display tree from a definition text through the boss's creator,
// the main loop runs while the root window's render thread draws it, the presented pixels are read back, the root
// window is closed, and the boss shuts down in its fixed order. Once on the headless backend, once on SDL2 in Xvfb.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <standin/backend.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/events/IEvent.h"
#include "framework/app/IGameModule.h"
#include "framework/window/IWindowsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/platform/osx/CApp.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/tests/app/platform/support/AppTestSupport.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "standin/tests/support/XvfbDisplay.h"

namespace libzarn::apptest {
namespace {

namespace hl = standin::headless;

constexpr const char* BOARD_MODULE = "e2e.board";

// A red board over the whole stage with a green square at (100, 100), 100 x 100, both drawn as opaque object fills
// of every colour channel; siblings of equal z-order are drawn in definition order, so the square is on top.
constexpr const char* BOARD_DEFINITION = R"({
    "type": "group", "name": "board", "width": 1024, "height": 768,
    "children": [
        {"type": "group", "name": "felt", "width": 1024, "height": 768,
         "objectFill": true, "objectFillColor": [255, 0, 0], "objectFillBlendFunc": [1, 0],
         "objectFillColorWriteMask": 15},
        {"type": "group", "name": "chip", "x": 100, "y": 100, "width": 100, "height": 100,
         "objectFill": true, "objectFillColor": [0, 255, 0], "objectFillBlendFunc": [1, 0],
         "objectFillColorWriteMask": 15}
    ]
})";

// The colours expected where the board is drawn, in its own coordinates (rows from the top).
struct SProbe {
    int x;
    int y;
    bool green;
};
constexpr SProbe BOARD_PROBES[] = {{50, 50, false},   {99, 99, false},   {100, 100, true}, {150, 150, true},
                                   {199, 199, true},  {200, 200, false}, {500, 400, false}, {1023, 767, false}};

CKtvVariant ParseDefinition(const char* text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::strlen(text)), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value));
    return value;
}

// Builds the board on the stage it is given and shows that stage.
class CBoardModule : public IGameModule {
public:
    bool QueryInterface(const char* iid, void** out) override
    {
        if (!iid || !out || std::strcmp(iid, IGameModule::IID) != 0)
            return false;
        *out = static_cast<IGameModule*>(this);
        return true;
    }
    bool Initialize(CStage* stage, void*) override
    {
        CDisplayObjectsCreator* pCreator = CBoss::GetInstance()->GetDisplayObjectsCreator();
        std::shared_ptr<IDisplayObject> spBoard =
            pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(ParseDefinition(BOARD_DEFINITION)) : nullptr;
        if (!stage || !spBoard)
            return false;
        m_pStage = stage;
        stage->Lock();
        stage->AddChild(spBoard, true);
        stage->SetVisible(true);
        stage->Unlock();
        return true;
    }
    bool Load(const ProgressFunction&, void*) override { return true; }
    bool CanDestroy() override { return true; }
    void ShowGameModuleStages(bool show) override
    {
        if (m_pStage)
            m_pStage->SetVisible(show);
    }
    void GetModuleStages(std::vector<CStage*>& stages) override
    {
        if (m_pStage)
            stages.push_back(m_pStage);
    }
    CStage* GetValidGameModuleMainStage() override { return m_pStage; }
    int OnMessage(IDisplayObject*, int id, const CKtvVariant&) override
    {
        if (id == SLOW_MESSAGE && s_fnSlowMessage)
            s_fnSlowMessage();
        return -1;
    }

    // A message whose handler takes its time, as a module's last step before the lobby does at shut-down.
    static constexpr int SLOW_MESSAGE = 777001;
    static inline std::function<void()> s_fnSlowMessage;

private:
    CStage* m_pStage = nullptr;
};

// The program under test: its own programs' limit, and a launch step that opens the board in the root window.
class CBoardApp : public CApp {
public:
    static constexpr int FPS_LIMIT = 30;

    void RegisterGPUPrograms() override
    {
        CApp::RegisterGPUPrograms();
        SetAppFPSLimit(FPS_LIMIT);
    }
    bool applicationDidFinishLaunching() override
    {
        CBoss* pBoss = CBoss::GetInstance();
        if (!pBoss || !pBoss->IsInitialized()) {
            ADD_FAILURE() << "the boss is not initialised at launch";
            return false;
        }
        CGameModulesManager* pModules = pBoss->GetGameModulesManager();
        EXPECT_EQ(pModules->RegisterGameModule(BOARD_MODULE, [] { return std::make_shared<CBoardModule>(); }), 0);
        long long gameId = 0;
        m_nCreateResult = pModules->CreateGameModule(gameId, BOARD_MODULE, nullptr, nullptr);
        m_llGameId = gameId;
        if (m_nCreateResult != 0)
            return false;
        pModules->GetGameModuleMainWindow(gameId)->Show(true);
        if (m_fnEveryFrame) {
            m_spNextFrame = CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [this](IEvent*) { OnNextFrame(); });
            pBoss->AddEventListener(m_spNextFrame);
        }
        return true;
    }

    // Called from every "next_frame" of the main loop with the pass number; the run is ended as a failure when it
    // is still going after MAX_TEST_PASSES passes.
    std::function<void(int pass)> m_fnEveryFrame;
    int m_nCreateResult = -100;
    long long m_llGameId = 0;

private:
    void OnNextFrame()
    {
        ++m_nFrames;
        m_fnEveryFrame(m_nFrames);
        if (m_nFrames == MAX_TEST_PASSES) {
            ADD_FAILURE() << "the run was still going after " << m_nFrames << " passes";
            SetQuitFlag();
        }
    }

    std::shared_ptr<CEventListener> m_spNextFrame;
    int m_nFrames = 0;
};

class AppEndToEndTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CBoss::SetDestroyStepObserver([this](const char* step) { m_vecDestroySteps.emplace_back(step); });
    }
    void TearDown() override
    {
        CBoss::SetDestroyStepObserver(nullptr);
        AppTest::TearDown();
    }
    // What a run of the board must have done after Run returned.
    void ExpectCleanEnd(CBoardApp& app, int result)
    {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(app.m_nCreateResult, 0);
        EXPECT_GT(app.m_llGameId, 0) << "ids come from a process-wide counter";
        EXPECT_EQ(app.GetAppFPSLimit(), CBoardApp::FPS_LIMIT);
        EXPECT_EQ(m_vecDestroySteps,
                  (std::vector<std::string>{"creator", "game modules", "windows", "localizers", "assets", "sounds"}));
    }

    std::vector<std::string> m_vecDestroySteps;
};

TEST_F(AppEndToEndTest, TheBoardIsDrawnThroughTheWholeFrameworkAndClosingTheRootWindowEndsTheProgram)
{
    CBoardApp app;
    bool bChecked = false;
    OnPass([&](int) {
        ZarneloWindow* pNative = RootNativeWindow();
        if (bChecked || !pNative)
            return;
        // A frame drawn after the board joined the stage; the first one may predate its layout. A window whose
        // picture stays the same presents no more frames, so each pass asks for one until the second is shown.
        const std::optional<hl::Frame> frame = hl::LastPresentedFrame(pNative);
        if (!frame || frame->serial < 2) {
            RootWindow()->Invalidate();
            return;
        }
        bChecked = true;
        EXPECT_EQ(CBoss::GetInstance()->GetGameModulesManager()->GetActiveGameModulesCount(), 1u);
        ASSERT_EQ(frame->width, 1024);
        ASSERT_EQ(frame->height, 768);
        for (const SProbe& probe : BOARD_PROBES) {
            const std::array<uint8_t, 4> bgra = frame->Pixel(probe.x, probe.y);
            const std::array<uint8_t, 4> expected = {0, uint8_t(probe.green ? 255 : 0), uint8_t(probe.green ? 0 : 255),
                                                     255};
            EXPECT_EQ(bgra, expected) << "at " << probe.x << "," << probe.y;
        }
        hl::UserClose(pNative);
    });
    const int result = app.Run();
    EXPECT_TRUE(bChecked) << "no frame of the board was presented";
    ExpectCleanEnd(app, result);
}

// A quit while a module still handles a message: the handler ends, reading the framework's managers, before the
// modules are destroyed, and the shut-down keeps its order.
TEST_F(AppEndToEndTest, AHandlerRunningAtQuitEndsBeforeTheModulesGo)
{
    CBoardApp app;
    std::mutex mutex;
    std::vector<std::string> vecOrder;
    std::atomic<bool> bStarted{false};
    CBoss::SetDestroyStepObserver([&](const char* step) {
        std::lock_guard<std::mutex> lock(mutex);
        vecOrder.emplace_back(step);
    });
    CBoardModule::s_fnSlowMessage = [&] {
        bStarted = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        CBoss* pBoss = CBoss::GetInstance();
        const bool bManager = pBoss && pBoss->GetGameModulesManager() != nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        vecOrder.emplace_back(bManager ? "handler saw the modules" : "handler saw none");
    };
    bool bPosted = false;
    OnPass([&](int pass) {
        if (pass < 3 || bPosted)
            return;
        bPosted = true;
        CBoss::GetInstance()->PostMessageRootWindow(nullptr, CBoardModule::SLOW_MESSAGE, CKtvVariant());
        for (int i = 0; i < 200 && !bStarted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.SetQuitFlag();
    });
    const int result = app.Run();
    CBoardModule::s_fnSlowMessage = nullptr;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(bStarted);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(vecOrder, (std::vector<std::string>{"creator", "handler saw the modules", "game modules", "windows",
                                                  "localizers", "assets", "sounds"}));
}

// Where the board shows on the screen: the bounding box of its red pixels (the board is red apart from the square).
bool FindBoard(const uitest::XvfbDisplay::Screenshot& shot, int& left, int& top, int& width, int& height)
{
    int minX = shot.width, minY = shot.height, maxX = -1, maxY = -1;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.At(x, y) != std::array<uint8_t, 3>{255, 0, 0})
                continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    left = minX;
    top = minY;
    width = maxX - minX + 1;
    height = maxY - minY + 1;
    return maxX >= 0;
}

TEST_F(AppEndToEndTest, TheBoardShowsOnARealDisplayThroughTheSdl2Backend)
{
    uitest::XvfbDisplay display;
    std::string error;
    if (!display.Start(1280, 1024, &error))
        GTEST_SKIP() << "Xvfb cannot start here, so the application is not run on the SDL2 backend: " << error;
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("STANDIN_BACKEND", "sdl2", 1);

    CBoardApp app;
    bool bChecked = false;
    bool bBackendChecked = false;
    // The headless pass hook does not run on this backend; the main loop's "next_frame" does.
    app.m_fnEveryFrame = [&](int pass) {
        if (!bBackendChecked) {
            bBackendChecked = true;
            EXPECT_EQ(standin::ActiveBackend(), standin::Backend::SDL2) << "SDL could not open " << display.Name();
        }
        // The screen is read every tenth pass, until the whole board is there.
        if (bChecked || pass % 10 != 0)
            return;
        uitest::XvfbDisplay::Screenshot shot;
        std::string captureError;
        ASSERT_TRUE(display.Capture(&shot, &captureError)) << captureError;
        int left = 0, top = 0, width = 0, height = 0;
        if (!FindBoard(shot, left, top, width, height) || width != 1024 || height != 768)
            return;
        bChecked = true;
        for (const SProbe& probe : BOARD_PROBES) {
            const std::array<uint8_t, 3> expected = {uint8_t(probe.green ? 0 : 255), uint8_t(probe.green ? 255 : 0), 0};
            EXPECT_EQ(shot.At(left + probe.x, top + probe.y), expected) << "at " << probe.x << "," << probe.y;
        }
        // Only the root window is left: destroying it hides it and ends the program at the next pass.
        IWindowsManager* pManager = CBoss::GetInstance()->GetWindowsManager();
        EXPECT_TRUE(pManager->DestroyWindow(pManager->GetRootWindow()));
    };
    const int result = app.Run();
    EXPECT_TRUE(bChecked) << "the board never showed on " << display.Name();
    ExpectCleanEnd(app, result);
}

} // namespace
} // namespace libzarn::apptest
