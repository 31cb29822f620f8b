#pragma once
// The bet calculator keypad: digits, decimal point, delete, one step down or up, submit and close. Posts its showing
// and hiding and, once per showing, the submitted round total (within the limits it was handed) to its stage.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetCalculatorKeys.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;

class CKtvPokerTablePlayerEnterBetCalculatorView : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    // The keypad's objects on one stage; any but the container may be missing.
    struct __SDisplayObjectsSet__ {
        ObjectPtr spContainer;
        ObjectPtr spClose;
        ObjectPtr spDecrease;
        ObjectPtr spIncrease;
        ObjectPtr spDecimal;
        ObjectPtr spDelete;
        ObjectPtr spSubmit;
        std::vector<ObjectPtr> vecDigits;
        ObjectPtr spText;
        libzarn::ITextField* pText = nullptr;
    };

    explicit CKtvPokerTablePlayerEnterBetCalculatorView(IKtvPokerTable* pTable);
    ~CKtvPokerTablePlayerEnterBetCalculatorView() override;
    CKtvPokerTablePlayerEnterBetCalculatorView(const CKtvPokerTablePlayerEnterBetCalculatorView&) = delete;
    CKtvPokerTablePlayerEnterBetCalculatorView& operator=(const CKtvPokerTablePlayerEnterBetCalculatorView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Round totals: the bet control's limits plus the hero's round contribution.
    virtual void SetLimits(int64_t llMin, int64_t llMax, int64_t llStep);
    virtual int64_t GetBetValue() const { return m_keys.GetValue(); }
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateBetValue(int64_t llAmount);
    virtual void RefreshBetValue();
    virtual void UpdateCalculatorButtonsState();
    virtual int64_t GetBetValueFromInputText() const;

    const std::string& GetTypedText() const { return m_keys.GetText(); }

private:
    CKtvPokerTableBetAmounts::SInputContext MakeContext() const;
    std::string FormatStep(int64_t llAmount) const;
    bool HandleKey(libzarn::IDisplayObject* pTarget);
    void Submit();
    void Recompute();

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    Str m_strContainerName;
    CKtvPokerTableBetCalculatorKeys m_keys;
    bool m_bSubmitted = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
};

} // namespace ktvpokerlib
