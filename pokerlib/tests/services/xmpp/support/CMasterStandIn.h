#pragma once
// What a monitor connection sees of its master: a state the test sets. Lets a monitor's own stream against the
// sandbox be driven through its master's ups and downs without a second live session.

#include <atomic>

#include "pokerlib/services/xmpp/IXmppConnection.h"

namespace ktvpokertest {

class CMasterStandIn : public ktvpokerlib::IXmppConnection {
public:
    bool Connect() override { return false; }
    void Disconnect() override {}
    bool Destroy() override { return false; }
    bool Send(const CKtvObject&, const TKtvString<char>&) override { return false; }
    void AddAutoPresence(const TKtvString<char>&) override {}
    ktvpokerlib::connection::eState GetState() const override { return m_eState.load(); }
    ktvpokerlib::connection::eDisconnectionReason GetDisconnectionReason() const override
    {
        return ktvpokerlib::connection::REASON_OK;
    }
    void SetCheckCertificate(bool) override {}
    void SetCACert(const TKtvString<char>&) override {}
    void SetExternalLogger(libzarn::ILibZarneloExternalLog*) override {}

    std::atomic<ktvpokerlib::connection::eState> m_eState{ktvpokerlib::connection::STATE_LOGGED_IN};
};

} // namespace ktvpokertest
