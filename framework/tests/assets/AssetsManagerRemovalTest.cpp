// The assets manager's removals on the in-memory test driver, with the delayed runs timed by a juggler the test
// advances by hand: the removal table of textures, atlases and memory files, delayed records served 300 ms later
// and kept when their transaction cannot start, group releases retried until a texture is free, a group's removal
// pending until its run ends, RemoveAll, and removals served by the notification thread once a load has started it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CBitmap.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/events/CEvent.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/render/support/CTestTexture.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace {

using libzarn::CAssetsManager;
using libzarn::CJuggler;
using libzarn::CTextureAtlas;
using libzarn::ITexture;
using libzarn::TSize;
using libzarn::test::CRecordingWindowsHost;
using libzarn::test::CTestTexture;
using libzarn::test::CTestVideoDriver;
using String = TKtvString<char>;

// Counts the textures handed to the driver's garbage, then passes them on. The counters are atomic
// because a texture can be handed over by the thread that advances the juggler or by the
// notification thread while the test's own thread is reading the count.
class CCountingDriver : public CTestVideoDriver {
public:
    CCountingDriver() : CTestVideoDriver(TEST_DRIVER_TYPE, 256) {}
    void GarbageTexture(const std::shared_ptr<ITexture>& spTexture) override
    {
        ++m_nGarbage;
        CTestVideoDriver::GarbageTexture(spTexture);
    }
    // The moved-in form is counted as well: a removal that gives up its last pointer would
    // otherwise go unseen and the exact counts expected below would fall short.
    void GarbageTexture(std::shared_ptr<ITexture>&& spTexture) override
    {
        ++m_nGarbage;
        CTestVideoDriver::GarbageTexture(std::move(spTexture));
    }
    void ResetVideoDriverCurrent() override
    {
        ++m_nCleanups;
        CTestVideoDriver::ResetVideoDriverCurrent();
    }
    std::atomic<int> m_nGarbage{0};
    std::atomic<int> m_nCleanups{0};
};

// Derives from the manager to reach its protected maps, locks and internal steps. The readers take
// a manager mutex before looking, since the render, message or notification threads of some tests
// change the same state meanwhile.
class CRemovalPeer : public CAssetsManager {
public:
    // The threads are ended here and not left to the base destructor: by the time that one runs,
    // m_fnServingGroup is destroyed and the two overrides below no longer apply, so a run still
    // being served would reach into a half-destroyed object.
    ~CRemovalPeer() override
    {
        Abort();
        JoinLoaderThreads();
        StopNotificationThread();
    }
    // Not owned. While it is null a refused removal is still recorded but no run is scheduled for
    // it, which is how a test plays the time before the root window exists.
    CJuggler* m_pJuggler = nullptr;

    // Writes the use count directly, so that a table row can start from two uses without adding
    // twice. Add the key first: one found in neither map would be created by operator[] as an
    // entry with an empty pointer.
    void SetUses(const String& strKey, int32_t nUses)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        if (m_mapTextures.count(strKey))
            m_mapTextures[strKey].second = nUses;
        else
            m_mapTextureAtlases[strKey].second = nUses;
    }
    // Looks among the textures first, then the atlases, and gives -1 for an unknown key, which
    // stays distinct from a real count of 0. It uses find so that asking about a key does not
    // insert it and disturb MapEntries.
    int32_t Uses(const String& strKey)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        if (const auto it = m_mapTextures.find(strKey); it != m_mapTextures.end())
            return it->second.second;
        if (const auto it = m_mapTextureAtlases.find(strKey); it != m_mapTextureAtlases.end())
            return it->second.second;
        return -1;
    }
    // Files a memory file by hand in the maps a load would otherwise fill. The ID "m" gets the key
    // "m.bin"; the group lists the key, not the ID, and the reverse maps must agree with the
    // forward ones or a removal could not clean up both directions. An empty group name leaves the
    // file ungrouped.
    void AddMemoryFile(const String& strID, const String& strGroup, int32_t nUses)
    {
        std::lock_guard<std::mutex> lock(m_mutexMemoryFiles);
        const String strKey = strID + ".bin";
        m_mapMemoryFiles[strKey] = {std::make_shared<CKtvMemoryMappedFile>(), nUses};
        m_mapMemoryFileIDToFile[strID] = strKey;
        m_mapMemoryFileFileToID[strKey] = strID;
        if (!strGroup.empty()) {
            m_mapMemoryFileGroups[strGroup].Add(strKey);
            m_mapMemoryFileFileToGroup[strKey] = strGroup;
        }
    }
    // Counts the queued records. A run takes its records out of the queue before serving them, so
    // this can read 0 while a group is still being released.
    size_t Pending()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
        return m_vecDelayedRemoveItems.size();
    }
    bool Scheduled()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexDelayedRemove);
        return m_spDelayedRemoveCall != nullptr;
    }
    // A sum of sizes is 0 exactly when each of these maps is empty. Font substitutions are left
    // out of it, because RemoveAll keeps them.
    size_t MapEntries()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        return m_mapTextures.size() + m_mapTextureAtlases.size() + m_mapTextureIDToFile.size() +
               m_mapTextureFileToID.size() + m_mapTextureGroups.size() + m_mapTextureFileToGroup.size() +
               m_mapMemoryFiles.size() + m_mapMemoryFileGroups.size() + m_mapBitmaps.size() + m_mapTTFonts.size();
    }
    // Copies the keys in the order the group lists them, so that tests can compare order as well
    // as content. Atlas keys are listed in the same groups. An unknown group and an empty one both
    // give an empty vector; IsAssetsGroupExist tells them apart.
    std::vector<std::string> TextureGroup(const String& strGroup)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        std::vector<std::string> vecKeys;
        if (const auto it = m_mapTextureGroups.find(strGroup); it != m_mapTextureGroups.end())
            for (const String& strKey : it->second)
                vecKeys.emplace_back(strKey.c_str());
        return vecKeys;
    }
    // 0 means that no transaction is open; the tests use it to see that a run closed the one it
    // started.
    int64_t Transaction()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
        return m_llCurrentTransactionID;
    }
    // Reaches the internal step directly, with no transaction opened on its behalf, so a test can
    // see it refuse.
    int InternalTexture(const String& strName) { return RemoveTextureInternal(strName, true); }
    int InternalAtlas(const String& strName) { return RemoveTextureAtlasInternal(strName, true); }
    void SetTexturesLoading(bool bLoading) { m_bTexturesLoading = bLoading; }
    bool NotificationThreadRunning()
    {
        std::lock_guard<std::mutex> lock(m_mutexNotifications);
        return m_bNotificationThreadRunning;
    }

    // Called as a group removal is served, before the group is touched.
    std::function<void(const String&)> m_fnServingGroup;

