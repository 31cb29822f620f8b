/*
 * Surrounds one texture service with everything it talks to and lets a test decide when each step
 * happens. SetUp() puts the fake cache, the settings and the juggler where the service looks them
 * up; Initialize() or Start() then creates the service. Files answered by the cache are loaded by
 * the real assets manager, whose end message reaches the root window and is recorded there.
 * CompleteTransaction() and Settle() pass that message on to the service, whose callbacks write to
 * the log. TearDown() undoes this in a fixed order, because the assets manager and its groups
 * outlive a test.
 */
#pragma once
// The texture services on the headless framework's assets manager, a fake file cache over a scratch folder of real
// images, user settings in memory and a test juggler; the test hands the service its 4099/4100 messages itself.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/textures/CKtvPokerTextureServices.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CAnsweringFileCache.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

using Service = ktvpokerlib::CKtvPokerTextureServices;
using TexturePtr = Service::TexturePtr;

// User settings in memory, read raw or by copy.
class CTextureSettingsTable : public ktvpokerlib::IKtvCommonDBUserSettingsTable {
public:
    // Copies the value out under the lock. For a missing key valueOut is left as it was.
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_values.find(strKey);
        if (it == m_values.end())
            return false;
        valueOut = it->second;
        return true;
    }
    // Hands out the address of the stored value, or null when the key is missing. Map nodes do not
    // move, so the pointer stays valid while other keys are added; a later SetValue() on the same
    // key changes what it points at.
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_values.find(strKey);
        pValue = it == m_values.end() ? nullptr : &it->second;
        return pValue != nullptr;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_values[strKey] = value;
    }
    // Reports success but stores nothing, so an update made this way does not show up in String().
    bool UpdateSettings(const CKtvVariant&, bool) override { return true; }
    std::string String(const char* pszKey)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_values.find(pszKey);
        return it == m_values.end() ? "<none>" : std::string(it->second.AsString().c_str());
    }

    std::recursive_mutex m_mutex;
    std::map<TKtvString<char>, CKtvVariant> m_values;
};

class CTextureSettingsDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Compares the text of the id, not its address. The cast to the interface before the
        // pointer becomes void* matters, as the receiver can only turn it back into the interface
        // it asked for.
        if (std::string(pszIID) != ktvpokerlib::IKtvCommonDBUserSettingsTable::IID)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
        return true;
    }
    // Held by value: the table pointers handed out are good for as long as this database lives.
    CTextureSettingsTable m_settings;
};

// Collects what one texture callback was handed, in order.
class CTextureCallbackLog {
public:
    // The caller gets the only owning pointer, so dropping it destroys the callback. The callback
    // refers to this log, which therefore has to outlive it.
    Service::TextureCallbackPtr Make(const std::string& strName)
    {
        return std::make_shared<Service::TextureCallback>([this, strName](const std::vector<TexturePtr>& vec) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecCalls.emplace_back(strName, vec);
            m_cv.notify_all();
        });
    }
    // The calls once there are at least nCount, or what came within ten seconds.
    std::vector<std::pair<std::string, std::vector<TexturePtr>>> WaitFor(size_t nCount)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait releases the mutex, so callbacks on other threads can add their calls
        // meanwhile. It ends quietly on a timeout and may also return more than nCount calls, so
        // callers check the size.
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_vecCalls.size() >= nCount; });
        return m_vecCalls;
    }
    // Does not wait, which suits checks that nothing has been called so far.
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecCalls.size();
    }
    // Forgets the calls and lets go of the textures they were handed.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecCalls.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::pair<std::string, std::vector<TexturePtr>>> m_vecCalls;
};

