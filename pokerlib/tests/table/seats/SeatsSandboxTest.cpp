// A real table module seated at a scripted table of the sandbox's table engine, its messages coming over the
// client's own connection: the seats fill with the players' aliases and stacks from the engine's hand messages, an
// empty seat stays empty, a player who folds shows folded, and the hero folded by the engine for letting the turn
// run out shows sitting out with the sit-out icon.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/hud/CKtvPokerTableHUDService.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerHUDElements.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatIndicators.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateFolded.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateInPlay.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateNoPlayer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateSittingOut.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/support/CTableSandboxSuite.h"
#include "pokerlib/tests/table/hud/support/CHudServiceFixture.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr int SEATS = 9;
constexpr int HERO_SEAT = 4;
constexpr int EMPTY_SEAT = 8;
constexpr long long SMALL_BLIND = 50, BIG_BLIND = 100;

// The scripted players by seat (the hero's name is its user name); seat 8 stays empty.
const std::map<int, std::pair<std::string, long long>> PLAYERS = {
    {0, {"Alva", 10000}}, {1, {"Brisk", 12000}}, {2, {"Corvin", 9000}}, {3, {"Dagny", 15000}},
    {4, {"", 20000}},     {5, {"Elke", 8000}},   {6, {"Fenna", 11000}}, {7, {"Gorm", 7000}}};

// The statistics row of every seat: the standard mark, the three advanced figures, the notes, edit and tag icons.
constexpr const char* HUD_ROW = R"({"type": "group", "id": "tablePlayerPos%dHUDElements", "visible": false,
    "tag": {"configurationId": "hudRowConfig"}, "children": [
        {"type": "group", "children": [{"type": "image"}, {"type": "image"}]},
        {"type": "group", "children": [{"type": "group", "children": [{"type": "text"}]},
                                       {"type": "group", "children": [{"type": "text"}]},
                                       {"type": "group", "children": [{"type": "text"}]}]},
        {"type": "image"}, {"type": "image"}, {"type": "image"}]},)";

// Nine seats, each a fadeable group holding its plate, alias, balance and sit-out icon, and its statistics row (made
// only where a HUD service runs).
std::string SeatedTable()
{
    std::string strSeats, strEntries;
    for (int n = 0; n < SEATS; ++n) {
        strSeats += ktvpokertest::CTableSandboxSuite::SeatGroup(n);
        std::string strRow = HUD_ROW;
        strRow.replace(strRow.find("%d"), 2, std::to_string(n));
        strSeats += strRow;
        strEntries += std::string(n ? "," : "") + "[{}, {}]";
    }
    const std::string strHudConfig =
        R"("hudRowConfig": {"childrenPatterns": [{}, {"containerHUDStandard": "0",
            "imageStandardHUDIndicator": "0/0", "imageStandardHUDBackground": "0/1", "containerHUDAdvanced": "1",
            "itemsAdvancedHUD": ["1/0", "1/1", "1/2"], "textAdvancedHudItem": "0", "imageNotes": "2",
            "imageEdit": "3", "imageTag": "4"}], "playersConfig": {"9": [)" + strEntries + "]}},";
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152}, )" + strHudConfig + R"(
        "variables": {"playerCommonConfig": {"avatar": true, "childrenPatterns": {"fadeableGroup": "0",
                          "playerPlateImage": "0/0", "aliasText": "0/1", "balanceText": "0/2",
                          "sitoutIndicatorImage": "0/3"}},
                      "playerSeatConfig": {"9": []}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strSeats + R"({"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}]})";
}

class SeatsSandboxTest : public ktvpokertest::CTableSandboxSuite {
protected:
    using Seat = CKtvPokerTablePlayerContainer;

