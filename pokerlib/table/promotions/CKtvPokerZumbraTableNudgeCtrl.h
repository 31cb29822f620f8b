#pragma once
// The table's nudge of the multiplier format's jackpot promotion: shown in its container under the container's stage
// lock, it hides itself when its container's timer fires, a fixed display time after each showing.

#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

class IKtvPokerTable;

class CKtvPokerZumbraTableNudgeCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    // How long one showing stays on screen.
    static constexpr long long DISPLAY_TIME_MS = 6000;

    explicit CKtvPokerZumbraTableNudgeCtrl(IKtvPokerTable* pTable) : m_pTable(pTable) {}

    // Consumes its container's timer, which hides it.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without a container on a stage or without definitions.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    // Showing (again) restarts the display time; false without a container.
    bool Show(bool bShow) override;
    bool GetVisible() const override { return m_bVisible; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    IKtvPokerTable* GetTable() const { return m_pTable; }
    libzarn::IDisplayObject* GetContainer() const { return m_spContainer.get(); }

private:
    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    bool m_bVisible = false;
};

} // namespace ktvpokerlib
