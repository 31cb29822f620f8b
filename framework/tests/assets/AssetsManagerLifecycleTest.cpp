// The assets manager's lifecycle on the in-memory test driver: Init, the dummy texture, Abort, the per-frame step
// of non-threaded mode, the driver's destruction and the destructor.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/ITexture.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::IEvent;
using libzarn::ITexture;
using libzarn::TSize;
using libzarn::test::CTestTexture;
using libzarn::test::CTestVideoDriver;

// Counts the textures handed to its garbage.
class CGarbageCountingDriver : public CTestVideoDriver {
public:
    // The size limit goes straight to the base driver. One test passes 0 to get a driver that
    // cannot make a texture; the others keep 64, ample for their 2x2 textures.
    explicit CGarbageCountingDriver(int nMaxTextureSize = 64) : CTestVideoDriver(TEST_DRIVER_TYPE, nMaxTextureSize) {}
    // Both overloads raise the same counter before passing the texture on, so a test sees the
    // total whether the manager hands a texture over by copy or by move. What is counted is
    // hand-overs, not distinct textures.
    void GarbageTexture(const std::shared_ptr<ITexture>& spTexture) override
    {
        ++m_nGarbage;
        CTestVideoDriver::GarbageTexture(spTexture);
    }
    void GarbageTexture(std::shared_ptr<ITexture>&& spTexture) override
    {
        ++m_nGarbage;
        CTestVideoDriver::GarbageTexture(std::move(spTexture));
    }
    // Atomic, so that an increment from another thread would not race with the test's read.
    std::atomic<int> m_nGarbage{0};
};

// Reaches the store and the load state that the transactions and the loaders set in the running system.
class CAssetsManagerPeer : public CAssetsManager {
public:
    // Looks the id up with find, so asking for an unknown id adds no entry. On a miss the result
    // is empty and *pnUses keeps the caller's value; on a hit it receives the second half of the
    // stored pair, the use count.
    std::shared_ptr<ITexture> Texture(const char* pszID, int32_t* pnUses = nullptr)
    {
        const auto it = m_mapTextures.find(pszID);
        if (it == m_mapTextures.end())
            return {};
        if (pnUses)
            *pnUses = it->second.second;
        return it->second.first;
    }
    size_t TextureCount() const { return m_mapTextures.size(); }
    size_t GroupCount() const { return m_mapTextureGroups.size(); }
    // Tells a texture filed under a named group from one in the global group, which has no entry
    // in this map.
    bool HasGroupEntry(const char* pszID) const { return m_mapTextureFileToGroup.count(pszID) != 0; }
    // Sets the id alone and touches neither queue nor load flags, which gives the state "open but
    // loading nothing" without going through the manager's own start.
    void OpenTransaction(int64_t llID) { m_llCurrentTransactionID = llID; }
    int64_t Transaction() const { return m_llCurrentTransactionID; }
    // Raises the flag without starting a thread, so a test can put the manager into a loading
    // state that ends only when the manager itself clears it.
    void SetSoundsLoading() { m_bSoundsLoading = true; }
    void SetTexturesLoading() { m_bTexturesLoading = true; }
    void SetNonThreaded() { m_bNonThreadedMode = true; }
    // The two counters the manager keeps for a load; equal values describe a load with no item
    // left to wait for.
    void SetItems(uint64_t llTotal, uint64_t llDone)
    {
        m_llItemsTotal = llTotal;
        m_llItemsDone = llDone;
    }
};

// Records the transaction id of each "complete" and "canceled" the manager dispatches.
struct SEventLog {
    explicit SEventLog(CAssetsManager& manager)
    {
        // One listener per event type. Each lambda keeps its own pszType for the entry and the
        // address of this log, so the log must not be copied or moved while the manager holds the
        // listeners.
        for (const char* pszType : {CEvent::EVENT_COMPLETE, CEvent::EVENT_CANCELED}) {
            auto spListener = CEventListener::Create(pszType, [this, pszType](IEvent* pEvent) {
                // The event's user data must point to an int64_t. The value is copied at once, so
                // the entry does not depend on how long the sender's variable lives.
                entries.push_back({pszType, *static_cast<int64_t*>(pEvent->GetUserData())});
            });
            manager.AddEventListener(spListener);
            listeners.push_back(spListener);
        }
    }
    struct SEntry {
        std::string strType;
        int64_t llTransaction;
    };
    std::vector<SEntry> entries;
    std::vector<std::shared_ptr<CEventListener>> listeners;
};

