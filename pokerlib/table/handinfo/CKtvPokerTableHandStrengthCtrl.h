#pragma once
// The hero's hand strength badge on the game stage: a text on a background that stretches with it, restarting its
// appearance animation on each new text, styled for the seat and card counts; a click may ask for the hand ranking.

#include <array>
#include <cstdint>
#include <memory>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IAnimation;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;

class CKtvPokerTableHandStrengthCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;

    struct __SCtrlDisplayObjectsSet__ {
        ObjectPtr spContainer;
        libzarn::IAnimation* pAnimation = nullptr;
        std::shared_ptr<libzarn::CTextField> spText;
        ObjectPtr spBackground;
    };
    struct __SCtrlConfigData__ {
        int32_t nBackgroundPaddingRight = 0;
    };

    explicit CKtvPokerTableHandStrengthCtrl(IKtvPokerTable* pTable) : m_pTable(pTable) {}
    ~CKtvPokerTableHandStrengthCtrl() override = default;
    CKtvPokerTableHandStrengthCtrl(const CKtvPokerTableHandStrengthCtrl&) = delete;
    CKtvPokerTableHandStrengthCtrl& operator=(const CKtvPokerTableHandStrengthCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return true; }
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Orientations other than portrait (1) take the landscape set.
    virtual void AssignObjects(libzarn::IStage* pStage, const ObjectPtr& spContainer, eDeviceOrientation eOrientation);

    void SetNumHandCardsAndPlayers(int32_t nHandCards, int32_t nPlayers);
    // Empty hides the badge; the same text again changes nothing.
    void SetText(const Str& strText);
    // The table's "handStrengthControlConfig" block: "touchable" (bool).
    void SetAdditionalConfig(const CKtvVariant* pConfig);
    void SetTouchable(bool bTouchable);

    bool IsTouchable() const { return m_bTouchable; }
    const Str& GetText() const { return m_strText; }

private:
    static size_t IndexOf(eDeviceOrientation eOrientation);
    void ApplyTextStyle();
    // The text on the field and the background's width from its bounds.
    void PutText();
    bool IsShownBySettings() const;

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerId;
    eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    std::array<std::unique_ptr<__SCtrlDisplayObjectsSet__>, 2> m_aSets;
    __SCtrlDisplayObjectsSet__* m_pSet = nullptr;
    std::array<std::unique_ptr<__SCtrlConfigData__>, 2> m_aConfigs;
    __SCtrlConfigData__* m_pConfig = nullptr;
    bool m_bTouchable = false;
    Str m_strText;
    int32_t m_nHandCards = 0;
    int32_t m_nPlayers = 0;
};

} // namespace ktvpokerlib
