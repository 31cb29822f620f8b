#pragma once
// One tokens-tiers promo-game campaign (server id = the campaign key) under its recursive lock: its definition
// ("promoInfo"), the player's state ("campaignUpdate") and the tokens left ("promogameupdate", a mini-game).

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"

namespace ktvpokerlib {

class CKtvTokensTiersPromoGameTable : public CKtvPokerDBPromotionBaseTable, public IKtvTokensTiersPromoGameTable {
public:
    using TGameKind = std::pair<ePokerTableTypes, ePokerGameVariant>;

    // The owner (may be null) gives the eligibility rules and the token data; the key is the promotion server id.
    CKtvTokensTiersPromoGameTable(IKtvPokerAppDB* pOwner, const TKtvString<char>& strCampaignKey);

    // Active while eligible inside the visible window; in the phase before the token-earning start too, and in
    // the phase after its end while some tier has tokens left.
    bool IsActive() override;
    int GetPromoPriority() override { return CKtvPokerDBPromotionBaseTable::GetPromoPriority(); }
    const TKtvString<char>& GetPromoServerId() override { return CKtvPokerDBPromotionBaseTable::GetPromoServerId(); }
    int64_t GetProgressData() override { return CKtvPokerDBPromotionBaseTable::GetProgressData(); }
    // The visible end.
    uint64_t GetPromotionExpireDate() override { return GetPeriodEnd(); }

    void Reset() override;

    bool IsTierAvailable(int nTier) override;
    int GetAvailableTiersCount() override;
    int GetTierByGameId(int nGameId, ePokerTableTypes eTableType) override;
    int GetAvailableTokensByTier(int nTier) override;
    TIntPair GetProgressForTableTypeByTier(ePokerTableTypes eTableType, ePokerGameVariant eVariant,
                                           int nTier) override;
    TIntPair GetProgressForTableTypeByTier(const TGameKind& kind, int nTier) override;
    TIntPair GetEarnedTokens(int nTier) override;
    TKtvString<char> GetCampaignId() override;
    std::vector<int> GetMissionIdsByTier(int nTier) override;
    uint64_t GetPromotionActivePhaseEndTime() override;
    CKtvVariant GetCustomData() override;
    TIntPair GetDailyAttempts() override;
    TIntPair GetDailyAttemptsByTier(int nTier) override;
    TKtvString<char> GetTheme() override;

    // Applies the data of one server message kind; false for any other kind. True when the campaign is complete
    // afterwards.
    virtual bool Update(const CKtvVariant& data, const TKtvString<char>& strServerId);
    // A mini-game's "tokensAvailable"; true when its count matched the tiers' and it was taken.
    virtual bool UpdateByGameMessage(const CKtvVariant& data);
    // Whether the campaign can be shown: a window, tiers or missions, tokens and the player's state.
    virtual bool AreDataCompleted();
    // Visible while tokens are not being earned (before the active start or after the active end).
    virtual bool IsNonActivePhase();

private:
    using TTier = std::map<int, std::vector<int32_t>>;

    bool UpdatePromoInfo(const CKtvVariant& data);
    bool UpdateCampaign(const CKtvVariant& data);
    bool UpdateTokens(const CKtvVariant& data);
    void TakeTokens(const CKtvVariant& tokens);
    bool IsNonActivePhaseAt(uint64_t ullNow) const;
    bool HasCustomData() const;
    static uint64_t Now();

    std::recursive_mutex m_mutex;
    uint64_t m_ullActiveStart = 0;
    uint64_t m_ullActiveEnd = 0;
    TKtvString<char> m_strTheme;
    std::vector<TTier> m_vecTiers;
    std::vector<int32_t> m_vecTokens;
    std::vector<TIntPair> m_vecEarned;
    std::map<TGameKind, std::vector<TIntPair>> m_mapProgress;
    CKtvVariant m_customData;
    TIntPair m_dailyAttempts{0, 0};
    std::vector<TIntPair> m_vecDailyAttemptsPerTier;
    TKtvString<char> m_strCampaignId;
    std::vector<std::vector<int32_t>> m_vecTierMissions;
};

} // namespace ktvpokerlib
