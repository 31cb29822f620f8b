#pragma once
// The set-up of the tables manager's tests: the headless framework, the fake table modules, a database with an
// instance counter, a witness of broadcasts and a manager that records what each open passed to StartNewTable.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"

namespace ktvpokertest {

// The library's tables manager with what StartNewTable was given kept, and its open operations reachable.
class CRecordingTablesManager : public ktvpokerlib::CKtvPokerTablesManager {
public:
    using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;
    struct SStart {
        TKtvString<char> strModule;
        Parameters params;
        ktvpokerlib::ePokerTableTypes eKind;
        int32_t nResult;
    };
    using CKtvPokerTablesManager::AddResumeParams;

    std::vector<SStart> Starts()
    {
        std::lock_guard<std::mutex> lock(m_mutexStarts);
        return m_vecStarts;
    }

protected:
    int32_t StartNewTable(const TKtvString<char>& strModule, Parameters& params,
                          ktvpokerlib::ePokerTableTypes eKind) override
    {
        const int32_t nResult = CKtvPokerTablesManager::StartNewTable(strModule, params, eKind);
        std::lock_guard<std::mutex> lock(m_mutexStarts);
        m_vecStarts.push_back({strModule, params, eKind, nResult});
        return nResult;
    }

private:
    std::mutex m_mutexStarts;
    std::vector<SStart> m_vecStarts;
};

class TablesManagerSuite : public CFrameworkSuite {
protected:
    using Tables = ktvpokerlib::IKtvPokerTablesManager;
    using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The root window's primary stage is the lobby's, as in the client: a table gets a window of its own, and
        // closing it never ends the root window (and with it the root window's messages for the later tests).
        libzarn::IStage* pRootStage = CHeadlessFramework::RootWindow()->GetPrimaryStage();
        ASSERT_NE(pRootStage, nullptr);
        pRootStage->SetInUse(true);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        m_spModules = std::make_unique<CFakeTableModules>();
        m_spManager = std::make_shared<CRecordingTablesManager>();
        ASSERT_TRUE(m_spManager->InitializeService(CKtvVariant()));
    }
    void TearDown() override
    {
        m_spModules.reset();
        if (m_spManager)
            m_spManager->DestroyService();
        m_spManager.reset();
        CKtvPokerLibApplicationFactory::Reset();
        if (libzarn::IStage* pRootStage = CHeadlessFramework::RootWindow()->GetPrimaryStage())
            pRootStage->SetInUse(false);
    }

    // Opens and, on 0, makes the module ready; the open's answer.
    int32_t OpenReady(Tables::eTableType eType, const char* pszJson)
    {
        const int32_t nResult = m_spManager->OpenNewTable(eType, Json(pszJson));
        if (nResult == Tables::OPEN_TABLE_LOADING) {
            const Parameters params = LastStart().params;
            std::shared_ptr<CFakeTableModule> spModule = m_spModules->Find(params.m_strInstance);
            EXPECT_TRUE(spModule && spModule->MakeReady()) << pszJson;
        }
        return nResult;
    }
    // Opens cash tables "c0", "c1", ... ready.
    void OpenReadyCashTables(int nFrom, int nTo)
    {
        for (int i = nFrom; i < nTo; ++i) {
            const std::string strJson = R"({"cashGameId": 7, "instance": "c)" + std::to_string(i) + R"("})";
            ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, strJson.c_str()), Tables::OPEN_TABLE_LOADING) << i;
        }
    }
    CRecordingTablesManager::SStart LastStart()
    {
        const auto vecStarts = m_spManager->Starts();
        return vecStarts.empty() ? CRecordingTablesManager::SStart{} : vecStarts.back();
    }
    // The payloads of the broadcasts of the id since the last call.
    std::vector<CKtvVariant> Broadcasts(int nId)
    {
        std::vector<CKtvVariant> vecPayloads;
        for (const auto& message : m_witness.Collect()) {
            if (message.id == nId)
                vecPayloads.push_back(message.payload);
        }
        return vecPayloads;
    }

    std::shared_ptr<CInstanceCounterDatabase> m_spDatabase = std::make_shared<CInstanceCounterDatabase>();
    std::unique_ptr<CFakeTableModules> m_spModules;
    std::shared_ptr<CRecordingTablesManager> m_spManager;
    CBroadcastWitness m_witness;
};

} // namespace ktvpokertest
