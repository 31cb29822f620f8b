#pragma once
// The multiplier-21 promotion's progress bar, made by its banner page through a creator that the promotions UI
// installs; until one is installed Make gives none and the page runs without a progress bar.

#include <functional>
#include <memory>

#include "framework/app/IDevice.h"

class CKtvObject;
class CKtvVariant;

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CZentrix21ProgressBarCtrl {
public:
    using Creator = std::function<std::unique_ptr<CZentrix21ProgressBarCtrl>()>;

    virtual ~CZentrix21ProgressBarCtrl() = default;

    // A new control from the installed creator, or null.
    static std::unique_ptr<CZentrix21ProgressBarCtrl> Make();
    // A null creator removes it.
    static void SetCreator(Creator fnCreator);

    virtual void SetParentContainer(const std::shared_ptr<libzarn::IDisplayObject>& spParent) = 0;
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) = 0;
    virtual void Show(bool bShow) = 0;
    // 0 consumed, -1 passed on.
    virtual int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) = 0;
    virtual void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) = 0;
    virtual void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) = 0;
};

} // namespace ktvpokerlib
