#pragma once
// The lobby's notifications list: slides down over the lobby (200 ms), asks the server for the list once per
// opening and acknowledges each unread notification once per opening; a chosen row with an action runs it and
// closes the popup, as do the header and a press outside. Runs on the lobby window's message thread; the slide ends
// on the render thread, under the stage lock.

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTween;
class IJuggler;
class IListView;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerNotificationsListPopupListDataProvider;
class IKtvPokerAppDB;
class IKtvPokerDBNotificationsListTable;

class CKtvPokerNotificationsListPopup : public libzarn::IWindowMessageCallback,
                                        public IKtvAppCommonUIView,
                                        public IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_UPDATED = 108709;
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_SHOWN = 110235;
    static constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_POPUP_HIDDEN = 110236;
    static constexpr int DEFAULT_MESSAGES_PER_REQUEST = 20;
    static constexpr int ANIMATION_TIME = 200;

    CKtvPokerNotificationsListPopup();
    ~CKtvPokerNotificationsListPopup() override;
    CKtvPokerNotificationsListPopup(const CKtvPokerNotificationsListPopup&) = delete;
    CKtvPokerNotificationsListPopup& operator=(const CKtvPokerNotificationsListPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    // The container must be on a stage, have an id and carry "itemsDefPrefix"; the definitions must hold the rows'
    // landscape definition under that prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // The state the last finished slide reached.
    bool GetVisible() const override { return m_bVisible; }
    // Refused while a slide runs (a second request of the same opening sends nothing again) and when unchanged.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    // True only while open, for the container, the header and the list view.
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void OnTweenComplete(const CKtvVariant& state);
    // False without "notisAction"; else runs the action (accepted ids only) and answers true.
    virtual bool HandleNotificationAction(const CKtvVariant& tag);

    // The juggler the slides run on; without one, the stage window's.
    void SetJuggler(const std::shared_ptr<libzarn::IJuggler>& spJuggler) { m_spJuggler = spJuggler; }
    libzarn::IStage* GetStage() const { return m_pStage; }
    bool IsSliding() const;
    bool GetRequestServerList() const { return m_bRequestServerList; }
    int GetMessagesPerRequest() const { return m_nMessagesPerRequest; }
    std::shared_ptr<CKtvPokerNotificationsListPopupListDataProvider> GetDataProvider() const
    {
        return m_spListDataProvider;
    }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spHeaderContainer;
        std::shared_ptr<libzarn::IDisplayObject> spListView;
    };
    struct SLifeline {
        std::mutex mutex;
        CKtvPokerNotificationsListPopup* pPopup = nullptr;
    };

    libzarn::IListView* ListView() const;
    std::shared_ptr<libzarn::CTween> MakeTween(bool bShow);
    void FinishRunningSlideLocked();
    void SetContainerMargin(float fMargin);
    // Acknowledges the unread notifications not yet acknowledged in this opening.
    void AcknowledgeUnread();
    int OnTargetedMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data);
    void OnItemChosen();

    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    TKtvString<char> m_strContainerId;
    std::atomic<bool> m_bVisible{false};
    bool m_bRequestServerList = true;
    int m_nMessagesPerRequest = DEFAULT_MESSAGES_PER_REQUEST;
    int m_nAnimationTime = ANIMATION_TIME;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    SDisplayObjectsSet* m_pSet = nullptr;
    // Read and replaced only under the stage lock.
    std::shared_ptr<libzarn::CTween> m_spTween;
    std::shared_ptr<libzarn::IJuggler> m_spJuggler;
    std::shared_ptr<CKtvPokerNotificationsListPopupListDataProvider> m_spListDataProvider;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBNotificationsListTable* m_pNotificationsListTable = nullptr;
    int m_nSavedTopItemPosition = -1;
    // Ids acknowledged since the last opening began (message thread only).
    std::set<int> m_setAcknowledged;
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
