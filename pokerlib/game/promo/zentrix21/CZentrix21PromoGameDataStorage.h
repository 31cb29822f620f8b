#pragma once
// The wheel game's answer storage: Parse reads the service's "login" and "play" answers (tiers with their tokens
// and prize tables, an unfinished round, a round's results, prize and end), the getters answer what they said.

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvTokensTiersPromoGameTable;
}

namespace ketra_zentrix21 {

class CZentrix21PromoGameDataStorage : public ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage {
public:
    // A login answer without tiers, with a prize table of the wrong length, or a round result off the wheel.
    static constexpr int PARSE_MALFORMED_PAYLOAD = 2;
    // Sectors of the wheel; the server numbers them 1 to SECTOR_COUNT.
    static constexpr int SECTOR_COUNT = 6;
    // Most tiers a login answer may name.
    static constexpr size_t MAX_TIERS = 64;
    // The promo-game campaign the tokens are read from.
    static constexpr const char* GAME_KEY = "zentrix21";

    CZentrix21PromoGameDataStorage();
    ~CZentrix21PromoGameDataStorage() override;

    int Parse(const CKtvVariant& message) override;
    bool IsGameRoundEndedOnServer() override { return m_bRoundEnded; }
    bool IsBrokenGame() override { return m_nBrokenTier != -1; }
    TKtvString<char> GetBrokenGameState() override { return m_strRestoreState; }
    bool IsLoginCommand() override { return m_bLoginCommand; }
    bool IsPlayCommand() override { return m_bPlayCommand; }
    bool IsCashoutCommand() override { return false; }
    bool IsUnknownCommand() override { return m_bUnknownCommand; }
    void ClearGameRoundData() override;
    void SetManualGameRoundTier(int nTier) override { m_nManualRoundTier = nTier; }
    int GetGameRoundTierWithManualValue() override;
    int GetAvailableTokensCount(int nTier) override;
    int GetTiersCount() override { return static_cast<int>(m_vecTokens.size()); }
    int GetGameRoundTier() override;
    int64_t GetEarnedTokensNumbers(int nTier) override;
    int GetPrizeTableItemsCount(int nTier) override;

    int GetErrorCode() const { return m_nErrorCode; }
    // Reads the tokens of exactly three tiers from the promo-game campaign; false when none is found or the
    // tiers are not three.
    bool UpdateFromPokerDB();
    // Ends the unfinished round once the game has restored it; true when there was one.
    bool ClearBrokenGameState();
    // The round data, then the tiers with their prize tables and tokens.
    void ClearAll();
    int GetBrokenGameTier() const { return m_nBrokenTier; }
    // Empty outside the tier's table.
    const TKtvString<char>& GetPrizeTableItem(int nTier, int nIndex) const;
    // The first result (a 0-based sector), or -1 when none is left.
    int GetWinSector() const;
    // Removes and answers the first result, or -1 when none is left.
    int PopResultValue();
    int GetResultsCount() const { return static_cast<int>(m_queResults.size()); }
    int GetReachedPrizePosition() const { return m_nReachedPrizePosition; }
    bool IsPlayActionAvailable() const { return m_bPlayActionAvailable; }
    bool IsCashoutActionAvailable() const { return false; }
    TKtvString<char> GetCurrentPrizeOriginalName() const { return m_strPrizeName; }
    TKtvString<char> GetCurrentPrizeMainName() const { return m_strPrizeMainName; }
    TKtvString<char> GetCurrentPrizeRestName() const { return m_strPrizeRestName; }
    // main: the text before the first line feed (the whole name without one); rest: the text after it when
    // anything follows, else left as it was.
    static void SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain,
                               TKtvString<char>& strRest);
    void ClearLastCommandFlags();

private:
    int ParseLogin(const CKtvVariant& payload);
    void ParseRoundData(const CKtvVariant& round);
    void TakeTokens(const CKtvVariant& payload);
    bool HasTier(int nTier) const { return nTier >= 0 && static_cast<size_t>(nTier) < m_vecTokens.size(); }

    int32_t m_nErrorCode = 0;
    int32_t m_nBrokenTier = -1;
    TKtvString<char> m_strRestoreState;
    int32_t m_nRoundTier = -1;
    int32_t m_nManualRoundTier = -1;
    std::deque<int32_t> m_queResults;
    bool m_bRoundEnded = false;
    std::vector<std::vector<TKtvString<char>>> m_vecPrizeTables;
    std::vector<int32_t> m_vecTokens;
    std::vector<std::pair<int32_t, int32_t>> m_vecEarnedTokens;
    int32_t m_nReachedPrizePosition = 0;
    TKtvString<char> m_strPrizeName;
    TKtvString<char> m_strPrizeMainName;
    TKtvString<char> m_strPrizeRestName;
    bool m_bLoginCommand = false;
    bool m_bPlayCommand = false;
    bool m_bUnknownCommand = false;
    bool m_bPlayActionAvailable = false;
    std::shared_ptr<ktvpokerlib::IKtvTokensTiersPromoGameTable> m_spPromoGameTable;
};

} // namespace ketra_zentrix21
