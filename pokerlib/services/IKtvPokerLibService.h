#pragma once
// IKtvPokerLibService: the contract of every service of the poker library. The poker manager initialises it from
// its configuration block, starts it after login, stops it at logout, destroys it at shut-down and offers it messages.

#include "framework/window/IWindowMessageCallback.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvPokerLibService : public libzarn::IWindowMessageCallback {
public:
    ~IKtvPokerLibService() override = default;

    // 0 when the message was consumed, -1 to pass it on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override = 0;
    virtual bool InitializeService(const CKtvVariant& config) = 0;
    virtual void DestroyService() = 0;
    virtual bool StartService() = 0;
    virtual bool StopService() = 0;
};

} // namespace ktvpokerlib
