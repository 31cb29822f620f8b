// The daily specials' weekly event leaderboards: the ids of an event's week and the week before, the previous
// week's leader until the start, the details subscription from the lead time, the tables registered for leader
// updates and the clean-up after the end. The map and its entries are read and written under the provider's lock.

#include <cstdio>

#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

constexpr int64_t WEEK_SECONDS = 604800;
constexpr int64_t DAY_SECONDS = 86400;

uint64_t Now() { return static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t llYear, int64_t llMonth, int64_t llDay)
{
    // The year is taken to begin in March, so January and February belong to the year before and
    // the leap day falls at the very end, where it shifts no other month.
    llYear -= llMonth <= 2 ? 1 : 0;
    const int64_t llEra = (llYear >= 0 ? llYear : llYear - 399) / 400;
    const int64_t llYearOfEra = llYear - llEra * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: April is 1
    // and gives 155 / 5 = 31. For 4 January 1970 the month index is 10, so this is 306 + 3 = 309.
    const int64_t llDayOfYear = (153 * (llMonth + (llMonth > 2 ? -3 : 9)) + 2) / 5 + llDay - 1;
    const int64_t llDayOfEra = llYearOfEra * 365 + llYearOfEra / 4 - llYearOfEra / 100 + llDayOfYear;
    // Eras are 400-year blocks of 146097 days, and 719468 moves the zero to 1970-01-01. 4 January
    // 1970 has era 4 and day 135083 of it: 584388 + 135083 - 719468 = 3.
    return llEra * 146097 + llDayOfEra - 719468;
}

// The civil year of a day number.
int64_t YearOfDays(int64_t llDays)
{
    llDays += 719468;
    const int64_t llEra = (llDays >= 0 ? llDays : llDays - 146096) / 146097;
    const int64_t llDayOfEra = llDays - llEra * 146097;
    // The three corrections take out the leap days before the division by 365. Day number 0 is day
    // 135080 of era 4: (135080 - 92 + 3 - 0) / 365 = 369, the March-based year 1969.
    const int64_t llYearOfEra = (llDayOfEra - llDayOfEra / 1460 + llDayOfEra / 36524 - llDayOfEra / 146096) / 365;
    const int64_t llDayOfYear = llDayOfEra - (365 * llYearOfEra + llYearOfEra / 4 - llYearOfEra / 100);
    const int64_t llMonthIndex = (5 * llDayOfYear + 2) / 153;
    const int64_t llMonth = llMonthIndex + (llMonthIndex < 10 ? 3 : -9);
    // January and February get back the year that the March-based count took from them, so day
    // number 0, a January day of year 1969 in that count, gives 1970.
    return llYearOfEra + llEra * 400 + (llMonth <= 2 ? 1 : 0);
}

// Day number of the Monday of ISO week 1 of the year.
int64_t IsoWeekOneMonday(int64_t llYear)
{
    // ISO week 1 is the week that holds 4 January, so its Monday is found by going back from that
    // date. For 1970 the date is day 3, a Sunday (weekday 6), and the result is -3, which is 29
    // December 1969.
    const int64_t llJan4 = DaysFromCivil(llYear, 1, 4);
    // The second + 7 and % 7 keep the weekday within 0 to 6 for dates before 1970, where % gives a
    // negative remainder.
    const int64_t llWeekDay = ((llJan4 + 3) % 7 + 7) % 7; // 0 Monday (1970-01-01 was a Thursday)
    return llJan4 - llWeekDay;
}

} // namespace

