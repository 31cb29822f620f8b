#pragma once
// A cash table for buy-in views: table 77, instance "cg000123" at cg000123@game.localhost, cash game 101;
// money texts show the amount and the format asked for, it keeps the auto top-up flag it is given, and its table
// state is one the test fills with server messages.

#include <atomic>
#include <string>

#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"

namespace ktvpokertest {

// Money texts that show the amount and the format asked for; format 5 (native) is empty, as for euro players.
class CBuyInTable : public CFakeTableModule {
public:
    CBuyInTable() : CFakeTableModule("cashTable")
    {
        Parameters params;
        params.m_uTableId = 77;
        params.m_strInstance = "cg000123";
        params.m_strTableJid = "cg000123@game.localhost";
        params.m_nCashGameId = 101;
        Initialize(nullptr, &params);
    }
    TKtvString<char> FormatMoney(int64_t nAmount, ktvpokerlib::eMoneyFormat eFormat, eSpecialChipsFormat) override
    {
        if (eFormat == ktvpokerlib::MONEY_FORMAT_NATIVE)
            return {};
        return (std::to_string(nAmount) + "#" + std::to_string(static_cast<int>(eFormat))).c_str();
    }
    bool GetCashGameAutoTopUpEnabled() override { return m_bAutoTopUp; }
    void SetCashGameAutoTopUpEnabled(bool bEnabled) override { m_bAutoTopUp = bEnabled; }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }

    std::atomic<bool> m_bAutoTopUp{false};
    ktvpokerlib::CKtvPokerDataTableState m_state;
};

} // namespace ktvpokertest
