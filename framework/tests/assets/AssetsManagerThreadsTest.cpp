// The assets manager's threads driven through their races one step at a time: an image loader that holds a decode
// on a gate, a driver that holds a call, listeners that queue and load while the manager restarts its threads.
// Aborting empties the load's queues; pause, cancel and resume leave a working manager; a resume never holds the
// operation lock while it waits for a listener; a record that joins a load late is loaded before its completion;
// a driver goes only once no removal run is inside it; an abort with uploads queued runs none of them, and the next
// load uploads each file once, in queue order.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CBitmap.h"
#include "framework/assets/IBitmapLoader.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CGate.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/assets/support/CTempFolder.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CBitmap;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::IBitmap;
using libzarn::IEvent;
using libzarn::ITexture;
using libzarn::TSize;
using libzarn::test::CGate;
using libzarn::test::CImageFixtures;
using libzarn::test::CRecordingWindowsHost;
using libzarn::test::CTempFolder;
using libzarn::test::CTestTexture;
using libzarn::test::CTestVideoDriver;
using libzarn::test::SPngDescription;
using String = TKtvString<char>;

constexpr auto kBudget = std::chrono::seconds(30);

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kBudget;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Decodes files named *.hold into 4x4 bitmaps, each only once its gate is open; tells when a decode waits there.
class CHoldingLoader : public libzarn::IBitmapLoader {
public:
    CHoldingLoader(CGate& gate, CGate& entered) : m_gate(gate), m_entered(entered) {}
    bool IsALoadableFileExtension(const String& strPath) const override
    {
        return strPath.size() > 5 && strPath.substr(strPath.size() - 5) == ".hold";
    }
    bool IsALoadableFileFormat(const String&) const override { return false; }
    bool IsALoadableFileFormat(CKtvFile*) const override { return false; }
    bool IsALoadableDataFormat(const CKtvBlob&) const override { return false; }
    IBitmap* LoadImage(const String&) const override
    {
        m_entered.Open();
        m_gate.Wait();
        return new CBitmap(libzarn::ECF_A8R8G8B8, TSize<int>(4, 4));
    }
    IBitmap* LoadImage(CKtvFile*) const override { return nullptr; }
    IBitmap* LoadImage(const CKtvBlob&) const override { return nullptr; }

private:
    CGate& m_gate;
    CGate& m_entered;
};

// Holds a texture handed to its garbage by a chosen thread until released, and notes every call made into it
// after it was declared gone.
class CHoldingDriver : public CTestVideoDriver {
public:
    CHoldingDriver() : CTestVideoDriver(TEST_DRIVER_TYPE, 256) {}
    void GarbageTexture(const std::shared_ptr<ITexture>& spTexture) override
    {
        Hold();
        CTestVideoDriver::GarbageTexture(spTexture);
    }
    void GarbageTexture(std::shared_ptr<ITexture>&& spTexture) override
    {
        Hold();
        CTestVideoDriver::GarbageTexture(std::move(spTexture));
    }
    bool MakeVideoDriverCurrent() override
    {
        Note();
        return CTestVideoDriver::MakeVideoDriverCurrent();
    }
    void ResetVideoDriverCurrent() override
    {
        Note();
        CTestVideoDriver::ResetVideoDriverCurrent();
    }

    // Notes each uploaded width; with m_bHoldUpload set, holds the first upload until m_uploadRelease opens.
    std::shared_ptr<ITexture> CreateDeviceDependentTexture(const std::shared_ptr<IBitmap>& spBitmap, bool bSmoothing,
                                                           bool bRepeat, bool bMipmaps, bool bFlag) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutexWidths);
            m_vecUploadedWidths.push_back(static_cast<unsigned int>(spBitmap->GetDimension().width));
        }
        if (m_bHoldUpload.exchange(false)) {
            m_uploadEntered.Open();
            m_uploadRelease.Wait();
        }
        return CTestVideoDriver::CreateDeviceDependentTexture(spBitmap, bSmoothing, bRepeat, bMipmaps, bFlag);
    }
    std::vector<unsigned int> TakeUploadedWidths()
    {
        std::lock_guard<std::mutex> lock(m_mutexWidths);
        return std::exchange(m_vecUploadedWidths, {});
    }

    std::atomic<bool> m_bHoldUpload{false};
    CGate m_uploadEntered;
    CGate m_uploadRelease;
    std::atomic<std::thread::id> m_holdOn{};
    CGate m_entered;
    CGate m_release;
    std::atomic<bool> m_bGone{false};
    std::atomic<int> m_nCallsWhileGone{0};

