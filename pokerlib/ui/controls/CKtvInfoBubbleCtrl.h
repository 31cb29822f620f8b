#pragma once
// One explanatory bubble shown beside one of its registered targets, on a click or on hover (optionally after a
// tooltip delay); mirrored or rotated to the pointer direction the target asks for and placed overlapping part of
// it. Targets are held weakly; message handling, registration and showing run under the stage lock.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IAnimateable;
class IEvent;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvInfoBubbleCtrl : public libzarn::IWindowMessageCallback,
                           public IKtvAppCommonUIView,
                           public libzarn::CEventDispatcher {
public:
    // Dispatched on the control (not bubbling) with a SUserDefinedTextRequest as user data; the owner fills it.
    static constexpr const char* EVENT_REQUEST_USERDEFINED_TEXT = "ktvinfobubblectrl_event_requestUserDefineText";
    // The control's own: the tooltip delay ran out, posted to the target so that the bubble opens on the message
    // thread.
    static constexpr int ZRM_KTVPOKERLIB_INFO_BUBBLE_TOOLTIP_DUE = 119112;
    static constexpr int DEFAULT_TOOLTIP_DELAY = 2000;
    // Alignment flags of the pointer direction and the text; layout gravity values.
    static constexpr int ALIGN_LEFT = 0x02;
    static constexpr int ALIGN_TOP = 0x04;
    static constexpr int ALIGN_HCENTER = 0x08;
    static constexpr int ALIGN_RIGHT = 0x10;
    static constexpr int ALIGN_BOTTOM = 0x20;
    static constexpr int ALIGN_VCENTER = 0x40;
    static constexpr int DEFAULT_HOT_POINT = ALIGN_LEFT | ALIGN_VCENTER;
    static constexpr int GRAVITY_LEFT = 0x03;
    static constexpr int GRAVITY_RIGHT = 0x05;
    static constexpr int GRAVITY_TOP = 0x30;
    static constexpr int GRAVITY_BOTTOM = 0x50;
    static constexpr float DEFAULT_OVERLAPPED_PART = 0.3f;

    struct SUserDefinedTextRequest {
        int nTextId = 0;
        const CKtvVariant* pParams = nullptr;
        TKtvString<char> strText;
    };

    CKtvInfoBubbleCtrl();
    ~CKtvInfoBubbleCtrl() override;
    CKtvInfoBubbleCtrl(const CKtvInfoBubbleCtrl&) = delete;
    CKtvInfoBubbleCtrl& operator=(const CKtvInfoBubbleCtrl&) = delete;

    // The container must be on a stage and have an id; nothing is bound yet.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override;
    bool Show(bool bShow) override;
    // Closes an open bubble.
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // Records the stage and forgets the parent owner object: the owner sets it and its targets again.
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Only while active: presses, clicks, pointer enter and leave. Handled clicks answer 1 (opened), 2 (closed
    // by the target) or 3 (closed by the bubble), so that the module goes on offering them.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;

    // Activating closes an open bubble and takes the hover mode; deactivating only stops message handling.
    virtual void ActivateControl(bool bActive, bool bHoverMode);
    // Stores or replaces (by the live object) a touchable target's parameters.
    virtual bool AddTargetObject(libzarn::IDisplayObject* pTarget, const CKtvVariant& params);
    virtual bool AddTargetObject(libzarn::IDisplayObject* pTarget, CKtvVariant* pParams);
    virtual void SetParentOwnerObject(libzarn::IDisplayObject* pObject);

    // An array registers a list; a map its "all" list, then its "landscape" or "portrait" list.
    static void RegisterInfoBubbleTargetObjects(CKtvInfoBubbleCtrl* pCtrl, libzarn::IDisplayObject* pScope,
                                                const CKtvVariant& config);
    // Each element's "id" looked up inside the scope, registered with its "params"; others are skipped.
    static void RegisterInfoBubbleTargetObjectsByList(CKtvInfoBubbleCtrl* pCtrl, const CKtvVariant& list,
                                                      libzarn::IDisplayObject* pScope);

    // For owners and tests.
    bool IsActive() const;
    bool IsPlacing() const;
    bool IsTooltipPending() const;
    std::shared_ptr<libzarn::IDisplayObject> GetCurrentTarget() const;

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void ReposBubbleToTargetObject(libzarn::IDisplayObject* pTarget);
    virtual void ResetBubbleObjectsToInitialState();
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    // The juggler the tooltip delay runs on: the stage window's.
    virtual libzarn::IJuggler* GetTooltipJuggler() const;

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpBackground;
        std::weak_ptr<libzarn::IDisplayObject> wpTextField;
        int nHotPoint = DEFAULT_HOT_POINT;
        float fOverlappedPart = DEFAULT_OVERLAPPED_PART;
        bool bCloseOnClick = false;
        bool bCloseOnTargetNextClick = false;
        bool bRotateOnHorizontal = false;
        bool bRotateOnVertical = false;
        float fAlpha = 1.0f;
        bool bFlipU = false;
        bool bFlipV = false;
        bool bRotateCW = false;
        bool bRotateCCW = false;
        int nTextAlign = DEFAULT_HOT_POINT;
        CKtvVariant textFieldProps;
        libzarn::CLayoutParams containerParams;
        libzarn::CLayoutParams textParams;
    };
    struct STarget {
        std::weak_ptr<libzarn::IDisplayObject> wpObject;
        CKtvVariant params;
    };
    struct SLifeline {
        std::mutex mutex;
        CKtvInfoBubbleCtrl* pCtrl = nullptr;
    };
    // One placement: what the layout passes need.
    struct SPlacement {
        std::weak_ptr<libzarn::IDisplayObject> wpTarget;
        int nHotPoint = DEFAULT_HOT_POINT;
        float fOverlappedPart = DEFAULT_OVERLAPPED_PART;
    };

    STarget* FindTarget(const libzarn::IDisplayObject* pObject);
    bool IsCurrentTarget(const libzarn::IDisplayObject* pObject) const;
    bool IsBubbleObject(const libzarn::IDisplayObject* pObject) const;
    int OnClick(libzarn::IDisplayObject* pTarget);
    int OnPointerOver(libzarn::IDisplayObject* pTarget);
    void ScheduleTooltip(libzarn::IDisplayObject* pTarget);
    void CancelTooltip();
    void FillText(__SDisplayObjectsSet__& set);
    void CloseLocked();
    void ReadConfig(const CKtvVariant& tag, __SDisplayObjectsSet__& set);
    void AdaptHorizontally(__SDisplayObjectsSet__& set, int nTextAlign, const CKtvVariant& props);
    void AdaptVertically(__SDisplayObjectsSet__& set, int nHotPoint, int nTextAlign, const CKtvVariant& props);
    void OnLayoutPass();
    void Place(const SPlacement& placement, libzarn::IDisplayObject* pContainer);
    void DropPlacementListener();
    std::shared_ptr<libzarn::CEventListener> MakeListener(const char* pszEvent,
                                                          void (CKtvInfoBubbleCtrl::*pfn)(libzarn::IEvent*));
    void OnPlacementEvent(libzarn::IEvent* pEvent);

    bool m_bVisible = false;
    std::atomic<bool> m_bActive{false};
    TKtvString<char> m_strContainerId;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    std::weak_ptr<libzarn::IDisplayObject> m_wpParentOwnerObject;
    int m_nTooltipDelay = DEFAULT_TOOLTIP_DELAY;
    bool m_bHoverMode = true;
    std::vector<STarget> m_vecTargets;
    std::weak_ptr<libzarn::IDisplayObject> m_wpCurrentTarget;
    CKtvVariant m_varCurrentTargetParams;
    bool m_bHasCurrentTarget = false;
    std::shared_ptr<libzarn::IAnimateable> m_spDelayedShow;
    std::weak_ptr<libzarn::IDisplayObject> m_wpTooltipTarget;
    std::shared_ptr<libzarn::CEventListener> m_spRepositionListener;
    SPlacement m_placement;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    libzarn::IStage* m_pResizeStage = nullptr;
    int m_nRepositionPass = 0;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
