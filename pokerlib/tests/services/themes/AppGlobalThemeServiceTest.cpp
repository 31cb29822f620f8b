// The theme schedule on a test juggler and clock: which theme is active, when the timer fires and what is
// announced, exclusions, stop and start, the entries refused, and the property lookups answering stored values.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/themes/CKtvAppGlobalThemeService.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CFakeCachedFilesService.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace ktvpokerlib {
namespace {

using Service = CKtvAppGlobalThemeService;
using Announced = std::vector<std::pair<int, std::string>>;

class AppGlobalThemeServiceTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerDBScheduler::SetJuggler(spJuggler);
        CKtvPokerDBClock::SetClock([this] { return llNow.load(); });
    }
    void TearDown() override
    {
        spService.reset();
        // The manager removes a group a moment after it is asked: the next test's group of the same theme would
        // lose its textures and transaction to it.
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(Service::GroupName("w").c_str(), true));
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        CKtvPokerDBClock::SetClock(nullptr);
    }
    // The server's list, and the service initialised with the application's block.
    bool Initialize(const char* pszThemes, const char* pszLocal = "{}")
    {
        database->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        database->m_config.m_values.AsMap()["appGlobalThemes"] = std::make_shared<CKtvVariant>(ktvpokertest::Json(pszThemes));
        CKtvVariant::VariantMap config;
        config["appGlobalThemeService"] = std::make_shared<CKtvVariant>(ktvpokertest::Json(pszLocal));
        spService = std::make_unique<Service>();
        return spService->InitializeService(CKtvVariant(std::move(config)));
    }
    // Moves the clock and the juggler on by that many seconds.
    void Advance(int64_t llSeconds)
    {
        llNow += llSeconds;
        spJuggler->AdvanceTime(llSeconds * 1000);
    }
    Announced Theme()
    {
        Announced vec;
        for (const auto& message : witness.Collect()) {
            if (message.id >= Service::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED &&
                message.id <= Service::ZRM_KTVPOKERLIB_APP_THEME_ASSETS_LOADED)
                vec.emplace_back(message.id, message.payload.AsString().c_str());
        }
        return vec;
    }
    // The end (completed or cancelled) of the theme's assets transaction, once it has reached the root window.
    std::optional<ktvpokertest::CMessageRecorder::SMessage> TransactionEnd()
    {
        auto isEnd = [](const ktvpokertest::CMessageRecorder::SMessage& m) {
            return m.id == libzarn::ZRM_ASSETS_LOAD_COMPLETED || m.id == libzarn::ZRM_ASSETS_LOAD_CANCELED;
        };
        const auto vecAll = witness.Recorder().WaitUntil(isEnd);
        const auto itEnd = std::find_if(vecAll.begin(), vecAll.end(), isEnd);
        if (itEnd == vecAll.end())
            return std::nullopt;
        return *itEnd;
    }
    std::string Active()
    {
        TKtvString<char> strId;
        return spService->GetActiveThemeId(strId) ? std::string(strId.c_str()) : std::string("<none>");
    }

    static constexpr int ACTIVATED = Service::ZRM_KTVPOKERLIB_APP_THEME_ACTIVATED;
    static constexpr int RESTARTED = Service::ZRM_KTVPOKERLIB_APP_THEME_RESTARTED;
    ktvpokertest::CScopedHelpersDatabase database;
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::atomic<int64_t> llNow{150};
    ktvpokertest::CBroadcastWitness witness;
    std::unique_ptr<Service> spService;
};

