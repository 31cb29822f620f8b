#pragma once
// The prize-drop celebration over the felt: shown only by StartAnimation (never while it shows), hidden by
// Show(false); it lives in its container, on that container's stage, under whose lock it changes.

#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPrizeDropPromoTableAnimation : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;

    int OnMessage(libzarn::IDisplayObject* /*pSender*/, int /*nId*/, const CKtvVariant& /*payload*/) override
    {
        return -1;
    }
    // False without a container on a stage with an id, without definitions or before the definition prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing is refused (only StartAnimation shows it); hiding answers whether it was shown.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The tier is not used; false without a stage or while shown.
    virtual bool StartAnimation(int32_t nTier);
    // The prefix of the definitions it reads, set before Create.
    virtual void SetDefinitionIdPrefix(const Str& strPrefix) { m_strPrefix = strPrefix; }

private:
    libzarn::IStage* m_pStage = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    Str m_strPrefix;
    bool m_bVisible = false;
};

} // namespace ktvpokerlib
