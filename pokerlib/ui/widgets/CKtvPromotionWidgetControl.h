#pragma once
// The table's promotions button: a press asks the table for the combined promotions view (110231), it shows as
// selected while that view is open and carries a highlight marker while a promotion asks for attention.

#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IPromotionsHelperService;

class CKtvPromotionWidgetControl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_ON = 109019;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_OFF = 109020;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_OPEN_AT_TABLE = 110231;
    static constexpr int ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN = 110232;
    static constexpr int ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN = 110233;

    // The promotions service of the library's lookup (none: no highlight from it).
    CKtvPromotionWidgetControl();

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void AssignObjects(libzarn::IStage* pStage);
    // Nothing when unchanged and not forced.
    virtual void SetSelectedState(bool bSelected, bool bForce);

    bool GetSelectedState() const { return m_bSelected; }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spImage;
        std::shared_ptr<libzarn::IDisplayObject> spHighlightIndicator;
    };

    void SetHighlight(bool bOn);
    bool HasAttention() const;

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pDisplayObjectsSet = nullptr;
    uint32_t m_uColorNormalState = 0xFFFFFFFFu;
    uint32_t m_uColorSelectedState = 0xFFFFFFFFu;
    bool m_bSelected = false;
    IPromotionsHelperService* m_pPromotionsHelperService = nullptr;
};

} // namespace ktvpokerlib
