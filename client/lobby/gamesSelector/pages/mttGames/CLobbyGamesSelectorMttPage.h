#pragma once
// The tournaments page of the content area (child-view type 4, page types 1 to 100): schedules, a tickets tab (type
// 3) counting tournament tickets by tags, the schedule whose static tags a message carries, and a tournament's
// lobby: its detached window when it has one, else the lobby view embedded in the page.

#include <cstdint>

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "pokerlib/app/PokerLibMessageIds.h"

class CTalvekLobbyMttSpecific;
class IDetachedSpecificMttLobbyService;

namespace ktvpokerlib {
class IKtvPokerDBTournamentTicketsTable;
}

class CLobbyGamesSelectorMttPage : public CLobbyGamesSelectorGamesPageBase {
public:
    static constexpr int VIEW_TYPE = 4;
    static constexpr int PAGE_TYPE_TICKETS = 3;
    static constexpr int PAGE_TYPE_HISTORY = 5;
    static constexpr int PAGE_TYPES_COUNT = 100;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY = 110206;
    static constexpr int ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER = 110250;
    static constexpr const char* LOBBY_VIEW_CONTAINER_ID = "mttSpecificLobbyView";

    // Looks the tournament tickets table and the detached lobbies service up.
    CLobbyGamesSelectorMttPage();
    ~CLobbyGamesSelectorMttPage() override;

    // The embedded lobby view first, then the frame; what follows never consumes.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // The embedded lobby view is told first, then the frame.
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    // The frame first, then the embedded lobby view, under the new root.
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The embedded lobby view, once, on "mttSpecificLobbyView" under the root.
    void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    int GetSupportedPageTypesCount() const override { return PAGE_TYPES_COUNT; }
    void UpdateCachedNumberOfTickets() override;

    // The tournament of a 110206 payload: "tourId" of a non-empty map, else the payload itself; 0 for none.
    static uint64_t TournamentIdOf(const CKtvVariant& payload);
    bool HasLobbyView() const { return m_pLobbyView != nullptr; }

protected:
    // The schedule page for every type but the tickets and hand-history views, which are not part of the client
    // yet (those types create nothing).
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override;

private:
    // {"tags"}: the first schedule whose static filter's tags the message carries; else {"externalFilterSetupData"}:
    // the first schedule (type 1), handed that filter.
    void SelectSchedule(const CKtvVariant& payload);
    void SelectScheduleByTags(const TagSet& setTags);
    void SelectScheduleWithFilter(const CKtvVariant& filter);
    void OpenTournamentLobby(uint64_t nTournamentId);
    bool IsPlayPageInstanceShown() const;

    // The embedded lobby view's part (CLobbyGamesSelectorMttPageLobbyView.cpp): without its container the page
    // has no view and these do nothing.
    int OfferToLobbyView(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void CreateLobbyViewSafe(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet);
    void ShowTournamentInLobbyView(uint64_t nTournamentId);
    void LobbyViewBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    void LobbyViewOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    static void ResetLobbyViewsCachedData();
    void DestroyLobbyView();

    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTickets = nullptr;
    IDetachedSpecificMttLobbyService* m_pDetachedLobbies = nullptr;
    // Owned; null while the page has no "mttSpecificLobbyView".
    CTalvekLobbyMttSpecific* m_pLobbyView = nullptr;
};
