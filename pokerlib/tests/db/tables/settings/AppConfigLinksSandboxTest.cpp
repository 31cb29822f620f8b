// The links file of the player's language from the sandbox's HTTPS service: the address it is fetched from, the
// links it gives, and a slow answer for the previous language that arrives after the current one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;

// The table under test fetches its file through m_pool from routes that each test registers in the
// sandbox. Tests watch the outcome from both ends: Help polls the table, and Requests asks the
// sandbox what arrived.
class AppConfigLinksSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        // Process id and test name make the paths unique, so parallel runs neither answer each
        // other's requests nor count them.
        m_strOwner = "links-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_strPath = "/" + m_strOwner + "/links";
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        // The lambda captures this fixture, so TearDown has to reset the factory before the
        // fixture goes.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<IHttpListenerPoolService*>(&m_pool);
            return true;
        });
        Route("de_DE", R"({"help":"https://127.0.0.1/help-de","terms":"https://127.0.0.1/terms-de"})", 0);
        // The English answer takes 1500 ms, which leaves time to change the language or destroy
        // the table while it is pending.
        Route("en_US", R"({"help":"https://127.0.0.1/help-en"})", 1500);
    }
    void TearDown() override
    {
        // The table goes first, while the pool and the service query it may need are still there.
        m_spTable.reset();
        CKtvPokerLibApplicationFactory::Reset();
        m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
    }
    // For "de_DE" the path ends in /links/de_DE.json. strJson is inserted as it is and must be
    // valid JSON; owner and path are quoted.
    void Route(const char* pszLanguage, const std::string& strJson, int nDelayMs)
    {
        m_control.Call("POST", "/_sandbox/http/routes",
                       R"({"routes":[{"owner":)" + CSandboxControl::Quote(m_strOwner) + R"(,"method":"GET","path":)" +
                           CSandboxControl::Quote(m_strPath + "/" + pszLanguage + ".json") + R"(,"json":)" + strJson +
                           R"(,"delayMs":)" + std::to_string(nDelayMs) + "}]}");
    }
    void Configure(const char* pszLanguage)
    {
        // The language must be set before Update, which starts the request for that language's
        // file. The "help" value "cfg" lets a link from the configuration be told from one out of
        // the file.
        m_db.m_settings.Set("language", CKtvVariant(TKtvString<char>(pszLanguage)));
        ASSERT_TRUE(m_spTable->Update(R"({"linksconfig":")" + m_state.httpsBase + m_strPath + R"(","help":"cfg"})"));
    }
    std::string Help()
    {
        CKtvVariant value;
        return m_spTable->GetLink("help", value) ? std::string(value.ToString()) : std::string();
    }
    bool WaitForHelp(const std::string& strWanted, std::chrono::milliseconds timeout = 10s)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (Help() != strWanted && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(5ms);
        // The last look comes after the loop, so a link that arrives right at the deadline still
        // counts.
        return Help() == strWanted;
    }
    size_t Requests(const char* pszLanguage, size_t nAtLeast)
    {
        const std::string strAnswer =
            m_control.Call("GET", "/_sandbox/http/requests?method=GET&path=" + m_strPath + "/" + pszLanguage +
                                      ".json&min=" + std::to_string(nAtLeast) + "&timeoutMs=5000");
        size_t nCount = 0;
        // Requests are counted by the key "method" in the answer, which relies on each one naming
        // it once.
        for (size_t n = strAnswer.find("\"method\""); n != std::string::npos; n = strAnswer.find("\"method\"", n + 1))
            ++nCount;
        return nCount;
    }

    // m_control is built from m_state and the table from m_db, so the declaration order has to
    // stay.
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    CSandboxControl m_control{m_state};
    CHttpListenerPoolService m_pool;
    ktvpokertest::CFakeAppDatabase m_db;
    // A pointer lets a test destroy the table early, in the middle of a request.
    std::unique_ptr<CKtvCommonDBAppConfigTable> m_spTable = std::make_unique<CKtvCommonDBAppConfigTable>(&m_db);
    std::string m_strOwner;
    std::string m_strPath;
};

TEST_F(AppConfigLinksSandboxTest, LinksOfThePlayersLanguageWinOverTheConfiguration)
{
    Configure("de_DE");
    ASSERT_TRUE(WaitForHelp("https://127.0.0.1/help-de"));
    EXPECT_EQ(Requests("de_DE", 1), 1u);
    CKtvVariant value;
    ASSERT_TRUE(m_spTable->GetLink("terms", value));
    EXPECT_EQ(value.ToString(), "https://127.0.0.1/terms-de");
    // A language without a file (404) keeps the links there are.
    m_db.m_settings.Set("language", CKtvVariant(TKtvString<char>("xx_XX")));
    m_spTable->UpdateLinks();
    EXPECT_EQ(Requests("xx_XX", 1), 1u);
    // Requests only shows that the request arrived. This waits up to 400 * 5 ms = 2 seconds for
    // the table to finish with the 404; checking earlier would prove nothing.
    for (int i = 0; i < 400 && m_spTable->HasLinksRequest(); ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(Help(), "https://127.0.0.1/help-de");
}

TEST_F(AppConfigLinksSandboxTest, SlowAnswerOfThePreviousLanguageIsIgnored)
{
    Configure("en_US");
    // The slow request must have reached the sandbox before the language changes, otherwise the
    // two would not overlap.
    EXPECT_EQ(Requests("en_US", 1), 1u);
    // The player picks another language while the first file is still on its way.
    m_db.m_settings.Set("language", CKtvVariant(TKtvString<char>("de_DE")));
    m_spTable->UpdateLinks();
    // The German file has no delay, so it arrives while the English one is still held back.
    ASSERT_TRUE(WaitForHelp("https://127.0.0.1/help-de"));
    // Well after the slow answer was due.
    std::this_thread::sleep_for(2000ms);
    EXPECT_EQ(Help(), "https://127.0.0.1/help-de");
    EXPECT_FALSE(m_spTable->HasLinksRequest());
}

TEST_F(AppConfigLinksSandboxTest, TableGoesWhileItsRequestRuns)
{
    Configure("en_US");
    EXPECT_EQ(Requests("en_US", 1), 1u);
    // The answer is still about 1500 ms away when the table is destroyed.
    m_spTable.reset();
    // The wait is longer than the delay, so the late answer comes while the pool is alive. There
    // is nothing to compare: the test passes if the answer does not reach into the destroyed
    // table.
    std::this_thread::sleep_for(1700ms);
}

} // namespace
} // namespace ktvpokerlib
