#pragma once
// The flip game's prize-won popup after a cash-out: the prize in one line or two, with the top-prize look for the
// main prize; shown by ShowPrizeData (308198), hidden by its close button or the game (308199).

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class ITextField;
}

namespace ketra_tumblo {

class CKtvTumbloPrizeWinConfirmationPopup : public libzarn::IWindowMessageCallback,
                                            public ktvpokerlib::IKtvAppCommonUIView {
public:
    CKtvTumbloPrizeWinConfirmationPopup() = default;
    ~CKtvTumbloPrizeWinConfirmationPopup() override = default;
    CKtvTumbloPrizeWinConfirmationPopup(const CKtvTumbloPrizeWinConfirmationPopup&) = delete;
    CKtvTumbloPrizeWinConfirmationPopup& operator=(const CKtvTumbloPrizeWinConfirmationPopup&) = delete;

    // While shown, a left-button release on the close button hides the popup (consumed).
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // The definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Only hiding: the popup is shown with its prize by ShowPrizeData.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Shows the prize (an empty rest name: one line); nothing while already shown.
    virtual void ShowPrizeData(const TKtvString<char>& strMainName, const TKtvString<char>& strRestName, bool bTopPrize);
    virtual void AssignObjects(libzarn::IStage* pStage);

protected:
    // The prize's lines and the top-prize look on the current stage's objects.
    virtual void UpdateUIObjects();

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spCloseButton;
        std::shared_ptr<libzarn::IDisplayObject> spTopPrizeImage;
        std::shared_ptr<libzarn::IDisplayObject> spTopPrizeDelimiter;
        std::shared_ptr<libzarn::IDisplayObject> spNormalPrizeDelimiter;
        std::shared_ptr<libzarn::IDisplayObject> spSingleValue;
        std::shared_ptr<libzarn::IDisplayObject> spMainPrize;
        std::shared_ptr<libzarn::IDisplayObject> spSecondRow;
    };

    void SetRootVisible(bool bVisible);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strId;
    bool m_bVisible = false;
    ktvpokerlib::TKtvStageRecords<SObjects> m_records;
    TKtvString<char> m_strMainName;
    TKtvString<char> m_strRestName;
    bool m_bTopPrize = false;
};

} // namespace ketra_tumblo
