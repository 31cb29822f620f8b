/*
 * Runs a real file cache service against routes that a test sets up in the sandbox. SetUp prepares
 * the folders, the configuration values and the service query; Start then creates the service, and
 * ServeFile or Route decide what the sandbox answers. Fetch sends a request and waits on a
 * CFileAnswers, whose callback gathers the answers under a lock, while Gets and IndexOnDisk show
 * what reached the server and the disk. Start has to come before Fetch, and the framework must be
 * up before SetUp runs.
 */
#pragma once
// A started file cache against the sandbox's HTTPS service: the test owns "/t/<owner>/", its "cdnassets" base is
// "/t/<owner>/cdn/", its cache folder lies below the build folder, and a real listener pool is offered. The framework
// is the suite's, or (another base) one the test brings itself, up before SetUp.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

// Collects the answers of one shared callback, as a requester holds it.
class CFileAnswers {
public:
    using Service = ktvpokerlib::IKtvCachedFilesService;
    struct SAnswer {
        std::string strFile;
        void* pUserData = nullptr;
    };

    // The callback captures this object's address, so the collector must stay where it is; its
    // mutex already rules out copying.
    CFileAnswers()
        : m_spCallback(std::make_shared<Service::RequestedCachedFileCallback>(
              [this](Service::__SRequestedCachedFileDataResponse__* pResponse) {
                  std::lock_guard lock(m_mutex);
                  // Name and user data are copied out, so nothing here depends on the response
                  // after the callback returns.
                  m_vecAnswers.push_back({pResponse->strFile, pResponse->pUserData});
                  m_cond.notify_all();
              }))
    {
    }
    // Handed out by reference, so that the collector's own pointer stays the one that keeps the
    // callback alive.
    const std::shared_ptr<Service::RequestedCachedFileCallback>& Callback() const { return m_spCallback; }
    // Waits for that many answers (generously) and answers what arrived.
    std::vector<SAnswer> WaitFor(size_t nCount)
    {
        std::unique_lock lock(m_mutex);
        // The predicate is checked before the first wait, so answers that are already there return
        // at once. After 20 seconds the call gives up and returns fewer, which is why callers
        // check the size.
        m_cond.wait_for(lock, std::chrono::seconds(20), [&] { return m_vecAnswers.size() >= nCount; });
        return m_vecAnswers;
    }
    size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_vecAnswers.size();
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_vecAnswers.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<SAnswer> m_vecAnswers;
    // Declared last and so destroyed first: the callback is released before the list and the mutex
    // it uses.
    std::shared_ptr<Service::RequestedCachedFileCallback> m_spCallback;
};

