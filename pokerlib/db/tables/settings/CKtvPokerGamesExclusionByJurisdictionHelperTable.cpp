/*
 * Decides whether a table type, a single game or a described game is offered, by looking it up in
 * exclusion rules held as one variant map. The map goes from jurisdiction name, or "ALL", to table
 * type number, to a block with "all", "ids" and "filters". A query first takes a view, through
 * Current for the player's jurisdiction or ForJurisdiction for a named one, and then runs the same
 * static checks on it. The mutex guards the taking of the view and the replacing of state, not the
 * evaluation. UpdateExclusionsData must have supplied rules before SetCurrentJurisdiction has any
 * effect.
 */
#include "pokerlib/db/tables/settings/CKtvPokerGamesExclusionByJurisdictionHelperTable.h"

#include <charconv>
#include <string>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;

// A table type's key in a jurisdiction's block: its number as text.
struct STypeKey {
    // std::to_chars writes no terminator, so one byte is held back and the zero is put where the
    // digits end. Sixteen bytes are ample for a 32-bit int, whose longest text has 11 characters.
    // Type 12 becomes "12".
    explicit STypeKey(ePokerTableTypes eType)
    {
        *std::to_chars(szKey, szKey + sizeof szKey - 1, static_cast<int>(eType)).ptr = '\0';
    }
    char szKey[16] = {};
};

// Passes a null block through as null, so callers need not ask whether the jurisdiction has rules
// at all. Taking a ready key lets one conversion serve both the own and the common block.
const CKtvVariant* TypeBlock(const CKtvVariant* pBlock, const STypeKey& key)
{
    return pBlock ? dbread::Find(*pBlock, key.szKey) : nullptr;
}

const CKtvVariant* TypeBlock(const CKtvVariant* pBlock, ePokerTableTypes eType)
{
    return TypeBlock(pBlock, STypeKey(eType));
}

const CKtvVariant* Member(const CKtvVariant* pBlock, const char* pszKey)
{
    return pBlock ? dbread::Find(*pBlock, pszKey) : nullptr;
}

bool ListsId(const CKtvVariant* pTypeBlock, uint64_t nGameId)
{
    const CKtvVariant* pIds = Member(pTypeBlock, "ids");
    for (size_t i = 0; i < dbread::VectorSize(pIds); ++i) {
        const CKtvVariant* pId = dbread::At(*pIds, i);
        // Elements that are not scalars are skipped, so one malformed entry does not hide the ids
        // after it.
        if (dbread::IsScalar(pId) && dbread::UInt64(pId) == nGameId)
            return true;
    }
    return false;
}

// Relies on the integer kinds standing together in the enumeration from BYTE to UINT64; reordering
// CKtvVariant::Type would change how Agrees compares.
bool IsIntegerKind(Type eType) { return eType >= Type::BYTE && eType <= Type::UINT64; }

// Every element of the filter's list is in the game's list (both taken as texts); an empty list never agrees.
bool ListAgrees(const CKtvVariant& filterList, const CKtvVariant& gameValue)
{
    const size_t nFilter = dbread::VectorSize(&filterList);
    if (nFilter == 0)
        return false;
    // Order and extra game values do not matter: the filter list "a", "b" agrees with the game
    // list "b", "c", "a", but not with "a" alone.
    for (size_t i = 0; i < nFilter; ++i) {
        const TKtvString<char> strWanted = dbread::String(dbread::At(filterList, i));
        bool bFound = false;
        for (size_t j = 0; j < dbread::VectorSize(&gameValue) && !bFound; ++j)
            bFound = dbread::String(dbread::At(gameValue, j)) == strWanted;
        if (!bFound)
            return false;
    }
    return true;
}

