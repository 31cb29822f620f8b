#pragma once
// One source of promotion banners owned by the banners service: initialised from its configuration entry, started
// at login, asked for the records of a game-type category, which it appends (never clears or reorders).

#include <cstdint>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/promotions/SKtvPokerPromoBannerRecord.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class IKtvPokerPromoBannersProvider : public libzarn::IWindowMessageCallback {
public:
    ~IKtvPokerPromoBannersProvider() override = default;

    // False: the provider is unusable and is deleted.
    virtual bool Initialize(const CKtvVariant& config) = 0;
    // Stops the provider and drops its references.
    virtual void Destroy() = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // The provider has a banner to show at all.
    virtual bool IsActive() = 0;
    virtual const TKtvString<char>& GetProviderId() const = 0;
    virtual int32_t GetProviderType() const = 0;
    // Appends the records for the category; true when vecOut is not empty afterwards.
    virtual bool GetBannersList(const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
                                std::vector<SKtvPokerPromoBannerRecord>& vecOut) = 0;
};

} // namespace ktvpokerlib
