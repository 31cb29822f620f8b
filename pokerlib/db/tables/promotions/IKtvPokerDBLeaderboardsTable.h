#pragma once
// The leaderboards of the player's promotions: the player's standing in each, and the full standings of those a
// view subscribed to. Polled over HTTPS while subscribed; any thread; records are copied out.

#include <cstdint>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"

namespace ktvpokerlib {

class IKtvPokerDBLeaderboardsTable : public IKtvPokerDBPromotionTable {
public:
    static constexpr const char* IID = "b4242a4e-ffa0-43fb-82c2-8405dbcdb9e3";
    static constexpr int ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED = 108706;
    // Flags of a record.
    static constexpr int32_t FLAG_DETAILS_ONLY = 1;
    static constexpr int32_t FLAG_NAMED_BY_DAILY_EVENT = 2;
    // Any table type.
    static constexpr int ANY_TABLE_TYPE = -1;

    struct SLeaderboardStandingRecord {
        int32_t m_iPosition = 0; // 1-based
        uint32_t m_uAmount = 0;
        TKtvString<char> m_strAlias;
        TKtvString<char> m_strInitials;
    };

    struct SLeaderboardStandingData {
        int32_t m_iPosition = -1; // the player's own, 0-based
        uint32_t m_uPoints = 0;
        TKtvString<char> m_strId;
        TKtvString<char> m_strName;
        TKtvString<char> m_strUnit;
        int32_t m_iListIndex = 0;
        int32_t m_iSize = -1;
        uint64_t m_ullStart = 0;
        uint64_t m_ullEnd = 0;
        uint64_t m_ullVisibleFrom = 0;
        uint64_t m_ullVisibleUntil = 0;
        int64_t m_llUpdated = 0;
        uint64_t m_ullNextUpdate = 0;
        TKtvString<char> m_strOptInCategory;
        int32_t m_iFlags = 0;
        std::vector<SLeaderboardStandingRecord> m_vecPlayers;
    };

    ~IKtvPokerDBLeaderboardsTable() override = default;

    // True when subscribed already or the list was requested (or its next request scheduled).
    virtual bool SubscribeListUpdates(const TKtvString<char>& strSubscriber) = 0;
    // True only when the last subscriber left.
    virtual bool UnsubscribeListUpdates(const TKtvString<char>& strSubscriber) = 0;
    // nCreateFlags > 0 makes a record for an unknown id with those flags.
    virtual bool SubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId, const TKtvString<char>& strSubscriber,
                                                  int nCreateFlags) = 0;
    virtual bool UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId,
                                                    const TKtvString<char>& strSubscriber) = 0;
    virtual void CancelAllSubscrriptions() = 0;
    virtual int GetActiveLeaderboardsCount(int nTableType) = 0;
    virtual bool HasActiveLeaderboards(int nTableType) = 0;
    // Copies with their standings, by list index then id: views that need one board prefer GetLeaderboardRecord.
    virtual std::vector<SLeaderboardStandingData> GetActiveLeaderboardsList(int nTableType) = 0;
    virtual bool GetLeaderboardRecord(const TKtvString<char>& strId, SLeaderboardStandingData& record) = 0;
};

} // namespace ktvpokerlib
