#pragma once
// The client's one notion of "now" and of the player's zone: server time (machine clock plus the offset Sync sets
// at login), the player's zone from the compact zone database and the user settings, and the time texts. Static
// operations only; any thread. The zone (name, offset, abbreviation) is one snapshot, swapped whole.

#include <cstdint>
#include <ctime>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CDateTimeUtil {
public:
    static constexpr const char* DEFAULT_TIME_ZONE = "Europe/Berlin";
    static constexpr int32_t DEFAULT_TIME_ZONE_OFFSET = 60;
    static constexpr const char* DEFAULT_TIME_ZONE_ABBREVIATION = "CET";
    // strftime's buffer; a longer result gives an empty text.
    static constexpr size_t FORMAT_BUFFER_SIZE = 80;

    // The current zone as one value.
    struct SZoneSnapshot {
        TKtvString<char> strName;
        int32_t nOffset = 0; // minutes east of UTC, now
        TKtvString<char> strAbbreviation;
    };

    // Server time minus machine time (kept in 32 bits, saturated), then the zone from the settings, stored.
    static void Sync(int64_t nServerTime);
    static int32_t GetServerTimeOffset();
    // Server time now, Unix seconds.
    static int64_t GetTime();
    static int64_t GetTimestamp() { return GetTime(); }
    static int64_t GetTimeLeftTo(int64_t nTimestamp) { return nTimestamp - GetTime(); }

    // Takes the zone database {"timezones", "rules"}; false, the previous tables kept, when either is missing.
    static bool InitializeTimeZoneDB(const CKtvVariant& database);
    // The zone named by the setting "timeZone", evaluated now; with store, a changed offset or abbreviation is
    // written back to existing settings. True only when settings were handed a change.
    static bool UpdateTimeZoneDataBySettings(bool bStore);
    // True only when the zone changed and was stored in the settings.
    static bool SetTimeZone(const TKtvString<char>& strName, bool bStore);
    // The zone's offset and abbreviation at the moment; false (outputs unchanged) for an unknown or empty zone, a
    // zone without periods and a moment beyond its last period.
    static bool GetTimeZoneDataByTimestamp(const TKtvString<char>& strZone, int64_t nTimestamp, int32_t& nOffsetOut,
                                           TKtvString<char>& strAbbrevOut);
    static SZoneSnapshot GetCurrentZone();

    // strftime of the moment, in UTC or in the player's zone (its offset now, or at the moment with bZoneAtTimestamp),
    // optionally followed by a no-break space and the zone's abbreviation now. Moments before 1970 format as 1970.
    static TKtvString<char> FormatTimestamp(int64_t nTimestamp, const char* pszFormat, bool bApplyZone,
                                            bool bAppendAbbreviation, bool bZoneAtTimestamp);
    static TKtvString<char> GetLocalTimeString(const char* pszFormat, bool bAppendAbbreviation);
    static TKtvString<char> GetServerTimeString(const char* pszFormat);
    // A duration as a clock ("1:02:05", "01:05") or in units ("3 days", "1d 1h", "1h 0min", "0min").
    static TKtvString<char> FormatTimeLeft(int64_t nSeconds, bool bClock, bool bShortClock);
    // The time left until the moment; empty when it is not in the future.
    static TKtvString<char> FormatTimeLeftTo(int64_t nTimestamp, bool bClock);

    // "year-month-day" with the time of day, as UTC (timegm) or machine local time (mktime); a text that is not
    // three parts keeps year, month and day 0 (31 December 1899).
    static int64_t ConvertDBDateInStringToUnixTime(const TKtvString<char>& strDate, int nHour, int nMinute,
                                                   int nSecond, bool bUtc);
    static int64_t ConvertDBDateInStringToPokerTimestamp(const TKtvString<char>& strDate, int nHour, int nMinute,
                                                         int nSecond, bool bUtc)
    {
        return ConvertDBDateInStringToUnixTime(strDate, nHour, nMinute, nSecond, bUtc);
    }
    // The UTC calendar fields of the moment (all zero when they cannot be represented).
    static void ConvertTimestampToGMTimeInfo(int64_t nTimestamp, struct tm& out);
    static int GetTodayDayOfTheWeek() { return GetDayOfTheWeek(0); }
    // 0 = Sunday, in UTC; 0 as the moment means server time now.
    static int GetDayOfTheWeek(int64_t nTimestamp);
    static int64_t GetDayStartValue(int64_t nTimestamp);
    static int64_t GetDayEndValue(int64_t nTimestamp);
    // Whether the user settings table can be reached now (looked up on every use, never kept).
    static bool ObtainDBSettingsTable();

    // Freezes server time at the moment (tests that need exact seconds); 0 lets the clock run again.
    static void SetFixedTime(int64_t nServerTime);
    // Back to the initial state: no frozen time, no offset, no zone tables, the default zone.
    static void Reset();

    CDateTimeUtil() = delete;
};

} // namespace ktvpokerlib
