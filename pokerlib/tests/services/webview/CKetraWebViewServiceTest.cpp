// The web view service's frame pump on a fake engine: the ready gate, the order of its steps, requests and
// commands for display objects that went, nested commands, the engine-view registry, a failed engine, the weak
// browser listeners and the creation record; then the service over the real engine on the browser stand-in, the
// subscription to the boss's "next_frame", a command waiting for a lock whose holder queues a command meanwhile,
// queues filled from four threads while the main thread pumps, and the service looked up from other threads while
// services are made and destroyed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "CFakeBrowserEngine.h"
#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"
#include "shared/files/CKtvPathResolver.h"
#include "webengine/platform/KetraCEFPlatform.h"

namespace ktvpokerlib {
namespace {

using KetraGaming::CEFBrowser::SCEFBrowserInfo;
using ktvpokertest::CFakeBrowserEngine;
using ktvpokertest::CRecordingWebObject;
using ktvpokertest::Log;

// The service on a fake engine (or none, for a failed one), ended through its Destroy.
class CTestWebViewService : public CKetraWebViewService {
public:
    // The fake engine is built whatever bEngine says, so Engine() can be used before a start and
    // even where the start is to fail. bEngine decides just whether the service is given that
    // engine.
    CTestWebViewService(Log& log, bool bEngine) : m_engine(log), m_bEngine(bEngine) {}
    CFakeBrowserEngine& Engine() { return m_engine; }
    // Counts the attempts, failed ones included, so a start tried twice shows as 2 even when
    // neither made an engine.
    int nStarts = 0;
    using CKetraWebViewService::IsAllowedProceedNextFrameEvent;
    using CKetraWebViewService::ProceedCreateBrowsers;
    using CKetraWebViewService::ProceedEngineUpdate;

protected:
    // The pointer handed over leads to a member of this object, so the engine lives as long as the
    // service object and must not be deleted through m_pEngine. A failed start leaves m_pEngine
    // null and returns false, so both signs agree.
    bool CreateServiceEngine() override
    {
        ++nStarts;
        m_pEngine = m_bEngine ? &m_engine : nullptr;
        return m_bEngine;
    }

private:
    CFakeBrowserEngine m_engine;
    bool m_bEngine;
};

// Writes into the same log as the engine and the views, so one comparison shows both how often the
// view was notified and at which point of the pump.
class CCountingEngineView : public IKetraWebViewServiceEngineView {
public:
    explicit CCountingEngineView(Log& log) : m_log(log) {}
    void TriggerViewEvents() override { m_log.push_back("view events"); }

private:
    Log& m_log;
};

class WebViewServiceTest : public ::testing::Test {
protected:
    Log log;
    // Has to stay declared after log: members are initialized in the order of their declaration,
    // and this initializer passes log on.
    CTestWebViewService* pService = new CTestWebViewService(log, true);

    // Runs after each test body, so pService must then point to a service not yet destroyed. A
    // test that calls Destroy itself has to put a new service here, as the one on the boss's next
    // frame does.
    void TearDown() override { pService->Destroy(); }
    // The caller gets the owning pointer and decides how long the view lives. A test must keep it
    // for as long as the view is to be reached, and resets it to play a display object that went.
    std::shared_ptr<CRecordingWebObject> View(const std::string& strName)
    {
        return std::make_shared<CRecordingWebObject>(log, strName);
    }
    // Calls the handler directly, with a null event, so one call is one pump and no other listener
    // of the boss is involved.
    void Pump() { pService->OnNextFrameEvent(nullptr); }
    // Hands out the entries and leaves the log empty, so each comparison covers just what happened
    // since the last take.
    Log TakeLog() { return std::exchange(log, {}); }
    static SCEFBrowserInfo Info() { return {320, 200, false, false, -1, 30, 0}; }
};

TEST_F(WebViewServiceTest, RequestsBeforeReadyWaitAndRunInOrderAfterTheReadyCallback)
{
    ASSERT_TRUE(pService->Initialize());
    auto spA = View("a");
    auto spB = View("b");
    // True means that the request was accepted, not that a browser exists: the first pump below
    // makes none, and the views hear of theirs in the second.
    EXPECT_TRUE(pService->CreateBrowser(Info(), "https://a.test/", spA));
    EXPECT_TRUE(pService->CreateBrowser(Info(), "https://b.test/", spB));
    Pump();
    EXPECT_EQ(TakeLog(), Log{"update"}) << "before the engine is ready only the engine's own work runs";
    EXPECT_FALSE(pService->IsAllowedProceedNextFrameEvent());
    // The fake does not report readiness by itself, so the test calls the callback that opens the
    // gate.
    pService->OnKetraCEFEngineReady();
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"create https://a.test/", "create https://b.test/", "update", "a created", "b created"}));
    EXPECT_EQ(pService->Engine().vecInfos.at(0).m_nWidth, 320);
}

