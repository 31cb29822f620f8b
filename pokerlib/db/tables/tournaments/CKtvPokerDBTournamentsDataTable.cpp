/*
 * Keeps one record per tournament id, merges server updates into those records and answers
 * filtered list queries over them. Update is the entry for data: it reads the id, settles which
 * map to merge, changes the record through MergeIntoRecord or CopyIntoRecord, and then tells
 * listeners and subscribers. Player lists are merged by alias into new lists, and the table
 * remembers which list it left in alias order so that the next merge can search instead of scan.
 * Records, registrations and the country are used under m_mtxData, listeners and subscription
 * counts under m_mtxListeners; Update releases the first before NotifyListeners takes the second.
 * Both mutexes are recursive, because methods that hold one call others that lock it again.
 */
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;
using VariantPtr = CKtvVariant::VariantPtr;

namespace {

// One switch for the whole process, shared by every table instance. It selects between two ways of
// doing the same comparisons and merges.
std::atomic<bool> g_bPlainUpdate{false};

// Relaxed order is enough: the flag stands alone and no other data is published through it.
bool IsPlain() { return g_bPlainUpdate.load(std::memory_order_relaxed); }

// A text value is compared in place; other scalars through their text, as the plain form does for all.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    // The type is tested first because AsString is used here on values known to hold text.
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING && !IsPlain())
        return pValue->AsString() == pszText;
    return dbread::IsScalar(pValue) && dbread::String(pValue) == pszText;
}

// A tournament id as the server sends it; a container or a missing key is none (0).
uint64_t ReadId(const CKtvVariant& map, const char* pszKey = "trid")
{
    // The id may arrive as a number or as text; any scalar is converted, so callers need to test
    // for 0 alone.
    const CKtvVariant* pId = dbread::Find(map, pszKey);
    return dbread::IsScalar(pId) ? dbread::UInt64(pId) : 0;
}

// The alias of a player array: position 2 of any array long enough to hold it.
const CKtvVariant* Alias(const VariantPtr& spPlayer)
{
    // The size has to exceed the index: with the alias at position 2, an array of three elements
    // passes and one of two has no alias.
    if (!spPlayer || dbread::VectorSize(spPlayer.get()) <= IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS)
        return nullptr;
    const CKtvVariant* pAlias = dbread::At(*spPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS);
    return dbread::IsScalar(pAlias) ? pAlias : nullptr;
}

// A player's alias as text without a copy where it is text already (else written into strScratch); none without one.
std::optional<std::string_view> AliasKey(const VariantPtr& spPlayer, std::string& strScratch)
{
    // The view returned lives in the player's own value or in strScratch. A second call with the
    // same scratch string may overwrite what an earlier view shows, so a caller that keeps a key
    // across calls must copy it.
    const CKtvVariant* pAlias = Alias(spPlayer);
    if (!pAlias)
        return std::nullopt;
    if (pAlias->GetType() == CKtvVariant::Type::STRING)
        return std::string_view(pAlias->AsString());
    // A numeric alias, say 42, is compared as the text "42" and so sorts among the other aliases
    // as text.
    strScratch = dbread::String(pAlias);
    return std::string_view(strScratch);
}

// Folds case byte by byte, for the name search; a character of several bytes is not treated as one
// letter.
TKtvString<char> Lower(TKtvString<char> strText)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 would give where char is signed.
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strText;
}

// Exact, case-sensitive search. Anything that is not a vector, including a missing list, holds no
// text, so callers can pass the result of Find unchecked.
bool ListHasText(const CKtvVariant* pList, const TKtvString<char>& strText)
{
    if (!dbread::IsVector(pList))
        return false;
    // Read once, so that a switch made during the loop does not mix the two ways within one
    // search.
    const bool bPlain = IsPlain();
    for (const VariantPtr& spItem : pList->AsVector()) {
        const CKtvVariant* pItem = spItem.get();
        if (!bPlain && pItem && pItem->GetType() == CKtvVariant::Type::STRING) {
            if (pItem->AsString() == strText)
                return true;
            // Text that differs needs no second comparison through dbread::String.
            continue;
        }
        if (dbread::IsScalar(pItem) && dbread::String(pItem) == strText)
            return true;
    }
    return false;
}

// The target's nested map may be shared with readers' copies and broadcast payloads: the merge goes into a copy.
template <typename Merge>
VariantPtr MergedCopy(const VariantPtr& spTarget, const CKtvVariant& source, Merge fnMerge)
{
    auto spMerged = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    // A target that is missing or is no map counts as empty, so a nested map from the source takes
    // the place of a scalar under the same key.
    if (spTarget && spTarget->GetType() == CKtvVariant::Type::MAP)
        *spMerged = *spTarget;
    fnMerge(source, *spMerged);
    return spMerged;
}

// With a map of what the table adds: the server's "__" markers and the names the table sets itself are left out.
bool IsLeftOut(const TKtvString<char>& strKey, const CKtvVariant::VariantMap* pLeftOut)
{
    return pLeftOut && (strKey.rfind("__", 0) == 0 || pLeftOut->count(strKey) != 0);
}

// Every tag of the filter is one of the record's tags; no tags asked passes.
bool HasAllTags(const CKtvVariant& record, const CKtvVariant* pTags)
{
    if (dbread::VectorSize(pTags) == 0)
        return true;
    // A record without tags fails as soon as the filter asks for one, since ListHasText finds
    // nothing in a missing list.
    const CKtvVariant* pRecordTags = dbread::Find(record, "tournamentTags");
    for (const VariantPtr& spTag : pTags->AsVector()) {
        if (!ListHasText(pRecordTags, dbread::String(spTag.get())))
            return false;
    }
    return true;
}

// A filter without the key lets every record through. A record without the marker counts as not
// eliminated: asking for false accepts it, asking for true rejects it.
bool PassesEliminated(const CKtvVariant& record, const CKtvVariant* pEliminated)
{
    if (!pEliminated)
        return true;
    const CKtvVariant* pMarker = dbread::Find(record, IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_DATA_KEY_ELIMINATED);
    const bool bWanted = dbread::Bool(pEliminated);
    return pMarker ? dbread::Bool(pMarker) == bWanted : !bWanted;
}

