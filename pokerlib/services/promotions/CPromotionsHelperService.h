#pragma once
// The promotions service: creates the configured promotion providers, offers them every framework message in id
// order under one recursive mutex, answers the views' questions about providers and items, and keeps the player's
// opt-in (dynamic activation) statuses with the server: "getoptins", "selectoptin", the bonus information request.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "pokerlib/services/promotions/IPromotionsHelperService.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class IHttpListenerPoolService;
class IKtvDeeplinkService;
class IKtvPokerTokenData;

class CPromotionsHelperService : public IPromotionsHelperService {
public:
    using ProviderCreator = std::function<IPromotionProvider*(CPromotionsHelperService&)>;

    CPromotionsHelperService();
    ~CPromotionsHelperService() override;
    CPromotionsHelperService(const CPromotionsHelperService&) = delete;
    CPromotionsHelperService& operator=(const CPromotionsHelperService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    bool QueryProviderItem(const char* pszIID, bool bOnlyActive, void** ppItem) override;
    bool IsAnyActivePromotionExists(const SPromotionServiceFilter* pFilter) override;
    std::vector<IPromotionProvider*> GetActivePromotionProvidersList(const SPromotionServiceFilter* pFilter) override;
    std::vector<IPromotionProviderItem*> GetActivePromotionProviderItemsList(const SPromotionServiceFilter* pFilter,
                                                                             bool bOnlyDynamicallyActive) override;
    IPromotionProvider* GetPromotionProviderById(const TKtvString<char>& strId, bool bOnlyActive) override;
    IPromotionProviderItem* GetPromotionProviderItemById(const TKtvString<char>& strId, bool bOnlyActive) override;
    bool HasActiveUserAttention() override;
    bool IsJurisdicitonMonetary(const TKtvString<char>& strJurisdiction) override;
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override;
    bool SetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory, bool bOptIn) override;
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return m_bDynamicActivationSupported.load(); }
    bool GetSuggestedPromotionDynamicActivationCategoryName(const TKtvString<char>& strKey,
                                                            TKtvString<char>& strCategory) override;

    // Gives none; a subclass may supply providers of its own.
    virtual IPromotionProvider* CreatePromotionProviderUnknown(const TKtvString<char>& strId);
    virtual IPromotionProvider* CreatePromotionProviderMissions();
    virtual IPromotionProvider* CreatePromotionProviderLeaderboard();
    virtual IPromotionProvider* CreatePromotionProviderZentrixPromo();
    virtual IPromotionProvider* CreatePromotionProviderBestHandsPromo();
    virtual IPromotionProvider* CreatePromotionProviderPrizeDropPromo();
    virtual IPromotionProvider* CreatePromotionProviderPromoGames();
    virtual IPromotionProvider* CreatePromotionProviderDaysOfChristmas();
    virtual IPromotionProvider* CreatePromotionProviderDaysOfPromo();
    virtual IPromotionProvider* CreatePromotionProviderTeamCollector();
    virtual IPromotionProvider* CreatePromotionProviderZentBoost();
    virtual IPromotionProvider* CreatePromotionProviderFrenchCup();
    virtual IPromotionProvider* CreatePromotionProviderDailySpecials();
    virtual IPromotionProvider* CreatePromotionProviderGenericVirtualPromo();
    virtual IPromotionProvider* CreatePromotionProviderBingoPromo();
    virtual IPromotionProvider* CreatePromotionProviderSportsPredictorPromo();
    virtual IPromotionProvider* CreatePromotionProviderBonusTimePromo();
    virtual void HandleXmppMessage(const CKtvVariant& payload);
    virtual void RequestGetOptIns();
    virtual void TriggerIntervention();
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpStatus);
    virtual bool UpdateGlobalDynamicPromoActivationStatus(const CKtvVariant& map, bool bBroadcast);

    bool IsInitialized() const { return m_bInitialized.load(); }
    bool IsStarted() const { return m_bStarted.load(); }
    // True while the intervention view still waits for the deep-link service.
    bool IsInterventionPending();

private:
    // What the bonus information callbacks share with the service: they act only for the current request of a
    // living, started service.
    struct SHttpAnchor {
        std::recursive_mutex mutex;
        CPromotionsHelperService* pService = nullptr;
        uint64_t nGeneration = 0;
        std::shared_ptr<CKtvHttpListener2> spListener;
    };
    using CategoryMap = std::map<TKtvString<char>, int, std::greater<>>;
    // The providers in id order, kept contiguous: every framework message walks them.
    using ProviderList = std::vector<std::pair<TKtvString<char>, IPromotionProvider*>>;

    void FillFactory();
    IPromotionProvider* CreatePromotionProvider(const TKtvString<char>& strId, const CKtvVariant& definition);
    // The first provider whose id is not below the id (under the providers' lock).
    ProviderList::iterator FindProviderLocked(const TKtvString<char>& strId);
    void ReadAppConfiguration();
    void HandleOptInsAnswer(const CKtvVariant& payLoad);
    void HandleSelectOptInAnswer(const CKtvVariant& payLoad);
    void HandleIntervention(const CKtvVariant& payLoad);
    bool FindCategoryLocked(const TKtvString<char>& strKey, TKtvString<char>& strCategory) const;
    void ReleaseHttpListener();
    static void BroadcastDynamicActivationChanged();

    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bStarted{false};
    std::vector<TKtvString<char>> m_vecNonMonetaryJurisdictions;
    bool m_bHasNonMonetaryList = false;
    TKtvString<char> m_strCurrentJurisdiction;
    std::atomic<bool> m_bJurisdictionMonetary{true};
    IKtvPokerTokenData* m_pTokenData = nullptr;
    std::atomic<bool> m_bDynamicActivationSupported{false};
    std::atomic<int32_t> m_nGlobalDynamicActivationStatus{0};
    mutable std::shared_mutex m_mutexOptIns;
    CategoryMap m_mapOptInCategories;
    std::vector<int32_t> m_vecOptInRequestMessageIds;
    std::map<TKtvString<char>, ProviderCreator> m_mapFactory;
    std::recursive_mutex m_mutexProviders;
    ProviderList m_mapProviders;
    IKtvDeeplinkService* m_pDeeplinkService = nullptr;
    bool m_bInterventionPending = false;
    TKtvString<char> m_strInterventionView;
    IHttpListenerPoolService* m_pHttpPool = nullptr;
    TKtvString<char> m_strPokerCapiBase;
    // The held listener and the request generation, shared with the listener's callbacks.
    std::shared_ptr<SHttpAnchor> m_spHttpAnchor;
};

} // namespace ktvpokerlib
