#pragma once
// CKtvPokerJurisdictionService: applies the rules of the logged-in player's jurisdiction: reality-check data fetched
// and acknowledged before buy-ins and periodically, and the compliance bar's need and height.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/animation/IAnimateable.h"
#include "framework/app/IDevice.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace libzarn {
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class IHttpListenerPoolService;
class IKtvCommonDBAppConfigTable;
class IKtvPokerTokenData;

class CKtvPokerJurisdictionService : public IKtvPokerJurisdictionService {
public:
    // libcurl's result of a transfer the application aborted.
    static constexpr int TRANSFER_ABORTED = 42;
    static constexpr int DEFAULT_INTERVAL_MINUTES = 30;
    static constexpr float DEFAULT_HEIGHT_RATIO = 0.1f;
    static constexpr const char* REALITY_CHECK_PATH = "poker/token/getrcinfo";

    struct __SRealityCheckRequestData__ {
        std::shared_ptr<CKtvVariant> responseData;
        std::shared_ptr<CKtvHttpListener2> httpListener;
        bool isPeriodic = false;
    };

    CKtvPokerJurisdictionService() = default;
    // Destroys the service; no listener's answer reaches it afterwards.
    ~CKtvPokerJurisdictionService() override;
    CKtvPokerJurisdictionService(const CKtvPokerJurisdictionService&) = delete;
    CKtvPokerJurisdictionService& operator=(const CKtvPokerJurisdictionService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& block) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    int IsBuyInAllowed(int64_t nRequestId) override;
    int64_t RequestBuyInAllowance() override;
    std::shared_ptr<CKtvVariant> GetRealityCheckResponseData(int64_t nRequestId) override;
    bool MarkRealityCheckRequestComplianceCompleted(int64_t nRequestId) override;
    bool IsComplianceBarRequired() override { return m_bComplianceBarRequired; }
    bool IsComplianceBarRequiredOnTables() override;
    float GetComplianceRelatedHeight(int32_t nOrientation) override;

    // Listener callbacks, on the listener's worker thread.
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpStatus);
    // Posts one reality-check request; its id, or 0 when none was started.
    virtual int64_t RequestRealityCheckData(bool bPeriodic);

    // What the service holds, for its neighbours' checks.
    const TKtvString<char>& GetRealityCheckUrl() const { return m_strRealityCheckUrl; }
    const TKtvString<char>& GetJurisdiction() const { return m_strJurisdiction; }
    bool IsStarted() const { return m_bStarted; }
    bool IsPeriodicTimerRunning() const { return static_cast<bool>(m_spPeriodicTimer); }
    bool HasRequest(int64_t nRequestId);

protected:
    // Stops answering listeners: a derived class whose seams reach members of its own calls it first in its
    // destructor.
    void EndCallbacks();
    // Seams: a framework message to every window; a line of the client log; the root window's juggler.
    virtual void Broadcast(int nId, const CKtvVariant& payload);
    virtual void WriteLog(const TKtvString<char>& strLine);
    virtual libzarn::IJuggler* GetRootJuggler();

private:
    void ReadJurisdictionBlock(const CKtvVariant& block, IKtvCommonDBAppConfigTable* pConfig);
    void ReadHeightRatios(const CKtvVariant& ratio);
    void EvaluateRules();
    void ReadPeriodicSettings(const CKtvVariant& settings);
    void StartPeriodicTimer();
    // Under m_mutexRequests: the failure path of the entry of the id.
    void FailRequest(int64_t nRequestId, __SRealityCheckRequestData__& entry);
    TKtvString<char> TokenJurisdiction();

    IKtvPokerTokenData* m_pTokenData = nullptr;
    IHttpListenerPoolService* m_pHttpListenerPool = nullptr;
    TKtvString<char> m_strApiBaseUrl;
    TKtvString<char> m_strRealityCheckUrl;
    std::vector<TKtvString<char>> m_vecMandatoryJurisdictions;
    CKtvVariant m_jurisdictionBlock;
    const CKtvVariant* m_pPeriodicConfig = nullptr;
    const CKtvVariant* m_pComplianceBarJurisdictions = nullptr;
    TKtvString<char> m_strForcedJurisdiction;
    bool m_bForcedJurisdiction = false;
    TKtvString<char> m_strJurisdiction;
    bool m_bHasTokenJurisdiction = false;
    bool m_bStarted = false;
    // Written on the root window's message thread (the availability also on the worker), read by the windows
    // and the worker that ask: atomic, so that a question during a login or logout reads a whole value.
    std::atomic<bool> m_bMandatoryRealityCheck{false};
    std::atomic<bool> m_bPeriodicRealityCheck{false};
    std::atomic<bool> m_bComplianceBarRequired{false};
    std::atomic<bool> m_bComplianceBarOnTables{false};
    std::atomic<bool> m_bRealityCheckAvailable{true};
    int32_t m_nPeriodicIntervalMinutes = DEFAULT_INTERVAL_MINUTES;
    std::atomic<int32_t> m_nPeriodicSuccessMessageId{ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST_2};
    std::atomic<int32_t> m_nPeriodicErrorMessageId{ZRM_KTVPOKERLIB_REALITY_CHECK_PERIODIC_ERROR};
    std::atomic<float> m_fPortraitRatio{DEFAULT_HEIGHT_RATIO};
    std::atomic<float> m_fLandscapeRatio{DEFAULT_HEIGHT_RATIO};
    float m_fConfiguredPortraitRatio = DEFAULT_HEIGHT_RATIO;
    float m_fConfiguredLandscapeRatio = DEFAULT_HEIGHT_RATIO;
    std::shared_ptr<libzarn::IAnimateable> m_spPeriodicTimer;
    std::recursive_mutex m_mutexRequests;
    std::map<int64_t, __SRealityCheckRequestData__> m_mapRequests;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
