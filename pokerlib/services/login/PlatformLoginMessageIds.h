#pragma once
// Framework message ids of the platform token login, broadcast to every window.

namespace ktvpokerlib {

// The token answer (a map) of a successful login.
inline constexpr int ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED = 108998;
// The error answer with "details"."message", or an error record {"status", "errorCode", "details"}.
inline constexpr int ZRM_KTVPOKERLIB_LOGIN_FAILED = 108999;
// The answer asking for the first-login registration.
inline constexpr int ZRM_KTVPOKERLIB_REGISTRATION_NEEDED = 109003;
// The answer refusing the registration data.
inline constexpr int ZRM_KTVPOKERLIB_REGISTRATION_ERROR = 109004;

} // namespace ktvpokerlib
