// The sit-and-go table played to its end against the sandbox's table engine over the client's own connection: the
// table joins the queue with the popup skipped, is seated by the engine's "hello", plays every hand of the script
// (the hero's decisions posted as the action panel posts them), and at TOURWIN or ELIMINATED offers the next
// sit-and-go in its own box (or, where its layout has one, in the play-again popup with the server's place text and
// the winner's trophy); declining closes the table. Every hero action reaches the engine once, with
// the hand and action id of its turn. The nine-player run also prints its wall time against the same script played
// by a bare scripted hero in the same run (the client must keep up with the server).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sng/CSngPokerTableLibBase.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/CRecordingDeck.h"
#include "pokerlib/tests/table/module/support/TOpenedTableModule.h"
#include "pokerlib/tests/table/tournament/support/CTournamentInfoDatabase.h"
#include "pokerlib/tests/table/tournament/support/PlayAgainLayout.h"
#include "pokerlib/tests/ui/buyin/support/SngBuyInDefinition.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "sandbox/support/CSandboxXmppClient.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr int POSSIBLE_CALL = 2;
constexpr int POSSIBLE_BET = 3;

// A hero turn and the decision taken for it.
struct STurn {
    uint64_t uHandId = 0;
    int32_t nAid = 0;
    std::string strVerb;
    int64_t llCost = 0;
};

// The cost of the verb from a turn's possible actions: a call costs what it offers, a bet is the whole stack
// unless the verb names its cost ("bet:5000").
int64_t CostOf(const std::string& strVerb, const CKtvVariant::VariantVector& vecOptions)
{
    if (const size_t nColon = strVerb.find(':'); nColon != std::string::npos)
        return std::stoll(strVerb.substr(nColon + 1));
    for (const auto& spOption : vecOptions) {
        const int nCode = spOption ? dbread::Int(dbread::At(*spOption, 0)) : -1;
        if (strVerb == "call" && nCode == POSSIBLE_CALL)
            return dbread::Int64(dbread::At(*spOption, 1));
        if (strVerb == "bet" && nCode == POSSIBLE_BET)
            return dbread::Int64(dbread::At(*spOption, 2));
    }
    return 0;
}

std::string VerbOf(const std::string& strVerb) { return strVerb.substr(0, strVerb.find(':')); }

int DecisionMessage(const std::string& strVerb)
{
    if (strVerb == "call")
        return ZRM_KTVPOKERLIB_TABLE_ACTION_CALL;
    if (strVerb == "bet")
        return ZRM_KTVPOKERLIB_TABLE_ACTION_BET;
    if (strVerb == "check")
        return ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK;
    return ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD;
}

