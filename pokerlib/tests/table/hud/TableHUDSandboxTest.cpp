// The HUD service against the sandbox's game service at "hud": the requests it records (exact bodies), the
// statistics answered for an open table, notes and tags answered and sent, tournament subscriptions counted, and
// the resubscription when the application comes back to the foreground.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/window/IWindow.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/hud/CKtvPokerTableHUDService.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/table/hud/support/CHudServiceFixture.h"

using namespace ktvpokertest;
using ktvpokerlib::CKtvPokerTableHUDService;
using Hud = ktvpokerlib::IKtvPokerTableHUDService;

namespace {

// The HUD server's answers to the three requests, for this session's requests only.
std::string HudRules(const std::string& strOwner, const std::string& strFrom)
{
    const std::string strHead = R"({"owner":")" + strOwner + R"(","from":")" + strFrom + R"(","to":"hud",)";
    return "[" + strHead +
           R"("action":"subscribeToTable","answers":[{"json":{"tags":["hudStatsUpdate"],"payLoad":{"tid":9101,)"
           R"("hudUpdates":[{"alias":"ann","hands":120,"vpip":23.5,"pfr":18.0},{"alias":""}]}}}]},)" +
           strHead +
           R"("action":"getNotes","answers":[{"json":{"tags":["getNotes","ok"],)"
           R"("payLoad":{"notes":[{"alias":"ann","note":"tight","tag":2}]}}}]},)" +
           strHead +
           R"("action":"setNote","answers":[{"json":{"tags":["setNote","ok"],)"
           R"("payLoad":{"alias":"ann","note":"","tag":3}}}]}])";
}

class TableHUDSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spSession = std::make_unique<CSandboxSession>();
        m_spSession->Login();
        ASSERT_TRUE(m_spSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "hud-" + m_spSession->Resource();
        m_spSession->m_control.AddGameRules(HudRules(m_strOwner, m_spSession->MasterJid()));
        m_spDatabase = std::make_shared<CHudTestDatabase>(m_spSession->m_db.Shared(), false);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spModules = std::make_unique<CFakeTableModules>();
        ASSERT_TRUE(m_spTables->InitializeService(CKtvVariant()));
        ktvpokerlib::IKtvPokerTablesManager* pTables = m_spTables.get();
        CKtvPokerLibApplicationFactory::SetServiceQuery([pTables](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = pTables;
            return true;
        });
        ASSERT_TRUE(m_spHud->InitializeService(HudConfiguration()));
        ASSERT_TRUE(m_spHud->StartService());
        ASSERT_EQ(m_spHud->GetHUDAddress(), HUD_JID);
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spHud);
    }
    void TearDown() override
    {
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spHud);
        m_spHud->DestroyService();
        m_spModules.reset();
        m_spTables->DestroyService();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        if (m_spSession)
            m_spSession->m_control.RemoveGameRules(m_strOwner);
        m_spSession.reset();
    }
    void OpenTable(const char* pszInstance, uint64_t uTableId)
    {
        const std::string strJson = R"({"cashGameId": 7, "instance": ")" + std::string(pszInstance) +
                                    R"(", "tableId": )" + std::to_string(uTableId) + "}";
        ASSERT_EQ(m_spTables->OpenNewTable(ktvpokerlib::IKtvPokerTablesManager::TABLE_TYPE_CASH_GAME,
                                           Json(strJson.c_str())),
                  ktvpokerlib::IKtvPokerTablesManager::OPEN_TABLE_LOADING);
        std::shared_ptr<CFakeTableModule> spModule = m_spModules->Find(pszInstance);
        ASSERT_TRUE(spModule && spModule->MakeReady());
    }
    // The requests of the action this session sent to the HUD; waits for at least nAtLeast.
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast)
    {
        return m_spSession->m_control.GameRequests(
            {{"from", m_spSession->MasterJid()}, {"to", "hud"}, {"action", pszAction}}, nAtLeast,
            std::chrono::seconds(nAtLeast ? 10 : 0));
    }
    std::vector<std::string> Bodies(const char* pszAction, size_t nAtLeast)
    {
        std::vector<std::string> vecBodies;
        for (const auto& record : Sent(pszAction, nAtLeast))
            vecBodies.push_back(record.body);
        return vecBodies;
    }
    // Waits until the broadcast of the id has come n times in all.
    size_t WaitForBroadcasts(int nId, size_t nCount)
    {
        return m_spSession->m_spRecorder->WaitFor(nId, nCount, std::chrono::seconds(20)).size();
    }

    std::unique_ptr<CSandboxSession> m_spSession;
    std::string m_strOwner;
    std::shared_ptr<CHudTestDatabase> m_spDatabase;
    std::unique_ptr<CFakeTableModules> m_spModules;
    std::shared_ptr<ktvpokerlib::CKtvPokerTablesManager> m_spTables =
        std::make_shared<ktvpokerlib::CKtvPokerTablesManager>();
    std::shared_ptr<CKtvPokerTableHUDService> m_spHud = std::make_shared<CKtvPokerTableHUDService>();
};

