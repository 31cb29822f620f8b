// The leaderboards provider over the real leaderboards table polling the sandbox over HTTPS: a configured
// subscribe message makes the table post for the list, the answer makes the promotion active with the table's
// expiry, and a stop (logout) ends the subscriptions: no poll follows with the old token, the expiry is forgotten.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderLeaderboards.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CLeaderboardsTestDatabase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokertest {
namespace {

using namespace std::chrono_literals;
using ktvpokerlib::CKtvPokerDBLeaderboardsTable;
using ktvpokerlib::CPromotionProviderLeaderboards;
using ktvpokerlib::IKtvPokerDBLeaderboardsTable;
using ktvsandbox::CSandboxControl;

// This instant lies inside the visibility window of kList (1735689600 to 1800500000) and 1000
// below its "nextupdate" of 1800001000, so the board counts as running while the next poll is
// still to come.
constexpr int64_t kBoardsNow = 1'800'000'000;
constexpr int kSubscribe = 210500;
constexpr int kUnsubscribe = 210501;

const std::string kList = R"({"status":"ok","nextupdate":1800001000,"leaderboards":[{"id":"lb1","name":"Daily",
    "start":1735689600,"end":1800500000,"startVisibility":1735689600,"endVisibility":1800500000,"points":10,
    "position":3,"size":100,"optInCategory":""}]})";

// The application database the provider looks the table up in.
class CLeaderboardsAppDatabase : public CStubAppDatabase {
public:
    // The IID is compared by its text, and a lookup fails as long as no table is set. The cast to
    // the interface comes before the store because a void pointer keeps no type: the caller can
    // only read back exactly the pointer type that was put in.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (!pTable || std::strcmp(pszIID, IKtvPokerDBLeaderboardsTable::IID) != 0)
            return false;
        *ppTable = static_cast<IKtvPokerDBLeaderboardsTable*>(pTable);
        return true;
    }
    // Borrowed: the fixture's m_upTable owns the table, and SetUp fills this in.
    CKtvPokerDBLeaderboardsTable* pTable = nullptr;
};

class LeaderboardsProviderSandboxTest : public CFrameworkSuite {
protected:
    // The address, token, listener pool, service query and juggler are all in place before the
    // table is built, so the table finds them at whatever moment it first needs them.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        // The process id keeps parallel runs on one sandbox apart. It becomes the first path
        // segment, so process 4242 polls "/lbprovider-4242/poker/leaderboard/myleaderboards" and
        // counts only its own requests.
        m_strOwner = "lbprovider-" + std::to_string(getpid());
        m_db.m_mapValues["pokercapi"] = CKtvVariant(m_state.httpsBase + "/" + m_strOwner);
        m_db.SetToken(R"({"jurisdiction":"SE","xmpp":{"username":"p17","password":"token"}})");
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        // The lambda captures the fixture by pointer and hands out its members without passing
        // ownership, so it must not be called once the fixture is gone.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
                return true;
            }
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
                return true;
            }
            return false;
        });
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_upTable = std::make_unique<CKtvPokerDBLeaderboardsTable>(&m_db);
        m_spAppDatabase->pTable = m_upTable.get();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spAppDatabase);
        m_witness.Collect();
    }
    // The table goes first, while the juggler, the factory services and the database it was built
    // on still exist.
    void TearDown() override
    {
        m_upTable.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
        m_control.Call("DELETE", "/_sandbox/http/routes?owner=" + m_strOwner);
    }
    // Must stay equal to the "pokercapi" path from SetUp plus what the table appends. If the two
    // differ, the route does not match and Polls counts nothing.
    std::string Path() const { return "/" + m_strOwner + "/poker/leaderboard/myleaderboards"; }
    // The count is the number of quoted "path" keys in the sandbox's reply, so it relies on one
    // such key per recorded request. It may exceed nAtLeast, which is only passed on as the
    // minimum to wait for; that is how a surplus poll shows up.
    size_t Polls(size_t nAtLeast, int nTimeoutMs)
    {
        const std::string strRecords =
            m_control.Call("GET", "/_sandbox/http/requests?method=POST&path=" + Path() + "&min=" +
                                      std::to_string(nAtLeast) + "&timeoutMs=" + std::to_string(nTimeoutMs));
        size_t nCount = 0;
        for (size_t n = strRecords.find("\"path\""); n != std::string::npos; n = strRecords.find("\"path\"", n + 1))
            ++nCount;
        return nCount;
    }
    // A request recorded by the sandbox does not yet mean that its answer was handled here, so the
    // test waits for the table's pending count to drop to zero. The count is read once more after
    // the loop, so an answer arriving right at the ten-second limit still counts as success.
    bool WaitForAnswers()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (m_upTable->GetPendingRequestCount() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return m_upTable->GetPendingRequestCount() == 0;
    }

    // Declared before m_control, which is constructed from it; members are initialised in
    // declaration order.
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    CSandboxControl m_control{m_state};
    std::string m_strOwner;
    CLeaderboardsTestDatabase m_db{kBoardsNow};
    std::shared_ptr<CLeaderboardsAppDatabase> m_spAppDatabase = std::make_shared<CLeaderboardsAppDatabase>();
    ktvpokerlib::CHttpListenerPoolService m_pool;
    CKeyedPromotionsService m_service;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CKtvPokerDBLeaderboardsTable> m_upTable;
    CBroadcastWitness m_witness;
};