TEST_F(AppGlobalThemeServiceTest, TheSmallestIdOfNowWinsAndItsEndOrAnEarlierStartIsTheNextChange)
{
    // "b" is active at 150, but "a" (a smaller id) starts at 200 and takes over then, before "b" ends.
    ASSERT_TRUE(Initialize(R"([{"id": "b", "start": 100, "end": 400}, {"id": "a", "start": 200, "end": 300}])"));
    ASSERT_TRUE(spService->StartService());
    EXPECT_EQ(Active(), "b");
    EXPECT_EQ(Theme(), (Announced{{ACTIVATED, "b"}}));
    Advance(49);
    EXPECT_EQ(Theme(), Announced{});
    Advance(1);
    EXPECT_EQ(Active(), "a");
    EXPECT_EQ(Theme(), (Announced{{RESTARTED, "b"}, {ACTIVATED, "a"}}));
    // "a" ends with second 300: at 301 "b" is back, until it ends at 401; then nothing is left.
    Advance(100);
    EXPECT_EQ(Active(), "a");
    Advance(1);
    EXPECT_EQ(Theme(), (Announced{{RESTARTED, "a"}, {ACTIVATED, "b"}}));
    Advance(100);
    EXPECT_EQ(Theme(), (Announced{{RESTARTED, "b"}}));
    EXPECT_EQ(Active(), "<none>");
    Advance(1000);
    EXPECT_EQ(Theme(), Announced{});
}

TEST_F(AppGlobalThemeServiceTest, FutureAndPastThemes)
{
    llNow = 100;
    ASSERT_TRUE(Initialize(R"([{"id": "later", "start": 500, "end": 600}])"));
    ASSERT_TRUE(spService->StartService()) << "a future theme keeps the service waiting";
    EXPECT_EQ(Active(), "<none>");
    EXPECT_EQ(Theme(), Announced{});
    Advance(400);
    EXPECT_EQ(Active(), "later");
    EXPECT_EQ(Theme(), (Announced{{ACTIVATED, "later"}}));

    llNow = 1000;
    ASSERT_TRUE(Initialize(R"([{"id": "old", "start": 10, "end": 20}])"));
    EXPECT_FALSE(spService->StartService());
    EXPECT_EQ(Theme(), Announced{});
}

TEST_F(AppGlobalThemeServiceTest, ExcludedUsersSkipTheThemeButItsTimeStillNamesIt)
{
    database->m_token.m_strJurisdiction = "xx";
    ASSERT_TRUE(Initialize(R"([{"id": "a", "start": 100, "end": 200, "excludeJurisdictions": ["xx"]},
                               {"id": "b", "start": 300, "end": 400}])"));
    ASSERT_TRUE(spService->StartService());
    EXPECT_EQ(Active(), "<none>");
    TKtvString<char> strId;
    EXPECT_TRUE(spService->GetThemeIdByTime(150, strId));
    EXPECT_EQ(strId, "a");
    Advance(150);
    EXPECT_EQ(Theme(), (Announced{{ACTIVATED, "b"}}));
}

TEST_F(AppGlobalThemeServiceTest, StopAndStartWithinTheWindowAnnounceAgain)
{
    ASSERT_TRUE(Initialize(R"([{"id": "w", "start": 100, "end": 200}])"));
    ASSERT_TRUE(spService->StartService());
    EXPECT_FALSE(spService->StartService());
    EXPECT_TRUE(spService->StopService());
    EXPECT_FALSE(spService->StopService());
    EXPECT_EQ(Active(), "<none>");
    // Stopped, the timer is gone.
    Advance(10);
    ASSERT_TRUE(spService->StartService());
    EXPECT_EQ(Theme(), (Announced{{ACTIVATED, "w"}, {ACTIVATED, "w"}}));
    spService->DestroyService();
    EXPECT_FALSE(spService->StartService());
}

TEST_F(AppGlobalThemeServiceTest, EntriesOutsideTheRulesAreDropped)
{
    // Every entry here is refused: no id, an empty id, no start, end not after start, negative, fractional or
    // beyond 2^53, or of another kind.
    EXPECT_FALSE(Initialize(R"([{"start": 1, "end": 2}, {"id": "", "start": 1, "end": 2}, {"id": "a", "end": 2},
        {"id": "b", "start": 5, "end": 5}, {"id": "c", "start": -1, "end": 2}, {"id": "d", "start": 1.5, "end": 9},
        {"id": "e", "start": 1, "end": 9007199254740992}, {"id": "f", "start": "1", "end": 9},
        {"id": "g", "start": 1, "end": 18446744073709551615}, 7, "h"])"));
    EXPECT_FALSE(Initialize("{}"));
    // The largest end accepted still gives a timer within a day.
    llNow = 100;
    ASSERT_TRUE(Initialize(R"([{"id": "long", "start": 0, "end": 9007199254740991}])"));
    ASSERT_TRUE(spService->StartService());
    EXPECT_EQ(Theme(), (Announced{{ACTIVATED, "long"}}));
    Advance(86400);
    EXPECT_EQ(Active(), "long");
    EXPECT_EQ(Theme(), Announced{});
}

