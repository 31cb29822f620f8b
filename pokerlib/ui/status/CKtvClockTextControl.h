#pragma once
// A text display object showing the local time, refreshed by the object's own timer while shown, optionally with
// a blinking colon and the time-zone abbreviation (the object's tag: "animated", "showTimezone").

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvClockTextControl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    CKtvClockTextControl() = default;
    // Stops the container's timer.
    ~CKtvClockTextControl() override;
    CKtvClockTextControl(const CKtvClockTextControl&) = delete;
    CKtvClockTextControl& operator=(const CKtvClockTextControl&) = delete;

    // The container (a text object on a stage, with an id) keeps its visibility; when visible the clock starts.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // Runs the timer exactly while shown; whether the container still exists.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The container's timer refreshes (0); a change of the user's time zone refreshes too and is passed on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    // The timer: every 500 ms when animated, else every 3000 ms.
    virtual void Start();
    virtual void Stop();
    // Puts the current local time into the text (the colon blinking when animated).
    virtual void ShowTime();

    bool IsAnimated() const;
    bool ShowsTimezone() const;

    static constexpr const char* FORMAT_WITH_COLON = "%H:%M";
    static constexpr const char* FORMAT_WITHOUT_COLON = "%H %M";
    static constexpr int ANIMATED_PERIOD_MS = 500;
    static constexpr int PLAIN_PERIOD_MS = 3000;
    static constexpr int ZRM_STAGE_TIMER = 275;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;

protected:
    virtual void AssignObjects();

private:
    void StartLocked();

    mutable std::recursive_mutex m_mutex;
    std::weak_ptr<libzarn::IDisplayObject> m_wpContainer;
    TKtvString<char> m_strContainerId;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    bool m_bAnimated = false;
    bool m_bColonPhase = true;
    bool m_bShowTimezone = true;
};

} // namespace ktvpokerlib
