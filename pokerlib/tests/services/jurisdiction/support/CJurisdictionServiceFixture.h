#pragma once
// A fixture that gives the recording jurisdiction service a helpers' database (token with a player id, session
// token and jurisdiction; configuration) and a real listener pool, with the configuration block parsed from JSON.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"

namespace ktvpokertest {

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
