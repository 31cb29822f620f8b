// The user settings against the sandbox's settings service: the download with the player's credentials and its
// merge, no upload before the first successful download, the upload of the whole map afterwards, an invalid
// token, and an address that is not https.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using ktvpokertest::Json;
using ktvsandbox::CSandboxControl;

// An owner with real token data and app configuration tables.
class COwner : public ktvpokertest::CStubAppDatabase {
public:
    // Answers for just two tables, matched by the text of the IID; for others it returns false and
    // leaves *ppTable alone. The pointers lead to members of this owner, so whoever asked must not
    // use them after the owner is gone. The cast to the interface comes before the pointer turns
    // into void*, because the receiver can only cast back to that same type.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<IKtvPokerTokenData*>(&m_token);
            return true;
        }
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<IKtvCommonDBAppConfigTable*>(&m_config);
            return true;
        }
        return false;
    }
    CKtvPokerTokenData m_token;
    CKtvCommonDBAppConfigTable m_config;
};

// Each test works under its own owner name and path prefix, so its routes and recorded requests do
// not mix with those of other tests.
class UserSettingsSyncSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        // The process id separates test processes running at the same time, the test name
        // separates the tests within one process.
        m_strOwner = "settings-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strPrefix = "/" + m_strOwner + "/capi";
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        // The lambda captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<IHttpListenerPoolService*>(&m_pool);
            return true;
        });
        // These two values return in the requests: the username as playerid, the password as
        // ketratoken.
        m_owner.m_token.SetTokenData(
            Json(R"({"status":"ok","tokendata":{"xmpp":{"username":"player1","password":"TOKEN"}}})"));
        SetTokenAddress(m_state.httpsBase);
        // The defaults that a download is merged into. No file path is given here, unlike in the
        // burst test.
        m_table.Initialize(Json(R"({"tables":{"color":0,"size":4},"localonly":1})"), {});
    }
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::Reset();
        m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
    }
    // Only the gettoken address is configured. The table has to find its settings addresses beside
    // it: with .../capi/gettoken configured, the tests expect the requests at .../capi/getsettings
    // and .../capi/setsettings.
    void SetTokenAddress(const std::string& strBase)
    {
        ASSERT_TRUE(m_owner.m_config.Update(R"({"gettoken":")" + strBase + m_strPrefix + R"(/gettoken"})"));
    }
    // strJson goes into the route description unquoted, so it must be valid JSON itself; owner and
    // path are quoted here.
    void Route(const char* pszName, const std::string& strJson, int nDelayMs = 0)
    {
        m_control.Call("POST", "/_sandbox/http/routes",
                       R"({"routes":[{"owner":)" + CSandboxControl::Quote(m_strOwner) + R"(,"method":"POST","path":)" +
                           CSandboxControl::Quote(m_strPrefix + "/" + pszName) + R"(,"json":)" + strJson +
                           R"(,"delayMs":)" + std::to_string(nDelayMs) + "}]}");
    }
    // The recorded requests' answer text once at least n arrived (or the time ran out).
    std::string Requests(const char* pszName, size_t nAtLeast, int nTimeoutMs = 5000)
    {
        return m_control.Call("GET", "/_sandbox/http/requests?method=POST&path=" + m_strPrefix + "/" + pszName +
                                         "&min=" + std::to_string(nAtLeast) + "&timeoutMs=" + std::to_string(nTimeoutMs));
    }
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa". The tests count requests by the key "path" with plain quotes, which
    // cannot match inside a recorded body, where quotes are escaped.
    static size_t Count(const std::string& strRecords, const std::string& strNeedle)
    {
        size_t nCount = 0;
        for (size_t n = strRecords.find(strNeedle); n != std::string::npos; n = strRecords.find(strNeedle, n + 1))
            ++nCount;
        return nCount;
    }
    // Polls, since the answer arrives on its own time. The flag is read once more after the loop,
    // so a sync that completes right at the deadline still counts.
    bool WaitForSync(std::chrono::milliseconds timeout = 10s)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (!m_table.IsSyncedWithServerStorage() && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(5ms);
        return m_table.IsSyncedWithServerStorage();
    }

    // The order of these members matters: m_control is built from m_state, and m_table gets the
    // address of m_owner. Destruction runs backwards, so the table goes before its owner and
    // before the listener pool.
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    CSandboxControl m_control{m_state};
    CHttpListenerPoolService m_pool;
    COwner m_owner;
    CKtvCommonDBUserSettingsTable m_table{&m_owner};
    std::string m_strOwner;
    std::string m_strPrefix;
};

