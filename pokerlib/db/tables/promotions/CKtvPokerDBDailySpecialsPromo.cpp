/*
 * Turns an "events" payload into weeks of day records and hands out copies for today, tomorrow or
 * a whole week. New weeks are built aside and swapped in under the lock, so a reader sees either
 * the old calendar or the new one. Week 0 is taken as the current week and week 1 as the next,
 * with Monday at index 0. An unusable week or day still takes its place, because the readers find
 * days by index alone.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerDBDailySpecialsPromo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The weekday number of CDateTimeUtil as used here: Sunday is 0, Monday 1 and Saturday 6.
constexpr int SUNDAY = 0;

// A day bound before 1970 cannot be held unsigned: 0.
uint64_t Unsigned(int64_t nValue) { return nValue > 0 ? static_cast<uint64_t>(nValue) : 0; }

// A value above INT64_MAX would turn negative in a plain cast, so it is held at the maximum.
int64_t Signed(uint64_t ullValue) { return static_cast<int64_t>(std::min<uint64_t>(ullValue, INT64_MAX)); }

} // namespace

int32_t CKtvPokerDBDailySpecialsPromo::ParseBackgroundKey(const TKtvString<char>& strKey)
{
    // strtoll already stops at the long long limits, so the clamp sees the right sign:
    // "99999999999" gives 2147483647.
    const long long llValue = std::strtoll(strKey.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(llValue, INT32_MIN, INT32_MAX));
}

CKtvPokerDBDailySpecialsPromo::EventRecord CKtvPokerDBDailySpecialsPromo::ReadDay(const CKtvVariant* pDay)
{
    EventRecord record;
    if (!dbread::IsMap(pDay) || pDay->AsMap().empty() || !dbread::Find(*pDay, "id"))
        return record;
    const CKtvVariant& day = *pDay;
    record.nId = dbread::Int(dbread::Find(day, "id"));
    // Without "start" both the start and its day bound keep their defaults; "end" is handled
    // apart, so a day may have just one of them.
    if (const CKtvVariant* pStart = dbread::Find(day, "start")) {
        record.ullStart = dbread::UInt64(pStart);
        record.ullDayStart = Unsigned(CDateTimeUtil::GetDayStartValue(Signed(record.ullStart)));
    }
    if (const CKtvVariant* pEnd = dbread::Find(day, "end")) {
        record.ullEnd = dbread::UInt64(pEnd);
        record.ullDayEnd = Unsigned(CDateTimeUtil::GetDayEndValue(Signed(record.ullEnd)));
    }
    record.nEventTableType = dbread::Int(dbread::Find(day, "tableType"), -1);
    if (const CKtvVariant* pBackgrounds = dbread::Find(day, "backgrounds"); dbread::IsMap(pBackgrounds)) {
        // Keys that parse to the same number, such as "1" and "01", share one entry, and the one
        // visited last wins.
        for (const auto& [strKey, spValue] : pBackgrounds->AsMap())
            record.mapBackgrounds[ParseBackgroundKey(strKey)] = dbread::Int(spValue.get());
    }
    if (const CKtvVariant* pGames = dbread::Find(day, "games"); dbread::IsVector(pGames)) {
        for (const CKtvVariant::VariantPtr& spGame : pGames->AsVector())
            record.vecGameIds.push_back(dbread::Int(spGame.get()));
    }
    if (const CKtvVariant* pTags = dbread::Find(day, "gameTags"); dbread::IsVector(pTags)) {
        for (const CKtvVariant::VariantPtr& spTag : pTags->AsVector())
            record.vecTags.push_back(dbread::String(spTag.get()));
    }
    return record;
}

// A payload without "events" leaves the calendar as it is, while an "events" that is not an array
// empties it.
void CKtvPokerDBDailySpecialsPromo::Update(const CKtvVariant& payload)
{
    const CKtvVariant* pEvents = dbread::Find(payload, "events");
    if (!pEvents)
        return;
    std::vector<std::vector<EventRecord>> vecWeeks;
    if (dbread::IsVector(pEvents)) {
        for (const CKtvVariant::VariantPtr& spWeek : pEvents->AsVector()) {
            std::vector<EventRecord>& vecDays = vecWeeks.emplace_back();
            // A week that is not an array is an empty week.
            if (!dbread::IsVector(spWeek.get()))
                continue;
            // A day without an event is stored too; leaving it out would shift the later days to
            // wrong weekdays.
            for (const CKtvVariant::VariantPtr& spDay : spWeek->AsVector())
                vecDays.push_back(ReadDay(spDay.get()));
        }
    }
    // Taken only after parsing, so readers wait just for the swap. The old weeks, now in vecWeeks,
    // are freed after the lock is released.
    Lock lock(m_mutex);
    m_vecWeeks.swap(vecWeeks);
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED);
}

bool CKtvPokerDBDailySpecialsPromo::CopyEvent(size_t nWeek, size_t nDay, EventRecord& record)
{
    // Callers hold m_mutex. The week is checked before its days are touched, and an id of 0 or
    // less means no event.
    if (nWeek >= m_vecWeeks.size() || nDay >= m_vecWeeks[nWeek].size() || m_vecWeeks[nWeek][nDay].nId <= 0)
        return false;
    record = m_vecWeeks[nWeek][nDay];
    return true;
}

bool CKtvPokerDBDailySpecialsPromo::GetTodayEventRecord(EventRecord& record)
{
    const int nWeekday = CDateTimeUtil::GetTodayDayOfTheWeek();
    Lock lock(m_mutex);
    // Monday first: Sunday is the last day of the week.
    const size_t nDay = nWeekday == SUNDAY ? 6 : static_cast<size_t>(nWeekday - 1);
    return CopyEvent(0, nDay, record);
}

bool CKtvPokerDBDailySpecialsPromo::GetTomorrowEventRecord(EventRecord& record)
{
    const int nWeekday = CDateTimeUtil::GetTodayDayOfTheWeek();
    Lock lock(m_mutex);
    if (nWeekday == SUNDAY)
        return CopyEvent(1, 0, record);
    // Today's weekday number is also tomorrow's Monday-first index: on Monday 1 gives Tuesday, on
    // Saturday 6 gives Sunday. Only Sunday has to move on to the next week.
    return CopyEvent(0, static_cast<size_t>(nWeekday), record);
}

bool CKtvPokerDBDailySpecialsPromo::GetWeekEvents(int nWeek, std::vector<EventRecord>& vecOut)
{
    Lock lock(m_mutex);
    if (nWeek < 0 || static_cast<size_t>(nWeek) >= m_vecWeeks.size())
        return false;
    // The whole week is copied, including days without an event, so callers check the ids
    // themselves.
    vecOut = m_vecWeeks[static_cast<size_t>(nWeek)];
    return true;
}

void CKtvPokerDBDailySpecialsPromo::Reset()
{
    // Declared before the lock, so the old weeks are destroyed after it is released.
    std::vector<std::vector<EventRecord>> vecDropped;
    Lock lock(m_mutex);
    vecDropped.swap(m_vecWeeks);
}

} // namespace ktvpokerlib
