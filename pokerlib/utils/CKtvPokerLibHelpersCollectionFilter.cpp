// The availability filter of definitions: a list of conditions on the login token, the client configuration (also
// per jurisdiction), the partner id, the active theme, the games exclusions, today's daily-specials event and the
// cash-game list, evaluated with one running result.

#include <algorithm>
#include <string_view>
#include <utility>

#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;

// Nested filters deeper than this leave the running result as it is (the parsers stop far earlier).
constexpr int MAX_FILTER_DEPTH = 512;

// The numbers an entry's storageType may hold. Entry uses STORAGE_THEME as its upper bound, so a
// value added behind it is ignored until that test is moved too.
enum eStorageType : uint64_t {
    STORAGE_NESTED = 0,
    STORAGE_TOKEN = 1,
    STORAGE_APP_CONFIG = 2,
    STORAGE_APP = 3,
    STORAGE_JURISDICTION_CONFIG = 4,
    STORAGE_GAMES_EXCLUSION = 5,
    STORAGE_DAILY_SPECIALS = 6,
    STORAGE_CASH_GAMES = 7,
    STORAGE_THEME = 8,
};

// A range test that depends on the order of Type. It is asked before AsBool, AsUInt64 and
// ToString, so a value outside BYTE to STRING takes the caller's fallback instead of being
// converted.
bool IsScalar(const CKtvVariant& value)
{
    return value.GetType() >= Type::BYTE && value.GetType() <= Type::STRING;
}

bool IsNumber(const CKtvVariant& value)
{
    return value.GetType() >= Type::BYTE && value.GetType() <= Type::DOUBLE;
}

bool IsInteger(const CKtvVariant& value)
{
    return value.GetType() >= Type::BYTE && value.GetType() <= Type::UINT64;
}

// The pointer is borrowed from the entry and must not outlive it; null stands for an absent key.
const CKtvVariant* Member(const CKtvVariant& entry, const char* pszKey)
{
    CKtvVariant* pValue = nullptr;
    return entry.GetExistingValueRaw(pszKey, pValue) ? pValue : nullptr;
}

// An absent or non-scalar value reads as 0, which CashGames takes as "no flags asked for".
uint64_t ReadUnsigned(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = Member(map, pszKey);
    return pValue && IsScalar(*pValue) ? pValue->AsUInt64() : 0;
}

const Str& ReadText(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = Member(map, pszKey);
    return pValue ? pValue->AsString() : CKtvVariant::ms_strEmpty;
}

// Lets a reference that is not text be compared with a stored string; a value that is no scalar
// becomes empty text.
Str TextOf(const CKtvVariant& value)
{
    if (value.GetType() == Type::STRING)
        return value.AsString();
    return IsScalar(value) ? value.ToString() : Str();
}

// The keys of one entry, found in a single pass over its map.
struct SEntryKeys {
    // Pointers borrowed from the entry's map, so the entry must outlive this object. Null means
    // that the key is absent or was stored without a value, and the readers treat both alike.
    const CKtvVariant* pType = nullptr;
    const CKtvVariant* pAvailable = nullptr;
    const CKtvVariant* pKey = nullptr;
    const CKtvVariant* pResult = nullptr;
    const CKtvVariant* pFunc = nullptr;
    const CKtvVariant* pMustExist = nullptr;
    const CKtvVariant* pReference = nullptr;
    const CKtvVariant* pGetValueFunc = nullptr;
    const CKtvVariant* pFilters = nullptr;
    const CKtvVariant* pFilterValue = nullptr;

    // An entry that is not a map leaves all pointers null, and Entry then keeps the running
    // result.
    explicit SEntryKeys(const CKtvVariant& entry)
    {
        if (entry.GetType() != Type::MAP)
            return;
        // Ties each key name to the member it fills. A new key needs a member and a row here;
        // names without a row are skipped.
        static constexpr std::pair<std::string_view, const CKtvVariant* SEntryKeys::*> s_aKeys[] = {
            {"storageType", &SEntryKeys::pType},        {"available", &SEntryKeys::pAvailable},
            {"storageKey", &SEntryKeys::pKey},          {"compareResult", &SEntryKeys::pResult},
            {"compareFunc", &SEntryKeys::pFunc},        {"keyMustExists", &SEntryKeys::pMustExist},
            {"storageKeyValue", &SEntryKeys::pReference}, {"getValueFunc", &SEntryKeys::pGetValueFunc},
            {"filters", &SEntryKeys::pFilters},         {"filterValue", &SEntryKeys::pFilterValue},
        };
        for (const auto& [strName, spValue] : entry.AsMap()) {
            const std::string_view name(strName);
            for (const auto& [key, pMember] : s_aKeys) {
                if (name == key) {
                    this->*pMember = spValue.get();
                    break;
                }
            }
        }
    }
};

