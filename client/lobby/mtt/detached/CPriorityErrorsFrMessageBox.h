#pragma once
// The regulatory priority-errors box: maps a server error code to its priority error, and shows the current one on
// its container until the player closes it ("...ButtonClose"). Codes of 0 are never shown.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/onewindow/IKtvPriorityErrorsBox.h"
#include "shared/text/TKtvString.h"

class CPriorityErrorsFrMessageBox : public ktvpokerlib::IKtvPriorityErrorsBox, public libzarn::IWindowMessageCallback {
public:
    static constexpr int ZRM_LCLICK_END = 514;

    CPriorityErrorsFrMessageBox() = default;
    ~CPriorityErrorsFrMessageBox() override = default;
    CPriorityErrorsFrMessageBox(const CPriorityErrorsFrMessageBox&) = delete;
    CPriorityErrorsFrMessageBox& operator=(const CPriorityErrorsFrMessageBox&) = delete;

    // The priority error of a server error code ("errorcode" of a registration answer); 0 when it is none.
    static int32_t GetPriorityErrorCode(const TKtvString<char>& strErrorCode);

    // The container must be on a stage and have an id; it is hidden until an error is shown.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing needs a current error code; called under the stage lock.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage) override;
    // True when the code is the one to show now (not 0).
    bool SetCurrentErrorCode(int32_t nCode) override;
    // A click on the close button hides the box (0); everything else is passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    int32_t GetCurrentErrorCode() const { return m_nCode; }

private:
    std::string m_strContainerId;
    std::weak_ptr<libzarn::IDisplayObject> m_wpContainer;
    libzarn::IStage* m_pStage = nullptr;
    int32_t m_nCode = 0;
    bool m_bVisible = false;
};
