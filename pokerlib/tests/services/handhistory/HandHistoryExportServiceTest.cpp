// The hand-history export service: its folders, the feeder's files (the thread, the file names, the bounded
// inflating), the server messages that fetch the request list, export requests with their cooldown and errors, the
// list's notices, and downloads with their destination and notices.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/tests/services/handhistory/support/CHandHistoryExportFixture.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {
namespace {

namespace fs = std::filesystem;
using Service = CKtvPokerHandHistoryExportService;
using ktvpokertest::PushedHand;
using ktvpokertest::ReadFile;

// The service is driven here without a network: a recording pool takes its posts and downloads,
// and the tests play the server by calling the completion and error handlers themselves. Make
// creates and initialises the service and has to come before Answer, Ids and LastPayload, which
// all use it. The messages the service posts pile up in order, and most expectations compare that
// whole sequence. Time is under control too, through a fixed clock and a juggler that is advanced
// by hand.
constexpr int64_t kDay1 = 1800000000; // 2027-01-15 08:00 UTC

// Nothing here checks that the text could be parsed, so a typo in a test's JSON shows only later,
// as a failed expectation.
CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// A server message as the connection posts it (108996).
CKtvVariant ServerMessage(const std::string& strTags, const std::string& strPayLoad = "{}")
{
    // The message carries a shared pointer to the record, not the record itself, and the tags and
    // payload lie one level down under "data". Both arguments are pasted in as JSON text.
    auto spRecord = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    spRecord->AddToMap("data", Json("{\"tags\": " + strTags + ", \"payLoad\": " + strPayLoad + "}"));
    return CKtvVariant(spRecord);
}

// PushedHand turns the hand into Base64, so line breaks or quotes in it need no escaping. The
// instance is pasted in unescaped.
std::string FeedPayLoad(const std::string& strHand, int64_t llTimestamp, const char* pszInstance)
{
    return "{\"hh\": \"" + PushedHand(strHand) + "\", \"timestamp\": " + std::to_string(llTimestamp) +
           ", \"instance\": \"" + pszInstance + "\"}";
}

class HandHistoryExportServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test has a folder of its own name, emptied before the run. TearDown leaves it, so
        // the files of a failed test can still be looked at.
        m_root = fs::path(KTV_POKERLIB_FRAMES_OUT_DIR).parent_path() / "hh-export" / pInfo->name();
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        m_spDatabase->m_config.m_values.AddToMap("pokercapi", "https://capi.example");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Only the pool is offered; a query for another service gets false. The lambda holds this,
        // so the Reset in TearDown must drop it before the fixture is destroyed.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != IHttpListenerPoolService::IID)
                return false;
            *ppService = static_cast<IHttpListenerPoolService*>(&m_pool);
            return true;
        });
    }
    void TearDown() override
    {
        m_spService.reset();
        CKtvPokerLibApplicationFactory::Reset();
        // The clock is shared by the whole process; without this a fixed time would carry over
        // into the next test.
        CDateTimeUtil::SetFixedTime(0);
    }
    // strBlock is the JSON object of the service's own configuration section. A second call
    // replaces the service, so references from an earlier call dangle and Ids() starts empty
    // again; the loops over cases rely on that. The recording pool is kept.
    ktvpokertest::CTestExportService& Make(const std::string& strBlock = "{}", bool bExpectInit = true)
    {
        m_spService = std::make_unique<ktvpokertest::CTestExportService>();
        m_spService->m_strDocuments = (m_root / "docs").string() + "/";
        EXPECT_EQ(bExpectInit, m_spService->InitializeService(Json("{\"handHistoryExportService\": " + strBlock + "}")));
        return *m_spService;
    }
    // The ids in the order of posting, from the creation of the current service on; reading them
    // does not remove them.
    std::vector<int> Ids() const
    {
        std::vector<int> vec;
        for (const auto& outcome : m_spService->WaitFor(0, {}))
            vec.push_back(outcome.nId);
        return vec;
    }
    // Needs at least one posted message, since back() must not be called on an empty vector.
    std::string LastPayload() const
    {
        return KtvJsonStringify(m_spService->WaitFor(0, {}).back().payload, false).c_str();
    }
    // Completes a list fetch by hand on the calling thread, so its effects can be checked right
    // afterwards. No fetch has to be under way.
    void Answer(const std::string& strBody, int nCode = 200)
    {
        m_pool.m_spRecording->SetBody(strBody);
        m_spService->OnGetExportsCompleted(m_pool.m_spRecording.get(), nCode);
    }
    // Without the closing delimiter that GetFeederFolder returns, so comparisons with the service
    // add it.
    std::string Feeder() const { return (m_root / "docs/History/Exports/Automatic").string(); }

    fs::path m_root;
    std::shared_ptr<ktvpokertest::CHandHistoryDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CHandHistoryDatabase>();
    ktvpokertest::CRecordingPool m_pool;
    std::unique_ptr<ktvpokertest::CTestExportService> m_spService;
};

