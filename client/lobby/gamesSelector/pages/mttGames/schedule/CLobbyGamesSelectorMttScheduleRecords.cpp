// The schedule's record rules: sort keys and their order, the user filter, partner links and saturating sums.

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleRecords.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"

namespace dbread = ktvpokerlib::dbread;
using Records = CLobbyGamesSelectorMttScheduleRecords;

namespace {

// Computes what the schedule needs to know about a tournament record, without keeping state
// between calls. For sorting, MakeSortKey reduces a record to the values of one column and Less
// compares two such keys; the run cutoff functions tell which records sort ahead of the first one
// that has yet to start. For filtering, ReadFilter turns the filter's map into a prepared SFilter
// once, and PassesFilter then tests records against it. Link texts can be resolved into flags
// ahead of time by ResolveLinks, which HasLink then prefers. Records are variant maps whose fields
// may be missing, so each rule decides what absence means.
constexpr int64_t INT64_LOWEST = std::numeric_limits<int64_t>::min();
constexpr int64_t INT64_HIGHEST = std::numeric_limits<int64_t>::max();

// A record's value under a key; the keys are made once, not at every look-up of a pass.
const CKtvVariant* Field(const CKtvVariant& record, const TKtvString<char>& strKey)
{
    // A value that is not a map has no fields and gives null, as does a missing key. The pointer
    // returned belongs to the record and must not outlive that entry.
    if (record.GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    const CKtvVariant::VariantMap& entries = record.AsMap();
    const auto it = entries.find(strKey);
    return it == entries.end() ? nullptr : it->second.get();
}

const TKtvString<char> KEY_buyIn("buyIn");
const TKtvString<char> KEY_count("count");
const TKtvString<char> KEY_durationEstimateSeconds("durationEstimateSeconds");
const TKtvString<char> KEY_entryAllowed("entryAllowed");
const TKtvString<char> KEY_extraLinks("extraLinks");
const TKtvString<char> KEY_game("game");
const TKtvString<char> KEY_prizePool("prizePool");
const TKtvString<char> KEY_rebuyRules("rebuyRules");
const TKtvString<char> KEY_registrationCloses("registrationCloses");
const TKtvString<char> KEY_running("running");
const TKtvString<char> KEY_seats("seats");
const TKtvString<char> KEY_targetTournament("targetTournament");
const TKtvString<char> KEY_time("time");
const TKtvString<char> KEY_tname("tname");
const TKtvString<char> KEY_totalBountyPrizes("totalBountyPrizes");
const TKtvString<char> KEY_tournamentStatus("tournamentStatus");
const TKtvString<char> KEY_tournamentTags("tournamentTags");
const TKtvString<char> KEY_trid("trid");

bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

std::string Lower(const TKtvString<char>& strText)
{
    std::string str(strText.c_str(), strText.size());
    // Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
    // negative char values, which bytes above 127 would be where char is signed.
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}

// Whether the text, lower-cased, contains the lower-case needle; no copy of the text is made.
bool ContainsLowered(const char* pszText, size_t nText, const std::string& strNeedle)
{
    const auto itEnd = pszText + nText;
    // Only A to Z are folded in the text, so the needle must arrive lower-cased: "million" is
    // found in "Sunday MILLION", but "Million" would not be. An empty needle matches every
    // non-empty text; PassesFilter skips the name test in that case.
    return std::search(pszText, itEnd, strNeedle.begin(), strNeedle.end(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           }) != itEnd;
}

bool IsIntegerKind(const CKtvVariant* pValue)
{
    // Relies on the integer types standing together in the enumeration between BYTE and UINT64.
    // The pointer is not checked here, so the caller must do it first.
    const int32_t nKind = static_cast<int32_t>(pValue->GetType());
    return nKind >= static_cast<int32_t>(CKtvVariant::Type::BYTE) &&
           nKind <= static_cast<int32_t>(CKtvVariant::Type::UINT64);
}

// bNumberText: the needle is made of digits and minus signs, the only characters of an integer's text.
bool ContainsText(const CKtvVariant* pValue, const std::string& strNeedle, bool bNumberText = true)
{
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        return ContainsLowered(pValue->AsString().c_str(), pValue->AsString().size(), strNeedle);
    // An integer's text has nothing but digits and a minus sign, so a needle with other characters
    // cannot occur in it, and the conversion to text is skipped.
    if (!dbread::IsScalar(pValue) || (!bNumberText && IsIntegerKind(pValue)))
        return false;
    const TKtvString<char> strText = dbread::String(pValue);
    return ContainsLowered(strText.c_str(), strText.size(), strNeedle);
}

// Compares by value, so the text "0042" equals 42. Texts with other characters than digits,
// floating-point values and negative numbers do not match.
bool EqualsNumber(const CKtvVariant* pValue, uint64_t uNumber)
{
    if (!dbread::IsScalar(pValue))
        return false;
    if (pValue->GetType() == CKtvVariant::Type::STRING) {
        uint64_t uParsed = 0;
        const std::string str(pValue->AsString().c_str());
        if (str.empty() || str.size() > 20 || !std::all_of(str.begin(), str.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            }))
            return false;
        for (char c : str) {
            // Stops before the multiplication could wrap: a prefix of up to 1844674407370955160
            // still has room for any next digit. The few values refused just below 2^64 have 20
            // digits, and ReadFilter makes numbers of at most 19, so no match is lost.
            if (uParsed > (~uint64_t(0) - 9) / 10)
                return false;
            uParsed = uParsed * 10 + static_cast<uint64_t>(c - '0');
        }
        return uParsed == uNumber;
    }
    if (pValue->GetType() == CKtvVariant::Type::DOUBLE || pValue->GetType() == CKtvVariant::Type::FLOAT)
        return false;
    return dbread::UInt64(pValue) == uNumber && dbread::Int64(pValue) >= 0;
}

std::vector<TKtvString<char>> ReadTexts(const CKtvVariant* pVector)
{
    std::vector<TKtvString<char>> vec;
    for (size_t n = 0; n < dbread::VectorSize(pVector); ++n) {
        const CKtvVariant* pTag = dbread::At(*pVector, n);
        // Numbers in the list are turned into text, while nested containers and empty slots are
        // left out.
        if (dbread::IsScalar(pTag))
            vec.push_back(dbread::String(pTag));
    }
    return vec;
}

// The record's own tags are tried first; "addon" and "ticketsowned" may also be derived from the
// rebuy rules and the player's tickets. The tags must already be known to be a vector.
bool MatchesTag(const CKtvVariant& record, const CKtvVariant& tags, const TKtvString<char>& strTag,
                ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets)
{
    for (const auto& spTag : tags.AsVector()) {
        if (spTag && spTag->GetType() == CKtvVariant::Type::STRING && spTag->AsString() == strTag)
            return true;
    }
    if (strTag == "addon") {
        const CKtvVariant* pRules = Field(record, KEY_rebuyRules);
        // The presence of the key decides, not its value.
        return pRules && dbread::Find(*pRules, "addon");
    }
    if (strTag == "ticketsowned")
        return Records::HasTicket(record, pTickets);
    return false;
}

bool LinkIn(const CKtvVariant& links, const TKtvString<char>& strPartner)
{
    const CKtvVariant* pLink = dbread::Find(links, strPartner.c_str());
    return pLink && pLink->GetType() == CKtvVariant::Type::STRING && !pLink->AsString().empty();
}

} // namespace

