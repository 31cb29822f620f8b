// The texture services as the client brings them up from its own bundle, against the sandbox: the poker manager
// keeps the service the bundle configures; the sandbox serves the build's bundle tree as the file cache's CDN; the
// default deck, the default avatar and a background come from it once and are revalidated (304) by the next run
// over the same cache; the settings server's deck and card back switch the deck.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/ITexture.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvObject.h"

using namespace std::chrono_literals;
using Manager = CTalvekPokerManager;
using ktvsandbox::CSandboxControl;

namespace {

// DeckLoaded looks for this message id among the recorded window messages and expects a string
// payload naming the deck.
constexpr int CARD_DECK_LOADED = 108195;
using TexturePtr = ktvpokerlib::IKtvPokerTextureServices::TexturePtr;

// What the callbacks of one request were handed.
class CTextureAnswers {
public:
    ktvpokerlib::IKtvPokerTextureServices::TextureCallbackPtr Callback()
    {
        return m_spCallback;
    }
    // Returns a copy of the last answer, taken under the lock. The predicate is checked before any
    // waiting, so an answer that came earlier is returned at once, and a timeout of 0ms makes this
    // a plain poll. On timeout the vector is empty, which the caller cannot tell from an empty
    // answer.
    std::vector<TexturePtr> WaitFor(std::chrono::milliseconds timeout = 30s)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, timeout, [&] { return m_bCalled; });
        return m_vecTextures;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // Set together with the textures under the mutex; it keeps a spurious wakeup, or a
    // notification sent before anyone waits, from being misread.
    bool m_bCalled = false;
    std::vector<TexturePtr> m_vecTextures;
    // The lambda captures this, so the object must outlive every call the service may still make.
    // It is declared last because it uses the members above it.
    ktvpokerlib::IKtvPokerTextureServices::TextureCallbackPtr m_spCallback =
        std::make_shared<ktvpokerlib::IKtvPokerTextureServices::TextureCallback>(
            [this](const std::vector<TexturePtr>& vec) {
                std::lock_guard<std::mutex> lock(m_mutex);
                // A later call replaces the earlier answer instead of adding to it.
                m_vecTextures = vec;
                m_bCalled = true;
                m_cv.notify_all();
            });
};

