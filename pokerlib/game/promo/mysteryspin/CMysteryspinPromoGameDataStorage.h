#pragma once
// The slot game's answer storage: Parse reads the service's "login" answers (reel strips, prize table, tokens per
// tier, an unfinished round) and "play" answers (reel stops, result, tokens); the getters answer what they said.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvTokensTiersPromoGameTable;
}

namespace ketra_mysteryspin {

class CMysteryspinPromoGameDataStorage : public ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage {
public:
    // A login answer without a non-empty strip per reel or without prize table, or a round whose stops are not
    // one per strip within it.
    static constexpr int PARSE_MALFORMED_PAYLOAD = 2;
    // Bounds of what an answer may describe.
    static constexpr size_t MAX_REELS = 16;
    static constexpr size_t MAX_STRIP_LENGTH = 100000;
    static constexpr size_t MAX_TIERS = 64;
    static constexpr size_t MAX_PRIZES = 256;
    // The promo-game campaign the tokens are read from.
    static constexpr const char* GAME_KEY = "mysteryspin";

    CMysteryspinPromoGameDataStorage();
    ~CMysteryspinPromoGameDataStorage() override;

    int Parse(const CKtvVariant& message) override;
    bool IsGameRoundEndedOnServer() override { return false; }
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
    int64_t GetEarnedTokensNumbers(int) override { return 0; }
    // The one prize table serves every tier.
    int GetPrizeTableItemsCount(int) override { return static_cast<int>(m_vecPrizeTable.size()); }

    int GetErrorCode() const { return m_nErrorCode; }
    // Reads the tokens of every known tier from the promo-game campaign; true when any changed.
    bool UpdateFromPokerDB();
    // Forgets the unfinished round once the game has restored it; true when there was one.
    bool ClearBrokenGameState();
    // The round data, then the tokens, strips and prize table.
    bool ClearAll();
    int GetBrokenGameTier() const { return m_nBrokenTier; }
    // -1 outside the prize table.
    int GetPrizeSymbolId(int nIndex) const;
    int GetReelsCount() const { return static_cast<int>(m_vecReelStops.size()); }
    std::vector<std::vector<int32_t>> GetReels() const { return m_vecReels; }
    // Empty outside the reels.
    std::vector<int32_t> GetReelStrip(int nReel) const;
    std::vector<int32_t> GetReelStops() const { return m_vecReelStops; }
    bool GetWinResult() const { return m_bWin; }
    int GetWinSymbolId() const { return m_nWinSymbolId; }
    bool IsPlayActionAvailable() const { return false; }
    bool IsCashoutActionAvailable() const { return false; }
    void ClearLastCommandFlags();

private:
    int ParseLogin(const CKtvVariant& payload, const CKtvVariant*& pRound, int32_t& nBrokenTier);
    // False for stops that are not one per strip, each within its strip.
    bool RoundFitsStrips(const CKtvVariant& round) const;
    void ParseRoundData(const CKtvVariant& round, bool bRestored);
    void TakeTokens(const CKtvVariant& payload);

    int32_t m_nErrorCode = 0;
    bool m_bLoginCommand = false;
    bool m_bPlayCommand = false;
    bool m_bUnknownCommand = false;
    std::vector<int32_t> m_vecTokens;
    std::vector<std::vector<int32_t>> m_vecReels;
    std::vector<int32_t> m_vecPrizeTable;
    int32_t m_nBrokenTier = -1;
    TKtvString<char> m_strRestoreState;
    int32_t m_nManualRoundTier = -1;
    int32_t m_nRoundTier = -1;
    std::vector<int32_t> m_vecReelStops;
    bool m_bWin = false;
    int32_t m_nWinSymbolId = -1;
    std::shared_ptr<ktvpokerlib::IKtvTokensTiersPromoGameTable> m_spPromoGameTable;
};

} // namespace ketra_mysteryspin