// A running tournament counts as started only if its start time is strictly before now. One that
// is not running counts if its status is ON_BREAK, but a record without a running value does not,
// whatever its status.
bool CLobbyGamesSelectorMttScheduleRecords::HasStarted(const CKtvVariant& record, int64_t llNow)
{
    const CKtvVariant* pRunning = Field(record, KEY_running);
    if (!dbread::IsScalar(pRunning))
        return false;
    if (pRunning->AsBool()) {
        const CKtvVariant* pTime = Field(record, KEY_time);
        return dbread::IsNumber(pTime) && pTime->AsInt64() < llNow;
    }
    return IsText(Field(record, KEY_tournamentStatus), "ON_BREAK");
}

// Gives the first column's time key. The order of the tests sets the priority: an ended private
// tournament sorts as ended, and the real start time is used only if no special group applies.
uint64_t CLobbyGamesSelectorMttScheduleRecords::TimeForSort(const CKtvVariant& record, int64_t llNow)
{
    if (IsText(Field(record, KEY_tournamentStatus), "ENDED"))
        return SORT_TIME_ENDED;
    if (HasStarted(record, llNow)) {
        const CKtvVariant* pCloses = Field(record, KEY_registrationCloses);
        const CKtvVariant* pEntry = Field(record, KEY_entryAllowed);
        // Without a closing time the registration counts as over, but without an entryAllowed
        // value entry counts as open. With now at 1000, a close at 1000 is over, and one at 1001
        // is still open unless entryAllowed is false.
        if (!dbread::IsScalar(pCloses) || dbread::Int64(pCloses) <= llNow || (pEntry && !dbread::Bool(pEntry)))
            return SORT_TIME_LATE_REG_OVER;
    }
    if (HasTag(record, "private"))
        return SORT_TIME_PRIVATE;
    return dbread::UInt64(Field(record, KEY_time));
}

