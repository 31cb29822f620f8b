// The assets manager's loads on threads kept from load to load: the decodes of one load after another, and of a
// load after an abort, run on the kept decoders and load every file; a manager ending while its decode is held
// waits for it, and the next manager decodes on the same threads; the uploads follow the queue whichever decoder
// ends first; two managers loading at once never wait for each other; a manager living in a static that still
// loads at the process's end lets the process end.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CBitmap.h"
#include "framework/assets/IBitmapLoader.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/tests/assets/support/CGate.h"
#include "framework/tests/assets/support/CTempFolder.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CBitmap;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::IBitmap;
using libzarn::IEvent;
using libzarn::TSize;
using libzarn::test::CGate;
using libzarn::test::CTempFolder;
using libzarn::test::CTestVideoDriver;
using String = TKtvString<char>;

// Decodes files named *.rec into bitmaps as wide as the number after the name's "_" (4 without one) and notes the
// kernel id of each decode's thread (never reused while the process runs, unlike a thread object's id); a file whose
// name starts with "held" waits for its gate first, one starting with "bad" fails.
class CRecordingLoader : public libzarn::IBitmapLoader {
public:
    explicit CRecordingLoader(CGate& gate) : m_gate(gate) {}
    bool IsALoadableFileExtension(const String& strPath) const override
    {
        return strPath.size() > 4 && strPath.substr(strPath.size() - 4) == ".rec";
    }
    bool IsALoadableFileFormat(const String&) const override { return false; }
    bool IsALoadableFileFormat(CKtvFile*) const override { return false; }
    bool IsALoadableDataFormat(const CKtvBlob&) const override { return false; }
    IBitmap* LoadImage(const String& strPath) const override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecThreads.push_back(::gettid());
        }
        const std::string strName = std::filesystem::path(strPath.c_str()).stem().string();
        if (strName.rfind("held", 0) == 0) {
            m_entered.Open();
            m_gate.Wait();
        }
        if (strName.rfind("bad", 0) == 0)
            return nullptr;
        const size_t nMark = strName.rfind('_');
        const int nWidth = nMark == std::string::npos ? 4 : std::stoi(strName.substr(nMark + 1));
        return new CBitmap(libzarn::ECF_A8R8G8B8, TSize<int>(nWidth, 4));
    }
    IBitmap* LoadImage(CKtvFile*) const override { return nullptr; }
    IBitmap* LoadImage(const CKtvBlob&) const override { return nullptr; }
    std::vector<pid_t> TakeThreads() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_vecThreads, {});
    }
    size_t Decodes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecThreads.size();
    }
    mutable CGate m_entered;

private:
    CGate& m_gate;
    mutable std::mutex m_mutex;
    mutable std::vector<pid_t> m_vecThreads;
};

// The test driver, noting the width of each upload in turn.
class CWidthsDriver : public CTestVideoDriver {
public:
    CWidthsDriver() : CTestVideoDriver(TEST_DRIVER_TYPE, 64) {}
    std::shared_ptr<libzarn::ITexture> CreateDeviceDependentTexture(const std::shared_ptr<IBitmap>& spBitmap,
                                                                    bool bSmoothing, bool bRepeat, bool bMipmaps,
                                                                    bool bFlag) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecWidths.push_back(spBitmap->GetDimension().width);
        }
        return CTestVideoDriver::CreateDeviceDependentTexture(spBitmap, bSmoothing, bRepeat, bMipmaps, bFlag);
    }
    std::vector<int> TakeWidths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_vecWidths, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_vecWidths;
};

// The kernel ids of the threads that decoded, over every load.
using ThreadSet = std::set<pid_t>;
void Note(ThreadSet& threads, const std::vector<pid_t>& vecThreads)
{
    threads.insert(vecThreads.begin(), vecThreads.end());
}
// No load decodes on more threads than the manager keeps for its decodes.
constexpr size_t kKeptDecoders = 2;

