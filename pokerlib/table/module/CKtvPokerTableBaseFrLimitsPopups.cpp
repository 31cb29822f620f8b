// The French limits popups of a table, all made on the active modal stage at their first use: the priority-errors
// box for a table request the server refused for a missing limit or an exclusion, and the time-limit and
// interdiction information popups the jurisdiction bar's French item asks for (the shown one is the one-touch
// layer's item).

#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/compliance/CInterdictionFrInfoPopup.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/ui/compliance/CTimeLimitFrInfoPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

template <class TView>
std::shared_ptr<TView> CKtvPokerTableBase::EnsureModalStageView(std::shared_ptr<TView>& spSlot,
                                                                const char* pszContainer)
{
    // The handlers' lock before the stage's, as deliveries take them.
    std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
    if (!spSlot) {
        auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
        if (!pStage)
            return nullptr;
        auto spNew = std::make_shared<TView>();
        CKtvStageLock stageLock(pStage);
        if (!CreateRegisteredView(pStage, pszContainer, spNew, spNew, TABLE_STAGE_MODAL))
            return nullptr;
        spSlot = spNew;
    }
    return spSlot;
}

bool CKtvPokerTableBase::ShowPriorityErrorsBox(const CKtvVariant* pErrorCode)
{
    if (!pErrorCode || pErrorCode->GetType() != CKtvVariant::Type::STRING)
        return false;
    const auto eCode = CPriorityErrorsFrMessageBox::GetPriorityErrorCode(pErrorCode->AsString().c_str());
    if (eCode == CPriorityErrorsFrMessageBox::PRIORITY_ERROR_NONE)
        return false;
    const auto spBox = EnsureModalStageView(m_spPriorityErrorsBox, CPriorityErrorsFrMessageBox::CONTAINER_ID);
    if (!spBox) {
        KtvLogDebug("table %s: no priority-errors box on the modal stage for code %d", GetTableInstance().c_str(),
                      static_cast<int>(eCode));
        return false;
    }
    if (spBox->SetCurrentErrorCode(eCode))
        spBox->Show(true);
    return true;
}

int CKtvPokerTableBase::HandleFrLimitsPopupMessage(int nMessageId)
{
    switch (nMessageId) {
    case CTimeLimitFrInfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW:
        if (const auto spPopup = EnsureModalStageView(m_spTimeLimitFrInfoPopup, CTimeLimitFrInfoPopup::CONTAINER_ID))
            spPopup->Show(true);
        return 0;
    case CInterdictionFrInfoPopup::ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOW:
        if (const auto spPopup =
                EnsureModalStageView(m_spInterdictionFrInfoPopup, CInterdictionFrInfoPopup::CONTAINER_ID))
            spPopup->Show(true);
        return 0;
    case CTimeLimitFrInfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN:
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spTimeLimitFrInfoPopup.get(), nullptr);
        return 0;
    case CTimeLimitFrInfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN:
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, m_spTimeLimitFrInfoPopup.get());
        return 0;
    case CInterdictionFrInfoPopup::ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN:
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spInterdictionFrInfoPopup.get(), nullptr);
        return 0;
    case CInterdictionFrInfoPopup::ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN:
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, m_spInterdictionFrInfoPopup.get());
        return 0;
    default:
        return -2;
    }
}

} // namespace ktvpokerlib