private:
    std::mutex m_mutexWidths;
    std::vector<unsigned int> m_vecUploadedWidths;
    void Note()
    {
        if (m_bGone)
            ++m_nCallsWhileGone;
    }
    void Hold()
    {
        Note();
        if (std::this_thread::get_id() == m_holdOn.load()) {
            m_entered.Open();
            m_release.Wait();
        }
        Note();
    }
};

class CThreadsPeer : public CAssetsManager {
public:
    ~CThreadsPeer() override
    {
        Abort();
        JoinLoaderThreads();
        StopNotificationThread();
    }
    // Offers *.hold files to a gated loader before the real ones.
    void AddHoldingLoader(CGate& gate, CGate& entered)
    {
        m_vecBitmapLoaders.insert(m_vecBitmapLoaders.begin(), std::make_unique<CHoldingLoader>(gate, entered));
    }
    size_t Queued()
    {
        size_t nCount = 0;
        auto add = [&nCount](std::mutex& mutex, const auto& queue) {
            std::lock_guard<std::mutex> lock(mutex);
            nCount += queue.size();
        };
        add(m_mutexQueueTexturesLoad, m_queueTexturesLoad);
        add(m_mutexQueueTexturesUpload, m_queueTexturesUpload);
        add(m_mutexQueueBitmaps, m_queueBitmaps);
        add(m_mutexQueueMemoryFiles, m_queueMemoryFiles);
        return nCount;
    }
    size_t UploadsQueued()
    {
        std::lock_guard<std::mutex> lock(m_mutexQueueTexturesUpload);
        return m_queueTexturesUpload.size();
    }
    bool Pausing() const { return IsPausing(); }
    bool Aborting() const { return IsAborting(); }
    bool BitmapsLoading() const { return m_bBitmapsLoading; }
    bool NotificationThreadRunning()
    {
        std::lock_guard<std::mutex> lock(m_mutexNotifications);
        return m_bNotificationThreadRunning;
    }
    void RunDelayedRemovals() { ProceedQueueItemRemove(); }
};

class AssetsManagerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.Init(&m_driver));
        m_manager.AddHoldingLoader(m_gate, m_entered);
        m_host.TakeBroadcasts();
    }
    void TearDown() override { m_gate.Open(); }
    String Png(const std::string& strName)
    {
        return CImageFixtures::WriteFile(m_folder.Path(strName), PngBytes()).c_str();
    }
    String Held(const std::string& strName)
    {
        return CImageFixtures::WriteFile(m_folder.Path(strName + ".hold"), {0}).c_str();
    }
    // A square PNG of the given side, so that its upload tells which file it was.
    String SizedPng(const std::string& strName, int nSide)
    {
        SPngDescription desc;
        desc.width = desc.height = nSide;
        desc.colorType = 6;
        return CImageFixtures::WriteFile(m_folder.Path(strName), CImageFixtures::MakePng(desc)).c_str();
    }
    static libzarn::test::Bytes PngBytes()
    {
        SPngDescription desc;
        desc.width = 2;
        desc.height = 2;
        desc.colorType = 6;
        return CImageFixtures::MakePng(desc);
    }
    static CKtvBlob PngBlob()
    {
        const libzarn::test::Bytes bytes = PngBytes();
        CKtvBlob blob;
        blob.m_vecData.assign(bytes.begin(), bytes.end());
        return blob;
    }
    int64_t Start()
    {
        int64_t llID = 0;
        EXPECT_EQ(m_manager.StartTransaction(llID), CAssetsManager::AR_OK);
        return llID;
    }
    // The announcement of the transaction, waited for.
    bool WaitForAnnouncement(int nMessage, int64_t llID)
    {
        return WaitUntil([&] {
            for (const auto& [nSeen, payload] : m_host.TakeBroadcasts())
                m_vecSeen.emplace_back(nSeen, payload.AsInt64());
            for (const auto& seen : m_vecSeen)
                if (seen == std::make_pair(nMessage, llID))
                    return true;
            return false;
        });
    }
    // One bitmap file loaded in a transaction of its own, announced as complete.
    void ExpectALoadCompletes(const std::string& strName)
    {
        const int64_t llID = Start();
        ASSERT_EQ(m_manager.EnqueueBitmap(llID, Png(strName + ".png"), "", "", true), CAssetsManager::AR_QUEUED);
        ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
        EXPECT_TRUE(WaitForAnnouncement(libzarn::ZRM_ASSETS_LOAD_COMPLETED, llID));
        EXPECT_TRUE(m_manager.IsBitmapExist(strName.c_str()));
    }

    CRecordingWindowsHost m_host;
    CTempFolder m_folder;
    CHoldingDriver m_driver;
    CGate m_gate;
    CGate m_entered;
    CThreadsPeer m_manager;
    std::vector<std::pair<int, int64_t>> m_vecSeen;
};

