/*
 * Keeps server time as the machine clock plus an offset, and turns moments, durations and date
 * texts into one another. The offset and the frozen time are atomics, while the zone snapshot and
 * the zone tables are shared pointers guarded by one mutex. Sync sets the offset before it
 * refreshes the zone, because the zone is evaluated at GetTime(). Zone lookups fail until
 * InitializeTimeZoneDB has stored tables. Formatting copies both pointers under the lock and works
 * without it, so a zone change meanwhile cannot mix two zones in one text.
 */
#include "pokerlib/utils/CDateTimeUtil.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CTimeZoneDatabase.h"

namespace ktvpokerlib {

namespace {

using ZonePtr = std::shared_ptr<const CDateTimeUtil::SZoneSnapshot>;
using DatabasePtr = std::shared_ptr<const CTimeZoneDatabase>;

ZonePtr DefaultZone()
{
    auto sp = std::make_shared<CDateTimeUtil::SZoneSnapshot>();
    sp->strName = CDateTimeUtil::DEFAULT_TIME_ZONE;
    sp->nOffset = CDateTimeUtil::DEFAULT_TIME_ZONE_OFFSET;
    sp->strAbbreviation = CDateTimeUtil::DEFAULT_TIME_ZONE_ABBREVIATION;
    return sp;
}

// The shared state: the server offset, the zone tables and the zone snapshot. The HTTP thread (login, settings)
// replaces the zone while render and message threads format with it, so both pointers are swapped under a lock
// and readers keep the snapshot they took.
struct SState {
    // The two time values are atomics, so GetTime never takes the mutex.
    std::atomic<int32_t> nServerTimeOffset{0};
    // A frozen server time (tests); 0 when the clock runs.
    std::atomic<int64_t> nFixedTime{0};
    std::mutex mutex;
    DatabasePtr spDatabase;
    ZonePtr spZone = DefaultZone();
};

SState& State()
{
    // Built on first use, and the language makes that initialization thread-safe.
    static SState s_state;
    return s_state;
}

// The returned pointer keeps the tables alive for the caller even if InitializeTimeZoneDB replaces
// them meanwhile.
DatabasePtr CurrentDatabase()
{
    SState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.spDatabase;
}

// Published snapshots are const and get replaced, not edited. A changed zone therefore needs a new
// object.
void StoreZone(ZonePtr spZone)
{
    SState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.spZone = std::move(spZone);
}

// The user settings table with the database that owns it, which the caller holds while using the table.
struct SSettings {
    std::shared_ptr<IKtvPokerAppDB> spDatabase;
    IKtvCommonDBUserSettingsTable* pTable = nullptr;
};

SSettings GetSettings()
{
    SSettings settings;
    settings.spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    if (settings.spDatabase)
        settings.pTable = QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*settings.spDatabase);
    return settings;
}

bool IsScalar(const CKtvVariant& value)
{
    const CKtvVariant::Type type = value.GetType();
    // Relies on the order of the enum: a type inserted between BYTE and STRING would count as
    // scalar here.
    return type >= CKtvVariant::Type::BYTE && type <= CKtvVariant::Type::STRING;
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t r = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// Days since 1970-01-01 and the day's seconds of a moment.
int64_t DaysOf(int64_t nTimestamp)
{
    // Division truncates toward zero, so a negative moment inside a day needs one day less: -1
    // gives 0 - 1 = -1, while -86400 divides evenly and stays -1.
    return nTimestamp / 86400 - ((nTimestamp % 86400 != 0 && nTimestamp < 0) ? 1 : 0);
}

// The fallback serves when there is no CBoss instance or no localizer yet.
TKtvString<char> UnitText(const char* pszLabel, const char* pszFallback)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    return pLocalizer ? pLocalizer->GetText(pszLabel, false) : TKtvString<char>(pszFallback);
}

int ParseDatePart(const TKtvString<char>& strPart)
{
    // atoi's overflow is undefined; a number beyond int is held at its end instead.
    const long long n = std::strtoll(strPart.c_str(), nullptr, 10);
    // Half the int range leaves room for the caller to subtract 1900 or 1 without overflow. Text
    // without leading digits gives 0.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

void CDateTimeUtil::Sync(int64_t nServerTime)
{
    // A server time of 1000 against a machine clock of 940 gives 60, which GetTime later adds
    // back.
    const int64_t nDifference = nServerTime - static_cast<int64_t>(std::time(nullptr));
    State().nServerTimeOffset = static_cast<int32_t>(std::clamp<int64_t>(nDifference, INT32_MIN, INT32_MAX));
    UpdateTimeZoneDataBySettings(true);
}

int32_t CDateTimeUtil::GetServerTimeOffset()
{
    return State().nServerTimeOffset.load();
}

int64_t CDateTimeUtil::GetTime()
{
    // Zero means not frozen, so moment 0 itself cannot be frozen. The value is read once, so the
    // test and the result agree, and the offset is not added to it.
    if (const int64_t nFixed = State().nFixedTime.load(std::memory_order_relaxed); nFixed != 0)
        return nFixed;
    return static_cast<int64_t>(std::time(nullptr)) + State().nServerTimeOffset.load();
}

bool CDateTimeUtil::InitializeTimeZoneDB(const CKtvVariant& database)
{
    // Compiled before the lock is taken, so readers wait only for the pointer swap. A failed
    // compile returns before the stored tables are touched.
    DatabasePtr spCompiled = CTimeZoneDatabase::Compile(database);
    if (!spCompiled)
        return false;
    SState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.spDatabase = std::move(spCompiled);
    return true;
}

bool CDateTimeUtil::GetTimeZoneDataByTimestamp(const TKtvString<char>& strZone, int64_t nTimestamp,
                                               int32_t& nOffsetOut, TKtvString<char>& strAbbrevOut)
{
    const DatabasePtr spDatabase = CurrentDatabase();
    return spDatabase && spDatabase->Lookup(strZone, nTimestamp, nOffsetOut, strAbbrevOut);
}

CDateTimeUtil::SZoneSnapshot CDateTimeUtil::GetCurrentZone()
{
    SState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return *state.spZone;
}

bool CDateTimeUtil::UpdateTimeZoneDataBySettings(bool bStore)
{
    const SSettings settings = GetSettings();
    CKtvVariant zoneName;
    // A missing table, a missing setting or one that is not a string leaves the current zone
    // alone.
    if (!settings.pTable || !settings.pTable->GetValue("timeZone", zoneName) ||
        zoneName.GetType() != CKtvVariant::Type::STRING)
        return false;
    auto spZone = std::make_shared<SZoneSnapshot>(GetCurrentZone());
    spZone->strName = zoneName.AsString();
    const bool bFound =
        GetTimeZoneDataByTimestamp(spZone->strName, GetTime(), spZone->nOffset, spZone->strAbbreviation);
    // Copied before the move, which leaves spZone empty; the comparisons below still need the
    // values.
    const SZoneSnapshot zone = *spZone;
    StoreZone(std::move(spZone));
    if (!bStore || !bFound)
        return false;

    CKtvVariant changes;
    CKtvVariant stored;
    // A setting that does not exist is not created. One of another type is rewritten, and IsScalar
    // is tested before AsInt is used on it.
    if (settings.pTable->GetValue("timeZoneOffset", stored) && (!IsScalar(stored) || stored.AsInt() != zone.nOffset))
        changes.AddToMap("timeZoneOffset", zone.nOffset);
    if (settings.pTable->GetValue("timeZoneAbbreviation", stored) &&
        (stored.GetType() != CKtvVariant::Type::STRING || stored.AsString() != zone.strAbbreviation))
        changes.AddToMap("timeZoneAbbreviation", zone.strAbbreviation);
    // Nothing differs, so nothing is written; repeated Sync calls then cause no settings update.
    if (changes.GetSize() == 0)
        return false;
    settings.pTable->UpdateSettings(changes, false);
    return true;
}

bool CDateTimeUtil::SetTimeZone(const TKtvString<char>& strName, bool bStore)
{
    SZoneSnapshot zone = GetCurrentZone();
    if (strName == zone.strName)
        return false;
    // The lookup writes into a local copy, so an unknown zone leaves the shared snapshot as it
    // was.
    if (!GetTimeZoneDataByTimestamp(strName, GetTime(), zone.nOffset, zone.strAbbreviation))
        return false;
    zone.strName = strName;
    StoreZone(std::make_shared<SZoneSnapshot>(zone));
    const SSettings settings = GetSettings();
    // The new zone is already in effect here; false says only that it was not handed to the
    // settings.
    if (!bStore || !settings.pTable)
        return false;
    CKtvVariant changes;
    changes.AddToMap("timeZone", zone.strName);
    changes.AddToMap("timeZoneOffset", zone.nOffset);
    changes.AddToMap("timeZoneAbbreviation", zone.strAbbreviation);
    settings.pTable->UpdateSettings(changes, false);
    return true;
}

TKtvString<char> CDateTimeUtil::FormatTimestamp(int64_t nTimestamp, const char* pszFormat, bool bApplyZone,
                                                bool bAppendAbbreviation, bool bZoneAtTimestamp)
{
    if (!pszFormat)
        return {};
    ZonePtr spZone;
    DatabasePtr spDatabase;
    {
        // Both pointers are taken under one lock, so the zone and the tables belong to the same
        // moment.
        SState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        spZone = state.spZone;
        spDatabase = state.spDatabase;
    }
    int64_t nOffset = 0;
    if (bApplyZone) {
        nOffset = spZone->nOffset;
        if (bZoneAtTimestamp) {
            int32_t nAtTimestamp = 0;
            TKtvString<char> strIgnored;
            // If the lookup fails, the snapshot's present offset stays in use.
            if (spDatabase && spDatabase->Lookup(spZone->strName, nTimestamp, nAtTimestamp, strIgnored))
                nOffset = nAtTimestamp;
        }
    }
    // Minutes become seconds in 64 bits: an offset of 60 adds 3600, so moment 0 formats as 01:00.
    int64_t nMoment = SaturatingAdd(nTimestamp, nOffset * 60);
    // Applied after the offset: moment 1800 in a zone at -60 becomes -1800 and formats as 00:00.
    if (nMoment <= 0)
        nMoment = 0;
    const time_t tMoment = static_cast<time_t>(nMoment);
    struct tm fields {};
    if (!gmtime_r(&tMoment, &fields))
        return {};
    char szBuffer[FORMAT_BUFFER_SIZE];
    const size_t nLength = std::strftime(szBuffer, sizeof(szBuffer), pszFormat, &fields);
    // strftime gives 0 when the text did not fit, and the buffer is then undefined.
    if (nLength == 0)
        return {};
    TKtvString<char> strResult(szBuffer, nLength);
    // Added after strftime, so the abbreviation takes no room in the fixed buffer. It depends on
    // its own flag and not on bApplyZone.
    if (bAppendAbbreviation) {
        strResult += "\xC2\xA0";
        strResult += spZone->strAbbreviation;
    }
    return strResult;
}

TKtvString<char> CDateTimeUtil::GetLocalTimeString(const char* pszFormat, bool bAppendAbbreviation)
{
    return FormatTimestamp(GetTime(), pszFormat, true, bAppendAbbreviation, false);
}

TKtvString<char> CDateTimeUtil::GetServerTimeString(const char* pszFormat)
{
    return FormatTimestamp(GetTime(), pszFormat, false, false, false);
}

// The order of the branches decides the form. From one hour up bClock wins even over days, so
// 90000 gives "25:00:00" with it and "1d 1h" without. From 30 days up the hours are dropped:
// 2595600 gives "30 days". bShortClock matters only below an hour, where 65 gives "1:05" against
// "01:05" with bClock.
TKtvString<char> CDateTimeUtil::FormatTimeLeft(int64_t nSeconds, bool bClock, bool bShortClock)
{
    const long long s = nSeconds;
    const long long nMinutes = s / 60;
    const long long nHours = s / 3600;
    const long long nDays = s / 86400;
    TKtvString<char> strText;
    if (s >= 3600 && bClock) {
        strText.Format("%lld:%02lld:%02lld", nHours, nMinutes % 60, s % 60);
    } else if (s > 2591999 || (s > 86399 && nHours % 24 == 0)) {
        strText.Format("%lld %s", nDays, UnitText("units.days", "days").c_str());
    } else if (s > 86399) {
        strText.Format("%lldd %lld%s", nDays, nHours % 24, UnitText("units.h", "h").c_str());
    } else if (s >= 3600) {
        strText.Format("%lldh %lld%s", nHours, nMinutes % 60, UnitText("units.minutesShorter", "min").c_str());
    } else if (bClock || bShortClock) {
        strText.Format(bClock ? "%02lld:%02lld" : "%lld:%02lld", nMinutes, s % 60);
    } else {
        strText.Format("%lld%s", nMinutes, UnitText("units.minutesShorter", "min").c_str());
    }
    return strText;
}

TKtvString<char> CDateTimeUtil::FormatTimeLeftTo(int64_t nTimestamp, bool bClock)
{
    // Read once, so the test and the difference use the same now.
    const int64_t nNow = GetTime();
    if (nTimestamp <= nNow)
        return {};
    return FormatTimeLeft(nTimestamp - nNow, bClock, true);
}

int64_t CDateTimeUtil::ConvertDBDateInStringToUnixTime(const TKtvString<char>& strDate, int nHour, int nMinute,
                                                       int nSecond, bool bUtc)
{
    struct tm fields {};
    std::vector<TKtvString<char>> vecParts;
    // The tm fields count years from 1900 and months from 0: "2024-03-05" becomes 124, 2 and 5.
    if (strDate.Tokenize(vecParts, '-') == 3) {
        fields.tm_year = ParseDatePart(vecParts[0]) - 1900;
        fields.tm_mon = ParseDatePart(vecParts[1]) - 1;
        fields.tm_mday = ParseDatePart(vecParts[2]);
    }
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    fields.tm_sec = nSecond;
    // Zero makes mktime read the time as standard time, even on a summer date.
    fields.tm_isdst = 0;
    // Both calls normalize fields out of range, so month 13 becomes January of the next year.
    return static_cast<int64_t>(bUtc ? timegm(&fields) : mktime(&fields));
}

void CDateTimeUtil::ConvertTimestampToGMTimeInfo(int64_t nTimestamp, struct tm& out)
{
    const time_t tMoment = static_cast<time_t>(nTimestamp);
    if (!gmtime_r(&tMoment, &out))
        out = tm{};
}

int CDateTimeUtil::GetDayOfTheWeek(int64_t nTimestamp)
{
    const int64_t nMoment = nTimestamp == 0 ? GetTime() : nTimestamp;
    // Day 0 gives 4. Days before 1970 can leave a negative remainder: day -5 gives -1, which the
    // next line turns into 6, Saturday.
    const int64_t nWeekday = (DaysOf(nMoment) + 4) % 7; // 1970-01-01 was a Thursday
    return static_cast<int>(nWeekday < 0 ? nWeekday + 7 : nWeekday);
}

int64_t CDateTimeUtil::GetDayStartValue(int64_t nTimestamp)
{
    const int64_t nDays = DaysOf(nTimestamp);
    // Near the lowest moment, the rounded-down day times 86400 would no longer fit, so the result
    // is held at INT64_MIN. Moment -1 gives -86400.
    return nDays > INT64_MIN / 86400 + 1 ? nDays * 86400 : INT64_MIN;
}

int64_t CDateTimeUtil::GetDayEndValue(int64_t nTimestamp)
{
    const int64_t nStart = GetDayStartValue(nTimestamp);
    // The end is the day's last second, not the next day's start: moment 0 gives 86399.
    return nStart > INT64_MAX - 86399 ? INT64_MAX : nStart + 86399;
}

bool CDateTimeUtil::ObtainDBSettingsTable()
{
    return GetSettings().pTable != nullptr;
}

void CDateTimeUtil::SetFixedTime(int64_t nServerTime)
{
    // Relaxed order is enough, since no other data is published through this value.
    State().nFixedTime.store(nServerTime, std::memory_order_relaxed);
}

void CDateTimeUtil::Reset()
{
    SState& state = State();
    state.nServerTimeOffset = 0;
    state.nFixedTime = 0;
    std::lock_guard<std::mutex> lock(state.mutex);
    // Threads still formatting keep the tables and zone they copied; later calls see the cleared
    // state.
    state.spDatabase.reset();
    state.spZone = DefaultZone();
}

} // namespace ktvpokerlib
