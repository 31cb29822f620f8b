#include "pokerlib/db/CKtvPokerDBServerRequests.h"

#include <utility>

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

bool CKtvPokerDBServerRequests::Send(const char* pszAction, const char* pszJIDKey)
{
    Sender fnSender;
    {
        std::lock_guard<std::mutex> lock(ms_mutex);
        fnSender = ms_fnSender;
    }
    // Sent outside the lock: the sender takes the connection's locks.
    return fnSender && fnSender(pszAction, pszJIDKey);
}

} // namespace ktvpokerlib
