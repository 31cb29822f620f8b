#pragma once
// CTalvekLoginManager: the login service. It owns the operator and platform login providers and moves the login
// along by framework messages: credentials to an operator token, the token to a ticket, the ticket to the token.

#include <memory>
#include <mutex>

#include "pokerlib/services/login/IKtvPokerLoginService.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvCommonDBUserLocalSettingsTable;
class IKtvPokerAppDB;
} // namespace ktvpokerlib
namespace libzarn {
class IWindowMessageCallback;
}

class CTalvekLoginManager : public ktvpokerlib::IKtvPokerLoginService {
public:
    CTalvekLoginManager();
    ~CTalvekLoginManager() override;

    // Runs on the root window's message thread.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Makes both providers (the configuration is not read); false when they exist or the platform one fails.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    std::unique_ptr<ktvpokerlib::IOperatorLoginProvider> CreateOperatorLoginProvider() override;
    std::unique_ptr<ktvpokerlib::IKtvPokerPlatformLogin> CreatePlatformLoginProvider() override;
    bool AbandonTokenRequest() override;

    // Whether a credential login is in progress (a user name is remembered).
    bool HasRememberedCredentials() const;

protected:
    // Sends a framework message to every window; tests catch it instead.
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    void ClearCredentials();
    void OnLoginWithCredentials(const CKtvVariant& data);
    void OnLoginTicket(const CKtvVariant& data);
    void OnReloginWithToken(const CKtvVariant& data);
    void OnBiometricResult();
    int OfferToProviders(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);

    mutable std::mutex m_mutex;
    std::unique_ptr<ktvpokerlib::IOperatorLoginProvider> m_upOperator;
    std::unique_ptr<ktvpokerlib::IKtvPokerPlatformLogin> m_upPlatform;
    libzarn::IWindowMessageCallback* m_pOperatorCallback = nullptr;
    libzarn::IWindowMessageCallback* m_pPlatformCallback = nullptr;
    TKtvString<char> m_strUserName;
    TKtvString<char> m_strPassword;
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spDb; // keeps the local settings table alive
    ktvpokerlib::IKtvCommonDBUserLocalSettingsTable* m_pLocalSettings = nullptr;
};
