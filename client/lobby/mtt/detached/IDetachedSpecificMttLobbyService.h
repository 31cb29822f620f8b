#pragma once
// The service that shows tournament lobbies in windows of their own, one window per tournament: whether a
// tournament has one, and opening it (or bringing the open one forward). Looked up by its id; it may be absent.

#include <cstdint>

#include "pokerlib/services/IKtvPokerLibService.h"

class IDetachedSpecificMttLobbyService : public ktvpokerlib::IKtvPokerLibService {
public:
    static constexpr const char* IID = "c071a1f4-b164-49a3-9dbb-e59d7ccec030";

    ~IDetachedSpecificMttLobbyService() override = default;

    // Opens the tournament's window, or brings it forward when it is open; false when none could be opened.
    virtual bool OpenTournamentView(uint64_t nTournamentId) = 0;
    // Whether a window shows the tournament.
    virtual bool IsTournamentViewOpened(uint64_t nTournamentId) = 0;
};
