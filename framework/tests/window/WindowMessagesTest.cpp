// The window's framework messages on its real message thread: order, copied and moved payloads, wake-ups, pausing,
// targets that died,
// callbacks that answer, register, unregister or disable callbacks while messages flow, and messages left queued
// when delivery stops.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/tests/window/support/CRoutingProbe.h"
#include "framework/tests/window/support/CRecordingCallback.h"
#include "framework/tests/window/support/CTestStubWindow.h"

namespace ktvwindowtest {
namespace {

using namespace libzarn;
using Delivery = std::pair<std::string, int>;

template <typename Predicate>
bool Eventually(Predicate predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the poster on that many threads at once (numbered from 0) and joins them.
template <typename Poster>
void OnThreads(int nThreads, Poster poster)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < nThreads; ++t)
        threads.emplace_back(poster, t);
    for (std::thread& thread : threads)
        thread.join();
}

class WindowMessagesTest : public ::testing::Test {
protected:
    std::shared_ptr<CRecordingCallback> Callback(const std::string& name)
    {
        auto callback = std::make_shared<CRecordingCallback>(name, m_spLog);
        m_window.RegisterWindowMessageCallback(callback);
        return callback;
    }
    void Post(int id) { m_window.PostDisplayObjectMessage({}, id, CKtvVariant(id * 10)); }
    std::shared_ptr<SDeliveryLog> m_spLog = std::make_shared<SDeliveryLog>();
    CTestStubWindow m_window;
};

TEST_F(WindowMessagesTest, MessagesArriveInPostingOrderOnTheWindowsMessageThread)
{
    auto callback = Callback("a");
    for (int id = 1; id <= 200; ++id)
        Post(id);
    ASSERT_TRUE(callback->WaitForCount(200));
    const auto messages = callback->Messages();
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(messages[size_t(i)].id, i + 1);
        EXPECT_EQ(messages[size_t(i)].data.AsInt(), (i + 1) * 10);
        EXPECT_EQ(messages[size_t(i)].target, nullptr);
        EXPECT_EQ(messages[size_t(i)].thread, messages[0].thread);
    }
    EXPECT_NE(messages[0].thread, std::this_thread::get_id());
}

TEST_F(WindowMessagesTest, PostsFromSeveralThreadsAllArriveEachInItsPostersOrder)
{
    auto callback = Callback("a");
    constexpr int kThreads = 4;
    constexpr int kPosts = 150;
    OnThreads(kThreads, [this](int t) {
        for (int i = 0; i < kPosts; ++i)
            Post(t * 1000 + i);
    });
    ASSERT_TRUE(callback->WaitForCount(kThreads * kPosts));
    std::vector<int> next(kThreads, 0);
    for (int id : callback->Ids()) {
        const int t = id / 1000;
        EXPECT_EQ(id % 1000, next[size_t(t)]++) << "poster " << t;
    }
}

TEST_F(WindowMessagesTest, EachPostWakesTheThreadWhereverItIsOnItsWayToSleep)
{
    // One message at a time, each posted once the one before it has reached the callback: the post meets the
    // thread still finishing that delivery, about to sleep, or asleep, and must wake it in every case.
    auto callback = Callback("a");
    constexpr int kPosts = 2000;
    for (int i = 0; i < kPosts; ++i) {
        Post(i);
        ASSERT_TRUE(callback->WaitForCount(size_t(i) + 1)) << "post " << i << " not woken";
        for (int spin = 0; spin < i % 64; ++spin)
            std::this_thread::yield();
    }
    const std::vector<int> ids = callback->Ids();
    for (int i = 0; i < kPosts; ++i)
        EXPECT_EQ(ids[size_t(i)], i);
}

TEST_F(WindowMessagesTest, EveryEnabledCallbackGetsEveryMessageInRegistrationOrderWhateverItAnswers)
{
    auto a = Callback("a");
    a->m_nResult = IWindowMessageCallback::MESSAGE_CONSUMED;
    auto b = Callback("b");
    m_window.RegisterWindowMessageCallback(a);
    auto c = Callback("c");
    {
        // A callback that dies without unregistering is skipped.
        auto gone = Callback("gone");
    }
    Post(1);
    Post(2);
    ASSERT_TRUE(c->WaitForCount(2));
    EXPECT_EQ(m_spLog->Entries(),
              (std::vector<Delivery>{{"a", 1}, {"b", 1}, {"c", 1}, {"a", 2}, {"b", 2}, {"c", 2}}));
}

