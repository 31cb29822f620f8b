// The tickets view in the client run in this process, headless, logged in to the sandbox with its default ticket
// answers and driven by the mouse: the slide menu's "Tickets" row shows the view on the cash games category, whose
// count follows the cash tickets the server sends while it is shown; a click on the filter list's tournaments row
// switches the category selector (the view compared with its reference frame); a ticket the server pushes while the
// view is hidden shows only at the next showing, which keeps the category. Two sit-and-go tickets of one buy-in
// show as one stack on the sit-and-go page; a click on it shows them apart, and a click on one opens its details.
// A cash ticket fitting one game of the engine opens that game's table from its cell, and the table's one-step
// buy-in pays with the ticket. The slide menu's "Play bonus" row shows the playthrough-bonus page, which asks the
// server once per showing, and its active bonus is cancelled through the page's button and the question box.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/StageObjectReads.h"
#include "framework/displayobj/controls/CButton.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ticketsviewtest {

namespace {

using ktvclienttest::CSandboxClientViewsRun;
using ClientRun = CSandboxClientViewsRun;
using Pointer = ktvclienttest::CSandboxStagePointer;
namespace ids = talveklobby;
using namespace std::chrono_literals;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/tickets/platform/reference";
// Player 6: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 5;

using ktvclienttest::ShownOnStage;

std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : "";
}

std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::string strText = TextOf(pStage->GetDisplayObjectPtr(strId).get());
    pStage->Unlock();
    return strText;
}

bool ViewVisible(const CTalvekLobby& lobby, const char* pszId)
{
    const auto spView = lobby.GetView(pszId);
    return spView && spView->GetVisible();
}

// The slide menu opened by its button, then its row of that text clicked until the view of that id shows.
bool OpenFromTheSlideMenu(const ClientRun::SClient& client, const std::string& strRow, const std::string& strView)
{
    return ClientRun::WaitUntil([&] {
        if (ShownOnStage(client.pMainStage, strView))
            return true;
        // The lobby may be opening the menu by itself right after the login: a click then would close it again.
        if (!ViewVisible(*client.spLobby, ids::MAIN_SLIDE_MENU) &&
            !ClientRun::WaitUntil([&] { return ViewVisible(*client.spLobby, ids::MAIN_SLIDE_MENU); }, 3s)) {
            ClientRun::ClickOn(client.pNative, client.pMainStage, ClientRun::ById(ids::MAIN_MENU_BUTTON));
            ClientRun::WaitUntil([&] { return ViewVisible(*client.spLobby, ids::MAIN_SLIDE_MENU); }, 10s);
        }
        const ClientRun::FnFind row = Pointer::TextFieldIn("lobbyMainSlideMenuContainer", strRow);
        ClientRun::SettledBounds(client.pNative, client.pModalStage, row);
        ClientRun::ClickOn(client.pNative, client.pModalStage, row);
        return ClientRun::WaitUntil([&] { return ShownOnStage(client.pMainStage, strView); }, 10s);
    });
}

bool OpenTicketsFromTheSlideMenu(const ClientRun::SClient& client)
{
    return OpenFromTheSlideMenu(client, "Tickets", "lobbyTicketsView");
}

// The default answer of the sandbox's profile, as the server sends it when asked.
constexpr const char* CASH_TICKETS_ANSWER = R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[[7,"Cash ticket",)"
                                            R"(100,200,4102444800,500,0,10,{"variant":"trad"},"active",1735689600,0]]}})";

constexpr const char* CASH_TICKETS_EMPTY_ANSWER = R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[]}})";

std::string TournamentTicketPush(int nId)
{
    return R"({"tags":["notify","tourticketupdate"],"payLoad":{"tourtickets":[[)" + std::to_string(nId) +
           R"(,"Pushed",4102444800,1100,{"tags":["mtt"]},"active",1735689600]]}})";
}