// Gives compareResult its default of true and keyMustExists its default of false when the key is
// absent or no scalar.
bool BoolOr(const CKtvVariant* pValue, bool bDefault)
{
    return pValue && IsScalar(*pValue) ? pValue->AsBool() : bDefault;
}

const Str& TextOrEmpty(const CKtvVariant* pValue)
{
    return pValue ? pValue->AsString() : CKtvVariant::ms_strEmpty;
}

// reference OP value. Integers compare as the variants do; a real on either side compares both as reals (the
// variants would find no order between an integer and a real).
bool Compare(const CKtvVariant& reference, const Str& strFunc, const CKtvVariant& value, bool& bKnown)
{
    // Separates a comparison that fails from a function name that is not known; ByKind changes the
    // running result only for a known name.
    bKnown = true;
    const bool bIntegers = IsInteger(reference) && IsInteger(value);
    // The reals are read only when one side is not an integer, so large integers are not rounded
    // on their way to a comparison. The zeros are placeholders that the integer branches do not
    // use.
    const double a = bIntegers ? 0.0 : reference.AsDouble();
    const double b = bIntegers ? 0.0 : value.AsDouble();
    // The reference stands on the left: with reference 5 and a stored value of 10, "less" holds
    // and "greater" does not.
    if (strFunc == "less")
        return bIntegers ? reference < value : a < b;
    if (strFunc == "lesseq")
        return bIntegers ? reference <= value : a <= b;
    if (strFunc == "greater")
        return bIntegers ? reference > value : a > b;
    if (strFunc == "greatereq")
        return bIntegers ? reference >= value : a >= b;
    if (strFunc == "equal")
        return bIntegers ? reference == value : a == b;
    if (strFunc == "notequal")
        return bIntegers ? reference != value : a != b;
    bKnown = false;
    return false;
}

// What one evaluation looks up, each at most once: the database is held for the whole evaluation.
class CFilterContext {
public:
    IKtvPokerTokenData* Token() { return Table<IKtvPokerTokenData>(m_pToken, m_bToken); }
    IKtvCommonDBAppConfigTable* Config() { return Table<IKtvCommonDBAppConfigTable>(m_pConfig, m_bConfig); }
    IKtvPokerGamesExclusionByJurisdictionHelperTable* Exclusions()
    {
        return Table<IKtvPokerGamesExclusionByJurisdictionHelperTable>(m_pExclusions, m_bExclusions);
    }
    IKtvPokerDBDailySpecialsPromo* DailySpecials() { return Table<IKtvPokerDBDailySpecialsPromo>(m_pDaily, m_bDaily); }
    IKtvPokerDBCashGamesTable* CashGames() { return Table<IKtvPokerDBCashGamesTable>(m_pCashGames, m_bCashGames); }
    // The flag, not the pointer, records that the lookup was made, so a missing service is not
    // asked for again on the next theme entry.
    IKtvAppGlobalThemeService* Theme()
    {
        if (!m_bTheme) {
            m_bTheme = true;
            m_pTheme = CKtvPokerLibHelpersCollection::GetAppGlobalThemeService();
        }
        return m_pTheme;
    }

private:
    // Looks a table up on first use and keeps the answer, null included. Each caller must pass its
    // own pointer and flag pair, since the flag alone tells whether the pointer is filled.
    template <typename T>
    T* Table(T*& pCached, bool& bLooked)
    {
        if (!bLooked) {
            bLooked = true;
            // The database is fetched when the first table is needed, so a filter made of
            // constants or theme entries does not touch it.
            if (!m_bDatabase) {
                m_bDatabase = true;
                m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
            }
            pCached = m_spDatabase ? QueryAppDBTable<T>(*m_spDatabase) : nullptr;
        }
        return pCached;
    }

    // Owns the database while the raw table pointers below are in use; they are not to be handed
    // out beyond this object's life.
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    bool m_bDatabase = false;
    IKtvPokerTokenData* m_pToken = nullptr;
    bool m_bToken = false;
    IKtvCommonDBAppConfigTable* m_pConfig = nullptr;
    bool m_bConfig = false;
    IKtvPokerGamesExclusionByJurisdictionHelperTable* m_pExclusions = nullptr;
    bool m_bExclusions = false;
    IKtvPokerDBDailySpecialsPromo* m_pDaily = nullptr;
    bool m_bDaily = false;
    IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    bool m_bCashGames = false;
    IKtvAppGlobalThemeService* m_pTheme = nullptr;
    bool m_bTheme = false;
};