TEST_F(WebViewServiceTest, AnEngineThatReportsItsReadinessFromItsOwnWorkGetsTheRequestsQueuedBefore)
{
    ASSERT_TRUE(pService->Initialize());
    pService->Engine().fnOnUpdate = [this] { pService->OnKetraCEFEngineReady(); };
    auto spA = View("a");
    EXPECT_TRUE(pService->CreateBrowser(Info(), "https://a.test/", spA));
    // Requests are handled ahead of the engine's work within a pump. The readiness reported here
    // therefore comes too late for this pump, and the creation waits for the next one: the log
    // reads update, then create, update, created.
    Pump();
    EXPECT_TRUE(pService->IsEngineReady()) << "the pump ran the engine's work, which reported it ready";
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update", "create https://a.test/", "update", "a created"}));
}

TEST_F(WebViewServiceTest, ThePumpsStepsRunInTheirOrder)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    auto spA = View("a");
    pService->CreateBrowser(Info(), "https://a.test/", spA);
    // This pump gives view a its browser, and with it the pClient needed for the destruction
    // request below. Its entries are thrown away.
    Pump();
    TakeLog();
    CCountingEngineView view(log);
    EXPECT_TRUE(pService->RegisterEngineView(&view));
    auto spB = View("b");
    // Queued in the reverse of the expected order (destruction, command, creation), so the order
    // in the log can come only from the pump's steps and not from the order of the calls.
    pService->DestroyBrowserView(spA->pClient);
    pService->PushCommandToEngineProcess(spA, [this] { log.push_back("command"); });
    pService->CreateBrowser(Info(), "https://b.test/", spB);
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"create https://b.test/", "update", "b created", "view events", "command",
                              "destroy https://a.test/"}))
        << "destruction comes last, after that pump's commands";
    // The view is a local of this test, while the service lives until TearDown, whose Destroy
    // pumps once more. Left registered, the view would be called after its end.
    EXPECT_TRUE(pService->UnregisterEngineView(&view));
}

TEST_F(WebViewServiceTest, WorkForADisplayObjectThatWentIsDropped)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    auto spGone = View("gone");
    pService->CreateBrowser(Info(), "https://gone.test/", spGone);
    // The command captures the test and not spGone. A captured spGone would keep the display
    // object alive from within the queue, and the case under test would never arise.
    pService->PushCommandToEngineProcess(spGone, [this] { log.push_back("command for gone"); });
    spGone.reset();
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update"})) << "the engine is not called for a display object that went";
}

TEST_F(WebViewServiceTest, ACommandQueuedByACommandRunsInTheSamePumpAfterThoseQueuedBefore)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    auto spA = View("a");
    // Captures spA by value because the command needs it to queue another one for the same target.
    pService->PushCommandToEngineProcess(spA, [this, spA] {
        log.push_back("first");
        pService->PushCommandToEngineProcess(spA, [this] { log.push_back("nested"); });
    });
    pService->PushCommandToEngineProcess(spA, [this] { log.push_back("second"); });
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update", "first", "second", "nested"}));
    // A second pump shows that the nested command was taken off the queue when it ran: it is
    // neither left over nor run twice.
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update"}));
}

