// The daily specials' notification nudges: the schedule file, the choice of the earliest due nudge over the rest
// of the week and next Monday, the tournament filter, the firing (which may wait for the event's icon) and the
// nudge message with its click action. Codes are 64-bit, so every event id gives a positive code.

#include <algorithm>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

constexpr size_t MIN_NUDGES_FILE_NAME_LENGTH = 10;

// A value counts only if it is stored as a boolean. A number or a string under the key gives the
// default, just like a missing key.
bool Flag(const CKtvVariant& row, const char* pszKey, bool bDefault)
{
    const CKtvVariant* pValue = dbread::Find(row, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::BOOL ? pValue->AsBool() : bDefault;
}

// Returns a reference into the map, or to a shared empty string if the key is missing or holds
// another type. The reference must not outlive the map.
const TKtvString<char>& Text(const CKtvVariant& map, const char* pszKey)
{
    static const TKtvString<char> s_strNone;
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : s_strNone;
}

// The tournament that the list ordered by "time" (a missing time is 0; stable, so the one listed first among equal
// times) would show first among those starting within [ullFrom, ullTo]: the earliest, or with bLatest the latest.
// One pass, the list left as it is; null when none starts within.
const CKtvVariant* FirstByTime(const std::vector<CKtvVariant>& vecTournaments, bool bLatest, uint64_t ullFrom = 0,
                               uint64_t ullTo = std::numeric_limits<uint64_t>::max())
{
    const CKtvVariant* pFirst = nullptr;
    uint64_t ullFirst = 0;
    for (const CKtvVariant& tournament : vecTournaments) {
        const uint64_t ullTime = dbread::UInt64(dbread::Find(tournament, "time"));
        if (ullTime < ullFrom || ullTime > ullTo)
            continue;
        // Strict comparisons keep the first of equal times. For the times 300, 100, 100 the
        // earliest is the second element and the latest is the first. The result points into the
        // caller's list and is valid as long as the list is.
        if (!pFirst || (bLatest ? ullTime > ullFirst : ullTime < ullFirst)) {
            pFirst = &tournament;
            ullFirst = ullTime;
        }
    }
    return pFirst;
}

CKtvVariant TagList(const std::vector<TKtvString<char>>& vecTags)
{
    CKtvVariant::VariantVector vec;
    for (const TKtvString<char>& strTag : vecTags)
        vec.push_back(std::make_shared<CKtvVariant>(strTag));
    return CKtvVariant(std::move(vec));
}

// Adds a signed offset to an unsigned time and stops at 0 instead of wrapping: 100 with -30 gives
// 70, and 100 with -150 gives 0.
uint64_t ClampedSum(uint64_t ullBase, int64_t llOffset)
{
    if (llOffset < 0)
        return static_cast<uint64_t>(-llOffset) > ullBase ? 0 : ullBase - static_cast<uint64_t>(-llOffset);
    return ullBase + static_cast<uint64_t>(llOffset);
}

} // namespace

// Carries one search through both week passes: the inputs read once at its beginning, and the best
// nudge so far. The highest possible time lets the first valid row win, and a code of 0 means that
// none was found.
struct CDailySpecialsPromotionProvider::SNudgeCandidate {
    uint64_t ullNow = 0;
    uint64_t ullLoginTime = 0;
    uint64_t ullSessionTime = 0;
    int64_t llZoneOffset = 0;
    std::vector<int64_t> vecShown;
    uint64_t ullBestTime = std::numeric_limits<uint64_t>::max();
    int64_t llBestCode = 0;
};