TEST_F(WindowMessagesTest, AMessagePostedFromOnMessageComesAfterTheCurrentOneReachedEveryone)
{
    auto a = Callback("a");
    auto b = Callback("b");
    a->SetAction([this](int id) {
        if (id == 1)
            Post(2);
    });
    Post(1);
    ASSERT_TRUE(b->WaitForCount(2));
    EXPECT_EQ(m_spLog->Entries(), (std::vector<Delivery>{{"a", 1}, {"b", 1}, {"a", 2}, {"b", 2}}));
}

TEST_F(WindowMessagesTest, ADisabledCallbackGetsNothingUntilEnabledAndThenKeepsItsPlace)
{
    auto a = Callback("a");
    auto b = Callback("b");
    auto c = Callback("c");
    m_window.SetDisabledWindowMessageCallback(b, true);
    Post(1);
    ASSERT_TRUE(c->WaitForCount(1));
    m_window.SetDisabledWindowMessageCallback(b, false);
    Post(2);
    ASSERT_TRUE(c->WaitForCount(2));
    EXPECT_EQ(m_spLog->Entries(), (std::vector<Delivery>{{"a", 1}, {"c", 1}, {"a", 2}, {"b", 2}, {"c", 2}}));
}

TEST_F(WindowMessagesTest, ACallbackRegisteredDuringDeliveryIsOfferedTheCurrentMessage)
{
    auto a = Callback("a");
    auto b = Callback("b");
    auto late = std::make_shared<CRecordingCallback>("late", m_spLog);
    a->SetAction([&](int id) {
        if (id == 1)
            m_window.RegisterWindowMessageCallback(late);
    });
    Post(1);
    ASSERT_TRUE(late->WaitForCount(1));
    EXPECT_EQ(m_spLog->Entries(), (std::vector<Delivery>{{"a", 1}, {"b", 1}, {"late", 1}}));
}

TEST_F(WindowMessagesTest, UnregisteringAnEarlierCallbackDuringDeliveryShiftsTheNextOnePastTheMessage)
{
    auto a = Callback("a");
    auto b = Callback("b");
    auto c = Callback("c");
    b->SetAction([&](int id) {
        if (id == 1)
            m_window.UnregisterWindowMessageCallback(a);
    });
    Post(1);
    Post(2);
    ASSERT_TRUE(c->WaitForCount(1));
    // c moved into b's index while b ran, so the scan went past it.
    EXPECT_EQ(m_spLog->Entries(), (std::vector<Delivery>{{"a", 1}, {"b", 1}, {"b", 2}, {"c", 2}}));
}

TEST_F(WindowMessagesTest, AMessageWhoseTargetDiedArrivesWithANullTarget)
{
    auto callback = Callback("a");
    auto log = std::make_shared<SRoutingLog>();
    auto gone = CRoutingProbe::Make("gone", log, 0, 0, 1, 1);
    auto kept = CRoutingProbe::Make("kept", log, 0, 0, 1, 1);
    // The message thread is held inside message 0 while the targeted messages are posted and one target dies.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    callback->SetAction([released](int id) {
        if (id == 0)
            released.wait();
    });
    Post(0);
    ASSERT_TRUE(Eventually([&] { return callback->Count() == 1; }));
    m_window.PostDisplayObjectMessage(gone, 7, CKtvVariant());
    m_window.PostDisplayObjectMessage(kept, 8, CKtvVariant());
    gone.reset();
    release.set_value();
    ASSERT_TRUE(callback->WaitForCount(3));
    EXPECT_EQ(callback->Messages()[1].id, 7);
    EXPECT_EQ(callback->Messages()[1].target, nullptr);
    EXPECT_EQ(callback->Messages()[2].target, kept.get());
}