TEST(TicketsViewSandbox, TheSlideMenuOpensTheViewAndItsCountsFollowTheServer)
{
    ClientRun run(USER_INDEX, "tickets-view");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const std::string strCategory = "lobbyTicketsViewTextFilterCategorySelector";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        ASSERT_TRUE(OpenTicketsFromTheSlideMenu(client)) << "the slide menu's Tickets row shows the tickets view";
        // The login asked for the player's cash tickets (the new-ticket award looks at them), and the sandbox's
        // answer holds one: the view counts what the table holds, asking for nothing itself.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Cash games (1)"; }))
            << "the view counts the tickets the login fetched: " << TextOn(pMain, strCategory);
        control.PushMessage(strJid, "status", CASH_TICKETS_EMPTY_ANSWER);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Cash games (0)"; }))
            << "an answer without tickets empties the count at once: " << TextOn(pMain, strCategory);
        control.PushMessage(strJid, "status", CASH_TICKETS_ANSWER);
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Cash games (1)"; }))
            << "the cash tickets reaching the table count at once while shown: " << TextOn(pMain, strCategory);

        const ClientRun::FnFind tournaments = Pointer::TextFieldIn("lobbyTicketsViewFilterList", "Tournaments");
        ClientRun::SettledBounds(client.pNative, pMain, tournaments);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pMain, strCategory) == "Tournaments (1)" ||
                   (ClientRun::ClickOn(client.pNative, pMain, tournaments) &&
                    ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Tournaments (1)"; }, 5s));
        })) << "a click on the tournaments row chooses that category: " << TextOn(pMain, strCategory);
        const libzarn::TRect<int> view = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("lobbyTicketsView"));
        ASSERT_FALSE(ClientRun::IsEmpty(view));
        const libzarn::TRect<int> region(view.left, view.top, view.left + 760, view.top + 360);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "tickets-view", region), "");

        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("lobbyTicketsViewButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "lobbyTicketsView"); }))
            << "the close button hides the view";
        control.PushMessage(strJid, "status", TournamentTicketPush(2));
        std::this_thread::sleep_for(2s);
        EXPECT_EQ(TextOn(pMain, strCategory), "Tournaments (1)") << "a hidden view changes nothing";
        ASSERT_TRUE(OpenTicketsFromTheSlideMenu(client));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Tournaments (2)"; }))
            << "the next showing keeps the category and counts the ticket: " << TextOn(pMain, strCategory);
    });
    EXPECT_EQ(0, nResult);
}

// Player 22: the ticket pages' own (client/tests/support/README.md).
constexpr size_t PAGES_USER_INDEX = 21;

std::string SngTicketPush(int nId, long long llExpires)
{
    return R"({"tags":["notify","tourticketupdate"],"payLoad":{"tourtickets":[[)" + std::to_string(nId) +
           R"(,"Pages sit and go",)" + std::to_string(llExpires) + R"(,100,{"tags":["sng"]},"active",1735689600]]}})";
}

// Cell n of the first row of the sit-and-go grid.
ClientRun::FnFind SngCell(int nCell)
{
    return [nCell](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spList = pStage->GetDisplayObjectPtr(std::string("lobbySngTicketsPageTicketsListView"));
        const ClientRun::Object spRow = spList && spList->GetChildrenCount() > 0 ? spList->GetChildAt(0) : nullptr;
        const ClientRun::Object spCell = spRow ? spRow->GetChildAt(nCell) : nullptr;
        return spCell && spCell->GetVisible() ? spCell : nullptr;
    };
}

// The login's list of tournament tickets as the server sends it: the profile's default ticket alone.
std::string LoginTicketsList()
{
    return R"({"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":[[1,"Ticket",4102444800,1100,)"
           R"({"tags":["mtt"],"trnids":[12]},"active",1735689600]]}})";
}