// An abort in the middle of a large load leaves none of its records queued, whichever thread works the queues, so
// the next transaction queues the same files again.
TEST_F(AssetsManagerThreadsTest, AnAbortedLoadLeavesItsQueuesEmpty)
{
    constexpr int kFiles = 400;
    std::vector<String> vecPaths;
    for (int i = 0; i < kFiles; ++i)
        vecPaths.push_back(Png("f" + std::to_string(i) + ".png"));
    const String strHeldTexture = Held("t");
    const String strHeldBitmap = Held("b");
    for (const bool bThreaded : {true, false}) {
        SCOPED_TRACE(bThreaded ? "threaded" : "non-threaded");
        ASSERT_TRUE(m_manager.SetNonThreadedMode(!bThreaded));
        const int64_t llID = Start();
        // Each threaded loader stops at its first record until the abort is under way.
        ASSERT_EQ(m_manager.EnqueueTexture(llID, strHeldTexture, "", "", true, false, false),
                  CAssetsManager::AR_QUEUED);
        ASSERT_EQ(m_manager.EnqueueBitmap(llID, strHeldBitmap, "", "", true), CAssetsManager::AR_QUEUED);
        for (const String& strPath : vecPaths) {
            ASSERT_EQ(m_manager.EnqueueTexture(llID, strPath, "", "", true, false, false), CAssetsManager::AR_QUEUED);
            ASSERT_EQ(m_manager.EnqueueBitmap(llID, strPath, "", "", true), CAssetsManager::AR_QUEUED);
            ASSERT_EQ(m_manager.EnqueueMemoryFile(llID, strPath, "", "", true), CAssetsManager::AR_QUEUED);
        }
        ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
        if (bThreaded) {
            ASSERT_TRUE(m_entered.Wait());
            std::thread aborter([&] { m_manager.Abort(); });
            EXPECT_TRUE(WaitUntil([&] { return m_manager.Aborting(); }));
            m_gate.Open();
            aborter.join();
        } else {
            m_gate.Open();
            for (int nFrame = 0; nFrame < 5; ++nFrame)
                m_manager.OnNextFrameEvent(nullptr);
            m_manager.Abort();
        }
        EXPECT_TRUE(WaitForAnnouncement(libzarn::ZRM_ASSETS_LOAD_CANCELED, llID));
        EXPECT_FALSE(m_manager.IsInProgress());
        EXPECT_EQ(m_manager.Queued(), 0u);
        const int64_t llNext = Start();
        const String& strLast = vecPaths.back();
        EXPECT_EQ(m_manager.EnqueueTexture(llNext, strLast, "", "", true, false, false), CAssetsManager::AR_QUEUED);
        EXPECT_EQ(m_manager.EnqueueBitmap(llNext, strLast, "", "", true), CAssetsManager::AR_QUEUED);
        // Memory files are read without a decoder, so nothing holds their loader: on a slow machine it may have
        // read the last one before the abort, which then counts a use of it instead of queueing it again.
        const uint32_t uMemory = m_manager.EnqueueMemoryFile(llNext, strLast, "", "", true);
        EXPECT_TRUE(uMemory == CAssetsManager::AR_QUEUED || (bThreaded && uMemory == CAssetsManager::AR_USE_COUNTED))
            << uMemory;
        ASSERT_EQ(m_manager.LoadQueue(llNext, {}), CAssetsManager::AR_QUEUED);
        for (int nFrame = 0; !bThreaded && nFrame < 10; ++nFrame)
            m_manager.OnNextFrameEvent(nullptr);
        EXPECT_TRUE(WaitForAnnouncement(libzarn::ZRM_ASSETS_LOAD_COMPLETED, llNext));
        m_manager.RemoveAll();
    }
}