// Shared base test of both list queries. The mere presence of "removed" excludes a record,
// whatever its value, and a record that has not yet received a type is excluded too.
bool IsListable(const CKtvVariant& record)
{
    return !record.KeyExists("removed") && IsText(dbread::Find(record, "tournamentType"), "MTT") &&
           !IsText(dbread::Find(record, "tournamentStatus"), IKtvPokerDBTournamentsDataTable::SERVER_TOURNAMENT_STATUS_CANCELLED);
}

// A record can exist before its name has arrived, for instance after a partial first update; such
// a record is kept but not listed.
bool HasName(const CKtvVariant& record)
{
    const CKtvVariant* pName = dbread::Find(record, "tname");
    return dbread::IsScalar(pName) && !dbread::String(pName).empty();
}

// What remains of a removed tournament. The entry stays in the table, so GetTournamentData still
// finds it, while IsListable rejects it. Later updates merge into it without dropping "removed",
// so the id stays out of the lists until Reset.
CKtvVariant Placeholder(uint64_t nId)
{
    CKtvVariant record(CKtvVariant::VariantMap{});
    record.AddToMap("trid", static_cast<unsigned long long>(nId));
    record.AddToMap("removed", true);
    return record;
}

} // namespace

// The partner id is read once, here. Without an application object it stays empty, and the brand
// test then lets every tournament pass.
CKtvPokerDBTournamentsDataTable::CKtvPokerDBTournamentsDataTable()
{
    if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp())
        m_strPartnerId = pApp->GetAppPartnerId();
}

CKtvPokerDBTournamentsDataTable::~CKtvPokerDBTournamentsDataTable() { Reset(); }

// The caller must hold m_mtxData and keep it for as long as it uses the pointer, which points into
// the map itself. Null means an unknown id.
CKtvVariant* CKtvPokerDBTournamentsDataTable::FindRecord(uint64_t nTournamentId)
{
    auto it = m_mapTournaments.find(nTournamentId);
    return it == m_mapTournaments.end() ? nullptr : &it->second;
}

// Hands out a copy taken under the lock, so the caller can read it while updates go on. On false,
// dataOut is left as it was.
bool CKtvPokerDBTournamentsDataTable::GetTournamentData(uint64_t nTournamentId, CKtvVariant& dataOut)
{
    Lock lock(m_mtxData);
    const CKtvVariant* pRecord = FindRecord(nTournamentId);
    if (!pRecord)
        return false;
    dataOut = *pRecord;
    return true;
}

// On false, strInstance keeps its earlier content, so the result has to be checked before the text
// is used.
bool CKtvPokerDBTournamentsDataTable::GetRegistration(uint64_t nTournamentId, TKtvString<char>& strInstance)
{
    Lock lock(m_mtxData);
    auto it = m_mapRegistrations.find(nTournamentId);
    if (it == m_mapRegistrations.end())
        return false;
    strInstance = it->second;
    return true;
}

// Matches are appended to vecOut, which is not cleared first; the return value counts the matches
// of this call, not the size of the vector.
int32_t CKtvPokerDBTournamentsDataTable::GetMttValidList(const CKtvVariant& filter, std::vector<CKtvVariant>& vecOut)
{
    return GetValidMttsInt(filter, &vecOut);
}

// Runs the same tests as GetMttValidList, so the two agree for the same filter and table state,
// but copies no record.
int32_t CKtvPokerDBTournamentsDataTable::GetValidMttsCount(const CKtvVariant& filter)
{
    return GetValidMttsInt(filter, nullptr);
}

// Filter keys that are absent impose no condition, and an empty filter or one that is no map
// imposes none at all. The filter is read completely before the lock is taken, so m_mtxData is
// held just for the walk.
int32_t CKtvPokerDBTournamentsDataTable::GetValidMttsInt(const CKtvVariant& filter, std::vector<CKtvVariant>* pOut)
{
    const bool bFilter = dbread::IsMap(&filter) && filter.GetSize() > 0;
    const CKtvVariant* pRegistered = bFilter ? dbread::Find(filter, LIB_TOURNAMENT_DATA_KEY_REGISTERED) : nullptr;
    const CKtvVariant* pEliminated = bFilter ? dbread::Find(filter, LIB_TOURNAMENT_DATA_KEY_ELIMINATED) : nullptr;
    const CKtvVariant* pBuyIn = bFilter ? dbread::Find(filter, "buyIn") : nullptr;
    const CKtvVariant* pTags = bFilter ? dbread::Find(filter, "tags") : nullptr;
    const CKtvVariant* pIds = bFilter ? dbread::Find(filter, "listTrIds") : nullptr;
    // A search text under three bytes is dropped rather than matched: "ab" lists the same
    // tournaments as no name at all.
    TKtvString<char> strName = bFilter ? Lower(dbread::String(dbread::Find(filter, "tname"))) : TKtvString<char>();
    if (strName.size() < 3)
        strName.clear();
    // Zero means no bound on that side, so a missing key and an explicit 0 act alike.
    const uint64_t nMin = bFilter ? dbread::UInt64(dbread::Find(filter, "minStartTime")) : 0;
    const uint64_t nMax = bFilter ? dbread::UInt64(dbread::Find(filter, "maxStartTime")) : 0;
    std::vector<uint64_t> vecIds;
    // The ids are converted once up front, because the list is searched again for every record.
    for (size_t i = 0; i < dbread::VectorSize(pIds); ++i)
        vecIds.push_back(dbread::UInt64(dbread::At(*pIds, i)));

    int32_t nCount = 0;
    Lock lock(m_mtxData);
    // An upper bound: a record is added at most once, so the vector does not grow again while the
    // lock is held.
    if (pOut)
        pOut->reserve(pOut->size() + m_mapTournaments.size());
    for (const auto& [nId, record] : m_mapTournaments) {
        // The id is taken from the record's "trid", not from the map key. A record without "trid"
        // is not narrowed by the id list.
        const CKtvVariant* pTrid = dbread::Find(record, "trid");
        if (!vecIds.empty() && pTrid && std::find(vecIds.begin(), vecIds.end(), dbread::UInt64(pTrid)) == vecIds.end())
            continue;
        if (!IsListable(record) || !HasName(record))
            continue;
        // Both sides are in lower case by now, and the text may stand anywhere in the name: "sun"
        // finds "Big Sunday".
        if (!strName.empty() && Lower(dbread::String(dbread::Find(record, "tname"))).find(strName) == TKtvString<char>::npos)
            continue;
        // IsTournamentEligibleByCountry locks m_mtxData again, which works because the mutex is
        // recursive.
        if (!IsTournamentEligibleByCountry(record) || !IsTournamentEligibleByBrand(record))
            continue;
        if (pBuyIn) {
            // A record without a scalar buy-in fails once the filter names one, even if the filter
            // asks for 0.
            const CKtvVariant* pRecordBuyIn = dbread::Find(record, "buyIn");
            if (!dbread::IsScalar(pRecordBuyIn) || dbread::Int64(pRecordBuyIn) != dbread::Int64(pBuyIn))
                continue;
        }
        // The record's side is the presence of the key and the filter's side is a value: true asks
        // for records with the key, false for those without it.
        if (pRegistered && record.KeyExists(LIB_TOURNAMENT_DATA_KEY_REGISTERED) != dbread::Bool(pRegistered))
            continue;
        if (!PassesEliminated(record, pEliminated))
            continue;
        // Both bounds are inclusive: with 100 and 200, starts at 100 and 200 pass and 201 does
        // not. A record without a usable start time is dropped here, but is kept when no bound is
        // set.
        if (nMin != 0 || nMax != 0) {
            const CKtvVariant* pTime = dbread::Find(record, "time");
            if (!dbread::IsScalar(pTime))
                continue;
            const uint64_t nTime = dbread::UInt64(pTime);
            if ((nMin != 0 && nTime < nMin) || (nMax != 0 && nTime > nMax))
                continue;
        }
        if (!HasAllTags(record, pTags))
            continue;
        if (pOut)
            pOut->push_back(record);
        ++nCount;
    }
    return nCount;
}