TEST_F(HandHistoryExportServiceTest, TheDefaultFoldersLieBelowTheDocumentsFolder)
{
    auto& service = Make();
    EXPECT_EQ(Feeder() + "/", std::string(service.GetFeederFolder().c_str()));
    EXPECT_EQ((m_root / "docs/History/Exports/Manual/").string(), std::string(service.GetExporterFolder().c_str()));
    // InitializeService alone creates both folders; the service was not started here.
    EXPECT_TRUE(fs::is_directory(Feeder()));
    EXPECT_TRUE(fs::is_directory(m_root / "docs/History/Exports/Manual"));
}

TEST_F(HandHistoryExportServiceTest, ThePlayersFoldersGetTheirDelimiter)
{
    // The stored folders are read during initialisation, so they are set before Make.
    m_spDatabase->m_local.Set("exportHHLocalFolder", "/data/feed");
    m_spDatabase->m_local.Set("exportRequestHHLocalFolder", "/data/manual/");
    auto& service = Make();
    EXPECT_EQ("/data/feed/", std::string(service.GetFeederFolder().c_str()));
    EXPECT_EQ("/data/manual/", std::string(service.GetExporterFolder().c_str()));
    // Changed local settings replace the folders at run time under the same rule. The second value
    // is "/x\" once the JSON is parsed: a backslash at the end counts as a delimiter, and no slash
    // is added.
    service.OnMessage(nullptr, 108705, Json(R"({"exportHHLocalFolder": "/other", "exportRequestHHLocalFolder": "/x\\"})"));
    EXPECT_EQ("/other/", std::string(service.GetFeederFolder().c_str()));
    EXPECT_EQ("/x\\", std::string(service.GetExporterFolder().c_str()));
}

TEST_F(HandHistoryExportServiceTest, BothFeaturesDisabledMeanNoService)
{
    m_spDatabase->m_config.m_values.AddToMap("disableHandHistoryFeeder", true);
    m_spDatabase->m_config.m_values.AddToMap("disableHandHistoryDownloadRequests", true);
    auto& service = Make("{}", false);
    // After a refused initialisation the object still exists and answers its callers, with false.
    EXPECT_FALSE(service.StartService());
    EXPECT_FALSE(service.IsFeederEnabledByUser());
}

