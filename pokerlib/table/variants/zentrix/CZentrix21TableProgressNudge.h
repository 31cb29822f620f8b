#pragma once
// A small table panel reminding the player of the multiplier-21 promotion while it collects tokens: the
// promotion's progress bar for this table and a close button; it hides itself when the promotion stops collecting.

#include <map>
#include <memory>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CZentrix21ProgressBarCtrl;
class IPromotionProviderItemZentrix21;

class CZentrix21TableProgressNudge : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TABLE_NUDGE_SHOWN = 110336;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TABLE_NUDGE_HIDDEN = 110337;

    CZentrix21TableProgressNudge();
    ~CZentrix21TableProgressNudge() override;
    CZentrix21TableProgressNudge(const CZentrix21TableProgressNudge&) = delete;
    CZentrix21TableProgressNudge& operator=(const CZentrix21TableProgressNudge&) = delete;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing needs a multiplier-21 item that collects tokens; false when nothing changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    virtual void SetTableInstance(const TKtvString<char>& strInstance);
    virtual void AssignObjects(libzarn::IStage* pStage);

    CZentrix21ProgressBarCtrl* GetProgressBar() const { return m_upProgressBar.get(); }

protected:
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        libzarn::IDisplayObject* pCloseButton = nullptr;
    };

private:
    IPromotionProviderItemZentrix21* LookUpItem() const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strTableInstance;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    IPromotionProviderItemZentrix21* m_pItem = nullptr;
    std::unique_ptr<CZentrix21ProgressBarCtrl> m_upProgressBar;
};

} // namespace ktvpokerlib
