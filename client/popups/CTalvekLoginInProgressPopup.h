#pragma once
// The popup that covers the one window while a login completes: binds to the container the modal stage's layout
// holds, shows and hides it (210288 and 210289 once per change) and follows the container to the stage of a new
// orientation.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

class CTalvekLoginInProgressPopup : public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int GM_KTVPOKER_LOGIN_IN_PROGRESS_POPUP_SHOWN = 210288;
    static constexpr int GM_KTVPOKER_LOGIN_IN_PROGRESS_POPUP_HIDDEN = 210289;

    CTalvekLoginInProgressPopup() = default;
    ~CTalvekLoginInProgressPopup() override = default;
    CTalvekLoginInProgressPopup(const CTalvekLoginInProgressPopup&) = delete;
    CTalvekLoginInProgressPopup& operator=(const CTalvekLoginInProgressPopup&) = delete;

    // False unless the container is on a stage and has an id and the definitions are there and not empty.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // False when nothing changes (the same state, or nothing to show); the change is posted to the stage.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

protected:
    // Makes the container of that stage (found once per stage) the current one.
    virtual void AssignObjects(libzarn::IStage* pStage);

private:
    mutable std::recursive_mutex m_mutex;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    TKtvString<char> m_strContainerId;
    std::map<libzarn::IStage*, std::weak_ptr<libzarn::IDisplayObject>> m_objects;
    std::weak_ptr<libzarn::IDisplayObject> m_wpCurrent;
    bool m_bVisible = false;
};
