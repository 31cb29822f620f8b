#pragma once
// The high hand promotion: per campaign (hold'em, Omaha) the leading hand, its name and leader, and the campaign's
// periods. Any thread.

#include <cstdint>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"

namespace ktvpokerlib {

class IKtvPokerDBHighHandPromoTable : public IKtvPokerDBPromotionTable {
public:
    static constexpr const char* IID = "4a4dfeba-5895-45b3-b6a0-e304c631090a";
    static constexpr const char* PROMO_SERVER_ID = "besthand";

    ~IKtvPokerDBHighHandPromoTable() override = default;

    // True and the leader of the campaign when one is known (the flag has no effect); outputs given only where the
    // server gave them.
    virtual bool GetHoldemBestHand(bool bFlag, TKtvString<char>& strHandName, TKtvString<char>& strLeader,
                                   std::vector<TKtvString<char>>& vecCards) = 0;
    virtual bool GetOmahaBestHand(bool bFlag, TKtvString<char>& strHandName, TKtvString<char>& strLeader,
                                  std::vector<TKtvString<char>>& vecCards) = 0;
    // The first campaign's period start (end) later than now; 0 when none.
    virtual uint64_t GetActivePeriodStartTime() = 0;
    virtual uint64_t GetActivePeriodEndTime() = 0;
};

} // namespace ktvpokerlib
