#pragma once
// The bet control with a button that opens the bet calculator keypad: hands the keypad the active limits as round
// totals, hides the step and quick-bet buttons while it is open and takes the amount it submits.

#include <memory>

#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUI.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerEnterBetCalculatorView;

class CKtvPokerTablePlayerBetUIWithCalc : public CKtvPokerTablePlayerBetUI {
public:
    static constexpr const char* DEFAULT_CALCULATOR_CONTAINER = "tabelBetUICalculatorView";

    struct __SDisplayObjectsSetWithCalc__ : __SDisplayObjectsSet__ {
        ObjectPtr spOpenCalculator;
    };

    CKtvPokerTablePlayerBetUIWithCalc(IKtvPokerTable* pTable, CKtvPokerTablePlayerActionUI* pPanel);
    ~CKtvPokerTablePlayerBetUIWithCalc() override;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Shows or hides the minus, plus, reset and quick-bet buttons.
    virtual void ActivateBetButtons(bool bActivate);

    CKtvPokerTablePlayerEnterBetCalculatorView* GetCalculatorView() const { return m_upCalculator.get(); }

protected:
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;

private:
    void OpenCalculator();
    ObjectPtr OpenButton() const;

    std::unique_ptr<CKtvPokerTablePlayerEnterBetCalculatorView> m_upCalculator;
};

} // namespace ktvpokerlib