TEST_F(WebViewServiceTest, EngineViewsAreRegisteredOnceAndNotifiedOncePerPump)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    CCountingEngineView view(log);
    EXPECT_FALSE(pService->RegisterEngineView(nullptr));
    EXPECT_TRUE(pService->RegisterEngineView(&view));
    // A second registration of the same view is refused and adds no entry, so the next pump logs
    // "view events" once and a single unregistration is enough to silence it.
    EXPECT_FALSE(pService->RegisterEngineView(&view));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update", "view events"}));
    EXPECT_TRUE(pService->UnregisterEngineView(&view));
    EXPECT_FALSE(pService->UnregisterEngineView(&view));
    EXPECT_FALSE(pService->UnregisterEngineView(nullptr));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update"}));
}

TEST_F(WebViewServiceTest, NullClientsTargetsAndCommandsQueueNothing)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    pService->DestroyBrowserView(nullptr);
    pService->PushCommandToEngineProcess(nullptr, [this] { log.push_back("ran"); });
    pService->PushCommandToEngineProcess(View("a"), nullptr);
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update"}));
}

TEST(WebViewServiceFailedEngine, NoBrowserIsEverQueuedAndNothingIsSubscribed)
{
    Log log;
    auto* pService = new CTestWebViewService(log, false);
    EXPECT_FALSE(pService->Initialize());
    auto spA = std::make_shared<CRecordingWebObject>(log, "a");
    EXPECT_FALSE(pService->CreateBrowser({}, "https://a.test/", spA));
    // Asked twice, to show that the refusal lasts and that the first refused request left nothing
    // behind that changes the second answer.
    EXPECT_FALSE(pService->CreateBrowser({}, "https://a.test/", spA));
    pService->OnNextFrameEvent(nullptr);
    // The direct call above tests the handler; this dispatch tests the subscription. Either would
    // leave an entry in the log if a failed service still worked.
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_NEXT_FRAME, false, nullptr);
    EXPECT_TRUE(log.empty());
    pService->Destroy();
}

// A deferred start: nothing of the engine runs until it is asked for, by a browser or by its owner; then the next
// pump starts it once and the browsers asked for meanwhile are made as with an engine started at once.
TEST(WebViewServiceDeferredStart, TheEngineStartsInThePumpAfterItIsAskedForAndNotBefore)
{
    for (const bool bByBrowser : {true, false}) {
        SCOPED_TRACE(bByBrowser ? "asked for by a browser" : "asked for by its owner");
        Log log;
        auto* pService = new CTestWebViewService(log, true);
        ASSERT_TRUE(pService->InitializeDeferred());
        // HasEngine and HasEngineStarted differ in this state: the first is already true, the
        // second stays false until a pump has made the engine. After a failed start HasEngine
        // turns false too.
        EXPECT_TRUE(pService->HasEngine()) << "a deferred engine counts as one for the views";
        for (int i = 0; i < 3; ++i)
            libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_NEXT_FRAME, false, nullptr);
        EXPECT_EQ(pService->nStarts, 0);
        EXPECT_FALSE(pService->HasEngineStarted());
        EXPECT_TRUE(log.empty());
        auto spA = std::make_shared<CRecordingWebObject>(log, "a");
        if (bByBrowser) {
            EXPECT_TRUE(pService->CreateBrowser({}, "https://a.test/", spA));
        } else {
            pService->RequestEngineStart();
        }
        EXPECT_EQ(pService->nStarts, 0) << "the start waits for the pump on the main thread";
        // Set before the start, so the engine's first update, which belongs to the pump that
        // starts it, already reports readiness. The following frame can then create the browser.
        pService->Engine().fnOnUpdate = [pService] { pService->OnKetraCEFEngineReady(); };
        libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_NEXT_FRAME, false, nullptr);
        EXPECT_EQ(pService->nStarts, 1);
        EXPECT_TRUE(pService->HasEngineStarted());
        // On this path the browser is asked for after the start, on the other before it. Both
        // requests are in the queue by the second frame, so one expected log serves for both.
        if (!bByBrowser) {
            EXPECT_TRUE(pService->CreateBrowser({}, "https://a.test/", spA));
        }
        pService->RequestEngineStart();
        libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_NEXT_FRAME, false, nullptr);
        EXPECT_EQ(pService->nStarts, 1) << "a running engine is not started again";
        EXPECT_EQ(log, (Log{"update", "create https://a.test/", "update", "a created"}));
        log.clear();
        pService->Destroy();
    }
}