protected:
    // Read afresh on each call, so a test may swap m_pJuggler between a removal and the resume
    // that schedules it.
    libzarn::IJuggler* GetRemovalJuggler() override { return m_pJuggler; }
    // The hook runs before the base version because the test wants the state as it is during
    // service. It is tested first since calling an empty std::function throws.
    void RemoveGroupResourcesInternal(const String& strGroup, bool bFlag) override
    {
        if (m_fnServingGroup)
            m_fnServingGroup(strGroup);
        CAssetsManager::RemoveGroupResourcesInternal(strGroup, bFlag);
    }
};

// Makes a new texture on each call. Passed straight to AddTexture it leaves no owner in the test;
// kept in a local variable it is the "held elsewhere" case.
std::shared_ptr<ITexture> Texture()
{
    return std::make_shared<CTestTexture>(TSize<int>(8, 8), std::vector<std::vector<unsigned char>>{{0}}, false, false,
                                          false);
}

// An atlas over an 8 by 8 texture with one 4 by 4 region named "r". Fetching "r" through
// GetTexture and keeping the pointer is what puts the atlas in use.
std::shared_ptr<CTextureAtlas> Atlas()
{
    CKtvBlob xml;
    const std::string strXml = R"(<TextureAtlas><SubTexture name="r" x="0" y="0" width="4" height="4"/></TextureAtlas>)";
    // Copies the characters without a terminating zero: the blob's size alone marks the end of the
    // XML.
    xml.m_vecData.assign(strXml.begin(), strXml.end());
    return std::make_shared<CTextureAtlas>(Texture(), xml);
}

// The order of the members matters. The manager is declared after the driver and the juggler it
// points to, so it is destroyed before them and its threads end while both still exist.
class AssetsManagerRemovalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager.m_pJuggler = &m_juggler;
        ASSERT_TRUE(m_manager.Init(&m_driver));
        // Taken after Init, so that anything start-up itself hands to the garbage does not count
        // against a test.
        m_nGarbageAtStart = m_driver.m_nGarbage;
    }
    // Advances the juggler as the root window's render thread would.
    void Advance(long long llMs)
    {
        // Steps of 50 ms, the last one cut to what is left: 350 is seven full steps, 120 would be
        // 50, 50 and 20. A call due at 300 ms therefore fires within one Advance(350), with a step
        // to spare.
        for (long long t = 0; t < llMs; t += 50)
            m_juggler.AdvanceTime(std::min<long long>(50, llMs - t));
    }
    int Garbage() const { return m_driver.m_nGarbage - m_nGarbageAtStart; }

    CRecordingWindowsHost m_host;
    CCountingDriver m_driver;
    CJuggler m_juggler;
    CRemovalPeer m_manager;
    int m_nGarbageAtStart = 0;
};