// Reads the file name, extension and key from the promotion's definition and parses the schedule.
// The members are replaced only after a successful parse that yields a map, so a failed load
// leaves them as they were.
void CDailySpecialsPromotionProvider::LoadNudgesSchedule(const CKtvVariant& definition)
{
    const TKtvString<char> strName = dbread::String(dbread::Find(definition, "nudgesScheduleDefFilename"));
    // The length is checked without the extension, so a name needs at least 11 characters; a
    // shorter or missing one means there is no schedule to load.
    if (strName.size() <= MIN_NUDGES_FILE_NAME_LENGTH)
        return;
    TKtvString<char> strExtension = dbread::String(dbread::Find(definition, "nudgesScheduleBinaryDefFileExtension"));
    // The extension may be given with or without its dot: "bin" and ".bin" lead to the same file
    // name.
    if (strExtension.empty())
        strExtension = ".bin";
    else if (strExtension[0] != '.')
        strExtension = TKtvString<char>(".") + strExtension;
    TKtvString<char> strKey = dbread::String(dbread::Find(definition, "nudgesScheduleKeyName"));
    if (strKey.empty())
        strKey = "defDailySpecialsPromoNudgesSchedule";
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strName + strExtension, TKtvString<char>(), TKtvString<char>());
        CKtvObject nudges;
        parser.Parse(nudges);
        CKtvVariant schedule;
        if (nudges.GetParameter(strKey.c_str(), schedule) && schedule.GetType() == CKtvVariant::Type::MAP) {
            m_nudgesDefinition = std::move(nudges);
            m_nudgesSchedule = std::move(schedule);
        }
    } catch (const ktvdefparser::CKtvDefParserException&) {
        // No schedule: no nudge is ever scheduled.
    }
}

CKtvVariant CDailySpecialsPromotionProvider::GetNudgesSchedule()
{
    std::lock_guard lock(m_mutex);
    return m_nudgesSchedule;
}

// Packs an event and a row into one number, event * NUDGE_ROWS + row: event 7 with row 2 gives 7 *
// NUDGE_ROWS + 2. The row is first wrapped into 0 to NUDGE_ROWS - 1, so -1 becomes the last row.
// Any event id from 1 up gives a code above 0, which leaves 0 free for "none".
int64_t CDailySpecialsPromotionProvider::GetScheduledNudgeEncodedValue(int32_t nEventId, int32_t nRowIndex)
{
    const int64_t llRow = ((static_cast<int64_t>(nRowIndex) % NUDGE_ROWS) + NUDGE_ROWS) % NUDGE_ROWS;
    return static_cast<int64_t>(nEventId) * NUDGE_ROWS + llRow;
}

// Reverses the encoding by division and remainder; the row is both returned and written to its
// output. A code of 0 or less stands for no nudge, and the callers check for that themselves.
int32_t CDailySpecialsPromotionProvider::DecodeScheduledNudgeValue(int64_t llCode, int32_t& nEventIdOut,
                                                                   int32_t& nRowIndexOut)
{
    const uint64_t ullCode = static_cast<uint64_t>(llCode);
    nRowIndexOut = static_cast<int32_t>(ullCode % NUDGE_ROWS);
    nEventIdOut = static_cast<int32_t>(ullCode / NUDGE_ROWS);
    return nRowIndexOut;
}

void CDailySpecialsPromotionProvider::ClearNotificationNudges() { m_nextNudgeCall.Cancel(); }

// The setting holds minutes with the opposite sign, so -120 becomes 7200 seconds ahead. A missing
// or non-numeric setting counts as no offset.
int64_t CDailySpecialsPromotionProvider::UserZoneOffsetSeconds()
{
    CKtvVariant offset;
    if (!m_pUserSettings || !m_pUserSettings->GetValue("timeZoneOffset", offset) || !dbread::IsNumber(&offset))
        return 0;
    return -60 * dbread::Int64(&offset);
}

// The setting is a map from the start of a day, as text, to the codes shown on that day. After
// midnight the key changes and the list is empty again, which lets nudges that are shown once
// appear on the new day.
std::vector<int64_t> CDailySpecialsPromotionProvider::TodayShownCodes()
{
    std::vector<int64_t> vecCodes;
    CKtvVariant shown;
    if (!m_pUserSettings || !m_pUserSettings->GetValue(SETTINGKEY_SHOWN_DAY_NUDGES, shown))
        return vecCodes;
    const TKtvString<char> strKey = std::to_string(CDateTimeUtil::GetDayStartValue(CDateTimeUtil::GetTimestamp()));
    const CKtvVariant* pToday = dbread::Find(shown, strKey.c_str());
    if (!dbread::IsVector(pToday))
        return vecCodes;
    for (const auto& spCode : pToday->AsVector())
        if (spCode && dbread::IsNumber(spCode.get()))
            vecCodes.push_back(dbread::Int64(spCode.get()));
    return vecCodes;
}