// Fills only the members that Less reads for the same column, plus the registration end for column
// 0; the rest keep their defaults. Keys made for different columns must not be compared.
CLobbyGamesSelectorMttScheduleRecords::SSortKey
CLobbyGamesSelectorMttScheduleRecords::MakeSortKey(const CKtvVariant& record, int nColumn, int64_t llNow)
{
    SSortKey key;
    switch (nColumn) {
    case 0: {
        key.uTime = TimeForSort(record, llNow);
        key.llBuyIn = dbread::Int64(Field(record, KEY_buyIn));
        // Only the leading run of started tournaments reads its registration end.
        const CKtvVariant* pTime = Field(record, KEY_time);
        // Taken from the plain start time and not from uTime, since a started private tournament
        // has a special key there. A record without a time counts as started.
        key.bStartedRun = !pTime || dbread::Int64(pTime) <= llNow;
        if (key.bStartedRun)
            key.llRegistrationCloses = dbread::Int64(Field(record, KEY_registrationCloses));
        break;
    }
    case 1: {
        const CKtvVariant* pName = Field(record, KEY_tname);
        key.strName = dbread::IsScalar(pName) ? Lower(dbread::String(pName)) : std::string();
        break;
    }
    case 2:
        key.llBuyIn = dbread::Int64(Field(record, KEY_buyIn));
        break;
    case 3:
        key.llPrizePool = PrizePoolWithBounties(record);
        break;
    case 4:
        key.nCount = dbread::Int(Field(record, KEY_count));
        break;
    case 5:
        key.nDuration = dbread::Int(Field(record, KEY_durationEstimateSeconds));
        break;
    default:
        break;
    }
    return key;
}

// Finds the smallest column 0 key among the records whose start lies after now; whatever sorts
// before it forms the leading run. The scan has to go through all records only if no such record
// with a plain start time turns up.
CLobbyGamesSelectorMttScheduleRecords::SRunCutoff
CLobbyGamesSelectorMttScheduleRecords::FindRunCutoff(const std::vector<CKtvVariant>& vecRecords, int64_t llNow)
{
    SRunCutoff cutoff;
    for (uint32_t n = 0; n < vecRecords.size(); ++n) {
        AccountRunCutoff(vecRecords[n], n, llNow, cutoff);
        // A plain start time later than now ends the run before every special key and after every start time
        // not later than now: the exact cutoff no longer matters.
        if (cutoff.bAny && cutoff.key.uTime < SORT_TIME_PRIVATE && llNow >= 0) {
            // With now at 1000 and a start at 1200, the test becomes "key time not above 1000":
            // 900 is in the run, 1200 and the special keys are not. A negative now is excluded
            // above because the cast to unsigned would turn it into a huge value.
            cutoff.bPlain = true;
            cutoff.uNow = static_cast<uint64_t>(llNow);
            return cutoff;
        }
    }
    return cutoff;
}

void CLobbyGamesSelectorMttScheduleRecords::AccountRunCutoff(const CKtvVariant& record, uint32_t nIndex, int64_t llNow,
                                                             SRunCutoff& cutoff)
{
    const CKtvVariant* pTime = Field(record, KEY_time);
    if (!pTime || dbread::Int64(pTime) <= llNow)
        return;
    // A key is never below the start time: a later start cannot beat the cutoff found so far.
    if (cutoff.bAny && dbread::UInt64(pTime) > cutoff.key.uTime)
        return;
    SSortKey key;
    key.uTime = TimeForSort(record, llNow);
    key.llBuyIn = dbread::Int64(Field(record, KEY_buyIn));
    // Less is strict, so of two equal keys the one visited first keeps its place. FindRunCutoff
    // visits in rising order, which makes nIndex the lowest index among equals.
    if (!cutoff.bAny || Less(key, cutoff.key, 0, true)) {
        cutoff.bAny = true;
        cutoff.key = key;
        cutoff.nIndex = nIndex;
    }
}

