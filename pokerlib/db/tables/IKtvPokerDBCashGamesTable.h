#pragma once
// The cash-game list as the library reads it: the games matching a game, type and variant with given flags, and
// one game by id. Any thread; the records handed out are shared and not changed afterwards.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

// One cash game of the list (the fields the library reads).
struct __SCashGameDBTableRecord__ {
    // Bit value of the flags word that marks a game of the levelled variant.
    static constexpr uint32_t FLAG_VORTAN = 4;

    uint64_t nId = 0;
    TKtvString<char> strGame;    // "Texas", "Omaha"
    TKtvString<char> strType;    // betting structure, "NL", "PL"
    TKtvString<char> strVariant; // "vortan" for the levelled variant
    uint32_t nFlags = 0;
};

class IKtvPokerDBCashGamesTable {
public:
    static constexpr const char* IID = "8cf936ee-b8a1-4a39-acd5-c27a3cd6d828";
    using RecordList = std::vector<std::shared_ptr<const __SCashGameDBTableRecord__>>;

    virtual ~IKtvPokerDBCashGamesTable() = default;

    // The games matching the texts (an empty text matches any) that carry every bit of nFlags.
    virtual RecordList GetFilteredGamesList(const TKtvString<char>& strGame, const TKtvString<char>& strType,
                                            const TKtvString<char>& strVariant, uint32_t nFlags, bool bSorted) = 0;
    // True and a copy of the game when it exists.
    virtual bool GetCashGameRecord(uint64_t nId, __SCashGameDBTableRecord__& record) = 0;
};

} // namespace ktvpokerlib
