#pragma once
// A mini-game's rules panel: shown by the game, hidden by its close button or the game (112201 shown, 112202
// hidden, posted to the stage), with an optional do-not-show-again check box that the game reads.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvPromoGameInfoPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    CKtvPromoGameInfoPopup() = default;
    ~CKtvPromoGameInfoPopup() override = default;
    CKtvPromoGameInfoPopup(const CKtvPromoGameInfoPopup&) = delete;
    CKtvPromoGameInfoPopup& operator=(const CKtvPromoGameInfoPopup&) = delete;

    // While shown, a left-button release on the close button hides the popup (consumed).
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // The definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual bool IsCheckBoxActive() const;
    virtual void SetCheckBoxActive(bool bActive);
    // False without check box.
    virtual bool GetCheckBoxSelectedState() const;
    virtual void AssignObjects(libzarn::IStage* pStage);

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spCloseButton;
        std::shared_ptr<libzarn::IDisplayObject> spCheckBox;
    };

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strPopupName;
    bool m_bVisible = false;
    bool m_bCheckBoxActive = false;
    TKtvStageRecords<SObjects> m_records;
    bool m_bSavedCheckBoxSelected = false;
};

} // namespace ktvpokerlib
