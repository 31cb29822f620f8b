#pragma once
// TTableRequestsSuite: the set-up of table tests that read what a table asks of the server: a tables manager of
// the test's kind answered through the service query, and every request recorded as "action params".

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {

template <class TTablesManager>
class TTableRequestsSuite : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tablesManager);
            return true;
        });
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>&, bool) {
            CKtvVariant action, params;
            request.GetParameter("action", action);
            request.GetParameter("params", params);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecRequests.push_back(std::string(action.AsString().c_str()) + " " +
                                    KtvJsonStringify(params, false).c_str());
            return true;
        });
    }
    void TearDown() override
    {
        ReleaseTable();
        pokerapi::helpers::SetRequestSink({});
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Destroys the test's table while the request sink and services are still in place.
    virtual void ReleaseTable() = 0;

    // The requests since the last call, as "action params".
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_vecRequests, {});
    }
    // The parameters of the requests of one action since the last call (the others are dropped).
    std::vector<std::string> Requests(const std::string& strAction)
    {
        std::vector<std::string> vec;
        for (const std::string& strRequest : Requests())
            if (strRequest.rfind(strAction + " ", 0) == 0)
                vec.push_back(strRequest.substr(strAction.size() + 1));
        return vec;
    }

    TTablesManager m_tablesManager;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecRequests;
};

} // namespace ktvpokertest