// Adds the code to today's list unless it is already there. The saved map holds today's key alone,
// so earlier days drop out and the setting does not grow.
void CDailySpecialsPromotionProvider::RememberShownCode(int64_t llCode)
{
    std::vector<int64_t> vecCodes = TodayShownCodes();
    if (!m_pUserSettings || std::find(vecCodes.begin(), vecCodes.end(), llCode) != vecCodes.end())
        return;
    vecCodes.push_back(llCode);
    CKtvVariant::VariantVector vec;
    for (const int64_t llShown : vecCodes)
        vec.push_back(std::make_shared<CKtvVariant>(static_cast<long long>(llShown)));
    CKtvVariant shown;
    shown.AddToMap(std::to_string(CDateTimeUtil::GetDayStartValue(CDateTimeUtil::GetTimestamp())).c_str(),
                   CKtvVariant(std::move(vec)));
    m_pUserSettings->SetValue(SETTINGKEY_SHOWN_DAY_NUDGES, shown);
}

uint64_t CDailySpecialsPromotionProvider::RandomIn(uint64_t ullLo, uint64_t ullHi)
{
    // Both ends can be drawn. An empty or reversed range gives the lower bound, since the
    // distribution requires its bounds in order.
    if (ullHi <= ullLo)
        return ullLo;
    return std::uniform_int_distribution<uint64_t>(ullLo, ullHi)(m_random);
}

// Finds the earliest nudge still to come, over the rest of this week and next Monday, and arms one
// call for it. The later ones are not queued: when the call has run,
// OnShowScheduledNotificationNudge searches again.
void CDailySpecialsPromotionProvider::ScheduleNextNotificationNudge()
{
    std::lock_guard lock(m_mutex);
    if (!GetLastActiveStatus() || !dbread::IsMap(&m_nudgesSchedule) || !m_pDailySpecials)
        return;
    SNudgeCandidate best;
    best.ullNow = static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
    const int64_t llLogin = m_pAppDatabase ? m_pAppDatabase->GetLoggedInTime() : 0;
    best.ullLoginTime = llLogin > 0 ? static_cast<uint64_t>(llLogin) : 0;
    // The session length is 0 if the login lies in the future, so the unsigned subtraction cannot
    // wrap.
    best.ullSessionTime = best.ullNow > best.ullLoginTime ? best.ullNow - best.ullLoginTime : 0;
    best.llZoneOffset = UserZoneOffsetSeconds();
    best.vecShown = TodayShownCodes();
    // Both passes update the same candidate, so a nudge of next Monday wins only if it is earlier
    // than what is left of this week.
    SinglePassNudges(0, TodayIndex(), best);
    SinglePassNudges(1, -1, best);
    if (best.llBestCode <= 0 || best.ullBestTime <= best.ullNow)
        return;
    const int64_t llCode = best.llBestCode;
    // The callback captures the code alone, as the search data ends with this method. It checks
    // IsStarted under the lock, because the provider may have stopped while the call was waiting.
    m_nextNudgeCall.Arm(static_cast<long long>(best.ullBestTime - best.ullNow) * 1000, [this, llCode] {
        std::lock_guard callLock(m_mutex);
        if (IsStarted())
            OnShowScheduledNotificationNudge(CKtvVariant(static_cast<long long>(llCode)));
    });
}

// Offers the rows of each day in the pass to RowCandidate, which keeps the best. The result tells
// whether the week's events could be read, not whether a nudge was found. m_pDailySpecials must
// not be null; ScheduleNextNotificationNudge checks it beforehand.
bool CDailySpecialsPromotionProvider::SinglePassNudges(int nWeek, int nFirstDay, SNudgeCandidate& best)
{
    std::vector<EventRecord> vecWeek;
    if (!m_pDailySpecials->GetWeekEvents(nWeek, vecWeek))
        return false;
    // Week 1 is looked at for its Monday only.
    const size_t nFrom = nFirstDay < 0 ? 0 : static_cast<size_t>(nFirstDay);
    const size_t nTo = nFirstDay < 0 ? std::min<size_t>(1, vecWeek.size()) : vecWeek.size();
    for (size_t nDay = nFrom; nDay < nTo; ++nDay) {
        const EventRecord& record = vecWeek[nDay];
        const CKtvVariant* pEntry =
            record.nId > 0 ? dbread::Find(m_nudgesSchedule, std::to_string(record.nId).c_str()) : nullptr;
        const CKtvVariant* pRows = pEntry ? dbread::Find(*pEntry, "schedule") : nullptr;
        if (dbread::VectorSize(pRows) == 0)
            continue;
        const CKtvVariant::VariantVector& vecRows = pRows->AsVector();
        // Rows from NUDGE_ROWS on are left out, because their codes would wrap round to those of
        // the first rows.
        for (size_t nRow = 0; nRow < vecRows.size() && nRow < static_cast<size_t>(NUDGE_ROWS); ++nRow)
            if (vecRows[nRow] && dbread::IsMap(vecRows[nRow].get()))
                RowCandidate(record, *vecRows[nRow], static_cast<int32_t>(nRow), best);
    }
    return true;
}

