/*
 * Answers questions about a table from its parameters alone and keeps no state between calls. An
 * id counts as present when it is positive or non-zero, and where several are set the order of the
 * tests decides. The state feed takes the table's kind and the chip-count rule from here, while
 * FormatMoney works from a context its caller fills in.
 */
#include "pokerlib/table/module/CKtvPokerTableRules.h"

#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

bool CKtvPokerTableRules::IsChipCountTable(const Parameters& params)
{
    return params.m_uTournamentId != 0 || params.m_nSngId > 0 || params.m_uSngTournamentId != 0;
}

bool CKtvPokerTableRules::IsSpectatingTable(const Parameters& params)
{
    return params.m_bRailing || params.m_uReplayedHandId != 0;
}

bool CKtvPokerTableRules::IsPotLimitGameType(const Parameters& params)
{
    return params.m_strGameType == "PL";
}

bool CKtvPokerTableRules::CanCloseQueuedTable(const Parameters& params)
{
    return params.m_uTableId == 0 && (params.m_nSngId > 0 || params.m_nCashGameId > 0);
}

std::optional<ePokerTableTypes> CKtvPokerTableRules::StateTableType(const Parameters& params)
{
    // The cash-game id wins over the others, and railing counts only as a last resort: a railed
    // table with cash-game id 5 is CASH, one with no id at all is MTT.
    if (params.m_nCashGameId > 0)
        return POKER_TABLE_TYPE_CASH;
    if (params.m_nSngId != 0)
        return POKER_TABLE_TYPE_SNG;
    if (params.m_uTournamentId != 0 || params.m_uSngTournamentId != 0 || params.m_bRailing)
        return POKER_TABLE_TYPE_MTT;
    return std::nullopt;
}

bool CKtvPokerTableRules::FillPromotionServiceFilter(const Parameters* pParams, int32_t nStateTableType,
                                                     SPromotionServiceFilter& filter)
{
    filter.m_nTableType = nStateTableType;
    if (!pParams)
        return true;
    // A tournament id is cut to its low 32 bits, so 0x100000005 gives game id 5. A sit-and-go
    // tournament id is not looked at here and leaves m_nGameId as it came.
    if (pParams->m_nCashGameId > 0)
        filter.m_nGameId = pParams->m_nCashGameId;
    else if (pParams->m_nSngId > 0)
        filter.m_nGameId = pParams->m_nSngId;
    else if (pParams->m_uTournamentId != 0)
        filter.m_nGameId = pParams->m_uTournamentId & 0xffffffffu;
    return true;
}

bool CKtvPokerTableRules::IsShowValuesInBBUnits(const CKtvPokerTableSettingsCache* pSettings, bool bChipCountTable,
                                                bool bToggle, bool bIgnoreToggle)
{
    bool bSetting = false;
    if (pSettings)
        bSetting = bChipCountTable ? pSettings->GetPlayInBBEnabled() : pSettings->GetCashGamesPlayInBBEnabled();
    // With the setting on and the toggle off the answer is false, but true when the toggle is
    // ignored. With the setting off the toggle cannot turn big blinds on.
    if (bIgnoreToggle || !bSetting)
        return bSetting;
    return bToggle;
}

TKtvString<char> CKtvPokerTableRules::FormatMoney(const SMoneyContext& context, int64_t nAmount,
                                                  eMoneyFormat eFormat, IKtvPokerTable::eSpecialChipsFormat eSpecial)
{
    const bool bChips = context.bChipCountTable || context.bStateTournament;
    // Zero stands for a big blind not yet known; such amounts go on to the currency formatter.
    const bool bBigBlindKnown = context.nCachedBigBlind != 0;
    if (eSpecial != IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE && context.bShowInBB && bBigBlindKnown) {
        const bool bChipsForm =
            eFormat == MONEY_FORMAT_LONG || eFormat == MONEY_FORMAT_LONG_CREDITS || eFormat == MONEY_FORMAT_PLAIN_CREDITS;
        if (bChips && bChipsForm)
            return CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(nAmount, context.nCachedBigBlind,
                                                                              eSpecial);
        // A chip table that asks for a format outside the three above is converted here too.
        return CKtvPokerLibHelpersCollection::GetCentsChipsValueInBB(nAmount, context.nCachedBigBlind, eSpecial);
    }
    if (!context.pFormatter)
        return {};
    return context.pFormatter->FormatMoney(nAmount, eFormat, bChips, context.bRailing);
}

} // namespace ktvpokerlib
