#pragma once
// The full-screen message box: binds to a container whose tag names its text, footer and buttons by child-index
// paths, shows one message at a time with that many buttons, and reports the pressed button once.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvFullScreenMsgBox : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using ResultFunction = std::function<void(int nResult, const CKtvVariant& userParam)>;

    CKtvFullScreenMsgBox() = default;
    ~CKtvFullScreenMsgBox() override = default;
    CKtvFullScreenMsgBox(const CKtvFullScreenMsgBox&) = delete;
    CKtvFullScreenMsgBox& operator=(const CKtvFullScreenMsgBox&) = delete;

    // The container must be on a stage and have an id; it is hidden until a box is shown. Definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // Only Show(false) acts (closes without calling the result); always false: a box opens through ShowMsgBox.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // Rebinds to the container of the same id on the new stage; an open box stays open with the same content.
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // A click (514) on one of the shown buttons closes the box and calls the result with the button's position.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    // False while a box is open, before a successful Create, or once the container is gone. The user parameter
    // is copied (null means none).
    virtual bool ShowMsgBox(const TKtvString<char>& strText, int nButtons, const TKtvString<char>& strFooter,
                            const ResultFunction& fnResult, const CKtvVariant* pUserParam);
    // The button at this position was pressed: as a click on it, without the look-up of the clicked object.
    void OnButtonReleased(int nButtonIndex);

    bool IsShown() const { return GetVisible(); }
    TKtvString<char> GetText() const;
    TKtvString<char> GetFooter() const;
    int GetButtons() const;

private:
    // Resolves the tag's "text", "textFooter" and "buttons" paths on the current container and shows the content.
    void AssignObjects();
    // Closes and hands the result out once; false when the box was not open.
    bool Finish(int nResult);
    void CloseLocked();
    libzarn::IStage* LockStage() const;

    mutable std::recursive_mutex m_mutex;
    std::weak_ptr<libzarn::IDisplayObject> m_wpContainer;
    TKtvString<char> m_strContainerId;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    // Compared by identity only: children are owned by their stage and reached again through the container.
    libzarn::IDisplayObject* m_pTextObj = nullptr;
    libzarn::IDisplayObject* m_pTextFooterObj = nullptr;
    std::vector<libzarn::IDisplayObject*> m_vecButtons;
    TKtvString<char> m_strText;
    TKtvString<char> m_strTextFooter;
    int64_t m_nButtonsCount = 0;
    ResultFunction m_fnResult;
    CKtvVariant m_varUserParam;
};

} // namespace ktvpokerlib
