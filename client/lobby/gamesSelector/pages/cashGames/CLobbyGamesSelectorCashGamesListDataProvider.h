#pragma once
// The cash games of a filter (game, type, variant, required and excluded flag bits) as games list rows: the games
// the jurisdiction allows and that are on offer today, with their player counts and ticket, daily-special and
// bingo badges. Refreshes on NotifyObserversOnChanged.

#include <cstdint>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"

namespace ktvpokerlib {
struct __SCashGameDBTableRecord__;
class IBingoPromotionProviderItem;
class IDailySpecialsPromotionProviderItem;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerGamesExclusionByJurisdictionHelperTable;
class IKtvPokerTokenData;
} // namespace ktvpokerlib

class CLobbyGamesSelectorCashGamesListDataProvider : public CLobbyGamesSelectorGamesListDataProvider {
public:
    static constexpr const char* DEFAULT_VARIANT = "trad";
    static constexpr uint32_t DEFAULT_HIGHLIGHT_COLOR = 0xFFFFFFFF;
    // The daily-special mark always shows on this auxiliary image (its texture follows "auxImagePosition").
    static constexpr int DAILY_SPECIAL_MARK_AUX_IMAGE = 1;

    // Looks the tables and the promotion items up.
    CLobbyGamesSelectorCashGamesListDataProvider();

    // Whether anything changed; the three strings only (the flags stay); refreshes when told to.
    virtual bool SetCashGamesFilter(const TKtvString<char>& strGame, const TKtvString<char>& strType,
                                    const TKtvString<char>& strVariant, bool bNotify);
    // "game", "type" (kept when absent), "variant" ("trad" when absent), "flags" and "noFlags" (0 when absent).
    virtual bool SetCashGamesFilter(const CKtvVariant& filter, bool bNotify);
    virtual void SetHighlightColor(libzarn::SColor color);

    // The refresh: nothing without the cash-games table.
    void NotifyObserversOnChanged() override;
    bool GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut) override;
    void ReadAdditionalConfigurationData(const CKtvVariant& config) override;
    void SetupActivatedAuxImageProperties(int nAuxIndex, libzarn::IDisplayObject* pObject) override;

    const TKtvString<char>& GetGameFilter() const { return m_strGame; }
    const TKtvString<char>& GetTypeFilter() const { return m_strType; }
    const TKtvString<char>& GetVariantFilter() const { return m_strVariant; }
    uint32_t GetRequiredFlags() const { return m_uFlags; }
    uint32_t GetExcludedFlags() const { return m_uNoFlags; }

private:
    // The exclusion, daily-special, closed and excluded-flags rules; bDailyMark: the game carries the mark.
    bool IsOnOfferToday(const ktvpokerlib::__SCashGameDBTableRecord__& game, bool& bDailyMark) const;
    bool ReplaceStrings(const TKtvString<char>* pGame, const TKtvString<char>* pType,
                        const TKtvString<char>& strVariant);

    TKtvString<char> m_strGame;
    TKtvString<char> m_strType;
    TKtvString<char> m_strVariant = DEFAULT_VARIANT;
    uint32_t m_uFlags = 0;
    uint32_t m_uNoFlags = 0;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pTickets = nullptr;
    ktvpokerlib::IKtvPokerTokenData* m_pTokenData = nullptr;
    ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable* m_pExclusion = nullptr;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pDailySpecials = nullptr;
    ktvpokerlib::IBingoPromotionProviderItem* m_pBingo = nullptr;
    libzarn::SColor m_clrHighlight = libzarn::SColor(DEFAULT_HIGHLIGHT_COLOR);
    CKtvVariant m_varDailySpecialsTextures;
    int32_t m_nDailySpecialsAuxIndex = -1;
    int32_t m_nBingoAuxIndex = -1;
};
