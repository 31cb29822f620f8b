#pragma once
// One tier button of a mini-game's tier selector: its token count, the current-tier indicator, an animation played
// when it becomes current, and its touchable object enabled or dimmed. Bound per stage; the selector owns it.

#include <memory>

#include "framework/app/IDevice.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IAnimation;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPromoGameTierButtonCtrl : public IKtvAppCommonUIView {
public:
    static constexpr float DEFAULT_ALPHA_DISABLED = 0.5f;

    CKtvPromoGameTierButtonCtrl() = default;
    ~CKtvPromoGameTierButtonCtrl() override = default;
    CKtvPromoGameTierButtonCtrl(const CKtvPromoGameTierButtonCtrl&) = delete;
    CKtvPromoGameTierButtonCtrl& operator=(const CKtvPromoGameTierButtonCtrl&) = delete;

    // False without object, when created already, or when the object has no stage or an empty id.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& button, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The selector's "tierButtonDef" map (not owned; may be null).
    virtual void SetTierButtonObjectDefinitionData(CKtvVariant* pDefinition);
    virtual void UpdateAvailableCount(int nCount);
    virtual void Animate();
    virtual void EnableButton(bool bEnable);
    virtual void SetButtonAsCurrent(bool bCurrent);
    virtual libzarn::IDisplayObject* GetTouchableObject();
    virtual void AssignObjects(libzarn::IStage* pStage);

    bool IsEnabled() const { return m_bEnabled; }
    bool IsCurrent() const { return m_bCurrent; }
    int GetAvailableCount() const { return m_nAvailableCount; }
    float GetDisabledAlpha() const { return m_fAlphaDisabled; }

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spButton;
        std::shared_ptr<libzarn::IDisplayObject> spAnimationObject;
        libzarn::IAnimation* pAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spCurrentIndicator;
        std::shared_ptr<libzarn::IDisplayObject> spTokensCountObject;
        libzarn::ITextField* pTokensCount = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spTouchable;
        bool bPartsResolved = false;
    };
    void ResolveParts(SObjects& objects);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strButtonName;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    CKtvVariant* m_pButtonDefinition = nullptr;
    int m_nAvailableCount = 0;
    bool m_bCurrent = false;
    TKtvStageRecords<SObjects> m_records;
    float m_fAlphaDisabled = DEFAULT_ALPHA_DISABLED;
};

} // namespace ktvpokerlib