// A pause whose transaction (open, or loading) is cancelled before the resume: the resume still ends the pause and
// brings the notification thread back, and the next load runs to its end.
TEST_F(AssetsManagerThreadsTest, PauseCancelResumeLeavesAWorkingManager)
{
    m_gate.Open();
    for (const bool bLoading : {false, true}) {
        SCOPED_TRACE(bLoading ? "a load paused" : "a transaction open");
        const int64_t llID = Start();
        m_manager.PauseActivities();
        if (bLoading) {
            ASSERT_EQ(m_manager.EnqueueBitmap(llID, Png("paused.png"), "", "", true), CAssetsManager::AR_QUEUED);
            ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
        }
        ASSERT_EQ(m_manager.CancelTransaction(llID), CAssetsManager::AR_OK);
        m_manager.ResumeActivities();
        EXPECT_FALSE(m_manager.Pausing());
        EXPECT_TRUE(m_manager.NotificationThreadRunning());
        int64_t llNext = 0;
        EXPECT_EQ(m_manager.StartTransaction(llNext), CAssetsManager::AR_OK);
        ASSERT_EQ(m_manager.CancelTransaction(llNext), CAssetsManager::AR_OK);
        ExpectALoadCompletes(bLoading ? "after_load" : "after_open");
    }
}

