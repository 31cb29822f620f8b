#pragma once
// The bonus-time promotion (a pick-a-card mini-game at the tables) as its item offers it beside the generic item:
// the period's theme and data, the tokens the server granted per table instance, and the finished-game reports.

#include <cstdint>
#include <map>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IBonusTimePromotionProviderItem {
public:
    static constexpr const char* IID = "19ac617c-ebd5-4577-b570-6dc7a738fde7";
    static constexpr const char* THEME_DEFAULT = "default";
    // Broadcast: the period data changed (empty payload); a verification was answered ({"instance"} plus
    // "error": true on failure). Handled: the mini-game reports the rounds left to play (an integer payload).
    static constexpr int ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED = 108749;
    static constexpr int ZRM_KTVPOKERLIB_BONUSTIME_TOKEN_STATUS_VERIFIED = 108755;
    static constexpr int ZRM_KTVPOKERLIB_BONUSTIME_BROKEN_GAME_CHANGED = 108756;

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

    virtual ~IBonusTimePromotionProviderItem() = default;

    // The current theme's name; "default" for a period without one; empty before any period.
    virtual TKtvString<char> GetTheme() = 0;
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
    // True while the promotion runs for the player and a token waits for the table instance.
    virtual bool IsBonusGameAvailableForTheTable(const TKtvString<char>& /*strInstance*/) { return false; }
    // Hands out the instance's token once; false when none waits or the promotion does not run.
    virtual bool RetrieveBonusGameTokenForTable(const TKtvString<char>& /*strInstance*/, TKtvString<char>& /*strToken*/)
    {
        return false;
    }
    // The first eligible game of the table kind that the lobby knows; 0 when none.
    virtual uint32_t GetFirstEligibleGameId(ePokerTableTypes /*eTableType*/) { return 0; }
    // True when the multiplier sit-and-go queue is eligible.
    virtual bool IsZentrixGameEligible(uint32_t /*uQueueId*/) { return false; }
    // Asks the server to verify a finished game of the table instance; the send result.
    virtual bool NotifyZentrixGameFinished(const TKtvString<char>& /*strInstance*/, uint32_t /*uQueueId*/,
                                           uint64_t /*ullTournamentId*/)
    {
        return false;
    }
};

} // namespace ktvpokerlib
