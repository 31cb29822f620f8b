// The settings view's configuration, objects, showing and closing. Display objects change under the stage lock.

#include "client/ui/settings/CSettingsTabbedView.h"

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;

// A failed read returns before the assignment, so a configuration kept earlier stays in place.
bool CSettingsTabbedView::ReadConfigurationData(CKtvObject& definitions, const std::string& strBlock)
{
    CKtvVariant block;
    if (strBlock.empty() || !definitions.GetParameter(strBlock.c_str(), block) ||
        block.GetType() != CKtvVariant::Type::MAP)
        return false;
    m_varConfiguration = CKtvVariant().CopyFrom(block);
    return true;
}

// Ids are built from the root's own id: a root "settings" gives "settingsButtonClose". With an
// expired or unnamed root the set stays as it was.
void CSettingsTabbedView::AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = set.wpRoot.lock();
    if (!pStage || !spRoot || !spRoot->GetID())
        return;
    set.wpCloseButton = pStage->GetDisplayObjectPtr(std::string(spRoot->GetID()) + CLOSE_BUTTON_SUFFIX);
}

// Null both without a current set and when the root object has died, since sets hold it weakly.
// Callers keep the returned pointer for as long as they use the object.
std::shared_ptr<libzarn::IDisplayObject> CSettingsTabbedView::CurrentRoot() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet ? pSet->wpRoot.lock() : nullptr;
}

// The flag changes only once a root was found, so a refused call can simply be repeated.
// AssignObjects binds nothing in this class, so a derived class has to make a set with a root
// current first.
bool CSettingsTabbedView::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || m_bVisible == bShow)
        return false;
    CKtvStageLock lock(pStage);
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        AssignObjects(pStage, pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::eDeviceOrientation{});
    }
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot();
    if (!spRoot)
        return false;
    spRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// The visible flag stays set, because OnOrientationChanged reads it to decide whether the root is
// shown again.
void CSettingsTabbedView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock lock(m_pStage);
    if (const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot())
        spRoot->SetVisible(false);
}

void CSettingsTabbedView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                               libzarn::IStage* pStage)
{
    // Stored before the visibility check, so that a hidden view uses the new stage at its next
    // Show.
    m_pStage = pStage;
    if (!pStage || !m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    if (const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot())
        spRoot->SetVisible(true);
}

int CSettingsTabbedView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_pStage || !pSet)
        return MESSAGE_PASSED_ON;
    if (nMessageId == libzarn::ZRM_LCLICK_END && m_bVisible && pSender) {
        const std::shared_ptr<libzarn::IDisplayObject> spClose = pSet->wpCloseButton.lock();
        // The sender is compared by address with the close button of the current set.
        if (spClose && spClose.get() == pSender) {
            HideView(true);
            return MESSAGE_CONSUMED;
        }
    }
    if (nMessageId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED && m_bVisible) {
        // The view is already hidden when HideView runs, so the base HideView's own Show(false)
        // changes nothing.
        Show(false);
        HideView(false);
    }
    return MESSAGE_PASSED_ON;
}

void CSettingsTabbedView::HideView(bool)
{
    Show(false);
}
