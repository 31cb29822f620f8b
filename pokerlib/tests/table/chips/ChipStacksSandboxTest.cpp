// A real table module at a scripted table of the sandbox's table engine: at the flop each seat's bet of the street
// flies from its stack into the main pot, which climbs to the total the engine's flop message gives; with chip
// animations off nothing flies and the pot shows the total as the message arrives.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPlayer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/support/CTableSandboxSuite.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using Renderer = CKtvPokerTableChipStackRenderer;

namespace {

constexpr int CHIPS_SEATS = 9;
constexpr int CHIPS_HERO_SEAT = 3;
constexpr int POT_X = 1000, POT_Y = 560;

// The scripted players by seat (the hero's name is its user name), and what each puts in before the flop: the
// small blind folds its 50, the hero's turn runs out, seat 4 raises to 300 and the dealer and the big blind call.
const std::map<int, std::string> CHIPS_PLAYERS = {{0, "Alva"}, {1, "Brisk"}, {2, "Corvin"}, {3, ""}, {4, "Dagny"}};
const std::map<int, long long> PREFLOP_BETS = {{0, 300}, {1, 50}, {2, 300}, {4, 300}};
constexpr long long FLOP_POT = 950;
// A message no part of the table answers, posted behind the arrivals so that the test knows they were handled.
constexpr int MARKER_MESSAGE = 119999;

// A stack's objects: the label plate holding its text, then the chip tower.
std::string StackObjects(const std::string& strId, int nX, int nY)
{
    return R"({"type": "group", "id": ")" + strId + R"(", "x": )" + std::to_string(nX) + R"(, "y": )" +
           std::to_string(nY) + R"(, "children": [{"type": "image", "width": 40, "children": [{"type": "text"}]},
               {"type": "chipstackrenderer"}]},)";
}

// Nine seats, each with its bet stack, and the main pot; bets fly on a 300 ms timeline.
std::string ChipsTable()
{
    std::string strObjects;
    for (int n = 0; n < CHIPS_SEATS; ++n) {
        strObjects += ktvpokertest::CTableSandboxSuite::SeatGroup(n);
        strObjects += StackObjects("tablePlayerPos" + std::to_string(n) + "PotStack", 0, 0);
    }
    strObjects += StackObjects("tablePot0", POT_X, POT_Y);
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true, "childrenPatterns": {"fadeableGroup": "0",
                          "playerPlateImage": "0/0", "aliasText": "0/1", "balanceText": "0/2",
                          "sitoutIndicatorImage": "0/3"}},
                      "playerSeatConfig": {"9": []},
                      "tableChipsAnimationsConfig": {"chip_stack_move_animation": [
                          {"time": 0, "x": "from_x", "y": "from_y"}, {"time": 300, "x": "target_x", "y": "target_y"}]}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strObjects + R"({"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}]})";
}

