#pragma once
// The lobby's sit-and-go queues, ordinary and jackpot ("JPSNG"), one shared record per queue id; queries by type,
// game, players, tags and buy-in. Any thread; a record handed out stays valid after its queue is removed.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"

namespace ktvpokerlib {

class IKtvPokerDBSNGQueuesTable {
public:
    static constexpr const char* IID = "eb89de93-9c4e-499e-b195-29687f617f09";
    using RecordPtr = std::shared_ptr<CKtvPokerSNGQueueRecord>;
    using VariantList = std::vector<std::shared_ptr<CKtvVariant>>;
    using StringList = std::vector<TKtvString<char>>;

    virtual ~IKtvPokerDBSNGQueuesTable() = default;

    // Walks go in ascending queue id; a queue carries all tags when each given text is one of its tags; an empty
    // text filter does not filter.
    virtual bool IsQueueByIdExist(uint32_t uId) = 0;
    virtual bool IsQueuesByTagsExist(const VariantList& vecTags, const TKtvString<char>& strGameType) = 0;
    virtual bool IsQueuesByTagsExist(const StringList& vecTags, const TKtvString<char>& strGameType) = 0;
    virtual RecordPtr GetQueueById(uint32_t uId) = 0;
    // The first jackpot queue of the game (any when empty) with the buy-in.
    virtual RecordPtr GetQueueByBuyInValue(int64_t llBuyIn, const TKtvString<char>& strGame) = 0;
    // Players filter when above 0; sorted by buy-in (ties in id order) or in id order.
    virtual std::vector<int> GetIds(const TKtvString<char>& strGameType, const TKtvString<char>& strGame,
                                    int nPlayers, const VariantList& vecTags, bool bSortByBuyIn) = 0;
    virtual std::vector<RecordPtr> GetFilteredGamesList(const TKtvString<char>& strGameType,
                                                        const TKtvString<char>& strGame, int nPlayers) = 0;
    virtual std::vector<int> GetJPSNGIds(const TKtvString<char>& strGame, const VariantList& vecTags) = 0;
    virtual int GetJPSNGCountByFilter(const TKtvString<char>& strGame, const VariantList& vecTags) = 0;
    // Distinct games of the jackpot queues in order of first appearance.
    virtual std::vector<TKtvString<char>> GetJPSNGGameTypes() = 0;
    // Appends the queues of exactly this game type and buy-in carrying all (at least one) tags, then sorts out.
    virtual void GetGameIdsByBuyInAndTags(std::vector<uint32_t>& out, const TKtvString<char>& strGameType,
                                          int64_t llBuyIn, const VariantList& vecTags) = 0;
    virtual void GetGameIdsByBuyInAndTags(std::vector<uint32_t>& out, const TKtvString<char>& strGameType,
                                          int64_t llBuyIn, const StringList& vecTags) = 0;
    // Appends in id order; buy-in 0 takes any; no tags appends nothing.
    virtual void GetGamesRecordsByBuyInAndTags(std::vector<RecordPtr>& out, const TKtvString<char>& strGameType,
                                               int64_t llBuyIn, const StringList& vecTags) = 0;
    // Drops every queue; the sub-variant tags stay.
    virtual void Reset() = 0;
    // "sngupdate" with its sub-tag: one queue changed, its rules changed ("rules") or it went ("removed").
    virtual void Update(const CKtvVariant& payload, const TKtvString<char>& strSubTag) = 0;
    // "getsngs" / "getjpsngs": adds and changes the listed queues.
    virtual void UpdateBatch(const CKtvVariant& payload) = 0;
    virtual void SetBroadcastSNGUpdateMessageId(int nId) = 0;
    virtual void SetBroadcastJPSNGUpdateMessageId(int nId) = 0;
    virtual void SetBroadcastGameRulesUpdatedMessageId(int nId) = 0;
    virtual void SetBroadcastGameRemovedMessageId(int nId) = 0;
    virtual void SetBroadcastSNGBatchUpdateMessageId(int nId) = 0;
    virtual void SetBroadcastJPSNGBatchUpdateMessageId(int nId) = 0;
    // The "sngQueues" block: "zentrixSubVariantsTags". Always true.
    virtual bool Configure(const CKtvVariant& block) = 0;
};

} // namespace ktvpokerlib