// Works out the moment from which the row's time is counted, with its "start" minutes added; a
// negative value lies before the event. For table type 1 the earliest tournament with the event's
// tags counts, otherwise the event's own start. False is returned just for a type 1 event without
// tags.
bool CDailySpecialsPromotionProvider::BaseTime(const EventRecord& record, const CKtvVariant& row,
                                               uint64_t& ullBaseOut, bool& bTournamentTimeOut)
{
    const int64_t llOffset = dbread::Int64(dbread::Find(row, "start")) * 60;
    bTournamentTimeOut = true;
    if (record.nEventTableType != 1) {
        ullBaseOut = ClampedSum(record.ullStart, llOffset);
        return true;
    }
    if (record.vecTags.empty())
        return false;
    if (m_pTournaments) {
        CKtvVariant filter;
        filter.AddToMap("tags", TagList(record.vecTags));
        std::vector<CKtvVariant> vecTournaments;
        m_pTournaments->GetMttValidList(filter, vecTournaments);
        // Both ends of the event are included, and tournaments outside it are ignored even if
        // their tags match.
        if (const CKtvVariant* pFirst = FirstByTime(vecTournaments, false, record.ullStart, record.ullEnd)) {
            ullBaseOut = ClampedSum(dbread::UInt64(dbread::Find(*pFirst, "time")), llOffset);
            return true;
        }
    }
    const CKtvVariant* pDefault = dbread::Find(row, "defaultStartTimeMTT");
    if (!dbread::IsNumber(pDefault)) {
        // With neither a tournament nor a default time the base is 0. A row timed by the clock
        // then fails the check against the current time, while one timed by the session can still
        // pass, as its due time comes from the login.
        ullBaseOut = 0;
        return true;
    }
    int64_t llZone = 0;
    const TKtvString<char>& strZone = Text(row, "defaultStartTimeMTTTimeZone");
    int32_t nZoneMinutes = 0;
    TKtvString<char> strAbbreviation;
    // The zone's offset is looked up for the event's day. Without a zone name, or if the lookup
    // fails, the default time counts from the day's start with no shift.
    if (!strZone.empty() && CDateTimeUtil::GetTimeZoneDataByTimestamp(strZone, static_cast<int64_t>(record.ullDayStart),
                                                                      nZoneMinutes, strAbbreviation))
        llZone = static_cast<int64_t>(nZoneMinutes) * 60;
    // The default is in minutes after the day's start. With a default of 1200 (20:00), a start of
    // -15 and a zone of +60 minutes, the offset is 72000 - 900 - 3600 = 67500 seconds, so the base
    // is 18:45 of that day.
    ullBaseOut = ClampedSum(record.ullDayStart, dbread::Int64(pDefault) * 60 + llOffset - llZone);
    // Tells RowCandidate that the time comes from the default and not from a listed tournament,
    // which changes how it treats an empty filter result.
    bTournamentTimeOut = false;
    return true;
}