// The type of the filter's value picks the comparison, so rules and games may write the same value
// differently: a text filter compares texts and an integer filter compares integers. The remaining
// kinds need the variants to be equal.
bool Agrees(const CKtvVariant& filterValue, const CKtvVariant& gameValue)
{
    const Type eType = filterValue.GetType();
    if (eType == Type::STRING)
        return dbread::IsScalar(&gameValue) && gameValue.ToString() == filterValue.ToString();
    if (IsIntegerKind(eType))
        return dbread::IsScalar(&gameValue) && gameValue.AsInt() == filterValue.AsInt();
    if (eType == Type::VECTOR)
        return ListAgrees(filterValue, gameValue);
    return filterValue == gameValue;
}

// The filters are alternatives: one match is enough to exclude the game. Elements that are not
// maps are passed over.
bool AnyFilterMatches(const CKtvVariant* pTypeBlock, const CKtvVariant& game)
{
    const CKtvVariant* pFilters = Member(pTypeBlock, "filters");
    for (size_t i = 0; i < dbread::VectorSize(pFilters); ++i) {
        const CKtvVariant* pFilter = dbread::At(*pFilters, i);
        if (dbread::IsMap(pFilter) && CKtvPokerGamesExclusionByJurisdictionHelperTable::FilterMatches(*pFilter, game))
            return true;
    }
    return false;
}

} // namespace

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::FilterMatches(const CKtvVariant& filter, const CKtvVariant& game)
{
    if (!dbread::IsMap(&filter) || !dbread::IsMap(&game))
        return false;
    bool bShared = false;
    // Walks the game's keys, so a filter key the game lacks is ignored. Filter {a:1, b:2} matches
    // game {a:1, c:3}, because "a" agrees and "b" is never compared. With no key in common bShared
    // stays false, so an empty filter matches nothing.
    for (const auto& [strKey, spGameValue] : game.AsMap()) {
        const CKtvVariant* pFilterValue = dbread::Find(filter, strKey.c_str());
        if (!pFilterValue)
            continue;
        bShared = true;
        // A shared key whose game value is null counts as a disagreement.
        if (!spGameValue || !Agrees(*pFilterValue, *spGameValue))
            return false;
    }
    return bShared;
}

// The block pointers lead into the map that spData keeps alive, so they stay usable after the lock
// is released, even if new rules arrive, for as long as the view exists.
CKtvPokerGamesExclusionByJurisdictionHelperTable::SView CKtvPokerGamesExclusionByJurisdictionHelperTable::Current()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SView view;
    view.spData = m_spData;
    if (view.spData) {
        view.pCommon = dbread::Find(*view.spData, "ALL");
        // Looked up by name on every query, so rules delivered again after the login apply at once.
        if (!m_strJurisdiction.empty())
            view.pOwn = dbread::Find(*view.spData, m_strJurisdiction.c_str());
    }
    return view;
}

CKtvPokerGamesExclusionByJurisdictionHelperTable::SView
CKtvPokerGamesExclusionByJurisdictionHelperTable::ForJurisdiction(const TKtvString<char>& strJurisdiction)
{
    SView view;
    {
        // The lock covers just the copying of the pointer. The lookups can run outside it because
        // published rules are replaced and not edited, and the name comes from the caller.
        std::lock_guard<std::mutex> lock(m_mutex);
        view.spData = m_spData;
    }
    if (view.spData) {
        view.pCommon = dbread::Find(*view.spData, "ALL");
        if (!strJurisdiction.empty())
            view.pOwn = dbread::Find(*view.spData, strJurisdiction.c_str());
    }
    return view;
}

