#pragma once
// CRealityCheckNlOriginPopup: shows the jurisdiction service's answer to a Dutch reality-check request (session and
// deposit limits, balance limit, session length) before a buy-in or periodically, closes itself after a few
// seconds or on its button, and then marks the request complied.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/animation/IAnimateable.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/table/onewindow/IKtvRealityCheckOriginPopup.h"
#include "pokerlib/ui/compliance/RealityCheckFigures.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CTextField;
class IDisplayObject;
class IJuggler;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CCircleProgressBar;
class CKtvPokerCurrencyFormatter;
class IKtvPokerJurisdictionService;

class CRealityCheckNlOriginPopup : public libzarn::IWindowMessageCallback, public IKtvRealityCheckOriginPopup {
public:
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_VIEW_SHOWN = 110326;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_BUYIN_CLOSED = 110282;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_PERIODIC_CLOSED = 110327;
    static constexpr const char* CONFIGURATION_PARAMETER = "defRealityCheckNlOriginPopupConfiguration";
    static constexpr int PERIOD_COUNT = 3;

    using __SCircleRangeData__ = SRealityCheckCircleRange;

    // The popup's objects on one stage, found by the container's id and a suffix; each may be null.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::IDisplayObject* apSessionContainers[PERIOD_COUNT] = {};
        libzarn::IDisplayObject* apDepositContainers[PERIOD_COUNT] = {};
        libzarn::CTextField* apSessionTexts[PERIOD_COUNT] = {};
        libzarn::CTextField* apDepositTexts[PERIOD_COUNT] = {};
        libzarn::CTextField* pTextBalanceLimit = nullptr;
        libzarn::CTextField* pTextCurrentSession = nullptr;
        CCircleProgressBar* apRings[PERIOD_COUNT] = {};
    };

    // Looks up the jurisdiction service and the currency formatter.
    CRealityCheckNlOriginPopup();
    // Cancels the pending auto-close; none runs afterwards.
    ~CRealityCheckNlOriginPopup() override;
    CRealityCheckNlOriginPopup(const CRealityCheckNlOriginPopup&) = delete;
    CRealityCheckNlOriginPopup& operator=(const CRealityCheckNlOriginPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Hiding only (marks the shown request complied); showing is ShowView's.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // True also when it does nothing (no stage, an id below 1, no service); false when the service has no answer.
    bool ShowView(int64_t nRequestId, bool bPeriodic) override;
    virtual void SetRealityCheckRequestId(int64_t nRequestId);

    int64_t GetRequestId() const { return m_llRequestId; }
    bool IsPeriodicMode() const { return m_bPeriodicMode; }
    bool IsAutoClosePending() const { return static_cast<bool>(m_spAutoCloseCall); }
    int32_t GetAutoCloseSeconds(bool bPeriodic) const { return m_aAutoCloseSeconds[bPeriodic ? 1 : 0]; }
    const std::vector<__SCircleRangeData__>& GetCircleRanges() const { return m_vecCircleRanges; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateUIElements();
    virtual bool ReadConfigurationData(const CKtvVariant* pConfiguration);
    virtual void UpdateLocalizedCache();
    // Seams: a framework message to every window; the juggler of the stage's window.
    virtual void Broadcast(int nId, const CKtvVariant& payload);
    virtual libzarn::IJuggler* GetStageJuggler();

private:
    void ScheduleAutoClose();
    void OnAutoClose();
    void UpdateSessionLimits(const CKtvVariant& limits);
    void UpdateDepositLimits(const CKtvVariant& limits);
    void UpdateBalanceLimit(const CKtvVariant& limits);
    void UpdateCurrentSession();
    void SetContainerVisible(bool bVisible);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    // Written on the message thread and by the auto-close on the render thread; asked from every thread.
    std::atomic<bool> m_bVisible{false};
    int64_t m_llRequestId = 0;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjects;
    __SDisplayObjectsSet__* m_pDisplayObjects = nullptr;
    std::vector<__SCircleRangeData__> m_vecCircleRanges;
    IKtvPokerJurisdictionService* m_pJurisdictionService = nullptr;
    std::shared_ptr<CKtvVariant> m_spResponseData;
    std::shared_ptr<libzarn::IAnimateable> m_spAutoCloseCall;
    bool m_bPeriodicMode = false;
    int32_t m_aAutoCloseSeconds[2] = {3, 5};
    TKtvString<char> m_strHourUnit;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
