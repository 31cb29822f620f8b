// The texture services' request pipeline on the real assets manager: joined requests and callbacks, answers that
// arrive while the service's own transaction loads, foreign and cancelled transactions, stop, and a refusing cache.

#include <gtest/gtest.h>

#include "pokerlib/tests/services/textures/support/CTextureServicesFixture.h"

namespace ktvpokertest {
namespace {

using Answer = CAnsweringFileCache::EAnswer;
using Timing = CAnsweringFileCache::ETiming;

// Drives the texture service through the path of a request: it asks the fake file cache for a
// path, the answer opens an assets transaction, and once the service has been handed the end of
// that transaction the callbacks show up in log. Many tests switch the cache to Held timing, so
// that the answer, the load and its end message come apart and the counters can be checked between
// them. Start() or Initialize() has to come first, since they create spService. Settle() stands in
// wherever the steps in between do not matter.
class TextureRequestPipelineTest : public CTextureServicesFixture {};

// Four requests for avatar 12 are made while its file is held, so they join one fetch. "first" is
// passed twice and "dropped" is gone before the answer, which leaves two calls, in the order the
// callbacks were first passed.
TEST_F(TextureRequestPipelineTest, JoinedAvatarRequestsFetchOnceAndCallEachCallbackOnceInOrder)
{
    ASSERT_TRUE(Start());
    spFiles->SetTiming(Timing::Held);
    auto spFirst = log.Make("first");
    auto spSecond = log.Make("second");
    auto spDropped = log.Make("dropped");
    EXPECT_EQ(spService->RequestAvatar(12, spFirst), nullptr);
    EXPECT_EQ(spService->RequestAvatar(12, spSecond), nullptr);
    EXPECT_EQ(spService->RequestAvatar(12, spFirst), nullptr);
    EXPECT_EQ(spService->RequestAvatar(12, spDropped), nullptr);
    // This was the test's only pointer to the callback, so the count of two below holds only if
    // the service does not keep callbacks alive itself.
    spDropped.reset();
    EXPECT_EQ(spFiles->Requested(), (std::vector<std::string>{"avatars/avatar_12.png"}));
    EXPECT_EQ(log.Count(), 0u);

    spFiles->ReleaseHeld();
    // The returned message id proves that a transaction ran and completed; 0 would mean that the
    // release had opened none.
    ASSERT_EQ(CompleteTransaction(), Service::ZRM_ASSETS_LOAD_COMPLETED);
    const auto calls = log.WaitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "first");
    EXPECT_EQ(calls[1].first, "second");
    ASSERT_EQ(calls[0].second.size(), 1u);
    ASSERT_NE(calls[0].second[0], nullptr);
    EXPECT_EQ(calls[0].second, calls[1].second);
    // Cached: answered at once, nothing fetched again.
    EXPECT_EQ(spService->RequestAvatar(12, spFirst), calls[0].second[0]);
    EXPECT_EQ(spFiles->Requested().size(), 1u);
    EXPECT_EQ(spService->GetOutstandingFileCount(), 0u);
}

TEST_F(TextureRequestPipelineTest, ADroppedCallbackStillCachesTheTexture)
{
    ASSERT_TRUE(Start());
    auto spCallback = log.Make("gone");
    // The callback is destroyed before Settle() hands over the end of the load. The request
    // without a callback at the end then gets the texture as its return value, so the load was not
    // given up with its requester.
    spService->RequestAvatar(2, spCallback);
    spCallback.reset();
    Settle();
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_NE(spService->RequestAvatar(2, nullptr), nullptr);
}

// Avatar 2's answer opens a transaction. Avatar 3's answer finds it running and stays pending,
// hence one request loading and one pending. The end of the first load does not start the second;
// only the retry timer does.
TEST_F(TextureRequestPipelineTest, AnAnswerDuringTheOwnTransactionIsLoadedByTheFirstRetryAfterIt)
{
    ASSERT_TRUE(Start());
    spFiles->SetTiming(Timing::Held);
    spService->RequestAvatar(2, Kept("two"));
    spService->RequestAvatar(3, Kept("three"));
    spFiles->ReleaseHeld("avatars/avatar_2.png");
    ASSERT_GT(spService->GetCurrentTransactionId(), 0);
    spFiles->ReleaseHeld("avatars/avatar_3.png");
    EXPECT_EQ(spService->GetPendingRequestCount(), 1u);
    EXPECT_EQ(spService->GetLoadingRequestCount(), 1u);

    ASSERT_EQ(CompleteTransaction(), Service::ZRM_ASSETS_LOAD_COMPLETED);
    EXPECT_EQ(log.WaitFor(1).size(), 1u);
    EXPECT_EQ(spService->GetPendingRequestCount(), 1u);
    // Stepping the delay as RETRY_DELAY_MS - 1 and then 1 pins the retry to its exact millisecond:
    // one step earlier the request must still be pending.
    spJuggler->AdvanceTime(Service::RETRY_DELAY_MS - 1);
    EXPECT_EQ(spService->GetPendingRequestCount(), 1u);
    spJuggler->AdvanceTime(1);
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
    ASSERT_EQ(CompleteTransaction(), Service::ZRM_ASSETS_LOAD_COMPLETED);
    const auto calls = log.WaitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first, "three");
    EXPECT_NE(calls[1].second[0], nullptr);
}

