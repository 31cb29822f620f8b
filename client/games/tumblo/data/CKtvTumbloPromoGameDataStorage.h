#pragma once
// The flip game's answer storage: Parse reads the service's "login", "play" and "cashout" answers (tokens and prize
// ladders per tier, the seats' avatars and names, the flip's cards, strengths, equities and result, an unfinished
// round); the getters answer what they said and an empty value for any index the answer did not fill.

#include <cstdint>
#include <vector>

#include "client/games/tumblo/data/SKtvTumbloPromoGamePrizeTableRecord.h"
#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "shared/text/TKtvString.h"

namespace ketra_tumblo {

class CKtvTumbloPromoGameDataStorage : public ktvpokerlib::IKtvPokerTokensTiersPromotionGameDataStorage {
public:
    using StringList = std::vector<TKtvString<char>>;

    // A login answer without tiers, with a prize table of the wrong shape or a ladder above the cap.
    static constexpr int PARSE_MALFORMED_PAYLOAD = 2;
    static constexpr size_t MAX_TIERS = 64;
    static constexpr int MAX_PRIZE_POSITION = 1000;
    // Streets with a strength and an equity: pre-flop, flop, turn, river.
    static constexpr size_t STREETS = 4;
    static constexpr size_t HOLE_CARDS = 2;
    static constexpr size_t TABLE_CARDS = 5;

    CKtvTumbloPromoGameDataStorage();
    ~CKtvTumbloPromoGameDataStorage() override;

    int Parse(const CKtvVariant& message) override;
    bool IsGameRoundEndedOnServer() override { return m_bRoundEnded; }
    bool IsBrokenGame() override { return m_nBrokenTier != -1; }
    TKtvString<char> GetBrokenGameState() override { return m_strBrokenRestoreState; }
    bool IsLoginCommand() override { return m_bLoginCommand; }
    bool IsPlayCommand() override { return m_bPlayCommand; }
    bool IsCashoutCommand() override { return m_bCashoutCommand; }
    bool IsUnknownCommand() override { return false; }
    void ClearGameRoundData() override;
    void SetManualGameRoundTier(int nTier) override { m_nManualRoundTier = nTier; }
    // Final and inline, as the two below: the prize list reads the tier and its count on every binding of an item.
    int GetGameRoundTierWithManualValue() final
    {
        const int nTier = GetGameRoundTier();
        return nTier >= 0 ? nTier : m_nManualRoundTier;
    }
    int GetAvailableTokensCount(int nTier) override;
    int GetTiersCount() override { return static_cast<int>(m_vecTokens.size()); }
    int GetGameRoundTier() final { return m_nBrokenTier >= 0 ? m_nBrokenTier : m_nRoundTier; }
    int64_t GetEarnedTokensNumbers(int nTier) override;
    int GetPrizeTableItemsCount(int nTier) final
    {
        return HasTier(nTier) && static_cast<size_t>(nTier) < m_vecPrizeTables.size()
                   ? static_cast<int>(m_vecPrizeTables[static_cast<size_t>(nTier)].size())
                   : 0;
    }

