// The French time-limit warning of a table: armed when the table is made, it waits for a time left at or below the
// table's threshold and is shown once: at once when the hero holds no live hand, else when the hero folds or the
// hand ends.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kDefaultWarningThreshold = 10;

// A number of any kind within the 32-bit range (a real truncated); nothing for anything else. Unsigned values are
// read unsigned: taken as signed, the largest would wrap to small negative times.
std::optional<int32_t> TimeLeftSeconds(const CKtvVariant& value)
{
    using Type = CKtvVariant::Type;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    switch (value.GetType()) {
    case Type::BYTE:
    case Type::UINT16:
    case Type::UINT:
    case Type::UINT64: {
        const uint64_t uLeft = value.AsUInt64();
        return uLeft <= static_cast<uint64_t>(kMax) ? std::optional<int32_t>(static_cast<int32_t>(uLeft)) : std::nullopt;
    }
    case Type::INT16:
    case Type::INT:
    case Type::INT64: {
        const int64_t llLeft = value.AsInt64();
        return llLeft >= kMin && llLeft <= kMax ? std::optional<int32_t>(static_cast<int32_t>(llLeft)) : std::nullopt;
    }
    case Type::FLOAT:
    case Type::DOUBLE: {
        const double dLeft = std::trunc(value.AsDouble());
        return dLeft >= static_cast<double>(kMin) && dLeft <= static_cast<double>(kMax)
                   ? std::optional<int32_t>(static_cast<int32_t>(dLeft))
                   : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

int CKtvPokerTableBase::HandleTimeLimitWarningMessage(int nMessageId, const CKtvVariant& payload)
{
    if (nMessageId != ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED || !m_bTimeLimitWarningArmed)
        return -1;
    const CKtvVariant* pLeft = dbread::IsMap(&payload) ? dbread::Find(payload, "timeleft") : nullptr;
    if (!pLeft)
        return -1;
    const std::optional<int32_t> nLeft = TimeLeftSeconds(*pLeft);
    if (!nLeft) {
        KtvLogDebug("table %s: a time left that is no 32-bit number is ignored", GetTableInstance().c_str());
        return -1;
    }
    const int64_t llLeft = *nLeft;
    CKtvVariant threshold;
    const int32_t nThreshold =
        m_objModuleDef.GetParameter("timeLeftUntilTimelimitExpiresToShowWarningMessage", threshold) &&
                dbread::IsNumber(&threshold)
            ? dbread::Int(&threshold, kDefaultWarningThreshold)
            : kDefaultWarningThreshold;
    if (llLeft <= nThreshold) {
        m_bTimeLimitWarningPending = true;
        ShowPendingTimeLimitWarningOutsideHand();
    }
    return -1;
}

bool CKtvPokerTableBase::IsHeroInHand()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    return spHero && spHero->IsInPlay();
}

void CKtvPokerTableBase::ShowPendingTimeLimitWarningOutsideHand()
{
    if (!m_bTimeLimitWarningPending || IsHeroInHand())
        return;
    m_bTimeLimitWarningPending = false;
    CreateTimelimitFrWarningMessagePopup();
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
