#pragma once
// The last hundred hands by id under one lock (announcements go out after it is released); a hand whose record a
// reader holds is copied before a further message is appended to it.

#include <map>
#include <mutex>
#include <utility>

#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"

namespace ktvpokerlib {

class CKtvPokerDBHandHistoryTable : public IKtvPokerDBHandHistoryTable {
public:
    // Room made for a new hand's messages at once (a hand of a full table takes a few dozen).
    static constexpr size_t RESERVED_MESSAGES = 64;

    // Reads each message's parts with one search per name, as the reference the fast reading is compared with
    // (process-wide; off by default).
    static void UsePlainReading(bool bPlain);

    CKtvPokerDBHandHistoryTable() = default;
    ~CKtvPokerDBHandHistoryTable() override { Reset(); }

    uint64_t GetNextHandId(uint64_t nHandId) override;
    uint64_t GetPreviousHandId(uint64_t nHandId) override;
    bool IsHandRecordExist(uint64_t nHandId, bool bFinishedOnly) override;
    TKtvString<char> GetTableInstance(uint64_t nHandId) override;
    uint64_t GetFirstHandIdByTableInstance(const TKtvString<char>& strInstance) override;
    uint64_t GetLastHandIdByTableInstance(const TKtvString<char>& strInstance) override;
    HistoryPtr GetHandHistoryMessageData(uint64_t nHandId) override;
    CKtvObject GetHandMessage(uint64_t nHandId, uint32_t uIndex) override;
    int32_t GetHandFlopIndex(uint64_t nHandId) override;
    int32_t GetHandTurnIndex(uint64_t nHandId) override;
    int32_t GetHandRiverIndex(uint64_t nHandId) override;
    int32_t GetHandEndIndex(uint64_t nHandId) override;
    uint32_t GetHistoryLength(uint64_t nHandId) override;
    CKtvVariant GetStoredHandIds() override;
    void OnHandMessage(const CKtvObject& message) override;
    bool AddBountyRevealMessage(uint64_t nHandId, const CKtvVariant& reveal) override;
    void Reset() override;
    void AddHandMessage(const CKtvObject& message) override;

private:
    using Entry = std::pair<TKtvString<char>, HistoryPtr>;
    // With the lock held: the hand's record, or null.
    const CHandMessageHistory* Find(uint64_t nHandId) const;
    // The record to change: a copy when a reader may hold the stored one.
    CHandMessageHistory& Writable(Entry& entry);
    // The writable record of a held hand, or null; consecutive messages of one hand skip the search.
    CHandMessageHistory* FindWritable(uint64_t nHandId);
    // With the lock held: appends the message to its hand, or starts a hand with an "init"; false when it is
    // dropped. nKind is the message's kind as read.
    bool Store(const CKtvObject& message, uint64_t nHandId, const TKtvString<char>& strInstance, int nKind);
    static void ReadExtras(const CKtvObject& message, CHandMessageHistory& record);

    std::mutex m_mutex;
    std::map<uint64_t, Entry> m_mapHands;
    // The entry of the last hand a message was added to (map entries stay put until erased), or null.
    Entry* m_pLastEntry = nullptr;
    uint64_t m_nLastEntryId = 0;
    uint64_t m_nLastHandId = 0;
};

} // namespace ktvpokerlib