// A manager on the test driver with the recording loader first, that tells each load's end.
class CKeptPeer : public CAssetsManager {
public:
    explicit CKeptPeer(CGate& gate)
    {
        Init(&m_driver);
        auto upLoader = std::make_unique<CRecordingLoader>(gate);
        m_pLoader = upLoader.get();
        m_vecBitmapLoaders.insert(m_vecBitmapLoaders.begin(), std::move(upLoader));
        for (const char* pszEvent : {CEvent::EVENT_COMPLETE, CEvent::EVENT_CANCELED}) {
            m_vecListeners.push_back(CEventListener::Create(pszEvent, [this, pszEvent](IEvent*) {
                std::lock_guard<std::mutex> lock(m_mutexEnds);
                m_vecEnds.push_back(pszEvent);
                m_condEnds.notify_all();
            }));
            AddEventListener(m_vecListeners.back());
        }
    }
    ~CKeptPeer() override
    {
        Abort();
        JoinLoaderThreads();
        StopNotificationThread();
    }
    // Starts a load of the files.
    void Load(const std::vector<String>& vecPaths)
    {
        int64_t llID = 0;
        ASSERT_EQ(StartTransaction(llID), AR_OK);
        for (const String& strPath : vecPaths)
            ASSERT_EQ(EnqueueTexture(llID, strPath, "", "", true, false, false), AR_QUEUED) << strPath.c_str();
        ASSERT_EQ(LoadQueue(llID, {}), AR_QUEUED);
    }
    // The next load's end ("complete" or "canceled"), waited for; empty when none came.
    std::string WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutexEnds);
        if (!m_condEnds.wait_for(lock, std::chrono::seconds(30), [this] { return !m_vecEnds.empty(); }))
            return {};
        std::string strEnd = m_vecEnds.front();
        m_vecEnds.erase(m_vecEnds.begin());
        return strEnd;
    }
    size_t EndsSeen()
    {
        std::lock_guard<std::mutex> lock(m_mutexEnds);
        return m_vecEnds.size();
    }
    bool Aborting() const { return IsAborting(); }

    CWidthsDriver m_driver;
    CRecordingLoader* m_pLoader = nullptr;

private:
    std::vector<std::shared_ptr<CEventListener>> m_vecListeners;
    std::mutex m_mutexEnds;
    std::condition_variable m_condEnds;
    std::vector<std::string> m_vecEnds;
};

class AssetsManagerKeptThreadsTest : public ::testing::Test {
protected:
    void TearDown() override { m_gate.Open(); }
    std::vector<String> Files(const std::string& strPrefix, int nCount)
    {
        std::vector<String> vecPaths;
        for (int i = 0; i < nCount; ++i)
            vecPaths.push_back(File(strPrefix + std::to_string(i) + ".rec"));
        return vecPaths;
    }
    String File(const std::string& strName)
    {
        const std::string strPath = m_folder.Path(strName);
        std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
        std::fputc(0, pFile);
        std::fclose(pFile);
        return strPath.c_str();
    }
    static void ExpectAllLoaded(CKeptPeer& manager, const std::vector<String>& vecPaths)
    {
        for (const String& strPath : vecPaths)
            EXPECT_NE(manager.GetTexture(strPath), nullptr) << strPath.c_str();
    }

    CTempFolder m_folder;
    CGate m_gate;
};

TEST_F(AssetsManagerKeptThreadsTest, LoadsOneAfterAnotherAndAfterAnAbortDecodeOnTheKeptThreadsAndLoadEveryFile)
{
    CKeptPeer manager(m_gate);
    const std::vector<String> vecFirst = Files("a", 3), vecSecond = Files("b", 3), vecThird = Files("c", 3);
    ThreadSet threads;
    manager.Load(vecFirst);
    ASSERT_EQ(manager.WaitForEnd(), CEvent::EVENT_COMPLETE);
    Note(threads, manager.m_pLoader->TakeThreads());
    EXPECT_EQ(threads.count(::gettid()), 0u);
    manager.Load(vecSecond);
    ASSERT_EQ(manager.WaitForEnd(), CEvent::EVENT_COMPLETE);
    Note(threads, manager.m_pLoader->TakeThreads());

    // Aborted while its first decode is held.
    manager.Load({File("held.rec"), File("afterheld.rec")});
    ASSERT_TRUE(manager.m_pLoader->m_entered.Wait());
    std::thread aborter([&] { manager.Abort(); });
    while (!manager.Aborting())
        std::this_thread::yield();
    m_gate.Open();
    aborter.join();
    ASSERT_EQ(manager.WaitForEnd(), CEvent::EVENT_CANCELED);
    EXPECT_EQ(manager.GetTexture(File("afterheld.rec")), nullptr) << "a record of the aborted load was uploaded";
    Note(threads, manager.m_pLoader->TakeThreads());

    manager.Load(vecThird);
    ASSERT_EQ(manager.WaitForEnd(), CEvent::EVENT_COMPLETE);
    Note(threads, manager.m_pLoader->TakeThreads());
    EXPECT_LE(threads.size(), kKeptDecoders) << "the loads did not decode on the threads kept from the first";
    ExpectAllLoaded(manager, vecFirst);
    ExpectAllLoaded(manager, vecSecond);
    ExpectAllLoaded(manager, vecThird);
    EXPECT_EQ(manager.EndsSeen(), 0u) << "a load ended more than once";
}

