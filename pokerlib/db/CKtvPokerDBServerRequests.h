#pragma once
// The requests the database sends on its own (the profile after a bonus, the inbox counters): each goes to the
// registered request sender, by default the live connection, which answers false while nothing is connected.
// Any thread.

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

    // Tests register here; an empty function brings the live connection back.
    static void SetSender(Sender fnSender);
    // The live connection as a sender: the request functions of the server protocol.
    static Sender ConnectionSender();

    CKtvPokerDBServerRequests() = delete;

private:
    static bool Send(const char* pszAction, const char* pszJIDKey);

    static std::mutex ms_mutex;
    static Sender ms_fnSender;
};

} // namespace ktvpokerlib
