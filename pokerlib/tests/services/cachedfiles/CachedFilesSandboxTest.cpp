// The file cache against the sandbox's HTTPS service: downloads, revalidation by entity tag, the outcomes of
// errors, joined requests, stopping, files named by address, the remote-assets answers and refused names.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "shared/files/KtvPathFunctions.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;

class CachedFilesSandboxTest : public ktvpokertest::CCachedFilesSandboxFixture {
protected:
    std::string StoredETag(const std::string& strName)
    {
        // The index stays in a local because the pointers found below point into it.
        const CKtvVariant index = IndexOnDisk();
        const CKtvVariant* pEntry = dbread::Find(index, strName.c_str());
        const CKtvVariant* pETag = pEntry ? dbread::Find(*pEntry, "etag") : nullptr;
        return pETag && pETag->GetType() == CKtvVariant::Type::STRING ? pETag->AsString() : "<none>";
    }
    // Answers -1 for a missing entry, so that it can't be mistaken for a stored size of 0.
    int64_t StoredSize(const std::string& strName)
    {
        const CKtvVariant index = IndexOnDisk();
        const CKtvVariant* pEntry = dbread::Find(index, strName.c_str());
        return pEntry ? dbread::Int64(dbread::Find(*pEntry, "size"), -1) : -1;
    }
    // The index read here is a temporary that lives until the end of the expression; the pointer
    // is only compared with null and never leaves it.
    bool HasEntry(const std::string& strName) { return dbread::Find(IndexOnDisk(), strName.c_str()) != nullptr; }
};

// Walks one name through four requests, and the number of recorded GETs grows with each. The tag
// is sent in the second and third and left out of the first and fourth.
TEST_F(CachedFilesSandboxTest, DownloadThenRevalidateThenChangedFile)
{
    Start();
    ServeFile("assets/a.png", "first body");
    const auto first = Fetch("assets/a.png");
    EXPECT_EQ(first.strFile, "cache:/cached/assets/a.png");
    EXPECT_EQ(ReadWholeFile(CachePlatformPath(first.strFile)), "first body");
    const std::string strETag = StoredETag("assets/a.png");
    // An entity tag has at least its two quotes, and they are stored along with it.
    ASSERT_GE(strETag.size(), 2u);
    EXPECT_EQ(strETag.front(), '"');
    // "first body" has 10 characters. The recorded size matters because the later requests compare
    // it with the copy on disk before they send the tag.
    EXPECT_EQ(StoredSize("assets/a.png"), 10);
    EXPECT_EQ(Gets("assets/a.png", 1)[0].headers.count("If-None-Match"), 0u);

    // The copy has the recorded size: the tag goes back and the 304 answers the same copy, untouched.
    const auto mtime = std::filesystem::last_write_time(CachePlatformPath(first.strFile));
    const auto second = Fetch("assets/a.png");
    EXPECT_EQ(second.strFile, first.strFile);
    const auto vecGets = Gets("assets/a.png", 2);
    ASSERT_EQ(vecGets.size(), 2u);
    // The tag goes back exactly as stored, quotes included.
    EXPECT_EQ(vecGets[1].headers.at("If-None-Match"), strETag);
    // An unchanged write time shows that the 304 didn't rewrite the copy; equal contents alone
    // would not.
    EXPECT_EQ(std::filesystem::last_write_time(CachePlatformPath(first.strFile)), mtime);
    EXPECT_EQ(StoredETag("assets/a.png"), strETag);

    // A changed file answers 200 with a new tag and replaces the copy.
    ServeFile("assets/a.png", "the second body");
    const auto third = Fetch("assets/a.png");
    EXPECT_EQ(third.strFile, first.strFile);
    EXPECT_EQ(ReadWholeFile(CachePlatformPath(third.strFile)), "the second body");
    // A new tag has to replace the old one together with the size, now 15 for "the second body".
    // Otherwise the next revalidation would describe a file that is no longer there.
    EXPECT_NE(StoredETag("assets/a.png"), strETag);
    EXPECT_EQ(StoredSize("assets/a.png"), 15);

    // A copy of another size is fetched whole, without the tag.
    std::ofstream(CachePlatformPath(third.strFile), std::ios::trunc) << "x";
    // The copy now has 1 byte against a recorded 15. Sending the tag would bring a 304 and leave
    // the damaged copy in use, so the request goes out without it.
    EXPECT_EQ(Fetch("assets/a.png").strFile, first.strFile);
    const auto vecAll = Gets("assets/a.png", 4);
    ASSERT_EQ(vecAll.size(), 4u);
    EXPECT_EQ(vecAll[3].headers.count("If-None-Match"), 0u);
    EXPECT_EQ(ReadWholeFile(CachePlatformPath(first.strFile)), "the second body");
}