// The sit-and-go table on the test's definition files; at each new hero turn it posts the next scripted decision
// to its stage (twice, as a double click would), and it records its turns and its message boxes.
class CSngSandboxTable : public CSngPokerTableLibBase {
public:
    CSngSandboxTable(const std::string& strPreloader, const std::string& strTable, std::vector<std::string> vecVerbs)
        : m_vecVerbs(std::move(vecVerbs))
    {
        m_strPreloaderDefPath = strPreloader.c_str();
        m_strTableDefPath = strTable.c_str();
    }
    void UpdateGameState(const CKtvObject& message) override
    {
        CSngPokerTableLibBase::UpdateGameState(message);
        NoteHandEnd();
        DecideOnHeroTurn();
    }
    // The stage update that sees a hand's end: the rabbit hunt it dealt on the board, by hand id.
    void UpdateStageState() override
    {
        CKtvPokerDataTableState* pState = GetCurrentTableState();
        const auto spTag = pState ? pState->GetTagData() : nullptr;
        const bool bEnd = m_spBoard && spTag && spTag->GetFinishedWinnerData();
        const size_t nBefore = bEnd ? m_spBoard->m_deck.vecCalls.size() : 0;
        CSngPokerTableLibBase::UpdateStageState();
        if (!bEnd)
            return;
        std::string strDealt;
        const std::vector<std::string>& vecCalls = m_spBoard->m_deck.vecCalls;
        for (size_t i = nBefore; i < vecCalls.size(); ++i)
            if (vecCalls[i].rfind("highlight", 0) != 0 && vecCalls[i] != "clear")
                strDealt += vecCalls[i] + "; ";
        Note([&] { m_mapStagedEnds[std::to_string(pState->GetHandID())] = strDealt; });
    }
    std::map<std::string, std::string> StagedEnds()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mapStagedEnds;
    }
    void DistributeWinnings() override
    {
        CSngPokerTableLibBase::DistributeWinnings();
        Note([&] { ++m_nDistributions; });
    }
    // Each hand's end as "<hid> pots <total> rabbit <result>: <what the board was asked>".
    std::vector<std::string> HandEnds()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecHandEnds;
    }
    bool WaitForDistributions(int nCount, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return m_nDistributions >= nCount; });
    }
    int Distributions()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nDistributions;
    }
    void ShowModalMessageBox(const SMessageBoxParameters& params) override
    {
        Note([&] { m_vecBoxes.push_back(params); });
    }
    std::vector<STurn> Turns()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecTurns;
    }
    // The box the table showed, once it showed one; none when the time ran out first.
    std::optional<SMessageBoxParameters> WaitForBox(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, timeout, [&] { return !m_vecBoxes.empty(); }))
            return std::nullopt;
        return m_vecBoxes.front();
    }
    size_t BoxCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecBoxes.size();
    }
    libzarn::CStage* Stage() const { return m_pMainStage; }
    // What the waiting screen shows after each queue notice: the players still missing, its text and its seats
    // ("J" joined, "W" awaited, "-" hidden).
    void ShowSngQueueInfo(int32_t nStillMissing) override
    {
        CSngPokerTableLibBase::ShowSngQueueInfo(nStillMissing);
        libzarn::IStage* pLayout = GetActiveLayoutStageByCurrentOrientation();
        if (!pLayout)
            return;
        pLayout->Lock();
        std::string strLook = std::to_string(nStillMissing) + " ";
        if (auto spText = pLayout->GetDisplayObjectPtr(std::string("tablePlayersWaitingScreenQueueText")))
            strLook += static_cast<libzarn::ITextField*>(spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           ->GetText()
                           .c_str();
        strLook += " ";
        for (int i = 0;; ++i) {
            auto spSeat = pLayout->GetDisplayObjectPtr("tablePlayersWaitingScreenPlayerSit" + std::to_string(i));
            auto* pImage = spSeat ? static_cast<libzarn::IImage*>(spSeat->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                                  : nullptr;
            if (!pImage)
                break;
            std::string strTexture;
            pImage->GetTextureName(strTexture);
            strLook += !spSeat->GetVisible() ? '-' : strTexture == "joined" ? 'J' : 'W';
        }
        auto spScreen = pLayout->GetDisplayObjectPtr(std::string("tablePlayersWaitingScreen"));
        strLook += spScreen && spScreen->GetVisible() ? " shown" : " hidden";
        pLayout->Unlock();
        Note([&] { m_vecQueueLooks.push_back(strLook); });
    }
    std::vector<std::string> QueueLooks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecQueueLooks;
    }

private:
    // At a hand's end the table's pots, its winning cards on the board and the rabbit hunt the player would see
    // (the board is a recording one: the definitions draw none).
    void NoteHandEnd()
    {
        CKtvPokerDataTableState* pState = GetCurrentTableState();
        const auto spTag = pState ? pState->GetTagData() : nullptr;
        const auto* pWinner = spTag ? spTag->GetFinishedWinnerData() : nullptr;
        if (!pWinner)
            return;
        if (!m_spBoard) {
            m_spBoard = std::make_shared<ktvpokertest::CDeckBoard>();
            m_spBoardCards = m_spBoard;
        }
        m_spBoard->m_deck.vecCalls.clear();
        int64_t llPots = 0;
        UpdateTablePotsByCurrentState(&llPots);
        HighlightWinningCards(nullptr);
        const int32_t nRabbit = pWinner->IsRabbiHuntDataAvailable()
                                    ? AnimateRabbitHuntCards(pWinner->GetRabbitHuntData(), "rabbitHuntAppear")
                                    : -1;
        std::string strEnd = std::to_string(pState->GetHandID()) + " pots " + std::to_string(llPots) + " rabbit " +
                             std::to_string(nRabbit) + ":";
        for (const std::string& strCall : m_spBoard->m_deck.vecCalls)
            strEnd += " " + strCall + ";";
        Note([&] { m_vecHandEnds.push_back(strEnd); });
    }
    void DecideOnHeroTurn()
    {
        CKtvPokerDataTableState* pState = GetCurrentTableState();
        const auto spTag = pState ? pState->GetTagData() : nullptr;
        const CKtvPokerTableTagPturn* pTurn = spTag ? spTag->GetPlayerTurnData() : nullptr;
        if (!pTurn || pTurn->GetPossibleActions().empty() || !m_pMainStage)
            return;
        const std::pair<uint64_t, int32_t> key{pState->GetHandID(), pState->GetAId()};
        if (!m_setDecided.insert(key).second)
            return;
        const std::string strScripted = m_nNext < m_vecVerbs.size() ? m_vecVerbs[m_nNext] : "fold";
        ++m_nNext;
        STurn turn{key.first, key.second, VerbOf(strScripted), CostOf(strScripted, pTurn->GetPossibleActions())};
        Note([&] { m_vecTurns.push_back(turn); });
        // Twice, as a double click sends it: the table submits it once.
        for (int n = 0; n < 2; ++n)
            m_pMainStage->PostFrameworkMessage(DecisionMessage(turn.strVerb),
                                               CKtvVariant(static_cast<long long>(turn.llCost)));
    }
    template <typename Fn>
    void Note(Fn&& fn)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            fn();
        }
        m_cv.notify_all();
    }

    const std::vector<std::string> m_vecVerbs;
    std::shared_ptr<ktvpokertest::CDeckBoard> m_spBoard; // the table's thread only
    size_t m_nNext = 0;                              // the table's thread only
    std::set<std::pair<uint64_t, int32_t>> m_setDecided; // the table's thread only
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<STurn> m_vecTurns;
    std::vector<SMessageBoxParameters> m_vecBoxes;
    std::vector<std::string> m_vecHandEnds;
    std::map<std::string, std::string> m_mapStagedEnds;
    std::vector<std::string> m_vecQueueLooks;
    int m_nDistributions = 0;
};

// Nine players at 150000 each; the hero wins three all-ins in three hands and the sit-and-go.
constexpr const char* NINE_TO_TOURWIN_HANDS = R"([
  {"dealer":0,"cards":{"4":"AsAh","5":"3c4h","6":"5s6h","7":"8d3s","8":"Tc4c"},"board":"2c7d9hJsKd",
   "pre":["3:fold","4:hero","5:allin","6:call","7:call","8:call","0:fold","1:fold","2:fold","4:hero"],
   "expectHero":["call","call"]},
  {"cards":{"4":"AsAh","1":"3c4h","2":"5s6h","3":"8d3s"},"board":"2c7d9hJsKd",
   "pre":["4:hero","0:fold","1:allin","2:call","3:allin","4:hero"],"expectHero":["call","call"]},
  {"cards":{"4":"AsAh","0":"3c4h"},"board":"2c7d9hJsKd","pre":["4:hero","0:call"],"expectHero":["allin"]}])";