// Builds the id from the prefix, the ISO year in four digits and the ISO week in two. The ISO year
// can differ from the calendar year: Sunday 3 January 2021 gives 202053 and Monday 30 December
// 2019 gives 202001. Days are cut at multiples of 86400 seconds, with no time zone applied.
TKtvString<char> CDailySpecialsPromotionProvider::LeaderboardIdOfWeek(const TKtvString<char>& strPrefix,
                                                                      int64_t nMoment)
{
    // Rounds down for moments before 1970 too: -1 gives day -1, while a plain division would give
    // day 0.
    const int64_t llDays = (nMoment >= 0 ? nMoment : nMoment - (DAY_SECONDS - 1)) / DAY_SECONDS;
    int64_t llYear = YearOfDays(llDays);
    // The last days of December may already belong to week 1 of the next year, and the first days
    // of January to the last week of the year before. After this choice the difference below
    // cannot be negative, so weeks count from 1.
    if (llDays >= IsoWeekOneMonday(llYear + 1))
        ++llYear;
    else if (llDays < IsoWeekOneMonday(llYear))
        --llYear;
    const int64_t llWeek = (llDays - IsoWeekOneMonday(llYear)) / 7 + 1;
    char szWeek[48];
    std::snprintf(szWeek, sizeof(szWeek), "%04lld%02lld", static_cast<long long>(llYear), static_cast<long long>(llWeek));
    return strPrefix + szWeek;
}

// Does nothing without the leaderboards table or for an empty id. It leaves the entry's subscribed
// flags alone, so a caller that keeps the entry must reset the matching flag, and must call this
// before it clears the id.
void CDailySpecialsPromotionProvider::Unsubscribe(const TKtvString<char>& strId)
{
    if (m_pLeaderboards && !strId.empty())
        m_pLeaderboards->UnsubscribeLeadeboardDetailsUpdate(strId, IDailySpecialsPromotionProviderItem::IID);
}

void CDailySpecialsPromotionProvider::RetireDetailsCall(__SEventActiveLeaderboardData__& entry)
{
    // A call running on the juggler's thread may wait for the lock held here: the handle is destroyed (which waits
    // for such a call) only with the provider, outside the lock.
    if (!entry.spDetailsCall)
        return;
    // Cancelled first, then moved out: the move leaves spDetailsCall null, so the entry can be
    // erased afterwards without destroying the call object.
    entry.spDetailsCall->Cancel();
    m_vecRetiredCalls.push_back(std::move(entry.spDetailsCall));
}

// Creates the entry's delayed call on first use and arms the same object again later. The delay
// comes in seconds and is armed in milliseconds: with the start 36000 s away and a lead time of
// 3600 s, the caller passes 32400 and the call is armed with 32400000.
void CDailySpecialsPromotionProvider::ScheduleDetailsCall(int32_t nEventId, __SEventActiveLeaderboardData__& entry,
                                                          uint64_t ullDelaySeconds)
{
    if (!entry.spDetailsCall)
        entry.spDetailsCall = std::make_shared<CPromoDelayedCall>();
    // The callback holds the event id and not the entry, because the entry may be moved into the
    // map or erased before the call runs. An id without an entry is then simply not found.
    entry.spDetailsCall->Arm(static_cast<long long>(ullDelaySeconds) * 1000, [this, nEventId] {
        CKtvVariant payload;
        payload.AddToMap("eventId", nEventId);
        OnLeaderboardDetailsTimeToSubscribeDelayCall(payload);
    });
}