// Splits the listable records into two lists, each record going into exactly one, and appends to
// both vectors. It reads fewer filter keys than GetValidMttsInt: registered, eliminated, tags and
// the pinned switch.
void CKtvPokerDBTournamentsDataTable::GetMttValidListWithSeparatedPinned(const CKtvVariant& filter,
                                                                         std::vector<CKtvVariant>& vecRegular,
                                                                         std::vector<CKtvVariant>& vecPinned)
{
    const bool bFilter = dbread::IsMap(&filter) && filter.GetSize() > 0;
    // Here the presence of the key is what counts, not its value; the same holds for the pinned
    // key on the next line.
    const bool bRegistered = bFilter && filter.KeyExists(LIB_TOURNAMENT_DATA_KEY_REGISTERED);
    // Without this key nothing is treated as pinned, and the whole result goes to vecRegular.
    const bool bSeparate = bFilter && filter.KeyExists(LIB_TOURNAMENT_TAG_PINNED);
    const CKtvVariant* pEliminated = bFilter ? dbread::Find(filter, LIB_TOURNAMENT_DATA_KEY_ELIMINATED) : nullptr;
    const CKtvVariant* pTags = bFilter ? dbread::Find(filter, "tags") : nullptr;

    Lock lock(m_mtxData);
    vecRegular.reserve(vecRegular.size() + m_mapTournaments.size());
    vecPinned.reserve(vecPinned.size() + m_mapTournaments.size());
    // Read once, so that all records are judged against the same moment. It is compared directly
    // with the record's times, which must therefore be in the same unit.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    for (const auto& [nId, record] : m_mapTournaments) {
        if (!IsListable(record) || !IsTournamentEligibleByCountry(record) || !IsTournamentEligibleByBrand(record))
            continue;
        if (bRegistered && !record.KeyExists(LIB_TOURNAMENT_DATA_KEY_REGISTERED))
            continue;
        if (!PassesEliminated(record, pEliminated) || !HasName(record) || !HasAllTags(record, pTags))
            continue;
        // A pinned tournament is set apart just while its registration is open; in any other state
        // it stays in the result as a regular one.
        bool bPinned = false;
        const CKtvVariant* pTime = dbread::Find(record, "time");
        if (bSeparate && record.KeyExists(LIB_TOURNAMENT_TAG_PINNED) &&
            !IsText(dbread::Find(record, "tournamentStatus"), SERVER_TOURNAMENT_STATUS_ENDED) && dbread::IsScalar(pTime)) {
            const int64_t nStart = dbread::Int64(pTime);
            const CKtvVariant* pOpens = dbread::Find(record, "registrationOpens");
            const CKtvVariant* pCloses = dbread::Find(record, "registrationCloses");
            // Before the start the opening time decides, afterwards the closing time. With now at
            // 1000: start 1200 and opening 900 is pinned; start 900 and closing 1100 is pinned;
            // start 900 and closing 1000 is regular, as the closing moment itself is too late. A
            // missing time leaves the record regular.
            if (nStart > nNow)
                bPinned = dbread::IsScalar(pOpens) && nNow >= dbread::Int64(pOpens);
            else
                bPinned = dbread::IsScalar(pCloses) && nNow < dbread::Int64(pCloses);
        }
        (bPinned ? vecPinned : vecRegular).push_back(record);
    }
}

// A restriction applies when the record names countries and the player's country is known; in all
// other cases the tournament passes.
bool CKtvPokerDBTournamentsDataTable::IsTournamentEligibleByCountry(const CKtvVariant& record)
{
    const CKtvVariant* pCountries = dbread::Find(record, "eligibleCountries");
    if (!pCountries)
        return true;
    Lock lock(m_mtxData);
    // The country is fetched on first need and kept until Reset. While it is still empty, each
    // call for a record with "eligibleCountries" asks again, so a country that becomes known later
    // takes effect. The lookup runs with m_mtxData held.
    if (m_strCountry.empty()) {
        // The shared pointer keeps the database alive while the raw table pointer taken from it is
        // in use.
        if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
            if (IKtvPokerTokenData* pToken = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase))
                m_strCountry = pToken->GetCountry();
        }
    }
    if (dbread::VectorSize(pCountries) == 0 || m_strCountry.empty())
        return true;
    return ListHasText(pCountries, m_strCountry);
}