TEST_F(WindowMessagesTest, MessagesPostedWhilePausedArriveInOrderAfterTheResume)
{
    auto callback = Callback("a");
    Post(1);
    ASSERT_TRUE(callback->WaitForCount(1));
    m_window.PauseActivities();
    Post(2);
    Post(3);
    m_window.ResumeActivities();
    Post(4);
    ASSERT_TRUE(callback->WaitForCount(4));
    EXPECT_EQ(callback->Ids(), (std::vector<int>{1, 2, 3, 4}));
    // Resuming a window that runs is harmless: the running thread is stopped and replaced.
    m_window.ResumeActivities();
    Post(5);
    ASSERT_TRUE(callback->WaitForCount(5));
}

TEST_F(WindowMessagesTest, EachDeliveryPassTakesExactlyOneMessage)
{
    auto callback = Callback("a");
    std::vector<int> seenAfterOnePass;
    // Inside message 0, on the message thread: two more are queued and one delivery pass is run by hand.
    callback->SetAction([&](int id) {
        if (id != 0)
            return;
        Post(1);
        Post(2);
        m_window.HandleFrameworkMessages();
        seenAfterOnePass = callback->Ids();
    });
    Post(0);
    // The thread wakes again for the message the hand-run pass left.
    ASSERT_TRUE(callback->WaitForCount(3));
    EXPECT_EQ(seenAfterOnePass, (std::vector<int>{0, 1}));
    EXPECT_EQ(callback->Ids(), (std::vector<int>{0, 1, 2}));
}

// The payload kinds a post carries: scalars, a text, containers whose elements are shared by copies, a shared
// record and a raw pointer.
std::vector<std::pair<std::string, CKtvVariant>> PayloadKinds()
{
    CKtvVariant vector;
    vector.AddToVector(3);
    vector.AddToVector("three");
    vector.AddToVector(CKtvVariant(2.5));
    CKtvVariant inner;
    inner.AddToMap("seat", 4);
    inner.AddToMap("nick", "Player_4");
    CKtvVariant map;
    map.AddToMap("tid", "cg-184467");
    map.AddToMap("seats", vector);
    map.AddToMap("hero", std::move(inner));
    auto spRecord = std::make_shared<CKtvVariant>(map);
    static int s_nAnything = 0;
    return {{"none", CKtvVariant()},
            {"int", CKtvVariant(42)},
            {"double", CKtvVariant(0.25)},
            {"bool", CKtvVariant(true)},
            {"text", CKtvVariant("a text long enough to live outside the variant")},
            {"vector", vector},
            {"map", map},
            {"shared record", CKtvVariant(spRecord)},
            {"pointer", CKtvVariant(static_cast<void*>(&s_nAnything))}};
}

// Equal values, or the same shared record (a post hands the record on, it does not copy it).
bool SamePayload(const CKtvVariant& a, const CKtvVariant& b)
{
    if (a.GetType() == CKtvVariant::Type::VARIANT_PTR && b.GetType() == CKtvVariant::Type::VARIANT_PTR)
        return a.AsVariantPtr() == b.AsVariantPtr();
    return a.GetType() == b.GetType() && a == b;
}

TEST_F(WindowMessagesTest, AMovedPostDeliversWhatACopiedOneDoesAndEmptiesOnlyItsOwnSource)
{
    auto callback = Callback("a");
    const auto kinds = PayloadKinds();
    for (const auto& [name, payload] : kinds) {
        CKtvVariant copied = payload;
        CKtvVariant moved = payload;
        m_window.PostDisplayObjectMessage({}, 1, copied);
        m_window.PostDisplayObjectMessage({}, 2, std::move(moved));
        EXPECT_TRUE(SamePayload(copied, payload)) << name;
        EXPECT_EQ(moved.GetType(), CKtvVariant::Type::NONE) << name;
    }
    ASSERT_TRUE(callback->WaitForCount(kinds.size() * 2));
    const auto messages = callback->Messages();
    for (size_t i = 0; i < kinds.size(); ++i) {
        for (size_t j : {i * 2, i * 2 + 1}) {
            EXPECT_EQ(messages[j].id, j % 2 ? 2 : 1) << kinds[i].first;
            EXPECT_TRUE(SamePayload(messages[j].data, kinds[i].second)) << kinds[i].first;
        }
    }
}

