#pragma once
// IKtvPokerPlatformLogin: exchanges a login ticket for the platform token; the outcome arrives as a framework
// message to every window.

#include <cstdint>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvPokerPlatformLogin {
public:
    virtual ~IKtvPokerPlatformLogin() = default;

    // Registration data: an empty variant for a plain login.
    virtual void GetToken(const TKtvString<char>& strTicket, const CKtvVariant& registration) = 0;
    // Ends the current request: its answer, should it still come, announces nothing. True when a request was
    // waiting for its answer; false when there was none or its one outcome was already announced.
    virtual bool AbandonToken() = 0;
    virtual void SetPartnerId(int32_t nPartnerId) = 0;
    virtual void SetPartner(const TKtvString<char>& strPartner) = 0;
    virtual void SetChannel(const TKtvString<char>& strChannel) = 0;
    virtual void SetClientId(const TKtvString<char>& strClientId) = 0;
};

} // namespace ktvpokerlib
