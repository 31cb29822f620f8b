// Rebuy and add-on offers at the tournament table: the two records read from the server's "tour" offers, their
// availability (a rebuy by the hero's stack against the offer's limit), the notices to the table's views, the
// attention and the popup for a bust offer or an add-on, and the server's refusals.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include <algorithm>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Matches the whole type string, case included, against the words of one kind of offer. Any other
// string gives 0, so "addon" read as a rebuy is 0 and the caller drops the payload.
int32_t TypeOf(const TKtvString<char>& strType, bool bRebuy)
{
    if (bRebuy)
        return strType == "rebuy" ? 1 : strType == "rebuybroke" ? 2 : strType == "rebuydisable" ? 3 : 0;
    return strType == "addon" ? 1 : strType == "addondisable" ? 2 : 0;
}

int32_t Int32Of(const CKtvVariant* pValue)
{
    // Clamped before the cast so that a large number saturates instead of wrapping: 3000000000
    // becomes 2147483647, not a negative count.
    return static_cast<int32_t>(std::clamp<int64_t>(dbread::Int64(pValue), INT32_MIN, INT32_MAX));
}

} // namespace

// Returns false, with the stored record untouched, when the type is absent or not one of this
// kind's words. Only an accepted offer replaces the record.
bool CMttPokerTableLibBase::ParseRebuyAddonData(const CKtvVariant& payload, bool bRebuy)
{
    const CKtvVariant* pType = dbread::Find(payload, "type");
    if (!pType)
        return false;
    const int32_t nType = TypeOf(dbread::String(pType), bRebuy);
    if (nType == 0)
        return false;
    SMttTableRebuyAddonData& record = bRebuy ? m_rebuy : m_addon;
    // Reset first, so a field the new offer leaves out falls back to its default and does not keep
    // the previous offer's value.
    record = SMttTableRebuyAddonData();
    (bRebuy ? record.nRebuyType : record.nAddonType) = nType;
    if (const CKtvVariant* pCost = dbread::Find(payload, "cost"))
        record.llCost = dbread::Int64(pCost);
    if (const CKtvVariant* pRake = dbread::Find(payload, "rake"))
        record.llRake = dbread::Int64(pRake);
    if (const CKtvVariant* pChips = dbread::Find(payload, "chips"))
        record.nChips = Int32Of(pChips);
    const CKtvVariant* pLimit = dbread::Find(payload, "stacklimit");
    // A limit that is absent or not a number is stored as 0, which IsRebuyAvailableByPlayerStack
    // takes as no limit.
    record.llStackLimit = dbread::IsNumber(pLimit) ? dbread::Int64(pLimit) : 0;
    const CKtvVariant* pMax = dbread::Find(payload, "maxmultiplier");
    record.nMaxMultiplier = dbread::IsNumber(pMax) ? Int32Of(pMax) : 1;
    record.nRebuyTimeout = Int32Of(dbread::Find(payload, "rebuytimeout"));
    // A negative timestamp is raised to 0 before the cast, since as an unsigned value it would
    // become a huge time.
    record.uReceivedAt = static_cast<uint64_t>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp()));
    return true;
}

// The limit is inclusive. With a limit of 5000, a stack of 5000 may rebuy and 5001 may not; with a
// limit of 0, any stack may.
bool CMttPokerTableLibBase::IsRebuyAvailableByPlayerStack()
{
    if (!m_bRebuyEnabled)
        return false;
    return m_rebuy.llStackLimit <= 0 || m_llHeroStack <= m_rebuy.llStackLimit;
}

