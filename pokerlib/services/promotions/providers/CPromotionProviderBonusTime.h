#pragma once
// The provider of the bonus-time promotion ("bonustime"): keeps the period the server pushes, is active inside it
// for the player's market, asks the server to verify finished multiplier games and keeps the tokens it grants per
// table instance until the table takes them (once). Any thread; the period and both maps are under one lock.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/services/promotions/TPromotionSingleItemProvider.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerDBSNGQueuesTable;
class IKtvPokerPromoEligibilityTable;
class IKtvPokerTokenData;

class CPromotionProviderBonusTime : public TPromotionSingleItemProvider<IPromotionProviderItem>,
                                    public IBonusTimePromotionProviderItem {
public:
    CPromotionProviderBonusTime();
    ~CPromotionProviderBonusTime() override;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializePromotionProvider(const CKtvVariant& definition) override;
    bool StartPromotionProvider() override;
    bool StopPromotionProvider() override;
    // The item, active or not: the tables find it through the promotions service whatever the period.
    bool GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems) override;

    bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) override;
    bool IsJurisdictionMonetary() override;
    int32_t GetPromotionProviderItemPriority() override;
    uint64_t GetPromotionProviderItemExpireDate() override;
    bool GetPromotionProviderItemTitle(TKtvString<char>& strTitle) override;
    int64_t GetPromotionProviderItemProgressData() override;
    bool IsPromotionProviderItemActivedDynamically() override;
    bool IsPromotionNeedsDynamicActivationByUser(const TKtvString<char>& strKey, bool bCheck) override;
    bool ActivatePromotionByUser(const TKtvString<char>& strKey) override;

    TKtvString<char> GetTheme() override;
    TKtvString<char> GetThemeLowercase() override;
    bool GetPromoData(SBonusTimePromoData& dataOut) override;
    bool IsBonusGameAvailableForTheTable(const TKtvString<char>& strInstance) override;
    bool RetrieveBonusGameTokenForTable(const TKtvString<char>& strInstance, TKtvString<char>& strToken) override;
    uint32_t GetFirstEligibleGameId(ePokerTableTypes eTableType) override;
    bool IsZentrixGameEligible(uint32_t uQueueId) override;
    bool NotifyZentrixGameFinished(const TKtvString<char>& strInstance, uint32_t uQueueId,
                                   uint64_t ullTournamentId) override;

    // The period of a "bonustime" push; false for an empty one, which changes nothing.
    virtual bool HandlePayLoadData(const CKtvVariant& payLoad);
    // A "verifytokenstatus" answer of the kind given (empty when the server sent none).
    virtual void HandleVerifyTokenStatusMessage(const CKtvVariant& payLoad, const TKtvString<char>& strResultKind);
    // The application came back: every verification still unanswered is sent again.
    virtual void OnAppResumeEventHandler(libzarn::IEvent* pEvent);

private:
    using Lock = std::lock_guard<std::recursive_mutex>;
    using PendingVerification = std::pair<uint32_t, uint64_t>;

    void HandleServerMessage(const CKtvVariant& message);
    void OnBrokenGameChanged(const CKtvVariant& payload);
    bool TokenUsable();
    std::vector<uint32_t> EligibleGames(ePokerTableTypes eTableType);

    IKtvPokerPromoEligibilityTable* m_pEligibilityTable = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
    std::atomic<int32_t> m_nCachedPriority{DEFAULT_PROMOTION_PRIORITY};
    mutable std::recursive_mutex m_mutex;
    std::shared_ptr<SBonusTimePromoData> m_spPromoData;
    std::map<TKtvString<char>, TKtvString<char>> m_mapTokens;
    std::map<TKtvString<char>, PendingVerification> m_mapPendingVerifications;
    std::shared_ptr<libzarn::CEventListener> m_spResumeListener;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
