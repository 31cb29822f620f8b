#pragma once
// Framework message ids of the poker library (108192 plus a group offset plus a number). The numbers are data:
// layouts, configuration and the server name them, so they never change.

namespace ktvpokerlib {

// Connection group (108192 + 800).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
// Payload {"state", "disconnectionReason"} (int32 each).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE = 108994;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MONITOR_CONNECTION_STATE = 108995;
// Payload: a VARIANT_PTR to the message record (CXmppMessageHandler).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;
// The monitor starts its three-minute retries; empty payload.
inline constexpr int ZRM_KTVPOKERLIB_XMPP_RECONNECTION_STARTED = 108997;
// A master reconnection attempt; payload {"maxAttempts", "currentAttempt"} (uint32 each).
inline constexpr int ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT = 109021;
// The server asked for the session to end (a session limit); empty payload.
inline constexpr int ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST = 109041;

// Lobby selections that a daily-specials "join" posts; payload {"selectGameId"} or {"tags"}.
inline constexpr int ZRM_KTVPOKERLIB_SELECT_CASH_GAME = 110239;
inline constexpr int ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME = 110303;
inline constexpr int ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER = 110250;
inline constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_JOIN_ACTION = 110240;
inline constexpr int ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME = 110208;

} // namespace ktvpokerlib
