#pragma once
// What the promotional game tokens widget asks its provider about the promotion it shows: title, tokens per tier
// (-1 for a tier that is not open), item id and the tier icon, colours and textures. False while not active.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"

class IDashboardWidgetProviderTokensTiersPromoGames {
public:
    static constexpr const char* IID = "0562f02b-c777-4e21-a2a4-e3ee1135773e";

    virtual ~IDashboardWidgetProviderTokensTiersPromoGames() = default;

    virtual bool GetActivePromoGameTitle(TKtvString<char>& strTitle) = 0;
    // True whenever active.
    virtual bool GetActivePromoGameTokensCount(std::vector<int>& vecTokens) = 0;
    virtual bool GetActivePromoGameProviderItemId(TKtvString<char>& strId) = 0;
    // False when empty.
    virtual bool GetActivePromoGameTierIndicatorTextureId(TKtvString<char>& strTextureId) = 0;
    virtual bool GetActivePromoGameTierColors(std::vector<uint32_t>& vecColors) = 0;
    virtual bool GetActivePromoGameTierIconsTextures(std::vector<TKtvString<char>>& vecTextures) = 0;
};
