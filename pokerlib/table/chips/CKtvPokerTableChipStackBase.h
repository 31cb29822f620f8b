#pragma once
// An amount on the felt: a chip tower (child 1 of its container) with a money label on a plate (child 0, whose
// child 0 is the text), one set of bound objects and one layout record per device orientation; stage scaling.

#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/app/IDevice.h"
#include "framework/base/TPoint.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CTween;
class IImage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerTableChipStackRenderer;
class IKtvPokerTable;

class CKtvPokerTableChipStackBase : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Orientation = libzarn::IDevice::eDeviceOrientation;

    // The objects of one orientation's layout.
    struct __SChipStackDisplayObjectsSet__ {
        virtual ~__SChipStackDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
        std::shared_ptr<CKtvPokerTableChipStackRenderer> m_spRenderer;
        std::shared_ptr<libzarn::IDisplayObject> m_spLabelBackground;
        libzarn::IImage* m_pLabelBackgroundImage = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> m_spLabel;
        libzarn::ITextField* m_pLabelText = nullptr;
        std::shared_ptr<libzarn::CTween> m_spLabelTween;
    };
    // The layout numbers of one orientation.
    struct __SChipStackConfigData__ {
        virtual ~__SChipStackConfigData__() = default;
        int32_t m_nLabelX = 32;
        int32_t m_nDesignedLabelX = 32;
        uint16_t m_uFontSize = 0;
        float m_fResizeFactor = 0.0f;
    };

    explicit CKtvPokerTableChipStackBase(IKtvPokerTable* owner = nullptr);
    ~CKtvPokerTableChipStackBase() override;
    CKtvPokerTableChipStackBase(const CKtvPokerTableChipStackBase&) = delete;
    CKtvPokerTableChipStackBase& operator=(const CKtvPokerTableChipStackBase&) = delete;

    // Refreshes the label when the table is ready; never consumes a message.
    int OnMessage(libzarn::IDisplayObject* target, int id, const CKtvVariant& value) override;
    // False for a null container, one without a stage or with an empty id; the definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* definitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or when nothing changes; showing binds the current orientation's objects again.
    bool Show(bool show) override;
    void OnBeforeOrientationChanged(Orientation orientation) override;
    void OnOrientationChanged(Orientation orientation, libzarn::IStage* stage) override;

    virtual int64_t GetValue() const { return m_nValue; }
    virtual void SetValue(int64_t value);
    // The container's position, (0, 0) without one.
    virtual libzarn::TPoint<int> GetPos() const;
    virtual void RefreshLabelText();
    virtual void OnStageScaleChange(float scale);
    virtual unsigned GetMaxChipsTowerHeight() const;
    virtual void SetMaxChipsToweHeight(unsigned height);
    virtual bool GetDataRestoringFlag() const { return m_bDataRestoring; }
    virtual void SetDataRestoringFlag(bool restoring) { m_bDataRestoring = restoring; }
    // Hands the value to the tower (at once while restoring or with chip animations off) and the label.
    virtual void UpdateVisibleValue();
    // An empty text hides the plate; another shows it and fits its width.
    virtual void SetLabelText(const TKtvString<char>& text);
    virtual void SetLabelAlignLeft(bool left);
    virtual void UpdateLabelWidth();
    virtual void AssignObjects(const std::shared_ptr<libzarn::IDisplayObject>& container, int orientation);
    virtual std::shared_ptr<__SChipStackConfigData__> CreateConfigDataRecord();
    virtual std::shared_ptr<__SChipStackDisplayObjectsSet__> CreateDisplayObjectsSetRecord();

    // Read back by tests and owners.
    int64_t GetShownValue() const { return m_nShownValue; }
    int GetOrientation() const { return m_nOrientation; }
    CKtvPokerTableChipStackRenderer* GetRenderer() const;
    const __SChipStackDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet.get(); }
    const __SChipStackConfigData__* GetCurrentConfig() const { return m_pCurrentConfig.get(); }

protected:
    // The tower redraws at once: while restoring, or when the owner table turns chip animations off.
    bool DrawsAtOnce() const;
    // Binds the container named by the stored id on the stage for the orientation; false when it is missing.
    bool RebindOnStage(libzarn::IStage* stage, int orientation);
    std::shared_ptr<__SChipStackConfigData__> ConfigFor(int orientation);
    std::shared_ptr<__SChipStackDisplayObjectsSet__> SetFor(int orientation);

    IKtvPokerTable* m_pOwner = nullptr;
    bool m_bVisible = false;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    int m_nOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    std::shared_ptr<__SChipStackDisplayObjectsSet__> m_aSets[2];
    std::shared_ptr<__SChipStackConfigData__> m_aConfigs[2];
    std::shared_ptr<__SChipStackDisplayObjectsSet__> m_pCurrentSet;
    std::shared_ptr<__SChipStackConfigData__> m_pCurrentConfig;
    mutable std::recursive_mutex m_mutex;
    int64_t m_nValue = 0;
    int64_t m_nShownValue = 0;
    bool m_bDataRestoring = false;
};

} // namespace ktvpokerlib
