#pragma once
// The missions providers' test suite: the framework up, the database of CMissionsPromotionsWorld.h, the keyed
// promotions service (or a real one a test runs) answering the service look-ups, requests recorded instead of sent.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace ktvpokertest {

class CMissionsPromotionsSuite : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<CMissionsTestDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = m_pRealService ? m_pRealService
                                            : static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
                return true;
            }
            return false;
        });
        m_spDatabase->missionsToken.SetTokenJson("{}");
    }
    void TearDown() override { CKtvPokerLibApplicationFactory::Reset(); }

    static int Count(const std::vector<CMessageRecorder::SMessage>& vec, int nId)
    {
        int n = 0;
        for (const auto& message : vec)
            n += message.id == nId ? 1 : 0;
        return n;
    }
    // The payloads (as JSON) of the messages of that id.
    static std::vector<std::string> Payloads(const std::vector<CMessageRecorder::SMessage>& vec, int nId)
    {
        std::vector<std::string> vecOut;
        for (const auto& message : vec) {
            if (message.id != nId)
                continue;
            vecOut.push_back(message.payload.GetType() == CKtvVariant::Type::STRING
                                 ? message.payload.AsString().c_str()
                                 : KtvJsonStringify(message.payload, false).c_str());
        }
        return vecOut;
    }

    std::shared_ptr<CMissionsTestDatabase> m_spDatabase;
    CKeyedPromotionsService m_service;
    // The service the lookups answer instead of m_service (a real one a test runs).
    ktvpokerlib::IPromotionsHelperService* m_pRealService = nullptr;
    CRequestRecorder m_requests;
};

} // namespace ktvpokertest
