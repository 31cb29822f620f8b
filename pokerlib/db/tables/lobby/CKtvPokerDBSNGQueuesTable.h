/*
 * Declares the table behind the sit-and-go queries. Queries share one ordered map of records, and
 * the tag filters come in as variants or as plain texts. Server messages enter through the two
 * update methods, Configure supplies the sub-variant tags, and the setters supply the message ids
 * to announce with. Records are handed out as shared pointers, so a caller can go on reading one
 * without holding this table's lock.
 */
#pragma once
// Sit-and-go queues by id under one recursive lock, taken before a record's own (never the reverse); tells the
// launch promotion about jackpot queues, on the database thread only.

#include <map>
#include <mutex>

#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBZentrixLaunchPromoTable.h"

namespace ktvpokerlib {

// The mutex member makes the table neither copyable nor movable, so share it by pointer or
// reference.
class CKtvPokerDBSNGQueuesTable : public IKtvPokerDBSNGQueuesTable {
public:
    // Without an owner (tests) the launch promotion is never told.
    explicit CKtvPokerDBSNGQueuesTable(IKtvPokerAppDB* pOwner = nullptr) : m_pOwner(pOwner) {}

    bool IsQueueByIdExist(uint32_t uId) override;
    bool IsQueuesByTagsExist(const VariantList& vecTags, const TKtvString<char>& strGameType) override;
    bool IsQueuesByTagsExist(const StringList& vecTags, const TKtvString<char>& strGameType) override;
    RecordPtr GetQueueById(uint32_t uId) override;
    RecordPtr GetQueueByBuyInValue(int64_t llBuyIn, const TKtvString<char>& strGame) override;
    std::vector<int> GetIds(const TKtvString<char>& strGameType, const TKtvString<char>& strGame, int nPlayers,
                            const VariantList& vecTags, bool bSortByBuyIn) override;
    std::vector<RecordPtr> GetFilteredGamesList(const TKtvString<char>& strGameType, const TKtvString<char>& strGame,
                                                int nPlayers) override;
    std::vector<int> GetJPSNGIds(const TKtvString<char>& strGame, const VariantList& vecTags) override;
    int GetJPSNGCountByFilter(const TKtvString<char>& strGame, const VariantList& vecTags) override;
    std::vector<TKtvString<char>> GetJPSNGGameTypes() override;
    void GetGameIdsByBuyInAndTags(std::vector<uint32_t>& out, const TKtvString<char>& strGameType, int64_t llBuyIn,
                                  const VariantList& vecTags) override;
    void GetGameIdsByBuyInAndTags(std::vector<uint32_t>& out, const TKtvString<char>& strGameType, int64_t llBuyIn,
                                  const StringList& vecTags) override;
    void GetGamesRecordsByBuyInAndTags(std::vector<RecordPtr>& out, const TKtvString<char>& strGameType,
                                       int64_t llBuyIn, const StringList& vecTags) override;
    void Reset() override;
    void Update(const CKtvVariant& payload, const TKtvString<char>& strSubTag) override;
    void UpdateBatch(const CKtvVariant& payload) override;
    void SetBroadcastSNGUpdateMessageId(int nId) override;
    void SetBroadcastJPSNGUpdateMessageId(int nId) override;
    void SetBroadcastGameRulesUpdatedMessageId(int nId) override;
    void SetBroadcastGameRemovedMessageId(int nId) override;
    void SetBroadcastSNGBatchUpdateMessageId(int nId) override;
    void SetBroadcastJPSNGBatchUpdateMessageId(int nId) override;
    bool Configure(const CKtvVariant& block) override;

    // Static, so it can reach no member of a table and needs no lock. Its result has the form that
    // a record's HasAllTags takes.
    static StringList ToStrings(const VariantList& vecTags);

private:
    // Ids of the queues passing the type, game and players filters (and the tags when given), in id order.
    std::vector<std::pair<uint32_t, RecordPtr>> Select(const TKtvString<char>& strGameType,
                                                       const TKtvString<char>& strGame, int nPlayers,
                                                       const StringList* pTags);
    void NotifyLaunchPromotion(uint32_t uId);

    // A plain pointer, null by default: destroying the table does not delete the owner, so check
    // it before use.
    IKtvPokerAppDB* m_pOwner = nullptr;
    // Starts null and the constructor does not fill it in, so having an owner does not mean that
    // this is set.
    IKtvPokerDBZentrixLaunchPromoTable* m_pLaunchPromo = nullptr;
    // Recursive, so a method holding it may call another one that locks it again on the same
    // thread.
    std::recursive_mutex m_mutex;
    // The map's key order gives the ascending id walks promised by the interface; an unordered
    // container would break them and the tie order of sorted results.
    std::map<uint32_t, RecordPtr> m_mapQueues;
    // Order matters here: a record takes the first of these tags that it carries as its
    // sub-variant.
    VariantList m_vecSubVariantTags;
    // Each of these six ids stays 0 until its setter is called.
    int m_nSNGUpdateId = 0;
    int m_nJPSNGUpdateId = 0;
    int m_nRulesId = 0;
    int m_nRemovedId = 0;
    int m_nSNGBatchId = 0;
    int m_nJPSNGBatchId = 0;
};

} // namespace ktvpokerlib
