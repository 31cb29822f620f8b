// A sit-and-go ticket paying its queue, in the client run in this process, headless, against a sandbox of its own
// serving the default world (whose queues carry tags), driven by the mouse: two heads-up tickets of the queue's
// buy-in and tags show as one stack on the tickets view's sit-and-go page; a click on it shows them apart (the grid
// compared with its reference frame), and a click on one ticket opens the buy-in popup of the one queue it fits,
// which pays with the ticket. The table joins the queue with it (the table module tells the windows so) and, once the
// server has spent the ticket, the page shows one ticket fewer (compared with its reference frame). On the fixture's
// sandbox, a tournament ticket's cell opens its details, which list the tournament it pays (their reference frame).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/CSandboxQuickWorld.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "sandbox/support/CSandboxControl.h"

namespace ticketqueuetest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
namespace ids = talveklobby;
using namespace std::chrono_literals;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/tickets/platform/reference";
// The world's heads-up queue: buy-in $1, tags "sng", "hu" and "turbo" (sandbox/world/default.json).
constexpr int HEADS_UP_QUEUE = 7201;
constexpr int FIRST_TICKET = 4601;
constexpr int SECOND_TICKET = 4602;
const std::string CATEGORY = "lobbyTicketsViewTextFilterCategorySelector";

bool TicketQueueShown(libzarn::IStage* pStage, const std::string& strId) { return Player::Shown(pStage, strId); }

std::string TicketQueueTextOn(libzarn::IStage* pStage, const std::string& strId)
{
    return Player::TextOf(pStage, Player::ById(strId));
}

std::string TicketQueueTextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

// Cell n of the first row of the grid of that list's id.
ClientRun::FnFind TicketGridCell(const std::string& strList, int nCell)
{
    return [strList, nCell](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spList = pStage->GetDisplayObjectPtr(strList);
        const ClientRun::Object spRow = spList && spList->GetChildrenCount() > 0 ? spList->GetChildAt(0) : nullptr;
        const ClientRun::Object spCell = spRow ? spRow->GetChildAt(nCell) : nullptr;
        return spCell && spCell->GetVisible() ? spCell : nullptr;
    };
}

ClientRun::FnFind TicketQueueCell(int nCell) { return TicketGridCell("lobbySngTicketsPageTicketsListView", nCell); }

// The tickets the first row of the sit-and-go grid shows: one per shown cell, or its stack's count where the cell
// shows a stack's counter.
int TicketQueueTicketsShown(libzarn::IStage* pStage)
{
    pStage->Lock();
    int nTickets = 0;
    for (int nCell = 0; nCell < 3; ++nCell) {
        const ClientRun::Object spCell = TicketQueueCell(nCell)(pStage);
        if (!spCell)
            continue;
        const ClientRun::Object spCounter = spCell->GetChildAt(5);
        const std::string strCount =
            spCounter && spCounter->GetVisible() ? TicketQueueTextOf(spCounter->GetChildAt(0).get()) : "";
        nTickets += strCount.empty() ? 1 : std::atoi(strCount.c_str());
    }
    pStage->Unlock();
    return nTickets;
}

// The object clicked until fnDone holds, each click given a few seconds to take effect.
bool TicketQueueClickUntil(const ClientRun::SClient& client, libzarn::IStage* pStage, const ClientRun::FnFind& fnFind,
                           const std::function<bool()>& fnDone)
{
    ClientRun::SettledBounds(client.pNative, pStage, fnFind);
    return ClientRun::WaitUntil([&] {
        return fnDone() ||
               (ClientRun::ClickOn(client.pNative, pStage, fnFind) && ClientRun::WaitUntil(fnDone, 5s));
    });
}

std::string HeadsUpTicket(int nId, long long llExpires, const char* pszStatus)
{
    return R"({"tags":["notify","tourticketupdate"],"payLoad":{"tourtickets":[[)" + std::to_string(nId) +
           R"(,"Heads-up seat",)" + std::to_string(llExpires) + R"(,100,{"tags":["sng","hu"]},")" + pszStatus +
           R"(",1735689600]]}})";
}

