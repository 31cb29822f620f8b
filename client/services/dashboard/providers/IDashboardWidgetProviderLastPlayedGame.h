#pragma once
// IDashboardWidgetProviderLastPlayedGame: what the last-played widgets ask their provider: the chosen game and
// whether it is a cash game or a sit-and-go queue.

#include <cstdint>

class IDashboardWidgetProviderLastPlayedGame {
public:
    static constexpr const char* IID = "5732f01b-7bb4-4e4c-850d-2b6650c698d2";

    virtual ~IDashboardWidgetProviderLastPlayedGame() = default;

    // The chosen cash game or queue id; 0 none.
    virtual uint32_t GetGameId() = 0;
    virtual bool IsCashGame() const = 0;
};