TEST(TicketPagesSandbox, ASitAndGoStackExpandsAndItsTicketOpensItsDetails)
{
    ClientRun run(PAGES_USER_INDEX, "ticket-pages");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(PAGES_USER_INDEX).jid;
    const std::string strOwner = "ticket-pages";
    control.RemoveGameRules(strOwner);
    // The login's tickets list is held back, so that the two tickets pushed right after the login come before it,
    // as they may from the server; the list, older than they are, must not take them away.
    control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "gettourtickets", "from": ")" + strJid +
                         R"(", "answers": []}])");
    // This run's requests only: an earlier run in the same sandbox asked too.
    long nAfter = 0;
    for (const auto& record : control.GameRequests({{"from", strJid}}))
        nAfter = std::max(nAfter, record.seq);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const std::string strCategory = "lobbyTicketsViewTextFilterCategorySelector";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        ASSERT_FALSE(control.GameRequests(
                          {{"from", strJid}, {"action", "gettourtickets"}, {"after", std::to_string(nAfter)}}, 1, 30s).empty())
            << "the login asks for the tickets";
        control.PushMessage(strJid, "status", SngTicketPush(2201, 4102444800));
        control.PushMessage(strJid, "status", SngTicketPush(2202, 4102444000));
        control.PushMessage(strJid, "status", LoginTicketsList());
        ASSERT_TRUE(OpenTicketsFromTheSlideMenu(client));
        const ClientRun::FnFind sng = Pointer::TextFieldIn("lobbyTicketsViewFilterList", "Sit & Go");
        ClientRun::SettledBounds(client.pNative, pMain, sng);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pMain, strCategory) == "Sit & Go (2)" ||
                   (ClientRun::ClickOn(client.pNative, pMain, sng) &&
                    ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Sit & Go (2)"; }, 5s));
        })) << "the sit-and-go category shows both tickets: " << TextOn(pMain, strCategory);
        // One stack of two: a click on its cell shows the two tickets and the button that closes them again.
        ClientRun::SettledBounds(client.pNative, pMain, SngCell(0));
        EXPECT_FALSE(ShownOnStage(pMain, "lobbySngTicketsPageButtonCloseExpandedView"));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ShownOnStage(pMain, "lobbySngTicketsPageButtonCloseExpandedView") ||
                   (ClientRun::ClickOn(client.pNative, pMain, SngCell(0)) &&
                    ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbySngTicketsPageButtonCloseExpandedView"); }, 5s));
        })) << "the stack expands";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ClientRun::SettledBounds(client.pNative, pMain, SngCell(1)).right > 0; }))
            << "the second ticket has a cell of its own";
        // The sandbox's queues carry no tags, so no queue fits the ticket alone: its details open.
        ClientRun::SettledBounds(client.pNative, pMain, SngCell(0));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return ShownOnStage(pMain, "lobbySngTicketDetailsView") ||
                   (ClientRun::ClickOn(client.pNative, pMain, SngCell(0)) &&
                    ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbySngTicketDetailsView"); }, 5s));
        })) << "a single ticket opens its details";
        EXPECT_EQ(TextOn(pMain, "lobbySngTicketDetailsViewTicketItemBuyInText"), "$1");
        const ClientRun::FnFind close = ClientRun::ById("lobbySngTicketDetailsViewButtonClose");
        ClientRun::SettledBounds(client.pNative, pMain, close);
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !ShownOnStage(pMain, "lobbySngTicketDetailsView") ||
                   (ClientRun::ClickOn(client.pNative, pMain, close) &&
                    ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "lobbySngTicketDetailsView"); }, 5s));
        })) << "the details' close button closes them";
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

// Player 28: the playthrough-bonus page's and this test's own (client/tests/support/README.md).
constexpr size_t CASH_USER_INDEX = 27;
constexpr int CASH_GAME = 2801;
constexpr int CASH_TICKET = 2802;

// A cash table of the engine at 5/10 (its least buy-in 20 big blinds, $2), sold from $2 to $10 and offering the
// cash ticket at the one-step buy-in; heads-up, the hand waits at its deal.
std::string TicketTableScript(const std::string& strOwner, const std::string& strJid)
{
    const std::string strGame = std::to_string(CASH_GAME);
    return R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"script":{"hero":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"kind":"cash","instance":null,"seed":5,"join":{"cashGameId":)" +
           strGame + R"(,"buyIn":[200,1000],"tickets":[{"ticketid":)" + std::to_string(CASH_TICKET) +
           R"(,"currentvalue":500,"startvalue":500,"campaigndesc":"Cash ticket"}]},"table":{"tableId":)" + strGame +
           R"(,"jid":"t)" + strGame + R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strGame +
           R"(","firstHid":)" + strGame + R"(001,"heroSeat":1,"actSec":60,"blinds":[5,10],"name":"Ticketed"},)"
           R"("players":[{"seat":0,"name":"Alva","stack":1000},{"seat":1,"hero":true,"stack":1000}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
           R"("hands":[{"dealer":0,"pre":["0:fold"],"pause":["deal"]}],"afterScript":"end"}})";
}

