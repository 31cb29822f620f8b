#pragma once
// A table's nudges: small hints with an image and a text that play their container animation one after another
// from a bounded queue, run a checked click message or open a link, and move every table showing the same nudge
// on when the player dismisses it. Runs on the table window's message thread; the touch-end listener only posts.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IAnimation;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvNotificationNudgeCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW = 110295;
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOWN_PARAMS = 110296;
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_HIDDEN = 110297;
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_NEXT = 110298;
    // Private: a touch ended on the content, posted to the content with {"serial"} of the nudge then shown.
    static constexpr int ZRM_INTERNAL_CONTENT_TOUCH_END = 109978;
    // Waiting nudges; more are dropped.
    static constexpr size_t MAX_QUEUED = 16;

    CKtvNotificationNudgeCtrl() = default;
    ~CKtvNotificationNudgeCtrl() override;
    CKtvNotificationNudgeCtrl(const CKtvNotificationNudgeCtrl&) = delete;
    CKtvNotificationNudgeCtrl& operator=(const CKtvNotificationNudgeCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Only closes: Show(true) answers false.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Queues a copy of the nudge (a nudge whose "id" is shown or waiting already is dropped) and shows the control
    // when hidden; always true.
    virtual bool ShowWithParams(const CKtvVariant& nudge);

    size_t GetQueuedCount() const { return m_dequeNudges.size(); }
    const CKtvVariant& GetCurrentNudge() const { return m_varCurrentNudge; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateNudgeVisualsWithData(const CKtvVariant& nudge);
    virtual void ShowNextNudgeData();
    virtual void OnContainerClickedForDeeplink(uint64_t uSerial);

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spContainerAnimation;
        libzarn::IAnimation* pAnimation = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spContainerContent;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
        std::shared_ptr<libzarn::IDisplayObject> spImageObj;
        std::shared_ptr<libzarn::IDisplayObject> spTextObj;
    };

    void Dismiss();
    void RunClickMessage();
    bool IsQueuedOrShown(const CKtvVariant& nudge) const;
    static bool HasId(const CKtvVariant& nudge);

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    std::atomic<bool> m_bVisible{false};
    CKtvVariant m_varCurrentNudge;
    std::deque<CKtvVariant> m_dequeNudges;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pSet = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spTouchEndListener;
    int m_nSavedAnimationFrame = 0;
    // Serial of the nudge on screen (read by the touch-end listener), and the link of the one before it: a touch
    // whose click moved the control on still opens the link of the nudge that was touched.
    std::atomic<uint64_t> m_uNudgeSerial{0};
    TKtvString<char> m_strPreviousDeeplink;
    bool m_bPreviousHasDeeplink = false;
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
