// The helpers collection's display texts: game types, chip amounts in big blinds, tournament times and level
// lengths.

#include <charconv>
#include <cmath>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;
constexpr int64_t SECONDS_IN_DAY = 86400;

// A given localizer wins over the application's own. The result can still be null, which Text
// turns into empty text.
libzarn::CLangLocalizer* Localizer(libzarn::CLangLocalizer* pGiven)
{
    if (pGiven)
        return pGiven;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

// n in decimal appended to str, as "%d" writes it, or as "%02d" where bTwoDigits.
void AppendDecimal(Str& str, int n, bool bTwoDigits)
{
    // Sixteen characters hold any 32-bit int: the longest has eleven with its sign, and the extra
    // zero is written only before a single digit. The conversion therefore needs no error check.
    char sz[16];
    char* p = sz;
    // Negative numbers get no zero, because "%02d" counts the sign as one of the two places: -5
    // stays "-5".
    if (bTwoDigits && n >= 0 && n < 10)
        *p++ = '0';
    p = std::to_chars(p, sz + sizeof(sz), n).ptr;
    str.append(sz, p);
}

Str Text(libzarn::CLangLocalizer* pLocalizer, const char* pszKey)
{
    return pLocalizer ? pLocalizer->GetText(pszKey, false) : Str();
}

// A float as int64, saturated at the ends of the range (NaN gives 0).
int64_t ToInt64(float f)
{
    // NaN is the one value that differs from itself. It has to be caught first, since it would
    // fail both range tests and reach the cast.
    if (!(f == f))
        return 0;
    // As a float this constant is 2 to the power of 63, one above the largest int64. Casting a
    // float that is out of range is undefined, so both ends are cut off before the cast.
    if (f >= 9.2233720e18f)
        return std::numeric_limits<int64_t>::max();
    if (f <= -9.2233720e18f)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(f);
}

// Half away from zero as the tables compute it: plus or minus 0.49999997, then truncation.
float RoundHalfAway(float f)
{
    // The constant is the largest float below one half. Adding a full 0.5 to that same float would
    // round up to 1 in the addition. 2.5 still gives 3 and -2.5 gives -3, because the float sum
    // itself rounds to the whole number.
    return std::trunc(f >= 0.0f ? f + 0.49999997f : f - 0.49999997f);
}

// Keeps text from being taken for a time or a zone offset; like the range test for "running"
// further down, it depends on the order of Type.
bool IsNumber(const CKtvVariant& value)
{
    return value.GetType() >= Type::BYTE && value.GetType() <= Type::DOUBLE;
}

// Returns null for an absent key; the pointer is borrowed from the map.
const CKtvVariant* Member(const CKtvVariant& map, const char* pszKey)
{
    CKtvVariant* pValue = nullptr;
    return map.GetExistingValueRaw(pszKey, pValue) ? pValue : nullptr;
}

} // namespace

void CKtvPokerLibHelpersCollection::GetCashGameGameTypeStringByCashGameData(const __SCashGameDBTableRecord__& record,
                                                                            Str& strOut,
                                                                            libzarn::CLangLocalizer* pLocalizer)
{
    // Two exact, case-sensitive tests choose one of four keys. Any game other than "Omaha" gets
    // the Texas text, so an unknown game still has a name.
    const bool bVortan = record.m_strVariant == "vortan";
    const bool bOmaha = record.m_strGame == "Omaha";
    const char* pszKey = bVortan ? (bOmaha ? "common.variant.vortanOmaha" : "common.variant.vortanTexas")
                                 : (bOmaha ? "common.gameType.omaha" : "common.gameType.texas");
    strOut = Text(Localizer(pLocalizer), pszKey);
}

// Returns a language key, not the text itself. An unknown structure gives the shared empty string,
// which the caller has to expect.
const TKtvString<char>& CKtvPokerLibHelpersCollection::GetGameTypeLangIdByBettingStructure(const Str& strStructure,
                                                                                           bool bShort)
{
    // These are static because the function returns references to them.
    static const Str s_strPL("lobby.gameType.typePL");
    static const Str s_strPLShort("lobby.gameType.typePLShort");
    static const Str s_strNL("lobby.gameType.typeNL");
    static const Str s_strNLShort("lobby.gameType.typeNLShort");
    if (strStructure == "PL")
        return bShort ? s_strPLShort : s_strPL;
    if (strStructure == "NL")
        return bShort ? s_strNLShort : s_strNL;
    return CKtvVariant::ms_strEmpty;
}