// Creates the map entry for today's event and decides what to follow first. Before the start that
// is the previous week's leader; the current week's board follows at once, or by a delayed call
// when the start is further away than the lead time. An event without a string prefix gets no
// entry.
void CDailySpecialsPromotionProvider::SetupLeaderboardsUpdate()
{
    // The methods called below lock m_mutex again on the same thread, so it has to stay a mutex
    // that its owner can lock repeatedly.
    std::lock_guard lock(m_mutex);
    const CKtvVariant* pEvent = m_spTodayRecord ? EventDefinition(m_spTodayRecord->nId) : nullptr;
    const CKtvVariant* pPrefix = pEvent ? dbread::Find(*pEvent, "prefixLeaderboardId") : nullptr;
    if (!m_pLeaderboards || !pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return;
    const EventRecord& record = *m_spTodayRecord;
    const int32_t nEventId = record.nId;
    __SEventActiveLeaderboardData__ entry;
    entry.nFirstGameId = record.vecGameIds.empty() ? 0 : record.vecGameIds.front();
    entry.ullStart = record.ullStart;
    entry.ullEnd = record.ullEnd;
    entry.strCurrentLeaderboardId = LeaderboardIdOfWeek(pPrefix->AsString(), static_cast<int64_t>(record.ullStart));
    if (const auto it = m_mapEventLeaderboards.find(nEventId); it != m_mapEventLeaderboards.end()) {
        // The same event in the same week keeps its entry, with its subscribers, leader and
        // subscriptions. This makes repeated calls harmless; for another week the old entry is
        // taken down and its subscribers go with it.
        if (it->second.strCurrentLeaderboardId == entry.strCurrentLeaderboardId)
            return;
        if (it->second.bCurrentSubscribed)
            Unsubscribe(it->second.strCurrentLeaderboardId);
        if (it->second.bPreviousSubscribed)
            Unsubscribe(it->second.strPreviousLeaderboardId);
        // Has to come before the erase, which would otherwise destroy the call object while the
        // lock is held.
        RetireDetailsCall(it->second);
        m_mapEventLeaderboards.erase(it);
    }
    if (const CKtvVariant* pName = dbread::Find(*pEvent, "leaderboardCommonName");
        pName && pName->GetType() == CKtvVariant::Type::STRING)
        entry.strCommonName = pName->AsString();
    // Stays true when the event has already started, or when the previous leader is known and the
    // start is within the lead time.
    bool bSubscribeNow = true;
    bool bPreviousLeader = false;
    IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData previous;
    const uint64_t ullNow = Now();
    if (ullNow < record.ullStart) {
        entry.strPreviousLeaderboardId = LeaderboardIdOfWeek(
            pPrefix->AsString(), static_cast<int64_t>(record.ullStart) - WEEK_SECONDS);
        const bool bKnown = m_pLeaderboards->GetLeaderboardRecord(entry.strPreviousLeaderboardId, previous);
        // Without standings for the previous week its details are subscribed and the current board
        // waits. HandleLeaderboardsRefreshed takes over from here once data arrives.
        if (!bKnown || previous.m_vecPlayers.empty()) {
            entry.bPreviousSubscribed = true;
            m_pLeaderboards->SubscribeLeadeboardDetailsUpdate(entry.strPreviousLeaderboardId,
                                                              IDailySpecialsPromotionProviderItem::IID, 1);
            bSubscribeNow = false;
        } else {
            bPreviousLeader = true;
            // An empty previous id marks the previous week as dealt with, so later refreshes
            // before the start go straight to the lead time check.
            entry.strPreviousLeaderboardId.clear();
            const uint64_t ullLeft = record.ullStart - ullNow;
            // The strict comparison also keeps the unsigned subtraction from wrapping. When the
            // time left equals the lead time, the subscription is made now.
            if (m_ullLeaderboardDetailsLeadTime < ullLeft) {
                ScheduleDetailsCall(nEventId, entry, ullLeft - m_ullLeaderboardDetailsLeadTime);
                bSubscribeNow = false;
            }
        }
    }
    // The entry must be in the map before the two calls below, since both look it up by event id.
    // A delayed call armed above cannot miss it either, as its handler waits for the lock held
    // here.
    m_mapEventLeaderboards.emplace(nEventId, std::move(entry));
    if (bPreviousLeader)
        UpdateCurrentLeaderData(nEventId, previous.m_vecPlayers);
    if (bSubscribeNow)
        CheckAndSubscribeForEventLeaderboardUpdates(nEventId);
}

// Replaces a pending delayed call by an immediate check of the current week's board. The result
// tells whether the event has an entry, not whether a subscription was made. The time is not
// looked at, so a caller decides when the check is due.
bool CDailySpecialsPromotionProvider::CheckAndSubscribeForEventLeaderboardUpdates(int32_t nEventId)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_mapEventLeaderboards.find(nEventId);
    if (it == m_mapEventLeaderboards.end())
        return false;
    __SEventActiveLeaderboardData__& entry = it->second;
    if (entry.spDetailsCall)
        entry.spDetailsCall->Cancel();
    if (!m_pLeaderboards)
        return true;
    IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData current;
    if (m_pLeaderboards->GetLeaderboardRecord(entry.strCurrentLeaderboardId, current)) {
        if (!current.m_vecPlayers.empty())
            UpdateCurrentLeaderData(nEventId, current.m_vecPlayers);
        // With a record present, a subscription is made just for registered subscribers. Without a
        // record the details are subscribed even if nobody has registered, unless that was done
        // before.
        if (entry.vecSubscribers.empty() || entry.bCurrentSubscribed)
            return true;
    } else if (entry.bCurrentSubscribed) {
        return true;
    }
    entry.bCurrentSubscribed = true;
    m_pLeaderboards->SubscribeLeadeboardDetailsUpdate(entry.strCurrentLeaderboardId,
                                                      IDailySpecialsPromotionProviderItem::IID, 1);
    return true;
}

