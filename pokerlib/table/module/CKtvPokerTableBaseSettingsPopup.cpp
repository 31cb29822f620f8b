// The table's settings popup: made on the modal stage at the first settings request by the application's table
// class, then given the request's show parameters and shown, all under the modal stage's lock.

#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/settings/IKtvPokerSettingsPopup.h"

namespace ktvpokerlib {

namespace {

constexpr const char* SETTINGS_POPUP_CONTAINER = "tableSettingsTabbedView";

} // namespace

bool CKtvPokerTableBase::InstallSettingsPopup(const std::shared_ptr<IKtvPokerSettingsPopup>& spPopup)
{
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!spPopup || !pStage)
        return false;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    spPopup->SetPopupLayoutType(IKtvPokerSettingsPopup::SETTINGS_POPUP_LAYOUT_TABLE);
    spPopup->SetParentTableType(
        static_cast<ePokerTableTypes>(pState ? pState->GetTableType() : POKER_TABLE_TYPE_CASH));
    if (!CreateRegisteredView(pStage, SETTINGS_POPUP_CONTAINER, spPopup, spPopup, TABLE_STAGE_MODAL))
        return false;
    m_spSettingsPopup = spPopup;
    return true;
}

int CKtvPokerTableBase::ShowSettingsPopup(const CKtvVariant& payload)
{
    libzarn::IStage* pStage = GetActiveModalStageByCurrentOrientation();
    if (!pStage)
        return 0;
    std::lock_guard<std::recursive_mutex> handlersLock(m_mutexMessageHandlers);
    CKtvStageLock stageLock(pStage);
    if (!m_spSettingsPopup && !CreateSettingsPopupInstance())
        return 0;
    if (m_spSettingsPopup) {
        m_spSettingsPopup->SetShowParams(payload);
        m_spSettingsPopup->Show(true);
    }
    return 0;
}

} // namespace ktvpokerlib
