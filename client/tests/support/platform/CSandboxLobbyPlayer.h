#pragma once
// A player at the client that CSandboxClientViewsRun runs, acting only through the windows' pointer at the objects
// their stages show: the lobby's cash list and Play, a cash table's buy-in, its action panel and its leave; and what
// the sandbox recorded of the player's requests and of the world's table the player opened.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/support/platform/CSandboxTableRecord.h"
#include "framework/base/TRect.h"
#include "sandbox/support/CSandboxControl.h"

namespace ktvpokerlib {
class CKtvPokerTableBase;
class CKtvPokerTablePlayerActionUI;
} // namespace ktvpokerlib

namespace ktvclienttest {

class CSandboxLobbyPlayer : public CSandboxStagePointer {
public:
    using Table = std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>;

    CSandboxLobbyPlayer(const CSandboxClientViewsRun::SClient& client, ktvsandbox::CSandboxControl& control,
                        std::string strJid);

    bool WaitLoggedIn();
    // The main menu's cash games entry, until the list shows each of the names.
    bool ShowCashGames(const std::vector<std::string>& vecNames);
    // The texts the cash list shows, depth first.
    std::vector<std::string> CashListTexts() const;
    // The game's row until the panel shows its stakes and Play.
    bool ChooseCashGame(const std::string& strName, const std::string& strStakes);
    // The cash page's Play, or the given page's (given again only while no join was sent): true once a table of
    // the game is open.
    bool PressPlay(int nGame, const std::string& strButton = "lobbyCashGamesPlaySubPageButtonPlay");
    bool OpenCashGame(const std::string& strName, const std::string& strStakes, int nGame);
    // The open table's buy-in popup once it shows its limits, its Buy in clicked nClicks times in one go: true once
    // the popup has gone.
    bool BuyIn(int nClicks = 1);
    // The hero's next turn through the action panel (check, else call up to the limit, else fold), the button
    // clicked nClicks times in one go once it has shown long enough to take a click: the button's id, or "" when
    // no turn came before fnStop held or the time ran out. Returns once the game service has the action. The turn
    // it answered last, still shown while its answer is on the way, is not taken for the next one.
    std::string PlayTurn(long long llCallLimit, const std::function<bool()>& fnStop, int nClicks = 1);
    // The table's leave, its panel's "Leave table" and the question's OK: true once the table has closed.
    bool Leave();
    // The sit-and-go page's tab, the queue's row (its buy-in shown) and Play, the buy-in popup's table-count button
    // (until the popup shows the total) and its Play: true once that many tables of the queue are open.
    bool RegisterSitAndGos(const std::string& strTab, const std::string& strBuyIn, const std::string& strTotal,
                           int nQueue, int nTables);
    // The hero's turns that the tables show now, each taken by the policy of PlayTurn, all clicked once they have
    // shown long enough; the clicks the panels took, once the game service has as many more actions (or the time
    // ran out), with the earlier calls' clicks whose decisions came late since. A table still showing the turn it
    // was last clicked at (the same hand, not hidden since, its answer on the way) is left for a later call.
    size_t PlayTurnsAt(const std::vector<Table>& vecTables, long long llCallLimit);
    // The clicks of PlayTurnsAt whose decisions had not come when it returned: waits up to that long for them, and
    // gives how many have come since (each counted once; those still undecided stay for a later call).
    size_t LateClicksDecided(std::chrono::milliseconds wait);
    bool AnyLateClick() const { return !m_vecLateClicks.empty(); }
    const std::vector<Table>& SitAndGoTables() const { return m_vecSitAndGos; }
    // The button the policy of PlayTurn takes at the table's turn shown now, "" while it shows none.
    std::string TurnShownAt(const Table& spTable, long long llCallLimit);
    // The table's main menu, its "Arrange tables", the tiling popup's cell of a grid of nColumns x nRows and its
    // "Fit to grid": true once the popup has gone.
    static bool ArrangeTables(const Table& spTable, int nColumns, int nRows);
    // The table window's frame on the screen (its position and its size), empty while it has no window.
    static std::optional<libzarn::TRect<int>> WindowFrame(const Table& spTable);
    // The hand number the table shows.
    static std::string HandNumberShown(const Table& spTable);

    // The hero's actions (fold, check, call, bet, all-in) the game service received.
    size_t HeroActions() const;
    std::vector<ktvsandbox::SSandboxRecord> Requests(const std::string& strAction) const;
    // The full address the hero's requests come from ("" before any).
    std::string HeroAddress() const;
    // The engine's id of the world's table of the game that the hero opened last ("" when none).
    std::string WorldTable(int nGame) const;
    CSandboxTableRecord TableRecord(const std::string& strTableId) const;

    libzarn::IStage* LobbyStage() const { return m_client.pMainStage; }
    libzarn::IStage* TableLayout() const;
    libzarn::IStage* TableModal() const;
    // The open tables of the cash game whose stages are made.
    static std::vector<Table> CashTables(int nGame);
    static std::vector<Table> SitAndGoTables(int nQueue);
    // The open replayers of the hand, with their windows.
    static std::vector<Table> ReplayerTables(uint64_t uHandId);
    static libzarn::IStage* ModalOf(const Table& spTable);
    static libzarn::IStage* LayoutOf(const Table& spTable);
    // The engine's ids of the world's tables of the game, in the order they opened.
    std::vector<std::string> WorldTables(int nGame) const;

private:
    // The action button the policy takes at the turn shown, "" while the panel shows none.
    std::string Choice(long long llCallLimit) const;

    CSandboxClientViewsRun::SClient m_client;
    ktvsandbox::CSandboxControl& m_control;
    std::string m_strJid;
    // A turn answered at a table: its panel keeps showing it until the server's answer reaches the table, and a
    // click then is no new action (the panel answers a turn once). The panel's decisions before the click tell
    // when the panel took it.
    struct SAnsweredTurn {
        std::string strHand;
        std::chrono::steady_clock::time_point tpAnswered;
        int32_t nDecisionsBefore = 0;
    };
    // A click at a table's turn whose decision the panel had not posted within PlayTurnsAt's wait.
    struct SLateClick {
        std::weak_ptr<ktvpokerlib::CKtvPokerTableBase> wpTable;
        libzarn::IStage* pLayout = nullptr;
        std::string strHand;
        int32_t nDecisionsBefore = 0;
    };
    bool StillAnswered(const Table& spTable, libzarn::IStage* pLayout, const std::string& strHand) const;
    // Counts the late clicks whose decisions have come (their turns answered) and forgets those of closed tables.
    size_t SettleLateClicks();
    static std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerActionUI> ActionPanel(const Table& spTable);
    static int32_t DecisionsPosted(const Table& spTable);

    Table m_spTable;
    std::vector<Table> m_vecSitAndGos;
    std::map<libzarn::IStage*, SAnsweredTurn> m_mapAnswered;
    std::vector<SLateClick> m_vecLateClicks;
};

} // namespace ktvclienttest