// The slide menu's "Tickets" row clicked until the tickets view shows.
bool TicketQueueOpenTickets(const ClientRun::SClient& client)
{
    return ClientRun::WaitUntil([&] {
        if (TicketQueueShown(client.pMainStage, "lobbyTicketsView"))
            return true;
        const auto fnMenuShown = [&] {
            const auto spMenu = client.spLobby->GetView(ids::MAIN_SLIDE_MENU);
            return spMenu && spMenu->GetVisible();
        };
        // The lobby may be opening the menu by itself right after the login: a click then would close it again.
        if (!fnMenuShown() && !ClientRun::WaitUntil(fnMenuShown, 3s)) {
            ClientRun::ClickOn(client.pNative, client.pMainStage, ClientRun::ById(ids::MAIN_MENU_BUTTON));
            ClientRun::WaitUntil(fnMenuShown, 10s);
        }
        const ClientRun::FnFind row = Player::TextIn("lobbyMainSlideMenuContainer", "Tickets");
        ClientRun::SettledBounds(client.pNative, client.pModalStage, row);
        ClientRun::ClickOn(client.pNative, client.pModalStage, row);
        return ClientRun::WaitUntil([&] { return TicketQueueShown(client.pMainStage, "lobbyTicketsView"); }, 10s);
    });
}

// The sit-and-go category chosen, through the category selector the view opens over its page or its filter list.
bool TicketQueueChooseSitAndGo(const ClientRun::SClient& client, const std::string& strWanted)
{
    libzarn::IStage* pMain = client.pMainStage;
    return ClientRun::WaitUntil([&] {
        if (TicketQueueTextOn(pMain, CATEGORY) == strWanted && !TicketQueueShown(pMain, "ticketsViewFilterSelectorPopup"))
            return true;
        const ClientRun::FnFind row = TicketQueueShown(pMain, "ticketsViewFilterSelectorPopup")
                                          ? Player::TextIn("ticketsViewFilterSelectorPopup", strWanted)
                                          : Player::TextIn("lobbyTicketsViewFilterList", "Sit & Go");
        ClientRun::SettledBounds(client.pNative, pMain, row);
        ClientRun::ClickOn(client.pNative, pMain, row);
        return ClientRun::WaitUntil([&] {
            return TicketQueueTextOn(pMain, CATEGORY) == strWanted &&
                   !TicketQueueShown(pMain, "ticketsViewFilterSelectorPopup");
        }, 5s);
    });
}

// The page's region of the view: its grid's first row.
libzarn::TRect<int> TicketQueueGridRegion(const ClientRun::SClient& client)
{
    const libzarn::TRect<int> list = ClientRun::SettledBounds(
        client.pNative, client.pMainStage, ClientRun::ById("lobbySngTicketsPageTicketsListView"));
    if (ClientRun::IsEmpty(list))
        return list;
    return libzarn::TRect<int>(list.left, list.top, list.right, std::min(list.bottom, list.top + 240));
}