TEST_F(HandHistoryExportServiceTest, TheFeederThreadWritesHandsOnlyWhileThePlayerStoresThem)
{
    CDateTimeUtil::SetFixedTime(kDay1);
    auto& service = Make();
    ASSERT_TRUE(service.StartService());
    // The setting is still off, so this hand is dropped and not kept for later; it is missing from
    // the expected text below.
    service.OnMessage(nullptr, 108996, ServerMessage("[\"hhfeed\"]", FeedPayLoad("ignored hand", kDay1, "42")));
    // Switching the setting on through the local settings.
    service.OnMessage(nullptr, 108705, Json(R"({"settingStoreHHLocally": true})"));
    // The setting takes effect within OnMessage, so the next hand already counts.
    EXPECT_TRUE(service.IsFeederEnabledByUser());
    service.OnMessage(nullptr, 108996, ServerMessage("[\"hhfeed\"]", FeedPayLoad("Hand one", kDay1, "42")));
    service.OnMessage(nullptr, 108996, ServerMessage("[\"hhfeed\"]", FeedPayLoad("Hand two", kDay1 + 60, "42")));
    const fs::path file = fs::path(Feeder()) / "HH2027-01-15 T42.txt";
    const std::string strExpected = "Hand one\n\n\nHand two\n\n\n";
    // The feeder thread writes on its own time, and the file may hold just the first hand for a
    // moment. The loop therefore waits for the complete text, up to 500 times 10 ms, or five
    // seconds.
    for (int i = 0; i < 500 && ReadFile(file) != strExpected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(strExpected, ReadFile(file));
    EXPECT_TRUE(service.StopService());
    // A service that is already stopped reports false.
    EXPECT_FALSE(service.StopService());
}

// kDay1 is 08:00 UTC. One hour later is still the 15th, so B follows A in the same file, while
// 86400 seconds later is the 16th and gives C a new one. D has the time of A but another instance,
// hence its own file.
TEST_F(HandHistoryExportServiceTest, OneFilePerTableInstanceAndDay)
{
    auto& service = Make();
    for (const auto& [llTime, pszInstance, pszHand] :
         std::vector<std::tuple<int64_t, const char*, const char*>>{{kDay1, "7", "A"},
                                                                    {kDay1 + 3600, "7", "B"},
                                                                    {kDay1 + 86400, "7", "C"},
                                                                    {kDay1, "8", "D"}}) {
        // Handled directly on this thread, so the files can be read at once. The player's setting
        // was never switched on: it is checked before a message gets this far.
        service.HandleFeedMessage(ServerMessage("[\"hhfeed\"]", FeedPayLoad(pszHand, llTime, pszInstance)));
    }
    EXPECT_EQ("A\n\n\nB\n\n\n", ReadFile(fs::path(Feeder()) / "HH2027-01-15 T7.txt"));
    EXPECT_EQ("C\n\n\n", ReadFile(fs::path(Feeder()) / "HH2027-01-16 T7.txt"));
    EXPECT_EQ("D\n\n\n", ReadFile(fs::path(Feeder()) / "HH2027-01-15 T8.txt"));
    std::vector<std::string> vecNames;
    for (const auto& entry : fs::directory_iterator(Feeder()))
        vecNames.push_back(entry.path().filename().string());
    EXPECT_EQ(3u, vecNames.size()) << "no temporary file is left behind";
}

struct SPathCase {
    const char* pszPayLoad;
    const char* pszName; // empty: no file
};

// A name is taken only as a single path component. Slashes, backslashes, a zero character, "." and
// ".." or an empty name give an empty path, and the instance is held to the same rule because it
// becomes part of a name. Without a filename both timestamp and instance are needed.
TEST_F(HandHistoryExportServiceTest, FileNamesFromTheServerStayInTheirFolder)
{
    const SPathCase cases[] = {
        {R"({"filename": "mine.txt"})", "mine.txt"},
        {R"({"filename": "../escape.txt"})", ""},
        {R"({"filename": "a/b.txt"})", ""},
        {R"({"filename": "a\\b.txt"})", ""},
        {R"({"filename": ".."})", ""},
        {R"({"filename": "."})", ""},
        {R"({"filename": ""})", ""},
        {R"({"filename": "a\u0000b"})", ""},
        {R"({"timestamp": 1800000000, "instance": "../x"})", ""},
        {R"({"timestamp": 1800000000, "instance": ".."})", ""},
        {R"({"timestamp": 1800000000})", ""},
        {R"({"instance": "5"})", ""},
        {R"({"timestamp": 1800000000, "instance": "5"})", "HH2027-01-15 T5.txt"},
    };
    auto& service = Make();
    for (const SPathCase& c : cases) {
        const std::string strPath = service.GetFeederFilePath(Json(c.pszPayLoad)).c_str();
        EXPECT_EQ(*c.pszName ? Feeder() + "/" + c.pszName : std::string(), strPath) << c.pszPayLoad;
    }
}

struct SInflateCase {
    const char* pszName;
    std::string strBase64;
    const char* pszWritten; // null: no file
};

TEST_F(HandHistoryExportServiceTest, InflatingIsBoundedAndKeepsWhatCameBeforeAnError)
{
    const std::string strWhole = PushedHand("Hand text that is longer than one inflating step of fifty bytes, surely.");
    // A stream cut in the middle: what was inflated before the end is written.
    const std::string strHuge = PushedHand(std::string(Service::MAX_INFLATED_HAND_BYTES + 1, 'x'));
    // Exactly the largest size allowed, the counterpart to the text above that is one byte longer.
    const std::string strAtBound = PushedHand(std::string(Service::MAX_INFLATED_HAND_BYTES, 'y'));
    // Undecodable input still writes a hand, an empty one with its three line ends, whereas a text
    // beyond the bound writes no file at all. Cutting four Base64 characters removes the first
    // three bytes, and with them the two-byte zlib header.
    const SInflateCase cases[] = {
        {"whole", strWhole, "Hand text that is longer than one inflating step of fifty bytes, surely.\n\n\n"},
        {"not Base64", "@@@", "\n\n\n"},
        {"not a zlib stream", PushedHand("x").substr(4), "\n\n\n"},
        {"beyond the bound", strHuge, nullptr},
    };
    auto& service = Make();
    for (const SInflateCase& c : cases) {
        const fs::path file = fs::path(Feeder()) / (std::string(c.pszName) + ".txt");
        service.HandleFeedMessage(
            ServerMessage("[\"hhfeed\"]", "{\"filename\": \"" + file.filename().string() + "\", \"hh\": \"" + c.strBase64 + "\"}"));
        EXPECT_EQ(c.pszWritten != nullptr, fs::exists(file)) << c.pszName;
        if (c.pszWritten) {
            EXPECT_EQ(c.pszWritten, ReadFile(file)) << c.pszName;
        }
    }
    std::string strOut;
    // The bound is inclusive: a text of MAX_INFLATED_HAND_BYTES succeeds and arrives whole.
    EXPECT_TRUE(Service::InflateHandText(strAtBound, strOut));
    EXPECT_EQ(Service::MAX_INFLATED_HAND_BYTES, strOut.size());
}

struct STagsCase {
    const char* pszTags;
    bool bFetches;
};

// The position of the tag matters: "hhexport" counts as the first tag or directly after a leading
// "notify". After another tag, as in ["other", "hhexport"], it fetches nothing.
TEST_F(HandHistoryExportServiceTest, WhichServerMessagesFetchTheRequestList)
{
    const STagsCase cases[] = {{R"(["notify"])", false}, {R"(["notify", "hhexport"])", true},
                               {R"(["hhexport"])", true}, {R"(["other", "hhexport"])", false}, {"[]", false}};
    for (const STagsCase& c : cases) {
        // Make gives every case a new service but not a new recording, so the posts of the case
        // before are removed first.
        m_pool.m_spRecording->m_vecPosts.clear();
        auto& service = Make();
        service.OnMessage(nullptr, 108996, ServerMessage(c.pszTags));
        const std::vector<std::string> vecPosts = m_pool.m_spRecording->Posts();
        EXPECT_EQ(c.bFetches ? 1u : 0u, vecPosts.size()) << c.pszTags;
        if (c.bFetches) {
            EXPECT_EQ("https://capi.example/poker/handhistory/get_hh_exports {\"ketratoken\":\"\",\"playerid\":\"\"}",
                      vecPosts[0]);
        }
    }
}

TEST_F(HandHistoryExportServiceTest, AStaleListIsFetchedBeforeItIsHandedOut)
{
    auto& service = Make();
    // The made-up entry 99 shows whether the call touches the vector: it must survive the first
    // call, made while the list is stale, and be replaced by the second.
    std::vector<IKtvPokerHandHistoryExportService::SDownloadRequestRecord> vecRequests(1);
    vecRequests[0].m_iId = 99;
    service.GetExportRequests(vecRequests);
    ASSERT_EQ(1u, vecRequests.size());
    EXPECT_EQ(99, vecRequests[0].m_iId) << "the caller's vector is left as it was";
    EXPECT_EQ(1u, m_pool.m_spRecording->Posts().size());
    Answer(R"({"status": "ok", "exports": [
        {"id": 1, "status": "expired"},
        {"id": 2, "status": "ready", "fileurl": "https://files.example/e/2.zip", "gametype": "holdem",
         "created": 10, "periodstart": 20, "periodend": 30, "updated": 40},
        {"id": 3, "status": "queued"}]})");
    EXPECT_EQ(std::vector<int>{108745}, Ids());
    service.GetExportRequests(vecRequests);
    // Entry 1 has expired and is left out; the others keep the server's order.
    ASSERT_EQ(2u, vecRequests.size());
    EXPECT_EQ(2, vecRequests[0].m_iId);
    EXPECT_EQ("https://files.example/e/2.zip", std::string(vecRequests[0].m_strFileUrl.c_str()));
    EXPECT_EQ(40u, vecRequests[0].m_uUpdated);
    EXPECT_EQ(3, vecRequests[1].m_iId);
    EXPECT_FALSE(service.IsExportRequestAllowed()) << "a queued request is outstanding";
}