const std::vector<std::string> NINE_TO_TOURWIN_VERBS = {"call", "call", "call", "call", "bet"};

// The hero calls an all-in with the worse hand in the first hand and is out in ninth place.
constexpr const char* NINE_TO_ELIMINATED_HANDS = R"([
  {"dealer":0,"cards":{"3":"AsAd","4":"7c2d"},"board":"KsQh9c4d3s",
   "pre":["3:allin","4:hero","5:fold","6:fold","7:fold","8:fold","0:fold","1:fold","2:fold"],
   "expectHero":["call"]}])";
const std::vector<std::string> NINE_TO_ELIMINATED_VERBS = {"call"};

// The harness's table with the main pot on its felt.
std::string TableWithAPot()
{
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    const std::string strMain = R"({"type": "group", "id": "pokerTableGameStageMainContainer")";
    strTable.insert(strTable.find(strMain), R"({"type": "group", "id": "tablePot0"}, )");
    return strTable;
}

// The hero's seat, the seat count and the players of a script; they close the script's "table".
constexpr const char* NINE_SEATS =
    R"("heroSeat":4},"players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"name":"Bruno","avatar":7},)"
    R"({"seat":2,"name":"Cora"},{"seat":3,"name":"Dag"},{"seat":4,"hero":true},{"seat":5,"name":"Edda"},)"
    R"({"seat":6,"name":"Finn"},{"seat":7,"name":"Greta"},{"seat":8,"name":"Hugo"}],)";
constexpr const char* THREE_SEATS =
    R"("heroSeat":1,"seats":3},"players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
    R"({"seat":2,"name":"Bruno","avatar":7}],)";

// The canonical hand (the hero raises to 6000, checks, calls 7000, checks twice and wins 28000 with a pair of
// kings), then a hand the hero's fold ends before the flop (blinds 1500/3000) and one that ends on the flop
// (2500/5000, ante 500, the flop bet raised to the big blind), both open to the rabbit hunt.
constexpr const char* CANONICAL_AND_RABBIT_HUNT_HANDS = R"([
  {"dealer":0,"cards":{"0":"QsJs","1":"AhKh"},"board":"Kd8s2hQc3s",
   "pre":["0:call","1:hero","2:fold","0:call"],"flop":["1:hero","0:bet:7000","1:hero"],
   "turn":["1:hero","0:check"],"river":["1:hero","0:check"],
   "expectHero":["raise:6000","check","call","check","check"]},
  {"dealer":0,"board":"2c7d9hJsQd","pre":["0:fold","1:hero"],"expectHero":["fold"],"rabbitHunt":true},
  {"dealer":1,"board":"3c8d4hTsKd","pre":["1:hero","2:call","0:check"],"flop":["2:bet:4000","0:fold","1:hero"],
   "expectHero":["call","fold"],"rabbitHunt":true}])";
const std::vector<std::string> CANONICAL_AND_RABBIT_HUNT_VERBS = {"bet:5000", "check", "call", "check",
                                                                  "check",    "fold",  "call", "fold"};

// The engine's pacing of the budget run, and none for the others.
constexpr const char* ENGINE_PACING = R"({"stepMs":150,"handEndMs":1500,"heroTimeoutMs":60000})";
constexpr const char* INSTANT_PACING = R"({"stepMs":0,"handEndMs":0,"heroTimeoutMs":60000})";

class SngPokerTableSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_strOwner = std::string("sng-end-") + pInfo->name() + "-" + m_session.Resource();
        // Each scenario of these tests has its own sit-and-go, table and hand ids.
        static const std::map<std::string, int> s_mapBase = {
            {"TheNinePlayerSitAndGoIsPlayedToTourwinAndThePlayAgainBoxClosesTheTable", 7810},
            {"TheHeroEliminatedFirstIsOfferedTheNextSitAndGoAndTheTableCloses", 7830},
            {"TheCanonicalHandAndTwoRabbitHuntHandsEndWithTheirPotsBoardsAndWinnings", 7850},
            {"TheSitAndGoEndedByTourwinShowsThePlayAgainPopupAndItsNoClosesTheTable", 7870},
            {"TheWaitingScreenFillsAsTheQueueFillsAndGoesWhenTheTableStarts", 7890},
            {"ThePlayAgainPopupsYesOpensTheBuyInPopupWhosePlayJoinsTheQueueAgain", 7910},
            {"TheSitAndGoEndedByTheHerosEliminationShowsThePlayAgainPopupWithItsPlace", 7930}};
        m_nBase = s_mapBase.at(pInfo->name());
        m_strModule = "sngSandboxTable" + std::to_string(m_nBase);
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spBridge);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        m_module.Close();
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spBridge);
    }
    static std::string Instance(int nSng) { return "sg0e" + std::to_string(nSng); }

    std::string Script(int nSng, const char* pszHands, const char* pszPacing, const char* pszSeats = NINE_SEATS,
                       bool bQueueNotify = false) const
    {
        const std::string strSng = std::to_string(nSng);
        const std::string strNotify = bQueueNotify ? R"(,"queueNotify":true)" : "";
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"sng","instance":null,"seed":0,)"
               R"("join":{"sngId":)" + strSng + R"(,"queueFill":[1,4,8,9],"fillStepMs":0)" + strNotify + "},"
               R"("tournament":{"id":)" + strSng + R"(,"name":"Sandbox Turbo","buyIn":500,"seats":9,)"
               R"("startStack":150000,"levels":[[1000,2000,0,1],[1500,3000,0,1],[2500,5000,500,99]],)"
               R"("prizes":["22.50","13.50","9.00"]},)"
               R"("table":{"tableId":)" + strSng + R"(,"jid":"t)" + strSng + R"(@game.localhost/1",)"
               R"("handJid":"h{hid}@game.localhost/)" + strSng + R"(","firstHid":)" + strSng + R"(001,)"
               R"("actSec":15,)" + pszSeats + R"("pacing":)" + pszPacing + R"(,"hands":)" + pszHands + R"(,"afterScript":"end"}})";
    }

    // Opens the sit-and-go table of the queue nSng with the buy-in popup skipped, as the lobby opens it.
    std::shared_ptr<CSngSandboxTable> OpenTable(int nSng, const std::vector<std::string>& vecVerbs,
                                                const CTableTestHarness* pDefinitions = nullptr)
    {
        const CTableTestHarness& definitions = pDefinitions ? *pDefinitions : m_definitions;
        const std::string strPreloader = definitions.PreloaderPath(), strTable = definitions.TablePath();
        Parameters params;
        params.m_nSngId = nSng;
        params.m_strInstance = Instance(nSng).c_str();
        params.m_varSpecific = ktvpokertest::CScriptedTableState::Parse(R"({"skipbuyinpopup": true})");
        return m_module.Open(
            m_strModule,
            [strPreloader, strTable, vecVerbs] {
                return std::make_shared<CSngSandboxTable>(strPreloader, strTable, vecVerbs);
            },
            params, *m_spBridge);
    }

    // The hero's hand requests the engine received from this session, as "verb hid aid cost".
    std::vector<std::string> HeroRequests(int nSng)
    {
        std::vector<std::string> vec;
        const std::string strHands = "@game.localhost/" + std::to_string(nSng);
        for (const auto& record : m_session.m_control.GameRequests({{"from", m_session.MasterJid()}}, 0, 1s)) {
            if (record.to.find(strHands) == std::string::npos || record.action == "ping" ||
                record.action == "status")
                continue;
            const CKtvObject body = KtvJsonParse(record.body.c_str());
            CKtvVariant params;
            body.GetParameter("params", params);
            vec.push_back(record.action + " " + std::to_string(dbread::UInt64(dbread::Find(params, "hid"))) + " " +
                          std::to_string(dbread::Int(dbread::Find(params, "aid"))) + " " +
                          std::to_string(dbread::Int64(dbread::Find(params, "cost"))));
        }
        return vec;
    }
    static std::vector<std::string> AsRequests(const std::vector<STurn>& vecTurns)
    {
        std::vector<std::string> vec;
        for (const STurn& turn : vecTurns)
            vec.push_back(turn.strVerb + " " + std::to_string(turn.uHandId) + " " + std::to_string(turn.nAid) + " " +
                          std::to_string(turn.llCost));
        return vec;
    }

    // Plays the whole sit-and-go through the table; checks the end box and closes the table with its second
    // button. Returns the wall time from the start of the scenario to its end.
    std::chrono::milliseconds PlayThroughTheTable(int nSng, const char* pszHands, const char* pszPacing,
                                                  const std::vector<std::string>& vecVerbs, const char* pszCode,
                                                  const char* pszPlace, const char* pszPrize);

    CSandboxSession m_session;
    std::string m_strOwner;
    int m_nBase = 0;
    std::string m_strModule;
    ktvpokertest::TOpenedTableModule<CSngSandboxTable> m_module;
    std::shared_ptr<ktvpokertest::CTableMessageBridge> m_spBridge =
        std::make_shared<ktvpokertest::CTableMessageBridge>();
    CTableTestHarness m_definitions{CTableTestHarness::DEFAULT_PRELOADER, TableWithAPot(), false};
};

std::chrono::milliseconds SngPokerTableSandboxTest::PlayThroughTheTable(int nSng, const char* pszHands,
                                                                        const char* pszPacing,
                                                                        const std::vector<std::string>& vecVerbs,
                                                                        const char* pszCode, const char* pszPlace,
                                                                        const char* pszPrize)
{
    const auto tpStart = std::chrono::steady_clock::now();
    const std::string strId = m_session.m_control.StartTable(Script(nSng, pszHands, pszPacing));
    EXPECT_FALSE(strId.empty());
    std::shared_ptr<CSngSandboxTable> spTable = OpenTable(nSng, vecVerbs);
    EXPECT_TRUE(spTable);
    if (strId.empty() || !spTable)
        return {};
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    const auto tpEnd = std::chrono::steady_clock::now();
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;

    // Every decision reached the engine once, with the hand and action id of its turn.
    const std::vector<STurn> vecTurns = spTable->Turns();
    EXPECT_EQ(vecTurns.size(), vecVerbs.size());
    EXPECT_EQ(HeroRequests(nSng), AsRequests(vecTurns));

    // The end box: the result with the server's places and prize as its tags, then the offer of the next game.
    const auto box = spTable->WaitForBox(20s);
    EXPECT_TRUE(box.has_value()) << "no box at the end of the sit-and-go";
    if (!box)
        return std::chrono::duration_cast<std::chrono::milliseconds>(tpEnd - tpStart);
    const std::string strText = box->m_strText.c_str();
    EXPECT_NE(strText.find(std::string("message.") + pszCode), std::string::npos) << strText;
    EXPECT_NE(strText.find("table.dialogs.sng.playAnother"), std::string::npos) << strText;
    EXPECT_EQ(box->m_nButtons, 2);
    std::vector<std::string> vecTags;
    for (const auto& spTag : box->m_vecTextTags)
        vecTags.push_back(spTag ? dbread::String(spTag.get()).c_str() : "");
    EXPECT_EQ(vecTags, (std::vector<std::string>{pszPlace, pszPrize, "-"}));
    EXPECT_EQ(spTable->BoxCount(), 1u) << "one box at the end";
    // The second button declines the next game: the table closes.
    box->m_fnResult(1, CKtvVariant());
    spTable.reset();
    EXPECT_TRUE(m_module.WaitEnded(20s)) << "the table stays after the box was declined";
    return std::chrono::duration_cast<std::chrono::milliseconds>(tpEnd - tpStart);
}

