#pragma once
// The bonus-time promotion (a pick-a-card mini-game at the tables) as its item offers it beside the generic item:
// the name of the theme it runs with now. Reached through the item's QueryInterface.

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IBonusTimePromotionProviderItem {
public:
    static constexpr const char* IID = "19ac617c-ebd5-4577-b570-6dc7a738fde7";

    virtual ~IBonusTimePromotionProviderItem() = default;

    // The current theme's name; empty without one.
    virtual TKtvString<char> GetTheme() = 0;
};

} // namespace ktvpokerlib
