#pragma once
// The contract of every view, popup and composite control: built on a container from definitions, shown and
// hidden, and told by its game module before and after the device orientation changes.

#include <memory>

#include "framework/app/IDevice.h"

class CKtvObject;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvAppCommonUIView {
public:
    virtual ~IKtvAppCommonUIView() = default;

    // Builds or binds the view inside the container (definitions may be null); false when it cannot work.
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) = 0;
    virtual bool GetVisible() const = 0;
    // Whether the view acted on the request is each view's own business.
    virtual bool Show(bool bShow) = 0;
    // Under the lock of the stage being left.
    virtual void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) = 0;
    // Under the lock of the stage that now shows the module.
    virtual void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) = 0;
};

} // namespace ktvpokerlib
