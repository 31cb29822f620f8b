#pragma once
// CTimeLimitFrWarningMessagePopup: the table's one-time warning that the French playing-time limit is about to run
// out; it counts the seconds it stays ("timeVisible", default 5) down on its text and then closes itself.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

class CKtvObject;

namespace libzarn {
class CTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CTimeLimitFrWarningMessagePopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_FR_WARNING_POPUP_SHOWN = 110352;
    static constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_FR_WARNING_POPUP_HIDDEN = 110353;
    static constexpr const char* CONTAINER_ID = "timelimitFRWarningMessagePopup";
    static constexpr const char* CONFIGURATION_PARAMETER = "defTimelimitFRWarningMessagePopupConfiguration";
    static constexpr const char* COUNTDOWN_TEXT_ID = "timeLimitFrWarningMessagePopup.countdownText";

    // The popup's objects on one stage; the warning and the countdown are searched under the container.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pContainerWarning = nullptr;
        libzarn::CTextField* pTextCountdown = nullptr;
        // The countdown text as the stage holds it: the popup may outlive the stage (a table's stages go before
        // its views), and only a text still there has a timer to stop.
        std::weak_ptr<libzarn::IDisplayObject> wpTextCountdown;
    };

    CTimeLimitFrWarningMessagePopup() = default;
    // Stops the countdown's timer on every stage whose countdown text is still there.
    ~CTimeLimitFrWarningMessagePopup() override;
    CTimeLimitFrWarningMessagePopup(const CTimeLimitFrWarningMessagePopup&) = delete;
    CTimeLimitFrWarningMessagePopup& operator=(const CTimeLimitFrWarningMessagePopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // Keeps the stage, id, layout prefix and "timeVisible"; binds the objects on the first show.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing starts the countdown; hiding stops it.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // The popup moves to the new stage and goes on counting where it stood.
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    uint32_t GetTimeVisible() const { return m_uTimeVisible; }
    uint32_t GetCountdown() const { return m_uCountdown; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    // Zero hides the popup; otherwise a one-second repeating tick on the countdown text, the first one at once.
    virtual void ActivateCountdownTimer(uint32_t uSeconds);
    virtual void OnTimerTick();

private:
    void StopTimer();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strCountdownText;
    bool m_bCountdownTextRead = false;
    // Copied rather than borrowed: the container that holds the tag goes when a layout replaces it.
    TKtvString<char> m_strLayoutDefIdPrefix;
    bool m_bHasLayoutDefIdPrefix = false;
    CKtvObject* m_pDefinitions = nullptr;
    uint32_t m_uTimeVisible = 5;
    uint32_t m_uCountdown = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjects;
    __SDisplayObjectsSet__* m_pDisplayObjects = nullptr;
};

} // namespace ktvpokerlib