// Keeps the scratch folders and sandbox routes for the whole test, while StartClient and
// StopClient may be called repeatedly within it. That split lets a second client run meet the file
// cache left by the first. The services' retries move only when WaitStepping advances the shared
// juggler, so waits for client work go through it.
class TextureServicesBundleSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_framework.IsUp());
        // The addresses StartClient configures are https, so the sandbox's CA file has to be in
        // place before the first request.
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        // The process id separates test processes running against the same sandbox, and the test
        // name separates tests within one process. For process 4242 the owner begins
        // "textures-4242-" and the prefix "/t/textures-4242-", so request records and routes do
        // not mix.
        m_strOwner = "textures-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strPrefix = "/t/" + m_strOwner;
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        // The build's bundle tree is the CDN.
        m_control.AddHttpRoutes(R"([{"owner":)" + CSandboxControl::Quote(m_strOwner) +
                                R"(,"method":"GET","prefix":)" + CSandboxControl::Quote(m_strPrefix + "/cdn/") +
                                R"(,"dir":)" + CSandboxControl::Quote(KTV_CLIENT_BUNDLE_DIR) + "}]");
        CTalvekServiceFactories::RegisterBuiltServices();
    }
    void TearDown() override
    {
        // The client goes first, while the juggler, the routes and the folders it works with still
        // exist. After a test that already stopped it, this call does nothing.
        StopClient();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_control.RemoveHttpRoutes(m_strOwner);
        m_upFolders.reset();
    }

    // The poker manager from the bundle's start-up definition, its configuration with this test's addresses, the
    // file cache started by it and the texture services started as the start-up module starts them.
    void StartClient()
    {
        CKtvObject startup;
        startup.Deserialize((std::filesystem::path(KTV_CLIENT_BUNDLE_DIR) / "assets/startup/startup.rdf.bin").c_str());
        ASSERT_TRUE(Manager::GetInstance()->Initialize(startup));
        m_pManager = Manager::GetInstance();
        libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
        // Registered before the configuration is updated below, since the wait for message 208194
        // relies on the recorder having seen it.
        pRoot->RegisterWindowMessageCallback(m_spRecorder);
        void* pTextures = nullptr;
        ASSERT_TRUE(m_pManager->QueryService(ktvpokerlib::IKtvPokerTextureServices::IID, &pTextures))
            << "the bundle's block initialises the texture services";
        m_pTextures = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pTextures);
        auto* pConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*m_pManager->GetDatabase());
        ASSERT_NE(nullptr, pConfig);
        const std::string strBase = m_state.httpsBase + m_strPrefix;
        ASSERT_TRUE(pConfig->Update(R"({"cdnassets":)" + CSandboxControl::Quote(strBase + "/cdn/") +
                                    R"(,"gettoken":)" + CSandboxControl::Quote(strBase + "/capi/gettoken") + "}"));
        // The configuration's arrival starts the file cache.
        ASSERT_TRUE(WaitStepping([&] { return !m_spRecorder->WaitFor(208194, 1, 0ms).empty(); }));
        // Reached only once message 208194 was recorded, so the service does not start ahead of
        // the file cache it loads through.
        ASSERT_TRUE(m_pTextures->StartService());
    }
    void StopClient()
    {
        // A null manager means the client is not running, which makes a repeated stop harmless.
        if (!m_pManager)
            return;
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        // Both pointers are borrowed, so they are cleared before Destroy takes away what they
        // point to.
        m_pTextures = nullptr;
        m_pManager = nullptr;
        Manager::Destroy();
        // The shared assets manager belongs to the framework and outlives the poker manager.
        // Without emptying these groups, the next run could find its textures in memory and would
        // not need to go back to the file cache.
        if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
            for (const char* pszGroup : {"ktvpokeravatars", "ktvpokerbackgrounds", "ktvpokercards"})
                pAssets->RemoveGroupResources(pszGroup, true);
        // A fresh recorder forgets the old messages; otherwise DeckLoaded("classic") in a second
        // run would be satisfied at once by the first run's announcement.
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    }
    // Waits for the condition while stepping the juggler of the services' 300 ms retries.
    bool WaitStepping(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 30s)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            if (fnDone())
                return true;
            std::this_thread::sleep_for(20ms);
            // Each turn sleeps 20 ms of real time but advances the juggler by 100, so a 300 ms
            // retry is due after three turns, roughly 60 ms.
            m_spJuggler->AdvanceTime(100);
        }
        // One last check catches a condition that became true during the final sleep or step.
        return fnDone();
    }
    bool DeckLoaded(const std::string& strDeck)
    {
        // The payload's type is checked before it is read as a string, and the deck id must match,
        // so a "classic" message does not satisfy a wait for "fourcolor".
        auto matches = [&](const ktvpokertest::CMessageRecorder::SMessage& message) {
            return message.id == CARD_DECK_LOADED && message.payload.GetType() == CKtvVariant::Type::STRING &&
                   strDeck == message.payload.AsString().c_str();
        };
        return WaitStepping([&] {
            // Polls with 0ms so that WaitStepping keeps control of the time. Messages recorded
            // before the call count too, and any_of alone decides the result.
            const auto vecMessages = m_spRecorder->WaitUntil(matches, 0ms);
            return std::any_of(vecMessages.begin(), vecMessages.end(), matches);
        });
    }
    // The GETs of a bundle file through the CDN route, once at least that many came.
    std::vector<ktvsandbox::SSandboxHttpRecord> Gets(const std::string& strFile, size_t nAtLeast)
    {
        return m_control.HttpRequests({{"method", "GET"}, {"path", m_strPrefix + "/cdn/" + strFile}}, nAtLeast, 10s);
    }
    static bool Revalidated(const ktvsandbox::SSandboxHttpRecord& record)
    {
        // If-None-Match marks a conditional GET. This looks at the request only, not at the status
        // the server answered with.
        return record.headers.count("If-None-Match") == 1;
    }
    static libzarn::CAssetsManager* Assets() { return libzarn::CBoss::GetInstance()->GetSharedAssetsManager(); }

    // Declared first, so the framework is up before the other members are built and goes down
    // after them.
    ktvpokertest::CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    // Built from m_state, which therefore has to be declared above it.
    CSandboxControl m_control{m_state};
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
    Manager* m_pManager = nullptr;
    ktvpokerlib::IKtvPokerTextureServices* m_pTextures = nullptr;
    std::string m_strOwner;
    std::string m_strPrefix;
};

