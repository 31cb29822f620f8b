#pragma once
// The multiplier-21 token promotion item: the multipliers collected lately, whether tokens are being collected and
// which queues count; its generic item through QueryInterface. Owned by its provider.

#include <cstdint>
#include <vector>

namespace ktvpokerlib {

class IPromotionProviderItemZentrix21 {
public:
    static constexpr const char* IID = "8ee5ea1e-febc-400a-ad47-e9d35210695f";

    virtual ~IPromotionProviderItemZentrix21() = default;

    // With the framework's unknown-interface id: the item's IPromotionProviderItem.
    virtual bool QueryInterface(const char* pszIID, void** ppOut) = 0;
    // Hundredths, newest last.
    virtual std::vector<int> GetRecentMultipers() = 0;
    virtual bool IsActiveCollectingTokens() = 0;
    virtual bool IsEligibleGame(uint32_t nQueueId) = 0;
};

} // namespace ktvpokerlib
