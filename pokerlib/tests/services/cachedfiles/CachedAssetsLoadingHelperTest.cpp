// The loading passes of the cached-assets helper against a cached files service whose answers the test chooses,
// with the real assets manager: what is requested, how each outcome ends, the busy manager, auto-confirm, abort
// with a late answer, an owner that goes, and helpers destroyed while answers arrive.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeCachedFilesService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using Helper = CCachedAssetsLoadingHelper;
using Fake = ktvpokertest::CFakeCachedFilesService;
using Mode = Fake::EMode;
constexpr const char* kGroup = "cachedAssetsHelperTest";

std::shared_ptr<CKtvVariant> Descriptor(const char* pszJsonish)
{
    return std::make_shared<CKtvVariant>(ktvpokertest::Json(pszJsonish));
}

std::shared_ptr<CKtvVariant> MemoryFile(const std::string& strId, const std::string& strFile)
{
    CKtvVariant::VariantMap map;
    map["id"] = std::make_shared<CKtvVariant>(TKtvString<char>(strId));
    map["file"] = std::make_shared<CKtvVariant>(TKtvString<char>(strFile));
    map["group"] = std::make_shared<CKtvVariant>(TKtvString<char>(kGroup));
    return std::make_shared<CKtvVariant>(std::move(map));
}

Fake::SAnswer Contents(const std::string& strText) { return {"", strText, true}; }

class CachedAssetsLoadingHelperTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerDBScheduler::SetJuggler(spJuggler);
        pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(pAssets, nullptr);
        pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
        ASSERT_NE(pRoot, nullptr);
        pRoot->RegisterWindowMessageCallback(spRecorder);
    }
    void TearDown() override
    {
        fake.JoinWorkers();
        pRoot->UnregisterWindowMessageCallback(spRecorder);
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        pAssets->RemoveGroupResources(kGroup, true);
    }
    std::string MemoryText(const std::string& strId)
    {
        std::shared_ptr<CKtvMemoryMappedFile> spFile = pAssets->GetMemoryFile(strId);
        if (!spFile || !spFile->GetMemoryBuffer())
            return "<missing>";
        return std::string(reinterpret_cast<const char*>(spFile->GetMemoryBuffer()), spFile->GetSize());
    }
    // Waits for the notice of this helper (payload its address), or for the manager's end of its transaction.
    bool WaitNotice(const Helper& helper, int nId)
    {
        const auto vec = spRecorder->WaitUntil([&](const ktvpokertest::CMessageRecorder::SMessage& m) {
            return m.id == nId && m.payload.GetType() == CKtvVariant::Type::VOID_P && m.payload.AsVoidP() == &helper;
        });
        for (const auto& m : vec) {
            if (m.id == nId && m.payload.GetType() == CKtvVariant::Type::VOID_P && m.payload.AsVoidP() == &helper)
                return true;
        }
        return false;
    }
    bool WaitTransactionEnd(int64_t llTransaction, int nId = libzarn::ZRM_ASSETS_LOAD_COMPLETED)
    {
        const auto vec = spRecorder->WaitUntil([&](const ktvpokertest::CMessageRecorder::SMessage& m) {
            return m.id == nId && dbread::IsNumber(&m.payload) && m.payload.AsInt64() == llTransaction;
        });
        for (const auto& m : vec) {
            if (m.id == nId && dbread::IsNumber(&m.payload) && m.payload.AsInt64() == llTransaction)
                return true;
        }
        return false;
    }
    size_t NoticesOf(const void* pHelper)
    {
        size_t n = 0;
        for (const auto& m : spRecorder->WaitUntil([](const auto&) { return true; }, 0ms))
            n += m.payload.GetType() == CKtvVariant::Type::VOID_P && m.payload.AsVoidP() == pHelper ? 1 : 0;
        return n;
    }

    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    libzarn::CAssetsManager* pAssets = nullptr;
    libzarn::IWindow* pRoot = nullptr;
    std::shared_ptr<ktvpokertest::CMessageRecorder> spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    Fake fake;
};

