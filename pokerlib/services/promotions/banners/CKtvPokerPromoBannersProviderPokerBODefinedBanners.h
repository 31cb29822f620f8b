#pragma once
// The operator's back-office banners: the server's list kept sorted by position, and the banners live now (dates,
// UTC hours, week days, jurisdiction) listed for a category. Records and live list change together under one lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/services/promotions/banners/IKtvPokerPromoBannersProvider.h"
#include "pokerlib/services/promotions/providers/CPromoDelayedCall.h"
#include "shared/variant/CKtvParameterSet.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class IHttpListenerPoolService;
class IPromotionsHelperService;
class IKtvPokerTokenData;

class CKtvPokerPromoBannersProviderPokerBODefinedBanners : public IKtvPokerPromoBannersProvider {
public:
    static constexpr int32_t DEFAULT_PRIORITY = 100;
    static constexpr int ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_RECEIVED = 109016;
    static constexpr int ZRM_KTVPOKERLIB_PROMO_BANNERS_SERVER_LIST_ERROR = 109017;
    static constexpr int8_t EVERY_WEEK_DAY = 127;
    static constexpr long long RETRY_DELAY_MS = 300000;
    // In the payload of a 109017 the retry delay posts: the wait is over, request the list again.
    static constexpr const char* RETRY_NOW_KEY = "retryNow";
    // The transfer result of a request aborted by Stop: logged, not retried.
    static constexpr int TRANSFER_ABORTED = 42;

    CKtvPokerPromoBannersProviderPokerBODefinedBanners();
    ~CKtvPokerPromoBannersProviderPokerBODefinedBanners() override;
    CKtvPokerPromoBannersProviderPokerBODefinedBanners(const CKtvPokerPromoBannersProviderPokerBODefinedBanners&) =
        delete;
    CKtvPokerPromoBannersProviderPokerBODefinedBanners& operator=(
        const CKtvPokerPromoBannersProviderPokerBODefinedBanners&) = delete;

    struct __SBannerRecord__ {
        uint64_t ullStartTime = 0;
        uint64_t ullEndTime = 0;
        int8_t nStartHour = 0;
        int8_t nEndHour = 23;
        int8_t nWeekDays = EVERY_WEEK_DAY;
        int32_t nPosition = 1;
        TKtvString<char> strBannerName;
        TKtvString<char> strGameType;
        CKtvVariant varData;
        // The data's "excluded" texts and, when "included" is an array, its texts: read once for the live test.
        std::vector<TKtvString<char>> vecExcluded;
        bool bHasIncluded = false;
        std::vector<TKtvString<char>> vecIncluded;
    };
    // A moment broken down in UTC as the live test needs it.
    struct SUtcMoment {
        uint64_t ullNow = 0;
        int nHour = 0;
        int nWeekDayBit = 0;
    };

    // False when the object is not a banner this client can show: a time, hour or week-day mask out of range.
    static bool ParseBannerRecord(const CKtvVariant& banner, __SBannerRecord__& out);
    // Whether the banner is live at the UTC time for the jurisdiction (without the activation gate).
    static bool IsBannerLive(const __SBannerRecord__& banner, int64_t llNow, const TKtvString<char>& strJurisdiction);
    // False for a moment before 1970.
    static bool BreakDownUtc(int64_t llNow, SUtcMoment& out);
    static bool IsBannerLiveAt(const __SBannerRecord__& banner, const SUtcMoment& moment,
                               const TKtvString<char>& strJurisdiction);
    // Milliseconds from the UTC time to the next full hour, to the minute.
    static long long GetNextUpdateDelayMs(int64_t llNow);
    // "linux", "osx", "android", "ios", "web", else "windows".
    static TKtvString<char> GetOperationSystemNameForBannersRequest(int nOSType);
    // The query of the banner request; values percent-encoded, an extra named like a fixed one is dropped.
    static CKtvParameterSet BuildRequestParameters(IKtvPokerTokenData* pToken, const TKtvString<char>& strPartnerId,
                                                   int nOSType, const CKtvVariant& varExtraParams);
    static TKtvString<char> PercentEncode(const TKtvString<char>& strText);

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool Initialize(const CKtvVariant& config) override;
    void Destroy() override;
    bool Start() override;
    bool Stop() override;
    bool IsActive() override;
    const TKtvString<char>& GetProviderId() const override { return m_strId; }
    int32_t GetProviderType() const override { return PROMO_BANNERS_PROVIDER_POKER_BO_DEFINED; }
    bool GetBannersList(const TKtvString<char>& strGameTypeCategory, bool bIncludeUncategorised,
                        std::vector<SKtvPokerPromoBannerRecord>& vecOut) override;