// Works on the record ParseRebuyAddonData has just filled. Only type 2 keeps its timeout and asks
// for the popup, and it does so even when the enabled flag stays as it was.
void CMttPokerTableLibBase::HandleRebuyOffer()
{
    if (m_rebuy.nRebuyType == 2) {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(GetTableInstance()));
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_BALANCE_POPUP_SHOW, CKtvVariant());
    } else {
        m_rebuy.nRebuyTimeout = 0;
    }
    const bool bEnabled = m_rebuy.nRebuyType != 3;
    // A repeated offer stops here. If it brought a new stack limit, UpdateStageState works out the
    // availability again from the hero's balance.
    if (bEnabled == m_bRebuyEnabled)
        return;
    // Must be set before the next line, because the availability check reads it.
    m_bRebuyEnabled = bEnabled;
    m_bRebuyAvailable = IsRebuyAvailableByPlayerStack();
    PostToMainStage(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, CKtvVariant(m_bRebuyAvailable));
}

void CMttPokerTableLibBase::HandleAddonOffer()
{
    m_addon.nRebuyTimeout = 0;
    const bool bAvailable = m_addon.nAddonType == 1;
    if (bAvailable == m_bAddonAvailable)
        return;
    m_bAddonAvailable = bAvailable;
    PostToMainStage(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW, CKtvVariant(m_bAddonAvailable));
}

// ShowPriorityErrorsBox gets the code first, and if it returns true nothing more is shown. After
// that a rebuy shows a message for any code, an add-on only for insufficient funds.
void CMttPokerTableLibBase::HandleRebuyAddonError(const CKtvVariant& payload, bool bRebuy)
{
    const CKtvVariant* pCode = dbread::Find(payload, "errorcode");
    if (!pCode || ShowPriorityErrorsBox(pCode))
        return;
    const Str strCode = dbread::String(pCode);
    // The code only completes a key that is looked up; it never becomes a format.
    if (bRebuy) {
        ShowModalMessageBox(Str(), Str("message.") + strCode, 1, {}, {}, Str(), 0);
        return;
    }
    if (strCode != "INSUFFICIENT_FUNDS")
        return;
    // The button handler captures this weak token and no table pointer, as the box can be answered
    // later. Only button 0 leads to the deposit link.
    CKtvLifeToken::Weak wpToken = m_mttLifeToken.GetWeak();
    ShowModalMessageBox(Str(), "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
                        [wpToken](int nButton, const CKtvVariant&) {
                            if (nButton == 0)
                                wpToken.RunIfAlive(
                                    [] { CKtvPokerLibApplicationFactory::OpenAppLink("pokercashierdeposit", false); });
                        },
                        {}, Str(), 0);
}

void CMttPokerTableLibBase::OnAddonShown()
{
    if (IsSpectatingTable() || !m_bAddonAvailable)
        return;
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(GetTableInstance()));
    PostToMainStage(ZRM_KTVPOKERLIB_MTT_BALANCE_POPUP_SHOW, CKtvVariant());
}

// The base class updates first, then the hero's stack and the bounties are refreshed from the
// current state.
void CMttPokerTableLibBase::UpdateStageState()
{
    CKtvPokerTableBase::UpdateStageState();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (pState) {
        if (const auto spTag = pState->GetTagData(); spTag && spTag->GetFinishedWinnerData())
            m_uFinishedHandId = pState->GetHandID();
        if (const auto spHero = pState->GetLocalPlayerData()) {
            // Stored before the check that reads it. With a limit of 1500, a stack falling from
            // 2000 to 1200 turns the flag on and posts once; later updates post nothing until the
            // flag flips again.
            m_llHeroStack = spHero->GetBalance();
            const bool bAvailable = IsRebuyAvailableByPlayerStack();
            if (bAvailable != m_bRebuyAvailable) {
                m_bRebuyAvailable = bAvailable;
                PostToMainStage(ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE, CKtvVariant(m_bRebuyAvailable));
            }
        }
    }
    // The stored bounty payload is applied again at each update once it is known, from "mpko" or
    // "d" depending on the table kind.
    if (!m_bBountiesKnown)
        return;
    if (IsMttJpPkoTable()) {
        if (const CKtvVariant* pList = dbread::Find(m_varStoredBounties, "mpko"))
            UpdateJPPKOBounties(*pList);
    } else if (const CKtvVariant* pList = dbread::Find(m_varStoredBounties, "d")) {
        UpdateBounties(*pList);
    }
}

} // namespace ktvpokerlib
