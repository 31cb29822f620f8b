#pragma once
// The prize-drop celebration over the felt: a Spine chosen by orientation, its properties and animation names from
// the active theme or the definitions; shown only by StartAnimation (never while it plays), hidden by Show(false).

#include <cstdint>

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableView.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimation;
}

namespace ktvpokerlib {

class IKtvAppGlobalThemeService;

class CKtvPrizeDropPromoTableAnimation : public CKtvPrizeDropPromoTableView {
public:
    CKtvPrizeDropPromoTableAnimation();

    // While visible, the theme object's stop (4096) ends the celebration: frame 0, hidden, and no longer visible.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // Showing is refused (only StartAnimation shows it); hiding answers whether it was shown.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The tier is not used; false without a stage, while shown, or without the orientation's layout.
    virtual bool StartAnimation(int32_t nTier);

    // Read by tests.
    const CKtvVariant* GetSpineObjectProps() const { return m_pSpineObjectProps; }
    const CKtvVariant* GetDefaultAnimations() const { return m_pDefaultAnimations; }

protected:
    void ReadConfiguration() override;
    std::vector<const char*> ObjectSuffixes() const override { return {"Theme"}; }

private:
    libzarn::IAnimation* Animation() const;
    // The orientation's animation name, with the Spine properties first when the Spine lacks it.
    void PrepareSpine(int nOrientation);

    const CKtvVariant* m_pSpineObjectProps = nullptr;
    const CKtvVariant* m_pDefaultAnimations = nullptr;
    CKtvVariant m_varSpineObjectProps;
    CKtvVariant m_varDefaultAnimations;
    IKtvAppGlobalThemeService* m_pThemeService = nullptr;
    int32_t m_nSavedFrame = -1;
    bool m_bWasPlaying = false;
};

} // namespace ktvpokerlib
