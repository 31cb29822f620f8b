// The chat service against the sandbox's game service: the emote requests it records (exact bodies), the
// allowance over server time with the refill call on a test juggler, and incoming emotes pushed from a table's JID
// reaching the fake table through the root window (dropped for a muted table).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/table/chat/support/CChatServiceFixture.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokertest;
using ktvpokerlib::CKtvPokerTableChatService;
using Chat = ktvpokerlib::IKtvPokerTableChatService;

namespace {

const char* const TABLE_JID = "t9101@game.localhost";
const char* const OTHER_JID = "t9102@game.localhost";

class TableChatSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spSession = std::make_unique<CSandboxSession>();
        m_spSession->Login();
        ASSERT_TRUE(m_spSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_spChatDatabase = std::make_shared<CChatTestDatabase>(m_spSession->m_db.Shared());
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spChatDatabase);
        m_spModules = std::make_unique<CFakeTableModules>();
        ASSERT_TRUE(m_spTables->InitializeService(CKtvVariant()));
        OfferChatServices(m_spTables.get(), m_spChat.get());
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(100);
        m_witness = std::make_unique<CBroadcastWitness>();
        m_nLastSeq = LastSeq();
    }
    void TearDown() override
    {
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spChat);
        m_witness.reset();
        m_spChat->DestroyService();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_spJuggler->Purge();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
        m_spModules.reset();
        m_spTables->DestroyService();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        m_spSession.reset();
    }
    void Start(const char* pszExtra = nullptr)
    {
        ASSERT_TRUE(m_spChat->InitializeService(ChatConfiguration(m_folder, StandardDefinition(), pszExtra)));
        ASSERT_TRUE(m_spChat->StartService());
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spChat);
    }
    long LastSeq()
    {
        const auto vecAll = m_spSession->m_control.GameRequests({{"action", "emote"}});
        return vecAll.empty() ? 0 : vecAll.back().seq;
    }
    // The emote requests of this session since the last call; waits for at least nAtLeast.
    std::vector<ktvsandbox::SSandboxRecord> Emotes(size_t nAtLeast)
    {
        const auto vecRecords = m_spSession->m_control.GameRequests(
            {{"from", m_spSession->MasterJid()}, {"action", "emote"}, {"after", std::to_string(m_nLastSeq)}},
            nAtLeast, std::chrono::seconds(nAtLeast ? 10 : 0));
        if (!vecRecords.empty())
            m_nLastSeq = vecRecords.back().seq;
        return vecRecords;
    }
    // The "requested" counts of 109028 for the instance since the last call.
    std::vector<int64_t> Requested(const char* pszInstance)
    {
        std::vector<int64_t> vecCounts;
        for (const auto& message : m_witness->Collect()) {
            if (message.id != Chat::ZRM_KTVPOKERLIB_TABLE_CHAT_AVAILABLE_EMOTIONS_CHANGED)
                continue;
            if (message.payload.GetFromMap("instance")->AsString() == pszInstance) {
                vecCounts.push_back(message.payload.GetFromMap("requested")->AsInt64());
                EXPECT_EQ(message.payload.GetFromMap("max")->AsInt64(), 5);
            }
        }
        return vecCounts;
    }
    bool Request(int64_t llNow, const char* pszInstance, int32_t nAsset, const char* pszJid = TABLE_JID)
    {
        SetNow(llNow);
        return m_spChat->RequestForEmotion(9101, pszInstance, pszJid, nAsset);
    }
    // Server time, and the juggler moved on with it (a clock set back moves the juggler by nothing).
    void SetNow(int64_t llNow)
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow);
        if (llNow > m_llClock)
            m_spJuggler->AdvanceTime((llNow - m_llClock) * 1000);
        m_llClock = llNow;
    }
    std::shared_ptr<CFakeTableModule> OpenTable(const char* pszInstance)
    {
        const std::string strJson = std::string(R"({"cashGameId": 7, "instance": ")") + pszInstance + R"("})";
        EXPECT_EQ(m_spTables->OpenNewTable(ktvpokerlib::IKtvPokerTablesManager::TABLE_TYPE_CASH_GAME,
                                           Json(strJson.c_str())),
                  ktvpokerlib::IKtvPokerTablesManager::OPEN_TABLE_LOADING);
        std::shared_ptr<CFakeTableModule> spModule = m_spModules->Find(pszInstance);
        EXPECT_TRUE(spModule && spModule->MakeReady());
        return spModule;
    }
    static bool WaitFor(const std::function<bool()>& fnDone)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < tpEnd) {
            if (fnDone())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return fnDone();
    }

    std::unique_ptr<CSandboxSession> m_spSession;
    CScratchFolder m_folder;
    std::shared_ptr<CChatTestDatabase> m_spChatDatabase;
    std::unique_ptr<CFakeTableModules> m_spModules;
    std::shared_ptr<ktvpokerlib::CKtvPokerTablesManager> m_spTables =
        std::make_shared<ktvpokerlib::CKtvPokerTablesManager>();
    std::shared_ptr<CKtvPokerTableChatService> m_spChat = std::make_shared<CKtvPokerTableChatService>();
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CBroadcastWitness> m_witness;
    long m_nLastSeq = 0;
    int64_t m_llClock = 100;
};

