// The leave and sit-out panel logged in to the sandbox: what the game service receives when the hero sits out next
// hand (one "sitout" however often the row is clicked) and when he sits out all tables (one "sitout" at each table
// where he holds a seat, none from a table where he holds none). A later request on the same connection marks the
// end, so counting needs no waiting.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/MasterStreamLoss.h"
#include "pokerlib/tests/table/sitout/support/CSitOutPanelFixture.h"

using namespace std::chrono_literals;
using ktvpokertest::CSitOutPanel;

namespace {

class LeaveSitOutUISandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast)
    {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", pszAction}}, nAtLeast,
                                                10s);
    }
    static void PumpAll(const std::vector<CSitOutPanel*>& vecPanels)
    {
        for (int nRound = 0; nRound < 4; ++nRound) {
            for (CSitOutPanel* pPanel : vecPanels)
                pPanel->Harness().Pump();
        }
    }

    ktvpokertest::CSandboxSession m_session;
};

TEST_F(LeaveSitOutUISandboxTest, SittingOutNextHandSendsOneRequest)
{
    CSitOutPanel panel(1001, 101);
    panel.Table().Seat();
    ASSERT_TRUE(panel.Open());
    panel.Choose(ktvpokertest::ROW_NEXT_HAND);
    panel.Choose(ktvpokertest::ROW_NEXT_HAND);
    ASSERT_TRUE(panel.Settle());
    panel.FromTable(109197, CKtvVariant(4));
    panel.Harness().Post("sit_in_button", 514);
    ASSERT_TRUE(panel.Harness().Pump());
    ASSERT_EQ(Sent("sitin", 1).size(), 1u) << "the play button's sit-in marks the end";
    const auto vecSitout = Sent("sitout", 1);
    ASSERT_EQ(vecSitout.size(), 1u);
    EXPECT_EQ(vecSitout[0].body, R"({"action":"sitout","params":{"instance":"cg1001","sitoutmode":1,"tid":1001}})");
    EXPECT_EQ(vecSitout[0].to, "cg1001@game.localhost");
}

TEST_F(LeaveSitOutUISandboxTest, SittingOutAllTablesSendsOneRequestPerSeatedTable)
{
    CSitOutPanel first(1001, 101, "a_"), second(1002, 102, "b_"), railed(1003, 103, "c_");
    first.Table().Seat();
    second.Table().Seat();
    ASSERT_TRUE(first.Open());
    first.Choose(ktvpokertest::ROW_SITOUT_ALL);
    first.Choose(ktvpokertest::ROW_SITOUT_ALL);
    PumpAll({&first, &second, &railed});
    ASSERT_TRUE(pokerapi::Sitin(1099, "cg1099", "cg1099@game.localhost"));
    ASSERT_EQ(Sent("sitin", 1).size(), 1u) << "a later request marks the end";
    std::multiset<std::string> setTo;
    for (const auto& record : Sent("sitout", 2))
        setTo.insert(record.to);
    EXPECT_EQ(setTo, (std::multiset<std::string>{"cg1001@game.localhost", "cg1002@game.localhost"}));
}

} // namespace

namespace {

TEST_F(LeaveSitOutUISandboxTest, APlayPressedWhileTheStreamWasDownSitsInOnceAfterTheReconnection)
{
    CSitOutPanel panel(1001, 101);
    panel.Table().Seat();
    panel.FromTable(109197, CKtvVariant(4));
    ASSERT_TRUE(panel.Visible("sit_in_button"));
    size_t nLoginsBefore = 0;
    ASSERT_TRUE(ktvpokertest::LoseMasterStream(m_session, nLoginsBefore));
    // Queued on the dead stream and dropped at the login.
    panel.Harness().Post("sit_in_button", 514);
    ASSERT_TRUE(panel.Harness().Pump());
    ASSERT_TRUE(ktvpokertest::AwaitMasterLoginAgain(m_session, nLoginsBefore));
    ASSERT_TRUE(panel.Harness().Pump());
    panel.Harness().Post("sit_in_button", 514);
    panel.Harness().Post("sit_in_button", 514);
    ASSERT_TRUE(panel.Harness().Pump());
    const auto vecSitIn = Sent("sitin", 1);
    ASSERT_EQ(vecSitIn.size(), 1u);
    EXPECT_EQ(vecSitIn[0].body, R"({"action":"sitin","params":{"instance":"cg1001","tid":1001}})");
    EXPECT_EQ(m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "sitin"}}, 2, 2s).size(),
              1u);
}

} // namespace
