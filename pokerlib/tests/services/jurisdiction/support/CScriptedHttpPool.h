#pragma once
// A listener pool that lends one scripted listener: its posts are queued nowhere, it keeps the id of the last
// request and answers with the body it is given. For driving a service's completion without a transfer.

#include <memory>
#include <vector>

#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokertest {

// A listener that queues nothing and answers with the body it is given.
class CScriptedListener : public CKtvHttpListener2 {
public:
    bool HttpPost(TKtvString<char> const&, TKtvString<char> const&, std::vector<TKtvString<char>> const*) override
    {
        return true;
    }
    long long GenerateNextHttpRequestId() override { return m_llId = CKtvHttpListener2::GenerateNextHttpRequestId(); }
    long long GetHttpOperationRequestId() override { return m_llId; }
    std::vector<unsigned char> const& GetResponseData() const override { return m_vecBody; }

    long long m_llId = 0;
    std::vector<unsigned char> m_vecBody;
};

class CScriptedHttpPool : public ktvpokerlib::IHttpListenerPoolService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    std::shared_ptr<CKtvHttpListener2> GetHttpListener() override { return m_spListener; }
    void SetUserAgent(const TKtvString<char>&) override {}
    bool GetForceIPv4() const override { return false; }
    void SetForceIPv4(bool) override {}
    bool GetForceIPv6() const override { return false; }
    void SetForceIPv6(bool) override {}
    void IncreasePoolSize(uint64_t) override {}

    std::shared_ptr<CScriptedListener> m_spListener = std::make_shared<CScriptedListener>();
};

} // namespace ktvpokertest
