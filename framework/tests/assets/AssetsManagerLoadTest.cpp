// The assets manager's loads: threads and non-threaded frames, progress, completion and cancellation announced
// once, pause and resume, the upload outcomes in the client log, and the lookups, on the in-memory test driver
// with PNG files written at run time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/assets/support/CTempFolder.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::CTextureAtlas;
using libzarn::IEvent;
using libzarn::ITexture;
using libzarn::TSize;
using libzarn::test::CImageFixtures;
using libzarn::test::CRecordingWindowsHost;
using libzarn::test::CTempFolder;
using libzarn::test::CTestTexture;
using libzarn::test::CTestVideoDriver;
using libzarn::test::SPngDescription;
using String = TKtvString<char>;

// Records the client-log lines.
class CLoadPeer : public CAssetsManager {
public:
    // The threads stop before this class's part of the object goes, since they call its log.
    ~CLoadPeer() override
    {
        // Abort comes first, so that the join waits for loads already told to stop and not for a
        // whole queue to run out.
        Abort();
        JoinLoaderThreads();
        StopNotificationThread();
    }
    std::vector<std::string> Lines()
    {
        // Returns a copy made under the lock, so a test can sort and compare the lines while the
        // manager's threads may still add more.
        std::lock_guard<std::mutex> lock(m_mutexLines);
        return m_vecLines;
    }
    int32_t TextureUses(const String& strKey) { return m_mapTextures[strKey].second; }
    bool HasMipmaps(const String& strKey) { return m_mapTextures.count(strKey) != 0; }
    int64_t Transaction() { return CurrentTransaction(); }
    // Polls the pause and abort state as a busy loader would, so that other pollers meet a contended state.
    bool PollStop() { return IsPausing() || IsAborting(); }
    size_t TexturesRegistered()
    {
        // Takes the manager's own texture lock, because loader threads may be registering textures
        // while a test asks for the count.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        return m_mapTextures.size();
    }

protected:
    // Keeps the line in memory for Lines(). It has a mutex of its own since the manager's threads
    // call it while the test thread may be reading.
    void WriteToExternalLog(const char* pszText) override
    {
        std::lock_guard<std::mutex> lock(m_mutexLines);
        m_vecLines.emplace_back(pszText);
    }

private:
    std::mutex m_mutexLines;
    std::vector<std::string> m_vecLines;
};

std::shared_ptr<ITexture> TestTexture(int nSize = 16)
{
    // The default edge of 16 covers the atlas regions used with it: the second one starts at x = 4
    // and is 4 wide, so it ends at 8.
    return std::make_shared<CTestTexture>(TSize<int>(nSize, nSize), std::vector<std::vector<unsigned char>>{{0}},
                                          false, false, false);
}

CKtvBlob Blob(const std::string& strText)
{
    CKtvBlob blob;
    // Copies exactly the characters of the text, without a terminating zero.
    blob.m_vecData.assign(strText.begin(), strText.end());
    return blob;
}

class AssetsManagerLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.Init(&m_driver));
        // Empties the host's list, so that WaitForEnd sees only what the test's own load
        // announces.
        m_host.TakeBroadcasts();
    }
    // Writes a square PNG into the temporary folder and returns its path. Tests that queue it with
    // an empty id find it later by the file name without extension: Png("b0.png") becomes "b0".
    String Png(const std::string& strName, int nSize = 8)
    {
        SPngDescription desc;
        desc.width = nSize;
        desc.height = nSize;
        desc.colorType = 6;
        return CImageFixtures::WriteFile(m_folder.Path(strName), CImageFixtures::MakePng(desc)).c_str();
    }
    String Text(const std::string& strName, const std::string& strText)
    {
        const CKtvBlob blob = Blob(strText);
        return CImageFixtures::WriteFile(m_folder.Path(strName), {blob.m_vecData.begin(), blob.m_vecData.end()})
            .c_str();
    }
    int64_t Start()
    {
        int64_t llID = 0;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one. After a failure the test goes on with whatever id it got.
        EXPECT_EQ(m_manager.StartTransaction(llID), CAssetsManager::AR_OK);
        return llID;
    }
    // The announcements (message id, transaction) seen until one arrives or a generous limit passes.
    std::vector<std::pair<int, int64_t>> WaitForEnd(size_t nCount = 1)
    {
        // The limit turns a load that never ends into a failed size check in the caller instead of
        // a test that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // TakeBroadcasts removes what it returns, so each batch is gathered in m_vecSeen until
            // enough have come.
            for (const auto& [nID, payload] : m_host.TakeBroadcasts())
                m_vecSeen.emplace_back(nID, payload.AsInt64());
            // Both conditions are needed: the announcements must have arrived and the manager must
            // have stopped loading, so that a caller can inspect the result or start another load.
            if (m_vecSeen.size() >= nCount && !m_manager.IsInProgress())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Anything announced twice shows up within a short while.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const auto& [nID, payload] : m_host.TakeBroadcasts())
            m_vecSeen.emplace_back(nID, payload.AsInt64());
        // Hands the list out and leaves the member empty, so that a test calling this once per
        // round does not count earlier rounds again.
        return std::exchange(m_vecSeen, {});
    }

    // The order of the members matters: they are destroyed in reverse, so the manager stops its
    // threads while the host, the folder and the driver still exist.
    CRecordingWindowsHost m_host;
    CTempFolder m_folder;
    // The limit of 256 lies above the other images of these tests and below the 512 one that must
    // fail to upload.
    CTestVideoDriver m_driver{CTestVideoDriver::TEST_DRIVER_TYPE, 256};
    CLoadPeer m_manager;
    std::vector<std::pair<int, int64_t>> m_vecSeen;
};

TEST_F(AssetsManagerLoadTest, TenRecordsReportProgressThenOneThenComplete)
{
    const int64_t llID = Start();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(m_manager.EnqueueBitmap(llID, Png("b" + std::to_string(i) + ".png"), "", "", true),
                  CAssetsManager::AR_QUEUED);
    // The progress callback may run on a loader thread, hence the lock around the vector and the
    // atomic counter.
    std::mutex mutex;
    std::vector<float> vecProgress;
    // Stays at -1 if 1.0 is never reported. The 0 expected below therefore proves two things: the
    // callback saw 1.0, and no broadcast was waiting at that moment.
    std::atomic<int> nBroadcastsAtOne{-1};
    ASSERT_EQ(m_manager.LoadQueue(llID,
                                  [&](float f) {
                                      std::lock_guard<std::mutex> lock(mutex);
                                      vecProgress.push_back(f);
                                      // If the completion had been announced too early, it would
                                      // be taken out here; the count would not be 0 and WaitForEnd
                                      // would miss it.
                                      if (f == 1.0f)
                                          nBroadcastsAtOne = static_cast<int>(m_host.TakeBroadcasts().size());
                                  }),
              CAssetsManager::AR_QUEUED);
    const auto seen = WaitForEnd();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(static_cast<int>(libzarn::ZRM_ASSETS_LOAD_COMPLETED), llID));
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(vecProgress.empty());
    EXPECT_EQ(vecProgress.back(), 1.0f);
    EXPECT_EQ(nBroadcastsAtOne, 0) << "1.0 comes before 4099";
    // Writing i + 1 < size() leaves the last value, 1.0, out of the check below one and avoids the
    // unsigned wrap that size() - 1 gives on an empty vector.
    for (size_t i = 0; i + 1 < vecProgress.size(); ++i) {
        EXPECT_LT(vecProgress[i], 0.999f);
        EXPECT_LE(vecProgress[i], vecProgress[i + 1]);
    }
    EXPECT_EQ(vecProgress.size(), 10u) << "nine steps below 1, then 1.0 once";
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(m_manager.IsBitmapExist("b" + std::to_string(i)));
    EXPECT_EQ(m_manager.Transaction(), 0);
}