// The cash ticket for games of 1 to 2 dollars' least buy-in, as the server pushes it.
std::string CashTicketPush()
{
    return R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[[)" + std::to_string(CASH_TICKET) +
           R"(,"Cash ticket",100,200,4102444800,500,0,10,{"variant":"trad"},"active",1735689600,0]]}})";
}

// Cell n of the first row of the cash-game grid.
ClientRun::FnFind CashCell(int nCell)
{
    return [nCell](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spList = pStage->GetDisplayObjectPtr(std::string("lobbyCashGamesTicketsPageTicketsListView"));
        const ClientRun::Object spRow = spList && spList->GetChildrenCount() > 0 ? spList->GetChildAt(0) : nullptr;
        const ClientRun::Object spCell = spRow ? spRow->GetChildAt(nCell) : nullptr;
        return spCell && spCell->GetVisible() ? spCell : nullptr;
    };
}

TEST(CashTicketsSandbox, ACashTicketOpensItsTableAndBuysInWithTheTicket)
{
    using Player = ktvclienttest::CSandboxLobbyPlayer;
    ClientRun run(CASH_USER_INDEX, "cash-tickets");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(CASH_USER_INDEX).jid;
    const std::string strOwner = "cash-tickets-" + std::to_string(CASH_GAME);
    control.StopTables(strOwner);
    control.RemoveGameRules(strOwner);
    // The login's own tickets answer holds the ticket too: otherwise the profile's default ticket could reach the
    // lobby after the push below and stand in for it.
    control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "getcgtickets", "from": ")" + strJid +
                         R"(", "answers": [{"json": )" + CashTicketPush() + "}]}]");
    ASSERT_FALSE(control.StartTable(TicketTableScript(strOwner, strJid)).empty());
    const auto fnRequests = [&](const char* pszAction) {
        return control.GameRequests({{"from", strJid}, {"action", pszAction}});
    };
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn());
        ASSERT_TRUE(player.ShowCashGames({"Ticketed"})) << "the lobby lists the engine's cash game";
        control.PushMessage(strJid, "status", CashTicketPush());
        ASSERT_TRUE(OpenTicketsFromTheSlideMenu(client));
        const std::string strCategory = "lobbyTicketsViewTextFilterCategorySelector";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strCategory) == "Cash games (1)"; }))
            << "the view opens on the cash games with the ticket: " << TextOn(pMain, strCategory);
        // Each showing opens the category selector over the page: its cash games row closes it on that page.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*client.spLobby, ids::MAIN_SLIDE_MENU); }, 10s));
        const ClientRun::FnFind cash = Pointer::TextFieldIn("ticketsViewFilterSelectorPopup", "Cash games (1)");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "ticketsViewFilterSelectorPopup"); }, 10s))
            << "the view opens with its category selector";
        ClientRun::SettledBounds(client.pNative, pMain, cash);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, cash));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClientRun::IsEmpty(ClientRun::BoundsOf(pMain, cash)) ||
                                                       !ShownOnStage(pMain, "ticketsViewFilterSelectorPopup"); }, 10s))
            << "the selector's cash games row closes it";
        EXPECT_EQ(TextOn(pMain, strCategory), "Cash games (1)");
        // One game fits the ticket: a click on its cell opens that game's table, clicked again only while no join
        // was sent (two joins would open two tables).
        ClientRun::SettledBounds(client.pNative, pMain, CashCell(0));
        bool bJoined = false;
        for (int nTry = 0; nTry < 3 && !bJoined; ++nTry) {
            ClientRun::ClickOn(client.pNative, pMain, CashCell(0));
            bJoined = ClientRun::WaitUntil([&] { return !fnRequests("jointables").empty(); }, 10s);
        }
        ASSERT_TRUE(bJoined) << "the cell's click joins the ticket's game\n" << run.LogTail();
        EXPECT_NE(fnRequests("jointables").front().body.find("[" + std::to_string(CASH_GAME) + "]"), std::string::npos)
            << fnRequests("jointables").front().body;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            const auto vecTables = Player::CashTables(CASH_GAME);
            return !vecTables.empty() && Player::Shown(Player::ModalOf(vecTables.front()), "cashGameBuyInPopup");
        })) << "the table opens with its buy-in popup\n" << run.LogTail();
        const Player::Table spTable = Player::CashTables(CASH_GAME).front();
        EXPECT_EQ(spTable->GetTableParameters().m_varSpecific.GetFromMap("ticket")
                      ? spTable->GetTableParameters().m_varSpecific.GetFromMap("ticket")->AsInt64()
                      : 0,
                  CASH_TICKET)
            << "the table carries the ticket";
        libzarn::IStage* pModal = Player::ModalOf(spTable);
        const Player::FnFind buyIn = Player::ById("cashGameBuyInPopupButtonBuyIn");
        ASSERT_TRUE(Player::ClickUntil(pModal, buyIn, [&] { return !fnRequests("onestep").empty(); }))
            << "the popup's Buy in sends the one-step buy-in";
        const std::string strBody = fnRequests("onestep").front().body;
        EXPECT_NE(strBody.find(R"("option":"cgticket")"), std::string::npos) << strBody;
        EXPECT_NE(strBody.find(R"("ticketid":)" + std::to_string(CASH_TICKET)), std::string::npos) << strBody;
    });
    control.StopTables(strOwner);
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

