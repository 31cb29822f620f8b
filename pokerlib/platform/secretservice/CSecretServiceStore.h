#pragma once
// CSecretServiceStore: small binary secrets in the desktop's Secret Service, one item per account text; storing
// again replaces the item. Whether a service answers is probed at first use (two seconds at most) and on request.

#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CSecretServiceStore {
public:
    // Whether a Secret Service answers on the session bus: the first call probes (waiting two seconds at most),
    // later ones give the last probe's answer, which a probe answering late still updates.
    static bool IsAvailable();
    // When the last probe found no service: probes again, waiting for the answer two seconds at most (as for a
    // probe still running); true when a service answers now.
    static bool ProbeAgain();
    // True and the item's bytes for the account; false, out untouched, when there is none or no service.
    static bool Lookup(const TKtvString<char>& strAccount, std::vector<unsigned char>& vecOut);
    // Stores or replaces the item; false when the service refused or the account is not valid UTF-8.
    static bool Store(const TKtvString<char>& strAccount, const std::vector<unsigned char>& vecData);

    CSecretServiceStore() = delete;
};

} // namespace ktvpokerlib