// Covers the gap between sending the tag and receiving the 304: the copy exists when the request
// is made and is gone when the answer comes. The service then repeats the request without the tag,
// and the requester sees a single, normal answer.
TEST_F(CachedFilesSandboxTest, NotModifiedForAVanishedCopyFetchesItOnceMore)
{
    Start();
    ServeFile("assets/v.png", "vanishing");
    ASSERT_EQ(Fetch("assets/v.png").strFile, "cache:/cached/assets/v.png");
    // The next answer is a slow 304; the copy goes while it is on its way, and the file is served again after it.
    control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    Route({"{\"method\":\"GET\",\"path\":" + CSandboxControl::Quote(CdnPath("assets/v.png")) +
           ",\"status\":304,\"delayMs\":1500,\"body\":\"\"}"});
    ktvpokertest::CFileAnswers answers;
    // Requested directly and not through Fetch, which would block until the answer and leave no
    // moment to remove the copy.
    ASSERT_TRUE(spService->RequestFile({"assets/v.png", nullptr}, answers.Callback()));
    // Waiting for the second GET to be recorded makes sure that the service has already chosen to
    // send the tag. Removing the copy earlier would lead to a plain download and miss the case.
    ASSERT_EQ(Gets("assets/v.png", 2).size(), 2u);
    std::filesystem::remove(CachePlatformPath("cache:/cached/assets/v.png"));
    // The routes are exchanged within the 1500 ms delay of the 304, so that the repeated request
    // meets the real file and not another 304.
    control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    ServeFile("assets/v.png", "vanishing");
    const auto vecAnswers = answers.WaitFor(1);
    ASSERT_EQ(vecAnswers.size(), 1u);
    EXPECT_EQ(vecAnswers[0].strFile, "cache:/cached/assets/v.png");
    EXPECT_EQ(ReadWholeFile(CachePlatformPath(vecAnswers[0].strFile)), "vanishing");
    const auto vecGets = Gets("assets/v.png", 3);
    // Three in all: the first download, the revalidation answered by 304 and the repeat. A fourth
    // would mean that the service repeats more than once.
    ASSERT_EQ(vecGets.size(), 3u);
    EXPECT_EQ(vecGets[1].headers.count("If-None-Match"), 1u);
    EXPECT_EQ(vecGets[2].headers.count("If-None-Match"), 0u);
}

// Contrasts two kinds of failure. Not found removes what the cache holds, while a server error
// leaves it in place; in both cases the requester gets the packaged copy if there is one and an
// empty name if not.
TEST_F(CachedFilesSandboxTest, ErrorsForgetOnNotFoundAndFallBackToThePackagedCopy)
{
    Start();
    // The owner is part of the name because the packaged copy is later written to the application
    // folder, where it must not meet a file of another test.
    const std::string strGone = "assets/" + owner + "/gone.png";
    ServeFile(strGone, "soon gone");
    ASSERT_EQ(Fetch(strGone).strFile, "cache:/cached/" + strGone);
    ASSERT_TRUE(HasEntry(strGone));

    // Not found: the entry and the copy are forgotten; without a packaged copy the answer is empty.
    std::filesystem::remove(scratch + "/served/" + strGone);
    EXPECT_EQ(Fetch(strGone).strFile, "");
    EXPECT_FALSE(HasEntry(strGone));
    EXPECT_FALSE(std::filesystem::exists(CachePlatformPath("cache:/cached/" + strGone)));
    PutAppFile(strGone, "packaged");
    // The file is still missing on the server; only the packaged copy is new, and it turns the
    // empty answer into an "app:/" path.
    EXPECT_EQ(Fetch(strGone).strFile, "app:/" + strGone);

    // A server error keeps the entry and the old copy; the answer is the packaged copy, or empty.
    const std::string strBroken = "assets/" + owner + "/broken.png";
    ServeFile(strBroken, "old copy");
    ASSERT_EQ(Fetch(strBroken).strFile, "cache:/cached/" + strBroken);
    // The route that serves the file has to go first, so that the 500 route is the one left for
    // this path.
    control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    Route({"{\"method\":\"GET\",\"path\":" + CSandboxControl::Quote(CdnPath(strBroken)) +
           ",\"status\":500,\"body\":\"down\"}"});
    // The old copy is on disk but isn't handed out after a server error. The next lines check that
    // it was kept all the same.
    EXPECT_EQ(Fetch(strBroken).strFile, "");
    EXPECT_TRUE(HasEntry(strBroken));
    EXPECT_EQ(ReadWholeFile(CachePlatformPath("cache:/cached/" + strBroken)), "old copy");
    PutAppFile(strBroken, "packaged");
    EXPECT_EQ(Fetch(strBroken).strFile, "app:/" + strBroken);
}

