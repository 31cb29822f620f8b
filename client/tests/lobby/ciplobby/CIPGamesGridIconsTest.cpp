// The casino games grid's icons on their way from the file cache into the shared assets manager and onto the cells:
// one transaction for what is ready, the images set 65 ms after it completed, a busy or canceled transaction tried
// again every 300 ms, icons that cannot be had, a recycled cell, and what ReleaseAssets keeps and asks for again.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"
#include "client/tests/lobby/ciplobby/CIPGamesGridDefinitions.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CAnsweringFileCache.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace cipgridicons {
namespace {

using namespace std::chrono_literals;
using Provider = CCIPLobbyViewGenericGamesPageGamesListDataProvider;
using Cache = ktvpokertest::CAnsweringFileCache;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

// The texture ids of the tests' icons.
const char* const NEW = "iconCipLobbyCategory-new";
const char* const ID3 = "iconCipLobbyCategory-id3";
const char* const ID7 = "iconCipLobbyCategory-id7";

// Below the file cache's folder, where it answers with local files.
constexpr const char* ICONS = "cipgrid/icons";
std::string Location(const std::string& strIcon) { return std::string(ICONS) + "/cip_gameicon_lobby_" + strIcon + ".png"; }

// The assets manager's "complete" announcements as a listener registered at that moment hears them (listeners are
// called in registration order), optionally announcing the transaction canceled first, once.
class CTransactionEnds {
public:
    CTransactionEnds(libzarn::CAssetsManager* pAssets, bool bCancelFirst) : m_pAssets(pAssets)
    {
        m_spListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_COMPLETE, [this, bCancelFirst](
                                                                                            libzarn::IEvent* pEvent) {
            int64_t nId = *static_cast<const int64_t*>(pEvent->GetUserData());
            if (bCancelFirst && !m_bCanceled.exchange(true))
                m_pAssets->DispatchEventWith(libzarn::CEvent::EVENT_CANCELED, false, &nId);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecIds.push_back(nId);
            m_cond.notify_all();
        });
        m_pAssets->AddEventListener(m_spListener);
    }
    ~CTransactionEnds() { m_pAssets->RemoveEventListener(m_spListener); }
    bool WaitFor(int64_t nId)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, 30s, [&] { return std::count(m_vecIds.begin(), m_vecIds.end(), nId) > 0; });
    }

private:
    libzarn::CAssetsManager* m_pAssets;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::atomic<bool> m_bCanceled{false};
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<int64_t> m_vecIds;
};

class CIPGamesGridIconsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(m_pAssets, nullptr);
        ASSERT_TRUE(ktvpokertest::RemoveAssetsGroup(Provider::ASSET_GROUP, true));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // Every icon the cache can answer with a local file is a real picture there.
        std::ifstream in(std::string(KTV_CLIENT_REFERENCE_DIR) + "/games-selector-page-row-selected.png",
                         std::ios::binary);
        const std::string strPicture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(strPicture.empty());
        std::filesystem::remove_all(m_strFolder);
        for (const char* pszIcon : {"home_id0", "category_id1", "category_id2", "category_id3", "category_id7",
                                    "category_new"}) {
            const std::filesystem::path file(m_strFolder + "/" + Location(pszIcon));
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << strPicture;
        }
        m_cache.SetTiming(Cache::ETiming::Held);
        NewProvider();
        // Last, so that neither an earlier test's load nor the harness's own start holds the manager when a test
        // lets the provider open its transaction.
        ASSERT_TRUE(WaitManagerFree()) << "an earlier load still holds the assets manager";
    }
    void TearDown() override
    {
        m_cache.JoinWorkers();
        m_upProvider.reset();
        m_upHarness.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(Provider::ASSET_GROUP, true));
        std::filesystem::remove_all(m_strFolder);
    }
    void NewProvider()
    {
        m_upProvider = std::make_unique<Provider>([this] { return m_vecGames; }, &m_cache);
        CKtvObject defs = KtvJsonParse(cipgridtest::Definitions(ICONS).c_str());
        ASSERT_TRUE(m_upProvider->Initialize(&defs, "g"));
    }
    // Games "id0".. of which those listed carry the "new" badge.
    void SetGames(size_t nGames, const std::vector<size_t>& vecNew = {})
    {
        m_vecGames.clear();
        for (size_t i = 0; i < nGames; ++i) {
            Provider::SGameData game;
            game.m_strGameId = ("id" + std::to_string(i)).c_str();
            game.m_strFullName = ("Game " + std::to_string(i)).c_str();
            game.m_bNew = std::find(vecNew.begin(), vecNew.end(), i) != vecNew.end();
            m_vecGames.push_back(game);
        }
    }
    // The icon (0) or badge (2) image of a cell of the first row, or of a normal row.
    static Object FirstRowImage(const Object& spRow, int nCell, int nChild)
    {
        return spRow->GetChildAt(1)->GetChildAt(nCell)->GetChildAt(nChild);
    }
    static Object RowImage(const Object& spRow, int nCell, int nChild)
    {
        return spRow->GetChildAt(nCell)->GetChildAt(nChild);
    }
    static std::shared_ptr<libzarn::ITexture> TextureOf(const Object& spImage)
    {
        auto* pImage = dynamic_cast<libzarn::CImage*>(spImage.get());
        return pImage ? pImage->GetTexture() : nullptr;
    }
    std::shared_ptr<libzarn::ITexture> Loaded(const char* pszId) { return m_pAssets->GetTexture(pszId); }
    // Advances the juggler by the step until the condition holds, generously; the loads run on their own threads.
    bool AdvanceUntil(const std::function<bool()>& fnDone, long long nStep = 1)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + 30s;
        while (!fnDone()) {
            if (std::chrono::steady_clock::now() > tpEnd)
                return false;
            m_spJuggler->AdvanceTime(nStep);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    // Until a transaction can be opened (and is closed again at once).
    bool WaitManagerFree()
    {
        for (int i = 0; i < 3000; ++i) {
            int64_t nProbe = 0;
            if (m_pAssets->StartTransaction(nProbe) == libzarn::CAssetsManager::AR_OK)
                return m_pAssets->CancelTransaction(nProbe) == libzarn::CAssetsManager::AR_OK;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    bool WaitLoaded(const char* pszId)
    {
        return AdvanceUntil([&] { return Loaded(pszId) != nullptr; }, 5);
    }
    size_t RequestsOf(const std::string& strIcon)
    {
        const std::vector<std::string> vec = m_cache.Requested();
        return static_cast<size_t>(std::count(vec.begin(), vec.end(), Location(strIcon)));
    }
    bool Waits(const char* pszId)
    {
        for (const auto& entry : m_upProvider->GetWaitingImages())
            if (entry.first == pszId)
                return true;
        return false;
    }

    const std::string m_strFolder = std::string(KTV_CLIENT_TEST_SCRATCH_DIR) + "/cipgrid-icons";
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    libzarn::CAssetsManager* m_pAssets = nullptr;
    Cache m_cache{m_strFolder};
    std::vector<Provider::SGameData> m_vecGames;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<Provider> m_upProvider;
};

// Two badges waiting for one icon: one download, one texture, both images set 65 ms after the transaction ended,
// whether the cache hands over a local file or the bytes; a row built afterwards gets the icon without a request.
TEST_F(CIPGamesGridIconsTest, OneIconReachesEveryImageWaitingForItOnlyAfterItsTransaction)
{
    for (const Cache::EAnswer answer : {Cache::EAnswer::Path, Cache::EAnswer::Blob}) {
        SCOPED_TRACE(answer == Cache::EAnswer::Path ? "a local file" : "the bytes");
        ASSERT_TRUE(ktvpokertest::RemoveAssetsGroup(Provider::ASSET_GROUP, true));
        NewProvider();
        m_cache.SetAnswer(Location("category_new"), answer);
        SetGames(3, {1, 2});
        const Object spRow = m_upProvider->GetDisplayObject(0, nullptr);
        ASSERT_NE(spRow, nullptr);
        // The first game's icon first: the provider listens to the manager from then on, before the test does.
        m_cache.ReleaseHeld(Location("home_id0"));
        ASSERT_TRUE(AdvanceUntil([&] { return TextureOf(FirstRowImage(spRow, 0, 0)) != nullptr; }, 5));
        CTransactionEnds ends(m_pAssets, false);
        const size_t nAsked = RequestsOf("category_new");
        m_cache.ReleaseHeld(Location("category_new"), true);
        m_cache.JoinWorkers();
        const int64_t nTransaction = m_upProvider->GetTransactionId();
        EXPECT_GT(nTransaction, 0) << "the icon went into a transaction of the provider's";
        ASSERT_TRUE(ends.WaitFor(nTransaction));
        EXPECT_NE(Loaded(NEW), nullptr);
        m_spJuggler->AdvanceTime(Provider::PROCEED_DELAY_MS - 1);
        EXPECT_EQ(TextureOf(FirstRowImage(spRow, 1, 2)), nullptr) << "not before 65 ms";
        m_spJuggler->AdvanceTime(1);
        EXPECT_EQ(TextureOf(FirstRowImage(spRow, 1, 2)), Loaded(NEW));
        EXPECT_EQ(TextureOf(FirstRowImage(spRow, 2, 2)), Loaded(NEW));
        EXPECT_EQ(TextureOf(FirstRowImage(spRow, 0, 2)), nullptr) << "game 0 is not new";
        EXPECT_EQ(TextureOf(FirstRowImage(spRow, 1, 0)), nullptr) << "its own icon is still on its way";
        EXPECT_EQ(m_upProvider->GetTransactionId(), -1);
        EXPECT_FALSE(Waits(NEW));

        const Object spAgain = m_upProvider->GetDisplayObject(0, nullptr);
        EXPECT_EQ(TextureOf(FirstRowImage(spAgain, 2, 2)), Loaded(NEW)) << "loaded once, reused";
        EXPECT_EQ(RequestsOf("category_new"), nAsked);
        // The answers still held go nowhere: the provider goes first.
        m_upProvider.reset();
        m_cache.ReleaseHeld();
    }
}

// An icon the cache has no file for, or whose file is gone, leaves its images without a texture and its request
// ends; the next row that needs it asks again.
TEST_F(CIPGamesGridIconsTest, AnIconThatCannotBeHadLeavesItsImagesEmptyAndIsAskedForAgain)
{
    std::filesystem::remove(m_strFolder + "/" + Location("category_id1"));
    const struct {
        const char* pszName;
        Cache::EAnswer answer;
    } cases[] = {{"no file", Cache::EAnswer::Nothing}, {"a file that is gone", Cache::EAnswer::Path}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        NewProvider();
        m_cache.SetAnswer(Location("category_id1"), c.answer);
        SetGames(3);
        const Object spRow = m_upProvider->GetDisplayObject(0, nullptr);
        ASSERT_NE(spRow, nullptr);
        const size_t nAsked = RequestsOf("category_id1");
        m_cache.ReleaseHeld(Location("category_id1"));
        EXPECT_GT(m_upProvider->GetTransactionId(), 0) << "handed to a transaction without a texture to load";
        ASSERT_TRUE(AdvanceUntil([&] { return m_upProvider->GetTransactionId() == -1; }, 5));
        EXPECT_FALSE(Waits("iconCipLobbyCategory-id1")) << "the request ended";
        EXPECT_EQ(TextureOf(FirstRowImage(spRow, 1, 0)), nullptr);
        ASSERT_EQ(m_upProvider->GetDisplayObject(0, spRow), spRow);
        EXPECT_EQ(RequestsOf("category_id1"), nAsked + 1);
        // The answers still held go nowhere: the provider goes first.
        m_upProvider.reset();
        m_cache.ReleaseHeld();
    }
}

// A recycled row whose cell switches from game 3 to game 7 after game 3's icon was loaded but before it was handed
// out shows game 7's icon only.
TEST_F(CIPGamesGridIconsTest, ARecycledCellGetsOnlyTheIconOfItsNewGame)
{
    SetGames(8);
    const Object spRow = m_upProvider->GetDisplayObject(1, nullptr);
    ASSERT_NE(spRow, nullptr);
    m_cache.ReleaseHeld(Location("category_id3"), true);
    m_cache.JoinWorkers();
    ASSERT_TRUE(WaitLoaded(ID3));
    ASSERT_EQ(m_upProvider->GetDisplayObject(2, spRow), spRow);
    ASSERT_TRUE(AdvanceUntil([&] { return m_upProvider->GetTransactionId() == -1; }, 5))
        << "the transaction was never handed out";
    EXPECT_EQ(TextureOf(RowImage(spRow, 0, 0)), nullptr) << "game 3's icon landed on game 7's cell";
    for (int nCell = 1; nCell < 4; ++nCell)
        EXPECT_EQ(TextureOf(RowImage(spRow, nCell, 0)), nullptr) << "the empty cell " << nCell;

    m_cache.ReleaseHeld(Location("category_id7"), true);
    m_cache.JoinWorkers();
    ASSERT_TRUE(WaitLoaded(ID7));
    ASSERT_TRUE(AdvanceUntil([&] { return TextureOf(RowImage(spRow, 0, 0)) != nullptr; }));
    EXPECT_EQ(TextureOf(RowImage(spRow, 0, 0)), Loaded(ID7));
}

// While another transaction holds the assets manager the provider asks again every 300 ms; its icons arrive once
// the manager is free.
TEST_F(CIPGamesGridIconsTest, ABusyAssetsManagerIsAskedAgainEvery300Ms)
{
    int64_t nOther = 0;
    ASSERT_EQ(m_pAssets->StartTransaction(nOther), libzarn::CAssetsManager::AR_OK);
    SetGames(3, {1});
    const Object spRow = m_upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    m_cache.ReleaseHeld(Location("category_new"));
    EXPECT_EQ(m_upProvider->GetTransactionId(), -1) << "refused";
    m_spJuggler->AdvanceTime(Provider::RETRY_DELAY_MS);
    EXPECT_EQ(m_upProvider->GetTransactionId(), -1) << "still busy at the first retry";
    m_pAssets->CancelTransaction(nOther);
    m_spJuggler->AdvanceTime(Provider::RETRY_DELAY_MS - 1);
    EXPECT_EQ(m_upProvider->GetTransactionId(), -1);
    m_spJuggler->AdvanceTime(1);
    EXPECT_GT(m_upProvider->GetTransactionId(), 0);
    ASSERT_TRUE(WaitLoaded(NEW));
    ASSERT_TRUE(AdvanceUntil([&] { return TextureOf(FirstRowImage(spRow, 1, 2)) != nullptr; }));
    EXPECT_EQ(TextureOf(FirstRowImage(spRow, 1, 2)), Loaded(NEW));
}

// The manager announces the provider's transaction canceled (before its completion reaches the provider): nothing is
// handed out, and 300 ms later its icons are queued again and reach their images.
TEST_F(CIPGamesGridIconsTest, ACanceledTransactionIsQueuedAgain300MsLater)
{
    SetGames(3, {1});
    const Object spRow = m_upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    CTransactionEnds ends(m_pAssets, true);
    m_cache.ReleaseHeld(Location("category_new"));
    const int64_t nTransaction = m_upProvider->GetTransactionId();
    ASSERT_GT(nTransaction, 0);
    ASSERT_TRUE(ends.WaitFor(nTransaction));
    EXPECT_EQ(m_upProvider->GetTransactionId(), -1);
    EXPECT_NE(Loaded(NEW), nullptr) << "the load itself completed";
    m_spJuggler->AdvanceTime(Provider::RETRY_DELAY_MS - 1);
    EXPECT_EQ(TextureOf(FirstRowImage(spRow, 1, 2)), nullptr) << "a canceled transaction hands nothing out";
    ASSERT_TRUE(AdvanceUntil([&] { return TextureOf(FirstRowImage(spRow, 1, 2)) != nullptr; }, 5))
        << "the canceled icon was never queued again";
    EXPECT_EQ(TextureOf(FirstRowImage(spRow, 1, 2)), Loaded(NEW));
    EXPECT_EQ(RequestsOf("category_new"), 1u) << "queued again from what had arrived";
}

// After ReleaseAssets earlier answers are not delivered; requests whose images are gone are dropped, the others are
// asked for again by the next rows and their icons arrive. An answer that comes while there are no rows is asked for
// again as well.
TEST_F(CIPGamesGridIconsTest, ReleasedAndRowlessRequestsAreAskedForAgain)
{
    SetGames(7, {1, 2});
    const Object spFirst = m_upProvider->GetDisplayObject(0, nullptr);
    Object spSecond = m_upProvider->GetDisplayObject(1, nullptr);
    ASSERT_NE(spFirst, nullptr);
    ASSERT_NE(spSecond, nullptr);
    spSecond.reset();
    m_upProvider->ReleaseAssets();
    using Waiting = std::vector<std::pair<TKtvString<char>, size_t>>;
    EXPECT_EQ(m_upProvider->GetWaitingImages(),
              (Waiting{{"iconCipLobbyCategory-id1", 1}, {"iconCipLobbyCategory-id2", 1}, {NEW, 2},
                       {"iconCipLobbyHome-id0", 1}}))
        << "the second row's requests went with its images";
    m_cache.ReleaseHeld();
    TKtvString<char> strPath;
    size_t nBytes = 0;
    EXPECT_FALSE(m_upProvider->IsRequestReady(NEW, strPath, nBytes)) << "an earlier answer was delivered";
    EXPECT_EQ(m_upProvider->GetTransactionId(), -1);

    // Shown again, without the first game's icon in the cache yet: the rows ask for what they need again.
    m_cache.SetAnswer(Location("home_id0"), Cache::EAnswer::Path);
    ASSERT_EQ(m_upProvider->GetDisplayObject(0, spFirst), spFirst);
    EXPECT_EQ(RequestsOf("category_new"), 2u);
    EXPECT_EQ(RequestsOf("home_id0"), 2u);
    EXPECT_EQ(RequestsOf("category_id3"), 1u) << "a dropped request is not asked for by itself";
    // The games go before the first icon's answer: it is not kept.
    SetGames(0);
    ASSERT_EQ(m_upProvider->GetCount(), 0);
    m_cache.ReleaseHeld(Location("home_id0"));
    EXPECT_FALSE(m_upProvider->IsRequestReady("iconCipLobbyHome-id0", strPath, nBytes));
    EXPECT_EQ(m_upProvider->GetTransactionId(), -1);

    SetGames(3, {1, 2});
    m_cache.SetTiming(Cache::ETiming::AtOnce);
    ASSERT_EQ(m_upProvider->GetDisplayObject(0, spFirst), spFirst);
    EXPECT_EQ(RequestsOf("home_id0"), 3u);
    m_cache.ReleaseHeld();
    ASSERT_TRUE(AdvanceUntil([&] {
        return TextureOf(FirstRowImage(spFirst, 0, 0)) && TextureOf(FirstRowImage(spFirst, 2, 2)) &&
               TextureOf(FirstRowImage(spFirst, 2, 0));
    }, 5));
    EXPECT_EQ(TextureOf(FirstRowImage(spFirst, 0, 0)), Loaded("iconCipLobbyHome-id0"));
    EXPECT_EQ(TextureOf(FirstRowImage(spFirst, 1, 2)), Loaded(NEW));
}

} // namespace
} // namespace cipgridicons
