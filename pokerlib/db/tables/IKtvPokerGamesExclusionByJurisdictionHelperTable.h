#pragma once
// Which games the user's jurisdiction excludes: answers whether a game, described by a filter value of a
// definition, is active for the user. Any thread.

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerGamesExclusionByJurisdictionHelperTable {
public:
    static constexpr const char* IID = "56370d6c-dbf7-4cc9-bcc2-761012fc9dbc";

    virtual ~IKtvPokerGamesExclusionByJurisdictionHelperTable() = default;

    // True when the game the value describes is active for the user's jurisdiction.
    virtual bool IsGameActiveByFilterValue(const CKtvVariant& filterValue) = 0;
};

} // namespace ktvpokerlib
