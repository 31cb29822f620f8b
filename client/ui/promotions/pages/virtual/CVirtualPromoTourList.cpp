// Order, listing rules and texts of the tournaments of a virtual tournament-series promotion.

#include "client/ui/promotions/pages/virtual/CVirtualPromoTourList.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "framework/app/CBoss.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvPokerLibHelpersCollection;

namespace {

// A tournament that is not a map gives null here, as a missing key does, so the readers below need
// no map check of their own.
const CKtvVariant* Member(const CKtvVariant& tournament, const char* pszKey)
{
    return dbread::IsMap(&tournament) ? dbread::Find(tournament, pszKey) : nullptr;
}

// A value of a non-number kind counts as 0, the same as a missing one. Sort and TournamentText
// rely on that for "time".
uint64_t UnsignedOf(const CKtvVariant& tournament, const char* pszKey)
{
    const CKtvVariant* p = Member(tournament, pszKey);
    return dbread::IsNumber(p) ? dbread::UInt64(p) : 0;
}

int64_t SignedOf(const CKtvVariant& tournament, const char* pszKey)
{
    const CKtvVariant* p = Member(tournament, pszKey);
    return dbread::IsNumber(p) ? dbread::Int64(p) : 0;
}

// The status where the map keeps it (no copy), empty when it has none or it is no text.
const TKtvString<char>& StatusOf(const CKtvVariant& tournament)
{
    static const TKtvString<char> s_strNone;
    const CKtvVariant* p = Member(tournament, "tournamentStatus");
    return p && p->GetType() == CKtvVariant::Type::STRING ? p->AsString() : s_strNone;
}

} // namespace

// Small keys are sorted first and the variants are then moved once each into their final places,
// so the sort itself never shifts whole tournament maps.
void CVirtualPromoTourList::Sort(std::vector<CKtvVariant>& vecTournaments)
{
    // The keys are read once per tournament, so the order is strict and weak whatever the values hold.
    struct SKey {
        uint64_t ullTime;
        int64_t nBuyIn;
        size_t nIndex;
    };
    std::vector<SKey> vecKeys;
    vecKeys.reserve(vecTournaments.size());
    for (size_t n = 0; n < vecTournaments.size(); ++n)
        vecKeys.push_back({UnsignedOf(vecTournaments[n], "time"), SignedOf(vecTournaments[n], "buyIn"), n});
    std::stable_sort(vecKeys.begin(), vecKeys.end(), [](const SKey& a, const SKey& b) {
        // At equal times the larger buy-in goes first: (100, 500), (100, 2000), (50, 10) becomes
        // (50, 10), (100, 2000), (100, 500).
        return a.ullTime != b.ullTime ? a.ullTime < b.ullTime : a.nBuyIn > b.nBuyIn;
    });
    std::vector<CKtvVariant> vecSorted;
    vecSorted.reserve(vecTournaments.size());
    for (const SKey& key : vecKeys)
        vecSorted.push_back(std::move(vecTournaments[key.nIndex]));
    // The elements of the old vector have been moved from by now, so it has to be replaced as a
    // whole.
    vecTournaments = std::move(vecSorted);
}

std::vector<CKtvVariant> CVirtualPromoTourList::Query(ktvpokerlib::IKtvPokerDBTournamentsDataTable& table,
                                                      const CKtvVariant& tags, uint64_t ullStart, uint64_t ullEnd)
{
    CKtvVariant filter;
    filter.AddToMap("tags", tags);
    filter.AddToMap("minStartTime", CKtvVariant(static_cast<unsigned long long>(ullStart)));
    filter.AddToMap("maxStartTime", CKtvVariant(static_cast<unsigned long long>(ullEnd)));
    std::vector<CKtvVariant> vecOut;
    // The order the table fills the list in is not relied on; Sort sets it afterwards.
    table.GetMttValidList(filter, vecOut);
    Sort(vecOut);
    return vecOut;
}

