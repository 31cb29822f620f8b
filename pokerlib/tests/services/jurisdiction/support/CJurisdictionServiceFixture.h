#pragma once
// A jurisdiction service whose broadcasts and log lines are kept for the test and whose periodic timer runs on a
// juggler the test advances; and a fixture that gives it a helpers' database (token with a player id, session
// token and jurisdiction; configuration) and a real listener pool, with the configuration block parsed from JSON.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/services/jurisdiction/CKtvPokerJurisdictionService.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"

namespace ktvpokertest {

class CRecordingJurisdictionService : public TBroadcastRecorder<ktvpokerlib::CKtvPokerJurisdictionService> {
public:
    // No listener's answer may record into the members below while they go.
    ~CRecordingJurisdictionService() override { EndCallbacks(); }

    std::vector<int> Ids(size_t nAtLeast = 0, std::chrono::milliseconds quiet = std::chrono::milliseconds(0))
    {
        std::vector<int> vec;
        for (const auto& outcome : WaitFor(nAtLeast, quiet))
            vec.push_back(outcome.nId);
        return vec;
    }
    std::vector<std::string> LogLines()
    {
        std::lock_guard<std::mutex> lock(m_mutexLog);
        return m_vecLog;
    }

    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();

protected:
    void WriteLog(const TKtvString<char>& strLine) override
    {
        std::lock_guard<std::mutex> lock(m_mutexLog);
        m_vecLog.emplace_back(strLine.c_str());
    }
    libzarn::IJuggler* GetRootJuggler() override { return m_spJuggler.get(); }

private:
    std::mutex m_mutexLog;
    std::vector<std::string> m_vecLog;
};

class CPlayerTokenData : public CJurisdictionTokenData {
public:
    TKtvString<char> GetPlayerID() override { return "4711"; }
    TKtvString<char> GetPassword() override { return "session-token"; }
};

class CJurisdictionDatabase : public CFakeHelpersDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) != 0)
            return CFakeHelpersDatabase::QueryAppDBTable(pszIID, ppTable);
        if (!m_bHasToken)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_player);
        return true;
    }
    CPlayerTokenData m_player;
    bool m_bHasToken = true;
};

// The application object with the UI view type 0 that the client has.
class CJurisdictionTestApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class CJurisdictionServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        OfferPoolService(pool);
    }
    void TearDown() override
    {
        spService.reset();
        CKtvPokerLibApplicationFactory::Reset();
        pool.DestroyService();
    }
    void SetConfig(const char* pszKey, const CKtvVariant& value)
    {
        spDatabase->m_config.m_values.AsMap()[pszKey] = std::make_shared<CKtvVariant>(value);
    }
    void SetJurisdiction(const char* pszCode) { spDatabase->m_player.m_strJurisdiction = pszCode; }
    // The "appServices" block with this "jurisdictionService" member (JSON as the start-up definition has it).
    static CKtvVariant Block(const std::string& strJurisdictionJson)
    {
        CKtvVariant block;
        ktvpokerlib::dbread::ParseJsonText(("{\"jurisdictionService\": " + strJurisdictionJson + "}").c_str(), block);
        return block;
    }
    CRecordingJurisdictionService& Make(const std::string& strJurisdictionJson, bool bExpectInit = true)
    {
        spService = std::make_unique<CRecordingJurisdictionService>();
        EXPECT_EQ(bExpectInit, spService->InitializeService(Block(strJurisdictionJson)));
        return *spService;
    }

    std::shared_ptr<CJurisdictionDatabase> spDatabase = std::make_shared<CJurisdictionDatabase>();
    ktvpokerlib::CHttpListenerPoolService pool;
    std::unique_ptr<CRecordingJurisdictionService> spService;
};

} // namespace ktvpokertest