    SeatsSandboxTest() : CTableSandboxSuite(SeatedTable()) {}
    void SetUp() override
    {
        // Each test plays a table of its own: tests run side by side on one sandbox.
        static const std::map<std::string, int> s_mapTables = {
            {"TheSeatsShowTheEnginesPlayersAndTheirFoldsAndSittingOut", 11301},
            {"TheSeatsHUDRowsShowTheFiguresTheSandboxAnswersForTheTable", 11302}};
        m_nTable = s_mapTables.at(TestName());
        StartSession("seats-" + TestName());
    }
    void TearDown() override
    {
        CTableSandboxSuite::TearDown();
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow()) {
            if (m_bHud)
                pRoot->UnregisterWindowMessageCallback(m_spHud);
        }
        if (m_bHud) {
            m_spHud->DestroyService();
            CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        }
    }
    // The HUD service over the session's connection, found by the seats the table makes from now on.
    void StartHudService()
    {
        m_spDatabase = std::make_shared<ktvpokertest::CHudTestDatabase>(m_session.m_db.Shared(), false);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        ASSERT_TRUE(m_spHud->InitializeService(ktvpokertest::HudConfiguration()));
        ASSERT_TRUE(m_spHud->StartService());
        m_bHud = true;
        m_spHud->SetHUDUIMode(IKtvPokerTableHUDService::HUD_UI_MODE_2);
        IKtvPokerTableHUDService* pHud = m_spHud.get();
        CKtvPokerLibApplicationFactory::SetServiceQuery([pHud](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTableHUDService::IID) != 0)
                return false;
            *ppService = pHud;
            return true;
        });
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spHud);
    }
    std::string HeroName() const { return m_session.m_state.users.at(0).username; }
    std::string Name(int nSeat) const
    {
        return nSeat == HERO_SEAT ? HeroName() : PLAYERS.at(nSeat).first;
    }
    // Dealer at seat 0: the blinds at 1 and 2, seat 3 folds first, then the hero's turn runs out, and everybody
    // else folds to the big blind.
    std::string Script() const
    {
        std::string strPlayers;
        for (const auto& [nSeat, player] : PLAYERS) {
            strPlayers += (strPlayers.empty() ? "" : ",") + std::string(R"({"seat":)") + std::to_string(nSeat) +
                          R"(,"stack":)" + std::to_string(player.second) +
                          (nSeat == 0 ? R"(,"hud":{"vpip":23.5,"pfr":18,"3bet":4.2})" : "") +
                          (nSeat == HERO_SEAT ? R"(,"hero":true})"
                                              : R"(,"avatar":)" + std::to_string(nSeat + 1) + R"(,"name":")" +
                                                    player.first + R"("})");
        }
        SCashScript script;
        script.nTable = m_nTable;
        script.nHeroSeat = HERO_SEAT;
        script.strPlayers = strPlayers;
        script.llHeroTimeoutMs = 300;
        script.llSmallBlind = SMALL_BLIND;
        script.llBigBlind = BIG_BLIND;
        script.strHands = R"({"dealer":0,"pre":["3:fold","4:hero","5:fold","6:fold","7:fold","0:fold","1:fold"],)"
                          R"("flop":[],"turn":[],"river":[],"pause":["hero:pre","end"]})";
        return CashScript(script);
    }
    std::string Instance() const { return CTableSandboxSuite::Instance(m_nTable); }
    Parameters CashTable() const { return CTableSandboxSuite::CashTable(m_nTable); }
    // True once the check holds for the table's seats under its stage lock; false when the time ran out first.
    bool WaitForSeats(const std::function<bool(CTestPokerTable&, std::string&)>& fnCheck, std::string& strWhy,
                      std::chrono::milliseconds timeout = 30s)
    {
        return WaitForTable([&](CTestPokerTable& table, libzarn::CStage&, std::string& why) { return fnCheck(table, why); },
                            strWhy, timeout);
    }
    // The seat that shows the player's alias, with its texts and state checked against what the engine sent.
    template <typename State>
    static bool SeatShows(CTestPokerTable& table, const std::string& strName, long long llBalance, std::string& strWhy)
    {
        std::shared_ptr<Seat> spSeat;
        if (!table.GetPlayerContainer(TKtvString<char>(strName), spSeat) || !spSeat) {
            strWhy = "no seat shows " + strName;
            return false;
        }
        const Seat::__SPlayerDisplayObjectsSet__* pObjects = spSeat->GetCurrentObjectsSet();
        const std::string strBalance =
            table.FormatMoney(llBalance, MONEY_FORMAT_LONG, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED).c_str();
        if (!pObjects || !pObjects->m_spAliasText || pObjects->m_spAliasText->GetText() != strName.c_str() ||
            !pObjects->m_spBalanceText || pObjects->m_spBalanceText->GetText() != strBalance.c_str() ||
            spSeat->GetBalanceValue() != llBalance) {
            strWhy = strName + ": the alias or the balance " + std::to_string(llBalance) + " is not shown";
            return false;
        }
        if (!dynamic_cast<State*>(spSeat->GetCurrentState())) {
            strWhy = strName + ": not in the expected state";
            return false;
        }
        const bool bSittingOut = std::is_same_v<State, CKtvPokerTablePlayerStateSittingOut>;
        if (!pObjects->m_spSitOutIcon || pObjects->m_spSitOutIcon->GetVisible() != bSittingOut) {
            strWhy = strName + ": the sit-out icon is wrong";
            return false;
        }
        return true;
    }
    // Every seat without one of the players' aliases shows no player.
    static bool OthersEmpty(CTestPokerTable& table, std::string& strWhy)
    {
        for (int n = 0; n < SEATS; ++n) {
            std::shared_ptr<Seat> spSeat;
            if (!table.GetPlayerContainer(n, spSeat) || !spSeat) {
                strWhy = "seat " + std::to_string(n) + " is missing";
                return false;
            }
            if (!spSeat->GetPlayerAlias().empty())
                continue;
            if (!dynamic_cast<CKtvPokerTablePlayerStateNoPlayer*>(spSeat->GetCurrentState())) {
                strWhy = "a seat without a player does not show it empty";
                return false;
            }
        }
        return true;
    }

    int m_nTable = 0;
    std::shared_ptr<ktvpokertest::CHudTestDatabase> m_spDatabase;
    std::shared_ptr<CKtvPokerTableHUDService> m_spHud = std::make_shared<CKtvPokerTableHUDService>();
    bool m_bHud = false;
};

