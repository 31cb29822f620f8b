#pragma once
// Tournament tickets by id and the queue of tickets set aside by pending joins, under one recursive lock; a full
// list replaces the tickets, a notification adds and replaces them and announces the new ones; notifications that
// come before the first list are newer than it may be, so they are kept over it.

#include <map>
#include <mutex>
#include <utility>

#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"

namespace ktvpokerlib {

class CKtvPokerDBTournamentTicketsTable : public IKtvPokerDBTournamentTicketsTable {
public:
    CKtvPokerDBTournamentTicketsTable() = default;
    ~CKtvPokerDBTournamentTicketsTable() override { Reset(); }

    bool IsTicketsDataReceived() override;
    bool GetTicketData(uint64_t nTicketId, CTournamentTicketDBTableRecord& recordOut) override;
    RecordList GetTickets(uint64_t nTournamentId, int64_t llAmount, const TagList& vecTags, bool bOnlyValid,
                          bool bExcludeQueued) override;
    int GetTicketsCount(uint64_t nTournamentId, int64_t llAmount, const TagList& vecTags, bool bOnlyValid,
                        bool bExcludeQueued, bool bAny) override;
    void AddTicketToQueue(uint64_t uTicketId, const TKtvString<char>& strInstance) override;
    void RemoveTicketFromQueue(const TKtvString<char>& strInstance) override;
    bool HasTickets() override;
    bool GetValidTicketsOverallData(int32_t& nCount, int64_t& llTotal) override;
    void GetTicketsByTags(RecordList& vecOut, const TagList& vecInclude, const TagList& vecExclude,
                          bool bOnlyValid) override;
    int GetTicketsCountByTags(const TagList& vecInclude, const TagList& vecExclude, bool bOnlyValid) override;
    void Reset() override;
    void Update(const CKtvVariant& payload, bool bNotification) override;
    void SetBroadcastUpdateMessageId(int nId) override;

private:
    // With the lock held: the tickets passing GetTickets' rules, in id order (null for counting only).
    int Select(uint64_t nTournamentId, int64_t llAmount, const TagList& vecTags, bool bOnlyValid, bool bExcludeQueued,
               bool bAny, RecordList* pOut);
    bool IsQueued(uint64_t uTicketId) const;
    // With the lock held, once the first full list is in: the notifications that came before it put back over it.
    void MergeEarlyNotifications();

    std::recursive_mutex m_mutex;
    std::map<uint32_t, CTournamentTicketDBTableRecord> m_mapTickets;
    bool m_bDataReceived = false;
    bool m_bListReceived = false;
    // The tickets notified before the first full list, as last notified.
    std::map<uint32_t, CTournamentTicketDBTableRecord> m_mapEarly;
    std::vector<std::pair<uint64_t, TKtvString<char>>> m_vecQueue;
    int m_nUpdateId = 0;
};

} // namespace ktvpokerlib
