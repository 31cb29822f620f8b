#pragma once
// The promotion packages of the configuration (the downloaded client configuration adjusting them by position):
// those that apply to the player, the first active from its start to its end, then the next. Getters read the
// active package under the lock; the start and end timers post to the message thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerTokenData;
class IPromotionsHelperService;

class CPromotionsPackageService : public IPromotionsPackageService {
public:
    // Posted to the root window by the timers (payload {"id": package id}), handled on its message thread.
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_START_DUE = 109955;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_INTERNAL_END_DUE = 109956;

    struct SAudience {
        bool bMonetaryOnly = false;
        bool bNonMonetaryOnly = false;
        std::vector<TKtvString<char>> vecJurisdictions;
        std::vector<TKtvString<char>> vecExcludeJurisdictions;
        std::vector<TKtvString<char>> vecCountries;
        std::vector<TKtvString<char>> vecExcludeCountries;
    };
    struct __SItemRecord__ {
        uint64_t ullId = 0;
        uint64_t ullStart = 0;
        uint64_t ullEnd = 0;
        SAudience audience;
        const CKtvVariant* pConfig = nullptr;
    };
    struct __SPackageRecord__ {
        uint64_t ullId = 0;
        uint64_t ullStart = 0;
        uint64_t ullEnd = 0;
        SAudience audience;
        const CKtvVariant* pConfig = nullptr;
        // The package id and the offered items' ids ("3,4,6"), compared as text; its hash for quick looks.
        std::string strComposition;
        uint64_t ullCompositionSignature = 0;
        std::vector<__SItemRecord__> vecItems;
        uint64_t ullItemsStart = 0;
        uint64_t ullItemsEnd = 0;
    };

    CPromotionsPackageService() = default;
    ~CPromotionsPackageService() override;
    CPromotionsPackageService(const CPromotionsPackageService&) = delete;
    CPromotionsPackageService& operator=(const CPromotionsPackageService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    bool HasActivePackage() override;
    bool GetActivePackagePeriod(uint64_t& nStartOut, uint64_t& nEndOut) override;
    bool GetActivePackagePeriodByItems(uint64_t& nStartOut, uint64_t& nEndOut) override;
    bool GetActivePackageParamValue(const TKtvString<char>& strKey, const CKtvVariant*& pValueOut) override;
    int GetActivePackageItemsCount() override;
    bool GetActivePackageItemPeriod(int nIndex, uint64_t& nStartOut, uint64_t& nEndOut) override;
    bool GetActivePackageItemParamValue(int nIndex, const TKtvString<char>& strKey,
                                        const CKtvVariant*& pValueOut) override;
    // The packages that apply to the player now, each with the items offered to the player.
    virtual void BuilAvailablePackages(std::vector<__SPackageRecord__>& vecOut);
    bool ActivatePackage() override;
    void DeactivatePackage(bool bActivateNext) override;
    bool IsMeetSpecialConditionOnStart() override;

    bool IsInitialised() const { return m_bInitialised; }
    // The accepted packages, ascending start.
    std::vector<__SPackageRecord__> GetConfiguredPackages();

private:
    bool AcceptPackage(const CKtvVariant& local, const CKtvVariant* pOverride, uint64_t ullNow);
    bool AppliesToPlayer(const SAudience& audience, bool bMonetary, const TKtvString<char>& strJurisdiction,
                         const TKtvString<char>& strCountry) const;
    bool IsOptedOut(const TKtvString<char>& strPromotionId) const;
    const __SPackageRecord__* ActiveLocked() const;
    void Broadcast(int nId) const;
    void ArmTimer(CPromoDelayedCall& timer, uint64_t ullDelaySeconds, int nMessageId, uint64_t ullPackageId);
    void OnStartDue(uint64_t ullPackageId);
    void OnEndDue(uint64_t ullPackageId);
    void OnActivationChanged();

    // Every accepted package and item takes the next id (the first is 1), across instances.
    static std::atomic<uint64_t> m_llInternalIdGenerator;

    bool m_bInitialised = false;
    bool m_bStarted = false;
    bool m_bHasAvailablePackage = false;
    bool m_bDynamicActivationSupported = false;
    bool m_bEndTimerArmed = false;
    CKtvVariant m_varLocalBlock;
    std::vector<__SPackageRecord__> m_vecConfigured;
    std::vector<__SPackageRecord__> m_vecAvailable;
    IPromotionsHelperService* m_pPromotions = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    std::recursive_mutex m_mutex;
    // Last: they go first, so no timer runs into a half-destroyed service.
    CPromoDelayedCall m_startTimer;
    CPromoDelayedCall m_endTimer;
};

} // namespace ktvpokerlib
