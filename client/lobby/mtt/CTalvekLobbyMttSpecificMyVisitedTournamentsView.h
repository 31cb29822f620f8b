/*
 * Declares a view that takes window messages and is created, shown and turned through one object,
 * with its rows supplied by a list data provider. The two point at each other: the view holds the
 * provider, and the provider reads the stage and the time zone offset back from the view whenever
 * it locks its records or formats a date. Display objects are grouped in sets keyed by stage, with
 * a plain pointer to the current set.
 */
#pragma once
// The list of tournaments visited during this login beside the tournament lobby view: a row click switches the
// lobby to that tournament, the close button drops it, an empty list closes the lobby view. Lobby window thread,
// display changes under the stage lock.

#include <map>
#include <memory>
#include <string>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider;

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IListView;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvCommonDBUserSettingsTable;
class IKtvPokerDBTournamentsDataTable;
} // namespace ktvpokerlib

class CTalvekLobbyMttSpecificMyVisitedTournamentsView : public libzarn::IWindowMessageCallback,
                                                        public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int ZRM_TIMER = 275;
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY = 110206;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN = 210221;
    static constexpr int GM_KTVPOKER_MTT_LOBBY_TOURNAMENT_SET = 210224;
    static constexpr int GM_KTVPOKER_VISITED_TOURNAMENTS_EVENT = 210225;
    // Milliseconds, the unit StartTimer takes: 20 seconds here, 2 seconds for the constant below.
    static constexpr int REFRESH_MS = 20000;
    static constexpr int REFRESH_AFTER_ORIENTATION_MS = 2000;
    static constexpr const char* CONTAINER_ID = "mttMyVisitedTournamentsView";
    static constexpr const char* CLOSE_BUTTON_ID = "mttMyVisitedTournamentsViewButtonItemClose";

    // The shared pointers keep their objects alive; pListView adds no reference, so it is good for
    // use just as long as something else holds the list.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spButtonBack;
        std::shared_ptr<libzarn::IDisplayObject> spListView;
        libzarn::IListView* pListView = nullptr;
    };

    CTalvekLobbyMttSpecificMyVisitedTournamentsView();
    ~CTalvekLobbyMttSpecificMyVisitedTournamentsView() override;
    // A copy would share a provider whose back pointer still names the first view.
    CTalvekLobbyMttSpecificMyVisitedTournamentsView(const CTalvekLobbyMttSpecificMyVisitedTournamentsView&) = delete;
    CTalvekLobbyMttSpecificMyVisitedTournamentsView&
    operator=(const CTalvekLobbyMttSpecificMyVisitedTournamentsView&) = delete;

    // 0 consumed, -1 passed on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without a container on a stage with an id, or when the provider's definitions are wanting.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or when the state does not change.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void AssignObjects(libzarn::IStage* pStage);
    // Empty hook: an override has no base behaviour to preserve.
    virtual void OnTournamentDataUpdated() {}

    // Null until a stage is set. The provider asks for it at each lock, so a changed stage takes
    // effect with its next access.
    libzarn::IStage* GetStage() const { return m_pStage; }
    // Shifts the dates in the provider's status lines; 0 until an offset has been read.
    int GetTimeZoneOffset() const { return m_nTimeZoneOffset; }
    // A reference to the member itself: copy the shared_ptr to hold on to the provider beyond the
    // view's next change.
    const std::shared_ptr<CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider>& GetProvider() const
    {
        return m_spProvider;
    }
    // May be null. The caller gets no ownership and should not keep the pointer across a change of
    // stage.
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    int OnTimer();
    int OnCloseClicked(libzarn::IDisplayObject* pSender);
    int OnRowClicked(const CKtvVariant& payload);
    void OnTournamentShown(const CKtvVariant& payload);
    void ReadTimeZoneOffset();
    void SelectInList(int nRow);
    void OpenTournamentOfRow(int nRow);
    void Post(int nId, const CKtvVariant& payload = CKtvVariant());
    void AttachProvider(bool bAttach);
    void StartTimer(int nMilliseconds);

    std::string m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    int m_nTimeZoneOffset = 0;
    // Owns the sets. m_pCurrentSet is not counted as an owner, so it has to be reset before the
    // set it points at is erased.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    // The provider stores its owner as a plain pointer, so any other holder of this shared_ptr
    // must stop calling it before the view is destroyed.
    std::shared_ptr<CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider> m_spProvider;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