TEST(AssetsManagerLifecycleTest, InitBindsOneDriverAndRegistersTheDummyTexture)
{
    CGarbageCountingDriver driver, other;
    CAssetsManagerPeer manager;
    // A null driver is refused and leaves the manager unbound, which is why the next Init can
    // still succeed. The second driver is then refused because one is already bound.
    EXPECT_FALSE(manager.Init(nullptr));
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(manager.Init(&driver));
    EXPECT_FALSE(manager.Init(&other));
    EXPECT_TRUE(manager.IsInitialized());

    // Starts at 0, so the 1 expected below can only come from the stored entry.
    int32_t nUses = 0;
    std::shared_ptr<ITexture> spDummy = manager.Texture(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID, &nUses);
    ASSERT_NE(spDummy, nullptr);
    EXPECT_EQ(nUses, 1);
    EXPECT_EQ(manager.TextureCount(), 1u);
    EXPECT_FALSE(manager.HasGroupEntry(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID)) << "the global group";
    EXPECT_EQ(manager.GroupCount(), 0u);
}

TEST(AssetsManagerLifecycleTest, ADriverThatCannotMakeTheDummyTextureStillBinds)
{
    // With a maximum size of 0 not even the dummy can be created. Init still returns true, so its
    // success does not prove that the dummy texture exists: a lookup can give null.
    CGarbageCountingDriver driver(0);
    CAssetsManagerPeer manager;
    EXPECT_TRUE(manager.Init(&driver));
    EXPECT_EQ(manager.Texture(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID), nullptr);
}

TEST(AssetsManagerLifecycleTest, AddTextureReplacesIntoTheGarbageAndKeepsGroupsByExactName)
{
    CGarbageCountingDriver driver;
    CAssetsManagerPeer manager;
    ASSERT_TRUE(manager.Init(&driver));
    // Two small textures without pixel data; the test compares pointers and counts hand-overs, so
    // their content does not matter.
    auto spFirst = std::make_shared<CTestTexture>(TSize<int>(2, 2), std::vector<std::vector<unsigned char>>{}, false,
                                                  false, false);
    auto spSecond = std::make_shared<CTestTexture>(TSize<int>(2, 2), std::vector<std::vector<unsigned char>>{}, false,
                                                   false, false);
    EXPECT_TRUE(manager.AddTexture("ok", spFirst, "Lobby"));
    // The group names differ only in case, and the count of 2 shows that they are compared
    // exactly.
    EXPECT_TRUE(manager.AddTexture("ok2", spSecond, "lobby"));
    EXPECT_EQ(manager.GroupCount(), 2u);
    // Same id and group with another texture: the entry is replaced, and spSecond is now stored
    // under both "ok" and "ok2".
    EXPECT_TRUE(manager.AddTexture("ok", spSecond, "Lobby"));
    EXPECT_EQ(manager.Texture("ok"), spSecond);
    // The replaced texture is not destroyed on the spot: it reaches the driver's garbage with the next release.
    EXPECT_EQ(manager.RemoveAll(), 3);
    // Traced: the dummy once, spSecond twice because two ids held it, and spFirst from the earlier
    // replacement, 1 + 2 + 1 = 4.
    EXPECT_EQ(driver.m_nGarbage, 4) << "the dummy, both registered and the replaced one";
}

TEST(AssetsManagerLifecycleTest, AbortAnnouncesOnlyWhatIsOpenOrLoading)
{
    CGarbageCountingDriver driver;
    CAssetsManagerPeer manager;
    ASSERT_TRUE(manager.Init(&driver));
    SEventLog log(manager);

    manager.Abort();
    EXPECT_TRUE(log.entries.empty()) << "idle, no transaction";

    manager.OpenTransaction(5);
    EXPECT_FALSE(manager.IsInProgress()) << "an open transaction loads nothing";
    manager.Abort();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].strType, CEvent::EVENT_CANCELED);
    EXPECT_EQ(log.entries[0].llTransaction, 5);
    // Abort sets the id back to 0, and that keeps the next Abort silent.
    EXPECT_EQ(manager.Transaction(), 0);
    manager.Abort();
    EXPECT_EQ(log.entries.size(), 1u);

    // A load whose transaction was already closed stops without a second word about it.
    manager.SetSoundsLoading();
    EXPECT_TRUE(manager.IsInProgress());
    manager.Abort();
    // The flag is cleared even though no transaction is open; the log stays at one entry because
    // there is no id to announce.
    EXPECT_FALSE(manager.IsInProgress());
    EXPECT_EQ(log.entries.size(), 1u);
    // Open and loading at once still gives one "canceled", not one for the transaction and another
    // for the load.
    manager.OpenTransaction(6);
    manager.SetSoundsLoading();
    manager.Abort();
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].llTransaction, 6);
}

