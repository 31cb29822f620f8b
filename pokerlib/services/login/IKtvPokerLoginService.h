#pragma once
// IKtvPokerLoginService: the service that owns the operator and platform login providers and drives the login
// road by framework messages, from credentials or a ticket to the platform token.

#include <memory>

#include "pokerlib/services/IKtvPokerLibService.h"

namespace ktvpokerlib {

class IOperatorLoginProvider;
class IKtvPokerPlatformLogin;

class IKtvPokerLoginService : public IKtvPokerLibService {
public:
    ~IKtvPokerLoginService() override = default;

    // The providers the service will own; empty when they cannot be made.
    virtual std::unique_ptr<IOperatorLoginProvider> CreateOperatorLoginProvider() = 0;
    virtual std::unique_ptr<IKtvPokerPlatformLogin> CreatePlatformLoginProvider() = 0;
    // Ends the token request under way: its answer, should it still come, announces nothing. True when one was
    // waiting for its answer; false when none was or its outcome was already announced.
    virtual bool AbandonTokenRequest() = 0;
};

} // namespace ktvpokerlib
