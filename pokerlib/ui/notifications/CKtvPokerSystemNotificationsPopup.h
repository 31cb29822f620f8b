#pragma once
// A window's toasts of flash notifications: a bounded queue fed from any thread, one toast at a time sliding in
// from the top edge, shown for its time, sliding out; clicks run checked actions and close the notification in every
// window. Everything but AddNotification runs on the window's message thread; render-frame and tween ends only post.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/notifications/SSystemNotificationData.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CImage;
class CTween;
class IJuggler;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerAppDB;
class IKtvPokerDBServerNotificationHelperTable;
class IKtvPokerSoundsManager;

class CKtvPokerSystemNotificationsPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW = 110212;
    static constexpr int ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_CLOSED = 110213;
    // Private steps, posted to the popup's own container: the queue's wake-up, and with {"serial"} (and "shown"
    // for a slide's end) the steps of a toast.
    static constexpr int ZRM_INTERNAL_QUEUE_CHANGED = 109974;
    static constexpr int ZRM_INTERNAL_FRAME_STARTS = 109975;
    static constexpr int ZRM_INTERNAL_FRAME_FINISHED = 109976;
    static constexpr int ZRM_INTERNAL_SLIDE_DONE = 109977;
    // Waiting toasts per window, the shown one included; more are dropped.
    static constexpr size_t MAX_QUEUED = 32;

    CKtvPokerSystemNotificationsPopup();
    // Completions still to come do nothing.
    ~CKtvPokerSystemNotificationsPopup() override;
    CKtvPokerSystemNotificationsPopup(const CKtvPokerSystemNotificationsPopup&) = delete;
    CKtvPokerSystemNotificationsPopup& operator=(const CKtvPokerSystemNotificationsPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // The popup shows itself from its queue: does nothing.
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void Close(bool bAnimated);
    virtual void SetLocationScope(const TKtvString<char>& strScope) { m_strLocationScope = strScope; }
    virtual void ClearAll();
    // Any thread. False when the subject filter refuses the toast, its id is already queued or the queue is full.
    virtual bool AddNotification(const SSystemNotificationData& data);
    // Any thread; the map's kinds are checked, a missing or wrong key keeps the field's default.
    virtual bool AddNotification(const CKtvVariant& data);

    // The juggler the slides run on; the window's when none is given.
    void SetJuggler(const std::shared_ptr<libzarn::IJuggler>& spJuggler) { m_spJuggler = spJuggler; }
    size_t GetQueuedCount() const;
    int64_t GetCurrentNotificationId() const { return m_nCurrentNotificationId; }
    // A toast has been taken and is appearing (not yet fully shown).
    bool IsShowInProgress() const { return m_bShowInProgress; }
    bool IsSliding() const { return m_spTween != nullptr; }
    const CKtvVariant& GetClickAction() const { return m_varClickAction; }
    // The record a map describes, as AddNotification reads it.
    static SSystemNotificationData ReadNotification(const CKtvVariant& data);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void CheckMessagesQueue();
    virtual void CloseNotAnimated();
    virtual void OnTweenComplete(const CKtvVariant& value);
    virtual void OnRenderFrameStartsForAnimationSetup();
    virtual void OnRenderFrameFinishedForAnimationSetup();
    virtual void SetVisibleElements(const SSystemNotificationData& data);

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
        std::shared_ptr<libzarn::IDisplayObject> spIconLayout;
        std::shared_ptr<libzarn::IDisplayObject> spIcon;
        std::shared_ptr<libzarn::IDisplayObject> spTextSubject;
        std::shared_ptr<libzarn::IDisplayObject> spTextBody;
        CKtvVariant varHiddenMarginTop;
    };

    libzarn::IDisplayObject* Container() const;
    bool IsOwnTarget(libzarn::IDisplayObject* pTarget) const;
    bool IsStageShown() const;
    libzarn::IJuggler* Juggler() const;
    int OnPrivateMessage(int nId, const CKtvVariant& data);
    int OnTargetMessage(libzarn::IDisplayObject* pTarget, int nId);
    void OnClosedElsewhere(int64_t nId);
    void OnClicked(bool bRunAction);
    void PostPrivate(int nId, const CKtvVariant& extra = CKtvVariant());
    void ListenForFrame(bool bStarts);
    void DropFrameListeners();
    // The slide to the margin, built before the stage lock is taken (an advancing slide holds its own lock while it
    // takes the stage's); empty when slides are off. StartSlide runs it under the stage lock, or without one jumps
    // to the margin and completes at once.
    std::shared_ptr<libzarn::CTween> MakeSlide(const CKtvVariant& margin, const TKtvString<char>& strTransition,
                                               bool bShown, uint64_t uSerial);
    void StartSlide(const std::shared_ptr<libzarn::CTween>& spTween, const CKtvVariant& margin, bool bShown);
    void ArmTimer(long long nMs);
    void SetHiddenMargin();
    TKtvString<char> Localized(const char* pszPattern, int nId) const;

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    std::atomic<bool> m_bVisible{false};
    TKtvString<char> m_strLocationScope;
    std::atomic<bool> m_bShowInProgress{false};
    bool m_bWaitingForRenderFrame = false;
    // The front record is on screen (appearing, shown or sliding out) and is removed when it closes.
    bool m_bFrontTaken = false;
    bool m_bClosing = false;
    CKtvVariant m_varClickAction;
    bool m_bPlaySound = true;
    long long m_nMoveAnimationTime = 500;
    long long m_nPopupVisibilityTime = 5000;
    std::atomic<int64_t> m_nCurrentNotificationId{0};
    int64_t m_nShownTimestamp = 0;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pSet = nullptr;
    mutable std::mutex m_mutexQueue;
    std::deque<SSystemNotificationData> m_dequeNotifications;
    // Guarded by the queue's mutex: where a wake-up is posted (the container) and whether one is on its way.
    std::weak_ptr<libzarn::IDisplayObject> m_wpWakeTarget;
    bool m_bQueueWakePending = false;
    // Each appearing or disappearing step carries the serial of its toast; an older one is ignored.
    uint64_t m_uSerial = 0;
    std::shared_ptr<libzarn::CEventListener> m_spRenderFrameStartListener;
    std::shared_ptr<libzarn::CEventListener> m_spRenderFrameFinishListener;
    std::shared_ptr<libzarn::CTween> m_spTween;
    std::shared_ptr<libzarn::IJuggler> m_spJuggler;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBServerNotificationHelperTable* m_pServerNotificationHelperTable = nullptr;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
