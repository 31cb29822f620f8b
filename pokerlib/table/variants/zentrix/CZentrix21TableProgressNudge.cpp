// The multiplier-21 table nudge: its progress bar, showing and hiding, the close button and the item's updates.

#include "pokerlib/table/variants/zentrix/CZentrix21TableProgressNudge.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/zentrix/zentrix21/CZentrix21ProgressBarCtrl.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

CZentrix21TableProgressNudge::CZentrix21TableProgressNudge() = default;

CZentrix21TableProgressNudge::~CZentrix21TableProgressNudge() = default;

bool CZentrix21TableProgressNudge::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                          CKtvObject* pDefinitions)
{
    // A stage already set means Create has succeeded before, so a second call is refused. All
    // failing checks come before the first assignment and leave the object unchanged.
    if (!spContainer || !pDefinitions || m_pStage || !spContainer->GetStage())
        return false;
    // The id is required because AssignObjects uses it to find the container again on each stage.
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    m_pStage = spContainer->GetStage();
    m_strContainerId = pszId;
    const TKtvString<char> strBarId = dbread::String(dbread::Find(spContainer->GetTag(), "progressCtrlObjId"));
    // The progress bar is optional: with no bar id the nudge works as a plain panel.
    if (strBarId.empty())
        return true;
    m_upProgressBar = CZentrix21ProgressBarCtrl::Make();
    // A bar that cannot be created is discarded and Create still succeeds, which is why every
    // later use checks m_upProgressBar.
    if (m_upProgressBar &&
        !m_upProgressBar->Create(m_pStage->GetDisplayObjectPtr(strBarId, spContainer.get()), pDefinitions))
        m_upProgressBar.reset();
    return true;
}

void CZentrix21TableProgressNudge::SetTableInstance(const TKtvString<char>& strInstance)
{
    // Only stored here; the bar receives it at the next successful Show(true).
    m_strTableInstance = strInstance;
}

void CZentrix21TableProgressNudge::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Each stage keeps its own set, so returning to an earlier orientation's stage reuses the
    // objects found there. m_pSet points to the set itself, which the map entry owns.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pSet = upSet.get();
    // Only a found container ends the search; if it was missing, the next call looks again.
    if (m_pSet->spContainer)
        return;
    const std::string strId = m_strContainerId.c_str();
    m_pSet->spContainer = pStage->GetDisplayObjectPtr(strId);
    // For a container id "Nudge" the close button is "NudgeButtonClose".
    m_pSet->pCloseButton = pStage->GetDisplayObject(strId + "ButtonClose");
}

IPromotionProviderItemZentrix21* CZentrix21TableProgressNudge::LookUpItem() const
{
    IPromotionsHelperService* pPromotions = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pItem = nullptr;
    if (!pPromotions || !pPromotions->QueryProviderItem(IPromotionProviderItemZentrix21::IID, false, &pItem))
        return nullptr;
    // The cast from void* is valid only because the query asked for this same interface's IID.
    return static_cast<IPromotionProviderItemZentrix21*>(pItem);
}

bool CZentrix21TableProgressNudge::Show(bool bShow)
{
    // False means that nothing changed: the state was already as asked, there is no stage, or,
    // further down, no item is collecting tokens.
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        if (!m_pItem)
            m_pItem = LookUpItem();
        // Returns before m_bVisible is touched, so a later Show(true) tries again.
        if (!m_pItem || !m_pItem->IsActiveCollectingTokens())
            return false;
        AssignObjects(m_pStage);
        // The bar gets its parent and table instance before it is shown below.
        if (m_upProgressBar) {
            m_upProgressBar->SetParentContainer(m_pSet->spContainer);
            m_upProgressBar->SetTableInstance(m_strTableInstance);
        }
    } else {
        // Forgetting the item makes the next showing look it up afresh.
        m_pItem = nullptr;
    }
    if (m_upProgressBar)
        m_upProgressBar->Show(bShow);
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(bShow);
    m_pStage->PostFrameworkMessage(
        bShow ? ZRM_KTVPOKERLIB_ZENTRIX21_TABLE_NUDGE_SHOWN : ZRM_KTVPOKERLIB_ZENTRIX21_TABLE_NUDGE_HIDDEN, CKtvVariant());
    m_bVisible = bShow;
    return true;
}

int CZentrix21TableProgressNudge::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                            const CKtvVariant& payload)
{
    if (m_bVisible && m_pSet) {
        // A click on the close button is used up here and does not reach the bar.
        if (nMessageId == libzarn::ZRM_LCLICK_END && pSender && pSender == m_pSet->pCloseButton) {
            Show(false);
            return 0;
        }
        // An update with no item held (after a disconnection) hides the panel: the item is not used.
        if (nMessageId == CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED && !pSender &&
            (!m_pItem || !m_pItem->IsActiveCollectingTokens()))
            Show(false);
    }
    // Zero means handled and ends the processing; -1 passes the message on.
    if (m_upProgressBar && m_upProgressBar->OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // The item pointer must not be used after a disconnection. The panel itself stays visible
    // until the next update message finds no item and hides it.
    if (nMessageId == CZentrix21ProgressBarCtrl::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        m_pItem = nullptr;
    return -1;
}

void CZentrix21TableProgressNudge::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_upProgressBar)
        m_upProgressBar->OnBeforeOrientationChanged(eOrientation);
    // Only the container is hidden; m_bVisible stays true so that OnOrientationChanged knows to
    // show the nudge again.
    if (m_bVisible && m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CZentrix21TableProgressNudge::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                        libzarn::IStage* pStage)
{
    // Taken over even when null, in which case Show refuses to do anything.
    m_pStage = pStage;
    if (m_bVisible && pStage) {
        // Switches m_pSet to the new stage's objects first, so the container shown and handed to
        // the bar belongs to that stage.
        AssignObjects(pStage);
        if (m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(true);
        if (m_upProgressBar)
            m_upProgressBar->SetParentContainer(m_pSet->spContainer);
    }
    // The bar is told last, when it already has its new parent, and also while the nudge is
    // hidden.
    if (m_upProgressBar)
        m_upProgressBar->OnOrientationChanged(eOrientation, pStage);
}

} // namespace ktvpokerlib
