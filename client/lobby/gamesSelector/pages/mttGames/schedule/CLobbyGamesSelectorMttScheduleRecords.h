#pragma once
// The schedule's record rules that need no list: the sort keys of one pass (taken with one "now"), their order per
// column, the user filter read once per pass and its test of a record, the partner links and saturating sums.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
class IKtvPokerDBTournamentTicketsTable;
}

class CLobbyGamesSelectorMttScheduleRecords {
public:
    static constexpr uint64_t SORT_TIME_ENDED = ~uint64_t(0);
    static constexpr uint64_t SORT_TIME_LATE_REG_OVER = ~uint64_t(0) - 1;
    static constexpr uint64_t SORT_TIME_PRIVATE = ~uint64_t(0) - 2;
    static constexpr int SORT_COLUMNS = 6;
    // The private keys the pass adds to its own copy of a record: whether a partner link exists.
    static constexpr const char* KEY_LINK_TWITCH = "__linkTwitch";
    static constexpr const char* KEY_LINK_PROMO = "__linkPromo";

    // What the comparison of one column reads of a record, computed once per pass.
    struct SSortKey {
        uint64_t uTime = 0;
        int64_t llBuyIn = 0;
        int64_t llPrizePool = 0;
        int64_t llRegistrationCloses = 0;
        int32_t nCount = 0;
        int32_t nDuration = 0;
        // Starts no later than now (or has no start): the leading run column 0 orders by registration end.
        bool bStartedRun = false;
        std::string strName;
    };

    // The user filter as one pass tests it.
    struct SFilter {
        bool bActive = false;
        bool bSeats = false;
        int32_t nSeats = 0;
        std::vector<std::pair<int64_t, int64_t>> vecBuyIns;
        bool bGame = false;
        TKtvString<char> strGame;
        std::vector<TKtvString<char>> vecTags;
        std::vector<TKtvString<char>> vecTagsExclude;
        std::string strName;
        // The name is made of digits only: ids are compared for equality.
        bool bNameIsNumber = false;
        uint64_t uNameNumber = 0;
        // Only digits and minus signs: an integer id's text may contain it.
        bool bNameNumberText = false;
    };

    // Where column 0's leading run of started tournaments ends in the whole list: at its first tournament that
    // starts later than now, in sort order (its key and index in the list).
    struct SRunCutoff {
        bool bAny = false;
        SSortKey key;
        uint32_t nIndex = 0;
        // Some tournament after now has a plain start time: exactly the keys not later than now lie before it.
        bool bPlain = false;
        uint64_t uNow = 0;
    };

    // Started as the tournaments table means it, at that now: running with a start before now, or on a break.
    static bool HasStarted(const CKtvVariant& record, int64_t llNow);
    // Column 0's key: ended last, then started ones whose late registration is over, then private ones, else the
    // start time (0 without one).
    static uint64_t TimeForSort(const CKtvVariant& record, int64_t llNow);
    // The key the column reads; column 1 alone fills the name.
    static SSortKey MakeSortKey(const CKtvVariant& record, int nColumn, int64_t llNow);
    // a before b in the column's order (column 5 depends on the direction); other columns keep the order.
    static bool Less(const SSortKey& a, const SSortKey& b, int nColumn, bool bAscending);
    // Found over the whole list, so that a filtered part sorted alone has the run the whole list would have.
    static SRunCutoff FindRunCutoff(const std::vector<CKtvVariant>& vecRecords, int64_t llNow);
    // One record of the whole list at that index taken into the cutoff.
    static void AccountRunCutoff(const CKtvVariant& record, uint32_t nIndex, int64_t llNow, SRunCutoff& cutoff);
    // A key at that index of the whole list sorts before the cutoff.
    static bool BeforeCutoff(const SSortKey& key, uint32_t nIndex, const SRunCutoff& cutoff);
    static bool LessByEstimatedDuration(int32_t nA, int32_t nB, bool bAscending);

    // The prize pool with the bounties (added only to an existing prize pool), saturating at the int64 ends.
    static int64_t PrizePoolWithBounties(const CKtvVariant& record);
    static int64_t SaturatingAdd(int64_t llA, int64_t llB);
    static int64_t SaturatingSub(int64_t llA, int64_t llB);

    // An empty or inactive filter for anything but a non-empty map.
    static SFilter ReadFilter(const CKtvVariant& filter);
    static bool PassesFilter(const CKtvVariant& record, const SFilter& filter,
                             ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets);
    // The "tname" criterion alone: the name contains the text, else the ids do (or equal it when it is a number).
    static bool PassesName(const CKtvVariant& record, const SFilter& filter);
    // Whether the tournament has a ticket of the player.
    static bool HasTicket(const CKtvVariant& record, ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets);

    // The "extraLinks" entry ("twitch", "promo") names a non-empty link for the partner: a map or a JSON text.
    static bool HasPartnerLink(const CKtvVariant& record, const char* pszKind, const TKtvString<char>& strPartner);
    // Stores the flag of each link given as JSON text in the record (a copy of the pass's own).
    static void ResolveLinks(CKtvVariant& record, const TKtvString<char>& strPartner);
    // The stored flag, or the link resolved now for a record the pass did not prepare.
    static bool HasLink(const CKtvVariant& record, const char* pszFlag, const char* pszKind,
                        const TKtvString<char>& strPartner);

    static bool HasTag(const CKtvVariant& record, const char* pszTag);
    static uint64_t TournamentId(const CKtvVariant& record);
};
