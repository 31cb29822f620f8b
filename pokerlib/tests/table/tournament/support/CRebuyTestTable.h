#pragma once
// A tournament table for the tournament popups' tests: its rebuy and add-on offers and their availability as the
// test sets them, money as "$<amount>" and chips as "<amount> chips", and the hero's seat of an optional state.

#include <string>

#include "pokerlib/table/mtt/SMttTableRebuyAddonData.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokertest {

class CRebuyTestTable : public CFakeTableModule {
public:
    static constexpr uint64_t TABLE_ID = 5;
    static constexpr uint64_t TOURNAMENT_ID = 77;

    CRebuyTestTable() : CFakeTableModule("mttPokerTable")
    {
        Parameters params;
        params.m_uTableId = TABLE_ID;
        params.m_uTournamentId = TOURNAMENT_ID;
        params.m_strInstance = "inst1";
        params.m_strTableJid = "table5@mtt";
        Initialize(nullptr, &params);
    }

    bool IsMttRebuyAvailable() override { return bRebuy; }
    bool IsMttAddonAvailable() override { return bAddon; }
    bool GetMttRebuyData(ktvpokerlib::SMttTableRebuyAddonData** ppOut) override
    {
        *ppOut = &rebuy;
        return true;
    }
    bool GetMttAddonData(ktvpokerlib::SMttTableRebuyAddonData** ppOut) override
    {
        *ppOut = &addon;
        return true;
    }
    TKtvString<char> FormatMoney(int64_t nAmount, ktvpokerlib::eMoneyFormat eFormat, eSpecialChipsFormat) override
    {
        const std::string strAmount = std::to_string(nAmount);
        return (eFormat == ktvpokerlib::MONEY_FORMAT_CREDITS ? strAmount + " chips" : "$" + strAmount).c_str();
    }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &state; }

    bool bRebuy = false;
    bool bAddon = false;
    ktvpokerlib::SMttTableRebuyAddonData rebuy;
    ktvpokerlib::SMttTableRebuyAddonData addon;
    ktvpokerlib::CKtvPokerDataTableState state;
};

} // namespace ktvpokertest