// Walks a filter list with one running result that each entry may set or leave alone. Entry sorts
// an entry to Comparing, which fetches a stored value and lets ByKind judge it, or to Special, for
// storages that answer by themselves. All of them write through the same bResult reference, so an
// entry that cannot decide passes on what stood before it, and the order of entries matters.
class CFilterEvaluation {
public:
    // With bAll the walk ends at the first false, without it at the first true. The result starts
    // as true, so an empty list passes, and in the any mode a first entry that decides nothing
    // ends the walk with true. Example without bAll: available false, then available true, gives
    // false, then true, and returns true.
    bool Evaluate(const CKtvVariant& filter, bool bAll, int nDepth)
    {
        bool bResult = true;
        for (const auto& spEntry : filter.AsVector()) {
            // A null entry changes nothing, but the tests below still run on the result carried
            // over.
            if (spEntry)
                Entry(*spEntry, bResult, nDepth);
            if (bAll && !bResult)
                return false;
            if (!bAll && bResult)
                return true;
        }
        return bResult;
    }

private:
    void Entry(const CKtvVariant& entry, bool& bResult, int nDepth)
    {
        const SEntryKeys keys(entry);
        // Without a storageType the entry is a constant: "available" sets the result directly, and
        // without a usable "available" nothing changes.
        if (!keys.pType) {
            if (keys.pAvailable && IsScalar(*keys.pAvailable))
                bResult = keys.pAvailable->AsBool();
            return;
        }
        if (!IsScalar(*keys.pType))
            return;
        const uint64_t nType = keys.pType->AsUInt64();
        // An unknown storage number is no failure; the entry is passed over and the running result
        // stays.
        if (nType > STORAGE_THEME)
            return;
        // A comparison needs a storageKey and at least one of compareResult and compareFunc. A
        // cash-games entry with compareResult but no storageKey therefore goes to Special, which
        // reads compareResult itself.
        if (keys.pKey && (keys.pResult || keys.pFunc))
            Comparing(keys, nType, bResult);
        else
            Special(keys, nType, bResult, nDepth);
    }

    // Missing input is treated differently by storage: nested filters and games exclusions keep
    // the running result, while daily specials and cash games turn it to false.
    void Special(const SEntryKeys& keys, uint64_t nType, bool& bResult, int nDepth)
    {
        const CKtvVariant* pFilterValue = keys.pFilterValue;
        switch (nType) {
        case STORAGE_NESTED:
            // A nested list is evaluated in the any mode whatever the outer mode is, so an outer
            // list with bAll reads as an AND of ORs. The inner walk starts from true again and its
            // outcome replaces the running result.
            if (keys.pFilters && nDepth < MAX_FILTER_DEPTH)
                bResult = Evaluate(*keys.pFilters, false, nDepth + 1);
            return;
        case STORAGE_GAMES_EXCLUSION:
            // The table is looked up only when there is a filterValue to give it.
            if (auto* pExclusions = pFilterValue ? m_context.Exclusions() : nullptr)
                bResult = pExclusions->IsGameActiveByFilterValue(*pFilterValue);
            return;
        case STORAGE_DAILY_SPECIALS:
            bResult = pFilterValue && DailySpecials(*pFilterValue);
            return;
        case STORAGE_CASH_GAMES:
            bResult = CashGames(BoolOr(keys.pResult, true), pFilterValue);
            return;
        default:
            return;
        }
    }

    // Passes when today's event has the wanted table type and carries every tag asked for. Tags
    // "a" and "b" pass against an event with "a", "b" and "c"; "a" and "d" do not.
    bool DailySpecials(const CKtvVariant& filterValue)
    {
        const CKtvVariant* pTags = Member(filterValue, "tags");
        // An empty tag list has to be refused here, because all_of below would be true for it.
        if (!pTags || pTags->GetType() != Type::VECTOR || pTags->GetSize() == 0)
            return false;
        IKtvPokerDBDailySpecialsPromo* pDaily = m_context.DailySpecials();
        IKtvPokerDBDailySpecialsPromo::SKtvPokerDBDailySpecialsPromoEventRecord event;
        if (!pDaily || !pDaily->GetTodayEventRecord(event))
            return false;
        const CKtvVariant* pTableType = Member(filterValue, "tableType");
        // A tableType of -1, or one that is absent or not a number, accepts an event of any table
        // type.
        if (pTableType && IsNumber(*pTableType) && pTableType->AsInt64() != -1 &&
            pTableType->AsInt64() != event.nEventTableType)
            return false;
        if (event.vecTags.empty())
            return false;
        return std::all_of(pTags->AsVector().begin(), pTags->AsVector().end(), [&](const auto& spTag) {
            const Str& strTag = spTag ? spTag->AsString() : CKtvVariant::ms_strEmpty;
            return std::find(event.vecTags.begin(), event.vecTags.end(), strTag) != event.vecTags.end();
        });
    }

