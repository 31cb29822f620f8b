#pragma once
// Framework message ids of the login road (credentials, operator token, ticket, platform token), broadcast to
// every window.

namespace ktvpokerlib {

// The token answer (a map) of a successful login.
inline constexpr int ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED = 108998;
// The error answer with "details"."message", or an error record {"status", "errorCode", "details"}.
inline constexpr int ZRM_KTVPOKERLIB_LOGIN_FAILED = 108999;
// The answer asking for the first-login registration.
inline constexpr int ZRM_KTVPOKERLIB_REGISTRATION_NEEDED = 109003;
// The answer refusing the registration data.
inline constexpr int ZRM_KTVPOKERLIB_REGISTRATION_ERROR = 109004;
// A login ticket (text) for the platform token.
inline constexpr int ZRM_KTVPOKERLIB_LOGIN_TICKET = 109000;
// The token again with the stored registration ticket; the payload is the registration data.
inline constexpr int ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN = 109002;
// {"username", "password"}: starts the operator's credential login.
inline constexpr int ZRM_KTVPOKERLIB_LOGIN_WITH_CREDENTIALS = 109009;
// The operator token (text) of a successful credential login.
inline constexpr int ZRM_KTVPOKERLIB_OPERATOR_LOGIN_COOKIE_RECEIVED = 109010;
// The outcome of a biometric unlock; this build has no biometric login, so it always fails the login.
inline constexpr int ZRM_BIOMETRIC_AUTH_RESULT = 4107;

} // namespace ktvpokerlib
