#pragma once
// The lobby's notifications button: hidden until log-in and after a disconnection, lit (its image tinted or its
// container selected) while the last count message reports unread notifications, and a press asks the lobby for
// the notifications list (110234 to its stage). Runs on the lobby window's message thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerNotificationsButton : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_COUNT_UPDATED = 108710;
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_SHOW = 110234;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage);
    // Nothing when unchanged and not forced.
    virtual void SetSelectedState(bool bSelected, bool bForce);

    bool GetSelectedState() const { return m_bSelectedState; }
    uint32_t GetColorNormalState() const { return m_nColorNormalState; }
    uint32_t GetColorSelectedState() const { return m_nColorSelectedState; }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spImage;
    };

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    std::atomic<bool> m_bVisible{false};
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pSet = nullptr;
    uint32_t m_nColorNormalState = 0xFFFFFFFF;
    uint32_t m_nColorSelectedState = 0xFFFFFFFF;
    bool m_bSelectedState = false;
};

} // namespace ktvpokerlib