class CTextureServicesFixture : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Process id, suite and test name make up the folder, for example
        // 4711-TextureRequestPipelineTest-ADroppedCallbackStillCachesTheTexture, so test programs
        // running side by side do not overwrite or remove each other's images.
        const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        // Below the build folder, wherever the program was started from.
        folder = (std::filesystem::path(KTV_POKERLIB_TESTS_SCRATCH_DIR) / "texture-services" /
                  (std::to_string(getpid()) + "-" + pInfo->test_suite_name() + "-" + pInfo->name()))
                     .string();
        std::filesystem::create_directories(folder);
        spFiles = std::make_shared<CAnsweringFileCache>(folder);
        ::CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // spFiles is read at each lookup, not once: a test that resets it makes the service
            // see no cache from then on.
            if (std::string(pszIID) != ktvpokerlib::IKtvCachedFilesService::IID || !spFiles)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spFiles.get());
            return true;
        });
        ::CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        // From here on retries depend on the test's AdvanceTime() calls and not on real time.
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
        pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        // A failed assertion here ends SetUp() early, yet TearDown() still runs; that is why it
        // checks pAssets and pRoot for null.
        ASSERT_NE(pAssets, nullptr);
        pRoot = CHeadlessFramework::RootWindow();
        ASSERT_NE(pRoot, nullptr);
        // Registered before a test can start a load, so that the recorder does not miss an end
        // message.
        pRoot->RegisterWindowMessageCallback(spRecorder);
        WriteStandardImages();
    }
    void TearDown() override
    {
        // The service is null when a test never initialised one. It goes first, before the
        // textures, the groups and the lookups it uses are taken away.
        if (spService)
            spService->DestroyService();
        spService.reset();
        spFiles->JoinWorkers();
        // A load the test left running would hold the assets manager's one transaction into the next test, whose
        // service would then be refused its own; and the groups go, their textures let go of, before the next test
        // loads into them again (a removal still waiting would also hold the transaction then).
        vecKept.clear();
        log.Clear();
        if (pAssets)
            pAssets->Abort();
        if (pRoot)
            pRoot->UnregisterWindowMessageCallback(spRecorder);
        // These are the groups the service loads into. A group added there needs its name here
        // too, or its textures stay for the next test.
        for (const char* pszGroup : {"ktvpokeravatars", "ktvpokerbackgrounds", "ktvpokercards"})
            EXPECT_TRUE(RemoveAssetsGroup(pszGroup, true));
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        ::CKtvPokerLibApplicationFactory::Reset();
        std::error_code error;
        // With the error_code, a folder that cannot be removed neither throws nor fails the test.
        std::filesystem::remove_all(folder, error);
    }

    // A PNG of w x h pixels at the name below the folder.
    void Png(const std::string& strName, int nWidth = 8, int nHeight = 8)
    {
        const std::string strPath = folder + "/" + strName;
        // The name may contain a subfolder, as in avatars/avatar_1.png, and fopen() does not
        // create folders.
        std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
        FILE* pFile = std::fopen(strPath.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop pInfo = png_create_info_struct(pPng);
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        // Four bytes a pixel, all 0x80, give a half transparent grey. The same row is written
        // nHeight times: an 8 x 8 image is one row of 32 bytes written eight times.
        std::vector<png_byte> row(static_cast<size_t>(nWidth) * 4, 0x80);
        for (int y = 0; y < nHeight; ++y)
            png_write_row(pPng, row.data());
        png_write_end(pPng, nullptr);
        // libpng writes through pFile, so the file is closed only after the image has been ended
        // and its structures are freed.
        png_destroy_write_struct(&pPng, &pInfo);
        std::fclose(pFile);
    }
    // A deck atlas: image, description with the regions named, and the mipmap images.
    void Deck(const std::string& strDeck, const std::vector<std::string>& vecRegions, int nMipmaps = 0)
    {
        Png("cards/" + strDeck + ".png", 32, 32);
        std::string strXml = "<TextureAtlas imagePath=\"" + strDeck + ".png\">";
        int x = 0;
        for (const std::string& strRegion : vecRegions) {
            // Each region is one pixel, placed side by side in the top row. The remainder keeps x
            // inside the 32 pixel wide image: the 33rd region starts at 0 again.
            strXml += "<SubTexture name=\"" + strRegion + "\" x=\"" + std::to_string(x % 32) +
                      "\" y=\"0\" width=\"1\" height=\"1\"/>";
            ++x;
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(folder + "/cards/" + strDeck + ".xml") << strXml << "</TextureAtlas>";
        // Each mipmap halves the side: two of them are _1 with 16 pixels and _2 with 8. Five is
        // the limit, as 32 >> 5 is 1 and a sixth would have no pixels.
        for (int i = 1; i <= nMipmaps; ++i)
            Png("cards/" + strDeck + "_" + std::to_string(i) + ".png", 32 >> i, 32 >> i);
    }
    void WriteStandardImages()
    {
        for (int n : {1, 2, 3, 12})
            Png("avatars/avatar_" + std::to_string(n) + ".png");
        // The main images are PNG bytes under a .jpg name: the loader goes by content.
        for (int n : {13, 14}) {
            Png("backgrounds/" + std::to_string(n) + "-0.jpg");
            Png("backgrounds/" + std::to_string(n) + "-1.png");
            Png("backgrounds/" + std::to_string(n) + "-2.png");
        }
        // The back regions differ in what follows "card-back": nothing, a bare dash, a name, or a
        // second dash before the name. Tests that pick a back by name depend on this exact list.
        Deck("classic", {"classic/card-as", "classic/card-back", "classic/card-back-", "classic/card-back-blue",
                         "classic/card-back--ccb-zeta", "classic/card-back--ccb-alpha", "classic/card-back-ccb-red",
                         "classic/card-back-ccb-blue"});
        Deck("fourcolor", {"fourcolor/card-as", "fourcolor/card-back-", "fourcolor/card-back-green"});
    }
    static std::string DeckDefinitions()
    {
        // Two decks can be loaded and two cannot: "missing" names files that are never written,
        // and "nofile" has no image entry.
        return R"([{"id": "atlas_cards_classic", "file": "cards/classic.png", "atlas": "cards/classic.xml"},
                   {"id": "atlas_cards_fourcolor", "file": "cards/fourcolor.png", "atlas": "cards/fourcolor.xml"},
                   {"id": "atlas_cards_missing", "file": "cards/missing.png", "atlas": "cards/missing.xml"},
                   {"id": "atlas_cards_nofile", "atlas": "cards/classic.xml"}])";
    }
    // Initialises the service with the deck definitions and the extra init entries (a JSON object body).
    bool Initialize(const std::string& strInitExtra = "", const std::string& strDecks = DeckDefinitions())
    {
        // The extra entries go in behind the load paths, with a comma only if there are some:
        // "defaultAvatarId": 2 ends up as a third entry of serviceInitData, and an empty string
        // leaves the JSON valid.
        const std::string strJson = R"({"texturesService": {"defCardsAtlases": )" + strDecks +
                                    R"(, "serviceInitData": {"avatarsLoadPath": "avatars/",
                                    "backgroundsLoadPath": "backgrounds/")" +
                                    (strInitExtra.empty() ? "" : ", " + strInitExtra) + "}}}";
        // A second call replaces the earlier service with a new one that has not been started.
        spService = std::make_unique<Service>();
        return spService->InitializeService(Json(strJson.c_str()));
    }
    bool Start(const std::string& strInitExtra = "")
    {
        return Initialize(strInitExtra) && spService->StartService();
    }
    // Waits for the end of the service's running transaction and hands it the message; 0 when none was running.
    int CompleteTransaction()
    {
        const int64_t llTransaction = spService->GetCurrentTransactionId();
        // The id is -1 on a stopped service, so everything up to 0 counts as no transaction.
        if (llTransaction <= 0)
            return 0;
        // Compares the id in the payload as well, because the recorder may still hold the end of
        // an earlier transaction. The payload is only read once the message id fits.
        auto matches = [llTransaction](const CMessageRecorder::SMessage& m) {
            return (m.id == Service::ZRM_ASSETS_LOAD_COMPLETED || m.id == Service::ZRM_ASSETS_LOAD_CANCELED) &&
                   m.payload.AsInt64() == llTransaction;
        };
        // WaitUntil() returns the recorded messages and not just the one waited for, so the match
        // has to be searched for again.
        for (const auto& message : spRecorder->WaitUntil(matches)) {
            if (matches(message)) {
                // Passed without a sender, as the service takes these messages only in that form;
                // 0 means that it handled the message.
                EXPECT_EQ(spService->OnMessage(nullptr, message.id, message.payload), 0);
                return message.id;
            }
        }
        ADD_FAILURE() << "transaction " << llTransaction << " never ended";
        return -1;
    }
    // Completes transactions and steps the retries until the service is quiet.
    void Settle()
    {
        // The limit of 20 rounds turns a service that keeps retrying into a failure instead of an
        // endless loop.
        for (int i = 0; i < 20; ++i) {
            // The transaction is completed before the pending requests are counted, since its end
            // can change them. A round that delivered a message is never the last: another one has
            // to find nothing running.
            if (CompleteTransaction() == 0 && spService->GetPendingRequestCount() == 0)
                return;
            spJuggler->AdvanceTime(Service::RETRY_DELAY_MS);
        }
        ADD_FAILURE() << "the service did not settle";
    }
    void DrainTransaction()
    {
        // Waits for the end of the load as CompleteTransaction() does but keeps the message from
        // the service, which goes on believing that the transaction runs.
        const int64_t llTransaction = spService->GetCurrentTransactionId();
        if (llTransaction > 0)
            spRecorder->WaitUntil([llTransaction](const CMessageRecorder::SMessage& m) {
                return m.id == Service::ZRM_ASSETS_LOAD_COMPLETED && m.payload.AsInt64() == llTransaction;
            });
    }
    std::vector<std::pair<int, std::string>> Broadcasts()
    {
        std::vector<std::pair<int, std::string>> vec;
        for (const auto& message : witness.Collect()) {
            // Other broadcasts are skipped and the order is kept. A payload that is not a string
            // is listed as empty text, so a test can compare the whole list at once.
            if (message.id == Service::ZRM_KTVPOKERLIB_CARD_DECK_LOADED ||
                message.id == Service::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED ||
                message.id == Service::ZRM_KTVPOKERLIB_CARD_DECK_LOADING_STARTED)
                vec.emplace_back(message.id, message.payload.GetType() == CKtvVariant::Type::STRING
                                                 ? message.payload.AsString().c_str()
                                                 : "");
        }
        return vec;
    }
    CTextureSettingsTable& Settings() { return spDatabase->m_settings; }
    // A logging callback the fixture keeps alive for the whole test.
    Service::TextureCallbackPtr Kept(const std::string& strName)
    {
        // A callback made directly in the argument of a request would be destroyed when that
        // statement ends and never be called; vecKept holds it until TearDown().
        vecKept.push_back(log.Make(strName));
        return vecKept.back();
    }

    std::string folder;
    std::shared_ptr<CAnsweringFileCache> spFiles;
    std::shared_ptr<CTextureSettingsDatabase> spDatabase = std::make_shared<CTextureSettingsDatabase>();
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::shared_ptr<CMessageRecorder> spRecorder = std::make_shared<CMessageRecorder>();
    // Both are borrowed from the framework and never deleted here.
    libzarn::CAssetsManager* pAssets = nullptr;
    libzarn::IWindow* pRoot = nullptr;
    std::unique_ptr<Service> spService;
    CBroadcastWitness witness;
    CTextureCallbackLog log;
    // Declared after log, so it is destroyed before it: the callbacks refer to the log.
    std::vector<Service::TextureCallbackPtr> vecKept;
};

} // namespace ktvpokertest
