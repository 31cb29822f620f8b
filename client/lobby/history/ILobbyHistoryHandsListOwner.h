#pragma once
// What the hands list needs of the tab that owns it: the stage whose lock guards the lists, the table type the
// amounts are formatted for, and the notice that the list changed or that the web service failed.

namespace libzarn {
class IStage;
}

class ILobbyHistoryHandsListOwner {
public:
    virtual ~ILobbyHistoryHandsListOwner() = default;

    // The stage of the tab's list; null works without a lock.
    virtual libzarn::IStage* GetHandsListStage() = 0;
    // -1 all, 0 cash games, 1 multi-table tournaments, any other value sit-and-go tournaments.
    virtual int GetHandsListTableType() = 0;
    // Called on the answer's thread with the stage locked: true for a failed request, false for new content.
    virtual void OnHandsListDataUpdatedAdapterNotify(bool bError) = 0;
};
