// Progressive-knockout bounties at the table: the elimination scenario, made once on the layout stage's
// "mttJpPkoEliminationScene" for the first reveal and started with every reveal, and the bounty info popup, made
// once on "playerJpPkoBountyInfoPopup" for the first badge click and shown for every click.

#include "framework/app/CDevice.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationScenario.h"
#include "pokerlib/table/mtt/player/CKtvPokerTableJpPkoPlayerBountyInfoPopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

} // namespace

int CKtvPokerTableBase::HandleJpPkoBountyMessage(int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId != ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE &&
        nMessageId != ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_SHOW)
        return -2;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
    if (!pStage)
        return 0;
    CKtvStageLock lock(pStage);
    if (nMessageId == ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE) {
        if (!m_spJpPkoEliminationScenario) {
            auto spScenario = std::make_shared<CMttJpPkoEliminationScenario>(this);
            if (!CreateRegisteredView(pStage, "mttJpPkoEliminationScene", spScenario, spScenario, TABLE_STAGE_LAYOUT))
                return 0;
            m_spJpPkoEliminationScenario = std::move(spScenario);
        }
        m_spJpPkoEliminationScenario->Start(payload);
        return 0;
    }
    if (!m_spJpPkoBountyInfoPopup) {
        auto spPopup = std::make_shared<CKtvPokerTableJpPkoPlayerBountyInfoPopup>(this);
        if (!CreateRegisteredView(pStage, "playerJpPkoBountyInfoPopup", spPopup, spPopup, TABLE_STAGE_LAYOUT))
            return 0;
        m_spJpPkoBountyInfoPopup = std::move(spPopup);
    }
    m_spJpPkoBountyInfoPopup->ShowForPlayer(payload, DeviceOrientation());
    return 0;
}

} // namespace ktvpokerlib
