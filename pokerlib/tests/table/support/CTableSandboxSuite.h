#pragma once
// A real table module at a scripted cash table of the sandbox's table engine: a logged-in session, the bridge that
// hands the module its messages and the harness of the table; at the end the table closes and the engine's tables
// of the test stop. Writes the scripts' common parts and reads the table under its stages' locks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"

namespace ktvpokertest {

class CTableSandboxSuite : public ::testing::Test {
public:
    // Seat n of the felt: a fadeable group holding the plate, the alias, the balance and the sit-out icon.
    static std::string SeatGroup(int n)
    {
        return R"({"type": "group", "id": "tablePlayerPos)" + std::to_string(n) + R"(", "children": [
            {"type": "group", "children": [{"type": "image"}, {"type": "text"}, {"type": "text"},
                                           {"type": "image", "visible": false}]}]},)";
    }

protected:
    using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

    // What a cash script says besides its owner, hero and table: its seats, players, hands and pace.
    struct SCashScript {
        int nTable = 0;
        int nHeroSeat = 0;
        std::string strPlayers;
        std::string strHands;
        long long llHeroTimeoutMs = 0;
        long long llSmallBlind = 50;
        long long llBigBlind = 100;
        // Further members of the script's table, each followed by a comma.
        std::string strTableExtras;
    };

    explicit CTableSandboxSuite(const std::string& strTableDefinition)
        : m_harness{CTableTestHarness::DEFAULT_PRELOADER, strTableDefinition, false}
    {
    }

    // The engine's tables of this test are owned by the tag and the session; the bridge is registered with the
    // root window and the session logged in.
    void StartSession(const std::string& strOwnerTag)
    {
        m_strOwner = strOwnerTag + "-" + m_session.Resource();
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spBridge);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        m_harness.Close();
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spBridge);
    }

    static std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    static std::string Instance(int nTable) { return "cg0b" + std::to_string(nTable % 10000); }
    static Parameters CashTable(int nTable)
    {
        Parameters params;
        params.m_nCashGameId = nTable;
        params.m_strInstance = Instance(nTable).c_str();
        params.m_uTableId = static_cast<uint64_t>(nTable);
        return params;
    }
    // The players by seat, each with 10,000 chips: the hero (empty name) marked, the others named.
    static std::string PlainPlayers(const std::map<int, std::string>& mapPlayers, int nHeroSeat)
    {
        std::string strPlayers;
        for (const auto& [nSeat, strName] : mapPlayers)
            strPlayers += (strPlayers.empty() ? "" : ",") + std::string(R"({"seat":)") + std::to_string(nSeat) +
                          R"(,"stack":10000)" +
                          (nSeat == nHeroSeat ? R"(,"hero":true})" : R"(,"name":")" + strName + R"("})");
        return strPlayers;
    }
    // The engine's script of a nine-seat cash table that the hero joins with an automatic seat.
    std::string CashScript(const SCashScript& script) const
    {
        const std::string strTable = std::to_string(script.nTable);
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"cash","instance":null,"seed":7,)"
               R"("join":{"cashGameId":)" + strTable + R"(,"autoSeat":true},)"
               R"("table":{"tableId":)" + strTable + R"(,"jid":"t)" + strTable + R"(@game.localhost/1",)"
               R"("handJid":"h{hid}@game.localhost/)" + strTable + R"(","firstHid":)" + strTable + R"(001,)"
               R"("heroSeat":)" + std::to_string(script.nHeroSeat) + R"(,"actSec":15,)" + script.strTableExtras +
               R"("blinds":[)" + std::to_string(script.llSmallBlind) + "," + std::to_string(script.llBigBlind) +
               R"(],"seats":9},)"
               R"("players":[)" + script.strPlayers + R"(],)"
               R"("pacing":{"stepMs":20,"handEndMs":0,"heroTimeoutMs":)" + std::to_string(script.llHeroTimeoutMs) +
               R"(},)"
               R"("hands":[)" + script.strHands + R"(],"afterScript":"end"}})";
    }
    // Runs the reader on the object of the table's layout stage (else its game stage) under that stage's lock;
    // the reader gets null when the object or the table is missing.
    template <typename Fn>
    auto OnStageObject(bool bLayout, const char* pszId, Fn&& fnRead)
    {
        const std::shared_ptr<CTestPokerTable> spTable = m_harness.Table();
        libzarn::IStage* pStage = !spTable ? nullptr : bLayout ? spTable->GetLayoutStage() : spTable->MainStage();
        if (!pStage)
            return fnRead(std::shared_ptr<libzarn::IDisplayObject>());
        pStage->Lock();
        auto result = fnRead(pStage->GetDisplayObjectPtr(pszId));
        pStage->Unlock();
        return result;
    }
    // True once the check holds for the table under its game stage's lock; false when the time ran out first.
    bool WaitForTable(const std::function<bool(CTestPokerTable&, libzarn::CStage&, std::string&)>& fnCheck,
                      std::string& strWhy, std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (std::shared_ptr<CTestPokerTable> spTable = m_harness.Table(); spTable && spTable->MainStage()) {
                libzarn::CStage* pStage = spTable->MainStage();
                pStage->Lock();
                strWhy.clear();
                const bool bDone = fnCheck(*spTable, *pStage, strWhy);
                pStage->Unlock();
                if (bDone)
                    return true;
            }
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    CSandboxSession m_session;
    std::string m_strOwner;
    std::shared_ptr<CTableMessageBridge> m_spBridge = std::make_shared<CTableMessageBridge>();
    CTableTestHarness m_harness;
};

} // namespace ktvpokertest
