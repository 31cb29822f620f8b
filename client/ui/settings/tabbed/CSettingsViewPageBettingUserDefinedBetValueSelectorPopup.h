#pragma once
// The betting page's bet value popup: four preset buttons (by their tag's "betValue"; 0 is the custom button with
// a text or an edit box), opened above the bet button being edited; a chosen or typed value is posted (210336)
// before the hidden message (210335).

#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IEditBox;
class IStage;
} // namespace libzarn

class CSettingsViewPageBettingUserDefinedBetValueSelectorPopup : public libzarn::IWindowMessageCallback,
                                                                 public ktvpokerlib::IKtvAppCommonUIView,
                                                                 public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int GM_KTVPOKER_BET_VALUE_SELECTOR_POPUP_SHOWN = 210334;
    static constexpr int GM_KTVPOKER_BET_VALUE_SELECTOR_POPUP_HIDDEN = 210335;
    static constexpr int GM_KTVPOKER_BET_VALUE_SELECTED = 210336;
    static constexpr int BUTTONS = 4;
    static constexpr int ALL_IN_VALUE = -3;
    static constexpr const char* PERCENT_MASK = "^[1-9][0-9]{0,2}$";
    static constexpr const char* BB_MASK = "^([1-9][0-9]{0,2}|0)?((\\.[0-9]{0,1})|(,[0-9]{0,1}))?$";

    // The popup's objects on one stage.
    struct __SObjectsRecord__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> arrButtons[BUTTONS];
        std::shared_ptr<libzarn::IDisplayObject> arrTexts[BUTTONS];
        std::shared_ptr<libzarn::IDisplayObject> spEditBox;
        bool bFilled = false;
    };

    CSettingsViewPageBettingUserDefinedBetValueSelectorPopup() = default;
    ~CSettingsViewPageBettingUserDefinedBetValueSelectorPopup() override = default;

    // Only while visible with a stage and objects: button clicks and the edit box's messages are consumed.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // False without a container, a stage or a container id; the container is hidden.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override { Show(false); }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;
    virtual std::shared_ptr<libzarn::IDisplayObject> GetContainerDisplayObject() const;
    virtual const CKtvVariant& GetSelectedValue() const { return m_varSelectedValue; }
    // Row 1 values are pot fractions shown in per cent (non-zero percent mode).
    virtual void SetupValues(const CKtvVariant& current, const CKtvVariant& defaults, int nPercentMode,
                             bool bAllInAllowed);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateBetButtons();

    bool IsPercentMode() const { return m_nPercentMode != 0; }
    libzarn::IDisplayObject* GetSelectedButton() const { return m_pSelectedButton; }

private:
    libzarn::IEditBox* EditBox() const;
    void LoseEditFocus();
    void UpdateCustomButton(int nIndex);
    int OnButtonClicked(libzarn::IDisplayObject* pButton);
    void OnEditFocused();
    void PostTypedValue();
    void Post(int nMessageId, const CKtvVariant& payload);

    bool m_bVisible = false;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    CKtvVariant m_varCurrentValue;
    CKtvVariant m_varDefaultValue;
    int32_t m_nPercentMode = 0;
    bool m_bAllInAllowed = true;
    CKtvVariant m_varSelectedValue;
    std::map<libzarn::IStage*, std::unique_ptr<__SObjectsRecord__>> m_mapRecords;
    __SObjectsRecord__* m_pRecord = nullptr;
    bool m_bEdited = false;
    libzarn::IDisplayObject* m_pSelectedButton = nullptr;
    // A value chosen while closing, posted right before the hidden message.
    bool m_bHasValueToPost = false;
};
