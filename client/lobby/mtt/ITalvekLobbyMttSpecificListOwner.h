#pragma once
// What the tournament lobby's lists need of the view that owns them: the stage whose lock guards the tournament
// record the lists point into, and whether that tournament has ended ("tournamentStatus" "ENDED").

namespace libzarn {
class IStage;
}

class ITalvekLobbyMttSpecificListOwner {
public:
    virtual ~ITalvekLobbyMttSpecificListOwner() = default;

    // The view's stage, or null while it has none.
    virtual libzarn::IStage* GetListOwnerStage() = 0;
    // Asked under the stage lock.
    virtual bool IsListOwnerTournamentEnded() = 0;
};
