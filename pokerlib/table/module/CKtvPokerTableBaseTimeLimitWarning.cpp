// The French time-limit warning of a table: armed when the table is made, it waits for a time left at or below the
// table's threshold and is shown once, when the hand ends.

#include <cstdint>
#include <limits>

#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kDefaultWarningThreshold = 10;

} // namespace

int CKtvPokerTableBase::HandleTimeLimitWarningMessage(int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId != ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED || !m_bTimeLimitWarningArmed)
        return -1;
    const CKtvVariant* pLeft = dbread::IsMap(&payload) ? dbread::Find(payload, "timeleft") : nullptr;
    if (!pLeft)
        return -1;
    const int64_t llLeft = dbread::IsNumber(pLeft) ? dbread::Int64(pLeft) : std::numeric_limits<int64_t>::max();
    if (llLeft < std::numeric_limits<int32_t>::min() || llLeft > std::numeric_limits<int32_t>::max()) {
        KtvLogDebug("table %s: a time left that is no 32-bit number is ignored", GetTableInstance().c_str());
        return -1;
    }
    CKtvVariant threshold;
    const int32_t nThreshold =
        m_objModuleDef.GetParameter("timeLeftUntilTimelimitExpiresToShowWarningMessage", threshold) &&
                dbread::IsNumber(&threshold)
            ? dbread::Int(&threshold, kDefaultWarningThreshold)
            : kDefaultWarningThreshold;
    if (llLeft <= nThreshold)
        m_bTimeLimitWarningPending = true;
    return -1;
}

void CKtvPokerTableBase::CreateTimelimitFrWarningMessagePopup()
{
    if (!m_bTimeLimitWarningArmed)
        return;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (!pStage)
        return;
    if (!m_spTimeLimitWarningPopup) {
        auto spPopup = std::make_shared<CTimeLimitFrWarningMessagePopup>();
        bool bCreated = false;
        {
            CKtvStageLock lock(pStage);
            const auto spContainer = FindLayoutObject(pStage, CTimeLimitFrWarningMessagePopup::CONTAINER_ID);
            bCreated = spContainer && spPopup->Create(spContainer, &m_objModuleDef);
        }
        if (!bCreated)
            return;
        // Registered outside the stage's lock: handlers are told messages under the handlers' lock and then take
        // their stage's lock, so holding both the other way round could deadlock.
        RegisterMessageHandlerUIElement(spPopup);
        RegisterCommonUIView(spPopup, TABLE_STAGE_MODAL);
        m_spTimeLimitWarningPopup = spPopup;
    }
    m_spTimeLimitWarningPopup->Show(true);
    m_bTimeLimitWarningArmed = false;
}

} // namespace ktvpokerlib
