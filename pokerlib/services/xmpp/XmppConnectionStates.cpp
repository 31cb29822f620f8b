/*
 * Turns state and reason numbers into log texts, using the number as an index into a fixed table.
 * Both functions take an int, so the bounds are checked before the table is touched.
 */
#include "pokerlib/services/xmpp/XmppConnectionStates.h"

namespace ktvpokerlib::connection {

const char* GetStateName(int state)
{
    // In the order of eState: 3 picks "logged in", while 5 lies past STATE_RECONNECTING and gives
    // "?".
    static const char* const s_apszNames[] = {"disconnected", "connecting", "connected", "logged in", "reconnecting"};
    return state >= 0 && state <= STATE_RECONNECTING ? s_apszNames[state] : "?";
}

const char* GetDisconnectionReasonName(int reason)
{
    static const char* const s_apszNames[] = {"ok",
                                              "user disconnected",
                                              "login failed",
                                              "conflict",
                                              "server shutdown",
                                              "daily limit reached",
                                              "weekly limit reached",
                                              "monthly limit reached",
                                              "unknown error"};
    // The last enumerator is the bound, so a reason added after it needs both a text above and a
    // new bound here.
    return reason >= 0 && reason <= REASON_UNKNOWN_ERROR ? s_apszNames[reason] : "?";
}

} // namespace ktvpokerlib::connection
