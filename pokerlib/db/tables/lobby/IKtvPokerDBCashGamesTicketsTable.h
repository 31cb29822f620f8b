#pragma once
// The player's cash-game tickets by id: the list, changed and new tickets, balances; validity on the server clock
// and the ticket filter behind the lobby's per-game indicator. Any thread; readers get copies.

#include <cstdint>
#include <vector>

#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"

namespace ktvpokerlib {

class IKtvPokerDBCashGamesTicketsTable {
public:
    static constexpr const char* IID = "f9dca3c3-9c7c-47d7-95da-aa8f1c30b878";
    // Announced with a summary of each ticket an incremental update brought that the table did not hold.
    static constexpr int ZRM_KTVPOKERLIB_NEW_CASH_GAME_TICKETS = 108742;

    virtual ~IKtvPokerDBCashGamesTicketsTable() = default;

    virtual bool IsTicketsDataReceived() = 0;
    virtual bool GetTicketById(uint32_t uId, CCashGameTicketDBTableRecord& out) = 0;
    // Adds 1 and the amount per valid ticket; the outputs are not cleared first. Always true.
    virtual bool GetValidTicketsOverallData(int& nCount, int64_t& llAmount) = 0;
    virtual int GetValidTicketsCountByFilter(int64_t llBuyIn, const TKtvString<char>& strGame,
                                             const TKtvString<char>& strVariant, bool bActiveOnly) = 0;
    // The filter map's "game", "variant" (empty when absent) and "activeOnly" (true when absent).
    virtual int GetValidTicketsCountByFilter(int64_t llBuyIn, const CKtvVariant& filter) = 0;
    // Appends the tickets passing the filter, in id order. Always true.
    virtual bool GetTicketsListByGameFilter(std::vector<CCashGameTicketDBTableRecord>& out, int64_t llBuyIn,
                                            const TKtvString<char>& strGame, const TKtvString<char>& strVariant,
                                            bool bActiveOnly) = 0;
    virtual bool GetTicketsListByGameFilter(std::vector<CCashGameTicketDBTableRecord>& out, int64_t llBuyIn,
                                            const CKtvVariant& filter) = 0;
    virtual void Reset() = 0;
    // "cgtickets" (the list, or with incremental the changed and new tickets) or "cgtbalance" (one amount).
    virtual void Update(const CKtvVariant& payload, bool bIncremental) = 0;
    virtual void SetBroadcastUpdateMessageId(int nId) = 0;
    virtual void SetBroadcasTicketBalancetUpdateMessageId(int nId) = 0;
};

} // namespace ktvpokerlib
