#pragma once
// What the prize drop's animation and win popup share: a container on a stage with an id, the table's definitions
// and the definition prefix set before Create, the stage replaced at an orientation change, and the shown flag.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPrizeDropPromoTableView : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;

    int OnMessage(libzarn::IDisplayObject* /*pSender*/, int /*nId*/, const CKtvVariant& /*payload*/) override
    {
        return -1;
    }
    // False without a container on a stage with an id, without definitions or before the definition prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The prefix of the definitions it reads, set before Create.
    virtual void SetDefinitionIdPrefix(const Str& strPrefix) { m_strPrefix = strPrefix; }

protected:
    // The container shown or hidden under its stage's lock, and the flag set.
    void SetContainerVisible(bool bVisible);

    libzarn::IStage* m_pStage = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    Str m_strPrefix;
    bool m_bVisible = false;
};

} // namespace ktvpokerlib
