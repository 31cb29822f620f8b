// The promotions window's configuration, objects, showing and closing. Display objects change under the stage
// lock.

#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

bool CCombinedPromotionsView::ReadConfigurationData(CKtvObject& definitions, const std::string& strBlock)
{
    CKtvVariant block;
    if (strBlock.empty() || !definitions.GetParameter(strBlock.c_str(), block) ||
        block.GetType() != CKtvVariant::Type::MAP)
        return false;
    m_varConfiguration = CKtvVariant().CopyFrom(block);
    return true;
}

void CCombinedPromotionsView::AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = set.wpRoot.lock();
    if (!pStage || !spRoot || !spRoot->GetID())
        return;
    const std::string strRoot = spRoot->GetID();
    set.wpCloseButton = pStage->GetDisplayObjectPtr(strRoot + CLOSE_BUTTON_SUFFIX);
    set.wpOuterArea = pStage->GetDisplayObjectPtr(strRoot + OUTER_AREA_SUFFIX);
    set.wpExcludedText = pStage->GetDisplayObjectPtr(strRoot + EXCLUDED_TEXT_SUFFIX);
}

std::shared_ptr<libzarn::IDisplayObject> CCombinedPromotionsView::CurrentRoot() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet ? pSet->wpRoot.lock() : nullptr;
}

bool CCombinedPromotionsView::Show(bool bShow)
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

void CCombinedPromotionsView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock lock(m_pStage);
    if (const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot())
        spRoot->SetVisible(false);
}

void CCombinedPromotionsView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!pStage || !m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    if (const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot())
        spRoot->SetVisible(true);
}

bool CCombinedPromotionsView::IsCloseObject(const __SDisplayObjectsSet__& set,
                                            const libzarn::IDisplayObject* pSender) const
{
    if (!pSender)
        return false;
    for (const auto* pwp : {&set.wpCloseButton, &set.wpOuterArea, &set.wpExcludedText}) {
        const std::shared_ptr<libzarn::IDisplayObject> sp = pwp->lock();
        if (sp && sp.get() == pSender)
            return true;
    }
    return false;
}

int CCombinedPromotionsView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_pStage)
        return MESSAGE_PASSED_ON;
    switch (nMessageId) {
    case libzarn::ZRM_LCLICK_END:
        if (pSet && m_bVisible && IsCloseObject(*pSet, pSender)) {
            HideView(true);
            return MESSAGE_CONSUMED;
        }
        break;
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM:
        if (const CKtvVariant* pItem = dbread::Find(payload, SHOW_ITEM_KEY);
            pItem && pItem->GetType() == CKtvVariant::Type::STRING)
            m_strRequestedItem = pItem->AsString();
        break;
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE:
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        if (m_bVisible) {
            Show(false);
            HideView(false);
        }
        break;
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

void CCombinedPromotionsView::HideView(bool)
{
    Show(false);
}

} // namespace ktvpokerlib