TEST_F(SeatsSandboxTest, TheSeatsShowTheEnginesPlayersAndTheirFoldsAndSittingOut)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    ASSERT_EQ(m_harness.Open(CashTable()), 0);
    m_spBridge->Attach(m_harness.Table(), Instance());
    ASSERT_TRUE(m_harness.WaitLoaded());

    // The hero's turn before the flop: the blinds are in, seat 3 folded.
    const ktvsandbox::SSandboxTableState atTurn = m_session.m_control.TableState(strId, "pause:hero:pre", 40s);
    ASSERT_EQ(atTurn.waiting, "pause:hero:pre") << atTurn.json;
    std::string strWhy;
    EXPECT_TRUE(WaitForSeats(
        [&](CTestPokerTable& table, std::string& why) {
            for (const auto& [nSeat, player] : PLAYERS) {
                const long long llBalance =
                    player.second - (nSeat == 1 ? SMALL_BLIND : 0) - (nSeat == 2 ? BIG_BLIND : 0);
                const bool bShown = nSeat == 3 ? SeatShows<CKtvPokerTablePlayerStateFolded>(table, Name(nSeat),
                                                                                             llBalance, why)
                                               : SeatShows<CKtvPokerTablePlayerStateInPlay>(table, Name(nSeat),
                                                                                            llBalance, why);
                if (!bShown)
                    return false;
            }
            return OthersEmpty(table, why);
        },
        strWhy))
        << strWhy;

    // The turn runs out: the engine folds the hero and sits him out; the others fold to the big blind.
    m_session.m_control.ContinueTable(strId, "hero:pre");
    const ktvsandbox::SSandboxTableState atEnd = m_session.m_control.TableState(strId, "pause:end", 40s);
    ASSERT_EQ(atEnd.waiting, "pause:end") << atEnd.json;
    EXPECT_TRUE(atEnd.errorKinds.empty()) << atEnd.json;
    EXPECT_TRUE(WaitForSeats(
        [&](CTestPokerTable& table, std::string& why) {
            return SeatShows<CKtvPokerTablePlayerStateSittingOut>(table, HeroName(), PLAYERS.at(HERO_SEAT).second,
                                                                   why) &&
                   SeatShows<CKtvPokerTablePlayerStateFolded>(table, Name(5), PLAYERS.at(5).second, why) &&
                   SeatShows<CKtvPokerTablePlayerStateFolded>(table, Name(3), PLAYERS.at(3).second, why) &&
                   OthersEmpty(table, why);
        },
        strWhy))
        << strWhy;
    std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
    ASSERT_TRUE(spTable);
    std::shared_ptr<Seat> spEmpty;
    spTable->MainStage()->Lock();
    for (int n = 0; n < SEATS; ++n) {
        std::shared_ptr<Seat> spSeat;
        if (spTable->GetPlayerContainer(n, spSeat) && spSeat && spSeat->GetPlayerAlias().empty())
            spEmpty = spSeat;
    }
    spTable->MainStage()->Unlock();
    EXPECT_TRUE(spEmpty) << "seat " << EMPTY_SEAT << " of the engine's table has no player";
}