// "subscribeToTable" goes out once; its "hudStatsUpdate" answer fills the aliases that have one; a statistics
// message for a table that is not open is dropped; the level-2 question goes out with the read.
TEST_F(TableHUDSandboxTest, SubscribingBringsTheStatisticsOfAnOpenTable)
{
    OpenTable("cg00d001", 9101);
    ASSERT_TRUE(m_spHud->SubscribeToTable(9101, {"ann", "bob"}, "NL"));
    EXPECT_EQ(Bodies("subscribeToTable", 1),
              std::vector<std::string>{
                  R"({"action":"subscribeToTable","params":{"aliases":["ann","bob"],"gameType":"NL","tid":9101}})"});
    ASSERT_EQ(WaitForBroadcasts(Hud::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, 1), 1u);
    Hud::SPlayerStats stats;
    ASSERT_TRUE(m_spHud->GetPlayerStats(9101, "ann", false, stats));
    EXPECT_EQ(stats.uHands, 120u);
    EXPECT_FLOAT_EQ(stats.fVpip, 23.5f);
    EXPECT_FLOAT_EQ(stats.fPfr, 18.0f);
    EXPECT_FLOAT_EQ(stats.fAts, -1.0f);
    EXPECT_FALSE(m_spHud->GetPlayerStats(9101, "", false, stats));
    EXPECT_TRUE(m_spHud->SubscribeToTable(9101, {"ann"}, "")) << "held: answered at once";
    // Pushed in order: once the second has been stored, the first (an unknown table) was dropped.
    for (const char* pszTable : {"9999", "9101"}) {
        m_spSession->m_control.PushMessage(
            m_spSession->MasterJid(), "hud",
            std::string(R"({"tags":["hudStatsUpdate"],"payLoad":{"tid":)") + pszTable +
                R"(,"hudUpdates":[{"alias":"cat","hands":4}]}})");
    }
    ASSERT_EQ(WaitForBroadcasts(Hud::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, 2), 2u);
    EXPECT_TRUE(m_spHud->GetPlayerStats(9101, "cat", false, stats));
    EXPECT_FALSE(m_spHud->IsSubscribedToTable(9999));
    ASSERT_TRUE(m_spHud->GetPlayerStats(9101, "ann", true, stats));
    EXPECT_EQ(Bodies("getLevel2Stats", 1),
              std::vector<std::string>{R"({"action":"getLevel2Stats","params":{"alias":"ann","tid":9101}})"});
    EXPECT_EQ(Sent("subscribeToTable", 0).size(), 1u);
}

