#pragma once
// The bonus-time promotion (a pick-a-card mini-game at the tables) as its item offers it beside the generic item:
// the name of the theme it runs with now. Reached through the item's QueryInterface.

#include <cstdint>
#include <map>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IBonusTimePromotionProviderItem {
public:
    static constexpr const char* IID = "19ac617c-ebd5-4577-b570-6dc7a738fde7";

    virtual ~IBonusTimePromotionProviderItem() = default;

    // The current theme's name; empty without one.
    virtual TKtvString<char> GetTheme() = 0;

    // The period the server announced: its times, theme, eligible games per table kind, prize ids, the games
    // played of the games needed and the rounds won but not played yet.
    struct SBonusTimePromoData {
        uint64_t m_ullStart = 0;
        uint64_t m_ullEnd = 0;
        TKtvString<char> m_strTheme;
        TKtvString<char> m_strThemeLowercase;
        std::map<ePokerTableTypes, std::vector<uint32_t>> m_mapEligibleGames;
        std::vector<int32_t> m_vecPrizes;
        int32_t m_nPlayedGames = 0;
        int32_t m_nTotalGames = 0;
        int32_t m_nBrokenGame = 0;
    };
    static constexpr const char* THEME_DEFAULT = "default";

    // GetTheme in lower case.
    virtual TKtvString<char> GetThemeLowercase()
    {
        TKtvString<char> strTheme = GetTheme();
        strTheme.ToLower();
        return strTheme;
    }
    virtual TKtvString<char> GetDefaultTheme() { return THEME_DEFAULT; }
    // A copy of the period; false before the server sent one.
    virtual bool GetPromoData(SBonusTimePromoData& /*dataOut*/) { return false; }
    // The first eligible game of the table kind that the lobby knows; 0 when none.
    virtual uint32_t GetFirstEligibleGameId(ePokerTableTypes /*eTableType*/) { return 0; }
};

} // namespace ktvpokerlib
