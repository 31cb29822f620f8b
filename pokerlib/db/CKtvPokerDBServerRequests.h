#pragma once
// The requests the database sends on its own (the profile after a bonus, the inbox counters): each goes to the
// request sender the connection registers, which answers false while nothing is connected. Any thread.

#include <functional>
#include <mutex>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPokerDBServerRequests {
public:
    // Sends the action without parameters to the logical address; true when it was queued.
    using Sender = std::function<bool(const TKtvString<char>& strAction, const TKtvString<char>& strJIDKey)>;

    // "getplayerprofile" to "statusjid".
    static bool GetPlayerProfile();
    // "getnotiscount" to "notifyjid".
    static bool GetNotisCount();

    // The connection (and tests) register here; an empty function unregisters.
    static void SetSender(Sender fnSender);

    CKtvPokerDBServerRequests() = delete;

private:
    static bool Send(const char* pszAction, const char* pszJIDKey);

    static std::mutex ms_mutex;
    static Sender ms_fnSender;
};

} // namespace ktvpokerlib
