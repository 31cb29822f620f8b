#pragma once
// The lobby's mailbox button: shown with the number of unread operator messages while there is at least one; a
// click opens the messages through the application's link listener and announces that they were looked at.

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

class CTalvekLobbyUnreadMessagesButton : public libzarn::IWindowMessageCallback,
                                         public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT = 109011;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_TALVEK_UNREAD_MESSAGES_CHANGED = 208294;
    static constexpr const char* KEY_UNREAD_MESSAGES = "unreadMessages";
    static constexpr const char* SUFFIX_BUTTON = "Button";
    static constexpr const char* SUFFIX_COUNT_TEXT = "UnreadMailText";

    CTalvekLobbyUnreadMessagesButton() = default;
    // The link listener is the application's and holds nothing of the button: it stays on the button object.
    ~CTalvekLobbyUnreadMessagesButton() override = default;
    CTalvekLobbyUnreadMessagesButton(const CTalvekLobbyUnreadMessagesButton&) = delete;
    CTalvekLobbyUnreadMessagesButton& operator=(const CTalvekLobbyUnreadMessagesButton&) = delete;

    // The container must be on a stage and have an id; visible as the root is. Definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    int GetUnreadCount() const;
    // The count a 109011 payload carries, when it carries an integer one.
    static bool ReadUnreadCount(const CKtvVariant& data, int& nCountOut);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    // The count text, when bound, shows the count in decimal.
    virtual void SetTextUnreadMessages();

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpButton;
        std::weak_ptr<libzarn::IDisplayObject> wpCountText;
    };

    void SetRootVisible(bool bVisible);
    bool IsButton(libzarn::IDisplayObject* pTarget) const;

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    TKtvString<char> m_strPrefix;
    mutable std::recursive_mutex m_mutex;
    bool m_bVisible = false;
    int m_nUnreadCount = 0;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_records;
};
