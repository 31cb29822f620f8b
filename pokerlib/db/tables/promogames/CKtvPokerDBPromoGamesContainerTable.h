#pragma once
// The registered promo-game table: one campaign per campaign key, created with its first server data and kept
// until a reset; announces the changed complete campaigns with 108728. Campaigns are owned shared, so one lent to
// a reader survives the reset (emptied) for as long as the reader keeps it.

#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promogames/CKtvTokensTiersPromoGameTable.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"

namespace ktvpokerlib {

class CKtvPokerDBPromoGamesContainerTable : public IKtvPokerDBPromoGamesContainerTable {
public:
    // The owner (may be null) is handed to each campaign when it is created; it is not used before.
    explicit CKtvPokerDBPromoGamesContainerTable(IKtvPokerAppDB* pOwner);
    ~CKtvPokerDBPromoGamesContainerTable() override;

    bool GetAvailableGamesIDsList(std::vector<TKtvString<char>>& vecOut) override;
    bool RequestGameDataTable(const TKtvString<char>& strKey,
                              std::shared_ptr<IKtvTokensTiersPromoGameTable>& spOut) override;
    void Reset() override;
    void Update(const CKtvVariant& payload, const TKtvString<char>& strServerId) override;
    void UpdateByGameMessage(const CKtvVariant& payload) override;

private:
    static void Announce(const std::vector<TKtvString<char>>& vecKeys);

    IKtvPokerAppDB* const m_pOwner;
    std::recursive_mutex m_mutex;
    std::map<TKtvString<char>, std::shared_ptr<CKtvTokensTiersPromoGameTable>> m_mapCampaigns;
};

} // namespace ktvpokerlib