// The same script played by a bare client that answers each of the hero's turns at once with the next verb: the
// engine's own schedule. Returns its wall time, or none when it did not come to its end.
class CScriptedHero {
public:
    CScriptedHero(const ktvsandbox::CSandboxState& state, const std::string& strResource)
        : m_state(state), m_client(ktvsandbox::CSandboxXmppClient::UserOptions(state, 0, strResource))
    {
    }
    std::optional<std::chrono::milliseconds> Play(ktvsandbox::CSandboxControl& control, const std::string& strScript,
                                                  int nSng, const std::vector<std::string>& vecVerbs)
    {
        if (!m_client.Connect(20s))
            return std::nullopt;
        const auto tpStart = std::chrono::steady_clock::now();
        const std::string strId = control.StartTable(strScript);
        const std::string strInstance = "sg0h" + std::to_string(nSng), strSng = std::to_string(nSng);
        m_client.Send(m_state.jids.at("tourctrljid"), R"({"action":"joinSNGQueues","params":{"sngids":[)" + strSng +
                                                           R"(],"instance":")" + strInstance +
                                                           R"(","buyInType":"real"}})");
        size_t nNext = 0;
        for (;;) {
            const std::optional<ktvsandbox::SSandboxMessage> message = m_client.WaitForMessage(30s);
            if (!message)
                return std::nullopt;
            const CKtvObject body = KtvJsonParse(message->body.c_str());
            CKtvVariant tags, payload;
            body.GetParameter("tags", tags);
            body.GetParameter("payLoad", payload);
            if (!IsOurs(payload, strInstance))
                continue;
            const std::string strKind = dbread::String(dbread::At(tags, 0)).c_str();
            if (strKind == "leave")
                break;
            if (strKind == "hello" && dbread::String(dbread::At(tags, 1)) == "init") {
                m_client.Send(message->from, R"({"action":"hello","params":{"tid":)" + strSng +
                                                 R"(,"instance":")" + strInstance + R"("}})");
                continue;
            }
            const CKtvVariant* pD = dbread::Find(payload, "d");
            if (strKind != "pturn" || dbread::VectorSize(pD) != 4)
                continue;
            const std::string strVerb = nNext < vecVerbs.size() ? vecVerbs[nNext] : "fold";
            ++nNext;
            const int64_t llCost = CostOf(strVerb, dbread::At(*pD, 3)->AsVector());
            const CKtvVariant* pC = dbread::Find(payload, "c");
            m_client.Send(message->from,
                          R"({"action":")" + strVerb + R"(","params":{"aid":)" +
                              std::to_string(dbread::Int(pC ? dbread::At(*pC, 9) : nullptr)) +
                              R"(,"cost":)" + std::to_string(llCost) + R"(,"hid":)" +
                              std::to_string(dbread::UInt64(dbread::Find(payload, "hid"))) + "}}");
        }
        const ktvsandbox::SSandboxTableState ended = control.TableState(strId, "ended", 60s);
        const auto tpEnd = std::chrono::steady_clock::now();
        m_bClean = ended.phase == "ended" && ended.errorKinds.empty();
        // Messages still on their way would go to another resource of the same user once this one leaves.
        while (m_client.WaitForMessage(200ms)) {
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(tpEnd - tpStart);
    }
    bool Clean() const { return m_bClean; }

private:
    static bool IsOurs(const CKtvVariant& payload, const std::string& strInstance)
    {
        const CKtvVariant* pInstance = dbread::Find(payload, "instance");
        if (!pInstance)
            if (const CKtvVariant* pP = dbread::Find(payload, "p"))
                pInstance = dbread::At(*pP, 0);
        return pInstance && dbread::String(pInstance) == strInstance.c_str();
    }

    const ktvsandbox::CSandboxState& m_state;
    ktvsandbox::CSandboxXmppClient m_client;
    bool m_bClean = false;
};

TEST_F(SngPokerTableSandboxTest, TheNinePlayerSitAndGoIsPlayedToTourwinAndThePlayAgainBoxClosesTheTable)
{
    // The engine's own schedule first, with a scripted hero, then the client at the same pacing.
    CScriptedHero hero(m_session.m_state, "scripted-" + m_session.Resource());
    const std::optional<std::chrono::milliseconds> engine = hero.Play(
        m_session.m_control, Script(m_nBase + 1, NINE_TO_TOURWIN_HANDS, ENGINE_PACING), m_nBase + 1,
        NINE_TO_TOURWIN_VERBS);
    ASSERT_TRUE(engine.has_value()) << "the scripted hero's run did not end";
    EXPECT_TRUE(hero.Clean()) << "the scripted hero's run has errors";

    const std::chrono::milliseconds client = PlayThroughTheTable(m_nBase, NINE_TO_TOURWIN_HANDS, ENGINE_PACING,
                                                                 NINE_TO_TOURWIN_VERBS, "TOURWIN", "1", "22.50");
    if (HasFailure() || engine->count() <= 0)
        return;
    const double dRatio = static_cast<double>(client.count()) / static_cast<double>(engine->count());
    std::printf("nine-player sit-and-go of 3 hands: client %lld ms, engine's schedule %lld ms, ratio %.2f "
                "(goal at most 1.3; wall time goal 120 s, 240 s under ThreadSanitizer)\n",
                static_cast<long long>(client.count()), static_cast<long long>(engine->count()), dRatio);
    RecordProperty("budget_ratio", std::to_string(dRatio));
    RecordProperty("client_ms", std::to_string(client.count()));
}