TEST(TicketQueueSandbox, ATaggedTicketOpensItsQueuesBuyInAndPaysTheJoin)
{
    const ktvclienttest::CSandboxQuickWorld world("ticket-queue");
    ASSERT_TRUE(world.Started()) << world.StartOutput();
    const ktvsandbox::CSandboxState state = world.State();
    ktvsandbox::CSandboxControl control(state);
    const std::string strJid = state.users.at(0).jid;
    ClientRun run(state, 0, "ticket-queue");
    const auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    const auto fnJoins = [&] { return control.GameRequests({{"from", strJid}, {"action", "joinSNGQueues"}}); };
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        libzarn::IStage* pModal = client.pModalStage;
        libzarn::IWindow* pWindow = pMain->GetWindowDevice();
        ASSERT_NE(pWindow, nullptr);
        pWindow->RegisterWindowMessageCallback(spRecorder);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        ASSERT_FALSE(control.GameRequests({{"from", strJid}, {"action", "getsngs"}}, 1, 30s).empty())
            << "the login asks for the world's queues";
        control.PushMessage(strJid, "status", HeadsUpTicket(FIRST_TICKET, 4102444800, "active"));
        control.PushMessage(strJid, "status", HeadsUpTicket(SECOND_TICKET, 4102440000, "active"));
        ASSERT_TRUE(TicketQueueOpenTickets(client)) << "the slide menu's Tickets row shows the tickets view";
        ASSERT_TRUE(TicketQueueChooseSitAndGo(client, "Sit & Go (2)"))
            << "the sit-and-go category shows both tickets: " << TicketQueueTextOn(pMain, CATEGORY);

        // One stack of two: a click on its cell shows the two tickets apart.
        ASSERT_TRUE(TicketQueueClickUntil(client, pMain, TicketQueueCell(0), [&] {
            return TicketQueueShown(pMain, "lobbySngTicketsPageButtonCloseExpandedView");
        })) << "the stack expands";
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return !ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, TicketQueueCell(1))); }))
            << "the second ticket has a cell of its own";
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "sng-grid-expanded",
                                            TicketQueueGridRegion(client)),
                  "");

        // The ticket fits the heads-up queue alone: its click opens that queue's buy-in, paying with tickets.
        EXPECT_TRUE(fnJoins().empty());
        ASSERT_TRUE(TicketQueueClickUntil(client, pMain, TicketQueueCell(0),
                                          [&] { return TicketQueueShown(pModal, "sngBuyInPopup"); }))
            << "a single ticket opens its queue's buy-in popup\n" << run.LogTail();
        EXPECT_FALSE(TicketQueueShown(pMain, "lobbySngTicketDetailsView")) << "not the ticket's details";
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return TicketQueueTextOn(pModal, "sngBuyInPopupBuyInValueText") == "$1"; }))
            << "the popup shows the queue's buy-in: " << TicketQueueTextOn(pModal, "sngBuyInPopupBuyInValueText");
        EXPECT_TRUE(fnJoins().empty()) << "nothing is joined before the popup's Play";
        ASSERT_TRUE(TicketQueueClickUntil(client, pModal, ClientRun::ById("sngBuyInPopupButtonPlay"),
                                          [&] { return !fnJoins().empty(); }))
            << "the popup's Play joins the queue\n" << run.LogTail();
        const std::vector<ktvsandbox::SSandboxRecord> vecJoins = fnJoins();
        ASSERT_EQ(vecJoins.size(), 1u) << "one join";
        const std::string& strBody = vecJoins.front().body;
        EXPECT_NE(strBody.find("\"sngids\":[" + std::to_string(HEADS_UP_QUEUE) + "]"), std::string::npos) << strBody;
        EXPECT_NE(strBody.find(R"("buyInType":"ticket")"), std::string::npos) << strBody;
        const bool bFirst = strBody.find("\"ticketId\":" + std::to_string(FIRST_TICKET)) != std::string::npos;
        const bool bSecond = strBody.find("\"ticketId\":" + std::to_string(SECOND_TICKET)) != std::string::npos;
        ASSERT_TRUE(bFirst != bSecond) << "the join pays with one of the two tickets: " << strBody;
        EXPECT_FALSE(spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED, 1, 30s).empty())
            << "the table module tells the windows it paid a queue with a ticket";

        // The page still shows both tickets: the queued one stays the player's until the server spends it.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TicketQueueTicketsShown(pMain) == 2; }, 10s))
            << "both tickets before the server's answer: " << TicketQueueTicketsShown(pMain);
        // The server spends the ticket: the page shows the other one alone.
        control.PushMessage(strJid, "status", HeadsUpTicket(bFirst ? FIRST_TICKET : SECOND_TICKET, 4102444800, "used"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return TicketQueueTicketsShown(pMain) == 1 && !TicketQueueCell(1)(pMain);
        })) << "one cell, the ticket left: " << TicketQueueTicketsShown(pMain);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "sng-grid-after-join",
                                            TicketQueueGridRegion(client)),
                  "");
        pWindow->UnregisterWindowMessageCallback(spRecorder);
    });
    EXPECT_EQ(0, nResult);
}

