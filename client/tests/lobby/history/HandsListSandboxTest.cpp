// The hands list against the sandbox's hand-history service with sandbox player 27's token: the pages of a day
// fetched one after the other with the continuation sent back, a text continuation ending the chain, an empty day,
// and the request bodies as the service recorded them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/lobby/history/ILobbyHistoryHandsListOwner.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "client/tests/lobby/history/support/CHistoryTabsTestRig.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace handslistsandboxtest {
namespace {

using namespace std::chrono_literals;
using handhistorytest::WaitUntil;
using Provider = CLobbyHistoryPageHandsListDataProvider;
// This is 2023-12-31 23:00 UTC, which is midnight of 1 January 2024 one hour east of UTC.
constexpr unsigned long long DAY = 1704063600;

// Counts the provider's notices, failures apart from updates. The counters are atomic so that the
// test can poll them while notices arrive from another thread.
class CStageOwner : public ILobbyHistoryHandsListOwner {
public:
    libzarn::IStage* GetHandsListStage() override { return m_pStage; }
    // The requests checked below take their table type from the payload's tableType, and the
    // second test passes 0 there although this returns -1.
    int GetHandsListTableType() override { return -1; }
    void OnHandsListDataUpdatedAdapterNotify(bool bError) override { (bError ? m_nErrors : m_nUpdates)++; }

    libzarn::IStage* m_pStage = nullptr;
    std::atomic<int> m_nErrors{0};
    std::atomic<int> m_nUpdates{0};
};

// Builds one hand as a JSON array. The time grows by a minute with each id, so hand 9 is newer
// than hand 8, and the 5 in the sixth column is the key of the one reference that Seed supplies.
std::string Hand(int nId)
{
    return "[" + std::to_string(nId) + ",120," + std::to_string(DAY + 60 * nId) + ",30,0,5,\"hh156-table\",\"AhKd\",100]";
}

class HandsListSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The sandbox is reached over https, so its certificate bundle has to be in place before
        // the first request goes out.
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_owner.m_pStage = m_upHarness->Stage();
        // Trades the ticket for a token. The player id it carries is used both to seed hands and
        // to pick out this test's requests. A failed ASSERT in SetUp skips the test body, while
        // TearDown still runs.
        const std::string strToken =
            m_control.Call("POST", "/platform/gettoken", R"({"ticket": "T27"})");
        ASSERT_FALSE(strToken.empty());
        CKtvObject answer = KtvJsonParse(strToken.c_str());
        m_spDb->m_realToken.SetTokenData(CKtvVariant(answer.GetParameters()));
        m_strPlayer = m_spDb->m_realToken.GetPlayerID().c_str();
        ASSERT_FALSE(m_strPlayer.empty());
        // Points the hand-history calls at the sandbox instead of a configured server.
        m_spDb->m_mapConfig["pokercapi"] = CKtvVariant(m_state.httpsBase);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        // Answers for the listener pool only and refuses every other interface id. The cast to the
        // interface comes before the pointer is stored as void*, since the receiver will read it
        // as that interface and the address of a base can differ from that of the object.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
            return true;
        });
        m_upProvider = std::make_unique<Provider>(&m_owner);
        CKtvObject defs = KtvJsonParse(R"({"hhItemLandscape": {"type": "group"}, "hhItemPortrait": {"type": "group"},
            "hhDataProviderConfig": {}})");
        ASSERT_TRUE(m_upProvider->Initialize(&defs, "hh"));
        // Taken last, so that requests recorded before this point are left out of Bodies.
        m_nAfter = LastSeq();
    }
    // The provider goes first, while the stage, the owner and the pool still exist. The factory's
    // service query captures this test object, so it has to be dropped before the object dies.
    void TearDown() override
    {
        m_upProvider.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Gives the sequence number of the last recorded hands request, or 0 when there is none, which
    // makes Bodies start from the beginning.
    long LastSeq()
    {
        const auto records = m_control.HttpRequests({{"path", Provider::GETHANDS_PATH}});
        return records.empty() ? 0 : records.back().seq;
    }
    // strDays is a JSON object that maps a day's timestamp to its array of hands. With
    // bTextContinuation the service sends the id of the next page as text instead of as a number.
    void Seed(const std::string& strDays, int nPageSize, bool bTextContinuation)
    {
        m_control.Call("POST", "/_sandbox/handhistory/seed",
                       "{\"playerid\": " + ktvsandbox::CSandboxControl::Quote(m_strPlayer) + ", \"days\": " + strDays +
                           ", \"refs\": {\"5\": \"Holdem 1/2\"}, \"pageSize\": " + std::to_string(nPageSize) +
                           ", \"nexthidAsText\": " + (bTextContinuation ? "true" : "false") + "}");
    }
    // This player's requests since the test began (suites running beside it ask for their own players' hands).
    std::vector<CKtvObject> Bodies(size_t nAtLeast)
    {
        std::vector<CKtvObject> vec;
        // The records are polled for up to 20 seconds. On timeout the shorter list is returned, so
        // the caller's size check fails instead of the test hanging.
        const auto tpEnd = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            // Each query returns everything since m_nAfter again, so without this a second round
            // would list the same requests twice.
            vec.clear();
            for (const auto& record :
                 m_control.HttpRequests({{"path", Provider::GETHANDS_PATH}, {"after", std::to_string(m_nAfter)}})) {
                CKtvObject body = KtvJsonParse(record.body.c_str());
                CKtvVariant player;
                if (body.GetParameter("playerid", player) && player.ToString() == m_strPlayer.c_str())
                    vec.push_back(std::move(body));
            }
            if (vec.size() >= nAtLeast || std::chrono::steady_clock::now() >= tpEnd)
                return vec;
            std::this_thread::sleep_for(50ms);
        }
    }
    // Waits until enough updates have come and no further page is due. The update count runs over
    // the whole test, so a second request in the same test must ask for a higher number.
    bool Settled(int nUpdates)
    {
        return WaitUntil([&] { return m_owner.m_nUpdates.load() >= nUpdates && m_upProvider->GetNextPageId() == 0; });
    }

    // m_control is built from m_state, so m_state has to stay declared before it.
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    std::shared_ptr<handhistorytest::CSandboxTokenDatabase> m_spDb =
        std::make_shared<handhistorytest::CSandboxTokenDatabase>();
    ktvpokerlib::CHttpListenerPoolService m_pool;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CStageOwner m_owner;
    std::unique_ptr<Provider> m_upProvider;
    std::string m_strPlayer;
    long m_nAfter = 0;
};

