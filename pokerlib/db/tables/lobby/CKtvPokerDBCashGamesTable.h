#pragma once
// Cash games by id: a full list replaces the table at once (readers see the old list or the new one), pool
// messages set the counts of known games. One recursive lock; readers get copies.

#include <map>
#include <mutex>

#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"

namespace ktvpokerlib {

class CKtvPokerDBCashGamesTable : public IKtvPokerDBCashGamesTable {
public:
    bool IsCashGameExist(uint32_t uId) override;
    bool GetCashGameRecord(uint32_t uId, __SCashGameDBTableRecord__& out) override;
    bool HasCashGamesRecords() override;
    RecordList GetFilteredGamesList(const CKtvVariant& filter) override;
    RecordList GetFilteredGamesList(const TKtvString<char>& strGame, const TKtvString<char>& strType,
                                    const TKtvString<char>& strVariant, uint32_t uFlags,
                                    bool bIncludeClosed) override;
    void GetFilteredGamesListByCashTicketData(const CCashGameTicketDBTableRecord& ticket, RecordList& out) override;
    void Reset() override;
    void Update(const CKtvVariant& payload) override;
    void UpdatePool(const CKtvVariant& payload) override;
    void SetBroadcastGamesListUpdateMessageId(int nId) override;
    void SetBroadcastPoolUpdateMessageId(int nId) override;
    bool IsSupportedCashGame(const __SCashGameDBTableRecord__& record) override;

private:
    std::recursive_mutex m_mutex;
    std::map<uint32_t, __SCashGameDBTableRecord__> m_mapGames;
    int m_nListId = 0;
    int m_nPoolId = 0;
};

} // namespace ktvpokerlib
