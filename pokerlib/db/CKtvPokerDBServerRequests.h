#pragma once
// The requests the database sends on its own (the profile after a bonus, the inbox counters): each goes to the
// registered request sender, by default the live connection, which answers false while nothing is connected.
// Any thread.

#include <cstdint>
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
    // "getnewloyalty" to "achjid".
    static bool GetNewLoyalty();
    // "labgetavailabledata" to "labjid".
    static bool GetGameLabAvailableData();
    // "labgetdata" with "dataCategory" and "level" to "labjid"; a registered sender sees the action and address.
    static bool GetGameLabSpecificData(const TKtvString<char>& strCategory, int32_t nLevel);

    // Tests register here; an empty function brings the live connection back.
    static void SetSender(Sender fnSender);
    // The live connection as a sender: the request functions of the server protocol.
    static Sender ConnectionSender();

    CKtvPokerDBServerRequests() = delete;

private:
    static bool Send(const char* pszAction, const char* pszJIDKey);
    // The registered sender, or null for the live connection.
    static Sender Registered();

    static std::mutex ms_mutex;
    static Sender ms_fnSender;
};

} // namespace ktvpokerlib
