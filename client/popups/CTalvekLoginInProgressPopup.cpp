/*
 * Shows and hides one container, keeping a weak pointer to it per stage. Create binds the first
 * stage, Show switches the container there, and the two orientation methods hide it on the old
 * stage and show it on the new one. m_bVisible records the wanted state throughout, guarded by
 * m_mutex; m_pStage is atomic so that Show can read it before taking a lock.
 */
#include "client/popups/CTalvekLoginInProgressPopup.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

bool CTalvekLoginInProgressPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    pStage->Lock();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pStage = pStage;
        m_strContainerId = pszId;
        // Stored ahead of AssignObjects, which then finds a living entry and needs no lookup by
        // id.
        m_objects[pStage] = container;
        AssignObjects(pStage);
    }
    pStage->Unlock();
    return true;
}

bool CTalvekLoginInProgressPopup::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

void CTalvekLoginInProgressPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::weak_ptr<libzarn::IDisplayObject>& wpObject = m_objects[pStage];
    // Looks the container up on the first visit to a stage, or again once the earlier object is
    // gone.
    if (wpObject.expired())
        wpObject = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    m_wpCurrent = wpObject;
}

bool CTalvekLoginInProgressPopup::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    // The stage lock first, then the popup's own: the order every path here takes.
    pStage->Lock();
    bool bChanged = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The stage may have changed while this thread waited for its lock; nothing is then shown
        // or hidden.
        if (bShow != m_bVisible && pStage == m_pStage.load()) {
            if (bShow)
                AssignObjects(pStage);
            // Without a living container the flag stays as it was and the call returns false.
            if (std::shared_ptr<libzarn::IDisplayObject> spObject = m_wpCurrent.lock()) {
                spObject->SetVisible(bShow);
                m_bVisible = bShow;
                bChanged = true;
            }
        }
    }
    if (bChanged) {
        // Posting only queues the message, so it is safe under the lock.
        pStage->PostFrameworkMessage(bShow ? GM_KTVPOKER_LOGIN_IN_PROGRESS_POPUP_SHOWN
                                           : GM_KTVPOKER_LOGIN_IN_PROGRESS_POPUP_HIDDEN,
                                     CKtvVariant());
    }
    pStage->Unlock();
    return bChanged;
}

// Leaves m_bVisible set, so that OnOrientationChanged shows the container again.
void CTalvekLoginInProgressPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bVisible)
        return;
    if (std::shared_ptr<libzarn::IDisplayObject> spObject = m_wpCurrent.lock())
        spObject->SetVisible(false);
}

void CTalvekLoginInProgressPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                       libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Updated even while hidden, so that a later Show uses the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    if (std::shared_ptr<libzarn::IDisplayObject> spObject = m_wpCurrent.lock())
        spObject->SetVisible(true);
}
