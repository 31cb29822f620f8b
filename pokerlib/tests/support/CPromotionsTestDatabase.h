#pragma once
// An application database holding a real token data table and a real promotion eligibility table (either may be
// left out before the promotion tables are made), for the promotion tables' tests. Also freezes the server clock
// for its lifetime.

#include <cstring>
#include <string>

#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {

class CPromotionsTestDatabase : public CStubAppDatabase {
public:
    explicit CPromotionsTestDatabase(int64_t nNow = 1'800'000'000) { ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow); }
    ~CPromotionsTestDatabase() override { ktvpokerlib::CDateTimeUtil::SetFixedTime(0); }
    CPromotionsTestDatabase(const CPromotionsTestDatabase&) = delete;
    CPromotionsTestDatabase& operator=(const CPromotionsTestDatabase&) = delete;

    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (m_bHasTokenData && std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_tokenData);
            return true;
        }
        if (m_bHasEligibility && std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoEligibilityTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerPromoEligibilityTable*>(&m_eligibility);
            return true;
        }
        return false;
    }

    // A successful token answer whose token data is the JSON object text.
    void SetToken(const char* pszTokenData)
    {
        const std::string strAnswer = std::string(R"({"status":"ok","tokendata":)") + pszTokenData + "}";
        m_tokenData.SetTokenData(Json(strAnswer.c_str()));
    }
    static void SetNow(int64_t nNow) { ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow); }

    ktvpokerlib::CKtvPokerTokenData m_tokenData{this};
    ktvpokerlib::CKtvPokerPromoEligibilityTable m_eligibility{"desktop"};
    bool m_bHasTokenData = true;
    bool m_bHasEligibility = true;
};

} // namespace ktvpokertest
