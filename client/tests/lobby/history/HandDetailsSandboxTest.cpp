// The hand-history tab against the sandbox's hand-history service with sandbox player 35's token: a chosen row's
// details with the service's fields and text, a searched id the service does not know, and the bodies as the
// service recorded them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/history/CLobbyHistoryViewPageHandHistoryTabView.h"
#include "client/tests/lobby/history/support/CHandHistoryTabFixture.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace handdetailssandboxtest {
namespace {

using namespace std::chrono_literals;
using handhistorytest::WaitUntil;
using Tab = CLobbyHistoryViewPageHandHistoryTabView;
constexpr unsigned long long DAY = 1704150000;

std::string Hand(int nId)
{
    return "[" + std::to_string(nId) + ",180," + std::to_string(DAY + 60 * nId) + ",60,0,5,\"hh157-table\",\"QsJh\",100]";
}

class HandDetailsSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        m_localizer.Labels({{"lobby.historyView.handIdNotFound", "No hand {0}"},
                            {"lobby.historyView.tapMessageToContinue", "Tap to continue"}});
        const std::string strToken = m_control.Call("POST", "/platform/gettoken", R"({"ticket": "T35"})");
        ASSERT_FALSE(strToken.empty());
        CKtvObject answer = KtvJsonParse(strToken.c_str());
        m_spDb->m_realToken.SetTokenData(CKtvVariant(answer.GetParameters()));
        m_strPlayer = m_spDb->m_realToken.GetPlayerID().c_str();
        ASSERT_FALSE(m_strPlayer.empty());
        m_spDb->m_mapConfig["pokercapi"] = CKtvVariant(m_state.httpsBase);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
            return true;
        });
        m_control.Call("POST", "/_sandbox/handhistory/seed",
                       "{\"playerid\": " + ktvsandbox::CSandboxControl::Quote(m_strPlayer) + ", \"days\": {\"" +
                           std::to_string(DAY) + "\": [" + Hand(3) + "," + Hand(2) + "," + Hand(1) +
                           "]}, \"refs\": {\"5\": \"Holdem 1/2\"}, \"details\": {\"2\": {\"hid\": 2, \"hcards\": "
                           "\"QsJh\", \"instance\": \"hh157-table\", \"stime\": " +
                           std::to_string(DAY + 120) +
                           ", \"startstack\": 100, \"endstack\": 180, \"totalpot\": 60, \"hh\": \"Hand #2\\nSeat 1: "
                           "player (100)\"}}}");
        m_nAfter = LastSeq();
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(handhistorytest::HandHistoryTabDefinitions(false, 1));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "hh157Host", "width": 400, "height": 400})"));
        m_upPage = std::make_unique<CLobbyHistoryViewPageBase>();
        CKtvVariant creation;
        creation.AddToMap("pageContainerDefPrefix", "hh157Page");
        creation.AddToMap("handHistoryContainerDefPrefix", "hh157Tab");
        creation.AddToMap("handsListDataProviderPrefix", "hh157List");
        m_upPage->SetCreationParams(creation);
        ASSERT_TRUE(m_upPage->Create(m_upHarness->Find("hh157Host"), &m_definitions));
        ASSERT_TRUE(m_upPage->Show(true));
        m_pTab = dynamic_cast<Tab*>(m_upPage->GetTabView(CLobbyHistoryViewPageBase::eLobbyHistoryViewTabHandHistory));
        ASSERT_NE(m_pTab, nullptr);
        m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(DAY));
        ASSERT_TRUE(WaitUntil([this] { return Locked([this] { return m_pTab->GetProvider()->IsDayComplete(); }); }));
    }
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    bool Locked(const std::function<bool()>& fn)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return fn();
    }
    bool DetailsSettled()
    {
        return WaitUntil([this] { return Locked([this] { return !m_pTab->IsDetailsRequestInProgress(); }); });
    }
    long LastSeq()
    {
        const auto records = m_control.HttpRequests({{"path", Tab::GETHANDDETAILS_PATH}});
        return records.empty() ? 0 : records.back().seq;
    }
    CKtvObject LastDetailsBody()
    {
        const auto records =
            m_control.HttpRequests({{"path", Tab::GETHANDDETAILS_PATH}, {"after", std::to_string(m_nAfter)}}, 1, 20s);
        return records.empty() ? CKtvObject() : KtvJsonParse(records.back().body.c_str());
    }
    std::string Text(const char* pszId)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return static_cast<libzarn::CTextField*>(m_upHarness->Find(pszId).get())->GetText().c_str();
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<handhistorytest::CSandboxTokenDatabase> m_spDb =
        std::make_shared<handhistorytest::CSandboxTokenDatabase>();
    ktvpokerlib::CHttpListenerPoolService m_pool;
    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<CLobbyHistoryViewPageBase> m_upPage;
    Tab* m_pTab = nullptr;
    std::string m_strPlayer;
    long m_nAfter = 0;
};

TEST_F(HandDetailsSandboxTest, AChosenRowShowsTheServicesTextAndFields)
{
    CKtvVariant selection;
    selection.AddToMap("selection", 1);
    EXPECT_EQ(m_upPage->OnMessage(m_upHarness->Find("hh157TabHandsList").get(), 4098, selection), 0);
    ASSERT_TRUE(DetailsSettled());
    EXPECT_EQ(Text("hh157TabDetailsViewTextDetails"), "Hand #2\nSeat 1: player (100)");
    EXPECT_TRUE(m_upHarness->Find("hh157TabHandDetailsView")->GetVisible());
    EXPECT_EQ(m_pTab->GetStoredHand().m_nWinnings, 80);
    EXPECT_EQ(m_pTab->GetStoredHand().m_strInstance, "hh157-table");
    const CKtvObject body = LastDetailsBody();
    CKtvVariant value;
    ASSERT_TRUE(body.GetParameter("hid", value));
    EXPECT_EQ(value.AsUInt64(), 2u);
    ASSERT_TRUE(body.GetParameter("stime", value));
    EXPECT_EQ(value.AsUInt64(), DAY + 120);
    ASSERT_TRUE(body.GetParameter("playerid", value));
    EXPECT_EQ(value.AsString().c_str(), m_strPlayer);
    EXPECT_TRUE(body.GetParameter("ketratoken", value));
}

TEST_F(HandDetailsSandboxTest, ASearchedIdTheServiceDoesNotKnowIsToldWithTheSearchedText)
{
    m_upHarness->Stage()->Lock();
    static_cast<libzarn::CEditBox*>(m_upHarness->Find("hh157TabHandIdInput").get())->SetText(" 990 ");
    m_upHarness->Stage()->Unlock();
    EXPECT_EQ(m_upPage->OnMessage(m_upHarness->Find("hh157TabFilterButtonHandIdSearch").get(), 514, CKtvVariant()), 0);
    ASSERT_TRUE(DetailsSettled());
    EXPECT_EQ(Text("hh157TabWaitingText"), "No hand 990\nTap to continue");
    EXPECT_FALSE(m_upHarness->Find("hh157TabHandDetailsView")->GetVisible());
    const CKtvObject body = LastDetailsBody();
    CKtvVariant value;
    ASSERT_TRUE(body.GetParameter("hid", value));
    EXPECT_EQ(value.GetType(), CKtvVariant::Type::STRING);
    EXPECT_EQ(value.AsString(), "990");
    EXPECT_FALSE(body.GetParameter("stime", value));
}

} // namespace
} // namespace handdetailssandboxtest