TEST_F(AppGlobalThemeServiceTest, PropertiesAreTheStoredValuesServerFirst)
{
    ASSERT_TRUE(Initialize(R"([{"id": "w", "start": 100, "end": 200, "customProperties": {"banner": "snow"}},
                               {"id": "z", "start": 300, "end": 400}])",
                           R"({"w": {"customProperties": {"banner": "local", "accent": 42}}})"));
    CKtvVariant* pValue = nullptr;
    EXPECT_FALSE(spService->GetActiveThemeCustomProperty("banner", pValue)) << "not started";
    EXPECT_TRUE(spService->GetThemeCustomProperty(150, "accent", pValue)) << "by time needs no start";
    ASSERT_TRUE(spService->StartService());
    ASSERT_TRUE(spService->GetActiveThemeCustomProperty("banner", pValue));
    EXPECT_EQ(pValue->AsString(), "snow");
    CKtvVariant* pAgain = nullptr;
    ASSERT_TRUE(spService->GetActiveThemeCustomProperty("banner", pAgain));
    EXPECT_EQ(pAgain, pValue) << "the stored value, not a copy";
    ASSERT_TRUE(spService->GetThemeCustomProperty("w", "accent", pValue));
    EXPECT_EQ(pValue->AsInt64(), 42);
    EXPECT_FALSE(spService->GetThemeCustomProperty("z", "banner", pValue));
    EXPECT_FALSE(spService->GetThemeCustomProperty("", "banner", pValue));
    EXPECT_FALSE(spService->GetThemeCustomProperty(250, "banner", pValue));
}

// The theme's textures load into its group through a loader owned by the root window's stage. Without a file
// cache nothing arrives: the loader's 108193 from that stage, naming the loader, announces 109039.
TEST_F(AppGlobalThemeServiceTest, TheLoadersNoticeFromTheRootStageEndsTheTextures)
{
    libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
    ASSERT_NE(pRoot, nullptr);
    libzarn::IStage* pRootStage = pRoot->GetPrimaryStage();
    ASSERT_NE(pRootStage, nullptr);
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    pRoot->RegisterWindowMessageCallback(spRecorder);
    ASSERT_TRUE(Initialize(R"([{"id": "w", "start": 100, "end": 200}])",
                           R"({"w": {"assets": {"textures": [{"id": "themeTestMissing", "file": "app:/no/such.png"}]}}})"));
    ASSERT_TRUE(spService->StartService());
    constexpr int DONE = CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE;
    const auto vecDone = spRecorder->WaitFor(DONE, 1);
    pRoot->UnregisterWindowMessageCallback(spRecorder);
    ASSERT_EQ(vecDone.size(), 1u);
    const CKtvVariant loader = vecDone[0].payload;
    ASSERT_EQ(loader.GetType(), CKtvVariant::Type::VOID_P);
    // Another stage's notice, another helper's, or one without a sender is not the loader's.
    libzarn::IStage* pOther = pRoot->CreateWindowStage();
    EXPECT_EQ(spService->OnMessage(pOther, DONE, loader), -1);
    pRoot->RemoveStage(pOther);
    int nOtherHelper = 0;
    EXPECT_EQ(spService->OnMessage(pRootStage, DONE, CKtvVariant(static_cast<void*>(&nOtherHelper))), -1);
    EXPECT_EQ(spService->OnMessage(nullptr, DONE, loader), -1);
    EXPECT_EQ(Theme(), (Announced{{ACTIVATED, "w"}}));
    EXPECT_EQ(spService->OnMessage(pRootStage, DONE, loader), 0);
    EXPECT_EQ(Theme(), (Announced{{Service::ZRM_KTVPOKERLIB_APP_THEME_ASSETS_LOADED, "w"}}));
    // The loader is gone: a second notice is passed on.
    EXPECT_EQ(spService->OnMessage(pRootStage, DONE, loader), -1);
}