TEST_F(UserSettingsSyncSandboxTest, DownloadMergesAndOnlyThenSavesUpload)
{
    // The delay of 800 ms keeps the answer back long enough for the local change below to fall
    // between request and answer.
    Route("getsettings",
          R"({"status":"ok","settings":{"language":"de_DE","timeZoneOffset":60,"tables":{"color":1,"id":2}}})", 800);
    Route("setsettings", R"({"status":"ok"})");
    ASSERT_TRUE(m_table.InitializeWithPokerToken());
    const std::string strDownload = Requests("getsettings", 1);
    // The body is recorded as a string inside JSON, hence the backslashes before the quotes in the
    // needle.
    EXPECT_EQ(Count(strDownload, R"(\"ketratoken\":\"TOKEN\")"), 1u) << strDownload;
    EXPECT_EQ(Count(strDownload, R"(\"playerid\":\"player1\")"), 1u) << strDownload;
    EXPECT_EQ(Count(strDownload, "application/json"), 1u) << strDownload;
    // A change before the answer is saved locally and not uploaded: the server's copy is not known yet.
    ASSERT_TRUE(m_table.UpdateSettings(Json(R"({"volume":3})"), true));
    EXPECT_EQ(m_table.GetUploadCount(), 0u);
    ASSERT_TRUE(WaitForSync());
    CKtvVariant value;
    ASSERT_TRUE(m_table.GetValue("tables", value));
    // The merge goes key by key, also inside "tables": color changes from the default 0 to the
    // server's 1, size keeps its default 4, and the server's id is not taken over. The top-level
    // localonly, which the answer lacks, and volume, which was set while waiting, both survive.
    EXPECT_EQ(value.GetFromMap("color")->AsInt(), 1);
    EXPECT_EQ(value.GetFromMap("size")->AsInt(), 4);
    EXPECT_EQ(value.GetFromMap("id"), nullptr);
    EXPECT_TRUE(m_table.GetValue("localonly", value));
    EXPECT_TRUE(m_table.GetValue("volume", value));
    // From now on a save uploads the whole map with the credentials.
    ASSERT_TRUE(m_table.UpdateSettings(Json(R"({"volume":4})"), true));
    // Exactly one: the change made before the answer is not uploaded later on its own.
    EXPECT_EQ(m_table.GetUploadCount(), 1u);
    const std::string strUpload = Requests("setsettings", 1);
    EXPECT_EQ(Count(strUpload, R"(\"ketratoken\":\"TOKEN\")"), 1u) << strUpload;
    EXPECT_EQ(Count(strUpload, R"(\"volume\":4)"), 1u) << strUpload;
    // The test never set language itself; it came with the download, so finding it here shows that
    // the whole map is sent and not just the change.
    EXPECT_EQ(Count(strUpload, R"(\"language\":\"de_DE\")"), 1u) << strUpload;
    // Asking for a second request that should not come makes the call wait its full 300 ms, which
    // gives a stray download time to show up.
    EXPECT_EQ(Count(Requests("getsettings", 2, 300), "\"path\""), 1u);
}

TEST_F(UserSettingsSyncSandboxTest, BurstOfChangesMakesOneWriteAndOneUpload)
{
    // With this juggler the save delay passes only through AdvanceTime, so the test does not
    // depend on real time.
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    CKtvPokerDBScheduler::SetJuggler(spJuggler);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / (m_strOwner + ".dat");
    m_table.Initialize(CKtvVariant(), file.string());
    Route("getsettings", R"({"status":"ok","settings":{"language":"de_DE"}})");
    Route("setsettings", R"({"status":"ok"})");
    ASSERT_TRUE(m_table.InitializeWithPokerToken());
    ASSERT_TRUE(WaitForSync());
    // Taken after the sync, so that saves made up to this point do not count towards the burst.
    const uint64_t nSaves = m_table.GetSaveCount();
    for (int i = 0; i < 10000; ++i)
        m_table.SetValue("slider", CKtvVariant(i));
    // One millisecond short of the delay nothing may have been uploaded; the single millisecond
    // added afterwards must trigger both the write and the upload.
    spJuggler->AdvanceTime(CKtvCommonDBUserSettingsTable::SAVE_DELAY_MS - 1);
    EXPECT_EQ(m_table.GetUploadCount(), 0u);
    spJuggler->AdvanceTime(1);
    EXPECT_EQ(m_table.GetSaveCount(), nSaves + 1);
    EXPECT_EQ(m_table.GetUploadCount(), 1u);
    const std::string strUploads = Requests("setsettings", 1);
    EXPECT_EQ(Count(strUploads, "\"path\""), 1u);
    // The loop ends at 9999, so the one upload has to carry the last value and none of the earlier
    // ones.
    EXPECT_EQ(Count(strUploads, R"(\"slider\":9999)"), 1u) << strUploads;
    // Another 20 seconds of juggler time must not start a second upload of the same change.
    spJuggler->AdvanceTime(20000);
    EXPECT_EQ(Count(Requests("setsettings", 2, 300), "\"path\""), 1u);
    // The juggler is set for the whole scheduler, not for this fixture, and would otherwise stay
    // in place for the next test.
    CKtvPokerDBScheduler::SetJuggler(nullptr);
    std::error_code error;
    std::filesystem::remove(file, error);
}