// The notice 110212 belongs to the change from outstanding to ready, and one fetch gives at most
// one of them. The second answer turns both requests ready and posts it once, ahead of its 108745.
// The third finds them ready already and posts only 108745.
TEST_F(HandHistoryExportServiceTest, TwoRequestsTurningReadyGiveOneNotice)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    Make();
    Answer(R"({"status": "ok", "exports": [{"id": 1, "status": "queued"}, {"id": 2, "status": "processing"}]})");
    Answer(R"({"status": "ok", "exports": [{"id": 1, "status": "ready"}, {"id": 2, "status": "ready"}]})");
    Answer(R"({"status": "ok", "exports": [{"id": 1, "status": "ready"}, {"id": 2, "status": "ready"}]})");
    EXPECT_EQ((std::vector<int>{108745, 110212, 108745, 108745}), Ids());
    EXPECT_TRUE(m_spService->IsExportRequestAllowed());
}

struct SAnswerCase {
    const char* pszName;
    int nCode;
    const char* pszBody;
    const char* pszError;
};

// The HTTP code is judged before the body, so a 500 is an error even with "status": "ok". The
// payload names the server's error code only where the answer has one. The list stays stale after
// each of them, so the next call for it fetches again.
TEST_F(HandHistoryExportServiceTest, AnswersThatAreNoSuccessAreReported)
{
    const SAnswerCase cases[] = {
        {"status 500", 500, R"({"status": "ok"})", R"({"httpCode":500})"},
        {"no JSON", 200, "<html>", R"({"httpCode":200})"},
        {"refused", 200, R"({"status": "error", "errorcode": "E12"})", R"({"errorCode":"E12","httpCode":200})"},
    };
    for (const SAnswerCase& c : cases) {
        auto& service = Make();
        Answer(c.pszBody, c.nCode);
        EXPECT_EQ(std::vector<int>{108747}, Ids()) << c.pszName;
        EXPECT_EQ(c.pszError, LastPayload()) << c.pszName;
        EXPECT_TRUE(service.IsRequestsListStale()) << c.pszName;
    }
}