// Visibility 5 s, at most 5, 60 s apart: each counted request is sent with its exact body, the gap and the
// maximum refuse the others, and the allowance comes back one request at a time, chained from the newest expiry.
TEST_F(TableChatSandboxTest, TheAllowanceFollowsServerTime)
{
    Start();
    ASSERT_TRUE(Request(100, "cg00c001", 7));
    auto vecSent = Emotes(1);
    ASSERT_EQ(vecSent.size(), 1u);
    EXPECT_EQ(vecSent[0].body, R"({"action":"emote","params":{"assetid":7,"instance":"cg00c001","showtime":5,"tid":9101}})");
    EXPECT_EQ(vecSent[0].to, TABLE_JID);
    EXPECT_EQ(Requested("cg00c001"), (std::vector<int64_t>{1}));
    EXPECT_EQ(m_spChat->GetNextEmotionRequestAvailabilityTime("cg00c001"), 160u);
    EXPECT_EQ(m_spChat->GetPendingUpdateCallTime(), 160u);
    EXPECT_FALSE(Request(105, "cg00c001", 7)) << "within the visibility gap";
    ASSERT_TRUE(Request(106, "cg00c001", 3));
    for (int64_t llNow : {112, 118, 124})
        ASSERT_TRUE(Request(llNow, "cg00c001", 1)) << llNow;
    EXPECT_FALSE(Request(130, "cg00c001", 2)) << "five pending";
    EXPECT_EQ(m_spChat->GetAvailableEmotionsForRequest("cg00c001"), (std::pair<int32_t, int32_t>{5, 5}));
    // The emote without an asset goes out, counts nothing and leaves the recent list alone.
    const int32_t nRecentBefore = m_spChat->GetAllAssetsCountInAssetsGroup(1);
    ASSERT_TRUE(Request(131, "cg00c001", 0));
    EXPECT_EQ(m_spChat->GetAllAssetsCountInAssetsGroup(1), nRecentBefore);
    vecSent = Emotes(5);
    ASSERT_EQ(vecSent.size(), 5u) << "four counted and one without an asset; the refused sent nothing";
    EXPECT_EQ(vecSent[4].body, R"({"action":"emote","params":{"instance":"cg00c001","showtime":5,"tid":9101}})");
    EXPECT_EQ(Requested("cg00c001"), (std::vector<int64_t>{2, 3, 4, 5}));
    // The refill call at 160 gives one back; the next request chains from the newest expiry (400).
    SetNow(160);
    EXPECT_EQ(Requested("cg00c001"), (std::vector<int64_t>{4}));
    EXPECT_EQ(m_spChat->GetPendingUpdateCallTime(), 220u);
    EXPECT_EQ(m_spChat->GetNextEmotionRequestAvailabilityTime("cg00c001"), 220u);
    ASSERT_TRUE(Request(161, "cg00c001", 8));
    EXPECT_EQ(Emotes(1).size(), 1u);
    // Read without the call running: expired requests are dropped on every read.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(290);
    m_llClock = 290;
    EXPECT_EQ(m_spChat->GetAvailableEmotionsForRequest("cg00c001"), (std::pair<int32_t, int32_t>{3, 5}));
    EXPECT_EQ(m_spChat->GetNextEmotionRequestAvailabilityTime("cg00c001"), 340u);
}