class ChipStacksSandboxTest : public ktvpokertest::CTableSandboxSuite {
protected:
    ChipStacksSandboxTest() : CTableSandboxSuite(ChipsTable()) {}
    void SetUp() override
    {
        // Each test plays a table of its own: tests run side by side on one sandbox.
        static const std::map<std::string, int> s_mapTables = {
            {"EachSeatsBetFliesIntoTheMainPotWhichEndsAtTheFlopsTotal", 11381},
            {"WithoutChipAnimationsThePotShowsTheTotalAndNothingFlies", 11382}};
        m_nTable = s_mapTables.at(TestName());
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType(Renderer::TYPE_NAME))
            pCreator->Register(Renderer::TYPE_NAME, &Renderer::CreateWithInit);
        StartSession("chips-" + TestName());
    }
    std::string HeroName() const { return m_session.m_state.users.at(0).username; }
    // Dealer at seat 0, the blinds at 1 and 2; the hand pauses after the deal, at the flop and at its end.
    std::string Script() const
    {
        const std::string strChecks = R"(["2:check","4:check","0:check"])";
        SCashScript script;
        script.nTable = m_nTable;
        script.nHeroSeat = CHIPS_HERO_SEAT;
        script.strPlayers = PlainPlayers(CHIPS_PLAYERS, CHIPS_HERO_SEAT);
        script.llHeroTimeoutMs = 300;
        script.strHands = R"({"dealer":0,"pre":["3:hero","4:raise:300","0:call","1:fold","2:call"],)"
                          R"("flop":)" + strChecks + R"(,"turn":)" + strChecks + R"(,"river":)" + strChecks + R"(,)"
                          R"("pause":["deal","flop","end"]})";
        return CashScript(script);
    }
    std::string Instance() const { return CTableSandboxSuite::Instance(m_nTable); }
    Parameters CashTable() const { return CTableSandboxSuite::CashTable(m_nTable); }
    // Starts the engine's table, opens the client's and waits for the hand's pause after the deal.
    void OpenAtTheDeal()
    {
        m_strTableId = m_session.m_control.StartTable(Script());
        ASSERT_FALSE(m_strTableId.empty());
        ASSERT_EQ(m_harness.Open(CashTable()), 0);
        m_spBridge->Attach(m_harness.Table(), Instance());
        ASSERT_TRUE(m_harness.WaitLoaded());
        const ktvsandbox::SSandboxTableState atDeal = m_session.m_control.TableState(m_strTableId, "pause:deal", 40s);
        ASSERT_EQ(atDeal.waiting, "pause:deal") << atDeal.json;
    }
    // Lets the hand go on to the flop's pause: the flop message, with the street's pot contributions, is sent.
    void PlayToTheFlop()
    {
        m_session.m_control.ContinueTable(m_strTableId, "deal");
        const ktvsandbox::SSandboxTableState atFlop = m_session.m_control.TableState(m_strTableId, "pause:flop", 40s);
        ASSERT_EQ(atFlop.waiting, "pause:flop") << atFlop.json;
        EXPECT_TRUE(atFlop.errorKinds.empty()) << atFlop.json;
    }
    // The amount the main pot's tower shows.
    static long long PotShows(libzarn::CStage& stage)
    {
        const std::shared_ptr<libzarn::IDisplayObject> spPot = stage.GetDisplayObjectPtr("tablePot0");
        const auto spTower = spPot ? std::dynamic_pointer_cast<Renderer>(spPot->GetChildAt(1)) : nullptr;
        return spTower ? spTower->GetValue() : -1;
    }
    static CKtvPokerTableChipStackPlayer* BetStackOf(CTestPokerTable& table, const std::string& strName)
    {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        if (!table.GetPlayerContainer(TKtvString<char>(strName), spSeat) || !spSeat)
            return nullptr;
        return spSeat->GetPotStack();
    }
    std::string Name(int nSeat) const { return nSeat == CHIPS_HERO_SEAT ? HeroName() : CHIPS_PLAYERS.at(nSeat); }
    static bool InTheAir(const CKtvPokerTableChipStackPlayer* pStack)
    {
        const auto* pSet = pStack ? pStack->GetPlayerSet() : nullptr;
        return pSet && std::any_of(pSet->m_vecTransitionTowers.begin(), pSet->m_vecTransitionTowers.end(),
                                   [](const auto& spTower) { return spTower && spTower->IsPlaying(); });
    }
    // Waits until the blinds stand in front of their seats and no seat's tower is in the air (the blinds message
    // may have sent some flying) and answers how many arrivals the table has seen by then.
    size_t SettledArrivals()
    {
        std::string strWhy;
        EXPECT_TRUE(WaitForTable(
            [&](CTestPokerTable& table, libzarn::CStage&, std::string& why) {
                const CKtvPokerTableChipStackPlayer* pSmall = BetStackOf(table, Name(1));
                const CKtvPokerTableChipStackPlayer* pBig = BetStackOf(table, Name(2));
                if (!pSmall || pSmall->GetValue() != 50 || !pBig || pBig->GetValue() != 100) {
                    why = "the blinds are not in front of their seats";
                    return false;
                }
                for (int n = 0; n < CHIPS_SEATS; ++n) {
                    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
                    if (table.GetPlayerContainer(n, spSeat) && spSeat && InTheAir(spSeat->GetPotStack())) {
                        why = "seat " + std::to_string(n) + " still has chips in the air";
                        return false;
                    }
                }
                return true;
            },
            strWhy))
            << strWhy;
        // A flight that ended has posted its arrival; a marker posted after it is handled after it.
        const std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
        if (!spTable)
            return 0;
        spTable->MainStage()->Lock();
        if (const auto spPot = spTable->MainStage()->GetDisplayObjectPtr("tablePot0"))
            spPot->PostFrameworkMessage(MARKER_MESSAGE, CKtvVariant());
        spTable->MainStage()->Unlock();
        EXPECT_TRUE(spTable->WaitUntil(
            [](const CTestPokerTable::SRecord& record) {
                return std::any_of(record.vecHandled.begin(), record.vecHandled.end(),
                                   [](const auto& handled) { return handled.nId == MARKER_MESSAGE; });
            },
            30s));
        return ArrivalsInMainPot().size();
    }
    // The chips the table saw arrive in pot 0, in arrival order.
    std::vector<long long> ArrivalsInMainPot()
    {
        std::vector<long long> vecAmounts;
        const std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
        if (!spTable)
            return vecAmounts;
        for (const auto& handled : spTable->Record().vecHandled) {
            if (handled.nId != ZRM_KTVPOKERLIB_TABLE_CHIPS_ANIMATION_FINISHED || !handled.bSender)
                continue;
            const CKtvVariant* pPot = handled.payload.GetFromMap("potIndex");
            const CKtvVariant* pAdded = handled.payload.GetFromMap("addedValue");
            if (pPot && pAdded && pPot->AsInt() == 0)
                vecAmounts.push_back(pAdded->AsInt64());
        }
        return vecAmounts;
    }

    std::string m_strTableId;
    int m_nTable = 0;
};

