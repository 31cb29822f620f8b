// The multiplier table's end of game: the play-again popup with the prize of the place, its celebration form and
// the launch promotion's footer.

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include <algorithm>
#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

CZentrixTableLibBase::Str CZentrixTableLibBase::BuildLaunchPromotionText(const Str& strGiven)
{
    if (!m_pZentrixPromoItem || m_pZentrixPromoItem->IsTimeBased())
        return Str();
    if (const auto spGame = m_pZentrixPromoItem->GetActiveJPGameData()) {
        std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord;
        const CKtvPokerSNGQueueRecord* pRecord = FindQueueRecord(spGame->m_iTemplateId, spRecord);
        if (!pRecord)
            return Str();
        const int64_t llBuyIn = pRecord->GetBuyIn();
        const int64_t llPool =
            CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(spGame->m_uGuaranteedMultiplier, llBuyIn, pRecord);
        const int64_t llLeft =
            std::max<int64_t>(0, static_cast<int64_t>(spGame->m_uMaxRounds) - spGame->m_uTournamentsPlayed);
        const Str strPool = FormatAmount(llPool);
        const Str strLeft = std::to_string(llLeft).c_str();
        const Str strBuyIn = FormatAmount(llBuyIn);
        const Str strType =
            CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(pRecord->GetTags(), m_pLangLocalizer);
        return FormatStringWithTags(LeaveText("zentrixPromo.text.activeJpInfoWithGameType").c_str(), strPool.c_str(),
                                    strLeft.c_str(), strBuyIn.c_str(), strType.c_str());
    }
    if (m_pZentrixPromoItem->IsPromotionProviderItemActive(nullptr) && m_pZentrixPromoItem->IsMystery() &&
        m_pZentrixPromoItem->GetNextRoundStartsTime() != 0)
        return LeaveText("zentrixPromo.text.mysteryJackpotStartsSoonPlayAgainScreen");
    (void)strGiven;
    return Str();
}

void CZentrixTableLibBase::SetPlayAgainScreenBottomAreaProperties(const CKtvVariant* pProperties, Str& strText,
                                                                  SPlayAgainShowData& data)
{
    if (!pProperties)
        return;
    if (const CKtvVariant* pImage = dbread::Find(*pProperties, "imageObjProps"))
        data.varBottomImageProperties = *pImage;
    if (const CKtvVariant* pTextProps = dbread::Find(*pProperties, "textObjProps"))
        data.varBottomTextProperties = *pTextProps;
    const Str strLangId = dbread::String(dbread::Find(*pProperties, "langIdText"));
    if (!strLangId.empty() && m_pLangLocalizer && m_pLangLocalizer->IsLabelExists(strLangId))
        strText = m_pLangLocalizer->GetText(strLangId, true);
    else if (const CKtvVariant* pText = dbread::Find(*pProperties, "text"))
        strText = dbread::String(pText);
}

void CZentrixTableLibBase::ShowSNGPlayAgainPopup(const Str& strTextKey, const CKtvVariant::VariantVector& vecTags,
                                                 const SMessageBoxParameters::ResultFunction& fnResult,
                                                 const Str& strFooter)
{
    CTournamentPlayAgainPopup* pPopup = GetTournamentPlayAgainPopup();
    if (!pPopup || vecTags.size() < 2) {
        CSngPokerTableLibBase::ShowSNGPlayAgainPopup(strTextKey, vecTags, fnResult, strFooter);
        return;
    }
    SPlayAgainShowData data;
    CKtvVariant vars, footer;
    if (m_objModuleDef.GetParameter("designedViewportVars", vars))
        if (const CKtvVariant* pFooter = dbread::Find(vars, "playAgainPopupFooterConfiguration"))
            footer = *pFooter;
    Str strText = strFooter;
    const Str strLaunch = BuildLaunchPromotionText(strFooter);
    if (!strLaunch.empty())
        strText = strLaunch;
    if (!strText.empty())
        SetPlayAgainScreenBottomAreaProperties(dbread::Find(footer, "zentrixpromo"), strText, data);
    const int32_t nPlace = dbread::Int(vecTags.front().get());
    data.nPlace = nPlace;
    data.llAmountWon = GetPrizeForPlace(nPlace);
    // The trophy form is the celebration of a prize of at least the factor times the buy-in.
    data.nTrophyMode = IsCelebrationPrize(data.llAmountWon) ? 1 : 0;
    data.fnCallback = fnResult;
    data.ullHandId = m_uSavedHandId;
    data.strBottomInfoText = strText;
    data.strPlaceTextKey = strTextKey;
    data.vecPlaceTextValues = vecTags;
    data.uSngQueueId = static_cast<uint32_t>(m_spParameters ? m_spParameters->m_nSngId : 0);
    m_lastPlayAgain = data;
    if (!pPopup->ShowWithData(data))
        CSngPokerTableLibBase::ShowSNGPlayAgainPopup(strTextKey, vecTags, fnResult, strFooter);
}

} // namespace ktvpokerlib