TEST_F(HandHistoryExportServiceTest, AnAcceptedRequestIsListedAndTheCooldownFollows)
{
    CDateTimeUtil::SetFixedTime(kDay1);
    auto& service = Make(R"({"exportRequestTimeLimit": 5000})");
    ASSERT_TRUE(service.RequestExport("holdem", 100, 200));
    EXPECT_EQ("https://capi.example/poker/handhistory/request_hh_export {\"gametype\":\"holdem\",\"ketratoken\":\"\","
              "\"periodend\":200,\"periodstart\":100,\"playerid\":\"\"}",
              m_pool.m_spRecording->Posts().at(0));
    // The first request has not been answered yet, and that alone blocks a second one.
    EXPECT_FALSE(service.RequestExport("holdem", 100, 200)) << "one request at a time";
    m_pool.m_spRecording->SetBody(R"({"status": "ok"})");
    service.OnRequestExportCompleted(m_pool.m_spRecording.get(), 200);
    // Only the changed list is announced; with a time limit configured, 108748 waits for the end
    // of the cooldown.
    EXPECT_EQ(std::vector<int>{108745}, Ids());
    // The list was never fetched: the local entry is handed out once a fetch made it current.
    Answer(R"({"status": "ok", "exports": [{"id": 5, "status": "ready"}]})");
    EXPECT_FALSE(service.IsExportRequestAllowed()) << "the cooldown runs";
    // The limit is in milliseconds: after 4999 the request is still refused, and the one that
    // completes the 5000 frees it and posts 108748.
    service.m_spJuggler->AdvanceTime(4999);
    EXPECT_FALSE(service.IsExportRequestAllowed());
    service.m_spJuggler->AdvanceTime(1);
    EXPECT_EQ((std::vector<int>{108745, 108745, 108748}), Ids());
    EXPECT_TRUE(service.IsExportRequestAllowed());
}