// Entry point of the delayed call armed by ScheduleDetailsCall, which builds this payload. A
// payload without a numeric eventId is ignored.
void CDailySpecialsPromotionProvider::OnLeaderboardDetailsTimeToSubscribeDelayCall(const CKtvVariant& payload)
{
    std::lock_guard lock(m_mutex);
    const CKtvVariant* pId = dbread::Find(payload, "eventId");
    if (dbread::IsNumber(pId))
        CheckAndSubscribeForEventLeaderboardUpdates(dbread::Int(pId));
}

void CDailySpecialsPromotionProvider::UpdateCurrentLeaderData(int32_t nEventId, const Standings& vecStandings)
{
    if (vecStandings.empty())
        return;
    std::lock_guard lock(m_mutex);
    const auto it = m_mapEventLeaderboards.find(nEventId);
    if (it == m_mapEventLeaderboards.end())
        return;
    // The first standing is taken as the leader, so the list must arrive with the best player
    // first; nothing is sorted here.
    const auto& leader = vecStandings.front();
    const int64_t llAmount = static_cast<int64_t>(leader.m_uAmount);
    // Repeated refreshes with the same name and amount send no message. A change in either one is
    // enough to send it.
    if (leader.m_strAlias == it->second.strLeaderName && llAmount == it->second.llLeaderAmount)
        return;
    it->second.strLeaderName = leader.m_strAlias;
    it->second.llLeaderAmount = llAmount;
    CKtvVariant payload;
    payload.AddToMap("eventId", nEventId);
    // The message carries just the event id. The new leader is stored beforehand, so a receiver
    // that asks GetEventLeaderData gets the new values.
    promolookup::Broadcast(ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED, payload);
}

// Resets the stored leader without a broadcast. The next standings then count as a change, even
// with the same leader as before, and are announced again.
void CDailySpecialsPromotionProvider::ClearCurrentLeaderData(int32_t nEventId)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_mapEventLeaderboards.find(nEventId);
    if (it == m_mapEventLeaderboards.end())
        return;
    it->second.strLeaderName.clear();
    it->second.llLeaderAmount = 0;
}

