#pragma once
// The casino games service as the library asks it: whether casino games run beside poker, how many are open, the
// free spins the player holds, each game's record, the short game list of a category and the launch of a game.
// Looked up by interface id; any thread.

#include <cstdint>
#include <utility>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerCIPService {
public:
    static constexpr const char* IID = "b5ec1ed9-9636-4593-99e5-091b3112fa04";

    // What the service knows of one game.
    struct SGameData {
        bool bNew = false;
        uint32_t uFreeSpinsCount = 0;
    };

    virtual ~IKtvPokerCIPService() = default;
    virtual bool IsAvailable() = 0;
    virtual int32_t GetActiveGamesCount() = 0;
    // The free spins held over all casino games.
    virtual uint32_t GetOverallFreeSpinsCount() = 0;
    // True and a copy of the game's record (taken under the service's lock) when the service knows the game.
    virtual bool GetGameData(const TKtvString<char>& strGameId, SGameData& out) = 0;
    // Brings an open game's window to the front or opens the game; false when off or the game is unknown.
    virtual bool LaunchGame(const TKtvString<char>& strGameId) = 0;
    // One game of a category's list: its id first, then its name.
    using SGameEntry = std::pair<TKtvString<char>, TKtvString<char>>;
    // The short list of a category's games in the service's order; empty when the service has none.
    virtual std::vector<SGameEntry> GetShortGamesListByCategoryOrdered(const TKtvString<char>& /*strCategory*/)
    {
        return {};
    }
};

} // namespace ktvpokerlib