TEST_F(UserSettingsSyncSandboxTest, FailedDownloadsNeverLeadToAnUpload)
{
    // One answer is a plain error, the other has a status that is neither ok nor error; both must
    // count as no download.
    for (const char* pszAnswer : {R"({"status":"error","errorcode":"INVALID_TOKEN"})", R"({"status":"later"})"}) {
        m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
        Route("getsettings", pszAnswer);
        // With a minimum of 0 and no timeout this returns at once with what is recorded so far.
        // The checks below are relative to it, so requests of the first round do not disturb the
        // second.
        const size_t nBefore = Count(Requests("getsettings", 0, 0), "\"path\"");
        ASSERT_TRUE(m_table.InitializeWithPokerToken());
        Requests("getsettings", nBefore + 1);
        // That something does not happen cannot be polled for, so the answer simply gets time to
        // be processed.
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(m_table.IsSyncedWithServerStorage()) << pszAnswer;
        ASSERT_TRUE(m_table.UpdateSettings(Json((std::string(R"({"slider":)") + std::to_string(nBefore) + "}").c_str()), true));
        EXPECT_EQ(m_table.GetUploadCount(), 0u) << pszAnswer;
        // The invalid token only refreshed the credentials: no second request.
        EXPECT_EQ(Count(Requests("getsettings", nBefore + 2, 300), "\"path\""), nBefore + 1) << pszAnswer;
    }
    EXPECT_EQ(Count(Requests("setsettings", 1, 300), "\"path\""), 0u);
}

TEST_F(UserSettingsSyncSandboxTest, UploadComesBackToTheNextClientOfThePlayer)
{
    // The sandbox's settings service beside its token service, keeping what a player uploads.
    const std::string strPlayer = m_strOwner;
    // The unique owner name serves as player name, so the sandbox keeps no settings from another
    // test under it.
    m_owner.m_token.SetTokenData(Json(
        (R"({"status":"ok","tokendata":{"xmpp":{"username":")" + strPlayer + R"(","password":"TOKEN"}}})").c_str()));
    ASSERT_TRUE(m_owner.m_config.Update(R"({"gettoken":")" + m_state.httpsBase + R"(/platform/gettoken"})"));
    ASSERT_TRUE(m_table.InitializeWithPokerToken());
    ASSERT_TRUE(WaitForSync());
    ASSERT_TRUE(m_table.UpdateSettings(Json(R"({"cardDeck":4,"tables":{"color":7}})"), true));
    EXPECT_EQ(m_table.GetUploadCount(), 1u);
    // Until the upload is in, the next client of the player would read the older copy.
    const auto tpEnd = std::chrono::steady_clock::now() + 5s;
    std::string strStored;
    // The /platform path is shared, so a recorded upload may belong to another player; the loop
    // goes on until this player's name turns up in the records.
    while (std::chrono::steady_clock::now() < tpEnd &&
           Count(strStored = m_control.Call("GET", "/_sandbox/http/requests?method=POST&path=/platform/setsettings"
                                                   "&min=1&timeoutMs=5000"),
                 strPlayer) == 0)
        std::this_thread::sleep_for(10ms);
    // A recorded request has arrived but need not be stored yet.
    std::this_thread::sleep_for(200ms);

    // The second client shares only the player's name and the service with the first, so cardDeck
    // 4 and color 7 can reach it only through the server. Its size must stay at its own default 2,
    // not become the first client's 4.
    COwner owner;
    owner.m_token.SetTokenData(Json(
        (R"({"status":"ok","tokendata":{"xmpp":{"username":")" + strPlayer + R"(","password":"TOKEN"}}})").c_str()));
    ASSERT_TRUE(owner.m_config.Update(R"({"gettoken":")" + m_state.httpsBase + R"(/platform/gettoken"})"));
    CKtvCommonDBUserSettingsTable next(&owner);
    next.Initialize(Json(R"({"tables":{"size":2}})"), {});
    ASSERT_TRUE(next.InitializeWithPokerToken());
    const auto tpSynced = std::chrono::steady_clock::now() + 10s;
    while (!next.IsSyncedWithServerStorage() && std::chrono::steady_clock::now() < tpSynced)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(next.IsSyncedWithServerStorage());
    CKtvVariant value;
    ASSERT_TRUE(next.GetValue("cardDeck", value));
    EXPECT_EQ(value.AsInt(), 4);
    ASSERT_TRUE(next.GetValue("tables", value));
    EXPECT_EQ(value.GetFromMap("color")->AsInt(), 7);
    EXPECT_EQ(value.GetFromMap("size")->AsInt(), 2);
}

TEST_F(UserSettingsSyncSandboxTest, PlatformTokenIsNeverSentOverPlainHttp)
{
    Route("getsettings", R"({"status":"ok","settings":{}})");
    // Path and route stay as they were and the port is the sandbox's https port; the plain scheme
    // alone has to make the call below return false, before a request goes out.
    SetTokenAddress("http://127.0.0.1:" + std::to_string(m_state.httpsPort));
    EXPECT_FALSE(m_table.InitializeWithPokerToken());
    EXPECT_EQ(Count(Requests("getsettings", 1, 500), "\"path\""), 0u);
}

} // namespace
} // namespace ktvpokerlib