TEST_F(ChipStacksSandboxTest, EachSeatsBetFliesIntoTheMainPotWhichEndsAtTheFlopsTotal)
{
    ASSERT_NO_FATAL_FAILURE(OpenAtTheDeal());
    const size_t nBefore = SettledArrivals();
    ASSERT_NO_FATAL_FAILURE(PlayToTheFlop());
    std::string strWhy;
    // Every bet took off from its seat's stack towards the pot (the stacks stand at the origin).
    EXPECT_TRUE(WaitForTable(
        [&](CTestPokerTable& table, libzarn::CStage&, std::string& why) {
            for (const auto& [nSeat, llBet] : PREFLOP_BETS) {
                CKtvPokerTableChipStackPlayer* pStack = BetStackOf(table, Name(nSeat));
                const auto* pSet = pStack ? pStack->GetPlayerSet() : nullptr;
                if (!pSet || pSet->m_vecTransitionTowers.empty() || !pSet->m_vecTransitionTowers[0]) {
                    why = Name(nSeat) + ": no tower flew to the main pot";
                    return false;
                }
                const auto& spTower = pSet->m_vecTransitionTowers[0];
                CKtvVariant targetX, targetY;
                spTower->GetPropertyValue("target_x", targetX);
                spTower->GetPropertyValue("target_y", targetY);
                if (spTower->GetValue() != llBet || targetX.AsInt() != POT_X || targetY.AsInt() != POT_Y) {
                    why = Name(nSeat) + ": its tower of " + std::to_string(spTower->GetValue()) + " flew to " +
                          std::to_string(targetX.AsInt()) + "," + std::to_string(targetY.AsInt());
                    return false;
                }
            }
            return true;
        },
        strWhy))
        << strWhy;
    // The pot climbs as the towers land and stops at the flop's total.
    EXPECT_TRUE(WaitForTable(
        [&](CTestPokerTable&, libzarn::CStage& stage, std::string& why) {
            why = "the pot shows " + std::to_string(PotShows(stage));
            return PotShows(stage) == FLOP_POT;
        },
        strWhy))
        << strWhy;
    std::vector<long long> vecArrivals = ArrivalsInMainPot();
    ASSERT_GE(vecArrivals.size(), nBefore);
    vecArrivals.erase(vecArrivals.begin(), vecArrivals.begin() + static_cast<std::ptrdiff_t>(nBefore));
    std::sort(vecArrivals.begin(), vecArrivals.end());
    EXPECT_EQ(vecArrivals, (std::vector<long long>{50, 300, 300, 300})) << "one landing per seat's bet";
    m_session.m_control.ContinueTable(m_strTableId, "flop");
    const ktvsandbox::SSandboxTableState atEnd = m_session.m_control.TableState(m_strTableId, "pause:end", 40s);
    EXPECT_EQ(atEnd.waiting, "pause:end") << atEnd.json;
}

TEST_F(ChipStacksSandboxTest, WithoutChipAnimationsThePotShowsTheTotalAndNothingFlies)
{
    ASSERT_NO_FATAL_FAILURE(OpenAtTheDeal());
    const size_t nBefore = SettledArrivals();
    CKtvVariant settings;
    settings.Reset(CKtvVariant::Type::MAP);
    settings.AddToMap("chipMovementAnimations", CKtvVariant(false));
    m_harness.Broadcast(ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
    const std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
    ASSERT_TRUE(spTable);
    ASSERT_TRUE(spTable->WaitUntil(
        [](const CTestPokerTable::SRecord& record) {
            return std::any_of(record.vecHandled.begin(), record.vecHandled.end(), [](const auto& handled) {
                return handled.nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED;
            });
        },
        30s));
    ASSERT_NO_FATAL_FAILURE(PlayToTheFlop());
    std::string strWhy;
    EXPECT_TRUE(WaitForTable(
        [&](CTestPokerTable&, libzarn::CStage& stage, std::string& why) {
            why = "the pot shows " + std::to_string(PotShows(stage));
            return PotShows(stage) == FLOP_POT;
        },
        strWhy))
        << strWhy;
    // The stacks emptied at once, without a flight.
    EXPECT_TRUE(WaitForTable(
        [&](CTestPokerTable& table, libzarn::CStage&, std::string& why) {
            for (const auto& [nSeat, llBet] : PREFLOP_BETS) {
                CKtvPokerTableChipStackPlayer* pStack = BetStackOf(table, Name(nSeat));
                if (!pStack || InTheAir(pStack) || pStack->GetValue() != 0) {
                    why = Name(nSeat) + ": a tower flew or its bet of " + std::to_string(llBet) + " stayed";
                    return false;
                }
            }
            return true;
        },
        strWhy))
        << strWhy;
    EXPECT_EQ(ArrivalsInMainPot().size(), nBefore) << "no chips landed after the deal";
}

} // namespace