// Requests for a name that is already being downloaded are added to that download. Each keeps its
// own callback and user data, and they are answered in the order in which they were made.
TEST_F(CachedFilesSandboxTest, JoinedRequestsShareOneDownloadAndAnswerInOrder)
{
    Start();
    // The delay of 400 ms keeps the download open while the other requests are made; without it
    // they could find a finished copy and start a revalidation of their own.
    ServeFile("assets/slow.png", "slow body", 400);
    // Only the addresses of these two are used, as user data that tells the answers apart.
    int nFirst = 1;
    int nSecond = 2;
    ktvpokertest::CFileAnswers answers;
    ASSERT_TRUE(spService->RequestFile({"assets/slow.png", &nFirst}, answers.Callback()));
    {
        // A requester that lets go of its callback before the answer is skipped.
        ktvpokertest::CFileAnswers dropped;
        // The request is accepted like the others, but its callback dies with the block. It
        // captures the collector's address, so a call after this point would reach a destroyed
        // object.
        ASSERT_TRUE(spService->RequestFile({"assets/slow.png", &nSecond}, dropped.Callback()));
    }
    ASSERT_TRUE(spService->RequestFile({"assets/slow.png", &nSecond}, answers.Callback()));
    const auto vecAnswers = answers.WaitFor(2);
    ASSERT_EQ(vecAnswers.size(), 2u);
    EXPECT_EQ(vecAnswers[0].pUserData, &nFirst);
    // The second answer carries the user data of the third request; the dropped one in between
    // leaves no gap.
    EXPECT_EQ(vecAnswers[1].pUserData, &nSecond);
    EXPECT_EQ(vecAnswers[0].strFile, "cache:/cached/assets/slow.png");
    EXPECT_EQ(vecAnswers[1].strFile, "cache:/cached/assets/slow.png");
    EXPECT_EQ(Gets("assets/slow.png", 1).size(), 1u);
}

// A stop in the middle of a transfer ends it without calling the requester, and the same service
// object can be started again without a new initialisation.
TEST_F(CachedFilesSandboxTest, StopAnswersNobodyAndRefusesUntilStartedAgain)
{
    CKtvCachedFilesService& service = Start();
    ServeFile("assets/stop.png", "stopped", 1500);
    ktvpokertest::CFileAnswers answers;
    ASSERT_TRUE(service.RequestFile({"assets/stop.png", nullptr}, answers.Callback()));
    // The recorded GET proves that the transfer is under way before the stop; the delay of 1500 ms
    // keeps it from finishing first.
    ASSERT_EQ(Gets("assets/stop.png", 1).size(), 1u);
    EXPECT_TRUE(service.StopService());
    EXPECT_FALSE(service.RequestFile({"assets/stop.png", nullptr}, answers.Callback()));
    // The aborted transfer reports nothing; a request after the restart is answered.
    ASSERT_TRUE(service.StartService());
    ServeFile("assets/other.png", "other");
    EXPECT_EQ(Fetch("assets/other.png").strFile, "cache:/cached/assets/other.png");
    // The pause gives a late callback time to arrive before the count is taken.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(answers.Count(), 0u);
}