TEST_F(SngPokerTableSandboxTest, TheHeroEliminatedFirstIsOfferedTheNextSitAndGoAndTheTableCloses)
{
    PlayThroughTheTable(m_nBase, NINE_TO_ELIMINATED_HANDS, INSTANT_PACING, NINE_TO_ELIMINATED_VERBS, "ELIMINATED",
                        "9", "-");
}

TEST_F(SngPokerTableSandboxTest, TheCanonicalHandAndTwoRabbitHuntHandsEndWithTheirPotsBoardsAndWinnings)
{
    // The next hand comes 300 ms after each hand's end, before the winnings delay of 1000 ms is over.
    const std::string strId = m_session.m_control.StartTable(
        Script(m_nBase, CANONICAL_AND_RABBIT_HUNT_HANDS, R"({"stepMs":0,"handEndMs":300,"heroTimeoutMs":60000})",
               THREE_SEATS));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CSngSandboxTable> spTable = OpenTable(m_nBase, CANONICAL_AND_RABBIT_HUNT_VERBS);
    ASSERT_TRUE(spTable);
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
    EXPECT_EQ(HeroRequests(m_nBase), AsRequests(spTable->Turns()));

    // Each hand's winnings are paid once, the last one's when its delay is over.
    EXPECT_TRUE(spTable->WaitForDistributions(3, 20s)) << spTable->Distributions() << " distributions";
    const std::string strHid = std::to_string(m_nBase);
    EXPECT_EQ(spTable->HandEnds(),
              (std::vector<std::string>{
                  strHid + "001 pots 28000 rabbit -1: highlight KhKdAhQc8s;",
                  strHid + "002 pots 4500 rabbit 4: clear; flop 2c 7d 9h rabbitHuntAppear; turn Js rabbitHuntAppear; "
                           "river Qd rabbitHuntAppear;",
                  strHid + "003 pots 21500 rabbit 4: clear; turn Ts rabbitHuntAppear; river Kd rabbitHuntAppear;"}));
    EXPECT_EQ(spTable->Distributions(), 3);
    // The stage update at each hand's end deals the rabbit hunt itself, back to the board for the manual button
    // (the settings' default mode). A hand's end applied in one batch with the next hand is never staged alone.
    const std::map<std::string, std::string> mapDealt = {
        {strHid + "001", ""},
        {strHid + "002", "flop 2c 7d 9h rabbitHuntDealBack; turn Js rabbitHuntDealBack; river Qd rabbitHuntDealBack; "},
        {strHid + "003", "turn Ts rabbitHuntDealBack; river Kd rabbitHuntDealBack; "}};
    for (const auto& [strHand, strDealt] : spTable->StagedEnds())
        EXPECT_EQ(strDealt, mapDealt.count(strHand) ? mapDealt.at(strHand) : "(not a hand of the script)") << strHand;
}

// The harness's table with the play-again popup on its layout stage.
std::string TableWithThePlayAgainPopup()
{
    std::string strTable = TableWithAPot();
    strTable.insert(strTable.rfind('}'), R"(, "stageUILayoutLandscape": [{"type": "group", "id": "layoutRoot",
        "children": [)" + ktvpokertest::PlayAgainLayout("zentrixPlayAgainPopup") + "]}]");
    return strTable;
}

// The harness's table with the players waiting screen on its layout stage, nine seat images in their order.
std::string TableWithTheWaitingScreen()
{
    std::string strScreen = R"({"type": "group", "id": "tablePlayersWaitingScreen", "visible": false,
        "tag": {"confVarName": "waitingConf"}, "children": [{"type": "text", "id": "tablePlayersWaitingScreenQueueText"})";
    for (int i = 0; i < 9; ++i)
        strScreen += R"(, {"type": "image", "id": "tablePlayersWaitingScreenPlayerSit)" + std::to_string(i) + R"("})";
    std::string strTable = TableWithAPot();
    strTable.insert(strTable.rfind('}'), R"(, "waitingConf": {"textures": {"waitingPlayer": "waiting",
        "joinedPlayer": "joined"}, "playerSeatsConf": {"9": [0, 1, 2, 3, 4, 5, 6, 7, 8]},
        "waitingText": {"2": "{0} to come"}}, "stageUILayoutLandscape": [{"type": "group", "id": "layoutRoot",
        "children": [)" + strScreen + "]}]}]");
    return strTable;
}

// The popup's root visibility and a text of it, read under the stage's lock.
struct SPlayAgainLook {
    bool bShown = false;
    std::string strPlace;
    uint32_t uTrophy = 0;
    bool bWinner = false;
};

