// A real table module seated at a scripted table of the sandbox's table engine, its messages coming over the
// client's own connection: the seats fill with the players' aliases and stacks from the engine's hand messages, an
// empty seat stays empty, a player who folds shows folded, and the hero folded by the engine for letting the turn
// run out shows sitting out with the sit-out icon.

#include <gtest/gtest.h>

#include <chrono>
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
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateFolded.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateInPlay.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateNoPlayer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerStateSittingOut.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr int CASH_GAME = 11301;
constexpr int TABLE_ID = 11301;
const char* const INSTANCE = "cg0b1301";
constexpr int SEATS = 9;
constexpr int HERO_SEAT = 4;
constexpr int EMPTY_SEAT = 8;
constexpr long long SMALL_BLIND = 50, BIG_BLIND = 100;

// The scripted players by seat (the hero's name is its user name); seat 8 stays empty.
const std::map<int, std::pair<std::string, long long>> PLAYERS = {
    {0, {"Alva", 10000}}, {1, {"Brisk", 12000}}, {2, {"Corvin", 9000}}, {3, {"Dagny", 15000}},
    {4, {"", 20000}},     {5, {"Elke", 8000}},   {6, {"Fenna", 11000}}, {7, {"Gorm", 7000}}};

// Nine seats, each a fadeable group holding its plate, alias, balance and sit-out icon.
std::string SeatedTable()
{
    std::string strSeats;
    for (int n = 0; n < SEATS; ++n)
        strSeats += R"({"type": "group", "id": "tablePlayerPos)" + std::to_string(n) + R"(", "children": [
            {"type": "group", "children": [{"type": "image"}, {"type": "text"}, {"type": "text"},
                                           {"type": "image", "visible": false}]}]},)";
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true, "childrenPatterns": {"fadeableGroup": "0",
                          "playerPlateImage": "0/0", "aliasText": "0/1", "balanceText": "0/2",
                          "sitoutIndicatorImage": "0/3"}},
                      "playerSeatConfig": {"9": []}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strSeats + R"({"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}]})";
}

// Hands the messages the connection received for one table instance to that table, as the tables manager routes
// them: hand messages by the instance their "p" names first, the others by their "instance".
class CTableMessageBridge : public libzarn::IWindowMessageCallback {
public:
    void Attach(const std::shared_ptr<CTestPokerTable>& spTable)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wpTable = spTable;
    }
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        if (pSender || nId != ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED)
            return MESSAGE_PASSED_ON;
        const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr();
        const CKtvVariant* pData = spRecord ? dbread::Find(*spRecord, "data") : nullptr;
        const CKtvVariant* pPayload = dbread::IsMap(pData) ? dbread::Find(*pData, "payLoad") : nullptr;
        if (!dbread::IsMap(pPayload))
            return MESSAGE_PASSED_ON;
        const CKtvVariant* pP = dbread::Find(*pPayload, "p");
        const CKtvVariant* pInstance = dbread::IsVector(pP) ? dbread::At(*pP, 0) : dbread::Find(*pPayload, "instance");
        if (dbread::String(pInstance) != INSTANCE)
            return MESSAGE_PASSED_ON;
        std::shared_ptr<CTestPokerTable> spTable;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            spTable = m_wpTable.lock();
        }
        if (spTable)
            spTable->PushServerMessage(CKtvObject(&pData->AsMap()));
        return MESSAGE_PASSED_ON;
    }

private:
    std::mutex m_mutex;
    std::weak_ptr<CTestPokerTable> m_wpTable;
};

class SeatsSandboxTest : public ::testing::Test {
protected:
    using Seat = CKtvPokerTablePlayerContainer;

    void SetUp() override
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_strOwner = std::string("seats-") + pInfo->name() + "-" + m_session.Resource();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spBridge);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spBridge);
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
                          (nSeat == HERO_SEAT ? R"(,"hero":true})"
                                              : R"(,"avatar":)" + std::to_string(nSeat + 1) + R"(,"name":")" +
                                                    player.first + R"("})");
        }
        const std::string strTable = std::to_string(TABLE_ID);
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"cash","instance":null,"seed":7,)"
               R"("join":{"cashGameId":)" + std::to_string(CASH_GAME) + R"(,"autoSeat":true},)"
               R"("table":{"tableId":)" + strTable + R"(,"jid":"t)" + strTable + R"(@game.localhost/1",)"
               R"("handJid":"h{hid}@game.localhost/)" + strTable + R"(","firstHid":11301001,)"
               R"("heroSeat":)" + std::to_string(HERO_SEAT) + R"(,"actSec":15,"blinds":[)" +
               std::to_string(SMALL_BLIND) + "," + std::to_string(BIG_BLIND) + R"(],"seats":9},)"
               R"("players":[)" + strPlayers + R"(],)"
               R"("pacing":{"stepMs":20,"handEndMs":0,"heroTimeoutMs":300},)"
               R"("hands":[{"dealer":0,"pre":["3:fold","4:hero","5:fold","6:fold","7:fold","0:fold","1:fold"],)"
               R"("flop":[],"turn":[],"river":[],"pause":["hero:pre","end"]}],"afterScript":"end"}})";
    }
    static Parameters CashTable()
    {
        Parameters params;
        params.m_nCashGameId = CASH_GAME;
        params.m_strInstance = INSTANCE;
        return params;
    }
    // True once the check holds for the table's seats under its stage lock; false when the time ran out first.
    bool WaitForSeats(const std::function<bool(CTestPokerTable&, std::string&)>& fnCheck, std::string& strWhy,
                      std::chrono::milliseconds timeout = 30s)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (std::shared_ptr<CTestPokerTable> spTable = m_harness.Table(); spTable && spTable->MainStage()) {
                libzarn::CStage* pStage = spTable->MainStage();
                pStage->Lock();
                strWhy.clear();
                const bool bDone = fnCheck(*spTable, strWhy);
                pStage->Unlock();
                if (bDone)
                    return true;
            }
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(10ms);
        }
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

    CSandboxSession m_session;
    std::string m_strOwner;
    std::shared_ptr<CTableMessageBridge> m_spBridge = std::make_shared<CTableMessageBridge>();
    CTableTestHarness m_harness{CTableTestHarness::DEFAULT_PRELOADER, SeatedTable(), false};
};

TEST_F(SeatsSandboxTest, TheSeatsShowTheEnginesPlayersAndTheirFoldsAndSittingOut)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    ASSERT_EQ(m_harness.Open(CashTable()), 0);
    m_spBridge->Attach(m_harness.Table());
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

} // namespace
