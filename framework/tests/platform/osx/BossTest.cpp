/*
 * Drives the framework's boss object through start-up, message broadcasts, localizer lookups,
 * external logging and shutdown on a headless application. The fixture creates the application
 * before a test touches the boss and takes the two down in reverse order, so a test may leave an
 * initialized boss behind. Windows deliver messages on a thread of their own, so the helper
 * callbacks record under a mutex and the tests block on them. Events for listeners are handled
 * differently: the frame and URL tests rely on them having arrived when the sending call returns.
 * Two tests hook the destroy-step observer, one to record the shutdown order and one to act in the
 * middle of it.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/app/MainAppThread.h"

using namespace libzarn;

namespace {

// Counts the messages one window delivers and lets the test wait for them.
class CMessageCounter : public IWindowMessageCallback {
public:
    int OnMessage(IDisplayObject*, int id, const CKtvVariant&) override
    {
        // Deliveries come from the window's message thread while the test thread may be inside
        // WaitFor, so both go through the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecIds.push_back(id);
        m_cv.notify_all();
        return MESSAGE_PASSED_ON;
    }
    // The ids delivered once at least `count` arrived (or after a generous wait).
    std::vector<int> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The result of the wait is dropped on purpose: after ten seconds the caller gets the
        // shorter list, and its comparison then fails showing what did arrive. The predicate is
        // tested before sleeping, so messages delivered before the call count as well.
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_vecIds.size() >= count; });
        return m_vecIds;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<int> m_vecIds;
};

// A log sink that keeps its lines in memory and can be told to fail. It has no lock, so it suits a
// test that writes and reads on one thread.
class CCollectingLog : public ILibZarneloExternalLog {
public:
    void WriteToLog(const char* pszText) override
    {
        // The throw comes before the line is stored, so a failed write leaves no trace in
        // m_vecLines.
        if (m_bThrow)
            throw std::runtime_error("sink failed");
        m_vecLines.emplace_back(pszText);
    }
    bool m_bThrow = false;
    std::vector<std::string> m_vecLines;
};

// A headless application with the test thread as the framework's main thread; every test leaves no boss behind.
class BossTest : public ::testing::Test {
protected:
    // The headless state is reset before the application is created, so nothing scripted by an
    // earlier test carries over. A failed assertion here makes gtest skip the test body.
    void SetUp() override
    {
        standin::headless::Reset();
        ASSERT_NE(standin::ui::Application::CreateShared(standin::Backend::Headless), nullptr);
        g_idLibzarneloMainAppThread = std::this_thread::get_id();
        // OpenAL Soft reads this variable to choose its output; "null" lets the sounds manager
        // start on a machine without an audio device. It has to be set before a test calls
        // Initialize, and the 1 overwrites a value already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    // The boss goes first, while the application it was started on still exists; the application
    // goes last.
    void TearDown() override
    {
        if (CBoss* boss = CBoss::GetInstance())
            boss->Destroy();
        CBoss::SetDestroyStepObserver(nullptr);
        // A default-constructed id belongs to no thread, so between tests no thread passes for the
        // main one.
        g_idLibzarneloMainAppThread = std::thread::id();
        standin::ui::Application::DestroyShared();
    }
};

TEST_F(BossTest, InitializeCreatesEveryManagerOnceAndInstallsItselfAsTheWindowsHost)
{
    CBoss* boss = CBoss::GetInstance();
    // Before Initialize the boss exists but has no managers, and a broadcast reports false because
    // there is nobody to send to.
    EXPECT_EQ(boss->GetWindowsManager(), nullptr);
    EXPECT_FALSE(boss->BroadcastFrameworkMessage(ZRM_SCREEN_RESOLUTION_CHANGED, CKtvVariant()));
    ASSERT_TRUE(boss->Initialize());
    EXPECT_TRUE(boss->IsInitialized());
    EXPECT_EQ(IWindowsHost::Get(), boss);
    ASSERT_NE(boss->GetWindowsManager(), nullptr);
    EXPECT_EQ(boss->GetWindowsManager()->GetWindowsCount(), 1u);
    EXPECT_NE(boss->GetSharedVideoDriver(), nullptr);
    EXPECT_NE(boss->GetGameModulesManager(), nullptr);
    EXPECT_NE(boss->GetDisplayObjectsCreator(), nullptr);
    EXPECT_NE(boss->GetSharedAssetsManager(), nullptr);
    EXPECT_NE(boss->GetSoundsManager(), nullptr);
    EXPECT_NE(boss->GetLangLocalizer(nullptr), nullptr);

    CWindowsManager* manager = boss->GetWindowsManager();
    CGameModulesManager* modules = boss->GetGameModulesManager();
    // A repeated Initialize succeeds without doing the work again: the same manager pointers come
    // back, and the window count stays at 1 instead of growing by a second root window.
    EXPECT_TRUE(boss->Initialize());
    EXPECT_EQ(boss->GetWindowsManager(), manager);
    EXPECT_EQ(boss->GetGameModulesManager(), modules);
    EXPECT_EQ(boss->GetWindowsManager()->GetWindowsCount(), 1u);
}

TEST_F(BossTest, DestroyTearsDownInOrderAndLeavesAFreshBossBehind)
{
    std::vector<std::string> steps;
    // The observer receives the name of each teardown step as it is reached; collecting the names
    // gives the order that is compared below.
    CBoss::SetDestroyStepObserver([&](const char* step) { steps.emplace_back(step); });
    CBoss* boss = CBoss::GetInstance();
    ASSERT_TRUE(boss->Initialize());
    int nextFrames = 0;
    auto listener = CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [&](IEvent*) { ++nextFrames; });
    boss->AddEventListener(listener);
    // The listener has run by the time this call returns, which is why a plain int is enough for
    // the counter.
    boss->UpdateOnNextFrame();
    EXPECT_EQ(nextFrames, 1);
    boss->RemoveEventListener(listener);

    EXPECT_TRUE(boss->Destroy());
    // The lambda refers to the local `steps`, and TearDown destroys one more boss after this body
    // has ended, so the observer must be removed here.
    CBoss::SetDestroyStepObserver(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"creator", "game modules", "windows", "localizers", "assets", "sounds"}));
    EXPECT_EQ(IWindowsHost::Get(), nullptr);

    // Asking for the instance after Destroy makes a new, uninitialized boss. Each getter must
    // answer null again, which shows that nothing of the old boss was carried over.
    CBoss* fresh = CBoss::GetInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsInitialized());
    EXPECT_EQ(fresh->GetWindowsManager(), nullptr);
    EXPECT_EQ(fresh->GetGameModulesManager(), nullptr);
    EXPECT_EQ(fresh->GetDisplayObjectsCreator(), nullptr);
    EXPECT_EQ(fresh->GetSharedAssetsManager(), nullptr);
    EXPECT_EQ(fresh->GetSoundsManager(), nullptr);
    EXPECT_EQ(fresh->GetSharedVideoDriver(), nullptr);
    EXPECT_EQ(fresh->GetLangLocalizer(nullptr), nullptr);
}

// Localizers work without Initialize. Lookup and removal treat a null, empty or one-character id
// as the default one, whereas creation refuses such an id.
TEST_F(BossTest, LocalizerIdsShorterThanTwoCharactersMeanTheDefault)
{
    CBoss* boss = CBoss::GetInstance();
    CLangLocalizer* def = boss->CreateLangLocalizer(CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    ASSERT_NE(def, nullptr);
    for (const char* id : {static_cast<const char*>(nullptr), "", "x"})
        EXPECT_EQ(boss->GetLangLocalizer(id), def) << (id ? id : "(null)");
    // Creation does not fall back to the default for a short id: it returns null and adds nothing.
    EXPECT_EQ(boss->CreateLangLocalizer("x"), nullptr);
    // Two characters make a real id, so an unknown one gives null and not the default localizer.
    EXPECT_EQ(boss->GetLangLocalizer("xx"), nullptr);
    CLangLocalizer* de = boss->CreateLangLocalizer("de");
    // Creating an id that already exists returns the existing localizer, so pointers handed out
    // earlier stay valid.
    EXPECT_EQ(boss->CreateLangLocalizer("de"), de);
    EXPECT_EQ(boss->GetLangLocalizer("de"), de);
    EXPECT_TRUE(boss->RemoveLangLocalizer("de"));
    EXPECT_FALSE(boss->RemoveLangLocalizer("de"));
    // The empty id stands for the default here too, so this removes the localizer that `def`
    // points to, and the lookup after it finds none.
    EXPECT_TRUE(boss->RemoveLangLocalizer(""));
    EXPECT_EQ(boss->GetLangLocalizer(nullptr), nullptr);
}

// The two threads alternate strictly over three steps: create, remove, create again. A thread that
// went on using its first answer for "fr" would fail at the second step.
TEST_F(BossTest, AThreadThatLookedALocalizerUpSeesLaterChangesMadeOnAnother)
{
    CBoss* boss = CBoss::GetInstance();
    // The looking thread reads "fr" once per step, each time after the main thread's change of that step.
    CLangLocalizer* seen[3] = {nullptr, nullptr, nullptr};
    std::mutex mutex;
    std::condition_variable cv;
    int nStep = 0;
    int nDone = 0;
    std::thread looker([&] {
        for (int step = 0; step < 3; ++step) {
            std::unique_lock<std::mutex> lock(mutex);
            // Step 0 waits for nStep to reach 1, step 1 for 2 and so on, so a lookup cannot run
            // ahead of the change it is meant to see. The test also holds when the looker starts
            // late, since the condition is checked before waiting.
            cv.wait(lock, [&] { return nStep > step; });
            seen[step] = boss->GetLangLocalizer("fr");
            nDone = step + 1;
            cv.notify_all();
        }
    });
    CLangLocalizer* fr = nullptr;
    auto step = [&](auto change) {
        std::unique_lock<std::mutex> lock(mutex);
        change();
        ++nStep;
        cv.notify_all();
        // Waiting releases the mutex, which lets the looker in. The main thread goes on once nDone
        // has caught up, for example both at 1 after the first creation, so no two changes can
        // fall between two lookups.
        cv.wait(lock, [&] { return nDone == nStep; });
    };
    step([&] { fr = boss->CreateLangLocalizer("fr"); });
    step([&] { boss->RemoveLangLocalizer("fr"); });
    step([&] { fr = boss->CreateLangLocalizer("fr"); });
    // After the join the looker's writes to `seen` are visible here, so the array can be read
    // without the mutex.
    looker.join();
    ASSERT_NE(fr, nullptr);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[1], nullptr) << "the removal reaches a thread that had looked the id up";
    EXPECT_EQ(seen[2], fr) << "and so does the localizer made again";
    boss->RemoveLangLocalizer("fr");
}

TEST_F(BossTest, BroadcastReachesTheRootWindowOnceAndScreenChangesAreAnnounced)
{
    CBoss* boss = CBoss::GetInstance();
    ASSERT_TRUE(boss->Initialize());
    IWindow* root = boss->GetWindowsManager()->GetRootWindow();
    ASSERT_NE(root, nullptr);
    auto counter = std::make_shared<CMessageCounter>();
    root->RegisterWindowMessageCallback(counter);
    int screenEvents = 0;
    auto listener = CEventListener::Create(CBoss::EVENT_SCREEN_RESOLUTION_CHANGED, [&](IEvent*) { ++screenEvents; });
    boss->AddEventListener(listener);

    // Three routes lead to the root window: a broadcast, a direct post and the screen
    // notification. The exact list expected below checks that they arrive in sending order, with
    // the broadcast delivered once.
    EXPECT_TRUE(boss->BroadcastFrameworkMessage(1234, CKtvVariant()));
    boss->PostMessageRootWindow(nullptr, 1235, CKtvVariant());
    boss->ScreenResolutionChangedNotify();
    EXPECT_EQ(counter->WaitFor(3), (std::vector<int>{1234, 1235, ZRM_SCREEN_RESOLUTION_CHANGED}));
    EXPECT_EQ(screenEvents, 1);
    boss->RemoveEventListener(listener);
    root->UnregisterWindowMessageCallback(counter);
}

// Records what one window delivers, id and payload, and lets the test wait for them.
class CMessageLog : public IWindowMessageCallback {
public:
    using Message = std::pair<int, CKtvVariant>;
    int OnMessage(IDisplayObject*, int id, const CKtvVariant& payload) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before the next line stores its copy, because that copy shares the record and
        // would raise the number by one. A payload that holds no shared record yields an empty
        // pointer, whose count is 0.
        m_vecReferences.push_back(payload.AsVariantPtr().use_count());
        m_vecMessages.emplace_back(id, payload);
        m_cv.notify_all();
        return MESSAGE_PASSED_ON;
    }
    // For each message delivered so far, the references its shared payload record had as it arrived (0 for none).
    std::vector<long> References()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecReferences;
    }
    // What arrived once at least `count` messages did (or after a generous wait), then forgets them.
    std::vector<Message> Take(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_vecMessages.size() >= count; });
        // The list is swapped for an empty one under the lock, so a message arriving later belongs
        // to the next Take. m_vecReferences is not cleared and keeps growing over the life of the
        // log.
        return std::exchange(m_vecMessages, {});
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Message> m_vecMessages;
    std::vector<long> m_vecReferences;
};

TEST_F(BossTest, ABatchBroadcastReachesEveryListenerAsTheSameMessagesPostedOneByOne)
{
    CBoss* boss = CBoss::GetInstance();
    ASSERT_TRUE(boss->Initialize());
    CWindowsManager* manager = boss->GetWindowsManager();
    IWindow* root = manager->GetRootWindow();
    IWindow* second = manager->CreateNewWindow();
    // A third window has no listener: the batch is queued there for nobody, as single posts are.
    IWindow* silent = manager->CreateNewWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(silent, nullptr);
    auto rootLog = std::make_shared<CMessageLog>();
    auto secondLog = std::make_shared<CMessageLog>();
    root->RegisterWindowMessageCallback(rootLog);
    second->RegisterWindowMessageCallback(secondLog);
    using Message = CMessageLog::Message;
    CKtvVariant map;
    map.AddToMap("instance", CKtvVariant("t1"));
    // The cases cover a map, a string and a bool in one batch, the same id and payload twice in a
    // row, which must not be merged, a payload without a value, and an empty batch, which still
    // reports true.
    const std::vector<std::vector<Message>> cases = {
        {{7001, map}, {7002, CKtvVariant("t1")}, {7003, CKtvVariant(false)}},
        {{7003, CKtvVariant(true)}, {7003, CKtvVariant(true)}, {7003, CKtvVariant(false)}},
        {{7004, CKtvVariant()}},
        {},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const std::vector<Message>& batch = cases[c];
        EXPECT_TRUE(boss->BroadcastFrameworkMessages(batch)) << c;
        for (const Message& message : batch)
            boss->BroadcastFrameworkMessage(message.first, message.second);
        // The batch is sent once as a whole and once message by message, so each window should
        // show it twice over: six messages for the first case, none for the empty one, where
        // Take(0) returns without waiting.
        std::vector<Message> expected = batch;
        expected.insert(expected.end(), batch.begin(), batch.end());
        EXPECT_EQ(rootLog->Take(expected.size()), expected) << c;
        EXPECT_EQ(secondLog->Take(expected.size()), expected) << c;
    }
    root->UnregisterWindowMessageCallback(rootLog);
    second->UnregisterWindowMessageCallback(secondLog);
}

TEST_F(BossTest, AMovedPostReachesTheRootWindowAsACopiedOneAndLeavesItTheOnlyReference)
{
    CBoss* boss = CBoss::GetInstance();
    ASSERT_TRUE(boss->Initialize());
    IWindow* root = boss->GetWindowsManager()->GetRootWindow();
    auto log = std::make_shared<CMessageLog>();
    root->RegisterWindowMessageCallback(log);
    CKtvVariant record;
    record.AddToMap("tag", "act");
    record.AddToMap("seat", 3);
    // The poster keeps both of its variants until the deliveries were seen.
    CKtvVariant copied(std::make_shared<CKtvVariant>(record));
    CKtvVariant moved(std::make_shared<CKtvVariant>(record));
    // Holds the map directly and not through a shared pointer, so its delivery has no reference
    // count to report.
    CKtvVariant movedMap = record;
    boss->PostMessageRootWindow(nullptr, 1236, copied);
    boss->PostMessageRootWindow(nullptr, 1237, std::move(moved));
    boss->PostMessageRootWindow(nullptr, 1238, std::move(movedMap));
    // Moving has to empty the poster's variant; if it still held the record, the delivered message
    // would not be the sole owner.
    EXPECT_EQ(moved.GetType(), CKtvVariant::Type::NONE);
    EXPECT_EQ(movedMap.GetType(), CKtvVariant::Type::NONE);
    const std::vector<CMessageLog::Message> messages = log->Take(3);
    ASSERT_EQ(messages.size(), 3u);
    for (size_t i : {0u, 1u}) {
        ASSERT_NE(messages[i].second.AsVariantPtr(), nullptr) << i;
        EXPECT_EQ(*messages[i].second.AsVariantPtr(), record) << i;
    }
    EXPECT_EQ(messages[2].second, record);
    // The copied post counts 2, the poster's variant and the message; the moved one counts 1, the
    // message alone; the plain map has no shared record and counts 0.
    EXPECT_EQ(log->References(), (std::vector<long>{2, 1, 0}));
    root->UnregisterWindowMessageCallback(log);
}

TEST_F(BossTest, ApplicationInvokedCarriesTheUrl)
{
    CBoss* boss = CBoss::GetInstance();
    std::string seen;
    auto listener = CEventListener::Create(CBoss::EVENT_APP_INVOKE, [&](IEvent* event) {
        // The user data points to a framework string; its text is copied inside the callback, so
        // the pointer is not needed after the event.
        seen = static_cast<TKtvString<char>*>(event->GetUserData())->c_str();
    });
    boss->AddEventListener(listener);
    boss->ApplicationInvokedFire("poker://table/7");
    EXPECT_EQ(seen, "poker://table/7");
    boss->RemoveEventListener(listener);
}

TEST_F(BossTest, BroadcastsFromOtherThreadsWhileTheWindowsGoNeitherHangNorCrash)
{
    CBoss* boss = CBoss::GetInstance();
    ASSERT_TRUE(boss->Initialize());
    std::atomic<bool> stop{false};
    std::atomic<int> posts{0};
    std::vector<std::thread> posters;
    for (int i = 0; i < 3; ++i)
        posters.emplace_back([&] {
            while (!stop.load()) {
                boss->BroadcastFrameworkMessage(4321, CKtvVariant());
                ++posts;
            }
        });
    // A hundred posts prove that broadcasting is under way before the shutdown starts.
    while (posts.load() < 100)
        std::this_thread::yield();
    // Workers end before the boss itself goes, as the program's own threads do; they post while the windows go.
    CBoss::SetDestroyStepObserver([&](const char* step) {
        // The "creator" and "game modules" steps come earlier and are let through, so the posters
        // keep running during them and are stopped at this step.
        if (std::string(step) != "windows")
            return;
        // The flag has to be set before joining, as the posters loop until they see it. The joins
        // matter too: destroying a std::thread that is still joinable ends the program.
        stop = true;
        for (std::thread& t : posters)
            t.join();
    });
    EXPECT_TRUE(boss->Destroy());
    // The lambda refers to locals of this test, so it must not be there when TearDown destroys the
    // next boss.
    CBoss::SetDestroyStepObserver(nullptr);
}

// Reads the window list from the window's own message thread and keeps itself busy by posting again.
class CListReadingCallback : public IWindowMessageCallback {
public:
    CListReadingCallback(CWindowsManager* manager, IWindow* window) : m_pManager(manager), m_pWindow(window) {}
    int OnMessage(IDisplayObject*, int, const CKtvVariant&) override
    {
        // Asking the manager from inside a delivery is the point of this class: the shutdown must
        // not wait for this thread while holding something the call needs.
        m_nSeen += m_pManager->GetWindowsCount() > 0 ? 1 : 0;
        // Each delivery posts one more message, so a single post from the test keeps the thread
        // busy from then on.
        m_pWindow->PostDisplayObjectMessage(nullptr, 4322, CKtvVariant());
        return MESSAGE_PASSED_ON;
    }
    // Atomic because the test thread polls it while the window's thread counts.
    std::atomic<int> m_nSeen{0};

private:
    CWindowsManager* m_pManager;
    IWindow* m_pWindow;
};

TEST_F(BossTest, AWindowThatReadsTheWindowListWhileTheBossShutsDownDoesNotHangIt)
{
    CBoss* boss = CBoss::GetInstance();
    ASSERT_TRUE(boss->Initialize());
    IWindow* root = boss->GetWindowsManager()->GetRootWindow();
    auto callback = std::make_shared<CListReadingCallback>(boss->GetWindowsManager(), root);
    root->RegisterWindowMessageCallback(callback);
    root->PostDisplayObjectMessage(nullptr, 4322, CKtvVariant());
    // Fifty deliveries show that the chain is running. The callback stays registered through
    // Destroy, so the list is still being read while the windows go; a deadlock would show as a
    // test that does not end.
    while (callback->m_nSeen.load() < 50)
        std::this_thread::yield();
    EXPECT_TRUE(boss->Destroy());
}

TEST_F(BossTest, ExternalLogIsOptionalAndASinkThatThrowsIsContained)
{
    CBoss* boss = CBoss::GetInstance();
    boss->WriteToExternalLog("nobody listens");
    CCollectingLog log;
    // The boss is given the address of a local, so the sink is taken out again below before `log`
    // goes out of scope.
    boss->RegisterExternalLog(&log);
    boss->WriteToExternalLog("one");
    log.m_bThrow = true;
    EXPECT_NO_THROW(boss->WriteToExternalLog("two"));
    log.m_bThrow = false;
    boss->RegisterExternalLog(nullptr);
    boss->WriteToExternalLog("three");
    // "two" was thrown away by the sink itself and "three" was written after the sink had been
    // removed, which leaves "one".
    EXPECT_EQ(log.m_vecLines, (std::vector<std::string>{"one"}));
}

} // namespace