TEST(AssetsManagerLifecycleTest, NonThreadedStepClosesOneKindPerFrameThenCompletes)
{
    CGarbageCountingDriver driver;
    CAssetsManagerPeer manager;
    ASSERT_TRUE(manager.Init(&driver));
    SEventLog log(manager);
    manager.OpenTransaction(9);
    // One item of one is done while the texture flag is still up: the work has ended, but the kind
    // has not been closed yet.
    manager.SetTexturesLoading();
    manager.SetItems(1, 1);

    // Outside non-threaded mode the step changes nothing.
    manager.OnNextFrameEvent(nullptr);
    EXPECT_TRUE(manager.IsInProgress());
    EXPECT_TRUE(log.entries.empty());

    manager.SetNonThreaded();
    // The first frame in this mode only clears the texture flag. The second finds nothing loading
    // but a transaction open, sends "complete" and resets the id to 0, so the third has nothing to
    // announce.
    manager.OnNextFrameEvent(nullptr);
    EXPECT_FALSE(manager.IsInProgress());
    EXPECT_TRUE(log.entries.empty()) << "closing a kind takes its own frame";
    manager.OnNextFrameEvent(nullptr);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].strType, CEvent::EVENT_COMPLETE);
    EXPECT_EQ(log.entries[0].llTransaction, 9);
    EXPECT_EQ(manager.Transaction(), 0);
    manager.OnNextFrameEvent(nullptr);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST(AssetsManagerLifecycleTest, DriverDestructionAbortsAndHandsEveryTextureToTheDriver)
{
    CGarbageCountingDriver driver;
    CAssetsManagerPeer manager;
    ASSERT_TRUE(manager.Init(&driver));
    auto spTexture = std::make_shared<CTestTexture>(TSize<int>(2, 2), std::vector<std::vector<unsigned char>>{}, false,
                                                    false, false);
    manager.AddTexture("table", spTexture, "tables");
    SEventLog log(manager);
    manager.OpenTransaction(3);
    manager.SetTexturesLoading();

    // Sends the destroy event by hand while the driver object stays alive, so its garbage counter
    // can still be read afterwards.
    driver.DispatchEventWith(CEvent::EVENT_DESTROY, false, nullptr);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].strType, CEvent::EVENT_CANCELED);
    EXPECT_EQ(manager.TextureCount(), 0u);
    // The two are the dummy made by Init and "table".
    EXPECT_EQ(driver.m_nGarbage, 2);
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_FALSE(manager.IsInProgress());
    // The listener went with the driver: a second announcement reaches nobody.
    driver.DispatchEventWith(CEvent::EVENT_DESTROY, false, nullptr);
    EXPECT_EQ(log.entries.size(), 1u);

    // Nothing forbids binding a new driver afterwards.
    CGarbageCountingDriver next;
    EXPECT_TRUE(manager.Init(&next));
    EXPECT_NE(manager.Texture(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID), nullptr);
}

TEST(AssetsManagerLifecycleTest, ProgressIsReadOnOneThreadWhileAnotherAborts)
{
    CGarbageCountingDriver driver;
    CAssetsManagerPeer manager;
    ASSERT_TRUE(manager.Init(&driver));
    std::atomic<bool> bStop{false};
    // The reader discards the answer: what is exercised is reading the load state while the main
    // thread changes it. The value is checked once, after both are done.
    std::thread reader([&] {
        while (!bStop)
            (void)manager.IsInProgress();
    });
    // Each round raises a load flag and lets Abort clear it; the many rounds give the two threads
    // a good chance to overlap.
    for (int i = 0; i < 500; ++i) {
        manager.SetSoundsLoading();
        manager.Abort();
    }
    // Must come before the join, since the reader leaves its loop only on this flag and the join
    // would otherwise wait forever.
    bStop = true;
    reader.join();
    EXPECT_FALSE(manager.IsInProgress());
}

} // namespace