TEST(WebViewServiceDeferredStart, ABrowserAskedForAheadWaitsForTheStartAndIsMadeOnceItRuns)
{
    Log log;
    auto* pService = new CTestWebViewService(log, true);
    ASSERT_TRUE(pService->InitializeDeferred());
    auto spA = std::make_shared<CRecordingWebObject>(log, "a");
    // The last argument, false, queues the request without asking for the engine's start. The
    // calls that leave it out do ask for it.
    EXPECT_TRUE(pService->CreateBrowser({}, "https://a.test/", spA, false));
    for (int i = 0; i < 3; ++i)
        pService->OnNextFrameEvent(nullptr);
    EXPECT_EQ(pService->nStarts, 0) << "a browser asked for ahead does not start the engine";
    EXPECT_TRUE(log.empty());
    pService->Engine().fnOnUpdate = [pService] { pService->OnKetraCEFEngineReady(); };
    pService->RequestEngineStart();
    // Two pumps are needed: the first starts the engine, whose update reports it ready, and the
    // second creates the browser.
    pService->OnNextFrameEvent(nullptr);
    pService->OnNextFrameEvent(nullptr);
    EXPECT_EQ(pService->nStarts, 1);
    EXPECT_EQ(log, (Log{"update", "create https://a.test/", "update", "a created"}));
    log.clear();
    pService->Destroy();
}

TEST(WebViewServiceDeferredStart, AFailedStartTellsTheBrowsersAskedForMeanwhileAndRefusesLaterOnes)
{
    Log log;
    auto* pService = new CTestWebViewService(log, false);
    ASSERT_TRUE(pService->InitializeDeferred());
    auto spA = std::make_shared<CRecordingWebObject>(log, "a");
    auto spB = std::make_shared<CRecordingWebObject>(log, "b");
    // Accepted although the start is going to fail, since nothing has been tried yet. Such a view
    // learns of the failure through its callback, in the order of the requests, while a request
    // made after the failure gets false at once.
    EXPECT_TRUE(pService->CreateBrowser({}, "https://a.test/", spA));
    EXPECT_TRUE(pService->CreateBrowser({}, "https://b.test/", spB));
    pService->OnNextFrameEvent(nullptr);
    EXPECT_EQ(pService->nStarts, 1);
    EXPECT_EQ(log, (Log{"a creation failed", "b creation failed"}));
    EXPECT_FALSE(pService->HasEngine());
    EXPECT_FALSE(pService->CreateBrowser({}, "https://a.test/", spA));
    pService->OnNextFrameEvent(nullptr);
    EXPECT_EQ(pService->nStarts, 1) << "a failed start is not tried again";
    pService->Destroy();
}

TEST(WebViewServiceDeferredStart, AServiceDestroyedBeforeTheStartNeverStartsItsEngine)
{
    Log log;
    auto* pService = new CTestWebViewService(log, true);
    ASSERT_TRUE(pService->InitializeDeferred());
    auto spA = std::make_shared<CRecordingWebObject>(log, "a");
    EXPECT_TRUE(pService->CreateBrowser({}, "https://a.test/", spA));
    // Destroy on a started engine logs "update" and "engine destroy". Here no pump came between
    // the request and Destroy, so there is no engine to run or end, and the queued request must
    // not bring one up.
    pService->Destroy();
    EXPECT_EQ(log, Log{}) << "neither the engine's work nor its end ran";
}

TEST_F(WebViewServiceTest, TheEngineNeverCallsAViewThatWent)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    auto spEarly = View("early");
    auto spLate = View("late");
    pService->CreateBrowser(Info(), "https://early.test/", spEarly);
    pService->CreateBrowser(Info(), "https://late.test/", spLate);
    // The two steps are called singly instead of through Pump, to let the early view go in the gap
    // between the engine's create call and the report that its browser exists.
    pService->ProceedCreateBrowsers();
    // The early view goes before its browser exists: the browser is destroyed as soon as it does.
    spEarly.reset();
    pService->ProceedEngineUpdate();
    EXPECT_EQ(TakeLog(), (Log{"create https://early.test/", "create https://late.test/", "update",
                              "destroy https://early.test/", "late created"}));
    // The late view goes while its browser lives: nothing reaches it, and its browser goes in the same pump.
    auto* pLateListener = pService->Engine().Listener(1);
    spLate.reset();
    pLateListener->OnBrowserClientPaint(nullptr, 1, 1);
    // Without a view the listener answers for itself: it does not agree to the navigation (false)
    // and it confirms the denial (true), so the two answers fit together.
    EXPECT_FALSE(pLateListener->OnBrowserClientNavigateTo(L"https://x.test/"));
    EXPECT_TRUE(pLateListener->OnBrowserClientDenyNavigationTo(L"https://x.test/"));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update", "destroy https://late.test/"}));
    EXPECT_EQ(pService->Engine().Client(1)->nDestroyed, 1) << "handed back once";
}

