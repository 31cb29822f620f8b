#pragma once
// The penalty game's rules panel: the shared info popup (close button, optional do-not-show-again check box) that
// also tells its stage when it is shown (318193) and hidden (318194), so that the game can store the check box.

#include <memory>

#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"

namespace ketra_penalty {

class CKtvPenaltyGameInfoPopup : public ktvpokerlib::CKtvPromoGameInfoPopup {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool Show(bool bShow) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

private:
    libzarn::IStage* m_pPopupStage = nullptr;
};

} // namespace ketra_penalty