// Each row adds one texture, asks for one removal and checks three moments: at once, after 250 ms
// and after 350 ms. Leaving the maps and reaching the driver's garbage are separate events: a
// texture gone at once is still handed over by the timed run.
TEST_F(AssetsManagerRemovalTest, TextureRemovalTable)
{
    const struct {
        const char* pszName;
        int32_t nUses;
        bool bOtherOwner;
        bool bForce;
        bool bGoneAtOnce;
        int32_t nUsesAfter;  // at once, when not gone
        bool bGoneAfterRun;  // after the 300 ms run (the other owner still holding)
    } cases[] = {
        {"last use, nobody else", 1, false, false, true, 0, true},
        // One release takes one use: the count drops and the request ends there.
        {"two uses", 2, false, false, false, 1, false},
        {"two uses, held elsewhere", 2, true, false, false, 1, false},
        {"last use held elsewhere", 1, true, false, false, 1, false},
        {"forced, held elsewhere", 1, true, true, true, 0, true},
        {"forced, two uses", 2, false, true, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The fixture's count runs on through the rows, so each row measures from its own start.
        const int nGarbage = Garbage();
        std::shared_ptr<ITexture> spTexture = Texture();
        ASSERT_TRUE(m_manager.AddTexture("t", spTexture, "g"));
        m_manager.SetUses("t", c.nUses);
        std::shared_ptr<ITexture> spOther = c.bOtherOwner ? spTexture : nullptr;
        // Without this reset the test's own pointer would be a second owner and each row would
        // behave as one held elsewhere.
        spTexture.reset();
        m_manager.RemoveTexture("t", c.bForce);
        EXPECT_EQ(m_manager.GetTexture("t") == nullptr, c.bGoneAtOnce);
        if (!c.bGoneAtOnce) {
            EXPECT_EQ(m_manager.Uses("t"), c.nUsesAfter);
        }
        // The texture is the group's one member, so the group exists exactly as long as the
        // texture is filed.
        EXPECT_EQ(m_manager.IsAssetsGroupExist("g"), !c.bGoneAtOnce);
        // A record is left just when the last use was released but somebody else holds the
        // texture. With two uses the request ends at the lowered count, 2 to 1, and nothing is
        // queued.
        EXPECT_EQ(m_manager.Pending(), !c.bGoneAtOnce && c.nUses == 1 ? 1u : 0u);
        EXPECT_EQ(Garbage(), nGarbage) << "nothing is destroyed on the caller's thread";
        // 250 ms is still short of the delay; the 100 ms that follow bring the row to 350 and past
        // it.
        Advance(250);
        EXPECT_EQ(Garbage(), nGarbage) << "not before 300 ms";
        Advance(100);
        // In the row "last use held elsewhere" spOther is still alive when the run comes, so the
        // single try fails, the record is dropped and the texture stays in the map.
        EXPECT_EQ(m_manager.GetTexture("t") == nullptr, c.bGoneAfterRun);
        EXPECT_EQ(Garbage(), nGarbage + (c.bGoneAfterRun ? 1 : 0));
        EXPECT_EQ(m_manager.Pending(), 0u) << "a record without force tries once";
        EXPECT_EQ(m_manager.Transaction(), 0);
        // Clears the key for the next row whatever its count or owners, and lets the run deliver
        // the texture now so that it cannot show up in the next row's count.
        m_manager.RemoveTexture("t", true);
        Advance(350);
    }
}

TEST_F(AssetsManagerRemovalTest, TheDummyTextureIsNeverRemoved)
{
    // Shows that the dummy is there to begin with; without it the last lookup would prove nothing
    // about the removal.
    ASSERT_NE(m_manager.GetTexture(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID), nullptr);
    m_manager.RemoveTexture(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID, true);
    Advance(350);
    EXPECT_NE(m_manager.GetTexture(CAssetsManager::LIBZARNELO_DUMMY_EMPTY_TEXTUREID), nullptr);
    EXPECT_EQ(m_manager.Pending(), 0u);
}

// Force means less here than for a single texture: it overrides a region in use but not the count.
// Two uses with force only drop to one, where a texture with two uses would go at once.
TEST_F(AssetsManagerRemovalTest, AtlasRemovalTable)
{
    const struct {
        const char* pszName;
        int32_t nUses;
        bool bRegionHeld;
        bool bForce;
        bool bGoneAtOnce;
        size_t nPending;
    } cases[] = {
        {"last use, nothing in use", 1, false, false, true, 0},
        {"two uses", 2, false, false, false, 0},
        {"two uses, forced", 2, false, true, false, 0},
        {"a region in use", 1, true, false, false, 1},
        {"a region in use, forced", 1, true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const int nGarbage = Garbage();
        ASSERT_TRUE(m_manager.AddTextureAtlas("a", Atlas(), ""));
        m_manager.SetUses("a", c.nUses);
        // Held until after the run in the rows that ask for it, so the delayed try finds the
        // region still in use and the atlas stays.
        std::shared_ptr<ITexture> spRegion = c.bRegionHeld ? m_manager.GetTexture("r") : nullptr;
        m_manager.RemoveTextureAtlas("a", c.bForce);
        EXPECT_EQ(m_manager.GetTextureAtlas("a") == nullptr, c.bGoneAtOnce);
        EXPECT_EQ(m_manager.Pending(), c.nPending);
        Advance(350);
        EXPECT_EQ(Garbage(), nGarbage + (c.bGoneAtOnce ? 1 : 0)) << "the atlas texture reaches the garbage";
        spRegion.reset();
        // Called twice because a forced atlas removal takes one use at a time: a count of two
        // needs the first call to lower it and the second to remove it. On an atlas already gone
        // the calls change nothing.
        m_manager.RemoveTextureAtlas("a", true);
        m_manager.RemoveTextureAtlas("a", true);
        Advance(350);
        ASSERT_EQ(m_manager.GetTextureAtlas("a"), nullptr);
    }
}

TEST_F(AssetsManagerRemovalTest, TwoRefusedAtlasRemovalsLeaveOneRecord)
{
    ASSERT_TRUE(m_manager.AddTextureAtlas("a", Atlas(), ""));
    auto spRegion = m_manager.GetTexture("r");
    m_manager.RemoveTextureAtlas("a", false);
    Advance(100);
    // The second refusal comes 100 ms after the first and must not queue a second record for the
    // same atlas.
    m_manager.RemoveTextureAtlas("a", false);
    EXPECT_EQ(m_manager.Pending(), 1u);
    spRegion.reset();
    // 100 and 250 make 350 ms since the first request but only 250 since the second, so the
    // removal seen here shows that the second request did not push the run back.
    Advance(250);
    EXPECT_EQ(m_manager.GetTextureAtlas("a"), nullptr) << "freed before the run: the record removes it";
}

// Memory files answer at once through the result, so no row advances the juggler. Force overrides
// another owner but not the use count: two uses with force still end as REMOVE_COUNT_LOWERED.
TEST_F(AssetsManagerRemovalTest, MemoryFileRemovalTable)
{
    const struct {
        const char* pszName;
        int32_t nUses;
        bool bOtherOwner;
        bool bForce;
        int nResult;
    } cases[] = {
        {"last use", 1, false, false, CAssetsManager::REMOVE_DONE},
        {"two uses", 2, false, false, CAssetsManager::REMOVE_COUNT_LOWERED},
        {"two uses, forced", 2, false, true, CAssetsManager::REMOVE_COUNT_LOWERED},
        {"held elsewhere", 1, true, false, CAssetsManager::REMOVE_HELD_ELSEWHERE},
        {"held elsewhere, forced", 1, true, true, CAssetsManager::REMOVE_DONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_manager.AddMemoryFile("m", "g", c.nUses);
        auto spOther = c.bOtherOwner ? m_manager.GetMemoryFile("m") : nullptr;
        EXPECT_EQ(m_manager.RemoveMemoryFile("m", c.bForce), c.nResult);
        EXPECT_EQ(m_manager.GetMemoryFile("m") == nullptr, c.nResult == CAssetsManager::REMOVE_DONE);
        EXPECT_EQ(m_manager.IsAssetsGroupExist("g"), c.nResult != CAssetsManager::REMOVE_DONE);
        spOther.reset();
        // Empties the entry for the next row. Each forced call takes one use, so a file left with
        // one use gives REMOVE_DONE and then REMOVE_NOT_FOUND, which ends the loop.
        while (m_manager.RemoveMemoryFile("m", true) != CAssetsManager::REMOVE_NOT_FOUND) {
        }
    }
    EXPECT_EQ(m_manager.RemoveMemoryFile("none", false), CAssetsManager::REMOVE_NOT_FOUND);
}

TEST_F(AssetsManagerRemovalTest, InternalStepsNeedAnOpenTransaction)
{
    ASSERT_TRUE(m_manager.AddTexture("t", Texture(), ""));
    ASSERT_TRUE(m_manager.AddTextureAtlas("a", Atlas(), ""));
    // Both steps must refuse and leave the maps as they were; the two lookups below check the
    // second half.
    EXPECT_EQ(m_manager.InternalTexture("t"), CAssetsManager::REMOVE_NO_TRANSACTION);
    EXPECT_EQ(m_manager.InternalAtlas("a"), CAssetsManager::REMOVE_NO_TRANSACTION);
    EXPECT_NE(m_manager.GetTexture("t"), nullptr);
    EXPECT_NE(m_manager.GetTextureAtlas("a"), nullptr);
    int64_t llID = 0;
    ASSERT_EQ(m_manager.StartTransaction(llID), CAssetsManager::AR_OK);
    // A single removal uses up the transaction, so a caller with several items has to start a new
    // one for each.
    EXPECT_EQ(m_manager.InternalTexture("t"), CAssetsManager::REMOVE_DONE);
    EXPECT_FALSE(m_manager.IsActiveTransaction(llID)) << "each step closes its transaction";
    EXPECT_EQ(m_manager.GetTexture("t"), nullptr);
}

// A record whose transaction cannot start (the caller's is open) stays pending and is served by a later run.
TEST_F(AssetsManagerRemovalTest, ADelayedRemovalWaitsOutAnOpenTransaction)
{
    std::shared_ptr<ITexture> spOther = Texture();
    ASSERT_TRUE(m_manager.AddTexture("t", spOther, ""));
    // Refused because spOther holds the texture, which leaves the record this test is about.
    m_manager.RemoveTexture("t", false);
    ASSERT_EQ(m_manager.Pending(), 1u);
    // The other owner goes before the run, so from here the open transaction is the one thing that
    // can keep the texture.
    spOther.reset();
    int64_t llID = 0;
    ASSERT_EQ(m_manager.StartTransaction(llID), CAssetsManager::AR_OK);
    Advance(350);
    EXPECT_NE(m_manager.GetTexture("t"), nullptr);
    EXPECT_EQ(m_manager.Pending(), 1u);
    EXPECT_TRUE(m_manager.IsActiveTransaction(llID)) << "the caller's transaction is left alone";
    EXPECT_TRUE(m_manager.Scheduled()) << "the next run is scheduled";
    ASSERT_EQ(m_manager.CancelTransaction(llID), CAssetsManager::AR_OK);
    // The kept record needs a full delay again: the run that could not start scheduled the next
    // one, and it falls within these 350 ms.
    Advance(350);
    EXPECT_EQ(m_manager.GetTexture("t"), nullptr);
    EXPECT_EQ(m_manager.Pending(), 0u);
}

// Pending removals survive a pause without a load: the resume schedules them again.
TEST_F(AssetsManagerRemovalTest, PendingRemovalsSurviveAnIdlePause)
{
    m_manager.m_pJuggler = nullptr; // the root window is not there yet
    std::shared_ptr<ITexture> spOther = Texture();
    ASSERT_TRUE(m_manager.AddTexture("t", spOther, ""));
    m_manager.RemoveTexture("t", false);
    spOther.reset();
    // The removal is recorded, but without a juggler there is nothing to time a run with.
    EXPECT_FALSE(m_manager.Scheduled());
    m_manager.m_pJuggler = &m_juggler;
    m_manager.PauseActivities();
    m_manager.ResumeActivities();
    EXPECT_TRUE(m_manager.Scheduled());
    Advance(350);
    EXPECT_EQ(m_manager.GetTexture("t"), nullptr);
}

// One group holding each case at once: a free texture, one held by the test, one with two uses, an
// atlas and a memory file. Unlike a single texture's record, which tries once, a group's release
// keeps retrying the texture still in use.
TEST_F(AssetsManagerRemovalTest, AGroupIsReleasedAndItsTextureInUseRetriedUntilFree)
{
    std::shared_ptr<ITexture> spHeld = Texture();
    ASSERT_TRUE(m_manager.AddTexture("free", Texture(), "screen"));
    ASSERT_TRUE(m_manager.AddTexture("held", spHeld, "screen"));
    ASSERT_TRUE(m_manager.AddTexture("shared", Texture(), "screen"));
    m_manager.SetUses("shared", 2);
    ASSERT_TRUE(m_manager.AddTextureAtlas("atlas", Atlas(), "screen"));
    m_manager.AddMemoryFile("file", "screen", 1);
    // Kept on purpose to the end of the test. RemoveMemoryFile would refuse a file held like this;
    // the group's release does not.
    auto spFile = m_manager.GetMemoryFile("file");
    ASSERT_TRUE(m_manager.IsAssetsGroupExist("screen"));
    const int nGarbage = Garbage();

    m_manager.RemoveGroupResources("screen", false);
    EXPECT_NE(m_manager.GetTexture("free"), nullptr) << "a group goes by a delayed record";
    Advance(350);
    EXPECT_EQ(m_manager.GetTexture("free"), nullptr);
    EXPECT_EQ(m_manager.GetTextureAtlas("atlas"), nullptr);
    EXPECT_EQ(m_manager.GetMemoryFile("file"), nullptr) << "other kinds go at their last use, whoever holds them";
    EXPECT_EQ(m_manager.Uses("shared"), 1);
    EXPECT_EQ(m_manager.Uses("held"), 0) << "in use: its count stays lowered";
    // The free texture and the atlas texture. The memory file does not pass through the video
    // driver and is not counted.
    EXPECT_EQ(Garbage(), nGarbage + 2);
    EXPECT_EQ(m_manager.Pending(), 1u) << "the held texture is retried; the run itself ended";
    EXPECT_TRUE(m_manager.IsAssetsGroupExist("screen"));

    Advance(350);
    EXPECT_NE(m_manager.GetTexture("held"), nullptr) << "still held: retried again";
    EXPECT_EQ(m_manager.Pending(), 1u);
    // With the last outside owner gone the record still pending succeeds at its next run and
    // brings the garbage count to three.
    spHeld.reset();
    Advance(350);
    EXPECT_EQ(m_manager.GetTexture("held"), nullptr);
    EXPECT_EQ(m_manager.Pending(), 0u);
    EXPECT_EQ(Garbage(), nGarbage + 3);
    EXPECT_TRUE(m_manager.IsAssetsGroupExist("screen")) << "the shared texture keeps the group";
    // The first release took the shared texture from two uses to one; this one takes the last, and
    // the group goes with its last member.
    m_manager.RemoveGroupResources("screen", false);
    Advance(350);
    EXPECT_FALSE(m_manager.IsAssetsGroupExist("screen"));
}

// A group's removal stays pending from its request until the run that serves it has ended, also while that run
// serves it (its request is no longer queued then), and while a transaction keeps it waiting.
TEST_F(AssetsManagerRemovalTest, AGroupRemovalIsPendingUntilTheRunThatServesItEnds)
{
    // Follows one request through waiting, being held up by a transaction, being served and being
    // done, asking IsGroupRemovalPending at each stage.
    ASSERT_TRUE(m_manager.AddTexture("t", Texture(), "screen"));
    EXPECT_FALSE(m_manager.IsGroupRemovalPending("screen"));
    m_manager.RemoveGroupResources("screen", false);
    m_manager.RemoveTexture("other", false);
    EXPECT_TRUE(m_manager.IsGroupRemovalPending("screen"));
    EXPECT_FALSE(m_manager.IsGroupRemovalPending("other")) << "a texture's removal is no group's";
    EXPECT_FALSE(m_manager.IsGroupRemovalPending("elsewhere"));

    int64_t llID = 0;
    ASSERT_EQ(m_manager.StartTransaction(llID), CAssetsManager::AR_OK);
    Advance(350);
    EXPECT_TRUE(m_manager.IsGroupRemovalPending("screen")) << "kept waiting by the open transaction";
    ASSERT_EQ(m_manager.CancelTransaction(llID), CAssetsManager::AR_OK);

    // One entry for each time the group is served. Comparing with a single true checks both that
    // it was pending during service and that it was served exactly once.
    std::vector<bool> vecSeenWhileServed;
    m_manager.m_fnServingGroup = [&](const String& strGroup) {
        vecSeenWhileServed.push_back(m_manager.IsGroupRemovalPending(strGroup));
        // With the queue empty at this point, the true recorded above cannot come from a queued
        // record: the manager has to remember the groups that a run is serving.
        EXPECT_EQ(m_manager.Pending(), 0u) << "the run took the request";
    };
    Advance(350);
    EXPECT_EQ(vecSeenWhileServed, std::vector<bool>{true});
    EXPECT_FALSE(m_manager.IsAssetsGroupExist("screen"));
    EXPECT_FALSE(m_manager.IsGroupRemovalPending("screen")) << "served by a run that has ended";
}

TEST_F(AssetsManagerRemovalTest, TheGlobalGroupOpensAndClosesATransactionAndRemovesNothing)
{
    ASSERT_TRUE(m_manager.AddTexture("t", Texture(), ""));
    m_manager.RemoveGroupResources("", false);
    Advance(350);
    EXPECT_NE(m_manager.GetTexture("t"), nullptr);
    // A run that opened a transaction and left it open would hold up later removals, so the
    // closing is checked even though nothing was removed.
    EXPECT_EQ(m_manager.Transaction(), 0);
    EXPECT_EQ(m_manager.Pending(), 0u);
}

TEST_F(AssetsManagerRemovalTest, RemoveAllWaitsForTheLoadAndTheTransaction)
{
    ASSERT_TRUE(m_manager.AddTexture("t", Texture(), "g"));
    ASSERT_TRUE(m_manager.AddTextureAtlas("a", Atlas(), "g"));
    m_manager.AddMemoryFile("m", "g", 1);
    ASSERT_TRUE(m_manager.AddFontSubstitution("f", "s"));
    // RemoveAll has two separate reasons to refuse, a load under way and an open transaction. Each
    // is set up alone, and each must give 0 and leave the resources in place.
    m_manager.SetTexturesLoading(true);
    EXPECT_EQ(m_manager.RemoveAll(), 0);
    m_manager.SetTexturesLoading(false);
    int64_t llID = 0;
    ASSERT_EQ(m_manager.StartTransaction(llID), CAssetsManager::AR_OK);
    EXPECT_EQ(m_manager.RemoveAll(), 0);
    EXPECT_NE(m_manager.GetTexture("t"), nullptr);
    ASSERT_EQ(m_manager.CancelTransaction(llID), CAssetsManager::AR_OK);
    std::shared_ptr<ITexture> spOther = Texture();
    ASSERT_TRUE(m_manager.AddTexture("o", spOther, ""));
    // Leaves a texture that is still held, with a record pending, so that RemoveAll must drop the
    // record and remove the texture in spite of its other owner.
    m_manager.RemoveTexture("o", false);
    ASSERT_EQ(m_manager.Pending(), 1u);

    const int nGarbage = Garbage();
    // No Advance follows: RemoveAll hands the textures to the garbage itself instead of leaving
    // them to a timed run.
    EXPECT_GT(m_manager.RemoveAll(), 0);
    EXPECT_EQ(m_manager.MapEntries(), 0u) << "every map is empty";
    EXPECT_EQ(m_manager.Pending(), 0u);
    EXPECT_EQ(Garbage(), nGarbage + 4) << "the dummy, the texture, the atlas texture and the held one";
    EXPECT_TRUE(m_manager.IsFontSubstituted("f")) << "font substitutions stay";
}

// Once a load has started the notification thread, the delayed runs are served there.
TEST_F(AssetsManagerRemovalTest, TheNotificationThreadServesTheRunsOnceItExists)
{
    int64_t llID = 0;
    ASSERT_EQ(m_manager.StartTransaction(llID), CAssetsManager::AR_OK);
    CKtvBlob data;
    data.m_vecData.assign(8, 1);
    // A small memory file is enough of a load to get the notification thread started; its content
    // plays no part in the checks.
    ASSERT_EQ(m_manager.EnqueueMemoryFile(llID, data, "x", "", true), CAssetsManager::AR_QUEUED);
    ASSERT_EQ(m_manager.LoadQueue(llID, {}), CAssetsManager::AR_QUEUED);
    // One limit shared by both waiting loops. The steady clock is used so that a change of the
    // system time cannot shorten or stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The load closes its transaction when it is done. Waiting for that matters, since a
    // transaction still open would make the removal below wait too.
    while (m_manager.IsActiveTransaction(llID) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(m_manager.NotificationThreadRunning());

    ASSERT_TRUE(m_manager.AddTexture("t", Texture(), ""));
    const int nGarbage = Garbage();
    m_manager.RemoveTexture("t", false);
    Advance(350);
    // Advance only fires the timed call on this thread. The removal itself is served on the
    // notification thread and may end after Advance has returned, so the count is polled.
    while (Garbage() == nGarbage && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Garbage(), nGarbage + 1);
}

// Removals from a message thread while two render threads fetch and hold textures and a third advances the juggler:
// textures reach only the driver's garbage, and every one goes in the end.
TEST_F(AssetsManagerRemovalTest, RemovalsRaceLookupsAndTheJuggler)
{
    constexpr int kTextures = 40;
    // The 20 odd-numbered textures go through the group's release, the 20 even-numbered ones
    // through single removals, so both paths run against the lookups.
    for (int i = 0; i < kTextures; ++i)
        ASSERT_TRUE(m_manager.AddTexture("t" + std::to_string(i), Texture(), i % 2 ? "odd" : ""));
    std::atomic<bool> bStop{false};
    std::vector<std::thread> threads;
    for (int r = 0; r < 2; ++r) {
        // r is captured by value: the loop variable changes and ends while the thread is still
        // running. The rest is captured by reference and outlives the threads, which are joined
        // below.
        threads.emplace_back([&, r] {
            std::vector<std::shared_ptr<ITexture>> vecHeld;
            for (int n = 0; !bStop; ++n) {
                // 7 and 40 share no factor, so each thread visits all 40 keys before repeating,
                // and r shifts the second thread by one key. The pointer may be null once a
                // texture has gone.
                vecHeld.push_back(m_manager.GetTexture("t" + std::to_string((n * 7 + r) % kTextures)));
                // Keeps the last five pointers, so that removals keep meeting textures in use
                // while each is let go again shortly after.
                if (vecHeld.size() > 5)
                    vecHeld.erase(vecHeld.begin());
            }
        });
    }
    std::thread render([&] {
        while (!bStop) {
            // Gives the juggler 50 ms for about one real millisecond, so a 300 ms delay passes in
            // some six rounds.
            m_juggler.AdvanceTime(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread messages([&] {
        m_manager.RemoveGroupResources("odd", false);
        for (int i = 0; i < kTextures; i += 2)
            m_manager.RemoveTexture("t" + std::to_string(i), false);
    });
    messages.join();
    // Leaves time for delayed runs while the lookups are still holding textures; stopping at once
    // would leave little of the race.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    bStop = true;
    // Each thread's vecHeld is destroyed as it ends, which releases the last outside owners. After
    // render is joined too, this thread alone advances the juggler.
    for (std::thread& thread : threads)
        thread.join();
    render.join();
    // Nobody holds a texture now: whatever is left goes with force.
    for (int i = 0; i < kTextures; ++i)
        m_manager.RemoveTexture("t" + std::to_string(i), true);
    // Room for two delays of 300 ms, for work that the first run leaves to a second.
    Advance(700);
    for (int i = 0; i < kTextures; ++i)
        EXPECT_EQ(m_manager.GetTexture("t" + std::to_string(i)), nullptr) << i;
    // An exact count: a texture handed over twice would raise it, and one lost or destroyed
    // elsewhere would leave it short of 40.
    EXPECT_EQ(Garbage(), kTextures);
}

} // namespace

TEST_F(AssetsManagerRemovalTest, RemovingFromTheMiddleOfAGroupKeepsTheRestListedInOrder)
{
    for (const char* pszName : {"a", "b", "c", "d"})
        ASSERT_TRUE(m_manager.AddTexture(pszName, Texture(), "screen"));
    // Adding the key again replaces the texture without listing the key twice or adding a use: the
    // single release of "b" below is enough to take it out.
    ASSERT_TRUE(m_manager.AddTexture("b", Texture(), "screen")) << "added again: listed once";
    EXPECT_EQ(m_manager.TextureGroup("screen"), (std::vector<std::string>{"a", "b", "c", "d"}));

    // Two neighbours are taken from the middle, the later one first, so the second removal works
    // on a list that has already closed up once.
    m_manager.RemoveTexture("c", false);
    m_manager.RemoveTexture("b", false);
    EXPECT_EQ(m_manager.TextureGroup("screen"), (std::vector<std::string>{"a", "d"}));
    // A key that comes back goes to the end of the list, not to its old place between "a" and "d".
    ASSERT_TRUE(m_manager.AddTexture("b", Texture(), "screen"));
    EXPECT_EQ(m_manager.TextureGroup("screen"), (std::vector<std::string>{"a", "d", "b"}));

    m_manager.RemoveGroupResources("screen", false);
    Advance(350);
    for (const char* pszName : {"a", "b", "c", "d"})
        EXPECT_EQ(m_manager.GetTexture(pszName), nullptr) << pszName;
    EXPECT_FALSE(m_manager.IsAssetsGroupExist("screen"));
    ASSERT_TRUE(m_manager.AddTexture("b", Texture(), "screen"));
    EXPECT_EQ(m_manager.TextureGroup("screen"), (std::vector<std::string>{"b"})) << "a new group starts empty";
}

// A key lives in one group: filed again under another (the global group too), it leaves the first, which goes when
// nothing else is left in it, and releasing the first group no longer touches it.
TEST_F(AssetsManagerRemovalTest, AKeyFiledUnderAnotherGroupLeavesTheFirst)
{
    const struct {
        const char* pszName;
        bool bAtlas;
        const char* pszSecond;
        bool bNeighbour;
    } cases[] = {
        {"texture to another group", false, "b", true},
        {"texture to the global group", false, "", true},
        {"texture leaving its group empty", false, "b", false},
        {"atlas to another group", true, "b", true},
        {"atlas to the global group", true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Files the same key "k" as a texture or as an atlas, so both kinds go through the same
        // checks.
        auto add = [&](const char* pszGroup) {
            return c.bAtlas ? m_manager.AddTextureAtlas("k", Atlas(), pszGroup)
                            : m_manager.AddTexture("k", Texture(), pszGroup);
        };
        ASSERT_TRUE(add("a"));
        // The neighbour decides what should become of the first group: with it the group stays and
        // lists "n" alone, without it the group goes as soon as "k" leaves.
        if (c.bNeighbour) {
            ASSERT_TRUE(m_manager.AddTexture("n", Texture(), "a"));
        }
        ASSERT_TRUE(add(c.pszSecond));
        const std::vector<std::string> vecLeft =
            c.bNeighbour ? std::vector<std::string>{"n"} : std::vector<std::string>{};
        EXPECT_EQ(m_manager.TextureGroup("a"), vecLeft);
        EXPECT_EQ(m_manager.IsAssetsGroupExist("a"), c.bNeighbour);
        // The rows that move the key to the global group have an empty second name and no named
        // group to look at.
        if (*c.pszSecond) {
            EXPECT_EQ(m_manager.TextureGroup(c.pszSecond), std::vector<std::string>{"k"});
        }
        // With a neighbour this removes "n" and nothing else; without one the group is already
        // gone and the request must do no harm to "k".
        m_manager.RemoveGroupResources("a", false);
        Advance(350);
        EXPECT_EQ(c.bAtlas ? m_manager.GetTextureAtlas("k") != nullptr : m_manager.GetTexture("k") != nullptr, true)
            << "released with the group it left";
        EXPECT_EQ(m_manager.GetTexture("n"), nullptr);
        if (c.bAtlas)
            m_manager.RemoveTextureAtlas("k", true);
        else
            m_manager.RemoveTexture("k", true);
        Advance(350);
        // "k" was the one member of "b" in the rows that used it, so the group has to go with it,
        // which also leaves the next row a clean start.
        EXPECT_FALSE(m_manager.IsAssetsGroupExist("b"));
    }
}