// With a file cache the textures go into a transaction: the assets manager's end of the loader's transaction
// (4099 without a sender, its id as payload) announces 109039 and is still passed on.
TEST_F(AppGlobalThemeServiceTest, TheManagersEndOfTheLoadersTransactionEndsTheTextures)
{
    ktvpokertest::CFakeCachedFilesService files;
    files.SetAnswer("winter/banner.png", {"", "not an image", true});
    CKtvPokerLibApplicationFactory::SetServiceQuery([&files](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, IKtvCachedFilesService::IID) != 0)
            return false;
        *ppService = static_cast<IKtvCachedFilesService*>(&files);
        return true;
    });
    ASSERT_TRUE(Initialize(R"([{"id": "w", "start": 100, "end": 200}])",
                           R"({"w": {"assets": {"textures": [{"id": "themeTestBanner", "file": "winter/banner.png"}]}}})"));
    ASSERT_TRUE(spService->StartService());
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    EXPECT_EQ(files.Requested(), std::vector<std::string>{"winter/banner.png"});
    // The transaction was started inside the loader's start; its end reaches the root window without a sender.
    const auto end = TransactionEnd();
    ASSERT_TRUE(end.has_value());
    const int nEnd = end->id;
    const int64_t llTransaction = end->payload.AsInt64();
    ASSERT_GT(llTransaction, 0);
    EXPECT_EQ(spService->OnMessage(nullptr, nEnd, CKtvVariant(static_cast<long long>(llTransaction + 1))), -1);
    EXPECT_EQ(Theme(), (Announced{{ACTIVATED, "w"}}));
    EXPECT_EQ(spService->OnMessage(nullptr, nEnd, CKtvVariant(static_cast<long long>(llTransaction))), -1);
    EXPECT_EQ(Theme(), (Announced{{Service::ZRM_KTVPOKERLIB_APP_THEME_ASSETS_LOADED, "w"}}));
    EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(Service::GroupName("w").c_str(), true));
}

// The services' owner holds its own lock while it offers this service its messages, and takes it again to answer
// lookups: the file cache is looked up before the theme's lock is taken, so another thread offering a message
// meanwhile is never kept waiting by the lookup (the two locks in opposite orders could deadlock).
TEST_F(AppGlobalThemeServiceTest, TheFileCacheIsLookedUpOutsideTheThemesLock)
{
    ktvpokertest::CFakeCachedFilesService files;
    files.SetAnswer("winter/banner.png", {"", "not an image", true});
    int nLookups = 0;
    bool bMessageWaited = false;
    std::vector<std::thread> vecOffers;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, IKtvCachedFilesService::IID) != 0)
            return false;
        ++nLookups;
        // A message offered from another thread during the lookup takes the theme's lock; it is waited for
        // generously, and joined once the start is over (whichever way it went).
        auto spOffered = std::make_shared<std::promise<void>>();
        std::future<void> offered = spOffered->get_future();
        vecOffers.emplace_back([this, spOffered] {
            spService->OnMessage(nullptr, libzarn::ZRM_ASSETS_LOAD_COMPLETED, CKtvVariant(int64_t(-1)));
            spOffered->set_value();
        });
        bMessageWaited = bMessageWaited || offered.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
        *ppService = static_cast<IKtvCachedFilesService*>(&files);
        return true;
    });
    ASSERT_TRUE(Initialize(R"([{"id": "w", "start": 100, "end": 200}])",
                           R"({"w": {"assets": {"textures": [{"id": "themeTestBanner", "file": "winter/banner.png"}]}}})"));
    llNow = 150;
    const bool bStarted = spService->StartService();
    for (std::thread& offer : vecOffers)
        offer.join();
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    ASSERT_TRUE(bStarted);
    EXPECT_GE(nLookups, 1);
    EXPECT_FALSE(bMessageWaited) << "the lookup ran under the theme's lock";
    EXPECT_EQ(files.Requested(), std::vector<std::string>{"winter/banner.png"});
    spService->StopService();
    // The transaction's end is on its way: the next test's witness would take it for its own transaction's.
    EXPECT_TRUE(TransactionEnd().has_value());
    EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(Service::GroupName("w").c_str(), true));
}

} // namespace
} // namespace ktvpokerlib
