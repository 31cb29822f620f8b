#pragma once
// The rags-to-riches game's answer storage: Parse reads the service's "login" and "play" answers (tokens per tier,
// prize names by ladder position, an unfinished round, the last pick's result, positions and the level's winning
// items), the getters answer what they said, always in range whatever the server sent.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvTokensTiersPromoGameTable;
}

namespace ketra_ragstoriches {

class CKtvRagsToRichesPromoGameDataStorage : public ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage {
public:
    // A login answer without tiers, with a prize table of the wrong shape or a prize position above the cap.
    static constexpr int PARSE_MALFORMED_PAYLOAD = 2;
    // Most tiers a login answer may name, the highest prize position (and "maxPosition") a prize table may hold
    // and the most items of a level whose outcome is kept.
    static constexpr size_t MAX_TIERS = 64;
    static constexpr int MAX_PRIZE_POSITION = 1000;
    static constexpr size_t MAX_LEVEL_ITEMS = 1000;
    // The promo-game campaign the tokens are read from.
    static constexpr const char* GAME_KEY = "ragstoriches";

    CKtvRagsToRichesPromoGameDataStorage();
    ~CKtvRagsToRichesPromoGameDataStorage() override;

    int Parse(const CKtvVariant& message) override;
    bool IsGameRoundEndedOnServer() override { return m_bRoundEnded; }
    bool IsBrokenGame() override { return m_nBrokenTier != -1; }
    TKtvString<char> GetBrokenGameState() override { return m_strBrokenRestoreState; }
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

    virtual int GetErrorCode() const { return m_nErrorCode; }
    // Reads the tokens of exactly three tiers from the promo-game campaign; false without it or with other tiers.
    virtual bool UpdateFromPokerDB();
    // Ends the unfinished round once the game has restored it; true when there was one.
    virtual bool ClearBrokenGameState();
    // The last pick's data: result, positions, target and prize names.
    virtual void ClearGameSubRoundData();
    // The round data, then the tiers with their prize tables and tokens.
    virtual void ClearAll();
    virtual int GetBrokenGameTier() const { return m_nBrokenTier; }
    // The prize name of the ladder position nIndex + 1; empty outside the tier's table.
    virtual TKtvString<char> GetPrizeTableItem(int nTier, int nIndex) const;
    // Per item of the level just played, whether picking it would have won.
    virtual const std::vector<bool>& GetLastLevelPossibleWins() const { return m_vecLastLevelPossibleWins; }
    virtual bool IsSubRoundWon() const { return m_bSubRoundWon; }
    virtual int GetSelectedTarget() const { return m_nSelectedTarget; }
    virtual int GetWonPrizePosition() const { return m_nWonPrizePosition; }
    virtual int GetReachedPrizePosition() const { return m_nReachedPrizePosition; }
    // The last pick won and the tier's ladder goes higher: a further level is offered.
    virtual bool IsPlayActionAvailable() const { return m_bPlayActionAvailable; }
    virtual bool IsCashoutActionAvailable() const { return false; }
    virtual TKtvString<char> GetCurrentPrizeOriginalName() const { return m_strPrizeName; }
    virtual TKtvString<char> GetCurrentPrizeMainName() const { return m_strPrizeMainName; }
    virtual TKtvString<char> GetCurrentPrizeRestName() const { return m_strPrizeRestName; }
    virtual void ClearLastCommandFlags();
    // main: the text before the first line feed (the whole name without one); rest: the text after it when
    // anything follows, else left as it was.
    static void SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain,
                               TKtvString<char>& strRest);

private:
    int ParseLogin(const CKtvVariant& payload, const CKtvVariant*& pRoundData);
    int ParsePrizeTable(const CKtvVariant& prizeTable);
    int ParsePrizes(const CKtvVariant& tier, std::vector<TKtvString<char>>& vecNames) const;
    void ParseRoundData(const CKtvVariant& round, bool bUnfinished);
    void ParsePossibleWins(const CKtvVariant& round);
    void TakeTokens(const CKtvVariant& payload);
    bool HasTier(int nTier) const { return nTier >= 0 && static_cast<size_t>(nTier) < m_vecTokens.size(); }

    int32_t m_nErrorCode = 0;
    int32_t m_nBrokenTier = -1;
    TKtvString<char> m_strBrokenRestoreState;
    int32_t m_nRoundTier = -1;
    int32_t m_nManualRoundTier = -1;
    int32_t m_nSelectedTarget = -1;
    bool m_bRoundEnded = false;
    std::vector<std::vector<TKtvString<char>>> m_vecPrizeTables;
    std::vector<int32_t> m_vecTokens;
    std::vector<std::pair<int32_t, int32_t>> m_vecEarnedTokens;
    bool m_bSubRoundWon = false;
    int32_t m_nWonPrizePosition = 0;
    int32_t m_nReachedPrizePosition = 0;
    TKtvString<char> m_strPrizeName;
    TKtvString<char> m_strPrizeMainName;
    TKtvString<char> m_strPrizeRestName;
    std::vector<bool> m_vecLastLevelPossibleWins;
    bool m_bLoginCommand = false;
    bool m_bPlayCommand = false;
    bool m_bUnknownCommand = false;
    bool m_bPlayActionAvailable = false;
    std::shared_ptr<ktvpokerlib::IKtvTokensTiersPromoGameTable> m_spPromoGameTable;
};

} // namespace ketra_ragstoriches