// Works without a lock, as m_strPartnerId is set in the constructor and left alone by Reset.
bool CKtvPokerDBTournamentsDataTable::IsTournamentEligibleByBrand(const CKtvVariant& record)
{
    const CKtvVariant* pBrands = dbread::Find(record, "eligibleBrands");
    if (!pBrands || dbread::VectorSize(pBrands) == 0 || m_strPartnerId.empty())
        return true;
    return ListHasText(pBrands, m_strPartnerId);
}

// The tournament need not be in the table yet: the listener waits under its id and hears of the
// first update that creates the record.
void CKtvPokerDBTournamentsDataTable::ListenTournamentUpdate(uint64_t nTournamentId,
                                                             const std::shared_ptr<libzarn::CEventListener>& spListener)
{
    if (!spListener)
        return;
    Lock lock(m_mtxListeners);
    m_mapListeners[nTournamentId].Add(spListener, EVENT_TOURNAMENT_DATA_UPDATED);
}

// Counts subscriptions per id, so several users can subscribe independently; each call needs its
// own matching unsubscribe.
void CKtvPokerDBTournamentsDataTable::SubscribeTournamentUpdateMessageBroadcast(uint64_t nTournamentId)
{
    if (nTournamentId == 0)
        return;
    Lock lock(m_mtxListeners);
    ++m_mapSubscriptions[nTournamentId];
}

void CKtvPokerDBTournamentsDataTable::UnsubscribeTournamentUpdateMessageBroadcast(uint64_t nTournamentId)
{
    if (nTournamentId == 0)
        return;
    Lock lock(m_mtxListeners);
    auto it = m_mapSubscriptions.find(nTournamentId);
    if (it == m_mapSubscriptions.end())
        return;
    // The entry goes with its last subscription, so counts in the map stay at 1 or more: 2 becomes
    // 1, and 1 is erased. An unsubscribe without an entry has no effect.
    if (it->second < 2)
        m_mapSubscriptions.erase(it);
    else
        --it->second;
}

// Takes effect for every table at once, including updates already running, which read the flag
// anew at several points.
void CKtvPokerDBTournamentsDataTable::UsePlainUpdate(bool bPlain) { g_bPlainUpdate = bPlain; }

// Merges recursively: keys of the source overwrite, nested maps are merged in turn, and keys the
// source lacks stay. Nothing is deleted this way, so a key that must vanish has to be erased
// separately, as HandleMtt does.
void CKtvPokerDBTournamentsDataTable::UpdateMap(const CKtvVariant& source, CKtvVariant& target)
{
    if (!dbread::IsMap(&source))
        return;
    // An unset target becomes a map first; a target holding any other kind of value is left
    // untouched by the next test.
    if (target.GetType() == CKtvVariant::Type::NONE)
        target.Reset(CKtvVariant::Type::MAP);
    if (!dbread::IsMap(&target))
        return;
    const CKtvVariant::VariantMap& mapSource = source.AsMap();
    CKtvVariant::VariantMap& mapTarget = target.AsMap();
    // Walking both maps side by side pays off while the target is not much larger than the source.
    MergeEntries(mapSource, mapTarget, nullptr);
}

// Both forms give the same result, so the choice is one of cost: for a source of 10 entries the
// limit is 2 * 10 + 8 = 28, and a target of 29 is merged by search. A map merged into itself also
// goes by search, which then meets existing keys and inserts nothing.
void CKtvPokerDBTournamentsDataTable::MergeEntries(const CKtvVariant::VariantMap& mapSource,
                                                   CKtvVariant::VariantMap& mapTarget,
                                                   const CKtvVariant::VariantMap* pLeftOut)
{
    // Walking both maps side by side pays off while the target is not much larger than the source.
    if (IsPlain() || &mapSource == &mapTarget || mapTarget.size() > 2 * mapSource.size() + 8)
        MergeBySearch(mapSource, mapTarget, pLeftOut);
    else
        MergeSideBySide(mapSource, mapTarget, pLeftOut);
}

void CKtvPokerDBTournamentsDataTable::MergeBySearch(const CKtvVariant::VariantMap& mapSource,
                                                    CKtvVariant::VariantMap& mapTarget,
                                                    const CKtvVariant::VariantMap* pLeftOut)
{
    for (const auto& [strKey, spValue] : mapSource) {
        // A null entry in the source means no change, not deletion: the target keeps its value.
        if (!spValue || IsLeftOut(strKey, pLeftOut))
            continue;
        if (spValue->GetType() != CKtvVariant::Type::MAP) {
            // The pointer is shared, not the value copied. Values reachable from a record must
            // therefore be replaced, not modified in place.
            mapTarget[strKey] = spValue;
            continue;
        }
        auto it = mapTarget.find(strKey);
        VariantPtr spMerged = MergedCopy(it == mapTarget.end() ? nullptr : it->second, *spValue,
                                         [this](const CKtvVariant& from, CKtvVariant& to) { UpdateMap(from, to); });
        mapTarget[strKey] = std::move(spMerged);
    }
}