TEST_F(WebViewServiceTest, ADetachedViewHearsNothingAndAClosedClientIsNotDestroyedAgain)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    auto spA = View("a");
    auto spB = View("b");
    pService->CreateBrowser(Info(), "https://a.test/", spA);
    pService->CreateBrowser(Info(), "https://b.test/", spB);
    Pump();
    TakeLog();
    // View a stays alive through spA, so its silence below comes from the detaching and not from
    // an expired weak pointer. View b gets the same kind of call as a control.
    pService->DetachBrowserListener(spA.get());
    pService->DestroyBrowserView(spA->pClient);
    pService->Engine().Listener(0)->OnBrowserTitleChanged("late");
    pService->Engine().Listener(1)->OnBrowserTitleChanged("page");
    EXPECT_EQ(TakeLog(), (Log{"b title page"}));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"update", "destroy https://a.test/"}));
    EXPECT_EQ(pService->Engine().Client(0)->nDestroyed, 1);

    // The page closed b by itself; a destruction request for it afterwards is ignored.
    pService->Engine().Listener(1)->OnBrowserClientDestroyed();
    pService->DestroyBrowserView(spB->pClient);
    Pump();
    // "b destroyed" stands before "update" because the listener was called outside the pump. No
    // destroy entry follows, so the request for the closed client was dropped.
    EXPECT_EQ(TakeLog(), (Log{"b destroyed", "update"}));
    EXPECT_EQ(pService->Engine().Client(1)->nDestroyed, 0);
}

TEST_F(WebViewServiceTest, AFailedCreationReachesTheViewWhichMayAskAgain)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    auto spA = View("a");
    pService->Engine().bFailCreations = true;
    pService->CreateBrowser(Info(), "https://a.test/", spA);
    Pump();
    // The failure is logged before "update", so it reaches the view from within the create call,
    // whereas a success is reported during the engine's work.
    EXPECT_EQ(TakeLog(), (Log{"create https://a.test/", "a creation failed", "update"}));
    pService->Engine().bFailCreations = false;
    // The view that failed may be used again: the earlier attempt leaves no mark that would block
    // a new request.
    EXPECT_TRUE(pService->CreateBrowser(Info(), "https://a.test/", spA));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"create https://a.test/", "update", "a created"}));
}

TEST_F(WebViewServiceTest, TheCreationRecordNamesTheHelperTheCacheAndTheLog)
{
    KetraGaming::CEFEngine::SKetraCEFEngineInitInfo info;
    pService->FillCEFEngineInitInfoStruct(&info);
    const std::string strCwd = std::filesystem::current_path().string();
    // The expected path is joined as plain text onto the current directory, with "/../" left in
    // place, so a record that normalized the path would not match.
    EXPECT_EQ(info.m_strBrowserSubprocessPath, strCwd + "/../Frameworks/KetraCEFHelper.app/Contents/MacOS/KetraCEFHelper");
    EXPECT_EQ(info.m_strLocalesDirPath, "locales/");
    TKtvString<char> strCache = CKtvPathResolver::Instance().GetCacheFolder();
    // The cache folder may come with or without a slash at its end. For example "/x/c" and "/x/c/"
    // both have to give "/x/c/cef/", which the check for "//" below confirms.
    if (strCache.empty() || strCache.back() != '/')
        strCache += '/';
    EXPECT_EQ(info.m_strRootCachePath, strCache + "cef/");
    EXPECT_EQ(info.m_strRootCachePath.find("//"), std::string::npos);
    EXPECT_EQ(info.m_strLogFile, "KetraCEF.log");
    EXPECT_EQ(info.m_nLogSeverity, 4);
    EXPECT_TRUE(info.m_strUserAgent.empty());
    EXPECT_TRUE(info.m_strUserAgentProduct.empty());
    EXPECT_TRUE(info.m_strResourcesDirPath.empty());
    EXPECT_EQ(info.m_nPersistSessionCookies, 0);
    EXPECT_EQ(info.m_nRemoteDebuggingPort, 0);
}

