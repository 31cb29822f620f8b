#pragma once
// A flip seat's equity box: the seat's chance in percent as ">99%", "<1%" or a
// rounded whole percent, its label tinted by whether the seat leads; it becomes
// visible only through ShowValue and forgets the value when hidden.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class ITextField;
} // namespace libzarn

namespace ketra_tumblo {

class CKtvTumbloPlayerEquityBoxCtrl : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr uint32_t DEFAULT_COLOR_WIN_MODE = 0xFF7E9F10u;
    static constexpr uint32_t DEFAULT_COLOR_LOSE_MODE = 0xFFF14B2Fu;

    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
        std::shared_ptr<libzarn::IDisplayObject> m_spLabelImage;
        std::shared_ptr<libzarn::IDisplayObject> m_spValueText;
        // The value text's field, and the tint last given to the label (none until the objects are assigned).
        libzarn::ITextField* m_pValueField = nullptr;
        bool m_bTinted = false;
        uint32_t m_uTint = 0;
    };

    CKtvTumbloPlayerEquityBoxCtrl() = default;
    ~CKtvTumbloPlayerEquityBoxCtrl() override = default;
    CKtvTumbloPlayerEquityBoxCtrl(const CKtvTumbloPlayerEquityBoxCtrl&) = delete;
    CKtvTumbloPlayerEquityBoxCtrl& operator=(const CKtvTumbloPlayerEquityBoxCtrl&) = delete;

    // The box consumes nothing.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Reads the parameter the container's tag names as "configurationId".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing is refused (ShowValue shows the box); hiding empties it and forgets
    // the value.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Equity in percent; a negative or non-finite one hides the box. False
    // without a stage.
    virtual bool ShowValue(float fEquity, bool bWinMode);
    virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet();
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignAdditionalObjects(__SDisplayObjectsSet__& set, const CKtvVariant& patterns);
    // Requires "childrenPatterns"; the two tints are optional.
    virtual bool ReadConfigurationValues(const CKtvVariant& configuration);

    float GetLastEquity() const { return m_fLastEquity; }
    bool GetLastWinMode() const { return m_bLastWinMode; }
    uint32_t GetColorWinMode() const { return m_uColorWinMode; }
    uint32_t GetColorLoseMode() const { return m_uColorLoseMode; }

protected:
    static bool IsShownEquity(float fEquity);
    // Under the stage lock: assigns the objects and shows the container when the
    // box is not visible yet.
    void MakeVisible();
    void HideObjects();
    __SDisplayObjectsSet__* CurrentSet() const { return m_pCurrentSet; }

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    CKtvVariant m_varChildrenPatterns;
    uint32_t m_uColorWinMode = DEFAULT_COLOR_WIN_MODE;
    uint32_t m_uColorLoseMode = DEFAULT_COLOR_LOSE_MODE;
    float m_fLastEquity = -1.0f;
    bool m_bLastWinMode = false;

private:
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
};

} // namespace ketra_tumblo