// Checks one row and, if its due time is later than now and earlier than the best so far, makes it
// the new best. Returns true just in that case.
bool CDailySpecialsPromotionProvider::RowCandidate(const EventRecord& record, const CKtvVariant& row,
                                                   int32_t nRowIndex, SNudgeCandidate& best)
{
    const int64_t llCode = GetScheduledNudgeEncodedValue(record.nId, nRowIndex);
    // Rows are shown once a day unless showOnce is explicitly false, as the list holds today's
    // codes.
    if (Flag(row, "showOnce", true) && std::find(best.vecShown.begin(), best.vecShown.end(), llCode) != best.vecShown.end())
        return false;
    const CKtvVariant* pStart = dbread::Find(row, "start");
    if (!dbread::IsNumber(pStart))
        return false;
    const int64_t llOffsetMinutes = dbread::Int64(pStart);
    uint64_t ullBase = 0;
    bool bTournamentTime = true;
    if (!BaseTime(record, row, ullBase, bTournamentTime))
        return false;
    const int64_t llInterval = dbread::Int64(dbread::Find(row, "startInterval"));
    uint64_t ullDue = ullBase;
    if (Flag(row, "scheduleBySessionTime", false)) {
        const CKtvVariant* pMin = dbread::Find(row, "minSessionTime");
        const uint64_t ullMin = dbread::UInt64(pMin) * 60;
        // Session rows wait for a session length that is still ahead. Once it has been reached, or
        // if it is missing or 0, the row is out.
        if (!dbread::IsNumber(pMin) || ullMin == 0 || best.ullSessionTime >= ullMin)
            return false;
        uint64_t ullDelay = ullMin;
        if (llInterval > 0)
            ullDelay += RandomIn(0, static_cast<uint64_t>(llInterval)) * 60;
        // Counted from the login, with the extra drawn in whole minutes: a login at 10:00, a
        // minimum of 30 and an interval of 10 give a due time from 10:30 to 10:40.
        ullDue = best.ullLoginTime + ullDelay;
        // The due time must lie within the event's day and not before the base time. A row with a
        // start of 0 must also come before the event begins.
        if (ullDue > record.ullDayEnd || (llOffsetMinutes == 0 && ullDue >= record.ullStart) || ullDue < ullBase)
            return false;
        uint64_t ullLimit = 0;
        const int64_t llBase = static_cast<int64_t>(ullBase);
        if (Flag(row, "startDayUpToEndUserTZ", false))
            ullLimit = ClampedSum(static_cast<uint64_t>(CDateTimeUtil::GetDayEndValue(llBase)), best.llZoneOffset);
        else if (Flag(row, "startDayUpToEnd", false))
            ullLimit = static_cast<uint64_t>(CDateTimeUtil::GetDayEndValue(llBase));
        // No limit flag: the nudge is not bounded by the day's end.
        if (ullLimit != 0 && ullLimit < ullDue)
            return false;
    } else if (llInterval > 0) {
        const uint64_t ullWidth = static_cast<uint64_t>(llInterval) * 60;
        // Inside the interval the draw comes from what is left of it, so the nudge is not lost for the day.
        const uint64_t ullLo = best.ullNow >= ullBase && best.ullNow < ullBase + ullWidth ? best.ullNow - ullBase + 1 : 0;
        ullDue = ullBase + RandomIn(ullLo, ullWidth);
    }
    if (ullDue <= best.ullNow)
        return false;
    if (const CKtvVariant* pFilter = dbread::Find(row, "customFilter"); dbread::IsNumber(pFilter)) {
        const CKtvVariant* pParams = dbread::Find(row, "customFilterParams");
        const int nResult = CanNudgeBeScheduledByTheCustomFilter(dbread::Int(pFilter), pParams, record);
        // -1 is a refusal. -2 means that no tournament was found, which is accepted when the base
        // came from the default time, since that time is meant for a tournament not yet listed.
        if (nResult == -1 || (nResult == -2 && !(record.nEventTableType == 1 && !bTournamentTime)))
            return false;
    }
    // Of equal times the one found first stays: this week before next Monday, the earlier day,
    // then the lower row.
    if (ullDue >= best.ullBestTime)
        return false;
    best.ullBestTime = ullDue;
    best.llBestCode = llCode;
    return true;
}