// With no cutoff no record starts later than now, so all belong to the run. Equal keys are decided
// by index: with the cutoff at index 5, an equal record at 3 is before it, while the cutoff's own
// record is not.
bool CLobbyGamesSelectorMttScheduleRecords::BeforeCutoff(const SSortKey& key, uint32_t nIndex, const SRunCutoff& cutoff)
{
    if (!cutoff.bAny)
        return true;
    if (cutoff.bPlain)
        return key.uTime <= cutoff.uNow;
    if (Less(key, cutoff.key, 0, true))
        return true;
    return !Less(cutoff.key, key, 0, true) && nIndex < cutoff.nIndex;
}

// Gives the ascending order in every column; bAscending matters only for durations. An unknown
// column makes all keys equal.
bool CLobbyGamesSelectorMttScheduleRecords::Less(const SSortKey& a, const SSortKey& b, int nColumn, bool bAscending)
{
    switch (nColumn) {
    case 0:
        // Equal times put the higher buy-in first, the reverse of column 2.
        return a.uTime != b.uTime ? a.uTime < b.uTime : a.llBuyIn > b.llBuyIn;
    case 1:
        return a.strName < b.strName;
    case 2:
        return a.llBuyIn < b.llBuyIn;
    case 3:
        return a.llPrizePool < b.llPrizePool;
    case 4:
        return a.nCount < b.nCount;
    case 5:
        return LessByEstimatedDuration(a.nDuration, b.nDuration, bAscending);
    default:
        return false;
    }
}

bool CLobbyGamesSelectorMttScheduleRecords::LessByEstimatedDuration(int32_t nA, int32_t nB, bool bAscending)
{
    if (nA == nB)
        return false;
    if (nA != 0 && nB != 0)
        return nA < nB;
    // Those without an estimate stay at the bottom of the list as read in either direction.
    return nA != 0 ? bAscending : !bAscending;
}

int64_t CLobbyGamesSelectorMttScheduleRecords::SaturatingAdd(int64_t llA, int64_t llB)
{
    int64_t llSum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of llB tells the
    // direction: the highest value plus 1 stays the highest.
    if (__builtin_add_overflow(llA, llB, &llSum))
        return llB > 0 ? INT64_HIGHEST : INT64_LOWEST;
    return llSum;
}

int64_t CLobbyGamesSelectorMttScheduleRecords::SaturatingSub(int64_t llA, int64_t llB)
{
    int64_t llDifference = 0;
    // Here the sign works the other way round: subtracting a negative number can only overflow
    // upwards, so 0 minus the lowest value gives the highest.
    if (__builtin_sub_overflow(llA, llB, &llDifference))
        return llB < 0 ? INT64_HIGHEST : INT64_LOWEST;
    return llDifference;
}

int64_t CLobbyGamesSelectorMttScheduleRecords::PrizePoolWithBounties(const CKtvVariant& record)
{
    const CKtvVariant* pPool = Field(record, KEY_prizePool);
    // Without a prize pool the result is 0 even if the record has bounties.
    if (!pPool)
        return 0;
    return SaturatingAdd(dbread::Int64(pPool), dbread::Int64(Field(record, KEY_totalBountyPrizes)));
}

