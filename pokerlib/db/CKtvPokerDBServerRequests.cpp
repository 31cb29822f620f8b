#include "pokerlib/db/CKtvPokerDBServerRequests.h"

#include <string_view>
#include <utility>

#include "pokerlib/connection/PokerApiRequests.h"

namespace ktvpokerlib {

std::mutex CKtvPokerDBServerRequests::ms_mutex;
CKtvPokerDBServerRequests::Sender CKtvPokerDBServerRequests::ms_fnSender;

bool CKtvPokerDBServerRequests::GetPlayerProfile() { return Send("getplayerprofile", "statusjid"); }

bool CKtvPokerDBServerRequests::GetNotisCount() { return Send("getnotiscount", "notifyjid"); }

void CKtvPokerDBServerRequests::SetSender(Sender fnSender)
{
    std::lock_guard<std::mutex> lock(ms_mutex);
    ms_fnSender = std::move(fnSender);
}

CKtvPokerDBServerRequests::Sender CKtvPokerDBServerRequests::ConnectionSender()
{
    return [](const TKtvString<char>& strAction, const TKtvString<char>&) {
        const std::string_view action(strAction);
        if (action == "getplayerprofile")
            return pokerapi::GetPlayerProfile();
        if (action == "getnotiscount")
            return pokerapi::GetNotisCount();
        return false;
    };
}

bool CKtvPokerDBServerRequests::Send(const char* pszAction, const char* pszJIDKey)
{
    Sender fnSender;
    {
        std::lock_guard<std::mutex> lock(ms_mutex);
        fnSender = ms_fnSender;
    }
    // Sent outside the lock: the sender takes the connection's locks.
    if (!fnSender)
        fnSender = ConnectionSender();
    return fnSender(pszAction, pszJIDKey);
}

} // namespace ktvpokerlib