// The first recognised tag decides, so the order of tags matters: "zxvortan" before "zxtrad" gives
// the vortan text. Without a recognised tag the plain format name is returned.
TKtvString<char> CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(const CKtvVariant::VariantVector& tags,
                                                                                 libzarn::CLangLocalizer* pGiven)
{
    libzarn::CLangLocalizer* pLocalizer = Localizer(pGiven);
    const Str strFormat = Text(pLocalizer, "common.tableType.jpsng");
    for (const auto& spTag : tags) {
        const Str& strTag = spTag ? spTag->AsString() : CKtvVariant::ms_strEmpty;
        // Here the variant word goes before the format name; in the next two cases it follows it,
        // and in the last one a single text replaces both.
        if (strTag == "zxtrad" || strTag == "spintrad")
            return Text(pLocalizer, "common.variant.trad") + ms_strSpaceSymbol + strFormat;
        if (strTag == "zxvortan" || strTag == "spinflash")
            return strFormat + ms_strSpaceSymbol + Text(pLocalizer, "common.variant.vortan");
        if (strTag == "zxextreme" || strTag == "spinextreme")
            return strFormat + ms_strSpaceSymbol + Text(pLocalizer, "common.zentrixVariant.extreme");
        if (strTag == "zxomahaex" || strTag == "spinomahaex")
            return Text(pLocalizer, "common.zentrixVariant.ploExtreme");
    }
    return strFormat;
}