// The base is a parameter so that a test can bring its own framework; it needs a SetUp that can be
// called from here.
template <typename Base>
class CCachedFilesSandboxFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // The sandbox's certificates are checked against its own CA file, without which the HTTPS
        // transfers would fail.
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        const std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Numbered too: the sandbox keeps the requests a repeated test made under its earlier owner.
        static std::atomic<int> s_nRun{0};
        // Process id, running number and test name together keep parallel and repeated runs apart,
        // for example "cfs-4711-2-RefusedRequestsNeverAnswer".
        owner = "cfs-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun) + "-" + strTest;
        scratch = std::string(KTV_SANDBOX_SCRATCH_DIR) + "/" + owner;
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        // Must be set before the path resolver is given the name and asked for the cache folder,
        // or the files would land in the user's real cache.
        setenv("XDG_CACHE_HOME", (scratch + "/cache").c_str(), 1);
        CKtvPathResolver::Instance().SetAppName("");
        CKtvPathResolver::Instance().SetAppName(owner.c_str());
        cacheFolder = CKtvPathResolver::Instance().GetCacheFolder();
        appFolder = CKtvPathResolver::Instance().GetAppFolder();
        base = state.httpsBase + "/t/" + owner + "/cdn/";
        database->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        database->m_config.m_values.AsMap()["cdnassets"] = std::make_shared<CKtvVariant>(TKtvString<char>(base));
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        // The query reads spService at each call, so a service made later by Start is found, and
        // before that the answer is false. It captures this fixture and has to be taken back in
        // TearDown.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IKtvCachedFilesService::IID) == 0 && spService) {
                *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spService.get());
                return true;
            }
            return false;
        });
    }
    void TearDown() override
    {
        // The service goes first, while the pool it takes its listeners from is still up. The
        // query follows, and only then is the pool destroyed.
        spService.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        pool.DestroyService();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        for (const std::string& strFile : vecAppFiles)
            std::filesystem::remove(strFile);
    }

    // The service's configuration block.
    static CKtvVariant Config(bool bRemoteAssets, const char* pszSubFolder = "cached")
    {
        CKtvVariant::VariantMap block;
        block["localCacheFile"] = std::make_shared<CKtvVariant>(TKtvString<char>("cache:/cachedfiles.dat"));
        // Names the configuration value that holds the base address; it has to match the key that
        // SetUp fills.
        block["keyInConfigDBTable"] = std::make_shared<CKtvVariant>(TKtvString<char>("cdnassets"));
        block["cachedFilesSubFolder"] = std::make_shared<CKtvVariant>(TKtvString<char>(pszSubFolder));
        block["appUsesRemoteAssets"] = std::make_shared<CKtvVariant>(bRemoteAssets);
        CKtvVariant::VariantMap config;
        config["cachedFilesService"] = std::make_shared<CKtvVariant>(std::move(block));
        return CKtvVariant(std::move(config));
    }
    // A new service, initialised and started.
    ktvpokerlib::CKtvCachedFilesService& Start(bool bRemoteAssets = false, const char* pszSubFolder = "cached")
    {
        // A service from an earlier Start is destroyed by this assignment, so references returned
        // before are no longer valid.
        spService = std::make_unique<ktvpokerlib::CKtvCachedFilesService>();
        // EXPECT and not ASSERT, because an ASSERT can't return from a function with a result.
        EXPECT_TRUE(spService->InitializeService(Config(bRemoteAssets, pszSubFolder)));
        EXPECT_TRUE(spService->StartService());
        return *spService;
    }
    // Adds routes given as JSON objects without owner.
    void Route(const std::vector<std::string>& vecRoutes)
    {
        std::string strJson = "{\"routes\":[";
        // The owner is put in front by dropping the route's opening brace: {"method":"GET"}
        // becomes {"owner":"...","method":"GET"}. A route therefore needs at least one field and
        // must start with the brace.
        for (size_t i = 0; i < vecRoutes.size(); ++i)
            strJson += (i ? ",{\"owner\":" : "{\"owner\":") + ktvsandbox::CSandboxControl::Quote(owner) + "," +
                       vecRoutes[i].substr(1);
        control.Call("POST", "/_sandbox/http/routes", strJson + "]}");
    }
    // Serves the file under the CDN path of the name (written to the scratch folder), optionally delayed.
    void ServeFile(const std::string& strName, const std::string& strBody, int nDelayMs = 0)
    {
        const std::string strFile = scratch + "/served/" + strName;
        std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
        // Serving a name again overwrites the same file, which is how a test changes the contents
        // on the server.
        std::ofstream(strFile, std::ios::binary | std::ios::trunc) << strBody;
        std::string strRoute = "{\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(CdnPath(strName)) +
                               ",\"file\":" + ktvsandbox::CSandboxControl::Quote(strFile);
        if (nDelayMs)
            strRoute += ",\"delayMs\":" + std::to_string(nDelayMs);
        Route({strRoute + "}"});
    }
    std::string CdnPath(const std::string& strName) const { return "/t/" + owner + "/cdn/" + strName; }
    // The GETs the sandbox recorded for the name, waiting for at least that many.
    std::vector<ktvsandbox::SSandboxHttpRecord> Gets(const std::string& strName, size_t nAtLeast)
    {
        // The path contains the owner, so requests of other tests are not counted. The result may
        // hold fewer than asked for after 10 seconds.
        return control.HttpRequests({{"method", "GET"}, {"path", CdnPath(strName)}}, nAtLeast,
                                    std::chrono::seconds(10));
    }
    // Requests the name and waits for its one answer.
    CFileAnswers::SAnswer Fetch(const std::string& strName, void* pUserData = nullptr)
    {
        CFileAnswers answers;
        EXPECT_TRUE(spService->RequestFile({strName, pUserData}, answers.Callback())) << strName;
        const auto vecAnswers = answers.WaitFor(1);
        // The placeholder keeps a timeout apart from an empty file name, which is a valid answer.
        return vecAnswers.empty() ? CFileAnswers::SAnswer{"<no answer>", nullptr} : vecAnswers.front();
    }
    // The platform file of a "cache:/" path.
    std::string CachePlatformPath(const std::string& strPath) const
    {
        // Cuts off the 7 characters of "cache:/", so "cache:/cached/a.png" becomes the cache
        // folder plus "cached/a.png". The path must begin with that prefix.
        return cacheFolder + strPath.substr(std::strlen("cache:/"));
    }
    static std::string ReadWholeFile(const std::string& strFile)
    {
        // A missing file reads as an empty string.
        std::ifstream in(strFile, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The index as written to disk.
    CKtvVariant IndexOnDisk() const
    {
        CKtvVariant index;
        index.Deserialize(TKtvString<char>("cache:/cachedfiles.dat"));
        return index;
    }
    // A file in the application folder, removed at the end.
    void PutAppFile(const std::string& strName, const std::string& strBody)
    {
        // The application folder lies outside the scratch folder and isn't emptied by SetUp, so
        // the file is noted for removal.
        const std::string strFile = appFolder + strName;
        std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
        std::ofstream(strFile, std::ios::binary) << strBody;
        vecAppFiles.push_back(strFile);
    }

    // The order of these members counts: the control is built from the state, and the pool is
    // declared before the service so that it outlives it.
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl control{state};
    CScopedHelpersDatabase database;
    ktvpokerlib::CHttpListenerPoolService pool;
    std::unique_ptr<ktvpokerlib::CKtvCachedFilesService> spService;
    std::string owner;
    std::string scratch;
    std::string base;
    std::string cacheFolder;
    std::string appFolder;
    std::vector<std::string> vecAppFiles;
};

class CCachedFilesSandboxFixture : public CCachedFilesSandboxFixtureOn<CFrameworkSuite> {};

} // namespace ktvpokertest