    // Without a filterValue or the table the answer is false even when bExpected is false, so "no
    // such game" is reported only after a real look at the list.
    bool CashGames(bool bExpected, const CKtvVariant* pFilterValue)
    {
        IKtvPokerDBCashGamesTable* pGames = pFilterValue ? m_context.CashGames() : nullptr;
        if (!pGames)
            return false;
        const auto list = pGames->GetFilteredGamesList(
            ReadText(*pFilterValue, "game"), ReadText(*pFilterValue, "type"), ReadText(*pFilterValue, "variant"),
            static_cast<uint32_t>(ReadUnsigned(*pFilterValue, "flags")), false);
        // With noFlags, at least one listed game must have none of these bits. For noFlags 6, a
        // game with flags 1 counts (1 & 6 is 0), one with flags 5 does not (5 & 6 is 4). With 0,
        // any listed game counts.
        const uint64_t nNoFlags = ReadUnsigned(*pFilterValue, "noFlags");
        bool bFound = !list.empty();
        if (nNoFlags != 0)
            bFound = std::any_of(list.begin(), list.end(),
                                 [&](const auto& game) { return (game.m_uFlags & nNoFlags) == 0; });
        // A compareResult of false turns the condition round: it passes when no matching game was
        // found.
        return bFound == bExpected;
    }

