#pragma once
// The popup that names the boost prize a multiplier table won; it closes on its button or on a touch outside it
// and forgets the prize when it closes, so it shows again only for a new prize.

#include <cstdint>
#include <map>
#include <memory>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
} // namespace libzarn

namespace ktvpokerlib {

class CZentrixBoostPrizeInfoPopup : public IKtvAppCommonUIView,
                                    public libzarn::IWindowMessageCallback,
                                    public IKtvOneTouchCloseLayerUIItem {
public:
    CZentrixBoostPrizeInfoPopup();
    ~CZentrixBoostPrizeInfoPopup() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Refuses to show without a prize id above 0; false when nothing changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void SetPrizeId(int32_t nPrizeId);
    virtual void UpdatePrizeText();

    int32_t GetPrizeId() const { return m_nPrizeId; }

protected:
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        libzarn::IDisplayObject* pCloseButton = nullptr;
        libzarn::CTextField* pPrizeText = nullptr;
    };

private:
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    int32_t m_nPrizeId = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
};

} // namespace ktvpokerlib