TEST_F(WindowMessagesTest, AMovedPostLeavesTheQueueTheOnlyReferenceToItsRecord)
{
    // The poster keeps its (moved-from) variant until both deliveries were seen: a copied post shares the record
    // with it, a moved one leaves the message thread the last owner, which then frees the record.
    auto callback = Callback("a");
    CKtvVariant copied(std::make_shared<CKtvVariant>(7));
    CKtvVariant moved(std::make_shared<CKtvVariant>(8));
    m_window.PostDisplayObjectMessage({}, 1, copied);
    m_window.PostDisplayObjectMessage({}, 2, std::move(moved));
    ASSERT_TRUE(callback->WaitForCount(2));
    const auto messages = callback->Messages();
    EXPECT_EQ(messages[0].references, 2);
    EXPECT_EQ(messages[1].references, 1);
    EXPECT_EQ(messages[1].data.AsVariantPtr()->AsInt(), 8);
    EXPECT_EQ(moved.AsVariantPtr(), nullptr);
}

TEST_F(WindowMessagesTest, CopiedAndMovedPostsFromSeveralThreadsArriveWholeEachInItsPostersOrder)
{
    auto callback = Callback("a");
    constexpr int kThreads = 4;
    constexpr int kPosts = 200;
    OnThreads(kThreads, [this](int t) {
        for (int i = 0; i < kPosts; ++i) {
            CKtvVariant payload;
            payload.AddToMap("poster", t);
            payload.AddToMap("seq", i);
            if (i % 2)
                m_window.PostDisplayObjectMessage({}, t, std::move(payload));
            else
                m_window.PostDisplayObjectMessage({}, t, payload);
        }
    });
    ASSERT_TRUE(callback->WaitForCount(kThreads * kPosts));
    std::vector<int> next(kThreads, 0);
    for (const auto& message : callback->Messages()) {
        ASSERT_EQ(message.data.GetType(), CKtvVariant::Type::MAP);
        ASSERT_EQ(message.data.GetFromMap("poster")->AsInt(), message.id);
        EXPECT_EQ(message.data.GetFromMap("seq")->AsInt(), next[size_t(message.id)]++) << "poster " << message.id;
    }
}

TEST(WindowMessagesStopTest, MessagesLeftQueuedWhenDeliveryStopsAreNeverDelivered)
{
    auto callback = std::make_shared<CRecordingCallback>();
    auto window = std::make_unique<CTestStubWindow>();
    callback->SetAction([&](int id) {
        if (id != 1)
            return;
        // The stop request takes effect after the message being delivered, before the two queued behind it.
        window->PauseActivities();
        window->PostDisplayObjectMessage({}, 2, CKtvVariant());
        window->PostDisplayObjectMessage({}, 3, CKtvVariant());
    });
    window->RegisterWindowMessageCallback(callback);
    window->PostDisplayObjectMessage({}, 1, CKtvVariant());
    ASSERT_TRUE(callback->WaitForCount(1));
    window.reset();
    EXPECT_EQ(callback->Ids(), (std::vector<int>{1}));
}

TEST(WindowMessagesFlowTest, CallbacksComeAndGoWhileMessagesFlow)
{
    CTestStubWindow window;
    auto witness = std::make_shared<CRecordingCallback>("witness");
    window.RegisterWindowMessageCallback(witness);
    // Leaves after its fifth message, from inside OnMessage.
    auto leaver = std::make_shared<CRecordingCallback>("leaver");
    leaver->SetAction([&](int) {
        if (leaver->Count() == 5)
            window.UnregisterWindowMessageCallback(leaver);
    });
    window.RegisterWindowMessageCallback(leaver);

    constexpr int kPosts = 3000;
    std::thread poster([&] {
        for (int id = 1; id <= kPosts; ++id)
            window.PostDisplayObjectMessage({}, id, CKtvVariant());
    });
    std::vector<std::shared_ptr<CRecordingCallback>> visitors;
    for (int round = 0; round < 200; ++round) {
        auto visitor = std::make_shared<CRecordingCallback>();
        visitors.push_back(visitor);
        window.RegisterWindowMessageCallback(visitor);
        window.SetDisabledWindowMessageCallback(witness, false);
        std::this_thread::yield();
        window.UnregisterWindowMessageCallback(visitor);
    }
    poster.join();
    ASSERT_TRUE(witness->WaitForCount(kPosts));

    std::vector<int> expected(kPosts);
    for (int i = 0; i < kPosts; ++i)
        expected[size_t(i)] = i + 1;
    EXPECT_EQ(witness->Ids(), expected);
    EXPECT_EQ(leaver->Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Whatever a visitor saw, it saw in order and without repeats.
    for (const auto& visitor : visitors) {
        const std::vector<int> ids = visitor->Ids();
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()) &&
                    std::adjacent_find(ids.begin(), ids.end()) == ids.end());
    }
}

