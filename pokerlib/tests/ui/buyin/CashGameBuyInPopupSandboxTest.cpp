// The cash-game buy-in popup's requests as the sandbox's game service receives them: the first buy-in with cash
// and with a ticket, a rebuy, byte for byte, and never a second request while one is outstanding (two clicks in
// one frame, Enter, the value row, reopening). The table's answers are handed to the popup by the test.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/MasterStreamLoss.h"
#include "pokerlib/tests/ui/buyin/support/CCashBuyInPopupFixture.h"

using namespace std::chrono_literals;
using ktvpokertest::Json;

namespace {

constexpr const char* TABLE_JID = "cg000123@game.localhost";

class CashGameBuyInPopupSandboxTest : public ::testing::Test {
protected:
    using Popup = ktvpokerlib::CKtvPokerCashGameBuyInPopup;

    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        // The popup's database: the session's token, the real balance and cash-game tables.
        m_spDatabase->m_tokenData.SetMonitorPassword(m_upSession->m_state.monitorPassword);
        m_spDatabase->m_tokenData.SetToken(m_upSession->m_token);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spDatabase->m_cashGames.Update(
            Json(R"({"cashgames":[[101,"Bellatrix","trad","HoldEm","NL",5,10,2000,10000,0,"",0]]})"));
        m_spDatabase->m_balance.Update(Json(R"({"balance":{"currency":"EUR","eur":6000}})"));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::CashBuyInDefinition("buyin")), nullptr);
        m_spPopup = std::make_shared<Popup>(&m_table);
        CKtvObject definitions =
            ktvpokertest::CViewHarnessModule::Definitions(R"({"cgTicketsItemObjLandscape": {"type": "group"}})");
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "buyin", &definitions));
    }
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        m_upSession.reset();
    }

    // Clicks queued together are handled in one go on the message thread, as clicks of one frame.
    void Click(std::initializer_list<const char*> suffixes)
    {
        for (const char* pszSuffix : suffixes)
            m_upHarness->Post(std::string("buyin") + pszSuffix, 514);
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The requests of the action this session sent, once a later request of the same connection arrived.
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction)
    {
        ++m_nFences;
        EXPECT_TRUE(pokerapi::PostEarly(77, "fence", TABLE_JID, true));
        const std::string strFrom = m_upSession->MasterJid();
        const auto vecFences =
            m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "postearly"}}, m_nFences, 10s);
        EXPECT_EQ(vecFences.size(), m_nFences);
        return m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", pszAction}}, 0, 0ms);
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::shared_ptr<ktvpokertest::CBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CBuyInDatabase>();
    ktvpokertest::CBuyInTable m_table;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<Popup> m_spPopup;
    size_t m_nFences = 0;
};

TEST_F(CashGameBuyInPopupSandboxTest, FirstBuyInWithCashIsSentOnceThenARebuy)
{
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    Click({"MaxBuyInContainer"});
    Click({"ButtonBuyIn", "ButtonBuyIn", "ValueContainer"});
    EXPECT_TRUE(m_spPopup->IsRequestPending());
    EXPECT_FALSE(m_upHarness->Find("buyinButtonBuyIn")->GetEnabled());
    // Enter on a valid amount proceeds too, and sends nothing while the first is outstanding.
    m_spPopup->OnMessage(m_upHarness->Find("buyinInputValue").get(), Popup::ZRM_EN_ENTER, CKtvVariant());
    auto vecOneStep = Sent("onestep");
    ASSERT_EQ(vecOneStep.size(), 1u);
    EXPECT_EQ(vecOneStep[0].body,
              R"({"action":"onestep","params":{"amount":6000,"instance":"cg000123","option":"real","tid":77}})");
    EXPECT_EQ(vecOneStep[0].to, TABLE_JID);
    EXPECT_EQ(m_spPopup->GetInitialBuyinValueInCents(), 6000);

    m_spPopup->HandleBuyInOk(Json(R"({"result":{}})"));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(m_spPopup->IsRequestPending());

    // A rebuy to the table maximum: 4000 on a stack of 6000.
    m_spPopup->SetPlayerStackValue(6000);
    ASSERT_TRUE(m_spPopup->Show(true));
    Click({"MaxBuyInContainer"});
    Click({"ButtonBuyIn", "ButtonBuyIn"});
    EXPECT_FALSE(m_spPopup->GetVisible()) << "a sent rebuy closes the popup";
    ASSERT_TRUE(m_upHarness->Pump());
    ASSERT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_CASH_BUYIN_PROCEED).size(), 1u);
    EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_CASH_BUYIN_PROCEED)[0].payload.AsInt64(), 4000);
    // Reopened before the answer: nothing new goes out.
    ASSERT_TRUE(m_spPopup->Show(true));
    Click({"MaxBuyInContainer"});
    Click({"ButtonBuyIn"});
    auto vecBuyin = Sent("buyin");
    ASSERT_EQ(vecBuyin.size(), 1u);
    EXPECT_EQ(vecBuyin[0].body, R"({"action":"buyin","params":{"amount":4000,"instance":"cg000123","tid":77}})");
    EXPECT_EQ(Sent("onestep").size(), 1u);

    // After the answer the next rebuy may go.
    m_spPopup->HandleBuyInError(Json("{}"));
    EXPECT_FALSE(m_spPopup->IsRequestPending());
    Click({"MaxBuyInContainer"});
    Click({"ButtonBuyIn"});
    EXPECT_EQ(Sent("buyin").size(), 2u);
}

