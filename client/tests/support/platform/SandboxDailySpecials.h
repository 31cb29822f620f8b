#pragma once
// The daily specials as whole-client tests give them to the client: the status service's "getdailyspecials" answer
// of a schedule at one cash game, and whether the promotion runs for the logged-in player.

#include <cstdint>
#include <string>

#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvclienttest {

// This week and the next: every day event 1 at the cash game, from nStart for nLength seconds.
inline std::string DailySpecialsSchedule(int nGame, int64_t nStart, int64_t nLength = 4200)
{
    const std::string strDay = R"({"id":1,"tableType":0,"games":[)" + std::to_string(nGame) +
                               R"(],"gameTags":[],"start":)" + std::to_string(nStart) + R"(,"end":)" +
                               std::to_string(nStart + nLength) + "}";
    std::string strWeek = "[";
    for (int n = 0; n < 7; ++n)
        strWeek += (n ? "," : "") + strDay;
    strWeek += "]";
    return R"({"tags":["getdailyspecials","ok"],"payLoad":{"events":[)" + strWeek + "," + strWeek + "]}}";
}

// Whether the daily specials run for the player.
inline bool DailySpecialsRun()
{
    ktvpokerlib::IPromotionsHelperService* pService =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    ktvpokerlib::IPromotionProviderItem* pItem =
        pService ? pService->GetPromotionProviderItemById("dailyspecials", false) : nullptr;
    return pItem && pItem->IsPromotionProviderItemActive(nullptr);
}

} // namespace ktvclienttest
