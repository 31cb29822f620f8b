#pragma once
// The levelled table's players-waiting screen: the plain screen plus a looping main animation that plays while it
// shows, and slave animations that are stopped, rewound and hidden with it whenever the screen goes away.

#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/table/widgets/CKtvPokerTablePlayersWaitingScreen.h"

namespace libzarn {
class IAnimation;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CVortan20TablePlayersWaitingScreen : public CKtvPokerTablePlayersWaitingScreen {
public:
    using SlaveAnimation = std::pair<libzarn::IDisplayObject*, libzarn::IAnimation*>;

    struct __SVortan20DisplayObjectsSet__ : public __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pMainLoop = nullptr;
        libzarn::IAnimation* pMainLoopAnimation = nullptr;
        std::vector<SlaveAnimation> vecSlaves;
    };

    // Slave animations looked for, from index 0, at most.
    static constexpr int kMaxSlaves = 64;

    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    // Under the stage lock: the plain screen's, then the animations stopped when this call hid the screen.
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Stops the main loop and every slave at frame 0 and hides their objects.
    virtual void StopAnimations();

    // Read by tests.
    const __SVortan20DisplayObjectsSet__* GetCurrentVortanSet() const;

protected:
    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    // Starts the main loop from frame 0 when it is not playing, and shows it.
    void UpdateAdditionalUIElements() override;

private:
    Str m_strId;
    libzarn::IStage* m_pScreenStage = nullptr;
};

} // namespace ktvpokerlib