TEST_F(TextureServicesBundleSandboxTest, DeckAvatarAndBackgroundComeFromTheCdnOnceThenAreRevalidated)
{
    const std::vector<std::string> vecFiles = {"assets/cards/classic.png", "assets/cards/classic.xml",
                                               "assets/cards/classic_1.png", "assets/cards/classic_2.png",
                                               "assets/avatars/avatar_1.png"};
    // Unlike the files above, these are fetched only when the test requests background 13; they
    // are its three layers.
    const std::vector<std::string> vecBackground = {"assets/backgrounds/13-0.jpg", "assets/backgrounds/13-1.png",
                                                    "assets/backgrounds/13-2.png"};
    for (int nRun = 1; nRun <= 2; ++nRun) {
        SCOPED_TRACE("run " + std::to_string(nRun));
        StartClient();
        // A failed ASSERT inside StartClient returns only from that helper, so the test has to
        // check for itself before using the pointer.
        ASSERT_NE(m_pTextures, nullptr);
        // The user settings' default deck is loaded at start, and the default avatar with it.
        ASSERT_TRUE(DeckLoaded("classic"));
        EXPECT_EQ(std::string(m_pTextures->GetCurrentCardsDeckId().c_str()), "classic");
        std::shared_ptr<libzarn::CTextureAtlas> spAtlas = Assets()->GetTextureAtlas("atlas_cards_classic");
        ASSERT_NE(spAtlas, nullptr);
        // The deck's announcement says nothing about the avatar, which may arrive later and gets
        // its own wait.
        EXPECT_TRUE(WaitStepping([&] { return m_pTextures->GetDefaultAvatarTexture() != nullptr; }));
        TexturePtr spAvatar = m_pTextures->GetDefaultAvatarTexture();
        ASSERT_NE(spAvatar, nullptr);
        EXPECT_EQ(spAvatar->GetOriginalSize().width, 128);

        CTextureAnswers background;
        // The empty return means nothing is loaded yet and the layers will come through the
        // callback. This holds in the second run too, because StopClient emptied the background
        // group.
        EXPECT_TRUE(m_pTextures->RequestBackground(13, background.Callback()).empty());
        std::vector<TexturePtr> vecLayers;
        // Polling with 0ms keeps the juggler moving; a blocking WaitFor on this thread would hold
        // up the retries that the answer may depend on.
        ASSERT_TRUE(WaitStepping([&] { return !(vecLayers = background.WaitFor(0ms)).empty(); }));
        ASSERT_EQ(vecLayers.size(), 3u);
        for (const TexturePtr& spLayer : vecLayers)
            EXPECT_NE(spLayer, nullptr);
        EXPECT_EQ(vecLayers[0]->GetOriginalSize().width, 1280);

        // Each file was asked for once per run: whole at first, with its entity tag the second time.
        for (const std::vector<std::string>* pFiles : {&vecFiles, &vecBackground}) {
            for (const std::string& strFile : *pFiles) {
                // The route's records span both runs, so run 1 expects one GET per file and run 2
                // expects two. Gets waits for that many, and the size check then rejects any
                // extra.
                const auto vecGets = Gets(strFile, static_cast<size_t>(nRun));
                ASSERT_EQ(vecGets.size(), static_cast<size_t>(nRun)) << strFile;
                EXPECT_EQ(Revalidated(vecGets.back()), nRun == 2) << strFile;
            }
        }
        EXPECT_TRUE(Gets("assets/cards/fourcolor.png", 0).empty()) << "only the current deck is fetched";
        // The next run finds every entity tag in the index on disk.
        EXPECT_TRUE(WaitStepping([&] {
            // The index is read afresh on each poll and must be a map before its keys are looked
            // up. Stopping before every file is listed could leave the second run without a tag to
            // send.
            CKtvVariant index;
            index.Deserialize(TKtvString<char>("cache:/cachedfiles.dat"));
            for (const std::vector<std::string>* pFiles : {&vecFiles, &vecBackground})
                for (const std::string& strFile : *pFiles)
                    if (index.GetType() != CKtvVariant::Type::MAP || !index.GetFromMap(strFile.c_str()))
                        return false;
            return true;
        }));
        // The test's own references are dropped before StopClient, so they do not keep textures
        // alive past the removal of their groups.
        spAtlas.reset();
        spAvatar.reset();
        vecLayers.clear();
        StopClient();
    }
}

