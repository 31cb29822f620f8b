// The dashboard's ticket tile in the client run in this process, headless, logged in to the sandbox and driven by
// the mouse: a cash ticket the server pushes, expiring in two hours, is chosen by the tickets-to-expire provider
// and shows in its tile with its name and flops left; a release on the tile opens the tickets view.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/services/dashboard/IKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"

namespace dashboardgamestest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using namespace std::chrono_literals;
namespace ids = talveklobby;

// Player 24: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 23;
constexpr const char* TICKETS_TILE = "lobbyDashboardWidgetCashTickets";

bool ShownOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            : nullptr;
    const std::string strText = pField ? std::string(pField->GetText()) : "";
    pStage->Unlock();
    return strText;
}

int32_t WinnerType(int32_t nArea)
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerDashboardViewHelperService::IID, &pService))
        return 0;
    IKtvPokerDashboardViewServiceWidgetProvider* pWinner =
        static_cast<IKtvPokerDashboardViewHelperService*>(pService)->GetActiveWidgetProviderByTileArea(nArea);
    return pWinner ? pWinner->GetWidgetType() : 0;
}

// The cash tickets answer with one ticket expiring two hours from now.
std::string TicketExpiringSoon()
{
    const int64_t llExpires = ktvpokerlib::CDateTimeUtil::GetTimestamp() + 2 * 3600;
    return R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[[41,"Soon gone",100,2000,)" +
           std::to_string(llExpires) + R"(,750,2,10,{},"active",1735689600,0]]}})";
}

} // namespace

TEST(DashboardGamesSandbox, TheTicketAboutToExpireShowsAndItsTileOpensTheTicketsView)
{
    ClientRun run(USER_INDEX, "dashboard-tickets");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return client.spLobby->IsLoggedIn() && WinnerType(1) == dashboard::DASHBOARD_WIDGET_COMMUNITY; }, 90s));
        control.PushMessage(strJid, "status", TicketExpiringSoon());
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return WinnerType(4) == dashboard::DASHBOARD_WIDGET_CASH_GAME_TICKETS_TO_EXPIRE; }, 30s));
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(ids::DASHBOARD_BUTTON)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, TICKETS_TILE); }, 20s));
        EXPECT_EQ(TextOn(pMain, std::string(TICKETS_TILE) + "TextName"), "Soon gone");
        EXPECT_EQ(TextOn(pMain, std::string(TICKETS_TILE) + "TextFlopsLeft"), "8 flops left");
        ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(TICKETS_TILE));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(TICKETS_TILE)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyTicketsView"); }, 20s))
            << "the release opens the tickets view";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace dashboardgamestest
