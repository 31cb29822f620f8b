// The multiplier table's extra-multiplier round: made once on its layout stage, offered at the draw's end, and
// given the table's events first.

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include "framework/stage/CStage.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

bool CZentrixTableLibBase::CreateExtraFeatureLotteryInstance()
{
    if (m_spExtraFeature)
        return true;
    libzarn::IStage* pStage = GetActiveLayoutStageByCurrentOrientation();
    if (!pStage)
        return false;
    auto spRound = std::make_shared<CZentrixExtraFeatureLottery>(this);
    {
        CKtvStageLock lock(pStage);
        if (!spRound->Create(FindLayoutObject(pStage, "zentrixExtraFeatureLottery"), &m_objModuleDef))
            return false;
    }
    // Registered without the stage's lock: delivering a message takes the handlers' lock first, then the stage's.
    m_spExtraFeature = spRound;
    RegisterCommonUIView(spRound, TABLE_STAGE_LAYOUT);
    RegisterMessageHandlerUIElement(spRound);
    return true;
}

void CZentrixTableLibBase::StartExtraFeature(const CKtvVariant& details)
{
    if (CreateExtraFeatureLotteryInstance() && m_spExtraFeature->StartFeature(details))
        return;
    // A round that declined itself when the draw began is declined once, not a second time here.
    if (m_spParameters && !(m_spExtraFeature && m_spExtraFeature->DeclinedWhenPrepared()))
        pokerapi::ZentrixExtra(m_spParameters->m_uTableId, m_spParameters->m_strInstance,
                               m_spParameters->m_strTableJid, false, 0);
    PostToMainStage(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STOP, CKtvVariant());
}

bool CZentrixTableLibBase::OfferEventToExtraFeature(const CKtvVariant& payload, const Str& strKind,
                                                    const Str& strSubKind)
{
    if (!m_spExtraFeature || !m_spExtraFeature->HandleTableEvent(payload, strKind, strSubKind))
        return false;
    if (strKind == "jpsngextra" && strSubKind == "error") {
        const Str strCode = dbread::String(dbread::Find(payload, "errorcode"));
        // The code only completes a key that is looked up; it never becomes a format.
        if (!strCode.empty() && strCode != "EXTRA_NOT_ALLOWED")
            ShowModalMessageBox(Str(), Str("message.") + strCode, 1, nullptr, CKtvVariant::VariantVector(), Str(), 0);
    }
    return true;
}

} // namespace ktvpokerlib