// Moves each entry on by its phase: before the start, running, or ended. It takes no lock of its
// own, so the caller must hold m_mutex. The iterator is advanced in each branch, because an ended
// entry is erased during the walk.
void CDailySpecialsPromotionProvider::HandleLeaderboardsRefreshed()
{
    if (!m_pLeaderboards)
        return;
    const uint64_t ullNow = Now();
    for (auto it = m_mapEventLeaderboards.begin(); it != m_mapEventLeaderboards.end();) {
        const int32_t nEventId = it->first;
        __SEventActiveLeaderboardData__& entry = it->second;
        IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData standings;
        if (ullNow < entry.ullStart) {
            if (!entry.strPreviousLeaderboardId.empty()) {
                const bool bKnown = m_pLeaderboards->GetLeaderboardRecord(entry.strPreviousLeaderboardId, standings);
                // The previous week's board is known but has no players yet: its details are
                // subscribed once and the entry waits for a later refresh, without a step towards
                // the current board.
                if (bKnown && standings.m_vecPlayers.empty()) {
                    if (!entry.bPreviousSubscribed) {
                        entry.bPreviousSubscribed = true;
                        m_pLeaderboards->SubscribeLeadeboardDetailsUpdate(entry.strPreviousLeaderboardId,
                                                                          IDailySpecialsPromotionProviderItem::IID, 1);
                    }
                    ++it;
                    continue;
                }
                // A board that is not known gives no leader, and the previous week is then given
                // up: the code below ends its subscription and clears its id.
                if (bKnown)
                    UpdateCurrentLeaderData(nEventId, standings.m_vecPlayers);
                if (entry.bPreviousSubscribed) {
                    Unsubscribe(entry.strPreviousLeaderboardId);
                    entry.bPreviousSubscribed = false;
                }
                entry.strPreviousLeaderboardId.clear();
            }
            const uint64_t ullLeft = entry.ullStart - ullNow;
            // Once the start is within the lead time, each refresh checks the current board.
            // Before that a delayed call is armed if none is pending, so frequent refreshes do not
            // keep restarting it.
            if (ullLeft <= m_ullLeaderboardDetailsLeadTime)
                CheckAndSubscribeForEventLeaderboardUpdates(nEventId);
            else if (!entry.spDetailsCall || !entry.spDetailsCall->IsArmed())
                ScheduleDetailsCall(nEventId, entry, ullLeft - m_ullLeaderboardDetailsLeadTime);
            ++it;
            continue;
        }
        // From the start on the previous week is no longer followed. The leader stored from it
        // stays until the current standings bring another.
        if (!entry.strPreviousLeaderboardId.empty()) {
            if (entry.bPreviousSubscribed) {
                Unsubscribe(entry.strPreviousLeaderboardId);
                entry.bPreviousSubscribed = false;
            }
            entry.strPreviousLeaderboardId.clear();
        }
        const bool bKnown = m_pLeaderboards->GetLeaderboardRecord(entry.strCurrentLeaderboardId, standings);
        // An ended event stays in the map while its board is known and someone is still
        // registered, so that a final standing can reach them. Otherwise its subscription is ended
        // and the entry is removed.
        if (entry.ullEnd < ullNow) {
            if (bKnown && !entry.vecSubscribers.empty()) {
                UpdateCurrentLeaderData(nEventId, standings.m_vecPlayers);
                ++it;
                continue;
            }
            if (entry.bPreviousSubscribed && !entry.strPreviousLeaderboardId.empty())
                Unsubscribe(entry.strPreviousLeaderboardId);
            if (entry.bCurrentSubscribed) {
                Unsubscribe(entry.strCurrentLeaderboardId);
                entry.bCurrentSubscribed = false;
            }
            RetireDetailsCall(entry);
            it = m_mapEventLeaderboards.erase(it);
            continue;
        }
        // While the event runs, the subscription follows the subscribers: it is made or kept when
        // there are some and dropped when there are none.
        if (!entry.vecSubscribers.empty()) {
            CheckAndSubscribeForEventLeaderboardUpdates(nEventId);
        } else if (entry.bCurrentSubscribed) {
            Unsubscribe(entry.strCurrentLeaderboardId);
            entry.bCurrentSubscribed = false;
        }
        ++it;
    }
}

// True means that the event has an entry. The name may still be empty and the amount 0 while no
// leader is known. On false the outputs are left as they were.
bool CDailySpecialsPromotionProvider::GetEventLeaderData(int32_t nEventId, TKtvString<char>& strNameOut,
                                                         int64_t& llAmountOut)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_mapEventLeaderboards.find(nEventId);
    if (it == m_mapEventLeaderboards.end())
        return false;
    strNameOut = it->second.strLeaderName;
    llAmountOut = it->second.llLeaderAmount;
    return true;
}

bool CDailySpecialsPromotionProvider::GetTodayEventLeaderData(TKtvString<char>& strAliasOut, int64_t& llAmountOut)
{
    std::lock_guard lock(m_mutex);
    return m_spTodayRecord && GetEventLeaderData(m_spTodayRecord->nId, strAliasOut, llAmountOut);
}