bool CVirtualPromoTourList::IsEndedOrCancelled(const CKtvVariant& tournament)
{
    const TKtvString<char>& strStatus = StatusOf(tournament);
    return strStatus == "ENDED" || strStatus == "CANCELLED";
}

// The closing moment itself is already too late: with "registrationCloses" 1000, now 999 goes on
// to the entry check and now 1000 gives false. Both values must be in the same time unit.
bool CVirtualPromoTourList::IsLateRegistrationOpen(const CKtvVariant& tournament, int64_t nNow)
{
    const CKtvVariant* pCloses = Member(tournament, "registrationCloses");
    if (!dbread::IsNumber(pCloses) || dbread::Int64(pCloses) <= nNow)
        return false;
    const CKtvVariant* pAllowed = Member(tournament, "entryAllowed");
    // A missing "entryAllowed" counts as allowed; a missing or non-number "registrationCloses" has
    // already ended in false above.
    return !pAllowed || dbread::Bool(pAllowed);
}

bool CVirtualPromoTourList::IsListed(const CKtvVariant& tournament, int64_t nNow)
{
    // The status is looked up once: a status of another kind than text counts as one neither ended nor waiting.
    const CKtvVariant* pStatus = Member(tournament, "tournamentStatus");
    // Without a status the tournament is listed whatever its registration times say. IsOpenFlight
    // is stricter: there a missing status still needs open late registration.
    if (!pStatus)
        return true;
    if (pStatus->GetType() == CKtvVariant::Type::STRING) {
        const TKtvString<char>& strStatus = pStatus->AsString();
        if (strStatus == "ENDED" || strStatus == "CANCELLED")
            return false;
        if (strStatus == "NOT_STARTED")
            return true;
    }
    // Statuses other than the three above, and those that are no text, are decided by late
    // registration alone.
    return IsLateRegistrationOpen(tournament, nNow);
}

// Level 0 already counts as phase 2; a missing or non-scalar level does not.
bool CVirtualPromoTourList::IsPhaseTwo(const CKtvVariant& tournament)
{
    const CKtvVariant* pFirst = Member(tournament, "firstPlayedLevel");
    return pFirst && dbread::IsScalar(pFirst) && dbread::Int64(pFirst) >= 0;
}

bool CVirtualPromoTourList::IsOpenFlight(const CKtvVariant& tournament, int64_t nNow)
{
    if (IsEndedOrCancelled(tournament) || IsPhaseTwo(tournament))
        return false;
    const CKtvVariant* pLast = Member(tournament, "lastPlayedLevel");
    // A flight needs a last level of at least 1 and a non-zero number in "targetTournament", so a
    // missing target or one of another kind rules it out.
    if (!pLast || dbread::Int64(pLast) < 1 || SignedOf(tournament, "targetTournament") == 0)
        return false;
    return StatusOf(tournament) == "NOT_STARTED" || IsLateRegistrationOpen(tournament, nNow);
}

TKtvString<char> CVirtualPromoTourList::TournamentText(const CKtvVariant& tournament)
{
    // The zone is looked up at the tournament's own start, so a daylight-saving offset fits that
    // date and not today's. The unsigned time is capped before the cast, since a value above
    // INT64_MAX would otherwise turn negative.
    const SZone zone = ZoneAt(static_cast<int64_t>(std::min<uint64_t>(UnsignedOf(tournament, "time"), INT64_MAX)));
    TKtvString<char> strText = FormatMoment(UnsignedOf(tournament, "time"), zone);
    if (const CKtvVariant* pName = Member(tournament, "tname"); pName && dbread::IsScalar(pName))
        strText += TKtvString<char>(" - ") + dbread::String(pName);
    return strText;
}