// The notes come with the answer; the setters only send, and the stored entry changes with the server's answer.
TEST_F(TableHUDSandboxTest, NotesAndTagsGoThroughTheServer)
{
    TKtvString<char> strNote;
    int32_t nTag = -1;
    EXPECT_FALSE(m_spHud->GetPlayerNoteAndTag("ann", true, strNote, nTag));
    EXPECT_EQ(Bodies("getNotes", 1), std::vector<std::string>{R"({"action":"getNotes","params":{"aliases":["ann"]}})"});
    ASSERT_EQ(WaitForBroadcasts(Hud::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED, 1), 1u);
    ASSERT_TRUE(m_spHud->GetPlayerNoteAndTag("ann", false, strNote, nTag));
    EXPECT_EQ(strNote, "tight");
    EXPECT_EQ(nTag, 2);
    ASSERT_TRUE(m_spHud->SetPlayerTag("ann", 4));
    ASSERT_EQ(Bodies("setNote", 1),
              std::vector<std::string>{R"({"action":"setNote","params":{"alias":"ann","playerTag":4}})"});
    ASSERT_EQ(WaitForBroadcasts(Hud::ZRM_KTVPOKERLIB_HUD_NOTES_UPDATED, 2), 2u);
    ASSERT_TRUE(m_spHud->GetPlayerNoteAndTag("ann", false, strNote, nTag));
    EXPECT_EQ(strNote, "") << "as the server answered";
    EXPECT_EQ(nTag, 3);
    // Clearing the note keeps the stored tag; a new note is sent without one.
    ASSERT_TRUE(m_spHud->SetPlayerNote("ann", ""));
    ASSERT_TRUE(m_spHud->SetPlayerNote("ann", "loose"));
    EXPECT_EQ(Bodies("setNote", 3),
              (std::vector<std::string>{R"({"action":"setNote","params":{"alias":"ann","playerTag":4}})",
                                        R"({"action":"setNote","params":{"alias":"ann","note":"","playerTag":3}})",
                                        R"({"action":"setNote","params":{"alias":"ann","note":"loose"}})"}));
    EXPECT_FALSE(m_spHud->RequestPlayersInfo({"ann", "bob", "cid"}));
    EXPECT_EQ(Bodies("getNotes", 2).back(), R"({"action":"getNotes","params":{"aliases":["bob","cid"]}})");
}

// Two subscriptions to one tournament send one request; the unsubscription goes out when the last one ends.
TEST_F(TableHUDSandboxTest, TournamentSubscriptionsAreSentOnce)
{
    ASSERT_TRUE(m_spHud->SubscribeToMTT(77, false));
    ASSERT_TRUE(m_spHud->SubscribeToMTT(77, false));
    ASSERT_TRUE(m_spHud->SubscribeToMTT(77, true));
    EXPECT_TRUE(Sent("unsubscribeFromMttLobby", 0).empty());
    ASSERT_TRUE(m_spHud->SubscribeToMTT(77, true));
    const auto vecUnsubscribed = Sent("unsubscribeFromMttLobby", 1);
    ASSERT_EQ(vecUnsubscribed.size(), 1u);
    EXPECT_EQ(vecUnsubscribed[0].body, R"({"action":"unsubscribeFromMttLobby","params":{"tournamentId":77}})");
    const auto vecSubscribed = Sent("subscribeToMttLobby", 1);
    ASSERT_EQ(vecSubscribed.size(), 1u);
    EXPECT_EQ(vecSubscribed[0].body, R"({"action":"subscribeToMttLobby","params":{"tournamentId":77}})");
    EXPECT_LT(vecSubscribed[0].seq, vecUnsubscribed[0].seq);
}

// Back in the foreground, every table with statistics is subscribed again with the aliases held for it (the event
// alone: going to the background would end the connection).
TEST_F(TableHUDSandboxTest, ResumingSubscribesAgain)
{
    OpenTable("cg00d001", 9101);
    ASSERT_TRUE(m_spHud->SubscribeToTable(9101, {"ann"}, "NL"));
    ASSERT_EQ(WaitForBroadcasts(Hud::ZRM_KTVPOKERLIB_HUD_STATS_UPDATED, 1), 1u);
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
    const std::vector<std::string> vecBodies = Bodies("subscribeToTable", 2);
    ASSERT_EQ(vecBodies.size(), 2u);
    EXPECT_EQ(vecBodies[1], R"({"action":"subscribeToTable","params":{"aliases":["ann"],"tid":9101}})");
}

} // namespace
