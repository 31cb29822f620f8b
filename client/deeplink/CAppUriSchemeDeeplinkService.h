#pragma once
// CAppUriSchemeDeeplinkService: turns a link of the client's own URI scheme, found in the configured "paths" table,
// into a framework message; delivers it at once when logged in, else holds the newest one until the login is done.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

class CAppUriSchemeDeeplinkService : public ktvpokerlib::IKtvPokerLibService {
public:
    // A link carries at most this many parameters, each name and value at most this long; names are [A-Za-z0-9_].
    static constexpr size_t MAX_PARAMETERS = 16;
    static constexpr size_t MAX_PARAMETER_LENGTH = 256;

    // Where a message goes: by broadcast to every window, or posted to the root window.
    using Delivery = std::function<void(int nId, const CKtvVariant& payload, bool bBroadcast)>;
    // Whether a message may be delivered now (a valid token and the master connection logged in).
    using LoginCheck = std::function<bool()>;

    CAppUriSchemeDeeplinkService();
    ~CAppUriSchemeDeeplinkService() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;
    virtual void SetAppURLScheme(const TKtvString<char>& strScheme);
    // With an event: its launch URL; without one: the application's launch text not taken yet (at first the start-up
    // parameters). Either is taken from the application, so each link is handled once.
    virtual void OnAppInvokeEventHandler(libzarn::IEvent* pEvent);
    virtual void PostHandledMessage(int nId, const CKtvVariant& payload, bool bBroadcast);
    virtual void ClearPostLoginData();

    // Handles one launch text: words separated by blanks, each a link at most (one action); a link's path and query
    // pairs are split before each is percent-decoded once.
    void HandleLaunchText(const TKtvString<char>& strText);
    bool IsStarted() const;
    // The held message: its id (0 when none) and payload.
    int GetPendingId() const;
    CKtvVariant GetPendingPayload() const;

    // Seams for tests and fuzzing; by default the root window and the live login state are used.
    void SetDelivery(Delivery fnDelivery) { m_fnDelivery = std::move(fnDelivery); }
    void SetLoginCheck(LoginCheck fnCheck) { m_fnLoginCheck = std::move(fnCheck); }
    void SetStartupParametersSource(std::function<TKtvString<char>()> fn) { m_fnStartupParameters = std::move(fn); }
    void SetAttachToBoss(bool bAttach) { m_bAttachToBoss = bAttach; }

private:
    // The message a piece of text names; false when the path is unknown (processing of the text ends).
    bool HandlePiece(const TKtvString<char>& strPiece);
    bool IsLoggedIn() const;
    bool HasTokenTable() const;
    void DeliverPending();
    void Deliver(int nId, const CKtvVariant& payload, bool bBroadcast);

    mutable std::recursive_mutex m_mtx;
    TKtvString<char> m_strScheme;
    bool m_bStarted = false;
    bool m_bInitialized = false;
    CKtvVariant m_varPaths; // a copy of the "paths" map
    std::shared_ptr<libzarn::CEventListener> m_spAppInvokeListener;
    CKtvVariant m_varPendingPayload;
    int32_t m_nPendingId = 0;
    bool m_bPendingBroadcast = false;
    // The start-up messages of this login have ended (109031 came since the last 109030 or disconnection).
    bool m_bStartupFinished = false;
    // Whether this connection has logged in: a link asks the server, which it can only once logged in.
    bool m_bLoggedIn = false;

    Delivery m_fnDelivery;
    LoginCheck m_fnLoginCheck;
    std::function<TKtvString<char>()> m_fnStartupParameters;
    bool m_bAttachToBoss = true;
};