// Asks the tournament list whether a nudge still makes sense. The result is 0 to let it through,
// -1 to refuse it and -2 when no tournament matches. Other filters, and events that are not
// tournaments with tags, pass with 0.
int CDailySpecialsPromotionProvider::CanNudgeBeScheduledByTheCustomFilter(int nFilter, const CKtvVariant* pFilterParams,
                                                                          const EventRecord& record)
{
    std::lock_guard lock(m_mutex);
    if ((nFilter != 1 && nFilter != 2) || record.nId < 1 || record.nEventTableType != 1 || record.vecTags.empty() ||
        !m_pTournaments)
        return 0;
    CKtvVariant query = dbread::IsMap(pFilterParams) ? *pFilterParams : CKtvVariant(CKtvVariant::VariantMap());
    CKtvVariant* pTags = query.GetFromMap("tags");
    if (pTags && pTags->GetType() == CKtvVariant::Type::VECTOR) {
        // The row's own tags stay in the query and the event's are added to them. Without such a
        // list the event's tags are used alone.
        for (const TKtvString<char>& strTag : record.vecTags)
            pTags->AddToVector(strTag);
    } else {
        query.AddToMap("tags", TagList(record.vecTags));
    }
    query.AddToMap("minStartTime", static_cast<unsigned long long>(record.ullStart));
    query.AddToMap("maxStartTime", static_cast<unsigned long long>(record.ullEnd));
    std::vector<CKtvVariant> vecTournaments;
    m_pTournaments->GetMttValidList(query, vecTournaments);
    if (vecTournaments.empty())
        return Flag(query, "__dsInternal_NoRecordsAsPassed", false) ? 0 : -2;
    // The result cannot be null here: the list is not empty and the default range accepts every
    // time. The flag chooses the latest tournament instead of the earliest.
    const CKtvVariant& first = *FirstByTime(vecTournaments, Flag(query, "__dsInternal_GamesListSortDesc", false));
    // Filter 1 also refuses a tournament marked as registered or eliminated; filter 2 skips this
    // check but shares the next one.
    if (nFilter == 1 && (first.KeyExists("__registered") || first.KeyExists("__eliminated")))
        return -1;
    // After the start the nudge passes only while registration is open and entry is allowed. A
    // missing entryAllowed counts as allowed, a missing closing time as 0 and so as closed.
    if (CKtvPokerLibHelpersCollection::HasTournamentStarted(first)) {
        const uint64_t ullCloses = dbread::UInt64(dbread::Find(first, "registrationCloses"));
        const bool bAllowed = Flag(first, "entryAllowed", true);
        return static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()) < ullCloses && bAllowed ? 0 : -1;
    }
    return 0;
}

// Searches this week first, then the next, each from its last day back, so of several days with
// the same event the latest in that week is taken. A week that cannot be read is skipped.
bool CDailySpecialsPromotionProvider::FindNudgeEvent(int32_t nEventId, EventRecord& recordOut)
{
    for (int nWeek = 0; nWeek < 2; ++nWeek) {
        std::vector<EventRecord> vecWeek;
        if (!m_pDailySpecials || !m_pDailySpecials->GetWeekEvents(nWeek, vecWeek))
            continue;
        for (auto it = vecWeek.rbegin(); it != vecWeek.rend(); ++it)
            if (it->nId == nEventId) {
                recordOut = *it;
                return true;
            }
    }
    return false;
}

// Both pointers lead into m_nudgesSchedule, so they are valid only while the schedule is not
// replaced; callers hold the lock while they use them. The entry is written just on success.
const CKtvVariant* CDailySpecialsPromotionProvider::NudgeRow(int32_t nEventId, int32_t nRowIndex,
                                                             const CKtvVariant** ppEntryOut) const
{
    const CKtvVariant* pEntry = dbread::Find(m_nudgesSchedule, std::to_string(nEventId).c_str());
    const CKtvVariant* pRows = pEntry ? dbread::Find(*pEntry, "schedule") : nullptr;
    const CKtvVariant* pRow = pRows ? dbread::At(*pRows, static_cast<size_t>(nRowIndex)) : nullptr;
    if (!dbread::IsMap(pRow))
        return nullptr;
    *ppEntryOut = pEntry;
    return pRow;
}