// Gives the current week's id and the common name from the definition; the name is empty if the
// definition has no such string.
bool CDailySpecialsPromotionProvider::GetTodayEventLeaderboardCommonData(TKtvString<char>& strIdOut,
                                                                         TKtvString<char>& strNameOut)
{
    std::lock_guard lock(m_mutex);
    if (!m_spTodayRecord)
        return false;
    const auto it = m_mapEventLeaderboards.find(m_spTodayRecord->nId);
    if (it == m_mapEventLeaderboards.end() || it->second.strCurrentLeaderboardId.empty())
        return false;
    strIdOut = it->second.strCurrentLeaderboardId;
    strNameOut = it->second.strCommonName;
    return true;
}

// Returns the id of the event whose leader the subscriber will follow, or 0 when it is refused. A
// game id of 0 or less skips the game check, and the current event is the default target.
int32_t CDailySpecialsPromotionProvider::RegisterCashGamesLeaderDataUpdatesPossibleSubscriber(
    const TKtvString<char>& strSubscriber, int32_t nCashGameId)
{
    if (strSubscriber.empty())
        return 0;
    std::lock_guard lock(m_mutex);
    // A game that is not active today is still accepted if it is the first game of an event in the
    // map, such as one that ended but has not been removed.
    if (nCashGameId > 0 && !IsActivePromoGameTodayById(nCashGameId, 0)) {
        bool bKnownGame = false;
        for (const auto& [nId, entry] : m_mapEventLeaderboards)
            bKnownGame = bKnownGame || entry.nFirstGameId == nCashGameId;
        if (!bKnownGame)
            return 0;
    }
    int32_t nTarget = m_nCurrentEventId;
    for (const auto& [nId, entry] : m_mapEventLeaderboards) {
        for (const TKtvString<char>& strId : entry.vecSubscribers) {
            // A subscriber found here is not added a second time and gets the id of the event that
            // holds it.
            if (strId == strSubscriber)
                return nId;
            if (nCashGameId > 0 && nCashGameId == entry.nFirstGameId) {
                nTarget = nId;
                break;
            }
        }
    }
    const auto it = m_mapEventLeaderboards.find(nTarget);
    if (it == m_mapEventLeaderboards.end())
        return 0;
    it->second.vecSubscribers.push_back(strSubscriber);
    // The subscriber is added first, because the check subscribes a known board just when the list
    // is not empty. This also applies before the start and cancels a waiting delayed call.
    CheckAndSubscribeForEventLeaderboardUpdates(nTarget);
    return nTarget;
}

// Removes the subscriber from the first entry that holds it and returns whether it was found. When
// the last one leaves, the details subscription ends as well.
bool CDailySpecialsPromotionProvider::UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber(
    const TKtvString<char>& strSubscriber)
{
    if (strSubscriber.empty())
        return false;
    std::lock_guard lock(m_mutex);
    for (auto it = m_mapEventLeaderboards.begin(); it != m_mapEventLeaderboards.end(); ++it) {
        std::vector<TKtvString<char>>& vecIds = it->second.vecSubscribers;
        for (size_t n = 0; n < vecIds.size(); ++n) {
            if (vecIds[n] != strSubscriber)
                continue;
            // The last element takes the freed place, so the order is not kept: removing A from A,
            // B, C leaves C, B.
            vecIds[n] = vecIds.back();
            vecIds.pop_back();
            if (vecIds.empty() && it->second.bCurrentSubscribed) {
                Unsubscribe(it->second.strCurrentLeaderboardId);
                it->second.bCurrentSubscribed = false;
                if (Now() >= it->second.ullEnd) {
                    RetireDetailsCall(it->second);
                    // The erase ends the life of vecIds and of the iterator, so nothing may use
                    // them afterwards; the return below follows at once.
                    m_mapEventLeaderboards.erase(it);
                }
            }
            return true;
        }
    }
    return false;
}

} // namespace ktvpokerlib