// A file requested by its address gets a local name in "webcache", and the index entry under the
// full address remembers it. The name must stay the same across requests and restarts, or each
// would leave another copy behind.
TEST_F(CachedFilesSandboxTest, FilesNamedByAddressKeepTheirLocalName)
{
    Start();
    ServeFile("web/pic.png", "web picture");
    const std::string strUrl = base + "web/pic.png?v=3#top";
    const auto first = Fetch(strUrl);
    // rfind with position 0 tests for a prefix: it yields 0 only if the text starts there.
    ASSERT_EQ(first.strFile.rfind("cache:/cached/webcache/", 0), 0u) << first.strFile;
    EXPECT_EQ(first.strFile.substr(first.strFile.size() - 4), ".png");
    EXPECT_EQ(ReadWholeFile(CachePlatformPath(first.strFile)), "web picture");
    const CKtvVariant index = IndexOnDisk();
    // The key is the address with query and fragment, while the GETs below are looked up by the
    // path alone.
    const CKtvVariant* pEntry = dbread::Find(index, strUrl.c_str());
    ASSERT_TRUE(dbread::IsMap(pEntry));
    // The entry holds just the name below "webcache/", not the whole cache path.
    EXPECT_EQ("cache:/cached/webcache/" + dbread::String(dbread::Find(*pEntry, "webLocalFilename")), first.strFile);

    // The same address again: the same local name, revalidated.
    EXPECT_EQ(Fetch(strUrl).strFile, first.strFile);
    const auto vecGets = Gets("web/pic.png", 2);
    ASSERT_EQ(vecGets.size(), 2u);
    EXPECT_EQ(vecGets[1].headers.count("If-None-Match"), 1u);

    // A new service reads the index back and keeps using the name.
    spService->DestroyService();
    // The new object shares nothing with the old one but the cache folder, which stays the same
    // within a test, so the name can only come from the index on disk.
    Start();
    EXPECT_EQ(Fetch(strUrl).strFile, first.strFile);

    // An address without a usable extension gets "bin".
    ServeFile("web/noext", "x");
    const auto noext = Fetch(base + "web/noext");
    EXPECT_EQ(noext.strFile.substr(noext.strFile.size() - 4), ".bin") << noext.strFile;
}

// Header names are matched by their spelling: "etag" is found and its tag stored, "Etag" is not.
// The file is cached either way.
TEST_F(CachedFilesSandboxTest, EntityTagHeaderNamesAsTheServerWritesThem)
{
    Start();
    Route({"{\"method\":\"GET\",\"path\":" + CSandboxControl::Quote(CdnPath("assets/lower.png")) +
               ",\"headers\":{\"etag\":\"\\\"l1\\\"\"},\"body\":\"x\"}",
           "{\"method\":\"GET\",\"path\":" + CSandboxControl::Quote(CdnPath("assets/mixed.png")) +
               ",\"headers\":{\"Etag\":\"\\\"m1\\\"\"},\"body\":\"x\"}"});
    EXPECT_EQ(Fetch("assets/lower.png").strFile, "cache:/cached/assets/lower.png");
    EXPECT_EQ(Fetch("assets/mixed.png").strFile, "cache:/cached/assets/mixed.png");
    EXPECT_EQ(StoredETag("assets/lower.png"), "\"l1\"");
    EXPECT_EQ(StoredETag("assets/mixed.png"), "");
}

// With remote assets on, a file that is already on disk is answered from there without asking the
// server. Only a name that may be downloaded and is found nowhere leads to a GET.
TEST_F(CachedFilesSandboxTest, RemoteAssetsAnswersFromDiskOrDownloadsTheCacheName)
{
    Start(true);
    const std::string strDir = "assets/" + owner + "/";
    PutAppFile(strDir + "bundled.png", "bundled");
    // Placed directly in the cache folder and not in the "cached" subfolder for downloads, hence
    // the answer "cache:/assets/..." without "cached/".
    const std::string strCached = cacheFolder + strDir + "cached.png";
    std::filesystem::create_directories(std::filesystem::path(strCached).parent_path());
    std::ofstream(strCached) << "cached";
    ServeFile(strDir + "remote.png", "remote");

    struct SCase {
        std::string strRequest;
        std::string strAnswer;
        bool bAtOnce;
    };
    // An "app:/" name is never downloaded, so the missing one is answered empty at once. With
    // "cache:app:/" in front, the missing file is fetched and the answer names its place in the
    // cache.
    const SCase cases[] = {
        {"cache:app:/" + strDir + "bundled.png", "cache:app:/" + strDir + "bundled.png", true},
        {"app:/" + strDir + "nowhere.png", "", true},
        {strDir + "cached.png", "cache:/" + strDir + "cached.png", true},
        {"cache:app:/" + strDir + "remote.png", "cache:/cached/" + strDir + "remote.png", false},
    };
    for (const SCase& c : cases) {
        ktvpokertest::CFileAnswers answers;
        ASSERT_TRUE(spService->RequestFile({c.strRequest, nullptr}, answers.Callback())) << c.strRequest;
        // Counted right after the call: an answer from disk arrives before RequestFile returns, a
        // download answers later.
        EXPECT_EQ(answers.Count(), c.bAtOnce ? 1u : 0u) << c.strRequest;
        const auto vecAnswers = answers.WaitFor(1);
        ASSERT_EQ(vecAnswers.size(), 1u) << c.strRequest;
        EXPECT_EQ(vecAnswers[0].strFile, c.strAnswer) << c.strRequest;
    }
    EXPECT_EQ(Gets(strDir + "remote.png", 1).size(), 1u);
}