TEST_F(WebViewServiceTest, ThePumpRunsOnTheBossesNextFrameUntilTheServiceIsDestroyed)
{
    ASSERT_TRUE(pService->Initialize());
    pService->OnKetraCEFEngineReady();
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_NEXT_FRAME, false, nullptr);
    EXPECT_EQ(TakeLog(), (Log{"update"}));
    pService->Destroy();
    EXPECT_EQ(TakeLog(), (Log{"update", "engine destroy"})) << "the last pump runs the engine's work, then it goes";
    // Gives TearDown a service to destroy. It is never initialized, so it does not listen to the
    // boss, and an entry after the next dispatch could come only from the destroyed one.
    pService = new CTestWebViewService(log, true);
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_NEXT_FRAME, false, nullptr);
    EXPECT_EQ(TakeLog(), Log{}) << "the destroyed service's pump no longer runs";
}

// A command takes its view's stage lock, and a window thread holding that lock (a frame under way) queues a command
// meanwhile: the pump must not hold the queue while a command runs, or each waits for the other for ever.
TEST_F(WebViewServiceTest, ACommandWaitingForTheLockOfAThreadThatQueuesMeanwhileEndsItsPump)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    auto spTarget = View("t");
    std::mutex mtxStage;
    std::promise<void> commandRunning;
    std::promise<void> stageHeld;
    std::thread window([&] {
        std::lock_guard stage(mtxStage);
        stageHeld.set_value();
        // Waits with the stage lock held, which forces the interleaving: the window holds the
        // lock, the command starts, and only then does the window queue its own command.
        commandRunning.get_future().wait();
        pService->PushCommandToEngineProcess(spTarget, [this] { log.push_back("queued by the window"); });
    });
    stageHeld.get_future().wait();
    pService->PushCommandToEngineProcess(spTarget, [&] {
        // Must come before the lock is asked for. The other way round the command would wait for
        // the window and the window for this signal, whatever the service does.
        commandRunning.set_value();
        std::lock_guard stage(mtxStage);
        log.push_back("under the stage lock");
    });
    std::promise<void> pumped;
    // The pump gets a thread of its own so that the test's thread can watch the time and report a
    // deadlock instead of being caught in it.
    std::thread pump([&] {
        Pump();
        pumped.set_value();
    });
    if (pumped.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the pump and the window thread wait for each other";
        std::abort(); // both threads stay blocked: the process cannot go on
    }
    pump.join();
    window.join();
    // The order is certain: the window queues before it releases the lock, and the first command
    // ends after taking it. The new command is therefore in the queue while the pump still runs,
    // and this pump takes it as well.
    EXPECT_EQ(TakeLog(), (Log{"update", "under the stage lock", "queued by the window"}));
}

TEST_F(WebViewServiceTest, FourThreadsQueueWhileTheMainThreadPumps)
{
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    auto spTarget = View("t");
    std::atomic<int> nRan{0};
    std::atomic<int> nDone{0};
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < kThreads; ++t)
        vecThreads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                pService->PushCommandToEngineProcess(spTarget, [&nRan] { nRan.fetch_add(1); });
                // Made-up addresses, 0x1000 to 0x10C7, that belong to no client and must not be
                // followed. All four threads send the same 200 values, so the queue gets
                // duplicates too.
                pService->DestroyBrowserView(reinterpret_cast<KetraGaming::CEFBrowser::IKetraCEFBrowserClient*>(
                    static_cast<uintptr_t>(0x1000 + i)));
                CCountingEngineView* pNone = nullptr;
                pService->RegisterEngineView(pNone);
            }
            // Counted after the thread's last request, so once nDone reaches 4 everything has been
            // queued. The loop's last pump may have begun before that, which is why another one
            // follows the joins.
            nDone.fetch_add(1);
        });
    while (nDone.load() < kThreads)
        pService->OnNextFrameEvent(nullptr);
    for (auto& thread : vecThreads)
        thread.join();
    pService->OnNextFrameEvent(nullptr);
    EXPECT_EQ(nRan.load(), kThreads * kPerThread) << "no command lost";
}

