#pragma once
// The tournament rules the virtual tournament-series pages share: the order of a series' tournaments, which of them a
// player can still enter, and the texts of a tournament's start and of a promotion period in the player's zone.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
class IKtvPokerDBTournamentsDataTable;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CVirtualPromoTourList {
public:
    // UTF-8 no-break space.
    static constexpr const char* NBSP = "\xC2\xA0";
    // Dynamic activation answers: opted in, not opted in, unknown.
    static constexpr int ACTIVATION_OPTED_IN = 1;
    static constexpr int ACTIVATION_NOT_OPTED_IN = 0;
    static constexpr int ACTIVATION_UNKNOWN = 2;

    // The player's zone at a moment: its offset in seconds (a value outside a day when there is no zone setting, so
    // the formatters fall back to the stored offset) and its abbreviation (empty without a setting).
    struct SZone {
        int nOffsetSeconds = 86400;
        TKtvString<char> strAbbreviation;
    };

    // Time ascending (unsigned), then buy-in descending (signed); a missing or non-number value counts as 0; equal
    // keys keep their order.
    static void Sort(std::vector<CKtvVariant>& vecTournaments);
    // The series' tournaments of the table starting within the period (0 leaves that side open), sorted.
    static std::vector<CKtvVariant> Query(ktvpokerlib::IKtvPokerDBTournamentsDataTable& table, const CKtvVariant& tags,
                                          uint64_t ullStart, uint64_t ullEnd);
    static bool IsEndedOrCancelled(const CKtvVariant& tournament);
    // Late registration open: "registrationCloses" later than now and "entryAllowed", when present, true.
    static bool IsLateRegistrationOpen(const CKtvVariant& tournament, int64_t nNow);
    // Listed on a series page: not ended or cancelled, and not started or still open for late registration.
    static bool IsListed(const CKtvVariant& tournament, int64_t nNow);
    // An open phase-1 flight of a phased tournament.
    static bool IsOpenFlight(const CKtvVariant& tournament, int64_t nNow);
    // Phase 2: "firstPlayedLevel" present and not negative.
    static bool IsPhaseTwo(const CKtvVariant& tournament);
    // "start - tname" (the name part only with a name).
    static TKtvString<char> TournamentText(const CKtvVariant& tournament);
    // The first of the categories answering 1 gives 1; else 0 when any answered 0; else 2. Unsupported: 0.
    static int ActivationStatus(ktvpokerlib::IPromotionsHelperService* pPromotions, bool bSupported,
                                const std::vector<CKtvVariant>& vecCategories);
    static SZone ZoneAt(int64_t nTimestamp);
    // Every ordinary space of the text as a no-break space.
    static TKtvString<char> WithNoBreakSpaces(const TKtvString<char>& strText);
    // The moment with its month abbreviation in the zone's offset.
    static TKtvString<char> FormatMoment(uint64_t ullTimestamp, const SZone& zone);
    // "start NBSP [abbr NBSP]- end[NBSP abbr]".
    static TKtvString<char> PeriodText(uint64_t ullStart, uint64_t ullEnd, const SZone& zone);
    // A whole-currency prize pool of minor units, truncated; never wraps.
    static int64_t PoolInCurrencyUnits(int64_t nMinorUnits) { return nMinorUnits / 100; }
    // The decimal digits of a pool for cells numbered from the right: element 0 is the last digit. Empty for a
    // negative value.
    static std::vector<char> DigitsFromRight(int64_t nValue);
};