    virtual int GetErrorCode() const { return m_nErrorCode; }
    // Ends the unfinished round once the game has restored it; true when there was one.
    virtual bool ClearBrokenGameState();
    // The last flip's cards, strengths, equities, result, offered actions and prize.
    virtual void ClearGameSubRoundData();
    // The round data, then the tiers with their tokens and prize tables.
    virtual void ClearAll();
    virtual int GetBrokenGameTier() const { return m_nBrokenTier; }
    // Record nIndex (position nIndex + 1) of tier nTier; an empty record outside the tier's table.
    virtual SKtvTumbloPromoGamePrizeTableRecord GetPrizeTableItem(int nTier, int nIndex) const;
    // The same record in place, null outside the tiers and their prizes; valid until the next login answer.
    // Inline: the prize list looks a record up on every binding of an item.
    const SKtvTumbloPromoGamePrizeTableRecord* FindPrizeTableItem(int nTier, int nIndex) const
    {
        if (!HasTier(nTier) || nIndex < 0 || static_cast<size_t>(nTier) >= m_vecPrizeTables.size())
            return nullptr;
        const auto& vecTable = m_vecPrizeTables[static_cast<size_t>(nTier)];
        return static_cast<size_t>(nIndex) < vecTable.size() ? &vecTable[static_cast<size_t>(nIndex)] : nullptr;
    }
    // Table card nIndex (0..4); empty outside the cards received.
    virtual TKtvString<char> GetTableCard(int nIndex) const { return Entry(m_vecTableCards, nIndex); }
    // Avatar of tier nTier: the tier's entry, else the first entry, else 0.
    virtual int GetPlayerAvatarId(int nTier) const { return AvatarOf(m_vecPlayerAvatars, nTier); }
    virtual TKtvString<char> GetPlayerNickname() const { return m_strPlayerNickname; }
    // Strength text of street nStreet (0..3); empty outside.
    virtual TKtvString<char> GetPlayerHandStrength(int nStreet) const { return Entry(m_vecPlayerStrengths, nStreet); }
    virtual TKtvString<char> GetPlayerCard(int nIndex) const { return Entry(m_vecPlayerCards, nIndex); }
    virtual StringList GetPlayerCardsVector() const { return m_vecPlayerCards; }
    virtual TKtvString<char> GetPlayerWinningCards() const { return m_strPlayerWinningText; }
    virtual StringList GetPlayerWinningCardsVector() const { return m_vecPlayerWinningCards; }
    // Equity of street nStreet in percent; -1 when none was given or outside 0..3.
    virtual float GetPlayerEquity(int nStreet) const { return EquityOf(m_vecPlayerEquities, nStreet); }
    virtual int GetDealerAvatarId(int nTier) const { return AvatarOf(m_vecHouseAvatars, nTier); }
    virtual TKtvString<char> GetDealerNickname() const { return m_strHouseNickname; }
    virtual int GetDealerDefaultAvatarId(int nTier) const { return AvatarOf(m_vecHouseDefaultAvatars, nTier); }
    virtual TKtvString<char> GetDealerDefaultNickname() const { return m_strHouseDefaultNickname; }
    virtual TKtvString<char> GetDealerHandStrength(int nStreet) const { return Entry(m_vecHouseStrengths, nStreet); }
    virtual StringList GetDealerCardsVector() const { return m_vecHouseCards; }
    virtual TKtvString<char> GetDealerWinningCards() const { return m_strHouseWinningText; }
    virtual StringList GetDealerWinningCardsVector() const { return m_vecHouseWinningCards; }
    virtual float GetDealerEquity(int nStreet) const { return EquityOf(m_vecHouseEquities, nStreet); }
    // The hole cards in dealing order: player 0, house 0, player 1, house 1, ...; as many pairs as both seats hold.
    virtual StringList GetPreFlopCardsForUseInCardsDeck() const;
    virtual bool IsPlayerDataChanged() const { return m_bPlayerDataChanged; }
    virtual bool IsDealerDataChanged() const { return m_bHouseDataChanged; }
    virtual bool IsAvailableFlipsChanged() const { return m_bFlipsChanged; }
    virtual bool IsSubRoundWon() const { return m_bWon; }
    virtual bool IsSubRoundTie() const { return m_bTie; }
    // The ladder step the last flip reached.
    virtual int GetWonPrizePosition() const { return m_nReachedPosition; }
    virtual bool IsPlayActionAvailable() const { return m_bPlayAvailable; }
    virtual bool IsCashoutActionAvailable() const { return m_bCashoutAvailable; }
    virtual TKtvString<char> GetCurrentPrizeOriginalName() const { return m_strPrizeName; }
    virtual TKtvString<char> GetCurrentPrizeMainName() const { return m_strPrizeMainName; }
    virtual TKtvString<char> GetCurrentPrizeRestName() const { return m_strPrizeRestName; }
    virtual void ClearLastCommandFlags();
    // main: the text before the first line feed (the whole name without one); rest: the text after it when
    // anything follows, else left as it was.
    static void SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain, TKtvString<char>& strRest);
    // With any cards: list := the cards lower-cased, text := them joined without separator; else both kept.
    static void FillWinningCardsData(const StringList& vecCards, StringList& vecList, TKtvString<char>& strText);

private:
    int ParseLogin(const CKtvVariant& payload, const CKtvVariant*& pRoundData);
    int ParsePrizeTable(const CKtvVariant& prizeTable);
    int ParsePrizeTier(const CKtvVariant& tier, std::vector<SKtvTumbloPromoGamePrizeTableRecord>& vecRecords);
    bool IsCompletePlay(const CKtvVariant& round) const;
    void ParseRoundData(const CKtvVariant& round, bool bUnfinished);
    void ParseSeats(const CKtvVariant& payload, bool bLogin);
    void TakeTokens(const CKtvVariant& payload);
    bool HasTier(int nTier) const { return nTier >= 0 && static_cast<size_t>(nTier) < m_vecTokens.size(); }
    static TKtvString<char> Entry(const StringList& vecList, int nIndex);
    static int AvatarOf(const std::vector<int32_t>& vecAvatars, int nTier);
    static float EquityOf(const std::vector<float>& vecEquities, int nStreet);

    int32_t m_nErrorCode = 0;
    int32_t m_nBrokenTier = -1;
    TKtvString<char> m_strBrokenRestoreState;
    int32_t m_nRoundTier = -1;
    int32_t m_nManualRoundTier = -1;
    bool m_bRoundEnded = false;
    std::vector<int32_t> m_vecPlayerAvatars;
    TKtvString<char> m_strPlayerNickname;
    std::vector<int32_t> m_vecHouseAvatars;
    TKtvString<char> m_strHouseNickname;
    std::vector<int32_t> m_vecHouseDefaultAvatars;
    TKtvString<char> m_strHouseDefaultNickname;
    std::vector<std::vector<SKtvTumbloPromoGamePrizeTableRecord>> m_vecPrizeTables;
    std::vector<int32_t> m_vecTokens;
    std::vector<std::pair<int32_t, int32_t>> m_vecEarnedTokens;
    StringList m_vecPlayerCards;
    StringList m_vecHouseCards;
    StringList m_vecTableCards;
    StringList m_vecPlayerStrengths = StringList(STREETS);
    StringList m_vecHouseStrengths = StringList(STREETS);
    StringList m_vecPlayerWinningCards;
    StringList m_vecHouseWinningCards;
    TKtvString<char> m_strPlayerWinningText;
    TKtvString<char> m_strHouseWinningText;
    bool m_bWon = false;
    bool m_bTie = false;
    int32_t m_nReachedPosition = 0;
    TKtvString<char> m_strPrizeName;
    TKtvString<char> m_strPrizeMainName;
    TKtvString<char> m_strPrizeRestName;
    std::vector<float> m_vecPlayerEquities = std::vector<float>(STREETS, -1.0f);
    std::vector<float> m_vecHouseEquities = std::vector<float>(STREETS, -1.0f);
    bool m_bLoginCommand = false;
    bool m_bPlayCommand = false;
    bool m_bCashoutCommand = false;
    bool m_bPlayAvailable = false;
    bool m_bCashoutAvailable = false;
    bool m_bPlayerDataChanged = false;
    bool m_bHouseDataChanged = false;
    bool m_bFlipsChanged = false;
};

} // namespace ketra_tumblo