SPlayAgainLook LookAt(libzarn::IStage* pStage)
{
    SPlayAgainLook look;
    if (!pStage)
        return look;
    pStage->Lock();
    auto find = [pStage](const char* pszSuffix) {
        return pStage->GetDisplayObjectPtr(std::string("zentrixPlayAgainPopup") + pszSuffix);
    };
    if (auto spRoot = find(""))
        look.bShown = spRoot->GetVisible();
    if (auto spText = find("PlacePlayAgainText"))
        look.strPlace = static_cast<libzarn::ITextField*>(spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            ->GetText()
                            .c_str();
    if (auto spTrophy = find("TrorphyImage"))
        look.uTrophy = spTrophy->GetColor().m_uARGB;
    if (auto spWinner = find("YouWonTournamentText"))
        look.bWinner = spWinner->GetVisible();
    pStage->Unlock();
    return look;
}

// Plays the sit-and-go to its end at a table with the play-again popup; checks the popup, not the box, shows the
// server's place key with its values, the trophy's colour and the winner's text, then closes the table with No.
void ExpectThePlayAgainPopupThenNo(const std::shared_ptr<CSngSandboxTable>& spTable, const char* pszCode,
                                   const std::vector<std::string>& vecTags, uint32_t uTrophy, bool bWinner)
{
    libzarn::IStage* pLayout = spTable->GetActiveLayoutStageByCurrentOrientation();
    ASSERT_NE(pLayout, nullptr);
    SPlayAgainLook look;
    for (auto tpUntil = std::chrono::steady_clock::now() + 20s;
         !(look = LookAt(pLayout)).bShown && std::chrono::steady_clock::now() < tpUntil;)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(look.bShown) << "no play-again popup at the end of the sit-and-go";
    EXPECT_EQ(spTable->BoxCount(), 0u);
    libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    const TKtvString<char> strKey((std::string("message.") + pszCode).c_str());
    const TKtvString<char> strText = pLocalizer ? pLocalizer->GetText(strKey, true) : strKey;
    CKtvVariant::VariantVector vecValues;
    for (const std::string& strTag : vecTags)
        vecValues.push_back(std::make_shared<CKtvVariant>(strTag.c_str()));
    EXPECT_EQ(look.strPlace, FormatStringWithTags(strText.c_str(), vecValues).c_str());
    EXPECT_EQ(look.uTrophy, uTrophy);
    EXPECT_EQ(look.bWinner, bWinner);

    // No: the popup goes and the table closes.
    pLayout->Lock();
    auto spNo = pLayout->GetDisplayObjectPtr(std::string("zentrixPlayAgainPopupButtonNo"));
    pLayout->Unlock();
    ASSERT_TRUE(spNo);
    spNo->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
}

void RegisterTheCheckBox()
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (pCreator && !pCreator->IsObjectRegisteredByType(CCheckBox2::TYPE_NAME))
        pCreator->Register(CCheckBox2::TYPE_NAME, &CCheckBox2::CreateWithInit);
}

TEST_F(SngPokerTableSandboxTest, TheSitAndGoEndedByTourwinShowsThePlayAgainPopupAndItsNoClosesTheTable)
{
    RegisterTheCheckBox();
    const CTableTestHarness definitions{CTableTestHarness::DEFAULT_PRELOADER, TableWithThePlayAgainPopup(), false};
    const std::string strId =
        m_session.m_control.StartTable(Script(m_nBase, NINE_TO_TOURWIN_HANDS, INSTANT_PACING));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CSngSandboxTable> spTable = OpenTable(m_nBase, NINE_TO_TOURWIN_VERBS, &definitions);
    ASSERT_TRUE(spTable);
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    // The hero's decisions were all taken (read under the table's lock, after its stages were made).
    EXPECT_EQ(spTable->Turns().size(), NINE_TO_TOURWIN_VERBS.size());
    ExpectThePlayAgainPopupThenNo(spTable, "TOURWIN", {"1", "22.50", "-"}, ktvpokertest::PLAY_AGAIN_FIRST, true);
    spTable.reset();
    EXPECT_TRUE(m_module.WaitEnded(20s)) << "the table stays after the popup was declined";
}

// The hero out first: the popup shows the ninth place without the winner's text.
TEST_F(SngPokerTableSandboxTest, TheSitAndGoEndedByTheHerosEliminationShowsThePlayAgainPopupWithItsPlace)
{
    RegisterTheCheckBox();
    const CTableTestHarness definitions{CTableTestHarness::DEFAULT_PRELOADER, TableWithThePlayAgainPopup(), false};
    const std::string strId =
        m_session.m_control.StartTable(Script(m_nBase, NINE_TO_ELIMINATED_HANDS, INSTANT_PACING));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CSngSandboxTable> spTable = OpenTable(m_nBase, NINE_TO_ELIMINATED_VERBS, &definitions);
    ASSERT_TRUE(spTable);
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    ExpectThePlayAgainPopupThenNo(spTable, "ELIMINATED", {"9", "-", "-"}, CTournamentPlayAgainPopup::UNTINTED_COLOR,
                                  false);
    spTable.reset();
    EXPECT_TRUE(m_module.WaitEnded(20s)) << "the table stays after the popup was declined";
}

// Whether the object of this id is shown on the stage, read under its lock; waits up to the time for it.
bool WaitUntilShown(libzarn::IStage* pStage, const std::string& strId, std::chrono::milliseconds timeout)
{
    for (auto tpUntil = std::chrono::steady_clock::now() + timeout;;) {
        pStage->Lock();
        auto spObject = pStage->GetDisplayObjectPtr(strId);
        const bool bShown = spObject && spObject->GetVisible();
        pStage->Unlock();
        if (bShown || std::chrono::steady_clock::now() >= tpUntil)
            return bShown;
        std::this_thread::sleep_for(20ms);
    }
}

void Click(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    auto spObject = pStage->GetDisplayObjectPtr(strId);
    pStage->Unlock();
    ASSERT_TRUE(spObject) << strId;
    spObject->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
}

