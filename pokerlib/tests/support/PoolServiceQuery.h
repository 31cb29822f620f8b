#pragma once
// Offers an HTTP listener pool to the library's service lookups (and nothing else), as the poker manager would.

#include <cstring>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"

namespace ktvpokertest {

inline void OfferPoolService(ktvpokerlib::CHttpListenerPoolService& pool)
{
    CKtvPokerLibApplicationFactory::SetServiceQuery([&pool](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
        return true;
    });
}

} // namespace ktvpokertest
