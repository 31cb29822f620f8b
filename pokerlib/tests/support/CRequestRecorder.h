#pragma once
// The built server requests of a test, recorded instead of sent (action and parameters as JSON text) while the
// recorder lives; any thread.

#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/connection/PokerApiRequests.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

class CRequestRecorder {
public:
    struct SRequest {
        std::string strAction;
        std::string strParams;
    };

    CRequestRecorder()
    {
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>&, bool) {
            CKtvVariant action;
            CKtvVariant params;
            SRequest recorded;
            if (request.GetParameter("action", action))
                recorded.strAction = action.AsString().c_str();
            if (request.GetParameter("params", params))
                recorded.strParams = KtvJsonStringify(params, false).c_str();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecRequests.push_back(std::move(recorded));
            return true;
        });
    }
    ~CRequestRecorder() { pokerapi::helpers::SetRequestSink({}); }
    CRequestRecorder(const CRequestRecorder&) = delete;
    CRequestRecorder& operator=(const CRequestRecorder&) = delete;

    // The parameters of every request of the action, in order.
    std::vector<std::string> Params(const std::string& strAction) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> vec;
        for (const SRequest& request : m_vecRequests) {
            if (request.strAction == strAction)
                vec.push_back(request.strParams);
        }
        return vec;
    }
    // Every request, in order.
    std::vector<SRequest> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecRequests;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecRequests.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SRequest> m_vecRequests;
};

} // namespace ktvpokertest