TEST_F(SngPokerTableSandboxTest, ThePlayAgainPopupsYesOpensTheBuyInPopupWhosePlayJoinsTheQueueAgain)
{
    RegisterTheCheckBox();
    // The queue's rules, as the lobby's list brings them, for the buy-in popup to show.
    auto spDatabase = std::make_shared<ktvpokertest::CTournamentInfoDatabase>();
    spDatabase->m_queues.Update(
        ktvpokertest::CScriptedTableState::Parse((R"({"sngid":)" + std::to_string(m_nBase) +
                                                  R"(,"rules":{"buyIn":500,"rake":50,"stack":150000,)"
                                                  R"("minimumPlayers":9,"tournamentType":"sng","type":"NL",)"
                                                  R"("game":"HoldEm"}})")
                                                     .c_str()),
        "rules");
    spDatabase->m_bWithToken = false;
    spDatabase->m_spFallback = CKtvPokerLibApplicationFactory::GetAppDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    std::string strTable = TableWithThePlayAgainPopup();
    strTable.insert(strTable.rfind('}'),
                    R"(, "stageModalLandscape": [)" + ktvpokertest::SngBuyInDefinition("sngBuyInPopup") + "]");
    const CTableTestHarness definitions{CTableTestHarness::DEFAULT_PRELOADER, strTable, false};
    const std::string strId =
        m_session.m_control.StartTable(Script(m_nBase, NINE_TO_TOURWIN_HANDS, INSTANT_PACING));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CSngSandboxTable> spTable = OpenTable(m_nBase, NINE_TO_TOURWIN_VERBS, &definitions);
    ASSERT_TRUE(spTable);
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    libzarn::IStage* pLayout = spTable->GetActiveLayoutStageByCurrentOrientation();
    libzarn::IStage* pModal = spTable->GetActiveModalStageByCurrentOrientation();
    ASSERT_NE(pLayout, nullptr);
    ASSERT_NE(pModal, nullptr);
    ASSERT_TRUE(WaitUntilShown(pLayout, "zentrixPlayAgainPopup", 20s)) << "no play-again popup at the end";

    // Yes: the popup goes and the queue's buy-in popup opens at the table; its Play joins the queue once more.
    const ktvsandbox::CSandboxControl::Filters filters = {{"from", m_session.MasterJid()}, {"action", "joinSNGQueues"}};
    EXPECT_EQ(m_session.m_control.GameRequests(filters, 1, 20s).size(), 1u) << "the opening joins the queue once";
    Click(pLayout, "zentrixPlayAgainPopupButtonYes");
    ASSERT_TRUE(WaitUntilShown(pModal, "sngBuyInPopup", 20s)) << "Yes opened no buy-in popup";
    EXPECT_FALSE(WaitUntilShown(pLayout, "zentrixPlayAgainPopup", 0ms));
    Click(pModal, "sngBuyInPopupButtonPlay");
    const auto vecJoins = m_session.m_control.GameRequests(filters, 2, 20s);
    ASSERT_EQ(vecJoins.size(), 2u) << "Play did not join the queue again";
    const CKtvObject body = KtvJsonParse(vecJoins.back().body.c_str());
    CKtvVariant params;
    body.GetParameter("params", params);
    EXPECT_EQ(dbread::Int(dbread::At(*dbread::Find(params, "sngids"), 0)), m_nBase);
    EXPECT_EQ(dbread::String(dbread::Find(params, "buyInType")), "real");
    spTable.reset();
    m_module.Close();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase->m_spFallback);
}

TEST_F(SngPokerTableSandboxTest, TheWaitingScreenFillsAsTheQueueFillsAndGoesWhenTheTableStarts)
{
    // The queue's rules, as the lobby's list brings them: nine players.
    auto spDatabase = std::make_shared<ktvpokertest::CTournamentInfoDatabase>();
    spDatabase->m_queues.Update(ktvpokertest::CScriptedTableState::Parse(
                                    (R"({"sngid":)" + std::to_string(m_nBase) +
                                     R"(,"rules":{"buyIn":500,"minimumPlayers":9,"tournamentType":"sng","game":"HoldEm"}})")
                                        .c_str()),
                                "rules");
    spDatabase->m_bWithToken = false;
    spDatabase->m_spFallback = CKtvPokerLibApplicationFactory::GetAppDatabase();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    const CTableTestHarness definitions{CTableTestHarness::DEFAULT_PRELOADER, TableWithTheWaitingScreen(), false};
    const std::string strId = m_session.m_control.StartTable(
        Script(m_nBase, NINE_TO_ELIMINATED_HANDS, INSTANT_PACING, NINE_SEATS, true));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CSngSandboxTable> spTable = OpenTable(m_nBase, NINE_TO_ELIMINATED_VERBS, &definitions);
    ASSERT_TRUE(spTable);
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    // As the bots join (1, 4, 8, 9 of 9), eight other seats fill from awaited to joined; the table's start hides it.
    EXPECT_EQ(spTable->QueueLooks(), (std::vector<std::string>{"8 8 to come WWWWWWWW- shown",
                                                              "5 5 to come JJJWWWWW- shown",
                                                              "1 1 to come JJJJJJJW- shown",
                                                              "0 0 to come JJJJJJJJ- shown"}));
    libzarn::IStage* pLayout = spTable->GetActiveLayoutStageByCurrentOrientation();
    ASSERT_NE(pLayout, nullptr);
    pLayout->Lock();
    auto spScreen = pLayout->GetDisplayObjectPtr(std::string("tablePlayersWaitingScreen"));
    const bool bShown = spScreen && spScreen->GetVisible();
    pLayout->Unlock();
    EXPECT_FALSE(bShown) << "the waiting screen stays over the table";
    spTable.reset();
    m_module.Close();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase->m_spFallback);
}

} // namespace