void CKtvPokerDBTournamentsDataTable::MergeSideBySide(const CKtvVariant::VariantMap& mapSource,
                                                      CKtvVariant::VariantMap& mapTarget,
                                                      const CKtvVariant::VariantMap* pLeftOut)
{
    // Both maps are in key order: one pass finds each key's place, and new keys go in with their place as the hint.
    const auto fnLess = mapTarget.key_comp();
    // This iterator moves forward only, which is correct because the source keys come in ascending
    // order as well.
    auto itTarget = mapTarget.begin();
    for (const auto& [strKey, spValue] : mapSource) {
        if (!spValue || IsLeftOut(strKey, pLeftOut))
            continue;
        while (itTarget != mapTarget.end() && fnLess(itTarget->first, strKey))
            ++itTarget;
        // The loop stopped at the first key not less than strKey; if strKey is not less than that
        // one either, the two are equal.
        const bool bFound = itTarget != mapTarget.end() && !fnLess(strKey, itTarget->first);
        VariantPtr spNew = spValue;
        if (spValue->GetType() == CKtvVariant::Type::MAP) {
            spNew = MergedCopy(bFound ? itTarget->second : nullptr, *spValue,
                               [this](const CKtvVariant& from, CKtvVariant& to) { UpdateMap(from, to); });
        }
        // With source keys b, d and target keys a, b, c: b steps past a and replaces; d steps past
        // b and c to the end and is inserted there. The iterator then stands on the new entry,
        // ahead of any later source key.
        if (bFound)
            itTarget->second = std::move(spNew);
        else
            itTarget = mapTarget.emplace_hint(itTarget, strKey, std::move(spNew));
    }
}

// Renames the first player whose alias equals "oldalias". Without a player list or with either
// alias missing, the record stays as it is. The result can break alias order: renaming anna in
// [anna, bob] to zoe gives [zoe, bob], which the next merge has to sort.
void CKtvPokerDBTournamentsDataTable::ChangeAlias(CKtvVariant& record, const CKtvVariant& payload)
{
    const CKtvVariant* pPlayers = dbread::Find(record, "players");
    const CKtvVariant* pOld = dbread::Find(payload, "oldalias");
    const CKtvVariant* pNew = dbread::Find(payload, "newalias");
    if (!dbread::IsVector(pPlayers) || !dbread::IsScalar(pOld) || !dbread::IsScalar(pNew))
        return;
    // A copy of its own, since the views compared with it below come and go with each player.
    const TKtvString<char> strOld = dbread::String(pOld);
    const CKtvVariant::VariantVector& vecCurrent = pPlayers->AsVector();
    std::string strScratch;
    for (size_t i = 0; i < vecCurrent.size(); ++i) {
        const std::optional<std::string_view> key = AliasKey(vecCurrent[i], strScratch);
        if (!key || *key != std::string_view(strOld))
            continue;
        // A new player array and a new players list (sharing every other player): the old ones may be in
        // readers' hands.
        CKtvVariant::VariantVector vecPlayer = vecCurrent[i]->AsVector();
        vecPlayer[PLAYERS_DATA_INDEX_ALIAS] = std::make_shared<CKtvVariant>(dbread::String(pNew));
        CKtvVariant::VariantVector vecPlayers = vecCurrent;
        vecPlayers[i] = std::make_shared<CKtvVariant>(std::move(vecPlayer));
        record.AddToMap("players", CKtvVariant(std::move(vecPlayers)));
        // vecCurrent refers to the list just replaced, which may have had its last owner in the
        // record, so the loop must not go on.
        return;
    }
}

