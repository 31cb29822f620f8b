#pragma once
// The running tiling service as the application factory answers it for its IID: null when none runs. One look-up
// for the table and its menus, which ask it whether tiling is allowed and active and have it cascade windows.

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"

namespace ktvpokerlib {

inline IKtvPokerGameModulesTilingManager* FindGameModulesTilingManager()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerGameModulesTilingManager::IID, &pService))
        return nullptr;
    return static_cast<IKtvPokerGameModulesTilingManager*>(pService);
}

} // namespace ktvpokerlib
