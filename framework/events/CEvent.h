#pragma once
// A string-named event with a sender-chosen payload that is never owned or freed by the event.
// The dispatcher fills in the target and the current target while it delivers the event.

#include "framework/events/IEvent.h"

namespace libzarn {

class CEvent : public IEvent {
public:
    // The framework's own event names.
    static constexpr const char* EVENT_OPEN = "open";
    static constexpr const char* EVENT_CLOSE = "close";
    static constexpr const char* EVENT_RESIZE = "resize";
    static constexpr const char* EVENT_DESTROY = "destroy";
    static constexpr const char* EVENT_COMPLETE = "complete";
    static constexpr const char* EVENT_CANCELED = "canceled";
    static constexpr const char* EVENT_NEXT_FRAME = "next_frame";
    static constexpr const char* EVENT_REMOVE_FROM_JUGGLER = "remove_from_juggler";
    static constexpr const char* EVENT_ANIMATION_STOP = "animation_stop";
    static constexpr const char* EVENT_VIDEO_CONTEXT_LOST = "video_context_lost";
    static constexpr const char* EVENT_GAME_DESTROY = "game_destroy";
    static constexpr const char* EVENT_APP_PAUSE = "app_pause";
    static constexpr const char* EVENT_APP_RESUME = "app_resume";
    static constexpr const char* EVENT_APP_INVOKE = "app_invoke";
    static constexpr const char* EVENT_MOVE = "move";
    static constexpr const char* EVENT_TIMER = "timer";
    static constexpr const char* EVENT_STAGE_LAYOUT_RECALCULATED = "stagelayoutrecalculated";
    static constexpr const char* EVENT_DEVICE_ORIENTATION_CHANGED = "deviceOrientationChanged";
    static constexpr const char* EVENT_SCREEN_RESOLUTION_CHANGED = "screenResolutionChanged";
    static constexpr const char* EVENT_SOFT_KEYBOARD_SHOWN = "softKeyboardShown";

    CEvent(const TKtvString<char>& type, bool bubbles, void* userData);
    ~CEvent() override = default;

    void StopPropagation() override;
    void StopImmediatePropagation() override;
    bool IsPropagationStopped() const override;
    CEventDispatcher* GetTarget() const override;
    CEventDispatcher* GetCurrentTarget() const override;
    const TKtvString<char>& GetType() const override;
    void* GetUserData() const override;

    // Used by the dispatcher while it delivers the event: each stop flag on its own.
    bool GetBubbles() const { return m_bBubbles; }
    bool GetStopPropagationFlag() const { return m_bPropagationStopped; }
    bool GetStopImmediatePropagationFlag() const { return m_bImmediatePropagationStopped; }
    void SetTarget(CEventDispatcher* target) { m_pTarget = target; }
    void SetCurrentTarget(CEventDispatcher* target) { m_pCurrentTarget = target; }

private:
    TKtvString<char> m_strType;
    bool m_bBubbles;
    void* m_pUserData;
    bool m_bPropagationStopped = false;
    bool m_bImmediatePropagationStopped = false;
    CEventDispatcher* m_pTarget = nullptr;
    CEventDispatcher* m_pCurrentTarget = nullptr;
};

} // namespace libzarn