// Writes the merged list into data, not into the record; the caller merges data in afterwards. The
// record must be a map whose "players" is a vector, which both callers check, because the list is
// used here without a further test.
void CKtvPokerDBTournamentsDataTable::MergePlayers(uint64_t nId, const CKtvVariant& record,
                                                   const CKtvVariant& incoming, CKtvVariant& data)
{
    // The incoming players by alias, the last of an alias winning; a null player removes its alias.
    std::vector<std::pair<TKtvString<char>, VariantPtr>> vecChanges;
    for (const VariantPtr& spPlayer : incoming.AsVector()) {
        const CKtvVariant* pAlias = Alias(spPlayer);
        if (!pAlias)
            continue;
        // A finished value of -2 or lower takes the player off the list; -1 and above keep or add
        // the player.
        const bool bRemoved = dbread::Int(dbread::At(*spPlayer, PLAYERS_DATA_INDEX_FINISHED)) <= -2;
        vecChanges.emplace_back(dbread::String(pAlias), bRemoved ? nullptr : spPlayer);
    }
    // The sort has to be stable: equal aliases keep their order of arrival, so the last of each
    // run is the newest. Incoming bob(1), anna, bob(2) becomes anna, bob(1), bob(2), and the loop
    // below keeps anna and bob(2).
    std::stable_sort(vecChanges.begin(), vecChanges.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<TKtvString<char>, VariantPtr>> vecLatest;
    vecLatest.reserve(vecChanges.size());
    // An entry is moved out after its own comparison, and the next round compares later entries
    // alone, so no emptied alias is ever read.
    for (size_t i = 0; i < vecChanges.size(); ++i)
        if (i + 1 == vecChanges.size() || vecChanges[i + 1].first != vecChanges[i].first)
            vecLatest.push_back(std::move(vecChanges[i]));

    CKtvVariant::VariantVector vecPlayers;
    const auto itList = record.AsMap().find("players");
    const CKtvVariant::VariantVector& vecCurrent = itList->second->AsVector();
    const auto itOrdered = m_mapPlayersInAliasOrder.find(nId);
    // The order is trusted for this very list object, not for the id: once another list has taken
    // its place or the old one is gone, the pointers differ and the order is checked again.
    if (itOrdered != m_mapPlayersInAliasOrder.end() && itOrdered->second.lock() == itList->second)
        MergeOrderedPlayers(vecCurrent, vecLatest, vecPlayers);
    else if (!MergeSortedPlayers(vecCurrent, vecLatest, vecPlayers))
        MergeAnyPlayers(vecCurrent, vecLatest, vecPlayers);
    data.AddToMap("players", CKtvVariant(std::move(vecPlayers)));
    // Tells Update, which reads and clears the flag under the same lock, that the record's new
    // list is in alias order.
    m_bPlayersMerged = true;
}

// Needs a list where every player has an alias and the aliases ascend without repeats, as the
// aliases are dereferenced unchecked. Example: [anna, bob, dan] with bob removed and carl added
// copies anna, skips bob, adds carl before dan and ends as [anna, carl, dan].
void CKtvPokerDBTournamentsDataTable::MergeOrderedPlayers(
    const CKtvVariant::VariantVector& vecCurrent, const std::vector<std::pair<TKtvString<char>, VariantPtr>>& vecChanges,
    CKtvVariant::VariantVector& vecOut)
{
    // A list this table left in alias order: each change is found by a binary search, and the list between the
    // changes is copied as it stands (the players themselves are shared).
    vecOut.clear();
    vecOut.reserve(vecCurrent.size() + vecChanges.size());
    std::string strScratch;
    auto itFrom = vecCurrent.begin();
    for (const auto& [strAlias, spPlayer] : vecChanges) {
        const std::string_view alias(strAlias);
        // The search starts where the last change ended, which relies on the changes being sorted
        // too. The shared scratch string is fine here, since a view is needed for just one
        // comparison.
        const auto itAt = std::lower_bound(itFrom, vecCurrent.end(), alias,
                                           [&](const VariantPtr& sp, std::string_view key) {
                                               return *AliasKey(sp, strScratch) < key;
                                           });
        vecOut.insert(vecOut.end(), itFrom, itAt);
        itFrom = itAt;
        if (itFrom != vecCurrent.end() && *AliasKey(*itFrom, strScratch) == alias)
            ++itFrom; // replaced or removed
        // A null change ends here without output; if its alias was not in the list, the removal
        // has no effect.
        if (spPlayer)
            vecOut.push_back(spPlayer);
    }
    // Carries over what follows the last change; with no changes at all this copies the whole
    // list.
    vecOut.insert(vecOut.end(), itFrom, vecCurrent.end());
}

bool CKtvPokerDBTournamentsDataTable::MergeSortedPlayers(
    const CKtvVariant::VariantVector& vecCurrent, const std::vector<std::pair<TKtvString<char>, VariantPtr>>& vecChanges,
    CKtvVariant::VariantVector& vecOut)
{
    // One pass over a list already in alias order with every alias once, as this table leaves it: the players
    // themselves are shared, only the list is new.
    vecOut.clear();
    vecOut.reserve(vecCurrent.size() + vecChanges.size());
    auto itChange = vecChanges.begin();
    std::string strScratch;
    std::string strPrevious;
    // An empty alias is valid for the first player. Without this flag it would equal the still
    // empty strPrevious and be taken for a repeat.
    bool bFirst = true;
    for (const VariantPtr& spPlayer : vecCurrent) {
        const std::optional<std::string_view> key = AliasKey(spPlayer, strScratch);
        // Equal counts as a failure too, because a repeated alias has to be reduced to one. The
        // output may be partly filled at this point; MergeAnyPlayers clears it before it starts.
        if (!key || (!bFirst && *key <= std::string_view(strPrevious)))
            return false;
        bFirst = false;
        // Copied because the key may lie in strScratch, which the next player overwrites.
        strPrevious.assign(key->data(), key->size());
        // Changes that sort before the current player concern aliases the list does not have: new
        // players go in here, removals of unknown ones are passed over.
        for (; itChange != vecChanges.end() && std::string_view(itChange->first) < *key; ++itChange)
            if (itChange->second)
                vecOut.push_back(itChange->second);
        // On the same alias the incoming player replaces the current one, or drops it if the
        // change is null.
        if (itChange != vecChanges.end() && std::string_view(itChange->first) == *key) {
            if (itChange->second)
                vecOut.push_back(itChange->second);
            ++itChange;
        } else {
            vecOut.push_back(spPlayer);
        }
    }
    for (; itChange != vecChanges.end(); ++itChange)
        if (itChange->second)
            vecOut.push_back(itChange->second);
    return true;
}

void CKtvPokerDBTournamentsDataTable::MergeAnyPlayers(
    const CKtvVariant::VariantVector& vecCurrent, const std::vector<std::pair<TKtvString<char>, VariantPtr>>& vecChanges,
    CKtvVariant::VariantVector& vecOut)
{
    // A list as the server sent it: players without an alias go, the last of an alias stays, in alias order.
    std::map<TKtvString<char>, VariantPtr> mapByAlias;
    for (const VariantPtr& spPlayer : vecCurrent)
        if (const CKtvVariant* pAlias = Alias(spPlayer))
            mapByAlias[dbread::String(pAlias)] = spPlayer;
    // The changes come after the current players, so they win over them. The result is sorted with
    // unique aliases, which is what lets the next merge use the binary search.
    for (const auto& [strAlias, spPlayer] : vecChanges) {
        if (spPlayer)
            mapByAlias[strAlias] = spPlayer;
        else
            mapByAlias.erase(strAlias);
    }
    vecOut.clear();
    vecOut.reserve(mapByAlias.size());
    for (auto& [strAlias, spPlayer] : mapByAlias)
        vecOut.push_back(std::move(spPlayer));
}

// Works out what follows from an update beyond its plain merge: tag flags and cancellation. It
// must run before the merge, because it compares the update with the record's earlier state.
void CKtvPokerDBTournamentsDataTable::HandleMtt(uint64_t nTournamentId, CKtvVariant* pRecord, const CKtvVariant& data,
                                                CKtvVariant& additions)
{
    // Partial updates often lack the type, so the record's own type stands in when the update has
    // none.
    const CKtvVariant* pType = dbread::Find(data, "tournamentType");
    if (!pType && pRecord)
        pType = dbread::Find(*pRecord, "tournamentType");
    if (!IsText(pType, "MTT"))
        return;
    // An update without tags says nothing about them, so the flags stay as they are.
    if (const CKtvVariant* pTags = dbread::Find(data, "tournamentTags")) {
        // Both tags are read before additions is written, since CopyIntoRecord passes the same
        // object as data and additions.
        const bool bPinned = ListHasText(pTags, SERVER_TOURNAMENT_TAG_PINNED);
        const bool bBounty = ListHasText(pTags, SERVER_TOURNAMENT_TAG_BOUNTY);
        if (bPinned)
            additions.AddToMap(LIB_TOURNAMENT_TAG_PINNED, true);
        if (bBounty)
            additions.AddToMap(LIB_TOURNAMENT_TAG_BOUNTY, true);
        // A tag that is gone needs an explicit erase, because a merge would leave the old flag in
        // the record.
        if (pRecord && !bPinned)
            pRecord->AsMap().erase(LIB_TOURNAMENT_TAG_PINNED);
        if (pRecord && !bBounty)
            pRecord->AsMap().erase(LIB_TOURNAMENT_TAG_BOUNTY);
    }
    // Acts just on the change into the cancelled state: a repeated cancelled status, or a first
    // record that arrives cancelled, is not announced here.
    if (!pRecord || !IsText(dbread::Find(data, "tournamentStatus"), SERVER_TOURNAMENT_STATUS_CANCELLED) ||
        IsText(dbread::Find(*pRecord, "tournamentStatus"), SERVER_TOURNAMENT_STATUS_CANCELLED))
        return;
    pRecord->AsMap().erase(LIB_TOURNAMENT_DATA_KEY_REGISTERED);
    const CKtvVariant idValue(static_cast<unsigned long>(nTournamentId));
    // The erase also answers whether there was a registration: if so, the cancellation is
    // announced, otherwise a plain data change. The record has not been merged yet when the
    // broadcast goes out.
    if (m_mapRegistrations.erase(nTournamentId) != 0)
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED, idValue);
    else
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENTS_DATA_UPDATED, idValue);
}