// The shown page's active bonus cancelled as a player does it: the page's cancel button, the question box's first
// button, then one POST to the service, whose "ok" leaves the button disabled. The body is never printed: it carries
// the player's password.
void CancelTheActiveBonus(const ClientRun::SClient& client, ktvsandbox::CSandboxControl& control, const std::string& strOwner)
{
    const std::string strPath = "/poker/bonus/cancel";
    control.AddHttpRoutes(R"([{"owner": ")" + strOwner + R"(", "method": "POST", "path": ")" + strPath +
                          R"(", "json": {"status": "ok"}}])");
    long nSeen = 0;
    for (const auto& record : control.HttpRequests({{"path", strPath}}))
        nSeen = std::max(nSeen, record.seq);
    const auto fnPosted = [&] {
        std::vector<ktvsandbox::SSandboxHttpRecord> vecPosted;
        for (auto& record : control.HttpRequests({{"path", strPath}}))
            if (record.seq > nSeen)
                vecPosted.push_back(std::move(record));
        return vecPosted;
    };
    const std::string strCancel = "lobbyPlaythroughBonusPageButtonCancelBonus";
    const auto fnEnabled = [&] {
        client.pMainStage->Lock();
        const ClientRun::Object spButton = client.pMainStage->GetDisplayObjectPtr(strCancel);
        const auto* pButton = dynamic_cast<const libzarn::CButton*>(spButton.get());
        const bool bEnabled = pButton && pButton->GetEnabled();
        client.pMainStage->Unlock();
        return bEnabled;
    };
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(client.pMainStage, strCancel) && fnEnabled(); }))
        << "the active bonus offers its cancel button";
    const auto spBox = std::dynamic_pointer_cast<ktvpokerlib::CKtvFullScreenMsgBox>(
        client.spLobby->GetView(ids::APP_FULL_SCREEN_MSG_BOX));
    ASSERT_NE(spBox, nullptr);
    const ClientRun::FnFind cancel = ClientRun::ById(strCancel);
    ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, client.pMainStage, cancel)));
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, client.pMainStage, cancel));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return spBox->IsShown(); })) << "the cancel button asks first";
    EXPECT_FALSE(fnEnabled()) << "the button waits for the answer to its question";
    EXPECT_TRUE(fnPosted().empty()) << "nothing is posted before the answer";
    const ClientRun::FnFind yes = [](libzarn::IStage* pStage) {
        const auto spShown = pStage->GetDisplayObjectPtr(std::string(ids::APP_FULL_SCREEN_MSG_BOX));
        const auto spPanel = spShown && spShown->GetVisible() ? spShown->GetChildAt(1) : nullptr;
        const auto spRow = spPanel ? spPanel->GetChildAt(2) : nullptr;
        return spRow ? spRow->GetChildAt(0) : nullptr;
    };
    // The box may still be settling when first clicked: clicked again until it closes (a closed box has no button).
    ASSERT_TRUE(ClientRun::WaitUntil([&] {
        if (!spBox->IsShown())
            return true;
        ClientRun::SettledBounds(client.pNative, client.pModalStage, yes);
        ClientRun::ClickOn(client.pNative, client.pModalStage, yes);
        return ClientRun::WaitUntil([&] { return !spBox->IsShown(); }, 2s);
    })) << "the box's first button closes it: " << std::string(spBox->GetText());
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return !fnPosted().empty(); }, 20s)) << "the confirmation posts the cancel";
    const auto vecPosted = fnPosted();
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(vecPosted[0].method, "POST");
    const CKtvObject body = KtvJsonParse(vecPosted[0].body.c_str());
    CKtvVariant bonus;
    EXPECT_TRUE(body.GetParameter("bonusid", bonus) && bonus.GetType() != CKtvVariant::Type::NONE &&
                bonus.AsInt() == 5)
        << "the active bonus's id";
    // The answer is handled once it has come: the button stays disabled after an "ok", and no box follows.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(fnEnabled()) << "an ok leaves the button disabled";
    EXPECT_FALSE(spBox->IsShown()) << "an ok shows no error box";
    EXPECT_EQ(fnPosted().size(), 1u);
}