TEST_F(CashGameBuyInPopupSandboxTest, FirstBuyInWithATicketNamesTheTicket)
{
    m_spPopup->ShowOneStepBuyin(
        Json(R"({"tickets":[{"ticketid":7,"currentvalue":3000,"startvalue":3000,"campaigndesc":"Seven"}]})"), 0);
    ASSERT_FALSE(m_spPopup->IsPayingWithCash());
    Click({"MaxBuyInContainer"});
    Click({"ButtonBuyIn"});
    auto vecOneStep = Sent("onestep");
    ASSERT_EQ(vecOneStep.size(), 1u);
    EXPECT_EQ(vecOneStep[0].body, R"({"action":"onestep","params":{"amount":3000,"instance":"cg000123",)"
                                  R"("option":"cgticket","ticketid":7,"tid":77}})");

    // The answer binds the ticket to the seat: the rebuy shows its balance.
    m_spPopup->HandleBuyInOk(Json(R"({"result":{"cgticket":[7,1800,3000]}})"));
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(m_spPopup->IsPayingWithCash());
    EXPECT_EQ(m_spPopup->GetTicketBalance(), 1800);
}

} // namespace

namespace {

TEST_F(CashGameBuyInPopupSandboxTest, ARebuySentWhileTheStreamWasDownIsSentOnceAgainAfterTheReconnection)
{
    m_spPopup->ShowOneStepBuyin(Json("{}"), 0);
    m_spPopup->HandleBuyInOk(Json(R"({"result":{}})"));
    m_spPopup->SetPlayerStackValue(6000);
    ASSERT_TRUE(m_spPopup->Show(true));
    Click({"MaxBuyInContainer"});
    size_t nLoginsBefore = 0;
    ASSERT_TRUE(ktvpokertest::LoseMasterStream(*m_upSession, nLoginsBefore));
    // Queued on the dead stream and dropped at the login.
    Click({"ButtonBuyIn"});
    EXPECT_FALSE(m_spPopup->GetVisible());
    ASSERT_TRUE(ktvpokertest::AwaitMasterLoginAgain(*m_upSession, nLoginsBefore));
    ASSERT_TRUE(m_upHarness->Pump());
    // The hero opens Buy-in again and rebuys.
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_TRUE(m_upHarness->Find("buyinButtonBuyIn")->GetEnabled());
    Click({"MaxBuyInContainer"});
    Click({"ButtonBuyIn", "ButtonBuyIn"});
    const auto vecBuyin = Sent("buyin");
    ASSERT_EQ(vecBuyin.size(), 1u);
    EXPECT_EQ(vecBuyin[0].body, R"({"action":"buyin","params":{"amount":4000,"instance":"cg000123","tid":77}})");
}

} // namespace
