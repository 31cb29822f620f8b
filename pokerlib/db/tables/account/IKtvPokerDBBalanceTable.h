#pragma once
// The player's money balance as the server last sent it, and the bonus points; announced by the owner's ids.

#include <cstdint>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBBalanceTable {
public:
    static constexpr const char* IID = "013fdd21-c0e2-440b-9abc-e71e8443fbc8";

    virtual ~IKtvPokerDBBalanceTable() = default;

    virtual TKtvString<char> GetCurrency() = 0;
    virtual int64_t GetEuros() = 0;
    virtual int64_t GetNative() = 0;
    virtual double GetCurrencyRate() = 0;
    // -1 when the balance has no overdraft amount or it is null.
    virtual int64_t GetOverdraftAmount() = 0;
    virtual int64_t GetBonusPoints() = 0;
    virtual void Reset() = 0;
    // The payload of "notify"/"balance" and of "notify"/"bonuspoints".
    virtual void Update(const CKtvVariant& payload) = 0;
    virtual void UpdateBonusPoints(const CKtvVariant& payload) = 0;
    virtual void SetBroadcastBalanceUpdateMessageId(int nId) = 0;
    virtual void SetBroadcastBonusPointsUpdateMessageId(int nId) = 0;
};

} // namespace ktvpokerlib