TEST_F(AssetsManagerLoadTest, EveryFileMissingStillCompletes)
{
    const int64_t llID = Start();
    std::vector<String> vecPaths;
    for (int i = 0; i < 3; ++i)
        vecPaths.push_back(Png("t" + std::to_string(i) + ".png"));
    // One file serves as a bitmap and as a memory file, so together with the three textures five
    // records of three kinds are queued.
    const String strSound = Png("s.png");
    for (const String& strPath : vecPaths)
        ASSERT_EQ(m_manager.EnqueueTexture(llID, strPath, "", "", true, false, false), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.EnqueueBitmap(llID, strSound, "", "", true), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.EnqueueMemoryFile(llID, strSound, "", "", true), CAssetsManager::AR_QUEUED);
    // The files exist while they are queued and are removed before the load starts, so the failure
    // falls to the loaders and not to the enqueue calls.
    for (const String& strPath : vecPaths)
        std::filesystem::remove(strPath.c_str());
    std::filesystem::remove(strSound.c_str());
    // An empty progress callback is accepted; the load runs without reporting.
    ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    const auto seen = WaitForEnd();
    ASSERT_EQ(seen.size(), 1u);
    // A record that cannot be read still counts as dealt with, otherwise the transaction would
    // never end. The message is "completed", so a caller has to look the assets up to learn which
    // are there.
    EXPECT_EQ(seen[0].first, libzarn::ZRM_ASSETS_LOAD_COMPLETED);
    EXPECT_EQ(m_manager.GetTexture("t0"), nullptr);
    EXPECT_EQ(m_manager.GetMemoryFile("s"), nullptr);
    EXPECT_TRUE(m_manager.Lines().empty()) << "decode failures do not reach the client log";
}

