#pragma once
// CKtvPokerKetraPlatformLogin: posts the login ticket to the token service over HTTPS and announces exactly one
// outcome per current request (success, registration needed or refused, login failed); a superseded request is quiet.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/login/IKtvPokerPlatformLogin.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace libzarn {
class ILibZarneloExternalLog;
}

namespace ktvpokerlib {

class CKtvPokerKetraPlatformLogin : public IKtvPokerPlatformLogin, public libzarn::IWindowMessageCallback {
public:
    // Error answers longer than this are logged as "too big".
    static constexpr size_t kMaxLoggedAnswerBytes = 8091;

    CKtvPokerKetraPlatformLogin();
    ~CKtvPokerKetraPlatformLogin() override;

    void GetToken(const TKtvString<char>& strTicket, const CKtvVariant& registration) override;
    bool AbandonToken() override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    void SetPartnerId(int32_t nPartnerId) override;
    void SetPartner(const TKtvString<char>& strPartner) override;
    void SetChannel(const TKtvString<char>& strChannel) override;
    void SetClientId(const TKtvString<char>& strClientId) override;

    // The localised text of an error code from the default language localizer; false when there is none.
    bool GetErrorMessageByCode(const TKtvString<char>& strCode, TKtvString<char>& strText) const;
    // Broadcasts the login failure record of a client-side error; null codes count as 0.
    void BroadcastError(const TKtvString<char>& strCode, const int* pTransferCode, const int* pHttpCode);
    // Interprets a token answer (body bytes, HTTP code, transfer code) and broadcasts its one outcome.
    void HandleHttpResponse(const std::vector<unsigned char>& vecBody, int nHttpCode, int nTransferCode);

    // The request body for a ticket and registration data, as compact JSON.
    TKtvString<char> BuildRequestBody(const TKtvString<char>& strTicket, const CKtvVariant& registration) const;

protected:
    // Sends a framework message to every window; tests and tools may catch it instead.
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    // What the listener's callbacks hold: the login while it lives, cleared (under the lock) by its destructor.
    struct SAnchor {
        std::mutex mutex;
        CKtvPokerKetraPlatformLogin* pLogin = nullptr;
    };
    static void Dispatch(const std::shared_ptr<SAnchor>& spAnchor, uint64_t ullRequest, CKtvHttpListener2* pListener,
                         int nHttpCode, int nTransferCode);
    void OnOutcome(uint64_t ullRequest, CKtvHttpListener2* pListener, int nHttpCode, int nTransferCode);
    void FailToStart(uint64_t ullRequest);
    // True when the request is still the current one and has not had its outcome; marks it as answered.
    bool TakeOutcome(uint64_t ullRequest);
    void LogErrorAnswer(const std::vector<unsigned char>& vecBody);

    std::shared_ptr<SAnchor> m_spAnchor;
    mutable std::mutex m_mutex;
    std::shared_ptr<CKtvHttpListener2> m_spListener;
    uint64_t m_ullRequest = 0;
    bool m_bOutcomePending = false;
    libzarn::ILibZarneloExternalLog* m_pLog = nullptr;
    TKtvString<char> m_strChannel;
    TKtvString<char> m_strClientId;
    TKtvString<char> m_strPartner;
    int32_t m_nPartnerId = -1;
};

} // namespace ktvpokerlib