// The service answers -1 to whatever is not its own. Both end messages are tried with a foreign id
// and with a text payload, and afterwards the running transaction and its one loading request must
// be unchanged.
TEST_F(TextureRequestPipelineTest, MessagesOfOtherTransactionsOrWithASenderAreNotHandled)
{
    ASSERT_TRUE(Start());
    spFiles->SetTiming(Timing::Held);
    spService->RequestAvatar(2, Kept("two"));
    spFiles->ReleaseHeld();
    const int64_t llOwn = spService->GetCurrentTransactionId();
    ASSERT_GT(llOwn, 0);
    for (int nId : {Service::ZRM_ASSETS_LOAD_COMPLETED, Service::ZRM_ASSETS_LOAD_CANCELED}) {
        EXPECT_EQ(spService->OnMessage(nullptr, nId, CKtvVariant(static_cast<long long>(llOwn + 1000))), -1);
        EXPECT_EQ(spService->OnMessage(nullptr, nId, CKtvVariant("text")), -1);
    }
    EXPECT_EQ(spService->GetCurrentTransactionId(), llOwn);
    EXPECT_EQ(spService->GetLoadingRequestCount(), 1u);
    // A settings change from a display object is not the service's.
    EXPECT_EQ(spService->OnMessage(reinterpret_cast<libzarn::IDisplayObject*>(spService.get()),
                                   Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                                   Json(R"({"userCardDeckId": "fourcolor"})")),
              -1);
    // The refused payload names a deck that exists, so a deck load here would mean that the sender
    // had been ignored.
    EXPECT_FALSE(spService->IsCardsDeckLoading());
    Settle();
    EXPECT_EQ(log.WaitFor(1).size(), 1u);
}

TEST_F(TextureRequestPipelineTest, ACancelledTransactionPutsItsRequestsBackAndLoadsThemAgain)
{
    ASSERT_TRUE(Start());
    spFiles->SetTiming(Timing::Held);
    spService->RequestAvatar(2, Kept("two"));
    spFiles->ReleaseHeld();
    const int64_t llFirst = spService->GetCurrentTransactionId();
    ASSERT_GT(llFirst, 0);
    // Lets the real load finish without telling the service, which still takes it as running. The
    // assets manager has one transaction at a time, so the reload below could not get its own
    // while this one was open.
    DrainTransaction();
    // The load ended, but the service hears that it was cancelled: its request is loaded again at once.
    const CKtvVariant cancelled(static_cast<long long>(llFirst));
    EXPECT_EQ(spService->OnMessage(nullptr, Service::ZRM_ASSETS_LOAD_CANCELED, cancelled), 0);
    // The juggler is not advanced between the cancel and these checks, so the reload cannot have
    // come from the retry timer.
    EXPECT_NE(spService->GetCurrentTransactionId(), llFirst);
    EXPECT_EQ(spService->GetLoadingRequestCount(), 1u);
    Settle();
    const auto calls = log.WaitFor(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].second[0], nullptr);
}

TEST_F(TextureRequestPipelineTest, NothingIsDeliveredAfterStopAndRequestsAreRefused)
{
    ASSERT_TRUE(Start());
    spFiles->SetTiming(Timing::Held);
    spService->RequestAvatar(2, Kept("two"));
    ASSERT_TRUE(spService->StopService());
    // The answer reaches a service that is already stopped. It must not open a transaction, which
    // the id of -1 shows.
    spFiles->ReleaseHeld();
    EXPECT_EQ(spService->GetCurrentTransactionId(), -1);
    EXPECT_EQ(spService->RequestAvatar(3, Kept("three")), nullptr);
    // Still only avatar 2's file: the refused request for avatar 3 never got as far as the cache.
    EXPECT_EQ(spFiles->Requested().size(), 1u);
    // A refused background returns an empty vector, unlike one whose files failed, which is
    // delivered as three null textures.
    EXPECT_EQ(spService->RequestBackground(14, nullptr).size(), 0u);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(spService->StopService());
    // Started again, the file whose answer was lost is asked for again and the request completes.
    spFiles->SetTiming(Timing::AtOnce);
    ASSERT_TRUE(spService->StartService());
    Settle();
    // The one call belongs to "two", whose callback vecKept held through the stop; "three" was
    // refused and is not made up for by the restart.
    EXPECT_EQ(log.WaitFor(1).size(), 1u);
    EXPECT_EQ(spService->GetOutstandingFileCount(), 0u);
}

