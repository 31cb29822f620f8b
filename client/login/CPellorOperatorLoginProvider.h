#pragma once
// CPellorOperatorLoginProvider: the operator login over HTTPS. A credential login posts the password and yields
// the operator token from its login cookie; the token is then exchanged for a client ticket. One outcome per request.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/login/IOperatorLoginProvider.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

class CPellorOperatorLoginProvider : public ktvpokerlib::IOperatorLoginProvider,
                                     public libzarn::IWindowMessageCallback {
public:
    enum ERequest : int { REQUEST_IDLE = 0, REQUEST_CREDENTIALS = 1, REQUEST_CLIENT_TICKET = 2 };
    static constexpr int kTransferCredentialsNotStarted = -2;
    static constexpr int kTransferTicketNotStarted = -4;

    CPellorOperatorLoginProvider();
    ~CPellorOperatorLoginProvider() override;

    void Login(const TKtvString<char>& strUserName, const TKtvString<char>& strPassword,
               const CKtvVariant& extra) override;
    void LoginByOperatorToken(const TKtvString<char>& strOperatorToken) override;
    void Logout() override {}
    // Consumes the disconnection message; passes every other one.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    ERequest GetRequestKind() const;
    TKtvString<char> GetOperatorToken() const;

    // Interprets an answer to the request of the given kind (body, raw header text, HTTP and transfer codes).
    void HandleHttpResponse(ERequest kind, const std::vector<unsigned char>& vecBody,
                            const std::vector<unsigned char>& vecHeaders, int nHttpCode, int nTransferCode);
    // The value of the cookie of that name set by a Set-Cookie header line of the raw header text (the last one
    // wins); empty when none sets it.
    static TKtvString<char> FindSetCookie(const std::vector<unsigned char>& vecHeaders, const char* pszName);
    // The text with every byte but the unreserved ones percent-encoded, so it stays one path segment.
    static TKtvString<char> EncodePathSegment(const TKtvString<char>& strText);
    // The credential login's address: the base, one "/", the encoded user name.
    static TKtvString<char> CredentialsUrl(const TKtvString<char>& strBase, const TKtvString<char>& strUserName);

protected:
    // Sends a framework message to every window; tests catch it instead.
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    struct SAnchor {
        std::mutex mutex;
        CPellorOperatorLoginProvider* pProvider = nullptr;
    };
    static void Dispatch(const std::shared_ptr<SAnchor>& spAnchor, uint64_t ullRequest, CKtvHttpListener2* pListener,
                         int nHttpCode, int nTransferCode);
    void OnOutcome(uint64_t ullRequest, CKtvHttpListener2* pListener, int nHttpCode, int nTransferCode);
    // Starts a request of the kind: a POST of the body to the configured address named by the key.
    void Post(ERequest kind, const char* pszAddressKey, const TKtvString<char>& strPath, TKtvString<char> strBody);
    void FailToStart(uint64_t ullRequest, ERequest kind);
    void BroadcastError(ERequest kind, const TKtvString<char>& strCode, const int* pTransferCode,
                        const int* pHttpCode);
    bool GetErrorMessageByCode(ERequest kind, const TKtvString<char>& strCode, TKtvString<char>& strText) const;
    void HandleCredentialsAnswer(const CKtvVariant& answer, const std::vector<unsigned char>& vecHeaders,
                                 int nHttpCode, int nTransferCode);
    void HandleTicketAnswer(const CKtvVariant& answer, int nHttpCode, int nTransferCode);

    std::shared_ptr<SAnchor> m_spAnchor;
    mutable std::mutex m_mutex;
    ERequest m_eKind = REQUEST_IDLE;
    uint64_t m_ullRequest = 0;
    TKtvString<char> m_strOperatorToken;
    std::shared_ptr<CKtvHttpListener2> m_spListener;
};
