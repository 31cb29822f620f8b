#pragma once
// The multiplier format's launch promotion ("zentrixpromo"), its own single item: whether it is shown (table state
// or eligibility dates, then the availability of the current jackpot game), its texts, icon and progress, the
// phase-end call that makes every listener re-read the data, and whether a table should show the jackpot nudge.
// The data live in the launch promo table; the phase-end call only broadcasts, under the provider's own lock.

#include <atomic>
#include <memory>
#include <mutex>

#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"

namespace ktvpokerlib {

class CKtvPokerSNGQueueRecord;
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerPromoEligibilityTable;
class IKtvPokerTokenData;

class CPromotionProviderZentrixPromo : public TPromotionSingleItemProvider<IPromotionProviderItem>,
                                       public IPromotionProviderItemZentrixPromo {
public:
    using TagList = std::vector<std::shared_ptr<CKtvVariant>>;

    CPromotionProviderZentrixPromo() = default;
    ~CPromotionProviderZentrixPromo() override;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    void DestroyPromotionProvider() override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    bool GetPromotionProviderItemIconId(TKtvString<char>& strIconId) override;
    bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) override;
    int64_t GetPromotionProviderItemProgressData() override;
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>&, bool) override { return false; }
    bool ActivatePromotionByUser(const TKtvString<char>&) override { return false; }
    bool IsRequiredDynamicActivationProcedure() override { return false; }

    bool IsMystery() override;
    bool IsTimeBased() override;
    bool IsZentrixGameAvailableForPromo(uint32_t nQueueId) override;
    int64_t IsTableEligibleToShowNudge(int32_t nTableKind, uint64_t uTableId) override;
    int GetActiveJPGameId() override;
    void GetPromotionRecords(std::vector<DataPtr>& vecRecords) override;
    uint64_t GetNextRoundStartsTime() override;
    DataPtr GetPromotionDataBySngId(uint32_t nQueueId) override;
    DataPtr GetActiveJPGameData() override;
    DataPtr GetNextAvailableTimeBasedJPGameData() override;
    bool HasJPEntriesData() override;

    virtual bool GetActiveStatusByTheCurrentJPGameAvailability();
    virtual bool GetAlternativeParam(const char* pszName, const CKtvVariant*& pOut);
    virtual bool IsPromoActiveByEligibilityDates();
    virtual bool IsNudgeRecordEligibleForTournamentTypeGameData(const CKtvVariant* pRule, int64_t llBuyIn,
                                                                const TagList& vecTags);
    TKtvString<char> GetAlternativeStrParam(const char* pszName, const TKtvString<char>& strFallback);

    bool IsWaitingForGameData() const { return m_bWaitingForGameData.load(); }

private:
    void OnStatusMessage();
    void SchedulePhaseEnd();
    void BroadcastPhaseEnd();
    // The game of the table asking for the nudge, read once per question when a table rule needs it.
    struct STableGame;
    // One nudge rule: -1 stops the evaluation, 0 no match, 1 match.
    int MatchNudgeRule(const CKtvVariant& rule, STableGame& game, int64_t llJackpotBuyIn);
    bool MatchTableRule(const CKtvVariant& tableRule, STableGame& game, bool& bStop);
    void LoadTableGame(STableGame& game);

    std::atomic<IKtvPokerDBZentrixLaunchPromoTable*> m_pLaunchTable{nullptr};
    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    // Copies of the definition's blocks (constant after initialisation).
    CKtvVariant m_gamesAvailabilityFilters;
    CKtvVariant m_alternativePromoParams;
    CKtvVariant m_tableNudgesEligibility;
    CKtvVariant m_customDefData;
    TKtvString<char> m_strTitleLabel;
    TKtvString<char> m_strTitle;
    TKtvString<char> m_strIcon;
    std::atomic<bool> m_bWaitingForGameData{false};
    std::atomic<bool> m_bTimeBasedByEligibility{false};
    std::atomic<uint64_t> m_ullEligibilityStart{0};
    std::atomic<uint64_t> m_ullEligibilityFinish{0};
    // The phase-end call and the end it was armed for, or the past end already announced once.
    CPromoDelayedCall m_phaseEndCall;
    std::mutex m_mutexPhaseEnd;
    uint64_t m_ullPastEndAnnounced = 0;
};

} // namespace ktvpokerlib
