#pragma once
// The zone database of the time utility, compiled once from its variant form ({"timezones": zone -> periods,
// "rules": rule set -> rules}): a zone's offset and abbreviation at any moment. Malformed periods and rules are
// skipped. Immutable after Compile apart from its cache of transitions per rule set and year; any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CTimeZoneDatabase {
public:
    // One change of a rule set: the letters for the abbreviation's "%s" and the saving added to the standard offset.
    struct SRule {
        std::string strLetters;
        int32_t nSaving = 0;      // minutes
        int32_t nFirstYear = 0;
        int32_t nLastYear = 0;
        int32_t nMonth = 0;       // 0 = January
        int32_t nDay = 0;         // negative: the last given weekday of the month (with bLastWeekday)
        int32_t nWeekday = 0;     // 0 = Sunday
        int32_t nMinutes = 0;     // time of day of the change
        bool bLastWeekday = false;
        bool bOnOrAfter = false;  // with a day of 0 or more: the first given weekday on or after it
        bool bUtc = false;        // the time of day is UTC, else local standard time
    };
    // A span of a zone's history with one standard offset, ending (exclusive) at nEnd.
    struct SPeriod {
        std::string strFormat;    // abbreviation format; its one "%s" takes the rule's letters
        int nRuleSet = -1;        // index into the rule sets, -1 for none
        int32_t nStandardOffset = 0; // minutes east of UTC
        uint64_t nEnd = 0;        // Unix seconds
    };
    struct STransition {
        int64_t nMoment = 0;
        int nRule = 0;
    };

    // Null when the database lacks a "timezones" or "rules" map.
    static std::shared_ptr<const CTimeZoneDatabase> Compile(const CKtvVariant& database);

    // The zone's offset (minutes) and abbreviation at the moment. False, both outputs unchanged, for an empty or
    // unknown zone, a zone without periods, and a moment at or after the end of its last period.
    bool Lookup(std::string_view zone, int64_t nTimestamp, int32_t& nOffsetOut, TKtvString<char>& strAbbrevOut) const;

    bool HasZone(std::string_view zone) const { return m_mapZones.find(zone) != m_mapZones.end(); }
    size_t GetZoneCount() const { return m_mapZones.size(); }

    // The format with its first "%s" replaced by the letters; nothing else of it is interpreted.
    static std::string FormatAbbreviation(std::string_view format, std::string_view letters);
    // The moment of a rule's change in the year for a standard offset.
    static int64_t TransitionMoment(const SRule& rule, int64_t nYear, int32_t nStandardOffset);
    // Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12; days outside the month carry over).
    static int64_t DaysFromCivil(int64_t nYear, int64_t nMonth, int64_t nDay);
    // The calendar year of a moment (UTC).
    static int64_t YearOf(int64_t nTimestamp);

private:
    struct SZone {
        std::vector<SPeriod> vecPeriods;
        // Running maxima of the periods' ends: the first period whose end is beyond a moment is the first index
        // here beyond it, found by binary search.
        std::vector<uint64_t> vecEndMaxima;
    };
    struct SCacheKey {
        int nRuleSet;
        int32_t nStandardOffset;
        int64_t nYear;
        bool operator==(const SCacheKey&) const = default;
    };
    struct SCacheKeyHash {
        size_t operator()(const SCacheKey& key) const noexcept;
    };
    using Transitions = std::vector<STransition>;

    // The sorted transitions of the rule set for the years before, of and after the year.
    std::shared_ptr<const Transitions> GetTransitions(int nRuleSet, int32_t nStandardOffset, int64_t nYear) const;

    static constexpr size_t MAX_CACHED_YEARS = 4096;

    std::map<std::string, SZone, std::less<>> m_mapZones;
    std::vector<std::vector<SRule>> m_vecRuleSets;
    mutable std::mutex m_mtxCache;
    mutable std::unordered_map<SCacheKey, std::shared_ptr<const Transitions>, SCacheKeyHash> m_mapCache;
};

} // namespace ktvpokerlib