// Answers 2, 0, 1 give 1, answers 2, 0 give 0, and an empty list or only unknown answers give 2. A
// 0 is kept while the loop goes on, because a later category may still answer 1.
int CVirtualPromoTourList::ActivationStatus(ktvpokerlib::IPromotionsHelperService* pPromotions, bool bSupported,
                                            const std::vector<CKtvVariant>& vecCategories)
{
    if (!bSupported || !pPromotions)
        return ACTIVATION_NOT_OPTED_IN;
    int nResult = ACTIVATION_UNKNOWN;
    for (const CKtvVariant& category : vecCategories) {
        if (category.GetType() != CKtvVariant::Type::STRING)
            continue;
        const int nStatus = pPromotions->GetPromotionDynamicActivationStatus(category.AsString());
        if (nStatus == ACTIVATION_OPTED_IN)
            return ACTIVATION_OPTED_IN;
        if (nStatus == ACTIVATION_NOT_OPTED_IN)
            nResult = ACTIVATION_NOT_OPTED_IN;
    }
    return nResult;
}

// When the setting is missing, empty or no text, or the zone lookup fails, the default SZone goes
// back unchanged, with its offset of 86400 and no abbreviation.
CVirtualPromoTourList::SZone CVirtualPromoTourList::ZoneAt(int64_t nTimestamp)
{
    SZone zone;
    const auto spSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    CKtvVariant name;
    if (!spSettings || !spSettings->GetValue("timeZone", name) || name.GetType() != CKtvVariant::Type::STRING ||
        name.AsString().empty())
        return zone;
    int32_t nOffsetMinutes = 0;
    TKtvString<char> strAbbreviation;
    if (ktvpokerlib::CDateTimeUtil::GetTimeZoneDataByTimestamp(name.AsString(), nTimestamp, nOffsetMinutes, strAbbreviation)) {
        // The lookup answers in minutes and the formatters take seconds: -300 becomes -18000.
        zone.nOffsetSeconds = nOffsetMinutes * 60;
        zone.strAbbreviation = strAbbreviation;
    }
    return zone;
}

// Going byte by byte is fine for UTF-8, as the byte of an ordinary space never occurs inside a
// multi-byte character.
TKtvString<char> CVirtualPromoTourList::WithNoBreakSpaces(const TKtvString<char>& strText)
{
    TKtvString<char> strOut;
    for (const char* p = strText.c_str(); *p; ++p) {
        if (*p == ' ')
            strOut += NBSP;
        else
            strOut += *p;
    }
    return strOut;
}

TKtvString<char> CVirtualPromoTourList::FormatMoment(uint64_t ullTimestamp, const SZone& zone)
{
    return CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(ullTimestamp, nullptr, 0, zone.nOffsetSeconds,
                                                                        libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr));
}

TKtvString<char> CVirtualPromoTourList::PeriodText(uint64_t ullStart, uint64_t ullEnd, const SZone& zone)
{
    const bool bAbbreviation = !zone.strAbbreviation.empty();
    TKtvString<char> strStart = FormatMoment(ullStart, zone) + " ";
    if (bAbbreviation)
        strStart += zone.strAbbreviation + " ";
    // The space after the dash is added outside both conversions, so it stays the one ordinary
    // space and a narrow text field wraps there. With "_" for a no-break space, start "S T", end
    // "E F" and zone "CET" give "S_T_CET_- E_F_CET".
    TKtvString<char> strText = WithNoBreakSpaces(strStart) + "- " + WithNoBreakSpaces(FormatMoment(ullEnd, zone));
    if (bAbbreviation)
        strText += TKtvString<char>(NBSP) + zone.strAbbreviation;
    return strText;
}

// The elements are characters, not numbers: 1250 gives '0', '5', '2', '1', and 0 gives a single
// '0'.
std::vector<char> CVirtualPromoTourList::DigitsFromRight(int64_t nValue)
{
    std::vector<char> vecDigits;
    if (nValue < 0)
        return vecDigits;
    // The largest int64_t has 19 digits, so 24 bytes hold it with its terminator.
    char szText[24];
    const int nLength = std::snprintf(szText, sizeof szText, "%lld", static_cast<long long>(nValue));
    for (int n = nLength - 1; n >= 0; --n)
        vecDigits.push_back(szText[n]);
    return vecDigits;
}
