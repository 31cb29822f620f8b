#pragma once
// A list menu that slides in from one edge of its stage by a margin tween; its items come from the definitions.
// An item click opens the item's link and/or sends its message and slides the menu out; a touch outside closes it.

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class CEventListener;
class CTween;
class IEvent;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvGenericSlideMenuDataProvider;

class CKtvGenericSlideMenu : public libzarn::IWindowMessageCallback,
                             public IKtvAppCommonUIView,
                             public IKtvOneTouchCloseLayerUIItem {
public:
    // Posted to the stage when an opening slide ends, and when a closing slide ends (empty payload).
    static constexpr int ZRM_KTVPOKERLIB_SLIDE_MENU_OPENED = 110198;
    static constexpr int ZRM_KTVPOKERLIB_SLIDE_MENU_CLOSED = 110199;
    // The menu's own: an item click handed from the render thread to the menu's message thread, posted to the
    // list view with the list's click record.
    static constexpr int ZRM_KTVPOKERLIB_SLIDE_MENU_ITEM_CLICKED = 119111;
    static constexpr int DEFAULT_SLIDE_ANIMATION_TIME = 300;

    // Sides the menu slides in from.
    enum eSide : int { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

    // Keys of the container's tag.
    static constexpr const char* KEY_ITEMS_DEF_PREFIX = "itemsDefPrefix";
    static constexpr const char* KEY_MENU_LIST_PATTERN = "menuListPattern";
    static constexpr const char* KEY_LAYOUT_MARGIN_LEFT = "layout_marginLeft";
    static constexpr const char* KEY_MARGIN_START = "marginStart";
    static constexpr const char* KEY_MARGIN_NORMAL = "marginNormal";
    static constexpr const char* KEY_MARGIN_AT = "marginAt";
    static constexpr const char* KEY_SLIDE_ANIMATION_TIME = "slideAnimationTime";

    CKtvGenericSlideMenu();
    ~CKtvGenericSlideMenu() override;
    CKtvGenericSlideMenu(const CKtvGenericSlideMenu&) = delete;
    CKtvGenericSlideMenu& operator=(const CKtvGenericSlideMenu&) = delete;

    // The container must be on a stage, have an id and carry the items prefix and the list's index path; the
    // definitions must hold the provider's item list and landscape item definition.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // The state the last finished slide reached: false while opening, true while closing.
    bool GetVisible() const override;
    // Starts the opening or closing slide; refused while a slide runs or when already in that state.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Acts on the item clicks the list's event handed over (answers 0 for them); everything else passes on.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    void CloseItemByOneTouchLayer() override;
    // True only while open with no slide running, for the container and everything inside it (list, rows).
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    virtual int GetOpenedNotificationMessageId() const;
    virtual void SetOpenedNotificationMessageId(int nId);
    virtual int GetClosedNotificationMessageId() const;
    virtual void SetClosedNotificationMessageId(int nId);

    // What the tag gave the current stage (tests and subclasses).
    bool IsSliding() const;
    int GetSide() const;
    float GetClosedMargin() const;
    float GetOpenMargin() const;
    int GetSlideAnimationTime() const;
    std::shared_ptr<CKtvGenericSlideMenuDataProvider> GetDataProvider() const;

protected:
    // The bound children of one stage and the values read from its container's tag.
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpListView;
        float fClosedMargin = 0.0f;
        float fOpenMargin = 0.0f;
        int nSide = SIDE_LEFT;
    };

    virtual std::shared_ptr<CKtvGenericSlideMenuDataProvider> CreateDataProvider();
    virtual void AssignObjects(libzarn::IStage* pStage);
    // Binds further children of the stage's container (nothing here).
    virtual void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet);
    // Refilters the items (here only the provider's own filter).
    virtual void SetupFilters();
    virtual void OnTweenComplete(const CKtvVariant& flag);
    // Runs on the render thread: hands the click over to the stage's message thread.
    virtual void OnListViewItemClickedEventHandler(libzarn::IEvent* pEvent);
    // Runs on the message thread without the stage lock, only while open with no slide running.
    virtual void OnListViewItemClicked(int nPosition);
    virtual void StartTween(bool bShow);
    // The juggler the slides run on: the stage window's.
    virtual libzarn::IJuggler* GetSlideJuggler() const;

    // Sends a framework message of an item: to every window, or to the menu's stage.
    void SendItemAction(int nActionId, bool bBroadcast, const CKtvVariant& payload) const;
    libzarn::IStage* Stage() const { return m_pStage; }
    __SDisplayObjectsSet__* CurrentSet() const { return m_records.Current(); }
    bool IsBound() const;

private:
    struct SLifeline {
        std::mutex mutex;
        CKtvGenericSlideMenu* pMenu = nullptr;
    };

    void ReadTag(const CKtvVariant& tag, __SDisplayObjectsSet__& set);
    void AttachProviderLocked(libzarn::IDevice::eDeviceOrientation eOrientation);
    void DetachProviderLocked();
    // The end of a slide as the render thread runs it: no virtual call, since the menu may be mid-destruction.
    void CompleteSlide(bool bShow, int nNotificationId);

    // Replaced on an orientation change; read by GetVisible on any thread.
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    int m_nOpenedNotificationMessageId = ZRM_KTVPOKERLIB_SLIDE_MENU_OPENED;
    int m_nClosedNotificationMessageId = ZRM_KTVPOKERLIB_SLIDE_MENU_CLOSED;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    std::shared_ptr<libzarn::CEventListener> m_spListItemClickListener;
    std::shared_ptr<CKtvGenericSlideMenuDataProvider> m_spDataProvider;
    int m_nSlideAnimationTime = DEFAULT_SLIDE_ANIMATION_TIME;
    // Read and replaced only under the stage lock: the render thread drops it when a slide ends.
    std::shared_ptr<libzarn::CTween> m_spTween;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
