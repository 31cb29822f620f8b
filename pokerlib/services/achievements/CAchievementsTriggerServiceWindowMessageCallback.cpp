/*
 * Passes every message of a module window straight to the service and returns its result;
 * m_service is a reference, so the service must outlive each call.
 */
#include "pokerlib/services/achievements/CAchievementsTriggerServiceWindowMessageCallback.h"

#include "pokerlib/services/achievements/CAchievementsTriggerService.h"

namespace ktvpokerlib {

int CAchievementsTriggerServiceWindowMessageCallback::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                                const CKtvVariant& data)
{
    return m_service.OnMessage(pSender, nId, data);
}

} // namespace ktvpokerlib