TEST_F(TextureServicesBundleSandboxTest, TheSettingsServersDeckAndCardBackSwitchTheDeck)
{
    // Uses the same owner as the CDN route, so TearDown removes both with one call.
    m_control.AddHttpRoutes(R"([{"owner":)" + CSandboxControl::Quote(m_strOwner) +
                            R"(,"method":"POST","path":)" + CSandboxControl::Quote(m_strPrefix + "/capi/getsettings") +
                            R"(,"json":{"status":"ok","settings":{"userCardDeckId":"fourcolor","userCardBack":"ccb-red"}}}])");
    StartClient();
    ASSERT_NE(m_pTextures, nullptr);
    // The default deck must be in first, or the later check that its atlas was released would
    // prove nothing.
    ASSERT_TRUE(DeckLoaded("classic"));

    // The token's arrival downloads the settings; their announcement switches the deck.
    auto* pToken = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerTokenData>(*m_pManager->GetDatabase());
    // InitializeWithPokerToken is called on the concrete table, hence the cast; a missing table or
    // another implementation gives null and stops at the assertion below.
    auto* pSettings = dynamic_cast<ktvpokerlib::CKtvCommonDBUserSettingsTable*>(
        ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*m_pManager->GetDatabase()));
    ASSERT_NE(pToken, nullptr);
    ASSERT_NE(pSettings, nullptr);
    // The token data must be stored before InitializeWithPokerToken is called, as that step works
    // from it.
    pToken->SetTokenData(ktvpokertest::Json(R"({"status":"ok","tokendata":{"xmpp":{"username":"player1","password":"TOKEN"}}})"));
    ASSERT_TRUE(pSettings->InitializeWithPokerToken());
    ASSERT_TRUE(DeckLoaded("fourcolor"));
    EXPECT_EQ(std::string(m_pTextures->GetCurrentCardsDeckId().c_str()), "fourcolor");
    EXPECT_EQ(std::string(m_pTextures->GetCurrentDeckCardBackId().c_str()), "ccb-red");
    EXPECT_FALSE(m_pTextures->IsCardsDeckLoading());
    std::shared_ptr<libzarn::CTextureAtlas> spAtlas = Assets()->GetTextureAtlas("atlas_cards_fourcolor");
    ASSERT_NE(spAtlas, nullptr);
    EXPECT_EQ(Assets()->GetTextureAtlas("atlas_cards_classic"), nullptr) << "the previous deck is released";
    EXPECT_EQ(Gets("assets/cards/fourcolor.png", 1).size(), 1u);
    EXPECT_EQ(Gets("assets/cards/fourcolor.xml", 1).size(), 1u);
    // The server's choice must also be readable from the settings table, not only from the texture
    // service.
    CKtvVariant value;
    ASSERT_TRUE(pSettings->GetValue("userCardDeckId", value));
    EXPECT_EQ(std::string(value.AsString().c_str()), "fourcolor");
}

} // namespace