    // Fetches the value first and judges it last. Until ByKind runs, bResult is changed only by a
    // key that must exist, an unanswerable partner request or the jurisdiction rules.
    void Comparing(const SEntryKeys& keys, uint64_t nType, bool& bResult)
    {
        const Str& strKey = TextOrEmpty(keys.pKey);
        const bool bExpected = BoolOr(keys.pResult, true);
        const bool bMustExist = BoolOr(keys.pMustExist, false);
        CKtvVariant value;
        bool bFound = false;
        Str strJurisdiction;
        switch (nType) {
        case STORAGE_TOKEN:
            if (IKtvPokerTokenData* pToken = m_context.Token())
                bFound = pToken->GetParameter(strKey, value);
            break;
        case STORAGE_APP_CONFIG:
            if (IKtvCommonDBAppConfigTable* pConfig = m_context.Config())
                bFound = pConfig->GetValue(strKey, value);
            break;
        case STORAGE_THEME:
            if (IKtvAppGlobalThemeService* pTheme = m_context.Theme()) {
                CKtvVariant* pStored = nullptr;
                // A property reported as present but with a null pointer counts as not found;
                // otherwise the value is copied out of the theme.
                bFound = pTheme->GetActiveThemeCustomProperty(strKey, pStored) && pStored;
                if (bFound)
                    value = *pStored;
            }
            break;
        case STORAGE_APP:
            // Only the key "partner" is answered. Otherwise value stays empty with bFound false,
            // so ByKind lets the false set here stand. bFound is not set for a partner id either,
            // as ByKind goes by the kind of the value.
            if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp(); pApp && strKey == "partner")
                value = pApp->GetAppPartnerId();
            else
                bResult = false;
            break;
        case STORAGE_JURISDICTION_CONFIG:
            JurisdictionValue(strKey, bMustExist, value, bFound, strJurisdiction, bResult);
            break;
        default:
            break;
        }
        // Jurisdiction settings are left out because JurisdictionValue applies keyMustExists
        // itself. Without keyMustExists, a missing key keeps the running result.
        if ((nType == STORAGE_TOKEN || nType == STORAGE_APP_CONFIG || nType == STORAGE_THEME) && !bFound && bMustExist)
            bResult = false;
        ByKind(keys, nType, value, bFound, bExpected, strJurisdiction, bResult);
    }

    // Unlike the other storages, this one resets the running result before ByKind looks at the
    // value: false without a jurisdiction, the opposite of keyMustExists without the setting, true
    // once the setting is read. Only a missing token or configuration table leaves it alone.
    void JurisdictionValue(const Str& strKey, bool bMustExist, CKtvVariant& value, bool& bFound,
                           Str& strJurisdiction, bool& bResult)
    {
        IKtvPokerTokenData* pToken = m_context.Token();
        IKtvCommonDBAppConfigTable* pConfig = pToken ? m_context.Config() : nullptr;
        if (!pConfig)
            return;
        strJurisdiction = pToken->GetJurisdiction();
        if (strJurisdiction.empty()) {
            bResult = false;
            return;
        }
        CKtvVariant setting;
        if (!pConfig->GetValue(strKey, setting)) {
            bResult = !bMustExist;
            return;
        }
        // A list is handed on whole, and ByKind searches it for the jurisdiction or the reference.
        // Any other setting is asked for an entry under the jurisdiction's name.
        if (setting.GetType() == Type::VECTOR) {
            value = std::move(setting);
            bFound = true;
        } else if (const CKtvVariant* pEntry = Member(setting, strJurisdiction.c_str())) {
            value = *pEntry;
            bFound = true;
        }
        // A setting without an entry for this jurisdiction ends here as passed: value is empty and
        // bFound false, so ByKind does not alter it.
        bResult = true;
    }

    // The kind of the stored value picks the rule: numbers use compareFunc and ignore
    // compareResult, the other kinds are tested against compareResult. A kind without a branch
    // keeps the running result.
    void ByKind(const SEntryKeys& keys, uint64_t nType, const CKtvVariant& value, bool bFound, bool bExpected,
                const Str& strJurisdiction, bool& bResult)
    {
        const CKtvVariant* pReference = keys.pReference;
        const Type eKind = value.GetType();
        // A key that was found with an empty value fails; one that was not found keeps what the
        // caller decided.
        if (eKind == Type::NONE) {
            if (bFound)
                bResult = false;
        } else if (IsNumber(value)) {
            const Str& strFunc = TextOrEmpty(keys.pFunc);
            if (strFunc.empty())
                return;
            // The current time can take the place of the reference. With "less", a stored time of
            // 2000 passes while the clock shows 1999 and fails from 2000 on.
            const bool bNow = TextOrEmpty(keys.pGetValueFunc) == "datetimenow";
            const CKtvVariant now = bNow ? CKtvVariant(static_cast<unsigned long long>(CDateTimeUtil::GetTimestamp()))
                                         : CKtvVariant();
            const CKtvVariant& reference = bNow ? now : pReference ? *pReference : CKtvVariant::ms_varEmpty;
            bool bKnown = false;
            // Compare sets bKnown, so it must run before the test below. A reference that is not a
            // number skips the call and leaves bKnown false.
            const bool bHolds = IsNumber(reference) && Compare(reference, strFunc, value, bKnown);
            if (IsNumber(reference) && bKnown)
                bResult = bHolds;
        } else if (eKind == Type::BOOL) {
            bResult = value.AsBool() == bExpected;
        } else if (eKind == Type::STRING) {
            // With compareResult false, a differing text passes. Without a reference there is
            // nothing to compare and the result stays.
            if (pReference)
                bResult = (value.AsString() == TextOf(*pReference)) == bExpected;
        } else if (eKind == Type::VECTOR) {
            const auto& vec = value.AsVector();
            if (pReference) {
                // Elements are compared as variants, not as text, and null elements match nothing.
                const bool bMatched = std::any_of(vec.begin(), vec.end(),
                                                  [&](const auto& sp) { return sp && *sp == *pReference; });
                bResult = bMatched == bExpected;
            } else if (nType == STORAGE_JURISDICTION_CONFIG) {
                // A list without a reference is read as a list of jurisdictions, for this storage
                // only. If the current one is listed and compareResult is false, the entry fails,
                // so the list then works as an exclusion.
                const bool bMatched = std::any_of(vec.begin(), vec.end(), [&](const auto& sp) {
                    return sp && sp->GetType() == Type::STRING && sp->AsString() == strJurisdiction;
                });
                bResult = bMatched == bExpected;
            }
        }
    }

    // Shared by the nested filters, so a table looked up at one depth is reused at the others.
    CFilterContext m_context;
};

} // namespace

// bAll governs the outer list only. Each call builds its own evaluation, so lookups are not
// carried from one call to the next.
bool CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(const CKtvVariant& filter, bool bAll)
{
    CFilterEvaluation evaluation;
    return evaluation.Evaluate(filter, bAll, 0);
}

} // namespace ktvpokerlib
