#include "client/manager/CTalvekServiceFactories.h"

#include <memory>

#include "client/login/CTalvekLoginManager.h"
#include "client/manager/CTalvekPokerManager.h"

void CTalvekServiceFactories::RegisterBuiltServices()
{
    CTalvekPokerManager::SetServiceFactory(CTalvekPokerManager::SERVICE_LOGIN_MANAGER, [](bool) {
        auto spLogin = std::make_shared<CTalvekLoginManager>();
        return CTalvekPokerManager::SServiceObject{spLogin, static_cast<ktvpokerlib::IKtvPokerLoginService*>(spLogin.get())};
    });
}
