// The application object on the headless backend: bundle facts, start-up parameters from the arguments and from URL
// requests, the frame-rate limit and pass period, the cursor, and how Run starts, refuses to start and ends.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/ui/Window.h>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/tests/app/platform/support/AppTestSupport.h"
#include "shared/files/CKtvPathResolver.h"

namespace libzarn::apptest {
namespace {

namespace ui = standin::ui;
namespace hl = standin::headless;

// Turns the getter's out parameter into a return value, so a test can compare the parameters in
// one expression.
TKtvString<char> StartupParameters(CApp& app)
{
    TKtvString<char> text;
    app.GetAppStartupParameters(text);
    return text;
}

// A bundle folder of its own for the test, holding the information dictionary given.
class BundleFolder {
public:
    // The random seed and the running test's name both go into the folder name, so tests do not
    // share a folder. Tests declare this object before the application, and since locals are
    // destroyed in reverse order, the folder is removed only after the application is gone.
    explicit BundleFolder(const std::string& infoJson)
        : m_path(std::filesystem::temp_directory_path() /
                 ("app-test-bundle-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(m_path);
        // The temporary stream is closed at the end of this statement, so the dictionary is
        // completely written before the folder becomes the main bundle.
        std::ofstream(m_path / "Info.json") << infoJson;
        hl::SetMainBundleFolder(m_path);
    }
    ~BundleFolder() { std::filesystem::remove_all(m_path); }

private:
    std::filesystem::path m_path;
};

// Run is never called here: creating the application object is enough for the four values to be
// readable and for the path resolver to carry the display name.
TEST_F(AppTest, TheBundleValuesAreReadAndTheDisplayNameNamesTheApplicationFolders)
{
    BundleFolder bundle(R"({"CFBundleShortVersionString": "2.14.3", "CFBundleVersion": "5120",
                            "CFBundleDisplayName": "Zarnelo Test", "CFBundleIdentifier": "com.example.zarnelo"})");
    CScriptedApp app;
    TKtvString<char> text;
    app.GetAppVersion(text);
    EXPECT_EQ(text, "2.14.3");
    app.GetAppBuildNo(text);
    EXPECT_EQ(text, "5120");
    app.GetAppName(text);
    EXPECT_EQ(text, "Zarnelo Test");
    app.GetAppBundleName(text);
    EXPECT_EQ(text, "com.example.zarnelo");
    EXPECT_EQ(CKtvPathResolver::Instance().GetAppName(), "Zarnelo Test");
    EXPECT_EQ(CApp::TryGetInstance(), &app);
    EXPECT_EQ(CApp::GetInstance(), &app);
}

TEST_F(AppTest, AbsentOrNonTextBundleValuesAreEmptyAndLeaveTheFoldersAlone)
{
    // Covers both ways a value can be unusable: the version is a number and the display name an
    // array, while the short version and the identifier are absent.
    BundleFolder bundle(R"({"CFBundleVersion": 7, "CFBundleDisplayName": ["not", "text"]})");
    // The resolver is one object for the whole process and an earlier test may have named it, so
    // the check compares with the name found here, not with a fixed text.
    const TKtvString<char> nameBefore = CKtvPathResolver::Instance().GetAppName();
    {
        CScriptedApp app;
        // Starts non-empty, so a getter that left its out parameter untouched would fail the first
        // check.
        TKtvString<char> text = "x";
        app.GetAppVersion(text);
        EXPECT_EQ(text, "");
        app.GetAppBuildNo(text);
        EXPECT_EQ(text, "");
        app.GetAppName(text);
        EXPECT_EQ(text, "");
        app.GetAppBundleName(text);
        EXPECT_EQ(text, "");
        EXPECT_EQ(CKtvPathResolver::Instance().GetAppName(), nameBefore);
    }
    // The inner block has destroyed the application, and the instance pointer must have been
    // cleared with it.
    EXPECT_EQ(CApp::TryGetInstance(), nullptr);
}

// The arguments go in as they were given: decoding a link whole would let an encoded "&", "=" or blank inside a
// value make parameters or words of its own, so readers split first and decode each name and value once.
TEST_F(AppTest, StartupParametersAreTheArgumentsAsGivenJoinedByBlanks)
{
    struct SCase {
        std::vector<std::string> arguments;
        // The parameters set before Run. They survive only when the arguments join to nothing:
        // "kept" stays for a lone empty argument, while "old" is replaced by the link.
        const char* before;
        const char* expected;
    };
    // The first argument, the program's path, never shows up in the result. A blank is added only
    // once there is text before it: "x", "", "y" gives "x", two blanks and "y", but "", "y" gives
    // just "y".
    const SCase cases[] = {
        {{"/app/zarnelo"}, "", ""},
        {{"/app/zarnelo"}, "kept", "kept"},
        {{"/app/zarnelo", ""}, "kept", "kept"},
        {{"/app/zarnelo", "a%20b", "c"}, "", "a%20b c"},
        {{"/app/zarnelo", "x", "", "y"}, "", "x  y"},
        {{"/app/zarnelo", "", "y"}, "", "y"},
        {{"/app/zarnelo", "-url=zarnelo%3A%2F%2Flobby"}, "old", "-url=zarnelo%3A%2F%2Flobby"},
        {{"/app/zarnelo", "zarnelo://lobby?tab=a%26table%3D7"}, "", "zarnelo://lobby?tab=a%26table%3D7"},
        // One argument stays one word: its own blanks are escaped.
        {{"/app/zarnelo", "zarnelo://lobby?tab=a zarnelo://cashier", "c"}, "", "zarnelo://lobby?tab=a%20zarnelo://cashier c"},
        {{"/app/zarnelo", "100%", "%zz%20", "%C3%28"}, "", "100% %zz%20 %C3%28"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected \"" << c.expected << "\"");
        hl::SetArguments(c.arguments);
        CScriptedApp app;
        app.SetAppStartupParameters(c.before);
        TKtvString<char> atLaunch;
        // Reads the parameters inside the launch step to show that they are already in place
        // there, then sets the quit flag so that Run returns without a pass.
        app.m_fnLaunch = [&atLaunch](CScriptedApp& self) {
            self.GetAppStartupParameters(atLaunch);
            self.SetQuitFlag();
            return true;
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(atLaunch, c.expected);
        EXPECT_EQ(StartupParameters(app), c.expected);
        // The same text is the launch text, taken once.
        EXPECT_EQ(app.TakeLaunchText(), c.expected);
        EXPECT_EQ(app.TakeLaunchText(), "");
        EXPECT_EQ(StartupParameters(app), c.expected) << "taking the launch text leaves the parameters";
    }
}

// A URL opened while the program runs is a link, never start-up parameters: they stay the arguments', and the URL is
// the launch text, taken once, for a link service that was not listening yet.
TEST_F(AppTest, AUrlRequestReachesTheBossAsAppInvokeAndIsTheLaunchTextOnceButNoStartupParameters)
{
    hl::SetArguments({"/app/zarnelo", "--from", "args"});
    const std::string url = "zarnelo://table?id=42&seat=3";
    std::vector<TKtvString<char>> invoked;
    // The event carries a pointer to the URL text, and the cast is unchecked, so the type here
    // must match what the boss sends. The text is copied into the vector because it is compared
    // only after Run has returned.
    auto spListener = CEventListener::Create(CBoss::EVENT_APP_INVOKE, [&invoked](IEvent* event) {
        invoked.push_back(*static_cast<const TKtvString<char>*>(event->GetUserData()));
    });
    CScriptedApp app;
    TKtvString<char> strTakenAtLaunch;
    app.m_fnLaunch = [&](CScriptedApp& self) {
        // Takes the arguments' text first. What TakeLaunchText answers after the run can then only
        // come from the URL.
        strTakenAtLaunch = self.TakeLaunchText();
        // The listener is added before the URL is posted, so the event cannot go by unheard.
        CBoss::GetInstance()->AddEventListener(spListener);
        hl::PostURLEvent(url);
        return true;
    };
    // Quits only when the event has arrived. If it never does, the fixture's pass limit ends the
    // run with a failure.
    OnPass([&](int) {
        if (!invoked.empty())
            app.SetQuitFlag();
    });
    EXPECT_EQ(app.Run(), 0);
    // Stops the test here if the count is wrong, as the next line reads the first element.
    ASSERT_EQ(invoked.size(), 1u);
    EXPECT_EQ(invoked[0], url);
    EXPECT_EQ(strTakenAtLaunch, "--from args");
    EXPECT_EQ(StartupParameters(app), "--from args");
    EXPECT_EQ(app.TakeLaunchText(), url);
    EXPECT_EQ(app.TakeLaunchText(), "");
}

TEST_F(AppTest, OnlyANewLimitFromOneTo60ChangesTheFrameRateLimit)
{
    CScriptedApp app;
    EXPECT_EQ(app.GetAppFPSLimit(), 60);
    struct SCase {
        int value;
        int expected;
    };
    // The values are applied in order to one application, so each expected number is the limit
    // after that step: 0, -5 and 61 leave the initial 60, then 30, 1 and 60 are taken, and 1000
    // leaves 60.
    const SCase cases[] = {{0, 60}, {-5, 60}, {61, 60}, {30, 30}, {1, 1}, {60, 60}, {1000, 60}};
    for (const SCase& c : cases) {
        app.SetAppFPSLimit(c.value);
        EXPECT_EQ(app.GetAppFPSLimit(), c.expected) << c.value;
    }
}

TEST_F(AppTest, ThePassPeriodIsComputedInSinglePrecisionAndTruncated)
{
    // A million microseconds divided by the limit, with the fraction dropped: 60 gives 16666.67
    // and so 16666, not 16667; 7 gives 142857.14 and so 142857.
    EXPECT_EQ(CApp::PassPeriodMicroseconds(60), 16666);
    EXPECT_EQ(CApp::PassPeriodMicroseconds(30), 33333);
    EXPECT_EQ(CApp::PassPeriodMicroseconds(1), 1000000);
    EXPECT_EQ(CApp::PassPeriodMicroseconds(7), 142857);
}

TEST_F(AppTest, SetCursorShowsTheKindOnlyWhenItChangesAndAnswersThePreviousKind)
{
    CScriptedApp app;
    struct SCase {
        int kind;
        int previous;
        ui::CursorKind shown;
    };
    // The steps build on each other: each previous kind is the one set by the row before, starting
    // from the arrow. Kind 7 has no cursor of its own and shows the arrow, yet it is remembered as
    // 7, which the following row gets back.
    const SCase cases[] = {
        {APP_CURSOR_CROSS, APP_CURSOR_ARROW, ui::CursorKind::Crosshair},
        {APP_CURSOR_HAND, APP_CURSOR_CROSS, ui::CursorKind::OpenHand},
        {APP_CURSOR_IBEAM, APP_CURSOR_HAND, ui::CursorKind::IBeam},
        {7, APP_CURSOR_IBEAM, ui::CursorKind::Arrow},
        {APP_CURSOR_CROSS, 7, ui::CursorKind::Crosshair},
        {APP_CURSOR_ARROW, APP_CURSOR_CROSS, ui::CursorKind::Arrow},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(app.SetCursor(static_cast<eAppCursor>(c.kind)), c.previous) << c.kind;
        EXPECT_EQ(ui::Cursor::Current(), c.shown) << c.kind;
    }
    // The current kind again: the cursor is left as someone else set it.
    app.SetCursor(APP_CURSOR_HAND);
    // Changes the cursor without the application knowing. It still remembers the hand, so the
    // repeated request answers the hand and does not touch the I-beam.
    ui::Cursor::Set(ui::CursorKind::IBeam);
    EXPECT_EQ(app.SetCursor(APP_CURSOR_HAND), APP_CURSOR_HAND);
    EXPECT_EQ(ui::Cursor::Current(), ui::CursorKind::IBeam);
}

TEST_F(AppTest, WindowsTakeTheApplicationsFrameRateLimitAndCursor)
{
    CScriptedApp app;
    app.m_fnLaunch = [](CScriptedApp& self) {
        CWindow* root = RootWindow();
        // A fatal assertion cannot be used in a lambda that returns a value, so the null check is
        // followed by an if. The quit flag is set outside it, so the run ends even without a root
        // window.
        EXPECT_NE(root, nullptr);
        if (root) {
            self.SetAppFPSLimit(30);
            // The limit was set on the application only, so the window must be asking the
            // application for it.
            EXPECT_EQ(root->GetAppFPSLimit(), 30);
            root->ApplyCursor(APP_CURSOR_HAND);
            EXPECT_EQ(ui::Cursor::Current(), ui::CursorKind::OpenHand);
        }
        self.SetQuitFlag();
        return true;
    };
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppTest, ALaunchStepThatFailsEndsRunWithMinusOneAndTheBossButNoShutdown)
{
    {
        // The block ends the first application before the second one below is created.
        CScriptedApp app;
        app.m_fnLaunch = [](CScriptedApp&) { return false; };
        EXPECT_EQ(app.Run(), -1);
        EXPECT_EQ(app.m_nLaunches, 1);
        EXPECT_TRUE(app.m_bBossInitializedAtLaunch);
        // The termination callback belongs to a run that got past its launch step, so a failed
        // launch must not reach it.
        EXPECT_EQ(app.m_nWillTerminate, 0);
        EXPECT_EQ(Passes(), 0);
        // The boss and its threads ended while the application object still existed, and the desktop layer went.
        EXPECT_FALSE(CBoss::GetInstance()->IsInitialized());
        EXPECT_EQ(ui::Application::Shared(), nullptr);
    }
    // The process can run an application again.
    CScriptedApp app;
    app.m_fnLaunch = [](CScriptedApp& self) {
        self.SetQuitFlag();
        return true;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_nWillTerminate, 1);
}

TEST_F(AppTest, RunDoesNotStartWhenADesktopApplicationExists)
{
    // The test plays the part of a host that already has a desktop application. Run must give up
    // before the launch step and must not install itself as that application's delegate.
    ASSERT_NE(ui::Application::CreateShared(standin::Backend::Headless), nullptr);
    CScriptedApp app;
    EXPECT_EQ(app.Run(), -1);
    EXPECT_EQ(app.m_nLaunches, 0);
    EXPECT_EQ(ui::Application::Shared()->Delegate(), nullptr);
    ui::Application::DestroyShared();
}

TEST_F(AppTest, ANormalRunEndsWithTheShutdownAndTheProcessCanRunAgain)
{
    // The second round shows that the first left nothing behind that blocks a new start. The pass
    // counter belongs to the fixture and is not reset between rounds, so zero covers both.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CScriptedApp app;
        app.m_fnLaunch = [](CScriptedApp& self) {
            self.SetQuitFlag();
            return true;
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_TRUE(app.m_bBossInitializedAtLaunch);
        EXPECT_EQ(app.m_nWillTerminate, 1);
        EXPECT_EQ(Passes(), 0) << "the quit flag was set before the first pass";
        EXPECT_EQ(ui::Application::Shared(), nullptr);
    }
}

TEST_F(AppTest, TerminateWhileTheRootWindowRefusesToCloseKeepsTheProgramRunning)
{
    bool bRefuse = true;
    int refusals = 0;
    // Stopping the close event is how a listener refuses. Refusals are counted only while bRefuse
    // is set, so the later, accepted request leaves the count at 1.
    auto spClose = CEventListener::Create(CEvent::EVENT_CLOSE, [&](IEvent* event) {
        if (bRefuse) {
            ++refusals;
            event->StopImmediatePropagation();
        }
    });
    CScriptedApp app;
    app.m_fnLaunch = [&](CScriptedApp&) {
        RootWindow()->AddEventListener(spClose);
        hl::PostTerminate();
        return true;
    };
    OnPass([&](int pass) {
        // By the third pass the first request has been taken and refused, and the loop has gone
        // on. The second request is posted here and taken by pass 4, which is therefore the last.
        if (pass == 3) {
            EXPECT_EQ(refusals, 1);
            EXPECT_FALSE(app.IsQuitFlagSet());
            bRefuse = false;
            hl::PostTerminate();
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(Passes(), 4) << "the second request ends the program in the pass that takes it";
    EXPECT_EQ(app.m_nWillTerminate, 1);
}

TEST_F(AppTest, TheDelegateHidesShowsAndKeepsTheActiveStateAndTellsTheBossOfScreenChanges)
{
    int screenChanges = 0;
    auto spScreen = CEventListener::Create(CBoss::EVENT_SCREEN_RESOLUTION_CHANGED, [&](IEvent*) { ++screenChanges; });
    CScriptedApp app;
    app.m_fnLaunch = [&](CScriptedApp&) {
        CBoss::GetInstance()->AddEventListener(spScreen);
        // Shown at launch so that the hide step in pass 1 starts from a visible window.
        RootWindow()->Show(true);
        return true;
    };
    // Each step posts an application event; the next pass, which has taken it, checks what it did.
    OnPass([&](int pass) {
        ZarneloWindow* pNative = RootNativeWindow();
        switch (pass) {
        case 1:
            EXPECT_TRUE(pNative->IsVisible());
            hl::PostAppHidden(true);
            break;
        case 2:
            EXPECT_FALSE(pNative->IsVisible());
            hl::PostAppHidden(false);
            break;
        case 3:
            EXPECT_TRUE(pNative->IsVisible());
            // The state goes inactive, active, inactive over passes 3 to 5, so both directions are
            // checked whatever the state was at the start.
            hl::PostAppActive(false);
            break;
        case 4:
            EXPECT_FALSE(app.IsAppActive());
            hl::PostAppActive(true);
            break;
        case 5:
            EXPECT_TRUE(app.IsAppActive());
            hl::PostAppActive(false);
            break;
        case 6:
            EXPECT_FALSE(app.IsAppActive());
            hl::PostScreenChange();
            break;
        case 7:
            EXPECT_EQ(screenChanges, 1);
            // Setting the flag in pass 7 makes it the last one, which the count after Run
            // confirms.
            app.SetQuitFlag();
            break;
        default:
            break;
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Passes(), 7);
}

TEST_F(AppTest, TheKeyWindowOfTheLastPassIsTheSystemForegroundWindow)
{
    CScriptedApp app;
    app.m_fnLaunch = [](CScriptedApp&) {
        RootWindow()->Show(true);
        return true;
    };
    // A key change made in one pass is taken and recorded by the next one.
    OnPass([&](int pass) {
        // The key window is dropped in pass 2, taken in pass 3 and checked in pass 4; the same
        // spacing holds for giving it back in pass 4 and checking in pass 6.
        if (pass == 2)
            hl::SetKeyWindow(nullptr);
        if (pass == 4) {
            EXPECT_EQ(app.GetSystemForegroundWindow(), nullptr);
            EXPECT_FALSE(RootWindow()->IsFocused());
            hl::SetKeyWindow(RootNativeWindow());
        }
        if (pass == 6) {
            // Checked for null first, because the comparison below would also hold if both handles
            // were null.
            EXPECT_NE(app.GetSystemForegroundWindow(), nullptr);
            EXPECT_EQ(app.GetSystemForegroundWindow(), RootWindow()->GetWindowHandle());
            EXPECT_TRUE(RootWindow()->IsFocused());
            app.SetQuitFlag();
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Passes(), 6);
}

} // namespace
} // namespace libzarn::apptest
