#pragma once
// Biometric login (fingerprint or face recognition) as the settings find it by interface id: whether the device
// offers it and which kind. The application registers no such service, so every lookup fails.

#include <cstdint>

#include "pokerlib/services/IKtvPokerLibService.h"

namespace ktvpokerlib {

class IBiometricAuthenticationService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "db7158f6-b14f-44f8-919a-35cd4948aa84";
    static constexpr int32_t BIOMETRIC_KIND_FINGERPRINT = 1;
    static constexpr int32_t BIOMETRIC_KIND_FACE = 2;

    virtual bool IsBiometricAuthenticationAvailable() = 0;
    // BIOMETRIC_KIND_FACE for face recognition, another value for a fingerprint.
    virtual int32_t GetBiometricKind() = 0;
};

} // namespace ktvpokerlib