TEST_F(TextureRequestPipelineTest, ARefusingCacheCompletesEveryKindByItsRule)
{
    ASSERT_TRUE(Start());
    spFiles->SetDefaultAnswer(Answer::Refuse);
    spService->RequestAvatar(3, Kept("avatar"));
    spService->RequestBackground(14, Kept("background"));
    // The 0 only says that the change was accepted. That the deck failed shows later, in the
    // cleared loading flag and the empty deck id.
    EXPECT_EQ(spService->SetCurrentCardsDeckId("fourcolor"), 0);
    EXPECT_TRUE(spService->IsCardsDeckLoading());
    Settle();
    const auto calls = log.WaitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    // Looking the calls up by name keeps the checks independent of which kind completes first.
    std::map<std::string, std::vector<TexturePtr>> byName(calls.begin(), calls.end());
    // The avatar's requester hears of it with one empty texture; the background falls back once, then completes.
    EXPECT_EQ(byName["avatar"], std::vector<TexturePtr>{nullptr});
    // Three entries, as a background consists of three images, such as 14-0.jpg, 14-1.png and
    // 14-2.png.
    EXPECT_EQ(byName["background"], std::vector<TexturePtr>(3, nullptr));
    EXPECT_FALSE(spService->IsCardsDeckLoading());
    EXPECT_EQ(spService->GetCurrentCardsDeckId(), "");
    EXPECT_EQ(spService->GetPendingRequestCount(), 0u);
    EXPECT_EQ(spService->GetOutstandingFileCount(), 0u);
    // The unavailable avatar is asked for again later.
    spFiles->SetDefaultAnswer(Answer::Path);
    spService->RequestAvatar(3, nullptr);
    Settle();
    EXPECT_NE(spService->RequestAvatar(3, nullptr), nullptr);
}

TEST_F(TextureRequestPipelineTest, AnswersOnAWorkerThreadReachCallbacksOnTheRootMessageThread)
{
    ASSERT_TRUE(Start());
    // The service belongs to a unique_ptr, so the empty deleter makes a handle that does not own
    // it. Here the root window delivers the end messages to the service, and CompleteTransaction()
    // is not needed.
    std::shared_ptr<libzarn::IWindowMessageCallback> spOwner(spService.get(), [](auto*) {});
    pRoot->RegisterWindowMessageCallback(spOwner);
    spFiles->SetTiming(Timing::Held);
    for (int n : {1, 2, 3, 12})
        spService->RequestAvatar(n, Kept(std::to_string(n)));
    spFiles->ReleaseHeld({}, true);
    spFiles->JoinWorkers();
    // Whatever waits for a retry is stepped on until every callback came.
    for (int i = 0; i < 50 && log.Count() < 4; ++i) {
        // Waits for one call more than there are, then steps one retry, because an answer that
        // came during another transaction is only loaded after such a step.
        log.WaitFor(log.Count() + 1);
        spJuggler->AdvanceTime(Service::RETRY_DELAY_MS);
    }
    EXPECT_EQ(log.WaitFor(4).size(), 4u);
    // The handle does not keep the service alive, so it has to be unregistered before TearDown()
    // destroys the service.
    pRoot->UnregisterWindowMessageCallback(spOwner);
}

TEST_F(TextureRequestPipelineTest, InitializationNeedsTheCacheAndTheConfiguration)
{
    spService = std::make_unique<Service>();
    // This block has no serviceInitData and the next one lacks backgroundsLoadPath. Either is
    // refused, and the service cannot be started afterwards.
    EXPECT_FALSE(spService->InitializeService(Json(R"({"texturesService": {"defCardsAtlases": []}})")));
    EXPECT_FALSE(spService->InitializeService(
        Json(R"({"texturesService": {"defCardsAtlases": [], "serviceInitData": {"avatarsLoadPath": "a/"}}})")));
    EXPECT_FALSE(spService->StartService());
    ::CKtvPokerLibApplicationFactory::SetServiceQuery([](const char*, void**) { return false; });
    // The configuration is complete this time, so only the failing lookup of the cache can be the
    // cause.
    EXPECT_FALSE(Initialize());
}

// A file cache that is gone after the initialisation (the manager drops one that cannot start) leaves the service
// unstarted; once there is one again, the start asks it for the default avatar.
TEST_F(TextureRequestPipelineTest, StartingNeedsAFileCacheThatStillExists)
{
    ASSERT_TRUE(Initialize(R"("defaultAvatarId": 2)"));
    ::CKtvPokerLibApplicationFactory::SetServiceQuery([](const char*, void**) { return false; });
    EXPECT_FALSE(spService->StartService());
    EXPECT_EQ(spService->RequestAvatar(3, Kept("refused")), nullptr);
    // Neither the failed start nor the refused request may have asked for a file.
    EXPECT_TRUE(spFiles->Requested().empty());
    ::CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvCachedFilesService::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spFiles.get());
        return true;
    });
    ASSERT_TRUE(spService->StartService());
    // Only the default avatar is fetched: avatar 3, refused before the start, was not remembered.
    EXPECT_EQ(spFiles->Requested(), (std::vector<std::string>{"avatars/avatar_2.png"}));
}

} // namespace
} // namespace ktvpokertest