TEST_F(HandsListSandboxTest, ADayOfThreePagesArrivesAsThreeRequestsInARow)
{
    // With two hands to a page, the five split into 9 and 8, then 7 and 6, then 5 alone. Each
    // continuation names the first hand of the next page, hence the 7 and the 5 expected below.
    Seed("{\"" + std::to_string(DAY) + "\": [" + Hand(9) + "," + Hand(8) + "," + Hand(7) + "," + Hand(6) + "," +
             Hand(5) + "]}",
         2, false);
    CKtvVariant payload;
    payload.AddToMap("selectedDate", DAY);
    payload.AddToMap("tableType", -1);
    // The stage lock is held for the request alone and given up before the wait, so work that
    // needs the stage is not held up meanwhile.
    m_upHarness->Stage()->Lock();
    EXPECT_TRUE(m_upProvider->RequestData(payload));
    m_upHarness->Stage()->Unlock();
    ASSERT_TRUE(Settled(3));
    EXPECT_EQ(m_upProvider->GetHeldCount(), 5u);
    EXPECT_TRUE(m_upProvider->IsDayComplete());
    EXPECT_EQ(m_owner.m_nErrors.load(), 0);
    const auto bodies = Bodies(3);
    ASSERT_EQ(bodies.size(), 3u);
    CKtvVariant value;
    // The first request of a day has no continuation to send, and it leaves out the table type of
    // -1, whereas the follow-up checked below does carry it.
    EXPECT_FALSE(bodies[0].GetParameter("hid", value));
    EXPECT_FALSE(bodies[0].GetParameter("tabletype", value));
    ASSERT_TRUE(bodies[1].GetParameter("hid", value));
    EXPECT_EQ(value.AsUInt64(), 7u);
    ASSERT_TRUE(bodies[2].GetParameter("hid", value));
    EXPECT_EQ(value.AsUInt64(), 5u);
    ASSERT_TRUE(bodies[2].GetParameter("tabletype", value));
    EXPECT_EQ(value.AsInt(), -1);
    ASSERT_TRUE(bodies[0].GetParameter("playerid", value));
    EXPECT_EQ(value.AsString().c_str(), m_strPlayer);
    EXPECT_TRUE(bodies[0].GetParameter("locale", value));
    EXPECT_EQ(m_upProvider->GetReferencesCount(), 1u);
}

TEST_F(HandsListSandboxTest, ATextContinuationEndsTheChainAndAnEmptyDayIsAChange)
{
    // The first page holds hands 9 and 8. Hand 7 is never fetched, because the text continuation
    // counts as no next page, so two hands are held.
    Seed("{\"" + std::to_string(DAY) + "\": [" + Hand(9) + "," + Hand(8) + "," + Hand(7) + "]}", 2, true);
    CKtvVariant payload;
    payload.AddToMap("selectedDate", DAY);
    payload.AddToMap("tableType", 0);
    m_upHarness->Stage()->Lock();
    m_upProvider->RequestData(payload);
    m_upHarness->Stage()->Unlock();
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(m_upProvider->GetHeldCount(), 2u);
    EXPECT_EQ(Bodies(1).size(), 1u) << "no request after a text continuation";

    // The day before was not seeded, so the service has no hands for it.
    payload.AddToMap("selectedDate", DAY - 86400);
    m_upHarness->Stage()->Lock();
    m_upProvider->RequestData(payload);
    m_upHarness->Stage()->Unlock();
    // Two updates in all: one for the first day's page and one for the empty day, which must be
    // announced even though it brings no hands.
    ASSERT_TRUE(Settled(2)) << "an empty day closes the waiting screen";
    EXPECT_EQ(m_upProvider->GetHeldCount(), 0u);
    EXPECT_TRUE(m_upProvider->IsDayComplete());
}

} // namespace
} // namespace handslistsandboxtest