// Downloads are joined by the name without its scheme. If "cache:app:/" stayed part of the key,
// the middle request would start a second transfer of the same file.
TEST_F(CachedFilesSandboxTest, RemoteAssetsJoinOneDownloadWhateverSchemeNamesTheFile)
{
    Start(true);
    const std::string strName = "assets/" + owner + "/slow.png";
    ServeFile(strName, "slow body", 400);
    ktvpokertest::CFileAnswers answers;
    for (const std::string& strRequest : {"cache:app:/" + strName, strName, "cache:app:/" + strName})
        ASSERT_TRUE(spService->RequestFile({strRequest, nullptr}, answers.Callback())) << strRequest;
    const auto vecAnswers = answers.WaitFor(3);
    ASSERT_EQ(vecAnswers.size(), 3u);
    for (const auto& answer : vecAnswers)
        EXPECT_EQ(answer.strFile, "cache:/cached/" + strName);
    EXPECT_EQ(Gets(strName, 1).size(), 1u);
}

// A refused request returns false and leaves its callback alone, so a caller must not wait for an
// answer after false.
TEST_F(CachedFilesSandboxTest, RefusedRequestsNeverAnswer)
{
    // Neither initialised nor started, so even a good name is refused.
    CKtvCachedFilesService unstarted;
    ktvpokertest::CFileAnswers answers;
    EXPECT_FALSE(unstarted.RequestFile({"assets/a.png", nullptr}, answers.Callback()));

    Start(true);
    // Besides the name rules, an address must use https: the plain http one is refused, and so is
    // a relative name that merely begins with "http". The long name has 7 + 1020 = 1027
    // characters, over the limit of 1024.
    const std::string cases[] = {
        "",
        "/etc/passwd",
        "../outside.png",
        "assets/../../outside.png",
        "cache:app:/../outside.png",
        "cache:/assets/..",
        "assets\\a.png",
        "assets/a.png\r\nX-Injected: 1",
        "assets/a\n.png",
        std::string("assets/a\0.png", 13),
        "assets/" + std::string(1020, 'a'),
        "http://localhost/plain.png",
        "httpx/a.png",
    };
    for (const std::string& strName : cases)
        EXPECT_FALSE(spService->RequestFile({strName, nullptr}, answers.Callback())) << strName;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(answers.Count(), 0u);
}

// Failed attempts must not spoil the object: one service goes through refused configurations and
// starts and still works in the end.
TEST_F(CachedFilesSandboxTest, ConfigurationAndStartChecks)
{
    CKtvCachedFilesService service;
    EXPECT_FALSE(service.InitializeService(CKtvVariant()));
    CKtvVariant shortPath = Config(false);
    shortPath.AsMap()["cachedFilesService"]->AsMap()["localCacheFile"] =
        std::make_shared<CKtvVariant>(TKtvString<char>("a:/x"));
    EXPECT_FALSE(service.InitializeService(shortPath));
    // The subfolder is joined to the cache folder, so one that leads out of it is refused.
    EXPECT_FALSE(service.InitializeService(Config(false, "../escape")));
    // No initialisation has succeeded so far, and without one there is nothing to start.
    EXPECT_FALSE(service.StartService());
    ASSERT_TRUE(service.InitializeService(Config(false)));

    // A base URL that is too short fails the start; one without a final "/" gets one.
    database->m_config.m_values.AsMap()["cdnassets"] = std::make_shared<CKtvVariant>(TKtvString<char>("http"));
    EXPECT_FALSE(service.StartService());
    // The value is changed after InitializeService and still takes effect, because the base
    // address is read at the start.
    database->m_config.m_values.AsMap()["cdnassets"] = std::make_shared<CKtvVariant>(TKtvString<char>(
        base.substr(0, base.size() - 1)));
    ASSERT_TRUE(service.StartService());
    ServeFile("assets/slash.png", "slash");
    ktvpokertest::CFileAnswers answers;
    // Fetch can't be used here, since it asks the fixture's own service, which this test never
    // starts.
    ASSERT_TRUE(service.RequestFile({"assets/slash.png", nullptr}, answers.Callback()));
    ASSERT_EQ(answers.WaitFor(1).size(), 1u);
    EXPECT_EQ(answers.WaitFor(1)[0].strFile, "cache:/cached/assets/slash.png");
    EXPECT_EQ(service.OnMessage(nullptr, 208194, CKtvVariant()), -1);
    service.DestroyService();
}

} // namespace
} // namespace ktvpokerlib