TEST_F(AssetsManagerLoadTest, UploadOutcomesInTheClientLog)
{
    const String strAtlasImage = Png("atlas.png", 16);
    const String strGoodXml = Text("good.xml", R"(<TextureAtlas><SubTexture name="r" x="0" y="0" width="4" height="4"/></TextureAtlas>)");
    // Two ways for an atlas description to be useless: this one is well-formed XML with another
    // root, the next is cut off. Both leave no atlas, but only the cut-off one produces a log
    // line.
    const String strOtherXml = Text("other.xml", "<Other/>");
    const String strBrokenXml = Text("broken.xml", "<TextureAtlas");
    const String strBroken2Image = Png("atlas2.png", 16);
    const String strBroken3Image = Png("atlas3.png", 16);
    // 512 is over the fixture driver's 256, so the file decodes but no GPU texture can be made
    // from it.
    const String strTooBig = Png("big.png", 512);
    const int64_t llID = Start();
    ASSERT_EQ(m_manager.EnqueueTexture(llID, Png("plain.png"), "", "ui", false, false, false),
              CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.EnqueueTextureAtlas(llID, strAtlasImage, strGoodXml, "at", "", true, false, false),
              CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.EnqueueTextureAtlas(llID, strBroken2Image, strOtherXml, "at2", "", true, false, false),
              CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.EnqueueTextureAtlas(llID, strBroken3Image, strBrokenXml, "at3", "", true, false, false),
              CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.EnqueueTexture(llID, strTooBig, "", "", false, false, false), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(WaitForEnd().size(), 1u);
    const std::string strID = std::to_string(llID);
    std::vector<std::string> lines = m_manager.Lines();
    // The lines may arrive in any order, so they are sorted. The expected list is compared as
    // written and must itself stay in ascending order: "[A" before "[C", then "Can't", "Texture
    // Atlas", "Texture plain".
    std::sort(lines.begin(), lines.end());
    const std::vector<std::string> expected = {
        "[AssetsManager] Can't create GPU texture from file " + std::string(strTooBig.c_str()),
        "[CASsetsManager] Can't load Texture Atlas XML " + std::string(strBrokenXml.c_str()),
        // The atlas, its one region and the step hold the texture.
        "[CASsetsManager] Texture Atlas at successfully loaded. TrnId: " + strID + ", uc: 3",
        "[CASsetsManager] Texture plain.png successfully loaded. TrnId: " + strID + ", uc: 2",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_NE(m_manager.GetTexture("plain"), nullptr);
    EXPECT_NE(m_manager.GetTextureAtlas("at"), nullptr);
    EXPECT_EQ(m_manager.GetTextureAtlas(strAtlasImage), nullptr) << "atlases are found by id only";
    // Five records give four lines: the atlas with the foreign root is dropped without a word and
    // shows only as a failed lookup.
    EXPECT_EQ(m_manager.GetTextureAtlas("at2"), nullptr);
    EXPECT_EQ(m_manager.GetTexture(strBroken2Image), nullptr) << "an atlas's texture is never a plain texture";
    EXPECT_NE(m_manager.GetTexture("r"), nullptr) << "a region of a loaded atlas";
}

TEST_F(AssetsManagerLoadTest, AMissingMipmapLevelLeavesAPlainTextureCountedOnce)
{
    const int64_t llID = Start();
    // The middle path is named but never written, so the chain of 8, missing and 2 has a gap at
    // its second level.
    const std::vector<String> levels{Png("m0.png", 8), m_folder.Path("m1.png").c_str(), Png("m2.png", 2)};
    ASSERT_EQ(m_manager.EnqueueTexture(llID, levels, "", "", true, false, true), CAssetsManager::AR_QUEUED);
    std::vector<float> vecProgress;
    ASSERT_EQ(m_manager.LoadQueue(llID, [&](float f) { vecProgress.push_back(f); }), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(WaitForEnd().size(), 1u);
    EXPECT_NE(m_manager.GetTexture("m0"), nullptr);
    // The three files belong to one record, so progress goes to 1.0 in a single step, not in
    // thirds, and the missing level adds no report of its own.
    EXPECT_EQ(vecProgress, std::vector<float>{1.0f});
}

TEST_F(AssetsManagerLoadTest, GetTexturePrecedence)
{
    auto spPlain = TestTexture();
    // Two 4x4 regions side by side: "r" will share its id with a plain texture, while "s" stays
    // reachable through the atlas alone.
    auto spAtlas = std::make_shared<CTextureAtlas>(
        TestTexture(), Blob(R"(<TextureAtlas><SubTexture name="r" x="0" y="0" width="4" height="4"/>)"
                            R"(<SubTexture name="s" x="4" y="0" width="4" height="4"/></TextureAtlas>)"));
    m_manager.AddTextureAtlas("atlas", spAtlas, "");
    ASSERT_NE(m_manager.GetTexture("r"), nullptr);
    EXPECT_NE(m_manager.GetTexture("r"), spPlain);
    // Adding a plain texture under a region's id hides the region without touching the atlas, so
    // "s" is still found afterwards.
    m_manager.AddTexture("r", spPlain, "");
    EXPECT_EQ(m_manager.GetTexture("r"), spPlain) << "a plain texture wins over a region";
    EXPECT_NE(m_manager.GetTexture("s"), nullptr);
    EXPECT_EQ(m_manager.GetTexture(""), nullptr);
    EXPECT_EQ(m_manager.GetTexture("none"), nullptr);
}

TEST_F(AssetsManagerLoadTest, NonThreadedLoadCompletesOnItsExactFrame)
{
    // The mode has to be chosen before the load, as a change during one is refused. The steps then
    // run inside OnNextFrameEvent on the test's thread, so the progress vector needs no lock.
    ASSERT_TRUE(m_manager.SetNonThreadedMode(true));
    const int64_t llID = Start();
    ASSERT_EQ(m_manager.EnqueueTexture(llID, Png("n.png"), "", "", true, false, false), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.EnqueueBitmap(llID, Png("nb.png"), "", "", true), CAssetsManager::AR_QUEUED);
    std::vector<float> vecProgress;
    ASSERT_EQ(m_manager.LoadQueue(llID, [&](float f) { vecProgress.push_back(f); }), CAssetsManager::AR_QUEUED);
    EXPECT_FALSE(m_manager.SetNonThreadedMode(false)) << "the mode stays during a load";
    // Two frames for the texture, one for the bitmap, one per kind to close it, then the completion.
    const int nExpectedFrame = 2 + 1 + 2 + 1;
    int nFrame = 0;
    CKtvBlob late;
    late.m_vecData.assign(4, 1);
    // Taking the broadcasts in the condition consumes the completion, so WaitForEnd is not used
    // here. The cap of 50 ends the loop if nothing is ever announced.
    while (m_host.TakeBroadcasts().empty() && nFrame < 50) {
        ++nFrame;
        // The record is queued before the third step runs, while the load is still open. One more
        // bitmap costs one more frame, hence 6 + 1 = 7 below.
        if (nFrame == 3) { // a buffer record joins the running bitmap load and is waited for
            ASSERT_EQ(m_manager.EnqueueBitmap(llID, late, "late", "", true), CAssetsManager::AR_QUEUED);
        }
        m_manager.OnNextFrameEvent(nullptr);
    }
    EXPECT_EQ(nFrame, nExpectedFrame + 1);
    ASSERT_FALSE(vecProgress.empty());
    EXPECT_EQ(vecProgress.back(), 1.0f);
    // The late record raises the total in mid-load, and 1.0 must still be reported once, not once
    // for the old total and again for the new one.
    EXPECT_EQ(std::count(vecProgress.begin(), vecProgress.end(), 1.0f), 1);
    EXPECT_NE(m_manager.GetTexture("n"), nullptr);
}

TEST_F(AssetsManagerLoadTest, PauseStopsTheLoadAndResumeCompletesIt)
{
    m_manager.ResumeActivities(); // without a pause: nothing
    const int64_t llID = Start();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(m_manager.EnqueueTexture(llID, Png("p" + std::to_string(i) + ".png", 32), "", "", true, false,
                                           false),
                  CAssetsManager::AR_QUEUED);
    // Pausing before LoadQueue leaves no moment in which a fast loader could finish a texture
    // first.
    m_manager.PauseActivities();
    ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    // A second start of the same transaction is turned away while the first is under way, even
    // though that one is paused.
    EXPECT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_BUSY);
    // Gives a load that ignored the pause time to show itself through a broadcast.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_host.TakeBroadcasts().empty()) << "nothing is announced while paused";
    EXPECT_TRUE(m_manager.IsInProgress());
    EXPECT_TRUE(m_manager.IsActiveTransaction(llID));
    m_manager.ResumeActivities();
    const auto seen = WaitForEnd();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(static_cast<int>(libzarn::ZRM_ASSETS_LOAD_COMPLETED), llID));
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(m_manager.GetTexture("p" + std::to_string(i)), nullptr) << i;
}

// Pollers of the pause meet each other: none may take a contended pause for "running". Paused before the start,
// the load neither uploads nor ends until the resume, and then completes once.
TEST_F(AssetsManagerLoadTest, APausedLoadStaysPausedWhileOthersPollThePause)
{
    // The count before the first round includes the dummy texture from Init, so later counts are
    // taken relative to it.
    const size_t nBefore = m_manager.TexturesRegistered();
    for (int nRound = 0; nRound < 20; ++nRound) {
        const int64_t llID = Start();
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(m_manager.EnqueueTexture(llID, Png("q" + std::to_string(nRound) + "_" + std::to_string(i) +
                                                             ".png"),
                                               "", "", true, false, false),
                      CAssetsManager::AR_QUEUED);
        m_manager.PauseActivities();
        std::atomic<bool> bStop{false};
        std::vector<std::thread> pollers;
        // The pollers spin without sleeping, from before the start of the load until after its
        // end, to keep the pause state contended throughout.
        for (int t = 0; t < 3; ++t)
            pollers.emplace_back([&] {
                while (!bStop)
                    m_manager.PollStop();
            });
        ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(m_manager.IsInProgress()) << "round " << nRound;
        // In round 2, for example, the eight textures of rounds 0 and 1 are there while paused,
        // and twelve after the resume.
        EXPECT_EQ(m_manager.TexturesRegistered(), nBefore + 4 * static_cast<size_t>(nRound))
            << "nothing is loaded while paused, round " << nRound;
        m_manager.ResumeActivities();
        const auto seen = WaitForEnd();
        // The pollers are stopped and joined before the next ASSERT, because a return that
        // destroys a joinable std::thread terminates the program.
        bStop = true;
        for (std::thread& poller : pollers)
            poller.join();
        ASSERT_EQ(seen.size(), 1u) << "round " << nRound;
        EXPECT_EQ(seen[0], std::make_pair(static_cast<int>(libzarn::ZRM_ASSETS_LOAD_COMPLETED), llID));
        ASSERT_EQ(m_manager.TexturesRegistered(), nBefore + 4 * static_cast<size_t>(nRound + 1)) << nRound;
    }
}

TEST_F(AssetsManagerLoadTest, AListenerMayStartTheNextLoadOnCompletion)
{
    int64_t llNext = 0;
    // Atomic because the listener may run on another thread. The starting value remains if the
    // listener never runs, so the comparison with AR_OK fails then.
    std::atomic<uint32_t> nNextStart{0xFFFFFFFF};
    auto spListener = CEventListener::Create(CEvent::EVENT_COMPLETE, [&](IEvent*) {
        // Starts a transaction on the first completion only, from inside the dispatch: the
        // finished transaction must already be closed by then, or the start would be refused.
        if (llNext == 0)
            nNextStart = m_manager.StartTransaction(llNext);
    });
    m_manager.AddEventListener(spListener);
    const int64_t llID = Start();
    ASSERT_EQ(m_manager.EnqueueBitmap(llID, Png("x.png"), "", "", true), CAssetsManager::AR_QUEUED);
    // A second kind of asset makes two loads finish. The later one must not take the transaction
    // just opened by the listener for its own and announce that as completed.
    ASSERT_EQ(m_manager.EnqueueMemoryFile(llID, Png("y.png"), "", "", true), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    const auto seen = WaitForEnd();
    ASSERT_EQ(seen.size(), 1u) << "two kinds finishing announce once, never for the next transaction";
    EXPECT_EQ(nNextStart, CAssetsManager::AR_OK);
    // Nothing was queued or loaded under the new id, so it is still open at the end.
    EXPECT_TRUE(m_manager.IsActiveTransaction(llNext));
}

// Three threads queue while a fourth loads and a fifth cancels: each transaction ends with exactly one word.
TEST_F(AssetsManagerLoadTest, RacingQueueLoadAndCancelAnnounceOncePerTransaction)
{
    // One small file serves all rounds; it is only read, so the threads can share it.
    const String strFile = Png("r.png", 2);
    std::vector<int64_t> vecIDs;
    for (int nRound = 0; nRound < 1000; ++nRound) {
        int64_t llID = 0;
        // One transaction can be open at a time, so the start is refused until the previous
        // round's has been closed. The loop gives up its time slice and tries again.
        while (m_manager.StartTransaction(llID) != CAssetsManager::AR_OK)
            std::this_thread::yield();
        vecIDs.push_back(llID);
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t) {
            // t is captured by value because the loop changes it while the threads run. llID can
            // be captured by reference, as all threads are joined before the round ends.
            threads.emplace_back([&, t] {
                CKtvBlob data;
                data.m_vecData.assign(8, static_cast<unsigned char>(t));
                // The results are ignored on purpose: the load or the cancel may close the
                // transaction first, and a refused record is then a valid outcome.
                m_manager.EnqueueBitmap(llID, data, "b" + std::to_string(t), "", true);
                m_manager.EnqueueMemoryFile(llID, strFile, "m" + std::to_string(t), "", true);
            });
        }
        threads.emplace_back([&] { m_manager.LoadQueue(llID, {}); });
        threads.emplace_back([&] {
            // Odd rounds delay the cancel a little, which varies the order in which load and
            // cancel reach the manager.
            if (nRound % 2)
                std::this_thread::yield();
            m_manager.CancelTransaction(llID);
        });
        for (std::thread& thread : threads)
            thread.join();
    }
    // Expects one announcement per round, 1000 in all, gathered from the whole run since nothing
    // was taken from the host in between.
    const auto seen = WaitForEnd(vecIDs.size());
    std::map<int64_t, int> counts;
    for (const auto& [nMessage, llID] : seen) {
        EXPECT_TRUE(nMessage == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nMessage == libzarn::ZRM_ASSETS_LOAD_CANCELED);
        ++counts[llID];
    }
    // Looking up an id that was never announced inserts a 0 and fails the comparison; an id
    // announced twice shows as 2.
    for (int64_t llID : vecIDs)
        EXPECT_EQ(counts[llID], 1) << "transaction " << llID;
    // Covers the opposite case: an announcement with an id that no round started would add an
    // extra key to the map.
    EXPECT_EQ(counts.size(), vecIDs.size());
}

} // namespace