TEST_F(HandHistoryExportServiceTest, WithoutACooldownTheResetIsAnnouncedAtOnce)
{
    auto& service = Make();
    ASSERT_TRUE(service.RequestExport("omaha", 1, 2));
    m_pool.m_spRecording->SetBody(R"({"status": "ok"})");
    service.OnRequestExportCompleted(m_pool.m_spRecording.get(), 200);
    // With no limit configured the reset follows the acceptance directly, in this order.
    EXPECT_EQ((std::vector<int>{108745, 108748}), Ids());
    EXPECT_FALSE(service.IsExportRequestAllowed()) << "the local queued entry is outstanding";
}

// The kind of failure decides what follows. A refusal by the server blocks further requests until
// a list has been fetched, while a transfer that failed or was aborted leaves the player free to
// ask again at once.
TEST_F(HandHistoryExportServiceTest, FailedRequestsAndTheirAllowance)
{
    auto& service = Make();
    ASSERT_TRUE(service.RequestExport("holdem", 1, 2));
    m_pool.m_spRecording->SetBody(R"({"status": "error", "errorcode": "BUSY"})");
    service.OnRequestExportCompleted(m_pool.m_spRecording.get(), 200);
    EXPECT_FALSE(service.IsExportRequestAllowed()) << "refused until the next list fetch";
    Answer(R"({"status": "ok", "exports": []})");
    EXPECT_TRUE(service.IsExportRequestAllowed());

    ASSERT_TRUE(service.RequestExport("holdem", 1, 2));
    service.OnRequestExportFailed(m_pool.m_spRecording.get(), Service::TRANSFER_ABORTED, 0);
    EXPECT_TRUE(service.IsExportRequestAllowed());
    ASSERT_TRUE(service.RequestExport("holdem", 1, 2));
    service.OnRequestExportFailed(m_pool.m_spRecording.get(), 7, 0);
    // Three messages for four steps: the refusal, the fetched list and the failure with code 7.
    // The aborted transfer in between posted nothing.
    EXPECT_EQ((std::vector<int>{108747, 108745, 108747}), Ids());
    EXPECT_EQ(R"({"curlCode":7,"errorCode":"HTTP_OPERATION_FAILED","httpCode":0})", LastPayload());

    // With no listener to be had from the pool, both calls report false instead of starting a
    // transfer.
    m_pool.m_bLends = false;
    EXPECT_FALSE(service.RequestExport("holdem", 1, 2));
    EXPECT_FALSE(service.FetchExportRequests());
}

struct SDestinationCase {
    const char* pszUrl;
    const char* pszName; // null: empty
};

// The name is whatever follows the last slash of the whole URL, with the query counted in:
// "a.zip?sig=1/2" gives "2", and "a.zip?sig=1" stays as it is. A URL ending in a slash gives the
// bare folder. A dot name, a backslash or a URL without a slash gives an empty path.
TEST_F(HandHistoryExportServiceTest, TheDownloadDestination)
{
    const SDestinationCase cases[] = {
        {"https://files.example/e/a.zip", "a.zip"},
        {"https://files.example/e/a.zip?sig=1/2", "2"},
        {"https://files.example/e/a.zip?sig=1", "a.zip?sig=1"},
        {"https://files.example/e/", ""},
        {"https://files.example/e/..", nullptr},
        {"https://files.example/e/.", nullptr},
        {"https://files.example/e/a\\b", nullptr},
        {"nofolder", nullptr},
        {"", nullptr},
    };
    auto& service = Make();
    const std::string strFolder = service.GetExporterFolder().c_str();
    for (const SDestinationCase& c : cases) {
        EXPECT_EQ(c.pszName ? strFolder + c.pszName : std::string(),
                  std::string(service.GetDownloadDestinationFilepath(c.pszUrl).c_str()))
            << c.pszUrl;
    }
}