    // The answer of the banner server, kept until it is parsed on the message thread.
    void StoreResponseBody(const TKtvString<char>& strBody);
    virtual bool HandleIncomingServerList();
    // True when the live list changed.
    virtual bool PrepareActiveBannersListSnapshot();
    virtual void SendBannersListUpdateNotificationMessage();
    void SetJurisdiction(const TKtvString<char>& strJurisdiction);
    void SetActivationAllowed(bool bAllowed);
    // False only when the pool lent no listener; true without a request while activation is not allowed.
    virtual bool RequestServerBannersList();
    virtual void ScheduleNextBannersUpdate();
    // The listener's worker thread: the answer is stored and 109016 or 109017 posted to the root window.
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    virtual void ObtainZentrixPromoBannerProvider();
    void SendRequestRetryDelayCallFunc();
    void BannersUpdateDelayCallFunc();

private:
    // What the listener's callbacks reach; cut off when the provider goes or the request is replaced.
    struct SHttpAnchor {
        std::recursive_mutex mutex;
        CKtvPokerPromoBannersProviderPokerBODefinedBanners* pProvider = nullptr;
        uint64_t ullGeneration = 0;
        std::shared_ptr<CKtvHttpListener2> spListener;
    };

    bool ReadServerAddress(const CKtvVariant& config);
    void ReadZentrixCategoryOverride();
    static IPromotionsHelperService* FindPromotionsService();
    void AbortRequest();
    void PostToRootWindow(int nId);
    // The retry delay ends on the juggler's thread: the request itself is sent from the message thread.
    void PostRetryToRootWindow();
    void WriteLog(const TKtvString<char>& strLine);
    bool IsZentrixGateClosed(const TKtvString<char>& strCategory);
    bool IsListedInCategory(const __SBannerRecord__& banner, const TKtvString<char>& strCategory,
                            bool bIncludeUncategorised) const;
    void OnActivationStatusChanged();

    bool m_bInitialised = false;
    bool m_bEnabled = true;
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bActivationAllowed{true};
    bool m_bBannersInZentrixCategory = false;
    TKtvString<char> m_strId;
    int32_t m_nPriority = DEFAULT_PRIORITY;
    TKtvString<char> m_strServerAddress;
    TKtvString<char> m_strResponseBody;
    CKtvVariant m_varExtraParams;
    TKtvString<char> m_strZentrixProviderId;
    std::vector<TKtvString<char>> m_vecExcludedCategories;
    IKtvPokerPromoBannersProvider* m_pZentrixProvider = nullptr;
    TKtvString<char> m_strJurisdiction;
    std::vector<__SBannerRecord__> m_vecBanners;
    std::vector<size_t> m_vecActive;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IHttpListenerPoolService* m_pListenerPool = nullptr;
    std::shared_ptr<SHttpAnchor> m_spHttpAnchor;
    std::recursive_mutex m_mutex;
    // Last: they go first, so no delayed call runs into a half-destroyed provider.
    CPromoDelayedCall m_updateCall;
    CPromoDelayedCall m_retryCall;
};

} // namespace ktvpokerlib