// A resume waits for the notification thread, whose "complete" listener queues and loads the next transaction:
// the resume must not hold what those calls take while it waits.
TEST_F(AssetsManagerThreadsTest, ResumeWaitsForAListenerThatQueuesWithoutHoldingItsLocks)
{
    m_gate.Open();
    const String strNext = Png("next.png");
    int64_t llNext = 0;
    CGate listening;
    CGate proceed;
    std::atomic<uint32_t> nQueued{0};
    std::atomic<uint32_t> nLoaded{0};
    auto spListener = CEventListener::Create(CEvent::EVENT_COMPLETE, [&](IEvent*) {
        if (llNext != 0)
            return;
        // The next transaction is open, so the pause below takes hold.
        m_manager.StartTransaction(llNext);
        listening.Open();
        proceed.Wait();
        nQueued = m_manager.EnqueueBitmap(llNext, strNext, "", "", true);
        nLoaded = m_manager.LoadQueue(llNext, {});
    });
    m_manager.AddEventListener(spListener);
    const int64_t llID = Start();
    ASSERT_EQ(m_manager.EnqueueBitmap(llID, Png("first.png"), "", "", true), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    ASSERT_TRUE(listening.Wait());
    m_manager.PauseActivities();
    ASSERT_TRUE(m_manager.Pausing());
    CGate resumed;
    std::thread resumer([&] {
        m_manager.ResumeActivities();
        resumed.Open();
    });
    // The resume has ended the pause and goes on to wait for the notification thread, still in the listener.
    EXPECT_TRUE(WaitUntil([&] { return !m_manager.Pausing(); }));
    proceed.Open();
    if (!resumed.Wait()) {
        ADD_FAILURE() << "the resume and the listener wait for each other";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    resumer.join();
    EXPECT_EQ(nQueued, CAssetsManager::AR_QUEUED);
    EXPECT_EQ(nLoaded, CAssetsManager::AR_QUEUED);
    EXPECT_TRUE(WaitForAnnouncement(libzarn::ZRM_ASSETS_LOAD_COMPLETED, llNext));
    EXPECT_TRUE(m_manager.IsBitmapExist("next"));
}

// A buffer record queued after its kind's loader has finished, while the load goes on (threaded: a texture is
// held in its decoder; non-threaded: between the frame that closes bitmaps and the completion), is loaded before
// the completion is announced.
TEST_F(AssetsManagerThreadsTest, ARecordJoiningTheLoadLateIsLoadedBeforeTheCompletion)
{
    for (const bool bThreaded : {true, false}) {
        SCOPED_TRACE(bThreaded ? "threaded" : "non-threaded");
        ASSERT_TRUE(m_manager.SetNonThreadedMode(!bThreaded));
        const std::string strLate = bThreaded ? "late_t" : "late_n";
        std::atomic<bool> bLateAtCompletion{false}, bCompletionHeard{false};
        auto spListener = CEventListener::Create(CEvent::EVENT_COMPLETE, [&](IEvent*) {
            bLateAtCompletion = m_manager.IsBitmapExist(strLate.c_str());
            bCompletionHeard = true;
        });
        m_manager.AddEventListener(spListener);
        const int64_t llID = Start();
        const std::string strSuffix = bThreaded ? "t" : "n";
        ASSERT_EQ(m_manager.EnqueueTexture(llID, bThreaded ? Held("held") : Png("tex_n.png"), "", "", true, false,
                                           false),
                  CAssetsManager::AR_QUEUED);
        ASSERT_EQ(m_manager.EnqueueBitmap(llID, Png("early_" + strSuffix + ".png"), "", "", true),
                  CAssetsManager::AR_QUEUED);
        ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
        if (bThreaded) {
            ASSERT_TRUE(m_entered.Wait());
            ASSERT_TRUE(WaitUntil([&] { return !m_manager.BitmapsLoading(); }));
        } else {
            // Decode and upload the texture, close textures, load the bitmap, close bitmaps.
            for (int nFrame = 0; nFrame < 5; ++nFrame)
                m_manager.OnNextFrameEvent(nullptr);
            ASSERT_FALSE(m_manager.BitmapsLoading());
            ASSERT_TRUE(m_manager.IsActiveTransaction(llID)) << "not announced yet";
        }
        CKtvBlob late = PngBlob();
        EXPECT_EQ(m_manager.EnqueueBitmap(llID, late, strLate.c_str(), "", true), CAssetsManager::AR_QUEUED);
        m_gate.Open();
        if (!bThreaded) {
            for (int nFrame = 0; nFrame < 10 && m_manager.IsActiveTransaction(llID); ++nFrame)
                m_manager.OnNextFrameEvent(nullptr);
        }
        ASSERT_TRUE(WaitForAnnouncement(libzarn::ZRM_ASSETS_LOAD_COMPLETED, llID));
        // The event follows the broadcast: its listener has run once it says so.
        ASSERT_TRUE(WaitUntil([&] { return bCompletionHeard.load(); }));
        EXPECT_TRUE(bLateAtCompletion);
        const int64_t llNext = Start();
        CKtvBlob again = PngBlob();
        EXPECT_EQ(m_manager.EnqueueBitmap(llNext, again, strLate.c_str(), "", true), CAssetsManager::AR_USE_COUNTED)
            << "loaded, not left waiting in the queue";
        ASSERT_EQ(m_manager.CancelTransaction(llNext), CAssetsManager::AR_OK);
        m_manager.RemoveEventListener(spListener);
    }
}

// The driver's destruction comes while a delayed-removal run is handing it a texture: it waits for the run, and a
// run after it makes no driver call.
TEST_F(AssetsManagerThreadsTest, TheDriverGoesOnlyOnceNoRemovalRunIsInsideIt)
{
    m_gate.Open();
    ASSERT_TRUE(m_manager.AddTexture("t", std::make_shared<CTestTexture>(TSize<int>(2, 2),
                                                                          std::vector<std::vector<unsigned char>>{},
                                                                          false, false, false),
                                     ""));
    m_manager.RemoveTexture("t", false);
    CGate destroyed;
    std::thread run([&] {
        m_driver.m_holdOn = std::this_thread::get_id();
        m_manager.RunDelayedRemovals();
    });
    ASSERT_TRUE(m_driver.m_entered.Wait());
    std::thread destroyer([&] {
        // As the driver's destructor does; the driver is gone once it has said so.
        m_driver.DispatchEventWith(CEvent::EVENT_DESTROY, false, nullptr);
        m_driver.m_bGone = true;
        destroyed.Open();
    });
    // Nothing can end the wait for the run but the run: the destruction is still waiting after a while.
    EXPECT_FALSE(destroyed.Wait(std::chrono::milliseconds(200))) << "the driver went while a run was inside it";
    m_driver.m_release.Open();
    run.join();
    destroyer.join();
    EXPECT_EQ(m_driver.m_nCallsWhileGone, 0);
    EXPECT_FALSE(m_manager.IsInitialized());

    ASSERT_TRUE(m_manager.AddTexture("u", std::make_shared<CTestTexture>(TSize<int>(2, 2),
                                                                          std::vector<std::vector<unsigned char>>{},
                                                                          false, false, false),
                                     ""));
    m_manager.RemoveTexture("u", false);
    m_manager.RunDelayedRemovals();
    EXPECT_EQ(m_driver.m_nCallsWhileGone, 0) << "a run after the driver's end makes no driver call";
}

// An abort while the upload thread is inside one upload with the rest decoded and queued: none of the queued
// uploads runs, the one under way ends, and the next load of the same files uploads each missing one once, in
// queue order, on the thread kept from the load before.
TEST_F(AssetsManagerThreadsTest, AnAbortWithUploadsQueuedRunsNoneAndTheNextLoadUploadsEachOnceInOrder)
{
    m_gate.Open();
    constexpr int kFiles = 12;
    std::vector<String> vecPaths;
    for (int i = 0; i < kFiles; ++i)
        vecPaths.push_back(SizedPng("s" + std::to_string(i) + ".png", i + 1));
    m_driver.TakeUploadedWidths(); // what the set-up uploaded
    m_driver.m_bHoldUpload = true;
    const int64_t llID = Start();
    for (const String& strPath : vecPaths)
        ASSERT_EQ(m_manager.EnqueueTexture(llID, strPath, "", "", true, false, false), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    ASSERT_TRUE(m_driver.m_uploadEntered.Wait());
    ASSERT_TRUE(WaitUntil([&] { return m_manager.UploadsQueued() == kFiles - 1; })) << m_manager.UploadsQueued();
    std::thread aborter([&] { m_manager.Abort(); });
    EXPECT_TRUE(WaitUntil([&] { return m_manager.Aborting(); }));
    m_driver.m_uploadRelease.Open();
    aborter.join();
    EXPECT_TRUE(WaitForAnnouncement(libzarn::ZRM_ASSETS_LOAD_CANCELED, llID));
    EXPECT_EQ(m_driver.TakeUploadedWidths(), std::vector<unsigned int>{1}) << "a queued upload ran after the abort";
    EXPECT_EQ(m_manager.Queued(), 0u);

    const int64_t llNext = Start();
    std::vector<unsigned int> vecExpected;
    for (int i = 0; i < kFiles; ++i) {
        const uint32_t uResult = m_manager.EnqueueTexture(llNext, vecPaths[i], "", "", true, false, false);
        // The upload under way at the abort may have been kept; every other file is queued again.
        if (i == 0 && uResult == CAssetsManager::AR_USE_COUNTED)
            continue;
        EXPECT_EQ(uResult, CAssetsManager::AR_QUEUED) << i;
        vecExpected.push_back(static_cast<unsigned int>(i + 1));
    }
    ASSERT_EQ(m_manager.LoadQueue(llNext, {}), CAssetsManager::AR_QUEUED);
    ASSERT_TRUE(WaitForAnnouncement(libzarn::ZRM_ASSETS_LOAD_COMPLETED, llNext));
    EXPECT_EQ(m_driver.TakeUploadedWidths(), vecExpected);
    for (const String& strPath : vecPaths)
        EXPECT_NE(m_manager.GetTexture(strPath), nullptr) << strPath.c_str();
}

} // namespace
