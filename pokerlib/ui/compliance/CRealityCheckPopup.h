#pragma once
// CRealityCheckPopup: the reality check the server triggers (108702) in every window: time played, results and the
// session-time limits with their rings; continue (110204) or finish (110205) closes it in every window.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/compliance/RealityCheckFigures.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IDisplayObject;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCircleProgressBar;

class CRealityCheckPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED = 108702;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_CONTINUE = 110204;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_FINISH = 110205;
    static constexpr const char* CONFIGURATION_PARAMETER = "defRealityCheckPopupConfiguration";

    using __SCircleRangeData__ = SRealityCheckCircleRange;

    // The objects of one period of the session-time limits.
    struct SPeriodObjects {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::CTextField* pText = nullptr;
        CCircleProgressBar* pRing = nullptr;
    };
    // A period's figures: limit and time left in seconds, and the limit's text (empty: not shown).
    struct SPeriodFigures {
        uint64_t ullLimit = 0;
        uint64_t ullRemaining = 0;
        TKtvString<char> strLimitText;
    };
    static constexpr int PERIOD_COUNT = 3;

    CRealityCheckPopup() = default;
    ~CRealityCheckPopup() override = default;
    CRealityCheckPopup(const CRealityCheckPopup&) = delete;
    CRealityCheckPopup& operator=(const CRealityCheckPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Hiding only: the popup is shown by a trigger; always false.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // What the popup shows now, for its neighbours' checks.
    const TKtvString<char>& GetDurationText() const { return m_strDurationText; }
    const TKtvString<char>& GetWinLossText() const { return m_strWinLossText; }
    const SPeriodFigures& GetPeriod(int nPeriod) const { return m_aPeriods[nPeriod]; }
    const std::vector<__SCircleRangeData__>& GetCircleRanges() const { return m_vecCircleRanges; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spContainer);
    virtual void SetupTextObjects();
    virtual void SetupTimeLimitUI();
    virtual float CalculateProgress(uint64_t ullLimit, uint64_t ullRemaining);
    virtual libzarn::SColor CalculateProgressColor(uint64_t ullLimit, uint64_t ullRemaining);
    virtual bool ReadConfigurationData(const CKtvVariant* pConfiguration);
    // Seam: a framework message to every window.
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    void OnTrigger(const CKtvVariant& payload);
    void ReadDuration(const CKtvVariant& payload, const CKtvVariant* pOperator);
    void ReadAmounts(const CKtvVariant& payload, const CKtvVariant* pOperator);
    void ReadLimits(const CKtvVariant& payload);
    void Hide();
    int OnButton(libzarn::IDisplayObject* pSender);

    std::weak_ptr<libzarn::IDisplayObject> m_wpContainer;
    libzarn::IStage* m_pStage = nullptr;
    // Written on the window's message thread under the stage's lock; read by whoever asks whether it shows.
    std::atomic<bool> m_bVisible{false};
    TKtvString<char> m_strContainerId;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    libzarn::IDisplayObject* m_pButtonOk = nullptr;
    libzarn::IDisplayObject* m_pButtonFinish = nullptr;
    libzarn::IDisplayObject* m_pTextDuration = nullptr;
    libzarn::IDisplayObject* m_pTextWinAmount = nullptr;
    libzarn::IDisplayObject* m_pContainerSessionLimit = nullptr;
    SPeriodObjects m_aPeriodObjects[PERIOD_COUNT];
    libzarn::CTextField* m_pTextTimeRemaining = nullptr;
    TKtvString<char> m_strDurationText;
    TKtvString<char> m_strWinLossText;
    SPeriodFigures m_aPeriods[PERIOD_COUNT];
    std::vector<__SCircleRangeData__> m_vecCircleRanges;
};

} // namespace ktvpokerlib