// Player 39: the playthrough-bonus page's showings (client/tests/support/README.md).
constexpr size_t BONUS_USER_INDEX = 38;

TEST(PlaythroughBonusPageSandbox, EachShowingAsksTheServerForTheBonusesOnce)
{
    ClientRun run(BONUS_USER_INDEX, "play-bonus-shows");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(BONUS_USER_INDEX).jid;
    const auto fnAsked = [&] { return control.GameRequests({{"from", strJid}, {"action", "getbonuses"}}).size(); };
    const std::string strPage = "lobbyPlaythroughBonusPage";
    // This player's active bonus, with a larger total reward once the page has been closed, so that the page's
    // text tells which answer it shows.
    const std::string strOwner = "play-bonus-shows";
    const auto fnAnswerWith = [&](const char* pszSteps) {
        control.RemoveGameRules(strOwner);
        control.AddGameRules(R"([{"owner": ")" + strOwner + R"(", "action": "getbonuses", "from": ")" + strJid +
                             R"(", "answers": [{"json": {"tags": ["getbonuses", "ok"], "payLoad": {"bonuses": [[5, 0,
                             "Active", )" + pszSteps + R"(, 4102444800, 0, 0, "active", 0, 0, 0, 0]]}}}]}])");
    };
    fnAnswerWith("[[100, 10], [200, 20]]");
    const std::string strReward = "lobbyPlaythroughBonusPageTextTotalReward";
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s));
        // The login asks on its own (the tables and the dashboard's tile): the page's showings count from there.
        const size_t nBefore = fnAsked();
        ASSERT_TRUE(OpenFromTheSlideMenu(client, "Play bonus", strPage)) << "the slide menu's row shows the page";
        // The menu's cover takes every click until it has slid away.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*client.spLobby, ids::MAIN_SLIDE_MENU); }, 10s));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return fnAsked() > nBefore; })) << "the showing asks for the bonuses";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "lobbyPlaythroughBonusPageContainerActiveBonus"); }))
            << "the page shows the answer's active bonus";
        const size_t nFirst = fnAsked();
        const std::string strFirstReward = TextOn(pMain, strReward);
        const ClientRun::FnFind close = ClientRun::ById("lobbyPlaythroughBonusPageButtonClose");
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, close)));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, close));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, strPage); })) << "the close button hides it";
        EXPECT_EQ(fnAsked(), nFirst) << "a hidden page asks for nothing";
        fnAnswerWith("[[100, 10], [200, 20], [300, 40]]");
        ASSERT_TRUE(OpenFromTheSlideMenu(client, "Play bonus", strPage));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return fnAsked() == nFirst + 1; }))
            << "the second showing asks once: " << fnAsked() - nFirst;
        // Once the page shows the second answer, it has asked all it will for this showing.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TextOn(pMain, strReward) != strFirstReward; }))
            << "the page shows the second answer: " << TextOn(pMain, strReward);
        EXPECT_EQ(fnAsked(), nFirst + 1);
        CancelTheActiveBonus(client, control, strOwner);
    });
    control.RemoveHttpRoutes(strOwner);
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace ticketsviewtest