// Does the parsing and lower-casing once, so that PassesFilter need not repeat it for each record.
// A filter that is not a map, or is an empty one, stays inactive and lets everything through.
CLobbyGamesSelectorMttScheduleRecords::SFilter CLobbyGamesSelectorMttScheduleRecords::ReadFilter(const CKtvVariant& filter)
{
    SFilter out;
    if (!dbread::IsMap(&filter) || filter.AsMap().empty())
        return out;
    out.bActive = true;
    if (const CKtvVariant* pSeats = dbread::Find(filter, "seats"); dbread::IsScalar(pSeats)) {
        out.bSeats = true;
        out.nSeats = dbread::Int(pSeats);
    }
    const CKtvVariant* pBuyIns = dbread::Find(filter, "buyIn");
    for (size_t n = 0; n < dbread::VectorSize(pBuyIns); ++n) {
        const CKtvVariant* pRange = dbread::At(*pBuyIns, n);
        if (!dbread::IsMap(pRange))
            continue;
        const CKtvVariant* pMin = dbread::Find(*pRange, "minValue");
        const CKtvVariant* pMax = dbread::Find(*pRange, "maxValue");
        // A missing bound leaves that side open: a range with just a minValue of 500 covers 500 up
        // to the highest int64. Entries that are not maps are skipped.
        out.vecBuyIns.emplace_back(dbread::IsScalar(pMin) ? dbread::Int64(pMin) : INT64_LOWEST,
                                   dbread::IsScalar(pMax) ? dbread::Int64(pMax) : INT64_HIGHEST);
    }
    if (const CKtvVariant* pGame = dbread::Find(filter, "game"); pGame && pGame->GetType() == CKtvVariant::Type::STRING) {
        out.bGame = true;
        out.strGame = pGame->AsString();
    }
    out.vecTags = ReadTexts(dbread::Find(filter, "tags"));
    out.vecTagsExclude = ReadTexts(dbread::Find(filter, "tagsExclude"));
    if (const CKtvVariant* pName = dbread::Find(filter, "tname"); dbread::IsScalar(pName)) {
        out.strName = Lower(dbread::String(pName));
        // Nineteen digits is the longest length that surely fits in 64 bits (9999999999999999999
        // is below 2^64), so stoull below cannot throw. A longer run of digits is searched as text
        // instead.
        out.bNameIsNumber = !out.strName.empty() && out.strName.size() <= 19 &&
                            std::all_of(out.strName.begin(), out.strName.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        if (out.bNameIsNumber)
            out.uNameNumber = std::stoull(out.strName);
        // Also true for a name such as "-5", which is not a number to look up but may occur in an
        // integer's text. For "5-max" it is false, and integer ids are not searched.
        out.bNameNumberText = std::all_of(out.strName.begin(), out.strName.end(), [](char c) {
            return c == '-' || std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
    }
    return out;
}

// All criteria must hold, but a record that lacks the seats, buy-in or game value is not rejected
// by that criterion. The tag tests come last, as "ticketsowned" may have to ask the tickets table.
bool CLobbyGamesSelectorMttScheduleRecords::PassesFilter(const CKtvVariant& record, const SFilter& filter,
                                                         ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets)
{
    if (!filter.bActive)
        return true;
    if (!filter.strName.empty() && !PassesName(record, filter))
        return false;
    // Each criterion looks its key up only when the filter names it.
    if (filter.bSeats) {
        const CKtvVariant* pSeats = Field(record, KEY_seats);
        if (pSeats && dbread::Int(pSeats) != filter.nSeats)
            return false;
    }
    if (!filter.vecBuyIns.empty()) {
        if (const CKtvVariant* pBuyIn = Field(record, KEY_buyIn)) {
            const int64_t llBuyIn = dbread::Int64(pBuyIn);
            // One matching range is enough, and both ends are included: 500 passes a range of 100
            // to 500.
            if (std::none_of(filter.vecBuyIns.begin(), filter.vecBuyIns.end(),
                             [&](const auto& range) { return llBuyIn >= range.first && llBuyIn <= range.second; }))
                return false;
        }
    }
    if (filter.bGame) {
        const CKtvVariant* pGame = Field(record, KEY_game);
        if (pGame && dbread::String(pGame) != filter.strGame)
            return false;
    }
    if (filter.vecTags.empty() && filter.vecTagsExclude.empty())
        return true;
    const CKtvVariant* pTags = Field(record, KEY_tournamentTags);
    // A record without a tag list passes whatever tags are required or excluded, including those
    // derived from other fields.
    if (!dbread::IsVector(pTags))
        return true;
    // Every required tag must match, while a single match among the excluded ones below rejects
    // the record.
    for (const TKtvString<char>& strTag : filter.vecTags) {
        if (!MatchesTag(record, *pTags, strTag, pTickets))
            return false;
    }
    for (const TKtvString<char>& strTag : filter.vecTagsExclude) {
        if (MatchesTag(record, *pTags, strTag, pTickets))
            return false;
    }
    return true;
}

// The name is tried first and always by containment, so digits also find a tournament that has
// them in its name. For ids, searching 123 finds tournament 123 or one whose target is 123, but
// not 41234.
bool CLobbyGamesSelectorMttScheduleRecords::PassesName(const CKtvVariant& record, const SFilter& filter)
{
    if (ContainsText(Field(record, KEY_tname), filter.strName))
        return true;
    const CKtvVariant* pTrid = Field(record, KEY_trid);
    const CKtvVariant* pTarget = Field(record, KEY_targetTournament);
    // Digits name a tournament: its id or its target's id, never a longer id that contains them.
    if (filter.bNameIsNumber)
        return EqualsNumber(pTrid, filter.uNameNumber) || EqualsNumber(pTarget, filter.uNameNumber);
    return ContainsText(pTrid, filter.strName, filter.bNameNumberText) ||
           ContainsText(pTarget, filter.strName, filter.bNameNumberText);
}

bool CLobbyGamesSelectorMttScheduleRecords::HasTicket(const CKtvVariant& record,
                                                      ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets)
{
    if (!pTickets)
        return false;
    const CKtvVariant* pTags = Field(record, KEY_tournamentTags);
    // One shared empty list stands in for a missing tag list, so none has to be built at each
    // call.
    static const CKtvVariant::VariantVector NO_TAGS;
    return pTickets->GetTicketsCount(TournamentId(record), dbread::Int64(Field(record, KEY_buyIn)),
                                     dbread::IsVector(pTags) ? pTags->AsVector() : NO_TAGS, true, false, true) > 0;
}

// The links of a kind may be a map or a JSON text of one; both are looked up by partner, and the
// entry must be a non-empty text. A text that does not parse to a map gives false. The parse runs
// at every call, which ResolveLinks avoids for rows.
bool CLobbyGamesSelectorMttScheduleRecords::HasPartnerLink(const CKtvVariant& record, const char* pszKind,
                                                           const TKtvString<char>& strPartner)
{
    const CKtvVariant* pLinks = Field(record, KEY_extraLinks);
    const CKtvVariant* pLink = pLinks ? dbread::Find(*pLinks, pszKind) : nullptr;
    if (!pLink)
        return false;
    if (dbread::IsMap(pLink))
        return LinkIn(*pLink, strPartner);
    if (pLink->GetType() != CKtvVariant::Type::STRING)
        return false;
    CKtvVariant parsed;
    dbread::ParseJsonText(pLink->AsString(), parsed);
    return dbread::IsMap(&parsed) && LinkIn(parsed, strPartner);
}

// Adds the results to the record as flags, computed for this one partner. HasLink does not compare
// partners when it finds a flag, so records must be resolved again if the partner changes.
void CLobbyGamesSelectorMttScheduleRecords::ResolveLinks(CKtvVariant& record, const TKtvString<char>& strPartner)
{
    // Points at the variant held by the entry and not at the entry itself, so adding the first
    // flag to the record does not invalidate it for the second test.
    const CKtvVariant* pLinks = dbread::IsMap(&record) ? Field(record, KEY_extraLinks) : nullptr;
    if (!pLinks)
        return;
    // A map link is read cheaply by the row; only a text needs its parse done once here.
    auto isText = [pLinks](const char* pszKind) {
        const CKtvVariant* pLink = dbread::Find(*pLinks, pszKind);
        return pLink && pLink->GetType() == CKtvVariant::Type::STRING;
    };
    if (isText("twitch"))
        record.AddToMap(KEY_LINK_TWITCH, CKtvVariant(HasPartnerLink(record, "twitch", strPartner)));
    if (isText("promo"))
        record.AddToMap(KEY_LINK_PROMO, CKtvVariant(HasPartnerLink(record, "promo", strPartner)));
}

// pszFlag and pszKind must name the same kind of link, as the flag answers in place of the
// look-up. Without extraLinks the answer is false even if a flag is present; without a flag the
// links are read directly.
bool CLobbyGamesSelectorMttScheduleRecords::HasLink(const CKtvVariant& record, const char* pszFlag,
                                                    const char* pszKind, const TKtvString<char>& strPartner)
{
    if (!Field(record, KEY_extraLinks))
        return false;
    if (const CKtvVariant* pFlag = dbread::Find(record, pszFlag))
        return dbread::Bool(pFlag);
    return HasPartnerLink(record, pszKind, strPartner);
}

// Looks for an exact, case-sensitive entry in the tag list and, unlike MatchesTag, derives nothing
// from other fields. No tag list means no tag.
bool CLobbyGamesSelectorMttScheduleRecords::HasTag(const CKtvVariant& record, const char* pszTag)
{
    const CKtvVariant* pTags = Field(record, KEY_tournamentTags);
    if (!dbread::IsVector(pTags))
        return false;
    return std::any_of(pTags->AsVector().begin(), pTags->AsVector().end(), [&](const auto& spTag) {
        return spTag && spTag->GetType() == CKtvVariant::Type::STRING && spTag->AsString() == pszTag;
    });
}

uint64_t CLobbyGamesSelectorMttScheduleRecords::TournamentId(const CKtvVariant& record)
{
    return dbread::UInt64(Field(record, KEY_trid));
}
