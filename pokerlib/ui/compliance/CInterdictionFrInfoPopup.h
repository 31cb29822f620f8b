/*
 * Declares a popup that keeps one set of display objects for each stage it has been bound to, with
 * m_pDisplayObjects pointing at the set in use. Visibility is changed through Show, and the
 * orientation callbacks move a visible popup from one stage to the next.
 */
#pragma once
// CInterdictionFrInfoPopup: the French item's information on gaming interdiction: fixed texts of its layout whose
// title and description open their links; the close button or a touch outside closes it.

#include <map>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CInterdictionFrInfoPopup : public libzarn::IWindowMessageCallback,
                                 public IKtvAppCommonUIView,
                                 public IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOW = 110286;
    // Show posts this id or the hidden one after the state has changed, not for a call it refuses.
    static constexpr int ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN = 110287;
    static constexpr int ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN = 110288;
    static constexpr const char* CONTAINER_ID = "interdictionFrInfoPopup";

    // Plain pointers that the popup does not delete; one may be null, so they are checked before
    // use.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::IDisplayObject* pTextTitleContainer = nullptr;
        libzarn::IDisplayObject* pTextDescriptionContainer = nullptr;
    };

    CInterdictionFrInfoPopup() = default;
    ~CInterdictionFrInfoPopup() override = default;
    CInterdictionFrInfoPopup(const CInterdictionFrInfoPopup&) = delete;
    CInterdictionFrInfoPopup& operator=(const CInterdictionFrInfoPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Reports the wanted state: it stays true between the two orientation callbacks, although the
    // container is hidden then.
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pObject) override;

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);

private:
    // May become null through OnOrientationChanged; Show and OnMessage then do nothing.
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    // Owns the sets. Entries are not erased, so m_pDisplayObjects stays valid as long as the popup
    // lives.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjects;
    __SDisplayObjectsSet__* m_pDisplayObjects = nullptr;
};

} // namespace ktvpokerlib
