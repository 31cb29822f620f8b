#pragma once
// The last "balance" map of the server and the bonus points; a rise of the points after the first update is
// announced with the amount credited. Every operation takes the table's lock.

#include <mutex>

#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"

namespace ktvpokerlib {

class CKtvPokerDBBalanceTable : public IKtvPokerDBBalanceTable {
public:
    TKtvString<char> GetCurrency() override;
    int64_t GetEuros() override;
    int64_t GetNative() override;
    double GetCurrencyRate() override;
    int64_t GetOverdraftAmount() override;
    int64_t GetBonusPoints() override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;
    void UpdateBonusPoints(const CKtvVariant& payload) override;
    void SetBroadcastBalanceUpdateMessageId(int nId) override;
    void SetBroadcastBonusPointsUpdateMessageId(int nId) override;

private:
    std::recursive_mutex m_mutex;
    CKtvVariant m_balance;
    int64_t m_nBonusPoints = 0;
    bool m_bFirstBonusPointsUpdate = true;
    int m_nBalanceId = 0;
    int m_nBonusPointsId = 0;
};

} // namespace ktvpokerlib
