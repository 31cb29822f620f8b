#pragma once
// The lobby's casino-games button: a press asks the lobby for the casino games (110269); its image is tinted per
// state (normal, hovered, selected, hovered and selected) and a marker shows while the player holds free spins.

#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerCIPService;

class CKtvGenericCIPWidgetCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED = 109012;
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED = 109013;
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH = 110269;
    static constexpr int ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN = 111260;
    static constexpr int ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN = 111261;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // Fails without the casino service.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual bool GetSelectedState() const { return m_bSelected; }
    // Nothing when unchanged and not forced; refreshes the free-spins marker.
    virtual void SetSelectedState(bool bSelected, bool bForce);
    virtual void AssignObjects(libzarn::IStage* pStage);

    bool IsHovered() const { return m_bHovered; }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spButtonImage;
        std::shared_ptr<libzarn::IDisplayObject> spFreeSpinsIndicator;
    };

    void ReadTag(const CKtvVariant& tag);
    uint32_t StateColor() const;
    void HideContainer();

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pDisplayObjectsSet = nullptr;
    bool m_bResetFreeSpinsIndicatorOnClick = true;
    uint32_t m_uColorNormalState = 0xFFFFFFFFu;
    uint32_t m_uColorSelectedState = 0xFFFFFFFFu;
    uint32_t m_uColorHoverNormalState = 0xFFFFFFFFu;
    uint32_t m_uColorHoverSelectedState = 0xFFFFFFFFu;
    bool m_bHovered = false;
    bool m_bSelected = false;
    IKtvPokerCIPService* m_pCIPService = nullptr;
};

} // namespace ktvpokerlib