TEST_F(AssetsManagerKeptThreadsTest, TheEndOfAManagerWhileItsDecodeIsHeldWaitsForItAndTheNextDecodesOnTheSameThreads)
{
    auto upManager = std::make_unique<CKeptPeer>(m_gate);
    upManager->Load({File("held.rec")});
    ASSERT_TRUE(upManager->m_pLoader->m_entered.Wait());
    ThreadSet threads;
    Note(threads, upManager->m_pLoader->TakeThreads());
    std::atomic<bool> bEnded{false};
    std::thread ender([&] {
        upManager.reset();
        bEnded = true;
    });
    // Time for an end that did not wait to get past its joins.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bEnded) << "the manager ended with its decode under way";
    m_gate.Open();
    ender.join();

    CKeptPeer next(m_gate);
    for (const char* pszPrefix : {"n", "m"}) {
        const std::vector<String> vecPaths = Files(pszPrefix, 4);
        next.Load(vecPaths);
        ASSERT_EQ(next.WaitForEnd(), CEvent::EVENT_COMPLETE);
        ExpectAllLoaded(next, vecPaths);
        Note(threads, next.m_pLoader->TakeThreads());
    }
    EXPECT_LE(threads.size(), kKeptDecoders) << "the next manager's loads did not decode on the kept threads";
}

// The first record's decode held while the other decoder decodes the rest, a failed one among them: nothing is
// uploaded before the first, then every decoded one in queue order.
TEST_F(AssetsManagerKeptThreadsTest, UploadsFollowTheQueueWhicheverDecoderEndsFirst)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one decoder on one core";
    CKeptPeer manager(m_gate);
    std::vector<String> vecPaths = {File("held_1.rec")};
    std::vector<int> vecExpected = {1};
    for (int i = 2; i <= 12; ++i) {
        vecPaths.push_back(File((i % 5 == 0 ? "bad_" : "w_") + std::to_string(i) + ".rec"));
        if (i % 5 != 0)
            vecExpected.push_back(i);
    }
    manager.m_driver.TakeWidths();
    manager.Load(vecPaths);
    ASSERT_TRUE(manager.m_pLoader->m_entered.Wait());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (manager.m_pLoader->Decodes() < vecPaths.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(manager.m_pLoader->Decodes(), vecPaths.size()) << "the second decoder did not go on alone";
    EXPECT_TRUE(manager.m_driver.TakeWidths().empty()) << "an upload went before the first record's";
    m_gate.Open();
    ASSERT_EQ(manager.WaitForEnd(), CEvent::EVENT_COMPLETE);
    EXPECT_EQ(manager.m_driver.TakeWidths(), vecExpected);
}

TEST_F(AssetsManagerKeptThreadsTest, TwoManagersLoadingAtOnceNeverWaitForEachOther)
{
    CKeptPeer held(m_gate), other(m_gate);
    held.Load({File("held.rec")});
    ASSERT_TRUE(held.m_pLoader->m_entered.Wait());
    const std::vector<String> vecPaths = Files("o", 3);
    other.Load(vecPaths);
    // The other's whole load ends while the first's decode is still held.
    ASSERT_EQ(other.WaitForEnd(), CEvent::EVENT_COMPLETE);
    ExpectAllLoaded(other, vecPaths);
    const std::vector<pid_t> vecHeld = held.m_pLoader->TakeThreads(), vecOther = other.m_pLoader->TakeThreads();
    ASSERT_EQ(vecHeld.size(), 1u);
    ASSERT_EQ(vecOther.size(), 3u);
    for (const pid_t tid : vecOther)
        EXPECT_NE(tid, vecHeld.front()) << "the other load decoded on the thread held by the first";
    m_gate.Open();
    ASSERT_EQ(held.WaitForEnd(), CEvent::EVENT_COMPLETE);
}

// A manager in a static, decoding at the process's end: the statics go in turn, the one that opens the gate first,
// then the manager, which ends its load on the threads kept for it, then its files.
struct SStaticLoad {
    struct SFolder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("ktv-kept-static-" + std::to_string(::getpid()));
        SFolder() { std::filesystem::create_directories(path); }
        ~SFolder() { std::filesystem::remove_all(path); }
    } folder;
    CGate gate;
    CKeptPeer manager{gate};
};
struct SOpener {
    CGate* pGate = nullptr;
    ~SOpener() { pGate->Open(); }
};

[[noreturn]] void ExitWhileAStaticManagerDecodes()
{
    static SStaticLoad load;
    std::vector<String> vecPaths;
    for (const char* pszName : {"held.rec", "s0.rec", "s1.rec", "s2.rec"}) {
        const std::filesystem::path path = load.folder.path / pszName;
        std::FILE* pFile = std::fopen(path.c_str(), "wb");
        std::fputc(0, pFile);
        std::fclose(pFile);
        vecPaths.push_back(path.c_str());
    }
    load.manager.Load(vecPaths);
    if (!load.manager.m_pLoader->m_entered.Wait())
        std::_Exit(2);
    static SOpener opener{&load.gate};
    std::exit(0);
}

TEST(AssetsManagerKeptThreadsExitTest, AManagerInAStaticStillLoadingAtTheProcesssEndLetsItEnd)
{
    const std::string strStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWhileAStaticManagerDecodes(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, strStyle);
}

} // namespace