namespace {

// The type's own "all" switches it off; else the common block's "all" decides; else it is on.
bool TypeActiveIn(const CKtvVariant* pOwnType, const CKtvVariant* pCommonType)
{
    // An own "all" that is false does not switch the type on against the common block: own false
    // with common true still gives off.
    if (dbread::Bool(Member(pOwnType, "all")))
        return false;
    if (const CKtvVariant* pAll = Member(pCommonType, "all"))
        return !dbread::Bool(pAll);
    return true;
}

} // namespace

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::TypeActive(const SView& view, ePokerTableTypes eType)
{
    const STypeKey key(eType);
    return TypeActiveIn(TypeBlock(view.pOwn, key), TypeBlock(view.pCommon, key));
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::GameActive(const SView& view, ePokerTableTypes eType,
                                                                  uint64_t nGameId)
{
    const STypeKey key(eType);
    const CKtvVariant* pOwnType = TypeBlock(view.pOwn, key);
    const CKtvVariant* pCommonType = TypeBlock(view.pCommon, key);
    // A type that is off settles the answer before the id lists are read. With the type on, an id
    // in either list excludes the game, so a jurisdiction's own block cannot readmit a game listed
    // under "ALL".
    if (!TypeActiveIn(pOwnType, pCommonType))
        return false;
    return nGameId == 0 || (!ListsId(pOwnType, nGameId) && !ListsId(pCommonType, nGameId));
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::FilterValueActive(const SView& view,
                                                                         const CKtvVariant& filterValue)
{
    // The table type chooses which rule blocks apply; a value without one cannot be matched to a
    // block and counts as active.
    const CKtvVariant* pType = dbread::Find(filterValue, "tableType");
    if (!pType)
        return true;
    const auto eType = static_cast<ePokerTableTypes>(dbread::Int(pType, POKER_TABLE_TYPE_NONE));
    if (!TypeActive(view, eType))
        return false;
    // The value plays the part of the game here, compared with the filters of both blocks.
    return !AnyFilterMatches(TypeBlock(view.pOwn, eType), filterValue) &&
           !AnyFilterMatches(TypeBlock(view.pCommon, eType), filterValue);
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::IsGameTypeActive(ePokerTableTypes eType)
{
    // The temporary view lives until the end of this full expression, which keeps the rules alive
    // for the whole check. The other queries rely on the same.
    return TypeActive(Current(), eType);
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::IsGameActiveByFilterValue(const CKtvVariant& filterValue)
{
    return FilterValueActive(Current(), filterValue);
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::IsGameActive(ePokerTableTypes eType, uint64_t nGameId)
{
    return GameActive(Current(), eType, nGameId);
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::IsGameTypeActiveByJurisdiction(
    const TKtvString<char>& strJurisdiction, ePokerTableTypes eType)
{
    return TypeActive(ForJurisdiction(strJurisdiction), eType);
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::IsGameActiveByFilterValueByJurisdiction(
    const TKtvString<char>& strJurisdiction, const CKtvVariant& filterValue)
{
    return FilterValueActive(ForJurisdiction(strJurisdiction), filterValue);
}

bool CKtvPokerGamesExclusionByJurisdictionHelperTable::IsGameActiveByJurisdiction(
    const TKtvString<char>& strJurisdiction, ePokerTableTypes eType, uint64_t nGameId)
{
    return GameActive(ForJurisdiction(strJurisdiction), eType, nGameId);
}

void CKtvPokerGamesExclusionByJurisdictionHelperTable::SetCurrentJurisdiction(const TKtvString<char>& strJurisdiction)
{
    // An empty name is ignored and does not clear the selection; Reset does that.
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before the rules arrive a jurisdiction is not taken: only "ALL" applies until it is set again.
    if (strJurisdiction.empty() || !m_spData)
        return;
    m_strJurisdiction = strJurisdiction;
}

void CKtvPokerGamesExclusionByJurisdictionHelperTable::UpdateExclusionsData(const CKtvVariant* pData)
{
    if (!dbread::IsMap(pData))
        return;
    // A copy of our own: the configuration that held the rules may be replaced at any time.
    auto spCopy = std::make_shared<CKtvVariant>();
    // Copied before the lock is taken, so queries are not held up by the copying, and published by
    // a pointer swap. Views taken earlier keep the old rules until they are dropped.
    spCopy->CopyFrom(*pData);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spData = std::move(spCopy);
}

void CKtvPokerGamesExclusionByJurisdictionHelperTable::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With the name empty, Current leaves pOwn null and queries use the "ALL" block alone. The
    // rules stay, so a new jurisdiction can be set without another delivery.
    m_strJurisdiction.clear();
}

} // namespace ktvpokerlib
