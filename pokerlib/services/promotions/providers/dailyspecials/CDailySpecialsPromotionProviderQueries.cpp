// The daily specials' event queries: today's, tomorrow's and the week's records, read-more links, table
// backgrounds and whether a game, cash-game kind or tag set is today's promotion. They change nothing.

#include <algorithm>

#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/services/promotions/providers/dailyspecials/DailySpecialsTags.h"

namespace ktvpokerlib {

namespace {

// Compares game, type and variant alone, so two records with different ids can count as the same
// kind.
bool SameCashKind(const __SCashGameDBTableRecord__& a, const __SCashGameDBTableRecord__& b)
{
    return a.m_strGame == b.m_strGame && a.m_strType == b.m_strType && a.m_strVariant == b.m_strVariant;
}

} // namespace

// Asks the daily specials table directly, without m_mutex or the published m_spTodayRecord;
// without a table the answer is false and record stays as the caller passed it.
bool CDailySpecialsPromotionProvider::GetTodayEventRecord(EventRecord& record)
{
    return m_pDailySpecials && m_pDailySpecials->GetTodayEventRecord(record);
}

bool CDailySpecialsPromotionProvider::GetTomorrowEventRecord(EventRecord& record)
{
    return m_pDailySpecials && m_pDailySpecials->GetTomorrowEventRecord(record);
}

// The returned reference names a thread-local slot that the next call on the same thread
// overwrites, even one made on another provider. Copy the pointer to keep a record beyond that; it
// is null while no record is published.
const std::shared_ptr<CDailySpecialsPromotionProvider::EventRecord>&
CDailySpecialsPromotionProvider::GetTodayEventRecordPtr() const
{
    // The caller's own copy of the pointer, taken under the lock: the record may be replaced meanwhile, the copy
    // keeps the record it read alive.
    thread_local std::shared_ptr<EventRecord> t_spRecord;
    std::lock_guard lock(m_mutex);
    t_spRecord = m_spTodayRecord;
    return t_spRecord;
}

bool CDailySpecialsPromotionProvider::GetWeekEvents(std::vector<EventRecord>& vecOut)
{
    return m_pDailySpecials && m_pDailySpecials->GetWeekEvents(0, vecOut);
}

// Falls back to the default link when there is no record for today, its id has no definition, or
// readMoreLinkId is absent or not a string.
const TKtvString<char>& CDailySpecialsPromotionProvider::GetTodayEventReadMoreLink() const
{
    std::lock_guard lock(m_mutex);
    const CKtvVariant* pEvent = m_spTodayRecord ? EventDefinition(m_spTodayRecord->nId) : nullptr;
    const CKtvVariant* pLink = pEvent ? dbread::Find(*pEvent, "readMoreLinkId") : nullptr;
    // The definition is not changed after initialisation, so its texts live as long as the provider.
    return pLink && pLink->GetType() == CKtvVariant::Type::STRING ? pLink->AsString() : m_strDefaultReadMoreLinkId;
}

// nDayIndex is a zero-based position in the list GetWeekEvents fills, not a calendar day: with
// seven records 6 is the last, while 7 or -1 gives the default link.
const TKtvString<char>& CDailySpecialsPromotionProvider::GetReadMoreLinkByWeekDay(int nDayIndex)
{
    std::lock_guard lock(m_mutex);
    std::vector<EventRecord> vecWeek;
    if (!dbread::IsMap(&m_events) || nDayIndex < 0 || !GetWeekEvents(vecWeek) ||
        static_cast<size_t>(nDayIndex) >= vecWeek.size())
        return m_strDefaultReadMoreLinkId;
    const CKtvVariant* pEvent = EventDefinition(vecWeek[static_cast<size_t>(nDayIndex)].nId);
    const CKtvVariant* pLink = pEvent ? dbread::Find(*pEvent, "readMoreLinkId") : nullptr;
    return pLink && pLink->GetType() == CKtvVariant::Type::STRING ? pLink->AsString() : m_strDefaultReadMoreLinkId;
}

// Looks for the game's own entry first, then for the entry under key 0, which serves games of the
// same kind as the first promoted one. With backgrounds {0: 5, 12: 7} and game ids {12}, game 12
// gets 7, game 15 of the same kind gets 5, and a game of another kind gets 0.
int32_t CDailySpecialsPromotionProvider::GetTodayCashGameBackgroundId(int32_t nCashGameId)
{
    std::lock_guard lock(m_mutex);
    // Key 0 holds the shared background, so an id of 0 must be turned away here; otherwise the
    // lookup below would return that entry without comparing kinds.
    if (nCashGameId <= 0 || !m_spTodayRecord || m_spTodayRecord->nEventTableType != 0)
        return 0;
    const EventRecord& record = *m_spTodayRecord;
    if (const auto it = record.mapBackgrounds.find(nCashGameId); it != record.mapBackgrounds.end())
        return it->second;
    if (record.vecGameIds.empty())
        return 0;
    const auto itDefault = record.mapBackgrounds.find(0);
    // The sign is tested before the cast to uint32_t, where -1 would turn into 4294967295 and be
    // looked up as an id.
    if (itDefault == record.mapBackgrounds.end() || !m_pCashGames || record.vecGameIds.front() <= 0)
        return 0;
    __SCashGameDBTableRecord__ promoted;
    __SCashGameDBTableRecord__ asked;
    if (m_pCashGames->GetCashGameRecord(static_cast<uint32_t>(record.vecGameIds.front()), promoted) &&
        m_pCashGames->GetCashGameRecord(static_cast<uint32_t>(nCashGameId), asked) && SameCashKind(promoted, asked))
        return itDefault->second;
    return 0;
}

// A positive nGameId selects the lookup by id, for table type 2, and vecTags is then ignored.
// Otherwise the event must have table type 1 and match by tags, and the background under key 0 is
// returned.
int32_t CDailySpecialsPromotionProvider::GetTodayTournamentBackgroundId(const CKtvVariant::VariantVector& vecTags,
                                                                       int32_t nGameId)
{
    std::lock_guard lock(m_mutex);
    if (!m_spTodayRecord)
        return 0;
    const EventRecord& record = *m_spTodayRecord;
    if (nGameId > 0) {
        if (record.nEventTableType != 2)
            return 0;
        const auto it = record.mapBackgrounds.find(nGameId);
        return it != record.mapBackgrounds.end() ? it->second : 0;
    }
    // TagsMatch is true for an empty event list, so without this test an event with no tags would
    // match every tournament.
    if (record.nEventTableType != 1 || record.vecTags.empty() || vecTags.empty())
        return 0;
    std::vector<TKtvString<char>> vecGiven;
    vecGiven.reserve(vecTags.size());
    for (const auto& spTag : vecTags)
        if (spTag && spTag->GetType() == CKtvVariant::Type::STRING)
            vecGiven.push_back(spTag->AsString());
    // The argument order matters: each event tag must be among the given ones, not the reverse.
    // Event tags {A, B} match given {A, B, C} but not {A}.
    if (!dailyspecials::TagsMatch(record.vecTags, vecGiven))
        return 0;
    const auto it = record.mapBackgrounds.find(0);
    return it != record.mapBackgrounds.end() ? it->second : 0;
}

// Compares with the first promoted game alone; further ids in vecGameIds are not consulted.
bool CDailySpecialsPromotionProvider::IsCashGameTypeTodayPromo(const TKtvString<char>& strGame,
                                                               const TKtvString<char>& strType,
                                                               const TKtvString<char>& strVariant)
{
    std::lock_guard lock(m_mutex);
    if (!m_pCashGames || !m_spTodayRecord || m_spTodayRecord->nEventTableType != 0 ||
        m_spTodayRecord->vecGameIds.empty() || m_spTodayRecord->vecGameIds.front() <= 0)
        return false;
    __SCashGameDBTableRecord__ promoted;
    if (!m_pCashGames->GetCashGameRecord(static_cast<uint32_t>(m_spTodayRecord->vecGameIds.front()), promoted))
        return false;
    return promoted.m_strGame == strGame && promoted.m_strType == strType && promoted.m_strVariant == strVariant;
}

bool CDailySpecialsPromotionProvider::IsCashGameTypeTodayPromo(const CKtvVariant& gameTypeFilter)
{
    // A missing or non-string key becomes empty text and is compared as such; it does not act as a
    // wildcard.
    auto text = [&gameTypeFilter](const char* pszKey) {
        const CKtvVariant* pValue = dbread::Find(gameTypeFilter, pszKey);
        return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
    };
    return IsCashGameTypeTodayPromo(text("game"), text("type"), text("variant"));
}

} // namespace ktvpokerlib