void CKtvPokerDBTournamentsDataTable::Update(const CKtvVariant& payload, const TKtvString<char>& strSubKind, double)
{
    const uint64_t nId = ReadId(payload);
    if (nId == 0)
        return;
    // The kind of update steers the rest: "removed" leaves a placeholder, "rules" merges a nested
    // map, "players" merges by alias, "updatealias" renames first; any other kind is merged as it
    // stands.
    const bool bRemoved = strSubKind == "removed";
    const CKtvVariant* pRules = strSubKind == "rules" ? dbread::Find(payload, "rules") : nullptr;
    // The size test below needs a second entry: a payload {trid: 7} alone changes nothing and
    // notifies nobody, while {trid: 7, time: 100} goes on. For "rules" the nested map is the one
    // that is counted.
    const CKtvVariant& source = pRules ? *pRules : payload;
    // Only a map can be merged into a record.
    if (!dbread::IsMap(&source) || source.GetSize() < 2)
        return;
    // Stays null for other kinds of update, and a "players" list they carry then replaces the
    // record's list as a whole.
    const CKtvVariant* pIncoming = nullptr;
    if (strSubKind == "players") {
        pIncoming = dbread::Find(payload, "players");
        if (!dbread::IsVector(pIncoming))
            pIncoming = nullptr;
    }
    {
        Lock lock(m_mtxData);
        CKtvVariant* pRecord = FindRecord(nId);
        // The rename comes first, as the payload is merged like any other afterwards.
        if (pRecord && strSubKind == "updatealias")
            ChangeAlias(*pRecord, payload);
        // The path that avoids copying needs an existing map record; first records, removals and
        // the plain mode take the copying path.
        if (pRecord && !bRemoved && !IsPlain() && dbread::IsMap(pRecord))
            MergeIntoRecord(nId, *pRecord, source, pIncoming);
        else
            CopyIntoRecord(nId, pRecord, source, pIncoming, bRemoved);
        // Runs after the merge, when the record holds its final list. The exchange also resets the
        // flag for the next update.
        RememberPlayersOrder(nId, std::exchange(m_bPlayersMerged, false));
    }
    // Called after m_mtxData is released, so listeners run without this call holding it. The
    // dereference is valid because ReadId gave a nonzero id, so "trid" exists in the payload; a
    // "rules" map need not contain it.
    NotifyListeners(nId, *dbread::Find(payload, "trid"), bRemoved);
}

void CKtvPokerDBTournamentsDataTable::RememberPlayersOrder(uint64_t nId, bool bMerged)
{
    // Only a list this table merged is known to be in alias order; any other list (a first one, a replacement)
    // is looked at whole by its next merge.
    CKtvVariant* pRecord = FindRecord(nId);
    if (bMerged && pRecord && dbread::IsMap(pRecord)) {
        const auto itList = pRecord->AsMap().find("players");
        if (itList != pRecord->AsMap().end()) {
            // Kept as a weak reference, so the note does not keep a replaced list alive.
            m_mapPlayersInAliasOrder[nId] = itList->second;
            return;
        }
    }
    // Updates that merge no players also end here; the next player merge then checks the order
    // once and restores the note.
    m_mapPlayersInAliasOrder.erase(nId);
}

void CKtvPokerDBTournamentsDataTable::CopyIntoRecord(uint64_t nId, CKtvVariant* pRecord, const CKtvVariant& source,
                                                     const CKtvVariant* pIncoming, bool bRemoved)
{
    // The table's own copy of the top level; the server does not set the table's "__" markers.
    CKtvVariant data = source;
    // erase returns the following element, so the iterator advances exactly once on either branch.
    for (auto it = data.AsMap().begin(); it != data.AsMap().end();)
        it = it->first.rfind("__", 0) == 0 ? data.AsMap().erase(it) : std::next(it);
    // With "replaceplayers" set, or with no list in the record yet, the incoming list is taken
    // over whole, in the order received.
    if (pRecord && pIncoming && !dbread::Bool(dbread::Find(data, "replaceplayers")) &&
        dbread::IsVector(dbread::Find(*pRecord, "players")))
        MergePlayers(nId, *pRecord, *pIncoming, data);
    HandleMtt(nId, pRecord, data, data);
    if (pRecord) {
        // Replaces the whole record, so earlier data and flags go with it.
        if (bRemoved)
            *pRecord = Placeholder(nId);
        else
            UpdateMap(data, *pRecord);
    } else {
        // A removal for an unknown id still creates an entry, so the table remembers that the
        // tournament is gone.
        m_mapTournaments.emplace(nId, bRemoved ? Placeholder(nId) : std::move(data));
    }
}

