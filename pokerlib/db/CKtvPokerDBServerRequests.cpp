/*
 * Sends fixed requests, each an action name with a logical address, through a replaceable sender.
 * Send takes a copy of the registered sender, falls back to the one from ConnectionSender, and
 * returns the sender's own answer. The lab request with parameters makes that choice itself,
 * because a sender's signature carries only the action and the address.
 */
#include "pokerlib/db/CKtvPokerDBServerRequests.h"

#include <string_view>
#include <utility>

#include "pokerlib/connection/PokerApiRequests.h"

namespace ktvpokerlib {

std::mutex CKtvPokerDBServerRequests::ms_mutex;
CKtvPokerDBServerRequests::Sender CKtvPokerDBServerRequests::ms_fnSender;

bool CKtvPokerDBServerRequests::GetPlayerProfile() { return Send("getplayerprofile", "statusjid"); }

bool CKtvPokerDBServerRequests::GetNotisCount() { return Send("getnotiscount", "notifyjid"); }

bool CKtvPokerDBServerRequests::GetNewLoyalty() { return Send("getnewloyalty", "achjid"); }

bool CKtvPokerDBServerRequests::GetGameLabAvailableData() { return Send("labgetavailabledata", "labjid"); }

bool CKtvPokerDBServerRequests::GetGameLabSpecificData(const TKtvString<char>& strCategory, int32_t nLevel)
{
    // The live request carries parameters the plain sender has no room for: it goes out here.
    if (Sender fnSender = Registered())
        return fnSender("labgetdata", "labjid");
    return pokerapi::GetGameLabSpecificData(strCategory, nLevel);
}

void CKtvPokerDBServerRequests::SetSender(Sender fnSender)
{
    std::lock_guard<std::mutex> lock(ms_mutex);
    ms_fnSender = std::move(fnSender);
}

CKtvPokerDBServerRequests::Sender CKtvPokerDBServerRequests::ConnectionSender()
{
    // The address goes unused here: the action alone picks the request function.
    return [](const TKtvString<char>& strAction, const TKtvString<char>&) {
        const std::string_view action(strAction);
        if (action == "getplayerprofile")
            return pokerapi::GetPlayerProfile();
        if (action == "getnotiscount")
            return pokerapi::GetNotisCount();
        if (action == "getnewloyalty")
            return pokerapi::GetNewLoyalty();
        if (action == "labgetavailabledata")
            return pokerapi::GetGameLabAvailableData();
        // Any other action is refused, "labgetdata" among them, as its category and level cannot
        // reach this point. A new parameterless request needs a branch above, or it fails on the
        // live connection while still working with a registered sender.
        return false;
    };
}

CKtvPokerDBServerRequests::Sender CKtvPokerDBServerRequests::Registered()
{
    // Returns a copy, so a SetSender on another thread cannot destroy the function while a caller
    // runs it.
    std::lock_guard<std::mutex> lock(ms_mutex);
    return ms_fnSender;
}

bool CKtvPokerDBServerRequests::Send(const char* pszAction, const char* pszJIDKey)
{
    Sender fnSender = Registered();
    // Sent outside the lock: the sender takes the connection's locks.
    if (!fnSender)
        fnSender = ConnectionSender();
    return fnSender(pszAction, pszJIDKey);
}

} // namespace ktvpokerlib
