// The daily specials at a cash table of the whole client, run in this process against the sandbox: the status
// service's schedule makes today's event (the happy hour at the engine's cash game) active, the table the lobby's
// Play opens registers for the event's leader, the provider asks the leaderboard service for the event's weekly
// standings, and the table shows their leader on its leader label and marks that player's seat alone. A schedule
// the service sends again, with the event an hour ahead, brings the bundle's nudge to the open table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "client/tables/CCashGameTable.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/SandboxCashTableScripts.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace tabledailyspecialstest {

namespace {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;

// Player 81: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 80;
constexpr int GAME = 8101;
constexpr int TABLE = 81017;
constexpr const char* TABLE_NAME = "Aspen";
constexpr const char* LABEL = CCashGameTable::DAILY_SPECIALS_LABEL_CONTAINER;
constexpr const char* NUDGE = "notificationNudgeCtrl";

// The leaderboard id of the event's week as the operator names it: the bundle's prefix of event 1, then the ISO
// year and week of the UTC date of the moment (the week's Thursday decides the year).
std::string WeeklyLeaderboardId(int64_t nMoment)
{
    using namespace std::chrono;
    const sys_days day = floor<days>(sys_seconds(seconds(nMoment)));
    const sys_days thursday = day - days(weekday(day).iso_encoding() - 1) + days(3);
    const year isoYear = year_month_day(thursday).year();
    const long nWeek = (thursday - sys_days(isoYear / January / 1)).count() / 7 + 1;
    char szWeek[32];
    std::snprintf(szWeek, sizeof(szWeek), "%04d%02d", static_cast<int>(isoYear), static_cast<int>(nWeek));
    return std::string("dailySpecials1-") + szWeek;
}

// This week and the next as the status service answers "getdailyspecials": every day event 1 (the happy hour) at
// the engine's cash game, from nStart for an hour and ten minutes.
std::string Schedule(int64_t nStart)
{
    const std::string strDay = R"({"id":1,"tableType":0,"games":[)" + std::to_string(GAME) +
                               R"(],"gameTags":[],"start":)" + std::to_string(nStart) + R"(,"end":)" +
                               std::to_string(nStart + 4200) + "}";
    std::string strWeek = "[";
    for (int n = 0; n < 7; ++n)
        strWeek += (n ? "," : "") + strDay;
    strWeek += "]";
    return R"({"tags":["getdailyspecials","ok"],"payLoad":{"events":[)" + strWeek + "," + strWeek + "]}}";
}

std::string ScheduleRule(const std::string& strOwner, const std::string& strJid, int64_t nStart)
{
    return R"([{"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"from":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"action":"getdailyspecials","answers":[{"json":)" +
           Schedule(nStart) + "}]}]";
}

// The leaderboard service's standings of the event's week for the player: Alva (seat 0) leads Bruno (seat 2).
std::string StandingsSeed(const std::string& strPlayer, const std::string& strBoard)
{
    return R"({"playerid":)" + ktvsandbox::CSandboxControl::Quote(strPlayer) + R"(,"leaderboards":[],"details":{)" +
           ktvsandbox::CSandboxControl::Quote(strBoard) + R"(:{"leaderboard":{"id":)" +
           ktvsandbox::CSandboxControl::Quote(strBoard) +
           R"(,"updated":1,"unit":"points","players":[{"alias":"Alva","amount":500},)"
           R"({"alias":"Bruno","amount":120}]},)"
           R"("points":0,"position":0}}})";
}

bool DailySpecialsActive()
{
    ktvpokerlib::IPromotionsHelperService* pService =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    ktvpokerlib::IPromotionProviderItem* pItem =
        pService ? pService->GetPromotionProviderItemById("dailyspecials", false) : nullptr;
    return pItem && pItem->IsPromotionProviderItemActive(nullptr);
}

// Whether the seat of that player shows the leader's mark, read under the lock of the game stage, which holds the
// seats (the table writes their players under it).
bool SeatMarked(const Player::Table& spTable, const std::string& strAlias)
{
    libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
    if (!pGame)
        return false;
    pGame->Lock();
    std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer> spSeat;
    bool bMarked = false;
    if (spTable->GetPlayerContainer(TKtvString<char>(strAlias.c_str()), spSeat) && spSeat && spSeat->GetIndicators()) {
        const std::shared_ptr<libzarn::CImage>& spMark = spSeat->GetIndicators()->GetLeaderIndicator();
        bMarked = spMark && spMark->GetVisible();
    }
    pGame->Unlock();
    return bMarked;
}

// The player's run: today's event running since ten minutes ago (the schedule's rule), the engine's cash table of
// its game started for the player.
class CTableDailySpecialsRun {
public:
    explicit CTableDailySpecialsRun(const std::string& strName)
        : m_run(USER_INDEX, strName), m_nStart(static_cast<int64_t>(std::time(nullptr)) - 600),
          m_strRulesOwner(strName + "-" + std::to_string(getpid())), m_strTablesOwner(strName)
    {
        Control().AddGameRules(ScheduleRule(m_strRulesOwner, m_run.Jid(), m_nStart));
        // The table is every run's, so that a run killed at its time-out leaves none the next cannot replace.
        Control().StopTables(m_strTablesOwner);
        m_bTable = !Control()
                        .StartTable(ktvclienttest::WaitingCashTableScript(m_strTablesOwner, m_run.Jid(), GAME, TABLE,
                                                                          19, TABLE_NAME))
                        .empty();
    }
    ~CTableDailySpecialsRun()
    {
        Control().StopTables(m_strTablesOwner);
        Control().RemoveGameRules(m_strRulesOwner);
    }

    // Logs in, waits for today's event to run and opens its table by the lobby's Play, then drives it.
    int Run(const std::function<void(const ClientRun::SClient&, Player&, const Player::Table&)>& fnDrive)
    {
        if (!m_bTable)
            return -1;
        return m_run.Run([&](const ClientRun::SClient& client) {
            Player player(client, Control(), m_run.Jid());
            ASSERT_TRUE(player.ShowCashGames({TABLE_NAME})) << "the lobby lists the engine's cash game";
            // Today's event waits for its game in the cash games list, then runs.
            ASSERT_TRUE(ClientRun::WaitUntil(DailySpecialsActive)) << m_run.LogTail();
            ASSERT_TRUE(player.ChooseCashGame(TABLE_NAME, "$0.05/$0.10"));
            ASSERT_TRUE(player.PressPlay(GAME)) << "Play opens the table\n" << m_run.LogTail();
            const Player::Table spTable = Player::CashTables(GAME).front();
            ASSERT_NE(Player::LayoutOf(spTable), nullptr);
            fnDrive(client, player, spTable);
        });
    }

    ktvsandbox::CSandboxControl& Control() { return m_run.Control(); }
    CPromotionsWindowRun& Client() { return m_run; }
    std::string PlayerName() { return m_run.Client().State().users.at(USER_INDEX).username; }
    int64_t Start() const { return m_nStart; }

private:
    CPromotionsWindowRun m_run;
    int64_t m_nStart;
    std::string m_strRulesOwner;
    std::string m_strTablesOwner;
    bool m_bTable = false;
};

TEST(TableDailySpecialsSandbox, TheCashTableOfTodaysEventShowsTheWeeksLeaderOnItsLabelAndMarksTheLeadersSeat)
{
    CTableDailySpecialsRun run("table-daily-specials");
    ktvsandbox::CSandboxControl& control = run.Control();
    control.Call("POST", "/_sandbox/leaderboards/seed",
                 StandingsSeed(run.PlayerName(), WeeklyLeaderboardId(run.Start())));
    const int nResult = run.Run([&](const ClientRun::SClient&, Player&, const Player::Table& spTable) {
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        // The table's registration subscribes the provider to the week's standings, which the service answers.
        EXPECT_FALSE(control.HttpRequests({{"method", "POST"}, {"path", "/poker/leaderboard/get"}}, 1, 30s).empty())
            << "the event's standings are asked for\n" << run.Client().LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, LABEL); }, 30s))
            << "the leader label shows\n" << run.Client().LogTail();
        const std::string strLabel = Player::TextOf(pLayout, std::string(LABEL) + "Text");
        EXPECT_EQ(strLabel.rfind("Alva - ", 0), 0u) << strLabel;
        EXPECT_NE(strLabel.find(" BB"), std::string::npos) << strLabel;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return SeatMarked(spTable, "Alva"); }))
            << "the leader's seat is marked";
        EXPECT_FALSE(SeatMarked(spTable, "Bruno")) << "another player's seat is not";
    });
    control.Call("POST", "/_sandbox/leaderboards/seed", R"({"playerid":)" +
                                                            ktvsandbox::CSandboxControl::Quote(run.PlayerName()) +
                                                            R"(,"leaderboards":[]})");
    EXPECT_EQ(0, nResult);
}

TEST(TableDailySpecialsSandbox, ANewScheduleWhoseEventStartsInAnHourShowsItsNudgeAtTheOpenTable)
{
    CTableDailySpecialsRun run("table-daily-specials-nudge");
    const int nResult = run.Run([&](const ClientRun::SClient&, Player&, const Player::Table& spTable) {
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        EXPECT_FALSE(Player::Shown(pLayout, NUDGE)) << "no nudge is due while the event runs";
        // The service sends the week again: today's event now starts in an hour and a quarter of a minute, so the
        // bundle's nudge an hour ahead of the start is due in a quarter of a minute.
        run.Client().Push("status", Schedule(static_cast<int64_t>(std::time(nullptr)) + 3615));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, NUDGE); }, 90s))
            << "the nudge shows at the table\n" << run.Client().LogTail();
        const std::string strText = Player::TextOf(pLayout, std::string(NUDGE) + "TextObj");
        EXPECT_EQ(strText.rfind("Today's daily special starts at ", 0), 0u) << strText;
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace tabledailyspecialstest
