#pragma once
// Hands a verified update package to this platform's installer. Launch starts the installer and returns at once;
// false means nothing was started (no installer here, or the install cannot be changed), says why in strWhy, and the
// caller falls back.

#include <string>

class IAppUpdateInstaller {
public:
    virtual ~IAppUpdateInstaller() = default;
    // verifiedPath: a package inside the cache folder that passed its MD5 and signature checks.
    virtual bool Launch(const std::string& verifiedPath, std::string& strWhy) = 0;
};
