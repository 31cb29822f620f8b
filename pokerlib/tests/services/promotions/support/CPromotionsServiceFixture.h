/*
 * Builds a fresh promotions service for each test and routes its lookups to objects the fixture
 * owns. SetUp installs the database and the service query before it constructs the service, so the
 * constructor can already use them, and TearDown releases the service before it resets the
 * factory. Tests then call StartWithToken, or initialise the service with a configuration of their
 * own, and count the recorded messages by id.
 */
#pragma once
// The promotions service's test suite: the framework up, the service found by its id beside a recording deep-link
// service, the database of CPromotionsServiceDatabase, and the server requests recorded instead of sent.

#include <cstring>
#include <memory>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"

namespace ktvpokertest {

class CPromotionsServiceSuite : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDatabase = std::make_shared<CPromotionsServiceDatabase>();
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Both conditions are evaluated at each query. The service is therefore not found
            // while it is still being constructed, and a test that clears m_bDeeplinkService takes
            // the deep-link service away from the next query on.
            if (m_spService && std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(m_spService.get());
                return true;
            }
            if (m_bDeeplinkService && std::strcmp(pszIID, ktvpokerlib::IKtvDeeplinkService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvDeeplinkService*>(&m_deeplink);
                return true;
            }
            return false;
        });
        m_spService = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
    }
    void TearDown() override
    {
        m_spService.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Initialises with the two table-backed providers, sets the token and starts.
    bool StartWithToken(const char* pszToken)
    {
        // The token is in place before initialisation, so both steps see it. If initialisation
        // fails, the && skips the start and the result is false.
        m_spDatabase->token.SetTokenJson(pszToken);
        return m_spService->InitializeService(PromotionsConfig(kTwoProviders)) && m_spService->StartService();
    }
    int Count(const std::vector<CMessageRecorder::SMessage>& vec, int nId)
    {
        int n = 0;
        for (const auto& message : vec)
            n += message.id == nId ? 1 : 0;
        return n;
    }

    // The second provider has no "statusMessages", so the pair covers an entry with the list and
    // one without it.
    static constexpr const char* kTwoProviders = R"({"promotionProviders": [
        {"id": "besthands", "icon": "hh", "statusMessages": [108711]},
        {"id": "frenchcup", "icon": "fc"}], "listenNotifyMessageToRequestOptIns": [4242]})";

    std::shared_ptr<CPromotionsServiceDatabase> m_spDatabase;
    std::shared_ptr<ktvpokerlib::CPromotionsHelperService> m_spService;
    CRecordingDeeplinkService m_deeplink;
    bool m_bDeeplinkService = true;
    CRequestRecorder m_requests;
};

} // namespace ktvpokertest
