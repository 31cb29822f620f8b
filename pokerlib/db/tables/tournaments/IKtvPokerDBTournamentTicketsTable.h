#pragma once
// The player's tournament tickets by id, and the tickets that pending joins have set aside. Any thread; records
// handed out are copies.

#include <cstdint>
#include <vector>

#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"

namespace ktvpokerlib {

class IKtvPokerDBTournamentTicketsTable {
public:
    static constexpr const char* IID = "8a3ed1ab-c1ef-4fb7-97eb-de586ddfe844";
    // Sent with the tickets a notification brought that the table did not hold.
    static constexpr int ZRM_KTVPOKERLIB_NEW_TOURNAMENT_TICKETS = 108743;
    using RecordList = std::vector<CTournamentTicketDBTableRecord>;
    using TagList = CKtvVariant::VariantVector;

    virtual ~IKtvPokerDBTournamentTicketsTable() = default;

    virtual bool IsTicketsDataReceived() = 0;
    virtual bool GetTicketData(uint64_t nTicketId, CTournamentTicketDBTableRecord& recordOut) = 0;
    // Tickets for the tournament (0: any) and amount (negative: any) whose tags are all among the given ones,
    // soonest expiry first (ties by id).
    virtual RecordList GetTickets(uint64_t nTournamentId, int64_t llAmount, const TagList& vecTags, bool bOnlyValid,
                                  bool bExcludeQueued) = 0;
    // As GetTickets; with bAny, 1 at the first match.
    virtual int GetTicketsCount(uint64_t nTournamentId, int64_t llAmount, const TagList& vecTags, bool bOnlyValid,
                                bool bExcludeQueued, bool bAny) = 0;
    // Sets the ticket aside for the instance's join; an id the table's 32-bit records cannot hold is set aside
    // all the same, so the join that sent it still frees it.
    virtual void AddTicketToQueue(uint64_t uTicketId, const TKtvString<char>& strInstance) = 0;
    virtual void RemoveTicketFromQueue(const TKtvString<char>& strInstance) = 0;
    virtual bool HasTickets() = 0;
    // Adds the active, unexpired tickets to the count and their amounts to the total; true.
    virtual bool GetValidTicketsOverallData(int32_t& nCount, int64_t& llTotal) = 0;
    // Appends the tagged tickets whose tags are all included (when given) and none excluded.
    virtual void GetTicketsByTags(RecordList& vecOut, const TagList& vecInclude, const TagList& vecExclude,
                                  bool bOnlyValid) = 0;
    virtual int GetTicketsCountByTags(const TagList& vecInclude, const TagList& vecExclude, bool bOnlyValid) = 0;
    virtual void Reset() = 0;
    // "gettourtickets" (the full list) or a "tourticketupdate" notification (bNotification).
    virtual void Update(const CKtvVariant& payload, bool bNotification) = 0;
    virtual void SetBroadcastUpdateMessageId(int nId) = 0;
};

} // namespace ktvpokerlib