// The table's subscription goes to the HUD; the engine answers the figures of the players seated there, and each
// seat's row shows its player's: the scripted figures as whole numbers, a player without figures a dash.
TEST_F(SeatsSandboxTest, TheSeatsHUDRowsShowTheFiguresTheSandboxAnswersForTheTable)
{
    StartHudService();
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    ASSERT_EQ(m_harness.Open(CashTable()), 0);
    m_spBridge->Attach(m_harness.Table(), Instance());
    ASSERT_TRUE(m_harness.WaitLoaded());
    ASSERT_EQ(m_session.m_control.TableState(strId, "pause:hero:pre", 40s).waiting, "pause:hero:pre");
    std::string strWhy;
    ASSERT_TRUE(WaitForSeats(
        [&](CTestPokerTable& table, std::string& why) {
            return SeatShows<CKtvPokerTablePlayerStateInPlay>(table, Name(0), PLAYERS.at(0).second, why);
        },
        strWhy))
        << strWhy;
    // The table subscribed itself at the hand's start: the players in the hand, the cash table's game type.
    const auto vecSent = m_session.m_control.GameRequests(
        {{"from", m_session.MasterJid()}, {"to", "hud"}, {"action", "subscribeToTable"}}, 1, 10s);
    ASSERT_EQ(vecSent.size(), 1u);
    const std::string strTable = std::to_string(m_nTable);
    EXPECT_NE(vecSent[0].body.find(R"("gameType":"cashTexas","tid":)" + strTable + "}"), std::string::npos)
        << vecSent[0].body;
    // Seats in play when the table handles the hand's start; seat 3 folds first, and on a busy machine its fold may
    // already be in the state by then, so its name may be missing.
    for (const auto& [nSeat, player] : PLAYERS) {
        if (nSeat != 3) {
            EXPECT_NE(vecSent[0].body.find("\"" + Name(nSeat) + "\""), std::string::npos) << Name(nSeat);
        }
    }
    // Row of the player: its three advanced figures, once shown.
    auto figures = [](CTestPokerTable& table, const std::string& strName, std::string& why) {
        std::shared_ptr<Seat> spSeat;
        const CKtvPokerTablePlayerHUDElements* pRow = nullptr;
        if (table.GetPlayerContainer(TKtvString<char>(strName), spSeat) && spSeat && spSeat->GetIndicators())
            pRow = spSeat->GetIndicators()->GetHUDRow();
        if (!pRow || !pRow->GetVisible() || !pRow->GetCurrentSet() ||
            pRow->GetCurrentSet()->m_vecAdvancedItems.size() != 3) {
            why = strName + ": no statistics row shown";
            return std::string();
        }
        std::string strFigures;
        for (const auto& item : pRow->GetCurrentSet()->m_vecAdvancedItems)
            strFigures += std::string(item.second ? item.second->GetText().c_str() : "?") + " ";
        return strFigures;
    };
    EXPECT_TRUE(WaitForSeats(
        [&](CTestPokerTable& table, std::string& why) {
            const std::string strFirst = figures(table, Name(0), why), strSecond = figures(table, Name(1), why);
            why += " [" + strFirst + "|" + strSecond + "]";
            return strFirst == "23 18 4 " && strSecond == "- - - ";
        },
        strWhy))
        << strWhy;
    IKtvPokerTableHUDService::SPlayerStats stats;
    ASSERT_TRUE(m_spHud->GetPlayerStats(m_nTable, Name(0).c_str(), false, stats));
    EXPECT_EQ(stats.uHands, 1u) << "the hands dealt at the table so far";
    EXPECT_FALSE(m_spHud->GetPlayerStats(m_nTable, "Stranger", false, stats)) << "nobody of that name sits there";
    EXPECT_TRUE(m_spHud->IsSubscribedToTable(m_nTable));
}

} // namespace
