#pragma once
// The service's view of a game module's own window: forwards every message of that window to the service. Windows
// hold it weakly, so the service's release of it detaches it from all of them.

#include "framework/window/IWindowMessageCallback.h"

namespace ktvpokerlib {

class CAchievementsTriggerService;

class CAchievementsTriggerServiceWindowMessageCallback : public libzarn::IWindowMessageCallback {
public:
    explicit CAchievementsTriggerServiceWindowMessageCallback(CAchievementsTriggerService& service)
        : m_service(service)
    {
    }
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

private:
    CAchievementsTriggerService& m_service;
};

} // namespace ktvpokerlib
