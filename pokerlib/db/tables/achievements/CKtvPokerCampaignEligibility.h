#pragma once
// Whether a campaign runs for the player, and the start and end its promotion rules give it (0 when they give
// none): the look-up the missions campaigns table makes when a campaign first arrives. Any thread.

#include <cstdint>
#include <functional>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerAppDB;

class CKtvPokerCampaignEligibility {
public:
    struct SResult {
        bool m_bEligible = true;
        uint64_t m_ullStart = 0;
        uint64_t m_ullEnd = 0;
    };
    using Lookup = std::function<SResult(const TKtvString<char>& strCampaignId,
                                         const TKtvString<char>& strJurisdiction, const TKtvString<char>& strCountry)>;

    // The promotion eligibility table's answer for the campaign in the database; without that table the campaign
    // runs everywhere and has no times of its own.
    static SResult LookUp(IKtvPokerAppDB* pDatabase, const TKtvString<char>& strCampaignId,
                          const TKtvString<char>& strJurisdiction, const TKtvString<char>& strCountry);

    CKtvPokerCampaignEligibility() = delete;
};

} // namespace ktvpokerlib
