#pragma once
// Cash-game tickets by id under one recursive lock, in a vector sorted by id (the lobby walks them once per game);
// each stored ticket keeps its restriction texts beside it so the filter compares texts without map look-ups.

#include <vector>
#include <mutex>

#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"

namespace ktvpokerlib {

class CKtvPokerDBCashGamesTicketsTable : public IKtvPokerDBCashGamesTicketsTable {
public:
    bool IsTicketsDataReceived() override;
    bool GetTicketById(uint32_t uId, CCashGameTicketDBTableRecord& out) override;
    bool GetValidTicketsOverallData(int& nCount, int64_t& llAmount) override;
    int GetValidTicketsCountByFilter(int64_t llBuyIn, const TKtvString<char>& strGame,
                                     const TKtvString<char>& strVariant, bool bActiveOnly) override;
    int GetValidTicketsCountByFilter(int64_t llBuyIn, const CKtvVariant& filter) override;
    bool GetTicketsListByGameFilter(std::vector<CCashGameTicketDBTableRecord>& out, int64_t llBuyIn,
                                    const TKtvString<char>& strGame, const TKtvString<char>& strVariant,
                                    bool bActiveOnly) override;
    bool GetTicketsListByGameFilter(std::vector<CCashGameTicketDBTableRecord>& out, int64_t llBuyIn,
                                    const CKtvVariant& filter) override;
    void Reset() override;
    void Update(const CKtvVariant& payload, bool bIncremental) override;
    void SetBroadcastUpdateMessageId(int nId) override;
    void SetBroadcasTicketBalancetUpdateMessageId(int nId) override;

private:
    struct SEntry {
        explicit SEntry(CCashGameTicketDBTableRecord&& ticket);
        CCashGameTicketDBTableRecord record;
        bool bGame = false;
        bool bVariant = false;
        TKtvString<char> strGame;
        TKtvString<char> strVariant;
    };
    static bool Passes(const SEntry& entry, int64_t nNow, int64_t llBuyIn, const TKtvString<char>& strGame,
                       const TKtvString<char>& strVariant, bool bActiveOnly);
    template <typename Fn>
    void ForEachPassing(int64_t llBuyIn, const TKtvString<char>& strGame, const TKtvString<char>& strVariant,
                        bool bActiveOnly, Fn&& fn);
    void UpdateTickets(const CKtvVariant& list, bool bIncremental);
    void UpdateBalance(const CKtvVariant& balance);

    std::recursive_mutex m_mutex;
    // The entry of the id, or null.
    SEntry* Find(uint32_t uId);

    std::vector<SEntry> m_vecTickets;
    bool m_bReceived = false;
    int m_nUpdateId = 0;
    int m_nBalanceId = 0;
};

} // namespace ktvpokerlib
