#pragma once
// The hero's bet amount while his turn offers a bet: slider, minus, plus, reset and quick-bet buttons and an amount
// box, each optional. Keeps the amount within the turn's limits, reads typed amounts and sends a bet on Enter.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IEditBox;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTablePlayerActionUI;
class IKtvBetSlider;
class IKtvPokerTable;
class IKtvStepsBetSlider;

class CKtvPokerTablePlayerBetUI : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

    // The control's objects on one stage; any may be missing.
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        ObjectPtr spContainer;
        ObjectPtr spSlider;
        IKtvBetSlider* pBetSlider = nullptr;
        IKtvStepsBetSlider* pStepsSlider = nullptr;
        ObjectPtr spMinus;
        ObjectPtr spPlus;
        ObjectPtr spReset;
        std::vector<ObjectPtr> vecQuickButtons;
        ObjectPtr spInput;
        libzarn::IEditBox* pInput = nullptr;
        bool bSupported = true;
    };

    CKtvPokerTablePlayerBetUI(IKtvPokerTable* pTable, CKtvPokerTablePlayerActionUI* pPanel);
    ~CKtvPokerTablePlayerBetUI() override;
    CKtvPokerTablePlayerBetUI(const CKtvPokerTablePlayerBetUI&) = delete;
    CKtvPokerTablePlayerBetUI& operator=(const CKtvPokerTablePlayerBetUI&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void SetBetLimits(int64_t llMin, int64_t llMax, int64_t llMot, int64_t llStep);
    virtual void SetQuickButtonValue(uint32_t nIndex, int64_t llAmount, const Str& strLabel);
    virtual void ClearTurn();
    virtual bool HadUserChangedBetValueByEnteringIt() const { return m_bTyped; }
    virtual int64_t GetBetValue() const;
    virtual int64_t GetMax() const;
    virtual int64_t GetMin() const;
    virtual void SetBetValue(int64_t llAmount);
    // Applies the typed text; true when the amount it gives was taken unchanged.
    virtual bool UpdateSliderFromInputText();
    virtual bool IsBetUISupportedOnStage(libzarn::IStage* pStage) const;
    virtual void SetCreationParams(const CKtvVariant& params);
    virtual void RefreshInputText(bool bForce);

    // The quick value of a button; 0 outside the buttons.
    int64_t GetQuickValue(size_t nIndex) const { return nIndex < m_vecQuickValues.size() ? m_vecQuickValues[nIndex] : 0; }
    int64_t GetMot() const { return m_llMot; }
    // What typed text is read against: the table's kind and display choices and the current limits.
    CKtvPokerTableBetAmounts::SInputContext MakeInputContext() const;
    static bool IsTournamentTable(IKtvPokerTable* pTable);

protected:
    virtual void OnSliderChange(libzarn::IEvent* pEvent);
    virtual void OnInputChange(libzarn::IEvent* pEvent);
    virtual void OnBetInputKillFocus(libzarn::IEvent* pEvent);
    virtual __SDisplayObjectsSet__* CreateDisplayObjectsSet();
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void AssignAdditionalObjects(libzarn::IStage*, __SDisplayObjectsSet__*) {}
    virtual void OnMessageBetSliderValueChanged();

    void FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void AddListeners(__SDisplayObjectsSet__& set);
    bool HandleButtonPress(libzarn::IDisplayObject* pTarget);
    void HandleEnter();
    void HandleSetFocus();
    void SetLabel(libzarn::IDisplayObject* pButton, const Str& strLabel);
    void ApplyAmount(int64_t llAmount);

    IKtvPokerTable* m_pTable = nullptr;
    CKtvPokerTablePlayerActionUI* m_pPanel = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    Str m_strContainerName;
    CKtvVariant m_varCreationParams;
    bool m_bTyped = false;
    // The input's text waits for the group to show again (set when a turn is cleared).
    bool m_bInputTextDue = false;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    std::vector<int64_t> m_vecQuickValues;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spSliderListener;
    std::shared_ptr<libzarn::CEventListener> m_spInputListener;
    std::shared_ptr<libzarn::CEventListener> m_spFocusListener;
    int64_t m_llMot = 1;
    int64_t m_llMin = 0;
    int64_t m_llMax = 0;
    int64_t m_llStep = 0;
    int64_t m_llValue = 0;
};

} // namespace ktvpokerlib
