#pragma once
// The start-up loading screen: two idle logo animations while the work has no measurable progress, a progress bar
// with a percentage and a description once it has. Children are bound by id: the container id and a role name.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IAnimation;
}

namespace ktvpokerlib {

class CKtvLoadingScreen : public IKtvAppCommonUIView {
public:
    CKtvLoadingScreen() = default;
    ~CKtvLoadingScreen() override = default;
    CKtvLoadingScreen(const CKtvLoadingScreen&) = delete;
    CKtvLoadingScreen& operator=(const CKtvLoadingScreen&) = delete;

    // The container must be on a stage and have an id; it starts hidden. Definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // Opening shows the idle logos at their first frame, playing, and hides the progress.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // A ratio of 0 or more shows the progress (the bar at most full, the whole percent cut towards zero); a
    // negative one (or NaN) the playing idle logos. False when nothing is bound or there is no progress container.
    virtual bool ShowProgress(float fRatio);
    // Stores a changed text and shows it where bound; whether it changed.
    virtual bool SetProgressDescriptionText(const TKtvString<char>& strText);

    // Role names of the children (each child's id is the container id followed by one of them).
    static constexpr const char* IDLE_LOGO = "IdleLogo";
    static constexpr const char* IDLE_LOGO_2 = "IdleLogo2";
    static constexpr const char* PROGRESS_CONTAINER = "ProgressContainer";
    static constexpr const char* PROGRESS_VALUE_TEXT = "ProgressValueText";
    static constexpr const char* PROGRESS_DESCRIPTION_TEXT = "ProgressDescriptionText";
    static constexpr const char* PROGRESS_BAR = "ProgressBar";

private:
    // The bound children of one stage, held weakly: the stage owns them.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpIdleLogo;
        std::weak_ptr<libzarn::IDisplayObject> wpIdleLogo2;
        std::weak_ptr<libzarn::IDisplayObject> wpProgressContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpProgressValueText;
        std::weak_ptr<libzarn::IDisplayObject> wpProgressDescriptionText;
        std::weak_ptr<libzarn::IDisplayObject> wpProgressBar;
        bool bBound = false;
    };

    void AssignObjects(libzarn::IStage* pStage);
    bool ShowProgressLocked(float fRatio);
    void SetLogosVisible(bool bVisible);
    void PlayLogos(bool bPlay);
    void SetProgressContainerVisible(bool bVisible);

    mutable std::recursive_mutex m_mutex;
    TKtvString<char> m_strContainerId;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    int m_nSavedLogoFrame = 0;
    int m_nSavedLogo2Frame = 0;
    bool m_bSavedProgressVisible = false;
    TKtvString<char> m_strProgressDescription;
    float m_fSavedProgressRatio = 0.0f;
};

} // namespace ktvpokerlib