// Player 46: the tournament ticket's details (client/tests/support/README.md).
constexpr size_t DETAILS_USER_INDEX = 45;
constexpr int DETAILS_TICKET = 4611;
constexpr int DETAILS_TOURNAMENT = 4610;

// The player's one tournament ticket, for the tournament below, as the server lists it and pushes it.
std::string EveningTicket(const char* pszTags)
{
    return R"({"tags":[)" + std::string(pszTags) + R"(],"payLoad":{"tourtickets":[[)" + std::to_string(DETAILS_TICKET) +
           R"(,"Evening seat",4102444800,1000,{"tags":["mtt"],"trnids":[)" + std::to_string(DETAILS_TOURNAMENT) +
           R"(]},"active",1735689600]]}})";
}

// The tournament the ticket pays, far ahead: its row shows its date, not a countdown.
std::string EveningTournament()
{
    const std::string strId = std::to_string(DETAILS_TOURNAMENT);
    return R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + strId + R"(,"rules":{"trid":)" + strId +
           R"(,"tname":"Evening Cup","tournamentType":"MTT","game":"HoldEm","type":"NL","buyIn":1000,"rake":100,)"
           R"("minimumPlayers":2,"tournamentTags":["mtt"],"time":4102437600,"registrationCloses":4102441200}}})";
}

TEST(TicketDetailsSandbox, ATournamentTicketsDetailsListTheTournamentItPays)
{
    ClientRun run(DETAILS_USER_INDEX, "ticket-details");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(DETAILS_USER_INDEX).jid;
    const std::string strOwner = "ticket-details-" + std::to_string(DETAILS_TICKET);
    control.RemoveGameRules(strOwner);
    // The login's own tickets answer: the profile's default ticket would make a second stack.
    control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "gettourtickets", "from": ")" + strJid +
                         R"(", "answers": [{"json": )" + EveningTicket(R"("gettourtickets","ok")") + "}]}]");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        control.PushMessage(strJid, "tourctrl", EveningTournament());
        control.PushMessage(strJid, "status", EveningTicket(R"("notify","tourticketupdate")"));
        ASSERT_TRUE(TicketQueueOpenTickets(client));
        const ClientRun::FnFind tournaments = TicketQueueShown(pMain, "ticketsViewFilterSelectorPopup")
                                                  ? Player::TextIn("ticketsViewFilterSelectorPopup", "Tournaments (1)")
                                                  : Player::TextIn("lobbyTicketsViewFilterList", "Tournaments");
        ASSERT_TRUE(TicketQueueClickUntil(client, pMain, tournaments, [&] {
            return TicketQueueTextOn(pMain, CATEGORY) == "Tournaments (1)" &&
                   !TicketQueueShown(pMain, "ticketsViewFilterSelectorPopup");
        })) << "the tournaments category shows the ticket: " << TicketQueueTextOn(pMain, CATEGORY);
        const ClientRun::FnFind cell = TicketGridCell("lobbyMttTicketsPageTicketsListView", 0);
        ASSERT_TRUE(TicketQueueClickUntil(client, pMain, cell,
                                          [&] { return TicketQueueShown(pMain, "lobbyMttTicketDetailsView"); }))
            << "a tournament ticket opens its details";
        const ClientRun::FnFind name = Player::TextIn("lobbyMttTicketDetailsView", "Evening Cup");
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            pMain->Lock();
            const bool bListed = name(pMain) != nullptr;
            pMain->Unlock();
            return bListed;
        })) << "the details list the tournament the ticket pays";
        const libzarn::TRect<int> details =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyMttTicketDetailsView"));
        // The ticket and the first rows: the lobby's hints may show over the panel's foot.
        const libzarn::TRect<int> region(details.left, details.top, details.right, details.top + 180);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "mtt-ticket-details", region), "");
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace ticketqueuetest