// Window threads look the service up (as web views do) while services are made and destroyed on the main thread:
// the singleton's pointer is written only under the look-ups' lock, and each service is found while it stands.
TEST(WebViewServiceSingleton, LookUpsFromOtherThreadsMeetServicesMadeAndDestroyed)
{
    Log log;
    // Holds only if every test run earlier in this program destroyed its service, since the
    // instance is shared by the whole process.
    ASSERT_EQ(CKetraWebViewService::TryGetInstance(), nullptr) << "no service stands before the first is made";
    std::atomic<bool> bStop{false};
    std::vector<std::thread> vecLookers;
    for (int t = 0; t < 2; ++t)
        vecLookers.emplace_back([&bStop] {
            // The pointer found is deliberately not used: the main thread may destroy that service
            // right after the look-up, and the lock covers the look-up alone.
            while (!bStop.load())
                CKetraWebViewService::TryGetInstance();
        });
    for (int i = 0; i < 200; ++i) {
        auto* pService = new CTestWebViewService(log, false);
        // The service is found although Initialize was never called: being constructed is enough
        // to make it the instance, and Destroy takes it back.
        EXPECT_EQ(CKetraWebViewService::TryGetInstance(), pService);
        pService->Destroy();
        EXPECT_EQ(CKetraWebViewService::TryGetInstance(), nullptr);
    }
    bStop.store(true);
    for (std::thread& thread : vecLookers)
        thread.join();
}

// The service over the real engine on the browser stand-in: the engine is made from the service's record, the
// pump is gated on the ready callback, and the browser reaches its display object through the weak listener.
class CStandInWebViewService : public CKetraWebViewService {
public:
    // Nothing is overridden here, so the service's own CreateServiceEngine runs, unlike in the
    // test service on the fake engine.
    CStandInWebViewService() = default;
};

TEST(WebViewServiceOnTheEngine, ABrowserRequestedByADisplayObjectPaintsIntoIt)
{
    // Made before the service and gone after it, as Destroy comes before the end of the scope. The
    // engine's settings, loop work and browsers are all observed through it.
    KetraGaming::scripted::CBackend backend;
    Log log;
    auto* pService = new CStandInWebViewService();
    ASSERT_TRUE(pService->Initialize());
    EXPECT_EQ(backend.Settings().log_severity, 4);
    EXPECT_EQ(backend.Settings().log_file.ToString(), "KetraCEF.log");
    // No test code calls the ready callback here: the engine has reported it by the time
    // Initialize returns, so a single pump is enough to create the browser.
    EXPECT_TRUE(pService->IsEngineReady());
    EXPECT_EQ(backend.MessageLoopWorkCount(), 0) << "the framework works only in the service's pump";
    auto spView = std::make_shared<CRecordingWebObject>(log, "v");
    ASSERT_TRUE(pService->CreateBrowser({200, 100, false, false, -1, 30, 0}, "https://page.test/", spView));
    pService->OnNextFrameEvent(nullptr);
    EXPECT_EQ(backend.MessageLoopWorkCount(), 1);
    ASSERT_EQ(backend.Browsers().size(), 1u);
    EXPECT_EQ(log, (Log{"v created"}));
    // Four bytes for each pixel: 200 * 100 * 4 = 80,000 bytes, matching the size given to
    // EmitPaint.
    const std::vector<uint8_t> vecPixels(200 * 100 * 4, 0xFF);
    backend.Browsers()[0]->EmitPaint(KetraGaming::PET_VIEW, vecPixels.data(), 200, 100);
    EXPECT_EQ(log.back(), "v paint 200x100");
    pService->DestroyBrowserView(spView->pClient);
    // DestroyBrowserView merely queues the request; the browser is closed by the pump that
    // follows.
    pService->OnNextFrameEvent(nullptr);
    EXPECT_TRUE(backend.Browsers()[0]->IsClosed());
    pService->Destroy();
}

} // namespace
} // namespace ktvpokerlib