// Which files a pass asks for, and in which order: an atlas's description first, then its image and its mipmaps;
// a plain texture's image and mipmaps; entries that are not maps or have no "file" are skipped.
TEST_F(CachedAssetsLoadingHelperTest, RequestsPerPartInOrder)
{
    fake.SetMode(Mode::HELD);
    Helper helper(pAssets, &fake);
    helper.SetTexturesList({Descriptor(R"({"id": "hA", "file": "a.png", "atlas": "a.xml", "mipmaps": ["a1.png", "a2.png"]})"),
                            nullptr, Descriptor(R"({"id": "hB", "mipmaps": ["b1.png"]})"),
                            Descriptor(R"({"id": "hT", "file": "t.png", "mipmaps": ["t1.png"]})"),
                            Descriptor(R"({"id": "hM", "file": "m.png", "mipmaps": true})")});
    helper.SetSoundsList({Descriptor(R"({"id": "hS", "file": "s.ogg", "mipmaps": ["never.png"]})")});
    helper.SetMemoryFilesList({Descriptor(R"([1, 2])"), Descriptor(R"({"file": "mem.bin"})")});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    EXPECT_EQ(fake.Requested(), (std::vector<std::string>{"a.xml", "a.png", "a1.png", "a2.png", "t.png", "t1.png",
                                                          "m.png", "s.ogg", "mem.bin"}));
    // While the answers are missing a second pass is refused and the setters change nothing.
    EXPECT_TRUE(helper.IsLoadingInProgress());
    EXPECT_FALSE(helper.StartEnqueueAssetsByCachedFileService());
    EXPECT_FALSE(helper.SetUserDefinedData(&helper));
    helper.SetSoundsList({});
    EXPECT_EQ(fake.Requested().size(), 9u);
    EXPECT_EQ(helper.GetTransactionId(), -1);
    // Every answer empty: the pass ends as one with nothing to load.
    fake.AnswerHeldOnWorker();
    EXPECT_TRUE(WaitNotice(helper, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
    EXPECT_FALSE(helper.IsLoadingInProgress());
}

// How a pass of one memory file ends, by what the service does.
TEST_F(CachedAssetsLoadingHelperTest, PassOutcomes)
{
    struct SCase {
        const char* pszName;
        Mode eMode;
        Fake::SAnswer answer;
        bool bLoads;
        bool bHasService = true;
    };
    const std::string strPath = std::string(KTV_POKERLIB_TZ_DB);
    const SCase cases[] = {
        {"contents inside RequestFile", Mode::INLINE, Contents("inline bytes"), true},
        {"contents from a worker", Mode::HELD, Contents("worker bytes"), true},
        {"a local path", Mode::INLINE, {strPath, "", false}, true},
        {"an empty answer", Mode::INLINE, {}, false},
        {"a refused request", Mode::REFUSE, Contents("never"), false},
        {"no service at all", Mode::INLINE, Contents("never"), false, false},
    };
    int nCase = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string strId = "helperOutcome" + std::to_string(nCase++);
        fake.SetMode(c.eMode);
        fake.SetAnswer(strId + ".bin", c.answer);
        Helper helper(pAssets, c.bHasService ? &fake : nullptr);
        std::atomic<int> nNoAssets{0};
        auto spListener = libzarn::CEventListener::Create(Helper::EVENT_NOASSETS_FOR_ENQUEUE,
                                                          [&](libzarn::IEvent*) { ++nNoAssets; });
        helper.AddEventListener(spListener);
        helper.SetMemoryFilesList({MemoryFile(strId, strId + ".bin")});
        ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
        if (c.eMode == Mode::HELD)
            fake.AnswerHeldOnWorker();
        if (!c.bLoads) {
            // Nothing arrived: idle at once, the notice and the event, and the next pass works.
            EXPECT_TRUE(WaitNotice(helper, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
            EXPECT_EQ(nNoAssets, 1);
            EXPECT_FALSE(helper.IsLoadingInProgress());
            EXPECT_EQ(MemoryText(strId), "<missing>");
            spRecorder->Clear();
            helper.SetMemoryFilesList({MemoryFile(strId + "-next", strId + "-next.bin")});
            EXPECT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
            EXPECT_TRUE(WaitNotice(helper, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
            continue;
        }
        if (c.eMode == Mode::INLINE) {
            EXPECT_GT(helper.GetTransactionId(), 0) << "started before the call returned";
        }
        fake.JoinWorkers();
        const int64_t llTransaction = helper.GetTransactionId();
        ASSERT_GT(llTransaction, 0);
        EXPECT_TRUE(WaitTransactionEnd(llTransaction));
        if (c.answer.bContents) {
            EXPECT_EQ(MemoryText(strId), c.answer.strContents);
        } else {
            EXPECT_NE(MemoryText(strId), "<missing>");
        }
        EXPECT_EQ(nNoAssets, 0);
        // Loading until the owner confirms; the lists were consumed.
        EXPECT_TRUE(helper.IsLoadingInProgress());
        EXPECT_TRUE(helper.ConfirmLoadingTransactionCompletion());
        EXPECT_FALSE(helper.ConfirmLoadingTransactionCompletion());
        EXPECT_EQ(helper.GetTransactionId(), 0);
        spRecorder->Clear();
        EXPECT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
        EXPECT_TRUE(WaitNotice(helper, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
    }
}

// Empty lists, and lists whose every id is loaded already, ask for nothing and say so to the owner.
TEST_F(CachedAssetsLoadingHelperTest, NothingToLoadTellsTheOwner)
{
    libzarn::IStage* pStage = pRoot->CreateWindowStage();
    Helper empty(pAssets, &fake);
    empty.SetMessageOwnerObject(pStage);
    ASSERT_TRUE(empty.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(WaitNotice(empty, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));

    fake.SetAnswer("loaded.bin", Contents("loaded"));
    Helper first(pAssets, &fake);
    first.SetMemoryFilesList({MemoryFile("helperLoaded", "loaded.bin")});
    ASSERT_TRUE(first.StartEnqueueAssetsByCachedFileService());
    ASSERT_TRUE(WaitTransactionEnd(first.GetTransactionId()));
    ASSERT_EQ(MemoryText("helperLoaded"), "loaded");

    Helper again(pAssets, &fake);
    again.SetMessageOwnerObject(pStage);
    again.SetMemoryFilesList({MemoryFile("helperLoaded", "loaded.bin")});
    ASSERT_TRUE(again.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(WaitNotice(again, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE));
    EXPECT_EQ(fake.Requested(), std::vector<std::string>{"loaded.bin"});
    pRoot->RemoveStage(pStage);
}

// A busy assets manager is asked again every 300 ms until the helper's transaction can start.
TEST_F(CachedAssetsLoadingHelperTest, BusyManagerIsRetriedEvery300Ms)
{
    int64_t llOther = 0;
    ASSERT_EQ(pAssets->StartTransaction(llOther), libzarn::CAssetsManager::AR_OK);
    fake.SetAnswer("busy.bin", Contents("after the wait"));
    Helper helper(pAssets, &fake);
    helper.SetMemoryFilesList({MemoryFile("helperBusy", "busy.bin")});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(helper.IsLoadingInProgress());
    EXPECT_FALSE(helper.StartEnqueueAssetsByCachedFileService());
    // Another helper waiting the same way gives up on an abort: its retry is gone.
    Helper aborted(pAssets, &fake);
    aborted.SetMemoryFilesList({MemoryFile("helperBusyAborted", "busy.bin")});
    ASSERT_TRUE(aborted.StartEnqueueAssetsByCachedFileService());
    EXPECT_TRUE(aborted.AbortLoadingProcess());
    spJuggler->AdvanceTime(300);
    EXPECT_LE(helper.GetTransactionId(), 0) << "still busy at the first retry";
    pAssets->CancelTransaction(llOther);
    spJuggler->AdvanceTime(299);
    EXPECT_LE(helper.GetTransactionId(), 0);
    spJuggler->AdvanceTime(1);
    const int64_t llTransaction = helper.GetTransactionId();
    ASSERT_GT(llTransaction, 0);
    EXPECT_TRUE(WaitTransactionEnd(llTransaction));
    EXPECT_EQ(MemoryText("helperBusy"), "after the wait");
    spJuggler->AdvanceTime(600);
    EXPECT_EQ(aborted.GetTransactionId(), -1);
    EXPECT_EQ(MemoryText("helperBusyAborted"), "<missing>");
}

// Auto-confirm: after the manager's end of the helper's transaction the id is 0, 108207 is sent, and "complete" is
// dispatched on the helper 17 ms later.
TEST_F(CachedAssetsLoadingHelperTest, AutoConfirmSendsItsOwnNoticeThenTheEvent)
{
    fake.SetAnswer("auto.bin", Contents("auto"));
    Helper helper(pAssets, &fake);
    helper.SetAutoConfirmTransactionMode(true);
    std::atomic<int> nComplete{0};
    auto spListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_COMPLETE,
                                                      [&](libzarn::IEvent*) { ++nComplete; });
    helper.AddEventListener(spListener);
    helper.SetMemoryFilesList({MemoryFile("helperAuto", "auto.bin")});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    ASSERT_TRUE(WaitNotice(helper, Helper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED));
    EXPECT_EQ(helper.GetTransactionId(), 0);
    EXPECT_FALSE(helper.IsLoadingInProgress());
    EXPECT_EQ(MemoryText("helperAuto"), "auto");
    spJuggler->AdvanceTime(16);
    EXPECT_EQ(nComplete, 0);
    spJuggler->AdvanceTime(1);
    EXPECT_EQ(nComplete, 1);
}

// An answer that was already on its way when the pass was aborted does not count in the next pass.
TEST_F(CachedAssetsLoadingHelperTest, AbortDropsALateAnswerOfThePass)
{
    fake.SetMode(Mode::HELD);
    fake.SetAnswer("old.bin", Contents("old"));
    fake.SetAnswer("new.bin", Contents("new"));
    Helper helper(pAssets, &fake);
    helper.SetMemoryFilesList({MemoryFile("helperOld", "old.bin")});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    std::vector<Fake::SRequest> vecOld = fake.TakeHeld();
    ASSERT_EQ(vecOld.size(), 1u);
    // A worker holding the callback already, as the service's does between its lookup and its call.
    auto spOldCallback = vecOld[0].wpCallback.lock();
    ASSERT_TRUE(helper.AbortLoadingProcess());
    EXPECT_FALSE(helper.AbortLoadingProcess());
    EXPECT_FALSE(helper.IsLoadingInProgress());

    helper.SetMemoryFilesList({MemoryFile("helperNew", "new.bin"), MemoryFile("helperNew2", "new.bin")});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    std::vector<Fake::SRequest> vecNew = fake.TakeHeld();
    ASSERT_EQ(vecNew.size(), 2u);
    fake.Answer(vecOld[0]);
    // The same late answer naming a key where a key of the new pass now lies (an address used again).
    Fake::SRequest reused = vecOld[0];
    reused.pUserData = vecNew[0].pUserData;
    fake.Answer(reused);
    fake.Answer(vecNew[0]);
    EXPECT_LE(helper.GetTransactionId(), 0) << "the old answer counted in the new pass";
    fake.Answer(vecNew[1]);
    const int64_t llTransaction = helper.GetTransactionId();
    ASSERT_GT(llTransaction, 0);
    EXPECT_TRUE(WaitTransactionEnd(llTransaction));
    EXPECT_EQ(MemoryText("helperNew"), "new");
    EXPECT_EQ(MemoryText("helperNew2"), "new");
    EXPECT_EQ(MemoryText("helperOld"), "<missing>");
}

// An owner that goes while its helper loads is told nothing, and nothing else is either.
TEST_F(CachedAssetsLoadingHelperTest, OwnerGoneMeanwhileGetsNothing)
{
    fake.SetMode(Mode::HELD);
    libzarn::IStage* pStage = pRoot->CreateWindowStage();
    Helper helper(pAssets, &fake);
    helper.SetMessageOwnerObject(pStage);
    helper.SetMemoryFilesList({MemoryFile("helperOrphan", "orphan.bin")});
    ASSERT_TRUE(helper.StartEnqueueAssetsByCachedFileService());
    pRoot->RemoveStage(pStage);
    fake.AnswerHeldOnWorker();
    fake.JoinWorkers();
    EXPECT_FALSE(helper.IsLoadingInProgress());
    spRecorder->WaitUntil([](const auto&) { return false; }, 100ms);
    EXPECT_EQ(NoticesOf(&helper), 0u);
}

// Helpers destroyed while a worker answers them: no answer reaches a helper that went (checked by the sanitizers).
TEST_F(CachedAssetsLoadingHelperTest, DestroyedWhileAnswersArrive)
{
    fake.SetMode(Mode::HELD);
    fake.SetAnswer("race.bin", Contents("race"));
    for (int i = 0; i < 40; ++i) {
        auto spHelper = std::make_unique<Helper>(pAssets, &fake);
        spHelper->SetMemoryFilesList({MemoryFile("helperRace" + std::to_string(i), "race.bin"),
                                      MemoryFile("helperRaceB" + std::to_string(i), "race.bin")});
        ASSERT_TRUE(spHelper->StartEnqueueAssetsByCachedFileService());
        fake.AnswerHeldOnWorker();
        if (i % 2)
            std::this_thread::yield();
        spHelper.reset();
    }
    fake.JoinWorkers();
    // The manager is free again once the transactions that did start have ended.
    for (int i = 0; i < 200; ++i) {
        int64_t llProbe = 0;
        if (pAssets->StartTransaction(llProbe) == libzarn::CAssetsManager::AR_OK) {
            pAssets->CancelTransaction(llProbe);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "the assets manager stayed busy";
}

// A helper released after the application is gone (a control outliving it) never touches the gone assets manager
// (checked by the sanitizers: as written its destructor removed its listeners from the freed manager).
TEST(CachedAssetsLoadingHelperShutdownTest, AHelperOutlivingTheApplicationLeavesItsGoneManagerAlone)
{
    Fake fake;
    fake.SetMode(Mode::HELD);
    auto upFramework = std::make_unique<ktvpokertest::CHeadlessFramework>();
    ASSERT_TRUE(upFramework->IsUp());
    auto upHelper = std::make_unique<Helper>();
    auto upOwnManager = std::make_unique<Helper>(libzarn::CBoss::GetInstance()->GetSharedAssetsManager(), &fake);
    for (Helper* pHelper : {upHelper.get(), upOwnManager.get()}) {
        pHelper->SetMemoryFilesList({MemoryFile("helperOutlives", "outlives.bin")});
        pHelper->StartEnqueueAssetsByCachedFileService();
    }
    upFramework.reset();
    EXPECT_EQ(libzarn::CBoss::GetExistingInstance(), nullptr);
    upHelper.reset();
    upOwnManager.reset();
    EXPECT_EQ(libzarn::CBoss::GetExistingInstance(), nullptr) << "releasing a helper made a new application";
    fake.AnswerHeldOnWorker();
    fake.JoinWorkers();
}

} // namespace
} // namespace ktvpokerlib
