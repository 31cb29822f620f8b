#pragma once
// The promo game service's pushes that start the multiplier-21 campaign for a whole-client table test: the campaign
// running until 2100 whose first tier counts the queue, the player's tokens and the day's attempts (the third of
// five, so that the campaign collects tokens).

#include <string>
#include <vector>

namespace ktvclienttest {

inline std::vector<std::string> Zentrix21CampaignPushes(int nSng)
{
    return {R"({"tags":["promoInfo"],"payLoad":{"zentrix21":{"tiers":[[)" + std::to_string(nSng) +
                R"(],[8],[9]],"visibleStartingTime":1700000000,"visibleEndingTime":4102444800,)"
                R"("startingTime":1700000000,"endingTime":4102444800}}})",
            R"({"tags":["promogameupdate"],"payLoad":{"zentrix21":{"tokensAvailable":[1,0,2]}}})",
            R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":{"dailyAttempts":[2,5]}}}})"};
}

} // namespace ktvclienttest
