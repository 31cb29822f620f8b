#pragma once
// The lobby's cash games by id, from the server's list, with the player counts it pushes; readers get copies and
// filtered, sorted lists. Any thread.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CCashGameTicketDBTableRecord;

// One cash game, filled from a server entry of at least twelve values; copied by value everywhere.
struct __SCashGameDBTableRecord__ {
    // Bits of m_uFlags.
    static constexpr uint32_t CASH_GAME_FLAG_CLOSED = 1;
    static constexpr uint32_t CASH_GAME_FLAG_DAILY_SPECIALS = 2;
    static constexpr uint32_t CASH_GAME_FLAG_VORTAN = 4;

    __SCashGameDBTableRecord__() = default;
    __SCashGameDBTableRecord__(const __SCashGameDBTableRecord__&) = default;
    __SCashGameDBTableRecord__(__SCashGameDBTableRecord__&&) = default;
    __SCashGameDBTableRecord__& operator=(const __SCashGameDBTableRecord__&) = default;
    __SCashGameDBTableRecord__& operator=(__SCashGameDBTableRecord__&&) = default;
    virtual ~__SCashGameDBTableRecord__() = default;

    // Resets, then reads positions 0 to 11 when the entry has at least twelve values (empty otherwise).
    __SCashGameDBTableRecord__& operator=(const CKtvVariant::VariantVector& entry);
    // Every field back to 0 or empty.
    virtual void Reset();

    uint32_t m_uId = 0;
    TKtvString<char> m_strName;
    TKtvString<char> m_strVariant; // "trad", "vortan"
    TKtvString<char> m_strGame;    // "Omaha"; anything else is hold'em
    TKtvString<char> m_strType;    // "NL", "PL"
    int64_t m_llSmallBlind = 0;
    int64_t m_llBigBlind = 0;
    int64_t m_llMinBuyIn = 0;
    int64_t m_llMaxBuyIn = 0;
    uint32_t m_uExtraValue = 0;
    TKtvString<char> m_strExtraText;
    uint32_t m_uFlags = 0;
    std::array<int32_t, 4> m_arrPoolCounts{};
};

class IKtvPokerDBCashGamesTable {
public:
    static constexpr const char* IID = "8cf936ee-b8a1-4a39-acd5-c27a3cd6d828";
    using RecordList = std::vector<__SCashGameDBTableRecord__>;

    virtual ~IKtvPokerDBCashGamesTable() = default;

    virtual bool IsCashGameExist(uint32_t uId) = 0;
    // A copy of the game, pool counts included; false (out untouched) for an unknown id.
    virtual bool GetCashGameRecord(uint32_t uId, __SCashGameDBTableRecord__& out) = 0;
    virtual bool HasCashGamesRecords() = 0;
    // The filter map's "game", "type", "variant" (empty when absent), "flags" (0) and "includeClosed" (false).
    virtual RecordList GetFilteredGamesList(const CKtvVariant& filter) = 0;
    // Games whose game, type and variant equal the texts (whole strings: an empty text matches an empty field),
    // sharing a bit with flags (any when 0), open unless includeClosed; by small blind, ties in id order.
    virtual RecordList GetFilteredGamesList(const TKtvString<char>& strGame, const TKtvString<char>& strType,
                                            const TKtvString<char>& strVariant, uint32_t uFlags,
                                            bool bIncludeClosed) = 0;
    // Appends, in id order, the open games whose minimum buy-in lies in the ticket's range and that meet its
    // restrictions.
    virtual void GetFilteredGamesListByCashTicketData(const CCashGameTicketDBTableRecord& ticket,
                                                      RecordList& out) = 0;
    virtual void Reset() = 0;
    // "getcashgames": the whole list; a payload without an array under "cashgames" changes nothing.
    virtual void Update(const CKtvVariant& payload) = 0;
    // "cgupdate"/"pools": per-game player counts.
    virtual void UpdatePool(const CKtvVariant& payload) = 0;
    virtual void SetBroadcastGamesListUpdateMessageId(int nId) = 0;
    virtual void SetBroadcastPoolUpdateMessageId(int nId) = 0;
    // Asked for every parsed game of a list; a game it refuses is left out.
    virtual bool IsSupportedCashGame(const __SCashGameDBTableRecord__& record) = 0;
};

} // namespace ktvpokerlib
