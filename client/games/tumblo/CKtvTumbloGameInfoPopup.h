#pragma once
// The flip game's rules panel: the shared info popup (close button, optional do-not-show-again check box) that
// also tells its stage when it is shown (308193) and hidden (308194), so that the game can store the check box.

#include <memory>

#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"

namespace ketra_tumblo {

class CKtvTumbloGameInfoPopup : public ktvpokerlib::CKtvPromoGameInfoPopup {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // True when the visibility changed (and the notice was posted).
    bool Show(bool bShow) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual bool GetCheckBoxActive() const { return IsCheckBoxActive(); }

private:
    libzarn::IStage* m_pPopupStage = nullptr;
};

} // namespace ketra_tumblo