// Gives empty text for a big blind of 0, which also keeps the division below from dividing by
// zero. Amounts of 0 or less are not divided and go to the formatting as they are.
TKtvString<char> CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(int64_t nChips, int64_t nBigBlind,
                                                                            IKtvPokerTable::eSpecialChipsFormat eFormat)
{
    if (nBigBlind == 0 || !CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
        return Str();
    int64_t nValue = nChips;
    if (nChips > 0) {
        const float f = static_cast<float>(nChips) / static_cast<float>(nBigBlind);
        // With a form, 150000 hundredths against a big blind of 200 give 750, that is 7.5 big
        // blinds. Without one, 1500 against 200 gives 7.5, rounded to 8 and then scaled to 800. A
        // product too large for int64 is held at the maximum.
        nValue = ToInt64(f != std::trunc(f) ? RoundHalfAway(f) : f);
        // The big-blind forms take chips in hundredths against a big blind in whole chips, so the quotient counts
        // hundredths of a big blind. Without a form both are in one unit: the quotient is the count of big blinds
        // itself, written whole (40 big blinds read 40, never 0.4).
        if (eFormat == IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE && __builtin_mul_overflow(nValue, 100, &nValue))
            nValue = std::numeric_limits<int64_t>::max();
    }
    return RoundAndApplyBBFormat(nValue, eFormat, true);
}

// Both amounts are in the same unit here, so the factor 100 is what makes the quotient count
// hundredths of a big blind.
TKtvString<char> CKtvPokerLibHelpersCollection::GetCentsChipsValueInBB(int64_t nCents, int64_t nBigBlind,
                                                                       IKtvPokerTable::eSpecialChipsFormat eFormat)
{
    if (nBigBlind == 0 || !CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
        return Str();
    int64_t nValue = nCents;
    if (nCents > 0) {
        // The multiplication is done in float, so a large amount cannot overflow an integer. 333
        // against 200 gives 166.5, which rounds to 167.
        const float x = static_cast<float>(nCents) * 100.0f / static_cast<float>(nBigBlind);
        nValue = ToInt64(std::fabs(x - std::trunc(x)) < 0.0001f ? std::trunc(x) : RoundHalfAway(x));
    }
    return RoundAndApplyBBFormat(nValue, eFormat, false);
}

// Takes hundredths of a big blind, rounds them to tenths where the form wants it, then trims the
// text and adds the unit. The callers have already refused a zero big blind.
TKtvString<char> CKtvPokerLibHelpersCollection::RoundAndApplyBBFormat(int64_t nValue,
                                                                      IKtvPokerTable::eSpecialChipsFormat eFormat,
                                                                      bool bWholeChips)
{
    std::shared_ptr<CKtvPokerCurrencyFormatter> spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    if (!spFormatter)
        return Str();
    const int nFormat = static_cast<int>(eFormat);
    // Form 2 is always rounded to tenths and form 3 never. Other forms are rounded from 10
    // upwards, so a tiny 7 is not raised to 10.
    const bool bRound = nFormat == 2 || (nFormat != 3 && nValue >= 10);
    // For example 167 becomes 16.7, then 17, then 170.
    if (bRound)
        nValue = ToInt64(RoundHalfAway(static_cast<float>(nValue) / 10.0f) * 10.0f);
    Str strText = spFormatter->FormatMoney(nValue, MONEY_FORMAT_LONG_CREDITS, bWholeChips, false);
    // Only a value with a fraction is trimmed; for a whole number of big blinds the formatter's
    // text is kept.
    if (nValue % 100 != 0) {
        // Form 2 drops the last character whatever it is, because the value is already in tenths;
        // the others drop only a zero. A text of "1.70" becomes "1.7".
        if (!strText.empty() && (nFormat == 2 || strText.back() == '0'))
            strText.pop_back();
        // A zero still at the end goes together with the character before it, as "1.0" would
        // become "1". The size test keeps the subtraction from wrapping on a one-character text.
        if (!strText.empty() && strText.back() == '0')
            strText.erase(strText.size() >= 2 ? strText.size() - 2 : 0);
    }
    if (nFormat == 1)
        strText += " BB";
    else if (nFormat == 2 || nFormat == 3)
        strText += "BB";
    return strText;
}

// Rounds up, not to the nearest: 1234 gives 1300 and 1200 stays. Amounts below 1000, negative ones
// included, are returned unchanged.
int64_t CKtvPokerLibHelpersCollection::RoundChipsStackSizeValue(int64_t nChips)
{
    if (nChips < 1000)
        return nChips;
    const int64_t nRemainder = nChips % 100;
    // The second test asks whether the step up would pass the int64 maximum; such an amount is
    // returned unrounded.
    if (nRemainder == 0 || nChips > std::numeric_limits<int64_t>::max() - (100 - nRemainder))
        return nChips;
    return nChips + (100 - nRemainder);
}

// A multiplier of 0 with a record stands for the highest prize that record allows. Without a
// record it stays 0, and so does the prize.
int64_t CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(uint32_t nMultiplier, int64_t nBuyIn,
                                                              const CKtvPokerSNGQueueRecord* pRecord)
{
    float fMultiplier = static_cast<float>(nMultiplier);
    if (nMultiplier == 0 && pRecord) {
        fMultiplier = pRecord->GetMaxMultiplier();
        // A record with no maximum counts as 1000, so a buy-in of 500 gives 500000.
        if (fMultiplier == 0.0f)
            fMultiplier = 1000.0f;
    }
    return ToInt64(std::floor(static_cast<float>(nBuyIn) * fMultiplier + 0.5f));
}

// The "running" flag must be present and scalar; without it the answer is false whatever the
// status says.
bool CKtvPokerLibHelpersCollection::HasTournamentStarted(const CKtvVariant& data)
{
    const CKtvVariant* pRunning = Member(data, "running");
    if (!pRunning || pRunning->GetType() < Type::BYTE || pRunning->GetType() > Type::STRING)
        return false;
    if (pRunning->AsBool()) {
        const CKtvVariant* pTime = Member(data, "time");
        // A running flag alone is not enough: the start time must be a number and lie strictly
        // before the current time.
        return pTime && IsNumber(*pTime) && pTime->AsInt64() < CDateTimeUtil::GetTimestamp();
    }
    // A tournament not marked as running still counts as started while it is on a break.
    const CKtvVariant* pStatus = Member(data, "tournamentStatus");
    return pStatus && pStatus->AsString() == "ON_BREAK";
}

// Started minutes are rounded up, so 61 seconds read as 2 minutes and a remaining time is not
// shown as 0 before it has run out.
void CKtvPokerLibHelpersCollection::FormatTournamentTimeDuration(int nSeconds, const Str& strHoursUnit,
                                                                 const Str& strMinutesUnit, Str& strOut)
{
    const int64_t nAll = nSeconds;
    int64_t nHours = nAll / 3600;
    int64_t nMinutes = (nAll / 60) % 60;
    if (nAll % 60 != 0) {
        // Rounding up from minute 59 must carry into the hours: 3541 seconds become 1 hour and 0
        // minutes, not 60 minutes.
        if (nMinutes == 59) {
            nMinutes = 0;
            ++nHours;
        } else {
            ++nMinutes;
        }
    }
    // Must be cleared first, because without hours the minutes are appended to whatever the caller
    // passed in.
    strOut.clear();
    if (nHours > 0)
        strOut = KtvFormatString("%lld%s ", static_cast<long long>(nHours), strHoursUnit.c_str());
    strOut += KtvFormatString("%lld%s", static_cast<long long>(nMinutes), strMinutesUnit.c_str());
}

// Shifts the moment by the offset and then splits it as GMT, which yields the wall-clock time of
// that zone. The month comes from the given names if they cover it, otherwise from the language
// texts.
TKtvString<char> CKtvPokerLibHelpersCollection::FormatTimestampWithMonthAbbrev(uint64_t nTimestamp,
                                                                               const Str* pMonthNames,
                                                                               size_t nMonthNames, int nOffsetSeconds,
                                                                               libzarn::CLangLocalizer* pGiven)
{
    int64_t nOffset = nOffsetSeconds;
    // An offset outside minus one day up to, but not including, one day asks for the user's own
    // zone. If no numeric setting is found, the offset is 0.
    if (nOffset >= SECONDS_IN_DAY || nOffset < -SECONDS_IN_DAY) {
        nOffset = 0;
        CKtvVariant zoneOffset;
        std::shared_ptr<IKtvCommonDBUserSettingsTable> spSettings = GetDBTableUserSettings();
        // The setting is in minutes: 120 gives 7200 seconds.
        if (spSettings && spSettings->GetValue("timeZoneOffset", zoneOffset) && IsNumber(zoneOffset))
            nOffset = static_cast<int64_t>(zoneOffset.AsInt()) * 60;
    }
    // Cutting the time off at half the int64 range leaves room for the offset, so the addition
    // cannot overflow.
    const int64_t nMaxTime = std::numeric_limits<int64_t>::max() / 2;
    const int64_t nMoment = (nTimestamp > static_cast<uint64_t>(nMaxTime) ? nMaxTime : static_cast<int64_t>(nTimestamp)) +
                            nOffset;
    struct tm fields {};
    CDateTimeUtil::ConvertTimestampToGMTimeInfo(nMoment, fields);
    // A month outside 0 to 11 falls back to the first, which keeps the array index and the
    // language key in range.
    const int nMonth = fields.tm_mon >= 0 && fields.tm_mon < 12 ? fields.tm_mon : 0;
    Str strMonth;
    // A single name is used for every month. A longer array is used only if it reaches the month
    // in question.
    if (pMonthNames && nMonthNames == 1)
        strMonth = pMonthNames[0];
    else if (pMonthNames && nMonthNames > static_cast<size_t>(nMonth))
        strMonth = pMonthNames[nMonth];
    else if (libzarn::CLangLocalizer* pLocalizer = Localizer(pGiven)) {
        Str strLabel("common.text.monthAbbrev.month");
        // The language keys count from 1 while tm_mon counts from 0, so March (2) asks for month3.
        // Without a localizer the month stays empty.
        AppendDecimal(strLabel, nMonth + 1, false);
        strMonth = pLocalizer->GetText(strLabel, false);
    }
    // "%d %s, %02d:%02d", written without a format string: a list shows one per row.
    Str strOut;
    // The day is not padded but hour and minute are, as in "5 Mar, 07:03".
    AppendDecimal(strOut, fields.tm_mday, false);
    strOut += ' ';
    strOut += strMonth.c_str();
    strOut += ", ";
    AppendDecimal(strOut, fields.tm_hour, true);
    strOut += ':';
    AppendDecimal(strOut, fields.tm_min, true);
    return strOut;
}

// A missing or non-numeric time counts as timestamp 0. No month names are passed, so the month
// comes from the language texts.
TKtvString<char> CKtvPokerLibHelpersCollection::GetTourStartingTimeStringWithMonthAbbrev(
    const CKtvVariant& data, int nOffsetSeconds, libzarn::CLangLocalizer* pLocalizer)
{
    const CKtvVariant* pTime = Member(data, "time");
    const uint64_t nTime = pTime && IsNumber(*pTime) ? pTime->AsUInt64() : 0;
    return FormatTimestampWithMonthAbbrev(nTime, nullptr, 0, nOffsetSeconds, pLocalizer);
}

// Reads the tournament's stored data and hands it to the overload above. Without the table it
// returns empty text instead of a date.
TKtvString<char> CKtvPokerLibHelpersCollection::GetTourStartingTimeStringWithMonthAbbrev(
    uint64_t nTournamentId, int nOffsetSeconds, libzarn::CLangLocalizer* pLocalizer)
{
    std::shared_ptr<IKtvPokerDBTournamentsDataTable> spTournaments = GetDBTournamentsDataTable();
    if (!spTournaments)
        return Str();
    CKtvVariant data;
    spTournaments->GetTournamentData(nTournamentId, data);
    return GetTourStartingTimeStringWithMonthAbbrev(data, nOffsetSeconds, pLocalizer);
}

// A negative length means that there is none to show. nThreshold matters only for lengths in
// seconds: from it upwards they are written in minutes.
TKtvString<char> CKtvPokerLibHelpersCollection::GetTournamentLevelLengthString(int nLength, bool bInSeconds,
                                                                               libzarn::CLangLocalizer* pGiven,
                                                                               int nThreshold)
{
    libzarn::CLangLocalizer* pLocalizer = Localizer(pGiven);
    if (nLength < 0)
        return Text(pLocalizer, "common.text.notAvailableAbbrev");
    const Str strM = Text(pLocalizer, "units.m");
    if (!bInSeconds)
        return KtvFormatString("%d%s", nLength, strM.c_str());
    if (nLength >= nThreshold) {
        // Whole minutes are written without a decimal. With a threshold of 60, 120 reads as 2
        // minutes, 90 as 1.5 minutes and 45 stays in seconds.
        if (nLength % 60 == 0)
            return KtvFormatString("%d%s", nLength / 60, strM.c_str());
        return KtvFormatString("%.1f%s", static_cast<double>(static_cast<float>(nLength) / 60.0f), strM.c_str());
    }
    return KtvFormatString("%d%s", nLength, Text(pLocalizer, "units.s").c_str());
}

// Each end is written in minutes or seconds by the threshold, and the unit appears once when both
// share it. Equal ends are shown as a single length.
TKtvString<char> CKtvPokerLibHelpersCollection::GetTournamentLevelLengthString(int nFrom, int nTo, bool bInSeconds,
                                                                               libzarn::CLangLocalizer* pGiven,
                                                                               int nThreshold)
{
    if (nFrom == nTo)
        return GetTournamentLevelLengthString(nFrom, bInSeconds, pGiven, nThreshold);
    libzarn::CLangLocalizer* pLocalizer = Localizer(pGiven);
    // The upper end decides whether the range can be shown at all.
    if (nTo < 0)
        return Text(pLocalizer, "common.text.notAvailableAbbrev");
    const Str strM = Text(pLocalizer, "units.m");
    const Str strS = Text(pLocalizer, "units.s");
    if (!bInSeconds)
        return KtvFormatString("%d-%d%s", nFrom, nTo, strM.c_str());
    const double dFrom = static_cast<float>(nFrom) / 60.0f;
    const double dTo = static_cast<float>(nTo) / 60.0f;
    // An end with leftover seconds needs the "%.1f" form and a whole one "%d". The format and the
    // argument type must change together, which is why each combination has its own call.
    const bool bFromRest = nFrom % 60 != 0;
    const bool bToRest = nTo % 60 != 0;
    // Once the lower end reaches the threshold, both ends are in minutes. With a threshold of 60,
    // 90 to 120 reads as 1.5-2 and 60 to 90 as 1-1.5, each followed by the minutes unit.
    if (nFrom >= nThreshold) {
        if (bFromRest)
            return bToRest ? KtvFormatString("%.1f-%.1f%s", dFrom, dTo, strM.c_str())
                           : KtvFormatString("%.1f-%d%s", dFrom, nTo / 60, strM.c_str());
        return bToRest ? KtvFormatString("%d-%.1f%s", nFrom / 60, dTo, strM.c_str())
                       : KtvFormatString("%d-%d%s", nFrom / 60, nTo / 60, strM.c_str());
    }
    // The ends lie on different sides of the threshold, so each carries its own unit: 30 to 90
    // reads as 30 seconds to 1.5 minutes.
    if (nTo >= nThreshold)
        return bToRest ? KtvFormatString("%d%s-%.1f%s", nFrom, strS.c_str(), dTo, strM.c_str())
                       : KtvFormatString("%d%s-%d%s", nFrom, strS.c_str(), nTo / 60, strM.c_str());
    return KtvFormatString("%d-%d%s", nFrom, nTo, strS.c_str());
}

} // namespace ktvpokerlib
