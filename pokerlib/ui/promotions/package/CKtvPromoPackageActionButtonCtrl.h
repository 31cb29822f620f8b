#pragma once
// A layout object turned into the active promotion package's button: shown only while a package is active, its
// messages, textures and colours read from the package's parameter, following hover and selected states.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IImage;
}

namespace ktvpokerlib {

class IPromotionsPackageService;

class CKtvPromoPackageActionButtonCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_ACTIVATED = 109044;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED = 109045;
    static constexpr uint32_t DEFAULT_COLOR = 0xffffffffu;

    // The objects of one stage.
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spTouch;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecColorObjects;
        std::vector<libzarn::IImage*> vecTextureImages;
    };
    enum eState : int { STATE_NORMAL = 0, STATE_SELECTED, STATE_HOVER_NORMAL, STATE_HOVER_SELECTED, STATE_COUNT };

    // Looks up the promotions package service.
    CKtvPromoPackageActionButtonCtrl();
    ~CKtvPromoPackageActionButtonCtrl() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // False without container, service, stage, container id or a "servicePropsKey" in the container's tag.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing needs an active package whose parameter configures the button.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual bool GetEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnabled);
    virtual bool GetSelectedState() const { return m_bSelected; }
    virtual void SetSelectedState(bool bSelected);

    // The colour and texture the state shows ("" leaves the images as they are).
    libzarn::SColor StateColor() const;
    TKtvString<char> StateTexture() const;
    const SDisplayObjectsSet* GetCurrentSet() const { return m_pCurrentSet; }
    // The message a click posts now; 0 for none.
    int ClickMessageId(bool bTouchSelected) const;

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual bool ReadControlConfiguration();
    virtual void ResetControlConfiguration();
    virtual void ConfigureObjects(int nOrientation);
    virtual void UpdateObjectsByState();

private:
    bool IsFromTouch(const libzarn::IDisplayObject* pSender) const;
    static int DeviceOrientation();

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    TKtvString<char> m_strServicePropsKey;
    int m_nClickNormal = 0;
    int m_nClickSelected = 0;
    int m_nSetNormal = 0;
    int m_nSetSelected = 0;
    TKtvString<char> m_strTextures[STATE_COUNT];
    libzarn::SColor m_colors[STATE_COUNT] = {DEFAULT_COLOR, DEFAULT_COLOR, DEFAULT_COLOR, DEFAULT_COLOR};
    CKtvVariant m_varChildrenSetup;
    bool m_bConfigured = false;
    bool m_bEnabled = true;
    bool m_bHover = false;
    bool m_bSelected = false;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pCurrentSet = nullptr;
    IPromotionsPackageService* m_pPackageService = nullptr;
};

} // namespace ktvpokerlib
