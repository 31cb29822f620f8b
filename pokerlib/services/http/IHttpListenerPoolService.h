#pragma once
// IHttpListenerPoolService: lends HTTP listeners to whoever has a request to make. A borrower holds the listener
// through the shared pointer while its request runs and drops it afterwards, which gives it back.

#include <cstdint>
#include <memory>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class IHttpListenerPoolService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "84593804-c401-4c60-82ef-12fa257b4b86";

    // A free listener configured with the pool's user agent and address flags; empty when none can be had.
    virtual std::shared_ptr<CKtvHttpListener2> GetHttpListener() = 0;
    virtual void SetUserAgent(const TKtvString<char>& strUserAgent) = 0;
    virtual bool GetForceIPv4() const = 0;
    virtual void SetForceIPv4(bool bForce) = 0;
    virtual bool GetForceIPv6() const = 0;
    virtual void SetForceIPv6(bool bForce) = 0;
    // Appends that many new listeners at the end of the pool.
    virtual void IncreasePoolSize(uint64_t ullCount) = 0;
};

} // namespace ktvpokerlib