// One call stays pending for the earliest expiry of all tables: an earlier one replaces it, so that no table's
// allowance waits for another's (here the server clock was set back between the two requests).
TEST_F(TableChatSandboxTest, TheRefillCallFollowsTheEarliestExpiry)
{
    Start();
    ASSERT_TRUE(Request(340, "cg00c001", 1));
    EXPECT_EQ(m_spChat->GetPendingUpdateCallTime(), 400u);
    ASSERT_TRUE(Request(200, "cg00c002", 2, OTHER_JID));
    EXPECT_EQ(m_spChat->GetPendingUpdateCallTime(), 260u);
    EXPECT_EQ(Emotes(2).size(), 2u);
    Requested("cg00c002");
    SetNow(260);
    EXPECT_EQ(Requested("cg00c002"), (std::vector<int64_t>{0}));
    EXPECT_EQ(m_spChat->GetPendingUpdateCallTime(), 400u);
    EXPECT_TRUE(Request(261, "cg00c002", 2, OTHER_JID));
    EXPECT_EQ(m_spChat->GetPendingUpdateCallTime(), 321u);
    // Stopping forgets the tables and the call.
    EXPECT_TRUE(m_spChat->StopService());
    EXPECT_EQ(m_spChat->GetPendingUpdateCallTime(), 0u);
}

// An emote pushed from a table's JID reaches that table's module; a muted table's emote is dropped.
TEST_F(TableChatSandboxTest, IncomingEmotesAreRoutedToTheirTable)
{
    Start();
    std::shared_ptr<CFakeTableModule> spFirst = OpenTable("cg00c001");
    std::shared_ptr<CFakeTableModule> spSecond = OpenTable("cg00c002");
    ASSERT_TRUE(spFirst && spSecond);
    auto push = [this](const char* pszInstance) {
        m_spSession->m_control.PushMessage(
            m_spSession->MasterJid(), TABLE_JID,
            std::string(R"({"tags":["emote"],"payLoad":{"instance":")") + pszInstance +
                R"(","seat":2,"assetid":7,"showtime":5}})");
    };
    push("cg00c001");
    ASSERT_TRUE(WaitFor([&] { return spFirst->ServerMessages().size() == 1; }));
    CKtvVariant payLoad;
    ASSERT_TRUE(spFirst->ServerMessages()[0].GetParameter("payLoad", payLoad));
    EXPECT_EQ(payLoad.GetFromMap("assetid")->AsInt64(), 7);
    m_spChat->SetMuteStateOnTable("cg00c001", true);
    push("cg00c001");
    push("cg00c002");
    // Messages are handled in order: once the second table has its emote, the muted one's was dropped.
    ASSERT_TRUE(WaitFor([&] { return spSecond->ServerMessages().size() == 1; }));
    EXPECT_EQ(spFirst->ServerMessages().size(), 1u);
}

// Four table threads request and read while the refill call runs on this thread: no table ever has more than the
// maximum pending, and every table's requests go on being accepted as the allowance comes back.
TEST_F(TableChatSandboxTest, FourTablesRequestWhileTheRefillRuns)
{
    Start();
    std::atomic<bool> bStop{false};
    std::atomic<int> nAccepted{0};
    std::atomic<int> nOverMax{0};
    std::vector<std::thread> vecThreads;
    for (int i = 0; i < 4; ++i) {
        vecThreads.emplace_back([&, i] {
            const TKtvString<char> strInstance = ("cg00c10" + std::to_string(i)).c_str();
            while (!bStop.load()) {
                if (m_spChat->RequestForEmotion(9101, strInstance, TABLE_JID, 1 + i))
                    ++nAccepted;
                if (m_spChat->GetAvailableEmotionsForRequest(strInstance).first > 5)
                    ++nOverMax;
                m_spChat->GetNextEmotionRequestAvailabilityTime(strInstance);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    for (int64_t llNow = 101; llNow <= 400; llNow += 2) {
        SetNow(llNow);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bStop = true;
    for (std::thread& thread : vecThreads)
        thread.join();
    EXPECT_EQ(nOverMax.load(), 0);
    EXPECT_GE(nAccepted.load(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(m_spChat->GetAvailableEmotionsForRequest(("cg00c10" + std::to_string(i)).c_str()).first, 5);
}

} // namespace