TEST_F(HandHistoryExportServiceTest, ADownloadReportsItsProgressAndItsEnd)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"lobby.historyView.downloads.notification.subject", "Downloads"},
                      {"lobby.historyView.downloads.notification.body.downloadCompleted", "Done"},
                      {"lobby.historyView.downloads.notification.body.downloadFailed", "Failed"}});
    auto& service = Make();
    Answer(R"({"status": "ok", "exports": [{"id": 4, "status": "ready", "fileurl": "https://f.example/x/4.zip"}]})");
    // Only an entry of the current list can be downloaded, because its URL is taken from there.
    EXPECT_FALSE(service.DownloadExportResultFile(9)) << "not listed";
    ASSERT_TRUE(service.DownloadExportResultFile(4));
    EXPECT_EQ("https://f.example/x/4.zip -> " + std::string(service.GetExporterFolder().c_str()) + "4.zip",
              m_pool.m_spRecording->m_vecDownloads.at(0));
    // The total comes before the downloaded amount, so this is 250 of 1000 bytes.
    service.OnDownloadProgress(4, nullptr, 1000, 250);
    IKtvPokerHandHistoryExportService::SDownloadProgress progress;
    ASSERT_TRUE(service.GetDownloadProgressData(4, progress));
    EXPECT_EQ(250, progress.m_iDownloaded);
    EXPECT_EQ(1000, progress.m_iTotal);
    service.OnDownloadCompleted(4, nullptr, 200);
    // The progress entry goes with the end of the download, so false also means that nothing is
    // running for this id.
    EXPECT_FALSE(service.GetDownloadProgressData(4, progress));
    EXPECT_EQ((std::vector<int>{108745, 108746, 110212}), Ids());
    EXPECT_EQ(R"({"textBody":"Done","textSubject":"Downloads"})", LastPayload());

    // A finished download can be started again, and so can one that was aborted.
    ASSERT_TRUE(service.DownloadExportResultFile(4));
    service.OnDownloadError(4, nullptr, Service::TRANSFER_ABORTED, 0);
    ASSERT_TRUE(service.DownloadExportResultFile(4));
    service.OnDownloadError(4, nullptr, 7, 0);
    // The abort adds 108746 alone. The failure with code 7 adds the notice 110212 and then 108746.
    EXPECT_EQ((std::vector<int>{108745, 108746, 110212, 108746, 110212, 108746}), Ids());
}

TEST_F(HandHistoryExportServiceTest, ALogoutAbortsTransfersAndEmptiesTheList)
{
    auto& service = Make();
    ASSERT_TRUE(service.StartService());
    Answer(R"({"status": "ok", "exports": [{"id": 4, "status": "ready", "fileurl": "https://f.example/x/4.zip"}]})");
    ASSERT_TRUE(service.DownloadExportResultFile(4));
    service.OnMessage(nullptr, 108992, CKtvVariant());
    EXPECT_EQ(1, m_pool.m_spRecording->m_nAborts);
    IKtvPokerHandHistoryExportService::SDownloadProgress progress;
    // The progress is dropped by the logout itself; no error handler was called for the transfer
    // here.
    EXPECT_FALSE(service.GetDownloadProgressData(4, progress));
    EXPECT_TRUE(service.IsRequestsListStale());
    // Id 4 could be downloaded before the logout. Now the list is empty, so it is no longer found.
    EXPECT_FALSE(service.DownloadExportResultFile(4));
    service.OnMessage(nullptr, 108993, CKtvVariant());
    // The logout ends the transfers but not the service, which still counts as started and can be
    // stopped.
    EXPECT_TRUE(service.StopService());
}

} // namespace
} // namespace ktvpokerlib
