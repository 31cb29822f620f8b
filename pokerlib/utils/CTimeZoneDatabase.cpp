/*
 * Compiles a variant tree of zones and rules into flat vectors and answers offset queries from
 * them. Rule sets are compiled before zones, because a period refers to its rule set by index. A
 * lookup picks the zone's period by its end, gets the sorted list of rule changes around the
 * moment's year, and takes the last change not after the moment for saving and letters. Those
 * lists are computed on demand and shared through a cache under a mutex; the compiled data is not
 * written after Compile, so it is read without a lock.
 */
#include "pokerlib/utils/CTimeZoneDatabase.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>
#include <functional>

namespace ktvpokerlib {

namespace {

bool IsNumber(const CKtvVariant* pValue)
{
    if (!pValue)
        return false;
    const CKtvVariant::Type type = pValue->GetType();
    // Relies on the order of the Type enumerators. BOOL lies inside the range, so the flags of a
    // rule may be stored as booleans or as numbers.
    return type >= CKtvVariant::Type::BYTE && type <= CKtvVariant::Type::BOOL;
}

bool IsText(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

const CKtvVariant* Element(const CKtvVariant::VariantVector& vec, size_t nIndex)
{
    // A missing entry comes back as null, which IsText and IsNumber reject, so vectors that are
    // too short fail without a separate size check.
    return nIndex < vec.size() ? vec[nIndex].get() : nullptr;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division truncates toward zero. Second -1 must fall on day -1, not day 0, so one is
    // subtracted when the signs differ and a remainder exists.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// 0 = Sunday.
int64_t WeekdayOfDays(int64_t nDays)
{
    // Day 0, 1970-01-01, was a Thursday, hence the 4. For day -5 the remainder is -1, which
    // becomes 6, Saturday.
    const int64_t n = (nDays + 4) % 7;
    return n < 0 ? n + 7 : n;
}

bool CompileRule(const CKtvVariant& value, CTimeZoneDatabase::SRule& rule)
{
    if (value.GetType() != CKtvVariant::Type::VECTOR)
        return false;
    const CKtvVariant::VariantVector& vec = value.AsVector();
    if (!IsText(Element(vec, 0)))
        return false;
    // Entries 1 to 10 must all be present and numeric before the reads below dereference them
    // unchecked. Further entries are ignored.
    for (size_t i = 1; i <= 10; ++i) {
        if (!IsNumber(Element(vec, i)))
            return false;
    }
    rule.strLetters = vec[0]->AsString();
    rule.nSaving = vec[1]->AsInt();
    rule.nFirstYear = vec[2]->AsInt();
    rule.nLastYear = vec[3]->AsInt();
    rule.nMonth = vec[4]->AsInt();
    rule.nDay = vec[5]->AsInt();
    rule.nWeekday = vec[6]->AsInt();
    rule.nMinutes = vec[7]->AsInt();
    rule.bLastWeekday = vec[8]->AsBool();
    rule.bOnOrAfter = vec[9]->AsBool();
    rule.bUtc = vec[10]->AsBool();
    // A change outside the calendar cannot happen; such a rule is left out rather than guessed at.
    return rule.nMonth >= 0 && rule.nMonth <= 11 && rule.nDay >= -31 && rule.nDay <= 31 && rule.nWeekday >= 0 &&
           rule.nWeekday <= 6;
}

bool CompilePeriod(const CKtvVariant& value, const std::map<std::string, int, std::less<>>& mapRuleSets,
                   CTimeZoneDatabase::SPeriod& period)
{
    if (value.GetType() != CKtvVariant::Type::VECTOR)
        return false;
    const CKtvVariant::VariantVector& vec = value.AsVector();
    if (!IsText(Element(vec, 0)) || !IsText(Element(vec, 1)) || !IsNumber(Element(vec, 2)) ||
        !IsNumber(Element(vec, 3)))
        return false;
    period.strFormat = vec[0]->AsString();
    const TKtvString<char>& strRuleSet = vec[1]->AsString();
    // An empty or unknown rule set name gives -1; the period is kept and Lookup uses its standard
    // offset alone, with empty letters.
    const auto it = strRuleSet.empty() ? mapRuleSets.end() : mapRuleSets.find(strRuleSet);
    period.nRuleSet = it == mapRuleSets.end() ? -1 : it->second;
    period.nStandardOffset = vec[2]->AsInt();
    period.nEnd = vec[3]->AsUInt64();
    return true;
}

} // namespace

size_t CTimeZoneDatabase::SCacheKeyHash::operator()(const SCacheKey& key) const noexcept
{
    // Hashes the same three fields that the key's equality compares.
    size_t h = std::hash<int64_t>()(key.nYear);
    h = h * 31 + std::hash<int>()(key.nRuleSet);
    return h * 31 + std::hash<int32_t>()(key.nStandardOffset);
}

std::shared_ptr<const CTimeZoneDatabase> CTimeZoneDatabase::Compile(const CKtvVariant& database)
{
    if (database.GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    const CKtvVariant* pZones = database.GetFromMap("timezones");
    const CKtvVariant* pRules = database.GetFromMap("rules");
    if (!pZones || !pRules || pZones->GetType() != CKtvVariant::Type::MAP ||
        pRules->GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    auto spDatabase = std::make_shared<CTimeZoneDatabase>();
    std::map<std::string, int, std::less<>> mapRuleSets;
    for (const auto& [strName, spRules] : pRules->AsMap()) {
        std::vector<SRule> vecRules;
        if (spRules && spRules->GetType() == CKtvVariant::Type::VECTOR) {
            for (const auto& spRule : spRules->AsVector()) {
                SRule rule;
                if (spRule && CompileRule(*spRule, rule))
                    vecRules.push_back(std::move(rule));
            }
        }
        // The size before the push is the index the set is about to get. A set without usable
        // rules is still stored, empty, so that names and indices stay in step.
        mapRuleSets.emplace(strName, static_cast<int>(spDatabase->m_vecRuleSets.size()));
        spDatabase->m_vecRuleSets.push_back(std::move(vecRules));
    }
    for (const auto& [strName, spPeriods] : pZones->AsMap()) {
        SZone zone;
        if (spPeriods && spPeriods->GetType() == CKtvVariant::Type::VECTOR) {
            for (const auto& spPeriod : spPeriods->AsVector()) {
                SPeriod period;
                if (spPeriod && CompilePeriod(*spPeriod, mapRuleSets, period)) {
                    // Ends 100, 50, 200 give maxima 100, 100, 200. The maxima are sorted even if
                    // the ends are not, as the binary search in Lookup requires; moment 60 finds
                    // period 0 and moment 100 finds period 2.
                    const uint64_t nMax = zone.vecEndMaxima.empty() ? period.nEnd
                                                                    : std::max(zone.vecEndMaxima.back(), period.nEnd);
                    // Both vectors grow together, since an index found in the maxima is used on
                    // the periods.
                    zone.vecEndMaxima.push_back(nMax);
                    zone.vecPeriods.push_back(std::move(period));
                }
            }
        }
        // A zone with no usable period is kept too: HasZone reports it, while Lookup fails for it.
        spDatabase->m_mapZones.emplace(strName, std::move(zone));
    }
    return spDatabase;
}

int64_t CTimeZoneDatabase::DaysFromCivil(int64_t nYear, int64_t nMonth, int64_t nDay)
{
    // Months outside 1..12 carry into the year first.
    nYear += FloorDiv(nMonth - 1, 12);
    // Month 13 becomes January of the next year; TransitionMoment relies on this for the end of
    // December.
    nMonth = (nMonth - 1) - FloorDiv(nMonth - 1, 12) * 12 + 1;
    // The year is counted from March, which puts the leap day at its end, and 400 such years span
    // 146097 days. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and
    // 584388 + 135080 - 719468 = 0.
    const int64_t y = nYear - (nMonth <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (nMonth + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5; // day of the year of the month's first day, March-based
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The day is added linearly, so day 0 is the last day of the month before.
    return era * 146097 + doe - 719468 + (nDay - 1);
}

int64_t CTimeZoneDatabase::YearOf(int64_t nTimestamp)
{
    // Reverses DaysFromCivil. Timestamp 0 gives z = 719468, era 4, doe 135080, yoe 369, doy 306
    // and mp 10, which is January; the March-based year 1969 is then raised to 1970.
    const int64_t z = FloorDiv(nTimestamp, 86400) + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The terms take out the leap days gathered so far before dividing by 365, so the last day of
    // a leap year does not spill into the next one.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return yoe + era * 400 + (m <= 2 ? 1 : 0);
}

int64_t CTimeZoneDatabase::TransitionMoment(const SRule& rule, int64_t nYear, int32_t nStandardOffset)
{
    // Rules count months from 0, DaysFromCivil from 1.
    const int64_t nMonth = rule.nMonth + 1;
    int64_t nDays = 0;
    if (rule.nDay >= 0) {
        nDays = DaysFromCivil(nYear, nMonth, rule.nDay);
        // Moves forward 0 to 6 days. For Sunday on or after 8 March 2021, a Monday, (0 - 1 + 7) %
        // 7 = 6 leads to 14 March.
        if (rule.bOnOrAfter)
            nDays += (rule.nWeekday - WeekdayOfDays(nDays) + 7) % 7;
    } else if (rule.bLastWeekday) {
        // Starts from the last day of the month and steps back 0 to 6 days. 31 March 2021 was a
        // Wednesday, so the last Sunday is 3 days earlier, the 28th.
        const int64_t nLast = DaysFromCivil(nYear, nMonth + 1, 1) - 1;
        nDays = nLast - (WeekdayOfDays(nLast) - rule.nWeekday + 7) % 7;
    } else {
        // A negative day without the flag is day 0: the last day of the month before.
        nDays = DaysFromCivil(nYear, nMonth, 0);
    }
    // Local standard time becomes UTC by subtracting the offset: 120 minutes at offset -300 is
    // 420, or 07:00 UTC.
    const int64_t nMinutes = static_cast<int64_t>(rule.nMinutes) - (rule.bUtc ? 0 : nStandardOffset);
    return nDays * 86400 + nMinutes * 60;
}

std::string CTimeZoneDatabase::FormatAbbreviation(std::string_view format, std::string_view letters)
{
    std::string strResult(format);
    // "E%sT" with "D" gives "EDT", and with empty letters "ET". Replacing by hand keeps data from
    // the database out of a printf format.
    const size_t nPos = strResult.find("%s");
    if (nPos != std::string::npos)
        strResult.replace(nPos, 2, letters);
    return strResult;
}

std::shared_ptr<const CTimeZoneDatabase::Transitions> CTimeZoneDatabase::GetTransitions(int nRuleSet,
                                                                                        int32_t nStandardOffset,
                                                                                        int64_t nYear) const
{
    // The offset belongs to the key because rules in local time happen at different moments under
    // different offsets.
    const SCacheKey key{nRuleSet, nStandardOffset, nYear};
    {
        // The lock is released while the list is computed. Two threads may build the same list at
        // once; emplace keeps the first, and both are equal.
        std::lock_guard<std::mutex> lock(m_mtxCache);
        const auto it = m_mapCache.find(key);
        if (it != m_mapCache.end())
            return it->second;
    }
    auto spTransitions = std::make_shared<Transitions>();
    const std::vector<SRule>& vecRules = m_vecRuleSets[static_cast<size_t>(nRuleSet)];
    for (size_t i = 0; i < vecRules.size(); ++i) {
        const SRule& rule = vecRules[i];
        // The neighbouring years are included because the year comes from UTC, while a local
        // change near New Year can fall on the other side of it.
        for (int64_t y = nYear - 1; y <= nYear + 1; ++y) {
            if (rule.nFirstYear <= y && y <= rule.nLastYear)
                spTransitions->push_back({TransitionMoment(rule, y, nStandardOffset), static_cast<int>(i)});
        }
    }
    // The stable sort leaves changes at the same moment in rule order, so Lookup, which takes the
    // last of them, picks the later rule.
    std::stable_sort(spTransitions->begin(), spTransitions->end(),
                     [](const STransition& a, const STransition& b) { return a.nMoment < b.nMoment; });
    // The last change before the window stays in force into it (rules that ended years ago, a window before the
    // first change of its year): each rule's last occurrence before the window, the latest of them in front.
    std::optional<STransition> optPrior;
    for (size_t i = 0; i < vecRules.size(); ++i) {
        const SRule& rule = vecRules[i];
        if (rule.nFirstYear > nYear - 2)
            continue;
        // For year 2021, a rule of 1987 to 2006 contributes its 2006 change, and one still running
        // contributes 2019.
        const int64_t nMoment =
            TransitionMoment(rule, std::min<int64_t>(rule.nLastYear, nYear - 2), nStandardOffset);
        // On a tie the later rule wins, as in the sorted list.
        if (!optPrior || nMoment >= optPrior->nMoment)
            optPrior = STransition{nMoment, static_cast<int>(i)};
    }
    if (optPrior)
        spTransitions->insert(spTransitions->begin(), *optPrior);
    std::lock_guard<std::mutex> lock(m_mtxCache);
    // The cache is emptied as a whole when full. Lists still in use by other threads live on
    // through their shared pointers.
    if (m_mapCache.size() >= MAX_CACHED_YEARS)
        m_mapCache.clear();
    m_mapCache.emplace(key, spTransitions);
    return spTransitions;
}

bool CTimeZoneDatabase::Lookup(std::string_view zone, int64_t nTimestamp, int32_t& nOffsetOut,
                               TKtvString<char>& strAbbrevOut) const
{
    if (zone.empty())
        return false;
    const auto itZone = m_mapZones.find(zone);
    if (itZone == m_mapZones.end() || itZone->second.vecPeriods.empty())
        return false;
    const SZone& z = itZone->second;
    // The first period whose end lies beyond the moment (a negative moment lies before every end).
    size_t nIndex = 0;
    // A negative moment must not reach the cast to unsigned, where it would turn into a huge value
    // beyond the ends.
    if (nTimestamp >= 0) {
        // Searches strictly greater ends, so a moment equal to a period's end belongs to a later
        // period.
        const auto it = std::upper_bound(z.vecEndMaxima.begin(), z.vecEndMaxima.end(),
                                         static_cast<uint64_t>(nTimestamp));
        if (it == z.vecEndMaxima.end())
            return false; // beyond the last period: the zone's offset there is unknown
        nIndex = static_cast<size_t>(it - z.vecEndMaxima.begin());
    }
    const SPeriod& period = z.vecPeriods[nIndex];
    int32_t nSaving = 0;
    std::string_view letters;
    if (period.nRuleSet >= 0) {
        const std::vector<SRule>& vecRules = m_vecRuleSets[static_cast<size_t>(period.nRuleSet)];
        const std::shared_ptr<const Transitions> spTransitions =
            GetTransitions(period.nRuleSet, period.nStandardOffset, YearOf(nTimestamp));
        // The latest change at or before the moment is in force (a change at the very second opens its interval).
        const auto it = std::upper_bound(spTransitions->begin(), spTransitions->end(), nTimestamp,
                                         [](int64_t t, const STransition& tr) { return t < tr.nMoment; });
        if (it != spTransitions->begin()) {
            const SRule& rule = vecRules[static_cast<size_t>(std::prev(it)->nRule)];
            nSaving = rule.nSaving;
            // Only a view: it points into the compiled rule, which outlives this call's use of it,
            // not into the cached list.
            letters = rule.strLetters;
        } else {
            // Before any change of the rule set: standard time, with the letters of its first standard rule.
            for (const SRule& rule : vecRules) {
                if (rule.nSaving == 0) {
                    letters = rule.strLetters;
                    break;
                }
            }
        }
    }
    // Added in 64 bits and clamped, since the sum of two int32 values can overflow. Offset -300
    // with saving 60 gives -240. Outputs are written only from here on, after the last failing
    // return.
    nOffsetOut = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(period.nStandardOffset) + nSaving, INT32_MIN, INT32_MAX));
    strAbbrevOut = FormatAbbreviation(period.strFormat, letters);
    return true;
}

} // namespace ktvpokerlib