void CKtvPokerDBTournamentsDataTable::MergeIntoRecord(uint64_t nId, CKtvVariant& record, const CKtvVariant& source,
                                                      const CKtvVariant* pIncoming)
{
    // No copy of the source: its entries are merged as they stand, less the "__" markers and the names the table
    // sets itself, which are gathered in a small map merged after them (the names differ, so the order does not
    // matter).
    CKtvVariant additions(CKtvVariant::VariantMap{});
    // Reads the record's current list, so it has to come before the entries are merged.
    if (pIncoming && !dbread::Bool(dbread::Find(source, "replaceplayers")) &&
        dbread::IsVector(dbread::Find(record, "players")))
        MergePlayers(nId, record, *pIncoming, additions);
    HandleMtt(nId, &record, source, additions);
    // Names held in additions are skipped: otherwise the raw incoming "players", perhaps a few
    // changed players, would overwrite the list merged above.
    MergeEntries(source.AsMap(), record.AsMap(), &additions.AsMap());
    // UpdateMap leaves no names out, so the table's own entries get in here, markers included.
    UpdateMap(additions, record);
}

void CKtvPokerDBTournamentsDataTable::NotifyListeners(uint64_t nTournamentId, const CKtvVariant& tridValue,
                                                      bool bRemoved)
{
    Lock lock(m_mtxListeners);
    auto itListeners = m_mapListeners.find(nTournamentId);
    if (itListeners != m_mapListeners.end()) {
        // Walking a snapshot lets a listener add or drop listeners during the call. They run with
        // m_mtxListeners held, and calls back from the same thread pass as the mutex is recursive.
        const CKtvPokerDBTournamentListeners::Snapshot spSlots = itListeners->second.GetSnapshot();
        // The event carries a pointer to this local, so the id is valid just for the duration of
        // the walk.
        uint64_t nId = nTournamentId;
        libzarn::CEvent event(EVENT_TOURNAMENT_DATA_UPDATED, false, &nId);
        const bool bDead = CKtvPokerDBTournamentListeners::Walk(spSlots, event);
        // The listeners may have changed the lists or reset the table meanwhile.
        itListeners = m_mapListeners.find(nTournamentId);
        // A removed tournament sends this one last event, and its listeners are then forgotten.
        if (itListeners != m_mapListeners.end() && bRemoved)
            m_mapListeners.erase(itListeners);
        else if (itListeners != m_mapListeners.end() && bDead)
            itListeners->second.DropDead();
    }
    // The count decides whether to broadcast, not how often: three subscriptions still give one
    // message per update.
    auto itSubscription = m_mapSubscriptions.find(nTournamentId);
    if (itSubscription != m_mapSubscriptions.end() && itSubscription->second > 0) {
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, CKtvVariant().CopyFrom(tridValue));
        if (bRemoved)
            m_mapSubscriptions.erase(itSubscription);
    }
}

// Either sign is enough, the record's own flag or the server's tag; an unknown id gives false.
bool CKtvPokerDBTournamentsDataTable::IsJPPKOTournament(uint64_t nTournamentId)
{
    Lock lock(m_mtxData);
    const CKtvVariant* pRecord = FindRecord(nTournamentId);
    if (!pRecord)
        return false;
    if (dbread::Bool(dbread::Find(*pRecord, "mysteryProgressive")))
        return true;
    return ListHasText(dbread::Find(*pRecord, "tournamentTags"), SERVER_TOURNAMENT_TAG_JPPKO);
}

// Counts the players whose finished value is -1 by their level; slot 0 holds level 1. With a top
// level of 3 and levels 1, 3, 3, 4 the result is 1, 0, 2, the 4 being out of range. On false,
// vecOut is unchanged.
bool CKtvPokerDBTournamentsDataTable::GetNumberOfPlayersOnEachBountyLevelAsVector(uint64_t nTournamentId,
                                                                                  std::vector<int32_t>& vecOut)
{
    Lock lock(m_mtxData);
    const CKtvVariant* pRecord = FindRecord(nTournamentId);
    const CKtvVariant* pPlayers = pRecord ? dbread::Find(*pRecord, "players") : nullptr;
    const CKtvVariant* pTop = pRecord ? dbread::Find(*pRecord, "topJPPKOLevel") : nullptr;
    if (!pPlayers || !dbread::IsScalar(pTop))
        return false;
    const int32_t nTop = dbread::Int(pTop);
    // A level count the server got wrong must not allocate without bound.
    if (nTop < 0 || nTop > MAX_BOUNTY_LEVELS)
        return false;
    // Replaces earlier content, so levels without players show 0. A top level of 0 gives an empty
    // vector and still returns true.
    vecOut.assign(static_cast<size_t>(nTop), 0);
    for (size_t i = 0; i < dbread::VectorSize(pPlayers); ++i) {
        const CKtvVariant* pPlayer = dbread::At(*pPlayers, i);
        if (dbread::VectorSize(pPlayer) <= PLAYERS_DATA_INDEX_AUXDATA ||
            dbread::Int(dbread::At(*pPlayer, PLAYERS_DATA_INDEX_FINISHED)) != -1)
            continue;
        const CKtvVariant* pAux = dbread::At(*pPlayer, PLAYERS_DATA_INDEX_AUXDATA);
        const CKtvVariant* pMpko = pAux ? dbread::Find(*pAux, "mpko") : nullptr;
        const CKtvVariant* pLevel = pMpko ? dbread::Find(*pMpko, "level") : nullptr;
        if (!dbread::IsScalar(pLevel))
            continue;
        const int32_t nLevel = dbread::Int(pLevel);
        if (nLevel >= 1 && nLevel <= nTop)
            ++vecOut[static_cast<size_t>(nLevel - 1)];
    }
    return true;
}

// Takes the two locks one after the other, not together. The contents are swapped into locals that
// outlive the locks, so records and listener lists are destroyed with neither mutex held by this
// call.
void CKtvPokerDBTournamentsDataTable::Reset()
{
    std::map<uint64_t, CKtvPokerDBTournamentListeners> mapListeners;
    {
        Lock lock(m_mtxListeners);
        mapListeners.swap(m_mapListeners);
        m_mapSubscriptions.clear();
    }
    std::map<uint64_t, CKtvVariant> mapTournaments;
    Lock lock(m_mtxData);
    mapTournaments.swap(m_mapTournaments);
    m_mapRegistrations.clear();
    m_mapPlayersInAliasOrder.clear();
    // Forces a new lookup of the country, which may differ for the next account.
    m_strCountry.clear();
}

} // namespace ktvpokerlib
