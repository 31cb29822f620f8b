#pragma once
// The casino games service: the casino games offered to the logged-in player with their categories, order and
// free spins, and the launch of a game within the open-games limits. Looked up by interface id; any thread.

#include <cstdint>
#include <utility>
#include <vector>

#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerCIPService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "b5ec1ed9-9636-4593-99e5-091b3112fa04";

    // What the service knows of one game.
    struct SGameData {
        TKtvString<char> m_strGameId;
        TKtvString<char> m_strFullName;
        // False: a native game, played in the game module registered under its id.
        bool m_bWebGame = true;
        bool m_bKeepAspectRatio = false;
        CKtvVariant m_varResolutions;
        // Normally a vector of [category name, order] pairs, as the server sent it.
        CKtvVariant m_varTags;
        TKtvString<char> m_strOrientation;
        uint32_t m_nFreeSpinsCount = 0;
        bool m_bNew = false;
    };
    // One game of a category's list: its id first, then its name.
    using SGameEntry = std::pair<TKtvString<char>, TKtvString<char>>;

    ~IKtvPokerCIPService() override = default;

    virtual bool IsAvailable() = 0;
    // Brings an open game's window to the front or opens the game; true when the game is shown.
    virtual bool LaunchGame(const TKtvString<char>& strGameId) = 0;
    // The distinct categories in byte order; false (out unchanged) while not started, else whether any exist.
    virtual bool GetGamesCategoriesList(std::vector<TKtvString<char>>& out) = 0;
    // The category's games in the category's order (out cleared first); false, out unchanged, while not started
    // or for an empty category.
    virtual bool GetShortGamesListByCategoryOrdered(const TKtvString<char>& strCategory,
                                                    std::vector<SGameEntry>& out) = 0;
    // As above with whole records, appended to out.
    virtual bool GetGamesListByCategoryOrdered(const TKtvString<char>& strCategory, std::vector<SGameData>& out) = 0;
    // False while the player holds no free spins at all or for an unknown game.
    virtual bool GetFreespinsCount(const TKtvString<char>& strGameId, uint32_t& count) = 0;
    virtual bool IsGameNew(const TKtvString<char>& strGameId) = 0;
    // True and a copy of the game's record (taken under the service's lock) when the service knows the game.
    virtual bool GetGameData(const TKtvString<char>& strGameId, SGameData& out) = 0;
    // The free spins held over all casino games.
    virtual uint32_t GetOverallFreeSpinsCount() = 0;
    // Casino game modules this service opened that are not yet destroyed.
    virtual size_t GetActiveGamesCount() = 0;

    // The category's short list as a value (empty when the service has none).
    std::vector<SGameEntry> GetShortGamesListByCategoryOrdered(const TKtvString<char>& strCategory)
    {
        std::vector<SGameEntry> vec;
        GetShortGamesListByCategoryOrdered(strCategory, vec);
        return vec;
    }
};

} // namespace ktvpokerlib