// A callback whose owner lets go of it, and removes its stage, while the message thread delivers to it dies at the
// delivery's end; its stage must still exist then, as a module's destruction takes its listeners off its stage.
class CStageUsingCallback final : public CRecordingCallback {
public:
    CStageUsingCallback(IStage* pStage, std::shared_ptr<SDeliveryLog> spLog)
        : CRecordingCallback("user", spLog), m_pStage(pStage), m_spLog(std::move(spLog)),
          m_spListener(CEventListener::Create("probe", [](IEvent*) {}))
    {
        m_pStage->AddEventListener(m_spListener);
    }
    ~CStageUsingCallback() override
    {
        m_pStage->RemoveEventListener(m_spListener);
        std::lock_guard<std::mutex> lock(m_spLog->mutex);
        m_spLog->entries.emplace_back("callback gone", 0);
    }

private:
    IStage* m_pStage;
    std::shared_ptr<SDeliveryLog> m_spLog;
    std::shared_ptr<CEventListener> m_spListener;
};

TEST_F(WindowMessagesTest, AStageRemovedDuringADeliveryOutlivesTheCallbackThatDeliveryHeldLast)
{
    IStage* pStage = m_window.CreateWindowStage();
    ASSERT_NE(pStage, nullptr);
    // Dispatchers hold their listeners weakly: the test keeps its own.
    const auto spGoneListener = CEventListener::Create(CEvent::EVENT_DESTROY, [log = m_spLog](IEvent*) {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->entries.emplace_back("stage gone", 0);
    });
    pStage->AddEventListener(spGoneListener);
    auto spCallback = std::make_shared<CStageUsingCallback>(pStage, m_spLog);
    std::promise<void> inside;
    std::promise<void> released;
    std::shared_future<void> releasedFuture = released.get_future().share();
    spCallback->SetAction([&inside, releasedFuture](int) {
        inside.set_value();
        releasedFuture.wait();
    });
    m_window.RegisterWindowMessageCallback(spCallback);
    Post(1);
    inside.get_future().wait();
    // The owner's reference and the window's stage go while the delivery still runs.
    std::weak_ptr<CStageUsingCallback> wpCallback = spCallback;
    spCallback.reset();
    m_window.RemoveStage(pStage);
    released.set_value();
    ASSERT_TRUE(Eventually([&] { return wpCallback.expired(); }));
    ASSERT_TRUE(Eventually([&] { return m_spLog->Entries().size() >= 3; }));
    EXPECT_EQ(m_spLog->Entries(), (std::vector<Delivery>{{"user", 1}, {"callback gone", 0}, {"stage gone", 0}}));
}

TEST_F(WindowMessagesTest, AStageRemovedWithNoDeliveryUnderWayGoesAtOnce)
{
    IStage* pStage = m_window.CreateWindowStage();
    ASSERT_NE(pStage, nullptr);
    auto spGone = std::make_shared<std::atomic<bool>>(false);
    const auto spGoneListener = CEventListener::Create(CEvent::EVENT_DESTROY, [spGone](IEvent*) { spGone->store(true); });
    pStage->AddEventListener(spGoneListener);
    m_window.RemoveStage(pStage);
    // No message is posted: the stage does not wait for one (a frame being drawn may hold it a moment).
    EXPECT_TRUE(Eventually([&] { return spGone->load(); }));
}

} // namespace
} // namespace ktvwindowtest
