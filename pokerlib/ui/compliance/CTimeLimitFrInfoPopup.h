/*
 * Declares a popup view with three roles: it receives framework messages, is created, shown and
 * rotated as a common UI view, and takes part in the one-touch closing layer. Display objects are
 * grouped in one set per stage, so a change of orientation can switch sets through the current-set
 * pointer. The figures come from a database table that is held next to the shared database
 * pointer.
 */
#pragma once
// CTimeLimitFrInfoPopup: the French jurisdiction item's information on the playing-time limit: the limit in hours
// and minutes and a description coloured by the time left, with a link to change the limit; a touch outside closes it.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerAppDB;
class IKtvPokerDBTimeLimitFr;

class CTimeLimitFrInfoPopup : public libzarn::IWindowMessageCallback,
                              public IKtvAppCommonUIView,
                              public IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW = 110263;
    static constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN = 110264;
    static constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN = 110265;
    static constexpr const char* CONTAINER_ID = "timelimitFRInfoPopup";
    static constexpr uint32_t DEFAULT_DESCRIPTION_COLOR = 0xFFCCCCCC;

    // The pointers are borrowed from the stage and start as null, so an object that was not found
    // stays distinguishable from one that was.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
        libzarn::CTextField* pTextTimeLimitValue = nullptr;
        libzarn::CTextField* pTextDescription = nullptr;
        libzarn::IDisplayObject* pOpenLinkObj = nullptr;
    };

    // Looks up the French time-limit table of the application's database.
    CTimeLimitFrInfoPopup();
    ~CTimeLimitFrInfoPopup() override;
    // Not copyable: the map owns its sets through unique_ptr, and a copied m_pDisplayObjects would
    // still point into the source's map.
    CTimeLimitFrInfoPopup(const CTimeLimitFrInfoPopup&) = delete;
    CTimeLimitFrInfoPopup& operator=(const CTimeLimitFrInfoPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Reports the popup's own flag and does not ask the container, which may differ from it.
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pObject) override;

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateTimeLimitText();

private:
    void UpdateDescription();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    // Owns the sets. The key is only an address and does not keep the stage alive.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjects;
    // Non-owning pointer to a set; it must not outlive its entry in m_mapDisplayObjects.
    __SDisplayObjectsSet__* m_pDisplayObjects = nullptr;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecTimeLimitColors;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    // A bare pointer without ownership, unlike the database pointer above it.
    IKtvPokerDBTimeLimitFr* m_pTimeLimitTable = nullptr;
};

} // namespace ktvpokerlib