TEST_F(LeaderboardsProviderSandboxTest, ASubscribeMessagePollsTheListAndTheStopEndsThePolling)
{
    // The route has to exist before the first poll, or the table would get no list. kList goes in
    // unquoted because it is a JSON object already, while the owner and path are plain strings and
    // need Quote.
    m_control.Call("POST", "/_sandbox/http/routes",
                   "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(m_strOwner) +
                       ",\"method\":\"POST\",\"path\":" + CSandboxControl::Quote(Path()) + ",\"json\":" + kList +
                       "}]}");
    CPromotionProviderLeaderboards provider;
    ASSERT_TRUE(provider.InitializePromotionProvider(PromotionsJson(
        R"({"id": "leaderboard", "icon": "lb", "statusMessages": [108706], "subscribeUpdateListMessages": [)" +
        std::to_string(kSubscribe) + R"(], "unsubscribeUpdateListMessages": [)" + std::to_string(kUnsubscribe) +
        "]}")));
    provider.OnMessage(nullptr, kSubscribe, CKtvVariant());
    // No request is expected, so this proves absence only for the 300 ms it allows.
    EXPECT_EQ(Polls(1, 300), 0u) << "a stopped provider does not subscribe";
    ASSERT_TRUE(provider.StartPromotionProvider());
    provider.OnMessage(nullptr, kSubscribe, CKtvVariant());
    ASSERT_EQ(Polls(1, 5000), 1u);
    ASSERT_TRUE(WaitForAnswers());
    // Drops what was broadcast so far, so the count below covers only the status message handed
    // over next.
    m_witness.Collect();
    provider.OnMessage(nullptr, IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED,
                       CKtvVariant());
    EXPECT_TRUE(provider.IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(provider.GetPromotionProviderItemExpireDate(), m_upTable->GetPromotionExpireDate());
    EXPECT_NE(provider.GetPromotionProviderItemExpireDate(), 0u);
    const auto vecAnnounced = m_witness.Collect();
    // Each comparison adds 0 or 1. The payload is matched as exact text, including key order, and
    // the expected total of one also catches a change that is announced twice.
    size_t nActive = 0;
    for (const auto& message : vecAnnounced)
        nActive += message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED &&
                   KtvJsonStringify(message.payload, false) == R"({"active":true,"id":"leaderboard"})";
    EXPECT_EQ(nActive, 1u);

    // Logout: the table's next poll, due after "nextupdate", never comes.
    provider.StopPromotionProvider();
    EXPECT_EQ(provider.GetPromotionProviderItemExpireDate(), 0u);
    // Both clocks have to move: the database time goes to 1800001100, which is 100 past
    // "nextupdate", and the juggler is advanced so that delayed work falls due. Otherwise a
    // missing poll would prove nothing about the stop.
    CLeaderboardsTestDatabase::SetNow(kBoardsNow + 1100);
    m_spJuggler->AdvanceTime(1'200'000);
    // Asking for two requests uses the waiting time to let a second one arrive; the one counted is
    // the poll from before the stop.
    EXPECT_EQ(Polls(2, 500), 1u) << "no poll after the stop";
    provider.DestroyPromotionProvider();
}

} // namespace
} // namespace ktvpokertest
