#pragma once
// The promo-game campaigns by campaign key, created as server data arrives; 108728 names the campaigns whose data
// changed and are complete. Any thread; campaigns are lent as shared owners, so a reader outlives a logout safely.

#include <memory>
#include <vector>

#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBPromoGamesContainerTable {
public:
    static constexpr const char* IID = "755541f6-3259-430e-9591-54fb7bc367a1";
    // Payload: an array of the changed campaign keys.
    static constexpr int ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED = 108728;
    // Posted by a running mini-game: {"gameId": campaign key, "data": {"tokensAvailable": [...]}}.
    static constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED = 108729;

    virtual ~IKtvPokerDBPromoGamesContainerTable() = default;

    // Appends every campaign key in key order (the vector is not emptied); whether it holds any afterwards.
    virtual bool GetAvailableGamesIDsList(std::vector<TKtvString<char>>& vecOut) = 0;
    // The campaign of the key, or false with the out value untouched. A campaign handed out stays valid for as
    // long as the reader keeps it; after a logout it answers empty values.
    virtual bool RequestGameDataTable(const TKtvString<char>& strKey,
                                      std::shared_ptr<IKtvTokensTiersPromoGameTable>& spOut) = 0;
    // Drops every campaign; nothing is broadcast.
    virtual void Reset() = 0;
    // A map of campaign key to data for the server message kind ("promoInfo", "campaignUpdate",
    // "promogameupdate").
    virtual void Update(const CKtvVariant& payload, const TKtvString<char>& strServerId) = 0;
    // A mini-game's token count change.
    virtual void UpdateByGameMessage(const CKtvVariant& payload) = 0;
};

} // namespace ktvpokerlib