// Returns true when the event's textures had to be requested and the nudge must wait for them. A
// row with its own icon, an icon already loaded, or an event without textures to load does not
// hold it back.
bool CDailySpecialsPromotionProvider::NudgeIconNeedsTextures(int64_t llCode, int32_t nEventId,
                                                             const CKtvVariant& entry, const CKtvVariant& row)
{
    const TKtvString<char>& strEventIcon = Text(entry, "icon");
    if (!Text(row, "icon").empty() || strEventIcon.empty() || !m_pAssetsManager ||
        m_pAssetsManager->GetTexture(strEventIcon))
        return false;
    const CKtvVariant* pEvent = EventDefinition(nEventId);
    CKtvVariant::VariantVector vecTextures;
    if (pEvent)
        CollectTextures(dbread::Find(*pEvent, "dayTextures"), m_mapDayTextures[nEventId], vecTextures);
    if (vecTextures.empty())
        return false;
    // The code is stored before the loading is started, so that the end of the loading finds the
    // waiting nudge even if it comes at once.
    m_loadQueued.llNudge = llCode;
    LoadTextures(vecTextures);
    return true;
}

// Runs when the armed call is due and checks the row again, since the session, the tournaments or
// the schedule may have changed since it was chosen. A nudge refused here is not recorded as
// shown, and the search for the next one goes on.
void CDailySpecialsPromotionProvider::OnShowScheduledNotificationNudge(const CKtvVariant& payload)
{
    std::lock_guard lock(m_mutex);
    const int64_t llCode = dbread::IsNumber(&payload) ? dbread::Int64(&payload) : 0;
    int32_t nEventId = 0;
    int32_t nRow = 0;
    DecodeScheduledNudgeValue(llCode, nEventId, nRow);
    EventRecord record;
    const bool bRecord = llCode > 0 && FindNudgeEvent(nEventId, record);
    const CKtvVariant* pEntry = nullptr;
    const CKtvVariant* pRow = llCode > 0 ? NudgeRow(nEventId, nRow, &pEntry) : nullptr;
    bool bShow = pRow != nullptr;
    if (bShow && dbread::Find(*pRow, "minSessionTime")) {
        const int64_t llLogin = m_pAppDatabase ? m_pAppDatabase->GetLoggedInTime() : 0;
        // The added second lets a call through that fires slightly early: with a minimum of 30
        // minutes, 1799 seconds after the login count as 1800 and pass.
        const int64_t llSession = CDateTimeUtil::GetTimestamp() - llLogin + 1;
        bShow = llSession >= dbread::Int64(dbread::Find(*pRow, "minSessionTime")) * 60;
    }
    if (bShow && bRecord && dbread::IsNumber(dbread::Find(*pRow, "customFilter"))) {
        int nResult = CanNudgeBeScheduledByTheCustomFilter(dbread::Int(dbread::Find(*pRow, "customFilter")),
                                                           dbread::Find(*pRow, "customFilterParams"), record);
        // As in the search, an empty tournament list is accepted for a row with a default start
        // time.
        if (nResult == -2 && record.nEventTableType == 1)
            nResult = dbread::Find(*pRow, "defaultStartTimeMTT") ? 0 : -2;
        bShow = nResult == 0;
    }
    if (bShow && NudgeIconNeedsTextures(llCode, nEventId, *pEntry, *pRow))
        return; // shown, and the next one chosen, when the loading ends
    if (bShow)
        ExecuteNotificationNudgeShowAction(llCode, bRecord ? &record : nullptr);
    ScheduleNextNotificationNudge();
}

// Puts the event's start, as hours and minutes, into the text. Without a record there is no time
// to insert and the text is returned with its tags untouched.
TKtvString<char> CDailySpecialsPromotionProvider::FormatNotificationNudgeText(const TKtvString<char>& strText,
                                                                              const EventRecord* pRecord)
{
    if (!pRecord)
        return strText;
    const TKtvString<char> strStart =
        CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(pRecord->ullStart), "%H:%M", true, true, true);
    return FormatStringWithTags(strText.c_str(), strStart.c_str());
}

