#pragma once
// The states of an XMPP connection and the reasons of its disconnections. The numbers travel in the payloads of the
// connection messages (108992, 108994, 108995) that other subsystems read, so they never change.

#include <cstdint>

namespace ktvpokerlib::connection {

enum eState : uint8_t {
    STATE_DISCONNECTED = 0,
    STATE_CONNECTING = 1,
    STATE_CONNECTED = 2,   // stream open, not yet authenticated
    STATE_LOGGED_IN = 3,   // stream authenticated
    STATE_RECONNECTING = 4 // a reconnection is counted and pending
};

enum eDisconnectionReason : uint8_t {
    REASON_OK = 0,
    REASON_USER_DISCONNECTED = 1, // also: reconnection given up
    REASON_LOGIN_FAILED = 2,
    REASON_CONFLICT = 3, // the server replaced this stream by another session of the account
    REASON_SERVER_SHUTDOWN = 4,
    REASON_DAILY_LIMIT_REACHED = 5, // 5 to 7 only ever set by the connection manager
    REASON_WEEKLY_LIMIT_REACHED = 6,
    REASON_MONTHLY_LIMIT_REACHED = 7,
    REASON_UNKNOWN_ERROR = 8 // also: no connection object, or the master is down
};

// The names written to the connection log; "?" for a value outside the enumeration.
const char* GetStateName(int state);
const char* GetDisconnectionReasonName(int reason);

} // namespace ktvpokerlib::connection
