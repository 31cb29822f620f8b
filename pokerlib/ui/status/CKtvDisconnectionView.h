#pragma once
// The indicator shown while the connection to the poker servers is lost: a message, an animation and the number
// of reconnection attempts left, counted from the connection's reconnection messages.

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CKtvDisconnectionView : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    CKtvDisconnectionView() = default;
    ~CKtvDisconnectionView() override = default;
    CKtvDisconnectionView(const CKtvDisconnectionView&) = delete;
    CKtvDisconnectionView& operator=(const CKtvDisconnectionView&) = delete;

    // The container must be on a stage and have an id; its visibility is left as it is. Definitions are not read.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    // Opening plays the animation, shows the stored attempts count and drops the keyboard focus; closing stops
    // the animation and forgets the count.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // A reconnection attempt (no target) updates the count of attempts left; always passed on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    // Non-empty, changed values only, and only with a bound message field.
    virtual void SetMessageText(const TKtvString<char>& strText);
    virtual void SetMessageLangId(const TKtvString<char>& strLangId);
    // Stores the count; the attempts text is hidden below 1, else shows the localized count.
    virtual void SetAttemptsLeftTextValue(int nAttemptsLeft);

    int GetAttemptsLeft() const;
    // The attempts left of a reconnection payload: max - current + 1, 0 when either is missing or current > max.
    static int AttemptsLeftOf(const CKtvVariant& data);

    static constexpr int ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT =
        ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT;
    static constexpr const char* TEXT_MESSAGE = "TextMessage";
    static constexpr const char* GENERIC_ANIMATION = "GenericAnimation";
    static constexpr const char* TEXT_ATTEMPTS_LEFT = "TextAttemptsLeft";
    static constexpr const char* ATTEMPTS_LEFT_LANG_ID = "common.message.reconnectionAttemptsLeft";

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpTextMessage;
        std::weak_ptr<libzarn::IDisplayObject> wpGenericAnimation;
        std::weak_ptr<libzarn::IDisplayObject> wpTextAttemptsLeft;
    };

    void PlayAnimation(bool bPlay);
    void SetContainerVisible(bool bVisible);

    mutable std::recursive_mutex m_mutex;
    TKtvString<char> m_strContainerId;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    TKtvString<char> m_strMessageText;
    TKtvString<char> m_strMessageLangId;
    int m_nAttemptsLeft = 0;
};

} // namespace ktvpokerlib