// Builds the message from the row, broadcasts it and records the code as shown. A caller without a
// record may pass null; it is then looked up, and if that fails the nudge is still shown, without
// a start time in its text.
void CDailySpecialsPromotionProvider::ExecuteNotificationNudgeShowAction(int64_t llCode, const EventRecord* pRecord)
{
    std::lock_guard lock(m_mutex);
    if (llCode <= 0)
        return;
    int32_t nEventId = 0;
    int32_t nRow = 0;
    DecodeScheduledNudgeValue(llCode, nEventId, nRow);
    EventRecord found;
    if (!pRecord && FindNudgeEvent(nEventId, found))
        pRecord = &found;
    const CKtvVariant* pEntry = nullptr;
    const CKtvVariant* pRow = NudgeRow(nEventId, nRow, &pEntry);
    if (!pRow)
        return;
    CKtvVariant payload;
    payload.AddToMap("id", static_cast<long long>(m_pAppDatabase ? m_pAppDatabase->GetNextFlashNotificationId() : 0));
    // The row's icon goes before the event's. With neither, the message has no textureId.
    TKtvString<char> strIcon = Text(*pRow, "icon");
    if (strIcon.empty())
        strIcon = Text(*pEntry, "icon");
    if (!strIcon.empty())
        payload.AddToMap("textureId", strIcon);
    // The presence of textLangId decides, so a plain "text" is used just when that key is missing.
    // Without a localizer the label itself becomes the text.
    if (const TKtvString<char>& strLabel = Text(*pRow, "textLangId"); dbread::Find(*pRow, "textLangId")) {
        const TKtvString<char> strText = m_pLocalizer ? m_pLocalizer->GetText(strLabel, false) : strLabel;
        payload.AddToMap("text", FormatNotificationNudgeText(strText, pRecord));
    } else if (dbread::Find(*pRow, "text")) {
        payload.AddToMap("text", FormatNotificationNudgeText(Text(*pRow, "text"), pRecord));
    }
    const CKtvVariant* pClick = dbread::Find(*pRow, "clickMsgId");
    const CKtvVariant* pPost = dbread::Find(*pRow, "clickPostMsgId");
    bool bMessageParam = false;
    if (pClick && dbread::Int(pClick) > 0) {
        payload.AddToMap("clickMsgId", dbread::Int(pClick));
        bMessageParam = true;
    } else if (!pClick && pPost && dbread::Int(pPost) > 0) {
        // The posted variant is considered only if clickMsgId is missing altogether. A clickMsgId
        // of 0 therefore leads to the default action below, unless noDefaultClickAction is set.
        payload.AddToMap("clickMsgId", dbread::Int(pPost));
        payload.AddToMap("postMessage", true);
        bMessageParam = true;
    } else if (!Flag(*pRow, "noDefaultClickAction", false)) {
        int nMessageId = 0;
        CKtvVariant params;
        // The default click joins the event. pRecord can still be null at this point, and the
        // click fields are added just when the helper reports success.
        if (CKtvPokerLibHelpersCollection::PrepareDailySpecialsPromoJoinActionFrameworkMessageData(pRecord, nMessageId,
                                                                                                   params)) {
            payload.AddToMap("clickMsgId", nMessageId);
            payload.AddToMap("clickMsgParam", params);
        }
    }
    // The row's own parameter goes only with the row's own message id; the default action brings
    // its own parameters.
    if (const CKtvVariant* pParam = bMessageParam ? dbread::Find(*pRow, "clickMsgParam") : nullptr) {
        if (pParam->GetType() == CKtvVariant::Type::STRING) {
            // The event id is put in front as a first parameter. For event 7 the parsed text
            // begins with "<eventId>: 7;" and the row's text follows on the next line.
            const std::string strText = "<eventId>: " + std::to_string(nEventId) + ";\n" + pParam->AsString().c_str();
            try {
                ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
                CKtvVariant parsed;
                if (parser.ParseString(parsed) && parsed.GetType() != CKtvVariant::Type::NONE &&
                    !(parsed.GetType() == CKtvVariant::Type::MAP && parsed.AsMap().empty()))
                    payload.AddToMap("clickMsgParam", parsed);
            } catch (const ktvdefparser::CKtvDefParserException&) {
                // A parameter text that does not parse is left out.
            }
        } else if (pParam->GetType() == CKtvVariant::Type::MAP) {
            // A parameter given as a map is passed on as it is, without the event id that the text
            // form receives.
            payload.AddToMap("clickMsgParam", *pParam);
        }
    }
    if (const CKtvVariant* pDeeplink = dbread::Find(*pRow, "deeplinkId"))
        payload.AddToMap("deeplinkId", *pDeeplink);
    promolookup::Broadcast(ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW, payload);
    // Recorded before OnShowScheduledNotificationNudge searches again, so a row shown once a day
    // is already excluded from that search.
    RememberShownCode(llCode);
}

} // namespace ktvpokerlib
