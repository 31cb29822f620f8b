/*
 * Exercises CGameModulesManager through registration, creation, loading, message delivery and
 * destruction, checking return codes, announced ids and which objects stay alive. The first
 * fixture records events and posted messages, and keeps weak references to the modules its factory
 * makes, so a test can tell whether the manager has let a module go. Its hooks run inside the
 * manager's calls, which lets tests re-enter the manager from a destroy event or a CanDestroy
 * question. The second fixture uses a window with a running message thread and a probe module, to
 * check how destruction and a delivery in progress wait for each other. There, tests first wait
 * for the delivery to begin and then destroy the module, since the other order would not make the
 * two overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/app/CFrameworkMessage.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/app/support/CModuleTestWindowsManager.h"
#include "framework/tests/app/support/CTestGameModule.h"
#include "framework/tests/window/support/CTestStubWindow.h"
#include "framework/window/IWindowsManager.h"

using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::CGameModulesManager;
using libzarn::CStage;
using libzarn::IEvent;
using libzarn::IWindow;
using ktvtest::CModuleTestWindow;
using ktvtest::CModuleTestWindowsManager;
using ktvtest::CTestGameModule;

namespace {

// Set configure before Create to shape the next module, and onDestroyEvent to run code inside the
// destroy announcement. Modules are numbered by the order in which the "test" factory ran, so
// Made(0) is the first one even when its creation failed later on.
class GameModulesManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory runs inside CreateGameModule, so configure changes the module before the
        // manager initialises it; that is how a test can make Initialize fail.
        ASSERT_EQ(0, manager.RegisterGameModule("test", [this] {
            auto module = std::make_shared<CTestGameModule>();
            if (configure)
                configure(*module);
            // Several threads create modules at once in one of the tests, so the list needs its
            // own mutex.
            std::lock_guard<std::mutex> lock(mutexMade);
            made.push_back(module);
            return module;
        }));
        // The payload is the id given to the destruction: the module's own id, or -1 for each
        // module taken down by a destroy-all.
        destroyListener = CEventListener::Create(CEvent::EVENT_GAME_DESTROY, [this](IEvent* event) {
            destroyedIds.push_back(*static_cast<long long*>(event->GetUserData()));
            // A copy: the hook may clear itself.
            const std::function<void()> hook = onDestroyEvent;
            if (hook)
                hook();
        });
        readyListener = CEventListener::Create(CGameModulesManager::GAME_READY, [this](IEvent* event) {
            readyIds.push_back(*static_cast<long long*>(event->GetUserData()));
        });
        manager.AddEventListener(destroyListener);
        manager.AddEventListener(readyListener);
    }

    // Creates a "test" module, expecting the result; answers its id.
    long long Create(IWindow* window = nullptr, int expected = 0)
    {
        // Zero asks the manager to choose the id. With a null window the manager also chooses the
        // window.
        long long id = 0;
        // EXPECT rather than ASSERT: the id is still returned after a mismatch, and a function
        // that returns a value could not use ASSERT.
        EXPECT_EQ(expected, manager.CreateGameModule(id, "test", nullptr, window));
        return id;
    }
    std::shared_ptr<CTestGameModule> Made(size_t index)
    {
        std::lock_guard<std::mutex> lock(mutexMade);
        // Null stands both for an index the factory never reached and for a module that has ended.
        // A non-null answer owns the module, so storing it keeps the module alive; most tests use
        // it only within one expression.
        return index < made.size() ? made[index].lock() : nullptr;
    }
    bool MadeAlive(size_t index) { return Made(index) != nullptr; }
    // The payloads of the messages with that id posted to the window, as 64-bit ids.
    static std::vector<long long> PostedIds(CModuleTestWindow* window, int messageId)
    {
        // Ids come back in posting order, so a test can compare the sequence as well as the count.
        std::vector<long long> ids;
        for (const auto& posted : window->Posted()) {
            if (posted.id == messageId) {
                EXPECT_EQ(CKtvVariant::Type::INT64, posted.payload.GetType());
                ids.push_back(posted.payload.AsInt64());
            }
        }
        return ids;
    }
    CStage* PrimaryStage(IWindow* window) { return dynamic_cast<CStage*>(window->GetPrimaryStage()); }

    CModuleTestWindowsManager windows;
    // Declared after windows because it keeps a pointer to it: members are destroyed in reverse
    // order, so the manager goes first.
    CGameModulesManager manager{&windows, [this](int id, const CKtvVariant& payload) {
                                    return windows.Broadcast(id, payload);
                                }};
    std::function<void(CTestGameModule&)> configure;
    std::mutex mutexMade;
    // Weak on purpose: a strong reference here would keep every module alive and make MadeAlive
    // useless.
    std::vector<std::weak_ptr<CTestGameModule>> made;
    std::shared_ptr<CEventListener> destroyListener;
    std::shared_ptr<CEventListener> readyListener;
    std::vector<long long> destroyedIds;
    std::vector<long long> readyIds;
    // Runs after the id is recorded, so ids announced by a nested destruction come later in
    // destroyedIds than the one that triggered it.
    std::function<void()> onDestroyEvent;
};

TEST_F(GameModulesManagerTest, RegistrationResults)
{
    auto factory = [] { return std::make_shared<CTestGameModule>(); };
    // An empty name or an empty factory is answered with -1, and a new name with 0.
    EXPECT_EQ(-1, manager.RegisterGameModule("", factory));
    EXPECT_EQ(-1, manager.RegisterGameModule("lobby", {}));
    EXPECT_EQ(0, manager.RegisterGameModule("lobby", factory));
    EXPECT_TRUE(manager.IsGameModuleRegistered("lobby"));
    // Names are compared with case: "lobby" does not match "Lobby".
    EXPECT_FALSE(manager.IsGameModuleRegistered("Lobby"));

    // The first factory stays.
    bool secondCalled = false;
    // SetUp has already registered "test", so this second registration answers 1 and its factory
    // must not replace the first.
    EXPECT_EQ(1, manager.RegisterGameModule("test", [&] {
        secondCalled = true;
        return std::make_shared<CTestGameModule>();
    }));
    Create();
    EXPECT_FALSE(secondCalled);
    EXPECT_TRUE(MadeAlive(0));

    EXPECT_EQ(-1, manager.UnregisterGameModule(""));
    // Removing a name that was never registered counts as success; only the empty name is
    // rejected.
    EXPECT_EQ(0, manager.UnregisterGameModule("never-registered"));
    EXPECT_EQ(0, manager.UnregisterGameModule("lobby"));
    EXPECT_FALSE(manager.IsGameModuleRegistered("lobby"));
}

TEST_F(GameModulesManagerTest, CreationFailuresReportTheirCause)
{
    // A factory that answers null gives result 2, apart from 1 for a name nobody registered and -1
    // for an empty name.
    ASSERT_EQ(0, manager.RegisterGameModule("nothing", [] { return std::shared_ptr<libzarn::IGameModule>(); }));
    long long id = 0;
    EXPECT_EQ(-1, manager.CreateGameModule(id, "", nullptr, nullptr));
    EXPECT_EQ(1, manager.CreateGameModule(id, "unknown", nullptr, nullptr));
    EXPECT_EQ(2, manager.CreateGameModule(id, "nothing", nullptr, nullptr));

    // A window the windows manager does not know: the module is released and no id is handed out.
    auto foreign = CModuleTestWindowsManager::MakeForeignWindow();
    // The factory has already run by the time the window is rejected, so this attempt takes index
    // 0 in made although its module is gone. The "nothing" factory does not record anything there.
    EXPECT_EQ(4, manager.CreateGameModule(id, "test", nullptr, foreign.get()));
    EXPECT_EQ(0, id);
    EXPECT_FALSE(MadeAlive(0));
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
    // The rejected creation must leave no extra stage behind in the foreign window.
    EXPECT_EQ(1u, foreign->GetStagesCount());

    // A module that fails to initialise stays registered for the caller to destroy.
    configure = [](CTestGameModule& module) { module.m_bInitializeResult = false; };
    // Result 3 still hands out an id, unlike result 4, because the caller needs it to destroy the
    // module.
    const long long failed = Create(nullptr, 3);
    EXPECT_NE(0, failed);
    EXPECT_EQ(1u, manager.GetActiveGameModulesCount());
    EXPECT_EQ(Made(1), manager.GetGameModuleInstance(failed));
    // State 1 means the module is registered with the window and enabled, even though its
    // Initialize failed; 0 would mean registered but disabled.
    EXPECT_EQ(1, windows.Root()->CallbackState(Made(1)));
    manager.DestroyGameModule(failed, false, false);
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
    EXPECT_FALSE(MadeAlive(1));
}

TEST_F(GameModulesManagerTest, IdsComeFromTheCounterUnlessTheCallerGivesOne)
{
    const long long first = Create();
    const long long second = Create();
    EXPECT_GT(first, 0);
    // Ids are consecutive when nothing else draws from the counter in between.
    EXPECT_EQ(first + 1, second);

    // A non-zero id on entry is taken as the caller's choice and comes back unchanged.
    long long chosen = 777;
    EXPECT_EQ(0, manager.CreateGameModule(chosen, "test", nullptr, nullptr));
    EXPECT_EQ(777, chosen);
    EXPECT_EQ(Made(2), manager.GetGameModuleInstance(777));
    // The chosen id does not move the counter: if the first two ids were 1 and 2, the next is 3,
    // not 778.
    EXPECT_EQ(second + 1, manager.GenerateNextGameId());
}

TEST_F(GameModulesManagerTest, WindowAndStageChoice)
{
    int param = 0;
    long long first = 0;
    // No window given and the root's primary stage still free: the module goes there, and param
    // reaches it as the same pointer.
    ASSERT_EQ(0, manager.CreateGameModule(first, "test", &param, nullptr));
    CModuleTestWindow* root = windows.Root();
    CStage* rootStage = PrimaryStage(root);
    EXPECT_EQ(root, manager.GetGameModuleMainWindow(first));
    EXPECT_EQ(rootStage, Made(0)->m_pStage);
    EXPECT_EQ(&param, Made(0)->m_pParam);
    // The in-use mark on the stage is what sends the next creation to another window.
    EXPECT_TRUE(rootStage->IsInUse());
    EXPECT_EQ(1, root->CallbackState(Made(0)));

    // The root's primary stage is in use: a new window.
    const long long second = Create();
    // One root plus the window made for the second module.
    ASSERT_EQ(2u, windows.GetWindowsCount());
    CModuleTestWindow* other = windows.Window(1);
    EXPECT_EQ(other, manager.GetGameModuleMainWindow(second));
    EXPECT_EQ(PrimaryStage(other), Made(1)->m_pStage);

    // No new window can be made: a new stage of the root window.
    windows.m_bRefuseNewWindows = true;
    // The fallback puts a second stage in the root, at index 1, leaving the first module's stage
    // where it was.
    const long long third = Create();
    EXPECT_EQ(root, manager.GetGameModuleMainWindow(third));
    ASSERT_EQ(2u, root->GetStagesCount());
    EXPECT_EQ(root->GetStage(1), Made(2)->m_pStage);
    EXPECT_TRUE(Made(2)->m_pStage->IsInUse());

    // A window a module already uses gets another stage.
    const long long fourth = Create(other);
    EXPECT_EQ(other, manager.GetGameModuleMainWindow(fourth));
    EXPECT_EQ(2u, other->GetStagesCount());
    EXPECT_EQ(4u, manager.GetActiveGameModulesCount());
}

TEST_F(GameModulesManagerTest, KnownUnusedWindowIsWatched)
{
    IWindow* window = windows.CreateNewWindow();
    const long long id = Create(window);
    EXPECT_EQ(window, manager.GetGameModuleMainWindow(id));
    EXPECT_EQ(PrimaryStage(window), Made(0)->m_pStage);

    // The window goes without any DestroyGameModule call. The manager must notice by itself,
    // announce the module under its own id and release it.
    windows.DestroyNow(window);
    EXPECT_EQ(std::vector<long long>{id}, destroyedIds);
    // The message is looked for on the root window, since the module's own window no longer
    // exists.
    EXPECT_EQ(std::vector<long long>{id}, PostedIds(windows.Root(), libzarn::ZRM_GAME_MODULE_DESTROYED));
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
    EXPECT_FALSE(MadeAlive(0));
}

TEST_F(GameModulesManagerTest, ReadyIsAnnouncedOnlyForLiveModules)
{
    const long long id = Create();
    // A second module brings a second window, so that the loop at the end checks more than the
    // root.
    Create();
    // The two ids in use are id and id + 1, so id + 100 belongs to nobody; neither an event nor a
    // message may follow.
    EXPECT_FALSE(manager.GameReadyToUse(id + 100));
    EXPECT_TRUE(readyIds.empty());
    EXPECT_TRUE(PostedIds(windows.Root(), libzarn::ZRM_GAME_MODULE_READY_TO_USE).empty());

    EXPECT_TRUE(manager.GameReadyToUse(id));
    EXPECT_EQ(std::vector<long long>{id}, readyIds);
    // Every window hears of it.
    for (size_t i = 0; i < windows.GetWindowsCount(); ++i)
        EXPECT_EQ(std::vector<long long>{id}, PostedIds(windows.Window(i), libzarn::ZRM_GAME_MODULE_READY_TO_USE));
}

TEST_F(GameModulesManagerTest, DestroyingOneModuleReleasesItsStageAndWindow)
{
    const long long onRoot = Create();
    const long long onOther = Create();
    CModuleTestWindow* other = windows.Window(1);
    // Held strongly so the module can still be examined after the manager has released it.
    const std::shared_ptr<CTestGameModule> kept = Made(1);

    // The arguments are the id, whether to override a refusal, and whether the window may go too.
    // The answer is -1 although the module is destroyed, so it does not tell success from failure.
    EXPECT_EQ(-1, manager.DestroyGameModule(onOther, false, true));
    EXPECT_EQ(std::vector<long long>{onOther}, destroyedIds);
    EXPECT_EQ(std::vector<long long>{onOther}, PostedIds(windows.Root(), libzarn::ZRM_GAME_MODULE_DESTROYED));
    // An unforced destruction asks the module exactly once.
    EXPECT_EQ(1, kept->m_nCanDestroyCalls.load());
    // Still registered with the window, but disabled; the manager no longer holds it.
    EXPECT_EQ(0, other->CallbackState(kept));
    EXPECT_EQ(nullptr, manager.GetGameModuleInstance(onOther));
    // The stage is removed and the window hidden at once, while the window itself waits for the
    // main loop.
    EXPECT_EQ(0u, other->GetStagesCount());
    EXPECT_FALSE(other->IsVisible());

    // The window goes at the next main-loop pass, and its destruction announces nothing more.
    EXPECT_EQ(1u, windows.RunPendingDestructions());
    // Still one announcement: the module was already reported before its window went.
    EXPECT_EQ(1u, destroyedIds.size());
    EXPECT_EQ(1u, manager.GetActiveGameModulesCount());

    // The root window is only hidden.
    manager.DestroyGameModule(onRoot, true, true);
    EXPECT_EQ(1u, windows.GetWindowsCount());
    EXPECT_FALSE(windows.Root()->IsVisible());
    EXPECT_EQ(0u, windows.Root()->GetStagesCount());
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
}

TEST_F(GameModulesManagerTest, DestroyKeepsTheWindowWhenAskedOrStillInUse)
{
    // Without new windows both modules share the root, each on a stage of its own.
    windows.m_bRefuseNewWindows = true;
    const long long first = Create();
    const long long second = Create();
    CModuleTestWindow* root = windows.Root();
    ASSERT_EQ(2u, root->GetStagesCount());

    // Another stage is left: the window stays visible and is not destroyed.
    manager.DestroyGameModule(first, false, true);
    EXPECT_TRUE(root->IsVisible());
    EXPECT_EQ(1u, root->GetStagesCount());
    // With the first stage gone, the second module's stage has moved up to be the primary one.
    EXPECT_EQ(Made(1)->m_pStage, root->GetPrimaryStage());

    windows.m_bRefuseNewWindows = false;
    const long long third = Create(windows.CreateNewWindow());
    // The last argument is false, so the window stays although its only module is gone, and no
    // destruction is left pending.
    manager.DestroyGameModule(third, false, false);
    EXPECT_EQ(2u, windows.GetWindowsCount());
    EXPECT_EQ(0u, windows.RunPendingDestructions());
    EXPECT_EQ((std::vector<long long>{first, third}), destroyedIds);
    EXPECT_EQ(Made(1), manager.GetGameModuleInstance(second));
}

TEST_F(GameModulesManagerTest, DestroyAllSparesModulesThatRefuse)
{
    Create();
    // Applies only to modules made while it is set, so just the middle one of the three refuses.
    configure = [](CTestGameModule& module) { module.m_bCanDestroy = false; };
    const long long refusing = Create();
    configure = nullptr;
    Create();

    // The id -1 means every module. Two of the three agree to go, which gives two announcements of
    // -1, and the refusing one is kept.
    EXPECT_EQ(-1, manager.DestroyGameModule(-1, false, true));
    EXPECT_EQ((std::vector<long long>{-1, -1}), destroyedIds);
    EXPECT_EQ((std::vector<long long>{-1, -1}), PostedIds(windows.Root(), libzarn::ZRM_GAME_MODULE_DESTROYED));
    EXPECT_EQ(1u, manager.GetActiveGameModulesCount());
    EXPECT_EQ(Made(1), manager.GetGameModuleInstance(refusing));
    EXPECT_FALSE(MadeAlive(0));
    EXPECT_FALSE(MadeAlive(2));

    // An unknown id announces nothing, so the count of events stays at two.
    manager.DestroyGameModule(12345, true, true);
    EXPECT_EQ(2u, destroyedIds.size());
    // Forcing overrides the refusal, and the third announcement follows.
    manager.DestroyGameModule(-1, true, true);
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
    EXPECT_EQ(3u, destroyedIds.size());
}

TEST_F(GameModulesManagerTest, DestructionInsideTheDestroyEventOfAnother)
{
    Create();
    Create();
    const long long third = Create();
    // The hook clears itself first; otherwise the nested destruction would trigger it again.
    onDestroyEvent = [&] {
        onDestroyEvent = nullptr;
        manager.DestroyGameModule(third, true, false);
    };
    manager.DestroyGameModule(-1, true, false);
    // The walk announces one module as -1, the hook inside that event destroys the third under its
    // own id, then the walk announces the remaining one as -1. Three modules give three events, so
    // the walk must skip the third when it gets there.
    EXPECT_EQ((std::vector<long long>{-1, third, -1}), destroyedIds);
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(MadeAlive(i)) << i;
}

TEST_F(GameModulesManagerTest, ModuleDestroyedWhileItIsAskedIsAnnouncedOnce)
{
    long long first = 0;
    configure = [&](CTestGameModule& module) {
        // first is captured by reference because the module is configured before its id is known;
        // it has its value by the time CanDestroy is asked.
        module.m_fnOnCanDestroy = [&] { manager.DestroyGameModule(first, true, false); };
    };
    first = Create();
    configure = nullptr;
    Create();
    manager.DestroyGameModule(-1, false, false);
    // The module goes under its own id from inside the question. The walk must see that it is gone
    // when CanDestroy returns, and must not announce it again as -1.
    EXPECT_EQ((std::vector<long long>{first, -1}), destroyedIds);
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
}

TEST_F(GameModulesManagerTest, ModuleCreatedDuringADestroyAllWalkSurvivesIt)
{
    Create();
    Create();
    long long created = 0;
    // Creates a module in the middle of the walk. Clearing the hook first keeps the second
    // announcement from creating another.
    onDestroyEvent = [&] {
        onDestroyEvent = nullptr;
        created = Create();
    };
    manager.DestroyGameModule(-1, true, false);
    // Two events for the two modules that existed when the walk began; the new one is neither
    // announced nor destroyed.
    EXPECT_EQ(2u, destroyedIds.size());
    ASSERT_EQ(1u, manager.GetActiveGameModulesCount());
    EXPECT_EQ(Made(2), manager.GetGameModuleInstance(created));
}

TEST_F(GameModulesManagerTest, WindowDestroyedFromTheDestroyEventIsNotAnnouncedTwice)
{
    Create();
    const long long onOther = Create();
    IWindow* other = windows.Window(1);
    // The window disappears while its module's destruction is still running. Both paths would
    // announce the module, and the manager must then go on without the window it meant to destroy.
    onDestroyEvent = [&] {
        onDestroyEvent = nullptr;
        windows.DestroyNow(other);
    };
    manager.DestroyGameModule(onOther, false, true);
    EXPECT_EQ(std::vector<long long>{onOther}, destroyedIds);
    EXPECT_EQ(1u, windows.GetWindowsCount());
    EXPECT_EQ(1u, manager.GetActiveGameModulesCount());
    EXPECT_FALSE(MadeAlive(1));
}

TEST_F(GameModulesManagerTest, WindowDestructionEmptiesTheEntriesOfItsModules)
{
    const long long onRoot = Create();
    const long long second = Create();
    IWindow* other = windows.Window(1);
    // Two modules in one window, so one window destruction has to take down both.
    const long long third = Create(other);

    windows.DestroyNow(other);
    EXPECT_EQ((std::vector<long long>{second, third}), destroyedIds);
    EXPECT_EQ((std::vector<long long>{second, third}),
              PostedIds(windows.Root(), libzarn::ZRM_GAME_MODULE_DESTROYED));
    EXPECT_EQ(1u, manager.GetActiveGameModulesCount());
    // The remaining module keeps index 0, and the indexes of the destroyed ones answer null, as do
    // an index past the end and a negative one.
    EXPECT_EQ(Made(0), manager.GetGameModuleInstanceByIndex(0));
    EXPECT_EQ(nullptr, manager.GetGameModuleInstanceByIndex(1));
    EXPECT_EQ(nullptr, manager.GetGameModuleInstanceByIndex(2));
    EXPECT_EQ(nullptr, manager.GetGameModuleInstanceByIndex(3));
    EXPECT_EQ(nullptr, manager.GetGameModuleInstanceByIndex(-1));
    EXPECT_EQ(nullptr, manager.GetGameModuleMainWindow(second));
    EXPECT_FALSE(MadeAlive(1));
    EXPECT_FALSE(MadeAlive(2));

    // The empty entries stay out of later walks.
    EXPECT_TRUE(manager.GameReadyToUse(onRoot));
    manager.DestroyGameModule(-1, false, false);
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
    // Two announcements came from the window's destruction and one from this destroy-all, so the
    // emptied entries added none.
    EXPECT_EQ(3u, destroyedIds.size());
}

TEST_F(GameModulesManagerTest, CloseIsRefusedWhileAModuleRefusesDestruction)
{
    Create();
    Create();
    CModuleTestWindow* other = windows.Window(1);
    Create(other);
    // Asking whether the window can close only puts the question to its modules; it destroys
    // nothing.
    EXPECT_TRUE(other->CanClose());

    // The window holds modules 1 and 2; one refusal is enough to keep it open.
    Made(2)->m_bCanDestroy = false;
    EXPECT_FALSE(other->CanClose());
    EXPECT_EQ(2u, windows.GetWindowsCount());
    // Only the modules of the window are asked.
    EXPECT_EQ(0, Made(0)->m_nCanDestroyCalls.load());
    EXPECT_TRUE(windows.Root()->CanClose());
    // The count moves from 0 to 1 only when the root window itself is asked.
    EXPECT_EQ(1, Made(0)->m_nCanDestroyCalls.load());
}

TEST_F(GameModulesManagerTest, FrameworkMessagesReachTheModulesOfTheWindow)
{
    Create();
    Create();
    CModuleTestWindow* root = windows.Root();
    CModuleTestWindow* other = windows.Window(1);

    std::shared_ptr<libzarn::IDisplayObject> target = libzarn::CDisplayObject::Create();
    // target stays alive through the local pointer. The orphan's display object has no owner but
    // the temporary, so it is gone before the message is handled.
    const libzarn::CFrameworkMessage live(target, 77, CKtvVariant("payload"));
    const libzarn::CFrameworkMessage orphan(libzarn::CDisplayObject::Create(), 78, CKtvVariant());

    // A result of 0 from OnMessage means handled, which the manager reports as true.
    Made(0)->m_nOnMessageResult = 0;
    EXPECT_TRUE(manager.HandleFrameworkMessage(root, live));
    ASSERT_EQ(1u, Made(0)->Received().size());
    EXPECT_EQ(target.get(), Made(0)->Received()[0].target);
    EXPECT_TRUE(Made(1)->Received().empty());

    // A target that has gone arrives as null; with no window every module is called and the last one decides.
    EXPECT_FALSE(manager.HandleFrameworkMessage(nullptr, orphan));
    ASSERT_EQ(1u, Made(1)->Received().size());
    EXPECT_EQ(nullptr, Made(1)->Received()[0].target);
    EXPECT_EQ(78, Made(1)->Received()[0].id);
    EXPECT_EQ(2u, Made(0)->Received().size());
    Made(1)->m_nOnMessageResult = 0;
    EXPECT_TRUE(manager.HandleFrameworkMessage(other, orphan));

    auto foreign = CModuleTestWindowsManager::MakeForeignWindow();
    // A window with no modules of this manager gives false, not a delivery to everyone.
    EXPECT_FALSE(manager.HandleFrameworkMessage(foreign.get(), live));
}

TEST_F(GameModulesManagerTest, LoadReportsTheModulesAnswer)
{
    const long long id = Create();
    float progress = 0.0f;
    int param = 0;
    EXPECT_EQ(0, manager.LoadGameModule(id, [&](float value) { progress = value; }, &param));
    EXPECT_FLOAT_EQ(0.5f, progress);
    EXPECT_EQ(&param, Made(0)->m_pLoadParam);
    Made(0)->m_bLoadResult = false;
    // An empty progress function is accepted. A module that refuses to load gives 1, an id without
    // a module gives -1.
    EXPECT_EQ(1, manager.LoadGameModule(id, {}, nullptr));
    EXPECT_EQ(-1, manager.LoadGameModule(id + 1, {}, nullptr));
}

// A module or listener the manager calls may wait for a thread of its own that needs the manager (a module's lock
// the other thread holds while it asks the manager): each such call is made with the manager's records let go.
TEST_F(GameModulesManagerTest, ModulesAndListenersAreCalledWithTheManagerFreeForOtherThreads)
{
    std::mutex mutexThrough;
    std::condition_variable through;
    int nCalls = 0;
    int nStuck = 0;
    std::vector<std::thread> askers;
    // Run inside the manager's call: another thread asks the manager, and the call waits (bounded) for its answer.
    auto askFromAnotherThread = [&] {
        // Shared with the thread so that the flag still exists if the bounded wait gives up and
        // this function returns before the answer comes.
        auto spAnswered = std::make_shared<bool>(false);
        askers.emplace_back([&, spAnswered] {
            // Asked before taking mutexThrough: if the manager is held by the outer call, the
            // thread blocks here and the waiting side times out.
            manager.GetActiveGameModulesCount();
            std::lock_guard<std::mutex> lock(mutexThrough);
            *spAnswered = true;
            through.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutexThrough);
        ++nCalls;
        // A timeout is counted rather than left to hang, so the loop below can say which call held
        // the manager.
        if (!through.wait_for(lock, std::chrono::seconds(10), [&] { return *spAnswered; }))
            ++nStuck;
    };
    configure = [&](CTestGameModule& module) { module.m_fnOnCanDestroy = askFromAnotherThread; };
    const long long idRoot = Create();
    const long long idOther = Create();
    CModuleTestWindow* other = windows.Window(1);
    auto readyAsker = CEventListener::Create(CGameModulesManager::GAME_READY, [&](IEvent*) { askFromAnotherThread(); });
    manager.AddEventListener(readyAsker);
    onDestroyEvent = askFromAnotherThread;

    // The order matters: closing and destroying need the other module alive, and the last two
    // calls use the root's module, which remains after the destruction.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"the window's close asks CanDestroy", [&] { other->CanClose(); }},
        {"a destruction asks CanDestroy, then announces", [&] { manager.DestroyGameModule(idOther, false, true); }},
        {"the ready report's listener", [&] { manager.GameReadyToUse(idRoot); }},
        {"a load's progress", [&] {
             manager.LoadGameModule(idRoot, [&](float) { askFromAnotherThread(); }, nullptr);
         }},
    };
    for (const auto& [name, call] : calls) {
        const int nBefore = nCalls;
        const int nStuckBefore = nStuck;
        call();
        // Joined only after the call has returned: a thread blocked on the manager can finish
        // then, whereas joining it inside the call could hang.
        for (std::thread& asker : askers)
            asker.join();
        askers.clear();
        std::lock_guard<std::mutex> lock(mutexThrough);
        // At least one more, not exactly one: the destruction runs the asker for CanDestroy and
        // again for the destroy event.
        EXPECT_GT(nCalls, nBefore) << name;
        EXPECT_EQ(nStuckBefore, nStuck) << name << ": another thread waited for the manager through the call";
    }
}

TEST_F(GameModulesManagerTest, ModulesComeAndGoFromSeveralThreads)
{
    // The recording listeners are not made for several threads.
    destroyListener.reset();
    readyListener.reset();
    constexpr int kThreads = 4;
    constexpr int kModulesPerThread = 15;
    CModuleTestWindow* root = windows.Root();
    std::mutex mutexIds;
    std::set<long long> ids;
    std::atomic<bool> stop{false};

    // Delivers to every module and reads the list while the workers change it, so lookups and
    // calls meet modules that are just coming or going.
    std::thread reader([&] {
        const libzarn::CFrameworkMessage message({}, 5, CKtvVariant());
        while (!stop) {
            manager.HandleFrameworkMessage(nullptr, message);
            (void)manager.GetActiveGameModulesCount();
            (void)manager.GetGameModuleInstanceByIndex(0);
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kModulesPerThread; ++i) {
                long long id = 0;
                // All workers name the root window, so they also compete for its stages.
                EXPECT_EQ(0, manager.CreateGameModule(id, "test", nullptr, root));
                EXPECT_TRUE(manager.GameReadyToUse(id));
                {
                    std::lock_guard<std::mutex> lock(mutexIds);
                    // insert reports false for an id already present, which would mean two threads
                    // were given the same one.
                    EXPECT_TRUE(ids.insert(id).second);
                }
                // Alternates forced and asked destructions, and keeps the shared window in both
                // cases.
                manager.DestroyGameModule(id, i % 2 == 0, false);
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    // Stopped after the workers are joined, so the reader runs alongside them to the end.
    stop = true;
    reader.join();

    EXPECT_EQ(static_cast<size_t>(kThreads * kModulesPerThread), ids.size());
    EXPECT_EQ(0u, manager.GetActiveGameModulesCount());
    // 4 threads with 15 modules each make 60 ids and 60 destroyed messages: none lost, none
    // doubled.
    EXPECT_EQ(static_cast<size_t>(kThreads * kModulesPerThread),
              PostedIds(root, libzarn::ZRM_GAME_MODULE_DESTROYED).size());
}

// Game modules destroyed while their window's message thread is delivering a framework message to them: from
// another thread the destruction waits for the delivery to end and lets go of the module itself; from inside the
// module's own delivery it waits for nothing and the module goes once the delivery is over.

constexpr int kWaitUntilGone = 119501;
// These ids choose what the probe does during a delivery; it passes on any other message without
// recording it.
constexpr int kDestroyItself = 119502;
constexpr int kTakeTheStageLock = 119503;

// What a module saw of its own end: on which thread it was destroyed, and whether its delivery was over by then.
struct SDeliveryEnd {
    // Guards the flags below, which are written on whichever thread delivers to the module or
    // destroys it.
    std::mutex mutex;
    std::condition_variable changed;
    bool bEntered = false;
    bool bDestroyed = false;
    bool bDeliveryReturned = false;
    bool bDestroyedInsideDelivery = false;
    std::thread::id destroyedOn;

    // The predicate runs with the mutex held, so it may read the flags but must not lock the mutex
    // itself. Answers false after 30 seconds, so a delivery that never ends fails the test instead
    // of hanging it.
    template <typename Predicate>
    bool WaitFor(Predicate predicate)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), predicate);
    }
};

// A module whose deliveries wait until the manager no longer lists it, or destroy it from inside.
class CDeliveryProbeModule : public libzarn::IGameModule {
public:
    // Keeps references, so the manager and the record must both outlive the module.
    CDeliveryProbeModule(CGameModulesManager& manager, SDeliveryEnd& end) : m_manager(manager), m_end(end) {}
    ~CDeliveryProbeModule() override
    {
        std::lock_guard<std::mutex> lock(m_end.mutex);
        m_end.bDestroyed = true;
        m_end.destroyedOn = std::this_thread::get_id();
        // True here means the module was destroyed while its own OnMessage was still on the stack.
        m_end.bDestroyedInsideDelivery = m_bInDelivery;
        m_end.changed.notify_all();
    }

    bool QueryInterface(const char*, void**) override { return false; }
    bool Initialize(libzarn::CStage* stage, void* param) override
    {
        m_pStage = stage;
        // Copies the id, since param points at a local variable of the fixture's SetUp.
        m_llId = *static_cast<long long*>(param);
        return true;
    }
    bool Load(const ProgressFunction&, void*) override { return true; }
    bool CanDestroy() override { return true; }
    void ShowGameModuleStages(bool) override {}
    void GetModuleStages(std::vector<libzarn::CStage*>&) override {}
    libzarn::CStage* GetValidGameModuleMainStage() override { return nullptr; }
    int OnMessage(libzarn::IDisplayObject*, int id, const CKtvVariant&) override
    {
        if (id != kWaitUntilGone && id != kDestroyItself && id != kTakeTheStageLock)
            return MESSAGE_PASSED_ON;
        m_bInDelivery = true;
        {
            // Reported before any waiting below, and the lock is released at the end of this
            // block: the test must be able to act while the delivery is still running.
            std::lock_guard<std::mutex> lock(m_end.mutex);
            m_end.bEntered = true;
            m_end.changed.notify_all();
        }
        if (id == kDestroyItself) {
            // Comes back into the manager from the delivery it is making. A destruction that
            // waited for this delivery would never return.
            m_manager.DestroyGameModule(m_llId, true, false);
        } else if (id == kTakeTheStageLock) {
            // Blocks while another thread holds the stage lock, which keeps the delivery open
            // until that thread lets go.
            m_pStage->Lock();
            m_pStage->Unlock();
        } else {
            // The destruction's first half takes the module off the list, under the mutex this call takes too.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (m_manager.GetGameModuleInstance(m_llId) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        // Cleared before bDeliveryReturned is reported, so a destructor running after that report
        // finds the delivery over.
        m_bInDelivery = false;
        std::lock_guard<std::mutex> lock(m_end.mutex);
        m_end.bDeliveryReturned = true;
        m_end.changed.notify_all();
        return MESSAGE_PASSED_ON;
    }

private:
    CGameModulesManager& m_manager;
    SDeliveryEnd& m_end;
    libzarn::CStage* m_pStage = nullptr;
    long long m_llId = 0;
    bool m_bInDelivery = false;
};

// One window, the test's own, with a running message thread.
class CDeliveryWindowsManager : public libzarn::IWindowsManager {
public:
    // No further windows: the fixture names m_window when it creates its module.
    libzarn::IWindow* CreateNewWindow() override { return nullptr; }
    bool DestroyWindow(libzarn::IWindow*) override { return false; }
    libzarn::IWindow* GetRootWindow() override { return &m_window; }
    size_t GetWindowsCount() override { return 1; }
    libzarn::IWindow* GetWindow(size_t index) override { return index == 0 ? &m_window : nullptr; }
    bool IsWindowRegistered(void*) override { return false; }
    int HandleOSMessage(const CKtvVariant&) override { return -1; }

    ktvwindowtest::CTestStubWindow m_window;
};

class GameModulesManagerDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, m_manager.RegisterGameModule("probe", [this] {
            return std::make_shared<CDeliveryProbeModule>(m_manager, m_end);
        }));
        // Drawn in advance so the module can learn its own id through param during Initialize.
        // Being non-zero, it is kept by CreateGameModule as the caller's choice.
        m_llId = m_manager.GenerateNextGameId();
        long long param = m_llId;
        ASSERT_EQ(0, m_manager.CreateGameModule(m_llId, "probe", &param, &m_windows.m_window));
    }
    // Only posts; the window's message thread makes the call to OnMessage, so a test has to wait
    // for bEntered to know it has begun.
    void Deliver(int id) { m_windows.m_window.PostDisplayObjectMessage({}, id, CKtvVariant()); }

    CDeliveryWindowsManager m_windows;
    CGameModulesManager m_manager{&m_windows, [](int, const CKtvVariant&) { return true; }};
    // Destroyed before m_manager, because it is declared later. The module's destructor writes
    // here, so a test should see bDestroyed before it ends.
    SDeliveryEnd m_end;
    long long m_llId = 0;
};

TEST_F(GameModulesManagerDeliveryTest, ADestructionFromAnotherThreadWaitsForTheDeliveryAndEndsTheModuleItself)
{
    Deliver(kWaitUntilGone);
    // Makes sure the delivery is under way; destroying earlier would leave nothing to wait for.
    ASSERT_TRUE(m_end.WaitFor([&] { return m_end.bEntered; }));
    std::thread::id destroyer;
    std::thread destruction([&] {
        // Needs no lock: it is read only after the join below.
        destroyer = std::this_thread::get_id();
        m_manager.DestroyGameModule(m_llId, true, false);
    });
    destruction.join();
    ASSERT_TRUE(m_end.WaitFor([&] { return m_end.bDestroyed; }));
    // Set by the delivery and read after the module's end, so it shows that the destruction did
    // wait.
    EXPECT_TRUE(m_end.bDeliveryReturned);
    EXPECT_FALSE(m_end.bDestroyedInsideDelivery);
    // The destroying thread must drop the last reference. If the delivery held it, the destructor
    // would run on the message thread.
    EXPECT_EQ(m_end.destroyedOn, destroyer) << "the module ended on the window's message thread";
    EXPECT_EQ(0u, m_manager.GetActiveGameModulesCount());
    EXPECT_EQ(0u, m_windows.m_window.GetStagesCount()) << "its stage went after it";
}

TEST_F(GameModulesManagerDeliveryTest, AModuleDestroyingItselfInItsDeliveryGoesOnceTheDeliveryIsOver)
{
    Deliver(kDestroyItself);
    // The wait runs out after 30 seconds if the destruction blocks on the delivery it was called
    // from.
    ASSERT_TRUE(m_end.WaitFor([&] { return m_end.bDestroyed; })) << "the destruction waited for its own delivery";
    EXPECT_TRUE(m_end.bDeliveryReturned);
    EXPECT_FALSE(m_end.bDestroyedInsideDelivery);
    EXPECT_EQ(0u, m_manager.GetActiveGameModulesCount());
}

// A click handler destroys the module while the module's delivery waits for the stage lock the handler holds: the
// destruction waits for nothing there and is done at the frame's end, when the render thread holds no lock and can
// wait for the delivery.
class CDestroyingButton : public libzarn::CDisplayObject {
public:
    explicit CDestroyingButton(std::function<void()> onClick) : m_fnOnClick(std::move(onClick))
    {
        SetPos(0, 0);
        SetSize(50, 50);
        SetTouchable(true);
    }
    void GetBounds(libzarn::IDisplayObject*, libzarn::TRect<int>& out) override
    {
        // A fixed 50 by 50 area from the origin, so the click at 10, 10 falls inside it.
        out = libzarn::TRect<int>(0, 0, 50, 50);
    }
    bool OnLClick(const CKtvVariant&) override
    {
        m_fnOnClick();
        return true;
    }

private:
    std::function<void()> m_fnOnClick;
};

TEST_F(GameModulesManagerDeliveryTest, AClickHandlerDestroyingTheModuleLeavesTheDestructionForTheFramesEnd)
{
    ktvwindowtest::CTestStubWindow& window = m_windows.m_window;
    window.Show(true);
    // The probe's creation took the window's primary stage, so this is the same stage the probe
    // locks.
    auto* pStage = dynamic_cast<CStage*>(window.GetPrimaryStage());
    ASSERT_NE(pStage, nullptr);
    bool bStageListedInHandler = false;
    auto spButton = std::make_shared<CDestroyingButton>([&] {
        // The delivery reports bEntered and then blocks on the stage lock held around this
        // handler. The destruction therefore starts with the delivery open and unable to finish
        // until the handler returns.
        Deliver(kTakeTheStageLock);
        EXPECT_TRUE(m_end.WaitFor([&] { return m_end.bEntered; }));
        m_manager.DestroyGameModule(m_llId, true, false);
        // Taken right after DestroyGameModule returns: the stage must still be listed and the
        // module alive, which shows that the work was put off.
        bStageListedInHandler = window.GetStagesCount() == 1 && !m_end.bDestroyed;
    });
    // The stage is changed under its lock, which must be released before the frame is rendered and
    // the delivery needs it.
    pStage->Lock();
    pStage->SetVisible(true);
    pStage->AddChild(spButton, false);
    pStage->Unlock();
    window.RenderFrame();
    CKtvVariant click;
    click.AddToMap("message", libzarn::ZRM_LCLICK);
    click.AddToMap("x", 10);
    click.AddToMap("y", 10);
    // Queued only; the handler runs within the RenderFrame below, on the test's own thread.
    window.PushSystemMessageQueue(click);
    window.Clock().AdvanceMs(1);
    window.RenderFrame();
    EXPECT_TRUE(bStageListedInHandler) << "the stage was removed under the handler's locks";
    // Gone by the time the frame returns, so the postponed destruction belongs to this same frame
    // and not the next.
    EXPECT_EQ(0u, window.GetStagesCount());
    ASSERT_TRUE(m_end.WaitFor([&] { return m_end.bDestroyed; }));
    EXPECT_TRUE(m_end.bDeliveryReturned);
    // The test thread rendered the frame, so it is the one that must end the module, once the
    // delivery has returned.
    EXPECT_EQ(m_end.destroyedOn, std::this_thread::get_id()) << "the module ended on the window's message thread";
    EXPECT_EQ(0u, m_manager.GetActiveGameModulesCount());
}

} // namespace
